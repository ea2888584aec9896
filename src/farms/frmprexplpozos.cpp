/*
 * Edits one water extraction point of a farm in a given campaign: its description and the plots
 * tied to it, each with a distance and a note. carga lists the farm's plots and, in mode 2,
 * cargaPunto marks those of the stored point and takes its fingerprint. The boxes mirror the
 * current row, and typing is copied back by copiaEnFila, so the list holds the working data until
 * aceptar saves the marked rows. m_descPunto keeps the description the point was opened with,
 * which finds it again even after the user has typed a new one.
 */
#include "frmprexplpozos.h"

#include "fichasexplotacion.h"

#include "core/cambioajeno.h"
#include "frmlistamarcas.h"

#include "core/filtrosteclas_ventanas.h"
#include "core/literales.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmPrExplPozos::frmPrExplPozos(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Identificación de pozos y masas de agua..."));
    auto *p = new QVBoxLayout(this);
    m_lblTitular = CreaTituloFicha(this);
    p->addWidget(m_lblTitular);

    auto *nombre = new QHBoxLayout;
    nombre->addWidget(new QLabel(QStringLiteral("1. Descripción del punto de extracción agua:"), this));
    m_txtDescPtoAgua = new QLineEdit(this);
    m_txtDescPtoAgua->setMaxLength(50);
    nombre->addWidget(m_txtDescPtoAgua, 1);
    p->addLayout(nombre);

    auto *fraOtras = new QGroupBox(
        QStringLiteral("2. Parcelas agrícolas de la explotación. Marcar las parcelas implicadas"), this);
    auto *v = new QVBoxLayout(fraOtras);
    // Columns 2 and 3, distance and notes, are the ones edited here; muestraFila, cargaPunto,
    // aceptar and the connections below use these numbers directly.
    m_lvwPozos = CreaListaMarcas(fraOtras,
                                 {QStringLiteral("Id. parcela"), QStringLiteral("Código Parcela"),
                                  QStringLiteral("* Distancia (m)"), QStringLiteral("Observaciones")},
                                 {190, 190, 110});
    m_lvwPozos->setMinimumSize(640, 200);
    v->addWidget(m_lvwPozos, 1);
    auto *detalle = new QGridLayout;
    detalle->addWidget(new QLabel(QStringLiteral("Parcela seleccionada:"), fraOtras), 0, 0);
    m_lblPardela = CreaTituloFicha(fraOtras);
    detalle->addWidget(m_lblPardela, 0, 1, 1, 2);
    detalle->addWidget(new QLabel(QStringLiteral("3. Distancia al punto de extracción (m)"), fraOtras), 1, 0);
    m_txtDistancia = new QLineEdit(fraOtras);
    // With the integer key filter below, three characters let a typed distance reach 999 metres.
    m_txtDistancia->setMaxLength(3);
    m_txtDistancia->setFixedWidth(60);
    FiltroTeclas::Instala(m_txtDistancia, FiltroTeclas::Entero, false);
    detalle->addWidget(m_txtDistancia, 1, 1);
    detalle->addWidget(new QLabel(QStringLiteral("Observaciones:"), fraOtras), 2, 0);
    m_txtObservaciones = new QLineEdit(fraOtras);
    m_txtObservaciones->setMaxLength(100);
    detalle->addWidget(m_txtObservaciones, 2, 1, 1, 2);
    detalle->setColumnStretch(2, 1);
    v->addLayout(detalle);
    p->addWidget(fraOtras, 1);

    const PieFicha pie = CreaPieFicha(this, p);
    m_lblHlp = pie.ayuda;
    m_cmdAceptar = pie.aceptar;
    m_cmdCancelar = pie.cancelar;

    connect(m_lvwPozos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *fila) { muestraFila(fila); });
    // textEdited skips changes made by setText, so muestraFila can fill the boxes without writing
    // to the list.
    connect(m_txtDistancia, &QLineEdit::textEdited, this, [this](const QString &t) { copiaEnFila(2, t); });
    connect(m_txtObservaciones, &QLineEdit::textEdited, this, [this](const QString &t) { copiaEnFila(3, t); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmPrExplPozos::aceptar);
}

// Farm, year, description and mode must be stored before carga, which reads the plots and the
// point by them. Returns 1 after a save and 0 when the dialog is closed otherwise.
short frmPrExplPozos::Mostrar(const QString &TitularExplot, const QString &CifNifExplot, short AnioC,
                              const QString &DescPunto, int Modo)
{
    m_resultado = 0;
    m_cifNif = CifNifExplot;
    m_anio = AnioC;
    m_descPunto = DescPunto;
    m_modo = Modo;
    m_lblHlp->setText(LeeTextoLiteral2(QStringLiteral("HlpFichaAgua"), QStringLiteral("\n")));
    m_lblTitular->setText(TextoTitularCampania(TitularExplot, CifNifExplot, AnioC));
    m_txtDescPtoAgua->setText(DescPunto);
    carga();
    exec();
    return m_resultado;
}

