/*
 * Checks the farm machinery register: reading a machine from its text key or its row, listing its
 * revisions and uses, and adding, renaming and deleting it. The key tests work in memory, while
 * the others start from seeded rows in which R-1 has revisions, uses and a farm row and R-2 mostly
 * serves as the neighbour that must stay as it was. A typical case reads the machine as stored,
 * calls one operation and compares raw rows as text, where a tilde marks a column without a value.
 * Refused operations are checked by comparing those rows before and after.
 */
#include "bdprueba_comun.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "pruebamaquinas.h"
#include "vfsfallos.h"

#include "model/clmaquina.h"
#include "farms/registromaquinas.h"
#include "core/cambioajeno.h"

#include <QVariantList>

namespace {

// One key to parse, the return value expected and the three fields expected afterwards. The texts
// are UTF-8 because the separator ¦ is not an ASCII character, so they must go through fromUtf8.
struct CasoClave {
    const char *clave;
    short resultado;
    const char *tipo, *marca, *id;
};

// Joins with the plain bar, not the ¦ of the machine key, so a key left unsplit in one field
// cannot pass for three parsed ones.
QString campos(const clMaquina &m)
{
    return m.TipoM + QLatin1Char('|') + m.MarcaModM + QLatin1Char('|') + m.IdentifM;
}

// Flattens each row to its key, a colon and its columns between bars, so one comparison covers
// order, keys and texts. Empty columns still show: five columns with just the first filled end in
// four bars.
QStringList textos(const QList<FilaVista> &filas)
{
    QStringList r;
    for (const FilaVista &f : filas)
        r << f.clave + QLatin1Char(':') + f.textos.join(QLatin1Char('|'));
    return r;
}

class Maquinas : public PruebaMaquinas
{
protected:
    // Builds a machine in memory without touching the database. Group, tank volume and purchase
    // date stay empty, which suits calls that find the machine by type, make and identifier.
    clMaquina Maquina(const char *tipo, const char *marca, const char *id)
    {
        clMaquina m;
        m.Iniciar(QString(), QString::fromUtf8(tipo), QString::fromUtf8(marca), QString::fromUtf8(id), QString(),
                  QString());
        return m;
    }
    // The machine as the register's card reads it before a change.
    clMaquina Leida(const char *tipo, const char *marca, const char *id)
    {
        clMaquina m = Maquina(tipo, marca, id);
        // The row supplies the volume and purchase date too. ModificaMaquina compares the stored
        // row with this reading, so a machine built by hand without them would not stand for what
        // the card read.
        m.LeeDeIdmaquina(bd, m.IdentifM);
        return m;
    }
    // Every row that names a machine, to compare before and after.
    QStringList Referencias()
    {
        // Joins four tables in a fixed order, and the ORDER BY clauses make two snapshots
        // comparable line by line. D_OPC and D_MAQUINAREV2 name the machine by type plus make and
        // identifier, ExplMAQUINAS by identifier alone. Group and purchase date are not in the
        // snapshot, so tests that care about them query them apart.
        return Filas(QStringLiteral("SELECT TIPO, MARCAMODELO, IDMAQUINA, EXPLOTACION FROM D_MAQUINAS ORDER BY IDMAQUINA"))
            + Filas(QStringLiteral("SELECT DATO1, DATO5, DATO6 FROM D_OPC ORDER BY DATO1"))
            + Filas(QStringLiteral("SELECT TIPO, MARCAMODID, FECHA FROM D_MAQUINAREV2 ORDER BY DIAJES"))
            + Filas(QStringLiteral("SELECT CifNifEXPL, IDMAQUINA FROM ExplMAQUINAS ORDER BY IDMAQUINA"));
    }
};

} // namespace

