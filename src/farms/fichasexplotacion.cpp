#include "fichasexplotacion.h"

#include "core/diccionariocampos.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QSet>
#include <QVariantList>

#include <exception>

using namespace Globales;

namespace {

QVariant NuloSiVacio(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Adds the row unless its key (ignoring case) is already listed: a repeated
// tax number or machine would be stored twice.
void AnadeUnica(QList<FilaVista> &filas, QSet<QString> &claves, FilaVista fila)
{
    const QString clave = fila.clave.toCaseFolded();
    if (claves.contains(clave))
        return;
    claves.insert(clave);
    filas.append(std::move(fila));
}

// Deletes the rows of Tabla that Donde (bound to ValoresDonde) selects and
// adds one row per element of Filas, values in the order of Columnas, all
// in one transaction. An empty Donde deletes nothing.
bool ReemplazaFilas(BDatos &BD, const QString &Tabla, const QString &Donde, const QVariantList &ValoresDonde,
                    const QStringList &Columnas, const QList<QVariantList> &Filas, QString &Error)
{
    QStringList marcas;
    for (int i = 0; i < Columnas.size(); ++i)
        marcas << QStringLiteral("?");
    const QString alta = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(Tabla, Columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    try {
        EnTransaccion(BD, [&] {
            if (!Donde.isEmpty())
                BD.Ejecutar(QStringLiteral("DELETE FROM ") + Tabla + QStringLiteral(" WHERE ") + Donde, ValoresDonde);
            for (const QVariantList &fila : Filas)
                BD.Ejecutar(alta, fila);
        });
        return true;
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
}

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

bool GuardaPersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC, const QStringList &Nifs,
                               QString &Error)
{
    QList<QVariantList> filas;
    for (const QString &nif : Nifs)
        filas << QVariantList{CifNif, int(AnioC), nif};
    return ReemplazaFilas(BD, QStringLiteral("ExplUSUARPROF"), QStringLiteral("CifNifEXPL = ? AND AÑOC = ?"),
                          {CifNif, int(AnioC)}, {QStringLiteral("CifNifEXPL"), QStringLiteral("AÑOC"),
                                                 QStringLiteral("NifUsuarProf")},
                          filas, Error);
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

bool GuardaMaquinasExplotacion(BDatos &BD, const QString &CifNif, const QList<MaquinaExplotacion> &Maquinas,
                               QString &Error)
{
    QList<QVariantList> filas;
    for (const MaquinaExplotacion &m : Maquinas)
        filas << QVariantList{CifNif, m.IdMaquina, NuloSiVacio(m.FechaAlta), NuloSiVacio(m.FechaBaja),
                              NuloSiVacio(m.Observaciones)};
    return ReemplazaFilas(BD, QStringLiteral("ExplMAQUINAS"), QStringLiteral("CifNifEXPL = ?"), {CifNif},
                          {QStringLiteral("CifNifEXPL"), QStringLiteral("IDMAQUINA"), QStringLiteral("FECHAALTA"),
                           QStringLiteral("FECHABAJA"), QStringLiteral("OBSERVACIONES")},
                          filas, Error);
}

bool LeeParcelasPuntoAgua(BDatos &BD, QList<FilaVista> &Filas, const QString &CifNif, short AnioC, QString &Error)
{
    Filas.clear();
    if (NoDatoCifNifTitular <= 0)
        return true;
    try {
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

bool GuardaPuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &NombreAnterior,
                     const QString &DescPunto, const QList<ParcelaPuntoAgua> &Parcelas, QString &Error)
{
    try {
        if (ExistePuntoAgua(BD, CifNif, AnioC, DescPunto, NombreAnterior)) {
            Error = QStringLiteral("La explotación ya tiene en esta campaña un punto de agua llamado '") + DescPunto
                    + QStringLiteral("'. Elija otro nombre o modifique ese punto.");
            return false;
        }
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
    QList<QVariantList> filas;
    for (const ParcelaPuntoAgua &p : Parcelas)
        filas << QVariantList{CifNif, int(AnioC), DescPunto, p.CodigoPT,
                              p.Distancia.isEmpty() ? QVariant() : QVariant(p.Distancia.toInt()),
                              NuloSiVacio(p.Observaciones)};
    // A new point deletes nothing.
    return ReemplazaFilas(BD, QStringLiteral("ExplPtoAGUA"),
                          NombreAnterior.isEmpty() ? QString()
                                                   : QStringLiteral("CifNifEXPL = ? AND AÑOC = ? AND DESCPUNTO = ?"),
                          {CifNif, int(AnioC), NombreAnterior},
                          {QStringLiteral("CifNifEXPL"), QStringLiteral("AÑOC"), QStringLiteral("DESCPUNTO"),
                           QStringLiteral("CODIGOPT"), QStringLiteral("DISTANCIA"), QStringLiteral("OBSERVACIONES")},
                          filas, Error);
}
