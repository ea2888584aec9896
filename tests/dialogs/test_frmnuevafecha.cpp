/*
 * Tests the dialog that adds a dated record to a parcel: a sampling, an operation, a "Ficha" or an
 * analysis. Muestra opens it with the fixture's parcel and campaign and runs the steps given, and
 * the tests then look at three things: the returned day of the year, or 0 when nothing was
 * created, the type and date handed back, and the rows in D_MUESTREOS or D_OPC. Duplicates are
 * tried by running the dialog again over the records that the earlier runs left in the database.
 */
#include "prueba_cultivo.h"

#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "dialogs/frmnuevafecha.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Fixture with crop 0 opened before each test. A test that needs other crop rules changes
// NoCultivoActual and keeps the same database.
class NuevaFecha : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(0, QStringLiteral("Algodon"));
    }

    // Shows the dialog of a kind, runs pasos on it and returns its result.
    short Muestra(short kind, const QString &desc, QString &tipo, QString &fecha,
                  std::function<void(frmNuevaFecha &)> pasos)
    {
        // The dialog lives on this stack frame and gets its database before Mostrar, which returns
        // once the dialog has ended. The hook can therefore refer to f and pasos directly. The
        // steps have to close the dialog themselves, by accepting or cancelling, since nothing
        // here does it for them.
        frmNuevaFecha f;
        f.BDnf = &bd;
        AlAbrir([&](QDialog *) { pasos(f); });
        return f.Mostrar(kind, desc, tipo, anio, QStringLiteral("Sevilla"), prov, QStringLiteral("Écija"), term,
                         QStringLiteral("003 Parcela Sevilla 1"), parc, fecha);
    }

    // Counts the records of one type for the fixture's parcel, whatever their date, so a test can
    // compare the number before and after a run.
    int Cuenta(const QString &tabla, const QString &tipo)
    {
        return Filas(QStringLiteral("SELECT DIAJES FROM ") + tabla + QStringLiteral(" WHERE TIPOMUESTREO = '") + tipo
                     + QStringLiteral("' AND CODPARCELA = '") + parc + QStringLiteral("'"))
            .size();
    }

    // Being static, it can also be passed to Muestra directly as the whole list of steps.
    static void Acepta(frmNuevaFecha &f) { QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton); }
};

} // namespace

