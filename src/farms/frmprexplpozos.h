#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Identificación de pozos y masas de agua...": one water point of a farm
// and campaign with the farm's parcels it concerns, each with its distance
// to the point and a note. The list is the working copy until "Aceptar".
class frmPrExplPozos : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrExplPozos(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Modo 1 a new point, 2 the point DescPunto. 1 saved, 0 cancelled.
    short Mostrar(const QString &TitularExplot, const QString &CifNifExplot, short AnioC, const QString &DescPunto,
                  int Modo);

    // Controls, for the program's tests.
    QLabel *lblTitular() const { return m_lblTitular; }
    QLineEdit *txtDescPtoAgua() const { return m_txtDescPtoAgua; }
    QTreeWidget *lvwPozos() const { return m_lvwPozos; }
    QLabel *lblPardela() const { return m_lblPardela; }
    QLineEdit *txtDistancia() const { return m_txtDistancia; }
    QLineEdit *txtObservaciones() const { return m_txtObservaciones; }
    QLabel *lblHlp() const { return m_lblHlp; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void cargaPunto();
    void muestraFila(QTreeWidgetItem *fila);
    void copiaEnFila(int columna, const QString &texto);
    // Fills the list of parcels and, in mode 2, marks the point's.
    void carga();
    void aceptar();

    QLabel *m_lblTitular = nullptr;
    QLineEdit *m_txtDescPtoAgua = nullptr;
    QTreeWidget *m_lvwPozos = nullptr;
    QLabel *m_lblPardela = nullptr;
    QLineEdit *m_txtDistancia = nullptr;
    QLineEdit *m_txtObservaciones = nullptr;
    QLabel *m_lblHlp = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    QString m_cifNif;
    // The rows replaced at "Aceptar", as read.
    QByteArray m_huella;
    short m_anio = 0;
    QString m_descPunto;
    int m_modo = 1;
    short m_resultado = 0;
};
