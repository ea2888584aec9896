// Commands of the working window: the sheets and their loading, the lock,
// the toolbar, the list filters, the tree panel and the history list.

#include "frmmain.h"

#include "core/disponibilidad_ventanas.h"

#include "frmpanelexplotacion.h"
#include "historialventana.h"

#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listados_ventanas.h"
#include "core/literales.h"
#include "core/textosql.h"
#include "model/arbolparcelas_ventanas.h"
#include "model/camposcultivo.h"
#include "model/etiquetaparcela.h"
#include "model/llenaparcelas.h"
#include "model/parcelaactual.h"
#include "model/parcelas.h"
#include "platform/carpetaprograma.h"
#include "platform/enusootroequipo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {
// Wait cursor for the length of a scope. Qt stacks override cursors, so nested uses are fine as
// long as each one is popped; the destructor does that on early returns and exceptions too.
struct Espera {
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
};
} // namespace

const ParcelaSeleccionada &frmMain::Seleccion() const
{
    return m_selector->Seleccion();
}

// A closed recordset counts as none, so callers test a single pointer. They still have to check
// Eof() and catch ErrorBD when reading a field.
Recordset *frmMain::RecDParc()
{
    Recordset *rs = Globales::RecDParc;
    return rs && rs->IsOpen() ? rs : nullptr;
}

// Classes run from 1 to 5. The result is null outside that range and also for a sheet that was not
// created, so callers test it before use.
HojaDatos *frmMain::Hoja(int clase)
{
    return clase >= 1 && clase <= 5 ? m_hojas[size_t(clase)].get() : nullptr;
}

void frmMain::Desbloquea()
{
    // A file that takes no changes stays locked: browsing only.
    if (m_bd.SoloLectura()) {
        avisaSoloLectura();
        return;
    }
    m_bloqueo.Desbloquea();
    m_cmdDummy->setFocus();
}

void frmMain::avisaSoloLectura()
{
    // The order of the tests decides the message when several hold: damage first, then the notice
    // about another computer, then use elsewhere, and the plain read-only text when none of these
    // applies.
    Mensajes::MsgBox(m_bd.Danada()            ? TextoBDDanada(RutaBDParcelas)
                     : !AvisoOtroEquipo(m_bd).isEmpty() ? AvisoOtroEquipo(m_bd)
                     : m_bd.EnUsoOtroEquipo()            ? TextoBDSoloLecturaOtroEquipo(RutaBDParcelas)
                                              : TextoBDSoloLectura(RutaBDParcelas),
                     Mensajes::vbExclamation);
}

// False means the lock was refused. TabClick, HistorialItemClick and fichaResumen then give up
// their own action.
bool frmMain::Bloquea()
{
    const bool r = m_bloqueo.Bloquea();
    m_cmdDummy->setFocus();
    return r;
}

void frmMain::RecargaParcela()
{
    m_selector->ParcelaClick();
}

void frmMain::IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                         const QString &codParcela, const QString &nombreParcela, const QString &textoParcela)
{
    m_selector->IrAParcela(rellena, provincia, termino, campania, codParcela, nombreParcela, textoParcela);
}

void frmMain::RefrescaHistorial()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    m_historial->Refresca(sel.CodigoPT, sel.Anio);
}

void frmMain::MuestraAviso(const QString &clave)
{
    if (clave == QLatin1String("DEF")) {
        m_lblAviso->setPalette(m_lblProvincia->palette());
        m_lblAviso->setStyleSheet(QString());
        m_lblAviso->setText(QStringLiteral("Para eliminar un dato, seleccionelo con el cursor y pulse <Supr>"));
    } else if (clave == QLatin1String("NoORDEN")) {
        m_lblAviso->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        m_lblAviso->setText(
            QStringLiteral("Seleccione la orden de tratamiento que corresponde a la aplicación foliar "));
    }
}

// ---- Sheets

void frmMain::abreRecDParc()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    try {
        // The row is opened into a local and moved into the member only on success, so a failing
        // query leaves the previous recordset and the global pointer as they were.
        Recordset rs = m_bd.AbreDynamic(
            QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ") + TextoSQL(sel.CodProvincia)
            + QStringLiteral(" AND CODTERMINO = ") + TextoSQL(sel.CodTermino) + QStringLiteral(" AND ANIO = ")
            + NumeroSQL(int(sel.Anio)) + QStringLiteral(" AND CODPARCELA = ") + TextoSQL(sel.CodParcela));
        m_recDParc = std::move(rs);
        // The global points at this window's member, which therefore must outlive its readers.
        // RecDParc() hands this pointer to the rest of the class.
        Globales::RecDParc = &m_recDParc;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
}

