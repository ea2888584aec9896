/*
 * Lists the station-years that hold days and writes each ticked one to its own climate file in a
 * chosen folder. Mostrar is the way in: it needs BD, loads the datum types into m_tipos, fills the
 * province box and then the list, and opens the window only if the list has rows. Choosing a
 * province reloads the list through llenaLista. exporta reads the ticks and takes codes, names and
 * years straight from the row texts, so the columns are data as well as display.
 */
#include "frmclimaei2.h"

#include "ajustesclima.h"

#include "core/clima.h"
#include "core/disponibilidad_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/progreso_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Column positions in m_lista. They must match the order of the header labels and of the texts
// given to each row in llenaLista, since exporta reads the cells back by these numbers.
// ColProvincia also carries the tick and the icon of a written file.
enum ColumnaLista { ColProvincia = 0, ColEstacion, ColAnio, ColCodEstacion, ColCodProvincia };
}

frmClimaEI2::frmClimaEI2(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral(" Exportación de datos estaciones climáticas"));
    // The design's height less what the screen lacks for it and a title bar.
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    // Pixels missing on the screen, never negative: if the design comes to 932 pixels, 40 more are
    // allowed for the title bar, and with 900 available falta is 72. The same amount shortens the
    // window, frame and list and lifts the bottom buttons.
    const int falta = pantalla ? std::max(0, PixelesDeTwips(13980) + 40 - pantalla->availableGeometry().height()) : 0;
    setFixedSize(PixelesDeTwips(QSize(11910, 13980)) - QSize(0, falta));
    auto *cabecera = new QGroupBox(this);
    cabecera->setGeometry(PixelesDeTwips(75, 75, 11790, 855));
    auto *l2 = new QLabel(QStringLiteral("Provincia:"), cabecera);
    l2->setGeometry(PixelesDeTwips(240, 165, 1935, 240));
    m_cmbProvincias = new QComboBox(cabecera);
    m_cmbProvincias->setGeometry(PixelesDeTwips(240, 420, 2535, 315));
    m_marcar = new QPushButton(QStringLiteral("Marcar todas"), cabecera);
    m_marcar->setGeometry(PixelesDeTwips(6375, 450, 2460, 300));
    m_desmarcar = new QPushButton(QStringLiteral("Desmarcar todas"), cabecera);
    m_desmarcar->setGeometry(PixelesDeTwips(9090, 450, 2460, 300));
    auto *marco = new QGroupBox(QStringLiteral("Estaciones/año"), this);
    marco->setGeometry(PixelesDeTwips(QRect(75, 930, 11790, 12090)).adjusted(0, 0, 0, -falta));
    m_lista = new QTreeWidget(marco);
    m_lista->setGeometry(PixelesDeTwips(QRect(240, 285, 11400, 11625)).adjusted(0, 0, 0, -falta));
    m_lista->setRootIsDecorated(false);
    m_lista->setHeaderLabels({QStringLiteral("Provincia"), QStringLiteral("Estación"), QStringLiteral("Año"),
                              QStringLiteral("Código estación"), QStringLiteral("Código provincia")});
    m_lista->setColumnWidth(ColProvincia, 200);
    m_lista->setColumnWidth(ColEstacion, 250);
    m_lista->setColumnWidth(ColAnio, 80);
    m_lista->header()->setStretchLastSection(false);
    m_exportar = new QPushButton(QStringLiteral("Exportar"), this);
    m_exportar->setGeometry(PixelesDeTwips(9495, 13305, 1005, 360).translated(0, -falta));
    m_exportar->setDefault(true);
    m_salir = new QPushButton(QStringLiteral("Salir"), this);
    m_salir->setGeometry(PixelesDeTwips(10755, 13305, 1005, 360).translated(0, -falta));
    // Only takes the focus away from the marking buttons.
    m_dummy = new QPushButton(this);
    m_dummy->setGeometry(PixelesDeTwips(5310, 13380, 915, 195).translated(0, -falta));
    m_dummy->setFlat(true);
    m_dummy->setAutoDefault(false);

    AtaAVentana(m_exportar, HayVentana(Ventanas().SeleccionCarpeta));
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] {
        // An empty list closes the window, but only once control is back in the event loop, after
        // this handler has finished.
        if (!llenaLista())
            QTimer::singleShot(0, this, &QDialog::reject);
    });
    connect(m_marcar, &QPushButton::clicked, this, [this] { marca(true); });
    connect(m_desmarcar, &QPushButton::clicked, this, [this] { marca(false); });
    connect(m_exportar, &QPushButton::clicked, this, &frmClimaEI2::exporta);
    connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmClimaEI2::llenaLista()
{
    // Provinces are compared as two-digit texts: item data 8 becomes "08", while 0, the entry for
    // all provinces, becomes "00" and adds no WHERE.
    const QString provincia = RellenaCeros(short(m_cmbProvincias->currentData().toInt()), 2);
    QList<QTreeWidgetItem *> filas;
    try {
        QString sql = QStringLiteral("SELECT E.CodProvincia, E.CodEstac, E.DesEstac, D.ANIO FROM ESTACIONES AS E "
                                     "INNER JOIN DATOS AS D ON E.CodEstac = D.CODESTAC ");
        QVariantList valores;
        if (provincia > QLatin1String("00")) {
            sql += QStringLiteral("WHERE E.CodProvincia = ? ");
            valores << provincia;
        }
        // The join gives a row for each DATOS record; the grouping leaves one per station and
        // year.
        sql += QStringLiteral("GROUP BY E.CodProvincia, E.CodEstac, E.DesEstac, D.ANIO");
        Recordset rs = BDTablasClima(*BD).AbreStatic(sql, valores);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codProv = rs.Text(QStringLiteral("CodProvincia"));
            auto *f = new QTreeWidgetItem(QStringList{NombreProvincia(codProv), rs.Text(QStringLiteral("DesEstac")),
                                                      rs.Text(QStringLiteral("ANIO")),
                                                      rs.Text(QStringLiteral("CodEstac")), codProv});
            f->setCheckState(ColProvincia, Qt::Unchecked);
            filas << f;
        }
    } catch (const ErrorBD &e) {
        // The rows read so far belong to no widget yet, so they are freed by hand. The empty list
        // then takes the same way out as a query without rows.
        qDeleteAll(filas);
        filas.clear();
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    if (filas.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Error al leer Estaciones"), Mensajes::vbCritical);
        return false;
    }
    // The old rows go only once new ones are at hand.
    m_lista->clear();
    m_lista->addTopLevelItems(filas);
    // The province code stays in the row for exporta but takes no width.
    m_lista->setColumnWidth(ColCodProvincia, 0);
    return true;
}

