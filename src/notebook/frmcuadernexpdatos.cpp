// The data panel of the notebook window, its agenda links, and the parcels
// and enclosures of the notebook.

#include "frmcuadernexp.h"

#include "parcelasce.h"

#include "core/apariencia_ventanas.h"
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "farms/cuadernos.h"
#include "model/clenteagenda.h"
#include "model/clrecintos.h"
#include "model/llenavalores_ventanas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/menuscultivo.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The parcel, enclosure and pick lists are made through this helper, so they share one look.
// Uniform row heights let the view measure a single row for the whole list, which holds only while
// no row is taller than the others.
QTreeWidget *lista(QWidget *padre, const QStringList &columnas)
{
    auto *l = new QTreeWidget(padre);
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setUniformRowHeights(true);
    // QHeaderView emits sectionClicked only when its sections are clickable, and construyeFicha
    // sorts the parcels from that signal.
    l->header()->setSectionsClickable(true);
    AnchoSegunContenido(l);
    return l;
}

// The key of a row travels unseen in the user data of column 0. A null item gives an empty string,
// and so does a row without a key, which eligeFilaLista then handles as an ordinary entity row.
QString claveFila(const QTreeWidgetItem *it)
{
    return it ? it->data(0, Qt::UserRole).toString() : QString();
}

} // namespace

