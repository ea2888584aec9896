/*
 * Walks the widgets of a window and describes in text each place where it breaks a rule of layout
 * or keyboard use. RevisaVentana applies the rules one after another; each has a short name that
 * begins its messages and that switches it off when listed in omitidas, and an empty result means
 * nothing was found. The helpers decide which widgets count, leaving out the inner parts of spin
 * boxes, combos and views. The label and cell checks only measure, while the Tab and Escape checks
 * send key events: the first moves the focus and the second may close the window, so RevisaEscape
 * belongs after the other checks.
 */
#include "revisionventana.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A key pressed and let go on w, as the keyboard gives it.
void pulsaTecla(QWidget *w, int tecla)
{
    // sendEvent delivers at once, so what the widget does directly on the key is done on return;
    // posted events still need processEvents().
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &soltada);
}

QString Nombre(const QWidget *w)
{
    QString texto;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        texto = b->text();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        texto = l->text();
    // Gives for example: QPushButton cmdAceptar "Aceptar". The three texts go in with a single
    // arg() call, so a "%1" inside a caption is not taken for a placeholder.
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                               texto.left(40));
}

bool ConEtiqueta(const QWidget *b)
{
    // findChildren looks at every depth, so a label inside a nested container of the button counts
    // too.
    const QList<QLabel *> etiquetas = b->findChildren<QLabel *>();
    return std::any_of(etiquetas.cbegin(), etiquetas.cend(), [](const QLabel *l) { return !l->text().trimmed().isEmpty(); });
}

// A button that only takes the focus away (the windows' "cmdDummy"): no
// caption, no picture, a few pixels or placed out of sight.
bool SoloTomaFoco(const QWidget *w)
{
    const auto *b = qobject_cast<const QPushButton *>(w);
    // The button must be empty, and then one of three signs is enough. An empty button of 10 by 10
    // passes by its size; one of 11 by 10 passes only if it is flat or has that name, and
    // otherwise it goes on to the other rules.
    return b && b->text().isEmpty() && b->icon().isNull() && !ConEtiqueta(b)
           && ((b->width() <= 10 && b->height() <= 10) || b->objectName() == QLatin1String("cmdDummy")
               || b->isFlat());
}

// A widget another one is made of: the editor of a spin box or combo, the
// parts of a scroll area, a view's cells.
bool EsParteDeOtro(const QWidget *w, const QWidget *ventana)
{
    // The walk starts at the parent, so a spin box is not a part of itself while its line edit is.
    // It stops at the window, whatever may lie above it.
    for (const QWidget *p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// Content that scrolls: a child of a scroll area's viewport may stand
// beyond it.
bool EnDesplazable(const QWidget *w)
{
    // Only direct children of the viewport are let off; deeper widgets are still measured against
    // their own parent.
    const QWidget *p = w->parentWidget();
    const auto *area = p ? qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) : nullptr;
    return area && area->viewport() == p;
}

QList<QWidget *> Visibles(QWidget *ventana)
{
    // isVisibleTo() answers as if the window were shown, so only what is hidden inside it drops
    // out. Child windows such as dialogs are left out, as are widgets without area.
    QList<QWidget *> r;
    for (QWidget *w : ventana->findChildren<QWidget *>())
        if (!w->isWindow() && w->isVisibleTo(ventana) && w->width() > 0 && w->height() > 0)
            r << w;
    return r;
}

bool EsEntrada(const QWidget *w)
{
    // Derived classes count as well. Push buttons, radio buttons and views are not inputs, so the
    // Tab rule does not ask for them to be reached, though the focus may pass through them.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QCheckBox *>(w);
}

// Height of the first n shown rows of a view.
int AltoFilas(const QAbstractItemView *v, int n)
{
    // The view must have a model; RevisaVentana makes sure of it by asking FilasConDatos() first.
    const QAbstractItemModel *m = v->model();
    const QModelIndex raiz = v->rootIndex();
    int alto = 0;
    int contadas = 0;
    for (int f = 0; f < m->rowCount(raiz) && contadas < n; ++f) {
        // A hidden row adds no height and does not use up one of the n.
        if (const auto *t = qobject_cast<const QTreeView *>(v); t && t->isRowHidden(f, raiz))
            continue;
        if (const auto *t = qobject_cast<const QTableView *>(v); t && t->isRowHidden(f))
            continue;
        if (const auto *l = qobject_cast<const QListView *>(v); l && l->isRowHidden(f))
            continue;
        const auto *t = qobject_cast<const QTableView *>(v);
        // Only the table has a public call for the height of a row; for the others it is taken
        // from the place of the row's first cell.
        alto += t ? t->rowHeight(f) : v->visualRect(m->index(f, 0, raiz)).height();
        ++contadas;
    }
    return alto;
}

int FilasConDatos(const QAbstractItemView *v)
{
    // Hidden rows are included, and a view without a model gives 0, which keeps AltoFilas() from
    // being called on it.
    const QAbstractItemModel *m = v->model();
    return m ? m->rowCount(v->rootIndex()) : 0;
}

// Rejects any other dialog shown while it lives (one an input opens on
// getting the focus), noting its title.
class CierraOtras : public QObject
{
public:
    // A filter on the application sees the events of the other objects before they do, so dialogs
    // made later are caught too. It must not outlive the check, or it would close every dialog.
    explicit CierraOtras(QWidget *propia) : m_propia(propia) { qApp->installEventFilter(this); }
    ~CierraOtras() override { qApp->removeEventFilter(this); }
    QStringList abiertas;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o != m_propia)
            if (auto *d = qobject_cast<QDialog *>(o)) {
                abiertas << d->windowTitle();
                // Rejecting waits for the next turn of the event loop, so that a dialog opened
                // with exec() is already running its own loop and can end it. With d as context
                // the call is dropped if the dialog is destroyed first.
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        return false;
    }

private:
    QWidget *m_propia;
};

