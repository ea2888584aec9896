/*
 * Picks a crop from the common database by two routes that end in the same label. Browsing goes
 * from group to subgroup to crop, each step filling the next list; searching finds a crop by part
 * of its name, and seleccionaCultivo then walks the same three steps for it. m_lblCultSel holds
 * the crop that aceptar will take, while m_cultivoSel holds the name handed back to the caller.
 * Mostrar must load the group buttons before a crop can be preselected, and a failure to read the
 * groups or subgroups ends the dialog through m_fallo.
 */
#include "frmselecsp.h"

#include "cultivosotros.h"

#include "core/basesdatos.h"
#include "core/valortabla.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <exception>

using namespace Globales;

namespace {

constexpr int IzqGrupos = 120;
constexpr int ArribaGrupos = 1170;
constexpr int IzqBusca = 5700;
constexpr int AnchoBusca = 3780;
// Comes to 5700 + 3780 + 120 = 9600 twips: the browsing side, the search column and the right
// margin.
constexpr int Ancho = IzqBusca + AnchoBusca + 120;

QTreeWidget *Vista(QWidget *padre, const QString &titulo, const QRect &twips)
{
    auto *v = new QTreeWidget(padre);
    v->setRootIsDecorated(false);
    v->setHeaderLabels({titulo});
    v->header()->setStretchLastSection(true);
    v->setGeometry(PixelesDeTwips(twips));
    return v;
}

// Makes the item of that text current and shows it; nullptr when none.
QTreeWidgetItem *Selecciona(QTreeWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lista->topLevelItem(i);
        // The match is exact, case and blanks included, and the first one wins.
        if (item->text(0) == texto) {
            lista->setCurrentItem(item);
            lista->scrollToItem(item);
            return item;
        }
    }
    return nullptr;
}

QLabel *Etiqueta(QWidget *padre, const QString &texto, const QRect &twips, bool ajusta = false)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(PixelesDeTwips(twips));
    l->setWordWrap(ajusta);
    l->setAlignment(Qt::AlignLeft | (ajusta ? Qt::AlignTop : Qt::AlignVCenter));
    return l;
}

} // namespace

