#pragma once

// A crop as the entry dialogs see it: its auxiliary database, the common
// auxiliary database and a copy of its example parcel database, with the
// process-wide values and catalogues of the crop loaded and RecDParc on the
// first parcel-campaign of the example.

#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class PruebaCultivo : public EntornoPrueba
{
protected:
    // Opens crop n with key clave ("Algodon", "Olivo").
    void Abre(short n, const QString &clave);
    void TearDown() override;

    // The rows of a query on the parcel database as "a|b|c"; Null as "~".
    QStringList Filas(const QString &sql);
    void EnParcelas(const QStringList &sentencias);

    BDatos bd;
    Recordset parcela;
    QString prov, term, parc;
    short anio = 0;
};

// Runs pasos on the modal window shown next; a window the steps left open is
// closed after a few seconds with a failure, so no test hangs.
void AlAbrir(std::function<void(QDialog *)> pasos);