void RevisaTab(QWidget *ventana, QStringList &fallos)
{
    QList<QWidget *> entradas;
    for (QWidget *w : Visibles(ventana))
        if (EsEntrada(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !EsParteDeOtro(w, ventana))
            entradas << w;
    if (entradas.isEmpty())
        return;
    // The first input of the focus chain.
    QWidget *primera = nullptr;
    // The focus chain is a ring, so coming back to the window means that every widget was seen.
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && !primera; w = w->nextInFocusChain())
        if (entradas.contains(w))
            primera = w;
    if (!primera)
        return;
    ventana->activateWindow();
    // Makes the window the active one for Qt without waiting for a window manager; without an
    // active window focusWidget() is null and the walk would end at its first step.
    QApplication::setActiveWindow(ventana);
    // In place before the focus is set, as the very first input may open a dialog on getting it.
    CierraOtras guarda(ventana);
    primera->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QSet<QWidget *> alcanzadas;
    QWidget *anterior = nullptr;
    int quietos = 0;
    // The bound ends a walk that circles without meeting the first input again. Five inputs give 8
    // * 5 + 40 = 80 steps, which leaves room for date sections and for other widgets on the way.
    for (int paso = 0; paso < 8 * entradas.size() + 40; ++paso) {
        QWidget *foco = QApplication::focusWidget();
        if (!foco || foco->window() != ventana) {
            fallos << QStringLiteral("tab: el foco sale de la ventana tras %1")
                          .arg(anterior ? Nombre(anterior) : QStringLiteral("?"));
            break;
        }
        // The focus may sit on the editor inside an input, or on a widget that has the input as
        // its proxy; both count as reaching it.
        for (QWidget *e : std::as_const(entradas))
            if (e == foco || e->isAncestorOf(foco) || foco->focusProxy() == e)
                alcanzadas << e;
        // A date box takes a Tab for each of its sections.
        quietos = foco == anterior ? quietos + 1 : 0;
        // Arriving gives 0 and each Tab that does not move the focus adds 1. A dd/mm/yyyy box
        // reaches 2 before it lets go, within the 4 allowed to spin boxes; any other widget is
        // reported the first time the focus stays.
        if (quietos > (qobject_cast<QAbstractSpinBox *>(foco) ? 4 : 0)) {
            fallos << QStringLiteral("tab: se queda en ") + Nombre(foco);
            break;
        }
        // The round is complete. quietos == 0 tells a return from another widget apart from a date
        // box in first place that is still going through its sections.
        if (paso > 0 && foco == primera && quietos == 0)
            break;
        if (qEnvironmentVariableIsSet("PARVEL_TRAZA_TAB"))
            qInfo("tab %d: %s", paso, qPrintable(Nombre(foco)));
        anterior = foco;
        pulsaTecla(foco, Qt::Key_Tab);
        QApplication::processEvents();
    }
    for (const QString &t : std::as_const(guarda.abiertas))
        fallos << QStringLiteral("tab: abre la ventana '%1'").arg(t);
    // Asked again here because moving the focus may have hidden or disabled an input, which then
    // could not be reached.
    for (QWidget *e : std::as_const(entradas))
        if (!alcanzadas.contains(e) && e->isVisible() && e->isEnabled())
            fallos << QStringLiteral("tab: no llega a ") + Nombre(e);
}

