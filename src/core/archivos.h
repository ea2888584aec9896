#pragma once

#include <QDate>
#include <QString>

class QWidget;

// Files, help and outside programs: opening the help, documents and web
// pages with the desktop's programs, splitting paths, finding the only file
// of a kind, the other-crops Excel template and the repair of texts read
// with the wrong code page. Paths may use "\" as the folder separator.

// Help commands of MuestraAyuda.
enum ComandoAyuda { AyudaTemaInicial = 0, AyudaContexto = 15 };

// Opens the help page of a help file (PaginaAyuda: the page of context dato
// for AyudaContexto, else the first page) in the help window, or with the
// desktop's browser while that window is not installed. A help that is not
// there shows "No se encuentra el archivo de ayuda " + the path (warning
// icon); a page no viewer opens is reported by Escritorio::AbreArchivo.
void MuestraAyuda(QWidget *ventana, const QString &archivoAyuda, int comando, int dato);

// Hands an existing file to the desktop's program for it: 1; 0 when the
// file does not exist (nothing shown, nothing opened). A failure of the
// desktop is reported by Escritorio::AbreArchivo.
short AbreDocumento(const QString &Fichero);

// Splits Ruta at its last folder separator: Carpeta up to and including it,
// Fichero after it; 1. Without a separator 0, and the results are not
// written.
short SeparaRuta(const QString &Ruta, QString &Fichero, QString &Carpeta);

// The name (without folder) of the only plain, visible file of Carpeta whose
// extension is Extension (letter case ignored); "" when none or several.
QString FicheroUnicoExt(const QString &Carpeta, const QString &Extension);

// Copies the other-crops template ("PlantillaOtros_v01.xl_" of the program
// folder) to Destino, replacing a file there, and makes the copy writable:
// 1. A missing template shows "Falta fichero plantilla de Excel" (warning)
// and gives 0; another failure gives 0 without a message.
short CopiaPlantillaExcel(const QString &Destino);

// "PlantillaOtros_" yyyy "-" mm "-" dd ".xls" of dia.
QString NombrePlantillaExcel(const QDate &dia);
// Hands out a new template: asks where to save it (proposing
// NombrePlantillaExcel of today in CarpetaBD; a refused replacement asks
// again), copies the template there and opens the copy. A cancelled dialog
// ends it.
void EntregaPlantillaExcel(QWidget *Padre);

// Opens a workbook with the desktop's program. A missing workbook is shown
// (critical icon), a failure of the desktop by Escritorio::AbreArchivo.
// Always 0.
short AbreLibroExcel(const QString &Fichero);

// Repairs a text whose UTF-8 bytes were read as Windows-1252: the pairs that
// begin with "Ã" or "Â" become the Spanish letters and signs they stand for,
// unknown pairs "-".
QString CorrigeUtf8(const QString &Texto);

// ---- Web pages

// The address of a web page: setting Clave of section "Web", by default
// PorDefecto or, when that is empty, the program's default for the known
// keys ("RegistroFitosanitarios", "DocumentoProducto", "MateriaActiva",
// "OtrasDenominaciones", "ImportacionesParalelas", "LMRUE",
// "OrganismosControlBiologico", "GuiasGestionPlagas", "VORN",
// "PlagasEnfermedades", "DescargaParvel", "ReglamentoPI", and the pages of
// the active substances authorised in integrated production
// "MateriasPIFitosanitarios", "MateriasPIHerbicidas",
// "AutorizacionesProvisionalesPI").
QString DireccionWeb(const QString &Clave, const QString &PorDefecto = QString());

// Opens the page's address followed by Complemento (percent-encoded) in the
// browser. Only http and https addresses are opened; false otherwise or
// when the browser cannot be started (which Escritorio::AbreWeb reports).
bool AbrePaginaWeb(const QString &Clave, const QString &Complemento = QString());

// The address of a product's document in the official register: the https
// address of "DocumentoProducto" followed by the registration number as one
// path segment (percent-encoded) and ".pdf". "" when the setting is no https
// address or the number is empty, longer than 20 characters or holds
// anything but letters, digits, blanks and ". - _ /".
QString DireccionDocumentoProducto(const QString &NoRegistro);
// Opens that address in the browser; false when there is none or the
// browser cannot be started. Shows nothing.
bool AbreDocumentoProducto(const QString &NoRegistro);
