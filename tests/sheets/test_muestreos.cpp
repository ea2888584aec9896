/*
 * Checks the rules behind the sampling sheet: validation and key filtering of typed values, data
 * derived through relation codes, phenology texts, the option grid, and the reading and saving of
 * samplings. The plain tests work on literal input, and those that depend on the process-wide
 * decimal separator set it themselves. The others use the PruebaOlivo fixture and compare results
 * with literals or with rows read back from the database. The current position of a recordset
 * decides which sampling is saved or totalled, so some tests check that position as well as the
 * values.
 */
#include "test_muestreos_entorno.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/estadoventana.h"
#include "model/catalogos.h"
#include "platform/mensajes.h"
#include "sheets/muestreos.h"

#include <QtGlobal>

namespace {

using Prueba = PruebaOlivo;

TEST(ValorMuestreo, ComprobacionesDeUnValorTecleado)
{
    Globales::SepDecimal = QStringLiteral(",");
    const QString maximo = QStringLiteral("El valor excede el máximo para el dato");
    // The title sets hard limits: 100 when it holds a percent sign, 3 when it holds (0-3). A
    // threshold of 5 also rejects a 6 outright, whereas 5.5 or 50 only warns and highlights, and 0
    // turns the threshold check off. resaltada says whether the value is already highlighted,
    // which silences a repeated warning but keeps the background. A rejected value has vaciar set
    // and leaves the background as it was.
    struct Caso {
        const char *texto, *titulo;
        float umbral;
        bool resaltada;
        const char *relacion, *otro;
        QStringList mensajes;
        bool vaciar;
        FondoValor fondo;
    } casos[] = {
        {"100", " Daño %", 0, false, "", "", {}, false, FondoValor::SinCambio},
        {"100,5", " Daño %", 0, false, "", "", {maximo}, true, FondoValor::SinCambio},
        {"3", " Nivel (0-3)", 0, false, "", "", {}, false, FondoValor::SinCambio},
        {"3,5", " Nivel (0-3)", 0, false, "", "", {maximo}, true, FondoValor::SinCambio},
        {"6", " Capturas", 5, false, "", "", {maximo}, true, FondoValor::SinCambio},
        {"6", " Capturas", 5.5f, false, "", "",
         {QStringLiteral("El valor excede el máximo habitual = 5,5")}, false, FondoValor::Resaltado},
        {"6", " Capturas", 0, false, "", "", {}, false, FondoValor::SinCambio},
        {"60", " Capturas", 50, false, "", "",
         {QStringLiteral("El valor excede el máximo habitual = 50")}, false, FondoValor::Resaltado},
        {"60", " Capturas", 50, true, "", "", {}, false, FondoValor::Resaltado},  // warned once
        {"40", " Capturas", 50, true, "", "", {}, false, FondoValor::Normal},
        {"", " Capturas", 50, true, "", "", {}, false, FondoValor::Normal},
        // relation ">": not above the other datum (0 when it is empty)
        {"1", " Picados", 0, false, "U01>00", "", {QStringLiteral("El valor no puede ser mayor que  Frutos")}, true,
         FondoValor::SinCambio},
        {"0", " Picados", 0, false, "U01>00", "", {}, false, FondoValor::Normal},
        {"5", " Picados", 0, false, "U01>00", "5", {}, false, FondoValor::Normal},
        // the relation check clears the highlight the threshold set
        {"60", " Picados", 50, false, "U01>00", "100",
         {QStringLiteral("El valor excede el máximo habitual = 50")}, false, FondoValor::Normal},
        // "%" and ">": both messages for one key
        {"101", " Picados %", 0, false, "U01>00", "", {maximo, QStringLiteral("El valor no puede ser mayor que  Frutos")},
         true, FondoValor::SinCambio},
        {"20", " Picados", 0, false, "U01<00", "", {}, false, FondoValor::Normal},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.titulo + " / " + c.relacion);
        const ComprobacionValor r = CompruebaValorMuestreo(QString::fromUtf8(c.texto), QString::fromUtf8(c.titulo),
                                                           c.umbral, c.resaltada, QString::fromUtf8(c.relacion),
                                                           QString::fromUtf8(c.otro), QStringLiteral(" Frutos"));
        // The whole list is compared, so the order of the messages counts too: the maximum comes
        // before the relation.
        EXPECT_EQ(r.mensajes, c.mensajes);
        EXPECT_EQ(r.vaciar, c.vaciar);
        EXPECT_EQ(int(r.fondo), int(c.fondo));
    }
}

