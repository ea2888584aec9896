#pragma once

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The parcel-group window: searches parcels (by province and municipality,
// by a parcel datum, or all), lets the user tick them and runs one batch
// operation on the ticked ones: mode 1 a new campaign, mode 2 into a farm
// notebook, mode 3 one datum with one value.
class frmNewMultiParc2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewMultiParc2(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Opens the window modally (see RegistroVentanas::MultiParcelas): 1 when
    // a mode 2 or 3 operation ran to its end, 99 when an operator is to be
    // registered first (mode 1), else 0.
    short Mostrar(short Modo, const QString &DefNomProv, const QString &DefNomTerm, const QString &AuxDato,
                  const QString &AuxDato2, const QString &Campania, const QString &CdDato);
    static short Abre(BDatos &BD, short Modo, const QString &DefNomProv, const QString &DefNomTerm,
                      const QString &AuxDato, const QString &AuxDato2, const QString &Campania, const QString &CdDato);

    // Controls, for the program's tests.
    QRadioButton *optModoBusca(int i) const { return m_optModoBusca[size_t(i)]; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QComboBox *cmbTerminos() const { return m_cmbTerminos; }
    QComboBox *cmbDatParc() const { return m_cmbDatParc; }
    QComboBox *cmbValorDParc() const { return m_cmbValorDParc; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QTreeWidget *lvwParcelas() const { return m_lvwParcelas; }
    QLabel *lblEncontradas() const { return m_lblEncontradas; }
    QRadioButton *optExplot(int i) const { return m_optExplot[size_t(i)]; }
    QPushButton *cmdSelParc(int i) const { return m_cmdSelParc[size_t(i)]; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QCheckBox *chkActCE() const { return m_chkActCE; }
    QComboBox *cmbOPI() const { return m_cmbOPI; }
    QLabel *lblHlpAd2CE() const { return m_lblHlpAd2CE; }
    QGroupBox *fraNewCamp() const { return m_fraNewCamp; }
    QGroupBox *fraMultiDato() const { return m_fraMultiDato; }
    QLabel *lblDescDato() const { return m_lblDescDato; }
    QLabel *lblValorDato() const { return m_lblValorDato; }
    QPushButton *cmdAbrir() const { return m_cmdAbrir; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }
    // Ticks (true) or unticks the selected rows (the list's pop-up menu).
    void MarcaSeleccionadas(bool marca);
    // The column-click of the list (columns from 1).
    void OrdenaColumna(int columna);

private:
    void construye();
    void carga();
    void cambiaModoBusca(int modo);
    void clickProvincia();
    void clickTermino();
    void clickDato();
    void clickValor();
    void clickAnio();
    void llenaLista(const QString &columna, const QString &valor);
    void marcaTodas(bool marca);
    void cambiaExplot(int indice);
    void cambiaTxtAnio();
    void pasoAnio(int paso);
    void clickActCE();
    void abrir();
    QList<QTreeWidgetItem *> marcadas() const;

    std::array<QRadioButton *, 4> m_optModoBusca{};
    QStackedWidget *m_fraModoBusca = nullptr;
    QComboBox *m_cmbProvincias = nullptr;
    QComboBox *m_cmbTerminos = nullptr;
    QComboBox *m_cmbDatParc = nullptr;
    QComboBox *m_cmbValorDParc = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QLabel *m_lblHLPAnio = nullptr;
    QTreeWidget *m_lvwParcelas = nullptr;
    QLabel *m_lblEncontradas = nullptr;
    std::array<QRadioButton *, 3> m_optExplot{};
    std::array<QPushButton *, 2> m_cmdSelParc{};
    QGroupBox *m_fraNewCamp = nullptr;
    QLineEdit *m_txtAnio = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QCheckBox *m_chkActCE = nullptr;
    QComboBox *m_cmbOPI = nullptr;
    QLabel *m_lblHlpAd2CE = nullptr;
    QGroupBox *m_fraMultiDato = nullptr;
    QLabel *m_lblDescDato = nullptr;
    QLabel *m_lblValorDato = nullptr;
    QPushButton *m_cmdAbrir = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QPushButton *m_cmdSalir = nullptr;
    QProgressBar *m_prgNuevas = nullptr;

    short m_modo = 1;
    int m_modoBusca = 3;
    int m_datoRecordado = 0;
    short m_columnaOrden = 0;
    bool m_listo = false;
    QString m_codProvincia, m_codTermino;
    short m_anioBusqueda = 0;
    int m_explot = 0;
    QString m_auxDato, m_auxDato2, m_campania, m_cdDato;
    QString m_defProv, m_defTerm;
    QString m_columnaFiltro;
    short m_resultado = 0;
};
