/*
 * Shows treatment orders as they will print and sends them to the printer, either one given order
 * or those picked from a list. Preview and printing share one path: the fields that name the
 * order, the mode and the logo are set first, then dibujaPagina draws from them on whatever canvas
 * it is handed. A change to those fields therefore shows only after DibujaVistaPrevia runs again.
 * In list mode the dialog alternates between the list with the bare heading and one order in full,
 * and the hidden state of m_marco tells the two apart. The logo choice and the optional line are
 * kept in the settings between uses.
 */
#include "frmvistaprevimp.h"

#include "multiorden_ventanas.h"
#include "ordentratamiento.h"

#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The preview picture: one sheet in twips, and the frame of the logo.
constexpr int AnchoPrevia = 11715;
// At 1440 twips to the inch the sheet is about 207 by 282 mm.
constexpr int AltoPrevia = 16000;
constexpr int AnchoMarcoLogo = 2805;
constexpr int AltoMarcoLogo = 2025;

// A picture whose millimetres are those of the screen (96 dpi).
QImage Hoja(int hojas)
{
    // The sheet height is turned into pixels before it is multiplied, so sheet k starts exactly at
    // k times that height, where DibujaVistaPrevia rules the edge lines.
    QImage img(PixelesDeTwips(AnchoPrevia), PixelesDeTwips(AltoPrevia) * hojas, QImage::Format_RGB32);
    // QImage wants dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780. A canvas working in
    // millimetres relies on this figure for its scale.
    img.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    img.fill(Qt::white);
    return img;
}

} // namespace

