// The product tab of the value-list editor: a user's phytosanitary product
// entered by its registration number, the deletion of the user's products
// and a product's document.

#include "frmopenlist.h"

#include "clprodcomercial.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/filtrosteclas_ventanas.h"
#include "listavalores.h"
#include "modelorecordset.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "productosusuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {


// Places a label at pixel coordinates in padre. With ancho 0 the text stays on one line and
// adjustSize gives the label its natural width. A positive ancho turns on word wrap and fixes the
// width first, so that adjustSize can only find the height the wrapped text needs at that width.
QLabel *texto(const QString &t, QWidget *padre, int x, int y, int ancho = 0)
{
    auto *l = new QLabel(t, padre);
    l->move(x, y);
    if (ancho > 0) {
        l->setWordWrap(true);
        l->setFixedWidth(ancho);
    }
    l->adjustSize();
    return l;
}

// The height comes from the size hint of the box itself, so the callers give only position and
// width and the box follows the style and font in use.
QLineEdit *caja(QWidget *padre, int x, int y, int ancho)
{
    auto *c = new QLineEdit(padre);
    c->setGeometry(x, y, ancho, c->sizeHint().height());
    return c;
}

// Upper case, without apostrophes and double quotes, as the user types.
void soloMayusculas(QLineEdit *c)
{
    // textEdited is emitted for the user's edits only. The setText below therefore does not call
    // this lambda again, and text set by the program, such as a holder picked from the list, goes
    // in as it is.
    QObject::connect(c, &QLineEdit::textEdited, c, [c](const QString &t) {
        QString limpio = t.toUpper();
        limpio.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (limpio != t) {
            // setText sends the cursor to the end, so its position is read before and restored
            // after. It is limited to the new length because removing quotes shortens the text:
            // pasting o'r into an empty box leaves the cursor at 3, the cleaned text OR has 2
            // characters, and the cursor goes to 2.
            const int pos = std::min(int(c->cursorPosition()), int(limpio.size()));
            c->setText(limpio);
            c->setCursorPosition(pos);
        }
    });
}

// Only looks like a link: a plain QLabel has no clicked signal, so the mouse events go to filtro,
// whose eventFilter has to recognise the returned label.
QLabel *enlaceProducto(const QString &t, QWidget *padre, int x, int y, QObject *filtro)
{
    QLabel *l = texto(t, padre, x, y);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f4fa0;"));
    l->installEventFilter(filtro);
    return l;
}

} // namespace

