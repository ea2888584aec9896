#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QComboBox;
class QLabel;
class QTreeWidget;

// The printed list of one entity's parcels withdrawn from biological control
// in a campaign ("SUELTA" operations with a withdrawal date).
class frmImprSp : public QDialog
{
    Q_OBJECT
public:
    explicit frmImprSp(QWidget *parent = nullptr);
    ~frmImprSp() override;

    BDatos *BD = nullptr;

    // Modo "BajaLuchaBio" is the only list.
    void Mostrar(const QString &Modo, const QString &Entidad, short AnioC);

private:
    void llenaEntidades();
    void eligeEntidad();
    void llenaBajas();

    QString m_entidad;
    short m_anio = 0;
    short m_ultimaColumna = 0;
    QLabel *m_lblTitulo = nullptr, *m_lblCriterio = nullptr, *m_lblNoParcelas = nullptr;
    QComboBox *m_cmbCriterio = nullptr;
    QTreeWidget *m_lista = nullptr;
};
