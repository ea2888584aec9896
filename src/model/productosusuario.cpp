/*
 * Keeps the user's own products in step between two databases: the one passed as BD, with
 * PRODUCTOS_PI and PRODUCTOS, and the common one, Globales::BDCmn, with the register P1PRODUCTOS.
 * A marker text in PLAZOSEG, stamped by EscribeProductoLista, tells a user's product apart;
 * EsProductoUsuario and BorraRegistroSustanciaUsuario rely on it. GuardaProductoRegistro writes no
 * such marker in the register, so the deletion by substance finds its register rows through the
 * marked PRODUCTOS rows. The transactions opened here cover the common database only, so a caller
 * that changes both must order the steps itself.
 */
#include "productosusuario.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"
#include "sqlmodelo.h"

namespace ProductosUsuario {

bool EsSustanciaUsuario(const QVariant &NoAutorizadoEn)
{
    // An empty marker matches nothing; without that test, a row holding an empty but not Null text
    // would pass as the user's and could be deleted.
    return !NoAutorizadoEn.isNull() && NoAutorizadoEn.toString() == Globales::DescPUsuario
           && !Globales::DescPUsuario.isEmpty();
}

bool EsProductoUsuario(const QVariant &PlazoSeg)
{
    // Null and an empty marker both give false, as for substances.
    return !PlazoSeg.isNull() && PlazoSeg.toString() == Globales::MarcaPUsuario && !Globales::MarcaPUsuario.isEmpty();
}

QStringList MateriasActivas(BDatos &BD, const QString &Tipo)
{
    QStringList r;
    // There is no grouping, so a substance stored twice for the type is listed twice.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT MATERIA_ACTIVA  FROM PRODUCTOS_PI  WHERE CODDATO = ") + TextoSQL(Tipo)
                                 + QStringLiteral("  ORDER BY MATERIA_ACTIVA "));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs.Text(QStringLiteral("MATERIA_ACTIVA"));
    return r;
}

QStringList Titulares()
{
    QStringList r;
    // Grouping gives each holder once however many products it has, and the Null filter keeps
    // products without a holder from adding a blank entry.
    Recordset rs = Globales::BDCmn.AbreStatic(
        QStringLiteral("SELECT TITULAR FROM P1PRODUCTOS WHERE TITULAR Is Not Null GROUP BY TITULAR ORDER BY TITULAR "));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs.Text(QStringLiteral("TITULAR"));
    return r;
}

QList<Encontrado> BuscaNumeroRegistro(const QString &Tipo, const QString &Numero, QString &Materia)
{
    QList<Encontrado> r;
    // Register rows that differ only in other columns, such as substance or richness, collapse
    // into one result. The number is fixed by the filter, so the results take it from the
    // argument.
    Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT Nombre, TITULAR FROM P1PRODUCTOS WHERE CODDATO = ")
                                              + TextoSQL(Tipo) + QStringLiteral(" AND NoRegistro = ") + TextoSQL(Numero)
                                              + QStringLiteral(" GROUP BY Nombre, TITULAR ORDER BY Nombre"));
    for (; !rs.Eof(); rs.MoveNext())
        r << Encontrado{rs.Text(QStringLiteral("Nombre")), Numero, rs.Text(QStringLiteral("TITULAR"))};
    // With no match Materia keeps what it held, so the caller must clear it beforehand if it shows
    // the text in any case.
    if (!r.isEmpty()) {
        const QString materia = LeeValorTabla(Globales::BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("NoRegistro"),
                                              Numero, QString(), QString(), 0, QStringLiteral("MATERIA_ACTIVA"));
        const QString riqueza = LeeValorTabla(Globales::BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("NoRegistro"),
                                              Numero, QString(), QString(), 0, QStringLiteral("RIQUEZA"));
        Materia = QStringLiteral("Materia Activa: ") + materia + QStringLiteral(" (") + riqueza + QStringLiteral(" %)");
    }
    return r;
}