// Builds the panel once and leaves it hidden until EditaProducto. It has two layers in the same
// place: the product form, and the search frame, created last so that it stacks above the form's
// fields. Which layer is in sight matters later, because aceptarProducto chooses how to save by
// it.
void frmOpenList::construyePanelProducto()
{
    m_fraEditProducto = new QGroupBox(QStringLiteral("Nuevo"), this);
    QWidget *p = m_fraEditProducto;

    texto(QStringLiteral("Materia/-s Activa/-s:"), p, 20, 34);
    m_cmbMAactivaT = new QComboBox(p);
    m_cmbMAactivaT->setGeometry(240, 30, 520, m_cmbMAactivaT->sizeHint().height());
    m_cmbMAactivaT->setMaxVisibleItems(20);
    m_cmbMAactivaT->setObjectName(QStringLiteral("cmbMAactivaT"));
    m_lblSeleccioneMA = texto(QStringLiteral("Seleccione en esta lista la M.activa para el nuevo producto"), p, 240, 62);
    texto(QStringLiteral("% Riqueza de cada Materia Activa:"), p, 20, 98);
    // The boxes use indexes 1 to 4 and element 0 of the array stays null, so loops over it must
    // start at 1. They stand at x = 240, 320, 400 and 480; each is 56 wide, which leaves room for
    // the plus sign at x + 63 after the first three.
    for (int i = 1; i <= 4; ++i) {
        const int x = 240 + (i - 1) * 80;
        m_txtRiqueza[size_t(i)] = caja(p, x, 94, 56);
        m_txtRiqueza[size_t(i)]->setMaxLength(8);
        m_txtRiqueza[size_t(i)]->setObjectName(QStringLiteral("txtRiqueza%1").arg(i));
        FiltroTeclas::Instala(m_txtRiqueza[size_t(i)], FiltroTeclas::Decimal);
        if (i < 4)
            texto(QStringLiteral("+"), p, x + 63, 98);
    }
    m_lblMAElegida = texto(QString(), p, 20, 136, 740);
    m_lblFormulado = texto(QString(), p, 20, 166, 740);
    // activated fires only when the user picks an entry. Changes made in code do not reach this
    // label, which is why EditaProducto clears it itself. The label has a fixed width, so
    // adjustSize here changes its height for a long, wrapped substance name.
    connect(m_cmbMAactivaT, &QComboBox::activated, this, [this] {
        m_lblMAElegida->setText(m_cmbMAactivaT->currentText());
        m_lblMAElegida->adjustSize();
    });

    texto(QStringLiteral("Nombre Comercial:"), p, 20, 313);
    m_txtNomCom = caja(p, 240, 309, 400);
    m_txtNomCom->setMaxLength(100);
    m_txtNomCom->setObjectName(QStringLiteral("txtNomCom"));
    soloMayusculas(m_txtNomCom);
    texto(QStringLiteral("Empresa Titular:"), p, 20, 347);
    m_txtTitular = caja(p, 240, 343, 400);
    m_txtTitular->setMaxLength(100);
    m_txtTitular->setObjectName(QStringLiteral("txtTitular"));
    soloMayusculas(m_txtTitular);
    m_cmbTitulares = new QComboBox(p);
    m_cmbTitulares->setGeometry(650, 343, 260, m_cmbTitulares->sizeHint().height());
    m_cmbTitulares->setMaxVisibleItems(20);
    m_chkTeclearTitular = new QCheckBox(QStringLiteral("Teclear Empresa Titular"), p);
    m_chkTeclearTitular->move(650, 374);
    m_chkTeclearTitular->adjustSize();
    texto(QStringLiteral("Nº Registro:"), p, 20, 381);
    m_txtNoReg = caja(p, 240, 377, 150);
    // The number is not typed here: buscar writes it once the search box has passed its checks,
    // and the save methods read it from this field.
    m_txtNoReg->setReadOnly(true);
    soloMayusculas(m_txtNoReg);
    texto(QStringLiteral("Productos con nº registro introducido por usuario:"), p, 20, 418);
    texto(QStringLiteral("Para seleccionar estos productos, al rellenar una ficha de aplicación fitosanitaria, seleccione la "
                         "opción 'Todos los productos'"),
          p, 20, 440, 880);
    texto(QStringLiteral("sobre otros productos con el mismo nº de registro:"), p, 20, 476);
    m_lblOtrasDenominaciones = enlaceProducto(QStringLiteral("Enlace a Otras denominaciones (MAPA)"), p, 20, 498, this);
    m_lblImportaciones = enlaceProducto(QStringLiteral("Enlace a Importaciones paralelas (MAPA)"), p, 330, 498, this);
    m_lblImportaciones->setCursor(Qt::ArrowCursor);
    m_cmdAceptarProducto = new QPushButton(QStringLiteral("Aceptar"), p);
    m_cmdCancelarProducto = new QPushButton(QStringLiteral("Cancelar"), p);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
    // press one of them. Here Enter in the number boxes has to start the search and nothing else.
    m_cmdAceptarProducto->setAutoDefault(false);
    m_cmdCancelarProducto->setAutoDefault(false);
    m_cmdAceptarProducto->setGeometry(650, 494, 110, m_cmdAceptarProducto->sizeHint().height());
    m_cmdCancelarProducto->setGeometry(770, 494, 110, m_cmdCancelarProducto->sizeHint().height());

    // The search by number, laid over the panel.
    m_fraBuscaNoReg = new QFrame(p);
    m_fraBuscaNoReg->setFrameShape(QFrame::StyledPanel);
    // Without its own background the frame would let the form fields beneath it show through.
    m_fraBuscaNoReg->setAutoFillBackground(true);
    m_fraBuscaNoReg->setGeometry(PixelesDeTwips(195), PixelesDeTwips(270), 900, PixelesDeTwips(6000));
    QWidget *b = m_fraBuscaNoReg;
    texto(QStringLiteral("Primero introduzca nº Registro y pulse Enter (o clic en 'Buscar')"), b, 10, 10, 270);
    // Index 1 is the plain number and index 2 the one with the ES- prefix. Element 0 stays null,
    // and m_cajaNumero uses 0 to mean that no box has been entered yet.
    m_txtNoRegNew[1] = caja(b, 10, 60, 80);
    texto(QStringLiteral("Formato 00000"), b, 10, 88);
    texto(QStringLiteral("ES-"), b, 130, 64);
    m_txtNoRegNew[2] = caja(b, 158, 60, 80);
    texto(QStringLiteral("Formato ES-00000"), b, 158, 88);
    for (int i = 1; i <= 2; ++i) {
        m_txtNoRegNew[size_t(i)]->setMaxLength(5);
        m_txtNoRegNew[size_t(i)]->setObjectName(QStringLiteral("txtNoRegNew%1").arg(i));
        FiltroTeclas::Instala(m_txtNoRegNew[size_t(i)], FiltroTeclas::Entero);
        m_txtNoRegNew[size_t(i)]->installEventFilter(this);
        connect(m_txtNoRegNew[size_t(i)], &QLineEdit::returnPressed, this, &frmOpenList::buscar);
    }
    m_cmdBuscar = new QPushButton(QStringLiteral("Buscar"), b);
    m_cmdBuscar->setAutoDefault(false);
    m_cmdBuscar->setGeometry(91, 58, 60, m_cmdBuscar->sizeHint().height());
    m_lblEncontrados = texto(QStringLiteral(" Productos encontrados:"), b, 300, 10);
    m_lvwNomComercial = new QTreeWidget(b);
    m_lvwNomComercial->setGeometry(300, 32, 580, 130);
    m_lvwNomComercial->setRootIsDecorated(false);
    m_lvwNomComercial->setHeaderLabels({QStringLiteral("Nombre Comercial"), QStringLiteral("Nº Registro"),
                                        QStringLiteral("Empresa Titular")});
    m_lvwNomComercial->setColumnWidth(0, 240);
    m_lvwNomComercial->setColumnWidth(1, 110);
    m_lblMAEncontrada = texto(QString(), b, 300, 168, 580);
    m_fraOtraDenominacion = new QWidget(b);
    // Shares its place with m_fraNuevoNumero, so the two must not be shown together;
    // BuscaNumeroRegistro hides both before each search. This one ends at 192 + 66 = 258, low
    // enough to fit the shortened frame, while the other ends at 302 and needs the full height.
    m_fraOtraDenominacion->setGeometry(10, 192, 870, 66);
    texto(QStringLiteral("Para incluir productos (otras denominaciones o marcas) con el mismo nº registro que otro "
                         "producto:"),
          m_fraOtraDenominacion, 0, 4, 860);
    texto(QStringLiteral("Introduzca Nombre y Titular del nuevo producto y pulse Aceptar"), m_fraOtraDenominacion, 0, 30, 860);
    m_fraNuevoNumero = new QWidget(b);
    m_fraNuevoNumero->setGeometry(10, 192, 870, 110);
    texto(QStringLiteral("No se encuentran productos con ese Nº de registro. Haga clic en el botón de ababjo para "
                         "introducir uno"),
          m_fraNuevoNumero, 0, 4, 860);
    m_cmdNuevoNumero = new QPushButton(QStringLiteral("Haga clic aquí para introducir un producto nuevo con ese Nº Registro"),
                                       m_fraNuevoNumero);
    m_cmdNuevoNumero->setAutoDefault(false);
    m_cmdNuevoNumero->move(0, 36);
    m_cmdNuevoNumero->adjustSize();

    m_fraEditProducto->setAutoFillBackground(true);
    m_fraEditProducto->hide();
    connect(m_cmdBuscar, &QPushButton::clicked, this, &frmOpenList::buscar);
    connect(m_cmdNuevoNumero, &QPushButton::clicked, this, &frmOpenList::nuevoNumero);
    // The list is only a way to fill m_txtTitular. The text box is what gets checked and saved.
    connect(m_cmbTitulares, &QComboBox::activated, this, [this] { m_txtTitular->setText(m_cmbTitulares->currentText()); });
    // Ticking the box empties the holder and hides the list so that the name is typed from
    // scratch. Unticking brings the list back and leaves the typed text alone.
    connect(m_chkTeclearTitular, &QCheckBox::toggled, this, [this](bool teclear) {
        if (teclear)
            m_txtTitular->clear();
        m_cmbTitulares->setVisible(!teclear);
    });
    connect(m_cmdAceptarProducto, &QPushButton::clicked, this, &frmOpenList::aceptarProducto);
    connect(m_cmdCancelarProducto, &QPushButton::clicked, this, [this] { cerrarPanel(m_fraEditProducto); });
}

