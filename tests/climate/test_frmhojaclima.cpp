/*
 * Drives the climate sheet window, frmHojaClima, as a user would, and checks both what it shows
 * and what reaches the database. A test first puts its rows or settings in place, then opens the
 * window through Abre and works its combos, menus, panels and grid inside a lambda. Results are
 * read back with SQL or with Dias, and the messages shown are compared with the exact Spanish
 * texts. Answers to questions are set before the command that asks them. The last two tests repeat
 * a whole window session with a disk fault at successive calls, restoring the database file before
 * each run.
 */
#include "bdprueba_comun.h"
#include "capturas.h"
#include "matanza.h"
#include "pruebaclima.h"
#include "vfsfallos.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "climate/ajustesclima.h"
#include "climate/frmactcap.h"
#include "climate/frmhojaclima.h"
#include "climate/modelodatosclima.h"
#include "core/disponibilidad_ventanas.h"
#include "core/registroventanas.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QtTest/QTest>

namespace {

// Fixture for the tests of the sheet: a climate database from PruebaClima, the application's
// windows installed, and helpers that turn combo entries and visible grid columns into string
// lists, so one comparison covers both content and order.
class HojaClima : public PruebaClima
{
protected:
    // The base comes first, then the real windows are installed, because Abre goes through
    // Ventanas().HojaClima and not through the form's constructor.
    void SetUp() override
    {
        PruebaClima::SetUp();
        InstalaVentanas();
    }
    // Opens the sheet by the same entry the application uses and runs pasos on it. What the window
    // stores when it closes can be checked once Abre has returned. An ASSERT inside pasos leaves
    // just that lambda, so the lines after Abre still run.
    void Abre(std::function<void(frmHojaClima &)> pasos)
    {
        EnVentana<frmHojaClima>([this] { Ventanas().HojaClima(bd, QStringLiteral("Córdoba"), QStringLiteral("14")); },
                                pasos);
    }
    static QStringList Textos(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Names of the grid's columns that are not hidden, in the model's order. It asks the view
    // about each column, so it reflects what the window hides and not just what the model holds.
    static QStringList Visibles(frmHojaClima &h)
    {
        QStringList r;
        for (int c = 0; c < h.Datos()->columnCount(); ++c)
            if (!h.DBGrid1()->isColumnHidden(c))
                r << h.Datos()->Columnas()[c];
        return r;
    }
};

// The first opening has nothing remembered and lands on Córdoba, its station Norte and the year
// 2008. The later openings start from the stored settings, so the order of the Abre calls matters
// here.
TEST_F(HojaClima, OpensOnTheProvinceStationAndYearAndRemembersThem)
{
    Abre([](frmHojaClima &h) {
        EXPECT_EQ(h.windowTitle(), QStringLiteral("Parvel: Ficheros de Datos Clima"));
        EXPECT_EQ(Textos(h.cmbProvincias()), (QStringList{QStringLiteral("Córdoba"), QStringLiteral("Jaén")}));
        EXPECT_EQ(h.cmbProvincias()->currentText(), QStringLiteral("Córdoba"));
        EXPECT_EQ(h.CodProvincia(), QStringLiteral("14"));
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Norte"));
        EXPECT_EQ(h.CodEstacion(), QStringLiteral("E0042"));
        EXPECT_EQ(Textos(h.cmbAnios()), QStringList{QStringLiteral("2008")});
        EXPECT_EQ(h.CaptionRejilla()->text(), QStringLiteral("Estación Norte 2008"));
        EXPECT_EQ(h.Datos()->Filas(), 3);
        EXPECT_EQ(Visibles(h).first(), QStringLiteral("Fecha"));
        // Four columns are hidden on opening. Fecha is the first one visible, so the hidden ones
        // include those that stand before it in the model, Diajul and DiaJut among them.
        EXPECT_EQ(Visibles(h).size(), h.Datos()->columnCount() - 4);
        EXPECT_EQ(h.Data1()->text(), QStringLiteral("01/01"));
        EXPECT_TRUE(h.DBGrid1()->isEnabled());
        GuardaCaptura(h, QStringLiteral("hojaclima"));
        // Another province: its station and its first year.
        h.cmbProvincias()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // The test emits it by hand so that the window reloads the stations and years; changing
        // the index alone would not stand for a user's choice.
        emit h.cmbProvincias()->activated(1);
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Jaén (ejemplo)"));
        EXPECT_EQ(h.Anio(), 2023);
        EXPECT_GT(h.Datos()->Filas(), 0);
    });
    // The settings hold the texts of the combos: the names of the province and the station, not
    // their codes, and the year as a string.
    EXPECT_EQ(AjustesClima::ProvIniClima.Lee(), QStringLiteral("Jaén"));
    EXPECT_EQ(AjustesClima::EstacIniClima.Lee(), QStringLiteral("Jaén (ejemplo)"));
    EXPECT_EQ(AjustesClima::AnioIniClima.Lee(), QStringLiteral("2023"));
    // Remembered; a year that is no longer there gives the first.
    AjustesClima::AnioIniClima.Guarda(QStringLiteral("2024"));
    // Abre still passes Córdoba and 14, yet the year found is one of the Jaén station, as Norte
    // has just 2008. The remembered province and station therefore win over the arguments.
    Abre([](frmHojaClima &h) { EXPECT_EQ(h.Anio(), 2024); });
    AjustesClima::AnioIniClima.Guarda(QStringLiteral("1990"));
    Abre([](frmHojaClima &h) { EXPECT_EQ(h.Anio(), 2023); });
}

// The year 1111 stands for the average year and is listed as MEDIA, ahead of the real years. The
// setting keeps that word too, so a reopened sheet can ask for it by name.
TEST_F(HojaClima, TheAverageYearAndAStationWithoutYears)
{
    // The doubled quote is SQL's way to write one, so the code stored is A'B. That station gets a
    // day of 1999 in DATOS but no row in ESTACIONANIO: its year list stays empty, which shows that
    // the years offered come from ESTACIONANIO and not from the days.
    EnParcelas({QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E0042', 1111)"),
                QStringLiteral("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('A''B', '14', 'Aa')"),
                QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('A''B', 1999, 5, 1)")});
    AjustesClima::AnioIniClima.Guarda(QStringLiteral("MEDIA"));
    Abre([](frmHojaClima &h) {
        EXPECT_EQ(Textos(h.cmbEstac()), (QStringList{QStringLiteral("Aa"), QStringLiteral("Norte")}));
        // The first station, with a quote in its code, has no year.
        EXPECT_EQ(h.CodEstacion(), QStringLiteral("A'B"));
        EXPECT_EQ(h.cmbAnios()->count(), 0);
        EXPECT_FALSE(h.DBGrid1()->isEnabled());
        // With no year to show, the year reads as 0 in the caption, and the grid is disabled so
        // that no day can be typed without a year to belong to.
        EXPECT_EQ(h.CaptionRejilla()->text(), QStringLiteral("Estación Aa 0"));
        h.cmbEstac()->setCurrentIndex(1);
        emit h.cmbEstac()->activated(1);
        EXPECT_EQ(Textos(h.cmbAnios()), (QStringList{QStringLiteral("MEDIA"), QStringLiteral("2008")}));
        h.cmbAnios()->setCurrentIndex(0);
        emit h.cmbAnios()->activated(0);
        EXPECT_EQ(h.CaptionRejilla()->text(), QStringLiteral("Estación Norte MEDIA"));
    });
    EXPECT_EQ(AjustesClima::AnioIniClima.Lee(), QStringLiteral("MEDIA"));
}

// Goes through both panels: the options panel, where option 0 is a new station and option 1,
// checked at first, a new year; then the entry panel, which both choices share. After that it
// tries a code already in use and adds a second year to the new station.
TEST_F(HojaClima, ANewStationWithItsFirstYear)
{
    Abre([this](frmHojaClima &h) {
        h.Boton(QStringLiteral("Nueva"))->trigger();
        EXPECT_TRUE(h.fraOpciones()->isVisible());
        EXPECT_TRUE(h.optNueva(1)->isChecked());
        // While a panel is open the toolbar, the file menu and the grid are disabled, so the
        // station and year on show cannot change under the panel. They come back when the panel
        // closes.
        EXPECT_FALSE(h.Toolbar1()->isEnabled());
        EXPECT_FALSE(h.Menu(QStringLiteral("mnuArchivo"))->isEnabled());
        EXPECT_FALSE(h.DBGrid1()->isEnabled());
        GuardaCaptura(h, QStringLiteral("hojaclima_opciones"));
        h.optNueva(0)->setChecked(true);
        QTest::mouseClick(h.cmdAceptarOpt(), Qt::LeftButton);
        EXPECT_FALSE(h.fraOpciones()->isVisible());
        // An ASSERT and not an EXPECT: the clicks and texts that follow make sense only with the
        // entry panel open.
        ASSERT_TRUE(h.fraFondo()->isVisible());
        EXPECT_EQ(h.Label6()->text(), QStringLiteral(" Nueva Estación "));
        EXPECT_EQ(h.cmbNewProvincia()->currentText(), QStringLiteral("Córdoba"));
        EXPECT_TRUE(h.txtDesEstacion()->text().isEmpty());
        // An empty name is not accepted.
        QTest::mouseClick(h.cmdAceptarNew(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Debe indicar el nombre de la estación.")});
        EXPECT_TRUE(h.fraFondo()->isVisible());
        h.txtDesEstacion()->setText(QStringLiteral("Estación Sur de prueba"));
        // The code is proposed from the first ten characters of the name: the eight letters of
        // Estación, the space and the S. The next line overwrites it, as the user may.
        EXPECT_EQ(h.txtCodEstacion()->text(), QStringLiteral("Estación S"));
        h.txtCodEstacion()->setText(QStringLiteral("SUR1"));
        const int anio = h.txtAnio()->text().toInt();
        EXPECT_EQ(anio, QDate::currentDate().year());
        QTest::mouseClick(h.cmdAvance(), Qt::LeftButton);
        QTest::mouseClick(h.cmdAvance(), Qt::LeftButton);
        QTest::mouseClick(h.cmdAtras(), Qt::LeftButton);
        // Two steps forward and one back from the current year give the next year, so the year
        // stored below differs from the one the panel proposes.
        EXPECT_EQ(h.txtAnio()->text().toInt(), anio + 1);
        GuardaCaptura(h, QStringLiteral("hojaclima_nueva"));
        QTest::mouseClick(h.cmdAceptarNew(), Qt::LeftButton);
        EXPECT_FALSE(h.fraFondo()->isVisible());
        EXPECT_TRUE(h.Toolbar1()->isEnabled());
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Estación Sur de prueba"));
        EXPECT_EQ(h.Anio(), anio + 1);
        // Accepting moves the sheet to the new station and year at once. The year has no days yet,
        // but the grid is enabled, because a year exists to type them into.
        EXPECT_EQ(h.Datos()->Filas(), 0);
        EXPECT_TRUE(h.DBGrid1()->isEnabled());
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'SUR1'")),
                  QStringList{QStringLiteral("14|Estación Sur de prueba")});
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT Anio FROM ESTACIONANIO WHERE CodEstac = 'SUR1'")),
                  QStringList{QString::number(anio + 1)});
        // The same code again is refused.
        h.Menu(QStringLiteral("mnuNuevaEstacion"))->trigger();
        // Just the name is typed. The code follows it, and as SUR1 is shorter than ten characters
        // it becomes exactly the code already stored, which brings the refusal.
        QTest::keyClicks(h.txtDesEstacion(), QStringLiteral("SUR1"));
        QTest::mouseClick(h.cmdAceptarNew(), Qt::LeftButton);
        EXPECT_EQ(TomaTextosMostrados(),
                  QStringList{QStringLiteral("No se ha podido dar de alta la estación climática. Compruebe que su "
                                             "código no está ya registrado.")});
        // A new year of the station shown.
        h.Menu(QStringLiteral("mnuNuevoAño"))->trigger();
        EXPECT_EQ(h.Label6()->text(), QStringLiteral(" Nuevo Año de Estación "));
        EXPECT_FALSE(h.txtDesEstacion()->isEnabled());
        QTest::mouseClick(h.cmdAtras(), Qt::LeftButton);
        QTest::mouseClick(h.cmdAceptarNew(), Qt::LeftButton);
        // The panel starts again from the current year, not from the year on show, so one step
        // back gives anio - 1. With the earlier anio + 1 the station now has two years.
        EXPECT_EQ(h.Anio(), anio - 1);
        EXPECT_EQ(h.cmbAnios()->count(), 2);
    });
}

// Deletes in the order the window demands, first the year and then the station. Deleting the year
// takes its days and its ESTACIONANIO row but leaves the station in the list, with no year and the
// grid disabled.
TEST_F(HojaClima, DeletingAStationYearAndAStationTakesTheirDays)
{
    Abre([this](frmHojaClima &h) {
        // The reply must be in place before the trigger, since the question is asked and answered
        // while the command runs.
        Mensajes::Responde(Mensajes::vbYes);
        h.Menu(QStringLiteral("mnuEliminar"))->trigger();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("¿Eliminar Estación-año Norte  2008")});
        EXPECT_TRUE(Dias().isEmpty());
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONANIO WHERE CodEstac = 'E0042'")).isEmpty());
        EXPECT_EQ(h.cmbAnios()->count(), 0);
        EXPECT_FALSE(h.DBGrid1()->isEnabled());
        EXPECT_EQ(h.CaptionRejilla()->text(), QStringLiteral("Estación Norte 0"));
        // Days left without a year go with the station.
        EnParcelas({QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL) VALUES ('E0042', 1999, 1)")});
        Mensajes::Responde(Mensajes::vbYes);
        h.Menu(QStringLiteral("mnuEliminaEst"))->trigger();
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("¿Eliminar Estación Norte")});
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONES WHERE CodEstac = 'E0042'")).isEmpty());
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM DATOS WHERE CODESTAC = 'E0042'")).isEmpty());
        EXPECT_EQ(h.cmbEstac()->count(), 0);
    });
}

// Checks that deleting a year is all or nothing: if the ESTACIONANIO row cannot go, the days in
// DATOS must still be there afterwards.
TEST_F(HojaClima, AFailedDeleteLeavesTheDaysAndSaysSo)
{
    // RAISE(ABORT) makes the statement fail but does not by itself undo earlier statements of the
    // same transaction. If the days were deleted first, they come back only when the window rolls
    // the whole deletion back.
    EnSQLite("CREATE TRIGGER falla BEFORE DELETE ON ESTACIONANIO BEGIN SELECT RAISE(ABORT, 'no'); END");
    EnParcelas({QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E0042', 2009)")});
    Abre([this](frmHojaClima &h) {
        Mensajes::Responde(Mensajes::vbYes);
        h.Menu(QStringLiteral("mnuEliminar"))->trigger();
        const QStringList textos = TomaTextosMostrados();
        // Two texts: the question, then the failure. The size is asserted because textos[1] is
        // read next, and only the start of the failure is compared, as the database's own reason
        // follows it.
        ASSERT_EQ(textos.size(), 2);
        EXPECT_TRUE(textos[1].startsWith(QStringLiteral("No se ha podido eliminar la estación-año: ")));
        EXPECT_EQ(Dias().size(), 3);
        // A station that has years is not deleted.
        h.Menu(QStringLiteral("mnuEliminaEst"))->trigger();
        // A single text this time: the refusal comes in place of the question, so no reply is set.
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Solo se pueden eliminar estaciones sin años "
                                                                    "registrados. Elimine antes los años de la estación.")});
    });
}

