// What the working window offers the commands and panels that act on it.

#include "frmmain.h"

#include "core/estado.h"
#include "core/listas.h"
#include "model/arbolparcelas.h"
#include "model/etiquetaparcela.h"
#include "model/llenaparcelas.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaparcela.h"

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
    const ParcelaSeleccionada &s = m_selector->Seleccion();
    const QString texto = m_cmbParcelas->currentText();
    try {
        LlenaComboParcelas(m_bd, m_selector->Orden(), m_cmbParcelas, s.CodProvincia, s.CodTermino, s.Anio,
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

void frmMain::CambiaEtiquetasParcelas()
{
    m_arbol->ConstruyeArbol();
    m_arbol->OlvidaGrupo();
    const int fila = m_cmbParcelas->currentIndex() >= 0 ? m_cmbParcelas->currentData().toInt() : -1;
    const auto &tabla = TablaParcelasLista.A;
    QString etiqueta;
    if (fila >= 0 && fila < tabla.CodParcela.size())
        etiqueta = EtiquetaParcela(tabla.CodParcela.at(fila), tabla.Identificacion.value(fila));
    const ParcelaSeleccionada &s = m_selector->Seleccion();
    try {
        LlenaComboParcelas(m_bd, m_selector->Orden(), m_cmbParcelas, s.CodProvincia, s.CodTermino, s.Anio,
                           m_selector->SoloMarcadas(), s.Ciclo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    if (SeleccionaEnLista(true, m_cmbParcelas, etiqueta, -1) == 1)
        m_selector->ParcelaClick();
}

void frmMain::EligePestaniaDatos()
{
    if (m_tbsDatos->currentIndex() != 0 || m_pestana != 1)
        TabClick(1);
}

const QLineEdit *frmMain::cajaParcela(int noDato) const
{
    auto *hoja = dynamic_cast<frmHojaParcela *>(m_hojas[1].get());
    return hoja && noDato > 0 ? hoja->Campos().Valor(noDato) : nullptr;
}

QString frmMain::TextoCampoParcela(int noDato) const
{
    if (noDato < 1)
        return QString();
    if (const auto *caja = cajaParcela(noDato))
        return caja->text();
    return QString();
}

QStringList frmMain::PaginasFichaParcela() const
{
    QStringList r;
    if (const auto *paginas = findChild<QTabBar *>(QStringLiteral("TabStrip1")))
        for (int i = 0; i < paginas->count(); ++i)
            r << paginas->tabText(i);
    return r;
}

void frmMain::FijaSoloMarcadas(bool pulsado)
{
    Boton(QStringLiteral("SoloMarcadas"))->setChecked(pulsado);
    ButtonClick(QStringLiteral("SoloMarcadas"));
}

void frmMain::SeleccionaCiclo(short ciclo)
{
    {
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

void frmMain::SeleccionaNodo(const QString &clave)
{
    if (QTreeWidgetItem *n = NodoArbol(m_trvParcelas, clave)) {
        const QSignalBlocker b(m_trvParcelas);
        m_trvParcelas->setCurrentItem(n);
    }
    if (QTreeWidgetItem *actual = m_trvParcelas->currentItem())
        m_arbol->NodoSeleccionado(actual);
}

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
    const auto *c = findChild<QComboBox *>(QStringLiteral("cmbFechas%1").arg(hoja));
    return c ? c->currentText() : QString();
}

void frmMain::SeleccionaRegistroHoja(int hoja, const QString &texto)
{
    auto *c = findChild<QComboBox *>(QStringLiteral("cmbFechas%1").arg(hoja));
    if (!c || c->count() == 0)
        return;
    SeleccionaEnLista(true, c, texto, short(c->count() - 1));
    // The sheet loads the record on the combo's choice.
    emit c->activated(c->currentIndex());
}

void frmMain::MuestraTipoMuestreoActual()
{
    if (HojaDatos *h = Hoja(3))
        h->Reconstruye();
}
