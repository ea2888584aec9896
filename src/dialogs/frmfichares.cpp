/*
 * Shows and edits the sampling values of one parcel and date as pages of cells. Mostrar reuses or
 * rebuilds the card, ConstruyeCeldas turns it into captions and boxes, and PonFecha loads the
 * values of a date through LeeMuestreos. eventFilter receives the events of the boxes and lists
 * and passes them to the cell methods. m_cambiado marks unsaved edits: leaving a date goes through
 * PreguntaGuardar, and GuardaFichaRes writes the boxes together with m_cargados, the texts as last
 * loaded or saved. Cell numbers are 1-based, while the vectors behind them start at 0.
 */
#include "frmfichares.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/literales.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/registrosdia_ventanas.h"
#include "model/sumasmuestreos.h"
#include "platform/aplicacion.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

using namespace Globales;

namespace {

// The card of the last opening: an own card is rebuilt only when asked.
std::vector<CeldaFicha> g_ultimaFicha;
// "VORN" or empty; it travels with the stored card, becomes m_modo and is handed to the phenology
// dialog.
QString g_modoUltimo;
// The crop and parcel database it was built for.
short g_cultivoUltimo = -1;
QString g_bdUltima;

// Magenta highlights a box. The other three are caption colours: yellow separates neighbouring
// groups of typed cells, red marks type 12 and green the remaining types above 5.
const QColor Magenta(255, 192, 255);
const QColor Amarillo(255, 255, 192);
const QColor Rojo(255, 192, 192);
const QColor Verde(192, 255, 192);

constexpr int AnchoVentana = 17160;
constexpr int AnchoTitulo = 6600;
// The second pair of columns repeats the first further right: boxes at 6615, second captions at
// 8415 and second boxes at 15030, ending at 16530 of the 17160 twips.
constexpr int IzquierdaCajas = AnchoTitulo + 15;
constexpr int AnchoCaja = 1500;
constexpr int Izquierda2 = IzquierdaCajas + AnchoCaja + 300;
constexpr int IzquierdaCajas2 = Izquierda2 + AnchoTitulo + 15;

// Labels fill with Window and line edits with Base, so both are set; a label paints no background
// of its own without autoFillBackground.
void Fondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QToolButton *Boton(QWidget *padre, QStyle::StandardPixmap icono, const QString &ayuda, const QString &nombre)
{
    auto *b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    b->setObjectName(nombre);
    b->setAutoRaise(false);
    return b;
}

} // namespace

