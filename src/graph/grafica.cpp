/*
 * Holds a chart's curves and operation icons and draws them on the screen or on paper. Redibuja
 * paints the background and axes, then the curves, then the icons, which CurvasOperaciones reads
 * from the database into Iconos. Imprime takes the icons from Iconos without reading them again,
 * so a screen drawing has to come first. Both share the geometry in Dibujo: FijaDestinoGrafica
 * switches it between the targets, and Imprime puts the screen's back when it ends. Icon slots and
 * series numbers count from 1, vectors from 0.
 */
#include "grafica.h"

#include "core/lienzo.h"
#include "core/numeros.h"
#include "core/literales.h"
#include "dibujacurva.h"
#include "model/clopcscultivo.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Side of a screen icon, in pixels; printed icons take theirs from the chart's height.
constexpr double kLadoIcono = 16;

// Takes a decimal comma or point and ignores spaces around the number; empty text is not a number.
bool EsNumero(const QString &texto, double &valor)
{
    bool ok = false;
    valor = texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

} // namespace

// An unreadable file gives a null image, on which the icon drawing falls back to the catalogue's
// picture.
QImage ImagenDeArchivo(const QString &ruta)
{
    QImageReader lector(ruta);
    return lector.read();
}

// Resets the number of icons but not their slots, which keep their contents until LimpiaIconos
// empties them.
void Grafica::Inicia()
{
    Curvas.clear();
    NumIconos = 0;
    MesIni = 1;
    MesFin = 12;
    for (Cabecera &c : Cabeceras)
        IniciaCabecera(c);
}

// Empties slots a to b, both included and cut to the valid range; nothing happens when a is above
// b. The empty RutaIcono left behind marks a slot that CurvasOperaciones may fill with defaults.
void Grafica::LimpiaIconos(short a, short b)
{
    for (int i = std::max<int>(a, 1); i <= std::min<int>(b, MaxIconos); ++i)
        Iconos[size_t(i)] = IconoOperacion{0, QString(), 0, 0, QString(), 0, 0, 0, QRectF()};
}

// Drops the icons whose series is 0 and closes the gaps in order: series 1, 0, 2 become 1, 2. An
// icon moves to a lower slot or stays, so none is overwritten before it has been read.
void Grafica::CompactaIconos()
{
    short k = 0;
    for (int j = 1; j <= NumIconos; ++j) {
        if (Iconos[size_t(j)].SerieIcono == 0)
            continue;
        ++k;
        if (k != j)
            Iconos[size_t(k)] = Iconos[size_t(j)];
    }
    // Uses the old count to clear the freed tail, so NumIconos changes afterwards.
    LimpiaIconos(short(k + 1), NumIconos);
    NumIconos = k;
}

// Removes the series not marked true and renumbers their icons; positions missing from Conservar
// count as removed. Keeping 1 and 3 of three series turns icons of series 3 into 2 and those of
// series 2 into 0. Returns true when something was removed.
bool Grafica::ConservaSeries(const std::vector<bool> &Conservar)
{
    const int n = int(SeriesOpc.size());
    int k = 0;
    for (int j = 1; j <= n; ++j) {
        const bool conserva = j - 1 < int(Conservar.size()) && Conservar[size_t(j - 1)];
        if (conserva)
            ++k;
        if (conserva && k != j)
            SeriesOpc[size_t(k - 1)] = SeriesOpc[size_t(j - 1)];
        // Icons of series j take the new number, or 0 when it is removed.
        for (int i = 1; i <= NumIconos; ++i)
            if (Iconos[size_t(i)].SerieIcono == j)
                Iconos[size_t(i)].SerieIcono = short(conserva ? -k : 0);
    }
    // The negative numbers marked icons already renumbered; this gives them their sign back.
    for (int i = 1; i <= NumIconos; ++i)
        Iconos[size_t(i)].SerieIcono = short(std::abs(Iconos[size_t(i)].SerieIcono));
    if (k == n)
        return false;
    SeriesOpc.resize(size_t(k));
    CompactaIconos();
    return true;
}

