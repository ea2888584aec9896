#include "cuadernos.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/etiquetaparcela.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QVariantList>

using namespace Globales;

namespace {

QString texto(const Recordset &rs, const QString &columna)
{
    return !columna.isEmpty() && rs.HasField(columna) ? rs.Text(columna) : QString();
}

QString columnaDato(short n)
{
    return n > 0 ? QStringLiteral("DATO%1").arg(n) : QString();
}

} // namespace

QString CondicionCicloCE(short Ciclo)
{
    if (CultivoAct != QLatin1String("Horticolas"))
        return QString();
    return QStringLiteral(" AND CODIGOPT LIKE '??-???-???-?????-??-??%1'").arg(Ciclo < 1 || Ciclo > 3 ? 1 : Ciclo);
}

QString PatronComienzo(const QString &Texto)
{
    return SinComodines(Texto) + QLatin1Char('*');
}

QString DigitosCampania(short Anio)
{
    return EtiquetaCampania(QString::number(Anio)).mid(2, 2);
}

QString ColumnaCuaderno()
{
    return columnaDato(NoDatoCuaderno);
}

short CreaCuaderno(BDatos &BD, const QString &Codigo, short Anio, const QString &Titular, const QString &CifNif,
                   short MostrarErrores)
{
    // Codes carry up to 24 characters (an operator, the year and a CIF/NIF);
    // an empty or longer one would be a notebook no window can find.
    if (Codigo.trimmed().isEmpty() || Codigo.size() > kLargoMaximoCodigoCE) {
        if (MostrarErrores == -1)
            Mensajes::MsgBox(QStringLiteral("El código del cuaderno debe tener entre 1 y %1 caracteres")
                                 .arg(kLargoMaximoCodigoCE),
                             Mensajes::vbExclamation);
        return 0;
    }
    try {
        EnTransaccion(BD, [&] {
            const QString operador = Codigo.left(11);
            QVariantList valores{Codigo, int(Anio), operador, Titular,
                                 CultivoBD == QLatin1String("Horticolas") ? QVariant(Titular) : QVariant(), CifNif};
            BD.Ejecutar(QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO4, DATO9) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        valores);
            auto pon = [&](const char *columna, const QString &valor) {
                BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET %1 = ? WHERE CODIGO = ?").arg(QLatin1String(columna)),
                            {valor, Codigo});
            };
            auto opi = [&](const char *columna) {
                return LeeValorTabla(BD, QStringLiteral("D_OPIs"), QStringLiteral("CODOPI"), operador, QStringLiteral("AÑOC"),
                                     QString(), Anio, QLatin1String(columna));
            };
            if (TipoConvenio == QLatin1String("VADAD")) {
                // The group's name: the agenda record named by the group code,
                // whatever its type. Each value is written, empty or not.
                pon("DATO2", LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), operador, QString(),
                                           QString(), 0, QStringLiteral("DATO1")));
                pon("DATO7", opi("TECAT"));
                pon("DATO5", opi("TIPOSTAT"));
                pon("DATO6", opi("EMPRESA"));
            } else if (TipoConvenio == QLatin1String("Operador")) {
                for (const auto &[columna, origen] : {std::pair{"DATO2", "CODAPI"}, std::pair{"DATO8", "EMPRCERT"}}) {
                    const QString v = opi(origen);
                    if (!v.isEmpty())
                        pon(columna, v);
                }
            }
        });
        return 1;
    } catch (const ErrorBD &e) {
        if (MostrarErrores == -1)
            Mensajes::MsgBox(e.Number() == 3022 ? QStringLiteral("Ya hay abierto un cuaderno con ese código")
                                                : e.Description(),
                             Mensajes::vbExclamation);
        return 0;
    }
}

