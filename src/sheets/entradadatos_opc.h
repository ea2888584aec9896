#pragma once

#include "entradadatos.h"

#include <QString>

class ControlLista;
class EntornoEntrada;
class FichaEntrada;
class VentanaHojas;

// The operations sheet's field handlers: a click (or Enter) on a field by
// its entry-type code (pick lists, dialogs, the crop's derived data), the
// key filter, the Delete key, the pick list lstOpc and what taking an entry
// does (linked product data, the parcel's variety, a second sowing, the
// agenda), the value-list editor behind the two password gates, and the
// key-datum rule when the key datum is accepted.
//
// The sheet places and shows lstOpc beside the field when a click filled it
// (top on the field's top when that is at most 3000 twips, else bottom on
// the field's bottom) and wires the widgets' events to these calls.
class EntradaOPC
{
public:
    // Lista is the sheet's lstOpc (borrowed).
    EntradaOPC(VentanaHojas &Ventana, FichaEntrada &Ficha, EntornoEntrada &Entorno, ControlLista &Lista);

    int CampoActivo() const { return m_campoActivo; }
    void FijaCampoActivo(int campo) { m_campoActivo = campo; }
    // The product links of the last product list opened (CamposProductoOPC);
    // clase -1 when the last click opened none.
    const CodigoProductoOPC &CamposProducto() const { return m_producto; }

    // A click on field campo (also Enter on a code of 5 or more). True when
    // lstOpc was filled and selected for the sheet to show.
    bool Click(int campo);
    // A key typed into field campo: the character it receives, QChar(0)
    // when dropped (quotes always; every key while no operation is listed).
    QChar Tecla(int campo, QChar tecla) const;
    // Enter in field campo: the click of a code of 5 or more, the move to
    // the next field otherwise. True when lstOpc is to be shown.
    bool Enter(int campo);
    // The Delete key on a field filled by clicking: asks "¿Borrar dato
    // seleccionado?"; Yes empties it (and, for a product's active substance,
    // its name, richness and registration number). True when emptied; a
    // typed field answers false and deletes characters as usual.
    bool Suprime(int campo);
    // The user accepted the text of field campo (Enter, leaving the field):
    // when it is the key datum of the open operation and the database is
    // unlocked, the key-datum rule runs.
    void AceptaDato(int campo);

    // Taking the selected entry of lstOpc (double click, Enter).
    void TomaLista();
    // Enter (13) or Esc (27) in lstOpc; tecleado is what the user typed
    // into the list while it was shown. A typed text that no entry of the
    // list equals or begins with is added to the datum's value list when the
    // list takes new values (behind the two password gates) and taken;
    // otherwise the user is told why not and the list stays open.
    void TeclaLista(int tecla, const QString &tecleado = QString());
    // "(Añadir dato a lista)" of a value list: the value-list editor behind
    // the two password gates, then the list again. True when lstOpc is to
    // be shown again.
    bool EditaListaValoresOPC();
    // Adds a "SIEMBR2" record on the open record's day and opens it.
    void AnadeSiembra2();

private:
    void tomaTexto(const QString &valor);
    bool tomaTecleado(const QString &tecleado);
    void derivados(int campo);
    void riquezaFertilizante();
    void tomaValor(int campo, const QString &valor);
    int datoClave() const;
    QString tipo() const;

    VentanaHojas &m_ventana;
    FichaEntrada &m_ficha;
    EntornoEntrada &m_entorno;
    ControlLista &m_lista;
    int m_campoActivo = 0;
    CodigoProductoOPC m_producto;
};
