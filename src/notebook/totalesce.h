#pragma once

#include <QHash>
#include <QString>

#include <vector>

class BDatos;

// Monthly totals of the irrigation, fertilisation and rain sheets.

// Rebuilds Z_TempOPC, a temporary table of the connection (another user's
// sheet never reads it), with the D_OPC rows of one type (the sheet code;
// "RIEGO" for "LLUVIA") of the parcels of notebook Cuaderno in campaign
// Campania. A failure is shown in a message box (the table then missing).
void CreaTempOPC(BDatos &BD, const QString &Codigo, const QString &Cuaderno, short Campania);

// Month 1..12 of the earliest DIAJES of Z_TempOPC; 0 when empty or on failure.
short PrimerMesTempOPC(BDatos &BD);

// Sum of the numeric values of column Campo of Z_TempOPC for one parcel,
// campaign and type, placeholders left out; DiaIni > 0 limits it to the days
// DiaIni..DiaFin (DIAJES). Irrigation in m3/ha becomes l/m2 (× 0.1) when
// Cultivo is -1 and UnidadLitros is set, or when Cultivo is 0 or more and not
// 9 or 10. Rounded to 2 decimals, half to even; 0 on failure.
float SumaDatoTempOPC(BDatos &BD, const QString &Tipo, const QString &CodProvincia, const QString &CodTermino,
                      const QString &CodParcela, short Campania, int DiaIni, int DiaFin, const QString &Campo,
                      bool UnidadLitros, short Cultivo);

// The sums of SumaDatoTempOPC for one sheet, from the rows of Z_TempOPC read
// once per column (a sheet asks a sum of every parcel for every month). The
// table must stay as it was while the object is used.
class SumasTempOPC
{
public:
    explicit SumasTempOPC(BDatos &BD) : m_bd(BD) {}
    float Suma(const QString &Tipo, const QString &CodProvincia, const QString &CodTermino, const QString &CodParcela,
               short Campania, int DiaIni, int DiaFin, const QString &Campo, bool UnidadLitros, short Cultivo);

    // One row of Z_TempOPC: its keys, whether it counts (not a placeholder)
    // and the value of the column as the sum reads it.
    struct Fila {
        QString Provincia, Termino, Parcela, Tipo;
        int Campania = 0, Dia = 0;
        bool Cuenta = false, Vale = false;
        double Valor = 0;
    };

private:
    BDatos &m_bd;
    // The rows by column, in the table's order; empty when the column is
    // missing or the table cannot be read.
    QHash<QString, std::vector<Fila>> m_filas;
};

// Rain of station Estacion in days DiaIni..DiaFin of year Anio (days of the
// year as the climate table numbers them), from the parcel database in "Int"
// climate mode and from BDClima in "Ext". Rounded to 1 decimal; -1 when there
// is no value or on failure.
float SumaLluvia(BDatos &BD, const QString &Estacion, short Anio, short DiaIni, short DiaFin);
