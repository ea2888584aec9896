/*
 * Paints lines, shapes, pictures and texts on a Qt paint device, turning coordinates from the
 * current unit into device pixels on the way in and back on the way out. Drawing calls go through
 * empieza, which opens a document on first need and leaves it open until FinDocumento. The current
 * position is held in pixels; texts and lines move it, and on paged devices they may also start a
 * new page. Text widths come from font metrics cached until the font or the device resolution
 * changes. The reason for a failed PDF file is kept in one text shared by all objects, which the
 * exception reads.
 */
#include "lienzo.h"

#include "platform/impresora.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kMmPorPulgada = 25.4;
constexpr double kTwipsPorPulgada = 1440.0;

// Qt's PDF writer takes two buffers of 16 MB (and a page's header) for
// every page it ends. With the C library's starting thresholds each is
// mapped and unmapped again page after page, which costs more than drawing
// the page; taken from the heap and kept there (only the few pages used are
// ever touched) they cost nothing. The thresholds are the highest the
// library's own adjustment may reach on a 64-bit system.
void preparaMemoriaPaginas()
{
#ifdef __GLIBC__
    // The initialiser of a static runs once per process, so later documents skip it. Setting a
    // threshold by hand turns off the library's own adjustment, which is why both are set
    // together.
    static const bool hecho = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)hecho;
#endif
}

// Why the last PDF file a printer wrote did not take its name; empty when
// the last document did not fail that way.
QString &falloPdf()
{
    // Cleared when a document begins on a usable device and filled when its PDF output fails, at
    // the start or at the end.
    static QString texto;
    return texto;
}

} // namespace

// Valid for one font at one resolution. A font change drops the whole structure, widths included,
// and medidas() builds it again when next asked.
struct Lienzo::Medidas {
    QFontMetricsF metricas;
    int dpiX, dpiY;                  // of the device they were taken for
    QHash<QString, double> avances;  // pixels, by line of text
};

Lienzo::Lienzo(QPaintDevice *dispositivo, Unidad unidad)
    : m_dispositivo(dispositivo), m_unidad(unidad)
{
    SetFontName(QStringLiteral("Arial"));
    m_fuente.setPointSizeF(10);
}

// A document still open is ended here, so the device must still exist at this point. The result is
// lost; a caller that needs it calls FinDocumento first.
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

// Only the conversion changes. The current position is stored in device pixels, so it stays at the
// same spot and merely reads differently in the new unit.
void Lienzo::SetScaleMode(int unidad)
{
    if (unidad == Twips || unidad == Pixeles || unidad == Milimetros)
        m_unidad = unidad;
}

double Lienzo::PixelesPorMmX() const
{
    if (!m_dispositivo)
        return 0;
    // An image carries its own density, which is preferred to the logical one; an image without a
    // density falls through to the logical DPI at the end.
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
    // Pixels per millimetre times 25.4 gives pixels per inch, and an inch has 1440 twips: at 300
    // dpi, 720 twips become 150 pixels.
    case Twips: return v * PixelesPorMmX() * kMmPorPulgada / kTwipsPorPulgada;
    }
    // Pixels are the remaining unit and pass unchanged.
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
    // The size of one unit in pixels serves as the divisor. It is 0 in millimetres or twips
    // without a device, and the result is then 0 instead of a division by zero.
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
    // Case and surrounding blanks do not count in the comparison; a name outside the list is
    // returned exactly as given.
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
    const QString familia = FuenteLibre(nombre);
    // The metrics are dropped only when the drawn family changes. Going from "Arial" to
    // "Helvetica" changes FontName, but both are drawn with Liberation Sans and the cached widths
    // stay good.
    if (familia != m_fuente.family()) {
        m_fuente.setFamily(familia);
        cambiaFuente();
    }
}

void Lienzo::SetFontSize(double puntos)
{
    if (puntos > 0 && puntos != m_fuente.pointSizeF()) {
        m_fuente.setPointSizeF(puntos);
        cambiaFuente();
    }
}

void Lienzo::SetFontItalic(bool cursiva)
{
    if (cursiva != m_fuente.italic()) {
        m_fuente.setItalic(cursiva);
        cambiaFuente();
    }
}

void Lienzo::SetFontBold(bool negrita)
{
    if (negrita != m_fuente.bold()) {
        m_fuente.setBold(negrita);
        cambiaFuente();
    }
}

void Lienzo::SetFuenteQt(const QFont &fuente)
{
    m_fuente = fuente;
    m_nombreFuente = fuente.family();
    // The name asked for was kept above; the font itself takes the free family, so measuring and
    // drawing agree.
    m_fuente.setFamily(FuenteLibre(fuente.family()));
    cambiaFuente();
}

