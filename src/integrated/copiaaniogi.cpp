#include "copiaaniogi.h"

#include "core/diascampania.h"
#include "core/numeros.h"

#include "platform/copiadirecta.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"

#include <QByteArray>
#include <QStringList>

#include <charconv>
#include <functional>

namespace {

const QString kCampania = QString::fromUtf8("CAMPAÑA");

int indice(const QStringList &columnas, const QString &nombre)
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool vacio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

bool sinDia(const QVariant &v)
{
    return v.isNull() || v.toInt() == 0;
}

// A row read by copiaCampania: its fields in the order of the source
// table's columns.
class FilaLeida
{
public:
    FilaLeida(const CopiaDirecta &Copia, int Desde) : m_copia(Copia), m_desde(Desde) {}
    QVariant Campo(int Indice) const { return m_copia.Campo(m_desde + Indice); }

private:
    const CopiaDirecta &m_copia;
    int m_desde;
};

// Streams the rows of a crop campaign of Tabla (Filtro, when given, narrows
// them in SQL) into the same table of Destino. The source's columns of
// Directas go in as read, in the engine, when the target has them; Fila gets
// each row read and fills the values of Calculadas, or returns false to
// leave it out; values of columns the target lacks are dropped. A row the
// table refuses is left out; an unreadable table gives none.
void copiaCampania(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &CampoAnio, short Anio,
                   const QString &Filtro, const QStringList &Directas, const QStringList &Calculadas,
                   const std::function<bool(const FilaLeida &, QVariantList &)> &Fila)
{
    // The target's own spelling of each name: no text from a row reaches SQL.
    const QStringList reales = Destino.Columnas(Tabla);
    const auto real = [&](const QString &c) {
        for (const QString &r : reales)
            if (r.compare(c, Qt::CaseInsensitive) == 0)
                return r;
        return QString();
    };
    QStringList leidas, directas, calculadas;
    QList<int> donde;
    for (const QString &c : Directas)
        if (const QString r = real(c); !r.isEmpty()) {
            leidas << QLatin1Char('[') + c + QLatin1Char(']');
            directas << r;
        }
    for (int i = 0; i < Calculadas.size(); ++i)
        if (const QString r = real(Calculadas.at(i)); !r.isEmpty()) {
            calculadas << r;
            donde << i;
        }
    if (directas.isEmpty() && calculadas.isEmpty())
        return;
    try {
        // The columns copied as read, then every column for Fila.
        const int desde = int(leidas.size());
        for (const QString &c : Origen.Columnas(Tabla))
            leidas << QLatin1Char('[') + c + QLatin1Char(']');
        QString sql = QStringLiteral("SELECT ") + leidas.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + Tabla
            + QStringLiteral("] WHERE [") + CampoAnio + QStringLiteral("] = ?");
        if (!Filtro.isEmpty())
            sql += QStringLiteral(" AND (") + Filtro + QLatin1Char(')');
        CopiaDirecta copia(Origen, sql, Destino, Tabla, directas, calculadas);
        const FilaLeida fila(copia, desde);
        QVariantList v, alta;
        for (copia.Lee({int(Anio)}); copia.HayFila(); copia.Siguiente()) {
            v.clear();
            if (!Fila(fila, v))
                continue;
            alta.clear();
            for (int i : std::as_const(donde))
                alta << v.value(i);
            try {
                copia.Anade(alta);
            } catch (const ErrorBD &) {
            }
        }
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
}

// The operation types every crop shares; treatments ("TRATF…") and other
// records ("X…") go too, and "SUELTA" for every crop but 10.
const QStringList &tiposFijos()
{
    static const QStringList fijos = {QStringLiteral("FERTILI"), QStringLiteral("SIEMBR2"), QStringLiteral("CONFYTM"),
                                      QStringLiteral("RIEGO"),   QStringLiteral("LABOREO"), QStringLiteral("SOLARIZ"),
                                      QStringLiteral("BIOFUMI"), QStringLiteral("OTRAS"),   QStringLiteral("PODA")};
    return fijos;
}

// The rows of those types, as a condition of the crop's read (a superset:
// the rows are checked one by one as well).
QString condicionTiposCompartidos()
{
    QStringList lista;
    for (const QString &t : tiposFijos() + QStringList{QStringLiteral("SUELTA")})
        lista << QLatin1Char('\'') + t + QLatin1Char('\'');
    return QStringLiteral("TIPOMUESTREO IN (") + lista.join(QStringLiteral(", "))
        + QStringLiteral(") OR TIPOMUESTREO LIKE 'TRATF*' OR TIPOMUESTREO LIKE 'X*'");
}

} // namespace

bool TipoOperacionCompartida(const QString &Tipo, short NoCultivo)
{
    if (tiposFijos().contains(Tipo, Qt::CaseInsensitive))
        return true;
    if (Tipo.startsWith(QStringLiteral("TRATF"), Qt::CaseInsensitive) || Tipo.startsWith(u'X', Qt::CaseInsensitive))
        return true;
    return NoCultivo != 10 && Tipo.compare(QStringLiteral("SUELTA"), Qt::CaseInsensitive) == 0;
}

namespace {

// The day columns of a row layout, found once for all its rows.
struct ColumnasDias {
    int jut, ord, or2, jes, jul, anio, camp;
    explicit ColumnasDias(const QStringList &Columnas)
        : jut(indice(Columnas, QStringLiteral("DIAJUT"))), ord(indice(Columnas, QStringLiteral("DIAORD"))),
          or2(indice(Columnas, QStringLiteral("DIAOR2"))), jes(indice(Columnas, QStringLiteral("DIAJES"))),
          jul(indice(Columnas, QStringLiteral("DIAJUL"))), anio(indice(Columnas, QStringLiteral("ANIO"))),
          camp(indice(Columnas, kCampania))
    {
    }
    bool Completas() const
    {
        return jut >= 0 && ord >= 0 && or2 >= 0 && jes >= 0 && jul >= 0 && anio >= 0 && camp >= 0;
    }
    void Repara(QVariantList &Valores) const
    {
        if (!Completas())
            return;
        if (!sinDia(Valores[jut]) && !sinDia(Valores[ord]) && !sinDia(Valores[or2]))
            return;
        const short diaJul = short(Valores[jul].toInt());
        const short a = short(Valores[anio].toInt());
        Valores[jut] = DiaJutDeDiaJes(Valores[jes].toInt());
        Valores[or2] = int(DiaOrden2(diaJul, a, short(Valores[camp].toInt())));
        Valores[ord] = int(DiaOrden(diaJul, a));
    }
    // DIAJUT, DIAORD and DIAOR2 of a row read, worked out again when due.
    QVariantList Reparados(const FilaLeida &Fila) const
    {
        QVariantList v;
        for (const int i : {jut, ord, or2, jes, jul, anio, camp})
            v << Fila.Campo(i);
        static const ColumnasDias enOrden(QStringList{QStringLiteral("DIAJUT"), QStringLiteral("DIAORD"),
                                                      QStringLiteral("DIAOR2"), QStringLiteral("DIAJES"),
                                                      QStringLiteral("DIAJUL"), QStringLiteral("ANIO"), kCampania});
        enOrden.Repara(v);
        return v.mid(0, 3);
    }
};

} // namespace

void ReparaDiasFila(const QStringList &Columnas, QVariantList &Valores)
{
    ColumnasDias(Columnas).Repara(Valores);
}

QVariant SuperficieCopiada(const QVariant &Valor, short NoCultivo)
{
    bool ok = false;
    const double v = Valor.toDouble(&ok);
    if (!ok)
        return Valor;
    // Horticultural surfaces are kept in m², the combined ones in hectares.
    if (NoCultivo == 10)
        return RedondeaPar(v / 10000.0, 2);
    // A single-precision column read back as the decimal it shows: the
    // shortest text that gives the same single-precision number.
    char texto[32];
    const auto fin = std::to_chars(texto, texto + sizeof texto, float(v)).ptr;
    return QByteArray(texto, int(fin - texto)).toDouble();
}

void CopiaAnioBDext(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &Modo,
                    const QString &CampoAnio, short AnioOrigen, short AnioDestino, const QString &CampoCultivo,
                    short NoCultivo, const QSet<QString> &Marcadas)
{
    const bool resto = Modo == QLatin1String("RESTO");
    const bool fichas = Modo == QLatin1String("FICHASCEcmn");
    const bool analisis = Modo == QLatin1String("ANALISISRESID");
    const QStringList columnas = Origen.Columnas(Tabla);
    const int codigo = indice(columnas, QStringLiteral("CODIGOPT"));
    const int tipo = indice(columnas, QStringLiteral("TIPOMUESTREO"));
    const int dato1 = indice(columnas, QStringLiteral("DATO1"));
    const int clave = indice(columnas, QStringLiteral("DATOCLAVE"));
    const int anio = indice(columnas, CampoAnio);
    if (columnas.isEmpty() || anio < 0 || (!resto && codigo < 0) || ((fichas || analisis) && tipo < 0))
        return;
    // The columns whose values change on the way: the year, the crop, the
    // surfaces and the day codes; the others go in as read.
    QStringList calculadas{columnas.at(anio)};
    if (!CampoCultivo.isEmpty())
        calculadas << CampoCultivo;
    QList<int> superficies;
    for (const char *c : {"SUPERFPI", "SUPERFTotal"})
        if (const int i = indice(columnas, QString::fromLatin1(c)); i >= 0) {
            superficies << i;
            calculadas << columnas.at(i);
        }
    const ColumnasDias dias(columnas);
    const bool conDias = dias.Completas();
    if (conDias)
        calculadas << columnas.at(dias.jut) << columnas.at(dias.ord) << columnas.at(dias.or2);
    QStringList directas;
    for (const QString &c : columnas)
        if (!calculadas.contains(c, Qt::CaseInsensitive))
            directas << c;
    const QString filtro = fichas ? condicionTiposCompartidos()
        : analisis                ? QStringLiteral("TIPOMUESTREO = 'RESIDUO'")
                                  : QString();
    copiaCampania(Origen, Destino, Tabla, CampoAnio, AnioOrigen, filtro, directas, calculadas,
                  [&](const FilaLeida &fila, QVariantList &v) {
        if (!resto && !Marcadas.contains(fila.Campo(codigo).toString()))
            return false;
        if (fichas) {
            const QString t = fila.Campo(tipo).toString();
            if (!TipoOperacionCompartida(t, NoCultivo))
                return false;
            // A treatment row without product, which the crop's own upkeep
            // would remove, is not brought in.
            if (t.startsWith(QStringLiteral("TRATF"), Qt::CaseInsensitive)
                && ((dato1 >= 0 && fila.Campo(dato1).isNull()) || (clave >= 0 && fila.Campo(clave).isNull())))
                return false;
        } else if (analisis
                   && fila.Campo(tipo).toString().compare(QStringLiteral("RESIDUO"), Qt::CaseInsensitive) != 0) {
            return false;
        }
        v << int(AnioDestino);
        if (!CampoCultivo.isEmpty())
            v << int(NoCultivo);
        for (const int sup : std::as_const(superficies)) {
            const QVariant x = fila.Campo(sup);
            v << (vacio(x) ? x : SuperficieCopiada(x, NoCultivo));
        }
        if (conDias)
            v << dias.Reparados(fila);
        return true;
    });
}

void CopiaSiembrasBDext(BDatos &Origen, BDatos &Destino, short AnioOrigen, short AnioDestino, short NoCultivo,
                        const QSet<QString> &Marcadas)
{
    const QStringList origen = Origen.Columnas(QStringLiteral("D_OPC"));
    const int codigo = indice(origen, QStringLiteral("CODIGOPT"));
    const int tipo = indice(origen, QStringLiteral("TIPOMUESTREO"));
    const int dato1 = indice(origen, QStringLiteral("DATO1"));
    if (codigo < 0 || tipo < 0 || dato1 < 0 || indice(origen, kCampania) < 0)
        return;
    // The columns before DATO1, then the set ones and the seven data.
    QStringList columnas = origen.mid(0, dato1);
    static const char *const fuentes[7] = {"DATO18", "DATO11", "DATO12", "DATO13", "DATO14", "DATO15", "DATO10"};
    for (int i = 1; i <= 7; ++i)
        columnas << QStringLiteral("DATO%1").arg(i);
    const int tipoD = indice(columnas, QStringLiteral("TIPOMUESTREO"));
    int cultivoD = indice(columnas, QStringLiteral("CODPARCELA_old"));
    if (cultivoD < 0) {
        columnas << QStringLiteral("CODPARCELA_old");
        cultivoD = int(columnas.size()) - 1;
    }
    const int campD = indice(columnas, kCampania);
    if (tipoD < 0)
        return;
    int datos[std::size(fuentes)];
    for (size_t i = 0; i < std::size(fuentes); ++i)
        datos[i] = indice(origen, QString::fromLatin1(fuentes[i]));
    const ColumnasDias dias(columnas);
    copiaCampania(Origen, Destino, QStringLiteral("D_OPC"), kCampania, AnioOrigen,
                  QStringLiteral("TIPOMUESTREO IN ('SIEMBRA', 'RESIEMB')"), {}, columnas,
                  [&](const FilaLeida &fila, QVariantList &v) {
        const QString t = fila.Campo(tipo).toString();
        if (t.compare(QStringLiteral("SIEMBRA"), Qt::CaseInsensitive) != 0
            && t.compare(QStringLiteral("RESIEMB"), Qt::CaseInsensitive) != 0)
            return false;
        if (!Marcadas.contains(fila.Campo(codigo).toString()))
            return false;
        for (int i = 0; i < dato1; ++i)
            v << fila.Campo(i);
        bool alguno = false;
        for (const int k : datos) {
            const QVariant d = k >= 0 ? fila.Campo(k) : QVariant();
            alguno = alguno || !d.isNull();
            v << d;
        }
        if (!alguno)
            return false;
        while (v.size() < columnas.size())
            v << QVariant();
        dias.Repara(v);
        v[tipoD] = QStringLiteral("SIEMBR2");
        v[cultivoD] = int(NoCultivo);
        if (campD >= 0)
            v[campD] = int(AnioDestino);
        return true;
    });
}

QString FechaSiembraParcela(BDatos &BD, const QString &CodigoPT, short Campania)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DIAJUT, DIAJES FROM D_OPC WHERE CODIGOPT = ? AND "
                                                    "[CAMPAÑA] = ? AND TIPOMUESTREO = 'SIEMBRA'"),
                                     {CodigoPT, int(Campania)});
        if (rs.Eof())
            return QString();
        rs.MoveLast();
        int jut = rs.Field(0).toInt();
        // A day code the crop database left unset is worked out from the date.
        if (jut == 0)
            jut = DiaJutDeDiaJes(rs.Field(1).toInt());
        return FechaDeDiaJut(jut, 2);
    } catch (const std::exception &) {
        return QString();
    }
}
