#include "buscadorparcelas.h"

#include "core/basesdatos.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "etiquetaparcela.h"
#include "parcelas.h"
#include "platform/bdatos.h"
#include "platform/transaccion.h"
#include "sqlmodelo.h"

#include <QCursor>
#include <QHash>
#include <QGuiApplication>

const QString BuscadorParcelas::SinDato = QStringLiteral("0Sin Dato");
const QString BuscadorParcelas::SinOPC = QStringLiteral("0SinOPC");

namespace {

const QString orden = QStringLiteral(" ORDER BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.ANIO");

// The key shape of a vegetable parcel of a cycle: "??-???-???-?????-??-??"
// followed by the cycle digit.
QString patronCiclo(short ciclo)
{
    const QString dos(2, QLatin1Char('?'));
    const QString tres(3, QLatin1Char('?'));
    return dos + QLatin1Char('-') + tres + QLatin1Char('-') + tres + QLatin1Char('-') + QString(5, QLatin1Char('?'))
        + QLatin1Char('-') + dos + QLatin1Char('-') + dos + QString::number(ciclo);
}

// The real name of a column; "" when the table lacks it or none is given.
QString columnaReal(BDatos &db, const QString &tabla, const QString &columna)
{
    if (columna.isEmpty())
        return QString();
    for (const QString &c : db.Columnas(tabla))
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

// The names of the provinces and municipalities a search lists, each read
// once.
class NombresLugar
{
public:
    const QString &provincia(const QString &prov)
    {
        auto it = m_provincias.constFind(prov);
        if (it == m_provincias.cend())
            it = m_provincias.insert(prov, NombreProvincia(prov));
        return *it;
    }
    const QString &termino(const QString &prov, const QString &term)
    {
        const QString clave = prov + QLatin1Char('-') + term;
        auto it = m_terminos.constFind(clave);
        if (it == m_terminos.cend())
            it = m_terminos.insert(clave, NombreTermino(prov, term));
        return *it;
    }

private:
    QHash<QString, QString> m_provincias;
    QHash<QString, QString> m_terminos;
};

bool horticolas()
{
    return Globales::CultivoAct == QLatin1String("Horticolas");
}

// The hourglass while a search runs.
class PunteroEspera
{
public:
    PunteroEspera()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_puesto = true;
        }
    }
    ~PunteroEspera()
    {
        if (m_puesto)
            QGuiApplication::restoreOverrideCursor();
    }
    PunteroEspera(const PunteroEspera &) = delete;
    PunteroEspera &operator=(const PunteroEspera &) = delete;

private:
    bool m_puesto = false;
};

} // namespace

QString BuscadorParcelas::FiltroCampaniaCiclo(short anio) const
{
    QString f;
    if (anio > 0)
        f = QStringLiteral(" AND D_PARCELAS.ANIO = ") + NumeroSQL(int(anio)) + QLatin1Char(' ');
    if (horticolas() && Ciclo > 0)
        f += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ") + TextoSQL(patronCiclo(Ciclo)) + QLatin1Char(' ');
    return f;
}

QString BuscadorParcelas::parcelasConDato(BDatos &db, const QString &campo, const QString &valor, short anio) const
{
    // The records are filtered first, in one pass, and only their
    // parcel-campaigns are looked up: a join lets the engine read every
    // record of every parcel through the parcel index instead.
    // A value (not the lack of one) is found through the index of the
    // datum when there is one.
    QString opc = valor == SinDato ? QString() : OpcPorTipoDato(db, columnaReal(db, QStringLiteral("D_OPC"), campo));
    if (opc.isEmpty())
        opc = OpcPorTipo(db);
    return QStringLiteral("(SELECT DISTINCT D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.CAMPAÑA FROM ")
        + opc + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = ") + TextoSQL(TipoOPC)
        + CondicionCampaniaOpc(anio) + QStringLiteral(" AND ") + condicionDato(db, QStringLiteral("D_OPC"), campo, valor)
        + QStringLiteral(") AS O INNER JOIN D_PARCELAS ON (D_PARCELAS.CODPROVINCIA = O.CODPROVINCIA) AND "
                         "(D_PARCELAS.CODTERMINO = O.CODTERMINO) AND (D_PARCELAS.CODPARCELA = O.CODPARCELA) AND "
                         "(D_PARCELAS.ANIO = O.CAMPAÑA) WHERE 1 = 1 ");
}

QString BuscadorParcelas::condicionDato(BDatos &db, const QString &tabla, const QString &campo,
                                        const QString &valor) const
{
    // The field comes from the crop's dictionary: it must be a real column.
    CompruebaColumna(db, tabla, campo);
    const QString columna = tabla + QLatin1Char('.') + NombreSQL(columnaReal(db, tabla, campo));
    if (valor == SinDato)
        return QStringLiteral("(") + columna + QStringLiteral(" Is Null OR ") + columna + QStringLiteral(" = ' ')");
    return columna + QStringLiteral(" = ") + TextoSQL(valor);
}

