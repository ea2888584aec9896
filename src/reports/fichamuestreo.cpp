/*
 * Builds and draws the sampling sheet, a page of up to ten columns laid over a design kept in a
 * table. LeeDisenoFicha loads and checks the grids, rows and themes first, since the later steps
 * rely on them. PaginasUltimaFecha makes one column per parcel and PaginasPeriodo one per week of
 * a single parcel; both get their values from ColumnaMuestreos, one text per design row.
 * DibujaPaginaFicha then places a finished page in millimetres, matching values to rows by index
 * alone, without reading the database.
 */
#include "fichamuestreo.h"

#include "core/bdparcelas.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"

#include <QPainter>

#include <cmath>

namespace {

// If several rows share the code, the last one read wins. A false result may leave r partly
// filled. The final check guarantees at least one row and column, which XColumna and YFila divide
// by, and edges in the right order.
bool LeeRejilla(BDatos &Aux, const QString &tabla, const QString &codigo, DisenoFicha::Rejilla &r)
{
    Recordset rs = Aux.AbreStatic(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE CODIGO = ?"),
                                  {codigo});
    if (rs.Eof())
        return false;
    rs.MoveLast();
    r.X0 = rs.Field(QStringLiteral("X0mm")).toDouble();
    r.Y0 = rs.Field(QStringLiteral("Y0mm")).toDouble();
    r.X1 = rs.Field(QStringLiteral("X1mm")).toDouble();
    r.Y1 = rs.Field(QStringLiteral("Y1mm")).toDouble();
    r.Filas = rs.Field(QStringLiteral("NoFilas")).toInt();
    r.Columnas = rs.Field(QStringLiteral("NoColumnas")).toInt();
    return r.Filas > 0 && r.Columnas > 0 && r.X1 > r.X0 && r.Y1 > r.Y0;
}

double XColumna(const DisenoFicha::Rejilla &r, int j)
{
    // j runs from 0 for the left edge to Columnas for the right one: with X0 = 60, X1 = 200 and 10
    // columns, j = 3 gives 60 + 3 * 14 = 102.
    return r.X0 + j * (r.X1 - r.X0) / r.Columnas;
}

double YFila(const DisenoFicha::Rejilla &r, int i)
{
    return r.Y0 + i * (r.Y1 - r.Y0) / r.Filas;
}

// The first two letters of a stage's description; "-" when none.
QString Estado(BDatos &Aux, const QString &tipo, int i)
{
    if (i <= 0)
        return QStringLiteral("-");
    // The key is the type followed by the stage number filled to two places, so type "F" and stage
    // 7 look up "F07".
    const QString d = LeeValorTabla(Aux, QStringLiteral("X_ELABORADOS"), QStringLiteral("CODDATO"),
                                    tipo + RellenaCeros(short(i), 2), QString(), QString(), 0,
                                    QStringLiteral("DESCDATO"))
                          .left(2)
                          .trimmed();
    return d.isEmpty() ? QStringLiteral("-") : d;
}

QString ResumenFenologia(BDatos &Aux, const Recordset &rs, const QString &tipo)
{
    const int n = Globales::NumEstadosFenol;
    int primero = 0, dominante = 0, ultimo = 0;
    // Stages are scanned in ascending order: the first value above 0, the first above 1 and the
    // last above 0 are kept. With DATO3 = 1, DATO4 = 2, DATO5 = 3 and DATO6 = 1 they are stages 3,
    // 4 and 6; a later, higher value does not replace the 4.
    for (int i = 1; i <= n; ++i) {
        const QString col = QStringLiteral("DATO") + QString::number(i);
        // The table may have fewer DATO columns than there are stages, so the column is looked for
        // before it is read.
        if (!rs.HasField(col) || rs.Field(col).isNull())
            continue;
        const double v = rs.Field(col).toDouble();
        if (v > 0 && primero == 0)
            primero = i;
        if (v > 1 && dominante == 0)
            dominante = i;
        if (v > 0)
            ultimo = i;
    }
    // The three parts are joined with no separator; a sampling with no stage present gives "---".
    return Estado(Aux, tipo, primero) + Estado(Aux, tipo, dominante) + Estado(Aux, tipo, ultimo);
}

} // namespace

