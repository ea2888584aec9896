// The program as a user meets it, on a real X display: the windows that
// InstalaVentanas installs, started from the intro window, driven by key
// presses and mouse clicks sent to the display (xdotool), never by calling
// slots. A second thread reads the walk's orders, one a line, waits for the
// windows by polling (bounded), and looks at what the display shows.
//
// paseo_pantalla ORDENES [ORDENES...]   every file of orders, in turn
//
// Orders (a word, then its text; "|" separates the fields):
//   espera TITULO            a shown window whose title holds TITULO becomes
//                            the current one; its picture on the display
//                            must not be blank
//   cierra TITULO            waits until no shown window has that title
//   clic CONTROL             click on a control of the current window: its
//                            object name, a text it shows, its tip, or the
//                            name of a tool bar button's action (the order
//                            ends once the program has taken the click)
//   dobleclic CONTROL
//   clicen CONTROL|X|Y       click at the point X,Y of a control (a picture
//                            the program draws, without controls of its own)
//   elemento LISTA|TEXTO     click on the row of a list that holds TEXTO
//   dobleelemento LISTA|TEXTO
//   marca LISTA|TEXTO        ticks the box of the row that holds TEXTO
//   cabecera LISTA|TEXTO     click on the column header of a list that holds
//                            TEXTO
//   pestana BARRA|N          click on tab N (from 1) of a tab bar or a tabbed
//                            control, captioned or not
//   menu TEXTO               click on the entry of the shown menu
//   barra TEXTO              click on the entry of the current window's
//                            menu bar
//   teclas K [K...]          key presses (xdotool names: ctrl+a Return Tab)
//   escribe TEXTO            types TEXTO into the control with the focus
//   foco CONTROL             waits until CONTROL has the keyboard focus
//   marcada CONTROL          the box or button CONTROL is ticked
//   oculto CONTROL           no control of that name or text is shown in the
//                            current window (waits for it)
//   entero CONTROL           the text box shows its whole text, none of it
//                            scrolled out of sight
//   cabeceras LISTA          every column title of the list shows whole,
//                            within the list's width
//   columnas LISTA|T1;T2...  the titles of the list's columns on show, in
//                            their order on screen, are these (waits)
//   ve CONTROL|TEXTO         the control shows TEXTO (waits for it)
//   fila LISTA|N|TEXTO       row N (from 1) of a list reads TEXTO in its first
//                            column (waits for it)
//   celdas LISTA|N|TEXTO     row N of a list reads TEXTO, its cells joined
//                            by ";" (waits for it)
//   actual LISTA|TEXTO       the current row of a list or tree shows TEXTO in
//                            its current cell, and lies in sight (waits)
//   responde MS|DURANTE      for DURANTE milliseconds the program answers
//                            every call within MS milliseconds (its window
//                            does not freeze)
//   noexiste TITULO          no shown window holds TITULO in its title now
//   enpantalla TITULO        the window's frame, title bar included, lies
//                            within the screen
//   icono TITULO             the window carries an icon for the desktop
//                            (_NET_WM_ICON)
//   cabe CONTROL             the shown control lies whole inside its window
//                            and, a list, shows each row's text whole, a
//                            label its whole text
//   nocubre CONTROL|OTRO     the shown control leaves OTRO uncovered
//   ventanas                 prints every window on screen
//   vuelca                   prints the current window's controls
//   pausa MS
//   pantalla NOMBRE          keeps a picture of the whole display
//   fin                      the program has ended (the user left it)
//   sigue                    the program goes on: a second later it has not
//                            ended
//   bd ARCHIVO|SQL|TEXTO     the first row of SQL, its columns joined by
//                            ";", is TEXTO (a second connection on the file)
//   bdescribe ARCHIVO|SQL    runs SQL, which must change some row, on a
//                            second connection that writes to the file, as
//                            another user of it would
//   bdretiene ARCHIVO|MS     another user holds the file's write lock for MS
//                            milliseconds while the walk goes on
//   pdf ARCHIVO|TEXTO        the text of the PDF file holds TEXTO (blanks
//                            and line ends count as one blank)
//   archivo RUTA             the file exists
//   noarchivo RUTA           the file does not exist
//   senal TERM|HUP           the signal is sent to the program, as the
//                            desktop's session sends it at its end
#include "platform/jetfunciones.h"
#include "revisionventana.h"
#include "app/instalaventanas.h"

#include "core/terminaprograma.h"
#include "platform/aplicacion.h"
#include "startup/frmintro.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <sqlite3.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

QTextStream salida(stdout);
std::atomic<bool> programaTerminado = false;
int fallos = 0;
QString ordenActual;

void falla(const QString &texto)
{
    ++fallos;
    salida << "FALLO [" << ordenActual << "]: " << texto << Qt::endl;
}

// Runs f in the program's thread, whose event loop (the intro's, or a modal
// window's) takes it.
template<typename F>
auto enPrograma(F f) -> decltype(f())
{
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
        R r{};
        QMetaObject::invokeMethod(
            qApp, [&r, &f] { r = f(); }, Qt::BlockingQueuedConnection);
        return r;
    }
}

void duerme(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls cumple until it holds or plazo milliseconds pass.
bool esperaQue(const std::function<bool()> &cumple, int plazo = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!cumple()) {
        if (t.elapsed() > plazo)
            return false;
        duerme(50);
    }
    return true;
}

bool xdotool(const QStringList &args)
{
    QString orden = QStringLiteral("xdotool");
    for (const QString &a : args)
        orden += QStringLiteral(" '") + QString(a).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
    const int r = std::system(orden.toLocal8Bit().constData());
    if (r != 0)
        falla(QStringLiteral("xdotool devolvió %1: %2").arg(r).arg(orden));
    return r == 0;
}

// ---- What the program's thread looks at

QPointer<QWidget> actual;

QList<QWidget *> ventanasVisibles()
{
    QList<QWidget *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            r.append(w);
    return r;
}

QWidget *ventanaTitulada(const QString &titulo)
{
    QWidget *mejor = nullptr;
    for (QWidget *w : ventanasVisibles())
        if (w->windowTitle().contains(titulo, Qt::CaseInsensitive))
            mejor = w; // the last shown lies on top
    return mejor;
}

