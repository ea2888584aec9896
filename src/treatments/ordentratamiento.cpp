/*
 * Draws a treatment order, a blank order form or the record of a treatment done on a Lienzo, with
 * positions in millimetres. PreparaSalidaImpresion has to run first: it puts the page sizes into
 * the one shared Metricas() record, from which the heading and the body take their widths and the
 * body its sheet height. The body reads the parcel row and, unless the form is blank, the
 * treatment, then lays out header rows, product blocks and footers along one running y. A Hojas
 * object turns that y into a place on the current sheet and counts the sheets.
 */
#include "ordentratamiento.h"

#include "claplicacion.h"

#include "core/apariencia.h"
#include "core/calendario.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/recordset.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

using namespace Globales;

namespace {

const QString Fuente = QStringLiteral("Times New Roman");

// Whole millimetres, a half to the even one.
float Entero(double mm)
{
    return float(EnteroPar(mm));
}

// The positions of one page kept on as many sheets as it needs: a logical
// y runs down the whole order; each new sheet starts at its top margin.
class Hojas
{
public:
    // With alto at zero or below, Cabe accepts any y, so the whole drawing stays on the first
    // sheet.
    Hojas(Lienzo &objeto, float alto) : m_objeto(objeto), m_alto(alto) {}

    // The y on the surface of a logical y.
    float Y(float y) const { return y - m_inicio + m_base; }
    // True when logical y still falls on the sheet.
    bool Cabe(float y) const { return m_alto <= 0 || Y(y) <= m_alto; }
    // The part from logical y on goes on the next sheet.
    void Nueva(float y)
    {
        ++m_hojas;
        if (m_objeto.Paginado()) {
            m_objeto.NuevaPagina();
            m_base = MargenSuperior;
        } else {
            m_base = float(m_hojas - 1) * m_alto + MargenSuperior;
        }
        // Logical y goes on growing over the sheets, so only the origin moves here. On a paged
        // surface Nueva(250) makes Y(250) = 250 - 250 + 20 = 20 and Y(262) = 32, and the caller
        // keeps its own positions unchanged.
        m_inicio = y;
    }
    int Cuenta() const { return m_hojas; }

    static constexpr float MargenSuperior = 20;

private:
    Lienzo &m_objeto;
    float m_alto;
    float m_inicio = 0;
    float m_base = 0;
    int m_hojas = 1;
};

void Rectangulo(Lienzo &o, float x, float y, float ancho, float alto)
{
    DibujaLinea(o, x, y, x + ancho, y);
    DibujaLinea(o, x + ancho, y, x + ancho, y + alto);
    DibujaLinea(o, x + ancho, y + alto, x, y + alto);
    DibujaLinea(o, x, y + alto, x, y);
}

// Reads a column that may not exist: an empty name, or one the recordset lacks, counts as null
// just like a null value. Callers that must tell a null from an empty text pass nulo.
QString Valor(const Recordset &rs, const QString &columna, bool *nulo = nullptr)
{
    const bool hay = !columna.isEmpty() && rs.HasField(columna);
    const QVariant v = hay ? rs.Field(columna) : QVariant();
    if (nulo)
        *nulo = v.isNull();
    return TextoValor(v);
}

// Looks a name up among the D_AGENDA2 entries of one kind. The page uses kind 22 for the operator,
// 3 for the holding, 2 for the adviser and 9 for the professional user; DATO4 is printed as the
// tax number and DATO16 as the registration number.
QString Agenda(BDatos &BD, const QString &nombre, short tipo, const char *columna)
{
    return LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), nombre, QStringLiteral("TIPODATO"),
                         QString(), tipo, QString::fromLatin1(columna));
}

} // namespace

MetricasOrden &Metricas()
{
    // One record for the whole process, all zeros until PreparaSalidaImpresion fills it. It is
    // handed out by reference, so a later preparation for another surface replaces the sizes for
    // everyone.
    static MetricasOrden m;
    return m;
}

