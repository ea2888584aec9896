/*
 * Builds new D_PARCELAS rows. LlenaParcelaCampania does the filling on a row already begun, so a
 * caller making many rows can share one record set and one district cache; CreaParcelaCampania
 * wraps it with open, add and update for a single row and then adds the land-register row. The
 * crop globals decide which columns are written: a position of 0 or an empty column name leaves
 * that value out. For CultivoMulticultivo the filling also calls the installed notebook creator.
 */
#include "parcelacampania.h"

#include "camposcultivo.h"
#include "sqlmodelo.h"

#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/valortabla.h"
#include "platform/fallos.h"

#include <exception>

using namespace Globales;

namespace {

CreadorCuaderno &Creador()
{
    // A local static is built on first use, so a creator can be installed early without depending
    // on the order in which globals are initialised.
    static CreadorCuaderno creador;
    return creador;
}

// The district's name, through the cache when there is one.
QString comarca(const QString &CodProv, const QString &CodTerm, QHash<QString, QString> *cache)
{
    if (!cache)
        return NombreComarca(CodProv, CodTerm);
    const QString clave = CodProv + QLatin1Char('-') + CodTerm;
    // An empty name is kept too, so a municipality without a district is looked up just once per
    // cache.
    auto it = cache->constFind(clave);
    if (it == cache->constEnd())
        it = cache->insert(clave, NombreComarca(CodProv, CodTerm));
    return *it;
}

} // namespace

void FijaCreaCuaderno(CreadorCuaderno creador)
{
    // Replaces the creator installed before; an empty function turns notebook creation off.
    Creador() = std::move(creador);
}

short CreaParcelaCampania(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                          const QString &CodParc, const QString &NomParc, const QString &TermCatas,
                          const QString &TipoParc, short EscribeRecinto, const QVariant &Titular,
                          const QVariant &CifNif, const QString &Especie, const QString &Duracion)
{
    // Outside the try, so a failure to open reaches the caller, while a refused row below only
    // gives 0. The set is opened without rows because it serves only to add one.
    Recordset rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_PARCELAS")));
    try {
        rs.AddNew();
        LlenaParcelaCampania(BD, rs, CodProv, CodTerm, Anio, CodParc, NomParc, TermCatas, TipoParc, Titular, CifNif,
                             Especie, Duracion);
        rs.Update();
        rs.Close();
    } catch (const std::exception &) {
        return 0;
    }
    // Runs once the parcel row is stored. Its failures are swallowed inside, so they do not change
    // the result.
    if (!TermCatas.isEmpty() && EscribeRecinto == 1)
        GuardaRelParcelaSIG(BD, CodProv, CodTerm, Anio, CodParc);
    return 1;
}

