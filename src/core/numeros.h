#pragma once

#include <QString>

// Small routines on numbers and short texts, without state or database.
//
// Rounding: Redondea rounds halves upwards and is used only where a rule
// names it; every other rounding of a number to a whole number or to a
// number of decimals sends an exact half to the even neighbour (2.5 gives 2,
// 3.5 gives 4): EnteroPar, RedondeaPar, FormatoNumero. A half is judged on
// the shortest decimal text of the value (for a float, of the float), so
// 0.35f to one decimal gives 0.4 as it reads, not 0.3.
//
// Number texts shown to the user carry the system's decimal separator
// (Globales::SepDecimal) unless one is passed.

// Rounds valor to decimales decimals, halves upwards; with decimales 0 or
// less it cuts to the integer at or below. With divisor above 0 the value is
// divided by it first and multiplied back at the end (Redondea(1237, 0, 10)
// is 1230). Raises std::overflow_error for 9 decimals or more.
float Redondea(float valor, short decimales, int divisor);

// Reads a number typed with "," or "." as its decimal mark from the start of
// texto (leading and trailing blanks ignored; "12,5 kg" gives 12.5). Gives
// porDefecto when the text does not begin with a digit (a sign, a point or a
// letter). Never fails.
float ValorNumerico(const QString &texto, float porDefecto);
// The same, the value kept as written (no single precision).
double ValorNumericoDoble(const QString &texto, double porDefecto);

// Decimal text of valor with "0" put in front up to ancho characters;
// longer texts stay as they are (-5 with 3 gives "0-5").
QString RellenaCeros(short valor, short ancho);

// Minutes as hours: formato 1 "hh:mm", 2 "hh h; mm min"; "" for another
// format. Raises std::overflow_error beyond 32767 hours.
QString MinutosAHoras(int minutos, int formato);

// First character of texto that is not an ASCII digit; "" when none.
QString PrimerNoDigito(const QString &texto);

// Replaces every occurrence of the character buscar in texto by poner (the
// text keeps its length). Nothing happens when buscar is empty or equal to
// poner.
void ReemplazaCaracter(QString &texto, const QString &buscar, const QString &poner);

// The whole number nearest to valor, an exact half to the even neighbour.
long long EnteroPar(double valor);

// valor rounded to decimales decimals (0 or more), an exact half to the
// even neighbour.
double RedondeaPar(double valor, short decimales);
float RedondeaPar(float valor, short decimales);

// Text of valor with exactly decimales decimals (rounded as RedondeaPar) and
// the decimal separator sepDecimal; no group separators.
QString FormatoNumero(double valor, short decimales, const QString &sepDecimal);
QString FormatoNumero(double valor, short decimales);
QString FormatoNumero(float valor, short decimales, const QString &sepDecimal);
QString FormatoNumero(float valor, short decimales);

// Shortest text that reads back as valor, with the separator sepDecimal, no
// exponent and no trailing zeros ("2,5", "3", "-0,125").
QString TextoNumero(double valor, const QString &sepDecimal);
QString TextoNumero(double valor);
QString TextoNumero(float valor, const QString &sepDecimal);
QString TextoNumero(float valor);

// True when texto (blanks around it ignored) is a number in the system's
// format: an optional sign, digits, and optionally sepDecimal followed by
// digits (".5" and "5," count; group separators do not).
bool EsNumerico(const QString &texto, const QString &sepDecimal);
bool EsNumerico(const QString &texto);

// The value of a text EsNumerico accepts; ok (when given) says whether it
// was one, and the result is 0 when not.
double NumeroDeTexto(const QString &texto, const QString &sepDecimal, bool *ok = nullptr);
double NumeroDeTexto(const QString &texto, bool *ok = nullptr);

// texto with the decimal point of every number in it written as a comma
// ("3.7900" gives "3,7900", "0.25 kg/ha" gives "0,25 kg/ha"), whatever the
// system's separator: the form of numbers on printed pages. A run of digits
// and points that is not one number ("1.2.3", "10.04.23") is left alone.
QString ComaDecimal(const QString &texto);