frmFichaRes::frmFichaRes(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowTitle(QStringLiteral("Ficha resumen para entrada de datos muestreos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_fraParcela = new QGroupBox(this);
    m_fraParcela->setGeometry(PixelesDeTwips(60, 0, AnchoVentana - 120, 600));
    const auto etiqueta = [this](const QString &t, int x, int ancho, bool borde) {
        auto *l = new QLabel(t, m_fraParcela);
        // Each caption stands above its value's box.
        l->setGeometry(PixelesDeTwips(x, borde ? 270 : 45, ancho, borde ? 270 : 225));
        if (borde) {
            l->setFrameShape(QFrame::Box);
            Fondo(l, palette().color(QPalette::Base));
        }
        return l;
    };
    etiqueta(QStringLiteral("Provincia: "), 120, 2400, false);
    m_lblProv = etiqueta(QString(), 120, 2400, true);
    etiqueta(QStringLiteral("Término: "), 2640, 3600, false);
    m_lblTerm = etiqueta(QString(), 2640, 3600, true);
    etiqueta(QStringLiteral("Parcela: "), 6360, 7200, false);
    m_lblParc = etiqueta(QString(), 6360, 7200, true);
    m_lblAnios = etiqueta(QString(), 13740, 3000, false);
    m_lblCampania = etiqueta(QString(), 13740, 3000, true);

    // Top bar of the data area.
    for (int i : {0, 1}) {
        // Both buttons stay hidden until Mostrar shows them for crop 10. The index i is also the
        // argument of ValoresIniciales: 0 writes zeros and 1 empties.
        auto *b = new QPushButton(i == 0 ? QStringLiteral("Iniciar a 0") : QStringLiteral("Borrar"), this);
        b->setObjectName(QStringLiteral("cmdValorIni%1").arg(i));
        b->setGeometry(PixelesDeTwips(120 + i * 1380, 660, 1320, 330));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { ValoresIniciales(i); });
        m_cmdValorIni.push_back(b);
    }
    m_lblIncidencia = new QLabel(this);
    m_lblIncidencia->setGeometry(PixelesDeTwips(2940, 660, 10500, 330));
    m_label2 = new QLabel(QStringLiteral("  Página"), this);
    m_label2->setGeometry(PixelesDeTwips(AnchoVentana - 2640, 690, 900, 270));
    m_lblPagina = new QLabel(QStringLiteral("1 / 1"), this);
    m_lblPagina->setGeometry(PixelesDeTwips(AnchoVentana - 1740, 690, 900, 270));

    // Date bar.
    m_fraControles = new QWidget(this);
    m_fraControles->setGeometry(PixelesDeTwips(60, 1050, AnchoVentana - 120, 450));
    auto *label1 = new QLabel(QStringLiteral("Nº y Fecha Muestreo:"), m_fraControles);
    label1->setGeometry(PixelesDeTwips(60, 90, 2040, 270));
    m_lblFecha = new QLabel(m_fraControles);
    m_lblFecha->setObjectName(QStringLiteral("lblFecha"));
    m_lblFecha->setGeometry(PixelesDeTwips(2160, 60, 3300, 330));
    m_lblFecha->setFrameShape(QFrame::Box);
    Fondo(m_lblFecha, palette().color(QPalette::Base));
    m_lblFecha->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns the mouse release into PulsaFecha.
    m_lblFecha->installEventFilter(this);
    m_cmdList = Boton(m_fraControles, QStyle::SP_ArrowDown, QStringLiteral("Nuevo muestreo"), QStringLiteral("cmdListMuestreos"));
    m_cmdList->setGeometry(PixelesDeTwips(5460, 60, 330, 330));
    const std::pair<QStyle::StandardPixmap, const char *> movs[] = {
        {QStyle::SP_MediaSkipBackward, "Ir a Primera fecha"},
        {QStyle::SP_MediaSeekBackward, "Fecha anterior"},
        {QStyle::SP_MediaSeekForward, "Fecha siguiente"},
        {QStyle::SP_MediaSkipForward, "Ir a última fecha"}};
    // The order of this table is the meaning of Mueve's argument: 1 first, 2 previous, 3 next, 4
    // last.
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = Boton(m_fraControles, movs[i].first, QString::fromUtf8(movs[i].second),
                               QStringLiteral("cmdSelecc%1").arg(i + 1));
        b->setGeometry(PixelesDeTwips(6000 + i * 390, 60, 375, 330));
        connect(b, &QToolButton::clicked, this, [this, i] { Mueve(i + 1); });
        m_cmdSelecc.push_back(b);
    }
    m_cmdNuevo = Boton(m_fraControles, QStyle::SP_FileIcon, QStringLiteral("Nuevo muestreo"), QStringLiteral("cmdNuevoMuest"));
    m_cmdNuevo->setGeometry(PixelesDeTwips(7740, 60, 375, 330));
    m_cmdEdit = Boton(m_fraControles, QStyle::SP_FileDialogDetailedView, QStringLiteral("Cambiar fecha muestreos"),
                      QStringLiteral("cmdEditFecha"));
    m_cmdEdit->setGeometry(PixelesDeTwips(8130, 60, 375, 330));
    m_cmdDel = Boton(m_fraControles, QStyle::SP_TrashIcon, QStringLiteral("Eliminar muestreos fecha seleccionada"),
                     QStringLiteral("cmdDelMuestr"));
    m_cmdDel->setGeometry(PixelesDeTwips(8520, 60, 375, 330));
    m_lblEspecie = new QLabel(m_fraControles);
    m_lblEspecie->setGeometry(PixelesDeTwips(9120, 90, 3000, 270));
    m_lblEspecie->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    m_cmdSave = Boton(m_fraControles, QStyle::SP_DialogSaveButton, QStringLiteral("Guardar "), QStringLiteral("cmdSaveFicha"));
    m_cmdSave->setGeometry(PixelesDeTwips(AnchoVentana - 1080, 30, 420, 390));
    m_cmdSalir = Boton(m_fraControles, QStyle::SP_DialogCloseButton, QStringLiteral("Salir"), QStringLiteral("cmdSalir"));
    m_cmdSalir->setGeometry(PixelesDeTwips(AnchoVentana - 600, 30, 420, 390));

    // The cells' page and the pager.
    m_movil = new QScrollArea(this);
    m_movil->setObjectName(QStringLiteral("fraFichaMovil"));
    m_movil->setFrameShape(QFrame::NoFrame);
    // The area's own bars are off because vertical movement goes by whole pages through m_upDown.
    m_movil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_movil->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget takes ownership.
    m_pagina = new QWidget;
    m_pagina->installEventFilter(this);
    m_movil->setWidget(m_pagina);
    m_upDown = new QScrollBar(Qt::Vertical, this);
    m_upDown->setObjectName(QStringLiteral("UpDownH"));
    // The bar counts pages from 0, not pixels, hence the + 1 when calling IrAPagina.
    m_upDown->setPageStep(1);
    connect(m_upDown, &QScrollBar::valueChanged, this, [this](int v) { IrAPagina(v + 1); });

    m_lstFechas = new QListWidget(this);
    m_lstFechas->setObjectName(QStringLiteral("lstFechas"));
    m_lstFechas->setSortingEnabled(true);
    m_lstFechas->hide();
    connect(m_lstFechas, &QListWidget::itemDoubleClicked, this, [this] { EligeFechaLista(); });
    m_lstFechas->installEventFilter(this);

    // A child of the page, unlike m_lstFechas, so it scrolls with the cells and shares their
    // coordinates.
    m_lstDatos = new QListWidget(m_pagina);
    m_lstDatos->setObjectName(QStringLiteral("lstDatos"));
    m_lstDatos->setSortingEnabled(true);
    QFont negrita = m_lstDatos->font();
    negrita.setBold(true);
    m_lstDatos->setFont(negrita);
    m_lstDatos->hide();
    connect(m_lstDatos, &QListWidget::itemDoubleClicked, this, [this] { EligeDato(); });
    m_lstDatos->installEventFilter(this);

    m_lblFenol = new QLabel(this);
    m_lblFenol->hide();
    m_cmdDummy = new QPushButton(this);
    // Lies outside the visible area and exists to receive the focus. Moving the focus here makes
    // the box being edited run SaleCelda, so its number is formatted before it is read.
    m_cmdDummy->setGeometry(-100, -100, 10, 10);
    m_cmdDummy->setAutoDefault(false);

    connect(m_cmdList, &QToolButton::clicked, this, [this] { PulsaFecha(); });
    connect(m_cmdNuevo, &QToolButton::clicked, this, [this] { NuevoMuestreo(); });
    connect(m_cmdEdit, &QToolButton::clicked, this, [this] { EditaFecha(); });
    connect(m_cmdDel, &QToolButton::clicked, this, [this] { BorraFecha(); });
    // The focus leaves the cell before saving, so the text that gets stored is the formatted one.
    connect(m_cmdSave, &QToolButton::clicked, this, [this] {
        OcultaListas();
        m_cmdDummy->setFocus();
        GuardaFichaRes();
    });
    connect(m_cmdSalir, &QToolButton::clicked, this, [this] { Salir(); });
    // Dates are chosen in the date dialog.
    m_cmdNuevo->setEnabled(!Ventanas().IntroFecha.Vacia());
    m_cmdEdit->setEnabled(!Ventanas().IntroFecha.Vacia());
}