// The options a view paints its items with, which it keeps for itself.
struct OpcionesDeVista : QAbstractItemView {
    // initViewItemOption() is protected, and a derived class may name it. The pointer has the type
    // of the base class, so it can be called on any view without a cast, and being virtual it runs
    // the view's own version. No object of this struct is made.
    static QStyleOptionViewItem De(const QAbstractItemView *v)
    {
        QStyleOptionViewItem o;
        (v->*(&OpcionesDeVista::initViewItemOption))(&o);
        return o;
    }
};

bool FilaOculta(const QAbstractItemView *v, int fila, const QModelIndex &padre)
{
    // Only a tree needs the parent, since its rows are numbered anew under each branch. Views of
    // other kinds are taken to hide nothing.
    if (const auto *t = qobject_cast<const QTreeView *>(v))
        return t->isRowHidden(fila, padre);
    if (const auto *t = qobject_cast<const QTableView *>(v))
        return t->isRowHidden(fila);
    if (const auto *l = qobject_cast<const QListView *>(v))
        return l->isRowHidden(fila);
    return false;
}

bool ColumnaOculta(const QAbstractItemView *v, int columna)
{
    if (const auto *t = qobject_cast<const QTreeView *>(v))
        return t->isColumnHidden(columna);
    if (const auto *t = qobject_cast<const QTableView *>(v))
        return t->isColumnHidden(columna);
    // A list paints a single column of its model, so with modelColumn() at 0, columns 1 and up
    // count as hidden.
    if (const auto *l = qobject_cast<const QListView *>(v))
        return columna != l->modelColumn();
    return false;
}

} // namespace

