/*
 * Reads and writes the machinery register: machines in D_MAQUINAS, their revisions in
 * D_MAQUINAREV2 and the treatment rows of D_OPC that name them. A machine's own rows are found by
 * type, brand and identifier, while revisions and treatments point to it by type and Referencia(),
 * so a change to the machine has to be carried into those tables too. The writers that return a
 * result pass their work as a lambda to escribe, which runs it in a transaction and turns
 * exceptions into the text of Error. Inside the lambda the checks come before the first write, and
 * a refusal fills Error itself and returns false. The two list functions only read.
 */
#include "registromaquinas.h"

#include "core/cambioajeno.h"
#include "core/diascampania.h"
#include "core/longitudes.h"
#include "model/datosparcela.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QVariantList>

namespace {

// An empty text becomes an invalid QVariant, which is bound as Null, so a blank datum is stored as
// Null and not as "".
QVariant textoONulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// DIAJES of a day dd/mm/yyyy.
int diaJesDeFecha(const QString &fecha)
{
    // Takes the date by position: "05/03/2024" gives "05/03" and, from the seventh character on,
    // 2024. The day and month must therefore have two digits each.
    return DiaJes(fecha.left(5), short(fecha.mid(6).toInt()));
}

// True when a machine other than Excepto (type, brand, identifier) has the
// identifier.
bool identificadorDeOtra(BDatos &BD, const QString &Id, const clMaquina *Excepto)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS WHERE IDMAQUINA = ?");
    QVariantList valores{Id};
    if (Excepto) {
        // The exception matters when the machine keeps its identifier, for example when only its
        // brand changes: its own row would otherwise count as a repeat. With a new identifier the
        // clause excludes nothing, because no row with Id also has the old identifier.
        sql += QStringLiteral(" AND NOT (TIPO = ? AND MARCAMODELO = ? AND IDMAQUINA = ?)");
        valores << Excepto->TipoM << Excepto->MarcaModM << Excepto->IdentifM;
    }
    Recordset rs = BD.AbreStatic(sql, valores);
    return rs.Field(0).toInt() > 0;
}

// Shared by AnadeMaquina and ModificaMaquina, so both refuse a repeated identifier with the same
// words.
QString textoIdRepetido(const QString &Id)
{
    return QStringLiteral("Ya hay una máquina con el identificador ") + Id;
}

// The machine's columns of its D_MAQUINAS row (all but the group).
void fijaMaquina(Recordset &rs, const clMaquina &m)
{
    rs.SetField(QStringLiteral("TIPO"), m.TipoM);
    rs.SetField(QStringLiteral("MARCAMODELO"), m.MarcaModM);
    rs.SetField(QStringLiteral("IDMAQUINA"), m.IdentifM);
    // The EXPLOTACION column carries the machine's VolCubaM; sigueIgual and cabeMaquina pair the
    // same two, so the three must change together.
    rs.SetField(QStringLiteral("EXPLOTACION"), m.VolCubaM);
    rs.SetField(QStringLiteral("FECHACOMPRA"), m.FechaCompraM);
}

// The register still has the machine m as it was read: at least one row of
// its type, brand and identifier, each holding its volume and purchase date.
bool sigueIgual(BDatos &BD, const clMaquina &m)
{
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT EXPLOTACION, FECHACOMPRA FROM D_MAQUINAS WHERE TIPO = ? AND MARCAMODELO = ? AND IDMAQUINA = ?"),
        {m.TipoM, m.MarcaModM, m.IdentifM});
    // No row at all counts as changed: the machine was deleted, or its type, brand or identifier
    // was altered since it was read.
    if (rs.Eof())
        return false;
    // One differing row is enough to refuse, because ModificaMaquina later rewrites every row with
    // this type, brand and identifier.
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("EXPLOTACION")) != m.VolCubaM || rs.Text(QStringLiteral("FECHACOMPRA")) != m.FechaCompraM)
            return false;
    return true;
}

