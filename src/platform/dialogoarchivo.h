#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QWidget;

// The one service for the open, save, folder, colour and font dialogs.
//
// Filters are written in the common-dialog form:
// "Bases de datos (*.mdb)|*.mdb|Todos (*.*)|*.*". A "\" in a folder stands
// for "/". Every dialog answers "" (or false) when cancelled.
//
// A test installs a script (InstalaGuion): nothing is shown, every call is
// recorded, and the answers come from queues: paths for Abrir, Guardar and
// Carpeta, colours for Color, fonts for Fuente; an empty queue cancels.
class DialogoArchivo
{
public:
    enum Tipo { TipoAbrir, TipoGuardar, TipoCarpeta, TipoColor, TipoFuente };

    // A dialog as it was asked for; filtro as given, nombre the proposed file
    // name of Guardar.
    struct Llamada {
        Tipo tipo = TipoAbrir;
        QString titulo;
        QString carpeta;
        QString filtro;
        QString nombre;
    };

    // The chosen existing file; "" when cancelled.
    static QString Abrir(QWidget *padre, const QString &titulo, const QString &carpeta,
                         const QString &filtro);
    // The chosen file to write, proposing nombre in carpeta; "" when cancelled.
    // It does not ask before replacing a file: the callers ask with
    // ConfirmaReemplazo.
    static QString Guardar(QWidget *padre, const QString &titulo, const QString &carpeta,
                           const QString &filtro, const QString &nombre = QString());
    // True when ruta may be written: no file is there, or the Yes/No
    // question pregunta ("%1" in it becomes the path) is answered Yes.
    static bool ConfirmaReemplazo(const QString &ruta, const QString &pregunta = PreguntaReemplazo());
    // The question of a save dialog that asks before replacing a file.
    static QString PreguntaReemplazo();
    // The chosen folder; "" when cancelled.
    static QString Carpeta(QWidget *padre, const QString &titulo, const QString &carpeta);
    // Starts from color / fuente; on false they are left untouched.
    static bool Color(QWidget *padre, QColor &color);
    static bool Fuente(QWidget *padre, QFont &fuente);

    // "Desc (*.a)|*.a;*.b|Todos (*.*)|*.*" as a Qt filter:
    // "Desc (*.a);;Desc2 (*.a *.b);;Todos (*)". The patterns of each pair
    // end the entry in parentheses unless its description already does.
    static QString FiltroQt(const QString &filtroVB);

    // Scripted mode.
    static void InstalaGuion();
    static void QuitaGuion();
    static bool EnGuion();
    static void RespondeRuta(const QString &ruta);
    static void RespondeColor(const QColor &color);
    static void RespondeFuente(const QFont &fuente);
    // Queued answers not yet taken.
    static int Pendientes();
    static const QList<Llamada> &Llamadas();
    // Empties the queues and the record; the script stays installed.
    static void LimpiaGuion();
};
