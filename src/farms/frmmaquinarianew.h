#pragma once

#include "model/clmaquina.h"

#include <QDialog>
#include <QList>
#include <QString>

class BDatos;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The machine card " Ficha de Maquinaria" (new or modify a machine of the
// register) and the revision card " Fichas de Revisión Maquinaria" (new or
// modify a revision of a machine): a column of fields built at load, each
// entered by its kind (free text, whole number, day, value list, agenda
// entity of type 13).
class frmMaquinariaNew : public QDialog
{
    Q_OBJECT
public:
    explicit frmMaquinariaNew(QWidget *parent = nullptr);

    // The parcel database written; the caller's, never closed here.
    BDatos *BD = nullptr;

    // The machine card: ModoFicha 1 new, 2 modify Maquina. On "Aceptar" the
    // machine is written (a modify carries the new names into its revisions,
    // its treatments and the farms that list it) and Maquina receives the
    // entered values. 1 accepted, 0 cancelled. A modify refused because
    // another user changed the machine meanwhile says so and closes the card
    // with 0; CambiadoPorOtro then tells.
    short MostrarMaquina(int &ModoFicha, clMaquina &Maquina);
    bool CambiadoPorOtro() const { return m_cambiadoPorOtro; }

    // The revision card of Maquina: ModoFicha 1 new, 2 modify the revision
    // of day Fecha (dd/mm/yyyy). 1 saved, 0 cancelled.
    short MostrarRevision(int ModoFicha, const clMaquina &Maquina, const QString &Fecha);

    // Controls, for the program's tests (index 0 to the number of fields).
    QLabel *lblEAplic(int i) const { return m_campos.value(i).etiqueta; }
    QLineEdit *txtDMaq(int i) const { return m_campos.value(i).caja; }
    QPushButton *cmdAgenda(int i) const { return m_campos.value(i).agenda; }
    QListWidget *lstMaq() const { return m_lstMaq; }
    QLabel *lblMaquina() const { return m_lblMaquina; }
    QLabel *lblHlp01() const { return m_lblHlp01; }
    QComboBox *icmbGrupoM() const { return m_icmbGrupoM; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Campo {
        QString texto;
        short tipo = 0;
        short lista = 0;
        QLabel *etiqueta = nullptr;
        QLineEdit *caja = nullptr;
        QPushButton *agenda = nullptr;
    };
    bool m_cambiadoPorOtro = false;

    void construye();
    void creaCampos(const QList<Campo> &campos, const QList<int> &orden);
    void pulsaCampo(int i);
    void eligeDeLista();
    void ocultaLista();
    void abreAgenda(int i);
    void aceptar();
    bool aceptaMaquina();
    bool aceptaRevision();
    QString texto(int i) const;

    QFrame *m_fraFondo = nullptr;
    QLabel *m_label1 = nullptr;
    QComboBox *m_icmbGrupoM = nullptr;
    QLabel *m_lblMaquina = nullptr;
    QLabel *m_lblHlp01 = nullptr;
    QListWidget *m_lstMaq = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QList<Campo> m_campos;

    short m_resultado = 0;
    int m_ficha = 1;
    int m_modo = 1;
    int m_campoActual = -1;
    clMaquina *m_maquina = nullptr;
    clMaquina m_anterior;
    clMaquina m_maquinaRevision;
    QString m_fechaRevision;
};