bool LeeDisenoFicha(BDatos &Aux, const QString &Tabla, DisenoFicha &Diseno, QString &Error)
{
    // Nothing of an earlier design survives the call. After a false result Diseno may be half
    // filled and is not fit for drawing.
    Diseno = DisenoFicha();
    // The table name becomes part of the SQL text, where a marker cannot stand for it, so only
    // these two are accepted.
    if (Tabla != QLatin1String("FICHA") && Tabla != QLatin1String("FICHA_R")) {
        Error = QStringLiteral("La tabla de diseño de la ficha no es válida: ") + Tabla;
        return false;
    }
    // Each entry refers to a grid inside Diseno, so LeeRejilla fills the design directly; the loop
    // stops at the first grid that fails.
    const struct {
        const char *codigo;
        DisenoFicha::Rejilla &r;
    } rejillas[] = {{"0DATOS", Diseno.Datos}, {"0PARC", Diseno.Cabeceras}, {"0NDATOS", Diseno.Descripciones}};
    for (const auto &x : rejillas)
        if (!LeeRejilla(Aux, Tabla, QString::fromLatin1(x.codigo), x.r)) {
            Error = QStringLiteral("El diseño de la ficha (") + Tabla + QStringLiteral(") no tiene completa la rejilla ")
                + QString::fromLatin1(x.codigo) + QStringLiteral(".");
            return false;
        }
    Recordset rs = Aux.AbreStatic(QStringLiteral("SELECT * FROM ") + Tabla
                                  + QStringLiteral(" WHERE CODIGO = 'DATO' ORDER BY NUMORD"));
    // Rows beyond MaxFilas are left out silently, in NUMORD order.
    for (; !rs.Eof() && Diseno.Filas.size() < DisenoFicha::MaxFilas; rs.MoveNext())
        Diseno.Filas << DisenoFicha::Fila{rs.Text(QStringLiteral("CODTABLADAT")),
                                          rs.Field(QStringLiteral("NumDato")).toInt(),
                                          rs.Text(QStringLiteral("DESCRIPCION"))};
    Recordset temas = Aux.AbreStatic(QStringLiteral("SELECT * FROM ") + Tabla
                                     + QStringLiteral(" WHERE CODIGO = 'TEMA' ORDER BY NUMORD"));
    for (; !temas.Eof(); temas.MoveNext())
        Diseno.Temas << DisenoFicha::Tema{temas.Text(QStringLiteral("DESCRIPCION")).toUpper(),
                                          temas.Field(QStringLiteral("DATOINI")).toInt(),
                                          temas.Field(QStringLiteral("DATOFIN")).toInt()};
    // Both page builders start a new page after ColumnasPagina columns, so the value and heading
    // grids must have exactly that many. The value grid may have spare rows but not fewer than the
    // data.
    if (Diseno.Datos.Columnas != DisenoFicha::ColumnasPagina || Diseno.Cabeceras.Columnas != DisenoFicha::ColumnasPagina
        || Diseno.Datos.Filas < Diseno.Filas.size() || Diseno.Filas.isEmpty()) {
        Error = QStringLiteral("El diseño de la ficha (") + Tabla
            + QStringLiteral(") está incompleto: la rejilla de valores necesita 10 columnas y una fila por dato.");
        return false;
    }
    return true;
}

ColumnaFicha ColumnaMuestreos(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno, const ParcelaFicha &Parcela,
                              short Anio, int Desde, int Hasta, bool &Hallada)
{
    ColumnaFicha c;
    Hallada = false;
    for (const DisenoFicha::Fila &f : Diseno.Filas) {
        QString texto;
        // A NumDato of 0 makes a row to be filled by hand or left blank: no query runs and its
        // text stays empty.
        if (f.NumDato != 0) {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MUESTREOS WHERE CODPROVINCIA = ? AND "
                                                        "CODTERMINO = ? AND CODPARCELA = ? AND CAMPAÑA = ? AND "
                                                        "TIPOMUESTREO = ? AND DIAJUT >= ? AND DIAJUT <= ? "
                                                        "ORDER BY DIAJUT"),
                                         {Parcela.CodProv, Parcela.CodTerm, Parcela.CodParc, int(Anio), f.Tipo, Desde,
                                          Hasta});
            if (!rs.Eof()) {
                // One sampling for any row is enough, even if the datum itself turns out empty.
                // PaginasPeriodo uses this to skip weeks.
                Hallada = true;
                // The rows come in DIAJUT order, so the last is the latest sampling of the period.
                rs.MoveLast();
                const QString col = QStringLiteral("DATO") + QString::number(f.NumDato);
                // A NumDato of -1 asks for the stage summary instead of a column; other negative
                // numbers leave the text empty.
                if (f.NumDato == -1)
                    texto = ResumenFenologia(Aux, rs, f.Tipo);
                else if (f.NumDato > 0 && rs.HasField(col))
                    texto = rs.Text(col);
            }
        }
        // Added even when empty, because the drawing takes position i of Valores as row i of the
        // design.
        c.Valores << texto;
    }
    return c;
}

