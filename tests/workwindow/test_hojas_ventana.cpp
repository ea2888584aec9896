// The record sheets as the working window installs them, on the olive
// example database: the lock, the key datum of operations, the page keys.

#include "capturas.h"
#include "pruebaventana.h"

#include "bdprueba_comun.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/registroventanas.h"
#include "model/camposcultivo.h"
#include "model/etiquetaparcela.h"
#include "model/registrosdia.h"
#include "dialogs/frmfichares.h"
#include "core/disponibilidad_ventanas.h"
#include "treatments/frmcopiaopc.h"
#include "platform/ajustes.h"
#include "platform/mensajes.h"
#include "ventanamodal.h"
#include "platform/recordset.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojacampos.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"
#include "sheets/frmhojasregistro.h"
#include "sheets/frmrejillaopc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>


namespace {

// Closes every modal window a command opens, as soon as its own event loop
// runs, and names it, so a window that should not open fails the test
// instead of blocking it.
class CierraModales : public QObject
{
public:
    CierraModales() { qApp->installEventFilter(this); }
    ~CierraModales() override { qApp->removeEventFilter(this); }
    QStringList abiertas;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *d = evento->type() == QEvent::Show ? qobject_cast<QDialog *>(objeto) : nullptr;
        if (d && d->isModal()) {
            abiertas << QString::fromLatin1(d->metaObject()->className());
            QTimer::singleShot(0, d, [d = QPointer<QDialog>(d)] {
                if (d)
                    d->reject();
            });
        }
        return false;
    }
};

// The text of every value field of a sheet.
QStringList TextosCampos(frmHojaCampos &campos)
{
    QStringList r;
    for (int n : campos.Valores())
        r << campos.Texto(n);
    return r;
}

// Clicks, in order, the visible fields of the parcel sheet whose entry type
// passes vale until the pick list shows; the field that showed it, 0 none.
int PulsaHastaLista(frmHojaParcela *parcela, const QWidget *lista, const std::function<bool(int, long)> &vale)
{
    for (int n : parcela->Campos().Valores()) {
        QLineEdit *e = parcela->Campos().Valor(n);
        const long tipo = parcela->TipoEntradaDParc.size() > size_t(n) ? parcela->TipoEntradaDParc[size_t(n)] : 0;
        if (!e->isVisible() || !vale(n, tipo))
            continue;
        QTest::mouseClick(e, Qt::LeftButton);
        if (lista->isVisible())
            return n;
    }
    return 0;
}

bool HayListaVisible(QWidget *hoja)
{
    for (QListWidget *l : hoja->findChildren<QListWidget *>())
        if (l->isVisible())
            return true;
    for (QTreeWidget *t : hoja->findChildren<QTreeWidget *>())
        if (t->isVisible())
            return true;
    return false;
}

} // namespace

// Locked, a click on any field of the parcel sheet, on every page, opens no
// list, no dialog and no message and changes no field; a list opened while
// unlocked changes nothing once the window is locked.
TEST_F(PruebaVentana, ConLaBaseBloqueadaNingunCampoSeEdita)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->EstadoBloqueo(), -1);
    auto *parcela = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(parcela, nullptr);
    QTabBar *paginas = parcela->findChild<QTabBar *>(QStringLiteral("TabStrip1"));
    ASSERT_NE(paginas, nullptr);
    CierraModales modales;
    LimpiaMensajes();
    const QStringList antes = TextosCampos(parcela->Campos());
    int pulsados = 0;
    for (int p = 0; p < paginas->count(); ++p) {
        paginas->setCurrentIndex(p);
        for (int n : parcela->Campos().Valores()) {
            QLineEdit *e = parcela->Campos().Valor(n);
            if (!e->isVisible())
                continue;
            ++pulsados;
            QTest::mouseClick(e, Qt::LeftButton);
            EXPECT_FALSE(HayListaVisible(parcela)) << "campo " << n;
        }
    }
    EXPECT_GT(pulsados, 0);
    EXPECT_EQ(modales.abiertas, QStringList());
    EXPECT_EQ(TextosMostrados(), QStringList());
    EXPECT_EQ(TextosCampos(parcela->Campos()), antes);

    // A value list opened unlocked, then the lock: the pick does nothing.
    paginas->setCurrentIndex(0);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    QListWidget *lista = parcela->findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(lista, nullptr);
    const int conLista = PulsaHastaLista(parcela, lista, [](int, long tipo) { return tipo == 5; });
    ASSERT_GT(conLista, 0);
    const QString texto = parcela->Campos().Texto(conLista);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), -1);
    lista->setCurrentRow(lista->count() - 1);
    emit lista->itemDoubleClicked(lista->currentItem());
    EXPECT_EQ(parcela->Campos().Texto(conLista), texto);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(modales.abiertas, QStringList());
}

