/*
 * Shows one card in two forms, a machine or a revision, drawn from a list of Campo descriptions
 * that creaCampos turns into labels and boxes. Read-only boxes are filled by pulsaCampo, either
 * from the date window or from a single pick list, m_lstMaq, shared by these fields; eventFilter
 * routes the mouse and keys between them. Aceptar goes to aceptaMaquina or aceptaRevision
 * according to m_ficha, and the card closes as accepted only when the save succeeds. BD must be
 * set before either Mostrar call, and field positions in m_campos are used as fixed numbers
 * throughout.
 */
#include "frmmaquinarianew.h"

#include "registromaquinas.h"

#include "core/cambioajeno.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "model/llenavalores.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// How a field takes its value: NoVisible holds it in a hidden box, Texto and Entero are typed, Dia
// comes from the date window, Lista and Agenda13 from the pick list, each with its own table.
enum Tipo : short { NoVisible = 0, Texto = 1, Entero = 2, Dia = 4, Lista = 5, Agenda13 = 13 };

constexpr int kMargen = 10;
constexpr int kAnchoEtiqueta = 200;
constexpr int kAnchoCaja = 260;
// Top of the first field row. It clears the group combo (12 to 36) and the machine name of the
// revision card (44 to 66).
constexpr int kArriba = 74;

// Beginnings of the two special entries of the pick list. Only the start is compared, so "(Sin
// dato)" and "(Sin datos)" both match. They must agree with the texts the list is filled with.
const QString kSinDato = QStringLiteral("(Sin dat");
const QString kAnadir = QStringLiteral("(Añadir ");

} // namespace

frmMaquinariaNew::frmMaquinariaNew(QWidget *parent) : QDialog(parent)
{
    construye();
}

// Makes what both cards share. Nothing here uses a layout: the positions are set by the Mostrar
// routines once the number of fields is known.
void frmMaquinariaNew::construye()
{
    setModal(true);
    m_fraFondo = new QFrame(this);
    m_fraFondo->setFrameShape(QFrame::StyledPanel);
    // With tracking on, mouse moves arrive without a pressed button, so merely moving over the
    // background closes the pick list.
    m_fraFondo->setMouseTracking(true);
    m_fraFondo->installEventFilter(this);

    m_label1 = new QLabel(QStringLiteral("Grupo:"), this);
    m_icmbGrupoM = new QComboBox(this);
    m_icmbGrupoM->setEditable(true);
    m_icmbGrupoM->lineEdit()->setReadOnly(true);
    m_icmbGrupoM->setEditText(GrupoMaquinaria());
    m_icmbGrupoM->setFocusPolicy(Qt::NoFocus);

    m_lblMaquina = new QLabel(this);
    QFont negrita = m_lblMaquina->font();
    negrita.setBold(true);
    m_lblMaquina->setFont(negrita);
    m_lblHlp01 = new QLabel(QStringLiteral("* Nº de ROMA (Nº de inscripción en el Registro Oficial de Maquinaria "
                                           "Agrícola) o Nº de referencia en el censo correspondiente en su caso."),
                            this);
    m_lblHlp01->setWordWrap(true);

    m_lstMaq = new QListWidget(this);
    m_lstMaq->setObjectName(QStringLiteral("lstMaq"));
    m_lstMaq->setSortingEnabled(true);
    m_lstMaq->hide();
    m_lstMaq->installEventFilter(this);
    connect(m_lstMaq, &QListWidget::itemDoubleClicked, this, [this] { eligeDeLista(); });

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    // Enter in a box presses this button. While the pick list has the focus, eventFilter keeps
    // Enter for the list.
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmMaquinariaNew::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] {
        m_resultado = 0;
        reject();
    });
}

