#pragma once

#include "modelozelt.h"

#include <QDialog>
#include <QList>
#include <QString>

class BDatos;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The import of the export file of the mobile data-collection app
// ZELT-Móvil: the user picks the file, which is read into the five tabs
// (the operator or VADAD group, producers, parcels with their enclosures,
// technical staff, SIGPAC enclosures), completes the operator code,
// chooses the campaign and prints the lists. Mode "ZELT" for
// integrated-production operators, "VADAD" for the dehesa crop's groups.
class frmImpZELT : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpZELT(QWidget *parent = nullptr);

    // The open parcel database, set by the caller before Mostrar; never
    // opened or closed here.
    BDatos *BD = nullptr;

    // Shows the window modally in Modo "ZELT" or "VADAD" and returns when
    // it has closed.
    void Mostrar(const QString &Modo);
    // A window on BD shown in Modo, as the registry opens it.
    static void Abre(BDatos &BD, const QString &Modo);

    // What the last file read left (empty after a refusal).
    const ModeloZELT &Modelo() const { return m_modelo; }
    short AnioImp() const { return m_anioImp; }
    QString FicheroZELT() const { return m_fichero; }

    // Controls, for the program's tests.
    QLabel *Label2() const { return m_label2; }
    QLabel *Label3() const { return m_label3; }
    QGroupBox *Frame2() const { return m_frame2; }
    QLineEdit *txtFichero() const { return m_txtFichero; }
    QToolButton *cmdAbreFichero() const { return m_cmdAbreFichero; }
    QTabWidget *TabStrip1() const { return m_tabs; }
    QWidget *fraFicha(int i) const { return m_fraFicha.value(i - 1); }
    QTreeWidget *lvwProd() const { return m_lvwProd; }
    QTreeWidget *lvwParc() const { return m_lvwParc; }
    QTreeWidget *lvwRecin() const { return m_lvwRecin; }
    QTreeWidget *lvwServ() const { return m_lvwServ; }
    QTreeWidget *lvwExpl() const { return m_lvwExpl; }
    QLabel *lblCuenta(int i) const { return m_lblCuenta.value(i - 2); }
    QLabel *lblParcelaSel() const { return m_lblParcelaSel; }
    QLabel *lblNombreOPI() const { return m_lblNombreOPI; }
    QLabel *lblProvincia() const { return m_lblProvincia; }
    QLabel *lblCA() const { return m_lblCA; }
    QLineEdit *txtCod(int i) const { return i == 1 ? m_txtCod1 : m_txtCod2; }
    QLabel *lblAgOPI(int i) const;
    QLabel *lblEtiAgOPI(int i) const;
    QLabel *lblNomOPI(int i) const { return m_lblNomOPI.value(i - 1); }
    QGroupBox *fraCampania() const { return m_fraCampania; }
    QLabel *lblEcc() const { return m_lblEcc; }
    QLabel *lblCodAPI() const { return m_lblCodAPI; }
    QLabel *lblAnio() const { return m_lblAnio; }
    QLineEdit *txtAnio() const { return m_txtAnio; }
    QToolButton *cmdAtras() const { return m_cmdAtras; }
    QToolButton *cmdAvance() const { return m_cmdAvance; }
    QGroupBox *fraNomVADAD() const { return m_fraNomVADAD; }
    QLineEdit *txtNomVADAD() const { return m_txtNomVADAD; }
    QLabel *lblHlpCodeVADAD() const { return m_lblHlpCodeVADAD; }
    QCheckBox *chkModoCE() const { return m_chkModoCE; }
    QLabel *lblMensaje1() const { return m_lblMensaje1; }
    QPushButton *cmdImprimir() const { return m_cmdImprimir; }
    QPushButton *cmdImportar() const { return m_cmdImportar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QToolButton *cmdAyuda() const { return m_cmdAyuda; }

    // The parcel click: lists the enclosures of the parcel item in lvwRecin.
    void ParcelaElegida(QTreeWidgetItem *parcela);

    // Ignored while an import runs.
    void reject() override;

private:
    void importa();
    bool compruebaDatos();
    void construye();
    QWidget *construyeOperador();
    void configuraModoImp();
    void limpiaDatosImp();
    void eligeFichero();
    bool leeFicheroZELT();
    void muestraModelo();
    void cambiaPestana(int indice);
    void pasaAnio(int paso);
    void imprime();

    QString m_modo = QStringLiteral("ZELT");
    QString m_fichero;
    short m_anioImp = 0;
    bool m_importando = false;
    short m_ultColExpl = 0, m_ultColProd = 0, m_ultColServ = 0, m_ultColParc = 0;
    QString m_primerCultivo;
    ModeloZELT m_modelo;

    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLineEdit *m_txtFichero = nullptr;
    QToolButton *m_cmdAbreFichero = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<QWidget *> m_fraFicha;
    QTreeWidget *m_lvwProd = nullptr;
    QTreeWidget *m_lvwParc = nullptr;
    QTreeWidget *m_lvwRecin = nullptr;
    QTreeWidget *m_lvwServ = nullptr;
    QTreeWidget *m_lvwExpl = nullptr;
    QList<QLabel *> m_lblCuenta;
    QLabel *m_lblParcelaSel = nullptr;
    QLabel *m_lblNombreOPI = nullptr;
    QLabel *m_lblProvincia = nullptr;
    QLabel *m_lblCA = nullptr;
    QLineEdit *m_txtCod1 = nullptr;
    QLineEdit *m_txtCod2 = nullptr;
    QList<QLabel *> m_lblAgOPI;     // elements 4 to 12
    QList<QLabel *> m_lblEtiAgOPI;  // elements 4 to 12
    QList<QLabel *> m_lblNomOPI;
    QGroupBox *m_fraCampania = nullptr;
    QLabel *m_lblEcc = nullptr;
    QLabel *m_lblCodAPI = nullptr;
    QLabel *m_lblAnio = nullptr;
    QLineEdit *m_txtAnio = nullptr;
    QToolButton *m_cmdAtras = nullptr;
    QToolButton *m_cmdAvance = nullptr;
    QGroupBox *m_fraNomVADAD = nullptr;
    QLineEdit *m_txtNomVADAD = nullptr;
    QLabel *m_lblHlpCodeVADAD = nullptr;
    QCheckBox *m_chkModoCE = nullptr;
    QLabel *m_lblMensaje1 = nullptr;
    QPushButton *m_cmdImprimir = nullptr;
    QPushButton *m_cmdImportar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QToolButton *m_cmdAyuda = nullptr;
};
