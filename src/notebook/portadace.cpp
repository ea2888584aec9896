/*
 * Draws the cover of a farm notebook, either as a new page of an output or on a canvas whose page
 * width the caller gives. ImprimePortadaCE begins the page, finds its width in millimetres and
 * hands over to DibujaPortadaCE, which paints the heading, then the boxes, then the texts. The
 * agenda rows are read after the boxes are drawn, and their texts are gathered in lists so that
 * each list is printed in one font. The global TipoConvenio, empty or not, picks the layout and
 * what happens on a failure.
 */
#include "portadace.h"

#include "salidace.h"

#include "core/apariencia.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/clenteagenda.h"
#include "platform/fallos.h"


using namespace Globales;

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kArial = QStringLiteral("Arial");

// The agenda entity of that type whose column Campo holds Valor; an empty
// entity when there is none.
clEnteAgenda ente(BDatos &BD, const QString &Campo, const QString &Valor, short Tipo)
{
    clEnteAgenda e;
    // An empty Valor is not looked up. When the lookup answers with an empty text a new entity is
    // returned, so nothing it may have left in e reaches the page.
    if (Valor.isEmpty() || e.LeeEnteAgenda(BD, Campo, Valor, Tipo).isEmpty())
        return clEnteAgenda();
    return e;
}

void centrado(Lienzo &S, float W, float y, const QString &texto)
{
    ImprimeCentrado(S, texto, 0, W, y);
}

struct TextoPortada {
    float x, y;
    QString texto;
};

void imprime(Lienzo &S, const QList<TextoPortada> &textos)
{
    for (const TextoPortada &t : textos)
        ImprimeEn(S, t.x, t.y, t.texto);
}

} // namespace

QString LineaCultivosCE(const QList<std::pair<QString, QString>> &Cultivos, short Anio)
{
    QStringList claves, entradas;
    // Kept across rows: one whose number does not parse takes the label of the last row that had
    // one, empty if none had. It is set before the name is checked, so a skipped row can change it
    // too. "Trigo" and "TRIGO" give one entry, with the label of the first.
    QString etiqueta;
    for (const auto &[nombre, numero] : Cultivos) {
        bool esNumero = false;
        const int n = numero.trimmed().toInt(&esNumero);
        if (esNumero)
            etiqueta = EtiquetaCampaniaCultivo(short(n), Anio);
        if (nombre.trimmed().isEmpty() || claves.contains(nombre, Qt::CaseInsensitive))
            continue;
        claves << nombre;
        entradas << nombre + QStringLiteral(" (") + etiqueta + QLatin1Char(')');
    }
    QString linea = QStringLiteral("Cultivos: ");
    for (const QString &e : std::as_const(entradas))
        linea += e + QStringLiteral(", ");
    // Removes the last ", ". With no entries it removes the ": " of the heading instead, leaving
    // just "Cultivos".
    linea.chop(2);
    return linea;
}

void ImprimePortadaCE(BDatos &BD, SalidaCE &Salida, const DatosPortadaCE &Datos)
{
    EscalaMmX = EscalaMmY = 1;
    Salida.EmpiezaPagina();
    Lienzo &S = Salida.Salida();
    S.SetScaleMode(Lienzo::Milimetros);
    float W = 0;
    if (Salida.Modo() == QLatin1String("Imp")) {
        float alto = 0, anchoUtil = 0, altoUtil = 0;
        TamanoPapel(S, W, alto, anchoUtil, altoUtil);
        // Set again because all the coordinates that follow are millimetres, whatever scale
        // TamanoPapel leaves. Only W is used of the sizes it gives.
        S.SetScaleMode(Lienzo::Milimetros);
    } else {
        W = float(S.ScaleWidth());
    }
    QFont f = S.FuenteQt();
    f.setUnderline(false);
    S.SetFuenteQt(f);
    DibujaPortadaCE(BD, S, Datos, W);
}