TEST(ValorMuestreo, FiltroDeTeclas)
{
    // Seven digits fit and an eighth is dropped, but a separator is still accepted after seven. A
    // typed point is turned into the separator passed in, and dropped when the text already has
    // one. The control codes 8, 13 and 27 pass through unchanged, so editing keys keep working.
    struct Caso {
        const char *texto;
        char16_t tecla;
        char16_t recibe;  // 0 dropped
    } casos[] = {
        {"", u'5', u'5'},       {"123456", u'7', u'7'}, {"1234567", u'8', 0},  // an eighth digit
        {"1234567", u',', u','}, {"12", u'.', u','},    {"1,5", u'.', 0},      {"1,5", u',', 0},
        {"", u'-', 0},          {"", u'a', 0},          {"", u' ', 0},         {"", 8, 8},
        {"", 27, 27},           {"", 13, 13},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " + " + std::to_string(int(c.tecla)));
        EXPECT_EQ(FiltraTeclaMuestreo(QString::fromUtf8(c.texto), QChar(c.tecla), QStringLiteral(",")),
                  QChar(c.recibe));
    }
    // TeclaRecalcula takes Qt key codes, not characters. It accepts keys that can change the text
    // and refuses those that only move or confirm, so walking through the fields causes no
    // recalculation.
    EXPECT_TRUE(TeclaRecalcula(Qt::Key_Backspace));
    EXPECT_TRUE(TeclaRecalcula(Qt::Key_Delete));
    EXPECT_TRUE(TeclaRecalcula(Qt::Key_5));
    EXPECT_TRUE(TeclaRecalcula(Qt::Key_Comma));
    for (int k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift})
        EXPECT_FALSE(TeclaRecalcula(k)) << k;
}

