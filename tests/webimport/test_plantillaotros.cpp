/*
 * Reads agenda and enclosure templates, checks their rows and groups the enclosures into parcels,
 * comparing the three lists of the model: 1 the agenda, 2 the enclosures, 3 the parcels. The order
 * of the steps counts: both sheets are read, CompruebaFilasPlantilla marks the rows that fail, and
 * GeneraListaParcelas then builds list 3 without the refused ones. Some books are written from
 * rows given in the test, others were saved by spreadsheet programs or libraries. One test goes on
 * to import the model into the database. The model is reused within a test, so a new load must
 * clear the old lists.
 */
#include "ajenos.h"
#include "plantillaprueba.h"

#include "core/progreso.h"
#include "platform/librolectura.h"
#include "webimport/importacionotros.h"

#include <QDir>
#include <QFile>

namespace {

// Both ends are included and the columns count from 1, so 1 to 13 gives thirteen strings.
QStringList Columnas(const FilaPlantilla &f, int desde, int hasta)
{
    QStringList r;
    for (int c = desde; c <= hasta; ++c)
        r << f.Columna(c);
    return r;
}

// Busca gives a negative index for a key that is not listed, which becomes a null pointer here;
// callers assert on it before use. The pointer leads into the model's list, so it must not be kept
// across another load.
const FilaPlantilla *Fila(const ModeloPlantillaOtros &m, int lista, const QString &clave)
{
    const int i = m.Lista(lista).Busca(clave);
    return i < 0 ? nullptr : &m.Lista(lista)[i];
}

TEST_F(PruebaPlantilla, TheShippedTemplateReadsBackWithItsHeadings)
{
    const QString ruta = QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PlantillaOtros_v01.xl_"));
    QString error;
    const auto l = LibroLectura::Abre(ruta, &error);
    ASSERT_TRUE(l) << error.toStdString();
    // Sheet 2 is read below, so the test stops here if it is not there.
    ASSERT_EQ(l->NumHojas(), 2);
    EXPECT_EQ(l->Texto(1, 1, 1), QStringLiteral("Plantilla Agenda Parvel vers. 1.0.0"));
    EXPECT_EQ(l->Texto(2, 1, 1), QStringLiteral("Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0"));
    const QStringList agenda{"Tipo ente", "Tipo persona", "CIF/NIF", "Nombre o Razón social", "Primer apellido",
                             "Segundo apellido", "Domicilio", "C. Postal", "Provincia", "Municipio", "Teléfono",
                             "Móvil", "Fax"};
    const QStringList recintos{"CIF/NIF Productor", "Nº orden parcela", "Identificación", "C. Provincia",
                               "C. Municipio", "Polígono", "Parcela", "Recinto", "Subrecinto", "Superficie (ha)",
                               "Uso SIGPAC", "NIF Serv. Técnico", "Cultivo", "Cultivo", "Cultivo"};
    // The reader counts sheets, rows and columns from 1 and the lists count from 0, hence c + 1.
    // The title is in row 1 and the headings in row 2.
    for (int c = 0; c < agenda.size(); ++c)
        EXPECT_EQ(l->Texto(1, 2, c + 1), agenda[c]) << c;
    for (int c = 0; c < recintos.size(); ++c)
        EXPECT_EQ(l->Texto(2, 2, c + 1), recintos[c]) << c;
    // Nothing from row 4: an empty template reads as two empty lists.
    EXPECT_EQ(l->UltimaFila(1), 3);
    // The result 1 says that the sheet was recognised, not that it had rows.
    EXPECT_EQ(m.LeeHojaPlantillaExcel(ruta, 1), 1);
    EXPECT_EQ(m.LeeHojaPlantillaExcel(ruta, 2), 1);
    EXPECT_TRUE(m.Lista(1).isEmpty());
    EXPECT_TRUE(m.Lista(2).isEmpty());
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaPlantilla, AgendaRowsAreKeyedAndChecked)
{
    // The number beside each row is its row in the sheet, where data starts at 4. The expected
    // keys, texts and the message about the repeat depend on it, so a row put in the middle shifts
    // those below.
    const QString ruta = Libro(
        {
            Ente("productor", "F", "12345678Z", "Ana", "Ruiz", "Gil", "4", "13"),   // 4
            Ente("Técnico", "F", "X1234567L", "Luis"),                              // 5
            Ente("aplicador", "j", "B12345678", "Agro SL"),                         // 6
            Ente("Q", "F", "12345678Z", "Otro"),                                    // 7
            Ente("P", "J", "123456789", "Mal SA"),                                  // 8
            Ente("P", "F", "Q1234567", "Corto"),                                    // 9
            Ente("P", "X", "11111111H", "Sin tipo"),                                // 10
            Ente("P", "F", "", "Sin CIF"),                                          // 11
            Ente("P", "F", "12345678Z", "Repetida"),                                // 12
            Ente("T", "F", "12345678Z", "Ana"),                                     // 13
            Ente("P", "F", "22222222J", "Pepe", "", "", "abc", "13"),               // 14
            Ente("P", "F", "33333333P", "Lola", "", "", "70000", "1"),              // 15
            {},                                                                     // 16: the end
            Ente("P", "F", "44444444A", "Debajo"),                                  // 17
        },
        {});
    Lee(ruta);
    // One expected agenda row; incidencia and importa are its columns 14 and 15. In this list the
    // mark k3 goes with NO, and an accepted row has the three empty.
    struct Caso {
        const char *clave, *texto, *marca, *incidencia, *importa;
    };
    // A key is k, a digit for the type (2 technician, 3 producer, 9 applicator) and the CIF/NIF,
    // so 12345678Z can be both k3 and k2. Where that cannot serve, the key is k and the sheet row:
    // k7 has an unknown type, k9 only eight characters, k11 no CIF/NIF, and k12 would repeat the
    // key of row 4. A CIF/NIF of nine characters that is not valid still makes a key, as in row 8.
    const QList<Caso> casos = {
        {"k312345678Z", "Fila 4", "", "", ""},
        {"k2X1234567L", "Fila 5", "k3", "NIF no válido", "NO"},
        {"k9B12345678", "Fila 6", "", "", ""},
        {"k7", "Fila 7", "k3", "Falta o no se reconoce el tipo ente Q", "NO"},
        {"k3123456789", "Fila 8", "k3", "CIF no válido", "NO"},
        {"k9", "Fila 9", "k3", "El CIF/NIF ha de ser de 9 dígitos", "NO"},
        {"k311111111H", "Fila 10", "k3", "Falta o no se reconoce el tipo persona X", "NO"},
        {"k11", "Fila 11", "k3", "Falta el CIF/NIF", "NO"},
        // A repeated entity is listed as an error rather than dropped.
        {"k12", "Fila 12", "k3", "Tipo ente y CIF/NIF repetidos (como en la fila 4)", "NO"},
        {"k212345678Z", "Fila 13", "", "", ""},
        {"k322222222J", "Fila 14", "", "", ""},
        {"k333333333P", "Fila 15", "", "", ""},
    };
    // Twelve rows, 4 to 15: the empty row 16 ends the reading, so row 17 is not listed. The
    // assertion also guards the indexing below.
    ASSERT_EQ(m.Lista(1).size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        const FilaPlantilla &f = m.Lista(1)[i];
        EXPECT_EQ(f.Clave, QString::fromUtf8(c.clave)) << i;
        EXPECT_EQ(f.Texto, QString::fromUtf8(c.texto)) << i;
        EXPECT_EQ(f.Marca, QString::fromUtf8(c.marca)) << c.clave;
        EXPECT_EQ(f.Columna(14), QString::fromUtf8(c.incidencia)) << c.clave;
        EXPECT_EQ(f.Columna(15), QString::fromUtf8(c.importa)) << c.clave;
    }
    // Cells as read, trimmed; codes replaced by the names of province 04 and
    // its municipality 013.
    const FilaPlantilla &ana = m.Lista(1)[0];
    // The address, postal code and telephones are not passed to Ente above; it fills them in.
    // Postal code 41001 next to province 04 raises no incidence, so the two are not compared.
    EXPECT_EQ(Columnas(ana, 1, 13),
              (QStringList{"productor", "F", "12345678Z", "Ana", "Ruiz", "Gil", "C/ Real 1", "41001", "Almería",
                           "Almería", "954000000", "600000000", ""}));
    // A code that is not a number, or too large a number, names nothing.
    EXPECT_EQ(Columnas(m.Lista(1)[10], 9, 10), (QStringList{"", ""}));
    // Such a code does not refuse the row either: rows 14 and 15 have no mark in the table above.
    EXPECT_EQ(Columnas(m.Lista(1)[11], 9, 10), (QStringList{"", ""}));
    // The type takes part in the search, since one CIF/NIF may belong to two entities. 11111111H
    // is in the sheet as a producer only, so asking for it as a technician gives an empty name.
    EXPECT_EQ(m.NombreEnteHoja(QStringLiteral("Productor"), QStringLiteral("12345678Z")), QStringLiteral("Ana Ruiz Gil"));
    EXPECT_EQ(m.NombreEnteHoja(QStringLiteral("Técnico"), QStringLiteral("12345678Z")), QStringLiteral("Ana"));
    EXPECT_EQ(m.NombreEnteHoja(QStringLiteral("Técnico"), QStringLiteral("11111111H")), QString());
}

TEST_F(PruebaPlantilla, EnclosureRowsAreCheckedAndGroupedIntoParcels)
{
    const QString ana = QStringLiteral("12345678Z");
    // The enclosures refer to the agenda by CIF/NIF. 22222222J has no name and 33333333P is only a
    // technician, so neither serves as producer for rows 8 and 9.
    const QString ruta = Libro(
        {
            Ente("P", "F", ana, "Ana", "Ruiz", "Gil"),
            Ente("T", "F", "11111111H", "Luis", "Mora"),
            Ente("P", "F", "22222222J", ""),
            Ente("T", "F", "33333333P", "Solo técnico"),
        },
        {
            Recinto(ana, "1", "", "7", "123", "1", "", "2,5", "Avena"),                              // 4
            Recinto(ana, "1", "Huerta", "7", "124", "2", "A", "3", "Trigo", "11111111H", "Cebada"),  // 5
            Recinto(ana, "1", "Otra", "7", "123", "1", "", "9", "Avena"),                            // 6: same enclosure
            Recinto(ana, "01", "", "8", "5", "3", "", "1", "Avena"),                                 // 7
            Recinto("33333333P", "1", "", "7", "1", "1", "", "1", "Avena"),                          // 8
            Recinto("22222222J", "1", "", "7", "1", "1", "", "1", "Avena"),                          // 9
            Recinto(ana, "3", "", "7", "1", "1", "", "1", "Avena", "99999999R"),                     // 10
            Recinto(ana, "3", "", "1234", "1", "1", "", "1", "Avena"),                               // 11
            Recinto(ana, "3", "", "A12", "1", "1", "", "1", "Avena"),                                // 12
            Recinto(ana, "3", "", "7", "", "1", "", "1", "Avena"),                                   // 13
            Recinto(ana, "3", "", "7", "1", "1", "", "", ""),                                        // 14
            Recinto(ana, "", "", "7", "1", "1", "", "1", "Avena"),                                   // 15
            Recinto(ana, "3", "", "7", "1", "1", "", "1", "Avena", "", "", "99"),                    // 16
            Recinto(ana, "2", "", "9", "1", "1", "", "1", ""),                                       // 17
            Recinto(ana, "3", "", "7", "1", "1234", "", "1", "Avena"),                               // 18
            Recinto(ana, "3", "", "7", "1", "1", "ABC", "1", "Avena"),                               // 19
        });
    Lee(ruta);
    // One expected enclosure row: its mark and columns 14, 15 and 16.
    struct Caso {
        int fila;
        const char *marca, *incidencia, *importa, *codigo;
    };
    // The code joins province, municipality, polygon, parcel and enclosure with zeros in front:
    // polygon 7 gives 007, parcel 123 gives 00123, enclosure 1 gives 01. A sub-enclosure is added
    // only if there is one, as A in row 5. Rows with a part that is not valid have no code. The
    // mark k2 alone is a warning: row 17 has no NO and still makes a parcel.
    const QList<Caso> casos = {
        {4, "", "", "", "41-091-007-00123-01"},
        {5, "", "", "", "41-091-007-00124-02-A"},
        {6, "", "", "", "41-091-007-00123-01"},
        {7, "", "", "", "41-091-008-00005-03"},
        {8, "k3", "No se encuentra correspondencia para el CIF/NIF del Productor", "NO", "41-091-007-00001-01"},
        {9, "k3", "No se encuentra correspondencia para el CIF/NIF del Productor", "NO", "41-091-007-00001-01"},
        {10, "k3", "No se encuentra correspondencia para el CIF/NIF del Técnico", "NO", "41-091-007-00001-01"},
        {11, "k3", "el Polígono debe tener como máximo 3 caracteres.", "NO", ""},
        {12, "k3", "Polígono no válido", "NO", ""},
        {13, "k3", "Parcela no válido", "NO", ""},
        // The last incidence shows; the error's "NO" stays.
        {14, "k2", "No se ha indicado cultivo", "NO", "41-091-007-00001-01"},
        {15, "k3", "Falta nº de orden de la parcela", "NO", "41-091-007-00001-01"},
        {16, "k3", "Cód. Provincia no válido", "NO", ""},
        {17, "k2", "No se ha indicado cultivo", "", "41-091-009-00001-01"},
        // An enclosure of four characters keeps its last three.
        {18, "k3", "el Recinto debe tener como máximo 2 caracteres.", "NO", ""},
        {19, "k3", "el Subrecinto debe tener como máximo 2 caracteres.", "NO", ""},
    };
    ASSERT_EQ(m.Lista(2).size(), casos.size());
    for (const Caso &c : casos) {
        // The key is the sheet row, since one producer has many enclosures.
        const FilaPlantilla *f = Fila(m, 2, QStringLiteral("k%1").arg(c.fila));
        // Stops before a null pointer is used.
        ASSERT_TRUE(f) << c.fila;
        EXPECT_EQ(f->Texto, QStringLiteral("Fila %1").arg(c.fila));
        EXPECT_EQ(f->Marca, QString::fromUtf8(c.marca)) << c.fila;
        EXPECT_EQ(f->Columna(14), QString::fromUtf8(c.incidencia)) << c.fila;
        EXPECT_EQ(f->Columna(15), QString::fromUtf8(c.importa)) << c.fila;
        EXPECT_EQ(f->Columna(16), QString::fromUtf8(c.codigo)) << c.fila;
    }
    // Column 13 holds the right-most crop.
    EXPECT_EQ(Fila(m, 2, QStringLiteral("k5"))->Columna(13), QStringLiteral("Cebada"));

    // Parcels in the order they first appear.
    ASSERT_EQ(m.Lista(3).size(), 3);
    // The three parcels are orders 1, 01 and 2 of the same producer. Order 3 has none, because
    // each of its rows carries NO.
    struct Parcela {
        const char *clave, *texto;
        QStringList columnas;   // 1 to 10
    };
    // The key is k, the CIF/NIF and the order as typed. The 5,5 of the first parcel is 2,5 from
    // row 4 plus 3 from row 5; the 9 of row 6 is left out, or it would be 14,5.
    const QList<Parcela> parcelas = {
        // Rows 4 and 5 (row 6 repeats row 4's enclosure): the code of the
        // larger, the last identification and crop, row 5's technician.
        {"k12345678Z1", "Ana Ruiz Gil",
         {ana, "1", "Huerta", "41-091-007-00124-02-A", "5,5", "Luis Mora", "11111111H", "Cebada", "", ""}},
        // Order 01 is another parcel; no identification: name, "-", order.
        {"k12345678Z01", "Ana Ruiz Gil",
         {ana, "01", "Ana Ruiz Gil-01", "41-091-008-00005-03", "1", "", "", "Avena", "", ""}},
        {"k12345678Z2", "Ana Ruiz Gil",
         {ana, "2", "Ana Ruiz Gil-2", "41-091-009-00001-01", "1", "", "", "",
          "No se ha indicado el CULTIVO a ningún recinto de esta parcela", "NO"}},
    };
    for (int i = 0; i < parcelas.size(); ++i) {
        const FilaPlantilla &f = m.Lista(3)[i];
        EXPECT_EQ(f.Clave, QString::fromUtf8(parcelas[i].clave));
        EXPECT_EQ(f.Texto, QString::fromUtf8(parcelas[i].texto));
        EXPECT_EQ(Columnas(f, 1, 10), parcelas[i].columnas) << parcelas[i].clave;
        // Only the third parcel is marked: its single enclosure was accepted with a warning, but a
        // parcel with no crop at all is refused.
        EXPECT_EQ(f.Marca, i == 2 ? QStringLiteral("k3") : QString());
    }
    const clRecintosPA &a = m.ParcelasPlantilla.value(QStringLiteral("k12345678Z1"));
    // Two and not three, as row 6 repeats an enclosure. The size is asserted before the elements
    // are indexed.
    ASSERT_EQ(a.oRecintos.size(), 2);
    EXPECT_FLOAT_EQ(a.oRecintos[0].SuperfPI, 2.5f);   // the first of the repeated enclosure
    // Field 6 is the sub-enclosure, the A of row 5.
    EXPECT_EQ(a.oRecintos[1].DatoRecinto(6), QStringLiteral("A"));
    EXPECT_EQ(a.oRecintos[1].DatoRecinto(7), QStringLiteral("TA"));
}

// Works on clRecintosPA directly, with no sheet, so each derived value can be traced to the
// enclosures added.
TEST_F(PruebaPlantilla, ParcelValuesFollowTheirEnclosures)
{
    // Makes enclosures that differ only in polygon, surface, identification and crop. The polygon
    // is thus what tells one from another.
    auto recinto = [](const char *pol, float sup, const char *nombre = "", const char *cultivo = "") {
        clRecinto r;
        const QStringList d{"41", "091", QString::fromUtf8(pol), "00001", "01", ""};
        // SetDatoRecinto counts its fields from 1. The sixth, the sub-enclosure, is empty, so the
        // codes end in the enclosure 01.
        for (int i = 0; i < 6; ++i)
            r.SetDatoRecinto(i + 1, d[i]);
        r.SuperfPI = sup;
        r.NombParc = QString::fromUtf8(nombre);
        r.CultivoR = QString::fromUtf8(cultivo);
        return r;
    };
    clRecintosPA p;
    EXPECT_TRUE(p.AgregaRecinto(recinto("001", 2, "Uno", "Avena")));
    EXPECT_TRUE(p.AgregaRecinto(recinto("002", 2)));
    EXPECT_TRUE(p.AgregaRecinto(recinto("003", 1, "Tres", "Trigo")));
    // Refused because its identifying fields are those of the first one; the different surface
    // does not make it another enclosure.
    EXPECT_FALSE(p.AgregaRecinto(recinto("001", 5)));
    // The parcel's values are worked out from the enclosures added so far, so this call comes
    // after the last of them.
    p.GeneraValoresParcela(QStringLiteral("Productor"), QStringLiteral("1"));
    // Equal largest surfaces: the one higher in the sheet.
    EXPECT_EQ(p.CodParcT, QStringLiteral("41-091-001-00001-01"));
    // 2 + 2 + 1; the refused enclosure would have made it 10.
    EXPECT_FLOAT_EQ(p.SupCultP, 5.0f);
    // A later identification replaces an earlier one, as Tres does Uno, and the crop below follows
    // the same rule. The unnamed enclosure between them has none to give.
    EXPECT_EQ(p.IDparc, QStringLiteral("Tres"));
    EXPECT_EQ(p.CultivoP, QStringLiteral("Trigo"));

    // A 20-character name and order 12: 16 characters of it, "-12".
    struct Caso {
        const char *productor, *orden, *id;
    };
    // With no identification in the enclosures one is made from the name, a dash and the order.
    // The name gives 18 characters less the length of the order: 18 - 2 = 16 for order 12. An
    // order of 18 leaves 0, and one of 19 leaves -1, which must also give nothing, though
    // QString::left returns the whole string for a negative length. The order is not cut. If the
    // name or the order is empty, so is the result.
    const Caso casos[] = {
        {"Agrícola Los Llanos1", "12", "Agrícola Los Lla-12"},
        {"Ana", "123456789012345678", "-123456789012345678"},
        {"Ana", "1234567890123456789", "-1234567890123456789"},
        {"", "1", ""},
        {"Ana", "", ""},
    };
    for (const Caso &c : casos) {
        // A new parcel for each case, so nothing carries over from the one before.
        clRecintosPA q;
        q.AgregaRecinto(recinto("001", 0));
        q.GeneraValoresParcela(QString::fromUtf8(c.productor), QString::fromUtf8(c.orden));
        EXPECT_EQ(q.IDparc, QString::fromUtf8(c.id)) << c.orden;
        // No enclosure with a surface: no code.
        EXPECT_EQ(q.CodParcT, QString());
    }
}

TEST_F(PruebaPlantilla, AForeignOrDamagedFileIsRefusedAndAWrongHeadingEmptiesItsSheetOnly)
{
    // A wrong heading on the agenda sheet: that list stays empty, the
    // enclosure sheet is read and its rows find no producer.
    const QString ruta = Ruta(QStringLiteral("mal.xls"));
    // Only the last digit of the title differs from the expected version, 1.0.0, and that is
    // enough to refuse the sheet.
    ASSERT_TRUE(EscribeLibroPlantilla(ruta, {Ente("P", "F", "12345678Z", "Ana")},
                                      {Recinto("12345678Z", "1", "", "7", "1", "1", "", "1", "Avena")},
                                      QStringLiteral("Plantilla Agenda Parvel vers. 1.0.1")));
    EXPECT_EQ(m.LeeHojaPlantillaExcel(ruta, 1), 0);
    EXPECT_EQ(m.LeeHojaPlantillaExcel(ruta, 2), 1);
    // Called by hand in the order they need: the check marks the enclosure whose producer is not
    // in the empty agenda, and the parcels are then built without it.
    m.CompruebaFilasPlantilla();
    m.GeneraListaParcelas();
    EXPECT_EQ(TextosMensajes(),
                  QStringList{QStringLiteral("La cabecera de la plantilla Excel no coincide con la original\r\nSe ha "
                                             "buscado «Plantilla Agenda Parvel vers. 1.0.0» en las celdas A1 a A10 de "
                                             "las hojas Sheet1, Sheet2.")});
    EXPECT_TRUE(m.Lista(1).isEmpty());
    ASSERT_EQ(m.Lista(2).size(), 1);
    EXPECT_EQ(m.Lista(2)[0].Columna(14), QStringLiteral("No se encuentra correspondencia para el CIF/NIF del Productor"));
    EXPECT_TRUE(m.Lista(3).isEmpty());

    // A file that is no workbook, and one cut short: the reader's message,
    // once for the two sheets; nothing listed.
    QFile texto(Ruta(QStringLiteral("texto.xls")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("Tipo ente;CIF/NIF\r\nP;12345678Z\r\n");
    texto.close();
    QFile libro(Libro({Ente("P", "F", "12345678Z", "Ana")}, {}, QStringLiteral("entero.xls")));
    ASSERT_TRUE(libro.open(QIODevice::ReadOnly));
    QFile cortado(Ruta(QStringLiteral("cortado.xls")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    // The first 400 bytes keep the start of the book but not its contents, so it is reported as
    // damaged, while the text file is reported as no workbook.
    cortado.write(libro.readAll().left(400));
    cortado.close();
    const struct {
        const char *nombre, *mensaje;
    } malos[] = {{"texto.xls", "El archivo texto.xls no es un libro de Excel."},
                 {"cortado.xls", "El libro cortado.xls está dañado y no se puede leer."}};
    for (const auto &c : malos) {
        // The messages pile up, so they are cleared before each file to compare its own alone.
        Mensajes::LimpiaGuion();
        Lee(Ruta(QString::fromUtf8(c.nombre)));
        EXPECT_EQ(TextosMensajes(), QStringList{QString::fromUtf8(c.mensaje)}) << c.nombre;
        // List 2 still had the row of mal.xls before the first of these loads, so this also shows
        // that a failed load empties the lists.
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(m.Lista(n).isEmpty()) << c.nombre;
    }
}

} // namespace

// The template typed into LibreOffice Calc (plantilla-otros-tecleado.fods,
// see valores.txt) and saved as Excel 97: surfaces computed by formulas
// (1234,5+0,0678 and 1/3) keep every digit, a postal code in a 00000 cell
// its leading zero.
TEST_F(PruebaPlantilla, ATemplateSavedByLibreOfficeReadsAsTyped)
{
    // The file holds the results that Calc computed for its formulas, and those are the values
    // read.
    Lee(RutaAjeno(QStringLiteral("plantilla-otros-libreoffice.xls")));
    ASSERT_EQ(m.Lista(1).size(), 2);
    EXPECT_EQ(m.Lista(1)[0].Columna(7), QStringLiteral("C/ Real, 1"));
    EXPECT_EQ(m.Lista(1)[0].Columna(8), QStringLiteral("04001"));
    ASSERT_EQ(m.Lista(2).size(), 2);
    EXPECT_EQ(m.Lista(2)[0].Columna(3), QStringLiteral("Huerta, Norte"));
    // The result of 1234,5 + 0,0678, given as text with a decimal comma. The 1/3 of the next row
    // comes with fifteen decimals.
    EXPECT_EQ(m.Lista(2)[0].Columna(10), QStringLiteral("1234,5678"));
    EXPECT_EQ(m.Lista(2)[1].Columna(10), QStringLiteral("0,333333333333333"));
    EXPECT_TRUE(m.Lista(2)[0].Marca.isEmpty()) << m.Lista(2)[0].Columna(14).toStdString();
    const clRecintosPA &a = m.ParcelasPlantilla.value(QStringLiteral("k12345678Z1"));
    ASSERT_EQ(a.oRecintos.size(), 2);
    // Compared exactly on purpose: a value passed through a float, which keeps about seven digits,
    // would not be equal.
    EXPECT_EQ(a.oRecintos[0].SuperfPI, 1234.5678);
    ASSERT_EQ(m.Lista(3).size(), 1);
    // 1234,5678 + 0,3333... with no rounding to a few decimals on the way.
    EXPECT_EQ(m.Lista(3)[0].Columna(5), QStringLiteral("1234,9011333333333"));
}

// The shipped template opened in Calc, a technician's postal code typed
// 04001 into a cell given the format 00000 (of the Spanish locale, which
// Calc writes "[$-C0A]00000"), saved as .xlsx and as Excel 97 (valores.txt):
// read and imported into the agenda with its zero.
TEST_F(PruebaPlantilla, APostalCodeInAZeroPaddedCellKeepsItsZeros)
{
    // The two formats store cell formats differently, so the same content is read from both.
    for (const char *nombre : {"plantilla-otros-cp-calc.xlsx", "plantilla-otros-cp-calc.xls"}) {
        SCOPED_TRACE(nombre);
        // Removes what the first pass imported, so the second file's result cannot come from it.
        bd.Ejecutar(QStringLiteral("DELETE FROM D_AGENDA2 WHERE DATOCLAVE IN ('11111111H', '12345678Z')"));
        Mensajes::LimpiaGuion();
        Lee(RutaAjeno(QString::fromLatin1(nombre)));
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        // The 2 in the key is the technician, the 3 further down the producer.
        const FilaPlantilla *tecnico = Fila(m, 1, QStringLiteral("k211111111H"));
        ASSERT_TRUE(tecnico);
        EXPECT_TRUE(tecnico->Marca.isEmpty()) << tecnico->Columna(14).toStdString();
        EXPECT_EQ(Columnas(*tecnico, 3, 10),
                  (QStringList{QStringLiteral("11111111H"), QStringLiteral("Luis"), QStringLiteral("Mora"),
                               QStringLiteral("Paz"), QStringLiteral("Av. Sur, 2"), QStringLiteral("04001"),
                               QStringLiteral("Almería"), QStringLiteral("Almería")}));
        const FilaPlantilla *productor = Fila(m, 1, QStringLiteral("k312345678Z"));
        ASSERT_TRUE(productor);
        // A cell with nothing typed stays empty and does not turn into zeros.
        EXPECT_EQ(productor->Columna(8), QString());
        EXPECT_EQ(productor->Columna(11), QStringLiteral("954000000"));
        QString error;
        // The import takes the model as Lee left it, already read and checked.
        ASSERT_TRUE(ImportaPlantillaOtros(bd, 2024, m, SinProgreso(), error)) << error.toStdString();
        // TIPODATO has the same 2 and 3 as the keys, and DATO12 holds the postal code, stored as
        // text with its zero. The ordering puts the technician first, as the expected list needs.
        EXPECT_EQ(FilasTexto(bd, QStringLiteral("SELECT TIPODATO, DATOCLAVE, DATO12 FROM D_AGENDA2 WHERE DATOCLAVE "
                                                "IN ('11111111H', '12345678Z') ORDER BY TIPODATO")),
                  (QStringList{QStringLiteral("2|11111111H|04001"), QStringLiteral("3|12345678Z|")}));
    }
}

// The template as openpyxl writes it, which stores no formula results: the
// enclosure whose surface is =1/3 is refused naming its cell, not for a
// surface it has; the other enclosure makes the parcel alone.
TEST_F(PruebaPlantilla, AFormulaWithoutItsValueRefusesItsRowNamingTheCell)
{
    Lee(RutaAjeno(QStringLiteral("plantilla-otros-formulas-openpyxl.xlsx")));
    ASSERT_EQ(m.Lista(2).size(), 2);
    const FilaPlantilla &formula = m.Lista(2)[0];
    EXPECT_EQ(formula.Marca, QStringLiteral("k3"));
    // J is the tenth column, the surface, and 4 the first row of data.
    EXPECT_EQ(Columnas(formula, 14, 15),
              (QStringList{QStringLiteral("Celda J4: Su valor es el de una fórmula que el fichero no guarda (ábralo y "
                                          "guárdelo de nuevo en la hoja de cálculo)"),
                           QStringLiteral("NO")}));
    // The surface is left empty instead of being taken as 0.
    EXPECT_EQ(formula.Columna(10), QString());
    EXPECT_TRUE(m.Lista(2)[1].Marca.isEmpty()) << m.Lista(2)[1].Columna(14).toStdString();
    const clRecintosPA &a = m.ParcelasPlantilla.value(QStringLiteral("k12345678Z1"));
    // The refused enclosure does not reach the parcel, which keeps the other one with its 1,5 as
    // total.
    ASSERT_EQ(a.oRecintos.size(), 1);
    EXPECT_EQ(a.oRecintos[0].SuperfPI, 1.5);
    ASSERT_EQ(m.Lista(3).size(), 1);
    EXPECT_EQ(m.Lista(3)[0].Columna(5), QStringLiteral("1,5"));
    EXPECT_TRUE(m.Lista(1)[0].Marca.isEmpty()) << m.Lista(1)[0].Columna(14).toStdString();
}

// The template behind other sheets: openpyxl's with a hidden first sheet of
// lists, and one typed with an instructions sheet first and the enclosures
// before the agenda, their title under a note (A2), saved by LibreOffice as
// Excel 97 (valores.txt). Each sheet is found by its title and read as
// typed; a workbook with neither title names the sheets and cells looked at.
TEST_F(PruebaPlantilla, EachSheetIsFoundByItsTitleWhereverItStands)
{
    // The second book also has the two sheets in reverse order and one title in A2, so neither a
    // fixed sheet number nor a fixed cell would find them.
    for (const char *nombre : {"plantilla-otros-hoja-oculta-openpyxl.xlsx", "plantilla-otros-orden-libreoffice.xls"}) {
        SCOPED_TRACE(nombre);
        Mensajes::LimpiaGuion();
        Lee(RutaAjeno(QString::fromLatin1(nombre)));
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        ASSERT_EQ(m.Lista(1).size(), 2);
        EXPECT_EQ(Columnas(m.Lista(1)[0], 1, 7),
                  (QStringList{QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("12345678Z"),
                               QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("Gil"),
                               QStringLiteral("C/ Real, 1")}));
        EXPECT_EQ(m.Lista(1)[1].Columna(3), QStringLiteral("11111111H"));
        // The incidence in column 14 is printed if a row is marked, which tells why.
        for (const FilaPlantilla &f : m.Lista(1))
            EXPECT_TRUE(f.Marca.isEmpty()) << f.Columna(14).toStdString();
        ASSERT_EQ(m.Lista(2).size(), 2);
        EXPECT_EQ(Columnas(m.Lista(2)[0], 1, 13),
                  (QStringList{QStringLiteral("12345678Z"), QStringLiteral("1"), QStringLiteral("Huerta"),
                               QStringLiteral("41"), QStringLiteral("91"), QStringLiteral("7"), QStringLiteral("123"),
                               QStringLiteral("1"), QString(), QStringLiteral("1,25"), QStringLiteral("TA"),
                               QStringLiteral("11111111H"), QStringLiteral("Avena")}));
        for (const FilaPlantilla &f : m.Lista(2))
            EXPECT_TRUE(f.Marca.isEmpty()) << f.Columna(14).toStdString();
        ASSERT_EQ(m.Lista(3).size(), 1);
        // The first enclosure has 1,25, so the other adds 0,5.
        EXPECT_EQ(m.Lista(3)[0].Columna(5), QStringLiteral("1,75"));
    }
    Mensajes::LimpiaGuion();
    Lee(RutaAjeno(QStringLiteral("plantilla-productores-hoja-oculta-openpyxl.xlsx")));
    // The %1 is replaced by the title looked for; the sheet names are those of this book, in their
    // order.
    const QString buscado = QStringLiteral("La cabecera de la plantilla Excel no coincide con la original\r\nSe ha "
                                           "buscado «%1» en las celdas A1 a A10 de las hojas Listas, Productores.");
    // Two messages, one for each title, whereas a file that cannot be opened gives a single one.
    EXPECT_EQ(TextosMensajes(), (QStringList{buscado.arg(QStringLiteral("Plantilla Agenda Parvel vers. 1.0.0")),
                                             buscado.arg(QStringLiteral("Plantilla Parcelas OTROS Cultivos Parvel "
                                                                        "vers. 1.0.0"))}));
    // The lists were full after the loop above, so this load must have emptied them.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(m.Lista(n).isEmpty());
}
