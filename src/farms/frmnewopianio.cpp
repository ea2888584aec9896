/*
 * Manages the operators, their campaigns and the farm notebooks of each campaign in one modal
 * window. A choice runs down a chain: eligeOperador loads the campaigns, eligeCampania the
 * certification data and notebooks, eligeCuaderno the parcels; m_codOPI, m_nomOPI, m_anio and
 * m_cuaderno hold what is chosen at each level. Actions ask for the password, work through a
 * window of the registry or a database function, and then run the chain again from the level that
 * changed. A second page marks notebooks for bulk updates. Abre is the way in, and returns the
 * text left in m_resultado by the step that closed the window.
 */
#include "frmnewopianio.h"

#include "cuadernos.h"
#include "operadores.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/llenavalores.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Compared afresh at each call. It changes captions and hides controls in Mostrar, picks the
// caption in eligeCampania and lets the campaign be edited.
bool vadad()
{
    return TipoConvenio == QLatin1String("VADAD");
}

// The headers are made clickable by hand because the tree's own sorting is not turned on;
// sectionClicked is what leads to OrdenaListView.
QTreeWidget *lista(QWidget *padre, const QStringList &columnas, int ancho)
{
    auto *l = new QTreeWidget(padre);
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setUniformRowHeights(true);
    for (int i = 0; i < columnas.size(); ++i)
        l->setColumnWidth(i, ancho);
    l->header()->setSectionsClickable(true);
    AnchoSegunContenido(l);
    return l;
}

// In a QDialog a push button is an auto-default by default, so Enter could press it; turning that
// off keeps Enter from starting an action.
QPushButton *boton(QWidget *padre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    return b;
}

// The key lives in the user data of column 0, apart from the visible text. A null row gives "", so
// currentItem() can be passed without a test.
QString claveFila(const QTreeWidgetItem *it)
{
    return it ? it->data(0, Qt::UserRole).toString() : QString();
}

} // namespace

frmNewOPIanio::frmNewOPIanio(QWidget *parent) : QDialog(parent)
{
    construye();
}

// Builds the window on the stack, runs it and returns its result. BD has to be assigned before
// Mostrar, since filling the operator list already reads from it.
QString frmNewOPIanio::Abre(BDatos &BD, const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo)
{
    frmNewOPIanio ventana(VentanaActual());
    ventana.BD = &BD;
    const QString r = ventana.Mostrar(CodCEini, KeyParcIni, AnioC, Ciclo);
    // The working window it hid comes back, whoever opened the operators.
    if (auto *principal = qobject_cast<QMainWindow *>(ventana.parentWidget()))
        principal->show();
    return r;
}

