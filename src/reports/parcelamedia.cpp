#include "parcelamedia.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/catalogos.h"
#include "model/parcelacampania.h"
#include "model/parcelas.h"
#include "model/registrosdia.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <algorithm>
#include <exception>
#include <cmath>

using namespace Globales;

namespace {

const QString TerminoMedia = QStringLiteral("-11");

// The sampling rows a run reads: of the marked real parcel-campaigns, of the
// type, within the configuration's campaign and province when it has them.
// (A select-into takes no bound values: the values go in quoted.)
QString CondicionMuestreos(const ParametrosMedia &p, const QString &tipo)
{
    QString s = QStringLiteral(" WHERE D_PARCELAS.MARCA = True AND D_MUESTREOS.TIPOMUESTREO = ") + TextoSQL(tipo)
        + QStringLiteral(" AND D_MUESTREOS.CODTERMINO NOT LIKE '-*' ");
    if (p.UnaCampania)
        s += QStringLiteral(" AND D_MUESTREOS.CAMPAÑA = ") + NumeroSQL(int(p.Config.Anio));
    if (p.UnaProvincia)
        s += QStringLiteral(" AND D_MUESTREOS.CODPROVINCIA = ") + TextoSQL(p.Config.CodProvincia);
    return s;
}

struct TablaMuestreos {
    qint64 Filas = 0;
    int DiaMin = 0, DiaMax = 0;
};

QString Dato(int k)
{
    return QStringLiteral("DATO") + QString::number(k);
}

// D_MUESTREOSM: the day and data of the samplings of the type that the run
// averages, a work table of the connection. A value below 0 is no
// observation: with sinNegativos it is made Null here, so that each
// window's averages read the values as they are.
TablaMuestreos CreaTablaMuestreosM(BDatos &BD, const ParametrosMedia &p, const QString &tipo, int numDatos,
                                   bool sinNegativos)
{
    if (BD.ExisteTabla(QStringLiteral("D_MUESTREOSM")))
        BD.EliminaTabla(QStringLiteral("D_MUESTREOSM"));
    QString columnas = QStringLiteral("DIAOR2 LONG"), lista = QStringLiteral("DIAOR2"),
            origen = QStringLiteral("D_MUESTREOS.DIAOR2");
    for (int k = 1; k <= numDatos; ++k) {
        columnas += QStringLiteral(", ") + Dato(k) + QStringLiteral(" DOUBLE");
        lista += QStringLiteral(", ") + Dato(k);
        origen += QStringLiteral(", D_MUESTREOS.") + Dato(k);
    }
    BD.Ejecutar(QStringLiteral("CREATE TEMP TABLE D_MUESTREOSM (") + columnas + QLatin1Char(')'));
    BD.Ejecutar(QStringLiteral("INSERT INTO D_MUESTREOSM (") + lista + QStringLiteral(") SELECT ") + origen
                + QStringLiteral(" FROM D_MUESTREOS INNER JOIN D_PARCELAS ON "
                                 "(D_MUESTREOS.CODPROVINCIA = D_PARCELAS.CODPROVINCIA) AND (D_MUESTREOS.CODTERMINO = "
                                 "D_PARCELAS.CODTERMINO) AND (D_MUESTREOS.CODPARCELA = D_PARCELAS.CODPARCELA) AND "
                                 "(D_MUESTREOS.CAMPAÑA = D_PARCELAS.ANIO) ")
                + CondicionMuestreos(p, tipo));
    if (sinNegativos)
        for (int k = 1; k <= numDatos; ++k)
            BD.Ejecutar(QStringLiteral("UPDATE D_MUESTREOSM SET ") + Dato(k) + QStringLiteral(" = Null WHERE ") + Dato(k)
                        + QStringLiteral(" < 0"));
    // Each week reads its days only.
    BD.Ejecutar(QStringLiteral("CREATE INDEX DiaOrden ON D_MUESTREOSM (DIAOR2)"));
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS N, Min(DIAOR2) AS Primero, Max(DIAOR2) AS Ultimo "
                                                "FROM D_MUESTREOSM"));
    TablaMuestreos t;
    if (!rs.Eof()) {
        t.Filas = rs.Field(QStringLiteral("N")).toLongLong();
        t.DiaMin = rs.Field(QStringLiteral("Primero")).toInt();
        t.DiaMax = rs.Field(QStringLiteral("Ultimo")).toInt();
    }
    return t;
}

