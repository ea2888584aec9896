#pragma once

class BDatos;
class QFrame;
class QWidget;

// The notice "Preparando  Base de datos. Un momento por favor..." of the
// report windows (fraAviso with lblAviso1), hidden until Prepara.
class AvisoPreparaBD
{
public:
    explicit AvisoPreparaBD(QWidget *ventana);

    // Shows the notice centred in the window with the hourglass pointer,
    // runs the cotton sampling correction on BD when the crop is cotton,
    // hides it; the database then counts as updated.
    void Prepara(BDatos &BD);

private:
    QWidget *m_ventana;
    QFrame *m_fraAviso;
};
