/*
 * Edits the program's options on three tabbed pages: how parcels are listed, which products are
 * offered and which database is opened at start. The constructor builds the pages, and
 * muestraValores copies the global options into working members and controls. Nuevas_Prefs runs
 * the dialog and copies the members back only after Aceptar, so cancelling leaves the globals as
 * they were. The settings are saved partly in acepta and partly in Nuevas_Prefs, so a caller has
 * to go through Nuevas_Prefs and not through exec() alone.
 */
#include "frmprefs.h"

#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/literales.h"

#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

using namespace Globales;

namespace {


constexpr int kAnchoPagina = 510;
constexpr int kAltoPagina = 200;

} // namespace

frmPrefs::frmPrefs(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Opciones"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(165) * 2 + kAnchoPagina, PixelesDeTwips(450) + kAltoPagina + 56);

    TabPrefs = new QTabBar(this);
    TabPrefs->setObjectName(QStringLiteral("TabPrefs"));
    TabPrefs->setGeometry(PixelesDeTwips(165), 4, kAnchoPagina, PixelesDeTwips(450) - 4);
    TabPrefs->addTab(QStringLiteral("Modo Lista Parcelas"));
    TabPrefs->setTabToolTip(0, QStringLiteral("Modo presentacion parcelas para seleccion"));
    TabPrefs->addTab(QStringLiteral("Selección Productos"));
    TabPrefs->setTabToolTip(1, QStringLiteral("Productos mostrados para selección"));
    TabPrefs->addTab(QStringLiteral("Localización Base datos"));
    TabPrefs->setTabToolTip(2, QStringLiteral("Localización de la base de datos"));

    // Pages count from 1 and tabs from 0, so page i belongs to tab i - 1. The three frames share
    // one rectangle, and cambiaPagina keeps one of them visible.
    for (int i = 1; i <= 3; ++i) {
        auto *f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(PixelesDeTwips(165), PixelesDeTwips(450), kAnchoPagina, kAltoPagina);
        fraPrefs[size_t(i)] = f;
    }

    // Page 1.
    auto *marcoLista = new QGroupBox(QStringLiteral("Modo Listado Parcelas"), fraPrefs[1]);
    marcoLista->setGeometry(12, 10, kAnchoPagina - 24, 130);
    const char *modos[4] = {"Codigo + Identificación", "Identificación + Codigo", "Sólo Identificación", "Sólo Código"};
    for (int i = 1; i <= 4; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(modos[i - 1]), marcoLista);
        // The rows are 24 apart: option 4 starts at 22 + 3 * 24 = 94 and ends at 116, inside the
        // 130 of the box.
        o->setGeometry(16, 22 + (i - 1) * 24, kAnchoPagina - 60, 22);
        connect(o, &QRadioButton::clicked, this, [this, i] { m_modoLista = short(i); });
        optListParc[size_t(i)] = o;
    }

    // Page 2.
    auto *marcoProd = new QGroupBox(QStringLiteral("Mostrar Porductos..."), fraPrefs[2]);
    marcoProd->setGeometry(12, 10, kAnchoPagina - 24, 90);
    optSoloPPI[1] = new QRadioButton(QStringLiteral("Todos los productos registrados para el cultivo"), marcoProd);
    optSoloPPI[1]->setGeometry(16, 24, kAnchoPagina - 60, 22);
    optSoloPPI[2] = new QRadioButton(marcoProd);
    optSoloPPI[2]->setGeometry(16, 52, kAnchoPagina - 60, 22);
    Label2 = new QLabel(fraPrefs[2]);
    Label2->setGeometry(12, 108, kAnchoPagina - 24, 80);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: red;"));

    // Page 3.
    auto *cabecera = new QLabel(QStringLiteral("elija la opción que hará el programa al iniciarse:"), fraPrefs[3]);
    QFont fc = cabecera->font();
    fc.setUnderline(true);
    cabecera->setFont(fc);
    cabecera->setGeometry(12, 6, kAnchoPagina - 24, 20);
    optBD[1] = new QRadioButton(QStringLiteral("Abrir la Base de datos seleccionada abajo"), fraPrefs[3]);
    optBD[1]->setGeometry(12, 28, kAnchoPagina - 24, 22);
    optBD[2] = new QRadioButton(QStringLiteral("Ofrecerá localizar la base de datos que abrirá"), fraPrefs[3]);
    optBD[2]->setGeometry(12, 50, kAnchoPagina - 24, 22);
    for (int i = 1; i <= 2; ++i)
        connect(optBD[size_t(i)], &QRadioButton::clicked, this, [this, i] { eligeBD(i); });
    Frame1 = new QGroupBox(QStringLiteral("Localización de la Base de datos"), fraPrefs[3]);
    Frame1->setGeometry(12, 76, kAnchoPagina - 24, 56);
    txtLocalizacion = new QLineEdit(Frame1);
    txtLocalizacion->setGeometry(10, 22, kAnchoPagina - 24 - 56, 24);
    // The path cannot be typed. A press on the box opens the file dialog through eventFilter, so
    // the text comes either from RutaBDParcelas or from a file chosen there.
    txtLocalizacion->setReadOnly(true);
    txtLocalizacion->installEventFilter(this);
    cmdLocalizar = new QPushButton(Frame1);
    cmdLocalizar->setGeometry(kAnchoPagina - 24 - 40, 20, 30, 28);
    cmdLocalizar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdLocalizar->setToolTip(QStringLiteral("Selección Base de datos..."));
    cmdLocalizar->setAutoDefault(false);
    connect(cmdLocalizar, &QPushButton::clicked, this, [this] { localiza(); });
    lbl2 = new QLabel(fraPrefs[3]);
    lbl2->setGeometry(12, 136, kAnchoPagina - 24, 30);
    lbl2->setWordWrap(true);
    lbl3 = new QLabel(fraPrefs[3]);
    lbl3->setGeometry(12, 166, kAnchoPagina - 24, 30);
    lbl3->setWordWrap(true);

    const int yBotones = PixelesDeTwips(450) + kAltoPagina + 14;
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    // The three buttons start 304, 200 and 96 pixels before the right margin. Each is 96 wide,
    // which leaves 8 between neighbours.
    cmdAceptar->setGeometry(width() - PixelesDeTwips(165) - 3 * 96 - 16, yBotones, 96, 30);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { acepta(); });
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setGeometry(width() - PixelesDeTwips(165) - 2 * 96 - 8, yBotones, 96, 30);
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        m_resultado = 0;
        reject();
    });
    cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    cmdAyuda->setGeometry(width() - PixelesDeTwips(165) - 96, yBotones, 96, 30);
    cmdAyuda->setAutoDefault(false);
    connect(cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 1610); });
    cmdDummy = new QPushButton(this);
    cmdDummy->setGeometry(0, 0, 0, 0);
    cmdDummy->setAutoDefault(false);

    // A tab chosen by the mouse or by the keys shows its page.
    connect(TabPrefs, &QTabBar::currentChanged, this, [this](int i) { cambiaPagina(i + 1); });

    ajustaPaginas();
    muestraValores();
}

