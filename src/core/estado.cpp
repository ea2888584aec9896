/*
 * Fills the process-wide values with constants, crop tables and stored settings, opens the
 * auxiliary databases and ends the program when one of them fails. The launch mode and crop names
 * must be set first, because labels, settings sections and file paths are derived from them.
 * CargaEstadoInicio runs the constants and the decimal separator before the databases; the
 * settings of LeeAjustesInicio are loaded by a separate call. Database failures reach callers as a
 * 0 or an empty text, after being caught here.
 */
#include "estado.h"

#include "numeros.h"
#include "textosql.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QLocale>

#include <cstdlib>

using namespace Globales;

namespace {

const QString kApp = QStringLiteral("Parvel");

struct Cultivo {
    const char *clave;
    const char *titulo;
};

// The position in this table is the crop number. FijaValoresCultivo tests for 9, 10, 14 and 18
// (FlorCortada, Horticolas, Dehesa, Otros), so reordering or inserting rows would move those rules
// to other crops.
const Cultivo kCultivos[NumCultivos] = {
    {"Algodon", "Algodón"},
    {"Melocoton", "Fr. Hueso"},
    {"Olivo", "Olivo"},
    {"Arroz", "Arroz"},
    {"Citricos", "Cítricos"},
    {"Patata", "Patata"},
    {"Fresa", "Fresa"},
    {"Vid", "Vid"},
    {"Remolacha", "Remolacha"},
    {"FlorCortada", "Flor Cortada"},
    {"Horticolas", "Hortícolas"},
    {"TomateI", "Tomate Industria"},
    {"Trigo", "Cereales Invierno"},
    {"EsparragoV", "Esparrago verde"},
    {"Dehesa", "Dehesa"},
    {"Ajo", "Ajo"},
    {"Almendro", "Almendro"},
    {"Lechuga", "Lechuga"},
    {"Otros", "Otros cultivos"},
    {"Oleaginosas", "Oleaginosas"},
    {"LeguGrano", "Leguminosas grano"},
    {"FrRojos", "Frutos Rojos"},
    {"Caqui", "Caqui"},
};

std::function<void(int)> &hookTermina()
{
    // A function-local static is built on first use, so the hook can be installed even while other
    // static objects are still being constructed.
    static std::function<void(int)> h;
    return h;
}

QString carpetaBaseDatos()
{
    return CarpetaPrograma::Ruta() + QStringLiteral("/BaseDatos/");
}

// Message of an auxiliary database that could not be opened.
void avisoBDAux(const QString &inicio, const QString &ruta)
{
    Mensajes::MsgBox(inicio + QStringLiteral("Puede que necesite copiar o reemplazar el archivo:") + QLatin1Char('\r')
                         + ruta + QLatin1Char('\r')
                         + QStringLiteral("con el suministrado en la última versión o actualización"),
                     Mensajes::vbExclamation);
}

// A result other than 1 and an exception both end in the same notice and a 0; only the exception
// is also noted as a failure.
short abreBDAux(BDatos &bd, const QString &ruta, const QString &inicio)
{
    try {
        if (bd.Abrir(ruta, ClaveBDAuxiliar()) == 1)
            return 1;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    avisoBDAux(inicio, ruta);
    return 0;
}

} // namespace

QString ClaveCultivoN(int n)
{
    return n >= 0 && n < NumCultivos ? QString::fromUtf8(kCultivos[n].clave) : QString();
}

QString TituloCultivoN(int n)
{
    return n >= 0 && n < NumCultivos ? QString::fromUtf8(kCultivos[n].titulo) : QString();
}

short NumeroCultivo(const QString &clave)
{
    // Keys are compared whole, ignoring case, so "olivo" gives 2 while an empty key matches
    // nothing and gives -1.
    for (int n = 0; n < NumCultivos; ++n)
        if (clave.compare(QString::fromUtf8(kCultivos[n].clave), Qt::CaseInsensitive) == 0)
            return short(n);
    return -1;
}

void LlenaTablasCultivo()
{
    for (int n = 0; n < NumCultivos; ++n) {
        ClavesCultivo[size_t(n)] = ClaveCultivoN(n);
        TitulosCultivo[size_t(n)] = TituloCultivoN(n);
    }
}

void FijaValoresCultivo(short n)
{
    // A number outside the table, such as the -1 of NumeroCultivo, takes the general values
    // "Operador" and "Ha".
    if (n == 14)
        TipoConvenio = QStringLiteral("VADAD");
    else if (n == CultivoMulticultivo)
        TipoConvenio.clear();
    else
        TipoConvenio = QStringLiteral("Operador");
    UnidadSuperficie = (n == 9 || n == 10) ? QStringLiteral("m²") : QStringLiteral("Ha");
}

void IniciaConstantes()
{
    NoAplica = QStringLiteral("No Aplica");
    UnidadesDosis = {QStringLiteral("Kg-l/Ha"), QStringLiteral("%"), QStringLiteral("cc-g/L")};
    // Slot 0 is left empty so that record kinds index directly; titles and tables must keep the
    // same order, as kind 3 is "MUESTREO" here and D_MUESTREOS below.
    TitulosHoja = {QString(), QStringLiteral("DATOS PARCELA"), QStringLiteral("OPERACION DE CULTIVO"),
                   QStringLiteral("MUESTREO"), QStringLiteral("ANALISIS")};
    TablasHoja = {QString(), QStringLiteral("D_PARCELAS"), QStringLiteral("D_OPC"), QStringLiteral("D_MUESTREOS"),
                  QStringLiteral("D_ANALISIS")};
    NumEtiqAnalisisB = 8;
    NumDatosAnalisisB = 12;
    NumDatosAnalisisV = 25;
    NumDatosAnalisisT = 25;
    // Launch mode 1 uses the integrated-management labels whatever the crop number is.
    if (NoCultivoActual == CultivoMulticultivo || ModoInicio == 1) {
        EtiqCampania = QStringLiteral("Año de Gestión Integrada:");
        EtiqCampaniaCorta = QStringLiteral("Año G.Integrada:");
    } else {
        EtiqCampania = QStringLiteral("Campaña de cultivo:");
        EtiqCampaniaCorta = QStringLiteral("Camp. cultivo:");
    }
    // Only the path is cleared; a climate database already open stays open, so this belongs before
    // it is opened.
    RutaBDClima.clear();
    MarcaPUsuario = QStringLiteral("PUsuario");
    DescPUsuario = QStringLiteral("Materia activa de usuario");
}

void LeeSeparadorDecimal()
{
    // The separator is taken from a formatted number: a locale that writes 3.3 as "3,3" yields the
    // comma.
    SepDecimal = PrimerNoDigito(QLocale().toString(3.3));
    ColorFondoGraf = 7;
    ImagenFondoGraf.clear();
}

void LeeAjustesInicio()
{
    // Keys shorter than five letters are used whole: "Algodon" gives "PVLAlgod" and "Ajo" gives
    // "PVLAjo".
    RaizBDSistema = QStringLiteral("PVL") + NomCultivo.left(5);
    // In the other launch modes both values keep what they held before the call.
    if (ModoInicio == 0) {
        AbrirBDRecordada = LeeAjusteLogico(NomCultivo, QStringLiteral("BDRemind"), false);
        CarpetaBD = Ajustes::GetSetting(kApp, NomCultivo, QStringLiteral("BDLocate"), carpetaBaseDatos());
    }
    if (ModoInicio == 0 || ModoInicio == 1) {
        const QString guion = QStringLiteral("-");
        ProvinciaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("ProvIni"), guion);
        TerminoIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("TermIni"), guion);
        AnioIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("AñoIni"), guion);
        CodParcelaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("CodParcIni"), guion);
        NomParcelaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("NomParcIni"), guion);
        // Only the province is normalised: empty and "-" both become "-~-", while the other four
        // texts stay as read.
        if (ProvinciaIni.isEmpty() || ProvinciaIni == guion)
            ProvinciaIni = QStringLiteral("-~-");
    }
}

