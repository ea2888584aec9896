/*
 * Shows and edits the analyses of the selected parcel or of a parcel associated with it. Carga
 * lists the dates in the record bar; opening an entry lays out the fields for its analysis type
 * and fills them from the record, and Guarda takes the texts back. The bar's entries, m_indices
 * and the records of m_rec share one order, so a position means the same in all three. Fields are
 * addressed by a class letter (B header, V values, T second column) and a number from 1, which the
 * event filter, the key handling and the shared pick list use. Construye has to run before any
 * listing, as it makes the fields and labels that the layout hides and shows.
 */
#include "frmhojaanalisis.h"

#include <QStyle>

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/filtrosteclas.h"
#include "core/listas_ventanas.h"
#include "core/valortabla.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/llenalistas.h"
#include "model/parcelaactual.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "sheets/entradadatos_enlaces.h"
#include "sheets/entradadatos_ficha.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojacampos.h"
#include "sheets/limitesresiduos.h"
#include "sheets/registrosopc.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QColor ColorAsociada(255, 192, 192);
constexpr int AltoListaAnalisis = 1230;

// The palette alone paints nothing on a plain child widget; the automatic fill makes the colour
// visible. An invalid colour switches the fill off.
void colorFondo(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(color.isValid());
}

// What the agenda, opened from the sheet, asks of it: the parcel tree
// rebuilt after a change.
class EntornoAnalisis : public EntornoEntrada
{
public:
    explicit EntornoAnalisis(VentanaHojas &ventana) : m_ventana(ventana) {}
    void RehaceArbol() override { m_ventana.RehaceArbol(); }

private:
    // Borrowed: each instance lives on the stack for the length of one agenda call, made by the
    // sheet that holds the same reference.
    VentanaHojas &m_ventana;
};

} // namespace

