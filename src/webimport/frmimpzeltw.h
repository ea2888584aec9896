/*
 * Declares a dialog that holds one reading of the templates by value, together with the operator
 * and campaign state found so far, and lets outside code look at that state without changing it. A
 * caller builds the window, sets BD and then calls Mostrar; the static Abre takes the database as
 * a reference instead, so it cannot be given a null one. The controls are kept as plain pointers
 * that start null, and a long row of accessors hands them out. Several accessors take an index
 * whose base differs from the storage behind it, so the base has to be checked before adding a
 * control.
 */
#pragma once

#include "lecturaweb.h"

#include <QDialog>
#include <QList>
#include <QString>

class BDatos;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The import of the producers and parcels templates of the web
// data-collection app ZELT-Web in five steps: the operator, its campaign,
// the producers template, the parcels template, then the lists (producers,
// parcels with their enclosures, technical services, SIGPAC enclosures,
// incidences) and the import into this database or a new one.
class frmImpZELTw : public QDialog
{
    Q_OBJECT
public:
    // BD is still null while this runs, because a caller can set it only on a finished object.
    // Work that needs the database has to wait until Mostrar.
    explicit frmImpZELTw(QWidget *parent = nullptr);

    // The open parcel database, set by the caller before Mostrar.
    BDatos *BD = nullptr;

    // Shows the window modally; returns when it has closed.
    void Mostrar();
    // A window on BD, as the registry opens it.
    static void Abre(BDatos &BD);

    // Gives a reference to the member, not a copy: it is valid only while the window lives, and it
    // shows later changes to the reading.
    const LecturaWeb &Lectura() const { return m_lectura; }
    bool OperadorOK() const { return m_operadorOK; }
    bool CampaniaOK() const { return m_campaniaOK; }
    short AnioCamp() const { return m_anioCamp; }

