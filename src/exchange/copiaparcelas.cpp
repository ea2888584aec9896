#include "copiaparcelas.h"
#include "descripcionerror.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/progreso.h"
#include "model/parcelas.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>

#include <algorithm>
#include <exception>
#include <functional>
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
// travel, the selects of a parcel-campaign's rows in both databases and
// the record set that adds rows to the target, for every parcel-campaign.
struct TablaCopiada {
    QStringList columnas;
    QString fuente;
    QString previas;
    Recordset altas;
    // Found at the first rows read: the fields of each travelling column in
    // the source's rows and in altas, of the key in the source's rows, and
    // of the crop stamp in altas (-1 when it has none).
    std::vector<std::pair<int, int>> pares;
    std::vector<int> campos;
    int sello = -1;
    // The province, municipality and parcel codes in the source's rows.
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
                c.fuente = seleccionRegistros(t, leidas);
                c.previas = seleccionRegistros(t, clave);
                c.altas = m_d.AbreDynamic(QStringLiteral("SELECT * FROM ") + t.nombre + QStringLiteral(" WHERE 1 = 0"));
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
    // fila (called with 0, 1, … in order).
    ResultadoCopia corre(qint64 total, const std::function<const Recordset &(qint64)> &fila, Progreso &avance);
    void copiaParcela(const Recordset &fuente, ResultadoCopia &r);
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
    return corre(
        marcadas.RecordCount(),
        [&](qint64 i) -> const Recordset & {
            if (i > 0)
                marcadas.MoveNext();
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
    return corre(qint64(filas.size()), [&](qint64 i) -> const Recordset & { return filas[size_t(i)]; }, avance);
}

ResultadoCopia Copia::corre(qint64 total, const std::function<const Recordset &(qint64)> &fila, Progreso &avance)
{
    ResultadoCopia r;
    qint64 hechas = 0;
    // One commit for the whole copy; each parcel-campaign is still undone
    // alone when it fails.
    const DeshacerEnMemoria enMemoria(m_d);
    Transaccion todas(m_d);
    for (; hechas < total; ++hechas) {
        if (!avance.Avanza(hechas, total)) {
            r.Fallos << QStringLiteral("Copia detenida: ") + QString::number(total - hechas)
                            + QStringLiteral(" parcelas-campaña sin copiar.");
            break;
        }
        copiaParcela(fila(hechas), r);
    }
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
    const QString codigoPT = fuente.Text(QStringLiteral("CODIGOPT"));
    const short anio = short(fuente.Field(QStringLiteral("ANIO")).toInt());
    ResultadoCopia parcial;
    try {
        const QString prov = fuente.Text(QStringLiteral("CODPROVINCIA"));
        const QString term = fuente.Text(QStringLiteral("CODTERMINO"));
        const QString parc = fuente.Text(QStringLiteral("CODPARCELA"));
        Transaccion t(m_d);
        escribeParcela(fuente, prov, term, anio, parc);
        const QString codigo = claveCopiada({codigoPT, QString::number(anio)});
        const bool sinPrevias = m_vacia && !m_codigosCopiados.contains(codigo);
        m_codigosCopiados.insert(codigo);
        for (size_t i = 0; i < tablasRegistros().size(); ++i)
            copiaRegistros(i, codigoPT, anio, prov, term, parc, sinPrevias, parcial);
        t.Confirma();
    } catch (const std::exception &e) {
        r.Fallos << QStringLiteral("Parcela ") + codigoPT + QStringLiteral(" (") + EtiquetaCampania(QString::number(anio))
                        + QStringLiteral("): ") + DescripcionError(e);
        return;
    }
    ++r.Parcelas;
    r.Registros += parcial.Registros;
    r.Repetidos += parcial.Repetidos;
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
QString claveFila(const std::vector<int> &campos, const Recordset &fila)
{
    QStringList partes;
    for (int c : campos) {
        const QVariant v = c >= 0 ? fila.Field(c) : QVariant();
        partes << (v.isNull() ? QStringLiteral("\x01") : v.toString().toCaseFolded());
    }
    return partes.join(QChar(0x1f));
}

void Copia::copiaRegistros(size_t i, const QString &codigoPT, short anio, const QString &prov, const QString &term,
                           const QString &parc, bool sinPrevias, ResultadoCopia &r)
{
    const TablaRegistros &t = tablasRegistros()[i];
    TablaCopiada &c = m_tablas[i];
    const QStringList &columnas = c.columnas;
    if (columnas.isEmpty())
        return;
    Recordset fuente = m_o.AbreStatic(c.fuente, {codigoPT, anio});
    if (fuente.RecordCount() == 0)
        return;
    // What the target held of the parcel-campaign before this copy: rows of
    // the source that share a key with one of them are left out, while rows
    // that share a key among themselves all come in.
    QSet<QString> tenia;
    if (!sinPrevias) {
        Recordset previas = m_d.AbreStatic(c.previas, {codigoPT, anio});
        if (!previas.Eof()) {
            const std::vector<int> campos = camposClave(t, previas);
            for (; !previas.Eof(); previas.MoveNext())
                tenia.insert(claveFila(campos, previas));
        }
    }
    Recordset &destino = c.altas;
    // Each column found by name once for the whole copy: every parcel's
    // rows are read by the same select.
    if (c.pares.empty()) {
        for (const QString &col : columnas)
            c.pares.emplace_back(fuente.FieldIndex(col), destino.FieldIndex(col));
        c.campos = camposClave(t, fuente);
        c.sello = destino.FieldIndex(t.sello);
        if (t.borraPorCodigos)
            for (const char *col : {"CODPROVINCIA", "CODTERMINO", "CODPARCELA"})
                c.codigos.push_back(fuente.FieldIndex(QString::fromLatin1(col)));
    }
    for (fuente.MoveFirst(); !fuente.Eof(); fuente.MoveNext()) {
        if (!tenia.isEmpty() && tenia.contains(claveFila(c.campos, fuente))) {
            ++r.Repetidos;
            continue;
        }
        if (m_coherente && t.borraPorCodigos) {
            const QString *propios[] = {&prov, &term, &parc};
            for (size_t k = 0; k < 3 && m_coherente; ++k)
                m_coherente = c.codigos[k] >= 0
                              && fuente.Field(c.codigos[k]).toString().compare(*propios[k], Qt::CaseInsensitive) == 0;
        }
        destino.AddNew();
        destino.CopiaCampos(fuente, c.pares);
        if (c.sello < 0)
            destino.SetField(t.sello, NoCultivoActual);
        else
            destino.SetField(c.sello, NoCultivoActual);
        try {
            destino.Update();
        } catch (const ErrorBD &e) {
            // A key the table itself holds unique (a source with repeated records).
            if (e.Number() != ErrorBD::ClaveDuplicada)
                throw;
            destino.CancelUpdate();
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