// The averages of the window into ValoresMuestreo; true when a datum got one.
// D_MUESTREOSM holds no value below 0 (no observation).
bool MediasIntervalo(BDatos &BD, int numDatos, int ini, int fin, int minimo)
{
    QStringList medias, cuentas;
    for (int k = 1; k <= numDatos; ++k) {
        medias << QStringLiteral("Avg(") + Dato(k) + QStringLiteral(") AS MediaDATO") + QString::number(k);
        cuentas << QStringLiteral("Count(") + Dato(k) + QStringLiteral(") AS NUMPARCD") + QString::number(k);
    }
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT ") + medias.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                     + cuentas.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM D_MUESTREOSM WHERE DIAOR2 >= ? AND DIAOR2 <= ?"),
                                 {ini, fin});
    bool hay = false;
    if (rs.Eof())
        return false;
    for (int k = 1; k <= numDatos; ++k) {
        const qint64 n = rs.Field(QStringLiteral("NUMPARCD") + QString::number(k)).toLongLong();
        const QVariant media = rs.Field(QStringLiteral("MediaDATO") + QString::number(k));
        if (n > 0 && n >= minimo && !media.isNull()) {
            ValoresMuestreo.at(size_t(k)) = RedondeaMedia(media.toDouble());
            hay = true;
        }
    }
    return hay;
}

// Phenology: a stage is present (1) in the window when more than half of
// its samplings show it.
bool EstadosFenologicos(BDatos &BD, int numDatos, int ini, int fin)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MUESTREOSM WHERE DIAOR2 >= ? AND DIAOR2 <= ?"),
                                 {ini, fin});
    std::vector<double> suma(size_t(numDatos) + 1, 0.0);
    qint64 n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        for (int g = 1; g <= numDatos; ++g) {
            const QVariant v = rs.Field(Dato(g));
            if (!v.isNull())
                suma[size_t(g)] += std::clamp(v.toDouble(), 0.0, 1.0);
        }
    }
    if (n == 0)
        return false;
    for (int g = 1; g <= numDatos; ++g)
        ValoresMuestreo.at(size_t(g)) = suma[size_t(g)] / double(n) > 0.5 ? 1.0f : -1.0f;
    return true;
}

void MediasTipoMuestreo(BDatos &BD, const ParametrosMedia &p, int primerDia, const QString &tipo, int numDatos,
                        Progreso &avance)
{
    const short anio = p.Config.Anio;
    const int inicioCamp = FechaADiaJul(FechaIniCamp, anio, QString());
    const bool fenologia = tipo == QLatin1String("F") && NoCultivoActual != 0;
    const TablaMuestreos t = CreaTablaMuestreosM(BD, p, tipo, numDatos, !fenologia);
    // The work table goes with the type; after a failure the transaction
    // takes it back.
    struct Borra {
        BDatos &bd;
        ~Borra() noexcept(false)
        {
            if (std::uncaught_exceptions() == 0)
                bd.Ejecutar(QStringLiteral("DROP TABLE D_MUESTREOSM"));
        }
    } borra{BD};
    if (t.Filas == 0)
        return;
    int s = primerDia;
    while (s <= 723 && s < t.DiaMin - 6)
        s += 7;
    if (s > 723)
        return;
    if (ValoresMuestreo.size() <= size_t(numDatos))
        ValoresMuestreo.resize(size_t(numDatos) + 1, 0.0f);
    for (int e = s; e <= t.DiaMax + 7; e += 7) {
        for (int k = 1; k <= numDatos; ++k)
            ValoresMuestreo.at(size_t(k)) = -1.0f;
        // Days before the campaign's year (DIAOR2 0) belong to no window.
        const int ini = std::max(e, 1), fin = e + 6;
        const bool hay = fenologia ? EstadosFenologicos(BD, numDatos, ini, fin)
                             : MediasIntervalo(BD, numDatos, ini, fin, p.Minimo);
        if (hay) {
            short anioDia = anio;
            const short orden = short(std::max(1, std::max(e + 3, 1) - inicioCamp + 1));
            const short dia = DiaDeOrden(orden, anio, anioDia);
            CreaRegistroDia(BD, 3, p.Config.CodProvincia, TerminoMedia, anioDia, anio, p.Config.Codigo, tipo, dia, true,
                            QString(), QString());
        }
        avance.Avanza();
    }
}

} // namespace

ConfiguracionMedia LeeConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
    if (rs.Eof())
        throw ErrorBD(3021, QStringLiteral("No hay ningún registro activo."));
    rs.MoveLast();
    ConfiguracionMedia c;
    c.Codigo = rs.Text(QStringLiteral("CODMEDIA"));
    c.Descripcion = rs.Text(QStringLiteral("DESCMEDIA"));
    c.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
    if (c.CodProvincia.toInt() == -1)
        c.CodProvincia = QStringLiteral("-1");
    c.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
    c.MinParcelas = rs.Field(QStringLiteral("MINPARCELAS"));
    return c;
}

