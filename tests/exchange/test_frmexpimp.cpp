/*
 * Exercises the parcel export both through the modal window frmExpImp and directly through
 * ExportaBDIntercambio, using databases built from the program's own template. The fixture seeds a
 * small parcel database; a test exports from it and reads the resulting file back through a second
 * BDatos. Window tests queue the answers to messages and file dialogs before the click that
 * consumes them, then compare the texts shown, so the queueing order must follow the order of the
 * questions. The fault tests kill the process or fail single disk calls and require the
 * destination to hold either the earlier export or the new one, whole. Crop globals, settings and
 * the message script are state shared with the code under test, which is why tests set or clear
 * them before acting.
 */
#include "bdimportacion.h"
#include "capturas.h"
#include "cultivoprueba.h"
#include "fallodisco.h"
#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "sondapuesta.h"
#include "ventanamodal.h"
#include "vfsfallos.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/progreso.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"
#include "exchange/exportacion.h"
#include "exchange/frmemail.h"
#include "exchange/frmemailsend.h"
#include "exchange/frmexpimp.h"
#include "model/camposcultivo.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/correo.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/motivoescritura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

// Keeps the row order, so comparing the result with a list checks the sorting as well as the
// contents.
QStringList Items(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

QStringList Items(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// The day as it appears in proposed file names. The window takes the current date itself, so its
// tests need this; NombreFicheroExport receives the date as an argument and can be checked against
// a fixed one.
QString Hoy()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A parcel-campaign of another province (municipality 001), with an
// alert-network code in DATO7 and the holder in DATO2.
QString AltaParcelaEn(const QString &prov, const QString &parcela, int anio, const QString &vorn)
{
    // The two-argument arg() fills %1 and %2 together, then the next calls take %3 and %4. With
    // ("45", "T1", 2024, "4501") the row gets CODIGOPT '45-001-T1', DATO1 'Finca T1', DATO2
    // 'Titular T1' and DATO7 '4501'. The values go between SQL quotes unescaped, so a caller must
    // double any apostrophe.
    return QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TIPOPARC, "
                          "CODPARCELA_old, VERSIONDAT, TERMCATAS, MARCA, MARCA2, DATO1, DATO2, DATO7) VALUES "
                          "('%1-001-%2', '%1', '001', '%2', %3, 'PCC', 7, 'v1', '001', False, 0, 'Finca %2', "
                          "'Titular %2', '%4')")
        .arg(prov, parcela)
        .arg(anio)
        .arg(vorn);
}

// The export window of the olive crop on a parcel database of 2024: P1
// and P3 with DATO3 "A", P2 with "O'Neill" and an alert-network code, P2
// also in 2023 (marked by the user), P4 of 2025.
class FrmExpImp : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        // A fatal assertion inside a called function returns from that function alone, so without
        // this check the set-up would carry on with no crop open.
        if (HasFatalFailure())
            return;
        // Has to come before Abre, which refuses to go on while Ventanas().ExportaImprime is
        // empty.
        InstalaVentanas();
        Globales::RaizBDSistema = QStringLiteral("PVLOlivo");
        // Ties the alert-network code to DATO7, the column that the seed data below and
        // AltaParcelaEn fill in.
        Globales::CampoCodVORN = QStringLiteral("DATO7");
        Globales::RutaBDParcelas = Ruta(QStringLiteral("parcelas.mdb"));
        // A private copy of the template: some tests rename it or add triggers to it, which must
        // not reach the built program folder.
        ASSERT_TRUE(QFile::copy(QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOlivo4.MDB")),
                                Plantilla()));
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // copy that the tests needing to alter it could not write.
        QFile::setPermissions(Plantilla(), QFile::ReadOwner | QFile::WriteOwner);
        // The data offered for a search: DATO3 and the alert-network code.
        EnComun({"UPDATE X_PARCELAS SET CAMPOEXPORTA = False WHERE NoCULTIVO = 2",
                 "UPDATE X_PARCELAS SET CAMPOEXPORTA = True WHERE NoCULTIVO = 2 AND CODDATO IN ('P03', 'P07')"});
        ASSERT_TRUE(BDOlivoVacia(bd, Globales::RutaBDParcelas));
        // The doubled apostrophe stores O'Neill, which makes the search by criterion cope with a
        // quote inside a value. P1, P2 and P3 have one record each, two in D_OPC and one in
        // D_MUESTREOS, so an exported file shows which parcels' records travelled. The ZZ1 row
        // serves to prove that the lists are copied too.
        ASSERT_TRUE(EjecutaSentencias(
            bd, {AltaParcela("P1", 2024, "Uno", "A"), AltaParcela("P2", 2024, "Dos", "O''Neill"),
                 AltaParcela("P3", 2024, "Tres", "A"), AltaParcela("P2", 2023, "Dos viejo", "B", true),
                 AltaParcela("P4", 2025, "Cuatro", "A"), "UPDATE D_PARCELAS SET DATO7 = '2301' WHERE ANIO = 2024 AND "
                                                         "CODPARCELA = 'P2'",
                 AltaRegistro("D_OPC", "P1", 2024, 30, "RECOLEC", "30", "'uno'"),
                 AltaRegistro("D_MUESTREOS", "P3", 2024, 40, "MOSCA", QString(), "'tres'"),
                 AltaRegistro("D_OPC", "P2", 2024, 15, "SIEMBRA", "15", "'dos'"),
                 "INSERT INTO X_MUESTREOS (CODDATO, SELECC) VALUES ('ZZ1', 1)"}));
    }
    // Lies in the program folder in use during the test, not in CarpetaProgramaConstruida(), from
    // which SetUp copied it.
    QString Plantilla() const { return QDir(CarpetaPrograma::Ruta()).filePath(QStringLiteral("PVLOlivo4.MDB")); }

    // The earlier export, saved as guardada, put back at destino; no
    // message shown yet.
    void ReponeLaAnterior(const QString &guardada, const QString &destino)
    {
        // ConservaLaAnterior demands that no message was shown, so texts left from a previous run
        // would make the next one fail.
        Mensajes::LimpiaGuion();
        // QFile::copy never overwrites, so the old destination has to go first. The result is not
        // checked because the file may already be missing; the copy that follows is checked.
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(guardada, destino));
    }
    ResultadoExport ExportaP1YP3(const QString &destino, const OpcionesExport &o)
    {
        return ExportaBDIntercambio(bd, SeleccionBailen({QStringLiteral("P1"), QStringLiteral("P3")}), 2024,
                                    Plantilla(), destino, o, SinProgreso());
    }

    // After an export of P1 and P3 over an earlier one that a fault may
    // have stopped: the new file whole, or (true) the earlier one as it was,
    // byte for byte, and the disk's reason told.
    int noAbiertas = 0; // runs whose fault kept the new file from opening
    bool ConservaLaAnterior(const ResultadoExport &r, const QString &destino, const QString &huellaAnterior)
    {
        // Success was reported even with a fault armed, so the new file has to be complete. D_OPC
        // must hold P1 alone because P3's record belongs to D_MUESTREOS.
        if (r.Hecha && r.Fallos.isEmpty()) {
            BDatos e;
            EXPECT_EQ(e.AbrirGrupo(destino, false), 1);
            EXPECT_EQ(Integridad(e), "ok");
            EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_PARCELAS ORDER BY 1"), (QStringList{"P1", "P3"}));
            EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_OPC"), QStringList{"P1"});
            e.Cerrar();
            return false;
        }
        // Whatever was not a full success must say so: a result with Hecha set and entries in
        // Fallos is not accepted here.
        EXPECT_FALSE(r.Hecha) << qPrintable(r.Fallos.join('\n'));
        if (r.Error.contains("se ha escrito, pero no se ha podido asegurar en el disco")) {
            // The folder's sync after the rename: the new file is in place.
            BDatos e;
            EXPECT_EQ(e.AbrirGrupo(destino, false), 1);
            EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_PARCELAS ORDER BY 1"), (QStringList{"P1", "P3"}));
            e.Cerrar();
            return false;
        }
        // Compares fingerprints rather than rows, so even a change that leaves the data equal
        // counts as damage to the earlier file.
        EXPECT_EQ(Huella(destino), huellaAnterior);
        // One message says what failed and why, also when the new file
        // could not be opened.
        EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
        EXPECT_TRUE(r.Error.contains("disco") && r.Error.endsWith("Se conserva sin cambios el fichero anterior."))
            << qPrintable(r.Error);
        // Counted apart so that the callers can demand that at least one fault struck while the
        // new file was being opened. The fixture object is created anew for each test, so the
        // count starts at zero.
        if (r.Error.startsWith("Error al abrir B.Datos para exportar\r"))
            ++noAbiertas;
        // True means that the earlier file survived. Callers add this to an integer and require
        // the sum to be above zero, since a sweep in which no fault stopped the export would prove
        // nothing.
        return true;
    }

    // An empty tabla opens the plain export and "VORN" the alert-network one. The steps receive
    // the live window; tests capture their locals by reference in them and check those locals once
    // Abre has returned.
    void Abre(const QString &tabla, std::function<void(frmExpImp &)> pasos, short anio = 2024)
    {
        // Reports a window that was not registered as such, instead of letting the call below fail
        // for a less obvious reason.
        ASSERT_FALSE(Ventanas().ExportaImprime.Vacia());
        EnVentana<frmExpImp>(
            [&] {
                Ventanas().ExportaImprime(bd, QStringLiteral("Exportar"), QStringLiteral("Jaén"),
                                          QStringLiteral("Bailén"), anio, tabla);
                return 0;
            },
            std::move(pasos), &frmExpImp::cmdCancelar);
    }
};

