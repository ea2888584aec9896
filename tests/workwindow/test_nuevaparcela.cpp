/*
 * Drives the commands that add a parcel or open a new campaign of an existing one, answering the
 * real wizard from inside the modal call. A test first queues its steps with EnAsistente, then
 * calls NuevaCampania or NuevaParcelaCampania, and the queued steps run while the wizard is open.
 * Once the command returns, the test compares the rows in the databases, the message texts and the
 * calls recorded in ventana.llamadas. Queuing after the command would be too late, because the
 * command does not return until the wizard closes.
 */
#include "pruebacomandos.h"

#include "workwindow/nuevaparcela.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "dialogs/frmnueva.h"
#include "ventanamodal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// The commands with the windows the program installs: the new-parcel wizard
// and, inside it, the parcel-code dialog.
class NuevaParcelaPrueba : public PruebaComandos
{
protected:
    void SetUp() override
    {
        PruebaComandos::SetUp();
        EnComun({QStringLiteral("CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))"),
                 QStringLiteral("INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')")});
        // The agenda entry of the holder that DatosParcela looks up by exact name in the wizard's
        // list; the two spellings have to stay equal.
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES "
                                   "('Ana Ruiz Paz', 3, '1', '28000111K')")});
        InstalaVentanas();
    }
    // Runs pasos on the wizard the command opens; a wizard left open is
    // cancelled.
    static void EnAsistente(std::function<void(frmNueva &)> pasos)
    {
        // The lambda keeps its own copy of pasos because it runs after EnAsistente has returned.
        // Steps that capture locals by reference depend on those locals living until the command
        // has been called in the same test.
        AlAbrir([pasos](QDialog *d) {
            auto *f = qobject_cast<frmNueva *>(d);
            ASSERT_NE(f, nullptr);
            pasos(*f);
            // A refused step, or an ASSERT that leaves pasos early, ends here with the wizard
            // still visible. Cancelling closes it, so the modal call returns and the test can go
            // on to its checks.
            if (f->isVisible())
                f->cmdCancelar()->click();
        });
    }
    static void Campania(frmNueva &f, short anio)
    {
        // Goes back while the year shown is above anio and forward while it is below, reading the
        // box again after each click. The limit of 200 clicks turns a button that does not move
        // the year into a failed assertion instead of an endless loop.
        for (int i = 0; i < 200 && f.txtAnio()->text() != QString::number(anio); ++i)
            (f.txtAnio()->text().toInt() > anio ? f.cmdAtras() : f.cmdAvance())->click();
        // A failed ASSERT returns from this helper and not from the caller, whose remaining steps
        // still run.
        ASSERT_EQ(f.txtAnio()->text(), QString::number(anio));
    }
    // A new parcel's holder, name and code, given in the parcel-code dialog
    // as CodigoEscrito types it ("" opens no dialog).
    void DatosParcela(frmNueva &f, const QString &nombre, const QString &codigo)
    {
        // The holder is picked as a user would: the click brings up the list, the row found
        // becomes the current one and Return accepts it.
        QTest::mouseClick(f.txtTitular(), Qt::LeftButton);
        const auto filas = f.lvwListaDPAg()->findItems(QStringLiteral("Ana Ruiz Paz"), Qt::MatchExactly);
        ASSERT_FALSE(filas.isEmpty());
        f.lvwListaDPAg()->setCurrentItem(filas[0]);
        QTest::keyClick(f.lvwListaDPAg(), Qt::Key_Return);
        f.txtIdentificacion()->setText(nombre);
        if (codigo.isEmpty())
            return;
        // The answer has to be ready before the click, since the code dialog opens and closes
        // within it. Counting the titles before and after shows that one click opened one dialog,
        // whatever earlier calls had already added.
        CodigoEscrito(codigo);
        const qsizetype dialogos = titulosCodigo.size();
        QTest::mouseClick(f.txtCodigo(), Qt::LeftButton);
        EXPECT_EQ(titulosCodigo.size(), dialogos + 1);
    }

    NuevaParcela nueva{ventana, mant};
};

