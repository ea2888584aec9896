/*
 * Lets the user mark which listed machines belong to a farm and give each two dates and a note.
 * carga fills the list and marks the stored machines, and the boxes below mirror the current row
 * through muestraMaquina. Edits go straight into that row, by fijaEnFila, so changing rows loses
 * nothing. aceptar then builds the records from the marked rows and saves them together with
 * m_huella, the fingerprint that reveals a change made elsewhere since loading. BD must be set
 * before Mostrar.
 */
#include "frmprexplmaquinas.h"

#include "fichasexplotacion.h"

#include "core/cambioajeno.h"
#include "frmlistamarcas.h"

#include "core/literales.h"
#include "core/registroventanas.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sub-items of the list that hold the farm's data of a machine.
constexpr int kColAlta = 4;
// These numbers follow the order of the headings given to CreaListaMarcas, counted from 0; moving
// a heading means changing them too.
constexpr int kColBaja = 5;
constexpr int kColObservaciones = 6;

} // namespace

frmPrExplMaquinas::frmPrExplMaquinas(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral(" Maquinaria propia de la explotación"));
    auto *p = new QVBoxLayout(this);
    m_lblTitular = CreaTituloFicha(this);
    p->addWidget(m_lblTitular);
    m_lvwMaquinas = CreaListaMarcas(this,
                                    {QStringLiteral("Id: Nº de ROMA"), QStringLiteral("Tipo"),
                                     QStringLiteral("Marca-Modelo"), QStringLiteral("Antiguedad: Fecha adquisicion nueva"),
                                     QStringLiteral("Fecha alta en explotación"),
                                     QStringLiteral("Fecha baja/venta de la explotación"), QStringLiteral("Observaciones")},
                                    {140, 110, 150, 0, 0, 0});
    m_lvwMaquinas->setObjectName(QStringLiteral("lvwMaquinas"));
    m_lvwMaquinas->setMinimumSize(1160, 220);
    p->addWidget(m_lvwMaquinas, 1);

    m_lblMaquina = CreaTituloFicha(this);
    p->addWidget(m_lblMaquina);
    auto *datos = new QGridLayout;
    const QStringList etiquetas{QString(), QStringLiteral("Fecha alta en la explotación (1):"),
                                QStringLiteral("Fecha baja o venta en la explotación (2):")};
    // Index 1 is the entry date and 2 the leaving date; slot 0 of both arrays stays null. Typing
    // is blocked, so a date enters through pideFecha, reached from the event filter.
    for (int i = 1; i <= 2; ++i) {
        m_lblFecha[size_t(i)] = new QLabel(etiquetas.at(i), this);
        m_txtFecha[size_t(i)] = new QLineEdit(this);
        m_txtFecha[size_t(i)]->setObjectName(QStringLiteral("txtFecha_%1").arg(i));
        m_txtFecha[size_t(i)]->setReadOnly(true);
        m_txtFecha[size_t(i)]->setFixedWidth(110);
        m_txtFecha[size_t(i)]->setToolTip(QStringLiteral("Pulse para elegir la fecha"));
        m_txtFecha[size_t(i)]->installEventFilter(this);
        datos->addWidget(m_lblFecha[size_t(i)], i - 1, 0);
        datos->addWidget(m_txtFecha[size_t(i)], i - 1, 1);
    }
    datos->addWidget(new QLabel(QStringLiteral("Observaciones:"), this), 2, 0);
    m_txtObservaciones = new QLineEdit(this);
    m_txtObservaciones->setMaxLength(100);
    datos->addWidget(m_txtObservaciones, 2, 1, 1, 2);
    datos->setColumnStretch(2, 1);
    p->addLayout(datos);

    const PieFicha pie = CreaPieFicha(this, p);
    m_lblHlp1 = pie.ayuda;
    m_cmdAceptar = pie.aceptar;
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = pie.cancelar;

    connect(m_lvwMaquinas, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *fila) { muestraMaquina(fila); });
    // textEdited reports typing but not setText, so showing another machine's note does not write
    // back to the list.
    connect(m_txtObservaciones, &QLineEdit::textEdited, this,
            [this](const QString &t) { fijaEnFila(kColObservaciones, t); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmPrExplMaquinas::aceptar);
}

// The farm's tax number must be stored before carga, which reads by it. The result starts at 0 and
// stays so unless aceptar saves.
short frmPrExplMaquinas::Mostrar(const QString &TitularExplot, const QString &CifNifExplot)
{
    m_resultado = 0;
    m_cifNif = CifNifExplot;
    m_lblTitular->setText(QStringLiteral("Titular explotación: ") + TitularExplot);
    m_lblHlp1->setText(LeeTextoLiteral2(QStringLiteral("MAQExplHLP"), QStringLiteral("\n")));
    carga();
    exec();
    return m_resultado;
}

