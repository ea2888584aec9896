/*
 * Runs a modal form that creates an operator or edits an existing one and hands its code back to
 * the caller. Mostrar prepares the form for the mode and blocks in exec; aceptar checks the boxes,
 * fills a copy of the agenda entity and saves it, and the saved code becomes the return value.
 * Choosing a person type rearranges the tax number row, and choosing a province writes the first
 * two parts of the operator code. BD must be set before Mostrar, which reads through it when
 * editing.
 */
#include "frmnewopi.h"

#include "frmbotonesficha.h"
#include "operadores.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/llenalugares.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Reads the global at each call, so a change of TipoConvenio is seen the next time the form opens
// or a digit is typed.
bool vadad()
{
    return TipoConvenio == QLatin1String("VADAD");
}

} // namespace

frmNewOPI::frmNewOPI(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmNewOPI::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Nuevo Operador de Producción Integrada"));
    auto *principal = new QVBoxLayout(this);
    m_fraCodigo = new QGroupBox(QStringLiteral("Operador Producción Integrada"), this);
    principal->addWidget(m_fraCodigo);
    auto *capa = new QVBoxLayout(m_fraCodigo);

    auto *personas = new QHBoxLayout;
    // Slots 1 and 2 are used and slot 0 stays null, so the index is also the number eligePersona
    // takes.
    m_optPersona[1] = new QRadioButton(QStringLiteral("Persona Física"), m_fraCodigo);
    m_optPersona[2] = new QRadioButton(QStringLiteral("Persona Jurídica"), m_fraCodigo);
    personas->addWidget(m_optPersona[1]);
    personas->addWidget(m_optPersona[2]);
    personas->addStretch(1);
    capa->addLayout(personas);

    m_filaCif = new QHBoxLayout;
    m_label7 = new QLabel(QStringLiteral("CIF/NIF solicitante"), m_fraCodigo);
    m_txtCIFNIF = new QLineEdit(m_fraCodigo);
    m_txtCIFNIF->setMaxLength(8);
    m_txtCIFNIF->setFixedWidth(110);
    m_label11 = new QLabel(QStringLiteral("Letra"), m_fraCodigo);
    m_txtLetra = new QLineEdit(m_fraCodigo);
    m_txtLetra->setMaxLength(1);
    m_txtLetra->setFixedWidth(30);
    capa->addLayout(m_filaCif);

    auto *datos = new QGridLayout;
    m_label1 = new QLabel(QStringLiteral("Nombre o Razón social:"), m_fraCodigo);
    m_txtNombre = new QLineEdit(m_fraCodigo);
    m_txtNombre->setMaxLength(50);
    datos->addWidget(m_label1, 0, 0);
    datos->addWidget(m_txtNombre, 0, 1);
    m_fraApell = new QWidget(m_fraCodigo);
    auto *apell = new QGridLayout(m_fraApell);
    apell->setContentsMargins(0, 0, 0, 0);
    // The empty first entry lines the captions up with the indexes 1 and 2 of m_txtApell; the grid
    // row is i - 1.
    const char *etiquetas[] = {"", "Primer Apellido", "Segundo Apellido"};
    for (int i = 1; i <= 2; ++i) {
        m_txtApell[size_t(i)] = new QLineEdit(m_fraApell);
        m_txtApell[size_t(i)]->setMaxLength(25);
        apell->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), m_fraApell), i - 1, 0);
        apell->addWidget(m_txtApell[size_t(i)], i - 1, 1);
    }
    apell->setColumnMinimumWidth(0, 160);
    datos->addWidget(m_fraApell, 1, 0, 1, 2);
    datos->setColumnMinimumWidth(0, 160);
    capa->addLayout(datos);

    auto *provincia = new QGridLayout;
    provincia->addWidget(new QLabel(QStringLiteral("Provincia: "), m_fraCodigo), 0, 0);
    m_cmbProvincias = new QComboBox(m_fraCodigo);
    m_cmbProvincias->setMinimumWidth(220);
    provincia->addWidget(m_cmbProvincias, 0, 1, 1, 3);
    m_label4 = new QLabel(QStringLiteral("Código del operador:"), m_fraCodigo);
    provincia->addWidget(m_label4, 1, 0);
    provincia->addWidget(new QLabel(QStringLiteral("C.Auton."), m_fraCodigo), 2, 1);
    provincia->addWidget(new QLabel(QStringLiteral("C. Provin"), m_fraCodigo), 2, 2);
    m_label3 = new QLabel(QStringLiteral("Nº de Inscripción en Registro de Operadores (5 dígitos)"), m_fraCodigo);
    m_label3->setWordWrap(true);
    provincia->addWidget(m_label3, 2, 3);
    m_lblCA = new QLabel(m_fraCodigo);
    m_lblCA->setFrameShape(QFrame::Panel);
    m_lblCA->setFrameShadow(QFrame::Sunken);
    m_lblCA->setFixedWidth(40);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    m_lblCA->installEventFilter(this);
    for (int i = 1; i <= 2; ++i)
        m_txtCod[size_t(i)] = new QLineEdit(m_fraCodigo);
    m_txtCod[1]->setMaxLength(2);
    m_txtCod[1]->setReadOnly(true);
    m_txtCod[1]->setFixedWidth(40);
    m_txtCod[1]->installEventFilter(this);
    m_txtCod[2]->setMaxLength(5);
    m_txtCod[2]->setFixedWidth(80);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(m_lblCA);
    provincia->addLayout(codigo, 3, 1);
    auto *codProv = new QHBoxLayout;
    codProv->addWidget(new QLabel(QStringLiteral("/"), m_fraCodigo));
    codProv->addWidget(m_txtCod[1]);
    provincia->addLayout(codProv, 3, 2);
    auto *codNum = new QHBoxLayout;
    codNum->addWidget(new QLabel(QStringLiteral("-"), m_fraCodigo));
    codNum->addWidget(m_txtCod[2]);
    codNum->addStretch(1);
    provincia->addLayout(codNum, 3, 3);
    provincia->setColumnMinimumWidth(0, 160);
    capa->addLayout(provincia);

    auto *pie = new QLabel(QStringLiteral("Se muestran los datos básicos. Puede modificar el resto de datos en la agenda."),
                           this);
    pie->setWordWrap(true);
    principal->addWidget(pie);
    const BotonesFicha botones = CreaBotonesFicha(this);
    m_cmdAyuda = botones.ayuda;
    m_cmdAceptar = botones.aceptar;
    m_cmdCancelar = botones.cancelar;
    principal->addLayout(botones.fila);

    // Qt calls the filter installed last first, so this dialog's eventFilter sees a key before any
    // filter already on the box.
    FiltroTeclas::Instala(m_txtCIFNIF, FiltroTeclas::Entero, false);
    m_txtCIFNIF->installEventFilter(this);
    m_txtLetra->installEventFilter(this);
    connect(m_optPersona[1], &QRadioButton::clicked, this, [this] { eligePersona(1); });
    connect(m_optPersona[2], &QRadioButton::clicked, this, [this] { eligePersona(2); });
    connect(m_cmbProvincias, &QComboBox::currentIndexChanged, this, [this] { eligeProvincia(); });
    // textEdited is not emitted by setText, so loading an operator in Mostrar neither moves the
    // focus nor rewrites the number. For a VADAD the number is the tail of the digits: "12345678"
    // gives "45678".
    connect(m_txtCIFNIF, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (vadad())
            m_txtCod[2]->setText(t.mid(3));
        if (t.size() == 8)
            (fisica() ? m_txtLetra : m_txtNombre)->setFocus();
    });
    // The jump follows the order on screen: a person's letter comes last and leads to the name, a
    // firm's comes first and leads to the digits.
    connect(m_txtLetra, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.size() == 1)
            (fisica() ? m_txtNombre : m_txtCIFNIF)->setFocus();
    });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNewOPI::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmNewOPI::reject);
    connect(m_cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 20); });
    // The tax number row is still empty here; 0 lays it out in a person's order without checking a
    // button or moving the focus.
    eligePersona(0);
}

