/*
 * Exercises the rewriting of an agenda entity's copied name and tax number across the parcel,
 * notebook, plan, operation and farm tables. One fixture seeds those tables and calls the rewrite
 * directly with the entity's new values and its old name and number; a derived fixture also stores
 * the entity and goes through the full save, which needs the key and row fingerprint taken when
 * the entity was read. Tests compare text snapshots of the tables, one string per row. The rule
 * checked throughout is all or nothing: entity and copies change together, or the failed save
 * leaves them as they were, including under a concurrent change, a killed process or a disk fault.
 */
#include "pruebaagenda.h"

#include "agenda/referenciasente.h"
#include "core/diccionariocampos.h"
#include "model/clenteagenda.h"

#include "core/cambioajeno.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"
#include "platform/mensajes.h"

#include <QFile>

#include <stdexcept>

using namespace Globales;

namespace {

// The apostrophe makes any SQL that embeds the name depend on correct quoting. The new name starts
// with the whole old name, so an assertion has to compare full values: a test for the old text as
// a prefix would match both.
const QString kNombre = QStringLiteral("Ana O'Neil Pérez");
const QString kNuevo = QStringLiteral("Ana O'Neil Pérez de Soto");
const QString kCif = QStringLiteral("12345678Z");
const QString kCifNuevo = QStringLiteral("87654321X");
// This code ends in the holder's tax number, so a change of number must also recode the notebook
// and whatever refers to it. For example, ...-12345678Z becomes ...-87654321X.
const QString kCuaderno = QStringLiteral("AN/41-00001-24-12345678Z");
const QString kCuadernoNuevo = QStringLiteral("AN/41-00001-24-87654321X");
// A notebook of the same holder whose code does not carry her tax number. It must keep its code
// while its name and number columns are updated.
const QString kCuaderno19 = QStringLiteral("AN/41-00001-24-0001");

// A parcel database where one holder, Ana O'Neil Pérez (12345678Z), is copied
// into parcels of two campaigns (first and second holder column, tax number,
// notebook code), two notebooks and the plans of one, and the four farm
// tables; another holder stands beside her everywhere.
class Referencias : public PruebaAgenda
{
protected:
    void SetUp() override
    {
        // The base class must run first because the statements below need its database. A fatal
        // failure there only returns from that function, so it has to be asked for explicitly
        // before going on.
        PruebaAgenda::SetUp();
        if (HasFatalFailure())
            return;
        // Already quoted as an SQL literal, with the apostrophe doubled. QString::arg replaces
        // every %1 in a statement, so one call fills all the name columns of a row, four of them
        // in the first parcel.
        const QString n = QStringLiteral("'Ana O''Neil Pérez'");
        EnParcelas({
            QStringLiteral("DELETE FROM D_OPC"),
            QStringLiteral("DELETE FROM D_ANALISIS"), QStringLiteral("DELETE FROM D_CUADERNOS"),
            QStringLiteral("DELETE FROM D_OPIs"), QStringLiteral("DELETE FROM D_PLANOS"),
            QStringLiteral("DELETE FROM D_MAQUINAREV2"), QStringLiteral("DELETE FROM ExplMAQUINAS"),
            QStringLiteral("DELETE FROM ExplPtoAGUA"), QStringLiteral("DELETE FROM ExplUSUARPROF"),
            QStringLiteral("DELETE FROM ExplZONASProt"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3, DATO4, DATO5, DATO8, DATO11) VALUES "
                           "('A', 2023, %1, '12345678Z', %1, 'AN/41-00001-24-12345678Z', %1, Null)").arg(n),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3, DATO5, DATO11) VALUES "
                           "('A', 2024, %1, '12345678Z', 'AN/41-00001-24-12345678Z', %1)").arg(n),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3, DATO5) VALUES "
                           "('B', 2024, 'Otro Titular', '11111111H', 'AN/41-00001-24-11111111H')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO4, DATO7, DATO9) VALUES "
                           "('AN/41-00001-24-12345678Z', 2024, %1, %1, %1, '12345678Z')").arg(n),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES "
                           "('AN/41-00001-24-0001', 2024, %1, '12345678Z')").arg(n),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES "
                           "('AN/41-00001-24-11111111H', 2024, 'Otro Titular', '11111111H')"),
            QStringLiteral("INSERT INTO D_PLANOS (CODIGO, NORDEN, DESCPLANO) VALUES ('AN/41-00001-24-12345678Z', 1, 'Plano')"),
            QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('12345678Z', 'M1')"),
            QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('11111111H', 'M1')"),
            QStringLiteral("INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT) VALUES ('12345678Z', 2024, 'Pozo', 'A')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF (CifNifEXPL, AÑOC, NifUsuarProf) VALUES ('12345678Z', 2024, '22222222J')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF (CifNifEXPL, AÑOC, NifUsuarProf) VALUES ('11111111H', 2024, '12345678Z')"),
            QStringLiteral("INSERT INTO ExplZONASProt (CifNifEXPL, AÑOC, ZONA1) VALUES ('12345678Z', 2024, 'S')"),
        });
    }

    // The entity as the agenda saved it.
    static clEnteAgenda Ente(short tipo, const QString &nombre, const QString &cif)
    {
        // Nothing is stored here. The object carries just the type, the name and datum 4, the tax
        // number, while the old values reach the rewrite as separate arguments.
        clEnteAgenda e;
        e.TipoEnte = tipo;
        e.NombreEnte = nombre;
        e.SetDatoAgenda(4, cif);
        return e;
    }

    // Puts both holder columns side by side, then the tax number and the notebook code. A null
    // column shows as ~, so "A|2023|name|~|..." means that the second holder column is empty.
    QStringList Parcelas()
    {
        return Filas(QStringLiteral("SELECT CODIGOPT, ANIO, DATO2, DATO11, DATO3, DATO5 FROM D_PARCELAS "
                                    "ORDER BY CODIGOPT, ANIO"));
    }
    QStringList Cuadernos()
    {
        return Filas(QStringLiteral("SELECT CODIGO, DATO3, DATO9 FROM D_CUADERNOS ORDER BY CODIGO"));
    }
    // Flattens the farm tables into one list, with a leading letter telling the table. Staff rows
    // join farm owner and professional as "owner>professional", so a test can tell on which side a
    // tax number stands.
    QStringList Explotaciones()
    {
        return Filas(QStringLiteral("SELECT 'M', CifNifEXPL FROM ExplMAQUINAS UNION ALL SELECT 'A', CifNifEXPL FROM "
                                    "ExplPtoAGUA UNION ALL SELECT 'U', CifNifEXPL || '>' || NifUsuarProf FROM "
                                    "ExplUSUARPROF UNION ALL SELECT 'Z', CifNifEXPL FROM ExplZONASProt ORDER BY 1, 2"));
    }
};

} // namespace

