/*
 * Fills the drop-down list that belongs to a datum of a parcel or of an operation. AccionParcela
 * and AccionOPC turn the numeric code of the datum into an action, and a switch sends each action
 * to the filler for its table. Many codes carry a second number as an offset from a base such as
 * 100, 300 or 700, which is subtracted to find the datum or group to read. Codes without a list
 * here return 0.
 */
#include "listasdatos.h"

#include "entradadatos.h"

#include "core/clima.h"
#include "core/cultivoactual.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "model/llenalistas.h"
#include "model/llenaparcelas.h"
#include "model/llenavalores.h"
#include "model/sqlmodelo.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"


using namespace Globales;

namespace {

// The value list of an operation datum: Z_DATOS_OPC of the type and datum.
short ValoresOPC(BDatos &BD, ControlLista &lista, const QString &tipo, int dato, bool anadir)
{
    return LlenaComboValoresCampo(BD, QStringLiteral("Z_DATOS_OPC"), lista, QStringLiteral("DESCDATO"),
                                  QStringLiteral("TIPOOPC"), tipo, short(dato), true, anadir);
}

// The value list of a parcel datum: Z_DATOS_PAR under "P" and its number.
short ValoresParcela(BDatos &BD, ControlLista &lista, int dato, bool anadir)
{
    // The parcel datum is keyed by text, "P" and the number padded to two places, unlike the
    // operation data, which pass type and number separately.
    return LlenaComboValoresCampo(BD, QStringLiteral("Z_DATOS_PAR"), lista, QStringLiteral("DESCDATO"),
                                  QStringLiteral("CODDATO"), QStringLiteral("P") + RellenaCeros(short(dato), 2), 0,
                                  true, anadir);
}

short Variedades(BDatos &BD, ControlLista &lista, const QString &especie)
{
    return LlenaComboValoresCampo(BD, QStringLiteral("Z_VARIEDADES"), lista, QStringLiteral("DESCDATO"),
                                  QStringLiteral("CODDATO"), especie, 0, true, true);
}

} // namespace

// The result is not a count in every case: the reference parcels give 1 whatever was listed.
// ListaAbierta matters only for the datum's own value list; the other value lists are filled with
// the last flag set to true.
short LlenaListaDatoParcela(BDatos &BD, ControlLista &Lista, int Tipo, int Campo, bool ListaAbierta, short Anio,
                            const QString &Especie)
{
    using A = AccionDatoParcela;
    switch (AccionParcela(Tipo, QString())) {
    case A::ListaValores:
        return ValoresParcela(BD, Lista, Campo, ListaAbierta);
    case A::ListaOtroDato:
        // The list of another datum is borrowed: under this action a Tipo of 103 would read datum
        // 3, whatever Campo is.
        return ValoresParcela(BD, Lista, Tipo - 100, true);
    case A::Estaciones: {
        Lista.Clear();
        short n = 0;
        try {
            n = LlenaEstaciones(BD, Lista, QStringLiteral("SELECC"));
        } catch (const std::exception &) {
            // An error counts as no stations, so Tipo 6 shows the same message for both and other
            // types stay silent.
            n = 0;
        }
        if (n <= 0 && Tipo == 6)
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG05")), Mensajes::vbInformation);
        return n;
    }
    case A::Cuadernos:
        return LlenaComboValoresCampo(BD, QStringLiteral("D_CUADERNOS"), Lista, QStringLiteral("CODIGO"),
                                      QStringLiteral("ANIO"), QString(), Anio, true, true);
    case A::ParcelasReferencia:
    case A::ParcelasReferenciaTodas: {
        // Only Tipo 14 passes the year on; the other codes of these two actions pass 0.
        const short anio = Tipo == 14 ? Anio : short(0);
        try {
            LlenaListaParcRef(BD, anio, Lista, ColumnaDato(Campo), QString(), QString());
        } catch (const std::exception &) {
            AnotaFallo();
        }
        return 1;
    }
    case A::Variedades:
        if (Especie.isEmpty()) {
            // Cleared so that varieties of an earlier species do not remain on offer once the
            // species is missing.
            Lista.Clear();
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("FALTAsp")), Mensajes::vbInformation);
            return 0;
        }
        return Variedades(BD, Lista, Especie);
    case A::ListaFija:
        return LlenaListaFija(Lista, short(Tipo), true);
    case A::ListaRiego:
        return ValoresOPC(BD, Lista, QStringLiteral("RIEGO"), Tipo - 300, true);
    case A::ObjetoHerbicida:
        return ValoresOPC(BD, Lista, QStringLiteral("TRATFP4"), 9, true);
    default:
        return 0;
    }
}