short frmFichaRes::Mostrar(const QString &CodParcT, const QString &IdProvincia, const QString &IdTermino,
                           const QString &IdParcela, short AnioC, const QString &FechaAnio, short &ActLista,
                           short ModoVORN, const QString &Especie)
{
    // The code has fixed positions with a separator at 2 and 6: "14-021-0007" gives province "14",
    // term "021" and parcel "0007".
    m_codParcT = CodParcT;
    m_prov = CodParcT.mid(0, 2);
    m_term = CodParcT.mid(3, 3);
    m_parc = CodParcT.mid(7);
    m_anioC = AnioC;
    m_cambiado = false;
    // Both switches use -1 for yes: ModoVORN selects the VORN card, and ActLista asks for the own
    // card to be rebuilt.
    const bool vorn = ModoVORN == -1;
    const bool rehacer = ActLista == -1;
    bool ok = true;
    // The VORN card is generated on each opening, since it depends on the species passed in.
    if (vorn) {
        g_ultimaFicha = GeneraFichaVORN(BDAux, NoCultivoActual, Especie, ok);
        g_modoUltimo = QStringLiteral("VORN");
        if (NoCultivoActual == 10)
            m_lblEspecie->setText(Especie);
    } else if (rehacer || g_ultimaFicha.empty() || g_cultivoUltimo != NoCultivoActual || g_bdUltima != BD->Ruta()) {
        // Reached when a rebuild is asked for, no card is stored, or the crop or database differs
        // from the stored one. In other cases the stored card is used again.
        g_ultimaFicha = GeneraFichaResumen(*BD, BDAux, NoCultivoActual, NumEstadosFenol, ok);
        g_modoUltimo.clear();
    }
    g_cultivoUltimo = NoCultivoActual;
    g_bdUltima = BD->Ruta();
    if (!ok)
        return 0;
    if (g_ultimaFicha.empty()) {
        Mensajes::MsgBox(vorn && NoCultivoActual == 10
                             ? QStringLiteral("La Ficha VORN no tiene datos para la especie ") + Especie
                             : QStringLiteral("La ficha resumen no tiene ningún dato que mostrar"),
                         Mensajes::vbExclamation);
        return 0;
    }
    // The dialog works on its own copy, so the stored card stays as generated for the next
    // opening.
    m_celdas = g_ultimaFicha;
    m_modo = g_modoUltimo;

    m_lblProv->setText(QLatin1Char(' ') + IdProvincia);
    m_lblTerm->setText(QLatin1Char(' ') + IdTermino);
    m_lblParc->setText(QLatin1Char(' ') + IdParcela);
    m_lblCampania->setText(QLatin1Char(' ') + EtiquetaCampania(QString::number(AnioC)));
    m_lblAnios->setText(EtiqCampaniaCorta);
    // A starting proposal for a new sampling; ActualizaListaFechas replaces it with the last date
    // of the list when there is one.
    m_fechaDefecto = FechaIniCamp + QLatin1Char('/') + QString::number(AnioC);
    for (QPushButton *b : m_cmdValorIni)
        b->setVisible(NoCultivoActual == 10);
    // Must come before the window is sized and shown, because resizeEvent works out the pages from
    // m_paso and the height of m_pagina.
    ConstruyeCeldas();
    if (const QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        // Takes the free height of the screen less 600 twips, but at least 300 pixels.
        resize(PixelesDeTwips(AnchoVentana), std::max(r.height() - PixelesDeTwips(600), 300));
        move(r.topLeft());
    }
    ActualizaListaFechas(FechaAnio);
    exec();
    // A VORN opening has overwritten the stored card, so ActLista asks for a rebuild and the next
    // own card is not taken from it. After a rebuild of the own card the request is cleared.
    if (vorn)
        ActLista = -1;
    else if (rehacer)
        ActLista = 0;
    // The refusals above return 0 as well, so the return value does not tell them apart from a
    // normal run.
    return 0;
}

// ---- Layout and pages

void frmFichaRes::ConstruyeCeldas()
{
    const int n = int(m_celdas.size());
    // A row is 240 twips high, or more if the font plus 4 pixels needs it.
    m_paso = std::max(PixelesDeTwips(240), fontMetrics().height() + 4);
    // The cells fill two columns, with an odd one going to the second. For n = 7, mitad is 3:
    // cells 1 to 3 stand left, 4 to 7 right, and the page has 4 rows. The minimum of 1 keeps a
    // single cell in the first column.
    const int mitad = std::max(n / 2, 1);
    QString letraAnterior;
    bool amarillo = false;
    for (int i = 1; i <= n; ++i) {
        const CeldaFicha &c = m_celdas[size_t(i - 1)];
        auto *t = new QLabel(QLatin1Char(' ') + c.descripcion, m_pagina);
        t->setFrameShape(QFrame::Box);
        t->setToolTip(c.descripcion);
        auto *e = new QLineEdit(m_pagina);
        e->setObjectName(QStringLiteral("txtDElabv%1").arg(i));
        e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid gray; padding: 0px 2px; }"));
        e->setCursor(c.tipo < 6 ? Qt::IBeamCursor : Qt::PointingHandCursor);
        // Types up to 5 are typed in; higher ones are filled from a list or a dialog, so their
        // boxes refuse typing.
        e->setReadOnly(c.tipo > 5);
        if (c.tipo < 6) {
            // The colour flips whenever the letter differs from the cell before, so cells of one
            // letter in a row look like a block.
            if (c.letra != letraAnterior)
                amarillo = !amarillo;
            Fondo(t, amarillo ? Amarillo : palette().color(QPalette::ToolTipBase));
        } else {
            Fondo(t, c.tipo == 12 ? Rojo : Verde);
        }
        letraAnterior = c.letra;
        const bool segunda = i > 1 && i >= mitad + 1;
        const int fila = segunda ? i - mitad : i;
        const int y = (fila - 1) * m_paso;
        // One pixel more than the step, so that the borders of neighbouring rows coincide.
        t->setGeometry(PixelesDeTwips(segunda ? Izquierda2 : 0), y, PixelesDeTwips(AnchoTitulo), m_paso + 1);
        e->setGeometry(PixelesDeTwips(segunda ? IzquierdaCajas2 : IzquierdaCajas), y, PixelesDeTwips(AnchoCaja),
                       m_paso + 1);
        e->installEventFilter(this);
        m_titulos.push_back(t);
        m_cajas.push_back(e);
    }
    // These two vectors must stay as long as m_cajas, since the cell methods index them with the
    // same number.
    m_resaltadas.assign(size_t(n), false);
    m_cargados.assign(size_t(n), QString());
    const int filas = std::max(mitad, n - mitad);
    // AjustaPaginas takes these 2 extra pixels off again to get the row count from the height.
    m_pagina->resize(PixelesDeTwips(IzquierdaCajas2 + AnchoCaja) + 2, filas * m_paso + 2);
    // One "0" per stage, the same text LimpiaCeldas puts back.
    m_lblFenol->setText(QString(NumEstadosFenol, QLatin1Char('0')));
}

