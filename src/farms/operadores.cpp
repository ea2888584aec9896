/*
 * Reads and changes operators, their campaign rows and their notebooks directly in the database
 * tables. The writing functions run their statements as one transaction, mostly through escribe,
 * which turns a database error into false plus a text. Codes carry the links between tables: a
 * notebook code begins with its operator's code, and the parcels and plans repeat the notebook
 * code, so a change of code has to reach all of them together. Bulk carry-over takes two steps:
 * CuadernosActualizables proposes the new codes and TraspasaCuadernos creates the rows.
 */
#include "operadores.h"

#include "cuadernos.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "model/clenteagenda.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QVariantList>

using namespace Globales;

namespace {

// An invalid QVariant is bound as Null, so an empty text is stored as Null and not as a
// zero-length string.
QVariant textoONulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Runs trabajo in one transaction; false with the description when it
// raised (or with what it left in Error when it returned false).
template<typename F>
bool escribe(BDatos &BD, QString &Error, F trabajo)
{
    try {
        return EnTransaccion(BD, trabajo);
    } catch (const ErrorBD &e) {
        // Only ErrorBD becomes a false result; another kind of exception goes on to the caller.
        Error = e.Description();
        return false;
    }
}

int cuenta(BDatos &BD, const QString &sql, const QVariantList &valores)
{
    // For COUNT queries only: they give one row whatever matches, so the first field is read
    // without testing for the end.
    Recordset rs = BD.AbreStatic(sql, valores);
    return rs.Field(0).toInt();
}

// Old code "/" third: the farm part from character 16; "-" third: from 14.
QString parteExplotacion(const QString &codigo)
{
    // "07/06-12345-20-ABC" has "/" third and gives "ABC". Codes shorter than three characters, or
    // with another third character, give an empty text, which callers take as "no farm part".
    const QChar tercero = codigo.size() > 2 ? codigo.at(2) : QChar();
    if (tercero == QLatin1Char('/'))
        return codigo.mid(15);
    if (tercero == QLatin1Char('-'))
        return codigo.mid(13);
    return QString();
}

} // namespace

QString CodigoOperador(const QString &CodCA, const QString &CodProvincia, const QString &Numero)
{
    // "07", "06" and "12345" give "07/06-12345", 11 characters. The recoding in GuardaOperador
    // replaces exactly that many, so the parts must keep these lengths.
    return CodCA + QLatin1Char('/') + CodProvincia + QLatin1Char('-') + Numero;
}

bool GuardaOperador(BDatos &BD, clEnteAgenda &Ente, const QString &ClavePrevia, const QString &CodigoAnterior,
                    QString &Error)
{
    const QString nuevo = Ente.DatoAgenda(16);
    return escribe(BD, Error, [&] {
        // The row being saved is left out through its key, otherwise saving an operator with its
        // code unchanged would be refused as a duplicate.
        if (cuenta(BD,
                   QStringLiteral("SELECT COUNT(*) FROM D_AGENDA2 WHERE TIPODATO = 22 AND DATO16 = ? AND DATOCLAVE <> ?"),
                   {nuevo, ClavePrevia})
            > 0) {
            Error = QStringLiteral("Ya hay un operador con el código ") + nuevo;
            return false;
        }
        QString motivo;
        // Only 1 counts as saved. Returning false from inside the transaction also gives up the
        // work done so far.
        if (Ente.GuardaEnteAgenda(BD, ClavePrevia, false, &motivo) != 1) {
            Error = QStringLiteral("No se han podido guardar los cambios: ") + motivo;
            return false;
        }
        // A new operator or an unchanged code has nothing to carry to other tables.
        if (CodigoAnterior.isEmpty() || CodigoAnterior == nuevo)
            return true;
        BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET CODOPI = ? WHERE CODOPI = ?"), {nuevo, CodigoAnterior});
        const QString patron = PatronComienzo(CodigoAnterior);
        const QString colCuaderno = ColumnaCuaderno();
        // Mid from 12 keeps what follows the operator's code: with the new code "07/06-99999",
        // "07/06-12345-20-ABC" becomes "07/06-99999-20-ABC". Skipped when no notebook column is
        // configured or the table lacks it.
        if (!colCuaderno.isEmpty() && BD.ExisteColumna(QStringLiteral("D_PARCELAS"), colCuaderno))
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = ? & Mid([%1], 12) WHERE [%1] LIKE ?").arg(colCuaderno),
                        {nuevo, patron});
        // Must run before the notebooks are recoded: the subquery finds the plans through the old
        // CODIGO and the old DATO1, and after the next statement it would match nothing.
        BD.Ejecutar(QStringLiteral("UPDATE D_PLANOS SET CODIGO = ? & Mid(CODIGO, 12) WHERE CODIGO IN "
                                   "(SELECT CODIGO FROM D_CUADERNOS WHERE DATO1 = ?)"),
                    {nuevo, CodigoAnterior});
        // The operator's code is held twice in a notebook, alone in DATO1 and at the start of
        // CODIGO, so both change in one statement.
        BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO1 = ?, CODIGO = ? & Mid(CODIGO, 12) WHERE DATO1 = ?"),
                    {nuevo, nuevo, CodigoAnterior});
        return true;
    });
}