// The new name goes to the database with its double quotes intact and is cut to 30 characters,
// quotes and spaces counted, which ends it at the n of nombre. The list and the table must hold
// the same cut name.
TEST_F(HojaClima, RenamesAStationToANameWithAQuote)
{
    Abre([this](frmHojaClima &h) {
        Mensajes::RespondeTexto(QStringLiteral("Norte \"Alto\" del río, con un nombre muy largo"));
        h.Menu(QStringLiteral("mnuRenEstacion"))->trigger();
        EXPECT_EQ(TextosEntradas(), QStringList{QStringLiteral("Teclear nuevo nombre para estación (max. 30 caracteres)")});
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Norte \"Alto\" del río, con un n"));
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DesEstac FROM ESTACIONES WHERE CodEstac = 'E0042'")),
                  QStringList{QStringLiteral("Norte \"Alto\" del río, con un n")});
    });
}

// Stations whose province is not known (a daily file of the network whose
// code gave none, a code without a name) are listed under one entry, last,
// where they can be seen, renamed and deleted.
TEST_F(HojaClima, StationsOfAnUnknownProvinceAreListedLast)
{
    EnParcelas({
        QStringLiteral("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('ZZ01', '', 'ZZ01_2023')"),
        QStringLiteral("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('Q7', '77', 'Lejana')"),
        QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('ZZ01', 2023)"),
        QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('ZZ01', 2023, 5, 21.5, 8)"),
    });
    Abre([this](frmHojaClima &h) {
        EXPECT_EQ(Textos(h.cmbProvincias()), (QStringList{QStringLiteral("Córdoba"), QStringLiteral("Jaén"),
                                                          QStringLiteral("(Desconocida)")}));
        h.cmbProvincias()->setCurrentIndex(2);
        emit h.cmbProvincias()->activated(2);
        // Both stations share the entry although one has an empty province code and the other has
        // 77, for which there is no name. They are sorted by name, so ZZ01 is at index 1.
        EXPECT_EQ(Textos(h.cmbEstac()), (QStringList{QStringLiteral("Lejana"), QStringLiteral("ZZ01_2023")}));
        h.cmbEstac()->setCurrentIndex(1);
        emit h.cmbEstac()->activated(1);
        EXPECT_EQ(h.CodEstacion(), QStringLiteral("ZZ01"));
        EXPECT_EQ(h.Anio(), 2023);
        EXPECT_EQ(h.Datos()->Filas(), 1);
        EXPECT_TRUE(h.DBGrid1()->isEnabled());
        GuardaCaptura(h, QStringLiteral("hojaclima_provincia_desconocida"));

        Mensajes::RespondeTexto(QStringLiteral("Estación ZZ"));
        h.Menu(QStringLiteral("mnuRenEstacion"))->trigger();
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DesEstac FROM ESTACIONES WHERE CodEstac = 'ZZ01'")),
                  QStringList{QStringLiteral("Estación ZZ")});
        // The renamed station remains the chosen one, so the deletions below act on ZZ01 and not
        // on Lejana.
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Estación ZZ"));

        // The year goes first, as a station that still has years is refused. Each command asks its
        // own question and gets its own reply.
        Mensajes::Responde(Mensajes::vbYes);
        h.Menu(QStringLiteral("mnuEliminar"))->trigger();
        Mensajes::Responde(Mensajes::vbYes);
        h.Menu(QStringLiteral("mnuEliminaEst"))->trigger();
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM ESTACIONES WHERE CodEstac = 'ZZ01'")).isEmpty());
        EXPECT_TRUE(FilasOtra(QStringLiteral("SELECT * FROM DATOS WHERE CODESTAC = 'ZZ01'")).isEmpty());
    });
}

