#include "plantillaprueba.h"

#include "core/diccionariocampos.h"
#include "core/progreso.h"
#include "matanza.h"
#include "platform/transaccion.h"
#include "model/camposcultivo.h"
#include "webimport/importacionotros.h"

#include <QDate>

#include <stdexcept>

using namespace Globales;

namespace {

class ImportaPlantilla : public PruebaPlantilla
{
protected:
    void SetUp() override
    {
        PruebaPlantilla::SetUp();
        if (HasFatalFailure())
            return;
        // A producer with two parcels (one of two enclosures), a technician
        // and an applicator; a row with an error of each kind.
        Lee(Libro(
            {
                Ente("P", "F", "12345678Z", "Ana", "Ruiz", "Gil", "41", "91"),
                Ente("T", "F", "11111111H", "Luis", "Mora"),
                Ente("A", "J", "B12345678", "Aplica SL"),
                Ente("P", "F", "X1234567L", "Mal"),
            },
            {
                Recinto("12345678Z", "1", "Huerta", "7", "123", "1", "", "2,5", "Avena", "11111111H"),
                Recinto("12345678Z", "1", "", "7", "124", "2", "A", "3", "Avena", "", "", "41", "91", "TAX"),
                Recinto("12345678Z", "2", "Olivar", "8", "5", "3", "", "1,25", "Almendro"),
                Recinto("12345678Z", "3", "", "9", "5", "3", "", "1", ""),
            }));
        ASSERT_EQ(m.Lista(3).size(), 3);
    }
    // The parcel rows of the year, and what a second connection reads.
    QStringList Parcelas(BDatos &b, short anio = 2024)
    {
        return FilasTexto(b, QStringLiteral("SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, TERMCATAS, "
                                            "TIPOPARC, DATO1, DATO34, ") + CampoCodParcCE + ", DATO"
                                 + QString::number(NoDatoSuperficie) + ", " + CamposAgenda[2][1] + ", DATO"
                                 + QString::number(NoDatoNifTecnico) + ", " + CamposAgenda[3][1]
                                 + QStringLiteral(" FROM D_PARCELAS WHERE ANIO = ") + QString::number(anio)
                                 + QStringLiteral(" AND CODIGOPT LIKE '41-091-*' ORDER BY CODIGOPT"));
    }
    QStringList Recintos(BDatos &b)
    {
        return FilasTexto(b, QStringLiteral("SELECT CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, "
                                            "RECINTO, SUBRECINTO, SUPERFPI, GRUPOCT, USO FROM zRELPARCELAS_SIG3 "
                                            "WHERE CODIGOPT LIKE '41-091-*' ORDER BY CODIGOPT, POLIGONO, PARCELA"));
    }
    QStringList Agenda(BDatos &b)
    {
        return FilasTexto(b, QStringLiteral("SELECT CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, "
                                            "DATO4, DATO5, DATO6, DATO7, DATO8, DATO9, DATO10, DATO12 FROM D_AGENDA2 "
                                            "WHERE DATOCLAVE IN ('12345678Z', '11111111H', 'B12345678', "
                                            "'X1234567L') ORDER BY TIPODATO, DATOCLAVE"));
    }
    QStringList Marcas() const
    {
        QStringList r;
        for (const FilaPlantilla &f : m.Lista(3))
            r << f.Columna(10);
        return r;
    }
};

class Parada : public Progreso
{
public:
    explicit Parada(int tras) : m_tras(tras) {}
    bool Avanza(qint64, qint64) override { return m_veces++ < m_tras; }

private:
    int m_tras, m_veces = 0;
};

TEST_F(ImportaPlantilla, ParcelsEnclosuresAndAgendaAreWrittenTableByTable)
{
    ASSERT_EQ(ParcelasImportables(m), 2);
    QString error;
    ASSERT_TRUE(ImportaPlantillaOtros(bd, 2024, m, SinProgreso(), error)) << error.toStdString();
    EXPECT_EQ(Marcas(), (QStringList{"Importada", "Importada", "NO"}));
    EXPECT_EQ(ResultadoImportacionOtros(m), QStringLiteral("Importación terminada\rParcelas importadas: 2"));

    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(RutaParcelas(), false), 1);
    const QStringList parcelas{
        // Key = code of the largest enclosure; the parcel code from the polygon on.
        "41-091-007-00124-02-A|41|091|007-00124-02-A|091|PCC|Huerta|ANUAL|1|5,5|Luis Mora|11111111H|Ana Ruiz Gil",
        "41-091-008-00005-03|41|091|008-00005-03|091|PCC|Olivar|PANUAL|2|1,25|||Ana Ruiz Gil",
    };
    for (BDatos *b : {&bd, &otra})
        EXPECT_EQ(Parcelas(*b), parcelas);
    const QStringList recintos{
        "41-091-007-00124-02-A|2024|41|091|007|00123|01||2.5|18|TA",
        "41-091-007-00124-02-A|2024|41|091|007|00124|02|A|3|18|TA",
        "41-091-008-00005-03|2024|41|091|008|00005|03||1.25|18|TA",
    };
    EXPECT_EQ(Recintos(otra), recintos);
    // Every agenda row without error, names in place of the codes.
    const QStringList agenda{
        "Luis Mora|2|11111111H|F|Luis|Mora||11111111H|C/ Real 1|||954000000|600000000||41001",
        "Ana Ruiz Gil|3|12345678Z|F|Ana|Ruiz|Gil|12345678Z|C/ Real 1|Sevilla|Sevilla|954000000|600000000||41001",
        "Aplica SL|9|B12345678|J|Aplica SL|||B12345678|C/ Real 1|||954000000|600000000||41001",
    };
    EXPECT_EQ(Agenda(otra), agenda);
    otra.Cerrar();

