// The working window on the examples of several crops, placed on a
// 1366x900 screen: on every sheet, every page of the parcel sheet and every
// kind of record, of a parcel without analyses and of one with them, and on
// every record of parcels unlocked for editing, no caption is cut, no shown
// control lies outside the sheet's visible area and none covers another.
// With PARVEL_CAPTURAS set to a folder, a picture of each goes there.

#include "mensajesmostrados.h"
#include "capturas.h"
#include "pruebaventana.h"
#include "revisionventana.h"
#include "solapes.h"

#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaanalisis.h"
#include "sheets/frmhojaaplicaciones.h"
#include "sheets/frmhojamuestreos.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojaparcela.h"
#include "sheets/frmhojasregistro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace {

// Shown widgets of a sheet at every depth, with their rectangle in the
// sheet's coordinates.
QList<QPair<QWidget *, QRect>> Visibles(QWidget *hoja)
{
    QList<QPair<QWidget *, QRect>> r;
    for (QWidget *w : hoja->findChildren<QWidget *>())
        if (w->isVisibleTo(hoja) && w->width() > 0 && w->height() > 0 && !w->isWindow())
            r.append({w, QRect(w->mapTo(hoja, QPoint(0, 0)), w->size())});
    return r;
}

std::string Describe(const QWidget *w, const QRect &g)
{
    return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " \""
           + (qobject_cast<const QLabel *>(w)         ? qobject_cast<const QLabel *>(w)->text().toStdString()
              : qobject_cast<const QAbstractButton *>(w) ? qobject_cast<const QAbstractButton *>(w)->text().toStdString()
              : qobject_cast<const QLineEdit *>(w)       ? qobject_cast<const QLineEdit *>(w)->text().toStdString()
                                                         : std::string())
           + "\" " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x"
           + std::to_string(g.height());
}

// Text wider than its control.
bool Cortado(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return EtiquetaCortada(l);
    // A datum's box that only shows its value (a click opens its list or
    // card) shows it whole. A number shows in a box typed in: all its text
    // fits, or the box shows its end (the number after its alignment blanks)
    // and the number fits. Longer texts typed in scroll in their boxes.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly() && e->objectName().startsWith(u"valor"))
        return e->fontMetrics().horizontalAdvance(e->text().trimmed()) > e->width() - 8;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString numero = e->text().trimmed();
        bool es = false;
        QString(numero).replace(u',', u'.').toDouble(&es);
        if (!es)
            return false;
        const QFontMetrics m = e->fontMetrics();
        const int hueco = e->width() - 8;
        return m.horizontalAdvance(e->text()) > hueco
               && (e->cursorPosition() != e->text().size() || m.horizontalAdvance(numero) > hueco);
    }
    auto *b = qobject_cast<QAbstractButton *>(w);
    if (!b || b->text().isEmpty())
        return false;
    // Radio buttons and check boxes with their mark; push and tool buttons
    // with a small margin.
    if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w))
        return b->sizeHint().width() > b->width();
    const int texto = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
    return texto + (b->icon().isNull() ? 4 : b->iconSize().width() + 8) > b->width();
}

void Comprueba(QWidget *hoja, const QRect &visible, const std::string &donde)
{
    const auto ws = Visibles(hoja);
    for (const auto &[w, g] : ws) {
        EXPECT_TRUE(visible.contains(g)) << donde << ": fuera de la hoja " << Describe(w, g);
        EXPECT_FALSE(Cortado(w)) << donde << ": texto cortado " << Describe(w, g);
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w))
            for (const QString &c : CeldasCortadas(v))
                ADD_FAILURE() << donde << ": celda cortada " << c.toStdString();
    }
    // Siblings at every depth, the sheet's own children among them.
    const auto enHoja = [hoja](const QWidget *w) { return QRect(w->mapTo(hoja, QPoint(0, 0)), w->size()); };
    QList<const QWidget *> padres{hoja};
    for (const auto &[w, g] : ws)
        padres << w;
    for (const QWidget *padre : padres)
        for (const auto &[a, b] : Solapes(padre, hoja))
            ADD_FAILURE() << donde << ": " << Describe(a, enHoja(a)) << " / " << Describe(b, enHoja(b));
}

