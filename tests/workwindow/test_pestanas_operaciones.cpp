// The operations sheet as the working window installs it, under its two
// tabs "Operaciones" and "Otras", and its "Resumen" button.

#include "capturas.h"
#include "pruebaventana.h"

#include "core/constantes.h"
#include "dialogs/frmnuevafecha.h"
#include "dialogs/frmtotalopc.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaoperaciones.h"
#include "sheets/frmhojasregistro.h"
#include "sheets/frmrejillaopc.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <functional>

namespace {

// The captions of the type options the sheet shows.
QStringList OpcionesVisibles(frmHojaOperaciones *h)
{
    QStringList r;
    for (const OpcionTipoOPC &o : h->Opciones())
        if (!h->optOpc(o.Posicion)->isHidden())
            r << o.Titulo;
    return r;
}

// The captions of the type options of the last three (tab 6) or of the
// others (tab 4).
QStringList OpcionesDePestana(frmHojaOperaciones *h, int pestana)
{
    QStringList r;
    const int m = int(h->Opciones().size());
    for (int i = 0; i < m; ++i)
        if ((i >= m - 3) == (pestana == 6))
            r << h->Opciones()[size_t(i)].Titulo;
    return r;
}

// The controls along the top of the sheet: the visible ones overlap none
// of the others and show their whole caption.
void CompruebaDisposicion(frmHojaOperaciones *h, const QString &caso)
{
    QList<QWidget *> controles = {&h->Barra(),
                                  h->findChild<QRadioButton *>(QStringLiteral("optOpcModo1")),
                                  h->findChild<QRadioButton *>(QStringLiteral("optOpcModo2")),
                                  h->cmdTotalOpc(),
                                  h->findChild<QGroupBox *>(QStringLiteral("fraTipos2")),
                                  h->findChild<frmRejillaOPC *>(QStringLiteral("MSFOpc"))};
    controles.removeAll(nullptr);
    ASSERT_EQ(controles.size(), 6) << qPrintable(caso);
    const QRect hoja = h->rect();
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QWidget *a = controles[i];
        if (a->isHidden())
            continue;
        EXPECT_TRUE(hoja.contains(a->geometry())) << qPrintable(caso + QLatin1Char(' ') + a->objectName());
        if (qobject_cast<QAbstractButton *>(a)) {
            EXPECT_LE(a->sizeHint().width(), a->width()) << qPrintable(caso + QLatin1Char(' ') + a->objectName());
        }
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            if (!controles[j]->isHidden()) {
                EXPECT_FALSE(a->geometry().intersects(controles[j]->geometry()))
                    << qPrintable(caso + QLatin1Char(' ') + a->objectName() + QLatin1Char('/')
                                  + controles[j]->objectName());
            }
        }
    }
}

// Runs pasos on every window of class V once its own event loop runs (the
// commands let events run before they open it), and closes a window the
// steps left open.
template<typename V>
class AlMostrar : public QObject
{
public:
    explicit AlMostrar(std::function<void(V *)> pasos) : m_pasos(std::move(pasos)) { qApp->installEventFilter(this); }
    ~AlMostrar() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (auto *v = evento->type() == QEvent::Show ? qobject_cast<V *>(objeto) : nullptr)
            QTimer::singleShot(0, v, [this, v = QPointer<V>(v)] {
                if (v)
                    m_pasos(v);
                if (v && v->isVisible())
                    v->reject();
            });
        return false;
    }

private:
    std::function<void(V *)> m_pasos;
};

} // namespace

