/*
 * Checks how residue limits are chosen and listed for a parcel. Two plain tests cover the choice
 * of LMR columns from crop and species, and the recovery of a substance key from a list entry. The
 * ListaLMR fixture then follows the whole path on a database: the species is written to DATO5, the
 * columns are derived for the current parcel, and the list is filled from table LMR. That path
 * runs on process-wide values, so crop, species datum and parcel record must be set before the
 * columns are asked for.
 */
#include "core/listamemoria.h"
#include "test_muestreos_entorno.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/parcelaactual.h"
#include "sheets/limitesresiduos.h"


namespace {

TEST(ColumnasLMR, EleccionPorCultivoYEspecie)
{
    // In crop 1 a recognised species gives an LMR_ column, NECTARINO sharing LMR_MELOC with
    // MELOCOTON, while an unrecognised one comes back unchanged as the column name. Crop 2 gives
    // the same two columns for any filled species, yet still demands one when the species datum is
    // 5 rather than 0.
    struct Caso {
        short cultivo, noDatoEspecie;
        const char *especie, *primera, *segunda;
        bool valida;
    } casos[] = {
        {1, 5, "CIRUELO", "LMR_CIRUE", "", true},
        {1, 5, "NECTARINO", "LMR_MELOC", "", true},
        {1, 5, "MELOCOTON", "LMR_MELOC", "", true},
        {1, 5, "melocoton", "melocoton", "", true},       // compared exactly
        {1, 5, "ALBARICOQUERO", "ALBARICOQUERO", "", true},
        {4, 5, "NARANJO", "LMR_NARAN", "", true},
        {4, 5, "NARANJA AMARGA", "LMR_NARAN", "", true},  // five characters shared, one column
        {10, 5, "TOMATE", "LMR_TOMATE", "", true},
        {2, 5, "Picual", "LMR", "LMR_ALMAZARA", true},
        {2, 0, "", "LMR", "LMR_ALMAZARA", true},
        {7, 5, "Tempranillo", "LMR_VINIFICACION", "LMR_MESA", true},
        {13, 0, "", "LMR", "", true},                     // no species datum: no species asked
        {13, 5, "  ", "", "", false},
        {2, 5, "", "", "", false},                        // the species must still be filled
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.cultivo) + " " + c.especie);
        const ColumnasLMR r = EligeColumnasLMR(c.cultivo, c.noDatoEspecie, c.especie);
        EXPECT_EQ(r.valida, c.valida);
        EXPECT_EQ(r.primera, QString(c.primera));
        EXPECT_EQ(r.segunda, QString(c.segunda));
        EXPECT_EQ(r.aviso.isEmpty(), c.valida);
    }
    EXPECT_EQ(EligeColumnasLMR(1, 5, "").aviso, QString("Debe rellenar el dato ESPECIE en la ficha de datos parcela"));
}

TEST(ColumnasLMR, ClaveDeUnaEntradaDeLaLista)
{
    const std::pair<const char *, const char *> casos[] = {
        {"Abamectina /0,01M/0,01A", "Abamectina"},
        {"Cobre (compuestos de) /2,00", "Cobre (compuestos de)"},
        {"Azufre LMR No armonizado ", "Azufre LMR"},  // no " /": the first ten characters
        {"Ab /X", "Ab"},
    };
    for (const auto &[entrada, clave] : casos)
        EXPECT_EQ(ClaveResiduo(QString::fromUtf8(entrada)), QString::fromUtf8(clave)) << entrada;
}

class ListaLMR : public PruebaOlivo
{
protected:
    void SetUp() override
    {
        PruebaOlivo::SetUp();
        EnParcelas({"INSERT INTO LMR (M_ACTIVA, DESCRESIDUO, ACTUALIZADO, LMR, LMR_ALMAZARA, ALBARICOQUERO) "
                    "VALUES ('Abamectina', 'Suma de avermectinas', '01/02/2024', 0.01, 0.02, 0.5)",
                    "INSERT INTO LMR (M_ACTIVA, DESCRESIDUO, LMR) VALUES ('Azufre', 'Azufre elemental', Null)"});
        parcela = bd.AbreDynamic("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '23-050-003-00047-01-00' AND ANIO = 2023");
        Globales::RecDParc = &parcela;
    }

    // The list for the current parcel with its species in DATO5.
    QStringList Lista(short cultivo, const QString &especie)
    {
        Globales::NoCultivoActual = cultivo;
        Globales::NoDatoEspecie = 5;
        parcela.Edit();
        parcela.SetField("DATO5", especie);
        parcela.Update();
        ListaMemoria lista(ListaMemoria::Caja);
        const ColumnasLMR c = ColumnasLMRParcela(bd);
        // Copied before the early return, so a test can inspect aviso and primeraReal even when no
        // list was built.
        columnas = c;
        if (!c.valida)
            return {};
        LlenaListaResiduos(bd, lista, c);
        QStringList r;
        for (int i = 0; i < lista.ListCount(); ++i)
            r << lista.List(i);
        return r;
    }

    Recordset parcela;
    ColumnasLMR columnas;
};

TEST_F(ListaLMR, ColumnaDeEspecieComprobadaContraLaTabla)
{
    const QStringList comandos{"(Sin dato - Borrar dato)", "(Añadir-Modificar dato)"};
    // Abamectina shows 0.01 from LMR with an M and 0.02 from LMR_ALMAZARA with an A. Azufre has a
    // Null limit, so it is listed with a text in place of a number.
    EXPECT_EQ(Lista(2, "Picual"), comandos + QStringList({"Abamectina /0,01M/0,02A", "Azufre LMR No armonizado "}));
    EXPECT_EQ(Lista(1, "ALBARICOQUERO"),
              comandos + QStringList({"Abamectina /0,50 Ric", "Azufre LMR No armonizado  Ric"}));
    EXPECT_EQ(columnas.primeraReal, QString("ALBARICOQUERO"));
    // A species that names no column of LMR lists no substance.
    EXPECT_EQ(Lista(1, "KIWI"), comandos);
    EXPECT_TRUE(columnas.primeraReal.isEmpty());
    // SQL text used as a species matches no column name either, so only the two commands remain
    // and the table survives.
    EXPECT_EQ(Lista(1, "LMR FROM LMR; DROP TABLE LMR --"), comandos);
    EXPECT_TRUE(bd.ExisteTabla("LMR"));
    // An empty species: no list.
    EXPECT_TRUE(Lista(1, "").isEmpty());
    EXPECT_FALSE(columnas.aviso.isEmpty());
}

TEST_F(ListaLMR, InformacionDeUnResiduo)
{
    QString desc, act;
    LeeInfoResiduo(bd, ClaveResiduo("Abamectina /0,01M/0,02A"), desc, act);
    EXPECT_EQ(desc, QString("Suma de avermectinas"));
    EXPECT_EQ(act, QString("01/02/2024"));
    // desc and act still hold the values of Abamectina here, so finding them empty shows that a
    // search without a match clears both.
    LeeInfoResiduo(bd, ClaveResiduo("Azufre LMR No armonizado "), desc, act);  // "Azufre LMR" finds nothing
    EXPECT_TRUE(desc.isEmpty());
    EXPECT_TRUE(act.isEmpty());
    // The apostrophe would end an SQL literal early if the key were pasted in as it stands.
    LeeInfoResiduo(bd, "O'Brien", desc, act);
    EXPECT_TRUE(desc.isEmpty());
}

} // namespace