TEST(NombreFicheroExport, EntidadProvinciaYDia)
{
    // A fixed day keeps the expected names constant.
    const QDate dia(2024, 3, 7);
    // The name is the entity, the first two letters of the province if there is one, and the day,
    // joined by underscores. Forbidden characters become underscores: "S/C" is cut to "S/" and
    // turns into "S_", giving Labor_S__2024-03-07.MDB. Without an entity there is no name at all,
    // whatever the province.
    struct Caso {
        QString entidad, provincia, nombre;
    } casos[] = {
        {"Labor", "", "Labor_2024-03-07.MDB"},
        {"Labor", "Toledo", "Labor_To_2024-03-07.MDB"},
        {"La Bor", "", "La Bor_2024-03-07.MDB"},
        {"", "Toledo", ""},
        // A province name from the data never makes a folder or a second extension.
        {"Labor", "S/C", "Labor_S__2024-03-07.MDB"},
        {"Labor", ".x", "Labor__x_2024-03-07.MDB"},
        // Windows folders refuse "|" as well.
        {"Labor|Sur", "", "Labor_Sur_2024-03-07.MDB"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NombreFicheroExport(c.entidad, c.provincia, dia), c.nombre) << qPrintable(c.entidad + c.provincia);
    // These nine characters are the ones listed in the notice that the window shows when it
    // refuses a sender. The "|" is not among them; the table above shows it being replaced when
    // the name is built.
    for (const char *malo : {"a/b", "a\\b", "a*", "a:b", "a.b", "a>", "a<", "a?", "a\"b"})
        EXPECT_FALSE(EntidadRemitenteValida(QString::fromUtf8(malo))) << malo;
    // A full stop is refused even in an ordinary abbreviation, while spaces are accepted.
    EXPECT_TRUE(EntidadRemitenteValida(QStringLiteral("Coop. Labor")) == false);
    EXPECT_TRUE(EntidadRemitenteValida(QStringLiteral("Coop Labor S A")));
}

// The address comes from the crop's own column when that holds one and from DIRCORREO otherwise; a
// province for which neither gives an address yields an empty text.
TEST_F(FrmExpImp, DireccionDeLaRedPorProvinciaYCultivo)
{
    // Rows after the shipped ones: the last row of the province is read.
    EnComun({"INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO, Olivo) VALUES ('41', 'sevilla@red.es', "
             "'olivo41@red.es')",
             "INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('23', 'viejo@red.es')",
             "INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('23', 'jaen@red.es')"});
    // Crop 2 reads the Olivo column, so olivo41 wins over the general address in the same row.
    EXPECT_EQ(DireccionCorreoProvincia("41"), "olivo41@red.es");
    // Neither inserted row for 23 fills the Olivo column, so DIRCORREO is used, and of the two
    // rows the later one counts.
    EXPECT_EQ(DireccionCorreoProvincia("23"), "jaen@red.es");
    EXPECT_EQ(DireccionCorreoProvincia("45"), "");
    // The crop number is a global that the lookup reads directly, so it is saved here and put back
    // at the end. The checks in between are EXPECTs, which do not leave the function, so a failure
    // still reaches the restoring lines.
    const short cultivo = Globales::NoCultivoActual;
    Globales::NoCultivoActual = 1;
    // Same province and same row as the first check: with crop 1 the answer changes to the general
    // address, which shows that the crop number chooses the column.
    EXPECT_EQ(DireccionCorreoProvincia("41"), "sevilla@red.es");
    Globales::NoCultivoActual = 10;
    // Horticolas in Almería reads its own column.
    Globales::CultivoRecursos = "Horticolas";
    EXPECT_EQ(DireccionCorreoProvincia("04"), "raif.almeria.horticolas@example.org");
    Globales::CultivoRecursos = "Olivo";
    Globales::NoCultivoActual = cultivo;
}

// Goes through the three search criteria in a single window session, and the later steps lean on
// the earlier ones: P1 and P3, chosen by datum, are the duplicates that the search by municipality
// must then refuse.
TEST_F(FrmExpImp, SeleccionPorCriterios)
{
    Abre(QString(), [&](frmExpImp &w) {
        EXPECT_EQ(w.windowTitle(), " Exportar Datos Parcelas Año2024");
        EXPECT_EQ(w.lblAnio()->text(), "2024");
        EXPECT_EQ(w.optCriterio(0)->text(), "Todas 2024");
        EXPECT_EQ(w.fraExpotar()->title(), "Seleccion de Parcelas a Exportar");
        EXPECT_TRUE(w.chkListasyMA()->isChecked());
        EXPECT_FALSE(w.chkClima()->isChecked());
        EXPECT_FALSE(w.chkAgendayCE()->isChecked());
        EXPECT_FALSE(w.cmdMultiExpVORN()->isVisibleTo(&w));
        // The crop has an alert-network code: the plain export's notice.
        EXPECT_TRUE(w.lblAvisoExpVORN()->isVisibleTo(&w));
        EXPECT_EQ(w.lblAvisoExpVORN()->text(),
                  "Se exportarán las parcelas con código de la red de alerta de la provincia elegida.");
        // Opens on "Por otros criterios", first datum, first value.
        EXPECT_TRUE(w.optCriterio(2)->isChecked());
        EXPECT_TRUE(w.fraCriterio(2)->isVisibleTo(&w));
        EXPECT_FALSE(w.fraCriterio(1)->isVisibleTo(&w));
        // SetUp left CAMPOEXPORTA set for P03 and P07 alone, hence two entries. The item's data is
        // the datum's number, 3 for P03.
        EXPECT_EQ(w.cmbDatParc()->count(), 2);
        EXPECT_EQ(w.cmbDatParc()->currentData().toInt(), 3);
        // The 2024 rows hold "A" twice and "O'Neill" once, which makes two distinct values. The
        // "B" belongs to a 2023 row and must not be offered.
        EXPECT_EQ(Items(w.cmbCriterio()).size(), 2);
        EXPECT_TRUE(Items(w.cmbCriterio()).contains("O'Neill"));
        w.cmbCriterio()->setCurrentIndex(Items(w.cmbCriterio()).indexOf("O'Neill"));
        // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so the
        // signal is emitted by hand; otherwise the parcel list would still show the previous
        // value's matches.
        emit w.cmbCriterio()->activated(w.cmbCriterio()->currentIndex());
        EXPECT_EQ(Items(w.lstParcelas()), QStringList{"Jaén Bailén P2 Dos"});
        EXPECT_EQ(w.lblEncontradas()->text(), "Parcelas-Año de O'Neill (1 parcelas)");
        w.cmbCriterio()->setCurrentIndex(Items(w.cmbCriterio()).indexOf("A"));
        emit w.cmbCriterio()->activated(w.cmbCriterio()->currentIndex());
        EXPECT_EQ(Items(w.lstParcelas()), (QStringList{"Jaén Bailén P1 Uno", "Jaén Bailén P3 Tres"}));
        w.cmdAddTodos()->click();
        EXPECT_EQ(Items(w.lstSelecc()), (QStringList{"Jaén Bailén P1 Uno", "Jaén Bailén P3 Tres"}));
        // The alert-network code datum offers only "Parc. VORN".
        w.cmbDatParc()->setCurrentIndex(1);
        emit w.cmbDatParc()->activated(1);
        // Instead of listing the codes one by one, this datum groups the parcels that have one. P2
        // of 2024 is the sole seeded row with a code.
        EXPECT_EQ(Items(w.cmbCriterio()), QStringList{"Parc. VORN"});
        EXPECT_EQ(Items(w.lstParcelas()), QStringList{"Jaén Bailén P2 Dos"});
        // Criterion 0: every parcel-campaign of 2024.
        w.optCriterio(0)->click();
        // The 2023 row of P2 and P4 of 2025 stay out: the window works on the campaign it was
        // opened with.
        EXPECT_EQ(Items(w.lstParcelas()),
                  (QStringList{"Jaén Bailén P1 Uno", "Jaén Bailén P2 Dos", "Jaén Bailén P3 Tres"}));
        EXPECT_EQ(w.lblEncontradas()->text(), "Todas en campaña 2024 (3 parcelas)");
        // P1 again, found by municipality: refused.
        w.optCriterio(1)->click();
        EXPECT_TRUE(w.fraCriterio(1)->isVisibleTo(&w));
        EXPECT_EQ(w.cmbProvincias()->currentText(), "Jaén");
        EXPECT_EQ(w.cmbTerminos()->currentText(), "Bailén");
        // The search by municipality is limited to the campaign as well, so P4 does not appear.
        EXPECT_EQ(w.lstParcelas()->count(), 3);
        EXPECT_EQ(w.lblEncontradas()->text(), "Parcelas en Bailén (3 parcelas)");
        Mensajes::LimpiaGuion();
        w.cmdAddTodos()->click();
        // One refusal for each duplicate, P1 and P3, and the loop goes on after them: P2 is still
        // added, as the third entry.
        EXPECT_EQ(TextosMostrados(), (QStringList{"Parcela ya Seleccionada", "Parcela ya Seleccionada"}));
        ASSERT_EQ(w.lstSelecc()->count(), 3);
        EXPECT_TRUE(w.lstSelecc()->item(2)->text().startsWith("Jaén Bailén "));
        EXPECT_TRUE(w.lstSelecc()->item(2)->text().contains("Dos"));
        // ColParcelasSel runs parallel to lstSelecc, so index 2 is P2 in both. Adding and removing
        // have to keep the two in step, since the list shows texts and the collection holds the
        // codes.
        ASSERT_EQ(w.ColParcelasSel().size(), 3);
        EXPECT_EQ(w.ColParcelasSel()[2].CodParc, "P2");
        EXPECT_EQ(w.ColParcelasSel()[2].CodProv, "23");
        EXPECT_EQ(w.ColParcelasSel()[2].CodTerm, "010");
        EXPECT_EQ(w.ColParcelasSel()[2].CodTCat, "010");
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, "frmExpImp");
        // Removing the last one makes the new last current; removing all empties.
        w.lstSelecc()->setCurrentRow(2);
        w.cmdDel()->click();
        EXPECT_EQ(w.lstSelecc()->count(), 2);
        // With row 2 gone from three entries, the current row falls back to 1, so a further click
        // on cmdDel would have something to act on.
        EXPECT_EQ(w.lstSelecc()->currentRow(), 1);
        EXPECT_EQ(w.ColParcelasSel().size(), 2);
        w.cmdDelTodos()->click();
        EXPECT_EQ(w.lstSelecc()->count(), 0);
        EXPECT_TRUE(w.ColParcelasSel().isEmpty());
        Mensajes::LimpiaGuion();
        w.cmdTerminar()->click();
        // This is the sole message, so the empty selection is caught before the sender prompt,
        // although no sender has been stored in this test.
        EXPECT_EQ(TextosMostrados(), QStringList{"Debe seleccionar al menos una parcela."});
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);
    });
}

