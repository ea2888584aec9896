#pragma once

#include "clrecinto.h"
#include "platform/bdatos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>


// A set of SIGPAC enclosures read together: those of one parcel-campaign,
// of the parcels of one crop unit (UHC), or of one farm notebook or farm
// holder in a campaign. Sums their surfaces, lists them and writes the
// enclosures of one parcel-campaign back to zRELPARCELAS_SIG3.
class clRecintos
{
public:
    // The enclosures in reading order under the keys "k1", "k2", … (keys
    // compare ignoring case). A missing key or a position outside 1 to
    // Count() raises std::out_of_range; Add with a key already present
    // raises std::invalid_argument.
    class Coleccion
    {
    public:
        int Count() const { return int(m_elementos.size()); }
        clRecinto &Item(const QString &Clave);
        const clRecinto &Item(const QString &Clave) const;
        clRecinto &Item(int Posicion);
        const clRecinto &Item(int Posicion) const;
        QString Clave(int Posicion) const;
        bool Contiene(const QString &Clave) const;
        void Add(const clRecinto &Recinto, const QString &Clave);
        void Remove(const QString &Clave);

    private:
        int buscar(const QString &Clave) const;
        std::vector<std::pair<QString, clRecinto>> m_elementos;
    };

    QString CodParcT;     // parcel key of the set; GuardaRecintos writes it in every row
    short AñoC = 0;       // campaign year of the set
    Coleccion oRecintos;
    double SupTotalP = 0;  // sum of SuperfT of the enclosures read
    double SupCultP = 0;   // sum of SuperfPI
    short NoParcUHC = 0;  // distinct parcels read by LeeRecintosUHC
    // Fingerprint of the stored rows of CodParcT and AñoC when LeeRecintos
    // read them; empty after the other readers (GuardaRecintos then checks
    // nothing).
    QByteArray HuellaLeida;

    // Readers. Each replaces oRecintos and the sums. A query that cannot be
    // opened or has no row leaves the set empty; nothing is reported.
    void LeeRecintos(BDatos &BD, const QString &CodParvel, const QString &IdParcela, short AñoCamp);
    void LeeRecintosUHC(BDatos &BD, const QString &auxUHC, short AñoCamp, const QString &CodOPI,
                        short NoCiclo);
    void LeeRecintosCE(BDatos &BD, const QString &auxCE, const QString &TitExpl, short AñoCamp,
                       short NoCiclo);

    // One row per enclosure for a list view: key, text and the 11 further
    // columns (12 in mode "CE"). Raises std::out_of_range when the keys are
    // not "k1" to "k" + Count().
    struct FilaLista {
        QString clave;
        QString texto;
        QStringList columnas;  // sub-items 1 to 11 (12 in mode "CE")
    };
    std::vector<FilaLista> FilasLista(const QString &Modo) const;
    QString TextoTotales(const QString &DescTotalSup) const;

    // Replaces the zRELPARCELAS_SIG3 rows of CodParcT and AñoC by the
    // enclosures of the set, all or nothing: on a failure (two enclosures
    // with the same key columns, a missing table) nothing changes and the
    // ErrorBD reaches the caller. When the stored rows are no longer those
    // HuellaLeida was taken from (another user changed them) nothing is
    // written and CambioAjeno is raised. Saved, HuellaLeida is that of the
    // rows written.
    void GuardaRecintos(BDatos &BD);

    // Removes the enclosure with that key from the set; nothing is written.
    void EliminaRecinto(const QString &RecintoK);

private:
    void leeFila(const Recordset &rs);
};
