// The entry dialogs as the record sheets open them, through the windows the
// program installs, on the crops' example databases.

#include "pruebahojasdialogos.h"

#include "core/diccionariocampos.h"
#include "core/registroventanas.h"
#include "dialogs/frmcalcif.h"
#include "dialogs/frmfertiliz.h"
#include "dialogs/frmintroporcent.h"
#include "dialogs/frmrecolec.h"
#include "dialogs/frmseldatodeopc.h"
#include "dialogs/frmselecsp.h"
#include "platform/mensajes.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Types texto into a box as the user does (through its key filter).
void Teclea(QLineEdit *caja, const QString &texto)
{
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, texto);
}

QStringList Columna(QTreeWidget *lista, int columna)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        r << lista->topLevelItem(i)->text(columna);
    return r;
}

QStringList Linea(QTreeWidgetItem *item)
{
    QStringList r;
    for (int c = 0; item && c < item->columnCount(); ++c)
        r << item->text(c);
    return r;
}

QStringList Textos(QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// The dialog under test becomes the active window, so that focus moves as
// the user sees it.
void Activa(QDialog *d)
{
    QApplication::setActiveWindow(d);
}

void Pulsa(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
}

} // namespace

// The dehesa's percentage data on page 2 of the parcel sheet: age, the two
// halves of regeneration, grasses and legumes.
TEST_F(HojasDialogos, PorcentajesDeLaDehesa)
{
    AbreHojas(14, QStringLiteral("Dehesa"));
    ASSERT_FALSE(HasFatalFailure());
    frmHojaParcela &hoja = HojaParcela(2);
    frmHojaCampos &campos = hoja.Campos();

    // Age: four rows at 0; a sum above 100 is refused and the dialog stays.
    campos.FijaTexto(21, QString());
    AlAbrir([this](QDialog *d) {
        auto *f = qobject_cast<frmIntroPorcent *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Edad estrato arbórero"));
        ASSERT_EQ(f->txtValor().size(), 4);
        EXPECT_EQ(f->lblValor().at(0)->text(), QStringLiteral("% Pies Menores (diametro < 10 cm)"));
        const QStringList valores{"40", "30", "20", "11"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f->txtValor().at(k)->text(), QStringLiteral("0"));
            Teclea(f->txtValor().at(k), valores.at(k));
        }
        // Letters are dropped by the key filter.
        QTest::keyClicks(f->txtValor().at(0), QStringLiteral("x"));
        EXPECT_EQ(f->txtValor().at(0)->text(), QStringLiteral("40"));
        GuardaCaptura(f, QStringLiteral("porcentajes_edad"));
        Pulsa(f->cmdAceptar());
        EXPECT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("Los valores de % suman más de 100"));
        ASSERT_TRUE(f->isVisible());
        Teclea(f->txtValor().at(3), QStringLiteral("10"));
        Pulsa(f->cmdAceptar());
    });
    Pulsa(campos.Valor(21));
    EXPECT_EQ(campos.Texto(21), QStringLiteral("40% Menores; 30% Jóvenes; 20% Maduros; 10% Viejos"));

    // Regeneration spans data 22 and 23; a click on either opens both. One
    // class holds the whole 100; the values come back when opened again.
    for (int dato : {23, 22}) {
        AlAbrir([dato](QDialog *d) {
            auto *f = qobject_cast<frmIntroPorcent *>(d);
            ASSERT_TRUE(f);
            ASSERT_EQ(f->txtValor().size(), 5);
            if (dato == 23) {
                Teclea(f->txtValor().at(2), QStringLiteral("100"));
                EXPECT_EQ(f->txtValor().at(2)->text(), QStringLiteral("100"));
            } else {
                EXPECT_EQ(f->txtValor().at(2)->text(), QStringLiteral("100"));
                EXPECT_EQ(f->txtValor().at(0)->text(), QStringLiteral("0"));
                // Emptied or "00" is accepted as 0.
                f->txtValor().at(0)->clear();
                f->txtValor().at(1)->setText(QStringLiteral("00"));
            }
            Pulsa(f->cmdAceptar());
        });
        Pulsa(campos.Valor(dato));
        EXPECT_EQ(campos.Texto(22), QStringLiteral("0% Mata baja;  0% Mata alta")) << dato;
        EXPECT_EQ(campos.Texto(23), QStringLiteral("100% Arbustedo;  0% Vardascal bajo;  0% Vard. alto")) << dato;
    }

    // Grasses and legumes: a cancel after typing changes nothing.
    campos.FijaTexto(24, QStringLiteral("60% Gramineas; 40% Leguminosas"));
    AlAbrir([](QDialog *d) {
        auto *f = qobject_cast<frmIntroPorcent *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("% Gramineas / % Leguminosas"));
        EXPECT_EQ(f->txtValor().at(0)->text(), QStringLiteral("60"));
        EXPECT_EQ(f->txtValor().at(1)->text(), QStringLiteral("40"));
        Teclea(f->txtValor().at(0), QStringLiteral("10"));
        Pulsa(f->cmdCancelar());
    });
    Pulsa(campos.Valor(24));
    EXPECT_EQ(campos.Texto(24), QStringLiteral("60% Gramineas; 40% Leguminosas"));

    // Locked, the field opens nothing.
    ventana.desbloqueada = false;
    Pulsa(campos.Valor(24));
    EXPECT_EQ(campos.Texto(24), QStringLiteral("60% Gramineas; 40% Leguminosas"));
}

