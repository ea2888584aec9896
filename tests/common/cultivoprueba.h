#pragma once

// A crop as the program has it open: its auxiliary database, the common
// auxiliary database and a copy of its example parcel database, with the
// process-wide values and catalogues of the crop.

#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

// The crop the program works with: its number and key ("Olivo", "Algodon").
void FijaCultivo(short n, const QString &clave);
// What every start-up sets: the constants, "," as the decimal separator and a
// calendar campaign.
void ValoresIniciales();
// Opens BDAux and BDCmn from the program folder, closing them first; false,
// with a test failure, when one cannot be opened.
bool AbreBasesAuxiliares();

class EntornoCultivo : public EntornoPrueba
{
protected:
    // Closes bd and the auxiliary databases and empties what AbreCultivo read.
    void TearDown() override;

    // Copies the auxiliary database of crop n (key clave), the common one and
    // the crop's example into the program folder, makes it the crop, opens
    // them and reads its field dictionary, its operations catalogue (with
    // conOperaciones) and its sampling and analysis types; bd opens a copy of
    // the example at RutaParcelas().
    void AbreCultivo(short n, const QString &clave, bool conOperaciones = true);
    QString RutaParcelas() const;

    // The rows of a query on bd as "a|b|c"; Null as "~".
    QStringList Filas(const QString &sql) { return FilasTexto(bd, sql); }
    // Runs statements on bd, BDAux or BDCmn.
    void EnParcelas(const QStringList &sentencias) { EjecutaSentencias(bd, sentencias); }
    void EnAuxiliar(const QStringList &sentencias);
    void EnComun(const QStringList &sentencias);

    BDatos bd;
};
