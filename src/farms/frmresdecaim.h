#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Decaimiento": the parcels of a grower group's farms in a campaign with
// their surface, species, decline datum and latest positive pathogen
// analyses, the surface totals, and the choice of a parcel to open.
class frmResDecaim : public QDialog
{
    Q_OBJECT
public:
    explicit frmResDecaim(QWidget *parent = nullptr);

    // The parcel database read; the caller's, never closed here.
    BDatos *BD = nullptr;

    // The parcel picked (identification "~" year CODIGOPT); "" when the
    // window was left without a pick (Escape, "Salir").
    QString Mostrar(const QString &CodVADAD, short AnioC);

    // Controls, for the program's tests.
    QLineEdit *txtVADAD() const { return m_txtVADAD; }
    QLineEdit *txtCampania() const { return m_txtCampania; }
    QComboBox *cmbExplotacion() const { return m_cmbExplotacion; }
    QLabel *lblSuperfVADAD() const { return m_lblSuperfVADAD; }
    QLabel *lblSuperfExpl() const { return m_lblSuperfExpl; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QPushButton *cmdSelParcela() const { return m_cmdSelParcela; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }

private:
    void llenaParcelas();
    void elige();

    QLineEdit *m_txtVADAD = nullptr;
    QLineEdit *m_txtCampania = nullptr;
    QComboBox *m_cmbExplotacion = nullptr;
    QLabel *m_lblSuperfVADAD = nullptr;
    QLabel *m_lblSuperfExpl = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr;
    QPushButton *m_cmdSelParcela = nullptr;
    QPushButton *m_cmdSalir = nullptr;

    QString m_codigo;
    QString m_grupo;
    short m_anio = 0;
    QString m_resultado;
    short m_orden = 0;
};