QString textoDe(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    return {};
}

bool visibleEnPantalla(const QWidget *w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0 && w->window()->isVisible();
}

// A control of the current window by object name, then by the text it
// shows (whole, then the first that holds it), then a button by its tip,
// then a tool bar button by its action's name, then a tab of a tab bar.
QWidget *control(const QString &nombre, QRect *zona = nullptr)
{
    if (!actual)
        return nullptr;
    QList<QWidget *> todos = actual->findChildren<QWidget *>();
    for (QWidget *w : todos)
        if (w->objectName() == nombre && visibleEnPantalla(w))
            return w;
    for (int pasada = 0; pasada < 2; ++pasada)
        for (QWidget *w : todos) {
            if (!visibleEnPantalla(w))
                continue;
            QString t = textoDe(w);
            t.remove(QLatin1Char('&'));
            if (pasada == 0 ? t.trimmed() == nombre : t.contains(nombre))
                return w;
        }
    // A button known by its tip alone.
    for (QWidget *w : todos)
        if (visibleEnPantalla(w) && qobject_cast<QAbstractButton *>(w) && w->toolTip() == nombre)
            return w;
    // A tool bar button known by its action's name alone (a picture with
    // no text or tip).
    for (QWidget *w : todos)
        if (auto *b = qobject_cast<QToolButton *>(w);
            b && visibleEnPantalla(b) && b->defaultAction() && b->defaultAction()->objectName() == nombre)
            return w;
    for (QTabBar *b : actual->findChildren<QTabBar *>())
        for (int i = 0; i < b->count(); ++i)
            if (visibleEnPantalla(b) && QString(b->tabText(i)).remove(QLatin1Char('&')).contains(nombre)) {
                if (zona)
                    *zona = b->tabRect(i);
                return b;
            }
    return nullptr;
}

// The rows of a list view that hold texto, with their rectangle in the
// viewport.
bool filaDeLista(QAbstractItemView *v, const QString &texto, QRect &zona)
{
    const QAbstractItemModel *m = v->model();
    std::function<bool(const QModelIndex &)> busca = [&](const QModelIndex &padre) {
        for (int f = 0; f < m->rowCount(padre); ++f)
            for (int c = 0; c < m->columnCount(padre); ++c) {
                const QModelIndex i = m->index(f, c, padre);
                if (m->data(i).toString().contains(texto)) {
                    v->scrollTo(i);
                    zona = v->visualRect(i);
                    return true;
                }
                if (c == 0 && busca(i))
                    return true;
            }
        return false;
    };
    return busca(QModelIndex());
}

QPoint aPantalla(const QWidget *w, QPoint punto);

// The picture of w as the display shows it; blank when it is one colour or
// mostly black (a window never painted).
QImage pantallaDe(const QWidget *w)
{
    const QRect r(aPantalla(w, QPoint(0, 0)), w->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

bool enBlanco(const QImage &img)
{
    if (img.isNull() || img.width() < 4 || img.height() < 4)
        return true;
    int negros = 0;
    int total = 0;
    QSet<QRgb> colores;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QRgb p = img.pixel(x, y);
            ++total;
            if (qRed(p) < 12 && qGreen(p) < 12 && qBlue(p) < 12)
                ++negros;
            if (colores.size() < 8)
                colores.insert(p);
        }
    return colores.size() < 3 || negros * 2 > total;
}

// ---- The display as the walk's own X connection sees it, without asking
// the program: a window that paints only when its event loop is woken by
// someone else shows here as it is.

xcb_connection_t *conexionX()
{
    static xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    return xcb_connection_has_error(c) ? nullptr : c;
}

// A point of w on the display: its window's place as the X server has it
// (Qt's own idea of a window's place can lag behind what a window manager
// did with it), plus the point's place in that window.
QPoint aPantalla(const QWidget *w, QPoint punto)
{
    const QWidget *ventana = w->window();
    const QPoint enVentana = w->mapTo(ventana, punto);
    xcb_connection_t *c = conexionX();
    if (!c || !ventana->windowHandle())
        return w->mapToGlobal(punto);
    xcb_translate_coordinates_reply_t *o = xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, xcb_window_t(ventana->winId()),
                                  xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0),
        nullptr);
    const QPoint r = o ? QPoint(o->dst_x, o->dst_y) + enVentana : w->mapToGlobal(punto);
    free(o);
    return r;
}

xcb_atom_t atomo(const char *nombre)
{
    xcb_connection_t *c = conexionX();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The on-screen rectangle of the last mapped window whose title holds
// titulo (the window manager's frames hold the program's windows); id, when
// given, takes that window.
QRect zonaX(xcb_window_t v, const QString &titulo, xcb_atom_t nombre, xcb_atom_t utf8, xcb_window_t *id = nullptr)
{
    xcb_connection_t *c = conexionX();
    QRect hallada;
    xcb_query_tree_reply_t *arbol = xcb_query_tree_reply(c, xcb_query_tree(c, v), nullptr);
    if (!arbol)
        return hallada;
    const xcb_window_t *hijos = xcb_query_tree_children(arbol);
    for (int i = 0; i < xcb_query_tree_children_length(arbol); ++i) {
        const xcb_window_t h = hijos[i];
        xcb_get_window_attributes_reply_t *at
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, h), nullptr);
        const bool vista = at && at->map_state == XCB_MAP_STATE_VIEWABLE;
        free(at);
        if (!vista)
            continue;
        xcb_get_property_reply_t *p
            = xcb_get_property_reply(c, xcb_get_property(c, 0, h, nombre, utf8, 0, 1024), nullptr);
        const QString t = p ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(p)),
                                                xcb_get_property_value_length(p))
                            : QString();
        free(p);
        if (!t.isEmpty() && t.contains(titulo, Qt::CaseInsensitive)) {
            xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, h), nullptr);
            xcb_translate_coordinates_reply_t *o = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, h, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0),
                nullptr);
            if (g && o) {
                hallada = QRect(o->dst_x, o->dst_y, g->width, g->height);
                if (id)
                    *id = h;
            }
            free(g);
            free(o);
        } else if (const QRect r = zonaX(h, titulo, nombre, utf8, id); r.isValid()) {
            hallada = r;
        }
    }
    free(arbol);
    return hallada;
}

