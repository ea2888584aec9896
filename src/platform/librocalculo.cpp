#include "librocalculo.h"

#include <QFile>

#include <xlsxwriter.h>

struct LibroCalculo::Datos {
    QString ruta;
    lxw_workbook *libro = nullptr;
    lxw_worksheet *hoja = nullptr;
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
    const QByteArray nombre = QFile::encodeName(ruta);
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

bool LibroCalculo::Cierra(QString &error)
{
    if (d->libro) {
        const lxw_error cierre = workbook_close(d->libro);
        d->libro = nullptr;
        d->hoja = nullptr;
        d->resultado(cierre);
    }
    error = d->error;
    return error.isEmpty();
}
