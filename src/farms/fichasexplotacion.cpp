/*
 * Reads the lists the farm dialogs offer and the rows a farm already has, and replaces those rows
 * on saving. A dialog takes the fingerprint of the stored rows, reads them, and hands the
 * fingerprint back with the edited data. The three Guarda functions only turn that data into value
 * lists; ReemplazaFilas does the checking, deleting and adding for all of them. The candidate
 * readers report an error through their result, while the readers of stored rows let it reach the
 * caller.
 */
#include "fichasexplotacion.h"

#include "core/cambioajeno.h"
#include "core/diccionariocampos.h"
#include "core/longitudes.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QSet>
#include <QVariantList>

#include <exception>
#include <functional>

using namespace Globales;

namespace {

// An invalid QVariant is what gets written as Null.
QVariant NuloSiVacio(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Adds the row unless its key (ignoring case) is already listed: a repeated
// tax number or machine would be stored twice.
void AnadeUnica(QList<FilaVista> &filas, QSet<QString> &claves, FilaVista fila)
{
    // The first row with a key wins: after "k12a", a row keyed "k12A" is dropped.
    const QString clave = fila.clave.toCaseFolded();
    if (claves.contains(clave))
        return;
    claves.insert(clave);
    filas.append(std::move(fila));
}

// Shared by Huella and ReemplazaFilas so that both fingerprints come from the same query text; if
// the two differed, a save could be refused although nobody had changed the rows.
QString SelectDonde(const QString &Tabla, const QString &Donde)
{
    return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" WHERE ") + Donde;
}

// Deletes the rows of Tabla that Donde (bound to ValoresDonde) selects and
// adds one row per element of Filas, values in the order of Columnas, all
// in one transaction. An empty Donde deletes nothing; a text longer than
// its column fails the save. The rows deleted must
// still be those whose fingerprint HuellaLeida is (when not empty), and
// Antes, run first inside the transaction, must pass.
Guardado ReemplazaFilas(BDatos &BD, const QString &Tabla, const QString &Donde, const QVariantList &ValoresDonde,
                        const QStringList &Columnas, const QList<QVariantList> &Filas, const QByteArray &HuellaLeida,
                        QString &Error, const std::function<bool(QString &)> &Antes = {})
{
    // Lengths are checked for every row before the transaction opens, so a text that is too long
    // is refused without touching the table. Each element of Filas must hold one value per entry
    // of Columnas, since both are read by the same index.
    for (const QVariantList &fila : Filas) {
        QList<QPair<QString, QVariant>> textos;
        for (int c = 0; c < Columnas.size(); ++c)
            textos.append({Columnas.at(c), fila.at(c)});
        if (!CabenEnColumnas(BD, Tabla, textos, Error))
            return Guardado::Fallido;
    }
    try {
        Transaccion t(BD);
        // The comparison runs inside the transaction and before the DELETE, while the rows as
        // stored can still be read. With no condition there are no old rows to compare.
        if (!Donde.isEmpty() && !HuellaLeida.isEmpty()
            && HuellaFilas(BD, SelectDonde(Tabla, Donde), ValoresDonde) != HuellaLeida) {
            Error = TextoCambioAjeno();
            return Guardado::CambiadoPorOtro;
        }
        // Antes also has to run before the DELETE, as its check may look at the rows about to go.
        // It sets Error itself when it refuses.
        if (Antes && !Antes(Error))
            return Guardado::Fallido;
        // ValoresDonde is used only together with Donde; when Donde is empty its values are
        // ignored.
        if (!Donde.isEmpty())
            BD.Ejecutar(QStringLiteral("DELETE FROM ") + Tabla + QStringLiteral(" WHERE ") + Donde, ValoresDonde);
        // Opened without rows because it only serves to add new ones.
        Recordset alta = BD.AbreDynamic(SelectSinFilas(Tabla));
        for (const QVariantList &fila : Filas) {
            alta.AddNew();
            for (int c = 0; c < Columnas.size(); ++c)
                alta.SetField(Columnas.at(c), fila.at(c));
            alta.Update();
        }
        alta.Close();
        // The new rows count only from here: each earlier return, and an exception on the way,
        // leaves the transaction unconfirmed.
        t.Confirma();
        return Guardado::Hecho;
    } catch (const ErrorBD &e) {
        // Only ErrorBD becomes a result; any other exception passes on to the caller.
        Error = e.Description();
        return Guardado::Fallido;
    }
}

QByteArray Huella(BDatos &BD, const QString &Tabla, const QString &Donde, const QVariantList &Valores)
{
    try {
        return HuellaFilas(BD, SelectDonde(Tabla, Donde), Valores);
    } catch (const ErrorBD &) {
        AnotaFallo();
        return QByteArray();
    }
}

// The values bound to these conditions must follow the order of their question marks. The same
// condition selects the rows for the fingerprint and for the DELETE, so what is compared is
// exactly what is replaced.
const QString kDondePersonal = QStringLiteral("CifNifEXPL = ? AND AÑOC = ?");
const QString kDondeMaquinas = QStringLiteral("CifNifEXPL = ?");
const QString kDondePunto = QStringLiteral("CifNifEXPL = ? AND AÑOC = ? AND DESCPUNTO = ?");

} // namespace

