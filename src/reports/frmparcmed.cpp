/*
 * Lets the user put together a "parcela media", an averaged parcel built from the parcels marked
 * in a list, and save, reopen, delete or calculate its configuration. One stack holds two pages: a
 * panel that fixes code, campaign and province, and a working page with the marking commands and
 * the parcel list. aceptaPanel leads from the panel to the working page, and abrePanel leads back.
 * Marks are kept in the database and mirrored in m_parcelas, so bulk marking writes there first
 * and then reloads the list. Mostrar needs BDr to be set beforehand, and closing goes through
 * done, which may refuse to close.
 */
#include "frmparcmed.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/progreso_ventanas.h"
#include "core/valortabla.h"
#include "reports/avisobd.h"
#include "model/arbolparcelas.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "model/parcelas.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/mantenimientoparcelas.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Rows of the saved configurations are fixed-width text, with the code starting at character 23
// counted from 0. A shorter text gives an empty code. Changing the row layout means changing this
// offset too.
QString CodigoDeLista(const QString &texto)
{
    return texto.mid(23).trimmed();
}

// Province codes are compared and stored as text of two characters: 4 becomes "04" and 29 stays
// "29". Any negative number becomes "-1", the code that abreConfiguracion recognises as several
// provinces.
QString Dos(int n)
{
    return n < 0 ? QStringLiteral("-1") : QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

frmParcMed::frmParcMed(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parvel: Elaboración de Parcelas Media de muestreos"));
    construye();
    m_aviso = std::make_unique<AvisoPreparaBD>(this);
}

// Defaulted here and not in the class body because m_aviso is a unique_ptr, whose deleter needs
// the complete AvisoPreparaBD type that this file includes.
frmParcMed::~frmParcMed() = default;

// The base class shows the window first, then the notice is prepared, and only while the global
// flag says the database is not yet up to date.
void frmParcMed::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (BDr && !Globales::EstadoBDActualizada)
        m_aviso->Prepara(*BDr);
}

// Campaign labels begin with the four-digit year, so only those four characters are converted. A
// text that does not start with a number gives 0.
short frmParcMed::Anio4(const QString &texto)
{
    return short(texto.left(4).toInt());
}

