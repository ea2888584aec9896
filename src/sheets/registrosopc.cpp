/*
 * Keeps the list of a parcel's dated operations together with the record set behind it, and works
 * out the texts and positions the sheet shows. Lista drops the old record, builds one entry per
 * row and only then takes over the set; Abre picks a row and Guarda writes into it. Entries and
 * rows share the same order, so an entry's position is also its row position, and m_abierto tells
 * which row may be written. The free functions at the end keep no state.
 */
#include "registrosopc.h"

#include "core/diascampania.h"
#include "core/numeros.h"
#include "model/clopcscultivo.h"
#include "vistasopc.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"

#include <exception>

QString RegistrosOPC::FechaEntrada(int DiaJes)
{
    return FechaDeDiaJes(DiaJes, 1);
}

void RegistrosOPC::Suelta()
{
    // Replacing the set and resetting the position together makes a later Guarda return at once.
    m_rec = Recordset();
    m_abierto = -1;
}

void RegistrosOPC::Lista(BDatos &BD, short Hoja, short Pestana, const QString &CodProv, const QString &CodTerm,
                         short Campania, const QString &CodParc)
{
    Suelta();
    m_entradas.clear();
    m_ordenes.clear();
    m_diasJes.clear();
    m_ayuda.clear();

    QString condicion;
    // Sheet 5 ignores the tab. In the pattern, ? stands for exactly one character and * for any
    // number. An unlisted tab on another sheet adds no condition.
    if (Hoja == 5)
        condicion = QStringLiteral("AND TIPOMUESTREO LIKE 'TRAT?A*' ");
    else if (Pestana == PestanaOperaciones)
        condicion = QStringLiteral("AND TIPOMUESTREO <> 'INCID01' AND TIPOMUESTREO NOT LIKE 'TRAT*' "
                                   "AND TIPOMUESTREO NOT LIKE 'X*' ");
    else if (Pestana == PestanaIncidencias)
        condicion = QStringLiteral("AND (TIPOMUESTREO  = 'INCID01' OR TIPOMUESTREO LIKE 'X*') ");
    const QString sql = QStringLiteral("SELECT * FROM D_OPC") + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc)
                        + condicion + QStringLiteral(" ORDER BY DIAJES, DATO1 ");
    // Sheet 5 reads each application afresh when it is opened; only sheet 2
    // writes through its record set.
    Recordset rs = Hoja == 5 ? BD.AbreStatic(sql) : BD.AbreDynamic(sql);
    const int cuenta = rs.RecordCount();
    // An empty result leaves m_rec as Suelta left it, so Abre refuses every position.
    if (cuenta == 0)
        return;
    const clOPCsCultivo *cat = Hoja == 5 ? nullptr : Globales::CatalogoOPC.get();
    int k = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ++k;
        const int diaJes = rs.Field(QStringLiteral("DIAJES")).toInt();
        Entrada e;
        QString descripcion;
        if (Hoja == 5) {
            descripcion = rs.Text(QStringLiteral("DATO1"));
            e.Dato = k;
            m_ordenes << descripcion;
            m_diasJes.push_back(diaJes);
            m_ayuda += descripcion + QStringLiteral(", ");
        } else {
            const QString tipo = rs.Text(QStringLiteral("TIPOMUESTREO"));
            // The type code is set first, so it remains as the description when the catalogue
            // lookup throws or there is no catalogue.
            descripcion = tipo;
            try {
                if (cat) {
                    descripcion = cat->Desc2DCod(tipo);
                    e.Dato = cat->NordDCod(tipo);
                }
            } catch (const std::out_of_range &) {
                // A type the crop's catalogue lacks: listed by its code, opened as none.
                AnotaFallo();
            }
        }
        e.Texto = QStringLiteral("Nº ") + RellenaCeros(short(k), 3) + QLatin1Char('/') + QString::number(cuenta)
                  + QStringLiteral(" Fecha ") + FechaEntrada(diaJes) + QStringLiteral(": ") + descripcion;
        m_entradas.push_back(e);
    }
    // Handed over only after the last row has been read; until then Abre finds no open set.
    m_rec = std::move(rs);
}

