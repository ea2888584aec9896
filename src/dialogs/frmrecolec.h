#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QPushButton;
class QTreeWidget;

// "Recolección": every harvest of a parcel-campaign with its surface,
// kilograms, waste and yield, and their totals. It only reads.
class frmRecolec : public QDialog
{
    Q_OBJECT
public:
    explicit frmRecolec(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // Shows the harvests of CodigoPT in campaign AnioC of the open crop.
    void Mostrar(const QString &CodigoPT, short AnioC);

    QTreeWidget *lvwRecolec() const { return m_lvwRecolec; }
    QTreeWidget *lvwTotales() const { return m_lvwTotales; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void llena(const QString &CodigoPT, short AnioC);

    QTreeWidget *m_lvwRecolec = nullptr;
    QTreeWidget *m_lvwTotales = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
};
