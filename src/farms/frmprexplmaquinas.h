#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// " Maquinaria propia de la explotación": which machines of the machinery
// register belong to a farm, with the day each came to it, the day it left
// and a note. The list is the working copy until "Aceptar".
class frmPrExplMaquinas : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrExplMaquinas(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // 1 saved, 0 cancelled.
    short Mostrar(const QString &TitularExplot, const QString &CifNifExplot);

    // Controls, for the program's tests (txtFecha 1 entry, 2 leaving).
    QLabel *lblTitular() const { return m_lblTitular; }
    QTreeWidget *lvwMaquinas() const { return m_lvwMaquinas; }
    QLabel *lblMaquina() const { return m_lblMaquina; }
    QLineEdit *txtFecha(int i) const { return m_txtFecha.at(size_t(i)); }
    QLineEdit *txtObservaciones() const { return m_txtObservaciones; }
    QLabel *lblHlp1() const { return m_lblHlp1; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void muestraMaquina(QTreeWidgetItem *fila);
    void pideFecha(int i);
    void fijaEnFila(int columna, const QString &texto);
    // Fills the list and marks the farm's machines.
    void carga();
    void aceptar();

    QLabel *m_lblTitular = nullptr;
    QTreeWidget *m_lvwMaquinas = nullptr;
    QLabel *m_lblMaquina = nullptr;
    std::array<QLabel *, 3> m_lblFecha{};
    std::array<QLineEdit *, 3> m_txtFecha{};
    QLineEdit *m_txtObservaciones = nullptr;
    QLabel *m_lblHlp1 = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    QString m_cifNif;
    // The rows replaced at "Aceptar", as read.
    QByteArray m_huella;
    short m_resultado = 0;
};
