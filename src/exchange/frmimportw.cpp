/*
 * Lets the user pick another database, mark parcels in it and copy them, with optional groups of
 * other data, into the open database BD. Choosing a file closes the previous source, checks the
 * new one in aceptaOrigen and lists its parcels with llenaLista; importa then passes the marked
 * ones to ImportaDatos. The source stays open in m_origen between those steps, until done closes
 * it. Row i of the list stands for m_parcelas[i], so both must be filled and cleared together.
 * m_resultado is 1 only after a list has been read, and importa refuses to run without it.
 */
#include "frmimportw.h"

#include "core/apariencia_ventanas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/literales.h"
#include "core/progreso_ventanas.h"
#include "platform/ajuste.h"
#include "platform/bdatos.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "startup/gestionbdext.h"
#include "workwindow/cursorespera.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The rule chosen last for parcel-campaigns the database holds already.
const Ajuste<int> OptMachak{AjustesParvel::SeccionCultivo, QStringLiteral("OptMachak"), 2};

// The label is created without a parent, so the caller must add it to a layout that will give it
// one.
QLabel *etiqueta(const QString &texto, bool ajustada = true)
{
    auto *l = new QLabel(texto);
    l->setWordWrap(ajustada);
    return l;
}

// Canonical paths resolve links, relative parts and "..", so "C:/datos/../datos/a.mdb" and
// "C:/datos/a.mdb" count as one file. The path is empty for a file that does not exist, hence the
// test: two missing files must not compare as equal.
bool mismoFichero(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

frmImportW::frmImportW(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parvel: Importación de Datos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();
}

frmImportW::~frmImportW() = default;

// Widgets are made without a parent and are adopted when their layout is attached to the dialog or
// to a group box. The object names carry the same numbers as the captions or callbacks, which are
// not always the array indexes.
void frmImportW::construye()
{
    auto *raiz = new QVBoxLayout(this);

    m_fraParcelas = new QGroupBox(QStringLiteral("Base Datos Parvel para importar"));
    {
        auto *v = new QVBoxLayout(m_fraParcelas);
        auto *fila = new QHBoxLayout;
        m_lblFichero = new QLabel;
        m_lblFichero->setObjectName(QStringLiteral("lblFichero"));
        m_lblFichero->setFrameShape(QFrame::StyledPanel);
        m_lblFichero->setFrameShadow(QFrame::Sunken);
        m_lblFichero->setMinimumHeight(24);
        m_lblFichero->setTextInteractionFlags(Qt::TextSelectableByMouse);
        fila->addWidget(m_lblFichero, 1);
        m_cmdFichero = new QToolButton;
        m_cmdFichero->setObjectName(QStringLiteral("cmdFichero"));
        m_cmdFichero->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        m_cmdFichero->setToolTip(QStringLiteral("Seleccionar base de datos"));
        connect(m_cmdFichero, &QToolButton::clicked, this, [this] { eligeFichero(); });
        fila->addWidget(m_cmdFichero);
        v->addLayout(fila);
        v->addWidget(etiqueta(QStringLiteral("   Seleccionar una base de datos Parvel y marcar las parcelas a importar.")));
        v->addWidget(etiqueta(QStringLiteral("Parcelas contenidas en la Base de Datos:")));
        m_lstParcelas = new QListWidget;
        m_lstParcelas->setObjectName(QStringLiteral("lstParcelas"));
        m_lstParcelas->setMinimumSize(560, 200);
        v->addWidget(m_lstParcelas, 1);
        auto *botones = new QHBoxLayout;
        const char *textos[2] = {"Desmarcar todas las parcelas", "Marcar todas las parcelas"};
        // The index is also the meaning, 1 to mark and 0 to unmark; the reversed order only puts
        // the marking button on the left.
        for (int i : {1, 0}) {
            m_cmdSelParc[i] = BotonComando(nullptr, QString::fromUtf8(textos[i]));
            m_cmdSelParc[i]->setObjectName(QStringLiteral("cmdSelParc%1").arg(i));
            connect(m_cmdSelParc[i], &QPushButton::clicked, this, [this, i] { marcaTodas(i == 1); });
            botones->addWidget(m_cmdSelParc[i]);
        }
        botones->addStretch();
        v->addLayout(botones);
        m_fraCiclos = new QGroupBox;
        m_fraCiclos->setObjectName(QStringLiteral("fraCiclos"));
        auto *ciclos = new QHBoxLayout(m_fraCiclos);
        // Cycles count from 1 in captions, object names and marcaCiclo, but from 0 in the array:
        // cycle 1 is m_cmdSelParcCiclo[0].
        for (int k = 1; k <= 3; ++k) {
            m_cmdSelParcCiclo[k - 1] = BotonComando(nullptr, QStringLiteral("Marcar parcelas Ciclo %1").arg(k));
            m_cmdSelParcCiclo[k - 1]->setObjectName(QStringLiteral("cmdSelParcCiclo%1").arg(k));
            connect(m_cmdSelParcCiclo[k - 1], &QPushButton::clicked, this, [this, k] { marcaCiclo(k); });
            ciclos->addWidget(m_cmdSelParcCiclo[k - 1]);
        }
        ciclos->addStretch();
        // Hidden until Mostrar finds the crop number that uses cycles.
        m_fraCiclos->hide();
        v->addWidget(m_fraCiclos);
    }
    raiz->addWidget(m_fraParcelas, 1);

    auto *fraOpciones = new QGroupBox(QStringLiteral("Para Parcelas-campaña que ya están en la base de datos (*):"));
    {
        auto *v = new QVBoxLayout(fraOpciones);
        const char *textos[2] = {"Reemplazar con los datos importados", "Importar sólo los datos de fechas nuevas"};
        for (int k = 1; k <= 2; ++k) {
            m_optMachaca[k - 1] = new QRadioButton(QString::fromUtf8(textos[k - 1]));
            m_optMachaca[k - 1]->setObjectName(QStringLiteral("optMachaca%1").arg(k));
            // Setting the button from code emits no click, so Mostrar has to call opcion itself to
            // fill the explanation below.
            connect(m_optMachaca[k - 1], &QRadioButton::clicked, this, [this, k] { opcion(k); });
            v->addWidget(m_optMachaca[k - 1]);
        }
        m_lblInfoMI = etiqueta(QString());
        m_lblInfoMI->setObjectName(QStringLiteral("lblInfoMI"));
        m_lblInfoMI->setMinimumHeight(34);
        m_lblInfoMI->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        v->addWidget(m_lblInfoMI);
    }
    raiz->addWidget(fraOpciones);

    auto *fraOtros = new QGroupBox(QStringLiteral("Otros datos:"));
    {
        auto *v = new QVBoxLayout(fraOtros);
        // Takes the member pointer by reference, so the call both creates the box and stores it
        // where importa will read it.
        const auto caja = [&](QCheckBox *&c, const char *nombre, const char *texto) {
            c = new QCheckBox(QString::fromUtf8(texto));
            c->setObjectName(QString::fromLatin1(nombre));
            v->addWidget(c);
        };
        caja(m_chkAgendayExpl, "chkAgendayExpl", "Importar datos Explotaciones, Agenda, Maquinaria y revisiones");
        caja(m_chkCE, "chkCE", "Importar Cuadernos de explotación");
        caja(m_chkListasyMA, "chkListasyMA", "Importar Listas, Productos y M. Activas");
        caja(m_chkClima, "chkClima", "Importar datos Climáticos");
        v->addWidget(etiqueta(QStringLiteral("Puede importar datos explotaciones, listas o climáticos de de otra base de "
                                             "datos sin seleccionar ninguna parcela.")));
    }
    raiz->addWidget(fraOtros);

    raiz->addWidget(etiqueta(QStringLiteral("(*) Los datos de parcela (Identificación, Agronómicos...) de las parcelas "
                                            "seleccionadas  se importan siempre..")));
    auto *pie = new QHBoxLayout;
    // A place to park the focus: marking and importing move it here, away from the button just
    // pressed.
    m_cmdDummy = BotonFoco();
    pie->addWidget(m_cmdDummy);
    pie->addStretch();
    m_cmdTerminar = BotonComando(nullptr, QStringLiteral("Importar"));
    m_cmdTerminar->setObjectName(QStringLiteral("cmdTerminar"));
    connect(m_cmdTerminar, &QPushButton::clicked, this, [this] { importa(); });
    m_cmdCancelar = BotonComando(nullptr, QStringLiteral("Cancelar"));
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    m_cmdAyuda = BotonComando(nullptr, QStringLiteral("Ayuda"));
    m_cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    m_cmdAyuda->setEnabled(false);
    for (QPushButton *b : {m_cmdTerminar, m_cmdCancelar, m_cmdAyuda}) {
        b->setMinimumWidth(100);
        pie->addWidget(b);
    }
    raiz->addLayout(pie);
    // The size follows the layout's hint, so the dialog grows when the cycle buttons are shown.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
}

short frmImportW::Mostrar()
{
    // No source has been read yet, so importa is barred until llenaLista succeeds.
    m_resultado = 0;
    const QString icono = QStringLiteral(":/") + CultivoRecursos + QStringLiteral("I");
    // The resource name is the crop's name between ":/" and "I"; when it does not exist the window
    // keeps the icon it had.
    if (!CultivoRecursos.isEmpty() && QFile::exists(icono))
        setWindowIcon(QIcon(icono));
    if (NoCultivoActual == 10) {
        m_fraCiclos->setPalette(m_fraParcelas->palette());
        m_fraCiclos->show();
    }
    m_opcion = OptMachak.Lee();
    // A stored value other than 1 or 2 would index outside m_optMachaca, so it selects nothing.
    // With neither button checked, importa works as for the second option, without replacing.
    if (m_opcion == 1 || m_opcion == 2) {
        m_optMachaca[m_opcion - 1]->setChecked(true);
        opcion(m_opcion);
    }
    exec();
    return m_resultado;
}

// Accepting, cancelling and closing the window all end here, so the source is released in one
// place whichever way the dialog finishes.
void frmImportW::done(int r)
{
    m_origen.Cierra();
    QDialog::done(r);
}

void frmImportW::opcion(int k)
{
    m_opcion = k;
    m_lblInfoMI->setText(k == 1 ? QStringLiteral("   Los datos de las parcelas ya existentes se reemplazarán con los de las "
                                                 "parcelas importadas.")
                                : QStringLiteral("   Sólo se importarán las nuevas fechas de datos muestreos, tratamientos, "
                                                 "operaciones y análisis."));
}

void frmImportW::eligeFichero()
{
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Base Datos Parvel ") + TituloCultivo, CarpetaBD,
                                               QStringLiteral("Base Datos Parvel (*.mdb)|*.mdb|Todos (*.*)|*.*"));
    // Cancelling the file chooser leaves the earlier source, its list and its marks as they were.
    if (ruta.isEmpty())
        return;
    m_lstParcelas->clear();
    m_parcelas.clear();
    m_lblFichero->clear();
    // Closed before the new path is tested: if the same file is chosen again, the lock check in
    // aceptaOrigen would otherwise meet this dialog's own connection.
    m_origen.Cierra();
    if (aceptaOrigen(ruta)) {
        m_lblFichero->setText(ruta);
        llenaLista();
        m_cmdTerminar->setFocus();
    } else {
        // A file refused after it was opened stays open in m_origen until the next choice or done;
        // the 0 keeps importa from using it.
        m_resultado = 0;
        m_cmdCancelar->setFocus();
    }
}