// A rectangle as the walk's messages give it: "x,y wxh".
QString textoZona(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a control lies in its window.
QRect zonaEnVentana(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QRect zonaX(const QString &titulo, xcb_window_t *id = nullptr)
{
    if (!conexionX())
        return {};
    return zonaX(xcb_setup_roots_iterator(xcb_get_setup(conexionX())).data->root, titulo, atomo("_NET_WM_NAME"),
                 atomo("UTF8_STRING"), id);
}

// The window titled titulo with the frame the window manager puts round it
// (_NET_FRAME_EXTENTS: left, right, top, bottom), as the display shows it.
QRect marcoX(const QString &titulo)
{
    xcb_window_t id = 0;
    QRect r = zonaX(titulo, &id);
    if (!r.isValid())
        return r;
    xcb_connection_t *c = conexionX();
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atomo("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (p && xcb_get_property_value_length(p) == 16) {
        const auto *b = static_cast<const uint32_t *>(xcb_get_property_value(p));
        r.adjust(-int(b[0]), -int(b[2]), int(b[1]), int(b[3]));
    }
    free(p);
    return r;
}

// Whether the window titled titulo carries an icon for the desktop's task
// bar (_NET_WM_ICON: width, height, then the pixels).
bool conIconoX(const QString &titulo)
{
    xcb_window_t id = 0;
    if (!zonaX(titulo, &id).isValid())
        return false;
    xcb_connection_t *c = conexionX();
    xcb_get_property_reply_t *p
        = xcb_get_property_reply(c, xcb_get_property(c, 0, id, atomo("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    bool hay = false;
    if (p && xcb_get_property_value_length(p) >= 8) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(p));
        hay = v[0] > 0 && v[1] > 0;
    }
    free(p);
    return hay;
}

QImage pantallaX(QRect r)
{
    xcb_connection_t *c = conexionX();
    if (!c)
        return {};
    const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    r &= QRect(0, 0, s->width_in_pixels, s->height_in_pixels);
    if (r.isEmpty() || s->root_depth != 24)
        return {};
    xcb_get_image_reply_t *img = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                      uint16_t(r.height()), ~0u),
        nullptr);
    if (!img)
        return {};
    const QImage copia = QImage(xcb_get_image_data(img), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32).copy();
    free(img);
    return copia;
}

int capturas = 0;

void guardaCaptura(const QImage &img, const QString &titulo)
{
    const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    QString nombre = titulo.simplified();
    nombre.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    img.save(QDir(carpeta).filePath(QStringLiteral("paseo_%1_%2.png").arg(++capturas, 2, 10, QLatin1Char('0')).arg(nombre)));
}

void vuelca(const QWidget *w, int nivel = 0)
{
    for (const QObject *o : w->children()) {
        const auto *c = qobject_cast<const QWidget *>(o);
        if (!c || !c->isVisible())
            continue;
        salida << QString(nivel * 2, QLatin1Char(' ')) << c->metaObject()->className() << " '" << c->objectName()
               << "' [" << textoDe(c).left(60) << "] " << c->geometry().x() << ',' << c->geometry().y() << ' '
               << c->width() << 'x' << c->height() << (c->isEnabled() ? "" : " (inactivo)")
               << (c->toolTip().isEmpty() ? QString() : QStringLiteral(" tip '%1'").arg(c->toolTip().left(40)))
               << Qt::endl;
        vuelca(c, nivel + 1);
    }
}

// ---- Orders

// Where the pointer is on the display.
QPoint punteroX()
{
    xcb_connection_t *c = conexionX();
    if (!c)
        return {-1, -1};
    xcb_query_pointer_reply_t *r = xcb_query_pointer_reply(
        c, xcb_query_pointer(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), nullptr);
    const QPoint p = r ? QPoint(r->root_x, r->root_y) : QPoint(-1, -1);
    free(r);
    return p;
}

// The mouse button releases the program's X connection has taken, core or
// XInput 2 events alike (counted before Qt handles them). Of XInput 2 only
// the master pointer's count, the one Qt makes its mouse events of: the
// device's own copy comes even while a window manager's grab holds the
// pointer's back.
std::atomic<int> sueltasRecibidas = 0;

class CuentaSueltas : public QAbstractNativeEventFilter
{
public:
    CuentaSueltas() : m_xi(opcodeXi()) {}

    bool nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(mensaje);
        const uint8_t clase = e->response_type & 0x7f;
        if (clase == XCB_BUTTON_RELEASE || (clase == XCB_GE_GENERIC && deMaestro(e)))
            ++sueltasRecibidas;
        return false;
    }

private:
    // An XInput 2 button release of a master device: its device differs
    // from the one it came from (a device event as xcb lays it out, the
    // device at byte 10, the source at byte 56).
    bool deMaestro(const xcb_generic_event_t *e) const
    {
        constexpr uint16_t kXiButtonRelease = 5;
        const auto *g = reinterpret_cast<const xcb_ge_generic_event_t *>(e);
        if (m_xi == 0 || g->extension != m_xi || g->event_type != kXiButtonRelease)
            return false;
        uint16_t dispositivo = 0, fuente = 0;
        std::memcpy(&dispositivo, reinterpret_cast<const char *>(e) + 10, sizeof dispositivo);
        std::memcpy(&fuente, reinterpret_cast<const char *>(e) + 56, sizeof fuente);
        return dispositivo != fuente;
    }

    // The extension's number is the server's, the same on every connection.
    static uint8_t opcodeXi()
    {
        xcb_connection_t *c = conexionX();
        if (!c)
            return 0;
        const char nombre[] = "XInputExtension";
        xcb_query_extension_reply_t *r
            = xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(strlen(nombre)), nombre), nullptr);
        const uint8_t o = r && r->present ? r->major_opcode : 0;
        free(r);
        return o;
    }

    const uint8_t m_xi;
};

