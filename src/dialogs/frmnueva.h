#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
struct DatosNuevaParcela;

// "Asistente para el registro de Parcelas y Campañas de datos": the holder,
// crop or species, place, campaign, identification and code of a new parcel
// (mode 1) or of a new campaign of a registered parcel (mode 2), on an entry
// page and a confirmation page. It writes nothing: the caller creates the
// parcel-campaign from what it returns.
class frmNueva : public QDialog
{
    Q_OBJECT
public:
    explicit frmNueva(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // 1 after "Terminar", with the data written back (mode 0 comes back as
    // 1); 0 after "Cancelar", with the data untouched.
    short Mostrar(DatosNuevaParcela &Datos);

    QWidget *fraPaso(int i) const { return i == 2 ? m_fraPaso2 : m_fraPaso3; }
    QLabel *Label2(int i) const { return m_label2.at(size_t(i)); }
    QLineEdit *txtTitular() const { return m_txtTitular; }
    QToolButton *cmdTitular() const { return m_cmdTitular; }
    QTreeWidget *lvwListaDPAg() const { return m_lvwAgenda; }
    QLabel *lblSp() const { return m_lblSp; }
    QLineEdit *txtSp() const { return m_txtSp; }
    QListWidget *lstPar() const { return m_lstPar; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QGroupBox *fraAnio2() const { return m_fraAnio2; }
    QLabel *lblAnio() const { return m_lblAnio; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QLabel *lblCampAzucar() const { return m_lblCampAzucar; }
    QComboBox *cmbAniosOlea() const { return m_cmbAniosOlea; }
    QLineEdit *txtIdentificacion() const { return m_txtIdentificacion; }
    QLineEdit *txtCodigo() const { return m_txtCodigo; }
    // The confirmation page's values: titular, crop, province, municipality,
    // campaign, identification, code.
    QLabel *lblConfirma(int i) const { return m_confirma.at(size_t(i)); }
    QPushButton *cmdAnterior() const { return m_cmdAnterior; }
    QPushButton *cmdSiguiente() const { return m_cmdSiguiente; }
    QPushButton *cmdTerminar() const { return m_cmdTerminar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void Construye();
    void Prepara();
    void QuitaFilaCultivo();
    void EligeProvincia();
    void EligeTermino();
    void AbreAgenda();
    void EligeTitular();
    void PulsaCultivo();
    void EligeEspecie();
    void CultivoCambiado();
    void EligeAnioSiembra();
    void MuestraCampania();
    void PideCodigo();
    void Siguiente();
    void Atras();
    void Termina(short resultado);
    void Ayuda();

    QWidget *m_fraPaso2 = nullptr;
    QWidget *m_fraPaso3 = nullptr;
    std::array<QLabel *, 4> m_label2{};
    QLineEdit *m_txtTitular = nullptr;
    QToolButton *m_cmdTitular = nullptr;
    QTreeWidget *m_lvwAgenda = nullptr;
    QLabel *m_lblSp = nullptr;
    QLineEdit *m_txtSp = nullptr;
    QListWidget *m_lstPar = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QGroupBox *m_fraAnio = nullptr;
    QGroupBox *m_fraAnio2 = nullptr;
    QLabel *m_lblAnio = nullptr;
    QLineEdit *m_txtAnio = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QLabel *m_lblCampAzucar = nullptr;
    QComboBox *m_cmbAniosOlea = nullptr;
    QLineEdit *m_txtIdentificacion = nullptr;
    QLineEdit *m_txtCodigo = nullptr;
    QLabel *m_lblCultivo = nullptr;
    std::array<QLabel *, 7> m_confirma{};
    QPushButton *m_cmdAnterior = nullptr;
    QPushButton *m_cmdSiguiente = nullptr;
    QPushButton *m_cmdTerminar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;

    short m_resultado = 0;
    short m_paso = 2;
    short m_modo = 1;
    bool m_cerrando = false;
    bool m_enCodigo = false;
    // The focus came with a click: the press that follows asks no more.
    bool m_codigoPorClic = false;
    QString m_provin, m_codProvin, m_termin, m_codTermin, m_codTCat;
    short m_anio = 0;
    QString m_identif, m_codParc, m_titular, m_cifNif;
    QString m_cultivo, m_cultDura, m_especieOlea;
};
