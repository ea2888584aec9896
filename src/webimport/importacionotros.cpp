/*
 * Writes a loaded template into a database: first the parcels of list 3 with their enclosures,
 * then the agenda entries of list 1. One outer transaction covers the whole run and a nested one
 * covers each parcel, so a refused parcel drops out alone, while a cancel or a database error that
 * escapes undoes the run. One column of the parcel rows serves both ways: "NO" there keeps a row
 * out, and after the commit it receives the result that the closing summary counts. The summary
 * therefore makes sense only after a successful import.
 */
#include "importacionotros.h"

#include "plantillaotros.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/parcelacampania.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"

#include <QHash>

using namespace Globales;

namespace {

// Only the exact text "NO" excludes a row. A row marked "No Importada" by an earlier run is not
// excluded, so it is tried again.
constexpr int kColImportada = 10;
constexpr short kCultivoOtros = 18;

// 3 gives "DATO3"; 0 or a negative number gives an empty string, which the caller takes as "no
// such column" and skips.
QString columnaDato(short n)
{
    return n > 0 ? QStringLiteral("DATO") + QString::number(n) : QString();
}

// The parcel's values of its list row; a failure leaves what the parcel
// creation wrote.
void CompletaParcelaImportada(BDatos &BD, const QString &Codigo, short Anio, const FilaPlantilla &Fila)
{
    try {
        Recordset rs = BD.AbreDynamic(SqlParcelaCampo(QStringLiteral("D_PARCELAS"), Codigo, QStringLiteral("ANIO"), Anio));
        if (rs.Eof())
            return;
        // If the query returns several rows for the code and year, the last one is edited.
        rs.MoveLast();
        rs.Edit();
        const QString columnas[4] = {CampoCodParcCE, columnaDato(NoDatoSuperficie), CamposAgenda[2][1],
                                     columnaDato(NoDatoNifTecnico)};
        // Paired by position with columnas: template column 2 goes to the first field, 5 to the
        // second, 6 to the third and 7 to the fourth. Reordering one array without the other would
        // put values in the wrong fields.
        const int datos[4] = {2, 5, 6, 7};
        for (int i = 0; i < 4; ++i)
            if (!columnas[i].isEmpty())
                rs.SetField(columnas[i], Fila.Columna(datos[i]));
        rs.Update();
    } catch (const ErrorBD &) {
    }
}

// Writes one parcel whole, in a nested transaction: false when the
// parcel-campaign was refused, or an enclosure row was (its reason then in
// Motivo), and then nothing of the parcel stays.
bool ImportaParcela(BDatos &BD, short Anio, const FilaPlantilla &Fila, const clRecintosPA &P, QString &Motivo)
{
    const QString codigo = P.CodParcT;
    const QString duracion = LeeValorTabla(BDCmn, QStringLiteral("z_CultPvlOtros"), QStringLiteral("CULTIVO"),
                                           P.CultivoP, QString(), QString(), 0, QStringLiteral("Duracion"));
    // Each return before Confirma leaves this transaction unconfirmed, which is what takes back
    // the parcel and the enclosures already inserted.
    Transaccion t(BD);
    // The code is cut at fixed positions, skipping the characters at 2 and 6: "28-079-12" gives
    // "28", "079" and "12". Any result other than 1 counts as a refusal.
    if (CreaParcelaCampania(BD, codigo.mid(0, 2), codigo.mid(3, 3), Anio, codigo.mid(7), P.IDparc, codigo.mid(3, 3),
                            QStringLiteral("PCC"), 0, Fila.Texto, Fila.Columna(1), P.CultivoP, duracion)
        != 1) {
        // Looks for the reason of the refusal: one row or more means the parcel is already in that
        // campaign, none means its data were not accepted. An ErrorBD thrown here is not caught in
        // this function and ends the whole import.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE CODIGOPT = ? AND ANIO = ?"),
                                     {codigo, Anio});
        Motivo = QStringLiteral("Parcela ") + codigo
                 + (rs.Field(0).toInt() > 0
                        ? QStringLiteral(" rechazada: ya está en la campaña ") + QString::number(Anio)
                        : QStringLiteral(" rechazada: la base de datos no admite sus datos"));
        return false;
    }
    // A parcel without enclosures skips this loop and is still imported.
    for (const clRecinto &r : P.oRecintos) {
        try {
            // Data 1 to 6 of the enclosure fill the columns from CODPROVINCIA to SUBRECINTO in
            // order. USO keeps only the first two characters of datum 7, so "TA - X" is stored as
            // "TA".
            BD.Ejecutar(QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, "
                                       "POLIGONO, PARCELA, RECINTO, SUBRECINTO, SUPERFPI, GRUPOCT, USO) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {codigo, Anio, r.DatoRecinto(1), r.DatoRecinto(2), r.DatoRecinto(3), r.DatoRecinto(4),
                         r.DatoRecinto(5), r.DatoRecinto(6), double(r.SuperfPI), kCultivoOtros,
                         r.DatoRecinto(7).left(2)});
        } catch (const ErrorBD &e) {
            // The parcel goes whole or not at all.
            Motivo = QStringLiteral("Recinto ") + r.CodigoRecinto() + QStringLiteral(" rechazado: ") + e.Description();
            return false;
        }
    }
    // Done before Confirma so that these values are committed with the parcel. It catches its own
    // ErrorBD, so a failure here does not refuse the parcel.
    CompletaParcelaImportada(BD, codigo, Anio, Fila);
    t.Confirma();
    return true;
}

