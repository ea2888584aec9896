#include "pruebaexplotacion.h"

#include "farms/fichasexplotacion.h"

#include <functional>

namespace {

using FichasExplotacion = PruebaExplotacion;

QStringList Textos(const QList<FilaVista> &filas)
{
    QStringList r;
    for (const FilaVista &f : filas)
        r << f.clave + QLatin1Char('|') + f.textos.join(QLatin1Char('|'));
    return r;
}

} // namespace

TEST_F(FichasExplotacion, CandidatosDeCadaFicha)
{
    // A second card with a tax number already listed is left out; a person
    // without one is keyed by its place in the agenda's order.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Ana Mora Bis', 9, "
                               "'X2222222', '22222222j')"),
                QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Titular', 3, "
                               "'55555555K', '55555555K')")});
    QList<FilaVista> filas;
    EXPECT_TRUE(LeeCandidatosPersonal(bd, filas));
    EXPECT_EQ(Textos(filas), (QStringList{"k22222222J|Ana Mora|22222222J|ROPO-22222222J|Cualificado|31/12/2028",
                                          "k2|José Sin Nif|Falta NIF|ROPO-|Cualificado|31/12/2028",
                                          "k33333333P|Pedro Gil|33333333P|ROPO-33333333P|Cualificado|31/12/2028"}));
    QString error;
    EXPECT_TRUE(LeeCandidatosMaquinas(bd, filas, error));
    EXPECT_EQ(Textos(filas), (QStringList{"kR-1|R-1|Atomizador|Fede 2000|10/02/2015", "kR-2|R-2|Espolvoreador|Ilemo 300|"}));
    EXPECT_TRUE(LeeParcelasPuntoAgua(bd, filas, Cif, 2024, error));
    EXPECT_EQ(Textos(filas), (QStringList{"k" + Cerro + "|Cerro|" + Cerro, "k" + Llano + "|Llano|" + Llano}));
    // A holder's name with a quote reaches the query as itself.
    EXPECT_TRUE(LeeParcelasPuntoAgua(bd, filas, QStringLiteral("O'Neill"), 2024, error));
    EXPECT_TRUE(filas.isEmpty());
}

TEST_F(FichasExplotacion, CadaGuardadoReemplazaLasFilasDeLaExplotacion)
{
    QString error;
    ASSERT_TRUE(GuardaPersonalExplotacion(bd, Cif, 2024, {QStringLiteral("33333333P"), QStringLiteral("44444444A")}, error))
        << error.toStdString();
    EXPECT_EQ(Filas("SELECT AÑOC, NifUsuarProf FROM ExplUSUARPROF ORDER BY 1, 2"),
              (QStringList{"2023|33333333P", "2024|33333333P", "2024|44444444A"}));
    EXPECT_EQ(LeePersonalExplotacion(bd, Cif, 2024), (QStringList{"33333333P", "44444444A"}));
    ASSERT_TRUE(GuardaPersonalExplotacion(bd, Cif, 2024, {}, error));
    EXPECT_EQ(Filas("SELECT AÑOC FROM ExplUSUARPROF"), QStringList{"2023"});

    ASSERT_TRUE(GuardaMaquinasExplotacion(bd, Cif, {{"R-2", "02/03/2021", QString(), QString()}, {"R-1", "", "05/06/2024", "Vendida"}},
                                          error));
    EXPECT_EQ(Filas("SELECT CifNifEXPL, IDMAQUINA, FECHAALTA, FECHABAJA, OBSERVACIONES FROM ExplMAQUINAS ORDER BY 1, 2"),
              (QStringList{"11111111H|R-1|~|~|~", "12345678Z|R-1|~|05/06/2024|Vendida", "12345678Z|R-2|02/03/2021|~|~"}));
    EXPECT_EQ(LeeMaquinasExplotacion(bd, Cif).size(), 2);
}

TEST_F(FichasExplotacion, PuntoDeAguaNuevoRenombradoYNombreRepetido)
{
    const QString puntos = QStringLiteral("SELECT AÑOC, DESCPUNTO, CODIGOPT, DISTANCIA, OBSERVACIONES FROM ExplPtoAGUA "
                                          "ORDER BY 1, 2, 3");
    QString error;
    ASSERT_TRUE(GuardaPuntoAgua(bd, Cif, 2024, QString(), QStringLiteral(" Charca "), {{Llano, "7", ""}}, error));
    // Renamed: its rows move to the new name, only the marked parcels stay.
    ASSERT_TRUE(GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo Nuevo"),
                                {{Cerro, "", "Junto al camino"}}, error));
    EXPECT_EQ(Filas(puntos), (QStringList{"2023|Pozo|" + Cerro + "|35|~", "2024| Charca |" + Llano + "|7|~",
                                          "2024|Balsa|" + Cerro + "|10|~", "2024|Pozo Nuevo|" + Cerro + "|~|Junto al camino"}));
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2024, QStringLiteral("pozo nuevo")).size(), 1);

    // The name of another point of the farm and campaign is refused; the
    // point's own name, in any case, is not another point's.
    const QStringList antes = Filas(puntos);
    struct Caso {
        const char *nombre;
        QString anterior, nuevo;
        bool guarda;
    } casos[] = {
        {"new point, existing name", QString(), QStringLiteral("BALSA"), false},
        {"rename onto another point", QStringLiteral("Pozo Nuevo"), QStringLiteral("Balsa"), false},
        {"same point, other case", QStringLiteral("Pozo Nuevo"), QStringLiteral("POZO NUEVO"), true},
        {"name used only in another campaign", QString(), QStringLiteral("Pozo"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        error.clear();
        EXPECT_EQ(GuardaPuntoAgua(bd, Cif, 2024, c.anterior, c.nuevo, {{Cerro, "1", ""}}, error), c.guarda);
        if (!c.guarda) {
            EXPECT_TRUE(error.contains(c.nuevo)) << error.toStdString();
            EXPECT_EQ(Filas(puntos), antes);
        }
    }
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo")).size(), 1);
    EXPECT_EQ(LeePuntoAgua(bd, Cif, 2023, QStringLiteral("Pozo")).size(), 1);
}

TEST_F(FichasExplotacion, UnGuardadoQueFallaNoCambiaNada)
{
    struct Caso {
        const char *tabla;
        QString consulta;
        std::function<bool(QString &)> guarda;
    } casos[] = {
        {"ExplUSUARPROF", "SELECT * FROM ExplUSUARPROF ORDER BY 1, 2, 3",
         [this](QString &e) { return GuardaPersonalExplotacion(bd, Cif, 2024, {QStringLiteral("33333333P")}, e); }},
        {"ExplMAQUINAS", "SELECT * FROM ExplMAQUINAS ORDER BY 1, 2",
         [this](QString &e) { return GuardaMaquinasExplotacion(bd, Cif, {{"R-2", "", "", ""}}, e); }},
        {"ExplPtoAGUA", "SELECT * FROM ExplPtoAGUA ORDER BY 1, 2, 3, 4",
         [this](QString &e) { return GuardaPuntoAgua(bd, Cif, 2024, QStringLiteral("Pozo"), QStringLiteral("Pozo"),
                                                     {{Llano, "3", ""}}, e); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        const QStringList antes = Filas(c.consulta);
        RechazaAltas(QLatin1String(c.tabla));
        QString error;
        EXPECT_FALSE(c.guarda(error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Filas(c.consulta), antes);
        Sqlite(QStringLiteral("DROP TRIGGER rechaza"));
    }
}
