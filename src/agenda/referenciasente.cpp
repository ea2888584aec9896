/*
 * Carries a changed name or tax number of an agenda entity into the parcels, notebooks, operations
 * and farm tables that repeat it as plain text. CodigoCambioEnte turns the change into a number,
 * CambioConReferencias tells whether that number matters for the entity's type, and
 * actualizaReferencias sends it to the updates for types 1 to 5 or to those for the rest. Rows are
 * found by the old text, so callers must keep the values from before the edit.
 * GuardaEnteConReferencias saves the entity and its references in one transaction, while
 * ActualizaReferenciasEnte changes the references alone.
 */
#include "referenciasente.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/clenteagenda.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QVariantList>

using namespace Globales;

namespace {

// Sets Columna to Nuevo on the rows of Tabla whose ColumnaBusca is Viejo and
// that meet Condicion (SQL text with its own "?" values). A table or column
// the database lacks writes nothing: the copy does not exist there.
void actualiza(BDatos &BD, const QString &tabla, const QString &columna, const QVariant &nuevo,
               const QString &columnaBusca, const QVariant &viejo, const QString &condicion = QString(),
               const QVariantList &valores = {})
{
    // Callers rely on this check to pass "" for a column that does not apply, so they need no test
    // of their own.
    if (columna.isEmpty() || columnaBusca.isEmpty() || !BD.ExisteColumna(tabla, columna)
        || !BD.ExisteColumna(tabla, columnaBusca))
        return;
    QString sql = QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%3] = ?").arg(tabla, columna, columnaBusca);
    if (!condicion.isEmpty())
        sql += QStringLiteral(" AND ") + condicion;
    // The values follow the order of the "?" marks: the new value, the one searched for, then
    // those of the condition.
    BD.Ejecutar(sql, QVariantList{nuevo, viejo} + valores);
}

// The parcel column "DATO" n of a datum number; "" for 0.
QString columnaDato(short n)
{
    return n > 0 ? QStringLiteral("DATO%1").arg(n) : QString();
}

// The parcel column of agenda field t (1 or 2, first or second column),
// when D_PARCELAS has it.
QString columnaAgenda(BDatos &BD, short t, int cual)
{
    // The type indexes CamposAgenda directly, so anything outside 1 to 25 must stop here.
    if (t < 1 || t > 25)
        return QString();
    const QString c = CamposAgenda[size_t(t)][size_t(cual)];
    return !c.isEmpty() && BD.ExisteColumna(QStringLiteral("D_PARCELAS"), c) ? c : QString();
}

// Only types 2 and 3 have a tax number column in the parcels; any other type gives 0 and so "".
QString columnaCifNif(short t)
{
    return columnaDato(t == 2 ? NoDatoNifTecnico : t == 3 ? NoDatoCifNifTitular : 0);
}

// Finds the parcels by the entity's name, so the name column must already hold nombre. With an old
// number, only parcels still carrying it change and a different number stays; with viejo empty,
// every parcel of that name gets the new number, whatever it had.
void cifNifEnParcelas(BDatos &BD, short t, const QString &nombre, const QString &nuevo, const QString &viejo)
{
    const QString colNombre = columnaAgenda(BD, t, 1);
    const QString colCif = columnaCifNif(t);
    if (colNombre.isEmpty() || colCif.isEmpty() || !BD.ExisteColumna(QStringLiteral("D_PARCELAS"), colCif))
        return;
    if (viejo.isEmpty())
        actualiza(BD, QStringLiteral("D_PARCELAS"), colCif, nuevo, colNombre, nombre);
    else
        actualiza(BD, QStringLiteral("D_PARCELAS"), colCif, nuevo, colNombre, nombre,
                  QStringLiteral("[%1] = ?").arg(colCif), {viejo});
}

// The notebook codes that carry the holder's tax number (20 characters or
// more) follow the new one, with the parcels and plans that hold them.
void ActualizaCodigosCuaderno(BDatos &BD, const QString &cifNuevo)
{
    // The notebooks are found by the new number in DATO9, which the caller must have written
    // first. The codes are gathered before any update, so the loop below does not change rows
    // while they are being read.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGO FROM D_CUADERNOS WHERE DATO9 = ?"), {cifNuevo});
    QStringList codigos;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant c = rs.Field(0);
        if (!c.isNull() && c.toString().size() >= 20)
            codigos << c.toString();
    }
    const QString colCuaderno = columnaDato(NoDatoCuaderno);
    for (const QString &viejo : std::as_const(codigos)) {
        // The first 15 characters stay and the rest is replaced: a 24-character code with a
        // 9-character number gives 24 characters again.
        const QString nuevo = viejo.left(15) + cifNuevo;
        if (nuevo == viejo)
            continue;
        // The three tables are linked by the code's text, so they must change together; a failure
        // between them is undone by the transaction the callers open.
        actualiza(BD, QStringLiteral("D_CUADERNOS"), QStringLiteral("CODIGO"), nuevo, QStringLiteral("CODIGO"), viejo);
        actualiza(BD, QStringLiteral("D_PARCELAS"), colCuaderno, nuevo, colCuaderno, viejo);
        actualiza(BD, QStringLiteral("D_PLANOS"), QStringLiteral("CODIGO"), nuevo, QStringLiteral("CODIGO"), viejo);
    }
}