// Distinct maxima in order of first appearance. Curves with exactly the same maximum form a group,
// and that value is the key CambiaEscalaGrupo looks for.
std::vector<float> Grafica::MaximosEscala() const
{
    std::vector<float> maximos;
    for (const Curva &c : Curvas)
        if (std::find(maximos.begin(), maximos.end(), c.Max_C) == maximos.end())
            maximos.push_back(c.Max_C);
    return maximos;
}

// Blank or non-numeric text leaves that end of the scale as it is. The whole group is checked
// before a curve is touched, so a refusal changes nothing: with a scale of 0 to 100, a new minimum
// of 120 alone returns false.
bool Grafica::CambiaEscalaGrupo(float Max, const QString &NuevoMax, const QString &NuevoMin)
{
    bool okMax = false, okMin = false;
    const double max = NumeroDeTexto(NuevoMax.trimmed(), &okMax);
    const double min = NumeroDeTexto(NuevoMin.trimmed(), &okMin);
    okMax = okMax && !NuevoMax.trimmed().isEmpty();
    okMin = okMin && !NuevoMin.trimmed().isEmpty();
    // Written as "not greater" so that equal ends, and values that are not numbers, are refused
    // too.
    for (const Curva &c : Curvas)
        if (c.Max_C == Max && !((okMax ? float(max) : c.Max_C) > (okMin ? float(min) : c.Min_C)))
            return false;
    for (Curva &c : Curvas) {
        if (c.Max_C != Max)
            continue;
        if (okMax)
            c.Max_C = float(max);
        if (okMin)
            c.Min_C = float(min);
    }
    return true;
}

// Hasta is the place in the finished list: moving 1 to 3 in A B C D gives B C A D. Positions
// outside the list are ignored.
void Grafica::MueveCurva(int Desde, int Hasta)
{
    const int n = int(Curvas.size());
    if (Desde < 1 || Desde > n || Hasta < 1 || Hasta > n || Desde == Hasta)
        return;
    // A copy, as erase shifts the later curves over this element.
    const Curva c = Curvas[size_t(Desde - 1)];
    Curvas.erase(Curvas.begin() + (Desde - 1));
    Curvas.insert(Curvas.begin() + (Hasta - 1), c);
}

// Empties the icon slots as well as the count, so the next series start from the catalogue's
// defaults and not from what earlier icons held.
void Grafica::Borra()
{
    Curvas.clear();
    for (QString &r : Dibujo.RotulosEscala)
        r.clear();
    SeriesOpc.clear();
    LimpiaIconos(1, MaxIconos);
    NumIconos = 0;
    NomFichGrafica.clear();
}

// On screen the chart starts at 0, 0 and the size is remembered for Imprime to restore. On paper
// the place and size come from the print margins and measures, and lines are three times as thick.
// Another target changes nothing.
void Grafica::FijaDestinoGrafica(short Destino, double AnchoPantalla, double AltoPantalla)
{
    if (Destino == Pantalla) {
        m_pantalla = QSizeF(AnchoPantalla, AltoPantalla);
        Dibujo.IzqGraf = 0;
        Dibujo.ArribaGraf = 0;
        Dibujo.AnchoGraf = short(std::lround(AnchoPantalla));
        Dibujo.AltoGraf = short(std::lround(AltoPantalla));
        Dibujo.MultGrosorGraf = 1;
    } else if (Destino == Papel) {
        Dibujo.IzqGraf = MargenXImp;
        Dibujo.ArribaGraf = MargenYImp;
        Dibujo.AnchoGraf = AnchoGImp;
        Dibujo.AltoGraf = AltoGImp;
        Dibujo.MultGrosorGraf = 3;
    }
}

