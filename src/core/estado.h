#pragma once

#include "platform/bdatos.h"

#include <QString>

#include <array>
#include <functional>

// The process-wide state every window reads, and the routines that load it
// when a crop's working window or the integrated-management window starts.
//
// The values live in namespace Globales; the routines are free functions.
// Texts start empty, numbers at 0 and truth values false unless noted.
namespace Globales {

// Number of crops; crop numbers run 0 to NumCultivos - 1.
inline constexpr int NumCultivos = 23;
// Crop number of integrated management ("Otros").
inline constexpr short CultivoMulticultivo = 18;

// ---- Set by the entry of a window (intro, working window, integrated management)
inline short NoCultivoActual = 0;      // current crop, 0 to 22
inline QString NomCultivo;             // crop key; section of the per-crop settings
inline QString CultivoBD;              // crop key naming the auxiliary crop database
inline QString SeccionPosicion;        // settings section of the remembered position
inline short ModoInicio = 0;           // 0 crop from the intro, 1 integrated window, 2 opened from it
inline QString CultivoAct;             // crop key driving crop-specific behaviour
inline QString CultivoRecursos;        // crop key naming pictures and formulation column
inline QString RutaBDParcelas;         // full path of the open parcel database

// ---- Crop tables (filled by LlenaTablasCultivo)
inline std::array<QString, NumCultivos> ClavesCultivo;   // "Algodon" … "Caqui"
inline std::array<QString, NumCultivos> TitulosCultivo;  // "Algodón" … "Caqui"

// ---- Set by the intro window
inline short PasoGestionIntegrada = 0; // setting "PasoAct7": integrated management configured
inline QString NivelEstructuraBD;      // structure letter expected of a combined database
inline short InicioNormal = 0;         // 1 once the intro window loaded at start
inline QString TituloCultivo;          // display title of the chosen crop
inline QString VersionPrograma;        // program version shown to the user

// ---- Working-window preferences (settings of the crop section)
inline bool FiltroSoloPPI = false;     // "SoloPPI": only integrated-production products

// ---- Per-crop values (FijaValoresCultivo)
inline QString TipoConvenio;           // "VADAD" crop 14, "" crop 18, "Operador" otherwise
inline QString UnidadSuperficie;       // "Ha", or "m²" for crops 9 and 10
inline QString ModoBDClima = QStringLiteral("Int");  // "Int" or "Ext"

// ---- Constants (IniciaConstantes)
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
inline QString RutaBDClima;            // path of the open climate database; "" none
inline QString MarcaPUsuario;          // "PUsuario": products users define
inline QString DescPUsuario;           // "Materia activa de usuario"

// ---- LeeSeparadorDecimal
inline QString SepDecimal = QStringLiteral(",");  // the system's decimal separator
inline short ColorFondoGraf = 0;
inline QString ImagenFondoGraf;

// ---- LeeAjustesInicio
inline QString RaizBDSistema;          // "PVL" + first five letters of NomCultivo
inline bool AbrirBDRecordada = false;  // setting BDRemind
inline QString CarpetaBD;              // setting BDLocate
inline QString ProvinciaIni, TerminoIni, AnioIni, CodParcelaIni, NomParcelaIni;

// ---- Shared databases; empty instances until opened, kept to the end of the process
inline BDatos BDAux;                   // auxiliary crop database
inline BDatos BDCmn;                   // common auxiliary database
inline BDatos BDClima;                 // separate climate database ("Ext" mode)
inline QString VersionBDAux;           // LASTVERSBD of 0_VERSIONES
inline bool EstadoBDActualizada = false;

// ---- Version record of the open parcel database (LeeVersionBD)
inline QString UltVersBD;              // LASTVERS; "" when unreadable or of another crop
inline QString UltActBD;               // LASTACT
inline float NumUltActBD = 0;          // value of LASTACT, 0 when no number
inline QString DescripcionBD;
inline QString ClaveBDAct;             // stored database password ("" none); a hash or legacy text
inline QString ClaveListasAct;         // stored list-editing password ("" none)
inline bool ClaveBDDada = false;       // password given since the last load
inline bool ClaveListasDada = false;
inline QString ActClima;
inline QString FechaIniCamp = QStringLiteral("01/01");  // "dd/mm"
inline bool CampDesplazada = false;    // campaign spans two calendar years

// ---- Set by the working window while it starts or shows a parcel
inline std::array<short, 5> NumTiposRegistro{};  // indexed 1 to 4 by record kind
inline short NumEstadosFenol = 0;
inline short ModoListadoParcelas = 2;  // 1 to 4
inline QString EspecieParcela;
inline QString ArchivoAyuda;           // the program's help file

// ---- Crop field dictionary (filled by the crop data model)
inline std::array<std::array<QString, 3>, 26> CamposAgenda;  // [1..25][1..2]: D_PARCELAS column
inline short NoDatoCuaderno = 0;       // datum of the farm-notebook code; 0 none
inline short NoDatoComarca = 0;
inline short NoDatoNifTecnico = 0;
inline short NoDatoIdDato22 = 0;
inline short NoDatoTitular = 0;
inline short NoDatoCifNifTitular = 0;
inline short NoDatoEspecie = 0;
inline short NoDatoSuperficie = 0;
inline short NoDatoUHC = 0;
inline QString CampoSistemaGI;         // "DATOn" or ""
inline QString CampoVariedad;
inline QString CampoSistemaRiego;
inline QString CampoIdDato72;
inline QString CampoSuperficieLaboreo;
inline QString CampoSuperficieFertili;
inline QString CampoSuperficieSiembra;
inline QString CampoVariedadSiembra;
inline QString TipoCultivoParcela;     // "ANUAL", "PANUAL" or ""

// Default of the auxiliary-database password (setting "ClaveBDAux" of
// section "Configuracion"); it must equal the password of the installed files.
inline constexpr const char *ClaveBDAuxPorDefecto = "Pv5Aux08";

} // namespace Globales