// The earlier crop of an other-crops parcel, browsed or searched.
TEST_F(HojasDialogos, CultivoAnteriorDeOtrosCultivos)
{
    AbreHojas(18, QStringLiteral("Otros"));
    ASSERT_FALSE(HasFatalFailure());
    frmHojaCampos &campos = HojaParcela(2).Campos();
    campos.FijaTexto(21, QString());

    AlAbrir([this](QDialog *d) {
        auto *f = qobject_cast<frmSelecSp *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccion cultivo"));
        ASSERT_TRUE(f->optGrupo(1) && f->optGrupo(2) && f->optGrupo(3));
        EXPECT_EQ(f->optGrupo(1)->text(), QStringLiteral("Herbáceos"));
        EXPECT_EQ(f->lvwCultivos()->topLevelItemCount(), 0);
        // Nothing chosen yet.
        Pulsa(f->cmdAceptar());
        EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("No hay cultivo seleccionado"));
        EXPECT_EQ(Mensajes::Mostrados().value(0).estilo, int(Mensajes::vbInformation));
        // Group 3 lists its first subgroup's crops at once; group 1 does not.
        Pulsa(f->optGrupo(3));
        EXPECT_EQ(Columna(f->lvwSubGrupos(), 0).value(0), QStringLiteral("Frutales de hueso"));
        EXPECT_EQ(Columna(f->lvwCultivos(), 0).value(0), QStringLiteral("Albaricoquero"));
        Pulsa(f->optGrupo(1));
        EXPECT_EQ(f->lvwCultivos()->topLevelItemCount(), 0);
        QTreeWidgetItem *leguminosas = f->lvwSubGrupos()->topLevelItem(1);
        ASSERT_TRUE(leguminosas);
        emit f->lvwSubGrupos()->itemClicked(leguminosas, 0);
        EXPECT_EQ(Columna(f->lvwCultivos(), 0).mid(0, 2), QStringList({"Garbanzo", "Guisante"}));
        emit f->lvwCultivos()->itemClicked(f->lvwCultivos()->topLevelItem(0), 0);
        EXPECT_EQ(f->lblCultSel()->text(), QStringLiteral(" Garbanzo"));
        // A subgroup clicked afterwards empties the choice.
        emit f->lvwSubGrupos()->itemClicked(leguminosas, 0);
        EXPECT_TRUE(f->lblCultSel()->text().isEmpty());

        // The search: beginning, then containing; a found crop is selected.
        QTest::keyClicks(f->txtBuscar(), QStringLiteral("to"));
        EXPECT_EQ(Textos(f->lstEncontrado()), QStringList({"Tomate"}));
        Pulsa(f->optBusca(2));
        EXPECT_EQ(Textos(f->lstEncontrado()), QStringList({"Melocotonero", "Pimiento", "Tomate"}));
        GuardaCaptura(f, QStringLiteral("seleccion_cultivo"));
        emit f->lstEncontrado()->itemClicked(f->lstEncontrado()->item(2));
        EXPECT_TRUE(f->optGrupo(2)->isChecked());
        EXPECT_EQ(f->lvwSubGrupos()->currentItem()->text(0), QStringLiteral("Hortalizas de fruto"));
        EXPECT_EQ(f->lvwCultivos()->currentItem()->text(0), QStringLiteral("Tomate"));
        EXPECT_EQ(f->lblCultSel()->text(), QStringLiteral(" Tomate"));
        Pulsa(f->cmdAceptar());
    });
    Pulsa(campos.Valor(21));
    EXPECT_EQ(campos.Texto(21), QStringLiteral("Tomate"));
}

