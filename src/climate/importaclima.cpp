/*
 * Imports the VCL climate files of a folder into the climate tables, each file in its own
 * transaction, so one that fails does not undo the others. ImportaCarpetaVCL reads each file and
 * hands it to ImportaFicheroVCL, which matches the file's columns to those of DATOS with
 * ColumnasDatos and inserts its days through one AltaDatos statement. Failures are gathered by
 * file name, and a last pass completes the days' dates before the closing message.
 */
#include "importaclima.h"

#include "core/calendario.h"
#include "core/clima.h"
#include "core/literales.h"
#include "core/progreso.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/salvoexistente.h"
#include "platform/transaccion.h"

#include "startup/actclima.h"

#include <QDir>
#include <QFileInfo>

// Returns one entry per name, in the same order, with the table's own spelling. A name the table
// lacks, or a key column, gives an empty entry instead of being dropped, so position i still
// matches value i of a day.
QStringList ColumnasDatos(BDatos &BD, const QStringList &Nombres)
{
    const QStringList reales = BDTablasClima(BD).Columnas(QStringLiteral("DATOS"));
    QStringList r;
    for (const QString &n : Nombres) {
        QString real;
        for (const QString &c : reales)
            if (c.compare(n, Qt::CaseInsensitive) == 0)
                real = c;
        // The key and day columns are not values of a file.
        for (const char *clave : {"CODESTAC", "ANIO", "DIAJUL", "DIAJUT", "FECHA"})
            if (real.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0)
                real.clear();
        r << real;
    }
    return r;
}

// Builds the INSERT once for all the days. Empty and repeated columns are left out, the first of
// the repeated ones winning. {"A", "", "A", "B"} gives Usadas {0, 3}, the columns [A] and [B]
// after the three keys, and five markers.
AltaDatos::AltaDatos(const QStringList &Columnas)
{
    Sql = QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL");
    QString marcas = QStringLiteral("?, ?, ?");
    for (int i = 0; i < Columnas.size(); ++i) {
        if (Columnas[i].isEmpty() || Columnas.indexOf(Columnas[i]) != i)
            continue;
        Usadas << i;
        Sql += QStringLiteral(", [") + Columnas[i] + QLatin1Char(']');
        marcas += QStringLiteral(", ?");
    }
    Sql += QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
}

// Valores must hold station, year and day, then one value per entry of Usadas in that order, to
// match the markers in Sql.
bool AltaDatos::Anade(BDatos &bd, const QVariantList &Valores) const
{
    return AnadeSalvoExistente([&] { bd.Ejecutar(Sql, Valores); });
}

// Returns false with the reason in error, and UltimoDia is then left as it was. Leaving before
// Confirma, by return or by exception, leaves the transaction unconfirmed.
bool ImportaFicheroVCL(BDatos &BD, const FicheroVCL &Fichero, bool Reemplaza, short &UltimoDia, QString &error)
{
    BDatos &bd = BDTablasClima(BD);
    try {
        const QStringList columnas = ColumnasDatos(BD, Fichero.Columnas);
        const AltaDatos alta(columnas);

        Transaccion t(bd);
        // Deleting has to come before the two calls below, which put back the ESTACIONANIO row
        // removed here.
        if (Reemplaza) {
            BorraDatosEstacionAnio(BD, QStringLiteral("DATOS"), Fichero.CodEstacion, Fichero.Anio);
            BorraDatosEstacionAnio(BD, QStringLiteral("ESTACIONANIO"), Fichero.CodEstacion, Fichero.Anio);
        }
        AseguraEstacionOAnio(BD, QStringLiteral("ESTACIONES"), Fichero.CodProvincia, Fichero.CodEstacion,
                             Fichero.NomEstacion, 0);
        AseguraEstacionOAnio(BD, QStringLiteral("ESTACIONANIO"), QString(), Fichero.CodEstacion, QString(),
                             Fichero.Anio);
        QVariant v;
        // Reads the station-year back before any day is inserted; the value itself is not used,
        // only whether a row was found.
        if (!bd.UltimoValor(QStringLiteral("SELECT ANIO FROM ESTACIONANIO WHERE CODESTAC = ? AND ANIO = ?"),
                            {Fichero.CodEstacion, int(Fichero.Anio)}, v)) {
            error = QStringLiteral("No se ha podido registrar la estación-año");
            return false;
        }
        for (const DiaVCL &d : Fichero.Dias) {
            // The three keys go first, as in the statement. A value missing from the file is
            // stored as NULL, not as zero.
            QVariantList valores{Fichero.CodEstacion, int(Fichero.Anio), int(d.DiaJul)};
            for (int i : alta.Usadas)
                valores << (d.Valores[i] ? QVariant(*d.Valores[i]) : QVariant());
            alta.Anade(bd, valores);
        }
        // The days' dates go with the days: a failure leaves neither.
        if (!Fichero.Dias.isEmpty() && bd.Columnas(QStringLiteral("DATOS")).contains(QStringLiteral("DiaJut"), Qt::CaseInsensitive))
            RellenaDiasClima(bd, Fichero.CodEstacion, Fichero.Anio);
        t.Confirma();
        // Set only after the commit. It is the last day in file order, or 0 for a file without
        // days, which the caller uses to choose its line.
        UltimoDia = Fichero.Dias.isEmpty() ? 0 : Fichero.Dias.last().DiaJul;
        return true;
    } catch (const ErrorBD &e) {
        error = e.Description();
        return false;
    }
}

