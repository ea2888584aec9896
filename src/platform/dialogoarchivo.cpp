/*
 * Turns each request for a file, folder, colour or font into a Qt dialog, or into a scripted
 * answer when a script is installed. Every dialog method first looks at one process-wide state:
 * with the script on, it records the request and takes the next queued answer before any widget is
 * built. Otherwise it adapts the caller's folder and filter to Qt's form and runs the dialog. The
 * replies queue up on their own, so a script must queue them in the order the dialogs will ask.
 */
#include "dialogoarchivo.h"

#include "mensajes.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QQueue>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace {

// The queues and the record outlive any single call. Paths share one queue whichever dialog asks,
// so their order must match the calls; colours and fonts are counted separately.
struct Guion {
    bool instalado = false;
    QQueue<QString> rutas;
    QQueue<QColor> colores;
    QQueue<QFont> fuentes;
    QList<DialogoArchivo::Llamada> llamadas;
};

// Built on first use and shared by the whole process; nothing here locks it.
Guion &guion()
{
    static Guion g;
    return g;
}

// Without a folder, or with one that does not exist, the dialog starts in
// the user's documents (the home folder when there are none), not in the
// process's working folder.
QString carpetaQt(const QString &carpeta)
{
    QString c = carpeta;
    c.replace(u'\\', u'/');
    if (c.isEmpty() || !QFileInfo::exists(c)) {
        c = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(c).isDir())
            c = QDir::homePath();
    }
    return c;
}

// "*.xls;*.xlsx" or "*.xls, *.xlsx" as "*.xls *.xlsx"; "*.*" is every file.
// File names on Linux differ by case, so each pattern also comes in upper
// case ("*.mdb *.MDB") or, for an upper-case one, in lower case.
QString patrones(const QString &lista)
{
    // Semicolons, commas and blanks all separate, in runs too, so "; " leaves no empty pattern.
    static const QRegularExpression separador(QStringLiteral("[;,\\s]+"));
    QStringList r;
    const auto anade = [&r](const QString &p) {
        if (!r.contains(p))
            r.append(p);
    };
    for (QString p : lista.split(separador, Qt::SkipEmptyParts)) {
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
        anade(p);
        // "*.mdb" adds "*.MDB" and "*.MDB" adds "*.mdb"; "*" is equal to its own upper case and
        // comes back as "*", which anade drops as a repeat.
        anade(p == p.toUpper() ? p.toLower() : p.toUpper());
    }
    return r.join(u' ');
}

QString tomaRuta(DialogoArchivo::Llamada llamada)
{
    Guion &g = guion();
    // Recorded before the answer is looked up, so a call that ends as cancelled is in the record
    // too.
    g.llamadas.append(llamada);
    return g.rutas.isEmpty() ? QString() : g.rutas.dequeue();
}

// Shows the dialog; the chosen file, or "" when cancelled. In the dialog's
// own detail list the name takes the room left and the other columns the
// width of their titles and contents, the dialog wide enough for them all.
QString eligeFichero(QFileDialog &d)
{
    // Only Qt's own dialog has this child; with a native one the pointer is null and the layout
    // step is skipped.
    if (auto *t = d.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *h = t->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < h->count(); ++c)
            h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        d.resize(std::max(d.width(), 820), std::max(d.height(), 460));
    }
    if (d.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives "" on an empty list, where at(0) would assert.
    return d.selectedFiles().value(0);
}

} // namespace

QString DialogoArchivo::FiltroQt(const QString &filtroVB)
{
    // Text without "|" is taken as already in Qt's form and passes unchanged.
    if (!filtroVB.contains(u'|'))
        return filtroVB;
    const QStringList partes = filtroVB.split(u'|');
    QStringList r;
    for (qsizetype i = 0; i < partes.size(); i += 2) {
        QString desc = partes.at(i).trimmed();
        const QString pat = i + 1 < partes.size() ? patrones(partes.at(i + 1)) : QString();
        // A description without patterns stays as an entry of its own; the empty piece after a
        // trailing "|" is dropped.
        if (pat.isEmpty()) {
            if (!desc.isEmpty())
                r.append(desc);
            continue;
        }
        // Qt reads the patterns from the last parentheses of an entry; a
        // description that already names the same patterns there keeps its
        // text and gets them in Qt's form.
        if (desc.endsWith(u')')) {
            const qsizetype abre = desc.lastIndexOf(u'(');
            if (abre >= 0 && patrones(desc.mid(abre + 1, desc.size() - abre - 2)) == pat)
                desc = desc.left(abre).trimmed();
        }
        if (desc.isEmpty())
            r.append(pat);
        else
            r.append(desc + QLatin1String(" (") + pat + u')');
    }
    return r.join(QLatin1String(";;"));
}

