/*
 * Builds the thermo-hygrograph window in code, loads a logger file into it and shows the outcome
 * of the analysis on its two lists. AbreFichero fills m_fichero, llenaListas turns it into one row
 * per reading and one per date, and Analiza runs AnalizaLecturas on it with the three threshold
 * texts and writes icons and texts into those rows. Rows and results are paired by position alone,
 * so the lists must be refilled after a load, before Analiza, and must keep their order. The
 * layout is worked out in twips and converted to pixels when applied.
 */
#include "frmtermohumect.h"

#include "ajustesclima.h"
#include "analisistermo.h"

#include "core/archivos.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listados_ventanas.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "workwindow/cursorespera.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Columns of m_lvwLecturas. They have to match the order of the headings and widths given to lista
// in the constructor and of the texts in llenaListas; nothing else ties them together.
enum ColLectura { ColLectura = 0, ColFecha, ColHora, ColTemp, ColHumedad, ColObservaciones };
// Columns of m_lvwDias, under the same rule. ColNivel is the hidden one: it holds the day's level
// as text, "0" until an analysis writes it.
enum ColDia { ColDiaFecha = 0, ColHorasMin, ColIntervalo, ColCondiciones, ColNivel };

// x and y are twips inside padre, which owns the label. adjustSize fits the label to its text at
// the current font, so callers can use its right edge to place something beside it.
QLabel *etiqueta(const QString &texto, QWidget *padre, int x, int y)
{
    auto *l = new QLabel(texto, padre);
    l->move(PixelesDeTwips(x), PixelesDeTwips(y));
    l->adjustSize();
    return l;
}

// A child label normally lets its parent show through; the auto fill is what makes the grey Window
// colour visible.
QLabel *etiquetaFondo(const QString &texto, QWidget *padre, int x, int y)
{
    QLabel *l = etiqueta(texto, padre, x, y);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    l->setPalette(p);
    return l;
}

void subraya(QLabel *l)
{
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
}

// The bold 9.75-point text needs more room than etiqueta measured, hence the second adjustSize;
// without it the caption could be cut off.
void rojaNegrita(QLabel *l)
{
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(9.75);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    l->setPalette(p);
    l->adjustSize();
}

// A style sheet colours a button even under platform styles that ignore its palette. The colour is
// written in hexadecimal: QColor(192, 255, 192) gives "background-color: #c0ffc0;".
void fondo(QWidget *w, const QColor &color)
{
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

// anchos gives one width in twips per heading, in the same order. A width of 0 hides the column,
// whose cells can still be read and written, as with Nivel in the days list.
QTreeWidget *lista(QWidget *padre, const QStringList &cabeceras, const QList<int> &anchos)
{
    auto *l = new QTreeWidget(padre);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setIconSize(QSize(16, 16));
    // Rows have to stay in load order, because Analiza writes result i into row i.
    l->setSortingEnabled(false);
    l->setHeaderLabels(cabeceras);
    // Otherwise the last column would stretch to the edge of the list and disregard its width in
    // anchos.
    l->header()->setStretchLastSection(false);
    for (int c = 0; c < anchos.size(); ++c) {
        if (anchos[c] == 0)
            l->setColumnHidden(c, true);
        else
            l->setColumnWidth(c, PixelesDeTwips(anchos[c]));
    }
    return l;
}

// Widens the columns whose texts do not fit (never narrows a column).
void ensanchaColumnas(QTreeWidget *l)
{
    for (int c = 0; c < l->columnCount(); ++c) {
        if (l->isColumnHidden(c))
            continue;
        const int ancho = l->columnWidth(c);
        // Fitting to the contents can also shrink a column, so the old width is kept and put back
        // when larger: a column of 90 pixels whose texts need 60 returns to 90, one that needs 130
        // stays at 130.
        l->resizeColumnToContents(c);
        if (l->columnWidth(c) < ancho)
            l->setColumnWidth(c, ancho);
    }
}

// A calculator and a sheet of paper, for "Analizar".
QIcon iconoAnalizar()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(Qt::white);
    // Later shapes cover earlier ones: the ruled sheet goes first and the calculator hides its
    // lower right part.
    g.drawRect(2, 2, 18, 24);
    for (int y = 7; y < 24; y += 4)
        g.drawLine(5, y, 17, y);
    g.setBrush(QColor(70, 70, 90));
    g.drawRoundedRect(13, 9, 17, 21, 2, 2);
    g.setBrush(QColor(180, 230, 180));
    g.drawRect(15, 11, 13, 5);
    g.setBrush(QColor(230, 230, 230));
    // Nine keys of 3 pixels, 4 apart: columns start at x 15, 19 and 23, rows at y 18, 22 and 26.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c)
            g.drawRect(15 + 4 * c, 18 + 4 * f, 3, 3);
    return QIcon(p);
}

} // namespace

