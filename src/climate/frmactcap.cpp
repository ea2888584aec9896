/*
 * Shows a modal window that imports a folder's station files one after another and lists the
 * outcome of each. The caller sets BD and calls Mostrar, which keeps the folder and runs the
 * dialog; the first showEvent queues importa, which does the work on the interface thread. The
 * Terminado button's enabled state doubles as the mark that the import has ended, and closeEvent
 * relies on it.
 */
#include "frmactcap.h"

#include "ficheromerval.h"

#include "core/progreso_ventanas.h"

#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

frmActCAP::frmActCAP(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Importación de ficheros ") + QStringLiteral("Diarios formato ")
                   + QStringLiteral("MERVAL"));
    setFixedSize(PixelesDeTwips(QSize(9615, 5730)));
    m_lblClimaPath = new QLabel(this);
    m_lblClimaPath->setGeometry(PixelesDeTwips(195, 210, 9225, 315));
    m_lblClimaPath->setStyleSheet(QStringLiteral("color: blue;"));
    auto *l1 = new QLabel(QStringLiteral("Ficheros actualizados:"), this);
    l1->setGeometry(PixelesDeTwips(195, 630, 2400, 240));
    m_lblStatus = new QLabel(this);
    m_lblStatus->setGeometry(PixelesDeTwips(2700, 570, 4500, 315));
    QFont f = m_lblStatus->font();
    f.setPointSize(12);
    f.setBold(true);
    m_lblStatus->setFont(f);
    m_lblStatus->setStyleSheet(QStringLiteral("color: red;"));
    m_lista = new QTreeWidget(this);
    m_lista->setGeometry(PixelesDeTwips(210, 900, 9255, 4155));
    m_lista->setRootIsDecorated(false);
    m_lista->setHeaderLabels({QStringLiteral("Fichero"), QStringLiteral("Observaciones")});
    m_lista->setColumnWidth(0, 220);
    auto *nota = new QLabel(QStringLiteral("Sólo son válidos los ficheros de las estaciones descargados de "
                                           "\"Datos históricos\" y \"Descarga de datos\"; no lo son los datos "
                                           "descargados para \"Aplicación de Riegos\"."),
                            this);
    nota->setGeometry(PixelesDeTwips(210, 5130, 8055, 525));
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #800000;"));
    m_cmdTerminado = new QPushButton(QStringLiteral("Terminado"), this);
    m_cmdTerminado->setGeometry(PixelesDeTwips(8460, 5145, 1020, 360));
    // importa enables it on both of its ways out; a new early return there must do so too, or the
    // window would refuse to close.
    m_cmdTerminado->setEnabled(false);
    connect(m_cmdTerminado, &QPushButton::clicked, this, &QDialog::accept);
}

void frmActCAP::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window can receive more than one show event; the flag keeps the import from starting
    // again.
    if (!m_empezada) {
        m_empezada = true;
        // A zero delay lets the show event finish and control return to the event loop before the
        // long work begins.
        QTimer::singleShot(0, this, &frmActCAP::importa);
    }
}

void frmActCAP::closeEvent(QCloseEvent *evento)
{
    // Not while the import runs.
    if (!m_cmdTerminado->isEnabled())
        evento->ignore();
    else
        QDialog::closeEvent(evento);
}

void frmActCAP::importa()
{
    ProgresoVentana avance;
    avance.Avanza();
    m_lblClimaPath->setText(QStringLiteral("Ubicación: ") + QDir::toNativeSeparators(m_carpeta));
    m_lista->clear();
    const QStringList ficheros = FicherosMerval(m_carpeta);
    // A null BD takes the same way out as an empty folder, with the same message, and m_resultado
    // stays 0.
    if (ficheros.isEmpty() || !BD) {
        Mensajes::MsgBox(QStringLiteral("No se encontraron ficheros de clima en la carpeta: ")
                             + QDir::toNativeSeparators(m_carpeta),
                         Mensajes::vbExclamation);
        m_cmdTerminado->setEnabled(true);
        return;
    }
    // All rows are added before any import, so the user sees what is pending. The tick set later
    // means the file was processed, not that it succeeded.
    for (const QString &n : ficheros) {
        auto *fila = new QTreeWidgetItem(QStringList{n});
        fila->setCheckState(0, Qt::Unchecked);
        m_lista->addTopLevelItem(fila);
    }
    m_lblStatus->setText(QStringLiteral("Importando ficheros"));
    int fallidos = 0;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = m_lista->topLevelItem(i);
        // The row's first column holds the bare file name, so the folder is joined to it again. A
        // file that fails reports it in its text and the loop goes on with the next.
        const QString resultado = ImportaFicheroClima(*BD, QDir(m_carpeta).filePath(fila->text(0)));
        // The comparison adds 1 for any other outcome: with three files and one " -> Error al
        // importar", the closing message says 1 of 3.
        fallidos += !resultado.startsWith(QLatin1String(": Importado hasta "));
        fila->setText(1, resultado);
        fila->setCheckState(0, Qt::Checked);
        avance.Avanza(i + 1, m_lista->topLevelItemCount());
    }
    m_lblStatus->setText(QStringLiteral("Importación terminada"));
    if (fallidos == 0)
        Mensajes::MsgBox(QStringLiteral("Terminada la importación de ficheros climáticos MERVAL"),
                         Mensajes::vbInformation);
    else
        Mensajes::MsgBox(QStringLiteral("Terminada la importación de ficheros climáticos MERVAL, pero no se han podido "
                                        "importar %1 de los %2 ficheros; vea las observaciones de cada fichero.")
                             .arg(fallidos)
                             .arg(m_lista->topLevelItemCount()),
                         Mensajes::vbExclamation);
    m_cmdTerminado->setEnabled(true);
    // Says that the import ran, even if some files failed; the failures are told only in the list
    // and the message.
    m_resultado = 1;
}

// exec blocks until the window closes, so the result read afterwards is the one importa left. Each
// dialog object imports once, as m_empezada is not cleared here.
short frmActCAP::Mostrar(const QString &DirClima)
{
    m_carpeta = DirClima;
    m_resultado = 0;
    exec();
    return m_resultado;
}
