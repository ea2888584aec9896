/*
 * Translates the codes used by the sheet layouts into what a widget can apply: a palette number
 * into a colour and an entry look into a cursor resource name.
 */
#include "disenohoja.h"

#include <array>

QColor ColorPaleta(int n)
{
    static const std::array<QColor, 16> paleta = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255)};
    // Keeps the index inside the 16 entries; QColor() is the invalid colour that CampoHoja reads
    // as the design colour.
    if (n < 0 || n > 15)
        return QColor();
    return paleta[size_t(n)];
}

QString NombreCursor(CursorCampo cursor)
{
    switch (cursor) {
    case CursorCampo::Escrit:
        return QStringLiteral("ESCRIT");
    case CursorCampo::Pulsar:
        return QStringLiteral("PULSAR");
    case CursorCampo::SinEntrada:
        break;
    }
    return QStringLiteral("SINENTRADA");
}
