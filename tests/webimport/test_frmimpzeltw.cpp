/*
 * Walks the web import window through its steps: operator and year, producers file, parcels file,
 * missing technicians and the import itself. A step can unlock or empty a later one, so the calls
 * inside a test depend on their order. The fixture writes the operator's rows and both text
 * templates afresh for each test. Queued replies answer the file dialogs and questions, and slots
 * of Ventanas() are filled with lambdas where another window would open. The first test follows
 * the whole path down to the stored rows; the second goes through the refusals and resets along
 * the way.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "pruebaweb.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "platform/dialogoarchivo.h"
#include "webimport/frmimpzeltw.h"

#include <QComboBox>
#include <QTest>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

class FrmImpZELTw : public PruebaWeb
{
protected:
    void SetUp() override
    {
        PruebaWeb::SetUp();
        if (HasFatalFailure())
            return;
        IniciaConstantes();
        InstalaVentanas();
        DialogoArchivo::InstalaGuion();
        // Read once and used both for the operator's row and for the expected texts, so the tests
        // hold in whatever year they run.
        anio = CampaniaActual();
        // The operator takes two rows tied by the code 01/41-09999: the agenda entry of type 22
        // with its name, and the D_OPIs entry with its campaign and certifier. Only the campaign
        // anio is entered, so the following year has none.
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4, "
                                   "DATO16) VALUES ('Operador Web', 22, 'A11111111', 'J', 'Operador Web', 'A11111111', "
                                   "'01/41-09999')"),
                    QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, EMPRCERT, CODAPI) VALUES ('01/41-09999', ")
                        + QString::number(anio) + QStringLiteral(", 'Certificadora SL', 'No')")});
        // The second producer has municipality 999, which is not recognised; it is listed with an
        // incidence and does not make the file fail.
        productores = Productores({QStringLiteral("F,12345678Z,Ana,García,Ruiz,C/ Mayor 1,41001,41,1,954000000,"),
                                   QStringLiteral("F,87654321X,Sin,Sitio,,,,41,999,,")});
        // The first two rows share order 1 and form one parcel. Their technician 33333333P is
        // accepted but is not in the agenda yet; the 123 of the third row is refused.
        parcelas = Parcelas({FilaRecinto("12345678Z", "1", "41", "12", "23", "1", "", "2", "33333333P"),
                             FilaRecinto("12345678Z", "1", "41", "12", "24", "1", "", "3", "33333333P"),
                             FilaRecinto("12345678Z", "2", "41", "12", "25", "1", "", "1", "123")});
    }
    void TearDown() override
    {
        DialogoArchivo::QuitaGuion();
        Ventanas() = RegistroVentanas();
        PruebaWeb::TearDown();
    }
    // ASSERT needs a function that returns nothing, and it leaves only Abre: the test goes on with
    // the lines after the call.
    void Abre(std::function<void(frmImpZELTw &)> pasos)
    {
        ASSERT_FALSE(Ventanas().ImportaWeb.Vacia());
        EnVentana<frmImpZELTw>([&] { Ventanas().ImportaWeb(bd); }, std::move(pasos));
    }
    static void Elige(frmImpZELTw &v, int i, const QString &ruta)
    {
        DialogoArchivo::RespondeRuta(ruta);
        v.cmdAbreFichero(i)->click();
    }
    static void Operador(frmImpZELTw &v)
    {
        // Matched by its start, so the item may carry more text after the code.
        const int i = v.cmbOPI()->findText(QStringLiteral("01/41-09999"), Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        v.cmbOPI()->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the window take the operator.
        emit v.cmbOPI()->activated(i);
    }

    short anio = 0;
    QString productores, parcelas;
};

} // namespace

TEST_F(FrmImpZELTw, LosCincoPasosHastaLaImportacion)
{
    Abre([&](frmImpZELTw &v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Importación datos ZELT-Web"));
        EXPECT_FALSE(v.cmdAbreFichero(2)->isEnabled());
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_1_inicio"));

        // Years before an operator only warn.
        LimpiaMensajes();
        v.cmdAnio(1)->click();
        EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Primero debe seleccionar o dar de alta un Operador")});
        EXPECT_EQ(v.AnioCamp(), anio);

        Operador(v);
        EXPECT_TRUE(v.OperadorOK());
        EXPECT_TRUE(v.CampaniaOK());
        EXPECT_EQ(v.lblHlpNewOPI()->text(), QStringLiteral("Operador seleccionado OK"));
        EXPECT_EQ(v.lblHlpNewCampaniaOPI()->text(), QStringLiteral("Campaña Operador OK"));
        EXPECT_EQ(v.lblEcc()->text(), QStringLiteral("Certificadora SL"));
        EXPECT_EQ(v.lblNombreOPI()->text(), QStringLiteral("Operador Web"));
        // Another year has no campaign of the operator.
        v.cmdAnio(1)->click();
        // The D_OPIs row is for anio alone: anio + 1 fails, and the step back makes the campaign
        // good again.
        EXPECT_FALSE(v.CampaniaOK());
        EXPECT_EQ(v.lblHlpNewCampaniaOPI()->text(), LeeLiteral(QStringLiteral("ImpZELTw01b")));
        v.cmdAnio(0)->click();
        EXPECT_TRUE(v.CampaniaOK());

        Elige(v, 1, productores);
        EXPECT_EQ(v.lvwProd()->topLevelItemCount(), 2);
        EXPECT_EQ(v.lblCuenta(2)->text(), QStringLiteral("Productores: 2"));
        // The file passes although one of its two producers has an incidence, and passing is what
        // unlocks the parcels button.
        EXPECT_EQ(v.lblHlpFichero(1)->text(), QStringLiteral("Verificación de Productores OK"));
        EXPECT_TRUE(v.cmdAbreFichero(2)->isEnabled());
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 1);
        // The producer of an unknown municipality shows its incidence.
        QTreeWidgetItem *sin = v.lvwProd()->findItems(QStringLiteral("Sin Sitio -"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(sin);
        emit v.lvwProd()->itemClicked(sin, 0);
        EXPECT_EQ(v.lblMensaje1()->text(), QStringLiteral("código Municipio 41 / 999: No se reconoce"));
        EXPECT_FALSE(v.imgIncid()->pixmap().isNull());
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_2_productores"));

        LimpiaMensajes();
        Elige(v, 2, parcelas);
        EXPECT_EQ(v.lblHlpFichero(2)->text(), QStringLiteral("Verificación de Recintos con incidencias"));
        // The file has three enclosures and all are counted, but only two are listed: the one with
        // technician 123 goes to the incidences, and the parcel of order 2 goes with it. The other
        // two leave one parcel and one technician.
        EXPECT_EQ(v.lblCuenta(3)->text(), QStringLiteral("Parcelas Agrícolas: 1"));
        EXPECT_EQ(v.lblCuenta(4)->text(), QStringLiteral("Servicio técnico: 1"));
        EXPECT_EQ(v.lblCuenta(5)->text(), QStringLiteral("Recintos Sigpac: 3"));
        EXPECT_EQ(v.lvwRecin()->topLevelItemCount(), 2);
        EXPECT_EQ(v.lvwIncid()->topLevelItemCount(), 1);
        EXPECT_EQ(v.lvwIncid()->topLevelItem(0)->text(0), QStringLiteral("Plantilla Parcelas/Recintos:"));
        v.TabStrip1()->setCurrentIndex(2);
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_3_parcelas"));
        v.TabStrip1()->setCurrentIndex(4);
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_5_recintos"));
        v.TabStrip1()->setCurrentIndex(5);
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_6_incidencias"));

        // The missing technician holds the import back.
        LimpiaMensajes();
        // 33333333P is still missing from the agenda, so the import stops before its question and
        // turns to tab 3, the technicians.
        v.cmdImportar(1)->click();
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 3);
        EXPECT_EQ(TextosMensajes(), QStringList{LeeLiteral(QStringLiteral("ImpZELTw41")) + QStringLiteral("\r\n")
                                                + LeeLiteral(QStringLiteral("ImpZELTw42"))});
        EXPECT_EQ(v.lblMensaje1()->text(), LeeLiteral(QStringLiteral("ImpZELTw41")));
        RevisaCaptura(&v, QStringLiteral("frmimpzeltw_4_servicios"));
        // Created in the agenda from its row.
        QStringList pedidos;
        // Takes the place of the agenda window: it notes how it was called and adds the
        // technician, as a user would by saving the form. The new row has to carry 33333333P, the
        // number in the file, for the window to find it.
        Ventanas().Agenda = [&](BDatos &b, const QString &, short tipo, bool nuevo, const QString &nif) -> short {
            pedidos << QString::number(tipo) + (nuevo ? QStringLiteral(" nuevo ") : QStringLiteral(" ")) + nif;
            EjecutaSentencias(b, {QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, "
                                                 "DATO1, DATO2, DATO3, DATO4) VALUES ('Eva Sanz', 2, '33333333P', 'F', "
                                                 "'Eva', 'Sanz', 'Gil', '33333333P')")});
            return 1;
        };
        emit v.lvwServ()->itemClicked(v.lvwServ()->topLevelItem(0), 0);
        EXPECT_EQ(pedidos, QStringList{QStringLiteral("2 nuevo 33333333P")});
        // The technicians list shows the CODIGO of the new entry, while the parcels list puts the
        // surnames first, from DATO2, DATO3 and then DATO1.
        EXPECT_EQ(v.lvwServ()->topLevelItem(0)->text(0), QStringLiteral("Eva Sanz"));
        EXPECT_EQ(v.lvwParc()->topLevelItem(0)->text(7), QStringLiteral("Sanz Gil, Eva"));

        // Into this database, after the question.
        LimpiaMensajes();
        Mensajes::Responde(Mensajes::vbYes);
        v.cmdImportar(1)->click();
        const QStringList textos = TextosMensajes();
        // The question and then the result: with the technician in the agenda, the warning of the
        // earlier attempt no longer comes up.
        ASSERT_EQ(textos.size(), 2);
        EXPECT_EQ(textos[0], LeeLiteral(QStringLiteral("ImpZELT05")) + EtiquetaCampania(QString::number(anio)));
        EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Importación terminada"))) << textos[1].toStdString();

        // The help panel over the tabs.
        v.cmdAyuda()->click();
        EXPECT_TRUE(v.FraHlp()->isVisible());
        EXPECT_EQ(v.lblHlp(0)->text(), QStringLiteral("Pasos a seguir para la importación:"));
        EXPECT_EQ(v.lblHlp(1)->text(), QStringLiteral("1. ") + LeeLiteral(QStringLiteral("ImpZELTwHLP01")));
        GuardaCaptura(&v, QStringLiteral("frmimpzeltw_7_ayuda"));
        // No path is given here; pressing the file button is enough to hide the panel.
        Elige(v, 1, QString());
        EXPECT_FALSE(v.FraHlp()->isVisible());
        LimpiaMensajes();
    });
    // A second user sees the imported parcel and its producer.
    BDatos otra;
    ASSERT_EQ(otra.Abrir(RutaParcelas(), QString()), 1);
    // The pattern would also match the refused row, which has polygon 12 too, so a single result
    // shows that it was left out. The code comes from the second row: municipality 1 as 001,
    // polygon 12 as 012, parcel 24 as 00024, enclosure 1 as 01 and the empty sub-enclosure as 00.
    EXPECT_EQ(FilasTexto(otra, QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE ANIO = ") + QString::number(anio)
                                   + QStringLiteral(" AND CODIGOPT LIKE '41-001-012-*'")),
              QStringList{QStringLiteral("41-001-012-00024-01-00")});
    // The producer was not in the agenda before; the import enters it with type 3.
    EXPECT_EQ(FilasTexto(otra, QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 3 AND DATO4 = '12345678Z'")),
              QStringList{QStringLiteral("Ana García Ruiz")});
    otra.Cerrar();
}

TEST_F(FrmImpZELTw, ComprobacionesAntesDeImportarYSalida)
{
    Abre([&](frmImpZELTw &v) {
        LimpiaMensajes();
        // The import button names one missing thing at a time: first the operator, then the
        // producers file, then the enclosures file. The checks below supply them in that order.
        v.cmdImportar(0)->click();
        EXPECT_EQ(TextosMensajes(), QStringList{LeeLiteral(QStringLiteral("ImpZELTw02"))});
        EXPECT_EQ(v.TabStrip1()->currentIndex(), 0);
        Operador(v);
        LimpiaMensajes();
        v.cmdImportar(0)->click();
        EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Debe seleccionar la plantilla productores")});
        // A click on the path box chooses the file as the button does.
        DialogoArchivo::RespondeRuta(productores);
        QTest::mouseClick(v.txtFichero(1), Qt::LeftButton);
        EXPECT_EQ(v.lvwProd()->topLevelItemCount(), 2);
        LimpiaMensajes();
        v.cmdImportar(1)->click();
        EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("Debe seleccionar la plantilla recintos")});
        // An empty list does not go to a workbook.
        v.TabStrip1()->setCurrentIndex(3);
        LimpiaMensajes();
        v.cmdExpExc()->click();
        EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("El listado está vacío")});
        // Mail: the mail window when installed, else a clear message.
        LimpiaMensajes();
        QStringList correos;
        // Keeps only the mode of the call. The slot is emptied again afterwards, so that the
        // second click finds no mail window and has to give its message.
        Ventanas().EnvioCorreo = [&](const QString &modo, const QString &, const QString &, const QString &,
                                     const QString &, const QString &) { correos << modo; };
        v.cmdAdeMail()->click();
        EXPECT_EQ(correos, QStringList{QStringLiteral("INCID")});
        Ventanas().EnvioCorreo = {};
        v.cmdAdeMail()->click();
        EXPECT_EQ(TextosMensajes().size(), 1);
        // Choosing producers again empties the parcels side.
        Elige(v, 2, parcelas);
        EXPECT_EQ(v.lvwParc()->topLevelItemCount(), 1);
        // Parcels are checked against the producers, so a new choice of producers discards them,
        // even when it is the same file, as here.
        Elige(v, 1, productores);
        EXPECT_EQ(v.lvwParc()->topLevelItemCount(), 0);
        EXPECT_EQ(v.lvwServ()->topLevelItemCount(), 0);
        EXPECT_TRUE(v.txtFichero(2)->text().isEmpty());
        // A file that is not a template leaves the parcels button disabled.
        Elige(v, 1, parcelas);
        EXPECT_FALSE(v.cmdAbreFichero(2)->isEnabled());
        // "No" to the leaving question keeps the window open.
        LimpiaMensajes();
        // Queued first, since the question is asked and answered inside the click.
        Mensajes::Responde(Mensajes::vbNo);
        v.cmdCancelar()->click();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(TextosMensajes(), QStringList{QStringLiteral("¿Salir de la importación?")});
    });
}