// Handles types 1 to 5. The name goes first because the tax number step looks rows up by the new
// name; in the opposite order, a change of both (11) would find no parcels or notebooks under it.
void ActualizaRefsPersona(BDatos &BD, short codigo, const QString &cifViejo, const QString &nombreViejo,
                          const clEnteAgenda &ente)
{
    const short t = ente.TipoEnte;
    const QString &nombre = ente.NombreEnte;
    const QString cifNuevo = ente.DatoAgenda(4);
    const QString parcelas = QStringLiteral("D_PARCELAS");
    const QString cuadernos = QStringLiteral("D_CUADERNOS");
    if (codigo >= 10) {
        for (int cual : {1, 2}) {
            const QString col = columnaAgenda(BD, t, cual);
            actualiza(BD, parcelas, col, nombre, col, nombreViejo);
        }
        auto enCuadernos = [&](const char *col) {
            actualiza(BD, cuadernos, QLatin1String(col), nombre, QLatin1String(col), nombreViejo);
        };
        if (t == 1) {
            enCuadernos("DATO4");
        } else if (t == 2) {
            enCuadernos("DATO7");
            actualiza(BD, QStringLiteral("D_OPIs"), QStringLiteral("TECAT"), nombre, QStringLiteral("TECAT"),
                      nombreViejo);
        } else if (t == 3) {
            enCuadernos("DATO3");
            // The vegetable crop's notebooks hold the holder in DATO4 too.
            if (CultivoAct == QLatin1String("Horticolas"))
                enCuadernos("DATO4");
        }
    }
    // The units digit marks a tax number change, so this runs for 1 and 11 but not for 10.
    if (codigo % 10 == 1 && (t == 2 || t == 3)) {
        // With no old number there is nothing to search the farm tables by, and an empty value
        // could match rows of no particular farm.
        if (t == 3 && !cifViejo.isEmpty()) {
            for (const char *tabla : {"ExplMAQUINAS", "ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"})
                actualiza(BD, QLatin1String(tabla), QStringLiteral("CifNifEXPL"), cifNuevo, QStringLiteral("CifNifEXPL"),
                          cifViejo);
        }
        cifNifEnParcelas(BD, t, nombre, cifNuevo, cifViejo);
        if (t == 3) {
            // Unlike the parcels, this ignores the old number: every notebook with this holder's
            // name in DATO3 takes the new one. It must precede the code update, which searches
            // DATO9.
            actualiza(BD, cuadernos, QStringLiteral("DATO9"), cifNuevo, QStringLiteral("DATO3"), nombre);
            ActualizaCodigosCuaderno(BD, cifNuevo);
        }
    }
}

// The column holding the name in D_OPC depends on the row's TIPOMUESTREO, so each pair below
// limits its update to its own kinds of row.
void ActualizaRefsOperaciones(BDatos &BD, const QString &nombreViejo, const clEnteAgenda &ente)
{
    struct Columna {
        const char *columna;
        const char *condicion;
    };
    // A 'FERTILI' row, for instance, is searched in DATO5 alone; the same text in its DATO7 is
    // left as it is.
    static const Columna columnas[] = {
        {"DATO13", "TIPOMUESTREO LIKE 'TRATFP*'"},
        {"DATO7", "TIPOMUESTREO IN ('XCOMPRA', 'CONFYTM')"},
        {"DATO5", "TIPOMUESTREO = 'FERTILI'"},
        {"DATO4", "TIPOMUESTREO = 'SUELTA'"},
        {"DATO3", "TIPOMUESTREO IN ('DESINFE', 'SUSTRAT')"},
    };
    for (const Columna &c : columnas)
        actualiza(BD, QStringLiteral("D_OPC"), QLatin1String(c.columna), ente.NombreEnte, QLatin1String(c.columna),
                  nombreViejo, QLatin1String(c.condicion));
}