// The date search goes through the real date dialog: a walk on the display
// (clima_buscar_fecha) types into it.
TEST_F(HojaClima, ComputesMeans)
{
    // Day 1 gives (20.5 + 10) / 2 = 15.25, stored as 15.2 and not 15.3; the ROUND to four places
    // in the query cannot cause that. Day 2 keeps the fixture's values and gives 6.5. Day 3 lacks
    // its minimum, so no mean can be computed and the 4 it already had must survive.
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 20.5, TempMin = 10 WHERE CODESTAC = 'E0042' AND DIAJUL = 1"),
                QStringLiteral("UPDATE DATOS SET TempMin = Null, tempmed = 4 WHERE CODESTAC = 'E0042' AND DIAJUL = 3")});
    Abre([&](frmHojaClima &h) {
        h.Boton(QStringLiteral("Calcula"))->trigger();
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, ROUND(tempmed, 4) FROM DATOS WHERE CODESTAC = 'E0042' "
                                           "ORDER BY DIAJUL")),
                  (QStringList{QStringLiteral("1|15.2"), QStringLiteral("2|6.5"), QStringLiteral("3|4")}));
        // The day columns show until the next station-year.
        EXPECT_EQ(Visibles(h).mid(0, 3),
                  (QStringList{QStringLiteral("Diajul"), QStringLiteral("DiaJut"), QStringLiteral("Fecha")}));
    });
}

