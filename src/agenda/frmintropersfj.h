#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class clEnteAgenda;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The modal dialog in which the agenda creates an entity or edits its main
// data: person kind, tax number, name and surnames, address and the place
// picked from the common auxiliary database's lists, telephones, e-mail and
// postcode. It writes nothing: the caller saves the entity.
class frmIntroPersFJ : public QDialog
{
    Q_OBJECT
public:
    explicit frmIntroPersFJ(QWidget *parent = nullptr);

    // The parcel database of the agenda (the lists come from BDCmn).
    BDatos *BD = nullptr;

    // Shows EnteAgenda (Modo 1 new, 2 edit) of the type DescTipoEnte.
    // CifNifOblig "SI" makes the tax number (and a natural person's surnames)
    // compulsory, "NO" asks before going on without them; DefTipoPers "F" or
    // "J" fixes the person kind. 1 accepted, with EnteAgenda filled; 0
    // cancelled, EnteAgenda untouched.
    short Mostrar(clEnteAgenda &EnteAgenda, int Modo, const QString &DescTipoEnte, const QString &CifNifOblig,
                  const QString &DefTipoPers);

    QRadioButton *optPersona(int i) const { return m_optPersona[size_t(i)]; }
    QLineEdit *txtCIFNIF(int i) const { return m_txtCIFNIF[size_t(i)]; }
    QLineEdit *txtDPers(int i) const { return m_txtDPers[size_t(i)]; }
    QLabel *lblEtiq(int i) const { return m_lblEtiq[size_t(i)]; }
    QLabel *lblCodigo() const { return m_lblCodigo; }
    QLabel *Label7() const { return m_label7; }
    QFrame *fraApellidos() const { return m_fraApellidos; }
    QListWidget *lstSeleccion() const { return m_lstSeleccion; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void construye();
    void aplicaTipoPersona(bool fisica);
    void ordenTabulacion(bool fisica);
    void pulsaCampo(int n);
    void muestraLista(int n, short llenado);
    void eligeDeLista();
    QString codigoProvincia();
    bool compruebaObligatorio(const QString &palabras);
    void aceptar();
    int campoDe(QObject *objeto) const;

    std::array<QRadioButton *, 3> m_optPersona{};
    std::array<QLineEdit *, 3> m_txtCIFNIF{};
    std::array<QLineEdit *, 15> m_txtDPers{};
    std::array<QLabel *, 15> m_lblEtiq{};
    QLabel *m_lblCodigo = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_label11 = nullptr;
    QHBoxLayout *m_filaCif = nullptr;
    QFrame *m_fraApellidos = nullptr;
    QListWidget *m_lstSeleccion = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;

    clEnteAgenda *m_ente = nullptr;
    QString m_oblig;
    short m_resultado = 0;
    int m_campoLista = 0;
};
