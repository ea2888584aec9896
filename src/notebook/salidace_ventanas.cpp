/*
 * Runs the parts of a notebook's output on a printer, a preview picture or a document file, asking
 * the user first for the printer or the file. The three modes share correConAviso, which turns a
 * failure into a message and a false answer. SacaPaginasCE then hands on what the SalidaCE holds:
 * strokes and picture to the preview, stored pages to the document writer.
 */
#include "salidace_ventanas.h"

#include "documentoce.h"

#include "core/listados_ventanas.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "workwindow/cursorespera.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <optional>

namespace {

bool corre(SalidaCE &salida, const QList<ParteSalidaCE> &Partes)
{
    for (const ParteSalidaCE &parte : Partes)
        if (!parte(salida))
            return false;
    // Reached only when every part has agreed. The failure is thrown so that correConAviso reports
    // it like the others.
    if (!salida.Termina())
        throw ErrorDestinoImpresion();
    return true;
}

// Runs the parts and says a failure once; false then or when a part stopped.
bool correConAviso(SalidaCE &salida, const QList<ParteSalidaCE> &Partes)
{
    try {
        return corre(salida, Partes);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    } catch (const ErrorDestinoImpresion &) {
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
    return false;
}

} // namespace

QString NombreDocumentoCE(const QString &Cuaderno)
{
    return QString(Cuaderno).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".doc");
}

bool SacaPaginasCE(QWidget *Padre, const QString &Modo, const QString &Cuaderno, const QList<ParteSalidaCE> &Partes,
                   VistaCE *Vista)
{
    if (Modo == QLatin1String("Imp")) {
        // Drawn from the paper's corner; the notebook's pages are landscape
        // whatever the dialog chose.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        if (!AceptaDialogoImpresora(Padre, &printer))
            return false;
        // Set again after the dialog, which can change the orientation, and before SalidaCE takes
        // the printer.
        printer.setPageOrientation(QPageLayout::Landscape);
        QApplication::processEvents();
        CursorEspera espera;
        SalidaCE salida(Modo, &printer);
        const bool ok = correConAviso(salida, Partes);
        // A part that stopped or threw kept corre from reaching Termina, so the printer document
        // is ended here.
        salida.Termina();
        return ok;
    }
    if (Modo == QLatin1String("Prev")) {
        CursorEspera espera;
        SalidaCE salida(Modo);
        const bool ok = correConAviso(salida, Partes);
        if (Vista) {
            Vista->Trazos = salida.Salida().Trazos();
            // The painter is ended before the picture is copied, and the copy outlives salida.
            // Vista is filled even after a failure, with what was drawn until then.
            salida.Salida().FinDocumento();
            Vista->Imagen = salida.Imagen().copy();
        }
        return ok;
    }
    const QString ruta = DialogoArchivo::Guardar(Padre, QStringLiteral("Fichero Exportación"), QString(),
                                                 QStringLiteral("Documento de Word (*.doc)|*.doc"),
                                                 NombreDocumentoCE(Cuaderno));
    if (ruta.isEmpty() || !DialogoArchivo::ConfirmaReemplazo(ruta))
        return false;
    QApplication::processEvents();
    // Optional so that the wait cursor can be ended before the message box or the desktop's
    // program opens.
    std::optional<CursorEspera> espera(std::in_place);
    SalidaCE salida(Modo);
    if (!correConAviso(salida, Partes))
        return false;
    QString error;
    if (!EscribeDocumentoCE(ruta, salida.PaginasDocumento(), error)) {
        espera.reset();
        Mensajes::MsgBox(QStringLiteral("Error al crear documento\n\n") + error, Mensajes::vbExclamation);
        return false;
    }
    espera.reset();
    Escritorio::AbreArchivo(ruta);
    return true;
}
