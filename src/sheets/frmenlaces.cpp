/*
 * Joins the drawn sheets to the objects that decide what an entry does. On the parcel and
 * operations sheets an event filter passes keys and losses of focus to the entry handler, whose
 * answer decides whether a pick list is placed at the field, and which calls back through
 * EntornoEntrada to save, reload or move on. The record bars of the operations and applications
 * sheets reach the record commands through HojaRegistros and share one EstadoBarra. Each link
 * object is a child of its sheet and dies with it, so the window must outlive the sheet.
 */
#include "frmenlaces.h"

#include "barraregistros_alta.h"
#include "copiapega.h"
#include "entradadatos_enlaces.h"
#include "entradadatos_ficha.h"
#include "entradadatos_opc.h"
#include "entradadatos_parcela.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "frmbarraregistros.h"
#include "frmhojaaplicaciones.h"
#include "frmhojacampos.h"
#include "frmhojaoperaciones.h"
#include "frmhojaparcela.h"
#include "frmrejillaopc.h"
#include "redatado.h"
#include "vistasopc.h"

#include "core/cultivoactual.h"
#include "core/disponibilidad_ventanas.h"
#include "core/diascampania.h"
#include "core/listas_ventanas.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "workwindow/avisos.h"

#include <QChildEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Globales;

// Built on the first call and kept until the program ends. All the bars joined by
// ConectaBarraRegistros get this same object, so what a copy leaves in it on one sheet is there
// for a paste on another.
EstadoBarra &EstadoBarraVentana()
{
    static EstadoBarra estado;
    return estado;
}

namespace {

void MuestraError(const std::exception &e)
{
    // A database error carries its own description; any other exception gives only what(), which
    // is read as UTF-8.
    const auto *error = dynamic_cast<const ErrorBD *>(&e);
    Mensajes::MsgBox(error ? error->Description() : QString::fromUtf8(e.what()), Mensajes::vbExclamation);
}

// The value fields of a sheet rendered by frmHojaCampos, with the entry
// types and open-list flags the sheet keeps by datum number.
class CamposHoja : public FichaEntrada
{
public:
    // Tipos and Abiertas are kept as references and the layout is asked for at each use, so
    // changes the sheet makes later are seen here without any refresh. Diseno must return a
    // reference to a vector that lasts, because Campo hands out pointers into it.
    CamposHoja(frmHojaCampos &Campos, std::function<const std::vector<CampoHoja> &()> Diseno,
               const std::vector<long> &Tipos, const std::vector<bool> &Abiertas)
        : m_campos(Campos), m_diseno(std::move(Diseno)), m_tipos(Tipos), m_abiertas(Abiertas)
    {
    }

    QString Texto(int campo) const override { return m_campos.Texto(campo); }
    void FijaTexto(int campo, const QString &texto) override { m_campos.FijaTexto(campo, texto); }
    // The caption on screen comes first, since it may differ from the layout's; the layout's
    // Titulo serves when there is no label, and an unknown field gives an empty text.
    QString Titulo(int campo) const override
    {
        const CampoHoja *c = Campo(campo);
        if (!c)
            return QString();
        const QLabel *l = m_campos.Etiqueta(c->Etiqueta);
        return l ? l->text() : c->Titulo;
    }
    long TipoEntrada(int campo) const override
    {
        // A number outside the vector counts as type 0, so the vector may be shorter than the
        // field numbers: with 60 elements, fields 0 to 59 are looked up and field 60 gives 0.
        // ListaAbierta answers false in the same way.
        return campo >= 0 && size_t(campo) < m_tipos.size() ? m_tipos[size_t(campo)] : 0;
    }
    bool ListaAbierta(int campo) const override
    {
        return campo >= 0 && size_t(campo) < m_abiertas.size() && m_abiertas[size_t(campo)];
    }

    // The pointer goes into the layout's vector: use it at once and don't keep it over a change of
    // layout. Null when the layout has no such field.
    const CampoHoja *Campo(int campo) const
    {
        for (const CampoHoja &c : m_diseno())
            if (c.Dato == campo)
                return &c;
        return nullptr;
    }
    // The visible field before or after campo in the tab order; 0 none.
    int Vecino(int campo, int paso) const
    {
        const CampoHoja *c = Campo(campo);
        if (!c)
            return 0;
        // Looks for exactly the next order number and does not jump over gaps. From order 5 with
        // paso 1 it wants 6; if 6 is missing or its box is hidden, the answer is 0 and the focus
        // stays.
        for (const CampoHoja &o : m_diseno())
            if (o.OrdenTab == c->OrdenTab + paso) {
                const QLineEdit *e = m_campos.Valor(o.Dato);
                return e && e->isVisible() ? o.Dato : 0;
            }
        return 0;
    }
    frmHojaCampos &Controles() { return m_campos; }
    // The number of a value box; 0 when it is none of the sheet's.
    int Numero(const QObject *caja) const
    {
        // Compares addresses, one box after another. As 0 means "not found", a box can only be
        // served when its number is above 0.
        for (int n : m_campos.Valores())
            if (m_campos.Valor(n) == caja)
                return n;
        return 0;
    }

private:
    frmHojaCampos &m_campos;
    std::function<const std::vector<CampoHoja> &()> m_diseno;
    const std::vector<long> &m_tipos;
    const std::vector<bool> &m_abiertas;
};

// Watches the value boxes of a sheet (also those made later) and a pick
// list: keys and the loss of the focus go to the handlers.
class Vigia : public QObject
{
public:
    // The sheet is the parent, so the watcher is deleted with it. Boxes that already exist are
    // taken from the field list here; later ones are caught as they are polished.
    Vigia(QWidget *hoja, CamposHoja &campos) : QObject(hoja), m_hoja(hoja), m_campos(campos)
    {
        hoja->installEventFilter(this);
        for (int n : campos.Controles().Valores())
            vigila(campos.Controles().Valor(n));
    }

    // The handlers are assigned after construction, and one left empty is skipped. Tecla and Lista
    // answer true to consume the event; Sale has no say, as the box must still see its own loss of
    // focus.
    std::function<bool(int, QLineEdit *, QKeyEvent *)> Tecla;
    std::function<void(int, QLineEdit *)> Sale;
    std::function<bool(QObject *, QEvent *)> Lista;
    std::function<void()> Muestra;

