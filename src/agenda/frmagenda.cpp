/*
 * Shows and edits the agenda: entities of numbered types kept in D_AGENDA2, with a type list on
 * the left, that type's entities on the right and a card below. Abre runs the dialog modally
 * through Mostrar; choosing a type goes through eligeTipo, which refills the list, and choosing an
 * entity goes through muestraEnte, which loads it into m_ente and the text boxes. Edits collect in
 * the boxes, with m_modificado marking them, until GuardaFicha copies them back into m_ente and
 * stores it. What was last read (m_claveLeida and its companions) goes along with each save to
 * detect a change by another user.
 */
#include "frmagenda.h"

#include "frmintropersfj.h"
#include "referenciasente.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/llenavalores.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "workwindow/frmmain.h"
#include "workwindow/menuscultivo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

const QColor kGris(0xE0, 0xE0, 0xE0);
const QColor kAmarillo(0xFF, 0xFF, 0xC0);
// Size in pixels of the logo area. The frame around it is built from these: 150 + 16 = 166 wide,
// with 8 on each side, and 110 + 30 = 140 high, with 22 above for the caption and 8 below.
constexpr int kAnchoFondo = 150;
constexpr int kAltoFondo = 110;

// The icon of a type: its number on a coloured badge.
QIcon iconoTipo(short n)
{
    // The colours repeat every six types: 1 takes the second, 6 and 24 the first. n indexes the
    // array through n % 6, so it must not be negative.
    static const QColor colores[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), QColor(0x6A, 0x1B, 0x9A),
                                     QColor(0xEF, 0x6C, 0x00), QColor(0x00, 0x83, 0x8F), QColor(0xAD, 0x14, 0x57)};
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(colores[n % 6]);
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    pintor.setPen(Qt::white);
    QFont f = pintor.font();
    f.setPixelSize(10);
    f.setBold(true);
    pintor.setFont(f);
    pintor.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::number(n));
    return QIcon(p);
}

// Key of a list row: the type padded to two digits, an X and the entity's DATOCLAVE, so type 6
// with "ABC" gives "06XABC". muestraEnte gets the DATOCLAVE back with mid(3), so the prefix must
// stay three characters long, which holds for types 0 to 99.
QString claveItem(short tipo, const QString &clave)
{
    return QStringLiteral("%1X").arg(tipo, 2, 10, QLatin1Char('0')) + clave;
}

// A child widget does not paint its own background unless autoFillBackground is on, so the palette
// change alone would not show.
void fondo(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A field of the card. n is at once the index into m_txt and m_etiq and the number given to
// DatoAgenda and SetDatoAgenda, so it cannot be renumbered for the sake of the layout.
struct Casilla {
    int n;
    const char *etiqueta;
};

// Fields 16 to 19 have no caption here because their meaning depends on the type: PreparaFichaTipo
// sets it from the type's Etiquetas and hides those left empty.
const Casilla kCasillas[] = {
    {1, "Nombre"},    {2, "Primer Apellido"}, {3, "Segundo Apellido"}, {4, "CIF/NIF"},
    {5, "Domicilio"}, {6, "Municipio"},       {7, "Provincia"},        {8, "Teléfono"},
    {9, "Móvil"},     {10, "Fax"},            {11, "Correo electrónico"}, {12, "Cód. Postal"},
    {13, "Anotaciones"}, {14, "Localidad"},   {15, "Fichero Logotipo"}, {16, ""},
    {17, ""},         {18, ""},               {19, ""},
};

} // namespace

frmAgenda::frmAgenda(QWidget *parent) : QDialog(parent)
{
    construye();
}

// The dialog lives on the stack for one modal run, and BD is set after the constructor, so
// construye must not use the database. The result is m_resultado, which starts at 0 and becomes 1
// on the paths that store a card or assign one to parcels.
short frmAgenda::Abre(BDatos &BD, const QString &Ente, short Tipo, bool Nuevo, const QString &NewCifNif)
{
    frmAgenda ventana(VentanaActual());
    ventana.BD = &BD;
    return ventana.Mostrar(Ente, Tipo, Nuevo, NewCifNif);
}

QString frmAgenda::DireccionEntidadesCertificacion()
{
    return DireccionWeb(QStringLiteral("EntidadesCertificacionPI"),
                        QStringLiteral("https://www.mapa.gob.es/es/alimentacion/temas/calidad-diferenciada/"
                                       "produccion-integrada/"));
}