// Builds the data panel once, with its lists and signal connections. It has to run before
// configuraDatos, which fills the grid left empty here, and before whatever moves the focus to
// m_cmdDummy or fills the two lists. Parent widgets own what is created, so nothing is deleted by
// hand.
void frmCuadernExp::construyeFicha()
{
    m_fraFicha = new QFrame(this);
    m_fraFicha->setFrameShape(QFrame::StyledPanel);
    m_fraFicha->installEventFilter(this);
    auto *capa = new QVBoxLayout(m_fraFicha);

    // The text of this label is reused outside the panel: datosPortada prints it as the title of
    // the cover, and cierraPrevia puts it back as the window title.
    m_lblCEGI = new QLabel(m_fraFicha);
    QFont f = m_lblCEGI->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    m_lblCEGI->setFont(f);
    capa->addWidget(m_lblCEGI);
    m_lblCampAzucar = new QLabel(m_fraFicha);
    m_lblCampAzucar->hide();
    capa->addWidget(m_lblCampAzucar);
    auto *cabecera = new QHBoxLayout;
    capa->addLayout(cabecera);
    auto *textos = new QVBoxLayout;
    cabecera->addLayout(textos, 1);
    // More than a display: the text of this label is the notebook code that guardaDatos,
    // muestraParcelas, muestraRecintos and the printing methods pass to the database calls. Adding
    // a prefix or shortening it for looks would change what they read and save.
    m_lblNombre = new QLabel(m_fraFicha);
    QFont fn = m_lblNombre->font();
    fn.setBold(true);
    fn.setPointSize(fn.pointSize() + 1);
    m_lblNombre->setFont(fn);
    m_lblExplotacion = new QLabel(m_fraFicha);
    m_lblExplotacion->setFont(fn);
    m_lblCIFNIF = new QLabel(m_fraFicha);
    m_lblREGEPA = new QLabel(QStringLiteral("REGEPA: "), m_fraFicha);
    m_lblTOLMI = new QLabel(QStringLiteral("TOLMI: "), m_fraFicha);
    m_lblSuperficies = new QLabel(m_fraFicha);
    auto *filaNombre = new QHBoxLayout;
    filaNombre->addWidget(m_lblNombre);
    filaNombre->addSpacing(16);
    filaNombre->addWidget(m_lblExplotacion, 1);
    textos->addLayout(filaNombre);
    auto *filaCif = new QHBoxLayout;
    for (QLabel *l : {m_lblCIFNIF, m_lblREGEPA, m_lblTOLMI})
        filaCif->addWidget(l);
    filaCif->addStretch(1);
    textos->addLayout(filaCif);
    textos->addWidget(m_lblSuperficies);

    // Logo boxes: the integrated-production logo and the certification body's.
    // Each picture is fitted into its box, measured from the box's corner.
    m_lblFondoPI = new QLabel(m_fraFicha);
    m_lblFondoPI->setFixedSize(150, 96);
    m_lblFondoPI->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click on the logo box is caught in eventFilter, which
    // calls eligeFicheroLogo.
    m_lblFondoPI->installEventFilter(this);
    m_imgLogoPI = new QLabel(m_lblFondoPI);
    // With scaled contents the picture fills whatever size the label has, so the size of the label
    // decides the proportions seen. datosPortada measures this same label to size the logo on the
    // cover.
    m_imgLogoPI->setScaledContents(true);
    m_marcoPI = new QWidget(m_lblFondoPI);
    m_marcoPI->setGeometry(0, 0, 0, 0);
    m_imgControl = new QLabel(m_fraFicha);
    m_imgControl->hide();
    auto *logoEnt = new QVBoxLayout;
    m_lblImgLogo = new QLabel(QStringLiteral("Entidad de Control y Certificación:"), m_fraFicha);
    m_lblFondo = new QLabel(m_fraFicha);
    m_lblFondo->setFixedSize(150, 76);
    m_lblFondo->setFrameShape(QFrame::Box);
    m_imgLogoECI = new QLabel(m_lblFondo);
    m_imgLogoECI->setScaledContents(true);
    m_marcoECI = new QWidget(m_lblFondo);
    m_marcoECI->setGeometry(0, 0, 0, 0);
    m_imgLogoECI->hide();
    logoEnt->addWidget(m_lblImgLogo);
    logoEnt->addWidget(m_lblFondo);
    cabecera->addLayout(logoEnt);
    cabecera->addWidget(m_lblFondoPI, 0, Qt::AlignTop);

    m_panelDatos = new QWidget(m_fraFicha);
    // The grid stays empty until configuraDatos places its rows: captions in column 0, text boxes
    // in the stretching column 1 and agenda buttons in column 2.
    m_gridDatos = new QGridLayout(m_panelDatos);
    m_gridDatos->setContentsMargins(0, 4, 0, 4);
    m_gridDatos->setVerticalSpacing(2);
    m_gridDatos->setColumnMinimumWidth(0, 270);
    m_gridDatos->setColumnStretch(1, 1);
    capa->addWidget(m_panelDatos);

    // A resting place for the keyboard focus, used after commands so that it does not stay in a
    // text box or list. It is shrunk to nothing instead of hidden because a hidden widget cannot
    // hold the focus.
    m_cmdDummy = new QPushButton(m_fraFicha);
    m_cmdDummy->setFixedSize(0, 0);
    m_cmdDummy->setFlat(true);

    // Warnings of missing records.
    m_fraAviso = new QFrame(m_fraFicha);
    m_fraAviso->setFrameShape(QFrame::Box);
    m_fraAviso->setStyleSheet(QStringLiteral("QFrame { background-color: rgb(255, 255, 192); }"));
    auto *aviso = new QVBoxLayout(m_fraAviso);
    aviso->setContentsMargins(6, 3, 6, 3);
    aviso->setSpacing(1);
    auto *ver = new QLabel(QStringLiteral("(ver detalles abajo)"), m_fraAviso);
    m_lblNoTF = new QLabel(QStringLiteral("Alguna parcela no tene fichas de Tratamientos y/o Fertilizaciones"), m_fraAviso);
    m_lblNoEstima = new QLabel(QStringLiteral("En alguna parcela falta la producción final y estima de producción. "
                                              "Para introducir la estima de producción abra una ficha de operación: "
                                              "'Fecha y estima de producción' "),
                               m_fraAviso);
    m_lblNoEstima->setWordWrap(true);
    // Both warnings start hidden inside a hidden frame; muestraParcelas shows the frame and then
    // the lines that apply.
    for (QLabel *l : {m_lblNoTF, m_lblNoEstima}) {
        l->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
        l->hide();
    }
    aviso->addWidget(ver);
    aviso->addWidget(m_lblNoTF);
    aviso->addWidget(m_lblNoEstima);
    m_fraAviso->hide();
    capa->addWidget(m_fraAviso);

    // Parcels and enclosures.
    m_tabs = new QTabWidget(m_fraFicha);
    capa->addWidget(m_tabs, 1);
    // The order of these columns is relied on by position: dobleClicParcela reads column 1,
    // datosPortada reads 7 and 8, and creaRegistrosNoAplica hands on the texts of all columns in
    // this order. A column inserted or moved here has to be followed there.
    const QStringList colParcelas{QStringLiteral("Nº Orden"), QStringLiteral("Id. Parc"),
                                  QStringLiteral("Id. Parc. Agrícola"), QStringLiteral("Cód. Parc. Agrícola"),
                                  QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                                  QStringLiteral("Superf. Parc. agrícola"), QStringLiteral("Cultivo"),
                                  QStringLiteral("NoCultivo"), QStringLiteral("Aplicaciones Fito."),
                                  QStringLiteral("Fertilización"), QStringLiteral("Estima producción"),
                                  QStringLiteral("Producción final")};
    // dobleClicRecinto takes the parcel identifier from column 12, and the column hiding below
    // works on 8 and 10, so these positions are fixed as well.
    const QStringList colRecintos{QStringLiteral("Nº orden  /  Id. PARCELA AGRÍCOLA en Parvel"),
                                  QStringLiteral("Cultivado en parc. agrícola"), QStringLiteral("Provincia"),
                                  QStringLiteral("Municipio"), QStringLiteral("Poligono"), QStringLiteral("Parcela"),
                                  QStringLiteral("Recinto"), QStringLiteral("Subrecinto"),
                                  QStringLiteral("Superf. total Recinto (Ha)"), QStringLiteral("Cultivado en recinto (Ha)"),
                                  QStringLiteral("Zona Vulnerable"), QStringLiteral("Uso SIGPAC"),
                                  QStringLiteral("Id. Parcela en Parvel")};
    // The entry at 0 is a filler: the pages, and the label and button arrays that go with them,
    // are counted from 1.
    const QString titulos[3] = {QString(), QStringLiteral("Parcelas Agrícolas"),
                                QStringLiteral("Parcelas Agrícolas y Referencias identificativas de recintos SIGPAC")};
    // Page 1 holds the parcels and page 2 the enclosures. The same number reaches imprimeLista and
    // listaAExcel through the lambdas, which copy i because the loop variable is gone by the time
    // a button is clicked.
    for (int i = 1; i <= 2; ++i) {
        auto *pagina = new QWidget(m_tabs);
        auto *cp = new QVBoxLayout(pagina);
        auto *fila = new QHBoxLayout;
        m_lblPAyRec[size_t(i)] = new QLabel(titulos[i], pagina);
        m_cmdImpLista[size_t(i)] = BotonComando(pagina, QStringLiteral("Imprimir"));
        m_cmdExcel[size_t(i)] = BotonComando(pagina, QStringLiteral("Excel"));
        m_cmdExcel[size_t(i)]->setToolTip(QStringLiteral("Exportar a Excel"));
        fila->addWidget(m_lblPAyRec[size_t(i)], 1);
        if (i == 1) {
            // The selector sits on the parcel page but reloads both lists. Its entries must stay
            // 1, 2, 3 in that order: the handler below reads the stored number, while
            // compruebaCuaderno and opcionesFichas work it out as the current index plus one.
            m_cmbCiclo = new QComboBox(pagina);
            for (int c = 1; c <= 3; ++c)
                m_cmbCiclo->addItem(QStringLiteral("Ciclo %1").arg(c), c);
            m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
            m_cmbCiclo->hide();
            fila->addWidget(m_cmbCiclo);
        }
        fila->addWidget(m_cmdImpLista[size_t(i)]);
        fila->addWidget(m_cmdExcel[size_t(i)]);
        cp->addLayout(fila);
        QTreeWidget *l = lista(pagina, i == 1 ? colParcelas : colRecintos);
        l->setObjectName(i == 1 ? QStringLiteral("lvwParcelas") : QStringLiteral("lvwRecintos"));
        cp->addWidget(l, 1);
        if (i == 1)
            m_lvwParcelas = l;
        else
            m_lvwRecintos = l;
        m_tabs->addTab(pagina, i == 1 ? QStringLiteral("Parcelas Agrícolas") : QStringLiteral("Recintos SIGPAC"));
        connect(m_cmdImpLista[size_t(i)], &QPushButton::clicked, this, [this, i] { imprimeLista(i); });
        connect(m_cmdExcel[size_t(i)], &QPushButton::clicked, this, [this, i] { listaAExcel(i); });
    }
    m_lvwParcelas->setCursor(Qt::PointingHandCursor);
    m_lvwParcelas->setToolTip(QStringLiteral("Hacer 'doble clic' sobre el nombre de una parcela para ver sus datos.  "
                                             "Hacer 'clic' sobre una cabecera de columna para ordenar por ese criterio"));
    // Column 0 gets 70 pixels, columns 1 and 3 get 170, and 2, 6 and 7 get 120; the widths of the
    // others are not set here.
    for (int c : {0, 1, 2, 3, 6, 7})
        m_lvwParcelas->setColumnWidth(c, c == 0 ? 70 : (c == 1 || c == 3 ? 170 : 120));
    // Only the headings change to square metres for these crops; no figure is converted here, so
    // the values must already come in that unit.
    if (CultivoBD == QLatin1String("FlorCortada") || CultivoBD == QLatin1String("Horticolas")) {
        m_lvwRecintos->headerItem()->setText(8, QStringLiteral("Total Recinto (m²)"));
        m_lvwRecintos->headerItem()->setText(9, QStringLiteral("Cultivado (m²)"));
    }
    // A hidden column keeps its index, so column 12 is still the parcel identifier that
    // dobleClicRecinto reads.
    m_lvwRecintos->setColumnHidden(8, true);
    m_lvwRecintos->setColumnHidden(10, true);
    m_lvwRecintos->setColumnWidth(0, 220);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { m_cmdDummy->setFocus(); });
    connect(m_lvwParcelas, &QTreeWidget::itemDoubleClicked, this, [this] { dobleClicParcela(); });
    connect(m_lvwRecintos, &QTreeWidget::itemDoubleClicked, this, [this] { dobleClicRecinto(); });
    // The header counts its sections from 0 and the sorting helper is given them from 1, so a
    // click on the first heading passes 1. Sorting can carry the selected row out of sight, hence
    // the scroll back to it.
    connect(m_lvwParcelas->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (m_lvwParcelas->topLevelItemCount() == 0)
            return;
        OrdenaListView(m_lvwParcelas, c + 1, m_columnaOrdenParc);
        if (m_lvwParcelas->currentItem())
            m_lvwParcelas->scrollToItem(m_lvwParcelas->currentItem());
    });
    // The activated signal comes only from a choice made by the user, so setting the selector from
    // code does not reload the lists. The cycle is stored before the two fills because both read
    // m_ciclo.
    connect(m_cmbCiclo, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || m_lvwLista->topLevelItemCount() == 0)
            return;
        m_ciclo = short(m_cmbCiclo->itemData(i).toInt());
        muestraParcelas();
        muestraRecintos();
    });

    // The pick list of agenda entities and adviser kinds.
    m_lvwListaDPAg = lista(m_fraFicha, {QStringLiteral("Dato"), QStringLiteral("Cif-Nif")});
    m_lvwListaDPAg->setObjectName(QStringLiteral("lvwListaDPAg"));
    m_lvwListaDPAg->setColumnWidth(0, 300);
    m_lvwListaDPAg->resize(440, 200);
    m_lvwListaDPAg->hide();
    m_lvwListaDPAg->installEventFilter(this);
    connect(m_lvwListaDPAg, &QTreeWidget::itemDoubleClicked, this, [this] { eligeFilaLista(); });
}