void LlenaParcelaCampania(BDatos &BD, Recordset &rs, const QString &CodProv, const QString &CodTerm, short Anio,
                          const QString &CodParc, const QString &NomParc, const QString &TermCatas,
                          const QString &TipoParc, const QVariant &Titular, const QVariant &CifNif,
                          const QString &Especie, const QString &Duracion, QHash<QString, QString> *Comarcas)
{
    rs.SetField(QStringLiteral("TIPOPARC"), TipoParc);
    // The same joined key that parcelas.cpp builds to find a parcel, so both must keep the order
    // and the hyphens.
    rs.SetField(QStringLiteral("CODIGOPT"), CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc);
    rs.SetField(QStringLiteral("CODPROVINCIA"), CodProv);
    rs.SetField(QStringLiteral("CODTERMINO"), CodTerm);
    rs.SetField(QStringLiteral("ANIO"), Anio);
    rs.SetField(QStringLiteral("CODPARCELA"), CodParc);
    // Despite its name, this column receives the crop number, not an earlier parcel code.
    rs.SetField(QStringLiteral("CODPARCELA_old"), NoCultivoActual);
    rs.SetField(QStringLiteral("VERSIONDAT"), UltVersBD);
    rs.SetField(QStringLiteral("TERMCATAS"), TermCatas);
    rs.SetField(QStringLiteral("DATO1"), NomParc);

    if (!Especie.trimmed().isEmpty() && NoDatoEspecie > 0)
        rs.SetField(ColumnaDato(NoDatoEspecie), Especie);
    // Written even when Duracion is empty, unlike the species above.
    if (NoCultivoActual == CultivoMulticultivo)
        rs.SetField(QStringLiteral("DATO34"), Duracion);

    // District, zone and cycle mark are set only when both codes are present.
    if (!CodProv.isEmpty() && !CodTerm.isEmpty()) {
        if (NoDatoComarca > 0)
            rs.SetField(ColumnaDato(NoDatoComarca), comarca(CodProv, CodTerm, Comarcas));
        if (NoCultivoActual == 8 && !TermCatas.isEmpty()) {
            QString zona;
            // The zone goes by the first three characters of the parcel code: "30", "016" and
            // "005-00012" look up "30-016-005".
            LeeZonaZB(CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc.left(3), zona);
            rs.SetField(QStringLiteral("DATO56"), zona);
        }
        if (CultivoAct == QLatin1String("Horticolas")) {
            // The cycle is the code's last character; a code that does
            // not end in a digit has no cycle, and its row is still made.
            const QString ciclo = CodParc.right(1);
            bool esNumero = false;
            // A failed conversion also gives 0, so the flag and not the number tells a missing
            // cycle from cycle 0: a code ending in "2" stores 2, one ending in "A" stores Null.
            const int n = ciclo.toInt(&esNumero);
            rs.SetField(QStringLiteral("MARCA2"), esNumero ? QVariant(n) : QVariant());
        }
    }

    // A Null variant becomes empty text here, so Null and blank holders are treated alike and
    // leave the column untouched.
    const QString titular = Titular.toString();
    if (!titular.trimmed().isEmpty() && !CamposAgenda[3][1].isEmpty())
        rs.SetField(CamposAgenda[3][1], titular);
    if (NoCultivoActual != CultivoMulticultivo && !CampoSistemaGI.isEmpty())
        rs.SetField(CampoSistemaGI, QStringLiteral("Producción Integrada (PI)"));

    const QString cifNif = CifNif.toString();
    if (!cifNif.trimmed().isEmpty()) {
        if (NoDatoCifNifTitular > 0)
            rs.SetField(ColumnaDato(NoDatoCifNifTitular), cifNif.trimmed());
        if (NoCultivoActual == CultivoMulticultivo) {
            // Takes the last two digits of the year: 2024 with tax number X1 gives
            // "01/CU-EXPLO-24-X1".
            const QString codigo = QStringLiteral("01/CU-EXPLO-") + QString::number(Anio).right(2)
                                   + QLatin1Char('-') + cifNif;
            if (NoDatoCuaderno > 0)
                rs.SetField(ColumnaDato(NoDatoCuaderno), codigo);
            // Calling an empty std::function throws, hence the test. The closing 0 asks for no
            // error messages, and the result is not used.
            if (Creador())
                Creador()(BD, codigo, Anio, titular, cifNif, 0);
        }
    }
}

void GuardaRelParcelaSIG(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                         const QString &CodParc)
{
    Recordset rs;
    // Each step is tolerated on its own, so a refused value loses only its column and the row is
    // still saved. If the opening fails, the later steps fail in turn without reaching the caller.
    Tolera([&] {
        rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("zRELPARCELAS_SIG3")));
        rs.AddNew();
    });
    Tolera([&] { rs.SetField(QStringLiteral("CODIGOPT"), CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc); });
    Tolera([&] { rs.SetField(QStringLiteral("CODPROVINCIA"), CodProv); });
    Tolera([&] { rs.SetField(QStringLiteral("CODTERMINO"), CodTerm); });
    Tolera([&] { rs.SetField(QStringLiteral("AÑOC"), Anio); });
    // Positions count from 0 and skip the hyphens: "003-00012-01-02" splits into 003, 00012, 01
    // and 02. A shorter code gives empty text for the parts it lacks.
    Tolera([&] { rs.SetField(QStringLiteral("POLIGONO"), CodParc.mid(0, 3)); });
    Tolera([&] { rs.SetField(QStringLiteral("PARCELA"), CodParc.mid(4, 5)); });
    Tolera([&] { rs.SetField(QStringLiteral("RECINTO"), CodParc.mid(10, 2)); });
    Tolera([&] { rs.SetField(QStringLiteral("SUBRECINTO"), CodParc.mid(13, 2)); });
    Tolera([&] { rs.SetField(QStringLiteral("GRUPOCT"), NoCultivoActual); });
    Tolera([&] { rs.Update(); });
    Tolera([&] { rs.Close(); });
}
