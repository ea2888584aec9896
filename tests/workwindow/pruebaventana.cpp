/*
 * Runs the working window against throwaway copies of the program folder and the example database.
 * SetUp lays out the files, resets the globals and registers the copy as the remembered database,
 * so that Abre can then start the window without asking. Tests prepare or inspect data through
 * EnBD and Filas, each on a connection of its own, and drive the window by setting widgets and
 * emitting the signals a user's action would cause. Cierra and TearDown undo this in reverse,
 * window first, because the installed callbacks capture the fixture.
 */
#include "pruebaventana.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "model/registrosdia.h"
#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "sheets/frmhojaoperaciones.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Globales;

HojaFalsa::HojaFalsa(int c, QWidget *padre) : clase(c), m_widget(new QLabel(QStringLiteral("hoja"), padre)) {}

int HojaFalsa::Construye()
{
    ++construcciones;
    // Only class 1 reports a non-zero result, so a test can tell the sheets apart by it.
    return clase == 1 ? 12 : 0;
}

void HojaFalsa::Carga(const ParcelaSeleccionada &s)
{
    ++cargas;
    ultimaCarga = s.CodigoPT + QLatin1Char('|') + QString::number(s.Anio);
}

bool HojaFalsa::Guarda(QString *error)
{
    // A scripted failure returns before the counter, so guardados counts successful saves only.
    if (!errorGuardado.isEmpty()) {
        *error = errorGuardado;
        return false;
    }
    ++guardados;
    return true;
}

void HojaFalsa::HabilitaEdicion(bool h)
{
    habilitada = h;
}

void PruebaVentana::SetUp()
{
    // Also run again inside a test, for a fresh case: settings and copies go.
    QDir(Ruta(QStringLiteral("ajustes"))).removeRecursively();
    QDir(Ruta(QStringLiteral("datos"))).removeRecursively();
    EntornoPrueba::SetUp();
    programa = CopiaCarpetaPrograma({QStringLiteral("PVOlivo.MDB"), QStringLiteral("PVCmn.MDB"),
                                     QStringLiteral("PVLOlivo.ejp"), QStringLiteral("PVLOlivo4.MDB"),
                                     QStringLiteral("PvlClima.ejp")});
    datos = Ruta(QStringLiteral("datos"));
    QDir().mkpath(datos);
    bdUsuario = datos + QStringLiteral("/Olivo.mdb");
    ASSERT_TRUE(QFile::copy(programa + QStringLiteral("/PVLOlivo.ejp"), bdUsuario));
    // QFile::copy also copies the permissions, so a read-only source would give a database that
    // cannot be written.
    QFile::setPermissions(bdUsuario, QFile::permissions(bdUsuario) | QFile::WriteOwner);

    LlenaTablasCultivo();
    NoCultivoActual = NumeroCultivo(QStringLiteral("Olivo"));
    VersionPrograma = QStringLiteral("7.6.3c");
    PasoGestionIntegrada = 0;
    InicioNormal = 1;
    ModoBDClima = QStringLiteral("Int");
    terminado = -1;
    // Records the exit code instead of ending the test process.
    FijaTerminaPrograma([this](int c) { terminado = c; });
    // The registry is emptied before InstalaVentanas fills it; the other order would discard what
    // was installed and keep scripts from an earlier run.
    Ventanas() = RegistroVentanas();
    InstalaVentanas();
    FijaFabricaHojas({});
    // Needs datos, which is set above, and the settings folder already cleared.
    RecuerdaBD(bdUsuario);
}

void PruebaVentana::TearDown()
{
    // The window goes first, while the databases and callbacks it may use are still in place.
    Cierra();
    FijaFabricaHojas({});
    Ventanas() = RegistroVentanas();
    FijaTerminaPrograma({});
    for (BDatos *bd : {&BDAux, &BDCmn, &BDClima})
        if (bd->EstaAbierta())
            bd->Cerrar();
    RutaBDClima.clear();
    EntornoPrueba::TearDown();
}

void PruebaVentana::GuionGestionIntegrada()
{
    // Replaces entries of the registry, so it has to be called after SetUp, which resets it.
    // Setting up, opening and closing once leaves 1, 2, 3 in pasosGI.
    Ventanas().ConfiguraGestionIntegrada = [this] { pasosGI << 1; };
    Ventanas().GestionIntegrada = [this](short, short, const QString &) { pasosGI << 2; };
    Ventanas().CierraGestionIntegrada = [this] { pasosGI << 3; };
}

void PruebaVentana::RecuerdaBD(const QString &ruta, const QString &cultivo)
{
    const QString app = QStringLiteral("Parvel");
    Ajustes::SaveSetting(app, cultivo, QStringLiteral("BDRemind"), QStringLiteral("True"));
    Ajustes::SaveSetting(app, cultivo, QStringLiteral("BDPathLocate"), ruta);
    // The folder stored is datos, even when ruta lies elsewhere.
    Ajustes::SaveSetting(app, cultivo, QStringLiteral("BDLocate"), datos + QLatin1Char('/'));
}

QString PruebaVentana::RecuerdaEjemplo(const QString &cultivo)
{
    // File names carry only the first five letters of the crop, while the settings and the crop
    // number use the full name: Girasol reads PVGiras.MDB but is remembered under Girasol. Olivo
    // itself would fail the copy below, as SetUp has already created Olivo.mdb and QFile::copy
    // does not overwrite.
    const QString c = cultivo.left(5);
    const QString prog = CopiaCarpetaPrograma({QStringLiteral("PV") + c + QStringLiteral(".MDB"), QStringLiteral("PVCmn.MDB"),
                                               QStringLiteral("PVL") + c + QStringLiteral(".ejp"),
                                               QStringLiteral("PVL") + c + QStringLiteral("4.MDB"),
                                               QStringLiteral("PvlClima.ejp")});
    const QString bd = datos + QLatin1Char('/') + c + QStringLiteral(".mdb");
    EXPECT_TRUE(QFile::copy(prog + QStringLiteral("/PVL") + c + QStringLiteral(".ejp"), bd));
    QFile::setPermissions(bd, QFile::permissions(bd) | QFile::WriteOwner);
    RecuerdaBD(bd, cultivo);
    Globales::NoCultivoActual = NumeroCultivo(cultivo);
    return bd;
}

