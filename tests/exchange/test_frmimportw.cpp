/*
 * Runs the import window against real database files: a target that stays open in the fixture and
 * a source chosen by path through a scripted file dialog. A test opens the window through the
 * registry, works its controls from a lambda, and then reads the target's tables to see what came
 * in. The source must be chosen and accepted before the import can finish. Stored settings and the
 * list of shown messages are shared state, so settings are written before the window opens and
 * messages are cleared just before the action being checked.
 */
#include "bdimportacion.h"
#include "capturas.h"
#include "cultivoprueba.h"
#include "huellas.h"
#include "mensajesmostrados.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "exchange/frmimportw.h"
#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>


namespace {

// The import window of the working window's command, on an olive parcel
// database (the target, with P1 of 2024) and a source of four
// parcel-campaigns.
class FrmImportW : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        // The target is made first; the source is then filled so that P1 of 2024 exists in both
        // with different names and operations, which tells replacing from adding.
        Abre(2, QStringLiteral("Olivo"), QStringLiteral("PVLOlivo4.MDB"));
        if (HasFatalFailure())
            return;
        BDatos origen;
        ASSERT_TRUE(BDOlivoVacia(origen, Fuente()));
        // P2 appears in two years, so parcel and year together make a row of the list: three codes
        // give four entries. Only P1 and P2 of 2024 have operations.
        ASSERT_TRUE(EjecutaSentencias(
            origen, {AltaParcela("P1", 2024, "Uno origen", "B", true), AltaParcela("P2", 2024, "Dos", "D"),
                     AltaParcela("P2", 2023, "Dos", "D"), AltaParcela("P3", 2024, "Tres", "T"),
                     AltaRegistro("D_OPC", "P1", 2024, 30, "RECOLEC", "30", "'origen'"),
                     AltaRegistro("D_OPC", "P2", 2024, 15, "SIEMBRA", "15", "'dos'")}));
        // Closed here because the window is given just the path and opens the file itself.
        origen.Cerrar();
    }
    // Sets the crop and builds the target from the empty database named in vacia; the horticolas
    // fixture uses it too. It can stop on a fatal failure, so callers check HasFatalFailure before
    // going on.
    void Abre(short n, const QString &clave, const QString &vacia)
    {
        AbreCultivo(n, clave, false);
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        ASSERT_TRUE(BDOlivoVacia(bd, Ruta(QStringLiteral("parcelas.mdb")), vacia));
        ASSERT_TRUE(EjecutaSentencias(bd, {AltaParcela("P1", 2024, "Uno destino", "A"),
                                           AltaRegistro("D_OPC", "P1", 2024, 10, "LABOREO", "10", "'destino'")}));
    }
    QString Fuente() const { return Ruta(QStringLiteral("fuente.mdb")); }

    // Opens the window through the registry and runs pasos on it.
    short Importa(std::function<void(frmImportW &)> pasos)
    {
        // The registry entry is filled by InstalaVentanas, so this fails clearly if the window was
        // not installed.
        EXPECT_FALSE(Ventanas().ImportaParvel.Vacia());
        // Some steps end with the window still open; the cancel button is handed over as the way
        // to close it. The result is 1 once the last source chosen was accepted, even if nothing
        // was imported, and 0 if it was refused.
        return EnVentana<frmImportW>([this] { return Ventanas().ImportaParvel(bd); }, std::move(pasos),
                                     &frmImportW::cmdCancelar);
    }
    // The answer has to be queued before the click, since the click is what asks for the file. An
    // empty path stands for a cancelled choice.
    static void Elige(frmImportW &w, const QString &ruta)
    {
        DialogoArchivo::RespondeRuta(ruta);
        w.cmdFichero()->click();
    }
    // The texts in list order; the tests rely on that order when they mark entries by index.
    static QStringList Items(const frmImportW &w)
    {
        QStringList r;
        for (int i = 0; i < w.lstParcelas()->count(); ++i)
            r << w.lstParcelas()->item(i)->text();
        return r;
    }
};

