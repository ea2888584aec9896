/*
 * Edits a parcel's two named varieties with their percentages, plus a list of further ones, on the
 * five boxes of m_txt. Mostrar fills the pick lists and boxes, runs the dialog and copies the
 * boxes back only after Acepta has passed its check. A click on a variety box is caught by the
 * event filter and opens m_lstVar1 under it, with m_caja remembering which box the choice is for.
 * The further varieties live in m_lstSelec; Anade and Quita change that list and RehaceOtras then
 * rebuilds the fifth box from it.
 */
#include "frmivarremol.h"

#include "variedades.h"

#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "model/llenavalores.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
constexpr int Ancho = 7740;
constexpr int AltoSinOtras = 3495;
constexpr int AltoConOtras = 6390;

void Fondo(QWidget *w, const QColor &c)
{
    // The palette is copied, changed and set back, so the widget's other colours stay as they
    // were.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QListWidget *ListaVariedades(QWidget *padre, const QColor &fondo)
{
    auto *l = new QListWidget(padre);
    // With sorting on, items take their alphabetical place whatever the order in which they are
    // added.
    l->setSortingEnabled(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    Fondo(l, fondo);
    return l;
}
} // namespace

frmIVarRemol::frmIVarRemol(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Introducción Variedades"));
    const QColor amarillo(255, 255, 192);

    // Builds one line of variety and percentage. primera is the 1-based number of the variety box:
    // 1 fills m_txt[0] and m_txt[1], 3 fills m_txt[2] and m_txt[3], and the object names carry the
    // 1-based numbers.
    const auto fila = [this](const QString &var, const QString &porc, int y, int primera) {
        auto *l = new QLabel(var, this);
        l->setGeometry(PixelesDeTwips(120, y + 30, 1980, 270));
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtDVar%1").arg(primera));
        t->setGeometry(PixelesDeTwips(2100, y, 2700, 330));
        // The name cannot be typed; it comes from the pick list, which the event filter opens on a
        // click.
        t->setReadOnly(true);
        t->installEventFilter(this);
        auto *lp = new QLabel(porc, this);
        lp->setGeometry(PixelesDeTwips(4860, y + 30, 2100, 270));
        auto *p = new QLineEdit(this);
        p->setObjectName(QStringLiteral("txtDVar%1").arg(primera + 1));
        p->setGeometry(PixelesDeTwips(6960, y, 600, 330));
        p->setMaxLength(3);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FiltroTeclas::Instala(p, FiltroTeclas::Entero);
        m_txt[size_t(primera - 1)] = t;
        m_txt[size_t(primera)] = p;
        return l;
    };
    m_lbl1 = fila(QStringLiteral("Variedad principal: "), QStringLiteral("% Variedad principal"), 180, 1);
    fila(QStringLiteral("Variedad secundaria: "), QStringLiteral("% Variedad secundaria"), 660, 3);

    m_cmdOtras = new QPushButton(QStringLiteral("Otras Variedades..."), this);
    m_cmdOtras->setGeometry(PixelesDeTwips(120, 1200, 2100, 375));
    connect(m_cmdOtras, &QPushButton::clicked, this, [this] { AbreOtras(); });

    m_fraOtras = new QGroupBox(QStringLiteral("Otras Variedades"), this);
    m_fraOtras->setGeometry(PixelesDeTwips(120, 1680, Ancho - 240, 3360));
    m_fraOtras->hide();
    m_lstSelec = ListaVariedades(m_fraOtras, amarillo);
    m_lstSelec->setObjectName(QStringLiteral("lstSelecVar"));
    m_lstSelec->setGeometry(PixelesDeTwips(120, 300, 3240, 2400));
    m_cmdDel = new QToolButton(m_fraOtras);
    m_cmdDel->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_cmdDel->setToolTip(QStringLiteral("Eliminar Variedad"));
    m_cmdDel->setGeometry(PixelesDeTwips(3510, 960, 450, 375));
    m_cmdAdd = new QToolButton(m_fraOtras);
    m_cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_cmdAdd->setToolTip(QStringLiteral("Añadir Variedad"));
    m_cmdAdd->setGeometry(PixelesDeTwips(3510, 1440, 450, 375));
    m_lstVar2 = ListaVariedades(m_fraOtras, amarillo);
    m_lstVar2->setObjectName(QStringLiteral("lstVar2"));
    m_lstVar2->setGeometry(PixelesDeTwips(4080, 300, 3240, 2400));
    m_txt[4] = new QLineEdit(m_fraOtras);
    m_txt[4]->setObjectName(QStringLiteral("txtDVar5"));
    m_txt[4]->setGeometry(PixelesDeTwips(120, 2820, Ancho - 480, 330));
    m_txt[4]->setReadOnly(true);
    Fondo(m_txt[4], amarillo);
    connect(m_cmdAdd, &QToolButton::clicked, this, [this] { Anade(); });
    connect(m_lstVar2, &QListWidget::itemDoubleClicked, this, [this] { Anade(); });
    connect(m_cmdDel, &QToolButton::clicked, this, [this] { Quita(); });

    m_lstVar1 = ListaVariedades(this, palette().color(QPalette::Base));
    m_lstVar1->setObjectName(QStringLiteral("lstVar1"));
    m_lstVar1->hide();
    connect(m_lstVar1, &QListWidget::itemDoubleClicked, this, [this] { EligeVariedad(); });

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdDummy = new QPushButton(this);
    // This button lies outside the visible area and exists to take the focus away from the lists
    // and arrow buttons. Without auto-default it does not become the button that Enter presses.
    m_cmdDummy->setGeometry(-200, -200, 10, 10);
    m_cmdDummy->setAutoDefault(false);
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog filters its own events too, so that a click on its background can close the pick
    // list.
    installEventFilter(this);
}

// Switches between the short and the tall window. The two buttons keep their distance from the
// bottom edge: 3495 - 825 = 2670 twips without the other varieties, 6390 - 825 = 5565 with them.
void frmIVarRemol::Altura(bool conOtras)
{
    const int alto = conOtras ? AltoConOtras : AltoSinOtras;
    setFixedSize(PixelesDeTwips(QSize(Ancho, alto)));
    m_cmdAceptar->setGeometry(PixelesDeTwips(Ancho - 2760, alto - 825, 1200, 375));
    m_cmdCancelar->setGeometry(PixelesDeTwips(Ancho - 1440, alto - 825, 1200, 375));
}

short frmIVarRemol::Mostrar(const QString &Modo, std::array<QString, 5> &Variedades)
{
    m_modo = Modo;
    m_resultado = 0;
    Altura(false);
    if (Modo == QLatin1String("DPARC"))
        Fondo(m_txt[0], QColor(224, 224, 224));
    // Without a database the pick lists stay empty, but the dialog still opens with the texts
    // received.
    if (BD) {
        LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_OPC"), ListaDe(m_lstVar1), QStringLiteral("DESCDATO"),
                               QStringLiteral("TIPOOPC"), QStringLiteral("SIEMBRA"), 2, true, false);
        LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_OPC"), ListaDe(m_lstVar2), QStringLiteral("DESCDATO"),
                               QStringLiteral("TIPOOPC"), QStringLiteral("SIEMBRA"), 2, false, false);
    }
    for (int i = 0; i < 5; ++i)
        m_txt[size_t(i)]->setText(Variedades[size_t(i)]);
    // The boxes must be filled before this point, because AbreOtras judges the percentages shown
    // in them. If it refuses, the names still go into m_lstSelec while the frame stays hidden.
    if (!Variedades[4].trimmed().isEmpty()) {
        AbreOtras();
        for (const QString &v : LeeOtrasVariedades(Variedades[4]))
            m_lstSelec->addItem(v);
    }
    exec();
    // m_resultado becomes 1 only in Acepta, so closing the window in another way leaves the
    // caller's array unchanged.
    if (m_resultado == 1)
        for (int i = 0; i < 5; ++i)
            Variedades[size_t(i)] = m_txt[size_t(i)]->text();
    return m_resultado;
}

