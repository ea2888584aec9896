/*
 * Runs the modal dialog in which the user enters or changes a parcel code. The constructor builds
 * the controls once; Mostrar stores the caller's values, has activa() fill the controls, runs the
 * dialog and hands the results back. The code is either put together from the land-register boxes
 * (mode 1) or typed freely (mode 2). Accepting goes through ValidaCodigo, which checks the boxes
 * and leaves the finished code in m_codigo, from where Mostrar takes it. Title 3, the recode, also
 * offers a change of municipality and the choice between one year and all years.
 */
#include "frmcodigo.h"

#include "core/archivos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "llenalugares.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Width of a box for n characters of the font.
int anchoCaja(const QLineEdit *caja, int n)
{
    // Measures one W more than n, plus 12 pixels for frame and margins, so that n wide letters fit
    // without scrolling.
    return caja->fontMetrics().horizontalAdvance(QString(n + 1, QLatin1Char('W'))) + 12;
}

} // namespace

frmCodigo::frmCodigo(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    construye();
}

void frmCodigo::construye()
{
    auto *principal = new QVBoxLayout(this);
    // Keeps the window at the size its layout asks for, so it shrinks or grows when activa() hides
    // or shows a group.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    m_fraCodigo = new QGroupBox(this);
    auto *codigo = new QVBoxLayout(m_fraCodigo);
    auto *modos = new QHBoxLayout;
    // The index in the array equals the code mode, 1 or 2, and also picks the page in
    // m_fraTipoCodigo; element 0 is not used here.
    m_optModoCodigo[1] = new QRadioButton(QStringLiteral("Código recinto sigpac (el de mayor superficie)"), m_fraCodigo);
    m_optModoCodigo[2] = new QRadioButton(QStringLiteral("Otro código"), m_fraCodigo);
    m_optModoCodigo[1]->setChecked(true);
    modos->addWidget(m_optModoCodigo[1]);
    modos->addWidget(m_optModoCodigo[2]);
    modos->addStretch();
    codigo->addLayout(modos);

    auto *paneles = new QStackedWidget(m_fraCodigo);
    codigo->addWidget(paneles);

    // Land-register code.
    m_fraTipoCodigo[1] = new QWidget(paneles);
    auto *rejilla = new QGridLayout(m_fraTipoCodigo[1]);
    rejilla->setContentsMargins(0, 6, 0, 0);
    const std::array<QString, 6> etiquetas{QString(), QStringLiteral("Municipio*"), QStringLiteral("Polígono"),
                                           QStringLiteral("Parcela"), QStringLiteral("Recinto"),
                                           QStringLiteral("Subrecinto**")};
    const std::array<int, 6> largos{0, 3, 3, 5, 2, 2};
    for (int i = 1; i <= 5; ++i) {
        auto *caja = new QLineEdit(m_fraTipoCodigo[1]);
        caja->setObjectName(QStringLiteral("txtCod%1").arg(i));
        caja->setMaxLength(largos[size_t(i)]);
        caja->setFixedWidth(anchoCaja(caja, largos[size_t(i)]));
        // The sub-enclosure box gets no number filter, so letters can be typed there.
        if (i <= 4)
            FiltroTeclas::Instala(caja, FiltroTeclas::Entero);
        m_txtCod[size_t(i)] = caja;
        rejilla->addWidget(new QLabel(etiquetas[size_t(i)], m_fraTipoCodigo[1]), 0, i - 1);
        rejilla->addWidget(caja, 1, i - 1);
        // textChanged also fires when code sets the text, not only on typing; avanzaFoco and the
        // signal blocker in ValidaCodigo allow for that. The box number is captured by value
        // because i changes with the loop.
        connect(caja, &QLineEdit::textChanged, this, [this, i] { avanzaFoco(i); });
    }
    // The user cannot type the municipality code: it comes from the caller or from the
    // municipality combo through eligeTermino.
    m_txtCod[1]->setEnabled(false);
    m_lblCiclo = new QLabel(QStringLiteral("Ciclo: "), m_fraTipoCodigo[1]);
    m_cmbCiclo = new QComboBox(m_fraTipoCodigo[1]);
    for (int c = 1; c <= 3; ++c)
        m_cmbCiclo->addItem(QStringLiteral("Ciclo-%1").arg(c), c);
    m_cmbCiclo->setCurrentIndex(-1);
    rejilla->addWidget(m_lblCiclo, 0, 5);
    rejilla->addWidget(m_cmbCiclo, 1, 5);
    m_lblCiclo->setVisible(false);
    m_cmbCiclo->setVisible(false);
    auto *nota1 = new QLabel(QStringLiteral("(*) Código catastral del Municipio"), m_fraTipoCodigo[1]);
    rejilla->addWidget(nota1, 2, 0, 1, 6);
    m_lblNota2 = new QLabel(m_fraTipoCodigo[1]);
    m_lblNota2->setWordWrap(true);
    rejilla->addWidget(m_lblNota2, 3, 0, 1, 6);
    rejilla->setColumnStretch(6, 1);
    paneles->addWidget(m_fraTipoCodigo[1]);

    // Other code.
    m_fraTipoCodigo[2] = new QWidget(paneles);
    auto *otro = new QGridLayout(m_fraTipoCodigo[2]);
    otro->setContentsMargins(0, 6, 0, 0);
    m_txtOtroCod = new QLineEdit(m_fraTipoCodigo[2]);
    m_txtOtroCod->setObjectName(QStringLiteral("txtOtroCod"));
    m_txtOtroCod->setMaxLength(9);
    m_txtOtroCod->setFixedWidth(anchoCaja(m_txtOtroCod, 9));
    // textEdited fires only for the user's edits, so the setText below does not call this handler
    // again. setText moves the cursor to the end; putting it back lets the user go on typing in
    // the middle of the code.
    connect(m_txtOtroCod, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString mayus = t.toUpper();
        if (mayus != t) {
            const int pos = m_txtOtroCod->cursorPosition();
            m_txtOtroCod->setText(mayus);
            m_txtOtroCod->setCursorPosition(pos);
        }
    });
    otro->addWidget(new QLabel(QStringLiteral("Código Parcela (1)"), m_fraTipoCodigo[2]), 0, 0);
    otro->addWidget(m_txtOtroCod, 1, 0);
    otro->addWidget(new QLabel(QStringLiteral("(1) Maximo 9 dígitos. Pueden ser letras y/o números."), m_fraTipoCodigo[2]),
                    2, 0, 1, 2);
    otro->setColumnStretch(1, 1);
    otro->setRowStretch(3, 1);
    paneles->addWidget(m_fraTipoCodigo[2]);
    principal->addWidget(m_fraCodigo);

    // Switching emits toggled from both buttons, once with false and once with true; only the
    // button being checked acts.
    connect(m_optModoCodigo[1], &QRadioButton::toggled, this, [this](bool si) { if (si) cambiaModoCodigo(1); });
    connect(m_optModoCodigo[2], &QRadioButton::toggled, this, [this](bool si) { if (si) cambiaModoCodigo(2); });

    // Municipality.
    m_fraTermino = new QGroupBox(QStringLiteral("Municipio"), this);
    auto *termino = new QGridLayout(m_fraTermino);
    m_optModifTermino[0] = new QRadioButton(QStringLiteral("Mantener en el Municipio actual"), m_fraTermino);
    m_optModifTermino[1] = new QRadioButton(QStringLiteral("Incluir parcela en otro Municipio"), m_fraTermino);
    m_optModifTermino[0]->setChecked(true);
    m_cmbTerminos = new QComboBox(m_fraTermino);
    m_cmbTerminos->setMinimumWidth(260);
    m_cmbTerminos->setEnabled(false);
    termino->addWidget(m_optModifTermino[0], 0, 0, 1, 2);
    termino->addWidget(m_optModifTermino[1], 1, 0, 1, 2);
    termino->addWidget(new QLabel(QStringLiteral("Nuevo Municipio: "), m_fraTermino), 2, 0);
    termino->addWidget(m_cmbTerminos, 2, 1);
    termino->setColumnStretch(1, 1);
    principal->addWidget(m_fraTermino);
    for (int i = 0; i < 2; ++i)
        connect(m_optModifTermino[size_t(i)], &QRadioButton::toggled, this, [this, i](bool si) {
            if (!si)
                return;
            m_modifTermino = i;
            m_cmbTerminos->setEnabled(i == 1);
        });
    // activated fires only on a choice by the user. A selection made by code has to call
    // eligeTermino itself, as activa() does.
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { eligeTermino(); });

    // Campaigns of a recode.
    m_fraModoAños = new QGroupBox(this);
    auto *años = new QVBoxLayout(m_fraModoAños);
    m_textoUnAño = QStringLiteral("Modificar sólo para el año seleccionado");
    m_optMultiaños[0] = new QRadioButton(m_textoUnAño, m_fraModoAños);
    m_optMultiaños[1] = new QRadioButton(QStringLiteral("Modificar para todos los años registrados de esta parcela"),
                                         m_fraModoAños);
    // All years is the preset. ValidaCodigo reads these buttons only under title 3, the one case
    // in which the group is shown.
    m_optMultiaños[1]->setChecked(true);
    años->addWidget(m_optMultiaños[0]);
    años->addWidget(m_optMultiaños[1]);
    m_fraModoAños->setVisible(false);
    principal->addWidget(m_fraModoAños);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdAceptar->setAutoDefault(true);
    m_cmdCancelar->setAutoDefault(false);
    m_cmdAyuda->setAutoDefault(false);
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    botones->addWidget(m_cmdAyuda);
    principal->addSpacing(9);  // 135 twips below the code frame
    principal->addLayout(botones);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmCodigo::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, Globales::ArchivoAyuda, AyudaContexto, 1110); });
}