frmHojaAnalisis::frmHojaAnalisis(VentanaHojas &ventana, QWidget *padre) : QWidget(padre), m_ventana(ventana)
{
    setObjectName(QStringLiteral("fraDatos4"));
    resize(PixelesDeTwips(11760), PixelesDeTwips(6630));
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);
    // A one-pixel button that serves as a place to park the focus: moving there takes it out of
    // the field being edited after navigation, a change of parcel or a visit to the agenda.
    auto *dummy = new QPushButton(this);
    dummy->setGeometry(0, 0, 1, 1);
    dummy->setFlat(true);
    m_cmdDummy = dummy;

    m_barra = new frmBarraRegistros(4, this);
    m_barra->move(PixelesDeTwips(PlantillaBarra::Izq), PixelesDeTwips(PlantillaBarra::Arriba));
    m_barra->FijaTitulo(QStringLiteral("Nº y Fecha toma Muestra:"));
    QFont pequena = letra;
    pequena.setPointSize(7);
    m_barra->lblTitulo->setFont(pequena);
    m_barra->lblTitulo->setWordWrap(true);
    connect(m_barra, &frmBarraRegistros::registroElegido, this, [this](int i) { AbreAnalisis(i); });
    connect(m_barra, &frmBarraRegistros::navegado, this, [this] { m_cmdDummy->setFocus(); });

    m_lblDscAnalisis = new QLabel(this);
    m_lblDscAnalisis->setGeometry(PixelesDeTwips(195, 375, 3600, 255));
    QFont negrita = m_lblDscAnalisis->font();
    negrita.setBold(true);
    m_lblDscAnalisis->setFont(negrita);
    m_lblLinkLMR = new QLabel(QStringLiteral("Haga clic aquí para consultar la página web de la UE de LMRs"), this);
    m_lblLinkLMR->setGeometry(PixelesDeTwips(195, 6300, 7000, 255));
    m_lblLinkLMR->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;"));
    m_lblLinkLMR->setCursor(Qt::PointingHandCursor);
    // QLabel has no signal for a plain click, so eventFilter catches the mouse press.
    m_lblLinkLMR->installEventFilter(this);
    m_lblLinkLMR->hide();

    auto *titulo = new QLabel(QStringLiteral("Datos análisis de parcelas asociadas..."), this);
    titulo->setGeometry(PixelesDeTwips(8700, 0, 3060, 255));
    QFont siete = letra;
    siete.setPointSize(7);
    titulo->setFont(siete);
    const char *textos[] = {"Esta parcela", "Agua", "Suelo", "Foliar"};
    for (int i = 0; i < 4; ++i) {
        m_opt[size_t(i)] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        m_opt[size_t(i)]->setObjectName(QStringLiteral("optParcAsocA%1").arg(i));
    }
    // The four options side by side from the title's left to the sheet's
    // right edge, each as wide as its text: a smaller letter when they would
    // not fit.
    const int izquierda = PixelesDeTwips(8640), derecha = PixelesDeTwips(11760);
    // Tries 7, 6.5, 6 and 5.5 points and stops at the first size that fits, or at 5.5 in any case,
    // so the loop ends even with a wide font. The last option also adds a gap of 2 pixels, which x
    // - 2 takes off again.
    for (qreal puntos = 7;; puntos -= 0.5) {
        QFont letraOpcion = letra;
        letraOpcion.setPointSizeF(puntos);
        int x = izquierda;
        for (QRadioButton *o : m_opt) {
            o->setFont(letraOpcion);
            const int ancho = o->sizeHint().width();
            o->setGeometry(x, PixelesDeTwips(255), ancho, PixelesDeTwips(270));
            x += ancho + 2;
        }
        if (x - 2 <= derecha || puntos <= 5.5)
            break;
    }
    // clicked fires for the user but not for setChecked, so checking the first option below loads
    // nothing. Code that changes the option itself has to call EligeParcelaAsociada or Carga to
    // get the matching list.
    for (int i = 0; i < 4; ++i)
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { EligeParcelaAsociada(i); });
    m_opt[0]->setChecked(true);
    // The associated parcel's caption between the options and the first
    // row of header fields, in a letter that fits there.
    m_lblParcelaAso = new QLabel(this);
    const int arribaAso = PixelesDeTwips(255 + 270), altoAso = PixelesDeTwips(ArribaPlantillaAnalisis) - arribaAso;
    QFont letraAso = siete;
    // Goes from 7 points down to 5 at the lowest, in half-point steps, even if the strip is lower
    // still.
    while (QFontMetrics(letraAso).height() > altoAso && letraAso.pointSizeF() > 5)
        letraAso.setPointSizeF(letraAso.pointSizeF() - 0.5);
    m_lblParcelaAso->setFont(letraAso);
    m_lblParcelaAso->setGeometry(izquierda, arribaAso, derecha - izquierda, altoAso);
    m_lblParcelaAso->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: rgb(128, 255, 255);"));
    m_lblParcelaAso->hide();

    m_cabecera = new frmHojaCampos(this);
    m_valores = new frmHojaCampos(this);
    m_segundos = new frmHojaCampos(this);
    // Clicks are connected for the header and the second column. The value column is not: its data
    // are typed, and the arrow keys move along it (see Tecla).
    connect(m_cabecera, &frmHojaCampos::valorPulsado, this, [this](int n) { PulsaCampo(u'B', n); });
    connect(m_segundos, &frmHojaCampos::valorPulsado, this, [this](int n) { PulsaCampo(u'T', n); });
    connect(m_cabecera, &frmHojaCampos::botonPulsado, this, [this](int k) { PulsaAgenda(k); });

    m_lstAnalisis = new QListWidget(this);
    m_lstAnalisis->setObjectName(QStringLiteral("lstAnalisis"));
    m_lstAnalisis->hide();
    m_lstAnalisis->installEventFilter(this);
    // Also fires when code moves the current row or empties the list, so the slot has to cope with
    // no current item.
    connect(m_lstAnalisis, &QListWidget::currentRowChanged, this, [this] { MuestraInfoResiduo(); });
    connect(m_lstAnalisis, &QListWidget::itemDoubleClicked, this, [this] { EligeEntradaLista(); });
    m_pctInfoLMR = new QWidget(this);
    m_pctInfoLMR->setObjectName(QStringLiteral("pctInfoLMR"));
    m_pctInfoLMR->resize(PixelesDeTwips(3000), PixelesDeTwips(900));
    colorFondo(m_pctInfoLMR, QColor(255, 255, 225));
    m_lblDescResiduo = new QLabel(m_pctInfoLMR);
    m_lblDescResiduo->setGeometry(4, 2, m_pctInfoLMR->width() - 8, 38);
    m_lblDescResiduo->setWordWrap(true);
    m_lblActLMR = new QLabel(m_pctInfoLMR);
    m_lblActLMR->setGeometry(4, 42, m_pctInfoLMR->width() - 8, 16);
    m_pctInfoLMR->hide();
}

frmHojaAnalisis::~frmHojaAnalisis() = default;

// ---- Model layout (start-up)

