/*
 * Keeps the combined database of integrated management and rebuilds one year of it from the crops'
 * own databases. Prepara opens the file, taking it from the template when it is missing or must be
 * made anew; LeeRutasBDCultivos fills the crop paths; ActualizaAnioGI then empties the year and
 * brings in the crops that have a path, in one transaction, so that a cancelled or failed build
 * leaves the year as it was. Within a crop the parcels go first, because they write the marks in
 * zMARCASGI that the copies of the dependent tables are given. Refused parcels gather in m_informe
 * until the next build clears them.
 */
#include "bdexplot.h"

#include "bdcultivolectura.h"
#include "copiaaniogi.h"
#include "insercionfilas.h"

#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "core/copiatabla.h"
#include "core/creacion.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/numeros.h"
#include "core/productos.h"
#include "core/valortabla.h"
#include "core/versionbd.h"

#include "model/camposcultivo.h"
#include "model/sqlmodelo.h"

#include "startup/actualizaestructura.h"
#include "startup/gestionbdext.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/motivoapertura.h"
#include "platform/motivoescritura.h"
#include "platform/transaccion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace Globales;

namespace {

const QString kCampania = QString::fromUtf8("CAMPAÑA");
const QString kAnioC = QString::fromUtf8("AÑOC");
constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file holds every crop's agenda: nobody but its owner reads it, nor
// the logs the engine keeps beside it.
void reservaAlDueno(const QString &ruta)
{
    for (const QString &f : {ruta, ruta + QStringLiteral("-wal"), ruta + QStringLiteral("-shm")})
        if (QFileInfo::exists(f))
            QFile::setPermissions(f, kSoloDueno);
}

// The mark of a combined database whose first build has not finished: a
// file made anew stands at the path with it until a build commits.
const QString kPendiente = QStringLiteral("zGIPENDIENTE");

// QFile::remove merely returns false for a file that is not there, so no existence check is needed
// here.
void borraConLogs(const QString &ruta)
{
    for (const QString &f : {ruta, ruta + QStringLiteral("-wal"), ruta + QStringLiteral("-shm")})
        QFile::remove(f);
}

// The template copied and marked under a temporary name, then renamed over
// the path in one step: a run ended at any moment leaves at the path either
// the file that was there or the new one, marked as not built.
bool copiaPlantilla(const QString &plantilla, const QString &ruta)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    // Only a folder made here is narrowed to its owner; one that was there keeps its permissions.
    // The execute bit is what lets the owner enter the folder.
    if (!QFileInfo(carpeta).isDir() && QDir().mkpath(carpeta))
        QFile::setPermissions(carpeta, kSoloDueno | QFileDevice::ExeOwner);
    // The temporary file stands beside its target, so the rename stays within one folder and never
    // has to move data between file systems.
    const QString temporal = ruta + QStringLiteral(".nueva");
    // QFile::copy refuses to write over an existing file, so what an interrupted run left under
    // this name has to go first.
    borraConLogs(temporal);
    if (plantilla.isEmpty() || !QFile::copy(plantilla, temporal))
        return false;
    // QFile::copy gives the copy the template's permissions, which may be read-only; the owner
    // must be able to write before the mark can be added.
    QFile::setPermissions(temporal, kSoloDueno);
    bool marcada = false;
    {
        // The block ends the life of this connection before the rename below: the file must be
        // closed, with its logs folded in, when it takes its final name.
        BDatos nueva;
        if (nueva.AbrirGrupo(temporal, false)) {
            try {
                // The mark is the row, not the table: a finished build deletes the row and leaves
                // the table empty, which is why ConstruccionPendiente looks for a row.
                nueva.Ejecutar(QStringLiteral("CREATE TABLE ") + kPendiente + QStringLiteral(" (PENDIENTE SHORT)"));
                nueva.Ejecutar(QStringLiteral("INSERT INTO ") + kPendiente + QStringLiteral(" (PENDIENTE) VALUES (1)"));
                marcada = true;
            } catch (const ErrorBD &) {
                AnotaFallo();
            }
            Tolera([&] { nueva.Cerrar(); });
        }
    }
    // The old file is closed: no log of it may be applied to the new one.
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    // An unmarked copy is never put in place, since an unbuilt file without its mark would later
    // pass for a built one. std::rename is used because QFile::rename refuses a target that
    // exists. On failure the temporary goes and the file at the path stays.
    if (!marcada || std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0) {
        borraConLogs(temporal);
        return false;
    }
    return true;
}

// A column the recordset lacks reads as null, like an empty field. Crop databases need not share
// the same DATO columns, so callers can ask by name without checking first.
QVariant campo(const Recordset &rs, const QString &nombre)
{
    const int i = rs.FieldIndex(nombre);
    return i >= 0 ? rs.Field(i) : QVariant();
}

bool vacio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A parcel code of the form "pp-mmm-…" of at least 16 characters.
bool codigoValido(const QString &codigo)
{
    // The size is tested first, which keeps at(2) and at(6) within the text. A code beginning
    // "28-079-" has its dashes at positions 2 and 6; anotaParcelaRechazada cuts province and
    // municipality at these same places.
    return codigo.size() >= 16 && codigo.at(2) == u'-' && codigo.at(6) == u'-';
}