// Draws the triangle and its exclamation mark on a grid of 16 units, scaled by k. At 32 pixels k
// is 2, so the tip falls on (16, 2) and the base runs from x 1.6 to 30.4 at y 29.
QIcon frmTermoHumect::IconoNivel(int nivel)
{
    // Indexed by level minus one. The clamp below keeps the index inside the array: level 0 is
    // drawn green and level 5 red.
    static const QColor colores[] = {QColor(0, 170, 0), QColor(255, 176, 0), QColor(220, 0, 0)};
    QIcon icono;
    // The lists show icons of 16 pixels and the legend asks for 32, so both sizes are drawn
    // instead of scaling one.
    for (int lado : {16, 32}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        const double k = lado / 16.0;
        QPainterPath triangulo;
        triangulo.moveTo(8 * k, 1 * k);
        triangulo.lineTo(15.2 * k, 14.5 * k);
        triangulo.lineTo(0.8 * k, 14.5 * k);
        triangulo.closeSubpath();
        g.setPen(QPen(colores[std::clamp(nivel, 1, 3) - 1].darker(140), k));
        g.setBrush(colores[std::clamp(nivel, 1, 3) - 1]);
        g.drawPath(triangulo);
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawRect(QRectF(7.1 * k, 5 * k, 1.8 * k, 5.2 * k));
        g.drawEllipse(QRectF(7 * k, 11.2 * k, 2 * k, 2 * k));
        icono.addPixmap(p);
    }
    return icono;
}

