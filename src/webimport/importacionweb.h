#pragma once

#include "mobileimport/importacionzelt.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class BDatos;
class Progreso;
class Recordset;
class LecturaWeb;
struct ElementoWeb;

// The operator and campaign chosen in the import window.
struct OperadorWeb {
    QString CodCA, CodProvincia, CodRegistro;  // the parts of the operator code
    QString Nombre;                            // the operator's name
    QString CifNif;                            // agenda datum 4 of the operator
    QString EmpresaCert, CodAPI;               // of the operator's campaign
    QString TextoAnio;                         // the campaign as shown ("2024" or "2024-25")
    short AnioCamp = 0;
};

// The import of the two read templates into a target parcel database: for
// every parcel of the open crop (one per cycle for the vegetable crop) the
// parcel-campaign, its SIGPAC enclosures, its data and its producer's farm
// notebook; then the producers into the agenda and the operator's campaign.
// Values reach SQL as bound parameters. What was left out is listed in
// Omitidas. Crop parameters and the open crop come from the process-wide
// values.
class ImportacionWeb
{
public:
    ImportacionWeb(const LecturaWeb &Lectura, OperadorWeb Operador);

    // Called before each parcel-campaign with the parcel's position in the
    // parcel list (the window selects it).
    std::function<void(int Parcela)> AlElegirParcela;

    // Community code, "/", province code, "-", register number.
    QString CodigoOperador() const;
    // The first four characters of the campaign text.
    short AnioC() const;

    // Writes everything into BD; false when Avance asked to stop (what was
    // written stays: the caller's transaction undoes it). A table that cannot
    // be opened raises ErrorBD.
    bool ImportaDatosWeb(BDatos &BD, Progreso &Avance);

    void GuardaParcelaWeb(BDatos &BD, const QString &CifNif, const QString &CodProv, const QString &CodTerm,
                          short Anio, const QString &CodParc, const ElementoWeb &Parcela, const QString &CodOPI,
                          const QString &Especie, const QString &Ciclo);
    void GuardaCuadernoWeb(BDatos &BD, const QString &Codigo, const QString &ClaveServicio);
    // The producers not marked "k3" as entities of type Tipo.
    void GuardaAgendaWeb(BDatos &BD, short Tipo);
    void GuardaCampaniaWeb(BDatos &BD, const QString &CodOPI);

    const QStringList &Omitidas() const { return m_omitidas; }

private:
    // The parcel's data set on rs, a D_PARCELAS row being edited or added,
    // with Fecha as the import's day.
    void ponDatosParcela(Recordset &rs, const QString &CifNif, const QString &CodProv, const QString &CodTerm,
                         const QString &CodParc, const ElementoWeb &p, const QString &Cuaderno,
                         const QString &Especie, const QString &Ciclo, const QString &Fecha);
    // The parcel's farm notebook Codigo made (once an import) and completed.
    void guardaCuadernoParcela(BDatos &BD, const QString &Codigo, short Anio, const ElementoWeb &p,
                               const QString &CifNif);

    const LecturaWeb &m_lectura;
    OperadorWeb m_op;
    QStringList m_omitidas;
    // Notebooks completed by this import, with the service key last written
    // into each: a parcel of the same notebook and service has nothing to
    // add to it.
    CuadernosImportados m_cuadernos;
};

// The proposed name of a new operator database: "OPI_", the CIF/NIF (letters
// and digits only), "_", the crop key, "_", the day as yyyy-mm-dd, ".MDB".
QString NombreBDOperadorWeb(const QString &CifNif, const QString &Cultivo);

// The import into the open database BD, in one transaction: false with
// Error when it failed or Avance asked to stop, and then nothing stays.
bool ImportaEnEstaBD(BDatos &BD, ImportacionWeb &Importacion, Progreso &Avance, QString &Error);

// What a new operator database receives besides the import.
struct TraspasoWeb {
    bool Maquinaria = false;  // D_MAQUINAS and D_MAQUINAREV2
    bool Clima = false;       // the climate tables, when the climate data are kept in the parcel database
};

// Makes the operator database Destino from Plantilla (the empty crop
// database) in one transaction: the import (none when Importacion is null),
// then the agenda, the machinery when asked, the sampling choice, the
// vegetable crop's lists and the value lists of Origen, and the climate
// tables when asked. Destino is replaced only after the commit; false with
// Error leaves it as it was.
bool ImportaEnBDNueva(const QString &Plantilla, const QString &Destino, BDatos &Origen, ImportacionWeb *Importacion,
                      const TraspasoWeb &Traspaso, Progreso &Avance, QString &Error);
