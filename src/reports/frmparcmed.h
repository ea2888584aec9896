/*
 * Declares a modal dialog that receives a province, a municipality and a year through Mostrar and
 * reports the outcome as a short code. Its state falls into the criteria codes and modes, the
 * parcel list with the user's marks, and pointers to the widgets. Private handlers take the
 * changes to campaign, zone and criterion, while showEvent, done and eventFilter tie the window to
 * Qt's show, close and event handling.
 */
#pragma once

#include "reports/criteriosinforme.h"
#include "reports/parcelamedia.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

// Forward declarations are enough here, because these types appear below as pointers or inside a
// unique_ptr that is destroyed in the source file.
class AvisoPreparaBD;
class BDatos;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBar;

// The average-parcel window: the configuration of an average parcel, the
// marking of the parcels it averages, its saved configurations and the
// calculation.
class frmParcMed : public QDialog
{
    Q_OBJECT
public:
    explicit frmParcMed(QWidget *parent = nullptr);
    // Needs its body in the source file, where AvisoPreparaBD is a complete type; an implicit
    // destructor would make unique_ptr delete an incomplete type, which does not compile.
    ~frmParcMed() override;

    // Starts null and has no setter, so the code that creates the dialog assigns the connection
    // directly.
    BDatos *BDr = nullptr;

    // Shows the window modally; 0 nothing calculated, 1 calculated, 99
    // marked parcels were deleted. The user's parcel marks are back when it
    // closes.
    short Mostrar(const QString &Provin, const QString &Termin, short Anio);

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construye();
    QWidget *construyePanel();
    void carga();
    void habilitaControles(bool si);
    void abrePanel(int modo);
    void modoPanel(int modo);
    void abreConfiguracion();
    void aceptaPanel();
    void modoCampania(int indice);
    void campaniaMedia();
    void campaniaSeleccion();
    void modoZona(int indice);
    void provinciaMedia();
    void tipoCriterio(int indice);
    void provinciaCriterio();
    void terminoCriterio();
    void datoCriterio();
    void llenaLista();
    void marcaItem(QListWidgetItem *it);
    void marcaCriterio(bool diferente, bool marca);
    void marcaTodas(bool marca);
    // 1 save, 0 do not, -1 the description is missing (told).
    int preguntaGuardar(bool preguntar);
    bool guarda();
    void guardar();
    void eliminar();
    void calcular();
    void eliminaMarcadas();
    void limpiaMarcas();
    bool configuracionAceptada() const;
    static short Anio4(const QString &texto);

    short m_resultado = 0;
    QString m_provin, m_termin;
    short m_anio = 0, m_anioSeleccion = 0, m_anioMedia = 0;
    QString m_codProvMedia = QStringLiteral("-1");
    // These choice numbers start at 1, while the radio button arrays below are indexed from 0.
    int m_modoCampania = 1, m_modoZona = 1, m_tipoCriterio = 1;
    QString m_codProvCriterio, m_codTermCriterio;
    bool m_llenando = false;
    bool m_cerrando = false;
    // The code the configuration shown is stored under (empty while new).
    QString m_codigoGuardado;
    QList<ParcelaDeMedia> m_parcelas;
    MarcasUsuario m_marcas;

    // Raw pointers do not delete what they point to, unlike the unique_ptr that follows.
    QStackedWidget *m_pila = nullptr;
    std::unique_ptr<AvisoPreparaBD> m_aviso;
    QMenu *m_menuArchivo = nullptr;
    QAction *m_menuCalcular = nullptr;
    QToolBar *m_barra = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QGroupBox *m_frame1 = nullptr, *m_fraCriterio[2] = {}, *m_fraOpcion = nullptr, *m_fraProgreso = nullptr;
    QRadioButton *m_optCriterio[2] = {};
    QComboBox *m_cmbProvincias = nullptr, *m_cmbTerminos = nullptr, *m_cmbDatParc = nullptr,
              *m_cmbCriterio = nullptr, *m_cmbIntervalo = nullptr;
    QListWidget *m_lstParcelas = nullptr;
    QPushButton *m_cmdEliminarSelecc = nullptr;
    QLabel *m_lblNCodigo = nullptr, *m_lblNprovin = nullptr, *m_lblNtermin = nullptr, *m_lblNanio = nullptr,
           *m_lblMuestreo = nullptr;
    QLineEdit *m_txtIdentificacion2 = nullptr, *m_txtMinParcelas2 = nullptr;
    // The configuration panel.
    QRadioButton *m_optNueva[2] = {}, *m_optAnio[2] = {}, *m_optZona[2] = {};
    QListWidget *m_lstPM = nullptr;
    QPushButton *m_cmdAbrirPM = nullptr;
    QLineEdit *m_txtCodigo = nullptr, *m_txtIdentificacion1 = nullptr, *m_txtMinParcelas1 = nullptr;
    QGroupBox *m_fraAnio = nullptr, *m_fraZona = nullptr;
    QComboBox *m_cmbMAnios = nullptr, *m_cmbMProvincias = nullptr;
};