// The parcel sheet opens the current row itself (RecDParc); without one the
// window does. A sheet that fails to load is told and the previous row stays.
void frmMain::cargaFichaActual(int clase)
{
    if (!m_selector->Cascada())
        return;
    HojaDatos *h = Hoja(clase);
    if (clase == 1 && !h)
        abreRecDParc();
    if (!h)
        return;
    try {
        h->Carga(m_selector->Seleccion());
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()));
    }
}

// The parcel sheet loads first even when another one is shown, because it sets the current row
// that the associated parcel, the shown sheet and the name below are read from.
void frmMain::CargaParcelaActual()
{
    cargaFichaActual(1);
    // Read before the shown sheet loads, so the band's labels already tell which parcel the
    // samplings belong to.
    if (const HojaDatos *muestreos = Hoja(3); muestreos && muestreos->MuestraParcelaAsociada())
        LeeParcelaAsociada(QStringLiteral("muestreos"), 0);
    // The parcel sheet was loaded above; this avoids a second load when it is the one shown.
    if (m_hoja != 1)
        cargaFichaActual(m_hoja);
    // A missing row or a failed read leaves the name empty. The failure is only logged, so the
    // load is still noted and the history refreshed.
    QString nombre;
    if (Recordset *rs = RecDParc()) {
        try {
            if (!rs->Eof())
                nombre = rs->Text(QStringLiteral("DATO1"));
        } catch (const ErrorBD &) {
            AnotaFallo();
        }
    }
    m_selector->AnotaCarga(nombre);
    RefrescaHistorial();
    // Sorting comes after the refresh, which fills the list for the new parcel.
    m_historial->OrdenaPorDia();
}

// Brings all that depends on the chosen parcel up to date: species, identification, vulnerable
// zone and the warning on the operations sheet. It reads the current row, so that row must already
// be the new parcel's.
void frmMain::TrasElegirParcela()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    Recordset *rs = RecDParc();
    // No row, the end of the recordset and a failed read all give a null value, so the callers
    // below need no error handling of their own.
    const auto campo = [rs](const QString &columna) {
        QVariant v;
        try {
            if (rs && !rs->Eof())
                v = rs->Field(columna);
        } catch (const ErrorBD &) {
            AnotaFallo();
        }
        return v;
    };
    QString especie;
    // Without a species field for the crop, the crop's own title stands in for the species.
    if (NoDatoEspecie < 1)
        especie = TituloCultivoN(NoCultivoActual);
    else
        especie = campo(QStringLiteral("DATO") + QString::number(NoDatoEspecie)).toString().trimmed();
    // The old species is kept before it is overwritten, since the test for crop 19 below compares
    // the two. Swapping these lines would make them always equal.
    m_especieAnterior = EspecieParcela;
    EspecieParcela = especie;
    // Cleared first, so a parcel without cadastral data or zone does not keep the previous
    // parcel's notice.
    m_lblZV->clear();
    m_lblZV->setToolTip(QString());
    // A null TERMCATAS marks a parcel without cadastral data. It shows its plain parcel code, and
    // no zone is looked up.
    const bool conCatastro = !campo(QStringLiteral("TERMCATAS")).isNull();
    if (conCatastro) {
        m_lblIdentificacion->setText(sel.CodigoPT);
        QString descripcion;
        // The zone is looked up by the first 10 characters of the parcel code; 0 or less means no
        // zone, and the label stays empty.
        const short zona = LeeZonaZV(sel.CodigoPT.left(10), descripcion);
        if (zona > 0) {
            m_lblZV->setText(QStringLiteral("Zona Vulnerable ") + QString::number(zona));
            m_lblZV->setToolTip(QStringLiteral("Zona vulnerable ") + descripcion
                                + QStringLiteral(". Hacer clic para más información"));
        }
    } else {
        m_lblIdentificacion->setText(sel.CodParcela + QStringLiteral("  "));
    }
    // The text is passed even when empty, which clears the sheet's warning for a parcel outside
    // the zones.
    if (HojaDatos *operaciones = Hoja(2))
        operaciones->FijaAvisoZonaVulnerable(m_lblZV->text());
    MuestraEspecie();
    // Crop 19: the phenology of the samplings depends on the species.
    if (NoCultivoActual == 19 && EspecieParcela != m_especieAnterior)
        if (HojaDatos *h = Hoja(3))
            h->Reconstruye();
    m_cmbParcelas->setFocus();
}