// Read once when the program starts, so the queries and the expected texts of a run use the same
// year.
const short Hoy = CampaniaActual();

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaHeredaLosDatosYRecintosDeLaCampaniaMostrada)
{
    // With the notebook field set to DATO5, the new campaign's row is expected to have no value
    // there (~), while DATO1 and DATO2 come over as Uno and a. The global goes back to 0 right
    // after the command so that it does not reach other tests.
    NoDatoCuaderno = 5;
    EnParcelas({QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET USO = 'OV' WHERE AÑOC = 2024")});
    EnAsistente([](frmNueva &f) {
        EXPECT_EQ(f.txtIdentificacion()->text(), QStringLiteral("Uno"));
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("P1"));
        // A new campaign belongs to the same parcel, so its code is shown but cannot be edited.
        EXPECT_FALSE(f.txtCodigo()->isEnabled());
        Campania(f, 2026);
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    });
    nueva.NuevaCampania(1);
    NoDatoCuaderno = 0;
    EXPECT_TRUE(TextosMensajes().isEmpty()) << TextosMensajes().join('/').toStdString();
    EXPECT_EQ(Filas(bd, "SELECT DATO1, DATO2, DATO5, TERMCATAS, TIPOPARC FROM D_PARCELAS WHERE CODIGOPT = "
                        "'41-087-P1' AND ANIO = 2026"),
              QStringList{"Uno|a|~|087|PCC"});
    // USO was set to OV in the 2024 row before the command, so finding OV in 2026 shows that the
    // enclosure's own data was copied and not just its numbers.
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, PARCELA, USO FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2026"),
              QStringList{"001|00012|OV"});
    // Not a new parcel: the tree is not rebuilt; the window goes to the new
    // campaign and then shows it again.
    EXPECT_EQ(ventana.llamadas, (QStringList{"RellenaAnios", "IrAParcela|1|Sevilla|Lebrija|2026|P1|Uno|",
                                             "PestaniaDatos", "IrAParcela|1|Sevilla|Lebrija|2024|||Uno P1"}));
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaProponeElAnioDeHoy)
{
    // No year is chosen here: the one the wizard proposes is accepted as it stands and must be
    // Hoy.
    EnAsistente([](frmNueva &f) {
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    });
    nueva.NuevaCampania(1);
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT Count(*) FROM D_PARCELAS WHERE CODIGOPT = '41-087-P1' AND ANIO = %1")
                            .arg(Hoy)),
              QStringList{"1"});
}

