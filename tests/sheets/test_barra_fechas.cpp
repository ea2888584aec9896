// The record bar's new, re-date and delete on the samplings and analyses
// sheets, driven through the bar's buttons of the connected sheets.

#include "test_muestreos_entorno.h"

#include "core/basesdatos.h"
#include "core/calendario.h"
#include "respuestafechas.h"
#include "core/diascampania.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"
#include "sheets/barraregistros_alta.h"
#include "core/registroventanas.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmenlaces.h"
#include "sheets/frmhojaanalisis.h"
#include "sheets/frmhojamuestreos.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <type_traits>

namespace {

// A connected sheet of the olive example, unlocked, with the date dialogs
// answered by the test.
template<typename Hoja>
class BarraFechas : public PruebaOlivo
{
protected:
    void Abre(const QString &codigoPt, short campania)
    {
        ventana = std::make_unique<VentanaPruebaMuestreos>(bd);
        hoja = std::make_unique<Hoja>(*ventana);
        ventana->hoja = hoja.get();
        hoja->Construye();
        if constexpr (std::is_same_v<Hoja, frmHojaMuestreos>)
            ConectaHojaMuestreos(*hoja, *ventana);
        else
            ConectaHojaAnalisis(*hoja, *ventana);
        ventana->seleccion = SeleccionOlivo(bd, codigoPt, campania, parcela);
        hoja->show();
        hoja->Carga(ventana->seleccion);
        ventana->Desbloquea();
        EstadoBarraVentana().FechaNuevaFicha.clear();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        EstadoBarraVentana().FechaNuevaFicha.clear();
        hoja.reset();
        ventana.reset();
        PruebaOlivo::TearDown();
    }

    frmBarraRegistros &Barra() { return *hoja->Barra(); }
    void Pulsa(QToolButton *boton)
    {
        ASSERT_TRUE(boton->isEnabled());
        QTest::mouseClick(boton, Qt::LeftButton);
    }
    // The program's date dialogs answer fecha ("dd/mm/yyyy"), the new-record
    // one with a record of type tipo; dialogo keeps what they showed.
    void EligeFecha(const QString &fecha) { fechas.Responde(fecha); }
    void NuevaFecha(const QString &tipo, const QString &fecha) { fechas.Responde(fecha, tipo); }
    int DiaJes() { return hoja->Registros().Field(QStringLiteral("DIAJES")).toInt(); }

    std::unique_ptr<VentanaPruebaMuestreos> ventana;
    std::unique_ptr<Hoja> hoja;
    Recordset parcela;
    RespuestaFechas fechas;
    QStringList &dialogo = fechas.mostrados;
};

const QString Muestreada = QStringLiteral("23-009-003-00089-01-00");
const QString Analizada = QStringLiteral("23-050-003-00047-01-00");

class BarraMuestreos : public BarraFechas<frmHojaMuestreos>
{
protected:
    void SetUp() override
    {
        PruebaOlivo::SetUp();
        Abre(Muestreada, 2023);
        ASSERT_EQ(Barra().Cuenta(), 5);  // type F: days 74, 105, 135, 166, 196 of 2023
    }
    QStringList Muestreos(const QString &columnas)
    {
        return Filas(QStringLiteral("SELECT %1 FROM D_MUESTREOS WHERE CODIGOPT = '%2' AND TIPOMUESTREO = 'F' "
                                    "AND CAMPAÑA = 2023 ORDER BY DIAJES")
                         .arg(columnas, Muestreada));
    }
};

class BarraAnalisis : public BarraFechas<frmHojaAnalisis>
{
protected:
    void SetUp() override
    {
        PruebaOlivo::SetUp();
        Abre(Analizada, 2023);
        ASSERT_EQ(Barra().Cuenta(), 1);  // a residue analysis on 05/10/23
    }
    QStringList Analisis()
    {
        return Filas(QStringLiteral("SELECT DIAJES, TIPOMUESTREO, DATOB1 FROM D_ANALISIS WHERE CODIGOPT = '%1' "
                                    "AND CAMPAÑA = 2023 ORDER BY DIAJES, TIPOMUESTREO")
                         .arg(Analizada));
    }
};

} // namespace

