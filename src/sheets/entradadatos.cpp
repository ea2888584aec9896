/*
 * Decides what happens when the user types in, clicks on or presses Enter in a value box of the
 * parcel and operations sheets. Numeric entry types from the layouts are mapped to actions, key
 * filters and automatic rules, and the sheet carries out the result. Apart from PideAnio, which
 * talks to the user, the functions only compute an answer from their arguments and the loaded
 * field numbers. The type ranges mirror those used when the layouts are built, so a new entry type
 * usually has to be added in both places.
 */
#include "entradadatos.h"

#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/filtrosteclas.h"
#include "core/numeros.h"
#include "model/camposcultivo.h"
#include "platform/mensajes.h"

using namespace Globales;

QChar FiltraTeclaDato(FiltroDato filtro, const QString &texto, QChar tecla)
{
    switch (filtro) {
    case FiltroDato::Ninguno:
        return tecla;
    case FiltroDato::Texto:
        // Both quote characters are replaced by a null character; other keys pass unchanged.
        return tecla == QLatin1Char('\'') || tecla == QLatin1Char('"') ? QChar(0) : tecla;
    case FiltroDato::Entero:
        FiltraTeclaEntero(texto, tecla, false);
        return tecla;
    case FiltroDato::Decimal:
        FiltraTeclaDecimal(texto, tecla, false);
        return tecla;
    }
    return tecla;
}

// ---- Parcel sheet

AccionDatoParcela AccionParcela(int tipo, const QString &titulo)
{
    using A = AccionDatoParcela;
    if (tipo == 0)
        return A::ReglasAutomaticas;
    // Type 4 covers both dates and years, and only the caption tells them apart: one containing
    // "año", in upper or lower case, asks for a year.
    if (tipo == 4)
        return titulo.contains(QStringLiteral("año"), Qt::CaseInsensitive) ? A::Anio : A::Fecha;
    // Single codes are tested before the ranges because 401 also lies within 400 to 450 and would
    // otherwise open the ordinary agenda.
    switch (tipo) {
    case 5: return A::ListaValores;
    case 6:
    case 7: return A::Estaciones;
    case 9: return A::Cuadernos;
    case 14: return A::ParcelasReferencia;
    case 15: return A::ParcelasReferenciaTodas;
    case 16: return A::MezclaVariedades;
    case 17: return A::EdadDehesa;
    case 18:
    case 19: return A::RegeneracionDehesa;
    case 20: return A::GramineasLeguminosas;
    case 21: return A::CultivoYEspecie;
    case 22: return A::Cultivo;
    case 23: return A::Variedades;
    case 311: return A::ObjetoHerbicida;
    case 401: return A::CuadernoAgenda;
    case 901: return A::MarcaSi;
    default: break;
    }
    if (tipo >= 31 && tipo <= 99)
        return A::ListaFija;
    if (tipo >= 101 && tipo <= 200)
        return A::ListaOtroDato;
    if (tipo >= 301 && tipo <= 310)
        return A::ListaRiego;
    if (tipo >= 400 && tipo <= 450)
        return A::Agenda;
    return A::Ninguna;
}

FiltroDato FiltroParcela(int tipo)
{
    switch (tipo) {
    case 1: return FiltroDato::Texto;
    case 2:
    case 4: return FiltroDato::Entero;
    case 3: return FiltroDato::Decimal;
    default: return FiltroDato::Ninguno;
    }
}

bool EnterEsClickParcela(int tipo)
{
    return tipo == 0 || tipo >= 5;
}

ReglaAutomatica ReglaTipo0(short cultivo, int campo, const QString &titulo, const QString &tipoCultivo,
                           const QString &codTermino)
{
    using R = ReglaAutomatica;
    // The first rule that matches wins. Where a global field number is compared, campo > 0 keeps
    // field 0 from matching a number that is itself 0.
    if (cultivo == 3 && campo == 16)
        return R::FechaUltimaLabor;
    if (cultivo == 18 && campo == NoDatoCuaderno && campo > 0)
        return R::CodigoCuadernoGI;
    if ((cultivo == 15 || cultivo == 17) && campo == 32)
        return R::DatoDePlantacion;
    // The trim is needed because the layouts put a blank before each caption; only the first eight
    // letters count, so longer captions starting with that word match too.
    if (titulo.trimmed().left(8).toUpper() == QLatin1String("VARIEDAD") && tipoCultivo == QLatin1String("ANUAL"))
        return R::VariedadDeSiembra;
    // Compared as text: "001" passes, while "000" and an empty code do not.
    if (campo == NoDatoComarca && campo > 0 && codTermino > QLatin1String("000"))
        return R::Comarca;
    if (cultivo == 18 && campo == NoDatoEspecie && campo > 0)
        return R::EspecieFija;
    return R::Ninguna;
}

QString PideAnio(const QString &titulo, const QString &inicial)
{
    const QString aviso = QStringLiteral("Teclear las 4 cifras del año ");
    for (;;) {
        const QString r =
            Mensajes::InputBox(aviso + QStringLiteral("y haga click en aceptar"), titulo, inicial).trimmed();
        // An empty answer gives back the initial value unchecked, so this dialog cannot clear the
        // year.
        if (r.isEmpty())
            return inicial;
        if (r.size() != 4) {
            Mensajes::MsgBox(aviso, Mensajes::vbInformation);
            continue;
        }
        bool numero = false;
        r.toInt(&numero);
        if (!numero || !EsNumerico(r)) {
            Mensajes::MsgBox(QStringLiteral("Fecha no válida"), Mensajes::vbInformation);
            continue;
        }
        // Compared as texts, as the years are typed.
        if (r <= QLatin1String("1850") || r >= QLatin1String("3000")) {
            Mensajes::MsgBox(QStringLiteral("Año no válido"), Mensajes::vbInformation);
            continue;
        }
        return r;
    }
}

