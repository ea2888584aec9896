/*
 * Shows the totals of a parcel's operations between two dates, both included. Mostrar stores the
 * parcel's codes and proposes the whole campaign as the period; the first calculation is made when
 * the window is shown, and later ones each time a date changes. CompruebaPeriodo turns the dates
 * on screen into the values in m_periodo, and Calcula works from those and not from the date
 * boxes. Ten rows of title, value and count are kept in parallel arrays, and crop 3 gives the
 * first two rows another use.
 */
#include "frmtotalopc.h"

#include "totalesopc.h"

#include "core/archivos.h"
#include "core/calendario.h"
#include "core/estadoventana.h"
#include "core/bdparcelas.h"
#include "core/consultas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "platform/aplicacion.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
const QDate PrimeraFecha(1601, 1, 1);
const QDate UltimaFecha(3000, 12, 31);

// A text that is not a full dd/MM/yyyy date gives an invalid QDate, not an error.
QDate FechaDeTexto(const QString &t)
{
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}
} // namespace

frmTotalOpc::frmTotalOpc(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("-"));
    setFixedSize(PixelesDeTwips(QSize(9480, 6420)));

    auto *fraModo = new QGroupBox(QStringLiteral("Para el periodo comprendido..."), this);
    fraModo->setGeometry(PixelesDeTwips(120, 60, 9240, 1380));
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(i == 0 ? QStringLiteral("desde Fecha*:") : QStringLiteral("hasta Fecha*:"), fraModo);
        l->setGeometry(PixelesDeTwips(150 + i * 4080, 360, 1290, 270));
        auto *d = new QDateEdit(fraModo);
        d->setObjectName(QStringLiteral("DTP1%1").arg(i + 1));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TecleoFecha::Instala(d);
        d->setCalendarPopup(true);
        d->setGeometry(PixelesDeTwips(1440 + i * 4080, 300, 1800, 345));
        // The values are wiped before the check, so the old totals are not on screen while a
        // notice about the period is open. The check must come before Calcula, which reads the
        // m_periodo it updates.
        connect(d, &QDateEdit::dateChanged, this, [this, i] {
            for (QLabel *v : m_valor)
                v->clear();
            CompruebaPeriodo(i + 1);
            Calcula();
        });
        m_dtp[size_t(i)] = d;
    }
    auto *label1 = new QLabel(QStringLiteral("*ambas fechas inclusive"), fraModo);
    label1->setGeometry(PixelesDeTwips(180, 720, 3000, 255));
    m_lbl1 = new QLabel(fraModo);
    m_lbl1->setGeometry(PixelesDeTwips(180, 1005, 8000, 255));

    auto *frame1 = new QGroupBox(this);
    frame1->setGeometry(PixelesDeTwips(120, 1500, 9240, 4200));
    // The order of the titles fixes the row numbers used in Calcula: 1 water, 2 to 4 the
    // nutrients, 5 to 9 the product and treatment counts. The runs of blanks push the units
    // towards the value boxes.
    const QStringList titulos{QStringLiteral("Última nivelación laser"),
                              QStringLiteral("Total de agua aportada:") + QString(38, QLatin1Char(' ')) + QStringLiteral("(m3/Ha): "),
                              QStringLiteral("Total de Nitrógeno aportado:") + QString(31, QLatin1Char(' ')) + QStringLiteral("(U.F/Ha): "),
                              QStringLiteral("Total de Fosforo aportado:") + QString(35, QLatin1Char(' ')) + QStringLiteral("(U.F/Ha):"),
                              QStringLiteral("Total de Potasio aportado:") + QString(35, QLatin1Char(' ')) + QStringLiteral("(U.F/Ha): "),
                              QStringLiteral("Total productos herbicidas:"),
                              QStringLiteral("Total productos insecticidas:"),
                              QStringLiteral("Total productos fungicidas:"),
                              QStringLiteral("Total otros productos:"),
                              QStringLiteral("Total Tratamientos:")};
    QFont f = font();
    f.setPointSizeF(9.75);
    for (int i = 0; i < 10; ++i) {
        // Rows are 390 twips apart: row 0 starts at 180 and row 9 at 3690, ending at 4020 inside
        // the 4200 of the frame.
        const int y = 180 + i * 390;
        m_tit[size_t(i)] = new QLabel(titulos.at(i), frame1);
        m_tit[size_t(i)]->setGeometry(PixelesDeTwips(180, y + 30, 5700, 270));
        m_valor[size_t(i)] = new QLabel(frame1);
        m_valor[size_t(i)]->setGeometry(PixelesDeTwips(5940, y, 1500, 330));
        m_valor[size_t(i)]->setFrameShape(QFrame::Box);
        m_valor[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_valor[size_t(i)]->setFont(f);
        m_cuenta[size_t(i)] = new QLabel(QStringLiteral("-"), frame1);
        m_cuenta[size_t(i)]->setGeometry(PixelesDeTwips(7560, y + 30, 1680, 270));
        // Only the water and nutrient rows have a count of operations beside their total.
        m_cuenta[size_t(i)]->setVisible(i >= 1 && i <= 4);
    }
    m_tit[9]->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    // The laser levelling row stays hidden until Calcula finds that the open crop is 3.
    m_tit[0]->hide();
    m_valor[0]->hide();

    m_cmdCancelar = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdCancelar->setGeometry(PixelesDeTwips(7980, 5820, 1380, 405));
    m_cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    m_cmdAyuda->setGeometry(PixelesDeTwips(6480, 5820, 1380, 405));
    m_cmdAyuda->setAutoDefault(false);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, Globales::ArchivoAyuda, AyudaContexto, 1430); });
}

