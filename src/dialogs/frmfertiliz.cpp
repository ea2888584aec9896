/*
 * Edits the richness data of one fertiliser line on a private copy. Mostrar2 copies the product's
 * slots into m_datos, fills the boxes and runs the dialog; changes to the dose or a percentage
 * recalculate the fertiliser units through recalculaUnidad. acepta checks the input and writes it
 * to m_datos and m_riego, and Mostrar2 copies these to the product only when m_estado is 1.
 * m_estado is -1 while nothing is decided, 0 after leaving and 1 after acceptance, and the closing
 * handlers rely on it.
 */
#include "frmfertiliz.h"

#include "riquezafertilizante.h"

#include "core/apariencia_ventanas.h"
#include "core/filtrosteclas_ventanas.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "treatments/clproducto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int AltoCaja = 285;
constexpr int AltoFilaElemento = 300;

// The rectangle is in twips relative to padre, which also owns the label.
QLabel *Etiqueta(QWidget *padre, const QString &texto, const QRect &twips)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(PixelesDeTwips(twips));
    return l;
}

// A largo of 0 leaves the line edit's own length limit in place.
QLineEdit *Caja(QWidget *padre, const QRect &twips, int largo, const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setGeometry(PixelesDeTwips(twips));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (largo > 0)
        e->setMaxLength(largo);
    FiltroTeclas::Instala(e, FiltroTeclas::Decimal, false);
    return e;
}

// Compares six letters regardless of case, so "Fertirriego" and "FERTIRRIGACION" both match.
bool EsFertirriego(const QString &texto)
{
    return texto.left(6).toUpper() == QLatin1String("FERTIR");
}

} // namespace