// veces clicks at p. The pointer moves only when it is elsewhere (xdotool's
// --sync waits for a move that never comes when it is already there), and a
// click near the last one waits out the double-click interval, so that two
// orders make two clicks, not one double click. The order ends once the
// program has taken the clicks: a window manager that holds a click back
// (its own grab of the button, for focus) would otherwise let the keys of
// the next order reach the program first.
bool clicEn(QPoint p, int veces)
{
    static QElapsedTimer desdeUltimo;
    static QPoint ultimo(-1000, -1000);
    const int intervalo = enPrograma([] { return QApplication::doubleClickInterval(); });
    if (desdeUltimo.isValid() && (p - ultimo).manhattanLength() <= 10 && desdeUltimo.elapsed() <= intervalo)
        duerme(int(intervalo - desdeUltimo.elapsed()) + 50);
    QStringList args;
    if (punteroX() != p)
        args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(p.x())
             << QString::number(p.y());
    args << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(veces) << QStringLiteral("--delay")
         << QStringLiteral("80") << QStringLiteral("1");
    const int antes = sueltasRecibidas;
    const bool hecho = xdotool(args);
    ultimo = p;
    desdeUltimo.start();
    if (!hecho)
        return false;
    if (!esperaQue([&] { return sueltasRecibidas >= antes + veces; })) {
        falla(QStringLiteral("el programa no recibió el clic en %1,%2").arg(p.x()).arg(p.y()));
        return false;
    }
    return true;
}

QPoint centroGlobal(QWidget *w, const QRect &zona)
{
    if (auto *v = qobject_cast<QAbstractScrollArea *>(w); v && zona.isValid())
        return aPantalla(v->viewport(), zona.center());
    // A box or a round button takes a click on its mark or its text only.
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton o;
        const int ancho = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, w);
        return aPantalla(w, QPoint(ancho / 2 + 1, w->height() / 2));
    }
    // A frame takes a click on a spot none of its controls covers.
    if (qobject_cast<QGroupBox *>(w) && !zona.isValid() && w->childAt(w->rect().center()))
        for (int y = 4; y < w->height() - 4; y += 4)
            for (int x = w->width() - 6; x > 4; x -= 8)
                if (!w->childAt(x, y))
                    return aPantalla(w, QPoint(x, y));
    return aPantalla(w, zona.isValid() ? zona.center() : w->rect().center());
}

// A click on a control, or at a point of it when punto is given.
bool pulsa(const QString &nombre, int veces, const std::optional<QPoint> &punto = std::nullopt)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            QRect zona;
            QWidget *w = control(nombre, &zona);
            if (!w || !w->isEnabled() || (punto && !w->rect().contains(*punto)))
                return false;
            p = punto ? aPantalla(w, *punto) : centroGlobal(w, zona);
            return true;
        });
    });
    if (!hay) {
        falla(QStringLiteral("no hay control activo '%1'").arg(nombre));
        return false;
    }
    return clicEn(p, veces);
}

bool pulsaElemento(const QString &lista, const QString &texto, int veces)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            QWidget *w = control(lista);
            auto *v = qobject_cast<QAbstractItemView *>(w);
            QRect zona;
            if (!v || !filaDeLista(v, texto, zona))
                return false;
            p = aPantalla(v->viewport(), QPoint(zona.left() + std::min(zona.width() / 2, 40), zona.center().y()));
            return true;
        });
    });
    if (!hay) {
        falla(QStringLiteral("la lista '%1' no tiene '%2'").arg(lista, texto));
        return false;
    }
    return clicEn(p, veces);
}

// Ticks the box of the row of a list that holds texto.
bool marca(const QString &lista, const QString &texto)
{
    QPoint p;
    const auto fila = [&](bool &marcada) {
        return enPrograma([&] {
            auto *v = qobject_cast<QAbstractItemView *>(control(lista));
            QRect zona;
            if (!v || !filaDeLista(v, texto, zona))
                return false;
            const QModelIndex i = v->indexAt(zona.center());
            marcada = v->model()->index(i.row(), 0, i.parent()).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            QStyleOptionButton o;
            const int ancho = v->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, v);
            const QRect celda = v->visualRect(v->model()->index(i.row(), 0, i.parent()));
            p = aPantalla(v->viewport(), QPoint(celda.left() + 4 + ancho / 2, celda.center().y()));
            return true;
        });
    };
    bool marcada = false;
    if (!esperaQue([&] { return fila(marcada); })) {
        falla(QStringLiteral("la lista '%1' no tiene '%2'").arg(lista, texto));
        return false;
    }
    clicEn(p, 1);
    if (!esperaQue([&] { return fila(marcada) && marcada; }, 5000)) {
        falla(QStringLiteral("la fila '%1' no quedó marcada").arg(texto));
        return false;
    }
    return true;
}

// Waits until the current window shows no control named or showing nombre.
void oculto(const QString &nombre)
{
    if (!esperaQue([&] { return enPrograma([&] { return control(nombre) == nullptr; }); }, 5000))
        falla(QStringLiteral("'%1' sigue a la vista").arg(nombre));
}

// The text box nombre has room for its whole text: its width less the
// frame and the box's own margins of 2 pixels a side.
void textoEntero(const QString &nombre)
{
    QString fallo;
    if (!esperaQue(
            [&] {
                fallo = enPrograma([&] {
                    const auto *e = qobject_cast<const QLineEdit *>(control(nombre));
                    if (!e)
                        return QStringLiteral("no es una caja de texto a la vista");
                    const int marco = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
                    const QMargins m = e->textMargins();
                    const int sitio = e->width() - marco - m.left() - m.right() - 4;
                    const int pide = e->fontMetrics().horizontalAdvance(e->text());
                    return pide <= sitio ? QString()
                                         : QStringLiteral("\"%1\" pide %2 px y tiene %3").arg(e->text()).arg(pide).arg(sitio);
                });
                return fallo.isEmpty();
            },
            3000))
        falla(QStringLiteral("'%1' no muestra su texto entero: %2").arg(nombre, fallo));
}

