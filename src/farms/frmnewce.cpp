/*
 * Runs the dialog that gathers operator, campaign, holder and code for a new farm notebook and has
 * CreaCuaderno create it. The code joins three fields with hyphens: the operator's first 11
 * characters, two digits of the campaign, and either the holder's tax number or a typed
 * four-character number. A change of campaign passes through cambiaCampania, which reloads the
 * operators; a chosen holder passes through eligeTitular and tomaTitular; the check box runs
 * modoCodigo, which resets the third field. Mostrar returns 1 with the new code, 0 on cancel, or
 * -99 when a new operator is asked for. BD must be set before it is called.
 */
#include "frmnewce.h"

#include "cuadernos.h"
#include "frmbotonesficha.h"

#include "core/archivos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "model/llenavalores.h"
#include "model/llenavalores_ventanas.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Globales;

namespace {

// The holders of the agenda: display name and tax number.
QList<std::pair<QString, QString>> titularesAgenda(BDatos &bd)
{
    // A query that fails gives an empty list, and a failure midway keeps the rows read so far; the
    // caller gets no error.
    QList<std::pair<QString, QString>> r;
    try {
        for (Recordset rs = bd.AbreStatic(QStringLiteral("SELECT CODIGO, DATO4 FROM D_AGENDA2 WHERE TIPODATO = 3"));
             !rs.Eof(); rs.MoveNext())
            r.append({rs.Text(QStringLiteral("CODIGO")), rs.Text(QStringLiteral("DATO4"))});
    } catch (const std::exception &) {
    }
    return r;
}

const QString kOrden = QStringLiteral("* Código ó Nº orden  Explotación (4 dígitos)");
const QString kCodigoCif = QStringLiteral("* Código = Cif/Nif Titular:");

// Sets both roles because which of them paints a combo box depends on the widget style.
void colorFondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

} // namespace

