// A PDF printed to a file replaces a file of the same name only once whole:
// a write that fails part way (a child process under a file size limit, as
// on a full disk) or a folder that cannot be written keeps the old file,
// leaves no part-written file and says why.

#include "core/lienzo.h"
#include "core/listados_ventanas.h"

#include "entornoprueba.h"
#include "huellas.h"
#include "impresoraguionada.h"
#include "limitetamano.h"
#include "mensajesmostrados.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PdfEntero : public EntornoPrueba
{
protected:
    QString PdfViejo(const QString &nombre)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n% informe anterior\n%%EOF\n");
        return ruta;
    }
    // Prints a list of a few pages into pdf; what the user was told, or
    // "impreso" when it was printed without a word of failure.
    static QString PdfImprime(const QString &pdf)
    {
        QTreeWidget vista;
        vista.setHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Cultivo")});
        vista.setColumnWidth(0, 150);
        vista.setColumnWidth(1, 150);
        for (int i = 0; i < 300; ++i)
            vista.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("P%1").arg(i), QStringLiteral("Olivar %1").arg(i * 31)}));
        Mensajes::LimpiaGuion();
        ImpresoraGuionada dialogo(pdf);
        const bool impreso = ImprimeListViewConDialogo(nullptr, &vista, {.Titulo = QStringLiteral("Lista"), .Aviso = false});
        const QStringList textos = TextosMostrados();
        return impreso && textos.isEmpty() ? QStringLiteral("impreso") : textos.join(u'|');
    }
};

TEST_F(PdfEntero, UnPdfQueNoCabeConservaElAnterior)
{
    // The whole document's size, to stop its writing half way.
    const QString medida = Ruta(QStringLiteral("medida.pdf"));
    ASSERT_EQ(PdfImprime(medida), QStringLiteral("impreso"));
    const qint64 tamano = QFileInfo(medida).size();
    ASSERT_GT(tamano, 8 * 1024);
    ASSERT_TRUE(QFile::remove(medida));
    const QString pdf = PdfViejo(QStringLiteral("lista.pdf"));
    const QString antes = Huella(pdf);
    const QStringList archivos = HuellasCarpeta(Carpeta()).keys();
    const QString lleno = QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(pdf)
                          + QStringLiteral(": el disco está lleno. Se conserva el archivo anterior, si lo había.");
    for (const rlim_t limite : {rlim_t(2 * 1024), rlim_t(tamano / 2), rlim_t(tamano - 1000)}) {
        SCOPED_TRACE(limite);
        EXPECT_EQ(EnHijoConLimite(limite, [&] { return PdfImprime(pdf); }), lleno);
        EXPECT_EQ(Huella(pdf), antes);
        EXPECT_EQ(HuellasCarpeta(Carpeta()).keys(), archivos);
    }

    // Printed whole, the new document takes the name.
    EXPECT_EQ(EnHijoConLimite(16 * 1024 * 1024, [&] { return PdfImprime(pdf); }), QStringLiteral("impreso"));
    EXPECT_EQ(HuellasCarpeta(Carpeta()).keys(), archivos);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray nuevo = f.readAll();
    EXPECT_TRUE(nuevo.startsWith("%PDF-"));
    EXPECT_TRUE(nuevo.trimmed().endsWith("%%EOF"));
    EXPECT_GT(nuevo.size(), tamano - 1000);
}

TEST_F(PdfEntero, UnaCarpetaQueNoSePuedeEscribirLoDice)
{
    // In this process: the program's printer keeps the chosen name after
    // the failure.
    const QString falta = Ruta(QStringLiteral("no_existe/lista.pdf"));
    EXPECT_EQ(PdfImprime(falta), QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(falta)
                                     + QStringLiteral(": no existe la carpeta ")
                                     + QDir::toNativeSeparators(Ruta(QStringLiteral("no_existe"))) + QLatin1Char('.'));
    const auto *printer = static_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
    EXPECT_EQ(printer->outputFileName(), falta);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    const QString pdf = PdfViejo(QStringLiteral("lista.pdf"));
    const QString antes = Huella(pdf);
    ASSERT_EQ(::chmod(QFile::encodeName(Carpeta()).constData(), 0555), 0);
    const QString r = PdfImprime(pdf);
    ::chmod(QFile::encodeName(Carpeta()).constData(), 0755);
    EXPECT_EQ(r, QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(pdf)
                     + QStringLiteral(": no se puede escribir en la carpeta ") + QDir::toNativeSeparators(Carpeta())
                     + QLatin1Char('.'));
    EXPECT_EQ(Huella(pdf), antes);
    // The next document without a failure says nothing of the last one.
    EXPECT_EQ(PdfImprime(pdf), QStringLiteral("impreso"));
}

} // namespace