// Gives the cells whatever the top bars leave, at least one row, then works out the pages again
// and returns to the first.
void frmFichaRes::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const int arriba = PixelesDeTwips(1530);
    const int anchoPager = PixelesDeTwips(300);
    m_movil->setGeometry(PixelesDeTwips(60), arriba, width() - PixelesDeTwips(60) - anchoPager - 8,
                         std::max(height() - arriba - 6, m_paso));
    m_upDown->setGeometry(width() - anchoPager - 4, arriba, anchoPager, m_movil->height());
    AjustaPaginas();
}

void frmFichaRes::AjustaPaginas()
{
    // A page holds whole rows; as many pages as the rows need.
    const int filasPagina = std::max(m_movil->height() / std::max(m_paso, 1), 1);
    const int filas = std::max((m_pagina->height() - 2) / std::max(m_paso, 1), 1);
    // Rounded up so that the remaining rows get a page: 45 rows at 20 per page give 2.25 and so 3
    // pages.
    m_paginas = std::max(int(std::ceil(double(filas) / filasPagina)), 1);
    const bool varias = m_paginas > 1;
    m_label2->setVisible(varias);
    m_lblPagina->setVisible(varias);
    m_upDown->setVisible(varias);
    // Signals are blocked so that changing the range does not jump to a page by itself; the call
    // to IrAPagina below does it once, with the new figures.
    m_upDown->blockSignals(true);
    m_upDown->setRange(0, m_paginas - 1);
    m_upDown->setValue(0);
    m_upDown->blockSignals(false);
    IrAPagina(1);
}

void frmFichaRes::IrAPagina(int pagina)
{
    const int filasPagina = std::max(m_movil->height() / std::max(m_paso, 1), 1);
    // With 20 rows of 20 pixels, page 2 starts at pixel 400. On a last page that is not full the
    // hidden bar stops at its maximum, so some rows of the page before are still seen.
    m_movil->verticalScrollBar()->setValue((pagina - 1) * filasPagina * m_paso);
    m_lblPagina->setText(QStringLiteral("%1 / %2").arg(pagina).arg(m_paginas));
}

// ---- Dates

void frmFichaRes::ActualizaListaFechas(const QString &fecha)
{
    // Rebuilds the list from the database and shows fecha, or the last entry when fecha is empty
    // or not found. This reloads the cells, so unsaved edits must be dealt with before calling.
    const QStringList entradas = ListaFechasFicha(*BD, m_prov, m_term, m_anioC, m_parc);
    m_lstFechas->clear();
    for (int k = 0; k < entradas.size(); ++k) {
        auto *item = new QListWidgetItem(entradas.at(k));
        item->setData(Qt::UserRole, k + 1);
        m_lstFechas->addItem(item);
    }
    if (entradas.isEmpty()) {
        // Nothing left to show: no deleted value stays on screen.
        m_lblFecha->clear();
        m_fecha = {};
        LimpiaCeldas();
        m_cargados.assign(m_celdas.size(), QString());
        m_lblIncidencia->clear();
        return;
    }
    // The last ten characters of an entry are its date, and other methods cut it out in the same
    // way. It becomes the proposal for the next new sampling.
    m_fechaDefecto = entradas.last().right(10);
    // Clearing the row first lets the test below tell whether the search found the date.
    m_lstFechas->setCurrentRow(-1);
    if (!fecha.isEmpty())
        SeleccionaEnLista(false, m_lstFechas, fecha, -1);
    if (m_lstFechas->currentRow() < 0)
        m_lstFechas->setCurrentRow(m_lstFechas->count() - 1);
    PonFecha(m_lstFechas->currentItem()->text());
}

void frmFichaRes::PonFecha(const QString &caption)
{
    m_lblFecha->setText(caption);
    // A text this short cannot hold a ten-character date; just the caption changes and the cells
    // stay as they are.
    if (caption.size() <= 9)
        return;
    // m_fecha has to be set first, because both the incidents and the samplings are read with it.
    m_fecha = LeeFechaFicha(caption);
    MuestraIncidencias(*BD, m_lblIncidencia, m_prov, m_term, m_anioC, m_parc, m_fecha.diaJes);
    LeeMuestreos();
}

void frmFichaRes::LimpiaCeldas()
{
    for (size_t i = 0; i < m_cajas.size(); ++i) {
        m_cajas[i]->clear();
        Resalta(int(i + 1), false);
    }
    m_lblFenol->setText(QString(NumEstadosFenol, QLatin1Char('0')));
}

void frmFichaRes::LeeMuestreos()
{
    // Boxes and highlights are cleared first, so nothing of the previous date shows through.
    LimpiaCeldas();
    // The result must hold one text and one highlight per cell, in the order of m_celdas.
    const ValoresFicha v =
        LeeMuestreosFecha(*BD, BDAux, m_celdas, m_prov, m_term, m_parc, m_fecha, NumEstadosFenol);
    for (size_t i = 0; i < m_cajas.size(); ++i) {
        m_cajas[i]->setText(v.textos[i]);
        Resalta(int(i + 1), v.resaltes[i]);
    }
    m_lblFenol->setText(v.fenologia);
    // Remembers the texts as read, not as later edited; GuardaFichaRes passes them on beside the
    // new ones.
    m_cargados = v.textos;
}

