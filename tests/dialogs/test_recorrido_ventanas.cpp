// Every window of the treatments, entry dialogs, agenda, farms, enclosures,
// reports and charts, opened through the installed registry on each crop's
// example as the user sees it: no text wider than its control, no control
// outside the window or its frame, none covering another.

#include "capturas.h"
#include "prueba_cultivo.h"
#include "solapes.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"
#include "treatments/clproducto.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <tuple>

using namespace Globales;

namespace {

// Identifies a widget in a fault line by its class and the first 40 characters of its text. Text
// is taken from labels and buttons; another widget appears with empty quotes.
QString Nombre(const QWidget *w)
{
    QString texto;
    if (auto *l = qobject_cast<const QLabel *>(w))
        texto = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        texto = b->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), texto.left(40));
}

// The width a button needs to show its text and icon.
int AnchoNecesario(const QAbstractButton *b)
{
    // Their size hint already includes the box or circle beside the text, which the sum below
    // would leave out.
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        return b->sizeHint().width();
    QString texto = b->text();
    // A single ampersand marks the shortcut and is not drawn, so "&Abrir" is measured as "Abrir".
    // Of a doubled one the first stays, because the button shows one.
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int ancho = 0;
    // A button text may have several lines; the widest one decides.
    for (const QString &linea : texto.split(QLatin1Char('\n')))
        ancho = std::max(ancho, b->fontMetrics().horizontalAdvance(linea));
    if (!b->icon().isNull())
        ancho += b->iconSize().width() + 4;
    // Six pixels are left for the edges. A text of 50 pixels with an icon of 16 needs 50 + 16 + 4
    // + 6 = 76.
    return ancho + 6;
}

// Controls whose insides are their own business; a scroll area's contents
// are looked at.
bool Compuesto(const QWidget *w)
{
    // Tables, text editors, spin and date boxes, combos and tab bars create inner widgets of their
    // own, so Revisa does not go into them. QScrollArea is excepted because it derives from
    // QAbstractScrollArea but holds the window's own controls.
    return (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w))
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QTabBar *>(w);
}

// Walks the widget tree downwards and adds one line to defectos for each fault found. padre moves
// down a level with each recursive call, while ventana stays the window being looked at, since
// visibility is judged against it.
void Revisa(const QWidget *ventana, const QWidget *padre, QStringList &defectos)
{
    for (const auto &[a, b] : Solapes(padre, ventana))
        defectos << QStringLiteral("%1 tapa %2").arg(Nombre(a), Nombre(b));
    // The children also include layouts, actions and other objects that are not widgets; the cast
    // below turns those into null.
    for (QObject *o : padre->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // A child that is a window has its own place on the screen, so padre does not bound it.
        // Visibility relative to ventana leaves out hidden controls and the pages of tabs that are
        // not selected, with all they hold; a fault on such a page is not reported.
        if (!w || w->isWindow() || !w->isVisibleTo(ventana))
            continue;
        // A page of a tab widget fills the stack; a control in it is checked
        // against the page.
        // A button without text or icon only takes the focus away.
        auto *boton = qobject_cast<QAbstractButton *>(w);
        const bool sumidero = boton && boton->text().isEmpty() && boton->icon().isNull();
        // The contents of a scroll area may be larger than its view.
        const bool desplazable = qobject_cast<const QScrollArea *>(padre->parentWidget());
        // geometry() is given in the parent's coordinates, the same as padre->rect(), so the two
        // can be compared directly. The contents of a scroll area hang from its viewport, which is
        // why the test for scrolling looks at the parent of padre and not at padre.
        if (!sumidero && !desplazable && !padre->rect().contains(w->geometry())
            && !qobject_cast<const QTabWidget *>(padre))
            defectos << QStringLiteral("%1 fuera de %2").arg(Nombre(w), Nombre(padre));
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty()) {
            // A wrapped label can use its full width, so what matters is the height its text takes
            // at that width; one without wrapping needs its size hint in both directions.
            const QSize necesita = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
            // One pixel of difference is let pass. A wrapped label of 200x30 whose text takes 32
            // pixels of height is reported as 200x32 in 200x30.
            if (necesita.width() > l->width() + 1 || necesita.height() > l->height() + 1)
                defectos << QStringLiteral("%1 cortado (%2x%3 en %4x%5)")
                                .arg(Nombre(l))
                                .arg(necesita.width())
                                .arg(necesita.height())
                                .arg(l->width())
                                .arg(l->height());
        }
        // A tool button showing only its icon keeps its text as a tip.
        auto *herramienta = qobject_cast<QToolButton *>(w);
        const bool soloIcono = herramienta && herramienta->toolButtonStyle() == Qt::ToolButtonIconOnly;
        if (auto *b = boton; b && !b->text().isEmpty() && !soloIcono) {
            // Buttons are measured in width alone; their height is not looked at.
            const int necesita = AnchoNecesario(b);
            if (necesita > b->width())
                defectos << QStringLiteral("%1 cortado (%2 en %3)").arg(Nombre(b)).arg(necesita).arg(b->width());
        }
        // A value longer than its box shows its beginning (its end when
        // aligned to the right).
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->hasFocus() && e->cursorPosition() > 0
                                                   && !(e->alignment() & Qt::AlignRight)
                                                   && e->fontMetrics().horizontalAdvance(e->text().trimmed()) > e->width() - 6)
            defectos << QStringLiteral("QLineEdit \"%1\" sin su principio").arg(e->text().left(40));
        // Goes down after the widget's own checks, so a composite control is still checked from
        // outside for place and overlap even though its insides are skipped.
        if (!Compuesto(w))
            Revisa(ventana, w, defectos);
    }
}

