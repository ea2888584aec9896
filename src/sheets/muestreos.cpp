/*
 * Turns a sampling type's layout rows into value boxes, filters and checks what is typed in them,
 * and computes and stores the results. LeeDisenoMuestreo reads the rows into a DisenoMuestreo,
 * whose relation codes then steer three things: the marks that change together, the comparison
 * with another datum, and the derived value. A relation code names a datum in its first three
 * characters; what follows is a comparison sign or a derivation code. Catalogues, thresholds and
 * the parcel shown come from Globales. The current row of the Recordset is the open sampling, so
 * it must be positioned before values are read, saved or accumulated.
 */
#include "muestreos.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/etiquetaparcela.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "model/sumasmuestreos.h"
#include "platform/fallos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// ---- Colours

int NumeroColor(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// ---- Type options

std::vector<OpcionMuestreo> OpcionesMuestreo(int &AltoMarco)
{
    constexpr int izquierda = 30, arriba = 240, ancho = 2655, alto = 285;
    const int tipos = Globales::NumTiposRegistro[3];
    std::vector<OpcionMuestreo> opciones;
    for (int i = 1; i <= MaxOpcionesMuestreo; ++i) {
        OpcionMuestreo o;
        o.indice = i;
        o.ancho = ancho;
        o.alto = alto;
        if (i <= 12) {
            o.arriba = arriba + alto * (i - 1);
            o.izquierda = izquierda;
        } else {
            // The second column restarts at the top: option 13 stands at 240, beside option 1,
            // with its left at 30 + 2655 = 2685.
            o.arriba = arriba + alto * (i - 13);
            o.izquierda = izquierda + ancho;
        }
        // Both limits are needed: the type count can differ from the catalogue's size, and
        // indexing past the vector is undefined. Element 0 of the catalogue is not used, so option
        // i is element i. An option past either limit keeps its defaults: disabled, with no text.
        if (i <= tipos && size_t(i) < Globales::CatalogoMuestreos.size()) {
            o.habilitada = true;
            o.texto = Globales::CatalogoMuestreos[size_t(i)][1];
            o.color = NumeroColor(Globales::CatalogoMuestreos[size_t(i)][3]);
        }
        opciones.push_back(o);
    }
    // Element 11 is option 12, the lowest of the first column: 240 + 285 * 11 = 3375, so the frame
    // is 3375 + 285 + 15 = 3675 high.
    AltoMarco = opciones[11].arriba + alto + 15;
    return opciones;
}

std::vector<bool> TiposConMuestreos(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                                    const QString &CodParc)
{
    std::vector<bool> r;
    const int tipos = Globales::NumTiposRegistro[3];
    for (int i = 1; i <= tipos && size_t(i) < Globales::CatalogoMuestreos.size(); ++i) {
        bool hay = false;
        // The try stands inside the loop so that an error on one type does not stop the query for
        // the next ones.
        try {
            hay = CuentaMuestreosDia(BD, CodProv, CodTerm, Campania, CodParc, Globales::CatalogoMuestreos[size_t(i)][0],
                                     0)
                  != 0;
        } catch (const std::exception &) {
            AnotaFallo();
        }
        // One element is added per type even after an error, so element i - 1 of the result
        // belongs to type i.
        r.push_back(hay);
    }
    return r;
}

// ---- Rows of a type

QVariant DisenoMuestreo::ValorMax(short dato) const
{
    // Datum 0 is refused because element 0 is only a filler; a number outside the list gives a
    // Null value instead of an invalid access.
    return dato > 0 && size_t(dato) < valorMax.size() ? valorMax[size_t(dato)] : QVariant();
}

QString DisenoMuestreo::Relacion(short dato) const
{
    return dato > 0 && size_t(dato) < relacion.size() ? relacion[size_t(dato)] : QString();
}

const DatoMuestreo *DisenoMuestreo::Dato(short numero) const
{
    // The pointer returned points into datos, so it holds only while the layout lives and the
    // vector is not changed. With a repeated number the first row read wins.
    for (const DatoMuestreo &d : datos)
        if (d.numero == numero)
            return &d;
    return nullptr;
}

DisenoMuestreo LeeDisenoMuestreo(BDatos &BDAux, const QString &Tipo, short Cultivo, const QString &Especie)
{
    DisenoMuestreo d;
    d.tipo = Tipo;
    Recordset rs = BDAux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ")
                                    + TextoSQL(Tipo) + QStringLiteral(" ORDER BY NORDEN "));
    // The two limit lists get one element more than there are rows so that a datum's number is its
    // index. This assumes numbers no higher than the row count; line by line, the loop below drops
    // the limits of a higher one.
    const int filas = rs.RecordCount();
    d.valorMax.assign(size_t(filas) + 1, QVariant());
    d.relacion.assign(size_t(filas) + 1, QString());
    const QString columna = Cultivo == 19 && Especie == QLatin1String("Colza") && Tipo == QLatin1String("F")
                                ? QStringLiteral("DESCDATO2")
                                : QStringLiteral("DESCDATO");
    const bool conRelacion = Cultivo == 2 || Cultivo == 8 || Cultivo == 14;
    for (; !rs.Eof(); rs.MoveNext()) {
        DatoMuestreo dato;
        // "F03" gives 3. A code that does not end in a number gives 0, which gets no limits and no
        // place in the tab order.
        dato.numero = short(rs.Text(QStringLiteral("CODDATO")).right(2).toInt());
        dato.orden = short(rs.Field(QStringLiteral("NORDEN")).toInt());
        dato.titulo = QLatin1Char(' ') + rs.Text(columna);
        dato.comentario = rs.Text(QStringLiteral("COMENTARIO"));
        // A row with an order below 1 is still added to datos, so Dato() finds it, but it takes no
        // part in the first and last datum and its limits are not read.
        if (dato.orden >= 1) {
            if (dato.orden == 1)
                d.primerDato = dato.numero;
            d.ultimoDato = std::max(d.ultimoDato, dato.numero);
            // With 8 rows, a datum numbered 9 keeps its caption but gets neither maximum nor
            // relation, because the lists end at index 8.
            if (dato.numero >= 1 && dato.numero <= filas) {
                d.valorMax[size_t(dato.numero)] = rs.Field(QStringLiteral("VALORMAX"));
                const QString rel = rs.Text(QStringLiteral("RELACION"));
                if (conRelacion && !rel.isEmpty())
                    d.relacion[size_t(dato.numero)] = rel;
            }
        }
        d.datos.push_back(dato);
    }
    return d;
}

