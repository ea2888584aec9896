#pragma once

#include <QList>
#include <QString>

class BDatos;

// One recipient offered by the recipient dialog.
struct DestinoCorreo {
    QString Texto; // CODIGO + ":  <" + address + ">"
    QString Clave; // "K" + address
};

// The agenda entities of BD (D_AGENDA2, any type, in the engine's order)
// whose e-mail address DATO11 has at least 6 characters and an at sign; an
// address already listed (compared without regard to case) adds nothing.
// Ok is false when the query failed or found no row with an address.
QList<DestinoCorreo> DestinosCorreo(BDatos &BD, bool &Ok);
