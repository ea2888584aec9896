/*
 * Lists parcels and carries out changes on many of them at once: opening a new campaign, assigning
 * them to a notebook or writing one datum. The three batch functions share one scheme: checks and
 * lookups common to all parcels come first, then a Lote is opened, porParcela runs the work of
 * each key and Confirma ends the batch. A parcel that fails is noted in the ResultadoLote and the
 * loop goes on with the next one. Which column holds a given datum depends on the current crop, so
 * column names are resolved at run time and may be empty.
 */
#include "grupoparcelas.h"

#include "core/basesdatos.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "farms/clcuadernoexpl.h"
#include "farms/cuadernos.h"
#include "model/camposcultivo.h"
#include "model/parcelas.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QVariantList>

#include <array>
#include <stdexcept>

using namespace Globales;

namespace {

const QString kParcelas = QStringLiteral("D_PARCELAS");

// A failure of one parcel: its transaction is undone and the reason reported.
struct FalloParcela : std::runtime_error {
    // The reason travels as UTF-8 bytes, and porParcela reads it back with fromUtf8; both ends
    // must agree or accented letters would be spoilt.
    explicit FalloParcela(const QString &motivo) : std::runtime_error(motivo.toUtf8().toStdString()) {}
};

// A column of the crop or of a caller, checked; "" stays "".
QString columnaComprobada(BDatos &BD, const QString &columna)
{
    // Column names go into the SQL as text, since a ? mark can stand only for a value, so they are
    // checked against the table beforehand.
    if (!columna.isEmpty())
        CompruebaColumna(BD, kParcelas, columna);
    return columna;
}

// Gives the parcel column for agenda entry d of the current crop, or "" when the crop has none.
// The callers use 3 for the holder, 1 for the representative, 2 for the technician and 5 for the
// group.
QString columnaAgenda(BDatos &BD, int d)
{
    return columnaComprobada(BD, CamposAgenda[size_t(d)][1]);
}

// A batch waits for the disk once: its parcels, each in a transaction of
// its own, go inside one transaction of the whole batch.
class Lote
{
public:
    explicit Lote(BDatos &BD) : m_memoria(BD), m_transaccion(BD) {}
    void Confirma() { m_transaccion.Confirma(); }

private:
    // The order of these two members matters: the transaction is built after m_memoria and
    // destroyed before it, so m_memoria covers its whole life.
    DeshacerEnMemoria m_memoria;
    Transaccion m_transaccion;
};

// Runs the work of one parcel in its own transaction and counts it.
template<typename F>
void porParcela(BDatos &BD, ResultadoLote &r, const QString &clave, F &&trabajo)
{
    // Hechas rises only after EnTransaccion has returned, so a parcel is counted either as done or
    // as failed. Errors of these two kinds stop here, which lets the batch continue. Fallidas and
    // ClavesFallidas grow together, so the same index in both means the same parcel.
    try {
        EnTransaccion(BD, std::forward<F>(trabajo));
        ++r.Hechas;
    } catch (const ErrorBD &e) {
        r.Fallidas << clave + QStringLiteral(": ") + e.Description();
        r.ClavesFallidas << clave;
    } catch (const std::exception &e) {
        r.Fallidas << clave + QStringLiteral(": ") + QString::fromUtf8(e.what());
        r.ClavesFallidas << clave;
    }
}

// Adds the notebook Codigo of campaign Anio from the old notebook's data;
// raises FalloParcela when the old notebook cannot be read.
void creaCuadernoDesde(BDatos &BD, const QString &anterior, const QString &codigo, short anio,
                       const QString &certificadora, const QString &codApi, bool conOperador)
{
    // Slot i of the array goes to column DATOi; slot 0 is not used. With an operator, slots 1, 2
    // and 8 already hold the operator's data when LeeCuaderno receives the array.
    std::array<QString, 10> datos{};
    if (conOperador) {
        datos[1] = codigo.left(11);
        datos[2] = codApi;
        datos[8] = certificadora;
    }
    if (LeeCuaderno(BD, anterior, datos) != 1)
        throw FalloParcela(QStringLiteral("no se encuentra el cuaderno ") + anterior
                           + QStringLiteral(" del que crear el cuaderno ") + codigo);
    QStringList columnas{QStringLiteral("CODIGO"), QStringLiteral("ANIO")};
    QVariantList valores{codigo, int(anio)};
    for (int i = 1; i <= 9; ++i) {
        // Empty data are left out of the INSERT, so those columns take their default. If only
        // slots 1 and 8 are filled, the statement names CODIGO, ANIO, DATO1 and DATO8 and carries
        // four marks.
        if (!datos[size_t(i)].isEmpty()) {
            columnas << QStringLiteral("DATO%1").arg(i);
            valores << datos[size_t(i)];
        }
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    BD.Ejecutar(QStringLiteral("INSERT INTO D_CUADERNOS (") + columnas.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                valores);
}

} // namespace

// Returns one row per parcel, the one of its latest campaign among those that meet the criterion.
// The query sorts by key and then by campaign downwards, and the loop keeps the first row of each
// key: with 2021, 2022 and 2023 present, 2023 is shown. An Anio other than 0 limits the query to
// that campaign.
QList<FilaVista> FilasGrupoParcelas(BDatos &BD, const CriterioGrupo &Criterio)
{
    const std::array<QString, 3> agenda{columnaAgenda(BD, 3), columnaAgenda(BD, 1), columnaAgenda(BD, 2)};
    const QString dato = columnaComprobada(BD, Criterio.ColumnaDato);
    const QString filtro = columnaComprobada(BD, Criterio.ColumnaFiltro);

    QString sql = QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1");
    // A datum the crop lacks shows as an empty column.
    auto anade = [&](const QString &columna, const QString &alias) {
        // Selecting Null under the same alias lets the reading loop ask for zTitular,
        // zRepresentante and zTecnico whatever the crop.
        sql += QStringLiteral(", ") + (columna.isEmpty() ? QStringLiteral("Null") : NombreSQL(columna))
               + QStringLiteral(" AS ") + alias;
    };
    anade(agenda[0], QStringLiteral("zTitular"));
    anade(agenda[1], QStringLiteral("zRepresentante"));
    anade(agenda[2], QStringLiteral("zTecnico"));
    if (!dato.isEmpty())
        anade(dato, QStringLiteral("zDato"));
    sql += QStringLiteral(" FROM D_PARCELAS WHERE D_PARCELAS.CODTERMINO NOT LIKE '-*' ");
    if (!filtro.isEmpty() && !Criterio.ValorFiltro.isEmpty())
        sql += QStringLiteral(" AND ") + NombreSQL(filtro) + QStringLiteral(" = ") + TextoSQL(Criterio.ValorFiltro);
    // Municipality codes repeat from one province to another, so the province has to be part of
    // the condition. It is added even when the filter value is empty, which then lists the whole
    // province.
    if (filtro == QLatin1String("CODTERMINO"))
        sql += QStringLiteral(" AND CODPROVINCIA = ") + TextoSQL(Criterio.CodProvincia);
    if (Criterio.Anio != 0)
        sql += QStringLiteral(" AND D_PARCELAS.ANIO = ") + NumeroSQL(int(Criterio.Anio));
    sql += QStringLiteral(" ORDER BY CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO DESC");

    QList<FilaVista> filas;
    Recordset rs = BD.AbreStatic(sql);
    QString anterior, provAnterior, termAnterior, nomProv, nomTerm;
    bool primera = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
        const QString term = rs.Text(QStringLiteral("CODTERMINO"));
        const QString clave = prov + QLatin1Char('-') + term + QLatin1Char('-') + rs.Text(QStringLiteral("CODPARCELA"));
        // This relies on the ORDER BY: rows of one parcel come together, so comparing with the
        // previous key is enough. The flag primera covers the first row, which has no previous
        // one.
        if (!primera && clave == anterior)
            continue;
        // Names are looked up once per province and per municipality.
        if (primera || prov != provAnterior)
            nomProv = NombreProvincia(prov);
        if (primera || prov != provAnterior || term != termAnterior)
            nomTerm = NombreTermino(prov, term);
        primera = false;
        anterior = clave;
        provAnterior = prov;
        termAnterior = term;
        QStringList textos{clave,
                           rs.Text(QStringLiteral("DATO1")),
                           nomProv.left(2).toUpper() + QStringLiteral(" - ") + nomTerm,
                           EtiquetaCampania(rs.Text(QStringLiteral("ANIO"))),
                           rs.Text(QStringLiteral("zTitular")),
                           rs.Text(QStringLiteral("zRepresentante")),
                           rs.Text(QStringLiteral("zTecnico"))};
        // The eighth text exists only when a data column was asked for, under the same condition
        // that put zDato into the query; reading it otherwise would name a column that is not
        // there.
        if (!dato.isEmpty())
            textos << rs.Text(QStringLiteral("zDato"));
        filas.append({QStringLiteral("K") + clave, textos, QString()});
    }
    return filas;
}

