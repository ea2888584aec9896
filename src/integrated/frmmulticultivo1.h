#pragma once

#include "core/cultivoactual.h"

#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The integrated-management set-up: which crops take part, the parcel
// database of each (settings "BDPathMultiC" of the crop's section) and the
// year the combined database is built for. First configuration while
// "PasoAct7" is 0 (ends with "Continuar..."), configured afterwards (every
// change is stored at once; two "Entrar" buttons and the year list).
class frmMultiCultivo1 : public QWidget
{
    Q_OBJECT
public:
    // Shows the window modeless (brings a loaded one forward).
    static frmMultiCultivo1 *Mostrar();
    // The loaded window; nullptr when none.
    static frmMultiCultivo1 *Instancia();
    // Unloads the loaded window without opening another.
    static void Descarga();
    ~frmMultiCultivo1() override;

    // Controls, for tests.
    QPushButton *BotonCultivo(int i) const { return cmdSelecBD[size_t(i)]; }
    QLabel *EtiquetaNombre(int i) const { return lblNomCultivo[size_t(i)]; }
    QLabel *EtiquetaRuta(int i) const { return lblDBFulPathC[size_t(i)]; }
    QPushButton *BotonQuitar(int i) const { return cmdDELcultivo[size_t(i)]; }
    QComboBox *ListaCultivos() const { return cmbCultivos; }
    QPushButton *BotonAnadir() const { return cmdAnadeCult; }
    QComboBox *ListaAnios() const { return cmbAnios; }
    QPushButton *BotonContinuar() const { return cmdGuardaCambios; }
    QPushButton *BotonEntrar(int k) const { return cmdEntrar[size_t(k)]; }
    QPushButton *BotonSalir() const { return cmdSalir; }
    QPushButton *BotonAyuda() const { return cmdAyuda; }
    QLabel *Ayuda(int n) const;
    QGroupBox *MarcoAnio() const { return FraAnioGI; }
    // Position of the last visible row (-1 when none is listed).
    short UltimaFila() const { return m_ultimaFila; }

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    frmMultiCultivo1();
    void preparaVentanaConfig();
    void preparaModoConfig();
    void proponeBDCultivos();
    void cargaCultivosGI();
    void llenaListaAniosGI();
    void ponTextosAyudaGI();
    void colocaFilaCultivo(int i, int posicion, bool visible);
    void muestraBDCultivo(int i, bool enUso, const QString &ruta);
    void marcaFilaCultivo(int i, bool enUso);
    void agregaFilaCultivo(int i);
    void asignaBDCultivo(int i, const QString &ruta);
    void colocaAyudaFilas();
    void ajustaContenido();
    bool configurado() const;

    void eligeBD(int i);
    void quitaCultivo(int i);
    void anadeCultivo();
    void guardaCambios();
    void entra(int k);

    static constexpr int N = Globales::NumCultivos;
    std::array<QString, N> m_carpetasBD;
    std::array<QString, N> m_rutasBDGI;
    std::array<bool, N> m_visible{};
    short m_cultivoFila = 0;
    short m_ultimaFila = -1;
    int m_topPrimeraFila = 0;
    int m_altoFila = 0;
    bool m_salirPulsado = false;
    QString m_textoSinBD;

    QLabel *lblHlp = nullptr;
    QFrame *Frame1 = nullptr;
    QScrollArea *m_desplaza = nullptr;
    QWidget *m_filas = nullptr;
    QLabel *lblHlp1 = nullptr;
    QLabel *lblHlp2 = nullptr;
    QFrame *fraAddCult = nullptr;
    QComboBox *cmbCultivos = nullptr;
    QPushButton *cmdAnadeCult = nullptr;
    std::array<QPushButton *, N> cmdSelecBD{};
    std::array<QLabel *, N> lblNomCultivo{};
    std::array<QLabel *, N> lblDBFulPathC{};
    std::array<QPushButton *, N> cmdDELcultivo{};
    QFrame *fraDawn = nullptr;
    QLabel *lblHlp3 = nullptr;
    QLabel *lblHlp4 = nullptr;
    QPushButton *cmdGuardaCambios = nullptr;
    std::array<QPushButton *, 2> cmdEntrar{};
    QGroupBox *FraAnioGI = nullptr;
    QLabel *lblAnios = nullptr;
    QComboBox *cmbAnios = nullptr;
    QPushButton *cmdAyuda = nullptr;
    QPushButton *cmdSalir = nullptr;
    QPushButton *cmdDummy = nullptr;
};
