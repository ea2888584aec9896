// Reading a parcel-campaign's row into the parcel data sheet and saving it
// back, on copies of the examples: round trips, the rice parcels' last
// tillage date, and the failures that must not move values between parcels
// or lose what was typed.

#include "pruebahojas.h"

#include "sheets/datoshojaparcela.h"
#include "sheets/frmhojaparcela.h"
#include "sheets/frmhojacampos.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"
#include "model/parcelaactual.h"
#include "platform/errorbd.h"
#include "bdprueba_comun.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using namespace Globales;

namespace {

const QString baeza1 = QStringLiteral("23-009-003-00089-01-00");
const QString baeza2 = QStringLiteral("23-009-003-00096-01-00");

class DatosHoja : public PruebaHojas
{
protected:
    void SetUp() override
    {
        PruebaHojas::SetUp();
        Cultivo(2);
        AbreEjemplo(QStringLiteral("PVLOlivo.ejp"));
    }
    bool Lee(DatosHojaParcela &d, const QString &codigo, short anio, QStringList &textos)
    {
        const ParcelaSeleccionada s = Seleccion(codigo, anio);
        return d.Lee(bd, s.CodProvincia, s.CodTermino, anio, s.CodParcela, textos);
    }
    QStringList Fila(const QString &codigo, short anio)
    {
        return Filas(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2").arg(codigo).arg(anio));
    }
};

TEST_F(DatosHoja, LeerYGuardarIdaYVuelta)
{
    DatosHojaParcela d;
    QStringList t;
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    ASSERT_EQ(t.size(), NumDatosParcela + 1);
    EXPECT_EQ(t[1], QStringLiteral("Parcela Baeza 1"));
    EXPECT_EQ(t[2], QStringLiteral("Antonio García López"));
    EXPECT_EQ(d.Dato1Cargado, QStringLiteral("Parcela Baeza 1"));
    EXPECT_EQ(d.TitularCargado, t[NoDatoTitular]);
    EXPECT_TRUE(t[11].isEmpty());

    t[3] = QStringLiteral("  X123  ");  // blanks go
    t[4] = QString();                     // emptied: Null
    t[11] = QStringLiteral("Los Llanos");
    t[1] = QStringLiteral("   ");         // field 1 never loses its name
    d.Guarda(t);
    EXPECT_EQ(t[1], QStringLiteral("Parcela Baeza 1"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO1, DATO3, DATO4, DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024")
                        .arg(baeza1)),
              QStringList{"Parcela Baeza 1|X123|~|Los Llanos"});

    DatosHojaParcela otra;
    QStringList u;
    ASSERT_TRUE(Lee(otra, baeza1, 2024, u));
    t[3] = QStringLiteral("X123");
    EXPECT_EQ(u, t);
    // The other campaign of the parcel is untouched.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2023").arg(baeza1)),
              QStringList{"30000202Z"});
}

TEST_F(DatosHoja, UnaLecturaFallidaNoDejaNadaQueGuardar)
{
    DatosHojaParcela d;
    QStringList t;
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    const QStringList antes = Fila(baeza1, 2024);
    // No row for that campaign: the sheet is empty and nothing is held.
    EXPECT_FALSE(Lee(d, baeza1, 2031, t));
    EXPECT_FALSE(d.HayFila());
    for (const QString &x : t)
        EXPECT_TRUE(x.isEmpty());
    EXPECT_TRUE(d.Dato1Cargado.isEmpty());
    t[2] = QStringLiteral("escrito tras el fallo");
    d.Guarda(t);
    EXPECT_EQ(Fila(baeza1, 2024), antes);
}

TEST_F(DatosHoja, UnaLecturaQueFallaAMitadNoConservaNingunaFila)
{
    // Rice rewrites DATO16 on every reading; a refused write fails the
    // reading of Baeza 2 after its row was opened.
    NoCultivoActual = 3;
    Sqlite(QStringLiteral("CREATE TRIGGER no_escribe BEFORE UPDATE ON D_PARCELAS WHEN NEW.CODIGOPT = '%1' "
                          "BEGIN SELECT RAISE(ABORT, 'escritura rechazada'); END")
               .arg(baeza2));
    DatosHojaParcela d;
    QStringList t;
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    EXPECT_EQ(t[16], QStringLiteral("Sin dato"));
    const QStringList uno = Fila(baeza1, 2024), dos = Fila(baeza2, 2024);
    EXPECT_FALSE(Lee(d, baeza2, 2024, t));
    EXPECT_FALSE(d.HayFila());
    for (const QString &x : t)
        EXPECT_TRUE(x.isEmpty());
    d.Guarda(t);
    EXPECT_EQ(Fila(baeza1, 2024), uno);
    EXPECT_EQ(Fila(baeza2, 2024), dos);
}

TEST_F(DatosHoja, LasFilasDelArrozMuestranLaUltimaLabor)
{
    NoCultivoActual = 3;
    DatosHojaParcela d;
    QStringList t;
    Sqlite(QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                          "DIAJES, TIPOMUESTREO) VALUES ('%1', '23', '009', '003-00089-01-00', 2023, 2023, 40, 2023040, "
                          "'LABORE2')")
               .arg(baeza1));
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    EXPECT_EQ(t[16], QStringLiteral("09/02/2023"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO16 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024").arg(baeza1)),
              QStringList{"09/02/2023"});
}

TEST_F(DatosHoja, UnErrorAlGuardarConservaLaFilaYLosTextos)
{
    DatosHojaParcela d;
    QStringList t;
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    const QStringList antes = Fila(baeza1, 2024);
    Sqlite(QStringLiteral("CREATE TRIGGER no_escribe BEFORE UPDATE ON D_PARCELAS BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    t[11] = QStringLiteral("Los Llanos");
    const QStringList escrito = t;
    EXPECT_THROW(d.Guarda(t), ErrorBD);
    EXPECT_EQ(t, escrito);
    EXPECT_EQ(Fila(baeza1, 2024), antes);
    EXPECT_EQ(d.Rec().EditMode(), Recordset::SinEdicion);
    Sqlite(QStringLiteral("DROP TRIGGER no_escribe"));
    d.Guarda(t);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024").arg(baeza1)),
              QStringList{"Los Llanos"});
}

// Another user changes the same parcel-campaign through a second connection
// between the reading and the save: the save writes nothing, says so, and
// the sheet shows the other user's row; the lock fails without a second
// message, so the caller stays on the record. A
// change made through the row held (the rice rule's DATO16), or one of the
// row's marks, is not another user's.
TEST_F(DatosHoja, UnaGuardaSobreUnaFilaQueOtroUsuarioCambioNoEscribeNada)
{
    VentanaPrueba ventana(bd);
    frmHojaParcela hoja(ventana, nullptr);
    ventana.Hoja = &hoja;
    ASSERT_EQ(hoja.Construye(), NumDatosParcela);
    hoja.Carga(Seleccion(baeza1, 2024));
    ventana.Desbloquea();
    hoja.Campos().Valor(11)->setText(QStringLiteral("Los Llanos"));
    {
        BDatos otra;
        ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        otra.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET DATO3 = 'B999' WHERE CODIGOPT = ? AND ANIO = 2024"),
                      {baeza1});
    }
    Mensajes::LimpiaGuion();
    EXPECT_FALSE(ventana.Bloquea());
    EXPECT_EQ(ventana.Errores, QStringList{QString()});
    EXPECT_EQ(TextosMensajes(), QStringList{TextoCambioAjeno()});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3, DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024")
                        .arg(baeza1)),
              QStringList{"B999|~"});
    EXPECT_EQ(hoja.Campos().Texto(3), QStringLiteral("B999"));
    EXPECT_EQ(hoja.Campos().Texto(11), QString());
    EXPECT_EQ(RecDParc, &hoja.Datos().Rec());

    // Read again, the next save goes through, though the program itself
    // rewrote every parcel's mark meanwhile.
    Mensajes::LimpiaGuion();
    Sqlite(QStringLiteral("UPDATE D_PARCELAS SET MARCA = CASE WHEN MARCA = 0 THEN -1 ELSE 0 END"));
    hoja.Campos().Valor(11)->setText(QStringLiteral("Los Llanos"));
    EXPECT_TRUE(ventana.Bloquea());
    EXPECT_TRUE(TextosMensajes().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3, DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024")
                        .arg(baeza1)),
              QStringList{"B999|Los Llanos"});
}

