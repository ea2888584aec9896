// The plans window, opened as the working window opens it, and the plan pages
// of the notebook window's preview.

#include "capturas.h"
#include "impresoraguionada.h"
#include "pruebacuaderno.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "core/frmclave.h"
#include "core/registroventanas.h"
#include "notebook/frmcuadernexp.h"
#include "notebook/frmplanos.h"
#include "notebook/planosce.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Checks the plans window and the notebook's plan pages by driving the real windows against a
// scratch parcels database. Each test stores rows and picture files first, scripts the answers
// that dialogs and message boxes will need, and then opens a window through Ventanas(). The steps
// run as a callback while that window is open; when the opening call returns, the test compares
// the stored rows with what the window claimed. The fixture keeps the two pictures shared by the
// tests and the helpers for opening, inserting and reading back.
class FrmPlanos : public PruebaCuaderno
{
protected:
    void SetUp() override
    {
        // The base class goes first because the statements below already use its database and its
        // folder.
        PruebaCuaderno::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so it has to be looked for
        // here before the database is touched.
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        // The password state is put back here and again in TearDown, because one test sets a
        // password and has it accepted, and the others expect to work without being asked.
        ClaveBDAct.clear();
        ClaveBDDada = false;
        // Planos() reads the whole table and the tests compare its result exactly, so a row left
        // from elsewhere would break them.
        EnParcelas({QStringLiteral("DELETE FROM D_PLANOS")});
        // The shapes matter: norte is twice as wide as it is high, which the thumbnail check
        // relies on, and sur is upright. Their extensions are two of those the file dialog offers.
        norte = Imagen(QStringLiteral("norte.bmp"), 400, 200, Qt::darkGreen);
        sur = Imagen(QStringLiteral("sur.jpg"), 150, 300, Qt::darkYellow);
    }
    void TearDown() override
    {
        ClaveBDAct.clear();
        ClaveBDDada = false;
        PruebaCuaderno::TearDown();
    }

    // Writes a plain one-colour picture into the test folder and returns its full path.
    // QImage::save picks the format from the extension in nombre. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value, so the path comes back even when
    // saving failed.
    QString Imagen(const QString &nombre, int w, int h, Qt::GlobalColor color)
    {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(color);
        const QString ruta = Carpeta() + QLatin1Char('/') + nombre;
        EXPECT_TRUE(i.save(ruta));
        return ruta;
    }

    // Inserts a plan straight into the table, past the window and its checks, so a test can store
    // a path whose file does not exist. The values are pasted into the SQL text, so they must not
    // contain a single quote.
    void Plano(const QString &cuaderno, int n, const QString &desc, const QString &ruta)
    {
        // desc and ruta go in one arg call, which replaces both markers at once; a "%4" inside the
        // description would not be taken for the marker of the path.
        EnParcelas({QStringLiteral("INSERT INTO D_PLANOS (CODIGO, NORDEN, DESCPLANO, PLANOPATH) VALUES ('%1', %2, "
                                   "'%3', '%4')")
                        .arg(cuaderno)
                        .arg(n)
                        .arg(desc, ruta)});
    }

    // Returns the rows of all notebooks, each as text with its fields joined by "|", as in
    // "code|1|Parcela sur|path". The ORDER BY makes the list comparable with a literal one.
    QStringList Planos()
    {
        return Filas(QStringLiteral("SELECT CODIGO, NORDEN, DESCPLANO, PLANOPATH FROM D_PLANOS ORDER BY CODIGO, NORDEN"));
    }

    // Opens the window as the working window's "&Planos" does and runs pasos
    // in it; the window is closed afterwards if still open.
    void Abre(std::function<void(frmPlanos *)> pasos, const QString &cuaderno = QString())
    {
        // The callback has to be registered before the window is opened. An ASSERT that fails
        // inside pasos returns from pasos alone, so the closing loop still runs. Two tries are
        // needed because a close with the picture viewer open shuts just the viewer.
        AlAbrirVentana<frmPlanos>([pasos](frmPlanos *v) {
            pasos(v);
            for (int i = 0; i < 2 && v->isVisible(); ++i)
                v->close();
        });
        // Returns once the window has been closed, so what follows Abre in a test sees the final
        // state of the table. With an empty cuaderno the window starts on the first notebook of
        // the list.
        Ventanas().Planos(bd, cuaderno, 2023);
    }

    // Opens the notebook window on the first notebook from the working
    // window and runs pasos in it; the window is closed afterwards.
    void AbreCuaderno(std::function<void(frmCuadernExp *)> pasos)
    {
        // Same scheme as Abre, with up to three closes, since pasos may leave the preview or the
        // print options showing. The loop stops as soon as the window is hidden.
        AlAbrirVentana<frmCuadernExp>([pasos](frmCuadernExp *v) {
            pasos(v);
            for (int i = 0; i < 3 && v->isVisible(); ++i)
                v->close();
        });
        QString provincia;
        short anio = 2023;
        int modo = 2;
        Ventanas().CuadernoExplotacion(bd, QStringLiteral("MAIN"), kCuaderno1, provincia, anio, modo, 1);
    }

