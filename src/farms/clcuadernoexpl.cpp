/*
 * Holds one farm notebook in memory, loads it from the database by code and campaign, and gives
 * access to its data by number, counted from 1.
 */
#include "clcuadernoexpl.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <stdexcept>

QString clCuadernoExpl::DatoCE(int NoDato) const
{
    // Checked before the subtraction, as 0 would otherwise become a huge index once converted to
    // size_t. Datum 10 is element 9.
    if (NoDato < 1 || NoDato > 10)
        throw std::out_of_range("clCuadernoExpl::DatoCE");
    return m_datos[size_t(NoDato - 1)];
}

void clCuadernoExpl::SetDatoCE(int NoDato, const QString &Valor)
{
    if (NoDato < 1 || NoDato > 10)
        throw std::out_of_range("clCuadernoExpl::SetDatoCE");
    m_datos[size_t(NoDato - 1)] = Valor;
}

short clCuadernoExpl::LeeCExCodigo(BDatos &BD, const QString &CodigoCE, short AnioC)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ? AND ANIO = ?"),
                                     {CodigoCE, int(AnioC)});
        rs.MoveLast();
        // Set only after the query and the move have succeeded, so a failure in either leaves the
        // previous notebook's code and data together.
        Codigo = CodigoCE;
        for (int i = 1; i <= 10; ++i) {
            const QVariant v = rs.Field(QStringLiteral("DATO%1").arg(i));
            if (!v.isNull())
                m_datos[size_t(i - 1)] = v.toString();
        }
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}