TEST_F(Referencias, TitularRenombradoYConOtroCif)
{
    // Taken before the change, since the expected farm rows are derived from it further down.
    const QStringList explotacionesAntes = Explotaciones();
    QString error;
    ASSERT_TRUE(ActualizaReferenciasEnte(bd, Ente(3, kNuevo, kCifNuevo), kNombre, kCif, error)) << error.toStdString();

    // Both campaigns of parcel A follow the holder in name, number and notebook code. The second
    // holder column is renamed where it held her name (2024) and stays null where it was null
    // (2023). Parcel B proves that another holder is untouched.
    EXPECT_EQ(Parcelas(), (QStringList{
                              QStringLiteral("A|2023|%1|~|87654321X|%2").arg(kNuevo, kCuadernoNuevo),
                              QStringLiteral("A|2024|%1|%1|87654321X|%2").arg(kNuevo, kCuadernoNuevo),
                              QStringLiteral("B|2024|Otro Titular|~|11111111H|AN/41-00001-24-11111111H"),
                          }));
    // The representative and the adviser columns hold the same text but are
    // other entities.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4, DATO8 FROM D_PARCELAS WHERE ANIO = 2023")),
              QStringList{kNombre + QLatin1Char('|') + kNombre});
    // The notebook ending in 0001 gets the new name and number under its old code, while the one
    // whose code ended in the old number is recoded. Rows come sorted by code, which fixes their
    // order here.
    EXPECT_EQ(Cuadernos(), (QStringList{
                               QStringLiteral("%1|%2|87654321X").arg(kCuaderno19, kNuevo),
                               QStringLiteral("AN/41-00001-24-11111111H|Otro Titular|11111111H"),
                               QStringLiteral("%1|%2|87654321X").arg(kCuadernoNuevo, kNuevo),
                           }));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4, DATO7 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(kCuadernoNuevo)),
              QStringList{kNombre + QLatin1Char('|') + kNombre});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS")), QStringList{kCuadernoNuevo});
    // Builds the expectation from the earlier snapshot by changing just the owner side.
    // "U|12345678Z>22222222J" matches the text before '>', and "M|12345678Z" matches by its ending
    // after '|'. "U|11111111H>12345678Z" matches neither rule, so it has to stay.
    QStringList esperadas = explotacionesAntes;
    esperadas.replaceInStrings(QStringLiteral("12345678Z>"), QStringLiteral("87654321X>"));
    for (QString &f : esperadas)
        if (f.endsWith(QLatin1String("|12345678Z")))
            f.replace(QStringLiteral("12345678Z"), QStringLiteral("87654321X"));
    // Replacing numbers can alter the order, and the database may collate differently from
    // QStringList, so both lists are sorted the same way before they are compared.
    esperadas.sort();
    QStringList despues = Explotaciones();
    despues.sort();
    EXPECT_EQ(despues, esperadas);
    // The staff row naming her as a professional user is another datum.
    EXPECT_TRUE(Explotaciones().contains(QStringLiteral("U|11111111H>12345678Z")));
}