    // The scripted password dialog answers with clave, or is cancelled.
    void ClaveDada(const QString &clave, int &pedidas)
    {
        // Must be called before the click that asks for the password. pedidas is held by reference
        // and counts the dialogs opened, so it has to outlive them; an empty clave means cancel.
        AlAbrir([clave, &pedidas](QDialog *d) {
            ++pedidas;
            // Another kind of dialog gives a null pointer here, and the failure message then names
            // the class that opened instead.
            auto *c = qobject_cast<frmClave *>(d);
            ASSERT_NE(c, nullptr) << d->metaObject()->className();
            if (clave.isEmpty()) {
                c->cmdCancelar()->click();
                return;
            }
            c->txtClave()->setText(clave);
            c->cmdAceptar()->click();
        });
    }

    QString norte, sur;
};

// Texts of column c for the top-level rows, in their current order; child rows are not visited.
QStringList columna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Sends a real press and release to the middle of the widget. The plan cells are labels, which
// have no click() of their own.
void pulsa(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

// Follows one notebook through adding, editing and deleting in a single window, then checks the
// table, and finally opens a second window to prove that the state came from the database and not
// from the first window.
TEST_F(FrmPlanos, AltaEdicionYBajaDePlanosQuedanAlReabrir)
{
    // Looked at first because the checks below live in a callback that runs only if a window
    // opens.
    ASSERT_FALSE(Ventanas().Planos.Vacia());
    Plano(kCuaderno1, 1, QStringLiteral("Olivar viejo"), norte);
    Abre([this](frmPlanos *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Parvel: Gestión de planos por Cuaderno de Explotación"));
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(columna(v->lvwLista(), 0), (QStringList{kCuaderno1, kCuaderno2}));
        EXPECT_EQ(v->lblNExplot()->text(), kCuaderno1 + QStringLiteral(" - Ana Ruiz Paz"));
        EXPECT_EQ(v->NumPlanos(), 1);
        EXPECT_EQ(v->PlanoSeleccionado(), 1);
        EXPECT_EQ(v->lblPiePlano(1)->text(), QStringLiteral("Olivar viejo"));
        EXPECT_EQ(v->lblFondo(1)->toolTip(), norte);
        EXPECT_FALSE(v->imgPlano(1)->pixmap().isNull());
        // The thumbnail keeps the picture's proportions inside its cell.
        EXPECT_TRUE(v->lblFondo(1)->geometry().contains(v->imgPlano(1)->geometry()));
        // The picture is 400 by 200, so the thumbnail has to be twice as wide as high; the margin
        // of 1 allows for rounding to whole pixels.
        EXPECT_NEAR(v->imgPlano(1)->width(), 2 * v->imgPlano(1)->height(), 1);

        // A new plan, its picture chosen by the dialog.
        v->Boton(QStringLiteral("Nuevo"))->click();
        ASSERT_TRUE(v->fraFondoNueva()->isVisible());
        EXPECT_FALSE(v->lvwLista()->isVisible());
        EXPECT_EQ(v->lblModoNueva()->text(), QStringLiteral("Nuevo plano"));
        EXPECT_EQ(v->lblNoPlano()->text(), QStringLiteral("2"));
        EXPECT_EQ(v->txtDescPlano()->text(), QStringLiteral("Sin nombre"));
        EXPECT_TRUE(v->lblPlanoPath()->text().isEmpty());
        // Clearing comes before the scripted answer, and it also lets the count of one call below
        // refer to this click alone.
        DialogoArchivo::LimpiaGuion();
        DialogoArchivo::RespondeRuta(sur);
        v->cmdFichero()->click();
        ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
        // The blank at the end of the title is part of the expected text.
        EXPECT_EQ(DialogoArchivo::Llamadas().at(0).titulo, QStringLiteral("Abrir Imagen de Plano "));
        EXPECT_EQ(DialogoArchivo::Llamadas().at(0).filtro,
                  QStringLiteral("Imágenes (*.bmp;*.dib;*.jpg;*.gif)|*.bmp;*.dib;*.jpg;*.gif"));
        EXPECT_EQ(v->lblPlanoPath()->text(), sur);
        v->txtDescPlano()->setText(QStringLiteral("Parcela sur"));
        GuardaCaptura(v, QStringLiteral("frmplanos_nuevo"));
        v->cmdAceptarNew()->click();
        EXPECT_FALSE(v->fraFondoNueva()->isVisible());
        // The new plan takes the next number, 2, and becomes the selected one.
        EXPECT_EQ(v->NumPlanos(), 2);
        EXPECT_EQ(v->PlanoSeleccionado(), 2);
        EXPECT_EQ(v->lblPiePlano(2)->text(), QStringLiteral("Parcela sur"));
        // The selected plan is marked by its caption: yellow text on green. Plan 1 was selected
        // before, so it must have lost the green.
        EXPECT_EQ(v->lblPiePlano(2)->palette().color(QPalette::Window), QColor(0, 128, 0));
        EXPECT_EQ(v->lblPiePlano(2)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_NE(v->lblPiePlano(1)->palette().color(QPalette::Window), QColor(0, 128, 0));
        GuardaCaptura(v, QStringLiteral("frmplanos"));

        // The first plan edited: an empty description is stored as "-".
        pulsa(v->lblPiePlano(1));
        EXPECT_EQ(v->PlanoSeleccionado(), 1);
        // Editing uses the same panel as a new plan; the heading, the number and the loaded values
        // are what tell the two apart.
        v->Accion(QStringLiteral("mnuEditar"))->trigger();
        EXPECT_EQ(v->lblModoNueva()->text(), QStringLiteral("Editar plano"));
        EXPECT_EQ(v->lblNoPlano()->text(), QStringLiteral("1"));
        EXPECT_EQ(v->txtDescPlano()->text(), QStringLiteral("Olivar viejo"));
        EXPECT_EQ(v->lblPlanoPath()->text(), norte);
        v->txtDescPlano()->clear();
        v->cmdAceptarNew()->click();
        EXPECT_EQ(v->lblPiePlano(1)->text(), QStringLiteral("-"));
        GuardaCaptura(v, QStringLiteral("frmplanos_editado"));

        // The first plan deleted: the other becomes plan 1.
        Mensajes::LimpiaGuion();
        // The answer is scripted before the click, because the question appears and is answered
        // while click() is still running.
        Mensajes::Responde(Mensajes::vbYes);
        v->Boton(QStringLiteral("Eliminar"))->click();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("¿Quitar el plano seleccionado para este Cuaderno de Explotación?")});
        EXPECT_EQ(v->NumPlanos(), 1);
        EXPECT_EQ(v->PlanoSeleccionado(), 1);
        // Parcela sur was plan 2. With plan 1 gone it moves down to number 1, and the cell it
        // occupied is hidden.
        EXPECT_EQ(v->lblPiePlano(1)->text(), QStringLiteral("Parcela sur"));
        EXPECT_FALSE(v->lblPiePlano(2)->isVisible());

        // The other notebook has none.
        QTreeWidget *lista = v->lvwLista();
        // A tree widget takes its mouse events in the viewport, and visualItemRect gives
        // coordinates of that same viewport. Row 1 is the second notebook.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->topLevelItem(1)).center());
        EXPECT_EQ(v->CuadernoMostrado(), kCuaderno2);
        EXPECT_EQ(v->NumPlanos(), 0);
        Mensajes::LimpiaGuion();
        v->Accion(QStringLiteral("mnuEditar"))->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay ningún plano para este Cuaderno de Explotación")});
        EXPECT_FALSE(v->fraFondoNueva()->isVisible());
    });
    // One row remains: norte is gone, and Parcela sur is stored under number 1, so the renumbering
    // reached the table as well as the grid.
    EXPECT_EQ(Planos(), QStringList{kCuaderno1 + QStringLiteral("|1|Parcela sur|") + sur});

    // Reopened on the notebook, the window shows what was stored.
    Abre(
        [this](frmPlanos *v) {
            EXPECT_EQ(v->CuadernoMostrado(), kCuaderno1);
            EXPECT_EQ(v->NumPlanos(), 1);
            EXPECT_EQ(v->lblPiePlano(1)->text(), QStringLiteral("Parcela sur"));
            EXPECT_EQ(v->RutaPlano(1), sur);
        },
        kCuaderno1);
}