class CapturasCultivos : public PruebaVentana, public ::testing::WithParamInterface<const char *>
{
protected:
    // The parcel bar and the sheets.
    static void CapturaHojas(frmMain *w, const QString &nombre)
    {
        QRect zona;
        for (const char *nombreZona : {"fraParcela", "marcoHojas"})
            if (const QWidget *z = w->findChild<QWidget *>(QLatin1String(nombreZona)))
                zona |= QRect(z->mapTo(w, QPoint(0, 0)), z->size());
        const QPixmap foto = w->grab(zona);
        EXPECT_FALSE(foto.isNull()) << qPrintable(nombre);
        GuardaCaptura(foto, nombre);
    }

    // Opens the group nodes not yet filled, as the user does, until the
    // parcel's node shows, and clicks it; with a campaign, chooses it in the
    // parcel bar.
    static void VaAParcela(frmMain *w, const QString &codigo, int anio = 0)
    {
        const QString clave = QStringLiteral("k") + codigo;
        for (int vuelta = 0; vuelta < 3 && !Nodo(w, clave); ++vuelta) {
            QList<QTreeWidgetItem *> grupos;
            for (QTreeWidgetItemIterator it(w->trvParcelas()); *it; ++it)
                if (!(*it)->data(0, Qt::UserRole).toString().startsWith(u'k') && (*it)->childCount() == 0)
                    grupos << *it;
            for (QTreeWidgetItem *g : grupos)
                if (!Nodo(w, clave))
                    Pulsa(w->trvParcelas(), g);
        }
        QTreeWidgetItem *n = Nodo(w, clave);
        ASSERT_NE(n, nullptr) << qPrintable(clave);
        Pulsa(w->trvParcelas(), n);
        QApplication::processEvents();
        if (anio > 0 && !CodigoActual(w).endsWith(QString::number(anio))) {
            Elige(w->cmbAnios(), QString::number(anio));
            QApplication::processEvents();
        }
        ASSERT_TRUE(CodigoActual(w).startsWith(codigo)) << qPrintable(CodigoActual(w));
        if (anio > 0) {
            ASSERT_EQ(CodigoActual(w), codigo + QLatin1Char('|') + QString::number(anio));
        }
    }

