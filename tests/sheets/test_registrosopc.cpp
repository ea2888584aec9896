// The operation and application records of a parcel-campaign: their list
// in the record combo, opening, browsing, selecting by date and type,
// saving, and the failures that must neither lose typed values nor write
// emptied fields into another record. On a copy of the Olivo example, with
// several records on one day added.

#include "pruebahojas.h"
#include "registroguardado.h"

#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaaplicaciones.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/registrosopc.h"

#include "core/diascampania.h"
#include "core/literales.h"
#include "model/clopcscultivo.h"
#include "model/registrosdia.h"
#include "platform/errorbd.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {

const QString baeza1 = QStringLiteral("23-009-003-00089-01-00");

// Adds five rows to the 2024 campaign of one parcel in the example. The positions and counts in
// the tests mix these with the rows the example already has, so another row here would shift them.
class Registros : public PruebaHojas
{
protected:
    void SetUp() override
    {
        PruebaHojas::SetUp();
        Cultivo(2);
        AbreEjemplo(QStringLiteral("PVLOlivo.ejp"));
        sel = Seleccion(baeza1, 2024);
        // Three records on day 150 (29/05/24), listed by DATO1, and an
        // incidence and a purchase.
        Alta("RIEGO", 150, "b", "'keep'");
        // Inserted after "b" but listed before it, so the list can't be passing by insertion
        // order.
        Alta("FERTILI", 150, "a");
        Alta("RIEGO", 150, "c");
        // In 2024 day 152 is 31/05 and day 160 is 08/06.
        Alta("INCID01", 152, "Granizo");
        Alta("XCOMPRA", 160, "Abono");
    }
    // dato1 is quoted here and also fills DATOCLAVE, while dato3 goes into the statement as it
    // comes: the caller passes Null or a literal with its own quotes, such as 'keep'. DIAJES is
    // the year times 1000 plus the day, so day 150 gives 2024150.
    void Alta(const QString &tipo, int dia, const QString &dato1, const QString &dato3 = QStringLiteral("Null"))
    {
        bd.Ejecutar(QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                                   "DIAJUL, DIAJES, TIPOMUESTREO, DATOCLAVE, DATO1, DATO3) VALUES ('%1', '23', '009', "
                                   "'003-00089-01-00', 2024, 2024, %2, %3, '%4', '%5', '%5', %6)")
                        .arg(baeza1)
                        .arg(dia)
                        .arg(2024000 + dia)
                        .arg(tipo, dato1, dato3));
    }
    // Snapshot of the whole table, with all columns, to prove that a step wrote nothing. The fixed
    // order keeps two snapshots comparable.
    QStringList Opc() { return Filas(QStringLiteral("SELECT * FROM D_OPC ORDER BY CODIGOPT, DIAJES, TIPOMUESTREO, DATO1")); }
    // Fills a separate list and returns its texts. Sheet 2 lists operations and sheet 5
    // applications; pestana narrows the operations to one tab.
    QStringList Lista(short hoja, short pestana)
    {
        RegistrosOPC r;
        r.Lista(bd, hoja, pestana, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela);
        QStringList t;
        for (const auto &e : r.Entradas())
            t << e.Texto;
        return t;
    }
    ParcelaSeleccionada sel;
};