// The number of a DATO column ("DATO13" gives 13); 0 when it is none.
int numeroDato(const QString &columna)
{
    if (!columna.startsWith(QStringLiteral("DATO"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    // "DATO" alone or "DATOS" leaves text that is no number and gives 0, so callers can treat 0 as
    // "not a DATO column"; DATO numbers start at 1.
    const int n = columna.mid(4).toInt(&ok);
    return ok ? n : 0;
}

// Raised when the user leaves the year as it was.
struct ConstruccionCancelada {};

// One row of the crop-to-column mapping in use.
struct Hueco {
    int destino = 0;  // DATO number of the combined parcel table
    QString fuente;   // the crop's DATO number, or a fixed text
};

} // namespace

QString BDExplot::Ruta()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("PvlExplot.mdb"));
}

QString BDExplot::RutaPlantilla()
{
    return CarpetaPrograma::Archivo(QStringLiteral("PVLOtros4.mdb"));
}

// How many years back a crop files the campaign that belongs to the combined year. For Y = 2024,
// crop 1 is read at 2023 and crop 0 at 2024; both are stored under 2024.
short BDExplot::DesfaseCampania(short c)
{
    switch (c) {
    case 1: case 6: case 7: case 8: case 12: case 13: case 15: case 16: case 19: case 20: case 21:
        return 1;
    default:
        return 0;
    }
}

// Opens the combined file in BD, making it from the template when there is none. Returns 1 when it
// is open and usable; on 0 the reason is in m_motivo for the caller to show, as nothing is shown
// here. ActualizarAll is only ever raised to 1, never lowered.
short BDExplot::AbreBDExplot(short &ActualizarAll)
{
    m_motivo.clear();
    const QString ruta = Ruta();
    if (!QFileInfo::exists(ruta)) {
        // The result is not tested here: if the copy failed there is still no file, the open below
        // fails and motivoSinAbrir finds the path empty and blames the template.
        copiaPlantilla(RutaPlantilla(), ruta);
        Nueva = true;
        ActualizarAll = 1;
    }
    reservaAlDueno(ruta);
    if (!BD.AbrirGrupo(ruta, false)) {
        m_motivo = motivoSinAbrir(ruta);
        return 0;
    }
    // Damage is asked first, so no table is looked up in a damaged file. A sound database without
    // D_PARCELAS is some other database, and is closed again so that BD is never left open after a
    // 0.
    if (BD.Danada() || !BD.ExisteTabla(QStringLiteral("D_PARCELAS"))) {
        m_motivo = BD.Danada() ? QStringLiteral("El archivo está dañado.")
                               : QStringLiteral("El archivo no es una base de datos de Gestión Integrada.");
        Cierra();
        return 0;
    }
    try {
        // Files that lack the marks table get it here, before a build: BorraAnioGI deletes from it
        // and copiaParcelasCultivo writes to it without checking that it exists.
        if (!BD.ExisteTabla(QStringLiteral("zMARCASGI")))
            BD.Ejecutar(QStringLiteral("CREATE TABLE zMARCASGI (ANIO SHORT, NOCULTIVO SHORT, CODIGOPT TEXT(25))"));
    } catch (const ErrorBD &e) {
        m_motivo = e.Description();
        Cierra();
        return 0;
    }
    // Repeated after the open, because the engine may have created its logs since the first call.
    reservaAlDueno(ruta);
    return 1;
}

// Goes from the most specific cause to the most general, each test relying on the earlier ones
// having failed; damage is what remains when the file exists, has content and is not held by
// another connection.
QString BDExplot::motivoSinAbrir(const QString &ruta)
{
    const QFileInfo f(ruta);
    if (!f.exists())
        return QStringLiteral("No se ha podido crear el archivo a partir de la plantilla ") + RutaPlantilla()
               + QLatin1Char('.');
    if (f.size() == 0)
        return QStringLiteral("El archivo está vacío.");
    if (BaseEnUso(ruta))
        return QStringLiteral("El archivo está en uso por otro programa.");
    return QStringLiteral("El archivo está dañado o no es una base de datos.");
}

bool BDExplot::ConstruccionPendiente()
{
    // A mark that cannot be read counts as pending: the file is then made anew rather than taken
    // as built.
    try {
        if (!BD.ExisteTabla(kPendiente))
            return false;
        return !BD.AbreStatic(QStringLiteral("SELECT PENDIENTE FROM ") + kPendiente).Eof();
    } catch (const ErrorBD &) {
        AnotaFallo();
        return true;
    }
}

bool BDExplot::EstructuraBDExplotAntigua()
{
    const QString codigo = LeeCampoVersion(BD, QStringLiteral("NUEVOCODIGO"));
    // For "siK" the letter compared is K. The comparison is by character code, where digits come
    // before capitals and capitals before small letters, so the "0" standing in for a malformed
    // code is older than any letter.
    const QChar letra = codigo.size() == 3 ? codigo.at(2) : QChar(u'0');
    const QString nivel = NivelEstructuraBD.isEmpty() ? QString::fromLatin1(NivelActualBD) : NivelEstructuraBD;
    return letra.unicode() < nivel.at(0).unicode();
}

