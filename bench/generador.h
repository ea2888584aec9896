#pragma once

#include <QString>
#include <QStringList>

// A parcel database of the olive crop at a given scale, made from the example
// database with bare SQLite: `municipios` municipalities of the common
// database (after the first `primerMunicipio`), `porMunicipio` parcels in
// each, every parcel present in `campanias` campaigns ending with 2023, and
// `registros` dated records of
// the operations sheet per parcel-campaign (tillage, fertiliser, harvest and
// treatments, the treated active matter drawn from `Materias()`) and
// `muestreos` pest samplings. One farm notebook of the last campaign, the
// example's first of that campaign, holds `parcelasCuaderno` parcels, each
// with an enclosure and a harvest; the other parcels are in no notebook.
struct BaseGenerada {
    int municipios = 200;
    int primerMunicipio = 0;  // municipalities of the common database skipped
    int porMunicipio = 25;
    int campanias = 10;
    int registros = 40;
    int muestreos = 12;  // pest samplings ("P") per parcel-campaign
    int parcelasCuaderno = 200;

    // Writes the database at destino from the example ejemplo and the common
    // database comun. Returns "" or the reason it failed.
    QString Genera(const QString &ejemplo, const QString &comun, const QString &destino);

    // Fills Municipios from the common database (Genera does it first).
    // Returns "" or the reason it failed.
    QString LeeMunicipios(const QString &comun);

    // The municipalities used, as province-municipality codes, in order.
    QStringList Municipios;
};

// The active matters of the generated treatments.
const QStringList &Materias();