QStringList TextoSeguridadOrden()
{
    // Each entry is printed as one row, which is why the first sentence is split by hand over
    // three entries. The list is built on every call so that the telephone and service name follow
    // the settings. The number of entries is tied to the 11 * K reserved in
    // ImprimeOrdenTratamiento: a longer list needs more room there.
    return {
        QStringLiteral("Todas las actuaciones que se han detallado anteriormente deberán seguir las indicaciones que "
                       "establece la nueva normativa sobre SEGURIDAD EN EL"),
        QStringLiteral("TRABAJO, que son de OBLIGADO CUMPLIMIENTO, según ley 31/1995 de 8 de Noviembre de Prevención "
                       "de Riesgos Laborales y el Reglamento de"),
        QStringLiteral("los Servicios de Prevención de 31 de Enero de 1997."),
        QStringLiteral("Para un EMPLEO SEGURO Y CORRECTO DE FITOSANITARIOS SE RECOMIENDA cumplir estrictamente lo "
                       "expuesto en la ORDEN TÉCNICA."),
        QStringLiteral("USAR.- guantes, gafas, mascarillas, ropa de protección adecuada, NO BEBER NI FUMAR durante la "
                       "aplicación, no inhalar los vapores."),
        QStringLiteral("LAVARSE con agua y jabón inmediatamente después de cada aplicación, cambiarse la ropa."),
        QStringLiteral("En caso de INTOXICACIÓN, llamar al ") + AjustesParvel::TelefonoToxicologia.Lee()
            + QStringLiteral(" (") + AjustesParvel::ServicioToxicologia.Lee()
            + QStringLiteral(") ten a mano el envase. Conservar los restos en el envase original"),
        QStringLiteral("RESPETAR LOS PLAZOS DE SEGURIDAD."),
        QStringLiteral("Mantener los fitosanitarios en lugares adecuados, fuera del alcance de los niños y personal no "
                       "cualificado."),
        QStringLiteral("Los fitosanitarios sólo deben ser manejados por PERSONAL CUALIFICADO Y AUTORIZADO."),
    };
}

QImage LogoProduccionIntegrada()
{
    QImage logo(280, 200, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 110, 50), 8));
    p.setBrush(QColor(230, 245, 230));
    // The pen is 8 pixels wide and centred on the outline, so with an inset of 8 the border's
    // outer edge stays 4 pixels inside the picture and is not cut off.
    p.drawRoundedRect(QRectF(8, 8, 264, 184), 28, 28);
    p.setPen(QColor(0, 110, 50));
    QFont f(Lienzo::FuenteLibre(QStringLiteral("Arial")));
    // Sizes in pixels, not points, keep the lettering in proportion to the fixed 280 x 200 picture
    // whatever the screen resolution.
    f.setPixelSize(84);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(8, 14, 264, 110), Qt::AlignCenter, QStringLiteral("P.I."));
    f.setPixelSize(24);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(8, 120, 264, 60), Qt::AlignCenter, QStringLiteral("Producción\nIntegrada"));
    return logo;
}

void PreparaSalidaImpresion(const QString &Salida, Lienzo &Objeto, short Orientacion)
{
    Q_UNUSED(Orientacion);  // the page is always portrait
    Objeto.SetScaleMode(Lienzo::Milimetros);
    // The positions of the page are millimetres on the surface.
    EscalaMmX = EscalaMmY = 1;
    MetricasOrden &m = Metricas();
    if (Salida == QLatin1String("Imprimir")) {
        TamanoPapel(Objeto, m.AnchoPagina, m.AltoPagina, m.AnchoUtil, m.AltoUtil);
        // Set once more so that the surface is in millimetres on leaving, whatever scale
        // TamanoPapel worked in.
        Objeto.SetScaleMode(Lienzo::Milimetros);
    } else if (Salida == QLatin1String("VPrev")) {
        // A picture has no unprintable border, so page and printable size are the same. The sizes
        // come out in millimetres because the scale mode was set above, before they are read.
        m.AnchoPagina = m.AnchoUtil = float(Objeto.ScaleWidth());
        m.AltoPagina = m.AltoUtil = float(Objeto.ScaleHeight());
    }
    QFont f = Objeto.FuenteQt();
    f.setUnderline(false);
    Objeto.SetFuenteQt(f);
}

