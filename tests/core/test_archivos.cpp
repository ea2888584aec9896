/*
 * Tests the opening of help pages, documents, workbooks and web pages, and the splitting of paths,
 * the search for a lone file, the copy of the Excel template and the repair of misread text. The
 * tests write the files they need into the test folder, call the function, and then read what was
 * opened from Escritorio::Abiertos() and what the user was told from Mensajes::Mostrados(). Both
 * lists grow until they are cleared, so a test with several steps clears them in between or
 * expects the higher count.
 */
#include "core/archivos.h"

#include "entornoprueba.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

class PruebaArchivos : public EntornoPrueba
{
protected:
    // Makes the folders in nombre first, so "uno/Arroz.MDB" works in a fresh folder. A failed
    // ASSERT leaves this helper alone: the test that called it is marked as failed but goes on.
    void escribe(const QString &nombre, const QByteArray &contenido = "x")
    {
        QDir().mkpath(QFileInfo(Ruta(nombre)).absolutePath());
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is flushed when f closes at the end of the helper, before the code under
        // test reads the file.
        f.write(contenido);
    }
    QString url(const QString &nombre) const { return QUrl::fromLocalFile(Ruta(nombre)).toString(); }
};

TEST_F(PruebaArchivos, AyudaQueFaltaSeAvisa)
{
    const QString ayuda = Carpeta() + QStringLiteral("\\PARVEL.CHM");
    MuestraAyuda(nullptr, ayuda, AyudaContexto, 1610);
    // An ASSERT, because the next lines index the first message and an empty list has none.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No se encuentra el archivo de ayuda ") + ayuda);
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
}