frmNewCE::frmNewCE(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmNewCE::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Nueva explotación"));
    auto *principal = new QVBoxLayout(this);
    m_fraCodigo = new QFrame(this);
    m_fraCodigo->setFrameShape(QFrame::StyledPanel);
    // Lets eventFilter see presses on the frame, which close the floating list of holders.
    m_fraCodigo->installEventFilter(this);
    principal->addWidget(m_fraCodigo);
    auto *g = new QGridLayout(m_fraCodigo);

    m_label1 = new QLabel(QStringLiteral("Operador"), m_fraCodigo);
    m_cmbOPI = new QComboBox(m_fraCodigo);
    m_cmbOPI->setMinimumWidth(300);
    m_lblnp = new QLabel(QStringLiteral("Nuevo Operador"), m_fraCodigo);
    m_cmdNewOPI = new QToolButton(m_fraCodigo);
    m_cmdNewOPI->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_cmdNewOPI->setToolTip(QStringLiteral("Nuevo Operador de P.I."));
    // Stays hidden until cambiaCampania finds a campaign without operators.
    m_lblnp->hide();
    m_cmdNewOPI->hide();
    g->addWidget(m_label1, 0, 0, 1, 3);
    g->addWidget(m_cmbOPI, 1, 0, 1, 2);
    auto *nuevo = new QHBoxLayout;
    nuevo->addWidget(m_lblnp);
    nuevo->addWidget(m_cmdNewOPI);
    g->addLayout(nuevo, 1, 2);

    auto *anio = new QHBoxLayout;
    anio->addWidget(new QLabel(QStringLiteral("Campaña:"), m_fraCodigo));
    m_cmdAtras = new QToolButton(m_fraCodigo);
    m_cmdAtras->setArrowType(Qt::LeftArrow);
    m_cmdAtras->setToolTip(QStringLiteral("Año anterior"));
    m_txtCampania = new QLineEdit(m_fraCodigo);
    m_txtCampania->setReadOnly(true);
    m_txtCampania->setFixedWidth(90);
    m_txtCampania->setAlignment(Qt::AlignCenter);
    m_cmdAvance = new QToolButton(m_fraCodigo);
    m_cmdAvance->setArrowType(Qt::RightArrow);
    m_cmdAvance->setToolTip(QStringLiteral("Año siguiente"));
    anio->addWidget(m_cmdAtras);
    anio->addWidget(m_txtCampania);
    anio->addWidget(m_cmdAvance);
    anio->addStretch(1);
    g->addLayout(anio, 2, 0, 1, 3);

    g->addWidget(new QLabel(QStringLiteral("Titular Explotación..."), m_fraCodigo), 3, 0);
    m_txtTitular = new QLineEdit(m_fraCodigo);
    m_txtTitular->setObjectName(QStringLiteral("txtTitular"));
    m_txtTitular->setReadOnly(true);
    m_txtTitular->installEventFilter(this);
    // Room for a holder's whole name.
    m_txtTitular->setMinimumWidth(m_txtTitular->fontMetrics().averageCharWidth() * 40);
    g->addWidget(m_txtTitular, 3, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cif/Nif Titular:"), m_fraCodigo), 4, 0);
    m_txtCifNifTit = new QLineEdit(m_fraCodigo);
    m_txtCifNifTit->setObjectName(QStringLiteral("txtCifNifTit"));
    m_txtCifNifTit->setReadOnly(true);
    m_txtCifNifTit->setFixedWidth(110);
    g->addWidget(m_txtCifNifTit, 4, 1);
    m_chkModoCE = new QCheckBox(QStringLiteral("Usar Cif/Nif Productor para el código Cuaderno Explotación"), m_fraCodigo);
    g->addWidget(m_chkModoCE, 5, 0, 1, 3);

    auto *codigo = new QGridLayout;
    m_label9 = new QLabel(m_fraCodigo);
    m_lblTipoCodCE = new QLabel(kOrden, m_fraCodigo);
    // Wide enough for either caption of the code's mode, so that a change of
    // mode moves nothing.
    m_lblTipoCodCE->setMinimumWidth(std::max(m_lblTipoCodCE->fontMetrics().horizontalAdvance(kOrden),
                                             m_lblTipoCodCE->fontMetrics().horizontalAdvance(kCodigoCif)));
    codigo->addWidget(m_label9, 0, 0);
    codigo->addWidget(new QLabel(QStringLiteral("Campaña"), m_fraCodigo), 0, 2);
    codigo->addWidget(m_lblTipoCodCE, 0, 4);
    for (int i = 0; i <= 2; ++i) {
        m_txtCod[size_t(i)] = new QLineEdit(m_fraCodigo);
        // The first two parts are filled only by code. The third starts editable, and modoCodigo
        // then decides whether it can be typed in.
        m_txtCod[size_t(i)]->setReadOnly(i < 2);
        m_txtCod[size_t(i)]->setObjectName(QStringLiteral("txtCod_%1").arg(i));
    }
    m_txtCod[0]->setFixedWidth(110);
    m_txtCod[1]->setFixedWidth(36);
    m_txtCod[2]->setFixedWidth(110);
    codigo->addWidget(m_txtCod[0], 1, 0);
    codigo->addWidget(new QLabel(QStringLiteral("-"), m_fraCodigo), 1, 1);
    codigo->addWidget(m_txtCod[1], 1, 2);
    codigo->addWidget(new QLabel(QStringLiteral("-"), m_fraCodigo), 1, 3);
    codigo->addWidget(m_txtCod[2], 1, 4, Qt::AlignLeft);
    g->addLayout(codigo, 6, 0, 1, 3);

    m_lblHlp = new QLabel(m_fraCodigo);
    m_lblHlp->setWordWrap(true);
    auto *info = new QHBoxLayout;
    auto *i = new QLabel(QStringLiteral(" i "), m_fraCodigo);
    QFont negrita = i->font();
    negrita.setBold(true);
    i->setFont(negrita);
    info->addWidget(i);
    info->addWidget(m_lblHlp, 1);
    g->addLayout(info, 7, 0, 1, 3);

    // A child of the dialog that is put in no layout: it floats over the other controls, and
    // muestraTitulares places it each time it opens.
    m_lvwLista = new QTreeWidget(this);
    m_lvwLista->setObjectName(QStringLiteral("lvwLista"));
    m_lvwLista->setHeaderLabels({QStringLiteral("Dato"), QStringLiteral("Cif-Nif")});
    m_lvwLista->setRootIsDecorated(false);
    m_lvwLista->setColumnWidth(0, 260);
    m_lvwLista->hide();

    const BotonesFicha botones = CreaBotonesFicha(this);
    QPushButton *ayuda = botones.ayuda;
    m_cmdAceptar = botones.aceptar;
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = botones.cancelar;
    principal->addLayout(botones.fila);

    // The operator part of the code is the first 11 characters of the combo's text, so it follows
    // each change of selection.
    connect(m_cmbOPI, &QComboBox::currentIndexChanged, this, [this] { m_txtCod[0]->setText(m_cmbOPI->currentText().left(11)); });
    connect(m_cmdAtras, &QToolButton::clicked, this, [this] { cambiaAnio(-1); });
    connect(m_cmdAvance, &QToolButton::clicked, this, [this] { cambiaAnio(1); });
    connect(m_chkModoCE, &QCheckBox::toggled, this, [this] { modoCodigo(); });
    connect(m_lvwLista, &QTreeWidget::itemDoubleClicked, this, [this] { eligeTitular(); });
    connect(m_cmdNewOPI, &QToolButton::clicked, this, [this] {
        // Closes through accept, but the result tells the caller to add an operator. Mostrar hands
        // back a code only for 1, so CodActCE is left as it was.
        m_resultado = -99;
        accept();
    });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNewCE::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 40); });
}

