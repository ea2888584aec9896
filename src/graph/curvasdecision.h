#pragma once

#include "definicionesgrafica.h"
#include "registrosgrafica.h"

#include <QString>

#include <array>
#include <vector>

class BDatos;

// One member of a decision set (a row of X_DECISIONES).
struct FilaDecision {
    QString TipoDato;  // "MUESTREO", "CLIMA", "OPC" or "PARCELA"; others are passed over
    short DeAnio = 0;  // campaign offset, or where a parcel label goes; Null is 0
    short NoMuestreo = 0;
    QString Datos;
    bool DatosNulo = false;
};

// The rows of decision Decision, of the further decision its TIPO names and
// of every decision ("ZZZ"), in NORDEN order. Errors of the database reach
// the caller.
std::vector<FilaDecision> LeeFilasDecision(BDatos &Aux, const QString &Decision);

// What a decision set asks of the graph window. Selections give 1 when the
// text is listed and chosen (its list's handler has run), 0 when it is not
// listed and -1 when the list is empty; with 0 and -1 the list stays as it
// was.
class PasosDecision
{
public:
    virtual ~PasosDecision() = default;
    // The selector on samplings.
    virtual void ListaMuestreos() = 0;
    // A campaign of the campaign list; 1 only when the parcel chosen when
    // the set began is chosen in it too.
    virtual short EligeCampania(const QString &Campania) = 0;
    // The campaign and the parcel chosen when the set began, again.
    virtual void VuelveACampania() = 0;
    // Sampling type NoMuestreo (its number in the sampling catalogue).
    virtual short EligeMuestreo(short NoMuestreo) = 0;
    // Datum NoDato of the chosen type, when it is listed with a definition.
    virtual bool EligeDato(short NoDato) = 0;
    virtual void AnadeCurvaMuestreo(short NoMuestreo, short NoDato, short DeAnio) = 0;
    // The parcel's climate station, and a year of it.
    virtual short EligeEstacion() = 0;
    virtual short EligeAnioEstacion(const QString &Anio) = 0;
    // Climate datum Indice (1-based) of the climate list, when it is listed.
    virtual bool EligeDatoClima(short Indice) = 0;
    virtual void AnadeCurvaClima(short Indice) = 0;
    // The operation type of code Codigo in the operation list.
    virtual short EligeOperacion(const QString &Codigo) = 0;
    // 1 when the chosen operation type's series was added.
    virtual short AnadeSerieOperaciones() = 0;
    // Column "DATO" & NoDato of the chosen parcel; "" when empty.
    virtual QString DatoParcela(short NoDato) = 0;
    virtual int NumCurvas() const = 0;
    virtual int NumSeries() const = 0;
};

// Draws the rows in order for the selection S as it stood when the set
// began and returns the parcel text of the second header line. A flagged
// datum that is not listed draws nothing; curves stop at 125 and series at
// 20, each limit said once; the harvest forecast ("PREVREC") is left out
// only after a harvest series ("RECOLEC") was added; the campaign of the
// average parcel (year 1111) looks for the station's "MEDIA" year.
QString DibujaDecision(const std::vector<FilaDecision> &Filas, const SeleccionGrafica &S, PasosDecision &P);

// The three header lines of a decision set, bold at size 10: the decision
// and its species, the parcel text, and municipality, parcel and campaign.
void CabeceraDecision(std::array<Cabecera, 3> &C, const QString &Decision, const QString &Especie,
                      const QString &TextoParcela, const QString &Termino, const QString &Parcela,
                      const QString &Campania);
