/*
 * Opens one Jet crop database twice through AbreBDCultivoLectura and checks that the user sees a
 * single box while the source file keeps its fingerprint and stays alone in its folder.
 */
#include "entornoprueba.h"
#include "fixturasjet.h"
#include "huellas.h"
#include "mensajesmostrados.h"

#include "core/registroventanas.h"
#include "integrated/bdcultivolectura.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>

namespace {

class CultivoJet : public EntornoPrueba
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
};

// A crop database kept as a Jet file is read through one converted copy:
// asked once, read again without a question, the file itself unchanged.
TEST_F(CultivoJet, UnaBaseJetDeCultivoSeLeeConvertidaUnaVez)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = Ruta(QStringLiteral("PVLVid.mdb"));
    ASSERT_TRUE(QFile::copy(QDir(CarpetaFixturasJet()).filePath(QStringLiteral("testV1997.mdb")), origen));
    // QFile::copy carries the permissions of the fixture over, so the owner's write access is set
    // explicitly in case the fixture is read-only.
    QFile::setPermissions(origen, QFile::ReadOwner | QFile::WriteOwner);
    const QString huella = Huella(origen);
    for (int vez = 0; vez < 2; ++vez) {
        BDatos bd;
        // An answer is set on both passes, but the count of one text after the loop shows that the
        // second opening asked nothing.
        Mensajes::Responde(Mensajes::vbYes);
        ASSERT_EQ(AbreBDCultivoLectura(bd, origen, false), 1) << vez;
        EXPECT_EQ(bd.AbreStatic(QStringLiteral("SELECT A FROM Table1")).RecordCount(), 2);
        bd.Cerrar();
    }
    EXPECT_EQ(TomaTextosMostrados().size(), 1);
    EXPECT_EQ(Huella(origen), huella);
    // Hidden files are listed too, so a converted copy left beside the source under a dotted name
    // would also fail here.
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PVLVid.mdb")});
}

} // namespace