// A chosen file has to be readable as a picture; a suitable extension is not enough. Each refusal
// must leave the path empty, so that the panel has nothing to save.
TEST_F(FrmPlanos, SoloSeAceptanImagenesComoPlano)
{
    const QString texto = Carpeta() + QStringLiteral("/plano.jpg");
    {
        // The inner block ends the life of the QFile, which closes it and flushes the text before
        // the window tries to read the file.
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>no es un plano</html>");
    }
    Abre([&](frmPlanos *v) {
        v->Accion(QStringLiteral("mnuNuevo"))->trigger();
        ASSERT_TRUE(v->fraFondoNueva()->isVisible());
        // An empty respuesta leaves the file dialog without a scripted path, which stands for
        // cancelling; an empty mensaje means that no message box may appear.
        struct Caso {
            QString respuesta, mensaje;
        };
        const Caso casos[] = {
            {texto, QStringLiteral("El fichero ") + texto
                        + QStringLiteral(" no es una imagen (bmp, dib, jpg o gif) que se pueda leer")},
            {Carpeta() + QStringLiteral("/no_existe.bmp"), QStringLiteral("Fichero de plano no encontrado")},
            // A cancelled dialog says nothing.
            {QString(), QString()},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.respuesta.toStdString());
            Mensajes::LimpiaGuion();
            DialogoArchivo::LimpiaGuion();
            if (!c.respuesta.isEmpty())
                DialogoArchivo::RespondeRuta(c.respuesta);
            v->cmdFichero()->click();
            EXPECT_EQ(TextosMostrados(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
            // Checked after every case, which also means that each one starts from an empty path.
            EXPECT_TRUE(v->lblPlanoPath()->text().isEmpty());
        }
        // Without a picture nothing is saved and the panel stays.
        Mensajes::LimpiaGuion();
        v->cmdAceptarNew()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay seleccionada una imagen para el plano")});
        EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, int(Mensajes::vbInformation));
        EXPECT_TRUE(v->fraFondoNueva()->isVisible());
        v->cmdCancelarNew()->click();
        EXPECT_FALSE(v->fraFondoNueva()->isVisible());
        EXPECT_TRUE(v->lvwLista()->isVisible());
    });
    // Neither the refused files nor the attempt to accept without a picture may have left a row.
    EXPECT_TRUE(Planos().isEmpty());
}