// Puts a new identification in the three places that show or feed it: the table behind the list,
// the list entry and the tree node. Nothing is written to the database here.
void frmMain::EtiquetaIdentificacion(const QString &identificacion)
{
    const int i = m_cmbParcelas->currentIndex();
    if (i < 0)
        return;
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    auto &tabla = TablaParcelasLista.A;
    // The entry's data holds its row in the table, which need not match its position in the list.
    const int fila = m_cmbParcelas->itemData(i).toInt();
    if (fila >= 0 && fila < tabla.Identificacion.size())
        tabla.Identificacion[fila] = identificacion;
    const QString etiqueta = EtiquetaParcela(sel.CodParcela, identificacion);
    m_cmbParcelas->setItemText(i, etiqueta);
    // Tree nodes are keyed by "k" plus the parcel code. The parcel may have no node in the tree,
    // hence the check.
    if (QTreeWidgetItem *nodo = NodoArbol(m_trvParcelas, QStringLiteral("k") + sel.CodigoPT))
        nodo->setText(0, etiqueta);
}

void frmMain::RehaceArbol()
{
    m_arbol->ModoArbolClick();
}

void frmMain::RelacionRecintos()
{
    // Goes through the menu action, so its availability and the handling around the command apply
    // here too.
    if (QAction *a = Menu(QStringLiteral("mnuRelParcSIG")); a && a->isEnabled())
        a->trigger();
}

void frmMain::MuestraEspecie()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    bool conCatastro = false;
    if (Recordset *rs = RecDParc())
        try {
            conCatastro = !rs->Eof() && !rs->Field(QStringLiteral("TERMCATAS")).isNull();
        } catch (const ErrorBD &) {
            AnotaFallo();
        }
    QString spp = QStringLiteral(" ");
    // For crop 10 the last character of a 23-character code is shown before the species: a code
    // ending in 2 gives " C2 " and then the species. The length test also protects the access to
    // position 22.
    if (NoCultivoActual == 10 && sel.CodigoPT.size() == 23 && conCatastro)
        spp = QStringLiteral(" C") + sel.CodigoPT.at(22) + QLatin1Char(' ');
    m_lblSpp->setText(spp + EspecieParcela);
}

// Shows the associated parcel in the band and returns 1 when there is one, -1 when the parcel is
// itself a reference and 0 when there is none.
short frmMain::LeeParcelaAsociada(const QString &tipo, int indice)
{
    int dato = 0;
    // Drops the four letters of the "DATO" prefix: "DATO57" gives 57. An empty or non-numeric rest
    // gives 0, which ends as no associated parcel.
    if (tipo == QLatin1String("muestreos"))
        dato = CampoParcAsocMuestreo.mid(4).toInt();
    else if (tipo.startsWith(QStringLiteral("análisis")) && indice >= 1 && indice <= 3)
        dato = NoDatosParcAsociadas[size_t(indice)];
    QString texto;
    // datoParcela is asked first; the current parcel's stored text is the fallback when it has no
    // answer.
    if (dato > 0) {
        if (datoParcela(dato, texto))
            texto = texto.trimmed();
        else
            texto = TextoParcelaActual(QStringLiteral("DATO") + QString::number(dato)).trimmed();
    }
    // Takes off the link look left by the previous parcel; only the case with an associated parcel
    // puts it back.
    m_lblLinkPasoc->setStyleSheet(QString());
    m_lblLinkPasoc->setPalette(m_lblParcelas->palette());
    m_lblLinkPasoc->unsetCursor();
    short r = 0;
    // The order matters: a text opening with a parenthesis is a reference parcel even if it also
    // holds "--". A "--" elsewhere means the choice must be made again, which is told only with
    // the window visible and counts as none.
    if (texto.startsWith(u'(')) {
        r = -1;
    } else if (texto.contains(QLatin1String("--"))) {
        if (isVisible())
            Mensajes::MsgBox(
                QStringLiteral("Debe seleccionar de nuevo la 'Parcela Asociada Muestreos' para esta parcela"));
    } else if (!texto.isEmpty()) {
        r = 1;
        // The stored text has fixed columns: the first 21 characters are the identification,
        // padded with blanks, and the parcel code starts at position 28.
        m_lblParcelaAso->setText(EtiquetaParcela(texto.mid(28), texto.left(21).trimmed()));
        m_lblLinkPasoc->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;"));
        m_lblLinkPasoc->setCursor(Qt::PointingHandCursor);
    }
    if (r == -1)
        m_lblParcelaAso->setText(QStringLiteral(" Parcela de Referencia"));
    else if (r == 0)
        m_lblParcelaAso->setText(QStringLiteral(" Sin Parc. asociada ") + tipo);
    // These two labels take the place of the identification and parcel labels. TabClick swaps them
    // back.
    m_lblParcelaAso->show();
    m_lblLinkPasoc->show();
    m_lblIdentificacion->hide();
    m_lblParcelas->hide();
    return r;
}