bool EsFechaValida(const QString &texto)
{
    return LeeFechaDMA(texto.trimmed()).isValid();
}

// ---- Operations sheet

AccionDatoOPC AccionOPC(long codigo)
{
    using A = AccionDatoOPC;
    // The single codes and the ranges below do not overlap, so their order does not affect the
    // result.
    switch (codigo) {
    case 3:
    case 8: return A::Derivados;
    case 4: return A::Fecha;
    case 5: return A::ListaValoresTipo;
    case 9: return A::CalibresPatata;
    case 14: return A::Variedades;
    case 410: return A::LineasTratamiento;
    case 411: return A::CabecerasTratamiento;
    case 511:
    case 512:
    case 513: return A::Agentes;
    case 530: return A::VariedadesEspecie;
    case 532: return A::MezclaVariedades;
    case 610: return A::RiquezaFertilizante;
    case 650: return A::DatoDeOperacion;
    default: break;
    }
    if (codigo >= 31 && codigo <= 99)
        return A::ListaFija;
    if (codigo >= 101 && codigo <= 120)
        return A::ListaSiembra;
    if (codigo >= 151 && codigo <= 199)
        return A::ListaTratFP1;
    if (codigo >= 201 && codigo <= 220)
        return A::ListaTratFP4;
    // These are the 700 + agenda kind codes made by ConstruyeFichaOPC, for kinds 1 to 49.
    if (codigo >= 701 && codigo <= 749)
        return A::Agenda;
    // Same bounds as in LeeCodigoProducto, which splits these codes into their digits.
    if (codigo >= 1000 && codigo <= 300000)
        return A::Productos;
    if (codigo > 300000)
        return A::DatoDeProducto;
    return A::Ninguna;
}

bool EsCampoTecleadoOPC(long codigo)
{
    return codigo >= 1 && codigo <= 3;
}

FiltroDato FiltroOPC(long codigo)
{
    // The leading digit decides: 3 and 31 give a decimal filter, 2 and 201 an integer one, and any
    // other code a text one.
    const QString t = QString::number(codigo);
    if (t.startsWith(QLatin1Char('3')))
        return FiltroDato::Decimal;
    if (t.startsWith(QLatin1Char('2')))
        return FiltroDato::Entero;
    return FiltroDato::Texto;
}

bool EnterEsClickOPC(long codigo)
{
    return codigo >= 5;
}

DerivadoOPC DerivadoCampoOPC(short cultivo, int campo)
{
    DerivadoOPC d;
    // Tells whether campo is one of the listed derived fields. Crop 10 with field 20, for
    // instance, gives Cosecha with fields 17, 18 and 19, the closing 0 filling the unused place; a
    // field not listed returns the default DerivadoOPC.
    auto es = [campo](std::initializer_list<int> campos) {
        for (int c : campos)
            if (c == campo)
                return true;
        return false;
    };
    switch (cultivo) {
    case 8:
        if (es({4, 8, 18, 19}))
            d = {CalculoDerivado::Cosecha, {2, 3, 7, 6}};
        break;
    case 10:
        if (es({2, 7, 20}))
            d = {CalculoDerivado::Cosecha, {17, 18, 19, 0}};
        break;
    case 11:
        if (es({4, 16, 17}))
            d = {CalculoDerivado::Cosecha, {2, 3, 7, 0}};
        break;
    case 12:
    case 13:
    case 15:
    case 19:
    case 20:
        if (es({3, 4}))
            d = {CalculoDerivado::Dosis, {2, 3, 4, 0}};
        break;
    default:
        break;
    }
    return d;
}

bool LeeCodigoProducto(long codigo, const QString &tipoOperacion, CodigoProductoOPC &producto)
{
    // Cleared first, so a false result never leaves values from an earlier call in producto.
    producto = CodigoProductoOPC();
    if (codigo < 1000 || codigo > 300000)
        return false;
    // Read digit by digit: 123456 gives class 1, fields 2, 3, 4 and 5, and product type "6". For
    // the two sowing types 10 is added to each field digit, giving 12 to 15. The range check
    // guarantees at least four digits and no sign.
    const QString t = QString::number(codigo);
    const short mas = tipoOperacion.toUpper() == QLatin1String("SIEMBRA") || tipoOperacion.toUpper() == QLatin1String("RESIEMB")
                          ? 10
                          : 0;
    producto.clase = short(t.at(0).digitValue());
    // A code of four digits has no fourth field.
    for (int i = 1; i <= 4; ++i)
        producto.campos[size_t(i)] = i < t.size() ? short(t.at(i).digitValue() + mas) : short(0);
    producto.tipoProducto = t.mid(5);
    return true;
}

ClaseEntrada ClaseEntradaLista(const QString &texto)
{
    // Both marks are exactly eight characters long, so the ending of the list entry is free: "(Sin
    // datos)" clears the value. The comparison is case-sensitive, and an empty text counts as a
    // value.
    const QString inicio = texto.left(8);
    if (inicio == QLatin1String("(Sin dat"))
        return ClaseEntrada::Borrar;
    // QStringLiteral rather than QLatin1String because of the ñ, which takes two bytes in a UTF-8
    // source and would be read as two Latin-1 characters.
    if (inicio == QStringLiteral("(Añadir "))
        return ClaseEntrada::Anadir;
    return ClaseEntrada::Valor;
}
