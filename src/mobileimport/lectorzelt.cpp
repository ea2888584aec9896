/*
 * Turns the bytes of a fixed-column text export into a ModeloZELT. Lee fetches the bytes and
 * LeeContenido clears the old messages; lee then decodes, checks the SOL header and the version
 * line, and hands each further line to the reader for its three-letter type. The readers share an
 * Estado whose key maps let enclosures find producers and technicians, so those records must stand
 * earlier in the file. The caller's model is filled only after the last line, once the enclosures
 * are sorted and the parcels generated. A refusal empties that model and leaves its message in
 * m_error, while lesser remarks go to m_avisos or SuperficiesConLetras.
 */
#include "lectorzelt.h"

#include "parcelaszelt.h"

#include "core/cultivoactual.h"
#include "core/numeros.h"
#include "platform/mensajes.h"
#include "platform/textoajeno.h"
#include "workwindow/menuscultivo.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The length of each record's layout. An enclosure has none: it goes on
// with the parcel code's last piece, of any length.
constexpr int kLargoSOL = 502;
// The last field leePRO reads starts at column 227 and takes 9 characters, so the layout ends at
// 227 + 9 - 1 = 235. The other lengths follow from their readers in the same way, and a field
// added at the end of a record must raise its length or every full line is refused.
constexpr int kLargoPRO = 235;
constexpr int kLargoSER = 313;
constexpr int kLargoUHC = 57;
constexpr int kLargoPAT = 58;

// A record longer than its layout would read every later field shifted.
// A shorter one is read by position: the fields past its end are empty, as
// editors leave a record whose last fields are blank.
QString largoExcesivo(qsizetype largo, int layout)
{
    // An empty result means the line fits, which is what the callers test. A PRO line of 236
    // characters is refused, one of 100 is not.
    if (largo > layout)
        return QStringLiteral("el registro es demasiado largo: tiene %1 caracteres y debe tener %2").arg(largo).arg(layout);
    return QString();
}

// The characters from pos (1-based) for len; fewer, or none, past the end.
QString campo(const QString &linea, int pos, int len)
{
    return linea.mid(pos - 1, len);
}

// Trimming makes a field of blanks look the same as one past the end of the line, so callers need
// a single isEmpty test for both.
QString recortado(const QString &linea, int pos, int len)
{
    return campo(linea, pos, len).trimmed();
}

// A one-character sub-enclosure number gets a "0" in front.
QString dosCifras(const QString &s)
{
    // An empty number stays empty instead of becoming "0", so a missing sub-enclosure can still be
    // told from a numbered one.
    return s.size() == 1 ? QStringLiteral("0") + s : s;
}

// The whole and decimal parts read as one number with "." as the decimal
// mark: blanks are ignored, the reading stops where the number does, and no
// number gives 0. resto: what stood after the number ("" when nothing).
double valorSuperficie(const QString &entero, const QString &decimales, QString *resto = nullptr)
{
    // The mark is put in even when both parts are blank. "12" and "3450" give "12.3450"; two blank
    // fields give just ".", which the digit count below turns into 0.
    QString t = entero.trimmed() + QLatin1Char('.') + decimales.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int inicioDigitos = i;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
        ++i;
    // Digits are counted on both sides of the mark, so ".5" is a number while a lone sign or mark
    // is not.
    int digitos = i - inicioDigitos;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        const int inicioDecimales = i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        digitos += i - inicioDecimales;
    }
    // Set before the early return, so text with no digits at all is reported too. "12,5" with
    // decimals "0" becomes "12,5.0": the value is 12 and the rest is ",5.0".
    if (resto)
        *resto = t.mid(i);
    if (digitos == 0)
        return 0;
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0;
}

// Lines ended by CR LF, CR or LF; an end after the last line starts no
// further one.
QStringList lineas(const QString &texto)
{
    QStringList r;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        r << texto.mid(inicio, i - inicio);
        // CR LF has to count as one end. Taken as two it would add an empty line after each real
        // one, the version would no longer be in the second line and the line numbers in the
        // messages would be wrong.
        if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    // Keeps a last line that has no line end. Empty text gives an empty list, which lee must test
    // before it looks at the first line.
    if (inicio < n)
        r << texto.mid(inicio);
    return r;
}

