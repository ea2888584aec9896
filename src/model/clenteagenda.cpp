/*
 * Holds one D_AGENDA2 record in memory and moves it to and from the table. Its nineteen data slots
 * are numbered from 1 for callers and from 0 in the array. Reading finds a record by a column and
 * a type; saving derives the key again, checks text lengths, then edits the row stored under the
 * earlier key or adds one. TipoEnte steers both the key and the person type, so it must be set
 * before either is worked out.
 */
#include "clenteagenda.h"

#include "core/longitudes.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <stdexcept>

namespace {

const QString kTabla = QStringLiteral("D_AGENDA2");

// Types whose key is slot 4; the others are keyed by name.
bool esTipoConClave(short tipo)
{
    switch (tipo) {
    case 1: case 2: case 3: case 6: case 9: case 22: case 25:
        return true;
    default:
        return false;
    }
}

QString columnaDato(int n)
{
    return QStringLiteral("DATO%1").arg(n);
}

// Looks the source up by name and type, then saves its contents as the other type: a record of
// that type already under the same key is overwritten, otherwise one is added. A name not found
// ends without a message, while a failed save shows one. The person type is carried over, not
// worked out again.
void copiaEnte(BDatos &BD, const QString &nombre, short origen, short destino)
{
    clEnteAgenda fuente;
    const QString clave = fuente.LeeEnteAgenda(BD, QStringLiteral("CODIGO"), nombre, origen);
    if (clave.isEmpty())
        return;
    clEnteAgenda copia;
    copia.NombreEnte = fuente.NombreEnte;
    copia.DatoClave = fuente.DatoClave;
    copia.TipoPersona = fuente.TipoPersona;
    for (int n = 1; n <= 19; ++n)
        copia.SetDatoAgenda(n, fuente.DatoAgenda(n));
    copia.TipoEnte = destino;
    copia.GuardaEnteAgenda(BD, clave, true);
}

} // namespace

QString clEnteAgenda::DatoAgenda(int NoDato) const
{
    if (NoDato < 1 || NoDato > 19)
        throw std::out_of_range("DatoAgenda: slot outside 1 to 19");
    return m_datos[size_t(NoDato - 1)];
}

void clEnteAgenda::SetDatoAgenda(int NoDato, const QString &Valor)
{
    if (NoDato < 1 || NoDato > 19)
        throw std::out_of_range("DatoAgenda: slot outside 1 to 19");
    m_datos[size_t(NoDato - 1)] = Valor;
}

// Only the ends are trimmed, so an empty middle slot leaves two spaces in a row.
QString clEnteAgenda::NombreApells() const
{
    return (m_datos[0] + QLatin1Char(' ') + m_datos[1] + QLatin1Char(' ') + m_datos[2]).trimmed();
}

QString clEnteAgenda::ApellsNombre() const
{
    return (m_datos[1] + QLatin1Char(' ') + m_datos[2] + QStringLiteral(", ") + m_datos[0]).trimmed();
}

// Returns the key without storing it and, unlike GeneraDClave, does not fall back on the name when
// slot 4 is empty.
QString clEnteAgenda::GeneraNewDClave() const
{
    return esTipoConClave(TipoEnte) ? m_datos[3] : NombreEnte;
}

void clEnteAgenda::GeneraDClave()
{
    DatoClave = esTipoConClave(TipoEnte) && !m_datos[3].isEmpty() ? m_datos[3] : NombreEnte;
}

// Saving does not call this, so TipoPersona has to be current before GuardaEnteAgenda.
void clEnteAgenda::GeneraTipoPers()
{
    switch (TipoEnte) {
    case 1: case 2: case 9: case 25:
        TipoPersona = QStringLiteral("F");
        return;
    case 3: case 10: case 11: case 13: case 15: case 18: case 22: case 24: {
        TipoPersona = QStringLiteral("-");
        const QString &cif = m_datos[3];
        if (cif.size() != 9)
            return;
        // Only nine-character values get this far. A leading digit, or a character from X upwards,
        // which includes lowercase letters, gives F. Otherwise characters 2 to 8 decide: B
        // followed by eight digits gives J, and a non-numeric middle leaves the dash.
        const QChar c = cif[0];
        if ((c >= u'0' && c <= u'9') || c.unicode() >= u'X')
            TipoPersona = QStringLiteral("F");
        else if (EsNumerico(cif.mid(1, 7)))
            TipoPersona = QStringLiteral("J");
        return;
    }
    default:
        TipoPersona = QStringLiteral("J");
        return;
    }
}

