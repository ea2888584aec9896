#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The climate text file import: every ".VCL" file of a folder into the
// climate tables, replacing the station-years held or adding only new days.
class frmActClima : public QDialog
{
    Q_OBJECT
public:
    explicit frmActClima(QWidget *padre = nullptr);

    // The caller's parcel database (the climate tables of the mode for it).
    BDatos *BD = nullptr;

    // Modal; 1 when the last "Importar" found climate text files, else 0.
    short Mostrar();

    QLineEdit *txtFichero() const { return m_txtFichero; }
    QPushButton *cmdFichero() const { return m_cmdFichero; }
    QRadioButton *optMachaca(int i) const { return i == 1 ? m_reemplaza : m_nuevos; }
    QPushButton *cmdComenzar() const { return m_cmdComenzar; }
    QListWidget *List1() const { return m_list1; }
    QPushButton *cmdTerminado() const { return m_cmdTerminado; }

private:
    void eligeCarpeta();
    void importa();

    QLineEdit *m_txtFichero = nullptr;
    QPushButton *m_cmdFichero = nullptr;
    QRadioButton *m_reemplaza = nullptr;
    QRadioButton *m_nuevos = nullptr;
    QPushButton *m_cmdComenzar = nullptr;
    QListWidget *m_list1 = nullptr;
    QPushButton *m_cmdTerminado = nullptr;
    QString m_carpeta;
    short m_resultado = 0;
};