// Handles the types outside 1 to 5. A type added to this switch must also be added to
// CambioConReferencias, or its updates are never reached.
void actualizaOtros(BDatos &BD, short codigo, const QString &cifViejo, const QString &nombreViejo,
                    const clEnteAgenda &ente)
{
    const QString &nombre = ente.NombreEnte;
    auto renombra = [&](const char *tabla, const char *col, const QString &condicion = QString()) {
        actualiza(BD, QLatin1String(tabla), QLatin1String(col), nombre, QLatin1String(col), nombreViejo, condicion);
    };
    if (codigo >= 10) {
        switch (ente.TipoEnte) {
        case 6:
            renombra("D_OPIs", "EMPRCERT");
            renombra("D_CUADERNOS", "DATO8");
            break;
        case 9:
            renombra("D_OPC", "DATO8", QStringLiteral("TIPOMUESTREO = 'TRATFA0'"));
            break;
        case 10:
            renombra("D_OPC", "DATO7", QStringLiteral("TIPOMUESTREO = 'TRATFA0'"));
            break;
        case 12:
            renombra("D_ANALISIS", "DATOB4");
            break;
        case 13:
            renombra("D_MAQUINAREV2", "DATO1");
            break;
        case 19:
            ActualizaRefsOperaciones(BD, nombreViejo, ente);
            break;
        case 23:
            renombra("D_OPIs", "EMPRESA");
            renombra("D_CUADERNOS", "DATO6");
            break;
        default:
            break;
        }
    }
    // The farm staff name professional users by their tax number.
    if (codigo % 10 == 1 && ente.TipoEnte == 9 && !cifViejo.isEmpty())
        actualiza(BD, QStringLiteral("ExplUSUARPROF"), QStringLiteral("NifUsuarProf"), ente.DatoAgenda(4),
                  QStringLiteral("NifUsuarProf"), cifViejo);
}

// A change of the holder's tax number that would join the farm rows of the
// old number to those another farm keeps under the new one.
bool choqueExplotacion(BDatos &BD, const QString &cifViejo, const QString &cifNuevo)
{
    // A clash needs both numbers in the same table: the old one in ExplMAQUINAS and the new one
    // only in ExplUSUARPROF do not count. What is read into v is not used, only whether each query
    // succeeds.
    for (const char *tabla : {"ExplMAQUINAS", "ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"}) {
        const QString t = QLatin1String(tabla);
        if (!BD.ExisteColumna(t, QStringLiteral("CifNifEXPL")))
            continue;
        const QString sql = QStringLiteral("SELECT CifNifEXPL FROM [%1] WHERE CifNifEXPL = ?").arg(t);
        QVariant v;
        if (BD.UltimoValor(sql, {cifViejo}, v) && BD.UltimoValor(sql, {cifNuevo}, v))
            return true;
    }
    return false;
}

// Opens no transaction itself; its callers wrap it in one so that the updates stand or fall
// together.
void actualizaReferencias(BDatos &BD, short codigo, const clEnteAgenda &Ente, const QString &NombreAntes,
                          const QString &CifNifAntes)
{
    if (Ente.TipoEnte >= 1 && Ente.TipoEnte <= 5)
        ActualizaRefsPersona(BD, codigo, CifNifAntes, NombreAntes, Ente);
    else
        actualizaOtros(BD, codigo, CifNifAntes, NombreAntes, Ente);
}

// Runs trabajo in one transaction; false with the description when it
// failed, and then nothing of it stays.
template<typename F>
bool enTransaccion(BDatos &BD, QString &error, F trabajo)
{
    // Only ErrorBD becomes a false result; any other exception goes on to the caller.
    try {
        EnTransaccion(BD, trabajo);
        return true;
    } catch (const ErrorBD &e) {
        error = e.Description();
        return false;
    }
}

} // namespace

// The units digit is the tax number and the tens digit the name: 0 no change, 1 number only, 10
// name only, 11 both. The comparison is exact, so a change of case or spacing counts.
short CodigoCambioEnte(const QString &CifNifAntes, const QString &CifNifNuevo, const QString &NombreAntes,
                       const QString &NombreNuevo)
{
    return short((CifNifAntes != CifNifNuevo ? 1 : 0) + (NombreAntes != NombreNuevo ? 10 : 0));
}

QString TextoEdicionSinClave()
{
    return QStringLiteral("No se ha guardado el cambio: el nombre o el CIF/NIF se copian en los registros que lo citan "
                          "y cambiarlos requiere la contraseña de la base de datos.");
}

// Mirrors the cases the update functions act on. A number-only change (1) matters for types 2, 3
// and 9, but not for type 1 or 6; a name change matters for types 1 to 5 and those in the list.
bool CambioConReferencias(short Tipo, short CodigoCambio)
{
    if (CodigoCambio <= 0)
        return false;
    if (Tipo >= 1 && Tipo <= 5)
        return CodigoCambio >= 10 || Tipo == 2 || Tipo == 3;
    if (CodigoCambio % 10 == 1 && Tipo == 9)
        return true;
    if (CodigoCambio < 10)
        return false;
    switch (Tipo) {
    case 6: case 9: case 10: case 12: case 13: case 19: case 23:
        return true;
    default:
        return false;
    }
}