// Sets how much of the form the search frame covers. At 15 twips to the pixel, 6000 gives 400
// pixels, and from its top at 18 the frame reaches 418, over the name, holder and number boxes.
// 4085 gives 272 and ends at 290, just above the name box at 309. Moving those boxes means
// checking both heights.
void frmOpenList::altoBusqueda(int twips)
{
    m_fraBuscaNoReg->resize(m_fraBuscaNoReg->width(), PixelesDeTwips(twips));
}

// Opens the panel for a new product of type m_tipoProducto. Everything is reset on each opening,
// because the panel is reused and the last entry may have left the search frame hidden or
// shortened. If the substances cannot be read, the failure is noted and the list stays empty, so
// the user gets the same message as for a type without substances and the panel does not open.
void frmOpenList::EditaProducto()
{
    QStringList materias;
    try {
        materias = ProductosUsuario::MateriasActivas(*BD, m_tipoProducto);
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    if (materias.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Registrada ningúna Materia Activa en esta categoría"), Mensajes::vbExclamation);
        return;
    }
    {
        const QSignalBlocker bloqueo(m_cmbMAactivaT);
        m_cmbMAactivaT->clear();
        m_cmbMAactivaT->addItems(materias);
        // No substance is preselected. GuardaProductoNuevo takes a negative index as not chosen,
        // so the user has to pick one.
        m_cmbMAactivaT->setCurrentIndex(-1);
        m_cmbMAactivaT->setEnabled(true);
    }
    // The holders are read once for the life of the window. The flag is set after the list has
    // been filled, so a failed read is tried again the next time the panel opens. The failure does
    // not stop the panel, since the holder can also be typed.
    if (!m_titularesLeidos) {
        try {
            const QSignalBlocker bloqueo(m_cmbTitulares);
            m_cmbTitulares->clear();
            m_cmbTitulares->addItems(ProductosUsuario::Titulares());
            m_cmbTitulares->setCurrentIndex(-1);
            m_titularesLeidos = true;
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description());
        }
    }
    m_fraBuscaNoReg->show();
    altoBusqueda(6000);
    m_lblSeleccioneMA->show();
    m_lblMAElegida->clear();
    m_lblMAEncontrada->clear();
    m_riqueza0.clear();
    for (int i = 1; i <= 4; ++i)
        m_txtRiqueza[size_t(i)]->clear();
    m_lblFormulado->clear();
    m_txtNoReg->clear();
    m_txtNoRegNew[1]->clear();
    m_txtNoRegNew[2]->clear();
    m_txtNomCom->clear();
    m_cmbTitulares->setCurrentIndex(-1);
    m_txtTitular->clear();
    m_lvwNomComercial->clear();
    m_lblEncontrados->setText(QStringLiteral(" Productos encontrados:"));
    m_lblEncontrados->adjustSize();
    m_fraOtraDenominacion->hide();
    m_fraNuevoNumero->hide();
    m_fraBotones->hide();
    m_fraEditProducto->show();
    m_fraEditProducto->raise();
    // In a QDialog, Escape closes the whole window. As the shortcut of this button it cancels the
    // panel instead.
    m_cmdCancelarProducto->setShortcut(QKeySequence(Qt::Key_Escape));
    // The type and the grid's recordset are read again when saving, so the tab must stay the same
    // while the panel is open.
    BloqueaPestanas(true);
    m_txtNoRegNew[1]->setFocus();
}

