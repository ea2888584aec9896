/*
 * Reads and writes the numbered DATO columns of one D_PARCELAS row, which stays open in m_rec
 * between Lee and Guarda. Lee also keeps the row's keys, its WHERE text and its column list, which
 * Relee and huella depend on. Guarda compares the stored row with the one held before it writes,
 * so another user's change raises CambioAjeno instead of being overwritten. After a failed read no
 * row is held, and Guarda does nothing.
 */
#include "datoshojaparcela.h"

#include "core/cambioajeno.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <exception>

using namespace Globales;

namespace {
QString Columna(int i)
{
    return QStringLiteral("DATO") + QString::number(i);
}
} // namespace

bool DatosHojaParcela::HayFila() const
{
    return m_rec.IsOpen() && !m_rec.Eof() && !m_rec.Bof();
}

void DatosHojaParcela::Suelta()
{
    m_rec = Recordset();
}

QByteArray DatosHojaParcela::huella() const
{
    const QString columnas = m_columnas.isEmpty() ? QStringLiteral("*") : m_columnas.join(QLatin1Char(','));
    return HuellaFilas(*m_bd, QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM D_PARCELAS") + m_donde, {});
}

bool DatosHojaParcela::Relee(QStringList &Textos)
{
    if (!m_bd)
        return false;
    // The arguments are the object's own members, taken by reference: Lee must not clear them
    // before it has used them.
    return Lee(*m_bd, m_prov, m_term, m_anio, m_parc, Textos);
}

bool DatosHojaParcela::Lee(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                           const QString &CodParc, QStringList &Textos)
{
    const int n = NumDatosParcela;
    // Entry 0 is a filler that makes Textos[i] match DATOi: 20 data give 21 entries.
    Textos = QStringList();
    for (int i = 0; i <= n; ++i)
        Textos << QString();
    Dato1Cargado.clear();
    TitularCargado.clear();
    Suelta();
    m_bd = &BD;
    m_prov = CodProv;
    m_term = CodTerm;
    m_anio = Anio;
    m_parc = CodParc;
    m_donde = WhereParcela(CodProv, CodTerm, Anio, CodParc);
    try {
        m_rec = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS") + m_donde);
        if (m_rec.Eof())
            throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay registro actual."));
        // Another user's change is told by the data the sheet writes; the
        // program's own rewrites of the row's marks are none.
        m_columnas.clear();
        for (int i = 1; i <= n; ++i)
            if (m_rec.HasField(Columna(i)))
                m_columnas << Columna(i);
        // DATO16 is written before the texts are read, so Textos shows the new date. Writing
        // through m_rec keeps the row held equal to the stored one for the comparison in Guarda.
        if (NoCultivoActual == 3) {
            const QString fecha = FechaUltimaLabor(BD, CodProv, CodTerm, CodParc);
            m_rec.Edit();
            m_rec.SetField(QStringLiteral("DATO16"), fecha);
            m_rec.Update();
        }
        for (int i = 1; i <= n; ++i)
            Textos[i] = m_rec.Text(Columna(i));
        Dato1Cargado = Textos[1 <= n ? 1 : 0];
        if (NoDatoTitular >= 1 && NoDatoTitular <= n)
            TitularCargado = Textos[NoDatoTitular];
        return true;
    } catch (const std::exception &) {
        if (m_rec.IsOpen() && m_rec.EditMode() != Recordset::SinEdicion)
            m_rec.CancelUpdate();
        Suelta();
        for (QString &t : Textos)
            t.clear();
        Dato1Cargado.clear();
        return false;
    }
}

void DatosHojaParcela::Guarda(QStringList &Textos)
{
    if (!HayFila())
        return;
    // Bounded by both sizes: a Textos of 10 entries writes DATO1 to DATO9 at most, and later
    // columns keep their values.
    const int n = std::min<int>(NumDatosParcela, int(Textos.size()) - 1);
    bool escrito = false;
    try {
        // The row held, own changes made through it included, must still be
        // the stored one.
        Transaccion t(*m_bd);
        if (huella() != HuellaRegistros(m_rec, m_columnas))
            throw CambioAjeno();
        m_rec.Edit();
        bool restaura1 = false;
        for (int i = 1; i <= n; ++i) {
            const QString t = Textos[i].trimmed();
            if (!t.isEmpty())
                m_rec.SetField(Columna(i), t);
            else if (i == 1) {
                // DATO1 is not blanked by an empty text: the value loaded goes back, and Null is
                // written only if that was empty too. Textos follows after Confirma, so a failed
                // save leaves what was typed.
                restaura1 = true;
                m_rec.SetField(Columna(1), Dato1Cargado.isEmpty() ? QVariant() : QVariant(Dato1Cargado));
            } else
                m_rec.SetField(Columna(i), QVariant());
        }
        m_rec.Update();
        escrito = true;
        t.Confirma();
        if (restaura1)
            Textos[1] = Dato1Cargado;
    } catch (...) {
        // The transaction object ended with the try block, so its changes are already undone when
        // the row is read again below.
        if (m_rec.EditMode() != Recordset::SinEdicion)
            m_rec.CancelUpdate();
        // The row held shows what was written before the transaction was
        // undone: it is read again as stored, so that the next save compares
        // with the stored row and a retry writes what is typed.
        if (escrito && !Tolera([&] { m_rec.Relee(); }))
            Suelta();
        throw;
    }
}