// On the olive and the vegetable examples: "Otras" gives the record bar
// its caption, lists only incidences, purchases and sales, shows their three
// type options, offers only their types for a new record and hides
// "Resumen"; "Operaciones" brings all of it back. In the by-operation view
// each tab's grid starts at the tab's first type.
TEST_F(PruebaVentana, LaPestanaOtrasCambiaTituloTiposYRegistrosDeLaHoja)
{
    struct Caso {
        const char *cultivo;
        const char *primerTipo;
    };
    for (const Caso &caso : {Caso{"Olivo", "LABOREO"}, Caso{"Horticolas", "SIEMBRA"}}) {
        const QString cultivo = QString::fromLatin1(caso.cultivo);
        SCOPED_TRACE(caso.cultivo);
        Cierra();
        if (cultivo != QLatin1String("Olivo"))
            RecuerdaEjemplo(cultivo);
        InstalaHojasRegistro();
        frmMain::Mostrar(cultivo);
        QApplication::processEvents();
        frmMain *w = frmMain::Instancia();
        ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
        auto *h = OperacionesEnPestana(w, {{QStringLiteral("RIEGO"), 100}, {QStringLiteral("INCID01"), 110}});
        ASSERT_NE(h, nullptr);
        auto *porOperacion = h->findChild<QRadioButton *>(QStringLiteral("optOpcModo2"));
        auto *porFechas = h->findChild<QRadioButton *>(QStringLiteral("optOpcModo1"));
        ASSERT_TRUE(porOperacion && porFechas);

        for (int pestana : {4, 6, 4}) {
            const QString paso = cultivo + QStringLiteral(" pestaña ") + QString::number(pestana);
            w->TabClick(pestana);
            ASSERT_EQ(w->HojaActual(), 2);
            const bool otras = pestana == 6;
            EXPECT_EQ(h->Barra().lblTitulo->text(),
                      otras ? QStringLiteral("Nº y Fecha:") : QStringLiteral("Nº y Fecha Operación:"));
            EXPECT_EQ(h->cmdTotalOpc()->isVisible(), !otras) << qPrintable(paso);
            EXPECT_EQ(OpcionesVisibles(h), OpcionesDePestana(h, pestana)) << qPrintable(paso);
            ASSERT_EQ(h->Barra().Cuenta(), 1) << qPrintable(paso);
            EXPECT_EQ(h->TipoHoja, otras ? QStringLiteral("INCID01") : QStringLiteral("RIEGO")) << qPrintable(paso);
            CompruebaDisposicion(h, paso);
            GuardaCaptura(h, QStringLiteral("frmhojaoperaciones_%1_%2").arg(cultivo).arg(pestana));
            // A new record asks the date with the tab's types.
            w->ButtonClick(QStringLiteral("AbrirBD"));
            ASSERT_EQ(w->EstadoBloqueo(), 1);
            QStringList fechas;
            AlMostrar<frmNuevaFecha> fecha([&](frmNuevaFecha *f) {
                fechas << f->windowTitle();
                EXPECT_EQ(f->cmbOpc()->count(), OpcionesDePestana(h, pestana).size()) << qPrintable(paso);
            });
            QTest::mouseClick(h->Barra().cmdNuevoMuest, Qt::LeftButton);
            EXPECT_EQ(fechas, QStringList{otras ? QStringLiteral("Nueva Fecha Para Ficha")
                                                : QStringLiteral("Nueva Fecha Para Operación")});
            w->ButtonClick(QStringLiteral("AbrirBD"));
            ASSERT_EQ(w->EstadoBloqueo(), -1);
        }

        // By operation with the irrigation open: each tab's first type.
        QTest::mouseClick(porOperacion, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(h->CodOpcPanel, QStringLiteral("RIEGO"));
        for (const auto &[pestana, tipo] : {std::pair{6, "INCID01"}, std::pair{4, caso.primerTipo}}) {
            const QString paso = cultivo + QStringLiteral(" por operación, pestaña ") + QString::number(pestana);
            w->TabClick(pestana);
            EXPECT_EQ(h->CodOpcPanel, QString::fromLatin1(tipo)) << qPrintable(paso);
            EXPECT_TRUE(h->optOpc(h->NoOpcPanel)->isChecked()) << qPrintable(paso);
            EXPECT_EQ(OpcionesVisibles(h), OpcionesDePestana(h, pestana)) << qPrintable(paso);
            EXPECT_EQ(h->cmdTotalOpc()->isVisible(), pestana == 4) << qPrintable(paso);
            CompruebaDisposicion(h, paso);
            GuardaCaptura(h, QStringLiteral("frmhojaoperaciones_%1_%2_poroperacion").arg(cultivo).arg(pestana));
        }
        QTest::mouseClick(porFechas, Qt::LeftButton, {}, QPoint(5, 5));
        Cierra();
    }
}

// "Resumen" opens the installed totals on the sheet's parcel, for each
// parcel chosen; unlocked, the window locks for it and unlocks again.
TEST_F(PruebaVentana, ResumenAbreLosTotalesDeLaParcelaDeLaHoja)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const ParcelaSeleccionada p = w->Seleccion();
    auto *h = OperacionesEnPestana(w, {{QStringLiteral("RIEGO"), 100}});
    ASSERT_NE(h, nullptr);
    w->Bd().Ejecutar(QStringLiteral("UPDATE D_OPC SET DATO3 = '12,5' WHERE CODIGOPT = '%1'").arg(p.CodigoPT));
    h->Carga(p);
    QPushButton *resumen = h->cmdTotalOpc();
    ASSERT_TRUE(resumen->isVisible());
    ASSERT_TRUE(resumen->isEnabled());

    ASSERT_GT(w->cmbParcelas()->count(), 1);
    const QString otra = w->cmbParcelas()->itemText(w->cmbParcelas()->currentIndex() == 0 ? 1 : 0);
    struct Caso {
        QString parcela;  // "" the first one
        QString riegos;
    };
    for (const Caso &caso : {Caso{QString(), QStringLiteral("Riegos: 1")}, Caso{otra, QStringLiteral("Riegos: 0")}}) {
        if (!caso.parcela.isEmpty())
            Elige(w->cmbParcelas(), caso.parcela);
        const ParcelaSeleccionada sel = w->Seleccion();
        EXPECT_EQ(sel.CodigoPT == p.CodigoPT, caso.parcela.isEmpty());
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), 1);
        QStringList vistas;
        AlMostrar<frmTotalOpc> totales([&](frmTotalOpc *t) {
            vistas << t->windowTitle();
            EXPECT_EQ(w->EstadoBloqueo(), -1);
            EXPECT_EQ(t->lblNoOpcs(1)->text(), caso.riegos);
            if (caso.parcela.isEmpty()) {
                EXPECT_EQ(t->lblValor(1)->text(), QStringLiteral("12") + Globales::SepDecimal + QStringLiteral("50 "));
            }
            QTest::mouseClick(t->cmdCancelar(), Qt::LeftButton);
        });
        QTest::mouseClick(resumen, Qt::LeftButton);
        EXPECT_EQ(vistas, QStringList{QStringLiteral("Totales por operaciones: ") + sel.Termino + QLatin1Char(' ')
                                      + sel.TextoParcela});
        EXPECT_EQ(w->EstadoBloqueo(), 1);
        w->ButtonClick(QStringLiteral("AbrirBD"));
        ASSERT_EQ(w->EstadoBloqueo(), -1);
    }
}
