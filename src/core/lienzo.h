#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QBrush>
#include <QPen>

#include <memory>
#include <stdexcept>

class QImage;
class QPaintDevice;
class QPainter;
class SalidaPdf;

// Raised by the drawing calls when the device cannot be painted on: a
// printer that prints nowhere, a PDF file that cannot be created.
class ErrorDestinoImpresion : public std::runtime_error
{
public:
    ErrorDestinoImpresion();
    // The message shown to the user: why the last PDF file could not be
    // written (a full disk, a folder that cannot be written) when that was
    // the failure, else that the printer or file could not be opened.
    static QString Texto();
};

// A drawing target seen as the system's printer, window and picture box are:
// a scale unit, an inner size in that unit, a current output position, lines,
// texts printed at the current position and text widths in the current font.
//
// It paints on any QPaintDevice (a QPrinter, a QPdfWriter, a QImage or a
// QPixmap for a preview) that the caller keeps alive for the life of the
// Lienzo. Painting starts with the first line or text; FinDocumento ends it
// (on a printer, the job is then sent). On a paged device (printer, PDF) a
// text that would pass the bottom of the page starts a new page first, so
// long output goes on at the top of the next one.
//
// Coordinates are in the current unit from the top-left corner of the inner
// (printable) area. The font names of the original system are drawn with
// their metric-compatible free fonts (FuenteLibre).
class Lienzo
{
public:
    // Units of ScaleMode.
    enum Unidad { Twips = 1, Pixeles = 3, Milimetros = 6 };

    // One drawn element, in device pixels, as recorded when GrabaTrazos is on.
    struct Trazo {
        enum Tipo { Texto, Linea, Caja, Punto, Elipse, Imagen };
        Tipo tipo = Texto;
        int pagina = 1;        // 1-based page it was drawn on
        QPointF p1;            // text: top-left corner; line: start
        QPointF p2;            // line: end; text: end of the text's advance
        QString texto;
        QFont fuente;
        // Colour of the text, line, outline or dot; fill of a box or an
        // ellipse (invalid when transparent). Boxes, ellipses and pictures
        // span the corners p1 and p2.
        QColor color = Qt::black;
        QColor relleno;
        int grosor = 1;        // pen width in device pixels
    };

    explicit Lienzo(QPaintDevice *dispositivo, Unidad unidad = Twips);
    ~Lienzo();
    Lienzo(const Lienzo &) = delete;
    Lienzo &operator=(const Lienzo &) = delete;

    QPaintDevice *Dispositivo() const { return m_dispositivo; }
    // True when the device is a printer.
    bool EsImpresora() const;
    // True on a printer or PDF writer, whose pages can be added.
    bool Paginado() const;
    // False when there is no device, or a printer that can print nowhere.
    bool Disponible() const;

    int ScaleMode() const { return m_unidad; }
    // Any value but 1, 3 and 6 is ignored.
    void SetScaleMode(int unidad);
    double ScaleWidth() const;
    double ScaleHeight() const;

    double CurrentX() const;
    double CurrentY() const;
    void SetCurrentX(double x);
    void SetCurrentY(double y);

    // Device pixels per millimetre of the device, across and down.
    double PixelesPorMmX() const;
    double PixelesPorMmY() const;

    // Font. The name is the one asked for; FuenteQt gives what is drawn.
    QString FontName() const { return m_nombreFuente; }
    void SetFontName(const QString &nombre);
    double FontSize() const { return m_fuente.pointSizeF(); }
    void SetFontSize(double puntos);
    bool FontItalic() const { return m_fuente.italic(); }
    void SetFontItalic(bool cursiva);
    bool FontBold() const { return m_fuente.bold(); }
    void SetFontBold(bool negrita);
    const QFont &FuenteQt() const { return m_fuente; }
    void SetFuenteQt(const QFont &fuente);

    // Line width in device pixels (at least 1).
    int DrawWidth() const { return m_grosor; }
    void SetDrawWidth(int pixeles);

    // Line style of lines and outlines drawn 1 pixel wide: 0 solid, 1 dash,
    // 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none; other values solid.
    int DrawStyle() const { return m_estilo; }
    void SetDrawStyle(int estilo);
    // Fill of boxes and ellipses: 0 solid, 1 transparent, 2 horizontal
    // lines, 3 vertical, 4 upward diagonal, 5 downward diagonal, 6 cross,
    // 7 diagonal cross; other values transparent.
    int FillStyle() const { return m_estiloRelleno; }
    void SetFillStyle(int estilo);
    const QColor &FillColor() const { return m_relleno; }
    void SetFillColor(const QColor &color) { m_relleno = color; }
    // Colour of printed texts (black unless set).
    const QColor &ForeColor() const { return m_colorTexto; }
    void SetForeColor(const QColor &color) { m_colorTexto = color; }