frmVistaPrevImp::frmVistaPrevImp(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowTitle(QStringLiteral(" Vista previa"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);

    auto *menus = new QMenuBar(this);
    QMenu *archivo = menus->addMenu(QStringLiteral("&Archivo"));
    m_mnuImprimir = archivo->addAction(QStringLiteral("&Imprimir..."));
    archivo->addSeparator();
    QAction *salir = archivo->addAction(QStringLiteral("&Salir"));
    QMenu *logotipo = menus->addMenu(QStringLiteral("&Logotipo"));
    m_mnuDefLogo = logotipo->addAction(QStringLiteral("Logotipo P. Integrada ") + AjustesParvel::RegionLogoPI.Lee());
    m_mnuLogo = logotipo->addAction(QStringLiteral("Selección otro Logotipo"));
    m_mnuSinLogo = logotipo->addAction(QStringLiteral("Sin Logotipo"));
    m_mnuOrdenBl = menus->addMenu(QStringLiteral("Orden en blanco"));
    // Each entry keeps its own n by value and redraws at once with that number of blocks. Entry n
    // lies at index n - 1 of m_mnuNumProd, which mnuNumProd relies on.
    for (int n = 1; n <= 6; ++n) {
        QAction *a = m_mnuOrdenBl->addAction(n == 1 ? QStringLiteral("1 producto") : QStringLiteral("%1 productos").arg(n));
        connect(a, &QAction::triggered, this, [this, n] {
            m_bloquesBlanco = short(n);
            DibujaVistaPrevia();
        });
        m_mnuNumProd << a;
    }
    disposicion->setMenuBar(menus);

    m_barra = new QToolBar(this);
    m_barra->addAction(QStringLiteral("Imprimir"), this, [this] { imprimir(); });
    m_barra->addAction(QStringLiteral("Salir"), this, &QDialog::close);
    disposicion->addWidget(m_barra);

    // The scroll area is not set to resize its widget, so the label keeps the size
    // DibujaVistaPrevia gives it and the bars follow the number of sheets.
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pctPrev = new QLabel;
    m_pctPrev->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pctPrev->resize(PixelesDeTwips(QSize(AnchoPrevia, AltoPrevia)));
    m_scroll->setWidget(m_pctPrev);
    disposicion->addWidget(m_scroll, 1);

    // The optional line is typed on the page, where it prints.
    m_txtOpcional = new QLineEdit(m_pctPrev);
    // As a child of the page label the box scrolls with the picture. Its position is fixed in
    // twips from the sheet's corner, so it has to move along with the heading if that layout
    // changes.
    m_txtOpcional->setGeometry(PixelesDeTwips(2250, 600, 9150, 360));
    m_txtOpcional->setFrame(false);
    m_txtOpcional->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
    AsignaFuente(m_txtOpcional, QStringLiteral("Times New Roman"), 12, false, true);
    // The redraw comes when Enter is pressed or the focus leaves the box, not at each key.
    connect(m_txtOpcional, &QLineEdit::editingFinished, this, &frmVistaPrevImp::DibujaVistaPrevia);

    // The logo's frame and its fitted picture give the picture and size the
    // heading draws; the page itself shows the logo, where it prints, so they
    // stay off the screen (a second copy beside the page would float there).
    m_lblLogoZerna = new QLabel(this);
    m_lblLogoZerna->setFrameShape(QFrame::Box);
    m_lblLogoZerna->resize(PixelesDeTwips(QSize(AnchoMarcoLogo, AltoMarcoLogo)));
    m_lblLogoZerna->hide();
    m_imgLogo = new QLabel(this);
    m_imgLogo->setScaledContents(true);
    m_imgLogo->hide();
    m_imgControl = new QLabel(this);
    m_imgControl->hide();

    connect(m_mnuImprimir, &QAction::triggered, this, &frmVistaPrevImp::imprimir);
    connect(salir, &QAction::triggered, this, &QDialog::close);
    connect(m_mnuDefLogo, &QAction::triggered, this, [this] { eligeLogo(QStringLiteral("-")); });
    connect(m_mnuLogo, &QAction::triggered, this, &frmVistaPrevImp::eligeFicheroLogo);
    connect(m_mnuSinLogo, &QAction::triggered, this, [this] { eligeLogo(QStringLiteral("NO")); });
}

// Counts from 1, as the menu texts do; a number outside the list gives nullptr, so callers must
// test the result.
QAction *frmVistaPrevImp::mnuNumProd(int n) const
{
    return n >= 1 && n <= m_mnuNumProd.size() ? m_mnuNumProd.at(n - 1) : nullptr;
}

void frmVistaPrevImp::Mostrar_1Aplic(const QString &Modo, const QString &cdPT, short AnioC, short AnioA, short Djul,
                                     const QString &NoOrden)
{
    // A text that is not a number gives mode 0. The blank-order menu is enabled for mode 2 alone.
    m_modo = short(Modo.toInt());
    m_cdPT = cdPT;
    m_anioC = AnioC;
    m_anioA = AnioA;
    m_djul = Djul;
    m_noOrden = NoOrden;
    m_bloquesBlanco = 5;
    m_logo = AjustesParvel::LogoPrint.Lee();
    m_txtOpcional->setText(AjustesParvel::TextoOptOrden.Lee());
    m_mnuOrdenBl->setEnabled(m_modo == 2);
    resize(PixelesDeTwips(QSize(AnchoPrevia + AnchoMarcoLogo + 900, 12000)));
    // The order matters: the fields and the logo must be ready before the first drawing, and exec
    // blocks until the dialog closes, so nothing set after it would reach the page.
    cargaLogo();
    DibujaVistaPrevia();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Fits the picture named by m_logo into the frame: "-" takes the built-in one, "NO" loads nothing,
// and other values are passed on as a file path. The result stays in m_imgLogo, whose pixmap and
// size dibujaPagina reads later.
void frmVistaPrevImp::cargaLogo()
{
    const int izq = PixelesDeTwips(AnchoPrevia + 600);
    const int arriba = PixelesDeTwips(900);
    m_lblLogoZerna->move(izq, arriba);
    // Back to the full frame before each load, so the size fitted to a former logo does not carry
    // over to the next.
    m_imgLogo->setGeometry(m_lblLogoZerna->geometry());
    if (m_logo == QLatin1String("NO"))
        return;
    if (m_logo == QLatin1String("-")) {
        m_imgControl->setPixmap(QPixmap::fromImage(LogoProduccionIntegrada()));
        CargaImagenAjustada(QString(), m_imgLogo, m_imgControl, m_lblLogoZerna, short(m_lblLogoZerna->width()),
                            short(m_lblLogoZerna->height()));
    } else {
        CargaImagenAjustada(m_logo, m_imgLogo, m_imgControl, m_lblLogoZerna, short(m_lblLogoZerna->width()),
                            short(m_lblLogoZerna->height()));
    }
    m_imgLogo->hide();
}

// The choice is stored at once, not when the dialog closes. With "NO" the picture loaded earlier
// stays in m_imgLogo, so the heading has to go by m_logo, which it also receives.
void frmVistaPrevImp::eligeLogo(const QString &valor)
{
    m_logo = valor;
    AjustesParvel::LogoPrint.Guarda(valor);
    if (valor != QLatin1String("NO"))
        cargaLogo();
    DibujaVistaPrevia();
}

void frmVistaPrevImp::eligeFicheroLogo()
{
    const QString ruta = EligeFicheroLogo(this, QStringLiteral("Producción Integrada"));
    if (ruta.isEmpty())
        return;
    eligeLogo(ruta);
}

void frmVistaPrevImp::dibujaPagina(Lienzo &lienzo, const QString &salida, bool cuerpo)
{
    // The heading takes the logo's size in twips, while the label holds pixels, hence the
    // conversion back.
    const QImage logo = m_imgLogo->pixmap().toImage();
    const QSizeF tamano(TwipsDePixeles(m_imgLogo->width()), TwipsDePixeles(m_imgLogo->height()));
    ImprimeCabeceraOrden(lienzo, logo, tamano, m_logo, m_modo, m_txtOpcional->text());
    // Only the body updates m_hojas. Without a database or with cuerpo false the count keeps its
    // former value, which is why DibujaVistaPrevia resets it beforehand.
    if (BD && cuerpo)
        m_hojas = ImprimeOrdenTratamiento(*BD, lienzo, salida, m_modo, m_bloquesBlanco, m_cdPT, m_anioC, m_anioA,
                                          m_djul, m_noOrden);
}

void frmVistaPrevImp::DibujaVistaPrevia()
{
    // An order of several sheets shows them one under the other.
    QImage hoja = Hoja(1);
    float altoHoja = 0;
    // The number of sheets is known only after drawing, so the first pass draws on one sheet and
    // counts. An order of 3 sheets gives m_hojas 3, and the second pass repeats it on a picture
    // three sheets high; an order of one sheet stops after the first pass.
    for (int intento = 0; intento < 2; ++intento) {
        hoja = Hoja(intento == 0 ? 1 : m_hojas);
        // The canvas lives for one pass only, so it is gone before its picture is replaced by the
        // next one or painted on with the edge lines.
        Lienzo lienzo(&hoja, Lienzo::Milimetros);
        PreparaSalidaImpresion(QStringLiteral("VPrev"), lienzo, 1);
        if (intento == 0)
            altoHoja = Metricas().AltoPagina;
        // Both passes break pages at the height measured on the single sheet; otherwise the taller
        // picture of the second pass would count as one long page.
        Metricas().AltoPagina = Metricas().AltoUtil = altoHoja;
        // Reset after Hoja has used the old count. The test below asks isHidden and not isVisible
        // because the first drawing happens before exec: the list is then already marked as shown,
        // but not yet visible on screen.
        m_hojas = 1;
        // While the list is shown the picture holds the heading alone.
        dibujaPagina(lienzo, QStringLiteral("VPrev"), !(m_marco && !m_marco->isHidden()));
        lienzo.FinDocumento();
        if (m_hojas <= 1)
            break;
    }
    {
        // The sheets' edges.
        QPainter p(&hoja);
        p.setPen(QColor(160, 160, 160));
        // Lines go between sheets only: 3 sheets get two, at k = 1 and 2, and a single sheet gets
        // none.
        for (int k = 1; k < m_hojas; ++k)
            p.drawLine(0, k * PixelesDeTwips(AltoPrevia), hoja.width(), k * PixelesDeTwips(AltoPrevia));
    }
    m_pctPrev->setPixmap(QPixmap::fromImage(hoja));
    m_pctPrev->resize(hoja.size());
}

namespace {

// The program's printer once the user accepted its dialog, portrait;
// nullptr when the dialog was cancelled (nothing is printed then).
QPrinter *ImpresoraAceptada(QWidget *padre)
{
    // The cast holds only while the system canvas paints on a QPrinter. This is the same printer
    // that imprimeOrden later draws on, so what the user sets in the dialog applies there; callers
    // must not delete it.
    auto *printer = static_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
    printer->setPageOrientation(QPageLayout::Portrait);
    return AceptaDialogoImpresora(padre, printer) ? printer : nullptr;
}

// The PDF file of the n-th order of a batch: the chosen name with the
// number, the parcel key and the order number (letters, digits and "-"
// only) before its extension.
QString PdfDeOrden(const QString &elegido, int n, const OrdenEncontrada &o)
{
    // With "lista.pdf" chosen, n = 3, key "P1" and order "12/4" the result is
    // "lista_03_P1_12_4.pdf" in the same folder. The running number keeps two orders apart even
    // when key and order number coincide. A name without extension gets "pdf".
    QString orden = o.NoOrden;
    for (QChar &c : orden)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QFileInfo f(elegido);
    const QString sufijo = f.suffix().isEmpty() ? QStringLiteral("pdf") : f.suffix();
    return f.dir().filePath(f.completeBaseName() + QStringLiteral("_%1_").arg(n, 2, 10, QLatin1Char('0')) + o.CodigoPT
                            + QLatin1Char('_') + orden + QLatin1Char('.') + sufijo);
}

} // namespace

// One order sent to the printer; false when the printer could not be
// painted on.
bool frmVistaPrevImp::imprimeOrden(Lienzo &impresora)
{
    // Success and failure both end the document, so the shared printer canvas is not left with an
    // open job. An error raised only on closing the job is reported too, through the result of
    // FinDocumento.
    try {
        PreparaSalidaImpresion(QStringLiteral("Imprimir"), impresora, 1);
        dibujaPagina(impresora, QStringLiteral("Imprimir"));
    } catch (const ErrorDestinoImpresion &) {
        impresora.FinDocumento();
        return false;
    }
    return impresora.FinDocumento();
}

void frmVistaPrevImp::imprimir()
{
    Lienzo &impresora = Lienzo::ImpresoraSistema();
    if (!ImpresoraAceptada(this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hecho = imprimeOrden(impresora);
    // The cursor goes back to normal before the message box, which would otherwise appear under
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!hecho)
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
}

void frmVistaPrevImp::MostrarMultiOrden(const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm,
                                        short CicloH)
{
    m_modo = 1;
    m_cdPT.clear();
    // No order is chosen yet; vistaPreviaLista and imprimeMarcadas fill in these fields from the
    // list.
    m_anioA = -1;
    m_djul = -1;
    m_noOrden.clear();
    m_bloquesBlanco = 5;
    m_logo = AjustesParvel::LogoPrint.Lee();
    m_txtOpcional->setText(AjustesParvel::TextoOptOrden.Lee());
    m_mnuOrdenBl->setEnabled(false);
    // The option bar, the list and their connections are built on the first call and reused after
    // it; building them again would connect the signals twice. BD is copied to the list here, so
    // it must be set before that first call.
    if (!m_marco) {
        m_fraBarraMenu = new QWidget(m_barra);
        m_fraBarraMenu->setObjectName(QStringLiteral("fraBarraMenu"));
        m_fraBarraMenu->setAutoFillBackground(true);
        QPalette verde = m_fraBarraMenu->palette();
        verde.setColor(QPalette::Window, QColor(192, 255, 192));
        m_fraBarraMenu->setPalette(verde);
        auto *opciones = new QHBoxLayout(m_fraBarraMenu);
        opciones->setContentsMargins(6, 2, 6, 2);
        m_optModo1 = new QRadioButton(QStringLiteral("Orden tratamiento"), m_fraBarraMenu);
        m_optModo3 = new QRadioButton(QStringLiteral("Tratamiento realizado"), m_fraBarraMenu);
        opciones->addWidget(m_optModo1);
        opciones->addWidget(m_optModo3);
        m_barra->addSeparator();
        m_barra->addWidget(m_fraBarraMenu);
        m_cmdCerrarVP = BotonComando(this, QStringLiteral("cerrar"));
        m_cmdCerrarVP->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); color: white; }"));
        m_marco = new MarcoMultiOrden(this);
        m_marco->BD = BD;
        m_marco->ModoPagina = [this] { return m_modo; };
        auto *disposicion = static_cast<QVBoxLayout *>(layout());
        disposicion->addWidget(m_cmdCerrarVP, 0, Qt::AlignRight);
        disposicion->addWidget(m_marco, 1);
        for (QRadioButton *o : {m_optModo1, m_optModo3})
            connect(o, &QRadioButton::clicked, this, [this, o] {
                // The mode changes first because both calls below depend on it: the heading is
                // drawn for it, and the list can read it through ModoPagina.
                m_modo = o == m_optModo3 ? 3 : 1;
                DibujaVistaPrevia();
                m_marco->Busca();
            });
        connect(m_marco, &MarcoMultiOrden::vistaPreviaPedida, this, &frmVistaPrevImp::vistaPreviaLista);
        connect(m_marco, &MarcoMultiOrden::impresionPedida, this, &frmVistaPrevImp::imprimeMarcadas);
        connect(m_marco, &MarcoMultiOrden::salidaPedida, this, &QDialog::close);
        connect(m_cmdCerrarVP, &QPushButton::clicked, this, &frmVistaPrevImp::cierraVistaLista);
    }
    // Checking the button from code does not emit clicked, so no search starts before Carga has
    // run. It matches the mode 1 set above.
    m_optModo1->setChecked(true);
    resize(PixelesDeTwips(QSize(AnchoPrevia + AnchoMarcoLogo + 900, 12000)));
    cargaLogo();
    cierraVistaLista();
    m_marco->Carga(Campania, DefNomProv, DefNomTerm, CicloH);
    // Read after Carga, which receives the campaign.
    m_anioC = m_marco->Anio();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void frmVistaPrevImp::vistaPreviaLista()
{
    OrdenEncontrada o;
    if (!m_marco->Seleccionada(o))
        return;
    // Hiding the list comes before the redraw, since DibujaVistaPrevia draws the body only when
    // the list is hidden.
    m_marco->hide();
    m_fraBarraMenu->hide();
    m_cdPT = o.CodigoPT;
    m_noOrden = o.NoOrden;
    m_anioA = o.Anio;
    m_djul = o.DiaJul;
    m_anioC = m_marco->Anio();
    // Undoes the setFixedHeight of cierraVistaLista, which sets both limits; lifting only one
    // would leave the page unable to grow or to shrink.
    m_scroll->setMinimumHeight(0);
    m_scroll->setMaximumHeight(QWIDGETSIZE_MAX);
    m_cmdCerrarVP->show();
    DibujaVistaPrevia();
    m_scroll->verticalScrollBar()->setValue(0);
}

void frmVistaPrevImp::cierraVistaLista()
{
    // The page shrinks to a strip about 53 mm high, enough to leave room for the list below it.
    // The list is shown before the redraw so that only the heading is drawn.
    m_scroll->setFixedHeight(PixelesDeTwips(3000));
    m_cmdCerrarVP->hide();
    m_marco->show();
    m_fraBarraMenu->show();
    DibujaVistaPrevia();
    m_scroll->verticalScrollBar()->setValue(0);
    m_marco->lvwParcelas()->setFocus();
}

void frmVistaPrevImp::imprimeMarcadas()
{
    // An empty list gets a message, whereas a list with nothing marked ends quietly below.
    if (m_marco->lvwParcelas()->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay Ordenes/Aplicaciones seleccionadas"), Mensajes::vbOKOnly);
        return;
    }
    const std::vector<OrdenEncontrada> marcadas = m_marco->Marcadas();
    if (marcadas.empty())
        return;
    QPrinter *printer = ImpresoraAceptada(this);
    if (!printer)
        return;
    // Each order is its own job; into a PDF file, each its own file.
    const QString elegido = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    Lienzo &impresora = Lienzo::ImpresoraSistema();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_anioC = m_marco->Anio();
    bool hecho = true;
    for (size_t i = 0; i < marcadas.size(); ++i) {
        const OrdenEncontrada &o = marcadas[i];
        m_cdPT = o.CodigoPT;
        m_noOrden = o.NoOrden;
        m_anioA = o.Anio;
        m_djul = o.DiaJul;
        // A single order keeps the name the user chose; from two on, each gets its own, so that
        // one does not overwrite another.
        if (!elegido.isEmpty() && marcadas.size() > 1)
            printer->setOutputFileName(PdfDeOrden(elegido, int(i) + 1, o));
        // The others would go to the same place.
        if (!imprimeOrden(impresora)) {
            hecho = false;
            break;
        }
    }
    // The printer is shared by the whole program, so the chosen name is put back, also after a
    // failure. Otherwise the next print would start from the last order's file name.
    if (!elegido.isEmpty())
        printer->setOutputFileName(elegido);
    QApplication::restoreOverrideCursor();
    if (!hecho)
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
}

// Accepting, rejecting and closing the window all end here, which makes it the place to store the
// optional line before the base class closes the dialog.
void frmVistaPrevImp::done(int r)
{
    if (!m_guardado) {
        AjustesParvel::TextoOptOrden.Guarda(m_txtOpcional->text());
        m_guardado = true;
    }
    QDialog::done(r);
}