TEST_F(FrmPlanos, LosCambiosPidenLaClaveDeLaBaseDeDatos)
{
    // ClaveBDAct holds the enciphered password, while the dialog is given the plain one further
    // down. It is set after SetUp, which clears it, and before the window opens.
    ClaveBDAct = CifraClave(QStringLiteral("secreta"));
    Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
    Plano(kCuaderno1, 2, QStringLiteral("Sur"), sur);
    Abre([this](frmPlanos *v) {
        int pedidas = 0;
        // Cancelled: no panel, nothing deleted, no question.
        for (const char *accion : {"Nuevo", "Editar", "Eliminar"}) {
            SCOPED_TRACE(accion);
            Mensajes::LimpiaGuion();
            // Scripted anew in each round, before the button that asks for it.
            ClaveDada(QString(), pedidas);
            v->Boton(QLatin1String(accion))->click();
            EXPECT_FALSE(v->fraFondoNueva()->isVisible());
            EXPECT_TRUE(TextosMostrados().isEmpty());
        }
        // Cancelling does not count as having given the password: three commands, three requests.
        EXPECT_EQ(pedidas, 3);
        EXPECT_EQ(Planos().size(), 2);
        // Given once, it is not asked again while the database is open.
        ClaveDada(QStringLiteral("secreta"), pedidas);
        v->Boton(QStringLiteral("Nuevo"))->click();
        EXPECT_TRUE(v->fraFondoNueva()->isVisible());
        EXPECT_EQ(pedidas, 4);
        // The panel has to be closed first, since the delete command is disabled while it is open.
        v->cmdCerrarNew()->click();
        Mensajes::LimpiaGuion();
        // The question appears without a further password request, and the answer No keeps both
        // rows, as the count after the window closes confirms.
        Mensajes::Responde(Mensajes::vbNo);
        v->Boton(QStringLiteral("Eliminar"))->click();
        EXPECT_EQ(TextosMostrados().size(), 1);
        EXPECT_EQ(pedidas, 4);
    });
    EXPECT_EQ(Planos().size(), 2);
}

// Forces the database to refuse writes and checks that the window reports it and goes on showing
// the stored plans.
TEST_F(FrmPlanos, UnFalloAlGuardarOQuitarSeDiceYLaRejillaMuestraLoGuardado)
{
    Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
    Plano(kCuaderno1, 2, QStringLiteral("Sur"), sur);
    // Created after the two plans, or the inserts of the test itself would be aborted. The second
    // trigger stops updates, not deletes: removing plan 1 fails only when plan 2 is to be
    // renumbered.
    EnParcelas({QStringLiteral("CREATE TRIGGER sinalta BEFORE INSERT ON D_PLANOS BEGIN SELECT RAISE(ABORT, 'x'); END"),
                QStringLiteral("CREATE TRIGGER sinbaja BEFORE UPDATE ON D_PLANOS BEGIN SELECT RAISE(ABORT, 'x'); END")});
    Abre([this](frmPlanos *v) {
        v->Accion(QStringLiteral("mnuNuevo"))->trigger();
        DialogoArchivo::LimpiaGuion();
        DialogoArchivo::RespondeRuta(norte);
        v->cmdFichero()->click();
        v->txtDescPlano()->setText(QStringLiteral("No se guarda"));
        Mensajes::LimpiaGuion();
        v->cmdAceptarNew()->click();
        // One failed insert gives exactly one message, with the warning icon.
        ASSERT_EQ(TextosMostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, int(Mensajes::vbExclamation));
        // The panel keeps what was entered; the grid what is stored.
        EXPECT_TRUE(v->fraFondoNueva()->isVisible());
        EXPECT_EQ(v->txtDescPlano()->text(), QStringLiteral("No se guarda"));
        EXPECT_EQ(v->NumPlanos(), 2);
        EXPECT_FALSE(v->lblPiePlano(3)->isVisible());
        v->cmdCancelarNew()->click();

        // Deleting plan 1 cannot renumber plan 2: nothing is deleted, and it is said.
        pulsa(v->lblPiePlano(1));
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        v->Accion(QStringLiteral("mnuDelPlano"))->trigger();
        // The first text is the question, already answered with Yes; the second is the report of
        // the failure.
        ASSERT_EQ(TextosMostrados().size(), 2);
        EXPECT_TRUE(TextosMostrados().at(1).startsWith(QStringLiteral("No se ha podido quitar el plano: ")));
        EXPECT_EQ(v->NumPlanos(), 2);
        // The row of plan 1 had no trigger guarding its deletion, so its presence shows that the
        // delete is undone together with the failed renumbering.
        EXPECT_EQ(v->lblPiePlano(1)->text(), QStringLiteral("Norte"));
    });
    EXPECT_EQ(Planos().size(), 2);
}