// What the user would see wrong in a window.
QStringList Defectos(const QWidget *ventana)
{
    QStringList defectos;
    // The window is its own first parent, so its direct children are checked against its full
    // area.
    Revisa(ventana, ventana, defectos);
    return defectos;
}

QString SinAtajo(QString texto)
{
    // Lets the tests name a command as the user reads it: "&Propiedades" and "Propiedades" compare
    // equal.
    return texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Presses the button or runs the menu command of a window that reads texto.
void Pulsa(QDialog *d, const QString &texto)
{
    // Buttons are tried before menu commands, and hidden or disabled ones are passed over, as the
    // user could not press them. The first match wins.
    for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(d) && b->isEnabled() && SinAtajo(b->text()) == texto) {
            // If the button opens a modal window, click() does not return until that window is
            // closed. Whoever looks at it must be registered beforehand, as Mira does.
            b->click();
            return;
        }
    for (QAction *a : d->findChildren<QAction *>())
        if (a->isEnabled() && SinAtajo(a->text()) == texto) {
            // Like click(), this returns after any modal window the command opens has been closed.
            a->trigger();
            return;
        }
    // Records the failure without leaving the caller, so Mira can still close the outer window.
    ADD_FAILURE() << "sin \"" << texto.toStdString() << "\" en " << d->metaObject()->className();
}

// A crop by number and key.
struct CultivoRecorrido {
    // Passed to Abre and FijaValoresCultivo, and must go with the key of the same crop.
    short n;
    // Picks the example to open, and also ends up in the screenshot names and in the name of each
    // test, so it has to be unique and made of letters, digits or underscores.
    const char *clave;
};

