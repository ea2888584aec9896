/*
 * Carries the user from a value in a parcel, operation or application sheet to the window or
 * parcel that the value names. The link routines choose the destination from the field number, the
 * text and the kind of button, and the availability functions answer beforehand whether a window
 * for it is registered. Windows are called through the Ventanas() registry and skipped when
 * absent. An unlocked sheet is locked before the agenda opens; the operation and application links
 * unlock it again, while the parcel link leaves it locked.
 */
#include "entradadatos_enlaces.h"

#include "entradadatos_ficha.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"

#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/datosparcela.h"
#include "platform/mensajes.h"

#include <QCursor>
#include <QGuiApplication>

using namespace Globales;

namespace {

// The parcel a pointer text names, made current when it has a row in the
// campaign shown.
void VeAParcela(VentanaHojas &Ventana, const QString &Texto)
{
    QString prov, term, parc, ident;
    if (SeparaParcelaAsociada(Texto, prov, term, parc, ident) != 1)
        return;
    const ParcelaSeleccionada &actual = Ventana.Seleccion();
    QString dato1;
    try {
        // DATO1 serves as an existence test: a read that throws counts as an empty value, and both
        // lead to the message below. The lookup goes by Anio, while the jump itself takes
        // Campania.
        dato1 = LeeDatoParcela(Ventana.Bd(), prov, term, actual.Anio, parc, QStringLiteral("DATO1"));
    } catch (const std::exception &) {
        dato1.clear();
    }
    if (dato1.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No se encuentra la parcela asociada"));
        return;
    }
    Ventana.IrAParcela(false, NombreProvincia(prov), NombreTermino(prov, term), actual.Campania, parc, ident,
                       QString());
}

} // namespace

// Cuts by fixed positions counted from 0. "Olivar norte" padded with blanks to 21 characters and
// followed by "23-050-0012" gives Provincia "23", Termino "050", Parcela "0012" and Identificacion
// "Olivar norte". The four results are cleared first, so they are empty whenever the answer is not
// 1.
short SeparaParcelaAsociada(const QString &Texto, QString &Provincia, QString &Termino, QString &Parcela,
                            QString &Identificacion, bool AvisaGuiones)
{
    Provincia.clear();
    Termino.clear();
    Parcela.clear();
    Identificacion.clear();
    if (Texto.trimmed().isEmpty())
        return 0;
    if (Texto.startsWith(QLatin1Char('(')))
        return -1;
    if (Texto.contains(QStringLiteral("--")) && AvisaGuiones) {
        Mensajes::MsgBox(QStringLiteral("Debe seleccionar de nuevo la 'Parcela Asociada Muestreos' para esta parcela"),
                         Mensajes::vbInformation);
        return 0;
    }
    // 29 characters are the least that leave one character for the parcel code at position 28.
    if (Texto.size() < 29)
        return 0;
    Provincia = Texto.mid(21, 2);
    Termino = Texto.mid(24, 3);
    Parcela = Texto.mid(28);
    Identificacion = Texto.left(21).trimmed();
    return 1;
}

void AbreAgenda(VentanaHojas &Ventana, EntornoEntrada &Entorno, const QString &Entidad, short Tipo, bool Nueva)
{
    // Tested before locking, so that without an agenda window the sheet keeps its state.
    if (Ventanas().Agenda.Vacia())
        return;
    if (Ventana.Desbloqueada())
        Ventana.Bloquea();
    if (Ventanas().Agenda(Ventana.Bd(), Entidad, Tipo, Nueva, QString()) > 0) {
        Entorno.RehaceArbol();
        Ventana.RecargaParcela();
    }
}

void AbreCuadernoExplotacion(VentanaHojas &Ventana, short Modo, const QString &Cuaderno)
{
    if (Ventanas().CuadernoExplotacion.Vacia())
        return;
    if (Ventana.Desbloqueada())
        Ventana.Bloquea();
    const ParcelaSeleccionada &p = Ventana.Seleccion();
    // The window gets local copies, so anything it wrote into these arguments would not reach the
    // selection.
    QString provincia = p.Provincia;
    short anio = p.Anio;
    int modo = Modo;
    Ventanas().CuadernoExplotacion(Ventana.Bd(), QStringLiteral("MAIN"), Cuaderno, provincia, anio, modo, p.Ciclo);
}

void AbreOperadorPI(VentanaHojas &Ventana, const QString &Cuaderno)
{
    if (Ventanas().OperadoresPI.Vacia())
        return;
    if (Ventana.Desbloqueada())
        Ventana.Bloquea();
    Ventanas().OperadoresPI(Ventana.Bd(), Cuaderno, QString(), Ventana.Seleccion().Anio, Ventana.Seleccion().Ciclo);
}

