/*
 * Gathers the data for registering a new parcel, or a new campaign of a known one, in a two-page
 * modal assistant. Mostrar copies the caller's data into members, Prepara adapts the entry page to
 * the mode and to the crop in NoCultivoActual, and exec runs the window. Siguiente checks the
 * entries, fills the confirmation page and validates the code before changing page; Atras returns
 * to the entries. Termina sets the result, and Mostrar writes the members back only when it is 1.
 * The year is held in m_anio, and MuestraCampania must follow each change to it.
 */
#include "frmnueva.h"

#include "asistentenueva.h"

#include "core/archivos.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "model/datosparcela.h"
#include "model/llenalugares.h"
#include "model/llenaparcelas.h"
#include "model/llenavalores.h"
#include "model/llenavalores_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>

using namespace Globales;

namespace {

constexpr int AnchoPagina = 6960;
constexpr int XCaja = 2100;
constexpr int AnchoCaja = 4320;

// The caption sits 30 twips lower than the row's y, which lines its text up with the taller box
// beside it.
QLabel *Etiqueta(const QString &texto, QWidget *padre, int y)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(PixelesDeTwips(0, y + 30, XCaja - 60, 270));
    return l;
}

// A read-only box coloured as the holder and crop boxes are.
QLineEdit *CajaElegida(QWidget *padre, int y)
{
    auto *t = new QLineEdit(padre);
    t->setGeometry(PixelesDeTwips(XCaja, y, AnchoCaja, 330));
    t->setReadOnly(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    t->setPalette(p);
    return t;
}

// Tells whether the crop row is in use. Prepara shows or removes the row by it and Siguiente
// passes it to the entry check, so the check and the visible page go together.
bool PideCultivo()
{
    return NoCultivoActual == 18 || NoDatoEspecie > 0;
}

} // namespace

frmNueva::frmNueva(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    // No control box: only the buttons close the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Asistente para el registro de Parcelas y Campañas de datos"));
    Construye();
}

