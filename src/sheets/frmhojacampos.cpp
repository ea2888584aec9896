/*
 * Creates and lays out the numbered labels, value fields and buttons that a sheet places on its
 * frame. Aplica takes one CampoHoja at a time and creates whatever is missing, so a sheet can be
 * laid out again on the same widgets. Labels are keyed by Etiqueta, values and buttons by Dato,
 * and the two numbers may differ. Lookups give null for a number not yet created, which the text
 * and row methods skip. Clicks go back to the sheet as signals carrying the number.
 */
#include "frmhojacampos.h"
#include "core/apariencia_ventanas.h"
#include "platform/twips.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

// The frame is parent both of this object and of the widgets it creates, so Qt destroys them all
// with the frame.
frmHojaCampos::frmHojaCampos(QWidget *marco) : QObject(marco), m_marco(marco) {}

// Returns the existing label if there is one, so pointers already given out stay valid when the
// layout is repeated. The event filter is what makes clicks on a plain label noticeable.
QLabel *frmHojaCampos::creaEtiqueta(int i)
{
    auto it = m_etiquetas.find(i);
    if (it != m_etiquetas.end())
        return it->second;
    auto *l = new QLabel(m_marco);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setAutoFillBackground(false);
    l->hide();
    l->installEventFilter(this);
    m_etiquetas[i] = l;
    return l;
}

QLineEdit *frmHojaCampos::creaValor(int n)
{
    auto it = m_valores.find(n);
    if (it != m_valores.end())
        return it->second;
    auto *e = new QLineEdit(m_marco);
    e->setObjectName(QStringLiteral("valor%1").arg(n));
    // New fields are disabled and hidden: Aplica or MuestraFila shows them, but enabling is left
    // to Habilita or to the sheet.
    e->setEnabled(false);
    e->setFrame(true);
    e->setTextMargins(2, 0, 2, 0);
    e->hide();
    e->installEventFilter(this);
    m_valores[n] = e;
    return e;
}

QToolButton *frmHojaCampos::creaBoton(int n)
{
    auto it = m_botones.find(n);
    if (it != m_botones.end())
        return it->second;
    auto *b = new QToolButton(m_marco);
    b->setObjectName(QStringLiteral("boton%1").arg(n));
    b->setAutoRaise(false);
    // Pressing the button does not take the focus away from the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QToolButton::clicked, this, [this, n] { emit botonPulsado(n); });
    m_botones[n] = b;
    return b;
}

// Creates the hidden trio ahead of its layout, all under one number; widgets that already exist
// are left as they are.
void frmHojaCampos::Reserva(int i)
{
    creaEtiqueta(i);
    creaValor(i);
    creaBoton(i);
}

void frmHojaCampos::Aplica(const CampoHoja &c, bool mostrar)
{
    QLabel *l = creaEtiqueta(c.Etiqueta);
    l->setGeometry(PixelesDeTwips(c.RectEtiqueta));
    l->setText(c.Titulo);
    QFont f = m_marco->font();
    f.setBold(c.Negrita);
    AjustaLetra(l, f);
    QPalette p = l->palette();
    // The field's own colour comes first, then the design colour of the sheet, and last the text
    // colour of the frame.
    p.setColor(QPalette::WindowText, c.Color.isValid() ? c.Color
                                     : m_colorDiseno.isValid() ? m_colorDiseno
                                                               : m_marco->palette().color(QPalette::WindowText));
    l->setPalette(p);
    // Links the label to its value field, since the label number need not be the datum number.
    l->setProperty("dato", int(c.Dato));
    l->setVisible(mostrar && c.Visible);

    QLineEdit *e = creaValor(c.Dato);
    const QRect r = PixelesDeTwips(c.RectValor);
    if (e->geometry() != r)
        e->setGeometry(r);
    e->setProperty("fila", int(c.Fila));
    e->setReadOnly(c.Bloqueado);
    e->setCursor(CursorDe(c.Cursor));
    e->setAlignment(c.AlineaDerecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // A length of 0 sets no limit here. When one is set, QLineEdit also cuts text already longer
    // than it.
    if (c.MaxLongitud > 0)
        e->setMaxLength(c.MaxLongitud);
    e->setVisible(mostrar && c.Visible);

    if (c.ConBoton) {
        QToolButton *b = creaBoton(c.Dato);
        b->setGeometry(PixelesDeTwips(c.RectBoton));
        b->setIcon(Imagen(c.ImagenBoton));
        // Leaves a small margin around the picture: a button of 24 by 20 pixels gets an icon of 20
        // by 16.
        b->setIconSize(b->size() - QSize(4, 4));
        b->setToolTip(c.AyudaBoton);
        b->setProperty("campoAgenda", int(c.CampoAgenda));
        b->setVisible(mostrar);
    } else if (QToolButton *b = Boton(c.Dato)) {
        // The button from an earlier layout is hidden, not deleted, so a later record that needs
        // it finds it again.
        b->hide();
    }
}

QLabel *frmHojaCampos::Etiqueta(int i) const
{
    auto it = m_etiquetas.find(i);
    return it == m_etiquetas.end() ? nullptr : it->second;
}

QLineEdit *frmHojaCampos::Valor(int n) const
{
    auto it = m_valores.find(n);
    return it == m_valores.end() ? nullptr : it->second;
}

QToolButton *frmHojaCampos::Boton(int n) const
{
    auto it = m_botones.find(n);
    return it == m_botones.end() ? nullptr : it->second;
}

// Takes one number for label, value and button alike, so it acts on a whole row only where label
// and datum share their number.
void frmHojaCampos::MuestraFila(int i, bool mostrar)
{
    if (QLabel *l = Etiqueta(i))
        l->setVisible(mostrar);
    if (QLineEdit *e = Valor(i))
        e->setVisible(mostrar);
    if (QToolButton *b = Boton(i))
        b->setVisible(mostrar);
}

QString frmHojaCampos::Texto(int n) const
{
    QLineEdit *e = Valor(n);
    return e ? e->text() : QString();
}

void frmHojaCampos::FijaTexto(int n, const QString &texto)
{
    if (QLineEdit *e = Valor(n)) {
        e->setText(texto);
        // After setText the cursor stands at the end, and a text wider than the field would show
        // its tail; moving it to 0 shows the beginning.
        e->setCursorPosition(0);
    }
}

void frmHojaCampos::Vacia()
{
    for (auto &[n, e] : m_valores)
        e->clear();
}

void frmHojaCampos::Habilita(bool habilitar)
{
    // Changes only the enabled state. Fields that Aplica made read-only stay so when enabled.
    for (auto &[n, e] : m_valores)
        e->setEnabled(habilitar);
}

// Includes hidden fields, since it lists whatever has been created.
std::vector<int> frmHojaCampos::Valores() const
{
    std::vector<int> r;
    for (const auto &[n, e] : m_valores)
        r.push_back(n);
    return r;
}

bool frmHojaCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        // The maps are keyed by number, so the widget has to be searched for. Returning right
        // after the signal avoids going on through a map that a connected slot may have extended,
        // and false lets the widget handle the press itself, for instance to place its cursor.
        for (const auto &[n, e] : m_valores)
            if (e == objeto) {
                emit valorPulsado(n);
                return false;
            }
        for (const auto &[i, l] : m_etiquetas)
            if (l == objeto) {
                emit etiquetaPulsada(i);
                return false;
            }
    }
    return QObject::eventFilter(objeto, evento);
}