// Builds both pages and connects the signals, but reads nothing from the database; carga does that
// later. The combos must exist before carga runs, since it fills them through these members.
void frmParcMed::construye()
{
    auto *raiz = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    raiz->setMenuBar(menu);
    m_menuArchivo = menu->addMenu(QStringLiteral("&Archivo"));
    // The menu entries open the panel directly, while the toolbar buttons of the same name first
    // offer to save. Mode 1 is a new configuration and mode 0 a saved one, matching the indexes of
    // m_optNueva.
    m_menuArchivo->addAction(QStringLiteral("&Nueva configuración Parcela Media"), this, [this] { abrePanel(1); });
    m_menuArchivo->addAction(QStringLiteral("&Abrir configuración Parcela Media"), this, [this] { abrePanel(0); });
    m_menuArchivo->addAction(QStringLiteral("Gua&rdar configuración Parcela Media"), this, [this] { guardar(); });
    m_menuArchivo->addAction(QStringLiteral("&Eliminar configuración Parcela Media"), this, [this] { eliminar(); });
    m_menuArchivo->addSeparator();
    m_menuArchivo->addAction(QStringLiteral("&Salir"), this, [this] { reject(); });
    m_menuCalcular = menu->addAction(QStringLiteral("&Calcular"), this, [this] { calcular(); });
    menu->addAction(QStringLiteral("Ay&uda"), this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 1410); });

    m_barra = new QToolBar(this);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button text doubles as the object name, so changing a caption also changes the name by
    // which the action can be found.
    const auto boton = [this](const char *clave, const char *consejo, std::function<void()> accion) {
        QAction *a = m_barra->addAction(QString::fromUtf8(clave), this, std::move(accion));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(consejo));
    };
    // Nothing is asked until a configuration has been accepted in the panel. Of the three answers
    // of preguntaGuardar only 1 leads to saving.
    const auto ofreceGuardar = [this] {
        if (configuracionAceptada() && preguntaGuardar(true) == 1)
            guarda();
    };
    boton("Nueva", "Nueva configuración Parcela Media", [this, ofreceGuardar] {
        ofreceGuardar();
        abrePanel(1);
    });
    boton("Abrir", "Abrir configuración Parcela Media", [this, ofreceGuardar] {
        ofreceGuardar();
        abrePanel(0);
    });
    boton("Guardar", "Guardar configuración Parcela Media", [this] { guardar(); });
    boton("Eliminar", "Eliminar configuración Parcela Media seleccionada", [this] { eliminar(); });
    boton("Calcular", "Generar Parcela Media", [this] { calcular(); });
    boton("Salir", "Salir", [this] { reject(); });
    m_barra->addSeparator();
    m_barra->addWidget(new QLabel(QStringLiteral("Campaña: ")));
    m_barra->addWidget(m_cmbAnios = new QComboBox);
    m_cmbAnios->setObjectName(QStringLiteral("cmbAnios"));
    m_cmbAnios->setMinimumWidth(110);
    raiz->addWidget(m_barra);

    m_pila = new QStackedWidget(this);
    raiz->addWidget(m_pila, 1);

    auto *principal = new QWidget;
    auto *h = new QHBoxLayout(principal);
    auto *izquierda = new QVBoxLayout;
    m_frame1 = new QGroupBox(QStringLiteral("Criterio"));
    {
        auto *v = new QVBoxLayout(m_frame1);
        const char *textos[] = {"Por Términos", "Por otros criterios"};
        for (int i = 0; i < 2; ++i) {
            v->addWidget(m_optCriterio[i] = new QRadioButton(QString::fromUtf8(textos[i])));
            connect(m_optCriterio[i], &QRadioButton::clicked, this, [this, i] { tipoCriterio(i + 1); });
        }
    }
    izquierda->addWidget(m_frame1);
    for (int i = 0; i < 2; ++i) {
        m_fraCriterio[i] = new QGroupBox;
        auto *g = new QGridLayout(m_fraCriterio[i]);
        // References to the member pointers, so that the assignments below fill the members
        // themselves: the first pass creates province and town, the second the parcel field and
        // its value.
        QComboBox *&a = i == 0 ? m_cmbProvincias : m_cmbDatParc;
        QComboBox *&b = i == 0 ? m_cmbTerminos : m_cmbCriterio;
        g->addWidget(new QLabel(i == 0 ? QStringLiteral("Provincia: ") : QStringLiteral("Dato parcela:")), 0, 0);
        g->addWidget(a = new QComboBox, 0, 1);
        g->addWidget(new QLabel(i == 0 ? QStringLiteral("Término:") : QStringLiteral("Valor Dato:")), 1, 0);
        g->addWidget(b = new QComboBox, 1, 1);
        a->setMinimumWidth(200);
        b->setMinimumWidth(200);
        izquierda->addWidget(m_fraCriterio[i]);
    }
    m_cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));
    m_cmbTerminos->setObjectName(QStringLiteral("cmbTerminos"));
    m_cmbDatParc->setObjectName(QStringLiteral("cmbDatParc"));
    m_cmbCriterio->setObjectName(QStringLiteral("cmbCriterio"));
    // Starts hidden to agree with carga, which selects the first criterion. tipoCriterio shows it
    // again when the second one is chosen.
    m_fraCriterio[1]->setVisible(false);

    auto *marcado = new QGroupBox;
    {
        auto *g = new QGridLayout(marcado);
        g->addWidget(new QLabel(QStringLiteral("Desmarcar")), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Marcar")), 0, 1);
        // Creates one row with its two buttons: k = 0 unmarks and k = 1 marks, and the action
        // receives k == 1. The click handler copies accion and k because it runs long after this
        // lambda and its arguments are gone.
        const auto par = [&](int fila, const char *t0, const char *t1, const QString &consejo0,
                             const QString &consejo1, const char *nombre, std::function<void(bool)> accion) {
            for (int k = 0; k < 2; ++k) {
                auto *b = new QPushButton(QString::fromUtf8(k == 0 ? t0 : t1).trimmed());
                b->setObjectName(QString::fromUtf8(nombre) + QString::number(k));
                b->setToolTip(k == 0 ? consejo0 : consejo1);
                connect(b, &QPushButton::clicked, this, [this, accion, k] {
                    setFocus();
                    accion(k == 1);
                });
                g->addWidget(b, fila, k);
            }
        };
        par(1, "-- Parcelas con Criterio selecc.", "+ Parcelas con Criterio selecc.",
            QStringLiteral("Desmarcar parcela de la lista con dato = criterio seleccionado"),
            QStringLiteral("Marcar parcela de la lista con dato = criterio seleccionado"), "cmdMarcaCriterio",
            [this](bool m) { marcaCriterio(false, m); });
        // Both buttons act on the parcels that differ from the criterion. Unmarking those leaves
        // just the marked ones that meet it: with A matching, B not matching and both marked, B
        // loses its mark and A remains. That is why the left button reads as an AND.
        par(2, "Marcadas Y Criterio selecc.", "+ Diferente a Criterio selecc.",
            QStringLiteral("De las marcadas, dejar sólo las que cumplen el criterio seleccionado"), QString(),
            "cmdMarcaNOCriterio", [this](bool m) { marcaCriterio(true, m); });
        par(3, "-- Todas en lista", "+ Todas en lista", QStringLiteral("Desmarcar todas las parcelas de la lista"),
            QStringLiteral("Marcar todas las parcelas de la lista"), "cmdMarcaTodas",
            [this](bool m) { marcaTodas(m); });
        g->addWidget(new QLabel(QStringLiteral("de parcelas marcadas...")), 4, 0, 1, 2);
    }
    izquierda->addWidget(marcado);

    auto *frame4 = new QGroupBox(QStringLiteral("Configuración de la Parcela Media:"));
    {
        auto *g = new QGridLayout(frame4);
        g->addWidget(new QLabel(QStringLiteral("Código Parcela Media:")), 0, 0);
        g->addWidget(m_lblNCodigo = new QLabel, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Descripción Parcela Media:")), 1, 0);
        g->addWidget(m_txtIdentificacion2 = new QLineEdit, 1, 1);
        m_txtIdentificacion2->setMaxLength(20);
        g->addWidget(new QLabel(QStringLiteral("Provincia: ")), 2, 0);
        g->addWidget(m_lblNprovin = new QLabel, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Término: ")), 3, 0);
        g->addWidget(m_lblNtermin = new QLabel, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Campaña:")), 4, 0);
        g->addWidget(m_lblNanio = new QLabel, 4, 1);
        g->addWidget(new QLabel(QStringLiteral("Realizar los cálculos para intervalos entre:")), 5, 0);
        g->addWidget(m_cmbIntervalo = new QComboBox, 5, 1);
        for (const char *t : {"Domingo a Sábado", "Lunes a Domingo", "Martes a Lunes", "Miercoles a Martes",
                              "Jueves a Miercoles", "Viernes a Jueves", "Sábado a Viernes"})
            m_cmbIntervalo->addItem(QString::fromUtf8(t));
        auto *minimo = new QHBoxLayout;
        minimo->addWidget(new QLabel(QStringLiteral("* Sólo calcular en Semanas con un mínimo de:")));
        minimo->addWidget(m_txtMinParcelas2 = new QLineEdit);
        minimo->addWidget(new QLabel(QStringLiteral("muestreos.")));
        minimo->addStretch();
        m_txtMinParcelas2->setMaxLength(4);
        m_txtMinParcelas2->setMaximumWidth(60);
        g->addLayout(minimo, 6, 0, 1, 2);
        m_lblNCodigo->setObjectName(QStringLiteral("lblNCodigo"));
        m_lblNanio->setObjectName(QStringLiteral("lblNanio"));
        m_txtIdentificacion2->setObjectName(QStringLiteral("txtIdentificacion2"));
        m_txtMinParcelas2->setObjectName(QStringLiteral("txtMinParcelas2"));
        m_cmbIntervalo->setObjectName(QStringLiteral("cmbIntervalo"));
    }
    izquierda->addWidget(frame4);
    izquierda->addStretch();
    h->addLayout(izquierda);

    m_fraOpcion = new QGroupBox(QStringLiteral("Parcelas"));
    // Needed for the double click on the group's own area that reveals the delete button, handled
    // in eventFilter.
    m_fraOpcion->installEventFilter(this);
    {
        auto *v = new QVBoxLayout(m_fraOpcion);
        v->addWidget(m_lstParcelas = new QListWidget, 1);
        m_lstParcelas->setObjectName(QStringLiteral("lstParcelas"));
        v->addWidget(m_cmdEliminarSelecc = new QPushButton(QStringLiteral("Eliminar parcelas marcadas")), 0,
                     Qt::AlignLeft);
        m_cmdEliminarSelecc->setObjectName(QStringLiteral("cmdEliminarSelecc"));
        m_cmdEliminarSelecc->setVisible(false);
        v->addWidget(m_fraProgreso = new QGroupBox(QStringLiteral("Progreso")));
        auto *p = new QVBoxLayout(m_fraProgreso);
        p->addWidget(new QLabel(QStringLiteral("Elaborando datos parcela media de:")));
        p->addWidget(m_lblMuestreo = new QLabel);
        m_fraProgreso->setVisible(false);
    }
    h->addWidget(m_fraOpcion, 1);
    m_pila->addWidget(principal);
    m_pila->addWidget(construyePanel());

    for (QLineEdit *e : {m_txtMinParcelas2})
        FiltroTeclas::Instala(e, FiltroTeclas::Entero);
    // itemChanged is also emitted for changes made by code, not just by the user. llenaLista
    // therefore raises m_llenando while it fills the list, and marcaTodas relies on the signal to
    // store its marks.
    connect(m_lstParcelas, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) { marcaItem(it); });
    // activated is emitted only when the user picks an entry, never by setCurrentIndex. Code that
    // changes one of these combos has to call the matching handler itself, as carga and
    // provinciaMedia do.
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { campaniaSeleccion(); });
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { provinciaCriterio(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { terminoCriterio(); });
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { datoCriterio(); });
    connect(m_cmdEliminarSelecc, &QPushButton::clicked, this, [this] { eliminaMarcadas(); });
    resize(1000, 680);
}

// Builds the second page of the stack and returns its wrapper widget. The caller adds it after the
// working page, which fixes the indexes: 0 is the working page and 1 the panel.
QWidget *frmParcMed::construyePanel()
{
    auto *panel = new QGroupBox(QStringLiteral("Configuración previa para la Parcela Media"));
    panel->setObjectName(QStringLiteral("fraFondo"));
    auto *g = new QGridLayout(panel);
    const char *modos[] = {"Abrir parcela media guardada", "Nueva parcela media"};
    for (int i = 0; i < 2; ++i) {
        m_optNueva[i] = new QRadioButton(QString::fromUtf8(modos[i]));
        m_optNueva[i]->setObjectName(QStringLiteral("optNueva%1").arg(i));
        g->addWidget(m_optNueva[i], i, 0, 1, 2);
        // clicked is not emitted by setChecked, so whoever checks a button from code must also
        // call modoPanel. The same holds for modoCampania and modoZona below.
        connect(m_optNueva[i], &QRadioButton::clicked, this, [this, i] { modoPanel(i); });
    }
    g->addWidget(m_cmdAbrirPM = new QPushButton(QStringLiteral("...")), 0, 2, Qt::AlignLeft);
    m_cmdAbrirPM->setToolTip(QStringLiteral("Abrir parcela media"));
    m_cmdAbrirPM->setObjectName(QStringLiteral("cmdAbrirPM"));
    g->addWidget(m_lstPM = new QListWidget, 2, 0, 1, 3);
    m_lstPM->setObjectName(QStringLiteral("lstPM"));
    // A fixed-pitch font keeps the columns of the rows aligned, since they are laid out by
    // character position.
    m_lstPM->setFont(QFont(QStringLiteral("Liberation Mono")));
    m_lstPM->setMaximumHeight(140);
    // Adds a labelled edit box and stores it in the member passed by reference. With a trailing
    // text the box is also narrowed, as for the minimum number of samples.
    const auto caja = [&](int fila, const char *texto, QLineEdit *&e, int largo, const char *tras = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(texto)), fila, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(e = new QLineEdit);
        e->setMaxLength(largo);
        if (tras) {
            e->setMaximumWidth(60);
            h->addWidget(new QLabel(QString::fromUtf8(tras)));
        }
        h->addStretch();
        g->addLayout(h, fila, 1, 1, 2);
    };
    caja(3, "Código Parcela Media:", m_txtCodigo, 9);
    caja(4, "Descripción Parcela Media:", m_txtIdentificacion1, 20);
    caja(5, "* Sólo calcular en Semanas con un mínimo de:", m_txtMinParcelas1, 4, "muestreos.");
    m_txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    m_txtIdentificacion1->setObjectName(QStringLiteral("txtIdentificacion1"));
    m_txtMinParcelas1->setObjectName(QStringLiteral("txtMinParcelas1"));
    FiltroTeclas::Instala(m_txtCodigo, FiltroTeclas::Mayus);
    FiltroTeclas::Instala(m_txtIdentificacion1, FiltroTeclas::Mayus);
    // Refuses single and double quotes while typing; an empty text is still accepted here and is
    // caught later by aceptaPanel.
    m_txtIdentificacion1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^'\"]*")), m_txtIdentificacion1));
    FiltroTeclas::Instala(m_txtMinParcelas1, FiltroTeclas::Entero);

    // Makes one frame with two options and a combo. Index 0 is always "different ones" and index 1
    // "a single one", the same values that m_modoCampania and m_modoZona hold.
    const auto marco = [&](int fila, const char *titulo, QRadioButton **opt, const char *a, const char *b,
                           const char *etiqueta, QComboBox *&cmb, const QString &nombre) {
        auto *f = new QGroupBox(QString::fromUtf8(titulo));
        auto *v = new QGridLayout(f);
        for (int i = 0; i < 2; ++i) {
            opt[i] = new QRadioButton(QString::fromUtf8(i == 0 ? a : b));
            opt[i]->setObjectName(nombre + QString::number(i));
            v->addWidget(opt[i], i, 0, 1, 2);
        }
        v->addWidget(new QLabel(QString::fromUtf8(etiqueta)), 2, 0);
        v->addWidget(cmb = new QComboBox, 2, 1);
        cmb->setMinimumWidth(200);
        g->addWidget(f, fila, 0, 1, 3);
        return f;
    };
    m_fraAnio = marco(6, "Campaña: Preseleccionar parcelas...", m_optAnio, "Parcelas de diferentes campañas",
                      "Parcelas de una única campaña", "Campaña: ", m_cmbMAnios, QStringLiteral("optAnio"));
    m_fraZona = marco(7, "Provincias: Preseleccionar parcelas...", m_optZona, "Parcelas de diferentes provincias",
                      "Parcelas de una única provincia", "Provincia: ", m_cmbMProvincias, QStringLiteral("optZona"));
    m_cmbMAnios->setObjectName(QStringLiteral("cmbMAnios"));
    m_cmbMProvincias->setObjectName(QStringLiteral("cmbMProvincias"));
    auto *botones = new QHBoxLayout;
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"));
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto *ayuda = new QPushButton(QStringLiteral("Ayuda"));
    auto *cerrar = new QToolButton;
    cerrar->setObjectName(QStringLiteral("cmdCerrarOpt"));
    cerrar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    cerrar->setToolTip(QStringLiteral("Cerrar"));
    cerrar->setFixedSize(cancelar->sizeHint().height(), cancelar->sizeHint().height());
    botones->addStretch();
    for (QPushButton *b : {aceptar, cancelar})
        botones->addWidget(b);
    botones->addWidget(cerrar);
    botones->addWidget(ayuda);
    g->addLayout(botones, 8, 0, 1, 3);
    g->setRowStretch(9, 1);
    g->setColumnStretch(2, 1);

    for (int i = 0; i < 2; ++i) {
        connect(m_optAnio[i], &QRadioButton::clicked, this, [this, i] { modoCampania(i); });
        connect(m_optZona[i], &QRadioButton::clicked, this, [this, i] { modoZona(i); });
    }
    connect(m_cmbMAnios, &QComboBox::activated, this, [this] { campaniaMedia(); });
    connect(m_cmbMProvincias, &QComboBox::activated, this, [this] { provinciaMedia(); });
    connect(m_cmdAbrirPM, &QPushButton::clicked, this, [this] { m_lstPM->setVisible(true); });
    // A single click loads the configuration and leaves the list open, so several can be looked at
    // in turn; activating a row closes the list as well.
    connect(m_lstPM, &QListWidget::itemClicked, this, [this] { abreConfiguracion(); });
    connect(m_lstPM, &QListWidget::itemActivated, this, [this] {
        m_lstPM->setVisible(false);
        abreConfiguracion();
    });
    connect(aceptar, &QPushButton::clicked, this, [this] { aceptaPanel(); });
    // Both buttons end in done, so leaving from the panel can still ask about saving when a
    // configuration was accepted earlier.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(cancelar), static_cast<QAbstractButton *>(cerrar)})
        connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 1410); });

    // Stretch on the outer rows and columns takes up the spare space and keeps the panel in the
    // centre of the page.
    auto *fondo = new QWidget;
    auto *centro = new QGridLayout(fondo);
    centro->addWidget(panel, 1, 1);
    centro->setRowStretch(0, 1);
    centro->setRowStretch(2, 1);
    centro->setColumnStretch(0, 1);
    centro->setColumnStretch(2, 1);
    panel->setMinimumWidth(560);
    return fondo;
}