// Edits cells through the grid's own editors, so the checks made on typed text run as they do for
// a user. A refused entry shows its reason and leaves the day as it was.
TEST_F(HojaClima, TheGridChecksWhatIsTypedAndDeleted)
{
    Abre([this](frmHojaClima &h) {
        QTableView *g = h.DBGrid1();
        const int tmax = int(h.Datos()->Columnas().indexOf(QStringLiteral("TempMax")));
        // Types a text into one cell. The editor found is the one edit() has just opened on that
        // index; a null one means that the cell did not accept editing.
        const auto escribe = [&](int fila, int columna, const QString &texto) {
            const QModelIndex i = h.Datos()->index(fila, columna);
            g->setCurrentIndex(i);
            g->edit(i);
            auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(i));
            ASSERT_NE(editor, nullptr);
            editor->setText(texto);
            // As the delegate does when the user leaves the cell.
            emit g->itemDelegate()->commitData(editor);
            emit g->itemDelegate()->closeEditor(editor);
            // A closed editor is deleted later, through a posted event. Sending those events now
            // removes it before the next cell is edited.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Four entries over three stored days: a decimal comma is read as 13.5, a word is refused,
        // and day 3 cannot take the date of day 1. Row 3 lies past the last day, so it is the new
        // row, and a maximum typed there creates day 4.
        escribe(0, tmax, QStringLiteral("13,5"));
        escribe(1, tmax, QStringLiteral("trece"));
        escribe(2, ModeloDatosClima::ColFecha, QStringLiteral("01/01/2008"));
        escribe(3, tmax, QStringLiteral("9"));
        EXPECT_EQ(TomaTextosMostrados(), (QStringList{QStringLiteral("El dato trece no es un número"),
                                                      QStringLiteral("Día duplicado o dato Día no válido")}));
        // In these rows ~ marks an empty value. Day 4 got a maximum and nothing else; days 2 and 3
        // are unchanged by the refused entries.
        EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|13.5|1"), QStringLiteral("2|11|2"), QStringLiteral("3|12|3"),
                                       QStringLiteral("4|9|~")}));
        g->setCurrentIndex(h.Datos()->index(1, tmax));
        // The Delete key empties a value and keeps the day. On the date it is refused with a
        // message, since the date is what places the day in the year.
        QTest::keyClick(g, Qt::Key_Delete);
        g->setCurrentIndex(h.Datos()->index(1, ModeloDatosClima::ColFecha));
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(TomaTextosMostrados(),
                  QStringList{QStringLiteral("No se puede suprimir el dato Dia. Para modificarlo, escribir sobre el")});
        EXPECT_EQ(Dias()[1], QStringLiteral("2|~|2"));
    });
}

