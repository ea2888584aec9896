/*
 * Exercises the platform services of the program: settings kept in ini files, message boxes, file
 * dialogs, the program folder, opening things on the desktop, and how the application handles
 * escaped exceptions and Qt's own texts. The services are used through static calls, so their
 * queues, records and folders are shared state that outlives a single call. A typical test queues
 * answers, calls the service, then compares the result with the record of what was shown or asked.
 * Answers have to be queued before the call that uses them, because an empty queue yields the
 * default button, the proposed text or a cancelled dialog. One test switches the scripted answers
 * off to drive a real message box and has to switch them on again.
 */
#include "entornoprueba.h"
#include "mensajesmostrados.h"

#include "platform/ajustes.h"
#include "platform/aplicacion.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Names the ini file (Parvel.ini) and is also the title expected of a message box that is given
// none.
const QString App = QStringLiteral("Parvel");

// The default content is one byte, enough for tests that need the file to exist and don't read it.
// The file is flushed and closed when f goes out of scope, so callers can use it at once.
void escribe(const QString &ruta, const QByteArray &contenido = "x")
{
    QFile f(ruta);
    // A failed ASSERT returns from this helper alone; the calling test carries on and fails at its
    // own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Sets an environment variable for the life of the object.
class VariableEntorno
{
public:
    // The old state is captured in the initialisers, before the body overwrites the variable.
    VariableEntorno(const char *nombre, const QString &valor)
        : m_nombre(nombre), m_habia(qEnvironmentVariableIsSet(nombre)), m_antes(qgetenv(nombre))
    {
        qputenv(nombre, valor.toUtf8());
    }
    // Puts back the earlier value, or removes the variable if there was none. Objects for the same
    // variable must therefore be destroyed in reverse order of creation, as nested scopes do.
    ~VariableEntorno()
    {
        if (m_habia)
            qputenv(m_nombre, m_antes);
        else
            qunsetenv(m_nombre);
    }

private:
    // Holds the pointer, not a copy, so the name must outlive the object; the callers here pass
    // string literals.
    const char *m_nombre;
    // Needed because qgetenv gives an empty array both for a variable that is not set and for one
    // set to nothing.
    bool m_habia;
    QByteArray m_antes;
};

} // namespace

// ---------------------------------------------------------------- Ajustes

class PruebaAjustes : public EntornoPrueba
{
};

// Writes every key in every section, then reads each one back singly and as part of the whole
// section. Values and keys are paired by index, so a new value needs a new key at the same
// position.
TEST_F(PruebaAjustes, ValoresYClavesVuelvenExactos)
{
    // Each text would change if the ini format were taken literally: 0042 as a number loses its
    // zeros, outer spaces get trimmed, a comma splits a list, a semicolon or # starts a comment,
    // and @Variant( is QSettings' mark for a serialised value.
    const QStringList valores = {
        QString(), QStringLiteral("0042"), QStringLiteral("Año de Gestión: ñÑ áéíóú ü º ª"),
        QStringLiteral("C:\\Datos\\Arroz.mdb"), QStringLiteral("a, b; c = d"),
        QStringLiteral("  con espacios  "), QStringLiteral("@Variant(x)"), QStringLiteral("\"entre comillas\""),
        QStringLiteral("línea1\nlínea2\r\n"), QStringLiteral("true"), QStringLiteral("#nota"),
        QStringLiteral("; no es comentario"), QStringLiteral("[Seccion]"), QStringLiteral("100%")};
    // Keys with characters that have a meaning in ini files or in QSettings paths: slashes
    // separate groups, = ends the key, % begins an escape. The text %2F must come back as those
    // three characters and not as a slash.
    const QStringList claves = {
        QStringLiteral("AñoIni"), QStringLiteral("ruta/con/barras"), QStringLiteral("ruta\\inversa"),
        QStringLiteral("100%"), QStringLiteral("%2F"), QStringLiteral("con espacio"), QStringLiteral("General"),
        QStringLiteral("a=b"), QStringLiteral("x;y"), QStringLiteral("[c]"), QStringLiteral("#"),
        QStringLiteral("k.1"), QStringLiteral("Ñandú"), QStringLiteral("z")};
    // The loops index both lists with the same i, so the test stops here if they differ in length.
    ASSERT_EQ(valores.size(), claves.size());
    // General is a section name that QSettings treats specially in ini files, and Sección/1 puts a
    // slash and an accent in the section itself.
    const QStringList secciones = {QStringLiteral("Olivo"), QStringLiteral("Sección/1"),
                                   QStringLiteral("General")};
    for (const QString &s : secciones)
        for (int i = 0; i < claves.size(); ++i)
            Ajustes::SaveSetting(App, s, claves[i], valores[i]);

    // Read back in this process, and from a copy of the file that has to be
    // parsed again.
    ASSERT_TRUE(QFile::copy(Ajustes::Archivo(App), Ajustes::Archivo(QStringLiteral("Copia"))));
    // The copy sits under the name that the application Copia resolves to, so asking for Copia
    // reads a file this process has not written through SaveSetting.
    for (const QString &app : {App, QStringLiteral("Copia")}) {
        for (const QString &s : secciones) {
            for (int i = 0; i < claves.size(); ++i) {
                // The default is a text that is not among the values. With an empty default, a
                // lost first key would pass, since its value is empty too.
                EXPECT_EQ(Ajustes::GetSetting(app, s, claves[i], QStringLiteral("?")), valores[i])
                    << qPrintable(app) << " " << qPrintable(s) << " " << qPrintable(claves[i]);
            }
            // The section must return the original spelling of each key, because the value is
            // looked up by an exact match in claves.
            const QList<Ajustes::Par> todos = Ajustes::GetAllSettings(app, s);
            QStringList leidas;
            for (const Ajustes::Par &p : todos) {
                leidas.append(p.first);
                EXPECT_EQ(p.second, valores.at(claves.indexOf(p.first))) << qPrintable(p.first);
            }
            // Both lists are sorted, so the order of GetAllSettings is left open, while a missing,
            // extra or repeated key still makes them differ.
            QStringList esperadas = claves;
            leidas.sort();
            esperadas.sort();
            EXPECT_EQ(leidas, esperadas);
        }
    }
}

