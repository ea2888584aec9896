/*
 * Reads the crop table z_CultPvlOtros in both directions: down from group to subgroup to crop, and
 * back from a crop name to its place. Each function runs one query and walks its rows to the end,
 * and an empty result gives an empty list or false. Values enter the SQL through NumeroSQL and
 * TextoSQL.
 */
#include "cultivosotros.h"

#include "core/textosql.h"
#include "platform/bdatos.h"
#include "platform/recordset.h"

QList<QPair<int, QString>> GruposCultivosOtros(BDatos &Cmn)
{
    QList<QPair<int, QString>> r;
    // DISTINCT works on the pair of number and name, so a group number stored with two names gives
    // two entries.
    Recordset rs = Cmn.AbreStatic(QStringLiteral(
        "SELECT DISTINCT NoOrdGrupo, Grupo FROM z_CultPvlOtros ORDER BY NoOrdGrupo"));
    for (; !rs.Eof(); rs.MoveNext())
        r.append({rs.Field(QStringLiteral("NoOrdGrupo")).toInt(), rs.Text(QStringLiteral("Grupo"))});
    return r;
}

QStringList SubgruposCultivosOtros(BDatos &Cmn, int Grupo)
{
    QStringList r;
    // The order number is selected though not returned, because Jet sorts a DISTINCT query only by
    // selected columns.
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT DISTINCT NoOrdSubGrupo, SubGrupo FROM z_CultPvlOtros "
                                                 "WHERE NoOrdGrupo = ")
                                  + NumeroSQL(Grupo) + QStringLiteral(" ORDER BY NoOrdSubGrupo"));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs.Text(QStringLiteral("SubGrupo"));
    return r;
}

QStringList CultivosSubgrupo(BDatos &Cmn, int Grupo, const QString &Subgrupo)
{
    QStringList r;
    // The group stays in the condition so that a subgroup of the same name in another group adds
    // no crops.
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE NoOrdGrupo = ")
                                  + NumeroSQL(Grupo) + QStringLiteral(" AND SubGrupo = ") + TextoSQL(Subgrupo)
                                  + QStringLiteral(" ORDER BY NoOrdenSpp"));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs.Text(QStringLiteral("CULTIVO"));
    return r;
}

// With Contiene the text may stand anywhere, otherwise the name must begin with it: "a#b" gives
// "*a[#]b*" or "a[#]b*". SinComodines does not fit here, as it would also bracket the "*" and "?"
// the user may type.
QString PatronBusquedaCultivo(const QString &Texto, bool Contiene)
{
    QString p = Contiene ? QStringLiteral("*") : QString();
    for (const QChar c : Texto) {
        if (c == u'#' || c == u'[')
            p += QLatin1Char('[') + c + QLatin1Char(']');
        else
            p += c;
    }
    return p + QLatin1Char('*');
}

QStringList BuscaCultivosOtros(BDatos &Cmn, const QString &Texto, bool Contiene)
{
    QStringList r;
    // An empty text would become a pattern of "*" alone and list the whole table.
    if (Texto.isEmpty())
        return r;
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT CULTIVO FROM z_CultPvlOtros WHERE CULTIVO LIKE ")
                                  + TextoSQL(PatronBusquedaCultivo(Texto, Contiene))
                                  + QStringLiteral(" ORDER BY CULTIVO"));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs.Text(QStringLiteral("CULTIVO"));
    return r;
}

bool UbicaCultivoOtros(BDatos &Cmn, const QString &Cultivo, int &Grupo, QString &Subgrupo)
{
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT NoOrdGrupo, SubGrupo FROM z_CultPvlOtros WHERE CULTIVO = ")
                                  + TextoSQL(Cultivo));
    // Grupo and Subgrupo are written only when a row is found; on false they keep the caller's
    // values.
    bool hay = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        Grupo = rs.Field(QStringLiteral("NoOrdGrupo")).toInt();
        Subgrupo = rs.Text(QStringLiteral("SubGrupo"));
        hay = true;
    }
    return hay;
}