void EnlaceDatoParcela(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela, int Campo,
                       bool BotonVer, short TipoAgenda)
{
    const QString texto = Parcela.Texto(Campo);
    if (texto.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar el dato antes"), Mensajes::vbInformation);
        return;
    }
    // The > 0 test keeps a Campo of 0 from matching when NoDatoCuaderno is 0.
    if (Campo == NoDatoCuaderno && NoDatoCuaderno > 0) {
        if (ExisteCuaderno(Ventana.Bd(), texto)) {
            AbreCuadernoExplotacion(Ventana, 2, texto);
        } else if (texto.mid(2, 1) != QLatin1String("-")) {
            // A code whose third character is not a dash can be created now under the same text.
            // One like "23-0012" is taken as an old notebook and gets just the message further
            // down.
            if (Mensajes::MsgBox(QStringLiteral("No se encuentra el cuaderno de explotación ") + texto
                                     + QStringLiteral("\r") + LeeLiteral(QStringLiteral("NOCUADERNO")),
                                 Mensajes::vbYesNo)
                == Mensajes::vbYes)
                AbreCuadernoExplotacion(Ventana, 2, texto);
        } else {
            Mensajes::MsgBox(QStringLiteral("No se encuentra el antiguo cuaderno de explotación "));
        }
        return;
    }
    // Comes after the notebook test, so a notebook datum opens its notebook even from a "Ver"
    // button.
    if (BotonVer) {
        VeAParcela(Ventana, texto);
        return;
    }
    if (Campo == NoDatoUHC && NoDatoUHC > 0) {
        if (CultivoAct == QLatin1String("Horticolas") && Ventana.Seleccion().Ciclo == 0) {
            Mensajes::MsgBox(QStringLiteral("Para esta opción debe seleccionar un ciclo"), Mensajes::vbInformation);
            return;
        }
        if (!Ventanas().RecintosUHC.Vacia()) {
            const QString cuaderno = NoDatoCuaderno > 0 ? Parcela.Texto(NoDatoCuaderno).trimmed() : QString();
            // Override cursors stack in Qt, so this one needs the matching restore after the
            // window returns.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            Ventanas().RecintosUHC(Ventana.Bd(), Ventana.Seleccion().Anio, texto, cuaderno, Ventana.Seleccion().Ciclo);
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    AbreAgenda(Ventana, Entorno, texto, TipoAgenda, false);
}

// Repeats the order of tests in EnlaceDatoParcela, so the answer concerns the same window the
// click would reach; a change of order there belongs here too. The jump to another parcel needs no
// registered window.
bool EnlaceParcelaDisponible(int Campo, bool BotonVer)
{
    if (Campo == NoDatoCuaderno && NoDatoCuaderno > 0)
        return !Ventanas().CuadernoExplotacion.Vacia();
    if (BotonVer)
        return true;
    if (Campo == NoDatoUHC && NoDatoUHC > 0)
        return !Ventanas().RecintosUHC.Vacia();
    return !Ventanas().Agenda.Vacia();
}

bool EnlaceParcelaAsociada(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela,
                           const QString &TituloAsociada)
{
    if (TituloAsociada.startsWith(QLatin1Char(' ')) || !CampoParcAsocMuestreo.startsWith(QStringLiteral("DATO")))
        return false;
    // "DATO27" gives field 27.
    const int campo = CampoParcAsocMuestreo.mid(4).toInt();
    // BotonVer true leads to the parcel branch, which does not use the agenda kind, hence the 0.
    // The caller gets true even when the parcel was not found.
    EnlaceDatoParcela(Ventana, Entorno, Parcela, campo, true, 0);
    return true;
}

void EnlaceDatoOPC(VentanaHojas &Ventana, EntornoEntrada &Entorno, const QString &Texto, short TipoAgenda)
{
    bool bloqueada = false;
    if (!Texto.isEmpty()) {
        // Locked here rather than in AbreAgenda, so that bloqueada records the state to restore at
        // the end.
        if (Ventana.Desbloqueada()) {
            Ventana.Bloquea();
            bloqueada = true;
        }
        Ventana.Avance().Avanza();
        AbreAgenda(Ventana, Entorno, Texto, TipoAgenda, false);
    } else {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el dato antes"), Mensajes::vbInformation);
    }
    if (bloqueada)
        Ventana.Desbloquea();
}

bool EnlaceOPCDisponible()
{
    return !Ventanas().Agenda.Vacia();
}

bool EnlaceDatoAplicacion(VentanaHojas &Ventana, EntornoEntrada &Entorno, int Campo, const QString &Texto,
                          const QString &Dato5, const QString &Dato6, short TipoAgenda)
{
    bool bloqueada = false;
    bool editada = false;
    const QString texto = Texto.trimmed();
    if (!texto.isEmpty()) {
        Ventana.Avance().Avanza();
        if (Ventana.Desbloqueada()) {
            Ventana.Bloquea();
            bloqueada = true;
        }
        if (Campo != 5 && Campo != 6) {
            AbreAgenda(Ventana, Entorno, texto, TipoAgenda, false);
        } else if (!Ventanas().Maquinaria.Vacia()) {
            // With Dato5 "Tractor" and Dato6 "A1" the key is "KTractor ¦ A1".
            const QString clave = QStringLiteral("K") + Dato5.trimmed() + QStringLiteral(" ¦ ") + Dato6.trimmed();
            editada = Ventanas().Maquinaria(Ventana.Bd(), clave, Ventana.Seleccion().Anio) == 500;
        }
    } else if (Campo == 7 || Campo == 8) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el dato antes"), Mensajes::vbInformation);
    } else if (Mensajes::MsgBox(QStringLiteral("No hay introducido dato de maquinaria. ¿Ir a fichas de maquinaria?"),
                                Mensajes::vbQuestion | Mensajes::vbYesNo)
                   == Mensajes::vbYes
               && !Ventanas().Maquinaria.Vacia()) {
        // An empty key opens the register without naming a machine. The answer is not kept, so the
        // result stays false.
        Ventanas().Maquinaria(Ventana.Bd(), QString(), Ventana.Seleccion().Anio);
    }
    if (bloqueada)
        Ventana.Desbloquea();
    return editada;
}

bool EnlaceAplicacionDisponible(int Campo)
{
    if (Campo == 5 || Campo == 6)
        return !Ventanas().Maquinaria.Vacia();
    if (Campo == 7 || Campo == 8)
        return !Ventanas().Agenda.Vacia();
    // For other data either window will do, since a filled field goes to the agenda and an empty
    // one to the register.
    return !Ventanas().Agenda.Vacia() || !Ventanas().Maquinaria.Vacia();
}
