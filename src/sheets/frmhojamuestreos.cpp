/*
 * Shows and edits the samplings of one parcel, a single type at a time. Choosing a type lays out a
 * pool of numbered rows, listing its dates opens a recordset, and opening a date copies that
 * record into the boxes, from which Guarda writes it back. The rows are indexed by datum number
 * from 1, and Construye has to create them first. A second recordset and a parallel set of gray
 * labels hold the same type for the associated parcel. Steps that leave the open record first lock
 * the sheet through the window, which can refuse. The mini charts read the same recordset as the
 * boxes.
 */
#include "frmhojamuestreos.h"

#include "sheets/frmbarraregistros.h"
#include "sheets/frmgraficomuestreo.h"
#include "sheets/frmhojacampos.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cambios.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/disponibilidad_ventanas.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "core/literales.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/registrosdia_ventanas.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "workwindow/avisos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// Painted behind the sheet and its control bar while the associated parcel is shown;
// CambiaParcelaAsociada puts it on and takes it off.
const QColor ColorAsociada(255, 192, 192);


// The mark of a datum chosen for the summary card.
QPixmap imagenMarca()
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(192, 0, 0), 2));
    g.drawLine(2, 6, 5, 10);
    g.drawLine(5, 10, 10, 2);
    return p;
}

void fondo(QWidget *w, const QColor &color)
{
    // Both the widget's own background role and Base are set, since text boxes paint with Base and
    // plain widgets with their role. Without autoFillBackground a plain child widget would leave
    // its parent's colour showing.
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), color);
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void mensaje(const QString &texto, int estilo = Mensajes::vbOKOnly) { Mensajes::MsgBox(texto, estilo); }

// A title box shows its text from the start, in a smaller letter when it
// is longer than the box.
void ponTexto(QLineEdit *e, const QString &texto)
{
    e->setText(texto);
    // The parent's font is the starting point, not the box's own, which an earlier long title may
    // have left smaller.
    AjustaLetra(e, e->parentWidget()->font());
    // setText leaves the cursor at the end, which would scroll a long title to its tail.
    e->setCursorPosition(0);
}

// A value box shows the end of its text: the number after its alignment
// blanks, which may be wider than the box.
void ponValor(QLineEdit *e, const QString &texto)
{
    e->setText(texto);
    e->setCursorPosition(int(texto.size()));
}

// Sets a combo's entries from code without raising its handlers.
void eligeEntrada(QComboBox *c, int indice)
{
    const QSignalBlocker b(c);
    c->setCurrentIndex(indice);
}

void vaciaLista(QComboBox *c)
{
    const QSignalBlocker b(c);
    c->clear();
}

void anadeEntradas(QComboBox *c, const QStringList &entradas)
{
    // Adding to an empty combo makes its first entry current and would raise currentIndexChanged.
    // The callers pick the entry they want afterwards with eligeEntrada.
    const QSignalBlocker b(c);
    c->addItems(entradas);
}

// Element i of a list of controls numbered from 1; null outside it.
template <typename T>
T *control(const std::vector<T *> &lista, int i)
{
    // The sign is tested before the cast, because a negative number turned into size_t would be
    // huge. With 41 elements, 1 to 40 give a control, while 0, -1 and 41 give null.
    return i > 0 && size_t(i) < lista.size() ? lista[size_t(i)] : nullptr;
}

} // namespace

// ---- Sheet


