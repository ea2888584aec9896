// Every window of the treatments, entry dialogs, agenda, farms, enclosures,
// reports and charts, opened through the installed registry on the olive
// example as the user sees it: no text wider than its control, no control
// outside the window or its frame.

#include "prueba_cultivo.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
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
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        return b->sizeHint().width();
    QString texto = b->text();
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int ancho = 0;
    for (const QString &linea : texto.split(QLatin1Char('\n')))
        ancho = std::max(ancho, b->fontMetrics().horizontalAdvance(linea));
    if (!b->icon().isNull())
        ancho += b->iconSize().width() + 4;
    return ancho + 6;
}

// Controls whose insides are their own business; a scroll area's contents
// are looked at.
bool Compuesto(const QWidget *w)
{
    return (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w))
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QTabBar *>(w);
}

void Revisa(const QWidget *ventana, const QWidget *padre, QStringList &defectos)
{
    for (QObject *o : padre->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(ventana))
            continue;
        // A page of a tab widget fills the stack; a control in it is checked
        // against the page.
        // A button without text or icon only takes the focus away.
        auto *boton = qobject_cast<QAbstractButton *>(w);
        const bool sumidero = boton && boton->text().isEmpty() && boton->icon().isNull();
        // The contents of a scroll area may be larger than its view.
        const bool desplazable = qobject_cast<const QScrollArea *>(padre->parentWidget());
        if (!sumidero && !desplazable && !padre->rect().contains(w->geometry())
            && !qobject_cast<const QTabWidget *>(padre))
            defectos << QStringLiteral("%1 fuera de %2").arg(Nombre(w), Nombre(padre));
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty()) {
            const QSize necesita = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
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
        if (!Compuesto(w))
            Revisa(ventana, w, defectos);
    }
}

// What the user would see wrong in a window.
QStringList Defectos(const QWidget *ventana)
{
    QStringList defectos;
    Revisa(ventana, ventana, defectos);
    return defectos;
}

QString SinAtajo(QString texto)
{
    return texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Presses the button or runs the menu command of a window that reads texto.
void Pulsa(QDialog *d, const QString &texto)
{
    for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(d) && b->isEnabled() && SinAtajo(b->text()) == texto) {
            b->click();
            return;
        }
    for (QAction *a : d->findChildren<QAction *>())
        if (a->isEnabled() && SinAtajo(a->text()) == texto) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "sin \"" << texto.toStdString() << "\" en " << d->metaObject()->className();
}

class RecorridoVentanas : public PruebaCultivo
{
protected:
    void SetUp() override
    {
        PruebaCultivo::SetUp();
        Abre(2, QStringLiteral("Olivo"));
        FijaValoresCultivo(2);
        Globales::NomCultivo = QStringLiteral("Olivo");
        Mensajes::InstalaGuion();
        Ventanas() = RegistroVentanas();
        InstalaVentanas();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        NumEstadosFenol = 0;
        Mensajes::QuitaGuion();
        PruebaCultivo::TearDown();
    }

    ParcelaSeleccionada Seleccion() const
    {
        ParcelaSeleccionada p;
        p.Provincia = QStringLiteral("Jaén");
        p.CodProvincia = QStringLiteral("23");
        p.Termino = QStringLiteral("Jaén");
        p.CodTermino = QStringLiteral("050");
        p.Campania = QStringLiteral("2023");
        p.Anio = 2023;
        p.TextoParcela = QStringLiteral("Parcela Jaén 1");
        p.CodParcela = QStringLiteral("003-00047-01-00");
        p.CodigoPT = QStringLiteral("23-050-003-00047-01-00");
        p.NombreParcela = p.TextoParcela;
        return p;
    }
    Recordset Tratamiento()
    {
        Recordset rs;
        AbreOPCsDia(bd, rs, QStringLiteral("23"), QStringLiteral("050"), 2023, QStringLiteral("003-00047-01-00"),
                    QStringLiteral("TRAT*"), 102, QStringLiteral("1"));
        return rs;
    }

    // Opens a window with abre, looks at the modal window that comes up (or,
    // with boton, at the one its button or command of that text opens) and
    // closes it: its faults, or "no se abrió".
    static QStringList Mira(const QString &nombre, const std::function<void()> &abre, const QString &boton = QString())
    {
        QStringList defectos{QStringLiteral("no se abrió")};
        const auto mira = [&defectos, nombre](QDialog *d) {
            const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS");
            if (!carpeta.isEmpty())
                d->grab().save(QDir(carpeta).filePath(QStringLiteral("recorrido_") + nombre + QStringLiteral(".png")));
            defectos = Defectos(d);
            d->reject();
        };
        AlAbrir([&](QDialog *d) {
            if (boton.isEmpty()) {
                mira(d);
                return;
            }
            AlAbrir(mira);
            Pulsa(d, boton);
            d->reject();
        });
        abre();
        return defectos;
    }
};

} // namespace

