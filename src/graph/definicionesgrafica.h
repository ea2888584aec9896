#pragma once

#include "registrosgrafica.h"

#include <QString>

#include <array>
#include <vector>

class BDatos;
class ControlLista;

// One chartable datum of a sampling type (X_ELABORADOS of the auxiliary
// crop database).
struct DefDatoMuestreo {
    bool Definido = false;
    float ValorMax = 100;
    short CurvaTipo = 0;
    int CurvaColor = 0;
    short CurvaTrazo = 0;
    short Posicion = 0;
    short CurvaGrosor = 0;
};

// One chartable climate datum (X_CLIMA of the common auxiliary database).
struct DefDatoClima {
    QString CodDato;
    float ValorMax = 0;
    short CurvaTipo = 0;
    int CurvaColor = 0;
};

// Fills Datos with the chartable data of a sampling type (DESCDATO, item
// datum the number in CODDATO's second and third characters) and Defs with
// their definitions, indexed by that number (index 0 unused). Rows with
// NORDEN not above 0 and codes without a number are passed over. A number
// beyond the rows read is listed without a definition. Returns the rows
// read; with none, Defs stays as it was. Errors of the query reach the
// caller; a value that cannot be read keeps its default.
short LeeDefDatosMuestreo(BDatos &Aux, const QString &TipoMuestreo, ControlLista &Datos,
                          std::vector<DefDatoMuestreo> &Defs);

// Fills DClima with the climate data (DesDato) in NORDEN order and Defs with
// their definitions: entry i is Defs[i + 1]. A row without a description is
// passed over in both. Returns the number listed.
short LeeDefDatosClima(BDatos &Cmn, ControlLista &DClima, std::vector<DefDatoClima> &Defs);

// What the selector panel has chosen.
struct SeleccionGrafica {
    QString NomProvinciaSel, CodProvinciaSel, AbrevProvinciaSel;
    QString NomTerminoSel, CodTerminoSel;
    QString CampaniaSel;
    short AnioSel = 0;
    QString NomParcelaSel, CodParcelaSel, TextoParcelaSel;
    QString TextoMuestreoSel, TextoDatoSel;
    QString EstacionParcela;
    QString NomEstacionSel, CodEstacionSel;
    short AnioClimaSel = 0;
    QString CampaniaClimaSel;
    bool SoloMarcadasSel = false;
    short CicloHortSel = 0;
    short TipoDatos = 3;
    short AutoSeleccion = 1;
};

// A sampling curve of datum NoDato (named NombreDato) of sampling type
// CodTipo (described DescTipo) for the selection: its legend composed as the
// flags 1 to 4 say, its default legend in full; a campaign offset other
// than 0 marks the legend with the campaign.
Curva CurvaMuestreo(const SeleccionGrafica &S, const QString &CodTipo, const QString &DescTipo, short NoDato,
                    const QString &NombreDato, const DefDatoMuestreo &D, const std::array<bool, 5> &Composicion,
                    short Desplazamiento);
// A climate curve of datum index Indice (1-based, named NombreDato) for the
// chosen station and year.
Curva CurvaClima(const SeleccionGrafica &S, short Indice, const QString &NombreDato, const DefDatoClima &D);
