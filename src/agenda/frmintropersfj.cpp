/*
 * Runs a modal form that takes the identity and address data of one entity, a natural or a legal
 * person, and writes them into the clEnteAgenda its caller passes. The form is built once in the
 * constructor; Mostrar then fills it, blocks in exec and returns 1 only when aceptar has stored
 * the data. One box number serves as the index of the box, of its label and of the entity's data.
 * Province, municipality and locality are picked from one floating list, and each choice narrows
 * the next through a code looked up by name. The entity is touched only after every check in
 * aceptar has passed.
 */
#include "frmintropersfj.h"

#include "core/basesdatos.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/valortabla.h"
#include "model/clenteagenda.h"
#include "model/llenalugares.h"
#include "platform/mensajes.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct Campo {
    // Index into m_txtDPers and m_lblEtiq, and also the number given to DatoAgenda and
    // SetDatoAgenda, so renumbering a box changes which data it stores.
    int n;
    const char *etiqueta;
    // Passed to setMaxLength; 32767 is QLineEdit's own default and so sets no tighter limit.
    int longitud;
};

// The boxes of the dialog, with their captions and lengths.
const Campo kCampos[] = {
    {1, "Nombre o Razón social", 50}, {2, "Primer Apellido", 40}, {3, "Segundo Apellido", 40},
    {4, "CIF/NIF", 9},                {5, "Domicilio", 75},       {6, "Municipio", 32767},
    {7, "Provincia", 32767},          {8, "Teléfono", 50},        {9, "Móvil", 50},
    {10, "Fax", 50},                  {11, "Correo electrónico", 100}, {12, "Cód. Postal", 5},
    {13, "Anotaciones", 32767},       {14, "Localidad", 50},
};