// Makes box 1 or 2 the one buscar reads; it has to run when the user moves to a box. 3 - caja
// gives the other index, 2 for 1 and 1 for 2. A number already typed in the other box moves
// across, so only one box holds text: 12345 typed in box 1 becomes ES-12345 when the user goes to
// box 2.
void frmOpenList::focoNumero(int caja)
{
    QLineEdit *esta = m_txtNoRegNew[size_t(caja)];
    QLineEdit *otra = m_txtNoRegNew[size_t(3 - caja)];
    if (!otra->text().isEmpty()) {
        esta->setText(otra->text());
        otra->clear();
    }
    // Keeps the button right beside the active box: for box 1 at 10 + 80 + 1 = 91, its starting
    // place, and for box 2 at 158 + 80 + 1 = 239, taking 15 twips as one pixel.
    m_cmdBuscar->move(esta->x() + esta->width() + PixelesDeTwips(15), m_cmdBuscar->y());
    m_cajaNumero = caja;
}

// Looks for the number in the current product type first and, if it is not there, in the types as
// a whole. The outcome decides what the user can do next: add another name under a known number,
// enter a new number, or go to the category that already has it.
void frmOpenList::buscar()
{
    if (m_cajaNumero == 0) {
        Mensajes::MsgBox(QStringLiteral("Introducir el Nº de Registro"));
        return;
    }
    QLineEdit *c = m_txtNoRegNew[size_t(m_cajaNumero)];
    const QString numero = c->text().trimmed();
    // Leading zeros must be typed: 00123 is accepted and 123 is refused. The input limit of 5
    // keeps longer numbers out.
    if (numero.size() != 5) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir los 5 dígitos de Nº de Registro"));
        c->setFocus();
        return;
    }
    // From here on the full form is used, so 01234 in box 2 becomes ES-01234. The searches and the
    // saving read this field and not the search boxes.
    m_txtNoReg->setText(m_cajaNumero == 2 ? QStringLiteral("ES-") + numero : numero);
    if (BuscaNumeroRegistro() == 1)
        return;
    QString nombre;
    const QString tipo = ProductosUsuario::TipoConNumero(m_txtNoReg->text(), nombre);
    // No type has the number, so it may be entered as new. Otherwise the message below names the
    // product and its category, and the search stays open for another number.
    if (tipo.isEmpty()) {
        m_fraNuevoNumero->show();
        return;
    }
    Mensajes::MsgBox(QStringLiteral("Ya existe con ese nº registro el producto ") + nombre + QStringLiteral(" en ")
                     + ProductosUsuario::NombreTipo(tipo) + QStringLiteral("\r\n")
                     + QStringLiteral("Pruebe añadir el nuevo producto con ese nº registro en esa categoría"));
}