TEST_F(BarraMuestreos, NuevoMuestreoAbiertoPorSuClave)
{
    // The value typed into the open sampling is saved first.
    hoja->Caja(1)->setText(QStringLiteral("2"));
    EstadoBarraVentana().FechaNuevaFicha = QStringLiteral("10/02/2021");
    NuevaFecha(QStringLiteral("F"), QStringLiteral("30/04/2023"));
    Pulsa(Barra().cmdNuevoMuest);
    // The remembered day and month, in the campaign.
    EXPECT_EQ(dialogo,
              QStringList{QStringLiteral("Nueva Fecha Para MUESTREO| -  - 2023|MUESTREO:   Fenología|10/02/2023")});
    EXPECT_EQ(Muestreos(QStringLiteral("DIAJES, DATO1")).value(5), QStringLiteral("2023196|2"));
    // The new sampling lies inside the list: it is opened, not the last one.
    EXPECT_EQ(Barra().Cuenta(), 6);
    EXPECT_EQ(Barra().Seleccionado(), 2);
    EXPECT_EQ(Barra().cmbFechas->currentText(), QStringLiteral("Nº 0003/6 Fecha 30/04/23"));
    EXPECT_EQ(DiaJes(), 2023120);
    EXPECT_EQ(hoja->Caja(1)->text().trimmed(), QString());
    EXPECT_TRUE(ventana->desbloqueada);
    EXPECT_EQ(EstadoBarraVentana().FechaNuevaFicha, QStringLiteral("30/04/2023"));

    // The dialog cancelled: nothing more.
    fechas.Responde(QString());
    const int recargas = ventana->recargas;
    Pulsa(Barra().cmdNuevoMuest);
    EXPECT_EQ(ventana->recargas, recargas);
    EXPECT_EQ(Barra().Cuenta(), 6);
}

TEST_F(BarraMuestreos, CambioDeFechaConTodosSusCodigosYLaFichaQueQuedaAbierta)
{
    // A sampling of the campaign dated in the next year, after the one the
    // re-dated sampling will get.
    const ParcelaSeleccionada &p = ventana->seleccion;
    ASSERT_EQ(CreaRegistroDia(bd, 3, p.CodProvincia, p.CodTermino, 2024, 2023, p.CodParcela, QStringLiteral("F"), 100,
                              false, QString(), QString()),
              1);
    hoja->Carga(p);
    Barra().Selecciona(2);
    ASSERT_EQ(DiaJes(), 2023135);
    hoja->Caja(2)->setText(QStringLiteral("1"));

    // 14/03/2024: in 2023 day 74 was 15/03, the date of the first sampling;
    // the re-dated one is found by its key, not by its day and month.
    EligeFecha(QStringLiteral("14/03/2024"));
    Pulsa(Barra().cmdEditFecha);
    EXPECT_EQ(dialogo, QStringList{QStringLiteral("15/05/2023|Seleccione Nueva Fecha")});
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());
    const int diaJut = int(QDate(1900, 1, 1).daysTo(QDate(2024, 3, 14))) + 1;
    EXPECT_EQ(Muestreos(QStringLiteral("DIAJUL, ANIO, DIAJES, DIAJUT, DIAORD, DIAOR2, CAMPAÑA, DATO2")).value(4),
              QStringLiteral("74|2024|2024074|%1|%2|%3|2023|1")
                  .arg(diaJut)
                  .arg(DiaOrden(74, 2024))
                  .arg(DiaOrden2(74, 2024, 2023)));
    EXPECT_EQ(Barra().Seleccionado(), 4);
    EXPECT_EQ(Barra().cmbFechas->currentText(), QStringLiteral("Nº 0005/6 Fecha 14/03/24"));
    EXPECT_EQ(DiaJes(), 2024074);
    EXPECT_TRUE(ventana->desbloqueada);

    // Onto the day of another sampling of the type: refused, nothing changed.
    const QStringList antes = Muestreos(QStringLiteral("*"));
    EligeFecha(QStringLiteral("15/04/2023"));
    Pulsa(Barra().cmdEditFecha);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Ficha repetida para esa fecha")});
    EXPECT_EQ(Muestreos(QStringLiteral("*")), antes);
    EXPECT_EQ(DiaJes(), 2024074);
}

TEST_F(BarraMuestreos, BorradoTrasConfirmarYSinFichas)
{
    Barra().Selecciona(2);
    Mensajes::Responde(Mensajes::vbNo);
    Pulsa(Barra().cmdDelMuestr);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("¿Eliminar ficha Seleccionada?")});
    EXPECT_EQ(Muestreos(QStringLiteral("DIAJUL")).size(), 5);

    // The reload after the delete saves nothing for the deleted row and
    // opens the sampling that followed it.
    Mensajes::Responde(Mensajes::vbYes);
    Pulsa(Barra().cmdDelMuestr);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("¿Eliminar ficha Seleccionada?")});
    EXPECT_EQ(ventana->ultimoError, QString());
    EXPECT_EQ(Muestreos(QStringLiteral("DIAJUL")),
              (QStringList{QStringLiteral("74"), QStringLiteral("105"), QStringLiteral("166"), QStringLiteral("196")}));
    EXPECT_EQ(Barra().Cuenta(), 4);
    EXPECT_EQ(Barra().Seleccionado(), 2);
    EXPECT_EQ(DiaJes(), 2023166);

    // Locked, the commands are off.
    ASSERT_TRUE(ventana->Bloquea());
    for (QToolButton *b : {Barra().cmdNuevoMuest, Barra().cmdEditFecha, Barra().cmdDelMuestr})
        EXPECT_FALSE(b->isEnabled());

    // A type without samplings lists its placeholder: nothing to re-date or
    // delete.
    hoja->EligeTipo(3);
    ventana->Desbloquea();
    ASSERT_EQ(Barra().cmbFechas->currentText(), QStringLiteral(" SIN MUESTREOS "));
    for (QToolButton *b : {Barra().cmdEditFecha, Barra().cmdDelMuestr}) {
        Pulsa(b);
        EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("No hay fechas abiertas")});
    }
}