short frmNewCE::Mostrar(short AnioC, QString &CodActCE)
{
    m_resultado = 0;
    m_label9->setText(TipoConvenio);
    m_txtCod[2]->clear();
    // An AnioC of 0 stands for the current campaign. The label must be set before cambiaCampania,
    // which reads the year from it.
    m_txtCampania->setText(EtiquetaCampania(QString::number(AnioC == 0 ? CampaniaActual() : AnioC)));
    cambiaCampania();
    // A code ending in four hyphens fixes the operator and the campaign beforehand: the year
    // arrows are disabled and the first 11 characters name the operator.
    if (CodActCE.endsWith(QLatin1String("----"))) {
        m_cmdAtras->setEnabled(false);
        m_cmdAvance->setEnabled(false);
        const QString operador = CodActCE.left(11);
        for (int i = 0; i < m_cmbOPI->count(); ++i)
            if (m_cmbOPI->itemText(i).contains(operador)) {
                m_cmbOPI->setCurrentIndex(i);
                break;
            }
        // Written after the selection, whose signal also fills this field, so the given operator
        // stands even if no entry of the combo matches it.
        m_txtCod[0]->setText(operador);
        m_txtCod[2]->clear();
    }
    m_lblTipoCodCE->setText(kOrden);
    // The box emits toggled only when its state changes. If it is already ticked, modoCodigo has
    // to be called directly; otherwise ticking it makes the call. Either way the dialog opens in
    // tax number mode.
    if (m_chkModoCE->isChecked())
        modoCodigo();
    else
        m_chkModoCE->setChecked(true);
    exec();
    if (m_resultado == 1)
        CodActCE = m_codigo;
    return m_resultado;
}