TEST_F(Referencias, SoloNombreOSoloCif)
{
    QString error;
    // Old and new tax number are equal here, so only the name may move. Notebook codes, the number
    // in both of her notebooks and the farm rows must stay as seeded.
    ASSERT_TRUE(ActualizaReferenciasEnte(bd, Ente(3, kNuevo, kCif), kNombre, kCif, error)) << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2, DATO3, DATO5 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
              (QStringList{kNuevo + QStringLiteral("|12345678Z|") + kCuaderno,
                           kNuevo + QStringLiteral("|12345678Z|") + kCuaderno}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS WHERE DATO9 = '12345678Z'")),
              QStringList{QStringLiteral("2")});
    EXPECT_TRUE(Explotaciones().contains(QStringLiteral("Z|12345678Z")));

    // A holder who had no tax number: every parcel bearing her name gets one,
    // the farm tables stay.
    ASSERT_TRUE(ActualizaReferenciasEnte(bd, Ente(3, kNuevo, kCifNuevo), kNuevo, QString(), error)) << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO3 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
              QStringList{kCifNuevo});
    EXPECT_TRUE(Explotaciones().contains(QStringLiteral("Z|12345678Z")));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS")), QStringList{kCuadernoNuevo});
}

TEST_F(Referencias, ChoqueDeshaceTodo)
{
    // A notebook of the new tax number exists already: the recoded notebook
    // would repeat its code.
    EnParcelas({QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES ('%1', 2024, 'Otra', 'X')")
                    .arg(kCuadernoNuevo)});
    // Snapshots are taken after the clashing notebook is inserted, so that row belongs to the
    // state that must survive the failed call.
    const QStringList parcelas = Parcelas(), cuadernos = Cuadernos(), explotaciones = Explotaciones();
    QString error;
    // The recoded notebook would become kCuadernoNuevo, which is already taken. The call must
    // report failure with a text, and the tables compared below must show no trace of updates made
    // before the clash.
    EXPECT_FALSE(ActualizaReferenciasEnte(bd, Ente(3, kNuevo, kCifNuevo), kNombre, kCif, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Parcelas(), parcelas);
    EXPECT_EQ(Cuadernos(), cuadernos);
    EXPECT_EQ(Explotaciones(), explotaciones);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_PLANOS")), QStringList{kCuaderno});
    // The database works on: no transaction was left open.
    EXPECT_TRUE(ActualizaReferenciasEnte(bd, Ente(3, kNuevo, kCif), kNombre, kCif, error)) << error.toStdString();
}

// The same name is written into many columns, and each entity type may rewrite only the columns
// that are its own. In the operations table the right column also depends on the kind of row, so
// the expected values list the neighbouring columns as well.
TEST_F(Referencias, OtrosTiposYSusCopias)
{
    const QString v = QStringLiteral("'Ana O''Neil Pérez'");
    EnParcelas({
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO3, DATO4, DATO5, DATO7, DATO8, DATO13) VALUES "
                       "('A', 'TRATFA0', %1, %1, %1, %1, %1, %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO7, DATO13) VALUES ('A', 'TRATFP2', %1, %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO7) VALUES ('A', 'XCOMPRA', %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO5) VALUES ('A', 'FERTILI', %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO4) VALUES ('A', 'SUELTA', %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATO3) VALUES ('A', 'SUSTRAT', %1)").arg(v),
        QStringLiteral("INSERT INTO D_ANALISIS (CODIGOPT, TIPOMUESTREO, DATOB4) VALUES ('A', 'FOLIAR', %1)").arg(v),
        QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, EMPRCERT, TECAT, EMPRESA) VALUES ('AN/41-00001', 2024, %1, %1, %1)").arg(v),
        QStringLiteral("UPDATE D_CUADERNOS SET DATO6 = %1, DATO8 = %1").arg(v),
        QStringLiteral("INSERT INTO D_MAQUINAREV2 (TIPO, MARCAMODID, FECHA, DATO1) VALUES ('Pulverizador', 'X ¦ 1', '01/02/2024', %1)").arg(v),
    });
    // One entity type, one kind of change and the rows a query must then return. The query text
    // "OPC" is a short key for the longer statement in opc, which several cases share.
    struct Caso {
        short tipo;
        bool cambiaCif;   // else the name changes
        const char *consulta;
        QStringList esperado;  // "N" the new name, "V" the old, as each row's columns
    };
    const QString opc = QStringLiteral("SELECT TIPOMUESTREO, DATO3, DATO4, DATO5, DATO7, DATO8, DATO13 FROM D_OPC "
                                       "ORDER BY TIPOMUESTREO");
    // Type 9 shows the pattern: on a rename only DATO8 of the TRATFA0 row becomes "N". Type 19
    // instead takes DATO5 in FERTILI, DATO4 in SUELTA, DATO3 in SUSTRAT, DATO13 in TRATFP2 and
    // DATO7 in XCOMPRA, leaving TRATFA0 alone. Type 4 touches none of the parcel columns read, and
    // a new tax number for type 1 does not reach the holder's DATO3.
    const QList<Caso> casos{
        {9, false, "OPC", {"FERTILI|~|~|V|~|~|~", "SUELTA|~|V|~|~|~|~", "SUSTRAT|V|~|~|~|~|~",
                           "TRATFA0|V|V|V|V|N|V", "TRATFP2|~|~|~|V|~|V", "XCOMPRA|~|~|~|V|~|~"}},
        {10, false, "OPC", {"FERTILI|~|~|V|~|~|~", "SUELTA|~|V|~|~|~|~", "SUSTRAT|V|~|~|~|~|~",
                            "TRATFA0|V|V|V|N|V|V", "TRATFP2|~|~|~|V|~|V", "XCOMPRA|~|~|~|V|~|~"}},
        {19, false, "OPC", {"FERTILI|~|~|N|~|~|~", "SUELTA|~|N|~|~|~|~", "SUSTRAT|N|~|~|~|~|~",
                            "TRATFA0|V|V|V|V|V|V", "TRATFP2|~|~|~|V|~|N", "XCOMPRA|~|~|~|N|~|~"}},
        {9, true, "OPC", {"FERTILI|~|~|V|~|~|~", "SUELTA|~|V|~|~|~|~", "SUSTRAT|V|~|~|~|~|~",
                          "TRATFA0|V|V|V|V|V|V", "TRATFP2|~|~|~|V|~|V", "XCOMPRA|~|~|~|V|~|~"}},
        {12, false, "SELECT DATOB4 FROM D_ANALISIS", {"N"}},
        {6, false, "SELECT EMPRCERT, TECAT, EMPRESA FROM D_OPIs", {"N|V|V"}},
        {2, false, "SELECT EMPRCERT, TECAT, EMPRESA FROM D_OPIs", {"V|N|V"}},
        {23, false, "SELECT EMPRCERT, TECAT, EMPRESA FROM D_OPIs", {"V|V|N"}},
        {6, false, "SELECT DATO4, DATO6, DATO7, DATO8 FROM D_CUADERNOS WHERE DATO4 IS NOT NULL", {"V|V|V|N"}},
        {23, false, "SELECT DATO4, DATO6, DATO7, DATO8 FROM D_CUADERNOS WHERE DATO4 IS NOT NULL", {"V|N|V|V"}},
        {2, false, "SELECT DATO4, DATO6, DATO7, DATO8 FROM D_CUADERNOS WHERE DATO4 IS NOT NULL", {"V|V|N|V"}},
        {1, false, "SELECT DATO4, DATO6, DATO7, DATO8 FROM D_CUADERNOS WHERE DATO4 IS NOT NULL", {"N|V|V|V"}},
        {1, false, "SELECT DATO2, DATO4, DATO8 FROM D_PARCELAS WHERE ANIO = 2023", {"V|N|V"}},
        {2, false, "SELECT DATO2, DATO4, DATO8 FROM D_PARCELAS WHERE ANIO = 2023", {"V|V|N"}},
        {13, false, "SELECT DATO1 FROM D_MAQUINAREV2", {"N"}},
        {4, false, "SELECT DATO2, DATO4, DATO8 FROM D_PARCELAS WHERE ANIO = 2023", {"V|V|V"}},
        {1, true, "SELECT DATO3 FROM D_PARCELAS WHERE ANIO = 2023", {"12345678Z"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << (c.cambiaCif ? " cif" : " nombre") << " " << c.consulta);
        // Each case runs inside a transaction that is rolled back at its end, so every case starts
        // from the same seeded rows. It also means that the rewrite has to work when its caller
        // already holds a transaction.
        bd.BeginTrans();
        QString error;
        // Only one of the two values differs from the old pair passed below, so a changed column
        // can be traced to that value alone.
        const clEnteAgenda e = c.cambiaCif ? Ente(c.tipo, kNombre, kCifNuevo) : Ente(c.tipo, kNuevo, kCif);
        // A non-fatal check on purpose: a fatal one would leave the test before the rollback.
        EXPECT_TRUE(ActualizaReferenciasEnte(bd, e, kNombre, kCif, error)) << error.toStdString();
        QStringList esperado;
        for (const QString &f : c.esperado) {
            // Expands the shorthand column by column. "V|N|V" becomes old name, new name, old
            // name, while row kinds, ~ and tax numbers pass through as written.
            QStringList cols = f.split(QLatin1Char('|'));
            for (QString &col : cols)
                col = col == QLatin1String("N") ? kNuevo : col == QLatin1String("V") ? kNombre : col;
            esperado << cols.join(QLatin1Char('|'));
        }
        const QString sql = QString::fromUtf8(c.consulta);
        EXPECT_EQ(Filas(sql == QLatin1String("OPC") ? opc : sql), esperado);
        bd.Rollback();
    }
}

