/*
 * Draws the record sheets of a farm notebook on a Lienzo, either to paper ("Imp"), as a preview of
 * one page ("Prev") or on pages kept by a SalidaCE. ImprimeFichasCE goes through the requested
 * sheet codes, adapts each sheet's measures and title, builds its query and hands it to
 * ImprimeFichaCE. That method counts the printable rows, divides them into pages and asks valor or
 * valorMes for the text of each cell. Members such as m_grupo, m_noAplica, m_codigos and m_lluvia
 * carry data from one row or column to later ones, so rows and columns have to be processed in
 * order.
 */
#include "hojace.h"

#include "consultace.h"
#include "parcelasce.h"
#include "planosce.h"
#include "periodoce.h"
#include "salidace.h"
#include "totalesce.h"

#include "core/apariencia.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "dialogs/totalesopc.h"
#include "model/camposcultivo.h"
#include "model/clmaquina.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/datosexplotacion.h"

#include <QPainter>

#include <cmath>

using namespace Globales;

namespace {

const QString kTimes = QStringLiteral("Times New Roman");

bool es(const QString &a, const char *b)
{
    return a == QLatin1String(b);
}

// Sheets that share one farm page: iniciaPagina neither starts nor counts a page for them, and the
// run goes on when they have no rows.
bool parteGranja(const QString &c)
{
    return es(c, "EXPLMAQ") || es(c, "UPEXPL");
}

// A sum as printed: two decimals at most, so that a float's tail
// (47.549999) reads as the amount it stands for, with the decimal comma.
QString numero(double v)
{
    return TextoNumero(RedondeaPar(v, 2), QStringLiteral(","));
}

// The last two characters of a text longer than two when they form a number.
QString dosUltimosDigitos(const QString &t)
{
    // A text of exactly two characters counts as too short: "2023" gives "23", but "23" gives "".
    if (t.size() <= 2)
        return QString();
    const QString r = t.right(2);
    bool ok = false;
    r.toInt(&ok);
    return ok ? r : QString();
}

// A failed query is noted and counts as 0, which makes valor leave its figure undivided.
int cuentaProductosNombre(BDatos &BD, const QString &Nombre)
{
    try {
        QVariant v;
        BD.UltimoValor(QStringLiteral("SELECT Count(*) FROM PRODUCTOS WHERE NOMBRE_COMERCIAL = ?"), {Nombre}, v);
        return v.toInt();
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

// The pests, diseases or weeds named on the product lines of one treatment
// (its parcel, campaign, day and order number), each once, in line order,
// joined by ", "; "" when no line names one.
QString plagasTratamiento(BDatos &BD, const Recordset &Cabecera)
{
    // A field the row lacks reads as Null, so a header without DATO1 is searched with "Is Null"
    // below.
    const auto campo = [&](const char *f) {
        const QString n = QString::fromUtf8(f);
        return Cabecera.HasField(n) ? Cabecera.Field(n) : QVariant();
    };
    const QVariant orden = campo("DATO1");
    QStringList plagas;
    try {
        QString sql = QStringLiteral("SELECT DATO9, DATO10 FROM D_OPC WHERE CODIGOPT = ? AND CAMPAÑA = ? "
                                     "AND DIAJES = ? AND TIPOMUESTREO LIKE 'TRATFP*' AND ");
        QVariantList valores{campo("CODIGOPT"), campo("CAMPAÑA"), campo("DIAJES")};
        // In SQL a comparison with Null is not true for any row, so lines without an order number
        // need their own condition and no bound value.
        if (orden.isNull()) {
            sql += QStringLiteral("DATO1 Is Null");
        } else {
            sql += QStringLiteral("DATO1 = ?");
            valores << orden;
        }
        Recordset rs = BD.AbreStatic(sql + QStringLiteral(" ORDER BY TIPOMUESTREO, DATOCLAVE"), valores);
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < 2; ++i) {
                const QString p = TextoValor(rs.Field(i)).trimmed();
                // The comparison ignores case, and the spelling met first is the one printed.
                if (!p.isEmpty() && !plagas.contains(p, Qt::CaseInsensitive))
                    plagas << p;
            }
    } catch (const std::exception &) {
        // The names gathered before the failure are still returned.
        AnotaFallo();
    }
    return plagas.join(QStringLiteral(", "));
}

// A field of the row as text; "" when Null or when the row has no such field.
QString txt(const Recordset &rs, const QString &Campo)
{
    return rs.HasField(Campo) ? rs.Text(Campo) : QString();
}

// The province field of a row: CODPROV of the enclosures, else CODPROVINCIA.
QString provincia(const Recordset &rs)
{
    return rs.HasField(QStringLiteral("CODPROV")) ? QStringLiteral("CODPROV") : QStringLiteral("CODPROVINCIA");
}

} // namespace

// For a plain output: with no SalidaCE set, empiezaPagina handles the pages itself and
// ImprimeFichasCE closes the printed document.
ImpresionFichasCE::ImpresionFichasCE(BDatos &BD, Lienzo &Salida, const OpcionesFichasCE &Opciones)
    : m_bd(BD), m_salida(Salida), m_op(Opciones)
{
}

// For an output shared with other printing: the SalidaCE starts the pages, and ending the document
// is left to its owner.
ImpresionFichasCE::ImpresionFichasCE(BDatos &BD, SalidaCE &Salida, const OpcionesFichasCE &Opciones)
    : m_bd(BD), m_salida(Salida.Salida()), m_op(Opciones), m_paginas(&Salida)
{
    // The mode of the output replaces the one in the options, in this object's own copy, so that
    // margins and page handling agree with the real destination.
    m_op.Modo = Salida.Modo();
}

void ImpresionFichasCE::borraSalida()
{
    if (QPainter *p = m_salida.Pintor())
        p->fillRect(QRectF(0, 0, m_salida.Dispositivo()->width(), m_salida.Dispositivo()->height()), Qt::white);
}

ImpresionFichasCE::Final ImpresionFichasCE::ImprimeFichasCE()
{
    EscalaMmX = EscalaMmY = 1;
    m_contador = 0;
    // Pages drawn before on the output (the cover) are followed by a new one.
    m_paginaUsada = m_paginas && m_paginas->Paginas() > 0;
    const bool imp = es(m_op.Modo, "Imp"), prev = es(m_op.Modo, "Prev");
    // The paper size comes from TamanoPapel when printing. In the other modes it is read from the
    // canvas further down, after the scale has been set, because ScaleWidth and ScaleHeight must
    // already be in millimetres.
    if (imp) {
        float ancho = 0, alto = 0;
        TamanoPapel(m_salida, m_anchoPagina, m_altoPagina, ancho, alto);
    }
    m_salida.SetScaleMode(Lienzo::Milimetros);
    if (!imp) {
        m_anchoPagina = float(m_salida.ScaleWidth());
        m_altoPagina = float(m_salida.ScaleHeight());
    }
    // Also fills m_diaIni and m_diaFin, which limit the queries below. A rejected period ends the
    // run before anything is drawn.
    if (!CompruebaPeriodo(m_op.Desde, m_op.Hasta, m_diaIni, m_diaFin))
        return Detenida;
    Final final = Terminada;
    const QString d1 = m_op.Desde.toString(QStringLiteral("dd/MM/yyyy"));
    const QString d2 = m_op.Hasta.toString(QStringLiteral("dd/MM/yyyy"));
    // A copy of the code, since it may be replaced below without touching the requested list.
    for (QString codigo : std::as_const(m_op.Fichas)) {
        FichaCE f;
        if (LeeFichaCE(codigo, f) != 1) {
            Mensajes::MsgBox(QStringLiteral("Error al leer parámetros ficha ") + codigo, Mensajes::vbExclamation);
            final = Detenida;
            break;
        }
        // The code changes only after LeeFichaCE has read the sheet under its own code; the query,
        // the columns and the frame then go by FERTILN.
        if (es(f.TIPO, "FERTIL1"))
            codigo = QStringLiteral("FERTILN");
        QString titulo = f.TITULO;
        if (f.DATEREL) {
            if ((es(codigo, "RIEGO") || es(codigo, "FERTILI")) && CampDesplazada)
                titulo += QStringLiteral(" (a partir de la primera incorporación desde ") + d1 + QLatin1Char(')');
            else if (!TipoConvenio.isEmpty())
                titulo += QStringLiteral(" entre ") + d1 + QStringLiteral(" - ") + d2;
            else
                titulo += QStringLiteral("  GESTIÓN INTEGRADA ") + QString::number(m_op.Campania);
        }
        // This replaces the whole title built above, so the product sheet does not carry the
        // period twice.
        if (es(codigo, "PRODUCT"))
            titulo = QStringLiteral("PRODUCTOS UTILIZADOS ")
                + (!TipoConvenio.isEmpty() ? QStringLiteral(" entre ") + d1 + QStringLiteral(" - ") + d2
                                           : QStringLiteral("  GESTIÓN INTEGRADA ") + QString::number(m_op.Campania));
        if (AlTitulo)
            AlTitulo(QStringLiteral("Cuaderno Explotación ") + m_op.Cuaderno + QStringLiteral(": ") + titulo);
        // Outside paper printing the sheet moves to the left edge and 12 up. The parts of the farm
        // page and PTAYZPR keep their top margin, as they are placed in relation to other content.
        if (!imp) {
            f.MRGX = 2;
            if (!parteGranja(codigo) && !es(codigo, "PTAYZPR"))
                f.MRGY -= 12;
        }
        AsignaFuente(m_salida, kTimes, 10, false, false);
        const float th = float(EnteroPar(m_salida.TextHeight(QStringLiteral("X"))));
        if (!imp) {
            // The number of rows is taken before the row height shrinks, and the frame height is
            // then rebuilt from it, so the sheet keeps its rows. With 10 rows of 8 and a header of
            // 20, the frame becomes 10 * 7.3 + 20 = 93. ImprimeFichaCE derives its rows per page
            // from these new heights, so ALTF and ALTFILA must change together.
            const int n = FilasFichaCE(f.ALTF, f.ALTCAB, f.ALTFILA);
            if (f.ALTFILA == 4.0f)
                f.ALTFILA = 3.65f;
            else if (f.ALTFILA == 8.0f)
                f.ALTFILA = 7.3f;
            else if (f.ALTFILA == 12.0f)
                f.ALTFILA = 11.0f;
            f.ALTF = float(n) * f.ALTFILA + f.ALTCAB;
        }
        // Vertical offsets for text at the top, middle and bottom of a row. A row of 8 with text 4
        // high gives 0, 2 and 4. The height th is measured after choosing the 10 point font that
        // the cells use.
        m_desp = {0, f.ALTFILA / 2 - th / 2, f.ALTFILA - th};
        m_primerMes = 1;
        // The monthly sheets work on a temporary table filled here. The sums object is built anew
        // after that, so it does not outlive the table contents of an earlier sheet.
        if (es(codigo, "RIEGO") || es(codigo, "FERTILI") || es(codigo, "LLUVIA")) {
            CreaTempOPC(m_bd, codigo, m_op.Cuaderno, m_op.Campania);
            m_sumas.emplace(m_bd);
            if (CampDesplazada) {
                // Characters 4 and 5 of the campaign start hold its month: "09" gives 9. The first
                // month column is then at least that month; for LLUVIA, which does not look in the
                // table, it is that month.
                const short m0 = short(FechaIniCamp.mid(3, 2).toInt());
                if (!es(codigo, "LLUVIA"))
                    m_primerMes = PrimerMesTempOPC(m_bd);
                if (m_primerMes < m0)
                    m_primerMes = m0;
            }
        }
        // Plans have no rows or columns, so they bypass the query. Their pages are started through
        // the callback, which keeps m_paginaUsada right for the sheets that follow.
        if (es(codigo, "PLANOS")) {
            short planos = 0;
            const short r = ImprimePlanosCE(m_bd, m_op.Modo, m_salida, PaginaPedida, m_op.Cuaderno, titulo, f.MRGX,
                                            f.MRGY, f.LNGF, f.ALTF, TextoPagina, planos, [this] { empiezaPagina(); });
            // In the preview a result below 1 closes the view. Otherwise the result is the plan
            // drawn, and a request that differs from it is corrected to it.
            if (prev) {
                if (r < 1) {
                    final = CierraVista;
                    break;
                }
                // A step past the last plan shows the last one.
                if (r == PaginaPedida)
                    PaginaMostrada = r;
                else
                    PaginaPedida = r;
                PaginasFicha = planos;
            }
            continue;
        }
        ContextoConsultaCE ctx{m_op.Cuaderno, m_op.Campania, m_op.Titular, m_op.CifNif, m_diaIni, m_diaFin, m_op.Ciclo};
        // The product sheet groups by DATO3 instead of the CAMPOAUX of its parameters; the other
        // arguments are the same.
        const QString sql = es(codigo, "PRODUCT")
            ? ConsultaFichaCE(m_bd, ctx, f.TIPO, codigo, QStringLiteral("DATO3"), f.CAMPOAUX2, f.CAMPOAUX3,
                              f.CAMPOAUX4, f.TABLA)
            : ConsultaFichaCE(m_bd, ctx, f.TIPO, codigo, f.CAMPOAUX, f.CAMPOAUX2, f.CAMPOAUX3, f.CAMPOAUX4, f.TABLA);
        const short r = ImprimeFichaCE(sql, codigo, f, titulo);
        // A result of -1 means that there were no rows. A notebook without parcels ends the run in
        // any mode, while another empty sheet closes the preview but is passed over without a
        // message when printing. The codes excluded here have already drawn their empty frame.
        if (r == -1 && !parteGranja(codigo) && !es(codigo, "PTAYZPR") && !es(codigo, "AUMEXPL")) {
            if (es(codigo, "RELPARC")) {
                Mensajes::MsgBox(QStringLiteral("No hay parcelas vinculadas a este cuaderno"), Mensajes::vbExclamation);
                final = prev ? CierraVista : Detenida;
                break;
            }
            if (prev) {
                borraSalida();
                Mensajes::MsgBox(QStringLiteral("No hay fichas abiertas de ") + QLatin1Char('\r') + titulo
                                     + QLatin1Char('\r') + QStringLiteral("en las parcelas de este cuaderno"),
                                 Mensajes::vbInformation);
                final = CierraVista;
                break;
            }
        }
    }
    // With a SalidaCE the document stays open for whoever owns it, and a run that used no page has
    // nothing to end.
    if (imp && m_paginaUsada && !m_paginas)
        m_salida.FinDocumento();
    // The failures inside the loop leave it with break instead of return so that this call is
    // still made.
    FinPosLineasV();
    return final;
}

// Gets a blank page in one of three ways: from the SalidaCE, as a new sheet of the printed
// document, or by wiping the canvas. When printing, the first page needs no page break, as the
// document already opens on one.
void ImpresionFichasCE::empiezaPagina()
{
    if (m_paginas) {
        m_paginas->EmpiezaPagina();
    } else if (es(m_op.Modo, "Imp")) {
        // Each sheet and each full page go on a new page of the one document.
        if (m_paginaUsada)
            m_salida.NuevaPagina();
    } else {
        borraSalida();
    }
    m_paginaUsada = true;
}

// Prepares a page for its rows: background, protected zones, frame, logo and number. MRGY is the
// caller's own variable, and the rows are placed from it afterwards, so any change made to it here
// moves the rows too.
void ImpresionFichasCE::iniciaPagina(const QString &Codigo, const FichaCE &Ficha, float &MRGY, const QString &Titulo)
{
    const bool imp = es(m_op.Modo, "Imp");
    if (!parteGranja(Codigo)) {
        empiezaPagina();
        // The count runs on through all the sheets of one ImprimeFichasCE call and leaves out the
        // parts of the farm page.
        ++m_contador;
    }
    // Needed for the parts of the farm page, which skip empiezaPagina: without it the next full
    // sheet would be printed over them.
    m_paginaUsada = true;
    if (es(Codigo, "PTAYZPR"))
        ImprimeZonasProtegidasCE(m_salida, Ficha.MRGX, MRGY, Ficha.ALTF, m_anchoPagina,
                                 LeeZonasProt(m_bd, m_op.CifNif, m_op.Campania));
    DibujaMarcoFichaCE(m_op.Modo, m_salida, Codigo, Ficha.CODLINEAS, m_op.Cuaderno, Titulo, Ficha.MRGX, MRGY,
                       Ficha.LNGF, Ficha.ALTF, Ficha.ALTCAB, Ficha.ALTFILA, Ficha.COMUN, m_primerMes, m_op.RiegoLitros,
                       &m_dibujo);
    // The logo and the page number once a page, not again for the farm page's parts.
    if (parteGranja(Codigo))
        return;
    // Off paper the logo sits 12 higher, the same shift that ImprimeFichasCE applies to the top
    // margin.
    if (!m_op.Logo.isNull()) {
        if (imp)
            m_salida.PintaImagen(m_op.Logo, 270, 13, 10, 11.43);
        else
            m_salida.PintaImagen(m_op.Logo, 259, 1, 10, 11.43);
    }
    // The preview shows its position through TextoPagina, so no number is drawn on it.
    if (!es(m_op.Modo, "Prev")) {
        AsignaFuente(m_salida, kTimes, 10, false, false);
        ImprimeEn(m_salida, 242, 8.5f, QStringLiteral("Pág. Nº ") + QString::number(m_contador));
    }
}

// Calls Lee only the first time a key is asked for, as the same names and codes recur on many
// rows. An empty answer is remembered too. Nothing here empties the store, so a value stays for
// the later sheets of this object.
QString ImpresionFichasCE::recordado(const QString &Clave, const std::function<QString()> &Lee)
{
    auto it = m_recordados.constFind(Clave);
    if (it == m_recordados.constEnd())
        it = m_recordados.insert(Clave, Lee());
    return *it;
}

QString ImpresionFichasCE::agenda(const QString &Codigo, short Tipo, const QString &Campo)
{
    // The separator 0x1F keeps the parts apart: without it "A1" with type 2 and "A" with type 12
    // would share a key. Type 0 searches without the type condition.
    const QString clave = QStringList{QStringLiteral("agenda"), Codigo, QString::number(Tipo), Campo}.join(QChar(0x1F));
    return recordado(clave, [&] {
        return LeeValorTabla(m_bd, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), Codigo,
                             Tipo ? QStringLiteral("TIPODATO") : QString(), QString(), Tipo, Campo);
    });
}

