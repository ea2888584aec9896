/*
 * Copies an operation or a whole treatment from an open recordset to one target parcel at a time.
 * ParcelasCriterio lists the possible targets. Prepara has to run before the first CopiaEnParcela,
 * because it loads the treatment whose fertilisers are written later. The treatment copy settles
 * replacement and order number with the user first, and only then deletes and inserts in one
 * transaction, so no question is asked while it is open. The source recordset is shared by the
 * steps, which move its current row.
 */
#include "copiaficha.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/datosparcela.h"
#include "model/opcsdia.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"
#include "platform/windows1252.h"

using namespace Globales;

namespace {

const QChar CR(13);

// Call it after CopiaColumnas, so that the target's codes replace those brought over from the
// source row.
void FijaParcela(Recordset &rs, const ParcelaCopia &d)
{
    rs.SetField(QStringLiteral("CODIGOPT"), d.Clave());
    rs.SetField(QStringLiteral("CODPROVINCIA"), d.CodProvincia);
    rs.SetField(QStringLiteral("CODTERMINO"), d.CodTermino);
    rs.SetField(QStringLiteral("CODPARCELA"), d.CodParcela);
}

// The target's surface datum of a campaign (0 its latest); "" when the crop
// has none.
QString Superficie(BDatos &BD, const ParcelaCopia &d, short anio)
{
    if (NoDatoSuperficie <= 0)
        return QString();
    return LeeDatoParcela(BD, d.CodProvincia, d.CodTermino, anio, d.CodParcela, ColumnaDato(NoDatoSuperficie));
}

// Inside the copy's transaction: the target parcel-campaign is still there
// (another user may have deleted it since it was listed). Raises otherwise,
// which undoes the copy.
void ExigeParcela(BDatos &BD, const ParcelaCopia &d, short anio)
{
    // A campaign of 0 or below, such as -1, is passed as 0, the latest one. An empty CODIGOPT is
    // taken as a parcel that is gone.
    if (LeeDatoParcela(BD, d.CodProvincia, d.CodTermino, anio > 0 ? anio : 0, d.CodParcela,
                       QStringLiteral("CODIGOPT"))
            .isEmpty())
        throw ErrorBD(ErrorBD::RegistroBorrado, QStringLiteral("La parcela ") + d.Clave()
                                                    + QStringLiteral(" ya no está en la base de datos: no se ha "
                                                                     "copiado en ella."));
}

// Case is ignored, so "7-a" counts as used when the parcel already has "7-A".
bool Contiene(const QStringList &lista, const QString &texto)
{
    return lista.contains(texto, Qt::CaseInsensitive);
}

} // namespace

QString ParcelaCopia::Clave() const
{
    return CodProvincia + QLatin1Char('-') + CodTermino + QLatin1Char('-') + CodParcela;
}

std::vector<ParcelaCopia> ParcelasCriterio(BDatos &BD, const QString &Columna, const QString &Valor, short AnioC)
{
    std::vector<ParcelaCopia> r;
    if (AnioC == -1)
        return r;
    // Columna goes into the SQL text as a name, so it is checked against the table before the
    // query is built.
    CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), Columna);
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, DATO1 FROM D_PARCELAS WHERE CODTERMINO NOT LIKE "
                       "'-*' AND ANIO = ")
        + NumeroSQL(int(AnioC)) + QStringLiteral(" AND ") + NombreSQL(Columna) + QStringLiteral(" = ")
        + TextoSQL(Valor) + QStringLiteral(" ORDER BY CODIGOPT"));
    for (; !rs.Eof(); rs.MoveNext()) {
        ParcelaCopia p;
        p.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
        p.CodTermino = rs.Text(QStringLiteral("CODTERMINO"));
        p.CodParcela = rs.Text(QStringLiteral("CODPARCELA"));
        p.Texto = NombreProvincia(p.CodProvincia) + QLatin1Char(' ') + NombreTermino(p.CodProvincia, p.CodTermino)
                  + QLatin1Char(' ') + p.CodParcela + QLatin1Char(' ') + rs.Text(QStringLiteral("DATO1"));
        r.push_back(p);
    }
    return r;
}

