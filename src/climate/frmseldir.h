#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The folder picker of the climate windows: a drive list (the mounted
// volumes) and a folder tree.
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
    QTreeView *Dir1() const { return m_dir1; }
    QComboBox *Drive1() const { return m_drive1; }
    QPushButton *cmdAceptar() const { return m_aceptar; }
    QPushButton *cmdCancelar() const { return m_cancelar; }

    // Opens a folder in the tree (as a click on it would); false when it is
    // not a readable folder, after the warning.
    bool AbreCarpeta(const QString &Carpeta, bool Avisar = true);

private:
    void eligeUnidad(int indice);
    void aceptar();

    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtPath = nullptr;
    QTreeView *m_dir1 = nullptr;
    QComboBox *m_drive1 = nullptr;
    QPushButton *m_aceptar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QFileSystemModel *m_modelo = nullptr;
    QString m_resultado;
};