// The machine's texts fit the register's columns; false with Error otherwise.
bool cabeMaquina(BDatos &BD, const clMaquina &m, QString &Error)
{
    return CabenEnColumnas(BD, QStringLiteral("D_MAQUINAS"),
                           {{QStringLiteral("TIPO"), m.TipoM}, {QStringLiteral("MARCAMODELO"), m.MarcaModM},
                            {QStringLiteral("IDMAQUINA"), m.IdentifM}, {QStringLiteral("EXPLOTACION"), m.VolCubaM},
                            {QStringLiteral("FECHACOMPRA"), m.FechaCompraM}},
                           Error);
}

// Runs trabajo in one transaction; false with the description (or
// duplicado for a repeated key, when given) when it raised, and then
// nothing of it stays.
template<typename F>
bool escribe(BDatos &BD, QString &Error, F trabajo, const QString &duplicado = QString())
{
    try {
        return EnTransaccion(BD, trabajo);
    } catch (const ErrorBD &e) {
        // Error 3022 is replaced by duplicado only when the caller gave one, as GuardaRevision
        // does; the others get the engine's own description. A plain false from trabajo does not
        // come through here, so the Error it set is kept.
        Error = e.Number() == 3022 && !duplicado.isEmpty() ? duplicado : e.Description();
        return false;
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

// A revision of the day holding only the day; one of that day already
// there stays as it is. Other refusals raise.
void anadeRevisionDia(BDatos &BD, const QString &Grupo, const clMaquina &Maquina, const QString &Fecha)
{
    try {
        BD.Ejecutar(QStringLiteral("INSERT INTO D_MAQUINAREV2 (GRUPO, TIPO, MARCAMODID, FECHA, DIAJES) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {Grupo, Maquina.TipoM, Maquina.Referencia(), Fecha, diaJesDeFecha(Fecha)});
    } catch (const ErrorBD &e) {
        // Catching the repeated key here lets the surrounding work go on, so a machine is still
        // added or changed when that day already has a revision. The rethrow takes any other error
        // out of the caller's transaction to escribe, which reports it.
        if (e.Number() != ErrorBD::ClaveDuplicada)
            throw;
    }
}

} // namespace

QString GrupoMaquinaria()
{
    return QStringLiteral("Maquinaria de Aplicación");
}

// Matches revisions by type and Referencia(), the same pair the writers store. DIAJES leads the
// order because FECHA is text with the day first: as text "05/02/2024" would come before
// "10/01/2024".
QList<FilaVista> FilasRevisiones(BDatos &BD, const clMaquina &Maquina)
{
    QList<FilaVista> filas;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAREV2 WHERE TIPO = ? AND MARCAMODID = ? "
                                                    "ORDER BY DIAJES, FECHA"),
                                     {Maquina.TipoM, Maquina.Referencia()});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString fecha = rs.Text(QStringLiteral("FECHA"));
            QStringList textos{fecha};
            for (int i = 1; i <= 4; ++i)
                textos << rs.Text(QStringLiteral("DATO%1").arg(i));
            // The key is the date with a letter in front, such as "k05/03/2024"; the texts have
            // five entries, the date and then DATO1 to DATO4.
            filas.append({QStringLiteral("k") + fecha, textos, QString()});
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return filas;
}

// A treatment header names its machine with the type in DATO5 and Referencia() in DATO6.
// ModificaMaquina rewrites that same pair, which keeps old treatments in this list after a machine
// is changed.
QList<FilaVista> FilasUsos(BDatos &BD, const clMaquina &Maquina, short Campania)
{
    QList<FilaVista> filas;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND CAMPAÑA = ? "
                                                    "AND DATO5 = ? AND DATO6 = ? ORDER BY DIAJES"),
                                     {int(Campania), Maquina.TipoM, Maquina.Referencia()});
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
            const QString term = rs.Text(QStringLiteral("CODTERMINO"));
            const QString parc = rs.Text(QStringLiteral("CODPARCELA"));
            // One more lookup for each row, since D_OPC holds only the parcel's codes; the
            // identification is read for the campaign being listed.
            const QString ident = LeeDatoParcela(BD, prov, term, Campania, parc, QStringLiteral("DATO1"));
            // The counter is raised before use, so keys run "k1", "k2" and so on. They tell rows
            // apart within one reading only and do not identify a D_OPC record.
            filas.append({QStringLiteral("k%1").arg(++n),
                          {ident + QStringLiteral(" - ") + prov + QLatin1Char('-') + term + QLatin1Char('-') + parc,
                           FechaDeDiaJes(rs.Field(QStringLiteral("DIAJES")).toInt(), 2),
                           rs.Text(QStringLiteral("DATO1")), rs.Text(QStringLiteral("DATO7")),
                           rs.Text(QStringLiteral("DATO8"))},
                          QString()});
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return filas;
}