    void VigilaLista(QWidget *lista) { lista->installEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_hoja) {
            // ChildPolished comes when the child is fully built. At ChildAdded it may still be
            // under construction, and the cast to QLineEdit would then fail. The event reports
            // direct children of the sheet only.
            if (evento->type() == QEvent::ChildPolished)
                vigila(qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(evento)->child()));
            else if (evento->type() == QEvent::Show && Muestra)
                Muestra();
            // The sheet's own events are only observed, never consumed.
            return false;
        }
        if (auto *caja = qobject_cast<QLineEdit *>(objeto)) {
            // The boxes see every event (shows, paints, moves): only keys and
            // the loss of the focus look the box up.
            const bool tecla = evento->type() == QEvent::KeyPress && Tecla;
            const bool sale = evento->type() == QEvent::FocusOut && Sale;
            if (!tecla && !sale)
                return false;
            // A line edit that is not one of the numbered value boxes keeps its normal behaviour.
            const int n = m_campos.Numero(caja);
            if (n <= 0)
                return false;
            if (tecla)
                return Tecla(n, caja, static_cast<QKeyEvent *>(evento));
            Sale(n, caja);
            // The box needs the FocusOut itself, to stop its cursor among other things, so it is
            // let through after the handler has run.
            return false;
        }
        // Anything that is neither the sheet nor a line edit is a list registered with
        // VigilaLista.
        return Lista ? Lista(objeto, evento) : false;
    }

private:
    void vigila(QLineEdit *caja)
    {
        // A box can arrive twice, from the field list and from its polish event; the set keeps it
        // to one installation. A child that is not a line edit arrives here as null and is left
        // out.
        if (caja && !m_vigiladas.contains(caja)) {
            caja->installEventFilter(this);
            m_vigiladas.insert(caja);
        }
    }

    QWidget *m_hoja;
    CamposHoja &m_campos;
    QSet<QObject *> m_vigiladas;
};

// The character of a text key, QChar(0) for a key without one.
QChar CaracterDe(const QKeyEvent *k)
{
    const QString t = k->text();
    // Enter, Backspace and most Ctrl combinations carry a control character or no text at all;
    // isPrint turns them away, so they never reach an entry filter.
    return t.size() == 1 && t.at(0).isPrint() ? t.at(0) : QChar(0);
}

// A key typed into a box through an entry filter: dropped, changed or let
// through. True when the event was consumed.
template<typename Entrada>
bool FiltraTecla(const Entrada &entrada, int n, QLineEdit *caja, QKeyEvent *k)
{
    // Keys without a printable character (arrows, Backspace, Ctrl+C) skip the filter and go on to
    // the box.
    const QChar c = CaracterDe(k);
    if (c.isNull())
        return false;
    const QChar r = entrada.Tecla(n, c);
    if (r.isNull())
        return true;
    // A changed character is inserted by hand, over any selected text, and the original key is
    // consumed; otherwise both characters would appear. If a filter turns "a" into "A", only "A"
    // goes in.
    if (r != c) {
        caja->insert(QString(r));
        return true;
    }
    return false;
}

// Places a pick list over or beside a field and shows it: its top on the
// field's top, or, when it would pass limite (pixels from the frame's top),
// its bottom on the field's bottom.
void ColocaLista(QWidget *lista, const QLineEdit *campo, int filas, bool porAltoMarco, int limite)
{
    const QRect g = campo->geometry();
    // Room for 3 to 12 rows of 17 pixels plus 6 for the frame: 5 rows give 91 pixels, an empty
    // list still gets 57, and 40 rows get 210 and scroll.
    const int alto = qBound(3, filas, 12) * 17 + 6;
    // With porAltoMarco the whole list must end above limite; without it only the field's top is
    // compared and the list's height plays no part.
    const bool abajo = porAltoMarco ? g.top() + alto <= limite : g.top() <= limite;
    // QRect's bottom is the last pixel inside, hence the + 1. For a field at 300 with a height of
    // 20, a list of 91 pixels and a limit of 350, 391 is too far down, so the list starts at 320 -
    // 91 = 229. The qMax below keeps a tall list from starting above the frame.
    const int arriba = abajo ? g.top() : g.bottom() + 1 - alto;
    lista->setGeometry(g.left(), qMax(0, arriba), g.width(), alto);
    lista->raise();
    lista->show();
    // The list must have the focus to receive Enter and Esc. Taking it makes the field lose its
    // own, so the field's FocusOut handler runs during this call.
    lista->setFocus();
}

// Enables each link button of a sheet whose window is there to open.
void HabilitaBotones(frmHojaCampos &campos, const std::vector<CampoHoja> &diseno,
                     const std::function<bool(int, const QToolButton *)> &disponible)
{
    // Fields without a link button are passed over. The test is given the button too, because on
    // the parcel sheet its tool tip is part of the decision.
    for (const CampoHoja &c : diseno)
        if (QToolButton *b = campos.Boton(c.Dato))
            b->setEnabled(disponible(c.Dato, b));
}

// ---- Parcel sheet

// The focus to the next (paso 1) or previous (-1) field of a sheet, which
// becomes the active one.
template <class Entrada, class Hoja>
void MueveCampo(CamposHoja &ficha, Entrada &entrada, Hoja &hoja, int n, int paso)
{
    // At either end of the tab order there is no neighbour, and neither the focus nor the active
    // field changes.
    const int otro = ficha.Vecino(n, paso);
    if (otro <= 0)
        return;
    ficha.Controles().Valor(otro)->setFocus();
    // The active field is kept twice, in the entry handler and in the sheet, and both must name
    // the field that now has the focus.
    entrada.FijaCampoActivo(otro);
    hoja.CampoActivo = short(otro);
}