frmHojaMuestreos::frmHojaMuestreos(VentanaHojas &ventana, QWidget *padre) : QWidget(padre), m_ventana(ventana)
{
    // The constructor creates the fixed parts. The numbered rows and the type options come later,
    // in Construye, so the lists that hold them are still empty when it ends.
    setObjectName(QStringLiteral("fraDatos3"));
    resize(PixelesDeTwips(11760), PixelesDeTwips(6630));
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    // A one-pixel button that exists to receive the focus. Giving it the focus makes the box being
    // edited lose it, which runs SaleCaja and realigns the value before the sheet changes.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setGeometry(0, 0, 1, 1);
    m_cmdDummy->setFlat(true);
    m_cmdDummy->lower();

    // The record bar and, under it, the open type, the samplings of the
    // associated parcel and the commands the window connects by name.
    m_fraControl = new QFrame(this);
    m_fraControl->setObjectName(QStringLiteral("fraControlMuestr3"));
    m_fraControl->setGeometry(PixelesDeTwips(0, 0, 11760, 675));
    m_barra = new frmBarraRegistros(3, m_fraControl);
    m_barra->move(PixelesDeTwips(PlantillaBarra::Izq), PixelesDeTwips(PlantillaBarra::Arriba));
    m_barra->FijaTitulo(QStringLiteral("Nº y Fecha Muestreo:"));
    m_cmbFechas = m_barra->cmbFechas;
    m_cmbFechasA = new QComboBox(m_fraControl);
    m_cmbFechasA->setObjectName(QStringLiteral("cmbFechasA3"));
    m_cmbFechasA->setGeometry(PixelesDeTwips(2010, 345, 4215, 315));
    m_cmbFechasA->hide();
    m_lblTipoMuestreo = new QLabel(QStringLiteral("-"), m_fraControl);
    m_lblTipoMuestreo->setGeometry(PixelesDeTwips(195, 375, 1800, 255));
    QFont negrita = m_lblTipoMuestreo->font();
    negrita.setBold(true);
    m_lblTipoMuestreo->setFont(negrita);
    m_chkParcAsoc = new QCheckBox(QStringLiteral("Parcela Asociada"), m_fraControl);
    m_chkParcAsoc->setObjectName(QStringLiteral("chkParcAsoc"));
    m_chkParcAsoc->setGeometry(PixelesDeTwips(8700, 30, 2400, 270));
    m_chkParcAsoc->setToolTip(QStringLiteral("Ver los datos de la parcela asociada"));
    m_lblLinkPasoc = new QLabel(QStringLiteral("Parc. asociada:"), m_fraControl);
    m_lblLinkPasoc->setObjectName(QStringLiteral("lblLinkPasoc"));
    m_lblLinkPasoc->setCursor(Qt::PointingHandCursor);
    {
        // The design's width cuts the caption; it grows to the left, so the
        // label beside it stays clear.
        QRect r = PixelesDeTwips(6390, 375, 1140, 255);
        // QRect::right() is the last pixel inside, hence the + 1. With right at 501 and a caption
        // 90 wide, left becomes 412 and the width is 90; a caption narrower than the design keeps
        // the design's left edge.
        r.setLeft(std::min(r.left(), r.right() + 1 - m_lblLinkPasoc->sizeHint().width()));
        m_lblLinkPasoc->setGeometry(r);
    }
    m_lblLinkPasoc->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_lblLinkPasoc->hide();
    m_lblParcelaAso = new QLabel(m_fraControl);
    m_lblParcelaAso->setObjectName(QStringLiteral("lblParcelaAso"));
    m_lblParcelaAso->setGeometry(PixelesDeTwips(7560, 375, 4140, 255));
    m_lblParcelaAso->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: rgb(128, 255, 255);"));
    m_lblParcelaAso->hide();
    // The array counts from 0 and the object names from 1, so cmdFichaRes1 is stored at element 0.
    // AjustaControl uses the same n - 1.
    for (int n : {1, 2}) {
        auto *b = new QPushButton(n == 1 ? QStringLiteral("Ficha Resumen") : QStringLiteral("Ficha VORN"), this);
        b->setObjectName(QStringLiteral("cmdFichaRes%1").arg(n));
        b->setGeometry(PixelesDeTwips(n == 1 ? 3300 : 4860, 6255, 1500, 300));
        b->setVisible(n == 1);
        AtaAVentana(b, HayVentana(Ventanas().FichaResumen));
        m_cmdFichaRes[size_t(n - 1)] = b;
    }
    m_chkSoloConMuestr = new QCheckBox(QStringLiteral("Ver sólo parc. muestreadas"), this);
    m_chkSoloConMuestr->setObjectName(QStringLiteral("chkSoloConMuestr"));
    m_chkSoloConMuestr->setToolTip(QStringLiteral("Mostrar sólo las parcelas con algún muestreo"));
    m_chkSoloConMuestr->setGeometry(PixelesDeTwips(195, 6255, 2895, 300));
    fondo(m_chkSoloConMuestr, QColor(192, 255, 255));
    // clicked comes from the user's action and not from setChecked, so the window can set this box
    // through MarcaFiltroMuestreadas without being asked to filter again.
    connect(m_chkSoloConMuestr, &QCheckBox::clicked, this, [this](bool si) { m_ventana.SoloConMuestreos(si); });
    m_campos = new frmHojaCampos(this);
    connect(m_campos, &frmHojaCampos::etiquetaPulsada, this, [this](int i) { PulsaTitulo(short(i)); });
    connect(m_campos, &frmHojaCampos::valorPulsado, this, [this](int n) { PulsaCaja(short(n)); });

    // Headings of two groups of boxes, at indexes 1 and 2. They stay hidden until
    // ConstruyeFichaMuestreo finds a type for which EsAlgodonD holds.
    m_lblEF[1] = new QLabel(QStringLiteral(" ESTADO DOMINATE"), this);
    m_lblEF[2] = new QLabel(QStringLiteral(" ESTADO MÁS AVANZADO"), this);
    for (int i : {1, 2}) {
        m_lblEF[size_t(i)]->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
        m_lblEF[size_t(i)]->hide();
    }
    m_lblEF[1]->setGeometry(PixelesDeTwips(195, ArribaPlantillaMuestreo + 60, 1860, 255));
    m_lblEF[2]->setGeometry(PixelesDeTwips(195, ArribaPlantillaMuestreo + 1740, 2340, 255));
    m_lblFenol = new QLabel(this);
    m_lblFenol->setObjectName(QStringLiteral("lblFenol"));
    m_lblFenol->setGeometry(PixelesDeTwips(0, 5790, 6390, 405));
    m_lblFenol->setWordWrap(true);
    m_lblFenol->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); background: palette(tooltip-base);"));
    m_lblIncidencia = new QLabel(this);
    m_lblIncidencia->setGeometry(PixelesDeTwips(0, 5460, 6390, 300));
    m_lblCleonus = new QLabel(this);
    m_lblCleonus->setGeometry(PixelesDeTwips(195, 3450, 6075, 765));
    m_lblCleonus->setStyleSheet(QStringLiteral("background: rgb(255, 192, 192); border: 1px solid black;"));
    m_lblCleonus->hide();
    // Arrow beside the caption of the charted datum; PulsaTitulo moves it up and down and keeps
    // its x.
    m_img1 = new QLabel(QStringLiteral("◄"), this);
    m_img1->setGeometry(PixelesDeTwips(4545, ArribaPlantillaMuestreo, 420, 255));
    m_img1->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));

    m_fraTipos = new QGroupBox(QStringLiteral("Muestreos: "), this);
    m_fraTipos->setGeometry(PixelesDeTwips(6390, 690, 5355, 3675));

    // Mini charts and their controls.
    m_txtTituloChart = new QLineEdit(this);
    m_txtTituloChart->setReadOnly(true);
    m_txtTituloChart->setFrame(false);
    // Chart 1 draws the series of one datum and chart 2 the potato pie. This number indexes the
    // per-chart arrays from 1 and is also what m_graficoActivo holds.
    for (int n : {1, 2}) {
        m_grafico[size_t(n)] = new frmGraficoMuestreo(this);
        m_grafico[size_t(n)]->setObjectName(QStringLiteral("MSChart1_%1").arg(n));
        connect(m_grafico[size_t(n)], &frmGraficoMuestreo::dobleClic, this, [this] { CambiaTamanoGrafico(); });
        m_cmbEstilo[size_t(n)] = new QComboBox(this);
        for (const ::EstiloGrafico &e : EstilosGrafico(n))
            m_cmbEstilo[size_t(n)]->addItem(e.texto, e.codigo);
        // The first addItem has selected entry 0. Going back to -1 marks the style as not yet
        // chosen, which is what ActualizaMiniGrafico tests before putting in the remembered one.
        m_cmbEstilo[size_t(n)]->setCurrentIndex(-1);
        connect(m_cmbEstilo[size_t(n)], &QComboBox::activated, this, [this, n] { AplicaEstilo(n); });
    }
    m_cmdChartSize = new QPushButton(QStringLiteral("↕"), this);
    m_cmdChartSize->setToolTip(QStringLiteral("Ampliar o reducir el gráfico"));
    m_cmdImpPatata = new QPushButton(QStringLiteral("Gráfica"), this);
    m_cmdImpPatata->setObjectName(QStringLiteral("cmdImpPatata"));
    m_cmdImpPatata->hide();
    AtaAVentana(m_cmdImpPatata, HayVentana(Ventanas().GraficoTarta));
    connect(m_grafico[1], &frmGraficoMuestreo::filaPulsada, this, [this](int fila) { PulsaPuntoGrafico(fila); });
    connect(m_cmdChartSize, &QPushButton::clicked, this, [this] { CambiaTamanoGrafico(); });
    connect(m_cmdImpPatata, &QPushButton::clicked, this, [this] {
        // The window receives the pie already computed in m_tarta. Its style counts from 1: combo
        // position 0 is passed as 1, and a combo without a choice as 0.
        if (TipoPatata()) {
            const TitulosPatata t = TitulosGraficaPatata(m_txtTituloChart->text(), m_cmbFechas->currentText());
            Ventanas().GraficoTarta(m_ventana.Bd(), t.ventana, t.grafico, m_tarta.nombres, m_tarta.valores,
                                    short(m_cmbEstilo[2]->currentIndex() + 1));
        }
        m_cmdDummy->setFocus();
    });

    connect(m_barra, &frmBarraRegistros::registroElegido, this, [this](int i) { AbreMuestreo(i); });
    connect(m_barra, &frmBarraRegistros::navegado, this, [this] { m_cmdDummy->setFocus(); });
    // With the associated parcel shown the browse buttons move its list.
    const std::pair<QToolButton *, Navegacion> botones[] = {{m_barra->cmdPrimero, Navegacion::Primero},
                                                           {m_barra->cmdAtras, Navegacion::Atras},
                                                           {m_barra->cmdAvance, Navegacion::Avance},
                                                           {m_barra->cmdUltimo, Navegacion::Ultimo}};
    for (const auto &[boton, navegacion] : botones)
        connect(boton, &QToolButton::clicked, this, [this, n = navegacion] {
            if (!m_chkParcAsoc->isChecked())
                return;
            const int p = PosicionNavegada(n, m_cmbFechasA->currentIndex(), m_cmbFechasA->count());
            // A negative position means there is nowhere to move. eligeEntrada raises no signal,
            // so the record has to be shown by a call of its own.
            if (p >= 0) {
                eligeEntrada(m_cmbFechasA, p);
                MuestraAsociado(p);
            }
        });
    connect(m_cmbFechasA, &QComboBox::activated, this, [this](int i) { MuestraAsociado(i); });
    // setChecked does not raise clicked, so code that changes this box has to call
    // CambiaParcelaAsociada itself when the sheet must follow, as AntesDeDesbloquear does.
    connect(m_chkParcAsoc, &QCheckBox::clicked, this, [this] { CambiaParcelaAsociada(); });
    // The window hides the switch (OcultaParcelaAsociada) once it has read
    // the crop's field list.
}

frmHojaMuestreos::~frmHojaMuestreos() = default;

// ---- Building (start-up)

