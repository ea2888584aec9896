/*
 * Writes small .xlsx workbooks, has the web reader load them as producer or parcel templates, and
 * checks the elements, incidences and messages that come out. A test keeps one reader for its
 * whole length, so several loads go through the same object and a later one must replace what an
 * earlier one listed. The messages shown gather outside the reader until LimpiaMensajes is called,
 * which is why loads are separated by it. Sound books check how cells turn into columns of an
 * element; broken ones check that a refused file gives 0 and no producers.
 */
#include "mensajesmostrados.h"
#include "pruebaweb.h"

#include "platform/librocalculo.h"
#include "webimport/lecturaweb.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVariant>

namespace {

// A workbook of one sheet: rows from 1, columns from 1; a double is a number cell.
QString Libro(const QString &ruta, const QList<QVariantList> &filas)
{
    // The writer is handed the list indices as they stand, so filas[0][0] goes out with row 0 and
    // column 0.
    LibroCalculo l(ruta);
    l.NuevaHoja(QStringLiteral("Hoja1"));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c) {
            const QVariant &v = filas[f][c];
            // Only a QVariant that holds a double becomes a number cell: 41001.0 does, the int
            // 41001 would go out as text. An empty string writes nothing but still takes up its
            // place, so the values after it keep their columns.
            if (v.typeId() == QMetaType::Double)
                l.Numero(f, c, v.toDouble());
            else if (!v.toString().isEmpty())
                l.Texto(f, c, v.toString());
        }
    QString error;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void and this
    // one returns the path.
    EXPECT_TRUE(l.Cierra(error)) << error.toStdString();
    return ruta;
}

} // namespace

class LibrosWeb : public PruebaWeb
{
protected:
    void SetUp() override
    {
        PruebaWeb::SetUp();
        // A fatal failure inside the base SetUp leaves only that function, so it has to be looked
        // for here before going on.
        if (HasFatalFailure())
            return;
        TecnicoConocido();
    }
    LecturaWeb l;
};

TEST_F(LibrosWeb, ProductoresYParcelasDeUnLibro)
{
    // Three heading rows come first; the data starts at the fourth.
    const QString productores = Libro(
        Ruta(QStringLiteral("productores.xlsx")),
        {{QStringLiteral("Plantilla de Productores ZELT")},
         {QStringLiteral("Versión"), QStringLiteral("WEB 1.0.0")},
         {QStringLiteral("Tipo"), QStringLiteral("CIF")},
         {QStringLiteral("F"), QStringLiteral("12345678Z"), QStringLiteral("Ana"), QStringLiteral("García"), QString(),
          QStringLiteral("Calle Mayor, 3"), 41001.0, 41.0, 1.0, 954000000.0, QString()},
         // Cells A and B empty end the reading, whatever the others hold.
         {QString(), QString(), QStringLiteral("Nadie")},
         {QStringLiteral("F"), QStringLiteral("87654321X"), QStringLiteral("No"), QStringLiteral("Leído")}});
    ASSERT_EQ(l.LeePlantillaProductores(productores), 1);
    ASSERT_EQ(l.Productores.size(), 1);
    const ElementoWeb &ana = l.Productores.Elementos().first();
    EXPECT_EQ(ana.Col(0), QStringLiteral("Ana García -"));
    // The codes 41 and 1 come out as names. The number 41001.0 below comes out as 41001, with no
    // decimals.
    EXPECT_EQ(ana.Col(2), QStringLiteral("Sevilla"));
    EXPECT_EQ(ana.Col(3), QStringLiteral("Aguadulce"));
    EXPECT_EQ(ana.Col(4), QStringLiteral("Calle Mayor. 3"));
    EXPECT_EQ(ana.Col(10), QStringLiteral("41001"));
    ASSERT_EQ(l.Incidencias.Lineas().size(), 1);
    EXPECT_EQ(l.Incidencias.Lineas()[0].Dato, QStringLiteral("Fila en blanco"));
    EXPECT_EQ(TextosMensajes().size(), 1);
    // Without this the message about the blank row would still be there when the parcel load is
    // checked for having shown none.
    LimpiaMensajes();

    const QVariantList fila{QStringLiteral("12345678Z"), 1.0, QStringLiteral("Finca, la Loma"), 41.0, 1.0, 12.0,
                            23.0, 1.0, QString(), 2.5, QStringLiteral("HAS"), QStringLiteral("x"),
                            QStringLiteral("11111111H"), QStringLiteral("TSTOLI"), QStringLiteral("V1")};
    const QString parcelas =
        Libro(Ruta(QStringLiteral("parcelas.xls.xlsx")),
              {{QStringLiteral("PLANTILLA DE PARCELAS")}, {QStringLiteral("v"), QStringLiteral("WEB 1.1.0")}, {}, fila});
    ASSERT_EQ(l.LeePlantillaParcelas(parcelas, bd), 1);
    ASSERT_EQ(l.Recintos.size(), 1);
    const ElementoWeb &r = l.Recintos.Elementos().first();
    // A decimal comma of a number cell and a comma of column C become points.
    EXPECT_EQ(r.Col(7), QStringLiteral("2,5"));
    EXPECT_EQ(r.Col(2), QStringLiteral("Finca. la Loma"));
    // Built from cells 4 to 9 of the row: 41, 1 padded to 001, 12 to 012, 23 to 00023, 1 to 01,
    // and 00 for the empty ninth cell.
    EXPECT_EQ(r.Col(13), QStringLiteral("41-001-012-00023-01-00"));
    EXPECT_EQ(r.Col(17), QStringLiteral("Variedad uno"));
    EXPECT_TRUE(TextosMensajes().isEmpty()) << TextosMensajes().join(QLatin1Char('/')).toStdString();

    // A comma in another cell stays in its cell: it moves no field.
    QVariantList corrida = fila;
    corrida[11] = QStringLiteral("x, y");
    EXPECT_EQ(l.LeePlantillaParcelas(Libro(Ruta(QStringLiteral("corrida.xlsx")),
                                           {{QStringLiteral("PLANTILLA DE PARCELAS")},
                                            {QStringLiteral("v"), QStringLiteral("WEB 1.1.0")},
                                            {},
                                            corrida}),
                                     bd),
              1);
    // The producer load left one incidence in this same reader, so an empty list also shows that
    // it did not linger.
    EXPECT_TRUE(l.Incidencias.Lineas().isEmpty());
    // Still one after two parcel loads: the second list replaces the first.
    ASSERT_EQ(l.Recintos.size(), 1);
    EXPECT_EQ(l.Recintos.Elementos().first().Col(10), QStringLiteral("Olivo de prueba"));
}

