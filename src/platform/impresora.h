#pragma once

class QPaintDevice;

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

// True when at least one printer is installed.
bool HayInstaladas();

} // namespace Impresora
