#include "aplicacion.h"

#include "errorbd.h"
#include "mensajes.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

class Aplicacion : public QApplication
{
public:
    Aplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receptor, QEvent *evento) override
    {
        // Qt cannot carry an exception through its event loop; past this
        // point it would end the program.
        try {
            return QApplication::notify(receptor, evento);
        } catch (const std::exception &e) {
            Mensajes::MsgBox(TextoErrorAplicacion(&e), Mensajes::vbCritical);
        } catch (...) {
            Mensajes::MsgBox(TextoErrorAplicacion(nullptr), Mensajes::vbCritical);
        }
        return false;
    }
};

} // namespace

std::unique_ptr<QCoreApplication> CreaAplicacion(int &argc, char **argv)
{
    auto app = std::make_unique<Aplicacion>(argc, argv);
    // Qt's own texts (file dialogs, context menus, standard buttons) in
    // Spanish, from the system's Qt translations.
    auto *qt = new QTranslator(app.get());
    if (qt->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    return app;
}

QString TextoErrorAplicacion(const std::exception *e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(e))
        return QStringLiteral("Error %1: %2").arg(bd->Number()).arg(bd->Description());
    if (e && e->what() && *e->what())
        return QStringLiteral("Se ha producido un error inesperado: %1").arg(QString::fromLocal8Bit(e->what()));
    return QStringLiteral("Se ha producido un error inesperado.");
}
