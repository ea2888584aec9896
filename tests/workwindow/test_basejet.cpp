#include "pruebaventana.h"

#include "capturas.h"
#include "fixturasjet.h"
#include "huellas.h"

#include "core/bdparcelas.h"
#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "startup/frmconversionjet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Globales;

namespace {

// The conversion window while it is shown; nullptr when none.
frmConversionJet *ventanaConversion()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmConversionJet *>(w); c && c->isVisible())
            return c;
    return nullptr;
}

class PruebaBaseJet : public PruebaVentana
{
protected:
    // A Jet fixture copied into the data folder.
    QString jet(const QString &nombre = QStringLiteral("testV2000.mdb"))
    {
        const QString r = datos + QLatin1Char('/') + nombre;
        QFile::copy(QDir(CarpetaFixturasJet()).filePath(nombre), r);
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }

    // The remembered database is gone: the start-up asks to locate it and
    // offers the open dialog, which answers with ruta.
    void ofreceEnLaApertura(const QString &ruta)
    {
        RecuerdaBD(datos + QStringLiteral("/movida.mdb"));
        Mensajes::Responde(Mensajes::vbYes); // "¿desea localizarla?"
        DialogoArchivo::RespondeRuta(ruta);
    }

    // The files of the data folder, those of the open database aside.
    QStringList archivosDatos() const
    {
        QStringList r = QDir(datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        r.removeIf([](const QString &n) { return n.startsWith(QLatin1String("Olivo.")); });
        return r;
    }
};

// The Jet file chosen in the open dialog is converted beside it and the copy
// is opened and checked as any database: the fixture holds no version
// record of this program, so the checks end the start-up with their message.
TEST_F(PruebaBaseJet, LaBaseJetElegidaAlAbrirSeConvierteYSeAbreSuCopia)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = jet();
    const QString huella = Huella(origen);
    const QString copia = datos + QStringLiteral("/testV2000 (convertida).mdb");
    ofreceEnLaApertura(origen);
    Mensajes::Responde(Mensajes::vbYes); // convert it
    bool vista = false;
    QTimer::singleShot(0, [&] {
        if (frmConversionJet *w = ventanaConversion()) {
            vista = true;
            EXPECT_TRUE(w->Texto()->text().contains(QStringLiteral("testV2000 (convertida).mdb")));
            EXPECT_TRUE(w->BotonCancelar()->isEnabled());
            GuardaCaptura(w->grab(), QStringLiteral("conversion_jet"));
        }
    });
    frmMain::Mostrar(QStringLiteral("Olivo"));

    EXPECT_TRUE(vista) << "la ventana de conversión no se vio";
    EXPECT_EQ(Huella(origen), huella);
    ASSERT_TRUE(QFile::exists(copia));
    EXPECT_EQ(RutaBDParcelas, copia);
    const QStringList t = TextosMostrados();
    // t[0] and t[1]: the remembered database is missing, locate it.
    ASSERT_GE(t.size(), 5) << qPrintable(t.join(QStringLiteral(" / ")));
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("'") + origen + QStringLiteral("' es una base de datos de Access "
                                                                              "(Jet 4 (Access 2000-2003))")))
        << qPrintable(t[2]);
    EXPECT_TRUE(t[2].contains(QStringLiteral("'testV2000 (convertida).mdb'")));
    EXPECT_EQ(Mensajes::Mostrados().at(2).estilo, Mensajes::vbYesNo | Mensajes::vbQuestion);
    EXPECT_TRUE(t[3].startsWith(QStringLiteral("Se ha creado la base de datos '") + copia)) << qPrintable(t[3]);
    // t[4]: where the next start will look; then the copy's checks.
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("No se puede leer versión de datos."))) << qPrintable(t.last());
    EXPECT_EQ(terminado, 1);
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "LastBDPath"), copia);
    // The copy holds the Jet file's rows.
    EXPECT_EQ(Filas(copia, QStringLiteral("SELECT A, E FROM Table1 WHERE I = True")),
              QStringList{QStringLiteral("abcdefg|333333333")});
}

// Declined, or stopped in the window: nothing is written, and the open
// dialog comes back for another database.
TEST_F(PruebaBaseJet, RechazadaOCanceladaNoDejaNadaYVuelveElDialogo)
{
    SALTA_SIN_FIXTURAS_JET();
    for (bool cancelar : {false, true}) {
        SCOPED_TRACE(cancelar ? "cancelada" : "rechazada");
        TearDown();
        SetUp();
        const QString origen = jet();
        const QStringList antes = archivosDatos();
        ofreceEnLaApertura(origen);
        Mensajes::Responde(cancelar ? Mensajes::vbYes : Mensajes::vbNo);
        Mensajes::Responde(Mensajes::vbYes); // "¿desea localizarla?" again
        DialogoArchivo::RespondeRuta(bdUsuario);
        bool pulsado = false;
        if (cancelar)
            QTimer::singleShot(0, [&] {
                if (frmConversionJet *w = ventanaConversion()) {
                    QTest::mouseClick(w->BotonCancelar(), Qt::LeftButton);
                    pulsado = true;
                }
            });
        frmMain *w = Abre();
        ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        EXPECT_EQ(pulsado, cancelar);
        EXPECT_EQ(RutaBDParcelas, bdUsuario);
        EXPECT_EQ(archivosDatos(), antes);
        for (const QString &texto : TextosMostrados())
            EXPECT_FALSE(texto.startsWith(QStringLiteral("Se ha creado"))) << qPrintable(texto);
        Cierra();
    }
}

// A remembered Jet database is converted once: its copy is remembered in
// its place, and a cut one is refused with its message and nothing left.
TEST_F(PruebaBaseJet, LaRecordadaSeRecuerdaPorSuCopiaYLaCortadaSeRechaza)
{
    SALTA_SIN_FIXTURAS_JET();
    const QString origen = jet(QStringLiteral("testV1997.mdb"));
    RecuerdaBD(origen);
    Mensajes::Responde(Mensajes::vbYes);
    frmMain::Mostrar(QStringLiteral("Olivo"));
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "BDPathLocate"),
              datos + QStringLiteral("/testV1997 (convertida).mdb"));

    TearDown();
    SetUp();
    QFile f(QDir(CarpetaFixturasJet()).filePath(QStringLiteral("testV2000.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cortado = datos + QStringLiteral("/cortado.mdb");
    QFile g(cortado);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(f.read(100000));
    g.close();
    const QStringList antes = archivosDatos();
    ofreceEnLaApertura(cortado);
    Mensajes::Responde(Mensajes::vbYes); // convert it
    Mensajes::Responde(Mensajes::vbYes); // "¿desea localizarla?" again
    DialogoArchivo::RespondeRuta(bdUsuario);
    ASSERT_NE(Abre(), nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    EXPECT_EQ(archivosDatos(), antes);
    const QStringList t = TextosMostrados();
    ASSERT_GE(t.size(), 4);
    EXPECT_TRUE(t[3].contains(QStringLiteral("cortado.mdb")) && t[3].contains(QStringLiteral("dañada")))
        << qPrintable(t.join(QStringLiteral(" / ")));
    EXPECT_EQ(Mensajes::Mostrados().at(3).estilo, Mensajes::vbExclamation);
}

} // namespace
