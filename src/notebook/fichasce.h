#pragma once

#include <QList>
#include <QString>

#include <vector>

class BDatos;

// The layout of one record sheet of a farm notebook, read from the layout
// tables of the auxiliary databases: its definition (B_FICHAS_CE), its
// printed columns (X_FICHAS_CE) and its fixed drawing (CE_LINV, CE_LINH,
// CE_TEXT). Lengths are millimetres from the frame's top-left corner.

// One sheet definition as LeeFichaCE gives it; the caller owns it.
struct FichaCE {
    QString TIPO, CODLINEAS, TITULO, TABLA, CAMPOAUX, CAMPOAUX2, CAMPOAUX3, CAMPOAUX4;
    bool DATEREL = false;
    float MRGX = 0, MRGY = 0, LNGF = 0, ALTF = 0, ALTCAB = 0, ALTFILA = 0;
    short COMUN = 0;

    // Rows the frame holds (FilasFichaCE).
    int FilasMarco() const;
};

// Rows of a frame: the whole rows of ALTFILA that fit below the header band
// (never a row below the frame); 0 without a row height.
int FilasFichaCE(float ALTF, float ALTCAB, float ALTFILA);

// The crop whose sheet definitions apply: NoCultivoActual, 18 in
// integrated management (TipoConvenio empty).
short CultivoFichasCE();
// The crop of the print list: NoCultivoActual, 99 in integrated management.
short CultivoListaFichasCE();

// Reads the definition of sheet Codigo of the crop (CultivoFichasCE) from
// BDCmn; of several rows the last one wins. CAMPOAUX4 is left as it was when
// the table lacks it or holds Null; "TRATAM" of crop 18 is 152 mm high. 1
// read; 0 after "Error al leer BDatos auxiliar" (no row) or the error's
// description (any other failure), Ficha then partly filled.
short LeeFichaCE(const QString &Codigo, FichaCE &Ficha);

// The printed columns of a sheet, indexed by NORDEN - 1.
struct ColumnaFichaCE {
    short COLUMNA = 0, POSICION = 0, INICARACT = 0, MAXCARACT = 0, ESCODIGO = 0, DECODIGO = 0;
    QString TABLA, TIPODATO, CODDATO;
};
using ColumnasFichaCE = std::vector<ColumnaFichaCE>;

// Replaces Columnas by the X_FICHAS_CE rows of the sheet, from BDCmn when
// Comun is 1 and from BDAux otherwise, placed by NORDEN. 1 loaded; 0 after
// "Error al leer BDatos auxiliar" (no row) or the error's description (a
// NORDEN outside 1..n, a repeated one, a Null text), Columnas then holding
// the rows placed so far.
short LeeColumnasFichaCE(const QString &Codigo, short Comun, ColumnasFichaCE &Columnas);

// The fixed drawing of a sheet. An end is a number of millimetres or a
// reference: "C" + d (d thirds of the header band), "T" (the frame's foot),
// "L" + k (the x of vertical line k).
struct LineaVCE {
    short NORDEN = 0;
    float X0LIN = 0;
    QString Y0LIN, YFLIN;
};
struct LineaHCE {
    short NORDEN = 0;
    QString X0LIN, Y0LIN, XFLIN;
};
struct TextoCE {
    short NORDEN = 0;
    QString TEXTO, TEXTO2, COORX, LNGX;
    float COORY = 0;
};
struct DibujoFichaCE {
    QList<LineaVCE> Verticales;    // by NORDEN
    QList<LineaHCE> Horizontales;  // by NORDEN
    QList<TextoCE> Textos;         // by NORDEN
    bool Leido = false;            // set by a LeeDibujoFichaCE that succeeded
};

// The lines of set CodLineas and the texts of sheet Codigo, from the
// database Comun chooses. False with the error's description in Error when
// a table cannot be read (the drawing then empty).
bool LeeDibujoFichaCE(const QString &Codigo, const QString &CodLineas, short Comun, DibujoFichaCE &Dibujo,
                      QString &Error);

// The millimetres an end stands for: a number, "C" + d, "T", or "L" + k
// (line k of Verticales; line 0 the frame's left edge, m + 1 its right edge
// for m lines). False when the text is none of these or names a line the
// set lacks.
bool MedidaCE(const QString &Extremo, const FichaCE &Ficha, const QList<LineaVCE> &Verticales, float &Mm);

// One entry of the print list of the crop (CultivoListaFichasCE), in
// NORDEN order: its code ("FERTIL1" for a definition of that kind), title
// and back colour (negative: none).
struct EntradaListaFichasCE {
    QString Codigo, Titulo;
    int Color = -1;
};
// The print list, or the entries read so far with the error's description
// in Error.
QList<EntradaListaFichasCE> LeeListaFichasCE(QString &Error);

// True when Columna is a column of Tabla in BD: a column name that comes from
// the layout tables is used only then.
bool ColumnaDeTabla(BDatos &BD, const QString &Tabla, const QString &Columna);
