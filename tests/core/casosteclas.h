/*
 * Holds a table of single key presses, grouped by rule, with the outcome a key filter must give. A
 * test can loop over it, feed in a row's rule, settings and text, and compare the key let through
 * with recibe; a further case is one more row.
 */
#pragma once

// The cases of the key filters, shared by the tests of the rules and of
// the filter installed on a box.

#include "core/filtrosteclas.h"

// One key on a box: the box's text before it, the key, and what the box
// receives ("" = rejected).
struct CasoTecla {
    ReglaTeclas tipo;
    // Whether a minus is taken in the Entero and Decimal rows: it passes in an empty box, but not
    // after "5" or a first "-".
    bool negativo;
    // The decimal mark. In the Decimal rows a typed "." or "," turns into it: with "." here, ","
    // after "3" gives ".", while after "3.2" it is rejected.
    const char *sep;
    const char *texto;
    const char *tecla;
    // Backspace, return and escape come through as themselves, but "\x16" is rejected.
    const char *recibe;
};

inline const CasoTecla kTeclas[] = {
    {ReglaTeclas::Entero, false, ",", "", "5", "5"},
    {ReglaTeclas::Entero, false, ",", "12", "0", "0"},
    {ReglaTeclas::Entero, false, ",", "1", "a", ""},
    {ReglaTeclas::Entero, false, ",", "1", ",", ""},
    {ReglaTeclas::Entero, false, ",", "1", ".", ""},
    {ReglaTeclas::Entero, false, ",", "", "-", ""},
    {ReglaTeclas::Entero, true, ",", "", "-", "-"},
    {ReglaTeclas::Entero, true, ",", "5", "-", ""},
    {ReglaTeclas::Entero, false, ",", "5", "\b", "\b"},
    {ReglaTeclas::Entero, false, ",", "5", "\r", "\r"},
    {ReglaTeclas::Entero, false, ",", "5", "\x1b", "\x1b"},
    {ReglaTeclas::Entero, false, ",", "5", " ", ""},
    {ReglaTeclas::Entero, false, ",", "5", "\x16", ""},
    {ReglaTeclas::Decimal, false, ",", "3", ".", ","},
    {ReglaTeclas::Decimal, false, ",", "3", ",", ","},
    {ReglaTeclas::Decimal, false, ",", "3,2", ",", ""},
    {ReglaTeclas::Decimal, false, ",", "3,2", ".", ""},
    {ReglaTeclas::Decimal, false, ".", "3", ",", "."},
    {ReglaTeclas::Decimal, false, ".", "3.2", ",", ""},
    {ReglaTeclas::Decimal, false, ",", "", ".", ","},
    {ReglaTeclas::Decimal, false, ",", "3", "7", "7"},
    {ReglaTeclas::Decimal, false, ",", "3", "e", ""},
    {ReglaTeclas::Decimal, true, ",", "", "-", "-"},
    {ReglaTeclas::Decimal, true, ",", "-", "-", ""},
    {ReglaTeclas::Decimal, false, ",", "", "-", ""},
    {ReglaTeclas::Mayus, false, ",", "", "a", "A"},
    {ReglaTeclas::Mayus, false, ",", "", "ñ", "Ñ"},
    {ReglaTeclas::Mayus, false, ",", "", "é", "É"},
    {ReglaTeclas::Mayus, false, ",", "", "\"", ""},
    {ReglaTeclas::Mayus, false, ",", "", ".", ","},
    {ReglaTeclas::Mayus, false, ",", "", "7", "7"},
    {ReglaTeclas::Mayus, false, ",", "", "-", "-"},
    {ReglaTeclas::Mayus, false, ",", "", "B", "B"},
};
