/*
 * Loads the definitions of the data that can be drawn and builds curves from them. The two readers
 * fill a selection list together with a vector of definitions, and CurvaMuestreo and CurvaClima
 * combine one definition with the current selection into a Curva with its legends. Sampling
 * definitions are indexed by datum code, climate ones by their order in the list, and in both
 * vectors slot 0 is a filler.
 */
#include "definicionesgrafica.h"

#include "core/controllista.h"
#include "core/diascampania.h"
#include "dibujografica.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"

namespace {

// Writes valor only when the column exists and holds a number; otherwise the value it had stays,
// so callers set their default beforehand.
template<typename T>
void Lee(const Recordset &rs, const char *campo, T &valor)
{
    const QString nombre = QString::fromUtf8(campo);
    if (!rs.HasField(nombre))
        return;
    const QVariant v = rs.Field(nombre);
    bool ok = false;
    // Accepts a decimal comma: "12,5" becomes 12.5. The conversion to T then drops the fraction
    // for whole-number types.
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!v.isNull() && ok)
        valor = T(d);
}

int ColorDeIndice(const Recordset &rs)
{
    // Starts outside the range, so a missing or empty CURVACOLOR gives 0, like an index beyond 15.
    short indice = -1;
    Lee(rs, "CURVACOLOR", indice);
    return indice >= 0 && indice <= 15 ? ValorDeColor(ColorGrafica(indice)) : 0;
}

} // namespace

short LeeDefDatosMuestreo(BDatos &Aux, const QString &TipoMuestreo, ControlLista &Datos,
                          std::vector<DefDatoMuestreo> &Defs)
{
    Datos.Clear();
    Recordset rs = Aux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ? ORDER BY NORDEN ASC"),
                                  {TipoMuestreo});
    const int n = rs.RecordCount();
    // Leaves with the list emptied but Defs untouched, so the caller must go by the returned 0 and
    // not by the vector.
    if (n == 0)
        return 0;
    // One slot more than the rows, so that code k can be used directly as the index.
    Defs.assign(size_t(n) + 1, DefDatoMuestreo());
    for (; !rs.Eof(); rs.MoveNext()) {
        short orden = 0;
        Lee(rs, "NORDEN", orden);
        // Such rows are not listed, yet they count in n and so in the size of Defs and in the
        // result.
        if (orden <= 0)
            continue;
        bool ok = false;
        // Reads the two characters after the first one of CODDATO: "D07" gives 7.
        const int k = rs.Text(QStringLiteral("CODDATO")).mid(1, 2).toInt(&ok);
        if (!ok)
            continue;
        const int i = Datos.AddItem(rs.Text(QStringLiteral("DESCDATO")));
        // Rows can be skipped and NORDEN need not follow the codes, so the list position does not
        // tell the datum; the item carries its code.
        Datos.SetItemData(i, k);
        // A code outside the vector stays in the list but gets no definition.
        if (k < 1 || k > n)
            continue;
        DefDatoMuestreo &d = Defs[size_t(k)];
        d.Definido = true;
        Lee(rs, "VALORMAX", d.ValorMax);
        Lee(rs, "CURVATIPO", d.CurvaTipo);
        d.CurvaColor = ColorDeIndice(rs);
        Lee(rs, "POSICION", d.Posicion);
        // For other curve types the trace keeps its default, whatever the column holds.
        if (d.CurvaTipo == 15)
            Lee(rs, "CURVATRAZO", d.CurvaTrazo);
        Lee(rs, "CURVAGROSOR", d.CurvaGrosor);
    }
    return short(n);
}

