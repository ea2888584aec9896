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

#include <exception>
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
         QStringLiteral("GRUPOCT")},
    };
    return t;
}

class Copia
{
public:
    Copia(BDatos &origen, BDatos &destino, bool reemplazar) : m_o(origen), m_d(destino), m_reemplazar(reemplazar)
    {
        m_columnasParcela = columnasComunes(m_o, m_d, QStringLiteral("D_PARCELAS"));
        for (const TablaRegistros &t : tablasRegistros())
            // A source without the table has none of its rows to give.
            m_columnas.push_back(m_o.ExisteTabla(t.nombre) ? columnasComunes(m_o, m_d, t.nombre) : QStringList());
    }

    ResultadoCopia Corre(Progreso &avance);

private:
    void copiaParcela(const Recordset &fuente, ResultadoCopia &r);
    void escribeParcela(const Recordset &fuente, const QString &prov, const QString &term, short anio,
                        const QString &parc);
    void copiaRegistros(size_t i, const QString &codigoPT, short anio, ResultadoCopia &r);

    BDatos &m_o;
    BDatos &m_d;
    bool m_reemplazar;
    QStringList m_columnasParcela;
    std::vector<QStringList> m_columnas;
};

ResultadoCopia Copia::Corre(Progreso &avance)
{
    ResultadoCopia r;
    Recordset marcadas;
    try {
        marcadas = m_o.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE MARCA = True "
                                                 "ORDER BY CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO"));
        marcadas.MoveFirst();
    } catch (const std::exception &e) {
        r.Fallos << DescripcionError(e);
        return r;
    }
    const qint64 total = marcadas.RecordCount();
    qint64 hechas = 0;
    for (; !marcadas.Eof(); marcadas.MoveNext()) {
        if (!avance.Avanza(hechas, total)) {
            r.Fallos << QStringLiteral("Copia detenida: ") + QString::number(total - hechas)
                            + QStringLiteral(" parcelas-campaña sin copiar.");
            break;
        }
        copiaParcela(marcadas, r);
        ++hechas;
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
        for (size_t i = 0; i < tablasRegistros().size(); ++i)
            copiaRegistros(i, codigoPT, anio, parcial);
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
    QVariant hay;
    const bool existe = m_d.UltimoValor(QStringLiteral("SELECT ANIO FROM D_PARCELAS") + donde, claves, hay);
    Recordset rs;
    const bool nueva = m_reemplazar || !existe;
    if (nueva) {
        // Also what the target held of it without a parcel row.
        EliminaParcela(m_d, prov, term, anio, parc);
        rs = m_d.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE 1 = 0"));
        rs.AddNew();
    } else {
        rs = m_d.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS") + donde, claves);
        rs.MoveLast();
        rs.Edit();
    }
    for (const QString &c : m_columnasParcela) {
        const bool dato = esColumnaDato(c);
        if (!nueva && !dato)
            continue;
        const QVariant v = fuente.Field(c);
        // Blank data leave the target's value (or its default).
        if (dato && (v.isNull() || v.toString().trimmed().isEmpty()))
            continue;
        rs.SetField(c, v);
    }
    rs.SetField(QStringLiteral("CODPARCELA_old"), NoCultivoActual);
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

void Copia::copiaRegistros(size_t i, const QString &codigoPT, short anio, ResultadoCopia &r)
{
    const TablaRegistros &t = tablasRegistros()[i];
    const QStringList &columnas = m_columnas[i];
    if (columnas.isEmpty())
        return;
    Recordset fuente = m_o.AbreStatic(QStringLiteral("SELECT * FROM ") + t.nombre + QStringLiteral(" WHERE CODIGOPT = ? AND ")
                                          + t.columnaAnio + QStringLiteral(" = ?"),
                                      {codigoPT, anio});
    if (fuente.RecordCount() == 0)
        return;
    // What the target held of the parcel-campaign before this copy: rows of
    // the source that share a key with one of them are left out, while rows
    // that share a key among themselves all come in.
    QSet<QString> tenia;
    {
        Recordset previas = m_d.AbreStatic(QStringLiteral("SELECT * FROM ") + t.nombre
                                               + QStringLiteral(" WHERE CODIGOPT = ? AND ") + t.columnaAnio
                                               + QStringLiteral(" = ?"),
                                           {codigoPT, anio});
        const std::vector<int> campos = camposClave(t, previas);
        for (; !previas.Eof(); previas.MoveNext())
            tenia.insert(claveFila(campos, previas));
    }
    Recordset destino = m_d.AbreDynamic(QStringLiteral("SELECT * FROM ") + t.nombre + QStringLiteral(" WHERE 1 = 0"));
    // Each column found by name once for all the rows.
    std::vector<std::pair<int, int>> pares;
    for (const QString &c : columnas)
        pares.emplace_back(fuente.FieldIndex(c), destino.FieldIndex(c));
    const std::vector<int> campos = camposClave(t, fuente);
    for (fuente.MoveFirst(); !fuente.Eof(); fuente.MoveNext()) {
        if (tenia.contains(claveFila(campos, fuente))) {
            ++r.Repetidos;
            continue;
        }
        destino.AddNew();
        for (const auto &[de, a] : pares)
            destino.SetField(a, fuente.Field(de));
        destino.SetField(t.sello, NoCultivoActual);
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
