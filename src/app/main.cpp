#include "startup/frmintro.h"
#include "workwindow/frmmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    // "Entrar" of the intro window opens the working window.
    frmMain::Instala();
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    return app.exec();
}
