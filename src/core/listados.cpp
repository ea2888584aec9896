#include "listados.h"

#include "lienzo.h"
#include "platform/archivoentero.h"
#include "platform/carpetaprograma.h"
#include "platform/escritorio.h"
#include "platform/librocalculo.h"
#include "platform/mensajes.h"
#include "platform/windows1252.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryFile>

#include <cmath>

namespace {

constexpr double kMargenIzquierdo = 300;  // twips
constexpr double kAnchoMinimo = 90;       // twips: narrower columns are not printed
const QString kSangria = QStringLiteral("          ");  // 10 spaces

void regla(Lienzo &imp)
{
    imp.Linea(imp.CurrentX(), imp.CurrentY(), imp.ScaleWidth(), imp.CurrentY());
}

// A sub-item as the number Excel receives: the system's number format, three
// decimals rounded half upwards. Codes stay text: leading zeros ("007") or
// more digits than a number keeps whole.
bool numeroParaExcel(const QString &texto, double &valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    int digitos = 0;
    for (QChar c : t)
        if (c.isDigit())
            ++digitos;
    if (digitos > 15)
        return false;
    const QString sinSigno = (t.startsWith(u'-') || t.startsWith(u'+')) ? t.mid(1) : t;
    if (sinSigno.size() > 1 && sinSigno[0] == u'0' && sinSigno[1].isDigit())
        return false;
    // Group separators are read as the original system read them: anywhere
    // before the decimal separator ("1.234" is 1234 under a Spanish format).
    const QLocale local;
    QString limpio = t;
    const qsizetype decimal = limpio.indexOf(local.decimalPoint());
    const QString grupo = local.groupSeparator();
    if (!grupo.isEmpty() && grupo != local.decimalPoint()) {
        QString entero = decimal >= 0 ? limpio.left(decimal) : limpio;
        const QString resto = decimal >= 0 ? limpio.mid(decimal) : QString();
        if (!resto.contains(grupo) && !entero.startsWith(grupo) && !entero.endsWith(grupo))
            limpio = entero.remove(grupo) + resto;
    }
    bool ok = false;
    const double v = local.toDouble(limpio, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valor = std::floor((v + 0.0005) * 1000.0) / 1000.0;
    return true;
}

QString rutaLibroTemporal(QString &error)
{
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("Parvel_lista_XXXXXX.xlsx")));
    f.setAutoRemove(false);
    if (!f.open()) {
        error = QStringLiteral("No se puede crear el libro en la carpeta temporal: ") + f.errorString();
        return QString();
    }
    const QString ruta = f.fileName();
    f.close();
    return ruta;
}

QString listadoAExcel(const Listado &lista, bool comoTexto)
{
    QString error;
    const QString ruta = rutaLibroTemporal(error);
    if (ruta.isEmpty() || !EscribeLibroXlsx(ruta, FilasListado(lista), comoTexto, error)) {
        if (!ruta.isEmpty())
            QFile::remove(ruta);
        Mensajes::MsgBox(error, Mensajes::vbCritical);
        return QString();
    }
    Escritorio::AbreArchivo(ruta);
    return ruta;
}

} // namespace

QString RecortaAAncho(Lienzo &Impresora, const QString &texto, int ancho)
{
    for (qsizetype n = texto.size(); n >= 1; --n) {
        const QString principio = texto.left(n);
        if (Impresora.TextWidth(principio) <= ancho)
            return principio;
    }
    return QString();
}

