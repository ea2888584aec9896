#include "instalaventanas.h"

#include "platform/aplicacion.h"
#include "startup/frmintro.h"

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    InstalaVentanas();
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    return app.exec();
}