void ImprimeCabeceraOrden(Lienzo &Objeto, const QImage &Logo, const QSizeF &TamanoLogoTwips,
                          const QString &LogoValor, short Modo, const QString &TextoOpcional)
{
    const float W = Metricas().AnchoPagina;
    // The painter works in device pixels, so millimetres are multiplied by the pixels per
    // millimetre of each axis. A logo of 2700 x 1350 twips becomes 30 x 15 mm and ends at x = 10 +
    // 30 = 40, where the optional line begins. Without a painter the logo is left out and the
    // texts are still drawn.
    if (LogoValor != QLatin1String("NO") && !Logo.isNull() && TamanoLogoTwips.width() > 0) {
        if (QPainter *p = Objeto.Pintor())
            p->drawImage(QRectF(10 * Objeto.PixelesPorMmX(), 4 * Objeto.PixelesPorMmY(),
                                TamanoLogoTwips.width() / 90 * Objeto.PixelesPorMmX(),
                                TamanoLogoTwips.height() / 90 * Objeto.PixelesPorMmY()),
                         Logo);
    }
    AsignaFuente(Objeto, Fuente, 16, false, true);
    // Kind 2, the blank form, shares the title of the order; only kind 3 has its own.
    ImprimeCentrado(Objeto, Modo == 3 ? QStringLiteral("TRATAMIENTO REALIZADO") : QStringLiteral("ORDEN DE TRATAMIENTO"),
                    0, W, 20);
    AsignaFuente(Objeto, Fuente, 12, false, true);
    if (!TextoOpcional.isEmpty())
        ImprimeEn(Objeto, 40, 12, TextoOpcional);
}

