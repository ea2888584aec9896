#include "test_llenabases.h"

#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/buscadorparcelas.h"

using namespace Globales;

namespace {

class Busqueda : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        CamposAgenda[3][1] = QStringLiteral("DATO3");
        CamposAgenda[2][1] = QStringLiteral("DATO2");
        ModoListadoParcelas = 4;
        Alta(QStringLiteral("46-250-A1"), 2021, QStringLiteral("DATO5='Goteo'|DATO3='Finca Sol'|DATO2='Luis'"));
        Alta(QStringLiteral("46-250-A2"), 2021, QString());
        Alta(QStringLiteral("46-250-A3"), 2021, QStringLiteral("DATO5=' '"));
        Alta(QStringLiteral("46-250-A4"), 2021, QStringLiteral("DATO5='  '"));
        Alta(QStringLiteral("46-250-A1"), 2022, QStringLiteral("DATO5='Goteo'"));
        Alta(QStringLiteral("07-040-B1"), 2021, QStringLiteral("DATO5='goteo'"));
        EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET CODPARCELA_old = Null WHERE CODPARCELA = 'B1'")});
        Alta(QStringLiteral("46-001-M1"), 1111, QStringLiteral("DATO5='Goteo'"));
        for (int i = 0; i < 3; ++i)
            Op(QStringLiteral("46-250-A1"), 2021, QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'|DATOCLAVE='%1'").arg(i));
        Op(QStringLiteral("46-250-A2"), 2021, QStringLiteral("RIEGO"), QString());
        Op(QStringLiteral("07-040-B1"), 2021, QStringLiteral("LABOREO"), QString());
        Op(QStringLiteral("46-250-A1"), 2022, QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'"));
        b.BD = &bd;
        b.Listo = true;
    }

    void Alta(const QString &clave, short anio, const QString &otros)
    {
        const QStringList p = clave.split(QLatin1Char('-'));
        AltaParcela(p[0], p[1], p.mid(2).join(QLatin1Char('-')), anio, QStringLiteral("N"),
                    QStringLiteral("CODPARCELA_old=0") + (otros.isEmpty() ? QString() : QLatin1Char('|') + otros));
    }

    void Op(const QString &clave, short campania, const QString &tipo, const QString &otros)
    {
        const QStringList p = clave.split(QLatin1Char('-'));
        AltaRegistro(QStringLiteral("D_OPC"), p[0], p[1], p.mid(2).join(QLatin1Char('-')), campania, campania, 100, tipo, otros);
    }

    // The rows found as "label/campaign".
    QStringList Encontradas()
    {
        QStringList r;
        for (const FilaVista &f : lista)
            r << f.textos.value(0) + QLatin1Char('/') + f.textos.value(3);
        return r;
    }

    QStringList Marcadas()
    {
        return Filas(bd, QStringLiteral("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True ORDER BY CODIGOPT, ANIO"));
    }

    BuscadorParcelas b;
    QList<FilaVista> lista;
};

} // namespace