// Link of the parcel sheet: it receives the sheet's events, hands them to m_entrada, and is at the
// same time the EntornoEntrada through which m_entrada acts on the sheet and the window. The pick
// lists belong to the sheet and may be missing, so their uses here test for null.
class EnlaceParcela : public QObject, public EntornoEntrada
{
public:
    EnlaceParcela(frmHojaParcela &Hoja, VentanaHojas &Ventana)
        : QObject(&Hoja)
        , m_hoja(Hoja)
        , m_ventana(Ventana)
        , m_ficha(Hoja.Campos(), [&Hoja]() -> const std::vector<CampoHoja> & { return Hoja.Diseno().Campos; },
                  Hoja.TipoEntradaDParc, Hoja.ListaAbiertaDParc)
        , m_lista(Hoja.findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly))
        , m_agenda(Hoja.findChild<QTreeWidget *>(QString(), Qt::FindDirectChildrenOnly))
        , m_entrada(Ventana, m_ficha, *this, ListaDe(m_lista))
    {
        if (m_agenda) {
            m_agenda->setColumnCount(2);
            m_agenda->setHeaderHidden(true);
            m_agenda->setRootIsDecorated(false);
        }
        auto *vigia = new Vigia(&Hoja, m_ficha);
        vigia->Tecla = [this](int n, QLineEdit *caja, QKeyEvent *k) { return tecla(n, caja, k); };
        vigia->Sale = [this](int n, QLineEdit *) {
            // A true answer sends the focus back to field 1. The focus is still changing while
            // FocusOut is delivered, so the return waits for the next turn of the event loop; with
            // this object as context it is dropped if the sheet is gone by then.
            if (m_entrada.SaleCampo(n))
                QTimer::singleShot(0, this, [this] {
                    if (QLineEdit *e = m_ficha.Controles().Valor(1))
                        e->setFocus();
                });
        };
        vigia->Lista = [this](QObject *o, QEvent *e) { return lista(o, e); };
        // Runs each time the sheet is shown, so a window that became available in the meantime
        // gets its button enabled. The tool tip's first word tells the "Ver" buttons from the
        // others, so rewording a tool tip changes what its button does.
        vigia->Muestra = [this] {
            HabilitaBotones(m_ficha.Controles(), m_hoja.Diseno().Campos, [](int n, const QToolButton *b) {
                return EnlaceParcelaDisponible(n, b->toolTip().startsWith(QStringLiteral("Ver")));
            });
        };
        for (QWidget *l : {static_cast<QWidget *>(m_lista), static_cast<QWidget *>(m_agenda)})
            if (l)
                vigia->VigilaLista(l);
        if (m_lista)
            connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { m_entrada.TomaLista(); });
        if (m_agenda)
            connect(m_agenda, &QTreeWidget::itemDoubleClicked, this, [this] { m_entrada.TomaAgenda(filaAgenda()); });
        Hoja.VeAsociada = [this](const QString &titulo) {
            return EnlaceParcelaAsociada(m_ventana, *this, m_ficha, titulo);
        };
        connect(&Hoja, &frmHojaParcela::campoPulsado, this, [this](int n) { click(n); });
        connect(&Hoja, &frmHojaParcela::botonDatoPulsado, this, [this](int n) { boton(n); });
    }

    FichaEntrada &Ficha() { return m_ficha; }

    // EntornoEntrada.
    void CierraListas() override { m_hoja.CierraListas(); }
    void OcultaLista() override
    {
        if (m_lista)
            m_lista->hide();
    }
    void MuestraLista() override
    {
        if (m_lista)
            m_lista->show();
    }
    void SiguienteCampo(int campo) override { mueve(campo, 1); }
    FichaEntrada *FichaParcela() override { return &m_ficha; }
    void GuardaDatosParcela() override
    {
        // These calls come from Qt event handlers, which an exception must not leave, so a failed
        // save ends here as a message.
        try {
            m_hoja.GuardaDatosParcela();
        } catch (const std::exception &e) {
            MuestraError(e);
        }
    }
    void LeeDatosParcela() override
    {
        const ParcelaSeleccionada &p = m_ventana.Seleccion();
        m_hoja.LeeDatosParcela(p.CodProvincia, p.CodTermino, p.Anio, p.CodParcela);
    }
    QString Dato1Cargado() const override { return m_hoja.Datos().Dato1Cargado; }
    void FijaDato1Cargado(const QString &texto) override { m_hoja.Datos().Dato1Cargado = texto; }
    void AdaptaFichaTipoCultivo() override { m_hoja.AdaptaFichaTipoCultivo(); }
    void EtiquetaIdentificacion(const QString &identificacion) override
    {
        m_ventana.EtiquetaIdentificacion(identificacion);
    }
    void MuestraEspecie() override { m_ventana.MuestraEspecie(); }
    short ModoArbol() const override { return m_ventana.ModoArbol(); }
    void RehaceArbol() override { m_ventana.RehaceArbol(); }
    void RelacionRecintos() override { m_ventana.RelacionRecintos(); }