// Draws from y = 30 down, below the title that ImprimeCabeceraOrden puts at 20 mm. Further sheets
// get no heading of their own: they go on from the top margin. The font set at each stage matters,
// since row heights and text widths are measured with the current one.
int ImprimeOrdenTratamiento(BDatos &BD, Lienzo &Objeto, const QString &Salida, short Modo, short NoProdBlanco,
                            const QString &cdPT, short AnioC, short AnioA, short Djul, const QString &NoOrden)
{
    const MetricasOrden m = Metricas();
    const float W = m.AnchoPagina, U = m.AnchoUtil;
    Hojas hojas(Objeto, m.AltoUtil);
    const bool blanca = Modo == 2;
    try {
        // The parcel is looked up by campaign year AnioC and the treatment further down by AnioA
        // with the day, so the two years must not be swapped. Even a blank form needs the parcel
        // row: without it nothing is drawn.
        Recordset parcela = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ") + TextoSQL(cdPT)
                                          + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(AnioC)));
        if (parcela.Eof())
            return hojas.Cuenta();
        // Should the query give several rows, the last one is used.
        parcela.MoveLast();
        clAplicacion apl;
        // A blank form reads no treatment, so apl stays unfilled and must not be asked for
        // products. For the other kinds, a treatment that is not found or has no products ends the
        // drawing before the first row.
        if (!blanca) {
            if (apl.LeeAplicParcelaFecha(BD, cdPT, -1, AnioA, Djul, NoOrden) == 0)
                return hojas.Cuenta();
            if (apl.LeeDPructosOrden() == 0)
                return hojas.Cuenta();
        }
        // On a blank form every field is empty, so the labels below print with free space after
        // them and need no test of their own.
        auto dato = [&](int n) { return blanca ? QString() : apl.DatoApl(n); };

        AsignaFuente(Objeto, Fuente, 10, false, false);
        // The row pitch of the whole page, measured with the 10 point font just set: a text height
        // of 4 mm gives h = 4.4. Nearly all vertical positions are multiples of it, so the font
        // has to be set before this line.
        const float h = float(Objeto.TextHeight(QStringLiteral("P")) * 1.1);
        // Every number of the page with the decimal comma.
        auto en = [&](float x, float y, const QString &texto) { ImprimeEn(Objeto, x, hojas.Y(y), ComaDecimal(texto)); };

        // Parcel data.
        const QString cuaderno = NoDatoCuaderno > 0 ? Valor(parcela, QStringLiteral("DATO%1").arg(NoDatoCuaderno)) : QString();
        bool explotacionNula = true;
        const QString explotacion = Valor(parcela, CamposAgenda[3][1], &explotacionNula);
        bool asesorNulo = true;
        const QString asesor = Valor(parcela, CamposAgenda[2][1], &asesorNulo);
        // The operator is found by the first 11 characters of the notebook value; a shorter value
        // is used whole.
        const QString operador = cuaderno.isEmpty() ? QString() : Agenda(BD, cuaderno.left(11), 22, "DATO1");
        const QString codProv = parcela.Text(QStringLiteral("CODPROVINCIA"));
        const QString provincia = NombreProvincia(codProv);
        const QString termino = NombreTermino(codProv, parcela.Text(QStringLiteral("CODTERMINO")));
        QString cultivo;
        // The part before the slash is the current crop title when no species column is
        // configured, else the parcel's own species. A null species drops the slash too: "Naranjo"
        // and "Navelina" give "Naranjo / Navelina", a null species just "Navelina".
        if (NoDatoEspecie < 1) {
            cultivo = TituloCultivo + QStringLiteral(" / ");
        } else {
            bool nula = true;
            const QString especie = Valor(parcela, QStringLiteral("DATO%1").arg(NoDatoEspecie), &nula);
            if (!nula)
                cultivo = especie + QStringLiteral(" / ");
        }
        cultivo += Valor(parcela, CampoVariedad);
        const QString aplicador = dato(8);
        const QString nifAplicador = aplicador.trimmed().isEmpty() ? QString() : Agenda(BD, aplicador, 9, "DATO4");

        // Header block.
        en(10, 30, QStringLiteral("FECHA ORDEN: ") + dato(2));
        en(W / 2, 30, QStringLiteral("Nº DE ORDEN: ") + dato(1));
        en(10, 30 + h, QStringLiteral("CUADERNO EXPL: ") + (blanca ? QString() : cuaderno));
        en(W / 2, 30 + h, QStringLiteral("OPERADOR: ") + (blanca || operador.trimmed().isEmpty() ? QString() : operador));
        en(10, 30 + 2 * h, QStringLiteral("EXPLOTACIÓN: ") + (blanca || explotacionNula ? QString() : explotacion));
        en(W / 2, 30 + 2 * h,
           QStringLiteral("CIF/NIF: ") + (blanca || explotacionNula ? QString() : Agenda(BD, explotacion, 3, "DATO4")));
        en(10, 30 + 3 * h,
           QStringLiteral("PARCELA: ")
               + (blanca ? QString()
                         : provincia + QStringLiteral(" - ") + termino + QStringLiteral(" (")
                               + parcela.Text(QStringLiteral("DATO1")) + QStringLiteral(")")));
        en(10, 30 + 4 * h, QStringLiteral("Pol-Parcela-Recinto: ") + (blanca ? QString() : cdPT.mid(7)));
        en(W / 2, 30 + 4 * h, QStringLiteral("CULTIVO/VARIEDAD: ") + (blanca ? QString() : cultivo));
        // The rows above count from 30 mm and end at row 4; these count from 28 and start at row
        // 6. With h = 4.5 that is 48 and 55 mm, a gap that sets the treatment data apart from the
        // parcel data.
        en(10, 28 + 6 * h, QStringLiteral("DISTRIBUCIÓN: ") + dato(4));
        en(W / 2, 28 + 6 * h,
           QStringLiteral("SUPERFICIE A TRATAR: ")
               + (blanca ? QStringLiteral(" ") + UnidadSuperficie + QStringLiteral(" (%)")
                         : dato(13) + QLatin1Char(' ') + UnidadSuperficie + QStringLiteral(" (") + dato(14)
                               + QStringLiteral("%)")));
        en(10, 28 + 7 * h, QStringLiteral("GASTO CALDO : ") + (dato(3).isEmpty() ? QString() : dato(3) + QStringLiteral(" l/Ha")));
        if (NoCultivoActual == 0 && !blanca)
            en(W / 2 + W / 3, 28 + 7 * h, dato(9));
        en(W / 2, 28 + 7 * h, QStringLiteral("BOQUILLAS: ") + dato(19));
        en(10, 28 + 8 * h,
           QStringLiteral("PRESIÓN TRATAMIENTO: ") + (dato(16).isEmpty() ? QString() : dato(16) + QStringLiteral(" Kg/cm²")));
        en(W / 4 + 16, 28 + 8 * h,
           QStringLiteral("VELOCIDAD: ") + (dato(17).isEmpty() ? QString() : dato(17) + QStringLiteral(" Km/h")));
        en(W / 2, 28 + 8 * h, QStringLiteral("SISTEMA ANTIDERIVA: ") + dato(18));
        // The record of a treatment done leaves this row out because it prints the professional
        // user in the application box at its end.
        if (Modo != 3 && !aplicador.trimmed().isEmpty())
            en(10, 28 + 9 * h,
               QStringLiteral("USUARIO PROFESIONAL: ") + aplicador + QStringLiteral("   (NIF: ") + nifAplicador
                   + QStringLiteral(")"));
        en(10, 33 + 9 * h, QStringLiteral("PRODUCTOS:"));

        // Product blocks, each whole on one sheet.
        const int n = blanca ? NoProdBlanco : apl.TotalProductos;
        // F is the base of the first block and B the block height, both in whole millimetres. With
        // h = 4.4, F = 74 and B = 22: the box runs from 76.2 to 98.2 and its four text rows stand
        // at 78.4, 82.8, 87.2 and 91.6.
        const float F = Entero(30 + 10 * h);
        const float B = Entero(5 * h);
        // Declared outside the loop because the footers hang from the last block; with no blocks
        // they start from F.
        float T = F;
        for (int i = 1; i <= n; ++i) {
            T = F + float(i - 1) * B;
            // The test takes the lower edge of the box, half a row below T + B, so a block that
            // would cross the end of the sheet moves whole. T itself stays a logical position.
            if (!hojas.Cabe(T + h / 2 + B))
                hojas.Nueva(T);
            Rectangulo(Objeto, 6, hojas.Y(T + h / 2), U - 10, B);
            if (blanca) {
                en(10, T + h, QStringLiteral("PRODUCTO: "));
                en(W / 3, T + h, QStringLiteral("Nº Registro: "));
                en(W / 2, T + h, QStringLiteral("P.S: "));
                en(4 * W / 6, T + h, QStringLiteral("DOSIS: "));
                en(10, T + 2 * h, QStringLiteral("MATERIA ACTIVA: "));
                en(10, T + 3 * h, QStringLiteral("OBJETO (Plaga, enfermedad...): "));
                en(10, T + 4 * h, QStringLiteral("JUSTIFICACIÓN: "));
                continue;
            }
            // The products are keyed "P1", "P2" and so on, counted from 1 like the loop.
            const clDproductoOrden &l = apl.DPOrden(QStringLiteral("P") + QString::number(i));
            QString nombre = l.DPO(2);
            if (l.DPO(1) == QLatin1String("P"))
                nombre += QStringLiteral("  (Nº reg: ") + l.DPO(7) + QStringLiteral(")  P.S: ") + l.DPO(8);
            en(10, T + h, nombre);
            // A long name pushes the dose to its right instead of under it.
            const QString dosis = QStringLiteral("DOSIS: ") + l.DPO(4);
            // With W = 210 a name 80 mm wide leaves the dose at 105, the middle of the page; one
            // of 120 mm pushes it to 10 + 120 + 3 = 133.
            const float xDosis = std::max(W / 2, float(10 + Objeto.TextWidth(nombre) + 3));
            en(xDosis, T + h, dosis);
            // The tank dose stays inside the block: drawn back from its right
            // edge when it would reach it, under the dose when the row is full.
            const QString cuba = ComaDecimal(apl.DosisCubaProducto(BD, i));
            const float finDosis = float(xDosis + Objeto.TextWidth(dosis));
            // The box ends at 6 + U - 10 = U - 4, and 2 mm more are kept free. With W = 210, U =
            // 200 and a tank dose 40 mm wide, derecha is 154. A dose ending at 130 asks for 157.5
            // and gets 154 on the same row; one ending at 165 would overlap there, so the tank
            // dose goes one row down.
            const float derecha = U - 4 - 2 - float(Objeto.TextWidth(cuba));
            float xCuba = std::max(3 * W / 4, finDosis + 3);
            float yCuba = T + h;
            if (xCuba > derecha) {
                xCuba = derecha;
                if (xCuba < finDosis + 2)
                    yCuba = T + 2 * h;
            }
            en(xCuba, yCuba, cuba);
            en(10, T + 2 * h, QStringLiteral("MATERIA ACTIVA: ") + l.DPO(3));
            en(10, T + 3 * h, QStringLiteral("OBJETO: ") + l.DPO(5));
            en(10, T + 4 * h, QStringLiteral("JUSTIFICACIÓN: ") + l.DPO(6));
        }

        // The footers go together, with the safety text, onto one sheet.
        const float A = Entero(T + 5 * h);
        AsignaFuente(Objeto, Fuente, 8, false, false);
        // K is the height of a safety row, so the 8 point font is set just to measure it and the
        // 10 point font put back for the footer rows.
        const float K = float(Objeto.TextHeight(QStringLiteral("P")));
        AsignaFuente(Objeto, Fuente, 10, false, false);
        const float observaciones = A + (Salida == QLatin1String("Imprimir") ? 8 : 7.5f) * h;
        // Must match what is drawn below. The ten safety rows stand at S + K to S + 10 * K, with S
        // the rounded observaciones, so the last one ends at S + 11 * K.
        const float fin = Modo == 3 ? A + 18 * h : Entero(observaciones) + 11 * K;
        if (!hojas.Cabe(fin))
            hojas.Nueva(A);

        en(10, A + h, QStringLiteral("Observaciones: ") + dato(12));
        en(10, A + 3 * h, QStringLiteral("ASESOR: ") + (blanca || asesorNulo ? QString() : asesor));
        en(10, A + 4 * h,
           QStringLiteral("Nº Registro: ") + (blanca || asesorNulo || asesor.isEmpty() ? QString() : Agenda(BD, asesor, 2, "DATO16")));
        en(10, A + 5 * h, QStringLiteral("Firma: "));

        if (Modo != 3) {
            en(W / 2, A + 3 * h, QStringLiteral("RESPONSABLE DE LA APLICACIÓN - NIF: "));
            en(W / 2, A + 5 * h, QStringLiteral("Firma: "));
            en(10, observaciones, QStringLiteral("OBSERVACIONES"));
            const float S = Entero(observaciones);
            AsignaFuente(Objeto, Fuente, 8, false, false);
            const QStringList seguridad = TextoSeguridadOrden();
            for (int k = 1; k <= seguridad.size(); ++k)
                en(10, S + float(k) * K, seguridad.at(k - 1));
        } else {
            en(10, A + 7 * h + 2, QStringLiteral("APLICACIÓN"));
            // The box starts half a row under R and is 11 rows tall, so the rows from A + 9 * h to
            // A + 17 * h stand inside it.
            const float R = Entero(A + 8 * h);
            Rectangulo(Objeto, 6, hojas.Y(R + h / 2), U - 10, Entero(11 * h));
            // The year is added to the converted day as its last two digits, 2024 as "24".
            en(10, A + 9 * h,
               QStringLiteral("FECHA APLICACIÓN: ") + DiaJulAFecha(Djul, AnioA) + QLatin1Char('/')
                   + QString::number(AnioA).right(2));
            // Field 20 serves twice: its first five characters are the finishing time, left out
            // when blank, and the whole field goes to TextoMeteo for the weather text.
            const QString fin20 = dato(20).left(5).trimmed();
            en(W / 2, A + 9 * h,
               QStringLiteral("HORA INICIO: ") + dato(10)
                   + (fin20.isEmpty() ? QString() : QStringLiteral(" / finalización: ") + fin20));
            en(10, A + 10 * h, QStringLiteral("CONDICIONES: ") + dato(11));
            en(W / 2, A + 10 * h, TextoMeteo(dato(20)));
            en(10, A + 11 * h, QStringLiteral("EMPRESA APLIC: ") + dato(7));
            en(10, A + 12 * h,
               QStringLiteral("USUARIO PROFESIONAL: ")
                   + (aplicador.trimmed().isEmpty()
                          ? QString()
                          : aplicador + QStringLiteral("   NIF: ") + nifAplicador + QStringLiteral("    NºReg: ")
                                + Agenda(BD, aplicador, 9, "DATO16") + QLatin1Char(' ')));
            en(10, A + 13 * h, QStringLiteral("TIPO MAQUINARIA: ") + dato(5));
            en(10, A + 14 * h, QStringLiteral("MARCA/MODELO/Identif: ") + dato(6));
            en(W / 2, A + 15 * h, QStringLiteral("RESPONSABLE DE LA APLICACIÓN / NIF: "));
            en(W / 2, A + 17 * h, QStringLiteral("Firma: "));
        }
    } catch (const std::exception &) {
        // What was drawn stays; the caller ends the document.
    }
    // After a failure this is the number of sheets begun so far, so the caller can still close the
    // document properly.
    return hojas.Cuenta();
}
