/*
 * Decides whether a parcel database may be opened, and repairs it once accepted. BorraFicheroLdb
 * settles the lock file by path alone; the other functions work on an already open BDatos. The
 * crop and version checks both read the last row of 0VERSION, and the version check goes on to the
 * upgrade and then to the repairs. Failures are caught here and become a 0, a message or a log
 * entry.
 */
#include "gestionbdext.h"

#include "actualizaestructura.h"
#include "platform/bloqueobd.h"
#include "compruebaversion.h"

#include "core/diascampania.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The error a Null read as text gives.
class ErrorNulo : public std::runtime_error
{
public:
    ErrorNulo() : std::runtime_error("Uso no válido de Null") {}
};

// Sets a field of the current row; a value the field refuses is logged and
// left out.
template<typename T>
void fijaCampo(Recordset &rs, const QString &campo, T valor)
{
    Tolera([&] { rs.SetField(campo, valor); });
}

} // namespace

short BorraFicheroLdb(const QString &RutaBD)
{
    // An empty result means that no lock name could be formed from the path, which counts as not
    // cleared.
    const QString ldb = BloqueoBD::RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return 1;
    if (!QFileInfo(ldb).isFile())
        return 0;
    // A lock that a program holds means the database is open there.
    if (BloqueoBD::EnUso(RutaBD))
        return 1;
    // A file of that name that the program did not make is not a lock.
    if (!BloqueoBD::EsBloqueoPropio(ldb))
        return 0;
    return QFile::remove(ldb) ? 0 : 1;
}

short CompruebaCultivoBD(BDatos &BD, short NoCultivo)
{
    short cultivo = 0;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION "));
        rs.MoveLast();
        const QVariant v = rs.Field(QStringLiteral("sCULTIVO"));
        bool ok = false;
        cultivo = short(v.toString().trimmed().toInt(&ok));
        // Both a Null and a text that is not a number end here without a message; only a readable
        // number that differs gets one.
        if (v.isNull() || !ok)
            return 0;
    } catch (const std::exception &) {
        return 0;
    }
    if (cultivo != NoCultivo) {
        Mensajes::MsgBox(QStringLiteral("La Base de Datos seleccionada pertenece a otro cultivo o está dañada"),
                         Mensajes::vbExclamation);
        return 0;
    }
    return 1;
}

short CompruebaVersionBDext(BDatos &BD, short NoCultivo)
{
    try {
        // The inner block closes the recordset before the structure of the same database may be
        // altered.
        QString ultAct;
        {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION "));
            rs.MoveLast();
            const QVariant v = rs.Field(QStringLiteral("LASTACT"));
            if (v.isNull())
                throw ErrorNulo();
            ultAct = v.toString();
        }
        // The refusal comes first, so nothing has been written when it returns 0. A version
        // outside both ranges skips the upgrade and goes straight to the repairs.
        if (VersionEntre(ultAct, QStringLiteral("1.0"), QStringLiteral("5.3"))) {
            Mensajes::MsgBox(MensajeVersionAntigua(), Mensajes::vbInformation);
            return 0;
        }
        if (VersionEntre(ultAct, QStringLiteral("0.60"), QStringLiteral("0.99"))
            && ActualizaEstructuraBD(BD, NoCultivo, false) == ActualizacionDetenida)
            return 0;
        RepararFechasBDext(BD);
        BorraTratamientosIncompletos(BD);
        IndexaTiposOperacion(BD);
        return 1;
    } catch (const std::exception &e) {
        Mensajes::MsgBox(DescripcionError(e), Mensajes::vbOKOnly);
        return 0;
    }
}

void RepararFechasBDext(BDatos &BD)
{
    // Each table has its own transaction and its own try, so a failure in D_MUESTREOS does not
    // keep D_OPC and D_ANALISIS from being repaired.
    for (const char *tabla : {"D_MUESTREOS", "D_OPC", "D_ANALISIS"}) {
        // A row that cannot be mended stays as it is; the others are mended.
        try {
            EnTransaccion(BD, [&] {
                Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla)
                                              + QStringLiteral(" WHERE DIAJUT = 0 OR DIAJUT is Null ")
                                              + QStringLiteral("OR DIAORD = 0 OR DIAORD is Null ")
                                              + QStringLiteral("OR DIAOR2 = 0 OR DIAOR2 is Null "));
                for (; !rs.Eof(); rs.MoveNext()) {
                    ToleraFila(rs, {}, [&] {
                        rs.Edit();
                        // The source fields are read before any code is set. A Null source reads
                        // as 0.
                        const int diaJes = rs.Field(QStringLiteral("DIAJES")).toInt();
                        const short diaJul = short(rs.Field(QStringLiteral("DIAJUL")).toInt());
                        const short anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
                        const short campania = short(rs.Field(QString::fromUtf8("CAMPAÑA")).toInt());
                        // All three codes are recomputed even when just one was missing. Each is
                        // set through fijaCampo, so a refused code does not stop the other two
                        // from being saved by Update.
                        fijaCampo(rs, QStringLiteral("DIAJUT"), DiaJutDeDiaJes(diaJes));
                        fijaCampo(rs, QStringLiteral("DIAOR2"), int(DiaOrden2(diaJul, anio, campania)));
                        fijaCampo(rs, QStringLiteral("DIAORD"), int(DiaOrden(diaJul, anio)));
                        rs.Update();
                    });
                }
            });
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
}