QCursor frmHojaCampos::CursorDe(CursorCampo cursor)
{
    switch (cursor) {
    case CursorCampo::Escrit:
        return QCursor(Qt::IBeamCursor);
    case CursorCampo::Pulsar:
        return QCursor(Qt::PointingHandCursor);
    case CursorCampo::SinEntrada:
        break;
    }
    // Reached by SinEntrada, and by a value outside the enumeration: the field shows that it takes
    // no input.
    return QCursor(Qt::ForbiddenCursor);
}

namespace {

// Draws on a transparent square of 32 by 32. A name that matches none of the three tested gets the
// address book, so the result is never an empty icon.
QIcon dibujaImagen(const QString &nombre)
{
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    if (nombre == QLatin1String("0_LUPA")) {
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
    } else if (nombre == QLatin1String("CUADERNO")) {
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(7, 3, 20, 26));
        p.setPen(QPen(QColor(60, 90, 160), 1.5));
        // Gives three ruled lines, at 10, 15 and 20; the binding loop below gives four marks, at
        // 7, 13, 19 and 25.
        for (int y = 10; y <= 24; y += 5)
            p.drawLine(QPointF(11, y), QPointF(24, y));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        for (int y = 7; y <= 25; y += 6)
            p.drawLine(QPointF(4, y), QPointF(9, y));
    } else if (nombre == QLatin1String("MAQUINARIA")) {
        p.setBrush(QColor(220, 60, 40));
        p.drawRect(QRectF(5, 10, 14, 10));
        p.drawRect(QRectF(17, 14, 10, 6));
        p.setBrush(QColor(50, 50, 50));
        p.drawEllipse(QRectF(4, 17, 12, 12));
        p.drawEllipse(QRectF(20, 21, 8, 8));
    } else {
        // Agenda: a bound address book.
        p.setBrush(QColor(60, 110, 180));
        p.drawRoundedRect(QRectF(6, 3, 21, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 8, 12, 7));
        for (int y = 8; y <= 24; y += 5)
            p.drawLine(QPointF(3, y), QPointF(8, y));
    }
    // Painting must be finished before the pixmap is copied into the icon, and the painter would
    // otherwise stay active until the function returns.
    p.end();
    return QIcon(px);
}

} // namespace

QIcon frmHojaCampos::Imagen(const QString &nombre)
{
    // Each picture is drawn once: a sheet lays its buttons out again for
    // every record it opens. Kept for the whole run, never destroyed.
    static auto *hechas = new QHash<QString, QIcon>;
    // The key is the name as given, so each unknown name stores its own copy of the address book.
    auto it = hechas->constFind(nombre);
    if (it == hechas->constEnd())
        it = hechas->insert(nombre, dibujaImagen(nombre));
    return *it;
}

// Applies two independent changes. A negative visible keeps the visibility, 1 shows and other
// values hide; an empty text keeps the caption. So -1 with " m²" only changes the caption, and a
// control that is not a QLabel ignores the text.
void AjustaControlHoja(QWidget *control, short visible, const QString &texto)
{
    if (!control)
        return;
    if (visible >= 0)
        control->setVisible(visible == 1);
    if (texto.isEmpty())
        return;
    if (auto *l = qobject_cast<QLabel *>(control))
        l->setText(texto);
}