void frmNueva::Construye()
{
    m_fraPaso2 = new QWidget(this);
    m_fraPaso2->setObjectName(QStringLiteral("fraPaso2"));
    m_fraPaso3 = new QWidget(this);
    m_fraPaso3->setObjectName(QStringLiteral("fraPaso3"));
    // Both pages share one rectangle and only one is shown at a time. The filter on them lets a
    // click on the background close the open lists.
    for (QWidget *p : {m_fraPaso2, m_fraPaso3}) {
        p->setGeometry(PixelesDeTwips(120, 120, AnchoPagina, 4620));
        p->installEventFilter(this);
    }

    // Entry page.
    QWidget *p2 = m_fraPaso2;
    m_label2[1] = new QLabel(p2);
    QFont negrita = m_label2[1]->font();
    negrita.setBold(true);
    m_label2[1]->setFont(negrita);
    m_label2[1]->setGeometry(PixelesDeTwips(0, 0, AnchoPagina, 300));
    m_label2[2] = new QLabel(p2);
    m_label2[2]->setWordWrap(true);
    m_label2[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label2[2]->setGeometry(PixelesDeTwips(0, 360, AnchoPagina, 570));

    Etiqueta(QStringLiteral("Titular Explotación..."), p2, 1005);
    m_txtTitular = CajaElegida(p2, 1005);
    m_txtTitular->setObjectName(QStringLiteral("txtTitular"));
    m_cmdTitular = new QToolButton(p2);
    m_cmdTitular->setObjectName(QStringLiteral("cmdTitular"));
    m_cmdTitular->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_cmdTitular->setGeometry(PixelesDeTwips(XCaja + AnchoCaja + 60, 1005, 360, 330));
    // Without a focus policy the button does not take the focus from the box the user is in.
    m_cmdTitular->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdTitular, &QToolButton::clicked, this, [this] { AbreAgenda(); });

    m_lblSp = Etiqueta(QStringLiteral("Cultivo:"), p2, 1455);
    m_txtSp = CajaElegida(p2, 1455);
    m_txtSp->setObjectName(QStringLiteral("txtSp"));
    // textChanged also fires for texts set from code, so a crop picked in a list reaches
    // CultivoCambiado without a separate call.
    connect(m_txtSp, &QLineEdit::textChanged, this, [this] { CultivoCambiado(); });

    Etiqueta(QStringLiteral("Provincia: "), p2, 1905);
    m_cmbProvincias = new QComboBox(p2);
    m_cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));
    m_cmbProvincias->setGeometry(PixelesDeTwips(XCaja, 1890, AnchoCaja, 345));
    // activated fires for the user's choices and not for selections made from code, which is why
    // Prepara calls EligeProvincia itself. The same holds for the municipality and sowing year
    // boxes.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { EligeProvincia(); });
    Etiqueta(QStringLiteral("Municipio: "), p2, 2355);
    m_cmbTerminos = new QComboBox(p2);
    m_cmbTerminos->setObjectName(QStringLiteral("cmbTerminos"));
    m_cmbTerminos->setGeometry(PixelesDeTwips(XCaja, 2340, AnchoCaja, 345));
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { EligeTermino(); });

    m_fraAnio = new QGroupBox(p2);
    m_fraAnio->setGeometry(PixelesDeTwips(0, 2760, AnchoPagina, 840));
    m_lblAnio = new QLabel(m_fraAnio);
    m_lblAnio->setGeometry(PixelesDeTwips(120, 330, 2370, 270));
    m_cmdAtras = new QToolButton(m_fraAnio);
    m_cmdAtras->setObjectName(QStringLiteral("cmdAtras"));
    m_cmdAtras->setArrowType(Qt::LeftArrow);
    m_cmdAtras->setGeometry(PixelesDeTwips(2520, 285, 360, 345));
    m_txtAnio = new QLineEdit(m_fraAnio);
    m_txtAnio->setObjectName(QStringLiteral("txtAño"));
    m_txtAnio->setReadOnly(true);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_txtAnio->setGeometry(PixelesDeTwips(2880, 285, 1050, 345));
    m_cmdAvance = new QToolButton(m_fraAnio);
    m_cmdAvance->setObjectName(QStringLiteral("cmdAvance"));
    m_cmdAvance->setArrowType(Qt::RightArrow);
    m_cmdAvance->setGeometry(PixelesDeTwips(3960, 285, 360, 345));
    m_lblCampAzucar = new QLabel(m_fraAnio);
    m_lblCampAzucar->setObjectName(QStringLiteral("lblCampAzucar"));
    m_lblCampAzucar->setWordWrap(true);
    m_lblCampAzucar->setFont(negrita);
    QPalette rojo = m_lblCampAzucar->palette();
    rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_lblCampAzucar->setPalette(rojo);
    m_lblCampAzucar->setGeometry(PixelesDeTwips(4380, 150, AnchoPagina - 4440, 630));
    m_lblCampAzucar->hide();
    // The arrows change m_anio, not the text: the year box is read-only and is rewritten from
    // m_anio.
    connect(m_cmdAtras, &QToolButton::clicked, this, [this] {
        m_anio = CampaniaAnterior(m_anio);
        MuestraCampania();
    });
    connect(m_cmdAvance, &QToolButton::clicked, this, [this] {
        m_anio = CampaniaSiguiente(m_anio);
        MuestraCampania();
    });

    // The sowing year covers the campaign label, box and arrows.
    m_fraAnio2 = new QGroupBox(p2);
    m_fraAnio2->setObjectName(QStringLiteral("fraAño2"));
    // The frame has the same origin as the campaign frame but is 4320 twips wide, so the red note,
    // which starts at 4380, stays visible. Filling its own background hides what lies beneath.
    m_fraAnio2->setGeometry(PixelesDeTwips(0, 2760, 4320, 840));
    m_fraAnio2->setAutoFillBackground(true);
    auto *label6 = new QLabel(QStringLiteral("Año de siembra"), m_fraAnio2);
    label6->setGeometry(PixelesDeTwips(120, 330, 2100, 270));
    m_cmbAniosOlea = new QComboBox(m_fraAnio2);
    m_cmbAniosOlea->setObjectName(QStringLiteral("cmbAñosOlea"));
    m_cmbAniosOlea->setGeometry(PixelesDeTwips(2280, 285, 1500, 345));
    connect(m_cmbAniosOlea, &QComboBox::activated, this, [this] { EligeAnioSiembra(); });
    m_fraAnio2->hide();

    Etiqueta(QStringLiteral("Identificación Parcela:"), p2, 3735);
    m_txtIdentificacion = new QLineEdit(p2);
    m_txtIdentificacion->setObjectName(QStringLiteral("txtIdentificacion"));
    m_txtIdentificacion->setMaxLength(20);
    m_txtIdentificacion->setGeometry(PixelesDeTwips(XCaja, 3735, 3000, 330));
    Etiqueta(QStringLiteral("Código Parcela:"), p2, 4185);
    m_txtCodigo = new QLineEdit(p2);
    m_txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    m_txtCodigo->setReadOnly(true);
    m_txtCodigo->setMaxLength(18);
    m_txtCodigo->setGeometry(PixelesDeTwips(XCaja, 4185, 3000, 330));

    m_lvwAgenda = new QTreeWidget(p2);
    m_lvwAgenda->setObjectName(QStringLiteral("lvwListaDPAg"));
    m_lvwAgenda->setHeaderLabels({QStringLiteral("Dato"), QStringLiteral("Cif-Nif")});
    m_lvwAgenda->setRootIsDecorated(false);
    m_lvwAgenda->setColumnWidth(0, PixelesDeTwips(AnchoCaja * 2 / 3));
    m_lvwAgenda->hide();
    connect(m_lvwAgenda, &QTreeWidget::itemDoubleClicked, this, [this] { EligeTitular(); });
    m_lstPar = new QListWidget(p2);
    m_lstPar->setObjectName(QStringLiteral("lstPar"));
    m_lstPar->hide();
    connect(m_lstPar, &QListWidget::itemDoubleClicked, this, [this] { EligeEspecie(); });

    // These objects answer to clicks, focus or keys through eventFilter, since the text boxes
    // among them are read-only and have no click signal.
    for (QObject *o : std::initializer_list<QObject *>{m_txtTitular, m_txtSp, m_txtCodigo, m_lvwAgenda, m_label2[1],
                                                       m_label2[2]})
        o->installEventFilter(this);

    // Confirmation page.
    QWidget *p3 = m_fraPaso3;
    m_label2[3] = new QLabel(QStringLiteral("Se va a registrar la Parcela para la campaña abajo indicada ..."), p3);
    m_label2[3]->setFont(negrita);
    m_label2[3]->setGeometry(PixelesDeTwips(0, 0, AnchoPagina, 300));
    m_label2[0] = new QLabel(QStringLiteral("Si es correcto, haga clic en Terminar."), p3);
    m_label2[0]->setGeometry(PixelesDeTwips(0, 360, AnchoPagina, 300));
    const char *captions[] = {"Titular Explotación...", "Cultivo:", "Provincia: ", "Municipio: ",
                              "Campaña:", "Identificación Parcela", "Código Parcela:"};
    // Rows are 480 twips apart from 930 on, so the third (i = 2) lies at 930 + 960 = 1890. The
    // order of the captions is the order of m_confirma, which Siguiente fills by index.
    for (size_t i = 0; i < m_confirma.size(); ++i) {
        const int y = 930 + int(i) * 480;
        QLabel *c = Etiqueta(QString::fromUtf8(captions[i]), p3, y);
        auto *v = new QLabel(p3);
        v->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        v->setGeometry(PixelesDeTwips(XCaja, y, AnchoPagina - XCaja, 330));
        m_confirma[i] = v;
        if (i == 1) {
            // m_lblCultivo is a second pointer to m_confirma[1]. Prepara finds the caption by the
            // object name given here, so the two names must match.
            m_lblCultivo = v;
            // The caption goes with its value.
            c->setObjectName(QStringLiteral("lblCultivoTitulo"));
        }
    }
    m_fraPaso3->hide();

    // Buttons along the bottom.
    const int yBotones = 4860;
    const auto boton = [this, yBotones](const QString &texto, int i) {
        auto *b = new QPushButton(texto, this);
        b->setGeometry(PixelesDeTwips(180 + i * 1380, yBotones, 1290, 375));
        // In a dialog push buttons are auto-default, and Enter would press whichever has the
        // focus. With that off, Enter goes to the button that the page changes mark as default.
        b->setAutoDefault(false);
        return b;
    };
    m_cmdAnterior = boton(QStringLiteral("< &Atrás"), 0);
    m_cmdSiguiente = boton(QStringLiteral("Siguiente >"), 1);
    m_cmdTerminar = boton(QStringLiteral("Terminar"), 2);
    m_cmdCancelar = boton(QStringLiteral("Cancelar"), 3);
    m_cmdAyuda = boton(QStringLiteral("Ayuda"), 4);
    m_cmdTerminar->hide();
    connect(m_cmdAnterior, &QPushButton::clicked, this, [this] { Atras(); });
    connect(m_cmdSiguiente, &QPushButton::clicked, this, [this] { Siguiente(); });
    connect(m_cmdTerminar, &QPushButton::clicked, this, [this] { Termina(1); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { Termina(0); });
    connect(m_cmdAyuda, &QPushButton::clicked, this, [this] { Ayuda(); });
    setFixedSize(PixelesDeTwips(QSize(7200, 5415)));
}

