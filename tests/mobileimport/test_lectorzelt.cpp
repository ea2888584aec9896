/*
 * Builds application files as lists of fixed-width record lines, has LectorZELT read them from
 * memory and compares the resulting ModeloZELT with expected texts, down to separators and blanks.
 * The free function Lee is the usual path: it makes a fresh reader for a context, joins the lines
 * into bytes with Fichero, and returns success, model, error and warnings together. The first crop
 * read is the one thing a caller can carry from one such reading to the next, through a pointer.
 * Good files check values, order and grouping into parcels; bad ones check the exact message and
 * that the model stays empty. The last test damages a good file at random and checks rules that
 * hold for whatever is still accepted.
 */
#include "ajenos.h"
#include "pruebazelt.h"

#include "platform/mensajes.h"

#include <QFile>

#include <random>

namespace {

// Everything one reading leaves behind, copied out of the reader so that it outlives it. A warning
// does not mean failure: ok can be true with avisos filled, whereas a refused file has ok false
// and its reason in error.
struct Lectura {
    bool ok = false;
    ModeloZELT m;
    QString error;
    QList<AvisoZELT> avisos;
};

// Reads the lines with a new reader, so nothing but *primer passes from one call to another. The
// pointer works both ways: its text is put into the reader before the reading and fetched back
// afterwards, also when the file was refused. That lets a test see whether a refusal changed it.
// Without the pointer the reader starts from its own initial value.
Lectura Lee(const QStringList &lineas, const ContextoZELT &ctx, QString *primer = nullptr)
{
    LectorZELT lector(ctx);
    if (primer)
        lector.PrimerCultivo = *primer;
    Lectura r;
    r.ok = lector.LeeContenido(Fichero(lineas), r.m);
    r.error = lector.Error();
    r.avisos = lector.Avisos();
    if (primer)
        *primer = lector.PrimerCultivo;
    return r;
}

// Joins key and display name in the order of the model's list, so that one comparison covers the
// sorting, the keys and the numbering of equal names.
QStringList Claves(const QList<ProductorZELT> &l)
{
    QStringList r;
    for (const auto &p : l)
        r << p.Clave + QLatin1Char('|') + p.Nombre;
    return r;
}

// The land reference shared by the default enclosures, completed with a two-digit enclosure.
// SIGPAC("01") gives "23-050-001-00010-01"; its last three groups are what the model keeps as
// PolParcRecinto, and a parcel code adds one more group, as in "-A".
QString SIGPAC(const QString &recinto)
{
    return QStringLiteral("23-050-001-00010-") + recinto;
}

} // namespace

class LectorZELTPrueba : public PruebaZELT
{
protected:
    // Reads the sample file again at each call, in the context of crop 2. That number decides
    // which parcels come out marked for import, so the expected marks change if it does.
    Lectura LeeOlivar() { return Lee(FicheroOlivar(), Contexto(2)); }
};

// The expected province and certification body names are looked up from codes. The empty warning
// list matters as much as the names, because an unknown certification body or a bad province is
// reported there while the reading still succeeds.
TEST_F(LectorZELTPrueba, ElOperadorDeLaCabecera)
{
    const Lectura r = LeeOlivar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.avisos.isEmpty());
    const OperadorZELT &o = r.m.Operador;
    EXPECT_TRUE(o.Leido);
    EXPECT_EQ(o.CodProvincia, "41");
    EXPECT_EQ(o.CodCA, "01");
    EXPECT_EQ(o.Provincia, "Sevilla");
    EXPECT_EQ(o.Nombre, "JUAN");
    EXPECT_EQ(o.Apellido1, "PÉREZ");
    EXPECT_EQ(o.Apellido2, "GÓMEZ");
    EXPECT_EQ(o.NombreCompleto, "JUAN PÉREZ GÓMEZ");
    EXPECT_EQ(o.CifNif, "12345678Z");
    EXPECT_EQ(o.Direccion, "C/ REAL 5");
    EXPECT_EQ(o.CodigoPostal, "41001");
    EXPECT_EQ(o.ProvinciaDomicilio, "Sevilla");
    EXPECT_EQ(o.Municipio, "Sevilla");
    EXPECT_EQ(o.Telefono, "954000000");
    EXPECT_EQ(o.Fax, "954000001");
    EXPECT_EQ(o.Correo, "juan@example.org");
    EXPECT_EQ(o.CodEmpresaCert, "TSTCERT1");
    EXPECT_EQ(o.EmpresaCert, "Certificadora de Prueba, S.L.");
    EXPECT_EQ(o.CodAPI, "No");
    EXPECT_EQ(o.NumeroVADAD, "");

    // Not an API: the operator is also a producer, filled from the header.
    const ProductorZELT *op = r.m.Productor(QStringLiteral("K0000"));
    // ASSERT and not EXPECT, because the pointer is dereferenced next: Productor gives a null
    // pointer for a key the model lacks.
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Textos(), (QStringList{"JUAN PÉREZ GÓMEZ", "12345678Z", "Sevilla", "Sevilla", "C/ REAL 5",
                                         "954000000", "954000001", "JUAN", "PÉREZ", "GÓMEZ", "41001"}));
}

// Three departures from the usual header at once: a company, an API written with a lower-case "s",
// and a certification body that is in no table. The last one leaves EmpresaCert empty and adds a
// warning, but the file is still accepted. The warning text is compared exactly, with its trailing
// blank.
TEST_F(LectorZELTPrueba, UnaEmpresaUnApiYUnaCertificadoraDesconocida)
{
    Solicitante s;
    s.tipo = QStringLiteral("J");
    s.nombre = QStringLiteral("OLIVAREROS SCA");
    s.api = QStringLiteral("s");
    s.certificadora = QStringLiteral("NINGUNA");
    const Lectura r = Lee({s.Linea(), LineaVersion(QStringLiteral("2.0.2")),
                           Productor(QStringLiteral("0000"), QStringLiteral("J"), QStringLiteral("SOCIO"))}, Contexto(2));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Surnames are read for natural persons only: the name and two blanks.
    EXPECT_EQ(r.m.Operador.NombreCompleto, "OLIVAREROS SCA  ");
    EXPECT_EQ(r.m.Operador.Apellido1, "");
    EXPECT_EQ(r.m.Operador.CodAPI, "Si");
    EXPECT_EQ(r.m.Operador.EmpresaCert, "");
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.avisos[0].texto, "No se encuentra Empresa de control ");
    EXPECT_EQ(r.avisos[0].estilo, Mensajes::vbOKOnly);
    // An API is no producer, so a producer "0000" is no clash.
    EXPECT_EQ(Claves(r.m.Productores), QStringList{"K0000|SOCIO"});
}