// Runs the dialog modally and returns m_resultado: 0 if nothing was calculated or deleted, 1 after
// a calculation has been run, 99 after parcels were deleted. Province and town are given by name,
// as they are looked up in the combos by their text.
short frmParcMed::Mostrar(const QString &Provin, const QString &Termin, short Anio)
{
    m_provin = Provin;
    m_termin = Termin;
    m_anio = m_anioSeleccion = m_anioMedia = Anio;
    // Has to come before the dialog touches any mark, because done later calls Restaura on the
    // same object.
    m_marcas.Guarda(*BDr);
    carga();
    exec();
    return m_resultado;
}

// Fills the combos and selects the caller's campaign, province and town. The order matters:
// campaigns come before provinces, and provinces before towns, since each list depends on the
// choices made before it.
void frmParcMed::carga()
{
    m_resultado = 0;
    m_lstParcelas->clear();
    // Toolbar, menus and parcel list stay disabled until aceptaPanel enables them, so that no
    // command runs without an accepted configuration.
    habilitaControles(false);
    Tolera([&] {
        LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOBUSCA"),
                              QString());
    });
    // Set before any handler runs, because provinciaCriterio reads the campaign mode to decide
    // whether the towns are limited to one year.
    m_modoCampania = m_modoZona = 1;
    for (QComboBox *c : {m_cmbAnios, m_cmbMAnios})
        Tolera([&] {
            LlenaComboAnios(*BDr, ListaDe(c), QString(), QString(), QString(), Globales::CampDesplazada, false, -1);
        });
    SeleccionaEnLista(true, m_cmbMAnios, EtiquetaCampania(QString::number(m_anio)), 0);
    campaniaMedia();
    m_tipoCriterio = 1;
    m_optCriterio[0]->setChecked(true);
    for (QComboBox *c : {m_cmbProvincias, m_cmbMProvincias})
        Tolera([&] { LlenaComboProvinciasParc(*BDr, ListaDe(c), 0, false, false, 0); });
    // Added to the panel's combo alone. Its data of -1 marks it as no real province, and since the
    // criterion combo lacks it, provinciaMedia leaves that combo alone when it is chosen.
    m_cmbMProvincias->addItem(QStringLiteral(" ~ REGIONAL"), -1);
    SeleccionaEnLista(true, m_cmbMProvincias, m_provin, 0);
    provinciaMedia();
    // Called explicitly because provinciaMedia refreshes the towns only when the province index
    // changes. If the wanted province was already the current one, the town list would otherwise
    // stay empty and the next selection would find nothing.
    provinciaCriterio();
    SeleccionaEnLista(true, m_cmbTerminos, m_termin, 0);
    terminoCriterio();
    m_cmbIntervalo->setCurrentIndex(0);
    m_llenando = false;
    // The panel opens on a new configuration.
    m_pila->setCurrentIndex(1);
    m_optZona[1]->setChecked(true);
    modoZona(1);
    m_optAnio[1]->setChecked(true);
    modoCampania(1);
    m_optNueva[1]->setChecked(true);
    modoPanel(1);
}

