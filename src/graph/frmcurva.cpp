/*
 * A modal editor for one curve of the graph: legend, colour, line or bar style, accumulation,
 * scale and drawing position. Edita_Curva points m_cur at the caller's curve, leeCurva copies it
 * into working members and muestraCurva puts those on screen. The handlers change only the working
 * members, so Reponer can read the curve again and Cancelar has nothing to undo. acepta checks the
 * input and sets m_resultado, which Edita_Curva tests after exec before it writes the members
 * back. A day above 0 in m_diaIniAcum is what marks an accumulated curve when it is shown.
 */
#include "frmcurva.h"

#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/lienzo.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Size in pixels of the sample pictures; the tool buttons use it as their icon size too, so
// samples are shown unscaled.
constexpr int kAnchoMuestra = 110;
constexpr int kAltoMuestra = 18;

// Tells MuestraEstilo how to read its number: as a width, a dash style, a kind or a fill style.
enum class Muestra { Grosor, Trazo, Tipo, Relleno };

// The sample picture of a thickness, dash style, kind or bar fill.
QIcon MuestraEstilo(Muestra m, int valor)
{
    QImage img(kAnchoMuestra, kAltoMuestra, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        Lienzo l(&img, Lienzo::Pixeles);
        const double y = kAltoMuestra / 2.0;
        switch (m) {
        case Muestra::Grosor:
            l.SetDrawWidth(valor);
            l.Linea(6, y, kAnchoMuestra - 6, y);
            break;
        case Muestra::Trazo:
            l.SetDrawStyle(valor);
            l.Linea(6, y, kAnchoMuestra - 6, y);
            break;
        case Muestra::Tipo:
            // Kind 0 is sampled as a line through five points; another value gives bars.
            if (valor == 0) {
                l.SetDrawWidth(2);
                const double p[][2] = {{6, 14}, {30, 6}, {55, 11}, {80, 4}, {104, 9}};
                for (int i = 0; i < 4; ++i)
                    l.Linea(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
            } else {
                l.SetFillStyle(0);
                l.SetFillColor(Qt::gray);
                // Six bars 10 wide, one every 17 pixels, with heights 4, 8, 12 repeating. The last
                // one runs from x = 93 to 103, inside the 110 of the picture.
                for (int i = 0; i < 6; ++i)
                    l.Caja(8 + i * 17, 16 - (i % 3 + 1) * 4, 18 + i * 17, 16, Qt::black);
            }
            break;
        case Muestra::Relleno:
            l.SetFillStyle(valor);
            l.SetFillColor(Qt::black);
            l.Caja(1, 1, kAnchoMuestra - 2, kAltoMuestra - 2, Qt::black);
            break;
        }
    }
    return QIcon(QPixmap::fromImage(img));
}

// A decimal box: digits, one separator (either key), an optional sign.
void CajaDecimal(QLineEdit *t, int largo)
{
    t->setMaxLength(largo);
    // The pattern has to let half-typed text through, so an empty box, "-" or "," alone pass it;
    // the text still needs NumeroCaja before it is used as a number.
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d*([.,]\\d*)?$")), t));
}

// The value of a decimal box, whichever separator was typed.
bool NumeroCaja(const QString &texto, float &valor)
{
    QString t = texto.trimmed();
    // Both keys become the separator NumeroDeTexto is given: with "," as SepDecimal, "3.5" turns
    // into "3,5" and "3,5" stays as it is.
    t.replace(QLatin1Char('.'), Globales::SepDecimal).replace(QLatin1Char(','), Globales::SepDecimal);
    bool ok = false;
    const double v = NumeroDeTexto(t, &ok);
    // On failure valor keeps what it had, which escala relies on. Empty text is refused whatever
    // ok says.
    if (ok && !t.isEmpty())
        valor = float(v);
    return ok && !t.isEmpty();
}

} // namespace