// ---- Data panel

bool frmCuadernExp::configuraDatos()
{
    // All twelve sets of caption, box and button are created even when the stored design has fewer
    // entries or cannot be read, so the loops from 1 to 12 elsewhere can rely on the pointers.
    // Entry i - 1 of the design feeds slot i. Call it once: a second call would add a new set of
    // widgets on top of the first.
    QList<DatoPanelCE> datos;
    const bool leido = LeeDisenoDatosCE(datos);
    QGridLayout *grid = m_gridDatos;
    // The agenda window is reached through a registered callback that may be empty; in that case
    // the agenda buttons are disabled.
    const bool conAgenda = !Ventanas().Agenda.Vacia();
    for (int i = 1; i <= 12; ++i) {
        m_lblDato[size_t(i)] = new QLabel(m_panelDatos);
        m_txtDato[size_t(i)] = new QLineEdit(m_panelDatos);
        m_cmdAgenda[size_t(i)] = BotonComando(m_panelDatos, QStringLiteral("Agenda"));
        m_txtDato[size_t(i)]->setObjectName(QStringLiteral("txtDato_%1").arg(i));
        m_txtDato[size_t(i)]->installEventFilter(this);
        connect(m_cmdAgenda[size_t(i)], &QPushButton::clicked, this, [this, i] { botonAgenda(i); });
        const bool hay = i <= datos.size();
        const DatoPanelCE d = hay ? datos.at(i - 1) : DatoPanelCE();
        m_tipoEntrada[size_t(i)] = d.TipoEntrada;
        m_tipoAgenda[size_t(i)] = d.TipoAgenda;
        m_lblDato[size_t(i)]->setText(d.Titulo);
        QLineEdit *t = m_txtDato[size_t(i)];
        // The entry type decides how a box is filled. Types 1 to 3 are typed in, types below 1 are
        // locked, and higher ones are read-only because pulsaDato fills them from a click. Type 2,
        // for example, gets the text cursor and type 5 the pointing hand.
        t->setReadOnly(d.TipoEntrada < 1 || d.TipoEntrada > 3);
        t->setCursor(d.TipoEntrada < 1 ? Qt::ForbiddenCursor
                                       : (d.TipoEntrada <= 3 ? Qt::IBeamCursor : Qt::PointingHandCursor));
        // Boxes stay disabled until modoEdicion turns editing on.
        t->setEnabled(false);
        // Slot 9 is kept out of sight whatever the design says, since its tax number is shown in
        // m_lblCIFNIF. The hidden box still holds the value that guardaDatos saves and
        // actualizaParcelas passes on. Positions count from 1, so position 1 lands in grid row 0
        // and position 0 means not shown.
        const bool visible = hay && d.Posicion > 0 && i != 9;
        if (visible) {
            grid->addWidget(m_lblDato[size_t(i)], d.Posicion - 1, 0);
            grid->addWidget(t, d.Posicion - 1, 1);
            grid->addWidget(m_cmdAgenda[size_t(i)], d.Posicion - 1, 2);
        }
        m_lblDato[size_t(i)]->setVisible(visible);
        t->setVisible(visible);
        m_cmdAgenda[size_t(i)]->setVisible(visible && d.TipoAgenda > 0);
        m_cmdAgenda[size_t(i)]->setEnabled(conAgenda);
    }
    for (int i : {11, 12}) {
        QPalette p = m_lblDato[size_t(i)]->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        m_lblDato[size_t(i)]->setPalette(p);
    }
    // The rows come after the frame was laid out: the frame learns their height.
    m_panelDatos->setMinimumHeight(m_gridDatos->sizeHint().height());
    if (!leido) {
        Mensajes::MsgBox(QStringLiteral("Error al leer configuración ") + m_tituloCuaderno, Mensajes::vbExclamation);
        return false;
    }
    return true;
}