// ImprimeFichasCE normally creates the object together with the temporary table; this covers a
// sheet drawn without that step.
SumasTempOPC &ImpresionFichasCE::sumas()
{
    if (!m_sumas)
        m_sumas.emplace(m_bd);
    return *m_sumas;
}

// Turns the station name in ESPECIAL into its code, read from the separate climate database when
// ModoBDClima is "Ext" and from the parcel database otherwise.
QString ImpresionFichasCE::estacion(const Recordset &rs) const
{
    BDatos &bd = ModoBDClima == QLatin1String("Ext") ? BDClima : m_bd;
    return LeeValorTabla(bd, QStringLiteral("ESTACIONES"), QStringLiteral("DesEstac"), txt(rs, QStringLiteral("ESPECIAL")),
                         QString(), QString(), 0, QStringLiteral("CodEstac"));
}

// Keeps the parcel of the current row for valor and valorMes, which look up sums and dates by it.
// It must run before the cells of the row.
void ImpresionFichasCE::leeParcela(const Recordset &rs)
{
    m_prov = txt(rs, QStringLiteral("CODPROVINCIA"));
    m_term = txt(rs, QStringLiteral("CODTERMINO"));
    m_parc = txt(rs, QStringLiteral("CODPARCELA"));
}

// Says whether a row takes up a line. The counting pass and the drawing pass both rely on it, so
// m_grupo must be cleared before each pass and updated in the same way in both, or the page count
// would not match the pages.
bool ImpresionFichasCE::imprimible(const Recordset &rs, const QString &Codigo, const FichaCE &Ficha) const
{
    if (es(Codigo, "RIEGO") || es(Codigo, "FERTILI") || es(Codigo, "SIEMBRA"))
        return txt(rs, QStringLiteral("CODPARCCE")) != m_grupo;
    if (es(Codigo, "PLANTAC") && CultivoBD != QLatin1String("Fresa")) {
        // The field name is CAMPOAUX without its first character. The row prints when the last two
        // digits of that field equal characters 13 and 14 of the notebook code: "2023" needs "23"
        // there. A missing, Null or non-numeric value leaves the row out.
        const QString campo = Ficha.CAMPOAUX.mid(1);
        if (!rs.HasField(campo) || rs.Field(campo).isNull())
            return false;
        const QString d = dosUltimosDigitos(rs.Text(campo));
        return !d.isEmpty() && d == m_op.Cuaderno.mid(12, 2);
    }
    return true;
}

