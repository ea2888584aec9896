/*
 * Supplies one shared, stateless Progreso whose answer is always to go on.
 */
#include "progreso.h"

namespace {

class Ninguno : public Progreso
{
public:
    bool Avanza(qint64, qint64) override { return true; }
};

} // namespace

Progreso &SinProgreso()
{
    static Ninguno ninguno;
    return ninguno;
}
