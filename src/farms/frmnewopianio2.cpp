/*
 * Runs a modal form that adds a campaign to an operator or edits one, in one of two layouts chosen
 * by the global TipoConvenio. Mostrar fills the controls from the database, blocks in exec and
 * returns m_resultado, which aceptar sets after a successful save. An ordinary operator gets a
 * combo and a check box; "VADAD" gets two read-only boxes filled from a floating list, with m_caja
 * remembering which box opened it. Results travel back through pointers to the caller's strings,
 * which are used while Mostrar is still running. BD must be set before Mostrar, since the combo is
 * read from it at once.
 */
#include "frmnewopianio2.h"

#include "frmbotonesficha.h"
#include "operadores.h"

#include "core/archivos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/llenavalores.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/menuscultivo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// Reads the global at each call, so TipoConvenio must not change while the form is open: Mostrar
// uses it to pick the layout and aceptar to pick the fields saved.
bool vadad()
{
    return TipoConvenio == QLatin1String("VADAD");
}

QToolButton *flecha(QWidget *padre, Qt::ArrowType tipo, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setArrowType(tipo);
    b->setToolTip(ayuda);
    return b;
}

} // namespace

frmNewOPIanio2::frmNewOPIanio2(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmNewOPIanio2::construye()
{
    setModal(true);
    auto *principal = new QVBoxLayout(this);
    auto *cabecera = new QGridLayout;
    m_label1 = new QLabel(this);
    m_lblNomOPI = new QLabel(this);
    QFont negrita = m_lblNomOPI->font();
    negrita.setBold(true);
    m_lblNomOPI->setFont(negrita);
    m_lblCodOPI = new QLabel(this);
    cabecera->addWidget(m_label1, 0, 0);
    cabecera->addWidget(m_lblNomOPI, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Código:"), this), 1, 0);
    cabecera->addWidget(m_lblCodOPI, 1, 1);
    principal->addLayout(cabecera);

    auto *anio = new QHBoxLayout;
    anio->addWidget(new QLabel(QStringLiteral("Campaña:"), this));
    m_cmdAtras = flecha(this, Qt::LeftArrow, QStringLiteral("Año anterior"));
    m_txtCampania = new QLineEdit(this);
    m_txtCampania->setReadOnly(true);
    m_txtCampania->setFixedWidth(90);
    m_txtCampania->setAlignment(Qt::AlignCenter);
    m_cmdAvance = flecha(this, Qt::RightArrow, QStringLiteral("Año siguiente"));
    anio->addWidget(m_cmdAtras);
    anio->addWidget(m_txtCampania);
    anio->addWidget(m_cmdAvance);
    anio->addStretch(1);
    principal->addLayout(anio);

    m_fraECCyAPI = new QGroupBox(this);
    auto *ecc = new QGridLayout(m_fraECCyAPI);
    ecc->addWidget(new QLabel(QStringLiteral("Empresa de certificación:"), m_fraECCyAPI), 0, 0, 1, 2);
    m_cmbEcc = new QComboBox(m_fraECCyAPI);
    m_cmbEcc->setMinimumWidth(280);
    m_cmdNewECI = new QToolButton(m_fraECCyAPI);
    m_cmdNewECI->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_cmdNewECI->setToolTip(QStringLiteral("Nueva Empresa certificación"));
    // Decided once, when the form is built: filling the Agenda slot later does not enable the
    // button.
    m_cmdNewECI->setEnabled(!Ventanas().Agenda.Vacia());
    ecc->addWidget(m_cmbEcc, 1, 0);
    ecc->addWidget(m_cmdNewECI, 1, 1);
    m_chkEsAPI = new QCheckBox(QStringLiteral("Marcar si el operador es un API:"), m_fraECCyAPI);
    m_chkEsAPI->setLayoutDirection(Qt::RightToLeft);
    ecc->addWidget(m_chkEsAPI, 2, 0, 1, 2, Qt::AlignLeft);
    principal->addWidget(m_fraECCyAPI);

    m_fraVADAD = new QGroupBox(this);
    auto *serv = new QGridLayout(m_fraVADAD);
    serv->addWidget(new QLabel(QStringLiteral("Técnico de VADAD:"), m_fraVADAD), 0, 0);
    // Indexes start at 1 to match the argument of abreLista, so slot 0 of the array stays null.
    // The boxes are read-only and take their text from the list that the event filter opens on a
    // click.
    for (int i = 1; i <= 2; ++i) {
        m_txtServ[size_t(i)] = new QLineEdit(m_fraVADAD);
        m_txtServ[size_t(i)]->setReadOnly(true);
        m_txtServ[size_t(i)]->installEventFilter(this);
    }
    serv->addWidget(m_txtServ[1], 0, 1);
    // These indexes double as the argument of eligeServicio and as the index into TiposAsesor in
    // aceptar, so 2 must stay the external service and 3 the own one.
    m_optTipoST[3] = new QRadioButton(QStringLiteral("Serv. Técnico Propio"), m_fraVADAD);
    m_optTipoST[2] = new QRadioButton(QStringLiteral("Serv. Técnico externo"), m_fraVADAD);
    m_optTipoST[3]->setChecked(true);
    serv->addWidget(m_optTipoST[3], 1, 1);
    serv->addWidget(m_optTipoST[2], 2, 1);
    m_label3 = new QLabel(QStringLiteral("Empresa:"), m_fraVADAD);
    serv->addWidget(m_label3, 3, 0);
    serv->addWidget(m_txtServ[2], 3, 1);
    m_label3->hide();
    m_txtServ[2]->hide();
    principal->addWidget(m_fraVADAD);
    m_fraVADAD->hide();

    // Belongs to no layout: abreLista places it by hand over the other controls, under the box
    // that was clicked.
    m_lstPar = new QListWidget(this);
    m_lstPar->hide();
    m_lstPar->installEventFilter(this);

    const BotonesFicha botones = CreaBotonesFicha(this);
    QPushButton *ayuda = botones.ayuda;
    m_cmdAceptar = botones.aceptar;
    m_cmdCancelar = botones.cancelar;
    principal->addLayout(botones.fila);

    connect(m_cmdAtras, &QToolButton::clicked, this, [this] { cambiaAnio(-1); });
    connect(m_cmdAvance, &QToolButton::clicked, this, [this] { cambiaAnio(1); });
    connect(m_cmdNewECI, &QToolButton::clicked, this, [this] {
        Ventanas().Agenda(*BD, QString(), 6, true, QString());
        llenaEcc();
    });
    // clicked fires on a user's press but not on setChecked, so code that checks option 2 itself
    // must also call eligeServicio.
    connect(m_optTipoST[2], &QRadioButton::clicked, this, [this] { eligeServicio(2); });
    connect(m_optTipoST[3], &QRadioButton::clicked, this, [this] { eligeServicio(3); });
    connect(m_lstPar, &QListWidget::itemDoubleClicked, this, [this] { eligeDeLista(); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNewOPIanio2::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, ArchivoAyuda, AyudaContexto, 20); });
}

short frmNewOPIanio2::Mostrar(const QString &CodOPI, const QString &NomOPI, short AnioC, QString &Ecc, QString &CodAPI,
                              int Modo)
{
    m_resultado = 0;
    m_modo = Modo;
    m_codOPI = CodOPI;
    // The caller's strings are written by aceptar during exec below, so they need to outlive just
    // this call. They stay untouched when the form is cancelled or the save fails.
    m_ecc = &Ecc;
    m_codAPI = &CodAPI;
    m_lblNomOPI->setText(NomOPI);
    m_lblCodOPI->setText(CodOPI);
    m_txtCampania->setText(EtiquetaCampania(QString::number(AnioC)));
    // Must come before the selections below, because llenaEcc ends by clearing the current index.
    llenaEcc();
    setWindowTitle(QStringLiteral(" Nueva campaña ") + TipoConvenio);
    m_label1->setText(TipoConvenio + QLatin1Char(':'));
    if (vadad()) {
        m_fraECCyAPI->hide();
        m_fraVADAD->show();
    }
    // The year identifies the stored campaign being edited, so the arrows that would change it are
    // hidden.
    if (Modo == 2) {
        setWindowTitle(QStringLiteral(" Editar campaña ") + TipoConvenio);
        m_cmdAtras->hide();
        m_cmdAvance->hide();
        if (!vadad()) {
            if (!Ecc.isEmpty())
                SeleccionaEnLista(true, m_cmbEcc, Ecc, -1);
            m_chkEsAPI->setChecked(CodAPI == QLatin1String("Si"));
        } else {
            // Reads one column of the D_OPIs row that matches both the operator code and the year.
            auto lee = [&](const char *columna) {
                return LeeValorTabla(*BD, QStringLiteral("D_OPIs"), QStringLiteral("CODOPI"), CodOPI,
                                     QStringLiteral("AÑOC"), QString(), AnioC, QLatin1String(columna));
            };
            m_txtServ[1]->setText(lee("TECAT"));
            m_txtServ[2]->setText(lee("EMPRESA"));
            // Text holding EXT in upper or lower case counts as external, for example "Externo".
            // The company row has to be shown by hand here because setChecked emits no clicked
            // signal.
            if (lee("TIPOSTAT").toUpper().contains(QLatin1String("EXT"))) {
                m_optTipoST[2]->setChecked(true);
                eligeServicio(2);
            }
        }
    } else {
        // A new campaign takes its proposal from the operator's latest one: with 2021, 2022 and
        // 2023 stored, sorting by AÑOC makes 2023 the last row. Null columns and an operator
        // without rows propose nothing, and a failed read still lets the form open.
        try {
            Recordset rs = BD->AbreStatic(QStringLiteral("SELECT * FROM D_OPIs WHERE CODOPI = ? ORDER BY AÑOC"), {CodOPI});
            if (!rs.Eof()) {
                rs.MoveLast();
                const QVariant ecc = rs.Field(QStringLiteral("EMPRCERT"));
                if (!ecc.isNull())
                    SeleccionaEnLista(true, m_cmbEcc, ecc.toString(), -1);
                const QVariant api = rs.Field(QStringLiteral("CODAPI"));
                if (!api.isNull())
                    m_chkEsAPI->setChecked(api.toString() == QLatin1String("Si"));
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    exec();
    return m_resultado;
}

void frmNewOPIanio2::llenaEcc()
{
    // Keeps the combo from emitting signals while its rows are replaced.
    const QSignalBlocker b(m_cmbEcc);
    LlenaComboValoresCampo(*BD, QStringLiteral("D_AGENDA2"), ListaDe(m_cmbEcc), QStringLiteral("CODIGO"),
                           QStringLiteral("TIPODATO"), QString(), 6, true, false);
    m_cmbEcc->setCurrentIndex(-1);
}

// Steps the year by one and rebuilds the label. The year is read back from the first four
// characters of the box, so EtiquetaCampania must put it there. Stepping stops at 1901 and 9999:
// at 9999 a forward press leaves the year as it is.
void frmNewOPIanio2::cambiaAnio(int paso)
{
    int anio = m_txtCampania->text().left(4).toInt();
    if (paso > 0 && anio < 9999) {
        ++anio;
        m_lstPar->hide();
    } else if (paso < 0 && anio > 1901) {
        --anio;
    }
    m_txtCampania->setText(EtiquetaCampania(QString::number(anio)));
}

void frmNewOPIanio2::eligeServicio(int opcion)
{
    m_lstPar->hide();
    m_label3->setVisible(opcion == 2);
    m_txtServ[2]->setVisible(opcion == 2);
}

// A click on a service box opens its list but returns false, so the box still handles the release
// itself. Escape and Enter are consumed while the list has the focus; passed on, they could reach
// the dialog, where Escape cancels the form and Enter can press its default button.
bool frmNewOPIanio2::eventFilter(QObject *objeto, QEvent *evento)
{
    for (int i = 1; i <= 2; ++i)
        if (objeto == m_txtServ[size_t(i)] && evento->type() == QEvent::MouseButtonRelease) {
            abreLista(i);
            return false;
        }
    if (objeto == m_lstPar && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            m_lstPar->hide();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            eligeDeLista();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmNewOPIanio2::abreLista(int caja)
{
    // Remembered for eligeDeLista, which has no other way to tell which box receives the choice.
    m_caja = caja;
    LlenaComboValoresCampo(*BD, QStringLiteral("D_AGENDA2"), ListaDe(m_lstPar), QStringLiteral("CODIGO"),
                           QStringLiteral("TIPODATO"), QString(), caja == 1 ? 2 : 23, true, !Ventanas().Agenda.Vacia());
    QLineEdit *c = m_txtServ[size_t(caja)];
    SeleccionaEnLista(true, m_lstPar, c->text(), 0);
    const QPoint p = c->mapTo(this, QPoint(0, c->height()));
    // The list hangs from the bottom edge of the box, up to 140 high and ending 4 pixels above the
    // dialog's edge. In a dialog 400 high, a box ending at y = 300 gets min(140, 96) = 96.
    m_lstPar->setGeometry(p.x(), p.y(), c->width(), std::min(140, height() - p.y() - 4));
    m_lstPar->raise();
    m_lstPar->show();
    m_lstPar->setFocus();
}

// Entries are told apart by how their text begins: one empties the box, one opens the agenda and
// leaves the box as it was, and the rest are copied. The codes 2 and 23 must match those in
// abreLista, so that the agenda opens on the kind being listed.
void frmNewOPIanio2::eligeDeLista()
{
    QListWidgetItem *it = m_lstPar->currentItem();
    if (!it || m_caja < 1)
        return;
    QLineEdit *c = m_txtServ[size_t(m_caja)];
    const QString texto = it->text();
    if (texto.startsWith(QLatin1String("(Sin dat")))
        c->clear();
    else if (texto.startsWith(QLatin1String("(Añadir ")))
        Ventanas().Agenda(*BD, QString(), m_caja == 1 ? 2 : 23, true, QString());
    else
        c->setText(texto);
    m_lstPar->hide();
    c->setFocus();
}

void frmNewOPIanio2::aceptar()
{
    m_lstPar->hide();
    // An empty adviser is allowed after a confirmation; any answer but yes returns to the form
    // with nothing saved.
    if (vadad() && m_txtServ[1]->text().isEmpty()
        && Mensajes::MsgBox(QStringLiteral("No se guardan los datos del Servicio de asesoramiento si falta el nombre del "
                                           "asesor. ¿Continuar?"),
                            Mensajes::vbYesNo | Mensajes::vbQuestion)
               != Mensajes::vbYes)
        return;
    const int anio = m_txtCampania->text().left(4).toInt();
    if (anio < 1900 || anio > 9999) {
        Mensajes::MsgBox(QStringLiteral("Año no válido"));
        return;
    }
    CampaniaOperador c;
    c.CodOPI = m_modo == 2 ? m_lblCodOPI->text() : m_codOPI;
    c.Anio = short(anio);
    // Start from the caller's values, so whatever the form does not change goes back as it came,
    // as with "VADAD".
    QString ecc = *m_ecc;
    QString api = *m_codAPI;
    if (!vadad()) {
        // Index 0 and no selection (-1) both leave c.Ecc unset and the caller's value in ecc.
        if (m_cmbEcc->currentIndex() > 0) {
            ecc = m_cmbEcc->currentText();
            c.Ecc = ecc;
        }
        api = m_chkEsAPI->isChecked() ? QStringLiteral("Si") : QStringLiteral("No");
        c.CodAPI = api;
    } else {
        c.Tecnico = m_txtServ[1]->text();
        c.Externo = m_optTipoST[2]->isChecked();
        c.TipoServicio = TiposAsesor[c.Externo ? 2 : 3];
        c.Empresa = m_txtServ[2]->text();
    }
    QString error;
    if (!GuardaCampaniaOperador(*BD, c, short(m_modo), vadad(), error)) {
        Mensajes::MsgBox(error);
        return;
    }
    // Compared before the two assignments below, which would make both sides equal. An unticked
    // box gives "No", so an empty CodAPI on entry counts as a change.
    const bool sinCambio = ecc == *m_ecc && api == *m_codAPI;
    *m_ecc = ecc;
    *m_codAPI = api;
    // Editing 2023 and turning the API flag from "No" to "Si" returns 2023; saving with both
    // values as given returns 0, although the save has taken place.
    m_resultado = m_modo == 2 && sinCambio ? 0 : short(anio);
    accept();
}