frmSelecSp::frmSelecSp(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Seleccion cultivo"));

    Etiqueta(this,
             QStringLiteral("Seleccione Grupo y subgrupo y finalmente haga clic en un cultivo en la lista, o utilice la "
                            "opción 'buscar' a la derecha."),
             {120, 120, 5400, 720}, true);
    Etiqueta(this, QStringLiteral("Grupo:"), {120, 900, 1200, 255});
    m_lvwSubGrupos = Vista(this, QStringLiteral("Subgrupo"), {120, 1560, 2640, 3120});
    m_lvwCultivos = Vista(this, QStringLiteral("Cultivo"), {2880, 1560, 2640, 3120});

    Etiqueta(this,
             QStringLiteral("Teclee parte del nombre del cultivo a buscar; haga clic en en el cultivo buscado para "
                            "seleccionarlo."),
             {IzqBusca, 120, AnchoBusca, 720}, true);
    Etiqueta(this, QStringLiteral("Buscar:"), {IzqBusca, 900, 1200, 255});
    m_txtBuscar = new QLineEdit(this);
    m_txtBuscar->setMaxLength(40);
    m_txtBuscar->setGeometry(PixelesDeTwips(IzqBusca, 1140, AnchoBusca, 315));
    // The two search options sit in a frame of their own, so that they exclude each other without
    // unchecking the group buttons placed on the dialog.
    auto *fraOptBusca = new QFrame(this);
    fraOptBusca->setFrameShape(QFrame::NoFrame);
    fraOptBusca->setGeometry(PixelesDeTwips(IzqBusca, 1560, AnchoBusca, 300));
    m_optBusca1 = new QRadioButton(QStringLiteral("Que comience..."), fraOptBusca);
    m_optBusca1->setGeometry(PixelesDeTwips(0, 0, 1850, 300));
    m_optBusca1->setChecked(true);
    m_optBusca2 = new QRadioButton(QStringLiteral("Que contenga..."), fraOptBusca);
    m_optBusca2->setGeometry(PixelesDeTwips(1890, 0, 1850, 300));
    m_lstEncontrado = new QListWidget(this);
    m_lstEncontrado->setGeometry(PixelesDeTwips(IzqBusca, 1920, AnchoBusca, 2760));

    Etiqueta(this, QStringLiteral(" Haga clic en [Aceptar] para aplicar a la parcela el"), {120, 4800, 5400, 255});
    Etiqueta(this, QStringLiteral("Cultivo seleccionado:"), {120, 5100, 2000, 330});
    m_lblCultSel = new QLabel(this);
    m_lblCultSel->setGeometry(PixelesDeTwips(2160, 5100, 3360, 330));
    m_lblCultSel->setFrameShape(QFrame::Box);
    QFont negrita = m_lblCultSel->font();
    negrita.setBold(true);
    m_lblCultSel->setFont(negrita);
    m_lblCultSel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setGeometry(PixelesDeTwips(Ancho - 2 * 1200 - 240, 5025, 1200, 405));
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setGeometry(PixelesDeTwips(Ancho - 1200 - 120, 5025, 1200, 405));
    // A button of no size that only receives the focus. It is given the focus after a radio button
    // is used, so that the arrow keys do not go on switching options.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setGeometry(0, 0, 0, 0);
    // Without this, Enter in the search box would press one of these buttons, as QDialog does with
    // auto-default ones.
    for (QPushButton *b : {m_cmdAceptar, m_cmdCancelar, m_cmdDummy})
        b->setAutoDefault(false);
    setFixedSize(PixelesDeTwips(QSize(Ancho, 5640)));

    connect(m_lvwSubGrupos, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { eligeSubgrupo(item); });
    // The leading blank is only a margin inside the box; aceptar trims it off.
    connect(m_lvwCultivos, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_lblCultSel->setText(QLatin1Char(' ') + item->text(0)); });
    connect(m_lvwCultivos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_lblCultSel->setText(QLatin1Char(' ') + item->text(0));
        aceptar();
    });
    connect(m_txtBuscar, &QLineEdit::textChanged, this, &frmSelecSp::busca);
    for (QRadioButton *o : {m_optBusca1, m_optBusca2})
        connect(o, &QRadioButton::clicked, this, [this] {
            busca();
            m_cmdDummy->setFocus();
        });
    connect(m_lstEncontrado, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        int grupo = 0;
        QString subgrupo;
        try {
            // The crop is located before m_cultivoSel changes, so a name that cannot be found
            // leaves both the selection and the returned name as they were.
            if (!UbicaCultivoOtros(BDCmn, item->text(), grupo, subgrupo))
                return;
        } catch (const std::exception &) {
            return;
        }
        m_cultivoSel = item->text();
        seleccionaCultivo(m_cultivoSel);
    });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmSelecSp::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// m_cultivoSel starts as the caller's crop and is written back even after a cancel. A click in the
// crop list does not touch it; a click on a search result or aceptar does.
QString frmSelecSp::Mostrar(QString &CultivoSel)
{
    m_resultado.clear();
    m_fallo = false;
    m_cultivoSel = CultivoSel;
    if (!cargaGrupos())
        return QString();
    if (!m_cultivoSel.isEmpty())
        seleccionaCultivo(m_cultivoSel);
    // The preselection above may already have failed to read a list and told the user, in which
    // case the dialog is not opened at all.
    if (!m_fallo)
        exec();
    CultivoSel = m_cultivoSel;
    return m_resultado;
}

// Shows the cause and then the general message, and sets m_fallo. It does not close anything: the
// callers see false and decide that themselves.
void frmSelecSp::falloLista(const QString &descripcion)
{
    Mensajes::MsgBox(descripcion);
    Mensajes::MsgBox(QStringLiteral("Error al leer lista de cultivos"), Mensajes::vbExclamation);
    m_fallo = true;
}

// Creates one radio button per group read from the database. These come from data and not from the
// constructor, so m_optGrupo is empty until this has run.
bool frmSelecSp::cargaGrupos()
{
    QList<QPair<int, QString>> grupos;
    try {
        grupos = GruposCultivosOtros(BDCmn);
    } catch (const std::exception &e) {
        falloLista(QString::fromUtf8(e.what()));
        return false;
    }
    auto *botones = new QButtonGroup(this);
    for (const auto &[n, nombre] : grupos) {
        // m_optGrupo keeps one button per number, so neither a repeated group nor a second call to
        // Mostrar creates another on top of it.
        if (m_optGrupo.contains(n))
            continue;
        auto *o = new QRadioButton(nombre, this);
        // Group numbers count from 1 and set the position: group 1 starts at 150 twips, group 2 at
        // 1800 and group 3 at 3450, ending at 5050, before the search column at 5700.
        o->setGeometry(PixelesDeTwips(IzqGrupos + 30 + (n - 1) * 1650, ArribaGrupos, 1600, 300));
        botones->addButton(o, n);
        m_optGrupo.insert(n, o);
        connect(o, &QRadioButton::clicked, this, [this, n] {
            if (!eligeGrupo(n))
                reject();
        });
    }
    return true;
}

