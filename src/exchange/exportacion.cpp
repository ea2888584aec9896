/*
 * Exports the selected parcel-campaigns of one year, with the tables chosen in the options, into a
 * copy of a template database. The copy is filled under a temporary name beside the target and
 * takes its place only at the end, so an earlier export survives a failure on the way. Failures of
 * single tables or parcel-campaigns are gathered while the work goes on; failing to create, open,
 * clean or close the copy ends the export with a text in Error. The other functions check the
 * sender's name, build the file name, show the gathered failures and find a province's mail
 * address.
 */
#include "exportacion.h"

#include "copiaparcelas.h"
#include "descripcionerror.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cambios.h"
#include "core/copiatabla.h"
#include "core/creacion.h"
#include "core/cultivoactual.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/parcelas.h"
#include "platform/archivoentero.h"
#include "platform/mensajes.h"
#include "platform/motivoapertura.h"
#include "platform/motivoescritura.h"
#include "platform/transaccion.h"
#include "startup/actclima.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

using namespace Globales;

namespace {

// The full stop is included, so EntidadRemitenteValida refuses "S.A.", while NombreFicheroExport
// turns it into "S_A_".
const QString CaracteresVedados = QStringLiteral("/\\*:.><?\"");

// Runs one table step; its failure joins fallos as "titulo: reason".
void paso(QStringList &fallos, const QString &titulo, const std::function<void()> &trabajo)
{
    // The exception ends here, so one failed table does not stop those after it.
    try {
        trabajo();
    } catch (const std::exception &e) {
        fallos << titulo + QStringLiteral(": ") + DescripcionError(e);
    }
}

// Said after a failure over an earlier export.
QString textoAnterior(const QString &destino)
{
    return QFileInfo::exists(destino) ? QStringLiteral("\rSe conserva sin cambios el fichero anterior.") : QString();
}

bool mismoFichero(const QString &a, const QString &b)
{
    // A file that does not exist has an empty canonical path, so a target not yet written never
    // counts as the same file. Links and relative paths are resolved before comparing.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The parcel-campaigns, records and tables of the export, into the open copy.
QStringList llenaCopia(BDatos &BDie, BDatos &copia, const QList<clParametros> &Seleccion, short Anio,
                       const OpcionesExport &Opciones, Progreso &Avance)
{
    QStringList fallos;
    // The notebooks travel by the marks of their parcels: marked only for
    // that copy, undone when it is over.
    std::optional<Transaccion> marcas;
    if (Opciones.AgendaCuadernos) {
        marcas.emplace(BDie);
        // Earlier marks are cleared first, or notebooks of parcels outside the selection would
        // travel too.
        BDie.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = 0 WHERE MARCA <> 0"));
        for (const clParametros &p : Seleccion)
            MarcaParcela(BDie, p.CodProv, p.CodTerm, Anio, p.CodParc, 1);
    }
    QList<ParcelaCampania> parcelas;
    // ExportaParcelas takes the parcels by key, so it does not depend on the marks set above.
    for (const clParametros &p : Seleccion)
        parcelas << ParcelaCampania{p.CodProv, p.CodTerm, p.CodParc, Anio};
    // The parcel-campaigns are one transaction of the copy, the tables
    // another: nobody sees the copy before it is renamed.
    fallos << ExportaParcelas(BDie, copia, parcelas, 0, Avance).Fallos;
    // Opened only after ExportaParcelas has returned, because that call runs its own transaction
    // on the same copy.
    Transaccion tablas(copia);
    const auto tabla = [&](const QString &t, const QString &campo = QString()) {
        paso(fallos, QStringLiteral("Tabla ") + t, [&] { CopiaTabla(BDie, copia, t, campo, QString(), 0); });
    };
    tabla(QStringLiteral("X_MUESTREOS"));
    if (Opciones.AgendaCuadernos) {
        tabla(QStringLiteral("D_CUADERNOS"), QStringLiteral("CUADERNOS"));
        for (const char *t : {"D_AGENDA2", "D_OPIs", "D_MAQUINAS", "D_MAQUINAREV2", "ExplMAQUINAS", "ExplPtoAGUA",
                              "ExplZONASProt", "ExplUSUARPROF"})
            tabla(QString::fromLatin1(t));
    }
    if (Opciones.Listas)
        paso(fallos, QStringLiteral("Listas, productos y materias activas"), [&] { ReponeListas(BDie, copia); });
    if (Opciones.Clima && ModoBDClima == QLatin1String("Int"))
        paso(fallos, QStringLiteral("Datos climáticos"), [&] {
            // With CampDesplazada an export of 2023 also takes the climate of 2024. Both years are
            // one step: if the first fails, the second is not tried.
            CopiaTablasClima(BDie, copia, Anio);
            if (CampDesplazada)
                CopiaTablasClima(BDie, copia, short(Anio + 1));
        });
    // Reached even when some steps failed, since paso has already turned their exceptions into
    // texts.
    tablas.Confirma();
    if (marcas)
        marcas->Deshace();
    return fallos;
}

} // namespace

bool EntidadRemitenteValida(const QString &Entidad)
{
    // An empty name passes this check; NombreFicheroExport answers it with an empty file name.
    for (const QChar c : Entidad)
        if (CaracteresVedados.contains(c))
            return false;
    return true;
}

QString NombreFicheroExport(const QString &Entidad, const QString &NomProvincia, const QDate &Dia)
{
    if (Entidad.isEmpty())
        return QString();
    // "Coop", "Sevilla" and 15 December 2024 give Coop_Se_2024-12-15.MDB; without a province,
    // Coop_2024-12-15.MDB.
    QString nombre = Entidad + QLatin1Char('_');
    if (!NomProvincia.isEmpty())
        nombre += NomProvincia.left(2) + QLatin1Char('_');
    nombre += QString::number(Dia.year()) + QLatin1Char('-') + RellenaCeros(short(Dia.month()), 2) + QLatin1Char('-')
              + RellenaCeros(short(Dia.day()), 2) + QStringLiteral(".MDB");
    // Full stops are spared in this pass because the extension is already part of the name.
    for (QChar &c : nombre)
        if (CaracteresVedados.contains(c) && c != QLatin1Char('.'))
            c = QLatin1Char('_');
        else if (c == QLatin1Char('|') || c.unicode() < 32)   // refused by Windows folders too
            c = QLatin1Char('_');
    // Only the extension's full stop stays.
    const qsizetype punto = nombre.size() - 4;
    // ".MDB" takes the last four characters: in "S.A._2024-12-15.MDB", 19 long, punto is 15, so
    // the stops at 1 and 3 are replaced and the one at 15 stays.
    for (qsizetype i = 0; i < punto; ++i)
        if (nombre[i] == QLatin1Char('.'))
            nombre[i] = QLatin1Char('_');
    return nombre;
}

bool AvisaExportacionIncompleta(const QStringList &Fallos)
{
    // The result tells the caller whether a message was shown.
    if (Fallos.isEmpty())
        return false;
    Mensajes::MsgBox(QStringLiteral("La exportación no se ha completado. No se ha podido exportar:\r")
                         + Fallos.join(QStringLiteral("\r")),
                     Mensajes::vbExclamation);
    return true;
}

QString DireccionCorreoProvincia(const QString &CodProvincia)
{
    // The general column serves unless the province and the current crop form one of the listed
    // pairs: "04" with crop 10 reads the column named by CultivoRecursos, "04" with crop 0 reads
    // DIRCORREO.
    QString columna = QStringLiteral("DIRCORREO");
    if ((CodProvincia == QLatin1String("04") && NoCultivoActual == 10)
        || (CodProvincia == QLatin1String("41")
            && (NoCultivoActual == 0 || NoCultivoActual == 2 || NoCultivoActual == 3 || NoCultivoActual == 8)))
        columna = CultivoRecursos;
    try {
        // A column name cannot be a bound parameter and is put into the SQL text, so it must first
        // be found among the table's real columns. A closed database or a missing column gives an
        // empty address.
        if (!BDCmn.EstaAbierta() || !BDCmn.Columnas(QStringLiteral("Z_CORREOS")).contains(columna, Qt::CaseInsensitive))
            return QString();
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT [%1] FROM Z_CORREOS WHERE CODPROVINCIA = ?").arg(columna),
                                        {CodProvincia});
        QString r;
        // If the province has several rows, the last one read wins.
        for (; !rs.Eof(); rs.MoveNext())
            r = rs.Text(columna);
        return r;
    } catch (const std::exception &) {
        return QString();
    }
}