TEST_F(FrmImportW, ImportaLasParcelasMarcadasDeOtraBase)
{
    // Compared again at the end: importing must leave the source file unchanged.
    const QString huella = Huella(Fuente());
    QStringList mensajes;
    const short r = Importa([&](frmImportW &w) {
        EXPECT_EQ(w.windowTitle(), "Parvel: Importación de Datos");
        // No rule stored: only what is new.
        EXPECT_TRUE(w.optMachaca(2)->isChecked());
        EXPECT_EQ(w.lblInfoMI()->text(),
                  "   Sólo se importarán las nuevas fechas de datos muestreos, tratamientos, operaciones y análisis.");
        EXPECT_FALSE(w.fraCiclos()->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdAyuda()->isEnabled());
        for (QCheckBox *c : {w.chkAgendayExpl(), w.chkCE(), w.chkListasyMA(), w.chkClima()})
            EXPECT_FALSE(c->isChecked());
        Elige(w, Fuente());
        EXPECT_EQ(w.lblFichero()->text(), Fuente());
        EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, "Base Datos Parvel " + Globales::TituloCultivo);
        // Every year, the source's marks cleared.
        EXPECT_EQ(Items(w), (QStringList{"Jaén Bailén:  23 010 P1 - Uno origen - 2024",
                                         "Jaén Bailén:  23 010 P2 - Dos - 2023", "Jaén Bailén:  23 010 P2 - Dos - 2024",
                                         "Jaén Bailén:  23 010 P3 - Tres - 2024"}));
        for (int i = 0; i < w.lstParcelas()->count(); ++i)
            EXPECT_EQ(w.lstParcelas()->item(i)->checkState(), Qt::Unchecked);
        w.optMachaca(1)->click();
        EXPECT_EQ(w.lblInfoMI()->text(),
                  "   Los datos de las parcelas ya existentes se reemplazarán con los de las parcelas importadas.");
        // Marks all four and then unmarks P3 and P2 of 2023, which leaves indexes 0 and 2: P1 and
        // P2 of 2024.
        w.cmdSelParc(1)->click();
        w.lstParcelas()->item(3)->setCheckState(Qt::Unchecked);
        w.lstParcelas()->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, "frmImportW");
        Mensajes::LimpiaGuion();
        w.cmdTerminar()->click();
        mensajes = TextosMostrados();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(mensajes, QStringList{"Importación Terminada"});
    // P1 now has the source's name in place of "Uno destino", and P2 came in for 2024 alone, as
    // its 2023 entry was unmarked.
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA, ANIO, DATO1, CODPARCELA_old FROM D_PARCELAS ORDER BY 1, 2"),
              (QStringList{"P1|2024|Uno origen|2", "P2|2024|Dos|2"}));
    // With the replace rule the target's own operation of day 10 is gone and the source's day 30
    // stands in its place.
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA, DIAJUL, DATO1 FROM D_OPC ORDER BY 1, 2"),
              (QStringList{"P1|30|origen", "P2|15|dos"}));
    // The rule chosen is stored under the crop's name, and the next opening starts from it.
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "OptMachak"), "1");
    EXPECT_EQ(Huella(Fuente()), huella);
}

