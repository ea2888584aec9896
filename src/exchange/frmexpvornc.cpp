/*
 * Runs a modal prompt that hands back a station code as text. Mostrar first finds the crop's code,
 * without which the dialog is not shown, then opens with one of two options set and waits.
 * Switching option goes through modo, which rewrites the fixed first part and empties the typed
 * digits, so anything to be offered there has to be put in afterwards. Only acepta fills
 * m_resultado, which Mostrar clears at the start and returns at the end, so a cancel gives an
 * empty string.
 */
#include "frmexpvornc.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/valortabla.h"
#include "platform/mensajes.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Compares against '0' to '9' directly, so digits of other scripts fail, as do signs and spaces.
// "0012" passes; "00-2" and an empty text do not.
bool esNumero(const QString &texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !texto.isEmpty();
}

} // namespace

frmExpVORNc::frmExpVORNc(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Introducción Código VORN"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    auto *marco = new QGroupBox(QStringLiteral("Código VORN"));
    marco->setMinimumWidth(430);
    auto *v = new QVBoxLayout(marco);
    for (const char *texto : {"Para dar de alta a la parcela como 'Estación VORN' marque la opción 1 y pulse 'Aceptar'.",
                              "Para introducir el código suministrado por el gestor, marque la opción 2, complete el "
                              "código y pulse 'Aceptar'"}) {
        auto *l = new QLabel(QString::fromUtf8(texto));
        l->setWordWrap(true);
        v->addWidget(l);
    }
    const char *opciones[2] = {"1. Alta de Estación (Código = 0)", "2. Introducir código VORN"};
    for (int i = 0; i < 2; ++i) {
        m_optModo[i] = new QRadioButton(QString::fromUtf8(opciones[i]));
        m_optModo[i]->setObjectName(QStringLiteral("optModo%1").arg(i));
        // A click is emitted for the user's action but not for setChecked, which is why Mostrar
        // calls modo itself after choosing the initial option.
        connect(m_optModo[i], &QRadioButton::clicked, this, [this, i] { modo(i); });
        v->addWidget(m_optModo[i]);
    }
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Código VORN:")));
    // One bordered box: the fixed first part and the typed digits.
    auto *caja = new QFrame;
    caja->setFrameShape(QFrame::StyledPanel);
    caja->setFrameShadow(QFrame::Sunken);
    auto *h = new QHBoxLayout(caja);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(0);
    QFont negrita = font();
    negrita.setBold(true);
    m_lblCod1 = new QLabel;
    m_lblCod1->setObjectName(QStringLiteral("lblCod1"));
    m_lblCod1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblCod1->setFont(negrita);
    m_lblCod1->setMinimumWidth(60);
    // The label looks like part of the edit box but cannot be typed in; eventFilter sends a press
    // on it to the digits.
    m_lblCod1->installEventFilter(this);
    m_txtCod2 = new QLineEdit;
    m_txtCod2->setObjectName(QStringLiteral("txtCod2"));
    m_txtCod2->setFrame(false);
    m_txtCod2->setFont(negrita);
    m_txtCod2->setMaxLength(4);
    m_txtCod2->setFixedWidth(60);
    FiltroTeclas::Instala(m_txtCod2, FiltroTeclas::Entero);
    h->addWidget(m_lblCod1);
    h->addWidget(m_txtCod2);
    fila->addWidget(caja);
    fila->addStretch();
    v->addLayout(fila);
    m_lblCodActual = new QLabel;
    m_lblCodActual->setObjectName(QStringLiteral("lblCodActual"));
    v->addWidget(m_lblCodActual);
    raiz->addWidget(marco);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"));
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar->setDefault(true);
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { acepta(); });
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"));
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    raiz->addLayout(botones);
    // The dialog keeps to its layout's size hint, so it adjusts when Mostrar shows or hides the
    // current-code line.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmExpVORNc::Mostrar(const QString &CdProvincia, const QString &CodVORNprev, const QString &Especie)
{
    // Cleared before any early return, so a code accepted in a previous call cannot come back from
    // this one.
    m_resultado.clear();
    m_codCultivo.clear();
    QString nombre = CultivoRecursos;
    // For these two crop numbers the lookup name is the parcel's species, so a blank one stops
    // here; the others use CultivoRecursos.
    if (NoCultivoActual == 4 || NoCultivoActual == 10) {
        if (Especie.trimmed().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe rellenar antes el dato 'Especie' para esta parcela"),
                             Mensajes::vbInformation);
            return QString();
        }
        nombre = Especie;
    }
    m_codCultivo = LeeValorTabla(BDCmn, QStringLiteral("Z_zCULTIVOS"), QStringLiteral("DESCVORN"), nombre, QString(),
                                 QString(), 0, QStringLiteral("CODVORN"));
    if (m_codCultivo.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No se encuentra el código de cultivo VORN"), Mensajes::vbExclamation);
        return QString();
    }
    // Has to be set, like m_codCultivo above, before modo builds the fixed part from both.
    m_cdProvincia = CdProvincia;
    // Any previous code selects the second option, even "0", which then leaves the digits blank
    // because it is not eight characters long.
    const int i = CodVORNprev.isEmpty() ? 0 : 1;
    m_optModo[i]->setChecked(true);
    modo(i);
    // The current code stays in view, and its digits are offered again when
    // it is one of this parcel's.
    m_lblCodActual->setText(QStringLiteral("Código actual: ") + CodVORNprev);
    m_lblCodActual->setVisible(!CodVORNprev.isEmpty());
    // Comes after modo, which empties the field. With a fixed part of "3005", a previous
    // "30050012" offers "0012", while "30060012" offers nothing.
    if (i == 1 && CodVORNprev.size() == 8 && CodVORNprev.startsWith(m_lblCod1->text()) && esNumero(CodVORNprev))
        m_txtCod2->setText(CodVORNprev.right(4));
    exec();
    return m_resultado;
}

bool frmExpVORNc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lblCod1 && evento->type() == QEvent::MouseButtonPress)
        m_txtCod2->setFocus();
    // The press is passed on, not consumed, so the label still handles it as usual.
    return QDialog::eventFilter(objeto, evento);
}

void frmExpVORNc::modo(int i)
{
    m_txtCod2->clear();
    if (i == 0) {
        m_lblCod1->setText(QStringLiteral("0"));
        m_txtCod2->setReadOnly(true);
    } else {
        m_lblCod1->setText(m_cdProvincia + m_codCultivo);
        m_txtCod2->setReadOnly(false);
        m_txtCod2->setFocus();
    }
}

void frmExpVORNc::acepta()
{
    if (m_optModo[0]->isChecked()) {
        m_resultado = QStringLiteral("0");
        accept();
        return;
    }
    // Four digits typed (a paste can bring others) and eight in all.
    const QString codigo = m_lblCod1->text() + m_txtCod2->text();
    // Four typed digits and eight in all mean the fixed part must be four long too: "305" with
    // "0012" makes seven and is refused. On refusal the dialog stays open and m_resultado stays
    // empty.
    if (m_txtCod2->text().size() != 4 || codigo.size() != 8 || !esNumero(codigo)) {
        Mensajes::MsgBox(QStringLiteral("El código VORN debe tener 8 dígitos. "));
        return;
    }
    m_resultado = codigo;
    accept();
}