// Lists the products of the current type that have the number in m_txtNoReg. Returns 1 when there
// are some, with the name and holder boxes uncovered, and 0 when the list is empty, which includes
// a read that failed and showed its error.
short frmOpenList::BuscaNumeroRegistro()
{
    m_lvwNomComercial->clear();
    m_lblMAEncontrada->clear();
    m_fraOtraDenominacion->hide();
    m_fraNuevoNumero->hide();
    const QString numero = m_txtNoReg->text();
    QString materia;
    QList<ProductosUsuario::Encontrado> encontrados;
    try {
        encontrados = ProductosUsuario::BuscaNumeroRegistro(m_tipoProducto, numero, materia);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    if (encontrados.isEmpty()) {
        // An earlier search that found products may have shortened the frame. The full height
        // covers the name boxes again and makes room for the new-number button.
        altoBusqueda(6000);
        return 0;
    }
    for (const auto &e : encontrados) {
        auto *item = new QTreeWidgetItem(m_lvwNomComercial);
        item->setText(0, e.nombre);
        item->setText(1, e.numero);
        item->setText(2, e.titular);
        item->setData(0, Qt::UserRole, QStringLiteral("k") + e.nombre);
    }
    m_lblEncontrados->setText(QStringLiteral(" Productos encontrados con Nº registro ") + numero + QStringLiteral(":"));
    m_lblEncontrados->adjustSize();
    m_lblMAEncontrada->setText(materia);
    altoBusqueda(4085);
    m_fraOtraDenominacion->show();
    return 1;
}

void frmOpenList::nuevoNumero()
{
    // Hiding the frame does two things: it uncovers the whole form and makes aceptarProducto take
    // the new-product path. The number searched for stays in m_txtNoReg.
    m_fraBuscaNoReg->hide();
    m_cmbMAactivaT->setFocus();
}

void frmOpenList::aceptarProducto()
{
    // The trimmed text goes back into the boxes because the save methods read them again. A name
    // made only of spaces thus counts as empty.
    m_txtNomCom->setText(m_txtNomCom->text().trimmed());
    m_txtTitular->setText(m_txtTitular->text().trimmed());
    if (m_txtNomCom->text().isEmpty() || m_txtTitular->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Es necesario rellenar Nombre Comercial y Empresa Titular del producto"),
                         Mensajes::vbExclamation);
        return;
    }
    // With the search frame still in sight the user is adding another name to a registered number.
    // Once nuevoNumero has hidden it, the form holds a new product with its own substance and
    // richness.
    if (m_fraBuscaNoReg->isVisible())
        GuardaOtraDenominacion();
    else
        GuardaProductoNuevo();
}

