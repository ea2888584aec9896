#include "casosteclas.h"

#include "core/filtrosteclas_ventanas.h"
#include "teclado.h"

#include <QApplication>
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

} // namespace
