#include "cultivoprueba.h"
#include "entornoprueba.h"

#include "core/progreso.h"
#include "reports/parcelamedia.h"

#include <QRegularExpression>


namespace {

TEST(ParcelaMedia, RedondeoDeLasMedias)
{
    const struct {
        double media;
        float valor;
    } casos[] = {
        {12.345, 12.35f}, {0.004, 0.0f}, {999.996, 1000.0f}, {1000, 1000.0f}, {1004.9, 1000.0f},
        {1009.99, 1000.0f}, {1234.9, 1230.0f}, {1235, 1230.0f}, {1239.5, 1230.0f}, {99999, 99990.0f},
        {100000, 100000.0f}, {149950, 149900.0f}, {149999, 149900.0f},
    };
    for (const auto &c : casos)
        EXPECT_FLOAT_EQ(RedondeaMedia(c.media), c.valor) << c.media;
}

TEST(ParcelaMedia, LaPrimeraVentanaTieneElDiaUno)
{
    // 1 January 2023 is a Sunday, 2024 a Monday.
    const struct {
        short anio, patron;
        int primerDia;
    } casos[] = {
        {2023, 0, 1}, {2023, 1, -5}, {2024, 0, 0}, {2024, 1, 1}, {2024, 6, -1}, {1111, 0, 1}, {1111, 6, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PrimerDiaVentanas(c.anio, c.patron), c.primerDia) << c.anio << " " << c.patron;
}

// The average parcel of every parcel of an example database, on its own
// samplings and on added rows at the edges of the day scale: a value below 0
// (no observation), a day before the campaign's first year (DIAOR2 0, in no
// window), days beyond the second year (732), a type whose samplings all lie
// there (no record) and one that also has a day 0 (its windows start from
// the first), and a phenology sampling without stages (a record with none).
class MediaDeEjemplo : public EntornoCultivo
{
protected:
    void Anade(const char *tipo, int campania, int dia, int diaor2, const char *d1, const char *d2)
    {
        EnParcelas({QString("INSERT INTO D_MUESTREOS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                            "DIAJUL, DIAJES, DIAOR2, TIPOMUESTREO, DATO1, DATO2) SELECT CODIGOPT, CODPROVINCIA, "
                            "CODTERMINO, CODPARCELA, ANIO, ANIO, %1, ANIO * 1000 + %1, %2, '%3', %4, %5 "
                            "FROM D_PARCELAS WHERE ANIO = %6 AND CODIGOPT = (SELECT Min(CODIGOPT) FROM D_PARCELAS "
                            "WHERE CODTERMINO NOT LIKE '-*')")
                        .arg(dia)
                        .arg(diaor2)
                        .arg(tipo, d1, d2)
                        .arg(campania)});
    }
    void AnadeBordes()
    {
        Anade("P", 2024, 200, 200, "-1", "3");
        Anade("P", 2024, 1, 0, "50", "50");
        Anade("P", 2024, 365, 732, "7", "-2");
        Anade("E", 2024, 364, 732, "4", "4");
        Anade("A", 2024, 363, 732, "6", "6");
        Anade("A", 2024, 2, 0, "1", "1");
        Anade("F", 2024, 300, 300, "Null", "Null");
    }
    QStringList Calcula(short anio, const QString &provincia, short patron, int minimo)
    {
        EnParcelas({"UPDATE D_PARCELAS SET MARCA = True"});
        ParametrosMedia p;
        p.Config.Codigo = QStringLiteral("EJ1");
        p.Config.Descripcion = QStringLiteral("EJEMPLO");
        p.Config.Anio = anio;
        p.Config.CodProvincia = provincia;
        p.UnaCampania = anio != 1111;
        p.UnaProvincia = provincia != QLatin1String("-1");
        p.Patron = patron;
        p.Minimo = minimo;
        EXPECT_EQ(CalculaParcelaMedia(bd, p, nullptr, SinProgreso()), 1);
        // Read as another connection finds them.
        BDatos otra;
        EXPECT_EQ(otra.Abrir(RutaParcelas(), QString()), 1);
        QStringList filas = FilasTexto(otra, "SELECT TIPOMUESTREO, ANIO, DIAJUL, DATO1, DATO2, DATO3, DATO4, DATO5, "
                                             "DATO6, DATO7, DATO8, DATO9, DATO10, DATO11 FROM D_MUESTREOS WHERE "
                                             "CODTERMINO = '-11' AND CODPARCELA = 'EJ1' AND CODPROVINCIA = '"
                                                 + provincia + "' AND CAMPAÑA = " + QString::number(anio)
                                                 + " ORDER BY TIPOMUESTREO, ANIO, DIAJUL");
        otra.Cerrar();
        // The data a type does not have are Null.
        for (QString &f : filas)
            f.remove(QRegularExpression("(\\|~)+$"));
        return filas;
    }
};

// Records as type|year|day|data; days 74 (2023) and 72 (2024) are the
// middle days of the windows of day 75; phenology stages present as 1.
TEST_F(MediaDeEjemplo, Olivo)
{
    AbreCultivo(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    // Sunday to Saturday: 2023 begins on a Sunday.
    EXPECT_EQ(Calcula(2023, "23", 0, 0), (QStringList{
        "F|2023|74|~|1",
        "F|2023|102|~|~|~|1",
        "F|2023|137|~|~|~|~|~|1",
        "F|2023|165|~|~|~|~|~|~|~|1",
        "F|2023|193|~|~|~|~|~|~|~|~|~|1",
        "P|2023|74|4.5|2.5799999237060547",
        "P|2023|102|6.5|3",
        "P|2023|137|5.5|3.4200000762939453",
        "P|2023|165|4.5|3.25",
        "P|2023|193|6.5|3.0799999237060547",
    }));
    // Both campaigns on one day scale, Wednesday to Tuesday from day 1; the
    // minimum of 3 leaves no datum out.
    EXPECT_EQ(Calcula(1111, "-1", 3, 3), (QStringList{
        "F|1111|77|~|1",
        "F|1111|105|~|~|~|1",
        "F|1111|133|~|~|~|~|~|1",
        "F|1111|168|~|~|~|~|~|~|~|1",
        "F|1111|196|~|~|~|~|~|~|~|~|~|1",
        "P|1111|77|4.5|2.5799999237060547",
        "P|1111|105|6.5|3",
        "P|1111|133|5.5|3.4200000762939453",
        "P|1111|168|4.5|3.25",
        "P|1111|196|6.5|3.0799999237060547",
    }));
    AnadeBordes();
    // Saturday to Friday; the window of day 200 averages datum 2 over
    // thirteen samplings (3 added) and datum 1 over twelve (-1 is none);
    // day 0 adds nothing; the type E lies beyond day 729 and gets no record,
    // while A, with a day 0, has its windows run on to day 732.
    EXPECT_EQ(Calcula(2024, "23", 6, 0), (QStringList{
        "A|2024|730|6|6",
        "F|2024|72|~|1",
        "F|2024|107|~|~|~|1",
        "F|2024|135|~|~|~|~|~|1",
        "F|2024|170|~|~|~|~|~|~|~|1",
        "F|2024|198|~|~|~|~|~|~|~|~|~|1",
        "F|2024|303",
        "P|2024|72|4.5|2.5799999237060547",
        "P|2024|107|6.5|3",
        "P|2024|135|5.5|3.4200000762939453",
        "P|2024|170|4.5|3.25",
        "P|2024|198|6.5|3.0799999237060547",
        "P|2024|730|7",
    }));
    // The added rows are of one parcel: below the minimum of two, except for
    // phenology, which has no minimum.
    EXPECT_EQ(Calcula(1111, "-1", 0, 2), (QStringList{
        "F|1111|74|~|1",
        "F|1111|102|~|~|~|1",
        "F|1111|109|~|~|~|1",
        "F|1111|137|~|~|~|~|~|1",
        "F|1111|165|~|~|~|~|~|~|~|1",
        "F|1111|193|~|~|~|~|~|~|~|~|~|1",
        "F|1111|200|~|~|~|~|~|~|~|~|~|1",
        "F|1111|298",
        "P|1111|74|4.5|2.5799999237060547",
        "P|1111|102|6.5|3",
        "P|1111|109|6.5|3",
        "P|1111|137|5.5|3.4200000762939453",
        "P|1111|165|4.5|3.25",
        "P|1111|193|6.5|3.0799999237060547",
        "P|1111|200|6.5|3.0799999237060547",
    }));
}

// Crop 0 averages its phenology like any other type.
TEST_F(MediaDeEjemplo, AlgodonPromediaLaFenologia)
{
    AbreCultivo(0, QStringLiteral("Algodon"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Calcula(2024, "41", 1, 0), QStringList{"F|2024|109|1|1.6699999570846558|2"});
}

} // namespace