// Datos is both input and output. The working copies in the members let the user change things
// freely, and a cancelled assistant leaves Datos as it came.
short frmNueva::Mostrar(DatosNuevaParcela &Datos)
{
    m_resultado = 0;
    // A mode other than 2 is treated as 1, a new parcel.
    m_modo = Datos.Mode == 2 ? 2 : 1;
    m_provin = Datos.Provin;
    m_codProvin = Datos.CodProvin;
    m_termin = Datos.Termin;
    m_codTermin = Datos.CodTermin;
    m_identif = Datos.Identif;
    m_codParc = Datos.CodParc;
    // A new parcel starts without a cadastral municipality.
    m_codTCat = m_modo == 2 ? Datos.DevCodTCat : QString();
    m_titular = Datos.TitularNP;
    m_cifNif = Datos.CifNifTitularNP;
    m_cultivo = Datos.NewCultivo;
    m_cultDura.clear();
    // An empty species makes the next one chosen count as the first in CultivoCambiado.
    m_especieOlea.clear();
    Prepara();
    exec();
    if (m_resultado == 1) {
        Datos.Provin = m_provin;
        Datos.CodProvin = m_codProvin;
        Datos.Termin = m_termin;
        Datos.CodTermin = m_codTermin;
        Datos.Anio = m_anio;
        Datos.Identif = m_identif;
        Datos.CodParc = m_codParc;
        Datos.Mode = m_modo;
        Datos.DevCodTCat = m_codTCat;
        Datos.TitularNP = m_titular;
        Datos.CifNifTitularNP = m_cifNif;
        // The crop goes back only when the box has text and NoDatoEspecie is above 0; otherwise
        // NewCultivo keeps the value received.
        if (!m_txtSp->text().trimmed().isEmpty() && NoDatoEspecie > 0)
            Datos.NewCultivo = m_txtSp->text();
        if (NoCultivoActual == 18)
            Datos.NewCultDura = m_cultDura;
    }
    // The shared parcel list is reset to two empty entries after either outcome, so this also
    // happens on a cancel.
    TablaParcelasLista.B.CodParcela = QStringList{QString(), QString()};
    TablaParcelasLista.B.Identificacion = QStringList{QString(), QString()};
    return m_resultado;
}