private:
    void click(int n)
    {
        // The sheet's copy of the active field is set before the handler runs, as what the handler
        // calls back may already look at it.
        m_hoja.CampoActivo = short(n);
        muestra(m_entrada.Click(n), n);
    }

    // Shows what a click or Enter produced. Lista::Valores finds lstPar already filled by the
    // entry handler; for Lista::Agenda the handler only holds rows, and the tree is rebuilt from
    // them here.
    void muestra(EntradaParcela::Lista lista, int n)
    {
        QLineEdit *campo = m_ficha.Controles().Valor(n);
        if (!campo || lista == EntradaParcela::Lista::Ninguna)
            return;
        if (lista == EntradaParcela::Lista::Valores && m_lista) {
            ColocaLista(m_lista, campo, m_lista->count(), true, m_hoja.height());
        } else if (lista == EntradaParcela::Lista::Agenda && m_agenda) {
            // Rebuilding moves the tree's current item; the blocker keeps those changes from
            // raising signals until the list is in place.
            const QSignalBlocker bloqueo(m_agenda);
            m_agenda->clear();
            AnadeFilas(m_agenda, m_entrada.FilasAgenda());
            // For -1, no row chosen, topLevelItem gives null and nothing is selected.
            if (QTreeWidgetItem *elegida = m_agenda->topLevelItem(m_entrada.FilaAgendaElegida())) {
                m_agenda->setCurrentItem(elegida);
                m_agenda->scrollToItem(elegida);
            }
            // The list takes its size here, before the columns are shared out, since they are
            // computed from the width of its viewport.
            ColocaLista(m_agenda, campo, m_agenda->topLevelItemCount(), true, m_hoja.height());
            // The names whole, the tax numbers in the rest.
            m_agenda->resizeColumnToContents(0);
            m_agenda->resizeColumnToContents(1);
            const int ancho = m_agenda->viewport()->width();
            // The tax numbers keep the width they need up to a third of the list, and the names
            // get at most the rest. In 300 pixels, with names of 250 and numbers of 80, the names
            // get 220 and the numbers 80; names of 150 keep 150 and the second column fills the
            // other 150.
            m_agenda->setColumnWidth(0, qMin(m_agenda->columnWidth(0), ancho - qMin(m_agenda->columnWidth(1), ancho / 3)));
            m_agenda->setColumnWidth(1, ancho - m_agenda->columnWidth(0));
        }
    }

    // The current row of the agenda list; -1 none.
    int filaAgenda() const { return m_agenda ? m_agenda->indexOfTopLevelItem(m_agenda->currentItem()) : -1; }

    bool tecla(int n, QLineEdit *caja, QKeyEvent *k)
    {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_hoja.CampoActivo = short(n);
            // Enter can open a list just as a click does, so its answer goes through muestra as
            // well.
            muestra(m_entrada.Enter(n), n);
            return true;
        case Qt::Key_Delete:
            m_entrada.Suprime(n);
            return false;
        case Qt::Key_Up:
        case Qt::Key_Down:
            mueve(n, k->key() == Qt::Key_Down ? 1 : -1);
            return true;
        default:
            return FiltraTecla(m_entrada, n, caja, k);
        }
    }

    bool lista(QObject *o, QEvent *e)
    {
        const bool agenda = o == m_agenda;
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                // The entry handler takes the key as a character code, 13 for Enter and 27 for
                // Esc; both Enter keys become 13. The key is consumed, so the list does not act on
                // it too.
                m_entrada.TeclaLista(k == Qt::Key_Escape ? 27 : 13, agenda, filaAgenda());
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && o == m_lista && m_lista->isVisible()) {
            // Only the value list closes when it loses the focus. A FocusOut that comes after it
            // has been hidden is ignored.
            CierraListas();
        }
        return false;
    }

    void mueve(int n, int paso) { MueveCampo(m_ficha, m_entrada, m_hoja, n, paso); }

    void boton(int n)
    {
        const CampoHoja *c = m_ficha.Campo(n);
        const QToolButton *b = m_ficha.Controles().Boton(n);
        // The same tool tip test that enables the button, so a button enabled as "Ver" is also
        // carried out as "Ver". A field without a button counts as not "Ver".
        const bool ver = b && b->toolTip().startsWith(QStringLiteral("Ver"));
        if (!EnlaceParcelaDisponible(n, ver))
            return;
        EnlaceDatoParcela(m_ventana, *this, m_ficha, n, ver, c ? c->CampoAgenda : short(0));
    }

    // Order matters here: members are built as declared, and m_entrada is given m_ficha and the
    // list, so it must stay after them.
    frmHojaParcela &m_hoja;
    VentanaHojas &m_ventana;
    CamposHoja m_ficha;
    QListWidget *m_lista;
    QTreeWidget *m_agenda;
    EntradaParcela m_entrada;
};

// ---- Operations sheet

// Places of the view options on the operations sheet, in twips: side by
// side under "Resumen", over the type options; the grid starts under them.
constexpr int ArribaVistas = 330, AltoVistas = 285, AnchoPorFechas = 1275;
// 330 + 285 = 615 twips from the top of the sheet.
constexpr int ArribaRejilla = ArribaVistas + AltoVistas;

// Link of the operations sheet. Besides feeding the entry handler it is the HojaRegistros of the
// record bar and runs the sheet's two views, by dates and by operation. Parcela may be null: there
// is then no parcel form, and saving or reading the parcel data does nothing.
class EnlaceOperaciones : public QObject, public EntornoEntrada, public HojaRegistros
{
public:
    EnlaceOperaciones(frmHojaOperaciones &Hoja, VentanaHojas &Ventana, frmHojaParcela *Parcela)
        : QObject(&Hoja)
        , m_hoja(Hoja)
        , m_ventana(Ventana)
        , m_parcela(Parcela)
        , m_ficha(Hoja.Campos(), [&Hoja]() -> const std::vector<CampoHoja> & { return Hoja.Diseno().Campos; },
                  Hoja.TipoEntradaOPC, Hoja.ListaAbiertaOPC)
        , m_entrada(Ventana, m_ficha, *this, ListaDe(Hoja.lstOpc()))
    {
        if (Parcela)
            m_fichaParcela = std::make_unique<CamposHoja>(
                Parcela->Campos(), [Parcela]() -> const std::vector<CampoHoja> & { return Parcela->Diseno().Campos; },
                Parcela->TipoEntradaDParc, Parcela->ListaAbiertaDParc);
        auto *vigia = new Vigia(&Hoja, m_ficha);
        vigia->Tecla = [this](int n, QLineEdit *caja, QKeyEvent *k) { return tecla(n, caja, k); };
        vigia->Sale = [this](int n, QLineEdit *caja) {
            // Only text changed by the user sets the modified flag; setText clears it. So a field
            // that was merely passed through is not taken again. The flag is cleared before
            // AceptaDato, so that another loss of focus during that call does not take the same
            // text twice.
            if (caja->isModified()) {
                caja->setModified(false);
                m_entrada.AceptaDato(n);
            }
        };
        vigia->Lista = [this](QObject *o, QEvent *e) { return lista(o, e); };
        vigia->VigilaLista(Hoja.lstOpc());
        connect(Hoja.lstOpc(), &QListWidget::itemDoubleClicked, this, [this] { m_entrada.TomaLista(); });
        connect(&Hoja, &frmHojaOperaciones::campoPulsado, this, [this](int n) {
            // A true answer means the handler has filled the list and it is to be shown.
            if (m_entrada.Click(n))
                muestra(n);
        });
        connect(&Hoja, &frmHojaOperaciones::botonAgendaPulsado, this, [this](int n) {
            const CampoHoja *c = m_ficha.Campo(n);
            if (EnlaceOPCDisponible())
                EnlaceDatoOPC(m_ventana, *this, m_ficha.Texto(n), c ? c->CampoAgenda : short(0));
        });
        ConectaBarraRegistros(Hoja.Barra(), this, *this, m_ventana, true);
        preparaVistas();
        // A label raises no click signal, so eventFilter below watches its mouse presses.
        Hoja.lblDscOpc()->installEventFilter(this);
        connect(&Hoja, &frmHojaOperaciones::enlacePulsado, this, [this] { m_ventana.AyudaOperacion(m_hoja.TipoHoja); });
        connect(&Hoja, &frmHojaOperaciones::etiquetaPulsada, this, [this](int k) { etiquetaPulsada(k); });
        // A record chosen with the grid hidden prints its operation type.
        Hoja.AntesDeImprimir = [this] {
            // isHidden looks at the grid's own state, not at whether the sheet is on screen, which
            // isVisible would also depend on. click() is used because it raises clicked and so
            // runs vista(2); setChecked would only move the mark.
            if (m_rejilla->isHidden() && m_hoja.Barra().Seleccionado() >= 0)
                m_porOperacion->click();
        };
    }

