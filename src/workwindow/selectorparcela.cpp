/*
 * Keeps the selection combos and m_sel in step. Each handler copies its combo's choice into m_sel,
 * fills the next list and picks an entry there through elige, which runs the next handler, until
 * the last link asks the client to load. m_orden decides whether campaigns or parcels come first.
 * m_cascada cuts the chain while several combos are being set, and m_restaurando marks the way
 * back after a sheet could not be saved.
 */
#include "selectorparcela.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/etiquetaparcela.h"
#include "model/llenalugares.h"
#include "model/llenaparcelas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace Globales;

namespace {
// A filler's database error is told and the chain goes on with what it has.
template <typename F> void llena(F &&f)
{
    try {
        f();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
}
} // namespace

SelectorParcela::SelectorParcela(BDatos &bd, const Combos &combos, ClienteSelector &cliente)
    : m_bd(bd), m_c(combos), m_cliente(cliente)
{
}

QString SelectorParcela::CodigoTermino(int n)
{
    // Padding by adding 1000 and cutting from the right: -5 becomes 1005 and then "-05", while 7
    // becomes 1007 and then "007".
    if (n < 0)
        return QStringLiteral("-") + QString::number(1000 - n).right(2);
    return QString::number(n + 1000).right(3);
}

short SelectorParcela::AnioDeCampania(const QString &texto)
{
    if (texto == QLatin1String("MEDIAS"))
        return 1111;
    // Text that does not begin with a number gives 0, since toInt returns 0 on failure.
    return short(texto.left(4).trimmed().toInt());
}

short SelectorParcela::elige(QComboBox *combo, const QString &texto, short defecto,
                             void (SelectorParcela::*handler)())
{
    const int antes = combo->currentIndex();
    const short r = SeleccionaEnLista(true, combo, texto, defecto);
    // Only a changed index runs the handler. Callers that need it for an entry already shown must
    // call it themselves, as IrAParcela does.
    if (r != -1 && combo->currentIndex() != antes && handler)
        (this->*handler)();
    return r;
}

void SelectorParcela::llenaAnios(bool conParcela)
{
    llena([&] {
        LlenaComboAnios(m_bd, ListaDe(m_c.Anios), m_sel.CodProvincia, m_sel.CodTermino,
                        conParcela ? m_sel.CodParcela : QString(), true, m_soloMarcadas, m_sel.Ciclo);
    });
}

void SelectorParcela::llenaParcelas(bool delAnio)
{
    llena([&] {
        // The year is read from m_sel, so SeleccionaAnio has to store it before filling the
        // parcels.
        LlenaComboParcelas(m_bd, delAnio ? 1 : 0, ListaDe(m_c.Parcelas), m_sel.CodProvincia, m_sel.CodTermino, m_sel.Anio,
                           m_soloMarcadas, m_sel.Ciclo);
    });
}

void SelectorParcela::ProvinciaClick()
{
    m_cliente.CierraListas();
    const int i = m_c.Provincias->currentIndex();
    if (i < 0)
        return;
    m_sel.CodProvincia = RellenaCeros(short(m_c.Provincias->itemData(i).toInt()), 2);
    llena([&] {
        LlenaComboTerminosParc(m_bd, ListaDe(m_c.Terminos), m_sel.CodProvincia, 0, QStringLiteral("SICONDATOS"),
                               m_soloMarcadas, m_sel.Ciclo);
    });
    m_sel.Provincia = m_c.Provincias->currentText();
    if (m_c.Terminos->count() > 0) {
        {
            const QSignalBlocker b(m_c.Terminos);
            m_c.Terminos->setCurrentIndex(0);
        }
        // Called even with the cascade off; TerminoClick then refills its next list and stops
        // there.
        TerminoClick();
    }
}

void SelectorParcela::TerminoClick()
{
    m_cliente.CierraListas();
    const int i = m_c.Terminos->currentIndex();
    if (i < 0)
        return;
    m_sel.CodTermino = CodigoTermino(m_c.Terminos->itemData(i).toInt());
    m_sel.Termino = m_c.Terminos->currentText();
    if (m_orden == 1) {
        llenaAnios(false);
        if (m_cascada)
            elige(m_c.Anios, m_sel.Campania, 0, &SelectorParcela::SeleccionaAnio);
    } else {
        llenaParcelas(false);
        if (m_cascada && m_c.Parcelas->count() > 0) {
            {
                const QSignalBlocker b(m_c.Parcelas);
                // Clearing the index first makes elige see a change even when it lands on entry 0;
                // otherwise ParcelaClick might not run.
                m_c.Parcelas->setCurrentIndex(-1);
            }
            elige(m_c.Parcelas, QString(), 0, &SelectorParcela::ParcelaClick);
        }
    }
}

void SelectorParcela::SeleccionaAnio()
{
    m_cliente.CierraListas();
    const short anioAnterior = m_sel.Anio;
    const bool desbloquear = !m_restaurando && m_cliente.Desbloqueada();
    // Only sheet 4 is locked at this point. For other sheets in campaign-first order, ParcelaClick
    // does the locking when the chain reaches it.
    if (desbloquear && m_cliente.HojaActual() == 4 && !m_cliente.Bloquea()) {
        restauraCargada();
        return;
    }
    // While this flag is false CampaniaArbolClick returns at once, so matching the tree's combo to
    // the chosen campaign does not count as a user's choice.
    m_guardaCampania = false;
    SeleccionaEnLista(true, m_c.CampaniaArbol, m_c.Anios->currentText(), m_c.CampaniaArbol->count() ? 0 : -1);
    m_guardaCampania = true;

    m_sel.Anio = AnioDeCampania(m_c.Anios->currentText());
    if (m_sel.Anio != anioAnterior)
        m_cliente.ReconstruyeArbol();
    if (m_c.CampAzucar)
        m_c.CampAzucar->setText(QStringLiteral("Campaña azucarera: ")
                                + EtiquetaCampania(QString::number(m_sel.Anio + 1)));
    m_sel.Campania = m_c.Anios->currentText();

    // In parcel-first order the campaign is the last link, so the load happens here. In the other
    // order the parcel text is saved before the refill, to find the same parcel again in the new
    // list.
    if (m_c.Anios->currentIndex() < 0 || m_orden == -1) {
        CargaParcelaActual();
    } else {
        const QString parcela = m_c.Parcelas->currentText();
        llenaParcelas(true);
        if (!m_cascada)
            return;
        elige(m_c.Parcelas, parcela, 0, &SelectorParcela::ParcelaClick);
    }
    if (desbloquear)
        m_cliente.Desbloquea();
}

void SelectorParcela::ParcelaClick()
{
    const int i = m_c.Parcelas->currentIndex();
    if (i < 0)
        return;
    m_cliente.CierraListas();
    bool desbloquear = false;
    if (!m_restaurando && m_cliente.Desbloqueada()) {
        // When the open sheet cannot be saved, the combos return to the loaded parcel before m_sel
        // takes anything from the new choice.
        if (!m_cliente.Bloquea()) {
            restauraCargada();
            return;
        }
        desbloquear = true;
    }
    // The item datum is a row of the shared table TablaParcelasLista, not the code itself, so that
    // table has to match the combo's current list. A row outside it gives an empty code.
    const int fila = m_c.Parcelas->itemData(i).toInt();
    const QStringList &codigos = TablaParcelasLista.A.CodParcela;
    m_sel.CodParcela = fila >= 0 && fila < codigos.size() ? codigos.at(fila) : QString();
    m_sel.TextoParcela = m_c.Parcelas->currentText();
    m_sel.CodigoPT = m_sel.CodProvincia + QLatin1Char('-') + m_sel.CodTermino + QLatin1Char('-') + m_sel.CodParcela;

    // Campaign-first, the parcel ends the chain and is loaded here; parcel-first, its campaigns
    // are listed and SeleccionaAnio does the load.
    if (m_orden == 1) {
        CargaParcelaActual();
        m_cliente.SincronizaArbol(m_sel.CodigoPT);
    } else {
        llenaAnios(true);
        if (!m_cascada)
            return;
        elige(m_c.Anios, m_sel.Campania, 0, &SelectorParcela::SeleccionaAnio);
    }
    if (desbloquear)
        m_cliente.Desbloquea();
    m_cliente.TrasElegirParcela();
}

void SelectorParcela::CargaParcelaActual()
{
    if (!m_cascada)
        return;
    m_cliente.CargaParcelaActual();
}

void SelectorParcela::AnotaCarga(const QString &nombreParcela)
{
    // The current record becomes the previous one before it is overwritten. The back button is
    // enabled once a previous record with a parcel name exists.
    m_anterior = m_actual;
    if (!m_anterior.NombreParcela.isEmpty() && m_c.HistParc)
        m_c.HistParc->setEnabled(true);
    m_actual = {m_c.Provincias->currentText(), m_c.Terminos->currentText(), nombreParcela, m_sel.CodParcela,
                m_c.Anios->currentText()};
    m_sel.NombreParcela = nombreParcela;
    // Copied after NombreParcela is set, so that restauraCargada gives back the complete
    // selection.
    m_cargada = m_sel;
}

void SelectorParcela::HistParcClick()
{
    // A copy, because the load started by IrAParcela leads to AnotaCarga, which overwrites
    // m_anterior. After A and then B, one press shows A and the next shows B again.
    const RegistroHistorial a = m_anterior;
    IrAParcela(false, a.Provincia, a.Termino, a.Campania, a.CodParcela, a.NombreParcela, QString());
}

void SelectorParcela::IrAParcela(bool rellena, const QString &provincia, const QString &termino,
                                 const QString &campania, const QString &codParcela, const QString &nombreParcela,
                                 const QString &textoParcela)
{
    if (rellena) {
        llena([&] {
            LlenaComboProvinciasParc(m_bd, ListaDe(m_c.Provincias), 0, true, m_soloMarcadas, m_sel.Ciclo);
        });
        if (m_c.Provincias->count() == 0) {
            m_c.Terminos->clear();
            m_c.Anios->clear();
            m_c.Parcelas->clear();
            return;
        }
    }
    // With the cascade off, the intermediate choices only fill lists and nothing is loaded on the
    // way. The province "-~-" leaves it as it was.
    if (provincia != QLatin1String("-~-"))
        m_cascada = false;
    if (provincia != m_c.Provincias->currentText() || m_c.Provincias->currentIndex() < 0)
        elige(m_c.Provincias, provincia, 0, &SelectorParcela::ProvinciaClick);
    if (termino != m_c.Terminos->currentText() || m_c.Terminos->currentIndex() < 0)
        elige(m_c.Terminos, termino, 0, &SelectorParcela::TerminoClick);
    const QString texto = textoParcela.isEmpty() ? EtiquetaParcela(codParcela, nombreParcela) : textoParcela;
    // During a restore the cascade stays off for the last choice too, so the combos move without
    // loading.
    const bool carga = !m_restaurando;
    if (m_orden == -1) {
        elige(m_c.Parcelas, texto, 0, &SelectorParcela::ParcelaClick);
        m_cascada = carga;
        // elige would see no change for a campaign already shown and skip the handler, so it is
        // called directly; the parcel in the other branch is treated the same way.
        if (m_c.Anios->currentIndex() >= 0 && m_c.Anios->currentText() == campania)
            SeleccionaAnio();
        else
            elige(m_c.Anios, campania, 0, &SelectorParcela::SeleccionaAnio);
    } else {
        elige(m_c.Anios, campania, 0, &SelectorParcela::SeleccionaAnio);
        m_cascada = carga;
        if (!texto.isEmpty() && m_c.Parcelas->currentIndex() >= 0 && m_c.Parcelas->currentText() == texto)
            ParcelaClick();
        else
            elige(m_c.Parcelas, texto, 0, &SelectorParcela::ParcelaClick);
    }
    rellenaAnios(false);
    m_cascada = true;
}

// The open sheet could not be saved: the combos go back to the
// parcel-campaign on the sheets, and nothing is loaded.
void SelectorParcela::restauraCargada()
{
    if (m_restaurando)
        return;
    // While set, the handlers do not ask for the lock again, which has just failed, and IrAParcela
    // loads nothing.
    m_restaurando = true;
    const ParcelaSeleccionada cargada = m_cargada;
    const RegistroHistorial actual = m_actual;
    IrAParcela(false, actual.Provincia, actual.Termino, actual.Campania, actual.CodParcela, actual.NombreParcela,
               cargada.TextoParcela);
    // Put back last, because the handlers have overwritten its fields while the combos moved.
    m_sel = cargada;
    m_restaurando = false;
}

void SelectorParcela::LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta)
{
    // The key is cut by position: "28-079-15" gives province "28" and municipality "079".
    IrAParcela(rellena, NombreProvincia(codigoPT.left(2)), NombreTermino(codigoPT.left(2), codigoPT.mid(3, 3)), EtiquetaCampania(QString::number(anio)), QString(), QString(), etiqueta);
}

