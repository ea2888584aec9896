#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class BDatos;
class ControlGrafico;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
struct SerieGrafico;

// The chart window: the percentages a caller hands over, drawn as a pie or
// bars in the chart styles of X_CONFCHART. It opens in the style
// "~DEFECTO" and stores its look there again when it closes; the user
// restyles the chart element by element, saves and applies named styles,
// copies the chart and prints it through the print layout.
class frmGraf2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmGraf2(QWidget *padre = nullptr);
    ~frmGraf2() override;

    // The parcel database holding the styles; the caller's.
    BDatos *BD = nullptr;

    // Shows the chart of Valores named by Nombres, with the caption
    // TituloForm and the chart title Titulo, in chart mode ModoDef (1 to 5;
    // 0 or less: the default style's). Modal; returns when closed.
    void Mostrar(const QString &TituloForm, const QString &Titulo, const QStringList &Nombres,
                 const QList<double> &Valores, short ModoDef);

    // Window state and controls, for the program's tests.
    ControlGrafico *msc1() const { return m_msc1; }
    short ModoChart() const { return m_modo; }
    short SerieSeleccionada() const { return m_serie; }
    QFrame *fraLoadEstilo() const { return m_fraLoadEstilo; }
    QFrame *fraHelp() const { return m_fraHelp; }
    QComboBox *cmbEstilos() const { return m_cmbEstilos; }
    QPushButton *cmdDelEstilo() const { return m_cmdDelEstilo; }
    QPushButton *cmdAplicarEstilo() const { return m_cmdAplicarEstilo; }
    QPushButton *cmdCancelarEstilo() const { return m_cmdCancelarEstilo; }
    QPushButton *cmdCierraHLP() const { return m_cmdCierraHLP; }
    QToolBar *Toolbar1() const { return m_toolbar; }
    QMenuBar *Menus() const { return m_menus; }
    // Menu items by name (mnuLoadConfig, mnuTitulo, mnuColorFondo2, …); the
    // arrays are named with their index. Null for an unknown name.
    QAction *Menu(const QString &nombre) const;
    // The menus that pop up at the mouse ("mnuTituloR", "mnuPie", "mnuGraf",
    // "mnuSeriesP").
    QMenu *Emergente(const QString &nombre) const;
    // The last print measures in printer twips: left, top, width, height.
    std::array<short, 4> MedidasImpresion() const { return {m_margenX, m_margenY, m_anchoG, m_altoG}; }

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void done(int r) override;

private:
    void construyeMenus();
    void construyePaneles();
    QAction *item(QMenu *menu, const QString &nombre, const QString &texto);
    void abre();
    void aplicaModo(short m);
    void colorFondo(int i);
    void propiedades(short ficha);
    void textoTitulo();
    void textoPie();
    // The series clicked last; null (with a message when none was) otherwise.
    SerieGrafico *serieElegida();
    void textoSerie();
    void colorSerie();
    void valorMaximo();
    void divisiones();
    void mostrarDivisiones();
    void llenaEstilos();
    void panelEstilos();
    void aplicaEstilo();
    void borraEstilo();
    void guardaEstilo();
    void imprime();
    void copia();
    void emerge(const QString &nombre);
    void marcaDivisiones();
    QImage imagen() const;

    ControlGrafico *m_msc1 = nullptr;
    QMenuBar *m_menus = nullptr;
    QToolBar *m_toolbar = nullptr;
    QWidget *m_area = nullptr;
    QFrame *m_fraLoadEstilo = nullptr;
    QFrame *m_fraHelp = nullptr;
    QComboBox *m_cmbEstilos = nullptr;
    QPushButton *m_cmdDelEstilo = nullptr;
    QPushButton *m_cmdAplicarEstilo = nullptr;
    QPushButton *m_cmdCancelarEstilo = nullptr;
    QPushButton *m_cmdCerrar = nullptr;
    QPushButton *m_cmdCierraHLP = nullptr;
    std::array<QLabel *, 11> m_lblHelp{};
    QList<QPair<QString, QAction *>> m_items;
    QList<QPair<QString, QMenu *>> m_emergentes;

    QString m_tituloForm;
    QString m_titulo;
    QStringList m_nombres;
    QList<double> m_valores;
    short m_modo = 1;
    short m_modoDef = 0;
    bool m_encontrado = false;
    short m_serie = 0;
    short m_margenX = 0, m_margenY = 0, m_anchoG = 0, m_altoG = 0;
    bool m_cerrado = false;
};