// Returns the code aceptar left in m_resultado, which is cleared first so that a cancelled form
// gives "". The steps run from general to particular: VADAD captions, province list, then the data
// of the operator being edited.
QString frmNewOPI::Mostrar(int Modo, const QString &OldCodOPI, const QString &NomOPI)
{
    m_modo = Modo;
    m_oldCod = OldCodOPI;
    m_resultado.clear();
    m_clave.clear();
    m_ente = clEnteAgenda();
    if (vadad()) {
        setWindowTitle(QStringLiteral("Nueva VADAD"));
        m_fraCodigo->setTitle(QStringLiteral("VADAD"));
        // setChecked does not emit clicked, so eligePersona has to be called by hand for the row
        // to change.
        m_optPersona[2]->setChecked(true);
        eligePersona(2);
        m_label1->setText(QStringLiteral("Denominación de la VADAD"));
        m_label3->setText(QStringLiteral("Código"));
        m_label4->setText(QStringLiteral("Código VADAD"));
        m_txtCod[2]->setEnabled(false);
        m_cmdAyuda->hide();
    }
    {
        // Filling the list would otherwise fire currentIndexChanged and run eligeProvincia on a
        // selection nobody made.
        const QSignalBlocker b(m_cmbProvincias);
        LlenaComboProvincias(BDCmn, ListaDe(m_cmbProvincias), false);
        m_cmbProvincias->setCurrentIndex(-1);
    }
    if (Modo == 2) {
        // The key found by name goes to GuardaOperador later. The 22 is the same TipoEnte that
        // aceptar writes.
        m_clave = m_ente.LeeEnteAgenda(*BD, QStringLiteral("CODIGO"), NomOPI, 22);
        // With the code "01/14-00123", mid(3, 2) gives "14" for the province and right(5) gives
        // "00123" for the number.
        SeleccionaEnLista(true, m_cmbProvincias, NombreProvincia(OldCodOPI.mid(3, 2)), 0);
        // Must run before the number is written: with no province selected it clears the number
        // box too.
        eligeProvincia();
        m_txtCod[2]->setText(OldCodOPI.right(5));
        m_txtNombre->setText(m_ente.DatoAgenda(1));
        m_txtNombre->setCursorPosition(0);
        m_txtApell[1]->setText(m_ente.DatoAgenda(2));
        m_txtApell[2]->setText(m_ente.DatoAgenda(3));
        const QString cif = m_ente.DatoAgenda(4);
        if (!cif.isEmpty()) {
            // The first character tells the two forms apart: "12345678Z" splits into the digits
            // and a final Z, "B12345678" into a leading B and the digits. With no tax number the
            // person type is not changed.
            const bool esFisica = cif.at(0).isDigit();
            m_optPersona[esFisica ? 1 : 2]->setChecked(true);
            eligePersona(esFisica ? 1 : 2);
            m_txtCIFNIF->setText(esFisica ? cif.left(8) : cif.mid(1, 8));
            m_txtLetra->setText(esFisica ? cif.mid(8, 1) : cif.left(1));
        }
    }
    exec();
    return m_resultado;
}

