/*
 * Builds the record bar and turns its buttons and combo into signals for the sheet. Every choice
 * ends in registroElegido: a user's pick arrives through the combo's activated signal, and a
 * browse button or PageUp/PageDown goes through Navega and Selecciona. Changes made by code block
 * the combo's own signals, so a refill or an undone choice loads nothing. The bar holds texts and
 * a position only; the sheet must keep its records in the same order.
 */
#include "frmbarraregistros.h"

#include "disenohoja.h"

#include "core/apariencia_ventanas.h"
#include "core/listas_ventanas.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

// SP_CustomBase stands for "no picture": the button then shows texto instead of an icon.
QToolButton *frmBarraRegistros::boton(QStyle::StandardPixmap imagen, const QString &texto, const QString &ayuda)
{
    auto *b = new QToolButton(this);
    if (imagen != QStyle::SP_CustomBase)
        b->setIcon(IconoEstandar(style(), imagen));
    else
        b->setText(texto);
    b->setToolTip(ayuda);
    // Without focus of its own, a click leaves the focus in the field being edited, so it causes
    // no FocusOut there.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

frmBarraRegistros::frmBarraRegistros(int hoja, QWidget *padre) : QWidget(padre)
{
    using namespace PlantillaBarra;
    lblTitulo = new QLabel(this);
    cmbFechas = new QComboBox(this);
    cmbFechas->setObjectName(QStringLiteral("cmbFechas%1").arg(hoja));
    cmbFechas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFechas->setMaxVisibleItems(20);
    cmdPrimero = boton(QStyle::SP_MediaSkipBackward, {}, QStringLiteral("Primera ficha"));
    cmdAtras = boton(QStyle::SP_MediaSeekBackward, {}, QStringLiteral("Ficha anterior"));
    cmdAvance = boton(QStyle::SP_MediaSeekForward, {}, QStringLiteral("Ficha siguiente"));
    cmdUltimo = boton(QStyle::SP_MediaSkipForward, {}, QStringLiteral("Última ficha"));
    cmdNuevoMuest = boton(QStyle::SP_FileIcon, {}, QStringLiteral("Nueva ficha"));
    cmdEditFecha = boton(QStyle::SP_FileDialogDetailedView, {}, QStringLiteral("Cambiar fecha"));
    cmdDelMuestr = boton(QStyle::SP_TrashIcon, {}, QStringLiteral("Borrar ficha"));
    // On other sheets these three pointers stay null. They are made together, so the tests on
    // cmdOpcCopia below answer for all of them.
    if (hoja == 2 || hoja == 5) {
        cmdOpcCopia = boton(QStyle::SP_CustomBase, QStringLiteral("C"), QStringLiteral("Copiar ficha"));
        cmdOpcPega = boton(QStyle::SP_CustomBase, QStringLiteral("P"), QStringLiteral("Pegar ficha"));
        cmdMult = boton(QStyle::SP_CustomBase, QStringLiteral("C+"), QStringLiteral("Copiar ficha a varias parcelas"));
        cmdMult->setObjectName(hoja == 2 ? QStringLiteral("cmdMultOpc") : QStringLiteral("cmdMultAplic"));
    }

    int x = 0;
    // Lays the controls from left to right, with x as the running edge in twips. The title takes 0
    // to 1815 and the combo 1815 to 6030; after a gap of 30 the first button starts at 6060. The
    // bar ends at 8385, or at 9645 with the copy buttons.
    auto coloca = [&](QWidget *w, int ancho, int separacion = 0) {
        x += separacion;
        w->setGeometry(PixelesDeTwips(QRect(x, 0, ancho, Alto)));
        x += ancho;
    };
    coloca(lblTitulo, AnchoTitulo);
    coloca(cmbFechas, AnchoCombo);
    coloca(cmdPrimero, AnchoBoton, 30);
    coloca(cmdAtras, AnchoBoton);
    coloca(cmdAvance, AnchoBoton);
    coloca(cmdUltimo, AnchoBoton);
    coloca(cmdNuevoMuest, AnchoBoton, 120);
    coloca(cmdEditFecha, AnchoBoton);
    coloca(cmdDelMuestr, AnchoBoton);
    if (cmdOpcCopia) {
        coloca(cmdOpcCopia, AnchoBoton, 120);
        coloca(cmdOpcPega, AnchoBoton);
        coloca(cmdMult, AnchoBoton + 75, 120);
    }
    setFixedSize(PixelesDeTwips(x), PixelesDeTwips(Alto));
    HabilitaEdicion(false);

    // activated comes only from the user, also when the same entry is picked again, so picking it
    // again reloads the record.
    connect(cmbFechas, &QComboBox::activated, this, [this](int i) { emit registroElegido(i); });
    connect(cmdPrimero, &QToolButton::clicked, this, [this] { Navega(Navegacion::Primero); });
    connect(cmdAtras, &QToolButton::clicked, this, [this] { Navega(Navegacion::Atras); });
    connect(cmdAvance, &QToolButton::clicked, this, [this] { Navega(Navegacion::Avance); });
    connect(cmdUltimo, &QToolButton::clicked, this, [this] { Navega(Navegacion::Ultimo); });
    connect(cmdNuevoMuest, &QToolButton::clicked, this, &frmBarraRegistros::nuevoPedido);
    connect(cmdEditFecha, &QToolButton::clicked, this, &frmBarraRegistros::cambioFechaPedido);
    connect(cmdDelMuestr, &QToolButton::clicked, this, &frmBarraRegistros::borradoPedido);
    if (cmdOpcCopia) {
        connect(cmdOpcCopia, &QToolButton::clicked, this, &frmBarraRegistros::copiaPedida);
        connect(cmdOpcPega, &QToolButton::clicked, this, &frmBarraRegistros::pegaPedida);
        connect(cmdMult, &QToolButton::clicked, this, &frmBarraRegistros::copiaParcelasPedida);
    }
}

void frmBarraRegistros::Llena(const QStringList &textos, const QString &ayuda)
{
    const QSignalBlocker bloqueo(cmbFechas);
    cmbFechas->clear();
    cmbFechas->addItems(textos);
    // A combo that was empty selects its first entry when filled; this undoes it, so that no entry
    // looks loaded.
    cmbFechas->setCurrentIndex(-1);
    cmbFechas->setToolTip(ayuda);
}

void frmBarraRegistros::Vacia()
{
    // The default argument clears the tool tip as well.
    Llena({});
}

int frmBarraRegistros::Cuenta() const
{
    return cmbFechas->count();
}

int frmBarraRegistros::Seleccionado() const
{
    return cmbFechas->currentIndex();
}

QStringList frmBarraRegistros::Textos() const
{
    QStringList r;
    for (int i = 0; i < cmbFechas->count(); ++i)
        r << cmbFechas->itemText(i);
    return r;
}

void frmBarraRegistros::Restaura(int pos)
{
    const QSignalBlocker bloqueo(cmbFechas);
    cmbFechas->setCurrentIndex(pos);
}

void frmBarraRegistros::Selecciona(int pos)
{
    // A position out of range changes nothing and raises nothing.
    if (pos < 0 || pos >= cmbFechas->count())
        return;
    Restaura(pos);
    emit registroElegido(pos);
}

void frmBarraRegistros::Navega(Navegacion boton)
{
    const int pos = PosicionNavegada(boton, Seleccionado(), Cuenta());
    // A negative answer means no move, yet navegado is still raised so that the sheet can take the
    // focus.
    if (pos >= 0)
        Selecciona(pos);
    emit navegado();
}

bool frmBarraRegistros::TeclaPagina(const QKeyEvent *evento)
{
    if (evento->key() != Qt::Key_PageUp && evento->key() != Qt::Key_PageDown)
        return false;
    (evento->key() == Qt::Key_PageUp ? cmdAtras : cmdAvance)->click();
    return true;
}

void frmBarraRegistros::HabilitaEdicion(bool habilitar)
{
    cmdNuevoMuest->setEnabled(habilitar);
    cmdEditFecha->setEnabled(habilitar);
    cmdDelMuestr->setEnabled(habilitar);
}

void frmBarraRegistros::FijaTitulo(const QString &titulo)
{
    lblTitulo->setText(titulo);
}

QString frmBarraRegistros::TextoElegido() const
{
    return cmbFechas->currentText();
}

void frmBarraRegistros::EligeTexto(const QString &texto)
{
    if (cmbFechas->count() == 0)
        return;
    // The last argument is the fallback position, 4 in a list of 5. Selecting by code does not
    // raise activated, hence the emit below.
    SeleccionaEnLista(true, cmbFechas, texto, short(cmbFechas->count() - 1));
    // The sheet loads the record on the combo's choice.
    emit cmbFechas->activated(cmbFechas->currentIndex());
}
