/*
 * Loads the layout of the notebook data entries from X_CEcmn and reads, saves and deletes the
 * notebooks themselves in D_CUADERNOS. In a ValoresCE, entries 1 to 10 are DATO1 to DATO10 of the
 * notebook row; 11 and 12 are looked up in the agenda under the holder named by entry 3, and
 * saving ignores them. Saving a notebook leaves the parcels alone: a separate routine writes a
 * value to the parcels of a CIF/NIF and year.
 */
#include "datosce.h"

#include "fichasce.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/valortabla.h"
#include "farms/cuadernos.h"
#include "model/camposcultivo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

using namespace Globales;

// On false, Datos may hold the entries read before the failure, so the list is complete only on
// true.
bool LeeDisenoDatosCE(QList<DatoPanelCE> &Datos)
{
    Datos.clear();
    const bool vadad = TipoConvenio == QLatin1String("VADAD");
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_CEcmn ORDER BY CODDATO ASC"));
        for (; !rs.Eof(); rs.MoveNext()) {
            // Tested before appending: twelve rows succeed, a thirteenth makes the load fail.
            if (Datos.size() == 12)
                return false;
            auto valor = [&](const char *columna) {
                const QVariant v = rs.Field(QLatin1String(columna));
                // Thrown to the catch below, so a Null fails the whole load instead of passing as
                // 0.
                if (v.isNull())
                    throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
                return v;
            };
            DatoPanelCE d;
            // The agreement type picks the columns: an empty one reads NORDEN2, DESCDATO and
            // TIPOENTRADA, while VADAD reads NORDEN, DESCDATO2 and TIPOENTRADA2.
            d.Posicion = short(valor(TipoConvenio.isEmpty() ? "NORDEN2" : "NORDEN").toInt());
            d.Titulo = QLatin1Char(' ') + rs.Text(vadad ? QStringLiteral("DESCDATO2") : QStringLiteral("DESCDATO"));
            d.TipoEntrada = short(valor(vadad ? "TIPOENTRADA2" : "TIPOENTRADA").toInt());
            d.TipoAgenda = short(valor("CAMPOAGENDA").toInt());
            Datos.append(d);
        }
        return true;
    } catch (const ErrorBD &) {
        return false;
    }
}

void LeeRegistrosTitularCE(BDatos &BD, const QString &Titular, QString &Regepa, QString &Tolmi)
{
    auto lee = [&](const char *columna) {
        return LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), Titular,
                             QStringLiteral("TIPODATO"), QString(), 3, QLatin1String(columna));
    };
    Regepa = Titular.isEmpty() ? QString() : lee("DATO16");
    Tolmi = Titular.isEmpty() ? QString() : lee("DATO17");
}

bool LeeDatosCE(BDatos &BD, const QString &Codigo, ValoresCE &Valores)
{
    // Cleared first, so an unknown code leaves blanks and not the previous notebook's values.
    Valores.fill(QString());
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ?"), {Codigo});
    if (rs.Eof())
        return false;
    for (int i = 1; i <= 10; ++i)
        Valores[size_t(i)] = rs.Text(QStringLiteral("DATO%1").arg(i));
    LeeRegistrosTitularCE(BD, Valores[3], Valores[11], Valores[12]);
    return true;
}

void GuardaDatosCE(BDatos &BD, const QString &Codigo, short Anio, const ValoresCE &Valores)
{
    QVariantList datos;
    // Empty entries are stored as Null. The list order must match the DATO1 to DATO10 placeholders
    // of both statements below.
    for (int i = 1; i <= 10; ++i)
        datos << (Valores[size_t(i)].isEmpty() ? QVariant() : QVariant(Valores[size_t(i)]));
    EnTransaccion(BD, [&] {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS WHERE CODIGO = ?"), {Codigo});
        // Anio is written only on insert; updating an existing notebook keeps its year.
        if (rs.Field(0).toInt() > 0) {
            BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO1 = ?, DATO2 = ?, DATO3 = ?, DATO4 = ?, DATO5 = ?, "
                                       "DATO6 = ?, DATO7 = ?, DATO8 = ?, DATO9 = ?, DATO10 = ? WHERE CODIGO = ?"),
                        datos + QVariantList{Codigo});
        } else {
            BD.Ejecutar(QStringLiteral("INSERT INTO D_CUADERNOS (DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, DATO7, DATO8, "
                                       "DATO9, DATO10, CODIGO, ANIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        datos + QVariantList{Codigo, int(Anio)});
        }
    });
}

void EliminaCuadernoCE(BDatos &BD, const QString &Codigo)
{
    BD.Ejecutar(QStringLiteral("DELETE FROM D_CUADERNOS WHERE CODIGO = ?"), {Codigo});
}

int ActualizaParcelasTitularCE(BDatos &BD, const QString &Valor, const QString &CifNif, short Anio)
{
    const QString destino = CamposAgenda[1][1];
    const QString colCif = NoDatoCifNifTitular > 0 ? QStringLiteral("DATO%1").arg(NoDatoCifNifTitular) : QString();
    // Column names cannot be bound as parameters, so both are checked against D_PARCELAS before
    // they enter the SQL. A blank CIF/NIF updates nothing.
    if (CifNif.trimmed().isEmpty() || !ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), destino)
        || !ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), colCif))
        return 0;
    BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = ? WHERE [%2] = ? AND ANIO = ?").arg(destino, colCif),
                {Valor, CifNif, int(Anio)});
    return BD.RegistrosAfectados();
}
