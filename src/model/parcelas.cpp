/*
 * Recodes, duplicates, deletes, looks up and marks parcels by SQL on the tables of TablasHoja, 1
 * to 4, the first being D_PARCELAS. A parcel is identified there both by separate code columns and
 * by the joined key CODIGOPT, so a change of code has to write both. Recoding and deleting also
 * reach zRELPARCELAS_SIG3, which is searched by the joined key; these and duplicating run in one
 * transaction each. Selection marks are in MARCA and the cycle in MARCA2, both in D_PARCELAS.
 */
#include "parcelas.h"

#include "clrecintos.h"
#include "sqlmodelo.h"

#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/textosql.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

using namespace Globales;

namespace {

QString Clave(const QString &prov, const QString &term, const QString &parc)
{
    // Compared for equality with stored CODIGOPT values, so it must match what
    // LlenaParcelaCampania writes: "30", "016" and "005-00012" give "30-016-005-00012".
    return prov + QLatin1Char('-') + term + QLatin1Char('-') + parc;
}

// The year column of a record table: ANIO in D_PARCELAS, CAMPAÑA in the
// dated tables.
QString ColumnaAnio(int hoja)
{
    return hoja == 1 ? QStringLiteral("ANIO") : QStringLiteral("CAMPAÑA");
}

// The rows of a parcel in a record table, of one year when anio is not 0.
QString CondicionParcela(int hoja, const QString &prov, const QString &term, const QString &parc, short anio,
                         bool conAnio)
{
    QString w = QStringLiteral(" WHERE CODPROVINCIA = ") + TextoSQL(prov) + QStringLiteral(" AND CODTERMINO = ")
                + TextoSQL(term) + QStringLiteral(" AND CODPARCELA = ") + TextoSQL(parc);
    // The flag decides, not the year: DuplicaParcela passes true and so filters even on year 0,
    // while RecodificaParcela passes Anio > 0.
    if (conAnio)
        w += QStringLiteral(" AND ") + ColumnaAnio(hoja) + QStringLiteral(" = ") + NumeroSQL(int(anio));
    return w + QLatin1Char(' ');
}

QString PatronCiclo(short ciclo)
{
    // The cycle goes last because it is the last character of a parcel code, where
    // LlenaParcelaCampania reads it too.
    return PatronCatastral() + QString::number(ciclo);
}

} // namespace

short RecodificaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                        const QString &CodParc, const QString &NuevoTermCatas, const QString &NuevoCodParc,
                        const QString &NuevoCodTerm)
{
    // A blank new municipality means that the parcel stays in its own.
    const bool cambiaTermino = !NuevoCodTerm.trimmed().isEmpty();
    const QString claveAntes = Clave(CodProv, CodTerm, CodParc);
    const QString claveNueva = Clave(CodProv, cambiaTermino ? NuevoCodTerm : CodTerm, NuevoCodParc);
    try {
        // One transaction: a failing table must not leave the parcel with
        // one code in some tables and the other in the rest.
        EnTransaccion(BD, [&] {
            for (int hoja = 1; hoja <= 4; ++hoja) {
                QString sql = QStringLiteral("UPDATE ") + TablasHoja[size_t(hoja)]
                              + QStringLiteral(" SET CODPARCELA = ") + TextoSQL(NuevoCodParc)
                              + QStringLiteral(", CODIGOPT = ") + TextoSQL(claveNueva);
                // The cadastral municipality is written only in D_PARCELAS.
                if (hoja == 1)
                    sql += QStringLiteral(", TERMCATAS = ") + TextoSQL(NuevoTermCatas);
                if (cambiaTermino)
                    sql += QStringLiteral(", CODTERMINO = ") + TextoSQL(NuevoCodTerm);
                // Searches by the old codes while the same statement sets the new ones, which
                // works because the WHERE is judged on the values before the update. With Anio 0
                // or less, the parcel is recoded in all its years.
                sql += CondicionParcela(hoja, CodProv, CodTerm, CodParc, Anio, Anio > 0);
                BD.Ejecutar(sql);
            }
            // This table is found by the joined key alone, so the key from before the change is
            // needed here.
            QString sql = QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET CODIGOPT = ") + TextoSQL(claveNueva)
                          + QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(claveAntes);
            if (Anio > 0)
                sql += QStringLiteral(" AND AÑOC = ") + NumeroSQL(int(Anio));
            BD.Ejecutar(sql);
        });
    } catch (const ErrorBD &e) {
        // By now the transaction has been undone, so the parcel keeps its old code in each table.
        // Only ErrorBD is caught; other exceptions go on to the caller.
        Mensajes::MsgBox(QStringLiteral("Error cambiando código: ") + e.Description(), Mensajes::vbOKOnly);
        return 0;
    }
    return 1;
}

void DuplicaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc, const QString &NuevoCodParc, const QString &NuevoTermCatas)
{
    const QString claveNueva = Clave(CodProv, CodTerm, NuevoCodParc);
    EnTransaccion(BD, [&] {
        for (int hoja = 1; hoja <= 4; ++hoja) {
            const QString &tabla = TablasHoja[size_t(hoja)];
            // Opened without rows, only to add to; the source is a separate static set, so the
            // rows added to the same table do not turn up in the loop.
            Recordset destino = BD.AbreDynamic(SelectSinFilas(tabla));
            Recordset origen = BD.AbreStatic(QStringLiteral("SELECT * FROM ") + tabla
                                             + CondicionParcela(hoja, CodProv, CodTerm, CodParc, Anio, true));
            while (!origen.Eof()) {
                destino.AddNew();
                // Copies by field name, whatever columns the table has. The new codes must be set
                // after this loop, which would otherwise put the old ones back.
                for (int i = 0; i < origen.FieldCount(); ++i)
                    destino.SetField(origen.FieldName(i), origen.Field(i));
                destino.SetField(QStringLiteral("CODIGOPT"), claveNueva);
                destino.SetField(QStringLiteral("CODPARCELA"), NuevoCodParc);
                if (hoja == 1)
                    destino.SetField(QStringLiteral("TERMCATAS"), NuevoTermCatas);
                destino.Update();
                origen.MoveNext();
            }
            origen.Close();
            destino.Close();
        }
    });
}

short ExisteParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS ")
                                     + WhereParcela(CodProv, CodTerm, Anio, CodParc));
        // The move raises when there are no rows, and that is the test. A query that fails also
        // answers 0, so 0 does not prove that the parcel is absent.
        rs.MoveLast();
        // Found is -1 here but 1 in ExisteCicloHorticola, so compare either result with 0.
        return -1;
    } catch (const std::exception &) {
        return 0;
    }
}

void EliminaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc)
{
    // Bound values: the same statements for every parcel (a copy deletes
    // thousands in a row).
    EnTransaccion(BD, [&] {
        // The year is matched exactly: 0 does not stand for all years here, as it does in
        // RecodificaParcela. The bound values must keep the order of the placeholders.
        for (int hoja = 1; hoja <= 4; ++hoja)
            BD.Ejecutar(QStringLiteral("DELETE * FROM ") + TablasHoja[size_t(hoja)]
                            + QStringLiteral(" WHERE CODPROVINCIA = ? AND CODTERMINO = ? AND CODPARCELA = ? AND ")
                            + ColumnaAnio(hoja) + QStringLiteral(" = ?"),
                        {CodProv, CodTerm, CodParc, int(Anio)});
        BD.Ejecutar(QStringLiteral("DELETE * FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = ? AND AÑOC = ?"),
                    {Clave(CodProv, CodTerm, CodParc), int(Anio)});
    });
}

void CopiaRecintosParcela(BDatos &BD, const QString &CodigoPT, short AnioOrigen, short AnioDestino)
{
    clRecintos recintos;
    recintos.LeeRecintos(BD, CodigoPT, QString(), AnioOrigen);
    // Changed between reading and saving: the same object, filled from the origin year, is then
    // stored under the destination year.
    recintos.AñoC = AnioDestino;
    // The destination's rows were not read: the copy replaces them.
    recintos.HuellaLeida.clear();
    recintos.GuardaRecintos(BD);
}

void MarcaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                  const QString &CodParc, qint8 Marca)
{
    // Bound values: the same statement for every parcel (a selection marks
    // thousands in a row).
    QString sql = QStringLiteral("UPDATE D_PARCELAS SET MARCA = ")
                  + (Marca != 0 ? QStringLiteral("True") : QStringLiteral("False"))
                  + QStringLiteral(" WHERE CODPROVINCIA = ? AND CODTERMINO = ?");
    // Placeholders are filled by position, so each value is added in step with its piece of SQL;
    // the optional year falls between municipality and parcel.
    QVariantList valores{CodProv, CodTerm};
    // Without a year above 0, the parcel's rows of all years are marked.
    if (Anio > 0) {
        sql += QStringLiteral(" AND ANIO = ?");
        valores << int(Anio);
    }
    sql += QStringLiteral(" AND CODPARCELA = ?");
    valores << CodParc;
    BD.Ejecutar(sql, valores);
}

