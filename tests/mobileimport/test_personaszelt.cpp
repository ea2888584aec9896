/*
 * Each test builds a ZELT model from input lines, hands it to a PersonasZELT and checks the rows
 * that its save methods leave in D_OPIs and D_AGENDA2. The input goes through LectorZELT first, so
 * reader and saver are exercised together. Rows come back through Filas as one text each with the
 * columns joined by "|", where the expected texts tell "~" from an empty column. The tests share
 * the fixture's database member bd, and TIPODATO separates the kinds of people saved in the one
 * agenda table.
 */
#include "pruebazelt.h"

#include "mensajesmostrados.h"

#include "mobileimport/personaszelt.h"
#include "platform/mensajes.h"

namespace {

class PersonasZELTPrueba : public PruebaZELT
{
protected:
    ModeloZELT Olivar()
    {
        LectorZELT lector(Contexto(2));
        ModeloZELT m;
        // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form returns without a value and will
        // not compile in a function that returns a model. After a failed read the test therefore
        // goes on with whatever the model holds.
        EXPECT_TRUE(lector.LeeContenido(Fichero(FicheroOlivar()), m)) << lector.Error().toStdString();
        return m;
    }
    // The column order fixes the positions used by the section() calls below: 0 is CODIGO, 1
    // DATOCLAVE, 2 TIPOPERSONA, 3 to 14 DATO1 to DATO12, and 15 to 17 DATO16 to DATO18. There is
    // no ORDER BY, so comparing the whole list suits queries that match one row. The code goes
    // between the quotes as given and must hold no apostrophe.
    QStringList Agenda(short tipo, const QString &codigo)
    {
        return Filas(QStringLiteral("SELECT CODIGO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, "
                                    "DATO7, DATO8, DATO9, DATO10, DATO11, DATO12, DATO16, DATO17, DATO18 FROM "
                                    "D_AGENDA2 WHERE TIPODATO = ")
                     + QString::number(tipo) + QStringLiteral(" AND CODIGO = '") + codigo + QStringLiteral("'"));
    }
    QStringList Opi(const QString &codigo)
    {
        return Filas(QStringLiteral("SELECT CODOPI, AÑOC, EMPRCERT, CODAPI, TECAT, TIPOSTAT, EMPRESA FROM D_OPIs "
                                    "WHERE CODOPI = '")
                     + codigo + QStringLiteral("'"));
    }
};

} // namespace

TEST_F(PersonasZELTPrueba, ElOperadorYSuCampania)
{
    const ModeloZELT m = Olivar();
    const PersonasZELT p(m, QStringLiteral("00123"), QString(), QStringLiteral("ZELT"), QStringLiteral("Operador"));
    EXPECT_EQ(p.GuardaOperador(bd, 2031), "01/41-00123");
    EXPECT_EQ(Opi(QStringLiteral("01/41-00123")),
              QStringList{"01/41-00123|2031|Certificadora de Prueba, S.L.|No|~|~|~"});
    EXPECT_EQ(Agenda(22, QStringLiteral("JUAN PÉREZ GÓMEZ")),
              QStringList{"JUAN PÉREZ GÓMEZ|12345678Z|F|JUAN|PÉREZ|GÓMEZ|12345678Z|C/ REAL 5|Sevilla|Sevilla|954000000|~|"
                          "954000001|juan@example.org|41001|01/41-00123|~|~"});

    // The same campaign again: the engine's refusal is shown, the agenda row
    // not attempted, the code returned all the same.
    Mensajes::InstalaGuion();
    EXPECT_EQ(p.GuardaOperador(bd, 2031), "01/41-00123");
    // These checks are non-fatal, so a mismatch still lets the test reach QuitaGuion.
    EXPECT_EQ(TextosMensajes().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, Mensajes::vbOKOnly);
    Mensajes::QuitaGuion();
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_AGENDA2 WHERE TIPODATO = 22 AND DATO16 = '01/41-00123'")),
              QStringList{"1"});
}

