#include "pruebagi.h"

#include "mensajesmostrados.h"
#include "volcadotablas.h"

#include "integrated/bdexplot.h"

#include "core/cultivoactual.h"
#include "platform/ajustes.h"
#include "platform/mensajes.h"

#include <QDir>

namespace {

// Every shipped example but crop 18's own, which is the combined template.
QStringList ejemplosGI()
{
    return {"PVLAlgod.ejp", "PVLMeloc.ejp", "PVLOlivo.ejp", "PVLArroz.ejp", "PVLCitri.ejp", "PVLPatat.ejp",
            "PVLFresa.ejp", "PVLVid.ejp",   "PVLRemol.ejp", "PVLFlorC.ejp", "PVLHorti.ejp", "PVLTomat.ejp",
            "PVLTrigo.ejp", "PVLEspar.ejp", "PVLDehes.ejp", "PVLAjo.ejp",   "PVLAlmen.ejp", "PVLLechu.ejp",
            "PVLOleag.ejp", "PVLLeguG.ejp", "PVLFrRoj.ejp", "PVLCaqui.ejp"};
}

// The crop number of an example, in the order the crops are numbered.
short cultivoDeEjemplo(int i)
{
    return short(i < 18 ? i : i + 1);
}

} // namespace

// Every row of the combined database after the yearly build from all the
// shipped examples (the years the examples hold, and one they lack), and the
// report of rejected parcels: the same rows, year by year, as the build gave
// them when the fingerprints were taken.
TEST_F(PruebaGI, EjemplosConstruidosComoAntes)
{
    const QStringList ejemplos = ejemplosGI();
    ASSERT_TRUE(::CopiaCarpetaPrograma(m_programa, ejemplos));
    for (int i = 0; i < ejemplos.size(); ++i) {
        const QString ruta = Ruta(QStringLiteral("cultivo%1.mdb").arg(i));
        ASSERT_TRUE(CopiaEscribible(QDir(m_programa).filePath(ejemplos.at(i)), ruta));
        Ajustes::SaveSetting(Ajustes::Programa(), ClaveCultivoN(cultivoDeEjemplo(i)), QStringLiteral("BDPathMultiC"),
                             ruta);
    }
    BDExplot gi;
    short todo = 1;
    ASSERT_EQ(gi.Prepara(todo), 1);
    gi.LeeRutasBDCultivos();
    struct Caso {
        short anio;
        const char *huella;
    };
    for (const Caso &c : {Caso{2024, "ec2b0e3530429b818d5b480e007dd4af77f7ea261faa40c082962c7dcf3ea430"},
                         Caso{2023, "2f740fe9e8ca2c8035a68bed888b41dc25217ca95e52e49fc486e5c26de2edc6"},
                         Caso{2024, "53b7d93aa761c117d61005caf5de35b38d499cb1d3da794b5c561f255f9c2067"}}) {
        SCOPED_TRACE(c.anio);
        Mensajes::Responde(Mensajes::vbNo);
        gi.ActualizaAnioGI(c.anio);
        TomaTextosMostrados();
        EXPECT_FALSE(gi.Fallida());
        QStringList volcado = VolcadoTablas(gi.BD, gi.BD.Tablas());
        for (const ParcelaRechazada &r : gi.Informe())
            volcado << QStringList{r.Parcela, r.Cultivo, r.Titular, r.Provincia, r.Municipio, r.Observaciones}.join(
                u'|');
        EXPECT_VOLCADO(volcado, c.huella);
    }
}