bool EliminaOperador(BDatos &BD, const QString &Nombre, QString &Error)
{
    return escribe(BD, Error, [&] {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_AGENDA2 WHERE CODIGO = ? AND TIPODATO = 22"), {Nombre});
        return true;
    });
}

QList<short> CampaniasOperador(BDatos &BD, const QString &CodOPI)
{
    QList<short> r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT AÑOC FROM D_OPIs WHERE CODOPI = ? ORDER BY AÑOC DESC"), {CodOPI});
        for (; !rs.Eof(); rs.MoveNext())
            r << short(rs.Field(0).toInt());
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

bool EliminaCampaniaOperador(BDatos &BD, const QString &CodOPI, short Anio, QString &Error)
{
    return escribe(BD, Error, [&] {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_OPIs WHERE CODOPI = ? AND AÑOC = ?"), {CodOPI, int(Anio)});
        return true;
    });
}

bool LeeCertificacion(BDatos &BD, const QString &CodOPI, short Anio, QString &Ecc, QString &CodAPI)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT EMPRCERT, CODAPI FROM D_OPIs WHERE CODOPI = ? AND AÑOC = ?"),
                                     {CodOPI, int(Anio)});
        // Without a row the output texts are left as the caller had them.
        if (rs.Eof())
            return false;
        rs.MoveLast();
        Ecc = rs.Text(QStringLiteral("EMPRCERT"));
        CodAPI = rs.Text(QStringLiteral("CODAPI"));
        return true;
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
}

QList<FilaVista> FilasCuadernosOperador(BDatos &BD, const QString &CodOPI, short Anio, int *Leidas)
{
    QList<FilaVista> filas;
    int n = 0;
    // No catch here, unlike the other readers: an error reaches the caller, who can tell it from
    // an empty list.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO LIKE ? AND ANIO = ? ORDER BY CODIGO"),
                                 {PatronComienzo(CodOPI), int(Anio)});
    // n advances in the loop header, so rows passed over by continue are counted too.
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString codigo = rs.Text(QStringLiteral("CODIGO"));
        if (codigo.mid(2, 1) != QLatin1String("/"))
            continue;
        QStringList textos{codigo};
        for (int i = 3; i <= 7; ++i)
            textos << rs.Text(QStringLiteral("DATO%1").arg(i));
        filas.append({codigo, textos, QString()});
    }
    if (Leidas)
        *Leidas = n;
    return filas;
}

bool AplicaCertificacion(BDatos &BD, const QString &Prefijo, const QString &Ecc, const QString &CodAPI, QString &Error)
{
    return escribe(BD, Error, [&] {
        // The length of Prefijo sets the reach: a bare operator code matches its notebooks of all
        // campaigns, while the code followed by "-20-" matches those of one.
        const QString patron = PatronComienzo(Prefijo);
        BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO8 = ? WHERE CODIGO LIKE ?"), {Ecc, patron});
        BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO2 = ? WHERE CODIGO LIKE ?"), {CodAPI, patron});
        return true;
    });
}

