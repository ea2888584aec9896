/*
 * Lets the user search for parcels, tick them and run one operation on the ticked ones: open a new
 * campaign (m_modo 1), add them to a notebook (2) or write one datum into them (3). Abre creates
 * the window and Mostrar stores the arguments, has carga prepare the controls and the first
 * search, and runs the dialog. The search handlers set the province, year and filter column and
 * end in llenaLista, which does nothing until carga sets m_listo. abrir turns the ticked rows into
 * keys, passes them to the batch function of the mode and leaves the result that Mostrar returns.
 */
#include "frmnewmultiparc2.h"

#include "grupoparcelas.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/listas_ventanas.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "model/llenavalores.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/cursorespera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Columns of the parcel list (from 0).
enum { ColCodigo, ColNombre, ColProvTerm, ColCampania, ColExplotacion, ColTitular, ColTecnico, ColDato };

// Works out to 200 pixels, shared by the datum column and by whichever of the two holder columns
// is showing.
constexpr int kAnchoColumna = 3000 / 15;

// The datum index last clicked, kept for the whole run of the program.
int &ultimoDato()
{
    // Returned by reference, so clickDato can write it and the next window opened in mode 1 starts
    // from it.
    static int indice = 0;
    return indice;
}

QPushButton *boton(QWidget *padre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

short anioDe(const QString &texto)
{
    // Reads the year a campaign label begins with: "2023/24" gives 2023. A text that does not
    // begin with four digits gives 0 unless those characters still form a number.
    return short(texto.left(4).toInt());
}

} // namespace

frmNewMultiParc2::frmNewMultiParc2(QWidget *parent) : QDialog(parent)
{
    construye();
}

short frmNewMultiParc2::Abre(BDatos &BD, short Modo, const QString &DefNomProv, const QString &DefNomTerm,
                             const QString &AuxDato, const QString &AuxDato2, const QString &Campania,
                             const QString &CdDato)
{
    // The window lives on the stack for one call. BD has to be set before Mostrar, which returns 0
    // without it.
    frmNewMultiParc2 ventana(VentanaActual());
    ventana.BD = &BD;
    return ventana.Mostrar(Modo, DefNomProv, DefNomTerm, AuxDato, AuxDato2, Campania, CdDato);
}

