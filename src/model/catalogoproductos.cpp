/*
 * Builds the product lists offered for a crop and words the product type of a single substance, by
 * querying the product register. The list query is put together in pieces: tables and a first
 * condition according to Modo, then the substance, product type and crop conditions, then the
 * grouping. Values travel as bound parameters, while column names come from literals or are
 * checked against the table. Both lookups depend on TipoCultivoParcela, and Modo 2 also on
 * EspecieParcela, so those globals must already describe the open crop.
 */
#include "catalogoproductos.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/numeros.h"
#include "core/productos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Compares as text, not as a number: "3", "4", "6", "7" and "9" are true, but "10" is false
// because "1" sorts before "3".
bool EsOtrosProductos(const QString &tipo)
{
    return tipo >= QLatin1String("3") && tipo != QLatin1String("5") && tipo != QLatin1String("8");
}

} // namespace

// Drops the first character of the column name; LlenaListaProductos puts a "k" in front again to
// reach the P1FORMCULT column.
QString CodigoReglamento(short NoCultivo, const QString &ClaveCultivo)
{
    return ColumnaFormCultivo(NoCultivo, ClaveCultivo).mid(1);
}

short LlenaListaProductos(BDatos &BD, ControlLista &Lista, const QString &TipoProd, const QString &Columna,
                          const QString &Reglamento, short Modo, const QString &FiltroMA)
{
    Lista.Clear();
    try {
        QString c;
        if (Columna.compare(QLatin1String("NOMBRE"), Qt::CaseInsensitive) == 0)
            c = QStringLiteral("Nombre");
        else if (Columna.compare(QLatin1String("MATERIA_ACTIVA"), Qt::CaseInsensitive) == 0)
            c = QStringLiteral("MATERIA_ACTIVA");
        else
            throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
        const QString campo = QStringLiteral("P1PRODUCTOS.") + c;
        QString sql;
        // Must be filled in the order the question marks appear in the text: substance, type, then
        // regulation, crop pattern and agent type.
        QVariantList valores;
        if (Modo <= 0) {
            // Both branches end with a WHERE condition because the later pieces start with AND.
            sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM P1PRODUCTOS WHERE P1PRODUCTOS.Formulado Is Not Null");
        } else {
            // The regulation names a column of P1FORMCULT: only a real one.
            const QString autorizacion = QStringLiteral("k") + Reglamento;
            if (!BD.ExisteColumna(QStringLiteral("P1FORMCULT"), autorizacion))
                throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                              QStringLiteral("Elemento no encontrado en esta colección."));
            sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM (P1PRODUCTOS INNER JOIN P1FORMCULT ON "
                                                                     "P1PRODUCTOS.Formulado = P1FORMCULT.Formulado)");
            // Any other positive Modo behaves as 1.
            if (Modo == 2)
                sql += QStringLiteral(" INNER JOIN P_PROD_PI ON P1PRODUCTOS.MATERIA_ACTIVA = P_PROD_PI.MATERIA_ACTIVA");
            sql += QStringLiteral(" WHERE P1FORMCULT.") + autorizacion + QStringLiteral(" Is Not Null");
        }
        if (!FiltroMA.isEmpty()) {
            sql += QStringLiteral(" AND P1PRODUCTOS.MATERIA_ACTIVA = ?");
            valores << FiltroMA;
        }
        const bool otros = EsOtrosProductos(TipoProd);
        if (otros) {
            sql += QStringLiteral(" AND P1PRODUCTOS.CODDATO > '2' AND P1PRODUCTOS.CODDATO <> '5'");
            if (TipoCultivoParcela == QLatin1String("ANUAL"))
                sql += QStringLiteral(" AND P1PRODUCTOS.CODDATO <> '8'");
        } else {
            sql += QStringLiteral(" AND P1PRODUCTOS.CODDATO = ?");
            valores << TipoProd;
        }
        if (Modo == 2) {
            const QString filtro = LeeValorTabla(BD, QStringLiteral("zz_CultivosReglamento"),
                                                 QStringLiteral("CODREGLAMENTO"), Reglamento, QStringLiteral("Especie"),
                                                 EspecieParcela, -1, QStringLiteral("Filtro"));
            sql += QStringLiteral(" AND P_PROD_PI.Reglamento = ? AND P_PROD_PI.CodCultivo LIKE ?"
                                  " AND P_PROD_PI.CODTipoAgent = ?");
            // The whole group of other products is searched under agent type "9", so TipoProd "4"
            // and "6" give the same condition.
            valores << Reglamento << QStringLiteral("*") + SinComodines(filtro) + QStringLiteral("*")
                    << (otros ? QStringLiteral("9") : TipoProd);
        }
        sql += QStringLiteral(" GROUP BY ") + campo;
        Recordset rs = BD.AbreStatic(sql, valores);
        // Counts a group of Null too, which the loop does not list: 12 rows with one Null return
        // 12 but show 11.
        const short resultado = short(rs.RecordCount());
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (!v.isNull())
                Lista.AddItem(v.toString());
        }
        return resultado;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly, QString());
        // Removes items added before a failure halfway through the rows, so that 0 goes with an
        // empty list.
        Lista.Clear();
        return 0;
    }
}

QString DescTipoProdMA(const QString &MateriaActiva)
{
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO FROM P1PRODUCTOS WHERE MATERIA_ACTIVA = ? AND "
                                                       "CODDATO > '2' AND CODDATO <> '5'"),
                                        {MateriaActiva});
        if (rs.Eof())
            return QStringLiteral("OTROS");
        rs.MoveLast();
        // CODDATO "4" looks up the row "P04", and TipoCultivoParcela names the column to read,
        // ANUAL or PANUAL.
        return LeeValorTabla(BDCmn, QStringLiteral("PRODUCTOSTIPOS"), QStringLiteral("CODDATO"),
                             QStringLiteral("P0") + rs.Text(QStringLiteral("CODDATO")), QString(), QString(), -1,
                             TipoCultivoParcela);
    } catch (const std::exception &) {
        AnotaFallo();
        return QStringLiteral("OTROS");
    }
}
