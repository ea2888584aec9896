#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <initializer_list>
#include <source_location>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcFallos)

// Writes the exception being handled to the program's log (category
// "parvel.fallos"), with the place of the call. For the catch blocks that go
// on after a failure the routine tolerates; call it only inside a catch block.
void AnotaFallo(std::source_location donde = std::source_location::current());
// The same, except that an ErrorBD whose number is among esperados is an
// outcome the caller expects (a row that is already there, a column already
// added) and is not logged.
void AnotaFallo(std::initializer_list<int> esperados,
                std::source_location donde = std::source_location::current());

// The text of the exception being handled: the engine's description and
// number for an ErrorBD. Call it only inside a catch block.
QString TextoFallo();

// The text a failure is told with: the engine's description of an ErrorBD,
// the message of any other exception.
QString DescripcionError(const std::exception &e);

// Runs trabajo; when it raises, the failure is logged with the place of the
// call and goes no further. Returns true when trabajo ran through. For steps
// whose failure the routine tolerates (an optional column, a row a table
// refuses, a cancel after a failed edit). An ErrorBD whose number is among
// esperados is not logged.
template<typename F>
bool Tolera(std::initializer_list<int> esperados, F &&trabajo,
            std::source_location donde = std::source_location::current())
{
    try {
        std::forward<F>(trabajo)();
        return true;
    } catch (...) {
        AnotaFallo(esperados, donde);
        return false;
    }
}

template<typename F>
bool Tolera(F &&trabajo, std::source_location donde = std::source_location::current())
{
    return Tolera({}, std::forward<F>(trabajo), donde);
}

// Runs trabajo, the write of one row of rs (AddNew or Edit, its fields,
// Update). When it raises, the failure is logged as Tolera does and the row's
// edit is cancelled, so the caller can go on to the next row. Returns true
// when the row was written.
template<typename R, typename F>
bool ToleraFila(R &rs, std::initializer_list<int> esperados, F &&trabajo,
                std::source_location donde = std::source_location::current())
{
    if (Tolera(esperados, std::forward<F>(trabajo), donde))
        return true;
    Tolera([&] { rs.CancelUpdate(); }, donde);
    return false;
}