// Leaves the combined database open and ready, or returns 0 after the user has been told why.
// ActualizarAll comes in as the user's request to make it anew and goes out as 1 whenever the file
// is new, in which case all of it has to be built.
short BDExplot::Prepara(short &ActualizarAll)
{
    // Taken before AbreBDExplot, which may itself set ActualizarAll to 1 for a missing file;
    // afterwards a request could not be told from that.
    const bool pedida = ActualizarAll == 1;
    Nueva = false;
    if (!AbreBDExplot(ActualizarAll)) {
        // What the network folder refused was said, and is no fault of the
        // file: it is not offered to be made anew.
        if (BD.RechazadaEnRed())
            return 0;
        const QString ruta = Ruta();
        const bool enUso = BaseEnUso(ruta);
        QString texto = QStringLiteral("No se puede abrir la base de datos de Gestión Integrada ")
                        + QDir::toNativeSeparators(ruta) + QStringLiteral("\r") + m_motivo;
        // Making the file again is offered only for one that exists, was not just created and is
        // free. A template that has just failed would fail again, and a file in use is probably
        // good and must not be replaced.
        if (Nueva || enUso || !QFileInfo::exists(ruta)) {
            Mensajes::MsgBox(texto, Mensajes::vbExclamation);
            return 0;
        }
        texto += QStringLiteral("\r\r¿Desea crearla de nuevo? Se construirá otra vez a partir de las bases de "
                                "datos de los cultivos.");
        // The default button is No, so pressing Enter does not replace the file.
        if (Mensajes::MsgBox(texto, Mensajes::vbExclamation | Mensajes::vbYesNo | Mensajes::vbDefaultButton2)
            != Mensajes::vbYes)
            return 0;
        return hazDeNuevo(ActualizarAll);
    }
    // Made anew: asked, outdated, or made by a build that did not finish.
    if (!Nueva && (pedida || EstructuraBDExplotAntigua() || ConstruccionPendiente())) {
        // Closed before copiaPlantilla deletes the logs and renames over the path; an open
        // connection would go on working on the replaced file.
        Cierra();
        return hazDeNuevo(ActualizarAll);
    }
    return 1;
}

// Expects BD closed. The copy replaces the file in one step, so when it fails the previous file is
// still at the path, though BD stays closed and the caller gets 0.
short BDExplot::hazDeNuevo(short &ActualizarAll)
{
    const QString ruta = Ruta();
    if (!copiaPlantilla(RutaPlantilla(), ruta)) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido crear la base de datos de Gestión Integrada ")
                             + QDir::toNativeSeparators(ruta) + QStringLiteral(" a partir de la plantilla ")
                             + QDir::toNativeSeparators(RutaPlantilla()),
                         Mensajes::vbExclamation);
        return 0;
    }
    Nueva = true;
    ActualizarAll = 1;
    if (AbreBDExplot(ActualizarAll))
        return 1;
    if (BD.RechazadaEnRed())
        return 0;
    Mensajes::MsgBox(QStringLiteral("No se puede abrir la base de datos de Gestión Integrada ")
                         + QDir::toNativeSeparators(ruta) + QStringLiteral("\r") + m_motivo,
                     Mensajes::vbExclamation);
    return 0;
}

void BDExplot::Cierra()
{
    if (BD.EstaAbierta())
        Tolera([&] { BD.Cerrar(); });
}

// Each crop has its own settings section. A crop without a stored path gets an empty one, and
// ActualizaAnioGI passes over it.
void BDExplot::LeeRutasBDCultivos()
{
    for (int c = 0; c < NumCultivos; ++c)
        RutasBDCultivo[size_t(c)] = Ajustes::GetSetting(Ajustes::Programa(), ClaveCultivoN(c),
                                                        AjustesParvel::BDPathMultiC.Clave(), QString());
}

// Empties what a build of year Y will write again. The year has a different column name from table
// to table, hence the pairs.
void BDExplot::BorraAnioGI(short Y)
{
    EnTransaccion(BD, [&] {
        const QVariantList anio{int(Y)};
        static const std::pair<const char *, const char *> deAnio[] = {
            {"D_PARCELAS", "ANIO"},        {"D_OPC", "CAMPAÑA"},        {"D_ANALISIS", "CAMPAÑA"},
            {"zRELPARCELAS_SIG3", "AÑOC"}, {"D_CUADERNOS", "ANIO"},     {"ExplPtoAGUA", "AÑOC"},
            {"ExplUSUARPROF", "AÑOC"},     {"ExplZONASProt", "AÑOC"},   {"zMARCASGI", "ANIO"}};
        for (const auto &[tabla, columna] : deAnio)
            BD.Ejecutar(QStringLiteral("DELETE FROM [") + QString::fromUtf8(tabla) + QStringLiteral("] WHERE [")
                            + QString::fromUtf8(columna) + QStringLiteral("] = ?"),
                        anio);
        // These tables are emptied whole, not by year: the build refills them from every crop it
        // brings in, and rows left behind would mix with the new ones.
        for (const char *tabla : {"ExplMAQUINAS", "D_MAQUINAS", "D_MAQUINAREV2", "D_AGENDA2"})
            BD.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
    });
}