TEST_F(DatosHoja, UnaFilaBorradaPorOtroUsuarioNoSeGuardaYUnCambioPropioSi)
{
    DatosHojaParcela d;
    QStringList t;
    ASSERT_TRUE(Lee(d, baeza1, 2024, t));
    // Through the row held, as the rice rule and the enclosures' surface do.
    d.Rec().Edit();
    d.Rec().SetField(QStringLiteral("DATO16"), QStringLiteral("01/02/2024"));
    d.Rec().Update();
    t[11] = QStringLiteral("Los Llanos");
    EXPECT_NO_THROW(d.Guarda(t));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024").arg(baeza1)),
              QStringList{"Los Llanos"});

    {
        BDatos otra;
        ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        otra.Ejecutar(QStringLiteral("DELETE FROM D_PARCELAS WHERE CODIGOPT = ? AND ANIO = 2024"), {baeza1});
    }
    t[11] = QStringLiteral("Otro paraje");
    EXPECT_THROW(d.Guarda(t), CambioAjeno);
    EXPECT_TRUE(Fila(baeza1, 2024).isEmpty());
    EXPECT_FALSE(d.Relee(t));
}

// The sheet itself: the lock that fails to save stays unlocked with the
// typed values; a failed reading empties the fields and RecDParc.
TEST_F(DatosHoja, LaHojaConservaLoTecleadoSiElBloqueoNoPuedeGuardar)
{
    VentanaPrueba ventana(bd);
    frmHojaParcela hoja(ventana, nullptr);
    ventana.Hoja = &hoja;
    ASSERT_EQ(hoja.Construye(), NumDatosParcela);
    hoja.Carga(Seleccion(baeza1, 2024));
    ASSERT_EQ(RecDParc, &hoja.Datos().Rec());
    ventana.Desbloquea();
    hoja.Campos().Valor(11)->setText(QStringLiteral("Los Llanos"));
    Sqlite(QStringLiteral("CREATE TRIGGER no_escribe BEFORE UPDATE ON D_PARCELAS BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    EXPECT_FALSE(ventana.Bloquea());
    EXPECT_TRUE(ventana.Desbloqueada());
    ASSERT_EQ(ventana.Errores.size(), 1);
    EXPECT_FALSE(ventana.Errores[0].isEmpty());
    EXPECT_EQ(hoja.Campos().Texto(11), QStringLiteral("Los Llanos"));
    Sqlite(QStringLiteral("DROP TRIGGER no_escribe"));
    EXPECT_TRUE(ventana.Bloquea());
    EXPECT_FALSE(hoja.Campos().Valor(11)->isEnabled());

    hoja.Carga(Seleccion(baeza1, 2031));
    EXPECT_EQ(RecDParc, nullptr);
    EXPECT_TRUE(hoja.Campos().Texto(1).isEmpty());
    EXPECT_TRUE(hoja.Campos().Texto(11).isEmpty());
    hoja.Carga(Seleccion(baeza1, 2024));
    EXPECT_EQ(hoja.Campos().Texto(11), QStringLiteral("Los Llanos"));
}

// A disk fault at each call of the sheet's save: the datum is stored, or
// the row is as before, the lock fails with the disk's reason and the sheet
// keeps what was typed; saved again, it goes through (the row held is the
// stored one, not what the undone save wrote). The other parcel stays.
TEST_F(DatosHoja, UnFalloDeDiscoAlGuardarNoDejaLaFilaComoGuardada)
{
    const QString ruta = bd.Ruta();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    const QStringList antes = Fila(baeza1, 2024), otra = Fila(baeza2, 2024);
    const QString dato11 = QStringLiteral("SELECT DATO11 FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = 2024").arg(baeza1);
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<frmHojaParcela> hoja;
    bool guardado = false;
    int fallidos = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            hoja.reset();
            ventana.reset();
            RecDParc = nullptr;
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            ventana = std::make_unique<VentanaPrueba>(bd);
            hoja = std::make_unique<frmHojaParcela>(*ventana, nullptr);
            ventana->Hoja = hoja.get();
            ASSERT_EQ(hoja->Construye(), NumDatosParcela);
            hoja->Carga(Seleccion(baeza1, 2024));
            ventana->Desbloquea();
            hoja->Campos().Valor(11)->setText(QStringLiteral("Los Llanos"));
            Mensajes::LimpiaGuion();
        },
        [&] { guardado = ventana->Bloquea(); },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            EXPECT_EQ(Fila(baeza2, 2024), otra);
            if (guardado) {
                EXPECT_EQ(Filas(dato11), QStringList{"Los Llanos"});
                EXPECT_TRUE(ventana->Errores.isEmpty());
                return;
            }
            ++fallidos;
            EXPECT_EQ(Fila(baeza1, 2024), antes);
            ASSERT_EQ(ventana->Errores.size(), 1);
            EXPECT_TRUE(ventana->Errores[0].contains(QStringLiteral("disco"))) << qPrintable(ventana->Errores[0]);
            EXPECT_TRUE(TextosMensajes().isEmpty()) << qPrintable(TextosMensajes().join('\n'));
            EXPECT_EQ(hoja->Campos().Texto(11), QStringLiteral("Los Llanos"));
            EXPECT_TRUE(ventana->Bloquea()) << qPrintable(ventana->Errores.join('\n'));
            EXPECT_TRUE(TextosMensajes().isEmpty()) << qPrintable(TextosMensajes().join('\n'));
            EXPECT_EQ(Filas(dato11), QStringList{"Los Llanos"});
        });
    hoja.reset();
    ventana.reset();
    RecDParc = nullptr;
    EXPECT_GT(llamadas, 1);
    EXPECT_GT(fallidos, 0);
}

