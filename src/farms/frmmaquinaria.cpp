/*
 * Runs the machinery register as a modal dialog around one current machine, m_maquina. Choosing a
 * row makes muestraMaquina read that machine by the key kept in the row's Qt::UserRole, then
 * refill its revisions and its uses in the campaign of the combo. Each change asks for the
 * password first, works through the machine card or a delete routine, then brings the lists up to
 * date and selects a row again by key. BD must be set before Mostrar, which fills the controls,
 * blocks in exec and returns m_resultado rather than the dialog's own result code.
 */
#include "frmmaquinaria.h"

#include "frmmaquinarianew.h"
#include "registromaquinas.h"

#include "core/apariencia_ventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/diascampania.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "model/llenalugares.h"
#include "model/llenavalores_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Widths may be fewer than columns: the revisions list has five columns and four widths, and its
// last column stretches over the space that is left.
QTreeWidget *lista(QWidget *padre, const QStringList &columnas, const QList<int> &anchos)
{
    auto *l = new QTreeWidget(padre);
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setUniformRowHeights(true);
    for (int i = 0; i < anchos.size(); ++i)
        l->setColumnWidth(i, anchos[i]);
    l->header()->setStretchLastSection(true);
    AnchoSegunContenido(l);
    return l;
}

QPushButton *botonExcel(QWidget *padre, const QString &ayuda)
{
    auto *b = new QPushButton(padre);
    b->setIcon(padre->style()->standardIcon(QStyle::SP_DialogSaveButton));
    b->setToolTip(ayuda);
    b->setFixedSize(30, 26);
    return b;
}

QPushButton *boton(QWidget *padre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setToolTip(texto);
    return b;
}

} // namespace

frmMaquinaria::frmMaquinaria(QWidget *parent) : QDialog(parent)
{
    construye();
}

// The dialog lives on the stack for the length of the call; Mostrar returns only when it is
// closed, so BD has to outlive just this call.
short frmMaquinaria::Abre(BDatos &BD, const QString &MaquinaK, short AnioC)
{
    frmMaquinaria ventana(VentanaActual());
    ventana.BD = &BD;
    return ventana.Mostrar(MaquinaK, AnioC);
}