bool frmFichaRes::SinFecha() const
{
    return m_lblFecha->text().isEmpty();
}

int frmFichaRes::GuardaFichaRes()
{
    // Returns the user's answer, except that a failed save returns vbCancel. Callers therefore
    // stop in both cases and the edits stay on screen.
    const int r = Mensajes::MsgBox(QStringLiteral("¿Guardar cambios realizados en la ficha?"),
                                   Mensajes::vbYesNoCancel | Mensajes::vbQuestion);
    // Besides a Yes, saving needs a day number inside the year, with EsBisiesto widening the limit
    // for leap years.
    if (r != Mensajes::vbYes || m_fecha.diaJul < 1 || m_fecha.diaJul > 365 + EsBisiesto(m_fecha.anio))
        return r;
    std::vector<QString> textos;
    for (const QLineEdit *e : m_cajas)
        textos.push_back(e->text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        GuardaMuestreosFecha(*BD, m_celdas, textos, m_cargados, m_lblFenol->text(), m_prov, m_term, m_parc, m_anioC,
                             m_fecha, NumEstadosFenol);
        // What was just stored becomes the basis for the next save.
        m_cargados = textos;
        m_cambiado = false;
        // NuevoMuestreo writes this prefix. The date may still be missing from the database after
        // saving, and then the caption stays "Nuevo".
        if (m_lblFecha->text().startsWith(QStringLiteral("Nuevo"))) {
            // The saved new date joins the list, shown as its entry.
            const QString nueva = m_lblFecha->text().right(10);
            if (!ListaFechasFicha(*BD, m_prov, m_term, m_anioC, m_parc).filter(nueva).isEmpty())
                ActualizaListaFechas(nueva);
        }
    } catch (const ErrorBD &e) {
        // The wait cursor is taken off before the message, which would otherwise appear under it;
        // the normal path has its own restore.
        QApplication::restoreOverrideCursor();
        Mensajes::MsgBox(QStringLiteral("No se han guardado los datos de la ficha: ") + e.Description(),
                         Mensajes::vbExclamation);
        return Mensajes::vbCancel;
    }
    QApplication::restoreOverrideCursor();
    return r;
}

bool frmFichaRes::PreguntaGuardar(bool descartar)
{
    // True means the caller may go on. Without edits nothing is asked; Cancel or a failed save
    // gives false. On No, descartar clears the mark, so the dropped edits are not asked about
    // again.
    if (!m_cambiado)
        return true;
    const int r = GuardaFichaRes();
    if (r == Mensajes::vbCancel)
        return false;
    if (r == Mensajes::vbNo && descartar)
        m_cambiado = false;
    return true;
}

void frmFichaRes::Mueve(int indice)
{
    // Makes an edited box run SaleCelda before the question about saving.
    m_cmdDummy->setFocus();
    if (!PreguntaGuardar(true))
        return;
    // Count and current row are read after the question, because saving a new date can rebuild the
    // list.
    const int n = m_lstFechas->count();
    if (n == 0)
        return;
    int actual = m_lstFechas->currentRow();
    // Stays at -1 when there is nowhere to go: with 5 dates, "next" on row 4 does nothing and does
    // not reload.
    int destino = -1;
    if (indice == 1)
        destino = 0;
    else if (indice == 2 && actual > 0)
        destino = actual - 1;
    else if (indice == 3 && actual < n - 1)
        destino = actual + 1;
    else if (indice == 4)
        destino = n - 1;
    if (destino < 0)
        return;
    m_lstFechas->setCurrentRow(destino);
    PonFecha(m_lstFechas->currentItem()->text());
}

void frmFichaRes::PulsaFecha()
{
    m_cmdDummy->setFocus();
    // A second click on the date closes the list again, without asking about edits.
    if (m_lstFechas->isVisible()) {
        m_lstFechas->hide();
        return;
    }
    if (!PreguntaGuardar(true))
        return;
    // An empty list has nothing to drop down, so the user is offered a new sampling instead.
    if (m_lstFechas->count() == 0) {
        if (Mensajes::MsgBox(QStringLiteral("No hay muestreos abiertos en esta parcela para los datos seleccionados.")
                                 + QStringLiteral("\r") + QStringLiteral("¿Desea abrir uno ahora?"),
                             Mensajes::vbYesNo | Mensajes::vbQuestion)
            == Mensajes::vbYes)
            NuevoMuestreo();
        return;
    }
    if (!m_lblFecha->text().isEmpty())
        SeleccionaEnLista(false, m_lstFechas, m_lblFecha->text().right(10), 0);
    // The caption's position is relative to m_fraControles but the list belongs to the dialog,
    // hence the shift. The height covers up to ten rows of 18 pixels.
    const QRect f = m_lblFecha->geometry().translated(m_fraControles->pos());
    m_lstFechas->setGeometry(f.left(), f.bottom() + 1, f.width(), std::min(10, m_lstFechas->count()) * 18 + 6);
    m_lstFechas->show();
    m_lstFechas->raise();
    m_lstFechas->setFocus();
}

void frmFichaRes::EligeFechaLista()
{
    QListWidgetItem *item = m_lstFechas->currentItem();
    if (!item)
        return;
    // Copied before the question: saving a new date clears the list, and item would then point to
    // a deleted entry.
    const QString texto = item->text();
    // The cells are reloaded: edits not saved are dropped with No.
    if (!PreguntaGuardar(true))
        return;
    PonFecha(texto);
    m_lstFechas->hide();
}

void frmFichaRes::NuevoMuestreo()
{
    m_cmdDummy->setFocus();
    OcultaListas();
    if (!PreguntaGuardar(true))
        return;
    QString elegida;
    // A result of 0 or less means no date was chosen.
    if (Ventanas().IntroFecha(m_fechaDefecto, QStringLiteral("Fecha muestreos"), m_anioC, elegida, QString()) <= 0)
        return;
    // Nothing is written to the database yet; the date exists just in the caption until the card
    // is saved. The last ten characters are still the date, as in a list entry.
    PonFecha(QStringLiteral("Nuevo: ") + elegida);
    m_fechaDefecto = elegida;
}