bool frmNewOPI::fisica() const
{
    return m_optPersona[1]->isChecked();
}

// Not the opposite of fisica: outside VADAD neither button is checked when the form opens for a
// new operator.
bool frmNewOPI::personaElegida() const
{
    return m_optPersona[1]->isChecked() || m_optPersona[2]->isChecked();
}

// Empties the row and adds the same four widgets again in the order for the type. takeAt only
// drops their places; the widgets remain children of m_fraCodigo and keep their text.
void frmNewOPI::eligePersona(int i)
{
    // The letter goes after the digits for a person, before them for a firm.
    while (m_filaCif->count() > 0)
        m_filaCif->takeAt(0);
    const bool persona = i != 2;
    if (persona) {
        for (QWidget *w : {static_cast<QWidget *>(m_label7), static_cast<QWidget *>(m_txtCIFNIF),
                           static_cast<QWidget *>(m_label11), static_cast<QWidget *>(m_txtLetra)})
            m_filaCif->addWidget(w);
    } else {
        for (QWidget *w : {static_cast<QWidget *>(m_label11), static_cast<QWidget *>(m_txtLetra),
                           static_cast<QWidget *>(m_label7), static_cast<QWidget *>(m_txtCIFNIF)})
            m_filaCif->addWidget(w);
    }
    // The loop above removes the stretch along with the widgets, so repeated changes of type do
    // not pile stretches up.
    m_filaCif->addStretch(1);
    m_fraApell->setVisible(i != 2);
    if (i == 1)
        m_txtCIFNIF->setFocus();
    else if (i == 2)
        m_txtLetra->setFocus();
}

// Without a selection the three code parts are cleared, the typed number included; with one, the
// number is left alone.
void frmNewOPI::eligeProvincia()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0) {
        m_lblCA->clear();
        m_txtCod[1]->clear();
        m_txtCod[2]->clear();
        return;
    }
    // The item data holds the province number and the code needs two digits, so 4 becomes "04";
    // aceptar refuses a part that is not two characters long.
    const QString codigo = RellenaCeros(short(m_cmbProvincias->itemData(i).toInt()), 2);
    m_txtCod[1]->setText(codigo);
    m_lblCA->setText(LeeValorTabla(BDCmn, QStringLiteral("B_PROVINCIAS"), QStringLiteral("CODPROVINCIA"), codigo,
                                   QString(), QString(), 0, QStringLiteral("CODCA")));
}

