/*
 * Brings the climate data of a parcel database up to its current level and manages the separate
 * climate database. The mode in ModoBDClima decides which database the day codes are computed in,
 * and the globals ActClima, RutaBDClima and BDClima carry the state from one call to the next.
 * CompruebaVersionClima tells whether a separate database has to be located, CreaBDClima opens or
 * creates it, and ActualizaBDClima fills it, so BDClima has to be open before that last call.
 */
#include "actclima.h"

#include "platform/bloqueobd.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/clavesajustes.h"
#include "core/clima.h"
#include "core/copiatabla.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/versionbd.h"

#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Globales;

namespace {

bool esModo(const char *modo)
{
    return ModoBDClima == QLatin1String(modo);
}

// Shared by the check that a file is a climate database and by the copy, which takes the tables in
// this order.
const char *const kTablasClima[] = {"Estaciones", "EstacionAnio", "Datos"};

// The climate tables and no parcel records: a parcel database also holds
// climate tables.
bool esBDClima(BDatos &bd)
{
    for (const char *t : kTablasClima)
        if (!bd.ExisteTabla(QString::fromLatin1(t)))
            return false;
    return !bd.ExisteTabla(QStringLiteral("D_PARCELAS"));
}

// Rows of a table; 0 when it is missing or cannot be read.
qint64 filas(BDatos &bd, const QString &tabla)
{
    try {
        if (!bd.ExisteTabla(tabla))
            return 0;
        Recordset rs = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) AS N FROM [") + tabla + QStringLiteral("]"));
        return rs.Field(QStringLiteral("N")).toLongLong();
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

// The numeric value of a climate level text; 0 when it is not a number.
double nivelClima(const QString &t)
{
    bool ok = false;
    // The level is kept as text, so the point is tried as decimal separator and then the comma:
    // "2.5" and "2,5" both give 2.5.
    double v = NumeroDeTexto(t, QStringLiteral("."), &ok);
    if (!ok)
        v = NumeroDeTexto(t, QStringLiteral(","), &ok);
    return ok ? v : 0;
}

// Average rows are stored under the year 1111, and DiaOrden gets that same year to turn Diajul
// into the day code. A failure is logged and ends the loop without reaching the caller.
void calculaDiaJutMedias(BDatos &bd)
{
    try {
        Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT DiaJut, Diajul FROM DATOS WHERE ANIO = 1111 "));
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            rs.SetField(QStringLiteral("DiaJut"), int(DiaOrden(short(rs.Field(QStringLiteral("Diajul")).toInt()), 1111)));
            rs.Update();
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// Turns the value -99 into Null in the DATOS columns that X_CLIMA lists. Each update has its own
// handler, so a column that fails does not keep the next ones from being done.
void anulaAusentesClima(BDatos &bd)
{
    try {
        const QStringList columnas = bd.Columnas(QStringLiteral("DATOS"));
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_CLIMA "));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString c = rs.Text(QStringLiteral("CODDATO"));
            QString real;
            // Names are matched without regard to case, and the table's own spelling goes into the
            // SQL. A listed column that the table lacks leaves this empty and is skipped.
            for (const QString &col : columnas)
                if (col.compare(c, Qt::CaseInsensitive) == 0)
                    real = col;
            if (real.isEmpty())
                continue;
            try {
                bd.Ejecutar(QStringLiteral("UPDATE DATOS SET DATOS.") + NombreSQL(real) + QStringLiteral(" = Null ")
                            + QStringLiteral("WHERE DATOS.") + NombreSQL(real) + QStringLiteral(" = -99 "));
            } catch (const std::exception &) {
                AnotaFallo();
            }
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// The delete has no handler here, so its failure reaches the transaction in CompruebaVersionClima;
// the Null pass logs its own failures and returns.
void depuraDatosClima(BDatos &bd)
{
    bd.Ejecutar(QStringLiteral("DELETE * FROM DATOS WHERE Diajul = 0"));
    anulaAusentesClima(bd);
}

} // namespace

// A level that fits no branch keeps ClimaCorrecto. In mode "Ext", levels up to 2.5 answer
// ClimaLocalizar whatever the path, while 3.0 does so just when RutaBDClima is empty.
short CompruebaVersionClima(BDatos &BD)
{
    const double nivel = nivelClima(ActClima);
    short resultado = ClimaCorrecto;
    if (nivel <= 2) {
        // The clean-up and its mark stay together or not at all: a failed
        // clean-up is tried again at the next opening. A parcel database
        // without climate tables has nothing to clean.
        try {
            const bool hecho = EnTransaccion(BD, [&] {
                if (BD.ExisteTabla(QStringLiteral("DATOS")))
                    depuraDatosClima(BD);
                return EscribeCampoVersion(BD, QStringLiteral("ACTCLIMA"), QStringLiteral("2.5"));
            });
            // Changed after the transaction has ended, so that the global does not announce a
            // level the database failed to record.
            if (hecho)
                ActClima = QStringLiteral("2.5");
        } catch (const std::exception &) {
            AnotaFallo();
        }
        resultado = esModo("Ext") ? ClimaLocalizar : ClimaCorrecto;
    } else if (nivel == 2.5) {
        resultado = esModo("Ext") ? ClimaLocalizar : ClimaCorrecto;
    } else if (nivel == 3.0 && esModo("Ext")) {
        resultado = RutaBDClima.isEmpty() ? ClimaLocalizar : ClimaCorrecto;
    }
    // Done on every call, whatever the level; a mode other than "Int" or "Ext" has no day codes to
    // recompute.
    if (esModo("Int"))
        calculaDiaJutMedias(BD);
    else if (esModo("Ext"))
        calculaDiaJutMedias(BDClima);
    return resultado;
}

short CreaBDClima(const QString &Ruta)
{
    if (QFileInfo::exists(Ruta)) {
        // Comes before the trial opening, so a file held by another program is not opened at all.
        if (BloqueoBD::EnUso(Ruta))
            return -1;
        BDatos prueba;
        // A local object opens the file for the check, which leaves BDClima and the recorded path
        // untouched if the file turns out to be something else. A file that does not open here is
        // not refused yet: the opening at the end decides and gives 0.
        if (prueba.AbrirGrupo(Ruta, false) == 1) {
            const bool clima = esBDClima(prueba);
            prueba.Cerrar();
            if (!clima) {
                Mensajes::MsgBox(QStringLiteral("El archivo no es una Base de datos climáticos:")
                                     + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(Ruta),
                                 Mensajes::vbExclamation);
                return -2;
            }
        }
    } else {
        const QString plantilla = CarpetaPrograma::Ruta() + QStringLiteral("/PvlClima.ejp");
        const QString real = CarpetaPrograma::Archivo(QStringLiteral("PvlClima.ejp"));
        if (real.isEmpty() || !QFileInfo::exists(real)) {
            Mensajes::MsgBox(QStringLiteral("Falta fichero: ") + QLatin1Char('\r') + QDir::toNativeSeparators(plantilla),
                             Mensajes::vbCritical);
            return 0;
        }
        // QFile::copy carries the permissions over to the new file. Owner write is added to the
        // template and again to the copy, since a read-only copy could not take the climate rows.
        QFile::setPermissions(real, QFile::permissions(real) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        if (!QFile::copy(real, Ruta))
            throw std::runtime_error("No se ha podido copiar la plantilla de clima");
        QFile::setPermissions(Ruta, QFile::permissions(Ruta) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return AbreBDClima(Ruta, true) == 1 ? 1 : 0;
}

// The three tables are copied one after another, and the first one that falls short ends the loop,
// so later tables are not tried.
bool ActualizaBDClima(BDatos &BD)
{
    bool completa = BDClima.EstaAbierta() && esBDClima(BDClima);
    for (const char *t : kTablasClima) {
        if (!completa)
            break;
        const QString tabla = QString::fromLatin1(t);
        // Counted before the copy as the number to reach: with 120 source rows, 120 or more in
        // BDClima pass and 119 make the copy incomplete.
        const qint64 origen = filas(BD, tabla);
        CopiaTablaCompleta(BD, BDClima, tabla, tabla);
        // Rows the climate database already had count as copied.
        completa = filas(BDClima, tabla) >= origen;
    }
    if (!completa) {
        // The open database, the path in memory and the saved setting are dropped together; one
        // left behind would still point to the incomplete file. ACTCLIMA has not been written at
        // this point.
        BDClima.Cerrar();
        RutaBDClima.clear();
        AjustesParvel::BDClimaLocate.Guarda(QString());
        return false;
    }
    // Runs before the level is written. Rows that could not be given a day code do not hold back
    // the "3.0" mark.
    CalculaDiaJutClima(BD);
    GuardaCampoVersion(BD, QStringLiteral("ACTCLIMA"), QStringLiteral("3.0"));
    ActClima = QStringLiteral("3.0");
    return true;
}

void RellenaDiasClima(BDatos &bd, const QString &CodEstac, short Anio)
{
    // Selecting by a zero or Null DiaJut makes the work repeatable: a second run takes up the rows
    // still without a code.
    QString sql = QStringLiteral("SELECT * FROM datos WHERE (DiaJut = 0 OR DiaJut is Null) ");
    QVariantList valores;
    if (!CodEstac.isEmpty()) {
        sql += QStringLiteral("AND CODESTAC = ? AND ANIO = ? ");
        valores = {CodEstac, int(Anio)};
    }
    Recordset rs = bd.AbreDynamic(sql, valores);
    for (; !rs.Eof(); rs.MoveNext()) {
        const short anio = short(rs.Field(QStringLiteral("Anio")).toInt());
        const short diaJul = short(rs.Field(QStringLiteral("Diajul")).toInt());
        rs.Edit();
        // Years up to 1900, such as the average year 1111, stand for no real date: they get a day
        // code computed with 1111 and their Fecha is left alone. Later years go through the date
        // text, which gives both fields.
        if (anio <= 1900) {
            rs.SetField(QStringLiteral("DiaJut"), int(DiaOrden(diaJul, 1111)));
        } else {
            const QString fecha = DiaJulAFechaAnio(diaJul, anio);
            const QDate d = QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy"));
            rs.SetField(QStringLiteral("Fecha"), QDateTime(d, QTime(0, 0)));
            rs.SetField(QStringLiteral("DiaJut"), DiaJut(fecha));
        }
        rs.Update();
    }
}

QString CalculaDiaJutClima(BDatos &BD)
{
    BDatos *bd = nullptr;
    if (esModo("Int"))
        bd = &BD;
    else if (esModo("Ext"))
        bd = &BDClima;
    else
        return QString();
    QString error;
    try {
        // The inner handler keeps a failed row from leaving this block, so Confirma is still
        // reached and saves the rows before it. The outer handler takes failures of the
        // transaction itself, whose text then replaces the earlier one.
        Transaccion t(*bd);
        // What was saved before a failure stays saved.
        try {
            RellenaDiasClima(*bd, QString(), 0);
        } catch (const std::exception &e) {
            AnotaFallo();
            error = DescripcionError(e);
        }
        t.Confirma();
    } catch (const std::exception &e) {
        AnotaFallo();
        error = DescripcionError(e);
    }
    return error;
}

QString ListaCamposClima()
{
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_CLIMA ORDER BY Norden"));
        QString lista;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Order 1 starts the list without a separator: codes a, b and c with orders 1, 2 and 3
            // give "a, b, c".
            if (rs.Field(QStringLiteral("Norden")).toInt() == 1)
                lista = rs.Text(QStringLiteral("CODDATO"));
            else
                lista += QStringLiteral(", ") + rs.Text(QStringLiteral("CODDATO"));
        }
        return lista;
    } catch (const std::exception &) {
        return QString();
    }
}

void CopiaTablasClima(BDatos &Origen, BDatos &Destino, short Anio)
{
    CopiaTabla(Origen, Destino, QStringLiteral("Estaciones"), QString(), QString(), 0);
    // 1111 is the year of the average rows and no campaign, so it and lower values, such as 0,
    // lift the year filter.
    if (Anio > 1111) {
        CopiaTabla(Origen, Destino, QStringLiteral("EstacionAnio"), QStringLiteral("ANIO"), QString(), Anio);
        CopiaTabla(Origen, Destino, QStringLiteral("Datos"), QStringLiteral("ANIO"), QString(), Anio);
    } else {
        CopiaTabla(Origen, Destino, QStringLiteral("EstacionAnio"), QString(), QString(), 0);
        CopiaTabla(Origen, Destino, QStringLiteral("Datos"), QString(), QString(), 0);
    }
}