void DibujaPortadaCE(BDatos &BD, Lienzo &S, const DatosPortadaCE &Datos, float W)
{
    const bool convenio = !TipoConvenio.isEmpty();
    // By their use below, 3, 4, 7 and 8 are the holder, representative, adviser and certifier:
    // each is both the CODIGO looked up and the name printed. 1 is the operator's register number,
    // and 11 and 12 only decide whether RegEpa and Tolmi appear.
    const auto &dato = Datos.Datos;

    if (!Datos.Logo.isNull()) {
        // The size is in twips. A logo 3300 wide on a 297 mm page is drawn 3300 / 66 = 50 mm wide
        // with its left edge at 297 - 66 - 11 = 220, so it ends 27 mm before the paper's edge.
        const double ancho = Datos.TamanoLogo.width(), alto = Datos.TamanoLogo.height();
        S.PintaImagen(Datos.Logo, float(EnteroPar(W - ancho / 50 - 11)), 5, ancho / 66, alto / 66);
    }
    AsignaFuente(S, kArial, 17, false, false);
    centrado(S, W, 5, Datos.Titulo);
    AsignaFuente(S, kArial, 10, true, false);
    centrado(S, W, 12, Datos.Orden);
    AsignaFuente(S, kTimes, 18, false, true);
    centrado(S, W, 19, convenio ? Datos.Cuaderno : dato[3] + QStringLiteral(" / ") + dato[9]);

    // Everything below the heading is one lambda, so that the end of the function can run it with
    // or without catching its failures.
    const auto resto = [&] {
        if (convenio) {
            AsignaFuente(S, kArial, 16, false, false);
            centrado(S, W, 27,
                     CultivoBD == QLatin1String("Melocoton")
                         ? QStringLiteral("FRUTALES DE HUESO: MELOCOTONERO Y CIRUELO")
                         : QStringLiteral("CULTIVO: ") + TituloCultivo.toUpper() + QStringLiteral(" / ")
                             + Datos.Campania);
        } else {
            AsignaFuente(S, kArial, 12, false, true);
            centrado(S, W, 28, LineaCultivosCE(Datos.Cultivos, Datos.Anio));
        }

        AsignaFuente(S, kTimes, 12, false, true);
        const float hA = float(S.TextHeight(QStringLiteral("P")));
        // Box tops move down by half a text height to leave room for the captions, printed hA +
        // 0.5 above each box. With hA = 5 the second box runs from 80.5 to 102.5 and the third
        // one's caption starts at 104; a taller caption font soon makes them touch.
        const float T0 = convenio ? 40 : 50, T1 = 78 + hA / 2, T2 = 107 + hA / 2, T3 = 138 + hA / 2;
        const float T4 = convenio ? 166 + hA / 2 : 120;
        // On a 297 mm page BW is 256 and M is 150: the boxes run from 22 to 278, and the signature
        // box from the middle to that same right edge. d is the gap between the top of a box and
        // its first row.
        const float BW = float(EnteroPar(W - 41)), M = 22 + BW / 2, d = 1.4f;
        S.SetFillStyle(1);
        S.SetDrawWidth(2);
        struct Caja {
            float arriba, alto;
            QString titulo;
        };
        QList<Caja> cajas{{T0, 34, convenio ? QStringLiteral("Perteneciente a la Explotación:")
                                            : QStringLiteral("Explotación:")}};
        if (convenio)
            cajas << Caja{T1, 22, QStringLiteral("Asesor:")}
                  << Caja{T2, 24, QStringLiteral("Operador de Producción Integrada:")}
                  << Caja{T3, 24, QStringLiteral("Empresa de Certificación:")};
        for (const Caja &c : std::as_const(cajas)) {
            S.Caja(22, c.arriba, 22 + BW, c.arriba + c.alto, Qt::black);
            ImprimeEn(S, 23, c.arriba - hA - 0.5f, c.titulo);
        }
        // Holder above the line, legal representative below.
        S.SetDrawWidth(1);
        DibujaLinea(S, 22, T0 + 23, 22 + BW, T0 + 23);

        AsignaFuente(S, kTimes, 9, false, false);
        const float hB = float(S.TextHeight(QStringLiteral("P")));
        S.Caja(M, T4, M + BW / 2, T4 + 16, Qt::black);
        ImprimeEn(S, M + 2, T4 + hB / 2, QStringLiteral("Firma del titular o representante de la explotación (1)"));
        ImprimeEn(S, M + 2, T4 + 3 * hB - 2, QStringLiteral("Fecha:"));
        AsignaFuente(S, kTimes, 8, false, false);
        const float hC = float(S.TextHeight(QStringLiteral("P")));
        ImprimeEn(S, 22, T4 + 2 * hC, LeeLiteral2(QStringLiteral("FIRMARepte"), 1));
        ImprimeEn(S, 22, T4 + 3 * hC, LeeLiteral2(QStringLiteral("FIRMARepte"), 2));

        // This font is set only to be measured: the rows are printed at 9 points but spaced by 0.9
        // of the 12-point height.
        AsignaFuente(S, kTimes, 12, false, true);
        const float h = 0.9f * float(S.TextHeight(QStringLiteral("P")));
        AsignaFuente(S, kTimes, 9, false, true);
        ImprimeEn(S, 26, T0 + 3.5f * h + d + 1.5f, QStringLiteral("Representante Legal: "));

        const QString codigo = QStringLiteral("CODIGO");
        const clEnteAgenda tit = ente(BD, codigo, dato[3], 3);
        const clEnteAgenda rep = ente(BD, codigo, dato[4], 1);
        const auto direccion = [](const clEnteAgenda &e) {
            return QStringLiteral("DIRECCIÓN: ") + e.DatoAgenda(5) + QStringLiteral("  /  C.Postal: ")
                + e.DatoAgenda(12);
        };
        // Province, municipality and locality on one row; address on the
        // next; phone, fax and e-mail on another.
        const auto lugar = [](const clEnteAgenda &e, float y) {
            return QList<TextoPortada>{{26, y, QStringLiteral("PROVINCIA: ") + e.DatoAgenda(7)},
                                       {116, y, QStringLiteral("MUNICIPIO: ") + e.DatoAgenda(6)},
                                       {196, y, QStringLiteral("LOCALIDAD: ") + e.DatoAgenda(14)}};
        };
        // Leaves x = 26 free, so the adviser's "TIPO" can share the row.
        const auto contacto = [](const clEnteAgenda &e, float y) {
            return QList<TextoPortada>{{116, y, QStringLiteral("Tfno: ") + e.DatoAgenda(8)},
                                       {156, y, QStringLiteral("Fax: ") + e.DatoAgenda(10)},
                                       {196, y, QStringLiteral("Correo: ") + e.DatoAgenda(11)}};
        };
        AsignaFuente(S, kTimes, 9, false, false);
        QList<TextoPortada> textos{{116, T0 + d, QStringLiteral("CIF/NIF: ") + tit.DatoAgenda(4)}};
        textos << lugar(tit, T0 + h + d);
        textos << TextoPortada{26, T0 + 2 * h + d, direccion(tit)};
        textos << contacto(tit, T0 + 3 * h + d);
        // With h = 4.5 the representative's rows fall 24.45 and 28.95 below T0, between the
        // dividing line at 23 and the bottom of the box at 34. Changing the spacing means checking
        // both limits.
        const float yRep = T0 + 4.9f * h + d + 1;
        textos << TextoPortada{116, yRep, QStringLiteral("NIF: ") + rep.DatoAgenda(4)}
               << TextoPortada{156, yRep, QStringLiteral("Tfno: ") + rep.DatoAgenda(8)}
               << TextoPortada{196, yRep, QStringLiteral("Correo: ") + rep.DatoAgenda(11)};
        // The locality, or the municipality when there is none.
        const QString sitioRep = rep.DatoAgenda(14).isEmpty() ? rep.DatoAgenda(6) : rep.DatoAgenda(14);
        textos << TextoPortada{26, T0 + 5.9f * h + d + 1,
                               direccion(rep) + QStringLiteral("   ") + sitioRep + QStringLiteral("   ")
                                   + rep.DatoAgenda(7)};
        // Declared outside the block because its name is printed further down: the operator is
        // found by register number (DATO16), so unlike the others its name is not in the panel
        // data.
        clEnteAgenda ope;
        if (convenio) {
            const clEnteAgenda ase = ente(BD, codigo, dato[7], 2);
            ope = ente(BD, QStringLiteral("DATO16"), dato[1], 22);
            const clEnteAgenda cer = ente(BD, codigo, dato[8], 6);
            const QString cifEntidad = LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), codigo, dato[6],
                                                     QStringLiteral("TIPODATO"), QString(), 23, QStringLiteral("DATO4"));
            textos << TextoPortada{116, T1 + d, QStringLiteral("NIF: ") + ase.DatoAgenda(4)}
                   << TextoPortada{26, T1 + h + d, QStringLiteral("Nº Reg. en el ROPO: ") + ase.DatoAgenda(16)}
                   << TextoPortada{26, T1 + 2 * h + d, QStringLiteral("TIPO: ") + dato[5]};
            textos << contacto(ase, T1 + 2 * h + d);
            textos << TextoPortada{26, T1 + 3.5f * h + d, QStringLiteral("ENTIDAD (en su caso): ") + dato[6]}
                   << TextoPortada{156, T1 + 3.5f * h + d, QStringLiteral("CIF Entidad: ") + cifEntidad};
            textos << TextoPortada{116, T2 + d, QStringLiteral("CIF/NIF: ") + ope.DatoAgenda(4)}
                   << TextoPortada{26, T2 + h + d,
                                   QStringLiteral("Nº Inscripción en Registro Operadores P.I.: ") + dato[1]}
                   << TextoPortada{116, T2 + h + d, QStringLiteral("Es un API: ") + dato[2]};
            textos << lugar(ope, T2 + 2 * h + d);
            textos << TextoPortada{26, T2 + 3 * h + d, direccion(ope)};
            textos << contacto(ope, T2 + 4 * h + d);
            textos << TextoPortada{116, T3 + d, QStringLiteral("CIF/NIF: ") + cer.DatoAgenda(4)}
                   << TextoPortada{26, T3 + h + d, QStringLiteral("Nº de Inscripción: ") + cer.DatoAgenda(16)};
            textos << lugar(cer, T3 + 2 * h + d);
            textos << TextoPortada{26, T3 + 3 * h + d, direccion(cer)};
            textos << contacto(cer, T3 + 4 * h + d);
            if (!dato[11].isEmpty())
                textos << TextoPortada{156, T0 + d, Datos.RegEpa};
            if (!dato[12].isEmpty())
                textos << TextoPortada{196, T0 + d, Datos.Tolmi};
        }
        imprime(S, textos);

        AsignaFuente(S, kTimes, 9, false, true);
        // The names go in the space left free at x = 26 on the first row of each box, printed
        // apart because their font differs.
        QList<TextoPortada> nombres{{26, T0 + d, dato[3]}, {26, yRep, dato[4]}};
        if (convenio)
            nombres << TextoPortada{26, T1 + d, dato[7]} << TextoPortada{26, T2 + d, ope.DatoAgenda(1)}
                    << TextoPortada{26, T3 + d, dato[8]};
        imprime(S, nombres);
    };
    if (convenio) {
        resto();
        return;
    }
    // Integrated management draws what it can.
    try {
        // The heading is already painted and a failure there still reaches the caller. If an
        // agenda read throws here, the boxes and captions stay but no data is printed, since both
        // lists are printed only after every read.
        resto();
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