// The plain export: sender prompt, proposed name, exchange database with
// the chosen parcel-campaigns and their records; the user's marks stay.
TEST_F(FrmExpImp, ExportaLaSeleccionYRespetaLasMarcas)
{
    QDir().mkpath(Ruta("salida"));
    const QString destino = Ruta("salida/Labor.MDB");
    QStringList mensajes;
    DialogoArchivo::Llamada dialogo;
    Abre(QString(), [&](frmExpImp &w) {
        w.optCriterio(0)->click();
        // Rows 0 and 2 are P1 and P3; P2 is skipped so that its absence from the file can be
        // checked.
        w.lstParcelas()->setCurrentRow(0);
        w.cmdAdd()->click();
        w.lstParcelas()->setCurrentRow(2);
        w.cmdAdd()->click();
        // Another user changes P1 while the window is open.
        OtroUsuario(bd.Ruta(), {"UPDATE D_PARCELAS SET DATO1 = 'Uno nuevo' WHERE CODPARCELA = 'P1' AND ANIO = 2024"});
        Mensajes::LimpiaGuion();
        // Yes agrees to name a sender and No declines the mail. "Lab.or" is refused because of its
        // full stop, so the prompt comes back and takes "Labor" from the queue.
        Mensajes::Responde(Mensajes::vbYes);
        Mensajes::Responde(Mensajes::vbNo);
        Mensajes::RespondeTexto("Lab.or");
        Mensajes::RespondeTexto("Labor");
        DialogoArchivo::RespondeRuta(destino);
        w.cmdTerminar()->click();
        mensajes = TextosMostrados();
        dialogo = DialogoArchivo::Llamadas().last();
        // The plain export leaves the window open with the selection kept, so the user can export
        // again; the multiple alert-network export closes it.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.lstSelecc()->count(), 2);
    });
    EXPECT_EQ(mensajes, (QStringList{"No hay un nombre de entidad remitente predeterminado para los ficheros "
                                     "exportados. ¿Asignar uno ahora?",
                                     "Entidad Remitente:", "No se admiten los caracteres / \\ * : ? < > . \"",
                                     "Entidad Remitente:",
                                     "¿Enviar el fichero exportado a alguna dirección de correo electrónico?",
                                     "Exportación Terminada"}));
    EXPECT_EQ(dialogo.titulo, "Base datos Exportación");
    EXPECT_EQ(dialogo.nombre, "Labor_" + Hoy() + ".MDB");
    EXPECT_EQ(dialogo.filtro, "Base Datos (*.MDB)|*.MDB");
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "EntidadRemit"), "Labor");
    // The folder of the chosen file is remembered with its trailing slash.
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "defPathComExport"), Ruta("salida") + "/");
    // The user's marks, as they were.
    EXPECT_EQ(Filas("SELECT CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True"), QStringList{"P2|2023"});
    // A write from another connection must still get through, which a transaction left open by the
    // export could prevent.
    OtroUsuario(bd.Ruta(), {"UPDATE D_PARCELAS SET DATO3 = 'libre' WHERE CODPARCELA = 'P4'"});

    BDatos e;
    ASSERT_EQ(e.AbrirGrupo(destino, false), 1);
    EXPECT_EQ(FilasTexto(e, "SELECT CODIGOPT, ANIO, DATO1, DATO3, MARCA, CODPARCELA_old FROM D_PARCELAS ORDER BY 1"),
              (QStringList{"23-010-P1|2024|Uno nuevo|A|-1|2", "23-010-P3|2024|Tres|A|-1|2"}));
    // P2's SIEMBRA record is in the same source table and campaign, so its absence shows that
    // records are filtered by the chosen parcels.
    EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA, DIAJUL, TIPOMUESTREO, DATO1 FROM D_OPC"),
              QStringList{"P1|30|RECOLEC|uno"});
    EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA, DIAJUL, TIPOMUESTREO, DATO1 FROM D_MUESTREOS"),
              QStringList{"P3|40|MOSCA|tres"});
    // ZZ1 was added to the source and arrives because the lists option is ticked when the window
    // opens.
    EXPECT_EQ(FilasTexto(e, "SELECT COUNT(*) FROM X_MUESTREOS WHERE CODDATO = 'ZZ1'"), QStringList{"1"});
    EXPECT_EQ(Integridad(e), "ok");
    e.Cerrar();
    // The export is built under this suffix and takes its final name at the end, so nothing may
    // remain under it.
    EXPECT_FALSE(QFile::exists(destino + ".parcial"));
}

