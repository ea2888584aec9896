#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class BDatos;
class Recordset;

// What the applications sheet shows of one treatment: its twenty header
// data and one line per product and fertiliser, in the columns of the
// sheet's product list. It reads the rows the way the treatment record
// does and stands in for it on the sheet until that record class is built
// (then MuestraAplicacion calls LeeAplicacionDeRec and ListaProductos
// instead).
class LecturaAplicacion
{
public:
    struct Linea {
        QString Clave;        // "P" + type text + "¦" + substance, or "F" + name + "¦" + type
        QString Tipo;         // "TRATFP1" … "TRATFP4", "FERTILI"
        QStringList Columnas; // the eleven columns of the product list
    };

    // Reads the D_OPC rows of one treatment held in Rec (header "TRATFA…",
    // products "TRATFP…", fertilisers "FERTIL…"; other rows skipped), then
    // the fertiliser rows of the parcel-campaign and day whose DATO12 is the
    // order number. Returns 0 when Rec has no row or a row cannot be read
    // (with Avisa the engine's text is shown in a plain box), 1 read, 2 read
    // with fertiliser rows of the order. Leaves Rec on its first row when it
    // has one.
    short Lee(BDatos &BD, Recordset &Rec, bool Avisa);

    // Header datum n (1 to 20) as text; "" when not read or outside 1 to 20.
    QString DatoApl(int n) const;
    // DIAJES of the header; 0 when not read.
    int DiaJesA = 0;
    QString NoOrden;
    const std::vector<Linea> &Lineas() const { return m_lineas; }

    // The column titles and widths (twips) of the product list.
    static const std::array<const char *, 11> TitulosColumnas;
    static const std::array<int, 11> AnchosColumnas;

private:
    void LeeFertilizantes(BDatos &BD);
    void AnadeProducto(const Recordset &Rec);
    void AnadeFertilizante(const Recordset &Rec);

    std::array<QString, 21> m_datos;
    std::vector<Linea> m_lineas;
    std::vector<Linea> m_fertilizantes;
    QString m_prov, m_term, m_parc;
    short m_campania = 0;
    int m_productos = 0;
};