int frmHojaMuestreos::Construye()
{
    // Creates the whole pool of rows once; a type later places and shows those it uses. The
    // vectors have one element more than there are data, so that datum i sits at index i: a
    // maximum of 40 gives 41 elements, with element 0 null. Returns the number of rows.
    const short max = Globales::MaxDatosMuestreo;
    m_titulos.assign(size_t(max) + 1, nullptr);
    m_marcas.assign(size_t(max) + 1, nullptr);
    m_cajas.assign(size_t(max) + 1, nullptr);
    m_resaltadas.assign(size_t(max) + 1, false);
    m_asociados.assign(size_t(max) + 1, nullptr);
    for (short i = 1; i <= max; ++i) {
        m_campos->Reserva(i);
        QLabel *t = m_campos->Etiqueta(i);
        t->setCursor(Qt::PointingHandCursor);
        auto *m = new QLabel(this);
        m->setCursor(Qt::PointingHandCursor);
        m->setToolTip(QStringLiteral("Añadir o quitar de Ficha Resumen"));
        // The state of the mark, "1" when chosen and "0" when not. PulsaMarca reads this property
        // and not the picture, so PonMarca has to change both together.
        m->setProperty("tag", QStringLiteral("0"));
        // A QLabel has no click signal, so presses on the mark arrive through eventFilter.
        m->installEventFilter(this);
        m->hide();
        QLineEdit *c = m_campos->Valor(i);
        c->setObjectName(QStringLiteral("txtDElabv%1").arg(i));
        // Lets DatoDeCaja get the datum number straight from the object that receives an event.
        c->setProperty("dato", int(i));
        QFont pequena = c->font();
        // A letter of 8 points becomes 7.2. The label for the associated parcel takes the same
        // font below, so both values have the same size in the same place.
        pequena.setPointSizeF(pequena.pointSizeF() * 0.9);
        c->setFont(pequena);
        c->setCursor(frmHojaCampos::CursorDe(CursorCampo::Escrit));
        c->installEventFilter(this);
        auto *a = new QLabel(this);
        a->setFrameShape(QFrame::Box);
        a->setStyleSheet(QStringLiteral("color: gray;"));
        a->setFont(c->font());
        a->hide();
        m_titulos[size_t(i)] = t;
        m_marcas[size_t(i)] = m;
        m_cajas[size_t(i)] = c;
        m_asociados[size_t(i)] = a;
    }

    // The type options: two columns of twelve.
    m_opciones.assign(MaxOpcionesMuestreo + 1, nullptr);
    // Each option is stored at its own index. An index the catalogue does not give stays null,
    // which is why the users of m_opciones test the pointer first.
    for (const OpcionMuestreo &o : OpcionesMuestreo(m_altoTipos)) {
        auto *b = new QRadioButton(o.texto, m_fraTipos);
        b->setGeometry(PixelesDeTwips(o.izquierda, o.arriba, o.ancho, o.alto));
        b->setEnabled(o.habilitada);
        if (o.habilitada)
            b->setStyleSheet(QStringLiteral("color: %1;").arg(ColorPaleta(o.color).name()));
        // clicked is not raised by setChecked, so options checked from code do not open a type.
        // The index is captured by value because o ends with each turn of the loop.
        connect(b, &QRadioButton::clicked, this, [this, i = o.indice] { EligeTipo(i); });
        m_opciones[size_t(o.indice)] = b;
    }
    m_fraTipos->resize(m_fraTipos->width(), PixelesDeTwips(m_altoTipos));
    if (m_opciones[1])
        m_opciones[1]->setChecked(true);
    m_estiloGrafico[1] = LeeEstiloGrafico(1);
    m_estiloGrafico[2] = LeeEstiloGrafico(2);
    ColocaGrafico();
    // Nothing has been listed yet; ListaFechasMuestreo brings the charts up when there are
    // samplings to draw.
    MuestraControlesGrafico(false);
    // Just the layout of type 1 is prepared here. EligeTipo would also list dates, and that waits
    // until Carga brings a parcel.
    if (Globales::NumTiposRegistro[3] >= 1)
        MuestraTipoMuestreo(1);
    return max;
}

// Places both charts at their small place under the options and the title,
// size button and potato button at the active chart's corner.
void frmHojaMuestreos::ColocaGrafico()
{
    // A chart the user has enlarged keeps its size; the small place would otherwise undo it at the
    // next redraw.
    for (int n : {1, 2})
        if (!m_ampliado[size_t(n)])
            m_grafico[size_t(n)]->setGeometry(RectGraficoPequeno(m_fraTipos->geometry(), height(), n));
    const ControlesGrafico c = ColocaControlesGrafico(m_grafico[size_t(m_graficoActivo)]->geometry());
    QRect titulo = c.titulo;
    // isHidden tells whether the button itself was hidden, even while the sheet is not on screen,
    // when isVisible would be false anyway. With the button starting at 300 the title ends at 297,
    // which leaves two free pixels.
    if (!m_cmdImpPatata->isHidden())
        titulo.setRight(c.patata.left() - 3);
    m_txtTituloChart->setGeometry(titulo);
    // Done after setGeometry, since the letter that fits depends on the box's new width.
    AjustaLetra(m_txtTituloChart, font());
    m_cmdChartSize->setGeometry(c.tamano);
    m_cmbEstilo[1]->setGeometry(c.estilo);
    m_cmbEstilo[2]->setGeometry(c.estilo);
    m_cmdImpPatata->setGeometry(c.patata);
    // The controls share the chart's area and would disappear behind it, above all when it is
    // enlarged.
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtTituloChart, m_cmbEstilo[1], m_cmbEstilo[2],
                                                        m_cmdChartSize, m_cmdImpPatata})
        w->raise();
}

// ---- Type options and the layout of a type

void frmHojaMuestreos::EligeTipo(int indice)
{
    // The lock state is noted so that it can be restored at the end. Locking saves the open
    // sampling and has to come before the layout changes, because Guarda reads the boxes under the
    // current type. Meanwhile AbreMuestreo finds the sheet locked and does not lock or unlock it
    // again.
    const bool bloqueo = m_ventana.Desbloqueada();
    if (bloqueo && !m_ventana.Bloquea()) {
        // The open sampling could not be saved: it stays open.
        if (m_opciones[size_t(m_indiceTipo)])
            m_opciones[size_t(m_indiceTipo)]->setChecked(true);
        return;
    }
    m_cmdDummy->setFocus();
    // Sets m_diseno and m_numDatos, on which both listings below depend, so it has to run before
    // them.
    MuestraTipoMuestreo(indice);
    LimpiaMiniGrafico();
    ListaFechasMuestreo();
    ListaFechasMuestreoAsoc();
    // MuestraTipoMuestreo left datum 1 as the charted one. This charts the first datum of the
    // design and puts the arrow beside it.
    if (m_diseno.primerDato > 0)
        PulsaTitulo(m_diseno.primerDato);
    if (bloqueo)
        m_ventana.Desbloquea();
}

void frmHojaMuestreos::MuestraTipoMuestreo(int indice)
{
    if (indice < 1 || size_t(indice) >= Globales::CatalogoMuestreos.size())
        return;
    // Three elements of the entry are used: 0 is the type code, 1 the name shown and 2 the number
    // of data.
    const auto &tipo = Globales::CatalogoMuestreos[size_t(indice)];
    m_indiceTipo = indice;
    m_datoGrafico = 1;
    m_lblTipoMuestreo->setText(tipo[1]);
    m_lblCleonus->hide();
    if (indice < int(m_opciones.size()) && m_opciones[size_t(indice)]) {
        // The check follows the type when it is opened from code, for example by SeleccionaFecha.
        const QSignalBlocker b(m_opciones[size_t(indice)]);
        m_opciones[size_t(indice)]->setChecked(true);
    }
    ConstruyeFichaMuestreo(tipo[0]);
    LeeUmbralesAviso(tipo[0]);
    // A text that is not a number gives 0, and then no box is filled when a sampling is opened.
    // The value limits loading, saving and derived values alike.
    m_numDatos = short(tipo[2].toInt());
    m_lblFenol->setText(LeyendaFenologia(short(indice), Globales::NoCultivoActual));
}

