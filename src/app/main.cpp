#include "instalaventanas.h"

#include "startup/frmintro.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    InstalaVentanas();
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    return app.exec();
}