QString RutaBDAuxCultivo()
{
    // "Melocoton" gives "/PVMeloc.MDB". Crop keys must differ within their first five letters, or
    // two crops would share one file.
    return CarpetaPrograma::Ruta() + QStringLiteral("/PV") + CultivoBD.left(5) + QStringLiteral(".MDB");
}

QString RutaBDAuxComun()
{
    return CarpetaPrograma::Ruta() + QStringLiteral("/PVCmn.MDB");
}

short AbreBDAuxCultivo()
{
    return abreBDAux(BDAux, RutaBDAuxCultivo(), QStringLiteral("No se ha podido abrir la Base de Datos auxiliar."));
}

short AbreBDAuxComun()
{
    return abreBDAux(BDCmn, RutaBDAuxComun(),
                     QStringLiteral("No se ha podido abrir la Base de Datos auxiliar común."));
}

short CompruebaVersionAux()
{
    // An empty VALOR and a failed read look the same here, so both lead to the error notice.
    VersionBDAux = LeeValorVersiones(QStringLiteral("LASTVERSBD"));
    if (!VersionBDAux.isEmpty())
        return 1;
    AvisoErrorVersionAux();
    return 0;
}

QString LeeValorVersiones(const QString &codigo)
{
    try {
        Recordset rs = BDAux.AbreStatic(QStringLiteral("SELECT * FROM 0_VERSIONES WHERE CODIGO = ")
                                        + TextoSQL(codigo) + QLatin1Char(' '));
        // Should a code have several rows, the last one delivered counts; the query sets no order.
        rs.MoveLast();
        return rs.Text(QStringLiteral("VALOR"));
    } catch (const std::exception &) {
        return QString();
    }
}