void frmNewMultiParc2::construye()
{
    setModal(true);
    setMinimumSize(1100, 700);
    auto *principal = new QVBoxLayout(this);

    // Search
    auto *arriba = new QHBoxLayout;
    auto *fraModoSelParc = new QGroupBox(QStringLiteral(" Selección de parcelas: "), this);
    auto *vm = new QVBoxLayout(fraModoSelParc);
    // The blank first entry keeps the numbering from 1, so that a button, its page in
    // m_fraModoBusca and the value of m_modoBusca share one number.
    const char *modos[] = {"", "Filtrar por Provincias / Municipios", "Filtrar por dato de Parcela", "Todas las parcelas"};
    for (int i = 1; i <= 3; ++i) {
        m_optModoBusca[size_t(i)] = new QRadioButton(QString::fromUtf8(modos[i]), fraModoSelParc);
        vm->addWidget(m_optModoBusca[size_t(i)]);
        connect(m_optModoBusca[size_t(i)], &QRadioButton::clicked, this, [this, i] { cambiaModoBusca(i); });
    }
    arriba->addWidget(fraModoSelParc);

    m_fraModoBusca = new QStackedWidget(this);
    auto *f1 = new QGroupBox(QStringLiteral(" Buscar parcelas con: "), m_fraModoBusca);
    auto *g1 = new QGridLayout(f1);
    m_cmbProvincias = new QComboBox(f1);
    m_cmbTerminos = new QComboBox(f1);
    m_cmbProvincias->setMinimumWidth(200);
    m_cmbTerminos->setMinimumWidth(220);
    g1->addWidget(new QLabel(QStringLiteral("Provincia: "), f1), 0, 0);
    g1->addWidget(m_cmbProvincias, 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Término municipal:"), f1), 0, 1);
    g1->addWidget(m_cmbTerminos, 1, 1);
    g1->setColumnStretch(2, 1);
    auto *f2 = new QGroupBox(QStringLiteral(" Buscar parcelas con: "), m_fraModoBusca);
    auto *g2 = new QGridLayout(f2);
    m_cmbDatParc = new QComboBox(f2);
    m_cmbValorDParc = new QComboBox(f2);
    m_cmbDatParc->setMinimumWidth(220);
    m_cmbValorDParc->setMinimumWidth(220);
    g2->addWidget(new QLabel(QStringLiteral("Dato de Parcela:"), f2), 0, 0);
    g2->addWidget(m_cmbDatParc, 1, 0);
    g2->addWidget(new QLabel(QStringLiteral("Criterio búsqueda:"), f2), 0, 1);
    g2->addWidget(m_cmbValorDParc, 1, 1);
    g2->setColumnStretch(2, 1);
    auto *f3 = new QGroupBox(QStringLiteral("Todas las parcelas registradas "), m_fraModoBusca);
    new QVBoxLayout(f3);
    // An empty page takes index 0, so the search modes 1 to 3 can be used directly as page
    // indexes.
    m_fraModoBusca->addWidget(new QWidget(m_fraModoBusca));
    m_fraModoBusca->addWidget(f1);
    m_fraModoBusca->addWidget(f2);
    m_fraModoBusca->addWidget(f3);
    arriba->addWidget(m_fraModoBusca, 1);

    auto *campania = new QVBoxLayout;
    campania->addWidget(new QLabel(QStringLiteral("Buscar en Campaña:"), this));
    m_cmbAnios = new QComboBox(this);
    m_cmbAnios->setFixedWidth(150);
    campania->addWidget(m_cmbAnios);
    m_lblHLPAnio = new QLabel(this);
    campania->addWidget(m_lblHLPAnio);
    campania->addStretch();
    arriba->addLayout(campania);
    principal->addLayout(arriba);

    // The list
    m_lvwParcelas = new QTreeWidget(this);
    m_lvwParcelas->setObjectName(QStringLiteral("lvwParcelas"));
    m_lvwParcelas->setRootIsDecorated(false);
    m_lvwParcelas->setAllColumnsShowFocus(true);
    m_lvwParcelas->setUniformRowHeights(true);
    m_lvwParcelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Seven titles for the columns up to ColTecnico; carga adds the eighth, ColDato, only when a
    // datum is to be written.
    m_lvwParcelas->setHeaderLabels({QStringLiteral("Código parcela agrícola"), QStringLiteral("Id. parcela agrícola"),
                                    QStringLiteral("Provincia -Término"), QStringLiteral("Campaña"),
                                    QStringLiteral("Titular Explotación..."), QStringLiteral("Representante Explotación"),
                                    QStringLiteral("Técnico responsable")});
    m_lvwParcelas->setColumnWidth(ColCodigo, 190);
    m_lvwParcelas->setColumnWidth(ColNombre, 170);
    m_lvwParcelas->setColumnWidth(ColProvTerm, 170);
    m_lvwParcelas->setColumnWidth(ColCampania, 80);
    m_lvwParcelas->setColumnWidth(ColTecnico, 180);
    m_lvwParcelas->header()->setSectionsClickable(true);
    m_lvwParcelas->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header counts its sections from 0, while OrdenaColumna is given column numbers from 1.
    connect(m_lvwParcelas->header(), &QHeaderView::sectionClicked, this, [this](int c) { OrdenaColumna(c + 1); });
    connect(m_lvwParcelas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        QAction *marcar = menu.addAction(QStringLiteral("Marcar parcelas seleccionadas"));
        QAction *desmarcar = menu.addAction(QStringLiteral("Desmarcar parcelas seleccionadas"));
        // exec returns null when the menu is closed without a choice; that matches neither action,
        // so the ticks stay as they were.
        QAction *elegida = menu.exec(m_lvwParcelas->viewport()->mapToGlobal(p));
        if (elegida == marcar || elegida == desmarcar)
            MarcaSeleccionadas(elegida == marcar);
    });
    principal->addWidget(m_lvwParcelas, 1);

    auto *ayudaLista = new QHBoxLayout;
    m_lblEncontradas = new QLabel(this);
    ayudaLista->addWidget(m_lblEncontradas);
    ayudaLista->addStretch();
    ayudaLista->addWidget(new QLabel(
        QStringLiteral("Puede hacer clic sobre cualquier cabecera de columna para ordenar por ese criterio"), this));
    principal->addLayout(ayudaLista);
    auto *bajoLista = new QHBoxLayout;
    m_optExplot[1] = new QRadioButton(QStringLiteral("Titular Explotación"), this);
    m_optExplot[2] = new QRadioButton(QStringLiteral("Representante Explotación"), this);
    for (int i = 1; i <= 2; ++i) {
        bajoLista->addWidget(m_optExplot[size_t(i)]);
        // clicked answers to the user and not to setChecked, which is why carga calls cambiaExplot
        // itself after checking the first button.
        connect(m_optExplot[size_t(i)], &QRadioButton::clicked, this, [this, i] { cambiaExplot(i); });
    }
    bajoLista->addStretch();
    // The index doubles as the wanted state: button 0 unticks and button 1 ticks, hence the i == 1
    // passed below.
    m_cmdSelParc[0] = boton(this, QStringLiteral("Desmarcar todas las parcelas"));
    m_cmdSelParc[1] = boton(this, QStringLiteral("Marcar todas las parcelas"));
    for (int i = 0; i <= 1; ++i) {
        bajoLista->addWidget(m_cmdSelParc[size_t(i)]);
        connect(m_cmdSelParc[size_t(i)], &QPushButton::clicked, this, [this, i] { marcaTodas(i == 1); });
    }
    principal->addLayout(bajoLista);

    // The operation
    auto *abajo = new QHBoxLayout;
    m_fraNewCamp = new QGroupBox(this);
    auto *gn = new QGridLayout(m_fraNewCamp);
    gn->addWidget(new QLabel(QStringLiteral("Nueva Campaña"), m_fraNewCamp), 0, 0);
    m_cmdAtras = new QToolButton(m_fraNewCamp);
    m_cmdAtras->setArrowType(Qt::LeftArrow);
    m_cmdAtras->setToolTip(QStringLiteral("Año anterior"));
    m_txtAnio = new QLineEdit(m_fraNewCamp);
    m_txtAnio->setReadOnly(true);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_txtAnio->setFixedWidth(90);
    m_cmdAvance = new QToolButton(m_fraNewCamp);
    m_cmdAvance->setArrowType(Qt::RightArrow);
    m_cmdAvance->setToolTip(QStringLiteral("Año siguiente"));
    auto *anio = new QHBoxLayout;
    anio->addWidget(m_cmdAtras);
    anio->addWidget(m_txtAnio);
    anio->addWidget(m_cmdAvance);
    anio->addStretch();
    gn->addLayout(anio, 1, 0);
    m_chkActCE = new QCheckBox(QStringLiteral("Actualizar Cuadernos Explotación al Operador P.I."), m_fraNewCamp);
    m_cmbOPI = new QComboBox(m_fraNewCamp);
    m_cmbOPI->setMinimumWidth(320);
    m_cmbOPI->setEnabled(false);
    gn->addWidget(m_chkActCE, 0, 1);
    gn->addWidget(m_cmbOPI, 1, 1);
    connect(m_cmdAtras, &QToolButton::clicked, this, [this] { pasoAnio(-1); });
    connect(m_cmdAvance, &QToolButton::clicked, this, [this] { pasoAnio(1); });
    // textChanged also fires when the program sets the text, so pasoAnio needs only to change the
    // year for the button caption and the operator list to follow.
    connect(m_txtAnio, &QLineEdit::textChanged, this, [this] { cambiaTxtAnio(); });
    connect(m_chkActCE, &QCheckBox::clicked, this, [this] { clickActCE(); });
    abajo->addWidget(m_fraNewCamp);

    m_lblHlpAd2CE = new QLabel(this);
    m_lblHlpAd2CE->hide();
    abajo->addWidget(m_lblHlpAd2CE);

    m_fraMultiDato = new QGroupBox(QStringLiteral(" Introducir el dato en las parcelas seleccionadas "), this);
    auto *vd = new QVBoxLayout(m_fraMultiDato);
    m_lblDescDato = new QLabel(m_fraMultiDato);
    m_lblValorDato = new QLabel(m_fraMultiDato);
    vd->addWidget(m_lblDescDato);
    vd->addWidget(m_lblValorDato);
    m_fraMultiDato->hide();
    abajo->addWidget(m_fraMultiDato);
    abajo->addStretch();

    auto *fraBotones = new QVBoxLayout;
    m_prgNuevas = new QProgressBar(this);
    m_prgNuevas->hide();
    fraBotones->addWidget(m_prgNuevas);
    m_cmdAbrir = boton(this, QString());
    m_cmdAbrir->setMinimumWidth(360);
    fraBotones->addWidget(m_cmdAbrir);
    auto *fila = new QHBoxLayout;
    m_cmdAyuda = boton(this, QStringLiteral("Ayuda"));
    m_cmdSalir = boton(this, QStringLiteral("Salir"));
    fila->addWidget(m_cmdAyuda);
    fila->addStretch();
    fila->addWidget(m_cmdSalir);
    fraBotones->addLayout(fila);
    abajo->addLayout(fraBotones);
    principal->addLayout(abajo);

    connect(m_cmdAbrir, &QPushButton::clicked, this, [this] { abrir(); });
    connect(m_cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdAyuda, &QPushButton::clicked, this, [this] {
        Tolera([&] {
            MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto,
                         m_modo == 1 ? 50 : 30);
        });
    });
    // activated fires only when the user picks an entry. Code that selects one by itself must call
    // the handler afterwards, as carga and clickProvincia do.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { clickProvincia(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { clickTermino(); });
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { clickDato(); });
    connect(m_cmbValorDParc, &QComboBox::activated, this, [this] { clickValor(); });
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { clickAnio(); });
}

