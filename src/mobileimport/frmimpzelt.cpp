/*
 * Shows the contents of an exported file in a tabbed dialog and writes them into a new operator
 * database. Abre runs the window, whose widgets construye makes once and configuraModoImp words
 * for the mode. eligeFichero has LectorZELT fill m_modelo, and muestraModelo copies it into the
 * lists, where each row keeps its model key in Qt::UserRole. importa checks the boxes, asks for
 * the destination, locks it and hands the model with a copy of the window's values to
 * ImportacionZELT. Meanwhile m_importando keeps the window from closing and a second import from
 * starting.
 */
#include "frmimpzelt.h"

#include "destinobd_ventanas.h"

#include "importacionzelt.h"
#include "lectorzelt.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "core/apariencia_ventanas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoinicio.h"
#include "core/literales.h"
#include "core/listados_ventanas.h"
#include "core/numeros.h"
#include "core/progreso_ventanas.h"
#include "platform/ajuste.h"
#include "platform/aplicacion.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/bloqueobd.h"
#include "startup/gestionbdext.h"
#include "workwindow/cursorespera.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The folder of the last file read, in the open crop's section.
const Ajuste<QString> DirImpZLT{AjustesParvel::SeccionCultivo, QStringLiteral("DirImpZLT")};

// Number of the first pair of operator labels. Their place in m_lblAgOPI and m_lblEtiAgOPI is the
// number less 4: label 4 is at 0 and label 12, the last of the nine, at 8.
const int kPrimerAgOPI = 4;

// Makes a flat list whose columns are at least ancho wide and never cut their heading: with ancho
// 70, a heading of 84 pixels gets 104, and one of 30 stays at 70. Callers widen single columns
// afterwards, since this sets them all.
QTreeWidget *lista(QWidget *padre, const QStringList &columnas, int ancho)
{
    auto *l = new QTreeWidget(padre);
    l->setColumnCount(int(columnas.size()));
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setSectionsClickable(true);
    l->header()->setStretchLastSection(true);
    const QFontMetrics medidas(l->header()->font());
    for (int i = 0; i < columnas.size(); ++i)
        l->setColumnWidth(i, std::max(ancho, medidas.horizontalAdvance(columnas[i]) + 20));
    return l;
}

// Rows in the model's order: the key in Qt::UserRole of column 0.
void llena(QTreeWidget *l, const QString &clave, const QStringList &textos, const QIcon &icono = QIcon())
{
    auto *it = new QTreeWidgetItem(l);
    for (int c = 0; c < textos.size(); ++c)
        it->setText(c, textos[c]);
    // Sorting moves rows, so a row's position says nothing about its place in the model. This key
    // is what ParcelaElegida and importa use to find the record again.
    it->setData(0, Qt::UserRole, clave);
    if (!icono.isNull())
        it->setIcon(0, icono);
}

// Sorted ascending by column (from 1) as a click on a new column sorts it;
// ultCol remembers it.
void ordenaAscendente(QTreeWidget *l, int columna, short &ultCol)
{
    // -2 is no column number, so the sort takes the column as a new one, whatever was clicked
    // before.
    ultCol = -2;
    OrdenaListView(l, columna, ultCol);
}

QToolButton *botonImagen(QWidget *padre, QStyle::StandardPixmap imagen, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(imagen));
    b->setToolTip(ayuda);
    return b;
}

} // namespace

frmImpZELT::frmImpZELT(QWidget *parent) : QDialog(parent)
{
    construye();
}

// The window lives on the stack for the length of this call, and Mostrar returns only when the
// dialog is closed. BD is kept as a pointer, so the database must stay open until then; importa
// does nothing while it is not set.
void frmImpZELT::Abre(BDatos &BD, const QString &Modo)
{
    frmImpZELT ventana(VentanaActual());
    ventana.BD = &BD;
    ventana.Mostrar(Modo);
}

// Takes the label's number, from 4 on, not its place in the list. A number outside the range gives
// a null pointer, because value() returns a default for a position that does not exist.
QLabel *frmImpZELT::lblAgOPI(int i) const
{
    return m_lblAgOPI.value(i - kPrimerAgOPI);
}

QLabel *frmImpZELT::lblEtiAgOPI(int i) const
{
    return m_lblEtiAgOPI.value(i - kPrimerAgOPI);
}

