#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>

class BDatos;
class Lienzo;

// The plans of a farm notebook (table D_PLANOS of the parcel database): a
// picture file and a description per plan, numbered 1..n within the
// notebook. Only the path of the picture is stored.
struct PlanoCE {
    short NORDEN = 0;
    QString DESCPLANO;
    QString PLANOPATH;  // "" when Null
};

// The plans of the notebook in NORDEN order. Raises ErrorBD.
QList<PlanoCE> LeePlanos(BDatos &BD, const QString &Cuaderno);

// Writes plan Numero of the notebook: Modo "Nuevo" adds its row, "Edita"
// changes the existing one. An empty description is stored as "-". Raises
// ErrorBD (3022 when "Nuevo" meets a plan of that number, 3021 when "Edita"
// finds none).
void GuardaPlano(BDatos &BD, const QString &Modo, const QString &Cuaderno, short Numero, const QString &Descripcion,
                 const QString &Ruta);

// Deletes plan Numero of the notebook and numbers the remaining ones 1, 2,
// 3, ... in their order, in one transaction: on failure nothing has changed
// and ErrorBD is raised.
void EliminaPlano(BDatos &BD, const QString &Cuaderno, short Numero);

// Reads the picture of a plan: a local file read by the image reader (never
// a resource, a link to anything but a file, or anything but a picture).
// False with a Spanish text in Error when there is no such file, or it is
// not a picture it can read; Imagen is then left null. NoExiste tells the
// two apart. With Maximo, a larger picture is read already reduced to fit
// it, its proportions kept.
bool LeeImagenPlano(const QString &Ruta, QImage &Imagen, QString &Error, bool *NoExiste = nullptr,
                    const QSize &Maximo = QSize());

// Where a picture of Foto's size (in twips) is drawn in an area of Ancho ×
// Alto millimetres, both first rounded to whole millimetres: its proportions
// kept, filling one side, centred along the other. The rectangle is
// relative to the area's top-left corner; empty for an empty picture.
QRectF AreaPlanoCE(const QSizeF &Foto, double Ancho, double Alto);

// The size of a picture in twips, from its resolution (96 dpi when unset).
QSizeF TamanoTwips(const QImage &Imagen);

// The plan pages of a notebook as its record sheet "PLANOS", one plan per
// page: the sheet's frame titled Titulo + " - " + i over the area X, Y, W
// × H (mm) and the picture fitted into it. "Imp" draws every plan whose
// picture can be read; "Prev" draws plan Pagina only, with TextoPagina
// "Pag. r/n"; "Doc" draws nothing. Each page is begun with EmpiezaPagina
// (on the preview, even when the plan has no picture to draw). Planos
// becomes the number of plans. Returns the number of the last plan reached
// (Pagina in "Prev" when there is such a plan, otherwise the last one); -1
// when the notebook has no plan ("Prev" says so in a box); 0 after a
// database error (shown in "Prev").
short ImprimePlanosCE(BDatos &BD, const QString &Modo, Lienzo &Salida, short Pagina, const QString &Cuaderno,
                      const QString &Titulo, float X, float Y, float W, float H, QString &TextoPagina,
                      short &Planos, const std::function<void()> &EmpiezaPagina);
