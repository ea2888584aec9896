#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Introducción Variedades": the main and second variety of a parcel with
// their percentages, and the other varieties.
class frmIVarRemol : public QDialog
{
    Q_OBJECT
public:
    explicit frmIVarRemol(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // Modo "DPARC" keeps the main variety (it comes from the sowing). The
    // five texts: main variety, its %, second variety, its %, the others.
    // 1 after "Aceptar" with the texts written back; 0 otherwise.
    short Mostrar(const QString &Modo, std::array<QString, 5> &Variedades);

    QLineEdit *txtDVar(int i) const { return m_txt.at(size_t(i - 1)); }
    QListWidget *lstVar(int i) const { return i == 1 ? m_lstVar1 : m_lstVar2; }
    QListWidget *lstSelecVar() const { return m_lstSelec; }
    QGroupBox *fraOtras() const { return m_fraOtras; }
    QPushButton *cmdOtrasVar() const { return m_cmdOtras; }
    QToolButton *cmdAdd() const { return m_cmdAdd; }
    QToolButton *cmdDel() const { return m_cmdDel; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Altura(bool conOtras);
    void PulsaVariedad(int caja);
    void EligeVariedad();
    void AbreOtras();
    void Anade();
    void Quita();
    void RehaceOtras();
    void Acepta();

    std::array<QLineEdit *, 5> m_txt{};
    QLabel *m_lbl1 = nullptr;
    QListWidget *m_lstVar1 = nullptr;
    QListWidget *m_lstVar2 = nullptr;
    QListWidget *m_lstSelec = nullptr;
    QGroupBox *m_fraOtras = nullptr;
    QPushButton *m_cmdOtras = nullptr;
    QToolButton *m_cmdAdd = nullptr;
    QToolButton *m_cmdDel = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    QString m_modo;
    int m_caja = 0;  // the variety box the pick list serves
    short m_resultado = 0;
};
