/*
 * Shows a list of named values as a chart in a modal window and lets the user restyle, save, print
 * and copy it. Mostrar keeps the caller's data, abre puts defaults, then the last-used style, then
 * the data on the chart, and done stores the style again on closing. Commands change the Grafico
 * that the control hands out by reference and then call Refresh. Menus and actions are registered
 * by name while the window is built and looked up by that name later, so the names tie the
 * building code to the commands. The chart mode, 1 to 5, lives in m_modo, which aplicaModo keeps
 * in step with the chart and the check marks.
 */
#include "frmgraf2.h"

#include "escalachart.h"
#include "estilochart.h"
#include "frmgraf2prop.h"
#include "impresionchart.h"

#include "core/apariencia.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "platform/bdatos.h"
#include "platform/controlgrafico.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The breaks are lone CRs, which a label does not break on, so abre passes the text through lineas
// before showing it.
const QString TextoAyudaRotar =
    QStringLiteral("Los gráficos en 3D se pueden rotar o girar. Para ello:\r 1. Situar el puntero sobre el gráfico y "
                   "pulse la tecla <Control>\r 2. Manteniendo pulsada la tecla <Control> y a la vez el botón izquierdo "
                   "del ratón, muévalo orientando el gráfico.");

// Asks until the answer is valid (true, valor set) or empty (false, valor
// untouched); the default shown is the same every time.
template<typename T>
bool preguntaHastaValida(const QString &pregunta, const QString &defecto, RespuestaEscala (*lee)(const QString &, T &),
                         T &valor)
{
    // Only the two returns leave the loop. The break under Repite leaves the switch alone, so the
    // question is put again.
    for (;;) {
        // Each round reads into a fresh local, so a refused answer cannot leave a half-read value
        // in valor, which the callers bind straight to the live chart scale.
        T v{};
        switch (lee(Mensajes::InputBox(pregunta, QString(), defecto), v)) {
        case RespuestaEscala::Fin:
            return false;
        case RespuestaEscala::Valida:
            valor = v;
            return true;
        case RespuestaEscala::Repite:
            break;
        }
    }
}

// A CR alone breaks a line on the screen.
QString lineas(QString texto)
{
    return texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Builds the window once; the data comes later through Mostrar. The menus and panels must exist
// before abre runs, since it looks up menu items and fills a help label, and before the first
// resizeEvent, which places m_fraHelp.
frmGraf2::frmGraf2(QWidget *padre) : QDialog(padre)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_menus = new QMenuBar(this);
    l->setMenuBar(m_menus);
    // m_area gets no layout of its own: the toolbar, the chart and the two floating panels overlap
    // inside it and are placed by coordinates, here and in resizeEvent.
    m_area = new QWidget(this);
    l->addWidget(m_area);

    m_toolbar = new QToolBar(m_area);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setFixedHeight(32);
    m_msc1 = new ControlGrafico(m_area);
    m_msc1->setObjectName(QStringLiteral("msc1"));
    // Stays hidden until abre has loaded a style and data, so an empty chart is not seen first.
    m_msc1->hide();

    construyeMenus();
    construyePaneles();

    // The series number counts from 1, and 0 in m_serie means that none has been picked. The next
    // four connections open the menu or the property page that belongs to the element activated.
    connect(m_msc1, &ControlGrafico::serieSeleccionada, this, [this](int n) { m_serie = short(n); });
    connect(m_msc1, &ControlGrafico::tituloActivado, this, [this] { emerge(QStringLiteral("mnuTituloR")); });
    connect(m_msc1, &ControlGrafico::pieActivado, this, [this] { emerge(QStringLiteral("mnuPie")); });
    connect(m_msc1, &ControlGrafico::graficoActivado, this, [this] { emerge(QStringLiteral("mnuGraf")); });
    connect(m_msc1, &ControlGrafico::serieActivada, this, [this] { emerge(QStringLiteral("mnuSeriesP")); });
    connect(m_msc1, &ControlGrafico::leyendaActivada, this, [this] { propiedades(3); });
    resize(800, 560);
}

frmGraf2::~frmGraf2() = default;

// Adds a command to a menu and records it in m_items. The name given here is the key that Menu
// searches for, so renaming an item means changing every lookup of it as well.
QAction *frmGraf2::item(QMenu *menu, const QString &nombre, const QString &texto)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(nombre);
    m_items.append({nombre, a});
    return a;
}

// Linear search by exact name, giving nullptr when there is none. Callers such as aplicaModo and
// colorFondo use the result untested, so the names they build must have been registered in
// construyeMenus.
QAction *frmGraf2::Menu(const QString &nombre) const
{
    for (const auto &[n, a] : m_items)
        if (n == nombre)
            return a;
    return nullptr;
}

