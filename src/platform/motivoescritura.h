#pragma once

#include <QString>

// Why a file cannot be written in a folder, in words for the user: "el disco
// está lleno", "no tiene permiso para escribir en la carpeta …". Found by
// trying: a file of `bytes` bytes is written in the folder and removed. ""
// when that works (the reason is not known).
QString MotivoSinEscribir(const QString &carpeta, qint64 bytes);

// The words of a system error number for a failed write in the folder.
QString MotivoError(int error, const QString &carpeta);
