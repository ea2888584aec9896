/*
 * Checks typed settings, objects that pair a section, a key and a default, against the text store
 * beneath them. One test writes raw text and reads it back as a number, a logical value and a
 * text. The other saves through the typed objects and reads the raw text, switching the section
 * they use through a shared variable.
 */
#include "entornoprueba.h"

#include "platform/ajuste.h"
#include "platform/ajustes.h"

namespace {

class PruebaAjuste : public EntornoPrueba
{
};

// Changing this between calls moves the same Ajuste objects to another section, because they are
// given the function and not its result.
QString g_seccion;
QString seccionDelMomento()
{
    return g_seccion;
}

TEST_F(PruebaAjuste, ValoresSeLeenSegunSuTipoOElDefecto)
{
    struct Caso {
        const char *guardado; // nullptr: not stored
        int numero;           // read with default 7
        bool logico;          // read with default true
    };
    // For example, " 12 " reads as 12 and true, while "FALSO" is no number, so it gives the
    // default 7, yet reads as false.
    const Caso casos[] = {
        {nullptr, 7, true}, {"3", 3, true},        {" 12 ", 12, true},    {"-1", -1, true},
        {"abc", 7, true},   {"", 7, true},         {"True", 7, true},     {"false", 7, false},
        {"0", 0, false},    {"Verdadero", 7, true}, {"FALSO", 7, false}, {"1", 1, true},
    };
    const Ajuste<int> numero{"Prueba", QStringLiteral("Numero"), 7};
    const Ajuste<bool> logico{"Prueba", QStringLiteral("Logico"), true};
    const Ajuste<QString> texto{"Prueba", QStringLiteral("Texto"), QStringLiteral("-")};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardado ? c.guardado : "(sin guardar)");
        // Clearing the section keeps the nullptr case unstored wherever it stands in the table.
        Ajustes::DeleteSetting(Ajustes::Programa(), QStringLiteral("Prueba"));
        if (c.guardado)
            for (const char *k : {"Numero", "Logico", "Texto"})
                Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Prueba"), QString::fromLatin1(k),
                                     QString::fromUtf8(c.guardado));
        EXPECT_EQ(numero.Lee(), c.numero);
        EXPECT_EQ(logico.Lee(), c.logico);
        // A stored text, even an empty one, is read as it is.
        EXPECT_EQ(texto.Lee(), c.guardado ? QString::fromUtf8(c.guardado) : QStringLiteral("-"));
    }
}

TEST_F(PruebaAjuste, GuardaEnLaSeccionDelMomentoConLaClaveExacta)
{
    const Ajuste<bool> recuerda{seccionDelMomento, QStringLiteral("BDRemind"), false};
    const Ajuste<int> modo{seccionDelMomento, QStringLiteral("ModoListParc"), 2};
    const Ajuste<QString> anio{seccionDelMomento, QStringLiteral("AñoIni"), QStringLiteral("-")};
    g_seccion = QStringLiteral("Olivo");
    recuerda.Guarda(true);
    modo.Guarda(3);
    anio.Guarda(QStringLiteral("2024"));
    g_seccion = QStringLiteral("Horticolas");
    EXPECT_FALSE(recuerda.Lee());
    EXPECT_EQ(modo.Lee(), 2);
    // The argument to Lee takes the place of the default "-" given at construction.
    EXPECT_EQ(anio.Lee(QStringLiteral("ninguno")), QStringLiteral("ninguno"));

    const QString app = QStringLiteral("Parvel");
    // Literal names and texts pin the stored form: true is kept as "True".
    EXPECT_EQ(Ajustes::GetSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDRemind")), QStringLiteral("True"));
    EXPECT_EQ(Ajustes::GetSetting(app, QStringLiteral("Olivo"), QStringLiteral("ModoListParc")), QStringLiteral("3"));
    EXPECT_EQ(Ajustes::GetSetting(app, QStringLiteral("Olivo"), QStringLiteral("AñoIni")), QStringLiteral("2024"));
    g_seccion = QStringLiteral("Olivo");
    EXPECT_TRUE(recuerda.Lee());
    EXPECT_EQ(anio.Seccion(), QStringLiteral("Olivo"));
}

} // namespace
