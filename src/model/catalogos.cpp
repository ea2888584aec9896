/*
 * Loads the sampling and analysis types of a crop into global vectors, and finds descriptions,
 * positions, comments and warning thresholds. The vectors are used from 1, which leaves position 0
 * free to mean not found. Searches and lists are bounded by NumTiposRegistro[3] and [4], which the
 * loaders do not set: they return the count, and those elements must match the loaded rows before
 * a lookup.
 */
#include "catalogos.h"

#include "core/basesdatos.h"
#include "core/estadoventana.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"


#include <type_traits>

using namespace Globales;

// An unreadable table is turned into a count of 0 and ends like an empty one. The old catalogue is
// replaced only after that test.
short LeeTiposMuestreos(BDatos &BD)
{
    Recordset rs;
    int n = 0;
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM B_MUESTREOS ORDER BY NORDEN ASC"));
        n = rs.RecordCount();
    } catch (const std::exception &) {
        n = 0;
    }
    if (n == 0) {
        Mensajes::MsgBox(QStringLiteral("Error al leer Tipos de Muestreos "), Mensajes::vbExclamation);
        return 0;
    }
    CatalogoMuestreos.assign(size_t(n) + 1, {});
    MaxDatosMuestreo = 0;
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        auto &fila = CatalogoMuestreos[size_t(++i)];
        fila[3] = QStringLiteral("0");
        Tolera([&] {
            const QVariant v = rs.Field(QStringLiteral("DESCMUESTREO"));
            if (!v.isNull())
                fila[1] = v.toString();
        });
        Tolera([&] { fila[0] = rs.Text(QStringLiteral("TIPOMUESTREO")); });
        Tolera([&] {
            // The return on a Null leaves only this lambda, so the colour is still read.
            const QVariant v = rs.Field(QStringLiteral("NUMDATOS"));
            if (v.isNull())
                return;
            const short datos = short(v.toInt());
            fila[2] = QString::number(datos);
            // NUMDATOS of 4, 9 and 6 give a maximum of 9, hence 10 elements in ValoresMuestreo.
            if (datos > MaxDatosMuestreo)
                MaxDatosMuestreo = datos;
        });
        Tolera([&] {
            const QVariant v = rs.Field(QStringLiteral("COLORBOTON"));
            if (!v.isNull())
                fila[3] = v.toString();
        });
    }
    rs.Close();
    if (MaxDatosMuestreo > 0)
        ValoresMuestreo.assign(size_t(MaxDatosMuestreo) + 1, 0.0f);
    return short(n);
}

// Works like LeeTiposMuestreos, but the row reads stand outside any Tolera or try: an exception
// there reaches the caller with the catalogue already replaced and partly filled.
short LeeTiposAnalisis(BDatos &BD)
{
    Recordset rs;
    int n = 0;
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM B_ANALISIS ORDER BY NORDEN ASC"));
        n = rs.RecordCount();
    } catch (const std::exception &) {
        n = 0;
    }
    if (n == 0) {
        Mensajes::MsgBox(QStringLiteral("Error al leer Tipos Análisis "), Mensajes::vbExclamation);
        return 0;
    }
    CatalogoAnalisis.assign(size_t(n) + 1, {});
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        auto &fila = CatalogoAnalisis[size_t(++i)];
        fila[0] = rs.Text(QStringLiteral("TIPOMUESTREO"));
        fila[1] = rs.Text(QStringLiteral("DESCANALISIS"));
    }
    rs.Close();
    return short(n);
}

namespace {

// Stops at the smaller of the given count and the rows held, so too high a count cannot read past
// the end. With repeated codes the first in NORDEN order wins.
template<typename Tabla>
short Indice(const Tabla &catalogo, int cuenta, const QString &Codigo)
{
    for (int i = 1; i <= cuenta && i < int(catalogo.size()); ++i) {
        if (catalogo[size_t(i)][0] == Codigo)
            return short(i);
    }
    return 0;
}

} // namespace

QList<EntradaLista> EntradasMuestreos()
{
    QList<EntradaLista> entradas;
    for (int i = 1; i <= NumTiposRegistro[3]; ++i) {
        // Unlike Indice, at() throws std::out_of_range if the count exceeds the rows loaded.
        const auto &fila = CatalogoMuestreos.at(size_t(i));
        // A code starting with "A" gives 65; an empty code gives 0.
        entradas.append({fila[1], fila[0].isEmpty() ? 0 : int(fila[0].at(0).unicode())});
    }
    return entradas;
}

short IndiceMuestreo(const QString &Codigo)
{
    return Indice(CatalogoMuestreos, NumTiposRegistro[3], Codigo);
}

short IndiceAnalisis(const QString &Codigo)
{
    return Indice(CatalogoAnalisis, NumTiposRegistro[4], Codigo);
}

QString LeeComentarioElaborado(BDatos &BD, const QString &Prefijo, short NoDato)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT COMENTARIO FROM X_ELABORADOS WHERE CODDATO = ")
                                     + TextoSQL(Prefijo + RellenaCeros(NoDato, 2)) + QLatin1Char(' '));
        // With several rows for the code, the last one is used.
        rs.MoveLast();
        return rs.Text(QStringLiteral("COMENTARIO"));
    } catch (const std::exception &) {
        return QString();
    }
}

void LeeUmbralesAviso(const QString &TipoMuestreo)
{
    try {
        Recordset rs = BDAux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ")
                                        + TextoSQL(TipoMuestreo) + QStringLiteral(" ORDER BY CODDATO"));
        // Has to come before the assign: on an empty result the no-current-record error skips it
        // and so keeps the earlier thresholds.
        rs.MoveFirst();
        const int n = rs.RecordCount();
        UmbralesAviso.assign(size_t(n) + 1, 0.0f);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int d = rs.Text(QStringLiteral("CODDATO")).right(2).toInt();
            // With three rows coded G01, G02 and G05, 5 is above 3: the reading stops and element
            // 3 stays 0.
            if (d < 1 || d > n)
                return;
            // Codes that differ only in prefix share an element; clearing it lets the later row
            // decide even with a Null threshold.
            UmbralesAviso[size_t(d)] = 0;
            const QVariant v = rs.Field(QStringLiteral("VALORAVISO"));
            if (!v.isNull())
                UmbralesAviso[size_t(d)] = v.toFloat();
        }
    } catch (const std::exception &) {
        AnotaFallo({ErrorBD::SinRegistroActual});
    }
}