void frmNewCE::cambiaCampania()
{
    const QString etiqueta = m_txtCampania->text();
    // Takes the last two digits of the starting year: a label that begins with 2024 gives 24.
    m_txtCod[1]->setText(etiqueta.mid(2, 2));
    {
        // Qt may select the first entry by itself while a combo is filled. Blocking the signal and
        // going back to -1 makes the later setCurrentIndex(0) a real change, so that its signal
        // fills the operator part of the code.
        const QSignalBlocker b(m_cmbOPI);
        LlenaComboOPIs(*BD, ListaDe(m_cmbOPI), QStringLiteral("D_OPIs"), short(etiqueta.left(4).toInt()));
        m_cmbOPI->setCurrentIndex(-1);
    }
    colorFondo(m_cmbOPI, QColor(0xC0, 0xFF, 0xC0));
    m_lblHlp->clear();
    m_label1->setText(QStringLiteral("Operador"));
    if (m_cmbOPI->count() > 0) {
        m_cmbOPI->setCurrentIndex(0);
        return;
    }
    // With no entries no signal comes, so the operator of the previous campaign is cleared by
    // hand. aceptar refuses to go on while this field is empty.
    m_txtCod[0]->clear();
    colorFondo(m_cmbOPI, Qt::red);
    m_lblHlp->setText(QStringLiteral("No se encuentran para campaña ") + etiqueta
                      + QStringLiteral(" Operadores de P.I. Debe dar de alta a uno antes de abrir el cuaderno"));
    m_label1->setText(QStringLiteral("haga clic en el botón para dar de alta al operador/campaña"));
    m_lblnp->show();
    m_cmdNewOPI->show();
}

void frmNewCE::cambiaAnio(int paso)
{
    // The year stays within 1901 and 9999. The operators are reloaded even at a limit, which puts
    // the selection back on the first one.
    int anio = m_txtCampania->text().left(4).toInt();
    if (paso > 0 && anio < 9999)
        ++anio;
    else if (paso < 0 && anio > 1901)
        --anio;
    m_txtCampania->setText(EtiquetaCampania(QString::number(anio)));
    cambiaCampania();
}

void frmNewCE::modoCodigo()
{
    if (m_chkModoCE->isChecked()) {
        m_txtCod[2]->setReadOnly(true);
        // The limit must be raised before the text is set: under the four-character limit of the
        // other mode, a nine-character tax number would be cut to its first four.
        m_txtCod[2]->setMaxLength(9);
        m_lblTipoCodCE->setText(kCodigoCif);
        m_txtCod[2]->setText(m_txtCifNifTit->text());
    } else {
        m_txtCod[2]->setReadOnly(false);
        // Emptied so that the user types a new number and no cut-off piece of the tax number is
        // left under the shorter limit.
        m_txtCod[2]->clear();
        m_txtCod[2]->setMaxLength(4);
        m_lblTipoCodCE->setText(kOrden);
    }
}

bool frmNewCE::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_txtTitular && evento->type() == QEvent::MouseButtonRelease) {
        // Opens on the release and not on the press. Returning false lets the field handle the
        // event as well.
        muestraTitulares();
        return false;
    }
    if (objeto == m_fraCodigo && evento->type() == QEvent::MouseButtonPress)
        m_lvwLista->hide();
    return QDialog::eventFilter(objeto, evento);
}

void frmNewCE::muestraTitulares()
{
    // Type 3 is the same one titularesAgenda reads. The list is refilled at each opening, so
    // changes made in the agenda show up.
    LlenaListaAgenda(*BD, m_lvwLista, 3, false, !Ventanas().Agenda.Vacia(), false);
    const QPoint p = m_txtTitular->mapTo(this, QPoint(0, 0));
    // Wide enough for a name and its Cif-Nif, inside the window.
    const int ancho = std::min(width() - 8, std::max(m_txtTitular->width(), 400));
    // Shifts the list left when it would pass the right edge. In a dialog 600 wide, with the field
    // at x 250 and 300 wide, ancho is 400 and x becomes min(250, 196) = 196, which leaves 4 pixels
    // free. The height is cut in the same way near the bottom.
    m_lvwLista->setGeometry(std::min(p.x(), width() - 4 - ancho), p.y(), ancho, std::min(180, height() - p.y() - 4));
    // Brings the list above sibling controls, which could otherwise cover it where they overlap.
    m_lvwLista->raise();
    m_lvwLista->show();
    m_lvwLista->setFocus();
}

