/*
 * Carries the look of the graph between an OpcionesGrafica and the settings objects of
 * AjustesParvel. Reading resets the fonts first and then lets stored values replace the footer's;
 * saving writes back the same settings that reading takes. The two functions must stay paired, or
 * a setting would be read without being stored, or the reverse.
 */
#include "opcionesgrafica.h"

#include "core/clavesajustes.h"

void LeePrefsGraficas(OpcionesGrafica &O)
{
    using namespace AjustesParvel;
    const QString leyenda = PrefsLeyenda.Lee();
    // Character i sets flag i + 1, so "1011" clears flag 2. A text shorter than four characters
    // leaves the remaining flags as they were.
    for (int i = 0; i < 4 && i < leyenda.size(); ++i) {
        const QChar c = leyenda.at(i);
        O.OpcLeyendaGraf[size_t(i + 1)] = c >= QLatin1Char('1') && c <= QLatin1Char('9');
    }
    // Must run before the footer settings are read: a stored name of "-" leaves font 4 at this
    // default.
    for (size_t i = 1; i <= 4; ++i)
        FuentePorDefecto(O.FuentesGraf[i]);
    O.OpcBoolGraf[1] = false;
    O.OpcBoolGraf[2] = SALEPIEGRAF.Lee();
    O.OpcBoolGraf[3] = ESCALLEYEN.Lee();
    O.OpcBoolGraf[4] = BORDECABEC.Lee();
    O.OpcBoolGraf[5] = BORDECABEC3D.Lee();
    O.OpcBoolGraf[7] = BORDEGRAFC3D.Lee();
    O.OpcBoolGraf[8] = BORDELEYEN3D.Lee();
    const int fondo = ColorFONDOGr.Lee();
    // A value outside 0 to 15 becomes 7: both -1 and 16 give 7.
    O.ColorFondoGraf = short(fondo >= 0 && fondo <= 15 ? fondo : 7);
    O.TextoPieGrafica = TEXTPIEGRAF.Lee();
    O.ColorPieGrafica = COLORPIEGRAF.Lee();
    const QString tipo = FTIPOPIEGRAF.Lee();
    if (tipo != QLatin1String("-")) {
        Fuente &f = O.FuentesGraf[4];
        f.Nombre_F = tipo;
        f.Italica_F = FITALPIEGRAF.Lee();
        f.Negrita_F = FNEGRPIEGRAF.Lee();
        f.Tamaño_F = short(FTAMAPIEGRAF.Lee());
    }
    O.DivisionesVertGraf = LinVert.Lee();
    O.DivisionesHoriGraf = LinHori.Lee();
}

void GuardaPrefsGraficas(const OpcionesGrafica &O)
{
    using namespace AjustesParvel;
    SALEPIEGRAF.Guarda(O.OpcBoolGraf[2]);
    ESCALLEYEN.Guarda(O.OpcBoolGraf[3]);
    BORDECABEC.Guarda(O.OpcBoolGraf[4]);
    BORDECABEC3D.Guarda(O.OpcBoolGraf[5]);
    BORDEGRAFC3D.Guarda(O.OpcBoolGraf[7]);
    BORDELEYEN3D.Guarda(O.OpcBoolGraf[8]);
    QString leyenda;
    for (size_t i = 1; i <= 4; ++i)
        leyenda += O.OpcLeyendaGraf[i] ? QLatin1Char('1') : QLatin1Char('0');
    PrefsLeyenda.Guarda(leyenda);
    LinVert.Guarda(O.DivisionesVertGraf);
    LinHori.Guarda(O.DivisionesHoriGraf);
    TEXTPIEGRAF.Guarda(O.TextoPieGrafica);
    COLORPIEGRAF.Guarda(O.ColorPieGrafica);
    const Fuente &f = O.FuentesGraf[4];
    FTIPOPIEGRAF.Guarda(f.Nombre_F);
    FITALPIEGRAF.Guarda(f.Italica_F);
    FNEGRPIEGRAF.Guarda(f.Negrita_F);
    FTAMAPIEGRAF.Guarda(f.Tamaño_F);
    ColorFONDOGr.Guarda(O.ColorFondoGraf);
}
