/*
 * Builds and runs a modal window that finds enclosures in one of three ways and writes one land
 * use to the ticked ones. Mostrar fills the combos with m_cargada false, which holds back the
 * searches their handlers would start, and then lets cambiaModo run the first one. After that a
 * new mode, municipality or holder normally ends in busca, which rebuilds the list from m_modo and
 * the stored codes. asigna collects the ticked rows, asks for the database password, writes the
 * use and searches again.
 */
#include "frmrecintmultuso.h"

#include "usosrecintos.h"

#include "core/apariencia_ventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/listas_ventanas.h"
#include "model/arbolparcelas.h"
#include "model/llenalugares.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/cursorespera.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

frmRecintMultUSO::frmRecintMultUSO(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    construye();
}

// The combos are wired to activated and the radio buttons to clicked, signals that Qt does not
// emit for setCurrentIndex or setChecked, so code that sets a choice must call the matching
// handler itself.
void frmRecintMultUSO::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Usignación Usos a los recintos SIGPAC"));
    auto *principal = new QVBoxLayout(this);

    auto *arriba = new QHBoxLayout;
    auto *fraModo = new QGroupBox(QStringLiteral(" Modo de búsqueda:"), this);
    auto *vm = new QVBoxLayout(fraModo);
    // The empty first text keeps the indexes equal to the mode numbers: the loop starts at 1 and
    // m_optModo[0] stays null.
    const char *modos[] = {"", "Por Provincias / Municipios", "Por explotaciones", "Todos los recintos"};
    for (int i = 1; i <= 3; ++i) {
        m_optModo[size_t(i)] = new QRadioButton(QString::fromUtf8(modos[i]), fraModo);
        vm->addWidget(m_optModo[size_t(i)]);
        connect(m_optModo[size_t(i)], &QRadioButton::clicked, this, [this, i] { cambiaModo(i); });
    }
    arriba->addWidget(fraModo);

    m_fraBusca = new QStackedWidget(this);
    auto *f1 = new QGroupBox(QStringLiteral(" Buscar recintos con: "), m_fraBusca);
    auto *g1 = new QGridLayout(f1);
    m_cmbProvincias = new QComboBox(f1);
    m_cmbTerminos = new QComboBox(f1);
    m_cmbProvincias->setMinimumWidth(220);
    m_cmbTerminos->setMinimumWidth(260);
    g1->addWidget(new QLabel(QStringLiteral("Provincia: "), f1), 0, 0);
    g1->addWidget(m_cmbProvincias, 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Municipio:"), f1), 0, 1);
    g1->addWidget(m_cmbTerminos, 1, 1);
    g1->setColumnStretch(2, 1);
    auto *f2 = new QGroupBox(QStringLiteral(" Buscar recintos por explotación: "), m_fraBusca);
    auto *g2 = new QGridLayout(f2);
    m_cmbExplotaciones = new QComboBox(f2);
    m_cmbExplotaciones->setMinimumWidth(320);
    g2->addWidget(new QLabel(QStringLiteral("Titular explotación:"), f2), 0, 0);
    g2->addWidget(m_cmbExplotaciones, 1, 0);
    g2->setColumnStretch(1, 1);
    auto *f3 = new QGroupBox(QStringLiteral("Todos los recintos registrados "), m_fraBusca);
    new QVBoxLayout(f3);
    // A blank page takes index 0, so pages 1 to 3 match the modes and cambiaModo can pass the mode
    // straight to setCurrentIndex.
    m_fraBusca->addWidget(new QWidget(m_fraBusca));
    m_fraBusca->addWidget(f1);
    m_fraBusca->addWidget(f2);
    m_fraBusca->addWidget(f3);
    arriba->addWidget(m_fraBusca, 1);
    principal->addLayout(arriba);

    m_lvwRecintos = new QTreeWidget(this);
    m_lvwRecintos->setRootIsDecorated(false);
    m_lvwRecintos->setAllColumnsShowFocus(true);
    m_lvwRecintos->setUniformRowHeights(true);
    // asigna reads the five codes from columns 2 to 6 by position, so a column put in before them
    // would send the wrong values to the database.
    m_lvwRecintos->setHeaderLabels({QStringLiteral("Titular explotación"), QStringLiteral("Identif. Parcela Agrícola"),
                                    QStringLiteral("Provincia"), QStringLiteral("Municipio"), QStringLiteral("Polígono"),
                                    QStringLiteral("Parcela"), QStringLiteral("Recinto"), QStringLiteral("Uso")});
    const int anchos[] = {220, 240, 70, 80, 70, 70, 70, 60};
    for (int c = 0; c < 8; ++c)
        m_lvwRecintos->setColumnWidth(c, anchos[c]);
    principal->addWidget(m_lvwRecintos, 1);

    auto *marcas = new QHBoxLayout;
    m_cmdMarcar = new QPushButton(QStringLiteral("Marcar todos los recintos"), this);
    m_cmdDesmarcar = new QPushButton(QStringLiteral("Desmarcar todos los recintos"), this);
    marcas->addWidget(m_cmdMarcar);
    marcas->addWidget(m_cmdDesmarcar);
    marcas->addStretch();
    m_prg = new QProgressBar(this);
    m_prg->hide();
    marcas->addWidget(m_prg);
    principal->addLayout(marcas);

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Uso SIGPAC: "), this));
    m_cmbUsos = new QComboBox(this);
    m_cmbUsos->setMinimumWidth(320);
    abajo->addWidget(m_cmbUsos);
    m_cmdAsignar = new QPushButton(QStringLiteral(" >>>> Asignar USO a los recintos marcados"), this);
    abajo->addWidget(m_cmdAsignar);
    abajo->addStretch();
    m_cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    abajo->addWidget(m_cmdSalir);
    principal->addLayout(abajo);
    // Push buttons in a dialog are auto-default in Qt; this is switched off so that Enter does not
    // press one of them.
    for (QPushButton *b : {m_cmdMarcar, m_cmdDesmarcar, m_cmdAsignar, m_cmdSalir})
        b->setAutoDefault(false);

    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { eligeProvincia(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { eligeTermino(); });
    connect(m_cmbExplotaciones, &QComboBox::activated, this, [this] { eligeTitular(); });
    connect(m_cmdMarcar, &QPushButton::clicked, this, [this] { marcaTodos(true); });
    connect(m_cmdDesmarcar, &QPushButton::clicked, this, [this] { marcaTodos(false); });
    connect(m_cmdAsignar, &QPushButton::clicked, this, [this] { asigna(); });
    connect(m_cmdSalir, &QPushButton::clicked, this, [this] { reject(); });
}

// Fills the municipalities after the province, on which they depend, then blocks in exec until the
// window closes. Without a BD it returns before showing anything.
short frmRecintMultUSO::Mostrar(short AnioC, const QString &DefNomProv, const QString &DefNomTerm)
{
    Q_UNUSED(AnioC);
    if (!BD)
        return 0;
    // The stored mode becomes an index into m_optModo and the page stack, so a value outside 1 to
    // 3, say 0 or 7, falls back to 1.
    m_modo = AjustesParvel::ModoBusqMultUso.Lee();
    if (m_modo < 1 || m_modo > 3)
        m_modo = 1;

    // The divisions give 1016 by 699, kept when there is no primary screen or the placement
    // rectangle is empty; otherwise that rectangle sets both size and position.
    QSize tamano(15240 / 15, 10485 / 15);
    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        if (const QRect r = ColocacionPantallaAncha(pantalla->availableGeometry()); !r.isEmpty()) {
            tamano = r.size();
            move(r.topLeft());
        }
    setFixedSize(tamano);

    // Must be false before the combos are filled: the handlers called below are needed only for
    // the codes they store, and each would otherwise run a search whose rows are replaced at once.
    m_cargada = false;
    Tolera([&] { LlenaComboProvinciasParc(*BD, ListaDe(m_cmbProvincias), 0, false, false, 0); });
    SeleccionaEnLista(true, m_cmbProvincias, DefNomProv, 0);
    eligeProvincia();
    // eligeProvincia has picked the first municipality; the default one is selected over it, and
    // eligeTermino runs again so that m_codTermino follows the combo.
    SeleccionaEnLista(true, m_cmbTerminos, DefNomTerm, 0);
    eligeTermino();
    m_cmbExplotaciones->clear();
    m_cmbExplotaciones->addItems(TitularesUsos(*BD));
    if (m_cmbExplotaciones->count() > 0)
        m_cmbExplotaciones->setCurrentIndex(0);
    Tolera([&] { LlenaComboUsosSIGPAC(ListaDe(m_cmbUsos)); });
    // No use is preselected, so asigna refuses to work until the user picks one.
    m_cmbUsos->setCurrentIndex(-1);
    m_cargada = true;
    // setChecked emits no clicked signal, hence the direct call, which runs the first real search.
    m_optModo[size_t(m_modo)]->setChecked(true);
    cambiaModo(m_modo);

    exec();
    // Saved however the window was closed, so the next opening starts in the last mode used.
    AjustesParvel::ModoBusqMultUso.Guarda(m_modo);
    return 0;
}

// Shows the page of the mode and refreshes the list through the handler that owns its criterion,
// so the choice still standing in that combo applies again.
void frmRecintMultUSO::cambiaModo(int modo)
{
    m_modo = modo;
    m_fraBusca->setCurrentIndex(modo);
    if (modo == 1) {
        // With no municipality there is nothing of the province to show.
        if (m_cmbTerminos->count() == 0)
            m_lvwRecintos->clear();
        else
            eligeTermino();
    } else if (modo == 2) {
        eligeTitular();
    } else {
        busca();
    }
}

void frmRecintMultUSO::eligeProvincia()
{
    if (m_cmbProvincias->currentIndex() < 0)
        return;
    // Pads to two digits: 4 becomes 04, while 28 stays 28.
    m_codProvincia = QString::number(m_cmbProvincias->currentData().toInt()).rightJustified(2, QLatin1Char('0'));
    Tolera([&] {
        LlenaComboTerminosParc(*BD, ListaDe(m_cmbTerminos), m_codProvincia, 0, QStringLiteral("NO"), false, 0);
    });
    if (m_cmbTerminos->count() > 0) {
        m_cmbTerminos->setCurrentIndex(0);
        eligeTermino();
    }
}

void frmRecintMultUSO::eligeTermino()
{
    if (m_cmbTerminos->count() == 0 || m_cmbTerminos->currentIndex() < 0)
        return;
    const int dato = m_cmbTerminos->currentData().toInt();
    // Adding 1000 and keeping three characters pads with zeros: 7 gives 1007 and then 007. A
    // negative item number gives an empty code.
    m_codTermino = dato < 0 ? QString() : QString::number(1000 + dato).right(3);
    busca();
}

void frmRecintMultUSO::eligeTitular()
{
    if (!m_cargada)
        return;
    if (m_cmbExplotaciones->count() == 0) {
        m_lvwRecintos->clear();
        return;
    }
    m_titular = m_cmbExplotaciones->currentText();
    busca();
}

// Clears the list before reading, so a failed read leaves it empty and not with rows of an earlier
// search. New rows come unticked: marks do not outlive a search.
void frmRecintMultUSO::busca()
{
    if (!m_cargada)
        return;
    CursorEspera espera;
    m_lvwRecintos->setSortingEnabled(false);
    m_lvwRecintos->clear();
    try {
        AnadeFilas(m_lvwRecintos, FilasRecintosUso(*BD, short(m_modo), m_codProvincia, m_codTermino, m_titular));
    } catch (const ErrorBD &e) {
        // The wait cursor has to go before the message box, which waits for the user.
        espera.Quita();
        Mensajes::MsgBox(e.Description());
        return;
    }
    for (int i = 0; i < m_lvwRecintos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwRecintos->topLevelItem(i);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
}

void frmRecintMultUSO::marcaTodos(bool marca)
{
    for (int i = 0; i < m_lvwRecintos->topLevelItemCount(); ++i)
        m_lvwRecintos->topLevelItem(i)->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
}

void frmRecintMultUSO::asigna()
{
    if (m_cmbUsos->currentIndex() < 0) {
        Mensajes::MsgBox(QStringLiteral("No hay seleccionado un Uso"));
        return;
    }
    QList<QStringList> codigos;
    for (int i = 0; i < m_lvwRecintos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwRecintos->topLevelItem(i);
        // The holder and parcel columns are left out, so two ticked rows that differ only there
        // give the same five codes twice.
        if (it->checkState(0) == Qt::Checked)
            codigos.append({it->text(2), it->text(3), it->text(4), it->text(5), it->text(6)});
    }
    if (codigos.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay recintos marcados"), Mensajes::vbInformation);
        return;
    }
    // Changes of many records: the database password first.
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    // The first two characters of the combo text are taken as the code, so its entries must begin
    // with it.
    const QString uso = m_cmbUsos->currentText().left(2);
    {
        // The enclosing block ends the wait cursor before the closing message is shown.
        CursorEspera espera;
        m_prg->setMaximum(int(codigos.size()));
        m_prg->setValue(0);
        m_prg->show();
        // Lets the bar be painted before the write, a single call that reports no progress; the
        // bar then jumps from 0 to full.
        QCoreApplication::processEvents();
        try {
            AsignaUsoRecintos(*BD, codigos, uso);
        } catch (const ErrorBD &e) {
            espera.Quita();
            m_prg->hide();
            Mensajes::MsgBox(QStringLiteral("No se ha asignado el uso a ningún recinto: ") + e.Description(),
                             Mensajes::vbExclamation);
            return;
        }
        m_prg->setValue(int(codigos.size()));
        // Reads the rows back so that the Uso column shows what is stored; this also removes the
        // ticks.
        busca();
        m_prg->hide();
    }
    Mensajes::MsgBox(QStringLiteral("Terminada asignación del uso a los recintos marcados"));
}