QString FaltaNif()
{
    return QStringLiteral("Falta NIF");
}

bool LeeCandidatosPersonal(BDatos &BD, QList<FilaVista> &Filas)
{
    Filas.clear();
    QSet<QString> claves;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE TIPODATO = 9 ORDER BY CODIGO"));
        // The counter advances for skipped rows too, so it is the place in the query and not in
        // the list. If the row at place 1 has a Null CODIGO and the one at place 2 has no tax
        // number, the latter gets key "k2".
        for (int n = 0; !rs.Eof(); rs.MoveNext(), ++n) {
            if (rs.Field(QStringLiteral("CODIGO")).isNull())
                continue;
            const bool conNif = !rs.Field(QStringLiteral("DATO4")).isNull();
            const QString nif = rs.Text(QStringLiteral("DATO4"));
            AnadeUnica(Filas, claves,
                       FilaVista{QStringLiteral("k") + (conNif ? nif : QString::number(n)),
                                 {rs.Text(QStringLiteral("CODIGO")), conNif ? nif : FaltaNif(),
                                  rs.Text(QStringLiteral("DATO16")), rs.Text(QStringLiteral("DATO17")),
                                  rs.Text(QStringLiteral("DATO18"))},
                                 QString()});
        }
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
    return true;
}

QStringList LeePersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC)
{
    QStringList nifs;
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT NifUsuarProf FROM ExplUSUARPROF WHERE CifNifEXPL = ? AND AÑOC = ?"), {CifNif, int(AnioC)});
    for (; !rs.Eof(); rs.MoveNext())
        nifs << rs.Text(QStringLiteral("NifUsuarProf"));
    return nifs;
}

QByteArray HuellaPersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC)
{
    return Huella(BD, QStringLiteral("ExplUSUARPROF"), kDondePersonal, {CifNif, int(AnioC)});
}

// Each new row repeats the farm and campaign that select the old ones, so the next save finds and
// replaces it. An empty Nifs leaves the farm without staff in that campaign.
Guardado GuardaPersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC, const QStringList &Nifs,
                                   const QByteArray &HuellaLeida, QString &Error)
{
    QList<QVariantList> filas;
    for (const QString &nif : Nifs)
        filas << QVariantList{CifNif, int(AnioC), nif};
    return ReemplazaFilas(BD, QStringLiteral("ExplUSUARPROF"), kDondePersonal, {CifNif, int(AnioC)},
                          {QStringLiteral("CifNifEXPL"), QStringLiteral("AÑOC"), QStringLiteral("NifUsuarProf")},
                          filas, HuellaLeida, Error);
}