// Builds the controls and connects them, but shows no curve. Some handlers use m_cur, which
// Edita_Curva sets, so the dialog has to be opened through that method.
frmCurva::frmCurva(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCurva"));
    setWindowTitle(QStringLiteral("Edición de Curvas"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);

    auto *fraLeyenda = new QGroupBox(QStringLiteral("Leyenda"), this);
    fraLeyenda->setObjectName(QStringLiteral("fraLeyenda"));
    auto *ley = new QHBoxLayout(fraLeyenda);
    m_txtLeyenda = new QLineEdit(fraLeyenda);
    m_txtLeyenda->setObjectName(QStringLiteral("txtLeyenda"));
    m_txtLeyenda->setMinimumWidth(300);
    auto *modificar = new QPushButton(QStringLiteral("Modificar"), fraLeyenda);
    modificar->setObjectName(QStringLiteral("cmdLinea0"));
    auto *defLey = new QPushButton(QStringLiteral("Defecto"), fraLeyenda);
    defLey->setObjectName(QStringLiteral("cmdLeyendDef4"));
    ley->addWidget(m_txtLeyenda, 1);
    ley->addWidget(modificar);
    ley->addWidget(defLey);
    raiz->addWidget(fraLeyenda);
    connect(m_txtLeyenda, &QLineEdit::textChanged, this, [this](const QString &t) { m_leyenda = t; });
    connect(modificar, &QPushButton::clicked, this, [this] {
        m_txtLeyenda->setSelection(0, 100);
        m_txtLeyenda->setFocus();
    });
    // setText fires textChanged, which stores the default legend in m_leyenda as if it had been
    // typed.
    connect(defLey, &QPushButton::clicked, this, [this] { m_txtLeyenda->setText(m_cur->LeyDef_C); });

    auto *medio = new QHBoxLayout;
    auto *fraTrazo = new QGroupBox(QStringLiteral("Estilo"), this);
    fraTrazo->setObjectName(QStringLiteral("fraTrazo"));
    auto *est = new QGridLayout(fraTrazo);
    auto picker = [fraTrazo](const char *nombre) {
        auto *b = new QToolButton(fraTrazo);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setPopupMode(QToolButton::InstantPopup);
        b->setIconSize(QSize(kAnchoMuestra, kAltoMuestra));
        b->setMenu(new QMenu(b));
        return b;
    };
    m_color1 = new QPushButton(fraTrazo);
    m_color1->setObjectName(QStringLiteral("cmdLinea1"));
    m_color1->setFixedSize(kAnchoMuestra + 12, kAltoMuestra + 8);
    m_grosores = picker("cmdLinea2");
    m_tramas = picker("cmdLinea3");
    m_tipos = picker("cmdLinea4");
    // Each action captures its own i by value, so the number in the menu is the number stored: 1
    // to 5 here, 0 to 4 for dashes, 0 to 7 for fills.
    for (short i = 1; i <= 5; ++i) {
        QAction *a = m_grosores->menu()->addAction(MuestraEstilo(Muestra::Grosor, i), QString());
        a->setObjectName(QStringLiteral("pctGrosor%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { eligeGrosor(i); });
    }
    for (short i = 0; i <= 4; ++i) {
        QAction *a = m_tramas->menu()->addAction(MuestraEstilo(Muestra::Trazo, i), QString());
        a->setObjectName(QStringLiteral("pctTrama%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { eligeTrazo(i); });
    }
    for (short i = 0; i <= 1; ++i) {
        QAction *a = m_tipos->menu()->addAction(MuestraEstilo(Muestra::Tipo, i), i == 0 ? QStringLiteral("Línea")
                                                                                   : QStringLiteral("Barras"));
        a->setObjectName(QStringLiteral("pctTipoGraf%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { eligeTipo(i); });
    }
    m_lblTrazo = new QLabel(QStringLiteral("Trazo: (sólo con grosor fino)"), fraTrazo);
    est->addWidget(new QLabel(QStringLiteral("Color:"), fraTrazo), 0, 0);
    est->addWidget(m_color1, 0, 1);
    est->addWidget(new QLabel(QStringLiteral("Grosor:"), fraTrazo), 1, 0);
    est->addWidget(m_grosores, 1, 1);
    est->addWidget(m_lblTrazo, 2, 0);
    est->addWidget(m_tramas, 2, 1);
    est->addWidget(new QLabel(QStringLiteral("Tipo Grafica:"), fraTrazo), 3, 0);
    est->addWidget(m_tipos, 3, 1);
    connect(m_color1, &QPushButton::clicked, this, [this] { eligeColor(); });

    m_fraOpcBarras = new QFrame(fraTrazo);
    m_fraOpcBarras->setObjectName(QStringLiteral("fraOpcBarras"));
    auto *bar = new QGridLayout(m_fraOpcBarras);
    bar->setContentsMargins(0, 0, 0, 0);
    m_rellenos = new QToolButton(m_fraOpcBarras);
    m_rellenos->setObjectName(QStringLiteral("cmdLinea5"));
    m_rellenos->setPopupMode(QToolButton::InstantPopup);
    m_rellenos->setIconSize(QSize(kAnchoMuestra, kAltoMuestra));
    m_rellenos->setMenu(new QMenu(m_rellenos));
    for (short i = 0; i <= 7; ++i) {
        QAction *a = m_rellenos->menu()->addAction(MuestraEstilo(Muestra::Relleno, i), QString());
        a->setObjectName(QStringLiteral("pctRelleno%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { eligeRelleno(i); });
    }
    m_cmbPosicion = new QComboBox(m_fraOpcBarras);
    m_cmbPosicion->setObjectName(QStringLiteral("cmbPosicion"));
    m_cmbPosicion->addItems({QStringLiteral("2 posic. Izqda"), QStringLiteral("Izquierda"), QStringLiteral("Centro"),
                             QStringLiteral("Derecha"), QStringLiteral("2 posic. dcha")});
    // List places 0 to 4 stand for positions -2 to 2, so "Centro" at place 2 gives 0; muestraCurva
    // adds the 2 back. activated fires only on a choice by the user, not when the code sets the
    // index.
    connect(m_cmbPosicion, &QComboBox::activated, this, [this](int i) { m_posic = short(i - 2); });
    bar->addWidget(new QLabel(QStringLiteral("Relleno Barra:"), m_fraOpcBarras), 0, 0);
    bar->addWidget(m_rellenos, 0, 1);
    bar->addWidget(new QLabel(QStringLiteral("Posición Barra:"), m_fraOpcBarras), 1, 0);
    bar->addWidget(m_cmbPosicion, 1, 1);
    est->addWidget(m_fraOpcBarras, 4, 0, 1, 2);
    est->setRowStretch(5, 1);
    medio->addWidget(fraTrazo);

    auto *derecha = new QVBoxLayout;
    auto *fraOpcClima = new QGroupBox(QStringLiteral("Tipo"), this);
    fraOpcClima->setObjectName(QStringLiteral("fraOpcClima"));
    auto *tipo = new QVBoxLayout(fraOpcClima);
    m_optUmbral[0] = new QRadioButton(QStringLiteral("Curva Valores"), fraOpcClima);
    m_optUmbral[0]->setObjectName(QStringLiteral("optUmbral0"));
    m_optUmbral[1] = new QRadioButton(QStringLiteral("Acumulada"), fraOpcClima);
    m_optUmbral[1]->setObjectName(QStringLiteral("optUmbral1"));
    tipo->addWidget(m_optUmbral[0]);
    tipo->addWidget(m_optUmbral[1]);
    // clicked, not toggled: acumulacion checks these buttons itself, and with toggled that would
    // call it again as if the user had asked for a restart.
    connect(m_optUmbral[0], &QRadioButton::clicked, this, [this] { acumulacion(false, true); });
    connect(m_optUmbral[1], &QRadioButton::clicked, this, [this] { acumulacion(true, true); });
    m_fraOpcAum = new QFrame(fraOpcClima);
    m_fraOpcAum->setObjectName(QStringLiteral("fraOpcAum"));
    auto *aum = new QGridLayout(m_fraOpcAum);
    aum->setContentsMargins(0, 0, 0, 0);
    m_txtUmbral = new QLineEdit(m_fraOpcAum);
    m_txtUmbral->setObjectName(QStringLiteral("txtUmbral"));
    CajaDecimal(m_txtUmbral, 10);
    m_txtUmbral->installEventFilter(this);
    m_txtDiaIniAc = new QLineEdit(m_fraOpcAum);
    m_txtDiaIniAc->setObjectName(QStringLiteral("txtDiaIniAc"));
    // Read-only because the text must agree with the day number in m_diaIniAcum; both change
    // together in eligeFecha, reiniciaUmbral and acumulacion.
    m_txtDiaIniAc->setReadOnly(true);
    auto *fecha = new QPushButton(QStringLiteral("..."), m_fraOpcAum);
    fecha->setObjectName(QStringLiteral("cmdFecha"));
    fecha->setFixedWidth(30);
    // Asked once, while the dialog is built: IntroFecha has to be set by then for the button to be
    // enabled.
    fecha->setEnabled(!Ventanas().IntroFecha.Vacia());
    connect(fecha, &QPushButton::clicked, this, [this] { eligeFecha(); });
    aum->addWidget(new QLabel(QStringLiteral("Umbral:"), m_fraOpcAum), 0, 0);
    aum->addWidget(m_txtUmbral, 0, 1, 1, 2);
    aum->addWidget(new QLabel(QStringLiteral("Dia Inicio:"), m_fraOpcAum), 1, 0);
    aum->addWidget(m_txtDiaIniAc, 1, 1);
    aum->addWidget(fecha, 1, 2);
    tipo->addWidget(m_fraOpcAum);
    derecha->addWidget(fraOpcClima);

    auto *fraEscala = new QGroupBox(QStringLiteral("Escala"), this);
    fraEscala->setObjectName(QStringLiteral("fraEscala0"));
    auto *esc = new QGridLayout(fraEscala);
    const char *nombres[] = {"Máximo:", "Mínimo:", "Intervalo:"};
    // Index 1 is the maximum, 2 the minimum and 3 the interval, both in m_txtEscala and in
    // m_escala; the code here does not use place 0.
    for (int i = 1; i <= 3; ++i) {
        auto *t = new QLineEdit(fraEscala);
        t->setObjectName(QStringLiteral("txtEscala%1").arg(i));
        CajaDecimal(t, i == 1 ? 8 : 7);
        t->installEventFilter(this);
        m_txtEscala[size_t(i)] = t;
        esc->addWidget(new QLabel(QString::fromUtf8(nombres[i - 1]), fraEscala), i - 1, 0);
        esc->addWidget(t, i - 1, 1);
        connect(t, &QLineEdit::textChanged, this, [this, i] { escala(i); });
    }
    // The interval is only shown: muestraCurva works it out, and it is not written to the curve.
    m_txtEscala[3]->setEnabled(false);
    derecha->addWidget(fraEscala);
    medio->addLayout(derecha);
    raiz->addLayout(medio);

    auto *pos = new QHBoxLayout;
    pos->addWidget(new QLabel(QStringLiteral("Posición:"), this));
    m_posCurva = new QSpinBox(this);
    m_posCurva->setObjectName(QStringLiteral("txtPosCurva"));
    pos->addWidget(m_posCurva);
    auto *fondo = new QPushButton(QStringLiteral("al Fondo"), this);
    fondo->setObjectName(QStringLiteral("cmdAlFondo"));
    auto *frente = new QPushButton(QStringLiteral("al Frente"), this);
    frente->setObjectName(QStringLiteral("cmdAlFrente"));
    pos->addWidget(fondo);
    pos->addWidget(frente);
    pos->addStretch(1);
    auto *reponer = new QPushButton(QStringLiteral("Reponer"), this);
    reponer->setObjectName(QStringLiteral("cmdDefecto"));
    reponer->setToolTip(QStringLiteral("Reponer valores"));
    pos->addWidget(reponer);
    raiz->addLayout(pos);
    connect(fondo, &QPushButton::clicked, this, [this] {
        m_posCurva->setValue(1);
        m_posCurva->setFocus();
    });
    connect(frente, &QPushButton::clicked, this, [this] {
        m_posCurva->setValue(m_maxCurvas);
        m_posCurva->setFocus();
    });
    // This works because the caller's curve is not written until exec has returned, so m_cur still
    // holds the values the dialog opened with.
    connect(reponer, &QPushButton::clicked, this, [this] {
        leeCurva();
        muestraCurva();
    });

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    const std::pair<const char *, const char *> b[] = {
        {"cmdAceptar", "Aceptar"}, {"cmdCancelar", "Cancelar"}, {"cmdEliminar", "Borrar"}, {"cmdAyuda", "Ayuda"}};
    for (const auto &[n, t] : b) {
        auto *p = new QPushButton(QString::fromUtf8(t), this);
        p->setObjectName(QString::fromUtf8(n));
        p->setAutoDefault(false);
        botones->addWidget(p);
    }
    raiz->addLayout(botones);
    // Enter accepts, wherever the focus stands.
    for (QPushButton *p : findChildren<QPushButton *>())
        p->setAutoDefault(false);
    findChild<QPushButton *>("cmdAceptar")->setDefault(true);
    connect(findChild<QPushButton *>("cmdAceptar"), &QPushButton::clicked, this, [this] { acepta(); });
    connect(findChild<QPushButton *>("cmdCancelar"), &QPushButton::clicked, this, &QDialog::reject);
    // Result 2 tells the caller that the curve is to be deleted. validaCurva is skipped, so a
    // wrong scale does not prevent it.
    connect(findChild<QPushButton *>("cmdEliminar"), &QPushButton::clicked, this, [this] {
        m_resultado = 2;
        accept();
    });
    connect(findChild<QPushButton *>("cmdAyuda"), &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6400); });
}

// FechaIniCamp holds no year, so the curve's own year is added after a slash.
QString frmCurva::inicioCampania() const
{
    return Globales::FechaIniCamp + QLatin1Char('/') + QString::number(m_cur->Año_C);
}

// Copies the curve into the working members without touching the controls, except the position
// box. m_escala[3] is not read from the curve; it gets its value when muestraCurva fills the
// interval box.
void frmCurva::leeCurva()
{
    const Curva &c = *m_cur;
    m_leyenda = c.Leyend_C;
    m_tipoGraf = c.TipoGraf_C;
    m_color = c.Color_C;
    // The thickness is brought into the range the menu offers: a stored 0 is edited as 1, and 1 is
    // written back on accepting. Posic_C is limited below in the same way, since it selects a
    // place in the list.
    m_grosor = std::clamp<short>(c.Grosor_C, 1, 5);
    m_trazo = c.Trazo_C;
    m_relleno = c.Relleno_C;
    m_posic = std::clamp<short>(c.Posic_C, -2, 2);
    m_escala[1] = c.Max_C;
    m_escala[2] = c.Min_C;
    m_umbral = c.Umbral_C;
    m_diaIniAcum = c.DiaIniAcum_C;
    m_fechaIniAcum = c.FechaIniAcum_C;
    // The range comes before the value, because a spin box cuts a value to the range it has at
    // that moment. With no curves the range is 1 to 1.
    m_posCurva->setRange(1, std::max<short>(1, m_maxCurvas));
    m_posCurva->setValue(m_noCurva);
}

void frmCurva::muestraCurva()
{
    m_txtLeyenda->setText(m_leyenda);
    m_color1->setStyleSheet(QStringLiteral("background-color: %1").arg(ColorDeValor(m_color).name()));
    m_grosores->setIcon(MuestraEstilo(Muestra::Grosor, m_grosor));
    m_tramas->setIcon(MuestraEstilo(Muestra::Trazo, m_trazo));
    m_tramas->setEnabled(m_grosor <= 1);
    m_lblTrazo->setEnabled(m_grosor <= 1);
    eligeTipo(m_tipoGraf);
    m_rellenos->setIcon(MuestraEstilo(Muestra::Relleno, m_relleno));
    m_cmbPosicion->setCurrentIndex(m_posic + 2);
    // Setting these texts fires escala, which reads the number back into m_escala, so boxes and
    // members agree from the start.
    m_txtEscala[1]->setText(TextoNumero(m_escala[1]));
    m_txtEscala[2]->setText(TextoNumero(m_escala[2]));
    // Five intervals cover the scale: a maximum of 100 and a minimum of 0 give 20.
    m_txtEscala[3]->setText(TextoNumero((m_escala[1] - m_escala[2]) / 5));
    // An accumulated curve shows its own threshold, start and scale.
    acumulacion(m_diaIniAcum > 0, false);
}

void frmCurva::eligeColor()
{
    QColor c = ColorDeValor(m_color);
    if (!DialogoArchivo::Color(this, c))
        return;
    m_color = ValorDeColor(c);
    m_color1->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

// A dash style goes only with thickness 1. Choosing 3 for a dashed curve sets the dash to 0, and
// going back to 1 enables the menu again but does not bring the old dash back.
void frmCurva::eligeGrosor(short i)
{
    m_grosor = i;
    m_grosores->setIcon(MuestraEstilo(Muestra::Grosor, i));
    m_lblTrazo->setEnabled(i == 1);
    m_tramas->setEnabled(i == 1);
    if (i != 1)
        eligeTrazo(0);
}

void frmCurva::eligeTrazo(short i)
{
    m_trazo = i;
    m_tramas->setIcon(MuestraEstilo(Muestra::Trazo, i));
}

void frmCurva::eligeTipo(short i)
{
    // Only lines and bars are offered; another kind is kept as it is.
    m_tipoGraf = i;
    // Any kind but 0 gets the bar options and the bar sample: a curve of kind 5 looks like bars
    // here, yet 5 is what is written back unless the user picks another.
    m_fraOpcBarras->setVisible(i != 0);
    m_tipos->setIcon(MuestraEstilo(Muestra::Tipo, i == 0 ? 0 : 1));
}

void frmCurva::eligeRelleno(short i)
{
    m_relleno = i;
    m_rellenos->setIcon(MuestraEstilo(Muestra::Relleno, i));
}

// Shared by acumulacion and by Escape in the threshold box, so Escape there also puts the start
// day back.
void frmCurva::reiniciaUmbral()
{
    // Threshold 0 from the campaign's first day, day and date together.
    m_txtUmbral->setText(QStringLiteral("0"));
    m_diaIniAcum = 1;
    m_fechaIniAcum = inicioCampania();
    m_txtDiaIniAc->setText(m_fechaIniAcum);
}

// Reinicia is false when a stored curve is being shown and true after a click. A click on
// "Acumulada" keeps a start day that is already set, so clicking the active button again loses
// nothing. Turning accumulation off clears threshold, day and date, so turning it on later starts
// afresh. m_acumulada decides what acepta checks and what Edita_Curva writes.
void frmCurva::acumulacion(bool Acumulada, bool Reinicia)
{
    m_optUmbral[Acumulada ? 1 : 0]->setChecked(true);
    m_acumulada = Acumulada;
    if (Acumulada) {
        if (!Reinicia) {
            m_txtUmbral->setText(TextoNumero(m_umbral));
            m_txtDiaIniAc->setText(m_fechaIniAcum);
        } else if (m_diaIniAcum <= 0 || m_txtDiaIniAc->text().isEmpty()) {
            // Switched on by the user: from the campaign's start, scale 1000, as a line.
            reiniciaUmbral();
            m_txtEscala[1]->setText(QStringLiteral("1000"));
            eligeTipo(0);
        }
    } else {
        m_txtUmbral->setText(QStringLiteral("0"));
        m_diaIniAcum = 0;
        m_fechaIniAcum.clear();
        m_txtDiaIniAc->clear();
    }
    m_fraOpcAum->setVisible(Acumulada);
}

void frmCurva::eligeFecha()
{
    // A curve with year 1111 gets the current year here, both for the proposed date and for the
    // year passed to IntroFecha.
    const short anio = m_cur->Año_C == 1111 ? short(QDate::currentDate().year()) : m_cur->Año_C;
    const QString inicial = m_txtDiaIniAc->text().isEmpty()
                                ? Globales::FechaIniCamp + QLatin1Char('/') + QString::number(anio)
                                : m_txtDiaIniAc->text();
    QString elegida;
    const short dia = Ventanas().IntroFecha(inicial, QStringLiteral("Fecha Inicio Acumulada"), anio, elegida,
                                            Globales::CampDesplazada ? QStringLiteral("TODAS") : QString());
    // A result of 0 leaves day and date as they were.
    if (dia == 0)
        return;
    // The year is read from the last four characters of the chosen date, not from anio, so
    // DiaOrden counts with the year the user picked.
    m_diaIniAcum = DiaOrden(dia, short(elegida.right(4).toInt()));
    m_fechaIniAcum = elegida;
    m_txtDiaIniAc->setText(elegida);
}

// Runs on each change of the text. Text that is no number leaves the last good value in place:
// after emptying a box that held 250, m_escala still has 250, and Escape can restore it.
void frmCurva::escala(int i)
{
    NumeroCaja(m_txtEscala[size_t(i)]->text(), m_escala[size_t(i)]);
}

bool frmCurva::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        // The selection waits for the event loop because the mouse press that brings the focus
        // would otherwise clear it straight away.
        if (auto *t = qobject_cast<QLineEdit *>(o))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        // Returning true swallows Escape in these boxes; passed on, it would reach the dialog and
        // cancel the whole edit.
        if (o == m_txtUmbral) {
            reiniciaUmbral();
            return true;
        }
        for (int i = 1; i <= 3; ++i)
            if (o == m_txtEscala[size_t(i)]) {
                m_txtEscala[size_t(i)]->setText(TextoNumero(m_escala[size_t(i)]));
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

short frmCurva::validaCurva()
{
    // Emptiness is tested on the texts, because m_escala keeps its last number when a box is
    // cleared and the comparison below would not notice.
    if (m_txtEscala[1]->text().trimmed().isEmpty() || m_txtEscala[2]->text().trimmed().isEmpty()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ESCALAERR01")), Mensajes::vbExclamation);
        return 0;
    }
    // Equal ends are refused too: 10 and 10 would leave a scale with no height.
    if (!(m_escala[1] > m_escala[2])) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ESCALAERR02")), Mensajes::vbExclamation);
        return 0;
    }
    float umbral = 0;
    // The threshold matters only for an accumulated curve. It is parsed into a local, so a check
    // that fails leaves m_umbral alone.
    if (m_acumulada && !NumeroCaja(m_txtUmbral->text(), umbral)) {
        Mensajes::MsgBox(QStringLiteral("Umbral no válido"), Mensajes::vbExclamation);
        m_txtUmbral->setFocus();
        return 0;
    }
    return 1;
}

void frmCurva::acepta()
{
    if (validaCurva() != 1)
        return;
    m_noCurva = short(m_posCurva->value());
    m_resultado = 1;
    // The threshold is not followed while typing, unlike the scale; it enters m_umbral here, after
    // validaCurva has found it readable.
    if (m_acumulada)
        NumeroCaja(m_txtUmbral->text(), m_umbral);
    accept();
}

// Returns 0 when nothing was changed, 1 when accepted and 2 for deletion. Kinds above 10 and kind
// 7 are turned away before the dialog opens.
short frmCurva::Edita_Curva(Curva &Cur, short &NoCurva, short MaxCurvas)
{
    if (Cur.TipoGraf_C > 10 || Cur.TipoGraf_C == 7) {
        Mensajes::MsgBox(QStringLiteral("La curva seleccionada no es editable"), Mensajes::vbInformation);
        return 0;
    }
    // The dialog works on the caller's object through this pointer, so it is meant for use only
    // while this call lasts.
    m_cur = &Cur;
    m_maxCurvas = MaxCurvas;
    m_noCurva = NoCurva;
    // Cancelar, Escape and the close button do not set a result, so it must start at 0 or the
    // outcome of an earlier call would be taken for this one.
    m_resultado = 0;
    leeCurva();
    muestraCurva();
    exec();
    if (m_resultado < 1)
        return 0;
    Cur.Leyend_C = m_leyenda;
    Cur.Color_C = m_color;
    Cur.Grosor_C = m_grosor;
    Cur.Trazo_C = m_trazo;
    Cur.Max_C = m_escala[1];
    Cur.Min_C = m_escala[2];
    Cur.TipoGraf_C = m_tipoGraf;
    Cur.Relleno_C = m_relleno;
    Cur.Posic_C = m_posic;
    // Writing day 0 is what makes the curve open as a plain one next time, since muestraCurva
    // tests the day; threshold and date are cleared with it.
    if (m_acumulada) {
        Cur.Umbral_C = m_umbral;
        Cur.DiaIniAcum_C = m_diaIniAcum;
        Cur.FechaIniAcum_C = m_fechaIniAcum;
    } else {
        Cur.Umbral_C = 0;
        Cur.DiaIniAcum_C = 0;
        Cur.FechaIniAcum_C.clear();
    }
    // Only an accepted edit moves the curve; on deletion NoCurva still names the position the
    // caller passed.
    if (m_resultado == 1)
        NoCurva = m_noCurva;
    return m_resultado;
}
