#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class BDatos;
class Lienzo;

// Sampling field cards: the layout table of the auxiliary crop database
// ("FICHA" or "FICHA_R"), the pages of a card (one value column per parcel
// or per week) and their drawing in millimetres.

struct DisenoFicha {
    struct Rejilla {
        double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        int Filas = 0, Columnas = 0;
    };
    struct Fila {
        QString Tipo;     // sampling type
        int NumDato = 0;  // datum n, -1 the phenology summary, 0 a title row
        QString Descripcion;
    };
    struct Tema {
        QString Descripcion;
        int Ini = 0, Fin = 0;  // grid rows from 1
    };
    Rejilla Datos, Cabeceras, Descripciones;
    QList<Fila> Filas;  // at most MaxFilas
    QList<Tema> Temas;
    static constexpr int MaxFilas = 43;
    static constexpr int ColumnasPagina = 10;
};

// Reads the layout table. An incomplete layout (a grid missing or empty, a
// values grid of other than 10 columns or with fewer rows than the card's
// data rows) gives false and the reason in Spanish in Error.
bool LeeDisenoFicha(BDatos &Aux, const QString &Tabla, DisenoFicha &Diseno, QString &Error);

struct ParcelaFicha {
    QString CodProv, CodTerm, CodTCat, CodParc, NomParc;
};

// One value column: its heading lines and one text per data row.
struct ColumnaFicha {
    QStringList Cabecera;
    QStringList Valores;
};
struct PaginaFicha {
    QStringList Lineas;  // the three header lines
    QList<ColumnaFicha> Columnas;
};

// The latest sampling of each data row's type in the days (DIAJUT, both
// included) of campaign Anio: the datum, or the phenology summary; "" for
// none. Found tells whether any row had a sampling.
ColumnaFicha ColumnaMuestreos(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno, const ParcelaFicha &Parcela,
                              short Anio, int Desde, int Hasta, bool &Hallada);

// The last-date card: one column per parcel, ten to a page.
QList<PaginaFicha> PaginasUltimaFecha(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno,
                                      const QList<ParcelaFicha> &Parcelas, short Anio, int Desde, int Hasta,
                                      const QString &DiaMesIni, const QString &DiaMesFin);
// The whole-period card of a parcel: one column per week from Desde with a
// sampling, ten to a page; a page only when it has columns (one empty page
// when no week has any).
QList<PaginaFicha> PaginasPeriodo(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno, const ParcelaFicha &Parcela,
                                  short Anio, int Desde, int Hasta);

struct TextosFicha {
    QString Titulo;      // the card title and the crop title
    QString Campania;    // "CAMPAÑA " + label
    QString Observador, Entidad, Observaciones;
    bool ConObservaciones = true;
};

// Draws one page on the surface (set in millimetres by the call), lines
// Grosor device pixels wide (the headings and bands twice that).
void DibujaPaginaFicha(Lienzo &L, const DisenoFicha &Diseno, const PaginaFicha &Pagina, const TextosFicha &Textos,
                       int Grosor);

// The crop title of the card.
QString TituloCultivoFicha(short NoCultivo, const QString &Titulo);
