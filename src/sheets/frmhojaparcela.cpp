/*
 * Lays out the parcel sheet from a design read by Construye and moves one parcel row between
 * m_datos and the field pool m_campos. Construye has to succeed before a load, since the loops
 * that fill, save and page the fields run up to m_diseno.NumDatos. A load puts the texts in the
 * fields and publishes the row through the global RecDParc. A save gathers the same texts and
 * passes them to m_datos, and reads the row again if someone else changed it. Data and pages count
 * from 1, so entry 0 of a text list is unused.
 */
#include "frmhojaparcela.h"

#include "frmhojacampos.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/disponibilidad_ventanas.h"
#include "core/registroventanas.h"
#include "model/camposcultivo.h"
#include "model/parcelaactual.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Globales;

namespace {
// The frame of the sheet: 11760 x 6630 twips on a light yellow background.
constexpr int AnchoMarco = 11760, AltoMarco = 6630;
} // namespace

frmHojaParcela::frmHojaParcela(VentanaHojas &ventana, QWidget *padre) : QWidget(padre), m_ventana(ventana)
{
    setObjectName(QStringLiteral("fraDatos1"));
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(AnchoMarco), PixelesDeTwips(AltoMarco));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);

    m_campos = new frmHojaCampos(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setGeometry(PixelesDeTwips(QRect(165, 255, 5850, 330)));
    m_ayuda = new QLabel(this);
    m_ayuda->setObjectName(QStringLiteral("lblParcRefHlp"));
    m_ayuda->setGeometry(PixelesDeTwips(QRect(2310, 0, 7995, 240)));
    m_lstPar = new QListWidget(this);
    m_lstPar->hide();
    m_lvwListaDPAg = new QTreeWidget(this);
    m_lvwListaDPAg->hide();
    m_copia = new QToolButton(this);
    m_copia->setToolTip(QStringLiteral("Copiar ficha parcela"));
    m_copia->setIcon(IconoEstandar(style(), QStyle::SP_DialogSaveButton));
    m_copia->setGeometry(PixelesDeTwips(QRect(10980, 240, 330, 330)));
    m_pega = new QToolButton(this);
    m_pega->setToolTip(QStringLiteral("Pegar ficha parcela"));
    m_pega->setIcon(IconoEstandar(style(), QStyle::SP_DialogApplyButton));
    m_pega->setGeometry(PixelesDeTwips(QRect(11325, 240, 330, 330)));
    // An invisible widget of no size that can hold the keyboard focus while the fields of a page
    // are being hidden.
    m_foco = new QWidget(this);
    m_foco->setFocusPolicy(Qt::StrongFocus);
    m_foco->setGeometry(0, 0, 0, 0);
    // The new campaign of this parcel and of a group of parcels, at the
    // sheet's foot.
    const QStringList nuevas{QStringLiteral("Nueva campaña para esta parcela"),
                             QStringLiteral("Nueva campaña grupo parcelas")};
    // Place 0 of m_cmdNewCampParc stays null, so the index equals the number in the object name
    // and in the signal; only nuevas counts from 0.
    for (int i = 1; i <= 2; ++i) {
        auto *b = new QPushButton(nuevas.at(i - 1), this);
        b->setObjectName(QStringLiteral("cmdNewCampParc_%1").arg(i));
        b->setAutoDefault(false);
        b->resize(b->sizeHint());
        connect(b, &QPushButton::clicked, this, [this, i] { emit nuevaCampaniaPedida(i); });
        m_cmdNewCampParc[size_t(i)] = b;
    }
    AtaAVentana(m_cmdNewCampParc[1], HayVentana(Ventanas().AsistenteNuevaParcela));
    AtaAVentana(m_cmdNewCampParc[2], HayVentana(Ventanas().MultiParcelas));

    // A click on another tab raises this signal and currentChanged. Whichever comes second finds
    // the page already current and only sets the help text again. The index is -1 when the click
    // hits no tab.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            TabStrip1Click(i);
    });
    // Covers tab changes made without the mouse; -1 means the bar has no tab left.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            TabStrip1Click(i);
    });
    connect(m_campos, &frmHojaCampos::valorPulsado, this, [this](int n) {
        CampoActivo = short(n);
        emit campoPulsado(n);
    });
    connect(m_campos, &frmHojaCampos::etiquetaPulsada, this, [this] { CierraListas(); });
    connect(m_campos, &frmHojaCampos::botonPulsado, this, &frmHojaParcela::botonDatoPulsado);
    connect(m_copia, &QToolButton::clicked, this, [this] { emit copiaPegaPedida(0); });
    connect(m_pega, &QToolButton::clicked, this, [this] { emit copiaPegaPedida(1); });
}

// Qt holds back the resize event of a hidden widget until it is shown, so the setFixedSize in the
// constructor does not get here before the buttons exist.
void frmHojaParcela::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    int x = width() - PixelesDeTwips(105);
    // Runs from right to left: button 2 ends 105 twips from the right edge, and button 1 ends 6
    // pixels before button 2 starts.
    for (int i = 2; i >= 1; --i) {
        QPushButton *b = m_cmdNewCampParc[size_t(i)];
        x -= b->width();
        b->move(x, height() - b->height() - 4);
        x -= 6;
    }
}