// Accepts plain A to Z only, so the caller must uppercase first; "Ñ" and accented letters are
// refused.
bool esLetra(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

frmIntroPersFJ::frmIntroPersFJ(QWidget *parent) : QDialog(parent)
{
    construye();
}

// Creates the boxes first and places them afterwards, because their order on the dialog differs
// from their numbering.
void frmIntroPersFJ::construye()
{
    setModal(true);
    auto *principal = new QVBoxLayout(this);

    m_lblCodigo = new QLabel(this);
    QFont negrita = m_lblCodigo->font();
    negrita.setBold(true);
    m_lblCodigo->setFont(negrita);
    m_lblCodigo->setMinimumHeight(20);
    principal->addWidget(m_lblCodigo);

    auto *persona = new QHBoxLayout;
    auto *grupo = new QButtonGroup(this);
    // The two persons use indexes 1 (natural) and 2 (legal), the same as their button group ids.
    for (int i : {1, 2}) {
        m_optPersona[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("Persona Física") : QStringLiteral("Persona Jurídica"), this);
        grupo->addButton(m_optPersona[size_t(i)], i);
        persona->addWidget(m_optPersona[size_t(i)]);
        // The clicked signal comes from the user's action and not from setChecked, which is why
        // Mostrar calls aplicaTipoPersona itself after checking a button.
        connect(m_optPersona[size_t(i)], &QRadioButton::clicked, this, [this, i] { aplicaTipoPersona(i == 1); });
    }
    persona->addStretch();
    principal->addLayout(persona);

    for (const Campo &c : kCampos) {
        auto *caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtDPers_%1").arg(c.n));
        caja->setMaxLength(c.longitud);
        caja->installEventFilter(this);
        m_txtDPers[size_t(c.n)] = caja;
        m_lblEtiq[size_t(c.n)] = new QLabel(QString::fromUtf8(c.etiqueta), this);
    }
    // Municipality and province are taken from the list only, since their exact text is later
    // looked up in the tables. Locality (14) stays editable and can also be typed.
    for (int n : {6, 7})
        m_txtDPers[size_t(n)]->setReadOnly(true);
    m_txtDPers[4]->setReadOnly(true);
    // Box 4 is hidden because the tax number is edited in two parts; aceptar joins them back into
    // it. Box 13 is filled but neither shown nor saved here.
    for (int n : {4, 13}) {
        m_txtDPers[size_t(n)]->hide();
        m_lblEtiq[size_t(n)]->hide();
    }
    for (int n : {8, 9, 10, 12})
        FiltroTeclas::Instala(m_txtDPers[size_t(n)], FiltroTeclas::Entero, false);

    // Tax number: the number part and the control letter.
    m_filaCif = new QHBoxLayout;
    m_label7 = new QLabel(QStringLiteral("CIF/NIF"), this);
    m_label7->setMinimumWidth(40);
    m_txtCIFNIF[1] = new QLineEdit(this);
    m_txtCIFNIF[1]->setObjectName(QStringLiteral("txtCIFNIF_1"));
    m_txtCIFNIF[1]->setMaxLength(8);
    m_txtCIFNIF[1]->setAlignment(Qt::AlignCenter);
    m_txtCIFNIF[1]->setFixedWidth(100);
    m_txtCIFNIF[2] = new QLineEdit(this);
    m_txtCIFNIF[2]->setObjectName(QStringLiteral("txtCIFNIF_2"));
    m_txtCIFNIF[2]->setMaxLength(1);
    m_txtCIFNIF[2]->setAlignment(Qt::AlignCenter);
    m_txtCIFNIF[2]->setFixedWidth(30);
    m_txtCIFNIF[2]->installEventFilter(this);
    m_label11 = new QLabel(QStringLiteral("Letra"), this);
    m_filaCif->addWidget(m_label7);
    m_filaCif->addWidget(m_txtCIFNIF[1]);
    m_filaCif->addWidget(m_label11);
    m_filaCif->addWidget(m_txtCIFNIF[2]);
    m_filaCif->addStretch();
    principal->addLayout(m_filaCif);
    // Eight characters complete the number, so focus moves on: to the letter for a natural person,
    // or to the name for a legal person, whose letter comes first.
    connect(m_txtCIFNIF[1], &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.size() >= 8)
            (m_optPersona[2]->isChecked() ? m_txtDPers[1] : m_txtCIFNIF[2])->setFocus();
    });
    // This signal also fires when Mostrar fills the box by setText; the focus test keeps that from
    // moving the cursor.
    connect(m_txtCIFNIF[2], &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && m_txtCIFNIF[2]->hasFocus())
            (m_optPersona[2]->isChecked() ? m_txtCIFNIF[1] : m_txtDPers[1])->setFocus();
    });

    auto *datos = new QGridLayout;
    int fila = 0;
    datos->addWidget(m_lblEtiq[1], fila, 0);
    datos->addWidget(m_txtDPers[1], fila++, 1, 1, 3);
    // The surnames sit in a frame of their own so that aplicaTipoPersona can hide both boxes and
    // their labels with one call.
    m_fraApellidos = new QFrame(this);
    auto *apellidos = new QGridLayout(m_fraApellidos);
    apellidos->setContentsMargins(0, 0, 0, 0);
    for (int n : {2, 3}) {
        m_lblEtiq[size_t(n)]->setParent(m_fraApellidos);
        m_txtDPers[size_t(n)]->setParent(m_fraApellidos);
        apellidos->addWidget(m_lblEtiq[size_t(n)], 0, (n - 2) * 2);
        apellidos->addWidget(m_txtDPers[size_t(n)], 0, (n - 2) * 2 + 1);
    }
    datos->addWidget(m_fraApellidos, fila++, 0, 1, 4);
    // Puts box a in the left half of a row and box b in the right half; 0 for b leaves the right
    // half empty.
    auto par = [&](int a, int b) {
        datos->addWidget(m_lblEtiq[size_t(a)], fila, 0);
        datos->addWidget(m_txtDPers[size_t(a)], fila, 1);
        if (b) {
            datos->addWidget(m_lblEtiq[size_t(b)], fila, 2);
            datos->addWidget(m_txtDPers[size_t(b)], fila, 3);
        }
        ++fila;
    };
    datos->addWidget(m_lblEtiq[5], fila, 0);
    datos->addWidget(m_txtDPers[5], fila++, 1, 1, 3);
    par(7, 12);
    par(6, 14);
    par(8, 9);
    par(10, 0);
    datos->addWidget(m_lblEtiq[11], fila, 0);
    datos->addWidget(m_txtDPers[11], fila++, 1, 1, 3);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    datos->setColumnMinimumWidth(1, 180);
    datos->setColumnMinimumWidth(3, 180);
    principal->addLayout(datos);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Without this, Enter pressed in a text box could trigger a button and close the dialog half
    // filled.
    m_cmdAceptar->setAutoDefault(false);
    m_cmdCancelar->setAutoDefault(false);
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    principal->addLayout(botones);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmIntroPersFJ::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    ordenTabulacion(true);

    // The list belongs to no layout: it floats over the boxes at the place muestraLista gives it.
    m_lstSeleccion = new QListWidget(this);
    m_lstSeleccion->setObjectName(QStringLiteral("lstSeleccion"));
    m_lstSeleccion->hide();
    m_lstSeleccion->installEventFilter(this);
    connect(m_lstSeleccion, &QListWidget::itemDoubleClicked, this, &frmIntroPersFJ::eligeDeLista);
}