// orden holds field indexes in the order of the screen, and a negative entry leaves a blank row.
// For the machine card {1, 2, 3, 4, 5, 6, -1, 0}, hidden field 1 takes no row, fields 2 to 6 take
// rows 0 to 4, and field 0 lands on row 6; with a step of 25 its top is 74 + 6 * 25 = 224. New
// widgets are made on each call and none is removed, so a card object serves for one Mostrar.
void frmMaquinariaNew::creaCampos(const QList<Campo> &campos, const QList<int> &orden)
{
    m_campos = campos;
    // The row height follows the style's line edit plus a gap of 3: a box of 22 gives a step of
    // 25. It never falls below 18.
    const int paso = std::max(18, QLineEdit().sizeHint().height() + 3);
    const int xCaja = kMargen + kAnchoEtiqueta + 2;
    int fila = 0;
    for (int i : orden) {
        if (i < 0) {
            ++fila;
            continue;
        }
        Campo &c = m_campos[i];
        // The box is created even though it is never shown, so that texto(i) and the loading loop
        // treat this field like the others.
        if (c.tipo == NoVisible) {
            c.etiqueta = new QLabel(c.texto, this);
            c.caja = new QLineEdit(this);
            c.etiqueta->hide();
            c.caja->hide();
            continue;
        }
        const int y = kArriba + fila++ * paso;
        c.etiqueta = new QLabel(c.texto, this);
        c.etiqueta->setFrameShape(QFrame::Box);
        c.etiqueta->setGeometry(kMargen, y, kAnchoEtiqueta, paso - 3);
        c.caja = new QLineEdit(this);
        c.caja->setObjectName(QStringLiteral("txtCampo_%1").arg(i));
        c.caja->setGeometry(xCaja, y, kAnchoCaja, paso - 3);
        c.caja->installEventFilter(this);
        // These kinds cannot be typed in. eventFilter relies on the read-only flag to decide which
        // boxes open a picker when clicked.
        const bool bloqueada = c.tipo == Dia || c.tipo == Lista || c.tipo == Agenda13;
        c.caja->setReadOnly(bloqueada);
        if (c.tipo == Entero)
            FiltroTeclas::Instala(c.caja, FiltroTeclas::Entero, false);
        if (c.tipo == Dia)
            c.caja->setToolTip(QStringLiteral("Pulse para elegir la fecha; Supr la borra"));
        if (c.tipo == Agenda13) {
            c.agenda = new QPushButton(this);
            c.agenda->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            c.agenda->setToolTip(QStringLiteral("Agenda"));
            c.agenda->setGeometry(xCaja + kAnchoCaja + 1, y, paso - 3, paso - 3);
            c.agenda->setEnabled(!Ventanas().Agenda.Vacia());
            // Captures the index, not the reference c, which ends with this turn of the loop.
            connect(c.agenda, &QPushButton::clicked, this, [this, i] { abreAgenda(i); });
        }
    }
}

// Mode 1 adds and starts with empty boxes; mode 2 loads Maquina and modifies it. Maquina is kept
// by pointer, so it must live until the call returns, and it is written only after a successful
// save. Returns 1 when saved, else 0.
short frmMaquinariaNew::MostrarMaquina(int &ModoFicha, clMaquina &Maquina)
{
    m_ficha = 1;
    m_modo = ModoFicha;
    m_maquina = &Maquina;
    m_resultado = 0;
    m_cambiadoPorOtro = false;
    setWindowTitle(QStringLiteral(" Ficha de Maquinaria"));
    m_lblMaquina->hide();
    // The positions matter: fields 1 to 6 follow the argument order of Iniciar in aceptaMaquina,
    // and field 0 is the revision date, which is handled apart.
    QList<Campo> campos = {
        {QStringLiteral(" Fecha última revisión"), Dia, 0},
        {QStringLiteral(" Grupo"), NoVisible, 0},
        {QStringLiteral(" Tipo de Máquina"), Lista, 2},
        {QStringLiteral(" Marca y modelo"), Lista, 3},
        {QStringLiteral(" Id. máquina*. Nº de ROMA"), Texto, 0},
        {QStringLiteral(" Volumen de la cuba (litros)"), Entero, 0},
        {QStringLiteral(" Fecha adquisición nueva:"), Dia, 0},
    };
    // Field 0 stands below the others, after a blank row.
    creaCampos(campos, {1, 2, 3, 4, 5, 6, -1, 0});
    for (int i = 1; i <= 6; ++i)
        m_campos[i].caja->setMaxLength(50);
    const QRect r0 = m_campos[0].caja->geometry();
    m_lblHlp01->setGeometry(kMargen, r0.bottom() + 10, kAnchoEtiqueta + kAnchoCaja + 2, 36);
    if (m_modo == 2) {
        // The machine as it was before editing. ModificaMaquina gets it beside the new data, to
        // find the record and detect a change made by someone else.
        m_anterior = Maquina;
        m_campos[0].caja->setText(Maquina.FechaUltimaRevision(*BD));
        const QString valores[] = {Maquina.GrupoM,  Maquina.TipoM,   Maquina.MarcaModM,
                                   Maquina.IdentifM, Maquina.VolCubaM, Maquina.FechaCompraM};
        // valores starts at field 1, hence the shift by one. Field 1 is the hidden group, which so
        // passes through the card unseen.
        for (int i = 1; i <= 6; ++i)
            m_campos[i].caja->setText(valores[i - 1]);
    }
    const int abajo = m_lblHlp01->geometry().bottom() + 12;
    // With these constants Aceptar runs from 284 to 374 and Cancelar from 380 to 470, close to the
    // right edge of the boxes at 472.
    m_cmdAceptar->setGeometry(kMargen + kAnchoEtiqueta + kAnchoCaja - 186, abajo, 90, 26);
    m_cmdCancelar->setGeometry(kMargen + kAnchoEtiqueta + kAnchoCaja - 90, abajo, 90, 26);
    m_label1->setGeometry(kMargen, 14, 50, 22);
    m_icmbGrupoM->setGeometry(kMargen + 54, 12, 300, 24);
    setFixedSize(kMargen * 2 + kAnchoEtiqueta + kAnchoCaja + 30, abajo + 26 + kMargen);
    m_fraFondo->setGeometry(rect().adjusted(2, 2, -2, -2));
    // Puts the frame behind its siblings; otherwise it could cover the boxes and take their
    // clicks.
    m_fraFondo->lower();
    exec();
    return m_resultado;
}

