#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

// The foot of the farm and operator dialogs: a help picture button (tooltip
// "Ayuda") on the left, "Aceptar" and "Cancelar" on the right. The buttons
// are children of ventana; none of them is an auto-default button.
struct BotonesFicha {
    QHBoxLayout *fila = nullptr;
    QPushButton *ayuda = nullptr;
    QPushButton *aceptar = nullptr;
    QPushButton *cancelar = nullptr;
};
BotonesFicha CreaBotonesFicha(QWidget *ventana);