void Grafica::PreparaGrafica(Lienzo &L, OpcionesGrafica &O)
{
    bool conImagen = false;
    // A background picture that cannot be painted falls back to the plain colour below.
    if (!O.ImagenFondoGraf.isEmpty())
        conImagen = PintaImagenFondo(L, O.ImagenFondoGraf) == 1;
    if (!conImagen) {
        const QColor fondo = ColorFondo(O.ColorFondoGraf, Dibujo);
        L.SetDrawWidth(1);
        L.SetFillStyle(0);
        L.SetFillColor(fondo);
        L.Caja(0, 0, L.ScaleWidth(), L.ScaleHeight(), fondo);
        // Style 0 fills the boxes and 1 leaves them hollow, so that later frames do not cover what
        // lies inside.
        L.SetFillStyle(1);
    }
    DibujaBorde(L, 0, 0, Dibujo.AnchoGraf, Dibujo.AltoGraf, O.OpcBoolGraf[7]);
    // Restarts the count without emptying the slots: the series drawn next go through them in the
    // same order and find each icon's earlier path, row, day and text.
    NumIconos = 0;
    Dibujo.IniciaEscalas(Pantalla);
    DibujaEjeMeses(MesIni, MesFin, O.ColorFondoGraf, L, Pantalla, true, Dibujo, O);
}

// Icons go over the curves. The order of SeriesOpc matters, since it gives the series their
// numbers and the icons their slots.
void Grafica::Redibuja(BDatos &BD, Lienzo &L, OpcionesGrafica &O)
{
    PreparaGrafica(L, O);
    for (const Curva &c : Curvas)
        DibujaCurva(BD, c, L, Pantalla, false, Dibujo, O);
    for (size_t i = 0; i < SeriesOpc.size(); ++i)
        CurvasOperaciones(BD, SeriesOpc[i], L, short(i + 1));
}

short Grafica::AnadeSerieOperaciones(BDatos &BD, Lienzo &L, const SeleccionGrafica &S, short NoOpc)
{
    const auto &catalogo = Globales::CatalogoOPC;
    if (!catalogo || NoOpc < 1 || NoOpc > catalogo->Cuenta())
        return 0;
    // Identifies a series by province, campaign, term, parcel and operation, so the same selection
    // cannot be added twice.
    const QString clave = S.AbrevProvinciaSel + S.CampaniaSel.right(5) + QLatin1Char(' ') + S.NomTerminoSel
                          + QLatin1Char(' ') + S.NomParcelaSel + QLatin1Char(' ') + catalogo->Desc1DNrd(NoOpc);
    for (const SerieOperaciones &s : SeriesOpc)
        if (s.Clave == clave) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("GRAFMSG03")), Mensajes::vbInformation);
            return 0;
        }
    if (int(SeriesOpc.size()) >= MaxSeries) {
        Mensajes::MsgBox(QStringLiteral("El máximo de series de operaciones representadas está limitado a 20"),
                         Mensajes::vbInformation);
        return 0;
    }
    SerieOperaciones s;
    s.Clave = clave;
    s.CodProvincia = S.CodProvinciaSel;
    s.CodTermino = S.CodTerminoSel;
    s.Anio = S.AnioSel;
    s.CodParcela = S.CodParcelaSel;
    s.TipoOpc = catalogo->CodDNrd(NoOpc);
    s.FilaGraf = catalogo->YGrafDNrd(NoOpc);
    // Drawn before it is stored, so a series without operations is not kept. With two series
    // present its icons carry number 3, the place push_back then gives it.
    if (CurvasOperaciones(BD, s, L, short(SeriesOpc.size() + 1)) <= 0)
        return 0;
    SeriesOpc.push_back(s);
    return 1;
}

