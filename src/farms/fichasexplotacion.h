#pragma once

#include "core/controllista.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class BDatos;

// What the farm dialogs read and save: the farm's staff with
// professional-user cards (ExplUSUARPROF, per campaign), its own machines
// (ExplMAQUINAS, every campaign) and one water point (ExplPtoAGUA, per
// campaign). A farm is its holder's tax number. Every save deletes the rows
// it replaces and adds the new ones in one transaction. It first checks that
// the rows it replaces are still those read (the fingerprint the matching
// Huella… gave before the dialog read them; empty: not checked) and that every
// text fits its column. It returns Hecho once committed; otherwise nothing
// changed and Error says why: CambiadoPorOtro when another user changed
// the rows, Fallido for anything else (the engine's description).

enum class Guardado { Hecho, Fallido, CambiadoPorOtro };

// The text a staff candidate without tax number shows in its "Nif" column.
QString FaltaNif();

// The professional users of the agenda (type 9) by CODIGO, those with a
// Null CODIGO left out: key "k" + the tax number (a person without one:
// "k" + its place in the query from 0), text the name, sub-items 1 the tax
// number or FaltaNif(), 2 DATO16, 3 DATO17, 4 DATO18. False when reading
// stopped at an error; the rows read so far stay.
bool LeeCandidatosPersonal(BDatos &BD, QList<FilaVista> &Filas);
// The tax numbers of the farm's staff in the campaign. Errors reach the
// caller.
QStringList LeePersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC);
// The farm's staff of the campaign becomes Nifs; other campaigns are kept.
QByteArray HuellaPersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC);
Guardado GuardaPersonalExplotacion(BDatos &BD, const QString &CifNif, short AnioC, const QStringList &Nifs,
                                   const QByteArray &HuellaLeida, QString &Error);

// One machine of a farm; empty texts are stored as Null.
struct MaquinaExplotacion {
    QString IdMaquina;
    QString FechaAlta;
    QString FechaBaja;
    QString Observaciones;
};

// The machinery register by IDMAQUINA: key "k" + IDMAQUINA, text IDMAQUINA,
// sub-items 1 TIPO, 2 MARCAMODELO, 3 FECHACOMPRA. False with Error when
// reading stopped; the rows read so far stay.
bool LeeCandidatosMaquinas(BDatos &BD, QList<FilaVista> &Filas, QString &Error);
// The farm's rows of ExplMAQUINAS. Errors reach the caller.
QList<MaquinaExplotacion> LeeMaquinasExplotacion(BDatos &BD, const QString &CifNif);
// The farm's machines become Maquinas.
QByteArray HuellaMaquinasExplotacion(BDatos &BD, const QString &CifNif);
Guardado GuardaMaquinasExplotacion(BDatos &BD, const QString &CifNif, const QList<MaquinaExplotacion> &Maquinas,
                                   const QByteArray &HuellaLeida, QString &Error);

// One parcel of a water point; empty texts are stored as Null.
struct ParcelaPuntoAgua {
    QString CodigoPT;
    QString Distancia;
    QString Observaciones;
};

// The farm's parcels of the campaign (holder tax-number datum = CifNif), one
// row each: key "k" + CODIGOPT, text DATO1, sub-item 1 CODIGOPT. False with
// Error when reading stopped; the rows read so far stay.
bool LeeParcelasPuntoAgua(BDatos &BD, QList<FilaVista> &Filas, const QString &CifNif, short AnioC, QString &Error);
// The parcels of the farm's point of that name in the campaign. Errors
// reach the caller.
QList<ParcelaPuntoAgua> LeePuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto);
// True when the farm has, in the campaign, a point of that name other than
// Excepto (the point being edited; "" for a new point). Errors reach the
// caller.
bool ExistePuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto,
                     const QString &Excepto);
// Stores the point DescPunto with Parcelas; NombreAnterior, when not empty,
// is the point's old name, whose rows go. A name another point of the farm
// already has in the campaign is refused (Fallido, Error says so, nothing
// written): a new point never merges into an existing one; so is a
// distance other than a whole number of 0 to 999 metres. HuellaLeida is
// HuellaPuntoAgua of the old name.
QByteArray HuellaPuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &DescPunto);
Guardado GuardaPuntoAgua(BDatos &BD, const QString &CifNif, short AnioC, const QString &NombreAnterior,
                         const QString &DescPunto, const QList<ParcelaPuntoAgua> &Parcelas,
                         const QByteArray &HuellaLeida, QString &Error);
