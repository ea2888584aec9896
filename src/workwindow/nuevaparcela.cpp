/*
 * Opens new parcel-campaigns for one parcel or, through the group window, for several. The current
 * selection is copied into a DatosNuevaParcela, which the wizard receives and may change; from
 * then on its fields, and not the selection, decide what is written. The row and any copied data
 * go through one transaction, and afterwards the window's combos are moved to the result. The
 * checks come first, so a refused command leaves the database untouched.
 */
#include "nuevaparcela.h"

#include "mantenimientoparcelas.h"
#include "ventanatrabajo.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "model/datosparcela.h"
#include "model/parcelacampania.h"
#include "model/parcelas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QDate>

#include <exception>

using namespace Globales;

NuevaParcela::NuevaParcela(VentanaTrabajo &ventana, MantenimientoParcelas &mantenimiento)
    : m_v(ventana), m_mant(mantenimiento)
{
}

bool NuevaParcela::Disponible(int indice)
{
    if (indice == 2)
        return !Ventanas().MultiParcelas.Vacia();
    return !Ventanas().AsistenteNuevaParcela.Vacia();
}

void NuevaParcela::NuevaParcelaCampania()
{
    // The availability test stands first so that the password is not asked for a window that
    // cannot open.
    if (!Disponible(0) || !PuertaClaveBD())
        return;
    short modo = 0;
    AbreNuevaCampaniaParcela(modo);
}

void NuevaParcela::NuevaCampania(int indice)
{
    if (!Disponible(indice))
        return;
    // An unlocked sheet has to be locked before the selection moves; when Bloquea() refuses, the
    // command stops and the sheet stays as it is.
    if (m_v.Desbloqueada() && !m_v.Bloquea())
        return;
    if (m_v.Seleccion().Vacia()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    if (!PuertaClaveBD())
        return;
    if (indice == 1) {
        short modo = 2;
        AbreNuevaCampaniaParcela(modo);
    } else {
        const ParcelaSeleccionada sel = m_v.Seleccion();
        short modo = 1;
        const short r = Ventanas().MultiParcelas(m_v.Bd(), modo, sel.Provincia, sel.Termino, QString(),
                                                       QString(), sel.Campania, QString());
        if (r == 99 && AbreOperadorPI)
            AbreOperadorPI();
    }
    // The selection is read again because AbreNuevaCampaniaParcela may have moved it to the new
    // campaign. The move also runs after a cancelled wizard and then reselects the same
    // parcel-campaign.
    const ParcelaSeleccionada ahora = m_v.Seleccion();
    m_v.IrAParcela(true, ahora.Provincia, ahora.Termino, ahora.Campania, QString(), QString(), ahora.TextoParcela);
}

void NuevaParcela::AbreNuevaCampaniaParcela(short &modo)
{
    BDatos &bd = m_v.Bd();
    const ParcelaSeleccionada sel = m_v.Seleccion();
    // Kept apart from d.Anio, which the wizard may change: the enclosures are copied from this
    // year to that one.
    const short anioOrigen = sel.Anio;
    const short anioHoy = short(QDate::currentDate().year());

    DatosNuevaParcela d;
    d.Provin = sel.Provincia;
    d.CodProvin = sel.CodProvincia;
    d.Termin = sel.Termino;
    d.CodTermin = sel.CodTermino;
    // With 2019 selected, mode 0 proposes 2019 and mode 2 replaces it below with the current year;
    // without a selected year both propose the current one.
    d.Anio = sel.Anio > 0 ? sel.Anio : anioHoy;
    d.Parcel = sel.TextoParcela;
    d.Mode = modo;
    bool conOrigen = false;
    if (modo == 2) {
        d.Anio = anioHoy;
        d.CodParc = sel.CodParcela;
        try {
            d.Identif = LeeDatoParcela(bd, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela,
                                       QStringLiteral("DATO1"));
            d.DevCodTCat = LeeDatoParcela(bd, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela,
                                          QStringLiteral("TERMCATAS"));
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description());
            return;
        }
        if (NoDatoTitular > 0)
            d.TitularNP = m_v.TextoCampoParcela(NoDatoTitular);
        if (NoDatoCifNifTitular > 0)
            d.CifNifTitularNP = m_v.TextoCampoParcela(NoDatoCifNifTitular);
        // PegaFichaParcela later pastes from this origin. It is set only when the wizard is opened
        // in mode 2, so a wizard opened in mode 0 and switched to 2 copies nothing.
        m_mant.FijaOrigenCopia(sel.CodigoPT, sel.Anio);
        conOrigen = true;
    }

    if (Ventanas().AsistenteNuevaParcela(bd, d) == 0)
        return;
    modo = d.Mode;

    const QString tipo = d.DevCodTCat.trimmed().isEmpty() ? QStringLiteral("PNC") : QStringLiteral("PCC");
    // Built after the wizard from its answers, for example "28-079-15" for province 28,
    // municipality 079 and parcel 15.
    const QString codigoPT = d.CodProvin + QLatin1Char('-') + d.CodTermin + QLatin1Char('-') + d.CodParc;
    short anadida = 0;
    try {
        EnTransaccion(bd, [&] {
            anadida = CreaParcelaCampania(bd, d.CodProvin, d.CodTermin, d.Anio, d.CodParc, d.Identif, d.DevCodTCat,
                                          tipo, 1, d.TitularNP, d.CifNifTitularNP, d.NewCultivo, d.NewCultDura);
            // A new campaign takes over the parcel data and the enclosures of
            // the campaign it started from; what it was opened with (the
            // production system) stays where that campaign holds nothing.
            if (anadida == 1 && d.Mode == 2 && conOrigen) {
                // The paste reports failure by its return value; only an exception leaves the
                // transaction, so the failure is turned into one and the new row is not kept.
                QString error;
                if (!m_mant.PegaFichaParcela(codigoPT, d.Anio, &error, true))
                    throw ErrorBD(ErrorBD::ErrorGeneral, error);
                CopiaRecintosParcela(bd, codigoPT, anioOrigen, d.Anio);
            }
        });
    } catch (const std::exception &e) {
        const auto *ebd = dynamic_cast<const ErrorBD *>(&e);
        Mensajes::MsgBox(QStringLiteral("No se ha podido abrir la campaña ") + QString::number(d.Anio)
                         + QStringLiteral(" de la parcela ") + d.CodParc + QStringLiteral(": ")
                         + (ebd ? ebd->Description() : QString::fromUtf8(e.what())) + QStringLiteral("\r")
                         + QStringLiteral("No se ha creado ningún dato."));
        return;
    }

    // In mode 2 an unadded row is not an error: the user is told and still taken to the campaign.
    // In the other modes there is nothing to show, so the command ends.
    if (anadida != 1) {
        if (d.Mode != 2) {
            Mensajes::MsgBox(QStringLiteral("No se ha podido dar de alta la parcela ") + d.CodParc
                                 + QStringLiteral(" en la campaña ") + QString::number(d.Anio),
                             Mensajes::vbExclamation);
            return;
        }
        Mensajes::MsgBox(QStringLiteral("Ya está abierta esa campaña para esta parcela"), Mensajes::vbInformation);
    }
    const QString campania = EtiquetaCampania(QString::number(d.Anio));
    if (d.Mode == 1)
        m_v.ReconstruyeArbol(true);
    m_v.RellenaAnios();
    // The empty last argument makes the parcel text come from the code and the identification.
    m_v.IrAParcela(true, d.Provin, d.Termin, campania, d.CodParc, d.Identif, QString());
    m_v.EligePestaniaDatos();
}