// Returning true swallows the event. A letter key is handled completely here, so the line edit
// does not receive it.
bool frmNewOPI::eventFilter(QObject *objeto, QEvent *evento)
{
    if ((objeto == m_lblCA || objeto == m_txtCod[1]) && evento->type() == QEvent::MouseButtonRelease) {
        Mensajes::MsgBox(QStringLiteral("Para rellenar este dato, seleccione la Provincia en la lista de arriba"));
        return true;
    }
    if ((objeto == m_txtCIFNIF || objeto == m_txtLetra) && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Arrows and modifiers carry no text, and Backspace, Tab or Enter carry a control
        // character; they go on to the box so that editing still works. The empty test also
        // protects at(0).
        if (tecla->text().isEmpty() || tecla->text().at(0).category() == QChar::Other_Control)
            return false;
        // Asked for in mode 1 only, so an operator loaded without a person type can still be typed
        // into.
        if (m_modo == 1 && !personaElegida()) {
            Mensajes::MsgBox(QStringLiteral("Indicar antes el tipo de persona: Física o Jurídica"),
                             Mensajes::vbInformation);
            return true;
        }
        if (objeto == m_txtLetra) {
            // Just the 26 plain letters pass: "b" becomes "B", while "ñ" turns into "Ñ", which
            // sorts after Z and is dropped.
            const QChar c = tecla->text().at(0).toUpper();
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                return true;
            m_txtLetra->setText(QString(c));
            // setText replaced the old letter without emitting textEdited; emitting it here
            // triggers the jump to the next box.
            emit m_txtLetra->textEdited(m_txtLetra->text());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Stops at the first failed check with a message and leaves the form open.
void frmNewOPI::aceptar()
{
    const QString nombre = m_txtNombre->text().trimmed();
    const QString apell1 = m_txtApell[1]->text().trimmed();
    const QString apell2 = m_txtApell[2]->text().trimmed();
    const QString digitos = m_txtCIFNIF->text().trimmed();
    const QString numero = m_txtCod[2]->text().trimmed();
    const QString letra = m_txtLetra->text();
    if (nombre.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir ") + m_label1->text());
        return;
    }
    if (fisica() && (apell1.isEmpty() || apell2.isEmpty())) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir los Apellidos"));
        return;
    }
    if (letra.isEmpty() || digitos.size() != 8) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar ") + m_label7->text() + QStringLiteral(" (8 dígitos) y letra"));
        return;
    }
    if (m_lblCA->text().size() != 2 || m_txtCod[1]->text().size() != 2) {
        Mensajes::MsgBox(QStringLiteral("Debe seleccionar la provincia"));
        return;
    }
    if (numero.size() != 5) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el código de Operador (5 dígitos)"));
        return;
    }
    // Works on a copy, so a failed save leaves m_ente as Mostrar loaded it and the user can
    // correct and retry.
    clEnteAgenda ente = m_ente;
    ente.SetDatoAgenda(1, nombre);
    // This value stays when neither person type is checked; the surname and tax number fields then
    // keep what was loaded.
    ente.TipoPersona = QStringLiteral("-");
    ente.TipoEnte = 22;
    if (fisica()) {
        ente.TipoPersona = QStringLiteral("F");
        ente.SetDatoAgenda(2, apell1);
        ente.SetDatoAgenda(3, apell2);
        ente.SetDatoAgenda(4, digitos + letra);
    } else if (m_optPersona[2]->isChecked()) {
        ente.TipoPersona = QStringLiteral("J");
        // A firm has no surnames; clearing them drops those left from a person changed into a
        // firm.
        ente.SetDatoAgenda(2, QString());
        ente.SetDatoAgenda(3, QString());
        ente.SetDatoAgenda(4, letra + digitos);
    }
    ente.NombreEnte = ente.NombreApells();
    ente.SetDatoAgenda(16, CodigoOperador(m_lblCA->text(), m_txtCod[1]->text(), numero));
    QString error;
    // An old code is passed only when editing; a new operator passes an empty one.
    if (!GuardaOperador(*BD, ente, m_clave, m_modo == 2 ? m_oldCod : QString(), error)) {
        Mensajes::MsgBox(error);
        return;
    }
    m_ente = ente;
    m_resultado = ente.DatoAgenda(16);
    QDialog::accept();
}

// Escape and the window's close button also end here. The question appears only for a new operator
// whose code is complete, that is 2, 2 and 5 characters; a shorter code closes without asking.
void frmNewOPI::reject()
{
    if (m_modo == 1 && m_resultado.isEmpty() && m_lblCA->text().size() == 2 && m_txtCod[1]->text().size() == 2
        && m_txtCod[2]->text().size() == 5
        && Mensajes::MsgBox(QStringLiteral("¿Salir sin guardar?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
               != Mensajes::vbYes)
        return;
    QDialog::reject();
}
