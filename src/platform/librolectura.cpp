#include "librolectura.h"

// Placeholder until the workbook formats are read: every file is refused.

struct LibroLectura::Datos
{
};

LibroLectura::LibroLectura() : d(std::make_unique<Datos>()) {}
LibroLectura::~LibroLectura() = default;

std::unique_ptr<LibroLectura> LibroLectura::Abre(const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("No se puede leer el libro.");
    return nullptr;
}

int LibroLectura::NumHojas() const { return 0; }
QString LibroLectura::NombreHoja(int) const { return {}; }
int LibroLectura::UltimaFila(int) const { return 0; }
int LibroLectura::UltimaColumna(int) const { return 0; }
QVariant LibroLectura::Valor(int, int, int) const { return {}; }
QString LibroLectura::Texto(int, int, int) const { return {}; }