// The agenda goes into a list of FilaVista instead of a ControlLista, which is why it is kept
// apart from LlenaListaDatoParcela. With any other action Lista is left untouched and the result
// is 0.
short LlenaAgendaDatoParcela(BDatos &BD, QList<FilaVista> &Lista, int Tipo)
{
    if (AccionParcela(Tipo, QString()) != AccionDatoParcela::Agenda)
        return 0;
    // Tipo 403 asks for group 3 and is the one code that sets the last flag.
    LlenaFilasAgenda(BD, Lista, short(Tipo - 400), true, true, Tipo == 403);
    return 1;
}

// Codigo selects the list, while Campo and TipoOPC are used only for the datum's own values. The
// record's place, year and day serve only the treatment lists.
short LlenaListaDatoOPC(BDatos &BD, ControlLista &Lista, long Codigo, int Campo, bool ListaAbierta,
                        const QString &TipoOPC, const QString &CodProv, const QString &CodTerm,
                        const QString &CodParc, short AnioRegistro, short DiaRegistro, const QString &Especie)
{
    using A = AccionDatoOPC;
    const int codigo = int(Codigo);
    switch (AccionOPC(Codigo)) {
    case A::ListaValoresTipo:
        return ValoresOPC(BD, Lista, TipoOPC, Campo, ListaAbierta);
    case A::Variedades:
        return Variedades(BD, Lista, Especie);
    case A::ListaFija:
        return LlenaListaFija(Lista, short(codigo), true);
    case A::ListaSiembra:
        // Code 101 reads datum 1 of "SIEMBRA". In crop 3 that code alone is filled with the anadir
        // flag off.
        return ValoresOPC(BD, Lista, QStringLiteral("SIEMBRA"), codigo - 100, !(codigo == 101 && NoCultivoActual == 3));
    case A::ListaTratFP1:
        return ValoresOPC(BD, Lista, QStringLiteral("TRATFP1"), codigo - 150, true);
    case A::ListaTratFP4:
        return ValoresOPC(BD, Lista, QStringLiteral("TRATFP4"), codigo - 200, true);
    case A::LineasTratamiento:
    case A::CabecerasTratamiento:
        // Lines and headers share this call; the code passed along tells them apart. The year goes
        // before the parcel here, the reverse of this function's own parameters.
        return LlenaListaTratamDia(BD, Lista, short(codigo), CodProv, CodTerm, AnioRegistro, CodParc, DiaRegistro);
    case A::Agentes: {
        static const char *const columnas[] = {"NomComercial", "Empresa", "Especie"};
        // Codes 511, 512 and 513 pick the three columns in order. The index is not checked, so
        // AccionOPC must give Agentes for these codes only, and a new code needs a new column
        // name.
        return LlenaListaValoresAgrupados(BD, QString(), Lista, QStringLiteral("Z_AGENTESBIO2"),
                                          QString::fromLatin1(columnas[codigo - 511]), QString(), QString());
    }
    case A::VariedadesEspecie:
        try {
            return LlenaComboVariedades(BD, Lista, Especie);
        } catch (const std::exception &) {
            // An error while reading the varieties is reported as an empty result, without a
            // message or a log entry.
            return 0;
        }
    case A::Agenda:
        // The agenda group is the code less 700, so 703 would read group 3.
        return LlenaComboValoresCampo(BD, QStringLiteral("D_AGENDA2"), Lista, QStringLiteral("CODIGO"),
                                      QStringLiteral("TIPODATO"), QString(), short(codigo - 700), true, true);
    default:
        return 0;
    }
}

