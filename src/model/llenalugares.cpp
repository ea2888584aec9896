/*
 * Fills list controls with provinces, municipalities, localities and years, and builds the SQL
 * behind them. The fillers share one path: clear the control, build a query from optional
 * conditions, walk the recordset and add an entry per usable row. The reference lists read their
 * names from Globales::BDCmn. The province and municipality lists based on D_PARCELAS read only
 * codes from the database passed and look each name up with NombreProvincia or NombreTermino. Some
 * fillers turn an exception into their result, while others let it reach the caller.
 */
#include "llenalugares.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/fallos.h"

#include <QStringList>

namespace {

// The asterisk is the wildcard, so this drops codes that start with a hyphen, such as "-11". The
// leading blank lets it follow a column name directly.
const QString sinteticosFuera = QStringLiteral(" NOT LIKE '-*'");

// " WHERE a AND b …" of the conditions given; "" when none.
QString unirCondiciones(const QStringList &condiciones)
{
    if (condiciones.isEmpty())
        return QString();
    // The closing blank matters: LlenaComboAniosMedias appends "ORDER BY" straight after this
    // text.
    return QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

} // namespace

QString FiltroCiclo(short Ciclo)
{
    // The text opens with " AND ", so it can only follow a WHERE that already holds a condition.
    // Cycle 2 gives " AND D_PARCELAS.MARCA2 = 2 "; 0 or a negative cycle adds nothing.
    if (Globales::CultivoAct == QLatin1String("Horticolas") && Ciclo > 0)
        return QStringLiteral(" AND D_PARCELAS.MARCA2 = ") + NumeroSQL(int(Ciclo)) + QLatin1Char(' ');
    return QString();
}

int ValorCodigo(const QString &Codigo)
{
    int i = 0;
    const int n = Codigo.size();
    while (i < n && Codigo.at(i).isSpace())
        ++i;
    bool negativo = false;
    if (i < n && (Codigo.at(i) == QLatin1Char('-') || Codigo.at(i) == QLatin1Char('+'))) {
        negativo = Codigo.at(i) == QLatin1Char('-');
        ++i;
    }
    long long valor = 0;
    for (; i < n && Codigo.at(i) >= QLatin1Char('0') && Codigo.at(i) <= QLatin1Char('9'); ++i) {
        valor = valor * 10 + (Codigo.at(i).unicode() - '0');
        // Checked after every digit, so the value stays far below the limit of long long and the
        // final cast to int cannot overflow. "2147483648" gives 0, not a cut-off number.
        if (valor > 0x7fffffff)
            return 0;
    }
    return int(negativo ? -valor : valor);
}

QString LeePrimerCodigoPT(BDatos &BD, short Anio)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT TOP 1 CODIGOPT FROM D_PARCELAS WHERE ANIO = ")
                                     + NumeroSQL(int(Anio)) + QStringLiteral(" ORDER BY CODIGOPT"));
        rs.MoveFirst();
        return rs.Text(QStringLiteral("CODIGOPT"));
    } catch (const std::exception &) {
        return QString();
    }
}

