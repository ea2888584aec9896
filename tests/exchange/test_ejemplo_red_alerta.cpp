/*
 * Runs the alert-network export against the shipped olive example, from the address lookup to the
 * finished file and its mail. The fixture opens the crop, points the globals at its database and
 * puts the empty crop database in the program folder. One test walks the address lookup through
 * several crops and provinces. The other drives the export window with scripted answers, then
 * reopens the written database and compares it with the source. Both depend on the crop globals,
 * which the first test overwrites.
 */
#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/estadoinicio.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "exchange/exportacion.h"
#include "exchange/frmemailsend.h"
#include "exchange/frmexpimp.h"
#include "model/camposcultivo.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/correo.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// The alert-network export as a user gets it: the shipped olive example and
// the shipped addresses of the network, no rows of the test's own.

namespace {

class RedAlertaEjemplo : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        // A fatal assertion inside AbreCultivo leaves only that function, so SetUp has to check
        // for it and stop before using bd.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        // Same stem as PVLOlivo4.MDB, the file copied into the program folder below.
        Globales::RaizBDSistema = QStringLiteral("PVLOlivo");
        Globales::RutaBDParcelas = bd.Ruta();
        // The empty crop database the export copies.
        ASSERT_TRUE(CopiaEscribible(QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOlivo4.MDB")),
                                    QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PVLOlivo4.MDB"))));
    }
    void TearDown() override
    {
        // The address test ends with the globals on crop 7, "Vid"; they go back to olive before
        // the base class tears down.
        Globales::NoCultivoActual = 2;
        Globales::CultivoRecursos = QStringLiteral("Olivo");
        EntornoCultivo::TearDown();
    }
};

// The province's address by crop: the crop's own column where the network
// has one, else the province's.
TEST_F(RedAlertaEjemplo, DireccionDeCadaProvinciaYCultivo)
{
    // With province 41, Olivo gets its own address while Patata falls back to raif.sevilla; with
    // 04, Horticolas has its own and Lechuga falls back to raif.almeria.
    struct Caso {
        short cultivo;
        const char *clave, *provincia, *direccion;
    } casos[] = {
        {2, "Olivo", "23", "raif.jaen@example.org"},
        {2, "Olivo", "41", "raif.sevilla.olivo@example.org"},
        {0, "Algodon", "41", "raif.sevilla.algodon@example.org"},
        {3, "Arroz", "41", "raif.sevilla.arroz@example.org"},
        {8, "Remolacha", "41", "raif.sevilla.remolacha@example.org"},
        {5, "Patata", "41", "raif.sevilla@example.org"},
        {10, "Horticolas", "04", "raif.almeria.horticolas@example.org"},
        {17, "Lechuga", "04", "raif.almeria@example.org"},
        {2, "Olivo", "14", "raif.cordoba@example.org"},
        {2, "Olivo", "29", "raif.malaga@example.org"},
        // Outside the network.
        {7, "Vid", "26", ""},
    };
    for (const Caso &c : casos) {
        // The lookup receives only the province; the crop reaches it through these globals, so
        // both change before each call.
        Globales::NoCultivoActual = c.cultivo;
        Globales::CultivoRecursos = QString::fromLatin1(c.clave);
        EXPECT_EQ(DireccionCorreoProvincia(QString::fromLatin1(c.provincia)), QString::fromLatin1(c.direccion))
            << c.clave << " " << c.provincia;
    }
}

// From "Exportar/Enviar parcelas VORN" to the file made and handed to the
// mail: the example's two stations of Jaén, without personal data.
TEST_F(RedAlertaEjemplo, ExportaLasEstacionesDelEjemploYLasEnvia)
{
    // The query on the exported file names DATO18 literally, so it checks the station codes only
    // while this holds.
    ASSERT_EQ(Globales::CampoCodVORN, "DATO18");
    // This entity shows up later in the suggested file name and in the mail text.
    Ajustes::SaveSetting("Parvel", "Olivo", "EntidadRemit", "Labor");
    const QString destino = Ruta("vorn_jaen.MDB");
    QStringList provincias, mensajes, envios;
    AlMostrarse<frmEmailSend> envio;
    // Registered before the export starts, because the mail form appears during it and must be
    // accepted there.
    envio.Siempre([&](frmEmailSend &m) {
        envios << m.lblPara()->text() + "|" + m.txtMsg()->toPlainText();
        m.cmdAceptarMsg()->click();
    });
    ASSERT_FALSE(Ventanas().ExportaImprime.Vacia());
    EnVentana<frmExpImp>(
        [&] {
            Ventanas().ExportaImprime(bd, QStringLiteral("Exportar"), QStringLiteral("Jaén"), QStringLiteral("Jaén"),
                                      2024, QStringLiteral("VORN"));
            return 0;
        },
        [&](frmExpImp &w) {
            provincias.clear();
            for (int i = 0; i < w.cmbCriterio()->count(); ++i)
                provincias << w.cmbCriterio()->itemText(i);
            // Clear first, then queue: the path and the one "Yes" must be waiting before the
            // click, which runs the whole export.
            Mensajes::LimpiaGuion();
            DialogoArchivo::RespondeRuta(destino);
            Mensajes::Responde(Mensajes::vbYes);
            w.cmdMultiExpVORN()->click();
            mensajes = TextosMostrados();
        },
        &frmExpImp::cmdCancelar);
    EXPECT_EQ(provincias, QStringList{"Jaén"});
    EXPECT_EQ(mensajes,
              (QStringList{"enviar a raif.jaen@example.org", "Exportación Terminada", "Operación terminada"}));
    ASSERT_FALSE(DialogoArchivo::Llamadas().isEmpty());
    // Entity "Labor", "Ja" from Jaén, then today's date.
    EXPECT_EQ(DialogoArchivo::Llamadas().last().nombre,
              "Labor_Ja_" + QDate::currentDate().toString("yyyy-MM-dd") + ".MDB");
    EXPECT_EQ(envios, QStringList{"raif.jaen@example.org|Datos Parvel Labor Jaén"});
    ASSERT_EQ(Correo::Llamadas().size(), 1);
    EXPECT_EQ(Correo::Llamadas()[0].Argumentos.value(6), destino);
    EXPECT_EQ(Correo::Llamadas()[0].Argumentos.value(7), "raif.jaen@example.org");

    // The stations of 2024, their records, and no holder, tax number,
    // notebook or adviser.
    BDatos e;
    ASSERT_EQ(e.AbrirGrupo(destino, false), 1);
    // The five "~" are the personal columns, DATO2, DATO3, DATO5, DATO8 and DATO9, expected
    // without a value.
    EXPECT_EQ(FilasTexto(e, "SELECT CODIGOPT, ANIO, DATO1, DATO18, DATO2, DATO3, DATO5, DATO8, DATO9, MARCA "
                            "FROM D_PARCELAS ORDER BY CODIGOPT"),
              (QStringList{"23-009-003-00089-01-00|2024|Parcela Baeza 1|23020007|~|~|~|~|~|-1",
                           "23-050-003-00047-01-00|2024|Parcela Jaén 1|23020001|~|~|~|~|~|-1"}));
    // Only the source query filters by year and parcel, so a stray row in the export changes a
    // count or adds a group.
    EXPECT_EQ(FilasTexto(e, "SELECT CODIGOPT, TIPOMUESTREO, COUNT(*) FROM D_OPC GROUP BY CODIGOPT, TIPOMUESTREO "
                            "ORDER BY 1, 2"),
              FilasTexto(bd, "SELECT CODIGOPT, TIPOMUESTREO, COUNT(*) FROM D_OPC WHERE CAMPAÑA = 2024 AND CODIGOPT "
                             "IN ('23-009-003-00089-01-00', '23-050-003-00047-01-00') "
                             "GROUP BY CODIGOPT, TIPOMUESTREO ORDER BY 1, 2"));
    // The treatment rows themselves remain, as the counts above require; just their DATO8 is
    // emptied.
    EXPECT_EQ(FilasTexto(e, "SELECT COUNT(*) FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO8 IS NOT NULL"),
              QStringList{"0"});
    EXPECT_EQ(FilasTexto(e, "SELECT COUNT(*) FROM D_AGENDA2"), QStringList{"0"});
    e.Cerrar();
}

} // namespace