TEST_F(Registros, ListasPorFechaYPrimerDatoPorPestania)
{
    // The three records of 29/05 follow DATO1, a, b, c, which puts the fertiliser before both
    // irrigations. The number after the slash is the length of this list, not of all the parcel's
    // records.
    EXPECT_EQ(Lista(2, RegistrosOPC::PestanaOperaciones),
              (QStringList{"Nº 001/6 Fecha 11/02/24: Laboreo", "Nº 002/6 Fecha 06/03/24: Abonado",
                           "Nº 003/6 Fecha 29/05/24: Abonado", "Nº 004/6 Fecha 29/05/24: Riego",
                           "Nº 005/6 Fecha 29/05/24: Riego", "Nº 006/6 Fecha 02/12/24: Recolección"}));
    EXPECT_EQ(Lista(2, RegistrosOPC::PestanaIncidencias),
              (QStringList{"Nº 001/2 Fecha 31/05/24: Incidencias", "Nº 002/2 Fecha 08/06/24: Compras"}));
    // Tab 0 does not narrow the list: 14 entries against the 6 and 2 of the two tabs.
    EXPECT_EQ(Lista(2, 0).size(), 14);
    // Applications show their order number after the date, where operations show the type.
    EXPECT_EQ(Lista(5, 0), (QStringList{"Nº 001/3 Fecha 13/04/24: 1", "Nº 002/3 Fecha 09/05/24: 2",
                                        "Nº 003/3 Fecha 21/09/24: 3"}));
    RegistrosOPC r;
    r.Lista(bd, 5, 0, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela);
    EXPECT_EQ(r.Ordenes(), (QStringList{"1", "2", "3"}));
    // Year and day in one number: 13/04/24 is day 104, 09/05/24 day 130 and 21/09/24 day 265.
    EXPECT_EQ(r.DiasJes(), (std::vector<int>{2024104, 2024130, 2024265}));
    // The separator after the last number is part of the text, which the sheet uses as the combo's
    // tool tip.
    EXPECT_EQ(r.TextoAyuda(), QStringLiteral("1, 2, 3, "));
    // Dato depends on the sheet: the order number for applications, the type's number in the
    // catalogue for operations.
    EXPECT_EQ(r.Entradas()[2].Dato, 3);
    r.Lista(bd, 2, RegistrosOPC::PestanaOperaciones, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela);
    EXPECT_EQ(r.Entradas()[3].Dato, Catalogo().NordDCod(QStringLiteral("RIEGO")));
    // Filling the list opens no record; that takes a call to Abre.
    EXPECT_EQ(r.Abierto(), -1);
    // A campaign without records gives an empty list, not an error.
    r.Lista(bd, 2, RegistrosOPC::PestanaOperaciones, sel.CodProvincia, sel.CodTermino, 2031, sel.CodParcela);
    EXPECT_EQ(r.Cuenta(), 0);
}

TEST_F(Registros, GuardaLosCamposDadosDeLaFichaAbierta)
{
    RegistrosOPC r;
    r.Lista(bd, 2, RegistrosOPC::PestanaOperaciones, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela);
    const QStringList antes = Opc();
    // With nothing open there is no row to write to, so the values are dropped.
    r.Guarda({{1, QStringLiteral("x")}});  // no record open yet
    EXPECT_EQ(Opc(), antes);
    // Position 3 is the irrigation "b", the one with 'keep' in DATO3.
    ASSERT_TRUE(r.Abre(3));
    EXPECT_EQ(r.Rec().Text(QStringLiteral("DATO1")), QStringLiteral("b"));
    // Texts are trimmed and a blank one is stored as null. DATO3 is not in the list given and so
    // must keep its value, and the irrigation "c" of the same day and type must not change.
    r.Guarda({{1, QStringLiteral("  nuevo  ")}, {2, QStringLiteral("   ")}});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO2, DATO3 FROM D_OPC WHERE DIAJES = 2024150 AND TIPOMUESTREO = "
                                   "'RIEGO' ORDER BY DATO1")),
              (QStringList{"c|~|~", "nuevo|~|keep"}));
    // Six entries take positions 0 to 5, so 6 is refused.
    EXPECT_FALSE(r.Abre(6));
}

// A result of -1 means that there is nowhere to go. The ends don't wrap: Avance from 4 of 5 gives
// -1, and so does Atras from 0. An empty list gives -1 even for Primero and Ultimo.
TEST(Navegacion, PosicionesDeLosBotonesDeNavegacion)
{
    struct {
        Navegacion boton;
        int actual, cuenta, esperada;
    } casos[] = {{Navegacion::Primero, 3, 5, 0}, {Navegacion::Primero, -1, 0, -1}, {Navegacion::Atras, 3, 5, 2},
                 {Navegacion::Atras, 0, 5, -1},  {Navegacion::Avance, 3, 5, 4},    {Navegacion::Avance, 4, 5, -1},
                 {Navegacion::Ultimo, 1, 5, 4},  {Navegacion::Ultimo, -1, 0, -1}};
    for (const auto &c : casos)
        EXPECT_EQ(PosicionNavegada(c.boton, c.actual, c.cuenta), c.esperada) << c.actual << " " << c.cuenta;
}