// The grid's header shows the climate catalogue's captions (the column's
// name as its tip), and no column cuts its date or a line of its caption.
TEST_F(HojaClima, TheGridShowsTheCataloguesCaptionsUncut)
{
    Abre([](frmHojaClima &h) {
        ModeloDatosClima *m = h.Datos();
        const QStringList &c = m->Columnas();
        const int tmax = int(c.indexOf(QStringLiteral("TempMax")));
        const int media = int(c.indexOf(QStringLiteral("tempmed")));
        // indexOf gives -1 for a name that is not there, so both positions are checked before they
        // are used as columns.
        ASSERT_GE(tmax, 0);
        ASSERT_GE(media, 0);
        EXPECT_EQ(m->headerData(tmax, Qt::Horizontal).toString(), QStringLiteral("Temperatura\nmáxima (ºC)"));
        EXPECT_EQ(m->headerData(media, Qt::Horizontal).toString(), QStringLiteral("Temperatura\nmedia (ºC)"));
        EXPECT_EQ(m->headerData(tmax, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("TempMax"));
        EXPECT_EQ(m->headerData(ModeloDatosClima::ColFecha, Qt::Horizontal).toString(), QStringLiteral("Fecha"));
        QTableView *g = h.DBGrid1();
        const QFontMetrics textos(g->font());
        const QFontMetrics titulos(g->horizontalHeader()->font());
        ASSERT_GT(m->Filas(), 0);
        EXPECT_GT(g->columnWidth(ModeloDatosClima::ColFecha),
                  textos.horizontalAdvance(m->data(m->index(0, ModeloDatosClima::ColFecha)).toString()));
        // Starts at Fecha because the columns before it are hidden, and a hidden column has width
        // 0. The caption is split at its line breaks, as its longest line, not the whole text,
        // sets the width needed.
        for (int col = ModeloDatosClima::ColFecha; col < m->columnCount(); ++col)
            for (const QString &l : m->headerData(col, Qt::Horizontal).toString().split(QLatin1Char('\n')))
                EXPECT_GT(g->columnWidth(col), titulos.horizontalAdvance(l)) << l.toStdString();
        // The header is as high as its captions' lines.
        EXPECT_GE(g->horizontalHeader()->sizeHint().height(), 2 * titulos.height());
        GuardaCaptura(h, QStringLiteral("hojaclima"));
    });
}

// Escape closes an open panel; the close box closes the window with it.
TEST_F(HojaClima, TheCloseBoxClosesTheWindowWithAnOpenPanel)
{
    // Both commands open the same panel, so each is tried with Escape and with the close box.
    // Escape must take away the panel and leave the window, while close() must not be held back by
    // it.
    for (const char *menu : {"mnuNuevaEstacion", "mnuNuevoAño"}) {
        bool cerrada = false;
        Abre([&](frmHojaClima &h) {
            h.Menu(QString::fromUtf8(menu))->trigger();
            ASSERT_TRUE(h.fraFondo()->isVisible()) << menu;
            QTest::keyClick(&h, Qt::Key_Escape);
            EXPECT_FALSE(h.fraFondo()->isVisible()) << menu;
            EXPECT_TRUE(h.isVisible()) << menu;
            h.Menu(QString::fromUtf8(menu))->trigger();
            ASSERT_TRUE(h.fraFondo()->isVisible()) << menu;
            h.close();
            // Read inside the lambda, while the window can still be asked, and kept in a variable
            // outside it for the check after Abre.
            cerrada = !h.isVisible();
        });
        EXPECT_TRUE(cerrada) << menu;
        EXPECT_FALSE(AjustesClima::EstacIniClima.Lee().isEmpty()) << menu;
    }
}

// -99 is the climate files' mark of a missing value: typed into the grid it
// is refused with the reason, and the day keeps its value.
TEST_F(HojaClima, MinusNinetyNineTypedIsNoValue)
{
    Abre([this](frmHojaClima &h) {
        QTableView *g = h.DBGrid1();
        const int tmax = int(h.Datos()->Columnas().indexOf(QStringLiteral("TempMax")));
        const QStringList antes = Dias();
        // Three spellings of one number, so the refusal has to look at the value and not at the
        // text: with a comma, with a point and with no decimals.
        for (const QString &texto : {QStringLiteral("-99"), QStringLiteral("-99,0"), QStringLiteral("-99.00")}) {
            g->setCurrentIndex(h.Datos()->index(0, tmax));
            g->edit(g->currentIndex());
            auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
            ASSERT_NE(e, nullptr);
            // The editor opens with the cell's value in it. Selecting it makes the keys replace
            // that value instead of being added to it.
            e->selectAll();
            QTest::keyClicks(e, texto);
            QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(TomaTextosMostrados(),
                      QStringList{QStringLiteral("-99 significa «sin dato» en los ficheros de clima y no se guarda "
                                                 "como valor. Para dejar el día sin dato, suprima el valor con la "
                                                 "tecla Supr.")})
                << texto.toStdString();
            EXPECT_EQ(Dias(), antes) << texto.toStdString();
        }
        // A value near it is a value.
        g->setCurrentIndex(h.Datos()->index(0, tmax));
        g->edit(g->currentIndex());
        auto *e = qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        // Negative temperatures are valid, so the minus sign and the first 9 must not be enough to
        // refuse an entry. It is stored as -9.5 with no message.
        QTest::keyClicks(e, QStringLiteral("-9,5"));
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(TomaTextosMostrados().isEmpty());
        EXPECT_EQ(Dias()[0], QStringLiteral("1|-9.5|1"));
    });
}

// A day typed across the new row with the keyboard, the date, Tab, the
// maximum, Tab, the minimum, is one day: the current cell stays on it.
TEST_F(HojaClima, ADayTypedAcrossTheNewRowIsOneDay)
{
    Abre([this](frmHojaClima &h) {
        QTableView *g = h.DBGrid1();
        const QStringList antes = Dias();
        // The row after the last stored day is the empty one for a new day, so its index equals
        // the number of days.
        const int nueva = h.Datos()->Filas();
        // Looked up afresh for each text, because Tab commits the cell and opens an editor on the
        // next one, and the day's row may have moved meanwhile.
        const auto editor = [&] { return qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex())); };
        g->setCurrentIndex(h.Datos()->index(nueva, ModeloDatosClima::ColFecha));
        g->edit(g->currentIndex());
        QStringList columnas;
        for (const QString &texto : {QStringLiteral("05/04/2008"), QStringLiteral("21,5"), QStringLiteral("8,2")}) {
            QLineEdit *e = editor();
            ASSERT_NE(e, nullptr) << texto.toStdString();
            // Notes which column Tab has reached, so the query below reads the values from the
            // columns really typed into.
            columnas << h.Datos()->Columnas()[g->currentIndex().column()];
            e->selectAll();
            QTest::keyClicks(e, texto);
            QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Still the day typed: its row moved into its place by day.
            EXPECT_EQ(h.Datos()->DiaJul(g->currentIndex().row()), 96) << texto.toStdString();
        }
        EXPECT_TRUE(TomaTextosMostrados().isEmpty());
        ASSERT_EQ(columnas.size(), 3);
        EXPECT_EQ(columnas[0], QStringLiteral("Fecha"));
        EXPECT_EQ(Dias().size(), antes.size() + 1);
        // Days up to 3 belong to the fixture, so exactly one row may remain: the date and both
        // values on the same day, not spread over several.
        EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, Fecha, ROUND([%1], 4), ROUND([%2], 4) FROM DATOS WHERE "
                                           "CODESTAC = 'E0042' AND ANIO = 2008 AND DIAJUL > 3")
                                .arg(columnas[1], columnas[2])),
                  QStringList{QStringLiteral("96|2008-04-05T00:00:00.000|21.5|8.2")});
    });
}

