#pragma once

#include "clpmaenpi.h"
#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

#include <utility>
#include <vector>

// One commercial product of the register of the common auxiliary database:
// its register data, whether its formulation is authorised in the crops of
// a regulation, and the integrated-production uses of its active substance
// for a species and an agent type. Reads only; a new object holds empty
// texts and zeros, and a failed step keeps what was set before it.
class clProdComercial
{
public:
    QString Formulao;        // formulation
    QString ProdNombre;      // commercial name
    QString NoRegProd;       // registration number
    QString MAParvel;        // active substance(s)
    QString RiquezaMA;       // richness of the active substance
    QString pTitular;        // registration holder
    short GradoAutoriz = 0;  // 0 not authorised (or not read), 2 authorised
    QString UsosForm;        // authorised-crops text
    QString ObservForm;      // remarks on the formulation
    short PI_NoUsos = 0;     // integrated-production uses read
    QString PI_UsosRes;      // "agent (restriction), agent, …"
    short PI_ConRestr = 0;   // uses with a restriction code

    // The use under "k1" to "k" + PI_NoUsos; another key raises
    // std::out_of_range.
    const clPMAenPI &PI_oUso(const QString &UsoKey) const;

    // Reads the product named pNomComerc or, when that is empty, the one
    // registered as pNumReg (the last matching row wins). With pReglament it
    // also reads the formulation's authorisation, and with pEspecie too the
    // uses. 1 read, 0 not found or failed.
    short LeeProdComercial(BDatos &BD, const QString &pNomComerc, const QString &pNumReg,
                           const QString &pReglament, const QString &pEspecie, const QString &CodTipoProd);
    // Sets Formulao and reads its authorisation. Always 0.
    short LeeUsosDeFormulado(BDatos &BD, const QString &pReglament, const QString &pFormulado);
    // Sets MAParvel and reads its uses. Always 0.
    short LeeUsosEnPI(BDatos &BD, const QString &pReglament, const QString &pEspecie,
                      const QString &CodTipoProd, const QString &pMActiva);

private:
    short LeeAutorizacionFormulado(BDatos &BD, const QString &Reglamento);
    short LeeUsosPI(BDatos &BD, const QString &Reglamento, const QString &Especie, const QString &TipoAgente);
    static QString LeeFiltroCultivo(BDatos &BD, const QString &Reglamento, const QString &Especie);

    std::vector<std::pair<QString, clPMAenPI>> m_usos;
};

// The product types of PRODUCTOSTIPOS (BDCmn): the column named by
// TipoCultivoParcela as text, the number of the last two characters of
// CODDATO as datum. 1 read; 0 when TipoCultivoParcela is blank or on a
// failure (with the types read so far).
short LeeTiposProd(QList<EntradaLista> &Tipos);