// Runs from the constructor, when BD is still null, so nothing here may read the database
// directly; the lambdas use it later, once Mostrar is running.
void frmNewOPIanio::construye()
{
    setWindowTitle(QStringLiteral(" Gestión de Operadores de Producción Integrada"));
    setModal(true);
    // The width is the layout's: every button shows its whole text.
    setMinimumHeight(620);
    auto *principal = new QVBoxLayout(this);
    // Page 0 is the main view and page 1 the bulk update panel. The panel's close button goes back
    // by the index 0, so the order of adding matters.
    m_paginas = new QStackedWidget(this);
    principal->addWidget(m_paginas, 1);
    auto *pagina = new QWidget(m_paginas);
    auto *capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    m_paginas->addWidget(pagina);

    // Header
    m_fraCabecera = new QFrame(pagina);
    m_fraCabecera->setFrameShape(QFrame::StyledPanel);
    capa->addWidget(m_fraCabecera);
    auto *cab = new QGridLayout(m_fraCabecera);
    m_label1 = new QLabel(QStringLiteral("Operador"), m_fraCabecera);
    m_cmbOPI = new QComboBox(m_fraCabecera);
    m_cmbOPI->setMinimumWidth(330);
    // The indexes 1 and 2 are also the modes given to nuevoOperador: new and edit.
    m_cmdNewOPI[1] = boton(m_fraCabecera, QStringLiteral("Nuevo Operador o VADAD"));
    m_cmdNewOPI[2] = boton(m_fraCabecera, QStringLiteral("Modificar Operador o VADAD"));
    m_cmdAgendaOPI = boton(m_fraCabecera, QStringLiteral("Agenda"));
    m_cmdDelOPI = boton(m_fraCabecera, QStringLiteral("Eliminar Operador o VADAD"));
    m_cmdDecaimiento = boton(m_fraCabecera, QStringLiteral("Composición VADAD"));
    m_cmdDecaimiento->hide();
    auto *filaOPI = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmdNewOPI[1], m_cmdNewOPI[2], m_cmdAgendaOPI, m_cmdDelOPI,
                                                       m_cmdDecaimiento})
        filaOPI->addWidget(w);
    filaOPI->addStretch(1);
    cab->addWidget(m_label1, 0, 0);
    cab->addWidget(m_cmbOPI, 0, 1);
    cab->addLayout(filaOPI, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Campaña"), m_fraCabecera), 1, 0);
    m_cmbAnios = new QComboBox(m_fraCabecera);
    cab->addWidget(m_cmbAnios, 1, 1);
    auto *filaCamp = new QHBoxLayout;
    m_cmdNewCampania = boton(m_fraCabecera, QStringLiteral("Nueva Campaña para el Operador o VADAD seleccionado"));
    m_cmdEditCampania = boton(m_fraCabecera, QStringLiteral("Modificar Campaña Operador o VADAD"));
    m_cmdDelCampania = boton(m_fraCabecera, QStringLiteral("Eliminar Campaña"));
    filaCamp->addWidget(m_cmdNewCampania);
    filaCamp->addWidget(m_cmdEditCampania);
    filaCamp->addWidget(m_cmdDelCampania);
    filaCamp->addStretch(1);
    cab->addLayout(filaCamp, 1, 2);
    m_fraEccAPI = new QGroupBox(m_fraCabecera);
    auto *ecc = new QHBoxLayout(m_fraEccAPI);
    ecc->addWidget(new QLabel(QStringLiteral("Entidad de certificación:"), m_fraEccAPI));
    m_txtEcc = new QLineEdit(m_fraEccAPI);
    m_txtEcc->setReadOnly(true);
    m_txtEcc->setMinimumWidth(220);
    // The box is read-only and serves as a button: eventFilter turns a click on it into
    // editaCampania(2).
    m_txtEcc->installEventFilter(this);
    ecc->addWidget(m_txtEcc, 1);
    ecc->addWidget(new QLabel(QStringLiteral("El operador es un API:"), m_fraEccAPI));
    m_txtCodAPI = new QLineEdit(m_fraEccAPI);
    m_txtCodAPI->setReadOnly(true);
    m_txtCodAPI->setFixedWidth(40);
    m_txtCodAPI->installEventFilter(this);
    ecc->addWidget(m_txtCodAPI);
    m_cmdAplicEccAPI = boton(m_fraEccAPI, QStringLiteral("Aplicar"));
    m_cmdAplicEccAPI->setToolTip(QStringLiteral("Aplicar a los Cuadernos de este Operador de P.I. y campaña"));
    ecc->addWidget(m_cmdAplicEccAPI);
    cab->addWidget(m_fraEccAPI, 2, 0, 1, 3);

    // Notebooks and the selected notebook
    auto *cuadernos = new QHBoxLayout;
    capa->addLayout(cuadernos, 1);
    auto *izq = new QVBoxLayout;
    m_lblOPICampania = new QLabel(pagina);
    QFont negrita = m_lblOPICampania->font();
    negrita.setBold(true);
    m_lblOPICampania->setFont(negrita);
    izq->addWidget(m_lblOPICampania);
    m_lvwCExplot = lista(pagina,
                         {QStringLiteral("Código"), QStringLiteral("Titular Explotación"),
                          QStringLiteral("Representante Explotación"), QStringLiteral("Tipo Serv. Técnico"),
                          QStringLiteral("Empresa Serv. Técnico"), QStringLiteral("Técnico responsable")},
                         130);
    m_lvwCExplot->setColumnWidth(0, 180);
    izq->addWidget(m_lvwCExplot, 1);
    izq->addWidget(new QLabel(QStringLiteral("Doble clic sobre el cuaderno para acceder a su ficha"), pagina));
    auto *botonesIzq = new QHBoxLayout;
    m_cmdNewCuaderno = boton(pagina, QStringLiteral("Añadir C. Explotacion"));
    m_cmdNewMultiCE = boton(pagina, QStringLiteral("Actualizar Cuadernos de campaña anterior"));
    m_cmdVerCE = boton(pagina, QStringLiteral("<<< Ver Cuaderno"));
    m_cmdImprCE = boton(pagina, QString());
    m_cmdImprCE->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cmdImprCE->setToolTip(QStringLiteral("Imprimir lista de cuadernos"));
    botonesIzq->addWidget(m_cmdNewCuaderno);
    botonesIzq->addWidget(m_cmdNewMultiCE);
    botonesIzq->addStretch(1);
    botonesIzq->addWidget(m_cmdImprCE);
    izq->addLayout(botonesIzq);
    cuadernos->addLayout(izq, 3);

    m_fraCE = new QGroupBox(QStringLiteral("C. Explotación: "), pagina);
    auto *ce = new QVBoxLayout(m_fraCE);
    auto *datos = new QGridLayout;
    // Three empty entries make the captions share the indexes 3 to 7 of m_txtDCE.
    const char *etiquetas[] = {"", "", "", "Titular Explot.", "Repres. Expl.", "Tipo", "Empresa", "Asesor"};
    for (int i = 3; i <= 7; ++i) {
        m_txtDCE[size_t(i)] = new QLineEdit(m_fraCE);
        m_txtDCE[size_t(i)]->setReadOnly(true);
        m_txtDCE[size_t(i)]->installEventFilter(this);
    }
    datos->addWidget(new QLabel(QString::fromUtf8(etiquetas[3]), m_fraCE), 0, 0);
    datos->addWidget(m_txtDCE[3], 0, 1);
    datos->addWidget(new QLabel(QString::fromUtf8(etiquetas[4]), m_fraCE), 1, 0);
    datos->addWidget(m_txtDCE[4], 1, 1);
    ce->addLayout(datos);
    auto *frame3 = new QGroupBox(QStringLiteral(" Servicio de Asesoramiento "), m_fraCE);
    auto *serv = new QGridLayout(frame3);
    // Fields 5 to 7 go to rows 0 to 2 of this inner box; adding them to its layout also moves them
    // from m_fraCE to the inner box as children.
    for (int i = 5; i <= 7; ++i) {
        serv->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), frame3), i - 5, 0);
        serv->addWidget(m_txtDCE[size_t(i)], i - 5, 1);
    }
    m_cmdCopiaServTec = boton(frame3, QStringLiteral("Aplicar a ..."));
    serv->addWidget(m_cmdCopiaServTec, 0, 2);
    ce->addWidget(frame3);
    ce->addWidget(new QLabel(QStringLiteral("Parcelas Agrícolas en este C. Explotación:"), m_fraCE));
    m_lvwParcelas = lista(m_fraCE,
                          {QStringLiteral("Nº Orden"), QStringLiteral("Id. Parc"), QStringLiteral("Parc. Agrícola"),
                           QStringLiteral("Cód. Parc. Agrícola"), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                           QStringLiteral("Superf. Parc. Agrícola"), QStringLiteral("Cultivo"), QStringLiteral("NoCultivo")},
                          110);
    m_lvwParcelas->setColumnWidth(0, 60);
    ce->addWidget(m_lvwParcelas, 1);
    ce->addWidget(new QLabel(QStringLiteral("Doble clic sobre la parcela para acceder a sus datos"), m_fraCE));
    auto *botonesDer = new QHBoxLayout;
    m_cmdVerCE->setParent(m_fraCE);
    botonesDer->addWidget(m_cmdVerCE);
    botonesDer->addStretch(1);
    m_cmdAdParc2CE[1] = boton(m_fraCE, QStringLiteral("Añadir Parcelas"));
    m_cmdAdParc2CE[2] = boton(m_fraCE, QStringLiteral("Quitar Parcela"));
    m_cmbCiclo = new QComboBox(m_fraCE);
    // The cycle number is kept as item data, at position i - 1; Mostrar depends on that when it
    // selects m_ciclo - 1.
    for (int i = 1; i <= 3; ++i)
        m_cmbCiclo->addItem(QStringLiteral("Ciclo %1").arg(i), i);
    m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
    m_cmbCiclo->hide();
    botonesDer->addWidget(m_cmbCiclo);
    botonesDer->addWidget(m_cmdAdParc2CE[1]);
    botonesDer->addWidget(m_cmdAdParc2CE[2]);
    ce->addLayout(botonesDer);
    cuadernos->addWidget(m_fraCE, 4);

    // Called once page 0 is in the stack, so the panel becomes page 1.
    construyePanel();

    auto *abajo = new QHBoxLayout;
    // A one-pixel button with no action connected, there for foco() to give the focus to.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setFixedSize(1, 1);
    m_cmdDummy->setFlat(true);
    m_cmdDummy->setAutoDefault(false);
    abajo->addWidget(m_cmdDummy);
    auto *ayuda = boton(this, QStringLiteral("Ayuda"));
    abajo->addWidget(ayuda);
    abajo->addStretch(1);
    m_cmdSalir = boton(this, QStringLiteral("Salir"));
    abajo->addWidget(m_cmdSalir);
    principal->addLayout(abajo);

    // A window that is not registered has an empty entry; its button is disabled here so that the
    // entry is not called.
    const bool hayMulti = !Ventanas().MultiParcelas.Vacia();
    m_cmdAdParc2CE[1]->setEnabled(hayMulti);
    m_cmdNewOPI[1]->setEnabled(!Ventanas().OperadorPI.Vacia());
    m_cmdNewOPI[2]->setEnabled(!Ventanas().OperadorPI.Vacia());
    m_cmdAgendaOPI->setEnabled(!Ventanas().Agenda.Vacia());
    m_cmdNewCampania->setEnabled(!Ventanas().CampaniaOPI.Vacia());
    m_cmdEditCampania->setEnabled(!Ventanas().CampaniaOPI.Vacia());
    m_cmdNewCuaderno->setEnabled(!Ventanas().CuadernoExplotacion.Vacia());
    m_cmdVerCE->setEnabled(!Ventanas().CuadernoExplotacion.Vacia());
    m_cmdDecaimiento->setEnabled(!Ventanas().Decaimiento.Vacia());

    // activated comes from the user's choice and not from setCurrentIndex, so code that selects an
    // operator or campaign has to call eligeOperador or eligeCampania itself.
    connect(m_cmbOPI, &QComboBox::activated, this, [this] { eligeOperador(); });
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { eligeCampania(); });
    // The cycle filters the parcels, so the current notebook is read again; with no notebooks
    // there is nothing to reload.
    connect(m_cmbCiclo, &QComboBox::activated, this, [this] {
        m_ciclo = short(m_cmbCiclo->currentData().toInt());
        if (m_lvwCExplot->topLevelItemCount() > 0)
            eligeCuaderno();
    });
    connect(m_lvwCExplot, &QTreeWidget::itemClicked, this, [this] { eligeCuaderno(); });
    connect(m_lvwCExplot, &QTreeWidget::itemDoubleClicked, this, [this] { abreCuaderno(); });
    // Closes the window with the second column's text followed by the row key as the result, which
    // Abre returns.
    connect(m_lvwParcelas, &QTreeWidget::itemDoubleClicked, this, [this] {
        const QTreeWidgetItem *it = m_lvwParcelas->currentItem();
        if (!it)
            return;
        m_resultado = it->text(1) + claveFila(it);
        accept();
    });
    connect(m_cmdNewOPI[1], &QPushButton::clicked, this, [this] { nuevoOperador(1); });
    connect(m_cmdNewOPI[2], &QPushButton::clicked, this, [this] { nuevoOperador(2); });
    connect(m_cmdAgendaOPI, &QPushButton::clicked, this, [this] {
        foco();
        if (m_cmbOPI->currentText().trimmed().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("No hay operador seleccinado"));
            return;
        }
        Ventanas().Agenda(*BD, m_nomOPI, 22, false, QString());
    });
    connect(m_cmdDelOPI, &QPushButton::clicked, this, &frmNewOPIanio::eliminaOperador);
    connect(m_cmdNewCampania, &QPushButton::clicked, this, [this] { editaCampania(1); });
    // For other kinds of agreement the button does nothing, and no password is asked.
    connect(m_cmdEditCampania, &QPushButton::clicked, this, [this] {
        if (TipoConvenio == QLatin1String("Operador") || vadad())
            editaCampania(2);
    });
    connect(m_cmdDelCampania, &QPushButton::clicked, this, &frmNewOPIanio::eliminaCampania);
    connect(m_cmdAplicEccAPI, &QPushButton::clicked, this, &frmNewOPIanio::aplicaCertificacion);
    connect(m_cmdNewCuaderno, &QPushButton::clicked, this, &frmNewOPIanio::nuevoCuaderno);
    connect(m_cmdVerCE, &QPushButton::clicked, this, &frmNewOPIanio::abreCuaderno);
    connect(m_cmdAdParc2CE[1], &QPushButton::clicked, this, &frmNewOPIanio::anadeParcelas);
    connect(m_cmdAdParc2CE[2], &QPushButton::clicked, this, &frmNewOPIanio::quitaParcela);
    connect(m_cmdDecaimiento, &QPushButton::clicked, this, [this] {
        foco();
        if (m_anio == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay VADAD / campaña seleccionada"));
            return;
        }
        // An empty result keeps this window open; any other text becomes this window's own result
        // and closes it.
        const QString r = Ventanas().Decaimiento(*BD, m_codOPI, m_anio);
        if (!r.isEmpty()) {
            m_resultado = r;
            accept();
        }
    });
    connect(m_cmdImprCE, &QPushButton::clicked, this, &frmNewOPIanio::imprime);
    connect(m_cmdNewMultiCE, &QPushButton::clicked, this, [this] { abrePanel(1); });
    connect(m_cmdCopiaServTec, &QPushButton::clicked, this, [this] { abrePanel(2); });
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 10); });
    connect(m_cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
    // Each list keeps its own sort state, in m_orden[0] and m_orden[1]; the panel uses m_orden[2].
    // Qt counts sections from 0 and the call takes them from 1, so the first header passes 1.
    for (auto [l, i] : {std::pair{m_lvwCExplot, 0}, std::pair{m_lvwParcelas, 1}})
        connect(l->header(), &QHeaderView::sectionClicked, this,
                [this, l, i](int c) { OrdenaListView(l, c + 1, m_orden[size_t(i)]); });
}