void frmNewCE::eligeTitular()
{
    // Reached by a double click and also from aceptar while the list is open, so there may be no
    // current row; the list then just closes.
    const QTreeWidgetItem *it = m_lvwLista->currentItem();
    m_lvwLista->hide();
    if (!it)
        return;
    const QString clave = it->data(0, Qt::UserRole).toString();
    // K1 is the key of the row that adds a holder instead of naming one.
    if (clave == QLatin1String("K1")) {
        // The holder added in the agenda is the one chosen.
        const auto antes = titularesAgenda(*BD);
        Ventanas().Agenda(*BD, QString(), 3, true, QString());
        QList<std::pair<QString, QString>> nuevos;
        for (const auto &t : titularesAgenda(*BD))
            if (!antes.contains(t))
                nuevos.append(t);
        // The new holder is found by comparing the agenda before and after: with A and B before
        // and A, B and C after, C is taken. As name and number are compared together, a holder
        // whose data was edited counts as new too. With none or several new, or a number that is
        // not nine characters long, the selection stays as it was.
        if (nuevos.size() == 1 && nuevos[0].second.size() == 9)
            tomaTitular(nuevos[0].first, nuevos[0].second);
        return;
    }
    const QString cif = it->text(1);
    if (cif.size() != 9) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el CIF/NIF del titular en la agenda"));
        // Opens the agenda at this holder so that the number can be completed. Nothing is selected
        // on return; the holder has to be picked again.
        Ventanas().Agenda(*BD, it->text(0), 3, true, QString());
        return;
    }
    tomaTitular(it->text(0), cif);
}

void frmNewCE::tomaTitular(const QString &nombre, const QString &cif)
{
    m_txtTitular->setText(nombre);
    // Shows the start of a name too long for the field, since setting the text leaves the cursor
    // at its end.
    m_txtTitular->setCursorPosition(0);
    m_txtCifNifTit->setText(cif);
    // In the other mode the third part is a number typed by the user, which a change of holder
    // must not overwrite.
    if (m_chkModoCE->isChecked())
        m_txtCod[2]->setText(cif);
}

void frmNewCE::aceptar()
{
    // While the list is open, Aceptar, or Enter through the default button, picks the highlighted
    // holder and creates nothing yet.
    if (m_lvwLista->isVisible()) {
        eligeTitular();
        return;
    }
    // The third part is not tested here: in tax number mode it comes with the holder, and in the
    // other mode its length is checked next.
    if (m_txtTitular->text().trimmed().isEmpty() || m_txtCod[0]->text().isEmpty() || m_txtCod[1]->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar todos los datos"), Mensajes::vbInformation);
        return;
    }
    if (!m_chkModoCE->isChecked() && m_txtCod[2]->text().size() != 4) {
        Mensajes::MsgBox(QStringLiteral("El código de explotación debe tener 4 dígitos"), Mensajes::vbInformation);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const short anio = short(m_txtCampania->text().left(4).toInt());
    // For example, operator ABCDEFGHIJK, campaign 24 and number 0012 give ABCDEFGHIJK-24-0012.
    const QString codigo = m_txtCod[0]->text() + QLatin1Char('-') + m_txtCod[1]->text() + QLatin1Char('-')
        + m_txtCod[2]->text();
    const short r = CreaCuaderno(*BD, codigo, anio, m_txtTitular->text(), m_txtCifNifTit->text(), -1);
    // Restored before the result is looked at, so that both outcomes leave the normal cursor.
    QApplication::restoreOverrideCursor();
    // Anything but 1 keeps the dialog open with its data, so the user can correct it and try again
    // or cancel.
    if (r != 1)
        return;
    m_resultado = 1;
    // Kept in the member because Mostrar copies it to the caller's CodActCE only after exec
    // returns.
    m_codigo = codigo;
    accept();
}