// What the crop picker hands back, called as the registry installs it.
TEST_F(HojasDialogos, ResultadoDelSelectorDeCultivos)
{
    AbreHojas(18, QStringLiteral("Otros"));
    ASSERT_FALSE(HasFatalFailure());
    EnComun({QStringLiteral("UPDATE z_CultPvlOtros SET Duracion = Null WHERE CULTIVO = 'Tabaco'")});
    struct Caso {
        const char *entrada;
        const char *busqueda;  // typed; "" none
        int encontrado;        // found entry clicked; -1 none
        bool acepta;
        const char *duracion;
        const char *salida;
    };
    const QList<Caso> casos{
        {"Naranjo", "", -1, true, "PANUAL", "Naranjo"},   // preselected, accepted at once
        {"Ninguno", "", -1, false, "", "Ninguno"},        // not in the table: nothing selected
        {"", "ceb", 0, false, "", "Cebada"},              // cancelled after a found crop
        {"", "tab", 0, true, "", "Tabaco"},               // a crop without duration
        {"", "o'", -1, false, "", ""},                    // a quote finds nothing and fails nothing
        {"", "c?b*", 1, true, "ANUAL", "Cebolla"},        // the engine's wildcards act
        {"", "#", -1, false, "", ""},                     // "#" is not a digit wildcard
        {"", "[a-z]", -1, false, "", ""},                 // nor "[" a character class
    };
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        QStringList encontrados;
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmSelecSp *>(d);
            ASSERT_TRUE(f);
            if (QLatin1String(c.entrada) == QLatin1String("Naranjo")) {
                EXPECT_TRUE(f->optGrupo(3)->isChecked());
                EXPECT_EQ(f->lvwSubGrupos()->currentItem()->text(0), QStringLiteral("Cítricos"));
                EXPECT_EQ(f->lblCultSel()->text(), QStringLiteral(" Naranjo"));
            } else {
                EXPECT_TRUE(f->lblCultSel()->text().isEmpty()) << c.entrada;
            }
            if (*c.busqueda) {
                Pulsa(f->optBusca(2));
                QTest::keyClicks(f->txtBuscar(), QString::fromUtf8(c.busqueda));
            }
            encontrados = Textos(f->lstEncontrado());
            if (c.encontrado >= 0 && f->lstEncontrado()->item(c.encontrado))
                emit f->lstEncontrado()->itemClicked(f->lstEncontrado()->item(c.encontrado));
            Pulsa(c.acepta ? f->cmdAceptar() : f->cmdCancelar());
        });
        QString cultivo = QString::fromUtf8(c.entrada);
        const QString duracion = Ventanas().SelecSp(cultivo);
        EXPECT_EQ(duracion, QString::fromLatin1(c.duracion)) << c.busqueda;
        EXPECT_EQ(cultivo, QString::fromUtf8(c.salida)) << c.busqueda;
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << c.busqueda;
        if (QLatin1String(c.busqueda) == QLatin1String("c?b*")) {
            EXPECT_EQ(encontrados, QStringList({"Cebada", "Cebolla"}));
        } else if (c.encontrado < 0 && *c.busqueda) {
            EXPECT_TRUE(encontrados.isEmpty()) << c.busqueda;
        }
    }
}

// The harvest totals link of the operations sheet of a crop that has it:
// the harvests of the campaign (one of another campaign is left out).
struct CasoRecolec {
    short cultivo;
    const char *clave;
    QList<QPair<short, QString>> recolecciones;
    const char *superficie;  // the parcel's cultivated surface; nullptr leaves it
    QStringList titulos;
    QStringList primera;     // columns 2 on of the first line
    QStringList total;
};