// ---- Kinds of type

bool EsAlgodonD(short Cultivo, const QString &Tipo)
{
    return Cultivo == 0 && Tipo == QLatin1String("D");
}

bool EsEstadoFenol(short Cultivo, const QString &Tipo, short Dato, short NumEstadosFenol)
{
    // Stages take the lowest data numbers of the type: with 8 stages, datum 8 is one and datum 9
    // is an ordinary value.
    return Tipo == QLatin1String("F") && Cultivo != 0 && Dato <= NumEstadosFenol;
}

// ---- Rows of a type

CampoHoja CampoMuestreo(const DatoMuestreo &Dato)
{
    // The line comes from the order and the identity from the number, and the two may differ:
    // datum 7 with order 3 stands at 690 + 2 * 240 = 1170.
    const int arriba = ArribaFilaMuestreo(Dato.orden);
    CampoHoja campo;
    campo.Dato = campo.Etiqueta = Dato.numero;
    campo.Fila = Dato.orden;
    campo.Titulo = Dato.titulo;
    campo.RectEtiqueta = QRect(195, arriba, 4770, 255);
    campo.RectValor = QRect(4980, arriba, 1290, 255);
    campo.Visible = true;
    campo.Cursor = CursorCampo::Escrit;
    campo.Bloqueado = false;
    return campo;
}

std::vector<short> OrdenTabMuestreo(const DisenoMuestreo &Diseno, short Max)
{
    std::vector<short> orden;
    for (const DatoMuestreo &d : Diseno.datos)
        if (d.numero >= 1 && d.numero <= Max && d.orden >= 1)
            orden.push_back(d.numero);
    // Dato() cannot return null here, since each number in the list was taken from the same
    // layout. The stable sort keeps data of equal order as they were read.
    std::stable_sort(orden.begin(), orden.end(),
                     [&Diseno](short x, short y) { return Diseno.Dato(x)->orden < Diseno.Dato(y)->orden; });
    return orden;
}

// ---- Data marks

