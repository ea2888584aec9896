/*
 * Puts the record sheets on a crop's example parcel for the dialog tests. AbreHojas must come
 * first: it points ventana at the database and fills the selection and codigoPT, from which the
 * sheet builders load and write. Each builder constructs, connects, loads, unlocks and shows its
 * sheet, then returns a reference to an object the fixture owns, so a second call to the same
 * builder leaves the earlier reference dangling.
 */
#include "pruebahojasdialogos.h"

#include "app/instalaventanas.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "core/textosql.h"
#include "model/registrosdia.h"
#include "sheets/frmenlaces.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"

#include <QDir>

void HojasDialogos::SetUp()
{
    EntornoPrueba::SetUp();
    Ventanas() = RegistroVentanas();
    InstalaVentanas();
}

// The sheets hold a reference to ventana, so they go before the window registry is emptied and the
// crop is torn down.
void HojasDialogos::TearDown()
{
    hojaOperaciones.reset();
    hojaParcela.reset();
    Ventanas() = RegistroVentanas();
    PruebaCultivo::TearDown();
}

void HojasDialogos::AbreHojas(short n, const QString &clave)
{
    Abre(n, clave);
    // A fatal assertion inside Abre returns only from Abre, so the failure has to be tested here
    // before parcela is read.
    if (HasFatalFailure())
        return;
    FijaValoresCultivo(n);
    codigoPT = parcela.Text(QStringLiteral("CODIGOPT"));
    ParcelaSeleccionada &s = ventana.seleccion;
    s.CodProvincia = prov;
    s.CodTermino = term;
    s.CodParcela = parc;
    s.CodigoPT = codigoPT;
    s.Anio = anio;
    s.Campania = QString::number(anio);
    s.NombreParcela = parcela.Text(QStringLiteral("DATO1"));
    s.Provincia = QStringLiteral("Provincia ") + prov;
    s.Termino = QStringLiteral("Término ") + term;
    s.TextoParcela = parc + QLatin1Char(' ') + s.NombreParcela;
    ventana.bd = &bd;
}

frmHojaParcela &HojasDialogos::HojaParcela(int pagina)
{
    hojaParcela = std::make_unique<frmHojaParcela>(ventana, nullptr);
    EXPECT_GT(hojaParcela->Construye(), 0);
    ConectaHojaParcela(*hojaParcela, ventana);
    hojaParcela->Carga(ventana.seleccion);
    hojaParcela->HabilitaEdicion(true);
    hojaParcela->show();
    hojaParcela->TabStrip1Click(pagina);
    return *hojaParcela;
}

void HojasDialogos::AnadeOperacion(short campania, const QString &tipo, short dia, const QString &datos)
{
    ASSERT_GE(CreaRegistroDia(bd, 2, prov, term, campania, campania, parc, tipo, dia, false, QString(), QString()), 1);
    if (datos.isEmpty())
        return;
    // Each "|" becomes a comma of the SET list: "DATO2='1'|DATO3='2'" gives "DATO2='1',
    // DATO3='2'". The row is found by parcel, type, campaign and day, so two rows equal in all
    // four would both be changed.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET ") + QString(datos).replace(QLatin1Char('|'), QStringLiteral(", "))
                + QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(codigoPT) + QStringLiteral(" AND TIPOMUESTREO = ")
                + TextoSQL(tipo) + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(campania))
                + QStringLiteral(" AND DIAJUL = ") + NumeroSQL(int(dia))});
}

frmHojaOperaciones &HojasDialogos::HojaOperaciones(const QString &tipo, const QList<QPair<short, QString>> &dias)
{
    EnParcelas({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(codigoPT)});
    for (const auto &[dia, datos] : dias)
        AnadeOperacion(anio, tipo, dia, datos);
    hojaOperaciones = std::make_unique<frmHojaOperaciones>(ventana, nullptr);
    EXPECT_GT(hojaOperaciones->Construye(), 0);
    ConectaHojaOperaciones(*hojaOperaciones, ventana, nullptr);
    ventana.desbloqueada = false;
    hojaOperaciones->Carga(ventana.seleccion);
    ventana.desbloqueada = true;
    hojaOperaciones->HabilitaEdicion(true);
    hojaOperaciones->show();
    return *hojaOperaciones;
}