// Sets the window up for one run: first what depends on the crop, then the campaign, then the
// texts and lists of the mode, and last the first page with its buttons.
void frmNueva::Prepara()
{
    const short cultivo = NoCultivoActual;
    m_lblCampAzucar->setVisible(cultivo == 8 || cultivo == 19);
    if (cultivo == 19) {
        m_cmbAniosOlea->clear();
        m_cmbAniosOlea->addItems(AniosSiembra(short(QDate::currentDate().year())));
        m_fraAnio2->show();
        m_fraAnio2->raise();
        // The sowing year stays locked until a species is chosen, because the campaign is worked
        // out from both. CultivoCambiado unlocks it.
        m_fraAnio2->setEnabled(false);
    }
    const bool pide = PideCultivo();
    m_lblSp->setVisible(pide);
    m_txtSp->setVisible(pide);
    m_lblCultivo->setVisible(pide);
    if (auto *t = m_fraPaso3->findChild<QLabel *>(QStringLiteral("lblCultivoTitulo")))
        t->setVisible(pide);
    // The row is hidden above, and this closes the gap it leaves.
    if (!pide)
        QuitaFilaCultivo();
    m_lblAnio->setText(EtiqCampania);

    m_anio = CampaniaActual();
    MuestraCampania();

    // For a known parcel the holder is given. Disabling the box also keeps showEvent from putting
    // the focus there.
    if (m_modo == 2) {
        m_txtIdentificacion->setText(m_identif);
        m_txtCodigo->setText(m_codParc);
        m_txtTitular->setText(m_titular);
        m_txtTitular->setEnabled(false);
    }

    // The wait cursor is a stack, so every set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (m_modo == 1) {
            m_label2[1]->setText(QStringLiteral("Campaña para Parcela nueva. (no registrada para otras campañas)"));
            m_label2[2]->setText(LeeLiteral(QStringLiteral("PARNEW04")));
            if (BD)
                LlenaComboProvincias(*BD, ListaDe(m_cmbProvincias), false);
            m_txtIdentificacion->clear();
            m_txtCodigo->clear();
        } else {
            m_label2[1]->setText(QStringLiteral("Nueva campaña para Parcela ya registrada."));
            m_label2[2]->setText(LeeLiteral(QStringLiteral("PARNEW05")));
            if (BD)
                LlenaComboProvinciasParc(*BD, ListaDe(m_cmbProvincias), 0, false, false, 0);
        }
    } catch (const ErrorBD &e) {
        // The normal cursor is back while the message is open. The wait cursor is then set again,
        // so the restore after the lists have loaded still has its partner.
        QApplication::restoreOverrideCursor();
        Mensajes::MsgBox(e.Description());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const bool nueva = m_modo == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtIdentificacion, m_txtCodigo, m_cmbProvincias,
                                                       m_cmbTerminos})
        w->setEnabled(nueva);
    // The province must be selected before EligeProvincia, which reads the current entry and loads
    // its municipalities. This also works on the disabled boxes of mode 2, since the selection is
    // made from code.
    SeleccionaEnLista(true, m_cmbProvincias, m_provin, 0);
    EligeProvincia();
    QApplication::restoreOverrideCursor();

    m_paso = 2;
    m_fraPaso2->show();
    m_fraPaso3->hide();
    m_cmdAnterior->setEnabled(false);
    m_cmdSiguiente->setEnabled(true);
    m_cmdSiguiente->setDefault(true);
    m_cmdTerminar->hide();
}