void HojasDialogos::CompruebaResumen(const CasoRecolec &c)
{
    AbreHojas(c.cultivo, QString::fromLatin1(c.clave));
    ASSERT_FALSE(HasFatalFailure());
    if (c.superficie)
        EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO%1 = '%2' WHERE CODIGOPT = '%3' AND ANIO = %4")
                        .arg(NoDatoSuperficie)
                        .arg(QLatin1String(c.superficie), codigoPT)
                        .arg(anio)});
    QList<QPair<short, QString>> dias = c.recolecciones;
    if (dias.isEmpty())
        dias.append({100, QString()});
    frmHojaOperaciones &hoja = HojaOperaciones(QStringLiteral("RECOLEC"), dias);
    ASSERT_EQ(hoja.TipoHoja, QStringLiteral("RECOLEC"));
    AnadeOperacion(short(anio - 1), QStringLiteral("RECOLEC"), 200, QStringLiteral("DATO3='1'|DATO4='1'|DATO18='1'"));
    EXPECT_EQ(hoja.lblDscOpc()->text(), QStringLiteral("Recolección << clic para ver totales"));
    bool abierta = false;
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmRecolec *>(d);
        ASSERT_TRUE(f);
        abierta = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Recolección"));
        QStringList titulos;
        for (int col = 0; col < f->lvwRecolec()->columnCount(); ++col)
            titulos << f->lvwRecolec()->headerItem()->text(col);
        EXPECT_EQ(titulos, c.titulos);
        ASSERT_EQ(f->lvwRecolec()->topLevelItemCount(), int(dias.size()));
        const QStringList primera = Linea(f->lvwRecolec()->topLevelItem(0));
        EXPECT_TRUE(primera.value(0).startsWith(QLatin1String("01 / "))) << primera.value(0).toStdString();
        if (!c.primera.isEmpty()) {
            EXPECT_EQ(primera.mid(1), c.primera);
        }
        EXPECT_EQ(Linea(f->lvwTotales()->topLevelItem(0)), c.total);
        // Nothing overlaps: the totals under the harvests, the button under both.
        EXPECT_LT(f->lvwRecolec()->geometry().bottom(), f->lvwTotales()->geometry().top());
        EXPECT_LT(f->lvwTotales()->geometry().bottom(), f->cmdAceptar()->geometry().top());
        EXPECT_LE(f->cmdAceptar()->geometry().bottom(), f->height());
        GuardaCaptura(f, QStringLiteral("recoleccion_") + QLatin1String(c.clave));
        Pulsa(f->cmdAceptar());
    });
    Pulsa(hoja.lblDscOpc());
    EXPECT_TRUE(abierta);
}

TEST_F(HojasDialogos, ResumenDeRecoleccionDeRemolacha)
{
    // The second harvest has no surface: its index stays out of the mean.
    CompruebaResumen(
        {8, "Remolacha",
         {{280, "DATO2='2'|DATO3='100000'|DATO7='10'|DATO19='90000'|DATO18='45000'|DATO6='17'|DATO8='10000'"},
          {290, "DATO3='50000'|DATO19='45000'|DATO8='99999'"}},
         nullptr,
         {"Nº Orden / fecha", "Superf. recogida Ha", "kg brutos entregados", "% Descuento", "kg netos recogidos",
          "Rendim. neto kg/Ha", "% Polarización", "I.E.A. neto (kg/ha 16º)"},
         {"2,00", "100000,00", "10,00", "90000,00", "45000,00", "17,00", "10000,00"},
         {"TOTAL", "2,00", "150000,00", "10,000", "135000,00", "67500,00", "4,926", "10000,00"}});
}

TEST_F(HojasDialogos, ResumenDeRecoleccionDeHorticolas)
{
    // The total surface is the parcel's, also the divisor of the yield.
    CompruebaResumen({10, "Horticolas",
                      {{150, "DATO17='500'|DATO18='4000'|DATO19='400'|DATO20='3600'|DATO2='7,2'"},
                       {160, "DATO17='700'|DATO18='6000'|DATO19='600'|DATO20='5400'|DATO2='7,71'"}},
                      "1500",
                      {"Nº Orden / fecha", "Superf. recogida m²", "kg brutos recogidos", "Kg Destrio",
                       "kg netos recogidos", "Rendim. neto kg/m²"},
                      {"500,00", "4000,00", "400,00", "3600,00", "7,20"},
                      {"TOTAL", "1500", "10000,00", "1000,00", "9000,00", "6,00"}});
}

TEST_F(HojasDialogos, ResumenDeRecoleccionSinDatos)
{
    CompruebaResumen({18, "Otros", {}, nullptr,
                      {"Nº Orden / fecha", "Superf. recogida Ha", "kg brutos", "% Descuento", "kg netos recogidos",
                       "Rendim. neto kg/Ha"},
                      {"", "", "", "", ""},
                      {"TOTAL", "", "", "", "", ""}});
}