    // Every sheet of the current parcel, every page of the parcel sheet and a
    // record of each kind, checked and captured; editando: every record, each
    // sheet unlocked for editing. The number of states seen.
    int Recorre(frmMain *w, const QString &prefijo, bool editando = false)
    {
        auto *pila = w->findChild<QStackedWidget *>(QStringLiteral("pilaHojas"));
        QWidget *barraParcela = w->findChild<QWidget *>(QStringLiteral("fraParcela"));
        EXPECT_NE(pila, nullptr);
        EXPECT_NE(barraParcela, nullptr);
        if (!pila || !barraParcela)
            return 0;
        int capturas = 0;
        for (int pestana = 1; pestana <= w->tbsDatos()->count(); ++pestana) {
            // A change of tab or record may lock the database (opening the
            // " SIN MUESTREOS " entry of a type without samplings does):
            // unlocked again as the user does.
            const auto desbloquea = [&] {
                QApplication::processEvents();
                if (editando && !w->Desbloqueada()) {
                    w->Desbloquea();
                    QApplication::processEvents();
                }
            };
            w->TabClick(pestana);
            desbloquea();
            const int clase = w->tbsDatos()->tabData(pestana - 1).toString().right(1).toInt();
            HojaDatos *h = w->Hoja(clase);
            if (!h || !h->Widget() || !pila->isVisible())
                continue;
            QWidget *hoja = h->Widget();
            // What of the sheet shows inside the window.
            const QRect visible = QRect(hoja->mapFrom(w, pila->mapTo(w, QPoint(0, 0))), pila->size())
                                      .intersected(QRect(hoja->mapFrom(w, QPoint(0, 0)), w->size()));
            const std::string base = prefijo.toStdString() + " pestaña " + std::to_string(pestana);
            const QString nombre = prefijo + QStringLiteral("_pestana%1").arg(pestana);
            auto *analisis = dynamic_cast<frmHojaAnalisis *>(h);
            // One state: checked and captured.
            const auto estado = [&](const QString &sufijo) {
                desbloquea();
                const std::string donde = base + " " + sufijo.toStdString();
                if (editando) {
                    EXPECT_TRUE(w->Desbloqueada()) << donde << qPrintable(TextosMostrados().join(u'/'));
                }
                Comprueba(hoja, visible, donde);
                Comprueba(barraParcela, barraParcela->rect(), base + " barra de la parcela");
                // Every header box of the analyses sheet shown with its caption,
                // an analysis open or not.
                for (int k = 1; analisis && k <= 8; ++k) {
                    if (!analisis->Campo(u'B', k)->isVisibleTo(hoja))
                        continue;
                    QLabel *l = analisis->EtiquetaCabecera(k);
                    EXPECT_TRUE(l && l->isVisibleTo(hoja) && !l->text().trimmed().isEmpty())
                        << donde << ": la casilla de cabecera " << k << " no tiene título";
                    // In the sheet's own letter, none made smaller to fit.
                    if (l) {
                        EXPECT_EQ(l->font().pointSizeF(), hoja->font().pointSizeF())
                            << donde << ": " << l->text().toStdString();
                    }
                }
                CapturaHojas(w, nombre + (sufijo.isEmpty() ? QString() : QLatin1Char('_') + sufijo));
                ++capturas;
            };
            frmBarraRegistros *barra = nullptr;
            std::function<QString()> tipo = [] { return QString(); };
            if (auto *p = dynamic_cast<frmHojaParcela *>(h)) {
                for (int i = 0; i < p->TabStrip1()->count(); ++i) {
                    p->TabStrip1()->setCurrentIndex(i);
                    estado(QStringLiteral("p%1").arg(i + 1));
                }
                continue;
            }
            if (auto *o = dynamic_cast<frmHojaOperaciones *>(h)) {
                barra = &o->Barra();
                tipo = [o] { return o->TipoHoja; };
            } else if (auto *m = dynamic_cast<frmHojaMuestreos *>(h)) {
                barra = m->Barra();
                tipo = [m] { return m->Tipo(); };
            }
            else if (analisis)
                barra = analisis->Barra();
            else if (auto *t = dynamic_cast<frmHojaAplicaciones *>(h))
                barra = &t->Barra();
            // A record of each kind; the samplings sheet lists one type at a time.
            QSet<QString> vistos;
            if (barra)
                registrosVistos[hoja->metaObject()->className()] += barra->Cuenta();
            const auto registros = [&] {
                if (!barra || barra->Cuenta() == 0) {
                    estado(tipo());
                    return;
                }
                for (int i = 0; i < barra->Cuenta(); ++i) {
                    barra->Selecciona(i);
                    const QString t = tipo();
                    if (vistos.contains(t) && !editando)
                        continue;
                    vistos.insert(t);
                    estado(t.isEmpty() || editando ? QString::number(i + 1) + t : t);
                }
            };
            if (auto *m = dynamic_cast<frmHojaMuestreos *>(h)) {
                for (int i = 1; i <= 24; ++i)
                    if (QRadioButton *o = m->Opcion(i); o && o->isVisibleTo(hoja) && !o->text().isEmpty()) {
                        m->EligeTipo(i);
                        QApplication::processEvents();
                        // Choosing a type leaves the lock as it was.
                        if (editando) {
                            EXPECT_TRUE(w->Desbloqueada()) << base << " " << qPrintable(o->text());
                        }
                        registros();
                    }
            } else {
                registros();
            }
        }
        return capturas;
    }
    // Records listed by each sheet class in the sheets walked.
    QMap<QString, int> registrosVistos;

