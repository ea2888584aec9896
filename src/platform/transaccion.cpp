#include "transaccion.h"

#include "fallos.h"

Transaccion::Transaccion(BDatos &bd)
    : m_bd(bd)
{
    m_bd.BeginTrans();
    m_abierta = true;
}

Transaccion::~Transaccion()
{
    if (!m_abierta)
        return;
    try {
        m_bd.Rollback();
    } catch (...) {
        AnotaFallo();
    }
}

void Transaccion::Confirma()
{
    // Closed before the commit: a failed commit has undone everything, so
    // the destructor has nothing left to roll back.
    m_abierta = false;
    m_bd.CommitTrans();
}

void Transaccion::Deshace()
{
    m_abierta = false;
    m_bd.Rollback();
}