// Display names must be unique, and the expected ones stay different even when case is ignored.
// K0003 holds "agro sur sl (2)", so "AGRO SUR SL (2)" would clash with it, and K0004 gets a
// further number added to the name already numbered: "AGRO SUR SL (2) (3)". The keys keep the
// codes of the file and do not follow the sorted order.
TEST_F(LectorZELTPrueba, LosProductoresConNombresUnicos)
{
    const Lectura r = LeeOlivar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Sorted by display name as the list sorts texts (capitals first).
    EXPECT_EQ(Claves(r.m.Productores),
              (QStringList{"K0002|AGRO SUR SL", "K0004|AGRO SUR SL (2) (3)", "K0001|ANA RUIZ SOLA",
                           "K0000|JUAN PÉREZ GÓMEZ", "K0003|agro sur sl (2)"}));
    EXPECT_EQ(r.m.Productor(QStringLiteral("K0001"))->Textos(),
              (QStringList{"ANA RUIZ SOLA", "11111111H", "Jaén", "Jaén", "CAMINO VIEJO 3", "953111111", "953111112",
                           "ANA", "RUIZ", "SOLA", "23001"}));
    // A company keeps its surname columns.
    EXPECT_EQ(r.m.Productor(QStringLiteral("K0002"))->Textos(),
              (QStringList{"AGRO SUR SL", "B41000001", "Sevilla", "Sevilla", "CAMINO VIEJO 3", "953111111",
                           "953111112", "AGRO SUR SL", "X1", "Y1", "23001"}));
}

// Technicians stay in a list whose order is checked by index, while crop units are looked up by
// key.
TEST_F(LectorZELTPrueba, LosTecnicosYLasUnidadesDeCultivo)
{
    const Lectura r = LeeOlivar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.m.Tecnicos.size(), 3);
    EXPECT_EQ(r.m.Tecnicos[0].Clave, "K0001");
    EXPECT_EQ(r.m.Tecnicos[0].Textos(),
              (QStringList{"MORA PAZ, LUIS", "22222222J", "Consultoría o Empresa Externa", "ASESORES OLIVA SL",
                           "B12345678", "LUIS", "MORA", "PAZ"}));
    // The text is first surname, blank, second surname, comma, blank, name. With both surnames
    // empty the separators remain, which gives " , EVA" with its leading blank. It must not be
    // trimmed here, because the enclosures and parcels repeat the same text.
    EXPECT_EQ(r.m.Tecnicos[1].Texto, " , EVA");
    EXPECT_EQ(r.m.Tecnicos[1].Tipo, "Personal Contratado");
    EXPECT_EQ(r.m.Tecnicos[2].Tipo, "OTRO");
    EXPECT_EQ(r.m.UHC.value(QStringLiteral("K0001")), "UHC NORTE");
    EXPECT_EQ(r.m.UHC.value(QStringLiteral("K0002")), "UHC SUR");
}

// Clave numbers the enclosures as they were read, while the list is sorted by Codigo: "K", two
// characters of crop, four of producer, ten of order number and then the land reference. The fixed
// widths make a plain text comparison sort by crop first, then producer, then order. A "-" comes
// before the digits, hence "-1" ahead of "02" and "07".
TEST_F(LectorZELTPrueba, LosRecintosOrdenadosPorSuClave)
{
    const Lectura r = LeeOlivar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.m.Recintos.size(), 5);
    QStringList filas;
    for (const RecintoZELT &e : r.m.Recintos)
        filas << e.Clave;
    // The unknown crop ("-1") sorts first, the vineyard ("07") last; the
    // lower-case record, blank and foreign lines count as read.
    EXPECT_EQ(filas, (QStringList{"K5", "K1", "K2", "K3", "K4"}));

    // From here on the indexes are those of the sorted list, so index 1 is the enclosure with key
    // K1 and index 0 the one with key K5.
    const RecintoZELT &a = r.m.Recintos[1];
    EXPECT_EQ(a.Textos(),
              (QStringList{"ANA RUIZ SOLA", "0000000001", "OLIVAR NORTE", "Jaén", "Jaén", "001-00010-01", "07", "2,5",
                           "MORA PAZ, LUIS", "UHC NORTE", "Olivo de prueba", "K0001",
                           QStringLiteral("K") + "02" + "0001" + "0000000001" + SIGPAC("01"), SIGPAC("01") + "-A",
                           "", "", ""}));
    EXPECT_EQ(a.ReferenciaSIGPAC(), SIGPAC("01"));
    EXPECT_DOUBLE_EQ(a.Superficie, 2.5);
    // 25000 m² of a crop kept in hectares.
    EXPECT_EQ(r.m.Recintos[2].TextoSuperficie, "2,5");
    EXPECT_EQ(r.m.Recintos[2].PolParcRecinto, "001-00010-02");
    EXPECT_EQ(r.m.Recintos[3].Subrecinto, "12");
    EXPECT_EQ(r.m.Recintos[3].TextoSuperficie, "1,25");

    const RecintoZELT &vid = r.m.Recintos[4];
    EXPECT_EQ(vid.Productor, "AGRO SUR SL");
    EXPECT_EQ(vid.Codigo, QStringLiteral("K") + "07" + "0002" + "0000000003" + SIGPAC("01"));
    EXPECT_EQ(vid.Subrecinto, "");
    EXPECT_EQ(vid.Tecnico, "");
    EXPECT_EQ(vid.CodST, "");
    EXPECT_EQ(vid.UHC, "");
    EXPECT_EQ(vid.Identificacion, "VIÑA");
    EXPECT_EQ(vid.Especie, "Vid de prueba");

    // A crop missing from the table does not refuse the enclosure: it keeps its technician, gets
    // "-1" in its code and has no species name.
    const RecintoZELT &sin = r.m.Recintos[0];
    EXPECT_EQ(sin.Codigo.mid(1, 2), "-1");
    EXPECT_EQ(sin.Especie, "");
    EXPECT_EQ(sin.Tecnico, " , EVA");
    EXPECT_EQ(sin.CodST, "K0002");
    EXPECT_TRUE(r.m.VariosCultivos);
}

