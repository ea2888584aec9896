// The seasonal graph window's panels over the graph (scale titles, group
// scales, operation series) and its picture, month and curve commands.

#include "frmgraficas.h"

#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/clopcscultivo.h"
#include "core/basesdatos.h"
#include "core/filtrosteclas_ventanas.h"
#include "platform/archivoentero.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/motivoescritura.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds a hidden frame with a bold title, owned by its parent. The layout comes back through
// cuerpo, so that the caller can add its own rows below the title.
QFrame *Panel(QWidget *padre, const char *nombre, const QString &titulo, QVBoxLayout *&cuerpo)
{
    auto *f = new QFrame(padre);
    f->setObjectName(QString::fromUtf8(nombre));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    cuerpo = new QVBoxLayout(f);
    cuerpo->setContentsMargins(10, 6, 10, 8);
    auto *t = new QLabel(titulo, f);
    QFont n = t->font();
    n.setBold(true);
    t->setFont(n);
    cuerpo->addWidget(t);
    f->hide();
    return f;
}

// Adds the button row at the bottom of a panel and hands both buttons back through a and c;
// connecting them is left to the caller.
QHBoxLayout *Botones(QFrame *f, QVBoxLayout *cuerpo, const char *aceptar, const char *cancelar,
                     QPushButton *&a, QPushButton *&c)
{
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    a = new QPushButton(QStringLiteral("Aceptar"), f);
    a->setObjectName(QString::fromUtf8(aceptar));
    c = new QPushButton(QStringLiteral("Cancelar"), f);
    c->setObjectName(QString::fromUtf8(cancelar));
    fila->addWidget(a);
    fila->addWidget(c);
    cuerpo->addLayout(fila);
    return fila;
}

} // namespace

