/*
 * Modal dialog that asks for a sender entity and a mail recipient. Mostrar loads the caller's
 * values, runs the dialog and copies the answers back only after acepta has stored them and set
 * m_resultado. The recipients come from DestinosCorreo, and the list is filled again after a visit
 * to the agenda window that reports a result above 0.
 */
#include "frmemail.h"

#include "destinoscorreo.h"

#include "core/registroventanas.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

frmeMail::frmeMail(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enviar fichero exportado Parvel por correo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    // Created without a parent: adding it to the dialog's layout makes the dialog its owner.
    auto *marco = new QGroupBox;
    auto *g = new QGridLayout(marco);
    m_label1 = new QLabel(QStringLiteral("Entidad remitente:"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_txtRemitente = new QLineEdit;
    m_txtRemitente->setObjectName(QStringLiteral("txtRemitente"));
    m_txtRemitente->setMaxLength(50);
    // The characters a file name may not hold, refused as they are typed.
    m_txtRemitente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\/*:.?\"<>]*")), m_txtRemitente));
    m_lblCriterio = new QLabel(QStringLiteral("Destinatario:"));
    m_lblCriterio->setObjectName(QStringLiteral("lblCriterio"));
    m_icmbDestinos = new QComboBox;
    m_icmbDestinos->setObjectName(QStringLiteral("icmbDestinos"));
    m_icmbDestinos->setEditable(true);
    // Without this, pressing Enter would add the typed text as an entry, and acepta would then
    // find it in the list.
    m_icmbDestinos->setInsertPolicy(QComboBox::NoInsert);
    m_icmbDestinos->setMinimumWidth(420);
    m_cmdAgenda = new QPushButton;
    m_cmdAgenda->setObjectName(QStringLiteral("cmdAgenda"));
    m_cmdAgenda->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_cmdAgenda->setToolTip(QStringLiteral("Agenda"));
    // Neither this button nor Cancelar may become the default, so that Enter keeps going to
    // Aceptar.
    m_cmdAgenda->setAutoDefault(false);
    m_cmdAgenda->setEnabled(!Ventanas().Agenda.Vacia());
    g->addWidget(m_label1, 0, 0, 1, 2);
    g->addWidget(m_txtRemitente, 1, 0, 1, 2);
    g->addWidget(m_lblCriterio, 2, 0, 1, 2);
    g->addWidget(m_icmbDestinos, 3, 0, 1, 2);
    auto *pista = new QHBoxLayout;
    pista->addStretch();
    pista->addWidget(new QLabel(QStringLiteral("Agregar destinatario de correo en Agenda -> ")));
    pista->addWidget(m_cmdAgenda);
    g->addLayout(pista, 4, 0, 1, 2);
    raiz->addWidget(marco);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"));
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"));
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setAutoDefault(false);
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    raiz->addLayout(botones);

    connect(m_cmdAgenda, &QPushButton::clicked, this, [this] { agenda(); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { acepta(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

frmeMail::~frmeMail() = default;

short frmeMail::Mostrar(QString &DireMail, QString &Remitente)
{
    // Reset on each call, so closing the dialog in any way other than acepta returns 0.
    m_resultado = 0;
    m_direMail = DireMail;
    m_remitente = Remitente;
    m_txtRemitente->setText(Remitente);
    actualizaDestinos();
    exec();
    // On cancel the caller's two strings keep their values.
    if (m_resultado > 0) {
        DireMail = m_direMail;
        Remitente = m_remitente;
    }
    return m_resultado;
}

void frmeMail::actualizaDestinos()
{
    const short lleno = llenaComboDestinos();
    // With no address to look for, or a list that failed to load, the combo stays without a
    // selection.
    if (m_direMail.isEmpty() || lleno <= 0)
        return;
    // An address that is not in the list gives -1, which leaves nothing selected.
    const int i = m_icmbDestinos->findData(QStringLiteral("K") + m_direMail);
    m_icmbDestinos->setCurrentIndex(i);
}

short frmeMail::llenaComboDestinos()
{
    m_icmbDestinos->clear();
    // Without an open database the list is empty and the result 0, so actualizaDestinos does not
    // search it.
    if (!BD)
        return 0;
    bool ok = false;
    const QList<DestinoCorreo> destinos = DestinosCorreo(*BD, ok);
    for (const DestinoCorreo &d : destinos)
        m_icmbDestinos->addItem(d.Texto, d.Clave);
    // Qt selects the first entry added to an empty combo by itself; this undoes it, so the user
    // has to make a choice.
    m_icmbDestinos->setCurrentIndex(-1);
    return ok ? 1 : 0;
}

void frmeMail::agenda()
{
    // The refill selects the address given to Mostrar again, because m_direMail changes only in
    // acepta.
    if (BD && Ventanas().Agenda(*BD, QString(), 24, true, QString()) > 0)
        actualizaDestinos();
}

void frmeMail::acepta()
{
    // A typed text counts only when it is the text of an entry.
    const int i = m_icmbDestinos->findText(m_icmbDestinos->currentText(), Qt::MatchExactly);
    if (m_icmbDestinos->currentText().isEmpty() || i < 0 || m_txtRemitente->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar una ") + m_label1->text() + QLatin1Char(' ')
                         + m_lblCriterio->text());
        return;
    }
    // Drops the leading "K" of the entry's key, the same one that actualizaDestinos puts before
    // the address to find it. The index comes from the text, as typing in an editable combo need
    // not move its current index.
    m_direMail = m_icmbDestinos->itemData(i).toString().mid(1);
    m_remitente = m_txtRemitente->text();
    // Set before accept(), which ends the exec() in Mostrar, where the value is then read.
    m_resultado = 1;
    accept();
}