bool AnadeMaquina(BDatos &BD, const QString &Grupo, const clMaquina &Maquina, QString &Error,
                  const QString &FechaRevision)
{
    return escribe(BD, Error, [&] {
        // With nullptr no machine is excepted, so a row with this identifier is enough to refuse.
        // The check runs inside the transaction, next to the insert it protects.
        if (identificadorDeOtra(BD, Maquina.IdentifM, nullptr)) {
            Error = textoIdRepetido(Maquina.IdentifM);
            return false;
        }
        if (!cabeMaquina(BD, Maquina, Error))
            return false;
        // The recordset is opened without rows because it serves only to add one.
        Recordset rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_MAQUINAS")));
        rs.AddNew();
        fijaMaquina(rs, Maquina);
        rs.SetField(QStringLiteral("GRUPO"), Grupo);
        rs.Update();
        if (!FechaRevision.isEmpty())
            anadeRevisionDia(BD, Grupo, Maquina, FechaRevision);
        return true;
    });
}

// Works in a fixed order: compare with what was read, check the identifier, check the lengths,
// then rewrite the machine and all that names it. The lambda can only answer true or false, so
// ajeno carries out the reason that separates CambiadoPorOtro from Fallido.
Guardado ModificaMaquina(BDatos &BD, const clMaquina &Anterior, const clMaquina &Nueva, QString &Error,
                         const QString &Grupo, const QString &FechaRevision)
{
    bool ajeno = false;
    const bool hecho = escribe(BD, Error, [&] {
        if (!sigueIgual(BD, Anterior)) {
            ajeno = true;
            Error = TextoCambioAjeno();
            return false;
        }
        // Anterior is passed as the exception so that the machine does not clash with itself when
        // its identifier stays the same.
        if (identificadorDeOtra(BD, Nueva.IdentifM, &Anterior)) {
            Error = textoIdRepetido(Nueva.IdentifM);
            return false;
        }
        if (!cabeMaquina(BD, Nueva, Error))
            return false;
        // The rows are looked up by the old values and each is given the new ones. GRUPO is not
        // among the columns fijaMaquina sets, which is why the group is kept.
        Recordset rs = BD.AbreDynamic(
            QStringLiteral("SELECT * FROM D_MAQUINAS WHERE TIPO = ? AND MARCAMODELO = ? AND IDMAQUINA = ?"),
            {Anterior.TipoM, Anterior.MarcaModM, Anterior.IdentifM});
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            fijaMaquina(rs, Nueva);
            rs.Update();
        }
        rs.Close();
        // There is no campaign condition, so treatments of earlier campaigns follow the machine as
        // well.
        BD.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO5 = ?, DATO6 = ? WHERE DATO5 = ? AND DATO6 = ?"),
                    {Nueva.TipoM, Nueva.Referencia(), Anterior.TipoM, Anterior.Referencia()});
        // Without this the revisions would stay under the old type and reference, where
        // FilasRevisiones no longer looks for them.
        BD.Ejecutar(QStringLiteral("UPDATE D_MAQUINAREV2 SET TIPO = ?, MARCAMODID = ? WHERE TIPO = ? AND MARCAMODID = ?"),
                    {Nueva.TipoM, Nueva.Referencia(), Anterior.TipoM, Anterior.Referencia()});
        // The farms name their machines by identifier alone.
        if (Nueva.IdentifM != Anterior.IdentifM)
            BD.Ejecutar(QStringLiteral("UPDATE ExplMAQUINAS SET IDMAQUINA = ? WHERE IDMAQUINA = ?"),
                        {Nueva.IdentifM, Anterior.IdentifM});
        // Comes after the revisions have moved to Nueva. If the machine already had one that day,
        // it is now under the new reference, and the insert meets it as a repeated key and leaves
        // it alone.
        if (!FechaRevision.isEmpty())
            anadeRevisionDia(BD, Grupo, Nueva, FechaRevision);
        return true;
    });
    // A repeated identifier, a text that does not fit or a database error leaves ajeno false and
    // gives Fallido.
    return hecho ? Guardado::Hecho : ajeno ? Guardado::CambiadoPorOtro : Guardado::Fallido;
}