// A missing key gives the default, or an empty string if none is passed, and asking for it must
// not create it. Names are then matched without regard to case.
TEST_F(PruebaAjustes, PorDefectoYSinDistinguirMayusculas)
{
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("BDLocate")), QString());
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("BDLocate"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_TRUE(Ajustes::GetAllSettings(App, QStringLiteral("Olivo")).isEmpty());

    Ajustes::SaveSetting(App, QStringLiteral("Olivo"), QStringLiteral("BDLocate"), QStringLiteral("/datos"));
    // Section and key both differ in case from what was written.
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("OLIVO"), QStringLiteral("bdlocate")), QStringLiteral("/datos"));
    // Another key of the same section still has its default.
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("BDRemind"), QStringLiteral("0")),
              QStringLiteral("0"));

    // Writing with another case replaces the value, it adds no second key.
    Ajustes::SaveSetting(App, QStringLiteral("olivo"), QStringLiteral("BDLOCATE"), QStringLiteral("/otra"));
    const QList<Ajustes::Par> todos = Ajustes::GetAllSettings(App, QStringLiteral("Olivo"));
    ASSERT_EQ(todos.size(), 1);
    // The spelling of the first write stays and the value is that of the last: BDLocate with
    // /otra.
    EXPECT_EQ(todos.first().first, QStringLiteral("BDLocate"));
    EXPECT_EQ(todos.first().second, QStringLiteral("/otra"));
    // The Ñ shows that case is ignored beyond ASCII: a section written as Ñame is found as ñAME.
    Ajustes::SaveSetting(App, QStringLiteral("Ñame"), QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("ñAME"), QStringLiteral("X")), QStringLiteral("1"));
}

// With three arguments one key is deleted, with two the whole section. Two sections with the same
// keys show that a deletion in one leaves the other alone.
TEST_F(PruebaAjustes, BorraClaveYSeccion)
{
    for (const char *s : {"Olivo", "Multicultivo"})
        for (const char *k : {"ProvIni", "TermIni", "AñoIni"})
            Ajustes::SaveSetting(App, QString::fromUtf8(s), QString::fromUtf8(k), QStringLiteral("v"));

    // Deletion ignores case as well, so termini removes TermIni.
    Ajustes::DeleteSetting(App, QStringLiteral("Olivo"), QStringLiteral("termini"));
    // Deleting a key or section that does not exist must do nothing, so of the three keys of Olivo
    // just TermIni is gone and two remain.
    Ajustes::DeleteSetting(App, QStringLiteral("Olivo"), QStringLiteral("NoExiste"));
    Ajustes::DeleteSetting(App, QStringLiteral("SeccionQueNoExiste"), QStringLiteral("ProvIni"));
    Ajustes::DeleteSetting(App, QStringLiteral("SeccionQueNoExiste"));
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("TermIni"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("AñoIni")), QStringLiteral("v"));
    EXPECT_EQ(Ajustes::GetAllSettings(App, QStringLiteral("Olivo")).size(), 2);

    Ajustes::DeleteSetting(App, QStringLiteral("OLIVO"));
    EXPECT_TRUE(Ajustes::GetAllSettings(App, QStringLiteral("Olivo")).isEmpty());
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("Olivo"), QStringLiteral("ProvIni"), QStringLiteral("-")),
              QStringLiteral("-"));
    // The same key names in the other section are all still there.
    EXPECT_EQ(Ajustes::GetAllSettings(App, QStringLiteral("Multicultivo")).size(), 3);
}

