#include "entornoprueba.h"
#include "fixturasjet.h"
#include "huellas.h"
#include "mensajesmostrados.h"

#include "core/lecturajet.h"
#include "core/registroventanas.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class PruebaLecturaJet : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Ventanas() = RegistroVentanas();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        EntornoPrueba::TearDown();
    }

    QString jet()
    {
        const QString r = Ruta(QStringLiteral("Finca.mdb"));
        QFile::copy(QDir(CarpetaFixturasJet()).filePath(QStringLiteral("testV1997.mdb")), r);
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }

    QStringList archivos() const { return QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// What an import or the combined database reads: a temporary copy that goes
// with the object, the Jet file beside it untouched.
TEST_F(PruebaLecturaJet, LaCopiaTemporalSeLeeYSeVaConElObjeto)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = jet();
    const QString huella = Huella(origen);
    const QStringList antes = archivos();
    QString ruta;
    {
        LecturaJet lectura(LecturaJet::Temporal);
        Mensajes::Responde(Mensajes::vbYes);
        ruta = lectura.Prepara(origen);
        ASSERT_FALSE(ruta.isEmpty()) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        EXPECT_NE(QFileInfo(ruta).absolutePath(), QFileInfo(origen).absolutePath());
        EXPECT_TRUE(QFileInfo(ruta).fileName().contains(QStringLiteral("(convertida)")));
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_EQ(bd.AbreStatic(QStringLiteral("SELECT A FROM Table1")).RecordCount(), 2);
        bd.Cerrar();
        // Only the question: a temporary copy is not announced.
        const QStringList t = TextosMostrados();
        ASSERT_EQ(t.size(), 1);
        EXPECT_TRUE(t[0].contains(QStringLiteral("base de datos temporal"))) << qPrintable(t[0]);
    }
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ruta).absolutePath()));
    EXPECT_EQ(archivos(), antes);
    EXPECT_EQ(Huella(origen), huella);
}

// A file of the program's own is handed back as it is, without a question;
// a declined Jet file gives "" and writes nothing; the registry's window is
// the one that converts when it is there.
TEST_F(PruebaLecturaJet, PropiaSinPreguntaRechazadaSinNadaYConLaVentanaDelRegistro)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString propia = Ruta(QStringLiteral("Propia.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(propia));
    EXPECT_EQ(LecturaJet().Prepara(propia), propia);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    const QString origen = jet();
    const QStringList antes = archivos();
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(LecturaJet().Prepara(origen), QString());
    EXPECT_EQ(archivos(), antes);

    QStringList llamadas;
    Ventanas().ConversionJet = [&](const QString &RutaJet, const QString &Destino) -> short {
        llamadas << RutaJet << Destino;
        return 0; // refused or stopped, after its own message
    };
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbYes);
    EXPECT_EQ(LecturaJet().Prepara(origen), QString());
    EXPECT_EQ(llamadas, (QStringList{origen, Ruta(QStringLiteral("Finca (convertida).mdb"))}));
    EXPECT_EQ(TextosMostrados().size(), 1);
}

} // namespace
