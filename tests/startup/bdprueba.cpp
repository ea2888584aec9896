/*
 * Prepares the databases for the start-up tests by taking a copy of the shipped crop database back
 * to an older structure. PreparaCultivo must run first: it sets m_cultivo and copies the files
 * from which PreparaBD then picks its template. PreparaBD can be called again for a fresh
 * database, and the queries go to m_bd, which it leaves open.
 */
#include "bdprueba.h"

#include "cultivoprueba.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"

#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

#include <QFile>

using namespace Globales;

void BDPrueba::SetUp()
{
    EntornoPrueba::SetUp();
    ModoInicio = 0;
    ModoBDClima = QStringLiteral("Int");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    RutaBDClima.clear();
    NoDatoSuperficie = 0;
}

void BDPrueba::TearDown()
{
    for (BDatos *bd : {&m_bd, &BDAux, &BDCmn, &BDClima})
        CierraSiAbierta(*bd);
    Mensajes::FijaTituloAplicacion(QString());
    EntornoPrueba::TearDown();
}

void BDPrueba::PreparaCultivo(short n)
{
    m_cultivo = n;
    const QString clave = ClaveCultivoN(n);
    const QString raiz = clave.left(5);
    CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB"), QStringLiteral("PV") + raiz + QStringLiteral(".MDB"),
                          QStringLiteral("PVL") + raiz + QStringLiteral("4.MDB"), QStringLiteral("PvlClima.ejp")});
    FijaCultivo(n, clave);
    ASSERT_TRUE(AbreBasesAuxiliares());
}

QString BDPrueba::PreparaBD(const QString &nuevoCodigo, const QString &estado, bool sinSIG3)
{
    // A second call in one test finds m_bd still open on the same path, so it is closed before the
    // file is written over.
    CierraSiAbierta(m_bd);
    const QString ruta = Ruta(QStringLiteral("parcelas.mdb"));
    const QString plantilla =
        CarpetaPrograma::Archivo(QStringLiteral("PVL") + ClaveCultivoN(m_cultivo).left(5) + QStringLiteral("4.MDB"));
    // EXPECT and not ASSERT, since a fatal gtest check can stand only in a function that returns
    // void.
    EXPECT_TRUE(CopiaEscribible(plantilla, ruta));
    EXPECT_EQ(m_bd.AbrirGrupo(ruta, false), 1);

    // The level letter is the third character: 'siC' gives C. 'si' and Null give none, and then no
    // column is dropped.
    const QString letra = nuevoCodigo.size() == 3 ? nuevoCodigo.mid(2, 1) : QString();
    QStringList s;
    s << QStringLiteral("UPDATE 0VERSION SET NUEVOCODIGO = %1, ESTADO = %2")
             .arg(nuevoCodigo.isNull() ? QStringLiteral("Null") : QLatin1Char('\'') + nuevoCodigo + QLatin1Char('\''),
                  estado.isNull() ? QStringLiteral("Null") : QLatin1Char('\'') + estado + QLatin1Char('\''));
    if (!letra.isEmpty() && letra < QLatin1String("F"))
        s << QStringLiteral("ALTER TABLE TEMPmezclaMA DROP COLUMN MA06") << QStringLiteral("ALTER TABLE D_OPC DROP COLUMN DATO20");
    // 'siJ' comes in here but not in the block above, as J is not below F.
    if (!letra.isEmpty() && letra < QLatin1String("K"))
        s << QStringLiteral("ALTER TABLE DATOS DROP COLUMN Fecha") << QStringLiteral("ALTER TABLE DATOS DROP COLUMN DiaJut")
          << QStringLiteral("ALTER TABLE zRELPARCELAS_SIG3 DROP COLUMN GRUPOCT");
    if (!letra.isEmpty() && letra < QLatin1String("N") && m_cultivo == 12)
        s << QStringLiteral("ALTER TABLE D_PARCELAS DROP COLUMN DATO44");
    // Goes after the GRUPOCT removal, which needs the table still there.
    if (sinSIG3)
        s << QStringLiteral("DROP TABLE zRELPARCELAS_SIG3")
          << QStringLiteral("CREATE TABLE zRELPARCELAS_SIG2 (CODIGOPT TEXT(25), AÑOC SHORT, CODPROVINCIA TEXT(2), "
                            "CODTERMINO TEXT(3), POLIGONO TEXT(3), PARCELA TEXT(5), RECINTO TEXT(5), SUBRECINTO "
                            "TEXT(5), SUPERFTotal SINGLE, SUPERFPI SINGLE, USO TEXT(5), VIEJO TEXT(10))");
    Ejecuta(s);
    return ruta;
}

QString BDPrueba::Valor(const QString &sql)
{
    const QStringList f = Filas(sql);
    // Tells a query without rows from one whose value is Null or empty text.
    return f.isEmpty() ? QStringLiteral("<ninguna>") : f.first();
}
