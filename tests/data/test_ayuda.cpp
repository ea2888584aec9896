// Validator of the offline help of the program folder: every help context a
// window opens has a page of its own with a title, and every page and link
// of a help is there.

#include "entornoprueba.h"

#include "core/paginasayuda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

QString Texto(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(AyudaReferencia, CadaContextoTieneSuPaginaConTitulo)
{
    const QString programa = CarpetaProgramaConstruida();
    struct Caso {
        const char *archivo;
        QList<int> contextos;
    } casos[] = {
        {"PARVEL.CHM", {1100, 1101, 1102, 1110, 1210, 1310, 1410, 1420, 1430, 1510, 1610, 2010, 6100, 6150, 6400,
                        6450, 6610}},
        {"ParvelN.chm", {10, 20, 30, 40, 50, 70, 80, 90, 120, 130, 140, 150, 160, 170, 180}},
        {"Ayuda_VADAD.chm", {}},
    };
    for (const Caso &c : casos) {
        const QString archivo = programa + QLatin1Char('/') + QLatin1String(c.archivo);
        const QString inicio = PaginaAyuda(archivo, 0, 0);
        ASSERT_FALSE(inicio.isEmpty()) << c.archivo;
        QSet<QString> vistas{inicio};
        for (int n : c.contextos) {
            const QString pagina = PaginaAyuda(archivo, 15, n);
            EXPECT_FALSE(vistas.contains(pagina)) << c.archivo << " " << n << ": " << pagina.toStdString();
            vistas.insert(pagina);
            const QString html = Texto(pagina);
            static const QRegularExpression titulo(QStringLiteral("<title>[^<]+</title>.*<h1>[^<]+</h1>.*<p>"),
                                                   QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(titulo.match(html).hasMatch()) << pagina.toStdString();
        }
        // Every link of the help's pages goes to a page of its folder.
        const QDir carpeta = QFileInfo(inicio).dir();
        static const QRegularExpression enlace(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString &n : carpeta.entryList({QStringLiteral("*.html")}, QDir::Files))
            for (auto m = enlace.globalMatch(Texto(carpeta.filePath(n))); m.hasNext();) {
                const QString destino = m.next().captured(1);
                EXPECT_TRUE(QFileInfo(carpeta.filePath(destino)).isFile()) << n.toStdString() << " -> "
                                                                          << destino.toStdString();
            }
    }
}
