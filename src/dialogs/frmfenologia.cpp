/*
 * Edits a phenology text through one check box per stage and a list for the dominant stage.
 * Mostrar calls Carga, which reads the stage names, builds the boxes and decodes m_valor into
 * them, and then runs the dialog. Acepta validates the choices, encodes them back into m_valor and
 * sets m_resultado to 1, the one value on which Mostrar hands the text to the caller. m_cambiado
 * records that the user touched something, so that closing the window can offer to keep it.
 */
#include "frmfenologia.h"

#include "fenologia.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int PasoEstado = 240;  // twips from one stage box to the next
constexpr int ArribaEstados = 300;
constexpr int AnchoVentana = 5160;
} // namespace

frmFenologia::frmFenologia(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Estado fenológico"));

    m_frame1 = new QGroupBox(QStringLiteral("Estado dominante o más abundante"), this);
    m_frame1->setGeometry(PixelesDeTwips(120, 60, AnchoVentana - 240, 735));
    m_cmbEstados = new QComboBox(m_frame1);
    m_cmbEstados->setObjectName(QStringLiteral("cmbEstados"));
    m_cmbEstados->setGeometry(PixelesDeTwips(120, 285, AnchoVentana - 480, 330));
    m_cmbEstados->setStyleSheet(QStringLiteral("QComboBox { background: palette(light); }"));

    m_fraPres = new QGroupBox(QStringLiteral("Estados presentes"), this);
    m_label1 = new QLabel(QStringLiteral("Marcar el primero y el último de los estados presentes"), m_fraPres);
    m_label1->setWordWrap(true);
    QFont f = m_label1->font();
    f.setItalic(true);
    m_label1->setFont(f);

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    // activated comes from the user's choice and not from setCurrentIndex, so loading does not
    // mark the dialog as changed. Item 0 is "Sin dato", which makes item i belong to box i - 1;
    // the chosen stage is ticked as present too.
    connect(m_cmbEstados, &QComboBox::activated, this, [this](int i) {
        if (i > 0 && size_t(i) <= m_chkEstado.size())
            m_chkEstado[size_t(i - 1)]->setChecked(true);
        m_cambiado = true;
    });
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] {
        if (Acepta())
            accept();
    });
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmFenologia::reject);
}

QCheckBox *frmFenologia::chkEstado(int n) const
{
    return n >= 1 && size_t(n) <= m_chkEstado.size() ? m_chkEstado[size_t(n - 1)] : nullptr;
}

// Returns false when no stage names could be read, before any box is made. The boxes must exist
// before the marks of m_valor are put on them.
bool frmFenologia::Carga()
{
    m_resultado = 0;
    m_cambiado = false;
    const int n = Globales::NumEstadosFenol;
    const QStringList textos =
        LeeEstadosFenol(Globales::BDAux, n, Globales::NoCultivoActual, Globales::EspecieParcela);
    if (textos.isEmpty())
        return false;
    m_cmbEstados->clear();
    m_cmbEstados->addItem(QStringLiteral("  Sin dato"));
    // Relies on a non-empty answer holding at least n names.
    for (int i = 0; i < n; ++i) {
        m_cmbEstados->addItem(textos.at(i));
        auto *c = new QCheckBox(textos.at(i), m_fraPres);
        c->setObjectName(QStringLiteral("chkEstado%1").arg(i + 1));
        c->setGeometry(PixelesDeTwips(240, ArribaEstados + i * PasoEstado, AnchoVentana - 600, 240));
        // The interval is filled once the box has taken the click.
        connect(c, &QCheckBox::clicked, this, [this] {
            RellenaIntervalo();
            m_cambiado = true;
        });
        m_chkEstado.push_back(c);
    }
    // Everything below the boxes depends on their number. With 10 stages: 300 + 10 * 240 = 2700,
    // frame height 3360, buttons at 900 + 3360 + 120 = 4380 and a window 4875 twips high.
    const int abajoEstados = ArribaEstados + n * PasoEstado;
    m_label1->setGeometry(PixelesDeTwips(240, abajoEstados + 60, AnchoVentana - 600, 480));
    const int altoPres = abajoEstados + 660;
    m_fraPres->setGeometry(PixelesDeTwips(120, 900, AnchoVentana - 240, altoPres));
    const int arribaBotones = 900 + altoPres + 120;
    m_cmdAceptar->setGeometry(PixelesDeTwips(AnchoVentana - 2760, arribaBotones, 1200, 375));
    m_cmdCancelar->setGeometry(PixelesDeTwips(AnchoVentana - 1440, arribaBotones, 1200, 375));
    setFixedSize(PixelesDeTwips(QSize(AnchoVentana, arribaBotones + 495)));

    const EstadosFenologicos e = LeeCadenaEstadosFenol(m_valor, n);
    PonMarcas(e.presentes);
    // The dominant stage is 1-based with 0 for none, which matches the list index because of the
    // leading "Sin dato".
    m_cmbEstados->setCurrentIndex(e.dominante);
    // The dominant stage counts as present even if its mark is missing, and is ticked before the
    // interval is filled so that it takes part in it.
    if (e.dominante > 0)
        m_chkEstado[size_t(e.dominante - 1)]->setChecked(true);
    RellenaIntervalo();
    return true;
}