void frmHojaMuestreos::ConstruyeFichaMuestreo(const QString &tipo)
{
    try {
        m_diseno = LeeDisenoMuestreo(Globales::BDAux, tipo, Globales::NoCultivoActual, Globales::EspecieParcela);
    } catch (const std::exception &) {
        // A design that cannot be read is replaced by an empty one that still carries the type
        // code, since the listing of dates and the marks ask for the samplings by that code.
        m_diseno = DisenoMuestreo();
        m_diseno.tipo = tipo;
    }
    const bool asociada = m_chkParcAsoc->isChecked();
    const short max = short(m_cajas.size()) - 1;
    QWidget *anterior = m_cmbFechas;
    for (const DatoMuestreo &d : m_diseno.datos) {
        const short i = d.numero;
        // Numbers outside the pool have no controls, so such a datum is left out of the sheet.
        if (i < 1 || i > max)
            continue;
        QLabel *t = m_titulos[size_t(i)];
        QLabel *m = m_marcas[size_t(i)];
        QLineEdit *c = m_cajas[size_t(i)];
        QLabel *a = m_asociados[size_t(i)];
        // A line number below 1 means the datum has no place on the sheet; its controls may still
        // be visible from the previous type.
        if (d.orden < 1) {
            t->hide(), m->hide(), c->hide(), a->hide();
            continue;
        }
        // Aplica comes first because it places the box, whose geometry the gray label then copies,
        // and because it may show the box, whose visibility is settled at the end of this loop.
        m_campos->Aplica(CampoMuestreo(d));
        t->setToolTip(d.comentario);
        m->setGeometry(PixelesDeTwips(0, ArribaFilaMuestreo(d.orden) + 45, 180, 180));
        a->setGeometry(c->geometry());
        // Highlight and mark belong to the previous type and are cleared here; MuestraMarcas sets
        // the stored marks again afterwards.
        Resalta(i, false);
        m->setPixmap(QPixmap());
        m->setProperty("tag", QStringLiteral("0"));
        m->show();
        c->setVisible(!asociada);
        a->setVisible(asociada);
    }
    // The tab key follows the lines of the sheet.
    m_ordenTab = OrdenTabMuestreo(m_diseno, max);
    // Links the boxes into one chain that starts at the date combo. An order of 3, 1, 2 gives
    // combo, box 3, box 1, box 2. BuscaCampoTab walks this same list, so both ways of moving
    // agree.
    for (short i : m_ordenTab) {
        QWidget::setTabOrder(anterior, m_cajas[size_t(i)]);
        anterior = m_cajas[size_t(i)];
    }
    const bool grupos = EsAlgodonD(Globales::NoCultivoActual, tipo);
    m_lblEF[1]->setVisible(grupos);
    m_lblEF[2]->setVisible(grupos);
    // Rows after the last datum are left from a longer type. Going from a last datum of 30 to one
    // of 12 hides rows 13 to the end of the pool.
    for (short i = short(m_diseno.ultimoDato + 1); i <= max; ++i) {
        m_titulos[size_t(i)]->hide();
        m_marcas[size_t(i)]->hide();
        m_cajas[size_t(i)]->hide();
        m_asociados[size_t(i)]->hide();
    }
    ReiniciaDatosFijos(Globales::ValoresMuestreo, Globales::MaxDatosMuestreo);
    MuestraMarcas();
}

void frmHojaMuestreos::MuestraMarcas()
{
    // This puts marks on and takes none off, so it relies on ConstruyeFichaMuestreo having cleared
    // them.
    for (short i : LeeMarcasMuestreo(m_ventana.Bd(), m_diseno.tipo))
        PonMarca(i, true);
}