// Returns 1 when the sheet was processed, 0 when its columns could not be read and -1 when it has
// no rows. It goes over the rows twice, first to count pages and then to draw. In the preview only
// the requested page is drawn; in the other modes all are.
short ImpresionFichasCE::ImprimeFichaCE(const QString &Sql, const QString &Codigo, const FichaCE &FichaIn,
                                         const QString &Titulo)
{
    FichaCE Ficha = FichaIn;
    m_dibujo = DibujoFichaCE();
    const bool imp = es(m_op.Modo, "Imp"), prev = es(m_op.Modo, "Prev");
    const int n = FilasFichaCE(Ficha.ALTF, Ficha.ALTCAB, Ficha.ALTFILA);
    if (LeeColumnasFichaCE(Codigo, Ficha.COMUN, m_columnas) != 1) {
        Mensajes::MsgBox(QStringLiteral("Error al leer parámetros datos ficha ") + Titulo, Mensajes::vbExclamation);
        return 0;
    }
    Recordset rs;
    if (!Sql.isEmpty())
        rs = m_bd.AbreStatic(Sql);
    float MRGY = Ficha.MRGY;
    // Without rows most sheets draw nothing and leave the message to the caller. The adviser
    // sheet, the farm page parts and PTAYZPR still get their frame.
    if (Sql.isEmpty() || rs.Eof()) {
        if (!es(Codigo, "AUMEXPL") && !parteGranja(Codigo) && !es(Codigo, "PTAYZPR"))
            return -1;
        PaginaMostrada = 0;
        iniciaPagina(Codigo, Ficha, MRGY, Titulo);
        if (es(Codigo, "AUMEXPL") && prev)
            Mensajes::MsgBox(QStringLiteral("No se encuentran datos del Asesor/Asesores en la agenda"));
        return -1;
    }
    // A frame with no room for a row would otherwise divide by zero in the page count.
    if (n <= 0)
        return 1;

    // Rows printed, counted as the loop below prints them, so that the page
    // count of the sheets of one row per parcel holds.
    int filas = 0;
    m_grupo.clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (imprimible(rs, Codigo, Ficha)) {
            ++filas;
            if (es(Codigo, "RIEGO") || es(Codigo, "FERTILI"))
                m_grupo = txt(rs, QStringLiteral("CODPARCCE"));
        }
    }
    // Rounds up, with one page as the least: 25 rows at 10 a page give (25 + 9) / 10 = 3.
    const int paginas = std::max(1, (filas + n - 1) / n);
    // A page step past the last page shows the last one.
    if (prev)
        PaginaPedida = short(std::clamp(int(PaginaPedida), 1, paginas));
    PaginasFicha = short(paginas);
    TextoPagina = QStringLiteral("Pag. ") + QString::number(PaginaPedida) + QLatin1Char('/') + QString::number(paginas);
    // Outside the preview this is 1 and Y stays at 1 as well, so no row is skipped in the loop
    // below.
    const short pedida = prev ? PaginaPedida : 1;

    // W is the row within the page, from 0, and Y the page, from 1.
    int W = 0, Y = 1;
    m_grupo.clear();
    rs.MoveFirst();
    while (!rs.Eof()) {
        leeParcela(rs);
        const bool ok = imprimible(rs, Codigo, Ficha);
        // On the rain sheet m_grupo holds the station whose months are summed, and the running
        // total starts again for each row.
        if (es(Codigo, "LLUVIA")) {
            m_grupo = estacion(rs);
            m_lluvia = 0;
        }
        // Rows of the pages before the requested one are counted but not drawn. The group is still
        // recorded, so that repeated rows of a parcel are skipped just as in the counting pass.
        if (Y != pedida) {
            if (ok) {
                ++W;
                if (es(Codigo, "RIEGO") || es(Codigo, "FERTILI"))
                    m_grupo = txt(rs, QStringLiteral("CODPARCCE"));
                if (W >= n) {
                    W = 0;
                    ++Y;
                }
            }
            rs.MoveNext();
            continue;
        }
        if (!ok) {
            rs.MoveNext();
            continue;
        }
        // Set only once the row is accepted; from here on further rows of the same parcel are
        // rejected by imprimible.
        if (es(Codigo, "RIEGO") || es(Codigo, "FERTILI"))
            m_grupo = txt(rs, QStringLiteral("CODPARCCE"));
        // The page starts when a row is ready for it, not when the previous page fills up, so a
        // sheet that ends exactly on a full page leaves no empty one behind.
        if (W == 0) {
            iniciaPagina(Codigo, Ficha, MRGY, Titulo);
            if (prev)
                PaginaMostrada = short(Y);
            if (es(Codigo, "RELRECINT") && !prev) {
                AsignaFuente(m_salida, kTimes, 10, false, false);
                const QString nota = QStringLiteral("(*) PI=Producción Integrada, PC=Producción certificada, OA=Otro "
                                                    "sistema Asesorado, AE=Agricultura Ecológica, EA=Entidad de "
                                                    "Asesoramiento, BF=Bajo uso de fitosanitarios");
                if (imp)
                    ImprimeEn(m_salida, Ficha.MRGX,
                              MRGY + Ficha.ALTF + float(m_salida.TextHeight(QStringLiteral("P"))) / 2, nota);
                else
                    ImprimeEn(m_salida, 0, float(m_salida.ScaleHeight()) - 10, nota);
            }
            if ((es(Codigo, "PRODUCT") || es(Codigo, "TRATAM")) && CultivoBD == QLatin1String("Arroz")) {
                if (!prev)
                    ImprimeLineaPieCE(m_salida, m_op.Modo, QStringLiteral("(AE) = Autorización excepcional"), Ficha.MRGX,
                                      Ficha.ALTF + MRGY, 1);
                else
                    ImprimeEn(m_salida, Ficha.MRGX + 3, Ficha.ALTF + MRGY + 1, QStringLiteral("(AE) = Autorización excepcional"));
            }
            // The frame, page number and notes may leave another font in use; the cells need this
            // one, for which m_desp was computed.
            AsignaFuente(m_salida, kTimes, 10, false, false);
        }
        // A cell of this row may set the mark, and the columns to its right then go blank.
        m_noAplica = false;
        // Row 2 with rows of 8, a header of 20 and a top margin of 30 starts at 2 * 8 + 20 + 30 =
        // 66. Both y and W may be moved on by valor.
        float y = float(W) * Ficha.ALTFILA + Ficha.ALTCAB + MRGY;
        for (int c = 1; c <= int(m_columnas.size()); ++c) {
            const ColumnaFichaCE &col = m_columnas[size_t(c - 1)];
            // valor works out y again from Ficha when it goes down a row, so it needs the margin
            // as it stands after iniciaPagina.
            Ficha.MRGY = MRGY;
            QStringList tres;
            const bool fertMes = es(Codigo, "FERTILI") && es(col.TABLA, "SUMAOPC");
            QString v = fertMes ? valorMes(rs, col, Codigo, Ficha, &tres) : valor(rs, c, Ficha, Codigo, y, W);
            // Keeps the text of a code column for a later D_AGENDA column that names the same
            // number in DECODIGO, so the code has to come first. It is stored before "-" turns
            // into a blank. Number 0 means that the column is no code.
            if (col.ESCODIGO > 0 && col.ESCODIGO < short(m_codigos.size()))
                m_codigos[size_t(col.ESCODIGO)] = v;
            if (v == QLatin1String("-"))
                v = QStringLiteral(" ");
            // A fertilizer month holds three figures one below the other, at POSICION, +3 and +6.
            // The list stays empty when the month is out of range, and then nothing is printed.
            // DATOVT and DATOVT2 are left out because valor has already drawn that block.
            if (fertMes) {
                for (int k = 0; k < tres.size(); ++k)
                    ImprimeCeldaCE(m_salida, tres.at(k), col.COLUMNA, short(col.POSICION + 3 * k), Ficha.MRGX, y, m_desp);
            } else if (!es(col.CODDATO, "DATOVT") && !es(col.CODDATO, "DATOVT2")) {
                ImprimeCeldaCE(m_salida, v, col.COLUMNA, col.POSICION, Ficha.MRGX, y, m_desp);
            }
        }
        rs.MoveNext();
        // A variety-treatment block may have moved W on; the page is full
        // once the frame's last row is used.
        if (W >= n - 1) {
            if (!prev) {
                // The validation box goes on the last page only. W returns to 0 here, so the call
                // after the loop does not draw it a second time.
                if (es(Codigo, "TRATAM") && rs.Eof())
                    validacion(Ficha, MRGY);
                W = 0;
            } else {
                if (Y == pedida)
                    break;
                W = 0;
                ++Y;
            }
        } else {
            ++W;
        }
    }
    // The last page was not full, so the box is still to be drawn.
    if (!prev && W > 0 && es(Codigo, "TRATAM"))
        validacion(Ficha, MRGY);
    // If the requested page was not reached, the request goes back to the page last shown, so that
    // the next step starts from what is on view.
    if (prev && !es(Codigo, "UPEXPL") && !es(Codigo, "AUMEXPL") && PaginaMostrada != PaginaPedida)
        PaginaPedida = PaginaMostrada;
    return 1;
}