// Without the crop row the rows below it move up and the window shrinks.
void frmNueva::QuitaFilaCultivo()
{
    // The height of a row is the distance between the last two boxes: 4185 - 3735 = 450 twips, the
    // same as from the crop box at 1455 to the province caption's row at 1905. The moves are
    // relative to current positions, so the layout holds for one run on a freshly built window.
    const int alto = m_txtCodigo->y() - m_txtIdentificacion->y();
    const auto sube = [alto](QWidget *pagina, int debajoDe) {
        // Only direct children are moved. Widgets inside the group boxes travel with their frame
        // and would otherwise shift twice.
        for (QWidget *w : pagina->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->y() > debajoDe)
                w->move(w->x(), w->y() - alto);
        pagina->resize(pagina->width(), pagina->height() - alto);
    };
    sube(m_fraPaso2, m_txtSp->y());
    sube(m_fraPaso3, m_lblCultivo->y());
    // The buttons belong to the window and not to a page, so they are moved separately, and the
    // window then shrinks by the same amount.
    for (QPushButton *b : {m_cmdAnterior, m_cmdSiguiente, m_cmdTerminar, m_cmdCancelar, m_cmdAyuda})
        b->move(b->x(), b->y() - alto);
    setFixedSize(width(), height() - alto);
}

void frmNueva::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The focus is set once the window is shown, and only when the holder can still be chosen.
    if (m_txtTitular->isEnabled())
        m_txtTitular->setFocus();
}

// Takes code and name from the current entry, reloads the municipalities and passes on to
// EligeTermino. Without a selection or a database, province and municipality stay as they are.
void frmNueva::EligeProvincia()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0 || !BD)
        return;
    m_codProvin = RellenaCeros(short(m_cmbProvincias->itemData(i).toInt()), 2);
    m_provin = m_cmbProvincias->itemText(i);
    try {
        // A new parcel can lie in any municipality the first call lists; a known one uses the
        // parcel-based list, as Prepara does for the provinces.
        if (m_modo == 1)
            LlenaComboTerminos(*BD, ListaDe(m_cmbTerminos), m_codProvin, false);
        else
            LlenaComboTerminosParc(*BD, ListaDe(m_cmbTerminos), m_codProvin, 0, QStringLiteral("NUNCA"), false, 0);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    // m_termin is the municipality received or last confirmed, so it is selected again if the new
    // list contains it. EligeTermino then brings the code into line with the box.
    SeleccionaEnLista(true, m_cmbTerminos, m_termin, 0);
    EligeTermino();
}

