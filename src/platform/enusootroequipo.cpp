/*
 * Builds the messages shown when another computer holds a database or its lock file could not be
 * made. Each function only fills a text and returns it: opening read-only, asking the question and
 * acting on the answer are left to the caller.
 */
#include "enusootroequipo.h"

QString TextoBDSoloLecturaOtroEquipo(const QString &ruta, const QString &quien)
{
    // The two-argument arg fills both places in one pass, so a path that itself contains "%2"
    // stays intact; two chained calls would put quien inside it.
    return QStringLiteral("La base de datos '%1' está en uso desde otro equipo: la tiene abierta %2. Se abre solo "
                          "para consulta, tal como estaba al abrirla; podrá guardar en ella cuando se haya cerrado en "
                          "ese equipo.").arg(ruta, quien);
}

QString TextoBDTomarDeOtroEquipo(const QString &ruta, const QString &quien)
{
    // The text gives "No" the meaning of opening read-only, so the caller's handling of that
    // answer must agree with it.
    return QStringLiteral("La base de datos '%1' está en uso desde otro equipo: la abrió %2, y desde este equipo no "
                          "se puede saber si aún la usa.\r\n\r\nSi ese equipo se apagó o dejó de funcionar sin "
                          "cerrarla, puede tomarla para guardar en ella. Si aún la usa, no la tome: si los dos guardaran "
                          "a la vez se perderían datos.\r\n\r\n¿Tomar la base de datos para guardar en ella? (No: se "
                          "abre solo para consulta)").arg(ruta, quien);
}

QString TextoBDSinBloqueoRed(const QString &ruta, const QString &ldb)
{
    return QStringLiteral("No se ha podido crear el fichero de bloqueo '%2' junto a la base de datos '%1' en la "
                          "carpeta de red, y sin él otro equipo podría guardar en ella a la vez. Se abre solo para "
                          "consulta.").arg(ruta, ldb);
}
