#pragma once

#include "disenoaplicacion.h"
#include "registrosopc.h"
#include "treatments/claplicacion.h"
#include "workwindow/hojadatos.h"

#include "platform/recordset.h"

#include <QWidget>

#include <functional>
#include <memory>

class frmBarraRegistros;
class frmHojaCampos;
class QLabel;
class QTreeWidget;

// Sheet 5 of the working window: one treatment application of the current
// parcel-campaign, shown only. Its twenty header data stand where X_APLIC
// puts them, with the product and fertiliser lines and the weather
// conditions; every click opens the application card, which writes the
// treatment.
class frmHojaAplicaciones : public QWidget, public HojaDatos
{
    Q_OBJECT
public:
    frmHojaAplicaciones(VentanaHojas &ventana, QWidget *padre);

    // HojaDatos.
    QWidget *Widget() override { return this; }
    // ConstruyeFichaAplic; 20, or 0 when X_APLIC has no header rows. With
    // header rows but not twenty: "Error en MAXDATAPLIC" and the program
    // ends.
    int Construye() override;
    // Lists the applications of the parcel-campaign and opens the latest.
    void Carga(const ParcelaSeleccionada &seleccion) override;
    // Nothing to save: the card writes the treatment.
    bool Guarda(QString *) override { return true; }
    void HabilitaEdicion(bool habilitar) override;
    void Limpia() override;
    QString TextoRegistro() const override;
    void SeleccionaRegistro(const QString &texto) override;
    // The date alone decides: a treatment's type is not in its entry.
    void SeleccionaFecha(const QString &fecha, const QString &) override { SeleccionaFechaFicha(fecha); }
    bool AplicacionElegida(int &diaJes, QString &noOrden) const override;
    // The crop's change of the unit label "lblHa" (" m²" in the square-metre crops).
    bool AjustaControl(const QString &nombre, short visible, const QString &texto) override;

    void ListaFechasOPC(const ParcelaSeleccionada &seleccion);
    // The Click of cmbFechas(5): reads and shows entry pos.
    void AbreRegistro(int pos);
    void MuestraAplicacion();
    void LimpiaFichaAplic();
    // Selects the entry of the treatment held in RecAplicacion.
    void SeleccionaFichaAplic();
    // Selects the first entry of that date.
    void SeleccionaFechaFicha(const QString &fecha);

    // Opens the application card on the treatment shown, on the product
    // line with that key ("" the header). Until the card's window lands the
    // hook is empty and a click does nothing; the record bar's edit command
    // installs it.
    std::function<void(const QString &claveProducto)> AbreFichaAplicacion;

    frmBarraRegistros &Barra() { return *m_barra; }
    frmHojaCampos &Campos() { return *m_campos; }
    RegistrosOPC &Registros() { return m_registros; }
    const DisenoAplicacion &Diseno() const { return m_diseno; }
    QLabel *lblCondiciones() const { return m_condiciones; }
    QLabel *lblIncidenciaA() const { return m_incidencia; }
    QTreeWidget *lvwProductos() const { return m_productos; }
    // The rows of the open application; the treatment shown.
    Recordset RecAplicacion;
    const clAplicacion *AplicacionActual() const { return m_aplicacion.get(); }
    QString ClaveProdAplic;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void pideFicha(const QString &clave);

    VentanaHojas &m_ventana;
    ParcelaSeleccionada m_seleccion;
    RegistrosOPC m_registros;
    DisenoAplicacion m_diseno;
    std::unique_ptr<clAplicacion> m_aplicacion;
    frmBarraRegistros *m_barra;
    frmHojaCampos *m_campos;
    QLabel *m_ha, *m_porc, *m_condiciones, *m_incidencia;
    QTreeWidget *m_productos;
    QWidget *m_foco;
};
