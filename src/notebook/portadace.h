#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <array>
#include <utility>

class BDatos;
class Lienzo;
class SalidaCE;

// What the cover page of a farm notebook reads of the notebook window.
struct DatosPortadaCE {
    QString Titulo;                     // the window's heading
    QString Orden;                      // the decree box
    QString Cuaderno;                   // the notebook shown
    QString Campania;                   // the campaign list's shown text
    short Anio = 0;                     // the campaign year
    std::array<QString, 13> Datos{};    // data 1 to 12 of the panel (0 unused)
    QString RegEpa, Tolmi;              // captions of the holder's register labels
    QImage Logo;                        // null: no logo
    QSizeF TamanoLogo;                  // the window's logo picture, in twips
    // Per row of the parcel list, in its order: crop name and crop number.
    QList<std::pair<QString, QString>> Cultivos;
};

// The cover as one page of Salida: the page begun, then drawn as wide as the
// output's page (the paper in "Imp", the picture otherwise). The agreement
// modes (TipoConvenio not empty) draw five boxes; integrated management the
// farm and signature boxes with the list of crops. A failure of the output
// raises to the caller, except in integrated management, where it is
// logged from the crop line on.
void ImprimePortadaCE(BDatos &BD, SalidaCE &Salida, const DatosPortadaCE &Datos);

// The cover drawn on a page W millimetres wide, in millimetres from its
// top-left corner. The agenda rows of the persons and firms named in the
// data are read from BD.
void DibujaPortadaCE(BDatos &BD, Lienzo &Salida, const DatosPortadaCE &Datos, float W);

// The crops line of integrated management: "Cultivos: " and each crop
// (name and its campaign label of Anio) once, in order of appearance.
QString LineaCultivosCE(const QList<std::pair<QString, QString>> &Cultivos, short Anio);