// Fills one slot per operation and draws those with a row. Returns the number of records, also
// when the slots run out halfway, or 0 when there is no catalogue, the code is unknown or there
// are no data.
short Grafica::CurvasOperaciones(BDatos &BD, const SerieOperaciones &Serie, Lienzo &L, short Numero)
{
    const auto &catalogo = Globales::CatalogoOPC;
    if (!catalogo)
        return 0;
    short k = 0;
    // The catalogue throws for a code it does not hold, which a stored series may carry.
    try {
        k = catalogo->NordDCod(Serie.TipoOpc);
    } catch (const std::out_of_range &) {
        return 0;
    }
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODPROVINCIA = ? AND CODTERMINO = ? "
                                                "AND CODPARCELA = ? AND CAMPAÑA = ? AND TIPOMUESTREO = ? "
                                                "ORDER BY DIAJES ASC"),
                                 {Serie.CodProvincia, Serie.CodTermino, Serie.CodParcela, Serie.Anio, Serie.TipoOpc});
    const short cuenta = short(rs.RecordCount());
    if (cuenta == 0) {
        const QString desc2 = catalogo->Desc2DNrd(k);
        // In decision mode the missing operations are gathered in OpcSinDatos, except RECOLEC,
        // instead of stopping at a message for each.
        if (ModoDecision) {
            if (Serie.TipoOpc.compare(QLatin1String("RECOLEC"), Qt::CaseInsensitive) != 0)
                OpcSinDatos += desc2 + QStringLiteral(", ");
        } else {
            Mensajes::MsgBox(QStringLiteral("No hay opreaciones de ") + desc2, Mensajes::vbInformation);
        }
        return 0;
    }
    // Numbers of the DATO columns that hold the label and the duration; 0 means the operation has
    // none.
    const short datoTexto = catalogo->NoDatTxtIcoDNrd(k);
    const short datoDuracion = catalogo->NoDDuracDNrd(k);
    double s = 0;
    short previo = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (NumIconos >= MaxIconos) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("GRAFMSG04")), Mensajes::vbInformation);
            return cuenta;
        }
        IconoOperacion &ic = Iconos[size_t(++NumIconos)];
        const short dia = short(rs.Field(QStringLiteral("DIAORD")).toInt());
        // Operations of one day are shifted downwards in steps of 16 pixels: 0, 16, 32. Each row
        // is compared with the one before it alone, so this depends on the order of the query.
        s = dia == previo ? s + 16 : 0;
        previo = dia;
        ic.TipoOpcIcono = k;
        ic.SerieIcono = Numero;
        // An empty slot takes its values from the record; an occupied one keeps those it had,
        // which is how changes to an icon outlast a redraw.
        if (ic.RutaIcono.isEmpty()) {
            ic.RutaIcono = QStringLiteral("~DEF");
            ic.FilaIcono = Serie.FilaGraf;
            ic.DiaIcono = dia;
            if (datoTexto != 0) {
                const QString base = QLatin1Char(' ') + rs.Text(QStringLiteral("DATO") + QString::number(datoTexto))
                                     + catalogo->TxtFijoGraf(k);
                if (Serie.TipoOpc.startsWith(QLatin1String("TRATFP"), Qt::CaseInsensitive)) {
                    ic.TextoIcono = rs.Text(QStringLiteral("DATO9")) + QLatin1Char(' ') + base;
                } else if (Serie.TipoOpc.compare(QLatin1String("FERTILI"), Qt::CaseInsensitive) == 0) {
                    // A dose of 300 and the product "Urea" give "300 Kg-l/Ha de Urea" after the
                    // description. An empty dose or product drops its own phrase, and DATO14
                    // stands in for an empty DATO3.
                    const QString dosis = rs.Text(QStringLiteral("DATO6"));
                    QString producto = rs.Text(QStringLiteral("DATO3"));
                    if (producto.isEmpty())
                        producto = rs.Text(QStringLiteral("DATO14"));
                    ic.TextoIcono = catalogo->Desc2DNrd(k) + QStringLiteral(": ")
                                    + (dosis.isEmpty() ? QString() : dosis + QStringLiteral(" Kg-l/Ha de "))
                                    + (producto.isEmpty() ? QString() : producto + QLatin1Char(' ')) + base;
                } else {
                    ic.TextoIcono = catalogo->Desc2DNrd(k) + QLatin1Char(' ') + base;
                }
            }
        }
        // An icon file that has gone from the disk is replaced for good by the catalogue's
        // picture.
        if (ic.RutaIcono != QLatin1String("~DEF") && !QFileInfo::exists(ic.RutaIcono))
            ic.RutaIcono = QStringLiteral("~DEF");
        // -1 is an operation without duration, drawn as an icon; 0 or more is drawn as a bar, and
        // text that is not a number counts as 0.
        ic.DuracionIcono = -1;
        if (datoDuracion != 0) {
            double v = 0;
            ic.DuracionIcono = EsNumero(rs.Text(QStringLiteral("DATO") + QString::number(datoDuracion)), v)
                                   ? short(std::lround(v))
                                   : 0;
        }
        // An icon with no row is not drawn and keeps this empty rectangle.
        ic.Rect = QRectF();
        if (ic.FilaIcono > 0)
            colocaIcono(L, ic, dia, s, ic.DuracionIcono);
    }
    return cuenta;
}

