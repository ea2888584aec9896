/*
 * Shows a modal dialog that works out the ripeness index of an olive sample from the number of
 * fruits in each of eight skin colour classes. The constructor lays out one box per class, and
 * each text change runs recalcula, which refreshes the total and the index labels. Mostrar opens
 * the dialog and returns the index as text, or an empty string if it was not saved. The saved
 * value is taken from the index label, so guardar relies on recalcula having run. The event filter
 * handles moving between boxes and puts 0 in those left empty.
 */
#include "frmcalcif.h"

#include "indicemadurez.h"

#include "core/filtrosteclas_ventanas.h"
#include "core/numeros.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace {

// Layout measures in twips, turned into pixels by PixelesDeTwips when the widgets are placed.
constexpr int Izquierda = 240;
constexpr int ArribaClases = 480;
constexpr int AltoCaja = 285;
constexpr int AnchoCaja = 600;

} // namespace

// Without a parent the dialog attaches to the window given by VentanaActual.
frmCalcIF::frmCalcIF(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Cálculo del Índice de madurez (I.M.)"));

    const QStringList clases = ClasesIndiceMadurez();
    // The label column fits the widest class text in the current font, and the rest hangs from it.
    // If the widest takes 2000 twips, labels are 2300 wide, boxes start at 240 + 2300 + 15 = 2555
    // and end at 3155.
    int anchoEtiqueta = 0;
    for (const QString &c : clases)
        anchoEtiqueta = std::max(anchoEtiqueta, TwipsDePixeles(fontMetrics().horizontalAdvance(c)) + 300);
    const int izqCaja = Izquierda + anchoEtiqueta + 15;
    const int derecha = izqCaja + AnchoCaja;

    auto *cabClase = new QLabel(QStringLiteral("Clase - Color de la piel"), this);
    // The two headings side by side: the count's one ends at the boxes.
    cabClase->setGeometry(PixelesDeTwips(Izquierda, 180, izqCaja - 600 - Izquierda, 255));
    auto *cabCuenta = new QLabel(QStringLiteral("Nº Aceitunas (*)"), this);
    cabCuenta->setGeometry(PixelesDeTwips(izqCaja - 600, 180, AnchoCaja + 600 + 240, 255));
    cabCuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QWidget *anterior = nullptr;
    // The row number is both the class number and the position in m_txtValor, which recalcula and
    // eventFilter depend on. Rows are 315 twips apart, so class 3 sits at 480 + 3 x 315 = 1425.
    // ClasesIndiceMadurez has to supply at least eight texts.
    for (int n = 0; n < 8; ++n) {
        const int arriba = ArribaClases + n * (AltoCaja + 30);
        auto *etiqueta = new QLabel(clases.at(n), this);
        etiqueta->setGeometry(PixelesDeTwips(Izquierda, arriba, anchoEtiqueta, AltoCaja));
        etiqueta->setFrameShape(QFrame::Box);
        // The starting 0 is set before textChanged is connected, so recalcula does not run while
        // the result labels are still to be created.
        auto *caja = new QLineEdit(QStringLiteral("0"), this);
        caja->setGeometry(PixelesDeTwips(izqCaja, arriba, AnchoCaja, AltoCaja));
        caja->setAlignment(Qt::AlignRight);
        // Two characters limit a class to 99 fruits.
        caja->setMaxLength(2);
        FiltroTeclas::Instala(caja, FiltroTeclas::Entero, false);
        // Qt calls the filter installed last first, so this dialog sees a key before a filter that
        // Instala may have put on the box.
        caja->installEventFilter(this);
        connect(caja, &QLineEdit::textChanged, this, &frmCalcIF::recalcula);
        if (anterior)
            setTabOrder(anterior, caja);
        anterior = caja;
        m_lblDescDato << etiqueta;
        m_txtValor << caja;
    }

    // From here on arriba is a running position: each block adds its own height and gap, starting
    // at 480 + 8 x 315 + 60 = 3060.
    int arriba = ArribaClases + 8 * (AltoCaja + 30) + 60;
    auto *nota = new QLabel(
        QStringLiteral("(*) Puede introducir el nº de aceitunas de cada tipo y se calculará el I.M."), this);
    nota->setGeometry(PixelesDeTwips(Izquierda, arriba, derecha - Izquierda, 255));
    arriba += 360;
    auto *lblTotal = new QLabel(QStringLiteral("Total aceitunas:"), this);
    lblTotal->setGeometry(PixelesDeTwips(izqCaja - 2400, arriba, 2300, AltoCaja));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblVNoAceit = new QLabel(this);
    m_lblVNoAceit->setGeometry(PixelesDeTwips(izqCaja, arriba, AnchoCaja, AltoCaja));
    m_lblVNoAceit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblVNoAceit->setFrameShape(QFrame::Box);
    arriba += AltoCaja + 60;
    auto *lblIM = new QLabel(QStringLiteral("Índice de madurez:"), this);
    lblIM->setGeometry(PixelesDeTwips(izqCaja - 2400, arriba, 2300, AltoCaja));
    lblIM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblVIM = new QLabel(this);
    m_lblVIM->setGeometry(PixelesDeTwips(izqCaja, arriba, AnchoCaja, AltoCaja));
    m_lblVIM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblVIM->setFrameShape(QFrame::Box);
    QFont negrita = m_lblVIM->font();
    negrita.setBold(true);
    m_lblVIM->setFont(negrita);

    arriba += AltoCaja + 240;
    auto *explicacion = new QLabel(
        QStringLiteral("Cálculo del índice de madurez: En una muestra de 100 frutos y basándonos en la tabla, se "
                       "cuenta el nº de frutos de clase 0 (nºcl0), el número de frutos de la clase 1 (nºcl1), y así "
                       "sucesivamente. Luego se aplica la fórmula:"),
        this);
    explicacion->setWordWrap(true);
    explicacion->setGeometry(PixelesDeTwips(Izquierda, arriba, derecha - Izquierda, 720));
    arriba += 750;
    auto *formula = new QLabel(QStringLiteral("I.M. = (nº cl0 x 0 + nº cl1 x 1 + nº cl2 x 2 + nº cl3 x 3 + nº cl4 x 4 "
                                              "+ nº cl5 x 5 + nº cl6 x 6 + nº cl7 x 7) / 100 "),
                               this);
    formula->setWordWrap(true);
    formula->setFont(negrita);
    formula->setGeometry(PixelesDeTwips(Izquierda, arriba, derecha - Izquierda, 540));
    arriba += 660;

    m_cmdAceptar = new QPushButton(QStringLiteral("Guardar este valor"), this);
    m_cmdAceptar->setGeometry(PixelesDeTwips(derecha - 2 * 2000 - 120, arriba, 2000, 405));
    m_cmdCancel = new QPushButton(QStringLiteral("Salir sin guardar"), this);
    m_cmdCancel->setGeometry(PixelesDeTwips(derecha - 2000, arriba, 2000, 405));
    // A button of no size whose only job is to take the focus away from a box in guardar.
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setGeometry(0, 0, 0, 0);
    // Push buttons in a QDialog are auto-default, so Enter could press one; it is turned off
    // because Enter moves between the boxes here.
    m_cmdDummy->setAutoDefault(false);
    m_cmdAceptar->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    setFixedSize(PixelesDeTwips(QSize(derecha + Izquierda, arriba + 405 + 180)));

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmCalcIF::guardar);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the previous result so that a second showing cannot return it, while the counts typed
// earlier stay in the boxes. The call to recalcula is needed because the starting zeros did not
// trigger it.
QString frmCalcIF::Mostrar()
{
    m_aceptado = false;
    m_resultado.clear();
    recalcula();
    m_txtValor.first()->setFocus();
    exec();
    return m_aceptado ? m_resultado : QString();
}