// A key datum put in its field and left by a browse button, a page key or the
// toolbar's lock goes through the key rule: two operations of one type and
// day never get the same key.
TEST_F(PruebaVentana, ElDatoClaveSeCompruebaAlSalirDelRegistro)
{
    InstalaHojasRegistro();
    const std::vector<std::pair<const char *, std::function<void(frmMain *, frmHojaOperaciones *)>>> salidas{
        {"boton",
         [](frmMain *, frmHojaOperaciones *h) {
             QTest::mouseClick(h->Barra().Seleccionado() == 0 ? h->Barra().cmdAvance : h->Barra().cmdAtras,
                               Qt::LeftButton);
         }},
        {"repag",
         [](frmMain *, frmHojaOperaciones *h) {
             QTest::keyClick(h->Campos().Valor(1),
                             h->Barra().Seleccionado() == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
         }},
        {"bloqueo", [](frmMain *w, frmHojaOperaciones *) { w->ButtonClick(QStringLiteral("AbrirBD")); }},
    };
    for (const auto &[nombre, sale] : salidas) {
        frmMain *w = Abre();
        ASSERT_NE(w, nullptr);
        BDatos &bd = w->Bd();
        const ParcelaSeleccionada p = w->Seleccion();
        const QString donde = QStringLiteral(" FROM D_OPC WHERE CODIGOPT = '%1' AND CAMPAÑA = %2").arg(p.CodigoPT).arg(p.Anio);
        bd.Ejecutar(QStringLiteral("DELETE") + donde);
        for (int i = 0; i < 2; ++i) {
            ASSERT_GT(CreaRegistroDia(bd, 2, p.CodProvincia, p.CodTermino, p.Anio, p.Anio, p.CodParcela,
                                      QStringLiteral("LABOREO"), 100, false, QString(), QString()),
                      0);
            if (i == 0)
                bd.Ejecutar(QStringLiteral("UPDATE D_OPC SET DATOCLAVE = 'Poda', DATO1 = 'Poda'") + donde.mid(11));
        }
        w->TabClick(4);
        auto *h = dynamic_cast<frmHojaOperaciones *>(w->Hoja(2));
        ASSERT_NE(h, nullptr);
        h->Carga(w->Seleccion());
        ASSERT_EQ(h->Barra().Cuenta(), 2) << nombre;
        for (int i = 0; i < 2 && !h->Campos().Texto(1).isEmpty(); ++i)
            h->Barra().Selecciona(i);
        ASSERT_EQ(h->Campos().Texto(1), QString()) << nombre;
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), 1);
        LimpiaMensajes();
        QLineEdit *clave = h->Campos().Valor(1);
        clave->setFocus();
        // Put in the field without its acceptance (Enter, leaving it).
        clave->setText(QStringLiteral("Poda"));
        sale(w, h);
        EXPECT_EQ(FilasTexto(bd, QStringLiteral("SELECT DATOCLAVE, DATO1") + donde + QStringLiteral(" ORDER BY DATOCLAVE")),
                  (QStringList{QStringLiteral("---|~"), QStringLiteral("Poda|Poda")}))
            << nombre;
        EXPECT_TRUE(TextosMostrados().contains(LeeLiteral(QStringLiteral("MAINMSG06")))) << nombre;
        Cierra();
    }
}

// The area unit beside the treated area of the applications sheet: square
// metres for the vegetable crops.
TEST_F(PruebaVentana, LaUnidadDeSuperficieDeLaHojaDeAplicacionesSigueAlCultivo)
{
    Cierra();
    RecuerdaEjemplo(QStringLiteral("Horticolas"));
    InstalaHojasRegistro();
    frmMain::Mostrar(QStringLiteral("Horticolas"));
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    ASSERT_NE(w->Hoja(5), nullptr);
    const auto *ha = w->Hoja(5)->Widget()->findChild<QLabel *>(QStringLiteral("lblHa"));
    ASSERT_NE(ha, nullptr);
    EXPECT_EQ(ha->text(), QStringLiteral(" m²"));
}

// On the vegetable example: a new identification relabels the parcel combo's
// entry and the tree node when the field is left; a species picked from its
// list shows at once in the species label.
TEST_F(PruebaVentana, LaIdentificacionYLaEspecieNuevasSeVenEnLaVentana)
{
    using namespace Globales;
    Cierra();
    RecuerdaEjemplo(QStringLiteral("Horticolas"));
    InstalaHojasRegistro();
    frmMain::Mostrar(QStringLiteral("Horticolas"));
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    auto *parcela = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(parcela, nullptr);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    const ParcelaSeleccionada p = w->Seleccion();

    CierraModales modales;
    QLineEdit *identificacion = parcela->Campos().Valor(1);
    identificacion->setText(QStringLiteral("Huerta del Pozo"));
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(identificacion, &sale);
    const QString etiqueta = EtiquetaParcela(p.CodParcela, QStringLiteral("Huerta del Pozo"));
    EXPECT_EQ(w->cmbParcelas()->currentText(), etiqueta);
    QTreeWidgetItem *nodo = Nodo(w, QStringLiteral("k") + p.CodigoPT);
    ASSERT_NE(nodo, nullptr);
    EXPECT_EQ(nodo->text(0), etiqueta);

    ASSERT_GT(NoDatoEspecie, 0);
    const int pagina = parcela->Diseno().Pagina.at(size_t(NoDatoEspecie));
    parcela->TabStrip1()->setCurrentIndex(pagina - 1);
    QLineEdit *especie = parcela->Campos().Valor(NoDatoEspecie);
    ASSERT_TRUE(especie->isVisible());
    QTest::mouseClick(especie, Qt::LeftButton);
    QListWidget *lista = parcela->findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(lista && lista->isVisible());
    QListWidgetItem *otra = nullptr;
    for (int i = 0; i < lista->count() && !otra; ++i)
        if (!lista->item(i)->text().startsWith(u'(') && lista->item(i)->text() != especie->text())
            otra = lista->item(i);
    ASSERT_NE(otra, nullptr);
    lista->setCurrentItem(otra);
    Mensajes::Responde(Mensajes::vbNo);
    emit lista->itemDoubleClicked(otra);
    EXPECT_TRUE(modales.abiertas.isEmpty()) << qPrintable(modales.abiertas.join(u' '));
    EXPECT_EQ(especie->text(), otra->text());
    EXPECT_TRUE(w->lblSpp()->text().endsWith(otra->text())) << qPrintable(w->lblSpp()->text());
    Cierra();
}