TEST_F(Referencias, CifDelUsuarioProfesionalEnElPersonal)
{
    QString error;
    // The mirror of the holder's case: for type 9 the number is replaced on the professional's
    // side of the staff table. The row whose farm owner has the same number, 12345678Z, keeps its
    // owner.
    ASSERT_TRUE(ActualizaReferenciasEnte(bd, Ente(9, kNombre, kCifNuevo), kNombre, kCif, error)) << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CifNifEXPL, NifUsuarProf FROM ExplUSUARPROF ORDER BY 1")),
              (QStringList{QStringLiteral("11111111H|87654321X"), QStringLiteral("12345678Z|22222222J")}));
}

TEST_F(Referencias, CifEnParcelasTrasAsignar)
{
    // Empties the tax number of all parcels, so whatever the call fills in must have been found by
    // the holder's name. Parcel B, held by someone else, stays null.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO3 = Null")});
    QString error;
    ASSERT_TRUE(AsignaCifNifParcelas(bd, Ente(3, kNombre, kCifNuevo), error)) << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO3 FROM D_PARCELAS ORDER BY CODIGOPT, ANIO")),
              (QStringList{QStringLiteral("A|87654321X"), QStringLiteral("A|87654321X"), QStringLiteral("B|~")}));
    // A crop that links no tax column changes nothing.
    NoDatoCifNifTitular = 0;
    ASSERT_TRUE(AsignaCifNifParcelas(bd, Ente(3, kNombre, kCif), error)) << error.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
              (QStringList{kCifNuevo, kCifNuevo}));
}

