#pragma once

#include <QColor>
#include <QString>

#include <functional>

class BDatos;
class VentanaHojas;
class VentanaTrabajo;

// Notices about the current parcel-campaign and the openers of other
// windows for it, with what they hand back.
//
// frmMain holds one (inside ComandosTrabajo) and calls:
//     CargaFichaActual for sampling type "G" of crop 8, and the samplings
//     sheet                       -> lblCleonus->setText(TextoAcumCleonus(...))
//     lblZV Click, lblLinkHlp ("FERTILI", "RIEGO") -> AvisoZonaVulnerable(lblZV text, lblZV tip)
//     mnuCuaderno (through Herramientas), the parcel sheet -> AbreCuadernoExplotacion(modo)
//     toolbar "OPI", the parcel sheet    -> AbreOperadorPI()
//     a parcel handed back by a window   -> AbreParcelaDevuelta(texto)
//     toolbar "EXPLOT" pressed, tree node Click, cmbCampaña Click
//                                         -> MuestraExplotacionParcela()
//     mnuIOrden(i), i 1 to 4             -> ImprimeOrden(i, ...)
// and the operations sheet's lblDOpc(i) Click acts on EtiquetaOperacion(...).
// VerRecintos must be set to the enclosure list (MenusDatos mnuRelParcSIG).
class Avisos
{
public:
    explicit Avisos(VentanaTrabajo &ventana);

    // The caption of lblCleonus: the trap counts of sampling type "G"
    // accumulated since the last "TRATFP1" row with the product "Cleonus"
    // of the parcel-campaign, for the sampled parcel (the associated one when
    // its box is ticked, with the suffix " (Parc. Asociada)"). "" when there
    // is no such treatment or on any error.
    static QString TextoAcumCleonus(BDatos &BD, const QString &CodigoPT, short Anio,
                                    const QString &CodigoPTMuestreado, const QString &Sufijo);

    // The nitrate vulnerable zone notice: nothing when the zone label is
    // empty; else the question (title the tip up to its first "."), and
    // VerRecintos on Yes. The citation line is the setting
    // "CitaZonasVulnerables" of section "Configuracion".
    void AvisoZonaVulnerable(const QString &TextoZona, const QString &TipZona);
    std::function<void()> VerRecintos;

    // The farm-notebook window (mode 2 preselects the notebook of the
    // current parcel). Disponible: the window exists.
    static bool CuadernoDisponible();
    void AbreCuadernoExplotacion(int modo);
    // The operator window.
    static bool OperadoresDisponible();
    void AbreOperadorPI();
    // What AbreOperadorPI hands over for a farm-notebook code and the
    // current key: the key "~" + year + parcel key when the code is longer
    // than 10 characters, and the code itself when its third character is
    // also "/"; both empty otherwise.
    static void DatosOperador(const QString &Cuaderno, short Anio, const QString &CodigoPT, QString &CodCEini,
                              QString &KeyParcIni);
    // The cycle handed to the notebook window: Ciclo, or for 0 the digit that
    // ends a parcel code of 16 characters.
    static short CicloCuaderno(short Ciclo, const QString &CodParcela);

    // A parcel handed back: label (or identification) "~" year(4) key,
    // opened under the label the parcel combo shows for it. Without "~"
    // nothing.
    // While a farm panel is shown, SalVistaExplotacion leaves it first (the
    // panel's "Mostrar parcea seleccionada").
    void AbreParcelaDevuelta(const QString &Texto);
    std::function<void()> SalVistaExplotacion;
    // The farm of the current parcel in the tree: node "E" + holder, or
    // "SSindato" without holder.
    void MuestraExplotacionParcela();
    static QString ClaveNodoExplotacion(const QString &Titular);

    // Treatment orders: 1 order, 2 blank order, 3 treatment done, 4 several.
    // HayAplicacion: an application is chosen on sheet 5 (its year, day of
    // year and order number follow).
    static bool OrdenesDisponible();
    void ImprimeOrden(int Indice, bool HayAplicacion, short AnioA, short DiaJulA, const QString &NoOrden);

    // What a click on an operation field label does, by its colour.
    enum AccionEtiqueta { EtiquetaNada, EtiquetaSegundaSiembra, EtiquetaIndiceMadurez };
    static AccionEtiqueta EtiquetaOperacion(const QColor &Color, const QString &TipoOperacion, short Cultivo);
    // The maturity-index calculator for the label; its text, "" when not
    // saved or when the calculator does not exist.
    // Unlocks the window first.
    static QString PideIndiceMadurez(VentanaHojas &Ventana);

private:
    VentanaTrabajo &m_v;
};
