#include "casosteclas.h"

#include "core/filtrosteclas_ventanas.h"
#include "teclado.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QString kComa = QStringLiteral(",");

// The installed filter gives the box exactly what the functions say.
TEST(FiltrosTeclas, LaCajaRecibeLoQueDicenLasFunciones)
{
    for (const CasoTecla &c : kTeclas) {
        const QString tecla = QString::fromUtf8(c.tecla);
        const QChar ch = tecla.at(0);
        // Enter and Escape are not typed into a line edit; the box ignores them.
        if (ch.unicode() == 13 || ch.unicode() == 27)
            continue;
        QLineEdit caja;
        caja.setText(QString::fromUtf8(c.texto));
        FiltroTeclas::Instala(&caja, FiltroTeclas::Tipo(int(c.tipo)), c.negativo, QString::fromLatin1(c.sep));
        QString esperado = QString::fromUtf8(c.texto);
        if (ch.unicode() == 8)
            esperado.chop(1);
        else
            esperado += QString::fromUtf8(c.recibe);
        Tecla(&caja, ch.unicode() == 8 ? int(Qt::Key_Backspace) : 0, tecla);
        EXPECT_EQ(caja.text(), esperado) << int(c.tipo) << " [" << c.texto << "] + [" << c.tecla << "]";
    }
}

TEST(FiltrosTeclas, TecleoDeUnNumeroConPunto)
{
    QLineEdit caja;
    FiltroTeclas::Instala(&caja, FiltroTeclas::Decimal, true, kComa);
    Teclea(&caja, QStringLiteral("-12.5.3x"));
    EXPECT_EQ(caja.text(), QStringLiteral("-12,53"));
    Tecla(&caja, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(caja.text(), QStringLiteral("-12,5"));
    Tecla(&caja, Qt::Key_Left);
    Tecla(&caja, Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(caja.text(), QStringLiteral("-12,"));
    // Tab reaches the box (and the focus chain) untouched.
    Tecla(&caja, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(caja.text(), QStringLiteral("-12,"));

    int enter = 0;
    QObject::connect(&caja, &QLineEdit::returnPressed, [&enter] { ++enter; });
    Tecla(&caja, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(enter, 1);

    QLineEdit codigo;
    FiltroTeclas::Instala(&codigo, FiltroTeclas::Mayus);
    Teclea(&codigo, QStringLiteral("ab.\"ñ"));
    EXPECT_EQ(codigo.text(), QStringLiteral("AB,Ñ"));
}

// A date typed over the whole box, or from the part the caret stands in:
// whole, day and month, day alone; the parts left untyped keep what the box
// showed. A whole date typed from any part is that date.
TEST(FiltrosTeclas, FechaTecleadaEnteraOEnParte)
{
    constexpr int kTodo = -1;
    struct Caso {
        int donde; // kTodo: the whole box selected; 0, 1, 2: the day, month or year selected
        const char *tecleo;
        QDate esperada;
    } casos[] = {
        {kTodo, "15/10/2023", QDate(2023, 10, 15)},
        {kTodo, "15/10", QDate(2023, 10, 15)},
        {kTodo, "7/3/2024", QDate(2024, 3, 7)},
        {kTodo, "28", QDate(2023, 1, 28)},
        {kTodo, "3/11/24", QDate(2024, 11, 3)},
        // Refused keys: day 35, 31 February, a fourth part.
        {kTodo, "35", QDate(2023, 1, 3)},
        {kTodo, "31/02", QDate(2023, 1, 31)},
        {kTodo, "15/10/2023/1", QDate(2023, 10, 15)},
        // As a date dialog opens, with the day selected.
        {0, "15/11/2023", QDate(2023, 11, 15)},
        {0, "01/02/2020", QDate(2020, 2, 1)},
        {0, "9", QDate(2023, 1, 9)},
        // A part of its own, or a whole date begun elsewhere.
        {1, "11", QDate(2023, 11, 1)},
        {1, "3/2025", QDate(2025, 3, 1)},
        {1, "15/11/2023", QDate(2023, 11, 15)},
        {2, "2024", QDate(2024, 1, 1)},
        {2, "01/02/2020", QDate(2020, 2, 1)},
    };
    for (const Caso &c : casos) {
        QDateEdit caja;
        caja.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        caja.setDate(QDate(2023, 1, 1));
        TecleoFecha::Instala(&caja);
        auto *linea = caja.findChild<QLineEdit *>();
        if (c.donde == kTodo)
            linea->selectAll();
        else
            linea->setSelection(c.donde * 3, c.donde == 2 ? 4 : 2);
        Teclea(&caja, QString::fromLatin1(c.tecleo));
        Tecla(&caja, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(caja.date().toString(Qt::ISODate), c.esperada.toString(Qt::ISODate))
            << c.tecleo << " desde " << c.donde << " " << caja.text().toStdString();
    }
}

} // namespace