TEST_F(DatosHoja, LasPaginasMuestranSusDatosYLaLineaDeAyuda)
{
    VentanaPrueba ventana(bd);
    frmHojaParcela hoja(ventana, nullptr);
    ventana.Hoja = &hoja;
    ASSERT_GT(hoja.Construye(), 0);
    hoja.Carga(Seleccion(baeza1, 2024));
    EXPECT_FALSE(hoja.Campos().Valor(1)->isHidden());
    EXPECT_TRUE(hoja.Campos().Valor(20)->isHidden());
    EXPECT_EQ(hoja.lblParcRefHlp()->text(), AyudaPaginaParcela(1));
    // Unlocked, the page's lowest-numbered field gets the focus.
    ventana.Desbloquea();
    hoja.TabStrip1Click(1);
    EXPECT_TRUE(hoja.Campos().Valor(1)->isHidden());
    EXPECT_FALSE(hoja.Campos().Valor(20)->isHidden());
    EXPECT_EQ(hoja.CampoActivo, 20);
    hoja.TabStrip1Click(3);
    EXPECT_TRUE(hoja.Campos().Valor(20)->isHidden());
    EXPECT_FALSE(hoja.Campos().Valor(38)->isHidden());
    EXPECT_FALSE(hoja.Campos().Boton(38)->isHidden());
    EXPECT_EQ(hoja.PaginaParcActual(), 4);
    EXPECT_TRUE(hoja.lblParcRefHlp()->text().contains(QStringLiteral("Parcela de referencia")));
    // The district can never be typed in.
    EXPECT_TRUE(hoja.Campos().Valor(10)->isReadOnly());
    EXPECT_TRUE(hoja.Campos().Valor(10)->isEnabled());
}