void frmFichaRes::EditaFecha()
{
    if (m_lblFecha->text().size() <= 9)
        return;
    // The moved date is reloaded: edits are asked about first.
    if (!PreguntaGuardar(true))
        return;
    const QString actual = m_lblFecha->text().right(10);
    QString elegida;
    if (Ventanas().IntroFecha(actual, QStringLiteral("Nueva Fecha"), m_anioC, elegida, QString()) <= 0)
        return;
    QString mensaje;
    try {
        // A refusal may come with a message or without one; in both cases the card keeps its date.
        if (!CambiaFechaMuestreos(*BD, m_codParcT, m_fecha.diaJes, elegida, m_anioC, mensaje)) {
            if (!mensaje.isEmpty())
                Mensajes::MsgBox(mensaje, Mensajes::vbExclamation);
            return;
        }
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return;
    }
    m_cambiado = false;
    // Reloads the list and opens the sampling at its new date.
    ActualizaListaFechas(elegida);
}

void frmFichaRes::BorraFecha()
{
    if (m_lblFecha->text().size() <= 9)
        return;
    const QString fecha = m_lblFecha->text().right(10);
    // Deleting takes two confirmations, and in both No is the default button, so pressing Enter
    // twice deletes nothing.
    const int estilo = Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2;
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar los muestreos de la Parcela ") + m_codParcT
                             + QStringLiteral(" para la fecha ") + fecha + QStringLiteral("?"),
                         estilo)
            == Mensajes::vbYes
        && Mensajes::MsgBox(QStringLiteral("Confirmar para eliminar los muestreos de la Parcela ") + m_codParcT
                                + QStringLiteral(" y fecha ") + fecha,
                            estilo)
               == Mensajes::vbYes) {
        try {
            BorraMuestreosFecha(*BD, m_codParcT, m_fecha.diaJes);
            // The edits belonged to the deleted sampling, so there is nothing left to ask about.
            m_cambiado = false;
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        }
    }
    ActualizaListaFechas(QString());
}

void frmFichaRes::Salir()
{
    OcultaListas();
    // After No the mark is cleared, or closeEvent would ask the same question again.
    if (m_cambiado) {
        const int r = GuardaFichaRes();
        if (r == Mensajes::vbCancel)
            return;
        if (r == Mensajes::vbNo)
            m_cambiado = false;
    }
    close();
}

// Escape arrives here and is sent through close(), so that closeEvent can ask about unsaved edits.
void frmFichaRes::reject()
{
    close();
}

void frmFichaRes::closeEvent(QCloseEvent *evento)
{
    // Cancel and a failed save both keep the window open.
    if (m_cambiado && GuardaFichaRes() == Mensajes::vbCancel) {
        evento->ignore();
        return;
    }
    evento->accept();
    // done() ends exec(). reject() cannot be used here because it is overridden to call close(),
    // which would lead back to this handler.
    QDialog::done(QDialog::Rejected);
}

void frmFichaRes::ValoresIniciales(int indice)
{
    // setText produces no key event, so SueltaTecla neither checks these values nor works out
    // related cells from them.
    const bool cero = indice == 0;
    if (Mensajes::MsgBox(cero ? QStringLiteral("¿Aplicar valor = 0 a todos los datos de esta ficha?")
                              : QStringLiteral("¿Borrar todos los datos de esta ficha?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        == Mensajes::vbYes)
        for (size_t i = 1; i < m_cajas.size(); ++i)
            m_cajas[i]->setText(cero ? QStringLiteral("0") : QString());
    m_cambiado = true;
}

// ---- Cells

bool frmFichaRes::Resaltada(int i) const
{
    return m_resaltadas.at(size_t(i - 1));
}

void frmFichaRes::Resalta(int i, bool si)
{
    // The state is kept apart from the colour because CompruebaValorCelda needs to know it.
    m_resaltadas[size_t(i - 1)] = si;
    QLineEdit *e = m_cajas[size_t(i - 1)];
    QPalette p = e->palette();
    p.setColor(QPalette::Base, si ? Magenta : palette().color(QPalette::Base));
    e->setPalette(p);
    // The boxes carry a style sheet, whose background prevails over the palette, so the colour has
    // to be repeated here.
    e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid gray; padding: 0px 2px; background: %1; }")
                         .arg(si ? Magenta.name() : palette().color(QPalette::Base).name()));
}

int frmFichaRes::IndiceDeCaja(QObject *objeto) const
{
    // Gives the 1-based cell number, or 0 when the object is not a cell box.
    for (size_t i = 0; i < m_cajas.size(); ++i)
        if (m_cajas[i] == objeto)
            return int(i + 1);
    return 0;
}

void frmFichaRes::OcultaListas()
{
    m_lstDatos->hide();
    m_lstFechas->hide();
}

void frmFichaRes::Enfoca(int i)
{
    // Numbers outside the card are ignored. The page scrolls as far as needed to show the box
    // before it takes the focus.
    if (i < 1 || i > int(m_cajas.size()))
        return;
    QLineEdit *e = m_cajas[size_t(i - 1)];
    m_movil->ensureWidgetVisible(e, 0, 0);
    e->setFocus();
}

bool frmFichaRes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lblFecha && evento->type() == QEvent::MouseButtonRelease) {
        PulsaFecha();
        return true;
    }
    // A click between the cells closes an open list; the event is not consumed.
    if (objeto == m_pagina && evento->type() == QEvent::MouseButtonPress) {
        OcultaListas();
        return false;
    }
    if (objeto == m_lstFechas && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        // Consumed here so that Escape closes the list and not the whole dialog.
        if (k == Qt::Key_Escape) {
            m_lstFechas->hide();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EligeFechaLista();
            return true;
        }
        return false;
    }
    if (objeto == m_lstDatos && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Escape) {
            m_lstDatos->hide();
            // Returns the focus to the cell the list was opened for.
            Enfoca(m_actual);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EligeDato();
            return true;
        }
        // The other keys go to the list itself, which uses them to move the selection.
        return false;
    }
    const int i = IndiceDeCaja(objeto);
    if (i == 0)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        m_actual = i;
        PulsaCelda(i);
        // For typed cells the click goes on to the box and places the cursor; for chosen ones it
        // ends here.
        return m_celdas[size_t(i - 1)].tipo > 5;
    case QEvent::FocusIn:
        EntraCelda(i);
        break;
    case QEvent::FocusOut:
        SaleCelda(i);
        break;
    case QEvent::KeyPress:
        return TeclaCelda(i, static_cast<QKeyEvent *>(evento));
    case QEvent::KeyRelease:
        // A key held down produces repeated releases; checking waits for the real one, so a
        // message does not pop up over and over.
        if (!static_cast<QKeyEvent *>(evento)->isAutoRepeat())
            SueltaTecla(i);
        break;
    default:
        break;
    }
    return false;
}

