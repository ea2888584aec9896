/*
 * Moves the 0VERSION record between a parcel database and the process-wide state. LeeVersionBD
 * clears that state, checks that the record belongs to the current crop and only then loads the
 * columns. The single-column functions work on the database alone and leave the loaded state as it
 * was. Writing is done in RegistraCampoVersion, which raises; EscribeCampoVersion turns that into
 * a bool and GuardaCampoVersion drops the bool.
 */
#include "versionbd.h"

#include "basesdatos.h"
#include "bdparcelas.h"
#include "clavesajustes.h"
#include "copiatabla.h"
#include "cultivoactual.h"
#include "estadoinicio.h"

#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QRegularExpression>

using namespace Globales;

namespace {

// A text the system reads as a number (either decimal mark).
bool esNumerico(const QString &t)
{
    // Accepts "12", "1,5", ".5" and "1e3"; refuses the empty text and "12a".
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re.match(t).hasMatch();
}

// The value of the number at the start of a text, "." as decimal point;
// reading stops at the first character that cannot continue it.
float valorPunto(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() ? m.captured(0).trimmed().toFloat() : 0.0f;
}

// The text of a column of the current row; false when it cannot be read.
bool leeColumna(const Recordset &rs, const QString &columna, QString &destino)
{
    // A failed read throws before the assignment, so destino keeps its earlier value. LeeVersionBD
    // relies on this: columns it cannot read stay empty from its reset.
    try {
        destino = rs.Text(columna);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

void LeeVersionBD(BDatos &BD)
{
    // The reset comes before anything that can fail, so an early return cannot leave values of the
    // database opened before.
    UltVersBD.clear();
    UltActBD.clear();
    DescripcionBD.clear();
    ClaveBDAct.clear();
    ClaveListasAct.clear();
    RutaClaves.clear();
    ActClima.clear();
    FechaIniCamp.clear();
    NumUltActBD = 0;
    ClaveBDDada = false;
    ClaveListasDada = false;
    CampDesplazada = false;

    Recordset rs;
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION"));
    } catch (const std::exception &) {
        AjustesParvel::BDLocate.Guarda(CarpetaPrograma::Ruta() + QStringLiteral("/BaseDatos/"));
        Mensajes::MsgBox(QStringLiteral("No se puede leer versión de datos. Puede que no sea una base de datos "
                                        "Parvel, o que esté dañada"),
                         Mensajes::vbExclamation);
        return;
    }

    try {
        rs.MoveLast();
    } catch (const std::exception &) {
        // The failure is only noted; the crop check below then decides whether to go on.
        AnotaFallo({ErrorBD::SinRegistroActual});
    }

    // An empty table, a Null value and a missing column all differ.
    const QString esperado = ModoInicio == 1 ? QStringLiteral("18") : QString::number(NoCultivoActual);
    QString cultivo;
    bool leido = false;
    try {
        const QVariant v = rs.Field(QStringLiteral("sCULTIVO"));
        // The Null test is made on the raw value because Text gives "" for Null, which would look
        // like a stored empty text.
        leido = !v.isNull();
        cultivo = rs.Text(QStringLiteral("sCULTIVO"));
    } catch (const std::exception &) {
        leido = false;
    }
    if (!leido || cultivo != esperado) {
        Mensajes::MsgBox(QStringLiteral("La base de datos no corresponde con el cultivo"), Mensajes::vbCritical);
        // A database that was opened from the remembered setting is no longer remembered, so the
        // same mismatch does not come back by that way.
        if (AbrirBDRecordada)
            AjustesParvel::BDRemind.Guarda(false);
        return;
    }

    leeColumna(rs, QStringLiteral("LASTVERS"), UltVersBD);
    if (UltVersBD == QLatin1String("000")) {
        try {
            // Runs after the crop check, so the lists of BDAux never go into a database of another
            // crop. A failure is noted and loading goes on.
            ReponeListas(BDAux, BD);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }

    if (leeColumna(rs, QStringLiteral("LASTACT"), UltActBD))
        NumUltActBD = esNumerico(UltActBD) ? valorPunto(UltActBD) : 0.0f;

    leeColumna(rs, QStringLiteral("DESCRIPCION"), DescripcionBD);
    leeColumna(rs, QStringLiteral("CLAVE"), ClaveBDAct);
    leeColumna(rs, QStringLiteral("CLAVE2"), ClaveListasAct);
    // Kept with the two key texts to tell which database they were read from.
    RutaClaves = BD.Ruta();
    leeColumna(rs, QStringLiteral("ACTCLIMA"), ActClima);

    QString fecha;
    leeColumna(rs, QStringLiteral("FECHAINICAMP"), fecha);
    FechaIniCamp = fecha.isEmpty() ? QStringLiteral("01/01") : fecha;
    // The comparison is by text, so only the exact form "01/01" counts as a campaign that is not
    // shifted.
    CampDesplazada = FechaIniCamp != QLatin1String("01/01");
    rs.Close();
}

void RegistraCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor)
{
    Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM 0VERSION "));
    rs.MoveLast();
    rs.Edit();
    // From Edit on there is a pending change. It is cancelled on any exception, and the exception
    // goes on to the caller with its original reason.
    try {
        rs.SetField(Campo, Valor.isEmpty() ? QVariant() : QVariant(Valor));
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

bool EscribeCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor)
{
    try {
        RegistraCampoVersion(BD, Campo, Valor);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void GuardaCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor)
{
    EscribeCampoVersion(BD, Campo, Valor);
}

QString LeeCampoVersion(BDatos &BD, const QString &Campo)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM 0VERSION "));
        rs.MoveLast();
        return rs.Text(Campo);
    } catch (const std::exception &) {
        // "-1" keeps an unreadable column apart from a Null one, which gives "".
        return QStringLiteral("-1");
    }
}
