/*
 * Composes one e-mail and hands it to the mail program. Mostrar stores its values in members,
 * preparaMensaje copies them into the controls according to the mode, and exec holds the caller
 * until the window closes. When the user sends, envia gathers controls and members into a
 * Correo::Mensaje; the result arrives in a callback, which reports it through informa and closes
 * the window. The attachment is held by m_ficheroPath and m_ficheroNom, while the text box merely
 * displays it.
 */
#include "frmemailsend.h"

#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEmailSend::frmEmailSend(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Enviar correo incidencia"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(1, 1, 1, 1);
    m_fraCorreo = new QFrame;
    m_fraCorreo->setObjectName(QStringLiteral("FraCorreo"));
    m_fraCorreo->setFrameShape(QFrame::StyledPanel);
    // Stays hidden until preparaMensaje has filled the controls and shows it.
    m_fraCorreo->hide();
    raiz->addWidget(m_fraCorreo);

    auto *g = new QGridLayout(m_fraCorreo);
    m_lblPara = new QLabel;
    m_lblPara->setObjectName(QStringLiteral("lblPara"));
    m_lblPara->setFrameShape(QFrame::Panel);
    m_lblPara->setFrameShadow(QFrame::Sunken);
    m_lblPara->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_txtAsunto = new QLineEdit;
    m_txtAsunto->setObjectName(QStringLiteral("txtAsunto"));
    m_lblAdjuntar = new QLabel(QStringLiteral("Adjuntar:"));
    m_lblAdjuntar->setObjectName(QStringLiteral("lblAdjuntar"));
    // A plain QLabel has no clicked signal, so its mouse release is caught in eventFilter.
    m_lblAdjuntar->installEventFilter(this);
    m_txtAdjunto = new QLineEdit;
    m_txtAdjunto->setObjectName(QStringLiteral("txtAdjunto"));
    m_txtAdjunto->installEventFilter(this);
    m_label2 = new QLabel(QStringLiteral("Texto del correo: "));
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_txtMsg = new QPlainTextEdit;
    m_txtMsg->setObjectName(QStringLiteral("txtMsg"));
    m_txtMsg->setMinimumSize(520, 220);
    g->addWidget(new QLabel(QStringLiteral("Para: ")), 0, 0);
    g->addWidget(m_lblPara, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Asunto: ")), 1, 0);
    g->addWidget(m_txtAsunto, 1, 1);
    g->addWidget(m_lblAdjuntar, 2, 0);
    g->addWidget(m_txtAdjunto, 2, 1);
    g->addWidget(m_label2, 3, 0, 1, 2);
    g->addWidget(m_txtMsg, 4, 0, 1, 2);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);

    auto *pie = new QHBoxLayout;
    m_txtTf = new QLabel(QStringLiteral("Consulta por teléfono: ") + AjustesParvel::ContactoSoporte.Lee()
                         + QLatin1Char(' ') + AjustesParvel::TelefonoSoporte.Lee());
    m_txtTf->setObjectName(QStringLiteral("txtTf"));
    pie->addWidget(m_txtTf);
    pie->addStretch();
    m_cmdAceptarMsg = BotonComando(nullptr, QStringLiteral("Enviar"));
    m_cmdAceptarMsg->setObjectName(QStringLiteral("cmdAceptarMsg"));
    m_cmdCancelarMsg = BotonComando(nullptr, QStringLiteral("Cancelar"));
    m_cmdCancelarMsg->setObjectName(QStringLiteral("cmdCancelarMsg"));
    pie->addWidget(m_cmdAceptarMsg);
    pie->addWidget(m_cmdCancelarMsg);
    // The button row belongs to the frame's grid, so disabling the frame in envia disables
    // "Enviar" and "Cancelar" as well.
    g->addLayout(pie, 5, 0, 1, 2);
    connect(m_cmdAceptarMsg, &QPushButton::clicked, this, [this] { envia(); });
    connect(m_cmdCancelarMsg, &QPushButton::clicked, this, [this] { reject(); });
}

frmEmailSend::~frmEmailSend() = default;

void frmEmailSend::Mostrar(const QString &Modo, const QString &entidad, const QString &DireMail,
                           const QString &FicheroNom, const QString &FicheroPath, const QString &Provincia)
{
    m_modo = Modo;
    m_entidad = entidad;
    m_direMail = DireMail;
    m_ficheroNom = FicheroNom;
    m_ficheroPath = FicheroPath;
    m_provincia = Provincia;
    // Reads the members, not the parameters, so it has to follow the assignments above.
    preparaMensaje();
    exec();
}

bool frmEmailSend::modoIncidencia() const
{
    return m_modo == QLatin1String("INCID");
}