// Parcels by parcel code: a code met again after another joins its parcel,
// and each parcel totals its own enclosures only.
TEST_F(LectorZELTPrueba, LasParcelasPorCodigoConSuSuperficie)
{
    const Lectura r = LeeOlivar();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Five enclosures make four parcels because K1 and K3 share one. Parcel keys are not enclosure
    // keys: they follow the place of the parcel's first enclosure in the sorted list. That list
    // gives D, A, B, A, C, so D is K1, A is K2, B is K3, the second A uses up place 4 and C
    // becomes K5. The parcels are then listed by producer name.
    ASSERT_EQ(r.m.Parcelas.size(), 4);
    QStringList vistas;
    for (const ParcelaZELT &p : r.m.Parcelas)
        vistas << QStringList{p.Clave, p.Productor, p.CodigoParcela.right(1), p.TextoSuperficie,
                              p.Importar ? "S" : "", QString::number(p.Icono)}
                      .join(QLatin1Char('|'));
    // The surface of parcel A is 2.5 + 1.25 = 3.75, from its two enclosures. The mark "S" appears
    // on crop 2, the crop of the context. The picture is the crop number plus one, so 2 gives 3
    // and 7 gives 8, and 0 stands for a crop without number.
    EXPECT_EQ(vistas, (QStringList{"K5|AGRO SUR SL|C|0,75||8", "K1|AGRO SUR SL (2) (3)|D|3||0",
                                   "K2|ANA RUIZ SOLA|A|3,75|S|3", "K3|ANA RUIZ SOLA|B|2,5|S|3"}));
    const ParcelaZELT &a = r.m.Parcelas[2];
    EXPECT_EQ(a.Textos(), (QStringList{"ANA RUIZ SOLA", "0000000001", "OLIVAR NORTE", "Jaén", "Jaén",
                                       SIGPAC("01") + "-A", "3,75", "MORA PAZ, LUIS", "UHC NORTE", "Olivo de prueba",
                                       "K0001", "0001", "S", "", "", ""}));
    // Recintos holds indexes into the model's sorted enclosure list, not keys. Sorting that list
    // again after the parcels are built would make them point at other enclosures.
    QStringList deA;
    for (int i : a.Recintos)
        deA << r.m.Recintos[i].Clave;
    EXPECT_EQ(deA, (QStringList{"K1", "K3"}));
    // A crop the app table lacks gives no number, no picture and no mark.
    EXPECT_EQ(r.m.Parcelas[1].NumeroCultivo, "");
    EXPECT_EQ(r.m.Parcelas[0].NumeroCultivo, "07");
}

// Two producers (or two crops) that gave their parcels the same code: each
// parcel keeps its own enclosures, producer, technician and surface.
TEST_F(LectorZELTPrueba, UnCodigoDeParcelaDeDosProductores)
{
    // Both added enclosures keep the default parcel code ending in "01-A" although they are
    // enclosures 05 and 06, so the code alone would put four enclosures in one parcel of 2.5 +
    // 1.25 + 3 + 2.5 = 9.25 hectares. Producer and crop have to take part in the grouping to give
    // 3.75, 3 and 2.5.
    QStringList f = FicheroOlivar();
    Recinto otro;
    otro.productor = QStringLiteral("0002");
    otro.tecnico = QStringLiteral("0003");
    otro.entero = QStringLiteral("3");
    otro.decimales.clear();
    otro.recinto = QStringLiteral("05");
    Recinto otroCultivo;
    otroCultivo.cultivo = QStringLiteral("TSTVID");
    otroCultivo.recinto = QStringLiteral("06");
    f << otro.Linea() << otroCultivo.Linea();
    const Lectura r = Lee(f, Contexto(2));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList deA;
    for (const ParcelaZELT &p : r.m.Parcelas) {
        if (p.CodigoParcela != SIGPAC("01") + "-A")
            continue;
        QStringList claves;
        for (int i : p.Recintos)
            claves << r.m.Recintos[i].PolParcRecinto.right(2);
        deA << QStringList{p.Productor, p.Cultivo, p.Tecnico, p.TextoSuperficie, claves.join(QLatin1Char(' '))}.join('|');
    }
    // Sorted here because this test is about what each parcel holds; the order of the parcels in
    // the model is checked elsewhere.
    deA.sort();
    EXPECT_EQ(deA, (QStringList{"AGRO SUR SL|Olivo de prueba|LARA SANZ, PEPE|3|05",
                                "ANA RUIZ SOLA|Olivo de prueba|MORA PAZ, LUIS|3,75|01 03",
                                "ANA RUIZ SOLA|Vid de prueba|MORA PAZ, LUIS|2,5|06"}));
}