// The wizard refuses a campaign the parcel has; nothing is copied.
TEST_F(NuevaParcelaPrueba, UnaCampaniaQueExisteNoSeVuelveAAbrir)
{
    const QStringList antes = Claves();
    bool refusada = false;
    EnAsistente([&](frmNueva &f) {
        Campania(f, 2023);
        f.cmdSiguiente()->click();
        // Has to be read while the wizard is open, since it is closed by the time the command
        // returns. Step 2 still visible together with one message means that Siguiente was
        // refused; EnAsistente then cancels.
        refusada = f.fraPaso(2)->isVisible() && TextosMensajes().size() == 1;
    });
    nueva.NuevaCampania(1);
    EXPECT_TRUE(refusada);
    EXPECT_EQ(Claves(), antes);
    EXPECT_FALSE(ventana.llamadas.contains("RellenaAnios"));
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaQueNoPuedeHeredarSusRecintosNoSeCrea)
{
    // Without this table the enclosures cannot be copied. The count of 0 below shows that no 2026
    // parcel row is left behind without its enclosures.
    EnParcelas({QStringLiteral("DROP TABLE zRELPARCELAS_SIG3")});
    EnAsistente([](frmNueva &f) {
        Campania(f, 2026);
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    });
    nueva.NuevaCampania(1);
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE ANIO = 2026"), QStringList{"0"});
    ASSERT_EQ(TextosMensajes().size(), 1);
    // Only the start of the message is compared; the detail after the colon is left open.
    EXPECT_TRUE(TextosMensajes().first().startsWith("No se ha podido abrir la campaña 2026 de la parcela P1: "));
    EXPECT_FALSE(ventana.llamadas.contains("RellenaAnios"));
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaSePideConElAsistenteYRehaceElArbol)
{
    EnAsistente([this](frmNueva &f) {
        EXPECT_EQ(f.cmbTerminos()->currentText(), QStringLiteral("Lebrija"));
        DatosParcela(f, QStringLiteral("Olivar nuevo"), QStringLiteral("1-99-1"));
        // The dialog pads the three numbers to 3, 5 and 2 digits: 1-99-1 becomes 001-00099-01.
        // With province 41 and municipality 087 in front, the parcel key is 41-087-001-00099-01,
        // and the same three parts fill POLIGONO, PARCELA and RECINTO.
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("001-00099-01"));
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    });
    nueva.NuevaParcelaCampania();
    EXPECT_EQ(TextosMensajes(), QStringList());
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO, DATO1, TERMCATAS, TIPOPARC FROM D_PARCELAS WHERE CODPARCELA = "
                        "'001-00099-01'"),
              QStringList{QStringLiteral("41-087-001-00099-01|%1|Olivar nuevo|087|PCC").arg(Hoy)});
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, PARCELA, RECINTO FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = "
                        "'41-087-001-00099-01'"),
              QStringList{"001|00099|01"});
    // The comparison includes the order: the tree is rebuilt and the years refilled before the
    // window goes to the new parcel.
    EXPECT_EQ(ventana.llamadas,
              (QStringList{"Arbol|1", "RellenaAnios",
                           QStringLiteral("IrAParcela|1|Sevilla|Lebrija|%1|001-00099-01|Olivar nuevo|").arg(Hoy),
                           "PestaniaDatos"}));
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaConCodigoLibreEsDeTipoPNC)
{
    // HUERTA1 does not have the three-number form, so the parcel gets type PNC, an empty TERMCATAS
    // and no enclosure row, while its key is still built as 41-087-HUERTA1.
    EnAsistente([this](frmNueva &f) {
        DatosParcela(f, QStringLiteral("Huerta"), QStringLiteral("HUERTA1"));
        f.cmdSiguiente()->click();
        f.cmdTerminar()->click();
    });
    nueva.NuevaParcelaCampania();
    EXPECT_EQ(Filas(bd, "SELECT TIPOPARC, TERMCATAS FROM D_PARCELAS WHERE CODPARCELA = 'HUERTA1'"), QStringList{"PNC|"});
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-HUERTA1'"), QStringList{"0"});
}