// Opens one crop's example per parameter and gathers from it the codes the windows ask for. The
// values come from queries and not from constants, because each crop has different parcels,
// notebooks and holders.
class RecorridoVentanas : public PruebaCultivo, public ::testing::WithParamInterface<CultivoRecorrido>
{
protected:
    void SetUp() override
    {
        PruebaCultivo::SetUp();
        const CultivoRecorrido c = GetParam();
        Abre(c.n, QString::fromLatin1(c.clave));
        // A fatal failure inside Abre ends only Abre. Without this line SetUp would go on with a
        // database that may not be open.
        ASSERT_FALSE(HasFatalFailure());
        FijaValoresCultivo(c.n);
        // Mira puts this name in its screenshot files, which keeps one crop from overwriting those
        // of another.
        Globales::NomCultivo = QString::fromLatin1(c.clave);
        Recordset cultivo = BDAux.AbreStatic(QStringLiteral("SELECT * FROM 0_CULTIVO"));
        // The last row is the one that supplies the number of phenological states, a global that
        // TearDown sets back to 0.
        cultivo.MoveLast();
        NumEstadosFenol = short(cultivo.Field(QStringLiteral("NoUltLetraF")).toInt());
        // From here on messages are answered from a script and do not wait for a user; TearDown
        // removes it.
        Mensajes::InstalaGuion();
        // Starts from an empty registry, so the windows under test are those InstalaVentanas
        // registers.
        Ventanas() = RegistroVentanas();
        InstalaVentanas();

        // The example's first parcel-campaign, its first treatment, its
        // first notebook with its holder, and its operator.
        m_sel.CodProvincia = prov;
        m_sel.CodTermino = term;
        m_sel.CodParcela = parc;
        m_sel.Provincia = NombreProvincia(prov);
        m_sel.Termino = NombreTermino(prov, term);
        m_sel.Anio = anio;
        m_sel.Campania = QString::number(anio);
        m_sel.CodigoPT = parcela.Text(QStringLiteral("CODIGOPT"));
        m_sel.TextoParcela = parcela.Text(QStringLiteral("DATO1"));
        m_sel.NombreParcela = m_sel.TextoParcela;
        // Ordering by DIAJES gives the earliest treatment of this parcel and campaign. Its day and
        // DATO1 together pick out the treatment later, in Tratamiento.
        const QStringList trat = Fila(QStringLiteral("SELECT DIAJUL, DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' "
                                                     "AND CODIGOPT = '%1' AND CAMPAÑA = %2 ORDER BY DIAJES")
                                          .arg(m_sel.CodigoPT)
                                          .arg(anio));
        // Without a treatment the value is empty and becomes 0, which the test reads as "none" to
        // leave out the windows that need one.
        m_diaTrat = short(trat.value(0).toInt());
        m_ordenTrat = trat.value(1);
        const QStringList cuaderno =
            Fila(QStringLiteral("SELECT CODIGO, DATO1, DATO3, DATO9 FROM D_CUADERNOS WHERE ANIO = %1 ORDER BY CODIGO")
                     .arg(anio));
        // value() gives an empty string for a missing column, so a crop without notebooks leaves
        // these four fields empty and the windows are opened with them that way.
        m_cuaderno = cuaderno.value(0);
        m_operador = cuaderno.value(1);
        m_titular = cuaderno.value(2);
        m_cifTitular = cuaderno.value(3);
        m_nombreOperador = Fila(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 22")).value(0);
        // Stays empty when the crop has no water point or its database lacks the table; the
        // PuntoAgua case chooses its mode by it.
        m_punto = Fila(QStringLiteral("SELECT DESCPUNTO FROM ExplPtoAGUA")).value(0);
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        NumEstadosFenol = 0;
        Mensajes::QuitaGuion();
        PruebaCultivo::TearDown();
    }

    // The first row of a query as its values; none when it has no rows or
    // fails (a table the crop's database lacks).
    QStringList Fila(const QString &sql)
    {
        try {
            // Filas joins the values of a row with '|', so a value containing that character would
            // shift those after it. Without rows, an empty text is split into one empty value;
            // callers therefore read with value() and not by index.
            return Filas(sql).value(0).split(QLatin1Char('|'));
        } catch (const std::exception &) {
            return {};
        }
    }
    Recordset Tratamiento()
    {
        // Opens a new recordset on each call, so a window that moves through it does not disturb
        // the next one. It relies on m_diaTrat and m_ordenTrat from SetUp.
        Recordset rs;
        AbreOPCsDia(bd, rs, prov, term, anio, parc, QStringLiteral("TRAT*"), m_diaTrat, m_ordenTrat);
        return rs;
    }

    ParcelaSeleccionada m_sel;
    // Day of the year of the first treatment; 0 means that the example has none.
    short m_diaTrat = 0;
    QString m_ordenTrat, m_cuaderno, m_operador, m_nombreOperador, m_titular, m_cifTitular, m_punto;

    // Opens a window with abre, looks at the modal window that comes up (or,
    // with boton, at the one its button or command of that text opens) and
    // closes it: its faults, or "no se abrió".
    static QStringList Mira(const QString &nombre, const std::function<void()> &abre, const QString &boton = QString())
    {
        // Stays as the result if no window comes up, so a window that fails to open is told apart
        // from one without faults, which gives an empty list.
        QStringList defectos{QStringLiteral("no se abrió")};
        // Writes into the local list by reference. That holds because the callback runs inside
        // abre(), before Mira returns.
        const auto mira = [&defectos, nombre](QDialog *d) {
            // The picture is taken before the checks and whatever their result, as in
            // recorrido_Olivo_Agenda.png.
            GuardaCaptura(d, QStringLiteral("recorrido_") + Globales::NomCultivo + QLatin1Char('_') + nombre + QStringLiteral(".png"));
            defectos = Defectos(d);
            // Needed to let the blocked call that opened the window return.
            d->reject();
        };
        AlAbrir([&](QDialog *d) {
            if (boton.isEmpty()) {
                mira(d);
                return;
            }
            // Must be registered before the press below: Pulsa stays inside the inner window until
            // mira has rejected it. The outer window is closed after that, so they close in the
            // reverse order of opening.
            AlAbrir(mira);
            Pulsa(d, boton);
            d->reject();
        });
        // Comes last, with the callback already waiting, since it blocks for as long as the window
        // is open.
        abre();
        return defectos;
    }
};

} // namespace

