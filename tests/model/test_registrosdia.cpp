/*
 * Covers the records a parcel has for a day: operations, samplings and analyses, each kind in its
 * own table. CreaRegistroDia writes them, works out their day codes and takes first values from
 * the current parcel, the catalogues and the globals that say which column holds what; those have
 * to be set before it is called. The remaining tests count the records, open and delete them, show
 * incidences near a day and derive a second sowing from a first.
 */
#include "bdmodelo.h"

#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/opcsdia.h"
#include "model/parcelaactual.h"
#include "model/registrosdia_ventanas.h"

#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "platform/errorbd.h"

#include <QDate>
#include <QLabel>

using namespace Globales;

namespace {

class RegistrosDia : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // The number after the colon is the type's key datum, as DATO1 for TRATFA0. Types without
        // one use the day as their key.
        CargaCatalogoOPC({"TRATFA0:1", "TRATFP1:3", "RIEGO", "SIEMBRA", "LABOREO", "FERTILI:12", "INCID01"});
        AltaParcela("41", "087", "P1", 2024, "Uno",
                    "DATO60='2,5'|DATO54='Coker'|DATO40='Goteo'|DATO42='Pozo'");
        NoDatoSuperficie = 60;
        CampoVariedad = QStringLiteral("DATO54");
        CampoSistemaRiego = QStringLiteral("DATO40");
        CampoIdDato72 = QStringLiteral("DATO42");
        // Loads the parcel's record, from which new operations take surface, variety and
        // irrigation.
        ParcelaActual("41-087-P1", 2024);
    }

    // Creates a record in the table of the given sheet: 2 is D_OPC, 3 D_MUESTREOS and 4
    // D_ANALISIS. The true asks for initial values. Returns the number of records written.
    short Nueva(short hoja, const QString &tipo, short dia = 123, const QString &extra = QString(),
                const QString &valor = QString())
    {
        return CreaRegistroDia(bd, hoja, "41", "087", 2024, 2024, "P1", tipo, dia, true, extra, valor);
    }
};

TEST_F(RegistrosDia, CodigosDeDiaEnUnaCampaniaDeDosAnios)
{
    FechaIniCamp = QStringLiteral("01/10");
    CampDesplazada = true;
    struct Caso {
        short anio, dia;
        // DIAJES is the year times 1000 plus the day. DIAJUT runs on without a jump at the year's
        // end, 44195 to 44196. DIAORD counts from the start of the campaign, so 01/10 is 1. DIAOR2
        // counts from 1 January of the campaign's first year: day 1 of 2021 is 366 + 1 = 367.
        const char *codigos;  // DIAJES|DIAJUT|DIAORD|DIAOR2|ANIO|CAMPAÑA
    } casos[] = {
        {2020, 275, "2020275|44104|1|275|2020|2020"},  // 01/10/2020
        {2020, 366, "2020366|44195|92|366|2020|2020"},
        {2021, 1, "2021001|44196|93|367|2021|2020"},
        {2021, 74, "2021074|44269|166|440|2021|2020"},
        {2021, 273, "2021273|44468|365|639|2021|2020"},
        {2020, 274, "2020274|44103|366|274|2020|2020"},  // 30/09/2020, of campaign 2019 by date
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigos);
        for (short hoja : {2, 3, 4}) {
            const QString tabla = TablasHoja[size_t(hoja)];
            // Emptied for each case, so that the single row found is the one just created.
            EnParcelas({"DELETE * FROM " + tabla});
            ASSERT_EQ(CreaRegistroDia(bd, hoja, "41", "087", c.anio, 2020, "P1", "RIEGO", c.dia, false, "", ""), 1);
            EXPECT_EQ(Filas(bd, "SELECT DIAJES, DIAJUT, DIAORD, DIAOR2, ANIO, CAMPAÑA FROM " + tabla),
                      QStringList{c.codigos})
                << tabla.toStdString();
        }
    }
    // Left by the last case of the loop, day 274. CODPARCELA_old receives the current crop number,
    // 0 here.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, TIPOMUESTREO, "
                        "DIAJUL FROM D_ANALISIS"),
              QStringList{"41-087-P1|41|087|P1|0|RIEGO|274"});
}

