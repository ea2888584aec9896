#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;

// "Selección Fecha": the modal dialog in which the user picks one date.
class frmIntroFecha : public QDialog
{
    Q_OBJECT
public:
    explicit frmIntroFecha(QWidget *parent = nullptr);

    // Shows the dialog on FechaAnioIni (dd/mm/yyyy; empty: the campaign's
    // first day of AnioCampania, or of this year for 1111). Returns the day of
    // the year of the date accepted and sets FechaAnioSel to it (dd/mm/yyyy);
    // 0 after "Cancelar", FechaAnioSel untouched. Modo has no effect.
    short Mostrar(const QString &FechaAnioIni, const QString &DescFecha, short AnioCampania, QString &FechaAnioSel,
                  const QString &Modo);

    QLabel *Label1() const { return m_label1; }
    QDateEdit *DTP1() const { return m_dtp1; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

    void reject() override;

private:
    void aceptar();

    QLabel *m_label1 = nullptr;
    QLabel *m_lblFecha = nullptr;
    QDateEdit *m_dtp1 = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    short m_dia = 0;
    QString m_fecha;
};
