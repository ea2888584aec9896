#pragma once

#include "registrosopc.h"

#include <QStyle>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;
class QToolButton;

// The record bar of sheets 2 to 5: the date combo of the sheet's dated
// records, the first, previous, next and last buttons, and the new,
// change-of-date and delete buttons (copy and paste on sheets 2 and 5),
// whose commands are the bar's signals. Its frame is placed by the sheet.
//
// A selection made by code (Selecciona, the browse buttons) blocks the
// combo's own signal and raises registroElegido once, as a user's choice
// does.
class frmBarraRegistros : public QWidget
{
    Q_OBJECT
public:
    frmBarraRegistros(int hoja, QWidget *padre);

    // Replaces the entries (none selected) and the combo's tool tip.
    void Llena(const QStringList &textos, const QString &ayuda = QString());
    void Vacia();
    int Cuenta() const;
    int Seleccionado() const;
    QStringList Textos() const;
    // Selects entry pos (from 0) and raises registroElegido(pos).
    void Selecciona(int pos);
    // Selects entry pos without raising anything (to undo a choice).
    void Restaura(int pos);
    // A browse button: moves the selection as PosicionNavegada says.
    void Navega(Navegacion boton);
    // PageUp and PageDown of the sheet: the previous and next browse
    // buttons, as clicked. False for any other key.
    bool TeclaPagina(const QKeyEvent *evento);
    // The new, change-of-date and delete buttons follow the edit lock.
    void HabilitaEdicion(bool habilitar);
    // The caption before the combo.
    void FijaTitulo(const QString &titulo);
    // The entry shown ("" none); the entry of a text (else the last) chosen
    // as the user chooses it, which loads its record; nothing when empty.
    QString TextoElegido() const;
    void EligeTexto(const QString &texto);

    QComboBox *cmbFechas;
    QLabel *lblTitulo;
    QToolButton *cmdPrimero, *cmdAtras, *cmdAvance, *cmdUltimo;
    QToolButton *cmdNuevoMuest, *cmdEditFecha, *cmdDelMuestr;
    QToolButton *cmdOpcCopia = nullptr, *cmdOpcPega = nullptr;
    // Sheets 2 and 5: the copy of the open record to many parcels
    // (cmdMultOpc, cmdMultAplic).
    QToolButton *cmdMult = nullptr;

signals:
    void registroElegido(int pos);
    // After a browse button: the sheet puts the focus on its sink.
    void navegado();
    // Commands of the record bar, for the new, re-date, delete, copy and
    // paste routines.
    void nuevoPedido();
    void cambioFechaPedido();
    void borradoPedido();
    void copiaPedida();
    void pegaPedida();
    void copiaParcelasPedida();

private:
    QToolButton *boton(QStyle::StandardPixmap imagen, const QString &texto, const QString &ayuda);
};

// Places of the record bar within a sheet's frame, in twips.
namespace PlantillaBarra {
inline constexpr int Izq = 195, Arriba = 15, Alto = 315, AnchoTitulo = 1815, AnchoCombo = 4215, AnchoBoton = 315;
} // namespace PlantillaBarra