    // A click on the caption of an operation field, by its colour.
    void etiquetaPulsada(int indice)
    {
        m_hoja.CierraListas();
        const QLabel *etiqueta = m_hoja.Campos().Etiqueta(indice);
        if (!etiqueta)
            return;
        // The caption's colour is the key: together with the sheet type and the current crop
        // number it decides which action, if any, the caption offers. Changing how captions are
        // coloured changes what a click does.
        const QColor color = etiqueta->palette().color(QPalette::WindowText);
        switch (Avisos::EtiquetaOperacion(color, m_hoja.TipoHoja, NoCultivoActual)) {
        case Avisos::EtiquetaSegundaSiembra: {
            Recordset &rec = m_hoja.Registros().Rec();
            if (!rec.IsOpen() || rec.Eof())
                return;
            // The open record's DIAJUT is turned into a date, and the SIEMBR2 record of that date
            // is selected. Without a current record there is no day to start from, hence the test
            // above.
            m_hoja.SeleccionaFechaFicha(FechaDeDiaJut(rec.Field(QStringLiteral("DIAJUT")).toInt(), 1),
                                        QStringLiteral("SIEMBR2"));
            break;
        }
        case Avisos::EtiquetaIndiceMadurez: {
            const QString indiceMadurez = Avisos::PideIndiceMadurez(m_ventana);
            // The caption carries its field number in the property "dato"; without it toInt gives
            // 0 and no box is written. An empty index leaves the field as it was.
            const int campo = etiqueta->property("dato").toInt();
            if (!indiceMadurez.isEmpty() && campo > 0)
                if (QLineEdit *caja = m_hoja.Campos().Valor(campo))
                    caja->setText(indiceMadurez);
            break;
        }
        case Avisos::EtiquetaNada:
            break;
        }
    }

    // EntornoEntrada.
    void CierraListas() override { m_hoja.CierraListas(); }
    void OcultaLista() override { m_hoja.lstOpc()->hide(); }
    void MuestraLista() override { m_hoja.lstOpc()->show(); }
    void SiguienteCampo(int campo) override { mueve(campo, 1); }
    // Null when the sheet was linked without a parcel sheet.
    FichaEntrada *FichaParcela() override { return m_fichaParcela.get(); }
    void GuardaDatosParcela() override
    {
        if (!m_parcela)
            return;
        try {
            m_parcela->GuardaDatosParcela();
        } catch (const std::exception &e) {
            MuestraError(e);
        }
    }
    void LeeDatosParcela() override
    {
        if (!m_parcela)
            return;
        const ParcelaSeleccionada &p = m_ventana.Seleccion();
        m_parcela->LeeDatosParcela(p.CodProvincia, p.CodTermino, p.Anio, p.CodParcela);
    }
    QString Dato1Cargado() const override { return m_ventana.Seleccion().NombreParcela; }
    Recordset *RegistroOPC() override
    {
        RegistrosOPC &r = m_hoja.Registros();
        // The current record, or null unless a record is open and the recordset stands on a row.
        // The pointer goes to the sheet's own recordset: the caller does not own it. Registros,
        // GuardaRegistro and vista rely on this one test.
        return r.Abierto() >= 0 && r.Rec().IsOpen() && !r.Rec().Eof() && !r.Rec().Bof() ? &r.Rec() : nullptr;
    }
    QString TipoOPC() const override { return m_hoja.TipoHoja; }
    short NoOpcActual() const override { return m_hoja.NoOpcActual; }
    bool HayRegistrosOPC() const override { return m_hoja.Barra().Cuenta() > 0; }
    void MuestraRegistroOPC() override { m_hoja.LeeDatosOPC(); }
    bool GuardaOperacion() override
    {
        // A failed save is reported here and returned as false, so callers can stop without
        // handling exceptions.
        try {
            m_hoja.GuardaOperacion();
            return true;
        } catch (const std::exception &e) {
            Mensajes::MsgBox(QStringLiteral("No se han podido guardar los datos de la ficha.") + QStringLiteral("\r\n")
                                 + DescripcionError(e),
                             Mensajes::vbExclamation);
            return false;
        }
    }
    void SeleccionaFechaFicha(short, const QString &fecha, const QString &tipo) override
    {
        m_hoja.SeleccionaFechaFicha(fecha, tipo);
    }

