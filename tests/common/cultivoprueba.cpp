/*
 * Sets up the process-wide state of one crop and takes it down again. AbreCultivo copies the
 * databases, names the crop, opens the auxiliary ones, and only then reads the catalogues from
 * them. TearDown closes everything and resets the shared values, so that the next test does not
 * inherit them.
 */
#include "cultivoprueba.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "platform/mensajes.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Globales;

void FijaCultivo(short n, const QString &clave)
{
    NoCultivoActual = n;
    NomCultivo = CultivoBD = CultivoAct = CultivoRecursos = clave;
}

void ValoresIniciales()
{
    IniciaConstantes();
    SepDecimal = QStringLiteral(",");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
}

bool AbreBasesAuxiliares()
{
    CierraSiAbierta(BDAux);
    CierraSiAbierta(BDCmn);
    if (AbreBDAuxCultivo() != 1) {
        ADD_FAILURE() << "no se abre " << RutaBDAuxCultivo().toStdString();
        return false;
    }
    if (AbreBDAuxComun() != 1) {
        ADD_FAILURE() << "no se abre " << RutaBDAuxComun().toStdString();
        return false;
    }
    return true;
}

void EntornoCultivo::AbreCultivo(short n, const QString &clave, bool conOperaciones)
{
    // File names use the first five letters of the key: "Algodon" gives PVAlgod.MDB and
    // PVLAlgod.ejp, while "Olivo" stays whole.
    const QString raiz = clave.left(5);
    const QString ejemplo = QStringLiteral("PVL") + raiz + QStringLiteral(".ejp");
    const QString programa = CopiaCarpetaPrograma(
        {QStringLiteral("PV") + raiz + QStringLiteral(".MDB"), QStringLiteral("PVCmn.MDB"), ejemplo});
    FijaCultivo(n, clave);
    ValoresIniciales();
    // A failed ASSERT leaves only this method; the calling test goes on unless it checks for it.
    ASSERT_TRUE(AbreBasesAuxiliares());
    LeeParamCamposxCultivo(n);
    if (conOperaciones) {
        FijaCamposOPCxCultivo(n);
        CatalogoOPC = std::make_shared<clOPCsCultivo>();
        NumTiposRegistro[2] = CatalogoOPC->LeeParamOPCsxCultivo(n);
    }
    NumTiposRegistro[3] = LeeTiposMuestreos(BDAux);
    NumTiposRegistro[4] = LeeTiposAnalisis(BDAux);
    // Tests write to this copy, so the example in the program folder stays as it was.
    ASSERT_TRUE(CopiaEscribible(QDir(programa).filePath(ejemplo), RutaParcelas()));
    ASSERT_EQ(bd.Abrir(RutaParcelas(), QString()), 1);
    // Messages from the set-up must not count among those a test checks.
    Mensajes::LimpiaGuion();
}

QString EntornoCultivo::RutaParcelas() const
{
    return Ruta(QStringLiteral("parcelas.ejp"));
}

void EntornoCultivo::EnAuxiliar(const QStringList &sentencias)
{
    EjecutaSentencias(BDAux, sentencias);
}

void EntornoCultivo::EnComun(const QStringList &sentencias)
{
    EjecutaSentencias(BDCmn, sentencias);
}

void EntornoCultivo::TearDown()
{
    // Let go of before the databases are closed below.
    RecDParc = nullptr;
    for (BDatos *b : {&bd, &BDAux, &BDCmn})
        CierraSiAbierta(*b);
    CatalogoOPC.reset();
    CatalogoMuestreos.clear();
    CatalogoAnalisis.clear();
    NumTiposRegistro = {};
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    EntornoPrueba::TearDown();
}