void GuardaConfiguracionMedia(BDatos &BD, const ConfiguracionMedia &c)
{
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {c.Codigo});
        BD.Ejecutar(QStringLiteral("INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO, MINPARCELAS) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {c.Codigo, c.Descripcion, c.CodProvincia, int(c.Anio), c.MinParcelas});
        BD.Ejecutar(QStringLiteral("DELETE * FROM X_MEDIAS2 WHERE CODMEDIA = ?"), {c.Codigo});
        BD.Ejecutar(QStringLiteral("INSERT INTO X_MEDIAS2 (CODMEDIA, CODIGOPT, ANIO) SELECT DISTINCT ?, CODIGOPT, ANIO "
                                   "FROM D_PARCELAS WHERE MARCA = True"),
                    {c.Codigo});
    });
}

bool ExisteConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    return !BD.AbreStatic(QStringLiteral("SELECT CODMEDIA FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo}).Eof();
}

void EliminaConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
        BD.Ejecutar(QStringLiteral("DELETE * FROM X_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
    });
}

QList<ParcelaDeMedia> ParcelasDeMedia(BDatos &BD, short Anio, const QString &CodProvincia)
{
    QString sql = QStringLiteral("SELECT ANIO, CODPROVINCIA, CODTERMINO, CODPARCELA, DATO1, MARCA FROM D_PARCELAS "
                                 "WHERE CODTERMINO NOT LIKE '-*' AND CODTERMINO <> '' ");
    QVariantList v;
    if (Anio != 0) {
        sql += QStringLiteral(" AND ANIO = ? ");
        v << int(Anio);
    }
    if (!CodProvincia.isEmpty()) {
        sql += QStringLiteral(" AND CODPROVINCIA = ? ");
        v << CodProvincia;
    }
    Recordset rs = BD.AbreStatic(sql + QStringLiteral(" ORDER BY ANIO, CODPROVINCIA, CODTERMINO"), v);
    QList<ParcelaDeMedia> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        ParcelaDeMedia p;
        p.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
        p.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
        p.CodTermino = rs.Text(QStringLiteral("CODTERMINO"));
        p.CodParcela = rs.Text(QStringLiteral("CODPARCELA"));
        p.Marcada = rs.Field(QStringLiteral("MARCA")).toInt() != 0;
        const QString termino = NombreTermino(p.CodProvincia, p.CodTermino);
        p.Texto = QString::number(p.Anio) + QLatin1Char(' ') + termino + QLatin1Char(' ') + p.CodParcela
            + QLatin1Char(' ') + rs.Text(QStringLiteral("DATO1"));
        r << p;
    }
    return r;
}

void EliminaParcelasDeMedia(BDatos &BD, const QList<ParcelaDeMedia> &Parcelas)
{
    EnTransaccion(BD, [&] {
        for (const ParcelaDeMedia &p : Parcelas)
            EliminaParcela(BD, p.CodProvincia, p.CodTermino, p.Anio, p.CodParcela);
    });
}

float RedondeaMedia(double Media)
{
    // The samplings are single-precision: so is their average.
    const double v = float(Media);
    if (v < 1000)
        return Redondea(float(v), 2, 0);
    const double paso = v < 100000 ? 10.0 : 100.0;
    return float(std::floor(v / paso + 0.5) * paso);
}

int PrimerDiaVentanas(short Anio, short Patron)
{
    const int base = Anio == 1111 ? 1 : 8 - DiaSemana(QString(), QStringLiteral("01/01"), Anio);
    int s = base + Patron;
    while (s > 1)
        s -= 7;
    return s;
}

short CalculaParcelaMedia(BDatos &BD, const ParametrosMedia &p, const std::function<void(const QString &)> &Etiqueta,
                          Progreso &Avance)
{
    const ConfiguracionMedia &c = p.Config;
    const int primerDia = PrimerDiaVentanas(c.Anio, p.Patron);
    return EnTransaccion(BD, [&]() -> bool {
        EliminaParcela(BD, c.CodProvincia, TerminoMedia, c.Anio, c.Codigo);
        if (CreaParcelaCampania(BD, c.CodProvincia, TerminoMedia, c.Anio, c.Codigo, c.Descripcion,
                                QStringLiteral("-"), QStringLiteral("MED"), 0, QVariant(), QVariant(), QString(),
                                QString())
            != 1)
            return false;
        for (int i = 1; i <= NumTiposRegistro[3] && size_t(i) < CatalogoMuestreos.size(); ++i) {
            const auto &tipo = CatalogoMuestreos[size_t(i)];
            if (Etiqueta)
                Etiqueta(tipo[1]);
            MediasTipoMuestreo(BD, p, primerDia, tipo[0], tipo[2].toInt(), Avance);
        }
        return true;
    }) ? 1 : 0;
}
