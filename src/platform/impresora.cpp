#include "impresora.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace Impresora {

QPaintDevice *DelPrograma()
{
    static QPrinter *impresora = new QPrinter(QPrinter::HighResolution);
    return impresora;
}

bool EsImpresora(const QPaintDevice *dispositivo)
{
    return dynamic_cast<const QPrinter *>(dispositivo) != nullptr;
}

bool PuedeImprimir(const QPaintDevice *dispositivo)
{
    const auto *p = dynamic_cast<const QPrinter *>(dispositivo);
    if (!p || !p->isValid())
        return false;
    return p->outputFormat() == QPrinter::PdfFormat || !p->printerName().isEmpty();
}

int Resolucion(const QPaintDevice *dispositivo)
{
    const auto *p = dynamic_cast<const QPrinter *>(dispositivo);
    return p ? p->resolution() : 0;
}

bool HayInstaladas()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace Impresora