QString TipoConNumero(const QString &Numero, QString &Nombre)
{
    const QString tipo = LeeValorTabla(Globales::BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("NoRegistro"), Numero,
                                       QString(), QString(), 0, QStringLiteral("CODDATO"));
    // The second lookup adds the type just found to the number, so that the name comes from a row
    // of that type. When no type is found Nombre is left untouched.
    if (!tipo.isEmpty())
        Nombre = LeeValorTabla(Globales::BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("NoRegistro"), Numero,
                               QStringLiteral("CODDATO"), tipo, 0, QStringLiteral("Nombre"));
    return tipo;
}

QString NombreTipo(const QString &Tipo)
{
    // The key carries a prefix: type "3" is looked up as "P03". The column to read is itself
    // chosen at run time, by the trimmed crop kind.
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("PRODUCTOSTIPOS"), QStringLiteral("CODDATO"),
                         QStringLiteral("P0") + Tipo, QString(), QString(), 0, Globales::TipoCultivoParcela.trimmed());
}

bool ExisteNombre(const QString &Nombre)
{
    Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT Nombre FROM P1PRODUCTOS WHERE Nombre = ")
                                              + TextoSQL(Nombre));
    return !rs.Eof();
}

bool ExisteNumeroEnTipo(const QString &Numero, const QString &Tipo)
{
    Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT Nombre FROM P1PRODUCTOS WHERE NoRegistro = ")
                                              + TextoSQL(Numero) + QStringLiteral(" AND CODDATO = ") + TextoSQL(Tipo));
    return !rs.Eof();
}

QString ComponeRiqueza(const std::array<QString, 5> &Cajas, const std::function<bool(int)> &continuar, bool &rechazo)
{
    rechazo = false;
    int n = 0;
    // The scan runs upwards without stopping, so n ends as the last filled box; empty boxes after
    // it are dropped from the text.
    for (int i = 1; i <= 4; ++i)
        if (!Cajas[size_t(i)].isEmpty())
            n = i;
    if (n == 0)
        return QString();
    for (int i = 2; i <= n; ++i) {
        // Only an empty box directly before a filled one triggers the question. With boxes 1 and 2
        // empty and 3 filled, i = 2 passes and i = 3 asks about box 2.
        if (Cajas[size_t(i - 1)].isEmpty() && !Cajas[size_t(i)].isEmpty()) {
            if (!continuar(i - 1)) {
                rechazo = true;
                return QString();
            }
            // One acceptance covers any later gaps, so the user is asked at most once.
            break;
        }
    }
    // Boxes "10", "", "5", "" give n = 3 and, once the gap is accepted, "10 + ? + 5".
    auto caja = [&Cajas](int i) { return Cajas[size_t(i)].isEmpty() ? QStringLiteral("?") : Cajas[size_t(i)]; };
    QString texto = caja(1);
    for (int i = 2; i <= n; ++i)
        texto += QStringLiteral(" + ") + caja(i);
    return texto;
}

QString Formulado(const QString &Materia, const QString &Riqueza)
{
    // The percent sign comes once, after the whole richness: "10 + 5" ends as "10 + 5%".
    return Materia + QLatin1Char(' ') + Riqueza + QLatin1Char('%');
}

void AnadeSustanciaLista(BDatos &BD, const QString &Tipo, const QString &Materia)
{
    // Listing the substance is a side step: a failure in the check or in the insertion is noted
    // and swallowed, so it doesn't stop the caller's work.
    try {
        // The substance of a new product is chosen among those listed.
        if (BD.AbreStatic(QStringLiteral("SELECT MATERIA_ACTIVA FROM PRODUCTOS_PI WHERE CODDATO = ? AND MATERIA_ACTIVA = ?"),
                          {Tipo, Materia})
                .RecordCount()
            > 0)
            return;
        // The record set serves only to append, so it is opened without loading existing rows.
        Recordset rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("PRODUCTOS_PI")));
        rs.AddNew();
        rs.SetField(QStringLiteral("CODDATO"), Tipo);
        rs.SetField(QStringLiteral("MATERIA_ACTIVA"), Materia);
        rs.Update();
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void EscribeProductoLista(Recordset &rs, const Producto &p)
{
    // The caller opens rs, which must be updatable and have these columns. The formulation text is
    // not stored here; it goes only to the register.
    rs.AddNew();
    rs.SetField(QStringLiteral("CODDATO"), p.tipo);
    rs.SetField(QStringLiteral("MATERIA_ACTIVA"), p.materia);
    rs.SetField(QStringLiteral("RIQUEZA"), p.riqueza);
    rs.SetField(QStringLiteral("NOMBRE_COMERCIAL"), p.nombre);
    rs.SetField(QStringLiteral("EMPRESA"), p.titular);
    rs.SetField(QStringLiteral("NoREGISTRO"), p.numero);
    // This marker makes the row a user product: without it EsProductoUsuario would deny it and
    // BorraRegistroSustanciaUsuario would pass over it.
    rs.SetField(QStringLiteral("PLAZOSEG"), Globales::MarcaPUsuario);
    rs.Update();
}