namespace {

// The order numbers of the target's treatment headers of the campaign,
// leaving out the one of day DiaJes and order Orden when Sin is true.
QStringList OrdenesUsadas(BDatos &BD, const QString &CodigoPT, short AnioC, bool sin = false, int diaJes = 0,
                          const QString &orden = QString())
{
    QStringList r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DATO1, DIAJES FROM D_OPC WHERE CODIGOPT = ")
                                     + TextoSQL(CodigoPT) + QStringLiteral(" AND CAMPAÑA = ")
                                     + NumeroSQL(int(AnioC)) + QStringLiteral(" AND TIPOMUESTREO = 'TRATFA0'"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString n = rs.Text(QStringLiteral("DATO1"));
            // Day and number must both match: the same number on another day stays in the list and
            // still counts as used.
            if (sin && rs.Field(QStringLiteral("DIAJES")).toInt() == diaJes
                && n.compare(orden, Qt::CaseInsensitive) == 0)
                continue;
            r << n;
        }
    } catch (const ErrorBD &) {
        // A database error ends the reading, and the numbers gathered until then are still
        // returned.
        AnotaFallo();
    }
    return r;
}

} // namespace

QString LeeOrdenesParcela(BDatos &BD, const QString &CodigoPT, short AnioC)
{
    return OrdenesUsadas(BD, CodigoPT, AnioC).join(QStringLiteral(", "));
}

QString CandidatoOrden(short Modo, const QString &Orden, int i)
{
    if (Modo == 1)
        return QString::number(i);
    if (Modo != 2)
        return QString();
    // With Orden "7", i = 2 gives character 66 and so "7-B"; i = 27 gives "[". The highest i, 99,
    // gives 163, which still fits in the unsigned char. Character 127 (i = 63) is a control code
    // and 160 (i = 96) a space, so both return "" and the caller moves on to the next i.
    const QChar c = Windows1252::Caracter(static_cast<unsigned char>(64 + i));
    if (!c.isPrint() || c.isSpace())
        return QString();
    return Orden + QLatin1Char('-') + c;
}

CopiaFicha::CopiaFicha(BDatos &BD, bool Aplicacion, short AnioC, Recordset &Origen)
    : m_bd(BD), m_aplicacion(Aplicacion), m_anioC(AnioC), m_origen(Origen)
{
}

void CopiaFicha::Prepara()
{
    m_respuesta.clear();
    if (!m_aplicacion)
        return;
    // Starting from a new object keeps lines of a treatment read earlier out of this run.
    m_tratamiento = clAplicacion();
    m_tratamiento.LeeAplicacionDeRec(m_bd, m_origen, -1);
}

CopiaFicha::Resultado CopiaFicha::CopiaEnParcela(const ParcelaCopia &Destino, QString &Error)
{
    Error.clear();
    try {
        return m_aplicacion ? copiaAplicacion(Destino, Error) : copiaOperacion(Destino);
    } catch (const ErrorBD &e) {
        Error = e.Description();
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
    }
    // Reached only after a catch. A parcel that fails comes back as a result and not as an
    // exception, so a run over several parcels can go on with the next.
    return Resultado::Fallida;
}

CopiaFicha::Resultado CopiaFicha::copiaOperacion(const ParcelaCopia &d)
{
    EnTransaccion(m_bd, [&] {
        ExigeParcela(m_bd, d, m_anioC);
        // The recordset is used only to add the new row, so it needs no existing ones.
        Recordset rs = m_bd.AbreDynamic(SelectSinFilas(QStringLiteral("D_OPC")));
        rs.AddNew();
        CopiaColumnas(m_origen, rs);
        FijaParcela(rs, d);
        // Campaign 0 asks for the target's latest surface, whereas the treatment copy asks for the
        // surface of m_anioC.
        AsignaDatoFijoOPC(rs, m_origen.Text(QStringLiteral("TIPOMUESTREO")), Superficie(m_bd, d, 0));
        rs.Update();
        // It runs inside the transaction, so an error here also undoes the row just added.
        PasaVariedadSiembra(m_bd, m_origen, d.Clave(), m_anioC);
    });
    return Resultado::Copiada;
}

