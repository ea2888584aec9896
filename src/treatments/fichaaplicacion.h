#pragma once

#include "claplicacion.h"

#include "platform/bdatos.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The rules of the application card that need no widgets: the weather
// packed into header datum 20, the coupling of treated area and percentage,
// the checks made before a save, and the save itself.

// Header datum 20: 50 characters, blank but for the end time, temperature,
// wind speed and direction (boxes 21 to 24), each trimmed and cut to 5
// characters, at 1-5, 6-10, 11-15 and 16-20.
QString EmpaquetaCondiciones(const std::array<QString, 4> &Valores);
// The four values of a packed datum, trimmed.
std::array<QString, 4> DesempaquetaCondiciones(const QString &Dato20);

// Treated area against the parcel's surface (above 0).
enum class CalculoSuperficie {
    NoNumero,    // the text is no number: the other box is blanked
    Excede,      // an area above the surface
    FueraRango,  // a percentage below 0 or above 100
    Calculado    // Resultado holds the other box's value
};
// Box 13 typed: the percentage of the parcel, rounded to 2 decimals.
CalculoSuperficie PorcentajeDeSuperficie(const QString &Area, float Superficie, QString &Resultado);
// Box 14 typed: the area, rounded to 2 decimals.
CalculoSuperficie SuperficieDePorcentaje(const QString &Porcentaje, float Superficie, QString &Resultado);
// "El valor excede la superficie indicada para la parcela de " + surface +
// the crop's area unit.
QString TextoExcedeSuperficie(float Superficie);

// The parcel's surface in the working window's current parcel row; 0 when
// the crop has none or it cannot be read.
float SuperficieParcelaActual();

// A "TRATFA0" row of the parcel-campaign carries the order number. A failed
// query counts as not used.
bool OrdenUsado(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Orden);
// A treatment row ("TRATF…") of the parcel-campaign on day DiaJes carries
// the active substance in DATO4, leaving out the rows of the treatment
// being edited (order OrdenPropio on day DiaJesPropio; none when the order
// is empty). A failed query counts as not repeated.
bool MateriaRepetida(BDatos &BD, const QString &CodigoPT, short Campania, int DiaJes, const QString &Materia,
                     const QString &OrdenPropio, int DiaJesPropio);

// The fingerprint of the stored rows of the treatment as Aplicacion was read
// (its order number, year and day), for GuardaFichaAplicacion; empty when
// they cannot be read.
QByteArray HuellaFichaAplicacion(BDatos &BD, const clAplicacion &Aplicacion);

// Writes the card's treatment: deletes the rows it was stored under before
// (when OrdenAntes is not empty: year AnioAntes, day DiaAntes), gives its
// fertiliser rows a changed order number, deletes the rows stored under
// the new number and day, and writes the treatment. All in one
// transaction: on any failure (shown as the engine's text) nothing has
// changed and 0 is returned; 1 when saved. When the rows stored under
// OrdenAntes no longer match HuellaAntes (taken when the card read them;
// empty: not checked), or the new number is taken meanwhile, another user
// changed the treatment: nothing is written, that is said, and -1 returned.
short GuardaFichaAplicacion(BDatos &BD, const clAplicacion &Aplicacion, const QString &OrdenAntes, short AnioAntes,
                            short DiaAntes, const QByteArray &HuellaAntes = QByteArray());

// "NUEVA" marks the template row of a new treatment: no treatment takes it
// as its order number.
bool OrdenReservado(const QString &Orden);

// Header data 3 to 20 of the parcel-campaign's latest treatment (by
// DIAJES); an element stays empty for a Null column. False when
// there is none or on an error.
bool DatosUltimaAplicacion(BDatos &BD, const QString &CodigoPT, short Campania, std::array<std::optional<QString>, 21> &Datos);
