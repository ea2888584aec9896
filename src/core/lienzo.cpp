#include "lienzo.h"

#include "platform/impresora.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double kMmPorPulgada = 25.4;
constexpr double kTwipsPorPulgada = 1440.0;

} // namespace

Lienzo::Lienzo(QPaintDevice *dispositivo, Unidad unidad)
    : m_dispositivo(dispositivo), m_unidad(unidad)
{
    SetFontName(QStringLiteral("Arial"));
    m_fuente.setPointSizeF(10);
}

Lienzo::~Lienzo()
{
    FinDocumento();
}

bool Lienzo::EsImpresora() const
{
    return Impresora::EsImpresora(m_dispositivo);
}

bool Lienzo::Paginado() const
{
    return dynamic_cast<QPagedPaintDevice *>(m_dispositivo) != nullptr;
}

bool Lienzo::Disponible() const
{
    if (!m_dispositivo)
        return false;
    if (EsImpresora())
        return Impresora::PuedeImprimir(m_dispositivo);
    return m_dispositivo->width() > 0 && m_dispositivo->height() > 0;
}

void Lienzo::SetScaleMode(int unidad)
{
    if (unidad == Twips || unidad == Pixeles || unidad == Milimetros)
        m_unidad = unidad;
}

double Lienzo::PixelesPorMmX() const
{
    if (!m_dispositivo)
        return 0;
    if (auto *img = dynamic_cast<QImage *>(m_dispositivo); img && img->dotsPerMeterX() > 0)
        return img->dotsPerMeterX() / 1000.0;
    if (auto *pdf = dynamic_cast<QPdfWriter *>(m_dispositivo))
        return pdf->resolution() / kMmPorPulgada;
    if (EsImpresora())
        return Impresora::Resolucion(m_dispositivo) / kMmPorPulgada;
    return m_dispositivo->logicalDpiX() / kMmPorPulgada;
}

double Lienzo::PixelesPorMmY() const
{
    if (!m_dispositivo)
        return 0;
    if (auto *img = dynamic_cast<QImage *>(m_dispositivo); img && img->dotsPerMeterY() > 0)
        return img->dotsPerMeterY() / 1000.0;
    if (auto *pdf = dynamic_cast<QPdfWriter *>(m_dispositivo))
        return pdf->resolution() / kMmPorPulgada;
    if (EsImpresora())
        return Impresora::Resolucion(m_dispositivo) / kMmPorPulgada;
    return m_dispositivo->logicalDpiY() / kMmPorPulgada;
}

double Lienzo::aPixelesX(double v) const
{
    switch (m_unidad) {
    case Milimetros: return v * PixelesPorMmX();
    case Twips: return v * PixelesPorMmX() * kMmPorPulgada / kTwipsPorPulgada;
    }
    return v;
}

double Lienzo::aPixelesY(double v) const
{
    switch (m_unidad) {
    case Milimetros: return v * PixelesPorMmY();
    case Twips: return v * PixelesPorMmY() * kMmPorPulgada / kTwipsPorPulgada;
    }
    return v;
}

double Lienzo::dePixelesX(double v) const
{
    const double f = aPixelesX(1);
    return f > 0 ? v / f : 0;
}

double Lienzo::dePixelesY(double v) const
{
    const double f = aPixelesY(1);
    return f > 0 ? v / f : 0;
}

double Lienzo::ScaleWidth() const
{
    return m_dispositivo ? dePixelesX(m_dispositivo->width()) : 0;
}

double Lienzo::ScaleHeight() const
{
    return m_dispositivo ? dePixelesY(m_dispositivo->height()) : 0;
}

double Lienzo::CurrentX() const
{
    return dePixelesX(m_x);
}

double Lienzo::CurrentY() const
{
    return dePixelesY(m_y);
}

void Lienzo::SetCurrentX(double x)
{
    m_x = aPixelesX(x);
}

void Lienzo::SetCurrentY(double y)
{
    m_y = aPixelesY(y);
}

