#include "pruebahojas.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "platform/errorbd.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

using namespace Globales;

void VentanaPrueba::Desbloquea()
{
    ++Desbloqueos;
    Abierta = true;
    if (Hoja)
        Hoja->HabilitaEdicion(true);
}

bool VentanaPrueba::Bloquea()
{
    ++Bloqueos;
    if (!Abierta)
        return true;
    QString error;
    // A failed save returns before the flag and the sheet's editing are touched, so the window
    // stays unlocked and the entries can still be corrected.
    if (Hoja && !Hoja->Guarda(&error)) {
        Errores << error;
        return false;
    }
    Abierta = false;
    if (Hoja)
        Hoja->HabilitaEdicion(false);
    return true;
}

void PruebaHojas::SetUp()
{
    EntornoPrueba::SetUp();
    CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB"), QStringLiteral("PVLOlivo.ejp"), QStringLiteral("PVLPatat.ejp"),
                          QStringLiteral("PVLArroz.ejp"), QStringLiteral("PVLOtros.ejp")});
    ValoresIniciales();
    ASSERT_EQ(AbreBDAuxComun(), 1);
}

void PruebaHojas::Cultivo(short cultivo)
{
    NoCultivoActual = cultivo;
    LlenaTablasCultivo();
    FijaValoresCultivo(cultivo);
    LeeParamCamposxCultivo(cultivo);
    FijaCamposOPCxCultivo(cultivo);
    CatalogoOPC = std::make_shared<clOPCsCultivo>();
    ASSERT_GT(CatalogoOPC->LeeParamOPCsxCultivo(cultivo), 0);
}

void PruebaHojas::AbreEjemplo(const QString &archivo)
{
    const QString ruta = QDir(Ruta(QStringLiteral("programa"))).filePath(archivo);
    ASSERT_TRUE(QFile::exists(ruta));
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
}

ParcelaSeleccionada SeleccionDeClave(const QString &codigoPt, short anio)
{
    // The key "23-050-003-00047-01-00" splits into province "23", term "050" and parcel
    // "003-00047-01-00"; the dashes at positions 2 and 6 are skipped.
    ParcelaSeleccionada s;
    s.CodigoPT = codigoPt;
    s.CodProvincia = codigoPt.left(2);
    s.CodTermino = codigoPt.mid(3, 3);
    s.CodParcela = codigoPt.mid(7);
    s.Anio = anio;
    s.Campania = QString::number(anio);
    return s;
}

void PruebaHojas::Sqlite(const QString &sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
}