// Changes to the tab counted from 1: locks if needed, moves the bar, loads the sheet, shows its
// page and unlocks again. Once the tab is accepted, AntesDePestana runs before the load and
// TrasPestana after everything else.
void frmMain::TabClick(int indice)
{
    // Puts the bar back on the tab in force, with its signals blocked so the correction does not
    // come in as another tab change. Before any tab is chosen m_pestana can be 0, and max() keeps
    // the index valid.
    const auto vuelve = [this] {
        const QSignalBlocker b(m_tbsDatos);
        m_tbsDatos->setCurrentIndex(std::max(0, m_pestana - 1));
    };
    CierraListas();
    if (m_cmbParcelas->count() == 0 || indice == m_pestana) {
        vuelve();
        return;
    }
    // The last digit of the tab's data is the sheet class, so the order of the tabs need not
    // follow the classes.
    const int clase = m_tbsDatos->tabData(indice - 1).toString().right(1).toInt();
    bool desbloquear = false;
    // Pending edits belong to the sheet being left, so it is locked before anything moves. If the
    // lock is refused the old tab stays; otherwise the unlocked state is restored at the end.
    if (m_bloqueo.Desbloqueada()) {
        if (!Bloquea()) {
            vuelve();
            return;
        }
        desbloquear = true;
    }
    m_pestana = indice;
    {
        // The bar is set here as well because HistorialItemClick calls this method directly,
        // without the user having moved the bar.
        const QSignalBlocker b(m_tbsDatos);
        m_tbsDatos->setCurrentIndex(indice - 1);
    }
    if (HojaDatos *h = Hoja(clase))
        h->AntesDePestana(indice);
    m_lblParcelaAso->hide();
    m_lblLinkPasoc->hide();
    m_lblIdentificacion->show();
    m_lblParcelas->show();
    // The samplings and class 4 sheets leave the associated parcel's view before loading, so they
    // open on the current parcel's own data.
    if (clase == 3 || clase == 4)
        if (HojaDatos *h = Hoja(clase))
            h->QuitaParcelaAsociada();
    cargaFichaActual(clase);
    m_pilaHojas->setCurrentWidget(m_paginas[size_t(clase)]);
    // The multi-crop setting has no samplings sheet to show: the whole page stack is hidden and a
    // label takes its place. Both are set on each change, so the next tab brings the stack back.
    const bool sinMuestreos = NoCultivoActual == CultivoMulticultivo && clase == 3;
    m_pilaHojas->setVisible(!sinMuestreos);
    m_lblSinMuestreos->setVisible(sinMuestreos);
    // Set before the availability is read again, because the print command looks at the sheet
    // shown.
    m_hoja = clase;
    // The print command depends on the sheet shown.
    ReleeDisponibles(this);
    m_cmdDummy->setFocus();
    if (desbloquear)
        Desbloquea();
    if (HojaDatos *h = Hoja(clase))
        h->TrasPestana(indice);
}

// ---- Toolbar

void frmMain::FijaBotonAbrirBD(bool pulsado)
{
    // pulsado means unlocked. The key and the two menu items are set together, so the pressed key
    // offers closing and only "mnuCerrarBD" is enabled.
    QAction *a = Boton(QStringLiteral("AbrirBD"));
    a->setCheckable(true);
    a->setChecked(pulsado);
    a->setIcon(imagenBarra(pulsado ? 7 : 8));
    a->setToolTip(pulsado ? QStringLiteral("Cerrar Base Datos") : QStringLiteral("Abrir Base Datos"));
    // Only the command the state allows can be chosen from the menu.
    Menu(QStringLiteral("mnuAbrirBD"))->setEnabled(!pulsado);
    Menu(QStringLiteral("mnuCerrarBD"))->setEnabled(pulsado);
}

