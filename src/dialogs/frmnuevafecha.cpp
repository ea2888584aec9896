/*
 * Modal dialog that asks for the date of a new record and, for two of the data types, for a kind
 * chosen from a list. Mostrar keeps the request in members, arranges the window for TipoDato and
 * blocks in exec. While it blocks, eligeTipo keeps the chosen code current and aceptar passes
 * everything to CreaRegistroNuevaFecha, closing only on a positive day. That day then travels back
 * through m_dia, which doubles as the success flag. BDnf has to be set before Mostrar, because
 * aceptar does nothing without it.
 */
#include "frmnuevafecha.h"

#include "introfecha.h"

#include "core/constantes.h"
#include "core/listas_ventanas.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/llenalistas.h"
#include "platform/aplicacion.h"
#include "platform/twips.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Globales;

namespace {


// Twips, twenty to a point, turned into pixels by PixelesDeTwips. The buttons sit below the list:
// 3030 + 420 of combo height + a gap of 180 = 3630.
constexpr int AnchoVentana = 6600;
constexpr int ArribaLista = 3030;
constexpr int ArribaBotones = 3630;
constexpr int AltoBoton = 405;
constexpr int Margen = 180;

} // namespace

frmNuevaFecha::frmNuevaFecha(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    // CustomizeWindowHint drops the default title bar buttons, so only the title is asked for and
    // the user leaves through Aceptar, Cancelar or Esc.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int ancho = AnchoVentana - 2 * Margen;

    m_label1B = new QLabel(this);
    m_label1B->setGeometry(PixelesDeTwips(Margen, 120, ancho, 360));
    QFont grande = m_label1B->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() + 2);
    m_label1B->setFont(grande);

    m_label1 = new QLabel(this);
    m_label1->setGeometry(PixelesDeTwips(Margen, 540, ancho, 285));
    QFont negrita = m_label1->font();
    negrita.setBold(true);
    m_label1->setFont(negrita);

    m_label2 = new QLabel(this);
    m_label2->setGeometry(PixelesDeTwips(Margen, 885, ancho, 285));

    m_label3 = new QLabel(this);
    m_label3->setGeometry(PixelesDeTwips(Margen, 1230, ancho, 480));
    m_label3->setWordWrap(true);
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lblFecha = new QLabel(QStringLiteral("Fecha"), this);
    m_lblFecha->setGeometry(PixelesDeTwips(Margen, 1770, 1800, 270));

    m_dtp1 = new QDateEdit(this);
    m_dtp1->setGeometry(PixelesDeTwips(Margen, 2055, 2100, 360));
    m_dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TecleoFecha::Instala(m_dtp1);
    m_dtp1->setCalendarPopup(true);
    // The limits go in before the date, because the editor checks a new date against the range it
    // has at that moment.
    m_dtp1->setDateRange(FechaMinimaSelector(), FechaMaximaSelector());
    m_dtp1->setDate(FechaInicialSelector());

    m_label4 = new QLabel(this);
    m_label4->setGeometry(PixelesDeTwips(Margen, 2640, ancho, 285));

    m_cmbOpc = new QComboBox(this);
    m_cmbOpc->setGeometry(PixelesDeTwips(Margen, ArribaLista, ancho, 420));
    QFont lista = m_cmbOpc->font();
    lista.setPointSizeF(lista.pointSizeF() + 1);
    m_cmbOpc->setFont(lista);

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdDummy = new QPushButton(this);
    // Placed outside the visible area; it exists only to take the focus in aceptar.
    m_cmdDummy->setGeometry(-200, -200, 10, 10);

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNuevaFecha::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmNuevaFecha::reject);
    // The activated signal comes only from a choice by the user, not from filling the list, so
    // Mostrar has to call eligeTipo itself for the initial row.
    connect(m_cmbOpc, &QComboBox::activated, this, &frmNuevaFecha::eligeTipo);
}

