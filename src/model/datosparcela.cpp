/*
 * Answers questions about parcels from D_PARCELAS, which can hold several rows per parcel, one for
 * each campaign. Every query sorts by ANIO ascending and the code then takes the last row, so the
 * newest campaign speaks for the parcel unless a year narrows the search. The two column readers
 * differ only in how they identify the parcel and share one helper; the code check runs its own
 * query and turns the result into messages and a verdict.
 */
#include "datosparcela.h"

#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/mensajes.h"

namespace {

// The statement must sort ascending by year, since the last row is the one read. No row gives an
// empty text, as does a Null value.
QString LeeUltimo(BDatos &BD, const QString &sql, const QString &Columna)
{
    Recordset rs = BD.AbreStatic(sql);
    if (rs.Eof())
        return QString();
    rs.MoveLast();
    const QString valor = rs.Text(Columna);
    rs.Close();
    return valor;
}

} // namespace

QString LeeDatoParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                       const QString &CodParc, const QString &Columna)
{
    QString sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ") + TextoSQL(CodProv)
                  + QStringLiteral(" AND CODTERMINO = ") + TextoSQL(CodTerm) + QStringLiteral(" AND CODPARCELA = ")
                  + TextoSQL(CodParc);
    // Year 0 adds no condition: with rows for 2019, 2020 and 2021 the 2021 row is read.
    if (Anio != 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
    return LeeUltimo(BD, sql + QStringLiteral(" ORDER BY ANIO"), Columna);
}

QString LeeDatoParcelaCodPT(BDatos &BD, const QString &CodigoPT, short Anio, const QString &Columna)
{
    QString sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ") + TextoSQL(CodigoPT);
    if (Anio != 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
    return LeeUltimo(BD, sql + QStringLiteral(" ORDER BY ANIO"), Columna);
}

short ValidaCodigoParcela(BDatos &BD, const QString &CodProv, const QString &TermCatas, short Anio,
                          const QString &CodParc, short TipoComprobacion, const QString &Modo,
                          const QString &NomTermino)
{
    // CODTERMINO stays out of the conditions so that a use of the code in another municipality is
    // found too.
    QString sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ") + TextoSQL(CodProv);
    if (!TermCatas.isEmpty())
        sql += QStringLiteral(" AND TERMCATAS = ") + TextoSQL(TermCatas);
    sql += QStringLiteral(" AND CODPARCELA = ") + TextoSQL(CodParc);
    if (TipoComprobacion == 2)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
    sql += QStringLiteral(" ORDER BY ANIO ASC");
    Recordset rs = BD.AbreStatic(sql);
    if (rs.Eof())
        return 1;
    rs.MoveLast();
    const QString nombre = rs.Text(QStringLiteral("DATO1"));
    const QString termino = NombreTermino(CodProv, rs.Text(QStringLiteral("CODTERMINO")));
    rs.Close();
    const QString m = QStringLiteral("Código ") + TermCatas + QLatin1Char('-') + CodParc
                      + QStringLiteral(" ya usado por la Parcela ") + nombre + QStringLiteral(" en el Término ")
                      + termino;
    const bool nueva = Modo == QLatin1String("NUEVA");
    const int aviso = Mensajes::vbOKOnly | Mensajes::vbExclamation;
    if (TipoComprobacion == 1) {
        if (nueva) {
            Mensajes::MsgBox(m + QStringLiteral(". Seleccionar otro Código"), aviso);
            return 0;
        }
        // Compares names, not codes, so NomTermino has to be spelled as NombreTermino returns it.
        if (termino != NomTermino) {
            Mensajes::MsgBox(m + QStringLiteral(". No puede haber parcelas con igual código en diferentes términos"),
                             aviso);
            return 0;
        }
        return Mensajes::MsgBox(m + QStringLiteral(". ¿Continuar de todos modos?"), Mensajes::vbYesNo)
                       == Mensajes::vbYes
                   ? 1
                   : 0;
    }
    // Reached by every kind other than 1; the mode changes only the wording, the answer is -1
    // either way.
    const QString anio = QString::number(Anio);
    if (nueva)
        Mensajes::MsgBox(QStringLiteral("La Parcela ") + nombre + QStringLiteral(" ya esta abierta para el año ") + anio,
                         aviso);
    else
        Mensajes::MsgBox(m + QStringLiteral(" para el año ") + anio, aviso);
    return -1;
}
