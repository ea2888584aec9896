// Decision sets of the seasonal graph window.

#include "graph/frmgraficas.h"

#include "core/basesdatos.h"
#include "core/listas_ventanas.h"
#include "core/valortabla.h"
#include "graph/curvasdecision.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/datosparcela.h"

#include <QComboBox>

#include <stdexcept>

// The window's lists and curves as a decision set uses them.
class PasosVentanaDecision : public PasosDecision
{
public:
    // Copies the campaign and parcel texts on entry, because the steps below move both lists and
    // VuelveACampania needs the texts to put them back.
    explicit PasosVentanaDecision(frmGraficas &Ventana)
        : w(Ventana), m_campania(Ventana.m_cmbAnios->currentText()), m_parcela(Ventana.m_cmbParcelas->currentText())
    {
    }

    void ListaMuestreos() override
    {
        // When the window already holds type 3 the switch is skipped, so tipoDatos() does not run
        // again over lists that are already in place.
        if (w.m_sel.TipoDatos == 3)
            return;
        w.m_cmbTipoDatos->setCurrentIndex(0);
        w.tipoDatos();
    }
    short EligeCampania(const QString &Campania) override
    {
        // The campaign goes first, since its handler runs before the parcel is looked up in the
        // list. A campaign that is found without the parcel gives 0, and the campaign list has
        // moved by then; VuelveACampania brings it back.
        const short r = elige(w.m_cmbAnios, Campania, &frmGraficas::campania);
        if (r != 1)
            return r;
        // Another parcel is never drawn in the parcel's place.
        return elige(w.m_cmbParcelas, m_parcela, &frmGraficas::parcela) == 1 ? 1 : 0;
    }
    void VuelveACampania() override
    {
        // Same order as in EligeCampania: the campaign and its handler first, then the parcel.
        elige(w.m_cmbAnios, m_campania, &frmGraficas::campania);
        elige(w.m_cmbParcelas, m_parcela, &frmGraficas::parcela);
    }
    short EligeMuestreo(short NoMuestreo) override
    {
        const auto &catalogo = Globales::CatalogoMuestreos;
        // Entry 0 of the catalogue is refused as well as anything past its end: with 10 entries, 1
        // to 9 pass. Column 1 holds the text that is searched for in the list.
        if (NoMuestreo < 1 || NoMuestreo >= int(catalogo.size()))
            return 0;
        return elige(w.m_cmbMuestreos, catalogo[size_t(NoMuestreo)][1], &frmGraficas::muestreo);
    }
    bool EligeDato(short NoDato) override
    {
        if (NoDato >= int(w.m_defMuestreo.size()) || !w.m_defMuestreo[size_t(NoDato)].Definido)
            return false;
        // The row is found by the number stored as item data, so a defined datum that the list
        // does not offer at the moment gives false and leaves the choice as it was.
        const int i = w.m_cmbDatos->findData(int(NoDato));
        if (i < 0)
            return false;
        w.m_cmbDatos->setCurrentIndex(i);
        w.dato();
        return true;
    }
    void AnadeCurvaMuestreo(short NoMuestreo, short NoDato, short DeAnio) override
    {
        w.anadeCurvaMuestreo(NoMuestreo, NoDato, false, DeAnio);
    }
    short EligeEstacion() override { return elige(w.m_cmbEstac, w.m_sel.EstacionParcela, &frmGraficas::estacion); }
    short EligeAnioEstacion(const QString &Anio) override
    {
        return elige(w.m_cmbAnioEstac, Anio, &frmGraficas::anioEstacion);
    }
    bool EligeDatoClima(short Indice) override
    {
        // Indice counts from 1 while list rows count from 0, so 4 selects row 3. It must also fit
        // the definitions, which are indexed by the same number without the shift.
        if (Indice < 1 || Indice > w.m_cmbDClima->count() || Indice >= int(w.m_defClima.size()))
            return false;
        w.m_cmbDClima->setCurrentIndex(Indice - 1);
        return true;
    }
    void AnadeCurvaClima(short Indice) override { w.anadeCurvaClima(Indice, false); }
    short EligeOperacion(const QString &Codigo) override
    {
        // Without a catalogue, or with a code it does not know (Desc1DCod throws out_of_range),
        // the operation counts as not found instead of ending the drawing.
        if (!Globales::CatalogoOPC)
            return 0;
        QString texto;
        try {
            texto = Globales::CatalogoOPC->Desc1DCod(Codigo);
        } catch (const std::out_of_range &) {
            return 0;
        }
        // With no handler passed, a successful choice only moves the list.
        return elige(w.m_cmbOpc, texto, nullptr);
    }
    short AnadeSerieOperaciones() override { return w.anadeSerieOperaciones(); }
    QString DatoParcela(short NoDato) override
    {
        // Uses the codes that m_sel holds at the moment of the call, not those on entry. The
        // number becomes part of the column name: 7 reads DATO7.
        const SeleccionGrafica &s = w.m_sel;
        return LeeDatoParcela(*w.BDg, s.CodProvinciaSel, s.CodTerminoSel, s.AnioSel, s.CodParcelaSel,
                              QStringLiteral("DATO") + QString::number(NoDato));
    }
    int NumCurvas() const override { return int(w.m_g.Curvas.size()); }
    int NumSeries() const override { return int(w.m_g.SeriesOpc.size()); }

private:
    // An exact choice that leaves the list as it was when the text is
    // missing; the list's handler runs when it is found.
    short elige(QComboBox *lista, const QString &texto, void (frmGraficas::*manejador)())
    {
        const short r = SeleccionaEnLista(true, lista, texto, -1);
        if (r == 1 && manejador)
            (w.*manejador)();
        return r;
    }

    frmGraficas &w;
    const QString m_campania;
    const QString m_parcela;
};

// Clears the graph, lets DibujaDecision drive the window through PasosVentanaDecision, and then
// writes the header from what the lists show at the end.
void frmGraficas::curvasDecision(const QString &Decision)
{
    const std::vector<FilaDecision> filas = LeeFilasDecision(Globales::BDAux, Decision);
    m_g.MesIni = 1;
    m_g.MesFin = 12;
    borraGraficas();
    // A copy, because the steps run the window's handlers, which work on m_sel itself, while
    // DibujaDecision needs the starting selection unchanged.
    const SeleccionGrafica inicio = m_sel;
    PasosVentanaDecision pasos(*this);
    const QString parcela = DibujaDecision(filas, inicio, pasos);
    const QString especie = LeeValorTabla(Globales::BDAux, QStringLiteral("B_DECISIONES"), QStringLiteral("DECISION"),
                                          Decision, QString(), QString(), 0, QStringLiteral("ESPECIE"));
    CabeceraDecision(m_g.Cabeceras, m_cmbDecisiones->currentText(), especie, parcela, m_cmbTerminos->currentText(),
                     m_cmbParcelas->currentText(), m_cmbAnios->currentText());
    dibujaCabecera();
}
