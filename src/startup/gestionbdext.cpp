#include "gestionbdext.h"

#include "actualizaestructura.h"
#include "bloqueobd.h"
#include "compruebaversion.h"

#include "core/diascampania.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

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

QString descripcion(const std::exception &e)
{
    if (const auto *bd = dynamic_cast<const ErrorBD *>(&e))
        return bd->Description();
    return QString::fromUtf8(e.what());
}

// Sets a field of the current row, ignoring a failure of that field.
template<typename T>
void fijaCampo(Recordset &rs, const char *campo, T valor)
{
    try {
        rs.SetField(QString::fromLatin1(campo), valor);
    } catch (const std::exception &) {
    }
}

} // namespace

short BorraFicheroLdb(const QString &RutaBD)
{
    const QString ldb = BloqueoBD::RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return 1;
    if (!QFileInfo(ldb).isFile())
        return 0;
    // A lock that a program holds means the database is open there.
    if (BloqueoBD::EnUso(RutaBD))
        return 1;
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
        QString ultAct;
        {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION "));
            rs.MoveLast();
            const QVariant v = rs.Field(QStringLiteral("LASTACT"));
            if (v.isNull())
                throw ErrorNulo();
            ultAct = v.toString();
        }
        if (VersionEntre(ultAct, QStringLiteral("1.0"), QStringLiteral("5.3"))) {
            Mensajes::MsgBox(MensajeVersionAntigua(), Mensajes::vbInformation);
            return 0;
        }
        if (VersionEntre(ultAct, QStringLiteral("0.60"), QStringLiteral("0.99")))
            ActualizaEstructuraBD(BD, NoCultivo, false);
        RepararFechasBDext(BD);
        BD.Ejecutar(QStringLiteral("DELETE * FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATF*' AND DATO1 Is Null "));
        BD.Ejecutar(QStringLiteral("DELETE * FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATF*' AND DATOCLAVE Is Null "));
        return 1;
    } catch (const std::exception &e) {
        Mensajes::MsgBox(descripcion(e), Mensajes::vbOKOnly);
        return 0;
    }
}

void CopiaTablaCompleta(BDatos &Origen, BDatos &Destino, const QString &TablaOrigen, const QString &TablaDestino)
{
    Recordset origen;
    Recordset destino;
    try {
        if (!Origen.ExisteTabla(TablaOrigen) || !Destino.ExisteTabla(TablaDestino))
            return;
        origen = Origen.AbreStatic(QStringLiteral("SELECT * FROM [") + TablaOrigen + QStringLiteral("] "));
        destino = Destino.AbreDynamic(QStringLiteral("SELECT * FROM [") + TablaDestino + QStringLiteral("] "));
        origen.MoveFirst();
    } catch (const std::exception &) {
        return;
    }
    bool abierta = false;
    try {
        Destino.BeginTrans();
        abierta = true;
    } catch (const std::exception &) {
    }
    const int campos = origen.FieldCount();
    QStringList nombres;
    for (int i = 0; i < campos; ++i)
        nombres << origen.FieldName(i);
    for (; !origen.Eof(); origen.MoveNext()) {
        try {
            destino.AddNew();
            for (int i = 0; i < campos; ++i) {
                if (!destino.HasField(nombres[i]))
                    continue;
                try {
                    destino.SetField(nombres[i], origen.Field(i));
                } catch (const std::exception &) {
                }
            }
            destino.Update();
        } catch (const std::exception &) {
            try {
                destino.CancelUpdate();
            } catch (const std::exception &) {
            }
        }
    }
    if (abierta) {
        try {
            Destino.CommitTrans();
        } catch (const std::exception &) {
        }
    }
}

void RepararFechasBDext(BDatos &BD)
{
    for (const char *tabla : {"D_MUESTREOS", "D_OPC", "D_ANALISIS"}) {
        bool abierta = false;
        try {
            BD.BeginTrans();
            abierta = true;
            Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla)
                                          + QStringLiteral(" WHERE DIAJUT = 0 OR DIAJUT is Null ")
                                          + QStringLiteral("OR DIAORD = 0 OR DIAORD is Null ")
                                          + QStringLiteral("OR DIAOR2 = 0 OR DIAOR2 is Null "));
            for (; !rs.Eof(); rs.MoveNext()) {
                try {
                    rs.Edit();
                    const int diaJes = rs.Field(QStringLiteral("DIAJES")).toInt();
                    const short diaJul = short(rs.Field(QStringLiteral("DIAJUL")).toInt());
                    const short anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
                    const short campania = short(rs.Field(QString::fromUtf8("CAMPAÑA")).toInt());
                    fijaCampo(rs, "DIAJUT", DiaJutDeDiaJes(diaJes));
                    try {
                        fijaCampo(rs, "DIAOR2", int(DiaOrden2(diaJul, anio, campania)));
                    } catch (const std::exception &) {
                    }
                    try {
                        fijaCampo(rs, "DIAORD", int(DiaOrden(diaJul, anio)));
                    } catch (const std::exception &) {
                    }
                    rs.Update();
                } catch (const std::exception &) {
                    try {
                        rs.CancelUpdate();
                    } catch (const std::exception &) {
                    }
                }
            }
        } catch (const std::exception &) {
        }
        if (abierta) {
            try {
                BD.CommitTrans();
            } catch (const std::exception &) {
            }
        }
    }
}