void MarcaParcelasCriterio(BDatos &BD, const QString &Criterio, const QString &CodProv, const QString &CodTerm,
                           short Anio, const QString &Columna, const QString &Valor, const QString &CodParc,
                           qint8 Marca)
{
    const QString set = QStringLiteral("UPDATE D_PARCELAS SET MARCA = ")
                        + (Marca != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    // Gives the later conditions a WHERE to follow with AND. It also leaves out rows whose
    // municipality is empty or Null.
    QString sel = QStringLiteral(" WHERE CODTERMINO <> ''");
    // Both "-1" and an empty province mean all provinces.
    if (CodProv != QLatin1String("-1") && !CodProv.isEmpty())
        sel += QStringLiteral(" AND CODPROVINCIA = ") + TextoSQL(CodProv);
    if (!CodTerm.isEmpty())
        sel += QStringLiteral(" AND CODTERMINO = ") + TextoSQL(CodTerm);
    if (Anio != 0)
        sel += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio));
    const QString porParcela =
        CodParc.isEmpty() ? QString() : QStringLiteral(" AND CODPARCELA = ") + TextoSQL(CodParc);

    QString datos;
    // With "-11", an empty value or an unknown criterion no column test is added, and the
    // statement at the end marks each row the other filters admit.
    if (Valor != QLatin1String("-11") && !Valor.isEmpty()) {
        const bool igual = Criterio == QLatin1String("Igual") || Criterio == QLatin1String("YIgual");
        const bool distinto = Criterio == QLatin1String("NOIgual");
        if (igual || distinto) {
            // Columna becomes part of the SQL text, where it cannot be a bound value, so it must
            // first prove to be a column of D_PARCELAS.
            CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), Columna);
            const QString col = NombreSQL(Columna);
            if (igual) {
                datos = QStringLiteral(" AND ") + col + QStringLiteral(" = ") + TextoSQL(Valor);
            } else {
                // Null <> 'A' is not true in SQL, so rows without a value need their own
                // statement. For "NOIgual" with "A", this one marks the Null and empty rows, the
                // last one marks "B", and "A" keeps the mark it had.
                BD.Ejecutar(set + sel + QStringLiteral(" AND (") + col + QStringLiteral(" Is Null OR ") + col
                            + QStringLiteral(" = '')") + porParcela);
                datos = QStringLiteral(" AND ") + col + QStringLiteral(" <> ") + TextoSQL(Valor);
            }
        }
    }
    // Rows outside the filters keep their mark, so successive calls add up; DesmarcaParcelas
    // starts a fresh selection.
    BD.Ejecutar(set + sel + datos + porParcela);
}

void MarcaCicloHorticola(BDatos &BD, short Ciclo)
{
    // Clears the whole table first, so only parcels of the given cycle end up with a number; a
    // cycle of 0 or less just clears.
    BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA2 = Null "));
    if (Ciclo > 0)
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA2 = ") + NumeroSQL(int(Ciclo))
                    + QStringLiteral(" WHERE CODIGOPT LIKE ") + TextoSQL(PatronCiclo(Ciclo)) + QLatin1Char(' '));
}

short ExisteCicloHorticola(BDatos &BD, short Ciclo)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT LIKE ")
                                     + TextoSQL(PatronCiclo(Ciclo)) + QLatin1Char(' '));
        // Raises when no parcel matches, which gives 0; so does a query that fails.
        rs.MoveFirst();
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

void DesmarcaParcelas(BDatos &BD)
{
    // Touches only rows that need it. Null has its own test because comparing Null with False is
    // never true.
    BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = False WHERE MARCA Is Null OR MARCA <> False"));
}

void MarcaParcelasConMuestreos(BDatos &BD, short Ciclo)
{
    // The update below only sets marks, so earlier ones must go first or they would mix with the
    // result.
    DesmarcaParcelas(BD);
    // Joins on year as well as key, so samples of another campaign do not mark the row. Several
    // samples of one parcel just set the same mark again.
    QString sql = QStringLiteral("UPDATE D_PARCELAS INNER JOIN D_MUESTREOS ON (D_PARCELAS.ANIO = D_MUESTREOS.CAMPAÑA) "
                                 "AND (D_PARCELAS.CODIGOPT = D_MUESTREOS.CODIGOPT) SET D_PARCELAS.Marca = True ");
    if (Ciclo > 0)
        sql += QStringLiteral("WHERE D_PARCELAS.CODIGOPT Like ") + TextoSQL(PatronCiclo(Ciclo)) + QLatin1Char(' ');
    BD.Ejecutar(sql);
}
