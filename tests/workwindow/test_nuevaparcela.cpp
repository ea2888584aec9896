#include "pruebacomandos.h"

#include "workwindow/nuevaparcela.h"

#include "core/diccionariocampos.h"

#include <QDate>

using namespace Globales;

namespace {

class NuevaParcelaPrueba : public PruebaComandos
{
protected:
    NuevaParcela nueva{ventana, mant};
};

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaHeredaLosDatosYRecintosDeLaCampaniaMostrada)
{
    NoDatoCuaderno = 5;
    EnParcelas({QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET USO = 'OV' WHERE AÑOC = 2024")});
    Mensajes::RespondeTexto(QStringLiteral("2026"));
    nueva.NuevaCampania(1);
    NoDatoCuaderno = 0;
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('/').toStdString();
    EXPECT_EQ(Entradas(), QStringList{"Año de la nueva campaña de la parcela Uno:"});
    EXPECT_EQ(Filas(bd, "SELECT DATO1, DATO2, DATO5, TERMCATAS, TIPOPARC FROM D_PARCELAS WHERE CODIGOPT = "
                        "'41-087-P1' AND ANIO = 2026"),
              QStringList{"Uno|a|~|087|PCC"});
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, PARCELA, USO FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2026"),
              QStringList{"001|00012|OV"});
    // Not a new parcel: the tree is not rebuilt; the window goes to the new
    // campaign and then shows it again.
    EXPECT_EQ(ventana.llamadas, (QStringList{"RellenaAnios", "IrAParcela|1|Sevilla|Lebrija|2026|P1|Uno|",
                                             "PestaniaDatos", "IrAParcela|1|Sevilla|Lebrija|2024|||Uno P1"}));
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaProponeElAnioDeHoy)
{
    nueva.NuevaCampania(1);
    const short hoy = short(QDate::currentDate().year());
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT Count(*) FROM D_PARCELAS WHERE CODIGOPT = '41-087-P1' AND ANIO = %1")
                            .arg(hoy)),
              QStringList{"1"});
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaQueExisteSeMuestraSinCopiarNada)
{
    const QStringList antes = Claves();
    Mensajes::RespondeTexto(QStringLiteral("2023"));
    nueva.NuevaCampania(1);
    EXPECT_EQ(Claves(), antes);
    EXPECT_EQ(Textos(), QStringList{"Ya está abierta esa campaña para esta parcela"});
    EXPECT_TRUE(ventana.llamadas.contains("IrAParcela|1|Sevilla|Lebrija|2023|P1|Uno|"));
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaQueNoPuedeHeredarSusRecintosNoSeCrea)
{
    EnParcelas({QStringLiteral("DROP TABLE zRELPARCELAS_SIG3")});
    Mensajes::RespondeTexto(QStringLiteral("2026"));
    nueva.NuevaCampania(1);
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM D_PARCELAS WHERE ANIO = 2026"), QStringList{"0"});
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos().first().startsWith("No se ha podido abrir la campaña 2026 de la parcela P1: "));
    EXPECT_FALSE(ventana.llamadas.contains("RellenaAnios"));
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaSePideConElDialogoDeCodigoYRehaceElArbol)
{
    CodigoDevuelto("001-00099-01", "087");
    Mensajes::RespondeTexto(QStringLiteral("Olivar nuevo"));
    nueva.NuevaParcelaCampania();
    EXPECT_EQ(titulosCodigo, QList<short>{1});
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO, DATO1, TERMCATAS, TIPOPARC FROM D_PARCELAS WHERE CODPARCELA = "
                        "'001-00099-01'"),
              QStringList{"41-087-001-00099-01|2024|Olivar nuevo|087|PCC"});
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, PARCELA, RECINTO FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = "
                        "'41-087-001-00099-01'"),
              QStringList{"001|00099|01"});
    EXPECT_EQ(ventana.llamadas,
              (QStringList{"Arbol|1", "RellenaAnios", "IrAParcela|1|Sevilla|Lebrija|2024|001-00099-01|Olivar nuevo|",
                           "PestaniaDatos"}));
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaConCodigoLibreEsDeTipoPNC)
{
    CodigoDevuelto("HUERTA1", "");
    Mensajes::RespondeTexto(QStringLiteral("Huerta"));
    nueva.NuevaParcelaCampania();
    EXPECT_EQ(Filas(bd, "SELECT TIPOPARC, TERMCATAS FROM D_PARCELAS WHERE CODPARCELA = 'HUERTA1'"), QStringList{"PNC|"});
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-HUERTA1'"), QStringList{"0"});
}