void frmMain::ButtonClick(const QString &clave)
{
    CierraListas();
    // The bar is disabled while a command runs, so a second click cannot start another one. Each
    // branch gets it back at the end except a successful close, which returns early.
    m_tlbOpciones->setEnabled(false);
    if (clave == QLatin1String("AbrirBD")) {
        // -1 is the locked state. The key is then painted from the real state and not from the
        // wish, since a read-only file stays locked and a lock can be refused.
        if (m_bloqueo.Estado() == -1)
            Desbloquea();
        else
            Bloquea();
        FijaBotonAbrirBD(m_bloqueo.Desbloqueada());
    } else if (clave == QLatin1String("EXPLOT")) {
        QAction *explot = Boton(clave);
        // The key is checkable and has already changed when this runs. Without a parcel there is
        // no farm to show, so it is released again.
        if (m_cmbParcelas->currentIndex() < 0)
            explot->setChecked(false);
        else if (explot->isChecked())
            MuestraExplotacionParcela();
        else
            m_panel->MuestraParcelaSeleccionada();
    } else if (clave == QLatin1String("Herramientas")) {
        // Enabled again before the menu opens, because exec() does not return until the menu
        // closes and the commands chosen from it run meanwhile.
        m_tlbOpciones->setEnabled(true);
        m_mnuHerr->exec(QCursor::pos());
    } else if (clave == QLatin1String("BuscaPorParc")) {
        CambiaOrdenBusqueda();
    } else if (clave == QLatin1String("SoloMarcadas")) {
        AplicaFiltroMarcadas();
    } else if (clave == QLatin1String("Salir")) {
        // A close the user refused leaves the window at work.
        if (close())
            return;
    } else {
        ejecutaBotonMenu(clave);
    }
    m_tlbOpciones->setEnabled(true);
}

void frmMain::ButtonMenuClick(const QString &clave)
{
    if (clave == QStringLiteral("NewAñoC"))
        m_comandos.Nueva().NuevaCampania(1);
    else if (clave == QStringLiteral("NewAñoCgrup"))
        m_comandos.Nueva().NuevaCampania(2);
}

// ---- List order and filters

void frmMain::CambiaOrdenBusqueda()
{
    if (m_cmbProvincias->currentIndex() < 0)
        return;
    // The two orders differ by sign, so 1 becomes -1. The layout takes the opposite of the current
    // order and is applied before the selector switches.
    m_disp.ColocaOrden(short(-m_selector->Orden()));
    aplicaDisposicion();
    m_selector->CambiaOrden();
    m_cmdDummy->setFocus();
}

bool frmMain::SoloMarcadas() const
{
    return m_selector->SoloMarcadas();
}

// The state comes from the key itself, so callers set the key before calling.
void frmMain::AplicaFiltroMarcadas()
{
    const bool filtro = Boton(QStringLiteral("SoloMarcadas"))->isChecked();
    m_selector->FijaSoloMarcadas(filtro);
    HojaDatos *muestreos = Hoja(3);
    // Releasing the key also ends the samplings filter, which shares it. The mark is cleared
    // before SoloConMuestreos, because that method calls back here and would otherwise enter this
    // branch again without end.
    if (muestreos && muestreos->FiltroMuestreadas() && !filtro) {
        muestreos->MarcaFiltroMuestreadas(false);
        SoloConMuestreos(false);
    }
    m_arbol->ModoArbolClick();
    // A copy, not a reference: IrAParcela changes the selection while it still reads these texts,
    // which it takes by reference.
    const ParcelaSeleccionada sel = m_selector->Seleccion();
    m_selector->IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, QString(), QString(), sel.TextoParcela);
}