void frmAgenda::construye()
{
    setWindowTitle(QStringLiteral("Agenda"));
    setModal(true);
    auto *principal = new QVBoxLayout(this);

    m_menu = new QMenuBar(this);
    QMenu *archivo = m_menu->addMenu(QStringLiteral("&Archivo"));
    m_mnuNuevo = archivo->addAction(QStringLiteral("Nuevo..."));
    m_mnuExportar = archivo->addAction(QStringLiteral("&Exportar datos agenda"));
    m_mnuImportar = archivo->addAction(QStringLiteral("&Importar datos agenda"));
    m_mnuDelFicha = archivo->addAction(QStringLiteral("Eliminar ficha"));
    archivo->addSeparator();
    m_mnuSalir = archivo->addAction(QStringLiteral("&Salir"));
    QMenu *edicion = m_menu->addMenu(QStringLiteral("&Edición"));
    m_mnuEditar = edicion->addAction(QStringLiteral("&Editar ficha"));
    m_mnuEditar->setCheckable(true);
    principal->setMenuBar(m_menu);

    m_toolbar = new QToolBar(this);
    m_toolbar->setIconSize(QSize(20, 20));
    QStyle *st = style();
    m_tbNueva = m_toolbar->addAction(st->standardIcon(QStyle::SP_FileIcon), QString());
    m_tbNueva->setToolTip(QStringLiteral("Nueva ficha Agenda"));
    m_tbEditar = m_toolbar->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    m_tbEditar->setToolTip(QStringLiteral("Editar-modificar ficha"));
    m_tbEditar->setCheckable(true);
    m_tbDel = m_toolbar->addAction(st->standardIcon(QStyle::SP_TrashIcon), QString());
    m_tbDel->setToolTip(QStringLiteral("Eliminar ficha"));
    m_toolbar->addSeparator();
    m_tbSalir = m_toolbar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QString());
    m_tbSalir->setToolTip(QStringLiteral("Salir"));
    m_tbNueva->setObjectName(QStringLiteral("Nueva"));
    m_tbEditar->setObjectName(QStringLiteral("Editar"));
    m_tbDel->setObjectName(QStringLiteral("Del"));
    m_tbSalir->setObjectName(QStringLiteral("Salir"));
    principal->addWidget(m_toolbar);

    auto *cuerpo = new QHBoxLayout;
    principal->addLayout(cuerpo, 1);

    // Types
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral(" Selección de entidad:"), this));
    m_lvwEntes = new QTreeWidget(this);
    m_lvwEntes->setHeaderLabels({QStringLiteral("Tipo Entidad")});
    m_lvwEntes->setRootIsDecorated(false);
    m_lvwEntes->setFixedWidth(270);
    izquierda->addWidget(m_lvwEntes);
    cuerpo->addLayout(izquierda);

    // Entities and card
    auto *derecha = new QVBoxLayout;
    auto *actual = new QHBoxLayout;
    m_imgEnteSel = new QLabel(this);
    m_imgEnteSel->setFixedSize(20, 20);
    m_lblEnteAct = new QLabel(this);
    QFont negrita = m_lblEnteAct->font();
    negrita.setBold(true);
    m_lblEnteAct->setFont(negrita);
    actual->addWidget(m_imgEnteSel);
    actual->addWidget(m_lblEnteAct, 1);
    m_cmdNuevoEnte = new QPushButton(QStringLiteral("Nueva ficha"), this);
    m_cmdAdeMail = new QPushButton(QStringLiteral("@"), this);
    m_cmdAdeMail->setFixedWidth(32);
    actual->addWidget(m_cmdNuevoEnte);
    actual->addWidget(m_cmdAdeMail);
    derecha->addLayout(actual);

    m_lvwLista = new QTreeWidget(this);
    m_lvwLista->setHeaderLabels({QStringLiteral("Tipo Entidad"), QStringLiteral("Nombre")});
    m_lvwLista->setRootIsDecorated(false);
    m_lvwLista->setMinimumHeight(150);
    m_lvwLista->header()->setSectionsClickable(true);
    derecha->addWidget(m_lvwLista, 1);

    m_frame1 = new QFrame(this);
    m_frame1->setFrameShape(QFrame::StyledPanel);
    fondo(m_frame1, kGris);
    m_frame1->installEventFilter(this);
    auto *ficha = new QGridLayout(m_frame1);
    m_lblTemaEnte = new QLabel(m_frame1);
    m_lblNombre = new QLabel(m_frame1);
    QFont grande = m_lblNombre->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.2);
    m_lblNombre->setFont(grande);
    m_lblNombre->setCursor(Qt::PointingHandCursor);
    m_lblNombre->installEventFilter(this);
    ficha->addWidget(m_lblTemaEnte, 0, 0);
    ficha->addWidget(m_lblNombre, 0, 1, 1, 3);

    m_frame2 = new QFrame(this);
    m_frame2->hide();
    for (const Casilla &c : kCasillas) {
        // Fields 1 to 3 and 15 go into a frame that stays hidden: the name is shown in m_lblNombre
        // and the logo as an image. Their boxes must exist all the same, since the loops of
        // MuestraFicha, LimpiaFicha and GuardaFicha run over them.
        const bool fuera = c.n <= 3 || c.n == 15;
        QWidget *padre = fuera ? static_cast<QWidget *>(m_frame2) : static_cast<QWidget *>(m_frame1);
        m_txt[size_t(c.n)] = new QLineEdit(padre);
        m_txt[size_t(c.n)]->setReadOnly(true);
        m_txt[size_t(c.n)]->installEventFilter(this);
        m_etiq[size_t(c.n)] = new QLabel(QString::fromUtf8(c.etiqueta), padre);
    }
    m_txt[13]->setMaxLength(75);
    // PreparaFichaTipo narrows 17 and 18 for some types and restores them by copying the widths of
    // 16 and 19, so those two must keep this width.
    for (int n = 16; n <= 19; ++n) {
        m_txt[size_t(n)]->setMaxLength(50);
        m_txt[size_t(n)]->setFixedWidth(200);
    }
    int fila = 1;
    // Adds one row of the card and moves on to the next. With b = 0 the box of a spans the three
    // remaining columns; so par(4, 8) fills row 1 with two fields and par(5, 0) row 2 with one.
    // Field 0 does not exist, which leaves 0 free as the mark.
    auto par = [&](int a, int b) {
        ficha->addWidget(m_etiq[size_t(a)], fila, 0);
        if (b) {
            ficha->addWidget(m_txt[size_t(a)], fila, 1);
            ficha->addWidget(m_etiq[size_t(b)], fila, 2);
            ficha->addWidget(m_txt[size_t(b)], fila, 3);
        } else {
            ficha->addWidget(m_txt[size_t(a)], fila, 1, 1, 3);
        }
        ++fila;
    };
    par(4, 8);
    par(5, 0);
    par(12, 14);
    par(6, 7);
    par(9, 10);
    par(11, 0);
    par(16, 17);
    par(18, 19);
    par(13, 0);
    ficha->setColumnStretch(1, 1);
    ficha->setColumnStretch(3, 1);

    // Logo
    m_fraLogo = new QFrame(m_frame1);
    m_fraLogo->setFixedSize(kAnchoFondo + 16, kAltoFondo + 30);
    m_lblImgLogo = new QLabel(QStringLiteral("Logotipo "), m_fraLogo);
    m_lblImgLogo->move(8, 2);
    m_lblFondo = new QLabel(m_fraLogo);
    m_lblFondo->setGeometry(8, 22, kAnchoFondo, kAltoFondo);
    m_lblFondo->setFrameShape(QFrame::Box);
    m_lblFondo->setCursor(Qt::PointingHandCursor);
    m_imgLogoECI = new QLabel(m_fraLogo);
    m_imgLogoECI->setScaledContents(true);
    m_imgControl = new QLabel(m_fraLogo);
    m_imgControl->hide();
    for (QLabel *l : {m_lblImgLogo, m_lblFondo, m_imgLogoECI})
        l->installEventFilter(this);
    // The logo takes the fifth column beside rows 1 to 5, and the link below it rows 6 and 7, so
    // adding or removing rows with par shifts what they stand next to.
    ficha->addWidget(m_fraLogo, 1, 4, 5, 1, Qt::AlignTop);
    m_lblLinkECC = new QLabel(QStringLiteral("<a href=\"ecc\">Entidades de certificación de producción integrada</a>"),
                              m_frame1);
    m_lblLinkECC->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    ficha->addWidget(m_lblLinkECC, 6, 4, 2, 1, Qt::AlignTop);
    m_lblLinkECC->setWordWrap(true);
    m_lblLinkECC->setFixedWidth(kAnchoFondo + 16);
    derecha->addWidget(m_frame1);

    auto *pie = new QHBoxLayout;
    m_cmdAsignaMultiParc = new QPushButton(QStringLiteral("Asignar dato selecc. a múltiples parcelas"), this);
    pie->addWidget(m_cmdAsignaMultiParc);
    pie->addStretch();
    // A button of one pixel that only receives the focus, so that foco() can take it away from a
    // text box. It must stay visible, because a hidden widget cannot hold the focus.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setFixedSize(1, 1);
    m_cmdDummy->setFlat(true);
    pie->addWidget(m_cmdDummy);
    derecha->addLayout(pie);
    cuerpo->addLayout(derecha, 1);

    // Outside the layouts on purpose: MuestraListaPar places it over the box being filled.
    m_lstPar = new QListWidget(this);
    m_lstPar->hide();
    m_lstPar->installEventFilter(this);

    // In a QDialog, push buttons are auto-default, and Enter in a text box would press one of
    // them.
    for (QPushButton *b : {m_cmdNuevoEnte, m_cmdAdeMail, m_cmdAsignaMultiParc, m_cmdDummy})
        b->setAutoDefault(false);
    m_cmdAdeMail->setToolTip(QStringLiteral("Agregar correo electrónico ->"));

    // Row data is "k" followed by the type number, so "k6" gives 6. itemClicked comes only from
    // the mouse: code that calls setCurrentItem on this list must call eligeTipo itself, as
    // Mostrar and nuevoCorreo do.
    connect(m_lvwEntes, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) {
        eligeTipo(short(it->data(0, Qt::UserRole).toString().mid(1).toInt()));
    });
    connect(m_lvwLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { muestraEnte(it); });
    connect(m_lvwLista->header(), &QHeaderView::sectionClicked, this, &frmAgenda::ordena);
    connect(m_lstPar, &QListWidget::itemDoubleClicked, this, &frmAgenda::eligeDeListaPar);
    connect(m_cmdNuevoEnte, &QPushButton::clicked, this, [this] { foco(); NuevaFicha(); });
    connect(m_mnuNuevo, &QAction::triggered, this, [this] { foco(); NuevaFicha(); });
    connect(m_tbNueva, &QAction::triggered, this, [this] { foco(); NuevaFicha(); });
    // The check marks follow the edit mode, not the click: the click's own
    // toggle is undone before the command runs.
    connect(m_mnuEditar, &QAction::triggered, this, [this](bool marcado) {
        m_mnuEditar->setChecked(!marcado);
        m_lstPar->hide();
        CambiaModoEdicion();
    });
    connect(m_tbEditar, &QAction::triggered, this, [this](bool marcado) {
        // modoEdicion() does not read this mark but the menu's. It is undone here so that the
        // button does not stay pressed when the password is refused; FijaModoEdicion sets both
        // marks together when the mode does change.
        m_tbEditar->setChecked(!marcado);
        m_lstPar->hide();
        CambiaModoEdicion();
    });
    connect(m_mnuDelFicha, &QAction::triggered, this, &frmAgenda::eliminaFicha);
    connect(m_tbDel, &QAction::triggered, this, &frmAgenda::eliminaFicha);
    connect(m_mnuSalir, &QAction::triggered, this, &frmAgenda::salir);
    connect(m_tbSalir, &QAction::triggered, this, &frmAgenda::salir);
    connect(m_cmdAdeMail, &QPushButton::clicked, this, &frmAgenda::nuevoCorreo);
    connect(m_cmdAsignaMultiParc, &QPushButton::clicked, this, &frmAgenda::AsignaEnteMultiParc);
    // The href of the label is only a trigger; the address opened comes from
    // DireccionEntidadesCertificacion.
    connect(m_lblLinkECC, &QLabel::linkActivated, this,
            [] { Escritorio::AbreWeb(DireccionEntidadesCertificacion()); });
    resize(1000, 680);
}

