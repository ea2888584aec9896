#pragma once

#include <QString>
#include <QStringList>

// The desktop calculator of the "Calculadora" menu items.

// The calculator programs tried, in order.
QStringList Calculadoras();
// The first of them found on the path; "" when none.
QString ProgramaCalculadora();
// Starts it; when none is found or it does not start, the warning
// "No se encuentra la calculadora del escritorio (…)" names those tried.
void AbreCalculadora();