// The marking buttons and the configuration box are not in this list; while the panel is open they
// are out of reach because the stack shows the other page.
void frmParcMed::habilitaControles(bool si)
{
    for (QWidget *w : {static_cast<QWidget *>(m_fraOpcion), static_cast<QWidget *>(m_fraCriterio[0]),
                       static_cast<QWidget *>(m_fraCriterio[1]), static_cast<QWidget *>(m_frame1),
                       static_cast<QWidget *>(m_barra)})
        w->setEnabled(si);
    m_menuArchivo->setEnabled(si);
    m_menuCalcular->setEnabled(si);
}

// Applies the value 0 with the province, year, field and value filters all left empty, so that the
// marks of one configuration do not carry over into the next.
void frmParcMed::limpiaMarcas()
{
    Tolera([&] {
        MarcaParcelasCriterio(*BDr, QStringLiteral("Igual"), QString(), QString(), 0, QString(), QString(), QString(),
                              0);
    });
}

// Returns to the panel from the working page. Marks are dropped first, and aceptaPanel sets them
// again if a saved configuration is accepted.
void frmParcMed::abrePanel(int modo)
{
    limpiaMarcas();
    habilitaControles(false);
    m_pila->setCurrentIndex(1);
    m_optNueva[modo]->setChecked(true);
    modoPanel(modo);
}