bool QuitaParcelaCuaderno(BDatos &BD, const QString &CodigoPT, short Anio, QString &Error)
{
    // With no notebook column configured there is no link to empty, and that counts as success.
    // The column name is put into the text because a parameter can stand only for a value.
    const QString col = ColumnaCuaderno();
    if (col.isEmpty())
        return true;
    return escribe(BD, Error, [&] {
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = Null WHERE CODIGOPT = ? AND ANIO = ?").arg(col),
                    {CodigoPT, int(Anio)});
        return true;
    });
}

QList<CuadernoActualizable> CuadernosActualizables(BDatos &BD, short Modo, short Anio, const QString &CodOPI,
                                                   short AnioNuevo)
{
    QList<CuadernoActualizable> r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGO, DATO3, DATO4, DATO5 FROM D_CUADERNOS WHERE ANIO = ? "
                                                    "AND DATO3 IS NOT NULL"),
                                     {int(Anio)});
        for (; !rs.Eof(); rs.MoveNext()) {
            CuadernoActualizable c;
            c.Codigo = rs.Text(QStringLiteral("CODIGO"));
            const QString tercero = c.Codigo.mid(2, 1);
            if (Modo == 2 && tercero != QLatin1String("/"))
                continue;
            c.Titular = rs.Text(QStringLiteral("DATO3"));
            c.Segundo = tercero == QLatin1String("/")   ? rs.Text(QStringLiteral("DATO4"))
                      : tercero == QLatin1String("-") ? rs.Text(QStringLiteral("DATO5"))
                                                      : QString();
            const QString parte = parteExplotacion(c.Codigo);
            // From "07/06-12345-20-ABC", operator "07/06-99999" and campaign digits "21" comes
            // "07/06-99999-21-ABC". Without a farm part NuevoCodigo stays empty, and
            // TraspasaCuadernos passes over that notebook.
            if (Modo == 1 && !parte.isEmpty())
                c.NuevoCodigo = CodOPI + QLatin1Char('-') + DigitosCampania(AnioNuevo) + QLatin1Char('-') + parte;
            r << c;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

bool TraspasaCuadernos(BDatos &BD, const QList<CuadernoActualizable> &Marcados, short Anio, const QString &CodOPI,
                       const QString &CodAPI, const QString &Ecc, QStringList &Omitidos, QString &Error)
{
    Omitidos.clear();
    const QString colCuaderno = ColumnaCuaderno();
    const QString colTitular = CamposAgenda[3][1];
    return escribe(BD, Error, [&] {
        for (const CuadernoActualizable &c : Marcados) {
            // Notebooks without a proposed code are passed over silently; they do not appear in
            // Omitidos.
            if (c.Codigo.isEmpty() || c.NuevoCodigo.isEmpty())
                continue;
            std::array<QString, 10> d;
            // Position i of the array is DATOi. An unreadable notebook is reported by its old
            // code, whereas one whose target exists is reported by the new code.
            if (LeeCuaderno(BD, c.Codigo, d) != 1) {
                Omitidos << c.Codigo;
                continue;
            }
            // Checked for each notebook in turn, after the earlier inserts, so two marked
            // notebooks leading to the same new code give one row and one entry in Omitidos.
            if (cuenta(BD, QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS WHERE CODIGO = ?"), {c.NuevoCodigo}) > 0) {
                Omitidos << c.NuevoCodigo;
                continue;
            }
            // DATO1, DATO2 and DATO8 come from the arguments; the rest is carried over from the
            // old notebook.
            BD.Ejecutar(QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, "
                                       "DATO7, DATO8, DATO9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {c.NuevoCodigo, int(Anio), CodOPI, CodAPI, textoONulo(d[3]), textoONulo(d[4]), textoONulo(d[5]),
                         textoONulo(d[6]), textoONulo(d[7]), Ecc, textoONulo(d[9])});
            // Reached only after the insert, so parcels are never linked to a notebook that was
            // skipped. They are found by holder, d[3], within the target year.
            if (!colCuaderno.isEmpty() && !colTitular.isEmpty())
                BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = ? WHERE ANIO = ? AND [%2] = ?").arg(colCuaderno, colTitular),
                            {c.NuevoCodigo, int(Anio), d[3]});
        }
        return true;
    });
}

