#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Hands an e-mail message to the desktop's mail program, which shows it
// ready to send: through xdg-email, which attaches the file, or, when
// xdg-email is missing, through a mailto: address opened by the desktop,
// which carries no attachment. Nothing is sent from here and no mail
// account or password is kept.
//
// While the message script is installed (Mensajes::InstalaGuion) no program
// is started and nothing is opened: each hand-off is recorded, and the
// scripted desktop (FijaEscritorio) answers instead.
class Correo
{
public:
    struct Mensaje {
        QString Para;    // the recipient's address
        QString Asunto;  // subject
        QString Texto;   // body
        QString Adjunto; // full path of the file to attach; "" none
    };

    enum Via { Ninguna, XdgEmail, Mailto };

    struct Resultado {
        bool Hecha = false;      // the mail program has the message
        Via Por = Ninguna;       // how it was handed over
        bool SinAdjunto = false; // there was a file, and the mail program did not get it
        QString Error;           // why it was not handed over ("" when Hecha)
    };

    // Hands m over and calls Hecho with the outcome: at once when m is
    // refused or goes by a mailto: address, once xdg-email has ended when it
    // runs (the caller's window keeps going meanwhile; one still running
    // after a while counts as done). Hecho is not called when Contexto is
    // gone by then. A recipient that is no plain address (see
    // DireccionValida) or an attachment that is not a readable file is
    // refused before anything starts. Never shows a message itself.
    static void Entrega(const Mensaje &m, QObject *Contexto, std::function<void(const Resultado &)> Hecho);

    // True for one address of the form name@domain with no blank, control
    // character or any of , ; < > ( ) [ ] " ' ? & \ and not starting with "-"
    // (it is given to a command and put in an address of the desktop).
    static bool DireccionValida(const QString &direccion);

    // The arguments of xdg-email for m (program name not included).
    static QStringList ArgumentosXdgEmail(const Mensaje &m);
    // The mailto: address for m (recipient, subject and body; no attachment).
    static QUrl DireccionMailto(const Mensaje &m);

    // The scripted desktop: whether xdg-email is there, the exit code it
    // gives, and whether the desktop opens a mailto: address.
    struct Escritorio {
        bool HayXdgEmail = true;
        int SalidaXdgEmail = 0;
        bool AbreMailto = true;
    };
    static void FijaEscritorio(const Escritorio &e);
    // One hand-off recorded under the script: the program and its arguments,
    // or the address opened.
    struct Llamada {
        QString Programa;
        QStringList Argumentos;
        QString Direccion;
    };
    static const QList<Llamada> &Llamadas();
    // Empties the record and puts back the default scripted desktop.
    static void LimpiaGuion();
};
