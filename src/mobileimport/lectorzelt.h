#pragma once

#include "modelozelt.h"
#include "referenciaszelt.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// What the reading depends on besides the file: the open crop, the window's
// mode, the agreement word and the three adviser kinds (elements 1 to 3).
struct ContextoZELT {
    short Cultivo = 0;
    QString Modo;                        // "ZELT" or "VADAD"
    QString Convenio;                    // "VADAD", "Operador" or ""
    std::array<QString, 4> TiposAsesor;

    // The process-wide values of the open crop.
    static ContextoZELT Actual(const QString &Modo);
};

// A message the reading asks to show, in its order, before its result.
struct AvisoZELT {
    QString texto;
    int estilo = 0;                      // Mensajes style
};

// Reader of the export file of the mobile data-collection app ZELT-Móvil:
// a fixed-width text in Windows-1252 (or another encoding TextoAjeno reads), cut by
// characters, lines ended by CR LF (CR or LF alone too). Line 1 is the applicant's header "SOL", line 2 carries the
// app's version at characters 5 to 9, every further line one record typed
// by its first three characters.
//
// The file is outside input: a file that cannot be read, ends before its
// version line, is of another version, whose header gives no valid province
// of application or no name, or whose records are shorter or longer than
// their layout, repeat a code or name a producer or technician not defined
// on an earlier line is refused with a Spanish message naming the line and
// the record type, and leaves the model empty. Nothing is
// written anywhere; the only reads are lookups in BDCmn.
class LectorZELT
{
public:
    explicit LectorZELT(ContextoZELT contexto);

    // Reads the file into modelo (replaced in every case). True when read;
    // false when refused, with Error() set and modelo empty.
    bool Lee(const QString &ruta, ModeloZELT &modelo);
    bool LeeContenido(const QByteArray &contenido, ModeloZELT &modelo);

    // The refusal of the last read; "" after a good one.
    const QString &Error() const { return m_error; }
    // The messages the last read asked to show (the header's), in order.
    const QList<AvisoZELT> &Avisos() const { return m_avisos; }

    // The first crop name an enclosure took since the window opened: kept
    // from read to read ("" at first); a refused file leaves it as it was.
    QString PrimerCultivo;

    // The versions accepted for a crop, and the message for another one.
    static QStringList VersionesAceptadas(short Cultivo);
    static QString MensajeVersion(short Cultivo);

private:
    struct Estado;
    bool lee(const QByteArray &contenido, ModeloZELT &modelo);
    bool leeCabecera(const QString &linea, Estado &e);
    bool leePRO(const QString &linea, Estado &e);
    bool leeSER(const QString &linea, Estado &e);
    bool leeUHC(const QString &linea, Estado &e);
    bool leeEXP(const QString &linea, int fila, Estado &e);
    bool leePAT(const QString &linea, int fila, Estado &e);
    bool rechaza(Estado &e, const QString &detalle);
    static void anotaSuperficie(Estado &e, const QString &entero, const QString &decimales, const QString &resto,
                                double valor);
    QString superficieTexto(double valor) const;

    ContextoZELT m_ctx;
    ReferenciasZELT m_ref;
    QString m_error;
    QList<AvisoZELT> m_avisos;
};