// Creates the widgets first and connects them last. QTabBar emits currentChanged when its first
// tab is added, and at that point no slot may run yet, since the pages do not exist.
void frmMaquinaria::construye()
{
    setWindowTitle(QStringLiteral(" Fichas de Maquinaria"));
    setModal(true);
    setMinimumSize(792, 573);
    auto *principal = new QVBoxLayout(this);
    auto *fondo = new QFrame(this);
    fondo->setFrameShape(QFrame::StyledPanel);
    principal->addWidget(fondo, 1);
    auto *capa = new QVBoxLayout(fondo);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Grupo:"), fondo));
    m_icmbGrupoMaq = new QComboBox(fondo);
    // An editable combo with a read-only line edit can show a text that is not among its items.
    // llenaMaquinas and modificaMaquina read the group back from this text, so it must be set
    // before the first fill.
    m_icmbGrupoMaq->setEditable(true);
    m_icmbGrupoMaq->lineEdit()->setReadOnly(true);
    m_icmbGrupoMaq->setEditText(GrupoMaquinaria());
    m_icmbGrupoMaq->setMinimumWidth(260);
    m_icmbGrupoMaq->setFocusPolicy(Qt::NoFocus);
    arriba->addWidget(m_icmbGrupoMaq);
    arriba->addSpacing(20);
    m_cmdNewMaquina = boton(fondo, QStringLiteral("Nueva Máquina"));
    m_cmdEditMaquina = boton(fondo, QStringLiteral("Modificar Máquina"));
    m_cmdDelMaquina = boton(fondo, QStringLiteral("Eliminar Máquina"));
    arriba->addWidget(m_cmdNewMaquina);
    arriba->addWidget(m_cmdEditMaquina);
    arriba->addWidget(m_cmdDelMaquina);
    arriba->addStretch(1);
    // The index in m_cmdExpExc is the one exporta receives: 0 machines, 1 revisions, 2 uses.
    m_cmdExpExc[0] = botonExcel(fondo, QStringLiteral("Exportar lista máquinas a Excel"));
    arriba->addWidget(m_cmdExpExc[0]);
    capa->addLayout(arriba);

    capa->addWidget(new QLabel(QStringLiteral("Tipo / Marca-Modelo / Identificación Máquina:"), fondo));
    m_lvwMaquinas = lista(fondo,
                          {QStringLiteral("Tipo de máquina"), QStringLiteral("Marca y modelo"), QStringLiteral("Nº de ROMA"),
                           QStringLiteral("Fecha adquisición nueva"), QStringLiteral("Última revisión"),
                           QStringLiteral("Volumen cuba (L)")},
                          {130, 160, 100, 150, 95});
    m_lvwMaquinas->setMinimumHeight(170);
    m_lvwMaquinas->setObjectName(QStringLiteral("lvwMaquinas"));
    capa->addWidget(m_lvwMaquinas, 2);

    m_tbs1 = new QTabBar(fondo);
    m_tbs1->addTab(QStringLiteral("Revisiones"));
    m_tbs1->addTab(QStringLiteral("Usos"));
    m_tbs1->setTabData(0, QStringLiteral("K01"));
    m_tbs1->setTabData(1, QStringLiteral("K02"));
    m_tbs1->setExpanding(false);
    m_tbs1->setDrawBase(false);
    capa->addWidget(m_tbs1);
    m_paginas = new QStackedWidget(fondo);
    m_paginas->setFrameShape(QFrame::StyledPanel);
    capa->addWidget(m_paginas, 3);

    // Revisions page
    m_fraMaquina[1] = new QFrame(m_paginas);
    auto *rev = new QVBoxLayout(m_fraMaquina[1]);
    auto *botonesRev = new QHBoxLayout;
    // Slots 1 to 3 match the index revision() takes: 1 adds, 2 modifies, 3 deletes. Slot 0 stays
    // null, so loops over this array start at 1.
    m_cmdRevision[1] = boton(m_fraMaquina[1], QStringLiteral("Nueva Revisión"));
    m_cmdRevision[2] = boton(m_fraMaquina[1], QStringLiteral("Modificar Revisión"));
    m_cmdRevision[3] = boton(m_fraMaquina[1], QStringLiteral("Eliminar Revisión"));
    for (int i = 1; i <= 3; ++i)
        botonesRev->addWidget(m_cmdRevision[size_t(i)]);
    botonesRev->addStretch(1);
    m_cmdExpExc[1] = botonExcel(m_fraMaquina[1], QStringLiteral("Exportar lista revisiones a Excel"));
    botonesRev->addWidget(m_cmdExpExc[1]);
    rev->addLayout(botonesRev);
    m_lvwRevision = lista(m_fraMaquina[1],
                          {QStringLiteral("Fecha rev."), QStringLiteral("Realizada por"), QStringLiteral("Resultados"),
                           QStringLiteral("nº Informe o Albarán"), QStringLiteral("Observaciones")},
                          {90, 190, 150, 150});
    rev->addWidget(m_lvwRevision, 1);
    m_paginas->addWidget(m_fraMaquina[1]);

    // Uses page
    m_fraMaquina[2] = new QFrame(m_paginas);
    auto *usos = new QVBoxLayout(m_fraMaquina[2]);
    auto *campania = new QHBoxLayout;
    m_lblAnios = new QLabel(
        QStringLiteral("Aplicaciones en las que ha intervenido la máquina seleccionada en la Campaña:"), m_fraMaquina[2]);
    campania->addWidget(m_lblAnios);
    m_cmbAnios = new QComboBox(m_fraMaquina[2]);
    m_cmbAnios->setMinimumWidth(110);
    campania->addWidget(m_cmbAnios);
    campania->addStretch(1);
    m_cmdExpExc[2] = botonExcel(m_fraMaquina[2], QStringLiteral("Exportar lista tratamientos a Excel"));
    campania->addWidget(m_cmdExpExc[2]);
    usos->addLayout(campania);
    m_lvwUsos = lista(m_fraMaquina[2],
                      {QStringLiteral("Id. Parcela agrícola"), QStringLiteral("Fecha"), QStringLiteral("Nº Orden aplic."),
                       QStringLiteral("Empresa Aplicadora"), QStringLiteral("Aplicador")},
                      {230, 90, 110, 170});
    usos->addWidget(m_lvwUsos, 1);
    m_paginas->addWidget(m_fraMaquina[2]);

    auto *abajo = new QHBoxLayout;
    // A one-pixel button that serves only to hold the focus; see foco().
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setFixedSize(1, 1);
    m_cmdDummy->setFlat(true);
    m_cmdDummy->setAutoDefault(false);
    abajo->addWidget(m_cmdDummy);
    abajo->addStretch(1);
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cmdCerrar->setAutoDefault(false);
    abajo->addWidget(m_cmdCerrar);
    principal->addLayout(abajo);

    // itemClicked comes from the mouse, not from setCurrentItem. Code that selects a row must
    // therefore call muestraMaquina itself, as seleccionaMaquina does.
    connect(m_lvwMaquinas, &QTreeWidget::itemClicked, this, [this] { muestraMaquina(); });
    // The tab bar counts from 0, cambiaPestana and m_fraMaquina from 1.
    connect(m_tbs1, &QTabBar::currentChanged, this, [this](int i) { cambiaPestana(i + 1); });
    connect(m_cmbAnios, &QComboBox::currentIndexChanged, this, [this] { cambiaCampania(); });
    connect(m_cmdNewMaquina, &QPushButton::clicked, this, &frmMaquinaria::nuevaMaquina);
    connect(m_cmdEditMaquina, &QPushButton::clicked, this, &frmMaquinaria::modificaMaquina);
    connect(m_cmdDelMaquina, &QPushButton::clicked, this, &frmMaquinaria::eliminaMaquina);
    for (int i = 1; i <= 3; ++i)
        connect(m_cmdRevision[size_t(i)], &QPushButton::clicked, this, [this, i] { revision(i); });
    connect(m_lvwRevision, &QTreeWidget::itemDoubleClicked, this, [this] { revision(2); });
    for (int i = 0; i <= 2; ++i)
        connect(m_cmdExpExc[size_t(i)], &QPushButton::clicked, this, [this, i] { exporta(i); });
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

// The order matters: the campaign combo is filled first, then m_cargando is lowered, and only then
// is a machine selected, so that its uses are queried once and for the right campaign.
short frmMaquinaria::Mostrar(const QString &MaquinaK, short AnioC)
{
    // While this is true, cambiaCampania notes the campaign but does not query the uses.
    m_cargando = true;
    m_resultado = 0;
    m_pestana = 1;
    m_maquina = clMaquina();
    m_campania = AnioC;
    {
        // Filling, removing and selecting would each fire currentIndexChanged; with the signals
        // blocked, the single call to cambiaCampania below takes their place.
        const QSignalBlocker b(m_cmbAnios);
        m_cmbAnios->clear();
        try {
            LlenaComboAnios(*BD, ListaDe(m_cmbAnios), QString(), QString(), QString(), true, false, -1);
        } catch (const std::exception &) {
            AnotaFallo();
        }
        // The averages year is no campaign.
        for (int i = m_cmbAnios->count() - 1; i >= 0; --i)
            if (m_cmbAnios->itemText(i).left(4).toInt() <= 1111)
                m_cmbAnios->removeItem(i);
        SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(AnioC)), 0);
    }
    // Replaces the AnioC stored above by the year the combo really shows, which may differ when
    // AnioC has no entry. An empty combo gives 0.
    cambiaCampania();

    const QScreen *pantalla = QGuiApplication::primaryScreen();
    // On screens wider than 1280 pixels the window gets a 1.3 to 1 shape: an available height of
    // 1040 gives 1000 high by 1300 wide. At 1280 or less it is maximised instead.
    if (pantalla && pantalla->geometry().width() > 1280) {
        const int alto = pantalla->availableGeometry().height() - 40;
        ColocaMarco(this, QRect(pantalla->availableGeometry().topLeft(), QSize(int(alto * 1.3), alto)));
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Must come before the first selection, or the uses list would stay empty until the campaign
    // or the machine changed.
    m_cargando = false;

    llenaMaquinas();
    // A key that no row has selects nothing: m_maquina stays empty, and the buttons that need a
    // machine answer with a message.
    if (m_lvwMaquinas->topLevelItemCount() > 0)
        seleccionaMaquina(MaquinaK.isEmpty() ? m_lvwMaquinas->topLevelItem(0)->data(0, Qt::UserRole).toString()
                                             : MaquinaK);
    exec();
    return m_resultado;
}