// Returns how many crops were brought in, not how many parcels. As 0 can also be the result of a
// finished build, m_fallida tells the two apart: it is set at the start and cleared only after the
// commit, so every early return leaves it true.
short BDExplot::ActualizaAnioGI(short Y, Progreso &Avance)
{
    olvidaRechazadas();
    m_fallida = true;
    short traidos = 0;
    try {
        LeeParamCamposxCultivo(CultivoMulticultivo);
        // From here on any exit before Confirma, by return or by exception, abandons the work, the
        // emptying of the year included.
        Transaccion t(BD);
        BorraAnioGI(Y);
        for (short c = 0; c < NumCultivos; ++c) {
            if (RutasBDCultivo[size_t(c)].isEmpty())
                continue;
            if (!Avance.Avanza(c, NumCultivos)) {
                // The refused parcels belong to a build that no longer counts, so the report goes
                // with it.
                olvidaRechazadas();
                return 0;
            }
            traidos = short(traidos + incorporaBDCultivo(Y, c));
        }
        // The holders' names as the combined agenda writes them, each found
        // through the agenda's index by kind and tax number.
        if (!ExisteIndice(BD, QStringLiteral("D_AGENDA2_TipoNif")))
            BD.Ejecutar(QStringLiteral("CREATE INDEX TipoNif ON D_AGENDA2 (TIPODATO, DATO4)"));
        // Both column numbers are globals where 0 means there is no such column; without the pair
        // there is nothing to match on and the names stay as the crops gave them.
        if (NoDatoTitular > 0 && NoDatoCifNifTitular > 0) {
            const QString titular = QStringLiteral("[DATO%1]").arg(NoDatoTitular);
            const QString nif = QStringLiteral("D_PARCELAS.[DATO%1]").arg(NoDatoCifNifTitular);
            const QString agenda = QStringLiteral("(SELECT CODIGO FROM D_AGENDA2 WHERE D_AGENDA2.TIPODATO = 3 AND "
                                                  "D_AGENDA2.DATO4 = %1)");
            // The subquery is used twice on purpose: without the EXISTS, a parcel whose tax number
            // is not in the agenda would have its holder overwritten with null.
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + titular + QStringLiteral(" = ") + agenda.arg(nif)
                            + QStringLiteral(" WHERE ANIO = ? AND EXISTS ") + agenda.arg(nif),
                        {int(Y)});
        }
        // The same for the notebooks, where copiaParcelasCultivo puts the holder in DATO3 and the
        // tax number in DATO9.
        const QString agendaCE = QStringLiteral("(SELECT CODIGO FROM D_AGENDA2 WHERE D_AGENDA2.TIPODATO = 3 AND "
                                                "D_AGENDA2.DATO4 = D_CUADERNOS.DATO9)");
        BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO3 = ") + agendaCE
                        + QStringLiteral(" WHERE ANIO = ? AND EXISTS ") + agendaCE,
                    {int(Y)});
        // A file made anew counts as built from this commit on.
        if (BD.ExisteTabla(kPendiente))
            BD.Ejecutar(QStringLiteral("DELETE FROM ") + kPendiente);
        t.Confirma();
    } catch (const ConstruccionCancelada &) {
        olvidaRechazadas();
        return 0;
    } catch (const ErrorBD &e) {
        olvidaRechazadas();
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return 0;
    }
    m_fallida = false;
    // Asked after the commit, so whatever the user answers, and however long it takes, the year is
    // already stored and no transaction is held open.
    if (!m_informe.isEmpty()
        && Mensajes::MsgBox(QStringLiteral("Algunas parcelas no se importaron correctamente. ¿Desea ver el informe?"),
                            Mensajes::vbQuestion | Mensajes::vbYesNo)
            == Mensajes::vbYes)
        ListadoAExcel(ListadoInforme());
    return traidos;
}

Listado BDExplot::ListadoInforme() const
{
    Listado l;
    for (const char *t : {"Parcela", "Cultivo", "Titular", "Provincia", "Municipio", "Observaciones"})
        l.columnas << Listado::Columna{QString::fromUtf8(t), 1800};
    for (const ParcelaRechazada &r : m_informe)
        l.filas << QStringList{r.Parcela, r.Cultivo, r.Titular, r.Provincia, r.Municipio, r.Observaciones};
    return l;
}

