/*
 * Builds the grid of one operation type from two queries and settles what the view's buttons do.
 * The column layout is read first, from BDCmn, because the second loop needs it to pick the fields
 * of each record read from BD. The functions after it decide from their arguments, except the
 * harvest check, which also asks the window registry.
 */
#include "vistasopc.h"

#include "core/diascampania.h"
#include "core/registroventanas.h"
#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "model/sqlmodelo.h"
#include "workwindow/hojadatos.h"

#include "core/basesdatos.h"

using namespace Globales;

PanelOPC LeePanelOPC(BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Tipo)
{
    PanelOPC panel;
    panel.Tipo = Tipo;
    const short d = Catalogo().NumDatsDCod(Tipo);
    // One element more than there are data, so that NORDEN indexes it directly: with d = 3 the
    // usable indices are 1 to 3 and Titulos has 5 entries.
    panel.DatoColumna.assign(size_t(d) + 1, 0);
    panel.Titulos = QStringList(d + 2, QString());

    Recordset datos = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = ")
                                       + NumeroSQL(int(Catalogo().NoCdCultDCod(Tipo)))
                                       + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                                       + QStringLiteral(" ORDER BY NORDEN"));
    for (; !datos.Eof(); datos.MoveNext()) {
        const int orden = datos.Field(QStringLiteral("NORDEN")).toInt();
        // An order outside 1 to d would write past both lists. A NORDEN without a row keeps number
        // 0 and an empty heading.
        if (orden < 1 || orden > d)
            continue;
        panel.DatoColumna[size_t(orden)] = short(datos.Field(QStringLiteral("CODDATO")).toInt());
        panel.Titulos[orden + 1] = datos.Text(QStringLiteral("DESCDATO"));
    }

    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC")
                                 + WhereParcelaCampania(Parcela.CodProvincia, Parcela.CodTermino, Parcela.Anio,
                                                        Parcela.CodParcela)
                                 + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                                 + QStringLiteral(" ORDER BY DIAJES ASC"));
    for (; !rs.Eof(); rs.MoveNext()) {
        PanelOPC::Fila fila;
        fila.Fecha = FechaDeDiaJes(rs.Field(QStringLiteral("DIAJES")).toInt(), 1);
        fila.Celdas = QStringList(d + 2, QString());
        fila.Celdas[0] = fila.Fecha;
        for (int k = 1; k <= d; ++k) {
            const short dato = panel.DatoColumna[size_t(k)];
            // Number 0 marks a column without datum; the field check covers a D_OPC table that
            // lacks the column.
            if (dato > 0 && rs.HasField(ColumnaDato(dato)))
                fila.Celdas[k + 1] = rs.Text(ColumnaDato(dato));
        }
        fila.Clave = ClaveDeRegistro(rs);
        panel.Filas.push_back(std::move(fila));
    }
    return panel;
}

int AnchoPanelTrasClick(int AnchoActual)
{
    // A width that is neither constant also goes to the narrow one.
    return AnchoActual != AnchoPanelEstrecho ? AnchoPanelEstrecho : AnchoPanelAncho;
}

int OpcionPanel(int Pestana, int NoOpcActual, int NoOpcPanel, int NumOpciones)
{
    const int opcion = NoOpcActual > 0 ? NoOpcActual : NoOpcPanel;
    if (Pestana == 6) {
        // With 12 options the range is 10 to 12: option 11 is kept, option 4 becomes 10.
        const int primera = NumOpciones - 2;
        return opcion >= primera && opcion <= NumOpciones ? opcion : primera;
    }
    return opcion;
}

bool ResumenCosechaDisponible(const QString &Tipo, short Cultivo)
{
    return Tipo == QLatin1String("RECOLEC") && (Cultivo == 8 || Cultivo == 10 || Cultivo == 18)
           && !Ventanas().Recolec.Vacia();
}