void SelectorParcela::RellenaAnios()
{
    rellenaAnios(true);
}

void SelectorParcela::rellenaAnios(bool siempre)
{
    m_guardaCampania = false;
    const quint64 version = m_bd.VersionDatos();
    // Version 0 never counts as up to date, so the list is then read each time.
    if (siempre || version == 0 || version != m_versionAnios || m_c.CampaniaArbol->count() == 0) {
        llena([&] {
            LlenaComboAniosMedias(m_bd, ListaDe(m_c.CampaniaArbol), QString(), QString(), QString(), true, false, true,
                                  0);
        });
        m_versionAnios = version;
    }
    SeleccionaEnLista(true, m_c.CampaniaArbol, m_c.Anios->currentText(), m_c.CampaniaArbol->count() ? 0 : -1);
    // The flag starts false, so choices in the tree's campaign combo are ignored until a first
    // fill or campaign choice has set it.
    m_guardaCampania = true;
}

void SelectorParcela::CampaniaArbolClick()
{
    const short anio = AnioDeCampania(m_c.CampaniaArbol->currentText());
    if (anio == m_sel.Anio || !m_guardaCampania)
        return;
    Mensajes::MsgBox(QStringLiteral("Cambio de campaña "));
    LeeNombresProvTerm(true, LeePrimerCodigoPT(m_bd, anio), anio, QString());
    m_cliente.CampaniaArbolCambiada();
}

void SelectorParcela::CambiaOrden()
{
    if (m_c.Provincias->currentIndex() < 0)
        return;
    m_orden = short(-m_orden);
    const QString parcela = m_c.Parcelas->currentText();
    const QString campania = m_c.Anios->currentText();
    // Texts are saved first because the refill changes the combos. With the cascade off
    // TerminoClick fills just the first list of the new order; IrAParcela then selects the saved
    // campaign and parcel and turns the cascade on again.
    m_cascada = false;
    TerminoClick();
    IrAParcela(false, m_sel.Provincia, m_sel.Termino, campania, QString(), QString(), parcela);
}
