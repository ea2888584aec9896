/*
 * Feeds producer and parcel templates to LecturaWeb and checks what it lists, what it reports and
 * which messages it shows. Templates come from rows built in the test, from raw bytes or from
 * stored files saved by several spreadsheet programs. Parcel reading depends on producers read
 * earlier into the same object and on the technicians in the database, so the parcel fixture
 * prepares both. A return of 1 means the template was accepted, even if some of its rows were
 * refused; 0 means the whole file was refused. Messages accumulate between reads, which is why
 * loops clear them before each case.
 */
#include "ajenos.h"
#include "mensajesmostrados.h"
#include "pruebaweb.h"

#include "core/literales.h"
#include "webimport/lecturaweb.h"
#include "webimport/plantillaweb.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Values come out in list order, so comparing the result with a literal list checks the sorting as
// well as the contents.
QStringList Textos(const ListaWeb &l, int columna)
{
    QStringList r;
    for (const ElementoWeb &e : l.Elementos())
        r << e.Col(columna);
    return r;
}

// Joins the four parts of an incident with "|", as in "14|Superficie|Falta|k3", so one comparison
// covers row, datum, problem, icon and order. The row is that of the file: three heading lines
// come first, so the first data row is 4.
QStringList Lineas(const ListaIncidencias &l)
{
    QStringList r;
    for (const Incidencia &i : l.Lineas())
        r << QString::number(i.Fila) + QLatin1Char('|') + i.Dato + QLatin1Char('|') + i.Problema + QLatin1Char('|')
                 + i.Icono;
    return r;
}

} // namespace

// GoogleTest builds a new fixture for each test, so the reader starts empty. Tests that read
// several files with it also check that a new reading replaces the previous one.
class LecturaProductores : public PruebaWeb
{
protected:
    LecturaWeb l;
};

// Each row breaks a different rule, so one reading shows which faults refuse a row, which leave it
// listed with a mark, and where reading stops. Adding or moving a row changes the numbers expected
// below.
TEST_F(LecturaProductores, CadaFilaConSuIncidencia)
{
    const QString ruta = Productores({
        QStringLiteral("f,12345678Z,Ana,García,,C/ Mayor 1,41001,41,1,954000000,954000001"),  // 4 taken, lower-case type
        QStringLiteral("J,B12345678,Aceites del Sur SL,x,y,Pol. Ind.,41002,4,13,1,2"),        // 5 codes 4 -> 04, 13 -> 013
        QStringLiteral("F,12345678Z,Ana,García,,,,41,1,,"),                                  // 6 repeated CIF/NIF
        QStringLiteral("F,87654321X,Ana,García,-,,,41,999,,"),                               // 7 same name, unknown municipality
        QStringLiteral(",,,"),                                                              // 8 separators only
        QStringLiteral("X,11111111H,Luis,Pérez,,,,41,1,,"),                                  // 9 bad type
        QStringLiteral("F,1234567,Luis,Pérez,,,,41,1,,"),                                    // 10 bad NIF
        QStringLiteral("F,22222222J,Luis,,,,,41,1,,"),                                       // 11 no surname
        QStringLiteral("F,33333333P"),                                                      // 12 too short
        QStringLiteral("F,44444444A,Eva,Ruiz,Sanz,Calle,41003,41,001"),                      // 13 short row read as empty
        QString(),
        QStringLiteral("F,55555555K,No,Leido,,,,41,1,,"),                                    // after the blank row
    });
    // The result is 1 although rows are refused: bad rows become incidents and do not invalidate
    // the template.
    ASSERT_EQ(l.LeePlantillaProductores(ruta), 1);
    EXPECT_TRUE(l.PlantillaLeida[0]);
    EXPECT_EQ(Lineas(l.Incidencias),
              (QStringList{QStringLiteral("6|CIF/NIF Productor|Repetido|k3"),
                           QStringLiteral("7|código Municipio 41 / 999|No se reconoce|k3"),
                           QStringLiteral("8|Productor|Falta Tipo Persona, Cif/Nif o Nombre|k3"),
                           QStringLiteral("9|TIPO PERSONA|No válido (debe ser F ó J)|k3"),
                           QStringLiteral("10|CIF/NIF Tipo Persona 'F': 1234567|No válido|k3"),
                           QStringLiteral("11|1er Apellido Productor|Falta|k3"),
                           QStringLiteral("12|Productor|Faltan datos|k3"),
                           QStringLiteral("14|Fila en blanco|No se leen las filas siguientes (hay datos en la fila 15)|k3")}));
    // Sorted by display name; a repeated name takes (2), and a refused row keeps its name.
    EXPECT_EQ(Textos(l.Productores, 0),
              (QStringList{QStringLiteral("Aceites del Sur SL"), QStringLiteral("Ana García -"),
                           QStringLiteral("Ana García - (3)"), QStringLiteral("Eva Ruiz Sanz")}));
    // A producer's key is "K" followed by its CIF/NIF, which is what the parcel reader's results
    // refer to as well.
    const ElementoWeb *ana = l.Productores.Busca(QStringLiteral("K12345678Z"));
    ASSERT_TRUE(ana);
    // The type typed as "f" is stored as "F", and the empty second surname becomes "-", which also
    // shows in the display name. That is why row 7, which has a literal "-", collides with this
    // name.
    EXPECT_EQ(ana->Columnas, (QStringList{QStringLiteral("Ana García -"), QStringLiteral("12345678Z"),
                                          QStringLiteral("Sevilla"), QStringLiteral("Aguadulce"),
                                          QStringLiteral("C/ Mayor 1"), QStringLiteral("954000000"),
                                          QStringLiteral("954000001"), QStringLiteral("Ana"), QStringLiteral("García"),
                                          QStringLiteral("-"), QStringLiteral("41001"), QStringLiteral("F")}));
    EXPECT_EQ(ana->Icono, QString());
    // For type J the display name is the name field alone, yet the surname "x" is still kept in
    // column 8.
    const ElementoWeb *sur = l.Productores.Busca(QStringLiteral("KB12345678"));
    ASSERT_TRUE(sur);
    EXPECT_EQ(sur->Col(2), QStringLiteral("Almería"));
    EXPECT_EQ(sur->Col(3), QStringLiteral("Almería"));
    EXPECT_EQ(sur->Col(8), QStringLiteral("x"));
    // An unknown municipality does not drop the row: the producer stays listed with the "k3" mark,
    // the province resolved from 41 and the municipality left empty.
    const ElementoWeb *otra = l.Productores.Busca(QStringLiteral("K87654321X"));
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->Icono, QStringLiteral("k3"));
    EXPECT_EQ(otra->Col(2), QStringLiteral("Sevilla"));
    EXPECT_EQ(otra->Col(3), QString());
    // Mensaje looks an incident up by a list number, 1 for producers, and the element's key, and
    // joins datum and problem with ": ".
    EXPECT_EQ(l.Incidencias.Mensaje(1, QStringLiteral("K87654321X")),
              QStringLiteral("código Municipio 41 / 999: No se reconoce"));
    // Row 13 ends after the municipality code, so the second telephone has no field in the file
    // and reads as empty.
    EXPECT_EQ(l.Productores.Busca(QStringLiteral("K44444444A"))->Col(6), QString());
    // Refused rows: the two texts of the message box.
    EXPECT_EQ(TextosMensajes(), QStringList{LeeLiteral(QStringLiteral("ImpZELTw11")) + QStringLiteral("\r\n")
                                            + LeeLiteral(QStringLiteral("ImpZELTw31"))});
}

