/*
 * Gives the pages of a notebook one canvas, over the caller's printer or over a picture of its
 * own. In "Doc" a page is stored only when the next one begins or Termina is called, so without
 * Termina the last page is lost. m_enCurso tells whether a page is still open.
 */
#include "salidace.h"

#include <QBuffer>
#include <QPainter>

namespace {

bool es(const QString &a, const char *b)
{
    return a == QLatin1String(b);
}

} // namespace

SalidaCE::SalidaCE(const QString &Modo, QPaintDevice *Impresora) : m_modo(Modo)
{
    if (es(Modo, "Imp")) {
        m_lienzo = std::make_unique<Lienzo>(Impresora, Lienzo::Milimetros);
        return;
    }
    // 1188 × 840 pixels at 4000 per metre make 297 × 210 mm.
    m_imagen = QImage(1188, 840, QImage::Format_RGB32);
    m_imagen.setDotsPerMeterX(4000);
    m_imagen.setDotsPerMeterY(4000);
    m_imagen.fill(Qt::white);
    m_lienzo = std::make_unique<Lienzo>(&m_imagen, Lienzo::Milimetros);
    m_lienzo->GrabaTrazos(es(Modo, "Prev"));
}

SalidaCE::~SalidaCE()
{
    m_lienzo->FinDocumento();
}

void SalidaCE::EmpiezaPagina()
{
    if (es(m_modo, "Imp")) {
        // A page may have been drawn without being begun here.
        if (m_enCurso || m_lienzo->Paginas() > 0)
            m_lienzo->NuevaPagina();
    } else {
        if (m_enCurso && es(m_modo, "Doc"))
            guardaPagina();
        if (QPainter *p = m_lienzo->Pintor())
            p->fillRect(m_imagen.rect(), Qt::white);
    }
    m_enCurso = true;
    ++m_paginas;
}

void SalidaCE::guardaPagina()
{
    // The painter is ended so that the picture holds every stroke.
    m_lienzo->FinDocumento();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    m_imagen.save(&b, "PNG");
    m_documento << png;
}

bool SalidaCE::Termina()
{
    bool hecho = true;
    if (m_enCurso && es(m_modo, "Doc"))
        guardaPagina();
    else if (es(m_modo, "Imp"))
        hecho = m_lienzo->FinDocumento();
    // Keeps a second call from storing the last page of "Doc" twice.
    m_enCurso = false;
    return hecho;
}
