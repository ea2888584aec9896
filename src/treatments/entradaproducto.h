#pragma once

#include "core/controllista.h"
#include "model/clprodcomercial.h"
#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The rules of the product entry dialog: its two modes, the entry kinds of
// the description rows, the pick list a kind opens, the checks before
// saving, and the register panel of a product. Data are numbered 1 to 20
// (products use 1 to 15); element 0 of the arrays is unused.

enum class ModoLinea { Ninguno = 0, Producto = 1, Fertilizante = 2 };

// Product mode for line types beginning "TRATF" (any case), fertiliser mode
// for "FERTILI".
ModoLinea ModoDeLinea(const QString &TipoLinea);

// The register's product type of a line type: "1", "5", "9", "2" for
// "TRATFP1" to "TRATFP4"; "" for any other.
QString CodTipoProducto(const QString &TipoLinea);

inline constexpr int DatosProducto = 15;
inline constexpr int DatosFertilizante = 20;

// One description row of a datum.
struct DatoEntrada {
    int Dato = 0;      // 1 to 20
    int Orden = 0;     // row on screen (fertilisers)
    QString Titulo;    // caption
    long Tipo = 0;     // entry kind
};

// What a description table gives the dialog, indexed by datum number. A
// row naming a datum outside 1 to Maximo is left out; a datum without a
// row keeps kind 0 and no caption.
struct DisenoEntrada {
    std::array<long, 21> Tipos{};
    std::array<bool, 21> ListaAbierta{};
    QList<DatoEntrada> Filas;  // in the table's order
};

// Product rows of X_APLIC ("P01" to "P15") and the open-list flags of
// X_APLIC_LA for the crop and line type. Errors leave what was read.
DisenoEntrada LeeDisenoProducto(BDatos &BDCmn, short NoCultivo, const QString &TipoLinea);
// "FERTILI" rows of X_OPCcmn of crop NoCultivo (the crop whose rows the type
// uses), by NORDEN; data 12, 18 and 19 keep kind 0. Errors end the reading
// at the row they happen.
DisenoEntrada LeeDisenoFertilizante(BDatos &BDCmn, short NoCultivo);

// The pick list an entry kind opens.
enum class ListaEntrada {
    Ninguna,
    ValoresDato,  // the datum's value list (Z_DATOS_OPC)
    Fija,         // fixed list of Z_LISTAS_C whose code is the kind
    Dosis,        // the three dose units
    Agenda,       // agenda entities of type kind - 700
    Registro,     // the product register (box 3)
    AvisoMateria, // box 4: a message instead of a list
    Riqueza,      // fertiliser richness dialog
    Albaran,      // delivery note of a purchase
};

// The list of a click on box Caja of kind Tipo; DatoLista receives the datum
// whose value list it is (kinds 5 and 150 to 199; datum 10 on a herbicide
// line for the latter).
ListaEntrada ListaDeProducto(long Tipo, int Caja, const QString &TipoLinea, int &DatoLista);
ListaEntrada ListaDeFertilizante(long Tipo, int Caja, int &DatoLista);

// The three dose units, as the dose unit list offers them.
const QStringList &UnidadesDosis();

// Sorts the entries of a pick list as the list box keeps them: in
// alphabetical order, letter case ignored.
QStringList OrdenaEntradas(QStringList Entradas);

// The register panel of the product under the cursor.
struct PanelRegistro {
    QString Producto, NoReg, Formulado, TipoOtros;
    QString NoAutorizen, Observ, MA, AutorizPI, Restricc;
    // Signs 0 formulation not authorised, 1 see the register, 2 no
    // integrated-production use, 3 uses with restrictions.
    std::array<bool, 4> Signos{};
    QList<FilaVista> Usos;            // "Nº", agent, its restriction, substance's restriction, AP, codes
    QList<FilaVista> Restricciones;   // code, wording
};

// Reads product Nombre of the register into Registro (made new) and the
// panel it shows: the formulation's authorisation under Reglamento, and the
// integrated-production uses of its substance for Especie and the agent type
// CodTipo. Crop 18 shows no authorisation ("Consultar registro", sign 1).
// Restriction wordings come from zz_Restricc of the regulation. Reads only.
PanelRegistro LeePanelRegistro(BDatos &BDCmn, const QString &Nombre, const QString &Reglamento,
                               const QString &Especie, const QString &CodTipo, short NoCultivo,
                               clProdComercial &Registro);

// The rows of the uses and restrictions lists of a register record: one use
// per row; each restriction code of a use (joined by "+") and each
// provisional-authorisation mark once, with its wording (Redaccion of the
// code, "Autorización provisional" for "AP").
void FilasUsosPI(const clProdComercial &Registro, const std::function<QString(const QString &)> &Redaccion,
                 QList<FilaVista> &Usos, QList<FilaVista> &Restricciones);

// The check of "Guardar y salir" on the trimmed box texts.
enum class ComprobacionLinea { Aceptada, FaltaProducto, PreguntaObjeto };
ComprobacionLinea CompruebaLinea(ModoLinea Modo, const std::array<QString, 21> &Textos);
