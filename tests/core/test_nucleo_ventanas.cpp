/*
 * Exercises the code that applies the program's shared logic to Qt widgets: fitting pictures,
 * placing windows, choosing fonts, marking and sorting lists, exporting and printing them, filling
 * combos and reporting progress. Most tests build small widgets, call one routine and read the
 * widget's state back. Printing goes through a scripted dialog and the shared system printer,
 * whose strokes are recorded only while that test runs. Messages are recorded rather than answered
 * by a user, so the tests can compare their texts.
 */
#include "core/apariencia.h"
#include "core/apariencia_ventanas.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "core/listamemoria.h"
#include "core/listas_ventanas.h"
#include "core/progreso_ventanas.h"
#include "mensajesmostrados.h"

#include "entornoprueba.h"
#include "impresoraguionada.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QTimer>

#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>

namespace {

// ---- Pictures, fonts and lists on widgets

class PruebaAparienciaVentanas : public EntornoPrueba
{
};

// The picture keeps its proportions, grows or shrinks until it fills one side of the frame, and is
// centred on the other. For 400 × 200 in 300 × 300 the scale is 0.75, giving 300 × 150 with 75
// pixels above; 50 × 50 in 200 × 100 doubles, with 50 pixels to its left. The missing picture
// becomes 300 × 225, and its margin of 37.5 is rounded to 38.
TEST_F(PruebaAparienciaVentanas, ImagenAjustadaAlMarco)
{
    QWidget ventana;
    // The frame gives only its position, 20 and 40; its size comes from the two numeric arguments.
    QLabel marco(&ventana), imagenVisible(&ventana), carga(&ventana);
    marco.move(20, 40);
    struct Caso {
        int anchoFoto, altoFoto;  // 0: a file that does not exist ("IMGNO", 48 × 36)
        short anchoMarco, altoMarco;
        QRect esperado;
    } casos[] = {
        {400, 200, 300, 300, QRect(20, 40 + 75, 300, 150)},
        {400, 200, 100, 300, QRect(20, 40 + 125, 100, 50)},
        {50, 50, 200, 100, QRect(20 + 50, 40, 100, 100)},
        {0, 0, 300, 300, QRect(20, 40 + 38, 300, 225)},
    };
    int n = 0;
    for (const Caso &c : casos) {
        // A new name for each case keeps the last one, which saves no file, from finding an
        // earlier picture.
        QString ruta = Ruta(QStringLiteral("foto%1.png").arg(++n));
        if (c.anchoFoto > 0) {
            QImage foto(c.anchoFoto, c.altoFoto, QImage::Format_RGB32);
            foto.fill(Qt::blue);
            ASSERT_TRUE(foto.save(ruta));
        }
        imagenVisible.hide();
        CargaImagenAjustada(ruta, &imagenVisible, &carga, &marco, c.anchoMarco, c.altoMarco);
        EXPECT_EQ(imagenVisible.geometry(), c.esperado) << n;
        // isHidden is asked because the parent window is not shown, so isVisible would be false in
        // any case.
        EXPECT_FALSE(imagenVisible.isHidden()) << n;
        // The hidden loader label keeps the picture at its natural size, which is what later fits
        // start from.
        const QSize natural = c.anchoFoto > 0 ? QSize(c.anchoFoto, c.altoFoto) : ImagenNoDisponible().size();
        EXPECT_EQ(carga.pixmap().size(), natural) << n;
    }
    // The missing picture is the program's own.
    EXPECT_EQ(ImagenNoDisponible().size(), QSize(48, 36));
    // An empty path keeps the picture loaded last and fits it again.
    CargaImagenAjustada(QString(), &imagenVisible, &carga, &marco, 96, 72);
    // The picture loaded last is the missing one, 48 × 36, which doubles to fill 96 × 72 exactly.
    EXPECT_EQ(imagenVisible.geometry(), QRect(20, 40, 96, 72));
    // An unreadable file changes nothing.
    QFile roto(Ruta("roto.png"));
    // The file must be written and closed before loading, so that its bytes are on disk and it
    // fails as an image rather than as a missing file.
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    CargaImagenAjustada(Ruta("roto.png"), &imagenVisible, &carga, &marco, 300, 300);
    EXPECT_EQ(imagenVisible.geometry(), QRect(20, 40, 96, 72));
}

// The free font stands for the original one on a widget as on a page (the
// table of names is the page's test).
TEST_F(PruebaAparienciaVentanas, VentanaEnUnaPantallaAncha)
{
    // 19200 twips are 1280 pixels; the height loses 600 twips (40 pixels).
    struct Caso {
        // The height is the screen's minus 40 and the width is 1.3 times that: 1080 gives 1040 and
        // 1352. The corner is the screen's own, so a second monitor starting at 1920 keeps its
        // offset. The screen must be wider than 1280 pixels: 1281 qualifies, while 1280 gives an
        // empty rectangle, meaning leave the window alone.
        QRect pantalla, esperado;
    } casos[] = {
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1352, 1040)},
        {QRect(1920, 0, 2560, 1440), QRect(1920, 0, 1820, 1400)},
        {QRect(0, 0, 1281, 800), QRect(0, 0, 988, 760)},
        {QRect(0, 0, 1280, 1024), QRect()},
        {QRect(0, 0, 800, 600), QRect()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ColocacionPantallaAncha(c.pantalla), c.esperado) << c.pantalla.width();
    // The offscreen screen is narrow: the window is left as it was.
    QWidget w;
    w.setGeometry(10, 20, 300, 200);
    EXPECT_FALSE(ColocaEnPantallaAncha(&w));
    EXPECT_EQ(w.geometry(), QRect(10, 20, 300, 200));
}