bool provinciaValida(const QString &cod)
{
    // isDigit also accepts the digits of other scripts, whose codes lie above '9', hence the
    // second pair of tests. What passes is "00" to "52".
    if (cod.size() != 2 || !cod[0].isDigit() || !cod[1].isDigit() || cod[0].unicode() > '9'
        || cod[1].unicode() > '9')
        return false;
    return cod.toInt() <= 52;
}

} // namespace

// What one read builds besides the model.
struct LectorZELT::Estado {
    // The readers write only here, never into the caller's model, so a refusal halfway through
    // leaves nothing half built in it.
    ModeloZELT m;
    int linea = 0;                       // the line being read, from 1
    QString tipo;                        // its record type
    // The positions hold because the readers only append to the lists. lee may sort m.Productores
    // at the end, after the last lookup.
    QHash<QString, int> productores;     // key -> position in m.Productores
    QHash<QString, int> tecnicos;
    QSet<QString> nombres;               // producer display names, folded
    QString primerCultivo;
};

ContextoZELT ContextoZELT::Actual(const QString &Modo)
{
    ContextoZELT c;
    c.Cultivo = Globales::NoCultivoActual;
    c.Modo = Modo;
    c.Convenio = Globales::TipoConvenio;
    c.TiposAsesor = Globales::TiposAsesor;
    return c;
}

LectorZELT::LectorZELT(ContextoZELT contexto) : m_ctx(std::move(contexto)) {}

// Entries are compared with a slice of exactly five characters, so a longer version could not
// match: "2.0.10" would arrive as "2.0.1". MensajeVersion spells out the accepted range in its own
// text and has to change together with this list.
QStringList LectorZELT::VersionesAceptadas(short Cultivo)
{
    if (Cultivo == 14)
        return {QStringLiteral("1.0.5"), QStringLiteral("1.0.6")};
    return {QStringLiteral("2.0.2"), QStringLiteral("2.0.3"), QStringLiteral("2.0.4"), QStringLiteral("2.0.5"),
            QStringLiteral("2.0.6"), QStringLiteral("2.0.7"), QStringLiteral("2.0.8"), QStringLiteral("3.0.0"),
            QStringLiteral("3.0.1"), QStringLiteral("3.0.2"), QStringLiteral("3.0.3"), QStringLiteral("3.0.4")};
}

QString LectorZELT::MensajeVersion(short Cultivo)
{
    if (Cultivo == 14)
        return QStringLiteral("Esta version del Parvel solo admite ficheros del programa de solicitud de VADAD de la "
                              "versión 1.0.5 ó 1.0.6\rActualice a la nueva versión del Parvel");
    return QStringLiteral("El fichero debe ser de la versión 2.0.2 a 3.0.4");
}

bool LectorZELT::Lee(const QString &ruta, ModeloZELT &modelo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        modelo = ModeloZELT();
        m_avisos.clear();
        m_error = QStringLiteral("No se puede leer el fichero ") + ruta;
        return false;
    }
    const QByteArray contenido = f.readAll();
    // readAll returns whatever it got before a failure and does not report it, so only this test
    // keeps a partly read file from being taken as a whole one.
    if (f.error() != QFileDevice::NoError) {
        modelo = ModeloZELT();
        m_avisos.clear();
        m_error = QStringLiteral("No se puede leer el fichero ") + ruta;
        return false;
    }
    return LeeContenido(contenido, modelo);
}

bool LectorZELT::LeeContenido(const QByteArray &contenido, ModeloZELT &modelo)
{
    m_error.clear();
    m_avisos.clear();
    const bool ok = lee(contenido, modelo);
    // The model may still hold an earlier file, since lee touches it only on success; emptying it
    // keeps old data from passing for the refused file's.
    if (!ok)
        modelo = ModeloZELT();
    return ok;
}