bool frmAgenda::hayTipo() const
{
    return m_tipo >= 1 && m_tipo <= m_tipos.size();
}

// The type number is used as a position, type 6 being element 5, so the types must come from
// LeeTiposAgenda in number order, without gaps, from 1. Without a valid type it returns an empty
// static one, so callers need no check. The reference into m_tipos lasts only until leeTiposAgenda
// reloads the list.
const TipoAgenda &frmAgenda::tipo() const
{
    static const TipoAgenda ninguno;
    return hayTipo() ? m_tipos.at(m_tipo - 1) : ninguno;
}

short frmAgenda::Mostrar(const QString &NombEnteEntrada, short TipoEnte, bool NuevoEnte, const QString &NewCifNif)
{
    m_peticionCierre = false;
    m_modificado = false;
    m_resultado = 0;
    m_nuevoEnte = NuevoEnte;
    m_newCifNif = NewCifNif;
    // While this is set, eligeTipo neither sorts the list nor selects an entity; both are done
    // below, once the entity asked for is known.
    m_cargando = true;
    fondo(m_lblFondo, kGris);
    if (!leeTiposAgenda()) {
        Mensajes::MsgBox(QStringLiteral("Error al leer configuración agenda"), Mensajes::vbExclamation);
        return 0;
    }
    short elegido = TipoEnte;
    // A type the table lacks opens the first one.
    if (elegido < 1 || elegido > m_tipos.size())
        elegido = 1;
    for (int i = 0; i < m_lvwEntes->topLevelItemCount(); ++i)
        if (m_lvwEntes->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("k%1").arg(elegido))
            m_lvwEntes->setCurrentItem(m_lvwEntes->topLevelItem(i));
    eligeTipo(elegido);
    // ordena flips the direction before sorting, so starting from false gives ascending order by
    // the first column.
    m_ordenAscendente = false;
    ordena(0);
    m_cargando = false;
    FijaModoEdicion(false);
    if (!NombEnteEntrada.isEmpty() && BD) {
        // Looks up the DATOCLAVE of the entity with this name among those of m_tipo, the type
        // really opened, which is 1 when TipoEnte was out of range. If it is not found, the key
        // stays empty and the first row is selected below.
        const QString clave = LeeValorTabla(*BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), NombEnteEntrada,
                                            QStringLiteral("TIPODATO"), QString(), m_tipo, QStringLiteral("DATOCLAVE"));
        if (clave.isEmpty()) {
            if (Mensajes::MsgBox(QStringLiteral("No se encuentra ") + NombEnteEntrada
                                     + QStringLiteral(". ¿crear la ficha ahora?"),
                                 Mensajes::vbYesNo)
                == Mensajes::vbYes)
                m_nuevoEnte = true;
            else
                m_peticionCierre = true;
        }
        SeleccionaEnte(clave);
    } else {
        SeleccionaEnte(QString());
    }
    // The zero timer fires once exec() has shown the window and its event loop runs. Called
    // directly here, activa would open the new-card dialog over a window not yet shown, and its
    // close() would come before there is a loop to end.
    QTimer::singleShot(0, this, &frmAgenda::activa);
    exec();
    return m_resultado;
}