void frmTotalOpc::Mostrar(const QString &FullIdParcela, const QString &CodProvincia, const QString &CodTermino,
                          short AnioC, const QString &CodParcela)
{
    m_titulo = FullIdParcela;
    m_prov = CodProvincia;
    m_term = CodTermino;
    m_parc = CodParcela;
    m_anio = AnioC;
    // Forgets the period of an earlier call before the new one is worked out.
    m_periodo = {};
    for (QDateEdit *d : m_dtp)
        d->blockSignals(true);
    if (AnioC >= 1600 && AnioC <= 9999) {
        for (QDateEdit *d : m_dtp)
            d->setDateRange(PrimeraFecha, UltimaFecha);
        // FechaIniCamp holds day and month only, so the year is appended: "01/09" with 2020 would
        // give "01/09/2020".
        m_dtp[0]->setDate(FechaDeTexto(Globales::FechaIniCamp + QLatin1Char('/') + QString::number(AnioC)));
        m_dtp[1]->setDate(FechaDeTexto(FinCampania(AnioC)));
        // With the signals blocked nothing else fills m_periodo, so both ends are converted by
        // hand, once both dates are in place.
        CompruebaPeriodo(1);
        CompruebaPeriodo(2);
        m_lbl1->setText(QStringLiteral("* Puede elegir un periodo entre el ") + PrimeraFecha.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" y el ") + UltimaFecha.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        Mensajes::MsgBox(QStringLiteral("Año ") + QString::number(AnioC) + QStringLiteral(" no válido"),
                         Mensajes::vbExclamation);
    }
    for (QDateEdit *d : m_dtp)
        d->blockSignals(false);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    exec();
}

// Makes the first calculation, since Mostrar sets the dates with their signals blocked and does
// not call Calcula itself.
void frmTotalOpc::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    Calcula();
}

// Checks the pair of dates and stores one end of the period; i is 1 for the start and 2 for the
// end, hence the i - 1 in the indexes. Equal dates are accepted and make a period of one day. An
// inverted pair is reported and nothing is stored.
void frmTotalOpc::CompruebaPeriodo(int i)
{
    if (m_dtp[1]->date() < m_dtp[0]->date()) {
        Mensajes::MsgBox(QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"),
                         Mensajes::vbInformation);
        return;
    }
    const QDate d = m_dtp[size_t(i - 1)]->date();
    m_periodo[size_t(i - 1)] = DiaJes(FormatoDiaMes(short(d.day()), short(d.month())), short(d.year()));
}

// Fills every row from one calculation over m_periodo. Without a database it does nothing, and the
// window title stays as it was.
void frmTotalOpc::Calcula()
{
    if (!BD)
        return;
    for (int i = 1; i < 10; ++i)
        m_valor[size_t(i)]->clear();
    setWindowTitle(QStringLiteral("Totales por operaciones: ") + m_titulo);
    const TotalesOperaciones t = CalculaTotalesOperaciones(*BD, m_prov, m_term, m_parc, m_periodo[0], m_periodo[1]);
    // For crop 3, row 0 shows the last levelling and row 1 gives the flooding date in place of the
    // water total. Neither date depends on the chosen period: the first is asked for by parcel
    // alone, the second by parcel and campaign.
    if (Globales::NoCultivoActual == 3) {
        m_tit[0]->show();
        m_valor[0]->show();
        QString ultima;
        try {
            ultima = FechaUltimaLabor(*BD, m_prov, m_term, m_parc);
        } catch (const ErrorBD &) {
        }
        // The blank at the end keeps the right-aligned text off the edge of its box.
        m_valor[0]->setText(ultima + QLatin1Char(' '));
        m_tit[1]->setText(QStringLiteral("Fecha inundación"));
        m_valor[1]->setText(FechaInundacion(*BD, m_prov, m_term, m_parc, m_anio, 1) + QLatin1Char(' '));
    } else {
        m_valor[1]->setText(TextoTotal(t.agua));
        m_cuenta[1]->setText(QStringLiteral("Riegos: ") + QString::number(t.riegos));
    }
    // Nutrient k goes to row k + 2, so nitrogen, phosphorus and potassium fill rows 2, 3 and 4.
    for (int k = 0; k < 3; ++k) {
        m_valor[size_t(k + 2)]->setText(TextoTotal(t.npk[size_t(k)]));
        m_cuenta[size_t(k + 2)]->setText(QStringLiteral("Aportaciones: ") + QString::number(t.aportes[size_t(k)]));
    }
    // The five line counts go to rows 5 to 9, the last being the total of treatments.
    for (int k = 0; k < 5; ++k)
        m_valor[size_t(k + 5)]->setText(QString::number(t.lineas[size_t(k)]) + QLatin1Char(' '));
}