// Creates the widgets and then the connections. The order of the tabs is fixed by other methods:
// imprime picks its list by tab position, compruebaDatos shows tabs 0 and 2, and importa shows tab
// 2. A tab moved or inserted here has to be changed there too.
void frmImpZELT::construye()
{
    setModal(true);
    setWindowTitle(QStringLiteral("Importación datos ZELT-MOVIL"));
    resize(1000, 660);
    auto *principal = new QVBoxLayout(this);

    auto *frame1 = new QGroupBox(this);
    auto *v1 = new QVBoxLayout(frame1);
    auto *filaFichero = new QHBoxLayout;
    m_label2 = new QLabel(QStringLiteral("Localización fichero exportado ZELT:"), frame1);
    m_txtFichero = new QLineEdit(frame1);
    m_txtFichero->setEnabled(false);
    m_cmdAbreFichero = botonImagen(frame1, QStyle::SP_DirOpenIcon, QStringLiteral("Abrir fichero"));
    filaFichero->addWidget(m_label2);
    filaFichero->addWidget(m_txtFichero, 1);
    filaFichero->addWidget(m_cmdAbreFichero);
    v1->addLayout(filaFichero);

    m_tabs = new QTabWidget(frame1);
    m_fraFicha << construyeOperador();
    m_tabs->addTab(m_fraFicha.last(), QStringLiteral("Operador P. Integrada"));

    // Adds a count label to m_lblCuenta in the order of the calls: producers 0, parcels 1,
    // technical services 2, enclosures 3. muestraModelo writes to them by these positions, so the
    // pages must be built in this order.
    const auto cuenta = [this](QWidget *padre) {
        auto *l = new QLabel(padre);
        m_lblCuenta << l;
        return l;
    };

    auto *prod = new QWidget;
    auto *vp = new QVBoxLayout(prod);
    m_lvwProd = lista(prod, {QStringLiteral("Productor"), QStringLiteral("NIF/CIF"), QStringLiteral("Provincia"),
                             QStringLiteral("Municipio"), QStringLiteral("Domicilio / C.Postal"),
                             QStringLiteral("Teléfono"), QStringLiteral("Fax"), QStringLiteral("Nombre"),
                             QStringLiteral("Apell-1"), QStringLiteral("Apell-2"), QStringLiteral("Cód. Postal")},
                      90);
    m_lvwProd->setColumnWidth(0, 240);
    vp->addWidget(m_lvwProd, 1);
    vp->addWidget(cuenta(prod));
    m_fraFicha << prod;
    m_tabs->addTab(prod, QStringLiteral("Productores"));

    auto *parc = new QWidget;
    auto *vpa = new QVBoxLayout(parc);
    m_lvwParc = lista(parc, {QStringLiteral("Productor"), QStringLiteral("Nº Orden Parcela en Explot."),
                             QStringLiteral("Identificación"), QStringLiteral("Provincia"),
                             QStringLiteral("Municipio"), QStringLiteral("Codigo parc. agrícola"),
                             QStringLiteral("Superf. Total"), QStringLiteral("Técnico"), QStringLiteral("UHC"),
                             QStringLiteral("Cultivo"), QStringLiteral("CodST"), QStringLiteral("Cód. Productor"),
                             QStringLiteral("Importar"), QStringLiteral("Ciclo1"), QStringLiteral("Ciclo2"),
                             QStringLiteral("Ciclo3")},
                      70);
    m_lvwParc->setColumnWidth(0, 240);
    m_lvwParc->setIconSize(QSize(16, 16));
    m_lblParcelaSel = new QLabel(parc);
    // Holds the enclosures of the parcel chosen in the list above. ParcelaElegida fills it again
    // at each choice, taking the texts from the rows of m_lvwExpl.
    m_lvwRecin = lista(parc, {QStringLiteral("Provincia"), QStringLiteral("Término"),
                              QStringLiteral("Código recinto"), QStringLiteral("Digit. op."),
                              QStringLiteral("Superf.")},
                       110);
    m_lvwRecin->setColumnWidth(2, 220);
    vpa->addWidget(m_lvwParc, 1);
    vpa->addWidget(m_lblParcelaSel);
    vpa->addWidget(m_lvwRecin, 1);
    vpa->addWidget(cuenta(parc));
    m_fraFicha << parc;
    // configuraModoImp sets this caption again from the same condition, so a change of wording
    // belongs in both places.
    m_tabs->addTab(parc, NoCultivoActual == 10 ? QStringLiteral("Parcela/Invernadero")
                                               : QStringLiteral("Parcelas Agrícolas"));

    auto *serv = new QWidget;
    auto *vs = new QVBoxLayout(serv);
    m_lvwServ = lista(serv, {QStringLiteral("Apell-Nombre"), QStringLiteral("NIF"), QStringLiteral("Tipo"),
                             QStringLiteral("Empresa"), QStringLiteral("CIF/NIF empresa"), QStringLiteral("Nombre"),
                             QStringLiteral("Apellido1"), QStringLiteral("Apellido2")},
                      100);
    m_lvwServ->setColumnWidth(0, 240);
    vs->addWidget(m_lvwServ, 1);
    vs->addWidget(cuenta(serv));
    m_fraFicha << serv;
    m_tabs->addTab(serv, QStringLiteral("Servicios técnicos"));

    auto *expl = new QWidget;
    auto *ve = new QVBoxLayout(expl);
    m_lvwExpl = lista(expl, {QStringLiteral("Productor"), QStringLiteral("Nº Orden en Explot."),
                             QStringLiteral("Identificación"), QStringLiteral("Provincia"),
                             QStringLiteral("Municipio"), QStringLiteral("Pol-Parc-Recinto"),
                             QStringLiteral("Dogit. op."), QStringLiteral("Superf."), QStringLiteral("Técnico"),
                             QStringLiteral("UHC"), QStringLiteral("Especie"), QStringLiteral("CodST"),
                             QStringLiteral("Código"), QStringLiteral("Código Parcela/Invernadero"),
                             QStringLiteral("Ciclo1"), QStringLiteral("Ciclo2"), QStringLiteral("Ciclo3")},
                      70);
    m_lvwExpl->setColumnWidth(0, 240);
    ve->addWidget(m_lvwExpl, 1);
    ve->addWidget(cuenta(expl));
    m_fraFicha << expl;
    m_tabs->addTab(expl, QStringLiteral("Recintos SIGPAC"));
    v1->addWidget(m_tabs, 1);
    principal->addWidget(frame1, 1);

    auto *botones = new QHBoxLayout;
    m_lblMensaje1 = new QLabel(QStringLiteral("Sólo se importarán las parcelas correspondientes al cultivo"), this);
    m_lblMensaje1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_lblMensaje1->hide();
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_cmdImportar = new QPushButton(QStringLiteral("Importar en B.Datos externa"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdAyuda = botonImagen(this, QStyle::SP_DialogHelpButton, QStringLiteral("Ayuda"));
    m_cmdImprimir->setAutoDefault(false);
    m_cmdCancelar->setAutoDefault(false);
    m_cmdImportar->setDefault(true);
    // Nothing can be printed or imported until eligeFichero has read a file.
    m_cmdImprimir->setEnabled(false);
    m_cmdImportar->setEnabled(false);
    botones->addWidget(m_lblMensaje1);
    botones->addStretch();
    botones->addWidget(m_cmdImprimir);
    botones->addSpacing(40);
    botones->addWidget(m_cmdImportar);
    botones->addWidget(m_cmdCancelar);
    botones->addWidget(m_cmdAyuda);
    principal->addLayout(botones);

    // The table copies the pointers, so it has to come after every widget in it exists, those of
    // construyeOperador included.
    const std::pair<QWidget *, const char *> nombres[] = {
        {m_txtFichero, "txtFichero"}, {m_cmdAbreFichero, "cmdAbreFichero"}, {m_tabs, "TabStrip1"},
        {m_lvwProd, "lvwProd"},       {m_lvwParc, "lvwParc"},             {m_lvwRecin, "lvwRecin"},
        {m_lvwServ, "lvwServ"},       {m_lvwExpl, "lvwExpl"},             {m_cmdImprimir, "cmdImprimir"},
        {m_cmdImportar, "cmdImportar"}, {m_cmdCancelar, "cmdCancelar"}, {m_txtCod1, "txtCod1"},
        {m_txtCod2, "txtCod2"},       {m_txtNomVADAD, "txtNomVADAD"}};
    for (const auto &[w, nombre] : nombres)
        w->setObjectName(QString::fromLatin1(nombre));

    connect(m_cmdAbreFichero, &QToolButton::clicked, this, [this] { eligeFichero(); });
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged. The handler counts tabs from 1, hence the i + 1.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { cambiaPestana(i + 1); });
    connect(m_cmdAvance, &QToolButton::clicked, this, [this] { pasaAnio(1); });
    connect(m_cmdAtras, &QToolButton::clicked, this, [this] { pasaAnio(-1); });
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(m_cmdImportar, &QPushButton::clicked, this, [this] { importa(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdAyuda, &QToolButton::clicked, this, [this] {
        MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto, 140);
    });
    // The current item becomes null when the list loses its rows, and then there is no parcel to
    // show. Code that sets the current row itself blocks this signal and calls ParcelaElegida
    // directly.
    connect(m_lvwParc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *actual) {
        if (actual)
            ParcelaElegida(actual);
    });
    OrdenaAlPulsar(m_lvwExpl, &m_ultColExpl);
    OrdenaAlPulsar(m_lvwProd, &m_ultColProd);
    OrdenaAlPulsar(m_lvwServ, &m_ultColServ);
    OrdenaAlPulsar(m_lvwParc, &m_ultColParc);
    OrdenaAlPulsar(m_lvwRecin, &m_ultColParc);
}

// Builds the operator's page and returns it without a parent, which it gets when construye adds it
// to the tabs. It also fills the label lists that muestraModelo later addresses by position, so
// the order in which they are appended matters.
QWidget *frmImpZELT::construyeOperador()
{
    auto *fra = new QWidget;
    auto *v = new QVBoxLayout(fra);

    auto *cab = new QGridLayout;
    cab->addWidget(new QLabel(QStringLiteral("Nombre o razón social solicitante:"), fra), 0, 0);
    m_lblNombreOPI = new QLabel(fra);
    m_lblNombreOPI->setFrameShape(QFrame::Panel);
    m_lblNombreOPI->setFrameShadow(QFrame::Sunken);
    cab->addWidget(m_lblNombreOPI, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Provincia en que se solicita: "), fra), 1, 0);
    m_lblProvincia = new QLabel(fra);
    m_lblProvincia->setFrameShape(QFrame::Panel);
    m_lblProvincia->setFrameShadow(QFrame::Sunken);
    cab->addWidget(m_lblProvincia, 1, 1);
    cab->setColumnStretch(1, 1);
    v->addLayout(cab);
    // Name and two surnames, kept in hidden labels apart from the full name that the page shows.
    // They are in no layout; muestraModelo fills them at positions 0, 1 and 2.
    for (int i = 1; i <= 3; ++i) {
        auto *l = new QLabel(fra);
        l->hide();
        m_lblNomOPI << l;
    }

    m_frame2 = new QGroupBox(QStringLiteral("Código del operador:"), fra);
    m_label4 = nullptr;
    auto *g2 = new QGridLayout(m_frame2);
    g2->addWidget(new QLabel(QStringLiteral("C.Auton."), m_frame2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("C. Provin"), m_frame2), 0, 2);
    m_lblCA = new QLabel(m_frame2);
    m_lblCA->setFrameShape(QFrame::Panel);
    m_lblCA->setFrameShadow(QFrame::Sunken);
    m_lblCA->setMinimumWidth(40);
    m_txtCod1 = new QLineEdit(m_frame2);
    m_txtCod1->setMaxLength(2);
    m_txtCod1->setReadOnly(true);
    m_txtCod1->setFixedWidth(40);
    m_txtCod2 = new QLineEdit(m_frame2);
    // Together with the minimum of five in compruebaDatos, this limit makes the number exactly
    // five characters long.
    m_txtCod2->setMaxLength(5);
    m_txtCod2->setFixedWidth(70);
    m_label3 = new QLabel(QStringLiteral("Nº Inscripción en Registro de Operadores (5 dígitos)"), m_frame2);
    g2->addWidget(m_lblCA, 1, 0);
    g2->addWidget(new QLabel(QStringLiteral("/"), m_frame2), 1, 1);
    g2->addWidget(m_txtCod1, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("-"), m_frame2), 1, 3);
    g2->addWidget(m_txtCod2, 1, 4);
    g2->addWidget(m_label3, 1, 5);
    g2->setColumnStretch(6, 1);
    v->addWidget(m_frame2);

    auto *datos = new QGroupBox(fra);
    auto *gd = new QGridLayout(datos);
    // The order must match the array valores in muestraModelo, which fills the labels by position.
    // The empty text at position 5 keeps a place for label 9, so that the ones after it keep their
    // numbers.
    const QStringList etiquetas{QStringLiteral(" CIF/ NIF Titular"), QStringLiteral(" Dirección"),
                                QStringLiteral(" Municipio"),        QStringLiteral(" Provincia"),
                                QStringLiteral(" Teléfono"),         QString(),
                                QStringLiteral(" Fax"),              QStringLiteral(" Correo electrónico"),
                                QStringLiteral(" Código postal")};
    int fila = 0;
    for (int i = 0; i < etiquetas.size(); ++i) {
        auto *eti = new QLabel(etiquetas[i], datos);
        auto *dato = new QLabel(datos);
        dato->setFrameShape(QFrame::Panel);
        dato->setFrameShadow(QFrame::Sunken);
        m_lblEtiAgOPI << eti;
        m_lblAgOPI << dato;
        // Position 5 is label 9. Its pair is created and appended like the others, to keep the
        // numbering, but stays hidden and outside the grid. fila does not advance, so no blank row
        // is left: position 6 goes into row 5.
        if (i + kPrimerAgOPI == 9) {
            eti->hide();
            dato->hide();
            continue;
        }
        gd->addWidget(eti, fila, 0);
        gd->addWidget(dato, fila, 1);
        ++fila;
    }
    gd->setColumnStretch(1, 1);
    v->addWidget(datos);

    auto *fila3 = new QHBoxLayout;
    m_fraCampania = new QGroupBox(fra);
    auto *gc = new QGridLayout(m_fraCampania);
    gc->addWidget(new QLabel(QStringLiteral("Entidad de certificación:"), m_fraCampania), 0, 0);
    m_lblEcc = new QLabel(m_fraCampania);
    m_lblEcc->setFrameShape(QFrame::Panel);
    m_lblEcc->setFrameShadow(QFrame::Sunken);
    gc->addWidget(m_lblEcc, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("El operador es un API:"), m_fraCampania), 1, 0);
    m_lblCodAPI = new QLabel(m_fraCampania);
    m_lblCodAPI->setFrameShape(QFrame::Panel);
    m_lblCodAPI->setFrameShadow(QFrame::Sunken);
    gc->addWidget(m_lblCodAPI, 1, 1);
    gc->setColumnStretch(1, 1);
    fila3->addWidget(m_fraCampania, 1);

    m_fraNomVADAD = new QGroupBox(fra);
    auto *gn = new QHBoxLayout(m_fraNomVADAD);
    gn->addWidget(new QLabel(QStringLiteral("Denominación VADAD:"), m_fraNomVADAD));
    m_txtNomVADAD = new QLineEdit(m_fraNomVADAD);
    m_txtNomVADAD->setMaxLength(25);
    gn->addWidget(m_txtNomVADAD, 1);
    m_fraNomVADAD->hide();
    fila3->addWidget(m_fraNomVADAD, 1);

    auto *fraAnio = new QGroupBox(fra);
    auto *ga = new QHBoxLayout(fraAnio);
    m_lblAnio = new QLabel(fraAnio);
    m_cmdAtras = botonImagen(fraAnio, QStyle::SP_ArrowLeft, QStringLiteral("Campaña anterior"));
    m_txtAnio = new QLineEdit(fraAnio);
    m_txtAnio->setReadOnly(true);
    m_txtAnio->setAlignment(Qt::AlignCenter);
    m_txtAnio->setFixedWidth(80);
    m_cmdAvance = botonImagen(fraAnio, QStyle::SP_ArrowRight, QStringLiteral("Campaña siguiente"));
    ga->addWidget(m_lblAnio);
    ga->addWidget(m_cmdAtras);
    ga->addWidget(m_txtAnio);
    ga->addWidget(m_cmdAvance);
    fila3->addWidget(fraAnio);
    v->addLayout(fila3);

    m_lblHlpCodeVADAD = new QLabel(fra);
    m_lblHlpCodeVADAD->setWordWrap(true);
    m_lblHlpCodeVADAD->hide();
    v->addWidget(m_lblHlpCodeVADAD);
    m_chkModoCE = new QCheckBox(QStringLiteral("Usar Cif/Nif Productor para el código Cuaderno Explotación"), fra);
    v->addWidget(m_chkModoCE);
    v->addStretch();
    return fra;
}

