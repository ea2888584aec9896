#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>

class EntornoEntrada;
class FichaEntrada;
class VentanaHojas;

// The parcel data sheet's field handlers: a click (or Enter) on a field by
// its entry type, the key filter, the Delete key, leaving the
// identification, the pick lists lstPar and lvwListaDPAg and what taking an
// entry does, the value-list editor behind the two password gates and the
// sugar-beet variety mix.
//
// The sheet places and shows the list a click filled (ColocaLista), shows
// the agenda rows a click gave in lvwListaDPAg, and wires the widgets'
// events to these calls; everything else happens here.
class EntradaParcela
{
public:
    // Lista is the sheet's lstPar (borrowed).
    EntradaParcela(VentanaHojas &Ventana, FichaEntrada &Ficha, EntornoEntrada &Entorno, ControlLista &Lista);

    // The field last clicked or reached with the arrow keys (CampoActivo).
    int CampoActivo() const { return m_campoActivo; }
    void FijaCampoActivo(int campo) { m_campoActivo = campo; }
    // The entity type of the agenda list last opened (TipoAgendaLista).
    short TipoAgendaLista() const { return m_tipoAgenda; }

    // Which list a click filled and selected in, for the sheet to place over
    // the field and show.
    enum class Lista { Ninguna, Valores, Agenda };

    // A click on field campo (also Enter on a field of type 0 or 5 and up):
    // CampoActivo becomes campo and the field's entry type acts.
    Lista Click(int campo);
    // A key typed into field campo: the character it receives, QChar(0) when
    // dropped (types 1 to 4 filter; the others are locked).
    QChar Tecla(int campo, QChar tecla) const;
    // Enter in field campo: the click of a click field, or the move to the
    // next field of a typed one.
    Lista Enter(int campo);
    // The Delete key on field campo: asks "¿Borrar dato seleccionado?" (not
    // on the district field) and empties the field on Yes. True when emptied.
    bool Suprime(int campo);
    // Field campo lost the focus; only the identification (1) is checked.
    // True when the focus must go back to field 1.
    bool SaleCampo(int campo);

    // The rows of the agenda list the last click of Lista::Agenda gave (key
    // in column 0, then the name and the tax number), and the row chosen by
    // the field's text (exact, else the first; -1 none for an empty field).
    const QList<FilaVista> &FilasAgenda() const { return m_filasAgenda; }
    int FilaAgendaElegida() const { return m_filaAgenda; }

    // Taking the selected entry of lstPar (double click, Enter).
    void TomaLista();
    // Taking row fila of the agenda rows (-1 none selected).
    void TomaAgenda(int fila);
    // Enter (13) or Esc (27) in one of the lists; in the agenda list its
    // current row is filaAgenda.
    void TeclaLista(int tecla, bool agenda, int filaAgenda = -1);

    // "(Añadir dato a lista)": the value-list editor of the active field,
    // behind the database password and the list password.
    void AbreEditorListas();

    // The sugar-beet variety mix on parcel fields 32, 57 to 60 ("DPARC"
    // from this sheet, "DOPC" from the operations sheet, whose field
    // CampoOPC then gets the main variety too); saves the parcel sheet.
    static void PideVariedades(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela,
                               const QString &Modo, FichaEntrada *Operacion = nullptr, int CampoOPC = 0);

private:
    void reglasAutomaticas(int campo);
    void dialogoPorcentajes(int campo, const QString &modo, bool pareja);
    void eligeCultivo(int campo, bool especie);
    void asignaOtrasParcelas(int campo, const QString &valor);
    void tomaCuaderno(const QString &codigo);
    void tomaReferencia(int campo, const QString &valor);
    void derivaCuaderno(const QString &cifNif);
    QString textoCampo(int campo) const;
    void fijaCampo(int campo, const QString &texto);

    VentanaHojas &m_ventana;
    FichaEntrada &m_ficha;
    EntornoEntrada &m_entorno;
    ControlLista &m_lista;
    QList<FilaVista> m_filasAgenda;
    int m_filaAgenda = -1;
    int m_campoActivo = 0;
    short m_tipoAgenda = 0;
};