// Modo 1 creates and 2 edits; another value only changes the title. CifNifOblig says how strictly
// missing data is treated (see compruebaObligatorio). DefTipoPers "F" or "J" fixes the kind of
// person by disabling the other button; other values leave the choice to the user.
short frmIntroPersFJ::Mostrar(clEnteAgenda &EnteAgenda, int Modo, const QString &DescTipoEnte,
                               const QString &CifNifOblig, const QString &DefTipoPers)
{
    m_ente = &EnteAgenda;
    m_oblig = CifNifOblig;
    m_resultado = 0;
    m_lblCodigo->clear();
    setWindowTitle(Modo == 1 ? QStringLiteral("Nuevo ") + DescTipoEnte
                   : Modo == 2 ? QStringLiteral("Editar ") + DescTipoEnte
                               : DescTipoEnte);
    if (DefTipoPers == QLatin1String("F") || DefTipoPers == QLatin1String("J")) {
        const bool fisica = DefTipoPers == QLatin1String("F");
        m_optPersona[fisica ? 1 : 2]->setChecked(true);
        m_optPersona[fisica ? 2 : 1]->setEnabled(false);
        aplicaTipoPersona(fisica);
    }
    // The test for an existing colon keeps a second call on the same dialog from adding another.
    for (const Campo &c : kCampos) {
        QLabel *l = m_lblEtiq[size_t(c.n)];
        if (!l->text().endsWith(QLatin1Char(':')))
            l->setText(l->text() + QLatin1Char(':'));
    }
    const QString cif = EnteAgenda.DatoAgenda(4);
    // A new entity that already carries a tax number is shown like an edited one; without it the
    // boxes are not filled.
    if (Modo == 2 || (Modo == 1 && !cif.isEmpty())) {
        m_lblCodigo->setText(EnteAgenda.NombreEnte);
        // If the stored number fails the check, neither the person type nor the two tax boxes are
        // set from the entity, but the other data is still loaded below.
        if (ValidaCifNif(cif, EnteAgenda.TipoPersona, false)) {
            const bool fisica = EnteAgenda.TipoPersona == QLatin1String("F");
            m_optPersona[fisica ? 1 : 2]->setChecked(true);
            aplicaTipoPersona(fisica);
            // For "12345678Z" of a natural person the number is "12345678" and the letter "Z"; for
            // "B12345678" of a legal person the letter is "B" and the number "12345678".
            m_txtCIFNIF[1]->setText(fisica ? cif.left(8) : cif.mid(1));
            m_txtCIFNIF[2]->setText(fisica ? cif.mid(8, 1) : cif.left(1));
        }
        for (int n = 1; n <= 14; ++n)
            m_txtDPers[size_t(n)]->setText(EnteAgenda.DatoAgenda(n));
        // An entity without a stored name still shows the one it is listed under.
        if (m_txtDPers[1]->text().isEmpty())
            m_txtDPers[1]->setText(EnteAgenda.NombreEnte);
    }
    adjustSize();
    // Blocks until the dialog closes. The entity is only borrowed for that time, so the pointer is
    // dropped afterwards; on cancel m_resultado is still 0.
    exec();
    m_ente = nullptr;
    return m_resultado;
}