// Covers the choice of the settings folder: one fixed by call, and the environment variable when
// the fixed one is cleared.
TEST_F(PruebaAjustes, CarpetaRedirigidaYArchivoPorAplicacion)
{
    const QString a = Ruta(QStringLiteral("a"));
    const QString b = Ruta(QStringLiteral("b"));
    Ajustes::FijaCarpeta(a);
    Ajustes::SaveSetting(App, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("en a"));
    Ajustes::SaveSetting(QStringLiteral("Otra"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("otra"));
    EXPECT_TRUE(QFile::exists(QDir(a).filePath(QStringLiteral("Parvel.ini"))));
    EXPECT_TRUE(QFile::exists(QDir(a).filePath(QStringLiteral("Otra.ini"))));
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("en a"));

    // After the change of folder the key written in a must not be found, so nothing read earlier
    // may be carried over to b.
    Ajustes::FijaCarpeta(b);
    EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")),
              QStringLiteral("-"));
    {
        // The variable has to exist before the fixed folder is cleared and looked up. The inner
        // block ends its life before the next part fixes the folder again.
        VariableEntorno v("PARVEL_SETTINGS_DIR", a);
        Ajustes::FijaCarpeta(QString());
        EXPECT_EQ(Ajustes::Carpeta(), a);
        EXPECT_EQ(Ajustes::GetSetting(App, QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("en a"));
    }

    // An application name never leaves the folder.
    Ajustes::FijaCarpeta(a);
    for (const QString &app : {QStringLiteral("../fuera"), QStringLiteral("a/b"), QStringLiteral("..")}) {
        // Just the parent folder is compared; which file name replaces the unusable one is left
        // open.
        const QFileInfo fi(Ajustes::Archivo(app));
        EXPECT_EQ(fi.absolutePath(), QFileInfo(a).absoluteFilePath()) << qPrintable(app);
    }
}

// ---------------------------------------------------------------- Mensajes

class PruebaMensajes : public EntornoPrueba
{
};

// Checks the button list, the default answer and the result of MsgBox for the same style. With
// nothing queued, MsgBox must return that same default.
TEST_F(PruebaMensajes, BotonesYRespuestaPorDefecto)
{
    using M = Mensajes;
    // The default flag picks a button by position, and a position past the last button falls back
    // to the first: vbYesNo with vbDefaultButton3 has two buttons and gives vbYes, while
    // vbYesNoCancel with the same flag gives vbCancel. Icon flags must not affect either result.
    const struct {
        int estilo;
        // The order counts, as the default is chosen by position in it.
        QList<int> botones;
        int porDefecto;
    } casos[] = {
        {M::vbOKOnly, {M::vbOK}, M::vbOK},
        {M::vbOKOnly | M::vbDefaultButton2, {M::vbOK}, M::vbOK},
        {M::vbOKCancel, {M::vbOK, M::vbCancel}, M::vbOK},
        {M::vbOKCancel | M::vbDefaultButton2, {M::vbOK, M::vbCancel}, M::vbCancel},
        {M::vbAbortRetryIgnore | M::vbDefaultButton3, {M::vbAbort, M::vbRetry, M::vbIgnore}, M::vbIgnore},
        {M::vbYesNoCancel | M::vbExclamation, {M::vbYes, M::vbNo, M::vbCancel}, M::vbYes},
        {M::vbYesNoCancel | M::vbDefaultButton3, {M::vbYes, M::vbNo, M::vbCancel}, M::vbCancel},
        {M::vbYesNo | M::vbQuestion | M::vbDefaultButton2, {M::vbYes, M::vbNo}, M::vbNo},
        {M::vbYesNo | M::vbDefaultButton3, {M::vbYes, M::vbNo}, M::vbYes},
        {M::vbRetryCancel | M::vbCritical, {M::vbRetry, M::vbCancel}, M::vbRetry},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(M::Botones(c.estilo), c.botones) << c.estilo;
        EXPECT_EQ(M::RespuestaPorDefecto(c.estilo), c.porDefecto) << c.estilo;
        EXPECT_EQ(M::MsgBox(QStringLiteral("¿Seguro?"), c.estilo), c.porDefecto) << c.estilo;
    }
}

