/*
 * Lists the enclosures of a parcel (PAR), a farm (EXP) or a UHC in a modal window, and lets the
 * user change them in the first case. The two entry methods store the context, carga adapts the
 * labels and buttons to m_modo, and llena reads the set into m_recintos and rebuilds the rows and
 * totals. edita works on a copy of the set, saves it whole and calls llena again, noting in
 * m_superficieCambiada whether the totals moved. On closing, reject passes the changed cultivated
 * area on to the parcel record.
 */
#include "frmrecintos.h"

#include "entradarecinto.h"
#include "frmrefparcsig.h"

#include "core/bdparcelas.h"
#include "core/cambioajeno.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/listados_ventanas.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "model/clrecinto.h"
#include "model/parcelaactual.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Actions for edita; Modificar and Eliminar need a current row, Anadir does not.
enum { Anadir = 1, Modificar = 2, Eliminar = 3 };

// The collection key of a list row: "k" and the number in characters 2 to 5.
QString claveColeccion(const QTreeWidgetItem *it)
{
    // The conversion to a number drops leading zeros: 0012 in those characters gives k12.
    // Characters that are no number give k0.
    return QStringLiteral("k") + QString::number(it->data(0, Qt::UserRole).toString().mid(1, 4).toInt());
}

} // namespace