void frmIntroPersFJ::aplicaTipoPersona(bool fisica)
{
    // The letter goes after a natural person's number and before a legal
    // person's, as each is written.
    for (QWidget *w : {static_cast<QWidget *>(m_label11), static_cast<QWidget *>(m_txtCIFNIF[2]),
                       static_cast<QWidget *>(m_txtCIFNIF[1])})
        m_filaCif->removeWidget(w);
    // Index 0 holds the caption and the stretch comes last, so inserting at 1, 2 and 3 keeps both
    // in place.
    if (fisica) {
        m_filaCif->insertWidget(1, m_txtCIFNIF[1]);
        m_filaCif->insertWidget(2, m_label11);
        m_filaCif->insertWidget(3, m_txtCIFNIF[2]);
    } else {
        m_filaCif->insertWidget(1, m_label11);
        m_filaCif->insertWidget(2, m_txtCIFNIF[2]);
        m_filaCif->insertWidget(3, m_txtCIFNIF[1]);
    }
    m_fraApellidos->setVisible(fisica);
    m_label7->setText(fisica ? QStringLiteral("Nif") : QStringLiteral("Cif"));
    ordenTabulacion(fisica);
}

// Tab follows the boxes as they stand on the dialog.
void frmIntroPersFJ::ordenTabulacion(bool fisica)
{
    QList<QWidget *> orden{m_optPersona[1], m_optPersona[2]};
    if (fisica)
        orden << m_txtCIFNIF[1] << m_txtCIFNIF[2];
    else
        orden << m_txtCIFNIF[2] << m_txtCIFNIF[1];
    for (int n : {1, 2, 3, 5, 7, 12, 6, 14, 8, 9, 10, 11})
        orden << m_txtDPers[size_t(n)];
    orden << m_cmdAceptar << m_cmdCancelar;
    // setTabOrder links one pair at a time, so the chain must be built from first to last.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

// Returns the number of the data box, or 0 for another object; boxes start at 1, so 0 is free to
// mean none.
int frmIntroPersFJ::campoDe(QObject *objeto) const
{
    for (int n = 1; n <= 14; ++n)
        if (m_txtDPers[size_t(n)] == objeto)
            return n;
    return 0;
}

// Serves three kinds of objects: the control letter box, the floating list and the data boxes.
// Returning true stops the key from reaching the control.
bool frmIntroPersFJ::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_txtCIFNIF[2] && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Moving, editing and the dialog's own keys pass; only typed
        // characters are filtered.
        const QString texto = k->text();
        if (texto.isEmpty() || !texto.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString mayus = texto.toUpper();
        // The size test matters because uppercasing can lengthen a text: "ß" becomes "SS".
        if (mayus.size() == 1 && esLetra(mayus[0]))
            m_txtCIFNIF[2]->insert(mayus);
        // Swallowed in both cases: an accepted letter has already been inserted in upper case, and
        // anything else, such as a digit, is dropped.
        return true;
    }
    if (objeto == m_lstSeleccion && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            eligeDeLista();
            return true;
        }
        // Closes the list alone; passed on, Escape would reach the dialog and cancel it.
        if (k->key() == Qt::Key_Escape) {
            m_lstSeleccion->hide();
            return true;
        }
        return false;
    }
    const int n = campoDe(objeto);
    if (n > 0) {
        if (evento->type() == QEvent::MouseButtonPress)
            pulsaCampo(n);
        else if (evento->type() == QEvent::FocusIn && n != 6 && n != 7 && n != 14) {
            auto *caja = m_txtDPers[size_t(n)];
            // Deferred to the event loop because the mouse press that gave the focus would
            // otherwise clear the selection. With the box as context, the call is dropped if the
            // box is destroyed first.
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Finds the province's code from its displayed name. An empty result means the user has already
// been told to choose a province, so callers just stop.
QString frmIntroPersFJ::codigoProvincia()
{
    const QString provincia = m_txtDPers[7]->text();
    const QString cod = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_PROVINCIAS"), QStringLiteral("DESCPROVINCIA"),
                                      provincia, QString(), QString(), 0, QStringLiteral("CODPROVINCIA"));
    if (cod.isEmpty())
        Mensajes::MsgBox(provincia.trimmed().isEmpty() ? QStringLiteral("Por favor seleccione la provincia")
                                                       : QStringLiteral("Por favor seleccione de nuevo la provincia"));
    return cod;
}

// Runs for a click on any data box: each one closes an open list, and 7, 6 and 14 then open their
// own. The municipality list needs a valid province, and the locality list needs both.
void frmIntroPersFJ::pulsaCampo(int n)
{
    m_lstSeleccion->hide();
    // Remembered so that eligeDeLista knows which box receives the chosen text.
    m_campoLista = n;
    if (!BD)
        return;
    if (n == 7) {
        muestraLista(n, LlenaComboProvincias(*BD, ListaDe(m_lstSeleccion), false));
    } else if (n == 6) {
        const QString prov = codigoProvincia();
        if (!prov.isEmpty())
            muestraLista(n, LlenaComboTerminos(*BD, ListaDe(m_lstSeleccion), prov, false));
    } else if (n == 14) {
        const QString prov = codigoProvincia();
        if (prov.isEmpty())
            return;
        const QString municipio = m_txtDPers[6]->text();
        // The municipality is searched by province code and name together, so its code belongs to
        // the province on the form.
        const QString term = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_TERMINOS"), QStringLiteral("CODPROVINCIA"),
                                           prov, QStringLiteral("DESCTERMINO"), municipio, 0,
                                           QStringLiteral("CODTERMINO"));
        if (term.isEmpty()) {
            Mensajes::MsgBox(municipio.trimmed().isEmpty() ? QStringLiteral("Por favor seleccione el municipio")
                                                           : QStringLiteral("Por favor seleccione de nuevo el municipio"));
            return;
        }
        muestraLista(n, LlenaComboLocalidades(*BD, ListaDe(m_lstSeleccion), prov, term));
    }
}

