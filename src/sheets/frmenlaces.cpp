#include "frmenlaces.h"

#include "entradadatos_ventanas.h"

#include "dialogs/frmintrofecha.h"
#include "dialogs/frmnuevafecha.h"

void InstalaVentanasHojas()
{
    VentanasHojas &v = Ventanas();
    v.IntroFecha = [](const QString &FechaIni, const QString &Descripcion, short Campania, QString &FechaSel,
                      const QString &Modo) {
        frmIntroFecha f;
        return f.Mostrar(FechaIni, Descripcion, Campania, FechaSel, Modo);
    };
    v.NuevaFecha = [](BDatos &BD, short TipoDato, const QString &Descripcion, QString &Tipo, short Campania,
                      const ParcelaSeleccionada &Parcela, QString &Fecha) {
        frmNuevaFecha f;
        f.BDnf = &BD;
        return f.Mostrar(TipoDato, Descripcion, Tipo, Campania, Parcela.Provincia, Parcela.CodProvincia,
                         Parcela.Termino, Parcela.CodTermino, Parcela.TextoParcela, Parcela.CodParcela, Fecha);
    };
}
