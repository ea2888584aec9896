/*
 * Adds two constants and two variables; resto starts at zero.
 */
namespace {
constexpr int Izquierda = 1, Ancho = 2;
int total = suma(1, 2), resto;
} // namespace

int Primera()
{
    return Izquierda + Ancho + total + resto;
}
