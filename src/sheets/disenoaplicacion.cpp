/*
 * Turns the X_APLIC header rows into captions, boxes and buttons for the applications sheet.
 * ConstruyeFichaAplic stores the rows in one pass, then adapts fields 9 and 10, and only then
 * places the unit labels and the weather line, which are measured from the finished boxes.
 * Resultado advances with these stages, so an early return or an exception leaves the stage
 * reached along with the fields already stored. Hidden entries keep boxes too, so code that
 * measures occupied space must test Visible.
 */
#include "disenoaplicacion.h"

#include "platform/bdatos.h"
#include "platform/fallos.h"

#include <algorithm>
#include <exception>

const CampoHoja *DisenoAplicacion::Campo(short n) const
{
    for (const CampoHoja &c : Campos)
        if (c.Dato == n)
            return &c;
    return nullptr;
}

namespace {

int Entero(const Recordset &rs, const char *columna)
{
    return rs.Field(QLatin1String(columna)).toInt();
}

// The first line below every placed caption and box, for a line that
// would fall on another field.
int LineaLibre(const DisenoAplicacion &d)
{
    // With no visible field the result is the template top, 690. QRect::bottom() is top + height -
    // 1, hence the + 1: a box at 690 that is 285 high gives 975.
    int fondo = PlantillaAplicacion::Arriba;
    for (const CampoHoja &c : d.Campos)
        if (c.Visible)
            fondo = std::max(fondo, c.RectValor.bottom() + 1);
    return fondo;
}

} // namespace

DisenoAplicacion ConstruyeFichaAplic(BDatos &Cmn, short Cultivo)
{
    using namespace PlantillaAplicacion;
    DisenoAplicacion d;
    try {
        Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT * FROM X_APLIC WHERE CODDATO LIKE 'A*' ORDER BY CODDATO "));
        if (rs.RecordCount() == 0)
            return d;
        if (rs.RecordCount() != 20) {
            d.Resultado = DisenoAplicacion::NumeroFilas;
            return d;
        }
        // Set before the first row is read, so a bad CODDATO or an exception inside the loop
        // leaves this state behind.
        d.Resultado = DisenoAplicacion::Incompleto;
        for (; !rs.Eof(); rs.MoveNext()) {
            bool ok = false;
            const short n = short(rs.Text(QStringLiteral("CODDATO")).right(2).toInt(&ok));
            if (!ok || n < 1 || n > 20)
                return d;
            CampoHoja c;
            c.Dato = n;
            c.Etiqueta = n;
            c.RectEtiqueta = QRect(IzqEtiqueta, Arriba, AnchoEtiqueta, Alto);
            c.RectValor = QRect(IzqValor, Arriba, AnchoValor, Alto);
            c.Bloqueado = true;
            c.Cursor = CursorCampo::Pulsar;
            const int fila = Entero(rs, "FILADATO");
            if (fila > 0) {
                const int arriba = Arriba + (fila - 1) * AltoFilaHoja;
                c.Fila = short(fila);
                c.RectEtiqueta = QRect(Entero(rs, "POSXETI"), arriba, Entero(rs, "LONGETI"), Alto);
                c.Titulo = QLatin1Char(' ') + rs.Text(QStringLiteral("DESCDATO"));
                c.RectValor = QRect(Entero(rs, "POSXDATO"), arriba, Entero(rs, "LONGDATO"), Alto);
                c.AlineaDerecha = n == 13 || n == 14;
                c.Visible = true;
                const int agenda = Entero(rs, "CAMPOAGENDA");
                if (agenda > 0) {
                    c.ConBoton = true;
                    c.CampoAgenda = short(agenda);
                    // Starts at the value box's right edge. Being 270 high it covers arriba + 15
                    // to arriba + 284, and the next line's button begins at arriba + 285, so the
                    // two touch without overlapping.
                    c.RectBoton = QRect(c.RectValor.x() + c.RectValor.width(), arriba + 15, AnchoBoton, AltoBoton);
                    c.ImagenBoton = QStringLiteral("AGENDA");
                    c.AyudaBoton = QStringLiteral("Agenda");
                    if (agenda == 99) {
                        // The machinery button: wider, and as high as a line so
                        // that it stays clear of the buttons of the next line.
                        c.RectBoton.setWidth(AnchoBoton + 105);
                        c.ImagenBoton = QStringLiteral("MAQUINARIA");
                        c.AyudaBoton = QStringLiteral("Fichas maquinaria");
                    }
                }
            }
            d.Campos.push_back(c);
        }
        // Runs once the list is complete: field 10 takes its width from field 1 through a pointer
        // into Campos, which stays valid because no entry is added from here on.
        for (CampoHoja &c : d.Campos) {
            if (c.Dato == 9) {
                const bool mostrado = Cultivo == 0 || Cultivo == 3;
                c.Visible = mostrado;
                if (!mostrado)
                    c.ConBoton = false;
                if (Cultivo == 3)
                    c.Titulo = QStringLiteral(" Via aplicación");
            } else if (c.Dato == 10) {
                c.Titulo = QStringLiteral(" Hora aplicación");
                if (const CampoHoja *uno = d.Campo(1))
                    c.RectValor.setWidth(uno->RectValor.width());
            }
        }
        // The label starts 15 twips inside the box's right edge: a box at 2625 with width 2430
        // puts it at 5040. An absent field gives an empty rectangle.
        auto unidad = [&](short n) {
            const CampoHoja *c = d.Campo(n);
            if (!c)
                return QRect();
            return QRect(c->RectValor.x() + c->RectValor.width() - 15, c->RectValor.y(), AnchoUnidad, Alto);
        };
        d.RectHa = unidad(13);
        d.RectPorc = unidad(14);
        const CampoHoja *once = d.Campo(11);
        const CampoHoja *cinco = d.Campo(5);
        if (once && cinco) {
            const int izq = cinco->RectEtiqueta.x();
            // The right edge is that of the product list, 195 + 11250 = 11445, wherever the
            // caption of field 5 starts.
            QRect r(izq, once->RectEtiqueta.y(), IzqProductos + AnchoProductos - izq, AltoCondiciones);
            // The weather text is longer than a caption: when a shown field
            // stands on that line, the line goes down to the first line clear
            // of fields above the product list, or below the fields.
            const auto tapada = [&d](const QRect &zona) {
                return std::any_of(d.Campos.cbegin(), d.Campos.cend(), [&zona](const CampoHoja &c) {
                    return c.Visible && (c.RectEtiqueta.intersects(zona) || c.RectValor.intersects(zona));
                });
            };
            // The bottom test ends the loop even when every line is taken. The lowest line that
            // fits above the list has its top at 2850, since 2850 + 195 - 1 = 3044 and the list
            // starts at 3045.
            while (tapada(r) && r.bottom() < ArribaProductos)
                r.translate(0, AltoFilaHoja);
            if (tapada(r) || r.bottom() >= ArribaProductos)
                r.moveTop(LineaLibre(d));
            d.RectCondiciones = r;
        }
        d.Resultado = DisenoAplicacion::Construido;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return d;
}
