// The copy window as the program installs it, on the olive example: the
// parcels of the current parcel's holder, the copy of a treatment to the
// ticked ones, the message that names a parcel the copy could not reach,
// and the settings the window keeps.

#include "mensajesmostrados.h"
#include "treatments/frmcopiaopc.h"

#include "ventanasolivo.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Globales;

namespace {

// Province 23, municipality 050 and the rest as the parcel code; AbreOPCsDia below takes the same
// three parts separately.
const QString Origen = QStringLiteral("23-050-003-00047-01-00");

class VentanaCopia : public VentanasOlivo
{
protected:
    // The script has to be in place before a window can raise a message. The parcel row is limited
    // to 2023, the year the tests hand to the copy window.
    void SetUp() override
    {
        VentanasOlivo::SetUp();
        Mensajes::InstalaGuion();
        parcela = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '") + Origen
                                + QStringLiteral("' AND ANIO = 2023"));
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        VentanasOlivo::TearDown();
    }
    // The pattern TRAT* takes in the header and the products of treatment 1 of day 102. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    Recordset Tratamiento()
    {
        Recordset rs;
        EXPECT_GT(AbreOPCsDia(bd, rs, QStringLiteral("23"), QStringLiteral("050"), 2023,
                              QStringLiteral("003-00047-01-00"), QStringLiteral("TRAT*"), 102, QStringLiteral("1")),
                  0);
        return rs;
    }
    // Ticks the entry of a parcel code.
    static void Marca(QListWidget *l, const QString &parcela)
    {
        // Looks for the code inside the text, since an entry also holds place names and the
        // parcel's name. If no entry matches, nothing is ticked.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().contains(parcela))
                l->item(i)->setCheckState(Qt::Checked);
    }
    Recordset parcela;
};

} // namespace

TEST_F(VentanaCopia, CopiaUnaAplicacionALasParcelasMarcadasDelTitular)
{
    ASSERT_FALSE(Ventanas().CopiaParcelas.Vacia());
    // The third parcel refuses rows: the message names it.
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(bd.Handle(),
                           "CREATE TRIGGER rechaza BEFORE INSERT ON D_OPC WHEN NEW.CODIGOPT = '23-050-003-00061-01-00' "
                           "BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, &error),
              SQLITE_OK);
    Recordset rs = Tratamiento();
    // The steps are registered before the call that opens the window, because that call does not
    // return until the window closes.
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmCopiaOpc *>(d);
        // A failed ASSERT in here leaves only this lambda; the test goes on after the call below.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Copiar ficha Aplicación"));
        EXPECT_EQ(f->lblAnio()->text(), QStringLiteral("2023"));
        EXPECT_TRUE(f->fraOpcionSuperf()->isVisible());
        EXPECT_TRUE(f->fraNoOrdenRepe()->isVisible());
        EXPECT_TRUE(f->optNoOrdenRepe(1)->isChecked());
        EXPECT_FALSE(f->cmdAyuda()->isEnabled());
        // The holder's datum, on the current parcel's holder.
        EXPECT_EQ(f->cmbDatParc()->currentText(), QStringLiteral("Titular explotación"));
        EXPECT_EQ(f->cmbCriterio()->currentText(), QStringLiteral("Antonio García López"));
        QListWidget *l = f->lstParcelas();
        ASSERT_EQ(l->count(), 7);
        EXPECT_EQ(l->item(2)->text(), QStringLiteral("Jaén Jaén 003-00054-01-00 Parcela Jaén 2"));
        // The last entry is checked after ticking all and the first after clearing, one at each
        // end of the list. Clearing also leaves just the two parcels ticked below.
        f->cmdMarcaTodas(1)->click();
        EXPECT_EQ(l->item(l->count() - 1)->checkState(), Qt::Checked);
        f->cmdMarcaTodas(0)->click();
        EXPECT_EQ(l->item(0)->checkState(), Qt::Unchecked);
        GuardaCaptura(f, QStringLiteral("copia_aplicacion"));
        Marca(l, QStringLiteral("003-00054-01-00"));
        Marca(l, QStringLiteral("003-00061-01-00"));
        f->optNoOrdenRepe(2)->click();
        f->cmdTerminar()->click();
    });
    Ventanas().CopiaParcelas(bd, QStringLiteral("Aplic"), 2023, rs, &parcela);
    // One parcel's refusal does not stop the copy: the message names that parcel with its reason,
    // and the other parcel gets its rows, as the next query shows.
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No se ha podido copiar en estas parcelas, que quedan sin "
                                                   "cambios:\r23-050-003-00061-01-00: Uno o más valores no cumplen "
                                                   "las reglas de validación de la tabla.")});
    // With option 2 chosen, treatment 1 of the source arrives in this parcel as 1-A.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO13 FROM D_OPC WHERE CODIGOPT = '23-050-003-00054-01-00' AND "
                                   "DIAJUL = 102 AND TIPOMUESTREO = 'TRATFA0'")),
              QStringList{QStringLiteral("1-A|1,94")});
    // The copy mode keeps the index of the option clicked. The criterion keeps the position of the
    // datum in its combo box, where the holder is entry 1.
    EXPECT_EQ(AjustesParvel::ModoCopyAplic.Lee(), 2);
    EXPECT_EQ(AjustesParvel::CritBuscaCopy.Lee(), 1);
}

// An operation: no treatment frames; with no parcel listed nothing is
// copied and the window stays; closing it keeps the datum, not the mode.
TEST_F(VentanaCopia, OperacionSinParcelasParaElCriterio)
{
    // A value other than the 2 stored by a finished copy, so that a change made on closing would
    // be noticed.
    AjustesParvel::ModoCopyAplic.Guarda(3);
    // With DATO8 empty in every parcel of the year, the adviser datum chosen below has no values
    // to offer and so no parcels to list.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO8 = NULL WHERE ANIO = 2023")});
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + Origen
                                  + QStringLiteral("' AND TIPOMUESTREO = 'FERTILI'"));
    // Declared outside the steps so that the position found in the combo box can be compared with
    // the stored setting once the window has closed.
    int tecnico = -1;
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmCopiaOpc *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Copiar ficha Operación"));
        EXPECT_FALSE(f->fraOpcionSuperf()->isVisible());
        EXPECT_FALSE(f->fraNoOrdenRepe()->isVisible());
        GuardaCaptura(f, QStringLiteral("copia_operacion"));
        tecnico = f->cmbDatParc()->findText(QStringLiteral("Técnico asesor"));
        ASSERT_GE(tecnico, 0);
        f->cmbDatParc()->setCurrentIndex(tecnico);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the test sends it itself.
        emit f->cmbDatParc()->activated(tecnico);
        EXPECT_EQ(f->cmbCriterio()->count(), 0);
        EXPECT_EQ(f->lstParcelas()->count(), 0);
        f->cmdTerminar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay parcelas para ese criterio")});
        EXPECT_TRUE(f->isVisible());
        // The window has stayed open after the message, so it must be closed here for the call
        // below to return.
        f->close();
    });
    Ventanas().CopiaParcelas(bd, QStringLiteral("Opc"), 2023, rs, &parcela);
    EXPECT_EQ(AjustesParvel::CritBuscaCopy.Lee(), tecnico);
    EXPECT_EQ(AjustesParvel::ModoCopyAplic.Lee(), 3);
}
