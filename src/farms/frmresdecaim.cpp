/*
 * Shows the parcels of a grower group in one campaign, for all its farms or for one of them, and
 * returns the parcel picked as a text. Mostrar fills the farm combo and calls llenaParcelas for
 * the first list; later changes of the combo call it again through the signal. m_orden is shared
 * by the header clicks and the refills and tells whether the default sort is still to be applied.
 * elige builds the result that Mostrar returns after exec, and BD must be set before Mostrar.
 */
#include "frmresdecaim.h"

#include "decaimiento.h"

#include "core/apariencia_ventanas.h"
#include "core/diascampania.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmResDecaim::frmResDecaim(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Decaimiento"));
    setModal(true);
    setMinimumSize(900, 500);
    auto *principal = new QVBoxLayout(this);
    auto *cabecera = new QFrame(this);
    cabecera->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(cabecera);
    m_txtVADAD = new QLineEdit(cabecera);
    m_txtVADAD->setReadOnly(true);
    m_txtCampania = new QLineEdit(cabecera);
    m_txtCampania->setReadOnly(true);
    m_txtCampania->setFixedWidth(90);
    m_cmbExplotacion = new QComboBox(cabecera);
    m_cmbExplotacion->setMinimumWidth(260);
    m_lblSuperfVADAD = new QLabel(QStringLiteral("-"), cabecera);
    m_lblSuperfExpl = new QLabel(QStringLiteral("-"), cabecera);
    g->addWidget(new QLabel(QStringLiteral("VADAD:"), cabecera), 0, 0);
    g->addWidget(m_txtVADAD, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Campaña:"), cabecera), 0, 2);
    g->addWidget(m_txtCampania, 0, 3);
    g->addWidget(m_lblSuperfVADAD, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Explotación:"), cabecera), 1, 0);
    g->addWidget(m_cmbExplotacion, 1, 1);
    g->addWidget(m_lblSuperfExpl, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    principal->addWidget(cabecera);

    m_lvwParcelas = new QTreeWidget(this);
    m_lvwParcelas->setHeaderLabels({QStringLiteral("Codigo Parcela"), QStringLiteral("Identificación"),
                                    QStringLiteral("Explotacion"), QStringLiteral("Superficie Ha"),
                                    QStringLiteral("Especie"), QStringLiteral("Decaimiento"),
                                    QStringLiteral("Análisis: Últimos positivos")});
    m_lvwParcelas->setRootIsDecorated(false);
    m_lvwParcelas->setAllColumnsShowFocus(true);
    // Six widths for seven columns: the last one takes the remaining room, as a tree view's header
    // stretches its last section by default.
    const int anchos[] = {170, 140, PixelesDeTwips(3000), 90, 90, 90};
    for (int i = 0; i < 6; ++i)
        m_lvwParcelas->setColumnWidth(i, anchos[i]);
    // Without this the header reports no sectionClicked, because the view's own sorting is not
    // switched on.
    m_lvwParcelas->header()->setSectionsClickable(true);
    m_txtVADAD->setObjectName(QStringLiteral("txtVADAD"));
    m_txtCampania->setObjectName(QStringLiteral("txtCampaña"));
    m_cmbExplotacion->setObjectName(QStringLiteral("cmbExplotacion"));
    m_lblSuperfVADAD->setObjectName(QStringLiteral("lblSuperfVADAD"));
    m_lblSuperfExpl->setObjectName(QStringLiteral("lblSuperfExpl"));
    m_lvwParcelas->setObjectName(QStringLiteral("lvwParcelas"));
    principal->addWidget(m_lvwParcelas, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    m_cmdSelParcela = new QPushButton(QStringLiteral("Ver parcela seleccionada"), this);
    m_cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    // Push buttons in a dialog are auto-default, so Enter could press one of them; this turns that
    // off for both.
    m_cmdSelParcela->setAutoDefault(false);
    m_cmdSalir->setAutoDefault(false);
    botones->addWidget(m_cmdSelParcela);
    botones->addWidget(m_cmdSalir);
    principal->addLayout(botones);

    connect(m_cmbExplotacion, &QComboBox::currentIndexChanged, this, [this] { llenaParcelas(); });
    // The header counts sections from 0 and OrdenaListView is given columns from 1: a click on
    // section 3, the surface, is passed as 4.
    connect(m_lvwParcelas->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenaListView(m_lvwParcelas, c + 1, m_orden); });
    // elige takes no arguments, so the double click and the button share it and both work on the
    // current row.
    connect(m_lvwParcelas, &QTreeWidget::itemDoubleClicked, this, &frmResDecaim::elige);
    connect(m_cmdSelParcela, &QPushButton::clicked, this, &frmResDecaim::elige);
    // Escape leaves without a pick.
    connect(m_cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmResDecaim::Mostrar(const QString &CodVADAD, short AnioC)
{
    m_resultado.clear();
    m_codigo = CodVADAD;
    m_anio = AnioC;
    // The farms are looked up by the group's code but the parcels by its name, which is why the
    // name is kept for later refills.
    m_grupo = NombreGrupo(*BD, CodVADAD);
    m_txtVADAD->setText(m_grupo);
    m_txtVADAD->setCursorPosition(0);
    m_txtCampania->setText(EtiquetaCampania(QString::number(AnioC)));
    const QStringList explotaciones = ExplotacionesGrupo(*BD, CodVADAD, AnioC);
    {
        // Clearing the combo and adding its first entry change the current index. With the signal
        // live, llenaParcelas would run on a half-filled combo; the explicit call below does it
        // once.
        const QSignalBlocker b(m_cmbExplotacion);
        m_cmbExplotacion->clear();
        if (!explotaciones.isEmpty()) {
            // Must stay at index 0, which llenaParcelas takes as "all farms".
            m_cmbExplotacion->addItem(QStringLiteral("(TODAS)"));
            m_cmbExplotacion->addItems(explotaciones);
        }
    }
    if (m_cmbExplotacion->count() > 0) {
        m_orden = 0;
        llenaParcelas();
    }
    // Zeroed again after the first fill, so the next change of farm finds no remembered order and
    // applies its default sort.
    m_orden = 0;
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    return m_resultado;
}

void frmResDecaim::llenaParcelas()
{
    m_lvwParcelas->clear();
    // Index 0 is "(TODAS)" and -1 an empty combo; both mean no farm filter, and the farm name is
    // then passed empty.
    const bool todas = m_cmbExplotacion->currentIndex() <= 0;
    float superficie = 0;
    // superficie is filled in by this call, so the total text can be built only afterwards.
    AnadeFilas(m_lvwParcelas, ParcelasDecaimiento(*BD, m_anio, m_grupo, todas ? QString() : m_cmbExplotacion->currentText(),
                                                  superficie));
    // The farm column would repeat one name in all rows when a single farm is chosen.
    m_lvwParcelas->setColumnHidden(2, !todas);
    const QString total = TextoNumero(superficie) + QStringLiteral("  Ha");
    if (todas) {
        m_lblSuperfExpl->hide();
        m_lblSuperfVADAD->setText(QStringLiteral("Superficie total VADAD = ") + total);
        // Default order for all farms is column 3, the farm; for one farm it is column 2, the
        // identification. m_orden is compared with the column counted from 0, hence 2 against 3,
        // and the sort is skipped when it already matches.
        if (m_orden != 2)
            OrdenaListView(m_lvwParcelas, 3, m_orden);
    } else {
        m_lblSuperfExpl->show();
        m_lblSuperfExpl->setText(QStringLiteral("Superficie Explotación = ") + total);
        if (m_orden != 1)
            OrdenaListView(m_lvwParcelas, 2, m_orden);
    }
}

void frmResDecaim::elige()
{
    // Identification "P1", year 2020 and parcel code "C7" give "P1~2020C7". With no current row
    // the result stays empty.
    if (const QTreeWidgetItem *it = m_lvwParcelas->currentItem())
        m_resultado = it->text(1) + QLatin1Char('~') + QString::number(m_anio) + it->text(0);
    accept();
}