// Nothing is lost or half made: a cancelled dialog, a "No" to replacing,
// the open database itself, a missing template.
TEST_F(FrmExpImp, UnFicheroExistenteSoloSeReemplazaConLaCopiaEntera)
{
    // With a sender stored, the prompt for one does not appear and cannot use up the answers
    // queued for the overwrite question.
    Ajustes::SaveSetting("Parvel", "Olivo", "EntidadRemit", "Labor");
    const QString destino = Ruta("previo.MDB");
    {
        // Plain text is enough as an earlier file: the cases must leave it untouched, so it never
        // has to open as a database.
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("exportación anterior");
    }
    // One case picks the open parcel database as the destination and answers Yes to replacing it;
    // the fingerprint proves that it was not overwritten even so.
    const QString huellaBD = Huella(bd.Ruta());
    struct Caso {
        QString nombre;
        QString ruta;     // "" cancels the dialog
        int reemplazar;   // answer to the overwrite question, 0 none asked
        bool sinPlantilla;
        QStringList mensajes;
    } casos[] = {
        {"cancelado", "", 0, false, {}},
        {"no reemplazar", destino, Mensajes::vbNo, false, {}},
        {"la base abierta", bd.Ruta(), Mensajes::vbYes, false, {}},
        {"sin plantilla", destino, Mensajes::vbYes, true, {"Falta fichero: \r" + Plantilla() + "\rpara exportar"}},
    };
    Abre(QString(), [&](frmExpImp &w) {
        w.optCriterio(0)->click();
        w.cmdAddTodos()->click();
        for (const Caso &c : casos) {
            if (c.sinPlantilla) {
                // Moved aside rather than deleted, so that the same file can be put back once the
                // case has been checked.
                ASSERT_TRUE(QFile::rename(Plantilla(), Plantilla() + ".aparte"));
            }
            Mensajes::LimpiaGuion();
            if (c.reemplazar)
                Mensajes::Responde(c.reemplazar);
            // With no path queued, the file dialog behaves as cancelled.
            if (!c.ruta.isEmpty())
                DialogoArchivo::RespondeRuta(c.ruta);
            w.cmdTerminar()->click();
            QStringList avisos;
            for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
                if (!(m.estilo & Mensajes::vbQuestion))
                    avisos << m.texto;
            EXPECT_EQ(avisos, c.mensajes) << qPrintable(c.nombre);
            if (c.sinPlantilla) {
                EXPECT_EQ(Mensajes::Mostrados().last().estilo, Mensajes::vbCritical);
                QFile::rename(Plantilla() + ".aparte", Plantilla());
            }
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Read again after each case, so a failure names the case that altered the file.
            EXPECT_EQ(QString::fromUtf8(f.readAll()), "exportación anterior") << qPrintable(c.nombre);
        }
    });
    EXPECT_EQ(Huella(bd.Ruta()), huellaBD);
    EXPECT_EQ(Filas("SELECT CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True"), QStringList{"P2|2023"});
}

