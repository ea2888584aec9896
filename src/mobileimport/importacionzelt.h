#pragma once

#include "modelozelt.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class BDatos;
class Progreso;
class Recordset;

// What the import window adds to the file's model: the values the user
// typed or chose and the parcels in the order the list shows them.
struct VentanaZELT {
    QString Modo = QStringLiteral("ZELT");  // "ZELT" or "VADAD"
    QString Convenio;                       // the agreement word: "Operador", "VADAD" or ""
    QString NumeroRegistro;                 // the operator code's register number
    QString NombreVADAD;                    // the VADAD group's name
    QString TextoAnio;                      // the campaign as shown ("2009" or "2009-10")
    bool ModoCE = false;                    // notebook codes end in the producer's tax number
    QList<int> Orden;                       // positions in ModeloZELT::Parcelas, as listed
};

// The farm notebooks an import completes. The first completion of a
// notebook the import did not make is written at once: it tells whether the
// notebook is there. Every other one is laid over those before it, and
// Escribe writes them, one update a notebook, in the order they were first
// delayed.
class CuadernosImportados
{
public:
    using Valores = QList<std::pair<QString, QVariant>>;

    void Limpia();
    // Whether notebook Codigo was made or completed by this import.
    bool Contiene(const QString &Codigo) const { return m_claves.contains(Codigo); }
    // Notebook Codigo, just made by this import.
    void Anota(const QString &Codigo) { m_claves.insert(Codigo, std::nullopt); }
    // Completes notebook Codigo with Valores (columns of D_CUADERNOS), Clave
    // naming what they came from: nothing when the last completion had the
    // same key. A notebook not there, or a refused update, is told in
    // Omitidas and the notebook is not counted as completed.
    void Completa(BDatos &BD, const QString &Codigo, const QString &Clave, const Valores &Valores,
                  QStringList &Omitidas);
    // Writes the delayed completions.
    void Escribe(BDatos &BD, QStringList &Omitidas);

private:
    QHash<QString, std::optional<QString>> m_claves;  // notebook -> key last completed with
    QHash<QString, Valores> m_pendientes;
    QStringList m_orden;
};

// The import of a read export file into a target parcel database: the
// operator and its campaign, every parcel of the open crop (one
// parcel-campaign per horticultural cycle) with its SIGPAC enclosures, its
// data and its farm notebook, and the persons. Crop parameters and the open
// crop come from the process-wide values. What was not written is kept in
// Omitidas and Avisos for the completion report.
class ImportacionZELT
{
public:
    ImportacionZELT(const ModeloZELT &Modelo, VentanaZELT Ventana);

    // Called before each parcel-campaign is written with the parcel's
    // position in ModeloZELT::Parcelas (the window selects it).
    std::function<void(int Parcela)> AlElegirParcela;

    // The campaign: the first four characters of the campaign text.
    short AnioC() const;

    // Writes everything into BD; false when Avance asked to stop (what was
    // written stays: the caller's transaction undoes it). Database failures
    // outside the rows it passes over raise ErrorBD.
    bool ImportaDatos(BDatos &BD, Progreso &Avance);

    // The parcel-campaign's data columns, then its producer's farm notebook.
    // Parcela is a position in ModeloZELT::Parcelas.
    void GuardaParcelaImp(BDatos &BD, const QString &CifNif, const QString &CodProv, const QString &CodTerm,
                          short Anio, const QString &CodParc, int Parcela, const QString &CodOPI,
                          const QString &Especie, const QString &Ciclo);
    // Completes notebook Codigo with the agreement's data, the technician of
    // staff key ClaveTecnico and the certification body.
    void GuardaCuadernoImp(BDatos &BD, const QString &Codigo, const QString &ClaveTecnico);

    // Operator code, "-", the campaign's last two digits, "-", the farm.
    static QString CodigoCuaderno(const QString &CodOPI, short Anio, const QString &Explotacion);

    // Rows the import left out, with the reason, one line each.
    const QStringList &Omitidas() const { return m_omitidas; }
    // Data not stored because the crop names no column for them, once each.
    const QStringList &Avisos() const { return m_avisos; }

private:
    bool columna(const Recordset &rs, const QString &nombre, const QString &que);
    void omite(const QString &texto);
    // The parcel's data set on rs, a D_PARCELAS row being edited or added,
    // with Fecha as the import's day; gives the farm notebook's code.
    QString ponDatosParcela(Recordset &rs, const QString &CifNif, const QString &CodProv, const QString &CodTerm,
                            short Anio, const QString &CodParc, int Parcela, const QString &CodOPI,
                            const QString &Especie, const QString &Ciclo, const QString &Fecha);
    // The parcel's farm notebook Codigo made (once an import) and completed.
    void guardaCuadernoParcela(BDatos &BD, const QString &Codigo, short Anio, const QString &Titular,
                               const QString &CifNif, const QString &ClaveTecnico);

    const ModeloZELT &m_modelo;
    VentanaZELT m_ventana;
    QStringList m_omitidas, m_avisos;
    // Notebooks completed by this import, with the technician key last
    // written into each: a parcel of the same notebook and technician has
    // nothing to add to it.
    CuadernosImportados m_cuadernos;
};

// The proposed file name of the new operator database: "OPI_" ("VADAD_" in
// that mode), the tax number with every character but letters and digits
// left out, "_", the crop's name, "_", the day as yyyy-mm-dd and ".MDB".
QString NombreBDOperador(const QString &Modo, const QString &CifNif, const QString &Cultivo, const QDate &Dia);

// Makes the operator database Destino from Plantilla (the empty crop
// database): the copy is written beside Destino under a temporary name, the
// import and the copies of Origen's machinery, sampling-choice, list and
// (mode "Int") climate tables run in one transaction, and only after the
// commit is the file renamed onto Destino, replacing what was there. False
// with Error when anything failed or Avance asked to stop: Destino is left
// as it was and no temporary file stays.
bool EscribeBDOperador(const QString &Plantilla, const QString &Destino, BDatos &Origen, ImportacionZELT &Importacion,
                       Progreso &Avance, QString &Error);

// Makes the database Destino from Plantilla: the copy is written beside
// Destino under a temporary name, Llena runs on it in one transaction, and
// only after the commit is the file renamed onto Destino. Llena gives false,
// with Error, to give up. False with Error when anything failed: Destino is
// left as it was and no temporary file stays.
bool EscribeBDNueva(const QString &Plantilla, const QString &Destino,
                    const std::function<bool(BDatos &Nueva, QString &Error)> &Llena, QString &Error);

// The lines of the completion message that list what was left out: "" when
// nothing; else two line breaks, "No importado (N):" and up to 20 lines,
// then "… y N más".
QString TextoNoImportado(const QStringList &Omitidas);

// One land-register enclosure of a parcel-campaign added to the record set
// rs over zRELPARCELAS_SIG3 (codes as text, the surface as the decimal its
// single-precision value shows, GRUPOCT the open crop). A value a column
// refuses is left out; false, with nothing added, when the row is refused
// (an enclosure already there).
bool AnadeRecintoSIG3(Recordset &rs, const QString &CodigoPT, short Anio, const QString &CodProv,
                      const QString &CodTerm, const QString &Poligono, const QString &Parcela,
                      const QString &Recinto, const QString &Subrecinto, float Superficie);