// Takes the new values from Ente and does not save the entity. True also when there was nothing to
// update; Error is filled only when false is returned.
bool ActualizaReferenciasEnte(BDatos &BD, const clEnteAgenda &Ente, const QString &NombreAntes,
                              const QString &CifNifAntes, QString &Error)
{
    const short codigo = CodigoCambioEnte(CifNifAntes, Ente.DatoAgenda(4), NombreAntes, Ente.NombreEnte);
    if (!CambioConReferencias(Ente.TipoEnte, codigo))
        return true;
    return enTransaccion(BD, Error, [&] { actualizaReferencias(BD, codigo, Ente, NombreAntes, CifNifAntes); });
}

// Fingerprints the agenda rows with this key and type, so that a later call can show whether they
// changed in between. A database error gives an empty array instead of an exception.
QByteArray HuellaEnte(BDatos &BD, short Tipo, const QString &DatoClave)
{
    try {
        return HuellaFilas(BD, QStringLiteral("SELECT * FROM D_AGENDA2 WHERE DATOCLAVE = ? AND TIPODATO = ?"),
                           {DatoClave, int(Tipo)});
    } catch (const ErrorBD &) {
        return QByteArray();
    }
}

// Returns 1 when all is saved, 0 when it is not, and -1 when the stored record no longer matches
// the fingerprint taken on reading it. ClaveLeida is the key as it was read, used both to check
// the record and to save it.
short GuardaEnteConReferencias(BDatos &BD, clEnteAgenda &Ente, const QString &ClaveLeida,
                               const QByteArray &HuellaLeida, const QString &NombreAntes,
                               const QString &CifNifAntes)
{
    const short codigo = CodigoCambioEnte(CifNifAntes, Ente.DatoAgenda(4), NombreAntes, Ente.NombreEnte);
    const bool conReferencias = CambioConReferencias(Ente.TipoEnte, codigo);
    try {
        Transaccion t(BD);
        // Compared inside the transaction and before any write, so another user's change is not
        // overwritten.
        if (HuellaEnte(BD, Ente.TipoEnte, ClaveLeida) != HuellaLeida) {
            // Undone before the notice, so the transaction is not left open while the user reads
            // it.
            t.Deshace();
            AvisaCambioAjeno();
            return -1;
        }
        // Only type 3 is checked, as the holder's number is what identifies the farm rows; once
        // merged under one number, the two farms' rows could not be told apart.
        if (conReferencias && Ente.TipoEnte == 3 && codigo % 10 == 1 && !CifNifAntes.isEmpty()
            && choqueExplotacion(BD, CifNifAntes, Ente.DatoAgenda(4))) {
            t.Deshace();
            Mensajes::MsgBox(QStringLiteral("Ya hay datos de explotación (personal, maquinaria, puntos de agua o zonas "
                                            "protegidas) con el CIF/NIF ")
                                 + Ente.DatoAgenda(4) + QStringLiteral(": no se ha guardado la ficha"),
                             Mensajes::vbExclamation);
            return 0;
        }
        // Leaves without Confirma and before any reference is touched.
        if (Ente.GuardaEnteAgenda(BD, ClaveLeida, true) != 1)
            return 0;
        if (conReferencias)
            actualizaReferencias(BD, codigo, Ente, NombreAntes, CifNifAntes);
        t.Confirma();
        return 1;
    } catch (const ErrorBD &e) {
        // By now t has been destroyed, as it belongs to the try block, so the message waits with
        // no transaction open.
        Mensajes::MsgBox(QStringLiteral("No se ha guardado la ficha ni cambiado ninguno de los datos que la nombran "
                                        "(parcelas, cuadernos, explotaciones):\r")
                             + e.Description(),
                         Mensajes::vbExclamation);
        return 0;
    }
}

// Writes the entity's number on all parcels bearing its name, replacing any other, because it
// passes an empty old number. Types other than 2 and 3 count as success with nothing done.
bool AsignaCifNifParcelas(BDatos &BD, const clEnteAgenda &Ente, QString &Error)
{
    if (Ente.TipoEnte != 2 && Ente.TipoEnte != 3)
        return true;
    return enTransaccion(BD, Error,
                         [&] { cifNifEnParcelas(BD, Ente.TipoEnte, Ente.NombreEnte, Ente.DatoAgenda(4), QString()); });
}