// A parcel-campaign the copy cannot take is told, and the run does not say
// it ended well.
TEST_F(FrmExpImp, UnaExportacionIncompletaNoSeDaPorTerminada)
{
    Ajustes::SaveSetting("Parvel", "Olivo", "EntidadRemit", "Labor");
    {
        BDatos t;
        ASSERT_EQ(t.AbrirGrupo(Plantilla(), false), 1);
        // The export starts from a copy of this template, so the refusal travels into the new
        // file. P2 has the single SIEMBRA record; P1 and P3 are copied normally, which makes the
        // result partial rather than a complete failure.
        ASSERT_TRUE(RehusaTipo(t, "D_OPC", "SIEMBRA"));
        t.Cerrar();
    }
    QStringList mensajes;
    Abre(QString(), [&](frmExpImp &w) {
        w.optCriterio(0)->click();
        w.cmdAddTodos()->click();
        Mensajes::LimpiaGuion();
        DialogoArchivo::RespondeRuta(Ruta("incompleta.MDB"));
        w.cmdTerminar()->click();
        mensajes = TextosMostrados();
    });
    // Exactly one message: neither the offer to send the file nor "Exportación Terminada" may
    // follow an incomplete export. It is an ASSERT because the next check reads element 0.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("La exportación no se ha completado. No se ha podido exportar:\rParcela "
                                       "23-010-P2 (2024): "))
        << qPrintable(mensajes[0]);
    EXPECT_EQ(Filas("SELECT CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True"), QStringList{"P2|2023"});
}

// The optional tables, table by table, straight from the export routine.
// The exported file is handed over as one file: nothing beside it, in the
// rollback journal's mode (which a reader opens with no file beside it).
TEST_F(FrmExpImp, TablasOpcionalesUnaAUna)
{
    // CE-1 is linked to P1 through DATO5 and CE-2 is linked to no parcel, so only CE-1 should
    // travel.
    ASSERT_TRUE(EjecutaSentencias(
        bd, {"UPDATE D_PARCELAS SET DATO5 = 'CE-1' WHERE CODPARCELA = 'P1' AND ANIO = 2024",
             "INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('CE-1', 2024)",
             "INSERT INTO D_CUADERNOS (CODIGO, ANIO) VALUES ('CE-2', 2024)",
             "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1) VALUES ('Pepe', 3, 'X1', 'Pepe')",
             "INSERT INTO D_OPIs (CODOPI, AÑOC) VALUES ('OPI-1', 2024)",
             "INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT) VALUES ('X1', 2024, 'Pozo', "
             "'23-010-P1')"}));
    const QList<clParametros> sel = SeleccionBailen({QStringLiteral("P1")});
    struct Caso {
        bool agenda;
        QStringList cuadernos, agendaFilas, opis, pozos;
    } casos[] = {
        {false, {}, {}, {}, {}},
        {true, {"CE-1"}, {"Pepe|3|X1"}, {"OPI-1|2024"}, {"X1|Pozo"}},
    };
    for (const Caso &c : casos) {
        OpcionesExport o;
        o.AgendaCuadernos = c.agenda;
        // One file per case, so neither run replaces the other's result.
        const QString destino = Ruta(c.agenda ? "con.MDB" : "sin.MDB");
        const ResultadoExport r = ExportaBDIntercambio(bd, sel, 2024, Plantilla(), destino, o, SinProgreso());
        ASSERT_TRUE(r.Hecha) << qPrintable(r.Error);
        EXPECT_TRUE(r.Fallos.isEmpty()) << qPrintable(r.Fallos.join('\n'));
        // Looked for before the file is opened below, because opening a database may itself create
        // files beside it.
        for (const char *cola : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(destino + QLatin1String(cola))) << cola;
        // In SQLite's file header 1 stands for the rollback journal; a database left in
        // write-ahead mode would have 2.
        EXPECT_EQ(ModoCabecera(destino), 1);
        BDatos e;
        ASSERT_EQ(e.AbrirGrupo(destino, false), 1);
        EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_PARCELAS"), QStringList{"P1"});
        EXPECT_EQ(FilasTexto(e, "SELECT CODIGO FROM D_CUADERNOS"), c.cuadernos);
        EXPECT_EQ(FilasTexto(e, "SELECT CODIGO, TIPODATO, DATOCLAVE FROM D_AGENDA2"), c.agendaFilas);
        EXPECT_EQ(FilasTexto(e, "SELECT CODOPI, AÑOC FROM D_OPIs"), c.opis);
        EXPECT_EQ(FilasTexto(e, "SELECT CifNifEXPL, DESCPUNTO FROM ExplPtoAGUA"), c.pozos);
        e.Cerrar();
    }
}

