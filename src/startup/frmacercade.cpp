/*
 * Builds the credits window with its three pages stacked on one another and shows one of them for
 * the current crop. The constructor only makes and places the controls. Mostrar then calls carga,
 * which sets the logo and title, has llenaPaginas write the texts from NoCultivoActual, and makes
 * the page of Modo visible before the modal loop starts. Texts come through TextoCredito, which is
 * given a key and a default text. The logo sends its mouse events through eventFilter, where one
 * key combination opens a further credit.
 */
#include "frmacercade.h"

#include "imagenescultivo.h"
#include "introcultivos.h"

#include "core/cultivoactual.h"

#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

using namespace Globales;

namespace {


// The size is given in twips (1440 to the inch) and turned into pixels; the pages, the button and
// the texts of pages 2 and 3 are placed from these two values.
constexpr int kAncho = PixelesDeTwips(8130);
constexpr int kAlto = PixelesDeTwips(5730);

// One author line: a name, a line break and a professional title in brackets.
QString lineaAutor(int cultivo, int linea)
{
    static const char *const titulos[] = {"Ingeniero Agrónomo", "Ingeniero Técnico Agrícola", "Doctor en Biología",
                                          "Licenciado en Ciencias Químicas", "Técnico de campo"};
    const QString clave = linea == 1 ? QStringLiteral("AcercaAutor1")
                                     : QStringLiteral("AcercaAutor%1_%2").arg(linea).arg(cultivo);
    const QString porDefecto = (linea == 1 ? QStringLiteral("Coordinación técnica del proyecto")
                                           : QStringLiteral("Autor %1 de la guía del cultivo").arg(linea))
        + QLatin1Char('\n') + QLatin1Char('(') + QString::fromUtf8(titulos[(linea - 1) % 5]) + QLatin1Char(')');
    return TextoCredito(clave, porDefecto);
}

} // namespace

frmAcercaDe::frmAcercaDe(QWidget *padre) : QDialog(padre)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kAncho, kAlto);

    // Element 0 is a filler, so that the colours are indexed by page number, 1 to 3, like
    // fraCredit.
    const QColor fondos[4] = {QColor(), QColor(246, 250, 240), QColor(240, 246, 250), QColor(250, 246, 240)};
    for (int i = 1; i <= 3; ++i) {
        auto *f = new QFrame(this);
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, fondos[i]);
        f->setPalette(p);
        // Pages start hidden; carga shows the one asked for.
        f->hide();
        fraCredit[size_t(i)] = f;
    }

    QFont negrita = font();
    negrita.setBold(true);
    // Page 1.
    auto *titulo1 = new QLabel(QStringLiteral("Autores:"), fraCredit[1]);
    titulo1->setFont(negrita);
    titulo1->setGeometry(100, 14, 300, 20);
    for (int i = 1; i <= 7; ++i) {
        auto *l = new QLabel(fraCredit[1]);
        l->setWordWrap(true);
        const int col = i <= 4 ? 0 : 1;
        const int fila = i <= 4 ? i - 1 : i - 5;
        l->setGeometry(100 + col * 220, 40 + fila * 52, 212, 48);
        lblAutor[size_t(i)] = l;
    }
    fraCoop = new QFrame(fraCredit[1]);
    fraCoop->setGeometry(320, 200, 212, 160);
    auto *imgCoop = new QLabel(fraCoop);
    imgCoop->setGeometry(0, 0, 32, 32);
    imgCoop->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("IOtros"))));
    lblTitCoop = new QLabel(fraCoop);
    QFont subrayado = font();
    subrayado.setUnderline(true);
    lblTitCoop->setFont(subrayado);
    lblTitCoop->setGeometry(38, 6, 174, 20);
    lblCoop = new QLabel(fraCoop);
    lblCoop->setWordWrap(true);
    lblCoop->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblCoop->setGeometry(0, 36, 212, 120);
    fraCoop->hide();

    // Page 2.
    auto *titulo2 = new QLabel(QStringLiteral("Colaboraciones en la ayuda del cultivo:"), fraCredit[2]);
    titulo2->setFont(negrita);
    titulo2->setGeometry(100, 14, 400, 20);
    lblHlpCult = new QLabel(fraCredit[2]);
    lblHlpCult->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblHlpCult->setWordWrap(true);
    lblHlpCult->setGeometry(100, 40, kAncho - 120, kAlto - 100);

    // Page 3.
    lblAgradec = new QLabel(fraCredit[3]);
    lblAgradec->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblAgradec->setWordWrap(true);
    lblAgradec->setGeometry(100, 14, kAncho - 120, kAlto - 130);
    lblYatodos = new QLabel(fraCredit[3]);
    lblYatodos->setWordWrap(true);
    lblYatodos->setGeometry(100, kAlto - 110, kAncho - 120, 40);

    imgLogo = new QLabel(this);
    imgLogo->setGeometry(16, 14, 64, 64);
    // A QLabel has no clicked signal, so the window watches the logo's events itself.
    imgLogo->installEventFilter(this);

    cmdAceptar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdAceptar->setGeometry(kAncho - 112, kAlto - 44, 100, 30);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { reject(); });
}

