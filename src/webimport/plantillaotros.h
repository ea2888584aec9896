#pragma once

#include "model/clrecinto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class LibroLectura;

// The other-crops Excel template: its agenda sheet (producers, technicians,
// applicators) and its sheet of SIGPAC enclosures, read into three lists
// (agenda rows, enclosure rows, agricultural parcels), each row checked and
// marked with its incidence.

// The file of the program folder handed out as a new template.
inline const QString ArchivoPlantillaOtros = QStringLiteral("PlantillaOtros_v01.xl_");
// The exact text of cell A1 of sheet 1 or 2.
QString CabeceraPlantillaOtros(int Hoja);
// The column titles of sheet 1 (A to M) or 2 (A to O).
QStringList TitulosPlantillaOtros(int Hoja);
// Writes an empty template at Ruta: both sheets with A1 and their headings
// in rows 2 and 3. False with Error when it cannot be written.
bool EscribePlantillaOtros(const QString &Ruta, QString &Error);

// One row of a list: key, text (column 0), numbered columns and mark ("",
// "k2" warning, "k3" error).
struct FilaPlantilla {
    QString Clave, Texto, Marca;
    QString Columna(int n) const { return n >= 1 && n <= Columnas.size() ? Columnas.at(n - 1) : QString(); }
    void FijaColumna(int n, const QString &texto);
    QStringList Columnas;
};

// The rows of one list in their order, found by key.
class ListaPlantilla
{
public:
    // 1 added, -1 when the key is already in the list.
    short AgregaFilaLista(const QString &Clave, const QString &Texto);
    // The row's position, or -1.
    int Busca(const QString &Clave) const { return m_indice.value(Clave, -1); }
    FilaPlantilla &operator[](int i) { return m_filas[i]; }
    const FilaPlantilla &operator[](int i) const { return m_filas.at(i); }
    int size() const { return int(m_filas.size()); }
    bool isEmpty() const { return m_filas.isEmpty(); }
    void clear();
    QList<FilaPlantilla>::const_iterator begin() const { return m_filas.cbegin(); }
    QList<FilaPlantilla>::const_iterator end() const { return m_filas.cend(); }

private:
    QList<FilaPlantilla> m_filas;
    QHash<QString, int> m_indice;
};

// One agricultural parcel of the template: its enclosures in sheet order,
// one per enclosure code, and the values computed from them.
class clRecintosPA
{
public:
    QList<clRecinto> oRecintos;
    double SupTotalP = 0;
    double SupCultP = 0;
    QString CodParcT;
    QString IDparc;
    QString CultivoP;

    // Adds the enclosure under its code; false (and nothing added) when the
    // parcel already has that code.
    bool AgregaRecinto(const clRecinto &Recinto);
    // The code (of the largest enclosure, the first among equals), the
    // surfaces, the identification and the crop (the last non-empty ones);
    // without identification, the producer's name cut to leave room for
    // "-" and the order number.
    void GeneraValoresParcela(const QString &Productor, const QString &NoOrden);
};

// The template's three lists and parcels, as the import window shows them.
// Lists 1 agenda, 2 enclosures, 3 parcels.
class ModeloPlantillaOtros
{
public:
    ModeloPlantillaOtros();
    ~ModeloPlantillaOtros();

    // Incidence column of each list (the not-imported flag is the next).
    static constexpr std::array<short, 3> ColIncidencia = {14, 14, 9};

    ListaPlantilla &Lista(int n) { return m_listas[n - 1]; }
    const ListaPlantilla &Lista(int n) const { return m_listas.at(n - 1); }
    QHash<QString, clRecintosPA> ParcelasPlantilla;

    // Reads sheet n of the template at Ruta into list n: the workbook's
    // sheet whose column A holds that sheet's title in one of its first
    // rows, its rows from three below the title. 1 read, 0 when no sheet
    // holds the title ("La cabecera de la plantilla Excel no coincide con la
    // original", with the sheets and cells looked at) or the file is not a
    // workbook it can read (the reader's message, shown once for sheets 1
    // and 2 of one file).
    short LeeHojaPlantillaExcel(const QString &Ruta, short n);
    // Checks the agenda and enclosure rows and groups the enclosures
    // without error into parcels.
    void CompruebaFilasPlantilla();
    // Completes the parcels list from ParcelasPlantilla.
    void GeneraListaParcelas();

    // Sets the row's mark and column; "k3" also puts "NO" in the next
    // column, which stays.
    void MarcaIncidencia(int n, int Fila, const QString &Marca, int Columna, const QString &Texto);
    void AgregaRecintoAParcela(const clRecinto &Recinto, const QString &CifNifProductor, const QString &Productor,
                               const QString &NoOrden, const QString &Tecnico, const QString &NifTecnico);

    static QString ClaveFilaAgenda(const QString &Tipo, const QString &CifNif, const QString &Fila);
    static short TipoEnteAgenda(const QString &Texto);
    static QString LetraTipoPersona(const QString &Texto);
    // The name of the agenda row of that type word ("Productor", "Técnico",
    // "Aplicador") and tax number; "" when none.
    QString NombreEnteHoja(const QString &TipoPalabra, const QString &CifNif) const;
    // The province and municipality names of two codes; "" for a code that
    // is not a whole number of the tables' range.
    static void NombresProvinciaMunicipio(const QString &Provincia, const QString &Municipio, QString &NomProvincia,
                                          QString &NomMunicipio);
    // The enclosure code once its land-register data are valid (and padded
    // in Recinto); "" with Mensaje otherwise.
    static QString CompruebaRecinto(clRecinto &Recinto, QString &Mensaje);

private:
    void compruebaAgenda();
    void compruebaRecintos();

    std::array<ListaPlantilla, 3> m_listas;
    // Of sheets 1 and 2: the rows (by position in their list) with a
    // formula whose value the file does not hold, and the incidence text.
    std::array<QHash<int, QString>, 2> m_sinValor;
    std::unique_ptr<LibroLectura> m_libro;
    QString m_rutaLibro;
};
