#pragma once

#include <QString>

// What the intro window shows of each crop (0 to 22).

// Caption of the crop's option button ("Tomate Ind.", "Cereales Inv." …).
QString TextoOpcionCultivo(int n);

// Row and column (from 0) of the crop's option in the integrated-production
// block; false for crops 14 and 18, which stand below it.
bool PosicionOpcionCultivo(int n, int &fila, int &columna);

// Name of the auxiliary crop database of a key: "PV" + its first five
// characters + ".mdb" (PVAlgod.mdb, PVVid.mdb).
QString ArchivoBDAuxCultivo(const QString &Clave);
// True when the program folder holds that file, its letter case ignored
// (hidden files do not count).
bool ExisteBDAuxCultivo(const QString &Clave);

// Resource name of the sponsor picture of crop n: "B" + key for crops 0, 1,
// 2, 3, 5, 7 and 8, "BMELOCOTON" for 4 and 9, "" for the others.
QString RecursoPatrocinioCultivo(int n);
// Sponsor caption and publication reference ("I.S.B.N.: " + number, crops
// 0 to 3) of crop n; "" where the crop has none. Credits: settings of
// section "Creditos", with neutral defaults.
QString PieBanderaCultivo(int n);
QString ReferenciaPublicacionCultivo(int n);

// A credit text: setting Clave of section "Creditos", else PorDefecto.
QString TextoCredito(const QString &Clave, const QString &PorDefecto);

// The credits page of a crop key: author lines 1 to 4 and the agreement
// line; Colaboraciones false when the heading "Colaboraciones en la ayuda
// del cultivo:" and line 3 are hidden.
struct CreditosIntro {
    QString lineas[4];
    QString convenio;
    bool colaboraciones = true;
};
CreditosIntro CreditosCultivo(const QString &Clave);