// Draws the validation box under the treatments frame and writes the advisers' codes with their
// DATO16 around it.
void ImpresionFichasCE::validacion(const FichaCE &Ficha, float MRGY)
{
    try {
        const bool imp = es(m_op.Modo, "Imp");
        AsignaFuente(m_salida, kTimes, 10, false, false);
        // The line height is taken at 10 points, before printing changes to 8, so the lines keep
        // the wider spacing. The divisor k makes the box about a quarter of the frame's width on
        // paper and a third elsewhere.
        float h = float(m_salida.TextHeight(QStringLiteral("P")));
        float k = 3;
        if (imp) {
            AsignaFuente(m_salida, kTimes, 8, false, false);
            k = 4;
        } else {
            h *= 1.1f;
        }
        const float x = Ficha.MRGX, y0 = MRGY + Ficha.ALTF + h / 2, L = Ficha.LNGF;
        m_salida.SetFillStyle(0);
        m_salida.SetFillColor(QColor(239, 239, 239));
        m_salida.Caja(x, y0, x + L / k + x - h, y0 + 3 * h, Qt::black);
        m_salida.SetFillStyle(1);
        ImprimeEn(m_salida, x + h / 2, y0 + h / 10, QStringLiteral("VALIDACIÓN A LA FECHA: "));
        ImprimeEn(m_salida, x + h / 2, y0 + h, QStringLiteral(" Asesor/es (Nº ROPO)"));
        ImprimeEn(m_salida, x + h / 2, y0 + 2 * h, QStringLiteral(" Firma"));
        // The technical advisers of the holder's parcels.
        ContextoConsultaCE ctx{m_op.Cuaderno, m_op.Campania, m_op.Titular, m_op.CifNif, m_diaIni, m_diaFin, m_op.Ciclo};
        const QString sql = ConsultaFichaCE(m_bd, ctx, QStringLiteral("AUMEXPL"), QStringLiteral("AUMEXPL"), QString(),
                                            QString(), QString(), QString(), QString());
        if (sql.isEmpty())
            return;
        Recordset rs = m_bd.AbreStatic(sql);
        const float t = h / 8, y1 = y0 + h;
        // Two places to the right of the box and three below it; advisers after the fifth are not
        // printed.
        const std::pair<float, float> sitios[] = {{x + L / 3, y0 + t},          {x + 2 * L / 3, y0 + t},
                                                  {x + h / 2, y1 + 2 * h + t},  {x + L / 3, y1 + 2 * h + t},
                                                  {x + 2 * L / 3, y1 + 2 * h + t}};
        for (int i = 0; i < 5 && !rs.Eof(); ++i, rs.MoveNext())
            ImprimeEn(m_salida, sitios[i].first, sitios[i].second,
                      rs.Text(QStringLiteral("CODIGO")) + QStringLiteral("  (") + rs.Text(QStringLiteral("DATO16"))
                          + QStringLiteral("):"));
    } catch (const ErrorDestinoImpresion &) {
        // Said once by whoever runs the output.
        throw;
    } catch (const std::exception &e) {
        // Any other failure, such as a query that cannot run, is reported here and costs only the
        // rest of the box; the sheet goes on.
        Mensajes::MsgBox(QString::fromUtf8(e.what()));
    }
}

