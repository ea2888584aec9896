#pragma once

#include <QList>
#include <QString>

// The one service for message boxes and text questions.
//
// In the program it shows a modal Qt dialog with Spanish buttons. A test
// installs a script instead (InstalaGuion): nothing is shown, nothing blocks,
// every box is recorded, and the answers come from a queue:
// - a box with a choice (any style but vbOKOnly) takes the next queued answer;
//   with the queue empty it answers its default button;
// - an OK-only box always answers vbOK and takes nothing from the queue;
// - an InputBox takes the next queued text; with the queue empty it answers
//   porDefecto (as if the user pressed Enter).
// Without a QApplication (command-line tools) a box is written to stderr and
// answers as a scripted one with an empty queue.
class Mensajes
{
public:
    enum Estilo {
        vbOKOnly = 0,
        vbOKCancel = 1,
        vbAbortRetryIgnore = 2,
        vbYesNoCancel = 3,
        vbYesNo = 4,
        vbRetryCancel = 5,
        vbCritical = 16,
        vbQuestion = 32,
        vbExclamation = 48,
        vbInformation = 64,
        vbDefaultButton1 = 0,
        vbDefaultButton2 = 256,
        vbDefaultButton3 = 512
    };
    enum Respuesta {
        vbOK = 1,
        vbCancel = 2,
        vbAbort = 3,
        vbRetry = 4,
        vbIgnore = 5,
        vbYes = 6,
        vbNo = 7
    };

    // A box as it was shown: its text as given, the style, and the title
    // shown (TituloAplicacion() when none was given). entrada is true for an InputBox,
    // whose estilo is then 0.
    struct Mostrado {
        QString texto;
        int estilo = 0;
        QString titulo;
        bool entrada = false;
    };

    // Shows texto with the buttons, icon and default button of estilo; returns
    // the button pressed (a Respuesta). Esc or closing the box answers
    // vbCancel where there is a Cancel button, vbOK in an OK-only box.
    // An empty titulo shows TituloAplicacion(). "\r\n" and "\r" in texto break lines.
    static int MsgBox(const QString &texto, int estilo = vbOKOnly, const QString &titulo = QString());
    // Asks for a text; returns "" when cancelled.
    static QString InputBox(const QString &texto, const QString &titulo = QString(),
                            const QString &porDefecto = QString());

    // The buttons of a style, in the order shown, and its default answer.
    static QList<int> Botones(int estilo);
    static int RespuestaPorDefecto(int estilo);

    // The title of a box that gives none ("Parvel" until set; "" sets it
    // back to "Parvel").
    static void FijaTituloAplicacion(const QString &titulo);
    static QString TituloAplicacion();

    // From now on no box is shown: each is written to the error output and
    // answers as a scripted one with an empty queue (nobody is there to
    // answer, as when the program ends with the session).
    static void SinNadieQueResponda();

    // Scripted mode.
    static void InstalaGuion();
    static void QuitaGuion();
    static bool EnGuion();
    static void Responde(int respuesta);
    static void RespondeTexto(const QString &texto);
    // Queued answers not yet taken (boxes and texts together).
    static int Pendientes();
    static const QList<Mostrado> &Mostrados();
    // Empties the queues and the record; the script stays installed.
    static void LimpiaGuion();
};
