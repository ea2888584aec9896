/*
 * Replaces a parcel's reference text in D_PARCELAS when its municipality or parcel code changes.
 * The columns to treat come from the common database, the old and new texts are built by one
 * routine, and each column gets its own UPDATE on BD.
 */
#include "referenciasparcela.h"

#include "sqlmodelo.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/textosql.h"
#include "platform/fallos.h"

#include <QStringList>

namespace {

// The reference columns of the open crop; 1 read, 0 none or on a failure.
short LeeCamposRefParcela(QStringList &columnas)
{
    columnas.clear();
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(
            QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = ")
            + NumeroSQL(int(Globales::NoCultivoActual))
            + QStringLiteral(" AND (TIPOENTRADA = 14 or TIPOENTRADA = 15) "));
        if (rs.Eof())
            return 0;
        // The column number is the last two characters of CODDATO: a code ending in "07" gives 7.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            columnas << ColumnaDato(rs.Text(QStringLiteral("CODDATO")).right(2).toInt());
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

QString ComponeRefParcela(const QString &nombre, const QString &prov, const QString &term, const QString &parc)
{
    QString r = nombre;
    // The stored texts are compared for equality, so this width must match theirs to the
    // character. A 3-character name gets 18 blanks; one of 21 or more gets none and the province
    // follows at once.
    if (r.size() <= 20)
        r = r.leftJustified(21, QLatin1Char(' '));
    return r + prov + QLatin1Char('-') + term + QLatin1Char('-') + parc;
}

} // namespace

void RecodificaReferencias(BDatos &BD, const QString &NomParcela, const QString &CodProv,
                           const QString &CodTermAntes, const QString &CodTermDespues,
                           const QString &CodParcAntes, const QString &CodParcDespues)
{
    QStringList columnas;
    // The result can be ignored: without columns the loop below does nothing.
    LeeCamposRefParcela(columnas);
    const QString antes = ComponeRefParcela(NomParcela, CodProv, CodTermAntes, CodParcAntes);
    const QString despues = ComponeRefParcela(NomParcela, CodProv, CodTermDespues, CodParcDespues);
    try {
        for (const QString &columna : columnas) {
            // A column name is pasted into the statement as an identifier, so it is checked
            // against the table first.
            CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), columna);
            const QString col = QStringLiteral("D_PARCELAS.") + NombreSQL(columna);
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + col + QStringLiteral(" = ") + TextoSQL(despues)
                        + QStringLiteral(" WHERE ") + col + QStringLiteral(" = ") + TextoSQL(antes)
                        + QLatin1Char(' '));
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