TEST_F(LibrosWeb, UnLibroDanadoSeRechaza)
{
    const QString ruta = Ruta(QStringLiteral("roto.xlsx"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    // PK\x03\x04 is the signature that opens a ZIP archive, as an .xlsx is, so the file passes for
    // one by its first bytes only.
    f.write("PK\x03\x04 no es un libro");
    f.close();
    EXPECT_EQ(l.LeePlantillaProductores(ruta), 0);
    const QStringList textos = TextosMensajes();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("No se puede leer el libro "))) << textos[0].toStdString();
    EXPECT_EQ(Mensajes::Mostrados().first().estilo, int(Mensajes::vbCritical));
}

// Cut and damaged workbooks: no crash, and nothing read from a refused one.
TEST_F(LibrosWeb, LibrosCortadosYAlterados)
{
    const QString bueno = Libro(Ruta(QStringLiteral("bueno.xlsx")),
                                {{QStringLiteral("PLANTILLA DE PRODUCTORES")},
                                 {QStringLiteral("v"), QStringLiteral("WEB 1.0.0")},
                                 {},
                                 {QStringLiteral("F"), QStringLiteral("12345678Z"), QStringLiteral("Ana"),
                                  QStringLiteral("García"), QString(), QString(), QString(), 41.0, 1.0}});
    QFile f(bueno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    f.close();
    // The fixed seed gives the same 60 files on each run, so a failure can be repeated.
    QRandomGenerator azar(5858);
    const QString ruta = Ruta(QStringLiteral("d.xlsx"));
    for (int n = 0; n < 60; ++n) {
        // The length runs from 0 to the full size, so both an empty file and the whole book can
        // come up. Then none to three bytes are overwritten; the isEmpty test keeps an empty array
        // from being indexed.
        QByteArray d = datos.left(int(azar.bounded(datos.size() + 1)));
        for (int k = int(azar.bounded(4)); k > 0 && !d.isEmpty(); --k)
            d[int(azar.bounded(d.size()))] = char(azar.bounded(256));
        QFile g(ruta);
        // WriteOnly truncates, so a shorter copy keeps no tail of the previous one.
        g.open(QIODevice::WriteOnly);
        g.write(d);
        g.close();
        const short r = l.LeePlantillaProductores(ruta);
        // Some copies may still be readable, so neither result is demanded. What must hold is that
        // 1 comes with producers and anything else with an empty list, even after an earlier pass
        // that did read one.
        EXPECT_EQ(r == 1, !l.Productores.isEmpty());
        // Even an intact copy gives 0 here, as its title is that of the producers.
        EXPECT_EQ(l.LeePlantillaParcelas(ruta, bd), 0);
        LimpiaMensajes();
    }
}