// Gives bare file names, hidden files included, sorted without regard to case. Extension is
// written without its dot and compared with the text after the last one, so "a.b.vcl" matches
// "VCL". A folder that does not exist gives an empty list.
QStringList FicherosDeExtension(const QString &Carpeta, const QString &Extension)
{
    QStringList r;
    const QFileInfoList lista =
        QDir(Carpeta).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &i : lista)
        if (i.suffix().compare(Extension, Qt::CaseInsensitive) == 0)
            r << i.fileName();
    return r;
}

QStringList FicherosVCL(const QString &Carpeta)
{
    return FicherosDeExtension(Carpeta, QStringLiteral("VCL"));
}

namespace {

// What the user is told when the days' dates could not be filled; empty
// when they were.
QString textoSinFechas(BDatos &BD)
{
    const QString error = CalculaDiaJutClima(BD);
    return error.isEmpty() ? QString()
                           : QStringLiteral("No se han podido calcular las fechas de los días de clima: ") + error;
}

} // namespace

bool CompletaFechasClima(BDatos &BD)
{
    const QString texto = textoSinFechas(BD);
    if (texto.isEmpty())
        return true;
    Mensajes::MsgBox(texto, Mensajes::vbExclamation);
    return false;
}

// Returns 0 when the folder has no such files and 1 otherwise, even if some or all of them failed;
// the failures are told only in messages.
short ImportaCarpetaVCL(BDatos &BD, const QString &Carpeta, bool Reemplaza, Progreso &Avance,
                        const std::function<void(const QString &)> &AnadeLinea)
{
    const QStringList ficheros = FicherosVCL(Carpeta);
    if (ficheros.isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("CLINO01")) + QLatin1Char(' ') + QDir::toNativeSeparators(Carpeta),
                         Mensajes::vbExclamation);
        // The dates are completed even with nothing to import, as rows already stored may lack
        // them.
        CompletaFechasClima(BD);
        return 0;
    }
    QStringList fallidos;
    qint64 hechos = 0;
    for (const QString &nombre : ficheros) {
        const QString ruta = QDir(Carpeta).filePath(nombre);
        FicheroVCL f;
        QString error;
        const LecturaVCL lectura = LeeFicheroVCL(ruta, f, error);
        short ultimo = 0;
        // A file of another kind gets its own message. A damaged one shares the next branch with a
        // failed import, where the || keeps it from being imported at all.
        if (lectura == LecturaVCL::NoEsClima) {
            Mensajes::MsgBox(QStringLiteral("El fichero ") + QDir::toNativeSeparators(ruta)
                                 + QStringLiteral(" no es un fichero de clima válido"),
                             Mensajes::vbExclamation);
            fallidos << nombre;
        } else if (lectura == LecturaVCL::Danada || !ImportaFicheroVCL(BD, f, Reemplaza, ultimo, error)) {
            Mensajes::MsgBox(QStringLiteral("El fichero ") + QDir::toNativeSeparators(ruta)
                                 + QStringLiteral(" no se ha importado: ") + error,
                             Mensajes::vbExclamation);
            fallidos << nombre;
        } else {
            // A file without days has no last day to name.
            AnadeLinea(f.NomEstacion + QLatin1Char(' ') + QString::number(f.Anio)
                       + (ultimo > 0 ? QStringLiteral(" hasta ") + DiaJulAFecha(ultimo, f.Anio)
                                     : QStringLiteral(" sin datos de días")));
        }
        // A false answer stops the import, and the files not reached are listed as pending:
        // stopping after the second of five adds the third to the fifth. Stopping after the last
        // adds none.
        if (!Avance.Avanza(++hechos, ficheros.size())) {
            fallidos << ficheros.mid(int(hechos));
            break;
        }
    }
    // One closing message: what went in, and the dates left unfilled.
    const QString sinFechas = textoSinFechas(BD);
    QString texto = fallidos.isEmpty()
        ? QStringLiteral("Importados ficheros de clima")
        : QStringLiteral("No se han importado todos los ficheros de clima. Quedan sin importar:")
              + QStringLiteral("\r\n") + fallidos.join(QStringLiteral("\r\n"));
    if (!sinFechas.isEmpty())
        texto += QStringLiteral("\r\n") + sinFechas;
    Mensajes::MsgBox(texto, fallidos.isEmpty() && sinFechas.isEmpty() ? Mensajes::vbInformation
                                                                      : Mensajes::vbExclamation);
    return 1;
}