// Works in two rounds: first each window the registry opens directly, then those reached through a
// button or command of one of them. Both go through Mira and expect an empty list of faults.
TEST_P(RecorridoVentanas, TextosCabenYControlesDentroDeCadaVentana)
{
    RegistroVentanas &v = Ventanas();
    // The product dialog of each kind of treatment line.
    const auto producto = [&](const QString &tipo) {
        // tipo is captured by copy because the opener runs long after producto has returned and
        // its parameter is gone. The rest is captured by reference and lives as long as the test.
        return [&, tipo] {
            clProducto linea;
            linea.pTipoMuest = tipo;
            // Leaving asks whether to save.
            Mensajes::Responde(Mensajes::vbNo);
            v.EntradaProducto(bd, linea, 1, m_sel.CodigoPT, anio);
        };
    };
    // Pairs a name with the code that opens the window. Nothing is opened while the list is built;
    // the loop below calls each opener. Variables a window may write to are local to the opener,
    // so each opening starts with fresh values.
    std::vector<std::pair<QString, std::function<void()>>> casos = {
        {QStringLiteral("NuevaAplicacion"),
         [&] {
             Recordset rs = Tratamiento();
             // Day 0 means no treatment and is not turned into a date. The loop skips this window
             // in that case.
             QString fecha = m_diaTrat > 0 ? DiaJulAFechaAnio(m_diaTrat, anio) : QString(), orden = m_ordenTrat;
             // Leaving asks whether to save.
             Mensajes::Responde(Mensajes::vbNo);
             v.NuevaAplicacion(bd, rs, fecha, orden, QStringLiteral("EDIT"), m_sel, QString());
         }},
        {QStringLiteral("OrdenTratamiento"),
         [&] {
             v.OrdenTratamiento(bd, QStringLiteral("1"), m_sel.CodigoPT, anio, anio, m_diaTrat, m_ordenTrat);
         }},
        {QStringLiteral("CopiaParcelas"),
         [&] {
             Recordset rs = Tratamiento();
             v.CopiaParcelas(bd, QStringLiteral("Aplic"), anio, rs, &parcela);
         }},
        {QStringLiteral("VariasOrdenes"),
         [&] { v.VariasOrdenes(bd, m_sel.Campania, m_sel.Provincia, m_sel.Termino, 0); }},
        {QStringLiteral("AsistenteNuevaParcela"),
         [&] {
             DatosNuevaParcela d;
             d.Provin = m_sel.Provincia;
             d.CodProvin = prov;
             d.Termin = m_sel.Termino;
             d.CodTermin = term;
             d.Anio = anio;
             d.Mode = 1;
             v.AsistenteNuevaParcela(bd, d);
         }},
        {QStringLiteral("IntroFecha"),
         [&] {
             QString fecha;
             v.IntroFecha(QStringLiteral("12/04/%1").arg(anio), QStringLiteral("Fecha para la nueva aplicación"), anio, fecha,
                          QString());
         }},
        {QStringLiteral("NuevaFecha"),
         [&] {
             QString tipo = QStringLiteral("RIEGO"), fecha = QStringLiteral("12/04/%1").arg(anio);
             v.NuevaFecha(bd, 2, QStringLiteral("Operación"), tipo, anio, m_sel, fecha);
         }},
        {QStringLiteral("IntroPorcent"),
         [&] {
             QString a = QStringLiteral("10"), b = QStringLiteral("20");
             v.IntroPorcent(QStringLiteral("EdadDehesa"), a, b);
         }},
        {QStringLiteral("SelecSp"),
         [&] {
             QString cultivo;
             v.SelecSp(cultivo);
         }},
        {QStringLiteral("IVarRemol"),
         [&] {
             std::array<QString, 5> variedades;
             v.IVarRemol(bd, QStringLiteral("DPARC"), variedades);
         }},
        {QStringLiteral("CalibrePatata"), [&] { v.CalibrePatata(1000, QString()); }},
        {QStringLiteral("Fertiliz"),
         [&] {
             std::array<QString, 21> datos;
             QString riego;
             v.Fertiliz(datos, riego);
         }},
        {QStringLiteral("SelDatoDeOPC"),
         [&] {
             v.SelDatoDeOPC(bd, m_sel.CodigoPT, QString(), anio, QStringLiteral("FERTILI20"));
         }},
        {QStringLiteral("Recolec"), [&] { v.Recolec(bd, m_sel.CodigoPT, anio); }},
        {QStringLiteral("FichaResumen"),
         [&] {
             bool actLista = false;
             v.FichaResumen(bd, m_sel, QString(), actLista, false, QString());
         }},
        {QStringLiteral("Fenologia"),
         [&] {
             QString estados;
             v.Fenologia(QString(), estados);
         }},
        {QStringLiteral("IndiceMadurez"), [&] { v.IndiceMadurez(); }},
        {QStringLiteral("TotalesOperaciones"),
         [&] {
             v.TotalesOperaciones(bd, m_sel.TextoParcela, prov, term, anio, parc);
         }},
        {QStringLiteral("Agenda"), [&] { v.Agenda(bd, m_titular, 3, false, QString()); }},
        {QStringLiteral("OperadoresPI"),
         [&] { v.OperadoresPI(bd, m_cuaderno, QString(), anio, 0); }},
        {QStringLiteral("OperadorPI"),
         [&] {
             v.OperadorPI(bd, 2, m_operador, m_nombreOperador);
         }},
        {QStringLiteral("CampaniaOPI"),
         [&] {
             QString ecc, api;
             v.CampaniaOPI(bd, m_operador, m_nombreOperador, anio,
                           ecc, api, 2);
         }},
        {QStringLiteral("NuevoCuaderno"),
         [&] {
             QString codigo;
             v.NuevoCuaderno(bd, anio, codigo);
         }},
        {QStringLiteral("Decaimiento"), [&] { v.Decaimiento(bd, m_operador, anio); }},
        {QStringLiteral("UsuariosExplotacion"),
         [&] {
             v.UsuariosExplotacion(bd, m_titular, m_cifTitular, anio);
         }},
        {QStringLiteral("MaquinasExplotacion"),
         [&] { v.MaquinasExplotacion(bd, m_titular, m_cifTitular); }},
        {QStringLiteral("PuntoAgua"),
         [&] {
             // Mode 2 goes with the name of a point found in the example; without one the window
             // opens in mode 1 with an empty name.
             v.PuntoAgua(bd, m_titular, m_cifTitular, anio, m_punto, m_punto.isEmpty() ? 1 : 2);
         }},
        {QStringLiteral("NuevaCampaniaExplotaciones"), [&] { v.NuevaCampaniaExplotaciones(bd, anio); }},
        {QStringLiteral("Maquinaria"), [&] { v.Maquinaria(bd, QString(), anio); }},
        {QStringLiteral("MultiParcelas"),
         [&] {
             short modo = 1;
             v.MultiParcelas(bd, modo, m_sel.Provincia, m_sel.Termino, QString(), QString(), m_sel.Campania,
                             QString());
         }},
        {QStringLiteral("RecintosParcela"),
         [&] {
             v.RecintosParcela(bd, m_titular, m_cifTitular, m_sel.CodigoPT, anio, m_sel.TextoParcela,
                               QStringLiteral("PAR"), 0);
         }},
        {QStringLiteral("RecintosUHC"),
         [&] { v.RecintosUHC(bd, anio, QStringLiteral("2"), m_cuaderno, 0); }},
        {QStringLiteral("UsosRecintos"),
         [&] { v.UsosRecintos(bd, anio, m_sel.Provincia, m_sel.Termino); }},
        {QStringLiteral("Resumenes"),
         [&] { v.Resumenes(bd, m_sel.Provincia, m_sel.Termino, anio); }},
        {QStringLiteral("FichasMuestreos"),
         [&] {
             v.ExportaImprime(bd, QStringLiteral("Imprimir"), m_sel.Provincia, m_sel.Termino, anio,
                              QStringLiteral("FICHA"));
         }},
        {QStringLiteral("DestinatarioCorreo"),
         [&] {
             QString direccion, remitente = QStringLiteral("Labor");
             v.DestinatarioCorreo(bd, direccion, remitente);
         }},
        {QStringLiteral("EnvioCorreo"),
         [&] {
             v.EnvioCorreo(QStringLiteral("INCID"), QString(), QStringLiteral("soporte@parvel.invalid"), QString(),
                           QString(), QString());
         }},
        {QStringLiteral("ImprimeDatosParcelas"),
         [&] { v.ImprimeDatosParcelas(bd, QStringLiteral("Parcelas de ") + m_sel.Termino, QStringLiteral("Parcelas: 6")); }},
        {QStringLiteral("ImprimeListado"),
         [&] { v.ImprimeListado(bd, QStringLiteral("BajaLuchaBio"), QString(), anio); }},
        {QStringLiteral("ImprimeOperaciones"),
         [&] {
             v.ImprimeOperaciones(m_sel.CodigoPT, QStringLiteral("Riego"), m_sel.Campania);
         }},
        {QStringLiteral("ParcelaMedia"),
         [&] { v.ParcelaMedia(bd, m_sel.Provincia, m_sel.Termino, anio); }},
        {QStringLiteral("GraficoTarta"),
         [&] {
             v.GraficoTarta(bd, QStringLiteral("Resumen de operaciones"), QStringLiteral("Operaciones"),
                            {QStringLiteral("Riego"), QStringLiteral("Laboreo")}, {60.0, 40.0}, 0);
         }},
    };
    // Adds one case per kind of line, from EntradaProducto_TRATFP1 to EntradaProducto_FERTILI, so
    // each has its own screenshot and its own failure.
    for (const char *tipo : {"TRATFP1", "TRATFP2", "TRATFP3", "TRATFP4", "FERTILI"})
        casos.emplace_back(QStringLiteral("EntradaProducto_") + QLatin1String(tipo), producto(QLatin1String(tipo)));
    // The treatment windows open on a treatment of the example, when it has one.
    const QStringList deTratamiento = {QStringLiteral("NuevaAplicacion"), QStringLiteral("OrdenTratamiento"),
                                       QStringLiteral("CopiaParcelas")};
    for (const auto &[nombre, abre] : casos) {
        if (m_diaTrat <= 0 && deTratamiento.contains(nombre))
            continue;
        // Cleared before each window so that messages from the previous one do not carry over. It
        // has to come before Mira, because some openers queue their answer once they run.
        Mensajes::LimpiaGuion();
        // EXPECT and not ASSERT: a faulty window does not stop the round, and one run reports them
        // all with their faults.
        EXPECT_EQ(Mira(nombre, abre), QStringList()) << nombre.toStdString();
    }

    // The windows that only a window of these opens, by the button or
    // command that opens them.
    const auto buscar = [&](const QString &nombre) {
        // The inner windows reuse the openers of the list above instead of repeating their
        // arguments.
        for (const auto &c : casos)
            if (c.first == nombre)
                return c.second;
        // An empty function throws when called, so the first name in each entry below must be
        // spelt exactly as in casos.
        return std::function<void()>();
    };
    // Each entry holds the window to open, the text to press in it without its shortcut mark, and
    // the name for the inner window. Maquinaria appears twice because each press needs it opened
    // anew.
    const std::vector<std::tuple<QString, QString, QString>> interiores = {
        {QStringLiteral("Agenda"), QStringLiteral("Nueva ficha"), QStringLiteral("NuevoEnte")},
        {QStringLiteral("Maquinaria"), QStringLiteral("Modificar Máquina"), QStringLiteral("FichaMaquina")},
        {QStringLiteral("Maquinaria"), QStringLiteral("Nueva Revisión"), QStringLiteral("FichaRevision")},
        {QStringLiteral("RecintosParcela"), QStringLiteral("Añadir"), QStringLiteral("Recinto")},
        {QStringLiteral("GraficoTarta"), QStringLiteral("Propiedades"), QStringLiteral("PropiedadesGrafico")},
    };
    for (const auto &[ventana, boton, nombre] : interiores) {
        Mensajes::LimpiaGuion();
        // Here the faults are those of the inner window; the outer one was already checked in the
        // first round.
        EXPECT_EQ(Mira(nombre, buscar(ventana), boton), QStringList()) << nombre.toStdString();
    }
}