// The steps run in a fixed order: the lock is tested before opening, and crop and version can only
// be checked on an open source. The comparison with BD comes first and cuts the condition short,
// so BorraFicheroLdb is never called on the path of the database in use.
bool frmImportW::aceptaOrigen(const QString &ruta)
{
    // The open database holds its own lock, and is the target besides.
    if ((BD && mismoFichero(ruta, BD->Ruta())) || BorraFicheroLdb(ruta) == 1) {
        Mensajes::MsgBox(QStringLiteral("La base de datos a importar está abierta; debe cerrarla antes de importar "),
                         Mensajes::vbInformation);
        return false;
    }
    if (m_origen.Abre(ruta) != 1) {
        Mensajes::MsgBox(QStringLiteral("Error al abrir Base de Datos a importar"), Mensajes::vbExclamation);
        return false;
    }
    if (CompruebaCultivoBD(m_origen.BD(), NoCultivoActual) != 1)
        return false;
    // Set only now, so that the messages of the earlier steps appear under the normal cursor.
    CursorEspera espera;
    return CompruebaVersionBDext(m_origen.BD(), NoCultivoActual) == 1;
}

// Rows are added for whatever m_parcelas holds, even if the read failed, but a failure sets
// m_resultado to 0 and so blocks the import.
void frmImportW::llenaLista()
{
    CursorEspera espera;
    m_lstParcelas->clear();
    QString error;
    const bool leida = LeeParcelasImport(m_origen.BD(), m_parcelas, error);
    m_lstParcelas->setUpdatesEnabled(false);
    for (const ParcelaImportable &p : m_parcelas) {
        // Building the item with the list as parent appends it and gives the list its ownership,
        // which keeps the rows in the order of m_parcelas.
        auto *it = new QListWidgetItem(p.Texto, m_lstParcelas);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An explicit state is needed as well as the flag, since Qt draws no check box on an item
        // that has none.
        it->setCheckState(Qt::Unchecked);
    }
    m_lstParcelas->setUpdatesEnabled(true);
    // The wait cursor goes before the message box that may follow.
    espera.Quita();
    if (!leida) {
        Mensajes::MsgBox(QStringLiteral("Error al Leer Fichero") + error, Mensajes::vbExclamation);
        m_resultado = 0;
        return;
    }
    // A source read without error but holding no parcels also gives 1, so its other data can still
    // be imported.
    m_resultado = 1;
}

