#include "test_entrada_entorno.h"

#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"

#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "core/registroventanas.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmenlaces.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"
#include "sheets/frmrejillaopc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

// The operations sheet of the olive example, connected to the entry
// routines and the record-bar commands, shown unlocked.
class HojasConectadas : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), Parcela, 2024);
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='Poda'|DATO1='Poda'"));
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 110, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE='---'|DATO3='1,5'"));
        Ejecuta({QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('LABOREO', 1, 'Poda')"),
                 QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('LABOREO', 1, 'Gradeo')")});
        operaciones = std::make_unique<frmHojaOperaciones>(ventana, nullptr);
        ASSERT_EQ(operaciones->Construye(), MaxDatosOPC);
        ConectaHojaOperaciones(*operaciones, ventana, nullptr);
        ventana.alRecargar = [this] { operaciones->Carga(ventana.seleccion); };
        ventana.desbloqueada = false;
        operaciones->Carga(ventana.seleccion);
        ventana.desbloqueada = true;
        operaciones->HabilitaEdicion(true);
        operaciones->show();
        ASSERT_EQ(operaciones->Barra().Cuenta(), 2);
    }
    void TearDown() override
    {
        operaciones.reset();
        PruebaEntrada::TearDown();
    }

    QLineEdit *Caja(int n) { return operaciones->Campos().Valor(n); }
    QString Clave(short dia)
    {
        return Filas(QStringLiteral("SELECT DATOCLAVE FROM D_OPC WHERE CODIGOPT = '") + Parcela
                     + QStringLiteral("' AND DIAJUL = ") + QString::number(dia))
            .value(0);
    }

    std::unique_ptr<frmHojaOperaciones> operaciones;
};

} // namespace

TEST_F(HojasConectadas, ListaYDatoClaveEnLaHoja)
{
    // The latest tillage (day 110, no key yet) is open; its key datum 1 is a
    // value list: a click shows it beside the field.
    ASSERT_EQ(operaciones->TipoHoja, QStringLiteral("LABOREO"));
    QTest::mouseClick(Caja(1), Qt::LeftButton);
    QListWidget *lista = operaciones->lstOpc();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("(Sin dato - Borrar dato)"));
    EXPECT_EQ(lista->geometry().top(), Caja(1)->geometry().top());
    // Picking the other record's key is refused; picking a new one is kept.
    lista->setCurrentItem(lista->findItems(QStringLiteral("Poda"), Qt::MatchExactly).value(0));
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(Mensajes::Mostrados().size(), 0);  // another day: no clash
    EXPECT_EQ(Clave(110), QStringLiteral("Poda"));

    // On the day of the other "Poda" the same pick is refused: the field is
    // emptied and the key stays "---"; another key is kept.
    Ejecuta({QStringLiteral("UPDATE D_OPC SET DIAJUL = 100, DIAJES = 2024100, DATOCLAVE = '---', DATO1 = Null "
                            "WHERE DATO3 = '1,5'")});
    operaciones->Carga(ventana.seleccion);
    for (int i = 0; i < operaciones->Barra().Cuenta() && operaciones->Campos().Texto(3) != QLatin1String("1,5"); ++i)
        operaciones->Barra().Selecciona(i);
    ASSERT_EQ(operaciones->Campos().Texto(3), QStringLiteral("1,5"));
    for (const char *valor : {"Poda", "Gradeo"}) {
        Mensajes::LimpiaGuion();
        QTest::mouseClick(Caja(1), Qt::LeftButton);
        ASSERT_TRUE(lista->isVisible());
        lista->setCurrentItem(lista->findItems(QString::fromLatin1(valor), Qt::MatchExactly).value(0));
        emit lista->itemDoubleClicked(lista->currentItem());
        const bool rechazada = QLatin1String(valor) == QLatin1String("Poda");
        EXPECT_EQ(Mensajes::Mostrados().size(), rechazada ? 1 : 0) << valor;
        EXPECT_EQ(Caja(1)->text(), rechazada ? QString() : QString::fromLatin1(valor));
        EXPECT_EQ(Filas(QStringLiteral("SELECT DATOCLAVE FROM D_OPC WHERE DATO3 = '1,5'")),
                  QStringList{rechazada ? QStringLiteral("---") : QString::fromLatin1(valor)});
    }
}