TEST(ClaveMaquina, LecturaDeLaClave)
{
    // The first character is dropped whatever it is, K or X, and the rest must split at ¦ into
    // exactly three parts, which are then trimmed. "K  Atomizador  ¦ Fede ¦ R-1 " gives
    // Atomizador, Fede and R-1. Three empty parts still count as a readable key.
    const CasoClave casos[] = {
        {"KAtomizador ¦ Fede 2000 ¦ R-1", 1, "Atomizador", "Fede 2000", "R-1"},
        {"K ¦  ¦ ", 1, "", "", ""},
        {"XAtomizador ¦ Fede ¦ R-1", 1, "Atomizador", "Fede", "R-1"},
        {"K  Atomizador  ¦ Fede ¦ R-1 ", 1, "Atomizador", "Fede", "R-1"},
        // A part holding the bar, too few parts, nothing: unreadable, fields kept.
        {"KAtomizador ¦ Fede ¦ 2000 ¦ R-1", 0, "antes", "antes", "antes"},
        {"KAtomizador ¦ Fede", 0, "antes", "antes", "antes"},
        {"", 0, "antes", "antes", "antes"},
    };
    for (const CasoClave &c : casos) {
        clMaquina m;
        // Every field starts with a known value, so a failed parse that cleared or half filled the
        // fields would show up against "antes".
        m.Iniciar(QStringLiteral("G"), QStringLiteral("antes"), QStringLiteral("antes"), QStringLiteral("antes"),
                  QStringLiteral("5"), QStringLiteral("01/01/2020"));
        EXPECT_EQ(m.LeeDeMaquinaK(QString::fromUtf8(c.clave)), c.resultado) << c.clave;
        EXPECT_EQ(campos(m), QString::fromUtf8(c.tipo) + QLatin1Char('|') + QString::fromUtf8(c.marca)
                                 + QLatin1Char('|') + QString::fromUtf8(c.id))
            << c.clave;
        // The key carries no group, volume or date, so these keep "G", "5" and "01/01/2020"
        // whether or not the parse succeeds; joined, they read G501/01/2020.
        EXPECT_EQ(m.GrupoM + m.VolCubaM + m.FechaCompraM, QStringLiteral("G501/01/2020"));
    }
    clMaquina m;
    m.Iniciar(QString(), QStringLiteral("Atomizador"), QStringLiteral("Fede 2000"), QStringLiteral("R-1"), QString(),
              QString());
    EXPECT_EQ(m.MaquinaK(), QStringLiteral("KAtomizador ¦ Fede 2000 ¦ R-1"));
    EXPECT_EQ(m.LineaSelMaquina(), QStringLiteral("Atomizador Fede 2000 R-1"));
    // The reference leaves out the type. This is the form stored in DATO6 of D_OPC and MARCAMODID
    // of D_MAQUINAREV2, so changing its separator would cut those rows off from their machine.
    EXPECT_EQ(m.Referencia(), QStringLiteral("Fede 2000 ¦ R-1"));
    clMaquina leida;
    // Round trip: the key a machine writes must be readable by the parser and give back the same
    // three fields.
    EXPECT_EQ(leida.LeeDeMaquinaK(m.MaquinaK()), 1);
    EXPECT_EQ(campos(leida), campos(m));
}

TEST(ClaveMaquina, VolumenDeLaCuba)
{
    // A text with no leading number gives -1, which keeps "unknown" apart from a real volume.
    // Leading blanks and a trailing unit are tolerated, so " 800 l" gives 800, and the comma works
    // as the decimal sign, so "1500,5" gives 1500.5.
    const std::pair<const char *, float> casos[] = {
        {"1500", 1500.0f}, {"", -1.0f}, {"abc", -1.0f}, {" 800 l", 800.0f}, {"1500,5", 1500.5f}};
    for (const auto &[texto, valor] : casos) {
        clMaquina m;
        m.VolCubaM = QString::fromUtf8(texto);
        EXPECT_FLOAT_EQ(m.VolCubaDecimal(), valor) << texto;
    }
}

