#include "copiaaniogi.h"

#include "insercionfilas.h"

#include "core/diascampania.h"
#include "core/numeros.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"

#include <QByteArray>
#include <QStringList>

#include <charconv>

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

QStringList columnasDe(const Recordset &rs)
{
    QStringList c;
    for (int i = 0; i < rs.FieldCount(); ++i)
        c << rs.FieldName(i);
    return c;
}

QVariantList valoresDe(const Recordset &rs)
{
    QVariantList v;
    v.reserve(rs.FieldCount());
    for (int i = 0; i < rs.FieldCount(); ++i)
        v << rs.Field(i);
    return v;
}

// The rows of a crop campaign, read at once; an unreadable table gives none.
bool abreCampania(BDatos &Origen, const QString &Tabla, const QString &CampoAnio, short Anio, Recordset &rs)
{
    try {
        rs = Origen.AbreStatic(QStringLiteral("SELECT * FROM [") + Tabla + QStringLiteral("] WHERE [") + CampoAnio
                                   + QStringLiteral("] = ?"),
                               {int(Anio)});
        return !rs.Eof();
    } catch (const ErrorBD &) {
        AnotaFallo();
        return false;
    }
}

} // namespace

bool TipoOperacionCompartida(const QString &Tipo, short NoCultivo)
{
    static const QStringList fijos = {QStringLiteral("FERTILI"), QStringLiteral("SIEMBR2"), QStringLiteral("CONFYTM"),
                                      QStringLiteral("RIEGO"),   QStringLiteral("LABOREO"), QStringLiteral("SOLARIZ"),
                                      QStringLiteral("BIOFUMI"), QStringLiteral("OTRAS"),   QStringLiteral("PODA")};
    if (fijos.contains(Tipo, Qt::CaseInsensitive))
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
    void Repara(QVariantList &Valores) const
    {
        if (jut < 0 || ord < 0 || or2 < 0 || jes < 0 || jul < 0 || anio < 0 || camp < 0)
            return;
        if (!sinDia(Valores[jut]) && !sinDia(Valores[ord]) && !sinDia(Valores[or2]))
            return;
        const short diaJul = short(Valores[jul].toInt());
        const short a = short(Valores[anio].toInt());
        Valores[jut] = DiaJutDeDiaJes(Valores[jes].toInt());
        Valores[or2] = int(DiaOrden2(diaJul, a, short(Valores[camp].toInt())));
        Valores[ord] = int(DiaOrden(diaJul, a));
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
    Recordset rs;
    if (!abreCampania(Origen, Tabla, CampoAnio, AnioOrigen, rs))
        return;
    const bool resto = Modo == QLatin1String("RESTO");
    const bool fichas = Modo == QLatin1String("FICHASCEcmn");
    const bool analisis = Modo == QLatin1String("ANALISISRESID");
    QStringList columnas = columnasDe(rs);
    const int codigo = indice(columnas, QStringLiteral("CODIGOPT"));
    const int tipo = indice(columnas, QStringLiteral("TIPOMUESTREO"));
    const int dato1 = indice(columnas, QStringLiteral("DATO1"));
    const int clave = indice(columnas, QStringLiteral("DATOCLAVE"));
    int anio = indice(columnas, CampoAnio);
    int cultivo = CampoCultivo.isEmpty() ? -1 : indice(columnas, CampoCultivo);
    if (!CampoCultivo.isEmpty() && cultivo < 0) {
        columnas << CampoCultivo;
        cultivo = int(columnas.size()) - 1;
    }
    const int superficies[] = {indice(columnas, QStringLiteral("SUPERFPI")), indice(columnas, QStringLiteral("SUPERFTotal"))};
    if ((!resto && codigo < 0) || ((fichas || analisis) && tipo < 0))
        return;
    const ColumnasDias dias(columnas);
    InsercionFilas destino(Destino, Tabla, columnas);
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList v = valoresDe(rs);
        if (cultivo >= v.size())
            v << QVariant();
        if (!resto && !Marcadas.contains(v[codigo].toString()))
            continue;
        if (fichas) {
            const QString t = v[tipo].toString();
            if (!TipoOperacionCompartida(t, NoCultivo))
                continue;
            // A treatment row without product, which the crop's own upkeep
            // would remove, is not brought in.
            if (t.startsWith(QStringLiteral("TRATF"), Qt::CaseInsensitive)
                && ((dato1 >= 0 && v[dato1].isNull()) || (clave >= 0 && v[clave].isNull())))
                continue;
        } else if (analisis && v[tipo].toString().compare(QStringLiteral("RESIDUO"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        dias.Repara(v);
        if (cultivo >= 0)
            v[cultivo] = int(NoCultivo);
        for (const int sup : superficies)
            if (sup >= 0 && !vacio(v[sup]))
                v[sup] = SuperficieCopiada(v[sup], NoCultivo);
        if (anio >= 0)
            v[anio] = int(AnioDestino);
        destino.Inserta(v);
    }
}

void CopiaSiembrasBDext(BDatos &Origen, BDatos &Destino, short AnioOrigen, short AnioDestino, short NoCultivo,
                        const QSet<QString> &Marcadas)
{
    Recordset rs;
    if (!abreCampania(Origen, QStringLiteral("D_OPC"), kCampania, AnioOrigen, rs))
        return;
    const QStringList origen = columnasDe(rs);
    const int codigo = indice(origen, QStringLiteral("CODIGOPT"));
    const int tipo = indice(origen, QStringLiteral("TIPOMUESTREO"));
    const int dato1 = indice(origen, QStringLiteral("DATO1"));
    if (codigo < 0 || tipo < 0 || dato1 < 0)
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
    InsercionFilas destino(Destino, QStringLiteral("D_OPC"), columnas);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString t = rs.Field(tipo).toString();
        if (t.compare(QStringLiteral("SIEMBRA"), Qt::CaseInsensitive) != 0
            && t.compare(QStringLiteral("RESIEMB"), Qt::CaseInsensitive) != 0)
            continue;
        if (!Marcadas.contains(rs.Field(codigo).toString()))
            continue;
        QVariantList v;
        for (int i = 0; i < dato1; ++i)
            v << rs.Field(i);
        bool alguno = false;
        for (const int k : datos) {
            const QVariant d = k >= 0 ? rs.Field(k) : QVariant();
            alguno = alguno || !d.isNull();
            v << d;
        }
        if (!alguno)
            continue;
        while (v.size() < columnas.size())
            v << QVariant();
        dias.Repara(v);
        v[tipoD] = QStringLiteral("SIEMBR2");
        v[cultivoD] = int(NoCultivo);
        if (campD >= 0)
            v[campD] = int(AnioDestino);
        destino.Inserta(v);
    }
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