// Draws one icon on the screen and records its rectangle. Duracion is the caller's own field, so a
// bar cut at the campaign's end is stored with the shorter duration.
void Grafica::colocaIcono(Lienzo &L, IconoOperacion &Icono, short Dia, double Desplazamiento, short &Duracion)
{
    const double H = Dibujo.AltoGraf;
    const double W = Dibujo.AnchoDiaGraf;
    const double D0 = Dibujo.DiaIniGraf;
    QImage imagen;
    if (Icono.RutaIcono != QLatin1String("~DEF"))
        imagen = ImagenDeArchivo(Icono.RutaIcono);
    if (imagen.isNull() && Globales::CatalogoOPC)
        imagen = ImagenIconoOperacion(Globales::CatalogoOPC->NoIcoDNrd(Icono.TipoOpcIcono));
    // Rows rise from the bottom in tenths of the height: with H 400, row 1 starts at 384 and row 3
    // at 304.
    double top = H - (Icono.FilaIcono - 1) * H / 10 - kLadoIcono + Desplazamiento;
    double left = 0;
    double ancho = kLadoIcono;
    double alto = kLadoIcono;
    // Without a duration the icon is centred on its day; a bar starts at the day's left edge and
    // sits 20 pixels lower.
    if (Duracion < 0) {
        left = W + (Dia - D0) * W - kLadoIcono / 2 + 1;
    } else {
        top += 20;
        // A bar ends with the campaign's last day; a bar starting on it keeps
        // the width of a bar without duration.
        const short ultimo = short(InicioMesCampania(13, Dibujo.AnioCampania) - 1);
        // With 365 as the last day, 10 days from day 360 become 5, and a start on day 365 gives 0,
        // drawn 11 pixels wide.
        if (Dia + Duracion > ultimo)
            Duracion = short(std::max(0, ultimo - Dia));
        alto = 11;
        left = (Dia - D0) * W;
        ancho = Duracion > 0 ? Duracion * W : 11;
    }
    L.PintaImagen(imagen, left, top, ancho, alto);
    // The frame comes after the picture, which would otherwise cover it.
    if (Duracion >= 0) {
        L.SetDrawWidth(1);
        L.SetFillStyle(1);
        L.Caja(left, top, left + ancho, top + alto, Qt::black);
    }
    // ImprimeOperaciones compares this with the legend's place on the screen.
    Icono.Rect = QRectF(left, top, ancho, alto);
    // 0 shows no text, 1 puts it above the icon and larger values below.
    if (Icono.PosTextoIcono > 0) {
        Fuente f;
        FuentePorDefecto(f);
        AplicaFuente(L, f);
        L.SetForeColor(Qt::black);
        L.SetCurrentX(left - L.TextWidth(Icono.TextoIcono) / 2);
        L.SetCurrentY(Icono.PosTextoIcono == 1 ? top - L.TextHeight(QStringLiteral("X")) : top + alto);
        L.Imprime(Icono.TextoIcono, false);
    }
}