TEST_F(Maquinas, LecturaPorIdentificadorYUltimaRevision)
{
    clMaquina m;
    ASSERT_EQ(m.LeeDeIdmaquina(bd, QStringLiteral("R-1")), 1);
    EXPECT_EQ(campos(m), QStringLiteral("Atomizador|Fede 2000|R-1"));
    EXPECT_EQ(m.VolCubaM, QStringLiteral("2000"));
    EXPECT_EQ(m.FechaCompraM, QStringLiteral("10/02/2015"));
    // The later day by DIAJES, although its text sorts first.
    EXPECT_EQ(m.FechaUltimaRevision(bd), QStringLiteral("15/01/2011"));

    // Null optional columns leave the fields as they were.
    m.VolCubaM = QStringLiteral("9");
    // R-2 has no stored volume, so the "9" set just before survives the read. A caller that reuses
    // one object for several machines therefore carries over old values unless it resets them.
    ASSERT_EQ(m.LeeDeIdmaquina(bd, QStringLiteral("R-2")), 1);
    EXPECT_EQ(m.VolCubaM, QStringLiteral("9"));
    // A machine without revisions gives an empty date.
    EXPECT_EQ(m.FechaUltimaRevision(bd), QString());

    EXPECT_EQ(m.LeeDeIdmaquina(bd, QStringLiteral("R-9")), 0);
    // The table itself accepts a second row for R-2, so unique identifiers depend on the checks in
    // AnadeMaquina and ModificaMaquina. With both rows present the reading gives the one added
    // here, not the seeded Espolvoreador.
    EnParcelas({QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, TIPO, MARCAMODELO) VALUES ('R-2', 'Nebulizador', 'Otra')")});
    ASSERT_EQ(m.LeeDeIdmaquina(bd, QStringLiteral("R-2")), 1);
    EXPECT_EQ(m.TipoM, QStringLiteral("Nebulizador"));
    // The make is required, unlike the volume: a row that exists but has no MARCAMODELO is
    // reported as not read.
    EnParcelas({QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, TIPO) VALUES ('R-3', 'Nebulizador')")});
    EXPECT_EQ(m.LeeDeIdmaquina(bd, QStringLiteral("R-3")), 0);
}

TEST_F(Maquinas, ListasDeRevisionesPorDiaYDeUsosDeLaCampania)
{
    // Type, make and identifier are enough here, because revisions and uses refer to the machine
    // by those texts.
    const clMaquina m = Maquina("Atomizador", "Fede 2000", "R-1");
    // Rows come in order of day, not of text: 20/05/2010 precedes 15/01/2011 although "15" sorts
    // before "20". Each row key is a k followed by the date.
    EXPECT_EQ(textos(FilasRevisiones(bd, m)),
              (QStringList{QStringLiteral("k20/05/2010:20/05/2010||||"),
                           QStringLiteral("k15/01/2011:15/01/2011|ITEAF Jaén|Favorable||")}));
    EXPECT_EQ(textos(FilasUsos(bd, m, 2024)),
              (QStringList{QStringLiteral("k1:Los Llanos - 23-050-00001|09/04/2024|1||"),
                           QStringLiteral("k2:Los Llanos - 23-050-00001|09/05/2024|2|Aplica SL|Juan Pérez")}));
    // The campaign year selects the uses: two in 2024, one in 2023 and none in 2022.
    EXPECT_EQ(FilasUsos(bd, m, 2023).size(), 1);
    EXPECT_TRUE(FilasUsos(bd, m, 2022).isEmpty());
}

TEST_F(Maquinas, CambioDeNombreLlegaATodoLoQueNombraLaMaquina)
{
    const clMaquina antes = Leida("Atomizador", "Fede 2000", "R-1");
    clMaquina nueva = Maquina("Atomizador arrastrado", "Fede Qi 2500", "R-10");
    // The tank volume is stored in the column EXPLOTACION, which is why the renamed machine's row
    // below ends in 2500.
    nueva.VolCubaM = QStringLiteral("2500");
    QString error;
    ASSERT_EQ(ModificaMaquina(bd, antes, nueva, error), Guardado::Hecho) << error.toStdString();
    // All rows of R-1 carry the new type and the new reference "Fede Qi 2500 ¦ R-10", its farm row
    // the new identifier, and those of R-2 are untouched. R-10 is listed before R-2 because
    // identifiers sort as text.
    EXPECT_EQ(Referencias(),
              (QStringList{
                  QStringLiteral("Atomizador arrastrado|Fede Qi 2500|R-10|2500"),
                  QStringLiteral("Espolvoreador|Ilemo 300|R-2|~"),
                  QStringLiteral("1|Atomizador arrastrado|Fede Qi 2500 ¦ R-10"),
                  QStringLiteral("2|Atomizador arrastrado|Fede Qi 2500 ¦ R-10"),
                  QStringLiteral("3|Espolvoreador|Ilemo 300 ¦ R-2"),
                  QStringLiteral("7|Atomizador arrastrado|Fede Qi 2500 ¦ R-10"),
                  QStringLiteral("Atomizador arrastrado|Fede Qi 2500 ¦ R-10|20/05/2010"),
                  QStringLiteral("Atomizador arrastrado|Fede Qi 2500 ¦ R-10|15/01/2011"),
                  QStringLiteral("12345678Z|R-10"),
                  QStringLiteral("12345678Z|R-2"),
              }));
    // The group stays.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO FROM D_MAQUINAS WHERE IDMAQUINA = 'R-10'")),
              QStringList{QStringLiteral("Maquinaria de Aplicación")});
}

TEST_F(Maquinas, CambioDeNombreFallidoNoDejaNada)
{
    // Another farm lists both the old and the new identifier: the farm rows
    // would repeat their key.
    EnParcelas({QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('B11111111', 'R-1')"),
                QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('B11111111', 'R-10')")});
    // Taken after the two extra farm rows are in, so the comparison at the end looks for changes
    // made by the failed rename alone.
    const QStringList antes = Referencias();
    QString error;
    // The clash arises in ExplMAQUINAS, not in the register, where R-10 is still free. The whole
    // rename has to be undone, including whatever was already written in the other tables.
    EXPECT_EQ(ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"),
                                 Maquina("Atomizador", "Fede 2000", "R-10"), error), Guardado::Fallido);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Referencias(), antes);
}

TEST_F(Maquinas, DosMaquinasNoCompartenIdentificador)
{
    QString error;
    const QStringList antes = Referencias();
    // Identifiers are compared without regard to case, so r-2 clashes with the stored R-2. The
    // message quotes the identifier as it was typed.
    EXPECT_FALSE(AnadeMaquina(bd, GrupoMaquinaria(), Maquina("Nebulizador", "Otra", "r-2"), error));
    EXPECT_EQ(error, QStringLiteral("Ya hay una máquina con el identificador r-2"));
    EXPECT_EQ(ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"), Maquina("Atomizador", "Fede 2000", "R-2"),
                                 error), Guardado::Fallido);
    EXPECT_EQ(error, QStringLiteral("Ya hay una máquina con el identificador R-2"));
    EXPECT_EQ(Referencias(), antes);

    // Its own identifier is no clash.
    ASSERT_EQ(ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"), Maquina("Nebulizador", "Fede 2000", "R-1"),
                                error), Guardado::Hecho);
    // The group comes from its own argument, since the machine built here has none. The missing
    // volume and purchase date are stored as empty texts, hence the two bars at the end and no
    // tilde.
    ASSERT_TRUE(AnadeMaquina(bd, GrupoMaquinaria(), Maquina("Nebulizador", "Otra", "R-3"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO, TIPO, MARCAMODELO, EXPLOTACION, FECHACOMPRA FROM D_MAQUINAS "
                                   "WHERE IDMAQUINA = 'R-3'")),
              QStringList{QStringLiteral("Maquinaria de Aplicación|Nebulizador|Otra||")});
}