// An empty return covers no match, a Null key or name, and a database error alike. The object may
// be partly changed by then: TipoEnte is set at once, the key and person type before the name is
// checked.
QString clEnteAgenda::LeeEnteAgenda(BDatos &BD, const QString &CampoBusca, const QString &pValorBusqueda,
                                    short pTipoEnte)
{
    TipoEnte = pTipoEnte;
    try {
        // The column comes from the caller: only a real column of the table
        // enters the statement.
        if (!BD.ExisteColumna(kTabla, CampoBusca))
            return QString();
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE [%1] = ? AND TIPODATO = ?")
                                         .arg(CampoBusca),
                                     {pValorBusqueda, int(pTipoEnte)});
        // If several records match, the last is taken.
        rs.MoveLast();
        const QVariant clave = rs.Field(QStringLiteral("DATOCLAVE"));
        if (clave.isNull())
            return QString();
        DatoClave = clave.toString();
        TipoPersona = QStringLiteral("-");
        const QVariant persona = rs.Field(QStringLiteral("TIPOPERSONA"));
        if (!persona.isNull())
            TipoPersona = persona.toString();
        const QVariant nombre = rs.Field(QStringLiteral("CODIGO"));
        if (nombre.isNull())
            return QString();
        NombreEnte = nombre.toString();
        // A Null column leaves the slot as it was, so read into a new object, as copiaEnte does.
        for (int n = 1; n <= 19; ++n) {
            const QVariant v = rs.Field(columnaDato(n));
            if (!v.isNull())
                m_datos[size_t(n - 1)] = v.toString();
        }
        return DatoClave;
    } catch (const ErrorBD &) {
        return QString();
    }
}

// DClavePrev is the key the record was stored under, not the new one. If slot 4 of a type 1 record
// changes from K1 to K2, the row is found by K1 and rewritten with K2; searching by K2 would add a
// second record.
short clEnteAgenda::GuardaEnteAgenda(BDatos &BD, const QString &DClavePrev, bool MuestraErr, QString *Motivo)
{
    const auto falla = [&](const QString &texto) -> short {
        if (MuestraErr)
            Mensajes::MsgBox(texto, Mensajes::vbExclamation);
        if (Motivo)
            *Motivo = texto;
        return 0;
    };
    if (NombreEnte.trimmed().isEmpty()) {
        return falla(QStringLiteral("La ficha necesita un nombre: no se ha guardado"));
    }
    GeneraDClave();
    // Keep this list in step with the SetField calls below, so that no text column misses the
    // length check; the key must be derived before it is built.
    QList<QPair<QString, QVariant>> textos{{QStringLiteral("CODIGO"), NombreEnte},
                                           {QStringLiteral("DATOCLAVE"), DatoClave},
                                           {QStringLiteral("TIPOPERSONA"), TipoPersona}};
    for (int n = 1; n <= 19; ++n)
        textos.append({columnaDato(n), m_datos[size_t(n - 1)]});
    QString largo;
    if (!CabenEnColumnas(BD, kTabla, textos, largo)) {
        return falla(largo);
    }
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE DATOCLAVE = ? AND TIPODATO = ?"),
                                      {DClavePrev, int(TipoEnte)});
        if (rs.Eof())
            rs.AddNew();
        else
            rs.Edit();
        rs.SetField(QStringLiteral("CODIGO"), NombreEnte);
        rs.SetField(QStringLiteral("TIPODATO"), int(TipoEnte));
        rs.SetField(QStringLiteral("DATOCLAVE"), DatoClave);
        rs.SetField(QStringLiteral("TIPOPERSONA"), TipoPersona);
        for (int n = 1; n <= 19; ++n) {
            const QString &v = m_datos[size_t(n - 1)];
            // Blank slots are stored as Null, which LeeEnteAgenda skips.
            rs.SetField(columnaDato(n), v.trimmed().isEmpty() ? QVariant() : QVariant(v));
        }
        rs.Update();
        return 1;
    } catch (const ErrorBD &e) {
        if (e.Number() == ErrorBD::ClaveDuplicada)
            return falla(QStringLiteral("Ficha repetida (puede que haya otro ") + NombreTipoAgenda(TipoEnte)
                         + QStringLiteral(" con el mismo nombre o CIF/NIF"));
        return falla(e.Description());
    }
}

void CopiaEnteAgenda3a1(BDatos &BD, const QString &NombreEnte)
{
    copiaEnte(BD, NombreEnte, 3, 1);
}

void CopiaEnteAgenda1a3(BDatos &BD, const QString &NombreEnte)
{
    copiaEnte(BD, NombreEnte, 1, 3);
}

// Also true when no row matched, since deleting nothing is not an error in SQL; Error is written
// only on failure.
bool EliminaEnteAgenda(BDatos &BD, short Tipo, const QString &DatoClave, QString &Error)
{
    try {
        BD.Ejecutar(QStringLiteral("DELETE FROM D_AGENDA2 WHERE TIPODATO = ? AND DATOCLAVE = ?"),
                    {int(Tipo), DatoClave});
        return true;
    } catch (const ErrorBD &e) {
        Error = e.Description();
        return false;
    }
}
