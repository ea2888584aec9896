/*
 * Lets the user pick a first and a last month, both held as positions 1 to 12 in the campaign and
 * not as calendar months. Entra_Meses loads the caller's range, runs the dialog modally and writes
 * the range back only if it was accepted. Accepting goes through acepta, which sets m_resultado to
 * 1; cancelling or closing leaves it at 0. Choosing a first month drags the last one along when
 * needed and disables the earlier choices, so the range never runs backwards.
 */
#include "frmmeses.h"

#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmMeses::frmMeses(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMeses"));
    setWindowTitle(QStringLiteral("  Selección Meses"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *raiz = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    auto *ano = new QPushButton(QStringLiteral("Año  (Ene-Dic)"), this);
    ano->setObjectName(QStringLiteral("cmd_ano"));
    auto *defecto = new QPushButton(QStringLiteral("Campaña (Mar-Oct)"), this);
    defecto->setObjectName(QStringLiteral("cmd_defecto"));
    arriba->addWidget(ano);
    arriba->addWidget(defecto);
    raiz->addLayout(arriba);

    auto *tira = new QHBoxLayout;
    tira->setSpacing(0);
    auto *rejilla = new QGridLayout;
    auto *grupoIni = new QButtonGroup(this);
    auto *grupoFin = new QButtonGroup(this);
    QString nombreAno;
    for (short i = 1; i <= 12; ++i) {
        // i is the position within the campaign and m the month that MesCampania gives for it.
        // Only names use m; ids, object names and the stored range use i.
        const short m = MesCampania(i);
        auto *b = new QPushButton(NombreMes(m, 2), this);
        b->setObjectName(QStringLiteral("cmd_mes%1").arg(i));
        b->setFixedWidth(34);
        b->setAutoDefault(false);
        tira->addWidget(b);
        // A month button selects that single month but does not close the dialog. Both ends are
        // set by hand because setChecked does not emit idClicked, so mesInicial and mesFinal are
        // not called.
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_ini = m_fin = i;
            m_opIni[size_t(i)]->setChecked(true);
            m_opFin[size_t(i)]->setChecked(true);
            habilitaMesesFin();
            m_aceptar->setFocus();
        });
        m_opIni[size_t(i)] = new QRadioButton(this);
        m_opIni[size_t(i)]->setObjectName(QStringLiteral("op_mes_ini%1").arg(i));
        m_opFin[size_t(i)] = new QRadioButton(this);
        m_opFin[size_t(i)]->setObjectName(QStringLiteral("op_mes_fin%1").arg(i));
        // Two groups keep the rows independent, as radio buttons with the same parent would
        // otherwise exclude each other. The ids are positions, so idClicked delivers the value to
        // store.
        grupoIni->addButton(m_opIni[size_t(i)], i);
        grupoFin->addButton(m_opFin[size_t(i)], i);
        rejilla->addWidget(m_opIni[size_t(i)], 1, i, Qt::AlignHCenter);
        rejilla->addWidget(m_opFin[size_t(i)], 3, i, Qt::AlignHCenter);
        if (i == 1)
            nombreAno = QStringLiteral("Campaña(") + NombreMes(m, 3);
        else if (i == 12)
            nombreAno += QLatin1Char('-') + NombreMes(m, 3) + QLatin1Char(')');
    }
    // Replaces the provisional caption with the names of the first and last positions, collected
    // in the loop.
    ano->setText(nombreAno);
    raiz->addLayout(tira);
    auto etiqueta = [this](const char *t) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(9.75);
        l->setFont(f);
        return l;
    };
    rejilla->addWidget(etiqueta(" Mes Inicial"), 0, 1, 1, 12);
    rejilla->addWidget(etiqueta(" Mes Final"), 2, 1, 1, 12);
    raiz->addLayout(rejilla);
    connect(grupoIni, &QButtonGroup::idClicked, this, [this](int i) { mesInicial(short(i)); });
    connect(grupoFin, &QButtonGroup::idClicked, this, [this](int i) { mesFinal(short(i)); });

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    m_aceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    m_aceptar->setObjectName(QStringLiteral("cmd_Aceptar"));
    m_aceptar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("cmd_Cancelar"));
    cancelar->setAutoDefault(false);
    botones->addWidget(m_aceptar);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);

    // Only ACEPTAR may react to Enter; an automatic default button that has the focus would take
    // the key.
    ano->setAutoDefault(false);
    defecto->setAutoDefault(false);
    connect(ano, &QPushButton::clicked, this, [this] { acepta(1, 12); });
    // Positions 3 to 10, eight months in all, accepted at once without passing through the radio
    // buttons.
    connect(defecto, &QPushButton::clicked, this, [this] { acepta(3, 10); });
    // For any other crop number this preset is blanked and disabled.
    if (Globales::NoCultivoActual != 0) {
        defecto->setText(QString());
        defecto->setEnabled(false);
    }
    // The range is read when the button is clicked, so it includes the latest choices.
    connect(m_aceptar, &QPushButton::clicked, this, [this] { acepta(m_ini, m_fin); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMeses::acepta(short ini, short fin)
{
    m_ini = ini;
    m_fin = fin;
    m_resultado = 1;
    accept();
}

void frmMeses::mesInicial(short i)
{
    m_ini = i;
    // With a range of 2 to 4, choosing 7 gives 7 to 7; with 2 to 9 it gives 7 to 9.
    if (m_fin < i)
        m_fin = i;
    m_opIni[size_t(m_ini)]->setChecked(true);
    m_opFin[size_t(m_fin)]->setChecked(true);
    habilitaMesesFin();
}

void frmMeses::mesFinal(short i)
{
    // Needs no check against m_ini, because the buttons before it are disabled and cannot be
    // clicked.
    m_fin = i;
}

void frmMeses::habilitaMesesFin()
{
    for (short i = 1; i <= 12; ++i)
        m_opFin[size_t(i)]->setEnabled(i >= m_ini);
}

short frmMeses::Entra_Meses(short &Mesini, short &Mesfin)
{
    // Cleared on each call, or an earlier acceptance would still count after a cancel.
    m_resultado = 0;
    // Out of range input is brought inside: 0 and 15 become 1 and 12. The last month is limited
    // from below by the first, so 5 and 3 become 5 and 5.
    m_ini = std::clamp<short>(Mesini, 1, 12);
    m_fin = std::clamp<short>(Mesfin, m_ini, 12);
    m_opIni[size_t(m_ini)]->setChecked(true);
    mesInicial(m_ini);
    m_opFin[size_t(m_fin)]->setChecked(true);
    habilitaMesesFin();
    move(PixelesDeTwips(6500), PixelesDeTwips(1000));
    exec();
    if (m_resultado == 1) {
        Mesini = m_ini;
        Mesfin = m_fin;
    }
    return m_resultado;
}