QString ResultadoLote::Texto() const
{
    // The total is derived from both outcomes, so 8 done and 2 failed read as "8 de 10". Each
    // failed parcel follows on a line of its own with its reason.
    const int total = Hechas + int(Fallidas.size());
    QString t = QStringLiteral("Terminado") + QStringLiteral("\r\r") + QStringLiteral("Parcelas procesadas: ")
                + QString::number(Hechas) + QStringLiteral(" de ") + QString::number(total) + QLatin1Char('.');
    if (!Fallidas.isEmpty())
        t += QStringLiteral("\r") + QStringLiteral("No se han podido procesar (sin cambios):") + QStringLiteral("\r   ")
             + Fallidas.join(QStringLiteral("\r   "));
    return t;
}

// Derives the code of the notebook for the new campaign by replacing the two year digits and, if
// given, the operator part. For 2024 and no operator, 28-ABCDEFGH-23-0007 keeps its first 11
// characters, gets -24- and then the text from position 15: 28-ABCDEFGH-24-0007. An empty result
// means that no code could be formed, and AbreCampaniaParcelas then leaves the parcel without a
// notebook.
QString CodigoCuadernoNuevo(const QString &Anterior, const QString &Operador, short AnioNuevo)
{
    // A shorter code has no third character, and at(2) would read past its end.
    if (Anterior.size() < 3)
        return QString();
    const QString digitos = QString::number(AnioNuevo).mid(2, 2);
    const QChar tercero = Anterior.at(2);
    if (Operador.isEmpty())
        return tercero == QLatin1Char('/') || tercero == QLatin1Char('-')
                   ? Anterior.left(11) + QLatin1Char('-') + digitos + QLatin1Char('-') + Anterior.mid(15)
                   : QString();
    if (tercero == QLatin1Char('/'))
        return Operador + QLatin1Char('-') + digitos + QLatin1Char('-') + Anterior.mid(15);
    if (tercero == QLatin1Char('-'))
        return Operador + QLatin1Char('-') + digitos + QLatin1Char('-') + Anterior.mid(13);
    return QString();
}