TEST(DerivadoMuestreo, CodigosYResultados)
{
    Globales::SepDecimal = QStringLiteral(",");
    // In P08D50 the 08 is the target datum, D the operation and 50 its operand, so 125 / 50 gives
    // 2,5; X multiplies instead, 0,5 * 50 = 25. For P, H, S and A the last two digits name a
    // parcel datum, here 3,5: P takes a percentage, 20 * 3,5 / 100 = 0,7; H multiplies, 2 * 3,5 =
    // 7; S gives 100 * 7 / 3,5 = 200; A gives 7 / 3,5 = 2. An empty source empties the target,
    // while a source that is no number counts as 0.
    struct Caso {
        const char *relacion, *origen, *parcela;
        Derivado::Accion accion;
        short destino;
        const char *texto, *mostrado;
    } casos[] = {
        {"P08D50", "125", "", Derivado::Fija, 8, "2,5", "2,50"},
        {"P08X50", "0,5", "", Derivado::Fija, 8, "25", "25"},
        {"P08D50", "", "", Derivado::Vacia, 8, "", ""},
        {"P08D50", "abc", "", Derivado::Fija, 8, "0", "0"},
        {"P08D50", "1", "", Derivado::Fija, 8, "0,02", "0,02"},
        {"P08D50", "1,25", "", Derivado::Fija, 8, "0,02", "0,02"},  // 0,025: the half goes to the even digit
        {"P08P05", "20", "3,5", Derivado::Fija, 8, "0,7", "0,70"},
        {"P08H05", "2", "3,5", Derivado::Fija, 8, "7", "7"},
        {"P08S05", "7", "3,5", Derivado::Fija, 8, "200", "200"},
        {"P08A05", "7", "3,5", Derivado::Fija, 8, "2", "2"},
        {"P08S05", "7", "0", Derivado::Nada, 8, "", ""},          // a zero divisor leaves the target
        {"P08A05", "7", "0", Derivado::Nada, 8, "", ""},
        {"P08P05", "7", "mucho", Derivado::Reformatea, 8, "", ""},  // not a number: only reformatted
        {"P08000", "7", "", Derivado::Nada, 0, "", ""},
        {"U01>00", "7", "", Derivado::Nada, 0, "", ""},
        {"P08A00", "7", "", Derivado::Nada, 0, "", ""},             // the running total is the sheet's
        {"P08Q11", "7", "", Derivado::Reformatea, 8, "", ""},
        {"", "7", "", Derivado::Nada, 0, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.relacion) + " " + c.origen + " " + c.parcela);
        // Reset for each case, so a number left by an earlier callback cannot satisfy the check
        // below.
        short pedido = 0;
        const Derivado d = CalculaDerivado(QString::fromUtf8(c.relacion), QString::fromUtf8(c.origen), [&](short n) {
            pedido = n;
            return QString::fromUtf8(c.parcela);
        });
        EXPECT_EQ(d.accion, c.accion);
        EXPECT_EQ(d.destino, c.destino);
        // texto and mostrado mean something only when a value is set; the display text is trimmed
        // because TextoAlineado pads it.
        if (d.accion == Derivado::Fija) {
            EXPECT_EQ(d.texto, QString::fromUtf8(c.texto));
            EXPECT_EQ(TextoAlineado(d.texto).trimmed(), QString::fromUtf8(c.mostrado));
        }
        // Only codes that use a parcel datum must have asked for number 5. The size test has to
        // come first, since the empty relation has no fourth character to index, and A00 is left
        // out because it is the running total.
        if (QByteArray(c.relacion).size() == 6 && QByteArray("PHSA").contains(c.relacion[3])
            && QByteArray(c.relacion).mid(3) != "A00") {
            EXPECT_EQ(pedido, 5);
        }
    }
    EXPECT_EQ(int(LeeCodigoDerivacion("P08A00").clase), int(ClaseDerivacion::Acumulado));  // "A00" before "A"
    EXPECT_EQ(TextoAlineado("2,5").trimmed(), QString("2,50"));
    EXPECT_EQ(TextoAlineado("2,5").size(), 34);  // 32 less twice the digits before the separator, and "2,50"
    EXPECT_EQ(TextoAlineado("-1"), QString());
}

TEST(FenologiaMuestreo, TextoDelEstadoYGruposDelAlgodon)
{
    // Each state becomes one character, the first of its trimmed text, and a blank becomes 0. The
    // way back turns 0 into an empty text, so a typed 0 and a blank can no longer be told apart.
    EXPECT_EQ(CadenaEstadosFenol({"1", "", " 2  ", "0", "abc"}), QString("1020a"));  // text order
    EXPECT_EQ(TextosDeCadenaFenol("10200"), (QStringList{"1", "", "2", "", ""}));
    // The result is the first and last state of the group that holds the given one, so 3 falls in
    // 1 to 6 and 7 opens the next group.
    EXPECT_EQ(GrupoAlgodon(3), (std::pair<short, short>{1, 6}));
    EXPECT_EQ(GrupoAlgodon(7), (std::pair<short, short>{7, 10}));
    EXPECT_EQ(LeyendaFenologia(1, 2), QString("Para cada ESTADO: valor 1 = presencia; valor 2 = Estado + abundante"));
    EXPECT_EQ(LeyendaFenologia(1, 3), QString("Para cada ESTADO: valor 1 = presencia; "));
    EXPECT_EQ(LeyendaFenologia(1, 0), QString());
    EXPECT_EQ(LeyendaFenologia(1, 5), QString());
    EXPECT_EQ(LeyendaFenologia(2, 2), QString());
}