// The context of crop 14 takes another path through the reader: versions 1.0.x, pasture records
// and a single technician. The second pasture enclosure gives its surface in square metres, 50000,
// which becomes 5 hectares.
TEST_F(LectorZELTPrueba, LosPastosDeUnaVADAD)
{
    Solicitante s;
    s.tipo = QStringLiteral("J");
    s.nombre = QStringLiteral("VADAD SIERRA NORTE");
    s.cif = QStringLiteral("G41123456");
    Pasto p1;
    Pasto p2 = p1;
    p2.recinto = QStringLiteral("04");
    p2.subrecinto.clear();
    p2.entero = QStringLiteral("50000");
    p2.decimales.clear();
    p2.unidad = QStringLiteral("m2.");
    const Lectura r = Lee({s.Linea(), LineaVersion(QStringLiteral("1.0.6")),
                           Tecnico(QStringLiteral("0007"), QStringLiteral("E"), QStringLiteral("ROSA"),
                                   QStringLiteral("VERA"), QStringLiteral("LUZ")),
                           Productor(QStringLiteral("0001"), QStringLiteral("F"), QStringLiteral("ANA"),
                                     QStringLiteral("RUIZ"), QStringLiteral("SOLA")),
                           p1.Linea(), p2.Linea()}, Contexto(14));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The VADAD code from the fifth character of a CIF; no certification
    // body and no operator-producer in this mode.
    EXPECT_EQ(r.m.Operador.NumeroVADAD, "23456");
    EXPECT_EQ(r.m.Operador.CodAPI, "");
    EXPECT_TRUE(r.avisos.isEmpty());
    EXPECT_EQ(Claves(r.m.Productores), QStringList{"K0001|ANA RUIZ SOLA"});
    ASSERT_EQ(r.m.Tecnicos.size(), 1);
    // The file calls this technician 0007, but in this mode he is stored under K0001. Pasture
    // enclosures refer to technician 0001, so their CodST finds him whatever code his record has.
    EXPECT_EQ(r.m.Tecnicos[0].Clave, "K0001");
    EXPECT_EQ(r.m.Tecnicos[0].Tipo, "SERVICIO TÉCNICO EXTERNO");

    ASSERT_EQ(r.m.Recintos.size(), 2);
    const RecintoZELT &e = r.m.Recintos[0];
    // The expected Codigo pads the four-character order "0012" with six zeros, which brings it to
    // the ten characters that the other crops use and keeps the sort by text valid. The
    // subenclosure appears in two forms: "05" as a value of its own, and as the raw two-character
    // field "5 " at the end of the parcel code.
    const QString sigpac = QStringLiteral("41-091-002-00020-03");
    EXPECT_EQ(e.Textos(), (QStringList{"ANA RUIZ SOLA", "0012", "PARCELA-0012", "Sevilla", "Sevilla", "002-00020-03",
                                       "05", "10,5", "VERA LUZ, ROSA", "", "Dehesa", "K0001",
                                       QStringLiteral("K14") + "0001" + "000000" + "0012" + sigpac, sigpac + "-5 ",
                                       "", "", ""}));
    // A blank subenclosure still fills its two places in the parcel code, hence the two trailing
    // blanks, while the separate value is empty.
    EXPECT_EQ(r.m.Recintos[1].CodigoParcela, "41-091-002-00020-04-  ");
    EXPECT_EQ(r.m.Recintos[1].Subrecinto, "");
    EXPECT_EQ(r.m.Recintos[1].TextoSuperficie, "5");

    // Every pasture enclosure a parcel of its own, marked, with its own
    // surface.
    ASSERT_EQ(r.m.Parcelas.size(), 2);
    EXPECT_EQ(r.m.Parcelas[0].TextoSuperficie, "10,5");
    EXPECT_EQ(r.m.Parcelas[1].TextoSuperficie, "5");
    for (const ParcelaZELT &p : r.m.Parcelas) {
        EXPECT_TRUE(p.Importar);
        EXPECT_EQ(p.Icono, 15);
        EXPECT_EQ(p.Cultivo, "Dehesa");
    }
}

TEST_F(LectorZELTPrueba, ElNumeroVADADDeUnNifODeNinguno)
{
    // Five characters are taken in each filled case, from a start that depends on the first
    // character. A leading digit means from the fourth character and without the final letter:
    // "12345678Z" gives "45678". A leading letter means from the fifth: "B1234567X" gives "4567X".
    // An empty identifier gives an empty number and no error.
    const struct {
        const char *cif, *numero;
    } casos[] = {{"12345678Z", "45678"}, {"B1234567X", "4567X"}, {"", ""}};
    for (const auto &[cif, numero] : casos) {
        Solicitante s;
        s.cif = QString::fromUtf8(cif);
        const Lectura r = Lee({s.Linea(), LineaVersion(QStringLiteral("1.0.5"))}, Contexto(14));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.m.Operador.NumeroVADAD, QString::fromUtf8(numero)) << cif;
    }
}

// Crops 9 and 10 keep square metres; cycles only for horticultural crops.
TEST_F(LectorZELTPrueba, LasHorticolasEnMetrosYConCiclos)
{
    // Three enclosures of one producer that differ in crop and in the tail of the parcel code, so
    // they form three parcels. The tomato's 1.5 hectares become 15000 square metres, the
    // carnation's 250 are already in square metres and stay, and the olive keeps 1.5. The copies
    // inherit the tomato's cycles on purpose: the olive and the carnation must drop them.
    Recinto tomate;
    tomate.cultivo = QStringLiteral("TSTTOM");
    tomate.entero = QStringLiteral("1");
    tomate.ciclo1 = QStringLiteral("TSTTOM");
    tomate.ciclo3 = QStringLiteral("TSTPIM");
    Recinto clavel = tomate;
    clavel.cultivo = QStringLiteral("TSTCLA");
    clavel.entero = QStringLiteral("250");
    clavel.decimales.clear();
    clavel.unidad = QStringLiteral("M2.");
    clavel.resto = QStringLiteral("B");
    Recinto olivo = tomate;
    olivo.cultivo = QStringLiteral("TSTOLI");
    olivo.resto = QStringLiteral("C");
    const Lectura r = Lee({Solicitante().Linea(), LineaVersion(QStringLiteral("2.0.5")),
                           Productor(QStringLiteral("0001"), QStringLiteral("J"), QStringLiteral("HUERTA SL")),
                           Tecnico(QStringLiteral("0001"), QStringLiteral("E"), QStringLiteral("A"),
                                   QStringLiteral("B"), QStringLiteral("C")),
                           tomate.Linea(), clavel.Linea(), olivo.Linea()}, Contexto(10));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList sup;
    for (const RecintoZELT &e : r.m.Recintos)
        sup << e.Especie + QLatin1Char('|') + e.TextoSuperficie + QLatin1Char('|') + e.Ciclo1 + QLatin1Char('|')
                   + e.Ciclo2 + QLatin1Char('|') + e.Ciclo3;
    EXPECT_EQ(sup, (QStringList{"Olivo de prueba|1,5|||", "Clavel de prueba|250|||",
                                "Tomate de prueba|15000|Tomate de prueba||Pimiento de prueba"}));
    ASSERT_EQ(r.m.Parcelas.size(), 3);
    // The parcels come out in the order of their crops here, so the tomato is last. It is the crop
    // of the context and therefore the marked one, and it takes its cycles from its enclosure,
    // with the unused second cycle left empty.
    const ParcelaZELT &hort = r.m.Parcelas[2];
    EXPECT_TRUE(hort.Importar);
    EXPECT_EQ(hort.Ciclo1, "Tomate de prueba");
    EXPECT_EQ(hort.Ciclo2, "");
    EXPECT_EQ(hort.Ciclo3, "Pimiento de prueba");
    EXPECT_FALSE(r.m.Parcelas[0].Importar);
}

