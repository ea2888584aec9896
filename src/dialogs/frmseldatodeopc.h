#pragma once

#include "datodeopc.h"

#include <QDialog>
#include <QString>

class BDatos;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One datum of an earlier operation of the parcel, picked in a list of the
// parcel's operations of one type.
class frmSelDatoDeOPC : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelDatoDeOPC(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // The datum of the operation accepted; "" when cancelled or closed. The
    // list covers every campaign of the parcel (AnioC is kept, not used).
    QString Mostrar(const QString &CodPT, const QString &IDparc, short AnioC, const QString &Modo);

    // Fills the list with the operations of campaign AnioC (0 or less: all);
    // the number listed.
    short LeeNoAlbaranParcela(short AnioC);

    QLabel *lblCabecera() const { return m_lblCabecera; }
    QLabel *lblAviso() const { return m_lblAviso; }
    QLabel *lblEtiDatSel() const { return m_lblEtiDatSel; }
    QLabel *lblDatoSel() const { return m_lblDatoSel; }
    QTreeWidget *lvwOpcTipo() const { return m_lvwOpcTipo; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void eligeLinea(QTreeWidgetItem *item);
    void aceptar();

    ModoDatoDeOPC m_modo;
    QString m_codPT;
    QString m_descTipo;
    QString m_resultado;
    QLabel *m_lblHelp = nullptr;
    QLabel *m_lblCabecera = nullptr;
    QTreeWidget *m_lvwOpcTipo = nullptr;
    QLabel *m_lblAviso = nullptr;
    QLabel *m_lblEtiDatSel = nullptr;
    QLabel *m_lblDatoSel = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
};
