// Files for people written whole or not at all: a write that fails part
// way (a child process under a file size limit, as on a full disk) or a
// folder that cannot be written keeps the file that was there, leaves no
// part-written file and says why.

#include "entornoprueba.h"
#include "fallodisco.h"
#include "limitetamano.h"

#include "platform/archivoentero.h"
#include "platform/impresora.h"
#include "platform/librocalculo.h"
#include "platform/librolectura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ArchivoEntero : public EntornoPrueba
{
protected:
    // A file of the user's that a failed write must leave as it is.
    QString Viejo(const QString &nombre)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido anterior;1;2\r\n");
        f.close();
        return ruta;
    }
    static QByteArray Suma(const QString &ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QStringList Archivos() const
    {
        return QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST_F(ArchivoEntero, UnaEscrituraQueNoCabeConservaElArchivoAnterior)
{
    const QString ruta = Viejo(QStringLiteral("datos.csv"));
    const QByteArray antes = Suma(ruta);
    const QStringList archivos = Archivos();
    const QByteArray grande(200 * 1024, 'x');
    // The limit falls in the middle of the write, after a first part went.
    const QString r = EnHijoConLimite(64 * 1024, [&] {
        QString error;
        return GuardaArchivoEntero(ruta, grande, error) ? QStringLiteral("hecho") : error;
    });
    EXPECT_EQ(r, QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(ruta)
                     + QStringLiteral(": el disco está lleno. Se conserva el archivo anterior, si lo había."));
    EXPECT_EQ(Suma(ruta), antes);
    EXPECT_EQ(Archivos(), archivos);

    // Within the limit, the new content replaces the old with its mode.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
    EXPECT_EQ(EnHijoConLimite(512 * 1024, [&] {
                  QString error;
                  return GuardaArchivoEntero(ruta, grande, error) ? QStringLiteral("hecho") : error;
              }),
              QStringLiteral("hecho"));
    EXPECT_EQ(QFileInfo(ruta).size(), grande.size());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Archivos(), archivos);
}

TEST_F(ArchivoEntero, UnaCarpetaQueNoSePuedeEscribirLoDice)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    const QString ruta = Viejo(QStringLiteral("datos.txt"));
    const QByteArray antes = Suma(ruta);
    ASSERT_EQ(::chmod(QFile::encodeName(Carpeta()).constData(), 0555), 0);
    QString error;
    EXPECT_FALSE(GuardaArchivoEntero(ruta, "nuevo", error));
    EXPECT_EQ(error, QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(ruta)
                         + QStringLiteral(": no se puede escribir en la carpeta ") + QDir::toNativeSeparators(Carpeta())
                         + QLatin1Char('.'));
    ArchivoProvisional p(ruta);
    EXPECT_TRUE(p.Provisional().isEmpty());
    EXPECT_EQ(p.Error(), error);
    EXPECT_FALSE(p.Confirma());
    ::chmod(QFile::encodeName(Carpeta()).constData(), 0755);
    EXPECT_EQ(Suma(ruta), antes);
}

// A workbook whose zip does not fit (its sheets and strings pass the limit
// while it is being closed) keeps the old workbook; one that fits replaces
// it and reads back.
TEST_F(ArchivoEntero, UnLibroQueNoCabeConservaElLibroAnterior)
{
    const QString ruta = Viejo(QStringLiteral("parcelas.xlsx"));
    QString destino = Ruta(QStringLiteral("medida.xlsx"));
    auto escribe = [&] {
        LibroCalculo libro(destino);
        libro.NuevaHoja(QStringLiteral("Parcelas"));
        for (int f = 0; f < 2000; ++f) {
            libro.Texto(f, 0, QStringLiteral("Parcela %1 de Olivar de la Vega, polígono %2").arg(f).arg(f * 7919 % 1000));
            libro.Numero(f, 1, f * 0.37);
        }
        QString error;
        return libro.Cierra(error) ? QStringLiteral("hecho") : error;
    };
    // The whole workbook's size, to stop its writing half way.
    ASSERT_EQ(escribe(), QStringLiteral("hecho"));
    const qint64 tamano = QFileInfo(destino).size();
    ASSERT_GT(tamano, 16 * 1024);
    ASSERT_TRUE(QFile::remove(destino));
    destino = ruta;
    const QByteArray antes = Suma(ruta);
    const QStringList archivos = Archivos();
    const QString lleno = QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(ruta)
                          + QStringLiteral(": el disco está lleno. Se conserva el archivo anterior, si lo había.");
    for (const rlim_t limite : {rlim_t(4 * 1024), rlim_t(tamano / 2), rlim_t(tamano - 100)}) {
        SCOPED_TRACE(limite);
        EXPECT_EQ(EnHijoConLimite(limite, escribe), lleno);
        EXPECT_EQ(Suma(ruta), antes);
        EXPECT_EQ(Archivos(), archivos);
    }

    EXPECT_EQ(EnHijoConLimite(4 * 1024 * 1024, escribe), QStringLiteral("hecho"));
    EXPECT_EQ(Archivos(), archivos);
    QString error;
    const auto l = LibroLectura::Abre(ruta, &error);
    ASSERT_TRUE(l) << error.toStdString();
    EXPECT_EQ(l->Texto(1, 2000, 1), QStringLiteral("Parcela 1999 de Olivar de la Vega, polígono 81"));
    EXPECT_EQ(l->Valor(1, 2000, 2), QVariant(1999 * 0.37));

    // A folder that does not exist is named as such.
    LibroCalculo libro(Ruta(QStringLiteral("no_existe/libro.xlsx")));
    libro.NuevaHoja();
    EXPECT_FALSE(libro.Numero(0, 0, 1.5));
    EXPECT_FALSE(libro.Cierra(error));
    EXPECT_EQ(error, QStringLiteral("No se ha podido guardar el archivo ")
                         + QDir::toNativeSeparators(Ruta(QStringLiteral("no_existe/libro.xlsx")))
                         + QStringLiteral(": no existe la carpeta ")
                         + QDir::toNativeSeparators(Ruta(QStringLiteral("no_existe"))) + QLatin1Char('.'));
}

