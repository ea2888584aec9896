#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class BDatos;

// A datum taken from an earlier operation of the parcel: the operations of
// one type are listed with three of their data, and one of them is handed
// back. Mode "FERTILI20" (datum 20 of a fertiliser) lists the purchases
// "XCOMPRA" with data 2, 3 and 1 and hands back datum 1.
struct ModoDatoDeOPC {
    QString Tipo;                 // "" for a mode without a list
    std::array<short, 3> Datos{}; // data shown in list columns 2 to 4
    int Devuelto = 0;             // 0-based position in Datos of the datum handed back
};
ModoDatoDeOPC ModoDeDatoDeOPC(const QString &Modo);

// Captions of the three data: DESCDATO of X_OPCcmn (Cmn) for the crop whose
// rows describe the type (CatalogoOPC), "" where there is none or the crop's
// catalogue lacks the type.
std::array<QString, 3> TitulosDatoDeOPC(BDatos &Cmn, const ModoDatoDeOPC &Modo);

struct OperacionAnterior {
    QString Fecha;                // DIAJUT as dd/mm/yyyy
    std::array<QString, 3> Datos; // "" for a Null
};

// The parcel's operations of the mode's type by DIAJUT, of one campaign or,
// with Campania 0 or less, of every campaign. A database error ends the
// list: the operations read so far are returned.
std::vector<OperacionAnterior> LeeOperacionesAnteriores(BDatos &BD, const ModoDatoDeOPC &Modo,
                                                       const QString &CodigoPT, short Campania);