// The type and the crop together choose the link: RECOLEC gives the totals for crop 10, the
// maturity index for 2, a note on several records for 21 and nothing for 5. For RIEGO the link is
// the vulnerable zone text, when there is one.
TEST(TextosOperacion, EnlacesPorTipoYCultivo)
{
    struct {
        const char *tipo;
        short cultivo;
        const char *zv;
        const char *descripcion;
        bool totales;
        const char *enlace;
    } casos[] = {
        {"RECOLEC", 10, "", "Recolección << clic para ver totales", true, ""},
        {"RECOLEC", 2, "", "Recolección", false, "Cáculo índice madurez"},
        {"RECOLEC", 21, "", "Recolección", false, "Puede abrir varias fichas de recolección con la misma fecha"},
        {"RECOLEC", 5, "", "Recolección", false, ""},
        {"RIEGO", 5, "", "Recolección", false, ""},
        {"RIEGO", 5, "Zona vulnerable", "Recolección", false, "Zona vulnerable a nitratos de origen agrario"},
        {"SUELTA", 10, "", "Recolección", false, "Organismos de control biológico"},
    };
    // Without the harvest summary window the description is no link.
    const RegistroGuardado registro;
    // Ventanas() is shared, so the window is removed explicitly rather than assumed to be absent.
    Ventanas().Recolec.Vaciar();
    const TextosOperacion sinVentana =
        TextosTipoOperacion(QStringLiteral("RECOLEC"), QStringLiteral("Recolección"), 10, QString());
    EXPECT_EQ(sinVentana.Descripcion, QStringLiteral("Recolección"));
    EXPECT_FALSE(sinVentana.EnlaceTotales);
    // The first case below repeats the same call, and the installed window alone turns its
    // description into a link.
    InstalaVentana(&RegistroVentanas::Recolec);
    for (const auto &c : casos) {
        // "Recolección" is passed for every type, so the RIEGO and SUELTA cases also show that the
        // description comes back unchanged unless it becomes the totals link.
        const TextosOperacion t = TextosTipoOperacion(QString::fromLatin1(c.tipo), QStringLiteral("Recolección"),
                                                      c.cultivo, QString::fromUtf8(c.zv));
        EXPECT_EQ(t.Descripcion, QString::fromUtf8(c.descripcion)) << c.tipo << c.cultivo;
        EXPECT_EQ(t.EnlaceTotales, c.totales) << c.tipo << c.cultivo;
        EXPECT_EQ(t.Enlace, QString::fromUtf8(c.enlace)) << c.tipo << c.cultivo;
    }
}

TEST(BuscaEntrada, HacenFaltaFechaYDescripcion)
{
    const QStringList t{"Nº 001/3 Fecha 29/05/24: Abonado", "Nº 002/3 Fecha 29/05/24: Riego",
                        "Nº 003/3 Fecha 30/05/24: Riego"};
    // Both conditions must hold in one entry: the first has the date but not the type, the third
    // the type but not the date.
    EXPECT_EQ(BuscaEntradaFecha(t, QStringLiteral("29/05/24"), QStringLiteral("Riego")), 1);
    // Part of a date is enough, and an empty description matches whatever follows, so the first
    // entry of that day is returned.
    EXPECT_EQ(BuscaEntradaFecha(t, QStringLiteral("29/05"), QString()), 0);
    // The description is compared with its capitals.
    EXPECT_EQ(BuscaEntradaFecha(t, QStringLiteral("29/05/24"), QStringLiteral("riego")), -1);
    EXPECT_EQ(BuscaEntradaFecha(t, QStringLiteral("01/01/24"), QString()), -1);
}

