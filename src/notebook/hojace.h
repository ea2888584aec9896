#pragma once

#include "notebook/fichasce.h"
#include "notebook/marcoce.h"
#include "notebook/totalesce.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class BDatos;
class Lienzo;
class Recordset;
class SalidaCE;

// What one printing of the record sheets of a notebook reads of its window.
struct OpcionesFichasCE {
    // "Imp" (printer or PDF), "Prev" (one page of the preview) or "Doc"
    // (every page on the picture, as the preview lays it out)
    QString Modo = QStringLiteral("Imp");
    QString Cuaderno;
    short Campania = 0;
    short Ciclo = 1;
    QString Titular, CifNif;               // notebook data 3 and 9
    QDate Desde, Hasta;                    // the printing period
    bool RiegoLitros = true;               // "Riego en l/m2"
    QImage Logo;                           // null: no logo
    QStringList Fichas;                    // the sheets wanted, in the order of the list
};

// The record-sheet driver and the sheet body: every sheet wanted drawn in
// millimetres on one output. On a paged output all sheets go into one
// document, each sheet from a new page; the preview draws the requested page
// of its sheet (or the farm page made of the first three sheets).
class ImpresionFichasCE
{
public:
    ImpresionFichasCE(BDatos &BD, Lienzo &Salida, const OpcionesFichasCE &Opciones);
    // On a notebook output, whose mode holds and which begins every page
    // (after pages drawn before, such as the cover) and ends the document.
    ImpresionFichasCE(BDatos &BD, SalidaCE &Salida, const OpcionesFichasCE &Opciones);

    enum Final { Terminada, Detenida, CierraVista };
    // The run. Detenida after a sheet definition that cannot be read or a
    // notebook without parcels (shown in a message box); CierraVista when the
    // preview has nothing to show.
    Final ImprimeFichasCE();

    // Paging state: the page asked for in the preview (1-based) and the one
    // drawn; "Pag. x/y" of the last sheet and its number of pages.
    short PaginaPedida = 1;
    short PaginaMostrada = 0;
    QString TextoPagina;
    short PaginasFicha = 0;
    // Pages begun in this run (the number printed after "Pág. Nº ").
    int ContadorPaginas() const { return m_contador; }
    // Called with the window caption of each sheet.
    std::function<void(const QString &)> AlTitulo;

    // The body of one sheet: 1 drawn, -1 no rows, 0 no column definitions.
    short ImprimeFichaCE(const QString &Sql, const QString &Codigo, const FichaCE &Ficha, const QString &Titulo);

private:
    QString valor(const Recordset &rs, int c, const FichaCE &Ficha, const QString &Codigo, float &y, int &W);
    QString valorMes(const Recordset &rs, const ColumnaFichaCE &col, const QString &Codigo, const FichaCE &Ficha,
                     QStringList *Tres);
    bool imprimible(const Recordset &rs, const QString &Codigo, const FichaCE &Ficha) const;
    void leeParcela(const Recordset &rs);
    // Begins a page on the output: a new one after a page drawn, the
    // preview's picture cleared.
    void empiezaPagina();
    void iniciaPagina(const QString &Codigo, const FichaCE &Ficha, float &MRGY, const QString &Titulo);
    void borraSalida();
    void validacion(const FichaCE &Ficha, float MRGY);
    QString estacion(const Recordset &rs) const;
    // A value looked up in the agenda or the reference tables, read once a
    // run: the rows do not change while the sheets print.
    QString recordado(const QString &Clave, const std::function<QString()> &Lee);
    QString agenda(const QString &Codigo, short Tipo, const QString &Campo);
    SumasTempOPC &sumas();

    BDatos &m_bd;
    Lienzo &m_salida;
    OpcionesFichasCE m_op;
    SalidaCE *m_paginas = nullptr;
    int m_contador = 0;
    bool m_paginaUsada = false;
    float m_anchoPagina = 0, m_altoPagina = 0;
    DesplazamientosCE m_desp;
    short m_primerMes = 1;
    int m_diaIni = 0, m_diaFin = 0;
    ColumnasFichaCE m_columnas;
    // Working state of the current row.
    QString m_grupo, m_prov, m_term, m_parc;
    bool m_noAplica = false;
    std::array<QString, 6> m_codigos{};
    double m_lluvia = 0;
    std::optional<SumasTempOPC> m_sumas;  // of the Z_TempOPC of the sheet
    DibujoFichaCE m_dibujo;               // the fixed drawing of the sheet
    QHash<QString, QString> m_recordados;
};
