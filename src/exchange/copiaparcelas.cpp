#include "copiaparcelas.h"
#include "descripcionerror.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/progreso.h"
#include "model/parcelas.h"
#include "platform/copiadirecta.h"
#include "platform/errorbd.h"
#include "platform/jetsql.h"
#include "platform/transaccion.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace Globales;

namespace {

bool esColumnaDato(const QString &columna)
{
    static const QRegularExpression patron(QStringLiteral("^DATO\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return patron.match(columna).hasMatch();
}

// The columns of tabla that both databases have, in the target's order.
QStringList columnasComunes(BDatos &Origen, BDatos &Destino, const QString &tabla)
{
    const QStringList origen = Origen.Columnas(tabla);
    QStringList r;
    for (const QString &c : Destino.Columnas(tabla))
        if (origen.contains(c, Qt::CaseInsensitive))
            r << c;
    return r;
}

// A table of rows that follow their parcel-campaign: the columns that say
// which campaign (the year column), the ones that tell a row from another
// (its key in the parcel database) and the column of the crop stamp.
struct TablaRegistros {
    QString nombre;
    QString columnaAnio;
    QStringList clave;
    QString sello;
    // Its rows of a parcel-campaign are deleted by the parcel's codes (not
    // by CODIGOPT).
    bool borraPorCodigos = true;
};

const std::vector<TablaRegistros> &tablasRegistros()
{
    static const QString campania = QStringLiteral("CAMPAÑA");
    static const std::vector<TablaRegistros> t = {
        {QStringLiteral("D_MUESTREOS"), campania,
         {QStringLiteral("CODIGOPT"), campania, QStringLiteral("TIPOMUESTREO"), QStringLiteral("DIAJES")},
         QStringLiteral("CODPARCELA_old")},
        {QStringLiteral("D_OPC"), campania,
         {QStringLiteral("CODIGOPT"), campania, QStringLiteral("TIPOMUESTREO"), QStringLiteral("DIAJES"),
          QStringLiteral("DATOCLAVE")},
         QStringLiteral("CODPARCELA_old")},
        {QStringLiteral("D_ANALISIS"), campania,
         {QStringLiteral("CODIGOPT"), campania, QStringLiteral("TIPOMUESTREO"), QStringLiteral("DIAJES"),
          QStringLiteral("DATOB1")},
         QStringLiteral("CODPARCELA_old")},
        {QStringLiteral("zRELPARCELAS_SIG3"), QStringLiteral("AÑOC"),
         {QStringLiteral("CODIGOPT"), QStringLiteral("AÑOC"), QStringLiteral("CODPROVINCIA"),
          QStringLiteral("CODTERMINO"), QStringLiteral("POLIGONO"), QStringLiteral("PARCELA"),
          QStringLiteral("RECINTO"), QStringLiteral("SUBRECINTO")},
         QStringLiteral("GRUPOCT"), false},
    };
    return t;
}

// Values joined as one text that ignores case, as the engine compares them.
QString claveCopiada(const QStringList &partes)
{
    return partes.join(QChar(0x1f)).toCaseFolded();
}

// "[a], [b]" of the columns; "*" for none.
QString listaColumnas(const QStringList &columnas)
{
    if (columnas.isEmpty())
        return QStringLiteral("*");
    return QLatin1Char('[') + columnas.join(QStringLiteral("], [")) + QLatin1Char(']');
}

// The select of a table's rows of one parcel-campaign, bound by its code
// and year, with those columns.
QString seleccionRegistros(const TablaRegistros &t, const QStringList &columnas)
{
    return QStringLiteral("SELECT ") + listaColumnas(columnas) + QStringLiteral(" FROM ") + t.nombre
           + QStringLiteral(" WHERE CODIGOPT = ? AND [") + t.columnaAnio + QStringLiteral("] = ?");
}

// What a copy reads and writes of one table of records: the columns that
// travel, the select of a parcel-campaign's rows in the target and the
// copy of the source's rows into the target, for every parcel-campaign.
struct TablaCopiada {
    QStringList columnas;
    QString fuente;
    QString previas;
    // The travelling columns but the crop stamp go in as read; the stamp
    // is given (none when the target lacks it).
    std::unique_ptr<CopiaDirecta> altas;
    QStringList copiadas;
    bool conSello = false;
    // Fields of the source's rows: the key's, and the province,
    // municipality and parcel codes.
    std::vector<int> campos;
    std::vector<int> codigos;
};

class Copia
{
public:
    Copia(BDatos &origen, BDatos &destino, bool reemplazar) : m_o(origen), m_d(destino), m_reemplazar(reemplazar)
    {
        m_columnasParcela = columnasComunes(m_o, m_d, QStringLiteral("D_PARCELAS"));
        for (const TablaRegistros &t : tablasRegistros()) {
            TablaCopiada c;
            // A source without the table has none of its rows to give.
            if (m_o.ExisteTabla(t.nombre))
                c.columnas = columnasComunes(m_o, m_d, t.nombre);
            if (!c.columnas.isEmpty()) {
                // Only the columns that travel or tell one row from another
                // are read, each database's that it has.
                QStringList leidas = c.columnas, clave;
                for (const QString &k : t.clave) {
                    if (!leidas.contains(k, Qt::CaseInsensitive) && m_o.ExisteColumna(t.nombre, k))
                        leidas << k;
                    if (m_d.ExisteColumna(t.nombre, k))
                        clave << k;
                }
                // The stamp is given, not copied.
                QStringList copiadas = c.columnas;
                for (qsizetype k = 0; k < copiadas.size(); ++k)
                    if (copiadas[k].compare(t.sello, Qt::CaseInsensitive) == 0) {
                        leidas.removeAt(k);
                        copiadas.removeAt(k);
                        break;
                    }
                c.copiadas = copiadas;
                c.conSello = m_d.ExisteColumna(t.nombre, t.sello);
                c.fuente = seleccionRegistros(t, leidas);
                c.previas = seleccionRegistros(t, clave);
                c.altas = std::make_unique<CopiaDirecta>(m_o, c.fuente, m_d, t.nombre, copiadas,
                                                         c.conSello ? QStringList{t.sello} : QStringList{});
                for (const QString &k : t.clave)
                    c.campos.push_back(c.altas->IndiceCampo(k));
                if (t.borraPorCodigos)
                    for (const char *col : {"CODPROVINCIA", "CODTERMINO", "CODPARCELA"})
                        c.codigos.push_back(c.altas->IndiceCampo(QString::fromLatin1(col)));
            }
            m_tablas.push_back(std::move(c));
        }
        m_vacia = true;
        QVariant fila;
        for (const QString &t : {QStringLiteral("D_PARCELAS"), QStringLiteral("D_MUESTREOS"), QStringLiteral("D_OPC"),
                                 QStringLiteral("D_ANALISIS"), QStringLiteral("zRELPARCELAS_SIG3")})
            m_vacia = m_vacia && m_d.ExisteTabla(t)
                      && !m_d.UltimoValor(QStringLiteral("SELECT TOP 1 1 FROM ") + t, {}, fila);
    }

    // The marked parcel-campaigns of the source.
    ResultadoCopia Corre(Progreso &avance);
    // Those of the list.
    ResultadoCopia Corre(const QList<ParcelaCampania> &parcelas, Progreso &avance);

private:
    // The copy of total parcel-campaigns, the row of each in turn given by
    // fila (called with 0, 1, … in order, and again from the first of a
    // batch that is copied again).
    ResultadoCopia corre(qint64 total, const std::function<const Recordset &(qint64)> &fila, Progreso &avance);
    // One parcel-campaign undone alone when it fails, which joins r.Fallos.
    void copiaParcela(const Recordset &fuente, ResultadoCopia &r);
    // The same without a transaction of its own, raising on failure: the
    // records added and left out join parcial.
    void escribeParcelaEntera(const Recordset &fuente, ResultadoCopia &parcial);
    static void suma(ResultadoCopia &r, const ResultadoCopia &parcial);
    // The copy of the listed parcel-campaigns into an empty target by one
    // set statement a table, when it gives what the copy by rows gives;
    // nothing when it cannot (the copy by rows then runs).
    std::optional<ResultadoCopia> enBloque(const std::vector<Recordset> &filas, Progreso &avance);
    // What the copy keeps between parcel-campaigns, to copy a batch again.
    struct Estado {
        ResultadoCopia r;
        bool coherente;
        QSet<QString> parcelas, codigos;
    };
    void escribeParcela(const Recordset &fuente, const QString &prov, const QString &term, short anio,
                        const QString &parc);
    void copiaRegistros(size_t i, const QString &codigoPT, short anio, const QString &prov, const QString &term,
                        const QString &parc, bool sinPrevias, ResultadoCopia &r);

    BDatos &m_o;
    BDatos &m_d;
    bool m_reemplazar;
    QStringList m_columnasParcela;
    struct CampoParcela {
        int origen, destino;
        bool dato, marca;
    };
    bool m_marcaListadas = false;
    // The target held no parcel-campaign, record or enclosure when the copy
    // began.
    bool m_vacia = false;
    // Every record copied so far carried its parcel-campaign's codes.
    bool m_coherente = true;
    // What the copy wrote, ignoring case: parcel-campaigns by their codes
    // and year, records and enclosures by CODIGOPT and year.
    QSet<QString> m_parcelasCopiadas;
    QSet<QString> m_codigosCopiados;
    std::vector<CampoParcela> m_camposParcela;
    int m_campoSello = -1;
    Recordset m_altaParcela;
    std::vector<TablaCopiada> m_tablas;
};

ResultadoCopia Copia::Corre(Progreso &avance)
{
    Recordset marcadas;
    try {
        marcadas = m_o.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE MARCA = True "
                                                 "ORDER BY CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO"));
        marcadas.MoveFirst();
    } catch (const std::exception &e) {
        ResultadoCopia r;
        r.Fallos << DescripcionError(e);
        return r;
    }
    qint64 actual = 0;
    return corre(
        marcadas.RecordCount(),
        [&](qint64 i) -> const Recordset & {
            if (i == actual + 1)
                marcadas.MoveNext();
            else if (i != actual)
                marcadas.SetAbsolutePosition(int(i));
            actual = i;
            return marcadas;
        },
        avance);
}

ResultadoCopia Copia::Corre(const QList<ParcelaCampania> &parcelas, Progreso &avance)
{
    m_marcaListadas = true;
    // In the order of the marked ones', each once.
    QList<ParcelaCampania> orden = parcelas;
    const auto clave = [](const ParcelaCampania &p) {
        return std::make_tuple(p.CodProvincia.toCaseFolded(), p.CodTermino.toCaseFolded(), p.CodParcela.toCaseFolded(),
                               p.Anio);
    };
    std::stable_sort(orden.begin(), orden.end(), [&](const auto &a, const auto &b) { return clave(a) < clave(b); });
    orden.erase(std::unique(orden.begin(), orden.end(), [&](const auto &a, const auto &b) { return clave(a) == clave(b); }),
                orden.end());
    std::vector<Recordset> filas;
    try {
        for (const ParcelaCampania &p : std::as_const(orden)) {
            Recordset rs = m_o.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ? AND "
                                                         "CODTERMINO = ? AND CODPARCELA = ? AND ANIO = ?"),
                                          {p.CodProvincia, p.CodTermino, p.CodParcela, int(p.Anio)});
            if (!rs.Eof())
                filas.push_back(std::move(rs));
        }
        if (filas.empty())
            throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay un registro activo."));
    } catch (const std::exception &e) {
        ResultadoCopia r;
        r.Fallos << DescripcionError(e);
        return r;
    }
    if (std::optional<ResultadoCopia> r = enBloque(filas, avance))
        return *r;
    return corre(qint64(filas.size()), [&](qint64 i) -> const Recordset & { return filas[size_t(i)]; }, avance);
}