// Finds only the menus made by the menu helper in construyeMenus. The submenus for the chart type
// and the background colour are not recorded, so they cannot be popped up by name.
QMenu *frmGraf2::Emergente(const QString &nombre) const
{
    for (const auto &[n, m] : m_emergentes)
        if (n == nombre)
            return m;
    return nullptr;
}

void frmGraf2::construyeMenus()
{
    // Read once, while the window is built: a print layout registered later does not enable the
    // print commands of this window. imprime tests it again when called.
    const bool conPresentacion = !Ventanas().PresentacionImpresion.Vacia();
    // A menu on the bar is recorded too, so that emerge can open the same QMenu at the pointer
    // when the matching chart element is activated. Both routes therefore share their items and
    // check marks.
    auto menu = [this](const QString &nombre, const QString &texto) {
        QMenu *m = m_menus->addMenu(texto);
        m->setObjectName(nombre);
        m_emergentes.append({nombre, m});
        return m;
    };
    // For bar entries that run a command at once instead of opening a menu; they go into m_items
    // with the ordinary items.
    auto directo = [this](const QString &nombre, const QString &texto) {
        QAction *a = m_menus->addAction(texto);
        a->setObjectName(nombre);
        m_items.append({nombre, a});
        return a;
    };

    QMenu *archivo = menu(QStringLiteral("mnuArchivo"), QStringLiteral("&Archivo"));
    connect(item(archivo, QStringLiteral("mnuLoadConfig"), QStringLiteral("&Aplicar estilo de Gráfica")),
            &QAction::triggered, this, [this] { panelEstilos(); });
    connect(item(archivo, QStringLiteral("mnuSaveConfig"), QStringLiteral("&Guardar estilo de Gráfica")),
            &QAction::triggered, this, [this] { guardaEstilo(); });
    archivo->addSeparator();
    QAction *prevImp = item(archivo, QStringLiteral("mnuPrevImp"), QStringLiteral("&Opciones de impresión"));
    // The print layout is another window's: without it there is no printing.
    prevImp->setEnabled(conPresentacion);
    connect(prevImp, &QAction::triggered, this, [this] { imprime(); });
    archivo->addSeparator();
    connect(item(archivo, QStringLiteral("mnuCopiarBMP"), QStringLiteral("Copiar gráfico en portapapeles")),
            &QAction::triggered, this, [this] { copia(); });
    archivo->addSeparator();
    connect(item(archivo, QStringLiteral("mnuSalir"), QStringLiteral("&Salir")), &QAction::triggered, this,
            [this] { close(); });

    connect(directo(QStringLiteral("mnuPropiedades"), QStringLiteral("Propiedades")), &QAction::triggered, this,
            [this] { propiedades(1); });

    QMenu *titulo = menu(QStringLiteral("mnuTituloR"), QStringLiteral("&Título"));
    connect(item(titulo, QStringLiteral("mnuTitulo"), QStringLiteral("Texto")), &QAction::triggered, this,
            [this] { textoTitulo(); });
    connect(item(titulo, QStringLiteral("mnuTituloMas"), QStringLiteral("Mas opciones...")), &QAction::triggered,
            this, [this] { propiedades(2); });
    titulo->addSeparator();
    connect(item(titulo, QStringLiteral("mnuTituloSelec"), QStringLiteral("Seleccionar")), &QAction::triggered, this,
            [this] { m_msc1->Select(ControlGrafico::Titulo); });

    QMenu *grafica = menu(QStringLiteral("mnuGraf"), QStringLiteral("Gráfica"));
    QMenu *tipo = grafica->addMenu(QStringLiteral("Tipo"));
    tipo->setObjectName(QStringLiteral("mnuTipoGraf"));
    const QStringList modos = {QStringLiteral("Tarta"), QStringLiteral("Barras apiladas"),
                               QStringLiteral("Barras 3D apiladas"), QStringLiteral("Barras"),
                               QStringLiteral("Barras 3D")};
    // Item names count from 1 as the modes do, the text list from 0: mode 4 is mnuModoChart4 with
    // the text modos.at(3), "Barras". The lambda must capture m by value, since the loop is long
    // over when the item is clicked.
    for (int m = 1; m <= 5; ++m) {
        QAction *a = item(tipo, QStringLiteral("mnuModoChart%1").arg(m), modos.at(m - 1));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, m] { aplicaModo(short(m)); });
    }
    QMenu *colFondo = grafica->addMenu(QStringLiteral("Color Fondo"));
    colFondo->setObjectName(QStringLiteral("mnuColFondo"));
    const QStringList colores = {QStringLiteral("Blanco"), QStringLiteral("Gris"),
                                 QStringLiteral("Color personalizado")};
    for (int i = 1; i <= 3; ++i) {
        QAction *a = item(colFondo, QStringLiteral("mnuColorFondo%1").arg(i), colores.at(i - 1));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { colorFondo(i); });
    }
    grafica->addSeparator();
    connect(item(grafica, QStringLiteral("mnuGOtras"), QStringLiteral("Mas opciones...")), &QAction::triggered, this,
            [this] { propiedades(1); });

    QMenu *series = menu(QStringLiteral("mnuSeriesP"), QStringLiteral("Series"));
    connect(item(series, QStringLiteral("mnuSerie1"), QStringLiteral("Texto")), &QAction::triggered, this,
            [this] { textoSerie(); });
    connect(item(series, QStringLiteral("mnuSerie2"), QStringLiteral("Color")), &QAction::triggered, this,
            [this] { colorSerie(); });

    QMenu *escala = menu(QStringLiteral("mnuEscala"), QStringLiteral("Escala"));
    connect(item(escala, QStringLiteral("mnuValMax"), QStringLiteral("Valor máximo")), &QAction::triggered, this,
            [this] { valorMaximo(); });
    connect(item(escala, QStringLiteral("mnuNoDivis"), QStringLiteral("Nº de divisiones")), &QAction::triggered, this,
            [this] { divisiones(); });
    QAction *div = item(escala, QStringLiteral("mnuDivEscala"), QStringLiteral("Mostrar divisiones"));
    div->setCheckable(true);
    // The check mark is toggled by the command itself.
    connect(div, &QAction::triggered, this, [this, div] {
        // Qt has already flipped a checkable action when triggered arrives. This puts the old
        // state back, because mostrarDivisiones expects the mark as it was before the click. With
        // the mark on, a click makes it off, this line makes it on again, and mostrarDivisiones
        // then sets the divisions to 0 and clears it.
        div->setChecked(!div->isChecked());
        mostrarDivisiones();
    });

    connect(directo(QStringLiteral("mnuLeyenda"), QStringLiteral("Leyenda")), &QAction::triggered, this,
            [this] { propiedades(3); });

    QMenu *pie = menu(QStringLiteral("mnuPie"), QStringLiteral("Nota"));
    connect(item(pie, QStringLiteral("mnuTextoPie"), QStringLiteral("Texto")), &QAction::triggered, this,
            [this] { textoPie(); });
    connect(item(pie, QStringLiteral("mnuPieOtras"), QStringLiteral("Mas opciones...")), &QAction::triggered, this,
            [this] { propiedades(5); });
    pie->addSeparator();
    connect(item(pie, QStringLiteral("mnuPieSelec"), QStringLiteral("Seleccionar")), &QAction::triggered, this,
            [this] { m_msc1->Select(ControlGrafico::Pie); });

    connect(directo(QStringLiteral("mnuAyuda"), QStringLiteral("&Ayuda")), &QAction::triggered, this, [this] {
        m_fraHelp->show();
        m_fraHelp->raise();
    });

    QStyle *st = style();
    // Toolbar actions share m_items with the menu commands. The "tb" prefix keeps their names
    // apart, as in "tbImprimir", while the text shown is the key without it.
    auto boton = [this](const QIcon &icono, const QString &clave, const QString &consejo) {
        QAction *a = m_toolbar->addAction(icono, clave);
        a->setObjectName(QStringLiteral("tb") + clave);
        a->setToolTip(consejo);
        m_items.append({QStringLiteral("tb") + clave, a});
        return a;
    };
    QAction *tbImprimir = boton(st->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Imprimir"),
                                QStringLiteral("Vista previa - Imprimir"));
    tbImprimir->setEnabled(conPresentacion);
    connect(tbImprimir, &QAction::triggered, this, [this] { imprime(); });
    connect(boton(st->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Propiedades"),
                  QStringLiteral("Propiedades de la gráfica")),
            &QAction::triggered, this, [this] { propiedades(1); });
    connect(boton(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"), QStringLiteral("Salir")),
            &QAction::triggered, this, [this] { close(); });
    connect(boton(st->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Ayuda"), QStringLiteral("Ayuda")),
            &QAction::triggered, this, [this] {
                m_fraHelp->show();
                m_fraHelp->raise();
            });
}

// Builds the style panel and the help panel as hidden frames over the chart. They are siblings of
// the chart inside m_area, so whoever shows one also calls raise, or the chart could cover it.
void frmGraf2::construyePaneles()
{
    m_fraLoadEstilo = new QFrame(m_area);
    m_fraLoadEstilo->setObjectName(QStringLiteral("fraLoadEstilo"));
    m_fraLoadEstilo->setAutoFillBackground(true);
    // The selector limits the colour to the frame of that object name; without it the child
    // widgets would take the background too. The object name and the selector must therefore stay
    // the same.
    m_fraLoadEstilo->setStyleSheet(QStringLiteral("#fraLoadEstilo { background: rgb(128, 0, 0); }"));
    m_fraLoadEstilo->setGeometry(24, 48, 340, 150);
    auto *label12 = new QLabel(QStringLiteral("Aplicar Estilo de gráfica"), m_fraLoadEstilo);
    label12->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    label12->setGeometry(8, 4, 290, 20);
    m_cmdCerrar = new QPushButton(QStringLiteral("x"), m_fraLoadEstilo);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them. All the panel buttons switch this off.
    m_cmdCerrar->setAutoDefault(false);
    m_cmdCerrar->setGeometry(314, 4, 20, 20);
    auto *fraNueva = new QFrame(m_fraLoadEstilo);
    fraNueva->setAutoFillBackground(true);
    fraNueva->setFrameShape(QFrame::StyledPanel);
    fraNueva->setGeometry(6, 28, 328, 116);
    auto *label11 = new QLabel(QStringLiteral("Estilos guardados:"), fraNueva);
    label11->setGeometry(10, 8, 300, 20);
    m_cmbEstilos = new QComboBox(fraNueva);
    m_cmbEstilos->setObjectName(QStringLiteral("cmbEstilos"));
    m_cmbEstilos->setGeometry(10, 32, 306, 26);
    m_cmdDelEstilo = new QPushButton(QStringLiteral("Eliminar"), fraNueva);
    m_cmdAplicarEstilo = new QPushButton(QStringLiteral("Aceptar"), fraNueva);
    m_cmdCancelarEstilo = new QPushButton(QStringLiteral("Cancelar"), fraNueva);
    int x = 10;
    // Places the three buttons 105 apart and 96 wide, at x = 10, 115 and 220, which leaves gaps of
    // 9.
    for (QPushButton *b : {m_cmdDelEstilo, m_cmdAplicarEstilo, m_cmdCancelarEstilo}) {
        b->setAutoDefault(false);
        b->setGeometry(x, 74, 96, 28);
        x += 105;
    }
    m_fraLoadEstilo->hide();
    connect(m_cmdCerrar, &QPushButton::clicked, m_fraLoadEstilo, &QWidget::hide);
    connect(m_cmdCancelarEstilo, &QPushButton::clicked, m_fraLoadEstilo, &QWidget::hide);
    connect(m_cmdAplicarEstilo, &QPushButton::clicked, this, [this] { aplicaEstilo(); });
    connect(m_cmdDelEstilo, &QPushButton::clicked, this, [this] { borraEstilo(); });

    m_fraHelp = new QFrame(m_area);
    m_fraHelp->setObjectName(QStringLiteral("fraHelp"));
    m_fraHelp->setFrameShape(QFrame::Box);
    m_fraHelp->setAutoFillBackground(true);
    m_fraHelp->setStyleSheet(QStringLiteral("#fraHelp { background: rgb(255, 255, 225); }"));
    auto *l = new QVBoxLayout(m_fraHelp);
    // The array order is the order on screen; the number is the label's index in m_lblHelp and
    // part of its object name. Label 2 is left empty here because abre fills it. Numbers 3, 10, 7,
    // 4 and 5 are styled as headings below.
    const std::pair<int, QString> textos[] = {
        {3, QStringLiteral("Tamaño y posición del Título, Gráfica, Leyenda y Nota de pie:")},
        {1, QStringLiteral("Puede hacer 'clic' sobre cada uno de los elementos del gráfico (Título, Gráfica, Leyenda, "
                           "Pie de gráfica ) para seleccionarlos y modificar su tamaño y/o posición.")},
        {10, QStringLiteral("Otras opciones del Título, Gráfica, Leyenda y Nota de pie:")},
        {9, QStringLiteral("Haciendo 'doble-clic' sobre cada uno de los elementos del gráfico (Título, Gráfica, "
                           "Leyenda, Pie de gráfica ) aparece un menú con las opciones disponibles.")},
        {7, QStringLiteral("Texto leyenda y color de series de valores:")},
        {8, QStringLiteral("Haciendo 'doble-clic' sobre un valor (sección de tarta, barra etc.) o su correspondiente "
                           "color en la leyenda, aparecen las opciones 'Texto' y 'Color'.")},
        {4, QStringLiteral("Rotar gráficos 3D:")},
        {2, QString()},
        {5, QStringLiteral("Imprimir")},
        {6, QStringLiteral("La opción de menú 'Archivo - Imprimir' o el botón de la barra de tareas         conducen a "
                           "la presentación preliminar donde se puede configurar la orientación del papel, encuadre "
                           "del gráfico, calidad de impresión etc. y finalmente imprimir.")},
    };
    // The print button's picture sits in the blanks of the printing note.
    const auto conImagen = [this](const QString &texto) {
        // The search is for a run of nine blanks, and the + 9 further down skips exactly that run,
        // so the two lengths and the note itself must agree. A text without the run is returned
        // unchanged.
        const qsizetype hueco = texto.indexOf(QStringLiteral("         "));
        if (hueco < 0)
            return texto;
        // The icon is written as PNG into memory and embedded as base64, so no image file is
        // needed. The img tag makes the label show rich text, which is why the words on both sides
        // are HTML-escaped.
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16).save(&b, "PNG");
        return texto.left(hueco).toHtmlEscaped() + QStringLiteral(" <img src=\"data:image/png;base64,")
               + QString::fromLatin1(png.toBase64()) + QStringLiteral("\"> ")
               + texto.mid(hueco + 9).toHtmlEscaped();
    };
    for (const auto &[n, texto] : textos) {
        auto *e = new QLabel(n == 6 ? conImagen(texto) : texto, m_fraHelp);
        e->setObjectName(QStringLiteral("Label%1").arg(n));
        e->setWordWrap(true);
        const bool encabezado = n == 3 || n == 10 || n == 7 || n == 4 || n == 5;
        e->setStyleSheet(encabezado ? QStringLiteral("color: red; font-weight: bold; text-decoration: underline;")
                                    : QStringLiteral("font-weight: bold;"));
        l->addWidget(e);
        m_lblHelp[size_t(n)] = e;
    }
    l->addStretch();
    m_cmdCierraHLP = new QPushButton(QStringLiteral("Cerrar"), m_fraHelp);
    m_cmdCierraHLP->setAutoDefault(false);
    l->addWidget(m_cmdCierraHLP, 0, Qt::AlignRight);
    connect(m_cmdCierraHLP, &QPushButton::clicked, m_fraHelp, &QWidget::hide);
    m_fraHelp->hide();
}

