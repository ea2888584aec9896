#pragma once

#include "bdprueba_comun.h"
#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

// The olive crop's example database with a station of its own: E0042
// "Norte" of province 14, year 2008, days 1 to 3 (TempMax 10, 11, 12;
// TempMin 1, 2, 3).
class PruebaClima : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        Globales::ModoBDClima = QStringLiteral("Int");
        Globales::SepDecimal = QStringLiteral(",");
        EnParcelas({
            QStringLiteral("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('E0042', '14', 'Norte')"),
            QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E0042', 2008)"),
            QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('E0042', 2008, 1, 10, 1)"),
            QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('E0042', 2008, 2, 11, 2)"),
            QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('E0042', 2008, 3, 12, 3)"),
        });
    }

    // A statement straight to SQLite (triggers, which the Jet dialect lacks).
    void EnSQLite(const char *sql)
    {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(bd.Handle(), sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }

    // The database at ruta a fresh copy of copia again, with the scripted
    // messages emptied. A cache of a few pages makes the engine write during
    // a transaction, so that a fault falls on its statements and not only
    // on its commit.
    bool Reabre(const QString &copia, const QString &ruta, int cache = 0)
    {
        if (!ReabreCopia(bd, copia, ruta))
            return false;
        if (cache > 0)
            EnSQLite(QStringLiteral("PRAGMA cache_size = %1").arg(cache).toUtf8().constData());
        Mensajes::LimpiaGuion();
        return true;
    }

    // A station's rows: "days|with date|with day code", then its years and
    // its station row, each "count|0|0".
    QStringList FilasEstacion(const QString &codigo)
    {
        return FilasOtra(QStringLiteral("SELECT COUNT(*), COUNT(Fecha), COUNT(DiaJut) FROM DATOS WHERE CODESTAC = '%1' "
                                        "UNION ALL SELECT COUNT(*), 0, 0 FROM ESTACIONANIO WHERE CodEstac = '%1' "
                                        "UNION ALL SELECT COUNT(*), 0, 0 FROM ESTACIONES WHERE CodEstac = '%1'")
                             .arg(codigo));
    }

    // A file of the test's folder (made in a subfolder when given).
    QString Fichero(const QString &nombre, const QByteArray &contenido, const QString &sub = QStringLiteral("f"))
    {
        QDir(Carpeta()).mkpath(sub);
        const QString ruta = QDir(Carpeta()).filePath(sub + QLatin1Char('/') + nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    QString Subcarpeta(const QString &sub = QStringLiteral("f")) const { return QDir(Carpeta()).filePath(sub); }

    // Rows of a query read through a second connection on the same file.
    QStringList FilasOtra(const QString &sql)
    {
        BDatos otra;
        EXPECT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        const QStringList r = FilasTexto(otra, sql);
        otra.Cerrar();
        return r;
    }

    // Rows of the station-year: "day|TempMax|TempMin".
    QStringList Dias(const QString &codigo = QStringLiteral("E0042"), int anio = 2008)
    {
        return FilasOtra(QStringLiteral("SELECT DIAJUL, TempMax, TempMin FROM DATOS WHERE CODESTAC = '%1' AND "
                                        "ANIO = %2 ORDER BY DIAJUL")
                             .arg(codigo)
                             .arg(anio));
    }
};

// Bytes of a file in the peer's form: Windows-1252 and CR LF.
inline QByteArray TextoPar(const QString &texto)
{
    QByteArray b;
    for (QChar c : texto)
        b += c == QLatin1Char('\n') ? QByteArray("\r\n") : QByteArray(1, char(c.unicode() < 256 ? c.unicode() : '?'));
    return b;
}

// Random bytes, and the cuts of a file at random places, for the fuzz tests.
inline QByteArray BytesAlAzar(QRandomGenerator &g, int n)
{
    QByteArray b(n, '\0');
    for (char &c : b) {
        // Mostly the characters of the formats, so the readers get far.
        static const char comunes[] = "0123456789,.;\"-\r\nFECHAPARVELCLIMAver ";
        c = g.bounded(4) == 0 ? char(g.bounded(256)) : comunes[g.bounded(int(sizeof comunes) - 1)];
    }
    return b;
}