frmHojaParcela::~frmHojaParcela()
{
    // RecDParc may point into m_datos, which dies with the sheet. The comparison leaves alone a
    // row published from elsewhere.
    if (RecDParc == &m_datos.Rec())
        RecDParc = nullptr;
}

int frmHojaParcela::Construye()
{
    // Page 1 is made current here because Aplica below shows just the fields of page 1; the
    // closing TabStrip1Click(0) then has only the help text left to set.
    m_pagina = 1;
    try {
        m_diseno = ConstruyeFichaParcela(BDCmn, NoCultivoActual);
    } catch (const ErrorDisenoHoja &e) {
        Mensajes::MsgBox(QStringLiteral("Error en la descripción de los datos de parcela: ") + e.Texto(),
                         Mensajes::vbCritical);
        return 0;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbCritical);
        return 0;
    }
    {
        // Removing and adding tabs changes the current index; unblocked, each change would run
        // TabStrip1Click in the middle of the rebuilding.
        const QSignalBlocker bloqueo(m_tabs);
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        for (const QString &t : m_diseno.Pestanas)
            m_tabs->addTab(t);
        m_tabs->setCurrentIndex(0);
    }
    TipoEntradaDParc = m_diseno.TipoEntrada;
    ListaAbiertaDParc.assign(m_diseno.TipoEntrada.size(), false);
    for (const CampoHoja &c : m_diseno.Campos) {
        m_campos->Aplica(c, c.Pagina == 1);
        ListaAbiertaDParc[size_t(c.Dato)] = c.ListaAbierta;
    }
    // The tab order runs by page and line.
    std::vector<const CampoHoja *> orden;
    // Fields without a positive page belong to no tab page and stay out of the tab order.
    for (const CampoHoja &c : m_diseno.Campos)
        if (c.Pagina > 0)
            orden.push_back(&c);
    std::sort(orden.begin(), orden.end(), [](auto *a, auto *b) { return a->OrdenTab < b->OrdenTab; });
    // Each call places the second field right after the first, so the pairs must be linked in
    // sorted order: for fields A, B, C first A-B, then B-C.
    for (size_t i = 1; i < orden.size(); ++i)
        setTabOrder(m_campos->Valor(orden[i - 1]->Dato), m_campos->Valor(orden[i]->Dato));
    TabStrip1Click(0);
    return m_diseno.NumDatos;
}

// The button is hidden after MuestraFila, so a datum without ConBoton ends up with none showing,
// whatever that call did to the row.
void frmHojaParcela::muestraDato(short n, bool mostrar)
{
    m_campos->MuestraFila(n, mostrar);
    if (const CampoHoja *c = m_diseno.Campo(n); c && !c->ConBoton)
        if (QToolButton *b = m_campos->Boton(n))
            b->hide();
}

void frmHojaParcela::TabStrip1Click(int indice)
{
    const int p = indice + 1;
    m_ayuda->setText(AyudaPaginaParcela(p));
    if (p == m_pagina)
        return;
    m_lstPar->hide();
    m_lvwListaDPAg->hide();
    // Takes the focus off the old page first; otherwise Qt would hand it to some other widget as
    // soon as the focused field is hidden.
    m_foco->setFocus();
    const int anterior = m_pagina;
    // Only the old and the new page are touched. Going from page 1 to 3 shows the data of 3 and
    // hides those of 1, while 2 and 4 are hidden already.
    for (short n = 1; n <= m_diseno.NumDatos; ++n) {
        const short pagina = m_diseno.Pagina[size_t(n)];
        if (pagina == p)
            muestraDato(n, true);
        else if (pagina == anterior)
            muestraDato(n, false);
    }
    m_pagina = p;
    if (m_ventana.Desbloqueada()) {
        for (short n = 1; n <= m_diseno.NumDatos; ++n) {
            QLineEdit *e = m_campos->Valor(n);
            // isHidden looks at the field's own state, so the first field is found even while the
            // whole sheet is not on screen.
            if (e && !e->isHidden()) {
                e->setFocus();
                CampoActivo = n;
                break;
            }
        }
    }
}

void frmHojaParcela::AdaptaFichaTipoCultivo()
{
    // muestraDato does not look at the page, so without this test the fields below could appear
    // over another page. NoDatoVariedad is used as an index and must lie within the vectors.
    if (m_pagina != 3 || NoDatoVariedad < 1 || size_t(NoDatoVariedad) >= TipoEntradaDParc.size())
        return;
    bool mostrar;
    if (TipoCultivoParcela == QLatin1String("ANUAL")) {
        TipoEntradaDParc[size_t(NoDatoVariedad)] = 0;
        ListaAbiertaDParc[size_t(NoDatoVariedad)] = false;
        mostrar = false;
    } else if (TipoCultivoParcela == QLatin1String("PANUAL")) {
        TipoEntradaDParc[size_t(NoDatoVariedad)] = 5;
        ListaAbiertaDParc[size_t(NoDatoVariedad)] = true;
        mostrar = true;
    } else {
        return;
    }
    // Stops at the last datum of the design: with 50 data only 46 to 50 are touched.
    for (short n = 46; n <= 54 && n <= m_diseno.NumDatos; ++n)
        muestraDato(n, mostrar);
}

