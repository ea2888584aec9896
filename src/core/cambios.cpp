/*
 * Changes many rows at once, mostly through SQL run on the caller's database.
 * BorraParcelasMarcadas and BorraDatosPrivados first collect their statements in a list and hand
 * it to ejecutaTodo, so nothing is written until the list is complete and one failure undoes it
 * all. The marking commands run their statements directly and carry on after an ErrorBD.
 * ColumnasDatosPrivados reads from Globales::BDCmn, not from the database being stripped, which
 * columns BorraDatosPrivados must empty for the open crop.
 */
#include "cambios.h"

#include "basesdatos.h"
#include "cultivoactual.h"
#include "diccionariocampos.h"
#include "textosql.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/salvoexistente.h"
#include "platform/transaccion.h"

namespace {

QString columnaDato(int numero)
{
    return QStringLiteral("DATO") + QString::number(numero);
}

// The names end up in the SET part of an UPDATE, where a column may be named only once; they are
// compared without case, as SQL does.
void anadeSinRepetir(QStringList &lista, const QString &columna)
{
    if (!columna.isEmpty() && !lista.contains(columna, Qt::CaseInsensitive))
        lista.append(columna);
}

// Runs the statements in one transaction; on failure everything is undone
// and the error goes on to the caller.
void ejecutaTodo(BDatos &BD, const QStringList &sentencias)
{
    EnTransaccion(BD, [&] {
        for (const QString &s : sentencias)
            BD.Ejecutar(s);
    });
}

// Tables whose every row is personal or commercial data of persons, farms,
// operators and their machines.
const char *const kTablasPrivadas[] = {
    "D_AGENDA",     "D_AGENDA2",    "D_CUADERNOS",  "D_PLANOS",      "D_OPIs",        "D_MAQUINAS",
    "D_MAQUINAREV2", "ExplMAQUINAS", "ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt",
};

} // namespace