void AvisoErrorVersionAux()
{
    Mensajes::MsgBox(QStringLiteral("Error al leer versiones en base datos auxiliar: ") + RutaBDAuxCultivo()
                         + QLatin1Char('\r') + QStringLiteral("Puede que esta base de datos esté dañada. ")
                         + QStringLiteral("Debe volver a realizar la última actualización"),
                     Mensajes::vbExclamation);
}

bool LeeBDActualizada()
{
    return LeeAjusteLogico(NomCultivo, QStringLiteral("BDActualizada"), false);
}

void GuardaBDActualizada(bool valor)
{
    GuardaAjusteLogico(NomCultivo, QStringLiteral("BDActualizada"), valor);
}

short CargaEstadoInicio()
{
    IniciaConstantes();
    LeeSeparadorDecimal();
    if (AbreBDAuxCultivo() == 0) {
        TerminaPrograma(1);
        // Reached only when an installed hook returns; by default the process has already exited.
        return 0;
    }
    if ((ModoInicio == 0 || ModoInicio == 1) && AbreBDAuxComun() == 0) {
        TerminaPrograma(1);
        return 0;
    }
    return 1;
}

QString ClaveBDAuxiliar()
{
    return Ajustes::GetSetting(kApp, QStringLiteral("Configuracion"), QStringLiteral("ClaveBDAux"),
                               QString::fromLatin1(ClaveBDAuxPorDefecto));
}

bool LeeAjusteLogico(const QString &seccion, const QString &clave, bool porDefecto)
{
    // Surrounding blanks and the case of the words are ignored, and English and Spanish words are
    // both accepted. A missing or unknown text, such as "yes", matches neither list and gives
    // porDefecto.
    const QString v = Ajustes::GetSetting(kApp, seccion, clave).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1")
        || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return porDefecto;
}

void GuardaAjusteLogico(const QString &seccion, const QString &clave, bool valor)
{
    // The English words are written whatever the locale, and LeeAjusteLogico reads them back.
    Ajustes::SaveSetting(kApp, seccion, clave, valor ? QStringLiteral("True") : QStringLiteral("False"));
}

void TerminaPrograma(int codigo)
{
    // The hook replaces the whole default ending, so the databases stay open unless the hook
    // closes them.
    if (hookTermina()) {
        hookTermina()(codigo);
        return;
    }
    for (BDatos *bd : {&BDAux, &BDCmn, &BDClima}) {
        // Each database has its own try, so a failure to close one neither leaves the next open
        // nor prevents the exit.
        try {
            if (bd->EstaAbierta())
                bd->Cerrar();
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    // std::exit destroys static objects but not the locals of the functions still running, so
    // callers cannot rely on their destructors.
    std::exit(codigo);
}

void FijaTerminaPrograma(std::function<void(int)> hook)
{
    // An empty function tests false in TerminaPrograma, which brings the default ending back.
    hookTermina() = std::move(hook);
}
