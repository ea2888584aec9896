#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folder picker of the climate windows: a drive list (the mounted
// volumes) and a folder tree, whose highlighted folder is the one chosen.
class frmSelDir : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelDir(QWidget *padre = nullptr);

    // Shows Titulo above the lists and PathIni (when it exists) in the tree.
    // Modal; the folder chosen without a trailing separator ("/" for the
    // root), or "" when cancelled or closed.
    QString Mostrar(const QString &Titulo, const QString &PathIni);

    QLabel *Label1() const { return m_label1; }
    QLineEdit *txtPath() const { return m_txtPath; }
    QTreeWidget *Dir1() const { return m_dir1; }
    QComboBox *Drive1() const { return m_drive1; }
    QPushButton *cmdAceptar() const { return m_aceptar; }
    QPushButton *cmdCancelar() const { return m_cancelar; }

    // Opens a folder in the tree, highlighted (as a click on it would);
    // false when it is not a readable folder, after the warning.
    bool AbreCarpeta(const QString &Carpeta, bool Avisar = true);

private:
    void eligeUnidad(int indice);
    void aceptar();
    // Reads the folders inside a row's folder, once.
    void leeCarpetas(QTreeWidgetItem *fila);
    // The row of a folder, the rows on its way read and opened.
    QTreeWidgetItem *filaDe(const QString &ruta);
    void ensancha();
    // Shows the folder in txtPath; false (after the warning when Avisar)
    // when it is not a readable folder.
    bool muestraCarpeta(const QString &Carpeta, bool Avisar = true);

    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtPath = nullptr;
    QTreeWidget *m_dir1 = nullptr;
    QComboBox *m_drive1 = nullptr;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QString m_resultado;
};