// The applications sheet names the crop's area unit after "Superficie
// tratada": square metres in crops 9 and 10, hectares elsewhere.
TEST_F(PruebaVentana, LaSuperficieTratadaLlevaLaUnidadDelCultivo)
{
    for (const auto &[cultivo, unidad] : {std::pair{"Olivo", " Ha"}, std::pair{"FlorCortada", " m²"},
                                          std::pair{"Horticolas", " m²"}}) {
        const QString clave = QString::fromLatin1(cultivo);
        Cierra();
        if (clave != QLatin1String("Olivo"))
            RecuerdaEjemplo(clave);
        InstalaHojasRegistro();
        frmMain *w = Abre(clave);
        ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        w->show();
        int pestana = 0;
        for (int i = 0; i < w->tbsDatos()->count() && !pestana; ++i)
            if (w->tbsDatos()->tabData(i).toString().endsWith(u'5'))
                pestana = i + 1;
        ASSERT_GT(pestana, 0) << cultivo;
        w->TabClick(pestana);
        QWidget *hoja = w->Hoja(5)->Widget();
        ASSERT_TRUE(hoja->isVisible()) << cultivo;
        QLabel *titulo = nullptr;
        for (QLabel *l : hoja->findChildren<QLabel *>())
            if (l->isVisible() && l->text().trimmed() == QLatin1String("Superficie tratada"))
                titulo = l;
        ASSERT_NE(titulo, nullptr) << cultivo;
        auto *ha = hoja->findChild<QLabel *>(QStringLiteral("lblHa"));
        ASSERT_NE(ha, nullptr) << cultivo;
        EXPECT_TRUE(ha->isVisible()) << cultivo;
        EXPECT_EQ(ha->text(), QString::fromUtf8(unidad)) << cultivo;
        // On the caption's line, after its box.
        EXPECT_EQ(ha->y(), titulo->y()) << cultivo;
        EXPECT_GT(ha->x(), titulo->x() + titulo->width()) << cultivo;
    }
    Cierra();
}

// The dehesa example's pruning sheet offers the lists the crop ships for
// the kind of pruning, its intensity and what is done with the wood.
TEST_F(PruebaVentana, LaPodaDeLaDehesaOfreceLasListasDelCultivo)
{
    Cierra();
    QFile::remove(datos + QStringLiteral("/Dehes.mdb"));
    RecuerdaEjemplo(QStringLiteral("Dehesa"));
    InstalaHojasRegistro();
    frmMain *w = Abre(QStringLiteral("Dehesa"));
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    w->show();
    frmHojaOperaciones *h = OperacionesEnPestana(w, {{QStringLiteral("PODA"), 100}});
    ASSERT_NE(h, nullptr);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    const QStringList ordenes{QStringLiteral("(Sin dato - Borrar dato)"), QStringLiteral("(Añadir dato a lista)")};
    const struct {
        const char *dato;
        QStringList valores;
    } casos[] = {
        {"Tipo de poda",
         {"Desbrote", "Olivado", "Poda de formación", "Poda de mantenimiento", "Poda de producción",
          "Poda de regeneración", "Poda sanitaria"}},
        {"Intensidad", {"Intensa", "Ligera", "Media"}},
        {"Destino de los restos",
         {"Leña", "Quema autorizada", "Retirada de la parcela", "Triturado e incorporado al suelo"}},
    };
    for (const auto &c : casos) {
        int n = 0;
        for (int k : h->Campos().Valores())
            if (h->Campos().Valor(k)->isVisible() && h->Campos().Etiqueta(k)->text().trimmed() == QString::fromUtf8(c.dato))
                n = k;
        ASSERT_GT(n, 0) << c.dato;
        QTest::mouseClick(h->Campos().Valor(n), Qt::LeftButton);
        QListWidget *lista = h->lstOpc();
        ASSERT_TRUE(lista->isVisible()) << c.dato;
        QStringList entradas;
        for (int i = 0; i < lista->count(); ++i)
            entradas << lista->item(i)->text();
        EXPECT_EQ(entradas, ordenes + c.valores) << c.dato;
        QTest::keyClick(lista, Qt::Key_Escape);
    }
    Cierra();
}