void Grafica::ImprimeOperaciones(Lienzo &L, CapaIconos Capa, const QRectF &LeyendaPantalla)
{
    const EstadoDibujo &E = Dibujo;
    // A printed icon measures a fourteenth of the chart's height: 500 for a height of 7000.
    const double h = std::round(E.AltoGraf / 14.0);
    const double W = E.AnchoDiaGraf;
    L.SetForeColor(Qt::black);
    double desplazamiento = 0;
    short previo = -1;
    for (int i = 1; i <= NumIconos; ++i) {
        const IconoOperacion &ic = Iconos[size_t(i)];
        if (ic.DiaIcono < E.DiaIniGraf || ic.DiaIcono > E.DiaIniGraf + E.NumDiasGraf || ic.FilaIcono <= 0)
            continue;
        // Worked out before the layer is tested, so an icon gets the same shift whichever layer it
        // is printed in.
        desplazamiento = ic.DiaIcono == previo ? desplazamiento + h / 2 : 0;
        previo = ic.DiaIcono;
        // Both rectangles are in screen pixels: what lay under the legend on the screen is printed
        // under it.
        if (Capa != CapaIconos::Todos
            && ic.Rect.intersects(LeyendaPantalla) != (Capa == CapaIconos::BajoLeyenda))
            continue;
        const double centro = W + (ic.DiaIcono - E.DiaIniGraf) * W + E.IzqGraf;
        const double x = centro - h / 2;
        const double y = E.ArribaGraf + E.AltoGraf - (ic.FilaIcono - 1) * E.AltoGraf / 10.0 - h + desplazamiento;
        QImage imagen;
        if (ic.RutaIcono != QLatin1String("~DEF"))
            imagen = ImagenDeArchivo(ic.RutaIcono);
        // Drawn large: the printed icon is far more dots than the screen's.
        if (imagen.isNull() && Globales::CatalogoOPC)
            imagen = ImagenIconoOperacion(Globales::CatalogoOPC->NoIcoDNrd(ic.TipoOpcIcono), 64);
        L.PintaImagen(imagen, x, y, h, h);
        if (ic.PosTextoIcono > 0) {
            L.SetCurrentX(centro - L.TextWidth(ic.TextoIcono) / 2);
            L.SetCurrentY(ic.PosTextoIcono == 1 ? y - L.TextHeight(ic.TextoIcono) : y + h);
            L.Imprime(ic.TextoIcono, false);
        }
    }
}

namespace {

// Size of the legend box: the line height a, the box width d and height H.
void MedidasLeyenda(Lienzo &L, const std::vector<Curva> &curvas, const OpcionesGrafica &O, double &a, double &d,
                    double &H)
{
    // The font comes first, as the measures below are taken from it.
    AplicaFuente(L, O.FuentesGraf[1]);
    a = std::round(L.TextHeight(QStringLiteral("X")));
    double w = 0;
    for (const Curva &c : curvas)
        w = std::max(w, L.TextWidth(TextoLeyendaCurva(c, O)));
    const double p = L.TextWidth(QStringLiteral("x")) + w;
    // Room for the widest text, the sample line and the gaps: with a line height of 10 and p 85,
    // the width is 120, and three curves make the height 35.
    d = std::round(p + 3 * a + a / 2);
    H = std::round(double(curvas.size()) * a + a / 2);
}

void MedidasLeyendaPantalla(const std::vector<Curva> &curvas, const OpcionesGrafica &O, double &a, double &d,
                            double &H)
{
    // A one-pixel image is enough to measure text without a window.
    QImage medida(1, 1, QImage::Format_ARGB32);
    Lienzo m(&medida, Lienzo::Pixeles);
    MedidasLeyenda(m, curvas, O, a, d, H);
}

} // namespace