void frmMain::SoloConMuestreos(bool marcado)
{
    m_cmdDummy->setFocus();
    const Espera espera;
    QAction *marcadas = Boton(QStringLiteral("SoloMarcadas"));
    // The filter by samplings uses the same key as the marked parcels, so a marked filter already
    // on is taken off first.
    if (marcado) {
        if (marcadas->isChecked()) {
            marcadas->setChecked(false);
            AplicaFiltroMarcadas();
        }
        // On a failure the request turns into "off", and the lines below then put the sheet's box,
        // the key and the list in agreement.
        try {
            m_comandos.Mantenimiento().Muestreadas().Activa(m_bd, m_selector->Ciclo());
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description());
            marcado = false;
        }
    } else {
        m_comandos.Mantenimiento().Muestreadas().Desactiva(m_bd);
    }
    if (HojaDatos *muestreos = Hoja(3))
        muestreos->MarcaFiltroMuestreadas(marcado);
    // setChecked does not emit triggered, so the filter is applied by hand. The key goes first
    // because AplicaFiltroMarcadas reads its state.
    marcadas->setChecked(marcado);
    AplicaFiltroMarcadas();
    const ParcelaSeleccionada sel = m_selector->Seleccion();
    m_selector->IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, QString(), QString(), sel.TextoParcela);
}

