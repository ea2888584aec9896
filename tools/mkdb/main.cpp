// parvel_mkdb <out.mdb> <password or -> <file.sql>...
//
// Builds a database from SQL files in the Jet dialect. A statement ends with
// ";" at the end of a line outside quotes; lines starting with "--" are
// comments. Every statement runs in one transaction; the first one that fails
// is reported with its file and line, and nothing is left at <out.mdb> (an
// older file there is deleted first).

#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Sentencia {
    QString texto;
    int linea = 0;
};

void error(const QString &texto)
{
    std::fprintf(stderr, "parvel_mkdb: %s\n", qPrintable(texto));
}

// Splits the text of one file into statements, remembering the line each
// starts on.
QList<Sentencia> divide(const QString &texto)
{
    QList<Sentencia> r;
    Sentencia actual;
    QChar comilla;  // the quote of an open literal, or null
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        QString linea = lineas.at(n);
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (comilla.isNull() && actual.texto.isEmpty() && linea.trimmed().isEmpty())
            continue;
        if (comilla.isNull() && linea.trimmed().startsWith(QLatin1String("--")))
            continue;
        for (QChar c : linea) {
            if (!comilla.isNull()) {
                if (c == comilla)
                    comilla = QChar();  // a doubled quote closes and reopens
            } else if (c == u'\'' || c == u'"') {
                comilla = c;
            }
        }
        if (actual.texto.isEmpty())
            actual.linea = n + 1;
        else
            actual.texto += u'\n';
        actual.texto += linea;
        const QString fin = linea.trimmed();
        if (comilla.isNull() && fin.endsWith(u';')) {
            actual.texto = actual.texto.trimmed();
            actual.texto.chop(1);
            if (!actual.texto.trimmed().isEmpty())
                r.append(actual);
            actual = Sentencia();
        }
    }
    if (!actual.texto.trimmed().isEmpty())
        r.append(actual);
    return r;
}

bool borra(const QString &ruta)
{
    for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(ruta + s) && !QFile::remove(ruta + s))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The database layer keeps settings of its own (closed files, logs); a
    // build tool keeps them in a folder of its own, never the user's.
    QTemporaryDir ajustes;
    if (!ajustes.isValid()) {
        error(QStringLiteral("no se puede crear una carpeta temporal"));
        return 1;
    }
    Ajustes::FijaCarpeta(ajustes.path());
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        error(QStringLiteral("uso: parvel_mkdb <salida.mdb> <clave o -> <archivo.sql>..."));
        return 2;
    }
    const QString salida = args.at(1);
    const QString clave = args.at(2) == QLatin1String("-") ? QString() : args.at(2);
    // Built beside the output and renamed at the end, so a failure never
    // leaves a half-built database in its place.
    const QString parcial = salida + QStringLiteral(".part");

    for (const QString &ruta : {salida, parcial}) {
        if (!borra(ruta)) {
            error(QStringLiteral("no se puede borrar %1").arg(ruta));
            return 1;
        }
    }
    if (!BDatos::CreaBaseDatos(parcial)) {
        error(QStringLiteral("no se puede crear %1").arg(parcial));
        return 1;
    }

    BDatos bd;
    if (!bd.AbrirGrupo(parcial, false)) {
        error(QStringLiteral("no se puede abrir %1").arg(parcial));
        borra(parcial);
        return 1;
    }

    QString fallo;
    bd.BeginTrans();
    for (int i = 3; i < args.size() && fallo.isEmpty(); ++i) {
        const QString archivo = args.at(i);
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            fallo = QStringLiteral("%1: no se puede leer").arg(archivo);
            break;
        }
        const QList<Sentencia> sentencias = divide(QString::fromUtf8(f.readAll()));
        for (const Sentencia &s : sentencias) {
            try {
                bd.Ejecutar(s.texto);
            } catch (const ErrorBD &e) {
                fallo = QStringLiteral("%1:%2: error %3: %4\n%5")
                            .arg(archivo)
                            .arg(s.linea)
                            .arg(e.Number())
                            .arg(e.Description(), s.texto.left(300));
                break;
            }
        }
    }

    if (!fallo.isEmpty()) {
        error(fallo);
        try {
            bd.Rollback();
            bd.Cerrar();
        } catch (const ErrorBD &) {
        }
        borra(parcial);
        return 1;
    }

    try {
        bd.CommitTrans();
        // Installed as one file in the rollback journal's mode, which a
        // reader opens from read-only media; the program's copies take the
        // log when it opens them.
        if (!bd.CerrarParaEntregar())
            throw ErrorBD(ErrorBD::ErrorDisco, QStringLiteral("no queda en un solo fichero"));
    } catch (const ErrorBD &e) {
        error(QStringLiteral("%1: error %2: %3").arg(salida).arg(e.Number()).arg(e.Description()));
        borra(parcial);
        return 1;
    }
    // The reference databases protected by the built-in password share one
    // salt, so the program derives that password's key once per run, not
    // once per database it opens.
    const QByteArray sal = QCryptographicHash::hash(QByteArrayLiteral("Parvel BD auxiliar ") + clave.toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .left(16);
    if (!clave.isEmpty() && !BDatos::FijaClave(parcial, clave, sal)) {
        error(QStringLiteral("no se puede fijar la clave de %1").arg(parcial));
        borra(parcial);
        return 1;
    }
    if (!QFile::rename(parcial, salida)) {
        error(QStringLiteral("no se puede escribir %1").arg(salida));
        borra(parcial);
        return 1;
    }
    return 0;
}
