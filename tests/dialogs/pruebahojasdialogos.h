#pragma once

// The record sheets of a crop's example database with the windows the
// program installs (InstalaVentanas), shown unlocked beside a working
// window that only holds the selection and the lock.

#include "capturas.h"
#include "prueba_cultivo.h"

#include "core/parcelaseleccionada.h"
#include "workwindow/hojadatos.h"

#include <QString>

#include <memory>

class frmHojaOperaciones;
class frmHojaParcela;

class VentanaDialogos : public VentanaHojas
{
public:
    BDatos *bd = nullptr;
    ParcelaSeleccionada seleccion;
    bool desbloqueada = true;

    BDatos &Bd() override { return *bd; }
    const ParcelaSeleccionada &Seleccion() const override { return seleccion; }
    bool Desbloqueada() const override { return desbloqueada; }
    void Desbloquea() override { desbloqueada = true; }
    bool Bloquea() override
    {
        desbloqueada = false;
        return true;
    }
    void RecargaParcela() override {}
    void IrAParcela(bool, const QString &, const QString &, const QString &, const QString &, const QString &,
                    const QString &) override
    {
    }
    void RefrescaHistorial() override {}
    void MuestraAviso(const QString &) override {}
};

struct CasoRecolec;

class HojasDialogos : public PruebaCultivo
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens crop n (key clave) on the first parcel-campaign of its example.
    void AbreHojas(short n, const QString &clave);
    // The parcel sheet on page pagina.
    frmHojaParcela &HojaParcela(int pagina);
    // The operations sheet, after the parcel's operations were replaced by
    // rows of tipo on the days given ("DATO2='1'|DATO3='2'" for each).
    frmHojaOperaciones &HojaOperaciones(const QString &tipo, const QList<QPair<short, QString>> &dias);
    // Adds an operation row of the parcel on a day of a campaign.
    void AnadeOperacion(short campania, const QString &tipo, short dia, const QString &datos);
    // Opens the harvest summary of a case from its sheet and checks it.
    void CompruebaResumen(const CasoRecolec &c);

    VentanaDialogos ventana;
    QString codigoPT;
    std::unique_ptr<frmHojaParcela> hojaParcela;
    std::unique_ptr<frmHojaOperaciones> hojaOperaciones;
};