// Builds the scale labels and the three panels, all hidden at first. The header label and the
// graph area must exist already, because they become parents of the scale labels. Arrays indexed
// by i are used from 1, so slot 0 stays null.
void frmGraficas::construyePaneles()
{
    for (int i = 1; i <= 4; ++i) {
        // Labels 1 and 2 live in the header and 3 and 4 in the graph area; colocaRotulosEscala
        // computes its coordinates relative to these parents.
        auto *l = new QLabel(i <= 2 ? static_cast<QWidget *>(m_pctTitulo) : areaGrafica());
        l->setObjectName(QStringLiteral("lblEscala%1").arg(i));
        l->hide();
        m_lblEscala[size_t(i)] = l;
    }

    // These variables are reused for each panel. That works because connect takes the pointer's
    // value at the call and the lambdas capture only this.
    QVBoxLayout *cuerpo = nullptr;
    QPushButton *a = nullptr, *c = nullptr;

    m_fraRotulos = Panel(this, "fraRotulos", QStringLiteral("Rotulado Escalas"), cuerpo);
    auto *rej = new QGridLayout;
    const char *posiciones[] = {"Superior Izquierda", "Superior Derecha", "Inferior Izquierda", "Inferior Derecha"};
    for (int i = 1; i <= 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(posiciones[i - 1]), m_fraRotulos);
        l->setObjectName(QStringLiteral("lblPosic%1").arg(i));
        m_txtRotulo[size_t(i)] = new QLineEdit(m_fraRotulos);
        m_txtRotulo[size_t(i)]->setObjectName(QStringLiteral("txtRotulo%1").arg(i));
        m_txtRotulo[size_t(i)]->setMinimumWidth(180);
        rej->addWidget(l, i - 1, 0);
        rej->addWidget(m_txtRotulo[size_t(i)], i - 1, 1);
    }
    cuerpo->addLayout(rej);
    Botones(m_fraRotulos, cuerpo, "cmdAceptar", "cmdCancelar", a, c);
    connect(a, &QPushButton::clicked, this, [this] { comando([this] { aceptaRotulos(); }); });
    // Cancelling just hides the panel: rotulaEscalas fills the fields again from the graph the
    // next time, so text typed and dropped does not come back.
    connect(c, &QPushButton::clicked, m_fraRotulos, &QWidget::hide);

    m_fraCambioEsc = Panel(this, "fraCambioEsc", QStringLiteral("Cambiar una de las escalas representadas"), cuerpo);
    cuerpo->addWidget(new QLabel(QStringLiteral("Seleccionar escala"), m_fraCambioEsc));
    m_icmbEscalas = new QComboBox(m_fraCambioEsc);
    m_icmbEscalas->setObjectName(QStringLiteral("icmbEscalas"));
    cuerpo->addWidget(m_icmbEscalas);
    auto *rej2 = new QGridLayout;
    const char *cambios[] = {"Cambiar por: Max", "Cambiar por: Min"};
    for (int i = 1; i <= 2; ++i) {
        auto *t = new QLineEdit(m_fraCambioEsc);
        t->setObjectName(QStringLiteral("txtNewEscala%1").arg(i));
        t->setMaxLength(7);
        // The maximum takes numbers only; every key is a capital.
        FiltroTeclas::Instala(t, i == 1 ? FiltroTeclas::Decimal : FiltroTeclas::Mayus);
        m_txtNewEscala[size_t(i)] = t;
        rej2->addWidget(new QLabel(QString::fromUtf8(cambios[i - 1]), m_fraCambioEsc), i - 1, 0);
        rej2->addWidget(t, i - 1, 1);
    }
    cuerpo->addLayout(rej2);
    auto *nota = new QLabel(
        QStringLiteral("* Introducir sólo valor max. (valor de la parte superior de la gráfica)"), m_fraCambioEsc);
    nota->setWordWrap(true);
    nota->setMaximumWidth(260);
    cuerpo->addWidget(nota);
    Botones(m_fraCambioEsc, cuerpo, "cmdEscAceptar", "cmdEscCancel", a, c);
    connect(a, &QPushButton::clicked, this, [this] { comando([this] { aceptaEscalaGrupo(); }); });
    connect(c, &QPushButton::clicked, m_fraCambioEsc, &QWidget::hide);

    m_fraLeyOpc = Panel(this, "fraLeyOpc", QStringLiteral("Operaciones representadas"), cuerpo);
    m_label4 = new QLabel(m_fraLeyOpc);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setWordWrap(true);
    cuerpo->addWidget(m_label4);
    m_lstLeyOpc = new QListWidget(m_fraLeyOpc);
    m_lstLeyOpc->setObjectName(QStringLiteral("lstLeyOpc"));
    // In this mode a click toggles one row and leaves the others alone, which lets
    // aceptaOperaciones read each row's selection as keep or drop.
    m_lstLeyOpc->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstLeyOpc->setMinimumSize(560, 120);
    cuerpo->addWidget(m_lstLeyOpc);
    Botones(m_fraLeyOpc, cuerpo, "cmdAceptLO", "cmdCancelLO", a, c);
    connect(a, &QPushButton::clicked, this, [this] { comando([this] { aceptaOperaciones(); }); });
    // Not a plain hide as in the other panels: the toolbar and the menu bar were disabled on
    // opening and must be enabled again.
    connect(c, &QPushButton::clicked, this, [this] { muestraLeyendaOpc(false); });
}

// Places a panel over the graph area, centred across and a third of the way down the free height.
// For an area of 900 by 600 and a panel of 300 by 150, the offset is 300 and 150.
void frmGraficas::muestraPanel(QFrame *panel)
{
    // The size must be settled first, because the position is worked out from it. The lower limit
    // of 0 below keeps a panel larger than the area at its top left corner.
    panel->adjustSize();
    const QRect g = areaGrafica()->geometry();
    panel->move(g.x() + std::max(0, (g.width() - panel->width()) / 2),
                g.y() + std::max(0, (g.height() - panel->height()) / 3));
    panel->show();
    // Brought to the front, or sibling widgets such as the graph could cover it.
    panel->raise();
}

// ---- Scale titles