TEST_F(BarraAnalisis, AltaCambioDeFechaYBorrado)
{
    NuevaFecha(QStringLiteral("SUELO"), QStringLiteral("10/04/2023"));
    Pulsa(Barra().cmdNuevoMuest);
    EXPECT_EQ(dialogo, QStringList{QStringLiteral("Nueva Fecha Para ANALISIS| -  - 2023|ANALISIS|01/01/2023")});
    EXPECT_EQ(Barra().Cuenta(), 2);
    EXPECT_EQ(Barra().Seleccionado(), 0);
    EXPECT_EQ(hoja->Tipo(), QStringLiteral("SUELO"));
    EXPECT_EQ(hoja->DescripcionTipo()->text(), QStringLiteral("Análisis de suelo"));
    EXPECT_TRUE(ventana->desbloqueada);

    // A second soil analysis on the day of the residue one: the new one is
    // opened by its type and day.
    NuevaFecha(QStringLiteral("SUELO"), QStringLiteral("05/10/2023"));
    Pulsa(Barra().cmdNuevoMuest);
    ASSERT_EQ(Barra().Cuenta(), 3);
    EXPECT_EQ(hoja->Tipo(), QStringLiteral("SUELO"));
    EXPECT_EQ(DiaJes(), 2023278);

    // The first soil analysis onto that day is refused; onto another it
    // keeps its header and is opened.
    Barra().Selecciona(0);
    const QStringList antes = Analisis();
    EligeFecha(QStringLiteral("05/10/2023"));
    Pulsa(Barra().cmdEditFecha);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("Ficha repetida para esa fecha")});
    EXPECT_EQ(Analisis(), antes);
    EligeFecha(QStringLiteral("14/03/2024"));
    Pulsa(Barra().cmdEditFecha);
    EXPECT_EQ(dialogo.last(), QStringLiteral("10/04/2023|Seleccione Nueva Fecha"));
    const QStringList despues = Analisis();
    ASSERT_EQ(despues.size(), 3);
    EXPECT_EQ(despues[2], QStringLiteral("2024074|SUELO|") + antes[0].section(QLatin1Char('|'), 2));
    EXPECT_EQ(Barra().Seleccionado(), 2);
    EXPECT_EQ(DiaJes(), 2024074);

    // Deleting the last opens the new last; with none left there is nothing
    // to re-date.
    Mensajes::Responde(Mensajes::vbYes);
    Pulsa(Barra().cmdDelMuestr);
    EXPECT_EQ(ventana->ultimoError, QString());
    EXPECT_EQ(Barra().Cuenta(), 2);
    EXPECT_EQ(Barra().Seleccionado(), 1);
    for (int i = 0; i < 2; ++i) {
        Mensajes::Responde(Mensajes::vbYes);
        Pulsa(Barra().cmdDelMuestr);
    }
    EXPECT_TRUE(Analisis().isEmpty());
    EXPECT_EQ(Barra().Cuenta(), 0);
    Mensajes::LimpiaGuion();
    Pulsa(Barra().cmdEditFecha);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("No hay análisis abiertos")});
    Pulsa(Barra().cmdDelMuestr);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{QStringLiteral("No hay fechas abiertas")});
}

// A second analysis of one type on one date is made (analyses are told apart
// by their creation stamp) and the sheet opens the new one.
TEST_F(BarraAnalisis, UnSegundoAnalisisDelMismoTipoYFechaSeCreaYSeAbre)
{
    const QStringList antes = Analisis();
    ASSERT_EQ(antes.size(), 1);
    const QString tipo = antes[0].section(QLatin1Char('|'), 1, 1);
    NuevaFecha(tipo, QStringLiteral("05/10/2023"));
    Pulsa(Barra().cmdNuevoMuest);
    EXPECT_EQ(dialogo.size(), 1);
    EXPECT_EQ(TomaTextosMostrados(), QStringList());
    const QStringList despues = Analisis();
    ASSERT_EQ(despues.size(), 2);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QStringList nuevos;
    for (const QString &f : despues)
        if (!antes.contains(f))
            nuevos << f;
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(nuevos[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("2023278|") + tipo);
    EXPECT_TRUE(nuevos[0].section(QLatin1Char('|'), 2).startsWith(hoy));
    ASSERT_EQ(Barra().Cuenta(), 2);
    EXPECT_EQ(Barra().Seleccionado(), 1);
    EXPECT_EQ(hoja->Registros().Text(QStringLiteral("DATOB1")), nuevos[0].section(QLatin1Char('|'), 2));
}