TEST_F(Busqueda, TablaDeCriteriosYParcelasEncontradas)
{
    struct Caso {
        short pestana;
        QString tipo, campo, valor;
        short anio;
        QStringList esperado;
    };
    const QList<Caso> casos{
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("Goteo"), 2021, {QStringLiteral("B1/2021"), QStringLiteral("A1/2021")}},
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("Goteo"), 0,
         {QStringLiteral("B1/2021"), QStringLiteral("M1/1111"), QStringLiteral("A1/2021"), QStringLiteral("A1/2022")}},
        {1, QString(), QStringLiteral("DATO5"), BuscadorParcelas::SinDato, 2021, {QStringLiteral("A2/2021"), QStringLiteral("A3/2021")}},
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("Nada"), 2021, {}},
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("O'Brien"), 0, {}},
        {1, QString(), QStringLiteral("DATO5"), QString(), 2021, {}},
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("Goteo"), -1, {}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), QStringLiteral("Manta"), 2021, {QStringLiteral("A1/2021")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), QStringLiteral("Manta"), 0, {QStringLiteral("A1/2021"), QStringLiteral("A1/2022")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), BuscadorParcelas::SinDato, 2021, {QStringLiteral("A2/2021")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), BuscadorParcelas::SinOPC, 2021,
         {QStringLiteral("B1/2021"), QStringLiteral("A3/2021"), QStringLiteral("A4/2021")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), BuscadorParcelas::SinOPC, 0,
         {QStringLiteral("B1/2021"), QStringLiteral("M1/1111"), QStringLiteral("A3/2021"), QStringLiteral("A4/2021")}},
        {3, QString(), QStringLiteral("CODPROVINCIA"), QStringLiteral("07"), 0, {QStringLiteral("B1/2021")}},
        {3, QString(), QStringLiteral("CODPROVINCIA"), QStringLiteral("46"), 2022, {QStringLiteral("A1/2022")}},
    };
    for (const Caso &c : casos) {
        b.Pestana = c.pestana;
        b.TipoOPC = c.tipo;
        b.BuscaParcelas(bd, lista, c.campo, c.valor, c.anio);
        EXPECT_EQ(Encontradas(), c.esperado) << c.pestana << " " << c.valor.toStdString() << " " << c.anio;
        EXPECT_EQ(b.TextoTotal(), c.esperado.isEmpty() ? QString()
                                                     : QStringLiteral("Parcelas encontradas: %1").arg(c.esperado.size()));
        EXPECT_EQ(b.MarcasHechas, c.valor == BuscadorParcelas::SinOPC && c.anio != -1);
    }
}

TEST_F(Busqueda, FilasDeLaLista)
{
    b.Pestana = 1;
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO5"), QStringLiteral("Goteo"), 2021);
    EXPECT_EQ(FilasVista(lista, 6), (QStringList{QStringLiteral("P1|B1|Illes Balears|Palma|2021||"),
                                                 QStringLiteral("P2|A1|Valencia/València|Valencia|2021|Finca Sol|Luis")}));
    EXPECT_EQ(lista[0].imagen, QStringLiteral("c18"));
    EXPECT_EQ(lista[1].imagen, QStringLiteral("c0"));

    // The same parcel with three records of the type and value is one row;
    // a campaign spanning two years shows its label.
    CampDesplazada = true;
    FechaIniCamp = QStringLiteral("01/10");
    b.Pestana = 2;
    b.TipoOPC = QStringLiteral("RIEGO");
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), QStringLiteral("Manta"), 2021);
    EXPECT_EQ(FilasVista(lista, 6), QStringList{QStringLiteral("P1|A1|Valencia/València|Valencia|2021-22|Finca Sol|Luis")});

    // Not ready: nothing at all happens.
    b.Listo = false;
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), QStringLiteral("Otra"), 2021);
    EXPECT_EQ(lista.size(), 1);
}

TEST_F(Busqueda, LaBusquedaSinOperacionMarcaSoloLaCampaniaPedida)
{
    Marca(QStringLiteral("46-250-A1"), 2021);
    b.Pestana = 2;
    b.TipoOPC = QStringLiteral("RIEGO");
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), BuscadorParcelas::SinOPC, 2021);
    EXPECT_EQ(Marcadas(), (QStringList{QStringLiteral("07-040-B1|2021"), QStringLiteral("46-250-A3|2021"),
                                       QStringLiteral("46-250-A4|2021")}))
        << "parcel-campaigns of other campaigns without the operation are not marked";
    // Any later search clears the flag.
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), QStringLiteral("Manta"), 2021);
    EXPECT_FALSE(b.MarcasHechas);
}

