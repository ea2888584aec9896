#pragma once

#include "model/clrecintos.h"

#include <QDialog>
#include <QString>


class BDatos;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The SIGPAC enclosures of a parcel-campaign ("PAR", where they are added,
// changed and deleted), of a farm holder's parcels ("EXP") or of a crop
// unit's parcels ("UHC"), with their totals; the list prints and goes to a
// workbook.
class frmRecintos : public QDialog
{
    Q_OBJECT
public:
    explicit frmRecintos(QWidget *parent = nullptr);

    // The parcel database; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Modo "PAR" or "EXP". 99 when closed to assign a land use to many
    // enclosures, else 0.
    short MostrarRecintosPAR(const QString &TitExplot, const QString &CifNifTitExpl, const QString &CodParcT,
                             short AnioC, const QString &IdParcDato1, const QString &Modo, short CicloH);
    void MostrarRecintosUHC(short AnioC, const QString &NombreUHC, const QString &CdCuadExp, short CicloH);

    // Controls, for the program's tests.
    QTreeWidget *lvwRefParcSIG() const { return m_lvw; }
    QLabel *lblTotales() const { return m_lblTotales; }
    QLabel *lblTitular() const { return m_lblTitular; }
    QLabel *lblParcela() const { return m_lblParcela; }
    QLabel *lblUHC() const { return m_lblUHC; }
    QLabel *lblTotalRecintos() const { return m_lblTotalRecintos; }
    QLabel *lblNota() const { return m_lblNota; }
    QLabel *lblAyuda() const { return m_lblAyuda; }
    QPushButton *cmdAnadir() const { return m_cmdAnadir; }
    QPushButton *cmdModificar() const { return m_cmdModificar; }
    QPushButton *cmdEliminar() const { return m_cmdEliminar; }
    QPushButton *cmdUsos() const { return m_cmdUsos; }
    QToolButton *cmdImprimir() const { return m_cmdImprimir; }
    QToolButton *cmdExcel() const { return m_cmdExcel; }
    QPushButton *cmdCerrar() const { return m_cmdCerrar; }
    const clRecintos &Recintos() const { return m_recintos; }

public slots:
    void reject() override;

private:
    void construye();
    void carga();
    void llena();
    void edita(int accion);
    void aplicaSuperficie();
    void imprime();
    void exporta();

    QGroupBox *m_fraParcela = nullptr;
    QGroupBox *m_fraTitUHC = nullptr;
    QLabel *m_lblTitular = nullptr;
    QLabel *m_lblParcela = nullptr;
    QLabel *m_lblUHC = nullptr;
    QLabel *m_lblCampaniaUHC = nullptr;
    QLabel *m_lblOperador = nullptr;
    QLabel *m_lblTotalRecintos = nullptr;
    QTreeWidget *m_lvw = nullptr;
    QLabel *m_lblTotales = nullptr;
    QLabel *m_lblNota = nullptr;
    QLabel *m_lblAyuda = nullptr;
    QLabel *m_lblAplica = nullptr;
    QPushButton *m_cmdAnadir = nullptr;
    QPushButton *m_cmdModificar = nullptr;
    QPushButton *m_cmdEliminar = nullptr;
    QPushButton *m_cmdUsos = nullptr;
    QToolButton *m_cmdImprimir = nullptr;
    QToolButton *m_cmdExcel = nullptr;
    QPushButton *m_cmdCerrar = nullptr;

    QString m_modo, m_titExplot, m_cifNif, m_codParcT, m_idParc, m_nombreUHC, m_cdCuadExp, m_operador;
    short m_anio = 0;
    short m_ciclo = 0;
    clRecintos m_recintos;
    short m_resultado = 0;
    bool m_superficieCambiada = false;
    bool m_cerrando = false;
};