// Passes the raw box texts on in class order. A total of 0 is shown as a blank.
void frmCalcIF::recalcula()
{
    std::array<QString, 8> cuentas;
    for (int i = 0; i < 8 && i < m_txtValor.size(); ++i)
        cuentas[size_t(i)] = m_txtValor.at(i)->text();
    const IndiceMadurez im = CalculaIndiceMadurez(cuentas);
    m_lblVNoAceit->setText(im.Total > 0 ? QString::number(im.Total) : QString());
    m_lblVIM->setText(im.Texto);
}

void frmCalcIF::guardar()
{
    // The box being left is completed first.
    m_cmdDummy->setFocus();
    // Only a non-empty number is accepted, so an empty string from Mostrar always means that
    // nothing was saved.
    if (EsNumerico(m_lblVIM->text()) && !m_lblVIM->text().isEmpty()) {
        m_aceptado = true;
        m_resultado = m_lblVIM->text();
        accept();
        return;
    }
    // Answering yes closes through reject, the same way as the cancel button; any other answer
    // goes back to the first box.
    if (Mensajes::MsgBox(QStringLiteral("No hay valores introducidos, no se ha calculado el I.M. ¿salir de todos modos?"),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes) {
        reject();
        return;
    }
    m_txtValor.first()->setFocus();
}

bool frmCalcIF::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *caja = qobject_cast<QLineEdit *>(objeto);
    const int k = caja ? int(m_txtValor.indexOf(caja)) : -1;
    // Other objects, and a box not yet added to m_txtValor during construction, go straight to the
    // base class.
    if (k < 0)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        // Now for the keys, and again after a click has placed the cursor.
        caja->selectAll();
        QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        // Setting the text also fires textChanged, so the results follow at once.
        if (caja->text().isEmpty())
            caja->setText(QStringLiteral("0"));
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // On the last box the focus stays where it is, but the key is still consumed so that Enter
        // does not reach the dialog. Up does the same on the first box.
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (k + 1 < m_txtValor.size())
                m_txtValor.at(k + 1)->setFocus();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            if (k > 0)
                m_txtValor.at(k - 1)->setFocus();
            return true;
        }
        // Delete resets the whole count to 0 instead of removing one character.
        if (tecla == Qt::Key_Delete) {
            caja->setText(QStringLiteral("0"));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Focus events end up here as well, so the box still does its own handling after the steps
    // above.
    return QDialog::eventFilter(objeto, evento);
}