// Computes the figure of one month column from the parcel or station of the current row. FERTILI
// delivers its three figures through Tres and returns "-"; the other sheets return their text.
QString ImpresionFichasCE::valorMes(const Recordset &rs, const ColumnaFichaCE &col, const QString &Codigo,
                                    const FichaCE &, QStringList *Tres)
{
    if (!es(Codigo, "RIEGO") && !es(Codigo, "FERTILI") && !es(Codigo, "LLUVIA"))
        return QStringLiteral("-");
    // INICARACT is the column's place in the campaign, not a calendar month: with 9 as the first
    // month, place 1 is month 9 and place 5 is month 13. A month that LimitesMes does not accept
    // prints as no value.
    const short m = short(col.INICARACT + m_primerMes - 1);
    int desde = 0, hasta = 0;
    try {
        LimitesMes(m, m_op.Campania, desde, hasta);
    } catch (const std::out_of_range &) {
        return QStringLiteral("-");
    }
    if (es(Codigo, "RIEGO")) {
        // Stays at -1 unless the database works with several crops and the row has a value in
        // CODPARCELA_old, which then goes to the sum as the crop.
        short cultivo = -1;
        if (SeccionPosicion == QLatin1String("Multicultivo") && rs.HasField(QStringLiteral("CODPARCELA_old"))
            && !rs.Field(QStringLiteral("CODPARCELA_old")).isNull())
            cultivo = short(rs.Field(QStringLiteral("CODPARCELA_old")).toInt());
        // Place 13 is the total: a start of 0 removes the lower limit, so the sum takes in
        // everything up to hasta.
        if (col.INICARACT == 13)
            desde = 0;
        return numero(sumas().Suma(QStringLiteral("RIEGO"), m_prov, m_term, m_parc, m_op.Campania, desde, hasta,
                                   col.CODDATO, m_op.RiegoLitros, cultivo));
    }
    if (es(Codigo, "FERTILI")) {
        if (col.INICARACT == 13)
            desde = 0;
        // Tres must not be null here. ImprimeFichaCE passes a list for every SUMAOPC column of
        // FERTILI, and the null call in valor is reached only by other sheets.
        for (const char *campo : {"DATO7", "DATO8", "DATO9"})
            *Tres << numero(sumas().Suma(QStringLiteral("FERTILI"), m_prov, m_term, m_parc, m_op.Campania, desde,
                                         hasta, QLatin1String(campo), false, -1));
        return QStringLiteral("-");
    }
    double lluvia;
    // Columns after place 12 print the total gathered so far, so the months must come before them.
    // The limits are year * 1000 + day: 2024032 is split into year 2024 and day 32.
    if (col.INICARACT > 12)
        lluvia = m_lluvia;
    else
        lluvia = SumaLluvia(m_bd, m_grupo, short(desde / 1000), short(desde % 1000), short(hasta % 1000));
    // A negative sum means no reading: the cell shows "---" and the month adds nothing to the
    // total.
    if (lluvia < 0)
        return QStringLiteral("---");
    if (col.INICARACT < 13)
        m_lluvia += lluvia;
    // Rounds to one decimal: 12.34 becomes 123 / 10 = 12.3.
    return numero(std::nearbyint(lluvia * 10) / 10);
}