void Lienzo::cambiaFuente()
{
    m_medidas.reset();
}

Lienzo::Medidas &Lienzo::medidas() const
{
    // A printer set up again (another printer, a PDF file) may change its
    // resolution: the metrics are taken again then.
    const int dpiX = m_dispositivo ? m_dispositivo->logicalDpiX() : 0;
    const int dpiY = m_dispositivo ? m_dispositivo->logicalDpiY() : 0;
    if (!m_medidas || m_medidas->dpiX != dpiX || m_medidas->dpiY != dpiY)
        m_medidas.reset(new Medidas{QFontMetricsF(m_fuente, m_dispositivo), dpiX, dpiY, {}});
    return *m_medidas;
}

// Width in pixels of a single line, looked up by its text and measured only the first time. The
// result is a copy, so it stays good when the cache is later emptied.
double Lienzo::avance(const QString &linea) const
{
    Medidas &m = medidas();
    auto it = m.avances.constFind(linea);
    if (it != m.avances.constEnd())
        return *it;
    // The texts of a few pages at most are kept.
    if (m.avances.size() >= 1024)
        m.avances.clear();
    return *m.avances.insert(linea, m.metricas.horizontalAdvance(linea));
}

double Lienzo::altoLinea() const
{
    return medidas().metricas.lineSpacing();
}

double Lienzo::ascenso() const
{
    return medidas().metricas.ascent();
}

void Lienzo::SetDrawWidth(int pixeles)
{
    m_grosor = std::max(1, pixeles);
}

double Lienzo::TextWidth(const QString &texto) const
{
    if (!m_dispositivo)
        return 0;
    if (!texto.contains(QLatin1Char('\n')))
        return dePixelesX(avance(texto));
    // Each line is measured apart and the widest one counts.
    double ancho = 0;
    for (const QString &linea : texto.split(QLatin1Char('\n')))
        ancho = std::max(ancho, avance(linea));
    return dePixelesX(ancho);
}

double Lienzo::TextHeight(const QString &texto) const
{
    if (!m_dispositivo)
        return 0;
    // One line more than there are line feeds, so an empty text still has the height of one line.
    const int lineas = int(texto.count(QLatin1Char('\n'))) + 1;
    return dePixelesY(altoLinea() * lineas);
}

// The text is fixed when the exception is made; what() keeps it, in UTF-8, even if a new document
// clears the shared reason.
ErrorDestinoImpresion::ErrorDestinoImpresion() : std::runtime_error(Texto().toStdString())
{
}

QString ErrorDestinoImpresion::Texto()
{
    if (!falloPdf().isEmpty())
        return falloPdf();
    return QStringLiteral("No se ha podido imprimir: no se puede abrir la impresora o el fichero de destino");
}

// Opens a document unless one is already open, and tells whether painting is possible. The drawing
// calls turn false into ErrorDestinoImpresion, while Recorta, NuevaPagina and Pintor report or
// ignore it without throwing.
bool Lienzo::empieza()
{
    if (m_pintor && m_pintor->isActive())
        return true;
    if (!Disponible()) {
        // Having no device at all is not recorded as a failure, although the drawing calls still
        // throw.
        m_fallido = m_dispositivo != nullptr;
        return false;
    }
    if (Paginado())
        preparaMemoriaPaginas();
    falloPdf().clear();
    m_pdf = SalidaPdf::Para(m_dispositivo);
    // Para may give no object, and the document then goes on without one. An object that already
    // carries an error stops the document before the painter is begun.
    if (m_pdf && !m_pdf->Error().isEmpty()) {
        falloPdf() = m_pdf->Error();
        m_pdf.reset();
        m_fallido = true;
        return false;
    }
    m_pintor = std::make_unique<QPainter>();
    if (!m_pintor->begin(m_dispositivo)) {
        m_pintor.reset();
        m_pdf.reset();
        m_fallido = true;
        return false;
    }
    m_fallido = false;
    // Page count and recorded strokes are reset here and not at the end, so both can still be read
    // after FinDocumento.
    m_paginas = 1;
    m_trazos.clear();
    return true;
}

void Lienzo::saltoSiNoCabe(double altoPixeles)
{
    // With a page 1000 high and a line of 50, a text at 950 still fits and one at 960 moves on.
    // The test for m_y above 0 keeps a line taller than the page from leaving an empty page behind
    // when it already stands at the top.
    if (Paginado() && m_y > 0 && m_y + altoPixeles > m_dispositivo->height()) {
        // NuevaPagina puts the position at the left edge; the text has to keep its column.
        const double x = m_x;
        NuevaPagina();
        m_x = x;
    }
}

