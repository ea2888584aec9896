#include "fallos.h"

#include "errorbd.h"

#include <exception>

Q_LOGGING_CATEGORY(lcFallos, "parvel.fallos")

QString TextoFallo()
{
    try {
        throw;
    } catch (const ErrorBD &e) {
        return e.Description() + QStringLiteral(" (") + QString::number(e.Number()) + QLatin1Char(')');
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("excepción desconocida");
    }
}

void AnotaFallo(std::source_location donde)
{
    qCWarning(lcFallos).noquote() << QString::fromUtf8(donde.file_name()) + QLatin1Char(':')
            + QString::number(donde.line()) + QStringLiteral(" (") + QString::fromUtf8(donde.function_name())
            + QStringLiteral("): ") + TextoFallo();
}