// Creates the children from back to front and connects the signals last, when the buttons made
// here and in construyeUmbrales exist. Each child belongs to its Qt parent, so the class needs no
// destructor for them.
frmTermoHumect::frmTermoHumect(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Análisis datos termohidrógafos"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
    // children that resizeEvent uses exist.
    resize(PixelesDeTwips(QSize(13665, 10995)));

    // Takes the focus away from the pressed button; drawn under the frame.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    m_cmdDummy->setGeometry(PixelesDeTwips(5055, 5490, 1170, 240));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a threshold
    // box would then press one. The window's other push buttons are set the same way.
    m_cmdDummy->setAutoDefault(false);

    m_frame1 = new QFrame(this);
    m_frame1->setFrameShape(QFrame::StyledPanel);
    m_frame1->setGeometry(PixelesDeTwips(60, 15, 13545, 10335));
    m_frame1->setAutoFillBackground(true);
    etiquetaFondo(QStringLiteral("1. Seleccione un fichero de datos termohidrógrafos:"), m_frame1, 120, 300);
    m_txtFichero = new QLineEdit(m_frame1);
    m_txtFichero->setGeometry(PixelesDeTwips(120, 555, 11685, 315));
    // The path comes only from the file dialog; it cannot be typed here.
    m_txtFichero->setEnabled(false);
    m_cmdAbreFichero = new QToolButton(m_frame1);
    m_cmdAbreFichero->setGeometry(PixelesDeTwips(11430, 570, 345, 285));
    m_cmdAbreFichero->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_cmdAbreFichero->setToolTip(QStringLiteral("Seleccion del Fichero Termohidrógrafo"));
    // The button lies within the right end of the path box (11430 to 11775 inside 120 to 11805),
    // so it has to be above it to be seen and clicked.
    m_cmdAbreFichero->raise();

    // Needs m_frame1 as parent, and has to run before the connections below, which use the two
    // buttons it creates.
    construyeUmbrales();

    // The titles are kept because their measured right edges decide how far left the export
    // buttons may start.
    const QLabel *titulos[] = {etiqueta(QStringLiteral("Análisis por lecturas horarias:"), m_frame1, 165, 2610),
                               etiqueta(QStringLiteral("Análisis por Fechas:"), m_frame1, 8250, 2610)};
    const int xExport[] = {2520, 9930};
    for (size_t i = 0; i < 2; ++i) {
        m_cmdExportExcel[i] = new QPushButton(QStringLiteral("Exportar a Excel"), m_frame1);
        m_cmdExportExcel[i]->setGeometry(PixelesDeTwips(xExport[i], 2535, 2640, 285));
        // Clear of its list's title at any font.
        m_cmdExportExcel[i]->move(std::max(m_cmdExportExcel[i]->x(), titulos[i]->geometry().right() + 8),
                                  m_cmdExportExcel[i]->y());
        m_cmdExportExcel[i]->setAutoDefault(false);
        fondo(m_cmdExportExcel[i], QColor(192, 255, 192));
    }
    m_lvwLecturas = lista(m_frame1,
                          {QStringLiteral("Lectura"), QStringLiteral("Fecha"), QStringLiteral("Hora"),
                           QStringLiteral("Temp ºC"), QStringLiteral("Humedad %"), QStringLiteral("Observaciones")},
                          {750, 1380, 1320, 1200, 1200, 6000});
    m_lvwLecturas->setGeometry(PixelesDeTwips(165, 2835, 7875, 7380));
    m_lvwDias = lista(m_frame1,
                      {QStringLiteral("Fecha"), QStringLiteral("Horas:min"),
                       QStringLiteral("Mayor Intervalo con condiciones en la fecha"), QStringLiteral("Condiciones"),
                       QStringLiteral("Nivel")},
                      {1440, 1200, 3900, 3000, 0});
    m_lvwDias->setGeometry(PixelesDeTwips(8250, 2835, 5130, 7380));
    m_txtFichero->setObjectName(QStringLiteral("txtFichero"));
    m_lvwLecturas->setObjectName(QStringLiteral("lvwLecturas"));
    m_lvwDias->setObjectName(QStringLiteral("lvwDias"));

    m_fraLeyenda = new QFrame(this);
    m_fraLeyenda->setObjectName(QStringLiteral("fraLeyenda"));
    m_fraLeyenda->setGeometry(PixelesDeTwips(240, 10425, 11505, 525));
    m_fraLeyenda->setAutoFillBackground(true);
    QPalette blanco = m_fraLeyenda->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    m_fraLeyenda->setPalette(blanco);
    const int xIco[] = {90, 3705, 7005};
    const int xTexto[] = {620, 4215, 7515};
    // In level order, so caption i goes with the picture of level i + 1.
    const QString leyendas[] = {QStringLiteral("No se cumplen las condiciones"),
                                QStringLiteral("se cumplen las condiciones"),
                                QStringLiteral("se cumplen las condiciones durante 10 ó más horas")};
    for (int i = 0; i < 3; ++i) {
        auto *ico = new QLabel(m_fraLeyenda);
        ico->setGeometry(PixelesDeTwips(xIco[i], 30, 480, 480));
        ico->setPixmap(IconoNivel(i + 1).pixmap(32, 32));
        ico->setScaledContents(true);
        ico->setObjectName(QStringLiteral("imgIco%1").arg(i + 1));
        QLabel *l = etiqueta(leyendas[i], m_fraLeyenda, xTexto[i], 180);
        l->setObjectName(QStringLiteral("lblLeyenda%1").arg(i + 1));
        // The last caption wraps when the legend is too narrow for it.
        if (l->geometry().right() >= m_fraLeyenda->width()) {
            l->setWordWrap(true);
            l->setGeometry(l->x(), 1, m_fraLeyenda->width() - l->x() - 4, m_fraLeyenda->height() - 2);
        }
    }

    m_cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdSalir->setGeometry(PixelesDeTwips(12120, 10560, 1485, 390));
    m_cmdSalir->setAutoDefault(false);

    connect(m_cmdAbreFichero, &QToolButton::clicked, this, &frmTermoHumect::AbreFichero);
    connect(m_cmdAnaliza, &QPushButton::clicked, this, &frmTermoHumect::Analiza);
    // Only the boxes are refilled. The lists go on showing the last analysis until "Analizar" is
    // pressed.
    connect(m_cmDefValues, &QPushButton::clicked, this, [this] {
        m_cmdDummy->setFocus();
        for (size_t i = 0; i < 3; ++i)
            m_txtParam[i]->setText(kUmbralesTermo[i]);
    });
    // i is captured by value, as the loop variable no longer exists when a click arrives: 0
    // exports the readings, 1 the dates.
    for (size_t i = 0; i < 2; ++i)
        connect(m_cmdExportExcel[i], &QPushButton::clicked, this, [this, i] {
            m_cmdDummy->setFocus();
            ListViewAExcel(i == 0 ? m_lvwLecturas : m_lvwDias);
        });
    // reject ends the event loop that exec started in Mostrar.
    connect(m_cmdSalir, &QPushButton::clicked, this, [this] {
        m_cmdDummy->setFocus();
        reject();
    });
}