    // The crop's window on its example, placed on a 1366x900 screen.
    frmMain *AbreEjemplo(const QString &cultivo, QString &ruta)
    {
        Cierra();
        // The olive example is the fixture's database already.
        ruta = cultivo == QLatin1String("Olivo") ? bdUsuario : RecuerdaEjemplo(cultivo);
        InstalaHojasRegistro();
        frmMain::Mostrar(cultivo);
        QApplication::processEvents();
        frmMain *w = frmMain::Instancia();
        EXPECT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        if (!w)
            return nullptr;
        w->showNormal();
        w->ColocaEnPantalla(QRect(0, 0, 1366, 900));
        QApplication::processEvents();
        return w;
    }
};

TEST_P(CapturasCultivos, LasHojasSeVenEnterasYSinSolapes)
{
    const QString cultivo = QString::fromLatin1(GetParam());
    QString ruta;
    frmMain *w = AbreEjemplo(cultivo, ruta);
    ASSERT_NE(w, nullptr);
    const QStringList analizadas = Filas(ruta, QStringLiteral("SELECT CODIGOPT FROM D_ANALISIS ORDER BY DIAJES DESC"));
    int capturas = 0;
    // First a parcel without analyses, before any analysis has set the
    // header captions: the analyses sheet shows its empty header.
    const QStringList parcelas = Filas(ruta, QStringLiteral("SELECT DISTINCT CODIGOPT FROM D_PARCELAS ORDER BY CODIGOPT"));
    const auto sin = std::find_if(parcelas.begin(), parcelas.end(), [&](const QString &p) { return !analizadas.contains(p); });
    if (sin != parcelas.end()) {
        VaAParcela(w, *sin);
        if (HasFatalFailure())
            return;
        auto *a = dynamic_cast<frmHojaAnalisis *>(w->Hoja(4));
        ASSERT_NE(a, nullptr);
        capturas += Recorre(w, cultivo + QStringLiteral("_sin_analisis"));
        EXPECT_EQ(a->Barra()->Cuenta(), 0) << qPrintable(CodigoActual(w));
        EXPECT_TRUE(a->Campo(u'B', 1)->isVisibleTo(a)) << "la cabecera vacía se muestra";
        EXPECT_FALSE(a->Campo(u'V', 1)->isVisibleTo(a)) << "sin análisis no hay casillas de valores";
    }
    // A parcel with analyses, so that every sheet shows a record.
    if (!analizadas.isEmpty()) {
        VaAParcela(w, analizadas.first());
        if (HasFatalFailure())
            return;
    }
    capturas += Recorre(w, cultivo);
    EXPECT_GT(capturas, 5);
    Cierra();
}

INSTANTIATE_TEST_SUITE_P(Ejemplos, CapturasCultivos, ::testing::Values("Olivo", "Vid", "Patata", "Horticolas", "Otros", "Dehesa"),
                         [](const auto &info) { return std::string(info.param); });

// Parcel-campaigns with many records, unlocked for editing as the user
// edits them: every record of the operations and applications sheets.
struct CasoEdicion {
    const char *cultivo;
    const char *parcela;  // nullptr: the parcel-campaign with most treatments
    int anio;
};

class CapturasEdicion : public CapturasCultivos
{
};