// Every shown column title of a list fits its section, and every section
// lies within the list's width.
void cabecerasEnteras(const QString &lista)
{
    QStringList fallo;
    if (!esperaQue(
            [&] {
                fallo = enPrograma([&] {
                    const auto *t = qobject_cast<const QTreeView *>(control(lista));
                    if (!t)
                        return QStringList{QStringLiteral("no es una lista a la vista")};
                    const QHeaderView *h = t->header();
                    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                    QStringList r;
                    for (int c = 0; c < h->count(); ++c) {
                        if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                            continue;
                        const QString texto = t->model()->headerData(c, Qt::Horizontal).toString();
                        const int pide = h->fontMetrics().horizontalAdvance(texto) + margen;
                        if (pide > h->sectionSize(c))
                            r << QStringLiteral("\"%1\" pide %2 px y tiene %3").arg(texto).arg(pide).arg(h->sectionSize(c));
                        if (h->sectionViewportPosition(c) + h->sectionSize(c) > h->viewport()->width())
                            r << QStringLiteral("\"%1\" sale de la lista").arg(texto);
                    }
                    return r;
                });
                return fallo.isEmpty();
            },
            3000))
        falla(QStringLiteral("las cabeceras de '%1' no caben: %2").arg(lista, fallo.join(QStringLiteral("; "))));
}

// The titles of the columns a list shows (not hidden, not of width 0), in
// their order on screen, joined by ";".
QString columnasVisibles(const QString &lista)
{
    return enPrograma([&] {
        const auto *t = qobject_cast<const QTreeView *>(control(lista));
        if (!t)
            return QStringLiteral("(no es una lista a la vista)");
        const QHeaderView *h = t->header();
        QStringList r;
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!h->isSectionHidden(c) && h->sectionSize(c) > 0)
                r << t->model()->headerData(c, Qt::Horizontal).toString();
        }
        return r.join(QLatin1Char(';'));
    });
}

// A click on the header section of a list whose title holds texto.
bool pulsaCabecera(const QString &lista, const QString &texto)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            auto *v = qobject_cast<QAbstractItemView *>(control(lista));
            QHeaderView *h = nullptr;
            if (auto *t = qobject_cast<QTreeView *>(v))
                h = t->header();
            else if (auto *t = qobject_cast<QTableView *>(v))
                h = t->horizontalHeader();
            if (!h || !h->isVisible())
                return false;
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c) || !v->model()->headerData(c, Qt::Horizontal).toString().contains(texto))
                    continue;
                const int x = h->sectionViewportPosition(c) + h->sectionSize(c) / 2;
                if (x < 0 || x >= h->viewport()->width())
                    return false;
                p = aPantalla(h->viewport(), QPoint(x, h->viewport()->height() / 2));
                return true;
            }
            return false;
        });
    });
    if (!hay) {
        falla(QStringLiteral("la lista '%1' no tiene a la vista la columna '%2'").arg(lista, texto));
        return false;
    }
    return clicEn(p, 1);
}

// A click on tab n (from 1) of the tab bar named barra, or of the tab bar
// of the tabbed control so named.
bool pulsaPestana(const QString &barra, int n)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            QWidget *w = control(barra);
            auto *b = qobject_cast<QTabBar *>(w);
            if (auto *t = qobject_cast<QTabWidget *>(w))
                b = t->tabBar();
            if (!b || !visibleEnPantalla(b) || n < 1 || n > b->count() || !b->isTabEnabled(n - 1)
                || !b->isTabVisible(n - 1))
                return false;
            const QRect zona = b->tabRect(n - 1);
            if (!b->rect().contains(zona.center()))
                return false;
            p = aPantalla(b, zona.center());
            return true;
        });
    });
    if (!hay) {
        falla(QStringLiteral("no hay a la vista una pestaña %1 activa en '%2'").arg(n).arg(barra));
        return false;
    }
    return clicEn(p, 1);
}

bool pulsaMenu(const QString &texto)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *m = qobject_cast<QMenu *>(w);
                if (!m || !m->isVisible())
                    continue;
                for (QAction *a : m->actions())
                    if (a->isVisible() && a->isEnabled() && QString(a->text()).remove(QLatin1Char('&')).contains(texto)) {
                        p = aPantalla(m, m->actionGeometry(a).center());
                        return true;
                    }
            }
            // A combo box's list pops up as a view in its own window.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !w->inherits("QComboBoxPrivateContainer"))
                    continue;
                for (auto *v : w->findChildren<QAbstractItemView *>()) {
                    QRect zona;
                    if (filaDeLista(v, texto, zona)) {
                        p = aPantalla(v->viewport(), zona.center());
                        return true;
                    }
                }
            }
            return false;
        });
    });
    if (!hay) {
        falla(QStringLiteral("no hay entrada de menú '%1'").arg(texto));
        return false;
    }
    return clicEn(p, 1);
}

// Clicks the entry of the current window's menu bar that holds texto.
bool pulsaBarraMenu(const QString &texto)
{
    QPoint p;
    const bool hay = esperaQue([&] {
        return enPrograma([&] {
            if (!actual)
                return false;
            for (QMenuBar *barra : actual->findChildren<QMenuBar *>()) {
                if (!visibleEnPantalla(barra))
                    continue;
                for (QAction *a : barra->actions())
                    if (a->isVisible() && a->isEnabled() && QString(a->text()).remove(QLatin1Char('&')).contains(texto)) {
                        p = aPantalla(barra, barra->actionGeometry(a).center());
                        return true;
                    }
            }
            return false;
        });
    });
    if (!hay) {
        falla(QStringLiteral("no hay entrada de la barra de menús '%1'").arg(texto));
        return false;
    }
    return clicEn(p, 1);
}

