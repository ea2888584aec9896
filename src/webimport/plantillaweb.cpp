/*
 * Turns the rows of a template, held in a workbook or a text file, into the same list of fields,
 * so callers need not know which it was. Abre loads the container and BuscaTitulo then fixes the
 * sheet and title row that the version and the first data row are counted from. Both settle the
 * separator again from the current title row. A text line is first rewritten with commas between
 * fields, then stripped of quotes and cut, while workbook cells are read one by one.
 */
#include "plantillaweb.h"

#include "core/literales.h"
#include "core/numeros.h"
#include "platform/camposcsv.h"
#include "platform/librolectura.h"
#include "platform/textoajeno.h"

#include <QFile>

const PlantillaWeb::Formato &PlantillaWeb::Productores()
{
    // All eleven columns get the decimal point here, while Parcelas changes only columns 3 and 10
    // and leaves commas elsewhere in a workbook row as they are.
    static const Formato f{11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2}};
    return f;
}

const PlantillaWeb::Formato &PlantillaWeb::Parcelas()
{
    static const Formato f{22, {3, 10}, {1}};
    return f;
}

// Defined here because the header only forward-declares LibroLectura, and destroying the
// unique_ptr needs the complete type.
PlantillaWeb::PlantillaWeb() = default;
PlantillaWeb::~PlantillaWeb() = default;

bool PlantillaWeb::EsLibro(const QString &Ruta)
{
    const QString r = Ruta.toUpper();
    return r.endsWith(QLatin1String(".XLS")) || r.endsWith(QLatin1String(".XLSX"));
}

bool PlantillaWeb::Abre(const QString &Ruta, bool Libro, QString &Error)
{
    // The earlier state is dropped before reading, so after a failed opening Filas gives 0 and no
    // row of the previous file can be returned.
    m_libro = Libro;
    m_hoja = 1;
    m_filaTitulo = 1;
    m_lineas.clear();
    m_wb.reset();
    if (Libro) {
        QString e;
        m_wb = LibroLectura::Abre(Ruta, &e);
        if (!m_wb || m_wb->NumHojas() < 1) {
            Error = QStringLiteral("No se puede leer el libro ") + Ruta + (e.isEmpty() ? QString() : QStringLiteral(": ") + e);
            m_wb.reset();
            return false;
        }
    } else {
        QFile f(Ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            Error = QStringLiteral("No se puede abrir el fichero ") + Ruta + QStringLiteral(": ") + f.errorString();
            return false;
        }
        QString texto, motivo;
        if (!TextoAjeno::Lee(f.readAll(), texto, motivo)) {
            Error = QStringLiteral("No se puede leer el fichero ") + Ruta + QStringLiteral(": ") + motivo;
            return false;
        }
        m_lineas = RegistrosCsv(texto);
    }
    fijaSeparador();
    return true;
}

// A spreadsheet that saves a text file again may put tabs between the
// fields; otherwise a ";" in the title line tells the separator.
void PlantillaWeb::fijaSeparador()
{
    const QString titulo = celda(m_filaTitulo, 1);
    m_separador = !m_libro && titulo.contains(QLatin1Char('\t')) ? QStringLiteral("TABULADOR")
                                                                  : DetectaSeparadorCsv(titulo);
}

bool PlantillaWeb::BuscaTitulo(const QString &Texto, QString &Buscado)
{
    // Only the cell is put in upper case, so Texto must already come in upper case or nothing
    // matches. Quotes go first, so a quoted title still matches from its first letter.
    const auto es = [&](const QString &t) {
        return (t.contains(QLatin1Char('"')) ? QuitaComillas(t) : t).left(Texto.size()).toUpper() == Texto;
    };
    bool hallado = false;
    if (m_libro) {
        hallado = m_wb && m_wb->BuscaTitulo(es, LibroLectura::FilasTitulo, m_hoja, m_filaTitulo);
    } else {
        m_hoja = m_filaTitulo = 1;
        for (int f = 1; f <= LibroLectura::FilasTitulo && !hallado; ++f)
            if (es(celda(f, 1))) {
                m_filaTitulo = f;
                hallado = true;
            }
    }
    if (hallado) {
        fijaSeparador();
        return true;
    }
    const int filas = LibroLectura::FilasTitulo;
    const QString donde = m_libro && m_wb ? m_wb->CeldasTitulo(filas)
                                          : QStringLiteral("las %1 primeras líneas del fichero").arg(filas);
    Buscado = QStringLiteral("Se ha buscado «%1» al principio de %2.").arg(Texto, donde);
    return false;
}