// A command that needs another window is enabled only if that window is registered. Both entries
// are emptied before the sheet opens; the search depends on IntroFecha in the menu and in the
// toolbar alike, while export and the CAP import stay available.
TEST_F(HojaClima, CommandsWaitForTheirWindows)
{
    Ventanas().ImportaClima.Vaciar();
    Ventanas().IntroFecha.Vaciar();
    Abre([](frmHojaClima &h) {
        EXPECT_FALSE(h.Menu(QStringLiteral("mnuImportar"))->isEnabled());
        EXPECT_FALSE(h.Menu(QStringLiteral("mnuSearch"))->isEnabled());
        EXPECT_FALSE(h.Boton(QStringLiteral("Buscar"))->isEnabled());
        EXPECT_TRUE(h.Menu(QStringLiteral("mnuExportar"))->isEnabled());
        EXPECT_TRUE(h.Menu(QStringLiteral("mnuImpCAP"))->isEnabled());
    });
    // An import that added a province refills the lists and keeps the choice.
    Ventanas().ImportaClima = [this](BDatos &) -> short {
        // Stands in for the import window: it adds a station of province 41, which the list then
        // names Sevilla, and returns 1. The sheet has to read the provinces again yet stay on
        // Norte.
        EnParcelas({QStringLiteral("INSERT INTO ESTACIONES (CodEstac, CodProvincia, DesEstac) VALUES ('X1', '41', 'Écija')")});
        return 1;
    };
    Abre([](frmHojaClima &h) {
        h.Menu(QStringLiteral("mnuImportar"))->trigger();
        EXPECT_EQ(Textos(h.cmbProvincias()),
                  (QStringList{QStringLiteral("Córdoba"), QStringLiteral("Jaén"), QStringLiteral("Sevilla")}));
        EXPECT_EQ(h.cmbEstac()->currentText(), QStringLiteral("Norte"));
    });
}