// Copies each marked parcel's row from its source campaign to AnioNuevo, then its notebook if
// needed and its enclosures. All of this is one transaction per parcel, so a failure in a late
// step also undoes the row already inserted.
ResultadoLote AbreCampaniaParcelas(BDatos &BD, const QList<ParcelaMarcada> &Parcelas, short AnioNuevo,
                                   bool ConCuaderno, const QString &Operador, const AvanceLote &Avance)
{
    ResultadoLote r;
    const QString colCuaderno = ColumnaCuaderno();
    const bool hayCuaderno = !colCuaderno.isEmpty() && BD.ExisteColumna(kParcelas, colCuaderno);
    const bool hayNumero = BD.ExisteColumna(kParcelas, CampoCodParcCE);
    const bool conOperador = ConCuaderno && !Operador.isEmpty();
    const bool cultivo18 = NoCultivoActual == 18;
    QString certificadora, codApi;
    // The operator's data are the same for the whole batch, so they are read once, before the
    // loop.
    if (conOperador) {
        certificadora = LeeValorTabla(BD, QStringLiteral("D_OPIs"), QStringLiteral("CODOPI"), Operador,
                                      QStringLiteral("AÑOC"), QString(), AnioNuevo, QStringLiteral("EMPRCERT"));
        codApi = LeeValorTabla(BD, QStringLiteral("D_OPIs"), QStringLiteral("CODOPI"), Operador,
                               QStringLiteral("AÑOC"), QString(), AnioNuevo, QStringLiteral("CODAPI"));
    }
    Lote lote(BD);
    for (const ParcelaMarcada &p : Parcelas) {
        porParcela(BD, r, p.CodigoPT, [&] {
            Recordset ya = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE CODIGOPT = ? AND ANIO = ?"),
                                         {p.CodigoPT, int(AnioNuevo)});
            // A campaign that is already open is never overwritten; the parcel is reported as
            // failed. That also holds for a parcel marked twice, whose second turn finds the row
            // added by the first.
            if (!ya.Eof())
                throw FalloParcela(QStringLiteral("ya tiene la campaña ") + EtiquetaCampania(QString::number(AnioNuevo)));
            Recordset origen = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ? AND ANIO = ?"),
                                             {p.CodigoPT, int(p.AnioOrigen)});
            if (origen.Eof())
                throw FalloParcela(QStringLiteral("no tiene la campaña ") + EtiquetaCampania(QString::number(p.AnioOrigen)));
            origen.MoveLast();

            QString anterior;
            QVariant numero;
            if (hayCuaderno) {
                const QVariant v = origen.Field(colCuaderno);
                anterior = v.isNull() ? QString() : v.toString();
            }
            if (hayNumero)
                numero = origen.Field(CampoCodParcCE);
            QString nuevo;
            // The notebook moves on only when there is an operator or the crop is 18. In other
            // cases nuevo stays empty, and the copy below writes NULL for the notebook.
            if (!anterior.isEmpty() && (conOperador || cultivo18))
                nuevo = CodigoCuadernoNuevo(anterior, conOperador ? Operador : QString(), AnioNuevo);

            // The new row: every column of the source, the new campaign, the
            // notebook only when it was moved to one.
            QStringList columnas, marcas;
            QVariantList valores;
            for (int i = 0; i < origen.FieldCount(); ++i) {
                const QString c = origen.FieldName(i);
                QVariant v = origen.Field(i);
                // Names are compared without regard to case. The parcel's number in the notebook
                // makes sense only together with the notebook, so both are kept or both become
                // NULL: with no new code, a 2023 row goes to 2024 with the two empty and the other
                // columns unchanged.
                if (c.compare(QLatin1String("ANIO"), Qt::CaseInsensitive) == 0)
                    v = int(AnioNuevo);
                else if (hayCuaderno && c.compare(colCuaderno, Qt::CaseInsensitive) == 0)
                    v = nuevo.isEmpty() ? QVariant() : QVariant(nuevo);
                else if (hayNumero && c.compare(CampoCodParcCE, Qt::CaseInsensitive) == 0)
                    v = nuevo.isEmpty() ? QVariant() : numero;
                columnas << NombreSQL(c);
                marcas << QStringLiteral("?");
                valores << v;
            }
            origen.Close();
            BD.Ejecutar(QStringLiteral("INSERT INTO D_PARCELAS (") + columnas.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        valores);
            // Several parcels may share a notebook: the first one creates it and the later ones
            // find it already there.
            if (!nuevo.isEmpty() && !ExisteCuaderno(BD, nuevo))
                creaCuadernoDesde(BD, anterior, nuevo, AnioNuevo, certificadora, codApi, conOperador);
            CopiaRecintosParcela(BD, p.CodigoPT, p.AnioOrigen, AnioNuevo);
        });
        // Outside porParcela on purpose, so progress advances for failed parcels too. The callback
        // is optional.
        if (Avance)
            Avance();
    }
    lote.Confirma();
    return r;
}

