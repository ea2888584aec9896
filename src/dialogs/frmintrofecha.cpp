/*
 * Asks for one date in a modal dialog and hands it back both as text and as a day number. Mostrar
 * loads a proposed date into the picker and blocks in exec. aceptar turns the chosen date into
 * m_fecha and m_dia, which Mostrar reads once the dialog has closed, while reject leaves the day
 * at 0.
 */
#include "frmintrofecha.h"

#include "introfecha.h"
#include "platform/aplicacion.h"
#include "platform/twips.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

frmIntroFecha::frmIntroFecha(QWidget *parent)
    : QDialog(parent ? parent : VentanaActual())
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Selección Fecha"));
    setFixedSize(PixelesDeTwips(QSize(4500, 2190)));

    m_label1 = new QLabel(this);
    m_label1->setGeometry(PixelesDeTwips(180, 120, 4140, 510));
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_lblFecha = new QLabel(QStringLiteral("Fecha"), this);
    m_lblFecha->setGeometry(PixelesDeTwips(180, 720, 1800, 270));

    m_dtp1 = new QDateEdit(this);
    m_dtp1->setGeometry(PixelesDeTwips(180, 1020, 2100, 360));
    m_dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    TecleoFecha::Instala(m_dtp1);
    m_dtp1->setCalendarPopup(true);
    // The range goes in before the starting date, because the picker keeps a new date within the
    // range in force at that moment.
    m_dtp1->setDateRange(FechaMinimaSelector(), FechaMaximaSelector());
    m_dtp1->setDate(FechaInicialSelector());

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setGeometry(PixelesDeTwips(1740, 1620, 1200, 405));
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setGeometry(PixelesDeTwips(3120, 1620, 1200, 405));

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmIntroFecha::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmIntroFecha::reject);
}

short frmIntroFecha::Mostrar(const QString &FechaAnioIni, const QString &DescFecha, short AnioCampania,
                             QString &FechaAnioSel, const QString &Modo)
{
    Q_UNUSED(Modo);
    m_dia = 0;
    m_label1->setText(QStringLiteral("Seleccione ") + DescFecha);
    m_dtp1->setDate(FechaSelector(FechaPropuesta(FechaAnioIni, AnioTrabajoFecha(AnioCampania))));
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return 0;
    // m_fecha may still hold the date of an earlier showing, so it is copied out only past the
    // acceptance test.
    FechaAnioSel = m_fecha;
    return m_dia;
}

void frmIntroFecha::aceptar()
{
    // A date being typed counts: the picker takes its text first.
    m_dtp1->interpretText();
    const QDate d = m_dtp1->date();
    // Text and day number come from the same QDate, so the two results cannot disagree.
    m_fecha = TextoFechaSelector(d);
    m_dia = DiaFechaSelector(d);
    accept();
}

void frmIntroFecha::reject()
{
    // Escape also ends here, because QDialog routes it to reject, and so counts as "Cancelar".
    m_dia = 0;
    QDialog::reject();
}
