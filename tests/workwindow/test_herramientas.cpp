#include "pruebacomandos.h"
#include "ventanamodal.h"

#include "workwindow/comandostrabajo.h"

#include "climate/frmtermohumect.h"
#include "enclosures/frmrecintos.h"
#include "model/frmselparcela.h"
#include "reports/frmimpdparcelas.h"
#include "reports/frmimprsp.h"
#include "startup/frmacercade.h"
#include "startup/frmprefs.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calculadora.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "model/camposcultivo.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>

using namespace Globales;

namespace {

// Tools, data menus and notices all come from one ComandosTrabajo per test, so they act on the
// same recording window and what one of them does is seen by the others.
class HerramientasPrueba : public PruebaComandos
{
protected:
    // The province names of the common database.
    void Provincias()
    {
        // Province 41 is the only one given a name, which is why the searches below expect
        // Sevilla.
        EnComun({QStringLiteral("CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))"),
                 QStringLiteral("INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')")});
    }
    // The parcel search's province tab on the campaign given.
    static void EligeProvincia(frmSelParcela &w, const QString &campania)
    {
        w.TabStrip1()->setCurrentIndex(2);
        const int i = w.cmbAñoC()->findText(campania);
        // The assertion leaves only this helper. The steps of the calling lambda go on, with the
        // test already marked as failed.
        ASSERT_GE(i, 0) << campania.toStdString();
        w.cmbAñoC()->setCurrentIndex(i);
        // QComboBox sends activated only when a user picks an entry, so a change made by code has
        // to emit it by hand.
        emit w.cmbAñoC()->activated(i);
        EXPECT_EQ(w.cmbProvincias()->currentText(), "Sevilla");
    }

