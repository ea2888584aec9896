/*
 * Lists the parcel-campaigns of a source database and carries the chosen ones, plus optional whole
 * tables, into a destination. Listing also writes to the source, as its marks are cleared first.
 * The import runs parcels, then farm tables, notebooks, lists and climate, and gathers the
 * failures as texts, so one failed step does not stop the next. A destination in use is the
 * exception: it ends the import before anything is copied.
 */
#include "importacion.h"

#include "copiaparcelas.h"
#include "descripcionerror.h"

#include "core/basesdatos.h"
#include "core/copiatabla.h"
#include "core/diascampania.h"
#include "core/valortabla.h"
#include "platform/errorbd.h"
#include "startup/actclima.h"

#include <exception>
#include <functional>

using namespace Globales;

namespace {

// Runs one table step; its failure joins fallos as "titulo: reason".
void paso(QStringList &fallos, const QString &titulo, const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (const std::exception &e) {
        fallos << titulo + QStringLiteral(": ") + DescripcionError(e);
    }
}

} // namespace

QString TextoParcelaImport(const QString &NomProvincia, const QString &NomTermino, const QString &CodProvincia,
                           const QString &CodTermino, const QString &CodParcela, const QString &Identificacion,
                           short Anio)
{
    // Names not found leave their separators in place: with both empty, codes 31, 5 and 12 and
    // identification Norte, the entry starts with a blank and reads ":  31 5 12 - Norte - " before
    // the campaign label.
    return NomProvincia + QLatin1Char(' ') + NomTermino + QStringLiteral(":  ") + CodProvincia + QLatin1Char(' ')
           + CodTermino + QLatin1Char(' ') + CodParcela + QStringLiteral(" - ") + Identificacion
           + QStringLiteral(" - ") + EtiquetaCampania(QString::number(Anio));
}

bool LeeParcelasImport(BDatos &Origen, QList<ParcelaImportable> &Lista, QString &Error)
{
    Lista.clear();
    Error.clear();
    try {
        // This write comes before the read, so Origen must be open for writing; if it fails, Lista
        // comes back empty.
        Origen.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = 0 "));
        Recordset rs = Origen.AbreStatic(QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1 "
                                                        "FROM D_PARCELAS ORDER BY CODPROVINCIA, CODTERMINO, "
                                                        "CODPARCELA, ANIO"));
        for (; !rs.Eof(); rs.MoveNext()) {
            // All five selected columns are checked before the entry is built. The throw lands in
            // the catch below and ends the listing: if the second of three rows has a Null, Lista
            // keeps one entry and the result is false.
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (rs.Field(i).isNull())
                    throw ErrorBD(ErrorBD::ValorNulo, QStringLiteral("Uso no válido de Null"));
            ParcelaImportable p;
            p.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
            p.CodTermino = rs.Text(QStringLiteral("CODTERMINO"));
            p.CodParcela = rs.Text(QStringLiteral("CODPARCELA"));
            p.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
            p.Texto = TextoParcelaImport(NombreProvincia(p.CodProvincia), NombreTermino(p.CodProvincia, p.CodTermino),
                                         p.CodProvincia, p.CodTermino, p.CodParcela, rs.Text(QStringLiteral("DATO1")),
                                         p.Anio);
            Lista << p;
        }
    } catch (const std::exception &e) {
        Error = DescripcionError(e);
        return false;
    }
    return true;
}

bool EsDeCiclo(const QString &CodParcela, int Ciclo)
{
    // Compares the end of the text: for Ciclo 2, "0012" matches and "0021" does not; an empty code
    // never matches.
    return CodParcela.endsWith(QString::number(Ciclo));
}

QStringList ImportaDatos(BDatos &Origen, BDatos &Destino, const QList<ParcelaImportable> &Elegidas,
                         const OpcionesImport &Opciones, Progreso &Avance)
{
    QStringList fallos;
    // Another program writing the parcel database: wait as any first write
    // does, then say the file is in use instead of failing every step.
    try {
        EsperaEscritura(Destino);
    } catch (const ErrorBD &e) {
        // Only 3260 ends the import here, with a single text. Any other ErrorBD is dropped and the
        // steps still run, each telling its own failure.
        if (e.Number() == 3260)
            return {TextoFicheroEnUso(Destino.Ruta())};
    }
    if (!Elegidas.isEmpty()) {
        QList<ParcelaCampania> parcelas;
        for (const ParcelaImportable &p : Elegidas)
            parcelas << ParcelaCampania{p.CodProvincia, p.CodTermino, p.CodParcela, p.Anio};
        fallos << ExportaParcelas(Origen, Destino, parcelas, Opciones.Reemplazar, Avance).Fallos;
    }
    // Each table is its own step under the title "Tabla " and its name, so a table that fails adds
    // one line and the following ones are still copied.
    const auto tabla = [&](const char *nombre) {
        const QString t = QString::fromLatin1(nombre);
        paso(fallos, QStringLiteral("Tabla ") + t, [&] { CopiaTabla(Origen, Destino, t, QString(), QString(), 0); });
    };
    if (Opciones.AgendaExplotaciones)
        for (const char *t : {"D_AGENDA2", "D_OPIs", "D_MAQUINAS", "D_MAQUINAREV2", "ExplMAQUINAS", "ExplPtoAGUA",
                              "ExplZONASProt", "ExplUSUARPROF"})
            tabla(t);
    if (Opciones.Cuadernos)
        tabla("D_CUADERNOS");
    if (Opciones.Listas)
        paso(fallos, QStringLiteral("Listas, productos y materias activas"), [&] { ReponeListas(Origen, Destino); });
    if (Opciones.Clima)
        paso(fallos, QStringLiteral("Datos climáticos"), [&] {
            // In mode "Ext" the climate data goes to BDClima instead of Destino, so it has to be
            // open already. The throw is caught by paso and becomes a "Datos climáticos" line in
            // the result.
            if (ModoBDClima == QLatin1String("Ext") && !BDClima.EstaAbierta())
                throw ErrorBD(ErrorBD::BDNoEncontrada, QStringLiteral("No hay base de datos climática abierta"));
            CopiaTablasClima(Origen, ModoBDClima == QLatin1String("Ext") ? BDClima : Destino, -1);
        });
    return fallos;
}
