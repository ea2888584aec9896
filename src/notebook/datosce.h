#pragma once

#include <QList>
#include <QString>

#include <array>

class BDatos;

// The data of a farm notebook as its window shows and keeps them: the
// layout of the data panel (X_CEcmn), the twelve data of a notebook, their
// save, the notebook's deletion and the holder's data carried to parcels.

// One datum of the panel: its place (1 the top row; 0 or less hidden), its
// caption (with a leading blank), its entry kind and its agenda type.
struct DatoPanelCE {
    short Posicion = 0;
    QString Titulo;
    short TipoEntrada = 0;
    short TipoAgenda = 0;
};

// The data of the panel in CODDATO order (the i-th is datum i), with the
// position, caption and kind of the agreement mode: NORDEN2 in integrated
// management, DESCDATO2 and TIPOENTRADA2 for "VADAD". False with the rows
// read so far when the table cannot be read, a value is Null or it has
// more than 12 rows.
bool LeeDisenoDatosCE(QList<DatoPanelCE> &Datos);

// Data 1 to 12 of a notebook (index 0 unused): DATO1 to DATO10, then the
// holder's REGEPA and TOLMI numbers from the holder's agenda entry (type
// 3). A Null leaves "".
using ValoresCE = std::array<QString, 13>;

// Reads notebook Codigo into Valores (all emptied first). False when there
// is no such notebook; raises ErrorBD on a database failure.
bool LeeDatosCE(BDatos &BD, const QString &Codigo, ValoresCE &Valores);
// The REGEPA (Dato 11) and TOLMI (Dato 12) numbers of a holder.
void LeeRegistrosTitularCE(BDatos &BD, const QString &Titular, QString &Regepa, QString &Tolmi);

// Saves data 1 to 10 of notebook Codigo (an empty text as Null); a notebook
// without its row gets one of campaign Anio. Raises ErrorBD on failure, the
// stored row then as it was.
void GuardaDatosCE(BDatos &BD, const QString &Codigo, short Anio, const ValoresCE &Valores);

// Deletes every row of notebook Codigo, whatever its year. Its parcels keep
// the notebook's code and number and its plans stay. Raises ErrorBD on
// failure.
void EliminaCuadernoCE(BDatos &BD, const QString &Codigo);

// Writes Valor into the parcel column of the representative (agenda type 1)
// of every parcel of campaign Anio whose holder tax number is CifNif. Does
// nothing when the tax number is empty or the crop lacks either column.
// The parcels written; raises ErrorBD on failure.
int ActualizaParcelasTitularCE(BDatos &BD, const QString &Valor, const QString &CifNif, short Anio);