bool CopiaServicioTecnico(BDatos &BD, const QStringList &Codigos, const QString &Tipo, const QString &Empresa,
                          const QString &Tecnico, QString &Error)
{
    const QString colCuaderno = ColumnaCuaderno();
    const QString colTecnico = CamposAgenda[2][1];
    return escribe(BD, Error, [&] {
        for (const QString &codigo : Codigos) {
            BD.Ejecutar(QStringLiteral("UPDATE D_CUADERNOS SET DATO5 = ?, DATO6 = ?, DATO7 = ? WHERE CODIGO = ?"),
                        {textoONulo(Tipo), textoONulo(Empresa), textoONulo(Tecnico), codigo});
            // The parcels are found by their notebook code. An empty technician sets their column
            // to Null as well, in step with DATO7.
            if (!colCuaderno.isEmpty() && !colTecnico.isEmpty())
                BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET [%1] = ? WHERE [%2] = ?").arg(colTecnico, colCuaderno),
                            {textoONulo(Tecnico), codigo});
        }
        return true;
    });
}

bool GuardaCampaniaOperador(BDatos &BD, const CampaniaOperador &Campania, short Modo, bool Vadad, QString &Error)
{
    // Does not use escribe because the error number is needed below to choose the message.
    try {
        return EnTransaccion(BD, [&] {
            const QVariantList clave{Campania.CodOPI, int(Campania.Anio)};
            // Mode 1 inserts just the key and the updates below fill the row. Otherwise the row
            // must be there already: an UPDATE that matches nothing raises no error, so its
            // absence has to be tested.
            if (Modo == 1) {
                BD.Ejecutar(QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC) VALUES (?, ?)"), clave);
            } else if (cuenta(BD, QStringLiteral("SELECT COUNT(*) FROM D_OPIs WHERE CODOPI = ? AND AÑOC = ?"), clave) == 0) {
                Error = QStringLiteral("Error al abrir/modificar la campaña");
                return false;
            }
            // Shared by the updates below. Its two markers come last in each statement, so clave
            // is always appended after the column values.
            const QString donde = QStringLiteral(" WHERE CODOPI = ? AND AÑOC = ?");
            if (!Vadad) {
                BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET EMPRCERT = ?, CODAPI = ?") + donde,
                            QVariantList{textoONulo(Campania.Ecc), Campania.CodAPI} + clave);
            } else if (Campania.Tecnico.isEmpty()) {
                // Without a technician there is no service, so its type and company are emptied
                // too.
                BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET TECAT = Null, TIPOSTAT = Null, EMPRESA = Null") + donde, clave);
            } else {
                BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET TECAT = ?, TIPOSTAT = ?") + donde,
                            QVariantList{Campania.Tecnico, Campania.TipoServicio} + clave);
                // An own service has no company, so one left from an earlier external service is
                // removed.
                if (!Campania.Externo)
                    BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET EMPRESA = Null") + donde, clave);
                else if (!Campania.Empresa.isEmpty())
                    BD.Ejecutar(QStringLiteral("UPDATE D_OPIs SET EMPRESA = ?") + donde,
                                QVariantList{Campania.Empresa} + clave);
            }
            return true;
        });
    } catch (const ErrorBD &e) {
        // 3022 is the Access engine's number for a duplicate key, which here means that the
        // operator already has that year.
        Error = e.Number() == 3022 ? QStringLiteral("La campaña ") + EtiquetaCampania(QString::number(Campania.Anio))
                                         + QStringLiteral(" ya está abierta")
                                   : QStringLiteral("Error al abrir/modificar la campaña");
        return false;
    }
}
