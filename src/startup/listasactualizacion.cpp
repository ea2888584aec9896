/*
 * Data steps that bring a parcel database up to date: value lists are copied in from the auxiliary
 * and common databases, and stored rows are renamed, merged, moved or recalculated to match. The
 * functions are independent and run on the BDatos they are given, while BDAux, BDCmn and
 * NoDatoSuperficie are shared globals that must be set up beforehand. Errors raised while reading
 * or writing rows are caught and logged, so a caller gets no sign that a step stopped early. No
 * transaction is opened here, so this code does not undo what was written before a failure.
 */
#include "listasactualizacion.h"

#include "core/basesdatos.h"
#include "core/calculos.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "core/textosql.h"

#include "model/registrosdia.h"
#include "platform/fallos.h"

#include <QStringList>

#include <cmath>

using namespace Globales;

namespace {

// Appends every row of Origen to Destino, field i to field i; rows the
// destination refuses are skipped.
void anadePorPosicion(const Recordset &origenConst, Recordset &destino)
{
    // Walking the rows moves the cursor, hence the cast. The caller's recordset is left at its
    // end.
    Recordset &origen = const_cast<Recordset &>(origenConst);
    // Fields pair up by position, not by name, so both tables need the same column order. Extra
    // columns on either side are ignored.
    const int campos = std::min(origen.FieldCount(), destino.FieldCount());
    for (; !origen.Eof(); origen.MoveNext()) {
        try {
            destino.AddNew();
            for (int i = 0; i < campos; ++i) {
                // A refused field is logged and the row is still saved with the remaining fields.
                try {
                    destino.SetField(i, origen.Field(i));
                } catch (const std::exception &) {
                    AnotaFallo();
                }
            }
            destino.Update();
        } catch (const std::exception &) {
            // The pending row has to be dropped before the next AddNew; the cancel may fail too,
            // and that must not end the copy.
            Tolera([&] { destino.CancelUpdate(); });
        }
    }
}

// Runs the statements in order; the first failure ends the run.
void ejecutaHastaFallo(BDatos &bd, const QStringList &sentencias)
{
    // Exceptions pass to the caller, which relies on this to keep later statements from running on
    // half-prepared data.
    for (const QString &s : sentencias)
        bd.Ejecutar(s);
}

} // namespace