void Lienzo::Linea(double x1, double y1, double x2, double y2, const QColor &color)
{
    if (!empieza())
        throw ErrorDestinoImpresion();
    QPointF a(aPixelesX(x1), aPixelesY(y1));
    QPointF b(aPixelesX(x2), aPixelesY(y2));
    // A line wholly below the page (a rule after rows that filled it) goes
    // to the top of the next page.
    if (Paginado() && std::min(a.y(), b.y()) >= m_dispositivo->height()) {
        // Both ends move up by the same amount, which keeps the slope: on a page 1000 high, ends
        // at 1010 and 1030 land at 0 and 20.
        const double desplazamiento = std::min(a.y(), b.y());
        NuevaPagina();
        a.ry() -= desplazamiento;
        b.ry() -= desplazamiento;
    }
    m_pintor->setPen(lapiz(color));
    m_pintor->drawLine(a, b);
    if (m_grabar)
        graba(Trazo::Linea, a, b, color);
    m_x = b.x();
    m_y = b.y();
}

// An empty text paints nothing and opens no document, yet with finLinea it still moves down one
// line, so blank lines work. The position may end up below the page; the next text that is drawn
// makes the page break.
void Lienzo::Imprime(const QString &texto, bool finLinea)
{
    double ancho = 0;
    if (!texto.isEmpty()) {
        if (!empieza())
            throw ErrorDestinoImpresion();
        // Has to come before drawing, since it may change the page and the position used below.
        saltoSiNoCabe(altoLinea());
        m_pintor->setFont(m_fuente);
        m_pintor->setPen(m_colorTexto);
        // Qt places text by its baseline, while the current position is the top of the line, so
        // the ascent is added.
        m_pintor->drawText(QPointF(m_x, m_y + ascenso()), texto);
        ancho = avance(texto);
        if (m_grabar)
            m_trazos.append(Trazo{Trazo::Texto, m_paginas, QPointF(m_x, m_y), QPointF(m_x + ancho, m_y),
                                  texto, m_fuente, m_colorTexto, QColor()});
    }
    if (finLinea) {
        m_x = 0;
        m_y += altoLinea();
    } else {
        m_x += ancho;
    }
}

void Lienzo::SetDrawStyle(int estilo)
{
    m_estilo = estilo;
}

void Lienzo::SetFillStyle(int estilo)
{
    m_estiloRelleno = estilo;
}

