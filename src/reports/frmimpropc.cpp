/*
 * Shows the records of one operation as a list that the user can trim by column and print. The
 * data come in as a Rejilla of plain texts, which LeeRejilla copies from a table widget, so the
 * dialog does not touch the table afterwards. Mostrar puts a running number in front, moves the
 * date to column 1 and leaves the data from column 2 on at their own index, so one index serves
 * the grid and the list. The tick boxes hide and show list columns at once, with no accept step,
 * and the choice is not stored.
 */
#include "frmimpropc.h"

#include "core/apariencia_ventanas.h"
#include "core/listados_ventanas.h"
#include "core/numeros.h"
#include "platform/twips.h"
#include "reports/frmimpdparcelas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int AnchoDato = PixelesDeTwips(1200);

} // namespace

frmImprOPC::frmImprOPC(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir operación"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(m_txtTitulo = new QLineEdit);
    raiz->addWidget(m_txtTitulo2 = new QLineEdit);
    m_txtTitulo->setObjectName(QStringLiteral("txtTitulo"));
    m_txtTitulo2->setObjectName(QStringLiteral("txtTitulo2"));
    auto *medio = new QHBoxLayout;
    medio->addWidget(m_lista = frmImpDParcelas::ListaOrdenable(this, QStringLiteral("lvwOPC"), m_ultimaColumna), 1);
    auto *marco = new QGroupBox(QStringLiteral("Selección de columnas para imprimir"));
    marco->setFixedWidth(PixelesDeTwips(3765));
    auto *area = new QScrollArea;
    // Mostrar adds boxes to the inner widget after setWidget; with this flag the area resizes that
    // widget to fit them.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget;
    m_cajas = new QVBoxLayout(interior);
    m_cajas->setSpacing(0);
    // This stretch stays last and holds the boxes at the top, which is why Mostrar inserts at
    // count() - 1.
    m_cajas->addStretch();
    area->setWidget(interior);
    (new QVBoxLayout(marco))->addWidget(area);
    medio->addWidget(marco);
    raiz->addLayout(medio, 1);
    raiz->addWidget(m_txtPie = new QLineEdit);
    m_txtPie->setObjectName(QStringLiteral("txtPie"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("cmdImprimir"));
    auto *salir = new QPushButton(QStringLiteral("Salir"));
    botones->addWidget(imprimir);
    botones->addWidget(salir);
    raiz->addLayout(botones);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (m_lista->topLevelItemCount() > 0)
            ImprimeListViewConDialogo(
                this, m_lista, {.Titulo = m_txtTitulo->text(), .Subtitulo = m_txtTitulo2->text(), .Pie = m_txtPie->text()});
    });
    connect(salir, &QPushButton::clicked, this, [this] { reject(); });
    resize(PixelesDeTwips(11880), PixelesDeTwips(8595));
}

frmImprOPC::~frmImprOPC() = default;

// A null table gives an empty grid. Qt returns null for a header or cell that was never set; those
// become empty texts, so every row has as many texts as the table has columns. The three parcel
// texts stay empty for the caller to fill in.
frmImprOPC::Rejilla frmImprOPC::LeeRejilla(const QTableWidget *Tabla)
{
    Rejilla r;
    if (!Tabla)
        return r;
    for (int c = 0; c < Tabla->columnCount(); ++c)
        r.Titulos << (Tabla->horizontalHeaderItem(c) ? Tabla->horizontalHeaderItem(c)->text() : QString());
    for (int f = 0; f < Tabla->rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < Tabla->columnCount(); ++c)
            fila << (Tabla->item(f, c) ? Tabla->item(f, c)->text() : QString());
        r.Filas << fila;
    }
    return r;
}

void frmImprOPC::Mostrar(const QString &CodPT, const QString &NomOPC, const QString &Campania, const Rejilla &Datos)
{
    m_ultimaColumna = 0;
    m_txtTitulo->setText(NomOPC + QStringLiteral(" Parcela: ") + CodPT + QStringLiteral("  -  ") + Datos.Identificacion
                         + QStringLiteral("  Campaña: ") + Campania);
    m_txtTitulo2->setText(QStringLiteral("Explotación: ") + Datos.Explotacion + QStringLiteral("   Técnico: ")
                          + Datos.Tecnico);
    m_txtPie->setText(QStringLiteral("Observaciones:"));
    QStringList titulos{QStringLiteral("Nº"), QStringLiteral("FECHA")};
    for (int c = 2; c < Datos.Titulos.size(); ++c)
        titulos << Datos.Titulos[c];
    m_lista->clear();
    m_lista->setColumnCount(int(titulos.size()));
    m_lista->setHeaderLabels(titulos);
    m_lista->setColumnWidth(0, PixelesDeTwips(450));
    m_lista->setColumnWidth(1, PixelesDeTwips(870));
    for (int c = 2; c < titulos.size(); ++c) {
        m_lista->setColumnWidth(c, AnchoDato);
        auto *caja = new QCheckBox(titulos[c]);
        // Column 2 holds the first datum, hence the name chkDato1.
        caja->setObjectName(QStringLiteral("chkDato%1").arg(c - 1));
        // Ticked before the connection below, so no signal runs and the column simply starts
        // visible.
        caja->setChecked(true);
        caja->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192)"));
        m_cajas->insertWidget(m_cajas->count() - 1, caja);
        m_chkDato << caja;
        // c is captured by value because the loop variable is gone when the user clicks. A column
        // shown again returns to the standard width, not to one the user had dragged.
        connect(caja, &QCheckBox::toggled, this, [this, c](bool si) {
            m_lista->setColumnHidden(c, !si);
            if (si)
                m_lista->setColumnWidth(c, AnchoDato);
        });
    }
    for (int r = 0; r < Datos.Filas.size(); ++r) {
        const QStringList &f = Datos.Filas[r];
        // value gives an empty text past the end of a short row, where indexing would fail. A
        // first row of date, unused text and "12" becomes "01", date, "12".
        QStringList celdas{RellenaCeros(short(r + 1), 2), f.value(0)};
        for (int c = 2; c < Datos.Titulos.size(); ++c)
            celdas << f.value(c);
        auto *it = new QTreeWidgetItem(m_lista, celdas);
        it->setData(0, Qt::UserRole, QStringLiteral("k") + QString::number(r + 1));
    }
    // Runs after the rows are in, since it measures their contents. The designed width is a
    // minimum and is read first because the resize overwrites it: with 30 designed, contents of 55
    // give 55 and contents of 20 give 30.
    for (int c : {0, 1}) {
        const int designado = m_lista->columnWidth(c);
        m_lista->resizeColumnToContents(c);
        m_lista->setColumnWidth(c, std::max(designado, m_lista->columnWidth(c)));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}
