/*
 * Runs the dialog that imports parcels from an Excel template. Choosing a file makes m_modelo read
 * its two sheets, check the rows and build the parcel list; the three tabs then show the model's
 * lists, and clicking a row shows its incident and, for a parcel, its enclosures. The import takes
 * the year from the field below and goes either into the open database or into a new one, through
 * the same import routine. The model is the one shared state: the widgets are refilled from it and
 * are never read back for data, apart from the row key.
 */
#include "frmimpxls.h"

#include "importacionotros.h"
#include "mobileimport/importacionzelt.h"

#include "core/archivos.h"
#include "core/apariencia_ventanas.h"
#include "core/creacion.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/numeros.h"
#include "core/progreso_ventanas.h"
#include "platform/ajuste.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/bloqueobd.h"
#include "workwindow/cursorespera.h"
#include "workwindow/mantenimientoparcelas.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The folder the file dialog opens in. It is stored again each time a template's first sheet has
// been read.
const Ajuste<QString> DirImpExcel{"Otros", QStringLiteral("DirImpExcel")};

// The year field is cyan in normal use and red only while the message about a missing year is
// open.
const QString kCian = QStringLiteral("background-color: #C0FFFF;");
const QString kRojo = QStringLiteral("background-color: #FF0000;");

// The headings fix the number of columns, and muestraListas fills them by position from
// Columna(c). Adding or moving a heading therefore has to go with the same change in the model's
// rows.
QStringList titulosLista(int i)
{
    QStringList t{QStringLiteral("Fila")};
    if (i == 1) {
        t << TitulosPlantillaOtros(1) << QStringLiteral("Observaciones") << QStringLiteral("Se importa");
    } else if (i == 2) {
        // Only the first 13 headings of the second template sheet are shown, followed by the three
        // that the import adds.
        t << TitulosPlantillaOtros(2).mid(0, 13) << QStringLiteral("Observaciones") << QStringLiteral("Se Importa")
          << QStringLiteral("Cod. Recinto");
    } else {
        // Assigned anew, not appended: the parcel list is put together from the sheets, so it has
        // no leading "Fila" column.
        t = QStringList{QStringLiteral("Productor"),        QStringLiteral("CIF/NIF Productor"),
                        QStringLiteral("Nº orden parcela"), QStringLiteral("Identificación"),
                        QStringLiteral("Código en Parvel"), QStringLiteral("Total (ha)"),
                        QStringLiteral("Técnico"),          QStringLiteral("NifTécnico"),
                        QStringLiteral("Cultivo"),          QStringLiteral("Observaciones"),
                        QStringLiteral("Se importa")};
    }
    return t;
}

QTreeWidget *nuevaLista(QWidget *padre, const QStringList &titulos)
{
    auto *l = new QTreeWidget(padre);
    l->setHeaderLabels(titulos);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->header()->setStretchLastSection(false);
    const QFontMetrics m(l->header()->font());
    // Each column starts as wide as its heading plus 24 pixels, with a minimum of 60: a heading of
    // 30 pixels gets 60, one of 100 gets 124.
    for (int c = 0; c < titulos.size(); ++c)
        l->setColumnWidth(c, std::max(60, m.horizontalAdvance(titulos.at(c)) + 24));
    return l;
}

// Columns wide enough for their heading and every row.
void ajustaColumnas(QTreeWidget *l)
{
    for (int c = 0; c < l->columnCount(); ++c)
        l->resizeColumnToContents(c);
}

QToolButton *botonImagen(QWidget *padre, QStyle::StandardPixmap imagen, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(imagen));
    b->setToolTip(ayuda);
    return b;
}

// The row marks of the lists.
QIcon icono(const QWidget *w, const QString &marca)
{
    // "k3" marks rows that are not imported until their incident is solved, and the same icon is
    // shown beside the explanation under the tabs. "k2" is a plain warning.
    if (marca == QLatin1String("k3"))
        return w->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    if (marca == QLatin1String("k2"))
        return w->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // A blank of the same size keeps unmarked rows aligned with marked ones.
    QPixmap vacio(16, 16);
    vacio.fill(Qt::transparent);
    return QIcon(vacio);
}

} // namespace