QString Lienzo::FuenteLibre(const QString &nombre)
{
    const QString n = nombre.trimmed().toLower();
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("arial") || n == QLatin1String("ms sans serif")
        || n == QLatin1String("microsoft sans serif") || n == QLatin1String("helvetica"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return nombre;
}

void Lienzo::SetFontName(const QString &nombre)
{
    m_nombreFuente = nombre;
    m_fuente.setFamily(FuenteLibre(nombre));
}

void Lienzo::SetFontSize(double puntos)
{
    if (puntos > 0)
        m_fuente.setPointSizeF(puntos);
}

void Lienzo::SetFontItalic(bool cursiva)
{
    m_fuente.setItalic(cursiva);
}

void Lienzo::SetFontBold(bool negrita)
{
    m_fuente.setBold(negrita);
}

void Lienzo::SetFuenteQt(const QFont &fuente)
{
    m_fuente = fuente;
    m_nombreFuente = fuente.family();
    m_fuente.setFamily(FuenteLibre(fuente.family()));
}

void Lienzo::SetDrawWidth(int pixeles)
{
    m_grosor = std::max(1, pixeles);
}

double Lienzo::TextWidth(const QString &texto) const
{
    if (!m_dispositivo)
        return 0;
    const QFontMetricsF fm(m_fuente, m_dispositivo);
    double ancho = 0;
    for (const QString &linea : texto.split(QLatin1Char('\n')))
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return dePixelesX(ancho);
}

double Lienzo::TextHeight(const QString &texto) const
{
    if (!m_dispositivo)
        return 0;
    const QFontMetricsF fm(m_fuente, m_dispositivo);
    const int lineas = int(texto.count(QLatin1Char('\n'))) + 1;
    return dePixelesY(fm.lineSpacing() * lineas);
}

bool Lienzo::empieza()
{
    if (m_pintor && m_pintor->isActive())
        return true;
    if (!Disponible())
        return false;
    m_pintor = std::make_unique<QPainter>();
    if (!m_pintor->begin(m_dispositivo)) {
        m_pintor.reset();
        return false;
    }
    m_paginas = 1;
    m_trazos.clear();
    return true;
}

void Lienzo::saltoSiNoCabe(double altoPixeles)
{
    if (Paginado() && m_y > 0 && m_y + altoPixeles > m_dispositivo->height()) {
        const double x = m_x;
        NuevaPagina();
        m_x = x;
    }
}

void Lienzo::Linea(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!empieza())
        throw std::runtime_error("No se puede dibujar en el destino de impresión");
    QPointF a(aPixelesX(x1), aPixelesY(y1));
    QPointF b(aPixelesX(x2), aPixelesY(y2));
    // A line wholly below the page (a rule after rows that filled it) goes
    // to the top of the next page.
    if (Paginado() && std::min(a.y(), b.y()) >= m_dispositivo->height()) {
        const double desplazamiento = std::min(a.y(), b.y());
        NuevaPagina();
        a.ry() -= desplazamiento;
        b.ry() -= desplazamiento;
    }
    QPen lapiz(color);
    lapiz.setWidth(m_grosor);
    m_pintor->setPen(lapiz);
    m_pintor->drawLine(a, b);
    if (m_grabar)
        m_trazos.append({Trazo::Linea, m_paginas, a, b, QString(), m_fuente});
    m_x = b.x();
    m_y = b.y();
}

void Lienzo::Imprime(const QString &texto, bool finLinea)
{
    const QFontMetricsF fm(m_fuente, m_dispositivo);
    double avance = 0;
    if (!texto.isEmpty()) {
        if (!empieza())
            throw std::runtime_error("No se puede dibujar en el destino de impresión");
        saltoSiNoCabe(fm.lineSpacing());
        m_pintor->setFont(m_fuente);
        m_pintor->setPen(Qt::black);
        m_pintor->drawText(QPointF(m_x, m_y + fm.ascent()), texto);
        avance = fm.horizontalAdvance(texto);
        if (m_grabar)
            m_trazos.append({Trazo::Texto, m_paginas, QPointF(m_x, m_y), QPointF(m_x + avance, m_y),
                             texto, m_fuente});
    }
    if (finLinea) {
        m_x = 0;
        m_y += fm.lineSpacing();
    } else {
        m_x += avance;
    }
}

bool Lienzo::NuevaPagina()
{
    auto *paginado = dynamic_cast<QPagedPaintDevice *>(m_dispositivo);
    if (!paginado || !empieza())
        return false;
    if (!paginado->newPage())
        return false;
    ++m_paginas;
    m_x = 0;
    m_y = 0;
    return true;
}

void Lienzo::FinDocumento()
{
    if (m_pintor) {
        if (m_pintor->isActive())
            m_pintor->end();
        m_pintor.reset();
    }
    m_x = 0;
    m_y = 0;
}

QPainter *Lienzo::Pintor()
{
    return empieza() ? m_pintor.get() : nullptr;
}

Lienzo &Lienzo::ImpresoraSistema()
{
    // Never destroyed: a printer must not be torn down after the
    // application object at exit.
    static Lienzo *lienzo = new Lienzo(Impresora::DelPrograma(), Twips);
    return *lienzo;
}