void frmAcercaDe::Mostrar(short Modo)
{
    // The texts and the page must be ready before exec, which does not return until the window is
    // closed.
    carga(Modo);
    exec();
    QCoreApplication::processEvents();
}

void frmAcercaDe::carga(short Modo)
{
    // Each page covers the whole window, so at most one may be visible at a time.
    for (int i = 1; i <= 3; ++i)
        fraCredit[size_t(i)]->setGeometry(0, 0, kAncho, kAlto);
    setFixedSize(kAncho, kAlto);
    imgLogo->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("P") + CultivoRecursos)));
    // Any Modo other than 1 or 2 gets the acknowledgements title, but page 3 itself is shown only
    // for 3: outside 1 to 3 the loop below hides every page.
    if (Modo == 1)
        setWindowTitle(QStringLiteral(" Sobre los autores..."));
    else if (Modo == 2)
        setWindowTitle(QStringLiteral("Colaboraciones en la ayuda del cultivo: "));
    else
        setWindowTitle(QStringLiteral(" Agradecimientos..."));
    llenaPaginas();
    for (int i = 1; i <= 3; ++i)
        fraCredit[size_t(i)]->setVisible(i == Modo);
    // The pages are siblings of the logo and the button and fill the window; these two must stay
    // above them to be seen and to receive clicks.
    imgLogo->raise();
    cmdAceptar->raise();
}

void frmAcercaDe::llenaPaginas()
{
    lblYatodos->setText(QStringLiteral(" y a todos aquellos que han contribuido en la elaboración de este proyecto."));
    for (int i = 2; i <= 7; ++i)
        lblAutor[size_t(i)]->clear();
    lblCoop->clear();
    lblAutor[1]->setText(lineaAutor(NoCultivoActual, 1));
    lblHlpCult->setText(QStringLiteral("-"));
    lblAgradec->clear();
    fraCoop->hide();

    const int n = NoCultivoActual;
    int autores = 0;
    bool ayuda = false;
    bool agradecimientos = false;
    switch (n) {
    case 0: autores = 7; agradecimientos = true; break;
    case 1: autores = 5; agradecimientos = true; break;
    case 2: autores = 4; ayuda = true; agradecimientos = true; break;
    case 3: autores = 5; agradecimientos = true; break;
    case 4: case 5: case 8: autores = 4; break;
    default: break;
    }
    for (int i = 2; i <= autores; ++i) {
        QString t = lineaAutor(n, i);
        // For this one line the name is cut to 20 characters while the title is kept whole:
        // t.mid(salto) begins at the line break itself, so the two stay on separate lines. A text
        // without a line break is cut as a whole.
        if (n == 3 && i == 3) {
            const int salto = t.indexOf(QLatin1Char('\n'));
            const QString nombre = salto < 0 ? t : t.left(salto);
            t = nombre.left(20) + (salto < 0 ? QString() : t.mid(salto));
        }
        lblAutor[size_t(i)]->setText(t);
    }
    // Only crop 0 shows the cooperatives panel; the reset above has hidden it for the others.
    if (n == 0) {
        lblTitCoop->setText(TextoCredito(QStringLiteral("TituloCooperativas"), QStringLiteral("Cooperativas colaboradoras")));
        lblCoop->setText(TextoCredito(QStringLiteral("Cooperativas"),
                                      QStringLiteral("Cooperativa agrícola 1\nCooperativa agrícola 2\nCooperativa "
                                                     "agrícola 3")));
        fraCoop->show();
    }
    if (ayuda)
        lblHlpCult->setText(TextoCredito(QStringLiteral("AyudaCultivo%1").arg(n),
                                         QStringLiteral("Servicio técnico de sanidad vegetal\nEstación experimental "
                                                        "del cultivo\nTécnicos de las agrupaciones de productores")));
    if (agradecimientos)
        lblAgradec->setText(QStringLiteral("Agradecimientos a: ") + QLatin1Char('\n')
                            + TextoCredito(QStringLiteral("Agradecimientos%1").arg(n),
                                           QStringLiteral("Las agrupaciones de producción integrada del cultivo\nLos "
                                                          "laboratorios de análisis colaboradores\nLos técnicos de "
                                                          "campo")));
}

bool frmAcercaDe::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event type is checked before the cast, which is valid only for mouse events.
    if (objeto == imgLogo && evento->type() == QEvent::MouseButtonPress) {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // The comparison is exact: Shift and Ctrl must both be held, and with Alt added the
        // message does not appear.
        if (raton->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
            Mensajes::MsgBox(TextoCredito(QStringLiteral("Desarrollador"), QStringLiteral("Equipo de desarrollo de Parvel")),
                             Mensajes::vbInformation, QStringLiteral("Software desarrollado por..."));
        // A press on the logo is consumed here with or without the keys; other events go on to
        // QDialog.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