// Entry point for callers. The data members are set before abre, which reads them, and exec does
// not return until the window is closed. The same window can be shown again, because abre resets
// the state of the previous showing.
void frmGraf2::Mostrar(const QString &TituloForm, const QString &Titulo, const QStringList &Nombres,
                       const QList<double> &Valores, short ModoDef)
{
    m_tituloForm = TituloForm;
    m_titulo = Titulo;
    m_nombres = Nombres;
    m_valores = Valores;
    m_modoDef = ModoDef;
    abre();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Prepares the window for one showing. The order matters: defaults first, the stored style over
// them, then the series, and last the mode asked for by the caller.
void frmGraf2::abre()
{
    // No series is selected in a new showing, and clearing m_cerrado lets done store the style
    // again.
    m_serie = 0;
    m_cerrado = false;
    setWindowTitle(m_tituloForm);
    m_lblHelp[2]->setText(lineas(TextoAyudaRotar));
    m_fraLoadEstilo->hide();
    m_fraHelp->hide();

    colorFondo(1);
    // Starting values for a chart without a usable stored style: a fixed scale from 0 to 100 with
    // 10 major divisions, and the pie. A refused style leaves the chart unchanged, so these then
    // stay in force.
    Grafico &g = m_msc1->Propiedades();
    g.ValueScale.Auto = false;
    g.ValueScale.Minimum = 0;
    g.ValueScale.Maximum = 100;
    g.ValueScale.MajorDivision = 10;
    g.ValueScale.MinorDivision = 1;
    g.SetColumnCount(int(m_valores.size()));
    g.Title.Text = QLatin1Char(' ') + m_titulo + QStringLiteral("  ");
    g.ShowLegend = true;
    g.chartType = 14;

    m_encontrado = true;
    m_modo = 1;
    // The initial value only serves when no style is applied. On success it holds the stored
    // value; done stores a mode from 1 to 5 there, and ModoDeTipoChart returns those as they are.
    short tipo = m_modo;
    if (!BD || AplicaEstiloChart(*BD, EstiloDefecto, g, tipo) == 0) {
        m_encontrado = false;
        m_modo = 1;
    } else {
        m_modo = ModoDeTipoChart(tipo);
    }
    // Needed even after a style was applied, because it turns the mode into the real chart type: a
    // stored 3 becomes kind value 100, stacked series of type 0. It also sets the check mark and
    // m_modo.
    aplicaModo(m_modo);

    CargaSerieChart(g, m_nombres, m_valores);
    m_msc1->Refresh();
    m_msc1->show();
    // A mode given by the caller wins over the one in the stored style; 0 or less keeps the stored
    // one. As aplicaModo also changes m_modo, the caller's mode is what done stores on closing,
    // unless the user picks another.
    if (m_modoDef > 0)
        aplicaModo(m_modoDef);
    Menu(QStringLiteral("mnuDivEscala"))->setChecked(true);

    // With no printer the measures are not calculated and the members keep the values they had.
    if (HayImpresora(false))
        CalculaMedidasImpresion(m_margenX, m_margenY, m_altoG, m_anchoG);
}

// The one place that changes m_modo after loading, so that chart, check mark and saved mode agree.
// Any value outside 1 to 5 becomes 1, the pie. Mode 2, for example, gives kind value 101, which
// AplicaTipoChart splits into stacking and type 1.
void frmGraf2::aplicaModo(short m)
{
    if (m < 1 || m > 5)
        m = 1;
    // The items are not in an exclusive group, so the marks are cleared by hand. Choosing the mode
    // already in use makes Qt uncheck its item, and the setChecked(true) below puts the mark back.
    for (int i = 1; i <= 5; ++i)
        Menu(QStringLiteral("mnuModoChart%1").arg(i))->setChecked(false);
    AplicaTipoChart(m_msc1->Propiedades(), TipoDeModoChart(m));
    Menu(QStringLiteral("mnuModoChart%1").arg(m))->setChecked(true);
    m_modo = m;
    m_msc1->Refresh();
}

// QDialog comes through here when it is accepted or rejected, which makes it the place to store
// the last-used style. m_cerrado limits that to once per showing, while the base class is called
// every time.
void frmGraf2::done(int r)
{
    if (!m_cerrado) {
        m_cerrado = true;
        // The default style is rewritten whenever a row of it exists, so a
        // row that could not be applied is repaired, never left in place.
        if (BD) {
            // GuardaEstiloChart refuses "NUEVA" for a name that has a row and "EDITA" for one that
            // has none, so the lookup decides which to ask for. The result of the write is not
            // used: a failed save does not keep the window open.
            const bool existe = ExisteEstiloChart(*BD, EstiloDefecto);
            GuardaEstiloChart(*BD, existe ? QStringLiteral("EDITA") : QStringLiteral("NUEVA"), EstiloDefecto,
                              m_msc1->Propiedades(), m_modo);
        }
    }
    QDialog::done(r);
}

// Places by hand what m_area holds. The toolbar always follows the width; the chart starts at y =
// 35, below its 32 pixels and a gap of 3. An area of 800 by 600 gives a chart of 793 by 562,
// leaving 4 free on the right and 3 at the bottom.
void frmGraf2::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const QSize interior = m_area->size();
    m_toolbar->setGeometry(0, 0, interior.width(), 32);
    // In a very small area the chart and the help panel keep their last geometry rather than
    // shrink towards nothing.
    if (interior.width() < 200 || interior.height() < 120)
        return;
    const int ancho = interior.width() - 7;
    const int alto = interior.height() - 38;
    m_msc1->setGeometry(3, 35, ancho, alto);
    m_fraHelp->setGeometry(11, 38, ancho - 12, alto - 12);
}