QSize Grafica::TamLeyendaPantalla(const OpcionesGrafica &O) const
{
    if (Curvas.empty())
        return QSize();
    double a = 0, d = 0, H = 0;
    MedidasLeyendaPantalla(Curvas, O, a, d, H);
    // The two extra pixels hold the border. LeyendaPantalla builds its image to the same size, so
    // the two must change together.
    return QSize(int(d + 2), int(H));
}

QImage Grafica::LeyendaPantalla(const OpcionesGrafica &O) const
{
    if (Curvas.empty())
        return QImage();
    double a = 0, d = 0, H = 0;
    MedidasLeyendaPantalla(Curvas, O, a, d, H);
    QImage img(int(d + 2), int(H), QImage::Format_ARGB32);
    img.fill(ColorFondo(O.ColorFondoGraf, Dibujo));
    Lienzo L(&img, Lienzo::Pixeles);
    OpcionesGrafica o = O;
    if (!o.ImagenFondoGraf.isEmpty())
        PintaImagenFondo(L, o.ImagenFondoGraf);
    // A copy with thin lines, leaving the shared geometry as it is.
    EstadoDibujo e = Dibujo;
    e.MultGrosorGraf = 1;
    AplicaFuente(L, O.FuentesGraf[1]);
    const short texto = ColorContraste(15, O.ColorFondoGraf);
    // The entries start inside the box's one-pixel border, not under it.
    for (size_t i = 0; i < Curvas.size(); ++i) {
        AplicaFuente(L, O.FuentesGraf[1]);
        DibujaLineaLeyenda(L, Curvas[i], short(i), std::round(a / 2), 0, 1, 1, 2 * a, texto, e, O);
    }
    DibujaBorde(L, 0, 0, img.width(), img.height(), O.OpcBoolGraf[8]);
    return img;
}

void Grafica::LeyendaPapel(Lienzo &L, const OpcionesGrafica &O, QPointF PosPantalla, QSizeF TamPantalla)
{
    if (Curvas.empty())
        return;
    double a = 0, d = 0, H = 0;
    MedidasLeyenda(L, Curvas, O, a, d, H);
    const EstadoDibujo &E = Dibujo;
    // Keeps the legend's relative place: at 200 of 800 pixels on the screen it goes to 2000 of
    // 8000 on paper. A screen size of 0 puts it at the origin.
    const double X0 = TamPantalla.width() > 0 ? std::round(E.AnchoGraf * PosPantalla.x() / TamPantalla.width()) : 0;
    const double Y0 = TamPantalla.height() > 0 ? std::round(E.AltoGraf * PosPantalla.y() / TamPantalla.height()) : 0;
    L.SetDrawStyle(0);
    L.SetDrawWidth(2);
    L.SetFillStyle(0);
    L.SetFillColor(Qt::white);
    const double x = E.IzqGraf + X0 - a / 3;
    const double y = E.ArribaGraf + Y0 - a / 3;
    // The filled box has to precede the entries, or it would cover them.
    L.Caja(x, y, x + d, y + H, Qt::black);
    L.SetFillStyle(1);
    for (size_t i = 0; i < Curvas.size(); ++i) {
        AplicaFuente(L, O.FuentesGraf[1]);
        DibujaLineaLeyenda(L, Curvas[i], short(i), E.IzqGraf, E.ArribaGraf, X0, Y0, 2 * a, 0, E, O);
    }
}