// The help of a help file is its folder of pages: the name's letter case is
// ignored, a context goes to its page, command 0 or an unknown context to the
// first page; a map line that is not a plain page of the folder is skipped.
TEST_F(PruebaArchivos, AyudaAbreLaPaginaDelContextoSinMirarMayusculas)
{
    escribe(QStringLiteral("ayuda/parvel/contextos.txt"),
            "# mapa\n0 index.html\n1610 opciones.html\n1310 ../fuera.html\nbasura\n20 falta.html\n");
    escribe(QStringLiteral("ayuda/parvel/index.html"));
    escribe(QStringLiteral("ayuda/parvel/opciones.html"));
    // The page that context 1310 names does exist, so getting index.html for 1310 shows that its
    // map line was skipped, not that the page was missing.
    escribe(QStringLiteral("fuera.html"));
    // 1610 is mapped and opens its own page. 9999 is not in the map and the line of 1310 leads out
    // of the folder, so both end at index.html, as the command without a context does.
    struct Caso {
        QString ruta;
        int comando, dato;
        const char *pagina;
    } casos[] = {{Carpeta() + QStringLiteral("\\PARVEL.CHM"), AyudaContexto, 1610, "opciones.html"},
                 {Carpeta() + QStringLiteral("/Parvel.chm"), AyudaTemaInicial, 0, "index.html"},
                 {Carpeta() + QStringLiteral("/parvel.CHM"), AyudaContexto, 9999, "index.html"},
                 {Carpeta() + QStringLiteral("/Parvel.chm"), AyudaContexto, 1310, "index.html"}};
    for (const Caso &c : casos) {
        Escritorio::LimpiaAbiertos();
        MuestraAyuda(nullptr, c.ruta, c.comando, c.dato);
        EXPECT_EQ(Escritorio::Abiertos(), QStringList(url(QStringLiteral("ayuda/parvel/") + QLatin1String(c.pagina))))
            << c.ruta.toStdString() << " " << c.dato;
    }
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // A mapped page that is missing, or a missing first page, is a help that
    // is not there.
    Escritorio::LimpiaAbiertos();
    // Context 20 is mapped to falta.html, which was not written. The messages are not cleared
    // between the two calls, so the count goes from 1 to 2.
    MuestraAyuda(nullptr, Carpeta() + QStringLiteral("/Parvel.chm"), AyudaContexto, 20);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    QFile::remove(Ruta(QStringLiteral("ayuda/parvel/index.html")));
    MuestraAyuda(nullptr, Carpeta() + QStringLiteral("/Parvel.chm"), AyudaTemaInicial, 0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
}

// A help, document or workbook no program opens is said once, with its path.
TEST_F(PruebaArchivos, UnArchivoQueNingunProgramaAbreSeDiceUnaVez)
{
    escribe(QStringLiteral("ayuda/parvel/contextos.txt"), "0 index.html\n");
    escribe(QStringLiteral("ayuda/parvel/index.html"));
    escribe(QStringLiteral("Informe.csv"));
    escribe(QStringLiteral("libro.xls"));
    // The files below exist, so the messages can come only from the failed opening.
    Escritorio::FallaAlAbrir();
    MuestraAyuda(nullptr, Ruta("Parvel.chm"), AyudaTemaInicial, 0);
    // The results do not tell of the failure: a document that exists gives 1, and a workbook gives
    // 0 here just as it does in LibroDeExcel when it opens.
    EXPECT_EQ(AbreDocumento(Ruta("Informe.csv")), 1);
    EXPECT_EQ(AbreLibroExcel(Ruta("libro.xls")), 0);
    QStringList textos;
    // Compares the text up to the first carriage return, so what a message adds on further lines
    // does not matter here.
    for (const auto &m : Mensajes::Mostrados())
        textos << m.texto.section(QLatin1Char('\r'), 0, 0);
    EXPECT_EQ(textos, (QStringList{QStringLiteral("No se ha podido abrir el archivo ") + Ruta("ayuda/parvel/index.html"),
                                   QStringLiteral("No se ha podido abrir el archivo ") + Ruta("Informe.csv"),
                                   QStringLiteral("No se ha podido abrir el archivo ") + Ruta("libro.xls")}));
}

// A missing file, an empty path and a folder give 0 without a message, unlike a missing help or
// workbook, which the user is told about.
TEST_F(PruebaArchivos, AbreDocumentoSoloSiExiste)
{
    escribe(QStringLiteral("Informe_tmp.csv"));
    EXPECT_EQ(AbreDocumento(Ruta("Informe_tmp.csv")), 1);
    EXPECT_EQ(Escritorio::Abiertos(), QStringList(url(QStringLiteral("Informe_tmp.csv"))));
    Escritorio::LimpiaAbiertos();
    EXPECT_EQ(AbreDocumento(Ruta("no-existe.csv")), 0);
    EXPECT_EQ(AbreDocumento(QString()), 0);
    EXPECT_EQ(AbreDocumento(Carpeta()), 0);  // a folder is no document
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaArchivos, SeparaRutaEnCarpetaYFichero)
{
    // The path is cut after its last separator, of either kind, and the folder keeps it:
    // "/home/usuario/Olivo.mdb" gives "Olivo.mdb" and "/home/usuario/". A path that ends in a
    // separator gives an empty file name. Without a separator the result is 0 and both outputs
    // stay as they were.
    struct Caso {
        const char *ruta;
        short resultado;
        const char *fichero, *carpeta;
    } casos[] = {
        {"C:\\Datos\\Arroz.mdb", 1, "Arroz.mdb", "C:\\Datos\\"},
        {"C:\\Datos\\", 1, "", "C:\\Datos\\"},
        {"/home/usuario/Olivo.mdb", 1, "Olivo.mdb", "/home/usuario/"},
        {"Arroz.mdb", 0, "sin tocar", "sin tocar"},
        {"", 0, "sin tocar", "sin tocar"},
    };
    for (const Caso &c : casos) {
        // Set anew for each case, so a value left by the case before cannot pass for a result.
        QString fichero = QStringLiteral("sin tocar"), carpeta = QStringLiteral("sin tocar");
        EXPECT_EQ(SeparaRuta(QString::fromLatin1(c.ruta), fichero, carpeta), c.resultado) << c.ruta;
        EXPECT_EQ(fichero, QString::fromLatin1(c.fichero)) << c.ruta;
        EXPECT_EQ(carpeta, QString::fromLatin1(c.carpeta)) << c.ruta;
    }
}

TEST_F(PruebaArchivos, FicheroUnicoDeUnaExtension)
{
    const QString uno = Carpeta() + QStringLiteral("/uno/");
    const QString dos = Carpeta() + QStringLiteral("/dos/");
    const QString nada = Carpeta() + QStringLiteral("/nada/");
    // This folder gets one plain .MDB file beside a hidden .mdb and a folder named carpeta.mdb.
    // Finding Arroz.MDB shows that letter case is ignored and that the other two do not count. Two
    // matches, as in dos, or none, as in nada, give an empty name.
    escribe(QStringLiteral("uno/Arroz.MDB"));
    escribe(QStringLiteral("uno/.oculta.mdb"));
    escribe(QStringLiteral("uno/otro.txt"));
    QDir().mkpath(uno + QStringLiteral("carpeta.mdb"));
    escribe(QStringLiteral("dos/a.mdb"));
    escribe(QStringLiteral("dos/b.mdb"));
    QDir().mkpath(nada);
    EXPECT_EQ(FicheroUnicoExt(uno, QStringLiteral("mdb")), QStringLiteral("Arroz.MDB"));
    EXPECT_EQ(FicheroUnicoExt(dos, QStringLiteral("mdb")), QString());
    EXPECT_EQ(FicheroUnicoExt(nada, QStringLiteral("mdb")), QString());
    EXPECT_EQ(FicheroUnicoExt(uno, QStringLiteral("txt")), QStringLiteral("otro.txt"));
    // The same folder written with backslashes; the name comes back in the letter case it has on
    // disk.
    EXPECT_EQ(FicheroUnicoExt(QString(QStringLiteral("%1\\uno\\")).arg(Carpeta()), QStringLiteral("mdb")),
              QStringLiteral("Arroz.MDB"));
}

TEST_F(PruebaArchivos, PlantillaDeExcel)
{
    // Must come before the copy, which looks for the template in this folder. It is still empty,
    // so the first call has to fail.
    CarpetaPrograma::Fija(Ruta("programa"));
    QDir().mkpath(Ruta("programa"));
    EXPECT_EQ(CopiaPlantillaExcel(Ruta("copia.xls")), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Falta fichero plantilla de Excel"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
    EXPECT_FALSE(QFile::exists(Ruta("copia.xls")));

    LimpiaMensajes();
    escribe(QStringLiteral("programa/PlantillaOtros_v01.xl_"), "plantilla");
    // The template is read-only, and the check further down shows that the copy does not take that
    // over.
    QFile::setPermissions(Ruta("programa/PlantillaOtros_v01.xl_"), QFileDevice::ReadOwner);
    // Longer than the template, so a copy that wrote over it without cutting it short would leave
    // a tail after "plantilla".
    escribe(QStringLiteral("copia.xls"), "un libro anterior mucho más largo");
    EXPECT_EQ(CopiaPlantillaExcel(Ruta("copia.xls")), 1);
    QFile copia(Ruta("copia.xls"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("plantilla"));
    EXPECT_TRUE(QFileInfo(Ruta("copia.xls")).isWritable());
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // A destination folder that does not exist: 0 without a message.
    EXPECT_EQ(CopiaPlantillaExcel(Ruta("no-existe/copia.xls")), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaArchivos, LibroDeExcel)
{
    EXPECT_EQ(AbreLibroExcel(Ruta("falta.xls")), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbCritical));
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
    LimpiaMensajes();
    escribe(QStringLiteral("libro.xls"));
    // The result is 0 for a missing workbook and for one that opens, so the lists are what tells
    // the two apart.
    EXPECT_EQ(AbreLibroExcel(Ruta("libro.xls")), 0);
    EXPECT_EQ(Escritorio::Abiertos(), QStringList(url(QStringLiteral("libro.xls"))));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaArchivos, CorrigeTextosLeidosDeUtf8)
{
    // Builds a text from UTF-16 units, so the cases can hold what UTF-8 bytes turn into when they
    // are read as Windows-1252.
    const auto t = [](std::initializer_list<char16_t> c) { return QString(reinterpret_cast<const QChar *>(c.begin()), qsizetype(c.size())); };
    // "ó" is C3 B3 in UTF-8, so it arrives as those two characters and must become one again. "É"
    // is C3 89, and byte 89 reads as U+2030 in Windows-1252, hence the larger numbers in the
    // capitals. A pair with no known letter, or a C3 at the end, becomes "-". The "ã" of "São" is
    // a single character other than C3 and C2, so it stays.
    struct Caso {
        QString leido, esperado;
    } casos[] = {
        {QStringLiteral("Cami") + t({0xC3, 0xB3}) + QStringLiteral("n"), QStringLiteral("Camión")},
        {t({0xC3, 0xA1, 0xC3, 0xA9, 0xC3, 0xAD, 0xC3, 0xB3, 0xC3, 0xBA, 0xC3, 0xB1}), QStringLiteral("áéíóúñ")},
        {t({0xC3, 0x81, 0xC3, 0x2030, 0xC3, 0x8D, 0xC3, 0x201C, 0xC3, 0x161, 0xC3, 0x2018}), QStringLiteral("ÁÉÍÓÚÑ")},
        {t({0xC3, 0xA4}), QStringLiteral("-")},
        {QStringLiteral("Fin") + t({0xC3}), QStringLiteral("Fin-")},
        {QStringLiteral("N") + t({0xC2, 0xBA}) + QStringLiteral(" 1, 1") + t({0xC2, 0xAA}), QStringLiteral("Nº 1, 1ª")},
        {t({0xC2, 0x41}), QStringLiteral("-")},
        {QStringLiteral("São"), QStringLiteral("São")},
        {QStringLiteral("   "), QStringLiteral("   ")},
        {QString(), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CorrigeUtf8(c.leido), c.esperado) << c.leido.toStdString();
}

TEST_F(PruebaArchivos, PaginasWebSoloHttp)
{
    // The program's default address, then a setting in its place.
    EXPECT_TRUE(DireccionWeb(QStringLiteral("RegistroFitosanitarios")).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(AbrePaginaWeb(QStringLiteral("DocumentoProducto"), QStringLiteral("25397.pdf")));
    ASSERT_EQ(Escritorio::Abiertos().size(), 1);
    EXPECT_TRUE(Escritorio::Abiertos()[0].endsWith(QStringLiteral("/25397.pdf")));

    // The complement is encoded before it is added: the space of "A B&C" becomes %20 and the &
    // becomes %26, so it remains one value of the query. Addresses other than http and https, and
    // an empty one, give false and open nothing, without a message.
    struct Caso {
        const char *direccion, *complemento;
        bool abre;
        const char *abierta;
    } casos[] = {
        {"https://registro.example.org/buscar?e=0&susActiva=", "A B&C", true,
         "https://registro.example.org/buscar?e=0&susActiva=A%20B%26C"},
        {"http://example.org/", "", true, "http://example.org/"},
        {"file:///etc/passwd", "", false, ""},
        {"javascript:alert(1)", "", false, ""},
        {"", "", false, ""},
    };
    for (const Caso &c : casos) {
        Escritorio::LimpiaAbiertos();
        Ajustes::SaveSetting(QStringLiteral("Parvel"), QStringLiteral("Web"), QStringLiteral("Pagina"),
                             QString::fromLatin1(c.direccion));
        EXPECT_EQ(AbrePaginaWeb(QStringLiteral("Pagina"), QString::fromLatin1(c.complemento)), c.abre) << c.direccion;
        // Also guards the index below, which needs one opened page.
        ASSERT_EQ(Escritorio::Abiertos().size(), c.abre ? 1 : 0) << c.direccion;
        if (c.abre) {
            EXPECT_EQ(QUrl(Escritorio::Abiertos()[0]).toEncoded(), QByteArray(c.abierta));
        }
    }
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

} // namespace