TEST_F(NuevaParcelaPrueba, UnaParcelaNuevaNoSeCreaSiSeCancelaOSuCodigoEstaEnUso)
{
    struct Caso {
        const char *nombre;
        const char *codigo;
        const char *termCatas;
        const char *nombreParcela;
        int mensajes;
    } casos[] = {
        {"code dialog cancelled", "", "", "", 0},
        {"code used by another parcel", "P2", "", "Otra", 1},
        {"name not given", "N9", "", "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList antes = Claves();
        LimpiaMensajes();
        ventana.llamadas.clear();
        CodigoDevuelto(c.codigo, c.termCatas);
        Mensajes::RespondeTexto(QString::fromUtf8(c.nombreParcela));
        nueva.NuevaParcelaCampania();
        EXPECT_EQ(Claves(), antes);
        EXPECT_EQ(Textos().size(), c.mensajes) << Textos().join('/').toStdString();
        EXPECT_TRUE(ventana.llamadas.isEmpty());
    }
}

TEST_F(NuevaParcelaPrueba, UnaCampaniaNuevaNecesitaUnaParcelaYBloqueaAntes)
{
    ventana.desbloqueada = true;
    ventana.sel = ParcelaSeleccionada();
    nueva.NuevaCampania(1);
    EXPECT_EQ(Textos(), QStringList{"No hay parcela seleccionada"});
    EXPECT_EQ(ventana.llamadas, QStringList{"Bloquea"});
}

TEST_F(NuevaParcelaPrueba, LaCampaniaDeGrupoAbreLaVentanaDelOperadorSiSePideYVuelveAMostrarLaParcela)
{
    EXPECT_FALSE(NuevaParcela::Disponible(2));
    QString recibido;
    Ventanas().MultiParcelas = [&](BDatos &, short &modo, const QString &prov, const QString &term,
                                        const QString &, const QString &, const QString &campania, const QString &) {
        recibido = QString::number(modo) + '|' + prov + '|' + term + '|' + campania;
        return short(99);
    };
    int operador = 0;
    nueva.AbreOperadorPI = [&] { ++operador; };
    nueva.NuevaCampania(2);
    EXPECT_EQ(recibido, "1|Sevilla|Lebrija|2024");
    EXPECT_EQ(operador, 1);
    EXPECT_EQ(ventana.llamadas, QStringList{"IrAParcela|1|Sevilla|Lebrija|2024|||Uno P1"});
}

TEST_F(NuevaParcelaPrueba, ElAsistenteReemplazaLosDialogosCuandoExiste)
{
    Ventanas().AsistenteNuevaParcela = [](BDatos &, DatosNuevaParcela &d) {
        EXPECT_EQ(d.Mode, 0);
        d.CodParc = QStringLiteral("W1");
        d.Identif = QStringLiteral("Del asistente");
        d.Anio = 2025;
        d.Mode = 1;
        return short(1);
    };
    CodigoDevuelto("NO", "");
    short modo = 0;
    nueva.AbreNuevaCampaniaParcela(modo);
    EXPECT_EQ(modo, 1);
    EXPECT_TRUE(titulosCodigo.isEmpty());
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO, DATO1 FROM D_PARCELAS WHERE CODPARCELA = 'W1'"),
              QStringList{"41-087-W1|2025|Del asistente"});
}

} // namespace