// In mode 1 Fecha is empty; in mode 2 it is the date of the revision to change. The machine is
// copied, so the caller's object is never altered.
short frmMaquinariaNew::MostrarRevision(int ModoFicha, const clMaquina &Maquina, const QString &Fecha)
{
    m_ficha = 2;
    m_modo = ModoFicha;
    m_maquinaRevision = Maquina;
    m_fechaRevision = Fecha;
    m_resultado = 0;
    setWindowTitle(QStringLiteral(" Fichas de Revisión Maquinaria"));
    m_lblHlp01->hide();
    m_lblMaquina->setText(Maquina.TipoM + QLatin1Char(' ') + Maquina.Referencia());
    QList<Campo> campos = {
        {QStringLiteral("Fecha revisión"), Dia, 0},
        {QStringLiteral("Realizada por..."), Agenda13, 0},
        {QStringLiteral("Resultados"), Lista, 52},
        {QStringLiteral("Nº Informe o nº Albarán"), Texto, 0},
        {QStringLiteral("Observaciones"), Texto, 0},
    };
    creaCampos(campos, {0, 1, 2, 3, 4});
    if (m_modo == 2) {
        // The date comes from the caller, not from the row read below, because it is also the
        // search key.
        m_campos[0].caja->setText(Fecha);
        try {
            Recordset rs = BD->AbreStatic(
                QStringLiteral("SELECT * FROM D_MAQUINAREV2 WHERE TIPO = ? AND MARCAMODID = ? AND FECHA = ?"),
                {Maquina.TipoM, Maquina.Referencia(), Fecha});
            if (!rs.Eof())
                for (int i = 1; i <= 4; ++i)
                    m_campos[i].caja->setText(rs.Text(QStringLiteral("DATO%1").arg(i)));
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    const int abajo = m_campos[4].caja->geometry().bottom() + 16;
    m_cmdAceptar->setGeometry(kMargen + kAnchoEtiqueta + kAnchoCaja - 186, abajo, 90, 26);
    m_cmdCancelar->setGeometry(kMargen + kAnchoEtiqueta + kAnchoCaja - 90, abajo, 90, 26);
    m_label1->setGeometry(kMargen, 14, 50, 22);
    m_icmbGrupoM->setGeometry(kMargen + 54, 12, 300, 24);
    m_lblMaquina->setGeometry(kMargen, 44, kAnchoEtiqueta + kAnchoCaja + 26, 22);
    // A long machine name ends in "…"; its tip holds all of it.
    m_lblMaquina->setToolTip(m_lblMaquina->text());
    // Needs the width set by setGeometry (200 + 260 + 26 = 486) and must follow the tooltip, which
    // takes the uncut text.
    m_lblMaquina->setText(
        m_lblMaquina->fontMetrics().elidedText(m_lblMaquina->text(), Qt::ElideRight, m_lblMaquina->width()));
    setFixedSize(kMargen * 2 + kAnchoEtiqueta + kAnchoCaja + 30, abajo + 26 + kMargen);
    m_fraFondo->setGeometry(rect().adjusted(2, 2, -2, -2));
    m_fraFondo->lower();
    exec();
    return m_resultado;
}

// value() returns a default Campo for an index out of range, so such a field reads as an empty
// text.
QString frmMaquinariaNew::texto(int i) const
{
    return m_campos.value(i).caja ? m_campos[i].caja->text() : QString();
}

// Returning true swallows the event, false lets the widget handle it as well. Before creaCampos
// runs, m_campos is empty and the loop over the boxes does nothing.
bool frmMaquinariaNew::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_fraFondo
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseMove)) {
        ocultaLista();
        return false;
    }
    // Enter and Escape are swallowed here; passed on, Enter could press the default button and
    // Escape would close the whole card.
    if (objeto == m_lstMaq && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            eligeDeLista();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            ocultaLista();
            return true;
        }
        return false;
    }
    for (int i = 0; i < m_campos.size(); ++i) {
        const Campo &c = m_campos[i];
        if (objeto != c.caja)
            continue;
        // On the release, so that the pick list keeps the focus the press gave
        // the box.
        if (evento->type() == QEvent::MouseButtonRelease && c.caja->isReadOnly()) {
            pulsaCampo(i);
            return false;
        }
        // Clicking a read-only box comes through twice: the press closes a list left open for
        // another field, and the release above opens its own.
        if (evento->type() == QEvent::MouseButtonPress) {
            ocultaLista();
            return false;
        }
        if (evento->type() == QEvent::FocusIn && (c.tipo == Texto || c.tipo == Entero)) {
            // Delayed until the current events are done, because the click that gave the focus
            // would place the cursor and undo the selection. With the box as context, the call is
            // dropped if the box is destroyed first.
            QTimer::singleShot(0, c.caja, [caja = c.caja] { caja->selectAll(); });
            return false;
        }
        // The box is read-only and ignores typing, so erasing a date has to be done here.
        if (evento->type() == QEvent::KeyPress && c.tipo == Dia) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
                c.caja->clear();
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmMaquinariaNew::pulsaCampo(int i)
{
    ocultaLista();
    // eligeDeLista writes into this field, so it must be set before the list appears.
    m_campoActual = i;
    const Campo &c = m_campos[i];
    if (c.tipo == Dia) {
        const QString actual = c.caja->text();
        // Only a real date is offered as the starting one: "05/03/2024" passes, while "31/02/2024"
        // or a lone space becomes empty.
        const QString inicial = QDate::fromString(actual, QStringLiteral("dd/MM/yyyy")).isValid() ? actual : QString();
        const QString desc = m_ficha == 2 ? QStringLiteral("revisión")
            : i == 0                      ? QStringLiteral("última revisión")
                                          : QStringLiteral("adquisición");
        QString elegido;
        // Any result of 0 or less leaves the box as it was.
        if (Ventanas().IntroFecha(inicial, QStringLiteral("Fecha ") + desc, 1111, elegido, QStringLiteral("Todos")) > 0)
            c.caja->setText(elegido);
        return;
    }
    if (c.tipo != Lista && c.tipo != Agenda13)
        return;
    if (c.tipo == Lista)
        LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_OPC"), ListaDe(m_lstMaq), QStringLiteral("DESCDATO"),
                               QStringLiteral("TIPOOPC"), QStringLiteral("MAQUINA"), c.lista, true,
                               !Ventanas().ListasDatos.Vacia());
    else
        LlenaComboValoresCampo(*BD, QStringLiteral("D_AGENDA2"), ListaDe(m_lstMaq), QStringLiteral("CODIGO"),
                               QStringLiteral("TIPODATO"), QString(), 13, true, !Ventanas().Agenda.Vacia());
    const QRect r = c.caja->geometry();
    // As tall as the card allows below the box, held between 60 and 150. In a card 400 high, a box
    // at 224 would leave 168 and gets 150; one at 350 would leave 42 and gets 60.
    const int alto = std::min(150, std::max(60, height() - r.top() - 8));
    m_lstMaq->setGeometry(kMargen, r.top(), kAnchoEtiqueta + 2 + kAnchoCaja, alto);
    SeleccionaEnLista(true, m_lstMaq, c.caja->text(), 0);
    // The list was created before the boxes and would otherwise open underneath them.
    m_lstMaq->raise();
    m_lstMaq->show();
    // Lets the arrows, Enter and Escape work on the list at once.
    m_lstMaq->setFocus();
}

