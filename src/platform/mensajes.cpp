/*
 * Shows message boxes and text questions, or answers them without a window. Each call first
 * resolves its title, then takes one of two paths: a modal Qt dialog, or a branch that records or
 * prints the box and answers from queues or the default. The script, the application title and the
 * flag that turns windows off are state shared by the whole process, so what one caller sets holds
 * for the calls after it.
 */
#include "mensajes.h"

#include "aplicacion.h"

#include <QApplication>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

#include <cstdio>

namespace {

// Choices and texts wait in separate queues, so the order between a queued choice and a queued
// text does not matter, only the order within each kind.
struct Guion {
    bool instalado = false;
    QQueue<int> respuestas;
    QQueue<QString> textos;
    QList<Mensajes::Mostrado> mostrados;
};

Guion &guion()
{
    static Guion g;
    return g;
}

QString &tituloAplicacion()
{
    static QString t = QStringLiteral("Parvel");
    return t;
}

QString tituloMostrado(const QString &titulo)
{
    return titulo.isEmpty() ? tituloAplicacion() : titulo;
}

QString textoMostrado(const QString &texto)
{
    QString t = texto;
    // The pair goes first: replacing a lone "\r" before it would turn "\r\n" into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// "S" and "N" answer a question: the box takes a button's mnemonic
// without Alt.
QString textoBoton(int respuesta)
{
    switch (respuesta) {
    case Mensajes::vbOK: return QStringLiteral("Aceptar");
    case Mensajes::vbCancel: return QStringLiteral("Cancelar");
    case Mensajes::vbAbort: return QStringLiteral("Anular");
    case Mensajes::vbRetry: return QStringLiteral("Reintentar");
    case Mensajes::vbIgnore: return QStringLiteral("Omitir");
    case Mensajes::vbYes: return QStringLiteral("&Sí");
    case Mensajes::vbNo: return QStringLiteral("&No");
    }
    return QString();
}

QMessageBox::Icon icono(int estilo)
{
    // The icon is a number held in bits 4 to 6, not separate flags: 48 is vbExclamation, though
    // its bits are those of 16 and 32 together.
    switch (estilo & 0x70) {
    case Mensajes::vbCritical: return QMessageBox::Critical;
    case Mensajes::vbQuestion: return QMessageBox::Question;
    case Mensajes::vbExclamation: return QMessageBox::Warning;
    case Mensajes::vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

bool g_sinNadie = false;

bool hayVentanas()
{
    // The cast gives null both with no application object and with one that is not a QApplication,
    // which cannot show widgets.
    return !g_sinNadie && qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QList<int> Mensajes::Botones(int estilo)
{
    switch (estilo & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    }
    return {vbOK};
}

int Mensajes::RespuestaPorDefecto(int estilo)
{
    const QList<int> botones = Botones(estilo);
    // Bits 8 and 9 hold the default button's position from 0. Style 260 (256 + 4) gives 1, so
    // vbNo; 516 (512 + 4) gives 2, past the two buttons, and falls back to vbYes.
    const int i = (estilo >> 8) & 3;
    return i < botones.size() ? botones.at(i) : botones.first();
}

int Mensajes::MsgBox(const QString &texto, int estilo, const QString &titulo)
{
    Guion &g = guion();
    const QString tit = tituloMostrado(titulo);
    const QList<int> botones = Botones(estilo);

    // An installed script wins even when windows are available.
    if (g.instalado || !hayVentanas()) {
        if (g.instalado)
            g.mostrados.append({texto, estilo, tit, false});
        else
            std::fprintf(stderr, "%s: %s\n", qPrintable(tit), qPrintable(textoMostrado(texto)));
        if (botones.size() > 1 && !g.respuestas.isEmpty())
            return g.respuestas.dequeue();
        return RespuestaPorDefecto(estilo);
    }

    QMessageBox box(icono(estilo), tit, textoMostrado(texto), QMessageBox::NoButton, VentanaActual());
    // Without this Qt guesses the format, and a text that looks like HTML would lose its tags.
    box.setTextFormat(Qt::PlainText);
    QHash<QAbstractButton *, int> respuestaDe;
    const int porDefecto = RespuestaPorDefecto(estilo);
    for (int b : botones) {
        // One role for all keeps the buttons in the order of the style.
        QPushButton *p = box.addButton(textoBoton(b), QMessageBox::ActionRole);
        respuestaDe.insert(p, b);
        if (b == porDefecto)
            box.setDefaultButton(p);
        // Without an escape button Esc and the close button do nothing: a
        // Yes/No box must be answered.
        if (b == vbCancel || botones.size() == 1)
            box.setEscapeButton(p);
    }
    box.exec();
    // A clicked button missing from the map, or none at all, gives vbCancel if the style has it,
    // else the default answer.
    return respuestaDe.value(box.clickedButton(), botones.contains(vbCancel) ? int(vbCancel) : porDefecto);
}

QString Mensajes::InputBox(const QString &texto, const QString &titulo, const QString &porDefecto)
{
    Guion &g = guion();
    const QString tit = tituloMostrado(titulo);
    if (g.instalado || !hayVentanas()) {
        if (g.instalado)
            g.mostrados.append({texto, 0, tit, true});
        else
            std::fprintf(stderr, "%s: %s\n", qPrintable(tit), qPrintable(textoMostrado(texto)));
        if (!g.textos.isEmpty())
            return g.textos.dequeue();
        return porDefecto;
    }

    QInputDialog dlg(VentanaActual());
    dlg.setWindowTitle(tit);
    dlg.setLabelText(textoMostrado(texto));
    dlg.setTextValue(porDefecto);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    // The null string compares equal to "", so an accepted empty text looks the same to a caller
    // that tests isEmpty().
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

void Mensajes::SinNadieQueResponda()
{
    // Nothing here sets it back to false; a script can still be installed afterwards.
    g_sinNadie = true;
}

void Mensajes::InstalaGuion()
{
    guion().instalado = true;
}

void Mensajes::QuitaGuion()
{
    // Windowless boxes read the same queues, so leftover answers must go when the script does.
    LimpiaGuion();
    guion().instalado = false;
}

bool Mensajes::EnGuion()
{
    return guion().instalado;
}

void Mensajes::Responde(int respuesta)
{
    // The value is not checked against the box that takes it: MsgBox returns it as queued.
    guion().respuestas.enqueue(respuesta);
}

void Mensajes::RespondeTexto(const QString &texto)
{
    guion().textos.enqueue(texto);
}

int Mensajes::Pendientes()
{
    return int(guion().respuestas.size() + guion().textos.size());
}

const QList<Mensajes::Mostrado> &Mensajes::Mostrados()
{
    // This is the live record, not a copy: it grows with later scripted boxes and LimpiaGuion
    // empties it.
    return guion().mostrados;
}

void Mensajes::LimpiaGuion()
{
    Guion &g = guion();
    g.respuestas.clear();
    g.textos.clear();
    g.mostrados.clear();
}

void Mensajes::FijaTituloAplicacion(const QString &titulo)
{
    tituloAplicacion() = titulo.isEmpty() ? QStringLiteral("Parvel") : titulo;
}

QString Mensajes::TituloAplicacion()
{
    return tituloAplicacion();
}