TEST_F(RegistrosDia, ValoresInicialesDeUnaOperacionNueva)
{
    // The same surface, 2,5, lands in a different column for each type: DATO13, DATO7 or DATO3. A
    // new treatment gets "NUEVA" as its number, and types with a key datum start with "---" as
    // key. extra names one more column to fill with valor; an empty valor leaves it Null.
    struct Caso {
        const char *tipo, *extra, *valor;
        const char *columnas, *esperado;
    } casos[] = {
        {"TRATFA0", "", "", "DATO1, DATOCLAVE", "NUEVA|---"},
        {"FERTILI", "", "", "DATOCLAVE, DATO13, DATO3", "---|2,5|~"},
        {"RIEGO", "", "", "DATOCLAVE, DATO1, DATO2", "123|Goteo|Pozo"},
        {"SIEMBRA", "", "", "DATO7, DATO1, DATO2, DATO6", "2,5|Coker|~|~"},
        {"LABOREO", "", "", "DATO3, DATO13", "2,5|~"},
        {"INCID01", "DATO5", "granizo", "DATOCLAVE, DATO5", "123|granizo"},
        {"INCID01", "DATO5", "", "DATO5", "~"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        EnParcelas({"DELETE * FROM D_OPC"});
        ASSERT_EQ(Nueva(2, c.tipo, 123, c.extra, c.valor), 1);
        EXPECT_EQ(Filas(bd, QStringLiteral("SELECT %1 FROM D_OPC").arg(c.columnas)), QStringList{c.esperado});
    }
    // Two operations of a type without key datum on one day share DATOCLAVE.
    ASSERT_EQ(Nueva(2, "RIEGO"), 1);
    ASSERT_EQ(Nueva(2, "RIEGO"), 1);
    EXPECT_EQ(CuentaOPCsDia(bd, "41", "087", 2024, "P1", "RIEGO", 123, "123"), 2);
}

TEST_F(RegistrosDia, LaSiembraDeArrozTomaLosCodigosDeVariedad)
{
    NoCultivoActual = 3;
    // Sets the operation columns for rice, where the surface goes to DATO5 and not to DATO7. It
    // must come before the sowing is created.
    FijaCamposOPCxCultivo(3);
    EnParcelas({"INSERT INTO Z_VARIEDADES (CODDATO, DESCDATO, VARIEDAD, CODIGO, TIPOSEMILLA) "
                "VALUES ('V', 'Coker', 'Coker', 'C-12', 'Certificada')"});
    // The parcel gives the variety, Coker, and its entry in Z_VARIEDADES the code and the seed
    // type.
    ASSERT_EQ(Nueva(2, "SIEMBRA"), 1);
    EXPECT_EQ(Filas(bd, "SELECT DATO5, DATO1, DATO2, DATO6, CODPARCELA_old FROM D_OPC"),
              QStringList{"2,5|Coker|C-12|Certificada|3"});
    // Without a variety on the parcel: neither the variety nor its codes.
    EnParcelas({"DELETE * FROM D_OPC", "UPDATE D_PARCELAS SET DATO54 = Null"});
    // Loaded again so that the sowing sees the variety as Null.
    ParcelaActual("41-087-P1", 2024);
    ASSERT_EQ(Nueva(2, "SIEMBRA"), 1);
    EXPECT_EQ(Filas(bd, "SELECT DATO5, DATO1, DATO2, DATO6 FROM D_OPC"), QStringList{"2,5|~|~|~"});
}

TEST_F(RegistrosDia, ValoresDeMuestreoYMarcaDeAnalisis)
{
    NumTiposRegistro[3] = 2;
    // Entry 0 is a filler: types count from 1, and so do the values below, where element 1 goes to
    // DATO1.
    CatalogoMuestreos = {{}, {"F", "Frutos", "3", "0"}, {"G", "Gusanos", "1", "0"}};
    // A -1 means no value and is stored as Null, while 0 is a real value and is stored as such.
    ValoresMuestreo = {0, 1.5f, -1, 0};
    ASSERT_EQ(Nueva(3, "F"), 1);
    ASSERT_EQ(Nueva(3, "X", 124), 1);  // not in the catalogue: no values
    // G is in the catalogue, but with false no initial values are written.
    ASSERT_EQ(CreaRegistroDia(bd, 3, "41", "087", 2024, 2024, "P1", "G", 125, false, "", ""), 1);
    EXPECT_EQ(Filas(bd, "SELECT TIPOMUESTREO, DATO1, DATO2, DATO3 FROM D_MUESTREOS ORDER BY DIAJUL"),
              (QStringList{"F|1.5|~|0", "X|~|~|~", "G|~|~|~"}));

    ASSERT_EQ(Nueva(4, "SUELO"), 1);
    // An analysis is stamped with the current date on creation; only the start of the text is
    // compared.
    const QString sello = Filas(bd, "SELECT DATOB1 FROM D_ANALISIS").value(0);
    EXPECT_TRUE(sello.startsWith(QDate::currentDate().toString("dd/MM/yyyy"))) << sello.toStdString();
}

TEST_F(RegistrosDia, LoQueNoSeEscribe)
{
    // Day 0 writes nothing and returns 0, whereas an unknown type or sheet throws.
    EXPECT_EQ(Nueva(2, "RIEGO", 0), 0);
    EXPECT_THROW(Nueva(2, "NOESTA"), std::out_of_range);
    EXPECT_THROW(Nueva(5, "RIEGO"), std::out_of_range);
    // A sowing needs the parcel's variety and surface, so without the current record it fails.
    RecDParc = nullptr;
    EXPECT_THROW(Nueva(2, "SIEMBRA"), ErrorBD);
    EXPECT_EQ(Nueva(2, "INCID01"), 1);  // needs no parcel values
    // A single row proves that none of the failed calls above left a record behind.
    EXPECT_EQ(Filas(bd, "SELECT TIPOMUESTREO FROM D_OPC"), QStringList{"INCID01"});
}

TEST_F(RegistrosDia, Recuentos)
{
    // After the parcel come the campaign, the year and the day. The third row is of campaign 2023
    // and the fourth of type f2, so neither counts as F in 2024.
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 10, "F");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 12, "F");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2023, 2024, 12, "F");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 12, "f2");
    // Day 0 counts the whole campaign: days 10 and 12.
    EXPECT_EQ(CuentaMuestreosDia(bd, "41", "087", 2024, "P1", "F", 0), 2);
    EXPECT_EQ(CuentaMuestreosDia(bd, "41", "087", 2024, "P1", "F", 12), 1);
    EXPECT_EQ(CuentaMuestreosDia(bd, "41", "087", 2024, "P1", "F", 11), 0);

    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 10, "LABOREO", "DATOCLAVE='a'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 10, "LABOREO", "DATOCLAVE='b'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2023, 2023, 10, "LABOREO", "DATOCLAVE='a'");
    // An empty key counts both operations of the day, 'a' and 'b'. Below, a campaign of 0 stands
    // for all of them and finds 'a' in 2024 and in 2023.
    EXPECT_EQ(CuentaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 10, ""), 2);
    EXPECT_EQ(CuentaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 10, "a"), 1);
    EXPECT_EQ(CuentaOPCsDia(bd, "41", "087", 0, "P1", "LABOREO", 10, "a"), 2);
    EXPECT_EQ(CuentaOPCsDia(bd, "41", "087", 2024, "P1", "LABOREO", 11, ""), 0);
}

