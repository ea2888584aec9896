#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What the working window's commands ask of the farm panel
// (frmPanelExplotacion implements it).
class PanelExplotacion
{
public:
    virtual ~PanelExplotacion() = default;

    // The holder of the farm last shown; "" before the first.
    virtual QString Titular() const = 0;
    // Refills the farm's parcel and adviser lists for a holder (the current
    // campaign and cycle).
    virtual void RellenaParcelas(const QString &titular) = 0;
    // The rows of the adviser list: name and "Nº reg. en el ROPO".
    virtual QList<QPair<QString, QString>> Asesores() const = 0;
    // When the machines page is shown and its list holds rows, refills it.
    virtual void RefrescaMaquinas() = 0;
    // "Mostrar parcea seleccionada": goes to the parcel selected in the
    // farm's parcel list, or shows the farm node again.
    virtual void MuestraParcelaSeleccionada() = 0;
};
