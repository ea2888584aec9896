/*
 * Drives the treatment card as a user would, through the registry of windows the program fills,
 * and compares what it shows, the messages raised and the rows left in D_OPC. Two treatments are
 * stored before each FichaAplicacion test; AbreEdicion opens one and AbreNueva a blank one, and
 * both end in Abre, which queues the test's steps and then shows the card. Answers to questions
 * must be queued before the step that raises them. A save gives back the treatment's day, with
 * number and date in m_orden and m_fecha; 0 means nothing was saved. CapturasFicha checks the
 * layout on example data.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "tratamientoprueba.h"

#include "cultivoprueba.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/diccionariocampos.h"
#include "core/registroventanas.h"
#include "model/llenavalores.h"
#include "model/opcsdia.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "model/sqlmodelo.h"
#include "platform/mensajes.h"
#include "treatments/frmnewaplic2.h"
#include "treatments/frmnewaprod.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("14-021-7");

// The codes must agree with each other and with the stored rows: CodigoPT is province,
// municipality and parcel joined by hyphens, so parcel 7 gives 14-021-7.
ParcelaSeleccionada Seleccion(const QString &codParcela = QStringLiteral("7"))
{
    ParcelaSeleccionada p;
    p.Provincia = QStringLiteral("Córdoba");
    p.CodProvincia = QStringLiteral("14");
    p.Termino = QStringLiteral("Baena");
    p.CodTermino = QStringLiteral("021");
    p.Campania = QStringLiteral("2024");
    p.Anio = 2024;
    p.TextoParcela = QStringLiteral("Parcela ") + codParcela;
    p.CodParcela = codParcela;
    p.CodigoPT = QStringLiteral("14-021-") + codParcela;
    return p;
}

// Two stored treatments of parcel 14-021-7: "1" on 15/04/2024 (an
// insecticide and a foliar fertiliser, weather given) and "2" on 20/04/2024.
class FichaAplicacion : public EntornoCultivo
{
protected:
    // The machines are emptied too, because one test needs the card to find none. The parcel is
    // given an area of 20, the figure behind the percentages and the limit in the tests below.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        Mensajes::InstalaGuion();
        InstalaVentanas();
        EnParcelas({QStringLiteral("DELETE FROM D_OPC"), QStringLiteral("DELETE FROM D_MAQUINAS"),
                    QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, %1) "
                                   "VALUES ('14-021-7', '14', '021', '7', 2024, '20')")
                        .arg(ColumnaDato(NoDatoSuperficie))});
        m_parcela = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '14-021-7'"));
        // A global pointer to a member of this fixture, so TearDown has to clear it before the
        // member goes.
        RecDParc = &m_parcela;

        clAplicacion uno = Tratamiento(QStringLiteral("1"));
        // The weather datum is 50 characters long with its four values in the first 20, five for
        // each: 10:30, 21,5, 12 and NO. The card shows them in boxes 21 to 24.
        QString meteo(50, QLatin1Char(' '));
        meteo.replace(0, 20, QStringLiteral("10:3021,5 12   NO   "));
        uno.SetDatoApl(20, meteo);
        uno.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("EJEMPLO DELTA 2,5 EC"),
                                            QStringLiteral("DELTAMETRINA"), QStringLiteral("0,5"), QStringLiteral("%")));
        uno.SetFertiliz(QString(), Abono(QStringLiteral("FOLIAR 15"), QStringLiteral("NPK")));
        ASSERT_EQ(uno.GuardaAplicacion(bd), 1);
        clAplicacion dos = Tratamiento(QStringLiteral("2"));
        // Day 111 of the leap year 2024 is 20 April: 31 + 29 + 31 = 91 days up to the end of
        // March, plus 20. The short and the long day must name the same date.
        dos.AnioA = 2024;
        dos.diaJulA = 111;
        dos.DiaJesA = 2024111;
        dos.SetDatoApl(3, QStringLiteral("700"));
        dos.SetDatoApl(12, QStringLiteral("Segunda"));
        dos.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("EJEMPLO SPINO 48 SC"),
                                            QStringLiteral("SPINOSAD"), QStringLiteral("1"), QStringLiteral("%")));
        ASSERT_EQ(dos.GuardaAplicacion(bd), 1);
    }
    // The pointer goes first, then the recordset it pointed to, and the base class comes last, so
    // that no recordset outlives the database it was opened on. The registry is global and is
    // emptied for the next test.
    void TearDown() override
    {
        RecDParc = nullptr;
        m_parcela = Recordset();
        Ventanas() = RegistroVentanas();
        EntornoCultivo::TearDown();
    }

    // Goes straight to sqlite3 through the connection's own handle; used to create a trigger that
    // makes a later save fail.
    void Sqlite(const QString &sql)
    {
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }

    // Opens the card through the program's registry on the rows of
    // treatment orden of day dia, running pasos on it.
    short AbreEdicion(const QString &orden, short dia, const std::function<void(frmNewAplic2 *)> &pasos,
                      const QString &codParcela = QStringLiteral("7"))
    {
        Recordset rs;
        AbreOPCsDia(bd, rs, QStringLiteral("14"), QStringLiteral("021"), 2024, codParcela, QStringLiteral("TRAT*"), dia,
                    orden);
        // The rows stay in the table while the card is open, so a card left without saving must
        // find them unchanged afterwards.
        return Abre(rs, QStringLiteral("EDIT"), pasos, codParcela);
    }
    // Returns what the registry call returns: the day of the saved treatment, or 0. The call
    // blocks while the card is open, so objects the steps capture by reference are still alive
    // when they run.
    short Abre(Recordset &rs, const QString &modo, const std::function<void(frmNewAplic2 *)> &pasos,
               const QString &codParcela = QStringLiteral("7"), const QString &producto = QString())
    {
        // Emptied so that values from an earlier opening cannot pass for the result of this one.
        m_fecha.clear();
        m_orden.clear();
        // The steps start once the card has been shown and activated.
        AlAbrir([pasos](QDialog *d) {
            auto *f = qobject_cast<frmNewAplic2 *>(d);
            ASSERT_NE(f, nullptr);
            // Both the card and the steps are captured by value, since the outer lambda has ended
            // when the timer fires. With the card as the timer's context, the steps are dropped if
            // the card is destroyed first.
            QTimer::singleShot(0, f, [f, pasos] {
                QTest::qWait(5);
                pasos(f);
                // Steps that end early, for instance on a failed ASSERT, leave the card open.
                // Leaving it here lets the blocked call return.
                if (f->isVisible())
                    f->cmdSalir(0)->click();
            });
        });
        return Ventanas().NuevaAplicacion(bd, rs, m_fecha, m_orden, modo, Seleccion(codParcela), producto);
    }
    // The template header of a new treatment on day dia, as the record bar
    // hands it over.
    short AbreNueva(short dia, const std::function<void(frmNewAplic2 *)> &pasos)
    {
        // The order matters: the template row is stored, read into the recordset and then deleted
        // from the table. The card works on the recordset alone, so a new treatment that is not
        // saved leaves no row behind.
        EXPECT_EQ(CreaRegistroDia(bd, 2, QStringLiteral("14"), QStringLiteral("021"), 2024, 2024, QStringLiteral("7"),
                                  QStringLiteral("TRATFA0"), dia, false, QString(), QString()),
                  1);
        Recordset rs;
        AbreOPCsDia(bd, rs, QStringLiteral("14"), QStringLiteral("021"), 2024, QStringLiteral("7"),
                    QStringLiteral("TRAT*"), dia, QStringLiteral("NUEVA"));
        BorraOPCsDia(bd, QStringLiteral("14"), QStringLiteral("021"), 2024, QStringLiteral("7"), dia,
                     QStringLiteral("NUEVA"));
        return Abre(rs, QStringLiteral("NEW"), pasos);
    }

    // Types real keystrokes in place of calling setText, so the box sends the same signals as for
    // a user, textEdited among them. The old text is selected and deleted first, which also
    // removes its leading blank.
    static void Escribe(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    // Picks the entry by its exact text and confirms with Return. The ASSERT stops a misspelt
    // entry from reaching first() on an empty list.
    static void Elige(QListWidget *l, const QString &texto)
    {
        const QList<QListWidgetItem *> items = l->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << texto.toStdString();
        l->setCurrentItem(items.first());
        QTest::keyClick(l, Qt::Key_Return);
    }
    static QStringList Entradas(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    // A treatment's number is in DATO1 for its header and products but in DATO12 for its
    // fertiliser, so both columns are searched. The rows come in the order FERTILI, TRATFA0,
    // TRATFP1.
    QStringList FilasDe(const QString &orden)
    {
        return Filas(QStringLiteral("SELECT TIPOMUESTREO, DIAJUL, DATO1, DATO12 FROM D_OPC WHERE DATO1 = '%1' OR "
                                    "DATO12 = '%1' ORDER BY TIPOMUESTREO")
                         .arg(orden));
    }

    // RecDParc points here while a test runs, so this recordset must stay in place until TearDown.
    Recordset m_parcela;
    // Filled by the card on a save and left empty when the save is refused.
    QString m_fecha, m_orden;
};

} // namespace

TEST_F(FichaAplicacion, EdicionMuestraGuardaYCambiaDeDia)
{
    const short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Entrada Ficha Aplicación de Productos"));
        // Values of the treatment's own boxes are shown with a blank in front, the weather boxes
        // 21 to 24 without one.
        EXPECT_EQ(f->txtDAplic(1)->text(), QStringLiteral(" 1"));
        EXPECT_EQ(f->txtDAplic(3)->text(), QStringLiteral(" 800"));
        EXPECT_EQ(f->txtDAplic(21)->text(), QStringLiteral("10:30"));
        EXPECT_EQ(f->txtDAplic(22)->text(), QStringLiteral("21,5"));
        EXPECT_EQ(f->txtDAplic(24)->text(), QStringLiteral("NO"));
        EXPECT_EQ(f->dtpFAplic()->date(), QDate(2024, 4, 15));
        EXPECT_EQ(f->dtpOrden()->date(), QDate(2024, 4, 14));
        // Datum 2 is the order date, which the card shows in dtpOrden and not in its text box.
        EXPECT_TRUE(f->txtDAplic(2)->isHidden());
        ASSERT_EQ(f->lvwProductos()->topLevelItemCount(), 2);
        EXPECT_EQ(f->lvwProductos()->topLevelItem(0)->text(0), QStringLiteral("EJEMPLO DELTA 2,5 EC"));
        EXPECT_EQ(f->lvwProductos()->topLevelItem(1)->text(0), QStringLiteral("FOLIAR 15"));
        EXPECT_EQ(f->lvwProductos()->headerItem()->text(4), QStringLiteral("Val. efecacia"));
        EXPECT_EQ(f->lblDAnio()->text(), QStringLiteral(" 2024"));
        // The hint lists the numbers already used in the parcel, each followed by a comma and a
        // blank.
        EXPECT_EQ(f->txtDAplic(1)->toolTip(), QStringLiteral("1, 2, "));

        // Treatment 2 is already on 20 April, but with SPINOSAD and not DELTAMETRINA, so the move
        // is allowed.
        f->dtpFAplic()->setDate(QDate(2024, 4, 20));
        Escribe(f->txtDAplic(23), QStringLiteral("7"));
        f->cmdSalir(1)->click();
    });
    EXPECT_EQ(dia, 111);
    EXPECT_EQ(m_orden, QStringLiteral("1"));
    EXPECT_EQ(m_fecha, QStringLiteral("20/04/2024"));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << TextosMostrados().join(QLatin1Char('|')).toStdString();
    // Moved whole to the new day: header, product and its fertiliser.
    EXPECT_EQ(FilasDe(QStringLiteral("1")),
              (QStringList{QStringLiteral("FERTILI|111|Abono foliar|1"), QStringLiteral("TRATFA0|111|1|"),
                           QStringLiteral("TRATFP1|111|1|")}));
    // Only the third weather value changed: characters 10 to 14 went from 12 to 7, padded to five
    // again. The order date keeps its 14 April although the application moved.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2, DATO20 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'")),
              QStringList{QStringLiteral("14/04/24|10:3021,5 7    NO   ") + QString(30, QLatin1Char(' '))});
}

TEST_F(FichaAplicacion, ComprobacionesQueRechazanOAceptan)
{
    // Treatment 3 is on day 116, 25 April, with the same active substance as treatment 1. Moving
    // treatment 1 to that date is what the last case needs in order to be refused.
    clAplicacion tres = Tratamiento(QStringLiteral("3"));
    tres.diaJulA = 116;
    tres.DiaJesA = 2024116;
    tres.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("OTRO"),
                                         QStringLiteral("DELTAMETRINA"), QStringLiteral("1"), QStringLiteral("%")));
    ASSERT_EQ(tres.GuardaAplicacion(bd), 1);
    // Taken after treatment 3 is stored, so that one snapshot serves all the cases.
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DIAJES"));

    struct Caso {
        const char *nombre;
        QString orden;
        QDate aplicacion, orden_;
        QString mensaje;  // "" accepted
    };
    // Each case breaks one rule and keeps to the others. Number 2 is refused although it belongs
    // to another day, so a number must be unique within the parcel and not just within a date.
    const Caso casos[] = {
        {"orden en blanco", QStringLiteral("   "), QDate(2024, 4, 15), QDate(2024, 4, 14),
         QStringLiteral("El dato 'Nº de Orden de tratamiento' es necesario para identificar la Aplicación")},
        {"orden de otra aplicación", QStringLiteral("2"), QDate(2024, 4, 15), QDate(2024, 4, 14),
         QStringLiteral("Nº de orden repetido para esta parcela")},
        {"orden posterior a la aplicación", QStringLiteral("1"), QDate(2024, 4, 15), QDate(2024, 4, 16),
         QStringLiteral("La fecha de la orden de aplicación no puede ser posterior a la aplicación")},
        {"materia activa ya aplicada ese día", QStringLiteral("1"), QDate(2024, 4, 25), QDate(2024, 4, 14),
         QStringLiteral("Materia activa: DELTAMETRINA repetida para esa fecha")},
    };
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        const short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
            Escribe(f->txtDAplic(1), c.orden);
            f->dtpFAplic()->setDate(c.aplicacion);
            f->dtpOrden()->setDate(c.orden_);
            f->cmdSalir(1)->click();
            // A refused save leaves the card open with the data typed in it.
            EXPECT_TRUE(f->isVisible()) << c.nombre;
            // Leaving after a refused save: no question, nothing saved.
            f->close();
        });
        EXPECT_EQ(dia, 0) << c.nombre;
        EXPECT_TRUE(m_orden.isEmpty()) << c.nombre;
        EXPECT_EQ(TextosMostrados().value(0), c.mensaje) << c.nombre;
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DIAJES")), antes) << c.nombre;
    }

    // Kept number, same order and application date: saved in place.
    Mensajes::LimpiaGuion();
    // An order dated the same day as the application is the limit that is still accepted. The
    // treatment's own number and active substance do not count as repeated.
    const short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        f->dtpOrden()->setDate(QDate(2024, 4, 15));
        f->cmdSalir(1)->click();
    });
    EXPECT_EQ(dia, 106);
    EXPECT_EQ(FilasDe(QStringLiteral("1")).size(), 3);
}

TEST_F(FichaAplicacion, GuardadoQueFallaConservaLaAplicacionGuardada)
{
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DIAJES"));
    // Only the fertiliser row is refused, while the header and the product would be accepted. A
    // save that was not undone as a whole would leave those two behind or lose the old rows.
    Sqlite(QStringLiteral("CREATE TRIGGER sin_abonos BEFORE INSERT ON D_OPC WHEN NEW.TIPOMUESTREO = 'FERTILI' "
                          "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    const short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        f->dtpFAplic()->setDate(QDate(2024, 4, 18));
        f->cmdSalir(1)->click();
        EXPECT_TRUE(f->isVisible());
        f->cmdSalir(0)->click();
    });
    EXPECT_EQ(dia, 0);
    // The one message is about the failed save; leaving with the first button afterwards adds no
    // question.
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY TIPOMUESTREO, DIAJES")), antes);
}

TEST_F(FichaAplicacion, CierreConLaBarraDeTitulo)
{
    // No: nothing written.
    Mensajes::Responde(Mensajes::vbNo);
    // The change in box 12 is what makes closing ask. The answer was queued beforehand, as the
    // question blocks the steps until it gets one.
    short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        Escribe(f->txtDAplic(12), QStringLiteral("Cambiada"));
        f->close();
    });
    EXPECT_EQ(dia, 0);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("¿Guardar cambios en la ficha")});
    // The empty text is the value from before the edit, so No has discarded it.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO12 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'")),
              QStringList{QString()});
    // Yes: saved as "Guardar y salir" does.
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbYes);
    dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        Escribe(f->txtDAplic(12), QStringLiteral("Cambiada"));
        f->close();
    });
    EXPECT_EQ(dia, 106);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO12 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'")),
              QStringList{QStringLiteral("Cambiada")});
}

TEST_F(FichaAplicacion, NuevaCubreLaParcelaYSinProductosNoSeGuarda)
{
    // No keeps the card open; Yes leaves without saving.
    Mensajes::Responde(Mensajes::vbNo);
    // Answers are used in the order queued: No for the first try at saving, Yes for the second.
    Mensajes::Responde(Mensajes::vbYes);
    const short dia = AbreNueva(130, [&](frmNewAplic2 *f) {
        // The template is stored under the number NUEVA, but the card shows an empty box for the
        // user to fill in.
        EXPECT_EQ(f->txtDAplic(1)->text(), QString());
        // A new treatment starts with the whole parcel: its area of 20 and therefore 100 %.
        EXPECT_EQ(f->txtDAplic(13)->text(), QStringLiteral(" 20"));
        EXPECT_EQ(f->txtDAplic(14)->text(), QStringLiteral(" 100"));
        // Day 130 is 9 May: 91 days to the end of March, 30 of April and 9 more.
        EXPECT_EQ(f->dtpFAplic()->date(), QDate(2024, 5, 9));
        // A number is needed first; with the box blank the save would be refused for that reason
        // and never get to the question about products.
        Escribe(f->txtDAplic(1), QStringLiteral("5"));
        f->cmdSalir(1)->click();
        EXPECT_TRUE(f->isVisible());
        f->cmdSalir(1)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(dia, 0);
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("No ha indicado ningun producto. ¿eliminar esta aplicación?"),
                                     QStringLiteral("No ha indicado ningun producto. ¿eliminar esta aplicación?")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE DIAJUL = 130")), QStringList{QStringLiteral("0")});
}

TEST_F(FichaAplicacion, SuperficieYPorcentajeAcoplados)
{
    AbreNueva(130, [&](frmNewAplic2 *f) {
        // The other box follows while the text is typed, without leaving the field: 5 of 20 gives
        // 25 %, and below 10 % of 20 gives 2.
        Escribe(f->txtDAplic(13), QStringLiteral("5"));
        EXPECT_EQ(f->txtDAplic(14)->text(), QStringLiteral(" 25"));
        Escribe(f->txtDAplic(14), QStringLiteral("10"));
        EXPECT_EQ(f->txtDAplic(13)->text(), QStringLiteral(" 2"));
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        Escribe(f->txtDAplic(13), QStringLiteral("25"));
        EXPECT_EQ(TextosMostrados().value(0), QStringLiteral("El valor excede la superficie indicada para la parcela de 20 Ha"));
        // A value out of range empties both boxes, so no area stays beside a percentage that does
        // not belong to it.
        EXPECT_TRUE(f->txtDAplic(13)->text().isEmpty());
        EXPECT_TRUE(f->txtDAplic(14)->text().isEmpty());
        // The keystrokes pass through 1 and 15, which are valid percentages, before 150 is
        // refused. The area box must be empty at the end whatever it held on the way.
        Escribe(f->txtDAplic(14), QStringLiteral("150"));
        EXPECT_EQ(TextosMostrados().value(1), QStringLiteral("% entre 0-100"));
        EXPECT_TRUE(f->txtDAplic(13)->text().isEmpty());
    });
}

TEST_F(FichaAplicacion, FichaPegadaAvisaYSeGuardaEnSuParcela)
{
    // Copies header, product and fertiliser of treatment 1; the paste below offers them for parcel
    // 8 of the same municipality.
    ASSERT_EQ(CopiaOPCsDia(bd, QStringLiteral("14"), QStringLiteral("021"), 2024, QStringLiteral("7"),
                           QStringLiteral("TRAT*"), 106, QStringLiteral("1")),
              1);
    Recordset pegadas;
    PegaOPCsDia(bd, pegadas, QStringLiteral("14-021-8"), QStringLiteral("14"), QStringLiteral("021"),
                QStringLiteral("8"), -1, -1, 2024);
    // Stops here if the paste gave no rows, since the card would have nothing to open.
    ASSERT_TRUE(pegadas.IsOpen());
    const short dia = Abre(
        pegadas, QStringLiteral("EDIT"),
        [&](frmNewAplic2 *f) {
            // The warning is already recorded when the steps begin, because the card raises it
            // while opening.
            EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Ficha pegada: No olvide modificar la fecha e introducir el Nº "
                                                           "de Orden de Tratamiento")});
            EXPECT_EQ(f->lvwProductos()->topLevelItemCount(), 2);
            // The card opens at the top of the screen; once the message is
            // closed it is activated again and stays where it is.
            EXPECT_EQ(f->y(), 0);
            f->move(f->x(), 120);
            QApplication::processEvents();
            QApplication::setActiveWindow(f);
            ASSERT_TRUE(f->isActiveWindow());
            // The event is sent by hand so that the card handles an activation for certain,
            // whatever the window system does with the call above.
            QEvent activacion(QEvent::ActivationChange);
            QApplication::sendEvent(f, &activacion);
            QApplication::processEvents();
            EXPECT_EQ(f->y(), 120);
            // The pasted treatment gets its own number; the date is left alone, and day 106 is
            // accepted because this is another parcel.
            Escribe(f->txtDAplic(1), QStringLiteral("9"));
            f->cmdSalir(1)->click();
        },
        QStringLiteral("8"));
    EXPECT_EQ(dia, 106);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, TIPOMUESTREO FROM D_OPC WHERE DATO1 = '9' OR DATO12 = '9' "
                                   "ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("14-021-8|FERTILI"), QStringLiteral("14-021-8|TRATFA0"),
                           QStringLiteral("14-021-8|TRATFP1")}));
    // The source treatment still has its three rows, so the paste is a copy and not a move.
    EXPECT_EQ(FilasDe(QStringLiteral("1")).size(), 3);
}

TEST_F(FichaAplicacion, ListasDeEleccionSegunTipoDeEntrada)
{
    // Closes the list of datum 19 to new values. Box 4, used further down, keeps an open list for
    // comparison.
    EnComun({QStringLiteral("UPDATE X_APLIC_LA SET LISTAABIERTA = False WHERE TIPOMUESTREO = 'TRATFA0' AND CODDATO = 19")});
    AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        QListWidget *l = f->lstOpc();
        QTest::mouseClick(f->txtDAplic(19), Qt::LeftButton);
        ASSERT_TRUE(l->isVisible());
        // The shipped list, without the entry to add to it.
        EXPECT_EQ(Entradas(l), (QStringList{QStringLiteral("(Sin dato - Borrar dato)"), QStringLiteral("Abanico plano"),
                                            QStringLiteral("Cono hueco"), QStringLiteral("Cono lleno"),
                                            QStringLiteral("Inyección de aire")}));
        Elige(l, QStringLiteral("Cono hueco"));
        EXPECT_EQ(f->txtDAplic(19)->text(), QStringLiteral(" Cono hueco"));
        EXPECT_FALSE(l->isVisible());
        QTest::mouseClick(f->txtDAplic(19), Qt::LeftButton);
        // This entry is an action and not a value: it empties the box and its text is not written
        // there.
        Elige(l, QStringLiteral("(Sin dato - Borrar dato)"));
        EXPECT_TRUE(f->txtDAplic(19)->text().isEmpty());

        // An open list offers to add a value.
        QTest::mouseClick(f->txtDAplic(4), Qt::LeftButton);
        EXPECT_TRUE(Entradas(l).contains(QStringLiteral("(Añadir dato a lista)")));
        QTest::keyClick(l, Qt::Key_Escape);
        EXPECT_FALSE(l->isVisible());

        // Box 10 takes its value from a list of times.
        QTest::mouseClick(f->txtDAplic(10), Qt::LeftButton);
        Elige(l, QStringLiteral("10:30"));
        EXPECT_EQ(f->txtDAplic(10)->text(), QStringLiteral(" 10:30"));
        // A weather box has a list too; the test needs only that choosing an entry fills the box,
        // not what the entry says.
        QTest::mouseClick(f->txtDAplic(24), Qt::LeftButton);
        EXPECT_GT(l->count(), 4);
        Elige(l, l->item(2)->text());
        EXPECT_FALSE(f->txtDAplic(24)->text().trimmed().isEmpty());

        // Esc in a typed box brings back what it held when clicked.
        QTest::mouseClick(f->txtDAplic(3), Qt::LeftButton);
        QTest::keyClicks(f->txtDAplic(3), QStringLiteral("5"));
        QTest::keyClick(f->txtDAplic(3), Qt::Key_Escape);
        // The card opened with " 800", yet Esc gives 800: the box had already dropped the leading
        // blank when the click put it into editing.
        EXPECT_EQ(f->txtDAplic(3)->text(), QStringLiteral("800"));
    });
}

TEST_F(FichaAplicacion, EleccionDeMaquina)
{
    AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        // SetUp emptied the machines, so the click brings a message and the combo box stays
        // hidden.
        QTest::mouseClick(f->txtDAplic(5), Qt::LeftButton);
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay fichas de maquinaria")});
        EXPECT_FALSE(f->icmbMaquina()->isVisible());
    });
    EnParcelas({QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO) VALUES "
                               "('123', 'Maquinaria de Aplicación', 'PULVERIZADOR', 'MARCA X')")});
    Mensajes::LimpiaGuion();
    AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        QComboBox *c = f->icmbMaquina();
        QTest::mouseClick(f->txtDAplic(5), Qt::LeftButton);
        ASSERT_TRUE(c->isVisible());
        // Each entry carries type, make and identifier joined into one key, so the machine is
        // found by its data and not by the text shown.
        const int i = c->findData(ClaveMaquina(QStringLiteral("PULVERIZADOR"), QStringLiteral("MARCA X"),
                                               QStringLiteral("123")));
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        // Setting the index does not send activated, so it is sent here as a user's choice would
        // do.
        emit c->activated(i);
        EXPECT_EQ(f->txtDAplic(5)->text(), QStringLiteral(" PULVERIZADOR"));
        // One choice fills two boxes: the type goes to box 5, the make and the identifier to box
        // 6.
        EXPECT_EQ(f->txtDAplic(6)->text(), QStringLiteral(" MARCA X ¦ 123"));
        EXPECT_FALSE(c->isVisible());
        // On a second click the card has to find the machine again from what the two boxes hold.
        QTest::mouseClick(f->txtDAplic(5), Qt::LeftButton);
        EXPECT_EQ(c->currentIndex(), i);
        // The entry with this data clears both boxes, so a type never stays without its machine.
        const int borrar = c->findData(QStringLiteral("Borrar~"));
        emit c->activated(borrar);
        EXPECT_TRUE(f->txtDAplic(5)->text().isEmpty());
        EXPECT_TRUE(f->txtDAplic(6)->text().isEmpty());
    });
}

TEST_F(FichaAplicacion, UltimaAplicacionYOrdenesUsadas)
{
    AbreNueva(130, [&](frmNewAplic2 *f) {
        f->cmdVerNoOrden()->click();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("1, 2, "));
        EXPECT_EQ(Mensajes::Mostrados()[0].titulo, QStringLiteral("Nº de orden uasdos"));
        // Remembers the weather time before the copy, because the copy must leave it as it was.
        const QString tiempo = f->txtDAplic(21)->text();
        f->cmdCopyLastAplic()->click();
        // The last application is treatment 2, day 111 against day 106 for treatment 1. Its data
        // are copied, but not its number, which has to be unique.
        EXPECT_EQ(f->txtDAplic(3)->text(), QStringLiteral(" 700"));
        EXPECT_EQ(f->txtDAplic(12)->text(), QStringLiteral(" Segunda"));
        EXPECT_TRUE(f->txtDAplic(1)->text().isEmpty());
        EXPECT_EQ(f->txtDAplic(21)->text(), tiempo);
    });
    EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
    Mensajes::LimpiaGuion();
    AbreNueva(130, [&](frmNewAplic2 *f) {
        f->cmdCopyLastAplic()->click();
        EXPECT_TRUE(f->txtDAplic(3)->text().trimmed().isEmpty());
        f->cmdVerNoOrden()->click();
        // The list has exactly one message, so copying with no earlier application did nothing and
        // said nothing.
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay aplicaciones en esta parcela")});
    });
}

TEST_F(FichaAplicacion, ComandosDeProductosSoloConSuVentana)
{
    AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        // The commands that open the product entry follow whether that window is registered;
        // without it they would have nothing to open.
        const bool hay = !Ventanas().EntradaProducto.Vacia();
        for (QAction *a : f->Toolbar1()->actions())
            EXPECT_EQ(a->isEnabled(), hay) << a->objectName().toStdString();
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(f->mnuNewFito(c)->isEnabled(), hay);
        EXPECT_EQ(f->cmdGestProd(1)->isEnabled(), hay);
        EXPECT_EQ(f->cmdGestProd(2)->isEnabled(), hay);
        // Deleting needs no other window: No keeps the line, Yes removes it.
        f->lvwProductos()->setCurrentItem(f->lvwProductos()->topLevelItem(1));
        // The deletion asks each time, so the same button is pressed twice: the first answer
        // leaves two lines and the second leaves one.
        Mensajes::Responde(Mensajes::vbNo);
        f->cmdGestProd(3)->click();
        EXPECT_EQ(f->lvwProductos()->topLevelItemCount(), 2);
        Mensajes::Responde(Mensajes::vbYes);
        f->cmdGestProd(3)->click();
        EXPECT_EQ(TextosMostrados().value(1), QStringLiteral("¿Eliminar producto FOLIAR 15?"));
        ASSERT_EQ(f->lvwProductos()->topLevelItemCount(), 1);
        f->cmdSalir(1)->click();
    });
    // The removed line reaches the table only with the save: the FERTILI row is gone while header
    // and product stay on day 106.
    EXPECT_EQ(FilasDe(QStringLiteral("1")),
              (QStringList{QStringLiteral("TRATFA0|106|1|"), QStringLiteral("TRATFP1|106|1|")}));
}

// The card's product commands open the installed product entry dialog: a
// new fungicide from the register, and a stored line edited.
TEST_F(FichaAplicacion, LineasConLaEntradaDeProductos)
{
    AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
        // Registered inside the card's own steps, for the next dialog to open. It has to come
        // before the command that opens the product entry, as that command blocks until the entry
        // closes.
        AlAbrir([](QDialog *d) {
            auto *p = qobject_cast<frmNewAProd *>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->lblTipoP()->text(), p->txtDProd(2)->text().trimmed());
            // The point (4, 4) lies on the button's indicator. The middle of a wide radio button
            // can fall beyond its text, where a click has no effect.
            QTest::mouseClick(p->optModoProd(0), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            QTest::mouseClick(p->txtDProd(3), Qt::LeftButton);
            Elige(p->lstOpc(), QStringLiteral("EJEMPLO COBRE 50 WP"));
            Mensajes::Responde(Mensajes::vbNo);
            p->cmdSalir(1)->click();
            EXPECT_FALSE(p->isVisible());
        });
        QAction *fungicida = nullptr;
        // The action is looked up by object name, so the test does not depend on its position in
        // the toolbar.
        for (QAction *a : f->Toolbar1()->actions())
            if (a->objectName() == QLatin1String("NewF2"))
                fungicida = a;
        ASSERT_NE(fungicida, nullptr);
        fungicida->trigger();
        ASSERT_EQ(f->lvwProductos()->topLevelItemCount(), 3);

        AlAbrir([](QDialog *d) {
            auto *p = qobject_cast<frmNewAProd *>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->txtDProd(3)->text(), QStringLiteral(" EJEMPLO DELTA 2,5 EC"));
            p->txtDProd(7)->setText(QStringLiteral("0,75"));
            p->txtDProd(9)->setText(QStringLiteral(" Prays oleae"));
            p->cmdSalir(1)->click();
        });
        // The line is found by its key, which starts with P for a product, and by its name,
        // because the position of the lines after an addition is not taken for granted.
        QTreeWidgetItem *delta = nullptr;
        for (int i = 0; i < f->lvwProductos()->topLevelItemCount(); ++i)
            if (f->lvwProductos()->topLevelItem(i)->data(0, Qt::UserRole).toString().startsWith(QLatin1Char('P'))
                && f->lvwProductos()->topLevelItem(i)->text(0).contains(QStringLiteral("DELTA")))
                delta = f->lvwProductos()->topLevelItem(i);
        ASSERT_NE(delta, nullptr);
        f->lvwProductos()->setCurrentItem(delta);
        f->cmdGestProd(2)->click();
        f->cmdSalir(1)->click();
    });
    // The edited line keeps its place as TRATFP1 and the new one becomes TRATFP2. The new line
    // holds EJ-0013 in DATO15 although the steps only chose a name. The blank typed before Prays
    // oleae is not stored.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATO3, DATO7, DATO9, DATO15 FROM D_OPC WHERE DATO1 = '1' AND "
                                   "TIPOMUESTREO LIKE 'TRATFP*' ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("TRATFP1|EJEMPLO DELTA 2,5 EC|0,75|Prays oleae|EJ-0001"),
                           QStringLiteral("TRATFP2|EJEMPLO COBRE 50 WP|||EJ-0013")}));
}

TEST_F(FichaAplicacion, LaVentanaDeTrabajoSeOcultaMientrasSeMuestra)
{
    QWidget trabajo;
    trabajo.show();
    Recordset rs;
    AbreOPCsDia(bd, rs, QStringLiteral("14"), QStringLiteral("021"), 2024, QStringLiteral("7"), QStringLiteral("TRAT*"),
                106, QStringLiteral("1"));
    // Built directly and not through the registry, so the test can hand it a work window of its
    // own. Both pointers have to be set before Mostrar.
    frmNewAplic2 ficha;
    ficha.BD = &bd;
    ficha.VentanaTrabajo = &trabajo;
    bool oculta = false;
    AlAbrir([&](QDialog *) {
        // Has to be noted while the card is open; after Mostrar returns it is too late to see the
        // work window hidden.
        oculta = !trabajo.isVisible();
        ficha.cmdSalir(0)->click();
    });
    QString fecha, orden;
    EXPECT_EQ(ficha.Mostrar(rs, fecha, orden, QStringLiteral("EDIT"), QStringLiteral("Córdoba"), QStringLiteral("Baena"),
                            2024, QStringLiteral("Parcela 7"), QString()),
              0);
    EXPECT_TRUE(oculta);
}

namespace {

// Visible controls of a frame that overlap or leave it.
void CompruebaSolapes(QWidget *marco, const std::string &nombre)
{
    // Takes only direct children, because a widget's geometry is relative to its parent and those
    // of deeper levels could not be compared with them. Hidden widgets may share a place with
    // visible ones and are left out.
    QList<QWidget *> ws;
    for (QWidget *w : marco->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->width() > 0)
            ws << w;
    for (QWidget *w : ws) {
        EXPECT_TRUE(marco->rect().contains(w->geometry())) << nombre << ": " << w->objectName().toStdString();
        // A label's text must fit its width with the frame counted on both sides; otherwise it
        // would be cut on screen.
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth(), l->width())
                << nombre << ": " << l->text().toStdString();
        }
    }
    // Each pair is compared once. Every rectangle is first shrunk by one pixel per side, so small
    // contacts pass: one covering pixels 0 to 99 may have a neighbour starting at 98, but not at
    // 97.
    for (int i = 0; i < ws.size(); ++i)
        for (int j = i + 1; j < ws.size(); ++j)
            EXPECT_FALSE(ws[i]->geometry().adjusted(1, 1, -1, -1).intersects(ws[j]->geometry().adjusted(1, 1, -1, -1)))
                << nombre << ": " << ws[i]->objectName().toStdString() << " / " << ws[j]->objectName().toStdString();
}

// Takes the crop number and its key as parameter. It stores no treatments of its own and relies on
// those the opened crop brings.
class CapturasFicha : public EntornoCultivo, public ::testing::WithParamInterface<std::pair<short, const char *>>
{
};

} // namespace

// The card on each example's first treatment: nothing overlaps, leaves its
// frame or is cut; datum 9 only where the crop has it. With PARVEL_CAPTURAS
// the picture is written there.
TEST_P(CapturasFicha, FichaDelEjemplo)
{
    const auto [cultivo, clave] = GetParam();
    AbreCultivo(cultivo, QLatin1String(clave));
    Mensajes::InstalaGuion();
    InstalaVentanas();
    // The earliest treatment by day. The columns of its header then give the key with which all
    // its rows are opened.
    Recordset cabecera = bd.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' ORDER BY DIAJES"));
    ASSERT_FALSE(cabecera.Eof());
    Recordset rs;
    AbreOPCsDia(bd, rs, cabecera.Text(QStringLiteral("CODPROVINCIA")), cabecera.Text(QStringLiteral("CODTERMINO")),
                short(cabecera.Field(QStringLiteral("ANIO")).toInt()), cabecera.Text(QStringLiteral("CODPARCELA")),
                QStringLiteral("TRAT*"), short(cabecera.Field(QStringLiteral("DIAJUL")).toInt()),
                cabecera.Text(QStringLiteral("DATO1")));
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmNewAplic2 *>(d);
        ASSERT_NE(f, nullptr);
        // Lets pending layout and paint events run, so the geometry checked below is the final
        // one.
        QTest::qWait(5);
        EXPECT_GT(f->lvwProductos()->topLevelItemCount(), 0);
        EXPECT_FALSE(f->lblEAplic(9)->isVisible());
        CompruebaSolapes(f, clave);
        // Called again for the inner frame because the check does not go below direct children.
        CompruebaSolapes(f->findChild<QFrame *>(QStringLiteral("fraDatos")), clave);
        GuardaCaptura(f, QStringLiteral("frmnewaplic2_%1.png").arg(QLatin1String(clave)));
        f->cmdSalir(0)->click();
    });
    ParcelaSeleccionada p;
    p.Provincia = QStringLiteral("Provincia");
    p.Termino = QStringLiteral("Término");
    p.TextoParcela = QStringLiteral("Parcela del ejemplo");
    // The year shown comes from the campaign column, while the rows above were found by ANIO.
    p.Anio = short(cabecera.Field(QStringLiteral("CAMPAÑA")).toInt());
    QString fecha, orden;
    EXPECT_EQ(Ventanas().NuevaAplicacion(bd, rs, fecha, orden, QStringLiteral("EDIT"), p, QString()), 0);
    // This fixture has no TearDown of its own, so the global registry is emptied here.
    Ventanas() = RegistroVentanas();
}

// One run per pair; the key also becomes part of the picture's file name, so the runs do not
// overwrite each other.
INSTANTIATE_TEST_SUITE_P(Ejemplos, CapturasFicha,
                         ::testing::Values(std::make_pair(short(2), "Olivo"), std::make_pair(short(7), "Vid")));

// An order date left as the application date follows a date typed into
// the application date box; one set apart stays.
TEST_F(FichaAplicacion, LaFechaDeOrdenSigueALaDeAplicacion)
{
    // Makes the order date equal to the application date of treatment 2, 20 April, the condition
    // for one to follow the other.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DATO2 = '20/04/24' WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '2'")});
    const short dia = AbreEdicion(QStringLiteral("2"), 111, [&](frmNewAplic2 *f) {
        ASSERT_EQ(f->dtpOrden()->date(), QDate(2024, 4, 20));
        QDateEdit *a = f->dtpFAplic();
        a->setFocus();
        QTest::keyClicks(a, QStringLiteral("25/04/2024"));
        // Tab leaves the box, which completes the typed date; the order date is checked only after
        // that.
        QTest::keyClick(a, Qt::Key_Tab);
        EXPECT_EQ(f->dtpOrden()->date(), QDate(2024, 4, 25));
        // Now 22 April against 25 April: the dates differ, so the next change of the application
        // date must not touch the order.
        f->dtpOrden()->setDate(QDate(2024, 4, 22));
        f->dtpFAplic()->setDate(QDate(2024, 4, 26));
        EXPECT_EQ(f->dtpOrden()->date(), QDate(2024, 4, 22));
        QTest::mouseClick(f->cmdSalir(1), Qt::LeftButton);
    });
    // Day 117 is 26 April, 91 + 26, the last date given to the application.
    EXPECT_EQ(dia, 117);
    EXPECT_EQ(m_fecha, QStringLiteral("26/04/2024"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL, DATO2 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '2'")),
              QStringList{QStringLiteral("117|22/04/24")});
}

// A date typed key by key into the order date box is the one stored, its
// year included, in the two-digit form of the stored order date.
TEST_F(FichaAplicacion, LaFechaDeOrdenTecleadaConservaSuAnio)
{
    struct Caso {
        const char *tecleo;
        QDate orden;
        const char *guardada;  // "" refused
    };
    // The application is on 18 April in all the cases. Typing 5/4 gives no year, so the box must
    // keep 2024, and the stored form pads it to 05/04/24. The four-digit year must not be cut
    // while it is typed.
    const Caso casos[] = {
        {"16/04/2024", QDate(2024, 4, 16), "16/04/24"},
        {"5/4", QDate(2024, 4, 5), "05/04/24"},
        {"19/04/2024", QDate(2024, 4, 19), ""},  // after the application: refused
    };
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        // An accepted case stores another order date, so each one starts again from 14 April.
        EnParcelas({QStringLiteral("UPDATE D_OPC SET DATO2 = '14/04/24' WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'")});
        const short dia = AbreEdicion(QStringLiteral("1"), 106, [&](frmNewAplic2 *f) {
            // The stored order date differs from the application's 15 April, so this change leaves
            // it where it is.
            f->dtpFAplic()->setDate(QDate(2024, 4, 18));
            QDateEdit *o = f->dtpOrden();
            o->setFocus();
            QTest::keyClicks(o, QString::fromLatin1(c.tecleo));
            QTest::keyClick(o, Qt::Key_Tab);
            EXPECT_EQ(o->date(), c.orden) << c.tecleo;
            QTest::mouseClick(f->cmdSalir(1), Qt::LeftButton);
            // Still visible means the save was refused; the card is then left without saving, and
            // the call gives 0.
            if (f->isVisible())
                f->cmdSalir(0)->click();
        });
        // An empty text stands for a refusal. Otherwise the save gives day 109, 18 April, as 91 +
        // 18.
        if (*c.guardada) {
            EXPECT_EQ(dia, 109) << c.tecleo;
            EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = '1'")),
                      QStringList{QString::fromLatin1(c.guardada)})
                << c.tecleo;
            // Back to its day for the next case.
            EnParcelas({QStringLiteral("UPDATE D_OPC SET DIAJUL = 106, DIAJES = 2024106 WHERE DATO1 = '1' OR DATO12 = '1'")});
        } else {
            EXPECT_EQ(dia, 0) << c.tecleo;
            EXPECT_EQ(TextosMostrados().value(0),
                      QStringLiteral("La fecha de la orden de aplicación no puede ser posterior a la aplicación"));
        }
    }
}