TEST_F(RegistrosDia, UnTratamientoNuevoSeAbreYSeQuitaSuFilaDeReserva)
{
    ASSERT_EQ(Nueva(2, "TRATFA0", 100), 1);
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "TRATFA0", "DATO1='1'");
    Recordset rs;
    // The type may be a pattern, and the last argument selects by treatment number, so the
    // treatment numbered 1 on the same day is left out.
    EXPECT_EQ(AbreOPCsDia(bd, rs, "41", "087", 2024, "P1", "TRAT*", 100, "NUEVA"), 1);
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.Text("DATO1"), "NUEVA");
    BorraOPCsDia(bd, "41", "087", 2024, "P1", 100, "NUEVA");
    EXPECT_EQ(Filas(bd, "SELECT DATO1 FROM D_OPC"), QStringList{"1"});
    // The copy handed to the card stays readable.
    EXPECT_EQ(rs.Text("TIPOMUESTREO"), "TRATFA0");
    Recordset vacio;
    // The reserve row is gone, so opening it again finds nothing and returns 0.
    EXPECT_EQ(AbreOPCsDia(bd, vacio, "41", "087", 2024, "P1", "TRAT*", 100, "NUEVA"), 0);
}

TEST_F(RegistrosDia, FilasDeTratamientoAbiertasEnOrdenSobreLaUltima)
{
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "TRATFP1", "DATO1='2'|DATO9='Pulgón'|DATO4='b'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "TRATFA0", "DATO1='2'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "TRATFP1", "DATO1='2'|DATO9='Araña'|DATO4='a'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "FERTILI", "DATO1='2'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 101, "TRATFP1", "DATO1='2'");
    Recordset rs;
    // The fertilisation and the treatment of day 101 are left out. Of the three rows TRATFA0 comes
    // first, then Araña and Pulgón, though Pulgón was inserted first. The recordset is left on the
    // last row, hence the MoveFirst below.
    EXPECT_EQ(AbreOPCsDia(bd, rs, "41", "087", 2024, "P1", "TRAT*", 100, "2"), 3);
    EXPECT_EQ(rs.Text("DATO9"), "Pulgón");
    rs.MoveFirst();
    EXPECT_EQ(rs.Text("TIPOMUESTREO"), "TRATFA0");
}

