#include "bdimportacion.h"
#include "cultivoprueba.h"
#include "volcadotablas.h"

#include "core/bdparcelas.h"
#include "core/progreso.h"
#include "exchange/exportacion.h"
#include "exchange/importacion.h"
#include "exchange/origenimportacion.h"
#include "platform/carpetaprograma.h"

#include <QDir>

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
    EXPECT_VOLCADO(VolcadoTablas(e, kIntercambioTablas), "90101a5730a41c57ec7567b8876a9136d45f4d9f93f5153afcb5a77c9f24cc51");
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
    } casos[] = {{&vacia, 0, "90101a5730a41c57ec7567b8876a9136d45f4d9f93f5153afcb5a77c9f24cc51"}, {&bd, 0, "8b7b9b68e6d32b9106fee0303c1c38a566f215b281d9a907289d9c358c541e00"}, {&bd, -1, "b223b24b1fa364f743074d6288f59e05282d90f900771abf38fa8f2e3483363e"}};
    for (const auto &c : casos) {
        OrigenImportacion fuente;
        ASSERT_EQ(fuente.Abre(ruta), 1);
        QList<ParcelaImportable> lista;
        QString error;
        ASSERT_TRUE(LeeParcelasImport(fuente.BD(), lista, error)) << error.toStdString();
        OpcionesImport o;
        o.Reemplazar = c.reemplazar;
        o.AgendaExplotaciones = true;
        o.Cuadernos = true;
        const QStringList fallos = ImportaDatos(fuente.BD(), *c.destino, lista, o, SinProgreso());
        EXPECT_VOLCADO(VolcadoTablas(*c.destino, kIntercambioTablas) << fallos, c.huella);
    }
    vacia.Cerrar();
}
