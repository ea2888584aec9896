/*
 * Runs the modal window that copies an operation or treatment sheet to other parcels. Mostrar
 * keeps the source recordset, fills the list of parcel data and restores the remembered choices;
 * from there eligeDato fills the values of the chosen datum, and eligeValor lists the parcels
 * having the chosen value, each with a check box. terminar sets up a CopiaFicha with the options
 * on screen and applies it to the checked parcels one by one. The list rows refer to m_parcelas by
 * index, so both are always cleared and refilled together. BD must be set before Mostrar is
 * called.
 */
#include "frmcopiaopc.h"

#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "model/llenalistas.h"
#include "model/sqlmodelo.h"
#include "platform/aplicacion.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Globales;

namespace {

QLabel *Titulo(const QString &texto, QWidget *padre)
{
    return new QLabel(texto, padre);
}

// The list position of the farm holder's datum; 0 when the list lacks it.
int PosicionTitular(const QComboBox *datos)
{
    // The column name carries the datum number after its first four letters: "DATO7" gives 7,
    // which is then looked up among the list's item data. findData returns -1 for a missing datum,
    // raised here to 0.
    const QString columna = CamposAgenda[3][1];
    if (!columna.startsWith(QLatin1String("DATO")))
        return 0;
    return qMax(0, datos->findData(columna.mid(4).toInt()));
}

} // namespace