// Brings one crop into year Y and returns 1, or 0 when the crop is left out while the build goes
// on. Only a cancel at the retry question stops the whole build: the exception passes through
// ActualizaAnioGI's transaction and is caught there.
short BDExplot::incorporaBDCultivo(short Y, short c)
{
    std::unique_ptr<QTemporaryDir> copia;  // outlives the database read from it
    BDatos cultivo;
    const QString titulo = TituloCultivoN(c);
    const QString ruta = RutasBDCultivo[size_t(c)];
    // A crop database another program holds: the user closes it there and
    // retries, or the build stops and the year stays as it was.
    while (BaseEnUso(ruta)) {
        if (Mensajes::MsgBox(QStringLiteral("La base de datos de ") + titulo + QStringLiteral(" (")
                                 + QDir::toNativeSeparators(ruta)
                                 + QStringLiteral(") está en uso por otro programa.\rCiérrela allí y pulse "
                                                  "Reintentar, o pulse Cancelar para dejar el año como estaba."),
                             Mensajes::vbRetryCancel | Mensajes::vbExclamation)
            != Mensajes::vbRetry)
            throw ConstruccionCancelada();
    }
    if (!AbreBDCultivoLectura(cultivo, ruta)) {
        // Why, unless the open told it already (a network folder's refusal)
        // or the file never reached the engine (a Jet file not converted).
        const QString motivo = cultivo.RechazadaEnRed() ? QString() : MotivoApertura(cultivo);
        Mensajes::MsgBox(QStringLiteral("No se ha podido abrir/incorporar la Base de datos de ") + titulo
                             + (motivo.isEmpty() ? QString() : QStringLiteral("\r") + motivo),
                         Mensajes::vbExclamation);
        return 0;
    }
    if (!CompruebaVersionBDCultivo(cultivo)) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido actualizar/incorporar la Base de datos de ") + titulo,
                         Mensajes::vbExclamation);
        cultivo.Cerrar();
        return 0;
    }
    // A database of an older structure is read from an upgraded copy.
    if (EstructuraAnterior(cultivo)) {
        // Closed because copiaActualizada reuses this same object, first to upgrade the copy and
        // then to read it; the user's own file is not written.
        cultivo.Cerrar();
        copia = std::make_unique<QTemporaryDir>();
        if (!copiaActualizada(cultivo, ruta, c, *copia)) {
            Mensajes::MsgBox(QStringLiteral("No se ha podido actualizar/incorporar la Base de datos de ") + titulo,
                             Mensajes::vbExclamation);
            return 0;
        }
    }
    // y is the year as the crop files it and Y the combined one. With c = 1 and Y = 2024, rows of
    // 2023 are read and written as 2024; the two must not be swapped in the calls below.
    const short y = short(Y - DesfaseCampania(c));
    // A crop that brings no parcels stops here, so neither its agenda nor its machines reach the
    // combined tables.
    if (!copiaParcelasCultivo(cultivo, c, y, Y)) {
        cultivo.Cerrar();
        return 0;
    }
    // Read only now, since copiaParcelasCultivo has just written these marks. Refused parcels have
    // none.
    const QSet<QString> m = marcadas(Y, c);
    const QString parcela = QStringLiteral("CODPARCELA_old");
    CopiaAnioBDext(cultivo, BD, QStringLiteral("D_OPC"), QStringLiteral("FICHASCEcmn"), kCampania, y, Y, parcela, c, m);
    if (c == 0 || c == 3)
        CopiaSiembrasBDext(cultivo, BD, y, Y, c, m);
    CopiaAnioBDext(cultivo, BD, QStringLiteral("D_ANALISIS"), QStringLiteral("ANALISISRESID"), kCampania, y, Y,
                   parcela, c, m);
    CopiaAnioBDext(cultivo, BD, QStringLiteral("zRELPARCELAS_SIG3"), QStringLiteral("RECINTOS"), kAnioC, y, Y,
                   QStringLiteral("GRUPOCT"), c, m);
    // These tables are copied without a parcel column and with -1 in place of the crop number.
    for (const char *t : {"ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"})
        CopiaAnioBDext(cultivo, BD, QString::fromLatin1(t), QStringLiteral("RESTO"), kAnioC, y, Y, QString(), -1, m);
    for (const char *t : {"D_AGENDA2", "ExplMAQUINAS", "D_MAQUINAREV2"})
        CopiaTablaCompleta(cultivo, BD, QString::fromLatin1(t), QString::fromLatin1(t));
    // Machines are not copied whole like the tables above, because the same machine may be
    // registered in several crops.
    copiaMaquinas(cultivo);
    if (BDCmn.EstaAbierta())
        ActualizaTablasProductos(BDCmn, BD);
    cultivo.Cerrar();
    return 1;
}