frmRecintos::frmRecintos(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmRecintos::construye()
{
    setModal(true);
    setMinimumSize(1200, 560);
    auto *principal = new QVBoxLayout(this);

    m_fraParcela = new QGroupBox(this);
    auto *vp = new QVBoxLayout(m_fraParcela);
    m_lblTitular = new QLabel(m_fraParcela);
    m_lblParcela = new QLabel(m_fraParcela);
    vp->addWidget(m_lblTitular);
    vp->addWidget(m_lblParcela);
    principal->addWidget(m_fraParcela);

    m_fraTitUHC = new QGroupBox(this);
    auto *gu = new QGridLayout(m_fraTitUHC);
    m_lblUHC = new QLabel(m_fraTitUHC);
    m_lblCampaniaUHC = new QLabel(m_fraTitUHC);
    m_lblOperador = new QLabel(m_fraTitUHC);
    m_lblTotalRecintos = new QLabel(m_fraTitUHC);
    gu->addWidget(m_lblUHC, 0, 0);
    gu->addWidget(m_lblCampaniaUHC, 0, 1);
    gu->addWidget(m_lblOperador, 1, 0);
    gu->addWidget(m_lblTotalRecintos, 1, 1);
    gu->setColumnStretch(0, 1);
    principal->addWidget(m_fraTitUHC);

    auto *fraLista = new QGroupBox(this);
    auto *vl = new QVBoxLayout(fraLista);
    m_lvw = new QTreeWidget(fraLista);
    m_lvw->setRootIsDecorated(false);
    m_lvw->setAllColumnsShowFocus(true);
    m_lvw->setUniformRowHeights(true);
    m_lvw->setHeaderLabels({QStringLiteral("Id. Parcela agrícola"), QStringLiteral("Sup. parc. Agric"),
                            QStringLiteral("Provincia"), QStringLiteral("Municipio"), QStringLiteral("Poligono"),
                            QStringLiteral("Parcela"), QStringLiteral("Recinto"), QStringLiteral("Subrecinto"),
                            QStringLiteral("Total Recinto (Ha)"), QStringLiteral("Cultivado en Recinto (Ha)"),
                            QStringLiteral("Zona Vulnerable"), QStringLiteral("Uso SIGPAC")});
    // The zeros belong to columns 1 and 8, which are hidden just below.
    const int anchos[] = {250, 0, 120, 120, 65, 65, 60, 80, 0, 165, 120, 80};
    for (int c = 0; c < 12; ++c)
        m_lvw->setColumnWidth(c, anchos[c]);
    // Hidden columns keep their index, so llena still fills them and the cultivated area stays at
    // column 9.
    m_lvw->setColumnHidden(1, true);
    m_lvw->setColumnHidden(8, true);
    vl->addWidget(m_lvw);
    m_lblTotales = new QLabel(fraLista);
    vl->addWidget(m_lblTotales);
    m_lblNota = new QLabel(fraLista);
    m_lblNota->hide();
    vl->addWidget(m_lblNota);
    principal->addWidget(fraLista, 1);

    m_lblAyuda = new QLabel(this);
    principal->addWidget(m_lblAyuda);

    auto *botones = new QHBoxLayout;
    m_lblAplica = new QLabel(QStringLiteral("Se aplica esta superf. a la parcela"), this);
    m_cmdAnadir = new QPushButton(QStringLiteral("Añadir"), this);
    m_cmdModificar = new QPushButton(QStringLiteral("Modificar"), this);
    m_cmdEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    m_cmdUsos = new QPushButton(QStringLiteral("Asignar el USO a múltiples recintos"), this);
    m_cmdImprimir = new QToolButton(this);
    m_cmdImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cmdImprimir->setToolTip(QStringLiteral("Imprimir"));
    m_cmdExcel = new QToolButton(this);
    m_cmdExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cmdExcel->setToolTip(QStringLiteral("Exportar resultados a Excel"));
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    // Keeps Enter from pressing one of these buttons, as Qt makes push buttons in a dialog
    // auto-default.
    for (QPushButton *b : {m_cmdAnadir, m_cmdModificar, m_cmdEliminar, m_cmdUsos, m_cmdCerrar})
        b->setAutoDefault(false);
    botones->addWidget(m_lblAplica);
    botones->addWidget(m_cmdAnadir);
    botones->addWidget(m_cmdModificar);
    botones->addWidget(m_cmdEliminar);
    botones->addSpacing(20);
    botones->addWidget(m_cmdUsos);
    botones->addStretch();
    botones->addWidget(m_cmdImprimir);
    botones->addWidget(m_cmdExcel);
    botones->addSpacing(20);
    botones->addWidget(m_cmdCerrar);
    principal->addLayout(botones);

    connect(m_cmdAnadir, &QPushButton::clicked, this, [this] { edita(Anadir); });
    connect(m_cmdModificar, &QPushButton::clicked, this, [this] { edita(Modificar); });
    connect(m_cmdEliminar, &QPushButton::clicked, this, [this] { edita(Eliminar); });
    connect(m_cmdUsos, &QPushButton::clicked, this, [this] {
        // Set before reject, because MostrarRecintosPAR returns m_resultado once exec ends. The
        // caller learns from 99 that this button closed the window; any other way of closing gives
        // 0.
        m_resultado = 99;
        reject();
    });
    connect(m_cmdImprimir, &QToolButton::clicked, this, [this] { imprime(); });
    connect(m_cmdExcel, &QToolButton::clicked, this, [this] { exporta(); });
    connect(m_cmdCerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_lvw, &QTreeWidget::itemDoubleClicked, this, [this] {
        // carga hides the Modificar button when editing is not allowed, so its visibility serves
        // as the permission for the double click too.
        if (m_modo == QLatin1String("PAR") && m_cmdModificar->isVisible())
            edita(Modificar);
    });
}

// The mode text is kept as given and steers the rest of the class: PAR and EXP are tested by name,
// and another value is mostly handled as UHC. Without a BD nothing is shown and the result is 0.
short frmRecintos::MostrarRecintosPAR(const QString &TitExplot, const QString &CifNifTitExpl,
                                      const QString &CodParcT, short AnioC, const QString &IdParcDato1,
                                      const QString &Modo, short CicloH)
{
    m_modo = Modo;
    m_titExplot = TitExplot;
    m_cifNif = CifNifTitExpl;
    m_codParcT = CodParcT;
    m_anio = AnioC;
    m_idParc = IdParcDato1;
    m_ciclo = CicloH;
    if (!BD)
        return 0;
    carga();
    exec();
    return m_resultado;
}

// Shows the list for reading only, since edita works in PAR mode alone; hence no result is
// returned.
void frmRecintos::MostrarRecintosUHC(short AnioC, const QString &NombreUHC, const QString &CdCuadExp, short CicloH)
{
    m_modo = QStringLiteral("UHC");
    m_anio = AnioC;
    m_nombreUHC = NombreUHC;
    m_cdCuadExp = CdCuadExp;
    // The operator is the first 11 characters of the notebook code, and is empty when that code is
    // empty.
    m_operador = CdCuadExp.left(11);
    m_ciclo = CicloH;
    if (!BD)
        return;
    carga();
    exec();
}

// Resets the result and the changed-area mark, so nothing from an earlier opening counts, then
// sets up the window for the mode before llena reads the rows.
void frmRecintos::carga()
{
    m_resultado = 0;
    m_superficieCambiada = false;
    // construye has labelled these columns in hectares; only the square-metre setting needs other
    // texts.
    if (UnidadSuperficie == QStringLiteral("m²")) {
        m_lvw->headerItem()->setText(8, QStringLiteral("Total Recinto (m²)"));
        m_lvw->headerItem()->setText(9, QStringLiteral("Cultivado en Recinto (m²)"));
    }
    const QString campania = EtiquetaCampania(QString::number(m_anio));
    // Both conditions are needed for editing. The buttons are hidden, not disabled, which the
    // double-click handler relies on.
    const bool edicion = m_modo == QLatin1String("PAR") && ModoInicio != 1;
    // The casts give the list one common pointer type, without which the loop could not deduce it
    // from labels and buttons.
    for (QWidget *w : {static_cast<QWidget *>(m_lblAplica), static_cast<QWidget *>(m_cmdAnadir),
                       static_cast<QWidget *>(m_cmdModificar), static_cast<QWidget *>(m_cmdEliminar),
                       static_cast<QWidget *>(m_cmdUsos)})
        w->setVisible(edicion);
    m_fraTitUHC->setVisible(m_modo == QLatin1String("UHC"));
    m_fraParcela->setVisible(m_modo != QLatin1String("UHC"));
    if (m_modo != QLatin1String("UHC"))
        m_lblTitular->setText(QStringLiteral("EXPLOTACIÓN     Titular: ") + m_titExplot + QStringLiteral("     Cif/Nif: ")
                              + m_cifNif);
    if (m_modo == QLatin1String("PAR")) {
        m_cmdCerrar->setText(QStringLiteral("Aceptar"));
        setWindowTitle(QStringLiteral("Relación de recintos ") + QStringLiteral("de la parcela..."));
        m_lblParcela->setText(QStringLiteral("PARCELA AGRÍCOLA     Identific: ") + m_idParc + QStringLiteral("     Código: ")
                              + m_codParcT + QStringLiteral("     Campaña: ") + campania);
        m_lblAyuda->setText(QStringLiteral("Para introducir o modificar la superficie de la parcela agrícola")
                            + QStringLiteral("\n")
                            + QStringLiteral("haga los cambios sobre el o los recintos corespondientes y finalmente clic "
                                             "en <Cerrar> "));
    } else if (m_modo == QLatin1String("EXP")) {
        setWindowTitle(QStringLiteral("Relación de recintos ") + QStringLiteral("de la explotación..."));
        // The holder line is the only heading in this mode, as the parcel line is hidden; imprime
        // also uses its text as the title.
        QFont negrita = m_lblTitular->font();
        negrita.setBold(true);
        m_lblTitular->setFont(negrita);
        m_lblParcela->hide();
        m_lblAyuda->hide();
    } else {
        setWindowTitle(QStringLiteral("Relación de recintos ") + QStringLiteral("de la UHC..."));
        m_lblUHC->setText(QStringLiteral("Relación de recintos para la Unidad Homogenea de Cultivo: ") + m_nombreUHC);
        m_lblCampaniaUHC->setText(QStringLiteral("Campaña:") + QStringLiteral("   ") + campania);
        m_lblOperador->setText(QStringLiteral("Operador (*): ") + QStringLiteral("   ") + m_operador);
        m_lblNota->show();
        // With a notebook code the rows are limited to its operator and the note says so; without
        // one the operator is empty and both texts announce all the parcels of the UHC.
        if (!m_cdCuadExp.isEmpty()) {
            m_lblNota->setText(QStringLiteral("(*) Sólo se muestran las parcelas asignadas al operador"));
            m_lblAyuda->hide();
        } else {
            m_lblNota->setText(QStringLiteral("Se muestran todas las parcelas con UHC = ") + m_nombreUHC);
            m_lblAyuda->setText(QStringLiteral("La parcela no tiene asignado cuaderno de explotación.") + QStringLiteral("\n")
                                + QStringLiteral("Se muestran todas las parcelas con UHC = ") + m_nombreUHC);
        }
    }
    llena();
}

// Reads the set that fits the mode and rebuilds the list from it. It runs on opening and after a
// save, so the window shows stored data and not the edited copy.
void frmRecintos::llena()
{
    // Read into a local first: if a read throws, m_recintos and the rows on screen stay as they
    // were.
    clRecintos nuevos;
    QString descripcion;
    if (m_modo == QLatin1String("PAR")) {
        nuevos.LeeRecintos(*BD, m_codParcT, m_idParc, m_anio);
        descripcion = QStringLiteral("en parcela");
    } else if (m_modo == QLatin1String("EXP")) {
        nuevos.LeeRecintosCE(*BD, QString(), m_titExplot, m_anio, m_ciclo);
        descripcion = QStringLiteral("en Explotación");
    } else {
        nuevos.LeeRecintosUHC(*BD, m_nombreUHC, m_anio, m_operador, m_ciclo);
        descripcion = QStringLiteral("en UHC");
        m_lblTotalRecintos->setText(QStringLiteral("Total recintos: ") + QString::number(nuevos.NoParcUHC));
    }
    m_recintos = std::move(nuevos);
    m_lvw->clear();
    for (const clRecintos::FilaLista &f : m_recintos.FilasLista(QStringLiteral("SIGPAC"))) {
        auto *it = new QTreeWidgetItem(m_lvw);
        it->setText(0, f.texto);
        // The key travels with the row, so claveColeccion can later find the enclosure in
        // m_recintos without relying on the row's position.
        it->setData(0, Qt::UserRole, f.clave);
        // Column 0 holds the text, so value c goes to column c + 1; the limit of 11 values keeps
        // the last one in column 11 of the 12.
        for (int c = 0; c < f.columnas.size() && c < 11; ++c)
            it->setText(c + 1, f.columnas[c]);
    }
    m_lblTotales->setText(m_recintos.TextoTotales(descripcion) + QLatin1Char(' '));
}

// Runs one add, change or removal: password, dialog or question, check for repeats, save, reload.
// Each early return comes before GuardaRecintos, so a cancelled action stores nothing.
void frmRecintos::edita(int accion)
{
    if (m_modo != QLatin1String("PAR"))
        return;
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    QTreeWidgetItem *elegido = m_lvw->currentItem();
    if (accion != Anadir && (m_lvw->topLevelItemCount() == 0 || !elegido))
        return;
    try {
        // Changes go into this copy; m_recintos is assigned again only when llena has read the
        // stored set back.
        clRecintos cambiados = m_recintos;
        if (accion == Eliminar) {
            if (Mensajes::MsgBox(QStringLiteral("¿Eliminar recinto seleccionado?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
                != Mensajes::vbYes)
                return;
            cambiados.EliminaRecinto(claveColeccion(elegido));
        } else {
            clRecinto recinto;
            QString clave;
            short modoDialogo = 2;
            if (accion == Anadir) {
                // With 3 rows the new key is k4. This holds only while the loaded keys run from 1
                // to the row count without gaps.
                clave = QStringLiteral("k") + QString::number(m_lvw->topLevelItemCount() + 1);
                if (m_lvw->topLevelItemCount() == 0) {
                    // The first enclosure starts from the parcel code, cut at fixed places with
                    // one separator between the parts. 04-013-002-00045-01-3 gives 04, 013, 002,
                    // 00045, 01 and 3; a code of other widths would be cut wrongly.
                    recinto.SetDatoRecinto(1, m_codParcT.mid(0, 2));
                    recinto.SetDatoRecinto(2, m_codParcT.mid(3, 3));
                    recinto.SetDatoRecinto(3, m_codParcT.mid(7, 3));
                    recinto.SetDatoRecinto(4, m_codParcT.mid(11, 5));
                    recinto.SetDatoRecinto(5, m_codParcT.mid(17, 2));
                    recinto.SetDatoRecinto(6, m_codParcT.mid(20));
                } else {
                    // Later enclosures start blank and tell the dialog so with mode 1; the first
                    // one and a changed one arrive with data, under mode 2.
                    modoDialogo = 1;
                }
            } else {
                clave = claveColeccion(elegido);
                recinto = cambiados.oRecintos.Item(clave);
            }
            // The dialog fills in recinto, which is read again below; a result other than 1 drops
            // the action.
            frmRefParcSIG dialogo(this);
            dialogo.BD = BD;
            if (dialogo.Mostrar(m_idParc, m_codParcT, m_anio, recinto, modoDialogo) != 1)
                return;
            // A repeated enclosure would be refused half-way by the save.
            if (RecintoRepetido(cambiados, recinto, clave)) {
                // When modifying, the old entry is still in the set during this check, which is
                // why its key is passed along with the new data.
                Mensajes::MsgBox(QStringLiteral("Ya hay en la parcela un recinto con esos códigos: ")
                                     + recinto.CodigoRecinto(),
                                 Mensajes::vbExclamation);
                return;
            }
            // A changed enclosure replaces the old one under the same key, so the old entry has to
            // leave before the new one is added.
            if (accion == Modificar)
                cambiados.oRecintos.Remove(clave);
            cambiados.oRecintos.Add(recinto, clave);
        }
        // The whole set in one transaction: on a failure the stored set stays.
        cambiados.GuardaRecintos(*BD);
        // Comparing the totals line before and after the reload shows whether the area moved. The
        // mark is only ever set here: a change from 2 to 3 and back to 2 leaves it true.
        const QString antes = m_lblTotales->text();
        llena();
        if (m_lblTotales->text() != antes)
            m_superficieCambiada = true;
    } catch (const CambioAjeno &) {
        // Caught ahead of the general handler, so that this case gets its own notice and the list
        // is read again to show the current data.
        AvisaCambioAjeno();
        llena();
    } catch (const std::exception &e) {
        // The stored set stays as it was.
        Mensajes::MsgBox(QStringLiteral("No se han guardado los cambios de los recintos: ") + DescripcionError(e),
                         Mensajes::vbExclamation);
    }
}

// Copies the cultivated total of the enclosures to the parcel's own area field, through the open
// recordset when it stands on this parcel and year, else with a direct UPDATE.
void frmRecintos::aplicaSuperficie()
{
    // A total of 0, as after removing the last enclosure, leaves the parcel's figure untouched. A
    // field number of 0 or less means there is no column to write to.
    if (!m_superficieCambiada || m_recintos.SupCultP == 0 || NoDatoSuperficie <= 0)
        return;
    // The column name is built from the field number: 12 gives DATO12.
    const QString columna = QStringLiteral("DATO") + QString::number(NoDatoSuperficie);
    const QString valor = TextoNumero(m_recintos.SupCultP);
    Recordset *fila = RecDParc;
    bool enFila = false;
    try {
        // The order of the tests matters: the fields may be read only once the recordset is known
        // to exist, be open and stand on a row.
        enFila = fila && fila->IsOpen() && !fila->Eof() && !fila->Bof()
                 && fila->Text(QStringLiteral("CODIGOPT")) == m_codParcT
                 && fila->Field(QStringLiteral("ANIO")).toInt() == m_anio;
        if (enFila) {
            // Writing through the recordset keeps the row it holds in step with the stored value.
            fila->Edit();
            fila->SetField(columna, valor);
            fila->Update();
        } else {
            // A column name cannot be a bound parameter, so it goes into the text through
            // NombreSQL, while the values are bound.
            BD->Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + NombreSQL(columna)
                             + QStringLiteral(" = ? WHERE CODIGOPT = ? AND ANIO = ?"),
                         {valor, m_codParcT, int(m_anio)});
        }
        // Cleared only after a successful write, so a second call does not repeat it.
        m_superficieCambiada = false;
    } catch (const std::exception &e) {
        // enFila is still false if the position check itself threw, and then there is no edit to
        // cancel.
        if (enFila)
            Tolera([&] { fila->CancelUpdate(); });
        const auto *ebd = dynamic_cast<const ErrorBD *>(&e);
        Mensajes::MsgBox(QStringLiteral("No se ha podido aplicar la superficie cultivada a la parcela: ")
                             + (ebd ? ebd->Description() : QString::fromUtf8(e.what())),
                         Mensajes::vbExclamation);
    }
}

// The Cerrar and usos buttons, Escape and the window's close box all lead here, so the area is
// applied whichever is used. A failed write shows its message but does not keep the window open.
// In the other modes the mark stays false and nothing is written.
void frmRecintos::reject()
{
    aplicaSuperficie();
    QDialog::reject();
}

// Prints the list as shown under a title that depends on the mode; an empty list is skipped
// without a message, while exporta gives one.
void frmRecintos::imprime()
{
    if (m_lvw->topLevelItemCount() == 0)
        return;
    const QString campania = EtiquetaCampania(QString::number(m_anio));
    QString titulo;
    if (m_modo == QLatin1String("PAR"))
        titulo = QStringLiteral("Relación de recintos SIGPAC") + QStringLiteral(" de la Parcela:  ") + m_codParcT
                 + QStringLiteral(" - ") + m_idParc + QStringLiteral("    campaña: ") + campania;
    else if (m_modo == QLatin1String("EXP"))
        titulo = m_lblTitular->text();
    else
        titulo = QStringLiteral("Relación de recintos para la Unidad Homogenea de Cultivo: ") + QStringLiteral("   ")
                 + m_nombreUHC + QStringLiteral("Campaña:") + campania + QStringLiteral("   ")
                 + QStringLiteral("Operador (*): ") + QStringLiteral("   ") + m_operador;
    // The cycle is added to the title for this crop type alone, whatever the mode.
    if (CultivoAct == QLatin1String("Horticolas"))
        titulo += QStringLiteral("   Ciclo: ") + QString::number(m_ciclo);
    // The footer gives the row count, for example "12 recintos.", and the page is landscape to
    // make room for the many columns.
    ImprimeListViewConDialogo(
        this, m_lvw,
        {.Titulo = titulo, .Pie = QString::number(m_lvw->topLevelItemCount()) + QStringLiteral(" recintos."), .Apaisada = true});
}

// Hands the list widget itself to the export, so what goes out is what llena last put in the rows.
void frmRecintos::exporta()
{
    if (m_lvw->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay resultados que exportar"), Mensajes::vbExclamation);
        return;
    }
    ListViewAExcel(m_lvw);
}
