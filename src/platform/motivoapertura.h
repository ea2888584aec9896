#pragma once

#include <QString>

class BDatos;

// Why the last open of bd failed, as the user is told it (a missing or
// damaged file, a disk or network error, another computer's hold…); empty
// when its last open worked or it was never opened.
QString MotivoApertura(const BDatos &bd);