// The olive's maturity index from the blue caption of its harvest datum.
TEST_F(HojasDialogos, IndiceDeMadurezDelOlivo)
{
    AbreHojas(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    frmHojaOperaciones &hoja = HojaOperaciones(QStringLiteral("RECOLEC"), {{300, QStringLiteral("DATO1='6500'")}});
    ASSERT_EQ(hoja.TipoHoja, QStringLiteral("RECOLEC"));
    QLabel *etiqueta = hoja.Campos().Etiqueta(9);
    ASSERT_TRUE(etiqueta);
    EXPECT_EQ(etiqueta->property("dato").toInt(), 9);

    // No counts: saving asks; "No" keeps the window, the close box leaves it.
    Mensajes::Responde(Mensajes::vbNo);
    AlAbrir([](QDialog *d) {
        auto *f = qobject_cast<frmCalcIF *>(d);
        ASSERT_TRUE(f);
        Activa(f);
        EXPECT_TRUE(f->lblVIM()->text().isEmpty());
        EXPECT_TRUE(f->lblVNoAceit()->text().isEmpty());
        Pulsa(f->cmdAceptar());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->txtValor().at(0)->hasFocus());
        f->close();
    });
    Pulsa(etiqueta);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto,
              QStringLiteral("No hay valores introducidos, no se ha calculado el I.M. ¿salir de todos modos?"));
    EXPECT_TRUE(hoja.Campos().Texto(9).isEmpty());

    // Seven olives of class 0 and one of class 1: 0,12, written into the datum.
    AlAbrir([this](QDialog *d) {
        auto *f = qobject_cast<frmCalcIF *>(d);
        ASSERT_TRUE(f);
        Activa(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cálculo del Índice de madurez (I.M.)"));
        EXPECT_EQ(f->lblDescDato().at(0)->text(), QStringLiteral(" 0 - Verde intenso "));
        Teclea(f->txtValor().at(0), QStringLiteral("7"));
        // Enter moves to the next class; Delete sets a box to 0.
        QTest::keyClick(f->txtValor().at(0), Qt::Key_Return);
        EXPECT_TRUE(f->txtValor().at(1)->hasFocus());
        QTest::keyClicks(f->txtValor().at(1), QStringLiteral("1"));
        Teclea(f->txtValor().at(5), QStringLiteral("4"));
        EXPECT_EQ(f->lblVIM()->text(), QStringLiteral("1,75"));
        QTest::keyClick(f->txtValor().at(5), Qt::Key_Delete);
        EXPECT_EQ(f->txtValor().at(5)->text(), QStringLiteral("0"));
        EXPECT_EQ(f->lblVNoAceit()->text(), QStringLiteral("8"));
        EXPECT_EQ(f->lblVIM()->text(), QStringLiteral("0,12"));
        // A box left empty counts 0 and gets "0" back when left.
        f->txtValor().at(2)->setFocus();
        f->txtValor().at(2)->clear();
        EXPECT_EQ(f->lblVIM()->text(), QStringLiteral("0,12"));
        GuardaCaptura(f, QStringLiteral("indice_madurez"));
        Pulsa(f->cmdAceptar());
        EXPECT_EQ(f->txtValor().at(2)->text(), QStringLiteral("0"));
    });
    Pulsa(etiqueta);
    EXPECT_EQ(hoja.Campos().Texto(9), QStringLiteral("0,12"));

    // "Salir sin guardar" writes nothing.
    AlAbrir([](QDialog *d) {
        auto *f = qobject_cast<frmCalcIF *>(d);
        ASSERT_TRUE(f);
        Activa(f);
        Teclea(f->txtValor().at(7), QStringLiteral("9"));
        Pulsa(f->cmdCancel());
    });
    Pulsa(etiqueta);
    EXPECT_EQ(hoja.Campos().Texto(9), QStringLiteral("0,12"));
}

