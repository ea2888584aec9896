#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>
#include <QStringList>

class BDatos;
class clEnteAgenda;

// The operators of integrated production (agenda entities of type 22, their
// code in slot 16), their campaigns (D_OPIs) and the notebooks of a
// campaign, as the operator windows change them. Every change of several
// rows runs in one transaction: a function that returns false has changed
// nothing and leaves the reason in Error.

// CA "/" province code (two digits) "-" number.
QString CodigoOperador(const QString &CodCA, const QString &CodProvincia, const QString &Numero);

// Saves the operator (a new row when ClavePrevia is ""). When its code
// (slot 16) differs from CodigoAnterior ("" for a new operator) the new
// code reaches its campaigns, the notebook codes of every campaign (and
// their plans) and the parcels' notebook column. Refuses a code another
// operator has, and a recode that would repeat a campaign or a notebook.
bool GuardaOperador(BDatos &BD, clEnteAgenda &Ente, const QString &ClavePrevia, const QString &CodigoAnterior,
                    QString &Error);

// Deletes the operator's own agenda row (type 22 and that name); other
// entities of the same name stay.
bool EliminaOperador(BDatos &BD, const QString &Nombre, QString &Error);

// The operator's campaign years, newest first; [] on error.
QList<short> CampaniasOperador(BDatos &BD, const QString &CodOPI);

// Deletes the operator's campaign row.
bool EliminaCampaniaOperador(BDatos &BD, const QString &CodOPI, short Anio, QString &Error);

// What one campaign of an operator holds.
struct CampaniaOperador {
    QString CodOPI;
    short Anio = 0;
    QString Ecc;          // EMPRCERT ("" stores Null)
    QString CodAPI;       // "Si" / "No"
    QString Tecnico;      // TECAT
    QString TipoServicio; // TIPOSTAT
    QString Empresa;      // EMPRESA
    bool Externo = false; // grower groups: an external service keeps EMPRESA when Empresa is ""
};

// EMPRCERT and CODAPI of the campaign row (the last when several); false when
// there is none or on error.
bool LeeCertificacion(BDatos &BD, const QString &CodOPI, short Anio, QString &Ecc, QString &CodAPI);

// The notebooks of the operator and campaign whose code has "/" third, by
// code: key and text CODIGO, then DATO3 to DATO7. Leidas receives the rows
// read (the others included). A read error other than "no current record"
// raises ErrorBD.
QList<FilaVista> FilasCuadernosOperador(BDatos &BD, const QString &CodOPI, short Anio, int *Leidas = nullptr);

// DATO8 := Ecc and DATO2 := CodAPI in every notebook whose code begins with
// Prefijo.
bool AplicaCertificacion(BDatos &BD, const QString &Prefijo, const QString &Ecc, const QString &CodAPI,
                         QString &Error);

// Empties the notebook column of the parcel-campaign.
bool QuitaParcelaCuaderno(BDatos &BD, const QString &CodigoPT, short Anio, QString &Error);

// A notebook offered by the bulk panel.
struct CuadernoActualizable {
    QString Codigo;      // CODIGO
    QString Titular;     // DATO3
    QString Segundo;     // DATO4 ("/" codes) or DATO5 ("-" codes)
    QString NuevoCodigo; // carry-over only
};

// The notebooks of campaign Anio with a holder, in the order read; for the
// service copy (Modo 2) only codes with "/" third. NuevoCodigo (Modo 1):
// CodOPI "-" the digits of AnioNuevo "-" the farm part of the old code.
QList<CuadernoActualizable> CuadernosActualizables(BDatos &BD, short Modo, short Anio, const QString &CodOPI,
                                                   short AnioNuevo);

// Carries the notebooks over into campaign Anio: each gets its new row (with
// the holder's data of the old one, CodOPI, CodAPI and Ecc) and the holder's
// parcels of Anio are linked to it. A notebook whose new code is already
// there, or that cannot be read, is skipped and named in Omitidos; its
// parcels are not touched.
bool TraspasaCuadernos(BDatos &BD, const QList<CuadernoActualizable> &Marcados, short Anio, const QString &CodOPI,
                       const QString &CodAPI, const QString &Ecc, QStringList &Omitidos, QString &Error);

// DATO5 to DATO7 of the notebooks := the service (an empty text stores
// Null), and the technician into their parcels of every campaign.
bool CopiaServicioTecnico(BDatos &BD, const QStringList &Codigos, const QString &Tipo, const QString &Empresa,
                          const QString &Tecnico, QString &Error);

// Saves a campaign of an operator: Modo 1 adds it, Modo 2 changes the row of
// that year; only the columns of the agreement (operator or grower group)
// are written. False with "La campaña … ya está abierta" for a year the
// operator has, "Error al abrir/modificar la campaña" otherwise.
bool GuardaCampaniaOperador(BDatos &BD, const CampaniaOperador &Campania, short Modo, bool Vadad, QString &Error);
