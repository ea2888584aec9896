/*
 * Turns the exception being handled into a log line or a text. The functions without an exception
 * parameter rethrow it with a bare throw and sort it by type, so they need an active exception:
 * without one, the program terminates.
 */
#include "fallos.h"

#include "errorbd.h"

#include <exception>

Q_LOGGING_CATEGORY(lcFallos, "parvel.fallos")

namespace {

// The engine number of the exception being handled; 0 for any other.
int numeroFallo()
{
    try {
        throw;
    } catch (const ErrorBD &e) {
        return e.Number();
    } catch (...) {
        return 0;
    }
}

} // namespace

QString TextoFallo()
{
    try {
        throw;
    } catch (const ErrorBD &e) {
        // Gives the description followed by, say, " (3022)". This catch must precede
        // std::exception, a base of ErrorBD, or the number would be lost.
        return e.Description() + QStringLiteral(" (") + QString::number(e.Number()) + QLatin1Char(')');
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("excepción desconocida");
    }
}

QString DescripcionError(const std::exception &e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(&e))
        return bd->Description();
    return QString::fromUtf8(e.what());
}

void AnotaFallo(std::source_location donde)
{
    // Passes donde on, so the log shows the original caller and not this line.
    AnotaFallo({}, donde);
}

void AnotaFallo(std::initializer_list<int> esperados, std::source_location donde)
{
    // Other exceptions count as 0, so a 0 in esperados would silence them all.
    const int numero = numeroFallo();
    for (int n : esperados)
        if (numero == n)
            return;
    qCWarning(lcFallos).noquote() << QString::fromUtf8(donde.file_name()) + QLatin1Char(':')
            + QString::number(donde.line()) + QStringLiteral(" (") + QString::fromUtf8(donde.function_name())
            + QStringLiteral("): ") + TextoFallo();
}