TEST_F(RecorridoVentanas, TextosCabenYControlesDentroDeCadaVentana)
{
    RegistroVentanas &v = Ventanas();
    const std::vector<std::pair<QString, std::function<void()>>> casos = {
        {QStringLiteral("NuevaAplicacion"),
         [&] {
             Recordset rs = Tratamiento();
             QString fecha = QStringLiteral("12/04/2023"), orden = QStringLiteral("1");
             // Leaving asks whether to save.
             Mensajes::Responde(Mensajes::vbNo);
             v.NuevaAplicacion(bd, rs, fecha, orden, QStringLiteral("EDIT"), Seleccion(), QString());
         }},
        {QStringLiteral("EntradaProducto"),
         [&] {
             clProducto linea;
             linea.pTipoMuest = QStringLiteral("TRATFP1");
             Mensajes::Responde(Mensajes::vbNo);
             v.EntradaProducto(bd, linea, 1, Seleccion().CodigoPT, 2023);
         }},
        {QStringLiteral("OrdenTratamiento"),
         [&] {
             v.OrdenTratamiento(bd, QStringLiteral("1"), Seleccion().CodigoPT, 2023, 2023, 102, QStringLiteral("1"));
         }},
        {QStringLiteral("CopiaParcelas"),
         [&] {
             Recordset rs = Tratamiento();
             v.CopiaParcelas(bd, QStringLiteral("Aplic"), 2023, rs, &parcela);
         }},
        {QStringLiteral("VariasOrdenes"),
         [&] { v.VariasOrdenes(bd, QStringLiteral("2023"), QStringLiteral("Jaén"), QStringLiteral("Jaén"), 0); }},
        {QStringLiteral("AsistenteNuevaParcela"),
         [&] {
             DatosNuevaParcela d;
             d.Provin = QStringLiteral("Jaén");
             d.CodProvin = QStringLiteral("23");
             d.Termin = QStringLiteral("Jaén");
             d.CodTermin = QStringLiteral("050");
             d.Anio = 2023;
             d.Mode = 1;
             v.AsistenteNuevaParcela(bd, d);
         }},
        {QStringLiteral("IntroFecha"),
         [&] {
             QString fecha;
             v.IntroFecha(QStringLiteral("12/04/2023"), QStringLiteral("Fecha para la nueva aplicación"), 2023, fecha,
                          QString());
         }},
        {QStringLiteral("NuevaFecha"),
         [&] {
             QString tipo = QStringLiteral("RIEGO"), fecha = QStringLiteral("12/04/2023");
             v.NuevaFecha(bd, 2, QStringLiteral("Operación"), tipo, 2023, Seleccion(), fecha);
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
             v.SelDatoDeOPC(bd, Seleccion().CodigoPT, QString(), 2023, QStringLiteral("FERTILI20"));
         }},
        {QStringLiteral("Recolec"), [&] { v.Recolec(bd, Seleccion().CodigoPT, 2023); }},
        {QStringLiteral("FichaResumen"),
         [&] {
             bool actLista = false;
             v.FichaResumen(bd, Seleccion(), QString(), actLista, false, QString());
         }},
        {QStringLiteral("Fenologia"),
         [&] {
             QString estados;
             Recordset cultivo = BDAux.AbreStatic(QStringLiteral("SELECT * FROM 0_CULTIVO"));
             NumEstadosFenol = short(cultivo.Field(QStringLiteral("NoUltLetraF")).toInt());
             v.Fenologia(QString(), estados);
         }},
        {QStringLiteral("IndiceMadurez"), [&] { v.IndiceMadurez(); }},
        {QStringLiteral("TotalesOperaciones"),
         [&] {
             v.TotalesOperaciones(bd, QStringLiteral("Parcela Jaén 1"), QStringLiteral("23"), QStringLiteral("050"),
                                  2023, QStringLiteral("003-00047-01-00"));
         }},
        {QStringLiteral("Agenda"), [&] { v.Agenda(bd, QStringLiteral("Antonio García López"), 3, false, QString()); }},
        {QStringLiteral("OperadoresPI"),
         [&] { v.OperadoresPI(bd, QStringLiteral("01/23-00033-23-0001"), QString(), 2023, 0); }},
        {QStringLiteral("OperadorPI"),
         [&] {
             v.OperadorPI(bd, 2, QStringLiteral("01/23-00033"), QStringLiteral("Agrupación de Producción Integrada Ejemplo Olivo"));
         }},
        {QStringLiteral("CampaniaOPI"),
         [&] {
             QString ecc, api;
             v.CampaniaOPI(bd, QStringLiteral("01/23-00033"), QStringLiteral("Agrupación de Producción Integrada Ejemplo Olivo"), 2023,
                           ecc, api, 2);
         }},
        {QStringLiteral("NuevoCuaderno"),
         [&] {
             QString codigo;
             v.NuevoCuaderno(bd, 2023, codigo);
         }},
        {QStringLiteral("Decaimiento"), [&] { v.Decaimiento(bd, QStringLiteral("01/23-00033"), 2023); }},
        {QStringLiteral("UsuariosExplotacion"),
         [&] {
             v.UsuariosExplotacion(bd, QStringLiteral("Antonio García López"), QStringLiteral("30000202Z"), 2023);
         }},
        {QStringLiteral("MaquinasExplotacion"),
         [&] { v.MaquinasExplotacion(bd, QStringLiteral("Antonio García López"), QStringLiteral("30000202Z")); }},
        {QStringLiteral("PuntoAgua"),
         [&] {
             v.PuntoAgua(bd, QStringLiteral("Antonio García López"), QStringLiteral("30000202Z"), 2023,
                         QStringLiteral("Pozo Los Llanos"), 2);
         }},
        {QStringLiteral("NuevaCampaniaExplotaciones"), [&] { v.NuevaCampaniaExplotaciones(bd, 2023); }},
        {QStringLiteral("Maquinaria"), [&] { v.Maquinaria(bd, QString(), 2023); }},
        {QStringLiteral("MultiParcelas"),
         [&] {
             short modo = 1;
             v.MultiParcelas(bd, modo, QStringLiteral("Jaén"), QStringLiteral("Jaén"), QString(), QString(),
                             QStringLiteral("2023"), QString());
         }},
        {QStringLiteral("RecintosParcela"),
         [&] {
             v.RecintosParcela(bd, QStringLiteral("Antonio García López"), QStringLiteral("30000202Z"),
                               Seleccion().CodigoPT, 2023, QStringLiteral("Parcela Jaén 1"), QStringLiteral("PAR"), 0);
         }},
        {QStringLiteral("RecintosUHC"),
         [&] { v.RecintosUHC(bd, 2023, QStringLiteral("2"), QStringLiteral("01/23-00033-23-0001"), 0); }},
        {QStringLiteral("UsosRecintos"),
         [&] { v.UsosRecintos(bd, 2023, QStringLiteral("Jaén"), QStringLiteral("Jaén")); }},
        {QStringLiteral("Resumenes"),
         [&] { v.Resumenes(bd, QStringLiteral("Jaén"), QStringLiteral("Jaén"), 2023); }},
        {QStringLiteral("FichasMuestreos"), [&] { v.FichasMuestreos(bd, 2023, QStringLiteral("FICHA")); }},
        {QStringLiteral("ImprimeDatosParcelas"),
         [&] { v.ImprimeDatosParcelas(bd, QStringLiteral("Parcelas de Jaén"), QStringLiteral("Parcelas: 6")); }},
        {QStringLiteral("ImprimeListado"),
         [&] { v.ImprimeListado(bd, QStringLiteral("BajaLuchaBio"), QString(), 2023); }},
        {QStringLiteral("ImprimeOperaciones"),
         [&] {
             v.ImprimeOperaciones(Seleccion().CodigoPT, QStringLiteral("Riego"), QStringLiteral("2023"));
         }},
        {QStringLiteral("ParcelaMedia"),
         [&] { v.ParcelaMedia(bd, QStringLiteral("Jaén"), QStringLiteral("Jaén"), 2023); }},
        {QStringLiteral("GraficoTarta"),
         [&] {
             v.GraficoTarta(bd, QStringLiteral("Resumen de operaciones"), QStringLiteral("Operaciones"),
                            {QStringLiteral("Riego"), QStringLiteral("Laboreo")}, {60.0, 40.0}, 0);
         }},
    };
    for (const auto &[nombre, abre] : casos) {
        Mensajes::LimpiaGuion();
        EXPECT_EQ(Mira(nombre, abre), QStringList()) << nombre.toStdString();
    }

    // The windows that only a window of these opens, by the button or
    // command that opens them.
    const auto buscar = [&](const QString &nombre) {
        for (const auto &c : casos)
            if (c.first == nombre)
                return c.second;
        return std::function<void()>();
    };
    const std::vector<std::tuple<QString, QString, QString>> interiores = {
        {QStringLiteral("Agenda"), QStringLiteral("Nueva ficha"), QStringLiteral("NuevoEnte")},
        {QStringLiteral("Maquinaria"), QStringLiteral("Modificar Máquina"), QStringLiteral("FichaMaquina")},
        {QStringLiteral("Maquinaria"), QStringLiteral("Nueva Revisión"), QStringLiteral("FichaRevision")},
        {QStringLiteral("RecintosParcela"), QStringLiteral("Añadir"), QStringLiteral("Recinto")},
        {QStringLiteral("GraficoTarta"), QStringLiteral("Propiedades"), QStringLiteral("PropiedadesGrafico")},
    };
    for (const auto &[ventana, boton, nombre] : interiores) {
        Mensajes::LimpiaGuion();
        EXPECT_EQ(Mira(nombre, buscar(ventana), boton), QStringList()) << nombre.toStdString();
    }
}
