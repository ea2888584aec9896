/*
 * Modal dialog that imports the climate files of one folder into the database the caller put in
 * BD. eligeCarpeta has to come first: it stores the folder in m_carpeta and enables the import
 * button only when FicherosVCL finds something there. importa then runs over that folder and keeps
 * its result in m_resultado, which Mostrar returns once the dialog closes.
 */
#include "frmactclima.h"

#include "ajustesclima.h"
#include "importaclima.h"

#include "core/disponibilidad_ventanas.h"
#include "core/literales.h"
#include "core/progreso_ventanas.h"
#include "core/registroventanas.h"

#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

frmActClima::frmActClima(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(LeeLiteral(QStringLiteral("FRMACTCLIMA")));
    setFixedSize(PixelesDeTwips(QSize(5880, 6945)));
    auto *marco = new QGroupBox(QStringLiteral("Importación de ficheros clima"), this);
    marco->setGeometry(PixelesDeTwips(90, 60, 5715, 6360));
    // Gives the widget to the group box, which then owns it and is the origin of its twip
    // coordinates.
    const auto lugar = [marco](QWidget *w, int x, int y, int an, int al) {
        w->setParent(marco);
        w->setGeometry(PixelesDeTwips(x, y, an, al));
    };
    lugar(new QLabel(QStringLiteral("Localización ficheros clima:")), 165, 315, 5400, 225);
    m_txtFichero = new QLineEdit;
    m_txtFichero->setEnabled(false);
    lugar(m_txtFichero, 165, 540, 4950, 315);
    m_cmdFichero = new QPushButton;
    m_cmdFichero->setObjectName(QStringLiteral("cmdFichero"));
    m_cmdFichero->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_cmdFichero->setToolTip(QStringLiteral("Localización ficheros clima"));
    lugar(m_cmdFichero, 5190, 540, 375, 315);
    lugar(new QLabel(QStringLiteral("Para Estaciones-año coincidentes:")), 165, 1020, 5400, 225);
    m_reemplaza = new QRadioButton(QStringLiteral("Reemplazar con los datos importados"));
    lugar(m_reemplaza, 165, 1275, 4500, 270);
    m_nuevos = new QRadioButton(QStringLiteral("Importar sólo los datos nuevos"));
    lugar(m_nuevos, 165, 1635, 4500, 270);
    // Radio buttons with one parent exclude each other, so importa needs to read only this one.
    m_reemplaza->setChecked(true);
    m_cmdComenzar = new QPushButton(QStringLiteral("Importar"));
    m_cmdComenzar->setEnabled(false);
    lugar(m_cmdComenzar, 4515, 2070, 1020, 360);
    lugar(new QLabel(QStringLiteral("Ficheros actualizados:")), 165, 2540, 5400, 225);
    m_list1 = new QListWidget;
    lugar(m_list1, 165, 2820, 5385, 3375);
    m_cmdTerminado = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdTerminado->setGeometry(PixelesDeTwips(4770, 6525, 1020, 360));
    // Return pressed in the dialog would otherwise click one of these buttons.
    m_cmdFichero->setAutoDefault(false);
    m_cmdComenzar->setAutoDefault(false);
    m_cmdTerminado->setAutoDefault(false);

    AtaAVentana(m_cmdFichero, HayVentana(Ventanas().SeleccionCarpeta));
    connect(m_cmdFichero, &QPushButton::clicked, this, &frmActClima::eligeCarpeta);
    connect(m_cmdComenzar, &QPushButton::clicked, this, &frmActClima::importa);
    connect(m_cmdTerminado, &QPushButton::clicked, this, &QDialog::accept);
}

void frmActClima::eligeCarpeta()
{
    const QString carpeta =
        Ventanas().SeleccionCarpeta(LeeLiteral(QStringLiteral("CLIMAHOMSG03")), AjustesClima::DirImpVCL.Lee());
    if (carpeta.isEmpty())
        return;
    // Stored before the check: a folder without climate files still becomes m_carpeta and the next
    // starting folder, but the import button is then disabled.
    m_carpeta = carpeta;
    AjustesClima::DirImpVCL.Guarda(carpeta);
    if (!FicherosVCL(carpeta).isEmpty()) {
        m_txtFichero->setText(QDir::toNativeSeparators(carpeta));
        m_cmdComenzar->setEnabled(true);
    } else {
        m_txtFichero->clear();
        Mensajes::MsgBox(QStringLiteral("La localización especificada") + QLatin1Char('\r')
                             + QStringLiteral("no contiene ficheros de clima Parvel válidos"),
                         Mensajes::vbExclamation);
        // An earlier valid folder may have left the button enabled.
        m_cmdComenzar->setEnabled(false);
    }
}

void frmActClima::importa()
{
    if (!BD)
        return;
    // Each run starts a fresh list, and its result replaces that of the run before.
    m_list1->clear();
    ProgresoVentana avance;
    m_resultado = ImportaCarpetaVCL(*BD, m_carpeta, m_reemplaza->isChecked(), avance,
                                    [this](const QString &linea) { m_list1->addItem(linea); });
}

short frmActClima::Mostrar()
{
    // The dialog can be shown again, so the result of an earlier showing must not be returned if
    // nothing is imported now.
    m_resultado = 0;
    exec();
    return m_resultado;
}