// The save of an edited entity with its rewrite of copies: one transaction,
// from a copy that must still be the stored one.
class GuardaConCopias : public Referencias
{
protected:
    void SetUp() override
    {
        Referencias::SetUp();
        if (HasFatalFailure())
            return;
        // Stores the holder in the agenda with the same name and number as the seeded copies, so
        // each test starts with entity and copies in agreement. The key is generated before the
        // save.
        clEnteAgenda ana = Ente(3, kNombre, kCif);
        ana.GeneraDClave();
        ASSERT_EQ(ana.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
    }

    // The holder as the agenda reads her, with the fingerprint of her row.
    struct Leido {
        clEnteAgenda ente;
        QString clave;
        QByteArray huella;
    };
    // Finds a type 3 entity by its tax number; callers take an empty key to mean that none was
    // found. It is static and takes the database as an argument, so a lambda without captures can
    // call it on its own connection.
    static Leido Lee(BDatos &b, const QString &cif)
    {
        Leido l;
        l.clave = l.ente.LeeEnteAgenda(b, QStringLiteral("DATO4"), cif, 3);
        l.huella = HuellaEnte(b, 3, l.clave);
        return l;
    }
    // Every copy of the holder's tax number agrees with the agenda's.
    void CopiasCoinciden(BDatos &b)
    {
        const QStringList cif = FilasTexto(b, QStringLiteral("SELECT DATO4 FROM D_AGENDA2 WHERE TIPODATO = 3"));
        ASSERT_EQ(cif.size(), 1);
        const QString c = cif.first();
        ASSERT_TRUE(c == kCif || c == kCifNuevo) << c.toStdString();
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO3 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
                  QStringList{c});
        // Works on a copy because replace() edits in place and kNombre is constant; the doubled
        // apostrophe keeps the SQL literal whole.
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO9 FROM D_CUADERNOS WHERE DATO3 = '%1'")
                                    .arg(QString(kNombre).replace(QLatin1String("'"), QLatin1String("''")))),
                  QStringList{c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT CifNifEXPL FROM ExplZONASProt")), QStringList{c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT CODIGO FROM D_PLANOS")),
                  QStringList{QStringLiteral("AN/41-00001-24-") + c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO5 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
                  QStringList{QStringLiteral("AN/41-00001-24-") + c});
    }
};

