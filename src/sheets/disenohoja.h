#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <stdexcept>
#include <vector>

// The plain description of a record sheet: one entry per datum with its
// caption, value box, optional button and entry look, computed from the
// description tables. A sheet widget renders it; nothing here needs widgets.
// Positions and sizes are in twips within the sheet's frame (15 to a pixel).

// The pointer a value box shows, by how its datum is entered: "ESCRIT"
// (typing accepted), "PULSAR" (a click runs the entry action), "SINENTRADA"
// (no entry at all).
enum class CursorCampo { Escrit, Pulsar, SinEntrada };

struct CampoHoja {
    short Dato = 0;          // datum number n: column DATOn, value box n
    short Etiqueta = 0;      // index of the caption control (the row k on the operations sheet)
    short Pagina = 1;        // page of the parcel sheet (0 or less: never shown); 1 elsewhere
    short Fila = 0;          // line of the datum (NORDEN, FILADATO)
    QString Titulo;          // caption, with its leading blank
    QRect RectEtiqueta;
    QRect RectValor;
    bool Visible = false;    // shown (the parcel sheet shows it on its page)
    bool Negrita = false;
    QColor Color;            // caption text; invalid = the design colour
    CursorCampo Cursor = CursorCampo::Pulsar;
    bool Bloqueado = true;   // locked against typing
    bool AlineaDerecha = false;
    int MaxLongitud = 0;     // largest number of characters
    long TipoEntrada = 0;
    bool ListaAbierta = false;
    short CampoAgenda = 0;   // agenda kind (above 0), kept with the field or button
    int OrdenTab = 0;
    // The button beside the value box.
    bool ConBoton = false;
    QRect RectBoton;
    QString ImagenBoton;     // resource name: "AGENDA", "CUADERNO", "0_LUPA", "MAQUINARIA"
    QString AyudaBoton;      // tool tip
};

// A description table that breaks the rules the sheet relies on.
class ErrorDisenoHoja : public std::runtime_error
{
public:
    explicit ErrorDisenoHoja(const QString &texto)
        : std::runtime_error(texto.toStdString()), m_texto(texto)
    {
    }
    const QString &Texto() const { return m_texto; }

private:
    QString m_texto;
};

// Rows are this far apart on the parcel, operations and applications sheets.
inline constexpr int AltoFilaHoja = 270;

// Colour n (0 to 15) of the description tables' palette: black, navy,
// green, teal, maroon, purple, olive, silver, gray, blue, lime, aqua, red,
// fuchsia, yellow, white. An invalid colour outside 0 to 15.
QColor ColorPaleta(int n);

// The cursor resource name of a look ("ESCRIT", "PULSAR", "SINENTRADA").
QString NombreCursor(CursorCampo cursor);