TEST_F(LecturaProductores, PuntoYComaTituloYVersion)
{
    // With ";" as separator the comma in the address is plain text and splits nothing, but it is
    // stored as ".", giving "Calle. 3".
    const QString ruta = Productores({QStringLiteral("F;12345678Z;Ana;García;;Calle, 3;;41;1;;")}, QStringLiteral(";"));
    ASSERT_EQ(l.LeePlantillaProductores(ruta), 1);
    EXPECT_EQ(l.Productores.Busca(QStringLiteral("K12345678Z"))->Col(4), QStringLiteral("Calle. 3"));
    EXPECT_TRUE(TextosMensajes().isEmpty());

    // An empty mensaje stands for a template that must be accepted with no message; otherwise the
    // reading must return 0 and show exactly that text.
    struct Caso {
        QStringList lineas;
        QString mensaje;
    };
    // The title is matched by its beginning and without regard to case, and may sit below other
    // lines. The version is stricter: it must be in the second field, in capitals and of an
    // accepted number, so "web 1.0.0", a lone "WEB 1.0.0" in the first field and "WEB 1.1.0" are
    // refused.
    const Caso casos[] = {
        {{QStringLiteral("plantilla de productores y más"), QStringLiteral("x,WEB 1.0.0"), QString(),
          QStringLiteral("F,12345678Z,Ana,García,,,,41,1,,")},
         QString()},
        // Saved from a sheet with a note above the title.
        {{QStringLiteral("Exportado por ZELT-Web;;"), QStringLiteral("PLANTILLA DE PRODUCTORES;;"),
          QStringLiteral("x;WEB 1.0.0"), QString(), QStringLiteral("F;12345678Z;Ana;García;;;;41;1;;")},
         QString()},
        {{QStringLiteral("PLANTILLA DE PARCELAS"), QStringLiteral("x,WEB 1.0.0")},
         LeeLiteral(QStringLiteral("ImpZELTw03"))
             + QStringLiteral("\r\nSe ha buscado «PLANTILLA DE PRODUCTORES» al principio de las 10 primeras líneas del fichero.")},
        {{QStringLiteral("PLANTILLA DE PRODUCTORES"), QStringLiteral("x,web 1.0.0")}, QStringLiteral("Versión no válida")},
        {{QStringLiteral("PLANTILLA DE PRODUCTORES"), QStringLiteral("WEB 1.0.0")}, QStringLiteral("Versión no válida")},
        {{QStringLiteral("PLANTILLA DE PRODUCTORES"), QStringLiteral("x,WEB 1.1.0")}, QStringLiteral("Versión no válida")},
    };
    for (const Caso &c : casos) {
        LimpiaMensajes();
        const short r = l.LeePlantillaProductores(Texto(QStringLiteral("c.txt"), c.lineas));
        EXPECT_EQ(r, c.mensaje.isEmpty() ? 1 : 0) << c.lineas.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(TextosMensajes(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    }
    // A file that does not exist is refused like a bad one, and the producers listed by the
    // earlier good cases are gone.
    EXPECT_EQ(l.LeePlantillaProductores(Ruta(QStringLiteral("no-esta.txt"))), 0);
    EXPECT_TRUE(l.Productores.isEmpty());
}

// The producers template as a spreadsheet saves it: its own "CSV UTF-8"
// (with the mark before the title), plain UTF-8, and Windows-1252.
TEST_F(LecturaProductores, CadaCodificacionComoLaGuardaSuPrograma)
{
    // Kept as one QString so that the three cases differ in their bytes alone. The accented
    // letters are what tells the encodings apart: "é" is two bytes in UTF-8 and one in
    // Windows-1252.
    const QString texto = QStringLiteral("PLANTILLA DE PRODUCTORES,,\r\nVersión,WEB 1.0.0\r\ncabecera\r\n"
                                         "F,12345678Z,María José,Núñez,Peña,C/ Ñandú 1,41001,41,1,954000000,954000001\r\n");
    const struct {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF") + texto.toUtf8()},
        {"UTF-8", texto.toUtf8()},
        {"Windows-1252", Windows1252::Codifica(texto)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LimpiaMensajes();
        // The same file name is rewritten on each pass. It is closed before the reading so that
        // buffered bytes reach the disk first.
        QFile f(Ruta(QStringLiteral("productores.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        ASSERT_EQ(l.LeePlantillaProductores(f.fileName()), 1);
        EXPECT_TRUE(TextosMensajes().isEmpty());
        const ElementoWeb *p = l.Productores.Busca(QStringLiteral("K12345678Z"));
        // Finding the key is not enough to prove the decoding, since a CIF/NIF is plain ASCII; the
        // name and address below carry the accents.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Col(0), QStringLiteral("María José Núñez Peña"));
        EXPECT_EQ(p->Col(4), QStringLiteral("C/ Ñandú 1"));
        EXPECT_EQ(p->Col(6), QStringLiteral("954000001"));
    }
}

// Gives the parcel tests what a parcel reading needs beforehand: two accepted producers in the
// reader, and in the database a known technician and a holder who is not one.
class LecturaParcelas : public PruebaWeb
{
protected:
    void SetUp() override
    {
        // An assertion that fails in the base SetUp does not stop this one, so the state is
        // checked before the database is touched.
        PruebaWeb::SetUp();
        if (HasFatalFailure())
            return;
        TecnicoConocido();
        // TIPODATO 3 marks this entry as a holder, while technicians have 2. It lets a test prove
        // that a lookup by NIF alone would be wrong.
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO4) VALUES "
                                   "('Titular Homónimo', 3, '22222222J', 'F', '22222222J')")});
        // Their display names, "Ana García Ruiz" and "Aceites SL", appear later in incidents and
        // in the sorting of parcels.
        ASSERT_EQ(l.LeePlantillaProductores(Productores({QStringLiteral("F,12345678Z,Ana,García,Ruiz,,,41,1,,"),
                                                        QStringLiteral("J,B12345678,Aceites SL,,,,,41,1,,")})),
                  1);
        // Clears what the producers' reading may have shown, so that tests can compare the message
        // list exactly.
        LimpiaMensajes();
    }
    LecturaWeb l;
};

TEST_F(LecturaParcelas, FilasCodigosSuperficiesYParcelas)
{
    // Takes the place of the question to the user about repeated enclosures. Answering true asks
    // for them to be renumbered; another test covers the answer false.
    l.PreguntaRepetidos = [] { return true; };
    // Rows 4 to 8 form two parcels and share references on purpose; rows 9 to 17 and 19 each have
    // one fault, and row 18 names a technician the database lacks. The lower-case letter of
    // "12345678z" and the padded polygon "0012" must be normalised, otherwise rows 4 and 6 would
    // not join the parcel of row 5.
    const QString ruta = Parcelas({
        FilaRecinto("12345678z", "1", "41", "12", "23", "1", "", "2"),           // 4: three enclosures of 2, 1, 4 ha
        FilaRecinto("12345678Z", "1", "41", "12", "24", "1", "7", "1"),          // 5
        FilaRecinto("12345678Z", "1", "41", "0012", "25", "1", "123", "4"),      // 6: biggest gives the code
        FilaRecinto("12345678Z", "1", "41", "12", "23", "1", "", "3"),           // 7: repeated, renumbered 01
        FilaRecinto("B12345678", "5", "41", "12", "23", "1", "", "2.5"),         // 8: repeated again -> 02
        FilaRecinto("1234567", "1", "41", "1", "1", "1", "", "1"),               // 9: bad producer NIF
        FilaRecinto("99999999R", "1", "41", "1", "1", "1", "", "1"),             // 10: not a producer
        FilaRecinto("12345678Z", "2", "53", "1", "1", "1", "", "1"),             // 11: unknown province
        FilaRecinto("12345678Z", "2", "41", "1", "123456", "1", "", "1"),        // 12: parcel too long
        FilaRecinto("12345678Z", "2", "41", "1", "1", "123", "", "1"),           // 13: enclosure too long
        FilaRecinto("12345678Z", "2", "41", "1", "1", "1", "", "0"),             // 14: no surface
        FilaRecinto("12345678Z", "", "41", "1", "1", "1", "", "1"),              // 15: no order number
        FilaRecinto("12345678Z", "2", "41", "1", "1", "1", "", "1", "11111111H", "TSTVID"),  // 16: other crop
        FilaRecinto("12345678Z", "3", "41", "1", "1", "9", "", "1", "1234"),     // 17: bad technician
        FilaRecinto("12345678Z", "4", "41", "1", "1", "8", "", "1", "33333333P"),// 18: technician not in agenda
        QStringLiteral("12345678Z,1,a,41,1,1,1,1,,1,HAS,,11111111H,TSTOLI"),     // 19: 14 fields
    });
    // Row 7 repeats the reference of row 4 with another surface, so it is not a plain copy and
    // moves to subcode 01. Row 8 finds 00 and 01 taken and gets 02. Row 18 yields no incident
    // here, because its missing technician is reported through the technicians' list.
    ASSERT_EQ(l.LeePlantillaParcelas(ruta, bd), 1);
    EXPECT_EQ(Lineas(l.Incidencias),
              (QStringList{
                  QStringLiteral("7|ARREGLADO Recinto: 41-001-012-00023-01-00 : Ana García Ruiz cambia subrecinto a: "
                                 "01|Repetido en Ana García Ruiz|k1"),
                  QStringLiteral("8|ARREGLADO Recinto: 41-001-012-00023-01-00 : Aceites SL cambia subrecinto a: "
                                 "02|Repetido en Ana García Ruiz|k1"),
                  QStringLiteral("9|Cif/Nif Productor: 1234567|Falta o no válido|k3"),
                  QStringLiteral("10|Cif/Nif Productor 99999999R|No se encuentra en fichero Productores|k3"),
                  QStringLiteral("11|código Provincia|No se reconoce|k3"),
                  QStringLiteral("12|Polígono-Parcela-Recinto|Parcela: más de 5 dígitos|k3"),
                  QStringLiteral("13|Polígono-Parcela-Recinto|Recinto: más de 2 dígitos|k3"),
                  QStringLiteral("14|Superficie|Falta|k3"),
                  QStringLiteral("15|Nº orden parcela|Falta|k3"),
                  QStringLiteral("16|Cultivo Vid|solo se importa Olivo|k3"),
                  QStringLiteral("17|Nif Servicio técnico|Falta o No válido|k3"),
                  QStringLiteral("19|Recinto|Faltan datos|k3"),
              }));
    // Enclosures in reading order, with their codes, surfaces and marks.
    EXPECT_EQ(Textos(l.Recintos, 13),
              (QStringList{QStringLiteral("41-001-012-00023-01-00"), QStringLiteral("41-001-012-00024-01-07"),
                           QStringLiteral("41-001-012-00025-01-12"), QStringLiteral("41-001-012-00023-01-01"),
                           QStringLiteral("41-001-012-00023-01-02"), QStringLiteral("41-001-001-00001-09-00"),
                           QStringLiteral("41-001-001-00001-08-00")}));
    // Surfaces are kept as text with a decimal comma, so the "2.5" of row 8 becomes "2,5".
    EXPECT_EQ(Textos(l.Recintos, 7), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4"),
                                                  QStringLiteral("3"), QStringLiteral("2,5"), QStringLiteral("1"),
                                                  QStringLiteral("1")}));
    // "k1" marks the two renumbered enclosures and "k3" the one with an invalid technician NIF.
    // The last one has no mark, although its technician is still missing.
    QStringList marcas;
    for (const ElementoWeb &e : l.Recintos.Elementos())
        marcas << e.Icono;
    EXPECT_EQ(marcas, (QStringList{QString(), QString(), QString(), QStringLiteral("k1"), QStringLiteral("k1"),
                                   QStringLiteral("k3"), QString()}));
    // Row 4 leaves the parcel name empty, and column 2 takes the producer's display name instead.
    // The reference appears twice: shortened in column 5, with its subcode apart in column 6, and
    // complete in column 13.
    const ElementoWeb &primero = l.Recintos.Elementos().first();
    EXPECT_EQ(primero.Columnas,
              (QStringList{QStringLiteral("Ana García Ruiz"), QStringLiteral("1"), QStringLiteral("Ana García Ruiz"),
                           QStringLiteral("Sevilla"), QStringLiteral("Aguadulce"), QStringLiteral("012-00023-01"),
                           QStringLiteral("00"), QStringLiteral("2"), QStringLiteral("Técnico Conocido"),
                           QStringLiteral("UHC-1"), QStringLiteral("Olivo de prueba"), QStringLiteral("K11111111H"),
                           QStringLiteral("12345678Z"), QStringLiteral("41-001-012-00023-01-00"), QString(), QString(),
                           QString(), QStringLiteral("Variedad uno"), QString(), QString()}));
    // Enclosures use list number 2, and their keys begin with a lower-case "k" followed by the
    // complete reference. Row 17 stays listed, so its reason can be looked up.
    EXPECT_EQ(l.Incidencias.Mensaje(2, QStringLiteral("k41-001-001-00001-09-00")),
              QStringLiteral("Nif Servicio técnico: Falta o No válido"));

    // Parcels: 2 + 1 + 4 + 3 ha, the code of the 4 ha enclosure; sorted by producer.
    EXPECT_EQ(Textos(l.Parcelas, 0), (QStringList{QStringLiteral("Aceites SL"), QStringLiteral("Ana García Ruiz"),
                                                  QStringLiteral("Ana García Ruiz")}));
    // A parcel's key is "K", the producer's CIF/NIF and the order number without separators:
    // 12345678Z with order 1 gives K12345678Z1.
    const ElementoWeb *p1 = l.Parcelas.Busca(QStringLiteral("K12345678Z1"));
    ASSERT_TRUE(p1);
    // The 4 ha enclosure is row 6, whose subcode "123" is cut to two digits, hence the ending 12.
    EXPECT_EQ(p1->Col(5), QStringLiteral("41-001-012-00025-01-12"));
    EXPECT_EQ(p1->Col(6), QStringLiteral("10"));
    EXPECT_EQ(p1->Col(12), QStringLiteral("S"));
    EXPECT_EQ(p1->Col(16), QStringLiteral("Variedad uno"));
    EXPECT_EQ(p1->Imagen, 3);
    // Row 8 shares its land reference with Ana's parcel but belongs to producer B12345678, order
    // 5, so its 2,5 ha are counted there and not in the 10 above.
    EXPECT_EQ(l.Parcelas.Busca(QStringLiteral("KB123456785"))->Col(6), QStringLiteral("2,5"));
    EXPECT_FALSE(l.Parcelas.Busca(QStringLiteral("K12345678Z3")));  // the "k3" enclosure forms none
    // Enclosures come back in reading order, so index 3 is row 7. It still belongs to the parcel
    // after its subcode changed to 01.
    const QList<ElementoWeb> suyos = l.RecintosDeParcela(*p1);
    ASSERT_EQ(suyos.size(), 4);
    EXPECT_EQ(suyos[3].Columnas, (QStringList{QStringLiteral("Sevilla"), QStringLiteral("Aguadulce"),
                                              QStringLiteral("41-001-012-00023-01-01"), QStringLiteral("01"),
                                              QStringLiteral("3"), QStringLiteral("01")}));

    // Technicians: the known one, and the missing one blocking the import.
    EXPECT_EQ(Textos(l.Servicios, 0), (QStringList{QStringLiteral("Técnico Conocido"), QStringLiteral("Técnico 2")}));
    // Name, company and the other data come from the database entry; the template supplies just
    // the NIF.
    EXPECT_EQ(l.Servicios.Busca(QStringLiteral("K11111111H"))->Columnas,
              (QStringList{QStringLiteral("Técnico Conocido"), QStringLiteral("11111111H"), QStringLiteral("Consultoría"),
                           QStringLiteral("Asesores SL"), QStringLiteral("R-99"), QStringLiteral("Juan"),
                           QStringLiteral("Pérez"), QStringLiteral("López")}));
    // "k2" marks a technician absent from the agenda. One such entry is enough to leave
    // ServiciosOK false, and its provisional name "Técnico 2" follows its place in the list.
    EXPECT_EQ(l.Servicios.Busca(QStringLiteral("K33333333P"))->Icono, QStringLiteral("k2"));
    EXPECT_FALSE(l.ServiciosOK);
    // The two texts are joined by a lone "\r", while the producers' message uses "\r\n". The
    // comparison is exact, so the difference matters.
    EXPECT_EQ(TextosMensajes(), QStringList{LeeLiteral(QStringLiteral("ImpZELTw21")) + QStringLiteral("\r")
                                            + LeeLiteral(QStringLiteral("ImpZELTw31"))});

    // Creating the missing technician lets the import go on.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, "
                               "DATO4) VALUES ('Nuevo', 2, '33333333P', 'F', 'Eva', 'Sanz', 'Gil', '33333333P')")});
    // The entry has to be in the database before this call, which looks it up and updates the
    // reader without reading the template again. The mark goes from "k2" to "k1", and the name,
    // built as surnames, comma, first name, reaches the enclosures and parcels of that technician.
    EXPECT_TRUE(l.TecnicoCreado(QStringLiteral("K33333333P"), bd));
    EXPECT_TRUE(l.ServiciosOK);
    EXPECT_EQ(l.Servicios.Busca(QStringLiteral("K33333333P"))->Icono, QStringLiteral("k1"));
    EXPECT_EQ(l.Recintos.Busca(QStringLiteral("k41-001-001-00001-08-00"))->Col(8), QStringLiteral("Sanz Gil, Eva"));
    EXPECT_EQ(l.Parcelas.Busca(QStringLiteral("K12345678Z4"))->Col(7), QStringLiteral("Sanz Gil, Eva"));
}

