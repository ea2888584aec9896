/*
 * Reads the layout of notebook sheets from the auxiliary databases into plain structures and turns
 * their symbolic ends into millimetres. The definition comes first: its COMUN tells which database
 * holds the columns and the drawing, and its CODLINEAS names the set of lines. MedidaCE then needs
 * both the definition and the vertical lines of that drawing. A database error does not leave the
 * readers: LeeFichaCE and LeeColumnasFichaCE show it and return 0, while the drawing and the print
 * list hand its text back in Error.
 */
#include "fichasce.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <cmath>
#include <stdexcept>

using namespace Globales;

namespace {

const QString kErrorAuxiliar = QStringLiteral("Error al leer BDatos auxiliar");

// Only 1 means the common database; every other value, 0 included, means the auxiliary one.
BDatos &baseDe(short Comun)
{
    return Comun == 1 ? BDCmn : BDAux;
}

// A text column that must hold a value.
QString texto(const Recordset &rs, const QString &columna)
{
    // Only Null is refused; an empty text is a value and passes.
    const QVariant v = rs.Field(columna);
    if (v.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null (") + columna + QLatin1Char(')'));
    return v.toString();
}

// As texto for a whole number: Null raises instead of passing for 0, and the column's name goes
// into the message so that the faulty layout row can be found.
short entero(const Recordset &rs, const QString &columna)
{
    const QVariant v = rs.Field(columna);
    if (v.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null (") + columna + QLatin1Char(')'));
    return short(v.toInt());
}

// As entero for a length. A missing measure must stop the reading, since 0 would be taken as a
// real coordinate or height.
float medida(const Recordset &rs, const QString &columna)
{
    const QVariant v = rs.Field(columna);
    if (v.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null (") + columna + QLatin1Char(')'));
    return v.toFloat();
}

} // namespace

int FichaCE::FilasMarco() const
{
    return FilasFichaCE(ALTF, ALTCAB, ALTFILA);
}

// Example: a frame of 152 with a band of 20 and rows of 4.4 leaves 132, exactly 30 rows. In single
// precision 4.4 is slightly more, the quotient is 29.9999994 and floor alone would give 29; the
// tolerance brings back 30. A band taller than the frame gives 0, not a negative count.
int FilasFichaCE(float ALTF, float ALTCAB, float ALTFILA)
{
    if (ALTFILA <= 0)
        return 0;
    // A small tolerance keeps an exact fit whole despite single precision.
    return std::max(0, int(std::floor((double(ALTF) - ALTCAB) / ALTFILA + 1e-4)));
}

short CultivoFichasCE()
{
    return TipoConvenio.isEmpty() ? 18 : NoCultivoActual;
}

// In integrated management the list is read under 99 and the definitions under 18, so a code from
// the list is found by LeeFichaCE only when a row under 18 carries it as well.
short CultivoListaFichasCE()
{
    return TipoConvenio.isEmpty() ? 99 : NoCultivoActual;
}

short LeeFichaCE(const QString &Codigo, FichaCE &Ficha)
{
    const short n = CultivoFichasCE();
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM B_FICHAS_CE WHERE NoCULTIVO = ? AND CODIGO = ?"),
                                        {int(n), Codigo});
        if (rs.Eof()) {
            Mensajes::MsgBox(kErrorAuxiliar, Mensajes::vbExclamation);
            return 0;
        }
        // Moves to the row that counts when several share the code; all the reads below are from
        // it.
        rs.MoveLast();
        // The fields go straight into Ficha, so a Null found halfway leaves the earlier ones
        // already replaced. A caller must not use Ficha after a 0.
        Ficha.TIPO = texto(rs, QStringLiteral("TIPO"));
        Ficha.CODLINEAS = texto(rs, QStringLiteral("CODLINEAS"));
        // Unlike its neighbours this one accepts Null, which reads as 0 and so as false.
        Ficha.DATEREL = rs.Field(QStringLiteral("DATEREL")).toInt() != 0;
        Ficha.TITULO = texto(rs, QStringLiteral("TITULO"));
        Ficha.TABLA = texto(rs, QStringLiteral("TABLA"));
        Ficha.CAMPOAUX = texto(rs, QStringLiteral("CAMPOAUX"));
        Ficha.CAMPOAUX2 = texto(rs, QStringLiteral("CAMPOAUX2"));
        Ficha.CAMPOAUX3 = texto(rs, QStringLiteral("CAMPOAUX3"));
        // The column is looked for before it is read because not every table has it. The caller's
        // earlier value survives otherwise, so a Ficha that is used again should be reset first.
        if (rs.HasField(QStringLiteral("CAMPOAUX4"))) {
            const QVariant aux4 = rs.Field(QStringLiteral("CAMPOAUX4"));
            if (!aux4.isNull())
                Ficha.CAMPOAUX4 = aux4.toString();
        }
        Ficha.MRGX = medida(rs, QStringLiteral("MRGX"));
        Ficha.MRGY = medida(rs, QStringLiteral("MRGY"));
        Ficha.LNGF = medida(rs, QStringLiteral("LNGF"));
        Ficha.ALTF = medida(rs, QStringLiteral("ALTF"));
        Ficha.ALTCAB = medida(rs, QStringLiteral("ALTCAB"));
        Ficha.ALTFILA = medida(rs, QStringLiteral("ALTFILA"));
        Ficha.COMUN = entero(rs, QStringLiteral("COMUN"));
        // Must follow the reading of ALTF, which would overwrite it. FilasMarco and the end "T"
        // then work with 152 too.
        if (Codigo == QLatin1String("TRATAM") && n == 18)
            Ficha.ALTF = 152;
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}

short LeeColumnasFichaCE(const QString &Codigo, short Comun, ColumnasFichaCE &Columnas)
{
    try {
        Recordset rs = baseDe(Comun).AbreStatic(QStringLiteral("SELECT * FROM X_FICHAS_CE WHERE CODIGO = ?"), {Codigo});
        if (rs.Eof()) {
            Mensajes::MsgBox(kErrorAuxiliar, Mensajes::vbExclamation);
            return 0;
        }
        std::vector<bool> puesta;
        {
            // The rows are counted first so that each can be put straight into its place, in
            // whatever order the table returns them.
            Recordset cuenta = baseDe(Comun).AbreStatic(QStringLiteral("SELECT COUNT(*) FROM X_FICHAS_CE WHERE CODIGO = ?"),
                                                        {Codigo});
            const int n = cuenta.Field(0).toInt();
            Columnas.assign(size_t(n), ColumnaFichaCE());
            puesta.assign(size_t(n), false);
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            const int k = entero(rs, QStringLiteral("NORDEN"));
            // With 3 rows, a NORDEN of 4 or a second 2 stops the load. As there are as many places
            // as rows, passing this test for each row means that no place is left empty.
            if (k < 1 || k > int(Columnas.size()) || puesta[size_t(k - 1)])
                throw ErrorBD(9, QStringLiteral("Subíndice fuera del intervalo (NORDEN %1 de la ficha ").arg(k) + Codigo
                                     + QLatin1Char(')'));
            ColumnaFichaCE &c = Columnas[size_t(k - 1)];
            c.COLUMNA = entero(rs, QStringLiteral("COLUMNA"));
            c.POSICION = entero(rs, QStringLiteral("POSICION"));
            c.TABLA = texto(rs, QStringLiteral("TABLA"));
            // Read without the Null check of texto, so a column without a data type does not stop
            // the sheet.
            c.TIPODATO = rs.Text(QStringLiteral("TIPODATO"));
            c.CODDATO = texto(rs, QStringLiteral("CODDATO"));
            c.INICARACT = entero(rs, QStringLiteral("INICARACT"));
            c.MAXCARACT = entero(rs, QStringLiteral("MAXCARACT"));
            c.ESCODIGO = entero(rs, QStringLiteral("ESCODIGO"));
            c.DECODIGO = entero(rs, QStringLiteral("DECODIGO"));
            puesta[size_t(k - 1)] = true;
        }
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}

bool LeeDibujoFichaCE(const QString &Codigo, const QString &CodLineas, short Comun, DibujoFichaCE &Dibujo,
                      QString &Error)
{
    // Emptied at once, so that Leido cannot stay true from an earlier sheet.
    Dibujo = DibujoFichaCE();
    BDatos &bd = baseDe(Comun);
    try {
        // Lines are looked up by the line set and texts by the sheet, which lets several sheets
        // share one set of lines.
        Recordset v = bd.AbreStatic(QStringLiteral("SELECT * FROM CE_LINV WHERE CODIGO = ? ORDER BY NORDEN"), {CodLineas});
        for (; !v.Eof(); v.MoveNext())
            Dibujo.Verticales.append({entero(v, QStringLiteral("NORDEN")), medida(v, QStringLiteral("X0LIN")),
                                      texto(v, QStringLiteral("Y0LIN")), texto(v, QStringLiteral("YFLIN"))});
        Recordset h = bd.AbreStatic(QStringLiteral("SELECT * FROM CE_LINH WHERE CODIGO = ? ORDER BY NORDEN"), {CodLineas});
        for (; !h.Eof(); h.MoveNext())
            Dibujo.Horizontales.append({entero(h, QStringLiteral("NORDEN")), texto(h, QStringLiteral("X0LIN")),
                                        texto(h, QStringLiteral("Y0LIN")), texto(h, QStringLiteral("XFLIN"))});
        Recordset t = bd.AbreStatic(QStringLiteral("SELECT * FROM CE_TEXT WHERE CODIGO = ? ORDER BY NORDEN"), {Codigo});
        for (; !t.Eof(); t.MoveNext())
            Dibujo.Textos.append({entero(t, QStringLiteral("NORDEN")), texto(t, QStringLiteral("TEXTO")),
                                  t.Text(QStringLiteral("TEXTO2")), texto(t, QStringLiteral("COORX")),
                                  texto(t, QStringLiteral("LNGX")), medida(t, QStringLiteral("COORY"))});
        // Set only after the three tables were read, so it vouches for the whole drawing.
        Dibujo.Leido = true;
        return true;
    } catch (const ErrorBD &e) {
        // Drops what was read before the failure: a drawing is given whole or empty.
        Dibujo = DibujoFichaCE();
        Error = e.Description();
        return false;
    }
}

// Tries the letter forms first and a plain number last. Letters count in either case, blanks
// around the text are ignored, and Mm is written only when the result is true.
bool MedidaCE(const QString &Extremo, const FichaCE &Ficha, const QList<LineaVCE> &Verticales, float &Mm)
{
    const QString e = Extremo.trimmed();
    if (e.isEmpty())
        return false;
    const QChar c = e.at(0).toUpper();
    bool ok = false;
    if (c == QLatin1Char('T') && e.size() == 1) {
        Mm = Ficha.ALTF;
        return true;
    }
    if (c == QLatin1Char('C') && e.size() == 2 && e.at(1).isDigit()) {
        // With a band of 18 mm, "C2" gives 2 × 18 / 3 = 12. The digit is not limited to 3: "C4"
        // gives 24, below the band.
        Mm = float(e.at(1).digitValue()) * Ficha.ALTCAB / 3.0f;
        return true;
    }
    if (c == QLatin1Char('L')) {
        const int k = e.mid(1).toInt(&ok);
        // A lone "L" fails here too, as there is no number after it.
        if (!ok || k < 0)
            return false;
        if (k == 0) {
            Mm = 0;
            return true;
        }
        // With 5 lines, "L0" is 0 and "L6" is the frame's width. Both are settled before the
        // search, so a stored line numbered 6 would not be found in that set.
        if (k == Verticales.size() + 1) {
            Mm = Ficha.LNGF;
            return true;
        }
        // Searched by NORDEN and not by place in the list, so gaps in the numbering do no harm.
        for (const LineaVCE &l : Verticales)
            if (l.NORDEN == k) {
                Mm = l.X0LIN;
                return true;
            }
        return false;
    }
    // The conversion expects a decimal point whatever the system's language: "12.5" is read,
    // "12,5" is refused.
    const float n = e.toFloat(&ok);
    if (!ok)
        return false;
    Mm = n;
    return true;
}

QList<EntradaListaFichasCE> LeeListaFichasCE(QString &Error)
{
    QList<EntradaListaFichasCE> lista;
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM B_FICHAS_CE WHERE NoCULTIVO = ? ORDER BY NORDEN"),
                                        {int(CultivoListaFichasCE())});
        // Thrown to reach the handler below, so an empty list gives its reason in Error just as a
        // failed read does.
        if (rs.Eof())
            throw ErrorBD(3021, QStringLiteral("No hay fichas de cuaderno para el cultivo"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString tipo = rs.Text(QStringLiteral("TIPO"));
            const QVariant color = rs.Field(QStringLiteral("COLOR"));
            // Every definition of kind FERTIL1 is listed under that kind, not under its own code,
            // so several entries may carry the same Codigo.
            lista.append({tipo == QLatin1String("FERTIL1") ? tipo : rs.Text(QStringLiteral("CODIGO")),
                          rs.Text(QStringLiteral("TITULO")), color.isNull() ? -1 : color.toInt()});
        }
    } catch (const ErrorBD &e) {
        Error = e.Description();
    }
    return lista;
}

bool ColumnaDeTabla(BDatos &BD, const QString &Tabla, const QString &Columna)
{
    // An empty name is refused before the database is asked.
    return !Columna.isEmpty() && BD.ExisteColumna(Tabla, Columna);
}
