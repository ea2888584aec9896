#pragma once

#include <QString>

class BDatos;
class HojaDatos;

// What the edit lock asks of the working window.
class ClienteBloqueo
{
public:
    virtual ~ClienteBloqueo() = default;
    virtual int HojaActual() const = 0;
    // The sheet of a kind (1 to 5); nullptr when the window has none.
    virtual HojaDatos *Hoja(int clase) = 0;
    virtual bool HayParcela() const = 0;
    virtual void CierraListas() = 0;
    // The toolbar button "AbrirBD": pressed (image 7, "Cerrar Base Datos")
    // while unlocked, released (image 8, "Abrir Base Datos") while locked.
    virtual void FijaBotonAbrirBD(bool pulsado) = 0;
    // The samplings sheet's phenology legend.
    virtual void MuestraLeyendaFenol(bool visible) = 0;
    virtual void RefrescaHistorial() = 0;
};

// The edit state of the working window (EstadoBloqueo: -1 locked, 1
// unlocked): the sheets are read-only until the user unlocks the database,
// which asks the database password when one is set; locking saves the
// record open on the current sheet and disables it again.
class Bloqueo
{
public:
    explicit Bloqueo(ClienteBloqueo &cliente) : m_cliente(cliente) {}

    short Estado() const { return m_estado; }
    bool Desbloqueada() const { return m_estado == 1; }
    // The state at load, without running the command.
    void FijaEstado(short estado) { m_estado = estado; }

    // The unlock command (mnuAbrirBD).
    void Desbloquea();
    // The lock command (mnuCerrarBD). False when the open record could not
    // be saved: the user was told, the sheet stays unlocked with the typed
    // values, and the caller must not leave the record.
    bool Bloquea();

private:
    ClienteBloqueo &m_cliente;
    short m_estado = -1;
};

// The caption of a password menu item: menu 1 the database password, 2 the
// list-editing password; "" for any other menu.
QString TextoMenuClave(short menu, const QString &clave);

// The description command: the password gate, then the input box. True
// when DescripcionBD changed (the caption must be redrawn).
bool CambiaDescripcionBD(BDatos &bd);

// The password commands: sets or removes the database password ("ClaveBD")
// or the list-editing password ("Clave2") of the open database. A password
// that cannot be written to the database is reported and not taken.
void CambiaClaveBD(BDatos &bd, const QString &tipoClave);