frmCopiaOpc::frmCopiaOpc(QWidget *parent) : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(QSize(11910, 8625)));
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);

    auto *principal = new QVBoxLayout(this);

    auto *criterios = new QGridLayout;
    criterios->addWidget(Titulo(QStringLiteral("Campaña: "), this), 0, 0);
    criterios->addWidget(Titulo(QStringLiteral("Dato parcela:"), this), 0, 1);
    criterios->addWidget(Titulo(QStringLiteral("Criterio búsqueda:"), this), 0, 2);
    m_lblAnio = new QLabel(this);
    m_lblAnio->setFrameShape(QFrame::Box);
    m_lblAnio->setAlignment(Qt::AlignCenter);
    m_lblAnio->setMinimumWidth(PixelesDeTwips(1200));
    m_cmbDatParc = new QComboBox(this);
    m_cmbDatParc->setObjectName(QStringLiteral("cmbDatParc"));
    m_cmbCriterio = new QComboBox(this);
    m_cmbCriterio->setObjectName(QStringLiteral("cmbCriterio"));
    criterios->addWidget(m_lblAnio, 1, 0);
    criterios->addWidget(m_cmbDatParc, 1, 1);
    criterios->addWidget(m_cmbCriterio, 1, 2);
    criterios->setColumnStretch(1, 1);
    criterios->setColumnStretch(2, 1);
    principal->addLayout(criterios);

    auto *centro = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    m_lstParcelas = new QListWidget(this);
    m_lstParcelas->setObjectName(QStringLiteral("lstParcelas"));
    izquierda->addWidget(m_lstParcelas, 1);
    auto *marcas = new QHBoxLayout;
    // The index is the state the button gives: 1 checks the rows and 0 unchecks them, which is how
    // the click handler below uses it.
    m_cmdMarcaTodas[1] = BotonComando(this, QStringLiteral("Marca Todas en lista"));
    m_cmdMarcaTodas[0] = BotonComando(this, QStringLiteral("Desmarca Todas en lista"));
    marcas->addWidget(m_cmdMarcaTodas[1]);
    marcas->addWidget(m_cmdMarcaTodas[0]);
    marcas->addStretch();
    izquierda->addLayout(marcas);
    centro->addLayout(izquierda, 3);

    auto *derecha = new QVBoxLayout;
    m_label1 = new QLabel(this);
    m_label1->setWordWrap(true);
    derecha->addWidget(m_label1);
    m_fraOpcionSuperf =
        new QGroupBox(QStringLiteral("Gestión en las nuevas fichas del dato: 'Superficie Tratada (%) / (Ha):"), this);
    auto *superf = new QGridLayout(m_fraOpcionSuperf);
    // Index 1 fills in the surface and index 0 leaves it blank; terminar reads only button 1. The
    // two groups of radio buttons sit in separate group boxes, so choosing in one does not uncheck
    // the other.
    m_optRellenaSuperf[1] = new QRadioButton(QStringLiteral("Rellenar con la superficie de la parcela *"));
    m_optRellenaSuperf[0] = new QRadioButton(QStringLiteral("Dejar en blanco para rellenar luego"));
    superf->addWidget(m_optRellenaSuperf[1], 0, 0);
    superf->addWidget(Titulo(QStringLiteral("(Aplicaciones totales)"), m_fraOpcionSuperf), 0, 1);
    superf->addWidget(m_optRellenaSuperf[0], 1, 0);
    superf->addWidget(Titulo(QStringLiteral("(Aplicaciones parciales)"), m_fraOpcionSuperf), 1, 1);
    auto *nota = Titulo(QStringLiteral("* Sólo las parcelas que tengan relleno el Dato: Superficie Parcela (Ha)."),
                        m_fraOpcionSuperf);
    nota->setWordWrap(true);
    superf->addWidget(nota, 2, 0, 1, 2);
    m_optRellenaSuperf[1]->setChecked(true);
    derecha->addWidget(m_fraOpcionSuperf);
    m_fraNoOrdenRepe = new QGroupBox(QStringLiteral("Caso de nº de orden de aplicación repetida al copiar:"), this);
    auto *orden = new QVBoxLayout(m_fraNoOrdenRepe);
    const char *opciones[] = {"Buscar el primer nº (1, 2, 3...) no utilizado.",
                              "Añadir una letra al nº de orden original.", "Preguntar en cada caso"};
    // The buttons are numbered 1 to 3 like m_modoOrden, and element 0 of the array stays null; the
    // captions start at 0, hence i - 1.
    for (int i = 1; i <= 3; ++i) {
        m_optNoOrdenRepe[size_t(i)] = new QRadioButton(QString::fromUtf8(opciones[i - 1]));
        orden->addWidget(m_optNoOrdenRepe[size_t(i)]);
        // The clicked signal comes from the user and not from setChecked, so restoring the
        // remembered button in Mostrar does not pass through here.
        connect(m_optNoOrdenRepe[size_t(i)], &QRadioButton::clicked, this, [this, i] { m_modoOrden = short(i); });
    }
    derecha->addWidget(m_fraNoOrdenRepe);
    m_lblNota1 = new QLabel(this);
    m_lblNota1->setWordWrap(true);
    QPalette rojo = m_lblNota1->palette();
    rojo.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_lblNota1->setPalette(rojo);
    derecha->addWidget(m_lblNota1);
    derecha->addStretch();
    centro->addLayout(derecha, 2);
    principal->addLayout(centro, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cmdTerminar = BotonComando(this, QStringLiteral("Terminar"));
    m_cmdCancelar = BotonComando(this, QStringLiteral("Salir"));
    m_cmdAyuda = BotonComando(this, QStringLiteral("Ayuda"));
    m_cmdAyuda->setEnabled(false);
    for (QPushButton *b : {m_cmdTerminar, m_cmdCancelar, m_cmdAyuda})
        botones->addWidget(b);
    principal->addLayout(botones);

    // The activated signal is sent only for a choice by the user. Code that sets an index must
    // therefore call eligeDato or eligeValor itself, as Mostrar and eligeDato do.
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { eligeDato(); });
    connect(m_cmbCriterio, &QComboBox::activated, this, [this] { eligeValor(); });
    for (int i : {0, 1})
        connect(m_cmdMarcaTodas[size_t(i)], &QPushButton::clicked, this,
                [this, i] { MarcaTodosLista(m_lstParcelas, i == 1); });
    connect(m_cmdTerminar, &QPushButton::clicked, this, &frmCopiaOpc::terminar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

frmCopiaOpc::~frmCopiaOpc() = default;

// Only the addresses of ModRec and DParcelas are kept, so both must stay alive until exec returns.
// The controls are filled before that call, and the copying happens inside it, through terminar.
void frmCopiaOpc::Mostrar(const QString &Modo, short AnioC, Recordset &ModRec, Recordset *DParcelas)
{
    m_modo = Modo;
    m_anioC = AnioC;
    m_modRec = &ModRec;
    m_dParcelas = DParcelas;
    // While this is true, eligeDato proposes the value of the current parcel; later choices of a
    // datum by the user start at the first value.
    m_cargando = true;
    m_lblAnio->setText(EtiquetaCampania(QString::number(AnioC)));
    const bool aplicacion = Modo == QLatin1String("Aplic");
    setWindowTitle(QStringLiteral("Copiar ficha ") + (aplicacion ? QStringLiteral("Aplicación") : QStringLiteral("Operación")));
    m_fraOpcionSuperf->setVisible(aplicacion);
    m_fraNoOrdenRepe->setVisible(aplicacion);
    m_label1->setText(LeeLiteral(QStringLiteral("HLPCOPYOPC01")));
    m_lblNota1->setText(LeeLiteral(QStringLiteral("HLPCOPYOPC02")));
    try {
        const QSignalBlocker bloqueo(m_cmbDatParc);
        m_cmbDatParc->clear();
        LlenaComboCamposDatos(ListaDe(m_cmbDatParc), false, QStringLiteral("X_PARCELAS"),
                              QStringLiteral("CAMPOEXPORTA"), QString());
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    m_modoOrden = short(AjustesParvel::ModoCopyAplic.Lee());
    // A stored mode outside 1 to 3 would index a null or nonexistent button two lines below, so it
    // falls back to 1.
    if (m_modoOrden < 1 || m_modoOrden > 3)
        m_modoOrden = 1;
    m_optNoOrdenRepe[size_t(m_modoOrden)]->setChecked(true);
    // A remembered position the list no longer has chooses its first datum.
    int posicion = AjustesParvel::CritBuscaCopy.Lee(PosicionTitular(m_cmbDatParc));
    if (posicion < 0 || posicion >= m_cmbDatParc->count())
        posicion = 0;
    if (m_cmbDatParc->count() > 0) {
        const QSignalBlocker bloqueo(m_cmbDatParc);
        m_cmbDatParc->setCurrentIndex(posicion);
        eligeDato();
    }
    m_cargando = false;
    exec();
    QApplication::processEvents();
}

// Handles a new parcel datum: reloads its values for the campaign, picks one and goes on to
// eligeValor. Besides answering the user, it is called by Mostrar for the first fill.
void frmCopiaOpc::eligeDato()
{
    // Remembered here because done stores it as the starting position for the next time the window
    // opens.
    m_posicionDato = m_cmbDatParc->currentIndex();
    m_columna = ColumnaDato(m_cmbDatParc->currentData().toInt());
    {
        const QSignalBlocker bloqueo(m_cmbCriterio);
        m_cmbCriterio->clear();
        LlenaComboValoresDatoParc(*BD, ListaDe(m_cmbCriterio), m_columna, QString(), QString(), m_anioC);
    }
    // With no values there is nothing to search by, so the parcels of the previous datum are
    // removed; otherwise terminar could still copy to them.
    if (m_cmbCriterio->count() == 0) {
        m_lstParcelas->clear();
        m_parcelas.clear();
        return;
    }
    int valor = 0;
    // On the first fill, the value of the current parcel is looked up without regard to letter
    // case. A closed recordset, a missing column, a Null, a failed reading or a value not in the
    // list all end at position 0.
    if (m_cargando && m_dParcelas && m_dParcelas->IsOpen() && m_dParcelas->HasField(m_columna)) {
        try {
            if (!m_dParcelas->Field(m_columna).isNull())
                valor = qMax(0, m_cmbCriterio->findText(m_dParcelas->Text(m_columna), Qt::MatchFixedString));
        } catch (const ErrorBD &) {
            valor = 0;
        }
    }
    {
        const QSignalBlocker bloqueo(m_cmbCriterio);
        m_cmbCriterio->setCurrentIndex(valor);
    }
    // Called directly, since setting the index by code does not send activated.
    eligeValor();
}

void frmCopiaOpc::eligeValor()
{
    if (m_cmbCriterio->count() == 0)
        return;
    // The old rows go before the query, so if it fails the message is followed by an empty list
    // and not by parcels that answer to another value.
    m_lstParcelas->clear();
    m_parcelas.clear();
    try {
        m_parcelas = ParcelasCriterio(*BD, m_columna, m_cmbCriterio->currentText(), m_anioC);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    for (size_t i = 0; i < m_parcelas.size(); ++i) {
        auto *item = new QListWidgetItem(m_parcelas[i].Texto, m_lstParcelas);
        // The row carries its index in m_parcelas, and terminar finds the parcel through it, not
        // through the row's position or text.
        item->setData(Qt::UserRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Copies to the checked parcels and closes the window. A parcel that fails does not stop the rest:
// its key and error are collected and shown together at the end.
void frmCopiaOpc::terminar()
{
    if (m_lstParcelas->count() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas para ese criterio"), Mensajes::vbInformation);
        return;
    }
    CopiaFicha copia(*BD, m_modo == QLatin1String("Aplic"), m_anioC, *m_modRec);
    copia.ModoOrden = m_modoOrden;
    copia.RellenaSuperficie = m_optRellenaSuperf[1]->isChecked();
    // CopiaFicha gets its questions as functions, which leaves the message boxes to this window:
    // one asks for an order number when it is repeated, the other confirms a replacement.
    copia.PreguntaOrden = [](const QString &texto, const QString &defecto) {
        return Mensajes::InputBox(texto, QStringLiteral("Nº de orden Repetido"), defecto);
    };
    copia.ConfirmaSustitucion = [](const QString &texto) {
        return Mensajes::MsgBox(texto, Mensajes::vbYesNo | Mensajes::vbQuestion) == Mensajes::vbYes;
    };
    // Called once, after the options are set and before the first parcel is copied.
    copia.Prepara();
    QStringList fallidas;
    for (int i = 0; i < m_lstParcelas->count(); ++i) {
        const QListWidgetItem *item = m_lstParcelas->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const ParcelaCopia &destino = m_parcelas[size_t(item->data(Qt::UserRole).toInt())];
        QString error;
        if (copia.CopiaEnParcela(destino, error) == CopiaFicha::Resultado::Fallida)
            fallidas << destino.Clave() + QStringLiteral(": ") + error;
    }
    if (fallidas.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Operación copiada en las parcelas seleccionadas"), Mensajes::vbInformation);
    else
        Mensajes::MsgBox(QStringLiteral("No se ha podido copiar en estas parcelas, que quedan sin cambios:\r")
                             + fallidas.join(QLatin1Char('\r')),
                         Mensajes::vbExclamation);
    // The numbering mode is stored only when the copy has run; leaving with "Salir" does not keep
    // a changed choice.
    AjustesParvel::ModoCopyAplic.Guarda(m_modoOrden);
    accept();
}

// Both accept and reject end in done, so the datum's position is stored however the window is
// closed. The lists are emptied before the dialog finishes.
void frmCopiaOpc::done(int r)
{
    AjustesParvel::CritBuscaCopy.Guarda(m_posicionDato);
    m_lstParcelas->clear();
    m_parcelas.clear();
    QDialog::done(r);
}