// ---- Crop table

// Crop key (settings section, file stem) and display title of crop n;
// "" outside 0 to 22.
QString ClaveCultivoN(int n);
QString TituloCultivoN(int n);
// Number of the crop with that key (ignoring case), -1 when none.
short NumeroCultivo(const QString &clave);
// Fills ClavesCultivo and TitulosCultivo.
void LlenaTablasCultivo();
// Sets TipoConvenio and UnidadSuperficie for crop n.
void FijaValoresCultivo(short n);

// ---- Start-up routines

void IniciaConstantes();
void LeeSeparadorDecimal();
void LeeAjustesInicio();
// Open BDAux / BDCmn with the auxiliary-database password. 1 opened; 0 not,
// after the engine's message and the routine's own.
short AbreBDAuxCultivo();
short AbreBDAuxComun();
// Paths of the two auxiliary files in the program folder.
QString RutaBDAuxCultivo();
QString RutaBDAuxComun();
// 1 when LASTVERSBD of BDAux is readable and not empty (sets VersionBDAux);
// else shows AvisoErrorVersionAux and returns 0.
short CompruebaVersionAux();
// VALOR of a code in 0_VERSIONES of BDAux; "" on any error.
QString LeeValorVersiones(const QString &codigo);
void AvisoErrorVersionAux();
// Setting BDActualizada of the crop section; false on any error.
bool LeeBDActualizada();
void GuardaBDActualizada(bool valor);

// The start-up of the shared values of a window: IniciaConstantes,
// LeeSeparadorDecimal, AbreBDAuxCultivo and, in launch modes 0 and 1,
// AbreBDAuxComun. When a database cannot be opened it ends the program
// (TerminaPrograma) and returns 0; 1 otherwise.
short CargaEstadoInicio();

// The auxiliary-database password: the setting, or ClaveBDAuxPorDefecto.
QString ClaveBDAuxiliar();

// ---- Truth values in the settings store ("True"/"False"; "-1"/"0" also read)
bool LeeAjusteLogico(const QString &seccion, const QString &clave, bool porDefecto);
void GuardaAjusteLogico(const QString &seccion, const QString &clave, bool valor);

// ---- Ending the program

// Ends the program: runs the installed hook (by default it closes the shared
// databases and exits the process). A test installs a hook that records
// the call and returns; the caller then returns its failure result.
void TerminaPrograma(int codigo = 0);
// Installs the hook; an empty function restores the default.
void FijaTerminaPrograma(std::function<void(int)> hook);