short LeeDefDatosClima(BDatos &Cmn, ControlLista &DClima, std::vector<DefDatoClima> &Defs)
{
    DClima.Clear();
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT * FROM X_CLIMA ORDER BY NORDEN ASC"));
    // Starts with the filler, so the first listed datum is number 1.
    Defs.assign(1, DefDatoClima());
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString desc = rs.Text(QStringLiteral("DesDato"));
        // Skipped in both the list and Defs, which keeps the two in step.
        if (desc.isEmpty())
            continue;
        DClima.AddItem(desc);
        DefDatoClima d;
        d.CodDato = rs.Text(QStringLiteral("CodDato"));
        Lee(rs, "ValorMax", d.ValorMax);
        Lee(rs, "CURVATIPO", d.CurvaTipo);
        d.CurvaColor = ColorDeIndice(rs);
        Defs.push_back(d);
    }
    return short(Defs.size() - 1);
}

// Leyend_C holds only the parts switched on in Composicion, whose entries 1 to 4 are used here,
// while LeyDef_C always has them all. The datum's name ends the composed part in either case.
Curva CurvaMuestreo(const SeleccionGrafica &S, const QString &CodTipo, const QString &DescTipo, short NoDato,
                    const QString &NombreDato, const DefDatoMuestreo &D, const std::array<bool, 5> &Composicion,
                    short Desplazamiento)
{
    Curva c;
    c.TipoDat_C = 3;
    c.CodMuestr_C = CodTipo;
    c.CodProv_C = S.CodProvinciaSel;
    c.CodTerm_C = S.CodTerminoSel;
    c.CodParc_C = S.CodParcelaSel;
    c.Año_C = S.AnioSel;
    c.NoDato_C = NoDato;
    c.Max_C = D.ValorMax;
    c.TipoGraf_C = D.CurvaTipo;
    c.Color_C = D.CurvaColor;
    // A thickness below 1, as when none was defined and the default is 0, is drawn as 2.
    c.Grosor_C = D.CurvaGrosor < 1 ? 2 : D.CurvaGrosor;
    c.Trazo_C = D.CurvaTrazo;
    c.Posic_C = D.Posicion;
    const QString provincia = S.AbrevProvinciaSel + EtiquetaCampania(QString::number(c.Año_C)).right(5);
    QString leyenda;
    if (Composicion[1])
        leyenda += provincia + QLatin1Char(' ');
    if (Composicion[2])
        leyenda += S.NomTerminoSel + QLatin1Char(' ');
    if (Composicion[3])
        leyenda += S.NomParcelaSel + QLatin1Char(' ');
    if (Composicion[4])
        leyenda += DescTipo + QLatin1Char(' ');
    leyenda += NombreDato;
    // Marks a curve taken from another campaign with the last five characters of CampaniaSel.
    if (Desplazamiento != 0)
        leyenda += QStringLiteral(" *CAMPAÑA:") + S.CampaniaSel.right(5);
    c.Leyend_C = leyenda;
    c.LeyDef_C = provincia + QLatin1Char(' ') + S.NomTerminoSel + QLatin1Char(' ') + S.NomParcelaSel + QLatin1Char(' ') + DescTipo
                 + QLatin1Char(' ') + NombreDato;
    return c;
}

Curva CurvaClima(const SeleccionGrafica &S, short Indice, const QString &NombreDato, const DefDatoClima &D)
{
    Curva c;
    c.TipoDat_C = 4;
    c.CodMuestr_C = D.CodDato;
    // Climate curves have no parcel; the field used for the municipality in sampling curves
    // carries the station's code.
    c.CodTerm_C = S.CodEstacionSel;
    c.Año_C = S.AnioClimaSel;
    c.Max_C = D.ValorMax;
    c.TipoGraf_C = D.CurvaTipo;
    c.Color_C = D.CurvaColor;
    // Thickness depends on the position in the list: 3 gives 3, 4 to 20 give 1, and 21 gives 3
    // again.
    c.Grosor_C = Indice >= 4 && Indice <= 20 ? 1 : 3;
    c.Leyend_C = S.NomEstacionSel + QLatin1Char(' ') + S.CampaniaClimaSel + QLatin1Char(' ') + NombreDato;
    c.LeyDef_C = c.Leyend_C;
    return c;
}