// Another user changes the machine through a second connection between the
// card's reading and its save: the save writes nothing and says so.
TEST_F(Maquinas, UnCambioSobreUnaMaquinaQueOtroUsuarioCambioNoEscribeNada)
{
    // Each statement makes the stored row differ from the card's reading in another way: the
    // purchase date, the volume set to Null, the identifier, and the row gone altogether.
    const char *ajenos[] = {
        "UPDATE D_MAQUINAS SET FECHACOMPRA = '01/03/2016' WHERE IDMAQUINA = 'R-1'",
        "UPDATE D_MAQUINAS SET EXPLOTACION = Null WHERE IDMAQUINA = 'R-1'",
        "UPDATE D_MAQUINAS SET IDMAQUINA = 'R-9' WHERE IDMAQUINA = 'R-1'",
        "DELETE FROM D_MAQUINAS WHERE IDMAQUINA = 'R-1'",
    };
    for (const char *ajeno : ajenos) {
        SCOPED_TRACE(ajeno);
        const clMaquina antes = Leida("Atomizador", "Fede 2000", "R-1");
        {
            // The second connection lives in its own block, so it has gone out of scope before the
            // card's save begins.
            BDatos otra;
            ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
            otra.Ejecutar(QString::fromUtf8(ajeno));
        }
        // Taken after the other user's change, because that change must survive. The purchase date
        // is added since Referencias does not read it and the first statement alters nothing else.
        const QStringList tras = Referencias() + Filas(QStringLiteral("SELECT FECHACOMPRA FROM D_MAQUINAS"));
        clMaquina nueva = antes;
        // The edit is valid in itself, so the refusal can come just from the row having changed.
        nueva.MarcaModM = QStringLiteral("Fede 2001");
        QString error;
        EXPECT_EQ(ModificaMaquina(bd, antes, nueva, error), Guardado::CambiadoPorOtro);
        EXPECT_EQ(error, TextoCambioAjeno());
        EXPECT_EQ(Referencias() + Filas(QStringLiteral("SELECT FECHACOMPRA FROM D_MAQUINAS")), tras);
        // Puts the machine back as it was for the next statement. R-9 is deleted as well because
        // the third statement renames R-1 to it.
        EnParcelas({QStringLiteral("DELETE FROM D_MAQUINAS WHERE IDMAQUINA IN ('R-1', 'R-9')"),
                    QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, FECHACOMPRA, "
                                   "EXPLOTACION) VALUES ('R-1', 'Maquinaria de Aplicación', 'Atomizador', "
                                   "'Fede 2000', '10/02/2015', '2000')")});
    }
    // As read, the same change goes through.
    QString error;
    clMaquina nueva = Leida("Atomizador", "Fede 2000", "R-1");
    nueva.MarcaModM = QStringLiteral("Fede 2001");
    EXPECT_EQ(ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"), nueva, error), Guardado::Hecho);
    // The new make is stored and the purchase date, which the card did not change, is written back
    // as it was read.
    EXPECT_EQ(Filas(QStringLiteral("SELECT MARCAMODELO, FECHACOMPRA FROM D_MAQUINAS WHERE IDMAQUINA = 'R-1'")),
              QStringList{QStringLiteral("Fede 2001|10/02/2015")});
}

