#include "nuevaparcela.h"

#include "mantenimientoparcelas.h"
#include "ventanatrabajo.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/datosparcela.h"
#include "model/etiquetaparcela.h"
#include "model/parcelacampania.h"
#include "model/parcelas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QDate>

#include <exception>

using namespace Globales;

namespace {

const QString TituloNueva = QStringLiteral("Nueva Parcela-Campaña");

// A place code typed by the user, checked against the place tables of BDCmn:
// its name, "" when it is not there.
QString NombreLugar(const QString &tabla, const QString &codProv, const QString &codTerm)
{
    if (tabla == QLatin1String("B_PROVINCIAS"))
        return LeeValorTabla(BDCmn, tabla, QStringLiteral("CODPROVINCIA"), codProv, QString(), QString(), 0,
                             QStringLiteral("DESCPROVINCIA"));
    return LeeValorTabla(BDCmn, tabla, QStringLiteral("CODTERMINO"), codTerm, QStringLiteral("CODPROVINCIA"), codProv,
                         -1, QStringLiteral("DESCTERMINO"));
}

// A code of digits typed in an input box, zero-padded; "" when cancelled or
// not a number.
QString PideCodigo(const QString &pregunta, int ancho)
{
    const QString t = Mensajes::InputBox(pregunta, TituloNueva).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (t.isEmpty() || !ok || n <= 0 || t.size() > ancho)
        return QString();
    return RellenaCeros(short(n), short(ancho));
}

} // namespace

NuevaParcela::NuevaParcela(VentanaTrabajo &ventana, MantenimientoParcelas &mantenimiento)
    : m_v(ventana), m_mant(mantenimiento)
{
}

bool NuevaParcela::Disponible(int indice)
{
    if (indice == 2)
        return !Ventanas().MultiParcelas.Vacia();
    if (indice == 1)
        return true;
    return !Ventanas().AsistenteNuevaParcela.Vacia() || !Ventanas().CodigoParcela.Vacia();
}

void NuevaParcela::NuevaParcelaCampania()
{
    if (!Disponible(0) || !PuertaClaveBD())
        return;
    short modo = 0;
    AbreNuevaCampaniaParcela(modo);
}

void NuevaParcela::NuevaCampania(int indice)
{
    if (!Disponible(indice))
        return;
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
    const ParcelaSeleccionada ahora = m_v.Seleccion();
    m_v.IrAParcela(true, ahora.Provincia, ahora.Termino, ahora.Campania, QString(), QString(), ahora.TextoParcela);
}

short NuevaParcela::PideDatosSinAsistente(DatosNuevaParcela &d)
{
    if (d.Mode == 2) {
        const QString t = Mensajes::InputBox(QStringLiteral("Año de la nueva campaña de la parcela ") + d.Identif
                                                 + QStringLiteral(":"),
                                             TituloNueva, QString::number(d.Anio))
                              .trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const int anio = t.toInt(&ok);
        if (!ok || anio < 1900 || anio > 9999) {
            Mensajes::MsgBox(QStringLiteral("El año no es válido"), Mensajes::vbExclamation);
            return 0;
        }
        d.Anio = short(anio);
        return 1;
    }
    if (Ventanas().CodigoParcela.Vacia())
        return 0;
    BDatos &bd = m_v.Bd();
    // With no parcel shown (an empty database) the place is asked by code.
    if (d.CodProvin.isEmpty() || d.CodTermin.isEmpty()) {
        d.CodProvin = PideCodigo(QStringLiteral("Código de la provincia de la nueva parcela:"), 2);
        if (d.CodProvin.isEmpty())
            return 0;
        d.Provin = NombreLugar(QStringLiteral("B_PROVINCIAS"), d.CodProvin, QString());
        if (d.Provin.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Código de provincia no válido"), Mensajes::vbExclamation);
            return 0;
        }
        d.CodTermin = PideCodigo(QStringLiteral("Código del municipio de la nueva parcela:"), 3);
        if (d.CodTermin.isEmpty())
            return 0;
        d.Termin = NombreLugar(QStringLiteral("B_TERMINOS"), d.CodProvin, d.CodTermin);
        if (d.Termin.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Código de municipio no válido"), Mensajes::vbExclamation);
            return 0;
        }
    }
    QString devTerm, devTCat;
    short multi = d.Anio;
    const QString codigo = Ventanas().CodigoParcela(bd, 1, QString(), QString(), QString(), d.CodTermin, QString(),
                                                    devTerm, devTCat, multi);
    if (codigo.isEmpty())
        return 0;
    if (ValidaCodigoParcela(bd, d.CodProvin, devTCat, d.Anio, codigo, 1, QStringLiteral("NUEVA"), d.Termin) != 1)
        return 0;
    const QString nombre =
        Mensajes::InputBox(QStringLiteral("Nombre o identificación de la nueva parcela:"), TituloNueva).trimmed();
    if (nombre.isEmpty())
        return 0;
    d.CodParc = codigo;
    d.Identif = nombre.left(50);
    d.DevCodTCat = devTCat;
    d.Parcel = EtiquetaParcela(d.CodParc, d.Identif);
    d.Mode = 1;
    return 1;
}

void NuevaParcela::AbreNuevaCampaniaParcela(short &modo)
{
    BDatos &bd = m_v.Bd();
    const ParcelaSeleccionada sel = m_v.Seleccion();
    const short anioOrigen = sel.Anio;
    const short anioHoy = short(QDate::currentDate().year());

    DatosNuevaParcela d;
    d.Provin = sel.Provincia;
    d.CodProvin = sel.CodProvincia;
    d.Termin = sel.Termino;
    d.CodTermin = sel.CodTermino;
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
        m_mant.FijaOrigenCopia(sel.CodigoPT, sel.Anio);
        conOrigen = true;
    }

    const short r = !Ventanas().AsistenteNuevaParcela.Vacia() ? Ventanas().AsistenteNuevaParcela(bd, d)
                                                     : PideDatosSinAsistente(d);
    if (r == 0)
        return;
    modo = d.Mode;

    const QString tipo = d.DevCodTCat.trimmed().isEmpty() ? QStringLiteral("PNC") : QStringLiteral("PCC");
    const QString codigoPT = d.CodProvin + QLatin1Char('-') + d.CodTermin + QLatin1Char('-') + d.CodParc;
    short anadida = 0;
    try {
        EnTransaccion(bd, [&] {
            anadida = CreaParcelaCampania(bd, d.CodProvin, d.CodTermin, d.Anio, d.CodParc, d.Identif, d.DevCodTCat,
                                          tipo, 1, d.TitularNP, d.CifNifTitularNP, d.NewCultivo, d.NewCultDura);
            // A new campaign takes over the parcel data and the enclosures of
            // the campaign it started from.
            if (anadida == 1 && d.Mode == 2 && conOrigen) {
                QString error;
                if (!m_mant.PegaFichaParcela(codigoPT, d.Anio, &error))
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
    m_v.IrAParcela(true, d.Provin, d.Termin, campania, d.CodParc, d.Identif, QString());
    m_v.EligePestaniaDatos();
}
