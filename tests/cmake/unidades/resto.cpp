/*
 * Returns a private variable resto that starts at 4.
 */
namespace {
int resto = 4;
} // namespace

int Tercera()
{
    return resto;
}
