/*
 * Makes, fills, reads and copies the databases of the tests. Refused SQL is caught and turned into
 * a test failure, so no std::exception from it reaches the caller. Making or reopening a database
 * is a chain of steps that stops at the first one to fail.
 */
#include "bdprueba_comun.h"

#include <gtest/gtest.h>

#include <QFile>

#include <exception>

bool EjecutaSentencias(BDatos &bd, const QStringList &sentencias)
{
    bool ok = true;
    for (const QString &s : sentencias) {
        try {
            bd.Ejecutar(s);
        } catch (const std::exception &e) {
            // The loop goes on after a refusal, so one run reports every bad statement.
            ADD_FAILURE() << s.toStdString() << ": " << e.what();
            ok = false;
        }
    }
    return ok;
}

bool CreaBD(BDatos &bd, const QString &ruta, const QStringList &sentencias)
{
    QFile::remove(ruta);
    return BDatos::CreaBaseDatos(ruta) && bd.AbrirGrupo(ruta, false) == 1 && EjecutaSentencias(bd, sentencias);
}

bool CreaBD(const QString &ruta, const QStringList &sentencias)
{
    BDatos bd;
    const bool ok = CreaBD(bd, ruta, sentencias);
    // Also reached when creation failed halfway, hence the check for an open database.
    CierraSiAbierta(bd);
    return ok;
}

QStringList FilasTexto(BDatos &bd, const QString &sql, const QString &nulo)
{
    QStringList r;
    try {
        Recordset rs = bd.AbreStatic(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Field(i);
                campos << (v.isNull() ? nulo : v.toString());
            }
            r << campos.join(QLatin1Char('|'));
        }
    } catch (const std::exception &e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
    return r;
}

void CierraSiAbierta(BDatos &bd)
{
    if (bd.EstaAbierta())
        bd.Cerrar();
}

bool CopiaEscribible(const QString &origen, const QString &destino)
{
    // QFile::copy does not overwrite, so an old destination must go first.
    QFile::remove(destino);
    if (!QFile::copy(origen, destino))
        return false;
    // The copy inherits the permissions of its source, which may be read-only.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    return true;
}

bool ReabreCopia(BDatos &bd, const QString &copia, const QString &ruta)
{
    CierraSiAbierta(bd);
    return CopiaEscribible(copia, ruta) && bd.Abrir(ruta, QString()) == 1;
}
