#pragma once

// A crop as the entry dialogs see it: its auxiliary database, the common
// auxiliary database and a copy of its example parcel database, with the
// process-wide values and catalogues of the crop loaded and RecDParc on the
// first parcel-campaign of the example.

#include "cultivoprueba.h"
#include "ventanamodal.h"

#include "platform/bdatos.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class PruebaCultivo : public EntornoCultivo
{
protected:
    // Opens crop n with key clave ("Algodon", "Olivo").
    void Abre(short n, const QString &clave);
    void TearDown() override;

    Recordset parcela;
    QString prov, term, parc;
    short anio = 0;
};