void frmMaquinaria::llenaMaquinas()
{
    LlenaListaMaquinas(*BD, m_lvwMaquinas, m_icmbGrupoMaq->currentText());
}

// Compares keys exactly, case included, and stops at the first match. Without a match the
// selection and m_maquina stay as they were.
void frmMaquinaria::seleccionaMaquina(const QString &clave)
{
    for (int i = 0; i < m_lvwMaquinas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwMaquinas->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toString() == clave) {
            const QSignalBlocker b(m_lvwMaquinas);
            m_lvwMaquinas->setCurrentItem(it);
            it->setSelected(true);
            m_lvwMaquinas->scrollToItem(it);
            muestraMaquina();
            return;
        }
    }
}

// Rebuilds m_maquina from an empty object, so no field of the previous machine survives in it.
// Anyone who needs the old key after this call must copy it beforehand, as revision() does.
void frmMaquinaria::muestraMaquina()
{
    const QTreeWidgetItem *it = m_lvwMaquinas->currentItem();
    if (!it)
        return;
    m_maquina = clMaquina();
    // Only a result of 1 counts as read and refills the two lists.
    if (m_maquina.LeeDeMaquinaK(it->data(0, Qt::UserRole).toString()) == 1) {
        llenaRevisiones();
        // Goes through cambiaCampania rather than llenaUsos, so m_campania is taken again from the
        // combo before the query.
        cambiaCampania();
    }
    foco();
}