void frmAgenda::activa()
{
    if (m_nuevoEnte) {
        m_nuevoEnte = false;
        NuevaFicha();
    }
    if (m_peticionCierre)
        close();
}

// Fails only when no type was read; an error that still leaves some types is just told.
bool frmAgenda::leeTiposAgenda()
{
    m_lvwEntes->clear();
    QString error;
    m_tipos = LeeTiposAgenda(BDCmn, error);
    for (const TipoAgenda &t : std::as_const(m_tipos)) {
        auto *it = new QTreeWidgetItem(m_lvwEntes, {t.Lista});
        it->setData(0, Qt::UserRole, QStringLiteral("k%1").arg(t.Numero));
        it->setIcon(0, iconoTipo(t.Icono));
    }
    if (!error.isEmpty())
        Mensajes::MsgBox(error);
    // Type 24 is the one nuevoCorreo opens, and since types are found by position it exists only
    // with at least 24 of them.
    bool hayCorreo = m_tipos.size() >= 24;
    m_cmdAdeMail->setEnabled(hayCorreo);
    return !m_tipos.isEmpty();
}

void frmAgenda::foco()
{
    m_cmdDummy->setFocus();
}

// m_tipo must be set before the rest: LimpiaFicha stamps it on the empty entity, PreparaFichaTipo
// takes the captions from it and LlenaListaEntes queries by it. The parcels button is hidden first
// because a type without entities selects nothing, and so nothing would update the button
// afterwards.
void frmAgenda::eligeTipo(short t)
{
    m_tipo = t;
    m_cmdAsignaMultiParc->hide();
    LimpiaFicha();
    PreparaFichaTipo();
    LlenaListaEntes();
    if (!m_cargando) {
        // Sorted directly and not through ordena, which would flip the direction. The sort comes
        // before SeleccionaEnte so that the entity chosen is the first by name.
        m_ordenAscendente = true;
        m_columnaOrden = 1;
        m_lvwLista->sortItems(1, Qt::AscendingOrder);
        SeleccionaEnte(QString());
    }
    m_imgEnteSel->setPixmap(iconoTipo(tipo().Icono).pixmap(20, 20));
    m_lblEnteAct->setText(tipo().Lista);
    const bool nueva = puedeCrear();
    for (QAction *a : {m_mnuNuevo, m_tbNueva})
        a->setEnabled(nueva);
    m_cmdNuevoEnte->setEnabled(nueva && !modoEdicion());
}

// Adapts the free fields to the type: Etiquetas[0] to [3] belong to fields 16 to 19, and an empty
// caption hides both label and box. GuardaFicha relies on that hiding, and FijaModoEdicion on the
// caption being empty. Limits and widths set for one type are first put back to their common
// values, so the next type does not inherit them.
void frmAgenda::PreparaFichaTipo()
{
    const TipoAgenda &t = tipo();
    m_txt[16]->setMaxLength(50);
    m_lblTemaEnte->setText(t.Nombre + QLatin1Char(':'));
    for (int n = 16; n <= 19; ++n) {
        const QString &etiqueta = t.Etiquetas[size_t(n - 16)];
        m_etiq[size_t(n)]->setText(etiqueta);
        m_etiq[size_t(n)]->setVisible(!etiqueta.isEmpty());
        m_txt[size_t(n)]->setVisible(!etiqueta.isEmpty());
    }
    if (TipoConvenio == QLatin1String("VADAD") && m_tipo == 22)
        m_etiq[16]->setText(QStringLiteral("Codigo interno"));
    m_txt[17]->setFixedWidth(m_txt[16]->width());
    m_txt[18]->setFixedWidth(m_txt[19]->width());
    if (m_tipo == 2) {
        m_txt[17]->setFixedWidth(169);
        m_txt[18]->setFixedWidth(169);
    } else if (m_tipo == 3) {
        m_txt[16]->setMaxLength(10);
    } else if (m_tipo == 9) {
        m_txt[17]->setFixedWidth(169);
    }
    m_fraLogo->setVisible(m_tipo == 6 || (m_tipo == 14 && CultivoBD == QLatin1String("Arroz")));
    m_lblLinkECC->setVisible(m_tipo == 6);
}