TEST_F(FrmImportW, SinBaseAceptadaNoSeImporta)
{
    // Has to be stored before the window opens, because the option is read on opening.
    Ajustes::SaveSetting("Parvel", "Olivo", "OptMachak", "1");
    BDatos otra;
    // A well-formed database, but built from another crop's template, so it opens and is refused
    // for its contents.
    ASSERT_TRUE(BDOlivoVacia(otra, Ruta("algodon.mdb"), "PVLAlgod4.MDB"));
    otra.Cerrar();
    // A file that is no database at all, so that the opening itself fails.
    QFile basura(Ruta("basura.mdb"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("esto no es una base de datos de parcelas, es texto");
    basura.close();

    // A refused source and the messages it must end with. The first case is the target itself,
    // which is open while the window is up.
    struct Caso {
        QString ruta;
        QStringList mensajes;
    } casos[] = {
        {bd.Ruta(), {"La base de datos a importar está abierta; debe cerrarla antes de importar "}},
        {Ruta("algodon.mdb"), {"La Base de Datos seleccionada pertenece a otro cultivo o está dañada"}},
        {Ruta("basura.mdb"), {"Error al abrir Base de Datos a importar"}},
    };
    const short r = Importa([&](frmImportW &w) {
        // A stored "replace" opens selected.
        EXPECT_TRUE(w.optMachaca(1)->isChecked());
        EXPECT_TRUE(w.lblInfoMI()->text().startsWith("   Los datos de las parcelas ya existentes"));
        Mensajes::LimpiaGuion();
        w.cmdTerminar()->click();
        // Stops the steps if the count is wrong, as the next lines index the first message.
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Debe seleccionar y aceptar antes la base de datos de origen.");
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);
        EXPECT_TRUE(w.isVisible());
        for (const Caso &c : casos) {
            // A good source first, so that each refusal clears it.
            Elige(w, Fuente());
            ASSERT_EQ(w.lstParcelas()->count(), 4);
            Mensajes::LimpiaGuion();
            Elige(w, c.ruta);
            // Compares just the last messages, as many as the case expects: with two shown and one
            // expected, the first is skipped. Earlier ones do not make the case fail.
            EXPECT_EQ(TextosMostrados().mid(TextosMostrados().size() - c.mensajes.size()), c.mensajes)
                << qPrintable(c.ruta);
            EXPECT_EQ(w.lstParcelas()->count(), 0);
            EXPECT_TRUE(w.lblFichero()->text().isEmpty());
            Mensajes::LimpiaGuion();
            // With the good source cleared by the refusal, finishing must ask for a source again
            // and not import the earlier one.
            w.cmdTerminar()->click();
            EXPECT_EQ(TextosMostrados(), QStringList{"Debe seleccionar y aceptar antes la base de datos de origen."});
        }
        // A cancelled choice leaves the window as it was.
        Elige(w, Fuente());
        Elige(w, QString());
        EXPECT_EQ(w.lstParcelas()->count(), 4);
    });
    // The last source chosen was accepted: the caller refreshes.
    EXPECT_EQ(r, 1);
    // The window was left without importing, so the target still has its single parcel although a
    // source had been accepted.
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA FROM D_PARCELAS"), QStringList{"P1"});
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Olivo", "OptMachak"), "1");
}

// A row that cannot be listed stops the list there and the source is not
// accepted.
TEST_F(FrmImportW, UnaParcelaSinIdentificacionDejaLaListaSinAceptar)
{
    BDatos fuente;
    ASSERT_EQ(fuente.AbrirGrupo(Fuente(), false), 1);
    // P3 is last in the list order, so the three entries before it are already listed when its
    // null name stops the reading.
    ASSERT_TRUE(EjecutaSentencias(fuente, {"UPDATE D_PARCELAS SET DATO1 = Null WHERE CODPARCELA = 'P3'"}));
    fuente.Cerrar();
    QStringList mensajes;
    EXPECT_EQ(Importa([&](frmImportW &w) {
                  Mensajes::LimpiaGuion();
                  Elige(w, Fuente());
                  EXPECT_EQ(w.lstParcelas()->count(), 3);
                  // Marking the three listed parcels is not enough: the source was not accepted,
                  // so finishing asks for one and the window returns 0.
                  w.cmdSelParc(1)->click();
                  w.cmdTerminar()->click();
                  mensajes = TextosMostrados();
                  ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
                  EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);
              }),
              0);
    EXPECT_EQ(mensajes, (QStringList{"Error al Leer FicheroUso no válido de Null",
                                     "Debe seleccionar y aceptar antes la base de datos de origen."}));
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA FROM D_PARCELAS"), QStringList{"P1"});
}

TEST_F(FrmImportW, UnaImportacionIncompletaDiceQueFallo)
{
    // Makes the target refuse operations of type SIEMBRA. P2 of 2024 has one and P1 does not, so
    // one import fails and the other goes through.
    ASSERT_TRUE(RehusaTipo(bd, "D_OPC", "SIEMBRA"));
    QStringList mensajes;
    EXPECT_EQ(Importa([&](frmImportW &w) {
                  Elige(w, Fuente());
                  // Marks everything and clears it again, so the two marks set next are the only
                  // ones: index 0 is P1 and index 2 is P2 of 2024.
                  w.cmdSelParc(1)->click();
                  w.cmdSelParc(0)->click();
                  w.lstParcelas()->item(0)->setCheckState(Qt::Checked);
                  w.lstParcelas()->item(2)->setCheckState(Qt::Checked);
                  Mensajes::LimpiaGuion();
                  w.cmdTerminar()->click();
                  mensajes = TextosMostrados();
              }),
              1);
    ASSERT_EQ(mensajes.size(), 1);
    // Only the start is compared, down to the parcel that failed; the reason after the colon is
    // left open.
    EXPECT_TRUE(mensajes[0].startsWith("La importación no se ha completado. No se ha podido importar:\rParcela "
                                       "23-010-P2 (2024): "))
        << qPrintable(mensajes[0]);
    // P2 is not there, not even in part; P1 came in.
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA, DIAJUL FROM D_OPC ORDER BY 1, 2"),
              (QStringList{"P1|10", "P1|30"}));
    // P2's parcel row is missing as well, although the refusal was set on its operations: a parcel
    // comes in whole or not at all.
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA FROM D_PARCELAS ORDER BY 1"), QStringList{"P1"});
}

