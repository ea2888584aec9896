/*
 * Returns 5 from a constant private to this unit.
 */
namespace {
constexpr int Alto = 5;
} // namespace

int Cuarta()
{
    return Alto;
}
