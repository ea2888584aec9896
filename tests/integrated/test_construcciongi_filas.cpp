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
    for (const Caso &c : {Caso{2024, "4509996d73e42bca399001483fb8e54f8ffae428ca9a91eeddc20785393af3fa"},
                         Caso{2023, "7607f7f6cbb16382c3e42df99744376e410ed5bb9564205e07c4fbdca8e89072"},
                         Caso{2024, "4472cff57560646ccea3184f4e005f32514806fccc2e6da3e7e6c45d62847128"}}) {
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