bool LeeCandidatosMaquinas(BDatos &BD, QList<FilaVista> &Filas, QString &Error)
{
    Filas.clear();
    QSet<QString> claves;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS ORDER BY IDMAQUINA"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs.Text(QStringLiteral("IDMAQUINA"));
            AnadeUnica(Filas, claves,
                       FilaVista{QStringLiteral("k") + id,
                                 {id, rs.Text(QStringLiteral("TIPO")), rs.Text(QStringLiteral("MARCAMODELO")),
                                  rs.Text(QStringLiteral("FECHACOMPRA"))},
                                 QString()});
        }
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
    return true;
}

QList<MaquinaExplotacion> LeeMaquinasExplotacion(BDatos &BD, const QString &CifNif)
{
    QList<MaquinaExplotacion> r;
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM ExplMAQUINAS WHERE CifNifEXPL = ?"), {CifNif});
    for (; !rs.Eof(); rs.MoveNext())
        r << MaquinaExplotacion{rs.Text(QStringLiteral("IDMAQUINA")), rs.Text(QStringLiteral("FECHAALTA")),
                                rs.Text(QStringLiteral("FECHABAJA")), rs.Text(QStringLiteral("OBSERVACIONES"))};
    return r;
}

QByteArray HuellaMaquinasExplotacion(BDatos &BD, const QString &CifNif)
{
    return Huella(BD, QStringLiteral("ExplMAQUINAS"), kDondeMaquinas, {CifNif});
}

// The condition has no campaign, so Maquinas must be the farm's complete list: a machine left out
// of it loses its row.
Guardado GuardaMaquinasExplotacion(BDatos &BD, const QString &CifNif, const QList<MaquinaExplotacion> &Maquinas,
                                   const QByteArray &HuellaLeida, QString &Error)
{
    QList<QVariantList> filas;
    for (const MaquinaExplotacion &m : Maquinas)
        filas << QVariantList{CifNif, m.IdMaquina, NuloSiVacio(m.FechaAlta), NuloSiVacio(m.FechaBaja),
                              NuloSiVacio(m.Observaciones)};
    return ReemplazaFilas(BD, QStringLiteral("ExplMAQUINAS"), kDondeMaquinas, {CifNif},
                          {QStringLiteral("CifNifEXPL"), QStringLiteral("IDMAQUINA"), QStringLiteral("FECHAALTA"),
                           QStringLiteral("FECHABAJA"), QStringLiteral("OBSERVACIONES")},
                          filas, HuellaLeida, Error);
}

bool LeeParcelasPuntoAgua(BDatos &BD, QList<FilaVista> &Filas, const QString &CifNif, short AnioC, QString &Error)
{
    Filas.clear();
    // Without a configured tax-number column no parcel can be matched to a holder; that counts as
    // an empty list and not as a failure.
    if (NoDatoCifNifTitular <= 0)
        return true;
    try {
        // The grouping gives one row per pair of CODIGOPT and DATO1, however many records share
        // it. The column number is spliced in, the values are bound.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT, DATO1 FROM D_PARCELAS WHERE DATO%1 = ? AND "
                                                    "ANIO = ? GROUP BY CODIGOPT, DATO1")
                                         .arg(NoDatoCifNifTitular),
                                     {CifNif, int(AnioC)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString clave = rs.Text(QStringLiteral("CODIGOPT"));
            Filas << FilaVista{QStringLiteral("k") + clave, {rs.Text(QStringLiteral("DATO1")), clave}, QString()};
        }
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
    return true;
}

QList<ParcelaPuntoAgua> LeePuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto)
{
    QList<ParcelaPuntoAgua> r;
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT * FROM ExplPtoAGUA WHERE CifNifEXPL = ? AND AÑOC = ? AND DESCPUNTO = ?"),
        {CifNif, int(AnioC), DescPunto});
    for (; !rs.Eof(); rs.MoveNext())
        r << ParcelaPuntoAgua{rs.Text(QStringLiteral("CODIGOPT")), rs.Text(QStringLiteral("DISTANCIA")),
                              rs.Text(QStringLiteral("OBSERVACIONES"))};
    return r;
}