frmImpXLS::frmImpXLS(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmImpXLS::Abre(BDatos &BD)
{
    // The dialog lives on the stack for one opening, so each opening starts with an empty model.
    // BD must be set before Mostrar, which returns only when the dialog closes; the caller's
    // database thus outlives the pointer.
    frmImpXLS ventana(VentanaActual());
    ventana.BD = &BD;
    ventana.Mostrar();
}

void frmImpXLS::Mostrar()
{
    exec();
}

void frmImpXLS::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Importar plantilla de Excel"));
    resize(1000, 640);
    auto *principal = new QVBoxLayout(this);

    auto *fraSelecFichero = new QGroupBox(this);
    auto *hf = new QHBoxLayout(fraSelecFichero);
    hf->addWidget(new QLabel(QStringLiteral("Localización fichero Excel:"), fraSelecFichero));
    m_txtFichero = new QLineEdit(fraSelecFichero);
    // The path cannot be typed: it comes only from the file dialog, so the text and the loaded
    // model change together.
    m_txtFichero->setEnabled(false);
    hf->addWidget(m_txtFichero, 1);
    m_cmdAbreFichero = botonImagen(fraSelecFichero, QStyle::SP_DirOpenIcon, QStringLiteral("Importar plantilla Excel"));
    hf->addWidget(m_cmdAbreFichero);
    hf->addSpacing(24);
    hf->addWidget(new QLabel(QStringLiteral("Nueva plantilla"), fraSelecFichero));
    m_cmdNewExcel = botonImagen(fraSelecFichero, QStyle::SP_FileIcon, QStringLiteral("Nueva plantilla"));
    hf->addWidget(m_cmdNewExcel);
    m_cmdAyuda2 = botonImagen(fraSelecFichero, QStyle::SP_DialogHelpButton, QStringLiteral("Ayuda"));
    hf->addWidget(m_cmdAyuda2);
    principal->addWidget(fraSelecFichero);

    m_tabs = new QTabWidget(this);
    const QString pestanas[3] = {QStringLiteral("Agenda"), QStringLiteral("Recintos"),
                                 QStringLiteral("Parcelas agrícolas")};
    // Pages and model lists are numbered from 1, while m_listas and m_incidencias are indexed from
    // 0, hence the i - 1 throughout.
    for (int i = 1; i <= 3; ++i) {
        auto *fraFicha = new QWidget;
        auto *v = new QVBoxLayout(fraFicha);
        auto *lista = nuevaLista(fraFicha, titulosLista(i));
        lista->setObjectName(QStringLiteral("lvwLista%1").arg(i));
        m_listas << lista;
        v->addWidget(lista, 2);
        if (i == 3) {
            v->addWidget(new QLabel(QStringLiteral("Recintos de la parcela agrícola seleccionada arriba:"), fraFicha));
            m_lvwRdP = nuevaLista(fraFicha, {QStringLiteral("Identificación"), QStringLiteral("C. Provincia"),
                                             QStringLiteral("C. Municipio"), QStringLiteral("Polígono"),
                                             QStringLiteral("Parcela"), QStringLiteral("Recinto"),
                                             QStringLiteral("Subrecinto"), QStringLiteral("Uso SIGPAC"),
                                             QStringLiteral("Superficie (ha)"), QStringLiteral("Observaciones")});
            v->addWidget(m_lvwRdP, 1);
        }
        auto *incidencia = new QLabel(fraFicha);
        incidencia->setWordWrap(true);
        incidencia->setStyleSheet(QStringLiteral("color: #C00000;"));
        m_incidencias << incidencia;
        v->addWidget(incidencia);
        m_tabs->addTab(fraFicha, pestanas[i - 1]);
        // Both signals are needed. A click on the row that is already current changes nothing but
        // must show its data again, and moving with the keyboard gives no click. The second one
        // also arrives with a null item when the current row disappears.
        connect(lista, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem *it) { FilaElegida(i, it); });
        connect(lista, &QTreeWidget::currentItemChanged, this, [this, i](QTreeWidgetItem *it) {
            if (it)
                FilaElegida(i, it);
        });
    }
    principal->addWidget(m_tabs, 1);

    auto *abajo = new QHBoxLayout;
    auto *imgIncid = new QLabel(this);
    imgIncid->setPixmap(icono(this, QStringLiteral("k3")).pixmap(16, 16));
    m_lblObserv = new QLabel(QStringLiteral("  Las filas marcadas con este signo no se importarán hasta arreglar "
                                            "incidencia (clic en la fila para ver incidencia)."),
                             this);
    m_lblObserv->setWordWrap(true);
    abajo->addWidget(imgIncid);
    abajo->addWidget(m_lblObserv, 1);

    auto *fraBotones = new QGroupBox(this);
    auto *hb = new QHBoxLayout(fraBotones);
    hb->addWidget(new QLabel(QStringLiteral("Importar para Año:"), fraBotones));
    m_cmdAnioMenos = botonImagen(fraBotones, QStyle::SP_ArrowLeft, QStringLiteral("Año anterior"));
    m_txtCampania = new QLineEdit(fraBotones);
    m_txtCampania->setReadOnly(true);
    m_txtCampania->setAlignment(Qt::AlignCenter);
    m_txtCampania->setStyleSheet(kCian);
    m_txtCampania->setFixedWidth(70);
    // A line edit has no clicked signal, so eventFilter watches it for the mouse release.
    m_txtCampania->installEventFilter(this);
    m_cmdAnioMas = botonImagen(fraBotones, QStyle::SP_ArrowRight, QStringLiteral("Año siguiente"));
    hb->addWidget(m_cmdAnioMenos);
    hb->addWidget(m_txtCampania);
    hb->addWidget(m_cmdAnioMas);
    m_cmdImportar = new QPushButton(QStringLiteral("Importar"), fraBotones);
    // Stays disabled until eligeFichero has read the first sheet of a template.
    m_cmdImportar->setEnabled(false);
    m_cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), fraBotones);
    m_cmdCancelar = new QPushButton(QStringLiteral("Salir"), fraBotones);
    for (QPushButton *b : {m_cmdImportar, m_cmdAyuda, m_cmdCancelar}) {
        // Push buttons in a QDialog are auto-default, so without this the Enter key could start
        // the import or close the dialog.
        b->setAutoDefault(false);
        hb->addWidget(b);
    }
    abajo->addWidget(fraBotones);
    principal->addLayout(abajo);

    // Takes the focus after the commands; never seen.
    m_cmdDummy = new QPushButton(QStringLiteral("Dummy"), this);
    m_cmdDummy->setFixedSize(0, 0);
    m_cmdDummy->setFlat(true);

    m_mnuOptImportar = new QMenu(QStringLiteral("Importar"), this);
    // The number passed tells Importa the target: 0 the open database, 1 a new one.
    m_mnuOptImportar->addAction(QStringLiteral("Importar en esta base de datos"), this, [this] { Importa(0); });
    m_mnuOptImportar->addAction(QStringLiteral("Importar en base de datos nueva"), this, [this] { Importa(1); });

    connect(m_cmdAbreFichero, &QToolButton::clicked, this, [this] { eligeFichero(); });
    connect(m_cmdNewExcel, &QToolButton::clicked, this, [this] { nuevaPlantilla(); });
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged. The tab index counts from 0 and cambiaPagina from 1.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { cambiaPagina(i + 1); });
    connect(m_cmdAnioMenos, &QToolButton::clicked, this, [this] { pasaAnio(0); });
    connect(m_cmdAnioMas, &QToolButton::clicked, this, [this] { pasaAnio(1); });
    connect(m_cmdImportar, &QPushButton::clicked, this, [this] { importar(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    const auto ayuda = [this](int contexto) {
        MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto, contexto);
    };
    // The helper is a local variable, so the slots hold a copy of it; a reference would dangle
    // once construye returns.
    connect(m_cmdAyuda, &QPushButton::clicked, this, [ayuda] { ayuda(180); });
    connect(m_cmdAyuda2, &QToolButton::clicked, this, [ayuda] { ayuda(170); });
}

// A click on the year field fills it in when it holds no valid year. The event still goes on to
// the base class, so the field handles the click as usual.
bool frmImpXLS::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_txtCampania && evento->type() == QEvent::MouseButtonRelease)
        pulsaAnio();
    return QDialog::eventFilter(objeto, evento);
}