TEST_F(RegistrosDia, IncidenciasAlrededorDeUnDia)
{
    // Day 2024100 shows incidences of 2024097 to 2024104.
    for (short dia : {96, 97, 104, 105})
        AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, dia, "INCID01",
                     QStringLiteral("DATO1='d%1'").arg(dia));
    // An incidence without text still appears, with its date and a blank.
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "INCID01");  // no text
    AltaRegistro("D_OPC", "41", "087", "P2", 2024, 2024, 100, "INCID01", "DATO1='otra parcela'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2023, 2024, 100, "INCID01", "DATO1='otra campaña'");
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 101, "RIEGO", "DATO1='no'");
    EXPECT_EQ(TextoIncidencias(bd, "41", "087", 2024, "P1", 2024100),
              "Incidencias: 06/04/24: d97  ¦  09/04/24:   ¦  13/04/24: d104  ¦  ");
    // The code jumps at a year's end: late December does not reach January.
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2025, 1, "INCID01", "DATO1='enero'");
    // The window ends at 2024366 + 4 = 2024370, far below 2025001, the code of 1 January. Looking
    // back from 2025003 it begins at 2025000 and does include it.
    EXPECT_EQ(TextoIncidencias(bd, "41", "087", 2024, "P1", 2024366), "");
    EXPECT_EQ(TextoIncidencias(bd, "41", "087", 2024, "P1", 2025003), "Incidencias: 01/01/25: enero  ¦  ");

    QLabel etiqueta;
    MuestraIncidencias(bd, &etiqueta, "41", "087", 2024, "P1", 2024100);
    EXPECT_TRUE(etiqueta.text().startsWith("Incidencias: "));
    EXPECT_EQ(etiqueta.palette().color(QPalette::Window), QColor(224, 224, 224));
    // No incidence lies near day 200: the label must lose both its text and the grey background,
    // or the previous day's would stay in view.
    MuestraIncidencias(bd, &etiqueta, "41", "087", 2024, "P1", 2024200);
    EXPECT_EQ(etiqueta.text(), "");
    EXPECT_NE(etiqueta.palette().color(QPalette::Window), QColor(224, 224, 224));
}

TEST_F(RegistrosDia, SegundaSiembraEnElDiaDeUnaSiembra)
{
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 90, "SIEMBRA",
                 "DIAJUT=45383|DIAORD=90|DIAOR2=90|DATO4='Coker'|DATOCLAVE='x'");
    NoCultivoActual = 5;
    // A static recordset does not see rows added later, so it still holds one row after the two
    // copies below.
    Recordset origen = bd.AbreStatic("SELECT * FROM D_OPC");
    // The second sowing copies the day codes of the row origen is on. The column named, DATO4,
    // supplies the variety for DATO2; an empty name leaves that Null. The key is not copied: it
    // becomes the day, 90, in place of 'x'.
    EXPECT_EQ(CreaSiembra2DeOPC(bd, origen, "DATO4"), "1");
    EXPECT_EQ(CreaSiembra2DeOPC(bd, origen, ""), "1");
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, CODPARCELA, CODPARCELA_old, DIAJES, DIAJUT, CAMPAÑA, DIAORD, DIAOR2, ANIO, "
                        "DIAJUL, DATOCLAVE, DATO2 FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBR2'"),
              (QStringList{"41-087-P1|P1|5|2024090|45383|2024|90|90|2024|90|90|Coker",
                           "41-087-P1|P1|5|2024090|45383|2024|90|90|2024|90|90|~"}));
    // Moves past the only row. With no current row nothing is created and the result is "0", so
    // the table keeps the original and its two copies.
    origen.MoveNext();
    EXPECT_EQ(CreaSiembra2DeOPC(bd, origen, ""), "0");
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC"), QStringList{"3"});
}

} // namespace