// Which versions are accepted depends on the crop of the context: 1.0.6 is refused for crop 2 and
// 2.0.5 for crop 14. The accepted ones are a list and not a range, since 2.0.9 and 2.1.0 lie
// between 2.0.8 and 3.0.0 and are refused, although the message names just the two ends.
TEST_F(LectorZELTPrueba, LasVersionesAceptadas)
{
    const QStringList zelt{"2.0.2", "2.0.3", "2.0.4", "2.0.5", "2.0.6", "2.0.7",
                           "2.0.8", "3.0.0", "3.0.1", "3.0.2", "3.0.3", "3.0.4"};
    for (const QString &v : zelt)
        EXPECT_TRUE(Lee(FicheroOlivar(v), Contexto(2)).ok) << v.toStdString();
    // A header and a version line are enough for a file to be accepted; it need not hold any
    // producer or enclosure.
    for (const QString v : {"1.0.5", "1.0.6"})
        EXPECT_TRUE(Lee({Solicitante().Linea(), LineaVersion(v)}, Contexto(14)).ok) << v.toStdString();

    const QString mensajeZELT = QStringLiteral("El fichero debe ser de la versión 2.0.2 a 3.0.4");
    const QString mensajeVADAD = QStringLiteral("Esta version del Parvel solo admite ficheros del programa de "
                                                "solicitud de VADAD de la versión 1.0.5 ó 1.0.6\rActualice a la "
                                                "nueva versión del Parvel");
    const struct {
        short cultivo;
        QString linea2;
        QString mensaje;
    } rechazos[] = {
        {2, LineaVersion("2.0.9"), mensajeZELT},
        {2, LineaVersion("2.1.0"), mensajeZELT},
        {2, LineaVersion("1.0.6"), mensajeZELT},
        // Shifted by one character.
        {2, QStringLiteral("VER  3.0.4"), mensajeZELT},
        {2, QStringLiteral("VER"), mensajeZELT},
        {14, LineaVersion("2.0.5"), mensajeVADAD},
        {14, LineaVersion("1.0.7"), mensajeVADAD},
    };
    for (const auto &c : rechazos) {
        const Lectura r = Lee({Solicitante().Linea(), c.linea2}, Contexto(c.cultivo));
        EXPECT_FALSE(r.ok) << c.linea2.toStdString();
        EXPECT_EQ(r.error, c.mensaje) << c.linea2.toStdString();
    }
}

// The province of application is two digits from 00 to 52; another one
// stops the header's reading, said with a warning, but not the file's: the
// records are read, with an empty operator.
TEST_F(LectorZELTPrueba, LaProvinciaDeLaSolicitud)
{
    // "00" and "52" are the two ends of the range and "53" the first value past it. The others are
    // two characters wide but not two digits, so a conversion that stops at the first letter or
    // takes a sign would let some of them through.
    for (const QString prov : {"00", "52", "41", "53", "5A", "0A", "  ", "-1"}) {
        Solicitante s;
        s.provinciaSolicitud = prov;
        QStringList f = FicheroOlivar();
        f[0] = s.Linea();
        const Lectura r = Lee(f, Contexto(2));
        const bool valida = prov == "00" || prov == "52" || prov == "41";
        ASSERT_TRUE(r.ok) << prov.toStdString() << r.error.toStdString();
        EXPECT_EQ(r.m.Recintos.size(), 5) << prov.toStdString();
        EXPECT_FALSE(r.m.Productores.isEmpty()) << prov.toStdString();
        if (valida) {
            EXPECT_TRUE(r.avisos.isEmpty());
            EXPECT_TRUE(r.m.Operador.Leido);
            EXPECT_EQ(r.m.Operador.CodProvincia, prov);
            // The operator enters the producers as K0000 once the header has been read. A rejected
            // province therefore takes away this producer too, and not just the operator's own
            // data.
            EXPECT_NE(r.m.Productor(QStringLiteral("K0000")), nullptr);
            continue;
        }
        ASSERT_EQ(r.avisos.size(), 1) << prov.toStdString();
        EXPECT_EQ(r.avisos[0].texto, "Error al leer Código Provincia");
        EXPECT_EQ(r.avisos[0].estilo, Mensajes::vbExclamation);
        EXPECT_FALSE(r.m.Operador.Leido) << prov.toStdString();
        EXPECT_EQ(r.m.Operador.NombreCompleto, "");
        EXPECT_EQ(r.m.Operador.CodProvincia, "");
        EXPECT_EQ(r.m.Productor(QStringLiteral("K0000")), nullptr) << prov.toStdString();
    }
}

