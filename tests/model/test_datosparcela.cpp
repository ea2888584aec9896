/*
 * Checks the reading of single columns from a parcel's rows and the validation of a parcel code
 * before it is used. The fixture registers P1 in two campaigns and P2 in another municipality, and
 * both tests run a table of cases over them. The validation gives its verdict partly as a return
 * value and partly through a message, so the two are compared together.
 */
#include "bdmodelo.h"

#include "model/datosparcela.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"

namespace {

class DatosParcela : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        EnComun({QStringLiteral("CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
                                "DESCTERMINO TEXT(80), CODCOMARCAPAC TEXT(3))"),
                 QStringLiteral("INSERT INTO B_TERMINOS VALUES ('41', '087', 'Carmona', '05')"),
                 QStringLiteral("INSERT INTO B_TERMINOS VALUES ('41', '090', 'Écija', '05')")});
        // The 2024 row goes in before the 2023 one, so taking the last row inserted would not give
        // the latest campaign. P2 has municipality 090 but cadastral municipality 091, which keeps
        // the two codes apart in the validation.
        AltaParcela("41", "087", "P1", 2024, "Huerta Nueva", "TERMCATAS='087'|DATO5='b'");
        AltaParcela("41", "087", "P1", 2023, "Huerta", "TERMCATAS='087'|DATO5='a'");
        AltaParcela("41", "090", "P2", 2024, "O'Donnell", "TERMCATAS='091'");
    }
};

TEST_F(DatosParcela, LeeUnaColumnaDeLaFila)
{
    struct Caso {
        const char *term, *parc;
        short anio;
        const char *columna, *valor;
    } casos[] = {
        {"087", "P1", 2023, "DATO5", "a"},
        {"087", "P1", 0, "DATO5", "b"},       // the latest campaign
        {"087", "P1", 2022, "DATO5", ""},     // no such campaign
        {"090", "P2", 2024, "DATO5", ""},     // Null
        {"090", "P1", 2024, "DATO1", ""},     // another municipality
        {"090", "P2", 0, "dato1", "O'Donnell"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.parc) + " " + std::to_string(c.anio) + " " + c.columna);
        // The same question is put with separate keys and with the joined code, 41-087-P1 for
        // instance, and both must agree. A Null and a missing row give the same empty text, so the
        // caller cannot tell them apart.
        EXPECT_EQ(LeeDatoParcela(bd, "41", c.term, c.anio, c.parc, c.columna), c.valor);
        EXPECT_EQ(LeeDatoParcelaCodPT(bd, QStringLiteral("41-%1-%2").arg(c.term, c.parc), c.anio, c.columna),
                  c.valor);
    }
    // A wrong column only throws when there is a row to read it from; for a parcel that is not
    // found the answer is empty, whatever the column.
    EXPECT_THROW(LeeDatoParcela(bd, "41", "087", 0, "P1", "NOEXISTE"), ErrorBD);
    EXPECT_EQ(LeeDatoParcela(bd, "41", "087", 0, "NADA", "NOEXISTE"), "");
}

// Kind 1 looks for the code in any year and returns 0 when it is refused; kind 2 looks in the
// given year and returns -1. P1 in 2022 is therefore accepted with kind 2. With kind 1, DUPLICA or
// RECODIFICA ask the user if the municipality is the same one, and the answer decides; with a
// different name, Écija against Carmona, the code is refused without asking.
TEST_F(DatosParcela, VeredictosDeLaValidacionDeCodigos)
{
    const int aviso = Mensajes::vbOKOnly | Mensajes::vbExclamation;
    const QString usado = "Código 087-P1 ya usado por la Parcela Huerta Nueva en el Término Carmona";
    struct Caso {
        const char *termCatas;
        short anio;
        const char *parc;
        short tipo;
        const char *modo, *nomTermino;
        int respuesta;  // for the question, 0 none
        short resultado;
        QString mensaje;
        int estilo;
    } casos[] = {
        {"087", 0, "P9", 1, "NUEVA", "", 0, 1, "", 0},
        {"087", 0, "P1", 1, "NUEVA", "", 0, 0, usado + ". Seleccionar otro Código", aviso},
        {"087", 0, "P1", 1, "DUPLICA", "Écija", 0, 0,
         usado + ". No puede haber parcelas con igual código en diferentes términos", aviso},
        {"087", 0, "P1", 1, "RECODIFICA", "Carmona", Mensajes::vbYes, 1, usado + ". ¿Continuar de todos modos?",
         Mensajes::vbYesNo},
        {"087", 0, "P1", 1, "DUPLICA", "Carmona", Mensajes::vbNo, 0, usado + ". ¿Continuar de todos modos?",
         Mensajes::vbYesNo},
        {"087", 2024, "P1", 2, "NUEVA", "", 0, -1, "La Parcela Huerta Nueva ya esta abierta para el año 2024", aviso},
        {"087", 2022, "P1", 2, "NUEVA", "", 0, 1, "", 0},
        {"087", 2023, "P1", 2, "DUPLICA", "", 0, -1,
         "Código 087-P1 ya usado por la Parcela Huerta en el Término Carmona para el año 2023", aviso},
        // Another kind answers as kind 2, but without the year condition.
        {"087", 2030, "P1", 3, "DUPLICA", "", 0, -1, usado + " para el año 2030", aviso},
        // Another cadastral municipality is another code; an empty one
        // matches any.
        {"087", 0, "P2", 1, "NUEVA", "", 0, 1, "", 0},
        {"", 0, "P2", 1, "NUEVA", "", 0, 0,
         "Código -P2 ya usado por la Parcela O'Donnell en el Término Écija. Seleccionar otro Código", aviso},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.parc) + " " + c.modo + " " + std::to_string(c.tipo));
        LimpiaMensajes();
        // The answer has to be waiting before the call, because the question is asked inside it.
        if (c.respuesta)
            Mensajes::Responde(c.respuesta);
        EXPECT_EQ(ValidaCodigoParcela(bd, "41", c.termCatas, c.anio, c.parc, c.tipo, c.modo, c.nomTermino),
                  c.resultado);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        } else {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, c.mensaje);
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, c.estilo);
        }
    }
}

} // namespace