void espera(const QString &titulo)
{
    // First as the display shows it, the program left alone: the window
    // must come up and paint by itself.
    QRect zona;
    QImage img;
    if (esperaQue([&] { return (zona = zonaX(titulo)).isValid(); }))
        esperaQue([&] { return !enBlanco(img = pantallaX(zona)); }, 5000);
    if (zona.isValid() && enBlanco(img)) {
        guardaCaptura(img, titulo);
        falla(QStringLiteral("la ventana '%1' sigue en blanco en la pantalla").arg(titulo));
        return;
    }
    QPointer<QWidget> w;
    if (!esperaQue([&] { return (w = enPrograma([&] { return ventanaTitulada(titulo); })) != nullptr; })) {
        QStringList hay = enPrograma([] {
            QStringList r;
            for (QWidget *v : ventanasVisibles())
                r << v->windowTitle();
            return r;
        });
        falla(QStringLiteral("no se abrió '%1' (a la vista: %2)").arg(titulo, hay.join(QStringLiteral(" / "))));
        return;
    }
    enPrograma([&] { actual = w; });
    // The window on the display, once its contents are painted.
    const bool pintada = esperaQue(
        [&] {
            img = enPrograma([&] { return w ? pantallaDe(w) : QImage(); });
            return !enBlanco(img);
        },
        5000);
    guardaCaptura(img, titulo);
    if (!pintada)
        falla(QStringLiteral("la ventana '%1' sigue en blanco en la pantalla").arg(titulo));
}

void ve(const QString &nombre, const QString &texto)
{
    QString visto;
    if (!esperaQue(
            [&] {
                visto = enPrograma([&] {
                    const QWidget *w = control(nombre);
                    return w ? textoDe(w) : QStringLiteral("(no está)");
                });
                return visto.contains(texto);
            },
            5000))
        falla(QStringLiteral("'%1' muestra '%2', no '%3'").arg(nombre, visto, texto));
}