void GuardaProductoRegistro(const Producto &p)
{
    BDatos &cmn = Globales::BDCmn;
    EnTransaccion(cmn, [&] {
        // The deletion runs on the same connection, hence inside this transaction: if the
        // insertion fails, the old row comes back. The match includes the name, so a row with the
        // same number under another name stays.
        BorraProductoRegistro(p.tipo, p.numero, p.nombre);
        Recordset rs = cmn.AbreDynamic(SelectSinFilas(QStringLiteral("P1PRODUCTOS")));
        rs.AddNew();
        rs.SetField(QStringLiteral("CODDATO"), p.tipo);
        rs.SetField(QStringLiteral("NoRegistro"), p.numero);
        rs.SetField(QStringLiteral("Nombre"), p.nombre);
        rs.SetField(QStringLiteral("MATERIA_ACTIVA"), p.materia);
        rs.SetField(QStringLiteral("RIQUEZA"), p.riqueza);
        rs.SetField(QStringLiteral("Formulado"), p.formulado);
        rs.SetField(QStringLiteral("TITULAR"), p.titular);
        rs.Update();
    });
}

// Must run while the PRODUCTOS rows still exist, since they are the list of what to delete; once
// they are gone nothing is found and the result is 0.
int BorraRegistroSustanciaUsuario(BDatos &BD, const QString &Tipo, const QString &Materia)
{
    // Only what the user entered goes: the register rows of the user's own
    // products of that substance, never the shipped register's products.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT NoREGISTRO, NOMBRE_COMERCIAL FROM PRODUCTOS WHERE CODDATO = ")
                                 + TextoSQL(Tipo) + QStringLiteral(" AND MATERIA_ACTIVA = ") + TextoSQL(Materia)
                                 + QStringLiteral(" AND PLAZOSEG = ") + TextoSQL(Globales::MarcaPUsuario));
    int borradas = 0;
    BDatos &cmn = Globales::BDCmn;
    EnTransaccion(cmn, [&] {
        for (; !rs.Eof(); rs.MoveNext()) {
            cmn.Ejecutar(QStringLiteral("DELETE FROM P1PRODUCTOS WHERE CODDATO = ") + TextoSQL(Tipo)
                         + QStringLiteral(" AND MATERIA_ACTIVA = ") + TextoSQL(Materia) + QStringLiteral(" AND NoRegistro = ")
                         + TextoSQL(rs.Text(QStringLiteral("NoREGISTRO"))) + QStringLiteral(" AND Nombre = ")
                         + TextoSQL(rs.Text(QStringLiteral("NOMBRE_COMERCIAL"))));
            // Read straight after each statement, as it refers to the last one run. If two
            // PRODUCTOS rows name the same product, the second deletes nothing and adds 0.
            borradas += cmn.RegistrosAfectados();
        }
    });
    return borradas;
}

void BorraProductoRegistro(const QString &Tipo, const QString &Numero, const QString &Nombre)
{
    // Opens no transaction of its own, so that GuardaProductoRegistro can use it as a step of a
    // larger one.
    Globales::BDCmn.Ejecutar(QStringLiteral("DELETE FROM P1PRODUCTOS WHERE CODDATO = ") + TextoSQL(Tipo)
                             + QStringLiteral(" AND NoRegistro = ") + TextoSQL(Numero) + QStringLiteral(" AND Nombre = ")
                             + TextoSQL(Nombre));
}

} // namespace ProductosUsuario