void frmNueva::EligeTermino()
{
    const int i = m_cmbTerminos->currentIndex();
    if (i < 0)
        return;
    // Adding 1000 and keeping the last three digits pads with zeros: 7 becomes 1007 and then
    // "007", while 123 becomes 1123 and then "123".
    m_codTermin = QString::number(m_cmbTerminos->itemData(i).toInt() + 1000).right(3);
}

// Opens the holder list on top of its box. It is reloaded on every opening, so entries added to
// the agenda meanwhile can appear.
void frmNueva::AbreAgenda()
{
    if (!BD)
        return;
    LlenaListaAgenda(*BD, m_lvwAgenda, 3, false, !Ventanas().Agenda.Vacia(), false);
    const QRect caja = m_txtTitular->geometry();
    m_lvwAgenda->setGeometry(caja.x(), caja.y(), caja.width(), PixelesDeTwips(2400));
    // Making the first row current gives Enter something to choose straight away.
    if (m_lvwAgenda->topLevelItemCount() > 0)
        m_lvwAgenda->setCurrentItem(m_lvwAgenda->topLevelItem(0));
    m_lvwAgenda->show();
    m_lvwAgenda->raise();
    m_lvwAgenda->setFocus();
}

// Handles the row picked by double click or Enter. It ends either in a stored holder or in the
// agenda window, and the focus then moves on to the identification box.
void frmNueva::EligeTitular()
{
    QTreeWidgetItem *item = m_lvwAgenda->currentItem();
    m_lvwAgenda->hide();
    if (item && BD) {
        const QString clave = item->data(0, Qt::UserRole).toString();
        // The row with key K1 is not a holder; it opens the agenda with no name given.
        if (clave == QLatin1String("K1")) {
            Ventanas().Agenda(*BD, QString(), 3, true, QString());
        } else if (item->text(1).size() == 9) {
            // A holder is accepted only with a tax number of nine characters. Name and number are
            // stored together, so they belong to the same entry.
            m_titular = item->text(0);
            m_cifNif = item->text(1);
            m_txtTitular->setText(m_titular);
        } else {
            Mensajes::MsgBox(QStringLiteral("Debe introducir el CIF/NIF del titular en la agenda"));
            // The agenda opens on the incomplete entry. The holder is not taken from there, so the
            // user has to open the list and pick again.
            Ventanas().Agenda(*BD, item->text(0), 3, true, QString());
        }
    }
    m_txtIdentificacion->setFocus();
}

// The crop comes from one of two places: the separate chooser window when NoCultivoActual is 18,
// or otherwise the list of values for NoDatoEspecie, shown over the box.
void frmNueva::PulsaCultivo()
{
    if (NoCultivoActual == 18) {
        // The chooser's crop is kept only when one was accepted.
        QString cultivo = m_cultivo;
        const QString duracion = Ventanas().SelecSp(cultivo);
        if (!duracion.isEmpty()) {
            m_cultivo = cultivo;
            m_cultDura = duracion;
            m_txtSp->setText(cultivo);
        }
        return;
    }
    if (NoDatoEspecie <= 0 || !BD)
        return;
    short n = 0;
    try {
        n = LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_PAR"), ListaDe(m_lstPar), QStringLiteral("DESCDATO"),
                                   QStringLiteral("CODDATO"), QStringLiteral("P") + RellenaCeros(NoDatoEspecie, 2), 0,
                                   false, false);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return;
    }
    // With no values to offer, the list stays closed.
    if (n < 1)
        return;
    const QRect caja = m_txtSp->geometry();
    m_lstPar->setGeometry(caja.x(), caja.y(), caja.width(), PixelesDeTwips(1500));
    m_lstPar->show();
    m_lstPar->raise();
    m_lstPar->setFocus();
    SeleccionaEnLista(true, m_lstPar, m_txtSp->text(), 0);
}

// Stores the crop from the list. Setting the box text triggers CultivoCambiado, so m_cultivo is
// updated first.
void frmNueva::EligeEspecie()
{
    QListWidgetItem *item = m_lstPar->currentItem();
    m_lstPar->hide();
    if (!item)
        return;
    m_cultivo = item->text();
    m_txtSp->setText(item->text());
}

