/*
 * Lists registered products and copies stored product data into an entry card. Lists and register
 * data come from BDCmn, the fertiliser data from the database the caller passes. Both fillings
 * take the last row their query returns, and a std::exception in them stays here: one notes it,
 * the other answers false.
 */
#include "productosopc.h"

#include "entradadatos_ficha.h"

#include "core/basesdatos.h"
#include "core/controllista.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "model/catalogoproductos.h"

using namespace Globales;

short LlenaListaProductosOPC(ControlLista &Lista, const CodigoProductoOPC &Codigo)
{
    // A class other than 1 or 2 leaves the list empty without running a query.
    if (Codigo.clase != 1 && Codigo.clase != 2) {
        Lista.Clear();
        return 0;
    }
    return LlenaListaProductos(BDCmn, Lista, Codigo.tipoProducto,
                               Codigo.clase == 1 ? QStringLiteral("Nombre") : QStringLiteral("MATERIA_ACTIVA"),
                               QString(), 0, QString());
}

void RellenaDatosProductoOPC(FichaEntrada &Ficha, const CodigoProductoOPC &Codigo, const QString &Nombre)
{
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM P1PRODUCTOS WHERE NOMBRE = ") + TextoSQL(Nombre));
        if (rs.Eof())
            return;
        rs.MoveLast();
        const QVariant materia = rs.Field(QStringLiteral("MATERIA_ACTIVA"));
        // Tested before the first write, so a row without active substance leaves the card
        // untouched.
        if (materia.isNull())
            return;
        Ficha.FijaTexto(Codigo.campos[2], materia.toString());
        const QVariant riqueza = rs.Field(QStringLiteral("RIQUEZA"));
        if (!riqueza.isNull())
            Ficha.FijaTexto(Codigo.campos[3], riqueza.toString());
        const QVariant registro = rs.Field(QStringLiteral("NoRegistro"));
        if (!registro.isNull())
            Ficha.FijaTexto(Codigo.campos[4], registro.toString());
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void BorraDatosProductoOPC(FichaEntrada &Ficha, const CodigoProductoOPC &Codigo)
{
    // Index 2, the active substance, is left out on purpose; a field number of 0 or less is
    // skipped.
    for (int i : {1, 3, 4})
        if (Codigo.campos[size_t(i)] > 0)
            Ficha.FijaTexto(Codigo.campos[size_t(i)], QString());
}

bool RellenaDeUltimoFertilizante(BDatos &BD, FichaEntrada &Ficha, const QString &Nombre)
{
    try {
        // Ascending DIAJES is what makes MoveLast land on the latest application.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI' AND DATO3 = ")
                                     + TextoSQL(Nombre) + QStringLiteral(" ORDER BY DIAJES"));
        if (rs.Eof())
            return false;
        rs.MoveLast();
        for (int n : {4, 6, 7, 8, 9, 14, 15, 16, 17})
            Ficha.FijaTexto(n, rs.Text(ColumnaDato(n)));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
