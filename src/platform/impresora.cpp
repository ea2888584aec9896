/*
 * Answers questions about printers through QPaintDevice pointers, using dynamic_cast to find the
 * QPrinter behind them. SalidaPdf diverts a PDF printer to a provisional file: Para starts it, the
 * caller paints and ends the painter, Confirma puts the file in place, and the destructor restores
 * the printer's file name. The printer must outlive the SalidaPdf, which keeps a bare pointer to
 * it.
 */
#include "impresora.h"

#include "archivoentero.h"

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

namespace {
std::optional<bool> g_hayInstaladas;
} // namespace

bool HayInstaladas()
{
    // A value fixed by FijaHayInstaladas wins over asking the system.
    if (g_hayInstaladas)
        return *g_hayInstaladas;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void FijaHayInstaladas(std::optional<bool> hay)
{
    g_hayInstaladas = hay;
}

} // namespace Impresora

std::unique_ptr<SalidaPdf> SalidaPdf::Para(QPaintDevice *dispositivo)
{
    auto *p = dynamic_cast<QPrinter *>(dispositivo);
    if (!p || p->outputFormat() != QPrinter::PdfFormat || p->outputFileName().isEmpty())
        return nullptr;
    return std::unique_ptr<SalidaPdf>(new SalidaPdf(p, p->outputFileName()));
}

SalidaPdf::SalidaPdf(QPrinter *impresora, const QString &ruta)
    : m_impresora(impresora), m_ruta(ruta), m_archivo(std::make_unique<ArchivoProvisional>(ruta))
{
    if (!m_archivo->Provisional().isEmpty())
        m_impresora->setOutputFileName(m_archivo->Provisional());
}

SalidaPdf::~SalidaPdf()
{
    // Runs before m_archivo is destroyed, so the printer no longer names the provisional file when
    // that object goes.
    m_impresora->setOutputFileName(m_ruta);
}

bool SalidaPdf::Confirma()
{
    return m_archivo->Confirma(ArchivoProvisional::Formato::Pdf);
}

QString SalidaPdf::Error() const
{
    return m_archivo->Error();
}