// Runs on each change of the crop text and matters only for crop 19. The first species unlocks the
// sowing year and proposes the current m_anio; a later one keeps the year selected and only
// recalculates the campaign.
void frmNueva::CultivoCambiado()
{
    if (NoCultivoActual != 19)
        return;
    const bool primera = m_especieOlea.isEmpty();
    // Whether this is the first species must be read before this assignment, and EligeAnioSiembra
    // below needs the new one.
    m_especieOlea = m_txtSp->text();
    if (primera) {
        m_fraAnio2->setEnabled(true);
        SeleccionaEnLista(true, m_cmbAniosOlea, QString::number(m_anio), 0);
    }
    // The campaign follows the sowing year shown, whichever species came
    // before.
    EligeAnioSiembra();
}

void frmNueva::EligeAnioSiembra()
{
    // An empty or non-numeric entry leaves m_anio untouched.
    bool ok = false;
    const int siembra = m_cmbAniosOlea->currentText().toInt(&ok);
    if (!ok)
        return;
    // The campaign depends on the species as well as the year, so the sowing year itself is not
    // stored as m_anio.
    m_anio = CampaniaDeSiembra(short(siembra), m_especieOlea);
    MuestraCampania();
}

// Redraws what depends on m_anio: the campaign text and, for crops 8 and 19, the red note. The box
// is written first because the note is built from its text.
void frmNueva::MuestraCampania()
{
    m_txtAnio->setText(EtiquetaCampania(QString::number(m_anio)));
    if (NoCultivoActual == 8 || NoCultivoActual == 19)
        m_lblCampAzucar->setText(NotaCampania(NoCultivoActual, m_especieOlea, m_anio, m_txtAnio->text()));
}

// Asks for the parcel code in a separate window. A known parcel keeps its code, so mode 2 returns
// at once.
void frmNueva::PideCodigo()
{
    if (m_enCodigo || m_modo == 2 || !BD)
        return;
    // The code box opens this window just by getting the focus. The flag stops a second request
    // while the first is open.
    m_enCodigo = true;
    // The focus leaves the code box beforehand; otherwise it would return there when the other
    // window closes and ask again.
    m_cmdSiguiente->setFocus();
    QString devTerm, devTCat;
    // The year goes in as a copy, so m_anio stays as chosen whatever the call does with its
    // argument.
    short anios = m_anio;
    const QString codigo = Ventanas().CodigoParcela(*BD, 1, QString(), QString(), QString(), m_codTermin, QString(),
                                                    devTerm, devTCat, anios);
    if (!codigo.isEmpty()) {
        // Code and cadastral municipality change together. An empty answer keeps both earlier
        // values.
        m_codParc = codigo;
        m_codTCat = devTCat;
        m_txtCodigo->setText(codigo);
    }
    m_cmdSiguiente->setFocus();
    m_enCodigo = false;
}

// Moves to the confirmation page in three stages: check that nothing is missing, copy the entries
// to the labels and members, and validate the code against the database. A failure at any stage
// leaves the entry page in view.
void frmNueva::Siguiente()
{
    EntradaNueva e;
    e.Modo = m_modo;
    e.PideCultivo = PideCultivo();
    e.Cultivo = m_txtSp->text();
    e.Titular = m_txtTitular->text();
    e.ConProvincia = m_cmbProvincias->currentIndex() >= 0;
    e.ConMunicipio = m_cmbTerminos->currentIndex() >= 0;
    e.Identificacion = m_txtIdentificacion->text();
    e.Codigo = m_txtCodigo->text();
    const FaltaNueva falta = CompruebaEntradaNueva(e);
    if (falta != FaltaNueva::Nada) {
        Mensajes::MsgBox(MensajeFaltaNueva(falta), Mensajes::vbExclamation);
        // Only the identification is typed directly, so it is the one box that gets the focus
        // back.
        if (falta == FaltaNueva::Identificacion)
            m_txtIdentificacion->setFocus();
        return;
    }

    // The labels can be filled before validation because their page is still hidden, and a new
    // attempt overwrites them.
    m_confirma[0]->setText(m_txtTitular->text());
    m_lblCultivo->setText(m_txtSp->text());
    m_confirma[2]->setText(m_provin);
    // Municipality name and identification reach their members here, not while being edited, so
    // going back and changing them takes effect at the next pass.
    m_termin = m_cmbTerminos->currentText();
    m_confirma[3]->setText(m_termin);
    m_confirma[4]->setText(EtiquetaCampania(QString::number(m_anio)));
    m_identif = m_txtIdentificacion->text().trimmed();
    m_confirma[5]->setText(m_identif);
    m_confirma[6]->setText(m_codParc);

    // The code cannot be validated without a database, so the assistant does not go on.
    if (!BD)
        return;
    try {
        // The page changes only on a result of 1; any other value returns with the entries intact.
        if (ValidaCodigoParcela(*BD, m_codProvin, m_codTCat, m_anio, m_codParc, m_modo, QStringLiteral("NUEVA"),
                                QString())
            != 1)
            return;
    } catch (const ErrorBD &ex) {
        Mensajes::MsgBox(ex.Description());
        return;
    }

    m_lvwAgenda->hide();
    m_lstPar->hide();
    m_fraPaso3->show();
    m_fraPaso2->hide();
    m_cmdSiguiente->setEnabled(false);
    m_cmdTerminar->show();
    // Enter now finishes the assistant. Atras gives the default back to "Siguiente >".
    m_cmdTerminar->setDefault(true);
    m_cmdAnterior->setEnabled(true);
    m_paso = 3;
}