QString consulta(const QString &archivo, const QString &sql)
{
    sqlite3 *bd = nullptr;
    QString r = QStringLiteral("(no se abre)");
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The program's own comparison of texts, which its indexes are sorted by.
        JetFunciones::Registra(bd);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(bd, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            r = QStringLiteral("(error: %1)").arg(QString::fromUtf8(sqlite3_errmsg(bd)));
        } else if (sqlite3_step(st) == SQLITE_ROW) {
            QStringList columnas;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                columnas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            r = columnas.join(QLatin1Char(';'));
        } else {
            r = QStringLiteral("(ninguna fila)");
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(bd);
    return r;
}

// SQL run on a connection of its own that writes; "" or the engine's error.
QString escribe(const QString &archivo, const QString &sql)
{
    sqlite3 *bd = nullptr;
    QString r;
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        r = QStringLiteral("no se abre");
    } else {
        JetFunciones::Registra(bd);
        // The program may be writing at that moment.
        sqlite3_busy_timeout(bd, 5000);
        char *error = nullptr;
        if (sqlite3_exec(bd, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            r = QString::fromUtf8(error ? error : "error");
        else if (sqlite3_changes(bd) == 0)
            r = QStringLiteral("no cambió ninguna fila");
        sqlite3_free(error);
    }
    sqlite3_close(bd);
    return r;
}

// Another user holds the file's write lock for ms milliseconds, from now
// on, while the walk goes on; "" or why it could not take it.
QString retiene(const QString &archivo, int ms)
{
    sqlite3 *bd = nullptr;
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(bd);
        return QStringLiteral("no se abre");
    }
    sqlite3_busy_timeout(bd, 5000);
    if (sqlite3_exec(bd, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString r = QString::fromUtf8(sqlite3_errmsg(bd));
        sqlite3_close(bd);
        return r;
    }
    std::thread([bd, ms] {
        duerme(ms);
        sqlite3_exec(bd, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(bd);
    }).detach();
    return QString();
}

QString textoPdf(const QString &archivo)
{
    QString r;
    const QString orden = QStringLiteral("pdftotext -layout '%1' -").arg(archivo);
    if (FILE *p = popen(orden.toLocal8Bit().constData(), "r")) {
        char buf[4096];
        QByteArray todo;
        while (const size_t n = fread(buf, 1, sizeof buf, p))
            todo.append(buf, qsizetype(n));
        pclose(p);
        r = QString::fromUtf8(todo);
    }
    return r;
}

// The current row of a list view: "" when it holds texto in its current
// cell and lies in sight, else what it shows instead.
QString filaActual(const QString &lista, const QString &texto)
{
    QString visto;
    esperaQue(
        [&] {
            visto = enPrograma([&] {
                const auto *v = qobject_cast<const QAbstractItemView *>(control(lista));
                if (!v)
                    return QStringLiteral("(no está)");
                const QModelIndex i = v->currentIndex();
                if (!i.isValid())
                    return QStringLiteral("(ninguna fila)");
                const QString t = i.data().toString();
                const QRect r = v->visualRect(i);
                if (!r.isValid() || !v->viewport()->rect().intersects(r))
                    return t + QStringLiteral(" (fuera de la vista)");
                return t;
            });
            return visto == texto;
        },
        5000);
    return visto == texto ? QString() : visto;
}

// Whether the program's event loop takes a call within ms milliseconds,
// asked again and again for durante milliseconds; the first wait too long
// is given back in *espera.
bool respondeSiempre(int ms, int durante, qint64 *espera)
{
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < durante) {
        auto atendida = std::make_shared<std::atomic<bool>>(false);
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(qApp, [atendida] { *atendida = true; }, Qt::QueuedConnection);
        while (!*atendida && t.elapsed() <= ms)
            duerme(5);
        if (!*atendida) {
            // Waits for the answer, to tell how long the program stood still.
            while (!*atendida && t.elapsed() < 60000)
                duerme(20);
            *espera = t.elapsed();
            return false;
        }
        duerme(50);
    }
    return true;
}

void ejecuta(const QString &linea)
{
    ordenActual = linea;
    const QString orden = linea.section(QLatin1Char(' '), 0, 0);
    const QString resto = linea.section(QLatin1Char(' '), 1);
    const QString a = resto.section(QLatin1Char('|'), 0, 0);
    const QString b = resto.section(QLatin1Char('|'), 1);
    salida << "> " << linea << Qt::endl;
    if (orden == QLatin1String("espera")) {
        espera(resto);
    } else if (orden == QLatin1String("cierra")) {
        if (!esperaQue([&] { return enPrograma([&] { return ventanaTitulada(resto) == nullptr; }); }))
            falla(QStringLiteral("'%1' sigue abierta").arg(resto));
    } else if (orden == QLatin1String("noexiste")) {
        if (enPrograma([&] { return ventanaTitulada(resto) != nullptr; }))
            falla(QStringLiteral("'%1' está abierta").arg(resto));
    } else if (orden == QLatin1String("clic")) {
        pulsa(resto, 1);
    } else if (orden == QLatin1String("clicen")) {
        pulsa(a, 1, QPoint(b.section(QLatin1Char('|'), 0, 0).toInt(), b.section(QLatin1Char('|'), 1).toInt()));
    } else if (orden == QLatin1String("dobleclic")) {
        pulsa(resto, 2);
    } else if (orden == QLatin1String("elemento")) {
        pulsaElemento(a, b, 1);
    } else if (orden == QLatin1String("dobleelemento")) {
        pulsaElemento(a, b, 2);
    } else if (orden == QLatin1String("marca")) {
        marca(a, b);
    } else if (orden == QLatin1String("cabeceras")) {
        cabecerasEnteras(resto);
    } else if (orden == QLatin1String("columnas")) {
        QString vistas;
        if (!esperaQue([&] { return (vistas = columnasVisibles(a)) == b; }, 3000))
            falla(QStringLiteral("'%1' muestra las columnas '%2', no '%3'").arg(a, vistas, b));
    } else if (orden == QLatin1String("entero")) {
        textoEntero(resto);
    } else if (orden == QLatin1String("oculto")) {
        oculto(resto);
    } else if (orden == QLatin1String("cabecera")) {
        pulsaCabecera(a, b);
    } else if (orden == QLatin1String("pestana")) {
        pulsaPestana(a, b.toInt());
    } else if (orden == QLatin1String("menu")) {
        pulsaMenu(resto);
    } else if (orden == QLatin1String("barra")) {
        pulsaBarraMenu(resto);
    } else if (orden == QLatin1String("teclas")) {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")}
                + resto.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    } else if (orden == QLatin1String("escribe")) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), resto});
    } else if (orden == QLatin1String("foco")) {
        if (!esperaQue([&] {
                return enPrograma([&] {
                    const QWidget *w = control(resto);
                    return w && w->hasFocus();
                });
            }, 5000))
            falla(QStringLiteral("'%1' no tiene el foco").arg(resto));
    } else if (orden == QLatin1String("marcada")) {
        if (!esperaQue([&] {
                return enPrograma([&] {
                    const auto *b = qobject_cast<const QAbstractButton *>(control(resto));
                    return b && b->isChecked();
                });
            }, 5000))
            falla(QStringLiteral("'%1' no está marcada").arg(resto));
    } else if (orden == QLatin1String("ve")) {
        ve(a, b);
    } else if (orden == QLatin1String("fila") || orden == QLatin1String("celdas")) {
        const bool todas = orden == QLatin1String("celdas");
        const int n = b.section(QLatin1Char('|'), 0, 0).toInt();
        const QString texto = b.section(QLatin1Char('|'), 1);
        QString visto;
        if (!esperaQue(
                [&] {
                    visto = enPrograma([&] {
                        const auto *v = qobject_cast<const QAbstractItemView *>(control(a));
                        if (!v)
                            return QStringLiteral("(no está)");
                        const QAbstractItemModel *m = v->model();
                        if (n < 1 || n > m->rowCount())
                            return QStringLiteral("(sin fila %1)").arg(n);
                        QStringList celdas;
                        for (int c = 0; c < (todas ? m->columnCount() : 1); ++c)
                            celdas << m->index(n - 1, c).data().toString();
                        return celdas.join(QLatin1Char(';'));
                    });
                    return visto == texto;
                },
                5000))
            falla(QStringLiteral("la fila %1 de '%2' dice '%3', no '%4'").arg(n).arg(a, visto, texto));
    } else if (orden == QLatin1String("actual")) {
        if (const QString visto = filaActual(a, b); !visto.isEmpty())
            falla(QStringLiteral("la fila actual de '%1' dice '%2', no '%3'").arg(a, visto, b));
    } else if (orden == QLatin1String("responde")) {
        qint64 espera = 0;
        if (!respondeSiempre(a.toInt(), b.toInt(), &espera))
            falla(QStringLiteral("el programa estuvo %1 ms sin responder").arg(espera));
    } else if (orden == QLatin1String("enpantalla")) {
        const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(conexionX())).data;
        const QRect pantalla(0, 0, s->width_in_pixels, s->height_in_pixels);
        QRect marco;
        // The window manager may still be placing it.
        const bool dentro = esperaQue([&] { return pantalla.contains(marco = marcoX(resto)); }, 3000);
        salida << "  marco: " << textoZona(marco) << Qt::endl;
        if (!dentro)
            falla(QStringLiteral("el marco de '%1' (%2) sale de la pantalla").arg(resto, textoZona(marco)));
    } else if (orden == QLatin1String("icono")) {
        if (!esperaQue([&] { return conIconoX(resto); }, 3000))
            falla(QStringLiteral("la ventana '%1' no lleva icono (_NET_WM_ICON)").arg(resto));
    } else if (orden == QLatin1String("cabe")) {
        QStringList fallo;
        if (!esperaQue(
                [&] {
                    fallo = enPrograma([&] {
                        const QWidget *w = control(resto);
                        if (!w)
                            return QStringList{QStringLiteral("no está a la vista")};
                        QStringList r;
                        const QRect zona = zonaEnVentana(w);
                        if (!w->window()->rect().contains(zona))
                            r << QStringLiteral("(%1) sale de su ventana (%2x%3)")
                                     .arg(textoZona(zona))
                                     .arg(w->window()->width())
                                     .arg(w->window()->height());
                        if (const auto *v = qobject_cast<const QAbstractItemView *>(w))
                            r << CeldasCortadas(v);
                        if (const auto *l = qobject_cast<const QLabel *>(w); l && EtiquetaCortada(l))
                            r << QStringLiteral("el texto \"%1\" pide %2 px y tiene %3")
                                     .arg(l->text())
                                     .arg(l->fontMetrics().horizontalAdvance(l->text()))
                                     .arg(l->contentsRect().width());
                        return r;
                    });
                    return fallo.isEmpty();
                },
                3000))
            falla(QStringLiteral("'%1' no cabe: %2").arg(resto, fallo.join(QStringLiteral("; "))));
    } else if (orden == QLatin1String("nocubre")) {
        const QString cubre = enPrograma([&] {
            const QWidget *w = control(a);
            const QWidget *otro = control(b);
            if (!w || !otro)
                return QStringLiteral("no están a la vista");
            const QRect zw = zonaEnVentana(w);
            const QRect zo = zonaEnVentana(otro);
            return zw.intersects(zo) ? QStringLiteral("(%1) tapa (%2)").arg(textoZona(zw), textoZona(zo)) : QString();
        });
        if (!cubre.isEmpty())
            falla(QStringLiteral("'%1' tapa '%2': %3").arg(a, b, cubre));
    } else if (orden == QLatin1String("ventanas")) {
        const QStringList hay = enPrograma([] {
            QStringList r;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    r << w->metaObject()->className() + QStringLiteral(" '") + w->windowTitle() + QLatin1Char('\'');
            const QWidget *activa = QApplication::activeWindow();
            const QWidget *foco = QApplication::focusWidget();
            r << QStringLiteral("(activa: %1, foco: %2)")
                     .arg(activa ? activa->windowTitle() : QStringLiteral("ninguna"),
                          foco ? foco->objectName() + QLatin1Char(' ') + foco->metaObject()->className()
                               : QStringLiteral("ninguno"));
            return r;
        });
        salida << "  a la vista: " << hay.join(QStringLiteral(" / ")) << Qt::endl;
    } else if (orden == QLatin1String("vuelca")) {
        enPrograma([] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                    for (QAction *a : m->actions())
                        salida << "  menú: [" << a->text() << ']' << (a->isEnabled() ? "" : " (inactivo)") << Qt::endl;
            if (actual) {
                salida << actual->metaObject()->className() << " '" << actual->windowTitle() << "' "
                       << actual->width() << 'x' << actual->height() << Qt::endl;
                vuelca(actual);
            }
        });
    } else if (orden == QLatin1String("fin")) {
        if (!esperaQue([] { return programaTerminado.load(); }))
            falla(QStringLiteral("el programa no terminó"));
    } else if (orden == QLatin1String("sigue")) {
        duerme(1000);
        if (programaTerminado.load())
            falla(QStringLiteral("el programa terminó"));
    } else if (orden == QLatin1String("bd")) {
        // What a click saves reaches the file once the program has handled
        // the click, which can come after the walk's next order.
        const QString c = resto.section(QLatin1Char('|'), 2);
        QString visto;
        if (!esperaQue([&] { return (visto = consulta(a, b.section(QLatin1Char('|'), 0, 0))) == c; }))
            falla(QStringLiteral("la base de datos da '%1', no '%2'").arg(visto, c));
    } else if (orden == QLatin1String("bdescribe")) {
        if (const QString error = escribe(a, b); !error.isEmpty())
            falla(QStringLiteral("la base de datos no se cambió: %1").arg(error));
    } else if (orden == QLatin1String("bdretiene")) {
        if (const QString error = retiene(a, b.toInt()); !error.isEmpty())
            falla(QStringLiteral("no se retiene la base de datos: %1").arg(error));
    } else if (orden == QLatin1String("pdf")) {
        QString visto;
        // Columns are laid out with runs of blanks: one blank stands for any run.
        if (!esperaQue([&] { return (visto = textoPdf(a)).simplified().contains(b.simplified()); }, 10000))
            falla(QStringLiteral("el PDF no dice '%1':\n%2").arg(b, visto.left(3000)));
    } else if (orden == QLatin1String("pantalla")) {
        guardaCaptura(enPrograma([] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }), resto);
    } else if (orden == QLatin1String("archivo") || orden == QLatin1String("noarchivo")) {
        const bool debe = orden == QLatin1String("archivo");
        if (QFileInfo::exists(resto) != debe)
            falla(debe ? QStringLiteral("no existe %1").arg(resto) : QStringLiteral("existe %1").arg(resto));
    } else if (orden == QLatin1String("senal")) {
        if (resto != QLatin1String("TERM") && resto != QLatin1String("HUP"))
            falla(QStringLiteral("señal desconocida"));
        else
            ::kill(::getpid(), resto == QLatin1String("TERM") ? SIGTERM : SIGHUP);
    } else if (orden == QLatin1String("pausa")) {
        duerme(resto.toInt());
    } else {
        falla(QStringLiteral("orden desconocida"));
    }
}

