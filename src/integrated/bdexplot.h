#pragma once

#include "core/cultivoactual.h"
#include "core/listados.h"
#include "core/progreso.h"

#include "platform/bdatos.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>

class QTemporaryDir;

// One line of the report of parcels the build did not copy.
struct ParcelaRechazada {
    QString Parcela, Cultivo, Titular, Provincia, Municipio, Observaciones;
};

// The combined database of integrated management, "PvlExplot.mdb" in the
// user's data folder (owner-only), made from the empty crop database of
// crop 18, and its yearly build from the crop databases taking part.
//
// Every row copied from crop c carries c in CODPARCELA_old (GRUPOCT for
// enclosures); year columns hold the integrated-management year Y, which
// takes campaign Y - DesfaseCampania(c) of the crop. The crop databases are
// only read: which parcels of a crop campaign were copied is kept in the
// combined database's table zMARCASGI (ANIO, NOCULTIVO, CODIGOPT).
class BDExplot
{
public:
    // The file: the user's data folder followed by "/PvlExplot.mdb".
    static QString Ruta();
    // The template: "PVLOtros4.mdb" of the program folder.
    static QString RutaPlantilla();
    // The campaign offset of crop c (0 or 1); 0 outside 0 to 22.
    static short DesfaseCampania(short c);

    // Opens the combined database, first making it from the template when
    // no file is there; then Nueva is true and ActualizarAll becomes 1. A
    // file that cannot be used (empty, damaged, foreign, held by another
    // program) is not opened, and Motivo() says why. 1 opened.
    short AbreBDExplot(short &ActualizarAll);
    const QString &Motivo() const { return m_motivo; }
    // True when the structure letter (third character of NUEVOCODIGO of the
    // version record, "0" when that text is not 3 characters long) is lower
    // than NivelEstructuraBD.
    bool EstructuraBDExplotAntigua();
    // True while the file made anew has not had its first build committed
    // (the build was stopped, failed or the program ended in it).
    bool ConstruccionPendiente();
    // Reuse or make anew: AbreBDExplot; when the database is outdated, its
    // first build never finished, or ActualizarAll is 1 and it was not just
    // made, it is made again from the template (the new file replaces the
    // old in one step). A file that cannot be opened is named with the
    // reason, and the user may have it made anew. 1 when it is open.
    short Prepara(short &ActualizarAll);
    // Closes the database when open; failures are ignored.
    void Cierra();

    // RutasBDCultivo from the setting "BDPathMultiC" of each crop's section
    // ("" = the crop does not take part).
    void LeeRutasBDCultivos();

    // Deletes year Y (parcels, notebooks, operations, analyses, enclosures,
    // farm records, copy marks) and every agenda and machine row, in one
    // transaction. Raises ErrorBD when a statement fails: nothing is deleted.
    void BorraAnioGI(short Y);

    // Builds year Y: in one transaction, deletes it and brings in each crop
    // with a path, then sets the holders' agenda names; a crop that cannot
    // be opened or read is reported and skipped. After the commit, when some
    // parcels were rejected, offers the report as a workbook. Returns the
    // number of crops brought in; 0 also when the work was stopped through
    // Avance or a write failed (its description shown): the year is then as
    // it was. Reads crop 18's field dictionary first.
    // A crop database that another program holds is said so; the user
    // retries or leaves the year as it was. One of an older structure is
    // read from an upgraded copy, or refused naming its version.
    short ActualizaAnioGI(short Y, Progreso &Avance = SinProgreso());
    // The last build did not commit (stopped, cancelled or failed): the
    // year is as it was.
    bool Fallida() const { return m_fallida; }

    // The rejected parcels of the last build, and them as a list with the
    // columns "Parcela", "Cultivo", "Titular", "Provincia", "Municipio",
    // "Observaciones".
    const QList<ParcelaRechazada> &Informe() const { return m_informe; }
    Listado ListadoInforme() const;

    BDatos BD;
    std::array<QString, Globales::NumCultivos> RutasBDCultivo;
    bool Nueva = false;

private:
    short hazDeNuevo(short &ActualizarAll);
    static QString motivoSinAbrir(const QString &ruta);
    short incorporaBDCultivo(short Y, short c);
    bool copiaActualizada(BDatos &Cultivo, const QString &Ruta, short c, QTemporaryDir &Carpeta);
    void copiaMaquinas(BDatos &Cultivo);
    short copiaParcelasCultivo(BDatos &Cultivo, short c, short y, short Y);
    void anotaParcelaRechazada(const QString &Codigo, short c, const QString &Titular, const QString &Motivo);
    QSet<QString> marcadas(short Y, short c);
    void olvidaRechazadas();

    QList<ParcelaRechazada> m_informe;
    QSet<QString> m_codigosRechazados;  // the parcels of m_informe
    QString m_motivo;
    bool m_fallida = false;
};