void frmGraficas::rotulaEscalas()
{
    // Loads the titles in force on each opening, which discards edits from an earlier cancelled
    // one.
    for (int i = 1; i <= 4; ++i)
        m_txtRotulo[size_t(i)]->setText(m_g.Dibujo.RotulosEscala[size_t(i)]);
    muestraPanel(m_fraRotulos);
    m_txtRotulo[1]->setFocus();
}

// Stores the four texts, empty ones included; an empty text is how a title is removed, since
// colocaRotulosEscala hides its label.
void frmGraficas::aceptaRotulos()
{
    for (int i = 1; i <= 4; ++i)
        m_g.Dibujo.RotulosEscala[size_t(i)] = m_txtRotulo[size_t(i)]->text();
    colocaRotulosEscala();
}

// Puts the titles in the corners: 1 top left, 2 top right, 3 bottom left, 4 bottom right. It reads
// only the graph's own data and the global fonts, so it can be called again whenever sizes,
// colours or texts change. It also closes the title panel.
void frmGraficas::colocaRotulosEscala()
{
    for (int i = 1; i <= 4; ++i) {
        QLabel *l = m_lblEscala[size_t(i)];
        const QString &r = m_g.Dibujo.RotulosEscala[size_t(i)];
        const bool derecha = i == 2 || i == 4;
        // The blanks go on the inner side, towards the middle of the graph, and keep the text
        // apart from what is next to it.
        l->setText(derecha ? QStringLiteral("   ") + r : r + QLatin1Char(' '));
        l->setFont(FuenteQt(Globales::OpcionesGraf.FuentesGraf[2]));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, m_g.Dibujo.ColoresEscala[size_t(i)]);
        l->setPalette(p);
        // Must follow the text and font changes, because the width and height used below depend on
        // both.
        l->adjustSize();
        // Right-hand titles end at the edge of the graph area: with a width of 800 and a label of
        // 120, x is 680.
        const int x = derecha ? areaGrafica()->width() - l->width() : 0;
        // Top titles sit 5 pixels above the lower edge of the header: a header of 90 and a label
        // of 15 give y = 70. Bottom ones rest on the lower edge of the graph area and never go
        // above its top.
        const int y = i <= 2 ? m_pctTitulo->height() - l->height() - 5
                             : std::max(0, areaGrafica()->height() - l->height());
        l->move(x, y);
        l->setVisible(!r.isEmpty());
        if (!r.isEmpty())
            l->raise();
    }
    m_fraRotulos->hide();
}

// ---- Group scales

void frmGraficas::cambioEscalaGrupo()
{
    // Without curves there is no scale to choose, so the panel is not opened.
    if (m_g.Curvas.empty()) {
        Mensajes::MsgBox(QStringLiteral("No hay curvas representadas"));
        return;
    }
    m_icmbEscalas->clear();
    // The maximum itself is the item's data, so a decimal one is found again.
    for (float m : m_g.MaximosEscala())
        m_icmbEscalas->addItem(QStringLiteral("0 - ") + TextoNumero(m), QVariant::fromValue(m));
    m_icmbEscalas->setCurrentIndex(0);
    // The new values start blank on every opening, so nothing typed for another scale is applied
    // by mistake.
    for (int i = 1; i <= 2; ++i)
        m_txtNewEscala[size_t(i)]->clear();
    muestraPanel(m_fraCambioEsc);
    m_txtNewEscala[1]->setFocus();
}

void frmGraficas::aceptaEscalaGrupo()
{
    // Hidden before the check, so after a refused value the user is back at the graph and must
    // call the command again.
    m_fraCambioEsc->hide();
    if (m_icmbEscalas->currentIndex() < 0)
        return;
    // The graph finds the group by the maximum stored in the item and judges both texts itself.
    // When it returns false only the message appears and nothing is redrawn.
    if (!m_g.CambiaEscalaGrupo(m_icmbEscalas->currentData().toFloat(), m_txtNewEscala[1]->text(),
                               m_txtNewEscala[2]->text())) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ESCALAERR02")), Mensajes::vbExclamation);
        return;
    }
    redibujaGrafica();
}