// Empties the entry boxes in both modes. They can be edited only for a new configuration; for a
// saved one they are disabled and just show what abreConfiguracion loaded, though aceptaPanel
// still reads them.
void frmParcMed::modoPanel(int modo)
{
    m_lstPM->setVisible(false);
    m_fraAnio->setVisible(modo == 1);
    m_fraZona->setVisible(modo == 1);
    for (QLineEdit *e : {m_txtCodigo, m_txtIdentificacion1, m_txtMinParcelas1}) {
        e->clear();
        e->setEnabled(modo == 1);
    }
    m_cmdAbrirPM->setVisible(modo == 0);
    if (modo == 0) {
        m_lstPM->clear();
        Tolera([&] { LlenaComboMedias(*BDr, ListaDe(m_lstPM), 0); });
        // Loads the first saved configuration at once. With none saved the boxes stay empty, and
        // aceptaPanel then refuses to go on.
        if (m_lstPM->count() > 0) {
            m_lstPM->setCurrentRow(0);
            abreConfiguracion();
        }
    }
}

// Copies a saved configuration into the panel and sets the options to match. On a read failure it
// returns before changing any field.
void frmParcMed::abreConfiguracion()
{
    if (!m_lstPM->currentItem())
        return;
    ConfiguracionMedia c;
    try {
        c = LeeConfiguracionMedia(*BDr, CodigoDeLista(m_lstPM->currentItem()->text()));
    } catch (const std::exception &) {
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("No se ha podido abrir la parcela media seleccionada"), Mensajes::vbExclamation);
        return;
    }
    m_txtCodigo->setText(c.Codigo);
    m_txtIdentificacion1->setText(c.Descripcion);
    // A stored null minimum is shown as a blank box and not as 0, which matches guarda leaving the
    // value unset when the box is blank.
    const QString minimo = c.MinParcelas.isNull() ? QString() : c.MinParcelas.toString();
    m_txtMinParcelas1->setText(minimo);
    m_txtMinParcelas2->setText(minimo);
    // "-1" means several provinces. For a real code the mode is switched before the province is
    // selected, because modoZona(1) may pick a default province that the selection then replaces.
    if (c.CodProvincia != QStringLiteral("-1")) {
        m_optZona[1]->setChecked(true);
        modoZona(1);
        SeleccionaEnLista(true, m_cmbMProvincias, NombreProvincia(c.CodProvincia), 0);
        provinciaMedia();
    } else {
        m_optZona[0]->setChecked(true);
        modoZona(0);
    }
    // Year 1111 is the marker for several campaigns. modoCampania does not change m_anioMedia, so
    // it is set by hand here; in the other branch campaniaMedia takes it from the combo.
    if (c.Anio == 1111) {
        m_optAnio[0]->setChecked(true);
        modoCampania(0);
        m_anioMedia = 1111;
    } else {
        m_optAnio[1]->setChecked(true);
        modoCampania(1);
        SeleccionaEnLista(true, m_cmbMAnios, EtiquetaCampania(QString::number(c.Anio)), 0);
        campaniaMedia();
    }
}

