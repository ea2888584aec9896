/*
 * Offers a candidate list of people as tickable rows and stores the tax numbers of the ticked ones
 * for one farm and campaign. Mostrar keeps the farm and year, fills the list through carga and
 * blocks in exec until the dialog closes. carga also takes a fingerprint of the stored data, and
 * aceptar hands it to the save so that a change made elsewhere in the meantime is noticed. BD has
 * to be set before Mostrar, since carga dereferences it at once.
 */
#include "frmprexplusuarprof.h"

#include "fichasexplotacion.h"

#include "core/cambioajeno.h"
#include "frmlistamarcas.h"

#include "core/basesdatos.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

frmPrExplUsuarProf::frmPrExplUsuarProf(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral(" Personal propio de la explotación con carné de usuario profesional"));
    auto *p = new QVBoxLayout(this);
    m_lblTitular = CreaTituloFicha(this);
    p->addWidget(m_lblTitular);
    auto *fraOtras = new QGroupBox(QStringLiteral("Personal propio con carné de usuario profesional"), this);
    auto *v = new QVBoxLayout(fraOtras);
    m_lvwUsuarProf = CreaListaMarcas(fraOtras,
                                     {QStringLiteral("Nombre"), QStringLiteral("Nif"), QStringLiteral("Nº registro"),
                                      QStringLiteral("Nivel de capacitación"), QStringLiteral("Fecha validez")},
                                     {240, 100, 140, 160}, [this](QTreeWidgetItem *fila) { cambiaMarca(fila); });
    m_lvwUsuarProf->setMinimumSize(800, 220);
    v->addWidget(m_lvwUsuarProf);
    p->addWidget(fraOtras, 1);
    const PieFicha pie = CreaPieFicha(this, p);
    m_lblHlp = pie.ayuda;
    m_cmdAceptar = pie.aceptar;
    m_cmdCancelar = pie.cancelar;

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmPrExplUsuarProf::aceptar);
}

short frmPrExplUsuarProf::Mostrar(const QString &TitularExplot, const QString &CifNifExplot, short AnioC)
{
    // Reset on each call: leaving without saving returns this value, and an earlier showing may
    // have left 1 in it.
    m_resultado = 0;
    m_cifNif = CifNifExplot;
    m_anio = AnioC;
    m_lblTitular->setText(TextoTitularCampania(TitularExplot, CifNifExplot, AnioC));
    carga();
    exec();
    return m_resultado;
}

void frmPrExplUsuarProf::carga()
{
    // Taken before the rows are read: a change in between is caught too.
    m_huella = HuellaPersonalExplotacion(*BD, m_cifNif, m_anio);
    QList<FilaVista> filas;
    const bool leidas = LeeCandidatosPersonal(*BD, filas);
    LlenaListaMarcas(m_lvwUsuarProf, filas);
    // Ticks are asked for by row key, "k" plus the tax number, so they make sense only over a
    // candidate list that was read.
    if (leidas) {
        try {
            for (const QString &nif : LeePersonalExplotacion(*BD, m_cifNif, m_anio))
                MarcaFila(m_lvwUsuarProf, QStringLiteral("k") + nif);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    // The help text depends on the reading: order 1 when the candidates were read, order 0 when
    // they were not.
    m_lblHlp->setText(LeeValorTabla(BDCmn, QStringLiteral("LITERALES2"), QStringLiteral("CODIGO"),
                                    QStringLiteral("FichaUpHlp"), QStringLiteral("NoOrden"), QString(),
                                    leidas ? 1 : 0, QStringLiteral("Descripcion")));
}

void frmPrExplUsuarProf::cambiaMarca(QTreeWidgetItem *fila)
{
    if (fila->text(1) != FaltaNif())
        return;
    // The tick is withdrawn before the question, so a row without a tax number stays unticked
    // whatever the answer, and its placeholder text is not collected by aceptar.
    FijaMarca(fila, false);
    const int r = Mensajes::MsgBox(QStringLiteral("Antes de asignar este usario profesional debe introducir su nif en "
                                                  "la agenda. ¿Ir a agenda ahora?"),
                                   Mensajes::vbYesNo | Mensajes::vbQuestion);
    if (r != Mensajes::vbYes || Ventanas().Agenda.Vacia())
        return;
    // The name is copied because the deferred call runs after this handler has returned and must
    // not depend on the row.
    const QString nombre = fila->text(0);
    // The list is rebuilt once the agenda closes: not inside the handler of
    // the row that goes.
    QTimer::singleShot(0, this, [this, nombre] {
        if (Ventanas().Agenda(*BD, nombre, 9, false, QString()) > 0)
            carga();
    });
}

void frmPrExplUsuarProf::aceptar()
{
    if (!PideClaveGuardar())
        return;
    QStringList nifs;
    for (const QTreeWidgetItem *f : FilasMarcadas(m_lvwUsuarProf))
        nifs << f->text(1);
    QString error;
    const Guardado r = GuardaPersonalExplotacion(*BD, m_cifNif, m_anio, nifs, m_huella, error);
    // The dialog stays open here. carga renews both the rows and the fingerprint, so the next
    // attempt is compared with the state now shown.
    if (r == Guardado::CambiadoPorOtro) {
        AvisaCambioAjeno();
        carga();
        return;
    }
    // After any other failure the ticks and the fingerprint are kept, and the user can try again.
    if (r != Guardado::Hecho) {
        AvisaGuardadoFallido(error);
        return;
    }
    // Set before accept, which ends the exec that Mostrar is waiting in.
    m_resultado = 1;
    accept();
}