void frmEmailSend::preparaMensaje()
{
    m_lblPara->setText(m_direMail);
    if (modoIncidencia()) {
        // Read-only, not disabled: the box can still take the focus, so Delete reaches eventFilter
        // and detaches the file.
        m_txtAdjunto->setReadOnly(true);
        m_label2->setText(QStringLiteral("Describa la incidencia o consulta:"));
        m_txtAsunto->setText(QStringLiteral("Incidencia/Consulta Parvel:"));
        m_txtMsg->clear();
        QFont f = m_lblAdjuntar->font();
        f.setUnderline(true);
        m_lblAdjuntar->setFont(f);
        m_lblAdjuntar->setStyleSheet(QStringLiteral("color: blue;"));
        m_lblAdjuntar->setCursor(Qt::PointingHandCursor);
    } else {
        // A disabled box gets no key presses, so in this mode the exported file cannot be
        // detached.
        m_txtAdjunto->setEnabled(false);
        m_txtAsunto->setText(QStringLiteral("Datos Parvel ") + m_entidad);
        m_txtMsg->setPlainText(QStringLiteral("Datos Parvel ") + m_entidad + QLatin1Char(' ') + m_provincia);
    }
    m_txtAdjunto->setText(m_ficheroPath);
    m_fraCorreo->show();
}

// Handles the two watched controls: a release on the label opens the file choice in mode "INCID"
// and is swallowed in any mode; Delete or Clear in the attachment box drops the whole attachment.
// Other events go on to QDialog.
bool frmEmailSend::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lblAdjuntar && evento->type() == QEvent::MouseButtonRelease) {
        if (modoIncidencia())
            eligeAdjunto();
        return true;
    }
    if (objeto == m_txtAdjunto && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Clear) {
            // Text, path and name are emptied together; envia decides by the name whether anything
            // is attached.
            m_txtAdjunto->clear();
            m_ficheroPath.clear();
            m_ficheroNom.clear();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmEmailSend::eligeAdjunto()
{
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Adjuntar fichero..."), QString(),
                                               QStringLiteral("Ficheros (*.*)|*.*"));
    // A cancelled choice keeps the previous attachment.
    if (ruta.isEmpty())
        return;
    m_ficheroPath = ruta;
    // Backslashes become slashes first, because QFileInfo splits on them only under Windows:
    // "C:\datos\foto.jpg" gives "foto.jpg". The copy is needed since replace changes its string in
    // place.
    m_ficheroNom = QFileInfo(QString(ruta).replace(u'\\', u'/')).fileName();
    m_txtAdjunto->setText(m_ficheroNom);
}

void frmEmailSend::envia()
{
    Correo::Mensaje m;
    m.Para = m_direMail;
    m.Asunto = m_txtAsunto->text();
    m.Texto = m_txtMsg->toPlainText();
    // An empty name means no attachment, so m.Adjunto keeps its default.
    if (!m_ficheroNom.isEmpty())
        m.Adjunto = m_ficheroPath;
    // The mail program may take a while: the window keeps painting, with
    // the wait pointer, and takes no second "Enviar" meanwhile.
    m_enviando = true;
    m_fraCorreo->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The outcome is handled in the callback. It first undoes the wait state, one restore for the
    // one override cursor set above, so that the messages of informa appear with the normal
    // pointer, and closes the window last.
    Correo::Entrega(m, this, [this](const Correo::Resultado &r) {
        QGuiApplication::restoreOverrideCursor();
        m_fraCorreo->setEnabled(true);
        m_enviando = false;
        informa(r);
        accept();
    });
}

void frmEmailSend::reject()
{
    if (!m_enviando)
        QDialog::reject();
}

void frmEmailSend::informa(const Correo::Resultado &r)
{
    // The missing attachment is mentioned only for a message that was handed over; a failure shows
    // just its error.
    if (!r.Hecha)
        Mensajes::MsgBox(r.Error);
    else if (r.SinAdjunto)
        Mensajes::MsgBox(QStringLiteral("El programa de correo ha recibido el mensaje sin el fichero adjunto (no se "
                                        "encuentra xdg-email). Adjúntelo a mano antes de enviarlo:\r")
                             + m_ficheroPath,
                         Mensajes::vbExclamation);
    // Outside mode "INCID" the closing message speaks of the export, not of the mail, so it
    // follows whatever the hand-off gave.
    if (!modoIncidencia())
        Mensajes::MsgBox(QStringLiteral("Exportación Terminada"));
    else if (r.Hecha)
        Mensajes::MsgBox(QStringLiteral("Mensaje enviado"));
}