// Assigns the parcels to notebook Codigo in campaign Anio and copies the notebook's people onto
// them. If the notebook cannot be read, the result has neither done nor failed parcels, just as
// for an empty list; *Leido is what tells the two apart.
ResultadoLote AnadeParcelasCuaderno(BDatos &BD, const QStringList &Claves, short Anio, const QString &Codigo,
                                    bool *Leido, const AvanceLote &Avance)
{
    ResultadoLote r;
    clCuadernoExpl cuaderno;
    const bool leido = cuaderno.LeeCExCodigo(BD, Codigo, Anio) == 1;
    if (Leido)
        *Leido = leido;
    // Without the notebook's data the holder would be wiped: nothing is written.
    if (!leido)
        return r;
    const QString colCuaderno = columnaComprobada(BD, ColumnaCuaderno());
    // A missing number column becomes "", which pon() skips, so the rest of the assignment works
    // without it.
    const QString colNumero = BD.ExisteColumna(kParcelas, CampoCodParcCE) ? CampoCodParcCE : QString();
    const QString colTitular = columnaAgenda(BD, 3);
    // The holder's tax number goes with the name: a parcel never keeps the
    // former holder's.
    const QString colCifTitular =
        NoDatoCifNifTitular > 0 && BD.ExisteColumna(kParcelas, ColumnaDato(NoDatoCifNifTitular))
            ? ColumnaDato(NoDatoCifNifTitular)
            : QString();
    const QString colRepresentante = columnaAgenda(BD, 1);
    const QString colTecnico = columnaAgenda(BD, 2);
    const bool vadad = TipoConvenio == QLatin1String("VADAD");
    const QString colGrupo = vadad ? columnaAgenda(BD, 5) : QString();
    const QString nombreGrupo = colGrupo.isEmpty()
                                    ? QString()
                                    : LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"),
                                                    Codigo.left(11), QStringLiteral("TIPODATO"), QString(), 22,
                                                    QStringLiteral("DATO1"));

    Lote lote(BD);
    for (const QString &clave : Claves) {
        porParcela(BD, r, clave, [&] {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ? ORDER BY ANIO"),
                                         {clave});
            QString numeroPrevio;
            bool hayFila = false;
            QVariant numeroActual;
            // One pass over the parcel's campaigns collects what the update needs. For Anio 2024,
            // the 2023 row supplies numeroPrevio, and the 2024 row proves that there is something
            // to update and supplies numeroActual.
            for (; !rs.Eof(); rs.MoveNext()) {
                const int anio = rs.Field(QStringLiteral("ANIO")).toInt();
                if (!colNumero.isEmpty() && anio == Anio - 1 && !rs.Field(colNumero).isNull())
                    numeroPrevio = rs.Field(colNumero).toString();
                if (anio == Anio) {
                    hayFila = true;
                    if (!colNumero.isEmpty())
                        numeroActual = rs.Field(colNumero);
                }
            }
            rs.Close();
            // Without this check the UPDATE would match no row and the parcel would still be
            // counted as done.
            if (!hayFila)
                throw FalloParcela(QStringLiteral("no tiene la campaña ") + EtiquetaCampania(QString::number(Anio)));

            QStringList asignaciones;
            QVariantList valores;
            // Adds a column and its value together, so that marks and values stay in the same
            // order; a column the crop lacks is skipped.
            auto pon = [&](const QString &columna, const QString &valor) {
                if (columna.isEmpty())
                    return;
                asignaciones << NombreSQL(columna) + QStringLiteral(" = ?");
                valores << valor;
            };
            pon(colCuaderno, Codigo);
            if (vadad)
                pon(colGrupo, nombreGrupo);
            // Last year's number is carried over only into an empty one: 12 in 2023 fills a NULL
            // in 2024, but a 5 already there stays.
            if (!numeroPrevio.isEmpty() && numeroActual.isNull())
                pon(colNumero, numeroPrevio);
            // The holder is written even when the notebook has none, whereas an empty
            // representative or technician leaves the parcel's own in place.
            pon(colTitular, cuaderno.DatoCE(3));
            if (!colTitular.isEmpty())
                pon(colCifTitular, cuaderno.DatoCE(9));
            if (!cuaderno.DatoCE(4).isEmpty())
                pon(colRepresentante, cuaderno.DatoCE(4));
            if (!cuaderno.DatoCE(7).isEmpty())
                pon(colTecnico, cuaderno.DatoCE(7));
            // The key and the campaign go last because their marks, in the WHERE, come after those
            // of the SET.
            valores << clave << int(Anio);
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + asignaciones.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE CODIGOPT = ? AND ANIO = ?"),
                        valores);
        });
        if (Avance)
            Avance();
    }
    lote.Confirma();
    return r;
}