// Saves a further name for a number that is already registered. The user gives only name and
// holder; substance, richness and formulation are copied from the registered product. The name
// must not exist yet, and if it does the panel stays open so that it can be changed.
void frmOpenList::GuardaOtraDenominacion()
{
    try {
        if (ProductosUsuario::ExisteNombre(m_txtNomCom->text())) {
            Mensajes::MsgBox(QStringLiteral("Ya hay un producto con ese Nombre") + QStringLiteral("\r\n"), Mensajes::vbExclamation);
            return;
        }
        clProdComercial registrado;
        if (registrado.LeeProdComercial(Globales::BDCmn, QString(), m_txtNoReg->text(), QString(), QString(), QString()) == 1) {
            GuardaProductoLista(registrado.MAParvel, registrado.RiquezaMA);
            GuardaProductoRegistro(registrado.MAParvel, registrado.RiquezaMA, registrado.Formulao);
        }
        cerrarPanel(m_fraEditProducto);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
}

// Saves a product under a new number. The checks run before anything is written, and each one that
// fails returns with the panel open and the entries kept. The order is substance, richness, then
// the number.
void frmOpenList::GuardaProductoNuevo()
{
    if (m_cmbMAactivaT->currentIndex() < 0) {
        Mensajes::MsgBox(QStringLiteral("Debe seleccionar una Materia activa para el producto"), Mensajes::vbExclamation);
        m_cmbMAactivaT->setFocus();
        return;
    }
    const QString materia = m_cmbMAactivaT->currentText();
    // Has five elements so that its indexes match the boxes, 1 to 4; element 0 remains an empty
    // string.
    std::array<QString, 5> cajas;
    for (int i = 1; i <= 4; ++i)
        cajas[size_t(i)] = m_txtRiqueza[size_t(i)]->text();
    bool rechazo = false;
    // The lambda is asked about a box left blank and answers true when the user chooses to go on
    // without it. The result is usable only if rechazo comes back false.
    const QString riqueza = ProductosUsuario::ComponeRiqueza(
        cajas,
        [](int i) {
            return Mensajes::MsgBox(QStringLiteral("Ha dejado sin rellenar el %Riqueza Nº") + QString::number(i)
                                        + QStringLiteral(". ¿Continuar de todos modos?"),
                                    Mensajes::vbQuestion | Mensajes::vbYesNo)
                   == Mensajes::vbYes;
        },
        rechazo);
    if (rechazo) {
        m_riqueza0.clear();
        Mensajes::MsgBox(QStringLiteral("Es necesario rellenar el % riqueza de la Materia activa"), Mensajes::vbExclamation);
        return;
    }
    m_riqueza0 = riqueza;
    try {
        // The number has to be free within this product type only, unlike the other path, which
        // lets the number repeat and checks the name.
        if (ProductosUsuario::ExisteNumeroEnTipo(m_txtNoReg->text(), m_tipoProducto)) {
            Mensajes::MsgBox(QStringLiteral("Ya hay un producto con ese Nº registro") + QStringLiteral("\r\n"),
                             Mensajes::vbExclamation);
            return;
        }
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    GuardaProductoLista(materia, riqueza);
    // Derived from substance and richness, not typed. It goes to the label and to the register;
    // the list entry is written without it.
    const QString formulado = ProductosUsuario::Formulado(materia, riqueza);
    m_lblFormulado->setText(formulado);
    GuardaProductoRegistro(materia, riqueza, formulado);
    cerrarPanel(m_fraEditProducto);
}

// Writes the product to the value list shown in the grid, after making sure that its substance is
// in the list of this type. Returns 1 when written, and 0 after showing the error if the product
// row fails.
short frmOpenList::GuardaProductoLista(const QString &materia, const QString &riqueza)
{
    ProductosUsuario::AnadeSustanciaLista(*BD, m_tipoProducto, materia);
    ProductosUsuario::Producto p;
    p.tipo = m_tipoProducto;
    p.materia = materia;
    p.riqueza = riqueza;
    p.nombre = m_txtNomCom->text();
    p.titular = m_txtTitular->text();
    p.numero = m_txtNoReg->text();
    // This is the grid's own recordset, taken by reference, so the new row goes into the list the
    // user is looking at.
    Recordset &rs = m_modelo->RS();
    try {
        ProductosUsuario::EscribeProductoLista(rs, p);
    } catch (const ErrorBD &e) {
        // Drops the unfinished row, so that the recordset the grid goes on using is not left in
        // the middle of an edit.
        CancelaEdicion(rs);
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return 0;
    }
    // The model has to read the rows again before buscaFila can find the new product and select
    // it.
    m_modelo->Refresca();
    buscaFila(QStringLiteral("NOMBRE_COMERCIAL"), p.nombre);
    // Lets the grid paint the new row before the saving goes on.
    QApplication::processEvents();
    return 1;
}

// Writes the same product to the register, this time with its formulation. Returns 0 after showing
// the error, and 1 otherwise.
short frmOpenList::GuardaProductoRegistro(const QString &materia, const QString &riqueza, const QString &formulado)
{
    ProductosUsuario::Producto p;
    p.tipo = m_tipoProducto;
    p.materia = materia;
    p.riqueza = riqueza;
    p.nombre = m_txtNomCom->text();
    p.titular = m_txtTitular->text();
    p.numero = m_txtNoReg->text();
    p.formulado = formulado;
    try {
        // The qualifier is needed: inside this class the bare name would find this method and not
        // the function that does the writing.
        ProductosUsuario::GuardaProductoRegistro(p);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
    return 1;
}

void frmOpenList::eliminarProducto()
{
    // Only products entered by the user may be deleted, and the PLAZOSEG field of the row tells
    // them apart. The check comes before the question, so nobody is asked to confirm a deletion
    // that will be refused.
    if (!delUsuario(ProductosUsuario::EsProductoUsuario(campoFila(QStringLiteral("PLAZOSEG")))))
        return;
    if (Mensajes::MsgBox(QStringLiteral("Está a punto de eliminar el producto seleccionado, ¿desea continuar?"),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // Name and number are read while the row still exists, since the register entry is found by
    // them and borraFila removes the row and reloads the list.
    const QString nombre = valorFila(QStringLiteral("NOMBRE_COMERCIAL"));
    const QString numero = valorFila(QStringLiteral("NoREGISTRO"));
    borraFila(filaActual(), [&] { ProductosUsuario::BorraProductoRegistro(m_tipoProducto, numero, nombre); });
    seleccionaFila(0);
}

void frmOpenList::infoProducto()
{
    // A negative row means that nothing is selected, as in an empty list, so there is no number to
    // look up.
    if (filaActual() < 0)
        return;
    AbreDocumentoProducto(valorFila(QStringLiteral("NoREGISTRO")));
}
