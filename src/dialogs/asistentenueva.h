#pragma once

#include <QString>
#include <QStringList>

// Rules of the new parcel and campaign wizard that need no window: the
// campaign of an oilseed sowing, the note beside the campaign and the checks
// of the entry page.

// The species that is sown the year after its campaign ("GIRASOL" too).
bool EsGirasol(const QString &Especie);

// The campaign of a sowing year: a year less for sunflower.
short CampaniaDeSiembra(short AnioSiembra, const QString &Especie);

// The sowing years offered: 2000 up to AnioHoy, or up to 2017 when AnioHoy
// is earlier.
QStringList AniosSiembra(short AnioHoy);

// The campaign arrows: one year less or more, never below 1901 nor above
// 9999.
short CampaniaAnterior(short Anio);
short CampaniaSiguiente(short Anio);

// The note beside the campaign box. Crop 8: "Campaña azucarera: " and the
// next campaign's label. Crop 19: "Seleccionar el cultivo" while no species
// is chosen, else "Siebras" + species + the sowing year + " campaña: " +
// TextoCampania + " ". Any other crop: "".
QString NotaCampania(short Cultivo, const QString &Especie, short Campania, const QString &TextoCampania);

// What the entry page holds when "Siguiente >" is pressed.
struct EntradaNueva {
    short Modo = 1;            // 1 new parcel, 2 new campaign
    bool PideCultivo = false;  // the crop or species box is shown
    QString Cultivo, Titular;
    bool ConProvincia = false, ConMunicipio = false;
    QString Identificacion, Codigo;
};

// The first check of the entry page that fails: the control to focus and the
// message to show.
enum class FaltaNueva { Nada, Cultivo, Titular, Provincia, Municipio, Identificacion, Codigo };
FaltaNueva CompruebaEntradaNueva(const EntradaNueva &e);
// The warning of a failed check ("" for Nada); the identification and code
// texts come from the literal table.
QString MensajeFaltaNueva(FaltaNueva f);
