#pragma once

#include "sheets/analisis.h"
#include "workwindow/hojadatos.h"

#include "platform/recordset.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class frmBarraRegistros;
class frmHojaCampos;

// Sheet 4 of the working window: one analysis of the parcel-campaign (or of
// its associated water, soil or leaf parcel) in header, value and
// second-value fields laid out from X_ANALISIS, with the pick lists of the
// data and the list of maximum residue limits.
class frmHojaAnalisis : public QWidget, public HojaDatos
{
    Q_OBJECT
public:
    frmHojaAnalisis(VentanaHojas &ventana, QWidget *padre = nullptr);
    ~frmHojaAnalisis() override;

    // HojaDatos
    QWidget *Widget() override { return this; }
    int Construye() override;
    void Carga(const ParcelaSeleccionada &seleccion) override;
    bool Guarda(QString *error) override;
    void HabilitaEdicion(bool habilitar) override;
    void Limpia() override;
    void CierraListas() override;
    void AntesDeDesbloquear() override;
    QString TextoRegistro() const override;
    void SeleccionaRegistro(const QString &texto) override;
    void QuitaParcelaAsociada() override;
    void SeleccionaFecha(const QString &fecha, const QString &tipo) override;

    // Lists the analyses (of one type when Tipo is not empty) and opens the last.
    void ListaFechasAnalisis(const QString &CodProv, const QString &CodTerm, short Campania, const QString &CodParc,
                             const QString &Tipo);
    // Opens the analysis at a list position (the record combo's Click).
    void AbreAnalisis(int posicion);
    // The association options: 0 this parcel, 1 water, 2 soil, 3 leaf.
    void EligeParcelaAsociada(int indice);

    // Fields: kind 'B' header (1 to 12), 'V' value, 'T' second value (1 to 25).
    QLineEdit *Campo(QChar clase, int n) const;
    QLabel *EtiquetaCabecera(int k) const;
    QLabel *EtiquetaLibre(int k) const;
    QListWidget *Lista() const { return m_lstAnalisis; }
    QWidget *InfoLMR() const { return m_pctInfoLMR; }
    QLabel *DescResiduo() const { return m_lblDescResiduo; }
    QLabel *EnlaceLMR() const { return m_lblLinkLMR; }
    QLabel *DescripcionTipo() const { return m_lblDscAnalisis; }
    frmBarraRegistros *Barra() const { return m_barra; }
    QRadioButton *OpcionAsociada(int i) const { return m_opt[size_t(i)]; }
    Recordset &Registros() { return m_rec; }
    const QString &Tipo() const { return m_tipo; }

    // What a click on a field does (header 'B', second value 'T').
    void PulsaCampo(QChar clase, int n);
    // Choosing the selected entry of the pick list (double click, Enter).
    void EligeEntradaLista();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void ConstruyeFichaAnalisis(const QString &tipo);
    void OcultaCamposAnalisis();
    void MuestraFichaAnalisis();
    void LimpiaFichaAnalisis();
    void ListaValoresAnalisis(QChar clase, int n);
    void MuestraInfoResiduo();
    void DevuelveFoco();
    void EditaListaAnalisis();
    // The agenda button of header field k (cmdAgendaAnal Click).
    void PulsaAgenda(int k);
    bool Tecla(QChar clase, int n, QKeyEvent *e);
    int TipoEntradaCampo(QChar clase, int n) const;
    bool LeeAsociada(int indice, QString &prov, QString &term, QString &parc);
    static int NumEtiqAnalisisB();

    VentanaHojas &m_ventana;
    ParcelaSeleccionada m_sel;

    frmBarraRegistros *m_barra = nullptr;
    QLabel *m_lblDscAnalisis = nullptr;
    QLabel *m_lblLinkLMR = nullptr;
    QLabel *m_lblParcelaAso = nullptr;
    std::array<QRadioButton *, 4> m_opt{};
    frmHojaCampos *m_cabecera = nullptr;    // captions 1 to 8, header fields 1 to 12, agenda buttons
    frmHojaCampos *m_valores = nullptr;     // value fields 1 to 25
    frmHojaCampos *m_segundos = nullptr;    // second-value fields 1 to 25
    std::array<QLabel *, NumEtiquetasLibres + 1> m_libres{};
    QListWidget *m_lstAnalisis = nullptr;
    QWidget *m_pctInfoLMR = nullptr;
    QLabel *m_lblDescResiduo = nullptr;
    QLabel *m_lblActLMR = nullptr;
    QWidget *m_cmdDummy = nullptr;

    ModeloAnalisis m_modelo;
    std::array<int, 13> m_tipoB{};
    std::array<int, 26> m_tipoV{}, m_tipoT{};
    std::vector<int> m_indices;   // item data of the entries: the type's catalogue position
    Recordset m_rec;              // RecFichas(4)
    QString m_tipo;
    bool m_edicion = false;  // unlocked for editing
    int m_campoActivo = 0;
    QChar m_columnaActiva;
    int m_tipoEntradaActiva = 0;
};
