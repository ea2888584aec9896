#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;

// The printed list of the records of one operation type of the current
// parcel and campaign, as the working window's operations grid shows them.
class frmImprOPC : public QDialog
{
    Q_OBJECT
public:
    explicit frmImprOPC(QWidget *parent = nullptr);
    ~frmImprOPC() override;

    // What the window copies from the working window: the grid's column
    // titles and rows (column 0 the date, column 1 unused, the type's data
    // from column 2 on) and three parcel data.
    struct Rejilla {
        QStringList Titulos;
        QList<QStringList> Filas;
        QString Identificacion, Explotacion, Tecnico;
    };
    // The grid of a table as the operations sheet fills it.
    static Rejilla LeeRejilla(const QTableWidget *Tabla);

    void Mostrar(const QString &CodPT, const QString &NomOPC, const QString &Campania, const Rejilla &Datos);

private:
    QLineEdit *m_txtTitulo = nullptr, *m_txtTitulo2 = nullptr, *m_txtPie = nullptr;
    QTreeWidget *m_lista = nullptr;
    QVBoxLayout *m_cajas = nullptr;
    QList<QCheckBox *> m_chkDato;
    short m_ultimaColumna = 0;
};