    // Members are built in the order of their declaration, and the three references below are
    // taken from this object, so it must stay ahead of them.
    ComandosTrabajo comandos{ventana};
    Herramientas &utiles = comandos.Utiles();
    MenusDatos &datos = comandos.Datos();
    Avisos &avisos = comandos.Aviso();
};

TEST_F(HerramientasPrueba, LaInformacionDeLaBaseDiceVersionLugarContraseniaYBaseClimatica)
{
    // The mode is a global that outlives the test, so it is kept here and put back at the end.
    const QString modo = ModoBDClima;
    UltActBD = "0.99";
    DescripcionBD = "Campo";
    RutaBDParcelas = "/datos/p.mdb";
    RutaBDClima = "/datos/clima.mdb";
    ModoBDClima = "Int";
    // The argument decides between No and Si for the password. In mode Int the text ends there; in
    // mode Ext the path of the climate database is added. Lines are parted by a carriage return
    // alone.
    EXPECT_EQ(Herramientas::TextoInfoBD(false), "Base Datos vers: 0.99\rDescripción : Campo\r\rLocalización: "
                                                "\r/datos/p.mdb\r\rProtegida por contraseña: No\r\r");
    ModoBDClima = "Ext";
    EXPECT_EQ(Herramientas::TextoInfoBD(true), "Base Datos vers: 0.99\rDescripción : Campo\r\rLocalización: "
                                               "\r/datos/p.mdb\r\rProtegida por contraseña: Si\r\r"
                                               "Base datos climáticos: \r/datos/clima.mdb");
    ModoBDClima = modo;
}

TEST_F(HerramientasPrueba, CreditosPorCultivoYApartado)
{
    // The credits windows the program installs, closed as soon as they open.
    const RegistroGuardado registro;
    InstalaVentanas();
    // Each row expects either a window or a message, with the other left empty. For frmAcercaDe
    // the number after the space is the page shown, so "frmAcercaDe 2" is its second page while
    // "frmAcercaDe2" is a different class.
    const struct {
        short cultivo;
        Herramientas::Comando item;
        const char *ventana;
        const char *mensaje;
    } casos[] = {
        {9, Herramientas::Creditos1, "", "En proyecto (ver portada)"},
        {5, Herramientas::Creditos3, "", "En proyecto"},
        {5, Herramientas::Creditos1, "frmAcercaDe 1", ""},
        {3, Herramientas::Creditos2, "frmAcercaDe2", ""},
        {2, Herramientas::Creditos2, "frmAcercaDe 2", ""},
        {8, Herramientas::Creditos2, "", "En proyecto"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cultivo);
        NoCultivoActual = c.cultivo;
        LimpiaMensajes();
        QString abierta;
        // The step is set only when a window is expected, so the rows that end in a message leave
        // none waiting for the next turn.
        if (*c.ventana)
            AlAbrir([&abierta](QDialog *d) {
                abierta = QString::fromLatin1(d->metaObject()->className());
                if (const auto *paginas = qobject_cast<frmAcercaDe *>(d))
                    for (int i = 1; i <= 3; ++i)
                        if (paginas->Pagina(i)->isVisibleTo(d))
                            abierta += QStringLiteral(" %1").arg(i);
                // The command waits inside the dialog, so it has to be closed from here for
                // Ejecuta to return.
                d->reject();
            });
        utiles.Ejecuta(c.item);
        EXPECT_EQ(abierta, c.ventana);
        EXPECT_EQ(TextosMensajes().join(""), c.mensaje);
    }
    NoCultivoActual = 0;
}

TEST_F(HerramientasPrueba, LaAyudaAbreLosArchivosDeLaCarpetaDelProgramaYAvisaSiFaltaUno)
{
    const QString programa = Ruta("programa");
    QDir().mkpath(programa);
    CarpetaPrograma::Fija(programa);
    QDir().mkpath(QDir(programa).filePath("ayuda/parvel"));
    // Both files receive the same line, which pairs context 0 with index.html. It matters for the
    // list of contexts; of the page only the path is checked.
    for (const char *archivo : {"ayuda/parvel/contextos.txt", "ayuda/parvel/index.html"}) {
        QFile f(QDir(programa).filePath(QString::fromLatin1(archivo)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 index.html\n");
    }
    utiles.Ejecuta(Herramientas::AyudaContenidos);
    ASSERT_EQ(Escritorio::Abiertos().size(), 1);
    EXPECT_TRUE(Escritorio::Abiertos().first().endsWith("/ayuda/parvel/index.html"));
    // ParvelN.chm was not created, so this command ends in a message that gives the full path it
    // looked for.
    utiles.Ejecuta(Herramientas::AyudaNovedades);
    EXPECT_EQ(TextosMensajes(), QStringList{"No se encuentra el archivo de ayuda " + programa + "/ParvelN.chm"});
}

TEST_F(HerramientasPrueba, LasPaginasWebSonAjustesYSoloSeAbrenDireccionesHttp)
{
    Ajustes::SaveSetting("Parvel", "Web", "VORN", "https://vorn.example.org/");
    // An address of another scheme, stored under the key that WebOCB reads. It must not reach the
    // desktop, so the list of opened addresses holds just the https one.
    Ajustes::SaveSetting("Parvel", "Web", "OrganismosControlBiologico", "file:///etc/passwd");
    utiles.Ejecuta(Herramientas::WebVORN);
    utiles.Ejecuta(Herramientas::WebOCB);
    EXPECT_EQ(Escritorio::Abiertos(), QStringList{"https://vorn.example.org/"});

    // The key depends on agreement and crop together: VADAD with crop 14 has its own page, while
    // VADAD with crop 2 has none and gives an empty key.
    const struct {
        const char *convenio;
        short cultivo;
        const char *clave;
    } casos[] = {{"Operador", 2, "ReglamentoPI"},
                 {"VADAD", 14, "ArchivoVADAD"},
                 {"", 18, "GuiasGestionPlagas"},
                 {"VADAD", 2, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(Herramientas::ClaveWebReglamento(c.convenio, c.cultivo), c.clave) << c.convenio;
}

TEST_F(HerramientasPrueba, LaCalculadoraEsLaPrimeraCalculadoraDeEscritorioDeLaRuta)
{
    const QByteArray ruta = qgetenv("PATH");
    const QString carpeta = Ruta("bin");
    QDir().mkpath(carpeta);
    // The search path is cut down to one empty folder, so a calculator installed on the machine
    // that runs the tests cannot be found.
    qputenv("PATH", carpeta.toUtf8());
    EXPECT_TRUE(ProgramaCalculadora().isEmpty());
    utiles.Ejecuta(Herramientas::Calculadora);
    EXPECT_EQ(TextosMensajes(), QStringList{"No se encuentra la calculadora del escritorio (gnome-calculator, kcalc, "
                                    "galculator, xcalc)"});
    // xcalc is created first and kcalc still wins: the choice follows the order of names in the
    // message above, where kcalc comes before xcalc.
    for (const char *nombre : {"xcalc", "kcalc"}) {
        QFile f(QDir(carpeta).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The execute permission is what makes these files count as programs.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ProgramaCalculadora(), QDir(carpeta).filePath("kcalc"));
    // The environment belongs to the whole process, so the path is given back for the tests that
    // follow.
    qputenv("PATH", ruta);
}

TEST_F(HerramientasPrueba, LasOrdenesDeVentanasQueNoExistenNoEstanDisponibles)
{
    // The tools that are available although this test installs no window. All others must report
    // themselves as unavailable.
    const QList<Herramientas::Comando> siempre{
        Herramientas::InfoBD,         Herramientas::ReponeListas,   Herramientas::Calculadora,
        Herramientas::AyudaNovedades, Herramientas::AyudaVADAD,     Herramientas::AyudaContenidos,
        Herramientas::WebVORN,        Herramientas::WebPlagas,      Herramientas::WebDescarga,
        Herramientas::WebReglamento,  Herramientas::WebMAPA,        Herramientas::WebOCB};
    // The loop goes through Todas(), so a command added later must have a menu name and, if it
    // works without an installed window, a place in the list above.
    for (Herramientas::Comando c : Herramientas::Todas()) {
        EXPECT_FALSE(Herramientas::NombreMenu(c).isEmpty());
        EXPECT_EQ(Herramientas::Disponible(c), siempre.contains(c)) << Herramientas::NombreMenu(c).toStdString();
    }
    const QList<MenusDatos::Comando> propios{MenusDatos::NuevaPlantillaExcel, MenusDatos::ReponeFichaRes};
    for (MenusDatos::Comando c : MenusDatos::Todas())
        EXPECT_EQ(datos.Disponible(c), propios.contains(c)) << MenusDatos::NombreMenu(c).toStdString();
    // A disabled command does nothing if it runs all the same.
    utiles.Ejecuta(Herramientas::Agenda);
    // Ejecuta makes the check itself and does not rely on the menu item being greyed out: no
    // message appears and the window is not even asked to lock.
    datos.Ejecuta(MenusDatos::BuscaParcela);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_TRUE(ventana.llamadas.isEmpty());
}

// "Análisis Termohidrógrafos" opens the window the program installs.
TEST_F(HerramientasPrueba, ElAnalisisDeTermohigrografosAbreSuVentana)
{
    const RegistroGuardado registro;
    InstalaVentanas();
    // An assertion that stops the test, because an unavailable command returns without opening
    // anything and the steps below would have no window to work on.
    ASSERT_TRUE(Herramientas::Disponible(Herramientas::Termohigrografos));
    EXPECT_EQ(Herramientas::NombreMenu(Herramientas::Termohigrografos), QStringLiteral("mnuTermoH"));
    EnVentana<frmTermoHumect>([&] { utiles.Ejecuta(Herramientas::Termohigrografos); }, [](frmTermoHumect &v) {
        EXPECT_EQ(v.lvwLecturas()->topLevelItemCount(), 0);
    }, &frmTermoHumect::cmdSalir);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(HerramientasPrueba, UnCambioDeAgendaRefrescaArbolParcelaYLaFichaMostrada)
{
    // The lambda holds this by reference, so the same replacement answers 0 on the first call and
    // 1 on the second.
    short resultado = 0;
    QString pedido;
    Ventanas().Agenda = [&](BDatos &, const QString &ente, short tipo, bool nuevo, const QString &) {
        pedido = ente + '|' + QString::number(tipo) + '|' + (nuevo ? "1" : "0");
        return resultado;
    };
    ventana.desbloqueada = true;
    ventana.hoja = 3;
    ventana.registros[3] = "12/05/24 - F";
    // With 0 as the answer nothing has changed: the window was locked before the agenda opened,
    // and no refresh follows.
    utiles.AbreAgenda("Antonio", 3, false);
    EXPECT_EQ(pedido, "Antonio|3|0");
    EXPECT_EQ(ventana.llamadas, QStringList{"Bloquea"});

    resultado = 1;
    ventana.llamadas.clear();
    ventana.vistaExplotacion = true;
    ventana.campos[NoDatoTitular] = "";
    utiles.Ejecuta(Herramientas::Agenda);
    EXPECT_EQ(pedido, "|0|0");
    // A nonzero answer rebuilds the tree first, then reloads the parcel and goes back to the
    // record shown on sheet 3, whose text comes from registros. In the farm view the tree also
    // returns to mode 2 and to the holder's node, which is SSindato when the holder's field is
    // blank. The lock is missing from the list because the first call already set it.
    EXPECT_EQ(ventana.llamadas, (QStringList{"Arbol|0", "RecargaParcela", "Registro|3|12/05/24 - F",
                                             "RecogeHistorial", "ModoArbol|2", "Nodo|SSindato"}));
}

TEST_F(HerramientasPrueba, LasOpcionesReetiquetanLasParcelasSoloSiCambiaElModoDeListado)
{
    const RegistroGuardado registro;
    InstalaVentanas();
    const short modo = ModoListadoParcelas;
    // The installed options dialog, where the listing mode is chosen and
    // accepted.
    auto eligeModo = [](short elegido) {
        // The chosen mode is copied into the step, which runs later, when the dialog opens and
        // eligeModo has already returned.
        AlAbrir([elegido](QDialog *d) {
            auto *prefs = qobject_cast<frmPrefs *>(d);
            ASSERT_NE(prefs, nullptr) << d->metaObject()->className();
            prefs->OpcionLista(elegido)->click();
            prefs->BotonAceptar()->click();
        });
    };
    eligeModo(modo);
    utiles.Ejecuta(Herramientas::Opciones);
    // Accepting the dialog with the mode unchanged must not relabel the parcels.
    EXPECT_TRUE(ventana.llamadas.isEmpty());
    // Picks a mode sure to differ from the current one: 1 becomes 2, and any other becomes 1.
    const short nuevo = modo == 1 ? 2 : 1;
    eligeModo(nuevo);
    utiles.Ejecuta(Herramientas::Opciones);
    EXPECT_EQ(ventana.llamadas, QStringList{"CambiaEtiquetas"});
    EXPECT_EQ(ModoListadoParcelas, nuevo);
    ModoListadoParcelas = modo;
}

TEST_F(HerramientasPrueba, ReponerLasListasDeValoresEsTodoONada)
{
    // The question's text is read from this table, so the row must exist for the message to be
    // recognised below.
    EnComun({QStringLiteral("INSERT INTO LITERALES VALUES ('ReponerListas', '¿Reponer?')")});
    Mensajes::Responde(Mensajes::vbYes);
    // The auxiliary database lacks the lists: the first list fails.
    const auto antes = Instantanea(bd, {"LMR", "Z_DATOS_OPC", "Z_DATOS_PAR", "PRODUCTOS"});
    utiles.Ejecuta(Herramientas::ReponeListas);
    // The four tables must match the copy taken before the command: a failure part of the way
    // leaves none of them half refilled.
    EXPECT_EQ(Instantanea(bd, {"LMR", "Z_DATOS_OPC", "Z_DATOS_PAR", "PRODUCTOS"}), antes);
    ASSERT_EQ(TextosMensajes().size(), 2);
    EXPECT_EQ(TextosMensajes().at(0), "¿Reponer?");
    // Only the opening words are compared, as the rest is the text of the database error.
    EXPECT_TRUE(TextosMensajes().at(1).startsWith("No se han podido reponer las listas de datos: "));
}

TEST_F(HerramientasPrueba, ReiniciarLaFichaResumenReemplazaLaEleccionDelUsuarioOLaDeja)
{
    // One row stands for the user's own choice, to show whether a run keeps it or replaces it.
    EnParcelas({QStringLiteral("INSERT INTO X_MUESTREOS VALUES ('D01', 1, '1')")});
    datos.Ejecuta(MenusDatos::ReponeFichaRes);
    ASSERT_EQ(TextosMensajes().size(), 1);
    EXPECT_TRUE(TextosMensajes().first().startsWith("No se ha podido reponer la ficha resumen original: "));
    // The source table does not exist yet, so the run fails. The user's row must survive and the
    // flag for rebuilding the card must stay off.
    EXPECT_EQ(Filas(bd, "SELECT CODDATO FROM X_MUESTREOS"), QStringList{"D01"});
    EXPECT_FALSE(datos.RehacerFichaRes());

    EnAuxiliar({QStringLiteral("CREATE TABLE X_ELABORADOS_FR (CODDATO TEXT(5) NOT NULL, SELECC SHORT, NoRDEN TEXT(5))"),
                QStringLiteral("INSERT INTO X_ELABORADOS_FR VALUES ('F01', 1, '1')"),
                QStringLiteral("INSERT INTO X_ELABORADOS_FR VALUES ('F02', 0, '2')")});
    LimpiaMensajes();
    datos.Ejecuta(MenusDatos::ReponeFichaRes);
    EXPECT_EQ(TextosMensajes(), QStringList{"Terminado"});
    // The old D01 is gone and both source rows are in, F02 included although it is not selected:
    // SELECC is copied, not used as a filter.
    EXPECT_EQ(Filas(bd, "SELECT CODDATO, SELECC FROM X_MUESTREOS ORDER BY CODDATO"), (QStringList{"F01|1", "F02|0"}));
    EXPECT_TRUE(datos.RehacerFichaRes());
    // The calls were not cleared after the failed run, so this single entry also shows that the
    // failure refreshed nothing.
    EXPECT_EQ(ventana.llamadas, QStringList{"TipoMuestreo"});
}

TEST_F(HerramientasPrueba, UnaPlantillaExcelNuevaSeProponeConLaFechaDeHoyYPreguntaAntesDeReemplazar)
{
    EXPECT_EQ(MenusDatos::NombrePlantillaExcel(QDate(2024, 3, 7)), "PlantillaOtros_2024-03-07.xls");
    const QString programa = Ruta("programa");
    QDir().mkpath(programa);
    CarpetaPrograma::Fija(programa);
    // The template lies in the program folder under the extension xl_, and the copy takes the name
    // chosen in the dialog.
    QFile plantilla(QDir(programa).filePath("PlantillaOtros_v01.xl_"));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write("plantilla");
    plantilla.close();
    const QString destino = Ruta("mia.xls");
    QFile existente(destino);
    // Opening for writing creates the file empty, enough to bring up the question about replacing
    // it.
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    // The path is queued twice because a No to the replacement opens the file dialog again. The
    // second round gets the same path and a Yes, so dialog and question each appear two times.
    DialogoArchivo::RespondeRuta(destino);
    DialogoArchivo::RespondeRuta(destino);
    Mensajes::Responde(Mensajes::vbNo);
    Mensajes::Responde(Mensajes::vbYes);
    datos.Ejecuta(MenusDatos::NuevaPlantillaExcel);
    ASSERT_EQ(DialogoArchivo::Llamadas().size(), 2);
    EXPECT_EQ(DialogoArchivo::Llamadas().first().titulo, "Guardar Plantilla Excel");
    EXPECT_EQ(DialogoArchivo::Llamadas().first().nombre, MenusDatos::NombrePlantillaExcel(QDate::currentDate()));
    // Only the first two messages are compared, which leaves room for others after the copy.
    EXPECT_EQ(TextosMensajes().mid(0, 2), (QStringList{"El fichero ya existe. ¿Reemplazar?", "El fichero ya existe. ¿Reemplazar?"}));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The existing file was empty, so finding the template's text proves that it was replaced.
    EXPECT_EQ(copia.readAll(), "plantilla");
}

TEST_F(HerramientasPrueba, LaBusquedaDeParcelasVaALaParcelaYConservaElFiltroDeGrupoSiSePide)
{
    Provincias();
    InstalaVentana(&RegistroVentanas::SeleccionParcela);
    AlMostrarse<frmSelParcela> busqueda;
    // The parcels of the province shown, in 2023; the first one chosen with
    // its group marked.
    busqueda.Luego([](frmSelParcela &w) {
        EligeProvincia(w, "2023");
        ASSERT_GT(w.lvwParcelas()->topLevelItemCount(), 0);
        w.lvwParcelas()->setCurrentItem(w.lvwParcelas()->topLevelItem(0));
        w.chkMarcar()->setChecked(true);
        w.cmdAceptar()->click();
    });
    // With the filter on, the chosen parcel might not be in the list. The command therefore lifts
    // the filter, goes to the parcel and sets it again, because the group was marked in the
    // search.
    ventana.soloMarcadas = true;
    datos.Ejecuta(MenusDatos::BuscaParcela);
    EXPECT_EQ(ventana.llamadas, (QStringList{"Bloquea", "SoloMarcadas|0", "IrAParcela|0|Sevilla|Lebrija|2023|||Uno P1",
                                             "SoloMarcadas|1"}));
    // The mark is tied to the campaign: P1 is marked in 2023, the year searched, and not in 2024.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True"), QStringList{"41-087-P1|2023"});
    // Cancelled: nothing but the lock.
    ventana.llamadas.clear();
    datos.Ejecuta(MenusDatos::BuscaParcela);
    EXPECT_EQ(busqueda.mostrados, 2);
    EXPECT_EQ(ventana.llamadas, QStringList{"Bloquea"});
}

TEST_F(HerramientasPrueba, LaBajaDeLaLuchaBiologicaNecesitaElDatoDeLaEntidad)
{
    InstalaVentana(&RegistroVentanas::ImprimeListado);
    // Gives the parcels of 2024 an entity, so that the list has one to offer.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO11 = 'Asociación' WHERE ANIO = 2024")});
    // The installed list, on the entity and campaign asked for.
    QStringList pedidos;
    AlMostrarse<frmImprSp> lista;
    lista.Siempre([&](frmImprSp &w) {
        const auto *entidad = w.findChild<QComboBox *>();
        ASSERT_TRUE(entidad);
        for (const QLabel *l : w.findChildren<QLabel *>())
            if (l->text().contains("Campaña"))
                pedidos << l->text().simplified() + '|' + entidad->currentText();
    });
    // Field 11 of the parcel is still empty, so the command stops with a message before the list
    // opens.
    datos.Ejecuta(MenusDatos::BajaLuchaBio);
    EXPECT_EQ(TextosMensajes(), QStringList{"Debe elegir una parcela que tenga relleno el dato 'Nombre entidad'"});
    EXPECT_EQ(lista.mostrados, 0);
    // The blanks around the name must be dropped, or it would not match the entity stored in the
    // table.
    ventana.campos[11] = " Asociación ";
    datos.Ejecuta(MenusDatos::BajaLuchaBio);
    EXPECT_EQ(pedidos, QStringList{"Campaña: 2024 Baja en Lucha biológica para las parcelas de la entidad:|Asociación"});
}

TEST_F(HerramientasPrueba, LasFichasDeCampoSoloExistenParaLosPrimerosCultivos)
{
    QStringList impresas;
    Ventanas().ExportaImprime = [&](BDatos &, const QString &modo, const QString &, const QString &, short,
                                    const QString &tabla) { impresas << modo + '|' + tabla; };
    // Crop 4 has no field cards and gets the message; crop 0, set again straight afterwards,
    // prints them.
    NoCultivoActual = 4;
    datos.Ejecuta(MenusDatos::FichasMuestreos);
    NoCultivoActual = 0;
    EXPECT_EQ(TextosMensajes(), QStringList{"En proyecto"});
    EXPECT_TRUE(impresas.isEmpty());
    datos.Ejecuta(MenusDatos::FichasMuestreos);
    EXPECT_EQ(impresas, QStringList{"Imprimir|FICHA"});
}

TEST_F(HerramientasPrueba, LasFichasDeMuestreosDejanLasHojasComoEstaban)
{
    Ventanas().ExportaImprime = [&](BDatos &, const QString &, const QString &, const QString &, short,
                                    const QString &tabla) {
        // Printing is written into the same list as the window's calls, so the list shows that it
        // falls between lock and unlock.
        ventana.llamadas << "Imprimir|" + tabla;
    };
    // Runs a command from a given lock state and checks both the order of the calls and that the
    // window ends in the state it started from.
    const auto ejecuta = [&](MenusDatos::Comando orden, bool desbloqueada, const QStringList &esperadas) {
        ventana.desbloqueada = desbloqueada;
        ventana.llamadas.clear();
        datos.Ejecuta(orden);
        EXPECT_EQ(ventana.llamadas, esperadas);
        EXPECT_EQ(ventana.desbloqueada, desbloqueada);
    };
    ejecuta(MenusDatos::FichasMuestreos, true, {"Bloquea", "Imprimir|FICHA", "Desbloquea"});
    // Locked before: locked after, nothing asked of the lock.
    ejecuta(MenusDatos::FichasMuestreos, false, {"Imprimir|FICHA"});
    // The summary card cannot be rebuilt without its table: nothing printed, still unlocked.
    ejecuta(MenusDatos::FichaResumen, true, {"Bloquea", "Desbloquea"});
    EXPECT_EQ(TextosMensajes().size(), 1);
    // With the card's table in the auxiliary database the rebuilding succeeds, and the same
    // command now reaches the printing.
    EnAuxiliar({"CREATE TABLE FICHA_R (CODIGO TEXT(10), NUMORD INTEGER, DESCRIPCION TEXT(100), "
                "CODTABLADAT TEXT(10), NUMDATO INTEGER)"});
    ejecuta(MenusDatos::FichaResumen, true, {"Bloquea", "Imprimir|FICHA_R", "Desbloquea"});
    ejecuta(MenusDatos::FichaResumen, false, {"Imprimir|FICHA_R"});
}

TEST_F(HerramientasPrueba, LaParcelaMediaRefrescaSegunSuResultadoYElFiltroDeMarcadas)
{
    const QString vuelta = "IrAParcela|1|Sevilla|Lebrija|2024|P1|Uno|";
    // The filter is lifted before the window opens, so with it on the parcel has to be shown again
    // even when the answer is 0. Without the filter, 0 asks for nothing, 1 goes back to the parcel
    // and 99 rebuilds the tree first.
    const struct {
        short resultado;
        bool filtro;
        QStringList llamadas;
    } casos[] = {
        {1, false, {vuelta}},
        {1, true, {"SoloMarcadas|0", vuelta}},
        {0, false, {}},
        {0, true, {"SoloMarcadas|0", vuelta}},
        {99, false, {"Arbol|0", vuelta}},
    };
    for (const auto &c : casos) {
        // The replacement is set again on each turn, as it holds the row of the table by
        // reference.
        Ventanas().ParcelaMedia = [&](BDatos &, const QString &prov, const QString &term, short anio) {
            EXPECT_EQ(prov + '|' + term + '|' + QString::number(anio), "Sevilla|Lebrija|2024");
            return c.resultado;
        };
        ventana.soloMarcadas = c.filtro;
        ventana.llamadas.clear();
        datos.Ejecuta(MenusDatos::ParcelaMedia);
        EXPECT_EQ(ventana.llamadas, c.llamadas) << c.resultado << ' ' << c.filtro;
    }
}

TEST_F(HerramientasPrueba, ElGraficoEstacionalSeAbreUnaVezYRecogeLoQueDejoElUsuario)
{
    int abiertas = 0;
    // The data goes in by reference: the command fills in the parcel, and what the user leaves
    // there is read once the window closes.
    Ventanas().Graficas = [&](BDatos &, DatosGrafica &d) {
        ++abiertas;
        EXPECT_EQ(d.Parcela, "Uno P1");
        // A second request while the graph window is open is ignored.
        datos.Ejecuta(MenusDatos::Graficas);
        d.Campania = "2023";
        d.SoloMarcadas = true;
    };
    ventana.orden = -1;
    datos.Ejecuta(MenusDatos::Graficas);
    EXPECT_EQ(abiertas, 1);
    // The filter the user left on is applied first, and then the window moves to the parcel in
    // 2023, the campaign left in the graph, not the 2024 it started from.
    EXPECT_EQ(ventana.llamadas, (QStringList{"SoloMarcadas|1", "IrAParcela|1|Sevilla|Lebrija|2023|||Uno P1"}));

    // Free again afterwards; without a parcel it says so.
    ventana.sel.TextoParcela.clear();
    datos.Ejecuta(MenusDatos::Graficas);
    EXPECT_EQ(abiertas, 1);
    // The message also proves that the mark of an open graph was taken off when it closed;
    // otherwise this request would have been ignored in silence.
    EXPECT_EQ(TextosMensajes(), QStringList{"No hay parcela seleccionada"});
}

TEST_F(HerramientasPrueba, LaListaDeRecintosSoloSeAbreParaUnaParcelaOUnNodoDeExplotacion)
{
    InstalaVentana(&RegistroVentanas::RecintosParcela);
    // The installed list of enclosures: its title tells parcel or farm.
    QStringList modos;
    AlMostrarse<frmRecintos> recintos;
    recintos.Siempre([&](frmRecintos &w) {
        // The parcel label shows only in the parcel's form of the window, so a farm leaves nothing
        // after the bar.
        modos << w.windowTitle() + '|' + (w.lblParcela()->isVisibleTo(&w) ? w.lblParcela()->text().simplified() : "");
        w.cmdCerrar()->click();
    });
    // The first letter of the node decides: k opens the list for a parcel and E for a farm. P, A
    // and an empty node open nothing, so five requests give two entries.
    for (const char *nodo : {"k41-087-P1", "EJuan", "P41", "AAsesor", ""}) {
        ventana.nodo = nodo;
        datos.Ejecuta(MenusDatos::RelacionRecintos);
    }
    EXPECT_EQ(modos, (QStringList{"Relación de recintos de la parcela...|PARCELA AGRÍCOLA Identific: Uno Código: "
                                  "41-087-P1 Campaña: 2024",
                                  "Relación de recintos de la explotación...|"}));
}

TEST_F(HerramientasPrueba, ImprimirLaHojaDependeDeLaHojaMostrada)
{
    const bool actualizada = EstadoBDActualizada;
    // Set for this test and put back before the last comparisons.
    EstadoBDActualizada = true;
    QStringList pedidos;
    Provincias();
    InstalaVentana(&RegistroVentanas::SeleccionParcela);
    // The whole selection asked for: the list of the province's parcels
    // printed.
    AlMostrarse<frmSelParcela> busqueda;
    busqueda.Siempre([&](frmSelParcela &w) {
        // Tells the two forms of the search apart: the accept button is hidden when the whole
        // selection is asked for.
        pedidos << (w.cmdAceptar()->isVisible() ? "NORMAL" : "COMPLETO");
        EligeProvincia(w, "TODAS");
        w.cmdImprimir()->click();
    });
    datos.MenuImprimeOrden = [&] { pedidos << "mnuImprOrden"; };

    // Without the window that prints, the selection (which clears the
    // user's marks) is not even opened, and no sheet offers the command.
    for (int hoja : {1, 2, 3, 4, 5}) {
        ventana.hoja = hoja;
        EXPECT_FALSE(datos.Disponible(MenusDatos::ImprimeFicha)) << hoja;
        datos.Ejecuta(MenusDatos::ImprimeFicha);
    }
    EXPECT_EQ(pedidos, QStringList());
    EXPECT_EQ(ventana.llamadas, QStringList());

    // The installed print of the parcel data, with the header and footer
    // proposed.
    InstalaVentana(&RegistroVentanas::ImprimeDatosParcelas);
    // Now both windows that print are present, and the command is offered on sheets 1 and 5 but
    // still not on 4.
    InstalaVentana(&RegistroVentanas::OrdenTratamiento);
    AlMostrarse<frmImpDParcelas> impresion;
    impresion.Siempre([&](frmImpDParcelas &w) {
        QStringList textos;
        // Collects the fields of the print window that hold text, here the header and the footer.
        for (const QLineEdit *e : w.findChildren<QLineEdit *>())
            if (!e->text().isEmpty())
                textos << e->text();
        pedidos << textos.join('|');
    });
    for (int hoja : {1, 4, 5}) {
        ventana.hoja = hoja;
        EXPECT_EQ(datos.Disponible(MenusDatos::ImprimeFicha), hoja != 4) << hoja;
        datos.Ejecuta(MenusDatos::ImprimeFicha);
    }
    EstadoBDActualizada = actualizada;
    // Sheet 1 gives the first two entries, the search and then the print it leads to. Sheet 4 adds
    // nothing, and sheet 5 goes to the order menu.
    EXPECT_EQ(pedidos, (QStringList{"COMPLETO", "Sevilla - TODAS|Parcelas encontradas: 3", "mnuImprOrden"}));
    EXPECT_EQ(ventana.llamadas, QStringList{"Bloquea"});
}

TEST_F(HerramientasPrueba, TrasImportarUnaBaseDeParcelasSeMuestraUnaProvincia)
{
    // Held by reference, so the second run sees the 0 set further down.
    short resultado = 1;
    Ventanas().ImportaParvel = [&](BDatos &) { return resultado; };
    datos.Ejecuta(MenusDatos::ImportaParvel);
    EXPECT_EQ(ventana.llamadas,
              (QStringList{"Arbol|0", "IrAParcela|1|Sevilla|Lebrija|2024|P1|Uno|", "PrimeraProvincia"}));
    resultado = 0;
    ventana.llamadas.clear();
    datos.Ejecuta(MenusDatos::ImportaParvel);
    // Without changes the tree and the parcel are left alone, but the first province is shown
    // after either answer.
    EXPECT_EQ(ventana.llamadas, QStringList{"PrimeraProvincia"});
}

// ---- Notices and openers

TEST_F(HerramientasPrueba, LosConteosDeCleonoSumanLosMuestreosTrasElUltimoDiaDeTratamiento)
{
    // No treatment is stored yet, and without one there is no date to count from, so the text is
    // empty.
    EXPECT_TRUE(Avisos::TextoAcumCleonus(bd, "41-087-P1", 2024, "41-087-P1", "").isEmpty());
    AltaRegistro("D_OPC", "41", "087", "P1", 2024, 2024, 100, "TRATFP1", "DATO9='Cleonus'");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 100, "G", "DATO1=5|DATO2=1");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 101, "G", "DATO1=2|DATO2=0.5");
    AltaRegistro("D_MUESTREOS", "41", "087", "P1", 2024, 2024, 110, "G", "DATO1=3|DATO2=1");
    // Day 100 of 2024, a leap year, is 9 April. The count of that same day is left out: adults are
    // 2 + 3 = 5 and females 0.5 + 1 = 1,5, where including it would give 10 and 2,5. The last
    // argument is placed after the date.
    EXPECT_EQ(Avisos::TextoAcumCleonus(bd, "41-087-P1", 2024, "41-087-P1", " (Parc. Asociada)"),
              "Acumulado desde último tratamiento Cleonus: 09/04/24 (Parc. Asociada)\n"
              "- Adultos/trampa y día acumulado: 5\n- Hembras fecundadas/trampa y día acumulado: 1,5");
}

TEST_F(HerramientasPrueba, LaVentanaDelOperadorRecibeClaveYCuadernoPorElCodigoDeCuaderno)
{
    const struct {
        const char *cuaderno;
        const char *codigo;
        const char *clave;
    } casos[] = {
        {"0123456789", "", ""},
        {"01/23-00033-24-0001", "01/23-00033-24-0001", "~202441-087-P1"},
        {"CUADERNO-X-1", "", "~202441-087-P1"},
    };
    for (const auto &c : casos) {
        // Both start with a value no row expects, so an empty result proves that the call wrote
        // it.
        QString codigo = "x", clave = "x";
        Avisos::DatosOperador(c.cuaderno, 2024, "41-087-P1", codigo, clave);
        // A notebook of the second form gives code and key, the third form gives the key alone,
        // and the first gives neither. The key is a tilde, the four digits of the year and the
        // parcel's code.
        EXPECT_EQ(codigo, c.codigo) << c.cuaderno;
        EXPECT_EQ(clave, c.clave) << c.cuaderno;
    }
    // Without a cycle of its own the call takes it from the last group, 002 giving 2. A group that
    // is not a number gives 0, and a cycle already known goes ahead of the notebook's.
    EXPECT_EQ(Avisos::CicloCuaderno(0, "001-00012-01-002"), 2);
    EXPECT_EQ(Avisos::CicloCuaderno(0, "001-00012-01-00X"), 0);
    EXPECT_EQ(Avisos::CicloCuaderno(3, "001-00012-01-002"), 3);
}

TEST_F(HerramientasPrueba, UnaParcelaDevueltaPasaAActualYUnaRespuestaVaciaRefresca)
{
    // Without the tilde there is no year or code to read, so the answer is ignored.
    avisos.AbreParcelaDevuelta("sin marca");
    EXPECT_TRUE(ventana.llamadas.isEmpty());
    // The text before the tilde is the parcel's name; after it come four digits of year, 2023, and
    // then the code 41-087-P2.
    avisos.AbreParcelaDevuelta("Dos P2~202341-087-P2");
    EXPECT_EQ(ventana.llamadas, QStringList{"LeeNombresProvTerm|0|41-087-P2|2023|Dos P2"});

    // One answer for each of the two calls below, taken in this order.
    QStringList respuestas{"", "NewOPI"};
    Ventanas().CuadernoExplotacion = [&](BDatos &, const QString &origen, const QString &cuaderno, QString &, short &,
                                         int &modo, short) {
        EXPECT_EQ(origen, "MAIN");
        // The number of the current notebook is passed in mode 2; in mode 1 the window starts
        // without one.
        EXPECT_EQ(cuaderno, modo == 2 ? "CE-1" : "");
        return respuestas.takeFirst();
    };
    int operador = 0;
    Ventanas().OperadoresPI = [&](BDatos &, const QString &, const QString &, short, short) {
        ++operador;
        return QString("Uno P1~202441-087-P1");
    };
    // Tells which field of the parcel holds the notebook; it is set back to 0 as soon as both
    // calls are done.
    NoDatoCuaderno = 4;
    ventana.campos[4] = "CE-1";
    ventana.nodo = "k41-087-P1";
    ventana.llamadas.clear();
    avisos.AbreCuadernoExplotacion(2);
    EXPECT_EQ(ventana.llamadas, QStringList{"RecargaParcela"});
    ventana.llamadas.clear();
    // The answer NewOPI leads on to the operator window, and the parcel that window returns
    // becomes the current one, read in the same way as above.
    avisos.AbreCuadernoExplotacion(1);
    NoDatoCuaderno = 0;
    EXPECT_EQ(operador, 1);
    EXPECT_EQ(ventana.llamadas, QStringList{"LeeNombresProvTerm|0|41-087-P1|2024|Uno P1"});
}

TEST_F(HerramientasPrueba, ElAvisoDeZonaVulnerableOfreceLaListaDeRecintos)
{
    InstalaVentana(&RegistroVentanas::RecintosParcela);
    AlMostrarse<frmRecintos> recintos;
    recintos.Siempre([](frmRecintos &w) {
        EXPECT_TRUE(w.lblParcela()->text().contains("41-087-P1"));
        w.cmdCerrar()->click();
    });
    ventana.nodo = "k41-087-P1";
    // An empty first argument means there is no zone to warn about, so nothing is shown although a
    // description is given.
    avisos.AvisoZonaVulnerable("", "Zona 1. Vega");
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // Queued after the silent call, so the answer is there for the notice that does ask.
    Mensajes::Responde(Mensajes::vbYes);
    avisos.AvisoZonaVulnerable("ZV", "Vega del Guadalquivir. Decreto");
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    // The description is cut at its first full stop to make the title.
    EXPECT_EQ(Mensajes::Mostrados().first().titulo, "Vega del Guadalquivir");
    EXPECT_TRUE(Mensajes::Mostrados().first().texto.endsWith("\r\r¿desea ver la información por recintos?"));
    // The Yes opens the list of enclosures, for the parcel of the current node.
    EXPECT_EQ(recintos.mostrados, 1);
}

TEST_F(HerramientasPrueba, LosTratamientosDeOrdenUnoYTresNecesitanUnaAplicacion)
{
    QStringList pedidos;
    Ventanas().OrdenTratamiento = [&](BDatos &, const QString &modo, const QString &pt, short anio, short anioA,
                                      short dia, const QString &orden) {
        pedidos << QStringList{modo, pt, QString::number(anio), QString::number(anioA), QString::number(dia), orden}.join('|');
    };
    // Orders 1 and 3 stop with a message when no application is chosen, and nothing is printed.
    avisos.ImprimeOrden(1, false, 0, 0, "");
    avisos.ImprimeOrden(3, false, 0, 0, "");
    EXPECT_EQ(TextosMensajes(), (QStringList{"No hay aplicación seleccionada", "No hay aplicación seleccionada"}));
    // Order 2 needs no application: the zeros given here are replaced by -1 for year and day. With
    // an application, as in the next call, its year, day and order pass through unchanged.
    avisos.ImprimeOrden(2, false, 0, 0, "");
    avisos.ImprimeOrden(3, true, 2024, 95, "7");
    EXPECT_EQ(pedidos, (QStringList{"2|41-087-P1|2024|-1|-1|", "3|41-087-P1|2024|2024|95|7"}));
}

TEST_F(HerramientasPrueba, LasEtiquetasDeOperacionActuanSegunSuColor)
{
    // Colour, operation and number must all fit. Blue on RECOLEC acts with 2 but not with 3, and
    // the same label in black does nothing.
    EXPECT_EQ(Avisos::EtiquetaOperacion(QColor(128, 0, 128), "SIEMBRA", 0), Avisos::EtiquetaSegundaSiembra);
    EXPECT_EQ(Avisos::EtiquetaOperacion(QColor(0, 0, 255), "RECOLEC", 2), Avisos::EtiquetaIndiceMadurez);
    EXPECT_EQ(Avisos::EtiquetaOperacion(QColor(0, 0, 255), "RECOLEC", 3), Avisos::EtiquetaNada);
    EXPECT_EQ(Avisos::EtiquetaOperacion(QColor(0, 0, 0), "RECOLEC", 2), Avisos::EtiquetaNada);
}

} // namespace
