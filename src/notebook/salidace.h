#pragma once

#include "core/lienzo.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;

// Where the pages of a farm notebook go, in one of three modes:
// "Imp" the printer (or PDF file) the print dialog set up, every page in one
// document; "Prev" the preview picture, where the page drawn last stays;
// "Doc" the same picture page by page, each finished page kept as a picture
// of the document file. Pages are drawn in millimetres on Salida(); each is
// begun with EmpiezaPagina.
class SalidaCE
{
public:
    // Impresora: the printer of "Imp", kept alive by the caller; unused in
    // the other modes, which draw on an A4 landscape picture at 4 pixels per
    // millimetre ("Prev" records the drawing).
    explicit SalidaCE(const QString &Modo, QPaintDevice *Impresora = nullptr);
    ~SalidaCE();
    SalidaCE(const SalidaCE &) = delete;
    SalidaCE &operator=(const SalidaCE &) = delete;

    const QString &Modo() const { return m_modo; }
    Lienzo &Salida() { return *m_lienzo; }

    // Starts a page: on the printer a new sheet after the first; on the
    // picture, in "Doc" after keeping the page drawn before, a blank page.
    void EmpiezaPagina();
    // Ends the output: the printer's document is sent; in "Doc" the page
    // being drawn joins the document. False when the printer could not be
    // painted on.
    bool Termina();

    // The picture of "Prev" and "Doc" (null in "Imp").
    const QImage &Imagen() const { return m_imagen; }
    // Pages begun so far.
    int Paginas() const { return m_paginas; }
    // "Doc": the pages kept, as PNG pictures in their order.
    const QList<QByteArray> &PaginasDocumento() const { return m_documento; }

private:
    void guardaPagina();

    QString m_modo;
    QImage m_imagen;
    std::unique_ptr<Lienzo> m_lienzo;
    int m_paginas = 0;
    bool m_enCurso = false;
    QList<QByteArray> m_documento;
};

// One part of a notebook's output (the cover, the record sheets, the plan
// pages): it draws its pages on the output, each begun with EmpiezaPagina.
// False stops the output; the part has said why.
using ParteSalidaCE = std::function<bool(SalidaCE &Salida)>;
