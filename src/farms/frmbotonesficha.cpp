/*
 * Builds the row of help, accept and cancel buttons for a dialog; the caller connects the buttons
 * and places the layout.
 */
#include "frmbotonesficha.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

BotonesFicha CreaBotonesFicha(QWidget *ventana)
{
    BotonesFicha b;
    b.fila = new QHBoxLayout;
    b.ayuda = new QPushButton(ventana);
    b.ayuda->setIcon(ventana->style()->standardIcon(QStyle::SP_DialogHelpButton));
    b.ayuda->setToolTip(QStringLiteral("Ayuda"));
    b.aceptar = new QPushButton(QStringLiteral("Aceptar"), ventana);
    b.cancelar = new QPushButton(QStringLiteral("Cancelar"), ventana);
    // Otherwise Enter in a field of a QDialog could press one of these buttons.
    for (QPushButton *p : {b.ayuda, b.aceptar, b.cancelar})
        p->setAutoDefault(false);
    b.fila->addWidget(b.ayuda);
    b.fila->addStretch(1);
    b.fila->addWidget(b.aceptar);
    b.fila->addWidget(b.cancelar);
    return b;
}