// Gives false every time, so a reader can refuse and leave in one statement. The line number and
// record type come from e, which lee must set before it calls a reader; without a detail neither
// is shown.
bool LectorZELT::rechaza(Estado &e, const QString &detalle)
{
    m_error = QStringLiteral("La estructura del fichero no es correcta");
    if (!detalle.isEmpty())
        m_error += QStringLiteral("\rLínea ") + QString::number(e.linea) + QStringLiteral(", registro ") + e.tipo
                   + QStringLiteral(": ") + detalle;
    return false;
}

// A note for the completion message when a surface field holds more than
// a number: the reading took the number before it.
void LectorZELT::anotaSuperficie(Estado &e, const QString &entero, const QString &decimales, const QString &resto,
                                 double valor)
{
    if (resto.isEmpty())
        return;
    // The last three values go in through one arg call, so a "%4" inside the field's own text is
    // not taken for a place to fill.
    e.m.SuperficiesConLetras << QStringLiteral("Línea %1, registro %2: la superficie \"%3\" no es un número; se ha leído %4")
                                    .arg(e.linea)
                                    .arg(e.tipo, (entero.trimmed() + QLatin1Char(' ') + decimales.trimmed()).trimmed(),
                                         TextoNumero(valor));
}

bool LectorZELT::lee(const QByteArray &contenido, ModeloZELT &modelo)
{
    Estado e;
    e.primerCultivo = PrimerCultivo;
    QString texto, motivo;
    if (!TextoAjeno::Lee(contenido, texto, motivo)) {
        m_error = QStringLiteral("La estructura del fichero no es correcta\r") + motivo;
        return false;
    }
    const QStringList ls = lineas(texto);
    // The header is read outside the loop, so its line number and type are set by hand for any
    // refusal that comes before the loop.
    e.linea = 1;
    e.tipo = QStringLiteral("SOL");
    if (ls.isEmpty() || ls[0].left(3).toUpper() != QLatin1String("SOL"))
        return rechaza(e, QString());
    if (ls.size() < 2)
        return rechaza(e, QStringLiteral("falta la línea de la versión"));
    // The version stands in columns 5 to 9 of the second line. A line too short for it yields
    // fewer characters, matches no entry and gets the version message. The check comes before the
    // header's fields are read, so an unsupported file is told so first.
    if (!VersionesAceptadas(m_ctx.Cultivo).contains(campo(ls[1], 5, 5))) {
        m_error = MensajeVersion(m_ctx.Cultivo);
        return false;
    }
    // Must run before the loop: it may register the operator as producer 0000, which enclosures
    // can name and which a PRO record may then not repeat.
    if (!leeCabecera(ls[0], e))
        return false;

    // One count for EXP and PAT together, as both build the enclosure's Clave from it. An EXP, a
    // PRO and a PAT give enclosures K1 and K2.
    int fila = 0;
    for (int i = 2; i < ls.size(); ++i) {
        e.linea = i + 1;
        const QString &l = ls[i];
        const QString tipo = l.left(3).toUpper();
        e.tipo = tipo;
        bool ok = true;
        if (tipo == QLatin1String("PRO"))
            ok = leePRO(l, e);
        else if (tipo == QLatin1String("EXP"))
            ok = leeEXP(l, ++fila, e);
        else if (tipo == QLatin1String("SER"))
            ok = leeSER(l, e);
        else if (tipo == QLatin1String("UHC"))
            ok = leeUHC(l, e);
        else if (tipo == QLatin1String("PAT"))
            ok = leePAT(l, ++fila, e);
        // A line of any other type leaves ok true and is passed over, blank lines included.
        if (!ok)
            return false;
    }

    // Ascending by grouping key, as the list sorts its texts: equal keys
    // keep their order.
    std::stable_sort(e.m.Recintos.begin(), e.m.Recintos.end(),
                     [](const RecintoZELT &a, const RecintoZELT &b) { return a.Codigo < b.Codigo; });
    // By now enclosures with the same Codigo stand next to each other, in file order.
    GeneraParcelasZELT(e.m, m_ctx.Modo == QLatin1String("VADAD"), m_ctx.Cultivo, m_ref);
    if (!e.m.Parcelas.isEmpty()) {
        std::stable_sort(e.m.Parcelas.begin(), e.m.Parcelas.end(),
                         [](const ParcelaZELT &a, const ParcelaZELT &b) { return a.Productor < b.Productor; });
        // From here the positions kept in e.productores no longer match the list, so no lookup
        // through that map may follow.
        std::stable_sort(e.m.Productores.begin(), e.m.Productores.end(),
                         [](const ProductorZELT &a, const ProductorZELT &b) { return a.Nombre < b.Nombre; });
    }
    // Stored only once nothing more can be refused, so a rejected file does not change the crop
    // that the next reading starts from.
    PrimerCultivo = e.primerCultivo;
    modelo = std::move(e.m);
    return true;
}