// Validates the panel, copies it to the working page and loads the parcels. Code and description
// are both required, and a refusal leaves the panel open.
void frmParcMed::aceptaPanel()
{
    limpiaMarcas();
    const QString codigo = m_txtCodigo->text().trimmed();
    // Only a saved configuration has a group of parcels to mark. This has to be done before
    // llenaLista, which reads the marks back from the database.
    if (m_optNueva[0]->isChecked() && !codigo.isEmpty()) {
        try {
            MarcaGrupoParcelas(*BDr, codigo);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    if (codigo.isEmpty() || m_txtIdentificacion1->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARMED01")), Mensajes::vbExclamation);
        return;
    }
    // With a single campaign of 2004 this gives 2004 and the label "2004"; with different
    // campaigns it gives 1111 and the label "MEDIA".
    m_anioMedia = m_modoCampania == 1 ? m_anioSeleccion : short(1111);
    m_lblNprovin->setText(m_cmbMProvincias->currentText());
    m_lblNtermin->setText(QStringLiteral(" ~ PROVINCIAL"));
    m_lblNanio->setText(m_anioMedia == 1111 ? QStringLiteral("MEDIA") : QString::number(m_anioMedia));
    m_txtIdentificacion2->setText(m_txtIdentificacion1->text());
    m_lblNCodigo->setText(codigo);
    // Remembers which code may be saved without asking. It is empty for a new configuration, so
    // guarda asks before replacing one that already has that code.
    m_codigoGuardado = m_optNueva[0]->isChecked() ? codigo : QString();
    m_txtMinParcelas2->setText(m_txtMinParcelas1->text());
    m_pila->setCurrentIndex(0);
    habilitaControles(true);
    llenaLista();
}

// The toolbar's campaign combo can be changed only when several campaigns are allowed; with a
// single one it is locked.
void frmParcMed::modoCampania(int indice)
{
    m_modoCampania = indice;
    m_cmbAnios->setEnabled(indice == 0);
}

// Carries the panel's campaign over to the toolbar combo. The handler is called by hand because
// the change comes from code.
void frmParcMed::campaniaMedia()
{
    if (m_cmbMAnios->currentIndex() < 0)
        return;
    m_anioMedia = Anio4(m_cmbMAnios->currentText());
    SeleccionaEnLista(true, m_cmbAnios, m_cmbMAnios->currentText(), 0);
    campaniaSeleccion();
}

void frmParcMed::campaniaSeleccion()
{
    if (m_cmbAnios->currentIndex() < 0)
        return;
    const short y = Anio4(m_cmbAnios->currentText());
    // Avoids reloading towns or values for the same year. During carga it also ends the first call
    // early, as Mostrar has already set m_anioSeleccion.
    if (y == m_anioSeleccion)
        return;
    m_anioSeleccion = y;
    if (m_cmbProvincias->currentIndex() >= 0)
        provinciaCriterio();
}

// Switches between one province (1) and several (0). With one, the criterion province is locked to
// the panel's; with several, the panel's combo is locked on the regional entry and the criterion
// province is free.
void frmParcMed::modoZona(int indice)
{
    m_modoZona = indice;
    if (indice == 1) {
        // The index is tested separately because with nothing selected the data converts to 0,
        // which would pass for a province.
        if (m_cmbMProvincias->currentData().toInt() < 0 || m_cmbMProvincias->currentIndex() < 0) {
            // Chooses the first real province: entry 0, or entry 1 if entry 0 is the regional one
            // and there is another. If the regional entry is the only one, it stays selected.
            const int i = m_cmbMProvincias->itemData(0).toInt() < 0 && m_cmbMProvincias->count() >= 2 ? 1 : 0;
            m_cmbMProvincias->setCurrentIndex(m_cmbMProvincias->count() > 0 ? i : -1);
            provinciaMedia();
        }
        m_cmbProvincias->setEnabled(false);
        m_cmbMProvincias->setEnabled(true);
    } else {
        m_cmbProvincias->setEnabled(true);
        SeleccionaEnLista(true, m_cmbMProvincias, QStringLiteral(" ~ REGIONAL"), 0);
        provinciaMedia();
        m_cmbMProvincias->setEnabled(false);
    }
}

void frmParcMed::provinciaMedia()
{
    const int i = m_cmbMProvincias->currentIndex();
    if (i < 0)
        return;
    // Read before the combo is changed, so that the towns or values are reloaded only if the
    // criterion province really moves.
    const int antes = m_cmbProvincias->currentIndex();
    const int j = m_cmbProvincias->findText(m_cmbMProvincias->currentText());
    if (j >= 0)
        m_cmbProvincias->setCurrentIndex(j);
    // Updated even when the criterion combo has no such entry. The regional entry has data -1 and
    // so gives "-1", the value that is saved for several provinces.
    m_codProvMedia = Dos(m_cmbMProvincias->itemData(i).toInt());
    if (j >= 0 && j != antes)
        provinciaCriterio();
}

// 1 filters by town and 2 by a parcel field. provinciaCriterio already refreshes whichever
// applies; when the province is locked, only the part that depends on the new choice is refreshed.
void frmParcMed::tipoCriterio(int indice)
{
    m_tipoCriterio = indice;
    m_fraCriterio[1]->setVisible(indice == 2);
    if (m_cmbProvincias->isEnabled())
        provinciaCriterio();
    else if (indice == 1)
        terminoCriterio();
    else
        datoCriterio();
}

void frmParcMed::provinciaCriterio()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0)
        return;
    m_codProvCriterio = Dos(m_cmbProvincias->itemData(i).toInt());
    if (m_tipoCriterio == 1) {
        // The town name is kept so that the same town can be selected again after the list is
        // refilled, if it is still there.
        const QString antes = m_cmbTerminos->currentText();
        m_cmbTerminos->clear();
        Tolera([&] {
            // Year 0 is passed when several campaigns are allowed, in place of a particular
            // campaign.
            LlenaComboTerminosParc(*BDr, ListaDe(m_cmbTerminos), m_codProvCriterio,
                                   m_modoCampania == 1 ? m_anioSeleccion : short(0), QStringLiteral("SIEMPRE"), false,
                                   0);
        });
        if (m_cmbTerminos->count() > 0) {
            SeleccionaEnLista(true, m_cmbTerminos, antes, 0);
            terminoCriterio();
        }
    } else {
        datoCriterio();
    }
}

void frmParcMed::terminoCriterio()
{
    const int i = m_cmbTerminos->currentIndex();
    if (i < 0)
        return;
    const int n = m_cmbTerminos->itemData(i).toInt();
    // Makes a code of three characters. Adding 1000 supplies the leading zeros: 7 gives 1007 and
    // then "007". Negative numbers keep their sign and two digits: -5 gives -1005, then "05" and
    // finally "-05".
    m_codTermCriterio = n > 0 ? QString::number(n + 1000).right(3) : QStringLiteral("-") + QString::number(n - 1000).right(2);
}

