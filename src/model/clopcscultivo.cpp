/*
 * Loads the operation types of a crop into a vector and finds them again by position or by code.
 * Each row becomes a record through leeTipo, which also counts its data in a second table, and is
 * then entered in the vector and in the index of folded codes. The vector and the index must grow
 * together, because the index holds positions in the vector. The largest data count goes to a
 * global that the first load resets and the later additions leave alone.
 */
#include "clopcscultivo.h"

#include "core/basesdatos.h"
#include "core/textosql.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <stdexcept>

namespace {

// A column that must hold a value, as the engine would refuse a Null put
// into a number or text variable.
QVariant Requerido(const Recordset &rs, const char *campo)
{
    const QVariant v = rs.Field(QString::fromLatin1(campo));
    if (v.isNull())
        throw std::runtime_error("Uso no válido de Null");
    return v;
}

} // namespace

// Nothing is cleared first, so the load expects an empty object: loading the same crop twice would
// stop at the first code already indexed.
short clOPCsCultivo::LeeParamOPCsxCultivo(short NoCult)
{
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = ")
                                                  + NumeroSQL(int(NoCult))
                                                  + QStringLiteral(" ORDER BY NORDEN ASC"));
        // RecordCount is read after going to the last row, so that the set has been run through to
        // its end; MoveFirst then goes back for the reading.
        rs.MoveLast();
        const short cuenta = short(rs.RecordCount());
        // Reset only once the table has been opened and counted; a failure before this point keeps
        // the earlier maximum.
        Globales::MaxDatosOPC = 0;
        rs.MoveFirst();
        while (!rs.Eof()) {
            Tipo t = leeTipo(rs);
            const QString clave = t.codigo.toCaseFolded();
            if (m_indice.contains(clave))
                throw std::runtime_error("Esta clave ya está asociada a un elemento de esta colección");
            if (t.numDatos > Globales::MaxDatosOPC)
                Globales::MaxDatosOPC = t.numDatos;
            // The size before push_back is the index the new element will have: the first type
            // gets 0.
            m_indice.insert(clave, int(m_tipos.size()));
            m_tipos.push_back(std::move(t));
            rs.MoveNext();
        }
        rs.Close();
        return cuenta;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbOKOnly);
    }
    return 0;
}

clOPCsCultivo::Tipo clOPCsCultivo::leeTipo(const Recordset &rs)
{
    Tipo t;
    t.codigo = Requerido(rs, "TIPOMUESTREO").toString();
    t.orden = short(Requerido(rs, "NORDEN").toInt());
    t.cultivoDatos = short(Requerido(rs, "CODCULT").toInt());
    t.datoClave = short(Requerido(rs, "DATOCLAVE").toInt());
    t.desc1 = Requerido(rs, "DESCOPC").toString();
    t.desc2 = Requerido(rs, "DESCOPC2").toString();
    t.yGrafica = short(Requerido(rs, "YGRAFICAS").toInt());
    t.icono = short(Requerido(rs, "NoICO").toInt());
    t.datoGraf = short(Requerido(rs, "DATOGRAF").toInt());
    t.datoDuracion = short(Requerido(rs, "DATODURACION").toInt());
    t.campoDesc = Requerido(rs, "CAMPODSC").toString();
    t.txtFijoGraf = rs.Text(QStringLiteral("TxtFijoGraf"));
    // Must follow the two fields it uses. The count is looked up under the crop in CODCULT, which
    // may differ from the crop being loaded.
    t.numDatos = NumDatosOPC(t.cultivoDatos, t.codigo);
    return t;
}

short clOPCsCultivo::AnadeTiposDeCultivo(short NoCult, const QStringList &Codigos)
{
    short anadidos = 0;
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM B_OPCcmn WHERE NoCULTIVO = ")
                                                  + NumeroSQL(int(NoCult))
                                                  + QStringLiteral(" ORDER BY NORDEN ASC"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = rs.Text(QStringLiteral("TIPOMUESTREO"));
            // A code already held is skipped, not treated as an error as in the main load.
            if (!Codigos.contains(codigo, Qt::CaseInsensitive) || m_indice.contains(codigo.toCaseFolded()))
                continue;
            Tipo t = leeTipo(rs);
            // Its place follows the types held.
            t.orden = short(m_tipos.size() + 1);
            m_indice.insert(t.codigo.toCaseFolded(), int(m_tipos.size()));
            m_tipos.push_back(std::move(t));
            ++anadidos;
        }
    } catch (const std::exception &) {
        // A type that cannot be read stays unknown, as before.
    }
    return anadidos;
}

short clOPCsCultivo::NumDatosOPC(short NoCult, const QString &CodOpc)
{
    // This type has a fixed count and does not consult X_OPCcmn.
    if (CodOpc == QLatin1String("TRATFA0"))
        return 20;
    Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = ")
                                              + NumeroSQL(int(NoCult)) + QStringLiteral(" AND TIPOMUESTREO = ")
                                              + TextoSQL(CodOpc) + QLatin1Char(' '));
    if (rs.Eof())
        return 0;
    rs.MoveLast();
    return short(rs.RecordCount());
}

QString clOPCsCultivo::DatoTxtIcoDNrd(short NoOpc) const
{
    return QStringLiteral("DATO") + QString::number(porPosicion(NoOpc).datoGraf);
}

const clOPCsCultivo::Tipo &clOPCsCultivo::porPosicion(short NoOpc) const
{
    // Position 1 is element 0. The order of loading decides and the stored orden is not consulted,
    // so NORDEN has to run 1, 2, 3 without gaps for NordDCod to give a position that fits here.
    if (NoOpc < 1 || NoOpc > short(m_tipos.size()))
        throw std::out_of_range("Posición fuera del catálogo de operaciones");
    return m_tipos[size_t(NoOpc - 1)];
}

const clOPCsCultivo::Tipo &clOPCsCultivo::porCodigo(const QString &CodOpc) const
{
    const auto it = m_indice.constFind(CodOpc.toCaseFolded());
    if (it == m_indice.constEnd())
        throw std::out_of_range("Tipo de operación fuera del catálogo: " + CodOpc.toStdString());
    return m_tipos[size_t(it.value())];
}

clOPCsCultivo &Catalogo()
{
    if (!Globales::CatalogoOPC)
        throw std::logic_error("No hay catálogo de operaciones cargado");
    // The reference is good only while the shared pointer keeps this catalogue; callers should not
    // hold it across a change of crop.
    return *Globales::CatalogoOPC;
}
