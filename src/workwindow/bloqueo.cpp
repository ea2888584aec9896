/*
 * Moves the working window's current sheet between read-only and editable, and runs the commands
 * for the database's description and passwords. Unlocking must pass the password check and find a
 * selected parcel before the sheet is enabled and m_estado becomes 1. Locking saves the sheet
 * first and goes back to -1 only when nothing failed to save. The description command passes the
 * same password check as unlocking.
 */
#include "bloqueo.h"

#include "hojadatos.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "core/versionbd.h"
#include "platform/mensajes.h"

#include <QCursor>
#include <QGuiApplication>

using namespace Globales;

void Bloqueo::Desbloquea()
{
    const int hoja = m_cliente.HojaActual();
    // Under the multicrop, sheet 3 leaves here, before the legend, the password or the state is
    // touched.
    if (NoCultivoActual == CultivoMulticultivo && hoja == 3)
        return;
    m_cliente.MuestraLeyendaFenol(true);
    if (hoja == 3 || hoja == 4)
        if (HojaDatos *h = m_cliente.Hoja(hoja))
            h->AntesDeDesbloquear();
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    if (!m_cliente.HayParcela()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    // Only a locked window is switched, so repeating the command while unlocked leaves the sheet
    // and the focus alone.
    if (m_estado == -1) {
        m_cliente.FijaBotonAbrirBD(true);
        if (HojaDatos *h = m_cliente.Hoja(hoja))
            h->HabilitaEdicion(true);
        m_estado = 1;
        if (HojaDatos *h = m_cliente.Hoja(hoja))
            h->EnfocaEdicion();
    }
    EstadoBDActualizada = false;
}

bool Bloqueo::Bloquea()
{
    m_cliente.MuestraLeyendaFenol(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_cliente.CierraListas();
    bool guardado = true;
    if (m_estado == 1) {
        const int hoja = m_cliente.HojaActual();
        // A sheet number outside 1 to 4 gives nullptr and so has nothing to save: with sheet 5 the
        // else branch runs, disables that sheet and locks.
        HojaDatos *h = hoja >= 1 && hoja <= 4 ? m_cliente.Hoja(hoja) : nullptr;
        QString error;
        if (h && !h->Guarda(&error)) {
            guardado = false;
            // Without an error text no box appears here, but the result is still false and
            // m_estado stays 1.
            if (!error.isEmpty()) {
                // Override cursors form a stack: the hourglass comes off while the box waits, and
                // goes back on so that the final restore has one to remove.
                QGuiApplication::restoreOverrideCursor();
                Mensajes::MsgBox(QStringLiteral("No se han podido guardar los datos de la ficha.")
                                     + QStringLiteral("\r\n") + error,
                                 Mensajes::vbCritical);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            }
        } else {
            m_cliente.FijaBotonAbrirBD(false);
            if (HojaDatos *actual = m_cliente.Hoja(hoja))
                actual->HabilitaEdicion(false);
            m_estado = -1;
        }
    }
    QGuiApplication::restoreOverrideCursor();
    m_cliente.RefrescaHistorial();
    return guardado;
}

QString TextoMenuClave(short menu, const QString &clave)
{
    const QString prefijo = clave.isEmpty() ? QStringLiteral("Establecer contraseña para ")
                                            : QStringLiteral("Eliminar contraseña para ");
    if (menu == 1)
        return prefijo + QStringLiteral("la B. datos");
    if (menu == 2)
        return prefijo + QStringLiteral("modificar listas");
    return QString();
}

bool CambiaDescripcionBD(BDatos &bd)
{
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return false;
    const QString respuesta = Mensajes::InputBox(QStringLiteral("Descripción de la base de datos (max. 30 caracteres)"),
                                                 QString(), DescripcionBD);
    // An empty answer would erase the existing description, so it needs a confirmation; when there
    // was none, the empty text is stored without asking.
    if (!DescripcionBD.isEmpty() && respuesta.isEmpty()
        && Mensajes::MsgBox(QStringLiteral("¿Borrar descripción de la base de datos?"),
                            Mensajes::vbYesNo | Mensajes::vbQuestion)
               == Mensajes::vbNo)
        return false;
    // A longer answer is cut without notice: of 35 characters the first 30 are kept.
    DescripcionBD = respuesta.left(30);
    GuardaCampoVersion(bd, QStringLiteral("DESCRIPCION"), DescripcionBD);
    return true;
}

void CambiaClaveBD(BDatos &bd, const QString &tipoClave)
{
    const bool deBD = tipoClave == QLatin1String("ClaveBD");
    const QString actual = deBD ? ClaveBDAct : ClaveListasAct;
    const auto &dialogo = Ventanas().Clave;
    if (dialogo.Vacia())
        return;
    QString nueva;
    if (!actual.isEmpty()) {
        // An empty result means opposite things in the two modes: here it is the go-ahead, and
        // nueva stays empty to remove the password; under ESTABLECER it ends the command.
        if (!dialogo(QStringLiteral("ELIMINAR"), tipoClave, actual).isEmpty())
            return;  // cancelled: the password stays
    } else {
        nueva = dialogo(QStringLiteral("ESTABLECER"), tipoClave, QString());
        if (nueva.isEmpty())
            return;
    }
    if (!GuardaClaveUsuario(bd, tipoClave, nueva))
        Mensajes::MsgBox(QStringLiteral("No se ha podido guardar la contraseña en la base de datos."),
                         Mensajes::vbExclamation);
}