// Runs the whole round once for each of the 23 crops, numbered 0 to 22. The function at the end
// names each run by its key, so a failure reads .../Olivo and a single crop can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Cultivos, RecorridoVentanas,
                         ::testing::Values(CultivoRecorrido{0, "Algodon"}, CultivoRecorrido{1, "Melocoton"},
                                           CultivoRecorrido{2, "Olivo"}, CultivoRecorrido{3, "Arroz"},
                                           CultivoRecorrido{4, "Citricos"}, CultivoRecorrido{5, "Patata"},
                                           CultivoRecorrido{6, "Fresa"}, CultivoRecorrido{7, "Vid"},
                                           CultivoRecorrido{8, "Remolacha"}, CultivoRecorrido{9, "FlorCortada"},
                                           CultivoRecorrido{10, "Horticolas"}, CultivoRecorrido{11, "TomateI"},
                                           CultivoRecorrido{12, "Trigo"}, CultivoRecorrido{13, "EsparragoV"},
                                           CultivoRecorrido{14, "Dehesa"}, CultivoRecorrido{15, "Ajo"},
                                           CultivoRecorrido{16, "Almendro"}, CultivoRecorrido{17, "Lechuga"},
                                           CultivoRecorrido{18, "Otros"}, CultivoRecorrido{19, "Oleaginosas"},
                                           CultivoRecorrido{20, "LeguGrano"}, CultivoRecorrido{21, "FrRojos"},
                                           CultivoRecorrido{22, "Caqui"}),
                         [](const ::testing::TestParamInfo<CultivoRecorrido> &i) { return std::string(i.param.clave); });