TEST_F(PersonasZELTPrueba, LaCertificadoraLosProductoresYLosTecnicos)
{
    const ModeloZELT m = Olivar();
    const PersonasZELT p(m, QStringLiteral("00123"), QString(), QStringLiteral("ZELT"), QStringLiteral("Operador"));
    p.GuardaEntidadCert(bd);
    // The 3 is the TIPODATO under which the producers are looked up below.
    p.GuardaPersonas(bd, 3);
    p.GuardaTecnicos(bd);

    const QStringList cert = Agenda(6, QStringLiteral("Certificadora de Prueba, S.L."));
    // Fatal, because cert[0] below needs a row to exist. Only both ends of the row are compared:
    // name and key at the start, DATO17 and DATO18 at the end.
    ASSERT_EQ(cert.size(), 1);
    EXPECT_TRUE(cert[0].startsWith(QStringLiteral("Certificadora de Prueba, S.L.|Certificadora de Prueba, S.L.|")));
    EXPECT_TRUE(cert[0].endsWith(QStringLiteral("|TSTCERT1|~")));

    EXPECT_EQ(Agenda(3, QStringLiteral("ANA RUIZ SOLA")),
              QStringList{"ANA RUIZ SOLA|11111111H|F|ANA|RUIZ|SOLA|11111111H|CAMINO VIEJO 3|Jaén|Jaén|953111111|~|"
                          "953111112|~|23001|~|~|~"});
    // Fields 1 to 2 are the key and the person kind, so a row starting "AGRO SUR SL|B41000001|J"
    // gives "B41000001|J". With no row, value(0) is an empty text and the check fails without an
    // index error.
    EXPECT_EQ(Agenda(3, QStringLiteral("AGRO SUR SL")).value(0).section(QLatin1Char('|'), 1, 2), "B41000001|J");
    // Without a tax number: an empty key and kind "-"; the second producer
    // without one repeats that key and is left out.
    EXPECT_EQ(Agenda(3, QStringLiteral("AGRO SUR SL (2) (3)")).value(0).section(QLatin1Char('|'), 1, 2), "|-");
    EXPECT_TRUE(Agenda(3, QStringLiteral("agro sur sl (2)")).isEmpty());
    EXPECT_EQ(Agenda(3, QStringLiteral("JUAN PÉREZ GÓMEZ")).size(), 1);

    // A technician is filed as "surnames, first name", while DATO1 to DATO3 hold the first name
    // and then the two surnames. DATO18 carries the firm, which is also saved as a row of its own
    // under 23.
    EXPECT_EQ(Agenda(2, QStringLiteral("MORA PAZ, LUIS")),
              QStringList{"MORA PAZ, LUIS|22222222J||LUIS|MORA|PAZ|22222222J|~|~|~|~|~|~|~|~|~|Consultoría o "
                          "Empresa Externa|ASESORES OLIVA SL"});
    // Saved with an empty person kind. A second technician with the same
    // NIF is refused.
    EXPECT_TRUE(Agenda(2, QStringLiteral("LARA SANZ, PEPE")).isEmpty());
    // The firm of three technicians once, with the first one's tax number.
    const QStringList firma = Agenda(23, QStringLiteral("ASESORES OLIVA SL"));
    ASSERT_EQ(firma.size(), 1);
    // The firm's name is at once its code, its key and DATO1. The tax number appears only in
    // DATO4, whereas for the people above it is the key as well.
    EXPECT_EQ(firma[0].section(QLatin1Char('|'), 0, 6), "ASESORES OLIVA SL|ASESORES OLIVA SL||ASESORES OLIVA SL|~|~|B12345678");
}

TEST_F(PersonasZELTPrueba, ElOperadorDeUnaVADAD)
{
    Solicitante s;
    s.tipo = QStringLiteral("J");
    s.nombre = QStringLiteral("VADAD SIERRA NORTE");
    s.cif = QStringLiteral("G41123456");
    LectorZELT lector(Contexto(14));
    ModeloZELT m;
    ASSERT_TRUE(lector.LeeContenido(Fichero({s.Linea(), LineaVersion(QStringLiteral("1.0.5")),
                                             Tecnico(QStringLiteral("0007"), QStringLiteral("E"), QStringLiteral("ROSA"),
                                                     QStringLiteral("VERA"), QStringLiteral("LUZ"))}),
                                    m));
    // The number comes from the model and not from a literal as in the other tests. The expected
    // code ends in 23456, the last five digits of the applicant's tax number G41123456.
    const PersonasZELT p(m, m.Operador.NumeroVADAD, QStringLiteral("SIERRA NORTE"), QStringLiteral("VADAD"),
                         QStringLiteral("VADAD"));
    EXPECT_EQ(p.GuardaOperador(bd, 2031), "01/41-23456");
    // The reverse of the first test's row: here the certifier and CODAPI are "~" and the
    // technician, his type of service and his firm are filled, while there those last three are
    // "~".
    EXPECT_EQ(Opi(QStringLiteral("01/41-23456")),
              QStringList{"01/41-23456|2031|~|~|VERA LUZ, ROSA|SERVICIO TÉCNICO EXTERNO|ASESORES OLIVA SL"});
    // The code holds the applicant's full name with two trailing spaces, which the lookup has to
    // repeat. DATO1 holds the shorter name passed to the constructor.
    const QStringList op = Agenda(22, QStringLiteral("VADAD SIERRA NORTE  "));
    ASSERT_EQ(op.size(), 1);
    EXPECT_EQ(op[0].section(QLatin1Char('|'), 0, 6), "VADAD SIERRA NORTE  |G41123456|J|SIERRA NORTE|~|~|G41123456");
    // No certification body in this mode.
    p.GuardaEntidadCert(bd);
    // Searches by TSTCERT1 in DATO17, the value that ends the certifier's row in the previous
    // test, so a row saved under another name would still be counted.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_AGENDA2 WHERE TIPODATO = 6 AND DATO17 = 'TSTCERT1'")),
              QStringList{"0"});
}
