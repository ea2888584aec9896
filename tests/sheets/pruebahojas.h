#pragma once

// The fixture of the record-sheet tests: copies of the built common
// auxiliary database and of the crop examples in a temporary folder, the
// process-wide state of a crop, and a stand-in for the working window.

#include "cultivoprueba.h"

#include "platform/bdatos.h"
#include "workwindow/hojadatos.h"

#include <QString>
#include <QStringList>

// What the working window offers its sheets, reduced to a lock flag that
// the lock command turns as the window's does: saving the sheet shown and
// staying unlocked when the save fails.
class VentanaPrueba : public VentanaHojas
{
public:
    explicit VentanaPrueba(BDatos &bd) : m_bd(bd) {}

    BDatos &Bd() override { return m_bd; }
    const ParcelaSeleccionada &Seleccion() const override { return Sel; }
    bool Desbloqueada() const override { return Abierta; }
    void Desbloquea() override;
    bool Bloquea() override;
    void RecargaParcela() override {}
    void IrAParcela(bool, const QString &, const QString &, const QString &, const QString &, const QString &,
                    const QString &) override
    {
    }
    void RefrescaHistorial() override {}
    void MuestraAviso(const QString &clave) override { Avisos << clave; }

    ParcelaSeleccionada Sel;
    HojaDatos *Hoja = nullptr;  // the sheet shown
    bool Abierta = false;
    int Bloqueos = 0, Desbloqueos = 0;
    QStringList Errores, Avisos;

private:
    BDatos &m_bd;
};

// A parcel selection of a parcel key "pp-ttt-code" and a campaign.
ParcelaSeleccionada SeleccionDeClave(const QString &codigoPt, short anio);

class PruebaHojas : public EntornoCultivo
{
protected:
    void SetUp() override;

    // Sets the state of crop Cultivo (field dictionary, operation catalogue,
    // agreement) from the common auxiliary database.
    void Cultivo(short cultivo);
    // Opens a copy of an example ("PVLOlivo.ejp") as bd.
    void AbreEjemplo(const QString &archivo);
    static ParcelaSeleccionada Seleccion(const QString &codigoPt, short anio)
    {
        return SeleccionDeClave(codigoPt, anio);
    }
    // Runs a statement on bd straight through SQLite (triggers).
    void Sqlite(const QString &sql);
};