bool LectorZELT::leeCabecera(const QString &l, Estado &e)
{
    OperadorZELT &o = e.m.Operador;
    const QString largo = largoExcesivo(l.size(), kLargoSOL);
    if (!largo.isEmpty())
        return rechaza(e, largo);
    // Without a province of application nothing of the header is read; the
    // records still are, with an empty operator.
    const QString prov = campo(l, 501, 2);
    // This way out also skips the producer K0000, so enclosures of producer 0000 are then refused
    // unless a PRO record with that code comes before them.
    if (!provinciaValida(prov)) {
        m_avisos.append({QStringLiteral("Error al leer Código Provincia"), Mensajes::vbExclamation});
        return true;
    }
    // The operator's name comes from here: a header that does not give it
    // would make an operator nobody can tell.
    if (recortado(l, 14, 40).isEmpty())
        return rechaza(e, QStringLiteral("falta el nombre del solicitante"));
    // Set only after the province and the name have passed, so Leido tells a filled operator from
    // the empty one left by the way out above.
    o.Leido = true;
    o.CodProvincia = prov;
    o.CodCA = m_ref.ComunidadAutonoma(prov);
    o.Provincia = m_ref.Provincia(prov);

    o.Nombre = recortado(l, 14, 40);
    // Only "F" in column 13 brings surnames; for any other letter both stay empty and the name
    // field stands alone.
    if (recortado(l, 13, 1).toUpper() == QLatin1String("F")) {
        o.Apellido1 = recortado(l, 63, 40);
        o.Apellido2 = recortado(l, 103, 40);
    }
    o.NombreCompleto = o.Nombre + QLatin1Char(' ') + o.Apellido1 + QLatin1Char(' ') + o.Apellido2;

    o.CifNif = recortado(l, 54, 9);
    if (m_ctx.Convenio == QLatin1String("VADAD") && !o.CifNif.isEmpty()) {
        const QChar c = o.CifNif[0];
        const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Both cases pick the same five digits. "12345678Z" starts with a digit and skips 3
        // characters, "B12345678" starts with a letter and skips 4, and each gives "45678".
        o.NumeroVADAD = o.CifNif.mid(digito ? 3 : 4, 5);
    }
    o.Direccion = recortado(l, 143, 50);
    o.CodigoPostal = recortado(l, 213, 5);
    o.CodProvinciaDomicilio = recortado(l, 218, 2);
    o.ProvinciaDomicilio = m_ref.Provincia(o.CodProvinciaDomicilio);
    o.CodTerminoDomicilio = recortado(l, 220, 3);
    o.Municipio = m_ref.Termino(o.CodProvinciaDomicilio, o.CodTerminoDomicilio);
    o.Telefono = recortado(l, 223, 9);
    o.Fax = recortado(l, 232, 9);
    o.Correo = recortado(l, 241, 100);

    // The certification body, CodAPI and the operator's own producer entry belong to mode "ZELT"
    // alone; in other modes they stay unset.
    if (m_ctx.Modo != QLatin1String("ZELT"))
        return true;
    o.CodEmpresaCert = recortado(l, 470, 8);
    o.EmpresaCert = m_ref.EmpresaCertificacion(o.CodEmpresaCert);
    // An unknown certification body is only a notice: the reading goes on and its code stays in
    // CodEmpresaCert.
    if (o.EmpresaCert.isEmpty())
        m_avisos.append({QStringLiteral("No se encuentra Empresa de control "), Mensajes::vbOKOnly});
    // With "S" the operator is not entered as a producer. Any other value, a blank included, goes
    // on to add it below.
    if (recortado(l, 478, 1).toUpper() == QLatin1String("S")) {
        o.CodAPI = QStringLiteral("Si");
        return true;
    }
    o.CodAPI = QStringLiteral("No");
    // The operator as its own producer; its name is not among the producers'.
    ProductorZELT p;
    // The same key a PRO record with code 0000 would build, which is how leePRO finds the clash
    // and refuses it.
    p.Clave = QStringLiteral("K0000");
    p.Codigo = QStringLiteral("0000");
    p.Nombre = o.NombreCompleto;
    p.CifNif = o.CifNif;
    p.CodProvincia = o.CodProvinciaDomicilio;
    p.Provincia = o.ProvinciaDomicilio;
    p.CodTermino = o.CodTerminoDomicilio;
    p.Municipio = o.Municipio;
    p.Domicilio = o.Direccion;
    p.Telefono = o.Telefono;
    p.Fax = o.Fax;
    p.NombrePila = o.Nombre;
    p.Apellido1 = o.Apellido1;
    p.Apellido2 = o.Apellido2;
    p.CodigoPostal = o.CodigoPostal;
    // The size before the append is the position the new entry will get. Appending first would
    // make the map point one past it. The other readers that fill a map keep the same order.
    e.productores.insert(p.Clave, int(e.m.Productores.size()));
    e.m.Productores.append(p);
    return true;
}

