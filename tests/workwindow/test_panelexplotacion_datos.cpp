/*
 * Checks the functions that read and write a farm's data without any window: its parcels and
 * advisers, staff, water points, machines, protection zones and the holder's tax number. The
 * fixture assigns the dictionary's fields by hand and adds a few parcels and agenda entries. Each
 * test adds its own rows, calls a function on the lists lista and otra, and compares them as text
 * through FilasLista.
 */
#include "bdmodelo.h"

#include "workwindow/datosexplotacion.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"

using namespace Globales;

namespace {

// A crop whose holder is DATO3 (tax number DATO7), adviser DATO4 (tax number
// DATO6), notebook code DATO8.
class DatosExplotacion : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // The first index is the same number as TIPODATO in the agenda rows below: 3 for holders
        // and 2 for advisers.
        CamposAgenda[3][1] = "DATO3";
        CamposAgenda[2][1] = "DATO4";
        NoDatoTitular = 3;
        NoDatoCifNifTitular = 7;
        NoDatoNifTecnico = 6;
        NoDatoCuaderno = 8;
        TituloCultivo = "Algodón";
        EnComun({"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))",
                 "INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')",
                 "CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), DESCTERMINO TEXT(50))",
                 "INSERT INTO B_TERMINOS VALUES ('41', '087', 'Lebrija')"});
        EnParcelas({"INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4, DATO16, DATO17, DATO19) VALUES "
                    "('Ana Asesora', 2, 'A1', '11111111H', 'ROPO-1', 'Tipo A', 'Entidad')",
                    "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4) VALUES ('Tomás Titular', 3, 'T1', "
                    "'22222222J')",
                    "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4, DATO16, DATO17, DATO18, DATO19) VALUES "
                    "('Pablo Aplicador', 9, 'P1', '33333333P', 'C-1', 'Básico', '01/01/2030', '01/01/2020')"});
        // B is added before A, so a list that gives A first has been sorted. Parcel C of another
        // holder and the 2023 row of A are there to be left out.
        AltaParcela("41", "087", "B", 2024, "Be", "DATO3='Tomás Titular'|DATO4='Ana Asesora'");
        AltaParcela("41", "087", "A", 2024, "A", "DATO3='Tomás Titular'|DATO4='Ana Asesora'|DATO6='99999999R'");
        AltaParcela("41", "087", "C", 2024, "Otra", "DATO3='Otro Titular'|DATO4='Ana Asesora'");
        AltaParcela("41", "087", "A", 2023, "A", "DATO3='Tomás Titular'");
    }
    void TearDown() override
    {
        CamposAgenda[3][1].clear();
        CamposAgenda[2][1].clear();
        TituloCultivo.clear();
        PruebaModelo::TearDown();
    }

    // Writes rows in the same form as the panel tests: the key, then the texts, with empty ones at
    // the end dropped and those in the middle kept.
    static QStringList FilasLista(const QList<FilaVista> &lista)
    {
        QStringList r;
        for (const FilaVista &f : lista) {
            QStringList c = QStringList{f.clave} + f.textos;
            while (!c.isEmpty() && c.last().isEmpty())
                c.removeLast();
            r << c.join('|');
        }
        return r;
    }

    QList<FilaVista> lista, otra;
};

TEST_F(DatosExplotacion, LasParcelasDeLaExplotacionEnLaCampaniaYCadaAsesorUnaVez)
{
    // One call fills both lists. A and B share their adviser, who must appear once in otra.
    EXPECT_EQ(LlenaFilasParcelasExpl(bd, lista, otra, "Tomás Titular", 2024, 0), 1);
    EXPECT_EQ(FilasLista(lista), (QStringList{"k41-087-A|A A|Algodón||Sevilla (41)|Lebrija (087)|||Ana Asesora",
                                              "k41-087-B|Be B|Algodón||Sevilla (41)|Lebrija (087)|||Ana Asesora"}));
    // The first parcel's adviser tax number wins over the agenda's.
    EXPECT_EQ(FilasLista(otra), QStringList{"kAna Asesora|Ana Asesora|99999999R|ROPO-1|Tipo A|Entidad"});
}

TEST_F(DatosExplotacion, UnAsesorSinNifTomaLosDatosDeLaAgenda)
{
    // A was the parcel with a tax number in DATO6. With only B left, the adviser's number comes
    // from the agenda, 11111111H.
    EnParcelas({"DELETE * FROM D_PARCELAS WHERE CODPARCELA = 'A'"});
    LlenaFilasParcelasExpl(bd, lista, otra, "Tomás Titular", 2024, 0);
    EXPECT_EQ(FilasLista(otra), QStringList{"kAna Asesora|Ana Asesora|11111111H|ROPO-1|Tipo A|Entidad"});
}

TEST_F(DatosExplotacion, ElPersonalQueNoEstaEnLaAgendaSeListaPorNif)
{
    // One person is in the agenda, one is not and one belongs to 2023. The unknown one is still
    // listed, with the tax number as key and "No en agenda" as name; the 2023 one is left out.
    EnParcelas({"INSERT INTO ExplUSUARPROF VALUES ('22222222J', 2024, '33333333P')",
                "INSERT INTO ExplUSUARPROF VALUES ('22222222J', 2024, '44444444A')",
                "INSERT INTO ExplUSUARPROF VALUES ('22222222J', 2023, '55555555K')"});
    LlenaFilasUsuarProf(bd, lista, "22222222J", 2024);
    EXPECT_EQ(FilasLista(lista), (QStringList{"k33333333P|Pablo Aplicador|33333333P|C-1|Básico|01/01/2020|01/01/2030",
                                              "k44444444A|No en agenda|44444444A"}));
}