TEST_F(PruebaAparienciaVentanas, FuentesLibresEnUnaVentana)
{
    QWidget w;
    AsignaFuente(&w, QStringLiteral("Times New Roman"), 9, false, true);
    // QFontInfo reports the font really in use, not the one requested, so the replacement family
    // has to be available where the test runs.
    EXPECT_EQ(QFontInfo(w.font()).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(w.font().pointSize(), 9);
    EXPECT_TRUE(w.font().bold());
}

TEST_F(PruebaAparienciaVentanas, MarcaTodaLaLista)
{
    QListWidget lista;
    // Needed for three rows to be selected at once; the default mode keeps a single one.
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
    lista.addItems({QStringLiteral("Arroz"), QStringLiteral("Olivo"), QStringLiteral("Vid")});
    MarcaTodosLista(&lista, true);
    EXPECT_EQ(lista.selectedItems().size(), 3);
    // Painting must be switched on again afterwards, or the list would stop refreshing on screen.
    EXPECT_TRUE(lista.updatesEnabled());
    MarcaTodosLista(&lista, false);
    EXPECT_EQ(lista.selectedItems().size(), 0);
    QListWidget vacia;
    MarcaTodosLista(&vacia, true);
    EXPECT_EQ(vacia.count(), 0);
}

TEST_F(PruebaAparienciaVentanas, OrdenaPorLaColumnaPulsada)
{
    QTreeWidget lista;
    lista.setColumnCount(3);
    const char *filas[][3] = {{"b", "x", "2"}, {"c", "y", "3"}, {"a", "z", "1"}};
    for (const auto &f : filas)
        lista.addTopLevelItem(new QTreeWidgetItem(
            {QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2])}));
    // Joins one column from top to bottom, so the row order can be compared as a short string.
    const auto columna = [&lista](int c) {
        QString s;
        for (int i = 0; i < lista.topLevelItemCount(); ++i)
            s += lista.topLevelItem(i)->text(c);
        return s;
    };
    // The clicked column counts from 1, while enUso holds the sorted column counting from 0 and is
    // updated by the call. Clicking 3 with enUso at 0 sorts upwards and stores 2; clicking 3 again
    // finds the same column and reverses it. Moving to column 1 starts upwards again.
    short enUso = 0;
    OrdenaListView(&lista, 3, enUso);
    EXPECT_EQ(enUso, 2);
    EXPECT_EQ(columna(2), QStringLiteral("123"));
    OrdenaListView(&lista, 3, enUso);
    EXPECT_EQ(columna(2), QStringLiteral("321"));
    EXPECT_EQ(lista.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    OrdenaListView(&lista, 1, enUso);
    EXPECT_EQ(enUso, 0);
    EXPECT_EQ(columna(0), QStringLiteral("abc"));
    OrdenaListView(&lista, 1, enUso);
    EXPECT_EQ(columna(0), QStringLiteral("cba"));

    QTreeWidget vacia;
    vacia.setColumnCount(2);
    // Starts at a column other than the one clicked, so an update on an empty list would show: it
    // would become 0.
    short sinCambio = 1;
    OrdenaListView(&vacia, 1, sinCambio);
    EXPECT_EQ(sinCambio, 1);
}