int frmHojaAnalisis::Construye()
{
    // The crop's field list is read by now: an association its parcels lack
    // cannot be chosen.
    for (int i = 1; i < 4; ++i)
        m_opt[size_t(i)]->setEnabled(Globales::NoDatosParcAsociadas[size_t(i)] > 0);
    // The arrays count from 1, like the model's data; element 0 stays unused.
    for (int k = 1; k <= NumEtiquetasLibres; ++k) {
        m_libres[size_t(k)] = new QLabel(this);
        m_libres[size_t(k)]->hide();
    }
    for (int n = 1; n <= NumValoresAnalisis; ++n) {
        // Reserva comes first: the lines below use Valor(n) without testing for null.
        m_valores->Reserva(n);
        m_segundos->Reserva(n);
        for (frmHojaCampos *h : {m_valores, m_segundos}) {
            h->Valor(n)->installEventFilter(this);
            // These two properties are all that eventFilter knows of a field. A watched field
            // without "clase" would get neither the key filter nor the focus handling.
            h->Valor(n)->setProperty("clase", h == m_valores ? QStringLiteral("V") : QStringLiteral("T"));
            h->Valor(n)->setProperty("n", n);
        }
    }
    m_modelo = LeeModeloAnalisis(Globales::BDCmn);
    for (int k = 1; k <= NumCabeceraAnalisis; ++k) {
        CampoHoja c;
        c.Dato = short(k);
        // Header data 1 to 8 have a label of their own; those from 9 on have none (0) and stay
        // hidden until an analysis type places them.
        c.Etiqueta = short(k <= 8 ? k : 0);
        c.Titulo = k <= 8 ? m_modelo.textos[size_t(k)] : QString();
        c.RectEtiqueta = k <= 8 ? QRect(m_modelo.etiquetas[size_t(k)].izquierda, m_modelo.etiquetas[size_t(k)].arriba,
                                        m_modelo.etiquetas[size_t(k)].ancho, AltoCampoAnalisis)
                                : QRect();
        const Colocacion &s = m_modelo.campos[size_t(k)];
        c.RectValor = QRect(s.izquierda, s.arriba, s.ancho, AltoCampoAnalisis);
        c.Visible = k <= 8 && s.visible;
        c.Bloqueado = false;
        c.Cursor = CursorCampo::Escrit;
        if (m_modelo.agenda[size_t(k)]) {
            c.ConBoton = true;
            // A square at the right end inside the field. If the field began at 1000, was 1500
            // wide and 255 high, the button would begin at 1000 + 1500 - 255 = 2245.
            c.RectBoton = QRect(s.izquierda + s.ancho - AltoCampoAnalisis, s.arriba, AltoCampoAnalisis, AltoCampoAnalisis);
            c.ImagenBoton = QStringLiteral("AGENDA");
            c.CampoAgenda = 12;
        }
        m_cabecera->Aplica(c, k <= 8 || s.visible);
        if (QLabel *l = k <= 8 ? m_cabecera->Etiqueta(k) : nullptr) {
            AjustaLetra(l, font());
            l->setToolTip(c.Titulo.trimmed());
        }
        QLineEdit *e = m_cabecera->Valor(k);
        e->installEventFilter(this);
        e->setProperty("clase", QStringLiteral("B"));
        e->setProperty("n", k);
        if (k > 8)
            e->setVisible(false);
    }
    // Label 0 is the number given to the header data without a label, so it must not show.
    if (QLabel *l = m_cabecera->Etiqueta(0))
        l->hide();
    return 0;
}

// ---- Type layout