// Stores the group for eligeSubgrupo, which needs it in its query, and reloads the subgroups.
// Whichever branch runs, the crop label ends up empty, because the former crop is no longer in the
// lists. Returns false if the subgroups could not be read.
bool frmSelecSp::eligeGrupo(int n)
{
    m_grupo = n;
    m_lvwSubGrupos->clear();
    QStringList subgrupos;
    try {
        subgrupos = SubgruposCultivosOtros(BDCmn, n);
    } catch (const std::exception &e) {
        falloLista(QString::fromUtf8(e.what()));
        return false;
    }
    for (const QString &s : subgrupos)
        new QTreeWidgetItem(m_lvwSubGrupos, {s});
    // Group 3 opens its first subgroup by itself, so its crops appear without another click; the
    // other groups wait for a subgroup to be chosen.
    if (n == 3 && m_lvwSubGrupos->topLevelItemCount() > 0) {
        m_lvwSubGrupos->setCurrentItem(m_lvwSubGrupos->topLevelItem(0));
        eligeSubgrupo(m_lvwSubGrupos->topLevelItem(0));
    } else {
        m_lvwCultivos->clear();
        m_lblCultSel->clear();
    }
    m_cmdDummy->setFocus();
    return true;
}

// Fills the crops of one subgroup within m_grupo, so eligeGrupo must have run first. An error here
// is only reported: the crop list stays empty and the dialog goes on, unlike a failure with the
// subgroups.
void frmSelecSp::eligeSubgrupo(QTreeWidgetItem *item)
{
    m_lvwCultivos->clear();
    if (item) {
        try {
            for (const QString &c : CultivosSubgrupo(BDCmn, m_grupo, item->text(0)))
                new QTreeWidgetItem(m_lvwCultivos, {c});
        } catch (const std::exception &e) {
            Mensajes::MsgBox(QString::fromUtf8(e.what()));
        }
    }
    m_lblCultSel->clear();
}

// Runs at every change of the text and when the search mode is clicked. The old results go first,
// so a failed search cannot leave matches for an earlier text.
void frmSelecSp::busca()
{
    m_lstEncontrado->clear();
    try {
        m_lstEncontrado->addItems(BuscaCultivosOtros(BDCmn, m_txtBuscar->text(), m_optBusca2->isChecked()));
    } catch (const std::exception &) {
        // A failed search lists nothing more.
    }
}

// Brings the three lists to a crop given by name. The order matters: eligeGrupo and eligeSubgrupo
// both clear the crop label, so it is written last. A crop that is not found, or whose group has
// no button, changes nothing.
void frmSelecSp::seleccionaCultivo(const QString &nombre)
{
    int grupo = 0;
    QString subgrupo;
    try {
        if (!UbicaCultivoOtros(BDCmn, nombre, grupo, subgrupo))
            return;
    } catch (const std::exception &) {
        return;
    }
    QRadioButton *o = m_optGrupo.value(grupo);
    if (!o)
        return;
    {
        // The button is only marked here, with its signals held back; the group is loaded by the
        // direct call below, whose result is needed.
        const QSignalBlocker bloqueo(o);
        o->setChecked(true);
    }
    if (!eligeGrupo(grupo)) {
        // During the preselection in Mostrar the dialog is not yet visible and m_fallo keeps it
        // from opening; once it is open, it has to be closed here.
        if (isVisible())
            reject();
        return;
    }
    if (QTreeWidgetItem *s = Selecciona(m_lvwSubGrupos, subgrupo))
        eligeSubgrupo(s);
    // The label is set only if the crop really is in the list just loaded.
    if (Selecciona(m_lvwCultivos, nombre))
        m_lblCultSel->setText(QLatin1Char(' ') + nombre);
}

void frmSelecSp::aceptar()
{
    // The label is the source of the choice, whichever route filled it: " Olivo" gives "Olivo". If
    // it is empty the dialog stays open.
    const QString cultivo = m_lblCultSel->text().trimmed();
    if (cultivo.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay cultivo seleccionado"), Mensajes::vbInformation);
        return;
    }
    m_cultivoSel = cultivo;
    // The caller gets the crop's Duracion as the result, and its name through m_cultivoSel.
    m_resultado = LeeValorTabla(BDCmn, QStringLiteral("z_CultPvlOtros"), QStringLiteral("CULTIVO"), cultivo, QString(),
                                QString(), 0, QStringLiteral("Duracion"));
    accept();
}