QList<PaginaFicha> PaginasUltimaFecha(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno,
                                      const QList<ParcelaFicha> &Parcelas, short Anio, int Desde, int Hasta,
                                      const QString &DiaMesIni, const QString &DiaMesFin)
{
    QList<PaginaFicha> r;
    for (int a = 0; a < Parcelas.size(); ++a) {
        // The first parcel and every tenth after it open a page: with 11 parcels, a = 0 and a = 10
        // do. An empty list gives no pages.
        if (a % DisenoFicha::ColumnasPagina == 0)
            r << PaginaFicha{{QStringLiteral("SEMANA:"), DiaMesIni + QStringLiteral("   AL   ") + DiaMesFin, QString()},
                             {}};
        const ParcelaFicha &p = Parcelas[a];
        bool hallada = false;
        // Hallada is ignored here: a parcel without samplings keeps its column, with a heading and
        // blank values.
        ColumnaFicha c = ColumnaMuestreos(BD, Aux, Diseno, p, Anio, Desde, Hasta, hallada);
        c.Cabecera = {p.NomParc, p.CodProv + QLatin1Char('-') + p.CodTCat, p.CodParc};
        r.last().Columnas << c;
    }
    return r;
}

QList<PaginaFicha> PaginasPeriodo(BDatos &BD, BDatos &Aux, const DisenoFicha &Diseno, const ParcelaFicha &Parcela,
                                  short Anio, int Desde, int Hasta)
{
    const QStringList lineas{QStringLiteral("PARCELA:"),
                             Parcela.CodProv + QLatin1Char('-') + Parcela.CodTCat + QLatin1Char('-') + Parcela.CodParc,
                             Parcela.NomParc};
    // The first page exists from the start, so r.last() is valid below and a period without
    // samplings still gives one page with no columns.
    QList<PaginaFicha> r{PaginaFicha{lineas, {}}};
    // Weeks are blocks of seven days counted from Desde, not calendar weeks: starting at 100 they
    // are 100 to 106, 107 to 113 and so on. This relies on DIAJUT numbering days without gaps.
    for (int s = Desde; s <= Hasta; s += 7) {
        bool hallada = false;
        ColumnaFicha c = ColumnaMuestreos(BD, Aux, Diseno, Parcela, Anio, s, s + 6, hallada);
        if (!hallada)
            continue;
        // A page begins only for a column that needs it.
        if (r.last().Columnas.size() == DisenoFicha::ColumnasPagina)
            r << PaginaFicha{lineas, {}};
        c.Cabecera = {FechaDeDiaJut(s, 2) + QStringLiteral(" al "), FechaDeDiaJut(s + 6, 2)};
        r.last().Columnas << c;
    }
    return r;
}

QString TituloCultivoFicha(short NoCultivo, const QString &Titulo)
{
    // The fixed titles replace Titulo and are printed as written; only the default case changes to
    // capitals.
    switch (NoCultivo) {
    case 1:
        return QStringLiteral("FR. HUESO");
    case 2:
        return QStringLiteral("OLIVAR");
    case 13:
        return QStringLiteral("ESPÁRRAGO VERDE");
    case 17:
        return QStringLiteral("Lechuga al aire libre");
    default:
        return Titulo.toUpper();
    }
}