// The order matters: the first UPDATE also reaches the reference parcel when it belongs to the
// unit, and the second then replaces its text with the mark. Each has its own try, so the mark is
// still attempted when the first one fails.
void MarcaParcelaReferencia(BDatos &BD, const QString &ValorUHC, short NoColumnaRef,
                            const QString &TextoRef, short Anio)
{
    const QString columna = QStringLiteral("D_PARCELAS.") + columnaDato(NoColumnaRef);
    try {
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + columna + QStringLiteral(" = ") + TextoSQL(TextoRef)
                    + QStringLiteral(" WHERE D_PARCELAS.") + columnaDato(Globales::NoDatoUHC) + QStringLiteral(" = ")
                    + TextoSQL(ValorUHC) + QStringLiteral(" AND D_PARCELAS.ANIO = ") + NumeroSQL(int(Anio)));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    // Positions count from 0, so the first 21 characters are skipped; a text no longer than that
    // gives an empty key.
    const QString clave = TextoRef.mid(21).trimmed();
    try {
        // Only the key and the year are compared here, not the unit, so a reference parcel of
        // another unit is marked too.
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + columna
                    + QStringLiteral(" = '(X - Parcela de referencia)' WHERE D_PARCELAS.CODIGOPT = ")
                    + TextoSQL(clave) + QStringLiteral(" AND D_PARCELAS.ANIO = ") + NumeroSQL(int(Anio)));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

void InvierteMarcas(BDatos &BD)
{
    try {
        // Comparing Null with True gives Null, which IIf takes as not true, so an unset mark
        // becomes True; a plain Not would leave it Null.
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = IIf(MARCA = True, False, True)"));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

short BorraParcelasMarcadas(BDatos &BD)
{
    QStringList sentencias;
    // The mark is read from D_PARCELAS, so each table is joined to it by campaign, parcel,
    // municipality and province; leaving one out could also delete records of unmarked parcels
    // that share the rest. The pieces joined with + form one statement.
    for (const char *tabla : {"D_MUESTREOS", "D_OPC", "D_ANALISIS"}) {
        const QString t = QString::fromLatin1(tabla);
        sentencias << QStringLiteral("DELETE %1.* ").arg(t)
                + QStringLiteral("FROM D_PARCELAS INNER JOIN %1 ON (D_PARCELAS.ANIO = %1.CAMPAÑA) AND "
                                 "(D_PARCELAS.CODPARCELA = %1.CODPARCELA) ")
                      .arg(t)
                + QStringLiteral("AND (D_PARCELAS.CODTERMINO = %1.CODTERMINO) AND (D_PARCELAS.CODPROVINCIA = "
                                 "%1.CODPROVINCIA)")
                      .arg(t)
                + QStringLiteral("WHERE (D_PARCELAS.MARCA = True) ");
    }
    // The enclosures go too, or they would come back with a later campaign
    // of the same key. The records go while their parcel rows still carry the mark.
    sentencias << QStringLiteral("DELETE * FROM zRELPARCELAS_SIG3 WHERE EXISTS (SELECT 1 FROM D_PARCELAS "
                                 "WHERE D_PARCELAS.MARCA = True AND D_PARCELAS.CODIGOPT = zRELPARCELAS_SIG3.CODIGOPT "
                                 "AND D_PARCELAS.ANIO = zRELPARCELAS_SIG3.AÑOC) ");
    sentencias << QStringLiteral("DELETE * FROM D_PARCELAS WHERE (D_PARCELAS.MARCA = True) ");
    try {
        ejecutaTodo(BD, sentencias);
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}

ColumnasPrivadas ColumnasDatosPrivados()
{
    ColumnasPrivadas r;
    for (short n : {Globales::NoDatoCuaderno, Globales::NoDatoNifTecnico, Globales::NoDatoIdDato22,
                    Globales::NoDatoTitular, Globales::NoDatoCifNifTitular})
        if (n > 0)
            anadeSinRepetir(r.parcelas, columnaDato(n));
    // Both indices start at 1; 1 to 25 is also the range the two queries below select by
    // CAMPOAGENDA.
    for (int d = 1; d <= 25; ++d)
        for (int k = 1; k <= 2; ++k)
            anadeSinRepetir(r.parcelas, Globales::CamposAgenda[size_t(d)][size_t(k)]);

    const QString cultivo = NumeroSQL(int(Globales::NoCultivoActual));
    // Parcel data the crop fills from the agenda (persons and companies).
    Recordset rp = Globales::BDCmn.AbreStatic(
        QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = ") + cultivo
        + QStringLiteral(" AND CAMPOAGENDA >= 1 AND CAMPOAGENDA <= 25"));
    for (; !rp.Eof(); rp.MoveNext()) {
        // Here CODDATO is a text whose last two characters are the number: an ending of "07" gives
        // DATO7. An ending that is no number reads as 0 and is skipped. The CODDATO of X_OPCcmn,
        // further down, is read whole as a number instead.
        const int n = rp.Text(QStringLiteral("CODDATO")).right(2).toInt();
        if (n > 0)
            anadeSinRepetir(r.parcelas, columnaDato(n));
    }

    // Treatment headers: machine, applicator company and applicator.
    for (int n : {6, 7, 8})
        r.operaciones.append({QStringLiteral("TRATFA0"), columnaDato(n)});
    // Operation data filled from the agenda, from the description rows each
    // operation type of the crop uses.
    Recordset ro = Globales::BDCmn.AbreStatic(
        QStringLiteral("SELECT X_OPCcmn.TIPOMUESTREO, X_OPCcmn.CODDATO FROM B_OPCcmn INNER JOIN X_OPCcmn ON "
                       "(B_OPCcmn.TIPOMUESTREO = X_OPCcmn.TIPOMUESTREO) AND (B_OPCcmn.CODCULT = X_OPCcmn.NoCULTIVO) "
                       "WHERE B_OPCcmn.NoCULTIVO = ")
        + cultivo + QStringLiteral(" AND X_OPCcmn.CAMPOAGENDA >= 1 AND X_OPCcmn.CAMPOAGENDA <= 25"));
    // The join goes through CODCULT, so an operation type of this crop may take its description
    // rows from another crop's number in X_OPCcmn.
    for (; !ro.Eof(); ro.MoveNext()) {
        const QPair<QString, QString> p(ro.Text(QStringLiteral("TIPOMUESTREO")),
                                        columnaDato(ro.Field(QStringLiteral("CODDATO")).toInt()));
        // The query may return TRATFA0 with 6, 7 or 8 again; a repeated pair would name the column
        // twice in one SET.
        if (!r.operaciones.contains(p))
            r.operaciones.append(p);
    }
    return r;
}

short BorraDatosPrivados(BDatos &BD)
{
    try {
        // Read before any statement is built: if BDCmn fails, the catch below returns 0 with BD
        // untouched.
        const ColumnasPrivadas columnas = ColumnasDatosPrivados();
        QStringList sentencias;
        if (BD.ExisteTabla(QStringLiteral("D_PARCELAS"))) {
            QStringList asignaciones;
            // One unknown column would make the whole UPDATE fail, and with it the transaction.
            for (const QString &c : columnas.parcelas)
                if (BD.ExisteColumna(QStringLiteral("D_PARCELAS"), c))
                    asignaciones << QStringLiteral("D_PARCELAS.") + c + QStringLiteral(" = Null");
            if (!asignaciones.isEmpty())
                sentencias << QStringLiteral("UPDATE D_PARCELAS SET ") + asignaciones.join(QStringLiteral(", "));
        }
        if (BD.ExisteTabla(QStringLiteral("D_OPC"))) {
            QStringList tipos;
            for (const auto &p : columnas.operaciones)
                if (!tipos.contains(p.first))
                    tipos << p.first;
            // The columns to empty differ by operation type, so each type gets its own UPDATE:
            // DATO6 is emptied in TRATFA0 rows, but elsewhere only if that type lists it too.
            for (const QString &tipo : tipos) {
                QStringList asignaciones;
                for (const auto &p : columnas.operaciones)
                    if (p.first == tipo && BD.ExisteColumna(QStringLiteral("D_OPC"), p.second))
                        asignaciones << QStringLiteral("D_OPC.") + p.second + QStringLiteral(" = Null");
                if (!asignaciones.isEmpty())
                    sentencias << QStringLiteral("UPDATE D_OPC SET ") + asignaciones.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = ") + TextoSQL(tipo);
            }
            sentencias << QStringLiteral("DELETE * FROM D_OPC WHERE D_OPC.TIPOMUESTREO = 'XCOMPRA' ")
                       << QStringLiteral("DELETE * FROM D_OPC WHERE D_OPC.TIPOMUESTREO = 'XVENTA' ");
        }
        for (const char *tabla : kTablasPrivadas)
            if (BD.ExisteTabla(QString::fromLatin1(tabla)))
                sentencias << QStringLiteral("DELETE * FROM ") + QString::fromLatin1(tabla) + QLatin1Char(' ');
        ejecutaTodo(BD, sentencias);
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se han podido borrar los datos personales: ") + e.Description(),
                         Mensajes::vbCritical);
        return 0;
    }
}

void ReiniciaDatosFijos(std::vector<float> &Valores, short MaxDatos)
{
    // Entry 0 is left alone, and the shorter limit wins: MaxDatos 10 with a vector of 6 sets
    // entries 1 to 5.
    for (int i = 1; i <= MaxDatos && size_t(i) < Valores.size(); ++i)
        Valores[size_t(i)] = -1;
}

void AnadeProvinciaTermino(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                           const QString &DescProvincia, const QString &CodTermino, const QString &DescTermino)
{
    const bool provincias = Tabla.compare(QLatin1String("B_PROVINCIAS"), Qt::CaseInsensitive) == 0;
    const bool terminos = Tabla.compare(QLatin1String("B_TERMINOS"), Qt::CaseInsensitive) == 0;
    if (!provincias && !terminos)
        return;
    AnadeSalvoExistente([&] {
        // The condition 1 = 0 matches no row: the record set is opened only to add one, with no
        // search for an existing row. The table name is one of two literals, so Tabla itself never
        // enters the SQL.
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM ")
                                      + (provincias ? QStringLiteral("B_PROVINCIAS") : QStringLiteral("B_TERMINOS"))
                                      + QStringLiteral(" WHERE 1 = 0"));
        rs.AddNew();
        rs.SetField(QStringLiteral("CODPROVINCIA"), CodProvincia);
        if (provincias) {
            rs.SetField(QStringLiteral("DESCPROVINCIA"), DescProvincia);
        } else {
            rs.SetField(QStringLiteral("CODTERMINO"), CodTermino);
            rs.SetField(QStringLiteral("DESCTERMINO"), DescTermino);
        }
        rs.Update();
    });
}