// An operations sheet on a test window, loaded with the six operations of the parcel. They stay at
// fixed positions: 0 tillage, 1 and 2 fertiliser, 3 and 4 the irrigations "b" and "c", 5 harvest.
class HojaOperaciones : public Registros
{
protected:
    void SetUp() override
    {
        Registros::SetUp();
        // The window comes first because the sheet is built on it; the pointer back to the sheet
        // can be set once both exist.
        ventana = std::make_unique<VentanaPrueba>(bd);
        hoja = std::make_unique<frmHojaOperaciones>(*ventana, nullptr);
        ventana->Hoja = hoja.get();
        // The rows of fields have to exist before Carga can fill them; Construye returns how many
        // it made.
        ASSERT_EQ(hoja->Construye(), MaxDatosOPC);
        hoja->Carga(sel);
    }
    void TearDown() override
    {
        // Released in reverse order of creation and before the base TearDown, because the sheet
        // uses the window and the window uses bd. Left to the destructor, both would outlive that
        // TearDown.
        hoja.reset();
        ventana.reset();
        Registros::TearDown();
    }
    int Seleccionado() { return hoja->Barra().Seleccionado(); }
    // Sends the key straight to the sheet, so no focus is needed. sendEvent returns after the key
    // is handled, and the result can be checked at once.
    void Tecla(Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(hoja.get(), &e);
    }
    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<frmHojaOperaciones> hoja;
};

TEST_F(HojaOperaciones, LaCargaAbreLaFichaMasReciente)
{
    ASSERT_EQ(hoja->Barra().Cuenta(), 6);
    // Loading selects the last entry, which is the latest date: the harvest of 02/12.
    EXPECT_EQ(Seleccionado(), 5);
    EXPECT_EQ(hoja->TipoHoja, QStringLiteral("RECOLEC"));
    EXPECT_EQ(hoja->NoOpcActual, Catalogo().NordDCod(QStringLiteral("RECOLEC")));
    EXPECT_EQ(hoja->lblDscOpc()->text(), QStringLiteral("Recolección"));
    EXPECT_FALSE(hoja->lblLinkHlp()->isHidden());
    EXPECT_EQ(hoja->lblLinkHlp()->text(), QStringLiteral("Cáculo índice madurez"));
    // Kilos first, the method as datum 4.
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("6500"));
    EXPECT_EQ(hoja->Campos().Texto(4), QStringLiteral("Vibrador"));
    // Rows 10 on are hidden after the nine data of an olive harvest, whose
    // ninth, the maturity index, has a blue caption.
    EXPECT_FALSE(hoja->Campos().Valor(9)->isHidden());
    EXPECT_EQ(hoja->Campos().Etiqueta(9)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(hoja->Campos().Valor(10)->isHidden());
    EXPECT_TRUE(hoja->Campos().Etiqueta(10)->isHidden());
    EXPECT_EQ(hoja->TipoEntradaOPC[6], 715);
    EXPECT_FALSE(hoja->Campos().Boton(6)->isHidden());
    // Each caption carries the number of its datum as a property, so code that receives the label
    // can tell which one it is.
    EXPECT_EQ(hoja->Campos().Etiqueta(1)->property("dato").toInt(), 1);
    // The type options stop before the incidences, purchases and sales.
    ASSERT_EQ(hoja->Opciones().size(), 8u);
    EXPECT_FALSE(hoja->optOpc(1)->isHidden());
    EXPECT_TRUE(hoja->optOpc(8)->isHidden());
}

