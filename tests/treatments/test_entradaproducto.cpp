/*
 * Tests the entry of product and fertiliser lines in a treatment, from the rules of the form to
 * what the product register says. The first test needs no database: it checks which list each box
 * offers, how entries are sorted and when a line is complete. The others share a fixture with the
 * olive crop and a small register, which some of them alter before they read the panel or the
 * form's layout. The address of a product's document is built from a stored setting and the
 * registration number.
 */
#include "registroprueba.h"

#include "cultivoprueba.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "platform/ajuste.h"
#include "treatments/entradaproducto.h"

#include <gtest/gtest.h>

using namespace Globales;

namespace {

// The register is loaded for each test anew, after the crop is open, so that what one test changes
// in it does not depend on another.
class PanelProductos : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        EnComun(RegistroPrueba());
    }
};

// Turns each row into one text, its key, a colon and its columns, so that a failed comparison
// shows the whole row: "kR1:R1|Solo en parcheo." is key "kR1" with two columns.
QStringList Textos(const QList<FilaVista> &filas)
{
    QStringList r;
    for (const FilaVista &f : filas)
        r << f.clave + QLatin1Char(':') + f.textos.join(QLatin1Char('|'));
    return r;
}

} // namespace

TEST(EntradaProducto, ModosTiposYListasDeCadaTipoDeEntrada)
{
    // Upper and lower case count the same, but the name must be complete: "FERTI" is no fertiliser
    // line.
    EXPECT_EQ(ModoDeLinea(QStringLiteral("TRATFP2")), ModoLinea::Producto);
    EXPECT_EQ(ModoDeLinea(QStringLiteral("tratfa0")), ModoLinea::Producto);
    EXPECT_EQ(ModoDeLinea(QStringLiteral("FERTILI")), ModoLinea::Fertilizante);
    EXPECT_EQ(ModoDeLinea(QStringLiteral("FERTI")), ModoLinea::Ninguno);
    for (const auto &[tipo, codigo] : {std::pair{"TRATFP1", "1"}, std::pair{"TRATFP2", "5"}, std::pair{"TRATFP3", "9"},
                                       std::pair{"TRATFP4", "2"}, std::pair{"FERTILI", ""}})
        EXPECT_EQ(CodTipoProducto(QLatin1String(tipo)), QLatin1String(codigo)) << tipo;

    struct Caso {
        long tipo;
        int caja;
        const char *linea;
        ListaEntrada lista;
        int dato;
    };
    // The same type can depend on the line: 155 in box 11 reads datum 5 for TRATFP2 and datum 10
    // for TRATFP4, while type 5 in box 9 reads the datum of its own box.
    for (const Caso &c : {Caso{5, 9, "TRATFP1", ListaEntrada::ValoresDato, 9},
                          Caso{155, 11, "TRATFP2", ListaEntrada::ValoresDato, 5},
                          Caso{155, 11, "TRATFP4", ListaEntrada::ValoresDato, 10},
                          Caso{40, 11, "TRATFP1", ListaEntrada::Fija, 0}, Caso{111, 8, "TRATFP1", ListaEntrada::Dosis, 0},
                          Caso{711, 13, "TRATFP1", ListaEntrada::Agenda, 0},
                          Caso{1000, 3, "TRATFP1", ListaEntrada::Registro, 0},
                          Caso{1000, 4, "TRATFP1", ListaEntrada::AvisoMateria, 0},
                          Caso{1000, 5, "TRATFP1", ListaEntrada::Ninguna, 0},
                          Caso{610, 14, "TRATFP1", ListaEntrada::Ninguna, 0}, Caso{3, 7, "TRATFP1", ListaEntrada::Ninguna, 0}}) {
        // Starts at -1 so that a function that forgot to set it would show: with no list of values
        // it must come back as 0.
        int dato = -1;
        EXPECT_EQ(ListaDeProducto(c.tipo, c.caja, QLatin1String(c.linea), dato), c.lista) << c.tipo << " " << c.linea;
        EXPECT_EQ(dato, c.dato) << c.tipo << " " << c.linea;
    }
    for (const auto &[tipo, lista] : {std::pair{5L, ListaEntrada::ValoresDato}, std::pair{38L, ListaEntrada::Fija},
                                      std::pair{719L, ListaEntrada::Agenda}, std::pair{610L, ListaEntrada::Riqueza},
                                      std::pair{650L, ListaEntrada::Albaran}, std::pair{111L, ListaEntrada::Ninguna},
                                      std::pair{1000L, ListaEntrada::Ninguna}}) {
        int dato = -1;
        EXPECT_EQ(ListaDeFertilizante(tipo, 3, dato), lista) << tipo;
    }
    // The dose units and the special entries as the sorted list shows them.
    EXPECT_EQ(OrdenaEntradas(::UnidadesDosis()),
              (QStringList{QStringLiteral("%"), QStringLiteral("cc-g/L"), QStringLiteral("Kg-l/Ha")}));
    // Entries in brackets go first. The rest ignore case and accents: by plain character codes
    // "ácaro" would come after "Mosca".
    EXPECT_EQ(OrdenaEntradas({QStringLiteral("Mosca"), QStringLiteral("(Sin dato - Borrar dato)"), QStringLiteral("ácaro"),
                              QStringLiteral("(Añadir dato a lista)"), QStringLiteral("Barrenillo")}),
              (QStringList{QStringLiteral("(Añadir dato a lista)"), QStringLiteral("(Sin dato - Borrar dato)"),
                           QStringLiteral("ácaro"), QStringLiteral("Barrenillo"), QStringLiteral("Mosca")}));

    // Position 4 alone settles whether the product is missing. A product line also wants position
    // 9 and otherwise leads to a question, while a fertiliser line is accepted without it.
    std::array<QString, 21> t;
    EXPECT_EQ(CompruebaLinea(ModoLinea::Producto, t), ComprobacionLinea::FaltaProducto);
    EXPECT_EQ(CompruebaLinea(ModoLinea::Fertilizante, t), ComprobacionLinea::FaltaProducto);
    t[4] = QStringLiteral("ALFAMETRINA");
    EXPECT_EQ(CompruebaLinea(ModoLinea::Producto, t), ComprobacionLinea::PreguntaObjeto);
    EXPECT_EQ(CompruebaLinea(ModoLinea::Fertilizante, t), ComprobacionLinea::Aceptada);
    t[9] = QStringLiteral("Prays");
    EXPECT_EQ(CompruebaLinea(ModoLinea::Producto, t), ComprobacionLinea::Aceptada);
}