// Both names are compared by the database, so the same rules of equality apply to each. When
// editing "Pozo", keeping that name counts 0 rows; changing it to "Balsa" while a "Balsa" exists
// counts at least one. COUNT(*) returns a row even when nothing matches, so the field is read
// without testing for the end.
bool ExistePuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto,
                     const QString &Excepto)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ExplPtoAGUA WHERE CifNifEXPL = ? AND AÑOC = ? AND DESCPUNTO = ?");
    QVariantList valores{CifNif, int(AnioC), DescPunto};
    if (!Excepto.isEmpty()) {
        sql += QStringLiteral(" AND NOT (DESCPUNTO = ?)");
        valores << Excepto;
    }
    return BD.AbreStatic(sql, valores).Field(0).toInt() > 0;
}

QByteArray HuellaPuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto)
{
    return Huella(BD, QStringLiteral("ExplPtoAGUA"), kDondePunto, {CifNif, int(AnioC), DescPunto});
}

// A point is stored only as its parcel rows, each carrying the point's name. Renaming therefore
// means deleting the rows under NombreAnterior and adding them under DescPunto, and an empty
// Parcelas removes an existing point.
Guardado GuardaPuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &NombreAnterior,
                         const QString &DescPunto, const QList<ParcelaPuntoAgua> &Parcelas,
                         const QByteArray &HuellaLeida, QString &Error)
{
    QList<QVariantList> filas;
    for (const ParcelaPuntoAgua &p : Parcelas) {
        // Whole metres, at most three digits.
        bool numero = true;
        const int distancia = p.Distancia.trimmed().toInt(&numero);
        // toInt also fails on an empty text, so emptiness is tested first and lets the distance be
        // missing. " 12 " is trimmed and gives 12; "12.5", "-1" and "1000" are refused. One bad
        // distance stops the whole save before the database is touched.
        if (!p.Distancia.trimmed().isEmpty() && (!numero || distancia < 0 || distancia > 999)) {
            Error = QStringLiteral("La distancia de la parcela ") + p.CodigoPT
                    + QStringLiteral(" debe ser un número entero de metros de tres cifras como máximo.");
            return Guardado::Fallido;
        }
        // A blank distance is stored as Null, which keeps it apart from a distance of 0 metres.
        filas << QVariantList{CifNif, int(AnioC), DescPunto, p.CodigoPT,
                              p.Distancia.trimmed().isEmpty() ? QVariant() : QVariant(distancia),
                              NuloSiVacio(p.Observaciones)};
    }
    // A new point deletes nothing; its name is checked inside the save.
    return ReemplazaFilas(
        BD, QStringLiteral("ExplPtoAGUA"), NombreAnterior.isEmpty() ? QString() : kDondePunto,
        {CifNif, int(AnioC), NombreAnterior},
        {QStringLiteral("CifNifEXPL"), QStringLiteral("AÑOC"), QStringLiteral("DESCPUNTO"), QStringLiteral("CODIGOPT"),
         QStringLiteral("DISTANCIA"), QStringLiteral("OBSERVACIONES")},
        filas, HuellaLeida, Error, [&](QString &error) {
            // This runs before the old rows are deleted, so they are still in the table and
            // NombreAnterior has to be excepted, or saving a point under its own name would be
            // refused. A database error here is caught in ReemplazaFilas and ends as Fallido.
            if (!ExistePuntoAgua(BD, CifNif, AnioC, DescPunto, NombreAnterior))
                return true;
            error = QStringLiteral("La explotación ya tiene en esta campaña un punto de agua llamado '") + DescPunto
                    + QStringLiteral("'. Elija otro nombre o modifique ese punto.");
            return false;
        });
}
