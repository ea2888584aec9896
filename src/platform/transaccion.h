#pragma once

#include "bdatos.h"

#include <concepts>
#include <type_traits>
#include <utility>

// One transaction of a database for as long as the object lives. It begins
// on construction (raising ErrorBD when it cannot); what is done inside stays
// only when Confirma is called. Otherwise the destructor undoes it, so a
// return on failure or an exception leaves nothing behind; a failure of that
// rollback is logged. Transactions of one database nest.
class Transaccion
{
public:
    explicit Transaccion(BDatos &bd);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    // Commits; raises ErrorBD when the commit fails, and then nothing stays.
    void Confirma();
    // Undoes everything now; raises ErrorBD when the rollback fails.
    void Deshace();
    // True until Confirma or Deshace has been called.
    bool Abierta() const { return m_abierta; }

private:
    BDatos &m_bd;
    bool m_abierta = false;
};

// For as long as the object lives, what nested transactions keep to undo
// themselves stays in memory instead of a temporary file: a long transaction
// with one nested transaction a step writes far less. Taken only outside a
// transaction and while the connection holds no temporary table, which a
// change of the setting would drop; the setting goes back at the end on the
// same terms.
class DeshacerEnMemoria
{
public:
    explicit DeshacerEnMemoria(BDatos &bd);
    ~DeshacerEnMemoria();
    DeshacerEnMemoria(const DeshacerEnMemoria &) = delete;
    DeshacerEnMemoria &operator=(const DeshacerEnMemoria &) = delete;

private:
    BDatos &m_bd;
    int m_antes = -1;
};

// Runs trabajo inside one transaction of bd and returns what it returns.
// Commits when trabajo succeeds: it returns nothing, returns true, or returns
// a value for which exito(value) is true. Rolls back when it returns a
// failure, and when it raises (the exception goes on to the caller). A
// failed commit raises ErrorBD and leaves nothing.
template<typename F, typename E>
    requires std::predicate<E &, const std::invoke_result_t<F &> &>
std::invoke_result_t<F &> EnTransaccion(BDatos &bd, F &&trabajo, E &&exito)
{
    Transaccion t(bd);
    auto resultado = trabajo();
    if (exito(std::as_const(resultado)))
        t.Confirma();
    else
        t.Deshace();
    return resultado;
}

template<typename F>
    requires std::is_void_v<std::invoke_result_t<F &>> || std::same_as<std::invoke_result_t<F &>, bool>
std::invoke_result_t<F &> EnTransaccion(BDatos &bd, F &&trabajo)
{
    if constexpr (std::is_void_v<std::invoke_result_t<F &>>) {
        Transaccion t(bd);
        trabajo();
        t.Confirma();
    } else {
        return EnTransaccion(bd, std::forward<F>(trabajo), [](bool ok) { return ok; });
    }
}
