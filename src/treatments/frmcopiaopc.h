#pragma once

#include "copiaficha.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class BDatos;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class Recordset;

// "Copiar ficha ": the copy of the operation or treatment open in a sheet
// to the parcels of the campaign chosen by one parcel datum and its value.
class frmCopiaOpc : public QDialog
{
    Q_OBJECT
public:
    explicit frmCopiaOpc(QWidget *parent = nullptr);
    ~frmCopiaOpc() override;

    BDatos *BD = nullptr;

    // Modo "Aplic" a treatment (ModRec its rows, header first), any other
    // text an operation (ModRec's current row); campaign AnioC; DParcelas
    // the current parcel-campaign row (may be null). Shows the window
    // modally; what it copies goes straight to the database.
    void Mostrar(const QString &Modo, short AnioC, Recordset &ModRec, Recordset *DParcelas);

    QLabel *lblAnio() const { return m_lblAnio; }
    QComboBox *cmbDatParc() const { return m_cmbDatParc; }
    QComboBox *cmbCriterio() const { return m_cmbCriterio; }
    QListWidget *lstParcelas() const { return m_lstParcelas; }
    QPushButton *cmdMarcaTodas(int i) const { return m_cmdMarcaTodas[size_t(i)]; }
    QGroupBox *fraOpcionSuperf() const { return m_fraOpcionSuperf; }
    QGroupBox *fraNoOrdenRepe() const { return m_fraNoOrdenRepe; }
    QRadioButton *optRellenaSuperf(int i) const { return m_optRellenaSuperf[size_t(i)]; }
    QRadioButton *optNoOrdenRepe(int i) const { return m_optNoOrdenRepe[size_t(i)]; }
    QPushButton *cmdTerminar() const { return m_cmdTerminar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }

protected:
    void done(int r) override;

private:
    void eligeDato();
    void eligeValor();
    void terminar();

    QString m_modo;
    short m_anioC = 0;
    Recordset *m_modRec = nullptr;
    Recordset *m_dParcelas = nullptr;
    bool m_cargando = false;
    int m_posicionDato = 0;
    QString m_columna;
    short m_modoOrden = 1;
    std::vector<ParcelaCopia> m_parcelas;

    QLabel *m_lblAnio = nullptr;
    QComboBox *m_cmbDatParc = nullptr;
    QComboBox *m_cmbCriterio = nullptr;
    QListWidget *m_lstParcelas = nullptr;
    std::array<QPushButton *, 2> m_cmdMarcaTodas{};
    QGroupBox *m_fraOpcionSuperf = nullptr;
    QGroupBox *m_fraNoOrdenRepe = nullptr;
    std::array<QRadioButton *, 2> m_optRellenaSuperf{};
    std::array<QRadioButton *, 4> m_optNoOrdenRepe{};
    QLabel *m_label1 = nullptr;
    QLabel *m_lblNota1 = nullptr;
    QPushButton *m_cmdTerminar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
};