std::vector<short> LeeMarcasMuestreo(BDatos &BD, const QString &Tipo)
{
    std::vector<short> r;
    try {
        // The asterisk is the database's wildcard: for type "F" the pattern "F*" takes the codes
        // that begin with F. If the reading fails halfway, the marks gathered so far are returned.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM X_MUESTREOS WHERE CODDATO LIKE ")
                                     + TextoSQL(Tipo + QLatin1Char('*')) + QStringLiteral(" AND SELECC = 1"));
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(short(rs.Text(QStringLiteral("CODDATO")).right(2).toInt()));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

std::vector<short> DatosMarcaConjunta(short Cultivo, const QString &Tipo, short Dato, short NumEstadosFenol)
{
    std::vector<short> r;
    short desde = Dato, hasta = Dato;
    // Cotton type "D" with datum 4 gives 1 to 10, but datum 11 gives only 11. For a stage the
    // range runs from 1 to the number of stages, whichever stage was clicked.
    if (EsAlgodonD(Cultivo, Tipo) && Dato <= 10) {
        desde = 1;
        hasta = 10;
    } else if (EsEstadoFenol(Cultivo, Tipo, Dato, NumEstadosFenol)) {
        desde = 1;
        hasta = NumEstadosFenol;
    }
    for (short j = desde; j <= hasta; ++j)
        r.push_back(j);
    return r;
}

QString CodigoDato(const QString &Tipo, short Dato)
{
    return Tipo + RellenaCeros(Dato, 2);
}

void GuardaMarca(BDatos &BD, const QString &CodDato, bool Elegido)
{
    BD.Ejecutar(QStringLiteral("UPDATE X_MUESTREOS set X_MUESTREOS.SELECC = ") + NumeroSQL(Elegido ? 1 : 0)
                + QStringLiteral(" WHERE X_MUESTREOS.CODDATO = ") + TextoSQL(CodDato) + QLatin1Char(' '));
}

short DatoRelacionado(const QString &Relacion)
{
    bool ok = false;
    // "F07D50" gives 7. The length is tested as well because "F7" would also convert to 7 although
    // its number lacks a digit; it gives 0.
    const int n = Relacion.mid(1, 2).toInt(&ok);
    return ok && Relacion.size() >= 3 ? short(n) : 0;
}

std::vector<std::pair<short, QString>> MarcasDeDato(short Cultivo, const DisenoMuestreo &Diseno, short Dato,
                                                    short NumEstadosFenol)
{
    std::vector<std::pair<short, QString>> r;
    for (short j : DatosMarcaConjunta(Cultivo, Diseno.tipo, Dato, NumEstadosFenol))
        r.emplace_back(j, CodigoDato(Diseno.tipo, j));
    const QString relacion = Diseno.Relacion(Dato);
    const short otro = DatoRelacionado(relacion);
    // The related mark is stored under the code written in the relation itself, its first three
    // characters, and not under one rebuilt from the layout's type.
    if (!relacion.isEmpty() && otro > 0)
        r.emplace_back(otro, relacion.left(3));
    return r;
}

// ---- Record lists

QString TextoEntradaMuestreo(int Posicion, int Total, int DiaJes)
{
    return QStringLiteral("Nº ") + RellenaCeros(short(Posicion), 4) + QLatin1Char('/') + QString::number(Total)
           + QStringLiteral(" Fecha ") + FechaDeDiaJes(DiaJes, 1);
}

Recordset AbreMuestreos(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                        const QString &CodParc, const QString &Tipo, bool Actualizable)
{
    // The order by DIAJES is what ties the list to the rows: EntradasMuestreos numbers its entries
    // in this same order.
    const QString sql = QStringLiteral("SELECT * FROM D_MUESTREOS ")
                        + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc)
                        + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                        + QStringLiteral("  ORDER BY DIAJES ASC");
    return Actualizable ? BD.AbreDynamic(sql) : BD.AbreStatic(sql);
}

QStringList EntradasMuestreos(Recordset &rs)
{
    QStringList r;
    // Both ends are true at once only when the set has no rows; MoveFirst below needs at least
    // one.
    if (rs.Eof() && rs.Bof())
        return r;
    const int total = rs.RecordCount();
    int n = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        r << TextoEntradaMuestreo(++n, total, rs.Field(QStringLiteral("DIAJES")).toInt());
    // The walk ends past the last row, where there is no current row to read or edit, so the set
    // is put back on the first one.
    rs.MoveFirst();
    return r;
}