// The mode must be stored before configuraModoImp reads it. exec then holds the call until the
// dialog is closed.
void frmImpZELT::Mostrar(const QString &Modo)
{
    m_modo = Modo;
    configuraModoImp();
    exec();
}

// Sets the campaign to the current one and gives the window the wording and boxes of the mode.
// VADAD shows the name box and the note on the code, and hides the certification frame; any other
// mode text gets the ZELT layout.
void frmImpZELT::configuraModoImp()
{
    m_lblAnio->setText(EtiqCampania);
    m_anioImp = CampaniaActual();
    m_txtAnio->setText(EtiquetaCampania(QString::number(m_anioImp)));
    for (QLabel *l : m_lblCuenta)
        l->clear();
    m_lblParcelaSel->clear();
    m_tabs->setTabText(2, NoCultivoActual == 10 ? QStringLiteral("Parcela/Invernadero")
                                                : QStringLiteral("Parcelas Agrícolas"));
    const bool vadad = m_modo == QLatin1String("VADAD");
    setWindowTitle(vadad ? QStringLiteral("Importación datos VADAD-MOVIL") : QStringLiteral("Importación datos ZELT-MOVIL"));
    m_fraCampania->setVisible(!vadad);
    m_label2->setText(vadad ? QStringLiteral("Localización fichero exportado VADAD:")
                            : QStringLiteral("Localización fichero exportado ZELT:"));
    m_label3->setText(vadad ? QStringLiteral("Código interno")
                            : QStringLiteral("Nº Inscripción en Registro de Operadores (5 dígitos)"));
    m_frame2->setTitle(vadad ? QStringLiteral("Código de VADAD (*)") : QStringLiteral("Código del operador:"));
    m_tabs->setTabText(0, vadad ? QStringLiteral("VADAD") : QStringLiteral("Operador P. Integrada"));
    m_fraNomVADAD->setVisible(vadad);
    // In VADAD mode the number comes from the file through muestraModelo, so it cannot be typed.
    // In the other mode the user has to supply it.
    m_txtCod2->setEnabled(!vadad);
    m_lblHlpCodeVADAD->setText(vadad ? QStringLiteral("(*) Este código (código C.A. + Provincia + 5 últimos dígitos del "
                                                      "CIF/NIF solicitante) es sólo para uso interno del programa")
                                     : QString());
    m_lblHlpCodeVADAD->setVisible(vadad);
}