// Walks the six entries by button, key and date. Each move is checked by position and by the
// fields or type shown, as the combo could move without the record being opened.
TEST_F(HojaOperaciones, NavegacionConBotonesTeclasYSeleccion)
{
    hoja->Barra().Navega(Navegacion::Atras);
    EXPECT_EQ(Seleccionado(), 4);
    EXPECT_EQ(hoja->TipoHoja, QStringLiteral("RIEGO"));
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("c"));
    EXPECT_TRUE(hoja->lblLinkHlp()->isHidden());
    // The hail of 31/05 appears with the irrigation of 29/05, while the tillage of 11/02 shows no
    // incidence.
    EXPECT_TRUE(hoja->lblIncidenciaOPC()->text().startsWith(QStringLiteral("Incidencias: ")));
    EXPECT_TRUE(hoja->lblIncidenciaOPC()->text().contains(QStringLiteral("Granizo")));
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(Seleccionado(), 3);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("b"));
    EXPECT_EQ(hoja->Campos().Texto(3), QStringLiteral("keep"));
    hoja->Barra().Navega(Navegacion::Primero);
    EXPECT_EQ(hoja->TipoHoja, QStringLiteral("LABOREO"));
    EXPECT_TRUE(hoja->lblIncidenciaOPC()->text().isEmpty());
    // At the first entry going back does nothing: the position stays at 0 instead of becoming -1.
    hoja->Barra().Navega(Navegacion::Atras);
    EXPECT_EQ(Seleccionado(), 0);
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(Seleccionado(), 1);
    // While the list of values is open, the page keys must not change the record underneath it.
    hoja->lstOpc()->show();
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(Seleccionado(), 1);
    hoja->CierraListas();
    EXPECT_TRUE(hoja->lstOpc()->isHidden());
    // The whole list is compared, so closing the list is the one step so far that has sent a
    // notice.
    EXPECT_EQ(ventana->Avisos, QStringList{"DEF"});
    hoja->Barra().Navega(Navegacion::Ultimo);
    hoja->Barra().Navega(Navegacion::Avance);
    EXPECT_EQ(Seleccionado(), 5);

    // Two irrigations share this day, and the first of them, "b", is selected. Both forms of date
    // that FechaDeDiaJes gives, with 1 and with 0, are found.
    hoja->SeleccionaFechaFicha(FechaDeDiaJes(2024150, 1), QStringLiteral("RIEGO"));
    EXPECT_EQ(Seleccionado(), 3);
    hoja->SeleccionaFechaFicha(FechaDeDiaJes(2024150, 0), QStringLiteral("FERTILI"));
    EXPECT_EQ(Seleccionado(), 2);
    // A date that isn't listed leaves the selection where it was.
    hoja->SeleccionaFechaFicha(QStringLiteral("01/01/24"), QStringLiteral("RIEGO"));
    EXPECT_EQ(Seleccionado(), 2);
}

// Leaving a record while unlocked saves it before the next one is shown. If the order were
// reversed, the typed text would be lost or would end up in the wrong row.
TEST_F(HojaOperaciones, NavegarDesbloqueadaGuardaLaFichaQueSeDeja)
{
    hoja->Barra().Selecciona(3);
    ventana->Desbloquea();
    EXPECT_TRUE(hoja->Campos().Valor(1)->isEnabled());
    hoja->Campos().Valor(1)->setText(QStringLiteral(" tecleado "));
    hoja->Barra().Navega(Navegacion::Avance);
    EXPECT_EQ(Seleccionado(), 4);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("c"));
    EXPECT_TRUE(ventana->Desbloqueada());
    // The typed text is in the row that was left, trimmed and with DATO3 intact, and "c" is
    // unchanged.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO3 FROM D_OPC WHERE DIAJES = 2024150 AND TIPOMUESTREO = 'RIEGO' "
                                   "ORDER BY DATO1")),
              (QStringList{"c|~", "tecleado|keep"}));
}

// Filling the list again moves the selection from 3 to 5 while the fields still hold record 3.
// Saving at that point could write one record's values, or emptied fields, into another.
TEST_F(HojaOperaciones, RellenarDesbloqueadaNoEscribeNada)
{
    hoja->Barra().Selecciona(3);
    ventana->Desbloquea();
    const QStringList antes = Opc();
    // A refill is not browsing: it opens the latest record without saving, and the window stays
    // unlocked.
    hoja->ListaFechasOPC(sel);
    EXPECT_EQ(Opc(), antes);
    EXPECT_EQ(Seleccionado(), 5);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("6500"));
    EXPECT_TRUE(ventana->Desbloqueada());
    // Emptied by a parcel change: nothing left to save.
    hoja->Limpia();
    EXPECT_TRUE(hoja->Campos().Valor(1)->isHidden());
    QString error;
    // Having nothing to save counts as success; a false here would be taken as a failed write.
    EXPECT_TRUE(hoja->Guarda(&error));
    EXPECT_EQ(Opc(), antes);
    // A parcel-campaign without operations hides the fields.
    hoja->Carga(Seleccion(baeza1, 2031));
    EXPECT_EQ(hoja->Barra().Cuenta(), 0);
    EXPECT_TRUE(hoja->Campos().Valor(1)->isHidden());
    EXPECT_TRUE(hoja->Guarda(&error));
    EXPECT_EQ(Opc(), antes);
}

