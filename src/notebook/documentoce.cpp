/*
 * Packs page pictures into an Office Open XML package: a zip of fixed XML parts, a generated body
 * and one PNG per page. The page number, counted from 1, ties the parts together: documento refers
 * to picture n as rIdP + n, relacionesDocumento maps that id to media/pagina + n + .png, and
 * EscribeDocumentoCE stores the picture under that name. A change to the naming in one of the
 * three must be made in the others. EscribeDocumentoCE drives the whole through entrada and swaps
 * the finished file in at the end.
 */
#include "documentoce.h"

#include "platform/archivoentero.h"

#include <QDateTime>
#include <QFile>
#include <QImage>

#include <zip.h>

#include <cstdio>
#include <cstring>

namespace {

// EMU per millimetre.
constexpr qint64 kEmu = 36000;

// Every part of the package takes its type from here, by extension or by an Override naming the
// part. Pictures are covered by the png default alone, so a page in another format would need its
// own entry.
const char *const kTipos =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// The entry point of the package: a reader finds the body and the properties through these
// targets, which must equal the entry names given to entrada, without the leading folder slash.
const char *const kRelaciones =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "</Relationships>";

QByteArray propiedades()
{
    // The UTC time in ISO form ends in Z, which the W3CDTF type declared below accepts as a full
    // date and time.
    const QByteArray ahora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:title>Cuaderno de explotaci\xc3\xb3n</dc:title><dc:creator>Parvel</dc:creator>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
        + ahora + "</dcterms:created></cp:coreProperties>";
}

// The picture's size on the page: as large as the printable area of an A4
// landscape page (277 × 190 mm) allows, its proportions kept.
std::pair<qint64, qint64> medida(const QByteArray &png)
{
    // The picture is decoded only to learn its proportions; the bytes stored in the package are
    // the original ones.
    QImage i;
    i.loadFromData(png, "PNG");
    // The 297 mm width less two margins of 10 leaves 277. The 210 mm height less two of 8 leaves
    // 194, so a limit of 190 keeps 4 mm spare for the line that holds the picture.
    const double ancho = 277, alto = 190;
    // A picture that cannot be decoded gets the whole area, which also keeps the division below
    // away from a zero width.
    if (i.isNull() || i.width() <= 0 || i.height() <= 0)
        return {qint64(ancho * kEmu), qint64(alto * kEmu)};
    // Height over width. A picture of 2000 × 1000 gives 0.5: at full width it is 138.5 mm high,
    // which fits, so it measures 9972000 × 4986000 EMU.
    const double r = double(i.height()) / i.width();
    if (ancho * r <= alto)
        return {qint64(ancho * kEmu), qint64(ancho * r * kEmu)};
    // Too tall at full width, so the height rules. A square picture has r = 1 and would need 277
    // mm, so it becomes 190 × 190 mm.
    return {qint64(alto / r * kEmu), qint64(alto * kEmu)};
}

// Builds the body as one centred paragraph per picture, followed by the section properties, which
// must come last in the body because they set the page of all that precedes them.
QByteArray documento(const QList<QByteArray> &Paginas)
{
    QByteArray d = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                   "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                   "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                   "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    for (int i = 0; i < Paginas.size(); ++i) {
        const auto [cx, cy] = medida(Paginas.at(i));
        const QByteArray n = QByteArray::number(i + 1);
        // The same size goes into the inline frame and into the picture's own transform; kept in
        // one string, the two cannot differ.
        const QByteArray ext = "cx=\"" + QByteArray::number(cx) + "\" cy=\"" + QByteArray::number(cy) + "\"";
        d += "<w:p><w:pPr>";
        // The first picture already stands at the top of page one, so only the later ones ask for
        // a new page.
        if (i > 0)
            d += "<w:pageBreakBefore/>";
        d += "<w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing>"
             "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + ext + "/>"
             "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
             "<wp:docPr id=\"" + n + "\" name=\"P\xc3\xa1gina " + n + "\"/>"
             "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
             "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
             "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"pagina" + n + ".png\"/><pic:cNvPicPr/>"
             "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdP" + n + "\"/><a:stretch><a:fillRect/></a:stretch>"
             "</pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " + ext + "/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
             "</wp:inline></w:drawing></w:r></w:p>";
    }
    // With no pictures the body still gets an empty paragraph, which yields the single blank page.
    if (Paginas.isEmpty())
        d += "<w:p/>";
    // A4 landscape with margins of 10 mm across and 8 mm down (in twips).
    d += "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
         "<w:pgMar w:top=\"454\" w:right=\"567\" w:bottom=\"454\" w:left=\"567\" w:header=\"0\" w:footer=\"0\" "
         "w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return d;
}

