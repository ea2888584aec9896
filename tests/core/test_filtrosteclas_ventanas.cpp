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

// A date typed over the whole box, or over its day: whole, day and month,
// day alone; the parts left untyped keep what the box showed.
TEST(FiltrosTeclas, FechaTecleadaEnteraOEnParte)
{
    struct Caso {
        bool todo;
        const char *tecleo;
        QDate esperada;
    } casos[] = {
        {true, "15/10/2023", QDate(2023, 10, 15)},
        {true, "15/10", QDate(2023, 10, 15)},
        {true, "7/3/2024", QDate(2024, 3, 7)},
        {true, "28", QDate(2023, 1, 28)},
        {true, "3/11/24", QDate(2024, 11, 3)},
        // Refused keys: day 35, 31 February, a fourth part.
        {true, "35", QDate(2023, 1, 3)},
        {true, "31/02", QDate(2023, 1, 31)},
        {true, "15/10/2023/1", QDate(2023, 10, 15)},
    };
    for (const Caso &c : casos) {
        QDateEdit caja;
        caja.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        caja.setDate(QDate(2023, 1, 1));
        TecleoFecha::Instala(&caja);
        if (c.todo)
            caja.findChild<QLineEdit *>()->selectAll();
        Teclea(&caja, QString::fromLatin1(c.tecleo));
        Tecla(&caja, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(caja.date().toString(Qt::ISODate), c.esperada.toString(Qt::ISODate)) << c.tecleo << (c.todo ? " sobre todo" : "") << " " << caja.text().toStdString();
    }
}

} // namespace
