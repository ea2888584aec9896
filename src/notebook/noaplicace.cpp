/*
 * Builds the placeholder operations of the record sheets in a temporary table, offers them to
 * readers joined with the stored ones, and removes them again. The three entry points share no
 * state but that table, and each asks hayTabla about it on the connection it is given. OrigenOPCCE
 * answers for the moment of the call, so its text must be taken after the placeholders are made
 * and not used once they are dropped.
 */
#include "noaplicace.h"

#include "parcelasce.h"

#include "core/diascampania.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"

namespace {

const QString kTabla = QStringLiteral("temp.Z_NOAPLICA");

bool hayTabla(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreStatic(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'Z_NOAPLICA'"));
        return !rs.Eof() && rs.Field(0).toInt() > 0;
    } catch (const ErrorBD &) {
        return false;
    }
}

} // namespace

int CreaRegistrosNoAplica(BDatos &BD, const QList<FilaVista> &Parcelas, const QDate &Fecha, short Campania)
{
    try {
        // WHERE 0 copies the columns but no row, so both halves of the union in OrigenOPCCE have
        // the same columns in the same order.
        if (!hayTabla(BD))
            BD.Ejecutar(QStringLiteral("CREATE TEMP TABLE Z_NOAPLICA AS SELECT * FROM main.D_OPC WHERE 0"));
        BD.Ejecutar(QStringLiteral("DELETE FROM ") + kTabla);
    } catch (const ErrorBD &) {
        AnotaFallo();
        return -1;
    }
    const short y = short(Fecha.year());
    const short d = short(Fecha.dayOfYear());
    int escritos = 0;
    for (const FilaVista &f : Parcelas) {
        // The key is cut by position below: characters 0-1, 3-5 and from 7 on; those at 2 and 6
        // are left out.
        const QString clave = f.textos.value(3);
        for (const auto &[columna, tipo] : {std::pair{9, "TRATFA0"}, std::pair{10, "FERTILI"}}) {
            if (f.textos.value(columna) != NoAplicaMayus)
                continue;
            const bool fert = QLatin1String(tipo) == QLatin1String("FERTILI");
            try {
                // DIAJES is the year times 1000 plus the day of the year: 01/02/2024 gives
                // 2024032. A row that fails is noted and not counted, and the others still go in.
                BD.Ejecutar(QStringLiteral("INSERT INTO ") + kTabla
                                + QStringLiteral(" (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, TIPOMUESTREO, "
                                                 "DIAJUL, DIAJES, DIAJUT, CAMPAÑA, ANIO, DIAORD, DIAOR2, DATOCLAVE, "
                                                 "DATO1, DATO2, DATO7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {clave, clave.mid(0, 2), clave.mid(3, 3), clave.mid(7), QLatin1String(tipo), int(d),
                             int(y) * 1000 + d, DiaJut(Fecha), int(Campania), int(y), int(DiaOrden(d, y)),
                             int(DiaOrden2(d, y, Campania)), QStringLiteral("~") + NoAplica, NoAplica,
                             fert ? QVariant(QStringLiteral("FERTIR")) : QVariant(),
                             fert ? QVariant(QStringLiteral("9")) : QVariant()});
                ++escritos;
            } catch (const ErrorBD &) {
                AnotaFallo();
            }
        }
    }
    return escritos;
}

QString OrigenOPCCE(BDatos &BD)
{
    if (!hayTabla(BD))
        return QStringLiteral("D_OPC");
    return QStringLiteral("(SELECT * FROM main.D_OPC UNION ALL SELECT * FROM ") + kTabla + QStringLiteral(") AS D_OPC");
}

void BorraRegistrosNoAplica(BDatos &BD)
{
    try {
        if (hayTabla(BD))
            BD.Ejecutar(QStringLiteral("DROP TABLE Z_NOAPLICA"));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    // A try of its own, so that a failed drop does not keep the older stored rows from being
    // deleted.
    try {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_OPC WHERE DATOCLAVE = ?"), {QStringLiteral("~") + NoAplica});
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}