// Prints in layers: axes, curves, icons under the legend, legend, icons over it. White masks then
// trim what spills out of the graph area, and the axes, scales, frame and heading follow on top.
void Grafica::Imprime(BDatos &BD, Lienzo &L, OpcionesGrafica &O, QSizeF TamPantalla, QPointF PosLeyenda)
{
    Fuente guardada;
    LeeFuente(guardada, L);
    const int relleno = L.FillStyle();
    const QSizeF pantalla = m_pantalla;
    EstadoDibujo &E = Dibujo;
    // The screen geometry comes back whatever happens on the printer.
    struct Restaura {
        Grafica &g;
        Lienzo &l;
        const Fuente &f;
        int relleno;
        QSizeF pantalla;
        // Runs on exceptions too, including the one thrown at the end.
        ~Restaura()
        {
            g.Dibujo.IniciaEscalas(Papel);
            g.FijaDestinoGrafica(Pantalla, pantalla.width(), pantalla.height());
            AplicaFuente(l, f);
            l.SetFillStyle(relleno);
        }
    } restaura{*this, L, guardada, relleno, pantalla};

    L.SetFillStyle(0);
    FijaDestinoGrafica(Papel);
    if (auto *pagina = dynamic_cast<QPagedPaintDevice *>(L.Dispositivo()))
        E.Apaisado = pagina->pageLayout().orientation() == QPageLayout::Landscape;
    // Paper units per screen pixel, taken from the full height: 6000 over 400 pixels gives 15.
    const double f = TamPantalla.height() > 0 ? E.AltoGraf / TamPantalla.height() : 1;
    // Takes the heading's strip off the top and leaves the bottom edge in place: 1000 and 6000
    // with a heading of 800 become 1800 and 5200.
    E.ArribaGraf = short(E.ArribaGraf + E.AltoCabeceraGraf);
    E.AltoGraf = short(E.AltoGraf - E.AltoCabeceraGraf);
    // Paper is white, whatever the screen's background.
    DibujaEjeMeses(MesIni, MesFin, 15, L, Papel, true, E, O);
    for (const Curva &c : Curvas)
        DibujaCurva(BD, c, L, Papel, false, E, O);
    // Stays in screen pixels, like the icons' rectangles it is compared with.
    const QRectF leyenda(PosLeyenda, QSizeF(TamLeyendaPantalla(O)));
    AplicaFuente(L, O.FuentesGraf[3]);
    ImprimeOperaciones(L, CapaIconos::BajoLeyenda, leyenda);
    LeyendaPapel(L, O, PosLeyenda, TamPantalla);
    AplicaFuente(L, O.FuentesGraf[3]);
    ImprimeOperaciones(L, CapaIconos::SobreLeyenda, leyenda);

    L.SetDrawWidth(1);
    L.SetDrawStyle(0);
    L.SetFillStyle(0);
    L.SetFillColor(Qt::white);
    const double ox = E.IzqGraf, oy = E.ArribaGraf, an = E.AnchoGraf, al = E.AltoGraf;
    const double sw = L.ScaleWidth(), sh = L.ScaleHeight();
    // Four white boxes, above, left, right and below, cover what was drawn outside the graph area.
    L.Caja(0, 0, sw + ox, oy, Qt::white);
    L.Caja(0, oy, ox - 2 * f, oy + al + f, Qt::white);
    L.Caja(ox + an + 2 * f, oy, an + 2 * ox, oy + al + f, Qt::white);
    L.Caja(0, oy + al + f, sw + ox, sh + oy, Qt::white);
    // Drawn again because the masks also cover axis parts that stand outside the area.
    DibujaEjeMeses(MesIni, MesFin, 15, L, Papel, false, E, O);
    // The scales after the masking: their titles and end values stand outside
    // the graph area.
    L.SetFillColor(Qt::white);
    for (const Curva &c : Curvas)
        DibujaEscala(c.Min_C, c.Max_C, ColorDeValor(c.Color_C), L, Papel, E, O);
    L.SetDrawWidth(4);
    L.SetFillStyle(1);
    L.Caja(ox, oy, ox + an, oy + al + f, Qt::black);
    L.SetFillStyle(0);
    L.SetDrawWidth(1);

    // Restores the full height and top, so the heading is placed from the strip that was kept free
    // for it.
    FijaDestinoGrafica(Papel);
    DibujaCabecera(L, Papel, Cabeceras[0], Cabeceras[1], Cabeceras[2], E, O);
    // A document that does not finish is reported by the exception, after which the screen
    // geometry is still restored.
    if (!L.FinDocumento())
        throw ErrorDestinoImpresion();
}
