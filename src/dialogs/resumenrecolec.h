#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <vector>

class BDatos;

// The harvest summary of one parcel-campaign: one line per "RECOLEC" row of
// D_OPC by date, and a line of totals. Which data columns fill which list
// column, and how each is totalled, depends on the crop.

// Entry k (1 to 10) of a crop's column map feeds list column k + 1.
struct EntradaRecolec {
    QString Columna;  // "DATO2"; "" unused
    QString Total;    // "SUMA", "CALCULA2", "MEDIAPONSUP", "ESPECIAL", "SUPERFPARC" or ""
};
using MapaRecolec = std::array<EntradaRecolec, 11>;  // element 0 unused

// The crop's map: crops 8, 10, 11, 18 and 21; every entry empty otherwise.
MapaRecolec MapaRecolecCultivo(short Cultivo);

// Titles of the harvest list (6 columns, 8 for crop 8) and of the total
// list (the same but column 2 of crop 10, "Superf. total " + unit).
QStringList TitulosRecolec(short Cultivo, const QString &Unidad);
QStringList TitulosTotalRecolec(short Cultivo, const QString &Unidad);

// One harvest row: its DIAJUT and its data columns by name.
struct FilaRecolec {
    int DiaJut = 0;
    std::map<QString, QVariant> Datos;
};

struct ResumenRecolec {
    std::vector<QStringList> Lineas;  // text "01 / dd/mm/yy", then columns 2…
    QStringList Total;                // "TOTAL", then columns 2…
};

// Numbers read in the system's format and shown with its decimal
// separator. SuperficieParcela is the parcel's cultivated surface as the
// parcel sheet shows it: it is the surface total of crop 10 (a text that is
// not a number leaves that total and what depends on it blank). A harvest
// without a surface takes no part in the surface-weighted mean of crop 8.
ResumenRecolec CalculaRecolec(short Cultivo, const std::vector<FilaRecolec> &Filas,
                              const QString &SuperficieParcela);

// The harvest rows of a parcel-campaign by DIAJUT. A database error ends
// the reading: the rows read so far are returned.
std::vector<FilaRecolec> LeeFilasRecolec(BDatos &BD, const QString &CodigoPT, short Anio);