// Builds the threshold box inside m_frame1. Text widths depend on the font, so the controls from
// the restore button on are placed by measuring their neighbours, with the twips figures as the
// least position or size.
void frmTermoHumect::construyeUmbrales()
{
    m_frame2 = new QGroupBox(QStringLiteral(" Umbrales "), m_frame1);
    m_frame2->setGeometry(PixelesDeTwips(195, 1020, 13170, 1455));
    subraya(etiqueta(QStringLiteral("Umbrales Temperatura:                                                  "), m_frame2,
                     570, 510));
    etiqueta(QStringLiteral("Por encima de (ºC):"), m_frame2, 570, 780);
    etiqueta(QStringLiteral("Por debajo de (ºC):"), m_frame2, 2775, 780);
    rojaNegrita(etiqueta(QStringLiteral("<  T (ºC)   <"), m_frame2, 1395, 1020));
    rojaNegrita(etiqueta(QStringLiteral("Humedad (%)  >"), m_frame2, 4545, 1020));
    QLabel *l8 = etiqueta(QStringLiteral("Umbral Humedad:"), m_frame2, 6405, 555);
    subraya(l8);
    const QLabel *l7 = etiqueta(QStringLiteral("Por encima de (%):"), m_frame2, 6405, 780);
    const int x[] = {570, 2775, 6405};
    const QColor colores[] = {QColor(255, 192, 192), QColor(255, 128, 128), QColor(192, 255, 255)};
    // The order is that of kUmbralesTermo and of the array Analiza builds: lower temperature
    // limit, upper temperature limit, humidity limit.
    for (size_t i = 0; i < 3; ++i) {
        m_txtParam[i] = new QLineEdit(kUmbralesTermo[i], m_frame2);
        m_txtParam[i]->setGeometry(PixelesDeTwips(x[i], 1005, 600, 300));
        QPalette p = m_txtParam[i]->palette();
        p.setColor(QPalette::Base, colores[i]);
        m_txtParam[i]->setPalette(p);
        FiltroTeclas::Instala(m_txtParam[i], FiltroTeclas::Entero, false);
    }
    m_cmDefValues = new QPushButton(QStringLiteral("Restaurar umbrales por defecto"), m_frame2);
    m_cmDefValues->setGeometry(PixelesDeTwips(2775, 210, 2535, 285));
    // Takes the width the caption needs at this font when that is more than the designed one.
    m_cmDefValues->resize(std::max(m_cmDefValues->width(), m_cmDefValues->sizeHint().width()),
                          m_cmDefValues->height());
    // Below the frame's line, which runs through the middle of its title.
    m_cmDefValues->move(m_cmDefValues->x(), std::max(m_cmDefValues->y(), m_frame2->fontMetrics().height() + 3));
    m_cmDefValues->setAutoDefault(false);
    m_cmdAnaliza = new QToolButton(m_frame2);
    m_cmdAnaliza->setText(QStringLiteral("Analizar"));
    m_cmdAnaliza->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_cmdAnaliza->setGeometry(PixelesDeTwips(7980, 510, 960, 855));
    // Starts 6 pixels past the wider of the two humidity captions, or at its designed place when
    // that is further right.
    m_cmdAnaliza->move(std::max({m_cmdAnaliza->x(), l7->geometry().right() + 6, l8->geometry().right() + 6}),
                       m_cmdAnaliza->y());
    m_cmdAnaliza->setIcon(iconoAnalizar());
    m_cmdAnaliza->setIconSize(QSize(24, 24));
    m_cmdAnaliza->setToolTip(QStringLiteral("Analizar con los umbrales indicados"));
    fondo(m_cmdAnaliza, QColor(255, 255, 192));
    auto *l11 = new QLabel(
        QStringLiteral("2. Puede modificar los umbrales de temperatura y humedad y hacer clic en el botón Analizar."),
        m_frame2);
    l11->setGeometry(PixelesDeTwips(9270, 510, 3765, 855));
    // Depends on the final place of the button, so it comes after its move. The note is pushed
    // right when needed, then trimmed to end at least 8 pixels before the frame does, and wraps in
    // what is left.
    l11->move(std::max(l11->x(), m_cmdAnaliza->geometry().right() + 20), l11->y());
    l11->resize(std::min(l11->width(), m_frame2->width() - l11->x() - 8), l11->height());
    l11->setWordWrap(true);
    l11->setAutoFillBackground(true);
    QPalette p = l11->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    l11->setPalette(p);
}