TEST_F(DatosExplotacion, PuntosDeAguaPorNombreYParcelaNumeradosDesdeUno)
{
    // Added as B/002, B/001 and A/003, and expected as A/003, B/001 and B/002 with keys k1 to k3.
    // "Pozo 0" would come first if the campaign were not looked at.
    EnParcelas({"INSERT INTO ExplPtoAGUA VALUES ('22222222J', 2024, 'Pozo B', '41-087-002', 10, Null)",
                "INSERT INTO ExplPtoAGUA VALUES ('22222222J', 2024, 'Pozo B', '41-087-001', 20, 'Nota')",
                "INSERT INTO ExplPtoAGUA VALUES ('22222222J', 2024, 'Pozo A', '41-087-003', Null, Null)",
                "INSERT INTO ExplPtoAGUA VALUES ('22222222J', 2023, 'Pozo 0', '41-087-003', Null, Null)"});
    EXPECT_EQ(LlenaFilasPtosAgua(bd, lista, "22222222J", 2024), 1);
    EXPECT_EQ(FilasLista(lista), (QStringList{"k1|Pozo A|41-087-003", "k2|Pozo B|41-087-001|20|Nota",
                                              "k3|Pozo B|41-087-002|10"}));
}

TEST_F(DatosExplotacion, LasMaquinasValenParaTodasLasCampanias)
{
    EnParcelas({"INSERT INTO ExplMAQUINAS VALUES ('22222222J', 'R-1', '01/02/2020', Null, 'Propia')",
                "INSERT INTO D_MAQUINAS VALUES ('R-1', 'G', 'Pulverizador', 'Marca M', '01/01/2019', '')"});
    LlenaFilasMaquinasExpl(bd, lista, "22222222J", 2024);
    const QStringList en2024 = FilasLista(lista);
    EXPECT_EQ(en2024, QStringList{"kR-1|R-1|Pulverizador|Marca M|01/01/2019||01/02/2020||Propia"});
    // The link has no campaign, so 1990 gives the same row as 2024. As the same list is used
    // again, this also shows that filling replaces the earlier rows instead of adding to them.
    LlenaFilasMaquinasExpl(bd, lista, "22222222J", 1990);
    EXPECT_EQ(FilasLista(lista), en2024);
}

TEST_F(DatosExplotacion, ZonasLeidasYEscritasComoCincoMarcas)
{
    // A farm with no stored row gives an empty text, not 00000, so a caller can tell the two
    // apart.
    EXPECT_EQ(LeeZonasProt(bd, "22222222J", 2024), "");
    EXPECT_EQ(GuardaZonasProt(bd, "22222222J", 2024, "10100"), 1);
    EXPECT_EQ(Filas(bd, "SELECT ZONA1, ZONA2, ZONA3, ZONA4, ZONA5 FROM ExplZONASProt"), QStringList{"1|0|1|0|0"});
    EXPECT_EQ(LeeZonasProt(bd, "22222222J", 2024), "10100");
    // The second save changes the existing row, as the count of 1 shows.
    EXPECT_EQ(GuardaZonasProt(bd, "22222222J", 2024, "01000"), 1);
    EXPECT_EQ(Filas(bd, "SELECT Count(*) FROM ExplZONASProt"), QStringList{"1"});
    // The row held 01000. A Null counts as not marked, so emptying zone 2 and marking zone 3 reads
    // as 00100.
    EnParcelas({"UPDATE ExplZONASProt SET ZONA2 = Null, ZONA3 = '1'"});
    EXPECT_EQ(LeeZonasProt(bd, "22222222J", 2024), "00100");
}

TEST_F(DatosExplotacion, ElNifDelTitularDesdeLaParcelaLaAgendaOElCuaderno)
{
    // DATO7 is empty in this parcel, so the number comes from the holder's agenda entry. Once
    // DATO7 is filled below, the parcel's own number wins.
    EXPECT_EQ(CifNifTitularParcela(bd, "41-087-A", 2024), "22222222J");
    EnParcelas({"UPDATE D_PARCELAS SET DATO7 = '77777777B' WHERE CODPARCELA = 'A' AND ANIO = 2024"});
    EXPECT_EQ(CifNifTitularParcela(bd, "41-087-A", 2024), "77777777B");
    // This holder is not in the agenda, so the number is taken from the notebook whose code the
    // parcel has in DATO8, for the same campaign.
    EnParcelas({"UPDATE D_PARCELAS SET DATO8 = 'CE-9' WHERE CODPARCELA = 'C'",
                "INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO9) VALUES ('CE-9', 2024, '88888888Y')"});
    EXPECT_EQ(CifNifTitularParcela(bd, "41-087-C", 2024), "88888888Y");
    // The number written into the 2024 row does not count for 2023. With an unknown holder and no
    // notebook, the result is an empty text.
    EXPECT_EQ(CifNifTitularParcela(bd, "41-087-A", 2023), "22222222J");
    EnParcelas({"UPDATE D_PARCELAS SET DATO3 = 'Nadie' WHERE CODPARCELA = 'A' AND ANIO = 2023"});
    EXPECT_EQ(CifNifTitularParcela(bd, "41-087-A", 2023), "");
}

} // namespace