// While the entry panel is open, nothing renumbers the plans from the window;
// a plan deleted under it is not overwritten and a new one takes the next number.
TEST_F(FrmPlanos, ElPanelAbiertoNoDejaQueUnaBajaDesordeneLosPlanos)
{
    const QString tercero = Imagen(QStringLiteral("tercero.bmp"), 60, 60, Qt::darkBlue);
    // Pattern for an expected row. linea.arg(1) fills the number, and the next arg call fills
    // description and path, giving for example "code|1|Norte|path".
    const QString linea = kCuaderno1 + QStringLiteral("|%1|%2|%3");
    // filas is the whole table after accepting the panel, and mensajes the texts shown by that
    // accept.
    struct Caso {
        const char *nombre;
        bool editar;      // "Editar" on plan 2, else "Nuevo"
        bool bajaFuera;   // plan 2 deleted straight in the database
        QStringList filas, mensajes;
    };
    const QString cambiado = QStringLiteral("El plano que se estaba editando ya no está en el cuaderno: no se ha guardado");
    // Every case starts with Norte, Sur and Tercero as plans 1 to 3. When plan 2 is deleted
    // outside, Tercero moves from 3 to 2: an edit begun on number 2 must then be refused instead
    // of overwriting Tercero, and a new plan, which would have been number 4, is stored as 3.
    const Caso casos[] = {
        {"editar y quitar", true, false,
         {linea.arg(1).arg(QStringLiteral("Norte"), norte), linea.arg(2).arg(QStringLiteral("Nuevo texto"), sur),
          linea.arg(3).arg(QStringLiteral("Tercero"), tercero)},
         {}},
        {"nuevo y quitar", false, false,
         {linea.arg(1).arg(QStringLiteral("Norte"), norte), linea.arg(2).arg(QStringLiteral("Sur"), sur),
          linea.arg(3).arg(QStringLiteral("Tercero"), tercero), linea.arg(4).arg(QStringLiteral("Nuevo texto"), sur)},
         {}},
        {"editar con baja en la base", true, true,
         {linea.arg(1).arg(QStringLiteral("Norte"), norte), linea.arg(2).arg(QStringLiteral("Tercero"), tercero)},
         {cambiado}},
        {"nuevo con baja en la base", false, true,
         {linea.arg(1).arg(QStringLiteral("Norte"), norte), linea.arg(2).arg(QStringLiteral("Tercero"), tercero),
          linea.arg(3).arg(QStringLiteral("Nuevo texto"), sur)},
         {}},
    };
    // Menu entries and toolbar buttons alike, all looked up through Accion. Salir is not in the
    // list because it stays enabled.
    const char *comandos[] = {"mnuNuevo", "mnuDelPlano", "mnuEditar", "Nuevo", "Eliminar", "Editar"};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so each starts by rebuilding the same three plans.
        EnParcelas({QStringLiteral("DELETE FROM D_PLANOS")});
        Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
        Plano(kCuaderno1, 2, QStringLiteral("Sur"), sur);
        Plano(kCuaderno1, 3, QStringLiteral("Tercero"), tercero);
        Abre([&](frmPlanos *v) {
            pulsa(v->lblPiePlano(2));
            ASSERT_EQ(v->PlanoSeleccionado(), 2);
            v->Boton(QLatin1String(c.editar ? "Editar" : "Nuevo"))->click();
            ASSERT_TRUE(v->fraFondoNueva()->isVisible());
            for (const char *k : comandos)
                EXPECT_FALSE(v->Accion(QLatin1String(k))->isEnabled()) << k;
            EXPECT_FALSE(v->Boton(QStringLiteral("Eliminar"))->isEnabled());
            EXPECT_TRUE(v->Boton(QStringLiteral("Salir"))->isEnabled());
            if (c.editar)
                GuardaCaptura(v, QStringLiteral("frmplanos_panel_editar"));
            Mensajes::LimpiaGuion();
            // One Yes for each of the two deletions tried below. If a disabled command did run,
            // its question would be answered and the loss would show in the texts and in the rows.
            Mensajes::Responde(Mensajes::vbYes);
            Mensajes::Responde(Mensajes::vbYes);
            // click() on a disabled button and trigger() on a disabled action do nothing in Qt, so
            // no question may appear.
            v->Boton(QStringLiteral("Eliminar"))->click();
            v->Accion(QStringLiteral("mnuDelPlano"))->trigger();
            EXPECT_TRUE(TextosMostrados().isEmpty());
            // The deletion goes around the window, which still has the panel open with the numbers
            // read before it.
            if (c.bajaFuera)
                EliminaPlano(bd, kCuaderno1, 2);
            v->txtDescPlano()->setText(QStringLiteral("Nuevo texto"));
            // Writes the path into the label directly, without the file dialog. A new plan needs
            // this, since accepting without a picture is refused.
            v->lblPlanoPath()->setText(sur);
            Mensajes::LimpiaGuion();
            v->cmdAceptarNew()->click();
            EXPECT_EQ(TextosMostrados(), c.mensajes);
            EXPECT_FALSE(v->fraFondoNueva()->isVisible());
            for (const char *k : comandos)
                EXPECT_TRUE(v->Accion(QLatin1String(k))->isEnabled()) << k;
            // The grid shows what is stored.
            EXPECT_EQ(v->NumPlanos(), c.filas.size());
            // Counting from 0, field 2 of a row "code|number|description|path" is the description.
            EXPECT_EQ(v->lblPiePlano(2)->text(), c.filas.at(1).section(QLatin1Char('|'), 2, 2));
        });
        EXPECT_EQ(Planos(), c.filas);
    }
}

