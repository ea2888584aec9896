#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class clRecinto;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The enclosure dialog: one SIGPAC enclosure of a parcel-campaign (province,
// municipality, polygon, parcel, enclosure, sub-enclosure, surfaces, land
// use). It changes the enclosure object it is given and writes nothing.
class frmRefParcSIG : public QDialog
{
    Q_OBJECT
public:
    explicit frmRefParcSIG(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Modo 1 new (province and municipality from the parcel key), 2 edit.
    // 1 accepted (Recinto changed in place), 0 cancelled (Recinto as it was).
    short Mostrar(const QString &NomParcela, const QString &CodParcelaT, short AnioC, clRecinto &Recinto, short Modo);

    // Controls, for the program's tests.
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QLineEdit *txtCodParc(int i) const { return m_txtCodParc[size_t(i)]; }
    QLineEdit *txtSupT() const { return m_txtSupT; }
    QLineEdit *txtSupPI() const { return m_txtSupPI; }
    QComboBox *cmbUsoSIGPAC() const { return m_cmbUsoSIGPAC; }
    QLabel *lblUnidad() const { return m_lblUnidad; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void construye();
    void eligeProvincia();
    void eligeTermino();
    void aceptar();

    QLabel *m_lblNombre = nullptr;
    QLabel *m_lblCodigo = nullptr;
    QLabel *m_lblCampania = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    std::array<QLineEdit *, 5> m_txtCodParc{};
    QLineEdit *m_txtSupT = nullptr;
    QLineEdit *m_txtSupPI = nullptr;
    QLabel *m_lblUnidad = nullptr;
    QComboBox *m_cmbUsoSIGPAC = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    clRecinto *m_recinto = nullptr;
    QString m_codProvincia, m_codTermino;
    short m_resultado = 0;
};