void DibujaPaginaFicha(Lienzo &L, const DisenoFicha &Diseno, const PaginaFicha &Pagina, const TextosFicha &Textos,
                       int Grosor)
{
    L.SetScaleMode(Lienzo::Milimetros);
    const auto texto = [&](double x, double y, const QString &t) {
        L.SetCurrentX(x);
        L.SetCurrentY(y);
        L.Imprime(t, false);
    };
    // The loops include the last index, because n rows need n + 1 lines.
    const auto rejilla = [&](const DisenoFicha::Rejilla &r, int grosor) {
        L.SetDrawWidth(grosor);
        for (int i = 0; i <= r.Filas; ++i)
            L.Linea(r.X0, YFila(r, i), r.X1, YFila(r, i));
        for (int j = 0; j <= r.Columnas; ++j)
            L.Linea(XColumna(r, j), r.Y0, XColumna(r, j), r.Y1);
    };
    const DisenoFicha::Rejilla &d = Diseno.Datos;
    rejilla(d, Grosor);
    rejilla(Diseno.Cabeceras, 2 * Grosor);
    L.SetFontSize(9);
    L.SetFontBold(false);
    rejilla(Diseno.Descripciones, Grosor);
    // The width of this sample text is the limit for descriptions. It is measured after the font
    // is set to size 9 without bold, the font they are printed in; measuring earlier would give
    // another limit.
    const double ancho = L.TextWidth(QStringLiteral("Nematodo quiste: % superf. plantas con raiz cabellera"));
    for (int i = 0; i < Diseno.Filas.size(); ++i) {
        QString t = Diseno.Filas[i].Descripcion;
        while (!t.isEmpty() && L.TextWidth(t) > ancho)
            t.chop(1);
        // The height comes from the value grid, not from Descripciones, so each description lines
        // up with its values.
        if (!t.isEmpty())
            texto(Diseno.Descripciones.X0 + 0.5, YFila(d, i) + 0.25, t);
    }
    L.SetFontBold(true);
    L.SetDrawWidth(2 * Grosor);
    for (const DisenoFicha::Tema &t : Diseno.Temas) {
        if (t.Ini < 1 || t.Ini > d.Filas)
            continue;
        const double arriba = YFila(d, t.Ini - 1);
        if (t.Fin >= t.Ini && t.Fin <= d.Filas) {
            const double abajo = YFila(d, t.Fin);
            L.Linea(3, arriba, 202, arriba);
            L.Linea(202, arriba, 202, abajo);
            L.Linea(202, abajo, 3, abajo);
            L.Linea(3, abajo, 3, arriba);
        }
        if (!t.Descripcion.isEmpty())
            texto(3.5, arriba + 0.75, t.Descripcion);
    }
    L.SetFontSize(12);
    texto(4, 12, Textos.Titulo);
    texto(155, 12, Textos.Campania);
    L.SetFontSize(10);
    L.SetFontBold(false);
    texto(4, 19, QStringLiteral("TECNICO OBSERVADOR: ") + Textos.Observador);
    texto(4, 24, QStringLiteral("ENTIDAD:  ") + Textos.Entidad);
    if (Textos.ConObservaciones)
        texto(4, 275, QStringLiteral("Observaciones: ") + Textos.Observaciones);
    for (int k = 0; k < 3 && k < Pagina.Lineas.size(); ++k)
        texto(4, 38 + 5 * k, Pagina.Lineas[k]);

    // The values and the headings, turned to read upwards.
    L.SetFontSize(8);
    const DisenoFicha::Rejilla &c = Diseno.Cabeceras;
    // The grid limits the loop as well as the page, so surplus columns are not drawn outside it.
    for (int j = 0; j < Pagina.Columnas.size() && j < d.Columnas; ++j) {
        const ColumnaFicha &col = Pagina.Columnas[j];
        for (int i = 0; i < col.Valores.size() && i < d.Filas; ++i)
            if (!col.Valores[i].isEmpty())
                texto(XColumna(d, j) + 1, YFila(d, i) + 0.75, col.Valores[i]);
        // Headings need the painter itself for the rotation. Without one they are skipped, though
        // the values above are still printed.
        if (QPainter *p = L.Pintor()) {
            p->save();
            p->setFont(L.FuenteQt());
            p->setPen(Qt::black);
            // The painter is given pixels here, so the millimetres of the design are converted by
            // hand, with a separate factor for each axis.
            const double mx = L.PixelesPorMmX(), my = L.PixelesPorMmY();
            const double x = (XColumna(c, j) + 1) * mx, abajo = (c.Y1 - 1) * my;
            // The origin moves to the bottom left of the heading cell, 1 mm inside it. After the
            // turn of -90 degrees, x runs up the page and y runs to the right.
            p->translate(x, abajo);
            p->rotate(-90);
            // The box is in turned coordinates: its width is the cell's height, hence my, and its
            // height is the column's width, hence mx. Each loses 2 mm, a margin of 1 mm on either
            // side.
            const QRectF caja(0, 0, (c.Y1 - c.Y0 - 2) * my, (XColumna(c, 1) - c.X0 - 2) * mx);
            p->drawText(caja, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, col.Cabecera.join(QLatin1Char('\n')));
            // Undoes the shift and the turn; otherwise they would pile up with each column and
            // displace whatever is drawn next.
            p->restore();
        }
    }
}
