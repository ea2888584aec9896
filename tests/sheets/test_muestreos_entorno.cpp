#include "test_muestreos_entorno.h"

#include "core/diascampania.h"
#include "core/estado.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/parcelaactual.h"
#include "platform/mensajes.h"

#include <QFile>

void PruebaOlivo::SetUp()
{
    EntornoPrueba::SetUp();
    const QString programa =
        CopiaCarpetaPrograma({QStringLiteral("PVOlivo.MDB"), QStringLiteral("PVCmn.MDB"), QStringLiteral("PVLOlivo.ejp")});
    using namespace Globales;
    NoCultivoActual = 2;
    NomCultivo = CultivoBD = CultivoAct = CultivoRecursos = QStringLiteral("Olivo");
    IniciaConstantes();
    SepDecimal = QStringLiteral(",");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    NumEstadosFenol = 11;
    ASSERT_EQ(AbreBDAuxCultivo(), 1);
    ASSERT_EQ(AbreBDAuxComun(), 1);
    LeeParamCamposxCultivo(2);
    NumTiposRegistro[3] = LeeTiposMuestreos(BDAux);
    NumTiposRegistro[4] = LeeTiposAnalisis(BDAux);
    rutaParcelas = Ruta(QStringLiteral("parcelas.ejp"));
    ASSERT_TRUE(QFile::copy(programa + QStringLiteral("/PVLOlivo.ejp"), rutaParcelas));
    QFile::setPermissions(rutaParcelas, QFile::permissions(rutaParcelas) | QFile::WriteOwner);
    ASSERT_EQ(bd.Abrir(rutaParcelas, QString()), 1);
    Mensajes::LimpiaGuion();
}

QStringList PruebaOlivo::Mostrados()
{
    QStringList r;
    for (const auto &m : Mensajes::Mostrados())
        r << m.texto;
    Mensajes::LimpiaGuion();
    return r;
}

void PruebaOlivo::TearDown()
{
    using namespace Globales;
    RecDParc = nullptr;
    for (BDatos *b : {&bd, &BDAux, &BDCmn})
        if (b->EstaAbierta())
            b->Cerrar();
    CatalogoMuestreos.clear();
    CatalogoAnalisis.clear();
    NumTiposRegistro = {};
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    EntornoPrueba::TearDown();
}

namespace {
void ejecuta(BDatos &b, const QStringList &sentencias)
{
    for (const QString &s : sentencias) {
        try {
            b.Ejecutar(s);
        } catch (const std::exception &e) {
            ADD_FAILURE() << qPrintable(s) << ": " << e.what();
        }
    }
}
} // namespace

void PruebaOlivo::EnParcelas(const QStringList &sentencias) { ejecuta(bd, sentencias); }
void PruebaOlivo::EnAuxiliar(const QStringList &sentencias) { ejecuta(Globales::BDAux, sentencias); }
void PruebaOlivo::EnComun(const QStringList &sentencias) { ejecuta(Globales::BDCmn, sentencias); }

QStringList PruebaOlivo::Filas(const QString &sql)
{
    QStringList r;
    Recordset rs = bd.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.FieldCount(); ++i)
            campos << (rs.Field(i).isNull() ? QStringLiteral("~") : rs.Field(i).toString());
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

void PruebaOlivo::AltaMuestreo(short anio, short dia, const QString &tipo, const QString &datos, short campania)
{
    const int diaJes = anio * 1000 + dia;
    QString columnas = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                                      "DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO");
    QString valores = QStringLiteral("'41-087-P1', '41', '087', 'P1', %1, %2, %3, %4, %5, %6, %7, '%8'")
                          .arg(campania)
                          .arg(anio)
                          .arg(dia)
                          .arg(diaJes)
                          .arg(DiaJutDeDiaJes(diaJes))
                          .arg(DiaOrden(dia, anio))
                          .arg(DiaOrden2(dia, anio, campania))
                          .arg(tipo);
    for (const QString &par : datos.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        columnas += QStringLiteral(", ") + par.section(QLatin1Char('='), 0, 0);
        valores += QStringLiteral(", ") + par.section(QLatin1Char('='), 1);
    }
    EnParcelas({QStringLiteral("INSERT INTO D_MUESTREOS (%1) VALUES (%2)").arg(columnas, valores)});
}

#include <QDir>
#include <QPixmap>
#include <QWidget>

ParcelaSeleccionada SeleccionOlivo(BDatos &bd, const QString &codigoPt, short anio, Recordset &fila)
{
    ParcelaSeleccionada s;
    s.CodigoPT = codigoPt;
    s.CodProvincia = codigoPt.left(2);
    s.CodTermino = codigoPt.mid(3, 3);
    s.CodParcela = codigoPt.mid(7);
    s.Anio = anio;
    s.Campania = QString::number(anio);
    fila = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2")
                              .arg(codigoPt)
                              .arg(anio));
    Globales::RecDParc = &fila;
    return s;
}

void GuardaCaptura(QWidget *w, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}