// Builds one panel for two jobs, updating last campaign's notebooks and copying the technical
// service. Both update buttons are created, and abrePanel shows the one that fits.
void frmNewOPIanio::construyePanel()
{
    m_fraNewMultiCE = new QFrame(m_paginas);
    m_fraNewMultiCE->setFrameShape(QFrame::StyledPanel);
    auto *p = new QVBoxLayout(m_fraNewMultiCE);
    m_lblActCE = new QLabel(m_fraNewMultiCE);
    m_lblActCE2 = new QLabel(m_fraNewMultiCE);
    m_lblActCEhlp = new QLabel(m_fraNewMultiCE);
    QFont negrita = m_lblActCE->font();
    negrita.setBold(true);
    m_lblActCE->setFont(negrita);
    m_lblActCE2->setFont(negrita);
    p->addWidget(m_lblActCE);
    p->addWidget(m_lblActCE2);
    p->addWidget(m_lblActCEhlp);
    m_lvwAdCE = lista(m_fraNewMultiCE,
                      {QStringLiteral("Explotación"), QStringLiteral("Titular Explotación"),
                       QStringLiteral("Cuaderno Explotación"), QStringLiteral("Nuevo Cuaderno Explotación")},
                      220);
    m_lvwAdCE->setObjectName(QStringLiteral("lvwAdCE"));
    // Selecting rows and ticking them are separate: the context menu ticks the selected rows,
    // while the two buttons below act on the whole list.
    m_lvwAdCE->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwAdCE->setContextMenuPolicy(Qt::CustomContextMenu);
    p->addWidget(m_lvwAdCE, 1);
    for (int i = 0; i <= 2; ++i) {
        m_lblAplSThlp[size_t(i)] = new QLabel(m_fraNewMultiCE);
        p->addWidget(m_lblAplSThlp[size_t(i)]);
    }
    auto *botones = new QHBoxLayout;
    // The index matches the value passed to marca: 1 ticks, 0 unticks.
    m_cmdSelParc[1] = boton(m_fraNewMultiCE, QStringLiteral("Marcar todos"));
    m_cmdSelParc[0] = boton(m_fraNewMultiCE, QStringLiteral("Desmarcar todos"));
    m_cmdActualizaCE = boton(m_fraNewMultiCE, QStringLiteral("Actualizar Cuadernos marcados"));
    m_cmdActSTR = boton(m_fraNewMultiCE, QStringLiteral("Actualizar Cuadernos marcados"));
    m_cmdCancelActCE = boton(m_fraNewMultiCE, QStringLiteral("Cerrar"));
    auto *ayuda = boton(m_fraNewMultiCE, QStringLiteral("Ayuda"));
    botones->addWidget(m_cmdSelParc[1]);
    botones->addWidget(m_cmdSelParc[0]);
    botones->addStretch(1);
    botones->addWidget(m_cmdActualizaCE);
    botones->addWidget(m_cmdActSTR);
    botones->addWidget(m_cmdCancelActCE);
    botones->addWidget(ayuda);
    p->addLayout(botones);
    m_paginas->addWidget(m_fraNewMultiCE);

    m_mnuOptMarca = new QMenu(this);
    QAction *marcar = m_mnuOptMarca->addAction(QStringLiteral("Marcar Cuadernos seleccionados"));
    QAction *desmarcar = m_mnuOptMarca->addAction(QStringLiteral("Desarcar Cuadernos seleccionados"));
    connect(marcar, &QAction::triggered, this, [this] { marca(false, true); });
    connect(desmarcar, &QAction::triggered, this, [this] { marca(false, false); });
    // A scroll area reports this position relative to its viewport, so the viewport, and not the
    // tree, has to map it to the screen.
    connect(m_lvwAdCE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_mnuOptMarca->popup(m_lvwAdCE->viewport()->mapToGlobal(p)); });
    connect(m_cmdSelParc[1], &QPushButton::clicked, this, [this] { marca(true, true); });
    connect(m_cmdSelParc[0], &QPushButton::clicked, this, [this] { marca(true, false); });
    connect(m_cmdActualizaCE, &QPushButton::clicked, this, &frmNewOPIanio::actualizaCuadernos);
    connect(m_cmdActSTR, &QPushButton::clicked, this, &frmNewOPIanio::actualizaServicio);
    // Undoes both things abrePanel did: the page shown and the disabled header.
    connect(m_cmdCancelActCE, &QPushButton::clicked, this, [this] {
        m_paginas->setCurrentIndex(0);
        m_fraCabecera->setEnabled(true);
    });
    // The visible update button tells which job the panel is doing, and so which help topic to
    // open.
    connect(ayuda, &QPushButton::clicked, this, [this] {
        MuestraAyuda(this, ArchivoAyuda, AyudaContexto, m_cmdActualizaCE->isVisibleTo(m_fraNewMultiCE) ? 120 : 130);
    });
    connect(m_lvwAdCE->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenaListView(m_lvwAdCE, c + 1, m_orden[2]); });
}

