#include "cultivoprueba.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "notebook/consultace.h"
#include "platform/bdatos.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Globales;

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

// Every crop's example, as it ships: each sheet its notebook prints (the
// crop's list of sheets) has at least one row in the first campaign's first
// notebook, so a new user of any crop sees a whole notebook. The plans are
// pictures the user adds; the example has none. The three rich examples
// below lack the kinds listed: their records are pinned by other tests.
class CuadernoEjemplo : public EntornoCultivo
{
};

TEST_F(CuadernoEjemplo, CadaHojaDelCuadernoDeCadaCultivoTieneFilas)
{
    for (short n = 0; n <= 22; ++n) {
        const QString clave = ClaveCultivoN(n);
        SCOPED_TRACE(clave.toStdString());
        TearDown();
        SetUp();
        AbreCultivo(n, clave, false);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList c = Filas(QStringLiteral("SELECT CODIGO, ANIO, DATO3, DATO9 FROM D_CUADERNOS "
                                                   "ORDER BY ANIO, CODIGO"));
        ASSERT_FALSE(c.isEmpty());
        const QStringList d = c.first().split(QLatin1Char('|'));
        const short anio = short(d[1].toInt());
        const ContextoConsultaCE ctx{d[0], anio, d[2], d[3], anio * 1000 + 1, anio * 1000 + 366, 1};
        const QStringList fichas = FilasTexto(BDCmn, QStringLiteral("SELECT CODIGO, TIPO, CAMPOAUX, CAMPOAUX2, "
                                                                    "CAMPOAUX3, CAMPOAUX4, TABLA FROM B_FICHAS_CE "
                                                                    "WHERE NoCULTIVO = %1 ORDER BY NORDEN")
                                                     .arg(n));
        ASSERT_GE(fichas.size(), 10);
        static const QMap<QString, QStringList> faltan = {{QStringLiteral("Olivo"), {QStringLiteral("PODA")}},
                                                         {QStringLiteral("Vid"), {QStringLiteral("PODA")}},
                                                         {QStringLiteral("Otros"), {QStringLiteral("SIEMBRA")}}};
        for (const QString &f : fichas) {
            const QStringList h = f.split(QLatin1Char('|'));
            if (h[0] == QLatin1String("PLANOS") || faltan.value(clave).contains(h[0]))
                continue;
            const QString tipo = h[1] == QLatin1String("FERTIL1") ? QStringLiteral("FERTILN") : h[1];
            const QString sql = ConsultaFichaCE(bd, ctx, tipo, h[0], h[2], h[3], h[4], h[5], h[6]);
            ASSERT_FALSE(sql.isEmpty()) << h[0].toStdString();
            EXPECT_GE(Filas(QStringLiteral("SELECT Count(*) FROM (") + sql + QLatin1Char(')')).value(0).toInt(), 1)
                << h[0].toStdString();
        }
        // The monthly sheets sum the notebook's irrigations and its station's rain.
        if (!faltan.contains(clave)) {
            EXPECT_GE(Filas(QStringLiteral("SELECT Count(*) FROM D_OPC INNER JOIN D_PARCELAS ON D_PARCELAS.ANIO = "
                                       "D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT WHERE "
                                       "D_OPC.TIPOMUESTREO = 'RIEGO' AND D_PARCELAS.DATO%1 = '%2'")
                          .arg(NoDatoCuaderno)
                          .arg(ctx.Cuaderno))
                      .value(0)
                      .toInt(),
                  1);
        }
        EXPECT_GE(Filas(QStringLiteral("SELECT Count(*) FROM DATOS WHERE ANIO = %1 AND Pluviom > 0").arg(anio))
                      .value(0)
                      .toInt(),
                  1);
    }
}

} // namespace
