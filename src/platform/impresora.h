#pragma once

#include <QString>

#include <memory>
#include <optional>

class ArchivoProvisional;
class QPaintDevice;
class QPrinter;

// The printers of the system, for drawing code that sees only a
// QPaintDevice: the printer classes stay inside the platform layer.
namespace Impresora {

// The program's printer, at high resolution, made on first use and never
// destroyed (a printer must not be torn down after the application object).
QPaintDevice *DelPrograma();

// True when dispositivo is a printer (a PDF file set up as one counts).
bool EsImpresora(const QPaintDevice *dispositivo);

// True when dispositivo is a printer that can print: valid, and writing a
// PDF file or bound to a named printer. False for any other device.
bool PuedeImprimir(const QPaintDevice *dispositivo);

// The printer's resolution in dots per inch; 0 when dispositivo is not a
// printer.
int Resolucion(const QPaintDevice *dispositivo);

// True when at least one printer is installed (or a test's printer dialog
// stands for one, FijaHayInstaladas).
bool HayInstaladas();
// For a test whose printer dialog is scripted: HayInstaladas gives hay
// until reset with an empty value.
void FijaHayInstaladas(std::optional<bool> hay);

} // namespace Impresora

// A printer that writes a PDF file writes it beside its name first: the
// file replaces the one that was there only once whole, so a full disk or
// a folder that cannot be written keeps the old file and says why.
class SalidaPdf
{
public:
    // Nothing when dispositivo is not a printer writing a PDF file;
    // otherwise the printer writes into a provisional file from now on
    // (check Error(): empty when that file could be made).
    static std::unique_ptr<SalidaPdf> Para(QPaintDevice *dispositivo);
    // The printer gets its file name back; an unconfirmed file goes.
    ~SalidaPdf();
    SalidaPdf(const SalidaPdf &) = delete;
    SalidaPdf &operator=(const SalidaPdf &) = delete;

    // After the painter ended: the written file takes the chosen name when
    // whole. False with Error() set otherwise.
    bool Confirma();
    QString Error() const;

private:
    SalidaPdf(QPrinter *impresora, const QString &ruta);
    QPrinter *m_impresora;
    QString m_ruta;
    std::unique_ptr<ArchivoProvisional> m_archivo;
};
