#include "compruebaversion.h"

#include "actualizaestructura.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/sqlmodelo.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Globales;

namespace {

void ejecutaSinError(BDatos &bd, const QString &sql, std::source_location donde = std::source_location::current())
{
    // A table or column that is already there is what the statement wanted.
    Tolera({ErrorBD::TablaExiste, ErrorBD::ColumnaExiste}, [&] { bd.Ejecutar(sql); }, donde);
}

// Makes an index of tabla once; the engine names it tabla_nombre. A key the
// rows break is left out; a failing disk raises.
void creaIndiceUnaVez(BDatos &bd, const QString &tabla, const QString &nombre, const QString &definicion,
                      bool unico = false)
{
    if (!ExisteIndice(bd, tabla + QLatin1Char('_') + nombre))
        EjecutaEstructura(bd, QStringLiteral("CREATE ") + (unico ? QStringLiteral("UNIQUE ") : QString())
                                + QStringLiteral("INDEX ") + nombre + QStringLiteral(" ON ") + tabla
                                + QLatin1Char(' ') + definicion);
}

// The "Versión no válida" and old-version tests of the start-up gate.
short pruebaVersiones()
{
    if (ValorNumerico(VersionBDAux, 0) < 6) {
        Mensajes::MsgBox(QStringLiteral("La versión del fichero PV") + CultivoRecursos.left(5)
                             + QStringLiteral(".MDB no corresponde con la versión del programa. Instale o actualice "
                                              "de nuevo, eliminando antes la versión anterior"),
                         Mensajes::vbCritical);
        return VersionNoUsable;
    }
    if (NumUltActBD == 1.0f || ComparaVersion(UltActBD, QStringLiteral("0.60")) < 0) {
        Mensajes::MsgBox(QStringLiteral("Versión no válida"), Mensajes::vbExclamation);
        return VersionNoUsable;
    }
    if (NumUltActBD > 1.0f) {
        Mensajes::MsgBox(MensajeVersionAntigua(), Mensajes::vbInformation);
        return VersionNoUsable;
    }
    return VersionSeguir;
}

} // namespace

int ComparaVersion(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseSensitive);
}

bool VersionEntre(const QString &t, const QString &desde, const QString &hasta)
{
    return ComparaVersion(t, desde) >= 0 && ComparaVersion(t, hasta) <= 0;
}

QString LineaContactoSoporte()
{
    return QStringLiteral("para actualizarla póngase en contacto con el Tf: ") + AjustesParvel::TelefonoSoporte.Lee()
        + QStringLiteral(" o en ") + AjustesParvel::CorreoSoporte.Lee();
}

QString MensajeVersionAntigua()
{
    return QStringLiteral("La Base de datos es de una versión antigua del programa") + QLatin1Char('\r')
        + LineaContactoSoporte();
}

