#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// " Personal propio de la explotación con carné de usuario profesional":
// which professional users of the agenda belong to a farm's own staff in a
// campaign. A person is linked by the tax number the agenda keeps.
class frmPrExplUsuarProf : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrExplUsuarProf(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // 1 saved, 0 cancelled.
    short Mostrar(const QString &TitularExplot, const QString &CifNifExplot, short AnioC);

    // Controls, for the program's tests.
    QLabel *lblTitular() const { return m_lblTitular; }
    QTreeWidget *lvwUsuarProf() const { return m_lvwUsuarProf; }
    QLabel *lblHlp() const { return m_lblHlp; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void carga();
    void cambiaMarca(QTreeWidgetItem *fila);
    void aceptar();

    QLabel *m_lblTitular = nullptr;
    QTreeWidget *m_lvwUsuarProf = nullptr;
    QLabel *m_lblHlp = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    QString m_cifNif;
    QByteArray m_huella;
    short m_anio = 0;
    short m_resultado = 0;
};