bool LectorZELT::leePRO(const QString &l, Estado &e)
{
    if (const QString largo = largoExcesivo(l.size(), kLargoPRO); !largo.isEmpty())
        return rechaza(e, largo);
    ProductorZELT p;
    // Kept with its blanks because leeEXP and leePAT look producers up by the untrimmed four
    // characters; trimming on one side only would lose codes shorter than four.
    p.Codigo = campo(l, 4, 4);
    p.Clave = QStringLiteral("K") + p.Codigo;
    if (e.productores.contains(p.Clave))
        return rechaza(e, p.Clave == QLatin1String("K0000")
                              ? QStringLiteral("el código de productor 0000 es el del operador")
                              : QStringLiteral("el productor ") + p.Codigo + QStringLiteral(" está repetido"));
    p.CodProvincia = recortado(l, 8, 2);
    p.CodTermino = recortado(l, 10, 3);
    p.NombrePila = recortado(l, 14, 40);
    p.Apellido1 = recortado(l, 54, 40);
    p.Apellido2 = recortado(l, 94, 40);
    QString nombre = p.NombrePila;
    if (recortado(l, 13, 1).toUpper() == QLatin1String("F"))
        nombre += QLatin1Char(' ') + p.Apellido1 + QLatin1Char(' ') + p.Apellido2;
    // A display name met before (letter case aside) takes " (2)", and so on.
    for (int n = 2; e.nombres.contains(nombre.toCaseFolded()); ++n)
        nombre += QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    // The name is stored with its suffix, so later ones are checked against it too. Suffixes add
    // up: a third "Ana" finds "Ana" and "Ana (2)" taken and becomes "Ana (2) (3)". Enclosures
    // carry this name, so two producers called the same stay apart.
    e.nombres.insert(nombre.toCaseFolded());
    p.Nombre = nombre;
    p.Provincia = m_ref.Provincia(p.CodProvincia);
    p.Municipio = m_ref.Termino(p.CodProvincia, p.CodTermino);
    p.CifNif = recortado(l, 134, 9);
    p.Domicilio = recortado(l, 143, 70);
    p.CodigoPostal = recortado(l, 213, 5);
    p.Telefono = recortado(l, 218, 9);
    p.Fax = recortado(l, 227, 9);
    e.productores.insert(p.Clave, int(e.m.Productores.size()));
    e.m.Productores.append(p);
    return true;
}

