#include "frmvistaprevimp.h"

#include "ordentratamiento.h"

#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "platform/twips.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The preview picture: one sheet in twips, and the frame of the logo.
constexpr int AnchoPrevia = 11715;
constexpr int AltoPrevia = 16000;
constexpr int AnchoMarcoLogo = 2805;
constexpr int AltoMarcoLogo = 2025;

frmVistaPrevImp::DialogoImpresora &Dialogo()
{
    static frmVistaPrevImp::DialogoImpresora d;
    return d;
}

// A picture whose millimetres are those of the screen (96 dpi).
QImage Hoja(int hojas)
{
    QImage img(PixelesDeTwips(AnchoPrevia), PixelesDeTwips(AltoPrevia) * hojas, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    img.fill(Qt::white);
    return img;
}

} // namespace

void frmVistaPrevImp::FijaDialogoImpresora(DialogoImpresora dialogo)
{
    Dialogo() = std::move(dialogo);
}

frmVistaPrevImp::frmVistaPrevImp(QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow())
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
    for (int n = 1; n <= 6; ++n) {
        QAction *a = m_mnuOrdenBl->addAction(n == 1 ? QStringLiteral("1 producto") : QStringLiteral("%1 productos").arg(n));
        connect(a, &QAction::triggered, this, [this, n] {
            m_bloquesBlanco = short(n);
            DibujaVistaPrevia();
        });
        m_mnuNumProd << a;
    }
    disposicion->setMenuBar(menus);

    auto *barra = new QToolBar(this);
    barra->addAction(QStringLiteral("Imprimir"), this, [this] { imprimir(); });
    barra->addAction(QStringLiteral("Salir"), this, &QDialog::close);
    disposicion->addWidget(barra);

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pctPrev = new QLabel;
    m_pctPrev->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pctPrev->resize(PixelesDeTwips(QSize(AnchoPrevia, AltoPrevia)));
    m_scroll->setWidget(m_pctPrev);
    disposicion->addWidget(m_scroll, 1);

    // The optional line is typed on the page, where it prints.
    m_txtOpcional = new QLineEdit(m_pctPrev);
    m_txtOpcional->setGeometry(PixelesDeTwips(2250, 600, 9150, 360));
    m_txtOpcional->setFrame(false);
    m_txtOpcional->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
    AsignaFuente(m_txtOpcional, QStringLiteral("Times New Roman"), 12, false, true);
    connect(m_txtOpcional, &QLineEdit::editingFinished, this, &frmVistaPrevImp::DibujaVistaPrevia);

    // The logo box at the top right, beside the page.
    m_lblLogoZerna = new QLabel(this);
    m_lblLogoZerna->setFrameShape(QFrame::Box);
    m_lblLogoZerna->resize(PixelesDeTwips(QSize(AnchoMarcoLogo, AltoMarcoLogo)));
    m_imgLogo = new QLabel(this);
    m_imgLogo->setScaledContents(true);
    m_imgControl = new QLabel(this);
    m_imgControl->hide();

    connect(m_mnuImprimir, &QAction::triggered, this, &frmVistaPrevImp::imprimir);
    connect(salir, &QAction::triggered, this, &QDialog::close);
    connect(m_mnuDefLogo, &QAction::triggered, this, [this] { eligeLogo(QStringLiteral("-")); });
    connect(m_mnuLogo, &QAction::triggered, this, &frmVistaPrevImp::eligeFicheroLogo);
    connect(m_mnuSinLogo, &QAction::triggered, this, [this] { eligeLogo(QStringLiteral("NO")); });
}

QAction *frmVistaPrevImp::mnuNumProd(int n) const
{
    return n >= 1 && n <= m_mnuNumProd.size() ? m_mnuNumProd.at(n - 1) : nullptr;
}