void frmMain::CicloClick()
{
    // With the guard down, one call is swallowed and the guard raised again. This lets the list be
    // changed by program once without the work below.
    if (!m_guardaCiclo) {
        m_guardaCiclo = true;
        return;
    }
    const int indice = m_cmbCiclo->currentIndex();
    ParcelaSeleccionada &sel = m_selector->Seleccion();
    // Only cycles above 1 are checked for parcels. When there are none, the list returns to the
    // stored cycle with its signals blocked, so this method is not entered again.
    if (indice > 1 && ExisteCicloHorticola(m_bd, short(indice)) == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas del ciclo ") + QString::number(indice));
        const QSignalBlocker b(m_cmbCiclo);
        m_cmbCiclo->setCurrentIndex(sel.Ciclo);
        return;
    }
    const Espera espera;
    // An empty choice (-1) becomes 0.
    sel.Ciclo = short(std::max(0, indice));
    try {
        MarcaCicloHorticola(m_bd, sel.Ciclo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    m_arbol->ConstruyeArbol();
    if (!sel.Provincia.isEmpty()) {
        m_arbol->OlvidaGrupo();
        // The last character of the parcel code is the cycle, so the same plot is sought in the
        // new one: "0151" with cycle 2 becomes "0152".
        const QString codigo = sel.CodParcela.left(sel.CodParcela.size() - 1) + QString::number(sel.Ciclo);
        QString nombre;
        if (!datoParcela(1, nombre))
            nombre = sel.NombreParcela;
        // sel refers to the live selection, which IrAParcela changes, so the texts are passed from
        // a copy.
        const ParcelaSeleccionada s = sel;
        m_selector->IrAParcela(true, s.Provincia, s.Termino, s.Campania, QString(), QString(),
                               EtiquetaParcela(codigo, nombre));
    }
    // With no parcel left in the list the sheets are emptied, or they would go on showing the last
    // parcel of the previous cycle.
    if (m_cmbParcelas->count() == 0) {
        CierraListas();
        for (int clase = 1; clase <= 5; ++clase)
            if (HojaDatos *h = Hoja(clase))
                h->Limpia();
    }
}

// ---- Tree

void frmMain::ReconstruyeArbol()
{
    m_arbol->ModoArbolClick();
    m_arbol->OlvidaGrupo();
}

void frmMain::SincronizaArbol(const QString &codigoPT)
{
    m_arbol->Sincroniza(codigoPT);
}

void frmMain::CampaniaArbolCambiada()
{
    // The rebuild of the tree hid the farm panel: show the new parcel's farm.
    if (VistaExplotacion())
        MuestraExplotacionParcela();
}

void frmMain::EligeParcelaNodo(const QString &codigoPT, short anio, const QString &texto)
{
    m_selector->LeeNombresProvTerm(false, codigoPT, anio, texto);
}

// History button 1 is disabled while the farm panel is up; OcultaPanelNodo enables it again but
// leaves the EXPLOT key as it is. Only letter "E", the farm node, presses that key.
void frmMain::MuestraMarcoNodo(const QString &letra)
{
    m_panel->show();
    m_panel->raise();
    m_cmdUpDwn[1]->setEnabled(false);
    if (letra == QLatin1String("E"))
        FijaBotonExplot(true);
}

void frmMain::MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra)
{
    m_panel->MuestraPanelNodo(nodo, letra);
}

void frmMain::OcultaPanelNodo()
{
    m_cmdDummy->setFocus();
    m_panel->hide();
    m_cmdUpDwn[1]->setEnabled(true);
}

bool frmMain::PanelNodoVisible() const
{
    return m_panel->isVisible();
}

void frmMain::FijaBotonExplot(bool pulsado)
{
    Boton(QStringLiteral("EXPLOT"))->setChecked(pulsado);
}

QString frmMain::TitularParcela() const
{
    // A field number below 1 means the crop has no holder field. Otherwise datoParcela is asked
    // first, with the current row's text as fallback.
    if (NoDatoTitular < 1)
        return QString();
    if (QString texto; datoParcela(NoDatoTitular, texto))
        return texto;
    return TextoParcelaActual(QStringLiteral("DATO") + QString::number(NoDatoTitular));
}

void frmMain::MuestraExplotacionParcela()
{
    m_comandos.Aviso().MuestraExplotacionParcela();
}

bool frmMain::HayParcela() const
{
    return m_cmbParcelas->currentIndex() >= 0;
}

void frmMain::MuestraLeyendaFenol(bool visible)
{
    if (HojaDatos *muestreos = Hoja(3))
        muestreos->MuestraLeyenda(visible);
}

void frmMain::CierraListas()
{
    for (int clase = 1; clase <= 5; ++clase)
        if (HojaDatos *h = Hoja(clase))
            h->CierraListas();
}

// ---- History list

void frmMain::HistorialItemClick(QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    if (m_bloqueo.Desbloqueada() && !Bloquea())
        return;
    const QString clave = fila->data(0, Qt::UserRole).toString();
    const int tab = HistorialVentana::TabDeClave(clave);
    // A key that leads to no existing tab, or to the current one, leaves the sheet as it is.
    if (tab >= 1 && tab <= m_tbsDatos->count() && tab != m_pestana)
        TabClick(tab);
    // Read after TabClick, which updates m_hoja, so the date is looked for in the sheet the row
    // belongs to.
    if (HojaDatos *h = Hoja(m_hoja))
        h->SeleccionaFecha(fila->text(0), HistorialVentana::TipoDeClave(clave));
    m_lvwHistParc->setFocus();
}

void frmMain::UpDwnClick(int indice)
{
    // Index 1 enlarges the history list and any other index restores it. Buttons 1 and 2 take
    // turns, so only the one that applies is visible.
    m_cmdDummy->setFocus();
    if (indice == 1) {
        m_disp.AmpliaHistorial();
        m_lblHlpHistorial->show();
        m_cmdUpDwn[1]->hide();
        m_cmdUpDwn[2]->show();
    } else {
        m_disp.RestauraHistorial();
        // The restored layout is worked out again from the inner width and height before it is
        // applied.
        m_disp.Redimensiona(m_disp.AnchoInterior, m_disp.AltoInterior);
        m_lblHlpHistorial->hide();
        m_cmdUpDwn[1]->show();
        m_cmdUpDwn[2]->hide();
    }
    aplicaDisposicion();
    // The last one raised ends on top, so the list goes first, then the frame with the buttons,
    // then the help label.
    m_lvwHistParc->raise();
    m_fraDwn->raise();
    m_lblHlpHistorial->raise();
}

void frmMain::Lista2ExcelClick()
{
    m_cmdDummy->setFocus();
    ExportaListaExplotacionOHistorial(this, m_panel->lvwExplot(), m_lvwHistParc);
}

void frmMain::ActHistorialClick()
{
    if (m_bloqueo.Desbloqueada())
        Bloquea();
    RefrescaHistorial();
    m_cmdDummy->setFocus();
}

// ---- Description and passwords

void frmMain::DescripcionClick()
{
    // The title is rewritten only when the description did change.
    if (CambiaDescripcionBD(m_bd))
        ponTituloVentana();
}

void frmMain::ClaveClick(int menu)
{
    // Menu 1 handles the database password and locks the sheets first; any other number handles
    // the lists' password and leaves the lock alone. The menu text is renewed after the change,
    // from the global that holds the password in force.
    if (menu == 1) {
        if (m_bloqueo.Desbloqueada())
            Bloquea();
        CambiaClaveBD(m_bd, QStringLiteral("ClaveBD"));
        ponMenuClave(1, ClaveBDAct);
    } else {
        CambiaClaveBD(m_bd, QStringLiteral("Clave2"));
        ponMenuClave(2, ClaveListasAct);
    }
}
