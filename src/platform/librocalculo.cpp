#include "librocalculo.h"

#include "archivoentero.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <optional>

#include <unzip.h>
#include <xlsxwriter.h>

namespace {

// The library writes each part of the workbook to a work file first and
// does not see a write of it fail (a full disk, a file size limit): a part
// cut short then goes into a zip that looks whole. The workbook is whole
// when every member reads back with its checksum and every XML part parses
// to its end.
bool libroEntero(const QString &ruta)
{
    unzFile zip = unzOpen64(QFile::encodeName(ruta).constData());
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    QByteArray datos;
    char trozo[16384];
    while (ok) {
        char nombre[512] = {};
        ok = unzGetCurrentFileInfo64(zip, nullptr, nombre, sizeof nombre - 1, nullptr, 0, nullptr, 0) == UNZ_OK
            && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok)
            break;
        datos.clear();
        int n = 0;
        while ((n = unzReadCurrentFile(zip, trozo, sizeof trozo)) > 0)
            datos.append(trozo, n);
        ok = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
        const QByteArray nom(nombre);
        if (ok && (nom.endsWith(".xml") || nom.endsWith(".rels"))) {
            QXmlStreamReader xml(datos);
            while (!xml.atEnd())
                xml.readNext();
            ok = !xml.hasError();
        }
        if (!ok)
            break;
        const int siguiente = unzGoToNextFile(zip);
        if (siguiente == UNZ_END_OF_LIST_OF_FILE)
            break;
        ok = siguiente == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

} // namespace

struct LibroCalculo::Datos {
    QString ruta;
    // The workbook is written beside its name and replaces the old file
    // only once whole.
    std::optional<ArchivoProvisional> provisional;
    lxw_workbook *libro = nullptr;
    lxw_worksheet *hoja = nullptr;
    lxw_format *formatoDia = nullptr;
    lxw_format *formatoMomento = nullptr;
    QString error;

    bool falla(const QString &texto)
    {
        if (error.isEmpty())
            error = texto;
        return false;
    }
    // False, noting the failure, when there is no sheet to write into.
    bool escribible()
    {
        if (!error.isEmpty())
            return false;
        return hoja || falla(QStringLiteral("El libro ") + ruta + QStringLiteral(" no tiene hoja"));
    }
    bool resultado(lxw_error e)
    {
        return e == LXW_NO_ERROR
            || falla(QStringLiteral("No se ha podido escribir el libro ") + ruta + QStringLiteral(": ")
                     + QString::fromUtf8(lxw_strerror(e)));
    }
};

LibroCalculo::LibroCalculo(const QString &ruta) : d(std::make_unique<Datos>())
{
    d->ruta = ruta;
    d->provisional.emplace(ruta);
    if (d->provisional->Provisional().isEmpty()) {
        d->falla(d->provisional->Error());
        return;
    }
    const QByteArray nombre = QFile::encodeName(d->provisional->Provisional());
    d->libro = workbook_new(nombre.constData());
    if (!d->libro)
        d->falla(QStringLiteral("No se puede crear el libro ") + ruta);
}

LibroCalculo::~LibroCalculo()
{
    if (d->libro)
        workbook_close(d->libro);
}

bool LibroCalculo::NuevaHoja(const QString &nombre)
{
    if (!d->libro || !d->error.isEmpty())
        return false;
    const QByteArray utf8 = nombre.toUtf8();
    d->hoja = workbook_add_worksheet(d->libro, nombre.isEmpty() ? nullptr : utf8.constData());
    return d->hoja || d->resultado(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

bool LibroCalculo::Texto(int fila, int columna, const QString &texto)
{
    constexpr int kMaxTexto = 32767; // longest text of a cell
    if (!d->escribible())
        return false;
    const QByteArray utf8 = texto.left(kMaxTexto).toUtf8();
    return d->resultado(worksheet_write_string(d->hoja, lxw_row_t(fila), lxw_col_t(columna), utf8.constData(), nullptr));
}

bool LibroCalculo::Numero(int fila, int columna, double valor)
{
    if (!d->escribible())
        return false;
    return d->resultado(worksheet_write_number(d->hoja, lxw_row_t(fila), lxw_col_t(columna), valor, nullptr));
}

bool LibroCalculo::Fecha(int fila, int columna, const QDateTime &momento, bool conHora)
{
    if (!d->escribible())
        return false;
    const QDate dia = momento.date();
    const QTime hora = conHora ? momento.time() : QTime(0, 0);
    if (!dia.isValid() || dia.year() < 1900 || dia.year() > 9999 || !hora.isValid())
        return d->falla(QStringLiteral("Fecha no válida para el libro ") + d->ruta);
    lxw_format *&formato = conHora ? d->formatoMomento : d->formatoDia;
    if (!formato) {
        formato = workbook_add_format(d->libro);
        if (!formato)
            return d->resultado(LXW_ERROR_MEMORY_MALLOC_FAILED);
        format_set_num_format(formato, conHora ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
    }
    lxw_datetime valor{dia.year(), dia.month(), dia.day(), hora.hour(), hora.minute(), double(hora.second())};
    return d->resultado(worksheet_write_datetime(d->hoja, lxw_row_t(fila), lxw_col_t(columna), &valor, formato));
}

bool LibroCalculo::Cierra(QString &error)
{
    if (d->libro) {
        errno = 0;
        const lxw_error cierre = workbook_close(d->libro);
        // The zip's failed write leaves the system's error number.
        const int motivo = errno;
        d->libro = nullptr;
        d->hoja = nullptr;
        // A failed write of the zip (a full disk, a file size limit) is
        // told as such; libxlsxwriter's own words for it say nothing of it.
        const bool deArchivo = cierre == LXW_ERROR_CREATING_XLSX_FILE || cierre == LXW_ERROR_CREATING_TMPFILE
            || cierre == LXW_ERROR_ZIP_FILE_OPERATION || cierre == LXW_ERROR_ZIP_FILE_ADD || cierre == LXW_ERROR_ZIP_CLOSE;
        if (d->error.isEmpty() && cierre != LXW_NO_ERROR) {
            d->provisional->Descarta(deArchivo && motivo != 0 ? motivo : -1);
            if (d->provisional->Error() != TextoFalloEscritura(d->ruta, 0))
                d->falla(d->provisional->Error());
        } else if (d->error.isEmpty() && !libroEntero(d->provisional->Provisional())) {
            d->provisional->Descarta();
            d->falla(d->provisional->Error());
        } else if (d->error.isEmpty() && !d->provisional->Confirma(ArchivoProvisional::Formato::Zip)) {
            d->falla(d->provisional->Error());
        }
        d->resultado(cierre);
    }
    error = d->error;
    return error.isEmpty();
}