// Button answers and texts are taken from separate queues, each first in, first out: the text
// queued last is used by the InputBox that comes before the second button answer is taken.
TEST_F(PruebaMensajes, GuionRespondeEnOrdenYRegistra)
{
    Mensajes::Responde(Mensajes::vbNo);
    Mensajes::Responde(Mensajes::vbCancel);
    Mensajes::RespondeTexto(QStringLiteral("2024"));

    // An OK-only box takes nothing from the queue.
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("Aviso")), Mensajes::vbOK);
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("¿Borrar la parcela?"), Mensajes::vbYesNo | Mensajes::vbQuestion,
                               QStringLiteral("Borrar")),
              Mensajes::vbNo);
    EXPECT_EQ(Mensajes::InputBox(QStringLiteral("Año:"), QStringLiteral("Campaña"), QStringLiteral("2023")),
              QStringLiteral("2024"));
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("¿Guardar?"), Mensajes::vbYesNoCancel), Mensajes::vbCancel);
    EXPECT_EQ(Mensajes::Pendientes(), 0);
    // Empty queues: the default button, the proposed text.
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("¿Otra?"), Mensajes::vbYesNo | Mensajes::vbDefaultButton2),
              Mensajes::vbNo);
    EXPECT_EQ(Mensajes::InputBox(QStringLiteral("Nombre:"), QString(), QStringLiteral("Finca")),
              QStringLiteral("Finca"));

    const QList<Mensajes::Mostrado> &m = Mensajes::Mostrados();
    // Four message boxes and two input boxes, including the ones answered by default.
    ASSERT_EQ(m.size(), 6);
    EXPECT_EQ(m[0].texto, QStringLiteral("Aviso"));
    EXPECT_EQ(m[0].titulo, QStringLiteral("Parvel"));
    EXPECT_EQ(m[1].texto, QStringLiteral("¿Borrar la parcela?"));
    // The mask keeps the icon bits of the style, so the vbYesNo part drops out of the comparison.
    EXPECT_EQ(m[1].estilo & 0x70, int(Mensajes::vbQuestion));
    EXPECT_EQ(m[1].titulo, QStringLiteral("Borrar"));
    EXPECT_FALSE(m[1].entrada);
    EXPECT_TRUE(m[2].entrada);
    EXPECT_EQ(m[2].texto, QStringLiteral("Año:"));
    EXPECT_EQ(m[2].titulo, QStringLiteral("Campaña"));
    // The empty title passed to InputBox is replaced by the application's, as with the MsgBox that
    // got none.
    EXPECT_EQ(m[5].titulo, QStringLiteral("Parvel"));

    // An answer is left in the queue on purpose: LimpiaGuion must drop it along with the record,
    // yet leave scripted mode on.
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::LimpiaGuion();
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(Mensajes::Pendientes(), 0);
    EXPECT_TRUE(Mensajes::EnGuion());
}

// The real box: Spanish buttons in order, the default button, the icon, the
// answer of the button pressed.
TEST_F(PruebaMensajes, CajaRealConBotonesEnEspanol)
{
    // From here MsgBox opens a real modal box and blocks until it is closed, so whatever reads and
    // answers it must run from a timer started beforehand.
    Mensajes::QuitaGuion();
    QStringList textos;
    QString porDefecto, titulo, texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    // Waits for the box, reads it and presses the key "N" (or closes it, so
    // that the test never hangs).
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        // Until the box is on screen there is no such modal widget, and the timer simply tries
        // again after 10 ms.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before anything else, so the box is read and answered a single time.
        espera.stop();
        QList<QAbstractButton *> botones = box->buttons();
        // QMessageBox::buttons() does not promise the order on screen, so the buttons are sorted
        // by their horizontal position from left to right.
        std::sort(botones.begin(), botones.end(), [](QAbstractButton *x, QAbstractButton *y) {
            return x->mapToGlobal(QPoint()).x() < y->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton *b : botones)
            textos.append(b->text());
        porDefecto = box->defaultButton() ? box->defaultButton()->text() : QString();
        icono = box->icon();
        titulo = box->windowTitle();
        texto = box->text();
        // Sent to the box itself and without Alt, so the plain letter must choose the button.
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
        QApplication::sendEvent(box, &n);
        // Closes the box after two seconds if the key did not. With the box as context, the call
        // is dropped if the box is destroyed first.
        QTimer::singleShot(2000, box, [box] { box->done(0); });
    });
    espera.start();
    const int r = Mensajes::MsgBox(QStringLiteral("¿Guardar\rcambios?"),
                                   Mensajes::vbYesNoCancel | Mensajes::vbExclamation | Mensajes::vbDefaultButton2);
    // Scripted mode is restored as soon as the box has returned, before any check.
    Mensajes::InstalaGuion();
    EXPECT_EQ(r, Mensajes::vbNo);
    // "S" and "N" answer it.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("Cancelar")}));
    EXPECT_EQ(porDefecto, QStringLiteral("&No"));
    EXPECT_EQ(icono, QMessageBox::Warning);
    EXPECT_EQ(titulo, QStringLiteral("Parvel"));
    // The carriage return of the message reaches the box as a line feed.
    EXPECT_EQ(texto, QStringLiteral("¿Guardar\ncambios?"));
}