short LeeCuaderno(BDatos &BD, const QString &Codigo, std::array<QString, 10> &Datos)
{
    for (int i : {3, 4, 5, 6, 7})
        Datos[size_t(i)].clear();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ?"), {Codigo});
        rs.MoveLast();
        auto copia = [&](int destino, int origen) {
            const QVariant v = rs.Field(QStringLiteral("DATO%1").arg(origen));
            if (!v.isNull())
                Datos[size_t(destino)] = v.toString();
        };
        copia(3, 3);
        copia(7, 7);
        const QChar tercero = Codigo.size() > 2 ? Codigo.at(2) : QChar();
        if (tercero == QLatin1Char('/')) {
            copia(4, 4);
            copia(5, 5);
            copia(6, 6);
            copia(9, 9);
        } else if (tercero == QLatin1Char('-')) {
            copia(4, 5);
        }
        return 1;
    } catch (const std::exception &) {
        AnotaFallo({3021});
        return 0;
    }
}

QList<FilaVista> FilasParcelasCE(BDatos &BD, const QString &Codigo, short Anio, short Ciclo, bool *SinNumero)
{
    QList<FilaVista> filas;
    if (SinNumero)
        *SinNumero = false;
    const QString colCuaderno = ColumnaCuaderno();
    if (colCuaderno.isEmpty() || !BD.ExisteColumna(QStringLiteral("D_PARCELAS"), colCuaderno))
        return filas;
    const QString colNumero = BD.ExisteColumna(QStringLiteral("D_PARCELAS"), CampoCodParcCE) ? CampoCodParcCE : QString();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE [%1] = ? AND ANIO = ?").arg(colCuaderno)
                                         + CondicionCicloCE(Ciclo)
                                         + (colNumero.isEmpty() ? QString()
                                                                : QStringLiteral(" ORDER BY [%1], CODIGOPT").arg(colNumero)),
                                     {Codigo, int(Anio)});
        const QString colEspecie = columnaDato(NoDatoEspecie);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString clave = rs.Text(QStringLiteral("CODIGOPT"));
            const QString numero = texto(rs, colNumero);
            if (numero.isEmpty() && SinNumero)
                *SinNumero = true;
            const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
            const QString term = rs.Text(QStringLiteral("CODTERMINO"));
            const QString nCultivo = rs.Text(QStringLiteral("CODPARCELA_old"));
            const QString ident = rs.Text(QStringLiteral("DATO1"));
            const QString cultivo = colEspecie.isEmpty() ? TituloCultivoN(nCultivo.toInt()) : texto(rs, colEspecie);
            filas.append({QStringLiteral("~%1").arg(Anio) + clave,
                          {numero.isEmpty() ? QStringLiteral("-") : numero.rightJustified(6, QLatin1Char(' ')),
                           EtiquetaParcela(clave.mid(7), ident), ident, clave,
                           NombreProvincia(prov) + QStringLiteral(" (") + prov + QLatin1Char(')'),
                           NombreTermino(prov, term) + QStringLiteral(" (") + term + QLatin1Char(')'),
                           texto(rs, columnaDato(NoDatoSuperficie)), cultivo, nCultivo},
                          QString()});
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return filas;
}

bool RenumeraParcelasCE(BDatos &BD, const QString &Codigo, short Anio, QString &Error)
{
    const QString colCuaderno = ColumnaCuaderno();
    if (colCuaderno.isEmpty() || !BD.ExisteColumna(QStringLiteral("D_PARCELAS"), CampoCodParcCE))
        return true;
    try {
        EnTransaccion(BD, [&] {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE [%1] = ? AND ANIO = ? "
                                                        "ORDER BY CODIGOPT")
                                             .arg(colCuaderno),
                                         {Codigo, int(Anio)});
            QStringList claves;
            for (; !rs.Eof(); rs.MoveNext())
                claves << rs.Text(QStringLiteral("CODIGOPT"));
            int n = 0;
            for (const QString &c : std::as_const(claves))
                BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = ? WHERE CODIGOPT = ? AND ANIO = ?").arg(CampoCodParcCE),
                            {QString::number(++n).rightJustified(2, QLatin1Char('0')), c, int(Anio)});
        });
        return true;
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
}