// The state before each faulted run: a fresh copy of the database as the
// fixture left it.
class HojaClimaFallos : public HojaClima
{
protected:
    void SetUp() override
    {
        HojaClima::SetUp();
        m_ruta = RutaParcelas();
        m_copia = Ruta(QStringLiteral("antes.mdb"));
    }
    // Call it once per test, after the test's own rows are in, so that each run starts from them
    // too. The database is closed before its file is copied. QFile::copy does not overwrite, so a
    // second call would fail while the copy exists.
    void Guarda()
    {
        CierraSiAbierta(bd);
        ASSERT_TRUE(QFile::copy(m_ruta, m_copia));
    }
    // Puts the copy back over the working file and reopens it, so nothing written by one faulted
    // run reaches the next. The cache value goes straight to Reabre; the tests run with 0 and with
    // 2.
    void Repone(int cache = 0) { ASSERT_TRUE(Reabre(m_copia, m_ruta, cache)); }
    QString m_ruta, m_copia;
};

// A disk fault at each call of the save of a new station: the station and
// its first year are both stored and shown, or neither is and the refusal
// says the disk's reason. The station held before keeps its year and days.
TEST_F(HojaClimaFallos, UnaEstacionNuevaSeGuardaConSuAnioONadaYSeDice)
{
    const QStringList dias = Dias();
    Guarda();
    // Gives two rows when the save is whole, the station and its year tagged año, and none when
    // nothing was stored. A single row would be half a save, and it fails the comparison below.
    const QString nueva = QStringLiteral("SELECT CodProvincia, DesEstac FROM ESTACIONES WHERE CodEstac = 'SUR1' "
                                         "UNION ALL SELECT 'año', Anio FROM ESTACIONANIO WHERE CodEstac = 'SUR1'");
    const QString anio = QString::number(QDate::currentDate().year());
    QString mostrada;
    for (const int cache : {0, 2}) {
        SCOPED_TRACE(cache);
        int fallidos = 0;
        // Takes three steps: restore the state, run the window session, and check the result of
        // run n. It returns a count, which is checked at the end.
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                Repone(cache);
                // Cleared before each run so that a name shown in the previous one cannot pass for
                // this one's result.
                mostrada.clear();
            },
            [&] {
                Abre([&](frmHojaClima &h) {
                    h.Boton(QStringLiteral("Nueva"))->trigger();
                    h.optNueva(0)->setChecked(true);
                    QTest::mouseClick(h.cmdAceptarOpt(), Qt::LeftButton);
                    QTest::keyClicks(h.txtDesEstacion(), QStringLiteral("Sur Nueva"));
                    // Typing the name has already filled in a code, so it is selected first and
                    // SUR1 replaces it.
                    h.txtCodEstacion()->selectAll();
                    QTest::keyClicks(h.txtCodEstacion(), QStringLiteral("SUR1"));
                    QTest::mouseClick(h.cmdAceptarNew(), Qt::LeftButton);
                    mostrada = h.cmbEstac()->currentText();
                });
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Dias(), dias);
                const QStringList filas = FilasOtra(nueva);
                const QString dicho = TextosMensajes().join(QLatin1Char('\n'));
                // The table decides which outcome is expected, and the message and the list must
                // agree with it: no rows needs the refusal with its disk reason and another
                // station on show, while stored rows need silence and the new name.
                if (filas.isEmpty()) {
                    ++fallidos;
                    EXPECT_TRUE(dicho.contains(QStringLiteral("No se ha podido dar de alta la estación climática"))
                                && dicho.contains(QStringLiteral("disco")))
                        << qPrintable(dicho);
                    EXPECT_NE(mostrada, QStringLiteral("Sur Nueva"));
                } else {
                    EXPECT_EQ(filas, (QStringList{QStringLiteral("14|Sur Nueva"), QStringLiteral("año|") + anio}));
                    EXPECT_TRUE(dicho.isEmpty()) << qPrintable(dicho);
                    EXPECT_EQ(mostrada, QStringLiteral("Sur Nueva"));
                }
            });
        EXPECT_GT(llamadas, 1);
        // Without these two checks the test could pass with no fault ever reaching the save. At
        // least one run must have ended in a refusal.
        EXPECT_GT(fallidos, 0);
    }
}

