/*
 * Checks how passwords are hashed, asked for, set, removed and stored in the version table. The
 * gate compares an entry with the stored value, opens the dialog only when needed and remembers a
 * correct answer in a flag, which reading the version data again clears. Dialog tests queue their
 * actions before the call that opens the modal dialog, because that call returns only when the
 * dialog ends. The last tests use real files, to follow a plain password until its hash replaces
 * it.
 */
#include "test_estado_bases.h"

#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/frmclave.h"
#include "core/registroventanas.h"
#include "core/versionbd.h"

#include "entornoprueba.h"
#include "huellas.h"
#include "registroguardado.h"
#include "respuestaclave.h"
#include "teclado.h"
#include "app/instalaventanas.h"

#include "platform/mensajes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace {

// Runs accion on the password dialog once it is shown; a dialog still open
// after a few seconds is closed, so a test never blocks.
void EnDialogo(std::function<void(frmClave *)> accion)
{
    // Numbers each call, so that the timeout of an earlier dialog can tell it is out of date. One
    // frmClave object may be shown several times, and without the number an old timer could close
    // a later showing.
    static int vez = 0;
    const int esta = ++vez;
    // A zero timer fires once the dialog's own event loop runs, so EnDialogo must come just before
    // the call that shows the dialog.
    QTimer::singleShot(0, [accion, esta] {
        auto *f = qobject_cast<frmClave *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // With f as context, the timer dies with the dialog and never touches a destroyed object.
        QTimer::singleShot(30000, f, [f, esta] {
            if (esta == vez && f->isVisible()) {
                ADD_FAILURE() << "el diálogo sigue abierto";
                f->reject();
            }
        });
        accion(f);
    });
}

// Clears first, so the typed text replaces what a failed attempt may have left.
void Escribe(QLineEdit *campo, const QString &texto)
{
    campo->clear();
    Teclea(campo, texto);
}

TEST(ClavesCifradas, HashSalado)
{
    const QString h1 = CifraClave("Secreto");
    const QString h2 = CifraClave("Secreto");
    EXPECT_TRUE(h1.startsWith("pbkdf2$"));
    EXPECT_FALSE(h1.contains("Secreto"));
    EXPECT_NE(h1, h2);  // salted
    EXPECT_TRUE(EsClaveCifrada(h1));
    // An empty password stays empty and is not hashed, so "no password" can still be recognised.
    EXPECT_EQ(CifraClave(""), "");

    // Case counts for hashes and plain texts alike. An empty stored value matches nothing, not
    // even an empty entry, and a hash cut by four characters is refused.
    struct Caso {
        const char *entrada;
        QString almacenada;
        bool coincide;
    } casos[] = {
        {"Secreto", h1, true},   {"secreto", h1, false}, {"", h1, false},
        {"abc", "abc", true},    {"ABC", "abc", false},  {"", "", false},
        {"pbkdf2$", "pbkdf2$", true},  // a legacy plain text that looks like the prefix
        {"x", h1.left(h1.size() - 4), false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ClaveCoincide(c.entrada, c.almacenada), c.coincide) << c.entrada << " / " << c.almacenada.toStdString();
}

// Keeps the installed password window and puts it back afterwards, because the tests replace or
// empty that global entry.
class PruebaPuertaClave : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_anterior = Ventanas().Clave;
    }
    void TearDown() override
    {
        Ventanas().Clave = m_anterior;
        EntornoPrueba::TearDown();
    }
    decltype(RegistroVentanas::Clave) m_anterior;
};

