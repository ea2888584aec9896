#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class BDatos;

// A phenology datum read from its text (one character per stage): the
// stages present (index 0 is stage 1) and the dominant stage (1-based, 0
// none). A character at or above "1" marks a stage present, one above "1"
// dominant too; the last such position is the dominant one.
struct EstadosFenologicos {
    std::vector<bool> presentes;
    int dominante = 0;
};

EstadosFenologicos LeeCadenaEstadosFenol(const QString &Cadena, int NumEstados);

// Marks every stage between the first and the last marked one.
void RellenaIntervaloFenol(std::vector<bool> &Presentes);

// The text of the stages: "1" present, "0" absent, "2" at the dominant
// stage when there is one.
QString CadenaEstadosFenol(const std::vector<bool> &Presentes, int Dominante);

// The captions of the stages 1 to NumEstados from the "F" rows of
// X_ELABORADOS (DESCDATO2 for rapeseed of crop 19). An empty list when the
// rows do not number the stages 1 to NumEstados, one each, or cannot be read.
QStringList LeeEstadosFenol(BDatos &Aux, int NumEstados, short Cultivo, const QString &Especie);