bool RegistrosOPC::Abre(int Posicion)
{
    // A refused position leaves the record opened before as it was.
    if (!m_rec.IsOpen() || Posicion < 0 || Posicion >= m_rec.RecordCount())
        return false;
    m_rec.SetAbsolutePosition(Posicion);
    m_abierto = Posicion;
    return true;
}

void RegistrosOPC::Guarda(const std::vector<std::pair<short, QString>> &Campos)
{
    if (m_abierto < 0 || !m_rec.IsOpen() || m_rec.Eof() || m_rec.Bof())
        return;
    // Callers can move the set through Rec(), so it is brought back to the open record before
    // editing; otherwise another row would be overwritten.
    if (m_rec.AbsolutePosition() != m_abierto)
        m_rec.SetAbsolutePosition(m_abierto);
    m_rec.Edit();
    try {
        for (const auto &[n, texto] : Campos) {
            const QString t = texto.trimmed();
            // Datum number 7 goes to column DATO7; a text of blanks only is stored as Null.
            m_rec.SetField(QStringLiteral("DATO") + QString::number(n), t.isEmpty() ? QVariant() : QVariant(t));
        }
        m_rec.Update();
    } catch (...) {
        // The pending edit is dropped before the error goes on, so the set does not stay in edit
        // mode.
        if (m_rec.EditMode() != Recordset::SinEdicion)
            m_rec.CancelUpdate();
        throw;
    }
}

int PosicionNavegada(Navegacion Boton, int Actual, int Cuenta)
{
    switch (Boton) {
    case Navegacion::Primero:
        return Cuenta > 0 ? 0 : -1;
    case Navegacion::Atras:
        // Among 12 entries, Atras from 0 and Avance from 11 give -1. With none selected (-1),
        // Avance gives 0, the first entry, and Atras does nothing.
        return Actual > 0 ? Actual - 1 : -1;
    case Navegacion::Avance:
        return Actual < Cuenta - 1 ? Actual + 1 : -1;
    case Navegacion::Ultimo:
        break;
    }
    return Cuenta > 0 ? Cuenta - 1 : -1;
}

int BuscaEntradaFecha(const QStringList &Textos, const QString &Fecha, const QString &Descripcion)
{
    for (int i = 0; i < Textos.size(); ++i)
        if (Textos[i].contains(Fecha, Qt::CaseSensitive)
            && (Descripcion.isEmpty() || Textos[i].contains(Descripcion, Qt::CaseSensitive)))
            return i;
    return -1;
}

TextosOperacion TextosTipoOperacion(const QString &Tipo, const QString &Desc1, short Cultivo,
                                    const QString &AvisoZV)
{
    TextosOperacion t;
    t.Descripcion = Desc1;
    // The totals hint is added to the description, independently of the link text chosen below.
    if (ResumenCosechaDisponible(Tipo, Cultivo)) {
        t.Descripcion += QStringLiteral(" << clic para ver totales");
        t.EnlaceTotales = true;
    }
    // The first matching case wins and the others leave the link empty, as do RIEGO and FERTILI
    // without a zone notice. RECOLEC has a link text only for crops 2 and 21.
    if (Tipo == QLatin1String("SUELTA"))
        t.Enlace = QStringLiteral("Organismos de control biológico");
    else if (Tipo == QLatin1String("RECOLEC") && Cultivo == 2)
        t.Enlace = QStringLiteral("Cáculo índice madurez");
    else if (Tipo == QLatin1String("RECOLEC") && Cultivo == 21)
        t.Enlace = QStringLiteral("Puede abrir varias fichas de recolección con la misma fecha");
    else if ((Tipo == QLatin1String("RIEGO") || Tipo == QLatin1String("FERTILI")) && !AvisoZV.isEmpty())
        t.Enlace = AvisoZV + QStringLiteral(" a nitratos de origen agrario");
    return t;
}