TEST_F(GuardaConCopias, EnteYCopiasJuntosYAvisoTrasConfirmar)
{
    Leido l = Lee(bd, kCif);
    l.ente.SetDatoAgenda(4, kCifNuevo);
    ASSERT_EQ(GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCif), 1);
    CopiasCoinciden(bd);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4 FROM D_AGENDA2")), QStringList{kCifNuevo});

    // A copy refused (a notebook code the new number would repeat) leaves the
    // entity unsaved too.
    EnParcelas({QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES ('%1', 2024, 'Otra', 'X')")
                    .arg(kCuaderno)});
    // Read again because the first save changed the row: the earlier fingerprint describes a state
    // that is no longer stored.
    l = Lee(bd, kCifNuevo);
    l.ente.SetDatoAgenda(4, kCif);
    // Clears the recorded messages so that the count below covers this save alone.
    Mensajes::LimpiaGuion();
    EXPECT_EQ(GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCifNuevo), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4 FROM D_AGENDA2")), QStringList{kCifNuevo});
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EnParcelas({QStringLiteral("DELETE FROM D_CUADERNOS WHERE DATO9 = 'X'")});
    CopiasCoinciden(bd);
}

TEST_F(GuardaConCopias, NuevoCifConDatosDeOtraExplotacionSeRechazaAntes)
{
    // The existing machine is M9 while the holder's is M1, so the two rows do not repeat each
    // other. The save is refused because the new number already has farm data, and the message
    // must name that number.
    EnParcelas({QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('87654321X', 'M9')")});
    const QStringList parcelas = Parcelas(), explotaciones = Explotaciones();
    Leido l = Lee(bd, kCif);
    l.ente.SetDatoAgenda(4, kCifNuevo);
    Mensajes::LimpiaGuion();
    EXPECT_EQ(GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCif), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().first().texto.contains(kCifNuevo));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO4 FROM D_AGENDA2")), QStringList{kCif});
    EXPECT_EQ(Parcelas(), parcelas);
    EXPECT_EQ(Explotaciones(), explotaciones);
}

TEST_F(GuardaConCopias, NombreEnBlancoOLargoSeRechaza)
{
    // Covers a null name, one of blanks and one of 200 characters. The entity is read afresh on
    // each pass, so only the name is wrong, and the refusal must leave both the agenda row and the
    // parcel copies with the old name.
    for (const QString &nombre : {QString(), QStringLiteral("   "), QString(200, QLatin1Char('x'))}) {
        Leido l = Lee(bd, kCif);
        l.ente.NombreEnte = nombre;
        Mensajes::LimpiaGuion();
        EXPECT_EQ(GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCif), 0) << nombre.size();
        EXPECT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_AGENDA2")), QStringList{kNombre});
        EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO2 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
                  QStringList{kNombre});
    }
}