    // HojaRegistros.
    short Hoja() const override { return 2; }
    QString TipoHoja() const override { return m_hoja.TipoHoja; }
    Recordset *Registros() override { return RegistroOPC(); }
    int NumEntradas() const override { return m_hoja.Barra().Cuenta(); }
    int EntradaSeleccionada() const override { return m_hoja.Barra().Seleccionado(); }
    // value() gives an empty text for a position out of range, so -1, nothing selected, is
    // allowed.
    QString TextoEntrada(int entrada) const override { return m_hoja.Barra().Textos().value(entrada); }
    void SeleccionaEntrada(int entrada) override { m_hoja.Barra().Selecciona(entrada); }
    bool GuardaRegistro() override
    {
        // False only when a save was tried and failed. With the sheet locked or no current record
        // there is nothing to save, and the answer is true.
        return !m_ventana.Desbloqueada() || !RegistroOPC() || GuardaOperacion();
    }
    void Recarga() override { m_hoja.Carga(m_ventana.Seleccion()); }
    int Pestana() const override { return m_hoja.PestanaDatos(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The press is not consumed: the base class answers false and the label receives it as
        // well.
        if (objeto == m_hoja.lblDscOpc() && evento->type() == QEvent::MouseButtonPress
            && ResumenCosechaDisponible(m_hoja.TipoHoja, NoCultivoActual)) {
            const ParcelaSeleccionada &p = m_ventana.Seleccion();
            Ventanas().Recolec(m_ventana.Bd(), p.CodigoPT, p.Anio);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void muestra(int n)
    {
        // The typed text belongs to one showing of the list; what was left from the last field
        // must not be taken for this one.
        m_tecleado.clear();
        // On this sheet the list opens downwards when the field's top is within 3000 twips of the
        // frame's top, and upwards below that, whatever its number of rows.
        if (QLineEdit *campo = m_ficha.Controles().Valor(n))
            ColocaLista(m_hoja.lstOpc(), campo, m_hoja.lstOpc()->count(), false, PixelesDeTwips(3000));
    }

    bool tecla(int n, QLineEdit *caja, QKeyEvent *k)
    {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_hoja.CampoActivo = short(n);
            // Enter deals with the text itself. With the flag cleared, the loss of focus that
            // follows does not pass the same text to AceptaDato.
            if (caja->isModified())
                caja->setModified(false);
            if (m_entrada.Enter(n))
                muestra(n);
            return true;
        case Qt::Key_Delete:
            // The answer decides whether the key is consumed here or goes on to the box.
            return m_entrada.Suprime(n);
        case Qt::Key_Up:
        case Qt::Key_Down:
            mueve(n, k->key() == Qt::Key_Down ? 1 : -1);
            return true;
        default:
            return FiltraTecla(m_entrada, n, caja, k);
        }
    }

    bool lista(QObject *o, QEvent *e)
    {
        if (o != m_hoja.lstOpc())
            return false;
        if (e->type() == QEvent::KeyPress) {
            const auto *tecla = static_cast<QKeyEvent *>(e);
            const int k = tecla->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                // Hands over the typed text and empties it in one step, before the handler can
                // show the list again. Typing "a", "b", Backspace and "c" hands over "ac". Esc
                // discards the text in the same way.
                m_entrada.TeclaLista(k == Qt::Key_Escape ? 27 : 13, std::exchange(m_tecleado, QString()));
                return true;
            }
            // What is typed while the list is shown: the list searches its
            // entries, and Enter takes the text when none matches.
            if (k == Qt::Key_Backspace)
                m_tecleado.chop(1);
            else if (!(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !tecla->text().isEmpty()
                     && tecla->text().at(0).isPrint())
                m_tecleado += tecla->text();
        } else if (e->type() == QEvent::FocusOut && m_hoja.lstOpc()->isVisible()) {
            CierraListas();
        }
        // Typed keys are only noted down; the list still receives them for its own search.
        return false;
    }

    void mueve(int n, int paso) { MueveCampo(m_ficha, m_entrada, m_hoja, n, paso); }

    // The two views of the sheet and the grid panel of the second.
    void preparaVistas()
    {
        using namespace PlantillaOperacion;
        // Both buttons have the sheet as parent, and radio buttons with a common parent exclude
        // one another, so no button group is needed.
        m_porFechas = new QRadioButton(QStringLiteral("Por Fechas"), &m_hoja);
        m_porFechas->setObjectName(QStringLiteral("optOpcModo1"));
        m_porFechas->setGeometry(PixelesDeTwips(QRect(IzqTipos, ArribaVistas, AnchoPorFechas, AltoVistas)));
        m_porFechas->setChecked(true);
        m_porOperacion = new QRadioButton(QStringLiteral("Por Operacion"), &m_hoja);
        m_porOperacion->setObjectName(QStringLiteral("optOpcModo2"));
        // The second option starts 1305 twips after IzqTipos and takes what is left of AnchoTipos,
        // so the pair ends where the type options end.
        const int izqPorOperacion = IzqTipos + AnchoPorFechas + 30;
        m_porOperacion->setGeometry(PixelesDeTwips(
            QRect(izqPorOperacion, ArribaVistas, IzqTipos + AnchoTipos - izqPorOperacion, AltoVistas)));
        m_rejilla = new frmRejillaOPC(&m_hoja);
        m_rejilla->setObjectName(QStringLiteral("MSFOpc"));
        const int arriba = PixelesDeTwips(ArribaRejilla);
        m_rejilla->setGeometry(PixelesDeTwips(15), arriba, PixelesDeTwips(AnchoPanelEstrecho),
                               m_hoja.height() - arriba - PixelesDeTwips(15));
        // The same offsets as the record bar's place, 195 and 15: this button is shown only while
        // the bar is hidden. It is hidden, shown and raised apart from the grid.
        m_rejilla->cmdPanelOpc()->move(PixelesDeTwips(195), PixelesDeTwips(15));
        m_rejilla->hide();
        m_rejilla->cmdPanelOpc()->hide();
        if (QWidget *marco = m_hoja.findChild<QGroupBox *>(QStringLiteral("fraTipos2"))) {
            QRect g = marco->geometry();
            // setTop moves the upper edge and leaves the lower one, so the frame becomes shorter
            // and keeps its foot where it was.
            g.setTop(arriba);
            marco->setGeometry(g);
            marco->hide();
        }
        connect(m_porFechas, &QRadioButton::clicked, this, [this] { vista(1); });
        connect(m_porOperacion, &QRadioButton::clicked, this, [this] { vista(2); });
        // The grid is refilled when a type is chosen, from the type code the sheet then holds in
        // CodOpcPanel.
        connect(&m_hoja, &frmHojaOperaciones::tipoElegido, this, [this] { llenaRejilla(); });
        connect(&m_hoja.Barra(), &frmBarraRegistros::registroElegido, this, [this] {
            HabilitaBotones(m_ficha.Controles(), m_hoja.Diseno().Campos,
                            [](int, const QToolButton *) { return EnlaceOPCDisponible(); });
        });
        // Shown under another tab in the by-operation view, the grid takes
        // the tab's first type: the first option on tab 4, the first of the
        // last three on tab 6.
        connect(&m_hoja, &frmHojaOperaciones::pestanaElegida, this, [this] {
            const std::vector<OpcionTipoOPC> &opciones = m_hoja.Opciones();
            if (!m_porOperacion->isChecked() || opciones.empty())
                return;
            // With 8 options the last three start at index 5. The count is made an int before
            // subtracting, as an unsigned 2 - 3 would wrap to a huge index; with max, a list of
            // fewer than 3 starts at 0.
            const size_t primera = m_hoja.PestanaDatos() == RegistrosOPC::PestanaIncidencias
                                       ? size_t(std::max(0, int(opciones.size()) - 3))
                                       : 0;
            if (QRadioButton *o = m_hoja.optOpc(opciones[primera].Posicion))
                o->click();
        });
        // The grid follows every new list of records, an empty one too.
        connect(&m_hoja, &frmHojaOperaciones::registrosListados, this, [this] {
            // While the grid is out of sight it is not refilled; vista fills it when it is shown.
            if (m_rejilla->isVisible())
                llenaRejilla();
        });
        connect(m_rejilla, &frmRejillaOPC::AbreRegistro, this, [this](const ClaveRegistro &clave) {
            Recordset *rs = Registros();
            if (!rs)
                return;
            // The position in the recordset is used directly as the entry of the bar, so the bar
            // must list the records in recordset order. A key that is not found leaves the grid
            // open.
            const int p = PosicionRegistro(*rs, clave);
            if (p < 0)
                return;
            SeleccionaEntrada(p);
            // setChecked raises no clicked signal, so the change of view is called by hand on the
            // next line.
            m_porFechas->setChecked(true);
            vista(1);
        });
    }

    // Switches between the record form (1) and the grid (2). Going to the grid saves the open
    // record, settles which operation type the grid shows and fills it; the rest shows one set of
    // controls and hides the other.
    void vista(int modo)
    {
        QWidget *marco = m_hoja.findChild<QGroupBox *>(QStringLiteral("fraTipos2"));
        const bool rejilla = modo == 2;
        if (rejilla) {
            // Leaving the form is the moment to save it, and only when editing is unlocked and a
            // record is current. A failed save shows its message and the view changes all the
            // same.
            if (m_ventana.Desbloqueada() && RegistroOPC())
                GuardaOperacion();
            // The options by their order on the sheet (the incidence ones
            // last), named by their catalogue positions.
            const std::vector<OpcionTipoOPC> &opciones = m_hoja.Opciones();
            // Gives the order from 1 of a catalogue position, 0 when it is not among the options.
            // With positions 3, 7 and 9, position 7 gives 2.
            auto indice = [&opciones](int posicion) {
                for (size_t i = 0; i < opciones.size(); ++i)
                    if (opciones[i].Posicion == posicion)
                        return int(i) + 1;
                return 0;
            };
            const int elegida =
                OpcionPanel(Pestana(), indice(m_hoja.NoOpcActual), indice(m_hoja.NoOpcPanel), int(opciones.size()));
            // Turns the chosen order back into a catalogue position: with positions 3, 7 and 9,
            // order 3 gives 9. An order outside the list gives 0.
            const int opcion = elegida >= 1 && size_t(elegida) <= opciones.size() ? opciones[size_t(elegida - 1)].Posicion : 0;
            if (QRadioButton *o = m_hoja.optOpc(opcion)) {
                // setChecked does not act as a click, so the panel's type number and code are
                // written here, before llenaRejilla reads the code.
                o->setChecked(true);
                m_hoja.NoOpcPanel = short(opcion);
                m_hoja.CodOpcPanel = o->property("tipo").toString();
            }
            llenaRejilla();
        }
        m_rejilla->setVisible(rejilla);
        m_rejilla->cmdPanelOpc()->setVisible(rejilla);
        if (marco)
            marco->setVisible(rejilla);
        // The bar and the description label belong to the form view and give their place to the
        // grid.
        m_hoja.Barra().setVisible(!rejilla);
        m_hoja.lblDscOpc()->setVisible(!rejilla);
        // Raised last so that the sheet's other controls do not cover the grid, and the button
        // after it so that it stays on top.
        m_rejilla->raise();
        m_rejilla->cmdPanelOpc()->raise();
    }

    void llenaRejilla()
    {
        // Without a type code the grid keeps what it had.
        if (!m_hoja.CodOpcPanel.isEmpty())
            m_rejilla->Llena(m_ventana.Bd(), m_ventana.Seleccion(), m_hoja.CodOpcPanel);
    }

    frmHojaOperaciones &m_hoja;
    VentanaHojas &m_ventana;
    frmHojaParcela *m_parcela;
    CamposHoja m_ficha;
    // Owned here, though it works on the boxes of the parcel sheet, which must therefore outlive
    // its use.
    std::unique_ptr<CamposHoja> m_fichaParcela;
    EntradaOPC m_entrada;
    QRadioButton *m_porFechas = nullptr;
    QRadioButton *m_porOperacion = nullptr;
    frmRejillaOPC *m_rejilla = nullptr;
    QString m_tecleado; // typed into the shown pick list
};

// ---- Applications sheet

class EnlaceAplicaciones : public QObject, public EntornoEntrada, public HojaRegistros
{
public:
    EnlaceAplicaciones(frmHojaAplicaciones &Hoja, VentanaHojas &Ventana)
        : QObject(&Hoja), m_hoja(Hoja), m_ventana(Ventana)
    {
        ConectaBarraRegistros(Hoja.Barra(), this, *this, m_ventana, true);
        Hoja.AbreFichaAplicacion = [this](const QString &clave) {
            // The key is stored first, because the change-of-date command gets this object and can
            // read it through ClaveProdAplic.
            m_hoja.ClaveProdAplic = clave;
            CambiaFechaRegistro(m_ventana, *this);
        };
        connect(&Hoja.Barra(), &frmBarraRegistros::registroElegido, this, [this] {
            HabilitaBotones(m_hoja.Campos(), m_hoja.Diseno().Campos,
                            [](int n, const QToolButton *) { return EnlaceAplicacionDisponible(n); });
        });
        connect(&Hoja.Campos(), &frmHojaCampos::botonPulsado, this, [this](int n) {
            if (!EnlaceAplicacionDisponible(n))
                return;
            frmHojaCampos &c = m_hoja.Campos();
            const CampoHoja *campo = nullptr;
            for (const CampoHoja &o : m_hoja.Diseno().Campos)
                if (o.Dato == n)
                    campo = &o;
            // Fields 5 and 6 go along with the pressed field's text. A true answer reloads the
            // selected record, so that the sheet shows the change; with nothing selected there is
            // nothing to reload.
            if (EnlaceDatoAplicacion(m_ventana, *this, n, c.Texto(n), c.Texto(5), c.Texto(6),
                                     campo ? campo->CampoAgenda : short(0))
                && m_hoja.Barra().Seleccionado() >= 0)
                m_hoja.AbreRegistro(m_hoja.Barra().Seleccionado());
        });
    }

    // HojaRegistros.
    short Hoja() const override { return 5; }
    QString TipoHoja() const override { return QStringLiteral("TRATFA0"); }
    // This sheet has no recordset of dated records to offer. Its open application is reached
    // through Aplicacion instead, which is null while RecAplicacion is closed.
    Recordset *Registros() override { return nullptr; }
    int NumEntradas() const override { return m_hoja.Barra().Cuenta(); }
    int EntradaSeleccionada() const override { return m_hoja.Barra().Seleccionado(); }
    QString TextoEntrada(int entrada) const override { return m_hoja.Barra().Textos().value(entrada); }
    void SeleccionaEntrada(int entrada) override { m_hoja.Barra().Selecciona(entrada); }
    void Recarga() override { m_hoja.Carga(m_ventana.Seleccion()); }
    Recordset *Aplicacion() override { return m_hoja.RecAplicacion.IsOpen() ? &m_hoja.RecAplicacion : nullptr; }
    // The rows are moved in: the sheet owns them from here on, and the caller's recordset is not
    // to be read afterwards.
    void FijaAplicacion(Recordset &&filas) override { m_hoja.RecAplicacion = std::move(filas); }
    void ListaAplicaciones() override { m_hoja.ListaFechasOPC(m_ventana.Seleccion()); }
    void SeleccionaFichaAplic() override { m_hoja.SeleccionaFichaAplic(); }
    QString OrdenAplicacion() const override { return m_hoja.Campos().Texto(1).trimmed(); }
    QString ClaveProdAplic() const override { return m_hoja.ClaveProdAplic; }

private:
    frmHojaAplicaciones &m_hoja;
    VentanaHojas &m_ventana;
};

} // namespace

// Links a bar's command signals to the record commands. Enlace is the context of the connections,
// so they end when it is destroyed; Hoja and Ventana are captured by reference and must last at
// least as long. Call it once for a bar, as a second call would run each command twice.
void ConectaBarraRegistros(frmBarraRegistros &Barra, QObject *Enlace, HojaRegistros &Hoja, VentanaHojas &Ventana,
                           bool CopiaPega)
{
    EstadoBarra &estado = EstadoBarraVentana();
    QObject::connect(&Barra, &frmBarraRegistros::nuevoPedido, Enlace,
                     [&Hoja, &Ventana, &estado] { NuevoRegistro(Ventana, Hoja, estado); });
    QObject::connect(&Barra, &frmBarraRegistros::cambioFechaPedido, Enlace,
                     [&Hoja, &Ventana] { CambiaFechaRegistro(Ventana, Hoja); });
    QObject::connect(&Barra, &frmBarraRegistros::borradoPedido, Enlace,
                     [&Hoja, &Ventana] { BorraRegistro(Ventana, Hoja); });
    // A sheet without copy and paste stops here with the three basic commands.
    if (!CopiaPega)
        return;
    QObject::connect(&Barra, &frmBarraRegistros::copiaPedida, Enlace,
                     [&Hoja, &Ventana, &estado] { CopiaRegistro(Ventana, Hoja, estado); });
    QObject::connect(&Barra, &frmBarraRegistros::pegaPedida, Enlace,
                     [&Hoja, &Ventana, &estado] { PegaRegistro(Ventana, Hoja, estado); });
    // The bar makes this button on sheets 2 and 5 only; elsewhere the pointer is null.
    if (Barra.cmdMult) {
        AtaAVentana(Barra.cmdMult, HayVentana(Ventanas().CopiaParcelas));
        QObject::connect(&Barra, &frmBarraRegistros::copiaParcelasPedida, Enlace,
                         [&Hoja, &Ventana] { CopiaAParcelas(Ventana, Hoja); });
    }
}

void ConectaHojaParcela(frmHojaParcela &Hoja, VentanaHojas &Ventana)
{
    // Not kept in a variable on purpose: the constructor makes it a child of the sheet, and Qt
    // deletes it with the sheet. The other two functions below do the same.
    new EnlaceParcela(Hoja, Ventana);
    QObject::connect(&Hoja, &frmHojaParcela::copiaPegaPedida, &Hoja, [&Ventana](int i) { Ventana.CopiaPegaFicha(i); });
    QObject::connect(&Hoja, &frmHojaParcela::nuevaCampaniaPedida, &Hoja,
                     [&Ventana](int i) { Ventana.NuevaCampaniaParcela(i); });
}

void ConectaHojaOperaciones(frmHojaOperaciones &Hoja, VentanaHojas &Ventana, frmHojaParcela *Parcela)
{
    new EnlaceOperaciones(Hoja, Ventana, Parcela);
}

void ConectaHojaAplicaciones(frmHojaAplicaciones &Hoja, VentanaHojas &Ventana)
{
    new EnlaceAplicaciones(Hoja, Ventana);
}