TEST_F(Busqueda, MarcaElGrupoDelUltimoCriterio)
{
    Marca(QStringLiteral("46-250-A2"), 2021);
    struct Caso {
        short pestana;
        QString tipo, campo, valor;
        short anio;
        QStringList marcadas;
    };
    const QList<Caso> casos{
        {1, QString(), QStringLiteral("DATO5"), QStringLiteral("Goteo"), 2021,
         {QStringLiteral("07-040-B1|2021"), QStringLiteral("46-250-A1|2021")}},
        {1, QString(), QStringLiteral("DATO5"), BuscadorParcelas::SinDato, 0, {QStringLiteral("46-250-A2|2021"), QStringLiteral("46-250-A3|2021")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), QStringLiteral("Manta"), 0,
         {QStringLiteral("46-250-A1|2021"), QStringLiteral("46-250-A1|2022")}},
        {2, QStringLiteral("RIEGO"), QStringLiteral("DATO2"), BuscadorParcelas::SinDato, 2021, {QStringLiteral("46-250-A2|2021")}},
        {3, QString(), QStringLiteral("CODPROVINCIA"), QStringLiteral("46"), 2022, {QStringLiteral("46-250-A1|2022")}},
    };
    for (const Caso &c : casos) {
        b.Pestana = c.pestana;
        b.TipoOPC = c.tipo;
        b.BuscaParcelas(bd, lista, c.campo, c.valor, c.anio);
        b.MarcaGrupo();
        EXPECT_EQ(Marcadas(), c.marcadas) << c.pestana << " " << c.valor.toStdString();
        EXPECT_EQ(Marcadas().size(), lista.size()) << "the group is the list";
    }
}

// The marking writes only the rows whose mark changes: a Null mark still
// ends False, and another connection sees exactly the group.
TEST_F(Busqueda, ElGrupoMarcadoLoVeOtraConexionYNingunaMarcaQuedaNula)
{
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = Null WHERE CODPARCELA = 'A3'"),
                QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODPARCELA = 'A4'")});
    b.Pestana = 2;
    b.TipoOPC = QStringLiteral("RIEGO");
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), QStringLiteral("Manta"), 2021);
    b.MarcaGrupo();
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    EXPECT_EQ(FilasTexto(otra, QStringLiteral("SELECT CODIGOPT, ANIO, MARCA FROM D_PARCELAS ORDER BY CODIGOPT, ANIO")),
              (QStringList{QStringLiteral("07-040-B1|2021|0"), QStringLiteral("46-001-M1|1111|0"),
                           QStringLiteral("46-250-A1|2021|-1"), QStringLiteral("46-250-A1|2022|0"),
                           QStringLiteral("46-250-A2|2021|0"), QStringLiteral("46-250-A3|2021|0"),
                           QStringLiteral("46-250-A4|2021|0")}));
}

TEST_F(Busqueda, CiclosDelCultivoHorticola)
{
    CultivoAct = QStringLiteral("Horticolas");
    Alta(QStringLiteral("46-250-001-00023-04-052"), 2021, QStringLiteral("DATO5='Riego'"));
    Alta(QStringLiteral("46-250-001-00023-04-051"), 2021, QStringLiteral("DATO5='Riego'"));
    Alta(QStringLiteral("46-250-001-00023-04-05"), 2021, QStringLiteral("DATO5='Riego'"));
    Alta(QStringLiteral("46-250-OTRO2"), 2021, QStringLiteral("DATO5='Riego'"));
    b.Pestana = 1;
    b.Ciclo = 2;
    EXPECT_EQ(b.FiltroCampaniaCiclo(2021),
              QStringLiteral(" AND D_PARCELAS.ANIO = 2021  AND D_PARCELAS.CODIGOPT LIKE '??-???-???-?????-??-??2' "));
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO5"), QStringLiteral("Riego"), 2021);
    EXPECT_EQ(Encontradas(), QStringList{QStringLiteral("001-00023-04-052/2021")});
    EXPECT_EQ(b.TextoTotal(), QStringLiteral("Parcelas/ciclo encontradas: 1"));
    b.Ciclo = 0;
    b.BuscaParcelas(bd, lista, QStringLiteral("DATO5"), QStringLiteral("Riego"), 2021);
    EXPECT_EQ(lista.size(), 4);
    EXPECT_EQ(b.FiltroCampaniaCiclo(0), QString());
}

