#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// " Inspección de Calibres": a potato harvest spread over the 13 size
// classes, each as a percentage, with the kilograms of each class.
class frmCalibrePatata : public QDialog
{
    Q_OBJECT
public:
    explicit frmCalibrePatata(QWidget *parent = nullptr);

    // The new size text after "Guardar y salir"; Calibres itself after
    // "Salir sin guardar".
    QString Mostrar(long TotalKg, const QString &Calibres);

    QLineEdit *txtCalibre(int i) const { return m_txtCalibre.at(size_t(i - 1)); }
    QLabel *lblCalibre(int i) const { return m_lblCalibre.at(size_t(i - 1)); }
    QLabel *lblKgXporc(int i) const { return m_lblKg.at(size_t(i - 1)); }
    QLabel *lblvTPorc() const { return m_lblvTPorc; }
    QLabel *lblTotalKg() const { return m_lblTotalKg; }
    QLabel *lblInfoError() const { return m_lblInfoError; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void Calcula();

    std::vector<QLabel *> m_lblCalibre;
    std::vector<QLineEdit *> m_txtCalibre;
    std::vector<QLabel *> m_lblKg;
    QLabel *m_lblvTPorc = nullptr;
    QLabel *m_lblTotalKg = nullptr;
    QLabel *m_lblInfoError = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    long m_kilos = 0;
    QString m_devolver;
    bool m_cargando = false;
};