// Refills the list from the table in CODIGO order; the list does not sort itself, so another order
// lasts only until the next refill. No row is selected here: callers follow with SeleccionaEnte.
// The wait cursor is stacked, so each path must reach the restore at the end.
void frmAgenda::LlenaListaEntes()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lvwLista->clear();
    // The rows join the list at once: one by one, the list would announce
    // each.
    QList<QTreeWidgetItem *> filas;
    if (BD) {
        try {
            Recordset rs = BD->AbreStatic(
                QStringLiteral("SELECT CODIGO, DATOCLAVE, TIPODATO FROM D_AGENDA2 WHERE TIPODATO = ? ORDER BY CODIGO"),
                {int(m_tipo)});
            const QIcon icono = iconoTipo(tipo().Icono);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString codigo = rs.Text(QStringLiteral("CODIGO"));
                // An entity without a name could not be recognised in the list, so its row is left
                // out.
                if (codigo.trimmed().isEmpty())
                    continue;
                auto *it = new QTreeWidgetItem(QStringList{tipo().Nombre, codigo});
                it->setData(0, Qt::UserRole, claveItem(m_tipo, rs.Text(QStringLiteral("DATOCLAVE"))));
                it->setIcon(0, icono);
                filas.append(it);
            }
        } catch (const ErrorBD &e) {
            // The rows read before the error are kept and still join the list below.
            Mensajes::MsgBox(e.Description(), e.Number() == 3061 ? Mensajes::vbOKOnly : Mensajes::vbExclamation);
        }
    }
    m_lvwLista->addTopLevelItems(filas);
    anchosColumnas();
    QApplication::restoreOverrideCursor();
}

// For a list 647 pixels wide each column gets (647 - 47) / 2 = 300; below 247 they stay at 100. It
// runs on each resize and each refill.
void frmAgenda::anchosColumnas()
{
    // Both columns share the list's width, less a margin for the icon.
    const int ancho = std::max(100, (m_lvwLista->width() - 47) / 2);
    m_lvwLista->setColumnWidth(0, ancho);
    m_lvwLista->setColumnWidth(1, ancho);
}

void frmAgenda::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    anchosColumnas();
}