// When the save fails, browsing has to stop: the record stays selected, the typed text stays in
// its field and the window stays unlocked, so the user can try again.
TEST_F(HojaOperaciones, UnErrorAlGuardarConservaLaFichaYSusTextos)
{
    hoja->Barra().Selecciona(3);
    ventana->Desbloquea();
    // The trigger makes SQLite reject each update of D_OPC while reads go on working, so the
    // failure comes from the database itself.
    Sqlite(QStringLiteral("CREATE TRIGGER no_escribe BEFORE UPDATE ON D_OPC BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    const QStringList antes = Opc();
    hoja->Campos().Valor(1)->setText(QStringLiteral("tecleado"));
    hoja->Barra().Navega(Navegacion::Avance);
    EXPECT_EQ(Seleccionado(), 3);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral("tecleado"));
    EXPECT_TRUE(ventana->Desbloqueada());
    // The failure is reported once, although the move was asked of the bar and the save is done by
    // the sheet.
    EXPECT_EQ(ventana->Errores.size(), 1);
    EXPECT_EQ(Opc(), antes);
    Sqlite(QStringLiteral("DROP TRIGGER no_escribe"));
    // Once updates are allowed again, locking saves the text that was kept, without typing it
    // again.
    EXPECT_TRUE(ventana->Bloquea());
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE DATO1 = 'tecleado'")), QStringList{"1"});
}

// An applications sheet on the same parcel, whose last application, order 3, is completed with an
// end time, weather and a fertiliser, so that each part of the sheet has something to show.
class HojaAplicaciones : public Registros
{
protected:
    void SetUp() override
    {
        Registros::SetUp();
        // Order 3 finished at 10:30, 18 ºC, wind 5 km/h from the north, and
        // a foliar fertiliser of the same order.
        bd.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO10 = '09:00', DATO20 = '10:30 18   5    N' WHERE CODIGOPT = '%1' "
                                   "AND DIAJES = 2024265 AND TIPOMUESTREO = 'TRATFA0'")
                        .arg(baeza1));
        // The fertiliser belongs to the application through the 3 in DATO12 and the same day; its
        // DATO1 stays null.
        bd.Ejecutar(QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                                   "DIAJUL, DIAJES, TIPOMUESTREO, DATO3, DATO4, DATO12) VALUES ('%1', '23', '009', "
                                   "'003-00089-01-00', 2024, 2024, 265, 2024265, 'FERTILI', 'Quelato de hierro', "
                                   "'Foliar', '3')")
                        .arg(baeza1));
        ventana = std::make_unique<VentanaPrueba>(bd);
        hoja = std::make_unique<frmHojaAplicaciones>(*ventana, nullptr);
        ASSERT_EQ(hoja->Construye(), 20);
        // Set before Carga, and collects the keys asked for instead of opening a card.
        hoja->AbreFichaAplicacion = [this](const QString &clave) { pedidas << clave; };
        hoja->Carga(sel);
    }
    void TearDown() override
    {
        hoja.reset();
        ventana.reset();
        Registros::TearDown();
    }
    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<frmHojaAplicaciones> hoja;
    QStringList pedidas;
};

TEST_F(HojaAplicaciones, MuestraElTratamientoMasReciente)
{
    // One entry for each order, so the fertiliser added to order 3 doesn't make a fourth.
    ASSERT_EQ(hoja->Barra().Cuenta(), 3);
    EXPECT_EQ(hoja->Barra().Seleccionado(), 2);
    EXPECT_EQ(hoja->Barra().cmbFechas->toolTip(), QStringLiteral("1, 2, 3, "));
    // The values are shown with a space on each side, which the comparisons must include.
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral(" 3 "));
    EXPECT_EQ(hoja->Campos().Texto(5), QStringLiteral(" Atomizador "));
    // The start comes from DATO10 and the end from the time at the front of DATO20; the rest of
    // DATO20 goes to the weather label.
    EXPECT_EQ(hoja->Campos().Texto(10), QStringLiteral(" 09:00  / finalización: 10:30"));
    EXPECT_EQ(hoja->lblCondiciones()->text(), TextoMeteo(QStringLiteral("10:30 18   5    N")));
    EXPECT_TRUE(hoja->lblCondiciones()->text().startsWith(QStringLiteral("Temp. 18 ºC")));
    // The treatment's product comes first, then the fertiliser found through DATO12.
    ASSERT_EQ(hoja->lvwProductos()->topLevelItemCount(), 2);
    const QTreeWidgetItem *p = hoja->lvwProductos()->topLevelItem(0);
    EXPECT_EQ(p->text(0), QStringLiteral("Deltametrina 2,5 EC (muestra)"));
    EXPECT_EQ(p->text(1), QStringLiteral("0,5 Kg-l/Ha"));
    EXPECT_EQ(p->text(8), QStringLiteral("Consultar registro"));
    // The row's key, kept out of sight in the item: P for a treatment product or F for a
    // fertiliser, then two texts joined by ¦. It is what a double click hands to
    // AbreFichaAplicacion.
    EXPECT_EQ(p->data(0, Qt::UserRole).toString(), QStringLiteral("PINSECTICIDAS-ACARICIDAS¦Deltametrina"));
    const QTreeWidgetItem *f = hoja->lvwProductos()->topLevelItem(1);
    EXPECT_EQ(f->data(0, Qt::UserRole).toString(), QStringLiteral("FQuelato de hierro¦Foliar"));
    ASSERT_NE(hoja->AplicacionActual(), nullptr);
    EXPECT_EQ(hoja->AplicacionActual()->DiaJesA, 2024265);
    EXPECT_EQ(hoja->AplicacionActual()->NoOrden, QStringLiteral("3"));
}