// The delivery note of a fertiliser taken from a purchase of the parcel.
TEST_F(HojasDialogos, DatoDeUnaCompraEnElAbonado)
{
    AbreHojas(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    frmHojaOperaciones &hoja = HojaOperaciones(QStringLiteral("FERTILI"), {{120, QString()}});
    ASSERT_EQ(hoja.TipoHoja, QStringLiteral("FERTILI"));
    // Purchases of two campaigns, the later one without datum 1; the oldest first.
    AnadeOperacion(anio, QStringLiteral("XCOMPRA"), 60, QStringLiteral("DATO1='   '|DATO2='Abono'|DATO3='500'"));
    AnadeOperacion(short(anio - 1), QStringLiteral("XCOMPRA"), 90,
                   QStringLiteral("DATO1=' ALB-17 '|DATO2='Abono'|DATO3='800'"));

    AlAbrir([this](QDialog *d) {
        auto *f = qobject_cast<frmSelDatoDeOPC *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Selección Nº albarán"));
        EXPECT_EQ(f->lblCabecera()->text(), QStringLiteral(" Operaciones de Compra de productos de la parcela: ")
                                                 + codigoPT + QStringLiteral(", ") + ventana.seleccion.NombreParcela);
        EXPECT_EQ(f->lvwOpcTipo()->headerItem()->text(1), QStringLiteral("Tipo de producto"));
        EXPECT_EQ(f->lvwOpcTipo()->headerItem()->text(3), QStringLiteral("Nº albarán"));
        ASSERT_EQ(f->lvwOpcTipo()->topLevelItemCount(), 2);
        EXPECT_EQ(Linea(f->lvwOpcTipo()->topLevelItem(0)).mid(1), QStringList({"Abono", "800", " ALB-17 "}));
        // The first line is chosen at load.
        EXPECT_EQ(f->lblDatoSel()->text(), QStringLiteral(" ALB-17 "));
        EXPECT_EQ(f->lblEtiDatSel()->text(), QStringLiteral("Nº albarán seleccionado:"));
        GuardaCaptura(f, QStringLiteral("dato_operacion"));
        // A purchase without the datum cannot be accepted.
        emit f->lvwOpcTipo()->itemClicked(f->lvwOpcTipo()->topLevelItem(1), 0);
        EXPECT_EQ(f->lblAviso()->text(), QStringLiteral("La operación seleccionada no tiene relleno el dato "));
        Pulsa(f->cmdAceptar());
        EXPECT_EQ(Mensajes::Mostrados().value(0).texto, QStringLiteral("No hay dato seleccionado"));
        ASSERT_TRUE(f->isVisible());
        emit f->lvwOpcTipo()->itemClicked(f->lvwOpcTipo()->topLevelItem(0), 0);
        EXPECT_TRUE(f->lblAviso()->text().isEmpty());
        Pulsa(f->cmdAceptar());
    });
    Pulsa(hoja.Campos().Valor(20));
    EXPECT_EQ(hoja.Campos().Texto(20), QStringLiteral(" ALB-17 "));

    // Without purchases: the notice, and a cancel writes nothing.
    EnParcelas({QStringLiteral("DELETE FROM D_OPC WHERE TIPOMUESTREO = 'XCOMPRA'")});
    hoja.Campos().FijaTexto(20, QStringLiteral("A-1"));
    AlAbrir([](QDialog *d) {
        auto *f = qobject_cast<frmSelDatoDeOPC *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->lvwOpcTipo()->topLevelItemCount(), 0);
        EXPECT_EQ(f->lblAviso()->text(), QStringLiteral("No hay operaciones de Compra de productos para esta parcela."));
        Pulsa(f->cmdCancelar());
    });
    Pulsa(hoja.Campos().Valor(20));
    EXPECT_EQ(hoja.Campos().Texto(20), QStringLiteral("A-1"));
}

// The richness datum of a fertiliser operation opens the richness dialog
// with the operation's way of application; accepting writes the nutrient
// data back into the sheet.
TEST_F(HojasDialogos, RiquezaDeUnAbonado)
{
    AbreHojas(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    frmHojaOperaciones &hoja = HojaOperaciones(
        QStringLiteral("FERTILI"),
        {{120, QStringLiteral("DATO2='Fertirrigación'|DATO6='200'|DATO14='15-15-15'|DATO17='Kg/Ha'")}});
    ASSERT_EQ(hoja.TipoHoja, QStringLiteral("FERTILI"));
    AlAbrir([this](QDialog *d) {
        auto *f = qobject_cast<frmFertiliz *>(d);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->optFertirrig()->isChecked());
        EXPECT_EQ(f->lblNPKuf(2)->text(), QStringLiteral("30 "));
        f->txtNPKoo(1)->setText(QStringLiteral("20"));
        f->txtDensidad()->setText(QStringLiteral("1,3"));
        GuardaCaptura(f, QStringLiteral("riqueza_abonado"));
        Pulsa(f->cmdAceptar());
    });
    Pulsa(hoja.Campos().Valor(14));
    EXPECT_EQ(hoja.Campos().Texto(14).trimmed(), QStringLiteral("20-15-15"));
    EXPECT_EQ(hoja.Campos().Texto(7).trimmed(), QStringLiteral("40"));
    EXPECT_EQ(hoja.Campos().Texto(2).trimmed(), QStringLiteral("Fertirriego"));
    EXPECT_EQ(hoja.Campos().Texto(18).trimmed(), QStringLiteral("1,3"));
}
