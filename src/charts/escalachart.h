#pragma once

#include "platform/grafico.h"

#include <QString>
#include <QStringList>

// What the chart window's input boxes take, and the series it draws.

// An answer to a scale question: Fin ends the command unchanged (empty
// answer or Cancel), Repite asks again, Valida gives the value.
enum class RespuestaEscala { Fin, Repite, Valida };

// "Valor máximo": a number in the system's format from 1 to 100, decimals
// allowed.
RespuestaEscala LeeMaximoEscala(const QString &Respuesta, double &Valor);
// "Nº de divisiones": a number in the system's format rounded to the
// nearest whole number (a half to the even one), from 1 to 10.
RespuestaEscala LeeDivisionesEscala(const QString &Respuesta, short &Valor);

// Loads the series into the chart's data grid: one column per value, its
// label the name, a blank, the value in the system's format and "%". Names
// missing for a value give an empty name.
void CargaSerieChart(Grafico &Grafica, const QStringList &Nombres, const QList<double> &Valores);