void frmHojaAnalisis::OcultaCamposAnalisis()
{
    // Undoes what ConstruyeFichaAnalisis shows, including the alignment, so that nothing of one
    // type remains under the layout of the next. Header fields up to NumEtiqAnalisisB are common
    // to the types and stay in view.
    for (int k = 1; k <= NumEtiquetasLibres; ++k) {
        m_libres[size_t(k)]->hide();
        m_libres[size_t(k)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int k = NumEtiqAnalisisB() + 1; k <= NumCabeceraAnalisis; ++k)
        m_cabecera->Valor(k)->hide();
    for (int n = 1; n <= NumValoresAnalisis; ++n) {
        m_valores->Valor(n)->hide();
        m_segundos->Valor(n)->hide();
    }
}

namespace {

// Places a field given in twips. Just the Escrit cursor allows typing; the other fields are
// read-only for the user, while setText from the pick list or the date dialog still works.
void colocaCampo(QLineEdit *e, const CampoAnalisis &c)
{
    e->setGeometry(PixelesDeTwips(QRect(c.sitio.izquierda, c.sitio.arriba, c.sitio.ancho, AltoCampoAnalisis)));
    e->setReadOnly(c.cursor != CursorCampo::Escrit);
    e->setCursor(frmHojaCampos::CursorDe(c.cursor));
    e->show();
}

} // namespace

int frmHojaAnalisis::NumEtiqAnalisisB()
{
    // A count that is zero or negative falls back to 8, the number of header data with a label.
    return Globales::NumEtiqAnalisisB > 0 ? Globales::NumEtiqAnalisisB : 8;
}

// Hides everything first and then shows what the type's design marks as visible, so the order
// matters. The entry codes in m_tipoB, m_tipoV and m_tipoT are written along with the fields
// placed; PulsaCampo and Tecla read them to decide how a field is filled in.
void frmHojaAnalisis::ConstruyeFichaAnalisis(const QString &tipo)
{
    OcultaCamposAnalisis();
    const DisenoAnalisis d = LeeDisenoAnalisis(Globales::BDCmn, tipo, Globales::NoCultivoActual);
    for (int k = 1; k <= NumEtiquetasLibres; ++k) {
        const ::EtiquetaLibre &e = d.etiquetas[size_t(k)];
        if (!e.sitio.visible)
            continue;
        QLabel *l = m_libres[size_t(k)];
        l->setGeometry(PixelesDeTwips(QRect(e.sitio.izquierda, e.sitio.arriba, e.sitio.ancho, AltoCampoAnalisis)));
        l->setText(e.texto);
        l->setAlignment((e.centrada ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        l->show();
    }
    for (const CabeceraAnalisis &c : d.cabeceras) {
        // An index outside the header would reach past m_tipoB and the panel's fields, so it is
        // skipped.
        if (c.indice < 1 || c.indice > NumCabeceraAnalisis)
            continue;
        if (QLabel *l = c.indice <= 8 ? m_cabecera->Etiqueta(c.indice) : nullptr) {
            l->setText(c.texto);
            AjustaLetra(l, font());
            l->setToolTip(c.texto.trimmed());
            l->show();
        }
        QLineEdit *e = m_cabecera->Valor(c.indice);
        QPalette p = e->palette();
        // A datum with entry gets the normal white-field colour of the application; one without
        // takes the sheet's window colour and reads like plain text.
        p.setColor(QPalette::Base, c.conEntrada ? QApplication::palette().color(QPalette::Base)
                                                : palette().color(QPalette::Window));
        e->setPalette(p);
        e->setReadOnly(c.cursor != CursorCampo::Escrit);
        e->setCursor(frmHojaCampos::CursorDe(c.cursor));
        m_tipoB[size_t(c.indice)] = c.tipoEntrada;
    }
    for (int k = 9; k <= NumCabeceraAnalisis; ++k)
        if (d.camposC[size_t(k)].sitio.visible) {
            colocaCampo(m_cabecera->Valor(k), d.camposC[size_t(k)]);
            m_tipoB[size_t(k)] = d.camposC[size_t(k)].tipoEntrada;
        }
    for (int n = 1; n <= NumValoresAnalisis; ++n) {
        if (d.valores[size_t(n)].sitio.visible) {
            colocaCampo(m_valores->Valor(n), d.valores[size_t(n)]);
            m_tipoV[size_t(n)] = d.valores[size_t(n)].tipoEntrada;
        }
        if (d.segundos[size_t(n)].sitio.visible) {
            colocaCampo(m_segundos->Valor(n), d.segundos[size_t(n)]);
            m_tipoT[size_t(n)] = d.segundos[size_t(n)].tipoEntrada;
        }
    }
}

// ---- Records

void frmHojaAnalisis::Carga(const ParcelaSeleccionada &seleccion)
{
    // Kept because going back to the first option later lists this parcel again without a new
    // call. With an associated option checked, the associated parcel is worked out afresh, since
    // it depends on the parcel now selected.
    m_sel = seleccion;
    if (m_opt[0]->isChecked())
        ListaFechasAnalisis(m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio, m_sel.CodParcela, QString());
    else
        for (int i = 1; i <= 3; ++i)
            if (m_opt[size_t(i)]->isChecked())
                EligeParcelaAsociada(i);
}

void frmHojaAnalisis::ListaFechasAnalisis(const QString &CodProv, const QString &CodTerm, short Campania,
                                          const QString &CodParc, const QString &Tipo)
{
    // Everything is emptied and the header disabled before the query, so a parcel without
    // analyses, or a query that fails, leaves a blank sheet and not the previous parcel's data.
    m_barra->Vacia();
    m_cabecera->Habilita(false);
    m_lblDscAnalisis->clear();
    LimpiaFichaAnalisis();
    OcultaCamposAnalisis();
    m_indices.clear();
    m_rec = Recordset();
    std::vector<EntradaAnalisis> entradas;
    try {
        m_rec = ::AbreAnalisis(m_ventana.Bd(), CodProv, CodTerm, Campania, CodParc, Tipo);
        entradas = EntradasAnalisis(m_rec, Globales::BDAux);
    } catch (const std::exception &) {
        // A failure is treated like a parcel without analyses: entries read before it are dropped,
        // so the bar and m_rec cannot disagree.
        entradas.clear();
    }
    if (entradas.empty()) {
        // The sheet's other methods test IsOpen before they touch a record, and the record bar's
        // link gets its recordset by the same test.
        m_rec = Recordset();
        return;
    }
    QStringList textos;
    for (const EntradaAnalisis &e : entradas) {
        textos << e.texto;
        m_indices.push_back(e.indice);
    }
    m_barra->Llena(textos);
    // Opens the last entry: with five entries, position 4.
    m_barra->Selecciona(int(textos.size()) - 1);
}

void frmHojaAnalisis::AbreAnalisis(int posicion)
{
    // posicion counts from 0 and serves as index into m_indices and as record position alike. The
    // bar's -1 for no selection stops here.
    if (posicion < 0 || size_t(posicion) >= m_indices.size())
        return;
    // An unlocked window is locked before anything changes, so whatever Bloquea does still finds
    // the old record and its fields in place. If it refuses, the sheet stays on that record;
    // otherwise the window is unlocked again at the end.
    const bool bloqueo = m_ventana.Desbloqueada();
    if (bloqueo && !m_ventana.Bloquea())
        return;
    const int n = m_indices[size_t(posicion)];
    // Catalogue entry 0 is not a type. An index of 0 or beyond the catalogue gives an empty type
    // and description, and the layout is then built for the empty type.
    const bool enCatalogo = n > 0 && size_t(n) < Globales::CatalogoAnalisis.size();
    m_tipo = enCatalogo ? Globales::CatalogoAnalisis[size_t(n)][0] : QString();
    m_lblLinkLMR->setVisible(m_tipo == QLatin1String("RESIDUO"));
    m_lblDscAnalisis->setText(enCatalogo ? Globales::CatalogoAnalisis[size_t(n)][1] : QString());
    ConstruyeFichaAnalisis(m_tipo);
    try {
        m_rec.SetAbsolutePosition(posicion);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    MuestraFichaAnalisis();
    if (bloqueo)
        m_ventana.Desbloquea();
    else
        m_cabecera->Habilita(m_edicion);
}

void frmHojaAnalisis::MuestraFichaAnalisis()
{
    if (!m_rec.IsOpen() || m_rec.Eof())
        return;
    const TextosAnalisis t = LeeTextosAnalisis(m_rec);
    // Hidden fields are filled too, because Guarda reads all of them back, visible or not; an
    // unfilled one would be handed over with a stale or empty text.
    for (int i = 1; i <= NumCabeceraAnalisis; ++i)
        m_cabecera->FijaTexto(i, t.cabecera[size_t(i)]);
    for (int i = 1; i <= NumValoresAnalisis; ++i) {
        m_valores->FijaTexto(i, t.valores[size_t(i)]);
        m_segundos->FijaTexto(i, t.segundos[size_t(i)]);
    }
}

void frmHojaAnalisis::LimpiaFichaAnalisis()
{
    m_cabecera->Vacia();
    m_valores->Vacia();
    m_segundos->Vacia();
}

bool frmHojaAnalisis::Guarda(QString *error)
{
    CierraListas();
    // No open analysis means nothing to save, which counts as success so that the caller can go
    // on.
    if (m_barra->Seleccionado() < 0 || !m_rec.IsOpen() || m_rec.Eof())
        return true;
    TextosAnalisis t;
    for (int i = 1; i <= NumCabeceraAnalisis; ++i)
        t.cabecera[size_t(i)] = m_cabecera->Texto(i);
    for (int i = 1; i <= NumValoresAnalisis; ++i) {
        t.valores[size_t(i)] = m_valores->Texto(i);
        t.segundos[size_t(i)] = m_segundos->Texto(i);
    }
    const QLabel *titulo1 = m_cabecera->Etiqueta(1);
    const GuardadoAnalisis g = GuardaAnalisis(m_rec, t, titulo1 ? titulo1->text() : QString());
    // A notice informs the user and does not stop the saving; an error does, and its text goes to
    // the caller, who may pass null if it does not want it.
    if (!g.aviso.isEmpty())
        Mensajes::MsgBox(g.aviso, Mensajes::vbExclamation);
    // Done before the error is looked at, so the first header datum gets its text back whether the
    // saving worked or not.
    if (g.restauraCabecera1)
        m_cabecera->FijaTexto(1, g.cabecera1);
    if (!g.error.isEmpty()) {
        if (error)
            *error = g.error;
        return false;
    }
    return true;
}

void frmHojaAnalisis::HabilitaEdicion(bool habilitar)
{
    // Remembered for AbreAnalisis, which enables the header once a record is open.
    m_edicion = habilitar;
    // Without an open analysis nothing typed in the header would be kept.
    m_cabecera->Habilita(habilitar && m_barra->Seleccionado() >= 0 && m_rec.IsOpen() && !m_rec.Eof());
    m_valores->Habilita(habilitar);
    m_segundos->Habilita(habilitar);
    m_barra->HabilitaEdicion(habilitar);
}

void frmHojaAnalisis::Limpia()
{
    LimpiaFichaAnalisis();
}

void frmHojaAnalisis::AntesDeDesbloquear()
{
    // Editing is meant for the parcel's own analyses, so an associated option is given up first.
    // setChecked emits no clicked signal, hence the explicit call to list the parcel again.
    if (!m_opt[0]->isChecked()) {
        m_opt[0]->setChecked(true);
        EligeParcelaAsociada(0);
    }
}

void frmHojaAnalisis::SeleccionaFecha(const QString &fecha, const QString &tipo)
{
    // The bar is searched by date and description, so the type code is first turned into its
    // description. When no entry matches, the selection stays as it was.
    const QString desc = LeeValorTabla(Globales::BDAux, QStringLiteral("B_ANALISIS"), QStringLiteral("TIPOMUESTREO"),
                                       tipo, QString(), QString(), 0, QStringLiteral("DESCANALISIS"));
    const int i = BuscaEntradaFecha(m_barra->Textos(), fecha, desc);
    if (i >= 0)
        m_barra->Selecciona(i);
}

// ---- Associated parcels

bool frmHojaAnalisis::LeeAsociada(int indice, QString &prov, QString &term, QString &parc)
{
    prov.clear(), term.clear(), parc.clear();
    // The number of the crop datum that holds the association; 0 means the crop has none, and the
    // text stays empty. The codes were cleared above, so each return of false hands back three
    // empty strings.
    const short dato = Globales::NoDatosParcAsociadas[size_t(indice)];
    const QString clases[] = {QString(), QStringLiteral("agua"), QStringLiteral("suelo"), QStringLiteral("foliar")};
    const QString texto = dato > 0 ? TextoParcelaActual(QStringLiteral("DATO") + QString::number(dato)) : QString();
    if (texto.trimmed().isEmpty() || texto.contains(QLatin1String("--"))) {
        m_lblParcelaAso->setText(QStringLiteral(" Sin Parc. asociada análisis ") + clases[indice]);
        return false;
    }
    // A text in parentheses is a reference parcel, not one with codes to cut out.
    if (texto.startsWith(QLatin1Char('('))) {
        m_lblParcelaAso->setText(QStringLiteral(" Parcela de Referencia"));
        return false;
    }
    // The text has fixed columns: 21 characters of name, then the codes with one separator between
    // them. If "30/012/0045" follows the name, prov is "30" (21 to 22), term is "012" (24 to 26)
    // and parc is "0045" (from 28 on).
    prov = texto.mid(21, 2);
    term = texto.mid(24, 3);
    parc = texto.mid(28);
    m_lblParcelaAso->setText(texto.left(21).trimmed());
    return true;
}

void frmHojaAnalisis::EligeParcelaAsociada(int indice)
{
    m_cmdDummy->setFocus();
    // If the window is unlocked and refuses to lock, the list on show is kept.
    if (m_ventana.Desbloqueada() && !m_ventana.Bloquea())
        return;
    if (indice >= 1 && indice <= 3 && m_opt[size_t(indice)]->isChecked()) {
        const QString clases[] = {QString(), QStringLiteral("agua"), QStringLiteral("suelo"), QStringLiteral("foliar")};
        QString prov, term, parc;
        // The result is not needed: without an associated parcel the codes are empty and the
        // caption already says why. The listing still runs, as it also clears the previous
        // parcel's entries.
        LeeAsociada(indice, prov, term, parc);
        // The associated parcel is listed for its own latest season with this kind of analysis,
        // which need not be the year selected in the window.
        const short campania = UltimaCampaniaAnalisis(m_ventana.Bd(), clases[indice], prov, term, parc);
        ListaFechasAnalisis(prov, term, campania, parc, clases[indice]);
        m_lblParcelaAso->show();
        colorFondo(this, ColorAsociada);
    } else if (m_opt[0]->isChecked()) {
        // Takes back the caption and the background colour that mark an associated parcel, then
        // lists the parcel kept by Carga.
        m_lblParcelaAso->hide();
        setAutoFillBackground(false);
        setPalette(QPalette());
        ListaFechasAnalisis(m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio, m_sel.CodParcela, QString());
    }
}

// ---- Datum entry

QLineEdit *frmHojaAnalisis::Campo(QChar clase, int n) const
{
    // Any letter other than B and V is taken as the second column.
    if (clase == u'B')
        return m_cabecera->Valor(n);
    if (clase == u'V')
        return m_valores->Valor(n);
    return m_segundos->Valor(n);
}

QLabel *frmHojaAnalisis::EtiquetaCabecera(int k) const
{
    return m_cabecera->Etiqueta(k);
}

// Null for a number outside 1 to NumEtiquetasLibres, and also before Construye has made the
// labels.
QLabel *frmHojaAnalisis::EtiquetaLibre(int k) const
{
    return k >= 1 && k <= NumEtiquetasLibres ? m_libres[size_t(k)] : nullptr;
}

int frmHojaAnalisis::TipoEntradaCampo(QChar clase, int n) const
{
    // A number out of range gives 0, which for a header field means that a click opens nothing.
    if (clase == u'B')
        return n >= 1 && n <= NumCabeceraAnalisis ? m_tipoB[size_t(n)] : 0;
    if (n < 1 || n > NumValoresAnalisis)
        return 0;
    return clase == u'V' ? m_tipoV[size_t(n)] : m_tipoT[size_t(n)];
}

void frmHojaAnalisis::PulsaCampo(QChar clase, int n)
{
    if (clase == u'B')
        CierraListas();
    if (!m_ventana.Desbloqueada())
        return;
    // Noted before any dialog or list opens: EligeEntradaLista and DevuelveFoco find the field to
    // write to, or return to, through these two.
    m_campoActivo = n;
    m_columnaActiva = clase;
    const int tipo = TipoEntradaCampo(clase, n);
    if (clase == u'B' && tipo == 4) {
        QLineEdit *e = Campo(clase, n);
        const QString t = e->text().trimmed();
        // The dialog gets the current text only when it is a valid date: "05/03/2020" is passed
        // on, "5/3/20" becomes empty. The field changes only if the dialog returns more than 0.
        const bool fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid();
        QString elegida;
        if (Ventanas().IntroFecha(fecha ? t : QString(), QStringLiteral("Fecha"), m_sel.Anio, elegida,
                                  QStringLiteral("Todos"))
            > 0)
            e->setText(elegida);
        return;
    }
    // Header codes below 5 are typed by hand (Tecla filters 2 as integer and 3 as decimal); from 5
    // on the value comes from a list. The second column goes to the list whatever its code.
    if (clase == u'B' && tipo < 5)
        return;
    ListaValoresAnalisis(clase, n);
}

void frmHojaAnalisis::ListaValoresAnalisis(QChar clase, int n)
{
    QLineEdit *campo = Campo(clase, n);
    m_tipoEntradaActiva = TipoEntradaCampo(clase, n);
    const ClaseEntradaAnalisis c = ClaseEntrada(m_tipoEntradaActiva);
    bool mostrar = false;
    // The residue list depends on the limit columns that apply to the parcel. Without valid ones
    // the user is told why and no list opens.
    if (c == ClaseEntradaAnalisis::Residuos) {
        const ColumnasLMR columnas = ColumnasLMRParcela(m_ventana.Bd());
        if (!columnas.valida) {
            Mensajes::MsgBox(columnas.aviso, Mensajes::vbInformation);
            return;
        }
        LlenaListaResiduos(m_ventana.Bd(), ListaDe(m_lstAnalisis), columnas);
        mostrar = true;
    } else {
        m_lstAnalisis->clear();
        // The filling routine also tells whether there is a list to show for this entry code.
        mostrar = LlenaListaAnalisis(m_ventana.Bd(), ListaDe(m_lstAnalisis), m_tipoEntradaActiva);
    }
    if (!mostrar)
        return;
    const QRect sitio = SitioListaAnalisis(campo->geometry(), height(), PixelesDeTwips(AltoListaAnalisis));
    m_lstAnalisis->setGeometry(sitio);
    m_pctInfoLMR->move(sitio.right() + 1, sitio.top() - campo->height());
    SeleccionaEnLista(true, m_lstAnalisis, campo->text(), 0);
    // currentRowChanged fires only when the row changes, so the information is also refreshed by
    // hand for the row selected now.
    MuestraInfoResiduo();
    m_lstAnalisis->show();
    m_lstAnalisis->raise();
    if (c == ClaseEntradaAnalisis::Residuos) {
        m_pctInfoLMR->show();
        m_pctInfoLMR->raise();
    }
    // With the focus on the list, Enter and Escape reach eventFilter, which chooses the entry or
    // closes the list.
    m_lstAnalisis->setFocus();
}

void frmHojaAnalisis::MuestraInfoResiduo()
{
    QListWidgetItem *item = m_lstAnalisis->currentItem();
    // Both texts stay empty without a current item, so the panel never keeps the data of an
    // earlier residue.
    QString desc, act;
    if (item)
        LeeInfoResiduo(m_ventana.Bd(), ClaveResiduo(item->text()), desc, act);
    m_lblDescResiduo->setText(desc);
    m_lblActLMR->setText(act);
}

void frmHojaAnalisis::EligeEntradaLista()
{
    QListWidgetItem *item = m_lstAnalisis->currentItem();
    // The list may still be open after the window was locked; then it just closes and the field is
    // not written.
    if (!item || !m_ventana.Desbloqueada()) {
        CierraListas();
        return;
    }
    // The list mixes values with entries that are commands, told apart by their text: edit the
    // list, empty the field or take the value.
    switch (ClaseEleccion(item->text())) {
    case EleccionLista::Editar:
        EditaListaAnalisis();
        break;
    case EleccionLista::Borrar:
        Campo(m_columnaActiva, m_campoActivo)->clear();
        break;
    case EleccionLista::Valor:
        Campo(m_columnaActiva, m_campoActivo)->setText(item->text());
        break;
    }
    // The list also closes after an edit. ListaValoresAnalisis fills it afresh at each opening, so
    // the changes appear the next time the field is clicked.
    CierraListas();
    DevuelveFoco();
}

void frmHojaAnalisis::EditaListaAnalisis()
{
    // Both passwords have to be accepted, in this order, before a dialog opens; refusing either
    // leaves the lists untouched.
    if (!CompruebaClaveUsuario(Globales::ClaveBDAct, QStringLiteral("ClaveBD"), Globales::ClaveBDDada))
        return;
    if (!CompruebaClaveUsuario(Globales::ClaveListasAct, QStringLiteral("Clave2"), Globales::ClaveListasDada))
        return;
    const ClaseEntradaAnalisis clase = ClaseEntrada(m_tipoEntradaActiva);
    if (clase == ClaseEntradaAnalisis::Agenda) {
        // A new entity of the datum's kind.
        EntornoAnalisis entorno(m_ventana);
        // Agenda entry codes are the entity kind plus 700: code 712 opens the agenda for kind 12,
        // the laboratories.
        AbreAgenda(m_ventana, entorno, QString(), short(m_tipoEntradaActiva - 700), true);
        return;
    }
    // The remaining entry classes have no list that can be edited.
    if (clase != ClaseEntradaAnalisis::ListaValores && clase != ClaseEntradaAnalisis::Residuos)
        return;
    if (clase == ClaseEntradaAnalisis::ListaValores)
        Ventanas().ListasDatos(m_ventana.Bd(), 2, QStringLiteral("ANALISIS"),
                               LeeCampoXOPC(QStringLiteral("ANALISI"), QStringLiteral("CODDATO"),
                                            short(m_tipoEntradaActiva), QStringLiteral("DESCDATO")));
    else
        Ventanas().ListasDatos(m_ventana.Bd(), 8, QString(), QString());
}

void frmHojaAnalisis::PulsaAgenda(int k)
{
    // The lock is not consulted, since the method reads the field and does not write it; the
    // agenda can be opened from a locked sheet too.
    const QString texto = Campo(u'B', k)->text().trimmed();
    if (texto.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar el dato antes"), Mensajes::vbInformation);
    } else {
        // Every header datum with a button names a laboratory (kind 12).
        EntornoAnalisis entorno(m_ventana);
        EnlaceDatoOPC(m_ventana, entorno, texto, 12);
    }
    m_cmdDummy->setFocus();
}

void frmHojaAnalisis::DevuelveFoco()
{
    if (QLineEdit *e = Campo(m_columnaActiva, m_campoActivo))
        e->setFocus();
}

void frmHojaAnalisis::CierraListas()
{
    // Hides without clearing, and leaves the active field noted, so DevuelveFoco can be called
    // afterwards. Calling it with nothing open does no harm.
    m_lstAnalisis->hide();
    m_pctInfoLMR->hide();
}

bool frmHojaAnalisis::Tecla(QChar clase, int n, QKeyEvent *e)
{
    QLineEdit *campo = Campo(clase, n);
    const int tipo = TipoEntradaCampo(clase, n);
    // Up and Down walk the value column. At its ends, or beside a hidden field, the focus stays
    // where it is, and the key is consumed all the same.
    if (clase == u'V' && (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up)) {
        QLineEdit *otro = Campo(u'V', e->key() == Qt::Key_Down ? n + 1 : n - 1);
        if (otro && otro->isVisible())
            otro->setFocus();
        return true;
    }
    // Enter opens the list as a click would, so the second column can be filled in from the
    // keyboard.
    if (clase == u'T' && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        PulsaCampo(u'T', n);
        return true;
    }
    const QString texto = e->text();
    // Keys without text and control characters such as Backspace (8) or Tab (9) are left to the
    // line edit and Qt's own handling.
    if (texto.isEmpty() || texto.at(0) < QChar(32))
        return false;
    QChar c = texto.at(0);
    // The filter works on c and has three outcomes: cleared, the key is swallowed; replaced, the
    // new character is inserted here and the original dropped; unchanged, false lets the line edit
    // type it as usual.
    if (clase == u'V' || (clase == u'B' && tipo == 3))
        FiltraTeclaDecimal(campo->text(), c, false);
    else if (clase == u'B' && tipo == 2)
        FiltraTeclaEntero(campo->text(), c, false);
    else
        return false;
    if (c.isNull() || c == QChar(0))
        return true;
    if (c != texto.at(0)) {
        campo->insert(QString(c));
        return true;
    }
    return false;
}

// One filter serves the link label, the pick list and the fields, tested in that order; the fields
// are recognised by their "clase" property. Returning true keeps the event from its widget.
bool frmHojaAnalisis::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lblLinkLMR && evento->type() == QEvent::MouseButtonPress) {
        AbrePaginaWeb(QStringLiteral("LMRUE"));
        return true;
    }
    if (objeto == m_lstAnalisis && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Escape) {
            CierraListas();
            DevuelveFoco();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EligeEntradaLista();
            return true;
        }
        // Other keys, such as the arrows, stay with the list for moving its selection.
        return false;
    }
    const QString clase = objeto->property("clase").toString();
    if (clase.isEmpty())
        return QWidget::eventFilter(objeto, evento);
    const int n = objeto->property("n").toInt();
    const QChar c = clase.at(0);
    if (evento->type() == QEvent::KeyPress)
        return Tecla(c, n, static_cast<QKeyEvent *>(evento));
    if (evento->type() == QEvent::FocusIn) {
        QLineEdit *campo = Campo(c, n);
        if (c == u'B') {
            // Without any analysis there is no record to keep what is typed, so the user is told
            // on entering the header.
            if (m_barra->Cuenta() == 0)
                Mensajes::MsgBox(TextoSinFichas(), Mensajes::vbExclamation);
            // Codes above 4 take their value from a list, so the whole text is shown as one
            // selection.
            if (TipoEntradaCampo(c, n) > 4)
                campo->selectAll();
        } else if (c == u'V') {
            // Entering the value column closes a list left open by another field, then trims and
            // selects the text so that typing replaces it.
            CierraListas();
            campo->setText(campo->text().trimmed());
            campo->selectAll();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmHojaAnalisis::keyPressEvent(QKeyEvent *evento)
{
    // The page keys browse the records through the bar, except while the pick list is open, when
    // they must not change the record beneath it.
    if (!m_lstAnalisis->isVisible() && m_barra->TeclaPagina(evento))
        return;
    QWidget::keyPressEvent(evento);
}

QString frmHojaAnalisis::TextoRegistro() const
{
    return m_barra->TextoElegido();
}

// Counterpart of TextoRegistro: the record is found by the text of its entry and not by position,
// which can shift when the list is rebuilt.
void frmHojaAnalisis::SeleccionaRegistro(const QString &texto)
{
    m_barra->EligeTexto(texto);
}

// Checks the first option without listing anything, since setChecked emits no clicked signal; the
// next Carga then lists the parcel's own analyses.
void frmHojaAnalisis::QuitaParcelaAsociada()
{
    if (!m_opt[0]->isChecked())
        m_opt[0]->setChecked(true);
}