void frmHojaParcela::LeeDatosParcela(const QString &CodProv, const QString &CodTerm, short Anio,
                                     const QString &CodParc)
{
    QStringList textos;
    // The list goes in by reference, so muestraLeidos sees it filled by Lee, whichever argument is
    // evaluated first.
    muestraLeidos(m_datos.Lee(m_ventana.Bd(), CodProv, CodTerm, Anio, CodParc, textos), textos);
}

void frmHojaParcela::muestraLeidos(bool leido, const QStringList &textos)
{
    // Stops at the shorter of the two: 40 data with 31 texts fill fields 1 to 30.
    for (short i = 1; i <= m_diseno.NumDatos && i < textos.size(); ++i)
        m_campos->FijaTexto(i, textos[i]);
    RecDParc = leido ? &m_datos.Rec() : nullptr;
    // Has to follow the filling of the fields, because the kind of cultivation is taken from the
    // text of datum 34.
    if (leido && NoCultivoActual == 18) {
        TipoCultivoParcela = m_campos->Texto(34);
        AdaptaFichaTipoCultivo();
    }
}

void frmHojaParcela::GuardaDatosParcela()
{
    // The empty first entry makes textos[n] the text of datum n, as in a reading.
    QStringList textos{QString()};
    for (short i = 1; i <= m_diseno.NumDatos; ++i)
        textos << m_campos->Texto(i);
    // Only CambioAjeno is handled here; a database error passes on to the caller.
    try {
        m_datos.Guarda(textos);
    } catch (const CambioAjeno &) {
        // Nothing was written: the user is told and the sheet shows what is
        // stored now, which leaves nothing to save.
        AvisaCambioAjeno();
        QStringList leidos;
        muestraLeidos(m_datos.Relee(leidos), leidos);
        // This path ends without an exception, so the flag is what tells Guarda that nothing was
        // stored.
        m_cambioAjeno = true;
        return;
    }
    // textos[1] was copied from the field, so a difference means that the save changed it; the
    // field then takes the stored form.
    if (textos.size() > 1 && m_campos->Texto(1) != textos[1])
        m_campos->FijaTexto(1, textos[1]);
}

void frmHojaParcela::Carga(const ParcelaSeleccionada &seleccion)
{
    LeeDatosParcela(seleccion.CodProvincia, seleccion.CodTermino, seleccion.Anio, seleccion.CodParcela);
}

bool frmHojaParcela::Guarda(QString *error)
{
    // A flag left from an earlier save would make a good one return false.
    m_cambioAjeno = false;
    if (!GuardaConMotivo([this] { GuardaDatosParcela(); }, error))
        return false;
    // What was typed is not saved: the caller stays on the record.
    if (m_cambioAjeno) {
        // AvisaCambioAjeno has already told the user, so false goes back with an empty error text.
        if (error)
            error->clear();
        return false;
    }
    return true;
}

void frmHojaParcela::HabilitaEdicion(bool habilitar)
{
    m_campos->Habilita(habilitar);
}

void frmHojaParcela::Limpia()
{
    m_campos->Vacia();
    m_datos.Suelta();
    RecDParc = nullptr;
}

void frmHojaParcela::CierraListas()
{
    // The focus moves only if a list was open, so a call with none open does not disturb the user.
    if (!m_lstPar->isHidden() || !m_lvwListaDPAg->isHidden()) {
        m_lstPar->hide();
        m_lvwListaDPAg->hide();
        if (QLineEdit *e = m_campos->Valor(CampoActivo))
            e->setFocus();
    }
}

void frmHojaParcela::EnfocaEdicion()
{
    QLineEdit *e = m_campos->Valor(1);
    if (e && !e->isHidden())
        e->setFocus();
    CampoActivo = 1;
}

bool frmHojaParcela::AjustaControl(const QString &nombre, short visible, const QString &texto)
{
    if (nombre != QLatin1String("lblParcRefHlp"))
        return false;
    AjustaControlHoja(m_ayuda, visible, texto);
    return true;
}

bool frmHojaParcela::LeeDato(int noDato, QString &texto) const
{
    // When there is no such field, texto keeps what the caller had in it.
    const QLineEdit *caja = noDato > 0 ? m_campos->Valor(noDato) : nullptr;
    if (!caja)
        return false;
    texto = caja->text();
    return true;
}

QStringList frmHojaParcela::Paginas() const
{
    QStringList r;
    for (int i = 0; i < m_tabs->count(); ++i)
        r << m_tabs->tabText(i);
    return r;
}
