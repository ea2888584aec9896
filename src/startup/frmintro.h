#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QFrame;
class QGroupBox;

// The intro window, the program's first window: the choice of a crop, the
// credits page of the working window's "Portada", and the entry to
// integrated management. One window is loaded at a time.
class frmIntro : public QDialog
{
    Q_OBJECT
public:
    // Page modes.
    enum Pagina : short { PaginaCultivoOtraVez = -1, PaginaInicio = 0, PaginaCreditos = 1 };

    // Shows the window modeless: Acerca 0 at start-up, 1 the credits page
    // (Cult the current crop key), -1 the crop choice again. When a window is
    // already loaded it only comes forward. Returns the window.
    static frmIntro *Mostrar(short Acerca, const QString &Cult);
    ~frmIntro() override;
    // The loaded window; nullptr when none.
    static frmIntro *Instancia();
    // Unloads the loaded window (the working window does it on its first
    // activation).
    static void Descarga();

    // The window's crop key and page mode.
    QString ClaveCultivo() const { return m_cultivo; }
    short ModoPagina() const { return m_modo; }
    // Shows "Actualizando base de datos..." and the hourglass pointer.
    void MuestraActualizando();

    // Controls, for the working window and tests.
    QRadioButton *OpcionCultivo(int n) const;
    QPushButton *BotonEntrar() const { return cmdEntrar; }
    QPushButton *BotonSalir() const { return cmdSalir; }
    QPushButton *BotonGI(int i) const { return cmdGIActualizar[size_t(i)]; }
    QLabel *EtiquetaCultivo() const { return lblCultivo; }
    QLabel *EtiquetaActualizando() const { return lblActualizando; }
    QLabel *Logo() const { return imgLogo; }
    QLabel *Autor(int i) const { return lblAutores[size_t(i)]; }
    QFrame *MarcoCreditos() const { return fraCredit; }
    QFrame *MarcoCultivos() const { return fraCult; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    frmIntro(short Acerca, const QString &Cult);
    void construye();
    void carga();
    void ajustaColores();
    void deshabilitaCultivosSinBD();
    void muestraBotones();
    void fijaCultivo(int n);
    void eligeCultivo(int n);
    void entraCultivo();
    void llenaCreditos();
    void cambiaModoClima();

    short m_modo = 0;
    QString m_cultivo;

    QFrame *Frame1 = nullptr;
    QFrame *fraCult = nullptr;
    QGroupBox *fraCultivosPI = nullptr;
    QFrame *fraCredit = nullptr;
    QLabel *imgBanner = nullptr;
    QLabel *imgBase = nullptr;
    QLabel *lblProducto = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *imgIco = nullptr;
    QLabel *lblCultivo = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *imgPatrocinio = nullptr;
    QLabel *lbPielBandera2 = nullptr;
    QLabel *lblCreditoIsbn = nullptr;
    QLabel *imgCredito2 = nullptr;
    QLabel *lblCredito2 = nullptr;
    QLabel *lblActualizando = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblVadad = nullptr;
    QLabel *lblTitColabora = nullptr;
    QLabel *lblConvenio = nullptr;
    std::array<QLabel *, 4> lblAutores{};
    std::array<QRadioButton *, 23> optCultivo{};
    QButtonGroup *grupoCultivos = nullptr;
    QPushButton *cmdEntrar = nullptr;
    QPushButton *cmdSalir = nullptr;
    QPushButton *cmdDummy = nullptr;
    std::array<QPushButton *, 2> cmdGIActualizar{};
};
