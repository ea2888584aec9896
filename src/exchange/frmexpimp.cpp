/*
 * Lets the user pick parcels of one year and then export them to a database file, optionally
 * mailed, or print their cards. Mostrar keeps the request, carga fills the controls, and exec runs
 * the dialog. A criterion (all, by municipality, by a parcel datum) fills the list of found
 * parcels, from which anade copies entries to the selection. That selection is held three times,
 * in m_lstSelecc, m_sel and m_claves, which must change together. The print panel and both export
 * paths work from m_sel; in VORN mode exportaVORN rebuilds it for each province.
 */
#include "frmexpimp.h"

#include "exportacion.h"
#include "exportafuera_ventanas.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/progreso_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/datosparcela.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "model/llenaparcelas.h"
#include "platform/ajuste.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "reports/panelfichas.h"
#include "startup/compruebaversion.h"
#include "workwindow/cursorespera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

using namespace Globales;

namespace {

// Settings remembered between exports: the sender entity, the last folder used and the last
// recipient address.
const Ajuste<QString> EntidadRemit{AjustesParvel::SeccionCultivo, QStringLiteral("EntidadRemit")};
const Ajuste<QString> DefPathComExport{AjustesParvel::SeccionCultivo, QStringLiteral("defPathComExport")};
const Ajuste<QString> DefEmailExport{AjustesParvel::SeccionCultivo, QStringLiteral("defEmailExport")};

const QString PreguntaEntidad = QStringLiteral("No hay un nombre de entidad remitente predeterminado para los ficheros "
                                               "exportados. ¿Asignar uno ahora?");

// The municipality code of a combo's item datum: 7 gives "007", -11 "-11".
QString CodigoTermino(int n)
{
    // Adding 1000 supplies the leading zeros: 7 becomes 1007, whose last three digits are "007".
    // Only three digits survive, so n must stay below 1000.
    if (n > 0)
        return QString::number(n + 1000).right(3);
    // The same trick for negative codes, with two digits after the sign: -5 becomes -1005 and
    // gives "-05". Zero also comes here and gives "-00".
    return QStringLiteral("-") + QString::number(n - 1000).right(2);
}

// Bounds-checked access: an index outside the list yields an empty string instead of an invalid
// read.
QString texto(const QStringList &l, int i)
{
    return i >= 0 && i < l.size() ? l[i] : QString();
}

} // namespace

frmExpImp::frmExpImp(QWidget *parent) : QDialog(parent)
{
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
    // close box asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();
}

frmExpImp::~frmExpImp() = default;