// Two users: a save from a copy read before the other's change writes
// nothing, whether the other renamed, re-keyed or deleted the entity.
TEST_F(GuardaConCopias, OtroUsuarioCambioElEnteEntretanto)
{
    const QString renombra = QStringLiteral("UPDATE D_AGENDA2 SET CODIGO = 'Ana Otra', DATOCLAVE = '12345678Z'");
    // The second change leaves name, key and tax number alone and alters only DATO5, so looking
    // the row up by key would still succeed. Noticing it takes a comparison of the row's content.
    for (const QString &cambio : {renombra, QStringLiteral("UPDATE D_AGENDA2 SET DATO5 = 'Calle Nueva'"),
                                  QStringLiteral("DELETE FROM D_AGENDA2")}) {
        SCOPED_TRACE(cambio.toStdString());
        // The previous pass renamed, altered or deleted the row, so it is stored anew each time.
        EnParcelas({QStringLiteral("DELETE FROM D_AGENDA2")});
        clEnteAgenda ana = Ente(3, kNombre, kCif);
        ana.GeneraDClave();
        ASSERT_EQ(ana.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
        Leido l = Lee(bd, kCif);
        // Has to come after the read and before the save, so that the fingerprint in l is out of
        // date. The snapshots that follow include the other user's change, which the refused save
        // must preserve; after the deletion this means that the entity is not inserted again.
        OtroUsuario(RutaParcelas(), {cambio});
        const QStringList agenda = Filas(QStringLiteral("SELECT * FROM D_AGENDA2"));
        const QStringList parcelas = Parcelas();
        l.ente.NombreEnte = kNuevo;
        Mensajes::LimpiaGuion();
        // -1 marks a row changed by someone else, as opposed to the 0 of a refused or failed save,
        // and it comes with exactly one message.
        EXPECT_EQ(GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCif), -1);
        EXPECT_EQ(TextosMostrados(), QStringList{TextoCambioAjeno()});
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_AGENDA2")), agenda);
        EXPECT_EQ(Parcelas(), parcelas);
    }
}