// Loads the operators, then follows the start values down the chain: operator, campaign, notebook
// and parcel. CodCEini is a notebook code whose first 11 characters are the operator:
// "01/14-00123-24..." gives "01/14-00123".
QString frmNewOPIanio::Mostrar(const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo)
{
    m_resultado.clear();
    m_orden = {};
    m_codOPI = CodCEini.left(11);
    // A cycle outside 1 to 3, such as 0 or 4, becomes 1, so the combo index m_ciclo - 1 stays
    // valid.
    m_ciclo = Ciclo >= 1 && Ciclo <= 3 ? Ciclo : 1;
    m_lblOPICampania->clear();
    llenaOperadores();
    {
        const QSignalBlocker b(m_cmbOPI);
        SeleccionaEnLista(false, m_cmbOPI, m_codOPI, 0);
    }
    // Called by hand because the signals were blocked. It already selects the first campaign and
    // its first notebook, which stand when no year is given.
    eligeOperador();
    // A year of 0 means none was asked for, and the test also skips operators without campaigns.
    if (m_cmbAnios->count() > 0 && AnioC > 1900) {
        {
            const QSignalBlocker b(m_cmbAnios);
            SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(AnioC)), 0);
        }
        eligeCampania();
        // Must come before the parcel search, since choosing a notebook refills the parcel list. A
        // code not found leaves the first notebook selected.
        seleccionaCuaderno(CodCEini);
        for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i)
            if (claveFila(m_lvwParcelas->topLevelItem(i)) == KeyParcIni) {
                m_lvwParcelas->setCurrentItem(m_lvwParcelas->topLevelItem(i));
                m_lvwParcelas->scrollToItem(m_lvwParcelas->currentItem());
            }
    }
    // Setting the index does not emit activated, so the parcels, already read with m_ciclo, are
    // not read twice.
    if (CultivoAct == QLatin1String("Horticolas")) {
        m_cmbCiclo->setCurrentIndex(m_ciclo - 1);
        m_cmbCiclo->show();
    }
    m_cmdActSTR->hide();
    if (vadad()) {
        setWindowTitle(QStringLiteral("Gestión de VADAD"));
        m_fraEccAPI->hide();
        m_label1->setText(QStringLiteral("VADAD"));
        m_cmdNewMultiCE->hide();
    }
    if (NoCultivoActual == 14)
        m_cmdDecaimiento->show();
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    // On wide screens the window takes the usable height less 40 and 1.3 times that as width: 1040
    // usable gives 1300 by 1000. On narrower ones the layout decides.
    if (pantalla && pantalla->geometry().width() > 1280) {
        const QRect util = pantalla->availableGeometry();
        const int alto = util.height() - 40;
        setGeometry(util.left(), util.top(), int(alto * 1.3), alto);
    }
    exec();
    return m_resultado;
}