void frmCuadernExp::limpiaDatos()
{
    // This also drops the notebook code that other methods take from the label. leeDatos does not
    // put it back, so the label has to be set again before anything is saved, listed or printed.
    m_lblNombre->clear();
    m_lblCIFNIF->clear();
    // The holder's register numbers go with the rest: a blank panel shows
    // none of another holder's data.
    for (int i = 1; i <= 12; ++i)
        m_txtDato[size_t(i)]->clear();
    m_lblREGEPA->setText(QStringLiteral("REGEPA: "));
    m_lblTOLMI->setText(QStringLiteral("TOLMI: "));
}

void frmCuadernExp::leeDatos(const QString &codigo)
{
    // Clearing first means that both early returns below, for a notebook without data and for a
    // database error, leave a blank panel and not the values of the notebook shown before.
    limpiaDatos();
    m_imgLogoECI->hide();
    m_cifNifTitular.clear();
    ValoresCE v;
    try {
        if (!LeeDatosCE(*BD, codigo, v))
            return;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    for (int i = 1; i <= 12; ++i)
        m_txtDato[size_t(i)]->setText(v[size_t(i)]);
    // Value 9 is the tax number of the holder. A copy is kept because pulsaDato passes it to the
    // agenda when a new holder record is opened.
    m_cifNifTitular = v[9];
    if (!v[9].isEmpty())
        m_lblCIFNIF->setText(QStringLiteral("Cif/Nif: ") + v[9]);
    m_lblREGEPA->setText(QStringLiteral("REGEPA: ") + v[11]);
    m_lblTOLMI->setText(QStringLiteral("TOLMI: ") + v[12]);
    // The logo comes last because it is looked up from the text of box 8, which has just been
    // filled.
    cargaLogoEntidad();
}

bool frmCuadernExp::guardaDatos(const QString &Antes)
{
    // Collects the boxes under the same numbers leeDatos uses, so slot 0 of the array stays
    // unused, and saves them under the code in m_lblNombre and the year in m_anio. A database
    // error is reported with the caller's text in front and turned into false, which lets
    // hayCuadernoPortada stop before printing.
    ValoresCE v;
    for (int i = 1; i <= 12; ++i)
        v[size_t(i)] = m_txtDato[size_t(i)]->text();
    try {
        GuardaDatosCE(*BD, m_lblNombre->text(), m_anio, v);
        return true;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(Antes + QStringLiteral("No se han guardado los datos del cuaderno: ") + e.Description(),
                         Mensajes::vbExclamation);
        return false;
    }
}

void frmCuadernExp::modoEdicion(bool editando)
{
    // The one switch between viewing and editing: it keeps the menu action, the toolbar action and
    // the boxes in step. It saves nothing, so a caller that ends an edit has to store the data
    // itself.
    m_editando = editando;
    Accion(QStringLiteral("mnuEditar"))->setChecked(editando);
    Accion(QStringLiteral("Editar"))->setChecked(editando);
    for (int i = 1; i <= 12; ++i)
        m_txtDato[size_t(i)]->setEnabled(editando);
    // The notebook list and the year are locked during an edit, so that the selection cannot move
    // to another notebook while the boxes hold unsaved text.
    m_lvwLista->setEnabled(!editando);
    m_cmbAnios->setEnabled(!editando);
    // A pick list left open would still write its next choice into a box after editing has ended.
    if (!editando)
        cierraListaDato();
    if (m_lvwLista->isEnabled())
        m_lvwLista->setFocus();
    else
        m_cmdDummy->setFocus();
}

void frmCuadernExp::cargaLogoEntidad()
{
    // Both pictures are emptied before the lookup, so an entity without a stored picture does not
    // keep the logo of the previous one. The lookup goes by the entity name in box 8 and takes the
    // path from DATO15.
    m_imgControl->clear();
    m_imgLogoECI->clear();
    const QString ruta = LeeValorTabla(*BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"),
                                       m_txtDato[8]->text(), QString(), QString(), 0, QStringLiteral("DATO15"));
    if (ruta.isEmpty())
        return;
    // When leeDatos calls this, limpiaDatos has just emptied the label, so the code is taken from
    // the first column of the selected row instead. With no row selected it is empty, and the
    // caption falls to the certification body.
    const QString codigo = m_lblNombre->text().isEmpty() ? m_lvwLista->currentItem() ? m_lvwLista->currentItem()->text(0)
                                                                                     : QString()
                                                         : m_lblNombre->text();
    m_lblImgLogo->setText(codigo.endsWith(QLatin1String("XX")) ? QStringLiteral("Asoc. Agricultores P.I.")
                                                               : QStringLiteral("Entidad de Control y Certificación:"));
    // The stored value X is not a file name and is passed on as an empty path. The size given is
    // that of the box, so the picture is fitted to it.
    CargaImagenAjustada(ruta == QLatin1String("X") ? QString() : ruta, m_imgLogoECI, m_imgControl, m_marcoECI,
                        short(m_lblFondo->width()), short(m_lblFondo->height()));
    // leeDatos hides the picture before reading, so it has to be shown again here.
    m_imgLogoECI->show();
}

bool frmCuadernExp::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events from the logo box, the panel, the pick list and the twelve text boxes all arrive
    // here. Returning true ends the event; returning false lets the widget handle it as usual.
    if (objeto == m_lblFondoPI && evento->type() == QEvent::MouseButtonRelease) {
        eligeFicheroLogo();
        return true;
    }
    if (objeto == m_fraFicha) {
        // Only a click on the frame's own background, not one a control
        // inside it passed on.
        if (evento->type() == QEvent::MouseButtonRelease
            && !m_fraFicha->childAt(static_cast<QMouseEvent *>(evento)->position().toPoint()))
            editar();
        else if (evento->type() == QEvent::MouseMove && m_lvwListaDPAg->isVisible())
            cierraListaDato();
        return false;
    }
    if (objeto == m_lvwListaDPAg && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The index is taken before the choice is applied, because eligeFilaLista ends by
            // giving the focus back to the same box. Moving on afterwards lets the next box win: a
            // choice made with Enter for box 4 leaves the focus in box 5. Boxes 10 to 12 do not
            // move on.
            const int i = m_datoActual;
            eligeFilaLista();
            if (i <= 9) {
                m_datoActual = i + 1;
                m_txtDato[size_t(m_datoActual)]->setFocus();
            }
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            cierraListaDato();
            return true;
        }
        return false;
    }
    for (int i = 1; i <= 12; ++i) {
        if (objeto != m_txtDato[size_t(i)])
            continue;
        if (evento->type() == QEvent::MouseButtonRelease) {
            // The event is not consumed, so the box still places its cursor after pulsaDato has
            // run.
            pulsaDato(i);
            return false;
        }
        if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (k->text() == QLatin1String("'") || k->text() == QLatin1String("\""))
                return true;
            if (k->key() == Qt::Key_Down && i <= 9) {
                // m_datoActual moves together with the focus, because abreListaDato,
                // eligeFilaLista and cierraListaDato act on that index and not on the focused
                // widget.
                m_datoActual = i + 1;
                m_txtDato[size_t(i + 1)]->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_Up && i >= 2) {
                m_datoActual = i - 1;
                m_txtDato[size_t(i - 1)]->setFocus();
                return true;
            }
            // Delete empties the whole box, not one character. It is handled here because boxes
            // filled from a list are read-only and would ignore the key; locked data of type 0 are
            // left alone.
            if (k->key() == Qt::Key_Delete && m_tipoEntrada[size_t(i)] != 0) {
                m_txtDato[size_t(i)]->clear();
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmCuadernExp::pulsaDato(int i)
{
    // Sends a click on a box to what its entry type asks for: 0 explains where the datum is
    // changed, 4 asks for a date, 5 to 399 open a list and 401 upwards fetch the register numbers.
    // Typed boxes, 1 to 3, need nothing more. The index is stored first because abreListaDato
    // reads it.
    m_datoActual = i;
    const short tipo = m_tipoEntrada[size_t(i)];
    if (tipo == 0) {
        if (i == 2)
            Mensajes::MsgBox(QStringLiteral("Modifique este dato en 'Gestión de Operadores' y aplíquelo a los cuadernos "
                                            "afectados"));
        else
            Mensajes::MsgBox(QStringLiteral("Para modificar este dato debe crear de nuevo el cuaderno"),
                             Mensajes::vbInformation);
    } else if (tipo == 4) {
        if (Ventanas().IntroFecha.Vacia())
            return;
        QString inicio = m_txtDato[size_t(i)]->text();
        // The dialog needs a valid starting date. If the box holds none, one is made from the day
        // and month in FechaIniCamp plus the notebook year: 01/10 with 2023 would give 01/10/2023.
        if (!LeeFechaDMA(inicio).isValid())
            inicio = FechaIniCamp + QLatin1Char('/') + QString::number(m_anio);
        QString fecha;
        // The box changes only when the dialog returns a positive result, so leaving it otherwise
        // keeps the old date.
        if (Ventanas().IntroFecha(inicio, QStringLiteral("Fecha apertura cuaderno"), m_anio, fecha, QStringLiteral("Todos"))
            > 0)
            m_txtDato[size_t(i)]->setText(fecha);
    } else if (tipo >= 5 && tipo <= 399) {
        abreListaDato();
    } else if (tipo >= 401) {
        // The register numbers belong to the agenda record of the holder named in box 3, so they
        // are changed there and not typed here. If no record exists, the user is offered a new one
        // with the name and tax number passed along.
        const QString titular = m_txtDato[3]->text();
        if (ExisteEnteAgenda(*BD, 3, titular)) {
            botonAgenda(3);
        } else if (Mensajes::MsgBox(QStringLiteral("No hay ficha agenda para el Titular explotación. ¿Abrir ficha ahora?"),
                                    Mensajes::vbQuestion | Mensajes::vbYesNo)
                   == Mensajes::vbYes) {
            Ventanas().Agenda(*BD, titular, 3, true, m_cifNifTitular);
        }
        QString regepa, tolmi;
        // Read again whichever way the question above went, since the agenda may have changed
        // them. The values appear twice, in boxes 11 and 12 and in the header labels, and both
        // places are updated together.
        LeeRegistrosTitularCE(*BD, titular, regepa, tolmi);
        m_txtDato[11]->setText(regepa);
        m_txtDato[12]->setText(tolmi);
        m_lblREGEPA->setText(QStringLiteral("REGEPA: ") + regepa);
        m_lblTOLMI->setText(QStringLiteral("TOLMI: ") + tolmi);
    }
}

void frmCuadernExp::abreListaDato()
{
    const int i = m_datoActual;
    const short tipo = m_tipoEntrada[size_t(i)];
    const short agenda = m_tipoAgenda[size_t(i)];
    QLineEdit *caja = m_txtDato[size_t(i)];
    m_lvwListaDPAg->clear();
    // Type 10 opens no list: each click steps the box from empty to Si, from Si to No, and from No
    // or any other text back to empty.
    if (tipo == 10) {
        const QString t = caja->text();
        caja->setText(t.isEmpty() ? QStringLiteral("Si") : (t == QLatin1String("Si") ? QStringLiteral("No") : QString()));
        return;
    }
    if (tipo == 5) {
        LlenaListaAgenda(*BD, m_lvwListaDPAg, agenda, true, true, true);
    } else if (tipo == 57) {
        // The kinds stand at 1 to 3; the first is offered in "Operador" mode only.
        for (int k = TipoConvenio == QLatin1String("Operador") ? 1 : 2; k <= 3; ++k) {
            // The key is K followed by the name of the kind. As long as no name is a single digit
            // from 0 to 3, it cannot be mistaken for the commands K0 to K3, and eligeFilaLista
            // copies the row text into the box.
            auto *it = new QTreeWidgetItem(m_lvwListaDPAg, {TiposAsesor[size_t(k)]});
            it->setData(0, Qt::UserRole, QStringLiteral("K") + TiposAsesor[size_t(k)]);
        }
    } else {
        // The remaining list types have no rows to offer; they ask whether to open the agenda for
        // a new entry of this kind, and the list stays closed.
        if (Ventanas().Agenda.Vacia())
            return;
        if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG04")), Mensajes::vbYesNo) == Mensajes::vbYes)
            Ventanas().Agenda(*BD, QString(), agenda, true, QString());
        return;
    }
    // The list opens at the box, or ends at it when it would leave the panel.
    const QPoint arriba = caja->mapTo(m_fraFicha, QPoint(0, 0));
    // Positions are measured in m_fraFicha, the parent of the list. In a panel 600 high, a box 22
    // high at 500 and a list of 200 would reach 700, so the list starts at 500 + 22 - 200 = 322
    // and ends level with the box. The later limit of 0 keeps its top inside a short panel.
    int y = arriba.y();
    if (y + m_lvwListaDPAg->height() > m_fraFicha->height())
        y = arriba.y() + caja->height() - m_lvwListaDPAg->height();
    m_lvwListaDPAg->move(arriba.x(), std::max(0, y));
    SeleccionaEnListView(true, m_lvwListaDPAg, caja->text(), 1);
    m_lvwListaDPAg->show();
    // The list overlaps sibling widgets of the panel, so it has to be brought to the front.
    m_lvwListaDPAg->raise();
    m_lvwListaDPAg->setFocus();
}

void frmCuadernExp::cierraListaDato()
{
    // Leaving early when the list is already hidden lets modoEdicion and eligeFilaLista call this
    // without checking, and keeps the focus where it is in that case.
    if (!m_lvwListaDPAg->isVisible())
        return;
    m_lvwListaDPAg->hide();
    m_txtDato[size_t(m_datoActual)]->setFocus();
}

void frmCuadernExp::eligeFilaLista()
{
    // Applies the chosen row to the box in m_datoActual. Keys K0 to K3 are commands and other rows
    // are values to copy; both ways end by closing the list. The double click and the Enter key
    // share this path.
    QTreeWidgetItem *it = m_lvwListaDPAg->currentItem();
    if (!it)
        return;
    const int i = m_datoActual;
    const short t = m_tipoAgenda[size_t(i)];
    const QString clave = claveFila(it);
    QLineEdit *caja = m_txtDato[size_t(i)];
    if (clave == QLatin1String("K0")) {
        // The box gets one space, not an empty text; botonAgenda trims before its check and so
        // still takes it as not filled in.
        caja->setText(QStringLiteral(" "));
    } else if (clave == QLatin1String("K1")) {
        Ventanas().Agenda(*BD, QString(), t, true, QString());
    } else if (clave == QLatin1String("K2")) {
        // K2 gives box 4 the holder's name from box 3, copies the agenda entry to match and then
        // brings the parcels into line with box 4.
        m_txtDato[4]->setText(m_txtDato[3]->text());
        CopiaEnteAgenda3a1(*BD, m_txtDato[3]->text());
        actualizaParcelas(m_txtDato[4]->text());
    } else if (clave == QLatin1String("K3")) {
        // K3 goes the other way, from box 4 to the holder in box 3. The holder's name also stands
        // in column 1 of the notebook list and in the header label, so those two are changed with
        // it.
        m_txtDato[3]->setText(m_txtDato[4]->text());
        CopiaEnteAgenda1a3(*BD, m_txtDato[4]->text());
        if (m_lvwLista->currentItem())
            m_lvwLista->currentItem()->setText(1, m_txtDato[4]->text());
        m_lblExplotacion->setText(m_txtDato[4]->text());
    } else {
        const QString nombre = it->text(0);
        const QString cif = it->text(1);
        if (t == 3) {
            // A holder is accepted only with a tax number of exactly nine characters. With eight,
            // or none, the box keeps its old name and the agenda opens on that entity so that the
            // number can be completed.
            if (cif.size() == 9) {
                caja->setText(nombre);
                // Box 9 is not visible, but guardaDatos and actualizaParcelas take the number from
                // it, so it must change together with the name.
                m_txtDato[9]->setText(cif);
                m_lblCIFNIF->setText(QStringLiteral("Cif/Nif: ") + cif);
                if (m_lvwLista->currentItem())
                    m_lvwLista->currentItem()->setText(1, nombre);
                m_lblExplotacion->setText(nombre);
            } else {
                Mensajes::MsgBox(QStringLiteral("Debe introducir el CIF/NIF del Titular la agenda"));
                Ventanas().Agenda(*BD, nombre, 3, true, QString());
            }
        } else {
            caja->setText(nombre);
            if (t == 1)
                actualizaParcelas(nombre);
            else if (i == 4)
                actualizaParcelas(m_txtDato[4]->text());
        }
    }
    // Done after the box has its new text, because cargaLogoEntidad looks the picture up by what
    // box 8 holds.
    if (t == 6)
        cargaLogoEntidad();
    cierraListaDato();
}

void frmCuadernExp::actualizaParcelas(const QString &valor)
{
    // Parcels are touched only when ModoInicio is 0. The change goes to the database at once,
    // without waiting for guardaDatos; if it fails the user is told and the box keeps the new
    // name.
    if (ModoInicio != 0)
        return;
    try {
        ActualizaParcelasTitularCE(*BD, valor, m_txtDato[9]->text(), m_anio);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido actualizar el representante en las parcelas: ") + e.Description(),
                         Mensajes::vbExclamation);
    }
}

void frmCuadernExp::botonAgenda(int i)
{
    if (Ventanas().Agenda.Vacia())
        return;
    // Checked before the edit is ended, so an empty box gives only a message and leaves the
    // editing state as it was.
    if (m_txtDato[size_t(i)]->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar el dato antes"), Mensajes::vbInformation);
        return;
    }
    // The agenda is opened only once the edit in progress has been closed; if that does not
    // succeed, the window stays as it is.
    if (!terminaEdicion())
        return;
    Ventanas().Agenda(*BD, m_txtDato[size_t(i)]->text(), m_tipoAgenda[size_t(i)], false, QString());
    // The agenda record holds the picture path, which may have been changed there even though the
    // name in the box is the same.
    if (m_tipoAgenda[size_t(i)] == 6)
        cargaLogoEntidad();
    m_cmdDummy->setFocus();
}

// ---- Parcels and enclosures

void frmCuadernExp::muestraParcelas()
{
    // The warnings are taken down before reading, so those of the notebook or cycle shown before
    // cannot remain.
    m_fraAviso->hide();
    m_lblNoTF->hide();
    m_lblNoEstima->hide();
    QList<FilaVista> filas;
    QString faltas;
    const QString codigo = m_lblNombre->text();
    short r = LlenaParcelasCE(*BD, codigo, m_anio, m_ciclo, true, filas, faltas);
    // A result of -2 means that some parcels have no order number. The conditions run from left to
    // right, so pideClave is asked only after the user has said yes. If either is refused, the
    // rows already read are shown as they are.
    if (r == -2
        && Mensajes::MsgBox(QStringLiteral("Algunas parcelas del cuederno no estan numeradas. \r"
                                           "¿Desea renumerarlas automaticamente '01, 02...'?"),
                            Mensajes::vbQuestion | Mensajes::vbYesNo)
               == Mensajes::vbYes
        && pideClave()) {
        QString error;
        if (!RenumeraParcelasCE(*BD, codigo, m_anio, error))
            Mensajes::MsgBox(error);
        LlenaParcelasCE(*BD, codigo, m_anio, m_ciclo, true, filas, faltas);
    }
    m_lvwParcelas->clear();
    AnadeFilas(m_lvwParcelas, filas);
    // New rows come in the order they were read, so the sort the user picked by heading is applied
    // again. A negative column means that none has been picked.
    if (m_columnaOrdenParc >= 0) {
        const Qt::SortOrder orden = m_lvwParcelas->header()->sortIndicatorOrder();
        m_lvwParcelas->sortItems(m_columnaOrdenParc, orden);
    }
    // The flags come as four characters, with 0000 for nothing missing. With 0111 the first pair
    // is not 00 and the last pair is 11, so both warnings show; with 1000 only the first does. The
    // production warning needs both of its flags.
    if (faltas != QLatin1String("0000")) {
        m_fraAviso->show();
        m_lblNoTF->setVisible(faltas.left(2) != QLatin1String("00"));
        m_lblNoEstima->setVisible(faltas.mid(2, 2) == QLatin1String("11"));
    }
}

void frmCuadernExp::muestraRecintos()
{
    m_lvwRecintos->clear();
    clRecintos recintos;
    recintos.LeeRecintosCE(*BD, m_lblNombre->text(), QString(), m_anio, m_ciclo);
    try {
        // Each row is put together with its main text as column 0 and the rest after it, which
        // gives the column order set in construyeFicha. If this step throws, the failure is noted
        // and the list, emptied above, stays empty.
        QList<FilaVista> filas;
        for (const auto &f : recintos.FilasLista(QStringLiteral("CE")))
            filas.append({f.clave, QStringList{f.texto} + f.columnas, QString()});
        AnadeFilas(m_lvwRecintos, filas);
        // The totals come from the enclosures just read and are reused by imprimeLista as part of
        // its footer, so this method has to run before a list is printed.
        m_lblSuperficies->setText(recintos.TextoTotales(TipoConvenio.isEmpty() ? QStringLiteral("en explotación")
                                                                              : QStringLiteral("en P.Integrada")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void frmCuadernExp::imprimeLista(int i)
{
    m_cmdDummy->setFocus();
    QTreeWidget *l = i == 1 ? m_lvwParcelas : m_lvwRecintos;
    if (l->topLevelItemCount() == 0)
        return;
    QString titulo = m_lblPAyRec[size_t(i)]->text() + QStringLiteral(" de ") + m_tituloCuaderno + QStringLiteral(": ")
        + m_lblNombre->text();
    if (CultivoAct == QLatin1String("Horticolas"))
        titulo += m_cmbCiclo->currentText();
    // For twelve parcels the footer starts with "12 Parcelas Agrícolas." and goes on with the
    // totals that muestraRecintos left in the label.
    const QString pie = QString::number(l->topLevelItemCount())
        + (i == 1 ? QStringLiteral(" Parcelas Agrícolas.  ") : QStringLiteral(" Recintos.  ")) + m_lblSuperficies->text();
    ImprimeListViewConDialogo(this, l, {.Titulo = titulo, .Pie = pie});
}

void frmCuadernExp::listaAExcel(int i)
{
    m_cmdDummy->setFocus();
    QTreeWidget *l = i == 1 ? m_lvwParcelas : m_lvwRecintos;
    // Unlike imprimeLista, which simply returns, an empty list is reported here.
    if (l->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay datos que exportar"), Mensajes::vbExclamation);
        return;
    }
    ListViewAExcel(l);
}

void frmCuadernExp::dobleClicParcela()
{
    QTreeWidgetItem *it = m_lvwParcelas->currentItem();
    if (!it)
        return;
    // The result joins the text of column 1 with the key of the row, and it is set before the
    // window closes. It is filled in only for the origins MAIN and MULTI; from elsewhere the
    // double click just closes the window.
    if (m_origen == QLatin1String("MAIN") || m_origen == QLatin1String("MULTI"))
        m_resultado = it->text(1) + claveFila(it);
    close();
}

void frmCuadernExp::dobleClicRecinto()
{
    QTreeWidgetItem *it = m_lvwRecintos->currentItem();
    if (!it)
        return;
    // The identifier stands in column 12 here, and the first five characters of the row key are
    // dropped before joining: a key ABCDE123 adds 123, and one of five characters or fewer adds
    // nothing.
    if (m_origen == QLatin1String("MAIN") || m_origen == QLatin1String("MULTI"))
        m_resultado = it->text(12) + claveFila(it).mid(5);
    close();
}