// Covers the answer false to the question about repeated enclosures, and a NIF that exists in the
// agenda under another kind of entry.
TEST_F(LecturaParcelas, RepetidoSinRenumerarYTecnicoDeOtroTipo)
{
    int preguntas = 0;
    l.PreguntaRepetidos = [&] {
        ++preguntas;
        return false;
    };
    const QString ruta = Parcelas({FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2", "22222222J"),
                                   FilaRecinto("B12345678", "1", "41", "1", "1", "1", "", "2"),
                                   FilaRecinto("B12345678", "2", "41", "1", "1", "1", "", "2")},
                                  QStringLiteral("WEB 1.0.0"));
    ASSERT_EQ(l.LeePlantillaParcelas(ruta, bd), 1);
    // Rows 5 and 6 both clash with row 4, yet the question is put once and its answer holds for
    // the whole reading.
    EXPECT_EQ(preguntas, 1);
    // Just the first incident is compared. It keeps the original reference and carries "k3",
    // whereas a renumbered enclosure gets "k1".
    EXPECT_EQ(Lineas(l.Incidencias).mid(0, 1),
              QStringList{QStringLiteral("5|Recinto: 41-001-001-00001-01-00 / Aceites SL|Repetido en Ana García Ruiz|k3")});
    // A holder with the technician's NIF is not a technician.
    EXPECT_EQ(l.Servicios.Busca(QStringLiteral("K22222222J"))->Icono, QStringLiteral("k2"));
    // With no technician entry to take a name from, the reader makes one up from the position,
    // here the first.
    EXPECT_EQ(l.Servicios.Busca(QStringLiteral("K22222222J"))->Col(0), QStringLiteral("Técnico 1"));
    EXPECT_FALSE(l.ServiciosOK);
    // A title of the other template, a wrong version: nothing is listed.
    EXPECT_EQ(l.LeePlantillaParcelas(Parcelas({FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2")},
                                              QStringLiteral("WEB 1.2.0")),
                                     bd),
              0);
    EXPECT_TRUE(l.Recintos.isEmpty());
    // Messages of the earlier reading are still in the list, so the last one is the one to look
    // at.
    EXPECT_EQ(TextosMensajes().last(), QStringLiteral("Versión no válida"));
}

// Surfaces are stored in hectares whatever the unit: 25000 m2 / 10000 = 2,5. The unit is accepted
// with a final dot and in mixed case, and an empty one counts as hectares.
TEST_F(LecturaParcelas, MetrosCuadradosYHectareas)
{
    struct Caso {
        const char *superficie, *unidad, *esperado;
    };
    // The third surface holds a decimal comma between quotes, which keeps it in one field of a
    // comma-separated row.
    const Caso casos[] = {{"25000", "m2.", "2,5"}, {"2.5", "HAS", "2,5"}, {"\"2,5\"", "Has", "2,5"}, {"3", "", "3"}};
    for (const Caso &c : casos) {
        QString linea = FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", QString::fromUtf8(c.superficie));
        // FilaRecinto writes HAS as the unit, so the case's unit is put in its place; for the
        // "HAS" case the row stays as it was.
        linea.replace(QStringLiteral(",HAS,"), QLatin1Char(',') + QString::fromUtf8(c.unidad) + QLatin1Char(','));
        ASSERT_EQ(l.LeePlantillaParcelas(Parcelas({linea}), bd), 1) << c.superficie;
        EXPECT_EQ(l.Recintos.Elementos().first().Col(7), QString::fromUtf8(c.esperado)) << c.superficie;
    }
}

// A ","-separated template with its 22 headings: a row that lost a field,
// and unquoted decimal commas, with and without the headings to count on,
// are refused saying so instead of being read a column off.
TEST_F(LecturaParcelas, FilasCortasYComasDecimalesSinComillas)
{
    // The number of headings is the measure for the rows below, so adding or removing one here
    // alters the counts in the expected incidents.
    const QString cabecera = QStringLiteral("NIF,Orden,Nombre,Prov,Mun,Pol,Parc,Rec,Subrec,Superficie,Unidad,L,NIF ST,"
                                            "Cultivo,Variedad,C1,V1,C2,V2,C3,V3,UHC");
    const QString buena = FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2.5");
    QString sinCampo = FilaRecinto("12345678Z", "2", "41", "1", "2", "1", "", "3");
    // The first ",," of the row is the empty name in the third field. Removing one comma leaves 21
    // fields and would shift the province into the name.
    sinCampo.remove(sinCampo.indexOf(QStringLiteral(",,")), 1);   // the empty name gone
    // Without quotes "2,5" splits into two fields, which makes 23.
    const QString coma = FilaRecinto("12345678Z", "3", "41", "1", "3", "1", "", "2,5");
    const QString ruta = Texto(QStringLiteral("parcelas.csv"),
                               {QStringLiteral("PLANTILLA DE PARCELAS,,"), QStringLiteral("Versión,WEB 1.3.0"), cabecera,
                                buena, sinCampo, coma});
    // Three rows are read and two are refused, but the template itself is accepted because the
    // first one is good.
    ASSERT_EQ(l.LeePlantillaParcelas(ruta, bd), 1);
    EXPECT_EQ(Lineas(l.Incidencias),
              (QStringList{QStringLiteral("5|Recinto|Faltan datos: la fila tiene 21 campos y la cabecera 22|k3"),
                           QStringLiteral("6|Recinto|La fila tiene 23 campos y la cabecera 22: en un fichero separado "
                                          "por comas los decimales se escriben con punto o entre comillas|k3")}));
    EXPECT_EQ(l.Recintos.Elementos().size(), 1);

    // Headings that cannot be counted on: the comma still shows in the unit.
    ASSERT_EQ(l.LeePlantillaParcelas(Parcelas({buena, coma}), bd), 1);
    EXPECT_EQ(Lineas(l.Incidencias),
              QStringList{QStringLiteral("5|Superficie 2,5|Coma decimal sin comillas: en un fichero separado por comas "
                                         "los decimales se escriben con punto o entre comillas|k3")});
    // Separated by ";", the comma is the decimal mark.
    QString puntoYComa = coma;
    // The general replacement also splits the surface into ";2;5;", so the last one joins it
    // again. The row ends up with ";" between fields and "2,5" as a single value.
    puntoYComa.replace(QStringLiteral(",2,5,"), QStringLiteral(";2,5;"));
    puntoYComa.replace(QLatin1Char(','), QLatin1Char(';'));
    puntoYComa.replace(QStringLiteral(";2;5;"), QStringLiteral(";2,5;"));
    ASSERT_EQ(l.LeePlantillaParcelas(Texto(QStringLiteral("pyc.csv"), {QStringLiteral("PLANTILLA DE PARCELAS;;"),
                                                                      QStringLiteral("Versión;WEB 1.3.0"),
                                                                      QString(cabecera).replace(',', ';'), puntoYComa}),
                                     bd),
              1);
    // The same "2,5" that was refused in a comma-separated file gives no incident here.
    EXPECT_TRUE(l.Incidencias.Lineas().isEmpty()) << Lineas(l.Incidencias).join('\n').toStdString();
    EXPECT_EQ(l.Recintos.Elementos().first().Col(7), QStringLiteral("2,5"));
}

// A text line of separators alone is not blank: its row goes to the row
// check as one of empty fields, is refused with the check's reason, and
// the rows after it are read. Both readers, both separators.
TEST_F(LecturaParcelas, LineaDeSeparadoresSoloSeRechazaYSigueLaLectura)
{
    const QString productor = QStringLiteral("F,87654321X,Eva,Ruiz,,,,41,1,,");
    const QString recinto = FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2");
    // Takes the row by value because replace changes the string it works on, and the originals are
    // used again in other cases.
    const auto conPuntoYComa = [](QString linea) { return linea.replace(QLatin1Char(','), QLatin1Char(';')); };
    // Ten separators make 11 empty fields and 21 make 22, the full width of each template. Three
    // make four fields: enough for a producer row to reach the check of its contents, too few for
    // a parcel row, which is refused as incomplete.
    const struct {
        const char *caso;
        bool parcelas;
        QString separador, linea, incidencia;
    } casos[] = {
        {"productores, comas", false, QStringLiteral(","), QString(10, QLatin1Char(',')),
         QStringLiteral("5|Productor|Falta Tipo Persona, Cif/Nif o Nombre|k3")},
        {"productores, puntos y comas", false, QStringLiteral(";"), QString(10, QLatin1Char(';')),
         QStringLiteral("5|Productor|Falta Tipo Persona, Cif/Nif o Nombre|k3")},
        {"productores, tres comas", false, QStringLiteral(","), QStringLiteral(",,,"),
         QStringLiteral("5|Productor|Falta Tipo Persona, Cif/Nif o Nombre|k3")},
        {"parcelas, comas", true, QStringLiteral(","), QString(21, QLatin1Char(',')),
         QStringLiteral("5|Cif/Nif Productor: |Falta o no válido|k3")},
        {"parcelas, puntos y comas", true, QStringLiteral(";"), QString(21, QLatin1Char(';')),
         QStringLiteral("5|Cif/Nif Productor: |Falta o no válido|k3")},
        {"parcelas, tres comas", true, QStringLiteral(","), QStringLiteral(",,,"),
         QStringLiteral("5|Recinto|Faltan datos|k3")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const bool pyc = c.separador == QLatin1String(";");
        const QString fila = c.parcelas ? recinto : productor;
        // Read after the line of separators.
        const QString despues = c.parcelas ? FilaRecinto("12345678Z", "1", "41", "1", "2", "1", "", "3")
                                           : QStringLiteral("F,11111111H,Luis,Pérez,,,,41,1,,");
        const QString titulo = c.parcelas ? QStringLiteral("PLANTILLA DE PARCELAS") : QStringLiteral("PLANTILLA DE PRODUCTORES");
        // Three heading lines, a good row at 4, the separators at 5 and another good row at 6;
        // hence the "5|" in the expected incidents.
        const QStringList lineas{titulo + c.separador + c.separador, QStringLiteral("Versión") + c.separador
                                     + (c.parcelas ? QStringLiteral("WEB 1.3.0") : QStringLiteral("WEB 1.0.0")),
                                 QStringLiteral("cabecera"), pyc ? conPuntoYComa(fila) : fila, c.linea,
                                 pyc ? conPuntoYComa(despues) : despues};
        LimpiaMensajes();
        if (c.parcelas) {
            ASSERT_EQ(l.LeePlantillaParcelas(Texto(QStringLiteral("separadores.csv"), lineas), bd), 1);
            // Two enclosures prove that the rows before and after the separators were both read.
            EXPECT_EQ(l.Recintos.Elementos().size(), 2);
        } else {
            // Producers are read into a separate object. Reading them into l would replace the
            // fixture's producers, and the parcel cases that follow need 12345678Z among them.
            LecturaWeb otra;
            ASSERT_EQ(otra.LeePlantillaProductores(Texto(QStringLiteral("separadores.csv"), lineas)), 1);
            EXPECT_EQ(Lineas(otra.Incidencias), QStringList{c.incidencia});
            EXPECT_TRUE(otra.Productores.Busca(QStringLiteral("K87654321X")));
            EXPECT_TRUE(otra.Productores.Busca(QStringLiteral("K11111111H")));
            // The comparison after the branch looks at l, which took no part in this case.
            continue;
        }
        EXPECT_EQ(Lineas(l.Incidencias), QStringList{c.incidencia});
    }
}

// The same row twice for one producer counts once: 2,5 + 1,25 ha, not
// 6,25; nothing is asked, and the copy is named.
TEST_F(LecturaParcelas, ElMismoRecintoDosVecesCuentaUnaVez)
{
    // The handler would accept a renumbering, so a count of 0 shows that an exact copy is settled
    // without asking.
    int preguntas = 0;
    l.PreguntaRepetidos = [&] {
        ++preguntas;
        return true;
    };
    const QString a = FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2.5");
    // The copy is row 6, with the other enclosure between it and its original, so the match does
    // not depend on the rows being adjacent.
    const QString ruta = Parcelas({a, FilaRecinto("12345678Z", "1", "41", "1", "1", "2", "", "1.25"), a});
    ASSERT_EQ(l.LeePlantillaParcelas(ruta, bd), 1);
    EXPECT_EQ(preguntas, 0);
    // The incident carries "k1", the mark of something solved: the copy is dropped and the
    // original stays.
    EXPECT_EQ(Lineas(l.Incidencias),
              QStringList{QStringLiteral("6|Recinto: 41-001-001-00001-01-00 / Ana García Ruiz|Repetido en la fila anterior "
                                         "del mismo productor: se cuenta una vez|k1")});
    EXPECT_EQ(l.Recintos.Elementos().size(), 2);
    ASSERT_TRUE(l.Parcelas.Busca(QStringLiteral("K12345678Z1")));
    EXPECT_EQ(l.Parcelas.Busca(QStringLiteral("K12345678Z1"))->Col(6), QStringLiteral("3,75"));
}

// Random and cut files: no crash, and a refused file leaves nothing listed.
TEST_F(LecturaParcelas, FicherosDanadosYAleatorios)
{
    // A fixed seed gives the same sequence of files on each run, so a failure can be reproduced.
    QRandomGenerator azar(58);
    // Starts from the bytes of a valid template, so that many damaged copies still get past the
    // title and reach the row checks.
    const QByteArray bueno = [&] {
        QFile f(Parcelas({FilaRecinto("12345678Z", "1", "41", "1", "1", "1", "", "2"),
                          FilaRecinto("B12345678", "2", "41", "1", "2", "1", "", "3")}));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Separators, quotes, line ends and digits are the characters that affect how rows are split.
    // The string's final null is left out below by subtracting 1 from sizeof.
    const char alfabeto[] = ",;\"\r\n 0123456789AZaz.-K";
    for (int n = 0; n < 300; ++n) {
        // The upper bound of bounded is excluded, so the + 1 allows the complete file; a result of
        // 0 gives an empty one.
        QByteArray datos = bueno.left(int(azar.bounded(bueno.size() + 1)));
        // Makes up to five changes. Odd passes write arbitrary bytes and even ones characters of
        // the alphabet. The test for empty data avoids picking a position in a file without bytes.
        for (int k = int(azar.bounded(6)); k > 0 && !datos.isEmpty(); --k)
            datos[int(azar.bounded(datos.size()))] = n % 2 ? char(azar.bounded(256))
                                                           : alfabeto[azar.bounded(int(sizeof alfabeto - 1))];
        QFile f(Ruta(QStringLiteral("d.txt")));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        f.close();
        const QString ruta = Ruta(QStringLiteral("d.txt"));
        const short leida = l.LeePlantillaParcelas(ruta, bd);
        EXPECT_EQ(l.PlantillaLeida[1], leida == 1);
        // Acceptance and content go together: a file that yields no enclosure or no parcel must be
        // refused, and a refused one must not leave the rows of the previous pass behind.
        EXPECT_EQ(leida == 1, !l.Parcelas.isEmpty() && !l.Recintos.isEmpty());
        // The same bytes go through the producers' reader too, in a new object so that the
        // producers in l survive for the next pass.
        LecturaWeb p;
        EXPECT_EQ(p.PlantillaLeida[0], p.LeePlantillaProductores(ruta) == 1);
        LimpiaMensajes();
    }
}

// The templates typed into LibreOffice Calc (plantilla-*-tecleado.fods, see
// valores.txt) and saved as Excel 97, as CSV with its text cells between
// quotes and as tab-separated text; the parcels also as gnumeric's Excel
// 5/95. A workbook's cells are its fields: a comma in a name or a UHC
// moves nothing; a surface computed by a formula is read.
TEST_F(LecturaProductores, PlantillasGuardadasPorLibreOffice)
{
    // Three ways of storing one sheet must give identical producers, so the expected values are
    // written once, outside the cases.
    for (const char *nombre : {"plantilla-productores-libreoffice.xls", "plantilla-productores-libreoffice-comillas.csv",
                               "plantilla-productores-libreoffice-tabuladores.txt"}) {
        SCOPED_TRACE(nombre);
        LimpiaMensajes();
        ASSERT_EQ(l.LeePlantillaProductores(RutaAjeno(QString::fromLatin1(nombre))), 1);
        EXPECT_TRUE(TextosMensajes().isEmpty()) << TextosMensajes().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(Lineas(l.Incidencias).isEmpty()) << Lineas(l.Incidencias).join(QLatin1Char('/')).toStdString();
        // Commas in a producer's name become "." even when read from the workbook, and the address
        // below does the same.
        EXPECT_EQ(Textos(l.Productores, 0), (QStringList{QStringLiteral("Aceites del Sur. SL"), QStringLiteral("Ana García Ruiz")}));
        const ElementoWeb *ana = l.Productores.Busca(QStringLiteral("K12345678Z"));
        ASSERT_TRUE(ana);
        EXPECT_EQ(ana->Columnas.mid(1, 6),
                  (QStringList{QStringLiteral("12345678Z"), QStringLiteral("Sevilla"), QStringLiteral("Aguadulce"),
                               QStringLiteral("C/ Mayor. 1"), QStringLiteral("954000000"), QStringLiteral("954000001")}));
        // The postal code 4001 of a cell with the format 00000.
        EXPECT_EQ(ana->Col(10), QStringLiteral("04001"));
        EXPECT_EQ(l.Productores.Busca(QStringLiteral("KB12345678"))->Col(10), QStringLiteral("41002"));
    }
}

// plantilla-productores-acentos-tecleado.fods (valores-textos.txt) saved
// as "CSV (MS-DOS)" (code page 850) and as "Unicode" text (UTF-16, tabs) by
// LibreOffice, gnumeric and, byte by byte, as Excel does: the accented
// names as typed, and the address of two lines (Alt+Enter) one field.
TEST_F(LecturaProductores, PlantillasDeTextoEnMsdosYUnicode)
{
    // The files hold the same producers in different encodings and separators, so the expected
    // texts are common to them.
    for (const char *nombre : {"plantilla-productores-acentos-libreoffice-msdos.csv",
                               "plantilla-productores-acentos-libreoffice-unicode.txt",
                               "plantilla-productores-acentos-gnumeric-msdos.csv",
                               "plantilla-productores-acentos-gnumeric-utf16be.txt",
                               "plantilla-productores-acentos-excel-msdos.csv",
                               "plantilla-productores-acentos-excel-unicode.txt"}) {
        SCOPED_TRACE(nombre);
        LimpiaMensajes();
        ASSERT_EQ(l.LeePlantillaProductores(RutaAjeno(QString::fromLatin1(nombre))), 1)
            << TextosMensajes().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(TextosMensajes().isEmpty()) << TextosMensajes().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(Lineas(l.Incidencias).isEmpty()) << Lineas(l.Incidencias).join(QLatin1Char('/')).toStdString();
        // The accented initial of "Íñigo" sorts with the letter I, after "Ana".
        EXPECT_EQ(Textos(l.Productores, 0), (QStringList{QStringLiteral("Ana García Ruiz"), QStringLiteral("Íñigo Muñoz Peña")}));
        const ElementoWeb *inigo = l.Productores.Busca(QStringLiteral("K12345678Z"));
        ASSERT_TRUE(inigo);
        // A text file's "," between quotes becomes ".".
        EXPECT_EQ(inigo->Columnas.mid(1, 6),
                  (QStringList{QStringLiteral("12345678Z"), QStringLiteral("Sevilla"), QStringLiteral("Aguadulce"),
                               QStringLiteral("Pl. España. 3\n2º B"), QStringLiteral("954000000"),
                               QStringLiteral("954000001")}));
        EXPECT_EQ(inigo->Col(10), QStringLiteral("04001"));
        const ElementoWeb *ana = l.Productores.Busca(QStringLiteral("K11111111H"));
        ASSERT_TRUE(ana);
        EXPECT_EQ(ana->Col(4), QStringLiteral("C/ Ñandú"));
        EXPECT_EQ(ana->Col(10), QStringLiteral("41002"));
    }
    // Bytes neither code page reads as words, and UTF-16 cut short: refused
    // naming the encoding, nothing listed.
    QByteArray signos = Ajeno(QStringLiteral("plantilla-productores-acentos-excel-msdos.csv"));
    // The escape ends at "i" because that is not a hexadecimal digit; a letter from a to f in that
    // place would be taken as part of the number.
    signos.replace("Ruiz", "R\xB0iz");
    const QByteArray unicode = Ajeno(QStringLiteral("plantilla-productores-acentos-excel-unicode.txt"));
    // UTF-16 uses two bytes per unit, so dropping the last byte leaves half a unit at the end.
    for (const QByteArray &bytes : {signos, unicode.left(unicode.size() - 1)}) {
        LimpiaMensajes();
        QFile f(Ruta(QStringLiteral("mal.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(l.LeePlantillaProductores(f.fileName()), 0);
        EXPECT_TRUE(l.Productores.isEmpty());
        // One message per file: it begins with the path, so the user knows which file failed, and
        // mentions UTF-16 in both cases.
        ASSERT_EQ(TextosMensajes().size(), 1);
        EXPECT_TRUE(TextosMensajes()[0].startsWith(QStringLiteral("No se puede leer el fichero ") + f.fileName()));
        EXPECT_TRUE(TextosMensajes()[0].contains(QLatin1String("UTF-16")) ) << TextosMensajes()[0].toStdString();
    }
}

TEST_F(LecturaParcelas, PlantillasGuardadasPorLibreOfficeYGnumeric)
{
    // The UHC is the one column whose expected value depends on the format: a workbook keeps the
    // comma of "Norte, 2", and a text file gives "Norte. 2".
    const struct {
        const char *nombre;
        const char *uhc;   // text files turn every "," of a field into "."
    } casos[] = {{"plantilla-parcelas-libreoffice.xls", "Norte, 2"},
                 {"plantilla-parcelas-gnumeric-biff7.xls", "Norte, 2"},
                 {"plantilla-parcelas-libreoffice-comillas.csv", "Norte. 2"},
                 {"plantilla-parcelas-libreoffice-tabuladores.txt", "Norte. 2"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        LimpiaMensajes();
        ASSERT_EQ(l.LeePlantillaParcelas(RutaAjeno(QString::fromLatin1(c.nombre)), bd), 1);
        EXPECT_TRUE(Lineas(l.Incidencias).isEmpty()) << Lineas(l.Incidencias).join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(Textos(l.Recintos, 13),
                  (QStringList{QStringLiteral("41-001-012-00023-01-00"), QStringLiteral("41-001-012-00024-01-00"),
                               QStringLiteral("41-001-012-00025-01-00")}));
        // 1,5+1 and 1/3 computed, 1234,5678 as typed.
        EXPECT_EQ(Textos(l.Recintos, 7), (QStringList{QStringLiteral("2,5"), QStringLiteral("1234,5678"),
                                                      QStringLiteral("0,333333333333333")}));
        EXPECT_EQ(Textos(l.Recintos, 9), (QStringList{QString::fromUtf8(c.uhc), QStringLiteral("UHC-1"), QString()}));
        // The parcel name loses its comma in the four files, workbooks included. The other two
        // rows have no name of their own and show the producer's.
        EXPECT_EQ(Textos(l.Recintos, 2), (QStringList{QStringLiteral("Olivar. Norte"), QStringLiteral("Ana García Ruiz"),
                                                      QStringLiteral("Aceites SL")}));
        EXPECT_EQ(Textos(l.Recintos, 10), (QStringList(3, QStringLiteral("Olivo de prueba"))));
        // The first two enclosures belong to this parcel: 2,5 + 1234,5678 = 1237,0678, with no
        // rounding of the decimals.
        EXPECT_EQ(l.Parcelas.Busca(QStringLiteral("K12345678Z1"))->Col(6), QStringLiteral("1237,0678"));
        EXPECT_EQ(l.Parcelas.Busca(QStringLiteral("KB123456785"))->Col(6), QStringLiteral("0,333333333333333"));
    }
}

// The parcels template of valores.txt, its UHC in row 4 a text formula and
// its surface in row 5 =1/3, as each program saves it. A formula's row reads
// what the spreadsheet shows; where the file does not hold the value, the
// row is refused naming the cell, not read as empty or 0.
TEST_F(LecturaParcelas, UnaFormulaDaLoQueMuestraLaHojaOSuFilaSeRechaza)
{
    // Common ending of the incidents for a formula without a stored value; the row and cell are
    // put in front of it.
    const QString sinValor = QStringLiteral(
        "|Su valor es el de una fórmula que el fichero no guarda (ábralo y guárdelo de nuevo en la hoja de cálculo)|k3");
    // V is the 22nd column, the UHC, and J the 10th, the surface. The incident names the cell as
    // the spreadsheet does, so the user can find it.
    const QString v4 = QStringLiteral("4|Celda V4") + sinValor, j5 = QStringLiteral("5|Celda J5") + sinValor;
    const QStringList codigos{QStringLiteral("41-001-012-00023-01-00"), QStringLiteral("41-001-012-00024-01-00"),
                              QStringLiteral("41-001-012-00025-01-00")};
    const QStringList superficies{QStringLiteral("2,5"), QStringLiteral("0,333333333333333"), QStringLiteral("1234,5678")};
    const QStringList uhcs{QStringLiteral("UHC-3"), QStringLiteral("UHC-1"), QStringLiteral("UHC-2")};
    const struct {
        const char *nombre;
        QStringList incidencias;
        // Indices into the three lists above. {2} means that rows 4 and 5 were refused and row 6
        // was read; {1, 2} that just row 4 was refused.
        QList<int> leidas;   // rows read, from 0 for row 4
    } casos[] = {
        {"plantilla-parcelas-formulas-openpyxl.xlsx", {v4, j5}, {2}},
        {"plantilla-parcelas-formulas-xlsxwriter.xlsx", {v4, j5}, {2}},
        {"plantilla-parcelas-formulas-libreoffice.xls", {v4}, {1, 2}},
        {"plantilla-parcelas-formulas-libreoffice.xlsx", {}, {0, 1, 2}},
        {"plantilla-parcelas-formulas-calc.xls", {}, {0, 1, 2}},
        {"plantilla-parcelas-formulas-calc.xlsx", {}, {0, 1, 2}},
        {"plantilla-parcelas-formulas-gnumeric.xls", {}, {0, 1, 2}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        LimpiaMensajes();
        ASSERT_EQ(l.LeePlantillaParcelas(RutaAjeno(QString::fromLatin1(c.nombre)), bd), 1);
        EXPECT_EQ(Lineas(l.Incidencias), c.incidencias);
        QStringList codigo, superficie, uhc;
        // Builds the expected columns from the rows that must survive, in file order, so a refused
        // row has to be missing from the three columns alike.
        for (int i : c.leidas) {
            codigo << codigos[i];
            superficie << superficies[i];
            uhc << uhcs[i];
        }
        EXPECT_EQ(Textos(l.Recintos, 13), codigo);
        EXPECT_EQ(Textos(l.Recintos, 7), superficie);
        EXPECT_EQ(Textos(l.Recintos, 9), uhc);
    }
}

// A template behind a hidden sheet of lists or an instructions sheet, or
// under a note in A1, is found by its title, and its rows keep the
// spreadsheet's numbers; a workbook without it is refused, saying where the
// title was looked for.
TEST_F(LecturaParcelas, LaPlantillaSeBuscaPorSuTituloEnCadaHoja)
{
    // The postal code typed 04001 into a 00000 cell, or 4001 into a General one.
    const struct {
        const char *nombre, *postal;
    } productores[] = {
        {"plantilla-productores-hoja-oculta-openpyxl.xlsx", "4001"},
        {"plantilla-productores-hoja-oculta-libreoffice.xls", "4001"},
        {"plantilla-productores-instrucciones-xlsxwriter.xlsx", "04001"},
        {"plantilla-productores-instrucciones-gnumeric.xls", "04001"},
        {"plantilla-productores-instrucciones-calc.xlsx", "04001"},
        {"plantilla-productores-instrucciones-calc.xls", "04001"},
    };
    for (const auto &c : productores) {
        SCOPED_TRACE(c.nombre);
        LimpiaMensajes();
        // A new reader for each workbook, which leaves the producers of l in place for the parcels
        // read afterwards.
        LecturaWeb w;
        ASSERT_EQ(w.LeePlantillaProductores(RutaAjeno(QString::fromLatin1(c.nombre))), 1);
        EXPECT_TRUE(TextosMensajes().isEmpty()) << TextosMensajes().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(Lineas(w.Incidencias).isEmpty()) << Lineas(w.Incidencias).join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(Textos(w.Productores, 0), (QStringList{QStringLiteral("Aceites del Sur. SL"), QStringLiteral("Ana García Ruiz")}));
        const ElementoWeb *ana = w.Productores.Busca(QStringLiteral("K12345678Z"));
        ASSERT_TRUE(ana);
        EXPECT_EQ(ana->Col(4), QStringLiteral("C/ Mayor. 1"));
        // The postal code follows the cell: a number in a General cell arrives as "4001" and is
        // not padded.
        EXPECT_EQ(ana->Col(10), QString::fromLatin1(c.postal));
        EXPECT_EQ(w.Productores.Busca(QStringLiteral("KB12345678"))->Col(10), QStringLiteral("41002"));
    }

    LimpiaMensajes();
    // With the title in A2 the data begin at row 5 instead of 4. The incident's 8 is therefore the
    // row the user sees in the sheet, not one counted from the title.
    ASSERT_EQ(l.LeePlantillaParcelas(RutaAjeno(QStringLiteral("plantilla-parcelas-titulo-a2-libreoffice.xlsx")), bd), 1);
    EXPECT_EQ(Lineas(l.Incidencias), QStringList{QStringLiteral("8|Superficie|Falta|k3")});
    EXPECT_EQ(Textos(l.Recintos, 13),
              (QStringList{QStringLiteral("41-001-012-00023-01-00"), QStringLiteral("41-001-012-00024-01-00"),
                           QStringLiteral("41-001-012-00025-01-00")}));
    EXPECT_EQ(Textos(l.Recintos, 9), (QStringList{QStringLiteral("UHC-3"), QStringLiteral("UHC-1"), QStringLiteral("UHC-2")}));

    // The second workbook is a valid template of the other kind, so what refuses it is the title.
    // The message lists the sheets searched, the one of lists among them, and its wording changes
    // between one sheet and several.
    const struct {
        bool parcelas;
        const char *nombre;
        QString mensaje;
    } ajenos[] = {
        {false, "libro-libreoffice.xlsx",
         LeeLiteral(QStringLiteral("ImpZELTw03"))
             + QStringLiteral("\r\nSe ha buscado «PLANTILLA DE PRODUCTORES» al principio de las celdas A1 a A10 de la "
                              "hoja Hoja1.")},
        {true, "plantilla-productores-hoja-oculta-openpyxl.xlsx",
         LeeLiteral(QStringLiteral("ImpZELTw04"))
             + QStringLiteral("\r\nSe ha buscado «PLANTILLA DE PARCELAS» al principio de las celdas A1 a A10 de las "
                              "hojas Listas, Productores.")},
    };
    for (const auto &c : ajenos) {
        SCOPED_TRACE(c.nombre);
        LimpiaMensajes();
        const QString ruta = RutaAjeno(QString::fromLatin1(c.nombre));
        // Both readers return 0 on refusal, so one expectation serves the two kinds of template.
        EXPECT_EQ(c.parcelas ? l.LeePlantillaParcelas(ruta, bd) : l.LeePlantillaProductores(ruta), 0);
        EXPECT_EQ(TextosMensajes(), QStringList{c.mensaje});
    }
}