short frmNewMultiParc2::Mostrar(short Modo, const QString &DefNomProv, const QString &DefNomTerm,
                                const QString &AuxDato, const QString &AuxDato2, const QString &Campania,
                                const QString &CdDato)
{
    m_modo = Modo;
    m_defProv = DefNomProv;
    m_defTerm = DefNomTerm;
    m_auxDato = AuxDato;
    m_auxDato2 = AuxDato2;
    m_campania = Campania;
    m_cdDato = CdDato;
    // Must come before carga, which dereferences BD to fill the lists.
    if (!BD)
        return 0;
    carga();
    exec();
    // Saved after the dialog ends, however it was closed. In modes 1 and 2 carga sets the search
    // mode itself, so that mode, or the one the user changed to, is what gets stored.
    AjustesParvel::ModoBusqMultParc.Guarda(m_modoBusca);
    AjustesParvel::DParcBusqMultParc.Guarda(m_cmbDatParc->currentIndex());
    return m_resultado;
}

// Prepares the window in an order that matters. The combos and the year are filled while m_listo
// is false, so their handlers run no search; then m_listo is set and cambiaModoBusca makes the
// first one. The selections that depend on a filled value list come last.
void frmNewMultiParc2::carga()
{
    m_columnaOrden = 0;
    m_resultado = 0;
    m_listo = false;
    m_modoBusca = AjustesParvel::ModoBusqMultParc.Lee();
    // The mode is used as a page and button number, so a stored value outside 1 to 3 falls back to
    // all the parcels.
    if (m_modoBusca < 1 || m_modoBusca > 3)
        m_modoBusca = 3;
    m_datoRecordado = AjustesParvel::DParcBusqMultParc.Lee();

    if (NoCultivoActual == 14)
        m_chkActCE->setText(QStringLiteral("Actualizar estructura VADAD"));
    if (NoCultivoActual == 14 || NoCultivoActual == 18) {
        m_chkActCE->hide();
        m_cmbOPI->hide();
    }

    const bool vadad = TipoConvenio == QLatin1String("VADAD");
    switch (m_modo) {
    // No caption is set here because cambiaTxtAnio writes it with the year in it.
    case 1:
        break;
    case 2: {
        m_fraNewCamp->hide();
        m_lblHlpAd2CE->show();
        if (vadad) {
            m_cmdAbrir->setText(QStringLiteral("Añadir Parcelas seleccionadas a la Explotación"));
            m_lblHlpAd2CE->setText(QStringLiteral("   ") + m_cmdAbrir->text() + QStringLiteral(": \n   ") + m_auxDato2);
        } else {
            m_cmdAbrir->setText(QStringLiteral("Añadir Parcelas al Cuaderno Explotación"));
            m_lblHlpAd2CE->setText(QStringLiteral("\n   ") + m_cmdAbrir->text() + QStringLiteral(": \n   ") + m_auxDato);
        }
        break;
    }
    // Any mode other than 1 and 2 lands here, but llenaLista, cambiaTxtAnio and abrir test for
    // exactly 3, so 3 is the value a caller has to pass.
    default:
        m_cmdAbrir->setText(QStringLiteral("Introducir el dato en las parcelas seleccionadas"));
        m_fraNewCamp->hide();
        m_fraMultiDato->show();
        m_lblDescDato->setText(QStringLiteral(" DATO: ") + m_auxDato);
        m_lblValorDato->setText(QStringLiteral(" VALOR: ") + m_auxDato2);
        // The column has to exist before its title and width can be set, and abrir later writes
        // the new value into it.
        m_lvwParcelas->setColumnCount(ColDato + 1);
        m_lvwParcelas->headerItem()->setText(ColDato, m_auxDato);
        m_lvwParcelas->setColumnWidth(ColDato, kAnchoColumna);
        break;
    }

    // This list and the ones below are filled each in its own try, so a failure is noted and the
    // rest of the window still loads.
    try {
        LlenaComboProvinciasParc(*BD, ListaDe(m_cmbProvincias), 0, false, false, 0);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    SeleccionaEnLista(true, m_cmbProvincias, m_defProv, 0);
    // Fills the towns of the selected province, which must happen before the default town can be
    // looked for in the next line. m_codTermino still holds the first town's code after that;
    // clickTermino reads it again when a search by town starts.
    clickProvincia();
    SeleccionaEnLista(true, m_cmbTerminos, m_defTerm, 0);

    try {
        LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOEXPORTA"),
                              QString());
    } catch (const std::exception &) {
        AnotaFallo();
    }

    // Selects a datum by index and falls back to the first entry when the index is out of range: a
    // remembered 12 in a list of 8 gives 0, and an empty list gives -1.
    auto datoEn = [this](int indice) {
        m_cmbDatParc->blockSignals(true);
        m_cmbDatParc->setCurrentIndex(indice >= 0 && indice < m_cmbDatParc->count() ? indice
                                                                                   : (m_cmbDatParc->count() ? 0 : -1));
        m_cmbDatParc->blockSignals(false);
    };
    switch (m_modo) {
    case 1:
        datoEn(ultimoDato());
        setWindowTitle(QStringLiteral(" Nueva campaña para un grupo de parcelas..."));
        try {
            LlenaComboAnios(*BD, ListaDe(m_cmbAnios), QString(), QString(), QString(), true, false, -1);
        } catch (const std::exception &) {
            AnotaFallo();
        }
        SeleccionaEnLista(true, m_cmbAnios, m_campania, short(m_cmbAnios->count() - 1));
        // With m_listo still false this only takes the year and sets the label; the search waits
        // for cambiaModoBusca below.
        clickAnio();
        m_txtAnio->setText(EtiquetaCampania(QString::number(CampaniaActual())));
        // Setting the text has run this already if the text changed; the direct call covers a
        // label equal to the one in the box.
        cambiaTxtAnio();
        // A new campaign starts from all the parcels, whatever search mode was stored.
        m_modoBusca = 3;
        break;
    case 2: {
        const QString colTitular = CamposAgenda[3][1];
        // Skips four characters, the length of the "DATO" prefix, so "DATO12" gives 12. The loop
        // then looks for the entry whose item data is that number. A name without a number gives
        // 0, and the test for numero > 0 keeps it from matching an entry without data, which also
        // reads as 0.
        const int numero = colTitular.mid(4).toInt();
        for (int i = 0; i < m_cmbDatParc->count(); ++i) {
            if (m_cmbDatParc->itemData(i).toInt() == numero && numero > 0) {
                datoEn(i);
                break;
            }
        }
        setWindowTitle(TipoConvenio == QLatin1String("VADAD")
                           ? QStringLiteral(" Añadir Parcelas al C.E: ") + m_auxDato2
                           : QStringLiteral(" Añadir Parcelas al Cuaderno Explotación: ") + m_auxDato);
        // The year is taken from the 13th and 14th characters of m_auxDato and set here directly.
        // The combo gets that single campaign and is disabled, so the user cannot search another
        // year for this notebook.
        m_anioBusqueda = Anio4(m_auxDato.mid(12, 2));
        m_cmbAnios->clear();
        m_cmbAnios->addItem(EtiquetaCampania(QString::number(m_anioBusqueda)));
        m_cmbAnios->setCurrentIndex(0);
        m_cmbAnios->setEnabled(false);
        m_lblHLPAnio->setText(QStringLiteral(" Sólo parcelas de la campaña seleccionada "));
        m_modoBusca = 2;
        break;
    }
    default:
        setWindowTitle(QStringLiteral(" Introducir dato en un grupo de parcelas..."));
        m_cmdAyuda->hide();
        m_cmbAnios->clear();
        // The only entry is the campaign passed in; clickAnio then takes the search year from its
        // first four characters.
        m_cmbAnios->addItem(m_campania);
        m_cmbAnios->setCurrentIndex(0);
        clickAnio();
        break;
    }

    // From here on the handlers really search, so the province, the year and the datum must be
    // settled by now.
    m_listo = true;
    for (int i = 1; i <= 3; ++i) {
        m_optModoBusca[size_t(i)]->blockSignals(true);
        m_optModoBusca[size_t(i)]->setChecked(i == m_modoBusca);
        m_optModoBusca[size_t(i)]->blockSignals(false);
    }
    cambiaModoBusca(m_modoBusca);

    // No button has this number, so the call below does not return early and the two holder
    // columns get their first layout.
    m_explot = 0;
    m_optExplot[1]->setChecked(true);
    cambiaExplot(1);

    // Has to follow cambiaModoBusca: its clickDato clears the value list, and a holder inserted
    // earlier would be lost. clickValor then repeats the search with the right holder, as the
    // first one used the first value in the list.
    if (m_modo == 2) {
        // A holder who holds no parcel yet is searched all the same: the list
        // never offers another holder's parcels as the notebook's.
        if (!m_auxDato2.isEmpty()
            && m_cmbValorDParc->findText(m_auxDato2, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            m_cmbValorDParc->insertItem(0, m_auxDato2);
        SeleccionaEnLista(true, m_cmbValorDParc, m_auxDato2, 0);
        clickValor();
    } else if (m_modo == 3 && m_modoBusca == 2) {
        // The first search above used the entry the combo stood on, so the remembered datum is
        // selected now and its values are loaded again.
        datoEn(m_datoRecordado);
        clickDato();
    }
}

void frmNewMultiParc2::cambiaModoBusca(int modo)
{
    m_modoBusca = modo;
    m_fraModoBusca->setCurrentIndex(modo);
    // Calls clickTermino and not clickProvincia, which would reload the towns and lose the one
    // chosen.
    if (modo == 1)
        clickTermino();
    else if (modo == 2)
        clickDato();
    else
        llenaLista(QString(), QString());
}

void frmNewMultiParc2::clickProvincia()
{
    if (m_cmbProvincias->currentIndex() < 0)
        return;
    // The item data holds the province as a number and the code needs two places: 4 becomes "04".
    m_codProvincia = QString::number(m_cmbProvincias->currentData().toInt()).rightJustified(2, QLatin1Char('0'));
    try {
        LlenaComboTerminosParc(*BD, ListaDe(m_cmbTerminos), m_codProvincia, 0, QStringLiteral("SIEMPRE"), false, 0);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Selecting by program emits no activated, so the first town is taken over by hand, and that
    // also refreshes the parcel list.
    if (m_cmbTerminos->count() > 0) {
        m_cmbTerminos->setCurrentIndex(0);
        clickTermino();
    }
}

void frmNewMultiParc2::clickTermino()
{
    if (m_cmbTerminos->count() == 0 || m_cmbTerminos->currentIndex() < 0)
        return;
    const int dato = m_cmbTerminos->currentData().toInt();
    // Adding 1000 and keeping three characters pads with zeros: 7 gives 1007 and then "007". An
    // entry with negative data gives an empty code.
    m_codTermino = dato < 0 ? QString() : QString::number(1000 + dato).right(3);
    llenaLista(QStringLiteral("CODTERMINO"), m_codTermino);
}

void frmNewMultiParc2::clickDato()
{
    if (!m_listo)
        return;
    // This may be -1 when the combo is empty; datoEn brings such a value back into range when it
    // is used again.
    ultimoDato() = m_cmbDatParc->currentIndex();
    // The item data is the number of the parcel column, so 7 gives "DATO7". clickValor filters by
    // this same column later.
    m_columnaFiltro = QStringLiteral("DATO") + QString::number(m_cmbDatParc->currentData().toInt());
    m_cmbValorDParc->clear();
    try {
        if (m_cmbDatParc->currentIndex() >= 0)
            LlenaComboValoresDatoParc(*BD, ListaDe(m_cmbValorDParc), m_columnaFiltro, QString(), QString(), 0);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Without values there is nothing to filter by, so the list is emptied here instead of
    // searching with a blank value.
    if (m_cmbValorDParc->count() == 0) {
        m_lvwParcelas->clear();
        m_lblEncontradas->setText(QStringLiteral(" Parcelas encontradas 0"));
        return;
    }
    m_cmbValorDParc->setCurrentIndex(0);
    clickValor();
}

void frmNewMultiParc2::clickValor()
{
    // carga can call this directly with an empty list, when mode 2 has no holder name and the
    // datum no values.
    if (m_cmbValorDParc->count() == 0) {
        m_lvwParcelas->clear();
        m_lblEncontradas->setText(QStringLiteral(" Parcelas encontradas 0"));
        return;
    }
    llenaLista(m_columnaFiltro, m_cmbValorDParc->currentText());
}

void frmNewMultiParc2::clickAnio()
{
    if (m_cmbAnios->currentIndex() < 0)
        return;
    m_anioBusqueda = anioDe(m_cmbAnios->currentText());
    m_lblHLPAnio->setText(QStringLiteral(" Sólo parcelas de la campaña seleccionada "));
    // While carga is still loading only the year is kept. Afterwards a new year repeats the
    // current search, which in mode 2 also reloads the values and goes back to the first one.
    if (m_listo)
        cambiaModoBusca(m_modoBusca);
}

// Runs the search and shows its rows unticked. The caller gives the filter column and value; the
// province, the year and the datum column come from the members. On failure the list keeps the
// rows added so far, if any, and the count tells how many there are.
void frmNewMultiParc2::llenaLista(const QString &columna, const QString &valor)
{
    if (!m_listo)
        return;
    // The rows stand in the order read; the view's own sorting stays off,
    // as switching it off would make the headers unclickable.
    m_lvwParcelas->header()->setSortIndicatorShown(false);
    // The ticks are kept in the rows themselves, so every new search drops them.
    m_lvwParcelas->clear();
    CursorEspera espera;
    CriterioGrupo c;
    c.ColumnaFiltro = columna;
    c.ValorFiltro = valor;
    c.CodProvincia = m_codProvincia;
    c.Anio = m_anioBusqueda;
    // Only mode 3 shows the ColDato column, so only there is the current value of the datum asked
    // for.
    c.ColumnaDato = m_modo == 3 ? m_cdDato : QString();
    try {
        AnadeFilas(m_lvwParcelas, FilasGrupoParcelas(*BD, c));
    } catch (const std::exception &) {
        // A column the crop lacks leaves the list empty.
        AnotaFallo();
    }
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwParcelas->topLevelItem(i);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the box appear: an item without one shows no check box,
        // even when it is checkable.
        it->setCheckState(0, Qt::Unchecked);
    }
    m_lblEncontradas->setText(QStringLiteral(" Parcelas encontradas ")
                              + QString::number(m_lvwParcelas->topLevelItemCount()));
}

void frmNewMultiParc2::OrdenaColumna(int columna)
{
    Tolera([&] {
        // m_columnaOrden is handed over here and used again by abrir, which sorts by it after
        // writing a datum.
        OrdenaListView(m_lvwParcelas, columna, m_columnaOrden);
        if (m_lvwParcelas->topLevelItemCount() > 0)
            m_lvwParcelas->scrollToItem(m_lvwParcelas->topLevelItem(0));
    });
}

void frmNewMultiParc2::MarcaSeleccionadas(bool marca)
{
    // Selected and ticked are separate states: the selection only serves to tick several rows at
    // once, and abrir looks at the ticks alone.
    for (QTreeWidgetItem *it : m_lvwParcelas->selectedItems())
        it->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
}

void frmNewMultiParc2::marcaTodas(bool marca)
{
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i)
        m_lvwParcelas->topLevelItem(i)->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
}

void frmNewMultiParc2::cambiaExplot(int indice)
{
    // Nothing to do when the column asked for already shows; carga resets m_explot to 0 to get
    // past this.
    if (indice == m_explot)
        return;
    m_lvwParcelas->setColumnWidth(ColExplotacion, indice == 1 ? kAnchoColumna : 0);
    m_lvwParcelas->setColumnWidth(ColTitular, indice == 1 ? 0 : kAnchoColumna);
    // Exactly one of the two columns stays visible, and the hidden flag always goes with the zero
    // width set above.
    m_lvwParcelas->setColumnHidden(ColExplotacion, indice != 1);
    m_lvwParcelas->setColumnHidden(ColTitular, indice == 1);
    m_explot = indice;
}

void frmNewMultiParc2::pasoAnio(int paso)
{
    const int anio = anioDe(m_txtAnio->text());
    // Keeps the year within 1901 and 9999: a step back from 1902 gives 1901, and another one from
    // there does nothing.
    if ((paso > 0 && anio < 9999) || (paso < 0 && anio > 1901))
        m_txtAnio->setText(EtiquetaCampania(QString::number(anio + paso)));
}

void frmNewMultiParc2::cambiaTxtAnio()
{
    // In mode 3 the button keeps the caption set by carga. Mode 2 does not get here, as its year
    // frame is hidden and the year is not filled in.
    if (m_modo == 3)
        return;
    m_cmdAbrir->setText(QStringLiteral("Abrir campaña ") + m_txtAnio->text()
                        + QStringLiteral(" para las parcelas seleccionadas"));
    if (!BD)
        return;
    // The operators are loaded for the year shown, so each change of year replaces the list. No
    // entry is left selected, which makes the user choose one before abrir goes on.
    m_cmbOPI->clear();
    LlenaComboOPIs(*BD, ListaDe(m_cmbOPI), QStringLiteral("D_OPIs"), anioDe(m_txtAnio->text()));
    m_cmbOPI->setCurrentIndex(-1);
}

void frmNewMultiParc2::clickActCE()
{
    const bool marcado = m_chkActCE->isChecked();
    m_cmbOPI->setEnabled(marcado);
    // An empty list means that no operator was loaded for this year, and only then is the user
    // asked.
    if (!marcado || m_cmbOPI->count() > 0)
        return;
    const int r = Mensajes::MsgBox(
        QStringLiteral("Para esta opción, es necesario actualizar un Operador de P.I. para esta campaña.")
            + QStringLiteral("\r") + QStringLiteral("¿Actualizar ahora?"),
        Mensajes::vbYesNo | Mensajes::vbQuestion);
    if (r == Mensajes::vbYes) {
        // Closing ends exec in Mostrar, which returns this 99, so the caller can tell this answer
        // from 0 and from the 1 that abrir sets.
        m_resultado = 99;
        close();
    } else {
        // Without this abrir would insist on an operator that the empty list cannot offer.
        // setChecked emits no clicked, so the combo is disabled by hand.
        m_chkActCE->setChecked(false);
        m_cmbOPI->setEnabled(false);
    }
}

QList<QTreeWidgetItem *> frmNewMultiParc2::marcadas() const
{
    QList<QTreeWidgetItem *> r;
    // Follows the order on screen, so after a sort the parcels are handled in the sorted order.
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwParcelas->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            r << it;
    }
    return r;
}

void frmNewMultiParc2::abrir()
{
    // isHidden tells whether the box itself was hidden, as carga does for some crops, so a box the
    // user cannot see does not ask for an operator.
    const bool conCuaderno = m_modo == 1 && !m_chkActCE->isHidden() && m_chkActCE->isChecked();
    if (conCuaderno && m_cmbOPI->currentIndex() < 0) {
        const QPalette antes = m_chkActCE->palette();
        QPalette rojo = antes;
        rojo.setColor(QPalette::Window, Qt::red);
        // The Window colour of the palette is painted only with the background fill on. Both are
        // put back once the message, which waits for the user, is closed.
        m_chkActCE->setAutoFillBackground(true);
        m_chkActCE->setPalette(rojo);
        Mensajes::MsgBox(QStringLiteral("Para ") + m_chkActCE->text() + QStringLiteral("debe seleccionarlo en la lista")
                         + QStringLiteral("\r") + QStringLiteral("puede actualizar ") + TipoConvenio
                         + QStringLiteral(" para la nueva campaña en la ventana 'Gestión de ") + TipoConvenio
                         + QStringLiteral("'"));
        m_chkActCE->setPalette(antes);
        m_chkActCE->setAutoFillBackground(false);
        return;
    }
    // Collected before the password check, so that nobody is asked for it with no parcel ticked.
    const QList<QTreeWidgetItem *> filas = marcadas();
    if (filas.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas marcadas"), Mensajes::vbInformation);
        return;
    }
    // Changes of many records: the database password first.
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;

    QStringList claves;
    QList<ParcelaMarcada> parcelas;
    for (QTreeWidgetItem *it : filas) {
        // The stored key has one leading character that the batch functions do not get. The loop
        // after the operation cuts it the same way, or the failed keys would not match.
        const QString clave = it->data(0, Qt::UserRole).toString().mid(1);
        claves << clave;
        // The year comes from the row and not from the search combo, so each parcel carries its
        // own campaign of origin.
        parcelas.append({clave, anioDe(it->text(ColCampania))});
    }

    // The window's controls wait while the operation runs.
    const QList<QWidget *> hijos = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QList<QWidget *> desactivados;
    for (QWidget *w : hijos) {
        if (w != m_prgNuevas && w->isEnabled()) {
            w->setEnabled(false);
            desactivados << w;
        }
    }
    m_prgNuevas->setMaximum(int(filas.size()));
    m_prgNuevas->setValue(0);
    m_prgNuevas->show();
    // Shows the bar before the work starts. Events also run at each step of avance, and this is
    // why the controls have to be disabled first.
    QCoreApplication::processEvents();
    auto avance = [this] {
        m_prgNuevas->setValue(m_prgNuevas->value() + 1);
        QCoreApplication::processEvents();
    };

    CursorEspera espera;
    ResultadoLote r;
    // Only AnadeParcelasCuaderno receives this flag and can clear it; for the other modes it turns
    // false only on a database error.
    bool hecho = true;
    QString error;
    try {
        switch (m_modo) {
        case 1:
            // The operator is passed as the first eleven characters of its entry, or as an empty
            // text when the notebooks are not to be updated.
            r = AbreCampaniaParcelas(*BD, parcelas, anioDe(m_txtAnio->text()), conCuaderno,
                                     conCuaderno ? m_cmbOPI->currentText().left(11) : QString(), avance);
            break;
        case 2:
            r = AnadeParcelasCuaderno(*BD, claves, m_anioBusqueda, m_auxDato, &hecho, avance);
            break;
        default:
            // One year serves all the parcels here, as the search was limited to it, and
            // m_auxDato2 is the value written.
            r = IntroduceDatoParcelas(*BD, claves, m_anioBusqueda, m_cdDato, m_auxDato2, avance);
            break;
        }
    } catch (const ErrorBD &e) {
        hecho = false;
        error = e.Description();
    }
    // Removed now and not at the end of the scope, so the messages below do not appear under a
    // wait cursor.
    espera.Quita();
    m_prgNuevas->hide();
    for (QWidget *w : std::as_const(desactivados))
        w->setEnabled(true);
    // With an error text the user sees it; without one the operation itself reported that it was
    // not done, and the window stays open with its ticks and no further message.
    if (!hecho) {
        if (!error.isEmpty())
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return;
    }
    if (m_modo == 3) {
        // Rows whose key failed keep the old value on screen; the others show the new one without
        // another search.
        const QSet<QString> fallidas(r.ClavesFallidas.begin(), r.ClavesFallidas.end());
        for (QTreeWidgetItem *it : filas) {
            if (!fallidas.contains(it->data(0, Qt::UserRole).toString().mid(1)))
                it->setText(ColDato, m_auxDato2);
        }
    }
    Mensajes::MsgBox(r.Texto(), r.Fallidas.isEmpty() ? Mensajes::vbInformation : Mensajes::vbExclamation);
    // The new values may have changed the order if the list is sorted by the datum. The indicator
    // shows only after a sort, since llenaLista hides it, so a list still in the order read is
    // left alone.
    if (m_modo == 3 && m_lvwParcelas->header()->isSortIndicatorShown())
        m_lvwParcelas->sortItems(m_columnaOrden, m_lvwParcelas->header()->sortIndicatorOrder());
    // Mode 1 keeps the result at 0. In the other modes 1 means that the operation ran, even if
    // some parcels failed.
    if (m_modo != 1)
        m_resultado = 1;
}