// The counterpart is in Abre, which shows the window again once Mostrar returns. A parent that is
// not a QMainWindow is left as it is.
void frmNewOPIanio::showEvent(QShowEvent *evento)
{
    // The working window stays hidden while the operators are shown.
    if (auto *principal = qobject_cast<QMainWindow *>(parentWidget()))
        principal->hide();
    QDialog::showEvent(evento);
}

// Makes the read-only boxes act as links: the certification boxes open the campaign, the notebook
// boxes the notebook. A click passes on normally when the window needed is not registered.
bool frmNewOPIanio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if ((objeto == m_txtEcc || objeto == m_txtCodAPI) && !Ventanas().CampaniaOPI.Vacia()) {
            editaCampania(2);
            return true;
        }
        for (int i = 3; i <= 7; ++i)
            if (objeto == m_txtDCE[size_t(i)] && !Ventanas().CuadernoExplotacion.Vacia()) {
                abreCuaderno();
                return true;
            }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Gives 0 when the crop has no cycles. The crop is tested as well because isVisible is false until
// the window is shown. The notebook window gets this value, whereas the parcel list uses m_ciclo
// directly.
short frmNewOPIanio::ciclo() const
{
    return m_cmbCiclo->isVisible() || CultivoAct == QLatin1String("Horticolas") ? m_ciclo : 0;
}

// The campaign label starts with the four-digit year, so "2024..." gives "24", the year part of a
// notebook code.
QString frmNewOPIanio::dosDigitos() const
{
    return m_cmbAnios->currentText().mid(2, 2);
}

// Takes the focus from the control just used, so that a later key press does not change a combo or
// press the same button again.
void frmNewOPIanio::foco()
{
    m_cmdDummy->setFocus();
}

// Asked at the start of the actions that change data or open an editor. The two update buttons of
// the panel do not call it, because abrePanel has done so before showing them.
bool frmNewOPIanio::pideClave()
{
    return CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada);
}

// Leaves no operator selected. The caller has to select one and run eligeOperador, or the fields
// go on describing the former operator.
void frmNewOPIanio::llenaOperadores()
{
    const QSignalBlocker b(m_cmbOPI);
    LlenaComboOPIs(*BD, ListaDe(m_cmbOPI), QStringLiteral("D_AGENDA2"), 0);
    m_cmbOPI->setCurrentIndex(-1);
}

// Also empties the title and m_cuaderno, the two things cuadernoValido looks at, so that no action
// can reach the notebook shown before.
void frmNewOPIanio::limpiaCuadernos()
{
    m_lvwCExplot->clear();
    m_lvwParcelas->clear();
    m_fraCE->setTitle(QString());
    m_cuaderno.clear();
    for (int i = 3; i <= 7; ++i)
        m_txtDCE[size_t(i)]->clear();
}

// Top of the chain. With no operator it resets the levels below; with one it loads the campaigns
// and opens the first.
void frmNewOPIanio::eligeOperador()
{
    m_txtEcc->clear();
    m_txtCodAPI->clear();
    if (m_cmbOPI->currentIndex() < 0) {
        m_codOPI.clear();
        m_nomOPI.clear();
        m_cmbAnios->clear();
        m_anio = 0;
        limpiaCuadernos();
        m_cmdDelOPI->setEnabled(false);
        m_cmdDelCampania->setEnabled(false);
        return;
    }
    const QString item = m_cmbOPI->currentText();
    // The item is the 11-character code, three characters of separator and the name, so the name
    // starts at position 14.
    m_codOPI = item.left(11);
    m_nomOPI = item.mid(14);
    llenaCampanias();
    if (m_cmbAnios->count() == 0) {
        m_anio = 0;
        m_lblOPICampania->clear();
        limpiaCuadernos();
        // An operator can be deleted while it has no campaigns; the other branch disables the
        // button, and eliminaOperador tests the same condition again.
        m_cmdDelOPI->setEnabled(true);
        m_cmdDelCampania->setEnabled(false);
    } else {
        {
            const QSignalBlocker b(m_cmbAnios);
            m_cmbAnios->setCurrentIndex(0);
        }
        // Sets m_anio and the campaign's delete button, which is why neither is touched in this
        // branch.
        eligeCampania();
        m_cmdDelOPI->setEnabled(false);
    }
}

// Leaves the combo without a selection, so the caller chooses the campaign and then calls
// eligeCampania.
void frmNewOPIanio::llenaCampanias()
{
    const QSignalBlocker b(m_cmbAnios);
    m_cmbAnios->clear();
    for (short a : CampaniasOperador(*BD, m_codOPI))
        m_cmbAnios->addItem(EtiquetaCampania(QString::number(a)));
    m_cmbAnios->setCurrentIndex(-1);
}

// Second level of the chain. Without a campaign m_anio becomes 0, the mark other methods test for;
// with one, the year is taken from the first four characters of the label.
void frmNewOPIanio::eligeCampania()
{
    m_txtEcc->clear();
    m_txtCodAPI->clear();
    if (m_cmbAnios->currentIndex() < 0) {
        m_anio = 0;
        m_lblOPICampania->clear();
        limpiaCuadernos();
    } else {
        const QString caption = vadad() ? QStringLiteral("Explotaciones:")
                                        : QStringLiteral(" Cuadernos Explotación de: ") + m_codOPI + QLatin1Char('-')
                                              + dosDigitos();
        m_anio = short(m_cmbAnios->currentText().left(4).toInt());
        QString ecc, api;
        // Both boxes were cleared above, so a campaign without certification data shows them empty
        // and not with the former values.
        if (LeeCertificacion(*BD, m_codOPI, m_anio, ecc, api)) {
            m_txtEcc->setText(ecc);
            m_txtCodAPI->setText(api);
        }
        llenaCuadernos();
        if (m_lvwCExplot->topLevelItemCount() == 0) {
            // The list is already empty here; this clears the parcels, title and fields of the
            // notebook shown before.
            limpiaCuadernos();
            m_lblOPICampania->setText(caption);
        } else {
            // Selecting by code does not emit itemClicked, so eligeCuaderno is called to load the
            // fields and parcels.
            m_lvwCExplot->setCurrentItem(m_lvwCExplot->topLevelItem(0));
            eligeCuaderno();
            m_lblOPICampania->setText(QString::number(m_lvwCExplot->topLevelItemCount()) + caption);
        }
    }
    // A campaign can be deleted only when it has no notebooks. Computed after both branches, so it
    // uses the list just loaded.
    m_cmdDelCampania->setEnabled(m_lvwCExplot->topLevelItemCount() == 0 && m_anio > 0);
    foco();
}