QString CopiaFicha::ordenDestino(const QString &clave, const QString &nombre, const QString &orden,
                                 const QStringList &usadas, QString &error)
{
    // The source's number is kept whenever the target does not use it, whatever the mode.
    if (!Contiene(usadas, orden))
        return orden;
    if (ModoOrden == 1 || ModoOrden == 2) {
        // Mode 1 takes the lowest free number: with 1, 2 and 4 in use, a copied "2" becomes "3".
        // Mode 2 skips the empty candidates as well as the used ones.
        for (int i = 1; i <= 99; ++i) {
            const QString c = CandidatoOrden(ModoOrden, orden, i);
            if (!c.isEmpty() && !Contiene(usadas, c))
                return c;
        }
        // The filled error is what lets copiaAplicacion tell a failure from a user who gave up,
        // since both return "".
        error = QStringLiteral("No queda ningún nº de orden libre para la aplicación ") + orden;
        return QString();
    }
    for (;;) {
        const QString texto = QStringLiteral("Nº orden repetido al intentar pegar la Aplicación en la Parcela:") + CR
                              + CR + clave + QLatin1Char(' ') + nombre + CR + CR
                              + QStringLiteral("Para pegar la Aplicación, introduzca Nº de Orden diferente (usadas "
                                               "en esta parcela: ")
                              + LeeOrdenesParcela(m_bd, clave, m_anioC) + QLatin1Char(')') + CR + CR
                              + QStringLiteral("Si no desea pegar la Aplicación, pulse Cancelar");
        // Without a PreguntaOrden handler the answer is "", which gives the parcel up and also
        // keeps this loop from running for ever.
        const QString r = PreguntaOrden ? PreguntaOrden(texto, m_respuesta).trimmed() : QString();
        if (r.isEmpty())
            return QString();
        // Stored before the test, so a number that turns out to be used is offered again as the
        // default, and an accepted one becomes the default for the next parcel until Prepara
        // clears it.
        m_respuesta = r;
        if (!Contiene(usadas, r))
            return r;
    }
}

