/*
 * Shows the marked rows of D_PARCELAS in a list with four fixed columns followed by one column per
 * datum that X_PARCELAS defines for the current crop, and lets the user tick which of those to
 * show before printing. The user data of the header items holds the datum codes and ties the parts
 * together: llenaSeleccion writes it, llenaLista turns it into field names and columnaDato
 * searches it, so the columns must be built before the rows. A stacked widget swaps the list (page
 * 0) with the tick boxes (page 1). BD must be set before Mostrar.
 */
#include "frmimpdparcelas.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const int AnchoDato = PixelesDeTwips(3000);
// At 1440 twips to the inch this is 1/16 inch; a shown column no wider than this counts as dragged
// shut.
const int AnchoMinimo = PixelesDeTwips(90);

// The query and the range check in llenaSeleccion let through pages 1 to 4, so the default case
// stands for page 4.
QColor ColorPagina(int pagina)
{
    switch (pagina) {
    case 1:
        return QColor(255, 192, 192);
    case 2:
        return QColor(255, 224, 192);
    case 3:
        return QColor(192, 255, 255);
    default:
        return QColor(192, 192, 255);
    }
}

} // namespace

QTreeWidget *frmImpDParcelas::ListaOrdenable(QWidget *padre, const QString &nombre, short &ultimaColumna)
{
    auto *l = new QTreeWidget(padre);
    l->setObjectName(nombre);
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    // A header whose sections are not clickable sends no sectionClicked, and the sorting below
    // hangs on that signal.
    l->header()->setSectionsClickable(true);
    // Otherwise Qt would widen the last column to fill the view and override its set width.
    l->header()->setStretchLastSection(false);
    AnchoSegunContenido(l);
    // Sections count from 0 but the sort gets them from 1: a click on the first column passes 1,
    // which stays apart from the 0 that Mostrar uses as the starting value.
    QObject::connect(l->header(), &QHeaderView::sectionClicked, l,
                     [l, &ultimaColumna](int col) { OrdenaListView(l, col + 1, ultimaColumna); });
    return l;
}

frmImpDParcelas::frmImpDParcelas(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vista previa de Datos Parcela para imprimir"));
    auto *raiz = new QVBoxLayout(this);
    auto *cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Texto de cabecera:")));
    cab->addWidget(m_txtCabecera = new QLineEdit);
    m_txtCabecera->setObjectName(QStringLiteral("txtCabecera"));
    raiz->addLayout(cab);

    m_pila = new QStackedWidget(this);
    m_lista = ListaOrdenable(this, QStringLiteral("lvwDparcelas"), m_ultimaColumna);
    m_pila->addWidget(m_lista);

    auto *sel = new QGroupBox(QStringLiteral("Selección de datos para imprimir"));
    sel->setObjectName(QStringLiteral("fraSelDatos"));
    auto *v = new QVBoxLayout(sel);
    auto *cajas = m_cajas = new QGridLayout;
    cajas->setVerticalSpacing(0);
    // Box n stands for datum n and element 0 of the array stays null, so loops over it start at 1.
    // The boxes have no text and no place yet; llenaSeleccion gives both to those the crop
    // defines.
    for (int n = 1; n <= NumDatos; ++n) {
        m_chkDato[n] = new QCheckBox;
        m_chkDato[n]->setObjectName(QStringLiteral("chkDato%1").arg(n));
        m_chkDato[n]->setVisible(false);
    }
    v->addLayout(cajas);
    v->addStretch();
    auto *bsel = new QHBoxLayout;
    auto *desmarcar = new QPushButton(QStringLiteral("Desmarcar todas"));
    auto *cancelSel = new QPushButton(QStringLiteral("Cancelar"));
    auto *aceptarSel = new QPushButton(QStringLiteral("Aceptar"));
    aceptarSel->setObjectName(QStringLiteral("cmdAceptarSel"));
    cancelSel->setObjectName(QStringLiteral("cmdCancelSel"));
    desmarcar->setObjectName(QStringLiteral("cmdDesmarcAll"));
    bsel->addWidget(desmarcar);
    bsel->addStretch();
    bsel->addWidget(cancelSel);
    bsel->addWidget(aceptarSel);
    v->addLayout(bsel);
    m_pila->addWidget(sel);
    raiz->addWidget(m_pila, 1);

    auto *pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Texto al pié:")));
    pie->addWidget(m_txtPie = new QLineEdit);
    m_txtPie->setObjectName(QStringLiteral("txtPie"));
    raiz->addLayout(pie);
    auto *botones = new QHBoxLayout;
    auto *selDatos = new QPushButton(QStringLiteral("Seleccionar datos"));
    selDatos->setObjectName(QStringLiteral("cmdSelDatos"));
    QFont negrita = selDatos->font();
    negrita.setBold(true);
    selDatos->setFont(negrita);
    selDatos->setStyleSheet(QStringLiteral("background-color: rgb(128, 255, 128)"));
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("cmdImprimir"));
    auto *salir = new QPushButton(QStringLiteral("Salir"));
    botones->addWidget(selDatos);
    botones->addStretch();
    botones->addWidget(imprimir);
    botones->addWidget(salir);
    raiz->addLayout(botones);

    connect(selDatos, &QPushButton::clicked, this, [this] { m_pila->setCurrentIndex(1); });
    connect(aceptarSel, &QPushButton::clicked, this, [this] { aplicaSeleccion(); });
    // The ticks stay as the user left them; the columns change only at "Aceptar".
    connect(cancelSel, &QPushButton::clicked, this, [this] { m_pila->setCurrentIndex(0); });
    connect(desmarcar, &QPushButton::clicked, this, [this] {
        for (int n = 1; n <= NumDatos; ++n)
            m_chkDato[n]->setChecked(false);
    });
    connect(imprimir, &QPushButton::clicked, this,
            [this] { ImprimeListViewConDialogo(this, m_lista, {.Titulo = m_txtCabecera->text(), .Pie = m_txtPie->text()}); });
    // reject ends in done, so this button stores the ticks too and, while the selection is
    // showing, just goes back to the list.
    connect(salir, &QPushButton::clicked, this, [this] { reject(); });
    resize(PixelesDeTwips(11880), PixelesDeTwips(8595));
}