// Lists the values of the chosen field, named from the combo's number: 3 gives "DATO3". The
// earlier value is selected again if it is still listed.
void frmParcMed::datoCriterio()
{
    if (m_cmbDatParc->count() == 0)
        return;
    const QString antes = m_cmbCriterio->currentText();
    m_cmbCriterio->clear();
    Tolera([&] {
        LlenaComboValoresDatoParc(*BDr, ListaDe(m_cmbCriterio),
                                  QStringLiteral("DATO") + QString::number(m_cmbDatParc->currentData().toInt()),
                                  m_codProvCriterio, QString(), m_anioSeleccion);
    });
    SeleccionaEnLista(true, m_cmbCriterio, antes, 0);
}

// Reads the parcels and their marks again and rebuilds the rows. A read failure leaves both
// m_parcelas and the list empty, so the two stay in step.
void frmParcMed::llenaLista()
{
    // The items belong to the list from the moment they are created, so setting their check state
    // emits itemChanged. Without this flag marcaItem would write each mark back to the database
    // during loading.
    m_llenando = true;
    m_lstParcelas->clear();
    try {
        m_parcelas = ParcelasDeMedia(*BDr, m_modoCampania == 1 ? m_anioMedia : short(0),
                                     m_modoZona == 1 ? m_codProvMedia : QString());
    } catch (const std::exception &) {
        AnotaFallo();
        m_parcelas.clear();
    }
    for (int i = 0; i < m_parcelas.size(); ++i) {
        auto *it = new QListWidgetItem(m_parcelas[i].Texto, m_lstParcelas);
        // Each row carries its index in m_parcelas, which marcaItem and eliminaMarcadas use to
        // find the parcel. Replacing m_parcelas without rebuilding the rows would leave these
        // indexes pointing at other parcels.
        it->setData(Qt::UserRole, i);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(m_parcelas[i].Marcada ? Qt::Checked : Qt::Unchecked);
    }
    m_llenando = false;
}

void frmParcMed::marcaItem(QListWidgetItem *it)
{
    if (m_llenando || !it)
        return;
    const int i = it->data(Qt::UserRole).toInt();
    if (i < 0 || i >= m_parcelas.size())
        return;
    // A reference, so the mark changes in m_parcelas as well as in the database, where -1 stands
    // for marked and 0 for unmarked.
    ParcelaDeMedia &p = m_parcelas[i];
    p.Marcada = it->checkState() == Qt::Checked;
    Tolera([&] { MarcaParcela(*BDr, p.CodProvincia, p.CodTermino, p.Anio, p.CodParcela, p.Marcada ? -1 : 0); });
}

// The label is filled only by aceptaPanel, so this becomes true with the first accepted
// configuration and stays true while the panel is open again.
bool frmParcMed::configuracionAceptada() const
{
    return !m_lblNCodigo->text().trimmed().isEmpty();
}