TEST_F(FrmImportW, UnaBaseSinParcelasSoloCopiaLasTablasMarcadas)
{
    BDatos vacia;
    ASSERT_TRUE(BDOlivoVacia(vacia, Ruta("vacia.mdb")));
    // The one row of this source is in a table apart from the parcels, so it can arrive only
    // through a ticked box.
    ASSERT_TRUE(EjecutaSentencias(vacia, {"INSERT INTO D_CUADERNOS (CODIGO) VALUES ('CE-1')"}));
    vacia.Cerrar();
    QStringList mensajes;
    EXPECT_EQ(Importa([&](frmImportW &w) {
                  Elige(w, Ruta("vacia.mdb"));
                  // An empty list does not mean a refused source here: the import below still
                  // finishes, unlike after a refusal.
                  EXPECT_EQ(w.lstParcelas()->count(), 0);
                  Mensajes::LimpiaGuion();
                  w.cmdSelParcCiclo(2)->click();
                  EXPECT_EQ(TextosMostrados(), QStringList{"No hay parcelas en la lista"});
                  // This tick is what brings in D_CUADERNOS; no parcel is marked, and finishing
                  // does not require one.
                  w.chkCE()->setChecked(true);
                  Mensajes::LimpiaGuion();
                  w.cmdTerminar()->click();
                  mensajes = TextosMostrados();
              }),
              1);
    EXPECT_EQ(mensajes, QStringList{"Importación Terminada"});
    EXPECT_EQ(FilasTexto(bd, "SELECT CODIGO FROM D_CUADERNOS"), QStringList{"CE-1"});
    EXPECT_EQ(FilasTexto(bd, "SELECT CODPARCELA FROM D_PARCELAS"), QStringList{"P1"});
}

// Horticolas: the cycle buttons mark the parcels whose code ends in the
// cycle's digit and keep the marks made before.
class FrmImportWHorticolas : public FrmImportW
{
protected:
    void SetUp() override
    {
        // Calls the base environment directly and not FrmImportW::SetUp, which would build the
        // olive target and source first.
        EntornoCultivo::SetUp();
        Abre(10, QStringLiteral("Horticolas"), QStringLiteral("PVLHorti4.MDB"));
        if (HasFatalFailure())
            return;
        BDatos origen;
        ASSERT_TRUE(BDOlivoVacia(origen, Fuente(), QStringLiteral("PVLHorti4.MDB")));
        // The codes end in 1, 2, 2 and 3, so cycle 2 has two parcels, with another cycle on either
        // side of them.
        ASSERT_TRUE(EjecutaSentencias(origen, {AltaParcela("A1", 2024, "a", "a"), AltaParcela("B2", 2024, "b", "b"),
                                               AltaParcela("C2", 2024, "c", "c"), AltaParcela("D3", 2024, "d", "d")}));
        origen.Cerrar();
    }
};

TEST_F(FrmImportWHorticolas, LosBotonesDeCicloMarcanSusParcelas)
{
    Importa([&](frmImportW &w) {
        EXPECT_TRUE(w.fraCiclos()->isVisibleTo(&w));
        Elige(w, Fuente());
        ASSERT_EQ(w.lstParcelas()->count(), 4);
        // A1 belongs to cycle 1 and is marked by hand first, to show that the button adds marks
        // without clearing others.
        w.lstParcelas()->item(0)->setCheckState(Qt::Checked);
        w.cmdSelParcCiclo(2)->click();
        QList<int> marcadas;
        for (int i = 0; i < 4; ++i)
            if (w.lstParcelas()->item(i)->checkState() == Qt::Checked)
                marcadas << i;
        // Index 0 is the earlier mark, 1 and 2 are B2 and C2 from the cycle button, and D3 stays
        // unmarked.
        EXPECT_EQ(marcadas, (QList<int>{0, 1, 2}));
        EXPECT_TRUE(Solapes(&w, &w).isEmpty());
        GuardaCaptura(w, "frmImportW_Horticolas");
    });
}

} // namespace
