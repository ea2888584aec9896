/*
 * Keeps a second copy of each row's check state under kRolMarca, so that the itemChanged handler
 * can tell a click on the mark from other changes. CreaListaMarcas installs the handler,
 * LlenaListaMarcas gives new rows their mark, and FijaMarca writes state and copy together with
 * the list's signals blocked. The remaining functions build dialog parts, compose the title text,
 * and ask or warn around a save.
 */
#include "frmlistamarcas.h"

#include "core/claves.h"
#include "core/listas_ventanas.h"
#include "core/bdparcelas.h"
#include "platform/mensajes.h"
#include "workwindow/datosexplotacion_ventanas.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The mark a row had when its handlers last ran, to tell a change of mark
// from a change of text.
constexpr int kRolMarca = Qt::UserRole + 2;

} // namespace

QTreeWidget *CreaListaMarcas(QWidget *padre, const QStringList &columnas, const QList<int> &anchos,
                             std::function<void(QTreeWidgetItem *)> alCambiarMarca)
{
    QTreeWidget *lista = CreaListaVista(padre, columnas, anchos, 28);
    // itemChanged also comes for texts and other data. With the copy at 0 (Qt::Unchecked) and the
    // state at 2 (Qt::Checked) the handler goes on; a new text in column 0 leaves both equal and
    // ends here.
    QObject::connect(lista, &QTreeWidget::itemChanged, lista, [lista, alCambiarMarca](QTreeWidgetItem *fila, int columna) {
        if (columna != 0 || fila->data(0, kRolMarca).toInt() == int(fila->checkState(0)))
            return;
        // Stored before the callback runs: this write emits itemChanged again, and the nested call
        // returns because copy and state now agree.
        fila->setData(0, kRolMarca, int(fila->checkState(0)));
        lista->setCurrentItem(fila);
        if (alCambiarMarca)
            alCambiarMarca(fila);
    });
    return lista;
}

void LlenaListaMarcas(QTreeWidget *lista, const QList<FilaVista> &filas)
{
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    AnadeFilas(lista, filas);
    // An item draws a check box only when it has a check state, so unmarked rows need one set too.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        FijaMarca(lista->topLevelItem(i), false);
}

void FijaMarca(QTreeWidgetItem *fila, bool marcada)
{
    QTreeWidget *lista = fila->treeWidget();
    // Inside LlenaListaMarcas this blocker is nested; on leaving it restores the blocked state it
    // found.
    const QSignalBlocker bloqueo(lista);
    fila->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
    fila->setData(0, kRolMarca, int(fila->checkState(0)));
}

QTreeWidgetItem *MarcaFila(QTreeWidget *lista, const QString &clave)
{
    const int n = FilaDeClave(lista, clave);
    if (n < 0)
        return nullptr;
    QTreeWidgetItem *fila = lista->topLevelItem(n);
    FijaMarca(fila, true);
    return fila;
}

QList<QTreeWidgetItem *> FilasMarcadas(const QTreeWidget *lista)
{
    QList<QTreeWidgetItem *> r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << lista->topLevelItem(i);
    return r;
}

PieFicha CreaPieFicha(QDialog *ventana, QBoxLayout *capa)
{
    PieFicha pie;
    pie.ayuda = new QLabel(ventana);
    pie.ayuda->setWordWrap(true);
    capa->addWidget(pie.ayuda);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    // Left unconnected here: the caller wires it to its own save.
    pie.aceptar = new QPushButton(QStringLiteral("Aceptar"), ventana);
    pie.cancelar = new QPushButton(QStringLiteral("Cancelar"), ventana);
    for (QPushButton *b : {pie.aceptar, pie.cancelar}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    QObject::connect(pie.cancelar, &QPushButton::clicked, ventana, &QDialog::reject);
    return pie;
}

QLabel *CreaTituloFicha(QWidget *padre)
{
    auto *l = new QLabel(padre);
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    return l;
}

QString TextoTitularCampania(const QString &Titular, const QString &CifNif, short AnioC)
{
    return QStringLiteral("Titular: ") + Titular + QStringLiteral("     CifNif: ") + CifNif
           + QStringLiteral("     AÑO/CAMPAÑA: ") + QString::number(AnioC);
}

bool PideClaveGuardar()
{
    return CompruebaClaveUsuario(Globales::ClaveBDAct, QStringLiteral("ClaveBD"), Globales::ClaveBDDada);
}

void AvisaGuardadoFallido(const QString &error)
{
    // The text promises that nothing changed, so call this only when the failed save left no
    // partial data.
    Mensajes::MsgBox(QStringLiteral("No se han podido guardar los cambios; no se ha modificado nada.\r") + error,
                     Mensajes::vbExclamation);
}
