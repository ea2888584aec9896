#pragma once

#include "fichares.h"

#include <QDialog>
#include <QString>

#include <vector>

class BDatos;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QToolButton;
class QWidget;

// "Ficha resumen para entrada de datos muestreos": the sampling values of
// one parcel-campaign, date by date, on cells laid out from the card the
// user marked or from the alert-network card.
class frmFichaRes : public QDialog
{
    Q_OBJECT
public:
    explicit frmFichaRes(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // Builds the card (the network card with ModoVORN -1, the own card when
    // ActLista is -1, else the last one built) and shows it on FechaAnio
    // (dd/mm/yyyy, "" the last sampling date). ActLista comes back -1 after
    // a network card, 0 after an own card was rebuilt. Always 0.
    short Mostrar(const QString &CodParcT, const QString &IdProvincia, const QString &IdTermino,
                  const QString &IdParcela, short AnioC, const QString &FechaAnio, short &ActLista, short ModoVORN,
                  const QString &Especie);

    // The parts the tests reach.
    int NumCeldas() const { return int(m_celdas.size()); }
    const CeldaFicha &Celda(int i) const { return m_celdas.at(size_t(i - 1)); }
    QLabel *lblDElab(int i) const { return m_titulos.at(size_t(i - 1)); }
    QLineEdit *txtDElabv(int i) const { return m_cajas.at(size_t(i - 1)); }
    bool Resaltada(int i) const;
    QLabel *lblFecha() const { return m_lblFecha; }
    QLabel *lblFenol() const { return m_lblFenol; }
    QLabel *lblPagina() const { return m_lblPagina; }
    QLabel *lblIncidencia() const { return m_lblIncidencia; }
    QLabel *lblEspecie() const { return m_lblEspecie; }
    QListWidget *lstFechas() const { return m_lstFechas; }
    QListWidget *lstDatos() const { return m_lstDatos; }
    QScrollBar *UpDownH() const { return m_upDown; }
    QScrollArea *fraFichaMovil() const { return m_movil; }
    QToolButton *cmdSelecc(int i) const { return m_cmdSelecc.at(size_t(i - 1)); }
    QToolButton *cmdListMuestreos() const { return m_cmdList; }
    QToolButton *cmdNuevoMuest() const { return m_cmdNuevo; }
    QToolButton *cmdEditFecha() const { return m_cmdEdit; }
    QToolButton *cmdDelMuestr() const { return m_cmdDel; }
    QToolButton *cmdSaveFicha() const { return m_cmdSave; }
    QToolButton *cmdSalir() const { return m_cmdSalir; }
    QPushButton *cmdValorIni(int i) const { return m_cmdValorIni.at(size_t(i)); }
    bool Cambiada() const { return m_cambiado; }
    int Paginas() const { return m_paginas; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void reject() override;

private:
    void ConstruyeCeldas();
    void AjustaPaginas();
    void IrAPagina(int pagina);
    void ActualizaListaFechas(const QString &fecha);
    void PonFecha(const QString &caption);
    void LeeMuestreos();
    void LimpiaCeldas();
    int GuardaFichaRes();
    void Mueve(int indice);
    void PulsaFecha();
    void EligeFechaLista();
    void NuevoMuestreo();
    void EditaFecha();
    void BorraFecha();
    void Salir();
    void ValoresIniciales(int indice);

    int IndiceDeCaja(QObject *objeto) const;
    void PulsaCelda(int i);
    bool TeclaCelda(int i, QKeyEvent *e);
    void SueltaTecla(int i);
    void EntraCelda(int i);
    void SaleCelda(int i);
    void Resalta(int i, bool si);
    bool LlenaListaCodigos(int i);
    void MuestraListaDatos(int i);
    void EligeDato();
    void CalculaDatoRelacionado(int i);
    void Enfoca(int i);
    void OcultaListas();
    bool SinFecha() const;
    // Asks to save when there are unsaved edits: false for Cancel; with No
    // the edits are dropped (the flag cleared) when descartar is true.
    bool PreguntaGuardar(bool descartar);

    std::vector<CeldaFicha> m_celdas;
    std::vector<QLabel *> m_titulos;
    std::vector<QLineEdit *> m_cajas;
    std::vector<bool> m_resaltadas;
    std::vector<QString> m_cargados;

    QGroupBox *m_fraParcela = nullptr;
    QLabel *m_lblProv = nullptr, *m_lblTerm = nullptr, *m_lblParc = nullptr, *m_lblCampania = nullptr,
           *m_lblAnios = nullptr;
    QWidget *m_fraControles = nullptr;
    QLabel *m_lblFecha = nullptr;
    QLabel *m_lblEspecie = nullptr;
    QToolButton *m_cmdList = nullptr;
    std::vector<QToolButton *> m_cmdSelecc;
    QToolButton *m_cmdNuevo = nullptr, *m_cmdEdit = nullptr, *m_cmdDel = nullptr, *m_cmdSave = nullptr,
                *m_cmdSalir = nullptr;
    QListWidget *m_lstFechas = nullptr;
    std::vector<QPushButton *> m_cmdValorIni;
    QLabel *m_label2 = nullptr, *m_lblPagina = nullptr, *m_lblIncidencia = nullptr;
    QScrollBar *m_upDown = nullptr;
    QScrollArea *m_movil = nullptr;
    QWidget *m_pagina = nullptr;
    QListWidget *m_lstDatos = nullptr;
    QLabel *m_lblFenol = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    QString m_codParcT, m_prov, m_term, m_parc, m_modo;
    short m_anioC = 0;
    FechaFicha m_fecha;
    QString m_fechaDefecto;
    int m_actual = -1;
    int m_paginas = 1;
    int m_paso = 16;
    bool m_cambiado = false;
    bool m_ocultaPaginas = false;
};