TEST_F(Prueba, OpcionesEnDosColumnasConRotulosYColores)
{
    int alto = 0;
    std::vector<OpcionMuestreo> o = OpcionesMuestreo(alto);
    ASSERT_EQ(o.size(), 24u);
    // Twelve rows of 285 below a top margin of 240, plus 15 at the bottom, make 3675. Options 0 to
    // 11 fill the first column, and option 12 starts again at 240 in the second.
    EXPECT_EQ(alto, 240 + 12 * 285 + 15);
    EXPECT_EQ(o[0].texto, QString("Fenología"));
    EXPECT_EQ(o[1].color, 12);
    EXPECT_TRUE(o[4].habilitada);
    EXPECT_FALSE(o[5].habilitada);
    EXPECT_TRUE(o[5].texto.isEmpty());
    EXPECT_EQ(o[11].arriba, 240 + 11 * 285);
    EXPECT_EQ(o[12].arriba, 240);
    EXPECT_EQ(o[12].izquierda, 30 + 2655);

    // 13 types fill the first column and the top of the second.
    Globales::CatalogoMuestreos.resize(14);
    for (int i = 6; i <= 13; ++i)
        Globales::CatalogoMuestreos[size_t(i)] = {QString("T%1").arg(i), QString("Tipo %1").arg(i), "3", "x"};
    Globales::NumTiposRegistro[3] = 13;
    o = OpcionesMuestreo(alto);
    EXPECT_TRUE(o[12].habilitada);
    EXPECT_EQ(o[12].texto, QString("Tipo 13"));
    EXPECT_EQ(o[12].color, 0);  // a colour text that is no number
    EXPECT_FALSE(o[13].habilitada);
}

