/*
 * Lets the user convert one analysis value between the units chosen in the list. Choosing a
 * conversion runs muestraConversion, which keeps its number in m_conversion, sets the unit texts
 * and the formula, and empties the fields. The arrow button runs convierte, which first has
 * validaDatos check the input, then reads the numbers with the decimal separator SepDecimal and
 * leaves the arithmetic to Convierte. The frame fraReq is visible only for conversions that need
 * valence and molecular weight, and validaDatos relies on that state.
 */
#include "frmconvui.h"

#include "conversionunidades.h"

#include "core/constantes.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"

#include "platform/mensajes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cmath>

using namespace Globales;

frmConvUI::frmConvUI(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral(" Conversión de unidades"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(460, 372);

    auto *fraTipo = new QGroupBox(QStringLiteral("Selección del tipo de conversión"), this);
    fraTipo->setGeometry(10, 8, 440, 58);
    auto *lblTipo = new QLabel(QStringLiteral("Tipo conversión: "), fraTipo);
    lblTipo->setGeometry(10, 24, 110, 24);
    cmbConvers = new QComboBox(fraTipo);
    cmbConvers->setGeometry(120, 22, 308, 26);

    fraConv = new QGroupBox(this);
    fraConv->setGeometry(10, 74, 440, 248);
    fraReq = new QGroupBox(fraConv);
    fraReq->setGeometry(10, 20, 420, 80);
    lblReq[0] = new QLabel(fraReq);
    lblReq[0]->setGeometry(8, 4, 200, 18);
    // Position 0 of lblReq is the heading; 1 is the valence and 2 the molecular weight, in the
    // labels as in the fields.
    for (int i = 1; i <= 2; ++i) {
        lblReq[size_t(i)] = new QLabel(fraReq);
        lblReq[size_t(i)]->setGeometry(8, 4 + i * 24, 230, 22);
        txtReq[size_t(i)] = new QLineEdit(fraReq);
        txtReq[size_t(i)]->setGeometry(240, 4 + i * 24, 120, 22);
        txtReq[size_t(i)]->setMaxLength(10);
        FiltroTeclas::Instala(txtReq[size_t(i)], FiltroTeclas::Decimal, false);
    }

    auto *lblConversion = new QLabel(QStringLiteral("Conversión:"), fraConv);
    lblConversion->setObjectName(QStringLiteral("lblConversion"));
    lblConversion->setGeometry(10, 108, 200, 18);
    lblUI1 = new QLabel(fraConv);
    lblUI1->setGeometry(10, 128, 150, 18);
    lblUI2 = new QLabel(fraConv);
    lblUI2->setGeometry(260, 128, 150, 18);
    for (int i = 1; i <= 2; ++i) {
        txtValor[size_t(i)] = new QLineEdit(fraConv);
        txtValor[size_t(i)]->setGeometry(i == 1 ? 10 : 260, 148, 150, 24);
        txtValor[size_t(i)]->setMaxLength(i == 1 ? 10 : 15);
        FiltroTeclas::Instala(txtValor[size_t(i)], FiltroTeclas::Decimal, false);
    }
    // The result field is filled by convierte alone.
    txtValor[2]->setReadOnly(true);
    cmdConv = new QPushButton(fraConv);
    cmdConv->setGeometry(178, 144, 64, 32);
    cmdConv->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdConv->setToolTip(QStringLiteral("Convertir"));
    cmdConv->setCursor(Qt::PointingHandCursor);
    // Keeps the arrow from becoming the default button when it gets the focus; Cerrar stays the
    // one that Enter presses.
    cmdConv->setAutoDefault(false);
    connect(cmdConv, &QPushButton::clicked, this, [this] { convierte(); });

    auto *lblFormulaUsada = new QLabel(QStringLiteral("Formula usada:"), fraConv);
    lblFormulaUsada->setGeometry(10, 184, 200, 18);
    lblFormula = new QLabel(fraConv);
    lblFormula->setGeometry(10, 204, 420, 36);
    lblFormula->setWordWrap(true);

    cmdSalir = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdSalir->setGeometry(350, 332, 100, 30);
    cmdSalir->setDefault(true);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { reject(); });

    lblReq[0]->setText(QStringLiteral("Requerido:"));
    lblReq[1]->setText(QStringLiteral("Valencia elemento o compuesto:"));
    lblReq[2]->setText(QStringLiteral("Peso molecular del compuesto:"));

    // The entries must be added in the order 1 to 4, because the handler below takes list position
    // + 1 as the conversion number.
    for (int n = 1; n <= 4; ++n)
        cmbConvers->addItem(TextoListaConversion(n), n);
    // activated comes only from a choice by the user, also when the same entry is chosen again,
    // which empties the fields once more.
    connect(cmbConvers, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            muestraConversion(i + 1);
    });
    {
        // The first entry is selected without signals; the window is then filled by the explicit
        // call that follows.
        const QSignalBlocker bloqueo(cmbConvers);
        cmbConvers->setCurrentIndex(0);
    }
    muestraConversion(1);
}