TEST_F(PruebaPuertaClave, PideLaClaveUnaVez)
{
    // The installed password dialog, typed in or cancelled ("").
    InstalaVentana(&RegistroVentanas::Clave);
    // Answers in place of the user and records the mode and type of each request, so the length of
    // those lists tells how many dialogs were opened.
    RespuestaClave clave;

    // No password lets the user through without setting the flag; a flag already set skips the
    // dialog. A cancelled or wrong answer leaves the flag as it was.
    struct Caso {
        const char *nombre;
        QString almacenada;
        bool dada;
        QString respuesta;
        bool resultado, dadaDespues;
        int dialogos;
    } casos[] = {
        {"sin clave", "", false, "", true, false, 0},
        {"ya dada", "abc", true, "", true, true, 0},
        {"correcta", "abc", false, "abc", true, true, 1},
        {"cancelada", "abc", false, "", false, false, 1},
        {"otra", "abc", false, "ABC", false, false, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The records grow with each request, so they are emptied for each case.
        clave.modos.clear();
        clave.tipos.clear();
        clave.porDefecto = c.respuesta;
        bool dada = c.dada;
        EXPECT_EQ(CompruebaClaveUsuario(c.almacenada, "ClaveBD", dada), c.resultado);
        EXPECT_EQ(dada, c.dadaDespues);
        // Builds a list of c.dialogos copies; with 0 it is empty, which means no dialog was
        // opened.
        EXPECT_EQ(clave.modos, QStringList(c.dialogos, "SOLICITAR"));
        EXPECT_EQ(clave.tipos, QStringList(c.dialogos, "ClaveBD"));
    }

    // Without a dialog nothing protected goes on.
    Ventanas().Clave.Vaciar();
    bool dada = false;
    EXPECT_FALSE(CompruebaClaveUsuario("abc", "Clave2", dada));
}

TEST_F(PruebaPuertaClave, DialogoSolicitar)
{
    InstalaVentanas();
    const QString guardada = CifraClave("Ab1");
    bool dada = false;
    // The first entry is wrong on purpose: the dialog must stay open with an emptied field, so
    // that the second can be typed and accepted with the Return key.
    EnDialogo([](frmClave *f) {
        EXPECT_EQ(f->windowTitle(), " Solicitud de contraseña para la base de datos");
        EXPECT_FALSE(f->txtConfirma()->isVisible());
        Escribe(f->txtClave(), "ab1");  // case counts
        f->cmdAceptar()->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->txtClave()->text().isEmpty());
        Escribe(f->txtClave(), "Ab1");
        Tecla(f->txtClave(), Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(CompruebaClaveUsuario(guardada, "ClaveBD", dada));
    EXPECT_TRUE(dada);
    // Only the wrong attempt leaves a message; the accepted one is silent.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, "No es una contraseña válida");
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);

    // Asked again after a reload; the close box gives "" and the gate refuses.
    dada = false;
    EnDialogo([](frmClave *f) { f->close(); });
    EXPECT_FALSE(CompruebaClaveUsuario(guardada, "ClaveBD", dada));
    EXPECT_FALSE(dada);
}

TEST_F(PruebaPuertaClave, DialogoEstablecerYEliminar)
{
    // One dialog object serves all the calls below, so each showing must start afresh in its own
    // mode.
    frmClave f;
    EnDialogo([](frmClave *d) {
        EXPECT_EQ(d->windowTitle(), " Establecer contraseña para modificar listas");
        EXPECT_TRUE(d->txtConfirma()->isVisible());
        d->cmdAceptar()->click();  // both empty
        EXPECT_TRUE(d->isVisible());
        // The field holds seven characters, so 12345678 ends as 1234567.
        Teclea(d->txtClave(), "12345678");  // the eighth is refused
        EXPECT_EQ(d->txtClave()->text(), "1234567");
        // A confirmation that differs in the last digit is refused: the dialog stays open and the
        // password field is emptied.
        Escribe(d->txtConfirma(), "1234560");
        d->cmdAceptar()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->txtClave()->text().isEmpty());
        Escribe(d->txtClave(), "nueva");
        Escribe(d->txtConfirma(), "nueva");
        d->cmdAceptar()->click();
    });
    // The dialog returns the text as typed; hashing is a separate step, done below with
    // CifraClave.
    EXPECT_EQ(f.Mostrar("ESTABLECER", "Clave2", ""), "nueva");
    // One message for the two empty fields and one for the pair that differs.
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    for (const auto &m : Mensajes::Mostrados()) {
        EXPECT_EQ(m.texto, "Las Contraseñas introducidas no son identicas.");
        EXPECT_EQ(m.estilo, Mensajes::vbInformation);
    }

    const QString guardada = CifraClave("nueva");
    // In this mode the result is the value to keep: the stored hash if the user gives up, or ""
    // once the right password is entered.
    struct Caso {
        const char *nombre;
        std::function<void(frmClave *)> accion;
        QString resultado;
    } casos[] = {
        {"cancelar", [](frmClave *d) { d->cmdCancelar()->click(); }, guardada},
        {"errónea y cerrar",
         [](frmClave *d) {
             Escribe(d->txtClave(), "otra");
             // The wrong password does not end the dialog, so the Escape key below is what closes
             // it, with the stored value unchanged.
             d->cmdAceptar()->click();
             Tecla(d, Qt::Key_Escape);
         },
         guardada},
        {"correcta",
         [](frmClave *d) {
             EXPECT_EQ(d->windowTitle(), " Eliminar contraseña para modificar listas");
             Escribe(d->txtClave(), "nueva");
             d->cmdAceptar()->click();
         },
         ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EnDialogo(c.accion);
        EXPECT_EQ(f.Mostrar("ELIMINAR", "Clave2", guardada), c.resultado);
    }
}

TEST_F(PruebaPuertaClave, ClaveGuardadaCifradaYClaveAntigua)
{
    InstalaVentanas();
    // Matches the sCULTIVO '5' of the row created below.
    Globales::NoCultivoActual = 5;
    Globales::ModoInicio = 0;
    ASSERT_TRUE(CreaBD(Ruta("p.mdb"), {"CREATE TABLE 0VERSION (sCULTIVO TEXT(5), LASTVERS TEXT(10), CLAVE TEXT(50), "
                                       "CLAVE2 TEXT(50))",
                                       "INSERT INTO 0VERSION VALUES ('5', 'AGR', 'vieja', NULL)"}));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(Ruta("p.mdb"), false), 1);

    // A file with a plain password opens with it.
    LeeVersionBD(bd);
    EnDialogo([](frmClave *d) {
        Escribe(d->txtClave(), "vieja");
        d->cmdAceptar()->click();
    });
    // The globals themselves are passed, so the flag set here is the one that LeeVersionBD resets
    // further down.
    EXPECT_TRUE(CompruebaClaveUsuario(Globales::ClaveBDAct, "ClaveBD", Globales::ClaveBDDada));

    // The next change stores a hash, never the text.
    ASSERT_TRUE(GuardaClaveUsuario(bd, "ClaveBD", "Nueva7"));
    ASSERT_TRUE(GuardaClaveUsuario(bd, "Clave2", "Listas"));
    // Read back from the database and not from the globals, to see what was really stored.
    const QString clave = LeeCampoVersion(bd, "CLAVE");
    EXPECT_TRUE(clave.startsWith("pbkdf2$"));
    EXPECT_FALSE(clave.contains("Nueva7"));
    EXPECT_FALSE(LeeCampoVersion(bd, "CLAVE2").contains("Listas"));

    LeeVersionBD(bd);
    // Reading the version data again withdraws the permission, so the new password has to be asked
    // for.
    EXPECT_FALSE(Globales::ClaveBDDada);
    EnDialogo([](frmClave *d) {
        Escribe(d->txtClave(), "Nueva7");
        d->cmdAceptar()->click();
    });
    EXPECT_TRUE(CompruebaClaveUsuario(Globales::ClaveBDAct, "ClaveBD", Globales::ClaveBDDada));
    EXPECT_TRUE(Globales::ClaveBDDada);

    // Saving an empty password removes the protection: NULL in the file and "" in memory.
    ASSERT_TRUE(GuardaClaveUsuario(bd, "ClaveBD", ""));
    EXPECT_EQ(Filas(bd, "SELECT CLAVE FROM 0VERSION"), QStringList{"<Null>"});
    EXPECT_EQ(Globales::ClaveBDAct, "");
    bd.Cerrar();
}

// A password an older file keeps in the clear is replaced by its hash at
// the first correct entry; a wrong one, or a file that cannot be written,
// leaves the file as it was.
TEST_F(PruebaPuertaClave, UnaClaveEnClaroSeCifraAlDarlaBien)
{
    InstalaVentanas();
    Globales::NoCultivoActual = 5;
    Globales::ModoInicio = 0;
    // inmutable makes the file unwritable for that case; cifrada says whether a hash must replace
    // the plain text afterwards.
    struct Caso {
        const char *nombre;
        const char *tipo;
        const char *columna;
        const char *respuesta;
        bool inmutable;
        bool cifrada;
    } casos[] = {
        {"correcta", "ClaveBD", "CLAVE", "vieja", false, true},
        {"de listas", "Clave2", "CLAVE2", "lista", false, true},
        {"errónea", "ClaveBD", "CLAVE", "VIEJA", false, false},
        {"archivo que no se escribe", "ClaveBD", "CLAVE", "vieja", true, false},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a file of its own, so a hash written by one cannot affect the next.
        const QString ruta = Ruta(QStringLiteral("clara%1.mdb").arg(++n));
        ASSERT_TRUE(CreaBD(ruta, {"CREATE TABLE 0VERSION (sCULTIVO TEXT(5), LASTVERS TEXT(10), CLAVE TEXT(50), "
                                  "CLAVE2 TEXT(50))",
                                  "INSERT INTO 0VERSION VALUES ('5', 'AGR', 'vieja', 'lista')"}));
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        LeeVersionBD(bd);
        RestauraEscritura restaura{ruta};
        // Where the file cannot be made immutable the case is skipped, since it would then be
        // written normally.
        if (c.inmutable && !(restaura.inmutable = FijaInmutable(ruta, true)))
            continue;
        // Taken after opening and reading, so a difference later can only come from the password
        // check.
        const QString antes = Huella(ruta);
        const bool listas = QLatin1String(c.tipo) == QLatin1String("Clave2");
        // A copy of the plain text, needed because the check replaces the global with the hash
        // when it succeeds.
        const QString almacenada = listas ? Globales::ClaveListasAct : Globales::ClaveBDAct;
        EnDialogo([r = QString::fromUtf8(c.respuesta)](frmClave *d) {
            Escribe(d->txtClave(), r);
            d->cmdAceptar()->click();
            // After a wrong password the dialog stays open; closing it lets the waiting call
            // return.
            if (d->isVisible())
                d->close();
        });
        bool dada = false;
        // The right password is accepted even if its hash cannot be written; only the wrong one
        // gives false.
        EXPECT_EQ(CompruebaClaveUsuario(listas ? Globales::ClaveListasAct : Globales::ClaveBDAct, c.tipo, dada),
                  c.cifrada || c.inmutable);
        const QString guardada = LeeCampoVersion(bd, c.columna);
        if (c.cifrada) {
            EXPECT_TRUE(EsClaveCifrada(guardada)) << guardada.toStdString();
            // The old plain text must still open the new hash.
            EXPECT_TRUE(ClaveCoincide(almacenada, guardada));
            // Memory has to follow the file, or the next check would compare with the old plain
            // text.
            EXPECT_EQ(listas ? Globales::ClaveListasAct : Globales::ClaveBDAct, guardada);
            // The other password is left as it was.
            EXPECT_EQ(LeeCampoVersion(bd, listas ? "CLAVE" : "CLAVE2"), listas ? "vieja" : "lista");
        } else {
            // Neither the value nor the file's fingerprint may change, both for the wrong entry
            // and for the immutable file.
            EXPECT_EQ(guardada, almacenada);
            EXPECT_EQ(Huella(ruta), antes);
        }
        if (restaura.inmutable)
            FijaInmutable(ruta, false);
        bd.Cerrar();
    }
}

} // namespace