void frmMaquinaria::llenaRevisiones()
{
    m_lvwRevision->clear();
    AnadeFilas(m_lvwRevision, FilasRevisiones(*BD, m_maquina));
}

void frmMaquinaria::cambiaCampania()
{
    m_campania = short(m_cmbAnios->currentText().left(4).toInt());
    if (!m_cargando)
        llenaUsos();
}

void frmMaquinaria::llenaUsos()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lvwUsos->clear();
    // An empty IdentifM is this dialog's sign for "no machine"; the list then just stays cleared.
    if (!m_maquina.IdentifM.isEmpty())
        AnadeFilas(m_lvwUsos, FilasUsos(*BD, m_maquina, m_campania));
    QApplication::restoreOverrideCursor();
}

void frmMaquinaria::cambiaPestana(int indice)
{
    // Qt reports -1 when no tab is current, which arrives here as 0 and is dropped. So is the page
    // already shown.
    if (indice < 1 || indice > 2 || indice == m_pestana)
        return;
    m_pestana = indice;
    m_paginas->setCurrentWidget(m_fraMaquina[size_t(indice)]);
    foco();
}

// The gate at the head of each action that writes. It takes the focus off the pressed button
// first, and a false result ends the action before anything is read or changed.
bool frmMaquinaria::pideClave()
{
    foco();
    return CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada);
}

void frmMaquinaria::foco()
{
    m_cmdDummy->setFocus();
}

void frmMaquinaria::nuevaMaquina()
{
    if (!pideClave())
        return;
    clMaquina nueva;
    frmMaquinariaNew ficha(this);
    ficha.BD = BD;
    // A variable because MostrarMaquina takes the mode by reference.
    int modo = 1;
    if (ficha.MostrarMaquina(modo, nueva) != 1)
        return;
    llenaMaquinas();
    // The card writes the saved data into nueva when it is accepted, so the key is that of the
    // machine just stored. m_resultado is not touched: adding does not count as the change Mostrar
    // reports.
    seleccionaMaquina(nueva.MaquinaK());
}

void frmMaquinaria::modificaMaquina()
{
    if (!pideClave())
        return;
    if (m_maquina.IdentifM.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay máquina seleccionada"));
        return;
    }
    // The card edits this copy, so cancelling leaves m_maquina as it is. Type, model and
    // identifier come from the machine shown; LeeDeIdmaquina then reads by the identifier from the
    // database.
    clMaquina maquina;
    maquina.GrupoM = m_icmbGrupoMaq->currentText();
    maquina.TipoM = m_maquina.TipoM;
    maquina.MarcaModM = m_maquina.MarcaModM;
    maquina.IdentifM = m_maquina.IdentifM;
    maquina.LeeDeIdmaquina(*BD, maquina.IdentifM);
    frmMaquinariaNew ficha(this);
    ficha.BD = BD;
    int modo = 2;
    if (ficha.MostrarMaquina(modo, maquina) != 1) {
        // The save was refused because the stored machine had changed meanwhile. The list is read
        // again to show what is stored now, under the old key, since no edit of ours was saved.
        if (ficha.CambiadoPorOtro()) {
            const QString clave = m_maquina.MaquinaK();
            llenaMaquinas();
            seleccionaMaquina(clave);
        }
        return;
    }
    llenaMaquinas();
    // Uses the key of the edited copy: type, model or identifier may have changed, and then the
    // old key matches no row.
    seleccionaMaquina(maquina.MaquinaK());
    // Stays until the next Mostrar, so one accepted change is reported even if other actions
    // follow it.
    m_resultado = 500;
}

