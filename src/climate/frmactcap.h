#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QLabel;
class QPushButton;
class QTreeWidget;

// The import of the station network's daily files of one folder. It starts
// by itself once the window shows; the user watches and closes it.
class frmActCAP : public QDialog
{
    Q_OBJECT
public:
    explicit frmActCAP(QWidget *padre = nullptr);

    // The caller's parcel database (the climate tables of the mode for it).
    BDatos *BD = nullptr;

    // Modal; 1 when the folder held ".csv" files and they were imported,
    // 0 when it held none.
    short Mostrar(const QString &DirClima);

    QLabel *lblClimaPath() const { return m_lblClimaPath; }
    QLabel *lblStatus() const { return m_lblStatus; }
    QTreeWidget *lvwEstaciones() const { return m_lista; }
    QPushButton *cmdTerminado() const { return m_cmdTerminado; }

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void importa();

    QLabel *m_lblClimaPath = nullptr;
    QLabel *m_lblStatus = nullptr;
    QTreeWidget *m_lista = nullptr;
    QPushButton *m_cmdTerminado = nullptr;
    QString m_carpeta;
    short m_resultado = 0;
    bool m_empezada = false;
};