void frmImpXLS::eligeFichero()
{
    m_cmdDummy->setFocus();
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Importar plantilla Excel"), DirImpExcel.Lee(),
                                               QStringLiteral("Libros Excel (*.xls;*.xlsx;*.xl_)|*.xls;*.xlsx;*.xl_"));
    // Cancelling leaves the template loaded before, with its lists and path, as it was.
    if (ruta.isEmpty())
        return;
    m_txtFichero->setText(ruta);
    CursorEspera espera;
    // The first sheet decides whether the file counts as a template: if it gives nothing, the path
    // is cleared and the import disabled. The folder is remembered only on success.
    if (m_modelo.LeeHojaPlantillaExcel(ruta, 1) != 0) {
        m_cmdImportar->setEnabled(true);
        QString fichero, carpeta;
        if (SeparaRuta(ruta, fichero, carpeta) == 1)
            DirImpExcel.Guarda(carpeta);
    } else {
        m_txtFichero->clear();
        m_cmdImportar->setEnabled(false);
    }
    // The order matters: the rows are checked once both sheets have been read, and the parcel list
    // is built after the check. These steps also run when the first sheet failed, so the lists are
    // redrawn from what the model then holds and not left showing the earlier file.
    m_modelo.LeeHojaPlantillaExcel(ruta, 2);
    m_modelo.CompruebaFilasPlantilla();
    m_modelo.GeneraListaParcelas();
    muestraListas();
    // muestraListas empties the enclosure list and keeps the signals quiet, so on the parcel page
    // the first row's enclosures have to be asked for here.
    if (m_pagina == 3 && m_listas[2]->topLevelItemCount() > 0)
        FilaElegida(3, m_listas[2]->topLevelItem(0));
}