// ---- Lists on widgets

TEST_F(PruebaAparienciaVentanas, ListaDeUnaVistaEnElOrdenMostrado)
{
    QTreeWidget vista;
    vista.setHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Oculta"), QStringLiteral("Cultivo")});
    vista.setColumnWidth(0, 100);
    vista.setColumnWidth(2, 60);
    vista.setColumnHidden(1, true);
    // Moves Cultivo to the front, so the visual order becomes Cultivo, Parcela, Oculta. Titles,
    // widths and cells must all follow that order rather than the logical one.
    vista.header()->moveSection(2, 0);
    vista.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("P1"), QStringLiteral("x"), QStringLiteral("Vid")}));
    const Listado l = ListadoDe(&vista);
    ASSERT_EQ(l.columnas.size(), 3);
    EXPECT_EQ(l.columnas[0].titulo, QStringLiteral("Cultivo"));
    // Widths are in twips, 15 to the pixel, so 60 pixels become 900. A hidden column stays in the
    // list with width 0, and its cells are kept in the rows.
    EXPECT_DOUBLE_EQ(l.columnas[0].ancho, 60 * 15);
    EXPECT_DOUBLE_EQ(l.columnas[2].ancho, 0);
    EXPECT_EQ(l.filas, (QList<QStringList>{{QStringLiteral("Vid"), QStringLiteral("P1"), QStringLiteral("x")}}));

    // Without a list nothing is written and the failure is shown.
    EXPECT_EQ(ListViewAExcel(nullptr), QString());
    EXPECT_EQ(ListViewACsv(nullptr, QStringLiteral("Informe_tmp")), QString());
    // One message for each of the two exports, and no file handed to the desktop to open.
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No hay lista que exportar"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbCritical));
    EXPECT_TRUE(Escritorio::Abiertos().isEmpty());
}

// The print dialog, the list and the notice: a cancelled dialog prints
// nothing and says nothing; landscape is kept whatever the dialog chose.
TEST_F(PruebaAparienciaVentanas, ImprimirUnaListaPasaPorElDialogoYAvisa)
{
    QTreeWidget vista;
    vista.setHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Cultivo")});
    vista.setColumnWidth(0, 100);
    vista.setColumnWidth(1, 100);
    vista.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("P1"), QStringLiteral("Vid")}));
    // This printer object is shared by the whole process, so recording is switched off again at
    // the end of the test.
    Lienzo &impresora = Lienzo::ImpresoraSistema();
    impresora.GrabaTrazos(true);

    struct Caso {
        // impreso and aviso are separate outcomes: "sin aviso" prints without a notice because
        // Aviso is false, while "sin destino" accepts the dialog but cannot write its PDF, so it
        // shows an error in place of the notice.
        const char *nombre;
        bool acepta;
        ImpresionLista como;
        bool impreso;
        bool aviso;
        QPageLayout::Orientation orientacion;
        bool sinCarpeta;  // the PDF goes to a folder that does not exist
    } casos[] = {
        {"cancelado", false, {.Titulo = QStringLiteral("Lista")}, false, false, QPageLayout::Portrait, false},
        {"vertical", true, {.Titulo = QStringLiteral("Lista"), .Pie = QStringLiteral("1 fila.")}, true, true,
         QPageLayout::Portrait, false},
        {"apaisado", true, {.Titulo = QStringLiteral("Lista"), .Apaisada = true}, true, true, QPageLayout::Landscape,
         false},
        {"sin aviso", true, {.Titulo = QStringLiteral("Lista"), .Aviso = false}, true, false, QPageLayout::Portrait,
         false},
        // Nothing printed: the failure is said, not "sent".
        {"sin destino", true, {.Titulo = QStringLiteral("Lista")}, false, false, QPageLayout::Portrait, true},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Mensajes::LimpiaGuion();
        const QString pdf = Ruta((c.sinCarpeta ? QStringLiteral("no_existe/lista%1.pdf") : QStringLiteral("lista%1.pdf"))
                                     .arg(++n));
        {
            // The scripted dialog lives only inside this block, so each case begins with a new one
            // and a dialog count of zero.
            ImpresoraGuionada dialogo(pdf);
            dialogo.acepta = c.acepta;
            // The dialog answers portrait in each case, so the landscape seen in "apaisado" can
            // only come from the Apaisada option.
            dialogo.orientacion = QPageLayout::Portrait;
            EXPECT_EQ(ImprimeListViewConDialogo(nullptr, &vista, c.como), c.impreso);
            // The dialog appears exactly once, also when it is cancelled or the print then fails.
            EXPECT_EQ(dialogo.dialogos, 1);
        }
        EXPECT_EQ(QFile::exists(pdf), c.impreso);
        const auto *printer = static_cast<QPrinter *>(impresora.Dispositivo());
        EXPECT_EQ(printer->pageLayout().orientation(), c.orientacion);
        QStringList textos;
        for (const Lienzo::Trazo &t : impresora.Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                textos << t.texto.trimmed();
        if (c.impreso) {
            EXPECT_TRUE(textos.contains(QStringLiteral("Lista")));
            EXPECT_TRUE(textos.contains(QStringLiteral("Vid")));
            // "apaisado" runs right after the case that prints "1 fila." and expects it to be
            // absent, so the recorded strokes must belong to the current print alone.
            EXPECT_EQ(textos.contains(QStringLiteral("1 fila.")), !c.como.Pie.isEmpty());
        }
        QStringList esperados;
        if (c.aviso)
            esperados << QStringLiteral("Documento enviado a la impresora");
        if (c.sinCarpeta)
            esperados << ErrorDestinoImpresion::Texto();
        // Compares the whole list, so an extra message fails the case as much as a missing one.
        EXPECT_EQ(TextosMostrados(), esperados);
    }
    impresora.GrabaTrazos(false);
}