// Covers more plans than the grid may show at once, and which plan is selected after a deletion.
TEST_F(FrmPlanos, LosPlanosQueNoCabenEnLaRejillaSeAlcanzanDesplazando)
{
    // Twelve plans, added in a wider window.
    for (int n = 1; n <= 12; ++n)
        Plano(kCuaderno1, n, QStringLiteral("Plano %1").arg(n), n % 2 ? norte : sur);
    Abre([this](frmPlanos *v) {
        const int celdas = v->NumCeldas();
        // The number of visible cells may be either; twelve plans fit in 16 but not in 9, so the
        // scrolling checks below run only for 9. The cells created must cover all twelve in both
        // cases.
        ASSERT_TRUE(celdas == 9 || celdas == 16);
        EXPECT_EQ(v->NumPlanos(), 12);
        ASSERT_GE(v->NumCeldasCreadas(), 12);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(v->lblPiePlano(k)->text(), QStringLiteral("Plano %1").arg(k));
        // A window lower than the twelve plans.
        v->showNormal();
        v->resize(800, 560);
        // Without activating the layout and handling the pending events, the scroll bar could
        // still have the range of the former size.
        v->layout()->activate();
        QApplication::processEvents();
        QScrollBar *barra = v->scrRejilla()->verticalScrollBar();
        if (celdas == 9) {
            // Beyond the visible grid: the grid scrolls to the plan chosen.
            EXPECT_GT(barra->maximum(), 0);
            EXPECT_EQ(barra->value(), 0);
            GuardaCaptura(v, QStringLiteral("frmplanos_doce"));
            pulsa(v->lblPiePlano(12));
            EXPECT_EQ(v->PlanoSeleccionado(), 12);
            EXPECT_GT(barra->value(), 0);
            // The part of the content in view, in the coordinates of the cells: scrolled down by
            // 200 in a viewport 500 high, it covers rows 200 to 699. Cell 12 has to lie wholly
            // inside it.
            const QRect visible(QPoint(0, barra->value()), v->scrRejilla()->viewport()->size());
            EXPECT_TRUE(visible.contains(v->lblFondo(12)->geometry()));
            // The grid is full: "Nuevo plano" opens nothing.
            v->Accion(QStringLiteral("mnuNuevo"))->trigger();
            EXPECT_FALSE(v->fraFondoNueva()->isVisible());
        }
        // Deleting the last plan selects the one before it.
        pulsa(v->lblPiePlano(12));
        Mensajes::Responde(Mensajes::vbYes);
        v->Accion(QStringLiteral("mnuDelPlano"))->trigger();
        EXPECT_EQ(v->NumPlanos(), 11);
        // The selection goes to the number before the deleted one: 12 gives 11 here, and 2 gives 1
        // below. Deleting plan 1 keeps 1, as the first test shows.
        EXPECT_EQ(v->PlanoSeleccionado(), 11);
        // Deleting plan 2 selects plan 1.
        pulsa(v->lblPiePlano(2));
        Mensajes::Responde(Mensajes::vbYes);
        v->Accion(QStringLiteral("mnuDelPlano"))->trigger();
        EXPECT_EQ(v->PlanoSeleccionado(), 1);
        EXPECT_EQ(v->lblPiePlano(2)->text(), QStringLiteral("Plano 3"));
    });
    // Plan 1 keeps its number, while the former 3 and 4 become 2 and 3. Twelve plans less two
    // deletions leave the ten counted below.
    EXPECT_EQ(Filas(QStringLiteral("SELECT NORDEN || ' ' || DESCPLANO FROM D_PLANOS ORDER BY NORDEN")).mid(0, 3),
              (QStringList{"1 Plano 1", "2 Plano 3", "3 Plano 4"}));
    EXPECT_EQ(Planos().size(), 10);
}