// The panel of each authorisation grade, and of the integrated-management
// crop, which shows none.
TEST_F(PanelProductos, GradosDeAutorizacion)
{
    struct Caso {
        const char *nombre;
        short cultivo;
        const char *noAutorizen, *ma, *autorizPI, *restricc;
        std::array<bool, 4> signos;
        int usos;
    };
    // One sign is lit in each case. GAMMA and the unknown product light the same one and differ in
    // the text, and ALFA keeps its four uses under crop 18 although the sign changes.
    for (const Caso &c : {
             Caso{"ALFA 10 EC", 2, "Olivo, Vid", "ALFAMETRINA", "Materia activa autorizada en P.I. para OLIVO",
                  "con Restricciones ", {false, false, false, true}, 4},
             Caso{"BETA 20 SC", 2, "Olivo", "BETACIFLUTRIN", "Materia activa NO autorizada en P.I. para OLIVO", "",
                  {false, false, true, false}, 0},
             Caso{"GAMMA 5 WG", 2, "Formulado no autorizado en cultivos de este reglamento", "", "", "",
                  {true, false, false, false}, 0},
             Caso{"NO EXISTE", 2, "", "", "", "", {true, false, false, false}, 0},
             Caso{"ALFA 10 EC", 18, "Consultar registro", "ALFAMETRINA", "", "", {false, true, false, false}, 4},
         }) {
        clProdComercial registro;
        const PanelRegistro p = LeePanelRegistro(BDCmn, QString::fromUtf8(c.nombre), QStringLiteral("02Olivo"),
                                                 QStringLiteral("OLIVO"), QStringLiteral("1"), c.cultivo, registro);
        EXPECT_EQ(p.Producto, QString::fromUtf8(c.nombre));
        EXPECT_EQ(p.NoAutorizen, QString::fromUtf8(c.noAutorizen)) << c.nombre;
        EXPECT_EQ(p.MA, QString::fromUtf8(c.ma)) << c.nombre;
        EXPECT_EQ(p.AutorizPI, QString::fromUtf8(c.autorizPI)) << c.nombre;
        EXPECT_EQ(p.Restricc, QString::fromUtf8(c.restricc)) << c.nombre;
        EXPECT_EQ(p.Signos, c.signos) << c.nombre << " " << c.cultivo;
        EXPECT_EQ(p.Usos.size(), c.usos) << c.nombre;
    }

    // Each code once, with its wording; "AP" once however many uses carry it;
    // an AP text that is a code is listed as one.
    clProdComercial registro;
    const PanelRegistro p = LeePanelRegistro(BDCmn, QStringLiteral("ALFA 10 EC"), QStringLiteral("02Olivo"),
                                             QStringLiteral("OLIVO"), QStringLiteral("1"), 2, registro);
    EXPECT_EQ(p.NoReg, QStringLiteral("EJ-0101"));
    EXPECT_EQ(p.Formulado, QStringLiteral("F-ALFA"));
    EXPECT_EQ(p.Observ, QStringLiteral("Máximo dos aplicaciones"));
    EXPECT_EQ(Textos(p.Usos).value(0), QStringLiteral("k1:01|Prays oleae||Sin restricción||R1 + R2"));
    EXPECT_EQ(Textos(p.Usos).value(1), QStringLiteral("k2:02|Bactrocera oleae||Sin restricción|AP|R2"));
    // The codes stand in the order they are first met: use 1 brings R1 and R2, and use 2 adds AP,
    // its R2 being listed already.
    EXPECT_EQ(Textos(p.Restricciones),
              (QStringList{QStringLiteral("kR1:R1|Solo en parcheo."), QStringLiteral("kR2:R2|Dos aplicaciones por campaña."),
                           QStringLiteral("kAP:AP|Autorización provisional"), QStringLiteral("kR3:R3|Solo en rodales.")}));
    // Without a species no use is read.
    const PanelRegistro sin = LeePanelRegistro(BDCmn, QStringLiteral("ALFA 10 EC"), QStringLiteral("02Olivo"), QString(),
                                               QStringLiteral("1"), 2, registro);
    // The species is the end of the sentence, so without one the text stops after the blank.
    EXPECT_EQ(sin.AutorizPI, QStringLiteral("Materia activa NO autorizada en P.I. para "));
}

