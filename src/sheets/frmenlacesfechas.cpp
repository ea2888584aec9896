#include "frmenlaces.h"

#include "barraregistros_alta.h"
#include "frmbarraregistros.h"
#include "frmhojaanalisis.h"
#include "frmhojamuestreos.h"

#include "model/catalogos.h"
#include "platform/mensajes.h"

#include <QLabel>

namespace {

// Saves the sheet's open record while the database is unlocked; a failure
// is told with the sheet's reason.
bool GuardaAbierto(VentanaHojas &Ventana, HojaDatos &Hoja, int Estilo)
{
    if (!Ventana.Desbloqueada())
        return true;
    QString error;
    if (Hoja.Guarda(&error))
        return true;
    if (!error.isEmpty())
        Mensajes::MsgBox(error, Estilo);
    return false;
}

// What the record bar sees of a samplings or analyses sheet (both keep the
// listed records, RecFichas, and the bar).
template<typename Clase, short Numero>
class EnlaceFechas : public QObject, public HojaRegistros
{
public:
    EnlaceFechas(Clase &hoja, VentanaHojas &Ventana) : QObject(&hoja), m_hoja(hoja), m_ventana(Ventana)
    {
        ConectaBarraRegistros(*hoja.Barra(), this, *this, Ventana, false);
    }

    short Hoja() const override { return Numero; }
    Recordset *Registros() override { return m_hoja.Registros().IsOpen() ? &m_hoja.Registros() : nullptr; }
    int NumEntradas() const override { return m_hoja.Barra()->Cuenta(); }
    int EntradaSeleccionada() const override { return m_hoja.Barra()->Seleccionado(); }
    QString TextoEntrada(int entrada) const override { return m_hoja.Barra()->Textos().value(entrada); }
    void SeleccionaEntrada(int entrada) override { m_hoja.Barra()->Selecciona(entrada); }
    void Recarga() override { m_hoja.Carga(m_ventana.Seleccion()); }

protected:
    Clase &m_hoja;
    VentanaHojas &m_ventana;
};

class EnlaceMuestreos : public EnlaceFechas<frmHojaMuestreos, 3>
{
public:
    using EnlaceFechas::EnlaceFechas;

    QString TipoHoja() const override { return m_hoja.Tipo(); }
    bool GuardaRegistro() override { return GuardaAbierto(m_ventana, m_hoja, Mensajes::vbExclamation); }
    QString DescripcionTipo() const override { return m_hoja.lblTipoMuestreo()->text(); }
    // The option of the type, as the user chooses it: the type's samplings
    // are listed again.
    void MuestraTipo(const QString &tipo) override
    {
        const short indice = IndiceMuestreo(tipo);
        if (indice > 0)
            m_hoja.EligeTipo(indice);
    }
};

class EnlaceAnalisis : public EnlaceFechas<frmHojaAnalisis, 4>
{
public:
    using EnlaceFechas::EnlaceFechas;

    QString TipoHoja() const override { return m_hoja.Tipo(); }
    // The sheet itself saves nothing while no entry is selected.
    bool GuardaRegistro() override { return GuardaAbierto(m_ventana, m_hoja, Mensajes::vbOKOnly); }
};

} // namespace

void ConectaHojaMuestreos(frmHojaMuestreos &Hoja, VentanaHojas &Ventana)
{
    new EnlaceMuestreos(Hoja, Ventana);
}

void ConectaHojaAnalisis(frmHojaAnalisis &Hoja, VentanaHojas &Ventana)
{
    new EnlaceAnalisis(Hoja, Ventana);
}