void frmPrefs::ajustaPaginas()
{
    for (int i = 1; i <= 3; ++i) {
        QFrame *f = fraPrefs[size_t(i)];
        f->setAutoFillBackground(true);
        f->setPalette(palette());
        f->move(PixelesDeTwips(165), PixelesDeTwips(450));
        f->setVisible(i == 1);
    }
    // Matches the first tab, which QTabBar makes current when it is added, so the page and the tab
    // agree from the start.
    m_pagina = 1;
    Label2->clear();
    // With the VADAD agreement, or with none, one option is locked and the other hidden, so the
    // user cannot change the product filter here.
    if (TipoConvenio == QLatin1String("VADAD") || TipoConvenio.isEmpty()) {
        optSoloPPI[1]->setChecked(true);
        optSoloPPI[1]->setEnabled(false);
        optSoloPPI[2]->hide();
    }
}

void frmPrefs::muestraValores()
{
    m_modoLista = ModoListadoParcelas;
    m_soloPPI = FiltroSoloPPI;
    m_bdRecordada = AbrirBDRecordada;
    // A mode outside 1 to 4 checks no option. It stays in m_modoLista, and acepta saves it
    // unchanged unless the user clicks one.
    if (m_modoLista >= 1 && m_modoLista <= 4)
        optListParc[size_t(m_modoLista)]->setChecked(true);
    if (m_soloPPI)
        optSoloPPI[2]->setChecked(true);
    else
        optSoloPPI[1]->setChecked(true);
    optSoloPPI[2]->setText(QStringLiteral("Sólo los productos ") + QStringLiteral("autorizados")
                           + QStringLiteral(" para Producción Integrada"));
    txtLocalizacion->setText(RutaBDParcelas);
    m_carpeta = CarpetaBD;
    const int i = m_bdRecordada ? 1 : 2;
    optBD[size_t(i)]->setChecked(true);
    // setChecked sends no clicked signal, so the texts and the visible controls have to be set by
    // a direct call.
    eligeBD(i);
}