// Each row has its own try, so a refused insert skips that entry and the loop goes on. The refusal
// is not reported to the caller, whatever its cause.
void ImportaAgendaPlantilla(BDatos &BD, const ListaPlantilla &Agenda)
{
    // ColIncidencia is indexed by list number minus one, so entry 0 belongs to list 1; the column
    // just after it holds the "NO" that leaves a row out.
    const int colNo = ModeloPlantillaOtros::ColIncidencia[0] + 1;
    for (const FilaPlantilla &f : Agenda) {
        if (f.Columna(colNo) == QLatin1String("NO"))
            continue;
        // Only the outer spaces are trimmed: "A", "", "" gives "A", but "A", "", "C" keeps two
        // spaces in the middle.
        const QString codigo = (f.Columna(4) + QLatin1Char(' ') + f.Columna(5) + QLatin1Char(' ') + f.Columna(6)).trimmed();
        try {
            // The columns are not in numeric order: DATO7 comes before DATO6, and DATO12 before
            // DATO8. The values follow this same order, so template column 9 goes to DATO7, 10 to
            // DATO6 and 8 to DATO12. Column 3 is written twice, to DATOCLAVE and DATO4.
            BD.Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, "
                                       "DATO2, DATO3, DATO4, DATO5, DATO7, DATO6, DATO12, DATO8, DATO9, DATO10) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {codigo, ModeloPlantillaOtros::TipoEnteAgenda(f.Columna(1)), f.Columna(3), f.Columna(2).left(1),
                         f.Columna(4), f.Columna(5), f.Columna(6), f.Columna(3), f.Columna(7), f.Columna(9),
                         f.Columna(10), f.Columna(8), f.Columna(11), f.Columna(12), f.Columna(13)});
        } catch (const ErrorBD &) {
            // An entity the agenda already holds is refused by its keys.
        }
    }
}

} // namespace

int ParcelasImportables(const ModeloPlantillaOtros &Modelo)
{
    int n = 0;
    for (const FilaPlantilla &f : Modelo.Lista(3))
        if (f.Columna(kColImportada) != QLatin1String("NO"))
            ++n;
    return n;
}

bool ImportaPlantillaOtros(BDatos &BD, short Anio, ModeloPlantillaOtros &Modelo, Progreso &Avance, QString &Error)
{
    ListaPlantilla &parcelas = Modelo.Lista(3);
    // Results are kept aside by row index and copied to the rows only after the commit, so a
    // cancelled or failed run leaves the list as it was.
    QHash<int, QString> marcas, motivos;
    try {
        Transaccion t(BD);
        const int total = parcelas.size();
        for (int i = 0; i < total; ++i) {
            // Asked before each row, skipped ones included. A false answer means cancel, and
            // leaving without Confirma also gives up the parcels already accepted in this run.
            if (!Avance.Avanza(i, total)) {
                Error = QStringLiteral("Importación cancelada");
                return false;
            }
            const FilaPlantilla &f = parcelas[i];
            if (f.Columna(kColImportada) == QLatin1String("NO"))
                continue;
            QString motivo;
            const bool hecho = ImportaParcela(BD, Anio, f, Modelo.ParcelasPlantilla.value(f.Clave), motivo);
            marcas.insert(i, hecho ? QStringLiteral("Importada") : QStringLiteral("No Importada"));
            if (!motivo.isEmpty())
                motivos.insert(i, motivo);
        }
        // Runs even when every parcel was refused, and inside the same transaction, so agenda and
        // parcels are committed together.
        ImportaAgendaPlantilla(BD, Modelo.Lista(1));
        t.Confirma();
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
    for (auto it = marcas.cbegin(); it != marcas.cend(); ++it)
        parcelas[it.key()].FijaColumna(kColImportada, it.value());
    // Only refused rows have an entry here; the reason replaces what the incidence column of list
    // 3 held.
    for (auto it = motivos.cbegin(); it != motivos.cend(); ++it)
        parcelas[it.key()].FijaColumna(ModeloPlantillaOtros::ColIncidencia[2], it.value());
    Avance.Avanza(parcelas.size(), parcelas.size());
    // True means the run was committed, not that any parcel got in; the counts come from
    // ResultadoImportacionOtros.
    return true;
}

QString ResultadoImportacionOtros(const ModeloPlantillaOtros &Modelo)
{
    // Rows left out with "NO" fall in neither count. With 5 imported and 2 refused the text gives
    // both numbers and then the line about the reasons; with none refused it stops after the first
    // number.
    int importadas = 0, rechazadas = 0;
    for (const FilaPlantilla &f : Modelo.Lista(3)) {
        if (f.Columna(kColImportada) == QLatin1String("Importada"))
            ++importadas;
        else if (f.Columna(kColImportada) == QLatin1String("No Importada"))
            ++rechazadas;
    }
    const QString motivo = QStringLiteral("\rEl motivo de cada parcela rechazada está en su fila");
    if (importadas == 0)
        return QStringLiteral("No se ha importado ninguna parcela: %1 rechazadas").arg(rechazadas) + motivo;
    QString t = QStringLiteral("Importación terminada\rParcelas importadas: %1").arg(importadas);
    if (rechazadas > 0)
        t += QStringLiteral("\rParcelas rechazadas: %1").arg(rechazadas) + motivo;
    return t;
}

QString NombreBDPlantilla(const QString &Cultivo, const QDate &Dia)
{
    // Month and day are padded to two digits: crop "OLIVO" on 7 March 2031 gives
    // "OLIVO_2031-03-07.MDB". The name depends only on crop and day, so a second call on the same
    // day gives the same name.
    return Cultivo + QLatin1Char('_') + QString::number(Dia.year()) + QLatin1Char('-')
           + RellenaCeros(short(Dia.month()), 2) + QLatin1Char('-') + RellenaCeros(short(Dia.day()), 2)
           + QStringLiteral(".MDB");
}