void frmIntroPersFJ::muestraLista(int n, short llenado)
{
    // The list was hidden by pulsaCampo, so returning here or after the -1 below leaves it closed.
    if (llenado != 1)
        return;
    QLineEdit *caja = m_txtDPers[size_t(n)];
    if (SeleccionaEnLista(true, m_lstSeleccion, caja->text(), 0) == -1)
        return;
    // The list is a child of the dialog, so the box's corner is converted to dialog coordinates.
    const QPoint p = caja->mapTo(this, QPoint(0, 0));
    // Uses the room down to the bottom edge less 4 pixels, held between 60 and 180. In a dialog
    // 400 high, a box at 300 gives 96, one at 100 gives 180 and one at 350 gives 60.
    const int alto = std::max(60, std::min(180, height() - p.y() - 4));
    m_lstSeleccion->setGeometry(p.x(), p.y(), caja->width(), alto);
    m_lstSeleccion->raise();
    m_lstSeleccion->show();
    m_lstSeleccion->setFocus();
}

void frmIntroPersFJ::eligeDeLista()
{
    QListWidgetItem *item = m_lstSeleccion->currentItem();
    // setText also works on the read-only boxes, which block only the user's typing.
    if (item && m_campoLista > 0)
        m_txtDPers[size_t(m_campoLista)]->setText(item->text());
    m_lstSeleccion->hide();
}