// Empties the data widgets and the model together, so that rows of an earlier file are not left
// beside the new ones: llena only appends. The mode, the campaign and the VADAD name are not
// touched.
void frmImpZELT::limpiaDatosImp()
{
    for (QLabel *l : {m_lblNombreOPI, m_lblProvincia, m_lblCA, m_lblEcc, m_lblCodAPI})
        l->clear();
    for (QLabel *l : m_lblAgOPI)
        l->clear();
    m_txtCod1->clear();
    m_txtCod2->clear();
    for (QTreeWidget *l : {m_lvwProd, m_lvwExpl, m_lvwParc, m_lvwRecin, m_lvwServ})
        l->clear();
    for (QLabel *l : m_lblCuenta)
        l->clear();
    m_modelo = ModeloZELT();
}

// Reads the file the user picks. A cancelled dialog changes nothing, whereas a failed reading has
// already cleared the earlier data, and so both buttons are disabled and the path is removed from
// the box.
void frmImpZELT::eligeFichero()
{
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Seleccion del Fichero exportado ZELT-MOVIL"),
                                               DirImpZLT.Lee(), QStringLiteral("Fichero exportado (*.TXT)|*.TXT;*.txt|Todos (*.*)|*.*"));
    if (ruta.isEmpty())
        return;
    // leeFicheroZELT takes the path from this member, so it is set before the call.
    m_fichero = ruta;
    m_txtFichero->setText(ruta);
    const bool leido = leeFicheroZELT();
    m_cmdImprimir->setEnabled(leido);
    m_cmdImportar->setEnabled(leido);
    if (!leido) {
        m_txtFichero->clear();
        return;
    }
    // Only the folder of a file that was read is remembered for the next dialog, and only if
    // SeparaRuta returns 1 for the path.
    QString nombre, carpeta;
    if (SeparaRuta(ruta, nombre, carpeta) == 1)
        DirImpZLT.Guarda(carpeta);
}

