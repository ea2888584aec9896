#include "pruebazelt.h"
#include "volcadotablas.h"

#include "core/estadoinicio.h"
#include "core/progreso.h"
#include "mobileimport/importacionzelt.h"
#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

const QStringList kFilasZELTTablas{"D_OPIs", "D_PARCELAS", "zRELPARCELAS_SIG3", "D_CUADERNOS", "D_AGENDA2"};

QString filasZELTCodigo(int n, int largo)
{
    return QString::number(n).rightJustified(largo, QLatin1Char('0'));
}

// An operator file of many parcels: six producers with eight parcels each,
// the technician changing from parcel to parcel of one producer (so that a
// notebook meets several), two enclosures a parcel, an enclosure given twice
// and a parcel of another crop.
QStringList filasZELTFichero()
{
    QStringList l{Solicitante().Linea(), LineaVersion(QStringLiteral("3.0.4"))};
    for (int p = 1; p <= 6; ++p)
        l << Productor(filasZELTCodigo(p, 4), p % 2 ? QStringLiteral("F") : QStringLiteral("J"),
                       QStringLiteral("PRODUCTOR %1").arg(p), QStringLiteral("APELLIDO"), QString(),
                       QStringLiteral("%1H").arg(10000000 + p));
    l << Tecnico(QStringLiteral("0001"), QStringLiteral("E"), QStringLiteral("LUIS"), QStringLiteral("MORA"),
                 QStringLiteral("PAZ"))
      << Tecnico(QStringLiteral("0002"), QStringLiteral("C"), QStringLiteral("EVA"), QStringLiteral("SOL"), QString(),
                 QStringLiteral("33333333P"))
      << Tecnico(QStringLiteral("0003"), QStringLiteral("P"), QStringLiteral("PEPE"), QStringLiteral("LARA"),
                 QStringLiteral("SANZ"), QStringLiteral("44444444A"))
      << UnidadCultivo(QStringLiteral("0001"), QStringLiteral("UHC NORTE"));
    int orden = 0;
    for (int p = 1; p <= 6; ++p)
        for (int k = 0; k < 8; ++k) {
            Recinto r;
            r.productor = filasZELTCodigo(p, 4);
            r.tecnico = filasZELTCodigo(1 + (k + p) % 3, 4);
            r.poligono = filasZELTCodigo(p, 3);
            r.parcela = filasZELTCodigo(10 + k, 5);
            r.orden = filasZELTCodigo(++orden, 10);
            r.identificacion = QStringLiteral("PARCELA %1-%2").arg(p).arg(k);
            r.entero = QString::number(1 + k);
            r.decimales = QString::number(k * 5);
            if (k == 3)
                r.uhc.clear();
            if (p == 2 && k == 5)
                r.cultivo = QStringLiteral("TSTVID");
            for (int e = 1; e <= 2; ++e) {
                r.recinto = filasZELTCodigo(e, 2);
                r.subrecinto = QString::number(e);
                l << r.Linea();
            }
            if (p == 4 && k == 2)
                l << r.Linea();
        }
    return l;
}

class ImportacionZELTFilas : public PruebaImportacionZELT
{
protected:
    QStringList LineasFichero() const override { return filasZELTFichero(); }

    // The rows of the new operator database and what the import listed.
    QStringList Importa(const VentanaZELT &v)
    {
        const QString ruta = Ruta(QStringLiteral("OPI.MDB"));
        ImportacionZELT imp(modelo, v);
        QString error;
        EXPECT_TRUE(EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error)) << error.toStdString();
        BDatos b;
        EXPECT_EQ(b.Abrir(ruta, QString()), 1);
        QStringList r = VolcadoTablas(b, kFilasZELTTablas);
        b.Cerrar();
        return r << imp.Omitidas() << imp.Avisos();
    }
};

} // namespace

// A file of many parcels gives the rows it gave before the import was made
// faster, in each way of coding the notebooks.
TEST_F(ImportacionZELTFilas, LasFilasDeSiempre)
{
    EXPECT_VOLCADO(Importa(ventana), "8d1786379b7bc1b1aef0cb52876dad7a25f22d93730266988dcb0c3997476987");
    VentanaZELT ce = ventana;
    ce.ModoCE = true;
    EXPECT_VOLCADO(Importa(ce), "6b0a611536acc52af1f1c1fbc91cf217c5aff5b65f3b8108be7153341007eb23");
    TipoConvenio = QStringLiteral("VADAD");
    VentanaZELT vadad = ventana;
    vadad.Modo = QStringLiteral("VADAD");
    vadad.Convenio = QStringLiteral("VADAD");
    vadad.NombreVADAD = QStringLiteral("SIERRA NORTE");
    EXPECT_VOLCADO(Importa(vadad), "37419eb270fa3391319994f55de2d92c3f5f4b65b1dd4c12050c2ce38401e48f");
}

// Twice into the same database: the second import finds every parcel,
// enclosure and notebook there and completes them.
TEST_F(ImportacionZELTFilas, DosVecesEnLaMismaBase)
{
    const QString ruta = Ruta(QStringLiteral("dos.MDB"));
    ASSERT_TRUE(CopiaEscribible(Plantilla(), ruta));
    BDatos b;
    ASSERT_EQ(b.Abrir(ruta, QString()), 1);
    ImportacionZELT primera(modelo, ventana);
    ASSERT_TRUE(primera.ImportaDatos(b, SinProgreso()));
    VentanaZELT otra = ventana;
    std::reverse(otra.Orden.begin(), otra.Orden.end());
    ImportacionZELT segunda(modelo, otra);
    ASSERT_TRUE(segunda.ImportaDatos(b, SinProgreso()));
    EXPECT_VOLCADO(VolcadoTablas(b, kFilasZELTTablas) << segunda.Omitidas() << segunda.Avisos(), "1038469de8ae3d60fb1794a2e9027534306892b94754b8cc73362d599b3fb09f");
    b.Cerrar();
}