TEST_F(NuevaFecha, MuestreoConLaFechaPropuesta)
{
    QString tipo = QStringLiteral("P"), fecha = QStringLiteral("10/05/2024");
    const short r = Muestra(3, QStringLiteral("Plagas"), tipo, fecha, [](frmNuevaFecha &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nueva Fecha Para MUESTREO"));
        EXPECT_EQ(f.Label1B()->text(), QStringLiteral("Sevilla - Écija - 2024"));
        EXPECT_EQ(f.Label1()->text(), QStringLiteral("Parcela:   003 Parcela Sevilla 1"));
        EXPECT_EQ(f.Label2()->text(), QStringLiteral("MUESTREO:   Plagas"));
        EXPECT_EQ(f.Label3()->text(), QStringLiteral("Seleccionar la Fecha para el nuevo Muestreo."));
        EXPECT_FALSE(f.cmbOpc()->isVisible());
        // The window is shortened to end under the buttons.
        EXPECT_EQ(f.cmdAceptar()->y(), f.cmbOpc()->y());
        EXPECT_GT(f.height(), f.cmdAceptar()->geometry().bottom());
        EXPECT_LT(f.height(), f.cmdAceptar()->geometry().bottom() + 30);
        Acepta(f);
    });
    // The result is the day of the year: 2024 is a leap year, so 10 May is 31 + 29 + 31 + 30 + 10
    // = 131. The row stores that day and also year and day joined as 2024131.
    EXPECT_EQ(r, 131);
    EXPECT_EQ(tipo, QStringLiteral("P"));
    EXPECT_EQ(fecha, QStringLiteral("10/05/2024"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, ANIO, DIAJUL, DIAJES, CAMPAÑA FROM D_MUESTREOS WHERE TIPOMUESTREO = 'P'")),
              QStringList{QStringLiteral("P|2024|131|2024131|2024")});
}

TEST_F(NuevaFecha, SegundaSiembraDeAlgodon)
{
    // The first sowing is put straight into the database, on day 100 of 2024, so that each case
    // below tries to add another.
    ASSERT_EQ(CreaRegistroDia(bd, 2, prov, term, 2024, 2024, parc, QStringLiteral("SIEMBRA"), 100, false, {}, {}), 1);
    // The list shows descriptions while records and results carry codes, so the text to look for
    // is taken from the catalogue.
    const QString siembra = Catalogo().Desc1DCod(QStringLiteral("SIEMBRA"));
    struct Caso {
        short cultivo;
        QDate fecha;
        bool creada;
    };
    // Crop 0 refuses a second sowing in the same calendar year; another
    // year (a split campaign) or another crop creates it.
    for (const Caso &c : {Caso{0, {2024, 5, 2}, false}, Caso{0, {2025, 5, 2}, true}, Caso{2, {2024, 5, 3}, true}}) {
        // Changes the crop whose rules apply without opening another database. The messages are
        // cleared too, so that each case counts its own.
        NoCultivoActual = c.cultivo;
        Mensajes::LimpiaGuion();
        // Counted anew in each case, because the cases that create a sowing leave it in the table
        // for the next one.
        const int antes = Cuenta(QStringLiteral("D_OPC"), QStringLiteral("SIEMBRA"));
        QString tipo, fecha = QStringLiteral("01/01/2024");
        const short r = Muestra(2, QStringLiteral("Operación"), tipo, fecha, [&](frmNuevaFecha &f) {
            const int i = f.cmbOpc()->findText(siembra);
            ASSERT_GE(i, 0);
            f.cmbOpc()->setCurrentIndex(i);
            emit f.cmbOpc()->activated(i);
            f.DTP1()->setDate(c.fecha);
            Acepta(f);
            // A refused record leaves the dialog open. Cancelling it lets Mostrar return, with 0
            // and with the date still as it was passed in.
            if (f.isVisible())
                QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
        });
        EXPECT_EQ(r > 0, c.creada) << c.fecha.toString().toStdString();
        EXPECT_EQ(Cuenta(QStringLiteral("D_OPC"), QStringLiteral("SIEMBRA")), antes + (c.creada ? 1 : 0));
        if (c.creada) {
            EXPECT_EQ(tipo, QStringLiteral("SIEMBRA"));
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        } else {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            // Compares just the first line of the warning, up to the carriage return.
            EXPECT_TRUE(Mensajes::Mostrados()[0].texto.startsWith(QStringLiteral("Ya hay una operación SIEMBRA registrada.\r")));
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
            EXPECT_EQ(fecha, QStringLiteral("01/01/2024"));
        }
    }
}

TEST_F(NuevaFecha, RegistroIgualEnLaFecha)
{
    QString tipo = QStringLiteral("P"), fecha = QStringLiteral("10/05/2024");
    ASSERT_GT(Muestra(3, QStringLiteral("Plagas"), tipo, fecha, Acepta), 0);
    Mensajes::LimpiaGuion();
    const short r = Muestra(3, QStringLiteral("Plagas"), tipo, fecha, [](frmNuevaFecha &f) {
        Acepta(f);
        // After the refusal the window stays open, so the date can be corrected. On 11 May the
        // record is accepted and the result is 132, one day after the first sampling.
        EXPECT_TRUE(f.isVisible());
        f.DTP1()->setDate(QDate(2024, 5, 11));
        Acepta(f);
    });
    EXPECT_EQ(r, 132);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Ya existe MUESTREO Igual con esa fecha"));
    EXPECT_EQ(Cuenta(QStringLiteral("D_MUESTREOS"), QStringLiteral("P")), 2);

    // An operation without key datum is equal on the same day; one with a
    // key datum while the first still has no key ("---").
    for (const QString &op : {QStringLiteral("RIEGO"), QStringLiteral("LABOREO")}) {
        // The first pass creates the operation on 20 June, day 152 + 20 = 172. The second repeats
        // it with the same date and must be refused, which gives 0.
        for (int vez = 0; vez < 2; ++vez) {
            Mensajes::LimpiaGuion();
            QString t, fe = QStringLiteral("20/06/2024");
            const short d = Muestra(2, QStringLiteral("Operación"), t, fe, [&](frmNuevaFecha &f) {
                const int i = f.cmbOpc()->findText(Catalogo().Desc1DCod(op));
                f.cmbOpc()->setCurrentIndex(i);
                emit f.cmbOpc()->activated(i);
                Acepta(f);
                if (f.isVisible())
                    QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
            });
            EXPECT_EQ(d, vez == 0 ? 172 : 0) << op.toStdString();
            if (vez == 1) {
                // value(0) yields an empty entry when no message was shown, so a missing warning
                // fails the comparison instead of reading past the end of the list.
                EXPECT_EQ(Mensajes::Mostrados().value(0).texto,
                          QStringLiteral("Ya existe OPERACION DE CULTIVO Igual con esa fecha"));
            }
        }
    }
}

// Each kind of record offers its own list of types, and accepting without touching the list takes
// the first entry. Operations and "Ficha" share kind 2 and are told apart by the description.
TEST_F(NuevaFecha, ListasDeTipos)
{
    struct Caso {
        short kind;
        QString desc;
        QString titulo;
        QString primero;  // type of the first entry, taken without touching the list
    };
    const QList<Caso> casos{
        {2, QStringLiteral("Operación"), QStringLiteral("Nueva Fecha Para Operación"), QStringLiteral("SIEMBRA")},
        {2, QStringLiteral("Ficha"), QStringLiteral("Nueva Fecha Para Ficha"), QStringLiteral("INCID01")},
        {4, QString(), QStringLiteral("Nueva Fecha Para ANALISIS"), QStringLiteral("RESIDUO")},
    };
    // The example's own sowing would stand in the way of the new one.
    bd.Ejecutar(QStringLiteral("DELETE FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA'"));
    for (const Caso &c : casos) {
        QString tipo, fecha = QStringLiteral("03/03/2024");
        QStringList entradas;
        const short r = Muestra(c.kind, c.desc, tipo, fecha, [&](frmNuevaFecha &f) {
            EXPECT_EQ(f.windowTitle(), c.titulo);
            EXPECT_TRUE(f.cmbOpc()->isVisible());
            EXPECT_TRUE(f.Label4()->isVisible());
            // The entries are copied before accepting, because the dialog no longer exists when
            // Muestra returns.
            for (int i = 0; i < f.cmbOpc()->count(); ++i)
                entradas << f.cmbOpc()->itemText(i);
            Acepta(f);
        });
        // 3 March 2024 is day 31 + 29 + 3 = 63, the same for the three kinds.
        EXPECT_EQ(r, 63);
        EXPECT_EQ(tipo, c.primero);
        if (c.desc == QLatin1String("Ficha")) {
            // The catalogue is numbered from 1, so the loop includes the last type. It checks both
            // directions: codes that start with X and INCID01 must be in the list, and the rest
            // must not.
            for (short i = 1; i <= NumTiposRegistro[2]; ++i) {
                const QString cod = Catalogo().CodDNrd(i);
                EXPECT_EQ(entradas.contains(Catalogo().Desc1DNrd(i)), cod.startsWith(QLatin1Char('X')) || cod == QLatin1String("INCID01"))
                    << cod.toStdString();
            }
        } else if (c.kind == 2) {
            // The operation list leaves out the types that belong elsewhere, such as INCID01 and
            // XVENTA, which the "Ficha" list does offer.
            for (const QString &cod : {QStringLiteral("TRATFA0"), QStringLiteral("INCID01"), QStringLiteral("XVENTA")})
                EXPECT_FALSE(entradas.contains(Catalogo().Desc1DCod(cod))) << cod.toStdString();
            EXPECT_TRUE(entradas.contains(Catalogo().Desc1DCod(QStringLiteral("RIEGO"))));
        } else {
            EXPECT_EQ(entradas.value(0), CatalogoAnalisis[1][1]);
        }
    }
}

// With no date proposed the dialog shows 1 January 1601. Cancelling must not hand that date back,
// so fecha stays empty, the type stays as given and no row is added.
TEST_F(NuevaFecha, FechaPropuestaVaciaYCancelar)
{
    QString tipo = QStringLiteral("P"), fecha;
    const short r = Muestra(3, QStringLiteral("Plagas"), tipo, fecha, [](frmNuevaFecha &f) {
        EXPECT_EQ(f.DTP1()->date(), QDate(1601, 1, 1));
        QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(fecha.isEmpty());
    EXPECT_EQ(tipo, QStringLiteral("P"));
    EXPECT_EQ(Cuenta(QStringLiteral("D_MUESTREOS"), QStringLiteral("P")), 0);
}