void frmHojaMuestreos::PonMarca(short dato, bool elegido)
{
    if (dato < 1 || size_t(dato) >= m_marcas.size())
        return;
    // Drawn at the first use and then kept. A QPixmap needs the application object, so it cannot
    // be a constant of the namespace.
    static const QPixmap marca = imagenMarca();
    m_marcas[size_t(dato)]->setPixmap(elegido ? marca : QPixmap());
    m_marcas[size_t(dato)]->setProperty("tag", elegido ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmHojaMuestreos::HabilitaOpcionesMuestreo()
{
    // Types with samplings are written in bold for the parcel being shown, own or associated. With
    // no parcel the list stays empty and the bold is removed from the options.
    std::vector<bool> con;
    if (m_chkParcAsoc->isChecked())
        con = TiposConMuestreos(m_ventana.Bd(), m_asoc.codProv, m_asoc.codTerm, m_sel.Anio, m_asoc.codParc);
    else if (!m_sel.Vacia())
        con = TiposConMuestreos(m_ventana.Bd(), m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio, m_sel.CodParcela);
    for (size_t i = 1; i < m_opciones.size(); ++i) {
        if (!m_opciones[i])
            continue;
        QFont f = m_opciones[i]->font();
        // The list counts from 0 and the options from 1: option 3 reads element 2. An option past
        // the end of the list counts as having no samplings.
        f.setBold(i - 1 < con.size() && con[i - 1]);
        m_opciones[i]->setFont(f);
    }
}

// ---- Loading

void frmHojaMuestreos::Carga(const ParcelaSeleccionada &seleccion)
{
    m_sel = seleccion;
    // Read before the steps below, because both the bold options and the second list of dates use
    // m_asoc.
    if (m_chkParcAsoc->isChecked())
        LeeParcelaAsociada();
    HabilitaOpcionesMuestreo();
    LimpiaMiniGrafico();
    ListaFechasMuestreo();
    ListaFechasMuestreoAsoc();
}

void frmHojaMuestreos::ListaFechasMuestreo()
{
    // Lists the samplings of the parcel for the open type and opens the last one. The boxes are
    // emptied first, so nothing of the previous parcel stays when there are none.
    vaciaLista(m_cmbFechas);
    for (short i = 1; i <= m_numDatos && size_t(i) < m_cajas.size(); ++i)
        m_cajas[size_t(i)]->clear();
    QStringList entradas;
    // The old recordset is dropped before the attempt, so that after a failed or skipped opening
    // SinMuestreos is true and Guarda has nothing to write.
    m_rec = Recordset();
    if (!m_sel.Vacia() && !m_diseno.tipo.isEmpty()) {
        try {
            m_rec = AbreMuestreos(m_ventana.Bd(), m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio, m_sel.CodParcela,
                                  m_diseno.tipo, true);
            entradas = EntradasMuestreos(m_rec);
        } catch (const ErrorBD &e) {
            mensaje(e.Description());
        }
    }
    if (entradas.isEmpty()) {
        // A notice in the form of an entry: the combo then counts one although there is no record.
        // Whether there are samplings is asked of the recordset, in SinMuestreos.
        m_cmbFechas->addItem(QStringLiteral(" SIN MUESTREOS "));
        eligeEntrada(m_cmbFechas, 0);
        MuestraControlesGrafico(false);
        return;
    }
    // Has to come before ActualizaMiniGrafico, which decides what to show for chart 2 from whether
    // chart 1 is visible.
    MuestraControlesGrafico(!m_chkParcAsoc->isChecked());
    anadeEntradas(m_cmbFechas, entradas);
    // ActualizaMiniGrafico draws nothing when the recordset is at its end, so it is put on a
    // record first.
    m_rec.MoveFirst();
    ActualizaMiniGrafico();
    // Five samplings give positions 0 to 4, and 4 is opened. The choice in the combo raises no
    // signal, hence the explicit call after it.
    eligeEntrada(m_cmbFechas, int(entradas.size()) - 1);
    AbreMuestreo(int(entradas.size()) - 1);
}

void frmHojaMuestreos::AbreMuestreo(int posicion)
{
    if (m_ocupada)
        return;
    // Locking saves, and Guarda writes the boxes to the recordset's current record. It therefore
    // has to happen before the position changes, or the values would go to another sampling. A
    // refusal leaves the open one in place.
    const bool bloqueo = m_ventana.Desbloqueada();
    if (bloqueo && !m_ventana.Bloquea())
        return;
    if (!PosicionaMuestreo(m_rec, posicion))
        return;
    for (short i = 1; i <= m_numDatos && size_t(i) < m_cajas.size(); ++i) {
        const ValorMostrado v = MuestraValor(i, TextoDatoMuestreo(m_rec, i));
        // Set for every loaded box, so a highlight from the previous sampling goes out when the
        // new value raises no alert.
        Resalta(i, v.alerta);
        ponValor(m_cajas[size_t(i)], v.texto);
    }
    try {
        MuestraIncidencias(m_ventana.Bd(), m_lblIncidencia, m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio,
                           m_sel.CodParcela, m_rec.Field(QStringLiteral("DIAJES")).toInt());
    } catch (const std::exception &) {
        // A failure here costs the incidence line alone; it is noted and the sampling stays open.
        AnotaFallo();
    }
    MuestraAcumCleonus();
    if (bloqueo)
        m_ventana.Desbloquea();
    m_cmbFechas->setFocus();
}

void frmHojaMuestreos::MuestraAcumCleonus()
{
    // Other crops and types leave the label as it is; MuestraTipoMuestreo has already hidden it
    // when the type was opened.
    if (!ConAcumCleonus(Globales::NoCultivoActual, m_diseno.tipo))
        return;
    // The sampling comes from whichever recordset is being shown. An empty code means there is
    // none to sum up, and the label is shown without text.
    const MuestreadoCleonus m = ParcelaMuestreadaCleonus(m_chkParcAsoc->isChecked(), m_recAsoc, m_rec);
    m_lblCleonus->setText(m.codigo.isEmpty() ? QString()
                                             : Avisos::TextoAcumCleonus(m_ventana.Bd(), m_sel.CodigoPT, m_sel.Anio,
                                                                        m.codigo, m.sufijo));
    m_lblCleonus->show();
}

// ---- Associated parcel

void frmHojaMuestreos::LeeParcelaAsociada()
{
    m_asoc = LeeParcelaAsociadaMuestreos(TextoParcelaAsociada());
    // The flag leads to the message alone; the label is filled from m_asoc in either case.
    if (m_asoc.reelegir)
        mensaje(QStringLiteral("Debe seleccionar de nuevo la 'Parcela Asociada Muestreos' para esta parcela"),
                Mensajes::vbInformation);
    m_lblParcelaAso->setText(m_asoc.etiqueta);
}

int frmHojaMuestreos::ListaFechasMuestreoAsoc()
{
    // Returns how many samplings were listed. The result is 0 alike for no associated parcel, no
    // samplings and a failed reading, which gives no message here, unlike in ListaFechasMuestreo.
    vaciaLista(m_cmbFechasA);
    for (short i = 1; i <= m_numDatos && size_t(i) < m_asociados.size(); ++i)
        m_asociados[size_t(i)]->clear();
    if (m_asoc.estado == 0)
        return 0;
    m_recAsoc = Recordset();
    QStringList entradas;
    try {
        m_recAsoc = AbreMuestreos(m_ventana.Bd(), m_asoc.codProv, m_asoc.codTerm, m_sel.Anio, m_asoc.codParc,
                                  m_diseno.tipo, false);
        entradas = EntradasMuestreos(m_recAsoc);
    } catch (const std::exception &) {
        return 0;
    }
    if (entradas.isEmpty())
        return 0;
    anadeEntradas(m_cmbFechasA, entradas);
    m_recAsoc.MoveLast();
    eligeEntrada(m_cmbFechasA, int(entradas.size()) - 1);
    MuestraAsociado(int(entradas.size()) - 1);
    return int(entradas.size());
}

void frmHojaMuestreos::MuestraAsociado(int posicion)
{
    // Clears the whole pool, not just the data of the open type, so that values of a longer type
    // do not remain in the labels.
    for (size_t i = 1; i < m_asociados.size(); ++i)
        m_asociados[i]->clear();
    if (posicion < 0 || !m_recAsoc.IsOpen())
        return;
    try {
        // The combo entries stand in the order of the records, and both count from 0.
        m_recAsoc.SetAbsolutePosition(posicion);
        for (short i = 1; i <= m_numDatos && size_t(i) < m_asociados.size(); ++i) {
            const ValorMostrado v =
                MuestraValor(i, TextoValor(m_recAsoc.Field(QStringLiteral("DATO") + QString::number(i))));
            // A style sheet replaces the earlier one whole, so the gray letter has to be repeated
            // with the alert colour.
            m_asociados[size_t(i)]->setStyleSheet(v.alerta ? QStringLiteral("color: gray; background: rgb(255, 192, 255);")
                                                           : QStringLiteral("color: gray;"));
            m_asociados[size_t(i)]->setText(v.texto);
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    MuestraAcumCleonus();
}

void frmHojaMuestreos::CambiaParcelaAsociada()
{
    // Takes the focus off the box being edited, so that SaleCaja runs while the box is still
    // shown.
    m_cmdDummy->setFocus();
    if (Globales::CampoParcAsocMuestreo.isEmpty())
        return;
    // When the open sampling cannot be saved the click is undone: the box has already changed, so
    // it is turned back to its opposite.
    if (m_ventana.Desbloqueada() && !m_ventana.Bloquea()) {
        const QSignalBlocker b(m_chkParcAsoc);
        m_chkParcAsoc->setChecked(!m_chkParcAsoc->isChecked());
        return;
    }
    const bool asociada = m_chkParcAsoc->isChecked();
    const short max = short(m_cajas.size()) - 1;
    if (asociada) {
        LeeParcelaAsociada();
        ListaFechasMuestreoAsoc();
        m_lblParcelaAso->show();
        m_lblLinkPasoc->show();
        fondo(this, ColorAsociada);
        fondo(m_fraControl, ColorAsociada);
        for (short i = 1; i <= max; ++i) {
            // The label inherits the visibility of its box, so the box must be hidden afterwards;
            // in the other order no label would be shown. The way back below does the same with
            // the roles exchanged.
            m_asociados[size_t(i)]->setVisible(m_cajas[size_t(i)]->isVisible());
            m_cajas[size_t(i)]->hide();
        }
        m_cmbFechasA->show();
        // The charts draw the selected parcel's recordset, not the associated one's.
        MuestraControlesGrafico(false);
    } else {
        m_lblParcelaAso->hide();
        m_lblLinkPasoc->hide();
        setAutoFillBackground(false);
        // An empty palette makes the widget inherit its colours again, which removes both colours
        // that fondo had set.
        setPalette(QPalette());
        m_fraControl->setAutoFillBackground(false);
        m_fraControl->setPalette(QPalette());
        for (short i = 1; i <= max; ++i) {
            m_cajas[size_t(i)]->setVisible(m_asociados[size_t(i)]->isVisible());
            m_asociados[size_t(i)]->hide();
        }
        m_cmbFechasA->hide();
        MuestraControlesGrafico(m_rec.IsOpen() && m_rec.RecordCount() > 0);
    }
    // The types with samplings may differ between the two parcels, so the bold options are worked
    // out again.
    HabilitaOpcionesMuestreo();
}

// ---- Marks

void frmHojaMuestreos::PulsaMarca(short dato)
{
    // The password check comes before anything else; when it fails neither the marks nor the
    // database change.
    if (!CompruebaClaveUsuario(Globales::ClaveBDAct, QStringLiteral("ClaveBD"), Globales::ClaveBDDada))
        return;
    if (dato < 1 || size_t(dato) >= m_marcas.size())
        return;
    // The new state is the opposite of the pressed mark's: tag "0" gives chosen.
    const bool elegido = m_marcas[size_t(dato)]->property("tag").toString() == QLatin1String("0");
    try {
        // One datum can stand for several marks. They take the state of the pressed one and are
        // not switched one by one, so a group that was uneven comes out equal.
        for (const auto &[j, codigo] :
             MarcasDeDato(Globales::NoCultivoActual, m_diseno, dato, Globales::NumEstadosFenol)) {
            PonMarca(j, elegido);
            GuardaMarca(m_ventana.Bd(), codigo, elegido);
        }
    } catch (const ErrorBD &e) {
        mensaje(e.Description());
    }
    // Set after a database error too, because part of the group may already have been stored.
    // TomaCambioFichaResumen reads it and clears it.
    m_actualizarFichaRes = true;
}

// ---- Value entry

bool frmHojaMuestreos::SinMuestreos() const
{
    // A recordset that was never opened and one without records count the same.
    return !m_rec.IsOpen() || m_rec.RecordCount() == 0;
}

short frmHojaMuestreos::BuscaCampoTab(int paso, short campo) const
{
    // Gives the box that lies paso places from campo in the tab order, or 0 for no move. With the
    // order 3, 1, 2, one step forward from 1 gives 2, and one step back from 3 gives 0. A hidden
    // neighbour also gives 0; it is not skipped.
    const auto p = std::find(m_ordenTab.begin(), m_ordenTab.end(), campo);
    if (p == m_ordenTab.end())
        return 0;
    const auto i = (p - m_ordenTab.begin()) + paso;
    if (i < 0 || size_t(i) >= m_ordenTab.size())
        return 0;
    const short destino = m_ordenTab[size_t(i)];
    return m_cajas[size_t(destino)]->isVisible() ? destino : 0;
}

bool frmHojaMuestreos::TeclaAbajo(short i, QKeyEvent *e)
{
    QLineEdit *caja = m_cajas[size_t(i)];
    // TeclaValorMuestreo decides and this method carries the answer out. Returning true consumes
    // the key, so the line edit does not see it; false lets it be typed as usual.
    const RespuestaTecla r =
        TeclaValorMuestreo(e->key(), e->text(), SinMuestreos(),
                           EsAlgodonD(Globales::NoCultivoActual, m_diseno.tipo), caja->text(),
                           Globales::SepDecimal);
    switch (r.accion) {
    case AccionTecla::AvisoSinMuestreos:
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG09")), Mensajes::vbInformation);
        caja->clear();
        return true;
    case AccionTecla::Anterior:
    case AccionTecla::Siguiente:
        // The key is consumed even when there is no box to go to, so the focus then stays where it
        // is.
        if (const short destino = BuscaCampoTab(r.accion == AccionTecla::Anterior ? -1 : 1, i))
            m_cajas[size_t(destino)]->setFocus();
        return true;
    case AccionTecla::Pasa: return false;
    case AccionTecla::Descarta: return true;
    case AccionTecla::Inserta:
        // insert replaces the selected text. As EntraCaja selects the whole value, the first
        // character typed starts a new one.
        caja->insert(QString(r.caracter));
        return true;
    }
    return false;
}

void frmHojaMuestreos::TeclaSoltada(short i, int tecla)
{
    QLineEdit *caja = m_cajas[size_t(i)];
    const QString relacion = m_diseno.Relacion(i);
    // The datum this value is compared with, or 0 when the relation names none; its text and
    // caption are then passed empty.
    const short j = DatoRelacionado(relacion);
    const bool hayOtro = j > 0 && size_t(j) < m_cajas.size();
    // Runs on the release of the key, when the box already contains the typed character. The
    // present highlight is passed along, and the answer may be to leave it unchanged.
    const ComprobacionValor r =
        CompruebaValorMuestreo(caja->text(), m_titulos[size_t(i)]->text(), UmbralAviso(i), m_resaltadas[size_t(i)], relacion,
                               hayOtro ? m_cajas[size_t(j)]->text() : QString(),
                               hayOtro ? m_titulos[size_t(j)]->text() : QString());
    for (const QString &m : r.mensajes)
        mensaje(m);
    if (r.vaciar)
        caja->clear();
    if (r.fondo != FondoValor::SinCambio)
        Resalta(i, r.fondo == FondoValor::Resaltado);
    if (r.enfocar)
        caja->setFocus();
    // Last, so that the derived value is computed from the box after any clearing above.
    if (!relacion.isEmpty() && TeclaRecalcula(tecla))
        CalculaElaborados(i);
}

void frmHojaMuestreos::Resalta(short i, bool si)
{
    if (i < 1 || size_t(i) >= m_cajas.size())
        return;
    m_resaltadas[size_t(i)] = si;
    QPalette p = m_cajas[size_t(i)]->palette();
    // The normal colour comes from the application's palette, because the box's own Base may still
    // be the highlight.
    p.setColor(QPalette::Base, si ? ColorResaltado : QApplication::palette().color(QPalette::Base));
    m_cajas[size_t(i)]->setPalette(p);
}

bool frmHojaMuestreos::Resaltada(short dato) const
{
    return dato > 0 && size_t(dato) < m_resaltadas.size() && m_resaltadas[size_t(dato)];
}

short frmHojaMuestreos::DatoDeCaja(QObject *objeto) const
{
    // An object without the property gives 0. The pointer is compared as well, so a number alone
    // is not enough to pass for a box of this sheet.
    const int i = objeto->property("dato").toInt();
    return i > 0 && size_t(i) < m_cajas.size() && m_cajas[size_t(i)] == objeto ? short(i) : 0;
}

QStringList frmHojaMuestreos::TextosCajas() const
{
    QStringList t;
    // The list counts from 0, so datum 1 is at position 0. A datum without a box adds an empty
    // text, which keeps the following ones in their places.
    for (short i = 1; i <= m_numDatos; ++i)
        t << (size_t(i) < m_cajas.size() ? m_cajas[size_t(i)]->text() : QString());
    return t;
}

void frmHojaMuestreos::CalculaElaborados(short dato)
{
    const QString relacion = m_diseno.Relacion(dato);
    const CodigoDerivacion codigo = LeeCodigoDerivacion(relacion);
    // The relation names the datum that receives the result; without a derivation, or with a
    // target outside the pool, there is nothing to compute.
    if (codigo.clase == ClaseDerivacion::Ninguna || codigo.destino < 1 || size_t(codigo.destino) >= m_cajas.size())
        return;
    QLineEdit *destino = m_cajas[size_t(codigo.destino)];
    const ValorElaborado e = CalculaElaborado(m_rec, relacion, dato, m_cajas[size_t(dato)]->text(), destino->text(),
                                              TextosCajas(), m_numDatos, TextoDatoParcela);
    // Besides clearing and writing there is a third outcome, in which the target keeps its text.
    // Writing it raises no key event, so one derived value does not set off another.
    if (e.accion == ValorElaborado::Vacia)
        destino->clear();
    else if (e.accion == ValorElaborado::Pon)
        ponValor(destino, e.texto);
}

void frmHojaMuestreos::PulsaCaja(short i)
{
    if (i < 1 || size_t(i) >= m_cajas.size())
        return;
    QLineEdit *caja = m_cajas[size_t(i)];
    // Asked before the lock, so the user gets this message on a locked sheet too.
    if (SinMuestreos()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG09")), Mensajes::vbInformation);
        return;
    }
    if (!m_ventana.Desbloqueada())
        return;
    const short cultivo = Globales::NoCultivoActual;
    if (EsAlgodonD(cultivo, m_diseno.tipo)) {
        // One choice per group: the group's boxes are emptied and the pressed one gets 1. If the
        // group ran from 1 to 7 and box 3 was pressed, just box 3 would hold a value afterwards.
        const auto [desde, hasta] = GrupoAlgodon(i);
        for (short k = desde; k <= hasta && size_t(k) < m_cajas.size(); ++k)
            m_cajas[size_t(k)]->clear();
        caja->setText(QStringLiteral("1"));
        return;
    }
    if (EsEstadoFenol(cultivo, m_diseno.tipo, i, Globales::NumEstadosFenol)) {
        if (Ventanas().Fenologia.Vacia())
            return;  // without the dialog the stages are typed
        QStringList estados;
        // The stages occupy boxes 1 to NumEstadosFenol, and their texts are joined into the string
        // that the dialog receives.
        for (short k = 1; k <= Globales::NumEstadosFenol; ++k)
            estados << (size_t(k) < m_cajas.size() ? m_cajas[size_t(k)]->text() : QString());
        QString cadena = CadenaEstadosFenol(estados);
        // The stages are written back when the dialog returns a positive result and the string has
        // exactly one character per stage; otherwise the boxes stay as they were.
        if (Ventanas().Fenologia(ModoFenologia(), cadena) > 0 && cadena.size() == Globales::NumEstadosFenol) {
            const QStringList textos = TextosDeCadenaFenol(cadena);
            // Box 1 takes element 0 of the list.
            for (short k = 1; k <= textos.size() && size_t(k) < m_cajas.size(); ++k)
                ponValor(m_cajas[size_t(k)], TextoAlineado(textos.at(k - 1)));
        }
        m_cmdDummy->setFocus();
    }
}

void frmHojaMuestreos::EntraCaja(short i)
{
    QLineEdit *caja = m_cajas[size_t(i)];
    // Stage boxes keep their aligned text and the legend on entry.
    if (EsEstadoFenol(Globales::NoCultivoActual, m_diseno.tipo, i, Globales::NumEstadosFenol))
        return;
    // The alignment blanks are removed for editing, and SaleCaja puts them back when the focus
    // leaves.
    caja->setText(caja->text().trimmed());
    caja->selectAll();
    // Type F keeps the phenology legend that MuestraTipoMuestreo wrote; for other types the label
    // explains the datum being entered.
    if (m_diseno.tipo != QLatin1String("F"))
        m_lblFenol->setText(LeeComentarioElaborado(Globales::BDAux, m_diseno.tipo, i));
}

void frmHojaMuestreos::SaleCaja(short i)
{
    QLineEdit *caja = m_cajas[size_t(i)];
    if (SinMuestreos())
        return;
    bool ok = true;
    const QString t = TextoAlineado(caja->text(), &ok);
    // A text that cannot be aligned stays as typed instead of being replaced.
    if (ok)
        ponValor(caja, t);
}

// ---- Saving, locking, clearing

bool frmHojaMuestreos::Guarda(QString *error)
{
    // Without a current record there is nothing to save. That counts as success, so an empty list
    // does not hold back a change of type.
    if (!m_rec.IsOpen() || m_rec.Eof() || m_rec.Bof())
        return true;
    try {
        GuardaMuestreo(m_rec, TextosCajas(), m_numDatos);
    } catch (const ErrorBD &e) {
        // The update that failed is cancelled so that it does not stay pending on the recordset.
        // Errors other than ErrorBD pass on to the caller.
        Tolera([&] { m_rec.CancelUpdate(); });
        if (error)
            *error = e.Description();
        return false;
    }
    return true;
}

void frmHojaMuestreos::HabilitaEdicion(bool habilitar)
{
    m_habilitada = habilitar;
    m_campos->Habilita(habilitar);
    m_barra->HabilitaEdicion(habilitar);
}

void frmHojaMuestreos::EnfocaEdicion()
{
    // Goes to the first box in tab order. While the associated parcel is shown the boxes are
    // hidden and the focus does not move.
    if (!m_ordenTab.empty() && m_cajas[size_t(m_ordenTab.front())]->isVisible())
        m_cajas[size_t(m_ordenTab.front())]->setFocus();
}

void frmHojaMuestreos::Limpia()
{
    vaciaLista(m_cmbFechas);
    vaciaLista(m_cmbFechasA);
    // Both recordsets go together with their lists, so no position can refer to a record that is
    // no longer shown. The layout of the type and the selection stay.
    m_rec = Recordset();
    m_recAsoc = Recordset();
    for (size_t i = 1; i < m_cajas.size(); ++i) {
        m_cajas[i]->clear();
        m_asociados[i]->clear();
    }
    LimpiaMiniGrafico();
}

// ---- Parts reached from outside

QLineEdit *frmHojaMuestreos::Caja(short dato) const { return control(m_cajas, dato); }
QLabel *frmHojaMuestreos::Titulo(short dato) const { return control(m_titulos, dato); }
QLabel *frmHojaMuestreos::ValorAsociado(short dato) const { return control(m_asociados, dato); }
QLabel *frmHojaMuestreos::Marca(short dato) const { return control(m_marcas, dato); }
QRadioButton *frmHojaMuestreos::Opcion(int indice) const { return control(m_opciones, indice); }

bool frmHojaMuestreos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the value boxes are settled here. Apart from keys that TeclaAbajo consumes they
    // return false, so the box also does its own handling of focus and keys.
    if (const short i = DatoDeCaja(objeto)) {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return TeclaAbajo(i, static_cast<QKeyEvent *>(evento));
        case QEvent::KeyRelease:
            // A key held down sends repeated releases; the value is checked once, at the real one,
            // so its messages do not pile up.
            if (!static_cast<QKeyEvent *>(evento)->isAutoRepeat())
                TeclaSoltada(i, static_cast<QKeyEvent *>(evento)->key());
            return false;
        case QEvent::FocusIn:
            EntraCaja(i);
            return false;
        case QEvent::FocusOut:
            SaleCaja(i);
            return false;
        default:
            return false;
        }
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        // The marks carry no number of their own, so the pressed one is found by comparing
        // pointers.
        for (size_t i = 1; i < m_marcas.size(); ++i) {
            if (objeto == m_marcas[i]) {
                PulsaMarca(short(i));
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmHojaMuestreos::keyPressEvent(QKeyEvent *evento)
{
    // The record bar is offered the key first; what it does not take follows the usual path.
    if (!m_barra->TeclaPagina(evento))
        QWidget::keyPressEvent(evento);
}

// ---- Mini charts

bool frmHojaMuestreos::TipoPatata() const
{
    return EsTipoPatataCatalogo(m_indiceTipo);
}

void frmHojaMuestreos::MuestraControlesGrafico(bool visible)
{
    m_txtTituloChart->setVisible(visible);
    m_cmdChartSize->setVisible(visible);
    m_cmdImpPatata->setVisible(visible && m_graficoActivo == 2);
    if (visible) {
        // Chart 1 is shown even when chart 2 is active, because its visibility is what
        // ActualizaMiniGrafico reads to know whether the charts are on. The active one is then
        // raised above it.
        m_grafico[1]->show();
        m_cmbEstilo[1]->show();
        m_grafico[size_t(m_graficoActivo)]->show();
        m_cmbEstilo[size_t(m_graficoActivo)]->show();
        m_grafico[size_t(m_graficoActivo)]->raise();
        m_cmbEstilo[size_t(m_graficoActivo)]->raise();
        // Comes after the potato button has been shown or hidden, since the width of the title
        // depends on it.
        ColocaGrafico();
    } else {
        for (int n : {1, 2}) {
            m_grafico[size_t(n)]->hide();
            m_cmbEstilo[size_t(n)]->hide();
        }
    }
}

void frmHojaMuestreos::LimpiaMiniGrafico()
{
    m_serie = SerieVacia();
    m_tarta = TartaPatata();
    // Clears the chart that is active at this moment. ActualizaMiniGrafico calls it before
    // switching, so the chart being left does not keep an old drawing.
    m_grafico[size_t(m_graficoActivo)]->Limpia(m_serie);
    m_txtTituloChart->clear();
}

void frmHojaMuestreos::ActualizaMiniGrafico()
{
    LimpiaMiniGrafico();
    const bool patata = TipoPatata();
    m_grafico[2]->setVisible(patata && m_grafico[1]->isVisible());
    m_cmbEstilo[2]->setVisible(patata && m_cmbEstilo[1]->isVisible());
    m_cmdImpPatata->setVisible(patata && m_cmdChartSize->isVisible());
    // Set before ColocaGrafico, which places the title and buttons by the active chart.
    m_graficoActivo = patata ? 2 : 1;
    ColocaGrafico();
    // Without a current record the chart and its title stay empty, as LimpiaMiniGrafico left them.
    if (m_rec.IsOpen() && !m_rec.Eof() && !m_rec.Bof()) {
        if (patata) {
            m_tarta = DatosPatata(
                m_rec, short(m_indiceTipo), [this](short a) { return Titulo(a) ? Titulo(a)->text() : QString(); },
                Opcion(m_indiceTipo) ? Opcion(m_indiceTipo)->text() : QString());
            if (m_tarta.dibujada)
                ponTexto(m_txtTituloChart, m_tarta.titulo);
        } else {
            m_serie = SerieDato(m_rec, short(m_datoGrafico), m_diseno.ValorMax(short(m_datoGrafico)),
                                Titulo(short(m_datoGrafico)) ? Titulo(short(m_datoGrafico))->text() : QString());
            if (m_serie.dibujada)
                ponTexto(m_txtTituloChart, m_serie.titulo);
        }
        QComboBox *estilo = m_cmbEstilo[size_t(m_graficoActivo)];
        // First use of this chart's combo: the remembered style is put in silently, and
        // AplicaEstilo then finds it equal to the stored one and does not save it again.
        if (estilo->currentIndex() < 0) {
            const QSignalBlocker b(estilo);
            estilo->setCurrentIndex(m_estiloGrafico[size_t(m_graficoActivo)]);
        }
        AplicaEstilo(m_graficoActivo);
    }
}

void frmHojaMuestreos::AplicaEstilo(int grafico)
{
    QComboBox *estilo = m_cmbEstilo[size_t(grafico)];
    if (estilo->currentIndex() < 0)
        return;
    // The position is remembered when the user changes it, not written to
    // the settings again at every drawing.
    if (m_estiloGrafico[size_t(grafico)] != estilo->currentIndex()) {
        m_estiloGrafico[size_t(grafico)] = estilo->currentIndex();
        GuardaEstiloGrafico(grafico, estilo->currentIndex());
    }
    // The drawing form follows the code kept with the entry, not its position; the position is
    // what gets remembered.
    const FormaGrafico forma = FormaDeCodigo(estilo->currentData().toInt());
    if (grafico == 1 && m_serie.dibujada)
        m_grafico[1]->DibujaSerie(m_serie, forma);
    else if (grafico == 2 && m_tarta.dibujada)
        m_grafico[2]->DibujaTarta(m_tarta, forma);
}

void frmHojaMuestreos::PulsaTitulo(short dato)
{
    if (!Titulo(dato))
        return;
    m_img1->move(m_img1->x(), Titulo(dato)->y());
    m_img1->raise();
    m_datoGrafico = dato;
    ActualizaMiniGrafico();
    // On an unlocked sheet a press on the caption also goes to its box, unless the box is hidden.
    if (m_ventana.Desbloqueada() && Caja(dato)->isVisible())
        Caja(dato)->setFocus();
}

void frmHojaMuestreos::PulsaPuntoGrafico(int fila)
{
    if (m_graficoActivo == 2)
        return;
    // The sampling number counts from 1 and the combo from 0: a row that belongs to sampling 3
    // opens entry 2.
    const int n = MuestreoDeFila(m_serie, fila);
    if (n < 1 || n > m_cmbFechas->count())
        return;  // a week without sampling opens none
    // Locked before the combo changes, so that after a refusal the combo still names the open
    // sampling.
    if (m_ventana.Desbloqueada() && !m_ventana.Bloquea())
        return;
    eligeEntrada(m_cmbFechas, n - 1);
    AbreMuestreo(n - 1);
}

void frmHojaMuestreos::CambiaTamanoGrafico()
{
    frmGraficoMuestreo *g = m_grafico[size_t(m_graficoActivo)];
    // The current size is deduced from the place. An enlarged chart fills the sheet from x 0 and
    // goes back to small; a small one lies to the right, beyond 500 twips, and is enlarged.
    m_ampliado[size_t(m_graficoActivo)] = g->x() > PixelesDeTwips(500);
    g->setGeometry(m_ampliado[size_t(m_graficoActivo)] ? rect()
                                                       : RectGraficoPequeno(m_fraTipos->geometry(), height(),
                                                                            m_graficoActivo));
    // The chart goes above the rest of the sheet first and its controls above it afterwards; the
    // reverse order would cover them.
    g->raise();
    const ControlesGrafico c = ColocaControlesGrafico(g->geometry());
    m_txtTituloChart->move(c.titulo.topLeft());
    m_cmdChartSize->move(c.tamano.topLeft());
    m_cmbEstilo[size_t(m_graficoActivo)]->move(c.estilo.topLeft());
    m_cmdImpPatata->move(c.patata.topLeft());
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtTituloChart, m_cmbEstilo[size_t(m_graficoActivo)],
                                                        m_cmdChartSize, m_cmdImpPatata})
        w->raise();
    m_cmdDummy->setFocus();
}

QComboBox *frmHojaMuestreos::ComboFechas() const
{
    return m_cmbFechas;
}

void frmHojaMuestreos::AntesDeDesbloquear()
{
    // Editing works on the selected parcel's boxes, so the associated view is left first. The
    // check is cleared by code, which raises no clicked, hence the direct call.
    if (m_chkParcAsoc->isChecked()) {
        m_chkParcAsoc->setChecked(false);
        CambiaParcelaAsociada();
    }
}

void frmHojaMuestreos::SeleccionaFecha(const QString &fecha, const QString &tipo)
{
    // A record of another type opens that type first.
    const short indice = tipo.isEmpty() ? short(0) : IndiceMuestreo(tipo);
    // 0 stands for no type given, and the open one is kept. The type has to change before the
    // search, because the bar holds the dates of the open type.
    if (indice > 0 && indice != m_indiceTipo)
        EligeTipo(indice);
    const int i = BuscaEntradaFecha(m_barra->Textos(), fecha, QString());
    // A date that is not in the list leaves the present sampling open.
    if (i >= 0) {
        eligeEntrada(m_cmbFechas, i);
        AbreMuestreo(i);
    }
}

QString frmHojaMuestreos::TextoRegistro() const
{
    return m_barra->TextoElegido();
}

void frmHojaMuestreos::SeleccionaRegistro(const QString &texto)
{
    m_barra->EligeTexto(texto);
}

bool frmHojaMuestreos::AjustaControl(const QString &nombre, short visible, const QString &texto)
{
    for (int n : {1, 2})
        if (nombre == QStringLiteral("cmdFichaRes%1").arg(n)) {
            AjustaControlHoja(m_cmdFichaRes[size_t(n - 1)], visible, texto);
            return true;
        }
    // False tells the caller that the name belongs to no control handled here.
    return false;
}

bool frmHojaMuestreos::MuestraParcelaAsociada() const
{
    return m_chkParcAsoc->isChecked();
}

void frmHojaMuestreos::QuitaParcelaAsociada()
{
    // Clears the check and nothing else: clicked is not raised, so CambiaParcelaAsociada does not
    // run and the controls on view stay as they are.
    if (m_chkParcAsoc->isChecked())
        m_chkParcAsoc->setChecked(false);
}

void frmHojaMuestreos::OcultaParcelaAsociada()
{
    m_chkParcAsoc->hide();
}

QString frmHojaMuestreos::FechaRegistro() const
{
    if (!m_rec.IsOpen() || m_rec.Eof() || m_rec.Bof())
        return QString();
    return FechaDeDiaJes(m_rec.Field(QStringLiteral("DIAJES")).toInt(), 2);
}

bool frmHojaMuestreos::TomaCambioFichaResumen()
{
    // Reads and clears the flag in one step, so a change of marks is reported once.
    return std::exchange(m_actualizarFichaRes, false);
}

bool frmHojaMuestreos::FiltroMuestreadas() const
{
    // The check alone is the user's request; the filter counts as active once
    // MarcaFiltroMuestreadas has confirmed it.
    return m_chkSoloConMuestr->isChecked() && m_filtroMuestreadas;
}

void frmHojaMuestreos::MarcaFiltroMuestreadas(bool activo)
{
    {
        const QSignalBlocker b(m_chkSoloConMuestr);
        m_chkSoloConMuestr->setChecked(activo);
    }
    m_chkSoloConMuestr->setStyleSheet(activo ? QStringLiteral("background-color: rgb(0, 255, 0);")
                                             : QStringLiteral("background-color: rgb(192, 255, 255);"));
    m_filtroMuestreadas = activo;
}

void frmHojaMuestreos::MuestraLeyenda(bool visible)
{
    m_lblFenol->setVisible(visible);
}

void frmHojaMuestreos::SubeLeyenda()
{
    // The top goes up 15 pixels and the height grows by the same, so the lower edge stays: y 386
    // with height 27 becomes y 371 with height 42, both ending at 413. A second call would raise
    // it again.
    m_lblFenol->setGeometry(m_lblFenol->x(), m_lblFenol->y() - 15, m_lblFenol->width(), m_lblFenol->height() + 15);
}
