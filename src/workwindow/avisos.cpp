/*
 * Shows notices about the current parcel-campaign and opens other windows for it, acting on what
 * they return. The notebook and operator openers check that their window exists, lock the working
 * window if it is unlocked, and then pass on the current selection. A parcel handed back goes
 * through AbreParcelaDevuelta, which splits the text and loads it; the notebook window can also
 * answer "NewOPI", which leads on to the operator window. With nothing handed back, the data shown
 * is reloaded, since the other window may have changed it.
 */
#include "avisos.h"

#include "core/clavesajustes.h"
#include "core/registroventanas.h"
#include "cursorespera.h"
#include "hojadatos.h"
#include "ventanatrabajo.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "model/datosparcela.h"
#include "model/etiquetaparcela.h"
#include "model/sumasmuestreos.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <exception>

using namespace Globales;

namespace {

// The citation of the legal order that designates the vulnerable zones, a
// configuration text.
QString CitaZonasVulnerables()
{
    return AjustesParvel::CitaZonasVulnerables.Lee();
}

// The label the parcel combo shows for the parcel-campaign: a window may
// hand back the identification alone, which no entry of the combo equals.
// Texto when the row cannot be read.
QString EtiquetaDevuelta(BDatos &BD, const QString &CodigoPT, short Anio, const QString &Texto)
{
    try {
        const QString codigo = LeeDatoParcelaCodPT(BD, CodigoPT, Anio, QStringLiteral("CODPARCELA"));
        const QString etiqueta =
            codigo.isEmpty() ? QString()
                             : EtiquetaParcela(codigo, LeeDatoParcelaCodPT(BD, CodigoPT, Anio, QStringLiteral("DATO1")));
        // An empty parcel code gives an empty label, and then Texto is used, as after a failed
        // read.
        if (!etiqueta.isEmpty())
            return etiqueta;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return Texto;
}

} // namespace

Avisos::Avisos(VentanaTrabajo &ventana) : m_v(ventana) {}

QString Avisos::TextoAcumCleonus(BDatos &BD, const QString &CodigoPT, short Anio, const QString &CodigoPTMuestreado,
                                 const QString &Sufijo)
{
    try {
        // The treatment day is looked up on the parcel itself, while the sums below use the
        // sampled parcel, which can be another one. Day 0 means no such treatment.
        const int dia = LeeDiaTratamProducto(BD, CodigoPT, Anio, QStringLiteral("TRATFP1"), QStringLiteral("Cleonus"));
        if (dia == 0)
            return QString();
        const float adultos = SumaDatoMuestreos(BD, CodigoPTMuestreado, Anio, QStringLiteral("G"), 1, 0, dia);
        const float hembras = SumaDatoMuestreos(BD, CodigoPTMuestreado, Anio, QStringLiteral("G"), 2, 0, dia);
        return QStringLiteral("Acumulado desde último tratamiento Cleonus: ") + FechaDeDiaJes(dia, 1) + Sufijo
               + QStringLiteral("\n") + QStringLiteral("- Adultos/trampa y día acumulado: ") + TextoNumero(adultos)
               + QStringLiteral("\n") + QStringLiteral("- Hembras fecundadas/trampa y día acumulado: ")
               + TextoNumero(hembras);
    } catch (const std::exception &) {
        return QString();
    }
}

void Avisos::AvisoZonaVulnerable(const QString &TextoZona, const QString &TipZona)
{
    if (TextoZona.trimmed().isEmpty())
        return;
    const QString texto = QStringLiteral("Parcela Agrícola incluida en ZONA VULNERABLE a la contaminación por "
                                         "nitratos de origen agrario,")
                          + QStringLiteral("\r") + CitaZonasVulnerables() + QStringLiteral("\r\r")
                          + QStringLiteral("¿desea ver la información por recintos?");
    // A tip "Zona 3. Detalle" gives the title "Zona 3". VerRecintos is tested because calling an
    // empty std::function throws.
    if (Mensajes::MsgBox(texto, Mensajes::vbYesNo, TipZona.section(QLatin1Char('.'), 0, 0)) == Mensajes::vbYes
        && VerRecintos)
        VerRecintos();
}

bool Avisos::CuadernoDisponible()
{
    return !Ventanas().CuadernoExplotacion.Vacia();
}

short Avisos::CicloCuaderno(short Ciclo, const QString &CodParcela)
{
    if (Ciclo != 0 || CodParcela.size() != 16)
        return Ciclo;
    // With Ciclo 0, a 16-character code ending in "2" gives cycle 2, and one ending in a letter
    // gives 0.
    const QChar c = CodParcela.at(15);
    return c.isDigit() ? short(c.digitValue()) : short(0);
}

void Avisos::AbreCuadernoExplotacion(int modo)
{
    if (!CuadernoDisponible())
        return;
    // An unlocked window has to be locked again before the other one opens; if Bloquea() returns
    // false, nothing is opened.
    if (m_v.Desbloqueada() && !m_v.Bloquea())
        return;
    const ParcelaSeleccionada sel = m_v.Seleccion();
    const QString cuaderno = modo == 2 && NoDatoCuaderno > 0 ? m_v.TextoCampoParcela(NoDatoCuaderno) : QString();
    // The slot takes these three by reference, so they are local copies and whatever the window
    // writes into them is dropped.
    QString provincia = sel.Provincia;
    short anio = sel.Anio;
    int m = modo;
    const QString r = Ventanas().CuadernoExplotacion(m_v.Bd(), QStringLiteral("MAIN"), cuaderno, provincia, anio, m,
                                                     CicloCuaderno(sel.Ciclo, sel.CodParcela));
    // "NewOPI" is a command and not a parcel, so it is tested before the text is treated as one.
    // An empty answer reloads only when a parcel node is selected, not while a group is.
    if (r == QLatin1String("NewOPI"))
        AbreOperadorPI();
    else if (!r.isEmpty())
        AbreParcelaDevuelta(r);
    else if (m_v.ClaveNodoSeleccionado().startsWith(QLatin1Char('k')))
        m_v.RecargaParcela();
}

bool Avisos::OperadoresDisponible()
{
    return !Ventanas().OperadoresPI.Vacia();
}

void Avisos::DatosOperador(const QString &Cuaderno, short Anio, const QString &CodigoPT, QString &CodCEini,
                           QString &KeyParcIni)
{
    CodCEini.clear();
    KeyParcIni.clear();
    // The length test also guards the at(2) below, which needs at least three characters.
    if (Cuaderno.size() <= 10)
        return;
    // For year 2015 the key is "~2015" followed by the parcel key, the same layout
    // AbreParcelaDevuelta reads after the label.
    KeyParcIni = QStringLiteral("~") + QString::number(Anio) + CodigoPT;
    if (Cuaderno.at(2) == QLatin1Char('/'))
        CodCEini = Cuaderno;
}

void Avisos::AbreOperadorPI()
{
    if (!OperadoresDisponible())
        return;
    if (m_v.Desbloqueada() && !m_v.Bloquea())
        return;
    const ParcelaSeleccionada sel = m_v.Seleccion();
    QString codCE, clave;
    DatosOperador(NoDatoCuaderno > 0 ? m_v.TextoCampoParcela(NoDatoCuaderno) : QString(), sel.Anio, sel.CodigoPT,
                  codCE, clave);
    const QString r = Ventanas().OperadoresPI(m_v.Bd(), codCE, clave, sel.Anio, sel.Ciclo);
    m_v.MuestraVentana();
    if (!r.isEmpty())
        AbreParcelaDevuelta(r);
    else
        m_v.RecargaFichaParcela();
}

void Avisos::AbreParcelaDevuelta(const QString &Texto)
{
    const int p = Texto.indexOf(QLatin1Char('~'));
    if (p < 0)
        return;
    // The farm view is left before the new parcel is loaded.
    if (m_v.VistaExplotacion() && SalVistaExplotacion)
        SalVistaExplotacion();
    // The year is the four characters after "~" and the key starts right behind them: in
    // "A~2015K1" the label is "A", the year 2015 and the key "K1".
    const short anio = short(Texto.mid(p + 1, 4).toInt());
    const QString clave = Texto.mid(p + 5);
    m_v.LeeNombresProvTerm(false, clave, anio, EtiquetaDevuelta(m_v.Bd(), clave, anio, Texto.left(p)));
}

QString Avisos::ClaveNodoExplotacion(const QString &Titular)
{
    // Both forms are one letter plus the group value, so the tree can strip the letter to find the
    // holder's parcels.
    return Titular.isEmpty() ? QStringLiteral("SSindato") : QStringLiteral("E") + Titular;
}

void Avisos::MuestraExplotacionParcela()
{
    m_v.RecogeHistorial();
    CursorEspera espera;
    // The holder nodes are looked up in grouping mode 2, so the tree must be in that mode before
    // SeleccionaNodo; if it already is, the change is skipped.
    if (m_v.ModoArbol() != 2)
        m_v.FijaModoArbol(2);
    m_v.SeleccionaNodo(ClaveNodoExplotacion(NoDatoTitular > 0 ? m_v.TextoCampoParcela(NoDatoTitular) : QString()));
}

bool Avisos::OrdenesDisponible()
{
    return !Ventanas().OrdenTratamiento.Vacia();
}

void Avisos::ImprimeOrden(int Indice, bool HayAplicacion, short AnioA, short DiaJulA, const QString &NoOrden)
{
    // Only 1 and 3 print a chosen application; the blank order and the several orders go ahead
    // without one.
    if ((Indice == 1 || Indice == 3) && !HayAplicacion) {
        Mensajes::MsgBox(QStringLiteral("No hay aplicación seleccionada"), Mensajes::vbInformation);
        return;
    }
    const ParcelaSeleccionada sel = m_v.Seleccion();
    if (Indice == 4) {
        if (!Ventanas().VariasOrdenes.Vacia())
            Ventanas().VariasOrdenes(m_v.Bd(), sel.Campania, sel.Provincia, sel.Termino, sel.Ciclo);
        return;
    }
    if (Ventanas().OrdenTratamiento.Vacia())
        return;
    // The blank order passes -1 for year and day and no order number, whatever application is
    // chosen.
    if (Indice == 2)
        Ventanas().OrdenTratamiento(m_v.Bd(), QStringLiteral("2"), sel.CodigoPT, sel.Anio, -1, -1, QString());
    else if (Indice == 1 || Indice == 3)
        Ventanas().OrdenTratamiento(m_v.Bd(), QString::number(Indice), sel.CodigoPT, sel.Anio, AnioA, DiaJulA,
                                    NoOrden);
}

Avisos::AccionEtiqueta Avisos::EtiquetaOperacion(const QColor &Color, const QString &TipoOperacion, short Cultivo)
{
    // The colour must match exactly. Purple decides alone, while blue counts only for operation
    // "RECOLEC" of crop 2.
    if (Color == QColor(128, 0, 128))
        return EtiquetaSegundaSiembra;
    if (Color == QColor(0, 0, 255) && TipoOperacion == QLatin1String("RECOLEC") && Cultivo == 2)
        return EtiquetaIndiceMadurez;
    return EtiquetaNada;
}

QString Avisos::PideIndiceMadurez(VentanaHojas &Ventana)
{
    // This test comes before the unlocking, so that a window is not left unlocked when there is no
    // calculator to open.
    if (Ventanas().IndiceMadurez.Vacia())
        return QString();
    if (!Ventana.Desbloqueada())
        Ventana.Desbloquea();
    return Ventanas().IndiceMadurez();
}