void frmFichaRes::PulsaCelda(int i)
{
    if (SinFecha()) {
        Mensajes::MsgBox(QStringLiteral("Seleccione una fecha de muestreo o abra una nueva antes de introducir los datos"),
                         Mensajes::vbInformation);
        return;
    }
    OcultaListas();
    const CeldaFicha &c = m_celdas[size_t(i - 1)];
    // Without an end code the cell holds a single datum: type 11 opens the phenology dialog and
    // type 12 offers SI or NO. With an end code it offers the range of codes.
    if (c.datoFin <= 0) {
        if (c.tipo == 11) {
            // The full text of the stages lives in the hidden label, which is what gets saved; the
            // box shows a short form of it.
            QString estado = m_lblFenol->text();
            if (Ventanas().Fenologia(m_modo, estado) > 0) {
                m_lblFenol->setText(estado);
                m_cajas[size_t(i - 1)]->setText(QLatin1Char(' ')
                                                + TextoFenologia(estado, QStringLiteral("ABC"), QStringLiteral("-")));
            }
        } else if (c.tipo == 12) {
            m_lstDatos->clear();
            m_lstDatos->addItems({QStringLiteral("Sin Dato"), QStringLiteral("SI"), QStringLiteral("NO")});
            MuestraListaDatos(i);
        }
    } else if (LlenaListaCodigos(i)) {
        MuestraListaDatos(i);
    }
    m_cambiado = true;
}

bool frmFichaRes::LlenaListaCodigos(int i)
{
    const CeldaFicha &c = m_celdas[size_t(i - 1)];
    m_lstDatos->clear();
    try {
        // The codes are a letter and two digits, compared as text, so the padding matters: letter
        // "C" with 3 and 7 selects "C03" to "C07".
        Recordset r = BDAux.AbreStatic(
            QStringLiteral("SELECT DESCDATO FROM X_ELABORADOS WHERE CODDATO >= ? AND CODDATO <= ? ORDER BY CODDATO"),
            {c.letra + RellenaCeros(c.dato, 2), c.letra + RellenaCeros(c.datoFin, 2)});
        if (r.Eof())
            return false;
        // EligeDato recognises the leading "00" and empties the cell.
        m_lstDatos->addItem(QStringLiteral("00- Sin dato/Borrar dato"));
        // The printed number is counted from c.dato and not read from the table, so it matches
        // CODDATO as long as the range has no gaps.
        for (short k = c.dato; !r.Eof(); r.MoveNext(), ++k)
            m_lstDatos->addItem(RellenaCeros(k, 2) + QStringLiteral("- ") + r.Text(QStringLiteral("DESCDATO")));
    } catch (const ErrorBD &) {
        // A read error is treated like an empty range: no list opens.
        m_lstDatos->clear();
        return false;
    }
    return true;
}

void frmFichaRes::MuestraListaDatos(int i)
{
    QLineEdit *e = m_cajas[size_t(i - 1)];
    m_actual = i;
    // Up to 12 rows are visible and the rest scroll; the width follows the longest entry.
    const int alto = std::min(m_lstDatos->count(), 12) * (m_lstDatos->fontMetrics().height() + 4) + 6;
    int ancho = PixelesDeTwips(AnchoCaja);
    for (int k = 0; k < m_lstDatos->count(); ++k)
        ancho = std::max(ancho, m_lstDatos->fontMetrics().horizontalAdvance(m_lstDatos->item(k)->text()) + 30);
    int x = e->x();
    // Near the right edge the list moves left so that it ends within the page.
    if (x + ancho > m_pagina->width())
        x = std::max(m_pagina->width() - ancho, 0);
    int y = e->y();
    // A child is clipped by its parent, so the page grows when the list of a low cell would pass
    // its bottom.
    if (y + alto > m_pagina->height())
        m_pagina->resize(m_pagina->width(), y + alto);
    m_lstDatos->setGeometry(x, y, ancho, alto);
    // Tries to start on the entry that matches the cell's present value.
    SeleccionaEnLista(false, m_lstDatos, e->text().trimmed(), 0);
    m_lstDatos->show();
    m_lstDatos->raise();
    m_lstDatos->setFocus();
}

void frmFichaRes::EligeDato()
{
    QListWidgetItem *item = m_lstDatos->currentItem();
    if (!item || m_actual < 1)
        return;
    m_cambiado = true;
    const QString t = item->text();
    QLineEdit *e = m_cajas[size_t(m_actual - 1)];
    // A code keeps its first seven characters after a blank: "03- Abundante" becomes " 03- Abu".
    // The two empty choices clear the box.
    if (t.startsWith(QStringLiteral("00")) || t == QLatin1String("Sin Dato"))
        e->clear();
    else
        e->setText(QLatin1Char(' ') + t.left(7));
    m_lstDatos->hide();
    // Moves on to the next cell, so a card can be filled without the mouse; after the last cell
    // there is none.
    if (m_actual < int(m_cajas.size()))
        Enfoca(m_actual + 1);
}