// Marks or unmarks in bulk the parcels that meet the criterion, or those that do not when
// diferente is true. The province and campaign of the criterion go along as filters.
void frmParcMed::marcaCriterio(bool diferente, bool marca)
{
    if (m_txtIdentificacion2->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARMED02")), Mensajes::vbExclamation);
        return;
    }
    const bool porTermino = m_tipoCriterio == 1;
    // A town is compared by its code in CODTERMINO, while a parcel field is compared by the text
    // shown in the value combo.
    const QString campo = porTermino ? QStringLiteral("CODTERMINO")
                                     : QStringLiteral("DATO") + QString::number(m_cmbDatParc->currentData().toInt());
    const QString valor = porTermino ? m_codTermCriterio : m_cmbCriterio->currentText();
    try {
        MarcaParcelasCriterio(*BDr, diferente ? QStringLiteral("NOIgual") : QStringLiteral("Igual"), m_codProvCriterio,
                              QString(), m_anioSeleccion, campo, valor, QString(), marca ? -1 : 0);
    } catch (const std::exception &e) {
        AnotaFallo();
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
    // The change was made in the database and not in the rows, so the list is read again, also
    // after a failure, to show the marks as they are stored.
    llenaLista();
}

void frmParcMed::marcaTodas(bool marca)
{
    const QString verbo = marca ? QStringLiteral("Marcar") : QStringLiteral("Desmarcar");
    if (Mensajes::MsgBox(QStringLiteral("¿") + verbo + QStringLiteral(" todas en lista?"),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // Each row whose state changes emits itemChanged, and marcaItem then stores that mark. This is
    // why m_llenando must not be raised here.
    for (int i = 0; i < m_lstParcelas->count(); ++i)
        m_lstParcelas->item(i)->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
    setFocus();
}

// Returns 1 to go ahead with saving, 0 if the user declines and -1 if the description is missing.
// With preguntar false the question is skipped but the description is still checked.
int frmParcMed::preguntaGuardar(bool preguntar)
{
    if (preguntar
        && Mensajes::MsgBox(QStringLiteral("¿Guardar configuración de la parcela media actual?"),
                            Mensajes::vbQuestion | Mensajes::vbYesNo)
               == Mensajes::vbNo)
        return 0;
    if (m_txtIdentificacion2->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARMED01")), Mensajes::vbExclamation);
        return -1;
    }
    return 1;
}

// Returns true only once the configuration is stored. A declined replacement or a database error
// gives false, which done uses to keep the dialog open.
bool frmParcMed::guarda()
{
    ConfiguracionMedia c;
    c.Codigo = m_txtCodigo->text().trimmed();
    c.Descripcion = m_txtIdentificacion2->text();
    c.CodProvincia = m_codProvMedia;
    c.Anio = m_anioMedia;
    // A blank box leaves MinParcelas unset instead of storing 0.
    if (!m_txtMinParcelas2->text().trimmed().isEmpty())
        c.MinParcelas = m_txtMinParcelas2->text().trimmed().toInt();
    try {
        // Asks only when the code is not the one last opened or saved. Reopening "PM1" and saving
        // it raises no question, but a new configuration given the existing code "PM1" does, with
        // No as the default button.
        if (c.Codigo != m_codigoGuardado && ExisteConfiguracionMedia(*BDr, c.Codigo)
            && Mensajes::MsgBox(QStringLiteral("Ya existe una configuración de parcela media con el código ") + c.Codigo
                                    + QStringLiteral(". ¿Reemplazarla?"),
                                Mensajes::vbQuestion | Mensajes::vbYesNo | Mensajes::vbDefaultButton2)
                   != Mensajes::vbYes)
            return false;
        GuardaConfiguracionMedia(*BDr, c);
        // From now on this code counts as the current one, so saving again does not ask about
        // replacement.
        m_codigoGuardado = c.Codigo;
        return true;
    } catch (const std::exception &e) {
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("No se ha podido guardar la configuración: ") + QString::fromUtf8(e.what()),
                         Mensajes::vbExclamation);
        return false;
    }
}

void frmParcMed::guardar()
{
    if (!configuracionAceptada()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela media seleccionada "));
        return;
    }
    if (preguntaGuardar(false) == 1)
        guarda();
}

void frmParcMed::eliminar()
{
    const QString codigo = m_txtCodigo->text().trimmed();
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar configuración de la parcela media: ") + QStringLiteral("\r")
                             + m_txtIdentificacion1->text() + QStringLiteral(" - ") + codigo + QStringLiteral("?"),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    try {
        EliminaConfiguracionMedia(*BDr, codigo);
    } catch (const std::exception &e) {
        AnotaFallo();
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
    // Reopens the panel on the saved configurations, which reads their list again, after a success
    // as well as after a failure.
    abrePanel(0);
}

// Gathers the parameters, runs the calculation with a wait cursor and reports the outcome.
// Controls are disabled meanwhile so that no second command starts from the toolbar or menus.
void frmParcMed::calcular()
{
    if (m_lstParcelas->count() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas seleccionadas"));
        return;
    }
    habilitaControles(false);
    ParametrosMedia p;
    p.Config.Codigo = m_txtCodigo->text().trimmed();
    p.Config.Descripcion = m_txtIdentificacion1->text();
    p.Config.CodProvincia = m_codProvMedia;
    p.Config.Anio = m_anioMedia;
    p.UnaCampania = m_modoCampania == 1;
    p.UnaProvincia = m_modoZona == 1;
    // Position in the interval combo: 0 is Sunday to Saturday, 1 Monday to Sunday, and so on up to
    // 6 for Friday to... the last entry. With nothing selected the index is -1 and becomes 0.
    p.Patron = short(std::max(0, m_cmbIntervalo->currentIndex()));
    // A blank box converts to 0, that is, no minimum number of samples is asked for.
    p.Minimo = m_txtMinParcelas2->text().trimmed().toInt();
    m_fraProgreso->setVisible(true);
    ProgresoVentana avance;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    short r = 0;
    QString fallo;
    try {
        // The callback receives the name of the sampling being worked on, shows it and advances
        // the progress. An exception is turned into text so that the cursor and the progress box
        // are always put back before a message appears.
        r = CalculaParcelaMedia(
            *BDr, p,
            [&](const QString &tipo) {
                m_lblMuestreo->setText(tipo);
                avance.Avanza();
            },
            avance);
    } catch (const std::exception &e) {
        AnotaFallo();
        fallo = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    m_fraProgreso->setVisible(false);
    if (!fallo.isEmpty())
        Mensajes::MsgBox(QStringLiteral("No se ha podido elaborar la Parcela Media; se mantiene la anterior.")
                             + QStringLiteral("\r") + fallo,
                         Mensajes::vbExclamation);
    else if (r != 1)
        Mensajes::MsgBox(QStringLiteral("No se ha podido Abrir la nueva Parcela Media"), Mensajes::vbExclamation);
    else
        Mensajes::MsgBox(QStringLiteral("Parcela Media elaborada"), Mensajes::vbInformation);
    habilitaControles(true);
    // Set in all three outcomes above, so Mostrar reports that a calculation was run. A later
    // deletion replaces it with 99.
    m_resultado = 1;
}

void frmParcMed::eliminaMarcadas()
{
    // Deleting parcel-campaigns with all their records is the database
    // owner's command.
    if (!PuertaClaveBD())
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar parcelas seleccionadas?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // Collects the parcels from the check boxes and hands them over in a single call. value()
    // gives a default parcel for an index out of range instead of failing.
    QList<ParcelaDeMedia> marcadas;
    for (int i = 0; i < m_lstParcelas->count(); ++i)
        if (m_lstParcelas->item(i)->checkState() == Qt::Checked)
            marcadas << m_parcelas.value(m_lstParcelas->item(i)->data(Qt::UserRole).toInt());
    try {
        EliminaParcelasDeMedia(*BDr, marcadas);
    } catch (const std::exception &e) {
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("Error al eliminar las parcelas") + QStringLiteral("\r")
                             + QStringLiteral("No se ha eliminado ninguna parcela.") + QStringLiteral("\r")
                             + QString::fromUtf8(e.what()),
                         Mensajes::vbExclamation);
        return;
    }
    Mensajes::MsgBox(QStringLiteral("Parcelas eliminadas"));
    // Set before reject because Mostrar reads it as soon as exec returns. The close can still be
    // held back by done, and the value is kept in that case.
    m_resultado = 99;
    reject();
}

// Double-clicking the parcels group reveals the delete button, which stays visible from then on.
// The event is still passed to the base class and not consumed.
bool frmParcMed::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_fraOpcion && e->type() == QEvent::MouseButtonDblClick)
        m_cmdEliminarSelecc->setVisible(true);
    return QDialog::eventFilter(o, e);
}

// Accepting, rejecting, Escape and the window's close button all arrive here. Returning without
// calling QDialog::done keeps the dialog open.
void frmParcMed::done(int r)
{
    if (!m_cerrando && configuracionAceptada()) {
        // -1 means that the description is missing, so the user is sent back to fill it in. 0
        // closes without saving, and 1 closes only if guarda succeeds.
        const int g = preguntaGuardar(true);
        if (g == -1)
            return;
        if (g == 1 && !guarda())
            return;
    }
    // Set once closing is decided, so that another call to done does not ask again.
    m_cerrando = true;
    if (BDr) {
        // Called while the marks made in this dialog are still in the database; Restaura comes
        // after it, as the counterpart of the Guarda in Mostrar.
        m_marcas.AnotaPropias(*BDr);
        m_marcas.Restaura(*BDr);
    }
    QDialog::done(r);
}
