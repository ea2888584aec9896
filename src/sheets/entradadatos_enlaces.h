#pragma once

#include <QString>

class EntornoEntrada;
class FichaEntrada;
class VentanaHojas;

// The buttons beside sheet data that name something kept elsewhere (an
// agenda entity, the farm notebook, the SIGPAC enclosures of a crop unit, a
// machine, another parcel), and the working-window routines they go
// through. Other windows are reached through the window registry
// (core/registroventanas.h); a missing window leaves its button disabled.

// Takes apart a pointer to another parcel: identification padded to 21
// characters, then province (22-23), "-", municipality (25-27), "-" and
// parcel code (29 on). 1 taken apart; -1 the text marks a reference parcel
// (begins with "("); 0 nothing usable (empty, too short, or holding "--",
// which with AvisaGuiones shows "Debe seleccionar de nuevo la 'Parcela
// Asociada Muestreos' para esta parcela").
short SeparaParcelaAsociada(const QString &Texto, QString &Provincia, QString &Termino, QString &Parcela,
                            QString &Identificacion, bool AvisaGuiones = true);

// The working window's routines the links and entry routines share.
// AbreAgenda locks the database (saving the sheet), opens the agenda on an
// entity and kind and, when it reports a change, rebuilds the parcel tree
// and reloads the parcel; the database stays locked.
void AbreAgenda(VentanaHojas &Ventana, EntornoEntrada &Entorno, const QString &Entidad, short Tipo, bool Nueva);
// Locks the database and opens the farm-notebook window (mode 1 new, 2 the
// parcel's notebook code Cuaderno).
void AbreCuadernoExplotacion(VentanaHojas &Ventana, short Modo, const QString &Cuaderno);
// Locks the database and opens the integrated-production operator window.
void AbreOperadorPI(VentanaHojas &Ventana, const QString &Cuaderno);

// The parcel sheet's button of datum Campo (cmdAgenda Click). BotonVer: the
// button's tool tip begins with "Ver" (the reference-parcel button). In this
// order: the notebook datum opens its notebook (or asks to make it); a
// reference parcel becomes the current parcel ("No se encuentra la parcela
// asociada" when it has no row in the campaign shown); the crop-unit datum
// shows its enclosures ("Para esta opción debe seleccionar un ciclo" for
// vegetables without a cycle); any other datum opens the agenda on it. An
// empty field: "Debe rellenar el dato antes".
void EnlaceDatoParcela(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela, int Campo,
                       bool BotonVer, short TipoAgenda);
// Whether that button has a window to open.
bool EnlaceParcelaDisponible(int Campo, bool BotonVer);

// The "Parc. asociada:" link of the parcel header: nothing while the
// associated parcel's caption begins with a blank; otherwise the datum
// named by CampoParcAsocMuestreo goes to its parcel as its button does.
// True when it went, so that the sheet unticks "Parcela Asociada".
bool EnlaceParcelaAsociada(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela,
                           const QString &TituloAsociada);

// The operations sheet's button of a datum (cmdAgendaOpc Click): the agenda
// on the field's text, locked while it is open and unlocked again when it
// was unlocked; "Debe introducir el dato antes" when the field is empty.
void EnlaceDatoOPC(VentanaHojas &Ventana, EntornoEntrada &Entorno, const QString &Texto, short TipoAgenda);
bool EnlaceOPCDisponible();

// The applications sheet's button of datum Campo (cmdAgendaAplic Click):
// data 5 and 6 open the machinery register on the machine "K" + datum 5 +
// " ¦ " + datum 6, any other datum the agenda; an empty datum 7 or 8 says
// "Debe introducir el dato antes", any other empty one offers the machinery
// register. True when the machinery window answered 500 (a machine was
// edited): the sheet reopens the application shown.
bool EnlaceDatoAplicacion(VentanaHojas &Ventana, EntornoEntrada &Entorno, int Campo, const QString &Texto,
                          const QString &Dato5, const QString &Dato6, short TipoAgenda);
bool EnlaceAplicacionDisponible(int Campo);