// An export over an earlier one at the path the user gave: killed at any
// moment, that file is the earlier export or the new one, whole, and the
// parcel database keeps its marks.
TEST_F(FrmExpImp, MatadoEnMedioNoQuedaNadaAMedias)
{
    // The child's own fixture folder is not the parent's: the path comes
    // from the parent's parcel database.
    const auto destinoDe = [](const QString &parcelas) {
        return QFileInfo(parcelas).dir().filePath(QStringLiteral("matado.MDB"));
    };
    OpcionesExport o;
    o.AgendaCuadernos = o.Listas = true;
    const QList<clParametros> nueva = SeleccionBailen({QStringLiteral("P1"), QStringLiteral("P3")});
    // The child process does its work in here, while the rest of the test is the parent's.
    // Failures are thrown as exceptions so that a child that cannot export stops instead of
    // carrying on.
    EscribeSiEsHijo([&](const QString &ruta, int) {
        // Static, so the database is opened on the first call and reused by later ones.
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        if (!ExportaBDIntercambio(b, nueva, 2024, Plantilla(), destinoDe(ruta), o, SinProgreso()).Hecha)
            throw std::runtime_error("no se exporta");
    });
    const QString destino = destinoDe(Globales::RutaBDParcelas);
    // The earlier export holds P3 alone and the new one P1 and P3, so the rows found afterwards
    // tell which of the two files is in place.
    ASSERT_TRUE(ExportaBDIntercambio(bd, SeleccionBailen({QStringLiteral("P3")}), 2024, Plantilla(), destino, o,
                                     SinProgreso())
                    .Hecha);
    // The child writes to this same database, so the parent lets go of its own connection first.
    CierraSiAbierta(bd);
    EXPECT_GE(MataEnMedio(Globales::RutaBDParcelas, 8,
                          [&](BDatos &b) {
                              EXPECT_EQ(FilasTexto(b, "SELECT CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True"),
                                        QStringList{"P2|2023"});
                              BDatos e;
                              ASSERT_EQ(e.AbrirGrupo(destino, false), 1);
                              EXPECT_EQ(Integridad(e), "ok");
                              const QStringList parcelas = FilasTexto(e, "SELECT CODPARCELA FROM D_PARCELAS ORDER BY 1");
                              // P3's record is in D_MUESTREOS, so the earlier export has an empty
                              // D_OPC, while the new one has P1's record there. Checking both
                              // tables together catches a file that mixes the two exports.
                              if (parcelas == QStringList{"P3"}) {
                                  EXPECT_TRUE(FilasTexto(e, "SELECT CODPARCELA FROM D_OPC").isEmpty());
                              } else {
                                  EXPECT_EQ(parcelas, (QStringList{"P1", "P3"}));
                                  EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_OPC"), QStringList{"P1"});
                              }
                              e.Cerrar();
                          }),
              2);
}

// The same export under a disk fault at each of its calls: the earlier
// export stays as it was, byte for byte, and the failure is told; or the
// new one is in place, whole. The parcel database keeps its rows and marks.
TEST_F(FrmExpImp, FalloDeDiscoConservaLaExportacionAnterior)
{
    OpcionesExport o;
    o.AgendaCuadernos = o.Listas = true;
    const QString destino = Ruta("anterior.MDB");
    ASSERT_TRUE(
        ExportaBDIntercambio(bd, SeleccionBailen({QStringLiteral("P3")}), 2024, Plantilla(), destino, o, SinProgreso())
            .Hecha);
    const QString huellaAnterior = Huella(destino);
    // Every run may replace the destination, so a pristine copy is kept to start the next one from
    // the same bytes that the fingerprint was taken from.
    const QString guardada = Ruta("anterior.guardada");
    ASSERT_TRUE(QFile::copy(destino, guardada));
    const QStringList parcelasAntes = Filas("SELECT CODIGOPT, ANIO, DATO1, MARCA FROM D_PARCELAS ORDER BY 1, 2");
    ResultadoExport r;
    int conservadas = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // Cleared so that a run is never judged by the result of the one before.
            r = ResultadoExport();
            ReponeLaAnterior(guardada, destino);
        },
        [&] { r = ExportaP1YP3(destino, o); },
        [&](int n) {
            // Adds the number of the failing call to any failure message, without which a failed
            // check could not be tied to its run.
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), "ok");
            EXPECT_EQ(Filas("SELECT CODIGOPT, ANIO, DATO1, MARCA FROM D_PARCELAS ORDER BY 1, 2"), parcelasAntes);
            EXPECT_FALSE(QFile::exists(destino + ".parcial"));
            conservadas += ConservaLaAnterior(r, destino, huellaAnterior);
        });
    // Lower bounds that keep the test from passing idly: the sweep must have reached a fair number
    // of calls, some faults must have stopped the export, and at least one must have struck during
    // the opening.
    EXPECT_GT(llamadas, 20);
    EXPECT_GT(conservadas, 0);
    EXPECT_GT(noAbiertas, 0);
}

// The same export with the system's file calls in the user's folder
// failing once, at each of them (spread), for a full disk and an
// input/output error: the copy of the template, the engine's writes and
// syncs, the close and the rename over the earlier file. That file stays as
// it was, byte for byte, with the reason told, or the new one is in place,
// whole; nothing is left beside it.
TEST_F(FrmExpImp, FalloDelSistemaDeArchivosConservaLaExportacionAnterior)
{
    OpcionesExport o;
    o.AgendaCuadernos = o.Listas = true;
    // A folder with nothing else in it, which allows the whole listing to be compared below. The
    // saved copy is kept outside for the same reason.
    const QString carpeta = Ruta("envios");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = carpeta + "/anterior.MDB";
    ASSERT_TRUE(
        ExportaBDIntercambio(bd, SeleccionBailen({QStringLiteral("P3")}), 2024, Plantilla(), destino, o, SinProgreso())
            .Hecha);
    const QString guardada = Ruta("anterior.guardada");
    ASSERT_TRUE(QFile::copy(destino, guardada));
    const QString huellaAnterior = Huella(destino);
    const QStringList parcelasAntes = Filas("SELECT CODIGOPT, ANIO, DATO1, MARCA FROM D_PARCELAS ORDER BY 1, 2");
    ResultadoExport r;
    int conservadas = 0;
    const int llamadas = FalloDisco::Recorre(
        carpeta, [&] { ReponeLaAnterior(guardada, destino); }, [&] { r = ExportaP1YP3(destino, o); },
        [&](int n, int error) {
            SCOPED_TRACE(QStringLiteral("llamada %1, errno %2").arg(n).arg(error).toStdString());
            EXPECT_EQ(Filas("SELECT CODIGOPT, ANIO, DATO1, MARCA FROM D_PARCELAS ORDER BY 1, 2"), parcelasAntes);
            // Hidden and system files are listed too, so a leftover partial file or journal would
            // show up whatever its name.
            EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"anterior.MDB"});
            conservadas += ConservaLaAnterior(r, destino, huellaAnterior);
        });
    EXPECT_GT(llamadas, 10);
    EXPECT_GT(conservadas, 0);
    EXPECT_GT(noAbiertas, 0);
    // The call before the last (the folder's close) is its sync after the
    // rename: its failure is told, not taken for a whole export.
    ReponeLaAnterior(guardada, destino);
    // If the sweep counted 30 calls, this arms the 29th: the 30th is the close of the folder and
    // the one before it is its sync.
    FalloDisco::Arma(carpeta, llamadas - 1, EIO);
    r = ExportaP1YP3(destino, o);
    EXPECT_TRUE(FalloDisco::Fallado());
    // Disarmed before the file is read back, so that the checks do not run into the fault
    // themselves.
    FalloDisco::Desarma();
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(r.Error, "El fichero " + destino + " se ha escrito, pero no se ha podido asegurar en el disco: "
                           + MotivoError(EIO, carpeta) + ". Repita la exportación.");
    // False because the new export is in place. The helper recognises this outcome by the message
    // and checks that the file holds P1 and P3.
    EXPECT_FALSE(ConservaLaAnterior(r, destino, huellaAnterior));
}