QStringList RevisaVentana(QWidget *ventana, const QRect &pantalla, const ReglasVentana &reglas)
{
    QStringList fallos;
    const auto revisa = [&](const char *regla) { return !reglas.omitidas.contains(QString::fromLatin1(regla)); };
    // Lets pending layout and resize events run, so that the sizes measured below are the final
    // ones.
    QApplication::processEvents();
    // frameGeometry() includes the title bar and borders, where the window system gives them.
    if (revisa("pantalla") && !pantalla.contains(ventana->frameGeometry()))
        fallos << QStringLiteral("pantalla: la ventana (%1,%2 %3x%4) sale de la pantalla")
                      .arg(ventana->frameGeometry().x())
                      .arg(ventana->frameGeometry().y())
                      .arg(ventana->frameGeometry().width())
                      .arg(ventana->frameGeometry().height());
    // A desktop's task bar and Alt+Tab show the window's own icon, or the
    // program's.
    if (revisa("icono") && ventana->isWindow() && ventana->windowIcon().availableSizes().isEmpty())
        fallos << QStringLiteral("icono: la ventana no lleva icono");
    const QList<QWidget *> visibles = Visibles(ventana);
    for (QWidget *w : visibles) {
        const QWidget *padre = w->parentWidget();
        // These buttons are skipped for all the rules of the loop, since they may be placed out of
        // sight on purpose.
        if (SoloTomaFoco(w))
            continue;
        // One pixel of overhang is allowed on each side. In a parent 100 wide the allowed
        // rectangle runs from x = -1 to x = 100, so a child at x = 0 may be 101 wide and is
        // reported at 102.
        if (revisa("dentro") && padre && !EnDesplazable(w) && !EsParteDeOtro(w, ventana)
            && !QRect(QPoint(-1, -1), padre->size() + QSize(2, 2)).contains(w->geometry()))
            fallos << QStringLiteral("dentro: %1 (%2,%3 %4x%5) sale de %6 (%7x%8)")
                          .arg(Nombre(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(Nombre(padre))
                          .arg(padre->width())
                          .arg(padre->height());
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w); revisa("filas") && v && !EsParteDeOtro(w, ventana)) {
            const int filas = FilasConDatos(v);
            if (filas > 0) {
                const int alto = AltoFilas(v, std::min(filas, 3));
                // The first three rows, or all when there are fewer, should fit whole, with 2 px
                // of slack. Three rows of 20 px need 60: a viewport of 58 passes and one of 57 is
                // reported.
                if (v->viewport()->height() + 2 < alto)
                    fallos << QStringLiteral("filas: %1 muestra %2 px de los %3 de sus primeras filas")
                                  .arg(Nombre(w))
                                  .arg(v->viewport()->height())
                                  .arg(alto);
            }
        }
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w); revisa("celdas") && v && !EsParteDeOtro(w, ventana))
            for (const QString &c : CeldasCortadas(v))
                fallos << QStringLiteral("celdas: ") + c;
        if (revisa("textos") && !EsParteDeOtro(w, ventana)) {
            // Tool buttons and other kinds of button are not asked for a caption. An icon is
            // accepted in its place.
            const auto *b = qobject_cast<const QAbstractButton *>(w);
            // A button may carry its caption in a label of its own.
            if (b && (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)
                      || qobject_cast<const QPushButton *>(b))
                && b->text().trimmed().isEmpty() && b->icon().isNull()
                && !ConEtiqueta(b))
                fallos << QStringLiteral("textos: %1 sin texto").arg(Nombre(w));
        }
    }
    if (revisa("textos"))
        for (const QString &n : reglas.conTexto) {
            // A name that is not found leaves w null and is reported like an empty text, so a
            // renamed widget does not slip out of the check.
            const QWidget *w = ventana->findChild<QWidget *>(n);
            QString t;
            if (const auto *b = qobject_cast<const QAbstractButton *>(w))
                t = b->text();
            else if (const auto *l = qobject_cast<const QLabel *>(w))
                t = l->text();
            if (!w || !w->isVisibleTo(ventana) || t.trimmed().isEmpty())
                fallos << QStringLiteral("textos: %1 no muestra texto").arg(n);
        }
    // Last, because it moves the focus and the window may react by changing what the rules above
    // measure.
    if (revisa("tab"))
        RevisaTab(ventana, fallos);
    return fallos;
}

bool EtiquetaCortada(const QLabel *l)
{
    // Wrapped text can go on to another line, and markup would be measured as if its tags were
    // printed, so neither is judged.
    if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
        return false;
    // A framed label without an indent of its own keeps half an "x" before its text.
    const int sangria = l->indent() >= 0 ? l->indent()
                        : l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                              : 0;
    // The margin counts on both sides and the indent once. A text of 90 px with an indent of 4 and
    // a margin of 2 needs 98, so it is cut in 97 and fits in 98.
    return l->fontMetrics().horizontalAdvance(l->text()) + sangria + 2 * l->margin() > l->contentsRect().width();
}