// Swaps the visible page. With no current tab QTabBar reports -1, which arrives here as 0 and is
// ignored, as is the page already shown.
void frmPrefs::cambiaPagina(int pestana)
{
    if (pestana == m_pagina || pestana < 1 || pestana > 3)
        return;
    fraPrefs[size_t(pestana)]->show();
    fraPrefs[size_t(m_pagina)]->hide();
    m_pagina = pestana;
    cmdAceptar->setFocus();
}

// Visibility follows the state of option 1 and the texts follow i. The two agree because callers
// pass the option that has just been checked. For option 2 lbl3 keeps its old text, since it is
// hidden.
void frmPrefs::eligeBD(int i)
{
    const bool abrir = optBD[1]->isChecked();
    Frame1->setVisible(abrir);
    lbl3->setVisible(abrir);
    if (i == 1) {
        lbl2->setText(LeeLiteral(QStringLiteral("PREFS03a")));
        lbl3->setText(LeeLiteral(QStringLiteral("PREFS03b")));
    } else {
        lbl2->setText(LeeLiteral(QStringLiteral("PREFS03a2")));
    }
}

void frmPrefs::localiza()
{
    cmdDummy->setFocus();
    const QString elegido = DialogoArchivo::Abrir(this, QStringLiteral("Selección Base de datos..."), CarpetaBD,
                                                  QStringLiteral("Base de datos (*.mdb)| *.mdb"));
    // An empty result means no file was chosen, and the earlier path and folder stay.
    if (elegido.isEmpty())
        return;
    txtLocalizacion->setText(elegido);
    QString fichero;
    QString carpeta;
    // The folder is replaced only when SeparaRuta returns 1; otherwise the previous one is kept.
    if (SeparaRuta(elegido, fichero, carpeta) == 1)
        m_carpeta = carpeta;
}

void frmPrefs::acepta()
{
    // These two choices are read from the buttons now, because their clicks store nothing.
    // m_modoLista is already up to date from its own click handlers.
    m_soloPPI = optSoloPPI[2]->isChecked();
    m_bdRecordada = optBD[1]->isChecked();
    // The location is saved only with option 1. With option 2 the settings keep the location
    // stored before.
    if (m_bdRecordada) {
        AjustesParvel::BDLocate.Guarda(m_carpeta);
        AjustesParvel::BDPathLocate.Guarda(txtLocalizacion->text());
        Mensajes::MsgBox(QStringLiteral("El programa al entrar abrirá la base de datos: ") + QLatin1Char('\r')
                             + txtLocalizacion->text(),
                         Mensajes::vbInformation);
    }
    AjustesParvel::ModoListParc.Guarda(m_modoLista);
    m_resultado = 1;
    accept();
}

// Shows the dialog modally and returns 1 after Aceptar, 0 otherwise. The globals for the list
// mode, the product filter and the start option change at once. RutaBDParcelas and CarpetaBD are
// not touched: a new location goes only to the settings.
short frmPrefs::Nuevas_Prefs()
{
    // Esc and the title bar's close button do not pass through the cmdCancelar handler, so the
    // result has to start as cancelled.
    m_resultado = 0;
    exec();
    if (m_resultado == 1) {
        ModoListadoParcelas = m_modoLista;
        FiltroSoloPPI = m_soloPPI;
        AbrirBDRecordada = m_bdRecordada;
        AjustesParvel::BDRemind.Guarda(AbrirBDRecordada);
        AjustesParvel::SoloPPI.Guarda(FiltroSoloPPI);
    }
    // Lets the windows behind repaint before the caller goes on.
    QCoreApplication::processEvents();
    return m_resultado;
}

bool frmPrefs::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == txtLocalizacion && evento->type() == QEvent::MouseButtonPress) {
        localiza();
        // The press is consumed, so the line edit does not handle it after the file dialog closes.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