// A filler writes the same entries into a combo and into memory, and the
// combo keeps no choice and raises no signal.
TEST_F(PruebaAparienciaVentanas, LaListaDeUnComboEscribeComoLaDeMemoria)
{
    QComboBox combo;
    int cambios = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&cambios] { ++cambios; });
    ListaMemoria memoria;
    // Both lists go through the same interface and the same steps. The cast gives the two pointers
    // one type, which the braced list needs.
    for (ControlLista *l : {&ListaDe(&combo), static_cast<ControlLista *>(&memoria)}) {
        l->Clear();
        // AddItem returns the position of the new entry, which is where the number is attached.
        l->SetItemData(l->AddItem(QStringLiteral("Arroz")), 7);
        l->AddItem(QStringLiteral("Olivo"));
        // A plain QComboBox selects its first entry when one is added to an empty box, so the
        // wrapper has to undo that to match the list in memory.
        EXPECT_EQ(l->ListIndex(), -1);
        EXPECT_EQ(SeleccionaEnLista(false, *l, QStringLiteral("liv"), -1), 1);
        EXPECT_EQ(l->ListIndex(), 1);
        EXPECT_EQ(l->ItemData(0), 7);
        EXPECT_EQ(l->List(1), QStringLiteral("Olivo"));
    }
    // Asking twice for the same combo must give the same wrapper object, since callers hold it by
    // reference.
    EXPECT_EQ(&ListaDe(&combo), &ListaDe(&combo));
    EXPECT_EQ(cambios, 0);
    // A null combo still gives a list that can be written to; the check is that the call returns.
    ListaDe(static_cast<QComboBox *>(nullptr)).AddItem(QStringLiteral("nada"));
}

// ---- Progress of a window

// Plain work reports through the window's progress: each report lets the
// events waiting meanwhile run (a paint, the click of a stop button), and a
// stop makes the following reports answer false.
TEST(ProgresoVentanaPrueba, CadaAvisoAtiendeLosEventosYUnaParadaDetieneElTrabajo)
{
    ProgresoVentana avance;
    int atendidos = 0;
    // Zero-length timers wait for the event loop, which no one runs here, so both are still
    // pending when atendidos is checked. The first Avanza serves them.
    QTimer::singleShot(0, [&] { ++atendidos; });
    QTimer::singleShot(0, [&] { avance.Detiene(); });
    EXPECT_EQ(atendidos, 0);
    // The stop arrives while this very report is serving events, and the report already answers
    // false. The next one is false too, since the stop lasts until Reanuda is called.
    EXPECT_FALSE(avance.Avanza(1, 10));
    EXPECT_EQ(atendidos, 1);
    EXPECT_FALSE(avance.Avanza(2, 10));
    avance.Reanuda();
    EXPECT_TRUE(avance.Avanza());
    // Work run without a window uses this one, which lets the work go on.
    EXPECT_TRUE(SinProgreso().Avanza(5, 10));
}

} // namespace