// Selects the row with this DATOCLAVE and loads its card; an empty or unknown key falls back to
// the first row, and an empty list is left alone. clave may refer to m_ente.DatoClave, as in
// EditaFicha, and muestraEnte resets m_ente, so clave must not be used after that call.
void frmAgenda::SeleccionaEnte(const QString &clave)
{
    if (m_lvwLista->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *elegido = m_lvwLista->topLevelItem(0);
    if (!clave.isEmpty()) {
        const QString buscada = claveItem(m_tipo, clave);
        for (int i = 0; i < m_lvwLista->topLevelItemCount(); ++i)
            if (m_lvwLista->topLevelItem(i)->data(0, Qt::UserRole).toString() == buscada)
                elegido = m_lvwLista->topLevelItem(i);
    }
    {
        // The card is loaded by the explicit call below and not by a signal of the list.
        const QSignalBlocker bloqueo(m_lvwLista);
        m_lvwLista->setCurrentItem(elegido);
    }
    muestraEnte(elegido);
}

void frmAgenda::muestraEnte(QTreeWidgetItem *item)
{
    if (!item || !BD)
        return;
    m_lvwLista->scrollToItem(item);
    // Clearing comes first: it replaces m_ente and empties m_claveLeida, which the read then
    // fills. recuerdaLeido needs both, so it goes after the read.
    LimpiaFicha();
    m_claveLeida = m_ente.LeeEnteAgenda(*BD, QStringLiteral("DATOCLAVE"), item->data(0, Qt::UserRole).toString().mid(3),
                                        m_tipo);
    recuerdaLeido();
    MuestraFicha();
}

// Keeps the state of the entity as stored, for GuardaEnteConReferencias to compare with on saving.
// It must run after each read and each successful save, with m_claveLeida already set; otherwise
// the next save would be compared with an older state.
void frmAgenda::recuerdaLeido()
{
    m_huellaLeida = HuellaEnte(*BD, m_tipo, m_claveLeida);
    m_nombreLeido = m_ente.NombreEnte;
    m_cifLeido = m_ente.DatoAgenda(4);
}

void frmAgenda::MuestraFicha()
{
    m_lblNombre->setText(m_ente.NombreEnte);
    for (int n = 1; n <= 19; ++n)
        m_txt[size_t(n)]->setText(m_ente.DatoAgenda(n));
    if ((m_tipo == 6 || m_tipo == 14) && !m_ente.DatoAgenda(15).isEmpty())
        MuestraLogotipo(m_ente.DatoAgenda(15));
    if (!modoEdicion())
        MuestraBotonMultiParc();
}

// Leaves no entity on the card. The empty name label is what EditaFicha, eliminaFicha and
// MuestraBotonMultiParc test to know that none is shown.
void frmAgenda::LimpiaFicha()
{
    m_lblNombre->clear();
    for (int n = 1; n <= 19; ++n)
        m_txt[size_t(n)]->clear();
    m_imgLogoECI->clear();
    m_imgControl->clear();
    m_claveLeida.clear();
    m_ente = clEnteAgenda();
    m_ente.TipoEnte = m_tipo;
}

// The menu's check mark is the only record of the mode. Change it through FijaModoEdicion, which
// brings the colours, the read-only boxes and the lists into line with it.
bool frmAgenda::modoEdicion() const
{
    return m_mnuEditar->isChecked();
}

void frmAgenda::FijaModoEdicion(bool activo)
{
    m_mnuEditar->setChecked(activo);
    m_tbEditar->setChecked(activo);
    fondo(m_frame1, activo ? kAmarillo : kGris);
    if (activo)
        m_cmdAsignaMultiParc->hide();
    else
        MuestraBotonMultiParc();
    fondo(m_fraLogo, activo ? kAmarillo : kGris);
    fondo(m_lblFondo, activo ? kAmarillo : kGris);
    // Only these boxes ever take typing: 13 for every type, the others when they have a caption,
    // and 16 not for type 22, whose code belongs to the operator window. Fields 1 to 12 and 14
    // stay read-only, since pulsaCasilla sends them to the frmIntroPersFJ dialog.
    for (int n : {13, 15, 16, 17, 18, 19}) {
        const bool abierta = n == 13 || !m_etiq[size_t(n)]->text().isEmpty();
        m_txt[size_t(n)]->setReadOnly(!(activo && abierta && !(n == 16 && m_tipo == 22)));
    }
    // With both lists disabled, another type or entity cannot be picked while the card has edits
    // waiting to be saved.
    m_lvwEntes->setEnabled(!activo);
    m_lvwLista->setEnabled(!activo);
    m_cmdNuevoEnte->setEnabled(!activo && puedeCrear());
    m_cmdAdeMail->setEnabled(!activo && m_tipos.size() >= 24);
    if (!activo)
        m_lvwLista->setFocus();
}

void frmAgenda::MuestraBotonMultiParc()
{
    // The multi-parcel dialog must exist to be offered.
    m_cmdAsignaMultiParc->setVisible(m_tipo >= 1 && m_tipo <= 5 && !m_lblNombre->text().isEmpty()
                                     && !Ventanas().MultiParcelas.Vacia());
}

// Toggles the edit mode and returns true when it changed. The password is asked in both
// directions, and a refusal leaves the mode as it was. Leaving saves first; GuardaFicha returns 0
// when nothing was modified, and the mode ends all the same. Entering with an empty list first
// needs a new card, as there would be nothing to edit.
bool frmAgenda::CambiaModoEdicion()
{
    if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return false;
    if (modoEdicion()) {
        GuardaFicha();
        FijaModoEdicion(false);
        return true;
    }
    if (m_lvwLista->topLevelItemCount() == 0) {
        if (Mensajes::MsgBox(QStringLiteral("¿Abrir nueva ficha ") + m_lblTemaEnte->text() + QLatin1Char('?'),
                             Mensajes::vbYesNo | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return false;
        if (!NuevaFicha())
            return false;
    }
    FijaModoEdicion(true);
    return true;
}

bool frmAgenda::puedeCrear() const
{
    // Operators are made in the new-operator dialog.
    return m_tipo != 22 || !Ventanas().OperadorPI.Vacia();
}

// Returns true only when the new entity is stored and selected. The list is refilled before
// selecting, since SeleccionaEnte would not find the new key among the old rows and would fall
// back to the first.
bool frmAgenda::NuevaFicha()
{
    if (!BD || !hayTipo() || !puedeCrear())
        return false;
    if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return false;
    if (m_tipo == 22) {
        const QString codigo = Ventanas().OperadorPI(*BD, 1, QString(), QString());
        if (codigo.isEmpty())
            return false;
        // The operator window returns the operator's code, which is kept in DATO16; the list works
        // with DATOCLAVE, so the key is looked up from the code.
        const QString clave = LeeValorTabla(*BD, QStringLiteral("D_AGENDA2"), QStringLiteral("DATO16"), codigo,
                                            QStringLiteral("TIPODATO"), QString(), 22, QStringLiteral("DATOCLAVE"));
        if (clave.isEmpty())
            return false;
        LlenaListaEntes();
        SeleccionaEnte(clave);
        return true;
    }
    clEnteAgenda nuevo;
    nuevo.TipoEnte = m_tipo;
    nuevo.SetDatoAgenda(4, m_newCifNif);
    nuevo.GeneraDClave();
    nuevo.GeneraTipoPers();
    frmIntroPersFJ dialogo(this);
    dialogo.BD = BD;
    if (dialogo.Mostrar(nuevo, 1, tipo().Nombre, tipo().CifNifOblig, tipo().TipoPersona) != 1)
        return false;
    const short guardado = nuevo.GuardaEnteAgenda(*BD, QStringLiteral("-"), true);
    m_resultado = 1;
    if (guardado != 1)
        return false;
    LlenaListaEntes();
    SeleccionaEnte(nuevo.DatoClave);
    return true;
}

// Handles a click on field n, whichever way that field is edited. Outside the edit mode it enters
// it first and goes on with the same click, so one click is enough unless the password is refused.
void frmAgenda::pulsaCasilla(int n)
{
    m_lstPar->hide();
    if (!modoEdicion()) {
        foco();
        if (!CambiaModoEdicion())
            return;
    }
    // The dialogs opened below can move the focus, and the FocusIn branch of eventFilter then
    // overwrites m_ultimaCasilla. The clicked number is put back at the end because
    // eligeDeListaPar writes into that box.
    const int casilla = n;
    m_ultimaCasilla = n;
    // Where the type demands a Cif/Nif, the fields edited on the card itself wait until it is
    // filled. Fields 1 to 12 and 14 are let through because they open the very dialog where it is
    // entered.
    if (tipo().CifNifOblig == QLatin1String("SI") && m_txt[4]->text().isEmpty() && (n == 13 || n >= 15)) {
        Mensajes::MsgBox(QStringLiteral("Antes de introducir otros datos debe rellenar el Cif/Nif"));
        EditaFicha();
        return;
    }
    if ((n >= 1 && n <= 12) || n == 14) {
        EditaFicha();
    } else if (n == 16 && m_tipo == 22) {
        Mensajes::MsgBox(QStringLiteral("Este dato solo puede modificarse desde la página de Operadores"));
    } else if (n == 15 && (m_tipo == 6 || m_tipo == 14)) {
        const QString ruta = EligeLogotipo();
        if (!ruta.isEmpty()) {
            m_txt[15]->setText(ruta);
            MuestraLogotipo(ruta);
            m_modificado = true;
        }
    } else if (n == 17 && m_tipo == 2) {
        m_lstPar->clear();
        m_lstPar->addItem(QStringLiteral("(Sin dato - Borrar dato)"));
        for (int i = 1; i <= 3; ++i)
            m_lstPar->addItem(TiposAsesor[size_t(i)]);
        MuestraListaPar(n);
    } else if (n == 17 && m_tipo == 9) {
        LlenaListaFija(ListaDe(m_lstPar), 102, true);
        MuestraListaPar(n);
    } else if ((n == 18 || n == 19) && m_tipo == 9) {
        const QString texto = m_txt[size_t(n)]->text();
        // Only a real date is offered as the starting value: "31/02/2024" or free text opens the
        // date window empty.
        const QString inicial = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid() ? texto : QString();
        QString elegido;
        if (Ventanas().IntroFecha(inicial, m_etiq[size_t(n)]->text(), 1111, elegido, QStringLiteral("Todos")) > 0) {
            m_txt[size_t(n)]->setText(elegido);
            m_modificado = true;
        }
    } else {
        // Clicking into a free-text box marks the card as modified, as no signal of the boxes does
        // it; without the mark GuardaFicha returns at once.
        m_modificado = true;
    }
    m_ultimaCasilla = casilla;
}

// Lays the list over the box of field n, unless SeleccionaEnLista returns -1. The height is the
// room left below, kept between 60 and 140: in a window 680 high, a box at y = 600 gets 76, one at
// 640 gets 60. The list takes the focus so that eventFilter sees its Enter and Escape.
void frmAgenda::MuestraListaPar(int n)
{
    QLineEdit *caja = m_txt[size_t(n)];
    if (SeleccionaEnLista(true, m_lstPar, caja->text(), 0) == -1)
        return;
    const QPoint p = caja->mapTo(this, QPoint(0, 0));
    m_lstPar->setGeometry(p.x(), p.y(), caja->width(), std::max(60, std::min(140, height() - p.y() - 4)));
    m_lstPar->raise();
    m_lstPar->show();
    m_lstPar->setFocus();
}

void frmAgenda::eligeDeListaPar()
{
    QListWidgetItem *it = m_lstPar->currentItem();
    if (it && m_ultimaCasilla > 0) {
        m_modificado = true;
        // The entry that deletes the value is recognised by its first eight characters and stores
        // a single space, not an empty text.
        m_txt[size_t(m_ultimaCasilla)]->setText(it->text().left(8) == QLatin1String("(Sin dat") ? QStringLiteral(" ")
                                                                                              : it->text());
    }
    m_lstPar->hide();
}

// Returns 1 when stored, a negative number when another user had changed the entity, and 0 when
// there was nothing to save or the Cif/Nif is missing. The boxes are the source: whatever they
// hold replaces the data in m_ente, so a caller that changes m_ente must call MuestraFicha before
// this.
short frmAgenda::GuardaFicha()
{
    if (!m_modificado || m_ente.DatoClave.isEmpty() || !BD)
        return 0;
    if (tipo().CifNifOblig == QLatin1String("SI") && m_txt[4]->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar el Cif/Nif para guardar la ficha"));
        // Field 5 is not held back by the Cif/Nif rule, so this opens the dialog where it can be
        // filled. EditaFicha then does its own save, and this call ends with 0.
        pulsaCasilla(5);
        return 0;
    }
    for (int n = 1; n <= 14; ++n)
        m_ente.SetDatoAgenda(n, m_txt[size_t(n)]->text());
    if (m_tipo == 6 || m_tipo == 14)
        m_ente.SetDatoAgenda(15, m_txt[15]->text());
    // A field hidden for this type is stored empty. isHidden() tells only whether the label itself
    // was hidden; isVisible() would also be false while the window is not on screen, and the data
    // would be lost.
    for (int n = 16; n <= 19; ++n)
        m_ente.SetDatoAgenda(n, !m_etiq[size_t(n)]->isHidden() ? m_txt[size_t(n)]->text() : QString());
    // The entity and every record naming it change together.
    const short r =
        GuardaEnteConReferencias(*BD, m_ente, m_claveLeida, m_huellaLeida, m_nombreLeido, m_cifLeido);
    m_modificado = false;
    if (r < 0) {
        // Another user changed it: what is stored now is shown.
        const QString clave = m_claveLeida;
        LlenaListaEntes();
        SeleccionaEnte(clave);
        return r;
    }
    if (r != 1) {
        Mensajes::MsgBox(QStringLiteral("Ficha NO Guardada"));
    } else {
        // The key is renewed before recuerdaLeido, which reads the stored state under it. From
        // here on, a second save is compared with what this one wrote.
        m_claveLeida = m_ente.DatoClave;
        recuerdaLeido();
        Mensajes::MsgBox(QStringLiteral("Ficha Guardada"));
        foco();
        m_resultado = 1;
    }
    return r;
}

// Edits the personal data in a dialog over a copy, so a cancelled dialog or a refused password
// leaves m_ente untouched.
void frmAgenda::EditaFicha()
{
    // Only a shown entity can be edited.
    if (!BD || m_lblNombre->text().isEmpty())
        return;
    const QString nombreAntes = m_ente.NombreEnte;
    const QString cifAntes = m_ente.DatoAgenda(4);
    clEnteAgenda editado = m_ente;
    frmIntroPersFJ dialogo(this);
    dialogo.BD = BD;
    if (dialogo.Mostrar(editado, 2, tipo().Nombre, tipo().CifNifOblig, tipo().TipoPersona) != 1)
        return;
    // A change that rewrites the records naming the entity needs the
    // database password.
    const short cambio = CodigoCambioEnte(cifAntes, editado.DatoAgenda(4), nombreAntes, editado.NombreEnte);
    if (CambioConReferencias(m_tipo, cambio)
        && !CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada)) {
        Mensajes::MsgBox(TextoEdicionSinClave(), Mensajes::vbExclamation);
        return;
    }
    m_ente = editado;
    // Puts the new data in the boxes before saving, because GuardaFicha copies the boxes back into
    // m_ente: without this step the old values would overwrite the edit. The mark set next is
    // needed as well, or GuardaFicha would return without storing.
    MuestraFicha();
    m_modificado = true;
    if (GuardaFicha() != 1)
        return;
    // The name may have changed, and the list shows it. After a conflict this is not reached, as
    // GuardaFicha has already reloaded the list and the card.
    LlenaListaEntes();
    SeleccionaEnte(m_ente.DatoClave);
}

// Needs the password of the lists and that of the database, then a confirmation. The row goes only
// after the database has deleted the entity; deleting a QTreeWidgetItem also takes it out of its
// tree.
void frmAgenda::eliminaFicha()
{
    if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return;
    QTreeWidgetItem *item = m_lvwLista->currentItem();
    if (!item || m_lvwLista->topLevelItemCount() == 0 || m_lblNombre->text().isEmpty() || !BD)
        return;
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar ") + tipo().Nombre + QStringLiteral(": ") + m_lblNombre->text()
                             + QLatin1Char('?'),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    QString error;
    if (!EliminaEnteAgenda(*BD, m_tipo, m_claveLeida, error)) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar la ficha: ") + error, Mensajes::vbExclamation);
        return;
    }
    delete item;
    LimpiaFicha();
    if (m_lvwLista->topLevelItemCount() > 1)
        SeleccionaEnte(QString());
}

void frmAgenda::nuevoCorreo()
{
    if (m_tipos.size() < 24)
        return;
    for (int i = 0; i < m_lvwEntes->topLevelItemCount(); ++i)
        if (m_lvwEntes->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String("k24"))
            m_lvwEntes->setCurrentItem(m_lvwEntes->topLevelItem(i));
    eligeTipo(24);
    NuevaFicha();
}

QString frmAgenda::EligeLogotipo()
{
    return DialogoArchivo::Abrir(this, QStringLiteral("Selección Logotipo"), QString(),
                                 QStringLiteral("Imágenes (*.bmp;*.dib;*.jpg;*.gif)|*.bmp;*.dib;*.jpg;*.gif"));
}

void frmAgenda::MuestraLogotipo(const QString &ruta)
{
    const QRect f = m_lblFondo->geometry();
    // One pixel less on each side, 148 by 108, so that the image does not cover the box drawn
    // around the logo area.
    m_imgLogoECI->setGeometry(f.adjusted(1, 1, -1, -1));
    CargaImagenAjustada(ruta, m_imgLogoECI, m_imgControl, m_lblFondo, short(f.width()), short(f.height()));
    m_imgLogoECI->raise();
    m_fraLogo->show();
}

// Gives the entity shown to many parcels through the multi-parcel window. Province, municipality
// and campaign are taken from the main window's combos when ModoInicio is 0 and that window
// exists; otherwise they go empty.
void frmAgenda::AsignaEnteMultiParc()
{
    foco();
    if (!BD || Ventanas().MultiParcelas.Vacia())
        return;
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    QString provincia, termino, campania;
    if (ModoInicio == 0) {
        if (frmMain *v = frmMain::Instancia()) {
            provincia = v->cmbProvincias()->currentText();
            termino = v->cmbTerminos()->currentText();
            campania = v->cmbAnios()->currentText();
        }
    }
    // For types 2 and 3 the Cif/Nif is written to the parcels as well, by AsignaCifNifParcelas
    // below, so it must be there before anything is assigned.
    if ((m_tipo == 2 || m_tipo == 3) && m_ente.DatoAgenda(4).isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Para asignar este dato debe rellenar primero el Cif/Nif"));
        return;
    }
    // CamposAgenda is indexed by type, and the range check keeps the index between 1 and 25; any
    // other type passes an empty column.
    const QString columna = m_tipo >= 1 && m_tipo <= 25 ? CamposAgenda[size_t(m_tipo)][1] : QString();
    short modo = 3;
    const short r = Ventanas().MultiParcelas(*BD, modo, provincia, termino, m_lblTemaEnte->text(),
                                             m_ente.NombreEnte, campania, columna);
    if (r > 0 && (m_tipo == 2 || m_tipo == 3)) {
        QString error;
        if (!AsignaCifNifParcelas(*BD, m_ente, error))
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
    }
    m_resultado = 1;
}

// The direction flips on every call, whichever column is clicked: after eligeTipo has left the
// names ascending, the next header click sorts descending.
void frmAgenda::ordena(int columna)
{
    if (m_lvwLista->topLevelItemCount() == 0)
        return;
    m_ordenAscendente = !m_ordenAscendente;
    m_columnaOrden = columna;
    m_lvwLista->sortItems(columna, m_ordenAscendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_lvwLista->currentItem())
        m_lvwLista->scrollToItem(m_lvwLista->currentItem());
}

// Saves before closing. closeEvent then leaves the edit mode through CambiaModoEdicion, and its
// GuardaFicha finds m_modificado already cleared when the save here was carried out.
void frmAgenda::salir()
{
    if (modoEdicion())
        GuardaFicha();
    close();
}

void frmAgenda::closeEvent(QCloseEvent *evento)
{
    if (modoEdicion())
        CambiaModoEdicion();
    // Needed even after CambiaModoEdicion, which leaves the mode on when the password is refused.
    // QDialog::closeEvent calls reject() on a visible dialog, and with the mode already off that
    // override does not ask or save again.
    FijaModoEdicion(false);
    evento->accept();
    QDialog::closeEvent(evento);
}

// Escape reaches the dialog here without passing through closeEvent, so the pending edit has to be
// saved here too.
void frmAgenda::reject()
{
    if (modoEdicion())
        CambiaModoEdicion();
    FijaModoEdicion(false);
    QDialog::reject();
}

// A press on the empty part of the window toggles the edit mode, just as one on the card's
// background does in eventFilter.
void frmAgenda::mousePressEvent(QMouseEvent *evento)
{
    m_lstPar->hide();
    CambiaModoEdicion();
    QDialog::mousePressEvent(evento);
}

bool frmAgenda::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lstPar && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            eligeDeListaPar();
            return true;
        }
        // Consumed here: passed on, Escape would reach the dialog and close it instead of only the
        // list.
        if (k == Qt::Key_Escape) {
            m_lstPar->hide();
            return true;
        }
        return false;
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        // Presses on plain labels of the card also end up here, as a QLabel ignores them and they
        // pass to its parent. Returning true stops them going on to the dialog, whose
        // mousePressEvent would toggle the mode straight back; the logo labels below return true
        // for the same reason.
        if (objeto == m_frame1) {
            m_lstPar->hide();
            CambiaModoEdicion();
            return true;
        }
        if (objeto == m_lblNombre) {
            pulsaCasilla(5);
            return true;
        }
        if (objeto == m_lblFondo || objeto == m_lblImgLogo || objeto == m_imgLogoECI) {
            pulsaCasilla(15);
            return true;
        }
        for (int n = 1; n <= 19; ++n)
            if (objeto == m_txt[size_t(n)]) {
                pulsaCasilla(n);
                // The press still goes to the box, so that it places the cursor and takes the
                // focus as usual.
                return false;
            }
    }
    if (evento->type() == QEvent::FocusIn) {
        for (int n = 1; n <= 19; ++n)
            if (objeto == m_txt[size_t(n)]) {
                m_ultimaCasilla = n;
                // For type 3, fields 16 and 17 fill each other: entering an empty one copies the
                // text of the other, and one that already has text is kept.
                if (m_tipo == 3 && (n == 16 || n == 17)) {
                    QLineEdit *otra = m_txt[size_t(n == 16 ? 17 : 16)];
                    if (m_txt[size_t(n)]->text().isEmpty())
                        m_txt[size_t(n)]->setText(otra->text());
                }
            }
    }
    return QDialog::eventFilter(objeto, evento);
}