// Runs on opening and again after a conflict, when list edits are replaced by stored data. The
// description box is not touched here, so a name already typed survives the reload.
void frmPrExplPozos::carga()
{
    QList<FilaVista> filas;
    QString error;
    const bool leidas = LeeParcelasPuntoAgua(*BD, filas, m_cifNif, m_anio, error);
    LlenaListaMarcas(m_lvwPozos, filas);
    if (!leidas)
        Mensajes::MsgBox(error);
    // Must follow the filling of the list, since marking looks for existing rows.
    if (m_modo == 2)
        cargaPunto();
    muestraFila(m_lvwPozos->currentItem());
}

// Marks the stored point's plots and fills in their distances and notes. A plot without a row in
// this campaign's list cannot be marked, so its code is collected and shown to the user.
void frmPrExplPozos::cargaPunto()
{
    // Taken before the rows are read: a change in between is caught too.
    m_huella = HuellaPuntoAgua(*BD, m_cifNif, m_anio, m_descPunto);
    QList<ParcelaPuntoAgua> parcelas;
    try {
        parcelas = LeePuntoAgua(*BD, m_cifNif, m_anio, m_descPunto);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    QStringList fuera;
    for (const ParcelaPuntoAgua &p : std::as_const(parcelas)) {
        QTreeWidgetItem *fila = MarcaFila(m_lvwPozos, QStringLiteral("k") + p.CodigoPT);
        if (!fila) {
            fuera << p.CodigoPT;
            continue;
        }
        fila->setText(2, p.Distancia);
        fila->setText(3, p.Observaciones);
    }
    // Brings the point's first plot up for editing; with none marked, the current row is left
    // alone.
    const QList<QTreeWidgetItem *> marcadas = FilasMarcadas(m_lvwPozos);
    if (!marcadas.isEmpty())
        m_lvwPozos->setCurrentItem(marcadas.first());
    // Saving rewrites the point from the list: say which of its parcels go.
    if (!fuera.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Estas parcelas del punto de agua ya no son de la explotación en esta campaña "
                                        "y se quitarán del punto al aceptar:\r")
                             + fuera.join(QLatin1Char('\r')),
                         Mensajes::vbInformation);
}

// Copies a row into the boxes; with no row it leaves them as they are.
void frmPrExplPozos::muestraFila(QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    fila->setSelected(true);
    m_lblPardela->setText(fila->text(0) + QStringLiteral(" - ") + fila->text(1));
    m_txtDistancia->setText(fila->text(2));
    m_txtObservaciones->setText(fila->text(3));
}

void frmPrExplPozos::copiaEnFila(int columna, const QString &texto)
{
    if (QTreeWidgetItem *fila = m_lvwPozos->currentItem())
        fila->setText(columna, texto);
}

// Checks the cheap conditions first, so PideClaveGuardar is called just when there are plots, a
// mark and a name. Each early return keeps the dialog open with its data.
void frmPrExplPozos::aceptar()
{
    if (m_lvwPozos->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No parcelas para esta explotación."));
        return;
    }
    const QList<QTreeWidgetItem *> marcadas = FilasMarcadas(m_lvwPozos);
    if (marcadas.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay ninguna parcela marcada."));
        return;
    }
    const QString nombre = m_txtDescPtoAgua->text();
    // Spaces alone count as empty, but trimming serves this test only: the name is passed on as
    // typed.
    if (nombre.trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir un nombre o descripción para el punto de agua"));
        return;
    }
    if (!PideClaveGuardar())
        return;
    // The plot code comes from the row's key in UserRole, not from the visible text; mid(1) drops
    // the leading "k", so "k4512" gives "4512".
    QList<ParcelaPuntoAgua> parcelas;
    for (const QTreeWidgetItem *f : marcadas)
        parcelas << ParcelaPuntoAgua{f->data(0, Qt::UserRole).toString().mid(1), f->text(2), f->text(3)};
    QString error;
    // In mode 2 the old description goes along with the new one, which allows a rename: "Pozo
    // norte" finds the stored point and "Pozo sur" becomes its name. Otherwise the old one is
    // empty, marking a new point.
    const Guardado r =
        GuardaPuntoAgua(*BD, m_cifNif, m_anio, m_modo == 2 ? m_descPunto : QString(), nombre, parcelas, m_huella, error);
    // The point changed since it was loaded. In mode 2 the reload also takes a new fingerprint, so
    // the next save is compared with the data now shown.
    if (r == Guardado::CambiadoPorOtro) {
        AvisaCambioAjeno();
        carga();
        return;
    }
    if (r != Guardado::Hecho) {
        AvisaGuardadoFallido(error);
        return;
    }
    m_resultado = 1;
    accept();
}