void frmMaquinaria::eliminaMaquina()
{
    if (!pideClave())
        return;
    if (m_maquina.IdentifM.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay máquina seleccionada"));
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar de la lista la Máquina seleccionada?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    // The database goes first: when the delete fails, the row and m_maquina remain.
    if (!EliminaMaquina(*BD, m_maquina, error)) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar la máquina: ") + error, Mensajes::vbExclamation);
        return;
    }
    const QString clave = m_maquina.MaquinaK();
    for (int i = 0; i < m_lvwMaquinas->topLevelItemCount(); ++i)
        if (m_lvwMaquinas->topLevelItem(i)->data(0, Qt::UserRole).toString() == clave) {
            // takeTopLevelItem hands over ownership of the row, so it has to be deleted here. The
            // loop ends at once because the indexes after it have shifted.
            delete m_lvwMaquinas->takeTopLevelItem(i);
            break;
        }
    // Emptied before another row is selected. If that was the last machine, the empty IdentifM
    // makes the other actions answer that none is selected.
    m_maquina = clMaquina();
    m_lvwRevision->clear();
    m_lvwUsos->clear();
    if (m_lvwMaquinas->topLevelItemCount() > 0)
        seleccionaMaquina(m_lvwMaquinas->topLevelItem(0)->data(0, Qt::UserRole).toString());
}

// Adding needs only a machine; modifying and deleting also need a selected revision. A double
// click on a row enters with 2.
void frmMaquinaria::revision(int indice)
{
    if (!pideClave())
        return;
    if (m_maquina.IdentifM.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay máquina seleccionada"));
        return;
    }
    QString fecha;
    if (indice != 1) {
        if (m_lvwRevision->topLevelItemCount() == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay revisiones para esta máquina"), Mensajes::vbInformation);
            return;
        }
        const QTreeWidgetItem *it = m_lvwRevision->currentItem();
        if (!it) {
            Mensajes::MsgBox(QStringLiteral("No hay revisión seleccionada"), Mensajes::vbInformation);
            return;
        }
        // The date text of column 0, together with the machine, is what identifies the revision to
        // the card and to EliminaRevision. That column must go on showing the date as stored.
        fecha = it->text(0);
    }
    short r = 0;
    if (indice != 3) {
        frmMaquinariaNew ficha(this);
        ficha.BD = BD;
        r = ficha.MostrarRevision(indice, m_maquina, fecha);
    } else if (Mensajes::MsgBox(QStringLiteral("¿Eliminar revisión del ") + fecha + QLatin1Char('?'),
                                Mensajes::vbYesNo | Mensajes::vbQuestion)
               == Mensajes::vbYes) {
        QString error;
        if (EliminaRevision(*BD, m_maquina, fecha, error))
            r = 1;
        else
            Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar la revisión: ") + error, Mensajes::vbExclamation);
    }
    // r is 1 after an accepted card or a completed delete. Cancelling, answering no or a failed
    // delete leaves it at 0, and nothing is reloaded.
    if (r > 0) {
        llenaRevisiones();
        // The last revision shows in the machine list too.
        const QString clave = m_maquina.MaquinaK();
        llenaMaquinas();
        seleccionaMaquina(clave);
    }
}

void frmMaquinaria::exporta(int indice)
{
    // Any index other than 0 and 1 means the uses. An empty list is not exported.
    QTreeWidget *l = indice == 0 ? m_lvwMaquinas : indice == 1 ? m_lvwRevision : m_lvwUsos;
    if (l->topLevelItemCount() > 0)
        ListViewAExcel(l);
}