TEST_F(Prueba, LosTiposEnNegritaSonLosQueTienenMuestreos)
{
    // The result has one flag per sampling type in catalogue order. A year without samplings still
    // gives five flags, all false, and not an empty vector.
    const std::vector<bool> b = TiposConMuestreos(bd, "23", "009", 2023, "003-00089-01-00");
    EXPECT_EQ(b, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(TiposConMuestreos(bd, "23", "009", 2021, "003-00089-01-00"), std::vector<bool>(5, false));
}

TEST_F(Prueba, FilasDeUnTipoConLimitesYRelaciones)
{
    // The design is read from the database, so the rows are changed before the first read: P03
    // becomes hidden through order 0, and F01 gets a second caption.
    EnAuxiliar({"UPDATE X_ELABORADOS SET NORDEN = 0 WHERE CODDATO = 'P03'",
                "UPDATE X_ELABORADOS SET DESCDATO2 = 'Colza A' WHERE CODDATO = 'F01'"});
    DisenoMuestreo d = LeeDisenoMuestreo(Globales::BDAux, "P", 2, QString());
    ASSERT_EQ(d.datos.size(), 8u);
    // datos is sorted by order while Dato looks up by datum number, so position 0 holds datum 3
    // and the two must not be mixed.
    EXPECT_EQ(d.datos[0].numero, 3);  // NORDEN 0 first, not shown
    EXPECT_EQ(d.datos[0].orden, 0);
    EXPECT_EQ(d.primerDato, 1);
    EXPECT_EQ(d.ultimoDato, 8);
    EXPECT_EQ(d.Dato(7)->titulo, QString(" Mosca: capturas en 50 mosqueros"));
    EXPECT_EQ(d.Dato(1)->comentario, QString("Porcentaje de órganos con daño o presencia"));
    EXPECT_EQ(d.Relacion(7), QString("P08D50"));
    EXPECT_DOUBLE_EQ(d.ValorMax(7).toDouble(), 5000.0);
    EXPECT_TRUE(d.ValorMax(3).isNull());  // not shown: not read
    EXPECT_EQ(ArribaFilaMuestreo(d.Dato(2)->orden), 690 + 240);

    // Relations are read for crops 2, 8 and 14 only.
    EXPECT_TRUE(LeeDisenoMuestreo(Globales::BDAux, "P", 0, QString()).Relacion(7).isEmpty());
    EXPECT_EQ(LeeDisenoMuestreo(Globales::BDAux, "P", 14, QString()).Relacion(7), QString("P08D50"));
    // Crop 19, type "F": the second caption for a "Colza" parcel only.
    EXPECT_EQ(LeeDisenoMuestreo(Globales::BDAux, "F", 19, "Colza").Dato(1)->titulo, QString(" Colza A"));
    EXPECT_EQ(LeeDisenoMuestreo(Globales::BDAux, "F", 19, "colza").Dato(1)->titulo, QString(" A  Reposo invernal"));
    EXPECT_EQ(LeeDisenoMuestreo(Globales::BDAux, "F", 2, "Colza").Dato(1)->titulo, QString(" A  Reposo invernal"));
}

TEST_F(Prueba, LasMarcasCambianJuntasYSeGuardan)
{
    // Cotton-like groups aside, marking one datum may have to mark its neighbours: datum 4 of type
    // F in crop 2 carries all 11 states, while datum 12 stands alone. The same datum in crop 0
    // changes by itself.
    struct Caso {
        short cultivo;
        const char *tipo;
        short dato;
        short desde, hasta;
    } casos[] = {
        {0, "D", 3, 1, 10}, {0, "D", 12, 12, 12}, {2, "F", 4, 1, 11},
        {2, "F", 12, 12, 12}, {0, "F", 4, 4, 4},  {2, "P", 4, 4, 4},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.cultivo) + c.tipo + std::to_string(c.dato));
        const std::vector<short> r = DatosMarcaConjunta(c.cultivo, c.tipo, c.dato, 11);
        // Stops this test before front and back are called on an empty vector, which would be
        // undefined.
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.front(), c.desde);
        EXPECT_EQ(r.back(), c.hasta);
        EXPECT_EQ(r.size(), size_t(c.hasta - c.desde + 1));
    }
    EXPECT_EQ(LeeMarcasMuestreo(bd, "P"), (std::vector<short>{1, 2, 3}));
    GuardaMarca(bd, CodigoDato("P", 3), false);
    GuardaMarca(bd, CodigoDato("P", 8), true);
    GuardaMarca(bd, "P99", true);  // no row: nothing changes
    EXPECT_EQ(LeeMarcasMuestreo(bd, "P"), (std::vector<short>{1, 2, 8}));
    EXPECT_EQ(DatoRelacionado("P08D50"), 8);
    EXPECT_EQ(DatoRelacionado(""), 0);
    // Comes last because the table is gone afterwards; reading marks from a database without it
    // gives an empty result, not an error.
    bd.Ejecutar("DROP TABLE X_MUESTREOS");
    EXPECT_TRUE(LeeMarcasMuestreo(bd, "P").empty());
}

TEST_F(Prueba, ListaDeFechasDeLaParcelaCampania)
{
    // 2024065 is year * 1000 + day of the year. 2024 is a leap year, so January and February take
    // 60 days and day 65 is 5 March. The number is padded to four digits, the count is not.
    EXPECT_EQ(TextoEntradaMuestreo(12, 12, 2024065), QString("Nº 0012/12 Fecha 05/03/24"));
    Recordset rs = AbreMuestreos(bd, "23", "009", 2023, "003-00089-01-00", "P", true);
    const QStringList e = EntradasMuestreos(rs);
    EXPECT_EQ(e, (QStringList{"Nº 0001/5 Fecha 15/03/23", "Nº 0002/5 Fecha 15/04/23", "Nº 0003/5 Fecha 15/05/23",
                              "Nº 0004/5 Fecha 15/06/23", "Nº 0005/5 Fecha 15/07/23"}));
    // Building the entries leaves the recordset on its first sampling, which is position 0.
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    Recordset vacio = AbreMuestreos(bd, "23", "009", 2023, "003-00089-01-00", "U", true);
    EXPECT_TRUE(EntradasMuestreos(vacio).isEmpty());
}

