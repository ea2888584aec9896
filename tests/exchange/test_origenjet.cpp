/*
 * Runs OrigenImportacion on a Jet database copied into the test's folder, once with the conversion
 * prompt accepted and once declined. The answer is set before Abre, which returns 1 or 0
 * accordingly, and the tests then check the rows read, the messages shown and the state of the
 * folder.
 */
#include "entornoprueba.h"
#include "fixturasjet.h"
#include "huellas.h"
#include "mensajesmostrados.h"

#include "core/registroventanas.h"
#include "exchange/origenimportacion.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>

namespace {

class OrigenJet : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // The window registry is global to the process, so it is reset here and again in TearDown
        // to keep one test's entries from reaching the next.
        Ventanas() = RegistroVentanas();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        EntornoPrueba::TearDown();
    }
    QString jet()
    {
        const QString r = Ruta(QStringLiteral("Recibida.mdb"));
        QFile::copy(QDir(CarpetaFixturasJet()).filePath(QStringLiteral("testV1997.mdb")), r);
        // QFile::copy carries over the fixture's permissions, so a read-only fixture would
        // otherwise give a read-only copy.
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }
};

// A received Jet file is read through its converted copy; the file itself
// stays as it came, and nothing is left beside it.
TEST_F(OrigenJet, UnaBaseJetSeLeeConvertidaSinTocarla)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = jet();
    const QString huella = Huella(origen);
    // Listed after jet() so that the received file itself counts, with hidden files included to
    // catch any left beside it.
    const QStringList antes = QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden);
    {
        OrigenImportacion o;
        Mensajes::Responde(Mensajes::vbYes);
        ASSERT_EQ(o.Abre(origen), 1) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        EXPECT_EQ(o.Ruta(), origen);
        EXPECT_EQ(o.BD().AbreStatic(QStringLiteral("SELECT A FROM Table1")).RecordCount(), 2);
    }
    // Compared once the block has destroyed the source, so that what its closing does is covered
    // too.
    EXPECT_EQ(Huella(origen), huella);
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden), antes);
}

// Declined, nothing is opened and nothing more is said.
TEST_F(OrigenJet, UnaBaseJetRehusadaNoSeAbre)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = jet();
    OrigenImportacion o;
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(o.Abre(origen), 0);
    EXPECT_FALSE(o.Abierta());
    // The one text is the question itself; an error shown after the refusal would make it two.
    EXPECT_EQ(TextosMostrados().size(), 1);
}

} // namespace