// Typing into the pick list of an operation datum whose value list is empty:
// a list open to new values (dehesa "Tipo de poda", stone fruit "Apero
// utilizado") takes the typed value into the datum's list and the record; a
// fixed list ("Estado del terreno") says why not and keeps the datum as it was.
TEST_F(PruebaVentana, LoTecleadoEnUnaListaVaciaSeAnadeOSeDicePorQueNo)
{
    struct Caso {
        const char *cultivo, *tipo, *dato, *valor;
        bool anade;
    };
    for (const Caso &c : {Caso{"Dehesa", "PODA", "Tipo de poda", "Poda de formación", true},
                          Caso{"Melocoton", "LABOREO", "Apero utilizado", "Cultivador de muelles", true},
                          Caso{"Melocoton", "LABOREO", "Estado del terreno", "Helado", false}}) {
        const QString cultivo = QString::fromLatin1(c.cultivo), tipo = QString::fromLatin1(c.tipo);
        const std::string caso = std::string(c.cultivo) + " " + c.dato;
        Cierra();
        QFile::remove(datos + QLatin1Char('/') + cultivo.left(5) + QStringLiteral(".mdb"));
        const QString ruta = RecuerdaEjemplo(cultivo);
        InstalaHojasRegistro();
        frmMain *w = Abre(cultivo);
        ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        w->show();
        w->Bd().Ejecutar(QStringLiteral("DELETE FROM Z_DATOS_OPC WHERE TIPOOPC = '%1'").arg(tipo));
        frmHojaOperaciones *h = OperacionesEnPestana(w, {{tipo, 100}});
        ASSERT_NE(h, nullptr) << caso;
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), 1) << caso;
        int n = 0;
        for (int k : h->Campos().Valores())
            if (h->Campos().Valor(k)->isVisible() && h->Campos().Etiqueta(k)->text().trimmed() == QString::fromUtf8(c.dato))
                n = k;
        ASSERT_GT(n, 0) << caso;
        QLineEdit *campo = h->Campos().Valor(n);
        const QString antes = campo->text();
        QTest::mouseClick(campo, Qt::LeftButton);
        QListWidget *lista = h->lstOpc();
        ASSERT_TRUE(lista->isVisible()) << caso;
        LimpiaMensajes();
        // Each character as the keyboard sends it, accented ones too.
        for (const QChar ch : QString::fromUtf8(c.valor)) {
            QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(lista, &pulsa);
        }
        QTest::keyClick(lista, Qt::Key_Return);
        const QString valor = QString::fromUtf8(c.valor);
        const QString enLista = QStringLiteral("SELECT DESCDATO FROM Z_DATOS_OPC WHERE TIPOOPC = '%1' AND CODDATO = %2")
                                    .arg(tipo)
                                    .arg(n);
        if (c.anade) {
            EXPECT_EQ(TextosMostrados(), QStringList()) << caso;
            EXPECT_EQ(campo->text(), valor) << caso;
            EXPECT_FALSE(lista->isVisible()) << caso;
            // Locking saves the open record.
            w->ButtonClick(QStringLiteral("AbrirBD"));
            // Read back on a second connection.
            EXPECT_EQ(Filas(ruta, enLista), QStringList{valor}) << caso;
            EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT DATO%1 FROM D_OPC WHERE TIPOMUESTREO = '%2'").arg(n).arg(tipo)),
                      QStringList{valor})
                << caso;
        } else {
            const QStringList m = TextosMostrados();
            ASSERT_EQ(m.size(), 1) << caso;
            EXPECT_TRUE(m[0].contains(QStringLiteral("«Helado»")) && m[0].contains(QStringLiteral("no admite valores nuevos")))
                << qPrintable(m[0]);
            EXPECT_EQ(campo->text(), antes) << caso;
            EXPECT_TRUE(lista->isVisible()) << caso;
            w->ButtonClick(QStringLiteral("AbrirBD"));
            EXPECT_EQ(Filas(ruta, enLista), QStringList()) << caso;
        }
    }
    Cierra();
}

// "(Añadir dato a lista)" of a parcel value list opens the value-list
// editor the program installs.
TEST_F(PruebaVentana, AnadirDatoAListaAbreElEditorDeListas)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    auto *parcela = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(parcela, nullptr);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    QListWidget *lista = parcela->findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(lista, nullptr);
    CierraModales modales;
    QListWidgetItem *anadir = nullptr;
    for (int n : parcela->Campos().Valores()) {
        QLineEdit *e = parcela->Campos().Valor(n);
        if (!e->isVisible() || parcela->TipoEntradaDParc.size() <= size_t(n) || parcela->TipoEntradaDParc[size_t(n)] != 5)
            continue;
        QTest::mouseClick(e, Qt::LeftButton);
        anadir = lista->isVisible() ? lista->findItems(QStringLiteral("(Añadir dato a lista)"), Qt::MatchExactly).value(0)
                                    : nullptr;
        if (anadir)
            break;
    }
    ASSERT_NE(anadir, nullptr);
    lista->setCurrentItem(anadir);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(modales.abiertas, QStringList{QStringLiteral("frmOpenList")});
}