// Clears the window, reads m_fichero into m_modelo and shows the result. The reader's notices
// appear whether or not the reading succeeded; on failure its error follows and the lists stay
// empty.
bool frmImpZELT::leeFicheroZELT()
{
    CursorEspera espera;
    limpiaDatosImp();
    LectorZELT lector(ContextoZELT::Actual(m_modo));
    // m_primerCultivo goes into the reader and comes back after a successful reading, so it
    // carries over from one file to the next. A failed reading leaves it as it was.
    lector.PrimerCultivo = m_primerCultivo;
    const bool leido = lector.Lee(m_fichero, m_modelo);
    // The wait cursor is removed before the messages, which need an answer from the user.
    espera.Quita();
    for (const AvisoZELT &a : lector.Avisos())
        Mensajes::MsgBox(a.texto, a.estilo);
    if (!leido) {
        Mensajes::MsgBox(lector.Error(), Mensajes::vbOKOnly);
        return false;
    }
    m_primerCultivo = lector.PrimerCultivo;
    if (m_modelo.VariosCultivos)
        m_lblMensaje1->show();
    muestraModelo();
    return true;
}

// Copies the model into empty widgets, so limpiaDatosImp must have run before. The enclosures are
// filled and sorted ahead of the choice of the first parcel, because ParcelaElegida reads them
// from m_lvwExpl and keeps their order.
void frmImpZELT::muestraModelo()
{
    const OperadorZELT &o = m_modelo.Operador;
    if (o.Leido) {
        m_lblCA->setText(o.CodCA);
        m_txtCod1->setText(o.CodProvincia);
        m_lblProvincia->setText(o.Provincia);
        m_lblNomOPI[0]->setText(o.Nombre);
        m_lblNomOPI[1]->setText(o.Apellido1);
        m_lblNomOPI[2]->setText(o.Apellido2);
        m_lblNombreOPI->setText(o.NombreCompleto);
        // One value for each label position, in the order of etiquetas in construyeOperador.
        // Position 5 is empty and the loop skips it: 5 + 4 is the hidden label 9.
        const QString valores[] = {o.CifNif,  o.Direccion, o.Municipio, o.ProvinciaDomicilio, o.Telefono,
                                   QString(), o.Fax,       o.Correo,    o.CodigoPostal};
        for (int i = 0; i < m_lblAgOPI.size(); ++i)
            if (i + kPrimerAgOPI != 9)
                m_lblAgOPI[i]->setText(QLatin1Char(' ') + valores[i]);
        if (m_modo == QLatin1String("VADAD"))
            m_txtCod2->setText(o.NumeroVADAD);
        m_lblEcc->setText(o.EmpresaCert);
        m_lblCodAPI->setText(o.CodAPI);
    }

    for (const ProductorZELT &p : m_modelo.Productores)
        llena(m_lvwProd, p.Clave, p.Textos());
    for (const TecnicoZELT &t : m_modelo.Tecnicos)
        llena(m_lvwServ, t.Clave, t.Textos());
    for (const RecintoZELT &r : m_modelo.Recintos)
        llena(m_lvwExpl, r.Clave, r.Textos());
    // Columns are counted from 1 here, so 13 is the one with index 12, "Código", from which
    // ParcelaElegida also cuts the enclosure code.
    ordenaAscendente(m_lvwExpl, 13, m_ultColExpl);
    {
        // With the signals blocked, no row that becomes current during the filling starts
        // ParcelaElegida. The icon number counts from 1 and the images from 0, so Icono 3 asks for
        // image 2; 0 or less means no icon.
        const QSignalBlocker bloqueo(m_lvwParc);
        for (const ParcelaZELT &p : m_modelo.Parcelas)
            llena(m_lvwParc, p.Clave, p.Textos(),
                  p.Icono > 0 ? QIcon(QStringLiteral(":/ICOP") + RellenaCeros(short(p.Icono - 1), 2)) : QIcon());
    }
    // Without parcels there is no first row to choose, and the producers stay in the order of the
    // model.
    if (!m_modelo.Parcelas.isEmpty()) {
        ordenaAscendente(m_lvwParc, 1, m_ultColParc);
        ordenaAscendente(m_lvwProd, 1, m_ultColProd);
        // Taken after the sort, so it is the first row on the screen and not the first parcel of
        // the model.
        QTreeWidgetItem *primera = m_lvwParc->topLevelItem(0);
        {
            // Blocked so that the enclosures are filled once, by the direct call below. That call
            // does not depend on the signal, which is not emitted when the row is already the
            // current one.
            const QSignalBlocker bloqueo(m_lvwParc);
            m_lvwParc->setCurrentItem(primera);
        }
        ParcelaElegida(primera);
        m_lvwParc->scrollToItem(primera);
    }
    m_lblCuenta[0]->setText(QStringLiteral("Productores: ") + QString::number(m_lvwProd->topLevelItemCount()));
    m_lblCuenta[1]->setText(QStringLiteral("Parcelas Agrícolas: ") + QString::number(m_lvwParc->topLevelItemCount()));
    m_lblCuenta[2]->setText(QStringLiteral("Servicio técnico: ") + QString::number(m_lvwServ->topLevelItemCount()));
    m_lblCuenta[3]->setText(QStringLiteral("Recintos Sigpac: ") + QString::number(m_lvwExpl->topLevelItemCount()));
}

