#include "copiatabla.h"

#include "basesdatos.h"
#include "cultivoactual.h"
#include "diccionariocampos.h"
#include "productos.h"
#include "textosql.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

using namespace Globales;

namespace {

// A value as the destination compares it: Null and the empty text alike,
// texts ignoring case, numbers by value.
QString valorNormalizado(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default: {
        const QString t = v.toString();
        return t.isEmpty() ? QStringLiteral("\x01") : t.toCaseFolded();
    }
    }
}

QString claveFila(const Recordset &rs, const std::vector<int> &campos)
{
    QString k;
    for (int i : campos) {
        k += valorNormalizado(rs.Field(i));
        k += QChar(0x1f);
    }
    return k;
}

// The source statement of a copy; nothing when the selecting column does not
// exist in the source table.
std::optional<QString> consultaOrigen(BDatos &Origen, const QString &Tabla, const QString &Campo,
                                      const QString &ValorTexto, short ValorNum)
{
    const QString tabla = NombreSQL(Tabla);
    if (Campo.isEmpty())
        return QStringLiteral("SELECT * FROM ") + tabla + QLatin1Char(' ');
    if (Campo == QLatin1String("CUADERNOS"))
        return QStringLiteral("SELECT D_CUADERNOS.* ")
            + QStringLiteral("FROM D_PARCELAS INNER JOIN D_CUADERNOS ON D_PARCELAS.DATO") + NumeroSQL(int(NoDatoCuaderno))
            + QStringLiteral(" = D_CUADERNOS.CODIGO ") + QStringLiteral("WHERE D_PARCELAS.Marca = True ");
    QString campo;
    for (const QString &c : Origen.Columnas(Tabla))
        if (c.compare(Campo, Qt::CaseInsensitive) == 0)
            campo = c;
    if (campo.isEmpty())
        return std::nullopt;
    return QStringLiteral("SELECT * FROM ") + tabla + QLatin1Char(' ') + QStringLiteral("WHERE ") + NombreSQL(campo)
        + QStringLiteral(" = ") + (ValorTexto.isEmpty() ? NumeroSQL(int(ValorNum)) : TextoSQL(ValorTexto))
        + QLatin1Char(' ');
}

// The copy into TablaDestino of the rows of the source statement (none:
// nothing to copy). With soloNuevas a source row equal to a destination row
// in every shared field is not offered again; with vaciosNulos empty texts
// are written as Null. A destination that cannot be opened raises ErrorBD.
void copia(BDatos &Origen, BDatos &Destino, const QString &TablaDestino,
           const std::function<std::optional<QString>()> &consulta, bool soloNuevas, bool vaciosNulos)
{
    Recordset destino = Destino.AbreDynamic(QStringLiteral("SELECT * FROM ") + NombreSQL(TablaDestino) + QLatin1Char(' '));

    Recordset origen;
    try {
        const std::optional<QString> sql = consulta();
        if (!sql)
            return;
        origen = Origen.AbreStatic(*sql);
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    if (origen.Eof())
        return;

    // Each source field and the destination field of the same name (-1: none).
    const int n = origen.FieldCount();
    std::vector<int> enDestino(size_t(n), -1);
    std::vector<int> comunesOrigen, comunesDestino;
    for (int i = 0; i < n; ++i) {
        enDestino[size_t(i)] = destino.FieldIndex(origen.FieldName(i));
        if (enDestino[size_t(i)] >= 0) {
            comunesOrigen.push_back(i);
            comunesDestino.push_back(enDestino[size_t(i)]);
        }
    }

    QSet<QString> presentes;
    if (soloNuevas && destino.RecordCount() > 0) {
        for (destino.MoveFirst(); !destino.Eof(); destino.MoveNext())
            presentes.insert(claveFila(destino, comunesDestino));
    }

    Tolera([&] {
        EnTransaccion(Destino, [&] {
            for (; !origen.Eof(); origen.MoveNext()) {
                if (soloNuevas) {
                    const QString k = claveFila(origen, comunesOrigen);
                    if (presentes.contains(k))
                        continue;
                    presentes.insert(k);
                }
                if (!Tolera([&] { destino.AddNew(); }))
                    continue;
                for (int i = 0; i < n; ++i) {
                    const int d = enDestino[size_t(i)];
                    if (d < 0)
                        continue;
                    QVariant v = origen.Field(i);
                    if (vaciosNulos && v.typeId() == QMetaType::QString && v.toString().isEmpty())
                        v = QVariant();
                    Tolera([&] { destino.SetField(d, v); });
                }
                ToleraFila(destino, {ErrorBD::ClaveDuplicada}, [&] { destino.Update(); });
            }
        });
    });
}

// The copy of a table into the table of the same name.
void copia(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &Campo, const QString &ValorTexto,
           short ValorNum, bool soloNuevas)
{
    copia(Origen, Destino, Tabla, [&] { return consultaOrigen(Origen, Tabla, Campo, ValorTexto, ValorNum); },
          soloNuevas, true);
}

} // namespace

void CopiaTabla(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &Campo,
                const QString &ValorTexto, short ValorNum)
{
    copia(Origen, Destino, Tabla, Campo, ValorTexto, ValorNum, false);
}

void CopiaTablaCompleta(BDatos &Origen, BDatos &Destino, const QString &TablaOrigen, const QString &TablaDestino)
{
    Tolera([&] {
        if (!Origen.ExisteTabla(TablaOrigen) || !Destino.ExisteTabla(TablaDestino))
            return;
        copia(Origen, Destino, TablaDestino,
              [&] { return std::optional<QString>(QStringLiteral("SELECT * FROM ") + NombreSQL(TablaOrigen) + QLatin1Char(' ')); },
              false, false);
    });
}

void ReponeListas(BDatos &Origen, BDatos &Destino)
{
    const auto lista = [&](const char *tabla) {
        copia(Origen, Destino, QString::fromLatin1(tabla), QString(), QString(), -1, true);
    };
    lista("LMR");
    // A failed product refresh does not keep the lists from being restored;
    // it is reported once they are.
    QString errorProductos;
    const bool productos = ActualizaTablasProductos(BDCmn, Destino, &errorProductos) == 1;
    lista("Z_DATOS_OPC");
    lista("Z_DATOS_PAR");
    if (NoCultivoActual == 3 || NoCultivoActual == 19 || NoCultivoActual == 20 || NoCultivoActual == 21)
        lista("Z_VARIEDADES");
    if (CultivoAct == QLatin1String("Horticolas")) {
        lista("Z_AGENTESBIO2");
        lista("Z_VARIEDADES");
    }
    if (!productos)
        throw ErrorBD(ErrorBD::ErrorGeneral, errorProductos);
}