// Error 3021 leaves the list empty without a message, and eligeCampania then treats the campaign
// as one with no notebooks. Other database errors are shown.
void frmNewOPIanio::llenaCuadernos()
{
    m_lvwCExplot->clear();
    try {
        AnadeFilas(m_lvwCExplot, FilasCuadernosOperador(*BD, m_codOPI, m_anio));
    } catch (const ErrorBD &e) {
        if (e.Number() != 3021)
            Mensajes::MsgBox(e.Description());
    }
}

// Last level of the chain: copies the row into the boxes and reads the parcels of that notebook,
// year and cycle. With no current row it changes nothing.
void frmNewOPIanio::eligeCuaderno()
{
    const QTreeWidgetItem *it = m_lvwCExplot->currentItem();
    if (!it)
        return;
    m_cuaderno = claveFila(it);
    m_fraCE->setTitle(QStringLiteral("C. Explotación: ") + m_cuaderno);
    // The row's columns 1 to 5 fill the fields 3 to 7: the holder in column 1 goes to m_txtDCE[3],
    // the adviser in column 5 to m_txtDCE[7].
    for (int i = 3; i <= 7; ++i)
        m_txtDCE[size_t(i)]->setText(it->text(i - 2));
    m_lvwParcelas->clear();
    AnadeFilas(m_lvwParcelas, FilasParcelasCE(*BD, m_cuaderno, m_anio, m_ciclo));
}

// Finds a notebook again after a reload. If the code is no longer in the list, the current
// selection and its parcels stay.
void frmNewOPIanio::seleccionaCuaderno(const QString &codigo)
{
    for (int i = 0; i < m_lvwCExplot->topLevelItemCount(); ++i)
        if (claveFila(m_lvwCExplot->topLevelItem(i)) == codigo) {
            m_lvwCExplot->setCurrentItem(m_lvwCExplot->topLevelItem(i));
            m_lvwCExplot->scrollToItem(m_lvwCExplot->currentItem());
            eligeCuaderno();
            return;
        }
}

// Mode 1 creates and mode 2 edits the chosen operator. The window returns the saved code, which
// may differ from the old one after an edit, so the list is refilled and searched by the returned
// code.
void frmNewOPIanio::nuevoOperador(int modo)
{
    foco();
    if (!pideClave())
        return;
    if (modo == 2 && m_codOPI.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay operador seleccinado"));
        return;
    }
    const QString codigo = Ventanas().OperadorPI(*BD, modo, m_codOPI, m_nomOPI);
    if (codigo.isEmpty())
        return;
    llenaOperadores();
    {
        const QSignalBlocker b(m_cmbOPI);
        SeleccionaEnLista(false, m_cmbOPI, codigo, 0);
    }
    eligeOperador();
}