std::vector<bool> frmFenologia::Marcas() const
{
    std::vector<bool> m;
    for (const QCheckBox *c : m_chkEstado)
        m.push_back(c->isChecked());
    return m;
}

// setChecked does not emit clicked, so writing the marks back from the click handler does not
// start it again. Surplus marks or boxes are ignored.
void frmFenologia::PonMarcas(const std::vector<bool> &marcas)
{
    for (size_t i = 0; i < marcas.size() && i < m_chkEstado.size(); ++i)
        m_chkEstado[i]->setChecked(marcas[i]);
}

void frmFenologia::RellenaIntervalo()
{
    std::vector<bool> m = Marcas();
    RellenaIntervaloFenol(m);
    PonMarcas(m);
}

// A failed load also returns 0, after a message, and the dialog is not opened.
short frmFenologia::Mostrar(const QString &Modo, QString &EstadoF)
{
    m_modo = Modo;
    m_valor = EstadoF;
    if (!Carga()) {
        Mensajes::MsgBox(QStringLiteral("Error al leer estados fenológicos"), Mensajes::vbExclamation);
        return 0;
    }
    exec();
    if (m_resultado == 1)
        EstadoF = m_valor;
    return m_resultado;
}

// A false return leaves the dialog open with m_valor and m_resultado as they were.
bool frmFenologia::Acepta()
{
    const int dominante = m_cmbEstados->currentIndex();
    if (dominante > 0 && !m_chkEstado[size_t(dominante - 1)]->isChecked()) {
        Mensajes::MsgBox(QStringLiteral("El estado dominante seleccionado no está en el intervalo de estados presentes"),
                         Mensajes::vbExclamation);
        return false;
    }
    if (dominante <= 0) {
        // In this mode there is no way past a missing dominant stage; in the others the user may
        // confirm it. The red background lasts while the message is open.
        if (m_modo == QLatin1String("VORN")) {
            m_cmbEstados->setStyleSheet(QStringLiteral("QComboBox { background: rgb(255, 0, 0); }"));
            Mensajes::MsgBox(QStringLiteral("Debe indicar el estado dominante"), Mensajes::vbExclamation);
            m_cmbEstados->setStyleSheet(QStringLiteral("QComboBox { background: palette(light); }"));
            return false;
        }
        if (Mensajes::MsgBox(QStringLiteral("No ha indicado el estado dominante. ¿Continuar de todos modos?"),
                             Mensajes::vbYesNo)
            == Mensajes::vbNo)
            return false;
    }
    const std::vector<bool> marcas = Marcas();
    // A dominant stage has passed the test above only with its box ticked, so this question can
    // arise only when there is no dominant stage.
    if (std::find(marcas.begin(), marcas.end(), true) == marcas.end()
        && Mensajes::MsgBox(QStringLiteral("No hay marcado ningún estado. ¿Continuar de todos modos?"),
                            Mensajes::vbYesNo)
               == Mensajes::vbNo)
        return false;
    // An empty list selection (-1) is encoded like "Sin dato", as 0.
    const QString t = CadenaEstadosFenol(marcas, std::max(dominante, 0));
    // The text must have one character per stage; one of another length is not handed over.
    if (t.size() != Globales::NumEstadosFenol)
        return false;
    m_valor = t;
    m_resultado = 1;
    m_cambiado = false;
    return true;
}

// Cancelar and Escape come here and drop the edits without asking.
void frmFenologia::reject()
{
    m_cambiado = false;
    m_resultado = 0;
    QDialog::reject();
}

void frmFenologia::closeEvent(QCloseEvent *evento)
{
    // On Yes the event is ignored first, because Acepta may refuse and the dialog must then stay
    // open; when it agrees, accept() does the closing.
    if (m_cambiado && m_resultado == 0) {
        if (Mensajes::MsgBox(QStringLiteral("¿Actualizar los cambios?"), Mensajes::vbYesNo) == Mensajes::vbYes) {
            evento->ignore();
            if (Acepta())
                accept();
            return;
        }
    }
    m_resultado = 0;
    evento->accept();
    // The base handler calls reject() on a visible dialog, which ends exec() with m_resultado at
    // 0.
    QDialog::closeEvent(evento);
}