// The alert-network export: one file per province with an address, without
// personal data; a province without address is told and passed over.
TEST_F(FrmExpImp, RedDeAlertaUnFicheroPorProvincia)
{
    Ajustes::SaveSetting("Parvel", "Olivo", "EntidadRemit", "Labor");
    EnComun({"INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('23', 'jaen@red.es')",
             "INSERT INTO Z_CORREOS (CODPROVINCIA, DIRCORREO) VALUES ('45', 'toledo@red.es')"});
    // C1 is in a province left without an address, T2 has an empty code and must be left out, and
    // P2 is given a holder's name so that there is something personal to remove from the Jaén
    // file.
    ASSERT_TRUE(EjecutaSentencias(bd, {AltaParcelaEn("26", "C1", 2024, "2601"), AltaParcelaEn("45", "T1", 2024, "4501"),
                                       AltaParcelaEn("45", "T2", 2024, ""), "UPDATE D_PARCELAS SET DATO2 = 'Titular' "
                                                                            "WHERE CODPARCELA = 'P2'"}));
    QStringList provincias, mensajes, nombres, envios;
    bool visible = true;
    AlMostrarse<frmEmailSend> envio;
    // Answers every showing of the send dialog, which appears once for each file sent.
    envio.Siempre([&](frmEmailSend &m) {
        envios << m.lblPara()->text() + "|" + m.txtMsg()->toPlainText();
        m.cmdAceptarMsg()->click();
    });
    Abre("VORN", [&](frmExpImp &w) {
        EXPECT_TRUE(w.cmdMultiExpVORN()->isVisibleTo(&w));
        EXPECT_FALSE(w.chkAgendayCE()->isEnabled());
        EXPECT_FALSE(w.chkListasyMA()->isEnabled());
        EXPECT_FALSE(w.chkListasyMA()->isChecked());
        EXPECT_FALSE(w.optCriterio(0)->isEnabled());
        EXPECT_FALSE(w.fraCriterio(2)->isEnabled());
        EXPECT_EQ(w.lblCriterio3()->text(), "de Provincia:");
        // Both lines of the shipped notice.
        EXPECT_EQ(w.lblAvisoExpVORN()->text(), "Envíe el fichero generado a la red de alerta de su provincia.\n"
                                               "El fichero no lleva datos personales ni comerciales: solo las parcelas "
                                               "con código de la red de alerta.");
        provincias = Items(w.cmbCriterio());
        GuardaCaptura(w, "frmExpImp_VORN");
        Mensajes::LimpiaGuion();
        // The paths are used up in the order of the combo box. La Rioja never gets as far as the
        // file dialog, so a path queued for it would go to another province and shift those after
        // it.
        for (const QString &p : provincias)
            if (p != "La Rioja")
                DialogoArchivo::RespondeRuta(Ruta("vorn_" + p.left(2) + ".MDB"));
        // One Yes for each file's offer to send it, to Jaén and to Toledo.
        Mensajes::Responde(Mensajes::vbYes);
        Mensajes::Responde(Mensajes::vbYes);
        w.cmdMultiExpVORN()->click();
        mensajes = TextosMostrados();
        for (const DialogoArchivo::Llamada &l : DialogoArchivo::Llamadas())
            nombres << l.nombre;
        // Read while the window still exists; it is not available once Abre has returned.
        visible = w.isVisible();
    });
    EXPECT_FALSE(visible);
    ASSERT_EQ(provincias.size(), 3);
    EXPECT_TRUE(provincias.contains("Jaén"));
    EXPECT_TRUE(provincias.contains("La Rioja"));
    EXPECT_TRUE(provincias.contains("Toledo"));
    EXPECT_EQ(mensajes.count("No hay dirección de correo para esta provincia"), 1);
    // Each file offered to its province's address, and handed over with it.
    EXPECT_EQ(mensajes.count("enviar a jaen@red.es"), 1);
    EXPECT_EQ(mensajes.count("enviar a toledo@red.es"), 1);
    // Sorted because what matters is which file goes to which address, not the order of the
    // provinces.
    envios.sort();
    EXPECT_EQ(envios, (QStringList{"jaen@red.es|Datos Parvel Labor Jaén", "toledo@red.es|Datos Parvel Labor Toledo"}));
    QStringList adjuntos;
    // Argument 6 is compared with the attached file's path and argument 7 with the address.
    // value() gives an empty text when the list is shorter, so a malformed call fails the
    // comparison instead of crashing.
    for (const Correo::Llamada &l : Correo::Llamadas())
        adjuntos << l.Argumentos.value(6) + "|" + l.Argumentos.value(7);
    adjuntos.sort();
    EXPECT_EQ(adjuntos, (QStringList{Ruta("vorn_Ja.MDB") + "|jaen@red.es", Ruta("vorn_To.MDB") + "|toledo@red.es"}));
    // One notice per file written, followed by a single closing one for the whole run.
    EXPECT_EQ(mensajes.count("Exportación Terminada"), 2);
    EXPECT_EQ(mensajes.last(), "Operación terminada");
    EXPECT_TRUE(nombres.contains("Labor_Ja_" + Hoy() + ".MDB"));
    EXPECT_TRUE(nombres.contains("Labor_To_" + Hoy() + ".MDB"));
    EXPECT_FALSE(QFile::exists(Ruta("vorn_La.MDB")));
    BDatos e;
    ASSERT_EQ(e.AbrirGrupo(Ruta("vorn_To.MDB"), false), 1);
    // T1 was inserted with DATO2 'Titular T1', which is no longer there, while its alert-network
    // code in DATO7 is kept. T2, from the same province but without a code, is missing.
    EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA, DATO7, DATO2 FROM D_PARCELAS"), QStringList{"T1|4501|~"});
    e.Cerrar();
    ASSERT_EQ(e.AbrirGrupo(Ruta("vorn_Ja.MDB"), false), 1);
    EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA, DATO2 FROM D_PARCELAS"), QStringList{"P2|~"});
    e.Cerrar();
}

