#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The modal window that asks for a parcel code: a land-register code
// (polygon-parcel-enclosure[-sub-enclosure], and the cycle digit in the
// vegetable crop) or another code of at most 9 characters. It neither reads
// nor writes parcel records; the caller does the work with what it returns.
class frmCodigo : public QDialog
{
    Q_OBJECT
public:
    explicit frmCodigo(QWidget *parent = nullptr);

    // The caller's parcel database; the window hands it to the municipality
    // filler only.
    BDatos *BDc = nullptr;

    // Titulo: 1 new code, 2 duplicate, 3 recode. Prov empty hides the
    // municipality frame. In mode 3 the municipality list holds the
    // municipalities of CodProv with Term chosen. OldCodTCat "-" or empty
    // opens the other-code form with OldCodParc. DevMultiAño: in, the year of
    // the one-campaign option. Returns the code, or "" when cancelled (the
    // three outputs then stay untouched); on acceptance DevCodTCat gets the
    // cadastral municipality code ("" for another code), DevCodTerm the
    // municipality chosen in the list when "Incluir parcela en otro
    // Municipio" was in force ("" otherwise), and DevMultiAño 0 when every
    // campaign was chosen in mode 3.
    QString Mostrar(short Titulo, const QString &Prov, const QString &CodProv, const QString &Term,
                    const QString &OldCodTCat, const QString &OldCodParc, QString &DevCodTerm, QString &DevCodTCat,
                    short &DevMultiAño);

    // Controls, for the tests that drive the window: txtCod(1) to (5)
    // municipality, polygon, parcel, enclosure, sub-enclosure.
    QLineEdit *txtCod(int i) const { return m_txtCod.at(size_t(i)); }
    QLineEdit *txtOtroCod() const { return m_txtOtroCod; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QRadioButton *optModoCodigo(int i) const { return m_optModoCodigo.at(size_t(i)); }
    QRadioButton *optModifTermino(int i) const { return m_optModifTermino.at(size_t(i)); }
    QRadioButton *optMultiaños(int i) const { return m_optMultiaños.at(size_t(i)); }
    QGroupBox *fraTermino() const { return m_fraTermino; }
    QGroupBox *fraModoAños() const { return m_fraModoAños; }
    QWidget *fraTipoCodigo(int i) const { return m_fraTipoCodigo.at(size_t(i)); }
    QLabel *lblNota2() const { return m_lblNota2; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }

private:
    void construye();
    void activa();
    void cambiaModoCodigo(int modo);
    void eligeTermino();
    void avanzaFoco(int caja);
    void aceptar();
    short ValidaCodigo();
    static bool horticolas();

    // Window state.
    QString m_resultado = QStringLiteral("0");
    int m_modoCodigo = 1;
    short m_titulo = 1;
    QString m_prov;
    QString m_codProv;
    QString m_term;
    QString m_oldCodTCat;
    QString m_oldCodParc;
    QString m_codigo;
    int m_modifTermino = 0;
    QString m_codTermElegido;
    QString m_devCodTCat;
    short m_multiAño = 0;

    std::array<QLineEdit *, 6> m_txtCod{};
    QLineEdit *m_txtOtroCod = nullptr;
    QComboBox *m_cmbCiclo = nullptr;
    QLabel *m_lblCiclo = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    std::array<QRadioButton *, 3> m_optModoCodigo{};
    std::array<QRadioButton *, 2> m_optModifTermino{};
    std::array<QRadioButton *, 2> m_optMultiaños{};
    std::array<QWidget *, 3> m_fraTipoCodigo{};
    QGroupBox *m_fraCodigo = nullptr;
    QGroupBox *m_fraTermino = nullptr;
    QGroupBox *m_fraModoAños = nullptr;
    QLabel *m_lblNota2 = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QString m_textoUnAño;
};