// ---- Element commands

void frmGraf2::emerge(const QString &nombre)
{
    if (QMenu *m = Emergente(nombre))
        m->popup(QCursor::pos());
}

// Opens the property dialog on the page ficha; the menus here ask for 1 for the chart, 2 for the
// title, 3 for the legend and 5 for the footnote. The dialog gets a copy of the mode, so m_modo
// changes only through aplicaModo and only when the dialog returns 1.
void frmGraf2::propiedades(short ficha)
{
    const short anterior = m_modo;
    short modo = m_modo;
    frmGraf2Prop dialogo(this);
    if (dialogo.Mostrar(*m_msc1, modo, ficha) != 1)
        return;
    if (modo != anterior)
        aplicaModo(modo);
    marcaDivisiones();
}

// Brings the check mark into line with the scale after something else may have changed it: 10
// divisions set it, 0 or 1 clear it.
void frmGraf2::marcaDivisiones()
{
    Menu(QStringLiteral("mnuDivEscala"))->setChecked(m_msc1->Propiedades().ValueScale.MajorDivision > 1);
}

// 1 is white, 2 is grey (192, 192, 192), and any other value asks the user for a colour. abre also
// calls it with 1 to set the starting background and its check mark.
void frmGraf2::colorFondo(int i)
{
    for (int n = 1; n <= 3; ++n)
        Menu(QStringLiteral("mnuColorFondo%1").arg(n))->setChecked(false);
    FondoGrafico &f = m_msc1->Propiedades().Backdrop;
    f.Fill.Style = 1;
    f.Fill.Brush.Style = 1;
    if (i == 1) {
        f.Fill.Brush.FillColor.Set(255, 255, 255);
    } else if (i == 2) {
        f.Fill.Brush.FillColor.Set(192, 192, 192);
    } else {
        QColor c;
        if (!DialogoArchivo::Color(this, c)) {
            m_msc1->Refresh();
            return;
        }
        f.Fill.Brush.FillColor.Set(c.red(), c.green(), c.blue());
    }
    Menu(QStringLiteral("mnuColorFondo%1").arg(i))->setChecked(true);
    m_msc1->Refresh();
}