// Also called by aceptar after a conflicting change, when it replaces the user's unsaved edits
// with the stored data and takes a new fingerprint.
void frmPrExplMaquinas::carga()
{
    // Taken before the rows are read: a change in between is caught too.
    m_huella = HuellaMaquinasExplotacion(*BD, m_cifNif);
    QList<FilaVista> filas;
    QString error;
    const bool leidas = LeeCandidatosMaquinas(*BD, filas, error);
    LlenaListaMarcas(m_lvwMaquinas, filas);
    if (!leidas)
        Mensajes::MsgBox(error);
    if (m_lvwMaquinas->topLevelItemCount() > 0) {
        try {
            for (const MaquinaExplotacion &m : LeeMaquinasExplotacion(*BD, m_cifNif)) {
                // Rows are found by a key made of "k" and the machine's id, so id 123 looks for
                // "k123". A stored machine with no row in the list is passed over.
                QTreeWidgetItem *fila = MarcaFila(m_lvwMaquinas, QStringLiteral("k") + m.IdMaquina);
                if (!fila)
                    continue;
                fila->setText(kColAlta, m.FechaAlta);
                fila->setText(kColBaja, m.FechaBaja);
                fila->setText(kColObservaciones, m.Observaciones);
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
        // Selected after the dates and notes are in the rows, because the boxes are copied from
        // the row when it becomes current.
        m_lvwMaquinas->setCurrentItem(m_lvwMaquinas->topLevelItem(0));
    }
    // Needed besides the signal, which stays silent when the current row does not change. On an
    // empty list it receives null and does nothing.
    muestraMaquina(m_lvwMaquinas->currentItem());
}

// Just the release of the left button opens the date picker, and that event is consumed; other
// events on the boxes keep their normal handling.
bool frmPrExplMaquinas::eventFilter(QObject *objeto, QEvent *evento)
{
    for (int i = 1; i <= 2; ++i) {
        if (objeto != m_txtFecha[size_t(i)])
            continue;
        if (evento->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
            pideFecha(i);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmPrExplMaquinas::muestraMaquina(QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    fila->setSelected(true);
    m_lblMaquina->setText(fila->text(0) + QLatin1Char(' ') + fila->text(1) + QLatin1Char(' ') + fila->text(2));
    m_txtObservaciones->setText(fila->text(kColObservaciones));
    m_txtFecha[1]->setText(fila->text(kColAlta));
    m_txtFecha[2]->setText(fila->text(kColBaja));
}

void frmPrExplMaquinas::pideFecha(int i)
{
    if (!m_lvwMaquinas->currentItem() || Ventanas().IntroFecha.Vacia())
        return;
    QLineEdit *caja = m_txtFecha[size_t(i)];
    // The picker gets the present date just when it parses as dd/MM/yyyy: "05/03/2021" is passed
    // on, while an empty box or "2021" gives an empty start.
    const QString inicial =
        QDate::fromString(caja->text(), QStringLiteral("dd/MM/yyyy")).isValid() ? caja->text() : QString();
    QString elegido;
    if (Ventanas().IntroFecha(inicial, m_lblFecha[size_t(i)]->text(), 1111, elegido, QStringLiteral("Todos")) > 0) {
        caja->setText(elegido);
        // The box's setText does not reach the list by itself, so the date is copied to column 4
        // for i = 1 or column 5 for i = 2.
        fijaEnFila(i == 1 ? kColAlta : kColBaja, elegido);
    }
}

// Without a current row the text is dropped, as there is no machine to hold it.
void frmPrExplMaquinas::fijaEnFila(int columna, const QString &texto)
{
    if (QTreeWidgetItem *fila = m_lvwMaquinas->currentItem())
        fila->setText(columna, texto);
}

// Leaves the dialog open unless the save succeeds, so a refused PideClaveGuardar keeps the edits
// in the list.
void frmPrExplMaquinas::aceptar()
{
    if (!PideClaveGuardar())
        return;
    // Only marked rows are sent: dates or notes typed on an unmarked machine are not saved.
    QList<MaquinaExplotacion> maquinas;
    for (const QTreeWidgetItem *f : FilasMarcadas(m_lvwMaquinas))
        maquinas << MaquinaExplotacion{f->text(0), f->text(kColAlta), f->text(kColBaja), f->text(kColObservaciones)};
    QString error;
    const Guardado r = GuardaMaquinasExplotacion(*BD, m_cifNif, maquinas, m_huella, error);
    // Someone else changed the farm's machines since carga. Reloading renews m_huella, so the next
    // attempt is checked against what the user now sees.
    if (r == Guardado::CambiadoPorOtro) {
        AvisaCambioAjeno();
        carga();
        return;
    }
    // Other failures do not reload, so the user can try again with the same edits.
    if (r != Guardado::Hecho) {
        AvisaGuardadoFallido(error);
        return;
    }
    m_resultado = 1;
    accept();
}