void frmImpXLS::muestraListas()
{
    for (int i = 1; i <= 3; ++i) {
        QTreeWidget *l = m_listas[i - 1];
        // Clearing and filling the tree can change the current item, which would call FilaElegida
        // while the list is half built. The block ends with each turn of the loop.
        const QSignalBlocker bloqueo(l);
        l->clear();
        for (const FilaPlantilla &f : m_modelo.Lista(i)) {
            auto *it = new QTreeWidgetItem(l);
            // The key ties the row to the model: FilaElegida uses it to find the row again, and
            // for page 3 its parcel. It must not depend on the visible text.
            it->setData(0, Qt::UserRole, f.Clave);
            it->setText(0, f.Texto);
            it->setIcon(0, icono(this, f.Marca));
            it->setData(0, Qt::UserRole + 1, f.Marca);
            for (int c = 1; c < l->columnCount(); ++c)
                it->setText(c, f.Columna(c));
        }
        ajustaColumnas(l);
        m_incidencias[i - 1]->clear();
    }
    m_lvwRdP->clear();
}

// Shows the incident of the chosen row and, on page 3, the enclosures of its parcel. A key no
// longer in the model gives an empty incident, and a parcel not found leaves the enclosure list
// empty.
void frmImpXLS::FilaElegida(int i, QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    const QString clave = fila->data(0, Qt::UserRole).toString();
    const ListaPlantilla &lista = m_modelo.Lista(i);
    const int n = lista.Busca(clave);
    m_incidencias[i - 1]->setText(n < 0 ? QString() : lista[n].Columna(ModeloPlantillaOtros::ColIncidencia[i - 1]));
    if (i != 3)
        return;
    m_lvwRdP->clear();
    // Parcels are stored under the same key as the rows of list 3. constFind only looks, so a
    // missing key adds nothing to the model.
    const auto p = m_modelo.ParcelasPlantilla.constFind(clave);
    if (p == m_modelo.ParcelasPlantilla.constEnd())
        return;
    for (const clRecinto &r : p->oRecintos) {
        auto *it = new QTreeWidgetItem(m_lvwRdP);
        it->setData(0, Qt::UserRole, r.CodigoRecinto());
        it->setText(0, r.NombParc);
        // Fields 1 to 7 of the enclosure fall on the columns of the same number, from the province
        // code to the SIGPAC use; the name goes in column 0 and the area in hectares in column 8.
        for (int d = 1; d <= 7; ++d)
            it->setText(d, r.DatoRecinto(d));
        it->setText(8, TextoNumero(r.SuperfPI));
    }
    ajustaColumnas(m_lvwRdP);
}