void PruebaVentana::EnBD(const QString &ruta, const QStringList &sentencias, bool auxiliar)
{
    BDatos bd;
    // A failed open ends the method with no statement run.
    ASSERT_EQ(auxiliar ? bd.Abrir(ruta, ClaveBDAuxiliar()) : bd.AbrirGrupo(ruta, false), 1) << qPrintable(ruta);
    for (const QString &s : sentencias) {
        // Caught per statement, so one failure is reported and the remaining statements still run.
        try {
            bd.Ejecutar(s);
        } catch (const ErrorBD &e) {
            ADD_FAILURE() << qPrintable(s) << ": " << qPrintable(e.Description());
        }
    }
    bd.Cerrar();
}

QStringList PruebaVentana::Filas(const QString &ruta, const QString &sql)
{
    QStringList r;
    BDatos bd;
    // A database that does not open gives an empty list and no test failure, the same result as a
    // query without rows.
    if (bd.AbrirGrupo(ruta, false) != 1)
        return r;
    try {
        // The recordset lives only as long as the loop, so it is gone before the database is
        // closed. A null field is written as ~ to keep it apart from empty text: 1, null and ''
        // give 1|~|. After an SQL error the rows read so far are returned.
        for (Recordset rs = bd.AbreStatic(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i)
                campos << (rs.Field(i).isNull() ? QStringLiteral("~") : rs.Field(i).toString());
            r << campos.join(QLatin1Char('|'));
        }
    } catch (const ErrorBD &e) {
        ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(e.Description());
    }
    bd.Cerrar();
    return r;
}

frmMain *PruebaVentana::Abre(const QString &cultivo)
{
    frmMain::Mostrar(cultivo);
    // Lets events queued during the start-up run before the test looks at the window.
    QApplication::processEvents();
    return frmMain::Instancia();
}

void PruebaVentana::Cierra()
{
    if (frmMain *w = frmMain::Instancia()) {
        w->close();
        // Carries out a deleteLater requested by the close, which would otherwise wait for an
        // event loop. After it w may dangle, so it is only compared with the current instance and
        // deleted by hand if it is still that one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmMain::Instancia() == w)
            delete w;
    }
    // These pointers do not own the sheets and would dangle once the window is gone.
    falsas.clear();
}

void PruebaVentana::UsaHojasFalsas()
{
    // Has to be set before the window creates its sheets. The raw pointer is stored before the
    // move, which leaves h empty; ownership passes to the caller of the factory.
    FijaFabricaHojas([this](int clase, VentanaHojas &, QWidget *padre) {
        auto h = std::make_unique<HojaFalsa>(clase, padre);
        falsas.push_back(h.get());
        return std::unique_ptr<HojaDatos>(std::move(h));
    });
}

HojaFalsa *PruebaVentana::Falsa(int clase) const
{
    for (HojaFalsa *h : falsas)
        if (h->clase == clase)
            return h;
    return nullptr;
}

frmHojaOperaciones *PruebaVentana::OperacionesEnPestana(frmMain *w, const QList<QPair<QString, short>> &operaciones)
{
    BDatos &bd = w->Bd();
    // Copied, so the values stay the same while records are created.
    const ParcelaSeleccionada p = w->Seleccion();
    // Uses the window's own connection and filters by campaign alone, which is why the other
    // parcels lose their operations too.
    bd.Ejecutar(QStringLiteral("DELETE FROM D_OPC WHERE CAMPAÑA = %1").arg(p.Anio));
    for (const auto &[tipo, dia] : operaciones)
        if (CreaRegistroDia(bd, 2, p.CodProvincia, p.CodTermino, p.Anio, p.Anio, p.CodParcela, tipo, dia, false,
                            QString(), QString())
            <= 0) {
            ADD_FAILURE() << "no se creó " << qPrintable(tipo);
            return nullptr;
        }
    // The tab is shown only after the records exist. The cast yields nullptr for a HojaFalsa, so
    // this helper needs the real sheets.
    w->TabClick(4);
    auto *h = dynamic_cast<frmHojaOperaciones *>(w->Hoja(2));
    EXPECT_NE(h, nullptr);
    return h;
}

void PruebaVentana::Elige(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << qPrintable(texto);
    combo->setCurrentIndex(i);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit combo->activated(i);
}

QString PruebaVentana::CodigoActual(frmMain *w)
{
    return w->RecDParc() ? w->RecDParc()->Text(QStringLiteral("CODIGOPT")) + QLatin1Char('|')
                               + w->RecDParc()->Text(QStringLiteral("ANIO"))
                         : QString();
}

QTreeWidgetItem *PruebaVentana::Nodo(frmMain *w, const QString &clave)
{
    // Visits nodes at every depth and returns the first whose key, held in the user role of column
    // 0, matches.
    for (QTreeWidgetItemIterator it(w->trvParcelas()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave)
            return *it;
    return nullptr;
}

void PruebaVentana::Pulsa(QTreeWidget *arbol, QTreeWidgetItem *n)
{
    // Made current first, so that a click handler reading the current item finds this node;
    // setCurrentItem does not emit itemClicked itself.
    arbol->setCurrentItem(n);
    emit arbol->itemClicked(n, 0);
}
