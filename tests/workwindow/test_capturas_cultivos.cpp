// The working window on the examples of several crops, placed on a
// 1366x900 screen: on every sheet, every page of the parcel sheet and every
// kind of record, no caption is cut, no shown control lies outside the
// sheet's visible area and none covers another. With PARVEL_CAPTURAS set to
// a folder, a picture of each goes there.

#include "capturas.h"
#include "pruebaventana.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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
    if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->textFormat() != Qt::RichText
                                              && !Qt::mightBeRichText(l->text()))
        return l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width();
    // A number shows in its box: all its text fits, or the box shows its end
    // (the number after its alignment blanks) and the number fits. Longer
    // texts scroll in their boxes.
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
        GuardaCaptura(w, nombre, zona);
    }
};

TEST_P(CapturasCultivos, LasHojasSeVenEnterasYSinSolapes)
{
    const QString cultivo = QString::fromLatin1(GetParam());
    Cierra();
    // The olive example is the fixture's database already.
    const QString ruta = cultivo == QLatin1String("Olivo") ? bdUsuario : RecuerdaEjemplo(cultivo);
    const QStringList analizadas = Filas(ruta, QStringLiteral("SELECT CODIGOPT FROM D_ANALISIS ORDER BY DIAJES DESC"));
    InstalaHojasRegistro();
    frmMain::Mostrar(cultivo);
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(Textos().join(QStringLiteral(" / ")));
    w->showNormal();
    w->ColocaEnPantalla(QRect(0, 0, 1366, 900));
    QApplication::processEvents();
    // A parcel with analyses, so that every sheet shows a record: the group
    // nodes not yet filled are opened as the user does until it shows.
    if (!analizadas.isEmpty()) {
        const QString clave = QStringLiteral("k") + analizadas.first();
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
        ASSERT_TRUE(CodigoActual(w).startsWith(analizadas.first())) << qPrintable(CodigoActual(w));
    }
    auto *pila = w->findChild<QStackedWidget *>(QStringLiteral("pilaHojas"));
    ASSERT_NE(pila, nullptr);
    QWidget *barraParcela = w->findChild<QWidget *>(QStringLiteral("fraParcela"));
    ASSERT_NE(barraParcela, nullptr);
    int capturas = 0;
    for (int pestana = 1; pestana <= w->tbsDatos()->count(); ++pestana) {
        w->TabClick(pestana);
        QApplication::processEvents();
        const int clase = w->tbsDatos()->tabData(pestana - 1).toString().right(1).toInt();
        HojaDatos *h = w->Hoja(clase);
        if (!h || !h->Widget() || !pila->isVisible())
            continue;
        QWidget *hoja = h->Widget();
        // What of the sheet shows inside the window.
        const QRect visible = QRect(hoja->mapFrom(w, pila->mapTo(w, QPoint(0, 0))), pila->size())
                                  .intersected(QRect(hoja->mapFrom(w, QPoint(0, 0)), w->size()));
        const std::string base = cultivo.toStdString() + " pestaña " + std::to_string(pestana);
        const QString nombre = cultivo + QStringLiteral("_pestana%1").arg(pestana);
        // One state: checked and captured.
        const auto estado = [&](const QString &sufijo) {
            QApplication::processEvents();
            Comprueba(hoja, visible, base + " " + sufijo.toStdString());
            Comprueba(barraParcela, barraParcela->rect(), base + " barra de la parcela");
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
        else if (auto *a = dynamic_cast<frmHojaAnalisis *>(h))
            barra = a->Barra();
        else if (auto *t = dynamic_cast<frmHojaAplicaciones *>(h))
            barra = &t->Barra();
        // A record of each kind; the samplings sheet lists one type at a time.
        QSet<QString> vistos;
        const auto registros = [&] {
            if (!barra || barra->Cuenta() == 0) {
                estado(tipo());
                return;
            }
            for (int i = 0; i < barra->Cuenta(); ++i) {
                barra->Selecciona(i);
                const QString t = tipo();
                if (vistos.contains(t))
                    continue;
                vistos.insert(t);
                estado(t.isEmpty() ? QString::number(i + 1) : t);
            }
        };
        if (auto *m = dynamic_cast<frmHojaMuestreos *>(h)) {
            for (int i = 1; i <= 24; ++i)
                if (QRadioButton *o = m->Opcion(i); o && o->isVisibleTo(hoja) && !o->text().isEmpty()) {
                    m->EligeTipo(i);
                    registros();
                }
        } else {
            registros();
        }
    }
    EXPECT_GT(capturas, 5);
    Cierra();
}

INSTANTIATE_TEST_SUITE_P(Ejemplos, CapturasCultivos, ::testing::Values("Olivo", "Vid", "Patata", "Horticolas", "Otros"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