bool frmCodigo::horticolas()
{
    return Globales::CultivoAct == QLatin1String("Horticolas");
}

// DevMultiAño works both ways: on entry it holds the selected year, on return that same year or 0
// for all years. If the user cancels, the result is an empty text and the three output parameters
// keep the caller's values.
QString frmCodigo::Mostrar(short Titulo, const QString &Prov, const QString &CodProv, const QString &Term,
                           const QString &OldCodTCat, const QString &OldCodParc, QString &DevCodTerm, QString &DevCodTCat,
                           short &DevMultiAño)
{
    m_titulo = Titulo;
    m_prov = Prov;
    m_codProv = CodProv;
    m_term = Term;
    m_oldCodTCat = OldCodTCat;
    m_oldCodParc = OldCodParc;
    m_multiAño = DevMultiAño;
    activa();
    exec();
    // Cancel, Escape and the close button all end here, since only aceptar() changes the "0" set
    // by activa().
    if (m_resultado == QLatin1String("0"))
        return QString();
    DevCodTCat = m_devCodTCat;
    // An empty municipality code tells the caller that the parcel stays where it is.
    DevCodTerm = m_modifTermino == 1 ? m_codTermElegido : QString();
    DevMultiAño = m_multiAño;
    return m_codigo;
}

void frmCodigo::activa()
{
    const bool hort = horticolas();
    m_lblCiclo->setVisible(hort);
    m_cmbCiclo->setVisible(hort);

    m_resultado = QStringLiteral("0");
    m_modoCodigo = 1;
    if (m_titulo == 1)
        setWindowTitle(LeeLiteral(QStringLiteral("CODINTRO01")));
    else if (m_titulo == 2)
        setWindowTitle(LeeLiteral(QStringLiteral("CODINTRO02")));
    else
        setWindowTitle(QStringLiteral("Modificar Código Parcela"));
    if (m_titulo == 3) {
        m_optMultiaños[0]->setText(m_textoUnAño + QStringLiteral("(") + QString::number(m_multiAño) + QStringLiteral(")"));
        m_fraModoAños->setVisible(true);
    }
    m_lblNota2->setText(LeeLiteral(QStringLiteral("CODINTRO05")));
    // Without a province there is no municipality to change; the window
    // closes up below the code.
    m_fraTermino->setVisible(!m_prov.isEmpty());
    m_txtCod[1]->setText(m_oldCodTCat);

    // Sets the mode without relying on the buttons, which emit nothing when the wanted one is
    // already checked. Signals are blocked so the page changes only through the direct call, and
    // m_modoCodigo goes to 0 first because cambiaModoCodigo returns early when the mode is
    // unchanged.
    auto ponModo = [this](int modo) {
        const QSignalBlocker b1(m_optModoCodigo[1]);
        const QSignalBlocker b2(m_optModoCodigo[2]);
        m_optModoCodigo[size_t(modo)]->setChecked(true);
        m_modoCodigo = 0;
        cambiaModoCodigo(modo);
    };
    if (m_titulo == 1) {
        ponModo(1);
        // Index 0 is cycle 1. It is set for any crop, but ValidaCodigo uses it only for
        // "Horticolas".
        m_cmbCiclo->setCurrentIndex(0);
    } else if (m_oldCodTCat != QLatin1String("-") && !m_oldCodTCat.isEmpty()) {
        ponModo(1);
        // Takes the old code apart by fixed positions: "012-00345-01" gives 012 from position 0,
        // 00345 from position 4 and 01 from position 10. The dashes at 3 and 9 are skipped.
        m_txtCod[2]->setText(m_oldCodParc.mid(0, 3));
        m_txtCod[3]->setText(m_oldCodParc.mid(4, 5));
        m_txtCod[4]->setText(m_oldCodParc.mid(10, 2));
        if (hort) {
            m_txtCod[5]->setText(m_oldCodParc.mid(13, 2));
            // The cycle is the digit straight after the two-character sub-enclosure, with no dash:
            // "012-00345-01-002" has 16 characters, sub-enclosure 00 and cycle 2. Any other
            // length, or a digit outside 1 to 3, leaves the combo without a choice.
            const int ciclo = m_oldCodParc.size() == 16 ? m_oldCodParc.mid(15, 1).toInt() : 0;
            m_cmbCiclo->setCurrentIndex(ciclo >= 1 && ciclo <= 3 ? ciclo - 1 : -1);
        } else {
            m_txtCod[5]->setText(m_oldCodParc.mid(13));
        }
    } else {
        ponModo(2);
        m_txtOtroCod->setText(m_oldCodParc);
    }
    if (m_titulo == 3) {
        LlenaComboTerminos(*BDc, ListaDe(m_cmbTerminos), m_codProv, false);
        m_cmbTerminos->model()->sort(0);
        // Selecting here gives m_codTermElegido a value before the dialog opens, so the user can
        // switch to another municipality and accept the entry already shown.
        if (SeleccionaEnLista(true, m_cmbTerminos, m_term, m_cmbTerminos->count() > 0 ? 0 : -1) >= 0)
            eligeTermino();
    }
    // A button that is already checked emits no toggled, so the flag and the combo's state are set
    // by hand as well.
    m_optModifTermino[0]->setChecked(true);
    m_modifTermino = 0;
    m_cmbTerminos->setEnabled(false);
}