// ---------------------------------------------------------- DialogoArchivo

class PruebaDialogoArchivo : public EntornoPrueba
{
};

// Covers the question asked before overwriting: a path with no file may be written without asking,
// otherwise the answer decides.
TEST_F(PruebaDialogoArchivo, ReemplazarUnFicheroSePreguntaSoloSiExiste)
{
    const QString existe = Ruta(QStringLiteral("informe.doc"));
    escribe(existe);
    const QString pregunta = DialogoArchivo::PreguntaReemplazo();
    // A question without a place for the path has to be shown unchanged.
    const QString corta = QStringLiteral("El fichero ya existe. ¿Reemplazar?");
    // One row per call: the path and question passed in, the answer queued, and the result and
    // message expected. An empty texto means that no box may appear.
    struct Caso {
        const char *nombre;
        QString ruta, pregunta;
        int respuesta;  // 0: nothing asked
        bool puede;
        QString texto;  // the question shown
    } casos[] = {
        {"no existe", Ruta(QStringLiteral("nuevo.doc")), pregunta, 0, true, QString()},
        {"existe, sí", existe, pregunta, Mensajes::vbYes, true,
         QStringLiteral("El fichero %1 ya existe. ¿Desea reemplazarlo?").arg(existe)},
        {"existe, no", existe, pregunta, Mensajes::vbNo, false,
         QStringLiteral("El fichero %1 ya existe. ¿Desea reemplazarlo?").arg(existe)},
        {"texto sin ruta", existe, corta, Mensajes::vbNo, false, corta},
    };
    for (const Caso &c : casos) {
        // Clears the record of the previous row, so the count below refers to this call alone.
        Mensajes::LimpiaGuion();
        // For 0 nothing is queued, since no box is due to take an answer.
        if (c.respuesta)
            Mensajes::Responde(c.respuesta);
        EXPECT_EQ(DialogoArchivo::ConfirmaReemplazo(c.ruta, c.pregunta), c.puede) << c.nombre;
        const QList<Mensajes::Mostrado> &m = Mensajes::Mostrados();
        ASSERT_EQ(m.size(), c.texto.isEmpty() ? 0 : 1) << c.nombre;
        if (!m.isEmpty()) {
            EXPECT_EQ(m[0].texto, c.texto) << c.nombre;
            EXPECT_EQ(m[0].estilo, Mensajes::vbQuestion | Mensajes::vbYesNo) << c.nombre;
        }
    }
}