CopiaFicha::Resultado CopiaFicha::copiaAplicacion(const ParcelaCopia &d, QString &error)
{
    // Day and order number are read from the header, the first row. A copy that failed earlier may
    // have left the recordset on another row.
    m_origen.MoveFirst();
    const int diaJes = m_origen.Field(QStringLiteral("DIAJES")).toInt();
    const QString orden = m_origen.Text(QStringLiteral("DATO1"));
    QString clave = LeeDatoParcela(m_bd, d.CodProvincia, d.CodTermino, m_anioC, d.CodParcela,
                                   QStringLiteral("CODIGOPT"));
    // When the campaign has no such parcel the key is built from the codes; ExigeParcela then
    // raises inside the transaction.
    if (clave.isEmpty())
        clave = d.Clave();
    const QString nombre =
        LeeDatoParcela(m_bd, d.CodProvincia, d.CodTermino, m_anioC, d.CodParcela, QStringLiteral("DATO1"));

    // A treatment of that day and order number is only replaced when the
    // user says so. The day is the campaign's DIAJES, so a split campaign
    // finds the rows of either calendar year.
    const QString dia = WhereParcelaCampania(d.CodProvincia, d.CodTermino, m_anioC, d.CodParcela)
                        + QStringLiteral(" AND DIAJES = ") + NumeroSQL(diaJes);
    // dia already carries the WHERE, so this query and both deletes below select the same parcel,
    // campaign and day.
    const QString mismaOrden = dia + QStringLiteral(" AND TIPOMUESTREO = 'TRATFA0' AND DATO1 = ") + TextoSQL(orden);
    const bool sustituye = m_bd.AbreStatic(QStringLiteral("SELECT DATO1 FROM D_OPC") + mismaOrden).RecordCount() > 0;
    // With no ConfirmaSustitucion handler set the answer counts as no, and the parcel is left as
    // it is.
    if (sustituye
        && !(ConfirmaSustitucion
             && ConfirmaSustitucion(QStringLiteral("La parcela ") + clave
                                    + (nombre.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + nombre.trimmed())
                                    + QStringLiteral(" ya tiene la aplicación nº ") + orden + QStringLiteral(" del ")
                                    + FechaDeDiaJes(diaJes, 2) + QLatin1Char('.') + CR
                                    + QStringLiteral("¿Desea sustituirla por la copia?"))))
        return Resultado::Omitida;

    // The header about to be replaced is left out of the used numbers. Otherwise replacing order 5
    // of the same day would find 5 taken and renumber the copy. If another day also uses 5, the
    // copy is still renumbered.
    const QString nueva = ordenDestino(clave, nombre, orden, OrdenesUsadas(m_bd, clave, m_anioC, sustituye, diaJes, orden),
                                       error);
    if (nueva.isEmpty())
        return error.isEmpty() ? Resultado::Omitida : Resultado::Fallida;
    const bool renumerada = nueva != orden;
    const QString superficie = Superficie(m_bd, d, m_anioC);

    EnTransaccion(m_bd, [&] {
        ExigeParcela(m_bd, d, m_anioC);
        if (sustituye) {
            // Two deletes are needed because header and product rows hold the order number in
            // DATO1 and fertiliser rows hold it in DATO12. Both use the source's number, not
            // nueva, since that is the treatment the user agreed to replace.
            m_bd.Ejecutar(QStringLiteral("DELETE * FROM D_OPC") + dia
                          + QStringLiteral(" AND TIPOMUESTREO LIKE 'TRAT*' AND DATO1 = ") + TextoSQL(orden));
            m_bd.Ejecutar(QStringLiteral("DELETE * FROM D_OPC") + dia
                          + QStringLiteral(" AND TIPOMUESTREO = 'FERTILI' AND DATO12 = ") + TextoSQL(orden));
        }
        Recordset rs = m_bd.AbreDynamic(SelectSinFilas(QStringLiteral("D_OPC")));
        // A renumbered copy gets the keys the card's save gives that number.
        QSet<QString> claves;
        for (m_origen.MoveFirst(); !m_origen.Eof(); m_origen.MoveNext()) {
            const bool cabecera = m_origen.Text(QStringLiteral("TIPOMUESTREO")) == QLatin1String("TRATFA0");
            rs.AddNew();
            CopiaColumnas(m_origen, rs);
            // The columns are copied first and then overwritten, so this and the settings below
            // must stay after CopiaColumnas.
            rs.SetField(QStringLiteral("DATO1"), nueva);
            // A header's key is built from the number alone, a product line's from the number and
            // its DATO4. Keys kept unchanged also go into claves, because the fertiliser keys
            // further down are built with the same set.
            if (renumerada)
                rs.SetField(QStringLiteral("DATOCLAVE"),
                            ClaveFilaAplicacion(nueva, cabecera ? nueva : m_origen.Text(QStringLiteral("DATO4")),
                                                claves));
            else
                claves.insert(m_origen.Text(QStringLiteral("DATOCLAVE")).toUpper());
            if (cabecera && RellenaSuperficie) {
                rs.SetField(QStringLiteral("DATO13"), superficie);
                rs.SetField(QStringLiteral("DATO14"), QStringLiteral("100"));
            }
            FijaParcela(rs, d);
            rs.Update();
        }
        // The loop ended past the last row. The fertiliser rows take their date and campaign
        // columns from the header, so it has to be the current row again.
        m_origen.MoveFirst();
        // Fertilisers come from what Prepara read, not from the rows of m_origen.
        for (const clProducto &f : m_tratamiento.Fertilizantes()) {
            rs.AddNew();
            for (const char *c : {"CAMPAÑA", "CODPARCELA_old", "DIAORD", "DIAOR2", "DIAJUT", "DIAJES", "ANIO", "DIAJUL"})
                rs.SetField(QString::fromUtf8(c), m_origen.Field(QString::fromUtf8(c)));
            FijaParcela(rs, d);
            rs.SetField(QStringLiteral("TIPOMUESTREO"), QStringLiteral("FERTILI"));
            rs.SetField(QStringLiteral("DATOCLAVE"), ClaveFilaAplicacion(nueva, SegundaClaveFertilizante(f), claves));
            for (int i = 1; i <= 20; ++i)
                rs.SetField(ColumnaDato(i), f.DatoF(i));
            // Must follow the loop, which has just written the source's own slot 12 into this
            // column.
            rs.SetField(ColumnaDato(12), nueva);
            rs.Update();
        }
    });
    // Set once the transaction has ended without an error, so a failed copy leaves the previous
    // number in place.
    m_ordenCopiada = nueva;
    return Resultado::Copiada;
}
