#pragma once

#include <QDate>
#include <QString>

class BDatos;
class ModeloPlantillaOtros;
class Progreso;

// The import of a checked other-crops template into a parcel database:
// every parcel of the parcels list not marked "NO" becomes a parcel-campaign
// of Anio with its SIGPAC enclosures and values, then every agenda row not
// marked "NO" an agenda entity. Everything is written in one transaction of
// BD; a parcel whose row or enclosures the database refuses is left out
// whole. Only once the transaction is committed does column 10 of the
// parcels list say "Importada" or "No Importada" (with the reason of a
// refused parcel or enclosure in its column 9). False with Error when the database
// failed or Avance asked to stop: then nothing is written and the lists are
// unchanged. The crop's field dictionary and BDCmn must be open.
bool ImportaPlantillaOtros(BDatos &BD, short Anio, ModeloPlantillaOtros &Modelo, Progreso &Avance, QString &Error);

// What the last import did, for its completion message: the parcels
// imported and refused, counted from column 10 of the parcels list.
QString ResultadoImportacionOtros(const ModeloPlantillaOtros &Modelo);

// The parcels-list rows an import would try (column 10 not "NO").
int ParcelasImportables(const ModeloPlantillaOtros &Modelo);

// The proposed name of the new database: the crop key, "_", the day as
// yyyy-mm-dd and ".MDB".
QString NombreBDPlantilla(const QString &Cultivo, const QDate &Dia);
