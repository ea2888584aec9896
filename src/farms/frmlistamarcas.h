#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the farm dialogs that mark rows share (the farm's machines, its
// staff, the parcels of a water point): a list view whose rows carry check
// marks, the bold title line, the password asked before a save and the
// notice of a failed save.

// A list view of the columns (widths in pixels) with check marks. Setting
// or removing a row's mark makes the row current first, then runs
// alCambiarMarca (when given) on it. Filling and marking from code through
// the routines below runs neither.
QTreeWidget *CreaListaMarcas(QWidget *padre, const QStringList &columnas, const QList<int> &anchos,
                             std::function<void(QTreeWidgetItem *)> alCambiarMarca = {});
// Empties the list and adds the rows (as AnadeFilas), each without mark.
void LlenaListaMarcas(QTreeWidget *lista, const QList<FilaVista> &filas);
// Marks the row of a key (ignoring case) and returns it; nullptr when no
// row has the key.
QTreeWidgetItem *MarcaFila(QTreeWidget *lista, const QString &clave);
// Sets or removes a row's mark without running the handlers.
void FijaMarca(QTreeWidgetItem *fila, bool marcada);
// The marked rows in list order.
QList<QTreeWidgetItem *> FilasMarcadas(const QTreeWidget *lista);

// The foot of a farm dialog, added to capa: the help text (wrapped), then
// "Aceptar" and "Cancelar" on the right, neither an auto-default button;
// "Cancelar" rejects the dialog.
struct PieFicha {
    QLabel *ayuda = nullptr;
    QPushButton *aceptar = nullptr;
    QPushButton *cancelar = nullptr;
};
PieFicha CreaPieFicha(QDialog *ventana, QBoxLayout *capa);

// A bold label.
QLabel *CreaTituloFicha(QWidget *padre);
// "Titular: ", the holder, "     CifNif: ", the tax number,
// "     AÑO/CAMPAÑA: " and the campaign year.
QString TextoTitularCampania(const QString &Titular, const QString &CifNif, short AnioC);

// The database password gate before a save: true when the save may go on.
bool PideClaveGuardar();
// Tells that a save failed and nothing was changed.
void AvisaGuardadoFallido(const QString &error);