bool LectorZELT::leeSER(const QString &l, Estado &e)
{
    if (const QString largo = largoExcesivo(l.size(), kLargoSER); !largo.isEmpty())
        return rechaza(e, largo);
    TecnicoZELT t;
    const QString codigo = recortado(l, 4, 4);
    // Crop 14 uses one fixed key whatever code the record holds, because leePAT looks for exactly
    // K0001. A second SER record therefore meets the same key and is refused.
    t.Clave = m_ctx.Cultivo == 14 ? QStringLiteral("K0001") : QStringLiteral("K") + codigo;
    if (e.tecnicos.contains(t.Clave))
        return rechaza(e, m_ctx.Cultivo == 14
                              ? QStringLiteral("en Dehesa el fichero sólo puede traer un técnico")
                              : QStringLiteral("el técnico ") + codigo + QStringLiteral(" está repetido"));
    t.Nombre = recortado(l, 135, 40);
    t.Apellido1 = recortado(l, 175, 40);
    t.Apellido2 = recortado(l, 215, 40);
    t.Texto = t.Apellido1 + QLatin1Char(' ') + t.Apellido2 + QStringLiteral(", ") + t.Nombre;
    t.Tipo = recortado(l, 8, 10).toUpper();
    // "E" and "C" are replaced by entries 2 and 3 of TiposAsesor, so that list needs at least four
    // entries. Any other value is kept as read, in capitals.
    if (t.Tipo == QLatin1String("E"))
        t.Tipo = m_ctx.TiposAsesor[2];
    else if (t.Tipo == QLatin1String("C"))
        t.Tipo = m_ctx.TiposAsesor[3];
    t.Nif = recortado(l, 126, 9);
    t.Empresa = recortado(l, 255, 50);
    t.CifEmpresa = recortado(l, 305, 9);
    e.tecnicos.insert(t.Clave, int(e.m.Tecnicos.size()));
    e.m.Tecnicos.append(t);
    return true;
}

bool LectorZELT::leeUHC(const QString &l, Estado &e)
{
    if (const QString largo = largoExcesivo(l.size(), kLargoUHC); !largo.isEmpty())
        return rechaza(e, largo);
    const QString codigo = recortado(l, 4, 4);
    const QString clave = QStringLiteral("K") + codigo;
    if (e.m.UHC.contains(clave))
        return rechaza(e, QStringLiteral("la unidad de cultivo ") + codigo + QStringLiteral(" está repetida"));
    // The key uses the trimmed code, as the lookup in leeEXP does.
    e.m.UHC.insert(clave, recortado(l, 8, 50));
    return true;
}

QString LectorZELT::superficieTexto(double valor) const
{
    // Ten decimals hold every digit of a file's surface moved by 10000.
    return TextoNumero(RedondeaPar(valor, 10));
}

