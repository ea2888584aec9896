#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class BDatos;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPrinter;
class QStackedWidget;
class QTreeWidget;

// The printed list of the marked parcel-campaigns with the parcel data the
// user chooses; its print command serves the other printed lists too.
class frmImpDParcelas : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpDParcelas(QWidget *parent = nullptr);
    ~frmImpDParcelas() override;

    BDatos *BD = nullptr;

    void Mostrar(const QString &Cabecera, const QString &Pie);

    // A list of the printed lists, sorted by a click on a column header
    // (OrdenaListView with ultimaColumna, which must outlive the list).
    static QTreeWidget *ListaOrdenable(QWidget *padre, const QString &nombre, short &ultimaColumna);

    static constexpr int NumDatos = 70;

protected:
    void done(int r) override;

private:
    void llenaSeleccion();
    void llenaLista();
    void aplicaSeleccion();
    // Every box as the columns are now.
    int columnaDato(int n) const;

    QLineEdit *m_txtCabecera = nullptr, *m_txtPie = nullptr;
    QStackedWidget *m_pila = nullptr;
    QTreeWidget *m_lista = nullptr;
    QGridLayout *m_cajas = nullptr;
    QCheckBox *m_chkDato[NumDatos + 1] = {};
    short m_ultimaColumna = 0;
};
