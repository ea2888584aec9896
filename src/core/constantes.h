#pragma once

#include <QString>

#include <array>

// The fixed texts and sizes every window shares (IniciaConstantes) and the
// system's decimal separator (LeeSeparadorDecimal).
namespace Globales {

inline QString NoAplica;
inline std::array<QString, 3> UnidadesDosis;             // "Kg-l/Ha", "%", "cc-g/L"
inline std::array<QString, 5> TitulosHoja;               // indexed 1 to 4 by record kind
inline std::array<QString, 5> TablasHoja;                // D_PARCELAS, D_OPC, D_MUESTREOS, D_ANALISIS
inline short NumEtiqAnalisisB = 0;
inline short NumDatosAnalisisB = 0;
inline short NumDatosAnalisisV = 0;
inline short NumDatosAnalisisT = 0;
inline QString EtiqCampania;
inline QString EtiqCampaniaCorta;
inline QString MarcaPUsuario;          // "PUsuario": products users define
inline QString DescPUsuario;           // "Materia activa de usuario"

inline QString SepDecimal = QStringLiteral(",");  // the system's decimal separator
inline short ColorFondoGraf = 0;
inline QString ImagenFondoGraf;

} // namespace Globales

// Sets the values above (the campaign captions follow the crop and launch
// mode) and clears RutaBDClima.
void IniciaConstantes();
void LeeSeparadorDecimal();