TEST_F(Busqueda, UnCampoQueNoEsColumnaNoLlegaAlSql)
{
    b.Pestana = 1;
    EXPECT_ANY_THROW(b.BuscaParcelas(bd, lista, QStringLiteral("DATO5 = DATO5 OR 1"), QStringLiteral("x"), 0));
    EXPECT_EQ(lista.size(), 0);
}

TEST_F(Busqueda, PorDatoDeOperacionCadaParcelaCampaniaUnaVez)
{
    // Records of the type in a campaign without its parcel row, of another
    // type with the value, and the value in other capitals.
    Alta(QStringLiteral("46-250-C1"), 2021, QStringLiteral("DATO3='Finca Río'"));
    Alta(QStringLiteral("46-250-C1"), 2022, QString());
    Op(QStringLiteral("46-250-C1"), 2021, QStringLiteral("RIEGO"), QStringLiteral("DATO2='MANTA'"));
    Op(QStringLiteral("46-250-C1"), 2021, QStringLiteral("RIEGO"), QStringLiteral("DATO2='manta'"));
    Op(QStringLiteral("46-250-C1"), 2020, QStringLiteral("RIEGO"), QStringLiteral("DATO2='Manta'"));
    Op(QStringLiteral("46-250-C1"), 2022, QStringLiteral("LABOREO"), QStringLiteral("DATO2='Manta'"));
    Op(QStringLiteral("46-250-A3"), 2021, QStringLiteral("LABOREO"), QStringLiteral("DATO2='Manta'"));
    Op(QStringLiteral("46-250-A4"), 2021, QStringLiteral("RIEGO"), QStringLiteral("DATO2=' '"));
    b.Pestana = 2;
    struct Caso {
        QString tipo, valor;
        short anio;
        QStringList filas;
    };
    const QList<Caso> casos{
        {QStringLiteral("RIEGO"), QStringLiteral("Manta"), 0,
         {QStringLiteral("P1|A1|Valencia/València|Valencia|2021|Finca Sol|Luis"),
          QStringLiteral("P2|C1|Valencia/València|Valencia|2021|Finca Río|"),
          QStringLiteral("P3|A1|Valencia/València|Valencia|2022||")}},
        {QStringLiteral("riego"), QStringLiteral("MANTA"), 2021,
         {QStringLiteral("P1|A1|Valencia/València|Valencia|2021|Finca Sol|Luis"),
          QStringLiteral("P2|C1|Valencia/València|Valencia|2021|Finca Río|")}},
        {QStringLiteral("LABOREO"), QStringLiteral("Manta"), 0,
         {QStringLiteral("P1|A3|Valencia/València|Valencia|2021||"), QStringLiteral("P2|C1|Valencia/València|Valencia|2022||")}},
        {QStringLiteral("LABOREO"), QStringLiteral("Manta"), 2020, {}},
        {QStringLiteral("RIEGO"), BuscadorParcelas::SinDato, 0,
         {QStringLiteral("P1|A2|Valencia/València|Valencia|2021||"), QStringLiteral("P2|A4|Valencia/València|Valencia|2021||")}},
        {QStringLiteral("RIEGO"), QStringLiteral("Goteo"), 0, {}},
    };
    // The same rows on a database without the indexes by operation type and
    // by type and campaign, and on one the structure upgrade gave them, which
    // the search then reads by.
    for (const bool indice : {false, true}) {
        if (indice) {
            IndexaOperacionesPorTipo();
            ASSERT_FALSE(HasFatalFailure());
        }
        for (const Caso &c : casos) {
            b.TipoOPC = c.tipo;
            b.BuscaParcelas(bd, lista, QStringLiteral("DATO2"), c.valor, c.anio);
            EXPECT_EQ(FilasVista(lista, 6), c.filas)
                << indice << " " << c.tipo.toStdString() << " " << c.valor.toStdString() << " " << c.anio;
        }
    }
}
