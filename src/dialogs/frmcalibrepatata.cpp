/*
 * Spreads a potato harvest over size classes as whole percentages and shows the kilograms of each
 * class and the sum. Mostrar loads the size text into the boxes, runs the dialog modally and
 * returns m_devolver, which holds the incoming text until "Guardar y salir" replaces it. While the
 * dialog is open, an edit reaches Calcula through textChanged, and Calcula refreshes the
 * kilograms, the sum and the warning. Both Mostrar and Calcula write to the boxes themselves, so
 * they share m_cargando to stop those writes from starting another calculation.
 */
#include "frmcalibrepatata.h"

#include "calibres.h"

#include "core/filtrosteclas_ventanas.h"
#include "core/numeros.h"
#include "platform/aplicacion.h"
#include "platform/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int AnchoPlantilla = 780;  // twips of a class column's label
// Columns advance 765 twips while a title is 780 wide, so neighbouring title frames overlap by 15
// and look like one line.
constexpr int Paso = AnchoPlantilla - 15;
constexpr int Izquierda = 300;
constexpr int AnchoSuma = 1080;  // the sum column holds " Suma %"

QLabel *Etiqueta(QWidget *padre, const QString &texto, int x, int y, int ancho, bool derecha)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(PixelesDeTwips(x, y, ancho, 285));
    l->setAlignment((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

// Sets both roles because a line edit draws with Text and a label with WindowText; the same call
// then serves the boxes and the sum.
void Color(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}
} // namespace

frmCalibrePatata::frmCalibrePatata(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" Inspección de Calibres"));
    // Comes to 300 + 15 * 765 + 180 + 1080 - 780 = 12255 twips. With 13 classes the sum column
    // starts at 300 + 14 * 765 = 11010 and ends at 12090, inside the frame.
    const int ancho = Izquierda + 15 * Paso + 180 + AnchoSuma - AnchoPlantilla;
    setFixedSize(PixelesDeTwips(QSize(ancho + 240, 2700)));

    auto *frame1 = new QGroupBox(this);
    frame1->setGeometry(PixelesDeTwips(120, 60, ancho, 1860));
    Etiqueta(frame1, QStringLiteral("    mm"), Izquierda, 180, AnchoPlantilla, false);
    Etiqueta(frame1, QStringLiteral("    %"), Izquierda, 540, AnchoPlantilla, false);
    Etiqueta(frame1, QStringLiteral("    Kg"), Izquierda, 1320, AnchoPlantilla, false);
    const QStringList titulos = TitulosCalibres();
    for (int i = 1; i <= NumCalibres; ++i) {
        const int x = Izquierda + i * Paso;
        QLabel *t = Etiqueta(frame1, titulos.at(i - 1), x, 180, AnchoPlantilla, true);
        t->setFrameShape(QFrame::Box);
        t->setIndent(2);
        m_lblCalibre.push_back(t);
        auto *e = new QLineEdit(frame1);
        e->setObjectName(QStringLiteral("txtCalibre%1").arg(i));
        e->setGeometry(PixelesDeTwips(x, 510, AnchoPlantilla - 15, 330));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(3);
        FiltroTeclas::Instala(e, FiltroTeclas::Entero);
        connect(e, &QLineEdit::textChanged, this, [this] { Calcula(); });
        m_txtCalibre.push_back(e);
        QLabel *k = Etiqueta(frame1, QString(), x, 1320, AnchoPlantilla - 15, true);
        k->setFrameShape(QFrame::Panel);
        k->setFrameShadow(QFrame::Sunken);
        m_lblKg.push_back(k);
    }
    const int xSuma = Izquierda + (NumCalibres + 1) * Paso;
    QLabel *suma = Etiqueta(frame1, QStringLiteral(" Suma %"), xSuma, 180, AnchoSuma, false);
    suma->setObjectName(QStringLiteral("lblTPorc"));
    suma->setFrameShape(QFrame::Box);
    suma->setIndent(2);
    m_lblvTPorc = Etiqueta(frame1, QString(), xSuma, 540, AnchoSuma, true);
    m_lblvTPorc->setFrameShape(QFrame::Panel);
    m_lblvTPorc->setFrameShadow(QFrame::Sunken);
    m_lblTotalKg = Etiqueta(frame1, QStringLiteral("No hay dato 'Total Kg Recogidos'"), Izquierda, 960, 6000, false);
    m_lblInfoError = Etiqueta(frame1, QStringLiteral("La suma de porcentajes supera el 100 %"), xSuma - 4200, 960,
                              4200 + AnchoSuma, true);
    m_lblInfoError->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    m_lblInfoError->hide();

    m_cmdAceptar = new QPushButton(QStringLiteral("Guardar y salir"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdAceptar->setGeometry(PixelesDeTwips(ancho - 3480, 2040, 1680, 405));
    m_cmdCancelar = new QPushButton(QStringLiteral("Salir sin guardar"), this);
    m_cmdCancelar->setGeometry(PixelesDeTwips(ancho - 1680, 2040, 1800, 405));
    // The result is built before accept() ends exec(), so Mostrar finds it ready when it resumes.
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] {
        QStringList textos;
        for (const QLineEdit *e : m_txtCalibre)
            textos << e->text();
        m_devolver = CadenaCalibres(textos);
        accept();
    });
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmCalibrePatata::Mostrar(long TotalKg, const QString &Calibres)
{
    m_kilos = TotalKg;
    // Preloading the result with the input is what makes leaving without saving return the text
    // unchanged.
    m_devolver = Calibres;
    const auto valores = LeeCadenaCalibres(Calibres);
    // Without the flag, each setText would run Calcula over boxes that are still half loaded. One
    // explicit call follows once the flag is down.
    m_cargando = true;
    for (int i = 0; i < NumCalibres; ++i)
        m_txtCalibre[size_t(i)]->setText(QString::number(valores[size_t(i)]));
    // With a total of zero or less the caption keeps the constructor's notice that there is no
    // harvest figure.
    if (TotalKg > 0)
        m_lblTotalKg->setText(QStringLiteral("Kg por calibres sobre ") + QString::number(TotalKg)
                              + QStringLiteral(" Kg recogidos:"));
    m_cargando = false;
    Calcula();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    exec();
    return m_devolver;
}

void frmCalibrePatata::Calcula()
{
    // A setText("0") below emits textChanged and comes back here; the flag ends that nested call
    // at once.
    if (m_cargando)
        return;
    m_cargando = true;
    int suma = 0;
    for (int i = 0; i < NumCalibres; ++i) {
        QLineEdit *e = m_txtCalibre[size_t(i)];
        // An emptied or non-numeric box turns into "0" straight away, so deleting a lone "5"
        // leaves "0" rather than a blank.
        if (!EsNumerico(e->text().trimmed()) || e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
        const int p = PorcentajeCalibre(e->text());
        // Red for classes in use and grey for zeros, so the filled ones stand out.
        Color(e, p > 0 ? QColor(255, 0, 0) : QColor(192, 192, 192));
        // A negative total counts as 0 kg.
        m_lblKg[size_t(i)]->setText(KilosCalibre(p, std::max(m_kilos, 0L)) + QLatin1Char(' '));
        suma += p;
    }
    m_lblvTPorc->setText(QString::number(suma) + QLatin1Char(' '));
    // A sum of exactly 100 is accepted; from 101 the figure turns red and the warning appears.
    Color(m_lblvTPorc, suma > 100 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_lblInfoError->setVisible(suma > 100);
    m_cargando = false;
}