bool LectorZELT::leeEXP(const QString &l, int fila, Estado &e)
{
    RecintoZELT r;
    r.Fila = fila;
    r.Clave = QStringLiteral("K") + QString::number(fila);
    const QString codCultivo = recortado(l, 6, 11);
    QString indice = m_ref.NumeroCultivoApp(codCultivo);
    // An unknown crop does not refuse the enclosure. "-1" still gives it a grouping key and
    // matches neither of the indexes treated apart below.
    if (indice.isEmpty())
        indice = QStringLiteral("-1");
    r.CodProductor = campo(l, 84, 4);
    const auto p = e.productores.constFind(QStringLiteral("K") + r.CodProductor);
    if (p == e.productores.constEnd())
        return rechaza(e, QStringLiteral("el recinto es de un productor (") + r.CodProductor
                              + QStringLiteral(") que no está en una línea anterior"));
    r.Productor = e.m.Productores[*p].Nombre;
    const QString sigpac = campo(l, 31, 2) + QLatin1Char('-') + campo(l, 33, 3) + QLatin1Char('-') + campo(l, 36, 3)
                           + QLatin1Char('-') + campo(l, 39, 5) + QLatin1Char('-') + campo(l, 95, 2);
    // The pieces keep their blanks, so on a full line each has a fixed width and they cannot run
    // into one another. Index "09", producer "0012", order "0000000003" and SIGPAC
    // "41-091-012-00034-01" give "K090012000000000341-091-012-00034-01". The sub-enclosure is left
    // out, so enclosures that differ only in it share the key.
    r.Codigo = QStringLiteral("K") + indice + r.CodProductor + campo(l, 98, 10) + sigpac;
    r.Identificacion = recortado(l, 108, 20);
    const QString codProv = recortado(l, 31, 2);
    r.Provincia = m_ref.Provincia(codProv);
    r.Municipio = m_ref.Termino(codProv, recortado(l, 33, 3));
    r.PolParcRecinto = campo(l, 36, 3) + QLatin1Char('-') + campo(l, 39, 5) + QLatin1Char('-') + campo(l, 95, 2);
    r.Subrecinto = dosCifras(recortado(l, 128, 2));

    QString resto;
    r.Superficie = valorSuperficie(campo(l, 48, 12), campo(l, 60, 6), &resto);
    // Called before the unit conversion, so the note shows the number as it was read from the
    // file.
    anotaSuperficie(e, campo(l, 48, 12), campo(l, 60, 6), resto, r.Superficie);
    const QString unidad = recortado(l, 66, 3).toUpper();
    // Crops "09" and "10" keep their surface in square metres, the rest in hectares. 12500 "M2."
    // becomes 1.25 for the rest, and 1.25 "HAS" becomes 12500 for these two. A unit already right,
    // or any other text, leaves the value alone.
    const bool metros = indice == QLatin1String("09") || indice == QLatin1String("10");
    if (!metros && unidad == QLatin1String("M2."))
        r.Superficie /= 10000;
    else if (metros && unidad == QLatin1String("HAS"))
        r.Superficie *= 10000;
    r.TextoSuperficie = superficieTexto(r.Superficie);

    const QString codTecnico = recortado(l, 80, 4);
    // A blank technician is allowed and leaves Tecnico and CodST empty; a code that is given must
    // have been read before.
    if (!codTecnico.isEmpty()) {
        const auto t = e.tecnicos.constFind(QStringLiteral("K") + codTecnico);
        if (t == e.tecnicos.constEnd())
            return rechaza(e, QStringLiteral("el recinto nombra un técnico (") + codTecnico
                                  + QStringLiteral(") que no está en una línea anterior"));
        r.Tecnico = e.m.Tecnicos[*t].Texto;
        r.CodST = QStringLiteral("K") + codTecnico;
    }
    r.NumOrden = recortado(l, 98, 10);
    // Unlike the producer and the technician, an unknown unit is not refused: it gives an empty
    // text, so a UHC record placed after its enclosures has no effect on them.
    r.UHC = e.m.UHC.value(QStringLiteral("K") + recortado(l, 76, 4));

    r.Especie = m_ref.NombreCultivoApp(codCultivo);
    // While the crop has no name this stays empty and the next enclosure may set it. Pasture
    // enclosures take no part in the comparison.
    if (e.primerCultivo.isEmpty())
        e.primerCultivo = r.Especie;
    if (r.Especie != e.primerCultivo)
        e.m.VariosCultivos = true;

    // mid counts from 0, so the last piece starts at column 205, right after the two characters at
    // 203, and runs to the end of the line. That is why this reader makes no length check.
    r.CodigoParcela = campo(l, 187, 2) + QLatin1Char('-') + campo(l, 189, 3) + QLatin1Char('-') + campo(l, 192, 3)
                      + QLatin1Char('-') + campo(l, 195, 5) + QLatin1Char('-') + campo(l, 203, 2) + QLatin1Char('-')
                      + l.mid(204);
    if (indice == QLatin1String("10")) {
        r.Ciclo1 = m_ref.NombreCultivoApp(recortado(l, 130, 11));
        r.Ciclo2 = m_ref.NombreCultivoApp(recortado(l, 149, 11));
        r.Ciclo3 = m_ref.NombreCultivoApp(recortado(l, 168, 11));
    }
    e.m.Recintos.append(r);
    return true;
}

