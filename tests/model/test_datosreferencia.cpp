/*
 * Runs the loaders and the record-creating routines over the built databases instead of small
 * invented tables. For each crop the loaders fill the globals first, and the creation of the
 * parcel and its records comes afterwards, working with the state they left. Any message shown
 * during the loading makes the test fail.
 */
#include "bdmodelo.h"

#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "model/parcelacampania.h"
#include "model/registrosdia.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>

using namespace Globales;

namespace {

// The shipped reference data read by the routines of the model, crop by
// crop: the field dictionary and the operation catalogue of the common
// auxiliary database, the sampling catalogue of the crop's auxiliary
// database, and a parcel-campaign with one record of every operation type
// in a copy of the crop's empty database.
class DatosReferencia : public EntornoPrueba
{
protected:
    void TearDown() override
    {
        // This points to a Recordset local to the test. When an ASSERT leaves the loop early the
        // pointer would outlive it, and the databases would stay open, so all of it is undone here
        // as well.
        RecDParc = nullptr;
        CatalogoOPC.reset();
        for (BDatos *b : {&BDCmn, &BDAux}) {
            if (b->EstaAbierta())
                b->Cerrar();
        }
        EntornoPrueba::TearDown();
    }
};

TEST_F(DatosReferencia, CadaCultivoFuncionaConSusDatosSuministrados)
{
    QStringList archivos{QStringLiteral("PVCmn.MDB")};
    // Two databases per crop, named with the first five characters of its key: the auxiliary one
    // and the empty one for parcels.
    for (short n = 0; n < NumCultivos; ++n)
        archivos << "PV" + ClaveCultivoN(n).left(5) + ".MDB" << "PVL" + ClaveCultivoN(n).left(5) + "4.MDB";
    // Only the common database is looked for, and its absence skips the test instead of failing
    // it.
    if (!QFile::exists(QDir(CarpetaProgramaConstruida()).filePath("PVCmn.MDB")))
        GTEST_SKIP() << "reference databases not built";
    const QString programa = CopiaCarpetaPrograma(archivos);
    ASSERT_EQ(BDCmn.Abrir(QDir(programa).filePath("PVCmn.MDB"), ClaveBDAuxiliar()), 1);
    IniciaConstantes();
    UltVersBD = QStringLiteral("AGR");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    for (short n = 0; n < NumCultivos; ++n) {
        const QString clave = ClaveCultivoN(n);
        SCOPED_TRACE(clave.toStdString());
        NoCultivoActual = n;
        CultivoAct = clave;
        LimpiaMensajes();
        LeeParamCamposxCultivo(n);
        FijaCamposOPCxCultivo(n);
        EXPECT_GT(NumDatosParcela, 0);
        auto catalogo = std::make_shared<clOPCsCultivo>();
        const short tipos = catalogo->LeeParamOPCsxCultivo(n);
        EXPECT_GT(tipos, 0);
        CatalogoOPC = catalogo;
        ASSERT_EQ(BDAux.Abrir(QDir(programa).filePath("PV" + clave.left(5) + ".MDB"), ClaveBDAuxiliar()), 1);
        EXPECT_GT(LeeTiposMuestreos(BDAux), 0);
        // Position 0 of the catalogue is not a type, so it is taken off the count.
        NumTiposRegistro[3] = short(CatalogoMuestreos.size() - 1);
        // This must follow the load, which leaves the vector sized and filled with zeros.
        for (auto &v : ValoresMuestreo)
            v = 1;
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << Mensajes::Mostrados().value(0).texto.toStdString();

        const QString copia = Ruta(clave + ".mdb");
        // QFile::copy does not overwrite, so a file left under that name would make the copy fail.
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(QDir(programa).filePath("PVL" + clave.left(5) + "4.MDB"), copia));
        // The copy inherits the permissions of its source, and a read-only one could not take the
        // records.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFile::WriteOwner);
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(copia, false), 1);
        ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "001-00012-01-011", "Prueba", "087", "PCC", 1,
                                      QStringLiteral("Titular"), QStringLiteral("B12345678"), "Trigo", "Anual"),
                  1);
        // Opened after the parcel has been created, so that its row is in the set when the records
        // are made.
        Recordset parcela = bd.AbreDynamic("SELECT * FROM D_PARCELAS");
        RecDParc = &parcela;
        for (short t = 1; t <= tipos; ++t) {
            SCOPED_TRACE(catalogo->CodDNrd(t).toStdString());
            EXPECT_EQ(CreaRegistroDia(bd, 2, "41", "087", 2024, 2024, "001-00012-01-011", catalogo->CodDNrd(t),
                                      short(t), false, "", ""),
                      1);
        }
        if (!CatalogoMuestreos.empty()) {
            EXPECT_EQ(CreaRegistroDia(bd, 3, "41", "087", 2024, 2024, "001-00012-01-011", CatalogoMuestreos[1][0],
                                      50, true, "", ""),
                      1);
        }
        // One parcel must leave one row here, however many records were created for it.
        EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3"), QStringList{"1"});
        // The pointer goes first, then the Recordset, and only then the database it was opened
        // from.
        RecDParc = nullptr;
        parcela = Recordset();
        bd.Cerrar();
        BDAux.Cerrar();
    }
}

} // namespace