// Builds all the controls once, for every mode; carga later shows the group that the mode needs.
// The combos and radio buttons are connected through activated and clicked, which changes made by
// code do not emit, so code that sets a choice must also call its handler.
void frmExpImp::construye()
{
    // The card preview, in print mode, stands right of the rest.
    auto *fuera = new QHBoxLayout(this);
    auto *raiz = new QVBoxLayout;
    fuera->addLayout(raiz);

    auto *frame1 = new QGroupBox;
    {
        auto *h = new QHBoxLayout(frame1);
        m_lblAnios = new QLabel;
        m_lblAnio = new QLabel;
        m_lblAnio->setObjectName(QStringLiteral("lblAño"));
        QFont negrita = m_lblAnio->font();
        negrita.setBold(true);
        m_lblAnio->setFont(negrita);
        h->addWidget(m_lblAnios);
        h->addWidget(m_lblAnio);
        h->addSpacing(20);
        const char *textos[3] = {"Todas", "Por Términos", "Por otros criterios"};
        for (int i = 0; i < 3; ++i) {
            m_optCriterio[i] = new QRadioButton(QString::fromUtf8(textos[i]));
            m_optCriterio[i]->setObjectName(QStringLiteral("optCriterio%1").arg(i));
            connect(m_optCriterio[i], &QRadioButton::clicked, this, [this, i] { cambiaCriterio(i); });
            h->addWidget(m_optCriterio[i]);
        }
        h->addStretch();
    }
    raiz->addWidget(frame1);

    auto *criterios = new QHBoxLayout;
    // One frame per criterion, so that the radio button's index also selects its frame. Frame 0
    // has no controls and is never shown; it keeps the indexes aligned.
    for (int i = 0; i < 3; ++i) {
        m_fraCriterio[i] = new QGroupBox;
        m_fraCriterio[i]->setObjectName(QStringLiteral("fraCriterio%1").arg(i));
        m_fraCriterio[i]->hide();
        criterios->addWidget(m_fraCriterio[i], 1);
    }
    {
        auto *g = new QGridLayout(m_fraCriterio[1]);
        m_cmbProvincias = new QComboBox;
        m_cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));
        m_cmbTerminos = new QComboBox;
        m_cmbTerminos->setObjectName(QStringLiteral("cmbTerminos"));
        for (QComboBox *c : {m_cmbProvincias, m_cmbTerminos})
            c->setMinimumWidth(260);
        g->addWidget(new QLabel(QStringLiteral("Provincia: ")), 0, 0);
        g->addWidget(m_cmbProvincias, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Término")), 1, 0);
        g->addWidget(m_cmbTerminos, 1, 1);
        connect(m_cmbProvincias, &QComboBox::activated, this, [this] { eligeProvincia(); });
        connect(m_cmbTerminos, &QComboBox::activated, this, [this] { eligeTermino(); });
    }
    {
        auto *g = new QGridLayout(m_fraCriterio[2]);
        m_cmbDatParc = new QComboBox;
        m_cmbDatParc->setObjectName(QStringLiteral("cmbDatParc"));
        m_cmbCriterio = new QComboBox;
        m_cmbCriterio->setObjectName(QStringLiteral("cmbCriterio"));
        for (QComboBox *c : {m_cmbDatParc, m_cmbCriterio})
            c->setMinimumWidth(260);
        m_lblCriterio3 = new QLabel(QStringLiteral("Criterio búsqueda:"));
        m_lblCriterio3->setObjectName(QStringLiteral("lblCriterio3"));
        g->addWidget(new QLabel(QStringLiteral("Dato parcela:")), 0, 0);
        g->addWidget(m_cmbDatParc, 0, 1);
        g->addWidget(m_lblCriterio3, 1, 0);
        g->addWidget(m_cmbCriterio, 1, 1);
        connect(m_cmbDatParc, &QComboBox::activated, this, [this] { eligeDato(); });
        connect(m_cmbCriterio, &QComboBox::activated, this, [this] { eligeValor(); });
    }
    raiz->addLayout(criterios);

    m_fraExpotar = new QGroupBox(QStringLiteral("Seleccion de Parcelas "));
    m_fraExpotar->setObjectName(QStringLiteral("fraExpotar"));
    {
        auto *g = new QGridLayout(m_fraExpotar);
        m_lblEncontradas = new QLabel(QStringLiteral("Parcelas encontradas"));
        m_lblEncontradas->setObjectName(QStringLiteral("lblEncontradas"));
        g->addWidget(m_lblEncontradas, 0, 0);
        m_label2 = new QLabel(QStringLiteral("Parcelas seleccionadas"));
        m_label2->setObjectName(QStringLiteral("Label2"));
        g->addWidget(m_label2, 0, 2);
        m_lstParcelas = new QListWidget;
        m_lstParcelas->setObjectName(QStringLiteral("lstParcelas"));
        m_lstSelecc = new QListWidget;
        m_lstSelecc->setObjectName(QStringLiteral("lstSelecc"));
        for (QListWidget *l : {m_lstParcelas, m_lstSelecc})
            l->setMinimumSize(400, 260);
        // A double click makes its row the current one first, and anade works on the current row.
        connect(m_lstParcelas, &QListWidget::itemDoubleClicked, this, [this] { anade(); });
        g->addWidget(m_lstParcelas, 1, 0);
        g->addWidget(m_lstSelecc, 1, 2);
        auto *botones = new QVBoxLayout;
        botones->addStretch();
        const auto boton = [&](QPushButton *&b, const char *nombre, const char *texto, const char *ayuda) {
            b = new QPushButton(QString::fromUtf8(texto));
            b->setObjectName(QString::fromLatin1(nombre));
            b->setToolTip(QString::fromUtf8(ayuda));
            b->setFixedWidth(44);
            // Push buttons in a dialog are auto-default otherwise, and Enter could then trigger
            // one of these.
            b->setAutoDefault(false);
            botones->addWidget(b);
        };
        boton(m_cmdAdd, "cmdAdd", ">", "Añadir la parcela a la selección");
        boton(m_cmdAddTodos, "cmdAddTodos", ">>", "Añadir todas las parcelas encontradas");
        boton(m_cmdDel, "cmdDel", "<", "Quitar la parcela de la selección");
        boton(m_cmdDelTodos, "cmdDelTodos", "<<", "Quitar todas las parcelas seleccionadas");
        botones->addStretch();
        g->addLayout(botones, 1, 1);
        connect(m_cmdAdd, &QPushButton::clicked, this, [this] { anade(); });
        connect(m_cmdAddTodos, &QPushButton::clicked, this, [this] { anadeTodas(); });
        connect(m_cmdDel, &QPushButton::clicked, this, [this] { quita(); });
        connect(m_cmdDelTodos, &QPushButton::clicked, this, [this] { quitaTodas(); });
    }
    raiz->addWidget(m_fraExpotar, 1);

    m_fraModo0 = new QGroupBox;
    m_fraModo0->setObjectName(QStringLiteral("fraModo0"));
    {
        auto *g = new QGridLayout(m_fraModo0);
        m_chkClima = new QCheckBox(QStringLiteral("Exportar datos Climáticos de la campaña"));
        m_chkClima->setObjectName(QStringLiteral("chkClima"));
        m_chkListasyMA = new QCheckBox(QStringLiteral("Exportar Listas, Productos y M. Activas"));
        m_chkListasyMA->setObjectName(QStringLiteral("chkListasyMA"));
        m_chkAgendayCE = new QCheckBox(
            QStringLiteral("Exportar datos Explotaciones, Cuadernos, Agenda, Maquinaria y revisiones"));
        m_chkAgendayCE->setObjectName(QStringLiteral("chkAgendayCE"));
        g->addWidget(m_chkClima, 0, 0);
        g->addWidget(m_chkListasyMA, 1, 0);
        g->addWidget(m_chkAgendayCE, 2, 0);
        m_cmdConfigEmail = BotonComando(nullptr, QStringLiteral("Remitente"));
        m_cmdConfigEmail->setObjectName(QStringLiteral("cmdConfigEmail"));
        m_cmdTerminar = BotonComando(nullptr, QStringLiteral("Exportar"));
        m_cmdTerminar->setObjectName(QStringLiteral("cmdTerminar1"));
        m_cmdMultiExpVORN = BotonComando(nullptr, QStringLiteral("Exportar/Enviar parcelas VORN"));
        m_cmdMultiExpVORN->setObjectName(QStringLiteral("cmdMultiExpVORN"));
        // Shown by carga in VORN mode only.
        m_cmdMultiExpVORN->hide();
        auto *h = new QHBoxLayout;
        h->addWidget(m_cmdConfigEmail);
        h->addWidget(m_cmdTerminar);
        h->addWidget(m_cmdMultiExpVORN);
        h->addStretch();
        g->addLayout(h, 3, 0);
        connect(m_cmdConfigEmail, &QPushButton::clicked, this, [this] { PideEntidadRemitente(); });
        // The argument tells exporta which path to take: 1 is the ordinary export of the
        // selection, 2 comes from exportaVORN.
        connect(m_cmdTerminar, &QPushButton::clicked, this, [this] { exporta(1); });
        connect(m_cmdMultiExpVORN, &QPushButton::clicked, this, [this] { exportaVORN(); });
    }
    m_fraModo0->hide();
    raiz->addWidget(m_fraModo0);
    m_fraModo1 = new PanelFichas;
    m_fraModo1->hide();
    raiz->addWidget(m_fraModo1);
    // The preview belongs to the panel but goes into the outer layout, beside the column with
    // everything else.
    fuera->addWidget(m_fraModo1->Previa(), 1);

    m_fraModo2 = new QGroupBox;
    m_fraModo2->setObjectName(QStringLiteral("fraModo2"));
    {
        auto *h = new QHBoxLayout(m_fraModo2);
        m_cmdExpQuenaro = BotonComando(nullptr, QStringLiteral("Exportar"));
        m_cmdExpQuenaro->setObjectName(QStringLiteral("cmdExpQuenaro"));
        h->addWidget(m_cmdExpQuenaro);
        h->addStretch();
        // The lambda reads BDie, the year and the selection when the button is clicked, so it sees
        // their values of that moment.
        connect(m_cmdExpQuenaro, &QPushButton::clicked, this,
                [this] { ExportaQuenaro(this, *BDie, m_anio, m_sel); });
    }
    m_fraModo2->hide();
    raiz->addWidget(m_fraModo2);

    m_lblAvisoExpVORN = new QLabel;
    m_lblAvisoExpVORN->setObjectName(QStringLiteral("lblAvisoExpVORN"));
    m_lblAvisoExpVORN->setWordWrap(true);
    m_lblAvisoExpVORN->hide();
    raiz->addWidget(m_lblAvisoExpVORN);

    auto *pie = new QHBoxLayout;
    // Takes the focus at the start of the list and help handlers, so that it does not stay on the
    // button just pressed.
    m_cmdDummy = BotonFoco();
    pie->addWidget(m_cmdDummy);
    pie->addStretch();
    m_cmdAyuda = BotonComando(nullptr, QStringLiteral("Ayuda"));
    m_cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    m_cmdCancelar = BotonComando(nullptr, QStringLiteral("Salir"));
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton *b : {m_cmdAyuda, m_cmdCancelar}) {
        b->setMinimumWidth(100);
        pie->addWidget(b);
    }
    connect(m_cmdAyuda, &QPushButton::clicked, this, [this] { ayuda(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    raiz->addLayout(pie);
}

bool frmExpImp::esVORN() const
{
    return m_modo == QLatin1String("Exportar") && m_tablaFicha == QLatin1String("VORN");
}

// Number of the datum column named by CampoCodVORN: "DATO12" gives 12. An empty name, another
// prefix or a tail that is no number gives -1, which the callers compare with the numbers in the
// datum combo.
int frmExpImp::numeroCampoVORN() const
{
    if (!CampoCodVORN.startsWith(QLatin1String("DATO"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = CampoCodVORN.mid(4).toInt(&ok);
    return ok ? n : -1;
}

bool frmExpImp::imprimir() const
{
    return m_modo == QLatin1String("Imprimir");
}

// Converts the selection to the form the card panel takes. The panel receives it as a callback, so
// each call reflects the selection at that time.
QList<ParcelaFicha> frmExpImp::parcelasFichas() const
{
    QList<ParcelaFicha> r;
    for (const clParametros &p : m_sel)
        r << ParcelaFicha{p.CodProv, p.CodTerm, p.CodTCat, p.CodParc, p.NomParc};
    return r;
}

// BDie must be set before this call, since carga dereferences it. The dialog is filled completely
// before exec shows it, and the call returns when it closes.
void frmExpImp::Mostrar(const QString &Modo, const QString &Provincia, const QString &Termino, short Anio,
                        const QString &TablaFicha)
{
    m_modo = Modo;
    m_provincia = Provincia;
    m_termino = Termino;
    m_anio = Anio;
    m_tablaFicha = TablaFicha;
    carga();
    exec();
}

// Prepares the dialog for the values Mostrar has stored. The order matters: provinces come before
// municipalities, the datum combo before the criterion that reads it, and the selection is emptied
// at the end.
void frmExpImp::carga()
{
    m_primeraActivacion = true;
    m_lblAnios->setText(EtiqCampaniaCorta);
    const QString icono = QStringLiteral(":/") + CultivoRecursos + QStringLiteral("I");
    // With no resource name the path would be just ":/I", so the icon is set only for a named
    // resource that exists.
    if (!CultivoRecursos.isEmpty() && QFile::exists(icono))
        setWindowIcon(QIcon(icono));
    m_etiqAnio = m_anio == 1111 ? QStringLiteral("MEDIO") : EtiquetaCampania(QString::number(m_anio));
    if (imprimir()) {
        m_fraExpotar->setTitle(QStringLiteral("Seleccion de Parcelas  a Imprimir"));
        m_fraModo1->BDie = BDie;
        // The panel gets a callback for the parcels, not a copy, because the selection is still
        // empty at this point.
        m_fraModo1->Inicia(m_anio, m_tablaFicha, [this] { return parcelasFichas(); }, m_lstSelecc, m_label2);
        m_fraModo1->show();
        setWindowTitle(QStringLiteral("Parvel: Fichas muestreos"));
    } else {
        m_fraExpotar->setTitle(QStringLiteral("Seleccion de Parcelas a Exportar"));
        setWindowTitle(QLatin1Char(' ') + m_modo + QStringLiteral(" Datos Parcelas Año") + m_etiqAnio);
        // Exactly one of the two export groups is visible, depending on whether the table is
        // "Quenaro".
        m_fraModo0->setVisible(m_tablaFicha != QLatin1String("Quenaro"));
        m_fraModo2->setVisible(m_tablaFicha == QLatin1String("Quenaro"));
    }
    m_lblAnio->setText(m_etiqAnio);
    m_optCriterio[0]->setText(QStringLiteral("Todas ") + m_etiqAnio);
    m_chkClima->setChecked(false);
    m_chkListasyMA->setChecked(true);
    m_chkAgendayCE->setChecked(false);

    CursorEspera espera;
    try {
        LlenaComboProvinciasParc(*BDie, ListaDe(m_cmbProvincias), m_anio, true, false, -1);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // The caller's province and municipality, each running its handling.
    SeleccionaEnLista(true, m_cmbProvincias, m_provincia, 0);
    const QString termino = m_termino;
    eligeProvincia();
    if (SeleccionaEnLista(true, m_cmbTerminos, termino, 0) >= 0 && m_cmbTerminos->count() > 0)
        eligeTermino();
    try {
        LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"),
                              QStringLiteral("CAMPOEXPORTA"), QString());
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // VORN export: the options for lists and for agenda data are switched off and locked, and the
    // datum combo is placed on the VORN column. This has to precede cambiaCriterio(2), whose
    // eligeDato reads the combo's current entry.
    if (esVORN()) {
        m_cmdMultiExpVORN->show();
        for (QCheckBox *c : {m_chkAgendayCE, m_chkListasyMA}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        m_lblAvisoExpVORN->setText(LeeLiteral2(QStringLiteral("MsgExpVORN2"), 1) + QLatin1Char('\n')
                                   + LeeLiteral2(QStringLiteral("MsgExpVORN2"), 2));
        m_lblAvisoExpVORN->show();
        const int n = numeroCampoVORN();
        for (int i = 0; i < m_cmbDatParc->count(); ++i)
            if (m_cmbDatParc->itemData(i).toInt() == n) {
                m_cmbDatParc->setCurrentIndex(i);
                break;
            }
    } else if (!imprimir() && !CampoCodVORN.isEmpty()) {
        m_lblAvisoExpVORN->setText(LeeLiteral2(QStringLiteral("MsgExpVORN"), 1));
        m_lblAvisoExpVORN->show();
    }
    // cambiaCriterio first hides the frame of the old criterion, so m_criterio needs a valid index
    // before the call.
    m_criterio = 1;
    {
        const QSignalBlocker b(m_optCriterio[2]);
        m_optCriterio[2]->setChecked(true);
    }
    // Checking the button in code does not run its handler; this call shows the frame and fills
    // the list of found parcels.
    cambiaCriterio(2);
    // Row k of the list, m_sel[k] and its key in m_claves describe the same parcel, so all three
    // are emptied together.
    m_lstSelecc->clear();
    m_sel.clear();
    m_claves.clear();
}

void frmExpImp::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    activacion();
}

// Work for when the dialog appears, called from showEvent and thus after carga.
void frmExpImp::activacion()
{
    // The flag is global, so the correction is tried once and not on every opening. It is set even
    // after a failure, which is logged and not retried.
    if (!EstadoBDActualizada) {
        CursorEspera espera;
        if (NoCultivoActual == 0 && BDie) {
            try {
                CorrigeMuestreosAlgodon(*BDie, 0);
            } catch (const std::exception &) {
                AnotaFallo();
            }
        }
        EstadoBDActualizada = true;
    }
    // In VORN mode the criterion is fixed, so the user cannot change it. exportaVORN still moves
    // the combo from code, which a disabled frame does not prevent. carga sets the flag again, so
    // this runs once for each Mostrar.
    if (esVORN() && m_primeraActivacion) {
        for (QRadioButton *o : m_optCriterio)
            o->setEnabled(false);
        m_fraCriterio[2]->setEnabled(false);
    }
    m_primeraActivacion = false;
}

// Switches the visible frame and refills the found parcels by the new criterion. m_criterio is
// updated before the handlers run, since eligeTermino and llenaListaEncontradas depend on it.
void frmExpImp::cambiaCriterio(int indice)
{
    m_fraCriterio[m_criterio]->hide();
    m_criterio = indice;
    m_fraCriterio[indice]->setVisible(indice != 0);
    if (indice == 1)
        eligeTermino();
    else if (indice == 2)
        eligeDato();
    else {
        // Without a field the query is limited by the year alone.
        llenaListaEncontradas(QString(), QString());
        m_lblEncontradas->setText(QStringLiteral("Todas en campaña ") + m_lblAnio->text() + QStringLiteral(" (")
                                  + QString::number(m_lstParcelas->count()) + QStringLiteral(" parcelas)"));
    }
}

// Refills the municipalities of the chosen province and moves to the first one. Index 1 of
// m_codProv belongs to the criterion by municipality, and anade reads it from there.
void frmExpImp::eligeProvincia()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0)
        return;
    m_codProv[1] = RellenaCeros(short(m_cmbProvincias->itemData(i).toInt()), 2);
    try {
        LlenaComboTerminosParc(*BDie, ListaDe(m_cmbTerminos), m_codProv[1], m_anio, QStringLiteral("SICONDATOS"),
                               false, -1);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    if (m_cmbTerminos->count() > 0) {
        m_cmbTerminos->setCurrentIndex(0);
        // With another criterion active the parcel list must stay as it is; cambiaCriterio calls
        // eligeTermino when the user comes back to this one.
        if (m_criterio == 1)
            eligeTermino();
    }
}

// Stores the municipality code under any criterion, but fills the parcel list only under criterion
// 1. carga relies on this to preset the municipality without touching the list. An empty combo
// changes nothing.
void frmExpImp::eligeTermino()
{
    const int i = m_cmbTerminos->currentIndex();
    if (m_cmbTerminos->count() == 0 || i < 0)
        return;
    m_codTerm[1] = CodigoTermino(m_cmbTerminos->itemData(i).toInt());
    if (m_criterio != 1)
        return;
    try {
        LlenaListaParcelas(*BDie, ListaDe(m_lstParcelas), m_codProv[1], m_codTerm[1], m_anio, 5, false, -1);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    if (m_lstParcelas->count() > 0)
        m_lstParcelas->setCurrentRow(0);
    m_lblEncontradas->setText(QStringLiteral("Parcelas en ") + m_cmbTerminos->currentText() + QStringLiteral(" (")
                              + QString::number(m_lstParcelas->count()) + QStringLiteral(" parcelas)"));
}

// Turns the chosen datum into a column name, for example 12 into "DATO12", offers the values to
// search for, and runs the search for the first one. With no datum or no values the parcel list is
// emptied, so no rows of an earlier search remain.
void frmExpImp::eligeDato()
{
    const int i = m_cmbDatParc->currentIndex();
    if (i < 0) {
        m_cmbCriterio->clear();
        m_lstParcelas->clear();
        return;
    }
    const int numero = m_cmbDatParc->itemData(i).toInt();
    m_campoDato = QStringLiteral("DATO") + QString::number(numero);
    m_cmbCriterio->clear();
    // In VORN mode the second combo holds provinces instead of values, and exportaVORN later goes
    // through them one by one.
    if (esVORN() && m_campoDato.compare(CampoCodVORN, Qt::CaseInsensitive) == 0) {
        m_lblCriterio3->setText(QStringLiteral("de Provincia:"));
        llenaProvinciasVORN();
    } else if (m_modo == QLatin1String("Exportar") && numero == numeroCampoVORN()) {
        m_lblCriterio3->setText(QStringLiteral("Criterio búsqueda:"));
        m_cmbCriterio->addItem(QStringLiteral("Parc. VORN"));
    } else {
        m_lblCriterio3->setText(QStringLiteral("Criterio búsqueda:"));
        LlenaComboValoresDatoParc(*BDie, ListaDe(m_cmbCriterio), m_campoDato, QString(), QString(), m_anio);
    }
    if (m_cmbCriterio->count() == 0) {
        m_lstParcelas->clear();
        return;
    }
    m_cmbCriterio->setCurrentIndex(0);
    eligeValor();
}

// Searches by the current entry of the second combo and shows the number of hits. In VORN mode the
// text is a province name, and the search uses the entry's datum instead.
void frmExpImp::eligeValor()
{
    if (m_cmbCriterio->count() == 0)
        return;
    llenaListaEncontradas(m_campoDato, m_cmbCriterio->currentText());
    m_lblEncontradas->setText(QStringLiteral("Parcelas-Año de ") + m_cmbCriterio->currentText() + QStringLiteral(" (")
                              + QString::number(m_lstParcelas->count()) + QStringLiteral(" parcelas)"));
}

// Lists the provinces that have at least one parcel of the year with the VORN column filled.
// Returns 0 when the column does not exist or the query fails, otherwise 1, even if no province
// was found; eligeDato looks at the combo's count instead.
short frmExpImp::llenaProvinciasVORN()
{
    m_cmbCriterio->clear();
    try {
        // A column name cannot be bound as a parameter and goes into the SQL text, so it must
        // first match a real column of the table.
        if (!BDie->Columnas(QStringLiteral("D_PARCELAS")).contains(CampoCodVORN, Qt::CaseInsensitive))
            return 0;
        Recordset rs = BDie->AbreStatic(QStringLiteral("SELECT DISTINCT CODPROVINCIA FROM D_PARCELAS WHERE ANIO = ? "
                                                       "AND [%1] IS NOT NULL AND [%1] <> ''")
                                            .arg(CampoCodVORN),
                                        {int(m_anio)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString cod = rs.Text(QStringLiteral("CODPROVINCIA"));
            m_cmbCriterio->addItem(NombreProvincia(cod), ValorCodigo(cod));
        }
    } catch (const std::exception &) {
        return 0;
    }
    return 1;
}

// Fills the found parcels for criteria 0 and 2. The condition is built from the year, plus the
// field when criterion 2 supplies one. The list is emptied first, so an unknown column, a failed
// query or an empty result leaves no rows.
void frmExpImp::llenaListaEncontradas(const QString &campo, const QString &valor)
{
    m_lstParcelas->clear();
    if (m_anio == -1)
        return;
    QString sql = QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, DATO1 FROM D_PARCELAS WHERE ANIO = ?");
    // The values are bound by position: the year first, then the province or the value, in the
    // order the conditions are appended.
    QVariantList valores{int(m_anio)};
    const bool conCampo = m_criterio == 2 && !campo.isEmpty();
    if (conCampo) {
        // The datum's column comes from the description rows: it must be real.
        if (!BDie->Columnas(QStringLiteral("D_PARCELAS")).contains(campo, Qt::CaseInsensitive))
            return;
        const QString lleno = QStringLiteral(" AND [%1] IS NOT NULL AND [%1] <> ''").arg(campo);
        if (esVORN()) {
            sql += QStringLiteral(" AND CODPROVINCIA = ?") + lleno;
            // The combo shows the province's name; its datum holds the number from which the code
            // is made.
            valores << RellenaCeros(short(m_cmbCriterio->currentData().toInt()), 2);
        } else if (m_modo == QLatin1String("Exportar") && m_cmbCriterio->currentText() == QLatin1String("Parc. VORN")) {
            sql += lleno;
        } else {
            sql += QStringLiteral(" AND [%1] = ?").arg(campo);
            valores << valor;
        }
    }
    sql += QStringLiteral(" ORDER BY CODIGOPT");
    // The rows are gathered in local lists and published only after the whole query has been read,
    // so a failure halfway does not leave the members with lists of different lengths.
    QStringList prov, term, nom, cod, ident, textos;
    try {
        Recordset rs = BDie->AbreStatic(sql, valores);
        for (; !rs.Eof(); rs.MoveNext()) {
            prov << rs.Text(QStringLiteral("CODPROVINCIA"));
            term << rs.Text(QStringLiteral("CODTERMINO"));
            nom << rs.Text(QStringLiteral("DATO1"));
            cod << rs.Text(QStringLiteral("CODPARCELA"));
            ident << cod.last() + QLatin1Char(' ') + nom.last();
            textos << NombreProvincia(prov.last()) + QLatin1Char(' ') + NombreTermino(prov.last(), term.last())
                          + QLatin1Char(' ') + ident.last();
        }
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    if (textos.isEmpty())
        return;
    m_provEnc = prov;
    m_termEnc = term;
    m_nomEnc = nom;
    m_codEnc = cod;
    m_identEnc = ident;
    // The shared table gets the same codes and identifications, in the same order as the rows.
    TablaParcelasLista.B.CodParcela = cod;
    TablaParcelasLista.B.Identificacion = ident;
    for (int i = 0; i < textos.size(); ++i) {
        auto *it = new QListWidgetItem(textos[i], m_lstParcelas);
        // The datum is the parcel's position in the lists stored above.
        it->setData(Qt::UserRole, i);
    }
}

// Loads the parcel at the given position into the members anade uses. Under criterion 1 the
// province and municipality codes are already in slot 1, set by the combos, and the rest comes
// from the shared table; otherwise everything comes from the lists of llenaListaEncontradas. It
// also overwrites m_provincia and m_termino, which at first hold the caller's values.
void frmExpImp::leeParcelaEncontrada(int indice)
{
    const int c = m_criterio;
    if (c == 1) {
        m_provincia = m_cmbProvincias->currentText();
        m_termino = m_cmbTerminos->currentText();
        m_codParc[1] = texto(TablaParcelasLista.B.CodParcela, indice);
        m_identSel = texto(TablaParcelasLista.B.Identificacion, indice);
        return;
    }
    m_codProv[c] = texto(m_provEnc, indice);
    m_codTerm[c] = texto(m_termEnc, indice);
    m_provincia = NombreProvincia(m_codProv[c]);
    m_termino = NombreTermino(m_codProv[c], m_codTerm[c]);
    m_identCrit[c] = texto(m_nomEnc, indice);
    m_codParc[c] = texto(m_codEnc, indice);
    m_identSel = texto(m_identEnc, indice);
}

// Adds the current row of the found parcels to the selection. With no current row it does nothing,
// and a parcel already selected brings a message and changes nothing.
void frmExpImp::anade()
{
    m_cmdDummy->setFocus();
    QListWidgetItem *it = m_lstParcelas->currentItem();
    if (!it)
        return;
    // Under criterion 1 the rows come from LlenaListaParcelas and their datum is the position in
    // the shared table; in the other lists the row number is the position.
    const int indice = m_criterio == 1 ? it->data(Qt::UserRole).toInt() : m_lstParcelas->row(it);
    leeParcelaEncontrada(indice);
    const int c = m_criterio;
    clParametros p;
    p.CodProv = m_codProv[c];
    p.CodTerm = m_codTerm[c];
    p.CodParc = m_codParc[c];
    p.CodTCat = LeeDatoParcela(*BDie, p.CodProv, p.CodTerm, m_anio, p.CodParc, QStringLiteral("TERMCATAS"));
    // m_identCrit is not filled under criterion 1, so the identification serves as the name there.
    p.NomParc = c == 1 ? m_identSel : m_identCrit[c];
    // Province, municipality and parcel code together identify a parcel within the year; quita has
    // to build the key in the same way.
    const QString clave = p.CodProv + p.CodTerm + p.CodParc;
    if (m_claves.contains(clave)) {
        Mensajes::MsgBox(QStringLiteral("Parcela ya Seleccionada"));
        return;
    }
    // Key, parcel and list row are added together and at the end, which keeps row k equal to
    // m_sel[k].
    m_claves.insert(clave);
    m_sel << p;
    m_lstSelecc->addItem(m_provincia + QLatin1Char(' ') + m_termino.left(12) + QLatin1Char(' ')
                         + (c == 1 ? it->text() : m_identSel));
}

// Makes each row current in turn, since anade takes the current one. Parcels already selected are
// reported one by one and skipped.
void frmExpImp::anadeTodas()
{
    m_cmdDummy->setFocus();
    const int n = m_lstParcelas->count();
    for (int i = 0; i < n; ++i) {
        m_lstParcelas->setCurrentRow(i);
        anade();
    }
}

// Removes the current row from the selection in all three places; without a valid row it does
// nothing.
void frmExpImp::quita()
{
    m_cmdDummy->setFocus();
    const int k = m_lstSelecc->currentRow();
    if (k < 0 || k >= m_sel.size())
        return;
    const clParametros &p = m_sel[k];
    // p refers to an element of m_sel, so the key must be taken from it before removeAt destroys
    // that element.
    m_claves.remove(p.CodProv + p.CodTerm + p.CodParc);
    m_sel.removeAt(k);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_lstSelecc->takeItem(k);
    if (m_lstSelecc->count() > 0)
        m_lstSelecc->setCurrentRow(k < m_lstSelecc->count() ? k : k - 1);
}

void frmExpImp::quitaTodas()
{
    m_cmdDummy->setFocus();
    // The count is taken beforehand because quita shortens the list; removing row 0 that many
    // times empties it.
    const int n = m_lstSelecc->count();
    for (int i = 0; i < n; ++i) {
        m_lstSelecc->setCurrentRow(0);
        quita();
    }
}

void frmExpImp::ayuda()
{
    m_cmdDummy->setFocus();
    if (esVORN())
        MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto, 80);
    else if (imprimir())
        MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 1210);
    else
        MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 2010);
}

// Asks for the sender entity until EntidadRemitenteValida accepts it, offering the rejected text
// again for correction. An empty answer is returned but not stored, so the earlier setting
// remains.
QString frmExpImp::PideEntidadRemitente()
{
    QString entidad = EntidadRemit.Lee();
    for (;;) {
        entidad = Mensajes::InputBox(QStringLiteral("Entidad Remitente:"), QStringLiteral("Nombre Entidad Remitente"),
                                     entidad);
        if (EntidadRemitenteValida(entidad))
            break;
        Mensajes::MsgBox(QStringLiteral("No se admiten los caracteres / \\ * : ? < > . \""), Mensajes::vbInformation);
    }
    if (!entidad.isEmpty())
        EntidadRemit.Guarda(entidad);
    return entidad;
}

// Exports the selection to a file and then offers to mail it. Index 2 in VORN mode takes the
// province's path: its address is looked up, private data is left out and the recipient dialog is
// skipped. Any other call is an ordinary export, even in VORN mode. Each early return ends the
// export without a mail.
void frmExpImp::exporta(int indice)
{
    if (m_lstSelecc->count() == 0) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARCNOERR02")), Mensajes::vbExclamation);
        return;
    }
    const bool vorn = indice == 2 && esVORN();
    QString entidad, nomProvincia;
    if (!vorn) {
        entidad = EntidadRemit.Lee();
        // Asks again while the setting is empty. Answering no here continues with an empty entity,
        // whereas on the VORN path it ends the export.
        while (entidad.isEmpty()
               && Mensajes::MsgBox(PreguntaEntidad, Mensajes::vbQuestion | Mensajes::vbYesNo) == Mensajes::vbYes) {
            PideEntidadRemitente();
            entidad = EntidadRemit.Lee();
        }
    } else {
        nomProvincia = m_cmbCriterio->currentText();
        const QString codProv = RellenaCeros(short(m_cmbCriterio->currentData().toInt()), 2);
        for (;;) {
            entidad = EntidadRemit.Lee();
            // The address is looked up before the sender is asked for, so a province without one
            // stops before any question or file.
            m_direccion = DireccionCorreoProvincia(codProv);
            if (m_direccion.isEmpty()) {
                Mensajes::MsgBox(QStringLiteral("No hay dirección de correo para esta provincia"));
                return;
            }
            if (!entidad.isEmpty())
                break;
            if (Mensajes::MsgBox(PreguntaEntidad, Mensajes::vbQuestion | Mensajes::vbYesNo) != Mensajes::vbYes)
                return;
            PideEntidadRemitente();
        }
    }

    QString carpeta = DefPathComExport.Lee();
    // A remembered folder that no longer exists is replaced by the folder of the parcels database,
    // or that of BDie if no path is set.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = QFileInfo(RutaBDParcelas.isEmpty() ? BDie->Ruta() : RutaBDParcelas).absolutePath();
    const QString propuesto = NombreFicheroExport(entidad, nomProvincia, QDate::currentDate());
    // If no name can be proposed, the one from the previous export is kept.
    if (!propuesto.isEmpty())
        m_fichero = propuesto;
    const QString titulo = vorn ? QStringLiteral("Base datos Exportación parcelas VORN de ") + nomProvincia
                                : QStringLiteral("Base datos Exportación");
    const QString ruta = DialogoArchivo::Guardar(this, titulo, carpeta, QStringLiteral("Base Datos (*.MDB)|*.MDB"),
                                                 m_fichero);
    // Leaves before anything is written if the user cancels or declines to replace an existing
    // file.
    if (ruta.isEmpty() || !DialogoArchivo::ConfirmaReemplazo(ruta))
        return;
    m_ruta = ruta;
    m_fichero = QFileInfo(ruta).fileName();
    // The folder is remembered before the export runs, so it is kept even if the export fails.
    if (QFileInfo(QFileInfo(ruta).absolutePath()).isDir())
        DefPathComExport.Guarda(QFileInfo(ruta).absolutePath() + QLatin1Char('/'));

    OpcionesExport opciones;
    opciones.AgendaCuadernos = m_chkAgendayCE->isChecked();
    opciones.Listas = m_chkListasyMA->isChecked();
    opciones.Clima = m_chkClima->isChecked();
    opciones.SinDatosPrivados = vorn;
    const QString plantilla = QDir(CarpetaPrograma::Ruta()).filePath(RaizBDSistema + QStringLiteral("4.MDB"));
    CursorEspera espera;
    ProgresoVentana avance;
    const ResultadoExport r = ExportaBDIntercambio(*BDie, m_sel, m_anio, plantilla, ruta, opciones, avance);
    // The wait pointer is removed before any of the messages that follow.
    espera.Quita();
    if (!r.Hecha) {
        // An error with Dicho set is not shown again. Texts beginning with "Falta" get the
        // critical icon, the others the exclamation one.
        if (!r.Error.isEmpty() && !r.Dicho)
            Mensajes::MsgBox(r.Error, r.Error.startsWith(QLatin1String("Falta")) ? Mensajes::vbCritical
                                                                                 : Mensajes::vbExclamation);
        return;
    }
    // When this reports failures the export stops here, so an incomplete file is not offered for
    // mailing.
    if (AvisaExportacionIncompleta(r.Fallos))
        return;
    // Mailing needs a registered message window and, except for VORN, a registered recipient
    // dialog; a VORN address comes from the province.
    const bool correo = !Ventanas().EnvioCorreo.Vacia() && (vorn || !Ventanas().DestinatarioCorreo.Vacia());
    if (!vorn) {
        if (!correo
            || Mensajes::MsgBox(QStringLiteral("¿Enviar el fichero exportado a alguna dirección de correo electrónico?"),
                                Mensajes::vbQuestion | Mensajes::vbYesNo)
                   != Mensajes::vbYes) {
            Mensajes::MsgBox(QStringLiteral("Exportación Terminada"));
            return;
        }
        // Presets for the recipient dialog, which replaces both when it is accepted. Any result
        // other than 1 ends here, with the file already written.
        QString direccion = DefEmailExport.Lee();
        QString remitente = EntidadRemit.Lee();
        if (Ventanas().DestinatarioCorreo(*BDie, direccion, remitente) != 1)
            return;
        m_direccion = direccion;
        DefEmailExport.Guarda(direccion);
        Ventanas().EnvioCorreo(QStringLiteral("EXPDATOS"), remitente, direccion, m_fichero, m_ruta, QString());
        return;
    }
    if (!correo) {
        Mensajes::MsgBox(QStringLiteral("Exportación Terminada"));
        return;
    }
    // The address was found before the export, so the user only confirms it.
    if (Mensajes::MsgBox(QStringLiteral("enviar a ") + m_direccion, Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes)
        Ventanas().EnvioCorreo(QStringLiteral("EXPVORN"), entidad, m_direccion, m_fichero, m_ruta, nomProvincia);
}

// Exports every province in the combo in turn, each to its own file. Any selection the user had
// made is discarded, and cancelling one province only moves on to the next. The dialog closes at
// the end, also when there was nothing to export.
void frmExpImp::exportaVORN()
{
    const int n = m_cmbCriterio->count();
    for (int i = 0; i < n; ++i) {
        // Emptied for each province; otherwise its file would also contain the parcels of the
        // previous ones.
        m_lstSelecc->clear();
        m_sel.clear();
        m_claves.clear();
        // Setting the index emits no activated signal, so eligeValor is called to fill the list.
        // exporta later reads the province from the same current entry.
        m_cmbCriterio->setCurrentIndex(i);
        eligeValor();
        anadeTodas();
        exporta(2);
    }
    Mensajes::MsgBox(n > 0 ? QStringLiteral("Operación terminada") : QStringLiteral("No hay parcelas para exportar"));
    accept();
}