// A click that no child control takes arrives here and closes the list.
void frmIntroPersFJ::mousePressEvent(QMouseEvent *evento)
{
    m_lstSeleccion->hide();
    QDialog::mousePressEvent(evento);
}

// Decides whether missing data may stay missing: "SI" refuses, "NO" asks the user, and any other
// setting accepts without a message. True means carry on.
bool frmIntroPersFJ::compruebaObligatorio(const QString &palabras)
{
    if (m_oblig == QLatin1String("SI")) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar ") + palabras + QLatin1Char(' '));
        return false;
    }
    if (m_oblig == QLatin1String("NO"))
        return Mensajes::MsgBox(QStringLiteral("No ha rellenado ") + palabras
                                    + QStringLiteral(". ¿Continuar de todos modos?"),
                                Mensajes::vbYesNo | Mensajes::vbQuestion)
            == Mensajes::vbYes;
    return true;
}

// Checks come first and each failure returns with the dialog still open, so a refused or cancelled
// form leaves the entity as it was.
void frmIntroPersFJ::aceptar()
{
    if (!m_ente)
        return;
    const bool fisica = m_optPersona[1]->isChecked();
    const bool juridica = m_optPersona[2]->isChecked();
    if (!fisica && !juridica) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar si es persona Física o Jurídica"));
        return;
    }
    if (m_txtDPers[1]->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar el Nombre"));
        return;
    }
    const QString numero = m_txtCIFNIF[1]->text();
    const QString letra = m_txtCIFNIF[2]->text();
    const QString cif = fisica ? numero + letra : letra + numero;
    // Only a wholly blank tax number counts as missing; a number without its letter, or the
    // reverse, goes to validation.
    if (numero.trimmed().isEmpty() && letra.trimmed().isEmpty()) {
        if (!compruebaObligatorio(QStringLiteral("el Cif-Nif")))
            return;
    } else if (!ValidaCifNif(cif, fisica ? QStringLiteral("F") : QStringLiteral("J"), true)) {
        return;
    }
    // Either surname missing is enough to trigger the question, but for natural persons only.
    if (fisica && (m_txtDPers[2]->text().trimmed().isEmpty() || m_txtDPers[3]->text().trimmed().isEmpty())
        && !compruebaObligatorio(QStringLiteral("los Apellidos")))
        return;

    clEnteAgenda &e = *m_ente;
    e.TipoPersona = fisica ? QStringLiteral("F") : QStringLiteral("J");
    // The hidden box carries the joined number so that the loop below stores it with the rest.
    m_txtDPers[4]->setText(cif);
    // Surnames typed before switching to a legal person would still be in the hidden boxes and
    // would be saved.
    if (!fisica) {
        m_txtDPers[2]->clear();
        m_txtDPers[3]->clear();
    }
    for (int n = 1; n <= 14; ++n)
        if (n != 13)
            e.SetDatoAgenda(n, m_txtDPers[size_t(n)]->text().trimmed());
    // Must follow the loop, since the full name is built from the entity and not from the boxes.
    e.NombreEnte = e.TipoEnte == 2 ? e.ApellsNombre() : e.NombreApells();
    // The key follows the same setting: the tax number with "SI", if it has exactly 9 characters,
    // the full name with "NO", and otherwise empty.
    if (m_oblig == QLatin1String("SI"))
        e.DatoClave = e.DatoAgenda(4).size() == 9 ? e.DatoAgenda(4) : QString();
    else if (m_oblig == QLatin1String("NO"))
        e.DatoClave = e.NombreApells().trimmed().isEmpty() ? QString() : e.NombreApells();
    else
        e.DatoClave.clear();
    // Mostrar returns this value and ignores the result of exec, so it must be set before the
    // dialog closes.
    m_resultado = 1;
    accept();
}
