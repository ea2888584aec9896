#pragma once

#include <QString>

class BDatos;
class QWidget;

// Finding and opening the parcel database of the crop at start-up: the
// remembered database, the last folder, the open dialog, and on a crop's
// first run the choice between a new database (a copy of the crop's
// example database) and an existing one. The shipped empty database of the
// crop is refused.
//
// Settings of the crop section (NomCultivo): "BDLocate" folder of the
// databases, "BDPathLocate" remembered database, "BDRemind" open it without
// asking, "LastBDPath" the last database chosen or created here.

// EsBDUsuario and CreaBDCultivo come from core/creacion.h.

class UbicacionBD
{
public:
    // bd is the working window's parcel database object (borrowed).
    UbicacionBD(BDatos &bd, QWidget *padre = nullptr);

    // Single-crop start: 1 when a database is open and its version record
    // was read (LeeVersionBD), 0 otherwise (the start-up then ends).
    short LocalizaBDParcelas();
    // "NEW" a new database was created and opened; "BUSCAR" the user chose
    // to locate one; "" gave up or the new database did not open.
    QString EligeBDParcelas();
    // Opened from integrated management: opens RutaBDParcelas as it is.
    // 1 opened, 0 failed (after the open's message).
    short AbreBDParcelasMulti();

private:
    short abre(const QString &ruta);
    void recuerdaCarpeta(bool conUltima);

    BDatos &m_bd;
    QWidget *m_padre;
};
