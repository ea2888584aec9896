/*
 * Declares the credits window, whose three page frames share one area. Mostrar prepares the texts
 * and the visible page before the modal loop, and the accessors hand out controls that stay owned
 * by the window.
 */
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QFrame;
class QPushButton;

// Credits of the crop's guidance material: page 1 authors, 2 collaborators
// in the crop's help, 3 acknowledgements.
class frmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget *padre = nullptr);

    // Shows page Modo (1 to 3) modally.
    void Mostrar(short Modo);

    // Controls, for tests.
    QLabel *Autor(int i) const { return lblAutor[size_t(i)]; }
    QLabel *Colaboradores() const { return lblHlpCult; }
    QLabel *Agradecimientos() const { return lblAgradec; }
    QFrame *Pagina(int i) const { return fraCredit[size_t(i)]; }
    QFrame *PanelCooperativas() const { return fraCoop; }
    QLabel *Logo() const { return imgLogo; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carga(short Modo);
    void llenaPaginas();

    // Indexed by page number, like Modo; element 0 stays null.
    std::array<QFrame *, 4> fraCredit{};
    // Indexed by author line, 1 to 7; element 0 stays null.
    std::array<QLabel *, 8> lblAutor{};
    QFrame *fraCoop = nullptr;
    QLabel *lblTitCoop = nullptr;
    QLabel *lblCoop = nullptr;
    QLabel *lblHlpCult = nullptr;
    QLabel *lblAgradec = nullptr;
    QLabel *lblYatodos = nullptr;
    QLabel *imgLogo = nullptr;
    QPushButton *cmdAceptar = nullptr;
};