// The machines of a crop that the combined register lacks: one machine (its
// identifier) is one row, the crop with the lowest number giving it.
void BDExplot::copiaMaquinas(BDatos &Cultivo)
{
    try {
        QSet<QString> hay;
        for (Recordset rs = BD.AbreStatic(QStringLiteral("SELECT IDMAQUINA FROM D_MAQUINAS")); !rs.Eof(); rs.MoveNext())
            hay.insert(rs.Field(0).toString().trimmed());
        Recordset rs = Cultivo.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS"));
        QStringList columnas;
        for (int i = 0; i < rs.FieldCount(); ++i)
            columnas << rs.FieldName(i);
        // -1 when the crop's table has no such column; its rows then have no key and are inserted
        // without the duplicate check.
        const int id = int(columnas.indexOf(QStringLiteral("IDMAQUINA")));
        InsercionFilas destino(BD, QStringLiteral("D_MAQUINAS"), columnas);
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs.Field(i);
            const QVariant clave = id >= 0 ? v.at(id) : QVariant();
            if (!clave.isNull() && hay.contains(clave.toString().trimmed()))
                continue;
            // The key is remembered only if the row went in, so a later row with the same
            // identifier still has its chance after a refused one. Rows with a null identifier are
            // never held to be duplicates.
            if (destino.Inserta(v) && !clave.isNull())
                hay.insert(clave.toString().trimmed());
        }
    } catch (const ErrorBD &) {
        // A failure here is noted and ends this copy alone; the rest of the crop stays in the
        // build.
        AnotaFallo();
    }
}

// Copies the crop database at Ruta into Carpeta, upgrades the copy's
// structure and leaves it open in Cultivo for reading; false (after a
// message naming the version, and the system's or the engine's reason when
// the upgrade did not tell one) when the copy cannot be brought to the
// program's structure.
bool BDExplot::copiaActualizada(BDatos &Cultivo, const QString &Ruta, short c, QTemporaryDir &Carpeta)
{
    const QString copia = Carpeta.filePath(QStringLiteral("cultivo.mdb"));
    QString version;
    QString motivo;
    bool hecha = Carpeta.isValid();
    if (!hecha)
        motivo = Carpeta.errorString();
    // The write-ahead log may hold committed changes not yet in the main file, so it is copied
    // too, under the matching name by which SQLite finds it. The -shm file is left out because
    // SQLite rebuilds it from the log.
    for (const QString &sufijo : {QString(), QStringLiteral("-wal")}) {
        if (!hecha || (!sufijo.isEmpty() && !QFileInfo::exists(Ruta + sufijo)))
            continue;
        // CopiaBytes gives 0 on success and otherwise an error code. After a failure hecha is
        // false, and the loop passes over the remaining file.
        if (const int fallo = CopiaBytes(Ruta + sufijo, copia + sufijo)) {
            hecha = false;
            motivo = MotivoError(fallo, Carpeta.path());
        }
    }
    if (hecha) {
        QFile::setPermissions(copia, kSoloDueno);
        hecha = Cultivo.AbrirGrupo(copia, false) == 1;
        if (!hecha)
            motivo = MotivoApertura(Cultivo);
    }
    if (hecha) {
        // Taken before the upgrade, because the failure message must name the structure the user's
        // file has, not the one the copy may have reached.
        version = TextoEstructura(Cultivo);
        // The structure is compared again after the upgrade: a result of 1 alone is not taken as
        // proof that the copy reached the program's level.
        hecha = CompruebaVersionBDext(Cultivo, c) == 1 && !EstructuraAnterior(Cultivo);
        Cultivo.Cerrar();
    }
    if (hecha) {
        hecha = Cultivo.AbrirLectura(copia, false) == 1;
        if (!hecha)
            motivo = MotivoApertura(Cultivo);
    }
    if (!hecha) {
        if (!motivo.isEmpty())
            motivo[0] = motivo[0].toUpper();
        // With no version text the copy was never opened, so it is read from the user's file, for
        // reading only and closed at once.
        if (version.isEmpty() && Cultivo.AbrirLectura(Ruta, false)) {
            version = TextoEstructura(Cultivo);
            Cultivo.Cerrar();
        }
        Mensajes::MsgBox(QStringLiteral("La base de datos de ") + TituloCultivoN(c) + QStringLiteral(" (")
                             + QDir::toNativeSeparators(Ruta) + QStringLiteral(") es de una estructura anterior (")
                             + version + QStringLiteral(") y no se ha podido actualizar para leerla.")
                             + (motivo.isEmpty() ? QString() : QStringLiteral("\r") + motivo),
                         Mensajes::vbExclamation);
    }
    return hecha;
}