// Crop 18: page 3 follows the kind of cultivation of datum 34 when a
// parcel is read while it is shown; a page change shows all its data.
class HojaParcelaOtros : public PruebaHojas
{
};

TEST_F(HojaParcelaOtros, LaPaginaTresSigueAlTipoDeCultivo)
{
    Cultivo(18);
    AbreEjemplo(QStringLiteral("PVLOtros.ejp"));
    const QString anual = QStringLiteral("14-021-003-00047-01-00"), perenne = QStringLiteral("14-021-003-00054-01-00");
    Sqlite(QStringLiteral("UPDATE D_PARCELAS SET DATO34 = 'ANUAL' WHERE CODIGOPT = '%1'").arg(anual));
    Sqlite(QStringLiteral("UPDATE D_PARCELAS SET DATO34 = 'PANUAL' WHERE CODIGOPT = '%1'").arg(perenne));
    VentanaPrueba ventana(bd);
    frmHojaParcela hoja(ventana, nullptr);
    ASSERT_GT(hoja.Construye(), 0);
    ASSERT_EQ(NoDatoVariedad, 52);
    hoja.TabStrip1Click(2);
    hoja.Carga(Seleccion(anual, 2023));
    EXPECT_EQ(TipoCultivoParcela, QStringLiteral("ANUAL"));
    EXPECT_EQ(hoja.TipoEntradaDParc[52], 0);
    EXPECT_FALSE(hoja.ListaAbiertaDParc[52]);
    for (int n = 46; n <= 54; ++n)
        EXPECT_TRUE(hoja.Campos().Valor(n)->isHidden()) << n;
    EXPECT_FALSE(hoja.Campos().Valor(37)->isHidden());
    hoja.Carga(Seleccion(perenne, 2023));
    EXPECT_EQ(hoja.TipoEntradaDParc[52], 5);
    EXPECT_TRUE(hoja.ListaAbiertaDParc[52]);
    EXPECT_FALSE(hoja.Campos().Valor(46)->isHidden());
    // Read while page 1 is shown, the kind changes but page 3 is left alone.
    hoja.TabStrip1Click(0);
    hoja.Carga(Seleccion(anual, 2023));
    EXPECT_EQ(TipoCultivoParcela, QStringLiteral("ANUAL"));
    EXPECT_EQ(hoja.TipoEntradaDParc[52], 5);
    hoja.TabStrip1Click(2);
    EXPECT_FALSE(hoja.Campos().Valor(46)->isHidden());
}

} // namespace