// Returns the text of column c for the current row, with "-" for no value. Data that need a lookup
// or a format of their own are handled first, and the rest fall through to the general rule at the
// end, so the order of the tests matters. It relies on leeParcela and on the columns to the left,
// and y and W are references because DATOVT can use more rows.
QString ImpresionFichasCE::valor(const Recordset &rs, int c, const FichaCE &Ficha, const QString &Codigo, float &y,
                                 int &W)
{
    const ColumnaFichaCE &col = m_columnas[size_t(c - 1)];
    const QString &d = col.CODDATO;
    const auto campo = [&rs](const QString &f) { return rs.HasField(f) ? rs.Field(f) : QVariant(); };
    const auto texto = [&](const QString &f) {
        const QVariant v = campo(f);
        return v.isNull() ? QStringLiteral("-") : TextoValor(v);
    };
    const auto noNulo = [&](const QString &f) { return !campo(f).isNull(); };
    // The column belongs to another table than the sheet, so its value is not in the row: it comes
    // from the agenda, by a code remembered from an earlier column, or from the monthly sums.
    if (col.TABLA != Ficha.TABLA) {
        if (es(col.TABLA, "D_AGENDA")) {
            const QString ente = col.DECODIGO > 0 && col.DECODIGO < short(m_codigos.size()) ? m_codigos[size_t(col.DECODIGO)] : QString();
            QString v = agenda(ente, 0, d);
            if (v.isEmpty())
                return QStringLiteral("-");
            if (es(d, "DATO6")) {
                const QString d7 = agenda(ente, 0, QStringLiteral("DATO7"));
                if (!d7.isEmpty())
                    v += QStringLiteral(" (") + d7 + QStringLiteral(" )");
            }
            return v;
        }
        if (es(col.TABLA, "SUMAOPC"))
            return valorMes(rs, col, Codigo, Ficha, nullptr);
        return QStringLiteral("-");
    }
    const QString codigoPT = txt(rs, QStringLiteral("CODIGOPT"));
    if (es(d, "BLANCO") || es(d, "DATOVT2"))
        return QStringLiteral("-");
    if (es(d, "DIAJUL_I"))
        return FechaInundacion(m_bd, m_prov, m_term, m_parc, m_op.Campania, 1);
    if (es(d, "NIVLASER"))
        return FechaUltimaLabor(m_bd, m_prov, m_term, m_parc);
    if (es(d, "SR_REMOL"))
        return LeeCampoParcelaAnio(m_bd, m_prov + QLatin1Char('-') + m_term + QLatin1Char('-') + m_parc, m_op.Campania,
                                   QStringLiteral("DATO19"));
    if (es(d, "ACLAREO"))
        return LeeDatoOPC(m_bd, m_prov, m_term, m_parc, m_op.Campania, QStringLiteral("ACLAREO"), QStringLiteral("DATO3"), 1);
    // Draws up to eight treatments itself, three to a row. With all eight filled, 1 to 3 go at
    // positions 1, 4 and 7, 4 to 6 on the next row and 7 and 8 on a third, which moves W on by 2.
    // Empty treatments are skipped.
    if (es(d, "DATOVT")) {
        for (int k = 1; k <= 8; ++k) {
            if (campo(QStringLiteral("DATOT%1").arg(k)).isNull())
                continue;
            short pos = 1;
            if (k == 2 || k == 5 || k == 8)
                pos = 4;
            else if (k == 3 || k == 6)
                pos = 7;
            else if (k == 4 || k == 7) {
                ++W;
                y = float(W) * Ficha.ALTFILA + Ficha.ALTCAB + Ficha.MRGY;
            }
            const auto guiones = [&](const QString &f) {
                const QVariant v = campo(f);
                return v.isNull() ? QStringLiteral("--") : TextoValor(v);
            };
            // One treatment takes its data from four spaced fields: number 2 uses DATOT2, DATOT10,
            // DATOV2 and DATOT18. They fill this column and the three after it, as far as the
            // sheet has columns.
            const QString celdas[] = {TextoValor(campo(QStringLiteral("DATOT%1").arg(k))),
                                      guiones(QStringLiteral("DATOT%1").arg(k + 8)),
                                      guiones(QStringLiteral("DATOV%1").arg(k)),
                                      guiones(QStringLiteral("DATOT%1").arg(k + 16))};
            for (int i = 0; i < 4 && c + i <= int(m_columnas.size()); ++i)
                ImprimeCeldaCE(m_salida, celdas[i], m_columnas[size_t(c - 1 + i)].COLUMNA, pos, Ficha.MRGX, y, m_desp);
        }
        return QStringLiteral("-");
    }
    // The two halves of the code: the first six characters here and those from the eighth on
    // below; the seventh is left out.
    if (es(d, "CPT_PM"))
        return codigoPT.isEmpty() ? QStringLiteral("-") : codigoPT.left(6);
    if (es(d, "CPT_PPR"))
        return codigoPT.isEmpty() ? QStringLiteral("-") : codigoPT.mid(7);
    if (es(d, "PRODEST"))
        return LeeDatoOPCPorCodigoPT(m_bd, codigoPT, m_op.Campania, QStringLiteral("PREVREC"), Ficha.CAMPOAUX2, 1);
    if (es(d, "PRODFIN")) {
        short cuenta = 0;
        const float s = SumaDatoOPC(m_bd, QStringLiteral("RECOLEC"), Ficha.CAMPOAUX3, codigoPT, 0, m_diaIni, m_diaFin, cuenta);
        return s > 0 ? numero(s) : QString();
    }
    if (es(d, "CULT3CAMP"))
        return LeeCampoParcelaAnio(m_bd,
                                   txt(rs, QStringLiteral("CODPROVINCIA")) + QLatin1Char('-') + txt(rs, QStringLiteral("TERMCATAS"))
                                       + QLatin1Char('-') + txt(rs, QStringLiteral("CODPARCELA")),
                                   m_op.Campania, QStringLiteral("DATO41"));
    if (es(d, "UFNPK")) {
        if (m_noAplica)
            return QString();
        // Null amounts print as 0 to keep the three places, as in "10 / 0 / 5".
        const QString d7 = noNulo(QStringLiteral("DATO7")) ? txt(rs, QStringLiteral("DATO7")) : QStringLiteral("0");
        const QString d8 = noNulo(QStringLiteral("DATO8")) ? txt(rs, QStringLiteral("DATO8")) : QStringLiteral("0");
        const QString d9 = noNulo(QStringLiteral("DATO9")) ? txt(rs, QStringLiteral("DATO9")) : QStringLiteral("0");
        return d7 + QStringLiteral(" / ") + d8 + QStringLiteral(" / ") + d9;
    }
    const auto conUnidad = [&](const char *a, const char *b) {
        QString v = texto(QLatin1String(a));
        if (noNulo(QLatin1String(b)))
            v += QLatin1Char(' ') + txt(rs, QLatin1String(b));
        return v;
    };
    if (es(d, "DOSISUI"))
        return conUnidad("DATO6", "DATO17");
    if (es(d, "CANTUI"))
        return conUnidad("DATO4", "DATO5");
    if (es(d, "NOMPROVINCIA")) {
        const QString p = txt(rs, provincia(rs));
        const QString v = recordado(QStringLiteral("provincia") + QChar(0x1F) + p, [&] { return NombreProvincia(p); });
        return v.isEmpty() ? QStringLiteral("-") : v;
    }
    if (es(d, "NOMTERMINO")) {
        const QString p = txt(rs, provincia(rs));
        const QString t = txt(rs, rs.HasField(QStringLiteral("CODTERM")) ? QStringLiteral("CODTERM") : QStringLiteral("CODTERMINO"));
        const QString v = recordado(QStringList{QStringLiteral("termino"), p, t}.join(QChar(0x1F)),
                                    [&] { return NombreTermino(p, t); });
        return v.isEmpty() ? QStringLiteral("-") : v;
    }
    if (es(d, "CULTIVO"))
        return CultivoBD == QLatin1String("Melocoton") ? QStringLiteral("FR. de Hueso") : TituloCultivo;
    if (es(d, "ESPECIE"))
        return NoDatoEspecie > 0 ? texto(QStringLiteral("ESPECIE")) : TituloCultivo;
    // Takes the two characters before the last one: a text ending in "(PI)" gives "PI".
    if (es(d, "SISTGI")) {
        const QString s = txt(rs, QStringLiteral("SisGI"));
        return s.size() >= 3 ? s.mid(s.size() - 3, 2) : QStringLiteral("-");
    }
    if (es(d, "ALIBPROT"))
        return !CampoAireLibreProt.isEmpty() ? texto(QStringLiteral("ALIBPROT")) : QStringLiteral("Aire Libre");
    if (es(d, "NoROPO")) {
        const QString v = agenda(txt(rs, CamposAgenda[2][1]), 2, QStringLiteral("DATO16"));
        return v;
    }
    if (es(d, "SUPERFPI") || es(d, "SUPERFPARC")) {
        const QVariant v = campo(d);
        if (v.isNull())
            return QStringLiteral("-");
        return FormatoNumero(v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 4, QStringLiteral(","));
    }
    if (es(d, "FECHAULTREVMAQ")) {
        clMaquina m;
        if (m.LeeDeIdmaquina(m_bd, txt(rs, QStringLiteral("IDMAQUINA"))) != 1)
            return QString();
        return m.FechaUltimaRevision(m_bd);
    }
    if (d.startsWith(QLatin1String("CODIGOPT")) && d.size() > 8) {
        // Start and length of each piece, with one separator left out between them; -1 takes the
        // rest. In AA-BBB-CCC-DDDDD-EE-F, CODIGOPT4 gives DDDDD. The bare name CODIGOPT is not cut
        // and follows the general rule.
        static const std::pair<int, int> trozos[] = {{0, 2}, {3, 3}, {7, 3}, {11, 5}, {17, 2}, {20, -1}};
        const int k = d.right(1).toInt();
        if (k < 1 || k > 6)
            return QStringLiteral("-");
        return codigoPT.mid(trozos[k - 1].first, trozos[k - 1].second);
    }
    // Weeding rows keep their data in other fields than the rest of this sheet, so the columns are
    // remapped: the one for DATO5 shows DATO1, and the one for DATO7 shows DATO3 with the day's
    // work per hectare. The asterisk is part of the sheet code, as es compares whole texts.
    if (es(Codigo, "LABORE*") && d.startsWith(QLatin1String("DATO"))
        && txt(rs, QStringLiteral("TIPOMUESTREO")) == QLatin1String("ESCARDA")) {
        if (es(d, "DATO1"))
            return QStringLiteral("Escarda manual");
        if (es(d, "DATO5"))
            return texto(QStringLiteral("DATO1"));
        if (es(d, "DATO7")) {
            QString v = texto(QStringLiteral("DATO3"));
            if (noNulo(QStringLiteral("DATO2")))
                v += QStringLiteral(" / ") + txt(rs, QStringLiteral("DATO2")) + QStringLiteral(" peonadas/Ha");
            return v;
        }
        return QStringLiteral("-");
    }
    // The number on the row itself comes first; otherwise it is looked up by product name, in
    // P1PRODUCTOS and then in PRODHIST, once for each name.
    if (es(d, "NoREGISTRO") && es(Codigo, "TRATAM")) {
        if (noNulo(QStringLiteral("DATO15")))
            return txt(rs, QStringLiteral("DATO15"));
        if (!noNulo(QStringLiteral("DATO3")))
            return QString();
        const QString nombre = txt(rs, QStringLiteral("DATO3"));
        return recordado(QStringLiteral("registro") + QChar(0x1F) + nombre, [&] {
            QString r = LeeValorTabla(BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("Nombre"), nombre, QString(),
                                      QString(), 0, QStringLiteral("NoRegistro"));
            if (r.trimmed().isEmpty())
                r = LeeValorTabla(BDCmn, QStringLiteral("PRODHIST"), QStringLiteral("Nombre"), nombre, QString(),
                                  QString(), 0, QStringLiteral("NoRegistro"));
            return r;
        });
    }
    if ((es(d, "DATO3") || es(d, "DATO4")) && es(Codigo, "TRATAM")) {
        if (!noNulo(d))
            return QStringLiteral("-");
        const QString v = txt(rs, d).trimmed();
        // Short names such as "Cu" print as they are.
        if (v.size() <= 2)
            return v.isEmpty() ? QStringLiteral("-") : v;
        // Keeps the first letter and lowers the rest: "AZUFRE MOJABLE" prints as "Azufre mojable".
        return v.left(1) + v.mid(1).toLower();
    }
    if (es(d, "USOPRODUCTO") && es(Codigo, "PRODUCT")) {
        int u = campo(d).toInt();
        // When several products share the commercial name, the use is divided among them in whole
        // numbers: 12 over 3 gives 4, and 7 over 2 gives 3.
        if (noNulo(QStringLiteral("NoREGISTRO"))) {
            const int m = cuentaProductosNombre(m_bd, txt(rs, QStringLiteral("NOMBRE_COMERCIAL")));
            if (m > 1)
                u /= m;
        }
        return QString::number(u);
    }
    if (es(d, "DOSISPROD"))
        return noNulo(QStringLiteral("DATO7")) ? conUnidad("DATO7", "DATO8") : QStringLiteral("-");
    // Blank on a "No Aplica" row, where the person would have no meaning; the same goes for the
    // applicator below, who is searched under type 9 instead of 2.
    if (es(d, "NoASESOR"))
        return es(Codigo, "TRATA2") && m_noAplica ? QString()
                                                  : agenda(txt(rs, QStringLiteral("NomASESOR")), 2, QStringLiteral("DATO16"));
    if (es(d, "NoAPLICADOR"))
        return es(Codigo, "TRATA2") && m_noAplica ? QString()
                                                  : agenda(txt(rs, QStringLiteral("DATO8")), 9, QStringLiteral("DATO16"));
    if (es(d, "TIPOMAQ"))
        return texto(QStringLiteral("DATO5"));
    // The number follows a broken bar (U+00A6) and one more character: "Tractor ¦ 123" gives
    // "123". Without a bar the whole field is printed.
    if (es(d, "NoROMA")) {
        const QString v = txt(rs, QStringLiteral("DATO6"));
        const int i = v.indexOf(QChar(0x00A6));
        return i < 0 ? texto(QStringLiteral("DATO6")) : v.mid(i + 2).trimmed();
    }
    if (es(d, "TIPOOP"))
        return txt(rs, QStringLiteral("TIPOMUESTREO")) == QLatin1String("SIEMBRA") ? QStringLiteral("Siembr.")
                                                                                  : QStringLiteral("Resiem.");
    if ((es(d, "ESPECIAL") && es(Ficha.CAMPOAUX, "-")) || (es(d, "ESPECIAL2") && es(Ficha.CAMPOAUX2, "-")))
        return QStringLiteral("-");
    // A CAMPOAUX2 that starts with a digit holds a field number in its first two characters and
    // the search key after them: "3 ABC" asks for DATO3 with "ABC".
    if (es(d, "ESPECIAL2") && !Ficha.CAMPOAUX2.isEmpty() && Ficha.CAMPOAUX2.at(0).isDigit())
        return LeeDatoOPCCampania(m_bd, txt(rs, QStringLiteral("CODPT")), m_op.Campania, Ficha.CAMPOAUX2.mid(2),
                                  QStringLiteral("DATO") + Ficha.CAMPOAUX2.left(2).trimmed());
    if (es(d, "SISRIE") && CultivoBD == QLatin1String("Arroz"))
        return QStringLiteral("-");

    // The general rule. A placeholder row holds only the order number: its
    // column 6 says "No Aplica" whatever datum the column prints.
    if (m_noAplica && c == 6 && es(Codigo, "TRATA2"))
        return ::NoAplica;
    // On the treatments sheet: what the product lines were applied against.
    if (es(d, "PLAGAS")) {
        if (m_noAplica)
            return QString();
        const QString v = plagasTratamiento(m_bd, rs);
        return v.isEmpty() ? QStringLiteral("-") : v;
    }
    // From here on the field has a value, so the conversions below need no test for Null.
    if (!noNulo(d))
        return QStringLiteral("-");
    QString v;
    if (es(d, "TERMCATAS")) {
        v = txt(rs, QStringLiteral("CODPROVINCIA")) + QLatin1Char('-') + txt(rs, QStringLiteral("TERMCATAS"))
            + QLatin1Char('-') + txt(rs, QStringLiteral("CODPARCELA"));
    } else if (es(d, "DIAJES")) {
        if (es(Codigo, "TRATA2") && m_noAplica)
            return QString();
        if (m_noAplica && Codigo.startsWith(QLatin1String("FERTIL")))
            return ::NoAplica;
        v = FechaDeDiaJes(campo(d).toInt(), es(Ficha.TABLA, "D_ANALISIS") ? 2 : 1);
    } else {
        v = TextoValor(campo(d));
        // The mark is recognized in column 8 of the fertilizer sheets or column 2 of TRATA2,
        // before any cut of the text. It empties this cell and the later ones of the row; columns
        // already printed to the left keep their values.
        if (v == ::NoAplica && ((c == 8 && Codigo.startsWith(QLatin1String("FERTIL"))) || (c == 2 && es(Codigo, "TRATA2"))))
            m_noAplica = true;
        if (m_noAplica && !(c == 6 && es(Codigo, "TRATA2")))
            v.clear();
        // INICARACT counts from 1: a start of 3 and a length of 2 take "CD" from "ABCDE". A value
        // of 0 leaves the text whole.
        if (col.INICARACT > 0)
            v = v.mid(col.INICARACT - 1, col.MAXCARACT);
    }
    if (v.trimmed().isEmpty())
        return QStringLiteral("-");
    if (v == QLatin1String("encia)"))
        return QStringLiteral("Parc. Ref.");
    return v;
}