// Files the crop's parcels of year y under Y, with a notebook and a mark for each. Returns 0 when
// the mapping cannot be read or has more than 20 rows, or when the crop has no parcels that year;
// 1 otherwise, even if every parcel was refused.
short BDExplot::copiaParcelasCultivo(BDatos &Cultivo, short c, short y, short Y)
{
    const bool anual = c == CultivoMulticultivo || TipoCultivoAnual(c) == QLatin1String("ANUAL");

    // The mapping rows in use: at most 20.
    QList<Hueco> huecos;
    QString colTitular, colNif, colPersona2;
    try {
        Recordset m = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_ParcMultic WHERE Selecc = 'x' ORDER BY Norden18"));
        const QString columna = QString::number(c) + QLatin1Char('C');
        for (; !m.Eof(); m.MoveNext()) {
            if (huecos.size() == 20)
                return 0;
            // The crop's own column of the mapping is its number followed by C, "3C" for crop 3.
            // It holds either the number of a DATO column or a text to be stored as it stands.
            Hueco h{m.Field(QStringLiteral("Norden18")).toInt(), m.Text(columna)};
            const QString propia = QStringLiteral("DATO") + h.fuente.trimmed();
            switch (m.Field(QStringLiteral("IDDATO")).toInt()) {
            case 24: colTitular = propia; break;
            case 25: colNif = propia; break;
            case 22: colPersona2 = propia; break;
            default: break;
            }
            huecos << h;
        }
    } catch (const ErrorBD &) {
        AnotaFallo();
        return 0;
    }

    Recordset p;
    try {
        p = Cultivo.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE ANIO = ? AND Left(CODTERMINO, 1) <> '-'"),
                               {int(y)});
    } catch (const ErrorBD &) {
        AnotaFallo();
        return 0;
    }
    if (p.Eof())
        return 0;

    // The combined parcel row: its keys, then DATO1 … DATOn.
    const QStringList fijas = {QStringLiteral("CODIGOPT"),  QStringLiteral("CODPROVINCIA"),
                               QStringLiteral("CODTERMINO"), QStringLiteral("TERMCATAS"),
                               QStringLiteral("CODPARCELA"), QStringLiteral("CODPARCELA_old"),
                               QStringLiteral("ANIO")};
    int maxDato = 0;
    for (const QString &col : BD.Columnas(QStringLiteral("D_PARCELAS")))
        maxDato = std::max(maxDato, numeroDato(col));
    QStringList columnas = fijas;
    for (int i = 1; i <= maxDato; ++i)
        columnas << QStringLiteral("DATO%1").arg(i);
    // Position of DATOn in the row, after the seven keys: DATO1 is at 7 and DATO56 at 62. n must
    // lie between 1 and maxDato, which is why each use below is guarded.
    const auto dato = [&](int n) { return int(fijas.size()) + n - 1; };
    InsercionFilas parcelas(BD, QStringLiteral("D_PARCELAS"), columnas);
    InsercionFilas cuadernos(BD, QStringLiteral("D_CUADERNOS"),
                             {QStringLiteral("CODIGO"), QStringLiteral("ANIO"), QStringLiteral("DATO3"),
                              QStringLiteral("DATO4"), QStringLiteral("DATO9")});
    InsercionFilas marcas(BD, QStringLiteral("zMARCASGI"),
                          {QStringLiteral("ANIO"), QStringLiteral("NOCULTIVO"), QStringLiteral("CODIGOPT")});
    // The parcels of the year brought by earlier crops: a code one of them
    // holds is not filed again under another crop.
    QHash<QString, short> deOtroCultivo;
    try {
        Recordset r = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT, CODPARCELA_old FROM D_PARCELAS WHERE ANIO = ?"),
                                    {int(Y)});
        // CODPARCELA_old holds the crop's number in the combined table, as written into v[5]
        // below, so it tells which crop brought the code.
        for (; !r.Eof(); r.MoveNext())
            deOtroCultivo.insert(r.Field(0).toString(), short(r.Field(1).toInt()));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    const int codParcCE = numeroDato(CampoCodParcCE);
    const QString prefijo = RellenaCeros(c, 2);

    short n = 0;
    for (; !p.Eof(); p.MoveNext()) {
        // Counted before the checks, so refused parcels use up a number too and the numbers follow
        // the order of the crop's rows.
        ++n;
        const QString codigo = p.Text(QStringLiteral("CODIGOPT"));
        const QVariant titularCultivo = campo(p, colTitular);
        const QVariant nifV = campo(p, colNif);
        if (nifV.isNull()) {
            anotaParcelaRechazada(codigo, c, titularCultivo.toString(),
                                  QStringLiteral("Falta Cif/Nif Titular explotación"));
            continue;
        }
        if (!codigoValido(codigo)) {
            anotaParcelaRechazada(codigo, c, titularCultivo.toString(),
                                  QStringLiteral("Código parcela agrícola no válido"));
            continue;
        }
        // The list was read before this crop wrote anything, so it normally holds other crops'
        // parcels only; a code repeated within the crop is left to the insertion.
        if (const auto otro = deOtroCultivo.constFind(codigo); otro != deOtroCultivo.constEnd() && otro.value() != c) {
            anotaParcelaRechazada(codigo, c, titularCultivo.toString(),
                                  QStringLiteral("Código de parcela ya incorporado desde otro cultivo (")
                                      + TituloCultivoN(otro.value()) + QLatin1Char(')'));
            continue;
        }
        const QString nif = nifV.toString();
        QString titular = titularCultivo.toString();
        if (titularCultivo.isNull()) {
            // With no holder on the parcel, the crop's agenda is searched for the entry of kind 3
            // with this tax number; failing that, the tax number itself serves as the name.
            titular = LeeValorTabla(Cultivo, QStringLiteral("D_AGENDA2"), QStringLiteral("DATO4"), nif,
                                    QStringLiteral("TIPODATO"), QString(), 3, QStringLiteral("CODIGO"));
            if (titular.isEmpty())
                titular = nif;
        }
        // One notebook per holder and year: in 2024 the code is "01/CU-EXPLO-24-" followed by the
        // tax number.
        const QString cuaderno = QStringLiteral("01/CU-EXPLO-") + RellenaCeros(short(Y % 100), 2)
            + QLatin1Char('-') + nif;
        // A notebook of that code is there already from an earlier parcel of
        // the same holder: it stays as it is.
        cuadernos.Inserta({cuaderno, int(Y), titular, campo(p, colPersona2), nif});

        QVariantList v(columnas.size());
        v[0] = codigo;
        for (int i = 1; i <= 4; ++i)
            v[i] = campo(p, fijas.at(i));
        v[5] = int(c);
        v[6] = int(Y);
        if (c == CultivoMulticultivo) {
            // The multicrop database has the same column numbers as the combined one, so each DATO
            // goes to its own number without the mapping, as far as both sides reach.
            for (int i = 1; i <= std::min(int(NumDatosParcela), maxDato); ++i)
                v[dato(i)] = campo(p, QStringLiteral("DATO%1").arg(i));
        } else {
            for (const Hueco &h : std::as_const(huecos)) {
                if (h.destino < 1 || h.destino > maxDato)
                    continue;
                bool numero = false;
                const int propia = h.fuente.trimmed().toInt(&numero);
                v[dato(h.destino)] = numero ? campo(p, QStringLiteral("DATO%1").arg(propia)) : QVariant(h.fuente);
            }
        }
        // Horticultural surfaces are kept in m², the combined ones in hectares.
        if (c == 10 && NoDatoSuperficie >= 1 && NoDatoSuperficie <= maxDato) {
            QVariant &s = v[dato(NoDatoSuperficie)];
            bool ok = false;
            const double m2 = s.toString().trimmed().replace(u',', u'.').toDouble(&ok);
            // The text column shows the hectares as the program writes numbers.
            if (!vacio(s) && ok)
                s = TextoNumero(RedondeaPar(float(m2 / 10000.0), 2));
        }
        // Written after the mapping, so that the notebook code replaces whatever the crop had in
        // that column.
        if (NoDatoCuaderno >= 1 && NoDatoCuaderno <= maxDato)
            v[dato(NoDatoCuaderno)] = cuaderno;
        if (codParcCE >= 1 && codParcCE <= maxDato) {
            QVariant &num = v[dato(codParcCE)];
            // The crop number goes in front to keep numbers from different crops apart: in crop
            // 10, the twelfth row without a number gets "1012", and one numbered 7 gets "107".
            num = vacio(num) ? prefijo + RellenaCeros(n, 2) : prefijo + num.toString();
        }
        // Annual crops take the sowing date from their own sowing data, looked up with the crop's
        // year y; when none is found, DATO56 keeps what the mapping gave it.
        if (anual && maxDato >= 56) {
            const QString siembra = FechaSiembraParcela(Cultivo, codigo, y);
            if (!siembra.trimmed().isEmpty())
                v[dato(56)] = siembra;
        }
        parcelas.Inserta(v);
        // Marked whether or not the combined database took the row.
        marcas.Inserta({int(Y), int(c), codigo});
    }
    return 1;
}