short CompruebaVersionBD(BDatos &BD, short, Progreso &Avance, std::vector<IndiceAparte> *Despues)
{
    short resultado = pruebaVersiones();
    if (resultado == VersionNoUsable)
        return resultado;

    if (VersionEntre(UltActBD, QStringLiteral("0.60"), QStringLiteral("0.99"))) {
        const short r = ActualizaEstructuraBD(BD, NoCultivoActual, true);
        if (r == ActualizacionDetenida)
            return VersionNoUsable;
        if (r == ActualizacionNovedades)
            resultado = VersionNovedades;
        else if (r == ActualizacionAvisoMadurez)
            resultado = VersionAvisoMadurez;
    }

    // The upkeep, the indexes and the clean-up write on every start: a disk
    // that fails stops the start as it stops the upgrade (what is not done
    // is done at the next one). Any other failure is passed over; a damaged
    // page met here is told by the caller, which goes on reading the file.
    const auto paraSiFallaDisco = [&](const QString &que, const std::function<void()> &trabajo) {
        try {
            trabajo();
        } catch (const ErrorBD &e) {
            AnotaFallo();
            if (e.Number() == ErrorBD::SinEspacio || e.Number() == ErrorBD::ErrorDisco) {
                AvisaActualizacionDetenida(BD, que + QStringLiteral(": ") + e.Description());
                return false;
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
        return true;
    };
    if (!paraSiFallaDisco(QStringLiteral("muestreos"), [&] { ActualizaXMuestreos(BD); }))
        return VersionNoUsable;
    CuentaDatosMuestreo();
    for (const QString &sql : {QStringLiteral("DELETE * FROM D_CUADERNOS WHERE CODIGO = '-' "),
                               QStringLiteral("DELETE * FROM D_CUADERNOS WHERE CODIGO = '' OR CODIGO Is Null ")})
        if (!paraSiFallaDisco(QStringLiteral("cuadernos"), [&] { BD.Ejecutar(sql); }))
            return VersionNoUsable;
    std::vector<IndiceAparte> *aparte = Despues && PuedeIndexarAparte(BD) ? Despues : nullptr;
    if (!paraSiFallaDisco(QStringLiteral("índices"), [&] { CreaIndicesPrograma(BD, Avance, aparte); })
        || !paraSiFallaDisco(QStringLiteral("tratamientos incompletos"), [&] { BorraTratamientosIncompletos(BD); }))
        return VersionNoUsable;
    return resultado;
}

namespace {

// The condition of an incomplete treatment, written as its index's so that
// SQLite can use it.
const QString kTratamientoIncompleto = QStringLiteral("(DATO1 Is Null OR DATOCLAVE Is Null)");

struct IndicePrograma {
    QString tabla, nombre, definicion;
    bool unico = false;
    // Only reports and searches read through it, and it takes a while to
    // make: it can be made once the window works.
    bool aparte = false;
};

std::vector<IndicePrograma> indicesPrograma(BDatos &BD)
{
    std::vector<IndicePrograma> r{
        // The incomplete treatments, deleted on every start.
        {QStringLiteral("D_OPC"), QStringLiteral("TratamientosIncompletos"),
         QStringLiteral("(TIPOMUESTREO) WHERE ") + kTratamientoIncompleto},
        // The records of a type within a period (reports by week and period).
        {QStringLiteral("D_OPC"), QStringLiteral("TipoDia"), QStringLiteral("(TIPOMUESTREO, DIAJES)"), false, true},
        // The records of a type in a campaign (the values of a datum on the
        // parcels of a campaign, as the report windows list them).
        {QStringLiteral("D_OPC"), QStringLiteral("TipoCampania"), QStringLiteral("(TIPOMUESTREO, CAMPAÑA)"), false,
         true},
        // The samplings of a type in a campaign (average parcels).
        {QStringLiteral("D_MUESTREOS"), QStringLiteral("TipoCampania"), QStringLiteral("(TIPOMUESTREO, CAMPAÑA)"),
         false, true},
        // The campaigns of the database and the places of a campaign (the
        // parcel tree and the selectors), read from the index alone, and the
        // parcels of a campaign whose key starts with a place's codes.
        {QStringLiteral("D_PARCELAS"), QStringLiteral("CampaniaLugar"),
         QStringLiteral("(ANIO, CODIGOPT, CODPROVINCIA, CODTERMINO)")}};
    // The records of a type by the active ingredient of a treatment (the
    // search of the parcels by it, and the list of its values).
    if (BD.ExisteColumna(QStringLiteral("D_OPC"), QStringLiteral("DATO4")))
        r.push_back({QStringLiteral("D_OPC"), QStringLiteral("TipoDATO4"),
                     QStringLiteral("(TIPOMUESTREO, DATO4, CAMPAÑA) WHERE DATO4 Is Not Null"), false, true});
    // The parcels of a farm notebook in a campaign.
    const QString cuaderno = NoDatoCuaderno > 0 ? QStringLiteral("DATO%1").arg(NoDatoCuaderno) : QString();
    if (!cuaderno.isEmpty() && BD.ExisteColumna(QStringLiteral("D_PARCELAS"), cuaderno))
        r.push_back({QStringLiteral("D_PARCELAS"), QStringLiteral("Cuaderno") + QString::number(NoDatoCuaderno),
                     QLatin1Char('(') + cuaderno + QStringLiteral(", ANIO)")});
    // The parcels of a farm's holder in a campaign (the notebook's farm page).
    const QString titular = CamposAgenda[3][1];
    if (!titular.isEmpty() && BD.ExisteColumna(QStringLiteral("D_PARCELAS"), titular))
        r.push_back({QStringLiteral("D_PARCELAS"), QStringLiteral("Titular") + titular.mid(4),
                     QLatin1Char('(') + titular + QStringLiteral(", ANIO)")});
    // The key of a sampling and of an analysis, as the empty crop databases
    // have it. Operations have none: several of one type may share a day and
    // a key.
    const QString dia = QStringLiteral("(CODIGOPT, CAMPAÑA, TIPOMUESTREO, DIAJES");
    r.push_back({QStringLiteral("D_MUESTREOS"), QStringLiteral("Registro"), dia + QLatin1Char(')'), true});
    r.push_back({QStringLiteral("D_ANALISIS"), QStringLiteral("Registro"), dia + QStringLiteral(", DATOB1)"), true});
    return r;
}

} // namespace

void CreaIndicesPrograma(BDatos &BD, Progreso &Avance, std::vector<IndiceAparte> *Despues)
{
    std::vector<IndicePrograma> faltan;
    for (IndicePrograma &i : indicesPrograma(BD)) {
        const QString nombre = i.tabla + QLatin1Char('_') + i.nombre;
        if (ExisteIndice(BD, nombre))
            continue;
        if (Despues && i.aparte)
            Despues->push_back({nombre, QStringLiteral("CREATE INDEX IF NOT EXISTS \"") + nombre
                                            + QStringLiteral("\" ON ") + i.tabla + QLatin1Char(' ') + i.definicion});
        else
            faltan.push_back(std::move(i));
    }
    // The index of the records by type alone, made by earlier versions: those
    // by type and day and by type and campaign begin with it.
    if (ExisteIndice(BD, QStringLiteral("D_OPC_TipoMuestreo")))
        EjecutaEstructura(BD, QStringLiteral("DROP INDEX TipoMuestreo ON D_OPC"));
    // A database that has them all is not written further.
    if (faltan.empty())
        return;
    const qint64 total = qint64(faltan.size());
    // The sorts of the builds are shared among a few of the machine's cores.
    ejecutaSinError(BD, QStringLiteral("PRAGMA threads = 3"));
    for (qint64 n = 0; n < total; ++n) {
        Avance.Avanza(n, total);
        const IndicePrograma &i = faltan[size_t(n)];
        creaIndiceUnaVez(BD, i.tabla, i.nombre, i.definicion, i.unico);
    }
    ejecutaSinError(BD, QStringLiteral("PRAGMA threads = 0"));
    Avance.Avanza(total, total);
    // Without statistics the planner may leave the new indexes for a scan;
    // a sample of each index is enough for it.
    ejecutaSinError(BD, QStringLiteral("PRAGMA analysis_limit = 1000"));
    EjecutaEstructura(BD, QStringLiteral("ANALYZE"));
}

void BorraTratamientosIncompletos(BDatos &BD)
{
    creaIndiceUnaVez(BD, QStringLiteral("D_OPC"), QStringLiteral("TratamientosIncompletos"),
                     QStringLiteral("(TIPOMUESTREO) WHERE ") + kTratamientoIncompleto);
    BD.Ejecutar(QStringLiteral("DELETE * FROM D_OPC WHERE ") + kTratamientoIncompleto
                + QStringLiteral(" AND TIPOMUESTREO LIKE 'TRATF*' "));
}

void IndexaTiposOperacion(BDatos &BD)
{
    CreaIndicesPrograma(BD, SinProgreso());
}

void ActualizaXMuestreos(BDatos &BD)
{
    ejecutaSinError(BD, QStringLiteral("ALTER TABLE X_MUESTREOS ADD COLUMN NoRDEN TEXT(5); "));

    // A row that cannot be added or ordered is left as it is; the others go on.
    try {
        EnTransaccion(BD, [&] {
            try {
                Recordset origen = BDAux.AbreStatic(QStringLiteral("SELECT CODDATO, NORDEN FROM X_ELABORADOS "));
                Recordset destino = BD.AbreDynamic(QStringLiteral("SELECT * FROM X_MUESTREOS "));
                for (; !origen.Eof(); origen.MoveNext()) {
                    ToleraFila(destino, {ErrorBD::ClaveDuplicada}, [&] {
                        destino.AddNew();
                        destino.SetField(QStringLiteral("CODDATO"), origen.Field(QStringLiteral("CODDATO")));
                        destino.SetField(QStringLiteral("SELECC"), 0);
                        destino.Update();
                    });
                }
            } catch (const std::exception &) {
                AnotaFallo();
            }

            try {
                Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM X_MUESTREOS "));
                for (; !rs.Eof(); rs.MoveNext()) {
                    ToleraFila(rs, {}, [&] {
                        const QString codigo = rs.Text(QStringLiteral("CODDATO"));
                        const QString ordenDato =
                            LeeValorTabla(BDAux, QStringLiteral("X_ELABORADOS"), QStringLiteral("CODDATO"), codigo,
                                          QString(), QString(), 0, QStringLiteral("NORDEN"));
                        QString ordenTipo =
                            LeeValorTabla(BDAux, QStringLiteral("B_MUESTREOS"), QStringLiteral("TIPOMUESTREO"),
                                          codigo.left(1), QString(), QString(), 0, QStringLiteral("NORDEN"));
                        if (ordenTipo.size() == 1)
                            ordenTipo.prepend(QLatin1Char('0'));
                        QString orden;
                        if (ordenDato.isEmpty())
                            orden = QStringLiteral("-1");
                        else
                            orden = ordenTipo
                                + RellenaCeros(short(EnteroPar(double(ValorNumerico(ordenDato, 0)))), 2);
                        rs.Edit();
                        rs.SetField(QStringLiteral("NoRDEN"), orden);
                        rs.Update();
                    });
                }
            } catch (const std::exception &) {
                AnotaFallo();
            }

            ejecutaSinError(BD, QStringLiteral("DELETE * FROM X_MUESTREOS WHERE X_MUESTREOS.NoRDEN = '-1' "));
        });
    } catch (const ErrorBD &e) {
        AnotaFallo();
        if (DetieneActualizacion(BD, e))
            throw;
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void CuentaDatosMuestreo()
{
    Recordset rs;
    try {
        rs = BDAux.AbreStatic(QStringLiteral("SELECT TIPOMUESTREO, COUNT(X_ELABORADOS.TIPOMUESTREO) AS CUENTA ")
                              + QStringLiteral("FROM X_ELABORADOS ") + QStringLiteral("GROUP BY TIPOMUESTREO "));
    } catch (const std::exception &) {
        AnotaFallo();
        return;
    }
    if (rs.Eof()) {
        Mensajes::MsgBox(QStringLiteral("Error ANDM al actualizar Base datos"), Mensajes::vbOKOnly);
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            BDAux.Ejecutar(QStringLiteral("UPDATE B_MUESTREOS SET B_MUESTREOS.NUMDATOS = ")
                           + NumeroSQL(rs.Field(QStringLiteral("CUENTA")).toInt()) + QStringLiteral(" ")
                           + QStringLiteral("WHERE B_MUESTREOS.TIPOMUESTREO = ")
                           + TextoSQL(rs.Text(QStringLiteral("TIPOMUESTREO"))) + QStringLiteral(" "));
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
}

void CorrigeMuestreosAlgodon(BDatos &, int)
{
}
