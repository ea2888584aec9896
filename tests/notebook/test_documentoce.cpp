// The notebook's document file: pictures in order, written whole or not at all.

#include "fallodisco.h"
#include "limitetamano.h"
#include "platform/archivoentero.h"
#include "documentoprueba.h"

#include "notebook/documentoce.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

QByteArray png(QColor color)
{
    QImage i(297, 210, QImage::Format_RGB32);
    i.fill(color);
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return r;
}

bool xmlBienFormado(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

} // namespace

TEST(DocumentoCE, UnaImagenPorPaginaEnSuOrden)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("AN-23-00012-23-0001.doc"));
    const QList<QByteArray> paginas{png(Qt::red), png(Qt::green), png(Qt::blue)};
    QString error;
    ASSERT_TRUE(EscribeDocumentoCE(ruta, paginas, error)) << error.toStdString();
    const QMap<QString, QByteArray> zip = EntradasZip(ruta);
    for (const char *parte : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels"}) {
        ASSERT_TRUE(zip.contains(QLatin1String(parte))) << parte;
        EXPECT_TRUE(xmlBienFormado(zip.value(QLatin1String(parte)))) << parte;
    }
    EXPECT_TRUE(zip.value(QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
    EXPECT_EQ(PaginasDocumento(zip), paginas);
    // Each picture after the first opens a page of its own, landscape.
    const QByteArray texto = zip.value(QStringLiteral("word/document.xml"));
    EXPECT_EQ(texto.count("<w:pageBreakBefore/>"), 2);
    EXPECT_TRUE(texto.contains("w:orient=\"landscape\""));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("AN-23-00012-23-0001.doc")});
}

TEST(DocumentoCE, UnFalloNoDejaDocumentoNiRestos)
{
    QTemporaryDir dir;
    // A folder that is not there, and a name a folder already takes.
    const QString ocupado = dir.filePath(QStringLiteral("ocupado.doc"));
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/dentro")));
    for (const QString &ruta : {dir.filePath(QStringLiteral("no/existe.doc")), ocupado}) {
        QString error;
        EXPECT_FALSE(EscribeDocumentoCE(ruta, {png(Qt::red)}, error)) << ruta.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido guardar el archivo "))) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ocupado.doc")});
}

TEST(DocumentoCE, ReemplazaUnDocumentoAnteriorEntero)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("c.doc"));
    QString error;
    ASSERT_TRUE(EscribeDocumentoCE(ruta, {png(Qt::red), png(Qt::green)}, error));
    ASSERT_TRUE(EscribeDocumentoCE(ruta, {png(Qt::blue)}, error));
    EXPECT_EQ(PaginasDocumento(EntradasZip(ruta)), QList<QByteArray>{png(Qt::blue)});
}

// On a full disk (a child under a file size limit) the document is not
// given as written and the one that was there stays whole.
TEST(DocumentoCE, UnDiscoLlenoConservaElDocumentoAnterior)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("c.doc"));
    QString error;
    ASSERT_TRUE(EscribeDocumentoCE(ruta, {png(Qt::red)}, error));
    QImage grande(800, 800, QImage::Format_RGB32);
    for (int y = 0; y < grande.height(); ++y)
        for (int x = 0; x < grande.width(); ++x)
            grande.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray pagina;
    QBuffer b(&pagina);
    b.open(QIODevice::WriteOnly);
    grande.save(&b, "PNG");
    const QString r = EnHijoConLimite(64 * 1024, [&] {
        QString e;
        return EscribeDocumentoCE(ruta, {pagina}, e) ? QStringLiteral("hecho") : e;
    });
    EXPECT_EQ(r, TextoFalloEscritura(ruta, ENOSPC));
    EXPECT_EQ(PaginasDocumento(EntradasZip(ruta)), QList<QByteArray>{png(Qt::red)});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.doc")});
}

// The Nth call of the document's writing to the disk failing (a write, a
// flush, the close, the move into place, the folder's flush), for a spread
// of N over all of them and the last:
// the earlier document stays whole, or the new one is whole in its place;
// one kept is never given as written, and nothing is left beside it.
TEST(DocumentoCE, UnFalloEnCualquierLlamadaConservaElDocumentoAnterior)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("c.doc"));
    const QList<QByteArray> antes{png(Qt::red)}, nuevo{png(Qt::green), png(Qt::blue)};
    QString error;
    ASSERT_TRUE(EscribeDocumentoCE(ruta, antes, error));
    FalloDisco::Arma(dir.path(), 0, 0);
    ASSERT_TRUE(EscribeDocumentoCE(ruta, nuevo, error));
    const int llamadas = FalloDisco::Desarma();
    ASSERT_GE(llamadas, 5);
    QList<int> enes;
    for (int n = 1; n < llamadas; n += std::max(1, llamadas / 24))
        enes << n;
    enes << llamadas;
    for (const int n : std::as_const(enes)) {
        for (const int e : {ENOSPC, EIO}) {
            SCOPED_TRACE(QStringLiteral("llamada %1 de %2, errno %3").arg(n).arg(llamadas).arg(e).toStdString());
            ASSERT_TRUE(EscribeDocumentoCE(ruta, antes, error));
            FalloDisco::Arma(dir.path(), n, e);
            error.clear();
            const bool escrito = EscribeDocumentoCE(ruta, nuevo, error);
            FalloDisco::Desarma();
            const QList<QByteArray> paginas = PaginasDocumento(EntradasZip(ruta));
            EXPECT_TRUE(paginas == antes || paginas == nuevo);
            if (paginas == antes) {
                EXPECT_FALSE(escrito);
                EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido guardar el archivo "))) << error.toStdString();
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.doc")});
        }
    }
}