ResultadoExport ExportaBDIntercambio(BDatos &BDie, const QList<clParametros> &Seleccion, short Anio,
                                     const QString &Plantilla, const QString &Destino, const OpcionesExport &Opciones,
                                     Progreso &Avance)
{
    ResultadoExport r;
    // Leaves before anything is written: the final substitution would otherwise put the export
    // over the database it is read from.
    if (mismoFichero(Destino, BDie.Ruta()))
        return r;
    if (!QFileInfo::exists(Plantilla)) {
        r.Error = QStringLiteral("Falta fichero: \r") + Plantilla + QStringLiteral("\rpara exportar");
        return r;
    }
    const QString parcial = Destino + QStringLiteral(".parcial");
    std::error_code ec;
    // Clears what an interrupted export may have left; with ec a failure here does not throw.
    std::filesystem::remove(parcial.toStdString(), ec);
    if (int fallo = 0; !CopiaArchivoBD(Plantilla, parcial, &fallo)) {
        r.Error = QStringLiteral("No se puede escribir el fichero ") + Destino
                  + (fallo ? QStringLiteral(": ") + MotivoError(fallo, QFileInfo(Destino).absolutePath())
                                 + QLatin1Char('.')
                           : QString())
                  + textoAnterior(Destino);
        return r;
    }
    // The owner must be able to write the copy even if the template is read-only.
    QFile::setPermissions(parcial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto descarta = [&] { std::filesystem::remove(parcial.toStdString(), ec); };
    BDatos copia;
    if (copia.AbrirCopia(parcial, Destino, false) != 1) {
        descarta();
        const QString motivo = MotivoApertura(copia);
        r.Error = QStringLiteral("Error al abrir B.Datos para exportar")
                  + (motivo.isEmpty() ? QString() : QStringLiteral("\r") + motivo) + textoAnterior(Destino);
        return r;
    }
    try {
        // Done before filling because marking parcels for the notebooks writes to BDie. A lock
        // that is not freed raises 3260, told below as a file in use.
        EsperaEscritura(BDie);
        r.Fallos = llenaCopia(BDie, copia, Seleccion, Anio, Opciones, Avance);
    } catch (const std::exception &e) {
        // The copy is closed before its file is removed; the later failure paths keep the same
        // order.
        copia.Cerrar();
        descarta();
        const auto *bd = dynamic_cast<const ErrorBD *>(&e);
        r.Error = (bd && bd->Number() == 3260 ? TextoFicheroEnUso(BDie.Ruta()) : DescripcionError(e))
                  + textoAnterior(Destino);
        return r;
    }
    // Works on the filled copy, so the source keeps its personal data. Any result but 1 discards
    // the copy, so no file is delivered with those data left in it.
    if (Opciones.SinDatosPrivados && BorraDatosPrivados(copia) != 1) {
        copia.Cerrar();
        descarta();
        r.Error = QStringLiteral("No se han podido borrar los datos personales");
        r.Dicho = true;
        return r;
    }
    // The copy must be closed before it is moved, and a failed close means the file may be
    // incomplete, so it is discarded.
    if (!copia.CerrarParaEntregar()) {
        descarta();
        r.Error = QStringLiteral("No se puede escribir el fichero ") + Destino
                  + QStringLiteral(": error de disco al cerrarlo.") + textoAnterior(Destino);
        return r;
    }
    // An incomplete export does not take the place of an earlier one.
    if (!r.Fallos.isEmpty() && QFileInfo::exists(Destino)) {
        descarta();
        r.Error = QStringLiteral("La exportación no se ha completado. No se ha podido exportar:\r")
                  + r.Fallos.join(QStringLiteral("\r")) + textoAnterior(Destino);
        return r;
    }
    bool movido = false;
    if (const int e = SustituyeArchivo(parcial, Destino, &movido)) {
        const QString motivo = MotivoError(e, QFileInfo(Destino).absolutePath());
        // Here the new file has already taken the target's place: there is no partial file to
        // discard and no earlier export left to mention.
        if (movido) {
            r.Error = QStringLiteral("El fichero ") + Destino
                      + QStringLiteral(" se ha escrito, pero no se ha podido asegurar en el disco: ") + motivo
                      + QStringLiteral(". Repita la exportación.");
            return r;
        }
        descarta();
        r.Error = QStringLiteral("No se puede escribir el fichero ") + Destino + QStringLiteral(": ") + motivo
                  + QLatin1Char('.') + textoAnterior(Destino);
        return r;
    }
    // Fallos may still hold texts here: with no earlier file at the target, an incomplete export
    // is delivered together with its list of failures.
    r.Hecha = true;
    return r;
}
