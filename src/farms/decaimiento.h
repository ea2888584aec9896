#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>
#include <QStringList>

class BDatos;

// The oak-decline summary of a grower group and campaign.

// The group's name: CODIGO of its agenda entity of type 22 (code in slot
// 16); "" when there is none.
QString NombreGrupo(BDatos &BD, const QString &CodVADAD);

// The holders (DATO3) of the group's notebooks of the campaign, one per
// notebook, in the order read.
QStringList ExplotacionesGrupo(BDatos &BD, const QString &CodVADAD, short AnioC);

// The parcels of the campaign whose group column (agenda field 5) equals
// Grupo, or with Explotacion whose farm column (agenda field 3) equals it,
// ordered by farm and CODIGOPT: key "K" + CODIGOPT, then the code,
// identification, farm, surface, species (DATO29), decline (DATO57) and the
// positives text. Superficie adds the surfaces that read as numbers. A read
// error ends the list with the rows so far.
QList<FilaVista> ParcelasDecaimiento(BDatos &BD, short AnioC, const QString &Grupo, const QString &Explotacion,
                                     float &Superficie);

// "P. cinnamomi: dd/mm/yy / …": the day of the latest positive pathogen
// analysis of the parcel for each of the five pathogens that has one.
QString TextoPositivos(BDatos &BD, const QString &CodigoPT);
