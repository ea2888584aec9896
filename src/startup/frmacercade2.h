#pragma once

#include <QDialog>

#include <array>

class QLabel;

// "Colaboración en la ayuda del cultivo": one fixed page of collaborators.
class frmAcercaDe2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmAcercaDe2(QWidget *padre = nullptr);

    // Shows the window modally.
    void Mostrar();

    QLabel *Nota(int i) const { return lblNota[size_t(i)]; }

private:
    std::array<QLabel *, 3> lblNota{};
};