// In the active wizard a click on the code box gives it the focus and is a
// click: one request, one parcel-code dialog. Entering the box with the
// keyboard asks once too.
TEST_F(NuevaParcelaPrueba, UnClicEnElCodigoAbreUnSoloDialogo)
{
    EnAsistente([this](frmNueva &f) {
        f.activateWindow();
        // A click moves the focus only in an active window. Without this wait the click and the
        // focus change would not come together, and a double request would go unnoticed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        CodigoEscrito(QStringLiteral("1-99-1"));
        QTest::mouseClick(f.txtCodigo(), Qt::LeftButton);
        EXPECT_EQ(titulosCodigo.size(), 1);
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("001-00099-01"));
        // The focus must have left the box; otherwise the setFocus below would change nothing and
        // cause no second request.
        EXPECT_FALSE(f.txtCodigo()->hasFocus());
        titulosCodigo.clear();
        CodigoEscrito(QStringLiteral("1-98-1"));
        // The code dialog may have taken the activation, and the box receives its focus event only
        // if the wizard is active again.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.txtCodigo()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(titulosCodigo.size(), 1);
        EXPECT_EQ(f.txtCodigo()->text(), QStringLiteral("001-00098-01"));
    });
    nueva.NuevaParcelaCampania();
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaNoSeCreaSiSeCancelaOSuCodigoEstaEnUso)
{
    // An empty otroCodigo means that no step is taken and EnAsistente just cancels. P2 already
    // belongs to a parcel, and N9 is free but comes without a name; these two are refused with one
    // message each.
    struct Caso {
        const char *nombre;
        const char *otroCodigo;
        const char *nombreParcela;
        int mensajes;
    } casos[] = {
        {"wizard cancelled", "", "", 0},
        {"code used by another parcel", "P2", "Otra", 1},
        {"name not given", "N9", "", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = Claves();
        LimpiaMensajes();
        ventana.llamadas.clear();
        EnAsistente([&](frmNueva &f) {
            if (*c.otroCodigo) {
                DatosParcela(f, QString::fromUtf8(c.nombreParcela), QString::fromUtf8(c.otroCodigo));
                f.cmdSiguiente()->click();
                // Siguiente did not move on, so the wizard is still open here and is cancelled
                // after the steps.
                EXPECT_TRUE(f.fraPaso(2)->isVisible());
            }
        });
        nueva.NuevaParcelaCampania();
        EXPECT_EQ(Claves(), antes);
        EXPECT_EQ(TextosMensajes().size(), c.mensajes) << TextosMensajes().join('/').toStdString();
        EXPECT_TRUE(ventana.llamadas.isEmpty());
    }
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaNecesitaUnaParcelaYBloqueaAntes)
{
    // The window starts unlocked and with an empty selection. Bloquea is expected although the
    // command then stops with its message, so locking does not depend on a parcel being selected.
    ventana.desbloqueada = true;
    ventana.sel = ParcelaSeleccionada();
    nueva.NuevaCampania(1);
    EXPECT_EQ(TextosMensajes(), QStringList{"No hay parcela seleccionada"});
    EXPECT_EQ(ventana.llamadas, QStringList{"Bloquea"});
}

TEST_F(NuevaParcelaPrueba, LaCampaniaDeGrupoAbreLaVentanaDelOperadorSiSePideYVuelveAMostrarLaParcela)
{
    EXPECT_TRUE(NuevaParcela::Disponible(2));
    QString recibido;
    // Stands in for the group window and notes the mode, province, municipality and campaign it is
    // given. Its answer of 99 is what makes the command call AbreOperadorPI, counted below.
    Ventanas().MultiParcelas = [&](BDatos &, short &modo, const QString &prov, const QString &term,
                                        const QString &, const QString &, const QString &campania, const QString &) {
        recibido = QString::number(modo) + '|' + prov + '|' + term + '|' + campania;
        return short(99);
    };
    int operador = 0;
    nueva.AbreOperadorPI = [&] { ++operador; };
    nueva.NuevaCampania(2);
    EXPECT_EQ(recibido, "1|Sevilla|Lebrija|2024");
    EXPECT_EQ(operador, 1);
    EXPECT_EQ(ventana.llamadas, QStringList{"IrAParcela|1|Sevilla|Lebrija|2024|||Uno P1"});
}

// Without the wizard neither a new parcel nor a new campaign can be asked.
TEST_F(NuevaParcelaPrueba, SinAsistenteNoHayParcelaNiCampaniaNueva)
{
    EXPECT_TRUE(NuevaParcela::Disponible(0));
    EXPECT_TRUE(NuevaParcela::Disponible(1));
    // With the wizard taken out, Disponible turns false for 0 and 1. The commands are then called
    // all the same, to show that they return without a message, a change in the database or a call
    // to the window.
    Ventanas().AsistenteNuevaParcela.Vaciar();
    EXPECT_FALSE(NuevaParcela::Disponible(0));
    EXPECT_FALSE(NuevaParcela::Disponible(1));
    const QStringList antes = Claves();
    nueva.NuevaParcelaCampania();
    nueva.NuevaCampania(1);
    EXPECT_EQ(Claves(), antes);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

} // namespace