void frmImpXLS::nuevaPlantilla()
{
    m_cmdDummy->setFocus();
    EntregaPlantillaExcel(this);
}

void frmImpXLS::cambiaPagina(int i)
{
    m_cmdDummy->setFocus();
    if (i == m_pagina)
        return;
    m_pagina = i;
    // The enclosure list belongs to the parcel page, so entering it shows those of the first
    // parcel.
    if (i == 3 && m_listas[2]->topLevelItemCount() > 0)
        FilaElegida(3, m_listas[2]->topLevelItem(0));
}

// Accepts a whole number from 1 to 9999, with blanks around it allowed, and leaves anio untouched
// when it returns false. The range is tested before the cast to short: 70000 would otherwise wrap
// round to 4464.
bool frmImpXLS::anioValido(short &anio) const
{
    bool ok = false;
    const int a = m_txtCampania->text().trimmed().toInt(&ok);
    if (!ok || a < 1 || a > 9999)
        return false;
    anio = short(a);
    return true;
}

void frmImpXLS::pulsaAnio()
{
    short anio = 0;
    // Only a missing or invalid year is replaced, so a click does not undo a year chosen with the
    // arrows.
    if (!anioValido(anio))
        m_txtCampania->setText(QString::number(QDate::currentDate().year()));
    m_cmdDummy->setFocus();
}

void frmImpXLS::pasaAnio(int Index)
{
    m_cmdDummy->setFocus();
    short anio = 0;
    // With no valid year yet, the first press of either arrow just puts in the current year,
    // without stepping from it.
    if (!anioValido(anio)) {
        m_txtCampania->setText(QString::number(QDate::currentDate().year()));
        return;
    }
    // The arrows stop at both ends: 2024 goes down to 2023, but 1901 stays at 1901 and 9999 at
    // 9999.
    if (Index == 0 && anio > 1901)
        --anio;
    else if (Index == 1 && anio < 9999)
        ++anio;
    m_txtCampania->setText(QString::number(anio));
}

void frmImpXLS::importar()
{
    short anio = 0;
    if (anioValido(anio)) {
        // popup returns at once; the import itself starts from the chosen menu action, in Importa.
        m_mnuOptImportar->popup(QCursor::pos());
        return;
    }
    // The message box is modal, so the field stays red exactly as long as the message is open.
    m_txtCampania->setStyleSheet(kRojo);
    Mensajes::MsgBox(QStringLiteral("Debe indicar el Año para la Importación"), Mensajes::vbInformation);
    m_txtCampania->setStyleSheet(kCian);
}