// Records are read by position: a line that ends early, as editors leave
// one whose last fields are blank, gives those fields empty.
TEST_F(LectorZELTPrueba, LosRegistrosCortosSeLeenPorPosicion)
{
    // Blanks the line from column desde to its end and then drops the trailing blanks. Columns
    // count from 1, as in the record layouts, hence the "- 1" for the index. For a line of 235 and
    // desde 227, the 9 characters from index 226 on are blanked. The column must lie within the
    // line, or the count turns negative. If the field before is blank as well, the result is
    // shorter than desde - 1.
    const auto sinBlancosAlFinal = [](QString l, int desde) {
        l.replace(desde - 1, l.size() - desde + 1, QString(l.size() - desde + 1, QLatin1Char(' ')));
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        return l;
    };
    Solicitante s;
    s.cif = QStringLiteral("G41123456");
    Pasto pasto;
    pasto.subrecinto.clear();
    const QString pat = sinBlancosAlFinal(pasto.Linea(), 57);
    // The fax (227-235) blank and cut: 226 characters of 235.
    const QString pro = sinBlancosAlFinal(Productor(QStringLiteral("0001"), QStringLiteral("F"), QStringLiteral("ANA"),
                                                    QStringLiteral("RUIZ"), QStringLiteral("SOLA")),
                                          227);
    // Makes sure that the cut falls just after the telephone: if the layout of the helper changed,
    // the test would otherwise check another field without saying so.
    ASSERT_EQ(pro.size(), 226);
    const QString ser = sinBlancosAlFinal(Tecnico(QStringLiteral("0007"), QStringLiteral("E"), QStringLiteral("ROSA"),
                                                  QStringLiteral("VERA"), QStringLiteral("LUZ")),
                                          255);
    // The province of application stands after this cut, so the shortened header loses it along
    // with what follows. The reader must treat it like an invalid province: one warning, an
    // operator not read, and the records still taken.
    const QString cabecera = sinBlancosAlFinal(s.Linea(), 470).left(502);
    const Lectura r = Lee({s.Linea(), LineaVersion(QStringLiteral("1.0.6")), ser, pro, pat}, Contexto(14));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.avisos.isEmpty());
    const ProductorZELT *p = r.m.Productor(QStringLiteral("K0001"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Telefono, "953111111");
    EXPECT_EQ(p->Fax, "");
    ASSERT_EQ(r.m.Tecnicos.size(), 1);
    EXPECT_EQ(r.m.Tecnicos[0].Texto, "VERA LUZ, ROSA");
    ASSERT_EQ(r.m.Recintos.size(), 1);
    EXPECT_EQ(r.m.Recintos[0].Subrecinto, "");
    EXPECT_EQ(r.m.Recintos[0].TextoSuperficie, "10,5");

    // A header cut before the province of application has none.
    const Lectura sinProvincia = Lee({cabecera, LineaVersion(QStringLiteral("1.0.6")), ser, pro, pat}, Contexto(14));
    ASSERT_TRUE(sinProvincia.ok) << sinProvincia.error.toStdString();
    ASSERT_EQ(sinProvincia.avisos.size(), 1);
    EXPECT_EQ(sinProvincia.avisos[0].texto, "Error al leer Código Provincia");
    EXPECT_FALSE(sinProvincia.m.Operador.Leido);
    EXPECT_EQ(sinProvincia.m.Recintos.size(), 1);
}