bool LectorZELT::leePAT(const QString &l, int fila, Estado &e)
{
    if (const QString largo = largoExcesivo(l.size(), kLargoPAT); !largo.isEmpty())
        return rechaza(e, largo);
    RecintoZELT r;
    r.Fila = fila;
    r.Pasto = true;
    r.Clave = QStringLiteral("K") + QString::number(fila);
    const QString numero = recortado(l, 7, 4);
    r.CodProductor = campo(l, 47, 4);
    const auto p = e.productores.constFind(QStringLiteral("K") + r.CodProductor);
    if (p == e.productores.constEnd())
        return rechaza(e, QStringLiteral("el recinto de pastos es de un productor (") + r.CodProductor
                              + QStringLiteral(") que no está en una línea anterior"));
    r.Productor = e.m.Productores[*p].Nombre;
    // The pasture record names no technician of its own: each one takes the single technician that
    // leeSER stores as K0001 for crop 14.
    const auto t = e.tecnicos.constFind(QStringLiteral("K0001"));
    if (t == e.tecnicos.constEnd())
        return rechaza(e, QStringLiteral("el recinto de pastos necesita el técnico 0001 en una línea anterior"));
    const QString sigpac = campo(l, 11, 2) + QLatin1Char('-') + campo(l, 13, 3) + QLatin1Char('-') + campo(l, 16, 3)
                           + QLatin1Char('-') + campo(l, 19, 5) + QLatin1Char('-') + campo(l, 55, 2);
    // Six zeros and the four-character number fill the ten places that the order number takes in
    // leeEXP, so both kinds of key have the same shape.
    r.Codigo = QStringLiteral("K14") + r.CodProductor + QStringLiteral("000000") + campo(l, 7, 4) + sigpac;
    r.Identificacion = QStringLiteral("PARCELA-") + numero;
    const QString codProv = recortado(l, 11, 2);
    r.Provincia = m_ref.Provincia(codProv);
    r.Municipio = m_ref.Termino(codProv, recortado(l, 13, 3));
    r.PolParcRecinto = campo(l, 16, 3) + QLatin1Char('-') + campo(l, 19, 5) + QLatin1Char('-') + campo(l, 55, 2);
    r.Subrecinto = dosCifras(recortado(l, 57, 2));
    QString resto;
    r.Superficie = valorSuperficie(campo(l, 28, 5), campo(l, 33, 4), &resto);
    anotaSuperficie(e, campo(l, 28, 5), campo(l, 33, 4), resto, r.Superficie);
    // Pasture is held in hectares: 28000 "M2." becomes 2.8, and with any other unit the number is
    // kept as read.
    if (recortado(l, 37, 3).toUpper() == QLatin1String("M2."))
        r.Superficie /= 10000;
    r.TextoSuperficie = superficieTexto(r.Superficie);
    r.Tecnico = e.m.Tecnicos[*t].Texto;
    r.CodST = QStringLiteral("K0001");
    r.NumOrden = numero;
    r.Especie = QStringLiteral("Dehesa");
    // The same six pieces as in leeEXP, but taken from the enclosure's own SIGPAC columns instead
    // of a separate parcel code.
    r.CodigoParcela = sigpac + QLatin1Char('-') + campo(l, 57, 2);
    e.m.Recintos.append(r);
    return true;
}