TEST_F(FrmPlanos, ElVisorMuestraElPlanoASuTamano)
{
    // Larger than the window on purpose, so that the viewer needs both scroll bars.
    Plano(kCuaderno1, 1, QStringLiteral("Grande"), Imagen(QStringLiteral("grande.bmp"), 2400, 1600, Qt::darkCyan));
    // Inserted directly, since the window would refuse a file that it cannot find.
    Plano(kCuaderno1, 2, QStringLiteral("Perdido"), Carpeta() + QStringLiteral("/no_esta.bmp"));
    Abre([this](frmPlanos *v) {
        // A click on the selected plan's picture opens the viewer.
        pulsa(v->imgPlano(1));
        ASSERT_TRUE(v->FraBaseVisor()->isVisible());
        // The viewer does not scale: the label has exactly the size of the picture in pixels.
        EXPECT_EQ(v->pctFoto()->size(), QSize(2400, 1600));
        // While the viewer is open, the toolbar and both menus are out of reach, so the plans
        // cannot be changed behind it.
        EXPECT_FALSE(v->Toolbar1()->isVisible());
        EXPECT_FALSE(v->mnuArchivo()->isEnabled());
        EXPECT_FALSE(v->mnuEdicion()->isEnabled());
        EXPECT_GT(v->scrVisor()->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(v->scrVisor()->verticalScrollBar()->maximum(), 0);
        GuardaCaptura(v, QStringLiteral("frmplanos_visor"));
        // The close box closes the viewer, not the window.
        v->close();
        EXPECT_TRUE(v->isVisible());
        EXPECT_FALSE(v->FraBaseVisor()->isVisible());
        EXPECT_TRUE(v->Toolbar1()->isVisible());
        EXPECT_TRUE(v->mnuArchivo()->isEnabled());

        // A click on another plan's picture selects it; a double click opens it.
        pulsa(v->imgPlano(2));
        // Plan 1 opened at one click because it was already selected; plan 2 was not, so its first
        // click stops at selecting it.
        EXPECT_EQ(v->PlanoSeleccionado(), 2);
        EXPECT_FALSE(v->FraBaseVisor()->isVisible());
        // The cell keeps the stored path even though there is no file behind it.
        EXPECT_EQ(v->lblFondo(2)->toolTip(), Carpeta() + QStringLiteral("/no_esta.bmp"));
        QTest::mouseDClick(v->lblFondo(2), Qt::LeftButton);
        ASSERT_TRUE(v->FraBaseVisor()->isVisible());
        // The missing file shows the program's substitute picture.
        EXPECT_FALSE(v->pctFoto()->pixmap().isNull());
        v->cmdCerrarVista()->click();
        EXPECT_FALSE(v->FraBaseVisor()->isVisible());
        // Cells without a plan do nothing.
        QTest::mouseDClick(v->lblFondo(5), Qt::LeftButton);
        EXPECT_FALSE(v->FraBaseVisor()->isVisible());
        EXPECT_EQ(v->PlanoSeleccionado(), 2);
    });
}

// The window behind has to disappear while the plans window is open and come back once it is
// closed.
TEST_F(FrmPlanos, LaVentanaQueLaAbreSeOcultaMientrasEstaAbierta)
{
    QMainWindow trabajo;
    trabajo.show();
    // Planos is given no parent window, so the test makes trabajo the active one beforehand. The
    // ASSERT ends the test if the platform did not activate it, as the result would then mean
    // nothing.
    QApplication::setActiveWindow(&trabajo);
    ASSERT_EQ(QApplication::activeWindow(), &trabajo);
    bool oculta = false;
    // Visibility is read inside the callback, while the plans window is open. oculta starts as
    // false, so the test also fails if the callback never runs.
    Abre([&](frmPlanos *) { oculta = !trabajo.isVisible(); }, kCuaderno2);
    EXPECT_TRUE(oculta);
    EXPECT_TRUE(trabajo.isVisible());
}

TEST_F(FrmPlanos, SinCuadernosLaVentanaNoSeAbre)
{
    EnParcelas({QStringLiteral("DELETE FROM D_CUADERNOS")});
    // Called directly and not through Abre, because a message is expected in place of a window and
    // there are no steps to run.
    Ventanas().Planos(bd, QString(), 2023);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay cuadernos de explotación registrados para esta campaña.")});
}

TEST_F(FrmPlanos, LaVistaPreviaDelCuadernoPasaPorSusPlanos)
{
    Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
    Plano(kCuaderno1, 2, QStringLiteral("Sur"), sur);
    Plano(kCuaderno1, 3, QStringLiteral("Norte otra vez"), norte);
    // Runs the same route through the notebook window with and without stored plans. The answer to
    // the renumbering question has to be scripted before that window opens.
    auto vista = [this](bool conPlanos) {
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
        auto pasos = [this, conPlanos](frmCuadernExp *v) {
            v->resize(1240, 760);
            v->Accion(QStringLiteral("mnuVistaPrevC"))->trigger();
            // The option is found by its caption, so the test does not depend on its position
            // among the others.
            QRadioButton *planos = nullptr;
            for (QRadioButton *o : v->optFicha())
                if (o->text() == QStringLiteral("Planos de la explotación"))
                    planos = o;
            ASSERT_NE(planos, nullptr);
            planos->click();
            v->cmdPrevImp()->click();
            if (!conPlanos) {
                // Looks for the text among those shown instead of comparing the full list, which
                // can also hold the renumbering question.
                EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("No hay planos asociados al cuaderno")));
                EXPECT_FALSE(v->fraPrevia()->isVisible());
                return;
            }
            ASSERT_TRUE(v->fraPrevia()->isVisible());
            // Three plans but four entries, one for each pass of the loop: the first reads the
            // page as opened, and the other three follow a step forward.
            const QStringList paginas[] = {{"Pag. 1/3", "Planos de la explotación - 1"},
                                           {"Pag. 2/3", "Planos de la explotación - 2"},
                                           {"Pag. 3/3", "Planos de la explotación - 3"},
                                           // A step past the last plan shows it again.
                                           {"Pag. 3/3", "Planos de la explotación - 3"}};
            for (int p = 0; p < 4; ++p) {
                SCOPED_TRACE(p);
                if (p > 0)
                    v->cmdPagina(1)->click();
                EXPECT_EQ(v->txtPag()->text(), paginas[p].at(0));
                QStringList titulos;
                int imagenes = 0;
                // Goes through the strokes drawn on the page instead of its pixels. Each page must
                // have one title and one picture; the comparison adds 1 to imagenes for every
                // picture stroke.
                for (const Lienzo::Trazo &t : v->TrazosPrevia()) {
                    if (t.texto.startsWith(QStringLiteral("Planos de")))
                        titulos << t.texto;
                    imagenes += t.tipo == Lienzo::Trazo::Imagen;
                }
                EXPECT_EQ(titulos, QStringList{paginas[p].at(1)});
                EXPECT_EQ(imagenes, 1);
                if (p == 1)
                    GuardaCaptura(v, QStringLiteral("plano_previa"));
            }
            GuardaCaptura(v->ImagenPrevia(), QStringLiteral("plano_pagina"));
            // One step back from the last page gives 2/3, which shows that the extra step forward
            // did not move the page count past 3.
            v->cmdPagina(0)->click();
            EXPECT_EQ(v->txtPag()->text(), QStringLiteral("Pag. 2/3"));
        };
        AbreCuaderno(pasos);
    };
    vista(true);
    // Done between the two runs, when the first notebook window is already closed.
    EnParcelas({QStringLiteral("DELETE FROM D_PLANOS")});
    vista(false);
}