// The register's columns hold 50 characters: a longer text is refused on
// both paths, and nothing is written.
TEST_F(Maquinas, TextoMasLargoQueSuColumnaNoSeGuarda)
{
    QString error;
    const QStringList antes = Referencias();
    // 51 and 50 characters sit on either side of the limit. With plain X the byte count equals the
    // character count, so the conversion from UTF-8 keeps the lengths.
    const QByteArray largo(51, 'X'), justo(50, 'X');
    // The add path is tried with a long identifier and the modify path with a long make, so the
    // check is exercised on two different columns.
    EXPECT_FALSE(AnadeMaquina(bd, GrupoMaquinaria(), Maquina("Nebulizador", "Otra", largo.constData()), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"), Maquina("Atomizador", largo.constData(), "R-1"),
                                 error), Guardado::Fallido);
    EXPECT_EQ(Referencias(), antes);
    EXPECT_TRUE(AnadeMaquina(bd, GrupoMaquinaria(), Maquina("Nebulizador", "Otra", justo.constData()), error))
        << error.toStdString();
}

TEST_F(Maquinas, RevisionesNuevasCambiadasYBorradas)
{
    const clMaquina m = Maquina("Atomizador", "Fede 2000", "R-1");
    QString error;
    // Mode 1 adds a revision and takes no previous date. The blank and the null texts differ on
    // purpose: the blank is stored as given, the null ones leave their columns without a value.
    ASSERT_TRUE(GuardaRevision(bd, 1, GrupoMaquinaria(), m, QString(), QStringLiteral("03/03/2024"),
                               {QStringLiteral("ITEAF"), QStringLiteral(" "), QString(), QString()}, error));
    // DIAJES is the year followed by the day of the year in three digits: 3 March 2024 is 31 + 29
    // + 3 = 63, giving 2024063. This makes it sort by day, which the text of FECHA does not.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJES, DATO1, DATO2, DATO3, DATO4 FROM D_MAQUINAREV2 WHERE FECHA = '03/03/2024'")),
              QStringList{QStringLiteral("2024063|ITEAF| |~|~")});

    // Moving it onto a day that has a revision is refused and keeps it.
    EXPECT_FALSE(GuardaRevision(bd, 2, GrupoMaquinaria(), m, QStringLiteral("03/03/2024"), QStringLiteral("15/01/2011"),
                                {}, error));
    EXPECT_EQ(error, QStringLiteral("Ya hay una revisión para esa máquina y fecha"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAREV2 WHERE FECHA = '03/03/2024'")),
              QStringList{QStringLiteral("1")});

    // Mode 2 finds the revision by its old date and rewrites date, DIAJES and data together. DATO2
    // goes from a blank to no value, so a null datum clears what was stored instead of keeping it.
    ASSERT_TRUE(GuardaRevision(bd, 2, GrupoMaquinaria(), m, QStringLiteral("03/03/2024"), QStringLiteral("04/03/2024"),
                               {QStringLiteral("ITEAF"), QString(), QStringLiteral("N-5"), QString()}, error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJES, DATO2, DATO3 FROM D_MAQUINAREV2 WHERE FECHA = '04/03/2024'")),
              QStringList{QStringLiteral("2024064|~|N-5")});
    // The previous step moved the revision to 04/03/2024, so its old date finds nothing. A change
    // does not turn into an insert.
    EXPECT_FALSE(GuardaRevision(bd, 2, GrupoMaquinaria(), m, QStringLiteral("03/03/2024"), QStringLiteral("05/03/2024"),
                                {}, error));
    EXPECT_EQ(error, QStringLiteral("No se encuentra la revisión del 03/03/2024"));

    // The day of the machine card: only the day, a repeated day dropped.
    AnadeRevisionDia(bd, GrupoMaquinaria(), m, QStringLiteral("01/06/2024"));
    AnadeRevisionDia(bd, GrupoMaquinaria(), m, QStringLiteral("01/06/2024"));
    // 1 June 2024 is day 31 + 29 + 31 + 30 + 31 + 1 = 153. One row in the result shows that the
    // second call added nothing.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO, DIAJES, DATO1, DATO2, DATO3, DATO4 FROM D_MAQUINAREV2 "
                                   "WHERE FECHA = '01/06/2024'")),
              QStringList{QStringLiteral("Maquinaria de Aplicación|2024153|~|~|~|~")});

    ASSERT_TRUE(EliminaRevision(bd, m, QStringLiteral("04/03/2024"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAREV2 WHERE FECHA = '04/03/2024'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(Maquinas, BorrarUnaMaquinaDejaSusRevisionesYSusUsos)
{
    QString error;
    // Takes whole rows, so any change to a revision shows, not just a missing one.
    const QStringList revisiones = Filas(QStringLiteral("SELECT * FROM D_MAQUINAREV2"));
    ASSERT_TRUE(EliminaMaquina(bd, Maquina("Atomizador", "Fede 2000", "R-1"), error));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IDMAQUINA FROM D_MAQUINAS")), QStringList{QStringLiteral("R-2")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_MAQUINAREV2")), revisiones);
    // Both farm rows stay, including the one that names R-1, so a farm may list an identifier that
    // the register no longer has.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM ExplMAQUINAS")), QStringList{QStringLiteral("2")});
    // A machine that is no longer there is a failure, said as such.
    EXPECT_FALSE(EliminaMaquina(bd, Maquina("Atomizador", "Fede 2000", "R-1"), error));
    EXPECT_EQ(error, QStringLiteral("No se encuentra la máquina en el registro"));
}