void ImprimeListado(Lienzo &imp, const Listado &Lista, const QString &Titulo,
                    const QString &Subtitulo, const QString &Pie)
{
    const QList<Listado::Columna> &cols = Lista.columnas;
    imp.SetScaleMode(Lienzo::Twips);

    for (int i = 0; i < 3; ++i)
        imp.Imprime(QString());
    for (const QString &t : {Titulo, Subtitulo}) {
        if (t.isEmpty())
            continue;
        imp.Imprime(kSangria + t);
        imp.Imprime(QString());
    }
    regla(imp);

    imp.SetCurrentX(kMargenIzquierdo);
    double posicion = kMargenIzquierdo;
    for (const Listado::Columna &c : cols) {
        if (c.ancho <= kAnchoMinimo)
            continue;
        imp.Imprime(RecortaAAncho(imp, c.titulo, int(std::lround(c.ancho))), false);
        posicion += c.ancho;
        imp.SetCurrentX(posicion);
    }
    imp.Imprime(QString());
    regla(imp);
    imp.Imprime(QString());

    for (const QStringList &fila : Lista.filas) {
        if (cols.isEmpty())
            break;
        imp.SetCurrentX(kMargenIzquierdo);
        const Listado::Columna &primera = cols.first();
        imp.Imprime(RecortaAAncho(imp, fila.value(0), int(std::lround(primera.ancho))), false);
        posicion = kMargenIzquierdo + primera.ancho;
        for (qsizetype k = 1; k < cols.size(); ++k) {
            const Listado::Columna &c = cols[k];
            if (c.ancho <= kAnchoMinimo)
                continue;
            imp.SetCurrentX(posicion);
            imp.Imprime(RecortaAAncho(imp, fila.value(k).trimmed(), int(std::lround(c.ancho))), false);
            posicion += c.ancho;
        }
        imp.Imprime(QString());
    }

    imp.Imprime(QString());
    regla(imp);
    imp.Imprime(QString());
    imp.Imprime(kSangria + Pie);
    if (!imp.FinDocumento())
        throw ErrorDestinoImpresion();
}

QList<QStringList> FilasListado(const Listado &Lista)
{
    QStringList titulos;
    for (const Listado::Columna &c : Lista.columnas)
        titulos.append(c.titulo);
    QList<QStringList> filas{titulos};
    for (const QStringList &fila : Lista.filas) {
        QStringList completa = fila.mid(0, Lista.columnas.size());
        while (completa.size() < Lista.columnas.size())
            completa.append(QString());
        filas.append(completa);
    }
    return filas;
}

bool EscribeLibroXlsx(const QString &ruta, const QList<QStringList> &filas, bool comoTexto,
                      QString &error)
{
    LibroCalculo libro(ruta);
    libro.NuevaHoja();
    for (qsizetype r = 0; r < filas.size(); ++r) {
        const QStringList &fila = filas[r];
        for (qsizetype c = 0; c < fila.size(); ++c) {
            const QString &texto = fila[c];
            if (texto.isEmpty())
                continue;
            double valor = 0;
            const bool escrita = !comoTexto && r > 0 && c > 0 && numeroParaExcel(texto, valor)
                ? libro.Numero(int(r), int(c), valor)
                : libro.Texto(int(r), int(c), texto);
            if (!escrita)
                return libro.Cierra(error);
        }
    }
    return libro.Cierra(error);
}

QString ListadoAExcel(const Listado &Lista)
{
    return listadoAExcel(Lista, false);
}

QString ListadoAExcelTexto(const Listado &Lista)
{
    return listadoAExcel(Lista, true);
}

QString LineaCsv(const QStringList &campos)
{
    QString linea;
    for (const QString &campo : campos) {
        if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\r') || campo.contains(u'\n')) {
            QString c = campo;
            c.replace(QLatin1String("\""), QLatin1String("\"\""));
            linea += u'"' + c + u'"';
        } else {
            linea += campo;
        }
        linea += u';';
    }
    return linea;
}

QString ListadoACsv(const Listado &Lista, const QString &Nombre)
{
    const QString ruta = CarpetaPrograma::Archivo(Nombre + QStringLiteral(".csv"));
    if (ruta.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Nombre de fichero no válido: ") + Nombre, Mensajes::vbCritical);
        return QString();
    }
    return ListadoACsvEn(Lista, ruta);
}

QString ListadoACsvEn(const Listado &Lista, const QString &ruta)
{
    QByteArray texto;
    for (const QStringList &fila : FilasListado(Lista))
        texto += Windows1252::Codifica(LineaCsv(fila)) + "\r\n";
    QString error;
    if (GuardaArchivoEntero(ruta, texto, error))
        return ruta;
    Mensajes::MsgBox(error, Mensajes::vbCritical);
    return QString();
}