// Odd registration numbers never change where the document address leads.
TEST_F(PanelProductos, DireccionDelDocumentoDelRegistro)
{
    const QString base = QStringLiteral("https://registro.example.org/productos/pdf/");
    Ajuste<QString>(AjustesParvel::SeccionWeb, QStringLiteral("DocumentoProducto")).Guarda(base);
    struct Caso {
        const char *numero, *direccion;
    };
    // Outer blanks are dropped and the rest is percent-encoded: "/" becomes %2F, so "../../etc"
    // stays a single file name under the base, and "Ñ" becomes its two UTF-8 bytes. Numbers with
    // "?", "#", ";" or "%", without a letter or digit, or as long as the last one give an empty
    // address.
    for (const Caso &c : {Caso{"25.363", "25.363.pdf"}, Caso{" EJ-0101 ", "EJ-0101.pdf"},
                          Caso{"EJ 0102/B", "EJ%200102%2FB.pdf"}, Caso{"../../etc", "..%2F..%2Fetc.pdf"},
                          Caso{"Ñ-1", "%C3%91-1.pdf"}, Caso{"", nullptr}, Caso{"---", nullptr},
                          Caso{"1?x=2", nullptr}, Caso{"1#a", nullptr}, Caso{"a;rm -rf", nullptr},
                          Caso{"%2e%2e", nullptr}, Caso{"123456789012345678901", nullptr}}) {
        const QString esperada = c.direccion ? base + QLatin1String(c.direccion) : QString();
        EXPECT_EQ(DireccionDocumentoProducto(QString::fromUtf8(c.numero)), esperada) << c.numero;
    }
    // Only an https address serves as the base; one without the final "/"
    // takes it.
    for (const auto &[ajuste, direccion] :
         {std::pair{"http://registro.example.org/pdf/", ""}, std::pair{"file:///etc/", ""},
          std::pair{"https://registro.example.org/pdf", "https://registro.example.org/pdf/EJ-1.pdf"},
          std::pair{"https://registro.example.org/pdf/?n=", ""}, std::pair{"no es una direccion", ""}}) {
        // Replaces the setting before each call. A base that already has a query gives an empty
        // address, even with https.
        Ajuste<QString>(AjustesParvel::SeccionWeb, QStringLiteral("DocumentoProducto")).Guarda(QLatin1String(ajuste));
        EXPECT_EQ(DireccionDocumentoProducto(QStringLiteral("EJ-1")), QLatin1String(direccion)) << ajuste;
    }
}

