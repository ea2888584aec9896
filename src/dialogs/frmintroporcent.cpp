/*
 * Edits a set of percentages, one box per class, in a modal dialog whose rows depend on the mode
 * asked for. Mostrar looks up the mode, builds the rows from the current texts, sizes the window
 * around them and blocks in exec. aceptar reads the boxes, refuses a total above 100 and otherwise
 * leaves the new texts in m_valor and m_valor2 for Mostrar to hand back. The event filter adds
 * selection on focus and movement between rows with the arrow keys.
 */
#include "frmintroporcent.h"

#include "core/filtrosteclas_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int AltoFila = 315;
constexpr int ArribaFilas = 240;
constexpr int AnchoVentana = 5400;

} // namespace

frmIntroPorcent::frmIntroPorcent(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Form1"));
    m_frame2 = new QGroupBox(this);
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmIntroPorcent::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

short frmIntroPorcent::Mostrar(const QString &Modo, QString &Valor, QString &Valor2)
{
    m_modo = ModoDePorcentajes(Modo);
    if (!m_modo.Titulo.isEmpty())
        setWindowTitle(m_modo.Titulo);
    const int filas = m_modo.Filas();
    const QList<int> valores = LeePorcentajes(m_modo, Valor, Valor2);
    // The rows are built here and not in the constructor because their number and labels come from
    // the mode. A value missing from the list shows as 0, since QList::value returns a default for
    // an index out of range.
    for (int k = 0; k < filas; ++k) {
        auto *caja = new QLineEdit(QString::number(valores.value(k)), m_frame2);
        caja->setGeometry(PixelesDeTwips(240, ArribaFilas + k * AltoFila, 615, AltoFila));
        caja->setAlignment(Qt::AlignRight);
        // Three digits: a class may hold the whole 100.
        caja->setMaxLength(3);
        FiltroTeclas::Instala(caja, FiltroTeclas::Entero, false);
        caja->installEventFilter(this);
        auto *etiqueta = new QLabel(QStringLiteral("% ") + m_modo.Etiquetas.at(k), m_frame2);
        etiqueta->setGeometry(PixelesDeTwips(960, ArribaFilas + k * AltoFila + 60, 4000, 240));
        m_txtValor << caja;
        m_lblValor << etiqueta;
    }
    // The frame keeps the height of one row even when there are none. Three rows give 240 + 3 *
    // 315 + 180 = 1365 twips, so the buttons start at 60 + 1365 + 150 = 1575 and the window is
    // 2130 high.
    const int altoMarco = ArribaFilas + std::max(filas, 1) * AltoFila + 180;
    m_frame2->setGeometry(PixelesDeTwips(120, 60, AnchoVentana - 240, altoMarco));
    const int arribaBotones = 60 + altoMarco + 150;
    m_cmdAceptar->setGeometry(PixelesDeTwips(AnchoVentana - 2 * 1200 - 240, arribaBotones, 1200, 405));
    m_cmdCancelar->setGeometry(PixelesDeTwips(AnchoVentana - 1200 - 120, arribaBotones, 1200, 405));
    setFixedSize(PixelesDeTwips(QSize(AnchoVentana, arribaBotones + 405 + 150)));
    if (!m_txtValor.isEmpty())
        m_txtValor.first()->setFocus();

    if (exec() != QDialog::Accepted)
        return 0;
    Valor = m_valor;
    Valor2 = m_valor2;
    return 1;
}

void frmIntroPorcent::aceptar()
{
    QList<int> valores;
    for (QLineEdit *caja : m_txtValor) {
        // The box itself is rewritten, so what the user sees is what gets added up, even if the
        // sum is then refused.
        if (caja->text().isEmpty() || caja->text() == QLatin1String("00"))
            caja->setText(QStringLiteral("0"));
        valores << caja->text().trimmed().toInt();
    }
    // A total of exactly 100 passes. On a refusal the dialog stays open with the typed values.
    if (SumaPorcentajes(valores) > 100) {
        Mensajes::MsgBox(QStringLiteral("Los valores de % suman más de 100"));
        return;
    }
    CadenaPorcentajes(m_modo, valores, m_valor, m_valor2);
    accept();
}

bool frmIntroPorcent::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *caja = qobject_cast<QLineEdit *>(objeto);
    const int k = caja ? int(m_txtValor.indexOf(caja)) : -1;
    if (k < 0)
        return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        // Now for the keys, and again after a click has placed the cursor.
        caja->selectAll();
        // The zero timer fires once the current event is done. The box is its context object, so
        // the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, caja, &QLineEdit::selectAll);
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Up on the first row and Down on the last find no neighbour and fall through to the
        // normal handling.
        if (tecla == Qt::Key_Up && k > 0) {
            m_txtValor.at(k - 1)->setFocus();
            return true;
        }
        if (tecla == Qt::Key_Down && k + 1 < m_txtValor.size()) {
            m_txtValor.at(k + 1)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
