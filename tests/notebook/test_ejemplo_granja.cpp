#include "cultivoprueba.h"

#include "core/diccionariocampos.h"
#include "notebook/consultace.h"

#include <gtest/gtest.h>

// The farm page of the olive example's notebooks as they ship, checked
// against their records: the equipment the treatments name is listed,
// whether or not the holder registered it.

namespace {

class GranjaEjemplo : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
    }

    // The machines of the notebook's farm page: number and registration day.
    QStringList MaquinasGranja(const QString &cuaderno)
    {
        const QStringList d = Filas(QStringLiteral("SELECT ANIO, DATO3, DATO9 FROM D_CUADERNOS WHERE CODIGO = '")
                                    + cuaderno + QLatin1Char('\''));
        if (d.size() != 1)
            return {QStringLiteral("(sin cuaderno)")};
        const QStringList c = d[0].split(QLatin1Char('|'));
        const short anio = short(c[0].toInt());
        const ContextoConsultaCE ctx{cuaderno, anio, c[1], c[2], anio * 1000 + 1, anio * 1000 + 366, 1};
        const QString sql = ConsultaFichaCE(bd, ctx, QStringLiteral("EXPLMAQ"), QStringLiteral("EXPLMAQ"),
                                            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                            QStringLiteral("-"), QStringLiteral("D_MAQUINAS"));
        return Filas(QStringLiteral("SELECT IDMAQUINA, FECHAALTA FROM (") + sql + QStringLiteral(") ORDER BY 1"));
    }
};

TEST_F(GranjaEjemplo, LosEquiposDeLosTratamientosEstanEnLaPaginaDeLaExplotacion)
{
    // What the treatments of each notebook name, after the "¦".
    const auto usados = [&](const QString &cuaderno) {
        QStringList r;
        for (const QString &v : Filas(QStringLiteral("SELECT DISTINCT D_OPC.DATO6 FROM D_OPC INNER JOIN D_PARCELAS ON "
                                                     "D_PARCELAS.ANIO = D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = "
                                                     "D_OPC.CODIGOPT WHERE D_OPC.TIPOMUESTREO = 'TRATFA0' AND "
                                                     "D_PARCELAS.DATO5 = '")
                                      + cuaderno + QLatin1Char('\'')))
            r << v.section(QChar(0x00A6), 1).trimmed();
        return r;
    };
    // The first holder registered the machine; the second did not, and her
    // treatments use it all the same.
    const struct {
        const char *cuaderno, *alta;
    } casos[] = {{"01/23-00033-24-0001", "15/03/2018"}, {"01/23-00033-24-0002", "~"},
                 {"01/23-00033-23-0002", "~"}};
    for (const auto &c : casos) {
        const QString cuaderno = QString::fromLatin1(c.cuaderno);
        ASSERT_EQ(usados(cuaderno), QStringList{QStringLiteral("ROMA-EJ-000123")}) << c.cuaderno;
        EXPECT_EQ(MaquinasGranja(cuaderno), QStringList{QStringLiteral("ROMA-EJ-000123|") + QLatin1String(c.alta)})
            << c.cuaderno;
    }
}

} // namespace
