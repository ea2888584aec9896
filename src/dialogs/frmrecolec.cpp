/*
 * Shows the harvests of one parcel-campaign in an upper list and their totals in a lower one.
 * Mostrar sets up the columns from the open crop, sizes the window, has llena read and compute the
 * rows, and then runs the dialog modally. Both lists use the same column widths, so each total
 * stands under its figures. Sizes are kept in twips and turned into pixels where a widget is
 * placed; resizeEvent lays the window out again at every change of size.
 */
#include "frmrecolec.h"

#include "resumenrecolec.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/datosparcela.h"
#include "platform/aplicacion.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include <exception>

using namespace Globales;

namespace {

constexpr int AnchoColumna = 1650;
constexpr int ArribaLista = 120;
// Comes to 840 twips: the 1785 reserved below the upper list, less 420 and 405 for the button's
// strip and 120 of margin.
constexpr int AltoTotales = 1785 - 420 - 405 - 120;

QTreeWidget *Lista(QWidget *padre)
{
    auto *l = new QTreeWidget(padre);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setStretchLastSection(false);
    return l;
}

} // namespace

frmRecolec::frmRecolec(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowTitle(QStringLiteral("Recolección"));
    m_lvwRecolec = Lista(this);
    m_lvwTotales = Lista(this);
    m_cmdAceptar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cmdAceptar->setDefault(true);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmRecolec::Mostrar(const QString &CodigoPT, short AnioC)
{
    // The titles depend on the crop and the surface unit, so they are asked for on each call and
    // not in the constructor.
    const QStringList titulos = TitulosRecolec(NoCultivoActual, UnidadSuperficie);
    const QStringList titulosTotal = TitulosTotalRecolec(NoCultivoActual, UnidadSuperficie);
    // Both lists share their column widths: at least 1650 twips, wider where
    // a title would be cut.
    QList<int> anchos;
    int ancho = 0;
    for (int c = 0; c < titulos.size(); ++c) {
        const QFontMetrics fm = m_lvwRecolec->header()->fontMetrics();
        // value(c) gives an empty text where the totals have fewer titles, so only the harvest
        // title counts there. The 24 added are pixels of padding: a title of 130 pixels asks for
        // 154.
        const int texto = std::max(fm.horizontalAdvance(titulos.at(c)), fm.horizontalAdvance(titulosTotal.value(c)));
        anchos << std::max(PixelesDeTwips(AnchoColumna), texto + 24);
        ancho += anchos.last();
    }
    for (QTreeWidget *l : {m_lvwRecolec, m_lvwTotales}) {
        const QStringList &t = l == m_lvwRecolec ? titulos : titulosTotal;
        l->setColumnCount(int(t.size()));
        l->setHeaderLabels(t);
        for (int c = 0; c < t.size(); ++c) {
            // anchos has one entry per harvest title, so the totals list must not have more
            // columns than the harvest list.
            l->setColumnWidth(c, anchos.at(c));
            l->headerItem()->setTextAlignment(c, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    resize(std::max(ancho + PixelesDeTwips(2 * 120 + 300), PixelesDeTwips(6000)), PixelesDeTwips(5400));
    setMinimumSize(PixelesDeTwips(QSize(4000, 2500)));
    llena(CodigoPT, AnioC);
    exec();
}

void frmRecolec::llena(const QString &CodigoPT, short AnioC)
{
    m_lvwRecolec->clear();
    m_lvwTotales->clear();
    if (!BD)
        return;
    QString superficie;
    // The parcel's own surface is read only if the crop's second column totals by it and a surface
    // field is configured. If the reading fails, superficie stays empty and the harvests are still
    // listed.
    if (MapaRecolecCultivo(NoCultivoActual)[1].Total == QLatin1String("SUPERFPARC") && NoDatoSuperficie > 0) {
        try {
            superficie = LeeDatoParcelaCodPT(*BD, CodigoPT, AnioC, QStringLiteral("DATO") + QString::number(NoDatoSuperficie));
        } catch (const std::exception &) {
        }
    }
    const ResumenRecolec r = CalculaRecolec(NoCultivoActual, LeeFilasRecolec(*BD, CodigoPT, AnioC), superficie);
    auto anade = [](QTreeWidget *lista, const QStringList &celdas) {
        auto *item = new QTreeWidgetItem(lista, celdas);
        for (int c = 1; c < celdas.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    };
    anade(m_lvwTotales, r.Total);
    for (const QStringList &linea : r.Lineas)
        anade(m_lvwRecolec, linea);
}

void frmRecolec::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const int alto = TwipsDePixeles(height());
    const int ancho = TwipsDePixeles(width());
    if (alto < 1500)
        return;
    // At 5400 twips of height the harvest list gets 5400 - 120 - 30 - 1785 = 3465; the totals and
    // the button keep their heights, so this list takes up the whole change.
    const int altoLista = std::max(0, alto - ArribaLista - 30 - 1785);
    m_lvwRecolec->setGeometry(PixelesDeTwips(120, ArribaLista, ancho - 240, altoLista));
    const int arribaTotales = ArribaLista + altoLista + 30;
    m_lvwTotales->setGeometry(PixelesDeTwips(120, arribaTotales, ancho - 240, AltoTotales));
    m_cmdAceptar->setGeometry(PixelesDeTwips(ancho - 120 - 1500, alto - 420 - 60, 1500, 405));
}