// Lists the enclosures of one parcel. It looks the parcel up in the model by key, collects the
// keys of its enclosures and copies the matching rows of m_lvwExpl. A null item leaves the list as
// it is.
void frmImpZELT::ParcelaElegida(QTreeWidgetItem *parcela)
{
    if (!parcela)
        return;
    m_lvwRecin->clear();
    m_lblParcelaSel->setText(QStringLiteral("Relación de Recintos para el Productor: ") + parcela->text(0)
                             + QStringLiteral("  Parcela: ") + parcela->text(2));
    // The parcel's own enclosures: another producer's parcel may share its code.
    QSet<QString> suyos;
    // p.Recintos holds positions in m_modelo.Recintos. They are turned into keys because the rows
    // of m_lvwExpl are sorted and no longer follow those positions.
    for (const ParcelaZELT &p : m_modelo.Parcelas)
        if (p.Clave == parcela->data(0, Qt::UserRole).toString())
            for (int r : p.Recintos)
                suyos.insert(m_modelo.Recintos[r].Clave);
    // Going through the list on the screen, not the set, gives the enclosures in the order in
    // which m_lvwExpl is sorted at that moment; a QSet has no order of its own.
    for (int i = 0; i < m_lvwExpl->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *e = m_lvwExpl->topLevelItem(i);
        if (!suyos.contains(e->data(0, Qt::UserRole).toString()))
            continue;
        // The code drops its first 17 characters and keeps up to 25 more: one of 42 characters
        // shows its characters 18 to 42, and one of 17 or fewer shows nothing.
        llena(m_lvwRecin, e->data(0, Qt::UserRole).toString(),
              {e->text(3), e->text(4), e->text(12).mid(17, 25), e->text(6), e->text(7)});
    }
}

