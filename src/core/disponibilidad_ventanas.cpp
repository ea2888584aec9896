/*
 * Keeps a widget or action disabled while its condition is false, without losing the state its
 * window asks for. Both public tying functions go through one template that hangs a small object
 * under the control; that object hears enabled-state changes, records them as the window's wish
 * and sets wish AND condition back on the control. Conditions are not polled: they are evaluated
 * on tying, on a state change, on a reread and on a query.
 */
#include "disponibilidad_ventanas.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace {

// The tie of one control: remembers the state the window's code wants and
// applies it only while the condition holds.
class Atadura : public QObject
{
public:
    Atadura(QObject *control, Disponible condicion) : QObject(control), m_condicion(std::move(condicion))
    {
        setObjectName(QStringLiteral("_atadura"));
    }

    bool Disponible() const { return !m_condicion || m_condicion(); }
    void FijaCondicion(::Disponible condicion) { m_condicion = std::move(condicion); }

    void Relee()
    {
        if (auto *w = qobject_cast<QWidget *>(parent()))
            aplica(w);
        else if (auto *a = qobject_cast<QAction *>(parent()))
            aplica(a);
    }

    void Vigila(QWidget *w)
    {
        // The control's own disabled mark is read instead of isEnabled(), which is also false
        // under a disabled parent and would be mistaken for the window's wish.
        m_deseado = !w->testAttribute(Qt::WA_ForceDisabled);
        w->installEventFilter(this);
        aplica(w);
    }

    void Vigila(QAction *a)
    {
        m_deseado = a->isEnabled();
        connect(a, &QAction::enabledChanged, this, [this, a](bool habilitada) {
            // Changes made by aplica are skipped; otherwise a disable caused by the condition
            // would be stored as the wish and the action would stay disabled once the condition
            // held.
            if (m_propio)
                return;
            m_deseado = habilitada;
            aplica(a);
        });
        aplica(a);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::EnabledChange && !m_propio && objeto == parent()) {
            auto *w = static_cast<QWidget *>(objeto);
            m_deseado = !w->testAttribute(Qt::WA_ForceDisabled);
            aplica(w);
        }
        // The event is only observed, so the widget still handles it.
        return false;
    }

private:
    void aplica(QWidget *w)
    {
        // A widget's own state; a disabled parent disables it anyway.
        const bool estado = m_deseado && Disponible();
        // The attribute is the inverse of enabled, so unequal values mean the wanted state is
        // already set.
        if (w->testAttribute(Qt::WA_ForceDisabled) != estado)
            return;
        m_propio = true;
        w->setEnabled(estado);
        m_propio = false;
    }

    void aplica(QAction *a)
    {
        const bool estado = m_deseado && Disponible();
        if (a->isEnabled() == estado)
            return;
        m_propio = true;
        a->setEnabled(estado);
        m_propio = false;
    }

    ::Disponible m_condicion;
    bool m_deseado = true;
    bool m_propio = false;
};

Atadura *AtaduraDe(const QObject *control)
{
    // Only direct children are searched, so a container does not return the tie of a control
    // inside it.
    return control ? control->findChild<Atadura *>(QStringLiteral("_atadura"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

template<typename C>
void Ata(C *control, Disponible condicion)
{
    if (!control)
        return;
        // Tied again: the new condition; the state the window wants is kept.
    if (Atadura *a = AtaduraDe(control)) {
        a->FijaCondicion(std::move(condicion));
        a->Relee();
        return;
    }
    (new Atadura(control, std::move(condicion)))->Vigila(control);
}

} // namespace

void AtaAVentana(QWidget *Control, Disponible Condicion)
{
    Ata(Control, std::move(Condicion));
}

void AtaAVentana(QAction *Control, Disponible Condicion)
{
    Ata(Control, std::move(Condicion));
}

void ReleeDisponibles(QObject *Raiz)
{
    if (!Raiz)
        return;
    // The search is recursive and a tie is a child of its control, so the one of Raiz itself is
    // found too.
    for (Atadura *a : Raiz->findChildren<Atadura *>(QStringLiteral("_atadura")))
        a->Relee();
}

bool EstaDisponible(const QObject *Control)
{
    const Atadura *a = AtaduraDe(Control);
    return !a || a->Disponible();
}