ResultadoLote IntroduceDatoParcelas(BDatos &BD, const QStringList &Claves, short Anio, const QString &Columna,
                                    const QString &Valor, const AvanceLote &Avance)
{
    // Only a data column of the parcels may be written.
    if (!Columna.startsWith(QLatin1String("DATO"), Qt::CaseInsensitive))
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección: ") + Columna);
    // Both column checks come before the batch is opened, so a wrong column raises an error to the
    // caller with nothing written, instead of being listed once per parcel. DATO12 passes the
    // first check in any case of letters; ANIO or CODIGOPT does not.
    CompruebaColumna(BD, kParcelas, Columna);
    ResultadoLote r;
    Lote lote(BD);
    for (const QString &clave : Claves) {
        porParcela(BD, r, clave, [&] {
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + NombreSQL(Columna)
                            + QStringLiteral(" = ? WHERE CODIGOPT = ? AND ANIO = ?"),
                        {Valor, clave, int(Anio)});
            // An UPDATE that matches no row is not an error to the database, so the count of the
            // statement just run is what reveals a parcel without this campaign.
            if (BD.RegistrosAfectados() == 0)
                throw FalloParcela(QStringLiteral("no tiene la campaña ") + EtiquetaCampania(QString::number(Anio)));
        });
        if (Avance)
            Avance();
    }
    lote.Confirma();
    return r;
}