void frmCodigo::cambiaModoCodigo(int modo)
{
    if (modo == m_modoCodigo)
        return;
    m_modoCodigo = modo;
    auto *paneles = qobject_cast<QStackedWidget *>(m_fraTipoCodigo[1]->parentWidget());
    paneles->setCurrentWidget(m_fraTipoCodigo[size_t(modo)]);
}

void frmCodigo::eligeTermino()
{
    const int i = m_cmbTerminos->currentIndex();
    if (i < 0)
        return;
    // The entry's item datum is the municipality number. It is kept as text for Mostrar and also
    // shown in box 1, so it becomes part of the land-register reference.
    m_codTermElegido = RellenaCeros(short(m_cmbTerminos->itemData(i).toInt()), 3);
    m_txtCod[1]->setText(m_codTermElegido);
}

void frmCodigo::avanzaFoco(int caja)
{
    QLineEdit *actual = m_txtCod[size_t(caja)];
    // Moves on only when the box is full, for example at the third digit of the polygon; from box
    // 5 the focus goes to the accept button.
    if (actual->text().size() < actual->maxLength())
        return;
    QWidget *siguiente = caja < 5 ? static_cast<QWidget *>(m_txtCod[size_t(caja + 1)]) : m_cmdAceptar;
    // While activa() fills the boxes the dialog is not yet visible, so the focus stays put. The
    // test also skips boxes on the hidden page.
    if (siguiente->isVisible() && siguiente->isEnabled())
        siguiente->setFocus();
}