namespace {

// The characters a text trims as blank.
const QString kBlancosSql = QStringLiteral("char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, "
                                           "8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)");

// "… OR typeof(t.[c]) = 'text'" for the fields of copia whose texts would
// change on the way; false (no set copy) when a field does not go in as it
// is read. Fields listed in libres are left out of both.
bool textosCambiados(const CopiaDirecta &copia, const QStringList &columnas, const QString &alias,
                     const QStringList &libres, QString &condicion)
{
    for (int i = 0; i < columnas.size(); ++i) {
        if (libres.contains(columnas[i], Qt::CaseInsensitive))
            continue;
        if (!copia.ValorTalCual(i))
            return false;
        if (copia.TextoCambia(i))
            condicion += QStringLiteral(" OR typeof(") + alias + QLatin1Char('.') + JetSql::Identificador(columnas[i])
                         + QStringLiteral(") = 'text'");
    }
    return true;
}

} // namespace

std::optional<ResultadoCopia> Copia::enBloque(const std::vector<Recordset> &filas, Progreso &avance)
{
    if (!m_vacia || !m_marcaListadas)
        return std::nullopt;
    // The parcel-campaigns as the copy by rows takes them: one row each,
    // whose CODIGOPT is its codes joined, none the same as another's. Their
    // records then go in whole, and no deletion is due.
    struct Lista {
        QString codigo, prov, term, parc;
        short anio;
    };
    std::vector<Lista> lista;
    QSet<QString> codigos;
    try {
        for (const Recordset &rs : filas) {
            const QVariant codigo = rs.Field(QStringLiteral("CODIGOPT"));
            const QVariant anio = rs.Field(QStringLiteral("ANIO"));
            Lista l{codigo.toString(), rs.Text(QStringLiteral("CODPROVINCIA")), rs.Text(QStringLiteral("CODTERMINO")),
                    rs.Text(QStringLiteral("CODPARCELA")), short(anio.toInt())};
            if (rs.RecordCount() != 1 || codigo.typeId() != QMetaType::QString || anio.typeId() != QMetaType::Int
                || anio.toInt() != l.anio || l.codigo != l.prov + QLatin1Char('-') + l.term + QLatin1Char('-') + l.parc
                || codigos.contains(l.codigo.toCaseFolded()))
                return std::nullopt;
            codigos.insert(l.codigo.toCaseFolded());
            lista.push_back(l);
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    for (const TablaCopiada &c : m_tablas)
        if (!c.columnas.isEmpty() && (!c.conSello || !c.altas))
            return std::nullopt;

    const qint64 total = qint64(lista.size());
    qint64 hechas = 0;
    for (; hechas < total; ++hechas)
        if (!avance.Avanza(hechas, total))
            break;
    // Attached only for the statements below: nothing else of the program
    // runs on the connection meanwhile (the progress is told before).
    LecturaAdjunta origen(m_d, m_o);
    if (!origen.Activa())
        return std::nullopt;
    ResultadoCopia r;
    try {
        Transaccion t(m_d);
        const QString tmp = QStringLiteral("temp.CopiaParcelasLista");
        origen.Ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + tmp);
        origen.Ejecuta(QStringLiteral("CREATE TABLE ") + tmp
                       + QStringLiteral(" (n INTEGER PRIMARY KEY, codigo TEXT, prov TEXT, term TEXT, parc TEXT, "
                                        "anio INTEGER)"));
        // A statement for every 150 of them (900 values, within the engine's bound).
        for (qint64 desde = 0; desde < hechas; desde += 150) {
            QString sql = QStringLiteral("INSERT INTO ") + tmp + QStringLiteral(" VALUES ");
            QVariantList valores;
            for (qint64 i = desde; i < std::min(hechas, desde + 150); ++i) {
                const Lista &l = lista[size_t(i)];
                sql += i > desde ? QStringLiteral(", (?, ?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?, ?)");
                valores << i << l.codigo << l.prov << l.term << l.parc << int(l.anio);
            }
            origen.Ejecuta(sql, valores);
        }
        const QVariantList hasta{hechas};

        // The parcel-campaigns.
        const QString parcelas = QStringLiteral(" FROM ") + tmp
                                 + QStringLiteral(" l CROSS JOIN origen.D_PARCELAS p ON p.CODPROVINCIA = l.prov AND "
                                                  "p.CODTERMINO = l.term AND p.CODPARCELA = l.parc AND p.ANIO = l.anio "
                                                  "WHERE l.n < ?");
        QStringList columnas;
        for (const QString &c : m_columnasParcela)
            if (c.compare(QLatin1String("CODPARCELA_old"), Qt::CaseInsensitive) != 0)
                columnas << c;
        const CopiaDirecta tipos(m_o, QStringLiteral("SELECT ") + listaColumnas(columnas)
                                          + QStringLiteral(" FROM D_PARCELAS WHERE 1 = 0"),
                                 m_d, QStringLiteral("D_PARCELAS"), columnas, {});
        QString cambia;
        if (!textosCambiados(tipos, columnas, QStringLiteral("p"), {QStringLiteral("MARCA")}, cambia))
            return std::nullopt;
        if (origen.Valor(QStringLiteral("SELECT count(*)") + parcelas, hasta).toLongLong() != hechas
            || (!cambia.isEmpty()
                && origen.Valor(QStringLiteral("SELECT count(*)") + parcelas + QStringLiteral(" AND (0") + cambia
                                    + QLatin1Char(')'),
                                hasta)
                           .toLongLong()
                       != 0))
            return std::nullopt;
        QStringList destino, valores;
        for (const QString &c : columnas) {
            const QString id = JetSql::Identificador(c);
            destino << id;
            if (c.compare(QLatin1String("MARCA"), Qt::CaseInsensitive) == 0) {
                // A listed parcel-campaign arrives marked.
                valores << QStringLiteral("-1");
            } else if (esColumnaDato(c)) {
                // Blank data leave the target's default.
                const QVariant defecto = origen.Valor(
                    QStringLiteral("SELECT dflt_value FROM pragma_table_info('D_PARCELAS', 'main') WHERE name = ?"),
                    {c});
                valores << QStringLiteral("CASE WHEN p.%1 IS NULL OR trim(p.%1, %2) = '' THEN %3 ELSE p.%1 END")
                               .arg(id, kBlancosSql, defecto.isNull() ? QStringLiteral("NULL") : defecto.toString());
            } else {
                valores << QStringLiteral("p.") + id;
            }
        }
        destino << QStringLiteral("CODPARCELA_old");
        valores << QStringLiteral("?");
        r.Parcelas = origen.Ejecuta(QStringLiteral("INSERT INTO main.D_PARCELAS (") + destino.join(QLatin1Char(','))
                                        + QStringLiteral(") SELECT ") + valores.join(QLatin1Char(',')) + parcelas
                                        + QStringLiteral(" ORDER BY l.n"),
                                    {NoCultivoActual, hechas});
        if (r.Parcelas != hechas)
            return std::nullopt;

        // Their records, each carrying its parcel-campaign's codes.
        for (size_t i = 0; i < tablasRegistros().size(); ++i) {
            const TablaRegistros &tr = tablasRegistros()[i];
            const TablaCopiada &c = m_tablas[i];
            if (c.columnas.isEmpty())
                continue;
            const QString registros = QStringLiteral(" FROM ") + tmp + QStringLiteral(" l CROSS JOIN origen.")
                                      + JetSql::Identificador(tr.nombre) + QStringLiteral(" t ON t.CODIGOPT = l.codigo AND t.")
                                      + JetSql::Identificador(tr.columnaAnio) + QStringLiteral(" = l.anio WHERE l.n < ?");
            QString otros;
            if (!textosCambiados(*c.altas, c.copiadas, QStringLiteral("t"), {}, otros))
                return std::nullopt;
            if (tr.borraPorCodigos) {
                for (int k : c.codigos)
                    if (k < 0)
                        return std::nullopt;
                otros += QStringLiteral(" OR NOT (coalesce(t.CODPROVINCIA = l.prov COLLATE BINARY, 0) AND "
                                        "coalesce(t.CODTERMINO = l.term COLLATE BINARY, 0) AND "
                                        "coalesce(t.CODPARCELA = l.parc COLLATE BINARY, 0))");
            }
            // A row that would not go in as the copy by rows writes it stops
            // the statement, in the same pass that copies the others.
            if (!otros.isEmpty())
                otros = QStringLiteral(" AND JetExige(NOT (0") + otros + QStringLiteral("))");
            QStringList cols, vals;
            for (const QString &col : c.copiadas) {
                cols << JetSql::Identificador(col);
                vals << QStringLiteral("t.") + JetSql::Identificador(col);
            }
            cols << JetSql::Identificador(tr.sello);
            vals << QStringLiteral("?");
            r.Registros += origen.Ejecuta(QStringLiteral("INSERT INTO main.") + JetSql::Identificador(tr.nombre)
                                              + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                                              + QStringLiteral(") SELECT ") + vals.join(QLatin1Char(',')) + registros
                                              + otros + QStringLiteral(" ORDER BY l.n"),
                                          {NoCultivoActual, hechas});
        }
        origen.Ejecuta(QStringLiteral("DROP TABLE ") + tmp);
        t.Confirma();
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (hechas < total)
        r.Fallos << QStringLiteral("Copia detenida: ") + QString::number(total - hechas)
                        + QStringLiteral(" parcelas-campaña sin copiar.");
    avance.Avanza(hechas, total);
    return r;
}

// Parcel-campaigns copied in one nested transaction: a batch costs the
// target what one parcel-campaign would.
constexpr qint64 kTanda = 64;

ResultadoCopia Copia::corre(qint64 total, const std::function<const Recordset &(qint64)> &fila, Progreso &avance)
{
    ResultadoCopia r;
    qint64 hechas = 0;
    bool detenida = false;
    // One commit for the whole copy. The parcel-campaigns go in batches,
    // each undone whole when one of them fails and then copied again one
    // by one, each undone alone: a failure leaves only its own
    // parcel-campaign out, as when each goes alone.
    const DeshacerEnMemoria enMemoria(m_d);
    Transaccion todas(m_d);
    while (hechas < total && !detenida) {
        const qint64 desde = hechas;
        const Estado antes{r, m_coherente, m_parcelasCopiadas, m_codigosCopiados};
        Transaccion tanda(m_d);
        bool fallida = false;
        for (; hechas < total && hechas - desde < kTanda; ++hechas) {
            if (!avance.Avanza(hechas, total)) {
                detenida = true;
                break;
            }
            const Recordset &fuente = fila(hechas);
            ResultadoCopia parcial;
            try {
                escribeParcelaEntera(fuente, parcial);
            } catch (const std::exception &) {
                fallida = true;
                break;
            }
            suma(r, parcial);
        }
        if (!fallida) {
            tanda.Confirma();
            continue;
        }
        tanda.Deshace();
        r = antes.r;
        m_coherente = antes.coherente;
        m_parcelasCopiadas = antes.parcelas;
        m_codigosCopiados = antes.codigos;
        for (qint64 i = desde; i <= hechas; ++i)
            copiaParcela(fila(i), r);
        ++hechas;
    }
    if (detenida)
        r.Fallos << QStringLiteral("Copia detenida: ") + QString::number(total - hechas)
                        + QStringLiteral(" parcelas-campaña sin copiar.");
    try {
        todas.Confirma();
    } catch (const std::exception &e) {
        ResultadoCopia nada;
        nada.Fallos << r.Fallos << DescripcionError(e);
        return nada;
    }
    avance.Avanza(hechas, total);
    return r;
}

void Copia::copiaParcela(const Recordset &fuente, ResultadoCopia &r)
{
    ResultadoCopia parcial;
    try {
        Transaccion t(m_d);
        escribeParcelaEntera(fuente, parcial);
        t.Confirma();
    } catch (const std::exception &e) {
        const QString codigoPT = fuente.Text(QStringLiteral("CODIGOPT"));
        const short anio = short(fuente.Field(QStringLiteral("ANIO")).toInt());
        r.Fallos << QStringLiteral("Parcela ") + codigoPT + QStringLiteral(" (") + EtiquetaCampania(QString::number(anio))
                        + QStringLiteral("): ") + DescripcionError(e);
        return;
    }
    suma(r, parcial);
}

void Copia::suma(ResultadoCopia &r, const ResultadoCopia &parcial)
{
    ++r.Parcelas;
    r.Registros += parcial.Registros;
    r.Repetidos += parcial.Repetidos;
}

void Copia::escribeParcelaEntera(const Recordset &fuente, ResultadoCopia &parcial)
{
    const QString codigoPT = fuente.Text(QStringLiteral("CODIGOPT"));
    const short anio = short(fuente.Field(QStringLiteral("ANIO")).toInt());
    const QString prov = fuente.Text(QStringLiteral("CODPROVINCIA"));
    const QString term = fuente.Text(QStringLiteral("CODTERMINO"));
    const QString parc = fuente.Text(QStringLiteral("CODPARCELA"));
    escribeParcela(fuente, prov, term, anio, parc);
    const QString codigo = claveCopiada({codigoPT, QString::number(anio)});
    const bool sinPrevias = m_vacia && !m_codigosCopiados.contains(codigo);
    m_codigosCopiados.insert(codigo);
    for (size_t i = 0; i < tablasRegistros().size(); ++i)
        copiaRegistros(i, codigoPT, anio, prov, term, parc, sinPrevias, parcial);
}

void Copia::escribeParcela(const Recordset &fuente, const QString &prov, const QString &term, short anio,
                           const QString &parc)
{
    const QString donde =
        QStringLiteral(" WHERE CODPROVINCIA = ? AND CODTERMINO = ? AND CODPARCELA = ? AND ANIO = ?");
    const QVariantList claves{prov, term, parc, anio};
    const QString parcela = claveCopiada({prov, term, parc, QString::number(anio)});
    // A target empty at the start holds only what this copy wrote.
    const bool sinCopiar = m_vacia && !m_parcelasCopiadas.contains(parcela);
    QVariant hay;
    const bool existe = !sinCopiar && m_d.UltimoValor(QStringLiteral("SELECT ANIO FROM D_PARCELAS") + donde, claves, hay);
    m_parcelasCopiadas.insert(parcela);
    Recordset editada;
    const bool nueva = m_reemplazar || !existe;
    if (nueva) {
        // Also what the target held of it without a parcel row (nothing,
        // when it was empty and every record copied so far carried the
        // codes of its own parcel-campaign).
        const bool nadaQueBorrar =
            sinCopiar && m_coherente
            && !m_codigosCopiados.contains(claveCopiada({prov + QLatin1Char('-') + term + QLatin1Char('-') + parc,
                                                          QString::number(anio)}));
        if (!nadaQueBorrar)
            EliminaParcela(m_d, prov, term, anio, parc);
        if (!m_altaParcela.IsOpen())
            m_altaParcela = m_d.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE 1 = 0"));
        m_altaParcela.AddNew();
    } else {
        editada = m_d.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS") + donde, claves);
        editada.MoveLast();
        editada.Edit();
    }
    Recordset &rs = nueva ? m_altaParcela : editada;
    // Both sets read every column of the table: one layout, found once.
    if (m_camposParcela.empty()) {
        for (const QString &c : m_columnasParcela)
            m_camposParcela.push_back({fuente.FieldIndex(c), rs.FieldIndex(c), esColumnaDato(c),
                                       c.compare(QLatin1String("MARCA"), Qt::CaseInsensitive) == 0});
        m_campoSello = rs.FieldIndex(QStringLiteral("CODPARCELA_old"));
    }
    for (const CampoParcela &c : m_camposParcela) {
        if (!nueva && !c.dato)
            continue;
        // A listed parcel-campaign arrives marked, as a marked one does.
        const QVariant v = c.marca && m_marcaListadas ? QVariant(-1) : fuente.Field(c.origen);
        // Blank data leave the target's value (or its default).
        if (c.dato && (v.isNull() || v.toString().trimmed().isEmpty()))
            continue;
        rs.SetField(c.destino, v);
    }
    if (m_campoSello < 0)
        rs.SetField(QStringLiteral("CODPARCELA_old"), NoCultivoActual);
    else
        rs.SetField(m_campoSello, NoCultivoActual);
    rs.Update();
}

// The fields of a table's key in a record set of its rows (-1 for a key
// column the set lacks).
std::vector<int> camposClave(const TablaRegistros &t, const Recordset &filas)
{
    std::vector<int> r;
    for (const QString &c : t.clave)
        r.push_back(filas.FieldIndex(c));
    return r;
}

// The key of a row as text; texts compare ignoring case, as the engine does.
template<typename Fila>
QString claveFila(const std::vector<int> &campos, const Fila &campo)
{
    QStringList partes;
    for (int c : campos) {
        const QVariant v = c >= 0 ? campo(c) : QVariant();
        partes << (v.isNull() ? QStringLiteral("\x01") : v.toString().toCaseFolded());
    }
    return partes.join(QChar(0x1f));
}

void Copia::copiaRegistros(size_t i, const QString &codigoPT, short anio, const QString &prov, const QString &term,
                           const QString &parc, bool sinPrevias, ResultadoCopia &r)
{
    const TablaRegistros &t = tablasRegistros()[i];
    TablaCopiada &c = m_tablas[i];
    if (c.columnas.isEmpty())
        return;
    CopiaDirecta &fuente = *c.altas;
    fuente.Lee({codigoPT, anio});
    if (!fuente.HayFila())
        return;
    // The read ends with the table's copy, however it ends.
    const std::unique_ptr<CopiaDirecta, void (*)(CopiaDirecta *)> fin(&fuente, [](CopiaDirecta *f) { f->Termina(); });
    // What the target held of the parcel-campaign before this copy: rows of
    // the source that share a key with one of them are left out, while rows
    // that share a key among themselves all come in.
    QSet<QString> tenia;
    if (!sinPrevias) {
        Recordset previas = m_d.AbreStatic(c.previas, {codigoPT, anio});
        if (!previas.Eof()) {
            const std::vector<int> campos = camposClave(t, previas);
            for (; !previas.Eof(); previas.MoveNext())
                tenia.insert(claveFila(campos, [&](int k) { return previas.Field(k); }));
        }
    }
    const QVariantList sello{NoCultivoActual};
    const auto campo = [&](int k) { return fuente.Campo(k); };
    for (; fuente.HayFila(); fuente.Siguiente()) {
        if (!tenia.isEmpty() && tenia.contains(claveFila(c.campos, campo))) {
            ++r.Repetidos;
            continue;
        }
        if (m_coherente && t.borraPorCodigos) {
            const QString *propios[] = {&prov, &term, &parc};
            for (size_t k = 0; k < 3 && m_coherente; ++k)
                m_coherente = c.codigos[k] >= 0
                              && fuente.Campo(c.codigos[k]).toString().compare(*propios[k], Qt::CaseInsensitive) == 0;
        }
        // A target without the stamp's column cannot take the rows.
        if (!c.conSello)
            throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                          QStringLiteral("Elemento no encontrado en esta colección (%1).").arg(t.sello));
        try {
            fuente.Anade(sello);
        } catch (const ErrorBD &e) {
            // A key the table itself holds unique (a source with repeated records).
            if (e.Number() != ErrorBD::ClaveDuplicada)
                throw;
            ++r.Repetidos;
            continue;
        }
        ++r.Registros;
    }
}

} // namespace

