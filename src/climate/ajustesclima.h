#pragma once

#include "core/clavesajustes.h"

// Settings of the climate windows, in the open crop's section.
namespace AjustesClima {

// Folder of the climate text files (import and export).
inline const Ajuste<QString> DirImpVCL{AjustesParvel::SeccionCultivo, QStringLiteral("DirImpVCL")};
// Folder of the station network's daily files.
inline const Ajuste<QString> DirImpMERVAL{AjustesParvel::SeccionCultivo, QStringLiteral("DirImpMERVAL")};
// Province, station and year the climate sheet showed last.
inline const Ajuste<QString> ProvIniClima{AjustesParvel::SeccionCultivo, QStringLiteral("ProvIniClima")};
inline const Ajuste<QString> EstacIniClima{AjustesParvel::SeccionCultivo, QStringLiteral("EstacIniClima")};
inline const Ajuste<QString> AnioIniClima{AjustesParvel::SeccionCultivo, QStringLiteral("AñoIniClima")};
// Folder of the last thermo-hygrograph file opened.
inline const Ajuste<QString> DirTermoHumec{AjustesParvel::SeccionCultivo, QStringLiteral("DirTermoHumec")};

} // namespace AjustesClima
