#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class BDatos;
class Progreso;

// Average parcels: the saved configurations (B_MEDIAS2, one row per code,
// and X_MEDIAS2, its member parcel-campaigns) and the calculation of the
// synthetic parcel-campaign (municipality "-11") whose samplings are the
// weekly averages of the samplings of the marked parcel-campaigns.

struct ConfiguracionMedia {
    QString Codigo;                              // at most 9 characters
    QString Descripcion;                         // at most 20
    QString CodProvincia = QStringLiteral("-1");  // "-1" parcels of every province
    short Anio = 1111;                           // 1111 parcels of every campaign
    QVariant MinParcelas;                        // Null when none was given
};

// The configuration of the code. A code B_MEDIAS2 lacks raises ErrorBD 3021.
ConfiguracionMedia LeeConfiguracionMedia(BDatos &BD, const QString &Codigo);
// Replaces the configuration and its members, which are the parcel-campaigns
// marked now, in one transaction; a failure raises and changes nothing.
void GuardaConfiguracionMedia(BDatos &BD, const ConfiguracionMedia &c);
// Whether a configuration is stored under the code.
bool ExisteConfiguracionMedia(BDatos &BD, const QString &Codigo);
// Deletes the configuration and its members in one transaction.
void EliminaConfiguracionMedia(BDatos &BD, const QString &Codigo);

// One parcel-campaign that an average parcel can take.
struct ParcelaDeMedia {
    short Anio = 0;
    QString CodProvincia, CodTermino, CodParcela;
    QString Texto;  // year, municipality name, code and name
    bool Marcada = false;
};
// The real parcel-campaigns (with a municipality code not beginning with
// "-"), of the campaign and the province when given (Anio 0 and an empty
// CodProvincia for all), by year, province and municipality. Errors reach
// the caller.
QList<ParcelaDeMedia> ParcelasDeMedia(BDatos &BD, short Anio, const QString &CodProvincia);

// Deletes the parcel-campaigns (with all their records and enclosures) in
// one transaction: all of them or, on a failure that raises, none.
void EliminaParcelasDeMedia(BDatos &BD, const QList<ParcelaDeMedia> &Parcelas);

// The value of a weekly average: below 1000 half up to two decimals, below
// 100000 cut to whole tens, from there to whole hundreds.
float RedondeaMedia(double Media);

// The DIAOR2 day of the first week window: on the weekday of the pattern
// (0 Sunday to Saturday, 6 Saturday to Friday) of year Anio (from day 1
// for 1111), taken back so that the window holds day 1 of the year.
int PrimerDiaVentanas(short Anio, short Patron);

struct ParametrosMedia {
    ConfiguracionMedia Config;
    bool UnaCampania = true;   // only parcels of campaign Config.Anio
    bool UnaProvincia = true;  // only parcels of province Config.CodProvincia
    short Patron = 0;          // the week pattern, 0 to 6
    int Minimo = 0;            // samplings a datum needs in a week
};

// Builds the average parcel of the configuration from the marked
// parcel-campaigns: its D_PARCELAS row and one sampling per type and week
// that yields a value. The earlier average parcel of the same key is
// replaced in the same transaction, so it stays when the run fails.
// Returns 1 when built; 0 when its parcel row could not be added (nothing
// changed). A failing query raises ErrorBD and changes nothing. Etiqueta is
// told the description of each sampling type as it starts; Avance is told
// after each week that holds samplings.
short CalculaParcelaMedia(BDatos &BD, const ParametrosMedia &p, const std::function<void(const QString &)> &Etiqueta,
                          Progreso &Avance);
