/*
 * Shows a modal dialog that copies the data of the ticked farms into another campaign. Mostrar
 * loads the help texts and the years, has llenaExplotaciones list the farms of the chosen search
 * year and then runs the dialog; picking another search year refills the list. On acceptance
 * actualizar calls the copy once per ticked farm and table, and gathers what was not copied into
 * one message. The search year (m_cmbAnios) and the target year (m_txtAnio) are independent, and
 * the copy receives only the target. BD must be set before Mostrar, because both the list and the
 * copy dereference it.
 */
#include "frmnewcampexpl.h"

#include "copiaexplotacion.h"
#include "frmlistamarcas.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/listas_ventanas.h"
#include "core/valortabla.h"
#include "model/llenalugares.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

frmNewCampExpl::frmNewCampExpl(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Actualizar datos Explotación a nueva campaña"));
    auto *p = new QVBoxLayout(this);
    auto *fila1 = new QHBoxLayout;
    fila1->addWidget(new QLabel(QStringLiteral("1. Buscar explotaciones en Campaña:"), this));
    m_cmbAnios = new QComboBox(this);
    m_cmbAnios->setMinimumWidth(100);
    fila1->addWidget(m_cmbAnios);
    fila1->addStretch(1);
    p->addLayout(fila1);
    m_lblHlp1 = new QLabel(this);
    m_lblHlp1->setWordWrap(true);
    p->addWidget(m_lblHlp1);
    p->addWidget(new QLabel(QStringLiteral("2. Explotaciones en la campaña seleccionada:"), this));
    m_lvwExplotaciones = new QTreeWidget(this);
    m_lvwExplotaciones->setHeaderLabels({QStringLiteral("Titular explotación"), QStringLiteral("Cif/Nif")});
    m_lvwExplotaciones->setRootIsDecorated(false);
    m_lvwExplotaciones->setColumnWidth(0, 300);
    m_lvwExplotaciones->setMinimumSize(440, 200);
    p->addWidget(m_lvwExplotaciones, 1);
    auto *marcas = new QHBoxLayout;
    // The index doubles as the state to apply: button 1 ticks the rows and button 0 unticks them,
    // so one handler serves both.
    m_cmdSelExplot[1] = new QPushButton(QStringLiteral("Marcar todas las explotaciones"), this);
    m_cmdSelExplot[0] = new QPushButton(QStringLiteral("Desmarcar todas las explotaciones"), this);
    marcas->addWidget(m_cmdSelExplot[1]);
    marcas->addWidget(m_cmdSelExplot[0]);
    marcas->addStretch(1);
    p->addLayout(marcas);
    m_lblHlp2 = new QLabel(this);
    m_lblHlp2->setWordWrap(true);
    p->addWidget(m_lblHlp2);
    auto *anio = new QHBoxLayout;
    auto *lblNew = new QLabel(QStringLiteral("3 Nueva Campaña"), this);
    QFont negrita = lblNew->font();
    negrita.setBold(true);
    lblNew->setFont(negrita);
    QPalette rojo = lblNew->palette();
    rojo.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblNew->setPalette(rojo);
    anio->addWidget(lblNew);
    m_cmdAtras = new QToolButton(this);
    m_cmdAtras->setArrowType(Qt::LeftArrow);
    m_cmdAtras->setToolTip(QStringLiteral("Año anterior"));
    m_txtAnio = new QLineEdit(this);
    m_txtAnio->setReadOnly(true);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_txtAnio->setFixedWidth(90);
    m_cmdAvance = new QToolButton(this);
    m_cmdAvance->setArrowType(Qt::RightArrow);
    m_cmdAvance->setToolTip(QStringLiteral("Año siguiente"));
    anio->addWidget(m_cmdAtras);
    anio->addWidget(m_txtAnio);
    anio->addWidget(m_cmdAvance);
    anio->addStretch(1);
    m_cmdAceptar = new QPushButton(QStringLiteral("Actualizar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Without this, Cancelar would take over as the default button while it has the focus, and
    // Enter would cancel.
    m_cmdCancelar->setAutoDefault(false);
    anio->addWidget(m_cmdAceptar);
    anio->addWidget(m_cmdCancelar);
    p->addLayout(anio);

    // This signal also fires when code changes the index, so Mostrar blocks it while it prepares
    // the combo.
    connect(m_cmbAnios, &QComboBox::currentIndexChanged, this, [this] { llenaExplotaciones(); });
    for (int i = 0; i <= 1; ++i)
        connect(m_cmdSelExplot[size_t(i)], &QPushButton::clicked, this, [this, i] {
            for (int r = 0; r < m_lvwExplotaciones->topLevelItemCount(); ++r)
                m_lvwExplotaciones->topLevelItem(r)->setCheckState(0, i ? Qt::Checked : Qt::Unchecked);
        });
    // Steps the target year, taken from the first four characters of its label. A result outside
    // 1901 to 9999 is dropped and the text stays: from 1901, a step of -1 gives 1900 and changes
    // nothing.
    auto paso = [this](int d) {
        const int a = m_txtAnio->text().left(4).toInt() + d;
        if (a >= 1901 && a <= 9999)
            m_txtAnio->setText(EtiquetaCampania(QString::number(a)));
    };
    connect(m_cmdAtras, &QToolButton::clicked, this, [paso] { paso(-1); });
    connect(m_cmdAvance, &QToolButton::clicked, this, [paso] { paso(1); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmNewCampExpl::actualizar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

short frmNewCampExpl::Mostrar(short AnioC)
{
    // Reset at each call, so that a cancel after an earlier update returns 0 and not the old 1.
    m_resultado = 0;
    auto ayuda = [](short n) {
        return LeeValorTabla(BDCmn, QStringLiteral("LITERALES2"), QStringLiteral("CODIGO"), QStringLiteral("HLPNewCapExpl"),
                             QStringLiteral("NoOrden"), QString(), n, QStringLiteral("Descripcion"));
    };
    m_lblHlp1->setText(ayuda(1) + QStringLiteral("\n\n") + ayuda(2));
    m_lblHlp2->setText(ayuda(3));
    // The two line breaks joined in above make this text non-empty even when both help entries are
    // blank, hence the trim before the test.
    m_lblHlp1->setVisible(!m_lblHlp1->text().trimmed().isEmpty());
    m_lblHlp2->setVisible(!m_lblHlp2->text().isEmpty());
    {
        // Clearing, filling and sorting would otherwise each be able to reload the farms. With the
        // signal blocked the list is loaded once, by the explicit call after this block.
        const QSignalBlocker b(m_cmbAnios);
        m_cmbAnios->clear();
        try {
            LlenaComboAnios(*BD, ListaDe(m_cmbAnios), QString(), QString(), QString(), true, false, -1);
        } catch (const std::exception &) {
            // A failed load is only noted. The dialog still opens with whatever years the combo
            // holds, perhaps none, and then the farm list stays empty.
            AnotaFallo();
        }
        m_cmbAnios->model()->sort(0);
        // When the asked campaign is not in the list, the last entry is taken, which after the
        // ascending sort is the latest year.
        if (m_cmbAnios->count() > 0 && SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(AnioC)), -1) != 1)
            m_cmbAnios->setCurrentIndex(m_cmbAnios->count() - 1);
    }
    llenaExplotaciones();
    // The target starts at the current campaign, whatever AnioC was asked for as the search year.
    m_txtAnio->setText(EtiquetaCampania(QString::number(CampaniaActual())));
    exec();
    return m_resultado;
}

void frmNewCampExpl::llenaExplotaciones()
{
    m_lvwExplotaciones->clear();
    // The column names depend on the configuration: a NoDatoCifNifTitular of 4 gives DATO4.
    // Without both names, or without a selected year, the list is left empty.
    const QString colNombre = CamposAgenda[3][1];
    const QString colCif = NoDatoCifNifTitular > 0 ? QStringLiteral("DATO%1").arg(NoDatoCifNifTitular) : QString();
    if (m_cmbAnios->currentIndex() < 0 || colNombre.isEmpty() || colCif.isEmpty())
        return;
    try {
        // Column names cannot be bound as parameters, so they are put into the text of the query;
        // the year is bound.
        Recordset rs = BD->AbreStatic(QStringLiteral("SELECT DISTINCT [%1], [%2] FROM D_PARCELAS WHERE ANIO = ?")
                                          .arg(colNombre, colCif),
                                      {m_cmbAnios->currentText().left(4).toInt()});
        // DISTINCT works on the pair of name and tax number, so a holder written in two ways under
        // one number comes back twice. The set keeps the first row met for each number, so that
        // the farm is listed, and copied, once.
        QSet<QString> vistos;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs.Field(0).isNull() || rs.Field(1).isNull())
                continue;
            const QString cif = rs.Field(1).toString();
            if (vistos.contains(cif))
                continue;
            vistos.insert(cif);
            auto *it = new QTreeWidgetItem(m_lvwExplotaciones, {rs.Field(0).toString(), cif});
            it->setData(0, Qt::UserRole, QStringLiteral("E") + cif);
            // Setting a state is what gives the row its check box. Each refill starts unticked, so
            // ticks do not survive a change of search year.
            it->setCheckState(0, Qt::Unchecked);
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void frmNewCampExpl::actualizar()
{
    // A refusal here returns before anything is copied and leaves the dialog open with its ticks.
    if (!PideClaveGuardar())
        return;
    const short anio = short(m_txtAnio->text().left(4).toInt());
    QStringList fallos;
    for (int r = 0; r < m_lvwExplotaciones->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *it = m_lvwExplotaciones->topLevelItem(r);
        if (it->checkState(0) != Qt::Checked)
            continue;
        for (const QString &tabla : TablasCampaniaExplotacion()) {
            // Fresh for each table, so that no message is reported again under the next one.
            QString error;
            QStringList omitidas;
            // A negative result is a failure explained in error. It is noted and the loop goes on
            // with the next table and farm.
            if (CopiaDatosExplNuevaCampania(*BD, tabla, it->text(1), anio, error, &omitidas) < 0)
                fallos << it->text(0) + QStringLiteral(" (") + tabla + QStringLiteral("): ") + error;
            // Omitted items are reported whether or not the copy itself failed, so a copy that
            // succeeds can still end in the message with errors.
            for (const QString &o : std::as_const(omitidas))
                fallos << it->text(0) + QStringLiteral(" - ") + o;
        }
    }
    if (fallos.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Actualización terminada"));
    else
        Mensajes::MsgBox(QStringLiteral("Actualización terminada con errores; no se ha copiado:\r") + fallos.join(QLatin1Char('\r')),
                         Mensajes::vbExclamation);
    // 1 means that the update was run, not that everything was copied; the failures reach the user
    // only through the message above.
    m_resultado = 1;
    accept();
}
