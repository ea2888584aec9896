#pragma once

#include <QDialog>
#include <QString>


class BDatos;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolBar;
class MarcoMultiOrden;

// " Vista previa": the page of a treatment order as it will print, with its
// logo and optional heading line, and its printing.
class frmVistaPrevImp : public QDialog
{
    Q_OBJECT
public:
    explicit frmVistaPrevImp(QWidget *parent = nullptr);

    BDatos *BD = nullptr;

    // The page of kind Modo ("1" order, "2" blank order, "3" treatment done)
    // of the treatment of cdPT on day Djul of year AnioA (-1, -1 and "" for a
    // blank order), campaign AnioC.
    void Mostrar_1Aplic(const QString &Modo, const QString &cdPT, short AnioC, short AnioA, short Djul,
                        const QString &NoOrden);

    // The list of the treatments of a campaign (campaign label, default
    // province and municipality names, horticultural cycle): orders found,
    // previewed and printed marked, each its own job.
    void MostrarMultiOrden(const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm,
                           short CicloH);

    // Redraws the preview (only the heading while the list is shown).
    void DibujaVistaPrevia();

    QLabel *pctPrev() const { return m_pctPrev; }
    QLineEdit *txtOpcional() const { return m_txtOpcional; }
    QLabel *imgLogoZerna() const { return m_imgLogo; }
    QLabel *lblLogoZerna() const { return m_lblLogoZerna; }
    QAction *mnuImprimir() const { return m_mnuImprimir; }
    QAction *mnuDefLogoPI() const { return m_mnuDefLogo; }
    QAction *mnuLogoPI() const { return m_mnuLogo; }
    QAction *mnuSinLogo() const { return m_mnuSinLogo; }
    QMenu *mnuOrdenBl() const { return m_mnuOrdenBl; }
    QAction *mnuNumProd(int n) const;
    // The list mode's frame, page kind options (1 and 3) and "cerrar".
    MarcoMultiOrden *fraMultiOrden() const { return m_marco; }
    QRadioButton *optModo(int i) const { return i == 3 ? m_optModo3 : m_optModo1; }
    QPushButton *cmdCerrarVP() const { return m_cmdCerrarVP; }
    // Sheets of the page drawn last.
    int Hojas() const { return m_hojas; }

protected:
    void done(int r) override;

private:
    void cargaLogo();
    void eligeLogo(const QString &valor);
    void eligeFicheroLogo();
    void imprimir();
    void vistaPreviaLista();
    void cierraVistaLista();
    void imprimeMarcadas();
    // The heading and, with cuerpo, the treatment's body.
    void dibujaPagina(class Lienzo &lienzo, const QString &salida, bool cuerpo = true);
    bool imprimeOrden(class Lienzo &impresora);

    short m_modo = 1;
    QString m_cdPT;
    short m_anioC = 0, m_anioA = -1, m_djul = -1;
    QString m_noOrden;
    short m_bloquesBlanco = 5;
    QString m_logo;
    int m_hojas = 1;
    bool m_guardado = false;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_pctPrev = nullptr;
    QLineEdit *m_txtOpcional = nullptr;
    QLabel *m_lblLogoZerna = nullptr;
    QLabel *m_imgLogo = nullptr;
    QLabel *m_imgControl = nullptr;
    QAction *m_mnuImprimir = nullptr;
    QAction *m_mnuDefLogo = nullptr;
    QAction *m_mnuLogo = nullptr;
    QAction *m_mnuSinLogo = nullptr;
    QMenu *m_mnuOrdenBl = nullptr;
    QList<QAction *> m_mnuNumProd;
    QToolBar *m_barra = nullptr;
    MarcoMultiOrden *m_marco = nullptr;
    QWidget *m_fraBarraMenu = nullptr;
    QRadioButton *m_optModo1 = nullptr;
    QRadioButton *m_optModo3 = nullptr;
    QPushButton *m_cmdCerrarVP = nullptr;
};