// Runs without escribe, so there is no Error to fill and no transaction is opened here.
void AnadeRevisionDia(BDatos &BD, const QString &Grupo, const clMaquina &Maquina, const QString &Fecha)
{
    Tolera({3022}, [&] { anadeRevisionDia(BD, Grupo, Maquina, Fecha); });
}

bool GuardaRevision(BDatos &BD, short Modo, const QString &Grupo, const clMaquina &Maquina,
                    const QString &FechaAnterior, const QString &Fecha, const std::array<QString, 4> &Datos,
                    QString &Error)
{
    return escribe(BD, Error, [&] {
        QVariantList datos;
        // The four values are prepared once, in the order DATO1 to DATO4, and joined into the
        // parameter list of either statement.
        for (const QString &d : Datos)
            datos << textoONulo(d);
        // Only 1 inserts; any other Modo goes on to the update below.
        if (Modo == 1) {
            BD.Ejecutar(QStringLiteral("INSERT INTO D_MAQUINAREV2 (GRUPO, TIPO, MARCAMODID, FECHA, DIAJES, DATO1, DATO2, "
                                       "DATO3, DATO4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        QVariantList{Grupo, Maquina.TipoM, Maquina.Referencia(), Fecha, diaJesDeFecha(Fecha)} + datos);
            return true;
        }
        // The parameters follow the question marks: two for the new day, four data, then three
        // that find the old revision, nine in all. FECHA and DIAJES change together, since the
        // list is ordered by DIAJES. GRUPO is left as it was.
        BD.Ejecutar(QStringLiteral("UPDATE D_MAQUINAREV2 SET FECHA = ?, DIAJES = ?, DATO1 = ?, DATO2 = ?, DATO3 = ?, "
                                   "DATO4 = ? WHERE TIPO = ? AND MARCAMODID = ? AND FECHA = ?"),
                    QVariantList{Fecha, diaJesDeFecha(Fecha)} + datos
                        + QVariantList{Maquina.TipoM, Maquina.Referencia(), FechaAnterior});
        // An update that matches nothing raises no error, so the count is the only sign that the
        // revision is gone. It must be read before another statement runs.
        if (BD.RegistrosAfectados() == 0) {
            Error = QStringLiteral("No se encuentra la revisión del ") + FechaAnterior;
            return false;
        }
        // The text below replaces error 3022, which arises when a revision is added on, or moved
        // to, a day the machine already has.
        return true;
    }, QStringLiteral("Ya hay una revisión para esa máquina y fecha"));
}

bool EliminaMaquina(BDatos &BD, const clMaquina &Maquina, QString &Error)
{
    return escribe(BD, Error, [&] {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_MAQUINAS WHERE TIPO = ? AND MARCAMODELO = ? AND IDMAQUINA = ?"),
                    {Maquina.TipoM, Maquina.MarcaModM, Maquina.IdentifM});
        // A delete without matches is not an error for the engine; the count turns it into a
        // refusal with its own message.
        if (BD.RegistrosAfectados() == 0) {
            Error = QStringLiteral("No se encuentra la máquina en el registro");
            return false;
        }
        return true;
    });
}

// The count of deleted rows is not looked at, so a revision that is already gone also gives true.
bool EliminaRevision(BDatos &BD, const clMaquina &Maquina, const QString &Fecha, QString &Error)
{
    return escribe(BD, Error, [&] {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_MAQUINAREV2 WHERE TIPO = ? AND MARCAMODID = ? AND FECHA = ?"),
                    {Maquina.TipoM, Maquina.Referencia(), Fecha});
        return true;
    });
}