// indice counts from 1. Tab 1, the operator's page, has no list to print; tabs 2 to 5 have one
// each.
void frmImpZELT::cambiaPestana(int indice)
{
    m_cmdImprimir->setEnabled(indice >= 2 && indice <= 5);
}

// paso is 1 or -1. The test comes before the step, so the year stays between 1901 and 9999: from
// 9998 one step up is taken and the next is ignored. The range also fits the short that holds it.
void frmImpZELT::pasaAnio(int paso)
{
    if ((paso > 0 && m_anioImp >= 9999) || (paso < 0 && m_anioImp <= 1901))
        return;
    m_anioImp = short(m_anioImp + paso);
    m_txtAnio->setText(EtiquetaCampania(QString::number(m_anioImp)));
}

// Prints the list of the tab shown, under a title made of the tab's caption, the operator or VADAD
// name and the code. Parts 01, 04 and 12345 give the code 01/04-12345.
void frmImpZELT::imprime()
{
    const int tab = m_tabs->currentIndex() + 1;
    // One entry for each tab, in their order. The first is null, and it can be reached: reading a
    // file enables the print button whichever tab is shown.
    QTreeWidget *listas[] = {nullptr, m_lvwProd, m_lvwParc, m_lvwServ, m_lvwExpl};
    QTreeWidget *l = listas[tab - 1];
    ImpresionLista como;
    como.Titulo = m_tabs->tabText(tab - 1)
                  + (m_modo == QLatin1String("VADAD") ? QStringLiteral(".  VADAD: ") + m_txtNomVADAD->text()
                                                       : QStringLiteral(".  Operador: ") + m_lblNombreOPI->text())
                  + QStringLiteral("  cód: ") + m_lblCA->text() + QLatin1Char('/') + m_txtCod1->text()
                  + QLatin1Char('-') + m_txtCod2->text();
    // With the operator's tab shown the dialog is answered and nothing
    // printed.
    como.Aviso = l != nullptr;
    ImprimeListViewConDialogo(this, l, como);
}

// Escape, the window's close button and "Salir" all end here. While an import runs the request is
// ignored, since EscribeBDOperador is still working with objects of importa and with the rows of
// this window.
void frmImpZELT::reject()
{
    if (!m_importando)
        QDialog::reject();
}

// The checks before anything is asked; false after the message of the first
// that fails.
bool frmImpZELT::compruebaDatos()
{
    // A tab shown by a check is no tab click: the print button stays as it is.
    const auto muestraPestana = [this](int i) {
        const QSignalBlocker bloqueo(m_tabs);
        m_tabs->setCurrentIndex(i);
    };
    // Looks at the list itself, so this also stops an import when the file was read but held no
    // parcels.
    if (m_lvwParc->topLevelItemCount() == 0) {
        muestraPestana(2);
        Mensajes::MsgBox(QStringLiteral("No hay parcelas para importar"), Mensajes::vbOKOnly);
        return false;
    }
    // Shows the operator's tab with the box in red while the message is open, then restores the
    // look and puts the cursor in the box. The style comes from m_txtAnio, which is never
    // coloured. It returns false so that a check can end with it directly.
    const auto falta = [this, &muestraPestana](QLineEdit *caja, const QString &texto) {
        muestraPestana(0);
        caja->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
        Mensajes::MsgBox(texto, Mensajes::vbInformation);
        caja->setStyleSheet(m_txtAnio->styleSheet());
        caja->setFocus();
        return false;
    };
    // Spaces at the ends do not count: "1234 " fills the box but is trimmed to four characters and
    // refused.
    if (m_txtCod2->text().trimmed().size() < 5)
        return falta(m_txtCod2, QStringLiteral("Debe rellenar el ") + m_label3->text());
    if (m_modo == QLatin1String("VADAD") && m_txtNomVADAD->text().trimmed().isEmpty())
        return falta(m_txtNomVADAD, QStringLiteral("Debe introducir un nombre para la VADAD"));
    return true;
}