// A disk fault at each call of the sheet's import of a daily file over
// days stored without their dates: the file's days are stored whole with
// their dates or not at all, and the older days get their dates or the
// failure to fill them is told.
TEST_F(HojaClimaFallos, LasFechasDeLosDiasSeCompletanOSeDiceQueNo)
{
    // Two days of station CO042, with semicolons between fields and a decimal comma in the first
    // value. The days already stored lose their dates next, so the import has both new days to
    // write and old dates to fill in.
    Fichero(QStringLiteral("Montoro.csv"), "FECHA;DIA;CO042TempMax\r\n01/01/08;1;12,5\r\n02/01/08;2;13\r\n");
    EnParcelas({QStringLiteral("UPDATE DATOS SET DiaJut = Null, Fecha = Null")});
    // Answers the folder choice with the test's own folder, so that the import starts without a
    // dialog.
    Ventanas().SeleccionCarpeta = [this](const QString &, const QString &) { return Subcarpeta(); };
    const QStringList dias = Dias();
    Guarda();
    // COUNT of a column skips nulls, so each row reads as station, days, days with Fecha and days
    // with DiaJut. CO042 sorts before E0042, which leaves the older station last.
    const QString fechas = QStringLiteral("SELECT CODESTAC, COUNT(*), COUNT(Fecha), COUNT(DiaJut) FROM DATOS "
                                          "GROUP BY CODESTAC ORDER BY CODESTAC");
    for (const int cache : {0, 2}) {
        SCOPED_TRACE(cache);
        int fallidos = 0;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] { Repone(cache); },
            [&] {
                Abre([&](frmHojaClima &h) {
                    // Arranged before the trigger, as the command runs the import window itself.
                    // The button is enabled when the import ends, so the step waits for it before
                    // clicking.
                    AlAbrirVentana<frmActCAP>([](frmActCAP *v) {
                        QTRY_VERIFY(v->cmdTerminado()->isEnabled());
                        QTest::mouseClick(v->cmdTerminado(), Qt::LeftButton);
                    });
                    h.Menu(QStringLiteral("mnuImpCAP"))->trigger();
                });
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
                EXPECT_EQ(Dias(), dias);
                const QStringList filas = FilasOtra(fechas);
                const QString dicho = TextosMensajes().join(QLatin1Char('\n'));
                ASSERT_FALSE(filas.isEmpty());
                // The file's days: all with their dates, or none.
                const QStringList nuevas = filas.filter(QRegularExpression(QStringLiteral("^CO042\\|")));
                if (!nuevas.isEmpty()) {
                    EXPECT_EQ(nuevas, QStringList{QStringLiteral("CO042|2|2|2")});
                    // The import may end well even if the older days could not be dated, so other
                    // messages are allowed beside this one. The older days are judged on their own
                    // further down.
                    EXPECT_TRUE(TextosMensajes().contains(QStringLiteral("Terminada la importación de ficheros climáticos MERVAL")))
                        << qPrintable(dicho);
                } else {
                    ++fallidos;
                    EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
                    EXPECT_FALSE(TextosMensajes().contains(QStringLiteral("Terminada la importación de ficheros climáticos MERVAL")))
                        << qPrintable(dicho);
                    EXPECT_EQ(FilasEstacion(QStringLiteral("CO042")),
                              (QStringList{QStringLiteral("0|0|0"), QStringLiteral("0|0|0"), QStringLiteral("0|0|0")}));
                }
                // The older days: dated, or the failure told.
                if (filas.last() != QLatin1String("E0042|3|3|3")) {
                    // Either all three older days are dated or none is. A part, such as
                    // E0042|3|2|2, matches neither text and fails, and with none dated the message
                    // must give the disk's reason.
                    EXPECT_EQ(filas.last(), QStringLiteral("E0042|3|0|0"));
                    EXPECT_TRUE(dicho.contains(QStringLiteral("No se han podido calcular las fechas de los días de clima: "))
                                && dicho.contains(QStringLiteral("disco")))
                        << qPrintable(dicho);
                }
            });
        EXPECT_GT(llamadas, 1);
        EXPECT_GT(fallidos, 0);
    }
}

} // namespace
