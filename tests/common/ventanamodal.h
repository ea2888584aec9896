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

// Answers each dialog of one class as it is shown, for as long as it lives,
// as a user would: the next queued answer runs on the dialog once its event
// loop has started; with none left the dialog is cancelled. Counts the
// dialogs shown.
class RespuestaAlMostrar : public QObject
{
public:
    ~RespuestaAlMostrar() override;
    int mostrados = 0;

protected:
    explicit RespuestaAlMostrar(const QMetaObject &clase);
    virtual void Responde(QDialog *d) = 0;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    const QMetaObject &m_clase;
};

template<typename V>
class AlMostrarse : public RespuestaAlMostrar
{
public:
    AlMostrarse() : RespuestaAlMostrar(V::staticMetaObject) {}
    // Queues the answer to the next dialog shown.
    void Luego(std::function<void(V &)> pasos) { m_pasos << std::move(pasos); }
    void Olvida() { m_pasos.clear(); }

protected:
    void Responde(QDialog *d) override
    {
        if (m_pasos.isEmpty()) {
            d->reject();
            return;
        }
        m_pasos.takeFirst()(*static_cast<V *>(d));
        if (d->isVisible())
            d->reject();
    }

private:
    QList<std::function<void(V &)>> m_pasos;
};
