/*
 * Builds the enclosure dialog, fills it from a clRecinto and hands what was typed back to that
 * object. Mostrar is the way in: it fills the lists, picks province before municipality, copies
 * the stored values into the boxes and blocks in exec(). The two list handlers keep m_codProvincia
 * and m_codTermino in step with what is selected, and aceptar() sends those codes and the box
 * texts to TomaRecinto. The dialog closes as accepted only when that call returns no error text;
 * until then the user stays in it and can correct the entry.
 */
#include "frmrefparcsig.h"

#include "entradarecinto.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/arbolparcelas.h"
#include "model/clrecinto.h"
#include "model/llenalugares.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Globales;

frmRefParcSIG::frmRefParcSIG(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint)
{
    construye();
}

void frmRefParcSIG::construye()
{
    setModal(true);
    auto *principal = new QVBoxLayout(this);

    auto *fraParcela = new QGroupBox(QStringLiteral(" PARCELA AGRÍCOLA "), this);
    auto *gp = new QGridLayout(fraParcela);
    m_lblNombre = new QLabel(fraParcela);
    m_lblCodigo = new QLabel(fraParcela);
    m_lblCampania = new QLabel(fraParcela);
    gp->addWidget(new QLabel(QStringLiteral("Identificación:"), fraParcela), 0, 0);
    gp->addWidget(m_lblNombre, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Código parcela agrícola:"), fraParcela), 1, 0);
    gp->addWidget(m_lblCodigo, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Campaña:"), fraParcela), 2, 0);
    gp->addWidget(m_lblCampania, 2, 1);
    gp->setColumnStretch(1, 1);
    principal->addWidget(fraParcela);

    auto *fraRecinto = new QGroupBox(QStringLiteral("Recinto"), this);
    auto *g = new QGridLayout(fraRecinto);
    m_cmbProvincias = new QComboBox(fraRecinto);
    m_cmbTerminos = new QComboBox(fraRecinto);
    m_cmbProvincias->setMinimumWidth(240);
    g->addWidget(new QLabel(QStringLiteral("Provincia: "), fraRecinto), 0, 0);
    g->addWidget(m_cmbProvincias, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Municipio: "), fraRecinto), 1, 0);
    g->addWidget(m_cmbTerminos, 1, 1, 1, 3);
    // Both arrays are read by the same index as m_txtCodParc, from 1 to 4. Slot 0 is a filler, so
    // m_txtCodParc[0] stays null and must not be used.
    const char *titulos[] = {"", "Polígono: ", "Parcela: ", "Recinto: ", "Subrecinto (*): "};
    const int largos[] = {0, 3, 5, 5, 2};
    for (int i = 1; i <= 4; ++i) {
        auto *t = new QLineEdit(fraRecinto);
        t->setMaxLength(largos[i]);
        t->setFixedWidth(80);
        // Polygon, parcel and enclosure take the whole-number key filter; the sub-enclosure gets
        // no filter, only its limit of two characters.
        if (i < 4)
            FiltroTeclas::Instala(t, FiltroTeclas::Entero);
        m_txtCodParc[size_t(i)] = t;
        // Two label and box pairs go on each grid row: i = 1 and 2 land on row 2 at columns 0 and
        // 2, i = 3 and 4 on row 3 at the same columns, each box one column to the right of its
        // label.
        g->addWidget(new QLabel(QString::fromUtf8(titulos[i]), fraRecinto), 2 + (i - 1) / 2, (i - 1) % 2 * 2);
        g->addWidget(t, 2 + (i - 1) / 2, (i - 1) % 2 * 2 + 1);
    }
    auto *lblSuperficie = new QLabel(QStringLiteral("Superficie:"), fraRecinto);
    QFont subrayada = lblSuperficie->font();
    subrayada.setUnderline(true);
    lblSuperficie->setFont(subrayada);
    g->addWidget(lblSuperficie, 4, 0);
    m_txtSupT = new QLineEdit(fraRecinto);
    m_txtSupPI = new QLineEdit(fraRecinto);
    for (QLineEdit *t : {m_txtSupT, m_txtSupPI}) {
        t->setMaxLength(10);
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(100);
        FiltroTeclas::Instala(t, FiltroTeclas::Decimal);
    }
    g->addWidget(new QLabel(QStringLiteral("Total del recinto:"), fraRecinto), 5, 0);
    g->addWidget(m_txtSupT, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Cultivada en recinto:"), fraRecinto), 5, 2);
    g->addWidget(m_txtSupPI, 5, 3);
    m_lblUnidad = new QLabel(fraRecinto);
    g->addWidget(m_lblUnidad, 5, 4);
    g->addWidget(new QLabel(QStringLiteral("Uso SIGPAC: "), fraRecinto), 6, 0);
    m_cmbUsoSIGPAC = new QComboBox(fraRecinto);
    g->addWidget(m_cmbUsoSIGPAC, 6, 1, 1, 4);
    g->setColumnStretch(4, 1);
    principal->addWidget(fraRecinto);
    principal->addWidget(new QLabel(QStringLiteral("(1) Para indicar fracciones de recinto."), this));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdAceptar->setDefault(true);
    // Without this, Cancelar would become the default button on taking the focus; as it is, Enter
    // keeps going to Aceptar.
    m_cmdCancelar->setAutoDefault(false);
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    principal->addLayout(botones);

    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // Code that selects an entry itself must therefore call eligeProvincia or eligeTermino
    // afterwards, as Mostrar does.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { eligeProvincia(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { eligeTermino(); });
}

// Recinto is borrowed through m_recinto, so it must outlive the call. m_resultado starts at 0 and
// only aceptar() sets it to 1, which makes every other way of closing count as cancelled.
short frmRefParcSIG::Mostrar(const QString &NomParcela, const QString &CodParcelaT, short AnioC, clRecinto &Recinto,
                             short Modo)
{
    m_resultado = 0;
    m_recinto = &Recinto;
    m_lblNombre->setText(NomParcela);
    m_lblCodigo->setText(CodParcelaT);
    m_lblCampania->setText(EtiquetaCampania(QString::number(AnioC)));
    m_lblUnidad->setText(QLatin1Char(' ') + UnidadSuperficie);
    LlenaComboProvincias(BDCmn, ListaDe(m_cmbProvincias), false);
    Tolera([&] { LlenaComboUsosSIGPAC(ListaDe(m_cmbUsoSIGPAC)); });
    m_cmbUsoSIGPAC->setCurrentIndex(-1);

    // The parcel key has the province in its first two characters and the municipality in the
    // three after the hyphen: 28-079-00012 gives 28 and 079.
    const QString prov = Modo == 1 ? CodParcelaT.left(2) : Recinto.DatoRecinto(1);
    const QString term = Modo == 1 ? CodParcelaT.mid(3, 3) : Recinto.DatoRecinto(2);
    SeleccionaEnLista(true, m_cmbProvincias, NombreProvincia(prov), 0);
    // This must run before the municipality is selected, because it sets m_codProvincia, used in
    // the next lookup, and fills the municipality list for that province.
    eligeProvincia();
    SeleccionaEnLista(true, m_cmbTerminos, NombreTermino(m_codProvincia, term), 0);
    eligeTermino();
    if (Modo == 2) {
        m_txtCodParc[1]->setText(Recinto.DatoRecinto(3));
        m_txtCodParc[2]->setText(Recinto.DatoRecinto(4));
        m_txtCodParc[3]->setText(Recinto.DatoRecinto(5).right(3));
        m_txtCodParc[4]->setText(Recinto.DatoRecinto(6));
        const QString uso = Recinto.DatoRecinto(7).trimmed();
        // The code is looked up with a space behind it, so that a longer code that merely begins
        // with the same letters does not fit the text. With no stored use the list stays
        // unselected.
        if (!uso.isEmpty())
            SeleccionaEnLista(false, m_cmbUsoSIGPAC, uso + QLatin1Char(' '), -1);
    }
    // Surfaces are shown in both modes, but one of zero is not written into its box.
    if (Recinto.SuperfT > 0)
        m_txtSupT->setText(TextoNumero(Recinto.SuperfT));
    if (Recinto.SuperfPI > 0)
        m_txtSupPI->setText(TextoNumero(Recinto.SuperfPI));
    exec();
    return m_resultado;
}

// Turns the selected province into its two-digit code (8 becomes 08) and refills the
// municipalities. The first of them is taken at once, so that m_codTermino does not keep a
// municipality of the former province.
void frmRefParcSIG::eligeProvincia()
{
    if (m_cmbProvincias->currentIndex() < 0)
        return;
    m_codProvincia = RellenaCeros(short(m_cmbProvincias->currentData().toInt()), 2);
    LlenaComboTerminos(BDCmn, ListaDe(m_cmbTerminos), m_codProvincia, false);
    if (m_cmbTerminos->count() > 0) {
        m_cmbTerminos->setCurrentIndex(0);
        eligeTermino();
    }
}

void frmRefParcSIG::eligeTermino()
{
    if (m_cmbTerminos->currentIndex() < 0)
        return;
    const int dato = m_cmbTerminos->currentData().toInt();
    // Adding 1000 and keeping the last three digits pads with zeros: 79 gives 1079 and then 079. A
    // negative datum leaves the former code in place.
    if (dato >= 0)
        m_codTermino = QString::number(1000 + dato).right(3);
}

void frmRefParcSIG::aceptar()
{
    EntradaRecinto e;
    e.CodProvincia = m_codProvincia;
    e.CodTermino = m_codTermino;
    e.Poligono = m_txtCodParc[1]->text();
    e.Parcela = m_txtCodParc[2]->text();
    e.Recinto = m_txtCodParc[3]->text();
    e.Subrecinto = m_txtCodParc[4]->text();
    e.SupTotal = m_txtSupT->text();
    e.SupCultivada = m_txtSupPI->text();
    e.Uso = m_cmbUsoSIGPAC->currentIndex() >= 0 ? m_cmbUsoSIGPAC->currentText() : QString();
    // TomaRecinto fills campo and info along with the error text: campo tells which box gets the
    // focus, info which kind of message is shown. Ninguno leaves the focus where it is.
    CampoRecinto campo = CampoRecinto::Ninguno;
    bool info = false;
    const QString error = TomaRecinto(e, *m_recinto, campo, info);
    if (!error.isEmpty()) {
        Mensajes::MsgBox(error, info ? Mensajes::vbInformation : Mensajes::vbOKOnly);
        QLineEdit *foco = nullptr;
        switch (campo) {
        case CampoRecinto::Poligono: foco = m_txtCodParc[1]; break;
        case CampoRecinto::Parcela: foco = m_txtCodParc[2]; break;
        case CampoRecinto::Recinto: foco = m_txtCodParc[3]; break;
        case CampoRecinto::Subrecinto: foco = m_txtCodParc[4]; break;
        case CampoRecinto::SupTotal: foco = m_txtSupT; break;
        case CampoRecinto::SupCultivada: foco = m_txtSupPI; break;
        case CampoRecinto::Ninguno: break;
        }
        if (foco)
            foco->setFocus();
        return;
    }
    m_resultado = 1;
    accept();
}