void frmImpXLS::Importa(int Index)
{
    m_mnuOptImportar->hide();
    short anio = 0;
    // The year is read again because the menu passes only the target. An empty parcel list, an
    // invalid year and a list with no importable parcel all end in the same message.
    if (m_modelo.Lista(3).isEmpty() || !anioValido(anio) || ParcelasImportables(m_modelo) == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas para importar"));
        return;
    }
    if (Index == 0)
        importaEnEsta(anio);
    else
        importaEnNueva(anio);
    // The result of the import is kept in the model, from which the message takes it too, so the
    // lists are filled again. This also happens when the user gave up halfway.
    muestraListas();
}

void frmImpXLS::importaEnEsta(short anio)
{
    // Without a database, or when PuertaClaveBD does not let the user through, it ends with
    // nothing written.
    if (!BD || !PuertaClaveBD())
        return;
    ProgresoVentana avance;
    QString error;
    bool hecho;
    {
        // The inner block ends the wait cursor before either message box opens.
        CursorEspera espera;
        hecho = ImportaPlantillaOtros(*BD, anio, m_modelo, avance, error);
    }
    if (hecho)
        Mensajes::MsgBox(ResultadoImportacionOtros(m_modelo));
    else
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
}

void frmImpXLS::importaEnNueva(short anio)
{
    Mensajes::MsgBox(QStringLiteral("Seleccione la localización y nombre para crear una nueva Base de Datos con las "
                                    "parcelas importadas"),
                     Mensajes::vbInformation);
    const QString ruta = DialogoArchivo::Guardar(this, QStringLiteral("Nueva Base Datos Parvel con parcelas importadas"),
                                                 CarpetaBD, QStringLiteral("Base Datos (*.MDB)|*.MDB"),
                                                 NombreBDPlantilla(CultivoRecursos, QDate::currentDate()));
    if (ruta.isEmpty())
        return;
    // The new database starts from this empty system file. It is looked for before the user is
    // asked about replacing anything.
    const QString plantilla = CarpetaPrograma::Archivo(RaizBDSistema + QStringLiteral("4.MDB"));
    if (!QFileInfo::exists(plantilla)) {
        Mensajes::MsgBox(QStringLiteral("Falta fichero: \r") + plantilla, Mensajes::vbCritical);
        return;
    }
    if (QFileInfo::exists(ruta)) {
        // A target in use is refused outright, without offering to replace it. For one that is
        // free, any answer but yes leaves the file untouched.
        if (BloqueoBD::EnUso(ruta)) {
            Mensajes::MsgBox(QStringLiteral("Ya existe una Base de datos con ese nombre y está en uso. Debe exportar "
                                            "con otro nombre"),
                             Mensajes::vbInformation);
            return;
        }
        if (Mensajes::MsgBox(QStringLiteral("Ya existe el fichero. ¿Reemplazar?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return;
    }
    // Built beside the target and renamed onto it only after the commit: a
    // failed import leaves a file that was there as it was.
    QString error;
    bool hecho;
    {
        CursorEspera espera;
        ProgresoVentana avance;
        // The import runs inside EscribeBDNueva, on the database handed to the function and not on
        // BD. Capturing by reference works because the call uses year, model and progress window
        // while they are still alive in this block. A failure inside reaches the user through
        // error.
        hecho = EscribeBDNueva(
            plantilla, ruta,
            [&](BDatos &nueva, QString &err) { return ImportaPlantillaOtros(nueva, anio, m_modelo, avance, err); },
            error);
    }
    if (!hecho) {
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return;
    }
    // The open database is not switched, so the message gives the new file's path and how to open
    // it or merge it in.
    Mensajes::MsgBox(ResultadoImportacionOtros(m_modelo) + QStringLiteral("\r\r")
                         + QStringLiteral("Se ha creado la Base de Datos con las parcelas importadas:\r\r") + ruta
                         + QStringLiteral("\r\rPuede abrirla directamente con este programa, o utilizar la opción de "
                                          "Importar Datos del menú principal si desea incorporar las parcelas a esta "
                                          "base de datos"),
                     Mensajes::vbInformation);
}
