#include "prueba_cultivo.h"

#include "core/estado.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

using namespace Globales;

void PruebaCultivo::Abre(short n, const QString &clave)
{
    const QString raiz = clave.left(5);
    const QString programa = CopiaCarpetaPrograma({QStringLiteral("PV") + raiz + QStringLiteral(".MDB"),
                                                   QStringLiteral("PVCmn.MDB"),
                                                   QStringLiteral("PVL") + raiz + QStringLiteral(".ejp")});
    NoCultivoActual = n;
    NomCultivo = CultivoBD = CultivoAct = CultivoRecursos = clave;
    IniciaConstantes();
    SepDecimal = QStringLiteral(",");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    ASSERT_EQ(AbreBDAuxCultivo(), 1);
    ASSERT_EQ(AbreBDAuxComun(), 1);
    LeeParamCamposxCultivo(n);
    FijaCamposOPCxCultivo(n);
    CatalogoOPC = std::make_shared<clOPCsCultivo>();
    NumTiposRegistro[2] = CatalogoOPC->LeeParamOPCsxCultivo(n);
    NumTiposRegistro[3] = LeeTiposMuestreos(BDAux);
    NumTiposRegistro[4] = LeeTiposAnalisis(BDAux);
    const QString ruta = Ruta(QStringLiteral("parcelas.ejp"));
    ASSERT_TRUE(QFile::copy(programa + QStringLiteral("/PVL") + raiz + QStringLiteral(".ejp"), ruta));
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::WriteOwner);
    ASSERT_EQ(bd.Abrir(ruta, QString()), 1);
    parcela = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"));
    ASSERT_FALSE(parcela.Eof());
    prov = parcela.Text(QStringLiteral("CODPROVINCIA"));
    term = parcela.Text(QStringLiteral("CODTERMINO"));
    parc = parcela.Text(QStringLiteral("CODPARCELA"));
    anio = short(parcela.Field(QStringLiteral("ANIO")).toInt());
    RecDParc = &parcela;
    Mensajes::LimpiaGuion();
}

void PruebaCultivo::TearDown()
{
    RecDParc = nullptr;
    if (parcela.IsOpen())
        parcela.Close();
    for (BDatos *b : {&bd, &BDAux, &BDCmn})
        if (b->EstaAbierta())
            b->Cerrar();
    CatalogoOPC.reset();
    CatalogoMuestreos.clear();
    CatalogoAnalisis.clear();
    NumTiposRegistro = {};
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    EntornoPrueba::TearDown();
}

QStringList PruebaCultivo::Filas(const QString &sql)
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

void PruebaCultivo::EnParcelas(const QStringList &sentencias)
{
    for (const QString &s : sentencias) {
        try {
            bd.Ejecutar(s);
        } catch (const std::exception &e) {
            ADD_FAILURE() << qPrintable(s) << ": " << e.what();
        }
    }
}

void AlAbrir(std::function<void(QDialog *)> pasos)
{
    QTimer::singleShot(0, [pasos] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        QPointer<QDialog> vigilado(d);
        QTimer::singleShot(5000, [vigilado] {
            if (vigilado && vigilado->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                vigilado->reject();
            }
        });
        pasos(d);
    });
}
