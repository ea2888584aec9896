/*
 * Checks the date picker dialog: which date it proposes, what it hands back when accepted, and
 * that cancelling changes nothing. Each test first registers its clicks with AlAbrir and then
 * calls Mostrar, which returns the day of the year, or 0 if cancelled, and writes the chosen date
 * as text into its reference argument. The proposal depends on the global FechaIniCamp, so it is
 * set before the dialog is created.
 */
#include "prueba_cultivo.h"

#include "core/bdparcelas.h"
#include "dialogs/frmintrofecha.h"
#include "dialogs/introfecha.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Globales;

namespace {

class IntroFecha : public EntornoPrueba
{
protected:
    void TearDown() override
    {
        // The test below changes this global; it is put back so that later tests start from 1
        // January again.
        FechaIniCamp = QStringLiteral("01/01");
        EntornoPrueba::TearDown();
    }
};

} // namespace

TEST_F(IntroFecha, PropuestaYResultado)
{
    struct Caso {
        const char *inicio;     // campaign start
        const char *propuesta;  // FechaAñoIni
        short campania;
        QDate eleccion;         // date the user picks; invalid: leaves the proposal
        QDate muestra;          // date the picker shows at first
        short dia;
        const char *texto;
    };
    const short hoy = short(QDate::currentDate().year());
    // An empty proposal gives the campaign start in the campaign year: 01/10 in 2023 is day 273 +
    // 1 = 274. Unreadable text falls back to 09/09/1999. A pick outside the campaign year is
    // accepted: 15/02/2025 gives 31 + 15 = 46. For 2100, February counts 29 days, so 1 March is 31
    // + 29 + 1 = 61.
    const QList<Caso> casos{
        {"01/01", "", 2023, {}, {2023, 1, 1}, 1, "01/01/2023"},
        {"01/10", "", 2023, {}, {2023, 10, 1}, 274, "01/10/2023"},
        {"01/01", "31/12/2024", 2024, {}, {2024, 12, 31}, 366, "31/12/2024"},
        {"01/01", "10/06/2024", 2024, {2025, 2, 15}, {2024, 6, 10}, 46, "15/02/2025"},
        {"01/01", "no es fecha", 2024, {}, {1999, 9, 9}, 252, "09/09/1999"},
        // The system counts every fourth year as a leap year, 2100 too.
        {"01/01", "01/03/2100", 2024, {}, {2100, 3, 1}, 61, "01/03/2100"},
        {"01/01", "", 1111, {}, {hoy, 1, 1}, 1, nullptr},
    };
    for (const Caso &c : casos) {
        FechaIniCamp = QString::fromLatin1(c.inicio);
        frmIntroFecha f;
        // A starting text that is no date, so a result that was never written would be noticed.
        QString elegida = QStringLiteral("antes");
        AlAbrir([&](QDialog *) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Selección Fecha"));
            EXPECT_EQ(f.Label1()->text(), QStringLiteral("Seleccione Nueva Fecha"));
            EXPECT_EQ(f.DTP1()->date(), c.muestra) << c.propuesta;
            if (c.eleccion.isValid())
                f.DTP1()->setDate(c.eleccion);
            QTest::mouseClick(f.cmdAceptar(), Qt::LeftButton);
        });
        const short r =
            f.Mostrar(QString::fromLatin1(c.propuesta), QStringLiteral("Nueva Fecha"), c.campania, elegida, QStringLiteral("Todos"));
        EXPECT_EQ(r, c.dia) << c.propuesta;
        // The last case depends on the current year and has no fixed text, so the expected one is
        // made from 1 January of this year.
        EXPECT_EQ(elegida, c.texto ? QString::fromLatin1(c.texto) : TextoFechaSelector(QDate(hoy, 1, 1)));
    }
}

TEST_F(IntroFecha, CancelarNoTocaLaFecha)
{
    for (bool porTecla : {false, true}) {
        frmIntroFecha f;
        QString elegida = QStringLiteral("05/03/2024");
        AlAbrir([&](QDialog *) {
            // The picker is moved away first; otherwise a cancel that still returned the picked
            // date could go unnoticed.
            f.DTP1()->setDate(QDate(2024, 7, 7));
            if (porTecla)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                QTest::mouseClick(f.cmdCancelar(), Qt::LeftButton);
        });
        // The same variable is both proposal and result, as when a caller edits a date in place.
        // The 0 cannot be mistaken for a day, since days count from 1.
        EXPECT_EQ(f.Mostrar(elegida, QStringLiteral("Fecha"), 2024, elegida, QString()), 0);
        EXPECT_EQ(elegida, QStringLiteral("05/03/2024"));
    }
}

TEST_F(IntroFecha, LaTeclaIntroAcepta)
{
    frmIntroFecha f;
    QString elegida;
    // The key goes to the date field, which has the focus while a date is being typed, and not to
    // the accept button.
    AlAbrir([&](QDialog *) { QTest::keyClick(f.DTP1(), Qt::Key_Return); });
    EXPECT_EQ(f.Mostrar(QStringLiteral("02/01/2024"), QStringLiteral("Fecha"), 2024, elegida, QString()), 2);
    EXPECT_EQ(elegida, QStringLiteral("02/01/2024"));
}