// ---- Operation series

void frmGraficas::borraOperaciones()
{
    if (m_g.SeriesOpc.empty()) {
        Mensajes::MsgBox(QStringLiteral("No hay operaciones representadas"), Mensajes::vbInformation);
        return;
    }
    m_label4->setText(LeeLiteral(QStringLiteral("GRAFLBL4")));
    m_lstLeyOpc->clear();
    // Rows are added in the order of SeriesOpc, because aceptaOperaciones matches them to the
    // series by position.
    for (size_t i = 0; i < m_g.SeriesOpc.size(); ++i) {
        const SerieOperaciones &s = m_g.SeriesOpc[i];
        // The district name is looked up by its code together with the province code, both taken
        // from the series itself and not from the window's present selection.
        const QString termino = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_TERMINOS"),
                                              QStringLiteral("CODTERMINO"), s.CodTermino,
                                              QStringLiteral("CODPROVINCIA"), s.CodProvincia, 0,
                                              QStringLiteral("DESCTERMINO"));
        // Without a catalogue the row is still listed, with its type left blank.
        const QString tipo = Globales::CatalogoOPC ? Globales::CatalogoOPC->Desc2DCod(s.TipoOpc) : QString();
        auto *item = new QListWidgetItem(s.Clave + QLatin1Char(' ') + termino + QLatin1Char(' ') + s.CodParcela
                                             + QLatin1Char(' ') + tipo,
                                         m_lstLeyOpc);
        item->setData(Qt::UserRole, int(i + 1));
        // Every row starts selected, which means keep: accepting at once removes nothing, and the
        // user deselects the series to be dropped.
        item->setSelected(true);
    }
    muestraLeyendaOpc(true);
}

// Opens or closes the list of series and locks the toolbar and the menu bar while it is open.
// Their commands could otherwise change the series while the rows still stand for them by
// position.
void frmGraficas::muestraLeyendaOpc(bool Ver)
{
    m_tlbOpc->setEnabled(!Ver);
    // The search gives null when the window has no menu bar, hence the test.
    if (auto *barra = findChild<QMenuBar *>())
        barra->setEnabled(!Ver);
    if (Ver)
        muestraPanel(m_fraLeyOpc);
    else
        m_fraLeyOpc->hide();
}

void frmGraficas::aceptaOperaciones()
{
    muestraLeyendaOpc(false);
    // One flag per row, in series order: three rows with the second deselected give true, false,
    // true. The graph is redrawn only if ConservaSeries returns true.
    std::vector<bool> conservar;
    for (int i = 0; i < m_lstLeyOpc->count(); ++i)
        conservar.push_back(m_lstLeyOpc->item(i)->isSelected());
    if (m_g.ConservaSeries(conservar))
        redibujaGrafica();
}

// ---- Months, picture and curves

void frmGraficas::meses()
{
    // The months are handed over for the dialog to change, and the graph is redrawn only when it
    // returns 1.
    if (Ventanas().Meses(m_g.MesIni, m_g.MesFin) == 1)
        redibujaGrafica();
}

void frmGraficas::copiaImagen()
{
    // The screen mode is changed before the capture, so the picture is taken with the window in
    // that state.
    cambiaModoPantalla(false, true);
    QGuiApplication::clipboard()->setImage(capturaGrafica());
    QApplication::processEvents();
    Mensajes::MsgBox(QStringLiteral("Gráfica copiada en portapapeles"), Mensajes::vbInformation);
}