// Three plans are stored but one has no picture file, so two pages are expected in the printed
// PDF.
TEST_F(FrmPlanos, ImprimirElCuadernoSacaUnaPaginaPorPlanoConImagen)
{
    Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
    Plano(kCuaderno1, 2, QStringLiteral("Perdido"), Carpeta() + QStringLiteral("/no_esta.bmp"));
    Plano(kCuaderno1, 3, QStringLiteral("Sur"), sur);
    const QString pdf = Carpeta() + QStringLiteral("/cuaderno.pdf");
    // Sends the printing to the PDF path. It has to exist before the notebook window prints and
    // stays in scope to the end of the test.
    ImpresoraGuionada impresora(pdf);
    Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
    AbreCuaderno([](frmCuadernExp *v) {
        v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
        // Switches to choosing sheets one by one, and the next line clears every tick. The cover
        // is also turned off, so that the pages counted later come from the plans alone.
        v->optSelFicha(1)->click();
        v->cmdMarcaTodas(0)->click();
        v->chkPortada()->setChecked(false);
        for (QCheckBox *c : v->chkFicha())
            if (c->text() == QStringLiteral("Planos de la explotación"))
                c->setChecked(true);
        // Stops here if other sheets were still ticked, since their pages would spoil the count.
        ASSERT_EQ(v->FichasElegidas(), QStringList{QStringLiteral("PLANOS")});
        v->cmdImp()->click();
    });
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Pages are counted in the raw bytes. "/Type /Page" is also found inside "/Type /Pages", the
    // node that groups them, so those matches are subtracted: 3 found less 1 grouping node gives 2
    // pages.
    const QByteArray d = f.readAll();
    // The plan whose picture is gone has no page.
    EXPECT_EQ(d.count("/Type /Page") - d.count("/Type /Pages"), 2);
}

// A PDF file that cannot be created prints nothing and is said once, whatever
// part of the notebook meets it first; the options stay open.
TEST_F(FrmPlanos, ImprimirEnUnPdfQueNoSePuedeCrearLoDiceUnaVez)
{
    Plano(kCuaderno1, 1, QStringLiteral("Norte"), norte);
    // The folder no_existe is never created, so the file cannot be opened for writing.
    const QString pdf = Carpeta() + QStringLiteral("/no_existe/cuaderno.pdf");
    ImpresoraGuionada impresora(pdf);
    struct Caso {
        const char *nombre;
        bool portada, todas;
        QString ficha;  // one sheet ticked by its caption
    };
    // Each case makes a different part the first to meet the bad destination: the cover, the plan
    // pages, or whichever sheet comes first when all are ticked.
    const Caso casos[] = {
        {"portada", true, false, QString()},
        {"planos", false, false, QStringLiteral("Planos de la explotación")},
        {"todas las fichas", false, true, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbNo);  // renumber the parcels: not now
        QStringList textos;
        bool opciones = false;
        AbreCuaderno([&](frmCuadernExp *v) {
            v->Accion(QStringLiteral("mnuImpFichas"))->trigger();
            v->optSelFicha(1)->click();
            // Index 1 ticks every sheet and index 0 clears them.
            v->cmdMarcaTodas(c.todas ? 1 : 0)->click();
            v->chkPortada()->setChecked(c.portada);
            for (QCheckBox *k : v->chkFicha())
                if (k->text() == c.ficha)
                    k->setChecked(true);
            // There must be something to print, a sheet or the cover; otherwise the message could
            // come from an empty choice and not from the destination.
            ASSERT_FALSE(v->FichasElegidas().isEmpty() && !c.portada);
            // Drops what was shown on the way here, such as the renumbering question, so that
            // textos holds the messages of the printing alone.
            Mensajes::LimpiaGuion();
            v->cmdImp()->click();
            // Both values are copied while the window is open, because it is closed before
            // AbreCuaderno returns.
            textos = TextosMostrados();
            opciones = v->cmdImp()->isVisible();
        });
        // Comparing with a list of one text covers both the wording and its being said just once,
        // even with all sheets ticked.
        EXPECT_EQ(textos, QStringList{ErrorDestinoImpresion::Texto()});
        EXPECT_TRUE(opciones);
    }
    EXPECT_FALSE(QFile::exists(pdf));
}
