/*
 * Reads and writes the open value lists that the user can extend, and finds which table or key
 * belongs to each. A ListaValores is filled in by its caller; its Sql gives the rows for the grid
 * and GuardaValor writes one value back through a record set opened on them. The free functions
 * supply the choices that lead to a list: parcel keys, machine data, and the operations of a crop
 * with their codes. CancelaEdicion is the common clean-up after a failed write.
 */
#include "listavalores.h"

#include "clopcscultivo.h"
#include "core/basesdatos.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"

QString ListaValores::Sql() const
{
    // TipoOpc decides the kind of key. "RIEGO" with NoDato 3 compares CODDATO with the number 3;
    // without TipoOpc it is compared with the text of Clave, such as "P08".
    QString sql = QStringLiteral("SELECT * FROM ") + Tabla;
    if (!TipoOpc.isEmpty())
        sql += QStringLiteral(" WHERE TIPOOPC = ") + TextoSQL(TipoOpc) + QStringLiteral(" AND CODDATO = ") + NumeroSQL(NoDato);
    else
        sql += QStringLiteral(" WHERE CODDATO = ") + TextoSQL(Clave);
    if (Tabla == QLatin1String("PRODUCTOS"))
        sql += QStringLiteral(" ORDER BY NOMBRE_COMERCIAL");
    else if (Tabla == QLatin1String("PRODUCTOS_PI"))
        sql += QStringLiteral(" ORDER BY MATERIA_ACTIVA");
    else
        sql += QStringLiteral(" ORDER BY DESCDATO");
    return sql;
}

bool ListaValores::ColumnaOculta(int Columna) const
{
    // Counts on the key columns being the first in the table, since Sql selects the columns with
    // *.
    return Columna == 0 || (Columna == 1 && !TipoOpc.isEmpty());
}

void ListaValores::GuardaValor(Recordset &rs, bool Nuevo, const QString &Valor) const
{
    const bool variedad = Tabla == QLatin1String("Z_VARIEDADES");
    try {
        // The key is written for a new row only; an edited row keeps the one it was found by.
        if (Nuevo) {
            rs.AddNew();
            if (!TipoOpc.isEmpty()) {
                rs.SetField(QStringLiteral("TIPOOPC"), TipoOpc);
                rs.SetField(QStringLiteral("CODDATO"), NoDato);
            } else {
                rs.SetField(QStringLiteral("CODDATO"), Clave);
            }
            // The variety pick-lists read the other pair of columns.
            if (variedad && rs.HasField(QStringLiteral("ESPECIE")))
                rs.SetField(QStringLiteral("ESPECIE"), Clave);
        } else {
            rs.Edit();
        }
        rs.SetField(QStringLiteral("DESCDATO"), Valor);
        if (variedad && rs.HasField(QStringLiteral("VARIEDAD")))
            rs.SetField(QStringLiteral("VARIEDAD"), Valor);
        rs.Update();
    } catch (const ErrorBD &) {
        // The edit is closed before the error goes on, so the record set can be used again.
        // CancelaEdicion keeps a database error of its own to itself, and the caller gets the
        // original one.
        CancelaEdicion(rs);
        throw;
    }
}

bool ConVariedades(short Cultivo)
{
    return Cultivo >= 19 && Cultivo <= 21;
}

QString ClaveDatoParcela(short NoDato)
{
    return QStringLiteral("P") + RellenaCeros(NoDato, 2);
}

QList<EntradaLista> DatosMaquinaria()
{
    return {{QStringLiteral("Tipo de Máquina"), 2}, {QStringLiteral("Marca y modelo"), 3}, {QStringLiteral("Resultados"), 52}};
}

QList<EntradaLista> OperacionesListaAbierta(short Cultivo)
{
    QList<EntradaLista> r;
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn  WHERE NoCULTIVO = ")
                                                  + NumeroSQL(int(Cultivo))
                                                  + QStringLiteral("  AND LISTAABIERTA = True "));
        // Leaves before "Análisis" is added, so a crop without open lists gives an empty list and
        // not a lone heading entry.
        if (rs.Eof())
            return r;
        // 1000 stands in the place of a catalogue position and must match the test in
        // CodigoOperacionLista; no NORDEN may use it.
        r.append({QStringLiteral("Análisis"), 1000});
        for (; !rs.Eof(); rs.MoveNext())
            r.append({rs.Text(QStringLiteral("DESCOPC")), rs.Field(QStringLiteral("NORDEN")).toInt()});
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

QString CodigoOperacionLista(int Orden)
{
    return Orden == 1000 ? QStringLiteral("ANALISI") : Catalogo().CodDNrd(short(Orden));
}

QString TablaDatosOperacion(const QString &CodOpc)
{
    return CodOpc.startsWith(QLatin1String("TRATF")) ? QStringLiteral("X_APLIC_LA") : QStringLiteral("X_OPCcmn");
}

QString CodigoPaginaSustancia(const QString &Materia)
{
    QString materia = Materia;
    // The blank before the plus sign is part of the search: "A + B" is cut to "A", while "A+B" is
    // looked up whole.
    const int mezcla = materia.indexOf(QStringLiteral(" +"));
    if (mezcla >= 0)
        materia = materia.left(mezcla);
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("0SUST_ACTIVAS"), QStringLiteral("MATERIA_ACTIVA"), materia,
                         QString(), QString(), 0, QStringLiteral("CODIGO"));
}

void EscribeSustanciaUsuario(Recordset &rs, const QString &Tipo, const QString &Materia, const QString &NoAutorizado)
{
    rs.AddNew();
    rs.SetField(QStringLiteral("CODDATO"), Tipo);
    rs.SetField(QStringLiteral("MATERIA_ACTIVA"), Materia);
    // An empty QVariant writes Null, which keeps "nothing stated" apart from an empty text.
    rs.SetField(QStringLiteral("NO_AUTORIZADO_EN"), NoAutorizado.isEmpty() ? QVariant() : QVariant(NoAutorizado));
    rs.SetField(QStringLiteral("RESTRICCION_PI"), QVariant());
    rs.SetField(QStringLiteral("PLAGAS"), QVariant());
    rs.SetField(QStringLiteral("PROPUESTOS_PI"), QStringLiteral("--"));
    rs.Update();
}

void CancelaEdicion(Recordset &rs)
{
    try {
        // When AddNew or Edit itself failed there may be no edit open, hence the question first.
        if (rs.EditMode() != Recordset::SinEdicion)
            rs.CancelUpdate();
    } catch (const ErrorBD &) {
        // This runs while another error is being handled; throwing here would hide that one from
        // the caller.
        AnotaFallo();
    }
}