void frmTermoHumect::Mostrar()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Works in twips with the design's margins. For a window of 13665 by 10995, the outer frame
// becomes 13425 by 10245, the threshold box 13050 wide, the dates list 5055 wide and both lists
// 7380 high. The readings list keeps its width; the extra width goes to the dates list.
void frmTermoHumect::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const int W = TwipsDePixeles(width());
    const int H = TwipsDePixeles(height());
    // Too narrow to lay out: the children keep their last geometry.
    if (W < 600)
        return;
    // Changes one dimension and keeps the other. A result of zero or less is skipped, so a small
    // window leaves the control at its last usable size.
    const auto ancho = [](QWidget *w, int twips) {
        if (twips > 0)
            w->resize(PixelesDeTwips(twips), w->height());
    };
    const auto alto = [](QWidget *w, int twips) {
        if (twips > 0)
            w->resize(w->width(), PixelesDeTwips(twips));
    };
    const int anchoFrame1 = W - 240;
    ancho(m_frame1, anchoFrame1);
    ancho(m_frame2, anchoFrame1 - 375);
    ancho(m_lvwDias, anchoFrame1 - TwipsDePixeles(m_lvwDias->x()) - 120);
    const int altoFrame1 = H - 750;
    alto(m_frame1, altoFrame1);
    // 2865 is the top of the lists inside the frame, 2835, plus a gap of 30 at the bottom.
    alto(m_lvwLecturas, altoFrame1 - 2865);
    alto(m_lvwDias, altoFrame1 - 2865);
    const int arribaSalir = H - 450;
    if (arribaSalir > 0) {
        m_cmdSalir->move(m_cmdSalir->x(), PixelesDeTwips(arribaSalir));
        m_fraLeyenda->move(m_fraLeyenda->x(), PixelesDeTwips(arribaSalir - 150));
    }
}

// The path box is filled first, then the reader for the file's form runs, the lists are filled,
// any reading error is shown, and the analysis follows. The folder is remembered last, so only a
// recognised file changes it.
void frmTermoHumect::AbreFichero()
{
    m_cmdDummy->setFocus();
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Seleccion del Fichero Termohidrógrafo"),
                                               AjustesClima::DirTermoHumec.Lee(),
                                               QStringLiteral("Ficheros termohidrógrafos (*.txt;*.xls)|*.txt;*.xls"));
    if (ruta.isEmpty())
        return;
    m_txtFichero->setText(QDir::toNativeSeparators(ruta));
    CursorEspera espera;
    // Paints the path and the cursor before the slow read. User input is held back, so a second
    // click cannot start another load inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool reconocido = false;
    QString error, codificacion;
    switch (FormaDeRuta(ruta)) {
    case FormaFicheroTermo::Texto:
        // Recognition comes before reading, so a rejected file leaves m_fichero untouched.
        // codificacion may come back with text, which is added to the message for a file not
        // recognised.
        if (EsFicheroTermoTXT(ruta, codificacion) == 1) {
            reconocido = true;
            // A file that stops part-way keeps what it read, as a file ending
            // in an empty line does; one that stops before its first reading
            // says why nothing was loaded.
            if (LeeFicheroTermoTXT(ruta, m_fichero, error) == 1 || !m_fichero.Lecturas.isEmpty())
                error.clear();
            else
                error = QStringLiteral("No se ha cargado ninguna lectura del fichero. ") + error + QLatin1Char('.');
        }
        break;
    case FormaFicheroTermo::Libro:
        if (EsFicheroTermoXLS(ruta) == 1) {
            reconocido = true;
            // The return value is not needed: a text left in error is shown after the lists are
            // filled, and the analysis still runs on what m_fichero holds.
            LeeFicheroTermoXLS(ruta, m_fichero, error);
        }
        break;
    case FormaFicheroTermo::Ninguna:
        break;
    }
    // The normal cursor has to be back before a message box waits for the user.
    espera.Quita();
    if (!reconocido) {
        Mensajes::MsgBox(codificacion.isEmpty() ? QStringLiteral("Fichero no válido")
                                                : QStringLiteral("Fichero no válido.\r") + codificacion + QLatin1Char('.'));
        // Only the path is emptied; the lists still show the previous file, which m_fichero still
        // holds.
        m_txtFichero->clear();
        return;
    }
    // Has to come before Analiza, which writes into existing rows and creates none.
    llenaListas();
    if (!error.isEmpty())
        Mensajes::MsgBox(error, Mensajes::vbCritical);
    Analiza();
    QString nombre, carpeta;
    if (SeparaRuta(ruta, nombre, carpeta) == 1)
        AjustesClima::DirTermoHumec.Guarda(carpeta);
}