void frmClimaEI2::marca(bool marcar)
{
    m_dummy->setFocus();
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        m_lista->topLevelItem(i)->setCheckState(ColProvincia, marcar ? Qt::Checked : Qt::Unchecked);
}

void frmClimaEI2::exporta()
{
    QList<QTreeWidgetItem *> marcadas;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->checkState(ColProvincia) == Qt::Checked)
            marcadas << m_lista->topLevelItem(i);
    if (marcadas.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay Ficheros seleccionados"), Mensajes::vbExclamation);
        return;
    }
    const QString carpeta = Ventanas().SeleccionCarpeta(
        QStringLiteral("Carpeta para situar los ficheros de clima exportados"), AjustesClima::DirImpVCL.Lee());
    if (carpeta.isEmpty())
        return;
    ProgresoVentana avance;
    QStringList fallidos;
    qint64 hechas = 0;
    for (QTreeWidgetItem *f : marcadas) {
        const QString codigo = f->text(ColCodEstacion);
        const short anio = short(f->text(ColAnio).toInt());
        const QString ruta = QDir(carpeta).filePath(NombreFicheroVCL(codigo, anio));
        QString error;
        // The header is written first and the days go to the same path, so they are not tried
        // after a failed header. A negative result from EscribeDiasVCL is a failure, while 0 still
        // counts as written. A database error is turned into the same error text, so one bad
        // station-year does not stop the rest.
        bool escrito = EscribeCabeceraVCL(ruta, m_tipos, codigo, f->text(ColEstacion), f->text(ColCodProvincia),
                                          f->text(ColProvincia), anio, error);
        if (escrito) {
            try {
                escrito = EscribeDiasVCL(ruta, m_tipos, *BD, codigo, anio, error) >= 0;
            } catch (const ErrorBD &e) {
                error = e.Description();
                escrito = false;
            }
        }
        if (escrito) {
            f->setIcon(ColProvincia, style()->standardIcon(QStyle::SP_DialogApplyButton));
        } else {
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
            fallidos << QDir::toNativeSeparators(ruta);
        }
        // Failures advance the count too, so it ends at the number of ticked rows.
        avance.Avanza(++hechas, marcadas.size());
    }
    if (fallidos.isEmpty())
        Mensajes::MsgBox(QStringLiteral("Exportación Terminada"), Mensajes::vbInformation);
    else
        Mensajes::MsgBox(QStringLiteral("No se han podido escribir estos ficheros de clima:") + QStringLiteral("\r\n")
                             + fallidos.join(QStringLiteral("\r\n")),
                         Mensajes::vbExclamation);
}

void frmClimaEI2::Mostrar()
{
    if (!BD)
        return;
    m_tipos = TiposDatosClima();
    if (m_tipos.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Error al leer Tipo Datos"), Mensajes::vbExclamation);
        Mensajes::MsgBox(QStringLiteral("Error al leer tipo de datos climáticos"), Mensajes::vbCritical);
        return;
    }
    try {
        // A failure here is only reported: the window can still open with the entry for all
        // provinces.
        LlenaProvinciasClima(*BD, ListaDe(m_cmbProvincias));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    // Item data 0 makes llenaLista read all provinces. The leading space sorts this entry before
    // the province names, so index 0 selects it after the sort.
    m_cmbProvincias->addItem(QStringLiteral(" TODAS"), 0);
    m_cmbProvincias->model()->sort(0);
    m_cmbProvincias->setCurrentIndex(0);
    if (!llenaLista())
        return;
    exec();
}
