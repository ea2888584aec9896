#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class BDatos;

// One cell of the sampling summary card: datum DATO<dato> of the D_MUESTREOS
// rows of type letra. A coded-list cell (datoFin above 0) holds one code out
// of the data dato to datoFin.
struct CeldaFicha {
    QString letra;
    short dato = 0;
    short datoFin = 0;
    short tipo = 0;  // entry kind: 0 to 5 typed, 11 stages, 12 yes or no, 51/52 codes
    float maximo = 0;
    QString relacion;
    QString descripcion;
    QString Codigo() const;
};

// The card the user marked in X_MUESTREOS of the parcel database (one
// stages cell first, or for crop 0 the fixed rows of X_FICHA_RES_o), with
// captions, limits and relations from X_ELABORADOS of Aux. Built in memory;
// the reference files are only read. Shows the warning of no marked data or
// of a failed build and sets ok to false.
std::vector<CeldaFicha> GeneraFichaResumen(BDatos &BD, BDatos &Aux, short Cultivo, short NumEstados, bool &ok);
// The alert-network card X_FICHA_VORN of Aux; for crop 10 only the rows of
// the species, which must name a species column of the table.
std::vector<CeldaFicha> GeneraFichaVORN(BDatos &Aux, short Cultivo, const QString &Especie, bool &ok);

// The first cell of a code ("P03": letter and two digits); -1 when none.
int IndiceDeCelda(const std::vector<CeldaFicha> &Celdas, const QString &Codigo);

// Entries of the date list of a parcel-campaign's samplings, in day order:
// "Nº 03/12 Fecha 15/03/2019". Empty on any error.
QStringList ListaFechasFicha(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                             const QString &CodParc);

// A date of the card (the last 10 characters of the shown caption).
struct FechaFicha {
    short anio = 0;
    short diaJul = 0;
    int diaJes = 0;
};
FechaFicha LeeFechaFicha(const QString &Caption);

// The values of the cells on one day, as shown; resaltes marks the numbers
// above their usual maximum; fenologia is the stage text of the day.
struct ValoresFicha {
    std::vector<QString> textos;
    std::vector<bool> resaltes;
    QString fenologia;
};
ValoresFicha LeeMuestreosFecha(BDatos &BD, BDatos &Aux, const std::vector<CeldaFicha> &Celdas, const QString &CodProv,
                               const QString &CodTerm, const QString &CodParc, const FechaFicha &Fecha,
                               short NumEstados);

// Writes the cells of one day into D_MUESTREOS, in one transaction: only the
// cells whose text differs from cargados (what the day showed when it was
// loaded), so a value nobody touched keeps its stored digits. A row is added
// for a type only when the day has none. Errors reach the caller, and then
// nothing stays.
void GuardaMuestreosFecha(BDatos &BD, const std::vector<CeldaFicha> &Celdas, const std::vector<QString> &Textos,
                          const std::vector<QString> &Cargados, const QString &Fenologia, const QString &CodProv,
                          const QString &CodTerm, const QString &CodParc, short Campania, const FechaFicha &Fecha,
                          short NumEstados);

// Moves every sampling of the parcel on day DiaJes to the date Nueva
// (dd/mm/yyyy). Refused, with Mensaje set, when the new day already has
// samplings of one of the types being moved, or when the day has none.
// Errors reach the caller.
bool CambiaFechaMuestreos(BDatos &BD, const QString &CodigoPT, int DiaJes, const QString &Nueva, short Campania,
                          QString &Mensaje);
// Deletes every sampling of the parcel on the day.
void BorraMuestreosFecha(BDatos &BD, const QString &CodigoPT, int DiaJes);

// A typed character of a cell: the character kept (the decimal separator in
// place of "," and "."), or a null character when it is dropped.
QChar FiltraTeclaCelda(const QString &Texto, QChar Tecla);

// The checks of a typed value against the cell's limits and its relation.
struct ComprobacionCelda {
    enum Color { Igual, Normal, Resaltada };
    QString mensaje;
    bool vaciar = false;
    Color color = Igual;
};
ComprobacionCelda CompruebaValorCelda(const CeldaFicha &Celda, const QString &Texto, bool Resaltada,
                                      const CeldaFicha *Relacionada, const QString &TextoRelacionada);

// The text of the related cell of a derived relation ("D50", "X50",
// "A00"); nullopt when the related cell keeps its text. Anterior is the sum
// of the datum over the earlier samplings (for "A00").
std::optional<QString> DatoRelacionado(const QString &Relacion, const QString &Texto, float Anterior);

// The shown text of a coded value: " 07- Abc".
QString TextoCodigoFicha(short Codigo, const QString &Descripcion);