// Rebuilds both lists from m_fichero in its own order. clear deletes the old rows and the lists
// take ownership of the new ones. The columns left empty here are filled by Analiza.
void frmTermoHumect::llenaListas()
{
    m_lvwLecturas->clear();
    m_lvwDias->clear();
    QList<QTreeWidgetItem *> lecturas, dias;
    for (const LecturaTermo &l : m_fichero.Lecturas)
        lecturas << new QTreeWidgetItem({l.Numero, l.Fecha, l.Hora, l.Temperatura, l.Humedad, QString()});
    for (const QString &f : m_fichero.Fechas)
        dias << new QTreeWidgetItem({f, QString(), QString(), QString(), QStringLiteral("0")});
    m_lvwLecturas->addTopLevelItems(lecturas);
    m_lvwDias->addTopLevelItems(dias);
}

// Can be repeated with other thresholds without reading the file again, since it takes the
// readings from m_fichero and only rewrites the rows. The old texts are blanked first, so they do
// not remain beside a message that refuses the thresholds.
void frmTermoHumect::Analiza()
{
    m_cmdDummy->setFocus();
    CursorEspera espera;
    for (int i = 0; i < m_lvwLecturas->topLevelItemCount(); ++i)
        m_lvwLecturas->topLevelItem(i)->setText(ColObservaciones, QString());
    for (int i = 0; i < m_lvwDias->topLevelItemCount(); ++i)
        for (int c : {ColHorasMin, ColIntervalo, ColCondiciones})
            m_lvwDias->topLevelItem(i)->setText(c, QString());
    // Shows the blanked lists while the analysis runs, again without accepting input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const std::array<QString, 3> umbrales{m_txtParam[0]->text(), m_txtParam[1]->text(), m_txtParam[2]->text()};
    AnalisisTermo r;
    if (!AnalizaLecturas(m_fichero, umbrales, r)) {
        espera.Quita();
        Mensajes::MsgBox(QStringLiteral("Debe introducir Temperaturas y Humedad"));
        return;
    }
    // Both counts limit the loop, so a shorter list of rows or of results ends it without reading
    // past either.
    for (int i = 0; i < m_lvwLecturas->topLevelItemCount() && i < r.Lecturas.size(); ++i) {
        QTreeWidgetItem *item = m_lvwLecturas->topLevelItem(i);
        item->setIcon(ColLectura, IconoNivel(r.Lecturas[i].Nivel));
        item->setText(ColObservaciones, r.Lecturas[i].Observaciones);
    }
    for (int i = 0; i < m_lvwDias->topLevelItemCount() && i < r.Dias.size(); ++i) {
        QTreeWidgetItem *item = m_lvwDias->topLevelItem(i);
        const ResultadoDiaTermo &d = r.Dias[i];
        if (d.Nivel >= NoSeCumplen)
            item->setIcon(ColDiaFecha, IconoNivel(d.Nivel));
        item->setText(ColHorasMin, d.HorasMin);
        item->setText(ColIntervalo, d.Intervalo);
        item->setText(ColCondiciones, d.Condiciones);
        item->setText(ColNivel, QString::number(d.Nivel));
    }
    // Comes after the texts are in, as the widths are measured from them. Columns only grow, so
    // they do not jump back between analyses.
    ensanchaColumnas(m_lvwLecturas);
    ensanchaColumnas(m_lvwDias);
}