int PlantillaWeb::Filas() const
{
    return m_libro ? (m_wb ? m_wb->UltimaFila(m_hoja) : 0) : int(m_lineas.size());
}

QString PlantillaWeb::celda(int fila, int columna) const
{
    if (m_libro)
        return m_wb ? m_wb->Texto(m_hoja, fila, columna) : QString();
    // A text record is a single cell in column 1. A row outside the file gives an empty string, so
    // the title search may run past the end of a short file.
    if (columna != 1 || fila < 1 || fila > m_lineas.size())
        return {};
    return m_lineas[fila - 1];
}

QString PlantillaWeb::Titulo() const
{
    const QString t = celda(m_filaTitulo, 1);
    return t.contains(QLatin1Char('"')) ? QuitaComillas(t) : t;
}

QString PlantillaWeb::reglaSeparador(QString linea) const
{
    // The order matters: decimal commas become points before separators become commas, so "12,5;7"
    // turns into "12.5;7" and then "12.5,7". Reversed, the separators would end up as points too.
    if (m_separador == QLatin1String("PUNTOCOMA") || m_separador == QLatin1String("TABULADOR")) {
        ReemplazaCaracter(linea, QStringLiteral(","), QStringLiteral("."));
        ReemplazaCaracter(linea, m_separador == QLatin1String("TABULADOR") ? QStringLiteral("\t") : QStringLiteral(";"),
                          QStringLiteral(","));
    }
    return linea;
}

QString PlantillaWeb::Version() const
{
    if (m_libro)
        return celda(m_filaTitulo + 1, 2);
    QString linea = reglaSeparador(celda(m_filaTitulo + 1, 1));
    if (linea.contains(QLatin1Char('"')))
        linea = QuitaComillas(linea);
    const QStringList partes = Campos(linea);
    return partes.size() < 2 ? QString() : partes[1];
}

bool PlantillaWeb::Fila(int Fila, const Formato &F, QStringList &Campos) const
{
    Campos.clear();
    if (Fila > Filas())
        return false;
    if (m_libro) {
        bool blanca = true;
        // A formula without a stored value counts as content, so its row does not end the reading
        // and CeldaSinValor can name the cell.
        for (int c : F.ColumnasPrueba)
            if (!celda(Fila, c).trimmed().isEmpty() || m_wb->FormulaSinValor(m_hoja, Fila, c))
                blanca = false;
        if (blanca)
            return false;
        // Each cell is one field, whatever it holds.
        for (int c = 1; c <= F.Columnas; ++c) {
            QString v = celda(Fila, c);
            if (F.ColumnasComa.contains(c))
                ReemplazaCaracter(v, QStringLiteral(","), QStringLiteral("."));
            if (v.contains(QLatin1Char('"')))
                v = QuitaComillas(v);
            Campos << v;
        }
        return true;
    }
    QString linea = reglaSeparador(celda(Fila, 1));
    // Tested after the separators are changed, so a line of tabs alone has become commas and does
    // not end the reading.
    if (linea.trimmed().isEmpty())
        return false;
    if (linea.contains(QLatin1Char('"')))
        linea = QuitaComillas(linea);
    // The number of fields is whatever the line holds, not F.Columnas, so check the size before
    // indexing. The class name is needed because the parameter hides the function.
    Campos = PlantillaWeb::Campos(linea);
    return true;
}

QString PlantillaWeb::CeldaSinValor(int Fila, const Formato &F) const
{
    const int c = m_libro && m_wb ? m_wb->ColumnaSinValor(m_hoja, Fila, 1, F.Columnas) : 0;
    return c ? LibroLectura::NombreCelda(Fila, c) : QString();
}

bool PlantillaWeb::Linea(int Fila, const Formato &F, QString &Linea) const
{
    QStringList campos;
    if (!this->Fila(Fila, F, campos))
        return false;
    Linea = campos.join(QLatin1Char(','));
    return true;
}

QString PlantillaWeb::QuitaComillas(const QString &Linea)
{
    QString r;
    r.reserve(Linea.size());
    bool dentro = false;
    for (const QChar c : Linea) {
        // Each quote flips the state, so "3,5",8 gives 3.5,8 and a doubled quote vanishes without
        // effect. After an unclosed quote the remaining commas become points.
        if (c == QLatin1Char('"'))
            dentro = !dentro;
        else if (c == QLatin1Char(','))
            r += dentro ? QLatin1Char('.') : QLatin1Char(',');
        else
            r += c;
    }
    return r;
}

QStringList PlantillaWeb::Campos(const QString &Linea)
{
    // Empty fields are kept, so positions hold: "a,,b" gives three fields, and an empty line gives
    // one empty field.
    return Linea.split(QLatin1Char(','));
}