void frmVistaPrevImp::Mostrar_1Aplic(const QString &Modo, const QString &cdPT, short AnioC, short AnioA, short Djul,
                                     const QString &NoOrden)
{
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
    cargaLogo();
    DibujaVistaPrevia();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void frmVistaPrevImp::cargaLogo()
{
    const int izq = PixelesDeTwips(AnchoPrevia + 600);
    const int arriba = PixelesDeTwips(900);
    m_lblLogoZerna->move(izq, arriba);
    m_imgLogo->setGeometry(m_lblLogoZerna->geometry());
    if (m_logo == QLatin1String("NO")) {
        m_imgLogo->setVisible(!m_imgLogo->pixmap().isNull());
        return;
    }
    if (m_logo == QLatin1String("-")) {
        m_imgControl->setPixmap(QPixmap::fromImage(LogoProduccionIntegrada()));
        CargaImagenAjustada(QString(), m_imgLogo, m_imgControl, m_lblLogoZerna, short(m_lblLogoZerna->width()),
                            short(m_lblLogoZerna->height()));
    } else {
        CargaImagenAjustada(m_logo, m_imgLogo, m_imgControl, m_lblLogoZerna, short(m_lblLogoZerna->width()),
                            short(m_lblLogoZerna->height()));
    }
    m_imgLogo->show();
    m_imgLogo->raise();
}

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

void frmVistaPrevImp::dibujaPagina(Lienzo &lienzo, const QString &salida)
{
    const QImage logo = m_imgLogo->pixmap().toImage();
    const QSizeF tamano(TwipsDePixeles(m_imgLogo->width()), TwipsDePixeles(m_imgLogo->height()));
    ImprimeCabeceraOrden(lienzo, logo, tamano, m_logo, m_modo, m_txtOpcional->text());
    if (BD)
        m_hojas = ImprimeOrdenTratamiento(*BD, lienzo, salida, m_modo, m_bloquesBlanco, m_cdPT, m_anioC, m_anioA,
                                          m_djul, m_noOrden);
}

void frmVistaPrevImp::DibujaVistaPrevia()
{
    // An order of several sheets shows them one under the other.
    QImage hoja = Hoja(1);
    float altoHoja = 0;
    for (int intento = 0; intento < 2; ++intento) {
        hoja = Hoja(intento == 0 ? 1 : m_hojas);
        Lienzo lienzo(&hoja, Lienzo::Milimetros);
        PreparaSalidaImpresion(QStringLiteral("VPrev"), lienzo, 1);
        if (intento == 0)
            altoHoja = Metricas().AltoPagina;
        Metricas().AltoPagina = Metricas().AltoUtil = altoHoja;
        m_hojas = 1;
        dibujaPagina(lienzo, QStringLiteral("VPrev"));
        lienzo.FinDocumento();
        if (m_hojas <= 1)
            break;
    }
    {
        // The sheets' edges.
        QPainter p(&hoja);
        p.setPen(QColor(160, 160, 160));
        for (int k = 1; k < m_hojas; ++k)
            p.drawLine(0, k * PixelesDeTwips(AltoPrevia), hoja.width(), k * PixelesDeTwips(AltoPrevia));
    }
    m_pctPrev->setPixmap(QPixmap::fromImage(hoja));
    m_pctPrev->resize(hoja.size());
}

void frmVistaPrevImp::imprimir()
{
    Lienzo &impresora = Lienzo::ImpresoraSistema();
    auto *printer = static_cast<QPrinter *>(impresora.Dispositivo());
    printer->setPageOrientation(QPageLayout::Portrait);
    // A cancelled dialog prints nothing.
    if (!AceptaDialogoImpresora(this, printer, Dialogo()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PreparaSalidaImpresion(QStringLiteral("Imprimir"), impresora, 1);
    dibujaPagina(impresora, QStringLiteral("Imprimir"));
    impresora.FinDocumento();
    QApplication::restoreOverrideCursor();
}

void frmVistaPrevImp::done(int r)
{
    if (!m_guardado) {
        AjustesParvel::TextoOptOrden.Guarda(m_txtOpcional->text());
        m_guardado = true;
    }
    QDialog::done(r);
}
