#pragma once

#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

// The entries users make in the product tables: active substances of their
// own in PRODUCTOS_PI and phytosanitary products entered by registration
// number in PRODUCTOS (both of the parcel database) and in the register
// P1PRODUCTOS of the common auxiliary database (Globales::BDCmn).
//
// A type is the product-type number as text ("1" to "9"). Text values go
// into SQL through the quoting routine. Database failures raise ErrorBD
// unless a routine says otherwise.
namespace ProductosUsuario {

// A substance row is the user's when NO_AUTORIZADO_EN is DescPUsuario; a
// product row when PLAZOSEG is MarcaPUsuario. Only such rows may be deleted.
bool EsSustanciaUsuario(const QVariant &NoAutorizadoEn);
bool EsProductoUsuario(const QVariant &PlazoSeg);

// The substances of a type in PRODUCTOS_PI, in name order.
QStringList MateriasActivas(BDatos &BD, const QString &Tipo);

// The holders of the register, in order.
QStringList Titulares();

// A product of the register found by its number.
struct Encontrado {
    QString nombre;
    QString numero;
    QString titular;
};

// The distinct trade names and holders of the register's products of the
// type with that number, by name. materia receives "Materia Activa: " +
// substance + " (" + richness + " %)" of the register's row with that number
// (any type) when some was found.
QList<Encontrado> BuscaNumeroRegistro(const QString &Tipo, const QString &Numero, QString &Materia);

// The type of some register row with that number ("" when none); nombre
// receives that row's trade name.
QString TipoConNumero(const QString &Numero, QString &Nombre);

// The name of a type in PRODUCTOSTIPOS for the open crop's kind; "" when
// none.
QString NombreTipo(const QString &Tipo);

// Whether the register has a product of that trade name (any type), or of
// that number in the type.
bool ExisteNombre(const QString &Nombre);
bool ExisteNumeroEnTipo(const QString &Numero, const QString &Tipo);

// The richness text of boxes 1 to 4 (element 0 unused): up to the last
// filled box, joined by " + ", an empty box written "?"; "" when all are
// empty. For a box left empty before a filled one, continuar(i) is asked
// (i the empty box's number): false refuses (rechazo becomes true and ""
// is returned), true ends the checking.
QString ComponeRiqueza(const std::array<QString, 5> &Cajas, const std::function<bool(int)> &continuar,
                       bool &rechazo);

// The formulation text of a new product: substance + " " + richness + "%".
QString Formulado(const QString &Materia, const QString &Riqueza);

struct Producto {
    QString tipo;
    QString materia;
    QString riqueza;
    QString nombre;
    QString titular;
    QString numero;
    QString formulado;
};

// Appends the substance of a product to PRODUCTOS_PI of BD; a failure (the
// substance listed already) is ignored.
void AnadeSustanciaLista(BDatos &BD, const QString &Tipo, const QString &Materia);

// The product as a new row of a PRODUCTOS record set (a user product).
void EscribeProductoLista(Recordset &rs, const Producto &p);

// Replaces the register row of the product (same type, number and name).
// All or nothing.
void GuardaProductoRegistro(const Producto &p);

// Deletes from the register the products the user entered in BD with that
// type and substance (PRODUCTOS rows marked MarcaPUsuario): the shipped
// register rows, even of the same substance, stay. The number of register
// rows deleted.
int BorraRegistroSustanciaUsuario(BDatos &BD, const QString &Tipo, const QString &Materia);

// Deletes the register rows of one product (type, number and name).
void BorraProductoRegistro(const QString &Tipo, const QString &Numero, const QString &Nombre);

} // namespace ProductosUsuario