// Description rows that name data out of range or leave gaps are read by
// datum number.
TEST_F(PanelProductos, DisenoPorNumeroDeDato)
{
    // The codes are compared as text, so P10 itself stays. P05 leaves a gap and P44 lies beyond
    // the form's data.
    EnComun({QStringLiteral("DELETE FROM X_APLIC WHERE CODDATO LIKE 'P*' AND CODDATO > 'P10'"),
             QStringLiteral("DELETE FROM X_APLIC WHERE CODDATO = 'P05'"),
             QStringLiteral("INSERT INTO X_APLIC (CODDATO, DESCDATO, TIPOENTRADA) VALUES ('P44', 'Fuera', 5)")});
    const DisenoEntrada d = LeeDisenoProducto(BDCmn, 2, QStringLiteral("TRATFP1"));
    EXPECT_EQ(d.Filas.size(), 9);
    EXPECT_EQ(d.Tipos[3], 1000);
    // The gap reads as type 0 and the data after it keep their own index: datum 8 is still at
    // position 8, not 7.
    EXPECT_EQ(d.Tipos[5], 0);
    EXPECT_EQ(d.Tipos[8], 111);
    EXPECT_EQ(d.Tipos[13], 0);

    const DisenoEntrada f = LeeDisenoFertilizante(BDCmn, 99);
    EXPECT_EQ(f.Filas.size(), 20);
    EXPECT_EQ(f.Tipos[14], 610);
    EXPECT_EQ(f.Tipos[20], 650);
    for (int n : {12, 18, 19})
        EXPECT_EQ(f.Tipos[size_t(n)], 0) << n;
    EXPECT_TRUE(f.ListaAbierta[3]);
}

// A use whose agent columns are Null is still a use; a crop pattern that
// holds a wildcard matches only itself.
TEST_F(PanelProductos, UsosConNulosYPatronesLiterales)
{
    // The first row leaves the agent columns Null and authorises the substance of BETA, which the
    // grades test finds not authorised. The second gives a species whose filter would match OLIVO
    // if its "*" were a wildcard.
    EnComun({QStringLiteral("INSERT INTO P_PROD_PI (Reglamento, CodCultivo, CODTipoAgent, MATERIA_ACTIVA) VALUES "
                            "('02Olivo', 'OLIVO', '1', 'BETACIFLUTRIN')"),
             QStringLiteral("INSERT INTO zz_CultivosReglamento (CODREGLAMENTO, Especie, Filtro) VALUES "
                            "('02Olivo', 'COMODIN', 'OLI*')")});
    clProdComercial registro;
    const PanelRegistro beta = LeePanelRegistro(BDCmn, QStringLiteral("BETA 20 SC"), QStringLiteral("02Olivo"),
                                                QStringLiteral("OLIVO"), QStringLiteral("1"), 2, registro);
    EXPECT_EQ(beta.AutorizPI, QStringLiteral("Materia activa autorizada en P.I. para OLIVO"));
    // One use, numbered, with its Null columns shown as empty texts.
    EXPECT_EQ(Textos(beta.Usos), QStringList{QStringLiteral("k1:01|||||")});
    const PanelRegistro comodin = LeePanelRegistro(BDCmn, QStringLiteral("ALFA 10 EC"), QStringLiteral("02Olivo"),
                                                   QStringLiteral("COMODIN"), QStringLiteral("1"), 2, registro);
    // Read as a pattern, the filter would bring in the olive uses of ALFA. Taken literally it
    // finds none, and the panel falls to the sign for a substance that is not authorised.
    EXPECT_EQ(comodin.Usos.size(), 0);
    EXPECT_TRUE(comodin.Signos[2]);
}
