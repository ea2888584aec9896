/*
 * Checks the operators, their yearly campaigns and the farm notebooks that hang from them. An
 * operator's code is stored in its agenda record and its campaigns, and it also begins the codes
 * of its notebooks, which plans and parcels repeat, so a change of code has to reach five tables
 * or none. The tests call one operation on the seeded rows and compare the tables as text, with a
 * tilde for a column without a value. Notebooks under ANX23-00012, a near twin of the main code
 * AN/23-00012, show that prefix searches stop at the right operator.
 */
#include "bdprueba_comun.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"
#include "pruebaoperadores.h"

#include "farms/clcuadernoexpl.h"
#include "farms/cuadernos.h"
#include "farms/operadores.h"
#include "model/clenteagenda.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

namespace {

class Operadores : public PruebaOperadores
{
protected:
    // Every row that holds the operator's code.
    QStringList Codigos()
    {
        // Operators are the agenda rows of type 22, with their code in DATO16. A notebook gives
        // its own code and its operator's in DATO1, and a parcel gives its notebook's code in
        // DATO5. The order is fixed so that two snapshots can be compared.
        return Filas(QStringLiteral("SELECT DATO16 FROM D_AGENDA2 WHERE TIPODATO = 22"))
            + Filas(QStringLiteral("SELECT CODOPI, AÑOC FROM D_OPIs ORDER BY AÑOC"))
            + Filas(QStringLiteral("SELECT CODIGO, DATO1 FROM D_CUADERNOS ORDER BY ANIO, CODIGO"))
            + Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS"))
            + Filas(QStringLiteral("SELECT ANIO, DATO5 FROM D_PARCELAS ORDER BY ANIO, CODIGOPT"));
    }
    clEnteAgenda Operador()
    {
        clEnteAgenda e;
        // The type is part of the search because another agenda entity, of type 3, has the same
        // name. The value returned is the key that GuardaOperador later needs to find the stored
        // record. EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(e.LeeEnteAgenda(bd, QStringLiteral("CODIGO"), QStringLiteral("Aceites del Sur"), 22),
                  QStringLiteral("B23000001"));
        return e;
    }
};

// One text per row, with the row key before the colon and the columns between bars, so that order,
// keys and empty columns are all compared at once.
QStringList textos(const QList<FilaVista> &filas)
{
    QStringList r;
    for (const FilaVista &f : filas)
        r << f.clave + QLatin1Char(':') + f.textos.join(QLatin1Char('|'));
    return r;
}

} // namespace