TEST_F(Prueba, GuardarEscribeCadaCampoYNuloSiVacio)
{
    Recordset rs = AbreMuestreos(bd, "23", "009", 2023, "003-00089-01-00", "P", true);
    // Positions count from 0, so this is the third sampling, 15 May, which is day 135 of 2023.
    rs.SetAbsolutePosition(2);
    // Four texts are given for eight data: the padding of the first is stripped and its comma
    // stored as a point, and both the empty text and the missing fifth one end up as Null, which
    // Filas shows as ~.
    GuardaMuestreo(rs, {"  7,5" + QString(28, ' '), "", "12", "x"}, 8);
    EXPECT_EQ(Filas("SELECT DATO1, DATO2, DATO3, DATO4, DATO5 FROM D_MUESTREOS WHERE CODIGOPT = "
                    "'23-009-003-00089-01-00' AND CAMPAÑA = 2023 AND TIPOMUESTREO = 'P' AND DIAJUL = 135"),
              QStringList{"7.5|~|12|x|~"});
    // The other samplings keep their values.
    EXPECT_EQ(Filas("SELECT DATO1 FROM D_MUESTREOS WHERE CODIGOPT = '23-009-003-00089-01-00' AND CAMPAÑA = 2023 "
                    "AND TIPOMUESTREO = 'P' ORDER BY DIAJES"),
              (QStringList{"6", "8", "7.5", "0", "2"}));
    Recordset vacio = AbreMuestreos(bd, "23", "009", 2023, "003-00089-01-00", "U", true);
    // With no current sampling there is nothing to write, and the call must return quietly.
    EXPECT_NO_THROW(GuardaMuestreo(vacio, {"1"}, 16));
}

TEST_F(Prueba, AcumuladoHastaElMuestreoAbierto)
{
    AltaMuestreo(2024, 10, "A", "DATO1=2");
    AltaMuestreo(2024, 20, "A", "DATO1=Null");
    AltaMuestreo(2024, 30, "A", "DATO1=5");
    Recordset rs = AbreMuestreos(bd, "41", "087", 2024, "P1", "A", true);
    rs.MoveFirst();
    // Datum 1 is the source and datum 2 the target of the total, which stops at the current
    // sampling.
    EXPECT_EQ(TotalAcumulado(rs, 1, 2), QString("2"));  // the first: its own value
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(TotalAcumulado(rs, 1, 2), QString("7"));  // empty values count as nothing
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // The total is also stored row by row: 2, then 2 + nothing = 2, then 2 + 5 = 7.
    EXPECT_EQ(Filas("SELECT DATO2 FROM D_MUESTREOS WHERE CODIGOPT = '41-087-P1' ORDER BY DIAJES"),
              (QStringList{"2", "2", "7"}));
}

TEST_F(Prueba, UnErrorDelAcumuladoDejaActualElMuestreoAbierto)
{
    AltaMuestreo(2024, 10, "A", "DATO1=2|DATO3=1");
    AltaMuestreo(2024, 20, "A", "DATO1=3|DATO3=1");
    AltaMuestreo(2024, 30, "A", "DATO1=4|DATO3=1");
    Recordset rs = AbreMuestreos(bd, "41", "087", 2024, "P1", "A", true);
    rs.SetAbsolutePosition(2);
    // A target column the table lacks stops the total at the first row.
    EXPECT_EQ(TotalAcumulado(rs, 1, 99), QString("-1"));
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // Saving now writes the open sampling, not the first one.
    GuardaMuestreo(rs, {"4", "", "9"}, 3);
    EXPECT_EQ(Filas("SELECT DATO3 FROM D_MUESTREOS WHERE CODIGOPT = '41-087-P1' ORDER BY DIAJES"),
              (QStringList{"1", "1", "9"}));
}

} // namespace
