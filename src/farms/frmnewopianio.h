/*
 * Puts a cascade of choices in a Qt dialog, each step narrowing the next, and hands the caller a
 * parcel label as text. There are two ways in: the static Abre, which takes the database by
 * reference, or an object of one's own, with BD assigned before Mostrar is called. The choices
 * made live in members shared by the private methods, next to pointers to the controls. Public
 * accessors lend those same controls to tests, which can then work the window as a user would.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <array>

// Forward declarations are enough here because these types appear only as pointers or references.
// A source file that calls into a control or the database has to include the full header itself.
class BDatos;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// " Gestión de Operadores de Producción Integrada": the operators of the
// parcel database (grower groups in the dehesa crop) with their campaigns,
// the notebooks of an operator and campaign and the parcels of a notebook;
// and the panel that carries notebooks into a new campaign or copies a
// notebook's technical service to others.
class frmNewOPIanio : public QDialog
{
    Q_OBJECT
public:
    // The parent defaults to null, and then no other widget owns the dialog. BD is not a
    // parameter, so it has to be set separately before the database is used.
    explicit frmNewOPIanio(QWidget *parent = nullptr);

    // The parcel database shown; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Opens on the operator of notebook CodCEini ("" the first), campaign
    // AnioC (up to 1900 the newest), the notebook CodCEini and the parcel of
    // key KeyParcIni ("~" year CODIGOPT). A parcel to open (label "~" year
    // CODIGOPT), "" when the user just leaves.
    QString Mostrar(const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo);

    // Opens the window on BD over the active window.
    static QString Abre(BDatos &BD, const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo);

    // Controls, for the program's tests.
    QComboBox *cmbOPI() const { return m_cmbOPI; }
    // Accessors are const but return non-const pointers, so a holder can still change the control.
    // The dialog keeps the control: callers must not delete it, nor use it after the dialog is
    // gone.
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QComboBox *cmbCiclo() const { return m_cmbCiclo; }
    // Valid i is 0 to 2. Neither the cast nor operator[] checks the range: -1 becomes a huge
    // size_t and reads outside the array. The other indexed accessors follow the same rule with
    // their own array sizes.
    QPushButton *cmdNewOPI(int i) const { return m_cmdNewOPI[size_t(i)]; }
    QPushButton *cmdAgendaOPI() const { return m_cmdAgendaOPI; }
    QPushButton *cmdDelOPI() const { return m_cmdDelOPI; }
    QPushButton *cmdNewCampaniaOPI() const { return m_cmdNewCampania; }
    QPushButton *cmdEditCampania() const { return m_cmdEditCampania; }
    QPushButton *cmdDelCampaniaOPI() const { return m_cmdDelCampania; }
    QLineEdit *txtEcc() const { return m_txtEcc; }
    QLineEdit *txtCodAPI() const { return m_txtCodAPI; }
    QPushButton *cmdAplicEccAPI() const { return m_cmdAplicEccAPI; }
    QGroupBox *FraEccAPI() const { return m_fraEccAPI; }
    QPushButton *cmdDecaimiento() const { return m_cmdDecaimiento; }
    QLabel *lblOPICampania() const { return m_lblOPICampania; }
    QTreeWidget *lvwCExplot() const { return m_lvwCExplot; }
    QPushButton *cmdNewCuaderno() const { return m_cmdNewCuaderno; }
    QPushButton *cmdNewMultiCE() const { return m_cmdNewMultiCE; }
    QPushButton *cmdVerCE() const { return m_cmdVerCE; }
    QPushButton *cmdImprCE() const { return m_cmdImprCE; }
    QGroupBox *fraCE() const { return m_fraCE; }
    // Here i runs from 0 to 7, as the array holds eight fields.
    QLineEdit *txtDCE(int i) const { return m_txtDCE[size_t(i)]; }
    QPushButton *cmdCopiaServTec() const { return m_cmdCopiaServTec; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QPushButton *cmdAdParc2CE(int i) const { return m_cmdAdParc2CE[size_t(i)]; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }
    QFrame *fraNewMultiCE() const { return m_fraNewMultiCE; }
    QFrame *fraCabecera() const { return m_fraCabecera; }
    QTreeWidget *lvwAdCE() const { return m_lvwAdCE; }
    QLabel *lblActCE() const { return m_lblActCE; }
    QLabel *lblActCE2() const { return m_lblActCE2; }
    QLabel *lblAplSThlp(int i) const { return m_lblAplSThlp[size_t(i)]; }
    // Only 0 and 1 are valid, unlike the three-element arrays.
    QPushButton *cmdSelParc(int i) const { return m_cmdSelParc[size_t(i)]; }
    QPushButton *cmdActualizaCE() const { return m_cmdActualizaCE; }
    QPushButton *cmdActSTR() const { return m_cmdActSTR; }
    QPushButton *cmdCancelActCE() const { return m_cmdCancelActCE; }
    QMenu *mnuOptMarca() const { return m_mnuOptMarca; }

protected:
    // Qt calls this at every show, including when a minimised window is restored, so work meant to
    // happen once needs its own guard.
    void showEvent(QShowEvent *evento) override;
    // Sees only events of objects on which this dialog was installed as filter. Returning true
    // stops the event there; false lets it reach its target.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    void construyePanel();
    void llenaOperadores();
    void eligeOperador();
    void eligeCampania();
    void eligeCuaderno();
    void limpiaCuadernos();
    void llenaCampanias();
    void llenaCuadernos();
    void editaCampania(int modo);
    void aplicaCertificacion();
    void nuevoOperador(int modo);
    void eliminaOperador();
    void eliminaCampania();
    void nuevoCuaderno();
    void abreCuaderno();
    void anadeParcelas();
    void quitaParcela();
    void imprime();
    void releeDatosCuaderno();
    bool cuadernoValido();
    bool pideClave();
    void foco();
    void seleccionaCuaderno(const QString &codigo);
    void abrePanel(int modo);
    // The year comes as an argument, separate from m_anio, so a list can be asked for a year other
    // than the stored one.
    void llenaListaActualizacion(int modo, short anio);
    // Two adjacent bools: swapping them compiles without warning, so check the order at each call.
    void marca(bool todos, bool valor);
    void actualizaCuadernos();
    void actualizaServicio();
    short ciclo() const;
    QString dosDigitos() const;

    QStackedWidget *m_paginas = nullptr;
    QFrame *m_fraCabecera = nullptr;
    QLabel *m_label1 = nullptr;
    QComboBox *m_cmbOPI = nullptr;
    // The empty braces set every pointer to null; without them a std::array of pointers would
    // start with indeterminate values.
    std::array<QPushButton *, 3> m_cmdNewOPI{};
    QPushButton *m_cmdAgendaOPI = nullptr;
    QPushButton *m_cmdDelOPI = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QPushButton *m_cmdNewCampania = nullptr;
    QPushButton *m_cmdEditCampania = nullptr;
    QPushButton *m_cmdDelCampania = nullptr;
    QGroupBox *m_fraEccAPI = nullptr;
    QLineEdit *m_txtEcc = nullptr;
    QLineEdit *m_txtCodAPI = nullptr;
    QPushButton *m_cmdAplicEccAPI = nullptr;
    QPushButton *m_cmdDecaimiento = nullptr;
    QLabel *m_lblOPICampania = nullptr;
    QTreeWidget *m_lvwCExplot = nullptr;
    QPushButton *m_cmdNewCuaderno = nullptr;
    QPushButton *m_cmdNewMultiCE = nullptr;
    QPushButton *m_cmdVerCE = nullptr;
    QPushButton *m_cmdImprCE = nullptr;
    QGroupBox *m_fraCE = nullptr;
    std::array<QLineEdit *, 8> m_txtDCE{};
    QPushButton *m_cmdCopiaServTec = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr;
    std::array<QPushButton *, 3> m_cmdAdParc2CE{};
    QComboBox *m_cmbCiclo = nullptr;
    QPushButton *m_cmdSalir = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    QFrame *m_fraNewMultiCE = nullptr;
    QLabel *m_lblActCE = nullptr;
    QLabel *m_lblActCE2 = nullptr;
    QLabel *m_lblActCEhlp = nullptr;
    QTreeWidget *m_lvwAdCE = nullptr;
    std::array<QLabel *, 3> m_lblAplSThlp{};
    std::array<QPushButton *, 2> m_cmdSelParc{};
    QPushButton *m_cmdActualizaCE = nullptr;
    QPushButton *m_cmdActSTR = nullptr;
    QPushButton *m_cmdCancelActCE = nullptr;
    QMenu *m_mnuOptMarca = nullptr;

    QString m_resultado;
    QString m_codOPI;
    QString m_nomOPI;
    // Zero lies in the range up to 1900 that Mostrar takes as no particular campaign.
    short m_anio = 0;
    short m_ciclo = 1;
    QString m_cuaderno;
    std::array<short, 3> m_orden{};
};