    // Controls, for the program's tests.
    QComboBox *cmbOPI() const { return m_cmbOPI; }
    // These accessors are const but return pointers to controls that can be changed, so a test may
    // click, fill or select through them.
    QToolButton *cmdNewOPI() const { return m_cmdNewOPI; }
    QToolButton *cmdNewCampaniaOPI() const { return m_cmdNewCampania; }
    // Index 0 gives the first button, and every other value gives the second; no index is refused.
    QToolButton *cmdAnio(int i) const { return i == 0 ? m_cmdAnio0 : m_cmdAnio1; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QLabel *lblHlpNewOPI() const { return m_lblHlpNewOPI; }
    QLabel *lblHlpNewCampaniaOPI() const { return m_lblHlpNewCampania; }
    QLabel *lblNombreOPI() const { return m_lblNombreOPI; }
    QLabel *lblEcc() const { return m_lblEcc; }
    QLabel *lblCodAPI() const { return m_lblCodAPI; }
    QLabel *lblCampania() const { return m_lblCampania; }
    // The index starts at 1 here, while the array starts at 0: txtFichero(1) is entry 0 and
    // txtFichero(2) is entry 1. Only 1 and 2 are valid, because a plain array does not check its
    // bounds. The same holds for cmdAbreFichero and lblHlpFichero.
    QLineEdit *txtFichero(int i) const { return m_txtFichero[i - 1]; }
    QToolButton *cmdAbreFichero(int i) const { return m_cmdAbreFichero[i - 1]; }
    QLabel *lblHlpFichero(int i) const { return m_lblHlpFichero[i - 1]; }
    // The index starts at 2: lblCuenta(2) reads entry 0 and lblCuenta(3) entry 1. QList::value
    // gives a null pointer for an index outside the list, so a wrong index does not read stray
    // memory.
    QLabel *lblCuenta(int i) const { return m_lblCuenta.value(i - 2); }
    QTabWidget *TabStrip1() const { return m_tabs; }
    QTreeWidget *lvwProd() const { return m_lvwProd; }
    QTreeWidget *lvwParc() const { return m_lvwParc; }
    QTreeWidget *lvwRecin() const { return m_lvwRecin; }
    QTreeWidget *lvwServ() const { return m_lvwServ; }
    QTreeWidget *lvwExpl() const { return m_lvwExpl; }
    QTreeWidget *lvwIncid() const { return m_lvwIncid; }
    QLabel *lblParcelaSel() const { return m_lblParcelaSel; }
    QLabel *lblMensaje1() const { return m_lblMensaje1; }
    QLabel *imgIncid() const { return m_imgIncid; }
    QCheckBox *chkMaquinaria() const { return m_chkMaquinaria; }
    QCheckBox *chkClima() const { return m_chkClima; }
    // As with cmdAnio, 0 picks the first button and any other index the second.
    QPushButton *cmdImportar(int i) const { return i == 0 ? m_cmdImportar0 : m_cmdImportar1; }
    QPushButton *cmdImprimir() const { return m_cmdImprimir; }
    QToolButton *cmdExpExc() const { return m_cmdExpExc; }
    QToolButton *cmdAdeMail() const { return m_cmdAdeMail; }
    QToolButton *cmdAyuda() const { return m_cmdAyuda; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QFrame *FraHlp() const { return m_fraHlp; }
    // Starts at 0 with no offset, unlike lblCuenta, and likewise gives null outside the list.
    QLabel *lblHlp(int i) const { return m_lblHlp.value(i); }

    // Closing asks "¿Salir de la importación?".
    void reject() override;

protected:
    // A click on a template's path box chooses the file, as its button does.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    QWidget *construyeOperador();
    void construyeAyuda();
    void limpiaPlantillas();
    void limpiaOperador();
    void eligeOperador();
    void nuevoOperador();
    void pasaAnio(int paso);
    void anioCambiado();
    void compruebaCampania();
    void nuevaCampania();
    void avisaFaltaOperador();
    void eligePlantilla(int indice);
    void muestraProductores();
    void muestraParcelas();
    void muestraIncidencias();
    void cambiaPestana(int tab);
    void parcelaElegida(QTreeWidgetItem *item);
    void muestraIncidenciaDe(QTreeWidgetItem *item, int plantilla);
    void servicioElegido(QTreeWidgetItem *item);
    void imprime();
    void exportaExcel();
    void enviaIncidencia();
    void muestraAyuda(bool ver);
    bool compruebaPlantillas();
    void importa(int indice);
    QTreeWidget *listaDePestana() const;
    void pinta(QLabel *l, const QString &texto, bool bien);

    LecturaWeb m_lectura;
    // The first two can be read from outside through OperadorOK and CampaniaOK; the other two stay
    // private to the window.
    bool m_operadorOK = false, m_campaniaOK = false, m_cargando = false, m_importando = false;
    short m_anioCamp = 0;
    QString m_codOPISel, m_lblCA, m_lblCod1, m_lblCod2;
    short m_ultProd = 0, m_ultServ = 0, m_ultExpl = 0, m_ultParc = 0;

    QComboBox *m_cmbOPI = nullptr;
    QToolButton *m_cmdNewOPI = nullptr, *m_cmdNewCampania = nullptr, *m_cmdAnio0 = nullptr, *m_cmdAnio1 = nullptr;
    QLineEdit *m_txtAnio = nullptr, *m_txtAnio2 = nullptr;
    QLabel *m_lblAnio = nullptr, *m_lblAnio2 = nullptr, *m_lblHlpNewOPI = nullptr, *m_lblHlpNewCampania = nullptr;
    QLabel *m_lblNombreOPI = nullptr, *m_lblCodigo = nullptr, *m_lblEcc = nullptr, *m_lblCodAPI = nullptr;
    QLabel *m_lblCampania = nullptr;
    QList<QLabel *> m_lblNomOPI, m_lblAgOPI;
    // Two entries each, reached from outside as 1 and 2. Growing one of these arrays means growing
    // its companions too, since the accessors use the same index for the path box, its button and
    // its help label.
    QLineEdit *m_txtFichero[2] = {nullptr, nullptr};
    QToolButton *m_cmdAbreFichero[2] = {nullptr, nullptr};
    QLabel *m_lblTituloFich[2] = {nullptr, nullptr};
    QLabel *m_lblHlpFichero[2] = {nullptr, nullptr};
    // Filled in order, with entry 0 answering to index 2 in lblCuenta; inserting a label at the
    // front would shift every number the callers use.
    QList<QLabel *> m_lblCuenta;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_lvwProd = nullptr, *m_lvwParc = nullptr, *m_lvwRecin = nullptr, *m_lvwServ = nullptr,
                *m_lvwExpl = nullptr, *m_lvwIncid = nullptr;
    QLabel *m_lblParcelaSel = nullptr, *m_lblMensaje1 = nullptr, *m_imgIncid = nullptr;
    QCheckBox *m_chkMaquinaria = nullptr, *m_chkClima = nullptr, *m_chkAgenda = nullptr;
    QPushButton *m_cmdImportar0 = nullptr, *m_cmdImportar1 = nullptr, *m_cmdImprimir = nullptr,
                *m_cmdCancelar = nullptr;
    QToolButton *m_cmdExpExc = nullptr, *m_cmdAdeMail = nullptr, *m_cmdAyuda = nullptr;
    QFrame *m_fraHlp = nullptr;
    QList<QLabel *> m_lblHlp;
};
