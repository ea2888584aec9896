/*
 * Returns 3 from an Ancho private to this unit.
 */
namespace {
constexpr int Ancho = 3;
} // namespace

int Segunda()
{
    return Ancho;
}
