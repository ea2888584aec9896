#pragma once

#include "graph/grafica.h"
#include "graph/registrosgrafica.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The three small files of the seasonal graph: chart files (.GRP), header
// files (.CBP) and print settings files (.CIM). Each is a sequence of items
// in the comma-separated "write" form: texts between double quotes (a quote
// inside is doubled), bare numbers with "." as decimal point, truth values
// "#TRUE#" / "#FALSE#", lines ended by CR LF, Windows-1252 text. A reader
// fills its record only when the whole file is sound; otherwise it gives a
// message and the record is left as it was.

// Writes items one after another.
class EscritorSecuencial
{
public:
    EscritorSecuencial &Texto(const QString &t);
    EscritorSecuencial &Entero(long long n);
    EscritorSecuencial &Real(double x);
    EscritorSecuencial &Logico(bool b);
    // Ends the line (CR LF).
    void FinLinea();
    const QByteArray &Datos() const { return m_datos; }

private:
    void separa();
    QByteArray m_datos;
    bool m_enLinea = false;
};

// Reads items one after another regardless of line breaks. A malformed
// item, a value out of range or the end of the data makes the reader fail:
// every later read fails too and Error() says why.
class LectorSecuencial
{
public:
    explicit LectorSecuencial(const QByteArray &datos);
    bool Texto(QString &t);
    // A number rounded to a whole one and inside [minimo, maximo].
    bool Entero(int &n, int minimo, int maximo);
    bool Corto(short &n, short minimo = -32768, short maximo = 32767);
    bool Real(float &x);
    bool Logico(bool &b);
    // True when nothing but blanks and line ends is left.
    bool AlFinal();
    bool Fallo() const { return !m_error.isEmpty(); }
    const QString &Error() const { return m_error; }
    void Falla(const QString &motivo);

private:
    bool siguiente(QString &item, bool &entreComillas);
    QByteArray m_datos;
    qsizetype m_pos = 0;
    QString m_error;
};

class QWidget;

// A chart file.
struct FicheroGrafica {
    static constexpr short VersionActual = 9;
    short Version = VersionActual;
    // Posic_C of each curve is read from version 3 on; 0 before.
    std::vector<Curva> Curvas;
    std::array<QString, 4> RotulosEscala{};
    std::vector<SerieOperaciones> SeriesOpc;
    short MesIni = 1;
    short MesFin = 12;
    // From version 2: the header lines the file holds (at most 3).
    std::vector<Cabecera> Cabeceras;
    // From version 3: the legend box's place in the graph area, in pixels.
    std::optional<QPoint> PosLeyenda;
    // From version 4; 50 before.
    short AltoCabecera = 50;
    // From version 9: legend, scales, crop operations, footer.
    std::optional<std::array<Fuente, 4>> Fuentes;
};

// The file at the current version, with three header lines.
QByteArray EscribeFicheroGrafica(const FicheroGrafica &F);
// Fills F from a file of any version 1 to 9. On failure F is untouched and
// Error holds the message for the user.
bool LeeFicheroGrafica(const QByteArray &Datos, FicheroGrafica &F, QString &Error);

// A header file: its lines and, for tag "ver2", the header height.
struct FicheroCabecera {
    std::vector<Cabecera> Lineas;  // at most 3
    std::optional<short> Alto;
};

QByteArray EscribeFicheroCabecera(const std::array<Cabecera, 3> &Lineas, short Alto);
bool LeeFicheroCabecera(const QByteArray &Datos, FicheroCabecera &F, QString &Error);

// A print settings file: measures in millimetres, centring 0 to 3,
// orientation 1 portrait, 2 landscape.
struct FicheroImpresion {
    float MargenX = 20;
    float MargenY = 20;
    float Ancho = 170;
    float Alto = 90;
    short Centrado = 0;
    short Orientacion = 1;
};

QByteArray EscribeFicheroImpresion(const FicheroImpresion &F);
bool LeeFicheroImpresion(const QByteArray &Datos, FicheroImpresion &F, QString &Error);

// Whole-file reading and writing for the commands. Leer fails with a
// message for a missing, unreadable or over-large file (more than 4 MB).
bool LeeArchivoPequeno(const QString &Ruta, QByteArray &Datos, QString &Error);
bool EscribeArchivo(const QString &Ruta, const QByteArray &Datos, QString &Error);

// The open dialog, then the whole file read and checked by Lee: false when
// cancelled, or when refused (with the message). Ruta gets the file chosen.
bool AbreFicheroElegido(QWidget *Padre, const QString &Titulo, const QString &Carpeta, const QString &Filtro,
                        const std::function<bool(const QByteArray &, QString &)> &Lee, QString &Ruta);
// The save dialog (asking before replacing a file; a name with "*" writes
// nothing), then Datos written: false when cancelled or failed (with the
// message). Ruta gets the file written.
bool GuardaFicheroElegido(QWidget *Padre, const QString &Titulo, const QString &Carpeta, const QString &Filtro,
                          const QString &Nombre, const QByteArray &Datos, QString &Ruta);