void frmNewOPIanio::eliminaOperador()
{
    foco();
    if (!pideClave())
        return;
    // Repeats the condition that enables the button, so an operator that has campaigns is not
    // deleted whatever state the button is in.
    if (m_cmbOPI->currentIndex() < 0 || m_cmbAnios->count() > 0)
        return;
    if (Mensajes::MsgBox(QStringLiteral("Borrar el ") + TipoConvenio + QStringLiteral(" seleccionado"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    // The operator is identified by name here, not by code.
    if (!EliminaOperador(*BD, m_nomOPI, error)) {
        Mensajes::MsgBox(error);
        return;
    }
    llenaOperadores();
    // When the last operator is gone, eligeOperador runs with index -1 and resets the window;
    // otherwise the first one left is selected.
    if (m_cmbOPI->count() == 0) {
        eligeOperador();
        return;
    }
    {
        const QSignalBlocker b(m_cmbOPI);
        m_cmbOPI->setCurrentIndex(0);
    }
    eligeOperador();
}

// Mode 1 adds a campaign and starts from the current one; mode 2 edits the selected one and needs
// m_anio. Without a selected operator both stop with a message.
void frmNewOPIanio::editaCampania(int modo)
{
    if (!pideClave())
        return;
    if (m_cmbOPI->currentText().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Operador de P.I. seleccionado"));
        return;
    }
    short anio = CampaniaActual();
    if (modo == 2) {
        if (m_anio == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay Campaña seleccionada"));
            return;
        }
        anio = m_anio;
    }
    QString ecc = m_txtEcc->text();
    QString api = m_txtCodAPI->text();
    // A result of 0 means nothing was saved; after adding, the result is the year that is then
    // looked up in the combo.
    const short r = Ventanas().CampaniaOPI(*BD, m_codOPI, m_cmbOPI->currentText().mid(14), anio, ecc, api, modo);
    foco();
    if (r == 0)
        return;
    if (modo == 1) {
        llenaCampanias();
        const QSignalBlocker b(m_cmbAnios);
        SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(r)), 0);
    }
    // Reads the certification data again from the database, so it has to come before
    // aplicaCertificacion, which offers the values now in the boxes to the notebooks.
    eligeCampania();
    // eligeOperador, which normally sets this button, is not run here; without this line an
    // operator given its first campaign could still look deletable.
    m_cmdDelOPI->setEnabled(m_cmbAnios->count() == 0);
    aplicaCertificacion();
}

// Copies the certification data of the campaign to its notebooks after asking. With no campaign or
// no notebooks it ends without a message, which is usual when editaCampania calls it for a new
// campaign.
void frmNewOPIanio::aplicaCertificacion()
{
    foco();
    if (!pideClave())
        return;
    if (m_anio == 0 || m_lvwCExplot->topLevelItemCount() == 0)
        return;
    // The prefix is 11 characters of operator, a dash and two of year: "01/14-00123-24" has 14 and
    // a slash at position 2. An incomplete one is refused before it reaches the database.
    const QString prefijo = m_codOPI + QLatin1Char('-') + dosDigitos();
    if (prefijo.size() != 14 || prefijo.mid(2, 1) != QLatin1String("/")) {
        Mensajes::MsgBox(QStringLiteral("Código de Operador P.I. ó campaña no válida"));
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Aplicar valores: \rEmpresa Control = ") + m_txtEcc->text()
                             + QStringLiteral("\rEs un API: = ") + m_txtCodAPI->text()
                             + QStringLiteral("\ra los Cuadernos del Operador P.I y campaña seleccionados?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    if (!AplicaCertificacion(*BD, prefijo, m_txtEcc->text(), m_txtCodAPI->text(), error))
        Mensajes::MsgBox(error);
}

void frmNewOPIanio::eliminaCampania()
{
    foco();
    if (!pideClave())
        return;
    // Same rule as the button: a campaign that still has notebooks is left alone.
    if (m_lvwCExplot->topLevelItemCount() > 0 || m_anio == 0)
        return;
    if (Mensajes::MsgBox(QStringLiteral("Borrar la campaña seleccionada"), Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    if (!EliminaCampaniaOperador(*BD, m_codOPI, m_anio, error)) {
        Mensajes::MsgBox(error);
        return;
    }
    // Starts again from the operator, because its campaign list has changed and it may now have
    // none, which makes it deletable.
    eligeOperador();
}

// Opens the notebook window in mode 1. The operator code followed by five dashes stands in place
// of a notebook code and presets the operator.
void frmNewOPIanio::nuevoCuaderno()
{
    if (!pideClave())
        return;
    if (m_codOPI.isEmpty() || m_anio == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay operador o campaña seleccionada"));
        return;
    }
    // For "01/14-00123" this looks up province "14". These are local copies, so m_anio stays as
    // chosen whatever the window does with its arguments.
    QString provincia = NombreProvincia(m_codOPI.mid(3, 2));
    short anio = m_anio;
    int modo = 1;
    const QString r = Ventanas().CuadernoExplotacion(*BD, QStringLiteral("OPI"), m_codOPI + QStringLiteral("-----"),
                                                     provincia, anio, modo, ciclo());
    if (!r.isEmpty())
        eligeCampania();
}

void frmNewOPIanio::abreCuaderno()
{
    if (!pideClave())
        return;
    if (m_lvwCExplot->topLevelItemCount() == 0)
        return;
    QString provincia = NombreProvincia(m_codOPI.mid(3, 2));
    short anio = m_anio;
    int modo = 2;
    // The code is copied because eligeCampania, below, selects the first notebook and overwrites
    // m_cuaderno; the copy brings the user back to the same row.
    const QString codigo = m_cuaderno;
    Ventanas().CuadernoExplotacion(*BD, QStringLiteral("OPI"), codigo, provincia, anio, modo, ciclo());
    // Runs whatever the window returned, so that changes saved in it show up in the list.
    eligeCampania();
    seleccionaCuaderno(codigo);
    foco();
}

// Checked before parcels are added or removed. A bare operator and year prefix has 14 characters,
// so more than 18 means that a further part follows it.
bool frmNewOPIanio::cuadernoValido()
{
    if (m_cuaderno.size() <= 18) {
        Mensajes::MsgBox(QStringLiteral("No hay C. Explotación seleccionado"));
        return false;
    }
    if (m_lvwCExplot->topLevelItemCount() == 0 || m_fraCE->title().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Cuaderno Explotación seleccionado"));
        return false;
    }
    return true;
}

void frmNewOPIanio::anadeParcelas()
{
    if (!pideClave() || !cuadernoValido())
        return;
    const QTreeWidgetItem *fila = m_lvwCExplot->currentItem();
    short modo = 2;
    // A result below 1 means there is nothing to number or reload.
    if (Ventanas().MultiParcelas(*BD, modo, QString(), QString(), m_cuaderno, fila ? fila->text(1) : QString(),
                                 QString(), QString())
        < 1)
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Desea numerar las parcelas del cuaderno automaticamente '01, 02...'?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        == Mensajes::vbYes) {
        QString error;
        if (!RenumeraParcelasCE(*BD, m_cuaderno, m_anio, error))
            Mensajes::MsgBox(error);
    }
    // Goes before eligeCuaderno, which copies the row's texts into the boxes; in the other order
    // the boxes would show the old data.
    releeDatosCuaderno();
    eligeCuaderno();
}

// The parcel is identified by the agricultural parcel code in column 3 and by the campaign year,
// not by the row key. The list is read again even after an error.
void frmNewOPIanio::quitaParcela()
{
    if (!pideClave() || !cuadernoValido())
        return;
    const QTreeWidgetItem *it = m_lvwParcelas->currentItem();
    if (!it) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"));
        return;
    }
    const QString parcela = it->text(3);
    if (Mensajes::MsgBox(QStringLiteral("¿Quitar Parcela ") + parcela + QStringLiteral(" de esta Explotación?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    if (!QuitaParcelaCuaderno(*BD, parcela, m_anio, error))
        Mensajes::MsgBox(error);
    eligeCuaderno();
}

// Refreshes the current row without reloading the list, so the selection is kept. Columns 2 to 5
// come from DATO4 to DATO7; an empty value leaves the text as it was, and the holder in column 1
// is not read again.
void frmNewOPIanio::releeDatosCuaderno()
{
    QTreeWidgetItem *it = m_lvwCExplot->currentItem();
    if (!it)
        return;
    for (int i = 2; i <= 5; ++i) {
        const QString v = LeeValorTabla(*BD, QStringLiteral("D_CUADERNOS"), QStringLiteral("CODIGO"), m_cuaderno,
                                        QStringLiteral("ANIO"), QString(), m_anio, QStringLiteral("DATO%1").arg(i + 2));
        if (!v.isEmpty())
            it->setText(i, v);
    }
}

void frmNewOPIanio::imprime()
{
    // An empty list is not printed and gives no message.
    if (m_lvwCExplot->topLevelItemCount() == 0)
        return;
    QString titulo = QStringLiteral("Cuadernos en Operador: ") + m_cmbOPI->currentText()
        + QStringLiteral("   campaña: ") + m_cmbAnios->currentText();
    if (CultivoAct == QLatin1String("Horticolas"))
        titulo += QStringLiteral("   ") + m_cmbCiclo->currentText();
    ImprimeListViewConDialogo(
        this, m_lvwCExplot,
        {.Titulo = titulo, .Pie = QString::number(m_lvwCExplot->topLevelItemCount()) + QStringLiteral(" Cuadernos.")});
}

// ---- Bulk update panel

void frmNewOPIanio::abrePanel(int modo)
{
    // Mode 1 prepares the move of last campaign's notebooks to the selected one; mode 2 the copy
    // of the technical service shown to other notebooks.
    foco();
    if (!pideClave())
        return;
    if (modo == 1) {
        m_lblActCEhlp->setText(QStringLiteral("Marque las Explotaciones a actualizar con el nuevo Código para el "
                                              "Operador y Campaña arriba seleccionados"));
        if (m_anio == 0) {
            Mensajes::MsgBox(QStringLiteral("Es necesario Tener seleccionado un Operador de P.I y campaña"));
            return;
        }
        // The notebooks listed are those of the year before: with 2024 selected, those of 2023.
        // The test for 0 above keeps this from becoming -1.
        llenaListaActualizacion(1, short(m_anio - 1));
        m_cmdActualizaCE->show();
        m_cmdActSTR->hide();
        for (QLabel *l : m_lblAplSThlp)
            l->hide();
        m_lblActCE->setText(QStringLiteral("Cuadernos Campaña: ") + EtiquetaCampania(QString::number(m_anio - 1)));
        m_lblActCE2->setText(QStringLiteral("Actualizar cuadernos a la campaña Campaña: ")
                             + EtiquetaCampania(QString::number(m_anio)));
    } else {
        m_lblActCEhlp->setText(QStringLiteral("Marque las Explotaciones en las que se copiarán los datos de servicio "
                                              "técnico arriba indicados"));
        // These labels repeat the service boxes of the main page, hidden behind the panel;
        // actualizaServicio reads the boxes themselves.
        m_lblAplSThlp[0]->setText(QStringLiteral("Tipo Serv. Técnico: ") + m_txtDCE[5]->text());
        m_lblAplSThlp[1]->setText(QStringLiteral("Empresa: ") + m_txtDCE[6]->text());
        m_lblAplSThlp[2]->setText(QStringLiteral("Técnico: ") + m_txtDCE[7]->text());
        for (QLabel *l : m_lblAplSThlp)
            l->show();
        m_cmdActualizaCE->hide();
        m_cmdActSTR->show();
        // The notebooks come from the selected campaign itself; with none selected the year is 0
        // and the list stays empty.
        llenaListaActualizacion(2, m_anio);
        m_lblActCE->setText(QStringLiteral("Cuadernos Campaña: ") + EtiquetaCampania(QString::number(m_anio)));
        m_lblActCE2->clear();
    }
    m_paginas->setCurrentWidget(m_fraNewMultiCE);
    // Keeps the operator and campaign from changing while the panel works with them; the panel's
    // close button enables it again.
    m_fraCabecera->setEnabled(false);
}

// The update methods read these rows by column: 0 and 1 the names, 2 the notebook code and 3 the
// new code. Changing the order here means changing it there too.
void frmNewOPIanio::llenaListaActualizacion(int modo, short anio)
{
    m_lvwAdCE->clear();
    // Rows in the order read; not setSortingEnabled(false), which would
    // make the headers unclickable.
    m_lvwAdCE->header()->setSortIndicatorShown(false);
    // Mode 2 creates no new codes, so that column gets no heading.
    m_lvwAdCE->headerItem()->setText(3, modo == 1 ? QStringLiteral("Nuevo Cuaderno Explotación") : QString());
    if (anio <= 0)
        return;
    for (const CuadernoActualizable &c : CuadernosActualizables(*BD, short(modo), anio, m_codOPI, m_anio)) {
        auto *it = new QTreeWidgetItem(m_lvwAdCE, {c.Titular, c.Segundo, c.Codigo, c.NuevoCodigo});
        it->setData(0, Qt::UserRole, c.Codigo);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once the item has a check state, so rows need this even to
        // appear unticked.
        it->setCheckState(0, Qt::Unchecked);
    }
}

void frmNewOPIanio::marca(bool todos, bool valor)
{
    foco();
    for (int i = 0; i < m_lvwAdCE->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwAdCE->topLevelItem(i);
        if (todos || it->isSelected())
            it->setCheckState(0, valor ? Qt::Checked : Qt::Unchecked);
    }
}

// Moves the ticked notebooks to the selected campaign. The panel stays open afterwards, and
// eligeCampania refreshes the main page behind it.
void frmNewOPIanio::actualizaCuadernos()
{
    QList<CuadernoActualizable> marcados;
    for (int i = 0; i < m_lvwAdCE->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvwAdCE->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            marcados.append({it->text(2), it->text(0), it->text(1), it->text(3)});
    }
    if (marcados.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Cuadernos marcados"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList omitidos;
    QString error;
    // The API mark goes before the certification body here, the reverse of LeeCertificacion and
    // AplicaCertificacion; both are strings, so the compiler would not notice a swap.
    const bool hecho = TraspasaCuadernos(*BD, marcados, m_anio, m_codOPI, m_txtCodAPI->text(), m_txtEcc->text(),
                                         omitidos, error);
    // Restored before any message, on success and failure alike, so the wait cursor does not stay
    // over the message box.
    QApplication::restoreOverrideCursor();
    if (!hecho) {
        Mensajes::MsgBox(QStringLiteral("No se ha actualizado ningún cuaderno: ") + error, Mensajes::vbExclamation);
        return;
    }
    // Some notebooks may be skipped even when the call succeeds; their codes are listed one per
    // line.
    if (omitidos.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Terminado"));
    else
        Mensajes::MsgBox(QStringLiteral("Terminado. Ya existían o no se han podido leer, y no se han cambiado sus "
                                        "parcelas:\r")
                             + omitidos.join(QLatin1Char('\r')),
                         Mensajes::vbInformation);
    eligeCampania();
}

// Copies the service type, company and adviser now in the boxes to the ticked notebooks, which are
// passed by code alone.
void frmNewOPIanio::actualizaServicio()
{
    QStringList marcados;
    for (int i = 0; i < m_lvwAdCE->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvwAdCE->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            marcados << it->text(2);
    }
    if (marcados.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Cuadernos marcados"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool hecho = CopiaServicioTecnico(*BD, marcados, m_txtDCE[5]->text(), m_txtDCE[6]->text(),
                                            m_txtDCE[7]->text(), error);
    QApplication::restoreOverrideCursor();
    if (!hecho) {
        Mensajes::MsgBox(QStringLiteral("No se ha actualizado ningún cuaderno: ") + error, Mensajes::vbExclamation);
        return;
    }
    Mensajes::MsgBox(QStringLiteral("Terminado"));
    // Must follow the copy: it selects the first notebook again and so refills the boxes the
    // values came from.
    eligeCampania();
}