// One file as each program saves it: the app's own Windows-1252, a text
// editor's UTF-8 with and without its mark, Notepad's "Unicode" (UTF-16
// of either byte order after its mark) and MS-DOS text (code page 850), all
// with CR LF. Every field stands where its layout puts it, whatever the
// accents before it.
TEST_F(LectorZELTPrueba, UnFicheroEnCadaCodificacion)
{
    Solicitante s;
    // The accents stand in early fields so that an error in counting moves the later ones. "JOSÉ
    // MARÍA" has 10 characters but takes 12 bytes in UTF-8; a reader that cut the fields by bytes
    // would find the surname and everything after it two places off.
    s.nombre = QStringLiteral("JOSÉ MARÍA");
    s.apellido1 = QStringLiteral("NÚÑEZ");
    s.direccion = QStringLiteral("AVDA. ANDALUCÍA, 3ª");
    QStringList lineas = FicheroOlivar();
    lineas[0] = s.Linea();
    lineas[2] = Productor(QStringLiteral("0001"), QStringLiteral("F"), QStringLiteral("ÁNGELES"), QStringLiteral("MUÑOZ"),
                          QStringLiteral("PEÑA"), QStringLiteral("11111111H"));
    const QString texto = lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const struct {
        const char *caso;
        QByteArray bytes;
    } casos[] = {
        {"Windows-1252", Windows1252::Codifica(texto)},
        {"UTF-8", texto.toUtf8()},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF") + texto.toUtf8()},
        {"UTF-16 LE", Utf16ConMarca(texto)},
        {"UTF-16 BE", Utf16ConMarca(texto, true)},
        {"MS-DOS 850", Codifica850(texto)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LectorZELT lector(Contexto(2));
        ModeloZELT m;
        ASSERT_TRUE(lector.LeeContenido(c.bytes, m)) << lector.Error().toStdString();
        EXPECT_EQ(m.Operador.NombreCompleto, "JOSÉ MARÍA NÚÑEZ GÓMEZ");
        EXPECT_EQ(m.Operador.CifNif, "12345678Z");
        EXPECT_EQ(m.Operador.Direccion, "AVDA. ANDALUCÍA, 3ª");
        EXPECT_EQ(m.Operador.Fax, "954000001");
        EXPECT_EQ(m.Operador.CodProvincia, "41");
        const ProductorZELT *p = m.Productor(QStringLiteral("K0001"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Textos(), (QStringList{"ÁNGELES MUÑOZ PEÑA", "11111111H", "Jaén", "Jaén", "CAMINO VIEJO 3",
                                            "953111111", "953111112", "ÁNGELES", "MUÑOZ", "PEÑA", "23001"}));
        ASSERT_EQ(m.Recintos.size(), 5);
        EXPECT_EQ(m.Recintos[4].Identificacion, "VIÑA");
        EXPECT_EQ(m.Recintos[4].CodigoParcela, SIGPAC("01") + "-C");
        EXPECT_EQ(m.Recintos[1].CodigoParcela, SIGPAC("01") + "-A");
    }
    // Cut inside a character: refused naming the encoding, nothing read.
    LectorZELT lector(Contexto(2));
    ModeloZELT m;
    // Each UTF-16 unit takes two bytes, so dropping the last byte leaves half a unit at the end.
    // The damage is at the very end of the text, yet the whole file is refused.
    EXPECT_FALSE(lector.LeeContenido(Utf16ConMarca(texto).chopped(1), m));
    EXPECT_EQ(lector.Error(), QStringLiteral("La estructura del fichero no es correcta\rEl fichero está en Unicode "
                                             "(UTF-16) pero está cortado o dañado: no se puede leer entero"));
    EXPECT_TRUE(m.Recintos.isEmpty());
}

// A surface field with letters is read up to them, and said so.
TEST_F(LectorZELTPrueba, LasLetrasDeUnaSuperficieSeNombran)
{
    QStringList f = FicheroOlivar();
    Recinto a;
    a.entero = QStringLiteral("2,5");
    a.decimales.clear();
    f[10] = a.Linea();
    const Lectura r = Lee(f, Contexto(2));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.m.SuperficiesConLetras,
              QStringList{"Línea 11, registro EXP: la superficie \"2,5\" no es un número; se ha leído 2"});
    EXPECT_TRUE(LeeOlivar().m.SuperficiesConLetras.isEmpty());
}

// What a file must not do: every case refused with its message, the model
// empty and the first crop read left as it was.
TEST_F(LectorZELTPrueba, LosFicherosRechazados)
{
    const QString estructura = QStringLiteral("La estructura del fichero no es correcta");
    const auto enLinea = [&](int n, const QString &tipo, const QString &detalle) {
        return estructura + QStringLiteral("\rLínea ") + QString::number(n) + QStringLiteral(", registro ") + tipo
               + QStringLiteral(": ") + detalle;
    };
    const QStringList base = FicheroOlivar();
    const auto con = [&](int pos, const QString &linea) {
        QStringList f = base;
        f.insert(pos, linea);
        return f;
    };
    const auto sin = [&](int pos) {
        QStringList f = base;
        f.removeAt(pos);
        return f;
    };
    Solicitante sinNombre;
    sinNombre.nombre.clear();
    sinNombre.apellido1.clear();
    sinNombre.apellido2.clear();
    QStringList cabeceraSinNombre = base;
    cabeceraSinNombre[0] = sinNombre.Linea();
    // A field two characters wider than its layout shifts the rest.
    QStringList productorLargo = base;
    // The producer record grows from 235 to 237 characters. Read by position, its later fields
    // would all be two places off, so the length is checked and the file refused.
    productorLargo[2].insert(20, QStringLiteral("  "));
    Recinto otroTecnico;
    otroTecnico.tecnico = QStringLiteral("0009");
    Solicitante vadad;
    const QString pasto = Pasto().Linea();
    const QString vadadSer = Tecnico(QStringLiteral("0001"), QStringLiteral("E"), QStringLiteral("A"),
                                     QStringLiteral("B"), QStringLiteral("C"));
    const QString vadadPro = Productor(QStringLiteral("0001"), QStringLiteral("J"), QStringLiteral("SOCIO"));

    // Each case breaks one rule, and the expected text pins down the line at which it is noticed.
    // References must point backwards: an enclosure needs its producer and technician on an
    // earlier line, so the order of the records is part of the format. Cases without a usable
    // header get the general message with no line number.
    const struct {
        const char *caso;
        QStringList fichero;
        short cultivo;
        QString mensaje;
    } casos[] = {
        {"vacío", {}, 2, estructura},
        {"sin cabecera", {QStringLiteral("PRO0001"), LineaVersion("3.0.4")}, 2, estructura},
        {"sin versión", {Solicitante().Linea()}, 2, enLinea(1, "SOL", "falta la línea de la versión")},
        {"productor repetido", con(3, Productor("0001", "J", "OTRO")), 2, enLinea(4, "PRO", "el productor 0001 está repetido")},
        {"productor del operador", con(3, Productor("0000", "J", "OTRO")), 2,
         enLinea(4, "PRO", "el código de productor 0000 es el del operador")},
        {"técnico repetido", con(9, Tecnico("0003", "E", "X", "Y", "Z")), 2, enLinea(10, "SER", "el técnico 0003 está repetido")},
        {"unidad repetida", con(10, UnidadCultivo("0001", "OTRA")), 2,
         enLinea(11, "UHC", "la unidad de cultivo 0001 está repetida")},
        {"recinto antes de su productor", sin(2), 2,
         enLinea(10, "EXP", "el recinto es de un productor (0001) que no está en una línea anterior")},
        {"técnico desconocido", con(10, otroTecnico.Linea()), 2,
         enLinea(11, "EXP", "el recinto nombra un técnico (0009) que no está en una línea anterior")},
        {"dos técnicos en dehesa", {vadad.Linea(), LineaVersion("1.0.5"), vadadSer, vadadPro, vadadSer}, 14,
         enLinea(5, "SER", "en Dehesa el fichero sólo puede traer un técnico")},
        {"pastos sin técnico", {vadad.Linea(), LineaVersion("1.0.5"), vadadPro, pasto}, 14,
         enLinea(4, "PAT", "el recinto de pastos necesita el técnico 0001 en una línea anterior")},
        {"cabecera sin nombre", cabeceraSinNombre, 2, enLinea(1, "SOL", "falta el nombre del solicitante")},
        {"productor largo", productorLargo, 2,
         enLinea(3, "PRO", "el registro es demasiado largo: tiene 237 caracteres y debe tener 235")},
    };
    for (const auto &c : casos) {
        // A recognisable text that no file here contains. Lee hands it to the reader and brings it
        // back after the refusal, so any change to it would show.
        QString primero = QStringLiteral("Cultivo anterior");
        const Lectura r = Lee(c.fichero, Contexto(c.cultivo), &primero);
        EXPECT_FALSE(r.ok) << c.caso;
        EXPECT_EQ(r.error, c.mensaje) << c.caso;
        EXPECT_TRUE(r.m.Productores.isEmpty() && r.m.Recintos.isEmpty() && r.m.Parcelas.isEmpty()
                    && r.m.Tecnicos.isEmpty() && !r.m.Operador.Leido)
            << c.caso;
        EXPECT_EQ(primero, "Cultivo anterior") << c.caso;
    }

    LectorZELT lector(Contexto(2));
    ModeloZELT m;
    const QString falta = Ruta(QStringLiteral("no_existe.txt"));
    // Reading by path reports a file that cannot be opened in the same way as a bad one: false,
    // with the path at the end of the message.
    EXPECT_FALSE(lector.Lee(falta, m));
    EXPECT_EQ(lector.Error(), QStringLiteral("No se puede leer el fichero ") + falta);
}

// The first crop read outlives the file: a second file of another crop
// shows the note at once.
TEST_F(LectorZELTPrueba, ElPrimerCultivoLeidoSigueDeFicheroEnFichero)
{
    Recinto olivo;
    const QStringList cabecera{Solicitante().Linea(), LineaVersion(QStringLiteral("3.0.0")),
                               Productor(QStringLiteral("0001"), QStringLiteral("J"), QStringLiteral("A")),
                               Tecnico(QStringLiteral("0001"), QStringLiteral("E"), QStringLiteral("A"),
                                       QStringLiteral("B"), QStringLiteral("C"))};
    // Empty before the first file, which sets it to the olive. The second file holds a single
    // crop, the vine, but it is compared with the kept olive, so VariosCultivos is true and the
    // kept name is not replaced.
    QString primero;
    const Lectura uno = Lee(cabecera + QStringList{olivo.Linea()}, Contexto(2), &primero);
    ASSERT_TRUE(uno.ok);
    EXPECT_FALSE(uno.m.VariosCultivos);
    EXPECT_EQ(primero, "Olivo de prueba");
    Recinto vid;
    vid.cultivo = QStringLiteral("TSTVID");
    const Lectura dos = Lee(cabecera + QStringList{vid.Linea()}, Contexto(2), &primero);
    ASSERT_TRUE(dos.ok);
    EXPECT_TRUE(dos.m.VariosCultivos);
    EXPECT_EQ(primero, "Olivo de prueba");
}

// Random damage to a good file: the reading never crashes, and a file is
// either refused whole or read into a model whose parcels hold exactly the
// enclosures of their codes.
TEST_F(LectorZELTPrueba, FicherosDanadosAlAzar)
{
    const QByteArray original = Fichero(FicheroOlivar());
    // The seed is fixed, and the numbers are reduced with % and not with a standard distribution,
    // whose results may differ between libraries. The same damaged files therefore come up on
    // every run, and a failure can be repeated.
    std::mt19937 azar(20261216);
    // One reader serves the 600 rounds while the model is new in each, so anything the reader
    // wrongly kept from an earlier file could show up in a later one.
    LectorZELT lector(Contexto(2));
    int leidos = 0, rechazados = 0;
    for (int vuelta = 0; vuelta < 600; ++vuelta) {
        QByteArray f = original;
        const int cambios = 1 + int(azar() % 6);
        // From one to six changes are made. The check for an empty file is needed because a cut at
        // position 0 or a removal can leave no bytes, and the remainder by a size of zero is
        // undefined.
        for (int c = 0; c < cambios && !f.isEmpty(); ++c) {
            const qsizetype pos = qsizetype(azar() % quint32(f.size()));
            switch (azar() % 5) {
            case 0:
                f.truncate(pos);
                break;
            case 1:
                f[pos] = char(azar() % 256);
                break;
            case 2:
                f.insert(pos, "\r\n");
                break;
            case 3:
                f.remove(pos, qsizetype(azar() % 300));
                break;
            default:
                // Copies up to 250 bytes from one place to another, enough for a whole producer
                // record of 235, so that repeated and misplaced records come up besides broken
                // ones.
                f.insert(pos, f.mid(qsizetype(azar() % quint32(f.size())), 250));
                break;
            }
        }
        ModeloZELT m;
        if (!lector.LeeContenido(f, m)) {
            ++rechazados;
            EXPECT_FALSE(lector.Error().isEmpty());
            EXPECT_TRUE(m.Recintos.isEmpty() && m.Parcelas.isEmpty() && m.Productores.isEmpty());
            continue;
        }
        ++leidos;
        // Counts how many parcels hold each enclosure. All counts must end at 1: a 0 would be an
        // enclosure lost in the grouping, and a 2 one whose surface is counted twice.
        QList<int> vistos(m.Recintos.size(), 0);
        QSet<QString> codigos;
        for (const ParcelaZELT &p : m.Parcelas) {
            // The same three parts that tell parcels apart in the grouping. The code by itself may
            // be repeated, since two producers or two crops can share it.
            const QString clave = p.CodProductor + '|' + p.Cultivo + '|' + p.CodigoParcela;
            EXPECT_FALSE(codigos.contains(clave));
            codigos.insert(clave);
            double total = 0;
            for (int i : p.Recintos) {
                ASSERT_TRUE(i >= 0 && i < m.Recintos.size());
                EXPECT_EQ(m.Recintos[i].CodigoParcela, p.CodigoParcela);
                EXPECT_EQ(m.Recintos[i].CodProductor, p.CodProductor);
                ++vistos[i];
                total += m.Recintos[i].Superficie;
            }
            // The total is added again from the parcel's own enclosures. EXPECT_DOUBLE_EQ allows
            // the few last-place differences that adding floating-point numbers can bring.
            EXPECT_DOUBLE_EQ(p.Superficie, total);
        }
        for (int v : vistos)
            EXPECT_EQ(v, 1);
        // An accepted file must not leave an enclosure pointing at a missing producer.
        // CodProductor is the bare code, so the "K" of the model's keys is added for the search.
        for (const RecintoZELT &e : m.Recintos)
            EXPECT_NE(m.Productor(QStringLiteral("K") + e.CodProductor), nullptr);
    }
    // Both outcomes were met.
    EXPECT_GT(leidos, 0);
    // If the damage led to one outcome alone, the checks of the other branch would never run and
    // the test would pass without having tested them.
    EXPECT_GT(rechazados, 0);
}