// The plain export offered by mail: the recipient dialog with the last
// address, then the message with the file; a cancelled dialog sends nothing.
TEST_F(FrmExpImp, ElFicheroExportadoSeEnviaAlDestinatarioElegido)
{
    Ajustes::SaveSetting("Parvel", "Olivo", "EntidadRemit", "Labor");
    Ajustes::SaveSetting("Parvel", "Olivo", "defEmailExport", "bea@x.es");
    // The address book is emptied first so that Ana and Bea are the sole recipients and index 0 is
    // Ana.
    ASSERT_TRUE(EjecutaSentencias(bd, {"DELETE FROM D_AGENDA2",
                                       "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO11) VALUES ('Ana', 24, "
                                       "'Ana', 'ana@x.es')",
                                       "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO11) VALUES ('Bea', 24, "
                                       "'Bea', 'bea@x.es')"}));
    const QString destino = Ruta("enviado.MDB");
    AlMostrarse<frmeMail> destinatario;
    AlMostrarse<frmEmailSend> envio;
    QString preseleccion, adjunto, asunto;
    // Queued for one showing only, so in the second export the recipient dialog goes unanswered
    // and counts as cancelled.
    destinatario.Luego([&](frmeMail &d) {
        // Noted before anything is changed: Bea is preselected because hers was the last address
        // used, and the stored sender is filled in.
        preseleccion = d.icmbDestinos()->currentText() + "|" + d.txtRemitente()->text();
        d.icmbDestinos()->setCurrentIndex(0);
        // Changes the sender for this message; the subject checked below has to follow this text
        // and not the stored "Labor".
        d.txtRemitente()->setText("Coop Labor");
        d.cmdAceptar()->click();
    });
    envio.Luego([&](frmEmailSend &m) {
        adjunto = m.txtAdjunto()->text();
        asunto = m.txtAsunto()->text();
        m.cmdAceptarMsg()->click();
    });
    QStringList mensajes, segundo;
    Abre(QString(), [&](frmExpImp &w) {
        w.optCriterio(0)->click();
        w.lstParcelas()->setCurrentRow(0);
        w.cmdAdd()->click();
        Mensajes::LimpiaGuion();
        DialogoArchivo::RespondeRuta(destino);
        Mensajes::Responde(Mensajes::vbYes);
        w.cmdTerminar()->click();
        mensajes = TextosMostrados();
        // Again, the recipient dialog cancelled (no queued answer).
        Correo::LimpiaGuion();
        Mensajes::LimpiaGuion();
        DialogoArchivo::RespondeRuta(destino);
        // The file exists by now, so the first Yes accepts replacing it and the second accepts the
        // mail.
        Mensajes::Responde(Mensajes::vbYes);
        Mensajes::Responde(Mensajes::vbYes);
        w.cmdTerminar()->click();
        segundo = TextosMostrados();
    });
    EXPECT_EQ(preseleccion, "Bea:  <bea@x.es>|Labor");
    EXPECT_EQ(adjunto, destino);
    EXPECT_EQ(asunto, "Datos Parvel Coop Labor");
    EXPECT_EQ(mensajes, (QStringList{"¿Enviar el fichero exportado a alguna dirección de correo electrónico?",
                                     "Exportación Terminada"}));
    // Sending to Ana makes hers the remembered address, in place of Bea's.
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "defEmailExport"), "ana@x.es");
    EXPECT_EQ(destinatario.mostrados, 2);
    EXPECT_EQ(envio.mostrados, 1);
    EXPECT_TRUE(Correo::Llamadas().isEmpty());
    // The mail question is the last thing shown: after the cancelled dialog neither the send
    // window nor "Exportación Terminada" follows.
    EXPECT_EQ(segundo.last(), "¿Enviar el fichero exportado a alguna dirección de correo electrónico?");
    // Cancelling the mail does not undo the export; the file stays where the user asked for it.
    BDatos e;
    ASSERT_EQ(e.AbrirGrupo(destino, false), 1);
    EXPECT_EQ(FilasTexto(e, "SELECT CODPARCELA FROM D_PARCELAS"), QStringList{"P1"});
    e.Cerrar();
}

// A clean-up of personal data that fails leaves no file to send.
TEST_F(FrmExpImp, SinLimpiezaDeDatosPrivadosNoHayFichero)
{
    {
        BDatos t;
        ASSERT_EQ(t.AbrirGrupo(Plantilla(), false), 1);
        // The trigger fires on updates and not on inserts, so the rows are copied in and the later
        // step that blanks the personal columns is the one that aborts. The export works on a copy
        // of this template and so inherits the trigger.
        ASSERT_TRUE(EjecutaSentencias(t, {"CREATE TRIGGER rehusa BEFORE UPDATE ON D_PARCELAS BEGIN SELECT "
                                          "RAISE(ABORT, 'disco lleno'); END"}));
        t.Cerrar();
    }
    const QList<clParametros> sel = SeleccionBailen({QStringLiteral("P2")});
    OpcionesExport o;
    o.SinDatosPrivados = true;
    Mensajes::LimpiaGuion();
    const ResultadoExport r = ExportaBDIntercambio(bd, sel, 2024, Plantilla(), Ruta("vorn.MDB"), o, SinProgreso());
    EXPECT_FALSE(r.Hecha);
    // Neither the final name nor the partial one may exist, since a file left under either would
    // still carry the personal data.
    EXPECT_FALSE(QFile::exists(Ruta("vorn.MDB")));
    EXPECT_FALSE(QFile::exists(Ruta("vorn.MDB.parcial")));
    ASSERT_FALSE(TextosMostrados().isEmpty());
    // The export routine shows this reason itself, as no window takes part in this test.
    EXPECT_TRUE(TextosMostrados()[0].startsWith("No se han podido borrar los datos personales"));
}

} // namespace