bool frmIVarRemol::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        // Both name boxes swallow the press, so the line edit does not handle it as a cursor
        // click.
        if (objeto == m_txt[0] || objeto == m_txt[2]) {
            PulsaVariedad(objeto == m_txt[0] ? 1 : 3);
            return true;
        }
        if (objeto == this)
            m_lstVar1->hide();
    }
    return QDialog::eventFilter(objeto, evento);
}

// caja is the 1-based number of the clicked box, 1 or 3. It is stored in m_caja because the choice
// arrives later, from a double click on the list.
void frmIVarRemol::PulsaVariedad(int caja)
{
    if (caja == 1 && m_modo == QLatin1String("DPARC")) {
        Mensajes::MsgBox(QStringLiteral("La ") + m_lbl1->text()
                         + QStringLiteral(" debe modificarse desde la operación Siembra-resiembra"));
        return;
    }
    m_caja = caja;
    const QLineEdit *t = m_txt[size_t(caja - 1)];
    // The list hangs just below the box and is cut to the space left in the window, keeping a
    // margin of 8 pixels, with 2400 twips as its greatest height.
    m_lstVar1->setGeometry(t->x(), t->geometry().bottom() + 1, t->width(),
                           std::min(height() - t->geometry().bottom() - 8, PixelesDeTwips(2400)));
    SeleccionaEnLista(true, m_lstVar1, t->text(), 0);
    m_lstVar1->show();
    // The list shares its parent with the boxes and buttons below, so it has to be raised to lie
    // on top of them.
    m_lstVar1->raise();
    m_lstVar1->setFocus();
}