    // Width and line height of a text in the current font and unit.
    double TextWidth(const QString &texto) const;
    double TextHeight(const QString &texto = QString()) const;

    // A straight line between two points in the current unit; the current
    // position moves to its end.
    void Linea(double x1, double y1, double x2, double y2, const QColor &color = Qt::black);
    // A box between two corners, outlined in contorno and filled as the fill
    // style says; the current position moves to the second corner.
    void Caja(double x1, double y1, double x2, double y2, const QColor &contorno);
    // One dot of the line width.
    void Punto(double x, double y, const QColor &color);
    // An ellipse centred at (x, y): the radius is the horizontal half-axis
    // when aspecto (height / width) is below 1 and the vertical one
    // otherwise; outlined in contorno and filled as the fill style says.
    void Elipse(double x, double y, double radio, const QColor &contorno, double aspecto = 1.0);
    // Paints the picture stretched over the rectangle.
    void PintaImagen(const QImage &imagen, double x, double y, double ancho, double alto);
    // Keeps drawing inside the rectangle until QuitaRecorte.
    void Recorta(double x, double y, double ancho, double alto);
    void QuitaRecorte();

    // Prints texto at the current position. With finLinea the position goes
    // to the start of the next line; without, it stays on the line after the
    // text.
    void Imprime(const QString &texto, bool finLinea = true);

    // Ends the page and starts a new one at the top (paged devices only;
    // false on others).
    bool NuevaPagina();
    // Ends the drawing: a printer sends its job, a PDF is written (it
    // replaces a file of the same name only when whole). The next drawing
    // starts a new document. False when the device could not be painted on
    // since the last end, or the PDF file could not be written (nothing
    // went out).
    bool FinDocumento();
    // True when a drawing of the current document found the device could
    // not be painted on.
    bool Fallido() const { return m_fallido; }
    // Pages begun in the current or the last document.
    int Paginas() const { return m_paginas; }

    // The painter, begun on the device, for drawing beyond lines and texts
    // (pictures, rectangles); null when the device cannot be painted on.
    // Its coordinates are device pixels.
    QPainter *Pintor();

    // Records every line and text drawn (for checks of a layout).
    void GrabaTrazos(bool grabar) { m_grabar = grabar; }
    const QList<Trazo> &Trazos() const { return m_trazos; }

    // The free font that stands for a font name of the original system:
    // "Times New Roman" -> "Liberation Serif", "Arial" and "MS Sans Serif"
    // -> "Liberation Sans", "Courier New" -> "Liberation Mono"; other names
    // as they are.
    static QString FuenteLibre(const QString &nombre);

    // The program's printer: one QPrinter and its Lienzo for the process,
    // in twips, created on first use.
    static Lienzo &ImpresoraSistema();

private:
    double aPixelesX(double v) const;
    double aPixelesY(double v) const;
    double dePixelesX(double v) const;
    double dePixelesY(double v) const;
    bool empieza();
    QPen lapiz(const QColor &color) const;
    QBrush brocha() const;
    void graba(Trazo::Tipo tipo, const QPointF &a, const QPointF &b, const QColor &color,
               const QColor &relleno = QColor());
    void saltoSiNoCabe(double altoPixeles);
    // The metrics of the font on the device and the advance of a line of
    // text in pixels, kept while the font stays the same: a page measures
    // the same texts again and again (a cell before it is cut and aligned).
    struct Medidas;
    Medidas &medidas() const;
    double avance(const QString &linea) const;
    double altoLinea() const;
    double ascenso() const;
    void cambiaFuente();

    QPaintDevice *m_dispositivo = nullptr;
    std::unique_ptr<QPainter> m_pintor;
    std::unique_ptr<SalidaPdf> m_pdf;  // while a printer writes a PDF file
    int m_unidad = Twips;
    double m_x = 0;  // device pixels
    double m_y = 0;
    QString m_nombreFuente;
    QFont m_fuente;
    int m_grosor = 1;
    int m_estilo = 0;
    int m_estiloRelleno = 1;
    QColor m_relleno = Qt::black;
    QColor m_colorTexto = Qt::black;
    int m_paginas = 0;
    bool m_fallido = false;
    bool m_grabar = false;
    QList<Trazo> m_trazos;
    mutable std::unique_ptr<Medidas> m_medidas;
};
