#include "pruebahojas.h"

#include "core/estado.h"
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
    IniciaConstantes();
    SepDecimal = QStringLiteral(",");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    ASSERT_EQ(AbreBDAuxComun(), 1);
}

void PruebaHojas::TearDown()
{
    RecDParc = nullptr;
    CatalogoOPC.reset();
    if (bd.EstaAbierta())
        bd.Cerrar();
    if (BDCmn.EstaAbierta())
        BDCmn.Cerrar();
    EntornoPrueba::TearDown();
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

ParcelaSeleccionada PruebaHojas::Seleccion(const QString &codigoPt, short anio)
{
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

QStringList PruebaHojas::Filas(const QString &sql)
{
    QStringList r;
    Recordset rs = bd.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Field(i);
            campos << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}
