#pragma once

// The Olivo example as the sheets see it: the auxiliary crop database, the
// common auxiliary database and a copy of the example parcel database, with
// the process-wide values of the olive crop and its catalogues loaded.

#include "capturas.h"
#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class PruebaOlivo : public EntornoCultivo
{
protected:
    void SetUp() override;

    // A sampling of the parcel-campaign "41-087-P1" of 2024 (calendar
    // campaign unless the test changed it) on a day of a year, with extra
    // column values "DATO1=2|DATO2=Null".
    void AltaMuestreo(short anio, short dia, const QString &tipo, const QString &datos = QString(),
                      short campania = 2024);

    QString rutaParcelas;
};

#include "workwindow/hojadatos.h"

// The working window as a sheet sees it: the parcel database, the current
// parcel-campaign and the edit lock, whose lock saves the sheet.
class VentanaPruebaMuestreos : public VentanaHojas
{
public:
    explicit VentanaPruebaMuestreos(BDatos &bd) : m_bd(bd) {}
    BDatos &Bd() override { return m_bd; }
    const ParcelaSeleccionada &Seleccion() const override { return seleccion; }
    bool Desbloqueada() const override { return desbloqueada; }
    void Desbloquea() override
    {
        desbloqueada = true;
        if (hoja)
            hoja->HabilitaEdicion(true);
    }
    bool Bloquea() override
    {
        if (!desbloqueada)
            return true;
        QString error;
        if (hoja && !hoja->Guarda(&error)) {
            ultimoError = error;
            return false;
        }
        desbloqueada = false;
        if (hoja)
            hoja->HabilitaEdicion(false);
        return true;
    }
    // As the parcel combo's Click: the sheet read again, locked around it
    // when unlocked.
    void RecargaParcela() override
    {
        ++recargas;
        const bool desbloquear = desbloqueada;
        if (desbloquear && !Bloquea())
            return;
        if (hoja)
            hoja->Carga(seleccion);
        if (desbloquear)
            Desbloquea();
    }
    void IrAParcela(bool, const QString &, const QString &, const QString &, const QString &, const QString &,
                    const QString &) override
    {
    }
    void RefrescaHistorial() override {}
    void MuestraAviso(const QString &) override {}
    void SoloConMuestreos(bool marcado) override { soloConMuestreos = marcado; }

    ParcelaSeleccionada seleccion;
    bool desbloqueada = false;
    bool soloConMuestreos = false;
    HojaDatos *hoja = nullptr;
    QString ultimoError;
    int recargas = 0;

private:
    BDatos &m_bd;
};

// The parcel-campaign of a parcel key of the example, and RecDParc on its row.
ParcelaSeleccionada SeleccionOlivo(BDatos &bd, const QString &codigoPt, short anio, Recordset &fila);
