#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Seleccion cultivo": the crop of an other-crops parcel, browsed by group
// and subgroup or searched by part of its name.
class frmSelecSp : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelecSp(QWidget *parent = nullptr);

    // CultivoSel names the crop to preselect. Returns the accepted crop's
    // duration ("" when cancelled or the crop has none); CultivoSel then
    // holds the accepted crop, or after a cancel the crop last clicked in
    // the search list, or else what was handed in.
    QString Mostrar(QString &CultivoSel);

    QRadioButton *optGrupo(int n) const { return m_optGrupo.value(n); }
    QTreeWidget *lvwSubGrupos() const { return m_lvwSubGrupos; }
    QTreeWidget *lvwCultivos() const { return m_lvwCultivos; }
    QLineEdit *txtBuscar() const { return m_txtBuscar; }
    QRadioButton *optBusca(int n) const { return n == 1 ? m_optBusca1 : m_optBusca2; }
    QListWidget *lstEncontrado() const { return m_lstEncontrado; }
    QLabel *lblCultSel() const { return m_lblCultSel; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    bool cargaGrupos();
    bool eligeGrupo(int n);
    void eligeSubgrupo(QTreeWidgetItem *item);
    void busca();
    void seleccionaCultivo(const QString &nombre);
    void aceptar();
    void falloLista(const QString &descripcion);

    QString m_cultivoSel;
    QString m_resultado;
    int m_grupo = 0;
    bool m_fallo = false;  // a list could not be read: the dialog ends
    QMap<int, QRadioButton *> m_optGrupo;
    QTreeWidget *m_lvwSubGrupos = nullptr;
    QTreeWidget *m_lvwCultivos = nullptr;
    QLineEdit *m_txtBuscar = nullptr;
    QRadioButton *m_optBusca1 = nullptr;
    QRadioButton *m_optBusca2 = nullptr;
    QListWidget *m_lstEncontrado = nullptr;
    QLabel *m_lblCultSel = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdDummy = nullptr;
};