// PageUp and PageDown browse the records of the samplings sheet.
TEST_F(PruebaVentana, RePagYAvPagRecorrenLosMuestreos)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    BDatos &bd = w->Bd();
    const ParcelaSeleccionada p = w->Seleccion();
    for (short dia : {100, 110})
        CreaRegistroDia(bd, 3, p.CodProvincia, p.CodTermino, p.Anio, p.Anio, p.CodParcela,
                        FilasTexto(bd, QStringLiteral("SELECT TIPOMUESTREO FROM D_MUESTREOS")).value(0), dia, false,
                        QString(), QString());
    for (int t = 1; t <= w->tbsDatos()->count() && w->HojaActual() != 3; ++t)
        w->TabClick(t);
    ASSERT_EQ(w->HojaActual(), 3);
    auto *h = dynamic_cast<QWidget *>(w->Hoja(3));
    ASSERT_NE(h, nullptr);
    frmBarraRegistros *barra = h->findChild<frmBarraRegistros *>();
    ASSERT_NE(barra, nullptr);
    ASSERT_GT(barra->Cuenta(), 1);
    barra->Selecciona(1);
    QTest::keyClick(h, Qt::Key_PageUp);
    EXPECT_EQ(barra->Seleccionado(), 0);
    QTest::keyClick(h, Qt::Key_PageDown);
    EXPECT_EQ(barra->Seleccionado(), 1);
}

// The "Por Operacion" grid shows the records of the parcel chosen after it,
// none for a parcel without operations.
TEST_F(PruebaVentana, LaRejillaPorOperacionSigueALaParcelaElegida)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const ParcelaSeleccionada p = w->Seleccion();
    auto *h = OperacionesEnPestana(w, {{QStringLiteral("LABOREO"), 100}, {QStringLiteral("LABOREO"), 120}});
    ASSERT_NE(h, nullptr);
    h->Carga(w->Seleccion());
    auto *porOperacion = h->findChild<QRadioButton *>(QStringLiteral("optOpcModo2"));
    auto *rejilla = h->findChild<frmRejillaOPC *>(QStringLiteral("MSFOpc"));
    ASSERT_TRUE(porOperacion && rejilla);
    QTest::mouseClick(porOperacion, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(rejilla->isVisible());
    ASSERT_EQ(h->CodOpcPanel, QStringLiteral("LABOREO"));
    const int propias = rejilla->MSFOpc()->rowCount();
    EXPECT_EQ(propias, 2);

    ASSERT_GT(w->cmbParcelas()->count(), 1);
    const QString propia = w->cmbParcelas()->currentText();
    const QString otra = w->cmbParcelas()->itemText(w->cmbParcelas()->currentIndex() == 0 ? 1 : 0);
    Elige(w->cmbParcelas(), otra);
    ASSERT_NE(w->Seleccion().CodigoPT, p.CodigoPT);
    EXPECT_TRUE(rejilla->isVisible());
    EXPECT_EQ(rejilla->MSFOpc()->rowCount(), 0);

    Elige(w->cmbParcelas(), propia);
    EXPECT_EQ(rejilla->MSFOpc()->rowCount(), propias);
}

namespace {

// The enabled state of the controls of the program's missing windows.
QStringList Habilitados(frmMain *w)
{
    QStringList r;
    for (const char *m : {"mnuImpDatos"})
        if (w->Menu(QString::fromUtf8(m))->isEnabled())
            r << QString::fromUtf8(m);
    if (w->Boton(QStringLiteral("Imprimir"))->isEnabled())
        r << QStringLiteral("tlbImprimir");
    QWidget *muestreos = w->Hoja(3)->Widget();
    for (const char *b : {"cmdFichaRes1", "cmdFichaRes2"})
        if (muestreos->findChild<QPushButton *>(QString::fromUtf8(b))->isEnabled())
            r << QString::fromUtf8(b);
    for (int h : {2, 5})
        for (auto *b : w->Hoja(h)->Widget()->findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^cmdMult"))))
            if (b->isEnabled())
                r << b->objectName();
    if (w->Hoja(2)->Widget()->findChild<QPushButton *>(QStringLiteral("cmdTotalOpc"))->isEnabled())
        r << QStringLiteral("cmdTotalOpc");
    return r;
}

} // namespace

// With the program's windows installed, a control whose window does not
// exist yet is disabled on every sheet, locked or not; the unlock that
// enables the sheet's controls does not enable them.
TEST_F(PruebaVentana, LosControlesDeVentanasQueNoExistenEstanDeshabilitados)
{
    InstalaHojasRegistro();
    Ventanas().FichaResumen.Vaciar();
    Ventanas().OrdenTratamiento.Vaciar();
    Ventanas().CopiaParcelas.Vaciar();
    Ventanas().ImprimeDatosParcelas.Vaciar();
    Ventanas().ImprimeOperaciones.Vaciar();
    Ventanas().ExportaImprime.Vaciar();
    Ventanas().TotalesOperaciones.Vaciar();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    for (int t = 1; t <= w->tbsDatos()->count(); ++t) {
        w->TabClick(t);
        EXPECT_EQ(Habilitados(w), QStringList()) << "pestaña " << t;
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), 1);
        EXPECT_EQ(Habilitados(w), QStringList()) << "pestaña " << t << " desbloqueada";
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), -1);
    }
    // The print command run all the same opens nothing and keeps the marks.
    CierraModales modales;
    LimpiaMensajes();
    w->TabClick(1);
    w->Menu(QStringLiteral("mnuImpDatos"))->trigger();
    EXPECT_EQ(modales.abiertas, QStringList());
    EXPECT_EQ(TextosMostrados(), QStringList());
}

