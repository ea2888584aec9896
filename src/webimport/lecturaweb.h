#pragma once

#include "incidencias.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BDatos;
class clEnteAgenda;
class clRecinto;
class PlantillaWeb;

// One item of a list of the web import: its key, its columns (0 is the
// item's text) and its mark.
struct ElementoWeb {
    QString Clave;
    QStringList Columnas;
    QString Icono;             // a mark ("k1", "k2", "k3") or empty
    int Imagen = 0;            // parcels: the crop's picture, crop number + 1; 0 none
    double Superficie = 0;     // enclosures and parcels: the surface in the crop's unit

    QString Col(int n) const { return n < Columnas.size() ? Columnas[n] : QString(); }
    void Pon(int n, const QString &valor);
};

// Items in the order added, found by key.
class ListaWeb
{
public:
    // Adds an item of that key and text; nullptr when the key is there.
    ElementoWeb *Agrega(const QString &Clave, const QString &Texto, int Columnas);
    ElementoWeb *Busca(const QString &Clave);
    const ElementoWeb *Busca(const QString &Clave) const;
    void Limpia();
    // Sorted by the item text, ascending, letter case ignored.
    void OrdenaPorTexto();

    const QList<ElementoWeb> &Elementos() const { return m_items; }
    QList<ElementoWeb> &Elementos() { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<ElementoWeb> m_items;
    QHash<QString, qsizetype> m_indice;
};

// The reading of the two templates of the web data-collection app: the
// producers, then the parcels with their SIGPAC enclosures and technical
// services, and the incidences found. Lists keep the columns the window
// shows. Messages go through the message service. Names of places and
// crops come from BDCmn; technicians from the agenda of the database given.
class LecturaWeb
{
public:
    // Columns of the lists.
    static constexpr int kColsProductor = 12, kColsRecinto = 20, kColsParcela = 19, kColsServicio = 8;

    // Reads the producers template after emptying everything (both templates
    // unread). 1 when at least one producer was read, else 0.
    short LeePlantillaProductores(const QString &Ruta);
    // Reads the parcels template after emptying the parcels side; technicians
    // are looked up in the agenda of BD. 1 when at least one enclosure and
    // one parcel were read, else 0.
    short LeePlantillaParcelas(const QString &Ruta, BDatos &BD);

    // The technician of the key was just created in the agenda of BD: the
    // item is filled again (mark "k1") when the agenda holds a technician of
    // its NIF, and the names of the enclosures and parcels follow. Then
    // ServiciosOK is counted again. True when the technician was found.
    bool TecnicoCreado(const QString &Clave, BDatos &BD);
    // ServiciosOK again: no technician marked "k2".
    void RecuentaServicios();

    // The enclosures of a parcel that are not marked "k3": same order number
    // (column 1) and producer (column 12), as rows of six columns:
    // province, municipality, enclosure code, sub-enclosure, surface, enclosure.
    QList<ElementoWeb> RecintosDeParcela(const ElementoWeb &Parcela) const;
    // Those of every item of Parcelas, in its order, found in one pass.
    QList<QList<ElementoWeb>> RecintosDeParcelas() const;

    // Asked once per parcels reading when an enclosure is repeated: true to
    // renumber the sub-enclosure. By default a Yes/No question box.
    std::function<bool()> PreguntaRepetidos;

    ListaWeb Productores, Recintos, Parcelas, Servicios;
    ListaIncidencias Incidencias;
    bool PlantillaLeida[2] = {false, false};
    bool ServiciosOK = false;
    bool ConIncidencias[2] = {false, false};  // a row was refused or marked
    short RespuestaRepetidos = 0;             // 0 not asked, 1 Yes, 2 No

    // Checks of one row (public for the tests): 1 taken (producers: also when
    // marked "k3"; parcels: with no mark), 0 otherwise.
    short CompruebaFilaProductor(int Fila, const QString &Linea);
    short CompruebaFilaRecinto(int Fila, const QString &Linea, BDatos &BD);
    // The same on the fields of a row, as the template gives them.
    short CompruebaFilaProductor(int Fila, QStringList Campos);
    short CompruebaFilaRecinto(int Fila, QStringList Campos, BDatos &BD);

private:
    QString reservaNombre(const QString &nombre);
    bool abrePlantilla(PlantillaWeb &p, const QString &Ruta, const QString &titulo, int largo,
                       const QStringList &versiones, const QString &codigoTitulo);
    bool compruebaCodigos(int Fila, QStringList &campos, clRecinto &r);
    void agregaServicio(const QString &Nif, BDatos &BD);
    void rellenaServicio(const clEnteAgenda &e, ElementoWeb &item);
    bool agregaParcela(const QString &CifNif, const QString &Clave, const ElementoWeb &recinto, const clRecinto &r);
    void limpiaParcelas();
    void avisaFilasSinLeer(const PlantillaWeb &p, int blanca, int plantilla, int columnas);
    void rechaza(int plantilla, int fila, const QString &dato, const QString &problema);

    QSet<QString> m_nombres;  // display names taken, upper-cased
    // Of the text template being read: its heading row's number of fields
    // (0 for a workbook) and whether "," separates its fields.
    int m_camposCabecera = 0;
    bool m_comaSeparadora = false;
    void leeCabecera(const PlantillaWeb &p, const QString &Ruta);
    bool compruebaLargo(int plantilla, int Fila, const QStringList &campos, int minimo);
    bool compruebaFormulas(int plantilla, const PlantillaWeb &p, int Fila);
};