void frmFichaRes::EntraCelda(int i)
{
    QLineEdit *e = m_cajas[size_t(i - 1)];
    // Type 0 cells lose their alignment blanks on entry and are selected whole, so the first digit
    // typed replaces the old value.
    if (m_celdas[size_t(i - 1)].tipo == 0) {
        e->setText(e->text().trimmed());
        e->setSelection(0, 100);
    }
    // The arrow keys and the lists start from this cell.
    m_actual = i;
}

void frmFichaRes::SaleCelda(int i)
{
    QLineEdit *e = m_cajas[size_t(i - 1)];
    if (m_celdas[size_t(i - 1)].tipo == 0) {
        try {
            // Text that cannot be read as a number stays as typed.
            e->setText(FormateaNumeroAlineado(e->text(), 25));
        } catch (const std::invalid_argument &) {
        }
    }
}

bool frmFichaRes::TeclaCelda(int i, QKeyEvent *e)
{
    const CeldaFicha &c = m_celdas[size_t(i - 1)];
    QLineEdit *caja = m_cajas[size_t(i - 1)];
    const int k = e->key();
    // The dialog's own keys: Tab moves on, Escape leaves.
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape)
        return false;
    // A true return means the key is used up and the box does not see it.
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Without a date there is nowhere to store a value, so keys that would change the cell get the
    // message. Keys that carry no text, such as the arrows, pass.
    if (SinFecha()) {
        if (enter || k == Qt::Key_Delete || k == Qt::Key_Backspace || !e->text().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Seleccione una fecha de muestreo antes de introducir los datos"),
                             Mensajes::vbInformation);
            return true;
        }
        return false;
    }
    // Up and Down go from cell to cell, and at either end of the card they are consumed without
    // effect.
    if (k == Qt::Key_Down) {
        if (m_actual < int(m_cajas.size()))
            Enfoca(m_actual + 1);
        return true;
    }
    if (k == Qt::Key_Up) {
        if (m_actual >= 2)
            Enfoca(m_actual - 1);
        return true;
    }
    // The box does the deleting itself; just the edit mark is set here.
    if (k == Qt::Key_Delete || k == Qt::Key_Clear) {
        m_cambiado = true;
        return false;
    }
    if (e->text().isEmpty() && !enter && k != Qt::Key_Backspace)
        return false;  // moves within the box
    m_cambiado = true;
    // Cells with a range of codes take their value from the list, which Enter opens.
    if (c.datoFin != 0) {
        if (enter)
            PulsaCelda(i);
        return enter || caja->isReadOnly();
    }
    if (k == Qt::Key_Backspace)
        return false;
    if (enter) {
        // Enter opens the SI/NO list on type 12 and moves to the next cell on the others.
        if (c.tipo == 12)
            PulsaCelda(i);
        else if (i < int(m_cajas.size()))
            Enfoca(i + 1);
        return true;
    }
    if (caja->isReadOnly())
        return true;
    // The filter judges the text as it will be once the selection is replaced: with all of "12"
    // selected, it sees an empty text. Keys without text have left above, so at(0) is valid.
    const QString sinSeleccion = caja->hasSelectedText()
                                     ? caja->text().remove(caja->selectionStart(), caja->selectedText().size())
                                     : caja->text();
    const QChar t = FiltraTeclaCelda(sinSeleccion, e->text().at(0));
    // The filter's character is inserted in place of the key's own, and a null one inserts
    // nothing. insert() also replaces the selection.
    if (!t.isNull())
        caja->insert(QString(t));
    return true;
}

void frmFichaRes::SueltaTecla(int i)
{
    // The check runs on release because at key press the box does not hold the new text yet.
    if (SinFecha())
        return;
    const CeldaFicha &c = m_celdas[size_t(i - 1)];
    QLineEdit *caja = m_cajas[size_t(i - 1)];
    // The first three characters of relacion name the other cell; -1 means there is none in this
    // card.
    const int r = c.relacion.isEmpty() ? -1 : IndiceDeCelda(m_celdas, c.relacion.left(3));
    const ComprobacionCelda ch = CompruebaValorCelda(c, caja->text(), Resaltada(i), r >= 0 ? &m_celdas[size_t(r)] : nullptr,
                                                     r >= 0 ? m_cajas[size_t(r)]->text() : QString());
    // When the check reports neither of these two colours, the highlight stays as it was.
    if (ch.color == ComprobacionCelda::Resaltada)
        Resalta(i, true);
    else if (ch.color == ComprobacionCelda::Normal)
        Resalta(i, false);
    if (!ch.mensaje.isEmpty())
        Mensajes::MsgBox(ch.mensaje);
    // Emptied after the message, so the user can still see the rejected value while reading it;
    // then the box takes the focus back from the message.
    if (ch.vaciar)
        caja->clear();
    if (!ch.mensaje.isEmpty())
        caja->setFocus();
    // Comes last so that the related cell is worked out from the text left after a possible
    // emptying.
    if (!c.relacion.isEmpty())
        CalculaDatoRelacionado(i);
}

void frmFichaRes::CalculaDatoRelacionado(int i)
{
    // relacion holds the target cell in its first three characters and may add "A00": "C05A00"
    // targets C05 and brings in the sum from SumaDatoMuestreos. Without "A00" that part is 0.
    const CeldaFicha &c = m_celdas[size_t(i - 1)];
    const int a = IndiceDeCelda(m_celdas, c.relacion.left(3));
    if (a < 0)
        return;
    const float anterior = c.relacion.mid(3, 3) == QLatin1String("A00")
                               ? SumaDatoMuestreos(*BD, m_codParcT, m_anioC, c.relacion.left(1), c.dato,
                                                   m_fecha.diaJes, 0)
                               : 0;
    // With no result the target keeps its text. Setting it raises no key event, so a relation of
    // the target cell is not followed from here.
    if (const auto t = DatoRelacionado(c.relacion, m_cajas[size_t(i - 1)]->text(), anterior))
        m_cajas[size_t(a)]->setText(*t);
}