void frmGraficas::guardaImagen()
{
    cambiaModoPantalla(false, true);
    // Lets pending layout and paint events run before the file dialog opens over the window; the
    // second pass takes up events that the first may have left posted.
    QApplication::processEvents();
    QApplication::processEvents();
    QString ruta = DialogoArchivo::Guardar(this, QStringLiteral("Guardar Gráfica como BMP "), m_carpetaGraficas,
                                           QStringLiteral("Imágen (*.bmp)|*.bmp"));
    if (!ruta.isEmpty()) {
        QString sufijo = QFileInfo(ruta).suffix().toLower();
        // Only png and bmp are accepted as typed: campo.png stays, while campo and campo.jpg
        // become campo.bmp and campo.jpg.bmp. This comes before the replacement question so that
        // the question is about the final name.
        if (sufijo != QLatin1String("png") && sufijo != QLatin1String("bmp")) {
            ruta += QStringLiteral(".bmp");
            sufijo = QStringLiteral("bmp");
        }
        if (DialogoArchivo::ConfirmaReemplazo(ruta, QStringLiteral("El fichero ya existe. ¿Reemplazar?"))) {
            // Made in memory and written whole: a failed write keeps the old picture.
            QByteArray bytes;
            QBuffer memoria(&bytes);
            memoria.open(QIODevice::WriteOnly);
            // The format is named here because a memory buffer has no file name from which the
            // writer could deduce it.
            QImageWriter escritor(&memoria, sufijo.toLatin1());
            // The result is 0 when the file was written, positive for a write error that
            // MotivoError can explain, and -1 when the encoding failed, in which case the file is
            // not touched. RGB32 leaves out transparency.
            const int e = escritor.write(capturaGrafica().convertToFormat(QImage::Format_RGB32))
                ? EscribeArchivoEntero(ruta, bytes)
                : -1;
            if (e != 0)
                Mensajes::MsgBox(QStringLiteral("No se ha podido guardar la imagen en ") + ruta
                                     + (e > 0 ? QStringLiteral(": ") + MotivoError(e, QFileInfo(ruta).absolutePath()) : QString()),
                                 Mensajes::vbExclamation);
        }
    }
    // Runs on every way out: saved, failed, replacement refused or dialog cancelled.
    toolbar();
}

// Indice counts the curves from 1. The editor works on the curve itself and on p, its place in the
// order; its result decides what follows: 1 applies the place and redraws, 2 deletes the curve,
// and anything else changes neither the order nor the drawing.
void frmGraficas::editaCurva(int Indice)
{
    const int n = int(m_g.Curvas.size());
    // An index outside the curves, or a window with no curve editor registered, ends the command
    // quietly.
    if (Indice < 1 || Indice > n || Ventanas().EdicionCurva.Vacia())
        return;
    short p = short(Indice);
    const short r = Ventanas().EdicionCurva(*BDg, m_g.Curvas[size_t(Indice - 1)], p, short(n));
    if (r == 1) {
        m_g.MueveCurva(Indice, p);
        redibujaGrafica();
    } else if (r == 2) {
        // Vector positions count from 0, so curve 3 is element 2. The legend entries are created
        // again because there is now one curve fewer.
        m_g.Curvas.erase(m_g.Curvas.begin() + (Indice - 1));
        creaEntradasLeyenda();
        redibujaGrafica();
    }
    if (m_g.Curvas.size() > 3)
        m_vsc1->setMaximum(int(m_g.Curvas.size()) - 3);
}

// Indice is used as it comes, without the shift of editaCurva, so the caller must pass a position
// inside m_g.Iconos.
void frmGraficas::editaIcono(int Indice)
{
    IconoOperacion &ic = m_g.Iconos[size_t(Indice)];
    // Without a catalogue the icon number falls back to 1.
    const short n = Globales::CatalogoOPC ? Globales::CatalogoOPC->NoIcoDNrd(ic.TipoOpcIcono) : short(1);
    // Path and row are edited in copies and stored only when the dialog returns something other
    // than 0.
    QString ruta = ic.RutaIcono;
    short fila = ic.FilaIcono;
    if (Ventanas().IconoOperacion(*BDg, n, ruta, fila, ic.PosTextoIcono, ic.TextoIcono) == 0)
        return;
    ic.RutaIcono = ruta;
    ic.FilaIcono = fila;
    redibujaGrafica();
}