    // Again: the parcel-campaigns are there already, the agenda refuses its
    // repeated entities; nothing doubles.
    ASSERT_TRUE(ImportaPlantillaOtros(bd, 2024, m, SinProgreso(), error)) << error.toStdString();
    EXPECT_EQ(Marcas(), (QStringList{"No Importada", "No Importada", "NO"}));
    // Each row says why; the message does not say the import went through.
    EXPECT_EQ(m.Lista(3)[0].Columna(9), QStringLiteral("Parcela 41-091-007-00124-02-A rechazada: ya está en la campaña 2024"));
    EXPECT_EQ(m.Lista(3)[1].Columna(9), QStringLiteral("Parcela 41-091-008-00005-03 rechazada: ya está en la campaña 2024"));
    EXPECT_EQ(ResultadoImportacionOtros(m), QStringLiteral("No se ha importado ninguna parcela: 2 rechazadas\rEl motivo "
                                                           "de cada parcela rechazada está en su fila"));
    EXPECT_EQ(Parcelas(bd), parcelas);
    EXPECT_EQ(Recintos(bd), recintos);
    EXPECT_EQ(Agenda(bd), agenda);
}

TEST_F(ImportaPlantilla, ARefusedEnclosureLeavesItsParcelOutWhole)
{
    // An enclosure row already there for the first parcel's key.
    EnParcelas({"INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
                "SUBRECINTO, SUPERFPI, GRUPOCT, USO) VALUES ('41-091-007-00124-02-A', 2024, '41', '091', '007', "
                "'00124', '02', 'A', 1, 18, 'PS')"});
    QString error;
    ASSERT_TRUE(ImportaPlantillaOtros(bd, 2024, m, SinProgreso(), error)) << error.toStdString();
    EXPECT_EQ(Marcas(), (QStringList{"No Importada", "Importada", "NO"}));
    EXPECT_EQ(ResultadoImportacionOtros(m), QStringLiteral("Importación terminada\rParcelas importadas: 1\rParcelas "
                                                           "rechazadas: 1\rEl motivo de cada parcela rechazada está en su fila"));
    EXPECT_TRUE(m.Lista(3)[0].Columna(9).startsWith(QStringLiteral("Recinto 41-091-007-00124-02-A rechazado")))
        << m.Lista(3)[0].Columna(9).toStdString();
    EXPECT_EQ(Parcelas(bd).size(), 1);
    EXPECT_TRUE(Parcelas(bd).first().startsWith(QStringLiteral("41-091-008-00005-03|")));
    EXPECT_EQ(Recintos(bd), (QStringList{"41-091-007-00124-02-A|2024|41|091|007|00124|02|A|1|18|PS",
                                         "41-091-008-00005-03|2024|41|091|008|00005|03||1.25|18|TA"}));
}

TEST_F(ImportaPlantilla, AStoppedImportWritesNothingAndMarksNothing)
{
    const QStringList antes = Parcelas(bd);
    Parada parada(2);
    QString error;
    EXPECT_FALSE(ImportaPlantillaOtros(bd, 2024, m, parada, error));
    EXPECT_EQ(error, QStringLiteral("Importación cancelada"));
    EXPECT_EQ(Parcelas(bd), antes);
    EXPECT_TRUE(Recintos(bd).isEmpty());
    EXPECT_TRUE(Agenda(bd).isEmpty());
    EXPECT_EQ(Marcas(), (QStringList{"", "", "NO"}));
}

// Killed while it deletes and imports again and again: the file holds the
// whole import or nothing of it, never a parcel without its enclosures.
TEST_F(ImportaPlantilla, KilledInTheMiddleNothingIsLeftHalfWritten)
{
    const QString donde = QStringLiteral(" WHERE CODIGOPT LIKE '41-091-*'");
    const QString agenda = QStringLiteral(" WHERE DATOCLAVE IN ('12345678Z', '11111111H', 'B12345678')");
    EscribeSiEsHijo([&](const QString &ruta, int) {
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        EnTransaccion(b, [&] {
            for (const char *tabla : {"D_PARCELAS", "zRELPARCELAS_SIG3"})
                b.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + donde);
            b.Ejecutar(QStringLiteral("DELETE FROM D_AGENDA2") + agenda);
        });
        QString error;
        if (!ImportaPlantillaOtros(b, 2024, m, SinProgreso(), error))
            throw std::runtime_error(error.toStdString());
    });
    CierraSiAbierta(bd);
    const int kills = MataEnMedio(RutaParcelas(), 6, [&](BDatos &b) {
        const QStringList cuentas{
            FilasTexto(b, QStringLiteral("SELECT Count(*) FROM D_PARCELAS") + donde).value(0),
            FilasTexto(b, QStringLiteral("SELECT Count(*) FROM zRELPARCELAS_SIG3") + donde).value(0),
            FilasTexto(b, QStringLiteral("SELECT Count(*) FROM D_AGENDA2") + agenda).value(0)};
        EXPECT_TRUE(cuentas == (QStringList{"0", "0", "0"}) || cuentas == (QStringList{"2", "3", "3"}))
            << cuentas.join(QLatin1Char(',')).toStdString();
    });
    EXPECT_GE(kills, 2);
}

TEST(NombreBDPlantilla, CropDayAndExtension)
{
    EXPECT_EQ(NombreBDPlantilla(QStringLiteral("Otros"), QDate(2024, 3, 5)), QStringLiteral("Otros_2024-03-05.MDB"));
}

} // namespace
