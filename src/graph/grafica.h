#pragma once

#include "core/pictogramas.h"
#include "definicionesgrafica.h"
#include "dibujografica.h"
#include "opcionesgrafica.h"
#include "registrosgrafica.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class BDatos;
class Lienzo;

// The crop operations of one type on one parcel in one campaign.
struct SerieOperaciones {
    QString Clave;  // identity and legend text
    QString CodProvincia;
    QString CodTermino;
    short Anio = 0;
    QString CodParcela;
    QString TipoOpc;  // TIPOMUESTREO of its D_OPC rows
    short FilaGraf = 0;
};

// One operation icon placed on the graph. The user's choices (picture, row,
// text) survive redraws until the table is cleared.
struct IconoOperacion {
    short SerieIcono = 0;
    QString RutaIcono;  // "~DEF" the type's icon, a picture file, "" not set up
    short FilaIcono = 0;  // 1 to 10 from the bottom; 0 hidden
    short PosTextoIcono = 0;  // 0 none, 1 above, 2 below
    QString TextoIcono;
    short DiaIcono = 0;
    short DuracionIcono = -1;
    short TipoOpcIcono = 0;
    // Where it stands on the screen graph (empty when hidden).
    QRectF Rect;
};

// A picture file read as a picture; null when it is none.
QImage ImagenDeArchivo(const QString &ruta);

// The seasonal graph as the window holds it: curves, operation series and
// icons, header lines, month window, print layout and the drawing state the
// screen and the paper share. It draws itself on a surface; it shows no
// window. Messages go through the platform's message service.
class Grafica
{
public:
    static constexpr int MaxCurvas = 125;
    static constexpr int MaxSeries = 20;
    static constexpr int MaxIconos = 100;

    std::vector<Curva> Curvas;
    std::vector<SerieOperaciones> SeriesOpc;
    std::array<IconoOperacion, MaxIconos + 1> Iconos{};  // rows 1 to 100
    short NumIconos = 0;
    std::array<Cabecera, 3> Cabeceras{};
    short MesIni = 1;
    short MesFin = 12;
    QString NomFichGrafica;
    // Operation types without records met while a decision set is drawn.
    QString OpcSinDatos;
    bool ModoDecision = false;
    EstadoDibujo Dibujo;
    // Print layout in printer twips.
    short MargenXImp = 0;
    short MargenYImp = 0;
    short AnchoGImp = 0;
    short AltoGImp = 0;

    // As the window loads: no curves nor icons, months 1 to 12, header
    // lines reset.
    void Inicia();
    // Empties the graph: curves, series, icons, scale titles, file name.
    void Borra();
    // Clears the icon rows a to b.
    void LimpiaIconos(short a, short b);
    // Moves the icon rows of series other than 0 up to fill the gaps.
    void CompactaIconos();
    // Keeps the operation series whose flag is set (one flag per series),
    // renumbers their icons and drops the icons of the others. False when
    // every series is kept (nothing changes).
    bool ConservaSeries(const std::vector<bool> &Conservar);

    // The scale maxima of the curves, each once, in the order of its first
    // curve.
    std::vector<float> MaximosEscala() const;
    // Every curve of maximum Max takes the maximum and the minimum typed; a
    // text that is not a number leaves that value as it was. False, and no
    // curve changed, when a curve would get a maximum not above its minimum.
    bool CambiaEscalaGrupo(float Max, const QString &NuevoMax, const QString &NuevoMin);

    // Moves curve Desde (1-based) to place Hasta, shifting those between.
    void MueveCurva(int Desde, int Hasta);

    // Screen geometry for a graph picture of the given size; paper
    // geometry from the print layout.
    void FijaDestinoGrafica(short Destino, double AnchoPantalla = 0, double AltoPantalla = 0);

    // The background, border, scales registry and month axis of the screen
    // surface (the graph picture and the band of month names below it).
    void PreparaGrafica(Lienzo &Pantalla, OpcionesGrafica &O);
    // PreparaGrafica, then every curve and every series.
    void Redibuja(BDatos &BD, Lienzo &Pantalla, OpcionesGrafica &O);

    // Adds the series of operation type NoOpc of the catalogue for the
    // selected parcel and draws it: 1 added; 0 when it is on the graph
    // already (message "GRAFMSG03"), the table of 20 is full (message), the
    // type is not in the catalogue, or it has no records.
    short AnadeSerieOperaciones(BDatos &BD, Lienzo &Pantalla, const SeleccionGrafica &S, short NoOpc);
    // Reads the series' records and places one icon per record on the
    // screen; returns the number of records.
    short CurvasOperaciones(BDatos &BD, const SerieOperaciones &Serie, Lienzo &Pantalla, short Numero);
    // Which icons ImprimeOperaciones prints: all of them, or those that the
    // legend box covers on the screen, or those it leaves clear.
    enum class CapaIconos { Todos, BajoLeyenda, SobreLeyenda };
    // Prints the icons of the table on paper (geometry of the paper set).
    // LeyendaPantalla is the legend box's rectangle on the screen graph.
    void ImprimeOperaciones(Lienzo &Impresora, CapaIconos Capa = CapaIconos::Todos,
                            const QRectF &LeyendaPantalla = QRectF());

    // The legend box of the curves for the screen: its picture (empty with
    // no curves).
    QImage LeyendaPantalla(const OpcionesGrafica &O) const;
    // The size in pixels of that picture (empty with no curves).
    QSize TamLeyendaPantalla(const OpcionesGrafica &O) const;
    // The legend box on paper, at the relative place of the screen box.
    void LeyendaPapel(Lienzo &Impresora, const OpcionesGrafica &O, QPointF PosPantalla, QSizeF TamPantalla);

    // Prints the graph on one page in the print layout: header band, month
    // axis, curves, scales, icons and legend; ends the document. TamPantalla
    // is the size of the screen graph, PosLeyenda the legend box's place on
    // it. The icons the box leaves clear on the screen are printed over the
    // printed box, the others under it, so that the larger printed icons
    // show as they do on the screen. The screen geometry is set back
    // afterwards.
    void Imprime(BDatos &BD, Lienzo &Impresora, OpcionesGrafica &O, QSizeF TamPantalla, QPointF PosLeyenda);

private:
    void colocaIcono(Lienzo &Pantalla, IconoOperacion &Icono, short Dia, double Desplazamiento, short &Duracion);
    QSizeF m_pantalla;
};