bool PosicionaMuestreo(Recordset &rs, int Posicion)
{
    // A set that has rows but no current one is first put on its first row. This gives position -1
    // a row to stay on, and leaves a valid row if the move below fails.
    if (!rs.IsOpen() || rs.Eof() || rs.Bof()) {
        if (!rs.IsOpen() || rs.RecordCount() == 0)
            return false;
        rs.MoveFirst();
    }
    try {
        if (Posicion != -1)
            rs.SetAbsolutePosition(Posicion);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // The answer is true even when the requested position failed, because rs still stands on a
    // row; the caller cannot tell from it that the position was reached.
    return true;
}

QString TextoDatoMuestreo(const Recordset &rs, short Dato)
{
    // Any error, such as a missing column or no current row, gives an empty text and is not noted,
    // unlike in TextoDatoParcela.
    try {
        return TextoValor(rs.Field(QStringLiteral("DATO") + QString::number(Dato)));
    } catch (const std::exception &) {
        return QString();
    }
}

// ---- Entry of a value

float UmbralAviso(short Dato)
{
    return Dato >= 0 && size_t(Dato) < Globales::UmbralesAviso.size() ? Globales::UmbralesAviso[size_t(Dato)] : 0.0f;
}

ValorMostrado MuestraValor(short Dato, const QString &Texto)
{
    const float umbral = UmbralAviso(Dato);
    // A threshold of 0 means none, and without that test every positive number would be
    // highlighted. The value is narrowed to float to match the threshold: 0.7 in double precision
    // is greater than 0.7f, so a value equal to its limit would otherwise count as above it.
    return {TextoAlineado(Texto), EsNumerico(Texto) && umbral > 0 && float(NumeroDeTexto(Texto)) > umbral};
}

RespuestaTecla TeclaValorMuestreo(int Tecla, const QString &Texto, bool SinMuestreos, bool Algodon,
                                  const QString &TextoCaja, const QString &SepDecimal)
{
    // Qt gives a text for Delete and Tab too, so they are excluded by key code to count as editing
    // and navigation. Backspace, escape and Enter also carry a text and remain included.
    const bool conTexto = !Texto.isEmpty() && Tecla != Qt::Key_Delete && Tecla != Qt::Key_Tab
                          && Tecla != Qt::Key_Backtab;
    // This must come before the movement keys: without an open sampling the arrows and Enter give
    // the warning too, while Tab, Delete and the left and right arrows still pass.
    if (SinMuestreos && (conTexto || Tecla == Qt::Key_Up || Tecla == Qt::Key_Down))
        return {AccionTecla::AvisoSinMuestreos, QChar()};
    // Enter moves down like the Down arrow. It is answered here, before the character filter and
    // the cotton rule could drop it or pass it to the box.
    if (Tecla == Qt::Key_Down || Tecla == Qt::Key_Up || Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
        return {Tecla == Qt::Key_Up ? AccionTecla::Anterior : AccionTecla::Siguiente, QChar()};
    if (!conTexto)
        return {AccionTecla::Pasa, QChar()};  // navigation and editing keys reach the box
    if (Algodon)
        return {AccionTecla::Descarta, QChar()};
    const QChar recibe = FiltraTeclaMuestreo(TextoCaja, Texto.at(0), SepDecimal);
    if (recibe.isNull())
        return {AccionTecla::Descarta, QChar()};
    if (recibe == Texto.at(0))
        return {AccionTecla::Pasa, QChar()};
    // Only a replaced decimal separator gets here: with "," as SepDecimal, typing "." puts "," in
    // the box.
    return {AccionTecla::Inserta, recibe};
}

QChar FiltraTeclaMuestreo(const QString &Texto, QChar Tecla, const QString &SepDecimal)
{
    const char16_t c = Tecla.unicode();
    // The length is that of the text before the key: the seventh character is accepted and the
    // eighth refused. A separator already typed counts as one of the seven.
    if (c >= u'0' && c <= u'9')
        return Texto.size() < 7 ? Tecla : QChar();
    if (c == 8 || c == 27 || c == 13)
        return Tecla;
    // Either key stands for the decimal separator, whichever the system uses. A second one is
    // refused, and so are both keys when no separator is given.
    if (c == u',' || c == u'.') {
        if (SepDecimal.isEmpty() || Texto.contains(SepDecimal))
            return QChar();
        return SepDecimal.at(0);
    }
    return QChar();
}

ComprobacionValor CompruebaValorMuestreo(const QString &Texto, const QString &Titulo, float Umbral, bool Resaltada,
                                         const QString &Relacion, const QString &TextoOtro,
                                         const QString &TituloOtro)
{
    ComprobacionValor r;
    // A text that is not a number is not checked; the normal background removes the highlight an
    // earlier value may have left.
    if (!EsNumerico(Texto)) {
        r.fondo = FondoValor::Normal;
        return r;
    }
    const float v = float(NumeroDeTexto(Texto));
    const QString maximo = QStringLiteral("El valor excede el máximo para el dato");
    // The limits of the caption come before the threshold, which is not looked at once they refuse
    // a value. They are exclusive: 100 is accepted under "%" and 101 refused.
    if ((v > 3 && Titulo.contains(QLatin1String("Nivel (0-3)"))) || (v > 100 && Titulo.contains(QLatin1Char('%')))) {
        r.mensajes << maximo;
        r.vaciar = r.enfocar = true;
    } else if (Umbral > 0) {
        // With a threshold of 20, 25 is kept, highlighted and warned about; with a threshold of 3,
        // 4 is refused. As the check runs at each key release, the message is left out while the
        // box is already highlighted, or it would return with each further digit.
        if (v > Umbral && Umbral > 5) {
            if (!Resaltada)
                r.mensajes << QStringLiteral("El valor excede el máximo habitual = ") + TextoNumero(Umbral);
            r.fondo = FondoValor::Resaltado;
            r.enfocar = true;
        } else if (v > Umbral) {
            r.mensajes << maximo;
            r.vaciar = r.enfocar = true;
        } else {
            r.fondo = FondoValor::Normal;
        }
    }
    // The fourth character of the relation is the comparison sign; a derivation code has another
    // character there and skips this part. This check runs even after a refusal above, so one
    // value can give two messages.
    const QChar signo = Relacion.size() >= 4 ? Relacion.at(3) : QChar();
    if (signo == QLatin1Char('<') || signo == QLatin1Char('>')) {
        // A related box without a number counts as 0, so under ">" a positive value is refused
        // until that box is filled. With 10 there, 12 is refused and 10 accepted.
        const float otro = EsNumerico(TextoOtro) ? float(NumeroDeTexto(TextoOtro)) : 0.0f;
        if (signo == QLatin1Char('>') && v > otro) {
            r.mensajes << QStringLiteral("El valor no puede ser mayor que ") + TituloOtro;
            r.vaciar = r.enfocar = true;
        } else {
            r.fondo = FondoValor::Normal;
        }
    }
    return r;
}

bool TeclaRecalcula(int TeclaQt)
{
    // Key codes 8 and from 46 up of the original keyboard: backspace,
    // delete, digits, letters, the numeric pad and punctuation.
    if (TeclaQt == Qt::Key_Backspace || TeclaQt == Qt::Key_Delete)
        return true;
    if (TeclaQt >= Qt::Key_Exclam && TeclaQt <= Qt::Key_AsciiTilde)
        return TeclaQt != Qt::Key_Space;
    // The Latin-1 keys, such as "Ñ" and the accented letters, lie in this range. Qt's codes for
    // arrows, function keys and modifiers are far above it and end in false.
    if (TeclaQt >= Qt::Key_nobreakspace && TeclaQt <= Qt::Key_ydiaeresis)
        return true;
    return false;
}

// ---- Derived values

CodigoDerivacion LeeCodigoDerivacion(const QString &Relacion)
{
    CodigoDerivacion c;
    // Characters 4 to 6 carry the derivation: "F05D50" has target 5 and class D50; "F05P12" has
    // target 5, class P and parcel datum 12.
    const QString codigo = Relacion.mid(3, 3);
    const QChar signo = Relacion.size() >= 4 ? Relacion.at(3) : QChar();
    // Comparison signs belong to CompruebaValorMuestreo and derive nothing, so they give class
    // Ninguna with target 0.
    if (Relacion.isEmpty() || codigo == QLatin1String("000") || signo == QLatin1Char('<')
        || signo == QLatin1Char('>'))
        return c;
    c.destino = DatoRelacionado(Relacion);
    // The whole codes are compared before the single letters: "A00" also begins with "A" and would
    // otherwise be taken for a division by parcel datum 0.
    if (codigo == QLatin1String("D50"))
        c.clase = ClaseDerivacion::D50;
    else if (codigo == QLatin1String("X50"))
        c.clase = ClaseDerivacion::X50;
    else if (codigo == QLatin1String("A00"))
        c.clase = ClaseDerivacion::Acumulado;
    else if (signo == QLatin1Char('P') || signo == QLatin1Char('H') || signo == QLatin1Char('S')
             || signo == QLatin1Char('A')) {
        c.clase = signo == QLatin1Char('P')   ? ClaseDerivacion::P
                  : signo == QLatin1Char('H') ? ClaseDerivacion::H
                  : signo == QLatin1Char('S') ? ClaseDerivacion::S
                                              : ClaseDerivacion::A;
        c.datoParcela = short(Relacion.mid(4, 2).toInt());
    } else {
        // This also takes a relation that ends after its datum, such as "F05": the target is known
        // but there is no formula, and CalculaDerivado only asks for the target's text to be
        // formatted again.
        c.clase = ClaseDerivacion::Otra;
    }
    return c;
}

namespace {

QString textoResultado(float valor)
{
    return TextoNumero(RedondeaPar(valor, 2));
}

} // namespace

Derivado CalculaDerivado(const QString &Relacion, const QString &TextoOrigen,
                         const std::function<QString(short)> &DatoParcela)
{
    Derivado r;
    const CodigoDerivacion c = LeeCodigoDerivacion(Relacion);
    // The running total needs the record set, which this function does not have; CalculaElaborado
    // answers that class before calling here.
    if (c.clase == ClaseDerivacion::Ninguna || c.clase == ClaseDerivacion::Acumulado || c.destino < 1)
        return r;
    r.destino = c.destino;
    // An empty source must empty the target, not set it to 0. A text that is neither empty nor a
    // number does count as 0 below.
    if (TextoOrigen.trimmed().isEmpty()) {
        r.accion = Derivado::Vacia;
        return r;
    }
    const float v = EsNumerico(TextoOrigen) ? float(NumeroDeTexto(TextoOrigen)) : 0.0f;
    float resultado = 0;
    switch (c.clase) {
    case ClaseDerivacion::D50:
        resultado = v / 50.0f;
        break;
    case ClaseDerivacion::X50:
        resultado = v * 50.0f;
        break;
    case ClaseDerivacion::P:
    case ClaseDerivacion::H:
    case ClaseDerivacion::S:
    case ClaseDerivacion::A: {
        // An empty std::function throws when called, so without a supplier the parcel datum is
        // taken as an empty text.
        const QString parcela = DatoParcela ? DatoParcela(c.datoParcela) : QString();
        if (!EsNumerico(parcela)) {
            r.accion = Derivado::Reformatea;
            return r;
        }
        const float p = float(NumeroDeTexto(parcela));
        // Only S and A divide by the parcel datum; with P and H a 0 is an ordinary factor and
        // gives 0.
        if ((c.clase == ClaseDerivacion::S || c.clase == ClaseDerivacion::A) && p == 0.0f) {
            r.accion = Derivado::Nada;  // a division by zero stops the routine
            return r;
        }
        // With v = 30 and p = 200: P gives 60, H gives 6000, S gives 15 and A gives 0.15.
        resultado = c.clase == ClaseDerivacion::P   ? v / 100.0f * p
                    : c.clase == ClaseDerivacion::H ? v * p
                    : c.clase == ClaseDerivacion::S ? v * 100.0f / p
                                                    : v / p;
        break;
    }
    default:
        r.accion = Derivado::Reformatea;
        return r;
    }
    // A product too large for single precision becomes infinite; the target then stays as it is
    // instead of showing it.
    if (!std::isfinite(resultado))
        return Derivado{Derivado::Nada, c.destino, QString()};
    r.accion = Derivado::Fija;
    r.texto = textoResultado(resultado);
    return r;
}

QString TotalAcumulado(Recordset &rs, short Origen, short Destino)
{
    if (rs.Eof() || rs.Bof())
        return QStringLiteral("-1");
    // The accumulation moves through the set, so the row and its day are taken beforehand;
    // afterwards the current row may be another one.
    const int marca = rs.Bookmark();
    const int diaJes = rs.Field(QStringLiteral("DIAJES")).toInt();
    const float total = AcumulaDatoMuestreos(rs, Origen, Destino, diaJes);
    try {
        // A row left in edit mode by the accumulation is released before the move back, so that
        // its pending change is not carried along.
        if (rs.EditMode() != Recordset::SinEdicion)
            rs.CancelUpdate();
        rs.SetBookmark(marca);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return TextoNumero(total);
}

QString TextoAlineado(const QString &Texto, bool *Ok)
{
    // Ok is set at the start so that the caller's variable has a value on both paths. On failure
    // the text comes back as it was given, untrimmed.
    if (Ok)
        *Ok = true;
    try {
        return FormateaNumeroAlineado(Texto.trimmed(), 32);
    } catch (const std::exception &) {
        if (Ok)
            *Ok = false;
        return Texto;
    }
}

ValorElaborado CalculaElaborado(Recordset &rs, const QString &Relacion, short Dato, const QString &TextoOrigen,
                                const QString &TextoDestino, const QStringList &Textos, short NumDatos,
                                const std::function<QString(short)> &DatoParcela)
{
    const CodigoDerivacion codigo = LeeCodigoDerivacion(Relacion);
    ValorElaborado r;
    bool ok = true;
    if (codigo.clase == ClaseDerivacion::Acumulado) {
        try {
            // The total is computed from the stored rows and not from the boxes, so the value just
            // typed must be saved first or the total would miss it.
            GuardaMuestreo(rs, Textos, NumDatos);
        } catch (const std::exception &) {
            // GuardaMuestreo leaves the row in edit mode when it fails; the edit is cancelled here
            // and r, still Nada, leaves the box alone.
            Tolera([&] { rs.CancelUpdate(); });
            return r;
        }
        r.texto = TextoAlineado(TotalAcumulado(rs, Dato, codigo.destino), &ok);
        r.accion = ok ? ValorElaborado::Pon : ValorElaborado::Nada;
        return r;
    }
    const Derivado d = CalculaDerivado(Relacion, TextoOrigen, DatoParcela);
    switch (d.accion) {
    case Derivado::Nada: return r;
    case Derivado::Vacia: r.accion = ValorElaborado::Vacia; return r;
    case Derivado::Fija: r.texto = TextoAlineado(d.texto, &ok); break;
    case Derivado::Reformatea: r.texto = TextoAlineado(TextoDestino, &ok); break;
    }
    // Only Fija and Reformatea reach this line, the first with the computed text and the second
    // with the box's own text.
    r.accion = ok ? ValorElaborado::Pon : ValorElaborado::Nada;
    return r;
}

QString TextoDatoParcela(short n)
{
    try {
        // The pointer is tested because no parcel may be loaded. The function has the form that
        // CalculaDerivado expects of DatoParcela.
        if (Globales::RecDParc)
            return TextoValor(Globales::RecDParc->Field(QStringLiteral("DATO") + QString::number(n)));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return QString();
}

// ---- Saving

void GuardaMuestreo(Recordset &rs, const QStringList &Textos, short NumDatos)
{
    if (rs.Eof() || rs.Bof())
        return;
    rs.Edit();
    for (short i = 1; i <= NumDatos; ++i) {
        // Texts missing at the end of the list count as empty: with 3 texts and NumDatos 5, DATO4
        // and DATO5 are set to Null.
        const QString t = i <= Textos.size() ? Textos.at(i - 1).trimmed() : QString();
        const QString columna = QStringLiteral("DATO") + QString::number(i);
        bool ok = false;
        const double n = NumeroDeTexto(t, &ok);
        // The empty text is tested before the conversion result, so that a cleared box is stored
        // as Null whatever the conversion says of it.
        if (t.isEmpty())
            rs.SetField(columna, QVariant());
        else if (ok)
            rs.SetField(columna, n);
        else
            rs.SetField(columna, t);
    }
    rs.Update();
}

// ---- Phenology and the cotton choice

QString CadenaEstadosFenol(const QStringList &TextosEstados)
{
    QString r;
    for (const QString &t : TextosEstados) {
        const QString s = t.trimmed();
        // Each stage takes exactly one character, so that its position is its number: "1", "" and
        // "2" give "102". A longer text keeps only its first character.
        r += s > QLatin1String("0") ? s.at(0) : QLatin1Char('0');
    }
    return r;
}

QStringList TextosDeCadenaFenol(const QString &Cadena)
{
    QStringList r;
    // The reverse of CadenaEstadosFenol: "102" gives "1", "" and "2". A stage typed as "0"
    // therefore comes back empty.
    for (QChar c : Cadena)
        r << (c > QLatin1Char('0') ? QString(c) : QString());
    return r;
}

QString ModoFenologia()
{
    // An empty field name means there is no such column to read, so it is tested before the parcel
    // is asked for it.
    if (!Globales::CampoCodVORN.isEmpty() && !TextoParcelaActual(Globales::CampoCodVORN).isEmpty())
        return QStringLiteral("VORN");
    return QString();
}

std::pair<short, short> GrupoAlgodon(short Dato)
{
    // The two groups exclude values only within themselves, so one datum of each can hold "1"; for
    // the marks, DatosMarcaConjunta treats 1 to 10 as one group.
    return Dato < 7 ? std::pair<short, short>{1, 6} : std::pair<short, short>{7, 10};
}

QString LeyendaFenologia(short Indice, short Cultivo)
{
    if (Indice != 1 || Cultivo == 0 || Cultivo == 5)
        return QString();
    QString t = QStringLiteral("Para cada ESTADO: valor 1 = presencia; ");
    if (Cultivo != 3)
        t += QStringLiteral("valor 2 = Estado + abundante");
    return t;
}

// ---- Associated parcel

ParcelaAsociadaMuestreos LeeParcelaAsociadaMuestreos(const QString &Texto)
{
    ParcelaAsociadaMuestreos p;
    if (Texto.trimmed().isEmpty()) {
        p.etiqueta = QStringLiteral(" Sin Parc. asociada muestreos");
    } else if (Texto.startsWith(QLatin1Char('('))) {
        p.estado = -1;
        p.etiqueta = QStringLiteral(" Parcela de Referencia");
    } else if (Texto.contains(QLatin1String("--"))) {
        // estado stays 0 here, so the parcel counts as having no associated one until the user
        // chooses again.
        p.reelegir = true;
        p.etiqueta = QStringLiteral(" Sin Parc. asociada muestreos");
    } else {
        // Positions count from 0: the name fills 0 to 20, the hyphens stand at 23 and 27, and the
        // parcel runs from 28 to the end. After the name, "12-345-6" gives "12", "345" and "6". A
        // text that ends earlier gives empty codes.
        p.codProv = Texto.mid(21, 2);
        p.codTerm = Texto.mid(24, 3);
        p.codParc = Texto.mid(28);
        p.id = Texto.left(21).trimmed();
        p.estado = 1;
        p.etiqueta = EtiquetaParcela(p.codParc, p.id);
    }
    return p;
}

QString TextoParcelaAsociada()
{
    return Globales::CampoParcAsocMuestreo.isEmpty() ? QString()
                                                     : TextoParcelaActual(Globales::CampoParcAsocMuestreo);
}

// ---- Cleonus

bool ConAcumCleonus(short Cultivo, const QString &Tipo)
{
    return Cultivo == NumeroCultivo(QStringLiteral("Remolacha")) && Tipo == QLatin1String("G");
}

MuestreadoCleonus ParcelaMuestreadaCleonus(bool Asociada, const Recordset &RecAsociada, const Recordset &Rec)
{
    MuestreadoCleonus m;
    try {
        // An associated set that is closed or has no current row falls through to the parcel's own
        // sampling, without the suffix.
        if (Asociada && RecAsociada.IsOpen() && !RecAsociada.Eof() && !RecAsociada.Bof()) {
            m.codigo = RecAsociada.Text(QStringLiteral("CODIGOPT"));
            // The suffix is set after the code is read, so a failed read leaves both empty.
            m.sufijo = QStringLiteral(" (Parc. Asociada)");
        } else if (Rec.IsOpen() && !Rec.Eof() && !Rec.Bof()) {
            m.codigo = Rec.Text(QStringLiteral("CODIGOPT"));
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return m;
}