ResultadoCopia ExportaParcelasMarcadas(BDatos &Origen, BDatos &Destino, short Reemplazar, Progreso &Avance)
{
    try {
        Copia copia(Origen, Destino, Reemplazar == -1);
        return copia.Corre(Avance);
    } catch (const std::exception &e) {
        ResultadoCopia r;
        r.Fallos << DescripcionError(e);
        return r;
    }
}

ResultadoCopia ExportaParcelasMarcadas(BDatos &Origen, BDatos &Destino, short Reemplazar)
{
    return ExportaParcelasMarcadas(Origen, Destino, Reemplazar, SinProgreso());
}

ResultadoCopia ExportaParcelas(BDatos &Origen, BDatos &Destino, const QList<ParcelaCampania> &Parcelas,
                               short Reemplazar, Progreso &Avance)
{
    try {
        Copia copia(Origen, Destino, Reemplazar == -1);
        return copia.Corre(Parcelas, Avance);
    } catch (const std::exception &e) {
        ResultadoCopia r;
        r.Fallos << DescripcionError(e);
        return r;
    }
}

void EsperaEscritura(BDatos &Destino)
{
    Destino.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = MARCA WHERE 1 = 0"));
}

QString TextoFicheroEnUso(const QString &Ruta)
{
    return QStringLiteral("El fichero %1 está en uso: otro programa lo está modificando. Inténtelo de nuevo cuando "
                          "termine.")
        .arg(QDir::toNativeSeparators(Ruta));
}