void recorre(const QStringList &archivos)
{
    for (qsizetype i = 0; i < archivos.size(); ++i) {
        const QString &archivo = archivos.at(i);
        // A named pipe is read again and again: orders typed by hand.
        if (QFileInfo(archivo).exists() && !QFileInfo(archivo).isFile())
            --i;
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            falla(QStringLiteral("no se puede leer ") + archivo);
            break;
        }
        QTextStream entrada(&f);
        entrada.setEncoding(QStringConverter::Utf8);
        QString linea;
        while (entrada.readLineInto(&linea)) {
            linea = linea.trimmed();
            if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
                continue;
            ejecuta(linea);
            if (fallos > 0 && !qEnvironmentVariableIsSet("PARVEL_PASEO_SIGUE"))
                return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = CreaAplicacion(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    const QStringList archivos = QCoreApplication::arguments().mid(1);
    InstalaVentanas();
    InstalaCierreDeSesion();
    CuentaSueltas sueltas;
    app->installNativeEventFilter(&sueltas);
    FijaTerminaPrograma([](int) {
        programaTerminado = true;
        QCoreApplication::exit(0);
    });
    // The walk ends the process, with the windows left as they are.
    std::thread guion([archivos] {
        recorre(archivos);
        salida << (fallos ? "PASEO CON FALLOS" : "PASEO COMPLETO") << Qt::endl;
        salida.flush();
        std::fflush(stdout);
        std::_Exit(fallos ? 1 : 0);
    });
    guion.detach();
    frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    QCoreApplication::exec();
    // The program's own exit ends the event loop, as the program ends; the
    // orders after it still get answers.
    programaTerminado = true;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