frmFertiliz::frmFertiliz(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmFertiliz"));
    setWindowTitle(QStringLiteral("Fertilización: Riqueza"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();
}

void frmFertiliz::construye()
{
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(QSize(8205, 5235)));

    Etiqueta(this, QStringLiteral("Dosis de producto:"), QRect(165, 195, 1680, 240));
    m_dosis = Caja(this, QRect(1860, 150, 1005, AltoCaja), 0, QStringLiteral("txtDosis"));
    Etiqueta(this, QStringLiteral("Unidades"), QRect(2985, 195, 780, 240));
    m_unidades = new QComboBox(this);
    m_unidades->setObjectName(QStringLiteral("cmbUids"));
    m_unidades->setGeometry(PixelesDeTwips(QRect(3765, 135, 915, 315)));
    m_unidades->addItem(QStringLiteral("Kg/Ha"), 1);
    m_unidades->addItem(QStringLiteral("L/Ha"), 2);
    // No unit is preselected; acepta tells the check whether one has been chosen.
    m_unidades->setCurrentIndex(-1);

    auto *npk = new QGroupBox(QStringLiteral("Riqueza N-P-K"), this);
    npk->setObjectName(QStringLiteral("Frame1"));
    npk->setGeometry(PixelesDeTwips(QRect(120, 600, 4560, 2460)));
    // Entry 0 is a filler so that the texts, m_npk and m_uf share the index 1 to 3.
    const char *titulos[] = {nullptr, "N (Nitrogeno)", "P (Fosforo)", "K (Potasio)"};
    const char *unidades[] = {nullptr, "U.F.  N", "U.F.  P", "U.F.  K"};
    auto *calculadas = Etiqueta(npk, QStringLiteral("Unidades fertilizantes calculadas:"), QRect(180, 1290, 4200, 240));
    QFont subrayada = calculadas->font();
    subrayada.setUnderline(true);
    calculadas->setFont(subrayada);
    for (int i = 1; i <= 3; ++i) {
        // The three columns start at 180, 1620 and 3060 twips.
        const int izq = 180 + (i - 1) * 1440;
        Etiqueta(npk, QString::fromUtf8(titulos[i]), QRect(izq, 330, 1380, 240));
        m_npk[size_t(i)] = Caja(npk, QRect(izq, 630, 780, AltoCaja), 4, QStringLiteral("txtNPKoo_%1").arg(i));
        m_npk[size_t(i)]->setText(QStringLiteral("0"));
        Etiqueta(npk, QStringLiteral("%"), QRect(izq + 840, 675, 300, 240));
        Etiqueta(npk, QString::fromUtf8(unidades[i]), QRect(izq, 1620, 1200, 240));
        auto *uf = new QLabel(QStringLiteral("0 "), npk);
        uf->setObjectName(QStringLiteral("lblNPKuf_%1").arg(i));
        uf->setGeometry(PixelesDeTwips(QRect(izq, 1890, 1020, AltoCaja)));
        uf->setFrameShape(QFrame::Box);
        uf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_uf[size_t(i)] = uf;
        // Connected after the initial "0" and after m_uf is set, since the handler uses the label
        // of the same column.
        connect(m_npk[size_t(i)], &QLineEdit::textChanged, this, [this, i] { cambiaPorcentaje(i); });
    }
    connect(m_dosis, &QLineEdit::textChanged, this, &frmFertiliz::cambiaDosis);

    auto *otros = new QGroupBox(QStringLiteral("Riqueza otros elementos"), this);
    otros->setObjectName(QStringLiteral("Frame2"));
    otros->setGeometry(PixelesDeTwips(QRect(4860, 60, 3225, 3480)));
    // Row 0 is the hidden pattern the ten rows copy.
    for (int f = 0; f <= 10; ++f) {
        // Row 1 stands at 300 and row 10 at 3000; the hidden row 0 shares the place of row 1.
        const int arriba = 300 + std::max(f - 1, 0) * AltoFilaElemento;
        m_micro[size_t(f)] = Caja(otros, QRect(240, arriba, 780, AltoCaja), 6, QStringLiteral("txtMicro_%1").arg(f));
        m_lblMicro[size_t(f)] = Etiqueta(otros, f > 0 ? EtiquetaElemento(f) : QString(),
                                         QRect(1095, arriba + 60, 2040, 240));
        m_lblMicro[size_t(f)]->setObjectName(QStringLiteral("lblMicro_%1").arg(f));
        m_micro[size_t(f)]->setVisible(f > 0);
        m_lblMicro[size_t(f)]->setVisible(f > 0);
        // The filter gives the visible rows their Up and Down movement.
        if (f > 0)
            m_micro[size_t(f)]->installEventFilter(this);
    }

    m_fertirrig = new QCheckBox(QStringLiteral("Fertirrigación"), this);
    m_fertirrig->setObjectName(QStringLiteral("optFertirrig"));
    m_fertirrig->setGeometry(PixelesDeTwips(QRect(180, 3195, 2000, 285)));
    m_fraFertirrig = new QFrame(this);
    m_fraFertirrig->setObjectName(QStringLiteral("fraFertirrig"));
    m_fraFertirrig->setGeometry(PixelesDeTwips(QRect(120, 3510, 4560, 1605)));
    Etiqueta(m_fraFertirrig, QStringLiteral("Densidad (Kg/L) *"), QRect(60, 105, 2100, 240));
    m_densidad = Caja(m_fraFertirrig, QRect(2220, 60, 1065, AltoCaja), 0, QStringLiteral("txtDensidad"));
    Etiqueta(m_fraFertirrig, QStringLiteral("Abono aplicado (Kg) *"), QRect(60, 480, 2100, 240));
    m_abonoAplic = Caja(m_fraFertirrig, QRect(2220, 435, 1065, AltoCaja), 0, QStringLiteral("txtAbonoAplic"));
    auto *nota = Etiqueta(m_fraFertirrig, QStringLiteral("(*) Cumplimentar caso de fertirriego con abonos líquidos."),
                          QRect(60, 870, 4440, 480));
    nota->setWordWrap(true);
    m_fraFertirrig->hide();
    // The density and quantity fields follow the check box; they start hidden because it starts
    // unticked.
    connect(m_fertirrig, &QCheckBox::toggled, m_fraFertirrig, &QWidget::setVisible);

    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_aceptar->setGeometry(PixelesDeTwips(QRect(4860, 4575, 1530, 435)));
    m_aceptar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancelar->setGeometry(PixelesDeTwips(QRect(6555, 4575, 1530, 435)));
    // With autoDefault on, Enter would press this button while it has the focus; without it Enter
    // goes to Aceptar.
    m_cancelar->setAutoDefault(false);
    connect(m_aceptar, &QPushButton::clicked, this, [this] { acepta(); });
    connect(m_cancelar, &QPushButton::clicked, this, &frmFertiliz::reject);
}

short frmFertiliz::Mostrar2(clProducto &auxFertili, QString &FRiego)
{
    // Back to undecided, so a result from an earlier opening cannot count as acceptance.
    m_estado = -1;
    for (int n = 1; n <= 20; ++n)
        m_datos[size_t(n)] = auxFertili.DatoF(n);
    m_riego = FRiego;

    // The dose goes in before the percentages, because cambiaPorcentaje returns at once while the
    // dose is empty.
    m_dosis->setText(m_datos[6]);
    const QString unidad = m_datos[17];
    // The match is exact and case-sensitive; an unknown unit gives -1 and leaves the list without
    // a choice.
    m_unidades->setCurrentIndex(m_unidades->findText(unidad, Qt::MatchExactly | Qt::MatchCaseSensitive));
    std::array<QString, 3> partes = PartesRiqueza(m_datos[14]);
    // Where the richness text lacks a percentage but its units are stored (slots 7, 8 and 9 for N,
    // P and K), the percentage is worked back from dose and units. Without a dose it stays empty.
    if (!m_datos[6].trimmed().isEmpty())
        for (int i = 0; i < 3; ++i)
            if (partes[size_t(i)].isEmpty() && !m_datos[size_t(7 + i)].isEmpty())
                partes[size_t(i)] = PorcentajeDeUnidad(m_datos[6], m_datos[size_t(7 + i)]);
    for (int i = 1; i <= 3; ++i)
        m_npk[size_t(i)]->setText(partes[size_t(i - 1)]);
    const std::array<QString, 11> elementos = LeeElementos(m_datos[15], m_datos[16]);
    for (int f = 1; f <= 10; ++f)
        m_micro[size_t(f)]->setText(elementos[size_t(f)]);
    // Ticking the box also shows the fertigation frame through toggled. For "---" the box is
    // hidden, so the frame stays out of reach.
    if (EsFertirriego(FRiego)) {
        m_fertirrig->setChecked(true);
        m_densidad->setText(m_datos[18]);
        m_abonoAplic->setText(m_datos[19]);
    } else if (FRiego == QLatin1String("---")) {
        m_fertirrig->hide();
    }
    m_dosis->setFocus();

    exec();
    if (m_estado != 1)
        return 0;
    // Until here the product has not been touched, so a cancelled dialog needs no undoing.
    for (int n : {6, 14, 7, 8, 9, 15, 16, 17})
        auxFertili.SetDatoF(n, m_datos[size_t(n)]);
    // Slot 2 is written just for fertigation; another way of application leaves it alone.
    if (EsFertirriego(m_riego))
        auxFertili.SetDatoF(2, m_riego);
    // With fertigation unticked these two still hold the values that came in, so writing them back
    // changes nothing.
    auxFertili.SetDatoF(18, m_datos[18]);
    auxFertili.SetDatoF(19, m_datos[19]);
    FRiego = m_riego;
    return 1;
}

// The units are cleared first on an empty dose, because recalculaUnidad leaves a label as it is
// when no figure can be worked out.
void frmFertiliz::cambiaDosis()
{
    if (m_dosis->text().trimmed().isEmpty())
        for (int i = 1; i <= 3; ++i)
            m_uf[size_t(i)]->clear();
    for (int i = 1; i <= 3; ++i)
        recalculaUnidad(i);
}

void frmFertiliz::cambiaPorcentaje(int i)
{
    if (m_dosis->text().trimmed().isEmpty())
        return;
    if (m_npk[size_t(i)]->text().trimmed().isEmpty())
        m_uf[size_t(i)]->clear();
    else
        recalculaUnidad(i);
}

// When UnidadFertilizante gives no value the label keeps its content. The added blank is a right
// margin, which acepta trims off again.
void frmFertiliz::recalculaUnidad(int i)
{
    if (const auto uf = UnidadFertilizante(m_dosis->text(), m_npk[size_t(i)]->text()))
        m_uf[size_t(i)]->setText(*uf + QLatin1Char(' '));
}

bool frmFertiliz::acepta()
{
    std::array<QString, 3> npk;
    for (int i = 1; i <= 3; ++i)
        npk[size_t(i - 1)] = m_npk[size_t(i)]->text();
    std::array<QString, 11> elementos;
    for (int f = 1; f <= 10; ++f)
        elementos[size_t(f)] = m_micro[size_t(f)]->text();
    int icono = 0;
    // The check works on copies of the boxes and supplies both the message and its icon; an empty
    // message means the input passes.
    const QString fallo = CompruebaRiqueza(npk, elementos, m_unidades->currentIndex() >= 0, icono);
    // The percentages go back to the boxes whether or not the check passed. This comes before the
    // units are read, because a changed percentage recalculates its label.
    for (int i = 1; i <= 3; ++i)
        m_npk[size_t(i)]->setText(npk[size_t(i - 1)]);
    if (!fallo.isEmpty()) {
        Mensajes::MsgBox(fallo, icono);
        return false;
    }
    m_datos[6] = m_dosis->text();
    m_datos[14] = TextoRiqueza(npk);
    // N, P and K go to slots 7, 8 and 9.
    for (int i = 1; i <= 3; ++i)
        m_datos[size_t(6 + i)] = m_uf[size_t(i)]->text().trimmed();
    // The ten elements are split between two slots: up to UltimoElementoSecundario in 15, the rest
    // in 16.
    m_datos[15] = TextoElementos(elementos, 1, UltimoElementoSecundario);
    m_datos[16] = TextoElementos(elementos, UltimoElementoSecundario + 1, 10);
    m_datos[17] = m_unidades->currentText();
    // Unticked, the way of application, density and quantity stay as they came in.
    if (m_fertirrig->isChecked()) {
        m_riego = QStringLiteral("Fertirriego");
        m_datos[18] = m_densidad->text();
        m_datos[19] = m_abonoAplic->text();
    }
    // Set before done(), so that the closing handlers do not take the dialog for undecided.
    m_estado = 1;
    done(1);
    return true;
}

// Turns just the undecided state into 0, so an acceptance already recorded survives.
void frmFertiliz::reject()
{
    if (m_estado == -1)
        m_estado = 0;
    QDialog::reject();
}

void frmFertiliz::closeEvent(QCloseEvent *evento)
{
    // The question appears whenever the window is closed undecided, edited or not. On Yes the
    // event is ignored: acepta closes the dialog itself, or leaves it open after its message. On
    // No the state becomes 0 and the base handler closes.
    if (m_estado == -1) {
        if (Mensajes::MsgBox(QStringLiteral("¿Actualizar los cambios?"), Mensajes::vbYesNo) == Mensajes::vbYes) {
            evento->ignore();
            acepta();
            return;
        }
        m_estado = 0;
    }
    QDialog::closeEvent(evento);
}

bool frmFertiliz::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        for (int f = 1; f <= 10; ++f) {
            if (objeto != m_micro[size_t(f)])
                continue;
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            // Up in the first row and Down in the last are not consumed and go on to the normal
            // handling.
            if (tecla == Qt::Key_Up && f > 1) {
                m_micro[size_t(f - 1)]->setFocus();
                return true;
            }
            if (tecla == Qt::Key_Down && f < 10) {
                m_micro[size_t(f + 1)]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