// A disk fault at each call of the save of a new key datum, picked from the
// list (which saves the record at once) or typed and saved by the lock: the
// key and the datum are stored together, or neither and the failure is told
// with the disk's reason. After a failure the same save goes through: the
// key refused by the failed save is not taken as kept. The other tillage
// stays as it was.
TEST_F(HojasConectadas, UnFalloDeDiscoNoDejaLaClaveSinSuDato)
{
    const QString fila = QStringLiteral("SELECT DATOCLAVE, DATO1, DATO3 FROM D_OPC WHERE CODIGOPT = '%1' AND DIAJUL = %2");
    const QStringList otra = Filas(fila.arg(Parcela).arg(100));
    const QStringList antes = Filas(fila.arg(Parcela).arg(110));
    ASSERT_EQ(antes, QStringList{QStringLiteral("---|~|1,5")});
    const QStringList despues{QStringLiteral("Gradeo|Gradeo|1,5")};
    for (const bool lista : {true, false}) {
        SCOPED_TRACE(lista ? "lista" : "tecleada");
        int fallidos = 0;
        bool guardada = false;
        QString error;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                Ejecuta({QStringLiteral("UPDATE D_OPC SET DATOCLAVE = '---', DATO1 = Null WHERE DIAJUL = 110")});
                // Read afresh, as the fixture does: locked, so nothing is saved first.
                ventana.desbloqueada = false;
                operaciones->Carga(ventana.seleccion);
                ventana.desbloqueada = true;
                operaciones->HabilitaEdicion(true);
                ASSERT_EQ(operaciones->Campos().Texto(3), QStringLiteral("1,5"));
                Mensajes::LimpiaGuion();
                error.clear();
                guardada = false;
            },
            [&] {
                if (lista) {
                    QTest::mouseClick(Caja(1), Qt::LeftButton);
                    QListWidget *l = operaciones->lstOpc();
                    l->setCurrentItem(l->findItems(QStringLiteral("Gradeo"), Qt::MatchExactly).value(0));
                    QTest::keyClick(l, Qt::Key_Return);
                    guardada = TextosMensajes().isEmpty();
                } else {
                    Caja(1)->setText(QStringLiteral("Gradeo"));
                    guardada = operaciones->Guarda(&error);
                }
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Filas(fila.arg(Parcela).arg(100)), otra);
                const QStringList ahora = Filas(fila.arg(Parcela).arg(110));
                if (guardada) {
                    EXPECT_EQ(ahora, despues);
                    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
                    return;
                }
                ++fallidos;
                EXPECT_EQ(ahora, antes);
                const QString dicho = lista ? TextosMensajes().join(QLatin1Char('\n')) : error;
                EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
                if (lista)
                    EXPECT_TRUE(dicho.contains(QStringLiteral("No se han podido guardar los datos de la ficha")))
                        << qPrintable(dicho);
                // Saved again, the typed key goes in with its datum.
                QString otraVez;
                EXPECT_EQ(Caja(1)->text(), QStringLiteral("Gradeo"));
                EXPECT_TRUE(operaciones->Guarda(&otraVez)) << qPrintable(otraVez);
                EXPECT_EQ(Filas(fila.arg(Parcela).arg(110)), despues);
            });
        EXPECT_GT(llamadas, 1);
        EXPECT_GT(fallidos, 0);
    }
}

