#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Actualizar datos Explotación a nueva campaña": carries the marked farms'
// staff, water points and protected zones into a new campaign.
class frmNewCampExpl : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewCampExpl(QWidget *parent = nullptr);

    // The parcel database written; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Searches farms in campaign AnioC first. 1 after "Actualizar", 0
    // cancelled.
    short Mostrar(short AnioC);

    // Controls, for the program's tests (cmdSelExplot 0 or 1).
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QTreeWidget *lvwExplotaciones() const { return m_lvwExplotaciones; }
    QPushButton *cmdSelExplot(int i) const { return m_cmdSelExplot[size_t(i)]; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void llenaExplotaciones();
    void actualizar();

    QComboBox *m_cmbAnios = nullptr;
    QLabel *m_lblHlp1 = nullptr;
    QLabel *m_lblHlp2 = nullptr;
    QTreeWidget *m_lvwExplotaciones = nullptr;
    std::array<QPushButton *, 2> m_cmdSelExplot{};
    QLineEdit *m_txtAnio = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    short m_resultado = 0;
};
