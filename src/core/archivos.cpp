/*
 * Finds files and web addresses and hands them to the desktop's programs. File paths that may
 * carry "\" or another letter case go through archivoExistente before they are opened, while web
 * addresses come from the "Web" settings, with a built-in table behind them. The Excel template
 * follows a chain of its own: a proposed name, the save dialog, a copy built beside the
 * destination, and the opening of the result. Path splitting and text repair work on strings
 * alone. Apart from constant tables built on first use, nothing is kept here between calls.
 */
#include "archivos.h"

#include "clavesajustes.h"
#include "paginasayuda.h"
#include "registroventanas.h"
#include "numeros.h"
#include "estadoinicio.h"

#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>

namespace {

// A path as this system writes it ("\" may separate folders), of the file
// that exists: the letter case of the name is ignored, as the original file
// system did. "" when there is no such file.
QString archivoExistente(const QString &ruta)
{
    if (ruta.isEmpty())
        return QString();
    // The path is tried as given first, so a name that really contains "\" on this system is found
    // before the separators are rewritten.
    if (QFileInfo(ruta).isFile())
        return ruta;
    // Outside Windows fromNativeSeparators leaves "\" alone, so the replacement is done by hand.
    const QString r = QDir::fromNativeSeparators(QString(ruta).replace(u'\\', u'/'));
    const QFileInfo fi(r);
    if (fi.isFile())
        return fi.absoluteFilePath();
    // Only the file name is compared without regard to case; the folders must match exactly.
    // "datos\LIBRO.XLS" finds datos/Libro.xls but not Datos/Libro.xls. If several names differ
    // only in case, the first one listed is taken, and hidden files are not listed.
    const QDir carpeta = fi.dir();
    const QStringList iguales = carpeta.entryList(QDir::Files);
    for (const QString &n : iguales)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return carpeta.filePath(n);
    return QString();
}

// Position of the last separator of either kind, so mixed paths work: "a\b/c.txt" gives 3. Without
// one both searches give -1, and so does this; SeparaRuta relies on that negative value.
int ultimoSeparador(const QString &ruta)
{
    return int(std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/')));
}

// Fallback addresses for DireccionWeb. A key that is not in the table yields an empty string from
// value(), which AbrePaginaWeb takes as no page to open.
const QHash<QString, QString> &direccionesPorDefecto()
{
    static const QHash<QString, QString> t = {
        {QStringLiteral("RegistroFitosanitarios"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/registro/menu.asp")},
        {QStringLiteral("DocumentoProducto"),
         QStringLiteral("https://www.mapa.gob.es/agricultura/pags/fitos/registro/productos/pdf/")},
        {QStringLiteral("MateriaActiva"),
         QStringLiteral("https://www.mapa.gob.es/agricultura/pags/fitos/registro/productos/consusact.asp?e=0&susActiva=")},
        {QStringLiteral("OtrasDenominaciones"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/registro/menu.asp")},
        {QStringLiteral("ImportacionesParalelas"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/registro/menu.asp")},
        {QStringLiteral("LMRUE"),
         QStringLiteral("https://food.ec.europa.eu/plants/pesticides/eu-pesticides-database_en")},
        {QStringLiteral("OrganismosControlBiologico"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/")},
        {QStringLiteral("GuiasGestionPlagas"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/")},
        {QStringLiteral("VORN"), QStringLiteral("https://www.example.org/vorn/")},
        {QStringLiteral("PlagasEnfermedades"), QStringLiteral("https://www.example.org/vorn/manuales/")},
        {QStringLiteral("DescargaParvel"), QStringLiteral("https://www.example.org/parvel/descargas/")},
        {QStringLiteral("ReglamentoPI"), QStringLiteral("https://www.example.org/parvel/reglamento/")},
        {QStringLiteral("MateriasPIFitosanitarios"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/")},
        {QStringLiteral("MateriasPIHerbicidas"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/")},
        {QStringLiteral("AutorizacionesProvisionalesPI"),
         QStringLiteral("https://www.mapa.gob.es/es/agricultura/temas/sanidad-vegetal/productos-fitosanitarios/")},
    };
    return t;
}

} // namespace

void MuestraAyuda(QWidget *ventana, const QString &archivoAyuda, int comando, int dato)
{
    (void)ventana;
    const QString pagina = PaginaAyuda(archivoAyuda, comando, dato);
    if (pagina.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No se encuentra el archivo de ayuda ") + archivoAyuda,
                         Mensajes::vbExclamation);
        return;
    }
    // The installed handler receives two pages: the one asked for and the first page of the same
    // help file.
    if (!Ventanas().Ayuda.Vacia()) {
        Ventanas().Ayuda(pagina, PaginaAyuda(archivoAyuda, AyudaTemaInicial, 0));
        return;
    }
    Escritorio::AbreArchivo(pagina);
}

// A result of 1 means that the file was found and handed over, not that a program managed to open
// it.
short AbreDocumento(const QString &Fichero)
{
    const QString ruta = archivoExistente(Fichero);
    if (ruta.isEmpty())
        return 0;
    Escritorio::AbreArchivo(ruta);
    return 1;
}

// With "C:\Datos\finca.mdb" the separator is at 8, giving "finca.mdb" and "C:\Datos\". A path that
// ends in a separator gives an empty Fichero and still 1. Ruta must not be the same object as
// Fichero, because it is read again after Fichero is written.
short SeparaRuta(const QString &Ruta, QString &Fichero, QString &Carpeta)
{
    const int p = ultimoSeparador(Ruta);
    if (p < 0)
        return 0;
    Fichero = Ruta.mid(p + 1);
    Carpeta = Ruta.left(p + 1);
    return 1;
}

QString FicheroUnicoExt(const QString &Carpeta, const QString &Extension)
{
    // An empty path would make QDir look in the working directory, so it is turned away here.
    if (Carpeta.isEmpty())
        return QString();
    const QDir dir(QString(Carpeta).replace(u'\\', u'/'));
    const QStringList nombres =
        dir.entryList({QStringLiteral("*.") + Extension}, QDir::Files | QDir::NoDotAndDotDot);
    return nombres.size() == 1 ? nombres.first() : QString();
}

short CopiaPlantillaExcel(const QString &Destino)
{
    const QString plantilla = CarpetaPrograma::Archivo(QStringLiteral("PlantillaOtros_v01.xl_"));
    if (plantilla.isEmpty() || !QFileInfo(plantilla).isFile()) {
        Mensajes::MsgBox(QStringLiteral("Falta fichero plantilla de Excel"), Mensajes::vbExclamation);
        return 0;
    }
    const QString destino = QString(Destino).replace(u'\\', u'/');
    if (destino.isEmpty())
        return 0;
    const QFileDevice::Permissions escribible = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // QFile::copy carries the permissions over to the new file, so a read-only template would
    // produce a read-only copy. The owner's bits are added to those already set.
    QFile::setPermissions(plantilla, QFile::permissions(plantilla) | escribible);
    // Copy beside the destination first, so a failure leaves the file that
    // was there whole.
    const QString temporal = destino + QStringLiteral(".parvel-copia");
    // QFile::copy refuses to overwrite, so a temporary file left by an interrupted run would block
    // each later copy.
    QFile::remove(temporal);
    if (!QFile::copy(plantilla, temporal))
        return 0;
    QFile::setPermissions(temporal, QFile::permissions(temporal) | escribible);
    // QFile::rename does not replace an existing file either, so the old one has to go first. If
    // it cannot be removed, the temporary copy is deleted and the old file stays.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(temporal);
        return 0;
    }
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        return 0;
    }
    return 1;
}

// 5 March 2024 gives "PlantillaOtros_2024-03-05.xls"; the zero padding makes the names sort by
// date.
QString NombrePlantillaExcel(const QDate &dia)
{
    return QStringLiteral("PlantillaOtros_") + QString::number(dia.year()) + QLatin1Char('-')
           + RellenaCeros(short(dia.month()), 2) + QLatin1Char('-') + RellenaCeros(short(dia.day()), 2)
           + QStringLiteral(".xls");
}

void EntregaPlantillaExcel(QWidget *Padre)
{
    QString ruta;
    for (;;) {
        ruta = DialogoArchivo::Guardar(Padre, QStringLiteral("Guardar Plantilla Excel"), Globales::CarpetaBD,
                                       QStringLiteral("Base Datos (*.XLS)|*.XLS"),
                                       NombrePlantillaExcel(QDate::currentDate()));
        if (ruta.isEmpty())
            return;
        if (DialogoArchivo::ConfirmaReemplazo(ruta, QStringLiteral("El fichero ya existe. ¿Reemplazar?")))
            break;
    }
    // The workbook is opened only after a complete copy, so a failed one never opens an older file
    // at that path.
    if (CopiaPlantillaExcel(ruta) > 0)
        AbreLibroExcel(ruta);
}

short AbreLibroExcel(const QString &Fichero)
{
    const QString ruta = archivoExistente(Fichero);
    if (ruta.isEmpty())
        Mensajes::MsgBox(QStringLiteral("No se encuentra el libro ") + Fichero, Mensajes::vbCritical);
    else
        Escritorio::AbreArchivo(ruta);
    return 0;
}

// Each table is keyed by the character that Windows-1252 shows for the second UTF-8 byte. "É" is
// C3 89, and 89 reads as U+2030, so that key leads back to U+00C9. Call this only on misread text:
// a correct "SÃO" would become "S-".
QString CorrigeUtf8(const QString &Texto)
{
    if (Texto.trimmed().isEmpty())
        return Texto;
    static const QHash<char16_t, QChar> tablaC3 = {
        {0x00A1, QChar(0x00E1)}, {0x00A9, QChar(0x00E9)}, {0x00AD, QChar(0x00ED)},
        {0x00B3, QChar(0x00F3)}, {0x00BA, QChar(0x00FA)}, {0x0081, QChar(0x00C1)},
        {0x2030, QChar(0x00C9)}, {0x008D, QChar(0x00CD)}, {0x201C, QChar(0x00D3)},
        {0x0161, QChar(0x00DA)}, {0x00B1, QChar(0x00F1)}, {0x2018, QChar(0x00D1)}};
    static const QHash<char16_t, QChar> tablaC2 = {{0x00BA, QChar(0x00BA)}, {0x00AA, QChar(0x00AA)}};

    QString t = Texto;
    const auto repara = [&t](QChar inicio, const QHash<char16_t, QChar> &tabla) {
        qsizetype p;
        // The loop ends because no replacement, "-" included, is itself one of the two lead
        // characters.
        while ((p = t.indexOf(inicio)) >= 0) {
            QChar nuevo = u'-';
            // A lead character at the very end has no partner, so it alone is replaced by "-";
            // otherwise both characters of the pair go.
            if (p + 1 < t.size())
                nuevo = tabla.value(t[p + 1].unicode(), QChar(u'-'));
            t.replace(p, p + 1 < t.size() ? 2 : 1, nuevo);
        }
    };
    repara(QChar(0x00C3), tablaC3);
    repara(QChar(0x00C2), tablaC2);
    return t;
}

QString DireccionWeb(const QString &Clave, const QString &PorDefecto)
{
    const QString defecto = PorDefecto.isEmpty() ? direccionesPorDefecto().value(Clave) : PorDefecto;
    return Ajuste<QString>(AjustesParvel::SeccionWeb, Clave, defecto).Lee();
}

bool AbrePaginaWeb(const QString &Clave, const QString &Complemento)
{
    const QString base = DireccionWeb(Clave).trimmed();
    if (base.isEmpty())
        return false;
    // The complement is joined with nothing in between, so the address must already end in what it
    // needs, such as "/" or "=". Encoding makes "a b" into "a%20b", plain ASCII that fromLatin1
    // keeps intact.
    const QString direccion = base + QString::fromLatin1(QUrl::toPercentEncoding(Complemento));
    return Escritorio::AbreWeb(direccion);
}

QString DireccionDocumentoProducto(const QString &NoRegistro)
{
    const QString numero = NoRegistro.trimmed();
    if (numero.isEmpty() || numero.size() > 20)
        return QString();
    // Despite the name, a letter sets it as well as a digit. A number made only of signs, such as
    // "-/-", leaves it false and gets no address.
    bool conCifra = false;
    for (const QChar c : numero) {
        if (c.isLetterOrNumber())
            conCifra = true;
        else if (c != u' ' && c != u'.' && c != u'-' && c != u'_' && c != u'/')
            return QString();
    }
    // Strict mode rejects a malformed setting instead of repairing it. A query or fragment is
    // refused below because the number has to be the end of the path.
    QUrl base(DireccionWeb(QStringLiteral("DocumentoProducto")).trimmed(), QUrl::StrictMode);
    if (!conCifra || !base.isValid() || base.scheme().toLower() != QLatin1String("https") || base.host().isEmpty()
        || base.hasQuery() || base.hasFragment())
        return QString();
    // The path stays in encoded form from here on. "12/345" becomes "12%2F345.pdf", a single
    // segment; decoding it in between would turn the slash into a folder separator.
    QString ruta = base.path(QUrl::FullyEncoded);
    if (!ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    ruta += QString::fromLatin1(QUrl::toPercentEncoding(numero)) + QStringLiteral(".pdf");
    base.setPath(ruta, QUrl::StrictMode);
    return base.isValid() ? base.toString(QUrl::FullyEncoded) : QString();
}

bool AbreDocumentoProducto(const QString &NoRegistro)
{
    const QString direccion = DireccionDocumentoProducto(NoRegistro);
    return !direccion.isEmpty() && Escritorio::AbreWeb(direccion);
}