// A window installed in its slot enables its controls with no other change:
// the summary-card buttons open it on the current parcel with the open
// sampling's date, and "Imprimir ficha..." follows the sheet shown.
TEST_F(PruebaVentana, UnaVentanaInstaladaHabilitaSusControles)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    BDatos &bd = w->Bd();
    const ParcelaSeleccionada p = w->Seleccion();
    CreaRegistroDia(bd, 3, p.CodProvincia, p.CodTermino, p.Anio, p.Anio, p.CodParcela,
                    FilasTexto(bd, QStringLiteral("SELECT TIPOMUESTREO FROM D_MUESTREOS")).value(0), 100, false,
                    QString(), QString());
    QStringList porHoja;
    for (int t = 1; t <= w->tbsDatos()->count(); ++t) {
        w->TabClick(t);
        if (w->Menu(QStringLiteral("mnuImpDatos"))->isEnabled())
            porHoja << QString::number(w->HojaActual());
        EXPECT_EQ(w->Boton(QStringLiteral("Imprimir"))->isEnabled(), w->Menu(QStringLiteral("mnuImpDatos"))->isEnabled());
    }
    // Parcel data print the marked parcels, operations their sheet,
    // samplings the summary card, treatments their order (installed).
    porHoja.removeDuplicates();
    porHoja.sort();
    EXPECT_EQ(porHoja, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("5")}));

    for (int t = 1; t <= w->tbsDatos()->count() && w->HojaActual() != 3; ++t)
        w->TabClick(t);
    ASSERT_EQ(w->HojaActual(), 3);
    auto *boton = w->Hoja(3)->Widget()->findChild<QPushButton *>(QStringLiteral("cmdFichaRes1"));
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->isEnabled());
    frmBarraRegistros *barra = w->Hoja(3)->Widget()->findChild<frmBarraRegistros *>();
    const QString fecha = FechaDeDiaJes(p.Anio * 1000 + 100, 2);
    int entrada = -1;
    for (int i = 0; i < barra->Cuenta(); ++i)
        if (barra->Textos().value(i).contains(fecha.left(6)))
            entrada = i;
    ASSERT_GE(entrada, 0) << barra->Textos().join(' ').toStdString();
    barra->Selecciona(entrada);
    // Unlocked, the card locks first (the sheet is saved).
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_TRUE(boton->isEnabled());
    // The installed card, on the parcel and date of the sampling shown.
    QStringList abiertas;
    AlMostrarse<frmFichaRes> ficha;
    ficha.Siempre([&](frmFichaRes &f) {
        QString parcela;
        for (const QLabel *l : f.findChildren<QLabel *>())
            if (l->text() == ' ' + p.TextoParcela)
                parcela = p.TextoParcela;
        abiertas << parcela + '|' + f.lblFecha()->text().right(10);
        f.cmdSalir()->click();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_EQ(abiertas, QStringList{p.TextoParcela + '|' + fecha});
    EXPECT_FALSE(w->Comandos().Datos().RehacerFichaRes());
}

// The summary-card button opens the installed card on the current parcel,
// at the open sampling's date, built anew the first time.
TEST_F(PruebaVentana, LaFichaResumenInstaladaSeAbreDesdeSuBoton)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    for (int t = 1; t <= w->tbsDatos()->count() && w->HojaActual() != 3; ++t)
        w->TabClick(t);
    ASSERT_EQ(w->HojaActual(), 3);
    auto *boton = w->Hoja(3)->Widget()->findChild<QPushButton *>(QStringLiteral("cmdFichaRes1"));
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isEnabled());
    const QString fecha = w->Hoja(3)->FechaRegistro();
    const ParcelaSeleccionada p = w->Seleccion();
    QStringList vistas;
    AlAbrir([&](QDialog *d) {
        auto *f = qobject_cast<frmFichaRes *>(d);
        ASSERT_NE(f, nullptr);
        vistas << f->lblFecha()->text().right(10);
        EXPECT_GT(f->NumCeldas(), 1);
        EXPECT_EQ(f->Celda(1).tipo, 11);
        f->close();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(vistas, QStringList{fecha.isEmpty() ? vistas.value(0) : fecha});
    EXPECT_FALSE(w->Comandos().Datos().RehacerFichaRes());
    EXPECT_EQ(w->Seleccion().CodigoPT, p.CodigoPT);
}

// "Parc. asociada:" on the samplings sheet showing the associated parcel's
// samplings makes that parcel current and goes back to its own samplings.
TEST_F(PruebaVentana, ElEnlaceParcAsociadaLlevaALaParcelaAsociada)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Globales::CampoParcAsocMuestreo, QStringLiteral("DATO39"));
    const ParcelaSeleccionada p = w->Seleccion();
    const QStringList otra =
        FilasTexto(w->Bd(), QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, DATO1 FROM D_PARCELAS "
                                           "WHERE ANIO = %1 AND CODIGOPT <> '%2' ORDER BY CODIGOPT")
                                .arg(p.Anio)
                                .arg(p.CodigoPT))
            .value(0)
            .split(QLatin1Char('|'));
    ASSERT_EQ(otra.size(), 4);
    const QString asociada = otra[3].leftJustified(21, QLatin1Char(' '), true) + otra[0] + QLatin1Char('-') + otra[1]
                             + QLatin1Char('-') + otra[2];
    w->Bd().Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET DATO39 = '%1' WHERE CODIGOPT = '%2' AND ANIO = %3")
                         .arg(asociada, p.CodigoPT)
                         .arg(p.Anio));
    w->RecargaParcela();
    for (int t = 1; t <= w->tbsDatos()->count() && w->HojaActual() != 3; ++t)
        w->TabClick(t);
    ASSERT_EQ(w->HojaActual(), 3);
    QWidget *hoja = w->Hoja(3)->Widget();
    auto *casilla = hoja->findChild<QCheckBox *>(QStringLiteral("chkParcAsoc"));
    ASSERT_NE(casilla, nullptr);
    QTest::mouseClick(casilla, Qt::LeftButton);
    ASSERT_TRUE(casilla->isChecked());
    auto *enlace = hoja->findChild<QLabel *>(QStringLiteral("lblLinkPasoc"));
    ASSERT_NE(enlace, nullptr);
    ASSERT_TRUE(enlace->isVisible());
    LimpiaMensajes();
    QTest::mouseClick(enlace, Qt::LeftButton);
    EXPECT_EQ(TextosMostrados(), QStringList());
    EXPECT_EQ(w->Seleccion().CodParcela, otra[2]);
    EXPECT_EQ(w->Seleccion().CodProvincia, otra[0]);
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_FALSE(enlace->isVisible());
}