// Undoes the page change only. The entries and members are kept, so the user finds the page as it
// was.
void frmNueva::Atras()
{
    m_fraPaso2->show();
    m_fraPaso3->hide();
    m_cmdSiguiente->setEnabled(true);
    m_cmdSiguiente->setDefault(true);
    m_cmdTerminar->hide();
    m_cmdAnterior->setEnabled(false);
    m_paso = 2;
}

// The one way out, used by "Terminar" with 1 and by "Cancelar" with 0. The result is stored before
// done, because Mostrar reads m_resultado when exec returns.
void frmNueva::Termina(short resultado)
{
    m_resultado = resultado;
    // While the flag is up, closeEvent lets through a close event raised by done.
    m_cerrando = true;
    done(resultado == 1 ? QDialog::Accepted : QDialog::Rejected);
    m_cerrando = false;
}

void frmNueva::Ayuda()
{
    // The help topic follows the page and, on the entry page, the mode: 1100 for the confirmation,
    // 1101 for a new parcel, 1102 for a known one.
    const int contexto = m_paso == 3 ? 1100 : (m_modo == 1 ? 1101 : 1102);
    MuestraAyuda(this, ArchivoAyuda, AyudaContexto, contexto);
}

// Turns clicks on the read-only boxes into their choosers and closes open lists. A handled event
// returns true and does not reach the widget.
bool frmNueva::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::MouseButtonPress) {
        if (objeto == m_txtTitular) {
            AbreAgenda();
            return true;
        }
        if (objeto == m_txtSp) {
            PulsaCultivo();
            return true;
        }
        if (objeto == m_txtCodigo) {
            // A click first gives the box the focus, which already asked.
            if (!std::exchange(m_codigoPorClic, false))
                PideCodigo();
            return true;
        }
        if (objeto == m_fraPaso2 || objeto == m_label2[1] || objeto == m_label2[2]) {
            m_lvwAgenda->hide();
            // A click on one of the headings closes just the holder list; the crop list closes on
            // a click on the page itself.
            if (objeto == m_fraPaso2)
                m_lstPar->hide();
        }
    } else if (tipo == QEvent::FocusIn && objeto == m_txtCodigo) {
        // The flag is set before asking, so the press that belongs to the same click finds it,
        // clears it and does not ask twice. Focus gained by Tab leaves it false, and a later click
        // asks normally.
        m_codigoPorClic = static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason;
        PideCodigo();
    } else if (tipo == QEvent::KeyPress && objeto == m_lvwAgenda) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            m_lvwAgenda->hide();
            return true;
        }
        // Enter must stop here. If it went on to the dialog it would press the default button and
        // try to change page.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EligeTitular();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmNueva::keyPressEvent(QKeyEvent *evento)
{
    // No button answers Esc.
    if (evento->key() == Qt::Key_Escape) {
        // Accepting the key without passing it on keeps QDialog from rejecting the window.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmNueva::closeEvent(QCloseEvent *evento)
{
    // Close requests from the window system, such as Alt+F4, are refused, so the window ends
    // through Termina with a definite result.
    if (!m_cerrando)
        evento->ignore();
    else
        QDialog::closeEvent(evento);
}
