/*
 * Brings the product tables of two databases into line for the current crop, which is read from
 * global values. Substances and products that the source lists for that crop are copied to the
 * destination; after that the users' own products go from the destination to the source. Each of
 * the three steps wraps its changes in its own EnTransaccion call and skips rows whose key is
 * already there. An empty result ends the run early, so later steps are then not reached.
 * ActualizaTablasProductos turns exceptions into a return code and a message.
 */
#include "productos.h"

#include "constantes.h"
#include "cultivoactual.h"
#include "numeros.h"
#include "textosql.h"
#include "valortabla.h"

#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <QSet>

#include <vector>

using namespace Globales;

namespace {

const QString kConsultarRegistro = QStringLiteral("Consultar registro");
const QString kAutorizado = QStringLiteral("Autorizado en cultivo o reglamento");

// Key of a row by two text columns, compared as the engine does (case ignored,
// Null as the empty text).
QString clave(const Recordset &rs, const QString &a, const QString &b)
{
    // The control character between the parts keeps different pairs apart: "AB" with "C" and "A"
    // with "BC" would otherwise give the same key.
    return rs.Text(a).trimmed().toCaseFolded() + QChar(0x1f) + rs.Text(b).trimmed().toCaseFolded();
}

// Collects the keys of all rows, walking the recordset to its end; callers must not rely on its
// current row afterwards.
QSet<QString> claves(Recordset &rs, const QString &a, const QString &b)
{
    QSet<QString> r;
    if (rs.RecordCount() > 0)
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            r.insert(clave(rs, a, b));
    return r;
}

// Saves the row being added; a row the table refuses is dropped.
void guarda(Recordset &rs)
{
    try {
        rs.Update();
    } catch (const ErrorBD &) {
        // Discards the pending row so that the next AddNew starts afresh and one refusal does not
        // stop the whole copy. Exceptions of other types pass through.
        rs.CancelUpdate();
    }
}

// The refresh; raises on the first failing step. An empty source ends it
// without a change.
void actualiza(BDatos &Origen, BDatos &Destino)
{
    if (!Origen.ExisteTabla(QStringLiteral("P1FORMCULT")))
        throw ErrorBD(ErrorBD::TablaNoEncontrada,
                      QStringLiteral("El motor de base de datos no encuentra la tabla 'P1FORMCULT'."));
    const QString columna = ColumnaFormCultivo(NoCultivoActual, CultivoRecursos);
    QString real;
    // The crop's column is looked up ignoring case, and the table's own spelling is kept for the
    // SQL text.
    for (const QString &c : Origen.Columnas(QStringLiteral("P1FORMCULT")))
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            real = c;
    if (real.isEmpty())
        return;  // no formulation of the register names this crop
    // Shared by steps 1 and 2, which put their own SELECT list in front: only products whose
    // formulation has a value in the crop's column.
    const QString J = QStringLiteral(" FROM (P1PRODUCTOS INNER JOIN P1FORMCULT ON P1PRODUCTOS.Formulado = "
                                     "P1FORMCULT.Formulado) ")
        + QStringLiteral(" WHERE P1FORMCULT.") + NombreSQL(real) + QStringLiteral(" Is Not Null ");

    // 1. Active substances.
    Recordset sustancias = Origen.AbreStatic(
        QStringLiteral("SELECT P1PRODUCTOS.CODDATO, P1PRODUCTOS.MATERIA_ACTIVA ") + J
        + QStringLiteral(" GROUP BY P1PRODUCTOS.CODDATO, P1PRODUCTOS.MATERIA_ACTIVA "));
    // Leaves before the DELETE below, so a source without substances for the crop does not empty
    // the destination's list.
    if (sustancias.RecordCount() == 0)
        return;
    EnTransaccion(Destino, [&] {
        // Must run before the keys are read, or substances about to be deleted would count as
        // present and not be added again. Rows with Null in NO_AUTORIZADO_EN stay as well, since a
        // comparison with Null is not true in SQL.
        Destino.Ejecutar(QStringLiteral("DELETE * FROM PRODUCTOS_PI WHERE NO_AUTORIZADO_EN <> ") + TextoSQL(DescPUsuario)
                         + QLatin1Char(' '));
        Recordset pi = Destino.AbreDynamic(QStringLiteral("SELECT * FROM PRODUCTOS_PI"));
        // The users' substances stay; an authorised one equal to one of them
        // is not added twice.
        QSet<QString> presentes = claves(pi, QStringLiteral("CODDATO"), QStringLiteral("MATERIA_ACTIVA"));
        for (sustancias.MoveFirst(); !sustancias.Eof(); sustancias.MoveNext()) {
            const QString k = clave(sustancias, QStringLiteral("CODDATO"), QStringLiteral("MATERIA_ACTIVA"));
            if (presentes.contains(k))
                continue;
            // Source rows that differ only in case or outer blanks are thus added once; a row the
            // table refuses is not tried again under the same key.
            presentes.insert(k);
            pi.AddNew();
            pi.SetField(QStringLiteral("CODDATO"), sustancias.Field(QStringLiteral("CODDATO")));
            pi.SetField(QStringLiteral("MATERIA_ACTIVA"), sustancias.Field(QStringLiteral("MATERIA_ACTIVA")));
            pi.SetField(QStringLiteral("NO_AUTORIZADO_EN"), kAutorizado);
            guarda(pi);
        }
    });

    // 2. Products of the register authorised for the crop, those not there yet.
    Recordset registro = Origen.AbreStatic(QStringLiteral("SELECT P1PRODUCTOS.* ") + J);
    if (registro.RecordCount() == 0)
        return;
    EnTransaccion(Destino, [&] {
        Recordset prod = Destino.AbreDynamic(QStringLiteral("SELECT * FROM PRODUCTOS"));
        QSet<QString> presentes = claves(prod, QStringLiteral("NOMBRE_COMERCIAL"), QStringLiteral("NoREGISTRO"));
        for (registro.MoveFirst(); !registro.Eof(); registro.MoveNext()) {
            // The column names differ between the databases, but both keys must be built in the
            // same order, name first and then register number, to be comparable.
            const QString k = clave(registro, QStringLiteral("Nombre"), QStringLiteral("NoRegistro"));
            if (presentes.contains(k))
                continue;
            presentes.insert(k);
            prod.AddNew();
            prod.SetField(QStringLiteral("CODDATO"), registro.Field(QStringLiteral("CODDATO")));
            prod.SetField(QStringLiteral("MATERIA_ACTIVA"), registro.Field(QStringLiteral("MATERIA_ACTIVA")));
            prod.SetField(QStringLiteral("RIQUEZA"), registro.Field(QStringLiteral("RIQUEZA")));
            prod.SetField(QStringLiteral("NOMBRE_COMERCIAL"), registro.Field(QStringLiteral("Nombre")));
            prod.SetField(QStringLiteral("EMPRESA"), registro.Field(QStringLiteral("TITULAR")));
            prod.SetField(QStringLiteral("NoREGISTRO"), registro.Field(QStringLiteral("NoRegistro")));
            // Step 3 recognises users' products by this same column, so this text must stay
            // different from MarcaPUsuario; otherwise copied register products would be sent back
            // as users' own.
            prod.SetField(QStringLiteral("PLAZOSEG"), kConsultarRegistro);
            guarda(prod);
        }
    });

    // 3. Users' products back to the register, those not there yet.
    Recordset usuario = Destino.AbreStatic(QStringLiteral("SELECT * FROM PRODUCTOS WHERE PLAZOSEG = ")
                                           + TextoSQL(MarcaPUsuario) + QLatin1Char(' '));
    if (usuario.RecordCount() == 0)
        return;
    EnTransaccion(Origen, [&] {
        Recordset p1 = Origen.AbreDynamic(QStringLiteral("SELECT * FROM P1PRODUCTOS "));
        QSet<QString> presentes = claves(p1, QStringLiteral("Nombre"), QStringLiteral("NoRegistro"));
        for (usuario.MoveFirst(); !usuario.Eof(); usuario.MoveNext()) {
            const QString k = clave(usuario, QStringLiteral("NOMBRE_COMERCIAL"), QStringLiteral("NoREGISTRO"));
            if (presentes.contains(k))
                continue;
            presentes.insert(k);
            const QString materia = TextoValor(usuario.Field(QStringLiteral("MATERIA_ACTIVA")));
            const QString riqueza = TextoValor(usuario.Field(QStringLiteral("RIQUEZA")));
            p1.AddNew();
            p1.SetField(QStringLiteral("CODDATO"), usuario.Field(QStringLiteral("CODDATO")));
            p1.SetField(QStringLiteral("NoRegistro"), usuario.Field(QStringLiteral("NoREGISTRO")));
            p1.SetField(QStringLiteral("Nombre"), usuario.Field(QStringLiteral("NOMBRE_COMERCIAL")));
            // Composes the formulation from substance and richness: "Cobre" and "50" give "Cobre
            // 50%". No row is added to P1FORMCULT here, so the product counts for a crop only if
            // that formulation is already listed there.
            p1.SetField(QStringLiteral("Formulado"), materia + QLatin1Char(' ') + riqueza + QLatin1Char('%'));
            p1.SetField(QStringLiteral("MATERIA_ACTIVA"), usuario.Field(QStringLiteral("MATERIA_ACTIVA")));
            p1.SetField(QStringLiteral("RIQUEZA"), usuario.Field(QStringLiteral("RIQUEZA")));
            p1.SetField(QStringLiteral("TITULAR"), usuario.Field(QStringLiteral("EMPRESA")));
            guarda(p1);
        }
    });
}

} // namespace

QString ColumnaFormCultivo(short NoCultivo, const QString &ClaveCultivo)
{
    // Crop 7 with the key "OLIVAR" gives "k07OLIVA": the number is padded to two digits and the
    // key cut to five characters.
    return QStringLiteral("k") + RellenaCeros(NoCultivo, 2) + ClaveCultivo.left(5);
}

// Returns 1 also when there was nothing to copy, and 0 after an exception. Error may be null and
// is written only on failure. Steps finished before the failure are not undone here.
short ActualizaTablasProductos(BDatos &Origen, BDatos &Destino, QString *Error)
{
    try {
        actualiza(Origen, Destino);
        return 1;
    } catch (const ErrorBD &e) {
        if (Error)
            *Error = e.Description();
        return 0;
    } catch (const std::exception &e) {
        if (Error)
            *Error = QString::fromUtf8(e.what());
        return 0;
    }
}