short frmNuevaFecha::Mostrar(short TipoDato, const QString &DescMuestr, QString &CodMuestr, short AnioCampania,
                             const QString &Prov, const QString &CodProv, const QString &Term,
                             const QString &CodTerm, const QString &Parc, const QString &CodParc,
                             QString &FechaAnio)
{
    m_tipoDato = TipoDato;
    m_campania = AnioCampania;
    m_codProv = CodProv;
    m_codTerm = CodTerm;
    m_codParc = CodParc;
    // Types without a list never change m_tipo, so the caller gets back the same code it passed
    // in.
    m_tipo = CodMuestr;
    m_dia = 0;

    m_label1B->setText(Prov + QStringLiteral(" - ") + Term + QStringLiteral(" - ") + QString::number(AnioCampania));
    m_label1->setText(QStringLiteral("Parcela:   ") + Parc);

    // An empty proposal opens at the picker's lower limit; a text outside
    // the limits leaves the picker at its start date.
    const QString propuesta = FechaAnio.isEmpty() ? TextoFechaSelector(FechaMinimaSelector()) : FechaAnio;
    m_dtp1->setDate(FechaSelector(propuesta));

    // Read before the branches, so TipoDato must be a valid index here even for type 2, which
    // doesn't use the title.
    const QString titulo = TitulosHoja.at(size_t(TipoDato));
    int arribaBotones = ArribaBotones;
    if (TipoDato == 2) {
        setWindowTitle(QStringLiteral("Nueva Fecha Para ") + DescMuestr);
        m_label2->clear();
        m_label3->setText(QStringLiteral("Seleccionar la Fecha para la nueva ") + DescMuestr);
        m_label4->setText(QStringLiteral("Seleccione la ") + DescMuestr
                          + QStringLiteral(" para la Fecha seleccionada."));
        // Starting code in case the list ends up with no current row; otherwise the eligeTipo call
        // below replaces it.
        m_tipo = Catalogo().CodDNrd(1);
        // The caption also picks the list: exactly "Ficha" loads the incidences, and any other
        // text the OPC types. Rewording it in a caller changes what is offered.
        if (DescMuestr == QLatin1String("Ficha"))
            LlenaComboIncidencias(ListaDe(m_cmbOpc));
        else
            LlenaComboTiposOPC(ListaDe(m_cmbOpc), false, false, false);
    } else if (TipoDato == 4) {
        setWindowTitle(QStringLiteral("Nueva Fecha Para ANALISIS"));
        m_label2->setText(titulo);
        m_label3->setText(QStringLiteral("Seleccionar la Fecha para el nuevo Analisis."));
        m_label4->setText(QStringLiteral("Seleccione el tipo muestra para analisis tomado"));
        if (CatalogoAnalisis.size() > 1)
            m_tipo = CatalogoAnalisis[1][0];
        LlenaComboTiposAnalisis(ListaDe(m_cmbOpc));
    } else {
        setWindowTitle(QStringLiteral("Nueva Fecha Para MUESTREO"));
        m_label2->setText(titulo + QStringLiteral(":   ") + DescMuestr);
        m_label3->setText(QStringLiteral("Seleccionar la Fecha para el nuevo Muestreo."));
        // With no list shown, the buttons take its place and the window shrinks: 3030 + 405 + 240
        // = 3675 twips high instead of 4275.
        arribaBotones = ArribaLista;
    }
    const bool conLista = TipoDato == 2 || TipoDato == 4;
    m_label4->setVisible(conLista);
    m_cmbOpc->setVisible(conLista);
    if (conLista && m_cmbOpc->currentIndex() >= 0)
        eligeTipo(m_cmbOpc->currentIndex());

    // Laid out from the right edge: Aceptar starts at 6600 - 180 - 2640 - 180 = 3600 and ends at
    // 4920, leaving 180 before Cancelar at 5100.
    m_cmdAceptar->setGeometry(PixelesDeTwips(AnchoVentana - Margen - 2 * 1320 - 180, arribaBotones, 1320, AltoBoton));
    m_cmdCancelar->setGeometry(PixelesDeTwips(AnchoVentana - Margen - 1320, arribaBotones, 1320, AltoBoton));
    setFixedSize(PixelesDeTwips(QSize(AnchoVentana, arribaBotones + AltoBoton + 240)));
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    // On cancel both reference arguments keep the caller's values; they are written only after a
    // record was created.
    if (exec() != QDialog::Accepted || m_dia <= 0)
        return 0;
    FechaAnio = m_fecha;
    CodMuestr = m_tipo;
    return m_dia;
}

void frmNuevaFecha::eligeTipo(int indice)
{
    if (indice < 0)
        return;
    // The two lists are decoded differently: type 2 uses the number stored in the row's item data,
    // type 4 the row position. Entry 0 of CatalogoAnalisis is skipped, so row 0 means entry 1, and
    // the row order must match the catalogue.
    if (m_tipoDato == 2)
        m_tipo = Catalogo().CodDNrd(short(m_cmbOpc->itemData(indice).toInt()));
    else if (m_tipoDato == 4 && size_t(indice + 1) < CatalogoAnalisis.size())
        m_tipo = CatalogoAnalisis[size_t(indice + 1)][0];
}

void frmNuevaFecha::aceptar()
{
    // Enter can trigger the default button while the date is still being typed. Moving the focus
    // and calling interpretText make date() return what is on screen.
    m_cmdDummy->setFocus();
    m_dtp1->interpretText();
    if (!BDnf)
        return;
    QString fecha;
    const short dia = CreaRegistroNuevaFecha(*BDnf, m_tipoDato, m_codProv, m_codTerm, m_codParc, m_campania, m_tipo,
                                             m_dtp1->date(), fecha);
    // No record came of it, so the dialog stays open with the focus on the date for another try.
    if (dia <= 0) {
        m_dtp1->setFocus();
        return;
    }
    m_dia = dia;
    m_fecha = fecha;
    accept();
}

// Esc arrives here as well as Cancelar, and clearing m_dia makes Mostrar return 0.
void frmNuevaFecha::reject()
{
    m_dia = 0;
    QDialog::reject();
}