void frmMaquinariaNew::eligeDeLista()
{
    QListWidgetItem *it = m_lstMaq->currentItem();
    if (!it || m_campoActual < 0)
        return;
    const Campo &c = m_campos[m_campoActual];
    const QString elegido = it->text();
    if (elegido.startsWith(kSinDato)) {
        // A single space stands for "no data". The checks of the machine card trim it, so it does
        // not satisfy a required field.
        c.caja->setText(QStringLiteral(" "));
        ocultaLista();
    } else if (elegido.startsWith(kAnadir)) {
        ocultaLista();
        if (c.tipo == Lista)
            Ventanas().ListasDatos(*BD, 5, c.texto.trimmed(), QString());
        else
            Ventanas().Agenda(*BD, QString(), 13, true, QString());
        // After the maintenance window closes, the list is filled and opened again for the same
        // field, so a new entry can be picked. The text was copied from the item earlier, since
        // refilling may delete the item.
        pulsaCampo(m_campoActual);
    } else {
        c.caja->setText(elegido);
        ocultaLista();
    }
}

void frmMaquinariaNew::ocultaLista()
{
    if (m_lstMaq->isVisible())
        m_lstMaq->hide();
}

void frmMaquinariaNew::abreAgenda(int i)
{
    const QString nombre = texto(i).trimmed();
    if (nombre.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el dato antes"), Mensajes::vbInformation);
        return;
    }
    m_cmdAceptar->setFocus();
    Ventanas().Agenda(*BD, nombre, 13, false, QString());
}