// Puts the chosen name into the box recorded in m_caja. The list closes first, whatever the
// outcome, including a repeated name.
void frmIVarRemol::EligeVariedad()
{
    QListWidgetItem *item = m_lstVar1->currentItem();
    m_lstVar1->hide();
    if (!item || m_caja == 0)
        return;
    QLineEdit *t = m_txt[size_t(m_caja - 1)];
    const QString v = item->text();
    // The test looks at the first eight characters only, so the rest of that entry's text does not
    // matter. Choosing it empties the name but leaves the percentage alone.
    if (v.left(8) == QLatin1String("(Sin dat")) {
        // The comparison with the main variety comes after this branch, so clearing the second box
        // is never reported as a repetition.
        t->clear();
    } else if (m_caja == 3 && v.compare(m_txt[0]->text().trimmed(), Qt::CaseInsensitive) == 0) {
        Mensajes::MsgBox(QStringLiteral("Variedad repetida"));
    } else {
        t->setText(v);
        // A main variety without a percentage is taken as the whole parcel. A percentage already
        // present is kept.
        if (m_caja == 1 && m_txt[1]->text().trimmed().isEmpty())
            m_txt[1]->setText(QStringLiteral("100"));
    }
}

void frmIVarRemol::AbreOtras()
{
    // An empty reason means the frame may open. Otherwise the text is shown and the window keeps
    // its size.
    const QString motivo = MotivoSinOtrasVariedades(m_txt[1]->text(), m_txt[3]->text());
    if (!motivo.isEmpty()) {
        Mensajes::MsgBox(motivo);
        return;
    }
    m_fraOtras->show();
    Altura(true);
    // The button has done its work once the frame is open, and no method here closes the frame
    // again.
    m_cmdOtras->hide();
}

void frmIVarRemol::Anade()
{
    m_cmdDummy->setFocus();
    // Both named varieties must be present first, since the new name is compared with them below.
    if (m_txt[0]->text().trimmed().isEmpty() || m_txt[2]->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Antes de añadir otras, debe indicar variedad 1ª y 2ª"));
        return;
    }
    QListWidgetItem *item = m_lstVar2->currentItem();
    if (!item)
        return;
    const QString v = item->text();
    // A name may appear once among the two named boxes and the selected list, with upper and lower
    // case treated alike.
    bool repetida = v.compare(m_txt[0]->text().trimmed(), Qt::CaseInsensitive) == 0
                    || v.compare(m_txt[2]->text().trimmed(), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < m_lstSelec->count(); ++i)
        repetida = repetida || m_lstSelec->item(i)->text().compare(v, Qt::CaseInsensitive) == 0;
    if (repetida) {
        Mensajes::MsgBox(QStringLiteral("Variedad repetida"));
        return;
    }
    // The length is tested before the item is added, so nothing has to be undone. The separator's
    // two characters count even when the box is still empty.
    if ((m_txt[4]->text() + QStringLiteral(", ") + v).size() > LargoOtrasVariedades) {
        Mensajes::MsgBox(QStringLiteral("No se pueden introducir más variedades"), Mensajes::vbInformation);
        return;
    }
    m_lstSelec->addItem(v);
    RehaceOtras();
}

void frmIVarRemol::Quita()
{
    m_cmdDummy->setFocus();
    const int fila = m_lstSelec->currentRow();
    // A list can have a current row that is not selected; such a row is not deleted.
    if (fila < 0 || !m_lstSelec->currentItem() || !m_lstSelec->currentItem()->isSelected())
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_lstSelec->takeItem(fila);
    // The selection stays on the same row, or moves to the new last one. Removing row 3 of four
    // items leaves three, and min(3, 2) selects row 2.
    if (m_lstSelec->count() > 0)
        m_lstSelec->setCurrentRow(std::min(fila, m_lstSelec->count() - 1));
    RehaceOtras();
}

// The fifth box is derived from m_lstSelec, so every change to the list has to be followed by this
// call. Names come out in the list's sorted order.
void frmIVarRemol::RehaceOtras()
{
    QStringList nombres;
    for (int i = 0; i < m_lstSelec->count(); ++i)
        nombres << m_lstSelec->item(i)->text();
    m_txt[4]->setText(OtrasVariedades(nombres));
}

void frmIVarRemol::Acepta()
{
    // With no selected item an empty text is checked, whatever the fifth box still shows. An empty
    // answer means the data is accepted; otherwise the dialog stays open.
    const QString error = CompruebaVariedades(m_txt[0]->text(), m_txt[1]->text(), m_txt[2]->text(), m_txt[3]->text(),
                                              m_lstSelec->count() > 0 ? m_txt[4]->text() : QString());
    if (!error.isEmpty()) {
        Mensajes::MsgBox(error);
        return;
    }
    m_resultado = 1;
    accept();
}
