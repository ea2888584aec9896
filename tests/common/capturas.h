#pragma once

// Pictures to be looked at: with PARVEL_CAPTURAS set to a folder they are
// kept there (the folder is made when missing); without it nothing is
// written. A name without ".png" gets it.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

// The file nombre stands for; empty when PARVEL_CAPTURAS is not set.
inline QString ArchivoCaptura(const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
    if (carpeta.isEmpty())
        return {};
    QDir().mkpath(carpeta);
    QString archivo = QDir(carpeta).filePath(nombre);
    if (!archivo.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        archivo += QStringLiteral(".png");
    return archivo;
}

inline void GuardaCaptura(const QImage &imagen, const QString &nombre)
{
    if (const QString archivo = ArchivoCaptura(nombre); !archivo.isEmpty())
        imagen.save(archivo);
}

inline void GuardaCaptura(const QPixmap &imagen, const QString &nombre)
{
    if (const QString archivo = ArchivoCaptura(nombre); !archivo.isEmpty())
        imagen.save(archivo);
}

// Anything that grabs itself (a widget): whole, or only its zona (in its
// own coordinates). A template, so that plain test programs can use the
// pictures above without the widgets library.
template <typename W>
concept Capturable = requires(W &w, const QRect &zona) { w.grab(zona); };

template <Capturable W>
void GuardaCaptura(W *w, const QString &nombre, const QRect &zona = QRect(QPoint(0, 0), QSize(-1, -1)))
{
    if (const QString archivo = ArchivoCaptura(nombre); !archivo.isEmpty())
        w->grab(zona).save(archivo);
}

template <Capturable W>
void GuardaCaptura(W &w, const QString &nombre)
{
    GuardaCaptura(&w, nombre);
}
