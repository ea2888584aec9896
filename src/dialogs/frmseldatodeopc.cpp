/*
 * Lets the user pick one value from the earlier operations of a parcel. Mostrar turns the mode
 * text into m_modo, which decides the operation type, the three data columns and which of them is
 * returned, and then fills the list and runs the dialog. Choosing a line copies its value to
 * m_lblDatoSel, and aceptar takes the result from that label, so the label is the actual selection
 * and not the highlighted line.
 */
#include "frmseldatodeopc.h"

#include "core/basesdatos.h"
#include "model/clopcscultivo.h"
#include "platform/aplicacion.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <exception>

using namespace Globales;

frmSelDatoDeOPC::frmSelDatoDeOPC(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    constexpr int Ancho = 8400;
    m_lblHelp = new QLabel(QStringLiteral(" Seleccione la operación con el dato a buscar y haga clic en Aceptar"), this);
    m_lblHelp->setGeometry(PixelesDeTwips(120, 120, Ancho - 240, 285));
    m_lblCabecera = new QLabel(this);
    m_lblCabecera->setGeometry(PixelesDeTwips(120, 420, Ancho - 240, 570));
    m_lblCabecera->setWordWrap(true);
    m_lblCabecera->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont negrita = m_lblCabecera->font();
    negrita.setBold(true);
    m_lblCabecera->setFont(negrita);
    m_lvwOpcTipo = new QTreeWidget(this);
    m_lvwOpcTipo->setGeometry(PixelesDeTwips(120, 1050, Ancho - 240, 2730));
    m_lvwOpcTipo->setRootIsDecorated(false);
    m_lvwOpcTipo->setColumnCount(4);
    m_lvwOpcTipo->setColumnWidth(0, PixelesDeTwips(1300));
    for (int c = 1; c < 4; ++c)
        m_lvwOpcTipo->setColumnWidth(c, PixelesDeTwips(2200));
    m_lblAviso = new QLabel(this);
    m_lblAviso->setGeometry(PixelesDeTwips(120, 3840, Ancho - 240, 285));
    m_lblAviso->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_lblEtiDatSel = new QLabel(this);
    m_lblEtiDatSel->setGeometry(PixelesDeTwips(120, 4230, 2900, 315));
    m_lblEtiDatSel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblDatoSel = new QLabel(this);
    m_lblDatoSel->setGeometry(PixelesDeTwips(3120, 4230, Ancho - 3240, 315));
    m_lblDatoSel->setFrameShape(QFrame::Box);
    m_lblDatoSel->setFont(negrita);
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setGeometry(PixelesDeTwips(Ancho - 2 * 1200 - 240, 4710, 1200, 405));
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setGeometry(PixelesDeTwips(Ancho - 1200 - 120, 4710, 1200, 405));
    setFixedSize(PixelesDeTwips(QSize(Ancho, 5280)));

    // Only a mouse click raises itemClicked; code that changes the current line has to call
    // eligeLinea itself.
    connect(m_lvwOpcTipo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { eligeLinea(item); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmSelDatoDeOPC::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// m_codPT and m_modo must be set before the list is filled, because LeeNoAlbaranParcela takes both
// from the members. m_resultado is emptied first and written only by aceptar, so any other way out
// returns an empty text.
QString frmSelDatoDeOPC::Mostrar(const QString &CodPT, const QString &IDparc, short AnioC, const QString &Modo)
{
    Q_UNUSED(AnioC);
    m_resultado.clear();
    m_codPT = CodPT;
    m_modo = ModoDeDatoDeOPC(Modo);
    m_descTipo.clear();
    if (!m_modo.Tipo.isEmpty()) {
        try {
            m_descTipo = Catalogo().Desc1DCod(m_modo.Tipo);
        } catch (const std::exception &) {
            // A crop without the type: its code stands for its description.
            m_descTipo = m_modo.Tipo;
        }
    }
    m_lblCabecera->setText(QStringLiteral(" Operaciones de ") + m_descTipo + QStringLiteral(" de la parcela: ") + CodPT
                           + QStringLiteral(", ") + IDparc);
    const std::array<QString, 3> titulos = TitulosDatoDeOPC(BDCmn, m_modo);
    m_lvwOpcTipo->setHeaderLabels({QStringLiteral("Fecha"), titulos[0], titulos[1], titulos[2]});
    // Devuelto is an index from 0 to 2 into the three data titles. The same index picks the cell
    // in eligeLinea, where the date column shifts it by one.
    const QString tituloDato = titulos[size_t(m_modo.Devuelto)];
    setWindowTitle(QStringLiteral("Selección ") + tituloDato);
    m_lblEtiDatSel->setText(tituloDato + QStringLiteral(" seleccionado:"));

    const short n = LeeNoAlbaranParcela(0);
    // The notice is cleared before the first line is chosen, since eligeLinea may write its own
    // notice about an empty datum.
    m_lblAviso->clear();
    if (n > 0) {
        m_lvwOpcTipo->setCurrentItem(m_lvwOpcTipo->topLevelItem(0));
        // The first operation is preselected, so Aceptar can be used at once if its datum is
        // filled in.
        eligeLinea(m_lvwOpcTipo->topLevelItem(0));
    } else {
        m_lblAviso->setText(QStringLiteral("No hay operaciones de ") + m_descTipo + QStringLiteral(" para esta parcela."));
    }
    exec();
    return m_resultado;
}

// Reloads the list from the start, one line per operation in the order the query gives. Without a
// database it returns 0, which Mostrar shows as a parcel with no operations.
short frmSelDatoDeOPC::LeeNoAlbaranParcela(short AnioC)
{
    m_lvwOpcTipo->clear();
    if (!BD)
        return 0;
    const std::vector<OperacionAnterior> ops = LeeOperacionesAnteriores(*BD, m_modo, m_codPT, AnioC);
    int n = 0;
    for (const OperacionAnterior &op : ops) {
        ++n;
        auto *item = new QTreeWidgetItem(m_lvwOpcTipo, {op.Fecha, op.Datos[0], op.Datos[1], op.Datos[2]});
        // Each line carries a key made from its position, counted from 1: "k1", "k2" and so on.
        item->setData(0, Qt::UserRole, QStringLiteral("k") + QString::number(n));
    }
    return short(n);
}

// The former selection is dropped first, so a line without the datum leaves nothing to accept.
void frmSelDatoDeOPC::eligeLinea(QTreeWidgetItem *item)
{
    m_lblDatoSel->clear();
    if (!item)
        return;
    // Column 0 is the date, so Devuelto 0 reads column 1 and Devuelto 2 reads column 3. A cell of
    // blanks counts as empty, but an accepted value keeps its own blanks.
    const QString dato = item->text(1 + m_modo.Devuelto);
    if (dato.trimmed().isEmpty()) {
        m_lblAviso->setText(QStringLiteral("La operación seleccionada no tiene relleno el dato "));
        return;
    }
    m_lblDatoSel->setText(dato);
    m_lblAviso->clear();
}

void frmSelDatoDeOPC::aceptar()
{
    // With nothing chosen the dialog stays open, so the user can pick another line or cancel.
    if (m_lblDatoSel->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay dato seleccionado"), Mensajes::vbExclamation);
        return;
    }
    m_resultado = m_lblDatoSel->text();
    accept();
}