// The style number is an index into the table; numbers outside it leave the solid line a new pen
// has.
QPen Lienzo::lapiz(const QColor &color) const
{
    QPen p(color);
    p.setWidth(m_grosor);
    // Line styles show only on thin lines, as on the original devices.
    if (m_grosor == 1) {
        static const Qt::PenStyle estilos[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
        if (m_estilo >= 0 && m_estilo <= 5)
            p.setStyle(estilos[m_estilo]);
    }
    return p;
}

QBrush Lienzo::brocha() const
{
    static const Qt::BrushStyle estilos[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,
                                             Qt::VerPattern,   Qt::BDiagPattern, Qt::FDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    // Checked before the table is indexed. The initial style 1 gives no brush, so shapes are only
    // outlined until a fill style is set.
    if (m_estiloRelleno < 0 || m_estiloRelleno > 7)
        return QBrush(Qt::NoBrush);
    return QBrush(m_relleno, estilos[m_estiloRelleno]);
}

void Lienzo::graba(Trazo::Tipo tipo, const QPointF &a, const QPointF &b, const QColor &color,
                   const QColor &relleno)
{
    if (m_grabar)
        m_trazos.append(Trazo{tipo, m_paginas, a, b, QString(), m_fuente, color, relleno, m_grosor});
}

void Lienzo::Caja(double x1, double y1, double x2, double y2, const QColor &contorno)
{
    if (!empieza())
        throw ErrorDestinoImpresion();
    const QPointF a(aPixelesX(x1), aPixelesY(y1));
    const QPointF b(aPixelesX(x2), aPixelesY(y2));
    const QBrush br = brocha();
    m_pintor->setPen(lapiz(contorno));
    m_pintor->setBrush(br);
    // The corners may come in any order; normalizing gives the rectangle a positive width and
    // height.
    m_pintor->drawRect(QRectF(a, b).normalized());
    // The brush is taken off again so that later drawing through Pintor does not inherit the fill.
    m_pintor->setBrush(Qt::NoBrush);
    graba(Trazo::Caja, a, b, contorno, br.style() == Qt::NoBrush ? QColor() : br.color());
    // The position goes to the second corner as given, even when that is the upper or left one.
    m_x = b.x();
    m_y = b.y();
}

void Lienzo::Punto(double x, double y, const QColor &color)
{
    if (!empieza())
        throw ErrorDestinoImpresion();
    const QPointF a(aPixelesX(x), aPixelesY(y));
    // A pen of its own instead of lapiz: line styles do not apply to dots, so style 5 (none) does
    // not hide them.
    QPen p(color);
    p.setWidth(m_grosor);
    m_pintor->setPen(p);
    m_pintor->drawPoint(a);
    graba(Trazo::Punto, a, a, color);
    m_x = a.x();
    m_y = a.y();
}

// Centre and radius are turned into a bounding rectangle for Qt. The current position does not
// move.
void Lienzo::Elipse(double x, double y, double radio, const QColor &contorno, double aspecto)
{
    if (!empieza())
        throw ErrorDestinoImpresion();
    // Zero or a negative aspect is drawn as 1, which also keeps the division below away from zero.
    if (aspecto <= 0)
        aspecto = 1;
    double rx = aPixelesX(radio);
    double ry = aPixelesY(radio);
    // The radius ends up as the longer half-axis: with 100 pixels, aspect 0.5 gives 100 across and
    // 50 down, aspect 2 gives 50 across and 100 down.
    if (aspecto < 1)
        ry = rx * aspecto;
    else
        rx = ry / aspecto;
    const QPointF c(aPixelesX(x), aPixelesY(y));
    const QRectF caja(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const QBrush br = brocha();
    m_pintor->setPen(lapiz(contorno));
    m_pintor->setBrush(br);
    m_pintor->drawEllipse(caja);
    m_pintor->setBrush(Qt::NoBrush);
    graba(Trazo::Elipse, caja.topLeft(), caja.bottomRight(), contorno,
          br.style() == Qt::NoBrush ? QColor() : br.color());
}

// Both corners are converted from the current unit and the picture is stretched between them. It
// neither moves the current position nor starts a new page when it passes the bottom.
void Lienzo::PintaImagen(const QImage &imagen, double x, double y, double ancho, double alto)
{
    if (!empieza())
        throw ErrorDestinoImpresion();
    const QRectF r(QPointF(aPixelesX(x), aPixelesY(y)), QPointF(aPixelesX(x + ancho), aPixelesY(y + alto)));
    m_pintor->drawImage(r, imagen);
    graba(Trazo::Imagen, r.topLeft(), r.bottomRight(), QColor());
}

void Lienzo::Recorta(double x, double y, double ancho, double alto)
{
    // No exception here: clipping draws nothing, and the next drawing call finds the failure
    // itself.
    if (!empieza())
        return;
    m_pintor->setClipRect(QRectF(QPointF(aPixelesX(x), aPixelesY(y)),
                                 QPointF(aPixelesX(x + ancho), aPixelesY(y + alto))));
}

void Lienzo::QuitaRecorte()
{
    // With no open document there is no clip to remove, and none is opened for it.
    if (m_pintor && m_pintor->isActive())
        m_pintor->setClipping(false);
}

bool Lienzo::NuevaPagina()
{
    auto *paginado = dynamic_cast<QPagedPaintDevice *>(m_dispositivo);
    // The paged test comes first, so a call on an image or a window does not open a document. On a
    // paged device with nothing drawn yet, the call opens the document and leaves its first page
    // blank.
    if (!paginado || !empieza())
        return false;
    if (!paginado->newPage())
        return false;
    // Count and position change only once the device has really begun the page.
    ++m_paginas;
    m_x = 0;
    m_y = 0;
    return true;
}

bool Lienzo::FinDocumento()
{
    // Starts from a failure noted while drawing, so a document that never opened is reported here
    // once; the mark is then cleared for the next one.
    bool hecho = !m_fallido;
    if (m_pintor) {
        // A printer that fails to send its job says so here.
        if (m_pintor->isActive() && !m_pintor->end())
            hecho = false;
        m_pintor.reset();
    }
    if (m_pdf) {
        // Comes after the painter has ended, when Qt has finished its output. A document that
        // failed is never confirmed; its object is just released.
        if (hecho && !m_pdf->Confirma()) {
            hecho = false;
            falloPdf() = m_pdf->Error();
        }
        m_pdf.reset();
    }
    m_fallido = false;
    m_x = 0;
    m_y = 0;
    return hecho;
}

// May open the document, like a drawing call. The pointer is good until FinDocumento, which
// destroys the painter, so it should be fetched again for each document.
QPainter *Lienzo::Pintor()
{
    return empieza() ? m_pintor.get() : nullptr;
}

// The destructor never runs for this object, so its last document is ended only by an explicit
// FinDocumento.
Lienzo &Lienzo::ImpresoraSistema()
{
    // Never destroyed: a printer must not be torn down after the
    // application object at exit.
    static Lienzo *lienzo = new Lienzo(Impresora::DelPrograma(), Twips);
    return *lienzo;
}
