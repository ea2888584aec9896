#include "plantillaweb.h"

#include "core/literales.h"
#include "core/numeros.h"
#include "platform/librolectura.h"
#include "platform/textoajeno.h"

#include <QFile>

const PlantillaWeb::Formato &PlantillaWeb::Productores()
{
    static const Formato f{11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2}};
    return f;
}

const PlantillaWeb::Formato &PlantillaWeb::Parcelas()
{
    static const Formato f{22, {3, 10}, {1}};
    return f;
}

PlantillaWeb::PlantillaWeb() = default;
PlantillaWeb::~PlantillaWeb() = default;

bool PlantillaWeb::EsLibro(const QString &Ruta)
{
    const QString r = Ruta.toUpper();
    return r.endsWith(QLatin1String(".XLS")) || r.endsWith(QLatin1String(".XLSX"));
}

bool PlantillaWeb::Abre(const QString &Ruta, bool Libro, QString &Error)
{
    m_libro = Libro;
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
        QString texto = TextoAjeno::Decodifica(f.readAll());
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        m_lineas = texto.split(QLatin1Char('\n'));
    }
    m_separador = DetectaSeparadorCsv(Titulo());
    return true;
}

int PlantillaWeb::Filas() const
{
    return m_libro ? (m_wb ? m_wb->UltimaFila(1) : 0) : int(m_lineas.size());
}

QString PlantillaWeb::celda(int fila, int columna) const
{
    if (m_libro)
        return m_wb ? m_wb->Texto(1, fila, columna) : QString();
    if (columna != 1 || fila < 1 || fila > m_lineas.size())
        return {};
    return m_lineas[fila - 1];
}

QString PlantillaWeb::Titulo() const
{
    return celda(1, 1);
}

QString PlantillaWeb::reglaSeparador(QString linea) const
{
    if (m_separador == QLatin1String("PUNTOCOMA")) {
        ReemplazaCaracter(linea, QStringLiteral(","), QStringLiteral("."));
        ReemplazaCaracter(linea, QStringLiteral(";"), QStringLiteral(","));
    }
    return linea;
}

QString PlantillaWeb::Version() const
{
    const QString linea = m_libro ? celda(2, 1) + QLatin1Char(',') + celda(2, 2) : reglaSeparador(celda(2, 1));
    const QStringList partes = Campos(linea);
    return partes.size() < 2 ? QString() : partes[1];
}

bool PlantillaWeb::Linea(int Fila, const Formato &F, QString &Linea) const
{
    if (Fila > Filas())
        return false;
    if (m_libro) {
        bool blanca = true;
        for (int c : F.ColumnasPrueba)
            if (!celda(Fila, c).trimmed().isEmpty())
                blanca = false;
        if (blanca)
            return false;
        QStringList celdas;
        for (int c = 1; c <= F.Columnas; ++c) {
            QString v = celda(Fila, c);
            if (F.ColumnasComa.contains(c))
                ReemplazaCaracter(v, QStringLiteral(","), QStringLiteral("."));
            celdas << v;
        }
        Linea = celdas.join(QLatin1Char(','));
    } else {
        Linea = reglaSeparador(celda(Fila, 1));
        if (Linea.trimmed().isEmpty())
            return false;
    }
    if (Linea.contains(QLatin1Char('"')))
        Linea = QuitaComillas(Linea);
    return true;
}

QString PlantillaWeb::QuitaComillas(const QString &Linea)
{
    QString r;
    r.reserve(Linea.size());
    bool dentro = false;
    for (const QChar c : Linea) {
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
    return Linea.split(QLatin1Char(','));
}
