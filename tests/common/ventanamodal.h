#pragma once

// Driving a modal window from a test: the steps run once the window's event
// loop has started; a watchdog closes a window the steps left open, so a
// failing test never hangs.

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QObject>

#include <cstddef>
#include <functional>
#include <type_traits>

// Runs pasos on the modal window shown next (the one exec() opens).
void AlAbrir(std::function<void(QDialog *)> pasos);

// The same on a window of class V; another window is a test failure and is
// closed.
template<typename V>
void AlAbrirVentana(std::function<void(V *)> pasos)
{
    AlAbrir([pasos](QDialog *d) {
        auto *v = qobject_cast<V *>(d);
        if (!v) {
            ADD_FAILURE() << "otra ventana: " << d->metaObject()->className();
            d->reject();
            return;
        }
        pasos(v);
    });
}

// Runs pasos on the window of class V that abre() opens modally, closes the
// window when pasos left it open (with its button salir when given, such as
// &frmX::cmdSalir, else close(), twice for one that asks before closing)
// and fails the test when no V opened. Returns what abre() returns.
template<typename V, typename Abre, typename Boton = std::nullptr_t>
auto EnVentana(Abre &&abre, std::function<void(V &)> pasos, Boton salir = nullptr)
{
    bool abierta = false;
    AlAbrirVentana<V>([&abierta, pasos, salir](V *v) {
        abierta = true;
        pasos(*v);
        if constexpr (!std::is_null_pointer_v<Boton>) {
            if (v->isVisible())
                (v->*salir)()->click();
        }
        for (int i = 0; i < 2 && v->isVisible(); ++i)
            v->close();
    });
    if constexpr (std::is_void_v<decltype(abre())>) {
        abre();
        EXPECT_TRUE(abierta) << "no se abrió " << V::staticMetaObject.className();
    } else {
        auto r = abre();
        EXPECT_TRUE(abierta) << "no se abrió " << V::staticMetaObject.className();
        return r;
    }
}

// Answers each dialog of the given classes as it is shown, for as long as it
// lives, as a user would: Atiende runs on the dialog once its event loop has
// started. Counts the dialogs shown.
class RespuestaAlMostrar : public QObject
{
public:
    ~RespuestaAlMostrar() override;
    int mostrados = 0;

protected:
    explicit RespuestaAlMostrar(QList<const QMetaObject *> clases);
    virtual void Atiende(QDialog *d) = 0;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QList<const QMetaObject *> m_clases;
};

// The same for dialogs of class V: the next queued answer runs on each, or,
// with none queued, the standing one; with neither the dialog is cancelled,
// and so is one an answer leaves open.
template<typename V>
class AlMostrarse : public RespuestaAlMostrar
{
public:
    AlMostrarse() : RespuestaAlMostrar({&V::staticMetaObject}) {}
    // Queues the answer to the next dialog shown.
    void Luego(std::function<void(V &)> pasos) { m_pasos << std::move(pasos); }
    // The answer to every dialog once the queue is empty ({} cancels).
    void Siempre(std::function<void(V &)> pasos) { m_siempre = std::move(pasos); }

protected:
    void Atiende(QDialog *d) override
    {
        const std::function<void(V &)> pasos = m_pasos.isEmpty() ? m_siempre : m_pasos.takeFirst();
        if (pasos)
            pasos(*static_cast<V *>(d));
        if (d->isVisible())
            d->reject();
    }

private:
    QList<std::function<void(V &)>> m_pasos;
    std::function<void(V &)> m_siempre;
};