// A disk fault at each call of a machine card's save with its last revision,
// new or a renamed machine: the machine and its revision are stored together
// (the rename with every row that names it), or nothing changed and the
// error says the disk's reason. The other machine's rows stay.
TEST_F(Maquinas, UnFalloDeDiscoGuardaLaMaquinaConSuRevisionONada)
{
    // The snapshot is read while the database is open; after this the file is closed so that it
    // can be copied whole.
    const QStringList antes = Referencias();
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    struct Caso {
        const char *nombre;
        bool nueva;
    };
    for (const Caso c : {Caso{"nueva", true}, Caso{"renombrada", false}}) {
        SCOPED_TRACE(c.nombre);
        bool hecho = false;
        QString error;
        int fallidos = 0;
        // The first function prepares each round, the second is the save under test and the third
        // checks the result with the number of the round.
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                // Each round starts again from the saved copy, since a save that went through in
                // an earlier round would otherwise leave R-9 in place and make the next one clash.
                ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
                hecho = false;
                error.clear();
            },
            [&] {
                // Both paths hand over the revision day with the machine itself, so that the two
                // writes can succeed or fail as one.
                if (c.nueva)
                    hecho = AnadeMaquina(bd, GrupoMaquinaria(), Maquina("Nebulizador", "Otra", "R-9"), error,
                                         QStringLiteral("01/06/2024"));
                else
                    hecho = ModificaMaquina(bd, Leida("Atomizador", "Fede 2000", "R-1"),
                                            Maquina("Atomizador", "Fede 2000", "R-9"), error, GrupoMaquinaria(),
                                            QStringLiteral("01/06/2024"))
                            == Guardado::Hecho;
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                // Both cases end at identifier R-9, but with a different make, so the revisions
                // are looked up by the reference each case should produce.
                const QString referencia = c.nueva ? QStringLiteral("Otra ¦ R-9") : QStringLiteral("Fede 2000 ¦ R-9");
                const QStringList fechas = FilasTexto(bd, QStringLiteral("SELECT FECHA FROM D_MAQUINAREV2 WHERE "
                                                                         "MARCAMODID = '%1' ORDER BY DIAJES")
                                                              .arg(referencia));
                if (hecho) {
                    EXPECT_TRUE(fechas.contains(QStringLiteral("01/06/2024"))) << qPrintable(fechas.join(' '));
                    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS WHERE IDMAQUINA = 'R-9'")),
                              QStringList{QStringLiteral("1")});
                    // A rename must bring along the two seeded revisions, which makes three with
                    // the new one, and leave no use under the old reference.
                    if (!c.nueva) {
                        EXPECT_EQ(fechas.size(), 3);
                        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE DATO6 = 'Fede 2000 ¦ R-1'")),
                                  QStringList{QStringLiteral("0")});
                    }
                } else {
                    ++fallidos;
                    EXPECT_EQ(Referencias(), antes);
                    // The message has to name the disk, so that the user does not take the failure
                    // for a clash of identifiers.
                    EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
                }
            });
        // Guards against an empty run: without several calls and at least one failed save, the
        // checks above would have proved nothing about faults.
        EXPECT_GT(llamadas, 1);
        EXPECT_GT(fallidos, 0);
    }
}