TEST(PatronDeCodigo, LosComodinesDelCodigoSeLeenComoSusCaracteres)
{
    struct Caso {
        const char *codigo, *texto;
        bool coincide;
    };
    // In a Like pattern * ? # and [ ] are wildcards, and here they must match just themselves.
    // Unescaped, A#1 would accept A71 and A[B]1 would accept AB1. The pattern also allows any
    // ending, even none: A#1 matches itself, and AN/23-00012 matches AN/23-00012-24-0001 but not
    // AN/23-0001-24-0001.
    const Caso casos[] = {
        {"AN/23-00012", "AN/23-00012-24-0001", true},
        {"AN/23-00012", "AN/23-0001-24-0001", false},
        {"AN/23-0*012", "AN/23-0*012-24", true},
        {"AN/23-0*012", "AN/23-0X012-24", false},
        {"AN?23", "ANX23-1", false},
        {"AN?23", "AN?23-1", true},
        {"A#1", "A71", false},
        {"A#1", "A#1", true},
        {"A[B]1", "AB1", false},
        {"A[B]1", "A[B]1-", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(JetFunciones::Like(QString::fromUtf8(c.texto), PatronComienzo(QString::fromUtf8(c.codigo))), c.coincide)
            << c.codigo << " " << c.texto;
}

TEST_F(Operadores, CambioDeCodigoLlegaATodasLasTablas)
{
    clEnteAgenda e = Operador();
    // Datum 16 is the operator's code. The old one is passed to the save separately, because it is
    // needed to find the rows to recode.
    e.SetDatoAgenda(16, QStringLiteral("AN/41-00012"));
    QString error;
    ASSERT_TRUE(GuardaOperador(bd, e, QStringLiteral("B23000001"), QStringLiteral("AN/23-00012"), error))
        << error.toStdString();
    // Just the leading code is replaced and the rest is kept: AN/23-00012-23-0002 becomes
    // AN/41-00012-23-0002. The ANX23 notebook and its parcel stay, as does the parcel without a
    // notebook.
    EXPECT_EQ(Codigos(), (QStringList{
                             QStringLiteral("AN/41-00012"),
                             QStringLiteral("AN/41-00012|2023"),
                             QStringLiteral("AN/41-00012|2024"),
                             QStringLiteral("AN/41-00012-23-0002|AN/41-00012"),
                             QStringLiteral("AN/41-00012-23-12345678Z|AN/41-00012"),
                             QStringLiteral("AN/41-00012-24-12345678Z|AN/41-00012"),
                             QStringLiteral("ANX23-00012-24-0001|ANX23-00012"),
                             QStringLiteral("AN/41-00012-23-0002"),
                             QStringLiteral("2023|AN/41-00012-23-12345678Z"),
                             QStringLiteral("2023|AN/41-00012-23-12345678Z"),
                             QStringLiteral("2024|~"),
                             QStringLiteral("2024|ANX23-00012-24-0001"),
                         }));
}

TEST_F(Operadores, CambioDeCodigoQueChocaNoDejaNada)
{
    const QStringList antes = Codigos();
    QString error;
    // A notebook of the new code is already there: the recode would repeat it.
    EnParcelas({QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1) VALUES ('AN/41-00012-24-12345678Z', 2024, Null)")});
    // A second snapshot that includes the planted notebook; the failed recode has to leave exactly
    // this, while "antes" serves for the later steps once the planted rows are gone.
    const QStringList conOtro = Codigos();
    clEnteAgenda e = Operador();
    e.SetDatoAgenda(16, QStringLiteral("AN/41-00012"));
    // The clash appears in the notebooks, not among the operators, so the failure must also undo
    // what was written to the operator and its campaigns.
    EXPECT_FALSE(GuardaOperador(bd, e, QStringLiteral("B23000001"), QStringLiteral("AN/23-00012"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Codigos(), conOtro);
    // The planted notebook is the one without an operator in DATO1, so this removes it and leaves
    // the seeded ones.
    EnParcelas({QStringLiteral("DELETE FROM D_CUADERNOS WHERE DATO1 IS NULL")});

    // Another operator has the code.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO16) VALUES ('Otro', 22, 'X', 'AN/41-00012')")});
    // Read again from the database, so that the edits of the failed attempt do not carry over into
    // this one.
    e = Operador();
    e.SetDatoAgenda(16, QStringLiteral("AN/41-00012"));
    EXPECT_FALSE(GuardaOperador(bd, e, QStringLiteral("B23000001"), QStringLiteral("AN/23-00012"), error));
    // Here the code belongs to another operator, which gets a message of its own that names the
    // code.
    EXPECT_EQ(error, QStringLiteral("Ya hay un operador con el código AN/41-00012"));
    EnParcelas({QStringLiteral("DELETE FROM D_AGENDA2 WHERE CODIGO = 'Otro'")});
    EXPECT_EQ(Codigos(), antes);

    // A datum too long for its column: the reason comes with the failure.
    e = Operador();
    e.SetDatoAgenda(2, QString(300, QLatin1Char('x')));
    EXPECT_FALSE(GuardaOperador(bd, e, QStringLiteral("B23000001"), QString(), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se han podido guardar los cambios: "))) << qPrintable(error);
    // A message longer than its fixed opening proves that a reason follows it. The opening is
    // plain ASCII, so its byte count can be compared with the length of the message.
    EXPECT_GT(error.size(), int(qstrlen("No se han podido guardar los cambios: "))) << qPrintable(error);
    EXPECT_EQ(Codigos(), antes);

    // The same code touches nothing else.
    e = Operador();
    e.SetDatoAgenda(1, QStringLiteral("Aceites del Sur SCA"));
    // The stored name is derived from the name data, so it has to be rebuilt after datum 1
    // changes.
    e.NombreEnte = e.NombreApells();
    // Old and new code are equal, so saving a new name must leave all the coded rows alone.
    ASSERT_TRUE(GuardaOperador(bd, e, QStringLiteral("B23000001"), QStringLiteral("AN/23-00012"), error));
    EXPECT_EQ(Codigos(), antes);
}

// A disk fault at each call of an operator's code change: the operator,
// its campaigns, notebooks, plans and parcels all hold the new code, or all
// the old one and the error gives the disk's reason.
TEST_F(Operadores, UnFalloDeDiscoEnElCambioDeCodigoNoDejaCodigosMezclados)
{
    const QStringList antes = Codigos();
    // Without this, the later check that the old code has disappeared would also pass on a
    // database that did not contain it.
    ASSERT_TRUE(antes.join(' ').contains(QStringLiteral("AN/23-00012")));
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // Closed before copying, so the copy is taken from a file that this connection is not using.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    bool hecho = false;
    QString error;
    int fallidos = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // Each round starts from the saved copy, because after a successful round the old code
            // would no longer be there to change.
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            hecho = false;
            error.clear();
        },
        [&] {
            // The operator is read inside the round, from the database just reopened, as the card
            // would do before saving.
            clEnteAgenda e = Operador();
            e.SetDatoAgenda(16, QStringLiteral("AN/41-00012"));
            hecho = GuardaOperador(bd, e, QStringLiteral("B23000001"), QStringLiteral("AN/23-00012"), error);
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            const QString ahora = Codigos().join(QLatin1Char(' '));
            if (hecho) {
                // Searching the joined text also finds the old code at the start of a notebook,
                // plan or parcel code, not just where it stands alone.
                EXPECT_FALSE(ahora.contains(QStringLiteral("AN/23-00012"))) << qPrintable(ahora);
                // The row count must match too, so a recode that lost rows could not pass as one
                // that left no old code.
                EXPECT_EQ(Codigos().size(), antes.size());
            } else {
                ++fallidos;
                EXPECT_EQ(Codigos(), antes);
                EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
            }
        });
    // Shows that the faults did reach the save: it made several disk calls and at least one round
    // failed.
    EXPECT_GT(llamadas, 1);
    EXPECT_GT(fallidos, 0);
}

TEST_F(Operadores, BorrarUnOperadorDejaLasOtrasEntidadesDeSuNombre)
{
    QString error;
    // Deletion goes by name, yet it is limited to type 22: the type 3 entity also called Aceites
    // del Sur has to remain.
    ASSERT_TRUE(EliminaOperador(bd, QStringLiteral("Aceites del Sur"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, TIPODATO FROM D_AGENDA2 ORDER BY TIPODATO")),
              (QStringList{QStringLiteral("Aceites del Sur|3"), QStringLiteral("Certifica SL|6")}));
}

TEST_F(Operadores, CampaniasYCuadernosDeUnOperador)
{
    // Campaigns come newest first.
    EXPECT_EQ(CampaniasOperador(bd, QStringLiteral("AN/23-00012")), (QList<short>{2024, 2023}));
    QString ecc, api;
    ASSERT_TRUE(LeeCertificacion(bd, QStringLiteral("AN/23-00012"), 2023, ecc, api));
    EXPECT_EQ(ecc + QLatin1Char('|') + api, QStringLiteral("Certifica SL|Si"));
    // A year without a campaign row is reported by the return value, so callers can tell it from a
    // campaign with empty certification data.
    EXPECT_FALSE(LeeCertificacion(bd, QStringLiteral("AN/23-00012"), 2020, ecc, api));
    int leidas = 0;
    // The rows are ordered by code and use it as their key. The second notebook also shows its
    // second holder and, in the last column, its technician.
    EXPECT_EQ(textos(FilasCuadernosOperador(bd, QStringLiteral("AN/23-00012"), 2023, &leidas)),
              (QStringList{QStringLiteral("AN/23-00012-23-0002:AN/23-00012-23-0002|Luis Mora Gil||||"),
                           QStringLiteral("AN/23-00012-23-12345678Z:AN/23-00012-23-12345678Z|Ana Ruiz Paz|Luis Ruiz|||Pedro Gil")}));
    EXPECT_EQ(leidas, 2);
    // The 2024 campaign has two notebooks in the table, but the one under ANX23-00012 belongs to
    // another code and is left out.
    EXPECT_EQ(FilasCuadernosOperador(bd, QStringLiteral("AN/23-00012"), 2024).size(), 1);

    QString error;
    CampaniaOperador c;
    c.CodOPI = QStringLiteral("AN/23-00012");
    c.Anio = 2024;
    c.CodAPI = QStringLiteral("Si");
    // Mode 1 opens a campaign and refuses a year that is already there; mode 2 changes one that
    // must already exist.
    EXPECT_FALSE(GuardaCampaniaOperador(bd, c, 1, false, error));
    EXPECT_EQ(error, QStringLiteral("La campaña 2024 ya está abierta"));
    c.Anio = 2025;
    c.Ecc = QStringLiteral("Certifica SL");
    // Nothing is stored for 2025 yet, so a change fails instead of creating the campaign; the next
    // call opens it in mode 1 with the same data.
    EXPECT_FALSE(GuardaCampaniaOperador(bd, c, 2, false, error));
    EXPECT_EQ(error, QStringLiteral("Error al abrir/modificar la campaña"));
    ASSERT_TRUE(GuardaCampaniaOperador(bd, c, 1, false, error));
    c.Ecc.clear();
    // Outside grower groups an emptied certifying company is cleared: EMPRCERT goes from Certifica
    // SL to no value.
    ASSERT_TRUE(GuardaCampaniaOperador(bd, c, 2, false, error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT EMPRCERT, CODAPI, TECAT FROM D_OPIs WHERE AÑOC = 2025")),
              QStringList{QStringLiteral("~|Si|~")});

    // Grower groups: an external service with no company keeps the one stored.
    CampaniaOperador v{QStringLiteral("AN/23-00012"), 2025, QString(), QString(), QStringLiteral("Pedro Gil"),
                       QStringLiteral("SERVICIO TÉCNICO EXTERNO"), QStringLiteral("Asesora SL"), true};
    ASSERT_TRUE(GuardaCampaniaOperador(bd, v, 2, true, error));
    v.Empresa.clear();
    // The company is empty this time, but the service is still external and has a technician, so
    // Asesora SL is expected to remain.
    ASSERT_TRUE(GuardaCampaniaOperador(bd, v, 2, true, error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT TECAT, TIPOSTAT, EMPRESA FROM D_OPIs WHERE AÑOC = 2025")),
              QStringList{QStringLiteral("Pedro Gil|SERVICIO TÉCNICO EXTERNO|Asesora SL")});
    // Without a technician the type of service and the company are cleared as well. CODAPI keeps
    // the "Si" of the earlier save although this record leaves it empty, so a grower group save
    // does not write that column.
    v.Tecnico.clear();
    ASSERT_TRUE(GuardaCampaniaOperador(bd, v, 2, true, error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT TECAT, TIPOSTAT, EMPRESA, CODAPI FROM D_OPIs WHERE AÑOC = 2025")),
              QStringList{QStringLiteral("~|~|~|Si")});

    ASSERT_TRUE(EliminaCampaniaOperador(bd, QStringLiteral("AN/23-00012"), 2025, error));
    // Back to the two seeded campaigns, 2024 and 2023.
    EXPECT_EQ(CampaniasOperador(bd, QStringLiteral("AN/23-00012")).size(), 2);
}

TEST_F(Operadores, CertificacionAplicadaSoloALosCuadernosDelPrefijo)
{
    QString error;
    // The prefix includes the campaign, so certification reaches the operator's notebooks of 2024.
    // The one under ANX23-00012 has the same year and must keep both columns without a value.
    ASSERT_TRUE(AplicaCertificacion(bd, QStringLiteral("AN/23-00012-24"), QStringLiteral("Certifica SL"),
                                    QStringLiteral("Si"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, DATO8, DATO2 FROM D_CUADERNOS WHERE ANIO = 2024 ORDER BY CODIGO")),
              (QStringList{QStringLiteral("AN/23-00012-24-12345678Z|Certifica SL|Si"),
                           QStringLiteral("ANX23-00012-24-0001|~|~")}));
}

TEST_F(Operadores, TraspasoDeCuadernosALaCampaniaSiguiente)
{
    const QList<CuadernoActualizable> lista =
        CuadernosActualizables(bd, 1, 2023, QStringLiteral("AN/23-00012"), 2024);
    // Stops here if the list is not the expected one, since the transfer below works on it.
    ASSERT_EQ(lista.size(), 2);
    QStringList nuevos;
    // Each entry pairs the old code with the new one. The campaign part changes and the ending
    // stays: AN/23-00012-23-0002 becomes AN/23-00012-24-0002. The texts are sorted because the
    // order of the list is not what is being checked.
    for (const CuadernoActualizable &c : lista)
        nuevos << c.Codigo + QStringLiteral(">") + c.NuevoCodigo + QLatin1Char('|') + c.Titular + QLatin1Char('|')
                      + c.Segundo;
    nuevos.sort();
    EXPECT_EQ(nuevos, (QStringList{QStringLiteral("AN/23-00012-23-0002>AN/23-00012-24-0002|Luis Mora Gil|"),
                                   QStringLiteral("AN/23-00012-23-12345678Z>AN/23-00012-24-12345678Z|Ana Ruiz Paz|Luis Ruiz")}));
    QStringList omitidos;
    QString error;
    // A notebook that already exists in the target year does not make the call fail; its new code
    // is handed back in "omitidos" so the caller can tell the user.
    ASSERT_TRUE(TraspasaCuadernos(bd, lista, 2024, QStringLiteral("AN/23-00012"), QStringLiteral("No"),
                                  QStringLiteral("Certifica SL"), omitidos, error));
    // Ana's notebook of 2024 was there already: it is skipped and her parcel
    // stays out of it; Luis's is made and gets his parcel.
    EXPECT_EQ(omitidos, QStringList{QStringLiteral("AN/23-00012-24-12345678Z")});
    // The holder and the CIF/NIF come from the old notebook, while the "No" in DATO2 and the
    // certifying company in DATO8 come from the arguments of the call.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, DATO1, DATO2, DATO3, DATO8, DATO9 FROM D_CUADERNOS WHERE CODIGO = "
                                   "'AN/23-00012-24-0002'")),
              QStringList{QStringLiteral("AN/23-00012-24-0002|AN/23-00012|No|Luis Mora Gil|Certifica SL|11111111H")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO5 FROM D_PARCELAS WHERE ANIO = 2024 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("23-050-000-00001-00-00|~"),
                           QStringLiteral("23-050-000-00003-00-00|AN/23-00012-24-0002")}));
}

TEST_F(Operadores, CopiaDelServicioTecnico)
{
    QString error;
    // The service type, company and technician go to DATO5, DATO6 and DATO7 of each notebook
    // listed. The company is null here and leaves its column without a value.
    ASSERT_TRUE(CopiaServicioTecnico(bd, {QStringLiteral("AN/23-00012-23-12345678Z")}, QStringLiteral("Externo"),
                                     QString(), QStringLiteral("Eva Sol"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5, DATO6, DATO7 FROM D_CUADERNOS WHERE CODIGO = 'AN/23-00012-23-12345678Z'")),
              QStringList{QStringLiteral("Externo|~|Eva Sol")});
    // The technician is also copied to DATO8 of the notebook's parcels; both parcels of 2023
    // belong to it, so both must change.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO8 FROM D_PARCELAS WHERE ANIO = 2023")),
              (QStringList{QStringLiteral("Eva Sol"), QStringLiteral("Eva Sol")}));
}

TEST_F(Operadores, CuadernoLeidoCreadoYSusParcelas)
{
    clCuadernoExpl c;
    ASSERT_EQ(c.LeeCExCodigo(bd, QStringLiteral("AN/23-00012-23-12345678Z"), 2023), 1);
    EXPECT_EQ(c.DatoCE(3) + QLatin1Char('|') + c.DatoCE(9), QStringLiteral("Ana Ruiz Paz|12345678Z"));
    // Asking for datum 11 throws instead of returning an empty text, so a wrong index cannot pass
    // for missing data.
    EXPECT_THROW(c.DatoCE(11), std::out_of_range);
    // The code alone is not enough, the year must match as well. A failed read shows one message
    // and keeps what the object held, so callers must look at the return value before using its
    // data.
    EXPECT_EQ(c.LeeCExCodigo(bd, QStringLiteral("AN/23-00012-23-12345678Z"), 2020), 0);
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(c.DatoCE(3), QStringLiteral("Ana Ruiz Paz"));

    // Just the code, year, holder and CIF/NIF are given. The operator is the part of the code
    // before -23-0003, and its 2023 campaign supplies the certifying company and the "Si" of
    // DATO2.
    ASSERT_EQ(CreaCuaderno(bd, QStringLiteral("AN/23-00012-23-0003"), 2023, QStringLiteral("Eva Sol"),
                           QStringLiteral("22222222J"), -1),
              1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO2, DATO3, DATO8, DATO9 FROM D_CUADERNOS WHERE CODIGO = "
                                   "'AN/23-00012-23-0003'")),
              QStringList{QStringLiteral("AN/23-00012|Si|Eva Sol|Certifica SL|22222222J")});
    // Clears the message left by the failed read above, so that the count below refers to this
    // call alone.
    Mensajes::LimpiaGuion();
    EXPECT_EQ(CreaCuaderno(bd, QStringLiteral("AN/23-00012-23-0003"), 2023, QStringLiteral("Otra"), QString(), -1), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("Ya hay abierto un cuaderno con ese código"));

    bool sinNumero = false;
    // The flag reports whether some parcel of the notebook lacks an order number, which is the
    // case here for the first row.
    QList<FilaVista> filas = FilasParcelasCE(bd, QStringLiteral("AN/23-00012-23-12345678Z"), 2023, 1, &sinNumero);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(sinNumero);
    // The row key is a tilde, the year and the parcel code run together, 2023 followed by
    // 23-050-000-00002-00-00.
    EXPECT_EQ(filas[1].clave, QStringLiteral("~202323-050-000-00002-00-00"));
    // The number is padded on the left to six characters, so that numbers line up when compared as
    // text. A parcel without one shows a hyphen and comes first.
    EXPECT_EQ(filas[1].textos[0], QStringLiteral("    02"));
    EXPECT_EQ(filas[0].textos[0], QStringLiteral("-"));
    QString error;
    // Numbers the parcels from 01 in two digits: the one without a number gets 01 and the other
    // keeps 02.
    ASSERT_TRUE(RenumeraParcelasCE(bd, QStringLiteral("AN/23-00012-23-12345678Z"), 2023, error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO6 FROM D_PARCELAS WHERE ANIO = 2023 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("23-050-000-00001-00-00|01"), QStringLiteral("23-050-000-00002-00-00|02")}));
    ASSERT_TRUE(QuitaParcelaCuaderno(bd, QStringLiteral("23-050-000-00001-00-00"), 2023, error));
    // With the unnumbered gap filled and one parcel taken out, the remaining one has a number. The
    // flag still held true from the first call, so the listing must also write false.
    filas = FilasParcelasCE(bd, QStringLiteral("AN/23-00012-23-12345678Z"), 2023, 1, &sinNumero);
    EXPECT_EQ(filas.size(), 1);
    EXPECT_FALSE(sinNumero);
}

TEST_F(Operadores, CuadernoNuevoSegunElConvenioYSuCodigo)
{
    using namespace Globales;
    // An empty, blank or over-long code is refused, with a warning when asked.
    for (const QString &codigo : {QString(), QStringLiteral("   "), QStringLiteral("AN/23-00012-23-1234567890")}) {
        Mensajes::LimpiaGuion();
        // The third code has 25 characters, one over the limit. With -1 as last argument the
        // refusal is shown to the user; the call with 0 further down goes without that request.
        EXPECT_EQ(CreaCuaderno(bd, codigo, 2023, QStringLiteral("Eva Sol"), QString(), -1), 0) << codigo.toStdString();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("El código del cuaderno debe tener entre 1 y 24 caracteres")});
        EXPECT_EQ(CreaCuaderno(bd, codigo, 2023, QStringLiteral("Eva Sol"), QString(), 0), 0);
    }
    // Looks in the table itself, so a code that was stored in spite of the zero returned would be
    // noticed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS WHERE length(trim(CODIGO)) = 0 OR length(CODIGO) > 24")),
              QStringList{QStringLiteral("0")});
    // 24 characters: a CIF/NIF code.
    EXPECT_EQ(CreaCuaderno(bd, QStringLiteral("AN/23-00012-25-12345678Z"), 2025, QStringLiteral("Eva Sol"), QString(), 0), 1);

    // VADAD: the group's name from the agenda record of the group code,
    // whatever its type, and the advisory data even when empty.
    TipoConvenio = QStringLiteral("VADAD");
    // The agenda record has type 14 and another text in DATO16, so the name can be found by CODIGO
    // alone. The campaign row has a technician and a service type but no company.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1, DATO16) VALUES "
                               "('AN/23-00077', 14, 'G1', 'Grupo del Valle', 'Otro código')"),
                QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, TECAT, TIPOSTAT) VALUES ('AN/23-00077', 2023, 'Pedro Gil', "
                               "'EXT')")});
    ASSERT_EQ(CreaCuaderno(bd, QStringLiteral("AN/23-00077-23-0001"), 2023, QStringLiteral("Eva Sol"),
                           QStringLiteral("22222222J"), -1),
              1);
    // DATO2 holds the group's name here instead of a yes or no. The missing company is written to
    // DATO6 as an empty text, while DATO8, the certifying company, is not filled under this
    // agreement and shows the tilde.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO2, DATO3, DATO5, DATO6, DATO7, DATO8, DATO9 FROM D_CUADERNOS "
                                   "WHERE CODIGO = 'AN/23-00077-23-0001'")),
              QStringList{QStringLiteral("AN/23-00077|Grupo del Valle|Eva Sol|EXT||Pedro Gil|~|22222222J")});
    // Without a campaign row of the group the lookups are written empty.
    ASSERT_EQ(CreaCuaderno(bd, QStringLiteral("AN/23-00077-24-0001"), 2024, QStringLiteral("Eva Sol"), QString(), -1), 1);
    // The name does not depend on the year and is still found, while the three advisory columns
    // become empty texts, not columns without a value.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2, DATO5, DATO6, DATO7 FROM D_CUADERNOS WHERE CODIGO = 'AN/23-00077-24-0001'")),
              QStringList{QStringLiteral("Grupo del Valle|||")});

    // Integrated management: only the code, year, operator, holder and CIF/NIF.
    TipoConvenio.clear();
    // TipoConvenio is shared by the whole program and decides which columns are filled, so it has
    // to be cleared before this call.
    ASSERT_EQ(CreaCuaderno(bd, QStringLiteral("01/CU-EXPLO-23-22222222J"), 2023, QStringLiteral("Eva Sol"),
                           QStringLiteral("22222222J"), 0),
              1);
    // The operator is what precedes -23-22222222J, that is 01/CU-EXPLO, although no such operator
    // was set up. Columns left out have no value at all, unlike the empty texts written for VADAD.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, DATO7, DATO8, DATO9 FROM D_CUADERNOS "
                                   "WHERE CODIGO = '01/CU-EXPLO-23-22222222J'")),
              QStringList{QStringLiteral("01/CU-EXPLO|~|Eva Sol|~|~|~|~|~|22222222J")});
}