TEST_F(CapturasEdicion, LasHojasDesbloqueadasSeVenEnterasEnCadaRegistro)
{
    const CasoEdicion casos[] = {
        {"Olivo", "23-009-003-00089-01-00", 2024},
        {"Patata", nullptr, 0},
    };
    for (const CasoEdicion &c : casos) {
        const QString cultivo = QString::fromLatin1(c.cultivo);
        SCOPED_TRACE(c.cultivo);
        QString ruta;
        frmMain *w = AbreEjemplo(cultivo, ruta);
        ASSERT_NE(w, nullptr);
        QString codigo = c.parcela ? QString::fromLatin1(c.parcela) : QString();
        int anio = c.anio;
        if (codigo.isEmpty()) {
            const QStringList f = Filas(ruta, QStringLiteral("SELECT CODIGOPT, CAMPAÑA FROM D_OPC WHERE TIPOMUESTREO = "
                                                             "'TRATFA0' GROUP BY CODIGOPT, CAMPAÑA ORDER BY COUNT(*) DESC"));
            ASSERT_FALSE(f.isEmpty());
            codigo = f.first().section(QLatin1Char('|'), 0, 0);
            anio = f.first().section(QLatin1Char('|'), 1, 1).toInt();
        }
        VaAParcela(w, codigo, anio);
        if (HasFatalFailure())
            return;
        w->Desbloquea();
        QApplication::processEvents();
        ASSERT_TRUE(w->Desbloqueada());
        registrosVistos.clear();
        EXPECT_GT(Recorre(w, cultivo + QStringLiteral("_edicion"), true), 5);
        EXPECT_GT(registrosVistos.value(QStringLiteral("frmHojaOperaciones")), 0);
        EXPECT_GT(registrosVistos.value(QStringLiteral("frmHojaAplicaciones")), 0);
        // The analyses header takes typing only while an analysis is open
        // (the olive campaign has none, the potato one has one).
        for (int pestana = 1; pestana <= w->tbsDatos()->count(); ++pestana)
            if (w->tbsDatos()->tabData(pestana - 1).toString().endsWith(u'4'))
                w->TabClick(pestana);
        QApplication::processEvents();
        auto *a = dynamic_cast<frmHojaAnalisis *>(w->Hoja(4));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(w->Desbloqueada());
        EXPECT_EQ(a->Campo(u'B', 1)->isEnabled(), a->Barra()->Cuenta() > 0) << a->Barra()->Cuenta();
        Cierra();
    }
}

// The other-crops database keeps no samplings: its sampling tab says so in
// place of the sheet, and the other tabs show their sheets again.
class CapturasOtros : public CapturasCultivos
{
};

TEST_F(CapturasOtros, LaPestanaDeMuestreosDiceQueNoLosHay)
{
    QString ruta;
    frmMain *w = AbreEjemplo(QStringLiteral("Otros"), ruta);
    ASSERT_NE(w, nullptr);
    auto *pila = w->findChild<QStackedWidget *>(QStringLiteral("pilaHojas"));
    ASSERT_NE(pila, nullptr);
    QLabel *aviso = w->lblSinMuestreos();
    ASSERT_NE(aviso, nullptr);
    EXPECT_FALSE(aviso->isVisible());
    for (int pestana = 1; pestana <= w->tbsDatos()->count(); ++pestana) {
        w->TabClick(pestana);
        QApplication::processEvents();
        const bool muestreos = w->tbsDatos()->tabText(pestana - 1) == QLatin1String("Datos Muestreos");
        EXPECT_EQ(aviso->isVisible(), muestreos) << pestana;
        EXPECT_EQ(pila->isVisible(), !muestreos) << pestana;
        if (!muestreos)
            continue;
        EXPECT_EQ(aviso->text(), QStringLiteral("En Otros cultivos no se registran muestreos: se anotan en la base de "
                                                "datos de cada cultivo."));
        EXPECT_EQ(aviso->geometry(), pila->geometry());
        EXPECT_GE(aviso->height(), aviso->heightForWidth(aviso->width()));
        CapturaHojas(w, QStringLiteral("Otros_sin_muestreos"));
    }
    Cierra();
}

} // namespace