void BuscadorParcelas::BuscaParcelas(BDatos &db, QList<FilaVista> &Filas, const QString &campo,
                                     const QString &valor, short anio)
{
    MarcasHechas = false;
    if (!Listo)
        return;
    Filas.clear();
    m_total.clear();
    Campo = campo;
    Valor = valor;
    Anio = anio;
    if (valor.isEmpty() || anio == -1)
        return;

    const PunteroEspera espera;
    const QString F = FiltroCampaniaCiclo(anio);
    const QString colTitular = columnaReal(db, QStringLiteral("D_PARCELAS"), Globales::CamposAgenda[3][1]);
    const QString colTecnico = columnaReal(db, QStringLiteral("D_PARCELAS"), Globales::CamposAgenda[2][1]);
    QString sql;
    if (Pestana == 1) {
        sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE ") + condicionDato(db, QStringLiteral("D_PARCELAS"), campo, valor)
            + F;
    } else if (Pestana == 2 && valor == SinOPC) {
        marcaSinOperacion(db, anio);
        MarcasHechas = true;
        sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE D_PARCELAS.MARCA = True ") + F;
    } else if (Pestana == 2) {
        QStringList columnas{QStringLiteral("D_PARCELAS.CODPROVINCIA"), QStringLiteral("D_PARCELAS.CODTERMINO"),
                             QStringLiteral("D_PARCELAS.CODPARCELA"), QStringLiteral("D_PARCELAS.ANIO"),
                             QStringLiteral("D_PARCELAS.DATO1"), QStringLiteral("D_PARCELAS.CODPARCELA_old")};
        if (!colTecnico.isEmpty())
            columnas << QStringLiteral("D_PARCELAS.") + NombreSQL(colTecnico);
        if (!colTitular.isEmpty() && colTitular != colTecnico)
            columnas << QStringLiteral("D_PARCELAS.") + NombreSQL(colTitular);
        const QString lista = columnas.join(QStringLiteral(", "));
        sql = QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + parcelasConDato(db, campo, valor, anio)
            + F + QStringLiteral(" GROUP BY ") + lista;
    } else {
        sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE D_PARCELAS.CODPROVINCIA = ") + TextoSQL(valor) + F;
    }
    Recordset rs = db.AbreStatic(sql + orden);
    if (rs.Eof())
        return;

    NombresLugar nombres;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
        const QString term = rs.Text(QStringLiteral("CODTERMINO"));
        FilaVista fila;
        fila.clave = QStringLiteral("P") + QString::number(n);
        fila.textos << EtiquetaParcela(rs.Text(QStringLiteral("CODPARCELA")), rs.Text(QStringLiteral("DATO1")))
                    << nombres.provincia(prov) << nombres.termino(prov, term)
                    << EtiquetaCampania(rs.Text(QStringLiteral("ANIO")))
                    << (colTitular.isEmpty() ? QString() : rs.Text(colTitular))
                    << (colTecnico.isEmpty() ? QString() : rs.Text(colTecnico));
        bool numerico = false;
        const int cultivo = rs.Text(QStringLiteral("CODPARCELA_old")).toInt(&numerico);
        fila.imagen = QStringLiteral("c") + (numerico ? QString::number(cultivo) : QStringLiteral("18"));
        Filas.append(fila);
    }
    m_total = (horticolas() ? QStringLiteral("Parcelas/ciclo encontradas: ") : QStringLiteral("Parcelas encontradas: "))
        + QString::number(n);
}

void BuscadorParcelas::marcaSinOperacion(BDatos &db, short anio)
{
    // Only the parcel-campaigns the search lists keep the mark: those of the
    // campaign and cycle asked that have no record of the type.
    EnTransaccion(db, [&] {
        DesmarcaParcelas(db);
        db.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE 1 = 1 ") + FiltroCampaniaCiclo(anio));
        db.Ejecutar(QStringLiteral("UPDATE D_PARCELAS INNER JOIN D_OPC ON ") + JoinParcelasOPC()
                    + QStringLiteral(" SET D_PARCELAS.MARCA = False  WHERE D_OPC.TIPOMUESTREO = ") + TextoSQL(TipoOPC)
                    + QLatin1Char(' '));
    });
}

void BuscadorParcelas::MarcaGrupo()
{
    if (!BD)
        return;
    BDatos &db = *BD;
    EnTransaccion(db, [&] {
        DesmarcaParcelas(db);
        MarcaResultado(db, Pestana == 3 ? QStringLiteral("CODPROVINCIA") : Campo, Valor, Anio);
    });
}

void BuscadorParcelas::MarcaResultado(BDatos &db, const QString &campo, const QString &valor, short anio)
{
    if (valor.isEmpty() || anio == -1)
        return;
    const QString F = FiltroCampaniaCiclo(anio);
    if (Pestana == 2 && valor == SinOPC) {
        marcaSinOperacion(db, anio);
    } else if (Pestana == 2) {
        // The parcel-campaigns the search lists, found the way it finds them.
        db.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE rowid IN (SELECT D_PARCELAS.rowid FROM ")
                    + parcelasConDato(db, campo, valor, anio) + F + QLatin1Char(')'));
    } else {
        db.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE ")
                    + condicionDato(db, QStringLiteral("D_PARCELAS"), campo, valor) + F);
    }
}
