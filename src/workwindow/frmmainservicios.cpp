// What the working window offers the commands and panels that act on it.

#include "frmmain.h"

#include "core/listas_ventanas.h"
#include "model/arbolparcelas_ventanas.h"
#include "model/etiquetaparcela.h"
#include "model/llenaparcelas.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

void frmMain::LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta)
{
    m_selector->LeeNombresProvTerm(rellena, codigoPT, anio, etiqueta);
}

void frmMain::RecargaFichaParcela()
{
    cargaFichaActual(1);
}

// The parcel combo refilled for the current municipality and year, with its
// former text chosen again and no Click.
void frmMain::RellenaComboParcelas()
{
    // The selection supplies province, municipality, year and cycle, so the refill depends on the
    // selector being up to date.
    const ParcelaSeleccionada &s = m_selector->Seleccion();
    const QString texto = m_cmbParcelas->currentText();
    try {
        LlenaComboParcelas(m_bd, m_selector->Orden(), ListaDe(m_cmbParcelas), s.CodProvincia, s.CodTermino, s.Anio,
                           m_selector->SoloMarcadas(), s.Ciclo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    SeleccionaEnLista(true, m_cmbParcelas, texto, -1);
}

void frmMain::RellenaAnios()
{
    m_selector->RellenaAnios();
}

// Acts just when there are provinces and none is chosen. ProvinciaClick is called by hand so that
// the lists that hang from the province follow.
void frmMain::EligePrimeraProvincia()
{
    if (m_cmbProvincias->count() > 0 && m_cmbProvincias->currentIndex() < 0) {
        m_cmbProvincias->setCurrentIndex(0);
        m_selector->ProvinciaClick();
    }
}

void frmMain::ReconstruyeArbol(bool olvidaGrupo)
{
    m_arbol->ModoArbolClick();
    if (olvidaGrupo)
        m_arbol->OlvidaGrupo();
}

// The text shown in the combo may no longer match any entry once the label format changes. The
// label is therefore made anew from the table row that the current entry carries as data, and
// looked up after the refill.
void frmMain::CambiaEtiquetasParcelas()
{
    m_arbol->ConstruyeArbol();
    m_arbol->OlvidaGrupo();
    // -1 stands for no current parcel; the label then stays empty.
    const int fila = m_cmbParcelas->currentIndex() >= 0 ? m_cmbParcelas->currentData().toInt() : -1;
    const auto &tabla = TablaParcelasLista.A;
    QString etiqueta;
    if (fila >= 0 && fila < tabla.CodParcela.size())
        etiqueta = EtiquetaParcela(tabla.CodParcela.at(fila), tabla.Identificacion.value(fila));
    const ParcelaSeleccionada &s = m_selector->Seleccion();
    try {
        LlenaComboParcelas(m_bd, m_selector->Orden(), ListaDe(m_cmbParcelas), s.CodProvincia, s.CodTermino, s.Anio,
                           m_selector->SoloMarcadas(), s.Ciclo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    // ParcelaClick runs only when the lookup reports 1.
    if (SeleccionaEnLista(true, m_cmbParcelas, etiqueta, -1) == 1)
        m_selector->ParcelaClick();
}

// The tab bar counts from 0 and m_pestana from 1, so the first tab is 0 in one and 1 in the other.
// TabClick is skipped only when both agree.
void frmMain::EligePestaniaDatos()
{
    if (m_tbsDatos->currentIndex() != 0 || m_pestana != 1)
        TabClick(1);
}

// Without a parcel sheet, or with a number below 1, this returns false and leaves texto as it was.
bool frmMain::datoParcela(int noDato, QString &texto) const
{
    const HojaDatos *hoja = m_hojas[1].get();
    return hoja && noDato > 0 && hoja->LeeDato(noDato, texto);
}

QString frmMain::TextoCampoParcela(int noDato) const
{
    if (noDato < 1)
        return QString();
    QString texto;
    datoParcela(noDato, texto);
    return texto;
}

QStringList frmMain::PaginasFichaParcela() const
{
    const HojaDatos *hoja = m_hojas[1].get();
    return hoja ? hoja->Paginas() : QStringList();
}

// setChecked does not emit clicked, so the button's action is called here after its state is set.
void frmMain::FijaSoloMarcadas(bool pulsado)
{
    Boton(QStringLiteral("SoloMarcadas"))->setChecked(pulsado);
    ButtonClick(QStringLiteral("SoloMarcadas"));
}

void frmMain::SeleccionaCiclo(short ciclo)
{
    {
        // The block ends with the inner scope, and CicloClick then runs once, even when the index
        // did not change.
        const QSignalBlocker b(m_cmbCiclo);
        m_cmbCiclo->setCurrentIndex(ciclo);
    }
    CicloClick();
}

QString frmMain::ClaveNodoSeleccionado() const
{
    return ClaveNodo(m_trvParcelas->currentItem());
}

void frmMain::FijaModoArbol(short modo)
{
    m_arbol->FijaModo(modo);
    m_arbol->ModoArbolClick();
}

// A key without a node leaves the current node in place, and NodoSeleccionado still runs for it.
// The tree's signals are blocked meanwhile, so the node is not handled twice.
void frmMain::SeleccionaNodo(const QString &clave)
{
    if (QTreeWidgetItem *n = NodoArbol(m_trvParcelas, clave)) {
        const QSignalBlocker b(m_trvParcelas);
        m_trvParcelas->setCurrentItem(n);
    }
    if (QTreeWidgetItem *actual = m_trvParcelas->currentItem())
        m_arbol->NodoSeleccionado(actual);
}

// UpDwnClick(2) is called only while button 1 is hidden.
void frmMain::RecogeHistorial()
{
    if (m_cmdUpDwn[1]->isHidden())
        UpDwnClick(2);
}

bool frmMain::VistaExplotacion() const
{
    return Boton(QStringLiteral("EXPLOT"))->isChecked();
}

QString frmMain::TextoRegistroHoja(int hoja) const
{
    // The range is checked before indexing: 0 or 6 gives an empty text.
    const HojaDatos *h = hoja >= 1 && hoja <= 5 ? m_hojas[size_t(hoja)].get() : nullptr;
    return h ? h->TextoRegistro() : QString();
}

void frmMain::SeleccionaRegistroHoja(int hoja, const QString &texto)
{
    if (HojaDatos *h = Hoja(hoja))
        h->SeleccionaRegistro(texto);
}

void frmMain::MuestraTipoMuestreoActual()
{
    if (HojaDatos *h = Hoja(3))
        h->Reconstruye();
}
