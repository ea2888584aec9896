#pragma once

#include <QString>

// Key filters of numeric and code text boxes (installed on a box by
// FiltroTeclas, filtrosteclas_ventanas.h).
//
// The functions work on one typed character (tecla) and the box's text
// before it (texto). A rejected key becomes QChar(0). Backspace (8), Enter
// (13) and Escape (27) always pass.

// Digits pass; "-" only when admiteNegativo and the box is empty; every
// other key is rejected.
void FiltraTeclaEntero(const QString &texto, QChar &tecla, bool admiteNegativo);

// As FiltraTeclaEntero, and "," or "." become sepDecimal while the box holds
// none yet (a second separator is rejected). The overload without it uses
// Globales::SepDecimal.
void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo,
                        const QString &sepDecimal);
void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo);

// Code boxes: the double quote is rejected (0), "." becomes ",", every other
// key its upper case ("a" gives "A", "ñ" "Ñ").
QChar FiltraTeclaMayus(QChar tecla);

// The three filters as one rule: what the box receives for one typed
// character, "" when the key is rejected. For Decimal an empty sepDecimal
// stands for Globales::SepDecimal; admiteNegativo is ignored by Mayus.
enum class ReglaTeclas { Entero, Decimal, Mayus };
QString FiltraTecla(ReglaTeclas regla, const QString &texto, QChar tecla, bool admiteNegativo,
                    const QString &sepDecimal);