short LlenaComboProvincias(BDatos &, ControlLista &Lista, bool IncluirSinteticos)
{
    Lista.Clear();
    try {
        QString sql = QStringLiteral("SELECT * FROM B_PROVINCIAS ");
        if (!IncluirSinteticos)
            sql += QStringLiteral(" WHERE CODPROVINCIA") + sinteticosFuera;
        sql += QStringLiteral(" ORDER BY DESCPROVINCIA ASC");
        Recordset rs = Globales::BDCmn.AbreStatic(sql);
        // Without this call an empty result would pass straight through the loop and return 1. The
        // 0 for "no province" can only come from an exception, so do not drop it as redundant.
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int i = Lista.AddItem(rs.Text(QStringLiteral("DESCPROVINCIA")));
            Lista.SetItemData(i, ValorCodigo(rs.Text(QStringLiteral("CODPROVINCIA"))));
        }
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

QString SqlProvinciasParc(short Anio, bool IncluirSinteticos, bool SoloMarcadas, short Ciclo)
{
    QString sql = QStringLiteral("SELECT CODPROVINCIA FROM D_PARCELAS ");
    // Both branches write a WHERE, because the conditions added below all begin with AND.
    if (Anio < 1)
        sql += QStringLiteral(" WHERE ANIO > 0 ");
    else
        sql += QStringLiteral(" WHERE ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
    if (SoloMarcadas)
        sql += QStringLiteral(" AND D_PARCELAS.MARCA = True ");
    sql += FiltroCiclo(Ciclo);
    if (!IncluirSinteticos)
        sql += QStringLiteral(" AND CODPROVINCIA") + sinteticosFuera + QLatin1Char(' ');
    // A province with many parcels comes back as one row, so the list needs no check for
    // duplicates.
    sql += QStringLiteral(" GROUP BY CODPROVINCIA");
    return sql;
}

void LlenaComboProvinciasParc(BDatos &BD, ControlLista &Lista, short Anio, bool IncluirSinteticos,
                              bool SoloMarcadas, short Ciclo)
{
    Lista.Clear();
    Recordset rs = BD.AbreStatic(SqlProvinciasParc(Anio, IncluirSinteticos, SoloMarcadas, Ciclo));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant codigo = rs.Field(QStringLiteral("CODPROVINCIA"));
        if (codigo.isNull())
            continue;
        // The entries follow the order of the codes as the query returns them, not the order of
        // the names, since each name is looked up only after reading.
        const QString nombre = NombreProvincia(codigo.toString());
        if (nombre.isEmpty())
            continue;
        const int i = Lista.AddItem(nombre);
        Lista.SetItemData(i, ValorCodigo(codigo.toString()));
    }
}

short LlenaComboTerminos(BDatos &, ControlLista &Lista, const QString &CodProvincia, bool IncluirSinteticos)
{
    Lista.Clear();
    try {
        QString sql = QStringLiteral("SELECT * FROM B_TERMINOS WHERE CODPROVINCIA = ") + TextoSQL(CodProvincia);
        if (!IncluirSinteticos)
            sql += QStringLiteral(" AND CODTERMINO") + sinteticosFuera;
        sql += QStringLiteral(" ORDER BY DESCTERMINO ASC ");
        Recordset rs = Globales::BDCmn.AbreStatic(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int i = Lista.AddItem(rs.Text(QStringLiteral("DESCTERMINO")));
            Lista.SetItemData(i, ValorCodigo(rs.Text(QStringLiteral("CODTERMINO"))));
        }
    } catch (const std::exception &) {
        // The exception ends here and the result is still 1, so a caller cannot tell a failed
        // reading from a province without municipalities.
        AnotaFallo();
    }
    return 1;
}

// The mode is left unnamed because it does not affect the query; LlenaComboTerminosParc applies it
// to the rows once they are read.
QString SqlTerminosParc(const QString &CodProvincia, short Anio, const QString &, bool SoloMarcadas,
                        short Ciclo)
{
    QString sql = QStringLiteral("SELECT CODTERMINO  FROM D_PARCELAS WHERE CODPROVINCIA = ")
        + TextoSQL(CodProvincia);
    if (SoloMarcadas)
        sql += QStringLiteral(" AND MARCA = True ");
    sql += FiltroCiclo(Ciclo);
    if (Anio > 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
    sql += QStringLiteral(" GROUP BY CODTERMINO");
    return sql;
}

void LlenaComboTerminosParc(BDatos &BD, ControlLista &Lista, const QString &CodProvincia, short Anio,
                            const QString &Modo, bool SoloMarcadas, short Ciclo)
{
    Lista.Clear();
    // Added before the query is opened, so this entry is present even when the province has no
    // parcels.
    if (Modo == QLatin1String("SIEMPRE")) {
        const int i = Lista.AddItem(QStringLiteral(" ~ PROVINCIAL"));
        Lista.SetItemData(i, -11);
    }
    Recordset rs = BD.AbreStatic(SqlTerminosParc(CodProvincia, Anio, Modo, SoloMarcadas, Ciclo));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant codigo = rs.Field(QStringLiteral("CODTERMINO"));
        if (codigo.isNull())
            continue;
        const QString nombre = NombreTermino(CodProvincia, codigo.toString());
        if (nombre.isEmpty())
            continue;
        // With "SIEMPRE" the fixed first entry already carries -11, and this row would repeat it.
        // Only "SICONDATOS" lets the row through, and only if the code has a name, because the
        // check above comes first.
        if (codigo.toString() == QLatin1String("-11") && Modo != QLatin1String("SICONDATOS"))
            continue;
        const int i = Lista.AddItem(nombre);
        Lista.SetItemData(i, ValorCodigo(codigo.toString()));
    }
}

short LlenaComboLocalidades(BDatos &, ControlLista &Lista, const QString &CodProvincia, const QString &CodTermino)
{
    Lista.Clear();
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(
            QStringLiteral("SELECT DESCLOCALIDAD FROM B_LOCALIDADES  WHERE CODPROVINCIA = ") + TextoSQL(CodProvincia)
            + QStringLiteral("  AND CODTERMINO = ") + TextoSQL(CodTermino) + QStringLiteral("  ORDER BY DESCLOCALIDAD "));
        for (; !rs.Eof(); rs.MoveNext())
            Lista.AddItem(rs.Text(QStringLiteral("DESCLOCALIDAD")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return 1;
}

namespace {

// The conditions of the year lists on D_PARCELAS, each only when given.
QStringList condicionesAnios(const QString &CodProvincia, const QString &CodTermino, const QString &CodParcela,
                             bool SoloMarcadas, short Ciclo)
{
    QStringList c;
    if (!CodProvincia.isEmpty())
        c << QStringLiteral("CODPROVINCIA = ") + TextoSQL(CodProvincia);
    if (!CodTermino.isEmpty())
        c << QStringLiteral("CODTERMINO = ") + TextoSQL(CodTermino);
    if (!CodParcela.isEmpty())
        c << QStringLiteral("CODPARCELA = ") + TextoSQL(CodParcela);
    if (SoloMarcadas)
        c << QStringLiteral("D_PARCELAS.MARCA = True");
    const QString ciclo = FiltroCiclo(Ciclo);
    // FiltroCiclo brings its own " AND ", which unirCondiciones would write again. Cutting those
    // five characters and the closing blank leaves a bare condition such as "D_PARCELAS.MARCA2 =
    // 2".
    if (!ciclo.isEmpty())
        c << ciclo.mid(QStringLiteral(" AND ").size()).trimmed();
    return c;
}

QString textoAnio(const QVariant &anio, bool EtiquetasCampania)
{
    const QString texto = anio.toString();
    return EtiquetasCampania ? EtiquetaCampania(texto) : texto;
}

} // namespace

void LlenaComboAnios(BDatos &BD, ControlLista &Lista, const QString &CodProvincia, const QString &CodTermino,
                     const QString &CodParcela, bool EtiquetasCampania, bool SoloMarcadas, short Ciclo)
{
    Lista.Clear();
    const QStringList c = condicionesAnios(CodProvincia, CodTermino, CodParcela, SoloMarcadas, Ciclo);
    // No order is asked for here, unlike in LlenaComboAniosMedias. Year 1111 gets no special text
    // either and goes through textoAnio like the others.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DISTINCT ANIO FROM D_PARCELAS") + unirCondiciones(c));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant anio = rs.Field(QStringLiteral("ANIO"));
        if (!anio.isNull())
            Lista.AddItem(textoAnio(anio, EtiquetasCampania));
    }
}

short LlenaComboAniosMedias(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                            const QString &CodTermino, const QString &CodParcela, bool EtiquetasCampania,
                            bool SoloMarcadas, bool IncluirMedias, short Ciclo)
{
    Lista.Clear();
    try {
        QStringList c{QStringLiteral("CODPROVINCIA Is Not Null")};
        c << condicionesAnios(CodProvincia, CodTermino, CodParcela, SoloMarcadas, Ciclo);
        // Strictly above 1111, so the averages year goes out together with any lower year and the
        // Null ones. For 1111, 2003 and 2004 only the last two remain.
        if (!IncluirMedias)
            c << QStringLiteral("ANIO > 1111");
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DISTINCT ANIO FROM D_PARCELAS") + unirCondiciones(c)
                                     + QStringLiteral("ORDER BY ANIO ASC"));
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant anio = rs.Field(QStringLiteral("ANIO"));
            if (anio.isNull())
                continue;
            // Tested before textoAnio, so the averages year never receives a campaign label,
            // whatever EtiquetasCampania says.
            if (anio.toInt() == 1111)
                Lista.AddItem(QStringLiteral("MEDIAS"));
            else
                Lista.AddItem(textoAnio(anio, EtiquetasCampania));
        }
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}