void frmMaquinariaNew::aceptar()
{
    ocultaLista();
    // When aceptaMaquina finds a foreign change it has already rejected the card and returns
    // false, so accept() is not reached and m_resultado stays 0.
    if (m_ficha == 1 ? aceptaMaquina() : aceptaRevision()) {
        m_resultado = 1;
        accept();
    }
}

bool frmMaquinariaNew::aceptaMaquina()
{
    // Type, model and identifier are required; a text of blanks counts as missing.
    for (int i : {2, 3, 4})
        if (texto(i).trimmed().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("El dato ") + m_campos[i].texto
                             + QStringLiteral(" es necesario para dar de alta a la máquina"));
            return false;
        }
    // Each text can have up to 50 characters, so a reference built from two of them can pass 75
    // even when both boxes are within their limit.
    if (ReferenciaMaquina(texto(3).trimmed(), texto(4).trimmed()).size() > 75) {
        Mensajes::MsgBox(QStringLiteral("El dato ") + m_campos[4].texto + QStringLiteral(" es demasiado largo"));
        return false;
    }
    // Works on a copy, which is handed to the caller only after the save. A failed save leaves the
    // caller's machine untouched and the card open for another try.
    clMaquina nueva = *m_maquina;
    nueva.Iniciar(texto(1), texto(2), texto(3), texto(4), texto(5), texto(6));
    QString error;
    // The machine and its last revision are saved together.
    const QString grupo = m_icmbGrupoM->currentText();
    // AnadeMaquina gives only success or failure, mapped here to Guardado; a change by someone
    // else can come only from ModificaMaquina. Any mode other than 1 modifies.
    const Guardado hecho = m_modo == 1 ? (AnadeMaquina(*BD, grupo, nueva, error, texto(0))
                                              ? Guardado::Hecho
                                              : Guardado::Fallido)
                                       : ModificaMaquina(*BD, m_anterior, nueva, error, grupo, texto(0));
    if (hecho == Guardado::CambiadoPorOtro) {
        // The card closes; the register shows the machines as stored.
        AvisaCambioAjeno();
        m_cambiadoPorOtro = true;
        reject();
        return false;
    }
    if (hecho != Guardado::Hecho) {
        Mensajes::MsgBox(error);
        return false;
    }
    *m_maquina = nueva;
    return true;
}

bool frmMaquinariaNew::aceptaRevision()
{
    // The date is the only required field of a revision.
    if (texto(0).isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir la Fecha de Revisión"), Mensajes::vbInformation);
        return false;
    }
    QString error;
    // Both dates are passed: m_fechaRevision is the one the card was opened with, texto(0) the one
    // now in the box, which may differ after an edit.
    if (!GuardaRevision(*BD, short(m_modo), m_icmbGrupoM->currentText(), m_maquinaRevision, m_fechaRevision,
                        texto(0), {texto(1), texto(2), texto(3), texto(4)}, error)) {
        Mensajes::MsgBox(error);
        return false;
    }
    return true;
}
