/*
 * Builds a fixed batch of technicians, producers and enclosures, reads it through LecturaWeb,
 * imports it and compares dumps of five tables with stored values. The fixture does the reading,
 * so the test starts with a filled reader and an operator. The three imports run in sequence on
 * that same reading: the second depends on the rows the first left in bd, and the third writes to
 * a separate file.
 */
#include "pruebaweb.h"
#include "volcadotablas.h"

#include "core/estadoinicio.h"
#include "core/progreso.h"
#include "platform/carpetaprograma.h"
#include "webimport/importacionweb.h"
#include "webimport/lecturaweb.h"

#include <gtest/gtest.h>

using namespace Globales;

namespace {

const QStringList kFilasWebTablas{"D_OPIs", "D_PARCELAS", "zRELPARCELAS_SIG3", "D_CUADERNOS", "D_AGENDA2"};
const QStringList kFilasWebTecnicos{"11111111H", "22222222J", "33333333P"};

// Six producers with eight parcels each, two enclosures a parcel, the
// technician changing from parcel to parcel of one producer, an enclosure
// given twice and a parcel of another crop.
QStringList filasWebRecintos()
{
    QStringList r;
    for (int p = 1; p <= 6; ++p) {
        const QString cif = QStringLiteral("%1Z").arg(20000000 + p);
        for (int k = 1; k <= 8; ++k) {
            // The index moves with both counters: producer 1 starts at (1 + 1) % 3 = 2, 33333333P,
            // and its second parcel takes index 0, 11111111H.
            const QString tecnico = kFilasWebTecnicos[(k + p) % 3];
            const QString cultivo = p == 2 && k == 5 ? QStringLiteral("TSTVID") : QStringLiteral("TSTOLI");
            // The producer's number serves as polygon and 10 * k + e as parcel number, so
            // references do not clash: producer 3, k = 2 gives polygon 3, parcels 21 and 22, each
            // of 2.5.
            const QString pol = QString::number(p), sup = QString::number(k) + QStringLiteral(".5");
            for (int e = 1; e <= 2; ++e)
                r << FilaRecinto(cif, QString::number(k), QStringLiteral("41"), pol, QString::number(10 * k + e),
                                 QString::number(e), e == 2 ? QStringLiteral("1") : QString(), sup, tecnico, cultivo);
            if (p == 4 && k == 2)
                r << r.last();
        }
    }
    return r;
}

class ImportacionWebFilas : public PruebaWeb
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves just that function, hence the check before bd
        // is used.
        PruebaWeb::SetUp();
        if (HasFatalFailure())
            return;
        // Technicians go in before the parcels are read, because ServiciosOK depends on finding
        // them in D_AGENDA2.
        for (int i = 0; i < kFilasWebTecnicos.size(); ++i)
            EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, "
                                       "DATO4, DATO16, DATO17, DATO18) VALUES ('Técnico %1', 2, '%2', 'F', 'Nombre%1', "
                                       "'Apellido%1', '%2', 'R-%1', 'Tipo %1', 'Empresa %1')")
                            .arg(i + 1)
                            .arg(kFilasWebTecnicos[i])});
        QStringList productores;
        for (int p = 1; p <= 6; ++p)
            productores << QStringLiteral("%1,%2Z,Nombre%3,Apellido%3,,C/ Mayor %3,41001,41,1,954000000,")
                               .arg(p % 2 ? QStringLiteral("F") : QStringLiteral("J"))
                               .arg(20000000 + p)
                               .arg(p);
        // Producers come first: an enclosure whose CIF/NIF is not among them is refused.
        ASSERT_EQ(lectura.LeePlantillaProductores(Productores(productores)), 1);
        ASSERT_EQ(lectura.LeePlantillaParcelas(Parcelas(filasWebRecintos()), bd), 1);
        ASSERT_TRUE(lectura.ServiciosOK);
        op = OperadorWebPrueba();
    }

    LecturaWeb lectura;
    OperadorWeb op;
};

} // namespace

// Templates of many parcels give the rows they gave before the import was
// made faster: into the example database, a second time into it, and into
// a new operator database.
TEST_F(ImportacionWebFilas, LasFilasDeSiempre)
{
    ImportacionWeb imp(lectura, op);
    QString error;
    ASSERT_TRUE(ImportaEnEstaBD(bd, imp, SinProgreso(), error)) << error.toStdString();
    // The omitted entries are appended to the dump, so a change in either one breaks the
    // comparison.
    EXPECT_VOLCADO(VolcadoTablas(bd, kFilasWebTablas) << imp.Omitidas(), "c7cbd6d16bfe5f697a93c063c1957ebccefb3111b9ae128d6ef3ea3c0f35da05");
    ImportacionWeb otra(lectura, op);
    ASSERT_TRUE(ImportaEnEstaBD(bd, otra, SinProgreso(), error)) << error.toStdString();
    EXPECT_VOLCADO(VolcadoTablas(bd, kFilasWebTablas) << otra.Omitidas(), "abc4f156141ee2adc0f8bc7aa4d161d20ddce4e41d0feb8ebf4907b94958a096");

    RaizBDSistema = QStringLiteral("PVLOlivo");
    const QString destino = Ruta(QStringLiteral("OPI.MDB"));
    ImportacionWeb nueva(lectura, op);
    ASSERT_TRUE(ImportaEnBDNueva(CarpetaProgramaConstruida() + QStringLiteral("/PVLOlivo4.MDB"), destino, bd, &nueva,
                                 TraspasoWeb{}, SinProgreso(), error))
        << error.toStdString();
    RaizBDSistema.clear();
    // The new file is opened on its own connection, so the dump shows its rows and not those of
    // bd.
    BDatos b;
    ASSERT_EQ(b.Abrir(destino, QString()), 1);
    EXPECT_VOLCADO(VolcadoTablas(b, kFilasWebTablas) << nueva.Omitidas(), "30e065a8115a75437bdd85aeb810e0e91400373b63de48e286ef58f9a7eaa5bc");
    b.Cerrar();
}