void BDExplot::anotaParcelaRechazada(const QString &Codigo, short c, const QString &Titular, const QString &Motivo)
{
    // One line for each code in the whole build, with the first reason met, even if several crops
    // hold the same code.
    if (m_codigosRechazados.contains(Codigo))
        return;
    m_codigosRechazados.insert(Codigo);
    // The code may be malformed here, as that is one of the reasons for refusal; left and mid then
    // give a shorter or empty text. For "28-079-…" they give 28 and 079.
    const QString prov = Codigo.left(2);
    m_informe << ParcelaRechazada{
        Codigo,
        TituloCultivoN(c),
        Titular,
        LeeValorTabla(BDCmn, QStringLiteral("B_PROVINCIAS"), QStringLiteral("CODPROVINCIA"), prov, QString(), QString(),
                      0, QStringLiteral("DESCPROVINCIA")),
        LeeValorTabla(BDCmn, QStringLiteral("B_TERMINOS"), QStringLiteral("CODTERMINO"), Codigo.mid(3, 3),
                      QStringLiteral("CODPROVINCIA"), prov, 0, QStringLiteral("DESCTERMINO")),
        Motivo};
}

// Both are cleared together: a code left in the set would keep its parcel out of the next report.
void BDExplot::olvidaRechazadas()
{
    m_informe.clear();
    m_codigosRechazados.clear();
}

QSet<QString> BDExplot::marcadas(short Y, short c)
{
    QSet<QString> r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT FROM zMARCASGI WHERE ANIO = ? AND NOCULTIVO = ?"),
                                     {int(Y), int(c)});
        for (; !rs.Eof(); rs.MoveNext())
            r.insert(rs.Field(0).toString());
    } catch (const ErrorBD &) {
        // After a failed read the set holds the marks read so far, and the build goes on with
        // those.
        AnotaFallo();
    }
    return r;
}