// Each file writer, with the Nth call of its writing to the disk failing
// (a write, a flush, the close, the move into place, the folder's flush):
// for every N of a short writer and a spread of N for a long one, the file
// there before stays whole, or the new one is whole in its place; a kept
// file is never reported as saved, and no part-written file is left.
TEST_F(ArchivoEntero, UnFalloEnCualquierLlamadaConservaElArchivoAnterior)
{
    QByteArray texto;
    for (int i = 0; i < 3000; ++i)
        texto += QStringLiteral("Parcela %1;Olivar de la Vega;%2,5\r\n").arg(i).arg(i % 97).toLatin1();
    const struct {
        const char *nombre, *archivo;
        std::function<QString(const QString &)> escribe; // "" when it says it saved
        std::function<bool(const QString &)> nuevo;      // the file is the whole new one
    } escritores[] = {
        {"texto", "listado.csv",
         [&](const QString &ruta) {
             QString error;
             return GuardaArchivoEntero(ruta, texto, error) ? QString() : error;
         },
         [&](const QString &ruta) {
             QFile f(ruta);
             return f.open(QIODevice::ReadOnly) && f.readAll() == texto;
         }},
        {"libro", "parcelas.xlsx",
         [](const QString &ruta) {
             LibroCalculo libro(ruta);
             libro.NuevaHoja(QStringLiteral("Parcelas"));
             for (int f = 0; f < 1500; ++f) {
                 libro.Texto(f, 0, QStringLiteral("Parcela %1 de Olivar de la Vega").arg(f));
                 libro.Numero(f, 1, f * 0.5);
             }
             QString error;
             return libro.Cierra(error) ? QString() : error;
         },
         [](const QString &ruta) {
             QString error;
             const auto l = LibroLectura::Abre(ruta, &error);
             return l && l->Texto(1, 1500, 1) == QStringLiteral("Parcela 1499 de Olivar de la Vega")
                 && l->Valor(1, 1, 2) == QVariant(0.0) && l->Valor(1, 1500, 2) == QVariant(749.5);
         }},
        {"pdf", "cuaderno.pdf",
         [](const QString &ruta) {
             QPrinter impresora(QPrinter::HighResolution);
             impresora.setOutputFormat(QPrinter::PdfFormat);
             impresora.setOutputFileName(ruta);
             const auto salida = SalidaPdf::Para(&impresora);
             if (!salida->Error().isEmpty())
                 return salida->Error();
             {
                 QPainter p(&impresora);
                 for (int hoja = 0; hoja < 12; ++hoja) {
                     if (hoja > 0)
                         impresora.newPage();
                     for (int l = 0; l < 60; ++l)
                         p.drawText(100, 100 + l * 120, QStringLiteral("Hoja %1, línea %2: tratamiento de la parcela").arg(hoja).arg(l));
                 }
             }
             return salida->Confirma() ? QString() : salida->Error();
         },
         [](const QString &ruta) {
             QFile f(ruta);
             if (!f.open(QIODevice::ReadOnly))
                 return false;
             const QByteArray b = f.readAll();
             return b.startsWith("%PDF-") && b.trimmed().endsWith("%%EOF") && b.count("/Type /Page\n") + b.count("/Type /Page ") >= 12;
         }},
    };
    for (const auto &e : escritores) {
        SCOPED_TRACE(e.nombre);
        const QString carpeta = Ruta(QString::fromLatin1(e.nombre));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(e.archivo));
        const QByteArray viejo = "contenido anterior;1;2\r\n";
        const auto ponViejo = [&] {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(viejo);
        };
        ponViejo();
        FalloDisco::Arma(carpeta, 0, 0);
        ASSERT_EQ(e.escribe(ruta), QString());
        const int llamadas = FalloDisco::Desarma();
        ASSERT_TRUE(e.nuevo(ruta));
        ASSERT_GE(llamadas, 4);
        QList<int> enes;
        for (int n = 1; n <= llamadas; n += std::max(1, llamadas / 24))
            enes << n;
        if (enes.last() != llamadas)
            enes << llamadas;
        for (const int n : std::as_const(enes)) {
            for (const int error : {ENOSPC, EIO}) {
                SCOPED_TRACE(QStringLiteral("llamada %1 de %2, errno %3").arg(n).arg(llamadas).arg(error).toStdString());
                ponViejo();
                FalloDisco::Arma(carpeta, n, error);
                const QString dicho = e.escribe(ruta);
                FalloDisco::Desarma();
                const bool esViejo = [&] {
                    QFile f(ruta);
                    return f.open(QIODevice::ReadOnly) && f.readAll() == viejo;
                }();
                const bool esNuevo = !esViejo && e.nuevo(ruta);
                EXPECT_TRUE(esViejo || esNuevo);
                if (esViejo) {
                    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(ruta)))
                        << dicho.toStdString();
                }
                EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QString::fromLatin1(e.archivo)});
            }
        }
    }
}

} // namespace