QStringList CeldasCortadas(const QAbstractItemView *vista)
{
    QStringList cortadas;
    const QAbstractItemModel *m = vista->model();
    const auto *lista = qobject_cast<const QListView *>(vista);
    // With wrapping or in icon mode the text is not laid out on one line, so its width would prove
    // nothing.
    if (!m || (lista && (lista->wordWrap() || lista->viewMode() == QListView::IconMode)))
        return cortadas;
    const QStyleOptionViewItem opciones = OpcionesDeVista::De(vista);
    // Enough rows for any list a window opens on; a long register is
    // looked at in its first rows.
    constexpr int MaxFilas = 400;
    // Beyond this many, cut cells are only counted: 11 of them give eight descriptions and a last
    // line that says 3 more.
    constexpr int MaxCortadas = 8;
    int vistas = 0;
    int mas = 0;
    // A std::function, so that the lambda can call itself for the branches of a tree. vistas is
    // shared by all the levels, so the limit holds for the whole view and not for each branch.
    std::function<void(const QModelIndex &)> recorre = [&](const QModelIndex &padre) {
        for (int f = 0; f < m->rowCount(padre) && vistas < MaxFilas; ++f) {
            if (FilaOculta(vista, f, padre))
                continue;
            ++vistas;
            for (int c = 0; c < m->columnCount(padre); ++c) {
                const QModelIndex i = m->index(f, c, padre);
                const QString texto = i.data(Qt::DisplayRole).toString();
                // The place is relative to the viewport and moves with scrolling. In a list
                // scrolled by 30 px x is -30, and with a viewport of 200 the width below is 200 +
                // 30 - 30 = 200, the same as unscrolled.
                const QRect zona = vista->visualRect(i);
                // A column of no width is hidden on purpose; a row without a
                // place lies under a closed branch.
                if (ColumnaOculta(vista, c) || texto.trimmed().isEmpty() || zona.width() <= 0 || zona.height() <= 0)
                    continue;
                // A list without columns shows its rows across its visible
                // width; a wider row needs its scroll bar.
                const int ancho = lista ? vista->viewport()->width() - zona.x() - vista->horizontalScrollBar()->value()
                                        : zona.width();
                // A copy for each cell, so that nothing set for one is carried over to the next.
                QStyleOptionViewItem o = opciones;
                o.rect = zona;
                const QAbstractItemDelegate *d = vista->itemDelegateForIndex(i);
                // The delegate's own hint takes in what it paints besides the text, such as an
                // icon and margins, so it is a better measure than the text alone. Without a
                // delegate nothing is reported.
                const int pide = d ? d->sizeHint(o, i).width() : 0;
                if (pide <= ancho)
                    continue;
                if (cortadas.size() < MaxCortadas)
                    cortadas << QStringLiteral("%1 %2 fila %3 columna %4 '%5' pide %6 px de %7")
                                    .arg(QString::fromLatin1(vista->metaObject()->className()), vista->objectName())
                                    .arg(f + 1)
                                    .arg(c + 1)
                                    .arg(texto.left(60))
                                    .arg(pide)
                                    .arg(ancho);
                else
                    ++mas;
            }
            // Children hang from column 0. The rows of a closed branch are walked too and use up
            // the row limit, but having no place they are not reported.
            if (m->hasChildren(m->index(f, 0, padre)))
                recorre(m->index(f, 0, padre));
        }
    };
    recorre(vista->rootIndex());
    if (mas > 0)
        cortadas << QStringLiteral("%1 %2: %3 celdas cortadas más")
                        .arg(QString::fromLatin1(vista->metaObject()->className()), vista->objectName())
                        .arg(mas);
    return cortadas;
}

QString RevisaEscape(QWidget *ventana, const ReglasVentana &reglas)
{
    // An empty result means either that Escape closed the dialog or that the rule does not apply:
    // no dialog, rule omitted, or no button to cancel with.
    auto *dialogo = qobject_cast<QDialog *>(ventana);
    if (!dialogo || reglas.omitidas.contains(QStringLiteral("esc")))
        return {};
    bool conCancelar = false;
    // The "&" of the shortcut is removed first, so "&Cancelar" matches. A hidden or disabled
    // button does not count, as the user could not cancel with it either.
    for (const QAbstractButton *b : ventana->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(ventana) && b->isEnabled() && QString(b->text()).remove(QLatin1Char('&')).trimmed()
                                                              == QLatin1String("Cancelar"))
            conCancelar = true;
    if (!conCancelar)
        return {};
    // Closing may also destroy the dialog; the pointer then turns null, which counts as closed.
    QPointer<QDialog> d(dialogo);
    ventana->activateWindow();
    QApplication::setActiveWindow(ventana);
    QWidget *foco = QApplication::focusWidget();
    // The key goes to the focused widget, as from the keyboard, and climbs to the dialog if nobody
    // takes it. An input that keeps Escape for itself is thus found, which sending it straight to
    // the dialog would hide.
    pulsaTecla(foco && foco->window() == ventana ? foco : ventana, Qt::Key_Escape);
    QApplication::processEvents();
    if (d && d->isVisible())
        return QStringLiteral("esc: Escape no cierra la ventana");
    return {};
}
