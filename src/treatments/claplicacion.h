#pragma once

#include "cldproductoorden.h"
#include "clproducto.h"

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <vector>

// One treatment in memory: the parcel-campaign and day of its rows, its 20
// header data and its product and fertiliser lines, as stored in D_OPC of
// the parcel database: one header row "TRATFA0", one row per product line
// ("TRATFP1" to "TRATFP4") and one per fertiliser line ("FERTILI", tied by
// the order number in DATO12).
//
// The lines are kept in two ordered collections keyed by ProdKey and
// FertKey; two lines of the same key are never held. Reading appends to
// them, so each read is done on a new object. Members raise only where
// their comment says so.
class clAplicacion
{
public:
    clAplicacion();

    QString CodPTA;         // CODIGOPT as read from the header row
    QString CodProvinciaA;
    QString CodTerminoA;
    QString CodParcelaA;
    short CampaniaA = 0;
    short AnioA = 0;        // calendar year of the treatment date
    short diaJulA = 0;
    short DiaOrdenA = 0;
    short DiaOrdenB = 0;
    int DiaJesA = 0;
    int DiaJutA = 0;
    QString NoOrden;
    short NoFertili = 0;        // fertiliser rows found by the last read of the order
    short TotalProductos = 0;   // product and fertiliser lines after the last read
    bool ProdLeidos = false;    // a record set was read to its end

    // Header datum 1 to 20; another number raises std::out_of_range.
    QString DatoApl(int NoDato) const;
    void SetDatoApl(int NoDato, const QString &valor);

    // The treatment date, dd/mm/yyyy.
    QString FechaA() const;

    // Removes the line of that key ("P…" a product, "F…" a fertiliser); any
    // other key, or one not held, changes nothing.
    void BorraProducto(const QString &ProdKey);

    // The line of a key; a key not held raises std::out_of_range.
    const clProducto &Producto(const QString &ProdKey) const;
    const clProducto &Fertiliz(const QString &ProdKey) const;
    // Stores a line: with ProdKey not empty the line held under it is
    // removed first; then pProducto is appended under its own key. When
    // another line holds that key, "Ya existe otro producto con " + slot 4
    // is shown and nothing changes (the line under ProdKey stays). 1
    // stored, 0 not.
    short SetProducto(const QString &ProdKey, const clProducto &pProducto);
    short SetFertiliz(const QString &ProdKey, const clProducto &pProducto);
    // The fertiliser line at position Numero (from 1); another position
    // raises std::out_of_range.
    const clProducto &FertilizNo(int Numero) const;

    const std::vector<clProducto> &Productos() const { return m_productos; }
    const std::vector<clProducto> &Fertilizantes() const { return m_fertilizantes; }

    // An order line built by LeeDPructosOrden ("P1", "P2" …); a key not
    // held, or no order lines built yet, raises std::out_of_range.
    const clDproductoOrden &DPOrden(const QString &ProdKey) const;

    // Reads the treatment straight from D_OPC: its header and product rows
    // of the parcel on the day (DIAJUT when optDiaJut is above 0, else year
    // and day of the year), of order number NoOrden when not empty, then its
    // fertiliser rows. Result as LeeAplicacionDeRec; 0 on any failure,
    // silently.
    short LeeAplicParcelaFecha(BDatos &BD, const QString &CodigoPT, int optDiaJut, short Anio, short DiaJul,
                               const QString &NoOrdenA);
    // Reads a treatment from a record set of its rows: the header ("TRATFA…"),
    // product rows ("TRATFP…") and fertiliser rows ("FERTIL…"); other rows are
    // skipped. Then, with an order number, the fertiliser rows of the
    // parcel-campaign and day tied to it. 0 failed (an empty record set, a
    // Null key or day column, a repeated line key: with MuestraErr -1 the
    // error text is shown; lines read before stay), 1 read, 2 read with
    // fertiliser rows of the order.
    short LeeAplicacionDeRec(BDatos &BD, Recordset &Rec, short MuestraErr);

    // The rows of the treatment's list view: products, then fertilisers,
    // each with its key, its eleven column texts and its picture key
    // ("TRATFP1" … "TRATFP4", "FERTI"). Lista is emptied first. 0 when the
    // treatment has no line, else 1. A product line without a name takes
    // the one it is shown with ("Producto" and its position), so it is saved
    // and printed under that name too.
    short ListaProductos(QList<FilaVista> &Lista);
    // The column titles of the list view, and their widths in twips.
    static const std::array<const char *, 11> TitulosColumnas;
    static const std::array<int, 11> AnchosColumnas;

    // Builds the order lines "P1", "P2" … of the products, then of the
    // fertilisers. 0 (order lines left as they were) when there is no line.
    short LeeDPructosOrden();

    // The amount of product line NoProducto (from 1) for one tank of the
    // treatment's machine, "(2,5 kg-L para cuba 1000 L)"; "" when the unit,
    // the dose, the machine, its tank or the spray volume is missing or
    // not valid.
    QString DosisCubaProducto(BDatos &BD, int NoProducto) const;

    // Adds the treatment's rows to D_OPC: header, products, fertilisers, all
    // or none (one transaction). Without an order number shows "Debe indicar
    // el 'Nº de Orden de Tratamiento'" and writes nothing; a refused write
    // shows the engine's text. 1 written, 0 not.
    short GuardaAplicacion(BDatos &BD) const;

private:
    void LeeFilaCabecera(const Recordset &Rec);
    void LeeFilaProducto(const Recordset &Rec);
    void LeeFilaFertilizante(const Recordset &Rec);
    short LeeFertilizOrden(BDatos &BD, const QString &Orden);

    std::array<QString, 21> m_datos;
    std::vector<clProducto> m_productos;
    std::vector<clProducto> m_fertilizantes;
    std::vector<clDproductoOrden> m_orden;
    bool m_ordenLeido = false;
};

// The DATOCLAVE of a treatment row: the first 75 characters of the order
// number and the row's second key (the header the order number again, a
// product its active substance, a fertiliser its name or type). A cut key
// already in Usadas (letter case ignored) ends in "~" and a number instead;
// the key given is added to Usadas.
QString ClaveFilaAplicacion(const QString &Orden, const QString &Segunda, QSet<QString> &Usadas);
// The second key of a fertiliser line: its name, else its type, else "---".
QString SegundaClaveFertilizante(const clProducto &Linea);
