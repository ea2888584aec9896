#pragma once

// The texts of a recorded drawing in millimetres from the page's corner, for
// the checks of printed pages.

#include "core/lienzo.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>

struct TextoMm {
    QString texto;
    double x = 0, y = 0;
    int pagina = 1;
};

// The texts of a drawing recorded on a device of that many pixels per
// millimetre, in millimetres from the page's corner.
inline QList<TextoMm> TextosMm(const QList<Lienzo::Trazo> &trazos, double pxMmX, double pxMmY)
{
    QList<TextoMm> r;
    for (const Lienzo::Trazo &t : trazos)
        if (t.tipo == Lienzo::Trazo::Texto && !t.texto.trimmed().isEmpty())
            r << TextoMm{t.texto, t.p1.x() / pxMmX, t.p1.y() / pxMmY, t.pagina};
    return r;
}

inline QList<TextoMm> TextosMm(const Lienzo &l)
{
    return TextosMm(l.Trazos(), l.PixelesPorMmX(), l.PixelesPorMmY());
}

inline const TextoMm *Busca(const QList<TextoMm> &textos, const QString &texto, int pagina = 0)
{
    for (const TextoMm &t : textos)
        if (t.texto == texto && (pagina == 0 || t.pagina == pagina))
            return &t;
    return nullptr;
}

inline int Cuenta(const QList<TextoMm> &textos, const QString &texto)
{
    int n = 0;
    for (const TextoMm &t : textos)
        n += t.texto == texto;
    return n;
}


// The notebook's page on paper: an A4 landscape PDF at 300 dpi, no margins.
inline void PaginaApaisada(QPdfWriter &pdf)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(300);
}