TEST_F(HojasConectadas, VistaPorOperacionYBarraDeRegistros)
{
    auto *porOperacion = operaciones->findChild<QRadioButton *>(QStringLiteral("optOpcModo2"));
    auto *rejilla = operaciones->findChild<frmRejillaOPC *>(QStringLiteral("MSFOpc"));
    ASSERT_TRUE(porOperacion && rejilla);
    EXPECT_FALSE(rejilla->isVisible());
    QTest::mouseClick(porOperacion, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(rejilla->isVisible());
    EXPECT_FALSE(operaciones->Barra().isVisible());
    EXPECT_EQ(rejilla->MSFOpc()->rowCount(), 2);
    EXPECT_EQ(operaciones->CodOpcPanel, QStringLiteral("LABOREO"));
    // No overlap of the grid with the type options or the view options.
    const QRect r = rejilla->geometry();
    EXPECT_LE(r.right(), PixelesDeTwips(PlantillaOperacion::IzqTipos));
    EXPECT_GT(r.top(), porOperacion->geometry().bottom());
    EXPECT_LE(r.bottom(), operaciones->height());
    operaciones->grab().save(Ruta(QStringLiteral("rejilla.png")));

    // A double click opens that record in the view by dates.
    emit rejilla->MSFOpc()->cellDoubleClicked(0, 2);
    EXPECT_FALSE(rejilla->isVisible());
    EXPECT_TRUE(operaciones->Barra().isVisible());
    EXPECT_EQ(operaciones->Barra().Seleccionado(), 0);
    EXPECT_EQ(operaciones->Campos().Texto(1), QStringLiteral("Poda"));

    // New record through the record bar: the dialog's date and type, the
    // record opened and the sheet unlocked.
    fechas.Responde(QStringLiteral("20/06/2024"), QStringLiteral("RIEGO"));
    QTest::mouseClick(operaciones->Barra().cmdNuevoMuest, Qt::LeftButton);
    EXPECT_EQ(operaciones->Barra().Cuenta(), 3);
    EXPECT_EQ(operaciones->TipoHoja, QStringLiteral("RIEGO"));
    EXPECT_TRUE(ventana.desbloqueada);

    // Copy and paste onto the same parcel on another day.
    EligeFecha(QStringLiteral("21/06/2024"));
    QTest::mouseClick(operaciones->Barra().cmdOpcCopia, Qt::LeftButton);
    QTest::mouseClick(operaciones->Barra().cmdOpcPega, Qt::LeftButton);
    EXPECT_EQ(operaciones->Barra().Cuenta(), 4);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL, DATOCLAVE FROM D_OPC WHERE TIPOMUESTREO = 'RIEGO' ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("172|172"), QStringLiteral("173|173")}));
    EXPECT_EQ(operaciones->Registros().Rec().Field(QStringLiteral("DIAJUL")).toInt(), 173);
    operaciones->grab().save(Ruta(QStringLiteral("porfechas.png")));

    // Delete: the window's reload saves the open operation first, which the
    // deleted one no longer is.
    QString error;
    ventana.alRecargar = [&] {
        if (operaciones->Guarda(&error))
            operaciones->Carga(ventana.seleccion);
    };
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbYes);
    QTest::mouseClick(operaciones->Barra().cmdDelMuestr, Qt::LeftButton);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(operaciones->Barra().Cuenta(), 3);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL FROM D_OPC WHERE TIPOMUESTREO = 'RIEGO'")),
              QStringList{QStringLiteral("172")});
}

TEST_F(HojasConectadas, HojaDeParcela)
{
    frmHojaParcela parcela(ventana, nullptr);
    ASSERT_GT(parcela.Construye(), 0);
    ConectaHojaParcela(parcela, ventana);
    parcela.Carga(ventana.seleccion);
    parcela.HabilitaEdicion(true);
    parcela.show();
    Ejecuta({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P11', 'Los Llanos')")});
    // The agenda and notebook windows are not there: their buttons are off;
    // the reference-parcel buttons go to a parcel of this window.
    ASSERT_TRUE(parcela.Campos().Boton(2) && parcela.Campos().Boton(38));
    EXPECT_FALSE(parcela.Campos().Boton(2)->isEnabled());
    EXPECT_FALSE(parcela.Campos().Boton(5)->isEnabled());
    EXPECT_TRUE(parcela.Campos().Boton(38)->toolTip().startsWith(QStringLiteral("Ver")));
    EXPECT_TRUE(parcela.Campos().Boton(38)->isEnabled());
    // Field 11 ("Paraje") is typed on the olive sheet; field 12 (crop unit)
    // is a value list.
    ASSERT_EQ(parcela.TipoEntradaDParc[12], 5);
    QLineEdit *uhc = parcela.Campos().Valor(12);
    ASSERT_TRUE(uhc && uhc->isVisible());
    QTest::mouseClick(uhc, Qt::LeftButton);
    auto *lista = parcela.findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(lista && lista->isVisible());
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("(Sin dato - Borrar dato)"));
    EXPECT_EQ(lista->item(1)->text(), QStringLiteral("(Añadir dato a lista)"));
    // A list that would pass the frame's bottom ends on the field's bottom.
    EXPECT_LE(lista->geometry().bottom(), parcela.height());
    // "(Sin dato - Borrar dato)": one blank, the list closed.
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(uhc->text(), QStringLiteral(" "));
    // Keys of a whole-number field.
    ASSERT_EQ(parcela.TipoEntradaDParc[24], 2);
    QLineEdit *arboles = parcela.Campos().Valor(24);
    parcela.TabStrip1Click(1);
    arboles->clear();
    arboles->setFocus();
    QTest::keyClicks(arboles, QStringLiteral("1a2'"));
    EXPECT_EQ(arboles->text(), QStringLiteral("12"));
    // Delete asks before emptying.
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbYes);
    QTest::keyClick(arboles, Qt::Key_Delete);
    EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("¿Borrar dato seleccionado?"));
    EXPECT_EQ(arboles->text(), QString());
}
