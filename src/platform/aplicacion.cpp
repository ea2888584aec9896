#include "aplicacion.h"

#include "errorbd.h"
#include "mensajes.h"

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
}

QString Aplicacion::TextoError(const std::exception *e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(e))
        return QStringLiteral("Error %1: %2").arg(bd->Number()).arg(bd->Description());
    if (e && e->what() && *e->what())
        return QStringLiteral("Se ha producido un error inesperado: %1").arg(QString::fromLocal8Bit(e->what()));
    return QStringLiteral("Se ha producido un error inesperado.");
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    // Qt cannot carry an exception through its event loop; past this point it
    // would end the program.
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(TextoError(&e), Mensajes::vbCritical);
    } catch (...) {
        Mensajes::MsgBox(TextoError(nullptr), Mensajes::vbCritical);
    }
    return false;
}