// A click on an agenda datum of the parcel sheet shows the agenda's entities
// beside the field with the field's own entity chosen; Enter on another one
// writes it into the field.
TEST_F(PruebaVentana, LaListaDeAgendaMuestraLasEntidadesYEscribeLaElegida)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->showNormal();
    w->resize(1366, 768);
    auto *parcela = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(parcela, nullptr);
    w->ButtonClick(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    QTreeWidget *agenda = parcela->findChild<QTreeWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(agenda, nullptr);
    CierraModales modales;
    const int campo = PulsaHastaLista(parcela, agenda, [parcela](int n, long tipo) {
        return tipo > 400 && tipo < 500 && !parcela->Campos().Texto(n).trimmed().isEmpty();
    });
    ASSERT_GT(campo, 0);
    const QString antes = parcela->Campos().Texto(campo);
    ASSERT_NE(agenda->currentItem(), nullptr);
    EXPECT_EQ(agenda->currentItem()->text(0).compare(antes, Qt::CaseInsensitive), 0);
    // Names are shown whole beside their tax numbers.
    const QFontMetrics medida(agenda->font());
    EXPECT_GE(agenda->columnWidth(0), medida.horizontalAdvance(antes));
    EXPECT_LE(agenda->columnWidth(0) + agenda->columnWidth(1), agenda->viewport()->width() + 1);
    GuardaCaptura(w, QStringLiteral("frmmain_agenda.png"));

    // Another entity of the list (not a command row "K0", "K1", "K3").
    const QStringList ordenes{QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("K3")};
    QTreeWidgetItem *otra = nullptr;
    for (int i = 0; i < agenda->topLevelItemCount() && !otra; ++i) {
        QTreeWidgetItem *f = agenda->topLevelItem(i);
        if (!ordenes.contains(f->data(0, Qt::UserRole).toString()) && f != agenda->currentItem())
            otra = f;
    }
    ASSERT_NE(otra, nullptr);
    const QString elegida = otra->text(0);
    agenda->setCurrentItem(otra);
    Mensajes::Responde(Mensajes::vbNo);
    QTest::keyClick(agenda, Qt::Key_Return);
    EXPECT_EQ(parcela->Campos().Texto(campo), elegida);
    EXPECT_FALSE(agenda->isVisible());
    EXPECT_EQ(modales.abiertas, QStringList());
}

