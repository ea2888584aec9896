#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "exchange/exportafuera.h"
#include "exchange/frmexpimp.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// The outside-system export as a user gets it: the shipped processing-tomato
// example and the shipped code-translation database, no rows of the test's
// own.

namespace {

// The file's records split into fields, its title apart; the bytes are
// Windows-1252 with CR LF after every line.
struct QuenaroFichero {
    QString titulo;
    QList<QStringList> filas;
    bool crlf = false;
};

QuenaroFichero QuenaroLee(const QString &ruta)
{
    QuenaroFichero r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray bytes = f.readAll();
    r.crlf = bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n");
    QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lineas.removeLast();
    if (lineas.isEmpty())
        return r;
    r.titulo = lineas.takeFirst();
    for (const QString &l : lineas) {
        QStringList campos = l.split(QLatin1Char(';'));
        // Every field ends with ";": the last piece is the empty rest.
        EXPECT_EQ(campos.last(), QString()) << l.toStdString();
        campos.removeLast();
        r.filas << campos;
    }
    return r;
}

class QuenaroEjemplo : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(11, QStringLiteral("TomateI"), false);
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        Globales::RutaBDParcelas = bd.Ruta();
        ASSERT_TRUE(CopiaEscribible(QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PQuenaro.mdb")),
                                    QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PQuenaro.mdb"))));
    }
};

// From "Exportar" of the export window to the two files, every field of
// every line checked against the example's records: the three parcels of
// 2024, each with a soil work, a fertilisation, a transplant, an
// irrigation, a herbicide, an insecticide and a fungicide with two targets
// each, a ripening regulator and a harvest, one day later on each parcel.
TEST_F(QuenaroEjemplo, ExportaElEjemploCampoACampo)
{
    QDir().mkpath(Ruta(QStringLiteral("salida")));
    const QString ruta = Ruta(QStringLiteral("salida/tomate.txt"));
    QStringList mensajes;
    int seleccionadas = 0;
    ASSERT_FALSE(Ventanas().ExportaImprime.Vacia());
    EnVentana<frmExpImp>(
        [&] {
            Ventanas().ExportaImprime(bd, QStringLiteral("Exportar"), QStringLiteral("Sevilla"), QString(), 2024,
                                      QStringLiteral("Quenaro"));
            return 0;
        },
        [&](frmExpImp &w) {
            w.optCriterio(0)->click();
            w.cmdAddTodos()->click();
            seleccionadas = w.lstSelecc()->count();
            Mensajes::LimpiaGuion();
            DialogoArchivo::LimpiaGuion();
            DialogoArchivo::RespondeRuta(ruta);
            w.cmdExpQuenaro()->click();
            mensajes = TextosMostrados();
        },
        &frmExpImp::cmdCancelar);
    EXPECT_EQ(seleccionadas, 3);
    EXPECT_EQ(mensajes, QStringList{"Exportación terminada"});

    const QuenaroFichero plantaciones = QuenaroLee(ruta);
    EXPECT_TRUE(plantaciones.crlf);
    EXPECT_EQ(plantaciones.titulo, "\"vers01 Exportación Parvel-Quenaro: Plantaciones\"");
    // The holder's tax number, the transplant's supplier and code, the
    // notebook, the land tenure's code (a leased parcel between two owned
    // ones), the grower's code for the holder's tax number, row spacing by
    // plant spacing, the harvest system's code and the seed's origin.
    const struct {
        const char *parcela, *tenencia;
    } parcelas[] = {{"00047", "1"}, {"00054", "2"}, {"00061", "1"}};
    ASSERT_EQ(plantaciones.filas.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plantaciones.filas[i],
                  (QStringList{"Parcela Se", "30001111A", "41-091", "57500", "Semillero de Ejemplo S.L.", "TR",
                               "01/41-00132-24-0001", parcelas[i].tenencia, "AG-41-0017", "100X30", "M", "2024", "003",
                               parcelas[i].parcela, "01", "Certificada"}))
            << i;

    const QuenaroFichero operaciones = QuenaroLee(NombreFicheroOperaciones(ruta));
    EXPECT_TRUE(operaciones.crlf);
    EXPECT_EQ(operaciones.titulo, "\"vers01 Exportación Parvel-Quenaro: Operaciones\"");
    // The adviser's datum of the parcels is a tax number, not an agenda
    // entity: the second tax number stays empty.
    QList<QStringList> esperadas;
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("Parcela Sevilla %1").arg(i + 1);
        const auto dia = [i](int d, int m) {
            return QStringLiteral("%1/%2/2024").arg(d + i, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
        };
        const auto linea = [&](const char *clase, const char *n, const QString &fecha, QStringList resto,
                               bool tratamiento = false) {
            QStringList r{QString::fromLatin1(clase), QString::fromLatin1(n), fecha, "30001111A", ""};
            if (!tratamiento)
                r << id.left(10);
            return r + resto;
        };
        const auto tratamiento = [&](const char *clase, const char *n, const QString &fecha, const char *objeto,
                                     const char *cabecera, const char *registro, const char *dosis) {
            QStringList resto{QString::fromUtf8(objeto), id, QString::fromLatin1(cabecera),
                              QString::fromLatin1(registro), QString::fromLatin1(dosis), fecha};
            for (int k = 0; k < 12; ++k)
                resto << QString();
            return linea(clase, n, fecha, resto, true);
        };
        esperadas << linea("P01", "01", dia(1, 3), {"F02", "600", "F10"})
                  << linea("P02", "01", dia(10, 4), {"R02", "312,5", "PI-1501"})
                  << linea("P04", "01", dia(20, 2), {"L08", dia(20, 2), "PI-1503"})
                  << linea("P08", "01", dia(20, 8), {dia(20, 8), dia(20, 8), "RECTOM"})
                  << linea("P30", "01", dia(25, 3), {"CEP", "PE"})
                  << tratamiento("P03", "01", dia(15, 4), "O9999", "A01", "EJ-0009", "0.5")
                  << tratamiento("P05", "01", dia(15, 5), "I01", "", "EJ-0003", "0.2")
                  << tratamiento("P05", "02", dia(15, 5), "I02", "", "EJ-0003", "0.2")
                  << tratamiento("P05", "03", dia(5, 6), "E01", "", "EJ-0015", "2.5")
                  << tratamiento("P05", "04", dia(5, 6), "E02", "", "EJ-0015", "2.5")
                  << tratamiento("P05", "05", dia(20, 7), "G02", "", "EJ-0011", "1.5");
    }
    ASSERT_EQ(operaciones.filas.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(operaciones.filas[i], esperadas[i]) << i;
}

} // namespace