// Gives the n ids that documento embeds; n must be the number of pages passed to it, or a picture
// would point to no file.
QByteArray relacionesDocumento(int n)
{
    QByteArray d = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= n; ++i)
        d += "<Relationship Id=\"rIdP" + QByteArray::number(i)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
              "Target=\"media/pagina" + QByteArray::number(i) + ".png\"/>";
    return d + "</Relationships>";
}

// One entry of the zip file; PNG pictures are stored, being compressed already.
bool entrada(zipFile z, const char *nombre, const QByteArray &datos, bool comprime)
{
    zip_fileinfo info{};
    const QDateTime t = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(t.date().year());
    // The zip library counts months from 0 and Qt from 1, so January goes in as 0.
    info.tmz_date.tm_mon = uInt(t.date().month() - 1);
    info.tmz_date.tm_mday = uInt(t.date().day());
    info.tmz_date.tm_hour = uInt(t.time().hour());
    info.tmz_date.tm_min = uInt(t.time().minute());
    info.tmz_date.tm_sec = uInt(t.time().second());
    // Method 0 stores the bytes as they are; otherwise they are deflated at the default level.
    if (zipOpenNewFileInZip64(z, nombre, &info, nullptr, 0, nullptr, 0, nullptr, comprime ? Z_DEFLATED : 0,
                              comprime ? Z_DEFAULT_COMPRESSION : 0, datos.size() > 0xFFFFFFF)
        != ZIP_OK)
        return false;
    // An empty part is valid and needs no write.
    const bool ok = datos.isEmpty() || zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size())) == ZIP_OK;
    // The close comes first in the expression so that the entry is closed even when its write
    // failed.
    return zipCloseFileInZip(z) == ZIP_OK && ok;
}

} // namespace

bool EscribeDocumentoCE(const QString &Ruta, const QList<QByteArray> &Paginas, QString &Error)
{
    // Written beside the document, which it replaces only whole.
    ArchivoProvisional provisional(Ruta);
    // No temporary name means that no file could be prepared, so there is nothing to write or
    // discard.
    if (provisional.Provisional().isEmpty()) {
        Error = provisional.Error();
        return false;
    }
    // The zip library takes a path in bytes, so the name is converted to the encoding the file
    // system uses.
    const QByteArray nombre = QFile::encodeName(provisional.Provisional());
    zipFile z = zipOpen64(nombre.constData(), APPEND_STATUS_CREATE);
    if (!z) {
        provisional.Descarta();
        Error = provisional.Error();
        return false;
    }
    // The chain stops at the first part that fails, and ok then also keeps the picture loop from
    // starting. The archive is still closed below, as the handle must be released before the file
    // is discarded.
    bool ok = entrada(z, "[Content_Types].xml", kTipos, true) && entrada(z, "_rels/.rels", kRelaciones, true)
        && entrada(z, "docProps/core.xml", propiedades(), true)
        && entrada(z, "word/document.xml", documento(Paginas), true)
        && entrada(z, "word/_rels/document.xml.rels", relacionesDocumento(int(Paginas.size())), true);
    for (int i = 0; ok && i < Paginas.size(); ++i)
        ok = entrada(z, ("word/media/pagina" + QByteArray::number(i + 1) + ".png").constData(), Paginas.at(i), false);
    // Closing writes the zip's directory: a failure there is a failure too.
    if (zipClose(z, nullptr) != ZIP_OK)
        ok = false;
    if (!ok)
        provisional.Descarta();
    // Confirma is reached only when every part was written and the zip closed; the test of ok
    // first keeps it from running on a discarded file.
    if (!ok || !provisional.Confirma(ArchivoProvisional::Formato::Zip)) {
        Error = provisional.Error();
        return false;
    }
    return true;
}
