#pragma once

#include "climate/ficherotermo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// The condition analysis of a logger's readings: a reading meets the
// conditions when its temperature lies strictly between thresholds 1 and 2
// and its humidity is strictly above threshold 3. Consecutive readings that
// meet them form a run, measured in minutes from its first reading to the
// current one; a run of 600 minutes or more is a long one. Only a reading
// that does not meet the conditions ends a run: neither a change of date nor
// the time between two readings does.

// Levels of a reading or a date.
enum NivelTermo : short {
    SinAnalizar = 0,
    NoSeCumplen = 1,   // "k1"
    SeCumplen = 2,     // "k2"
    SeCumplen10h = 3,  // "k3"
};

inline constexpr int kMinutosLargo = 600;

// The default thresholds.
inline const std::array<QString, 3> kUmbralesTermo{QStringLiteral("15"), QStringLiteral("28"), QStringLiteral("93")};

struct ResultadoLecturaTermo {
    NivelTermo Nivel = SinAnalizar;
    QString Observaciones;
};

struct ResultadoDiaTermo {
    NivelTermo Nivel = SinAnalizar;
    QString HorasMin;     // the longest run's duration text
    QString Intervalo;    // its start " a " the reading where it was measured
    QString Condiciones;
    int Minutos = -1;     // the shown run's minutes, -1 when none
};

struct AnalisisTermo {
    QList<ResultadoLecturaTermo> Lecturas;  // one per reading
    QList<ResultadoDiaTermo> Dias;          // one per date of the file
};

// Analyses the file with the three threshold texts (read in the user's
// locale). False, with nothing analysed, when one of them is not a number.
// Each date keeps its longest run (the earlier one on equal length), at
// level 3 when that run is a long one, else 2; a date none of whose
// readings met the conditions gets level 1.
bool AnalizaLecturas(const FicheroTermo &Fichero, const std::array<QString, 3> &Umbrales, AnalisisTermo &Resultado);

// " Temp: " + box 1 + "-" + box 2 + "ºC. Humedad > " + box 3 + " %", after a
// blank.
QString TextoCondiciones(const std::array<QString, 3> &Umbrales);

// The number at the start of a reading's text: blanks, tabs and line feeds
// skipped anywhere, an optional sign ("+", or "-" as TextoAjeno::EsMenos
// tells it), digits and one decimal mark ("."; ","
// too with comaDecimal); 0 when there are no digits.
float NumeroLectura(const QString &Texto, bool ComaDecimal);

// The instant of a reading: its date (day/month/year with "/", "-" or ".",
// years of two digits 1930-2029) and time (h:mm or h:mm:ss, empty for
// midnight). Invalid when they do not read as one.
QDateTime InstanteLectura(const QString &Fecha, const QString &Hora);

// The instant as the locale's general date-and-time text ("dd/mm/yyyy
// hh:mm:ss", the date alone at midnight).
QString TextoInstante(const QDateTime &Instante);

// Whole minute boundaries from a to b.
int MinutosEntre(const QDateTime &a, const QDateTime &b);
