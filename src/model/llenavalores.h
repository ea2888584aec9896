#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

// Fillers of the pick lists of values: fixed lists, value-list tables,
// agenda entities, varieties, hours, residue limits, farm notebooks,
// operators and machines. Conventions as in llenalugares.h. List views get
// their rows (FilaVista) and the machine combo its entries (EntradaLista,
// the key as datum), which llenavalores_ventanas.h puts on the widgets.

// The machine key: "K" + type + " ¦ " + brand and model + " ¦ " + id.
QString ClaveMaquina(const QString &Tipo, const QString &MarcaModelo, const QString &IdMaquina);

// ["(Sin dato - Borrar dato)"] then the values of fixed list CodLista of
// Z_LISTAS_C in order. 1 filled; 0 when the list has no row or on error.
short LlenaListaFija(ControlLista &Lista, short CodLista, bool ConBorrar);

// ["(Sin dato - Borrar dato)"] ["(Añadir dato a lista)"] then the values of
// a value-list table: for "D_AGENDA2" and "D_CUADERNOS" the rows whose key
// column equals NoDato (operator notebooks "??/…" only); for any other table
// those whose key column equals ValorClave and, with NoDato above 0, whose
// CODDATO equals NoDato. The number of entries added; the number of command
// entries when no value is found or on error. Table and column names are
// the caller's.
short LlenaComboValoresCampo(BDatos &BD, const QString &Tabla, ControlLista &Lista, const QString &CampoValor,
                             const QString &CampoClave, const QString &ValorClave, short NoDato, bool ConBorrar,
                             bool ConAnadir);

// The agenda entities of a type, keyed "K" + CODIGO + DATOCLAVE, DATO4 as
// sub-item 1, after the command rows asked for ("K0", "K1", and "K2" for
// type 1 or "K3" for type 3). 2 + the entities listed; 2 when none or when
// the query fails.
short LlenaFilasAgenda(BDatos &BD, QList<FilaVista> &Lista, short TipoEntidad, bool ConBorrar, bool ConAnadir,
                       bool ConIgualar);

// The varieties of a species after both command entries; nothing (not even
// the commands) when it has none. The number of varieties. Errors reach
// the caller.
short LlenaComboVariedades(BDatos &BD, ControlLista &Lista, const QString &Especie);

// "(Sin dato - Borrar dato)" then the half hours from 06:00 to 23:30 and
// 00:00 to 05:30. Always 1. BD is not used.
short LlenaComboHoras(BDatos &BD, ControlLista &Lista);

// Appends (without emptying the list) one entry per active substance of
// LMR: the substance, its limit in ColumnaLMR (and ColumnaLMR2 for the olive
// and vine crops) and the crop's suffix. A limit column the table lacks
// reads as no limit. 1; 0 when LMR has no row.
short LlenaListaLMR(BDatos &BD, ControlLista &Lista, const QString &ColumnaLMR, const QString &ColumnaLMR2);

// Appends the farm notebooks of a year whose third code character is
// TercerCaracter, keyed and shown by their code; with SubItem "ADEXPLOT"
// DATO3 as sub-item 1. 1; 0 when none (silently) or after "Error al leer
// datos Cuadernos Explotación" (warning).
short LlenaFilasCuadernos(BDatos &BD, QList<FilaVista> &Lista, short Anio, const QString &TercerCaracter,
                          const QString &SubItem);

// The years of the farm notebooks, newest first (as campaign labels when
// asked). An error opening the table reaches the caller; errors while
// reading are ignored.
void LlenaComboAniosCuadernos(BDatos &BD, ControlLista &Lista, bool EtiquetasCampania,
                              const QString &TercerCaracter);

// The operators, "code - name", from "D_AGENDA2" (type 22) or "D_OPIs" (of
// the year when above 1900). 1; 0 when none or on error.
short LlenaComboOPIs(BDatos &BD, ControlLista &Lista, const QString &Tabla, short Anio);

// The machines of a group after ["Borrar dato" ("Borrar~")] ["Añadir
// máquina" ("Añadir~")], keyed by ClaveMaquina. 1; 0 and no entries on
// error.
short LlenaEntradasMaquinas(BDatos &BD, QList<EntradaLista> &Combo, const QString &Grupo, bool ConAnadir,
                            bool ConBorrar);

// The machines of a group: type, brand and model, id, purchase date, last
// revision, farm. 1; 0 when none or on error.
short LlenaFilasMaquinas(BDatos &BD, QList<FilaVista> &Lista, const QString &Grupo);

// FECHA of the machine's last revision by DIAJES; "" when none, Null or on
// any error.
QString LeeUltimaRevisionMaquina(BDatos &BD, const QString &Tipo, const QString &MarcaModelo,
                                 const QString &IdMaquina);

// The distinct values of a column (where ColumnaFiltro equals ValorFiltro
// when given), after "(Sin dato - Borrar dato)" and, in mode "Teclear",
// "(Teclear dato)" (neither for the column "ESPECIE"). The number of values;
// 0 after the engine's description in a plain box on error (a Null value
// included).
short LlenaListaValoresAgrupados(BDatos &BD, const QString &Modo, ControlLista &Lista, const QString &Tabla,
                                 const QString &Columna, const QString &ColumnaFiltro,
                                 const QString &ValorFiltro);