void frmCodigo::aceptar()
{
    if (ValidaCodigo() == 1) {
        m_resultado = QStringLiteral("1");
        accept();
    }
}

short frmCodigo::ValidaCodigo()
{
    if (m_modoCodigo == 1) {
        // Box 5, the sub-enclosure, is left out of the loop because it may stay empty.
        for (int i = 1; i <= 4; ++i) {
            QLineEdit *caja = m_txtCod[size_t(i)];
            if (caja->text().isEmpty()) {
                Mensajes::MsgBox(LeeLiteral(QStringLiteral("CODERR01")), Mensajes::vbInformation);
                return 0;
            }
            // Five characters already fill the longest box, and their number could exceed 32767,
            // the largest short; up to four characters make at most 9999. The blocker keeps the
            // rewritten text from moving the focus.
            if (caja->text().size() < 5) {
                const QSignalBlocker bloqueo(caja);
                caja->setText(RellenaCeros(short(ValorCodigo(caja->text())), short(caja->maxLength())));
            }
        }
        m_devCodTCat = m_txtCod[1]->text();
        QString sub = m_txtCod[5]->text();
        if (horticolas()) {
            // For "Horticolas" the sub-enclosure must take two characters, because activa() later
            // looks for the cycle right behind it: "A" becomes "0A" and an empty box "00".
            if (sub.size() == 1)
                sub = QLatin1Char('0') + sub;
            else if (sub.isEmpty())
                sub = QStringLiteral("00");
            const QSignalBlocker bloqueo(m_txtCod[5]);
            m_txtCod[5]->setText(sub);
        }
        m_codigo = m_txtCod[2]->text() + QLatin1Char('-') + m_txtCod[3]->text() + QLatin1Char('-') + m_txtCod[4]->text();
        // With 012, 00345 and 01 and an empty sub-enclosure the code stays "012-00345-01"; with
        // "A" it becomes "012-00345-01-A".
        if (!sub.trimmed().isEmpty())
            m_codigo += QLatin1Char('-') + sub;
        // The combo index counts from 0, the cycle from 1: index 0 after sub-enclosure 00 gives
        // "012-00345-01-001".
        if (horticolas() && m_cmbCiclo->currentIndex() >= 0)
            m_codigo += QString::number(m_cmbCiclo->currentIndex() + 1);
    } else {
        if (m_txtOtroCod->text().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe introducir un código"), Mensajes::vbExclamation);
            return 0;
        }
        m_codigo = m_txtOtroCod->text();
        // A free code has no land-register municipality; when the dialog later receives an empty
        // one, outside title 1, activa() opens in mode 2.
        m_devCodTCat.clear();
    }
    // 0 stands for all years. Otherwise m_multiAño keeps the year the caller passed in.
    if (m_titulo == 3 && m_optMultiaños[1]->isChecked())
        m_multiAño = 0;
    return 1;
}