frmImpDParcelas::~frmImpDParcelas() = default;

void frmImpDParcelas::Mostrar(const QString &Cabecera, const QString &Pie)
{
    m_ultimaColumna = 0;
    m_txtCabecera->setText(Cabecera);
    m_txtPie->setText(Pie);
    llenaSeleccion();
    llenaLista();
    exec();
}

// Titles and codes grow in step, so index c means the same column in both. If the query fails, the
// failure is logged and the columns gathered so far are still set up, at least the four fixed
// ones.
void frmImpDParcelas::llenaSeleccion()
{
    m_lista->clear();
    QStringList titulos{QStringLiteral("Parcela/Invernadero"), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                        QStringLiteral("Campaña")};
    QStringList claves{QString(), QString(), QString(), QString()};
    const QString elegidos = AjustesParvel::DParcSelImp.Lee();
    QGridLayout *cajas = m_cajas;
    int k = 0;
    try {
        // The order by page and then NORDEN rules the boxes and the list columns alike, and keeps
        // boxes of one colour together.
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_PARCELAS WHERE NoCULTIVO = ? AND "
                                                                 "PAGINA > 0 ORDER BY PAGINA, NORDEN"),
                                                  {int(Globales::NoCultivoActual)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = rs.Text(QStringLiteral("CODDATO"));
            // Drops the first character: "P07" gives 7. A code with no number after it gives 0 and
            // falls out at the range check.
            const int n = codigo.mid(1).toInt();
            const int pagina = rs.Field(QStringLiteral("PAGINA")).toInt();
            // A row outside the data of the sheet cannot have a box.
            if (n < 1 || n > NumDatos || pagina > 4)
                continue;
            const QString titulo = rs.Text(QStringLiteral("DESCDATO"));
            titulos << titulo;
            claves << codigo;
            QCheckBox *c = m_chkDato[n];
            c->setText(titulo);
            // Datum n is character n - 1 of the stored string, so datum 7 reads index 6. Past the
            // end of an empty or short string mid returns nothing and the box starts unticked.
            c->setChecked(elegidos.mid(n - 1, 1) == QLatin1String("1"));
            c->setStyleSheet(QStringLiteral("background-color: %1").arg(ColorPagina(pagina).name()));
            // Boxes run down in columns of 35: k = 34 is row 34 of column 0 and k = 35 is row 0 of
            // column 1. k counts accepted rows, so skipped ones leave no gaps.
            cajas->addWidget(c, k % 35, k / 35);
            c->setVisible(true);
            ++k;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    m_lista->setColumnCount(int(titulos.size()));
    m_lista->setHeaderLabels(titulos);
    const int anchos[] = {2300, 1125, 2100, 900};
    for (int c = 0; c < titulos.size(); ++c) {
        m_lista->headerItem()->setData(c, Qt::UserRole, claves[c]);
        m_lista->setColumnWidth(c, c < 4 ? PixelesDeTwips(anchos[c]) : AnchoDato);
    }
    // Needs the header codes set just above. It also turns the stack to the list, so the dialog
    // opens there.
    aplicaSeleccion();
}

// Gives the list column of datum n, or -1 when the crop has none. The whole code is compared as
// text, so datum 7 looks for "P07"; the search starts after the four fixed columns, whose codes
// are empty.
int frmImpDParcelas::columnaDato(int n) const
{
    const QString clave = QStringLiteral("P") + RellenaCeros(short(n), 2);
    for (int c = 4; c < m_lista->columnCount(); ++c)
        if (m_lista->headerItem()->data(c, Qt::UserRole).toString() == clave)
            return c;
    return -1;
}

void frmImpDParcelas::aplicaSeleccion()
{
    for (int n = 1; n <= NumDatos; ++n) {
        const int c = columnaDato(n);
        // A datum without a column or with a blank title offers the user nothing to choose, so it
        // is passed over and the list stays as it is for it.
        if (c < 0 || m_chkDato[n]->text().trimmed().isEmpty())
            continue;
        if (!m_chkDato[n]->isChecked()) {
            m_lista->setColumnHidden(c, true);
        } else {
            // Show first, then measure: Qt reports width 0 for a hidden column, so testing earlier
            // would reset a width the user had set.
            m_lista->setColumnHidden(c, false);
            if (m_lista->columnWidth(c) <= AnchoMinimo)
                m_lista->setColumnWidth(c, AnchoDato);
        }
    }
    m_pila->setCurrentIndex(0);
}

void frmImpDParcelas::llenaLista()
{
    m_lista->clear();
    try {
        Recordset rs = BD->AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE MARCA = True"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
            QStringList celdas{rs.Text(QStringLiteral("CODIGOPT")), NombreProvincia(prov),
                               NombreTermino(prov, rs.Text(QStringLiteral("CODTERMINO"))),
                               EtiquetaCampania(rs.Text(QStringLiteral("ANIO")))};
            // The header code becomes the field name without its leading zero: "P07" gives 7 and
            // then DATO7. A datum the table has no field for gets an empty cell, which keeps the
            // later cells under their own titles.
            for (int c = 4; c < m_lista->columnCount(); ++c) {
                const QString columna =
                    QStringLiteral("DATO") + QString::number(m_lista->headerItem()->data(c, Qt::UserRole).toString().mid(1).toInt());
                celdas << (rs.HasField(columna) ? rs.Text(columna) : QString());
            }
            auto *it = new QTreeWidgetItem(m_lista, celdas);
            // The year is part of the key because the parcel code alone would repeat for a parcel
            // marked in two campaigns.
            it->setData(0, Qt::UserRole,
                        QStringLiteral("k") + rs.Text(QStringLiteral("CODIGOPT")) + rs.Text(QStringLiteral("ANIO")));
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// A close while the selection is shown only hides it; both closes keep
// the ticks as they are.
void frmImpDParcelas::done(int r)
{
    // One character per datum in order from 1, 70 in total, so that llenaSeleccion can read it
    // back by position.
    QString elegidos;
    for (int n = 1; n <= NumDatos; ++n)
        elegidos += m_chkDato[n]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    AjustesParvel::DParcSelImp.Guarda(elegidos);
    // QDialog::done is not reached on this path, so exec keeps running and the dialog stays open.
    if (m_pila->currentIndex() == 1) {
        m_pila->setCurrentIndex(0);
        return;
    }
    QDialog::done(r);
}