TEST_F(HojaAplicaciones, LosClicsPidenLaFicha)
{
    // A click on a field or on the weather asks for the card with an empty key, that is, for no
    // product in particular.
    QTest::mouseClick(hoja->Campos().Valor(3), Qt::LeftButton);
    QTest::mouseClick(hoja->lblCondiciones(), Qt::LeftButton);
    QTreeWidget *l = hoja->lvwProductos();
    // The signal is emitted directly, which spares the test from showing the list and finding the
    // row's place on screen.
    emit l->itemDoubleClicked(l->topLevelItem(0), 0);
    EXPECT_EQ(pedidas, (QStringList{"", "", "PINSECTICIDAS-ACARICIDAS¦Deltametrina"}));
    EXPECT_EQ(hoja->ClaveProdAplic, QStringLiteral("PINSECTICIDAS-ACARICIDAS¦Deltametrina"));
}

TEST_F(HojaAplicaciones, NavegarYElegirElTratamientoRetenido)
{
    hoja->Barra().Navega(Navegacion::Primero);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral(" 1 "));
    EXPECT_EQ(hoja->lvwProductos()->topLevelItemCount(), 1);
    // Order 1 has no weather, so the text of order 3 must be cleared and not left behind.
    EXPECT_TRUE(hoja->lblCondiciones()->text().isEmpty());
    hoja->Barra().Navega(Navegacion::Avance);
    hoja->Barra().Navega(Navegacion::Ultimo);
    EXPECT_EQ(hoja->Barra().Seleccionado(), 2);
    // RecAplicacion holds order 3; the rows of order 2 are found by order and day.
    AbreOPCsDia(bd, hoja->RecAplicacion, sel.CodProvincia, sel.CodTermino, 2024, sel.CodParcela,
                QStringLiteral("TRAT*"), 130, QStringLiteral("2"));
    // Goes back from the rows held to their entry: order 2 on day 130 is position 1.
    hoja->SeleccionaFichaAplic();
    EXPECT_EQ(hoja->Barra().Seleccionado(), 1);
    EXPECT_EQ(hoja->Campos().Texto(1), QStringLiteral(" 2 "));
    // Day and month without a type are enough to find the application of 21/09/24.
    hoja->SeleccionaFechaFicha(QStringLiteral("21/09"));
    EXPECT_EQ(hoja->Barra().Seleccionado(), 2);
    // An application whose rows are gone leaves the sheet empty.
    bd.Ejecutar(QStringLiteral("DELETE FROM D_OPC WHERE DIAJES = 2024104 AND TIPOMUESTREO LIKE 'TRAT*'"));
    // The list was filled before the delete and still has the entry of day 104, so it can be
    // selected although it no longer has rows to show.
    hoja->Barra().Navega(Navegacion::Primero);
    EXPECT_TRUE(hoja->Campos().Texto(1).isEmpty());
    EXPECT_EQ(hoja->lvwProductos()->topLevelItemCount(), 0);
}

} // namespace