// The copy buttons of the operations and applications sheets open the
// installed copy window on the record shown; the operation is saved first
// (the unlocked sheet is locked while the window is open, then unlocked).
TEST_F(PruebaVentana, LosBotonesDeCopiaAParcelasCopianLaFichaAbierta)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const ParcelaSeleccionada p = w->Seleccion();
    struct Caso {
        int hoja;
        const char *boton, *titulo, *tipos;
    };
    for (const Caso &c : {Caso{5, "cmdMultAplic", "Copiar ficha Aplicación", "TIPOMUESTREO LIKE 'TRAT*'"},
                          Caso{2, "cmdMultOpc", "Copiar ficha Operación", "TIPOMUESTREO NOT LIKE 'TRAT*'"}}) {
        SCOPED_TRACE(c.boton);
        for (int t = 1; t <= w->tbsDatos()->count() && w->HojaActual() != c.hoja; ++t)
            w->TabClick(t);
        ASSERT_EQ(w->HojaActual(), c.hoja);
        auto *boton = w->Hoja(c.hoja)->Widget()->findChild<QToolButton *>(QString::fromUtf8(c.boton));
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(boton->isEnabled());
        frmBarraRegistros *barra = w->Hoja(c.hoja)->Widget()->findChild<frmBarraRegistros *>();
        ASSERT_GE(barra->Seleccionado(), 0);
        const bool desbloquea = c.hoja == 2;
        if (desbloquea) {
            w->ButtonClick(QStringLiteral("AbrirBD"));
            ASSERT_EQ(w->EstadoBloqueo(), 1);
        }
        QString destino;
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmCopiaOpc *>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(w->EstadoBloqueo(), -1);
            QListWidget *l = f->lstParcelas();
            for (int i = 0; i < l->count() && destino.isEmpty(); ++i)
                if (!l->item(i)->text().contains(p.CodParcela)) {
                    l->item(i)->setCheckState(Qt::Checked);
                    destino = QRegularExpression(QStringLiteral("\\d{3}-\\d{5}-\\d{2}-\\d{2}"))
                                  .match(l->item(i)->text())
                                  .captured();
                }
            f->cmdTerminar()->click();
        });
        LimpiaMensajes();
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_FALSE(destino.isEmpty());
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Operación copiada en las parcelas seleccionadas")});
        EXPECT_EQ(w->EstadoBloqueo(), desbloquea ? 1 : -1);
        const QString dia = w->Hoja(c.hoja)->TextoRegistro();
        EXPECT_FALSE(FilasTexto(w->Bd(), QStringLiteral("SELECT DIAJUL FROM D_OPC WHERE CODPARCELA = '") + destino
                                             + QStringLiteral("' AND CAMPAÑA = ") + QString::number(p.Anio)
                                             + QStringLiteral(" AND ") + QString::fromUtf8(c.tipos)
                                             + QStringLiteral(" AND DIAJUL IN (SELECT DIAJUL FROM D_OPC WHERE "
                                                              "CODIGOPT = '")
                                             + p.CodigoPT + QStringLiteral("')"))
                         .isEmpty())
            << dia.toStdString();
        if (desbloquea)
            w->ButtonClick(QStringLiteral("AbrirBD"));
    }
}

// "Imprimir varias ordenes" follows its own window's slot, the other order
// items the order preview's.
TEST_F(PruebaVentana, ImprimirVariasOrdenesSigueASuVentana)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QAction *varias = w->findChild<QAction *>(QStringLiteral("mnuIOrden4"));
    QAction *una = w->findChild<QAction *>(QStringLiteral("mnuIOrden1"));
    ASSERT_TRUE(varias && una);
    EXPECT_TRUE(varias->isEnabled());
    Ventanas().VariasOrdenes.Vaciar();
    ReleeDisponibles(w);
    EXPECT_FALSE(varias->isEnabled());
    EXPECT_TRUE(una->isEnabled());
}

// The parcel sheet's two new-campaign buttons, at its foot, open what the
// toolbar's drop-down opens: the wizard on the current parcel, and the
// window of a campaign for a group of parcels.
TEST_F(PruebaVentana, LaHojaDeParcelaAbreLasCampaniasNuevas)
{
    QList<short> asistente;
    QList<short> grupo;
    Ventanas().AsistenteNuevaParcela = [&](BDatos &, DatosNuevaParcela &d) {
        asistente << d.Mode;
        return short(0);
    };
    Ventanas().MultiParcelas = [&](BDatos &, short &modo, const QString &, const QString &, const QString &,
                                   const QString &, const QString &, const QString &) {
        grupo << modo;
        return short(0);
    };
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    auto *parcela = dynamic_cast<frmHojaParcela *>(w->Hoja(1));
    ASSERT_NE(parcela, nullptr);
    const QStringList textos{QStringLiteral("Nueva campaña para esta parcela"),
                             QStringLiteral("Nueva campaña grupo parcelas")};
    for (int i = 1; i <= 2; ++i) {
        auto *b = parcela->findChild<QPushButton *>(QStringLiteral("cmdNewCampParc_%1").arg(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), textos.at(i - 1));
        EXPECT_TRUE(b->isVisibleTo(w));
        EXPECT_TRUE(parcela->rect().contains(b->geometry()));
        b->click();
    }
    EXPECT_EQ(asistente, QList<short>{2});
    EXPECT_EQ(grupo, QList<short>{1});
}