// Runs the whole import: checks, destination, confirmation, lock, writing and final message. Each
// return before the writing leaves the window ready for another try. The lock is taken only after
// the last question, so it is not held while the user decides.
void frmImpZELT::importa()
{
    if (m_importando || !BD)
        return;
    m_cmdImportar->setFocus();
    if (!compruebaDatos())
        return;

    QString plantilla;
    // An empty path means the user cancelled or has already been told the reason, so no further
    // message follows. On success plantilla holds the path of the empty database to start from.
    const QString destino = EligeDestinoBDOperador(
        this, NombreBDOperador(m_modo, m_modelo.Operador.CifNif, CultivoRecursos, QDate::currentDate()),
        Mensajes::vbOKOnly, plantilla);
    if (destino.isEmpty())
        return;
    // Asked before the new file is made, so that a No leaves nothing.
    if (Mensajes::MsgBox(QStringLiteral("Confirmar la apertura de ") + TipoConvenio
                             + QStringLiteral(", Explotaciones y Parcelas para la campaña ") + m_txtAnio->text(),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // Held until the writing has ended. If it cannot be taken, the destination is reported as in
    // use and nothing has been written.
    BloqueoBD bloqueo;
    if (!bloqueo.Adquiere(destino)) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELT02")), Mensajes::vbInformation);
        return;
    }

    // A copy of what the boxes hold at this moment, so the import gets plain values and not
    // widgets.
    VentanaZELT ventana;
    ventana.Modo = m_modo;
    ventana.Convenio = TipoConvenio;
    ventana.NumeroRegistro = m_txtCod2->text();
    ventana.NombreVADAD = m_txtNomVADAD->text();
    ventana.TextoAnio = m_txtAnio->text();
    ventana.ModoCE = m_chkModoCE->isChecked();
    // From parcel key to position in the model. The keys have to be unique, because insert keeps
    // only the last position for a repeated one.
    QHash<QString, int> posicion;
    for (int i = 0; i < m_modelo.Parcelas.size(); ++i)
        posicion.insert(m_modelo.Parcelas[i].Clave, i);
    QHash<int, QTreeWidgetItem *> items;
    // Orden gets the model positions in the order of the rows on the screen, so the user's sorting
    // decides the order handed to the import. If the list shows parcel 2 and then parcel 0, Orden
    // starts with 2, 0. A row whose key is not in the model gives -1 and is left out.
    for (int i = 0; i < m_lvwParc->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvwParc->topLevelItem(i);
        const int p = posicion.value(it->data(0, Qt::UserRole).toString(), -1);
        if (p < 0)
            continue;
        ventana.Orden << p;
        items.insert(p, it);
    }
    ImportacionZELT importacion(m_modelo, ventana);
    // Lets the window follow the import: p is a position in the model, and items leads back to its
    // row. The lambda holds items by reference, so it may only be called while importa is running.
    // The signal is blocked because ParcelaElegida is called directly.
    importacion.AlElegirParcela = [this, &items](int p) {
        QTreeWidgetItem *it = items.value(p);
        {
            const QSignalBlocker bloqueo(m_lvwParc);
            m_lvwParc->setCurrentItem(it);
        }
        ParcelaElegida(it);
        m_lvwParc->scrollToItem(it);
    };

    // Brings the parcels to the front so that the rows chosen by the callback can be seen.
    m_tabs->setCurrentIndex(2);
    // Set before the writing and reset straight after it, on success and on failure alike. Left at
    // true, the window could no longer be closed and importa would return at once.
    m_importando = true;
    CursorEspera espera;
    ProgresoVentana avance;
    QString error;
    const bool hecho = EscribeBDOperador(plantilla, destino, *BD, importacion, avance, error);
    // Cursor, flag and lock are all released before either message, so the database is not held
    // while the user reads.
    espera.Quita();
    m_importando = false;
    bloqueo.Libera();
    if (!hecho) {
        Mensajes::MsgBox(QStringLiteral("No se ha importado nada: ") + error, Mensajes::vbCritical);
        return;
    }

    // The closing text names the file written and adds the import's notices and the reader's list
    // of areas containing letters, each only if there is something in it. "\r" separates the
    // lines.
    QString texto = LeeLiteral(QStringLiteral("ImpZELT03")) + QStringLiteral("\r\r") + destino
                    + QStringLiteral("\r\r") + LeeLiteral(QStringLiteral("ImpZELT04"));
    if (!importacion.Avisos().isEmpty())
        texto += QStringLiteral("\r\r") + importacion.Avisos().join(QLatin1Char('\r'));
    if (!m_modelo.SuperficiesConLetras.isEmpty())
        texto += QStringLiteral("\r\r") + m_modelo.SuperficiesConLetras.join(QLatin1Char('\r'));
    // Parcels the import left out are reported in the same message, after the notices.
    texto += TextoNoImportado(importacion.Omitidas());
    Mensajes::MsgBox(texto, Mensajes::vbInformation);
}