// Killed at any moment while it changes the holder's tax number back and
// forth, the file keeps the entity and every copy at one number.
TEST_F(GuardaConCopias, MatadoEnMedioNadaQuedaAMedias)
{
    // Each call switches the holder to the other tax number. The connection is static, so it is
    // opened once and stays open between calls, and problems are reported by throwing.
    EscribeSiEsHijo([](const QString &ruta, int vuelta) {
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        const bool nuevo = vuelta % 2 == 0;
        Leido l = Lee(b, nuevo ? kCif : kCifNuevo);
        // The turn number may not match what the file holds, for instance when turn 0 meets a file
        // already at 87654321X. The search then falls back to the other number, and the change
        // starts from the one actually stored.
        if (l.clave.isEmpty())
            l = Lee(b, nuevo ? kCifNuevo : kCif);
        const QString antes = l.ente.DatoAgenda(4);
        l.ente.SetDatoAgenda(4, antes == kCif ? kCifNuevo : kCif);
        if (GuardaEnteConReferencias(b, l.ente, l.clave, l.huella, kNombre, antes) != 1)
            throw std::runtime_error("no se guarda");
    });
    // The test's own connection is closed before the file is handed over; the check then runs on
    // the database passed to the lambda, not on bd.
    CierraSiAbierta(bd);
    EXPECT_GE(MataEnMedio(RutaParcelas(), 12, [&](BDatos &b) { CopiasCoinciden(b); }), 2);
}

// A disk fault at each call of a change of the holder's tax number: the
// entity and every copy keep the old number, and the failure is told with the
// disk's reason; or all of them have the new one. Nobody else's rows move.
TEST_F(GuardaConCopias, UnFalloDeDiscoNoDejaCopiasAMedias)
{
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // The empty fifth column only pads the notebook rows to the width of the parcel rows, as UNION
    // ALL requires.
    const auto otros = [&] {
        return Filas(QStringLiteral("SELECT CODIGOPT, ANIO, DATO2, DATO3, DATO5 FROM D_PARCELAS WHERE CODIGOPT <> 'A' "
                                    "UNION ALL SELECT CODIGO, ANIO, DATO3, DATO9, '' FROM D_CUADERNOS WHERE DATO9 <> '%1' "
                                    "ORDER BY 1, 2").arg(kCif))
               << Filas(QStringLiteral("SELECT CifNifEXPL, NifUsuarProf FROM ExplUSUARPROF UNION ALL SELECT CifNifEXPL, "
                                       "IDMAQUINA FROM ExplMAQUINAS WHERE CifNifEXPL <> '%1' ORDER BY 1, 2").arg(kCif));
    };
    const QStringList deOtros = otros();
    const int filasAntes = Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")).first().toInt();
    // Closed before copying, so that the copy is taken from a file this connection no longer holds
    // open. QFile::copy does not overwrite, so the target must not exist yet.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    short hecho = 0;
    int guardados = 0;
    // Takes three steps: restore the file from the copy and clear messages and result, read and
    // save the holder, then check the outcome. Restoring each time keeps one fault's effects out
    // of the next round. Reading is part of the second step, so a fault may strike there too.
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            Mensajes::LimpiaGuion();
            hecho = 0;
        },
        [&] {
            Leido l = Lee(bd, kCif);
            l.ente.SetDatoAgenda(4, kCifNuevo);
            hecho = GuardaEnteConReferencias(bd, l.ente, l.clave, l.huella, kNombre, kCif);
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            CopiasCoinciden(bd);
            EXPECT_EQ(otros(), deOtros);
            EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")).first().toInt(), filasAntes);
            // value(0) gives an empty string if the agenda has no row, so a lost entity shows up
            // as a failed comparison instead of an access outside the list.
            const QString cif = Filas(QStringLiteral("SELECT DATO4 FROM D_AGENDA2")).value(0);
            if (hecho == 1) {
                ++guardados;
                EXPECT_EQ(cif, kCifNuevo);
            } else {
                // Requires 0 and not -1: a disk fault must not be reported as another user's
                // change. The old number has to be intact and the message has to mention the disk.
                EXPECT_EQ(hecho, 0);
                EXPECT_EQ(cif, kCif);
                const QString dicho = TextosMostrados().join(QLatin1Char('\n'));
                EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
            }
        });
    // Guards against an empty run: more than five calls must have been visited, and at least one
    // of them must have made the save fail.
    EXPECT_GT(llamadas, 5);
    EXPECT_LT(guardados, llamadas);
}