// Covers the conversion of filters written as text|pattern pairs to Qt's form, where entries are
// separated by ;; and the patterns stand in parentheses.
TEST_F(PruebaDialogoArchivo, FiltroComoQt)
{
    // Each pattern is followed by its twin in the other case, so *.TXT gives *.TXT *.txt, and *.*
    // becomes a plain *. Parentheses in the text are replaced if they repeat the patterns, as in
    // Libros, but (csv) stays. With an empty text the patterns stand alone, and an input without a
    // bar comes back unchanged.
    const struct {
        const char *vb;
        const char *qt;
    } casos[] = {
        {"Bases de datos (*.mdb)|*.mdb|Todos (*.*)|*.*", "Bases de datos (*.mdb *.MDB);;Todos (*)"},
        {"Excel|*.xls;*.xlsx", "Excel (*.xls *.XLS *.xlsx *.XLSX)"},
        {"Libros (*.xls;*.xlsx)|*.xls;*.xlsx", "Libros (*.xls *.XLS *.xlsx *.XLSX)"},
        {"Texto (csv)|*.csv", "Texto (csv) (*.csv *.CSV)"},
        {"Ficheros de clima (*.txt)|*.TXT", "Ficheros de clima (*.txt) (*.TXT *.txt)"},
        {"|*.ejp", "*.ejp *.EJP"},
        {"*.mdb", "*.mdb"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DialogoArchivo::FiltroQt(QString::fromUtf8(c.vb)), QString::fromUtf8(c.qt)) << c.vb;
}

// Paths, colours and fonts are queued separately. Open and save dialogs draw on the same queue of
// paths, in the order of the calls.
TEST_F(PruebaDialogoArchivo, GuionRespondeYRegistra)
{
    DialogoArchivo::RespondeRuta(QStringLiteral("/datos/Arroz.mdb"));
    DialogoArchivo::RespondeRuta(QStringLiteral("/datos/salida.xlsx"));
    EXPECT_EQ(DialogoArchivo::Abrir(nullptr, QStringLiteral("Abrir base de datos"), QStringLiteral("/datos"),
                                    QStringLiteral("Bases de datos (*.mdb)|*.mdb")),
              QStringLiteral("/datos/Arroz.mdb"));
    EXPECT_EQ(DialogoArchivo::Guardar(nullptr, QStringLiteral("Exportar"), QStringLiteral("/datos"),
                                      QStringLiteral("Excel|*.xlsx"), QStringLiteral("Lista.xlsx")),
              QStringLiteral("/datos/salida.xlsx"));
    // Empty queue: cancelled.
    EXPECT_EQ(DialogoArchivo::Carpeta(nullptr, QStringLiteral("Carpeta"), QStringLiteral("/datos")), QString());

    // The colour is passed by reference: a cancelled dialog returns false and must leave it as it
    // was, an accepted one overwrites it.
    QColor color(Qt::red);
    EXPECT_FALSE(DialogoArchivo::Color(nullptr, color));
    EXPECT_EQ(color, QColor(Qt::red));
    DialogoArchivo::RespondeColor(QColor(Qt::blue));
    EXPECT_TRUE(DialogoArchivo::Color(nullptr, color));
    EXPECT_EQ(color, QColor(Qt::blue));

    // The font follows the same rule, checked by its size after the cancelled call and by family
    // and size after the accepted one.
    QFont fuente(QStringLiteral("Liberation Sans"), 10);
    EXPECT_FALSE(DialogoArchivo::Fuente(nullptr, fuente));
    EXPECT_EQ(fuente.pointSize(), 10);
    DialogoArchivo::RespondeFuente(QFont(QStringLiteral("Liberation Serif"), 14));
    EXPECT_TRUE(DialogoArchivo::Fuente(nullptr, fuente));
    EXPECT_EQ(fuente.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(fuente.pointSize(), 14);
    EXPECT_EQ(DialogoArchivo::Pendientes(), 0);

    const QList<DialogoArchivo::Llamada> &l = DialogoArchivo::Llamadas();
    // Three path dialogs, two colour and two font calls; the cancelled ones are recorded too.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0].tipo, DialogoArchivo::TipoAbrir);
    EXPECT_EQ(l[0].titulo, QStringLiteral("Abrir base de datos"));
    // The record keeps the filter as the caller wrote it, not the converted Qt form.
    EXPECT_EQ(l[0].filtro, QStringLiteral("Bases de datos (*.mdb)|*.mdb"));
    EXPECT_EQ(l[1].tipo, DialogoArchivo::TipoGuardar);
    EXPECT_EQ(l[1].nombre, QStringLiteral("Lista.xlsx"));
    EXPECT_EQ(l[2].tipo, DialogoArchivo::TipoCarpeta);
    EXPECT_EQ(l[2].carpeta, QStringLiteral("/datos"));
    EXPECT_EQ(l[3].tipo, DialogoArchivo::TipoColor);
    EXPECT_EQ(l[6].tipo, DialogoArchivo::TipoFuente);
}

// --------------------------------------------------------- CarpetaPrograma

class PruebaCarpetaPrograma : public EntornoPrueba
{
};

// A name must be a plain file name: an empty one, . or .., or one with a slash or backslash
// anywhere gives an empty string.
TEST_F(PruebaCarpetaPrograma, ArchivoNoSaleDeLaCarpeta)
{
    const QString carpeta = Ruta(QStringLiteral("prog"));
    QDir().mkpath(carpeta);
    CarpetaPrograma::Fija(carpeta);
    // Backslashes are tried as well because on Linux they are ordinary characters in a file name
    // and would not be split off as a folder by Qt.
    for (const char *nombre : {"", ".", "..", "../PVCmn.MDB", "..\\PVCmn.MDB", "sub/PVCmn.MDB", "\\PVCmn.MDB",
                               "/etc/passwd", "BaseDatos\\x.mdb"}) {
        EXPECT_EQ(CarpetaPrograma::Archivo(QString::fromUtf8(nombre)), QString()) << nombre;
    }
    // The file was not created here, so a valid name gives its path whether or not the file
    // exists.
    EXPECT_EQ(CarpetaPrograma::Archivo(QStringLiteral("PVCmn.MDB")), QDir(carpeta).filePath(QStringLiteral("PVCmn.MDB")));
    // Starts with two dots but is an ordinary name, so the check has to look at the whole name and
    // not at its beginning.
    EXPECT_EQ(CarpetaPrograma::Archivo(QStringLiteral("..a")), QDir(carpeta).filePath(QStringLiteral("..a")));
}

// A name that differs in case from the file on disk is resolved to the spelling on disk, which
// matters where the file system tells cases apart: PARVEL.CHM gives the path of Parvel.chm.
TEST_F(PruebaCarpetaPrograma, ArchivoSinDistinguirMayusculas)
{
    const QString carpeta = Ruta(QStringLiteral("prog"));
    QDir().mkpath(carpeta);
    CarpetaPrograma::Fija(carpeta);
    escribe(QDir(carpeta).filePath(QStringLiteral("Parvel.chm")));
    escribe(QDir(carpeta).filePath(QStringLiteral("PVMeloc.MDB")));
    EXPECT_EQ(CarpetaPrograma::Archivo(QStringLiteral("PARVEL.CHM")), QDir(carpeta).filePath(QStringLiteral("Parvel.chm")));
    EXPECT_EQ(CarpetaPrograma::Archivo(QStringLiteral("pvmeloc.mdb")), QDir(carpeta).filePath(QStringLiteral("PVMeloc.MDB")));
    EXPECT_EQ(CarpetaPrograma::Ruta(), carpeta);
}

TEST_F(PruebaCarpetaPrograma, SinFijarUsaLaVariableDeEntorno)
{
    const QString carpeta = Ruta(QStringLiteral("compartida"));
    QDir().mkpath(carpeta);
    VariableEntorno v("PARVEL_SHARE_DIR", carpeta);
    // An empty folder clears the fixed one, so Ruta falls back to the variable set just above.
    CarpetaPrograma::Fija(QString());
    EXPECT_EQ(CarpetaPrograma::Ruta(), carpeta);
}

// ------------------------------------------------------------- Escritorio

class PruebaEscritorio : public EntornoPrueba
{
};

// An address must have the scheme http or https and a host. Refused ones return false, open
// nothing and show no message.
TEST_F(PruebaEscritorio, SoloAbreDireccionesWeb)
{
    for (const char *d : {"", "ftp://ftp.mapa.gob.es/x", "file:///etc/passwd", "javascript:alert(1)", "http://",
                          "www.mapa.gob.es", "mailto:a@b.es", "/usr/bin/xterm"}) {
        EXPECT_FALSE(Escritorio::AbreWeb(QString::fromUtf8(d))) << d;
    }
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
    EXPECT_TRUE(Escritorio::AbreWeb(QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/")));
    // The scheme is matched without regard to case, and a query string is accepted.
    EXPECT_TRUE(Escritorio::AbreWeb(QStringLiteral("HTTP://example.org/registro?id=1")));
    ASSERT_EQ(Escritorio::Abiertos().size(), 2);
    EXPECT_EQ(Escritorio::Abiertos().first(), QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/"));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// A missing file is reported with its path, unlike a refused web address, and nothing is opened.
TEST_F(PruebaEscritorio, AbreArchivoSoloSiExiste)
{
    const QString falta = Ruta(QStringLiteral("no está.pdf"));
    EXPECT_FALSE(Escritorio::AbreArchivo(falta));
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto, QStringLiteral("No se encuentra el archivo ") + falta);
    // A folder exists but is not a file, so it is refused as well.
    EXPECT_FALSE(Escritorio::AbreArchivo(Carpeta()));

    const QString doc = Ruta(QStringLiteral("Informe año.pdf"));
    escribe(doc);
    EXPECT_TRUE(Escritorio::AbreArchivo(doc));
    ASSERT_EQ(Escritorio::Abiertos().size(), 1);
    // The record holds a URL, so it is turned back into a local path before comparing; the space
    // and the ñ in the name test that round trip.
    EXPECT_EQ(QUrl(Escritorio::Abiertos().first()).toLocalFile(), doc);
}

// ---------------------------------------------------------------- Aplicación

namespace {

// An object whose handler of a posted event raises what it is given.
class Lanzador : public QObject
{
public:
    // Set by the test before it posts the event; it is called without a check, and an empty
    // std::function would throw its own exception.
    std::function<void()> lanza;
    int atendidos = 0;

protected:
    // Handles the posted user event itself and leaves the other types to QObject.
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the call, because an exception would skip anything placed after it.
        ++atendidos;
        // The exception leaves through Qt's event delivery, so the application object has to catch
        // it there; otherwise it would come out of sendPostedEvents in the test.
        lanza();
        return true;
    }
};

} // namespace

class PruebaAplicacion : public EntornoPrueba
{
};

// An exception that escapes a handler is shown in Spanish and the program
// goes on delivering events.
TEST_F(PruebaAplicacion, UnaExcepcionDeUnManejadorSeMuestraYElProgramaSigue)
{
    // One row for each form of message: a database error shows its number and text, a standard
    // exception adds its what() to a general sentence, and a thrown int, which carries no text,
    // leaves the general sentence alone.
    struct Caso {
        std::function<void()> lanza;
        QString texto;
    } casos[] = {
        {[] { throw ErrorBD(ErrorBD::ClaveDuplicada, QStringLiteral("Clave repetida")); },
         QStringLiteral("Error 3022: Clave repetida")},
        {[] { throw std::runtime_error("disco lleno"); },
         QStringLiteral("Se ha producido un error inesperado: disco lleno")},
        {[] { throw 7; }, QStringLiteral("Se ha producido un error inesperado.")},
    };
    Lanzador objeto;
    for (const Caso &c : casos) {
        Mensajes::LimpiaGuion();
        objeto.lanza = c.lanza;
        // postEvent takes ownership of the event, so it must be allocated with new.
        QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
        // Delivers the event now, without an event loop, and just for this object and event type.
        QCoreApplication::sendPostedEvents(&objeto, QEvent::User);
        ASSERT_EQ(Mensajes::Mostrados().size(), 1) << c.texto.toStdString();
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, c.texto);
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo & 0x70, int(Mensajes::vbCritical));
    }
    // All three events arrived, so an exception in one did not stop the delivery of the next.
    EXPECT_EQ(objeto.atendidos, 3);
}

// Qt's own texts are Spanish: standard buttons, the text boxes' context menu
// and the file dialog.
TEST_F(PruebaAplicacion, LosTextosDeQtEstanEnEspaniol)
{
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No);
    QStringList textos;
    // The & that marks the shortcut letter is removed, since where it stands is of no interest
    // here.
    for (QAbstractButton *b : botones.buttons())
        textos << b->text().remove(QLatin1Char('&'));
    // The order of the buttons depends on the platform's layout, so it is taken out of the
    // comparison.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{"Aceptar", "Cancelar", "No", "Sí"}));
    QLineEdit caja;
    // createStandardContextMenu hands the menu over to the caller, which has to delete it.
    std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    QStringList acciones;
    // Separators have no text to check. In the others the part after a tab is the key shortcut, so
    // an entry such as Deshacer, tab, Ctrl+Z is reduced to Deshacer.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            acciones << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(acciones.contains(QStringLiteral("Deshacer"))) << acciones.join('/').toStdString();
    EXPECT_TRUE(acciones.contains(QStringLiteral("Pegar"))) << acciones.join('/').toStdString();
    // Asks the installed translations directly, so no file dialog has to be opened.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
}

// A file or address the desktop cannot open is reported with its path or
// address; nothing is said when it opens.
TEST_F(PruebaEscritorio, UnFalloDelEscritorioSeDice)
{
    const QString doc = Ruta(QStringLiteral("Informe año.pdf"));
    escribe(doc);
    // Makes the desktop refuse what it is given, and stays in force for both calls below.
    Escritorio::FallaAlAbrir();
    EXPECT_FALSE(Escritorio::AbreArchivo(doc));
    // The spaces around the address are trimmed before it is used: the message expected below
    // shows it without them.
    EXPECT_FALSE(Escritorio::AbreWeb(QStringLiteral(" https://www.mapa.gob.es/ ")));
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("No se ha podido abrir el archivo ") + doc
                                                  + QStringLiteral("\rNo hay ningún programa instalado que lo abra."),
                                              QStringLiteral("No se ha podido abrir la dirección https://www.mapa.gob.es/"
                                                             "\rNo hay ningún navegador que la abra.")}));
    // Refused addresses stay silent.
    Mensajes::LimpiaGuion();
    // The record was cleared just above, so an empty list shows that this refusal added no
    // message.
    EXPECT_FALSE(Escritorio::AbreWeb(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}
