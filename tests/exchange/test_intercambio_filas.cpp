#include "bdimportacion.h"
#include "cultivoprueba.h"
#include "sondapuesta.h"
#include "volcadotablas.h"

#include "core/bdparcelas.h"
#include "core/progreso.h"
#include "exchange/exportacion.h"
#include "exchange/importacion.h"
#include "exchange/origenimportacion.h"
#include "platform/carpetaprograma.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList kIntercambioTablas{"D_PARCELAS", "D_MUESTREOS", "D_OPC",   "D_ANALISIS",
                                     "zRELPARCELAS_SIG3", "X_MUESTREOS", "D_CUADERNOS", "D_AGENDA2", "D_OPIs"};

class IntercambioFilas : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
    }
    QString Plantilla() const { return QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOlivo4.MDB")); }

    // The example's last campaign and its parcels, every other one of them.
    short Campania() { return short(Filas(QStringLiteral("SELECT MAX(ANIO) FROM D_PARCELAS")).value(0).toInt()); }
    QList<clParametros> Seleccion(short anio)
    {
        QList<clParametros> r;
        const QStringList filas = Filas(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA FROM D_PARCELAS "
                                                       "WHERE ANIO = %1 ORDER BY CODIGOPT")
                                            .arg(anio));
        for (int i = 0; i < filas.size(); i += 2) {
            const QStringList c = filas[i].split(QLatin1Char('|'));
            clParametros p;
            p.CodProv = c.value(0);
            p.CodTerm = c.value(1);
            p.CodParc = c.value(2);
            r << p;
        }
        return r;
    }
    // The example exported with its agenda and notebooks.
    QString Exporta()
    {
        const short anio = Campania();
        const QList<clParametros> sel = Seleccion(anio);
        EXPECT_GT(sel.size(), 1);
        OpcionesExport o;
        o.AgendaCuadernos = true;
        const QString destino = Ruta(QStringLiteral("intercambio.MDB"));
        const ResultadoExport r = ExportaBDIntercambio(bd, sel, anio, Plantilla(), destino, o, SinProgreso());
        EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
        EXPECT_TRUE(r.Fallos.isEmpty()) << r.Fallos.join('\n').toStdString();
        return destino;
    }
    // The exchange database at ruta imported into destino, with its agenda
    // and notebooks: the rows of destino and the failures.
    QStringList Importa(const QString &ruta, BDatos &destino, short reemplazar)
    {
        OrigenImportacion fuente;
        EXPECT_EQ(fuente.Abre(ruta), 1);
        QList<ParcelaImportable> lista;
        QString error;
        EXPECT_TRUE(LeeParcelasImport(fuente.BD(), lista, error)) << error.toStdString();
        OpcionesImport o;
        o.Reemplazar = reemplazar;
        o.AgendaExplotaciones = true;
        o.Cuadernos = true;
        const QStringList fallos = ImportaDatos(fuente.BD(), destino, lista, o, SinProgreso());
        return VolcadoTablas(destino, kIntercambioTablas) << fallos;
    }
};

} // namespace

// The export of half the example's last campaign gives the rows it gave
// before it was made faster, and leaves the example's rows, marks included,
// as they were.
TEST_F(IntercambioFilas, LaExportacionDeSiempre)
{
    const QStringList antes = VolcadoTablas(bd, kIntercambioTablas);
    const QString ruta = Exporta();
    EXPECT_EQ(VolcadoTablas(bd, kIntercambioTablas), antes);
    BDatos e;
    ASSERT_EQ(e.AbrirGrupo(ruta, false), 1);
    EXPECT_VOLCADO(VolcadoTablas(e, kIntercambioTablas), "ba319e33c6f5ca0ae3015bb7419b1636952fa4bfa7af29a68f2488ce3ece24dd");
    e.Cerrar();
}

// That exchange database imported into the example, with and without
// replacing, and into an empty database: the rows of before.
TEST_F(IntercambioFilas, LaImportacionDeSiempre)
{
    const QString ruta = Exporta();
    bd.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO1 = 'cambiado' WHERE TIPOMUESTREO LIKE 'LAB*'"));
    BDatos vacia;
    ASSERT_TRUE(BDOlivoVacia(vacia, Ruta(QStringLiteral("vacia.MDB"))));
    const struct {
        BDatos *destino;
        short reemplazar;
        const char *huella;
    } casos[] = {{&vacia, 0, "ba319e33c6f5ca0ae3015bb7419b1636952fa4bfa7af29a68f2488ce3ece24dd"}, {&bd, 0, "141438d53541af4e9f8d294d4d6baaa95cb5adc85102f9e702b3d0c0a6bc843f"}, {&bd, -1, "73b4afe0a64056ef45c10a82435e2fe247fdc2fe51254108a6755ff9be2f1bf2"}};
    for (const auto &c : casos)
        EXPECT_VOLCADO(Importa(ruta, *c.destino, c.reemplazar), c.huella);
    vacia.Cerrar();
}

// Written into a network folder and imported from there, the exchange
// database takes the rollback journal and gives the same rows; nothing is
// left beside it.
TEST_F(IntercambioFilas, EnUnaCarpetaDeRed)
{
    const SondaPuesta sonda(kSondaNfs, "nfs4");
    const QString ruta = Exporta();
    EXPECT_EQ(ModoCabecera(ruta), 1);
    BDatos vacia;
    ASSERT_TRUE(BDOlivoVacia(vacia, Ruta(QStringLiteral("vacia.MDB"))));
    EXPECT_VOLCADO(Importa(ruta, vacia, 0), "ba319e33c6f5ca0ae3015bb7419b1636952fa4bfa7af29a68f2488ce3ece24dd");
    vacia.Cerrar();
    for (const QString &f : {ruta, Ruta(QStringLiteral("vacia.MDB"))}) {
        EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal"))) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-shm"))) << f.toStdString();
    }
}