void frmConvUI::Mostrar()
{
    exec();
    QCoreApplication::processEvents();
}

void frmConvUI::muestraConversion(int n)
{
    m_conversion = n;
    const ConversionUnidad c = Conversion(n);
    // The title is copied from the list, so the entry for n must already be the current one when
    // this method is called.
    fraConv->setTitle(cmbConvers->currentText());
    lblUI1->setText(c.origen);
    lblUI2->setText(c.destino);
    lblFormula->setText(LeeLiteral(QStringLiteral("CONVERS") + QString::number(n)));
    fraReq->setVisible(c.requiereValores);
    // Cleared on every change, so that a result is not left standing under the units of another
    // conversion.
    for (int i = 1; i <= 2; ++i) {
        txtReq[size_t(i)]->clear();
        txtValor[size_t(i)]->clear();
    }
    if (c.requiereValores)
        txtReq[1]->setFocus();
    else
        txtValor[1]->setFocus();
}

bool frmConvUI::validaDatos()
{
    // isHidden tells whether the frame itself was hidden by muestraConversion; isVisible would
    // also be false while the window is not on screen.
    if (fraReq->isHidden())
        return true;
    for (int i = 1; i <= 2; ++i) {
        if (txtReq[size_t(i)]->text().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe rellenar el valor requerido: ") + lblReq[size_t(i)]->text(),
                             Mensajes::vbInformation);
            txtReq[size_t(i)]->setFocus();
            return false;
        }
    }
    // The weight is the divisor in conversions 1 and 3, so zero is refused here. A text that
    // cannot be read as a number passes this test and is reported by convierte.
    bool ok = false;
    const double peso = NumeroDeTexto(txtReq[2]->text(), SepDecimal, &ok);
    if (ok && peso == 0) {
        Mensajes::MsgBox(QStringLiteral("El valor ") + QStringLiteral("Peso molecular del compuesto:")
                             + QStringLiteral(" no puede ser cero"),
                         Mensajes::vbInformation);
        return false;
    }
    if (txtValor[1]->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe intruducir el valor de ") + Conversion(m_conversion).origen
                             + QStringLiteral(" a convertir"),
                         Mensajes::vbInformation);
        return false;
    }
    return true;
}

void frmConvUI::convierte()
{
    if (!validaDatos())
        return;
    bool okValor = false;
    // These two start as true because conversions 2 and 4 do not read the fields, and their
    // absence must not count as a failure.
    bool okValencia = true;
    bool okPeso = true;
    const double valor = NumeroDeTexto(txtValor[1]->text(), SepDecimal, &okValor);
    double valencia = 0;
    double peso = 0;
    if (Conversion(m_conversion).requiereValores) {
        valencia = NumeroDeTexto(txtReq[1]->text(), SepDecimal, &okValencia);
        peso = NumeroDeTexto(txtReq[2]->text(), SepDecimal, &okPeso);
    }
    float resultado = 0;
    // The tests run from left to right, so Convierte is reached only when the numbers needed were
    // read. The finite test is needed because the result is stored as a float: a quotient by a
    // very small weight can exceed its range and become infinite. For 50 with valence 2 and weight
    // 100, conversion 3 gives 50 * (2 / 100 / 10) = 0.1.
    if (!okValor || !okValencia || !okPeso || !Convierte(m_conversion, valor, valencia, peso, resultado)
        || !std::isfinite(resultado)) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido realizar la conversión"), Mensajes::vbExclamation);
        return;
    }
    txtValor[2]->setText(FormatoNumero(resultado, 4, SepDecimal));
}
