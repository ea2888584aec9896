#include "instalaventanas.h"

#include "core/basesdatos.h"
#include "platform/adelantaclave.h"
#include "platform/aplicacion.h"
#include "startup/frmintro.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    const auto app = CreaAplicacion(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    InstalaVentanas();
    InstalaCierreDeSesion();
    // The auxiliary databases share one salt: their password's key is
    // derived while the intro window waits for the user.
    AdelantaComprobacionClave(RutaBDAuxComun(), ClaveBDAuxiliar());
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    return QCoreApplication::exec();
}