// m_titulo holds the text as typed, while the chart gets it with one blank before and two after:
// "Ventas" becomes " Ventas  ". The prompt offers m_titulo, so the blanks do not pile up with
// repeated edits.
void frmGraf2::textoTitulo()
{
    const QString r = Mensajes::InputBox(QStringLiteral("Teclee el Texto para la Cabecera de gráfica"),
                                         QStringLiteral("Cabecera de gráfica"), m_titulo);
    // An empty answer would erase the title, so it is confirmed first, but only when there is a
    // text to lose. On No, both m_titulo and the chart stay as they were.
    if (r.isEmpty() && !m_titulo.isEmpty()
        && Mensajes::MsgBox(QStringLiteral("¿Borrar el Texto?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
               == Mensajes::vbNo)
        return;
    m_titulo = r;
    m_msc1->Propiedades().Title.Text = QLatin1Char(' ') + r + QStringLiteral("  ");
    m_msc1->Refresh();
}

// Works like textoTitulo, except that the chart itself holds the only copy of the text and no
// blanks are added.
void frmGraf2::textoPie()
{
    Grafico &g = m_msc1->Propiedades();
    const QString r = Mensajes::InputBox(QStringLiteral("Teclee el Texto para Pié de gráfica"),
                                         QStringLiteral("Pié de gráfica"), g.Footnote.Text);
    if (r.isEmpty() && !g.Footnote.Text.isEmpty()
        && Mensajes::MsgBox(QStringLiteral("¿Borrar el Texto?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
               == Mensajes::vbNo)
        return;
    g.Footnote.Text = r;
    m_msc1->Refresh();
}

// Returns the selected series inside the live chart, so callers change it directly and should not
// keep the pointer. It gives nullptr with a message when nothing is selected, and without one when
// the number exceeds the columns. Selection 3 is Columnas[2], or nullptr in a chart of two
// columns.
SerieGrafico *frmGraf2::serieElegida()
{
    if (m_serie == 0) {
        Mensajes::MsgBox(QStringLiteral("Haga primero 'clic' sobre el valor de la gráfica que desee modificar"),
                         Mensajes::vbInformation);
        return nullptr;
    }
    Grafico &g = m_msc1->Propiedades();
    return m_serie <= g.ColumnCount() ? &g.Columnas[m_serie - 1] : nullptr;
}

void frmGraf2::textoSerie()
{
    SerieGrafico *elegida = serieElegida();
    if (!elegida)
        return;
    SerieGrafico &s = *elegida;
    const QString r = Mensajes::InputBox(QStringLiteral("Teclee el Texto para la Etiqueta del valor seleccionado"),
                                         QStringLiteral("Etiqueta del valor seleccionado"), s.ColumnLabel);
    // Here an empty answer means no change, unlike the title and the footnote, where it can erase
    // the text.
    if (r.isEmpty())
        return;
    s.ColumnLabel = r;
    m_msc1->Refresh();
}

void frmGraf2::colorSerie()
{
    SerieGrafico *s = serieElegida();
    QColor c;
    // The order of the test matters: without a series the colour dialog is not opened. On cancel
    // the series keeps its colour.
    if (!s || !DialogoArchivo::Color(this, c))
        return;
    // Rebuilding the colour from red, green and blue drops any transparency it carried.
    s->Color = QColor(c.red(), c.green(), c.blue());
    m_msc1->Refresh();
}

// preguntaHastaValida writes through the reference into the chart's own scale, so a valid answer
// is already in place when it returns true and only the redraw remains. An empty answer leaves
// scale and picture alone. divisiones works the same way.
void frmGraf2::valorMaximo()
{
    EscalaGrafico &e = m_msc1->Propiedades().ValueScale;
    if (preguntaHastaValida(QStringLiteral("Teclee el Valor máximo para la gráfica (1 a 100)"),
                            TextoNumero(float(e.Maximum)), LeeMaximoEscala, e.Maximum))
        m_msc1->Refresh();
}

void frmGraf2::divisiones()
{
    EscalaGrafico &e = m_msc1->Propiedades().ValueScale;
    if (preguntaHastaValida(QStringLiteral("Teclee el Nº divisiones de escala para la gráfica (1 a 10)"),
                            QString::number(e.MajorDivision), LeeDivisionesEscala, e.MajorDivision))
        m_msc1->Refresh();
}

// Expects the check mark as it stood before the command: marked means the divisions are showing,
// so they go to 0; unmarked brings back 10. A number set earlier through divisiones is not
// remembered, so hiding and showing turns 5 into 10.
void frmGraf2::mostrarDivisiones()
{
    QAction *a = Menu(QStringLiteral("mnuDivEscala"));
    const bool marcada = a->isChecked();
    m_msc1->Propiedades().ValueScale.MajorDivision = marcada ? 0 : 10;
    a->setChecked(!marcada);
    m_msc1->Refresh();
}

// ---- Styles

void frmGraf2::llenaEstilos()
{
    m_cmbEstilos->clear();
    if (!BD)
        throw ErrorBD(ErrorBD::TablaNoEncontrada, QStringLiteral("No hay base de datos"));
    m_cmbEstilos->addItems(NombresEstilosChart(*BD));
    if (m_cmbEstilos->count() > 0)
        m_cmbEstilos->setCurrentIndex(0);
}

// The list is filled before the panel is shown, so on an error the user gets the message and no
// panel. Filling it at each opening also picks up styles saved since the last time.
void frmGraf2::panelEstilos()
{
    try {
        llenaEstilos();
    } catch (const ErrorBD &) {
        Mensajes::MsgBox(QStringLiteral("Error al leer tabla de estilos"), Mensajes::vbExclamation);
        return;
    }
    m_fraLoadEstilo->show();
    m_fraLoadEstilo->raise();
}

void frmGraf2::aplicaEstilo()
{
    const QString nombre = m_cmbEstilos->currentText();
    if (nombre.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay estilo seleccionado"), Mensajes::vbExclamation);
        return;
    }
    m_fraLoadEstilo->hide();
    short tipo = 0;
    QString motivo;
    // A style that cannot be applied leaves the chart as it was, so returning after the message is
    // enough. The reason is added only when there is one; without a database motivo stays empty.
    if (!BD || AplicaEstiloChart(*BD, nombre, m_msc1->Propiedades(), tipo, &motivo) == 0) {
        Mensajes::MsgBox(QStringLiteral("Error al leer estilo")
                             + (motivo.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + motivo),
                         Mensajes::vbExclamation);
        return;
    }
    // The stored value becomes a mode, and aplicaModo sets the type and the marks from it. The
    // style can also change the scale, hence the call to marcaDivisiones.
    aplicaModo(ModoDeTipoChart(tipo));
    marcaDivisiones();
}

void frmGraf2::borraEstilo()
{
    const QString nombre = m_cmbEstilos->currentText();
    if (m_cmbEstilos->currentIndex() < 0 || nombre.isEmpty())
        return;
    try {
        if (Mensajes::MsgBox(QStringLiteral("¿Eliminar estilo seleccionado?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
                == Mensajes::vbYes
            && BD)
            BorraEstiloChart(*BD, nombre);
    } catch (const ErrorBD &) {
    }
    // The list is read again whatever happened above, including a No or a failed deletion, so it
    // shows what the table really holds. If this reading fails too, the list is left empty.
    try {
        llenaEstilos();
    } catch (const ErrorBD &) {
    }
}

// The checks run from the cheapest to the write itself. GuardaEstiloChart would refuse a long or
// repeated name too, but only with 0, so testing here lets each case have its own message. A name
// of 50 characters passes, one of 51 does not.
void frmGraf2::guardaEstilo()
{
    m_fraLoadEstilo->hide();
    const QString nombre = Mensajes::InputBox(QStringLiteral("Teclee una descripción para guardar el estilo"));
    if (nombre.isEmpty())
        return;
    if (nombre.size() > kLargoNombreEstilo) {
        Mensajes::MsgBox(QStringLiteral("El nombre del estilo no puede tener más de %1 caracteres. Elija otro nombre.")
                             .arg(kLargoNombreEstilo),
                         Mensajes::vbExclamation);
        return;
    }
    // One row per name: a name in use is refused, not added again.
    if (BD && ExisteEstiloChart(*BD, nombre)) {
        Mensajes::MsgBox(QStringLiteral("Ya existe un estilo guardado con el nombre \"%1\". Elija otro nombre.")
                             .arg(nombre),
                         Mensajes::vbExclamation);
        return;
    }
    // An unreadable table makes ExisteEstiloChart answer false, so that case gets this far and is
    // reported here as a failed save, as is having no database.
    if (!BD || GuardaEstiloChart(*BD, QStringLiteral("NUEVA"), nombre, m_msc1->Propiedades(), m_modo) == 0)
        Mensajes::MsgBox(QStringLiteral("Error al guardar estilo"), Mensajes::vbExclamation);
}

// ---- Printing and copying

QImage frmGraf2::imagen() const
{
    // The size is fixed, so the picture printed does not depend on how large the window happens to
    // be.
    return m_msc1->Imagen(QSize(800, 600));
}

void frmGraf2::imprime()
{
    if (Ventanas().PresentacionImpresion.Vacia())
        return;
    // The picture is made here, not through the clipboard, which stays the
    // user's.
    const QImage foto = imagen();
    // The same picture goes to the layout window and to the printer, so what was previewed is what
    // gets printed. Any result other than 1 ends without printing. The two calls take m_altoG and
    // m_anchoG in opposite order.
    if (Ventanas().PresentacionImpresion(QStringLiteral("G2"), foto, m_margenX, m_margenY, m_altoG, m_anchoG, 0)
        != 1)
        return;
    if (!ImprimeImagenChart(Lienzo::ImpresoraSistema(), foto, m_margenX, m_margenY, m_anchoG, m_altoG))
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
}

// The one command here that goes through the clipboard; imprime makes its own picture instead.
void frmGraf2::copia()
{
    m_msc1->EditCopy();
    Mensajes::MsgBox(QStringLiteral("Gráfica copiada en el portapapeles.\rPuede pegarla en otro documento como imagen o "
                                    "como datos\rcon la opción de Edición/Pegado especial"),
                     Mensajes::vbInformation);
}
