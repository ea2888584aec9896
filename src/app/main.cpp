#include "instalaventanas.h"

#include "platform/aplicacion.h"
#include "startup/frmintro.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    const auto app = CreaAplicacion(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    InstalaVentanas();
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    return QCoreApplication::exec();
}