void AnadeValorLista(BDatos &BD, const QString &Tabla, const QString &TipoOPC, const QString &CodDato,
                     const QString &Valor)
{
    if (!BD.ExisteTabla(Tabla))
        return;
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM ") + NombreSQL(Tabla));
        try {
            rs.AddNew();
            // In Z_DATOS_OPC a value is identified by TIPOOPC and a numeric CODDATO. Other lists
            // store CODDATO as given, and TipoOPC is not used for them.
            if (Tabla.compare(QStringLiteral("Z_DATOS_OPC"), Qt::CaseInsensitive) == 0) {
                rs.SetField(QStringLiteral("TIPOOPC"), TipoOPC);
                rs.SetField(QStringLiteral("CODDATO"), int(ValorNumerico(CodDato, 0)));
            } else {
                rs.SetField(QStringLiteral("CODDATO"), CodDato);
            }
            rs.SetField(QStringLiteral("DESCDATO"), Valor);
            rs.Update();
        } catch (const std::exception &) {
            Tolera([&] { rs.CancelUpdate(); });
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CopiaListaValores(BDatos &BD, const QString &Lista, const QString &Codigo)
{
    // Lists come from BDAux by default. The two names ending in 2 are not tables but aliases: they
    // select the table without the 2 in BDCmn, and the copy also goes to that plain name in BD.
    BDatos *fuente = &BDAux;
    QString tabla = Lista;
    if (Lista.compare(QStringLiteral("Z_DATOS_PAR2"), Qt::CaseInsensitive) == 0) {
        fuente = &BDCmn;
        tabla = QStringLiteral("Z_DATOS_PAR");
    } else if (Lista.compare(QStringLiteral("Z_DATOS_OPC2"), Qt::CaseInsensitive) == 0) {
        fuente = &BDCmn;
        tabla = QStringLiteral("Z_DATOS_OPC");
    }
    try {
        if (!fuente->ExisteTabla(tabla) || !BD.ExisteTabla(tabla))
            return;
        QString sql = QStringLiteral("SELECT * FROM ") + NombreSQL(tabla) + QStringLiteral(" ");
        // The code filters only these two tables, by CODDATO or by TIPOOPC. For another table, or
        // with an empty code, every row is copied.
        if (!Codigo.isEmpty()) {
            if (tabla.compare(QStringLiteral("Z_DATOS_PAR"), Qt::CaseInsensitive) == 0)
                sql += QStringLiteral("WHERE CODDATO = ") + TextoSQL(Codigo) + QStringLiteral(" ");
            else if (tabla.compare(QStringLiteral("Z_DATOS_OPC"), Qt::CaseInsensitive) == 0)
                sql += QStringLiteral("WHERE TIPOOPC = ") + TextoSQL(Codigo) + QStringLiteral(" ");
        }
        Recordset origen = fuente->AbreStatic(sql);
        if (origen.Eof())
            return;
        // Rows are appended and existing ones stay, so a caller that wants to replace a list must
        // delete its old rows first.
        Recordset destino = BD.AbreDynamic(QStringLiteral("SELECT * FROM ") + NombreSQL(tabla) + QStringLiteral(" "));
        anadePorPosicion(origen, destino);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CopiaValorOPC(BDatos &BD, const QString &TipoOPC, short CodDato)
{
    try {
        // The row is looked up by both parts of its key; if BDAux lacks it, BD is left untouched.
        Recordset origen = BDAux.AbreStatic(QStringLiteral("SELECT * FROM Z_DATOS_OPC ") + QStringLiteral("WHERE TIPOOPC = ")
                                            + TextoSQL(TipoOPC) + QStringLiteral(" AND CODDATO = ")
                                            + NumeroSQL(int(CodDato)) + QStringLiteral(" "));
        if (origen.Eof())
            return;
        Recordset destino = BD.AbreDynamic(QStringLiteral("SELECT * FROM Z_DATOS_OPC "));
        anadePorPosicion(origen, destino);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void RenombraZonasArroz(BDatos &BD)
{
    try {
        // The old P43 list goes first because the copy only appends; otherwise old and new zone
        // names would stand side by side.
        BD.Ejecutar(QStringLiteral("DELETE * FROM Z_DATOS_PAR WHERE CODDATO = 'P43' "));
        CopiaListaValores(BD, QStringLiteral("Z_DATOS_PAR"), QStringLiteral("P43"));
        // The asterisk is the Access wildcard: rows are matched by the zone code at the start,
        // whatever name follows it, and the whole text is replaced.
        ejecutaHastaFallo(BD, {QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO43 = 'CA/AR/01 JANDA NORTE' WHERE "
                                              "D_PARCELAS.DATO43 LIKE 'CA/AR/01*' "),
                               QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO43 = 'CA/AR/02 JANDA SUR' WHERE "
                                              "D_PARCELAS.DATO43 LIKE 'CA/AR/02*' ")});
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void RenombraZonasRemolacha(BDatos &BD)
{
    // Two old zones become one, for 2013 only. A 2013 row with 'SE/RM/04 LAS CABEZAS' moves to
    // zone 03, while the same text in 2012 stays.
    const QString set = QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO56 = 'SE/RM/03 CAMPIÑA DE LEBRIJA-LAS CABEZAS' ");
    const QString anio = QStringLiteral("AND D_PARCELAS.ANIO = 2013 ");
    try {
        ejecutaHastaFallo(BD, {set + QStringLiteral("WHERE D_PARCELAS.DATO56 = 'SE/RM/03 CAMPIÑA DE LEBRIJA' ") + anio,
                               set + QStringLiteral("WHERE D_PARCELAS.DATO56 = 'SE/RM/04 LAS CABEZAS' ") + anio});
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void RecalculaDosisRecoleccion(BDatos &BD, short NoCultivo)
{
    // The first two columns are required and the rest optional; crop 8 alone has a fourth. The
    // order matters, since it becomes the argument order of GuardaDosisCultivo.
    QStringList columnas;
    switch (NoCultivo) {
    case 8: columnas = {QStringLiteral("DATO2"), QStringLiteral("DATO3"), QStringLiteral("DATO7"), QStringLiteral("DATO6")}; break;
    case 10: columnas = {QStringLiteral("DATO17"), QStringLiteral("DATO18"), QStringLiteral("DATO19")}; break;
    case 11: columnas = {QStringLiteral("DATO2"), QStringLiteral("DATO3"), QStringLiteral("DATO7")}; break;
    default: return;
    }
    Recordset rs;
    try {
        rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'RECOLEC' AND ") + columnas[0]
                            + QStringLiteral(" Is Not Null AND ") + columnas[1] + QStringLiteral(" Is Not Null "));
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            // Declared inside the loop so that an optional value missing in this row stays empty
            // instead of keeping the one from the row before.
            QString e[4];
            const QString a = rs.Text(columnas[0]);
            const QString b = rs.Text(columnas[1]);
            // The query excludes only Null, so empty or non-numeric text is filtered out here.
            if (!EsNumerico(a) || !EsNumerico(b))
                continue;
            e[0] = a;
            e[1] = b;
            const QString c3 = rs.Text(columnas[2]);
            if (EsNumerico(c3))
                e[2] = c3;
            if (columnas.size() > 3) {
                const QString c4 = rs.Text(columnas[3]);
                if (EsNumerico(c4))
                    e[3] = c4;
            }
            GuardaDosisCultivo(QStringLiteral("ACTUALIZA"), e[0], e[1], e[2], e[3], rs);
        } catch (const std::exception &) {
            // Drops any edit left open on the failed row so that the loop can move on.
            Tolera([&] { rs.CancelUpdate(); });
        }
    }
}

void FundeDato9Siembra(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreDynamic(
            QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA' AND DATO9 Is Not Null AND DATO9 <> ''  "));
        // With no DATO9 to merge, the clearing statement at the end is not needed either.
        if (rs.Eof())
            return;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString d9 = rs.Text(QStringLiteral("DATO9"));
            const QString d4 = rs.Text(QStringLiteral("DATO4"));
            // Equal texts, ignoring case and outer spaces, need no merge; their DATO9 is still
            // cleared below.
            if (d9.trimmed().toUpper() == d4.trimmed().toUpper())
                continue;
            rs.Edit();
            // An empty DATO4 takes DATO9 as it is. Otherwise "A" and "B" become "A / B", cut to 74
            // characters.
            if (d4.trimmed().isEmpty())
                rs.SetField(QStringLiteral("DATO4"), d9);
            else
                rs.SetField(QStringLiteral("DATO4"), (d4 + QStringLiteral(" / ") + d9).left(74));
            rs.Update();
        }
        // Must follow the loop: an error in any row jumps past it, so no DATO9 is erased before
        // its text has been merged.
        BD.Ejecutar(QStringLiteral("UPDATE D_OPC SET D_OPC.DATO9 = Null WHERE D_OPC.TIPOMUESTREO = 'SIEMBRA' "));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CopiaVariedadesSiembra(BDatos &BD, short NoCultivo)
{
    // The number of the DATO column of D_OPC that each crop's sowing rows are read from. Crops not
    // listed have nothing to copy.
    short columna = 0;
    switch (NoCultivo) {
    case 5: columna = 8; break;
    case 8: columna = 5; break;
    case 10: columna = 15; break;
    case 11: columna = 10; break;
    case 12: columna = 11; break;
    case 15: columna = 11; break;
    default: return;
    }
    CreaSiembras2DeDato(BD, columna);
}

void CreaSiembras2DeDato(BDatos &BD, short Columna)
{
    // Column 8 gives "DATO8". The name serves both in the query and as the field that
    // CreaSiembra2DeOPC is told to use.
    const QString campo = QStringLiteral("DATO") + NumeroSQL(int(Columna));
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA' AND ") + campo
                                     + QStringLiteral(" Is Not Null AND ") + campo + QStringLiteral(" <> '' "));
        // Any answer other than "1" ends the whole run, not just this row; the sowings after it
        // are not processed.
        for (; !rs.Eof(); rs.MoveNext())
            if (CreaSiembra2DeOPC(BD, rs, campo) != QStringLiteral("1"))
                return;
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void RenombraVariedadesAlgodon(BDatos &BD)
{
    // Old spelling first, new one second. No new spelling is also an old one in the list, so the
    // order of the pairs does not matter.
    static const char *const pares[][2] = {{"BETICA", "BÉTICA"},         {"C 310", "C-310"},
                                           {"CREMA 111", "CREMA-111"},   {"VICKY", "VIKY"},
                                           {"AFRICA", "APHRICA"},        {"ACALA SJ 2", "ACALA SJ-2"}};
    try {
        // The list entry is replaced from BDAux before the stored rows are renamed; a failed
        // delete skips both the copy and the renaming.
        BD.Ejecutar(QStringLiteral("DELETE * FROM Z_DATOS_OPC WHERE TIPOOPC = 'SIEMBRA' AND CODDATO = 1 "));
        CopiaValorOPC(BD, QStringLiteral("SIEMBRA"), 1);
        for (const auto &p : pares) {
            const QString viejo = TextoSQL(QString::fromUtf8(p[0]));
            const QString nuevo = TextoSQL(QString::fromUtf8(p[1]));
            // The variety is kept in two places, DATO1 of the sowing rows and DATO21 of the
            // parcels, and both must change together to stay equal.
            BD.Ejecutar(QStringLiteral("UPDATE D_OPC SET D_OPC.DATO1 = ") + nuevo
                        + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = 'SIEMBRA' AND D_OPC.DATO1 = ") + viejo
                        + QStringLiteral(" "));
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET D_PARCELAS.DATO21 = ") + nuevo
                        + QStringLiteral(" WHERE D_PARCELAS.DATO21 = ") + viejo + QStringLiteral(" "));
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CalculaDosisFertilizante(BDatos &BD)
{
    try {
        // Only rows with an empty DATO6 are taken, so a dose already present is never overwritten
        // and a second run passes over the rows filled by the first.
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI' AND DATO14 Is "
                                                     "Not Null AND (DATO6 Is Null OR DATO6 = '') "));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QStringList partes = rs.Text(QStringLiteral("DATO14")).split(QLatin1Char('-'));
            // DATO14 must hold exactly three parts, as in "8-15-15"; any other form is skipped.
            if (partes.size() != 3)
                continue;
            double riqueza[3];
            double suma = 0;
            for (int i = 0; i < 3; ++i) {
                const QString t = partes[i].trimmed();
                // A part that is not a number counts as 0 and so cannot become a divisor below.
                riqueza[i] = EsNumerico(t) ? NumeroDeTexto(t) : 0;
                suma += riqueza[i];
            }
            if (suma <= 0)
                continue;
            static const char *const cantidades[3] = {"DATO7", "DATO8", "DATO9"};
            double dosis = 0;
            for (int i = 0; i < 3; ++i) {
                const QString t = rs.Text(QString::fromLatin1(cantidades[i])).trimmed();
                const double cantidad = EsNumerico(t) ? NumeroDeTexto(t) : 0;
                // The first of DATO7, DATO8 and DATO9 with both a quantity and a richness above 0
                // decides the dose. With "8-15-15" and DATO7 = 40 the result is 40 * 100 / 8 =
                // 500; DATO8 and DATO9 are then not looked at.
                if (riqueza[i] > 0 && cantidad > 0) {
                    dosis = cantidad * 100 / riqueza[i];
                    break;
                }
            }
            if (dosis > 0) {
                rs.Edit();
                rs.SetField(QStringLiteral("DATO6"), TextoNumero(RedondeaPar(dosis, 2)));
                rs.Update();
            }
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void RecortaRecintosSIG3(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT RECINTO FROM zRELPARCELAS_SIG3"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(QStringLiteral("RECINTO"));
            const QString r = v.toString();
            // Only longer values are rewritten: "123" becomes "12", while Null and texts of one or
            // two characters stay.
            if (!v.isNull() && r.size() > 2) {
                rs.Edit();
                rs.SetField(QStringLiteral("RECINTO"), r.left(2));
                rs.Update();
            }
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void MueveDatosMuestreoU(BDatos &BD)
{
    try {
        // The order keeps the values: DATO1 is saved in DATO16 before DATO12 replaces it, and
        // DATO12 is cleared last. With DATO1 = 5 and DATO12 = 7, the row ends with DATO16 = 5,
        // DATO1 = 7 and DATO12 Null. Run it once per database: a second run would put 7 in DATO16
        // and Null in DATO1.
        ejecutaHastaFallo(BD, {QStringLiteral("UPDATE D_MUESTREOS SET D_MUESTREOS.DATO16 = D_MUESTREOS.DATO1 WHERE "
                                              "D_MUESTREOS.TIPOMUESTREO = 'U' "),
                               QStringLiteral("UPDATE D_MUESTREOS SET D_MUESTREOS.DATO1 = D_MUESTREOS.DATO12 WHERE "
                                              "D_MUESTREOS.TIPOMUESTREO = 'U' "),
                               QStringLiteral("UPDATE D_MUESTREOS SET D_MUESTREOS.DATO12 = Null WHERE "
                                              "D_MUESTREOS.TIPOMUESTREO = 'U' ")});
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CopiaSuperficieTratada(BDatos &BD)
{
    // Zero or less means there is no surface column to copy from.
    if (NoDatoSuperficie <= 0)
        return;
    try {
        // Rows pair up by parcel code and by CAMPAÑA against the parcel's ANIO, so each treatment
        // takes the surface of its own season. With NoDatoSuperficie = 12 the source is
        // [D_PARCELAS].[DATO12]. Only TRATFA0 rows whose DATO14 is the text '100' are changed.
        BD.Ejecutar(QStringLiteral("UPDATE D_OPC INNER JOIN D_PARCELAS ON (D_OPC.CAMPAÑA = D_PARCELAS.ANIO) AND "
                                   "(D_OPC.CODIGOPT = D_PARCELAS.CODIGOPT) ")
                    + QStringLiteral("SET D_OPC.DATO13 = [D_PARCELAS].[") + QStringLiteral("DATO")
                    + NumeroSQL(int(NoDatoSuperficie)) + QStringLiteral("] ")
                    + QStringLiteral("WHERE D_OPC.TIPOMUESTREO = 'TRATFA0' AND D_OPC.DATO14 = '100'"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