void frmImportW::marcaTodas(bool marca)
{
    m_cmdDummy->setFocus();
    MarcaTodosLista(m_lstParcelas, marca);
}

// Only adds marks and never removes any: pressing cycle 1 and then cycle 2 leaves the parcels of
// both marked. The parcel code in m_parcelas, not the row's text, decides the cycle.
void frmImportW::marcaCiclo(int ciclo)
{
    m_cmdDummy->setFocus();
    if (m_lstParcelas->count() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas en la lista"));
        return;
    }
    m_lstParcelas->setUpdatesEnabled(false);
    for (int i = 0; i < m_lstParcelas->count() && i < m_parcelas.size(); ++i)
        if (EsDeCiclo(m_parcelas[i].CodParcela, ciclo))
            m_lstParcelas->item(i)->setCheckState(Qt::Checked);
    m_lstParcelas->setUpdatesEnabled(true);
}

void frmImportW::importa()
{
    m_cmdDummy->setFocus();
    if (m_resultado == 0 || !m_origen.Abierta() || !BD) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("IMPORTMSG01")), Mensajes::vbExclamation);
        return;
    }
    // May stay empty without being refused, because the other groups of data can be imported on
    // their own.
    QList<ParcelaImportable> elegidas;
    for (int i = 0; i < m_lstParcelas->count() && i < m_parcelas.size(); ++i)
        if (m_lstParcelas->item(i)->checkState() == Qt::Checked)
            elegidas << m_parcelas[i];
    OpcionesImport opciones;
    // The flag is a number: -1 to replace what is there, 0 to bring in only new dates.
    opciones.Reemplazar = m_optMachaca[0]->isChecked() ? -1 : 0;
    opciones.AgendaExplotaciones = m_chkAgendayExpl->isChecked();
    opciones.Cuadernos = m_chkCE->isChecked();
    opciones.Listas = m_chkListasyMA->isChecked();
    opciones.Clima = m_chkClima->isChecked();
    CursorEspera espera;
    ProgresoVentana avance;
    // Returns the names of what could not be imported; an empty list means that everything asked
    // for went in.
    const QStringList fallos = ImportaDatos(m_origen.BD(), *BD, elegidas, opciones, avance);
    espera.Quita();
    if (fallos.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Importación Terminada"));
    else
        Mensajes::MsgBox(QStringLiteral("La importación no se ha completado. No se ha podido importar:\r")
                             + fallos.join(QStringLiteral("\r")),
                         Mensajes::vbExclamation);
    // The rule is remembered once an import has run, even one with failures; cancelling leaves the
    // stored choice untouched.
    OptMachak.Guarda(m_opcion);
    // Comes last because it leads to done, which closes the source that ImportaDatos was reading.
    accept();
}