QString DialogoArchivo::Abrir(QWidget *padre, const QString &titulo, const QString &carpeta,
                              const QString &filtro)
{
    if (guion().instalado)
        return tomaRuta({TipoAbrir, titulo, carpeta, filtro, QString()});
    QFileDialog d(padre, titulo, carpetaQt(carpeta), FiltroQt(filtro));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return eligeFichero(d);
}

QString DialogoArchivo::Guardar(QWidget *padre, const QString &titulo, const QString &carpeta,
                                const QString &filtro, const QString &nombre)
{
    if (guion().instalado)
        return tomaRuta({TipoGuardar, titulo, carpeta, filtro, nombre});
    // An absolute nombre overrides carpeta: filePath returns it as it is, and "/" merely avoids a
    // lookup of the documents folder.
    QString inicio = carpetaQt(QFileInfo(nombre).isAbsolute() ? QStringLiteral("/") : carpeta);
    if (!nombre.isEmpty())
        inicio = QDir(inicio).filePath(nombre);
    const QFileInfo propuesta(inicio);
    // Folder and name are split again because nombre may bring folders of its own: "sub/a.xls"
    // opens in sub and proposes "a.xls".
    QFileDialog d(padre, titulo, nombre.isEmpty() ? inicio : propuesta.absolutePath(), FiltroQt(filtro));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!nombre.isEmpty())
        d.selectFile(propuesta.fileName());
    return eligeFichero(d);
}

bool DialogoArchivo::ConfirmaReemplazo(const QString &ruta, const QString &pregunta)
{
    if (!QFileInfo::exists(ruta))
        return true;
    // arg is called only when there is a "%1" to fill, as Qt warns about a missing marker.
    const QString texto = pregunta.contains(QLatin1String("%1")) ? pregunta.arg(ruta) : pregunta;
    return Mensajes::MsgBox(texto, Mensajes::vbQuestion | Mensajes::vbYesNo) == Mensajes::vbYes;
}

QString DialogoArchivo::PreguntaReemplazo()
{
    return QStringLiteral("El fichero %1 ya existe. ¿Desea reemplazarlo?");
}

QString DialogoArchivo::Carpeta(QWidget *padre, const QString &titulo, const QString &carpeta)
{
    if (guion().instalado)
        return tomaRuta({TipoCarpeta, titulo, carpeta, QString(), QString()});
    return QFileDialog::getExistingDirectory(padre, titulo, carpetaQt(carpeta));
}

bool DialogoArchivo::Color(QWidget *padre, QColor &color)
{
    Guion &g = guion();
    if (g.instalado) {
        g.llamadas.append({TipoColor, QString(), QString(), QString(), QString()});
        if (g.colores.isEmpty())
            return false;
        color = g.colores.dequeue();
        return true;
    }
    // A cancelled colour dialog returns an invalid colour, the only sign of it.
    const QColor elegido = QColorDialog::getColor(color, padre);
    if (!elegido.isValid())
        return false;
    color = elegido;
    return true;
}

bool DialogoArchivo::Fuente(QWidget *padre, QFont &fuente)
{
    Guion &g = guion();
    if (g.instalado) {
        g.llamadas.append({TipoFuente, QString(), QString(), QString(), QString()});
        if (g.fuentes.isEmpty())
            return false;
        fuente = g.fuentes.dequeue();
        return true;
    }
    // getFont returns a usable font even when cancelled, so ok alone tells whether one was chosen.
    bool ok = false;
    const QFont elegida = QFontDialog::getFont(&ok, fuente, padre);
    if (ok)
        fuente = elegida;
    return ok;
}

void DialogoArchivo::InstalaGuion()
{
    // Queues and record are kept, so answers queued before this call still count.
    guion().instalado = true;
}

void DialogoArchivo::QuitaGuion()
{
    // Emptied here so that leftover answers do not reach the next script.
    LimpiaGuion();
    guion().instalado = false;
}

bool DialogoArchivo::EnGuion()
{
    return guion().instalado;
}

void DialogoArchivo::RespondeRuta(const QString &ruta)
{
    guion().rutas.enqueue(ruta);
}

void DialogoArchivo::RespondeColor(const QColor &color)
{
    guion().colores.enqueue(color);
}

void DialogoArchivo::RespondeFuente(const QFont &fuente)
{
    guion().fuentes.enqueue(fuente);
}

int DialogoArchivo::Pendientes()
{
    const Guion &g = guion();
    // Zero after a run means every queued answer was used; recorded calls do not count.
    return int(g.rutas.size() + g.colores.size() + g.fuentes.size());
}

const QList<DialogoArchivo::Llamada> &DialogoArchivo::Llamadas()
{
    // This is the live list: later calls add to it and LimpiaGuion empties it, so copy it to keep
    // a snapshot.
    return guion().llamadas;
}

void DialogoArchivo::LimpiaGuion()
{
    Guion &g = guion();
    g.rutas.clear();
    g.colores.clear();
    g.fuentes.clear();
    g.llamadas.clear();
}
