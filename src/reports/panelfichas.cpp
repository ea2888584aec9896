/*
 * Lets the user pick a period, a kind of card and some heading texts, and turns the host's
 * selected parcels into field cards, drawn as preview images or on the printer. Inicia has to run
 * first, as it sets the campaign, the table and the callback that supplies the parcels. The
 * accepted period lives in m_diaMes and m_diaJes, which paginas reads instead of the date editors,
 * so a change of date counts only once these are refreshed. Both vistaPrevia and imprimir call
 * paginas, which also loads m_diseno, and then hand its pages with that design and the result of
 * textos to DibujaPaginaFicha.
 */
#include "panelfichas.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/lienzo.h"
#include "core/literales.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listados_ventanas.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The preview page: A4 at four pixels a millimetre.
const int PixelesMm = 4;

// Day and month without the year, so 5 March 2021 gives "05/03"; a year has to be added to make a
// date of it again.
QString DiaMes(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM"));
}

} // namespace

PanelFichas::PanelFichas(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("fraModo1"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Periodo* desde Fecha:")), 0, 0);
    g->addWidget(m_dtp[0] = new QDateEdit, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("hasta Fecha:")), 1, 0);
    g->addWidget(m_dtp[1] = new QDateEdit, 1, 1);
    for (int i = 0; i < 2; ++i) {
        m_dtp[i]->setObjectName(QStringLiteral("DTP1_%1").arg(i + 1));
        m_dtp[i]->setDateRange(QDate(1601, 1, 1), QDate(3000, 12, 31));
        m_dtp[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TecleoFecha::Instala(m_dtp[i]);
        m_dtp[i]->setCalendarPopup(true);
        // editingFinished comes when the user leaves the field or presses Enter, so a half-typed
        // date is not compared with the other end. setDate does not emit it, so code that sets a
        // date must refresh the day codes itself.
        connect(m_dtp[i], &QDateEdit::editingFinished, this, [this, i] { validaPeriodo(i + 1); });
    }
    m_cmdCampania = new QPushButton(QStringLiteral("Seleccionar campaña por defecto"));
    m_cmdCampania->setObjectName(QStringLiteral("cmdCampaña"));
    // Without this, Enter in one of the fields could press the button when the panel sits in a
    // dialog.
    m_cmdCampania->setAutoDefault(false);
    g->addWidget(m_cmdCampania, 0, 2, 2, 1);
    g->addWidget(m_optUltima = new QRadioButton(QStringLiteral("Última fecha del periodo* para cada parcela")), 2, 0, 1,
                 3);
    g->addWidget(m_optTodas = new QRadioButton(QStringLiteral("Periodo* completo para cada parcela")), 3, 0, 1, 3);
    m_optUltima->setObjectName(QStringLiteral("optUltima"));
    m_optTodas->setObjectName(QStringLiteral("optTodas"));
    m_optUltima->setChecked(true);
    g->addWidget(new QLabel(QStringLiteral("Técnico observador:")), 4, 0);
    g->addWidget(m_txtNombre = new QLineEdit, 4, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Entidad:")), 5, 0);
    g->addWidget(m_txtEntidad = new QLineEdit, 5, 1, 1, 2);
    g->addWidget(m_lblObserv = new QLabel(QStringLiteral("Observaciones:")), 6, 0);
    g->addWidget(m_txtObserv = new QLineEdit, 6, 1, 1, 2);
    m_txtNombre->setObjectName(QStringLiteral("txtNombre"));
    m_txtEntidad->setObjectName(QStringLiteral("txtEntidad"));
    m_txtObserv->setObjectName(QStringLiteral("txtObserv"));
    m_cdmPreview = new QPushButton(QStringLiteral("Vista Previa"));
    m_cdmPreview->setObjectName(QStringLiteral("cdmPreview"));
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"));
    m_cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    auto *b = new QHBoxLayout;
    b->addStretch();
    for (QPushButton *boton : {m_cdmPreview, m_cmdImprimir}) {
        boton->setAutoDefault(false);
        b->addWidget(boton);
    }
    g->addLayout(b, 7, 0, 1, 3);

    // The host places the preview; until then it is this frame's.
    m_fraPrevia = new QWidget(this);
    m_fraPrevia->setObjectName(QStringLiteral("fraCtrlPrev"));
    auto *v = new QVBoxLayout(m_fraPrevia);
    v->setContentsMargins(0, 0, 0, 0);
    auto *controles = new QHBoxLayout;
    controles->addWidget(new QLabel(QStringLiteral("Página:")));
    controles->addWidget(m_numPagina = new QSpinBox);
    m_numPagina->setObjectName(QStringLiteral("UpDown1"));
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"));
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    m_cmdCerrar->setAutoDefault(false);
    controles->addWidget(m_cmdCerrar);
    controles->addStretch();
    v->addLayout(controles);
    v->addWidget(m_area = new QScrollArea, 1);
    m_area->setObjectName(QStringLiteral("pctImp"));
    m_area->setWidget(m_pagina = new QLabel);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setMinimumSize(560, 600);
    m_fraPrevia->setVisible(false);

    connect(m_cmdCampania, &QPushButton::clicked, this, [this] { campaniaPorDefecto(); });
    connect(m_cdmPreview, &QPushButton::clicked, this, [this] { vistaPrevia(); });
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(m_cmdCerrar, &QPushButton::clicked, this, [this] { cierraPrevia(); });
    connect(m_numPagina, &QSpinBox::valueChanged, this, [this] { muestraPagina(); });
}

PanelFichas::~PanelFichas() = default;

// Lista and Etiqueta stay the host's: the panel only keeps the pointers, so they must outlive its
// use. Either may be null, and Parcelas may be empty, which counts as no parcels selected.
void PanelFichas::Inicia(short Anio, const QString &Tabla, std::function<QList<ParcelaFicha>()> Parcelas,
                         QListWidget *Lista, QLabel *Etiqueta)
{
    m_anio = Anio;
    m_tabla = Tabla;
    m_parcelas = std::move(Parcelas);
    m_lstSelecc = Lista;
    m_etiqueta = Etiqueta;
    // The average campaign borrows the current year for its dates, since 1111 lies below the
    // editors' minimum of 1601. m_anio keeps 1111 for the queries and day codes, so the two years
    // must not be swapped.
    m_anioFicha = Anio == 1111 ? short(QDate::currentDate().year()) : Anio;
    // The same test sets ConObservaciones in textos; change both together, or the field and the
    // card will disagree.
    const bool observaciones = Globales::NoCultivoActual != 1;
    m_txtObserv->setVisible(observaciones);
    m_lblObserv->setVisible(observaciones);
    // Comes last because it builds its dates and day codes from the two years set above.
    iniciaPeriodo();
}

// Also run when a new preview fails, so that pages of an earlier choice do not stay on screen.
// With m_previas empty, muestraPagina has nothing to draw and returns.
void PanelFichas::cierraPrevia()
{
    m_previas.clear();
    m_pagina->clear();
    m_fraPrevia->setVisible(false);
}

void PanelFichas::iniciaPeriodo()
{
    const QDate ini = QDate::fromString(Globales::FechaIniCamp + QLatin1Char('/') + QString::number(m_anioFicha),
                                        QStringLiteral("dd/MM/yyyy"));
    if (ini.isValid()) {
        m_dtp[0]->setDate(ini);
        // Both ends count, so six days more make seven: 01/10 to 07/10.
        m_dtp[1]->setDate(ini.addDays(6));
    }
    // The day texts and codes are filled here directly, because setDate above does not lead to
    // validaPeriodo. If the campaign start gives no valid date, they are taken from the dates the
    // editors already hold.
    for (int k = 0; k < 2; ++k) {
        m_diaMes[k] = DiaMes(m_dtp[k]->date());
        m_diaJes[k] = DiaJes(m_diaMes[k], m_anio);
    }
}

// indice is 1 for the start and 2 for the end, the numbering of DTP1. Equal dates pass as a period
// of one day; an end before the start is refused and the stored day codes stay as they were.
void PanelFichas::validaPeriodo(int indice)
{
    const int k = indice - 1;
    if (m_dtp[1]->date() < m_dtp[0]->date()) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("FECHAERR01")), Mensajes::vbInformation);
        const QSignalBlocker bloqueo(m_dtp[k]);
        // m_diaMes has no year, so the date is rebuilt with the card's year.
        m_dtp[k]->setDate(QDate::fromString(m_diaMes[k] + QLatin1Char('/') + QString::number(m_anioFicha),
                                            QStringLiteral("dd/MM/yyyy")));
        return;
    }
    m_diaMes[k] = DiaMes(m_dtp[k]->date());
    // The average campaign keeps its year in the day codes.
    m_diaJes[k] = DiaJes(m_diaMes[k], m_anio == 1111 ? m_anio : short(m_dtp[k]->date().year()));
}

void PanelFichas::campaniaPorDefecto()
{
    const QDate fin = QDate::fromString(FinCampania(m_anioFicha), QStringLiteral("dd/MM/yyyy"));
    const QDate ini = QDate::fromString(Globales::FechaIniCamp + QLatin1Char('/') + QString::number(m_anioFicha),
                                        QStringLiteral("dd/MM/yyyy"));
    if (fin.isValid()) {
        m_dtp[1]->setDate(fin);
        // Called by hand after each setDate, which does not trigger it; otherwise paginas would go
        // on using the previous day codes.
        validaPeriodo(2);
    }
    if (ini.isValid()) {
        m_dtp[0]->setDate(ini);
        validaPeriodo(1);
    }
}

// Read afresh for each preview or print run, so edits made to the texts after a preview appear in
// the next one.
TextosFicha PanelFichas::textos() const
{
    TextosFicha t;
    t.Titulo = LeeLiteral(m_optTodas->isChecked() ? QStringLiteral("FICHATIT02") : QStringLiteral("FICHATIT01"))
        + QLatin1Char(' ') + TituloCultivoFicha(Globales::NoCultivoActual, Globales::TituloCultivo);
    t.Campania = QStringLiteral("CAMPAÑA ")
        + (m_anio == 1111 ? QStringLiteral("MEDIO") : EtiquetaCampania(QString::number(m_anio)));
    t.Observador = m_txtNombre->text();
    t.Entidad = m_txtEntidad->text();
    t.Observaciones = m_txtObserv->text();
    t.ConObservaciones = Globales::NoCultivoActual != 1;
    return t;
}

// Leaves its result in two places: the pages in r and the design in m_diseno, which the callers
// need to draw them. BDie must have been set by the host before this runs.
bool PanelFichas::paginas(bool previa, const QList<ParcelaFicha> &parcelas, QList<PaginaFicha> &r)
{
    r.clear();
    if (parcelas.isEmpty()) {
        // The selected list's caption is red while the warning is shown.
        const QString estilo = m_etiqueta ? m_etiqueta->styleSheet() : QString();
        if (m_etiqueta)
            m_etiqueta->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        Mensajes::MsgBox(QStringLiteral("No hay parcelas seleccionadas"), Mensajes::vbExclamation);
        if (m_etiqueta)
            m_etiqueta->setStyleSheet(estilo);
        return false;
    }
    // The row is used below as an index into parcelas, so the list and the callback's result must
    // be in the same order.
    int elegida = m_lstSelecc ? m_lstSelecc->currentRow() : -1;
    // A full-period preview covers one parcel, the highlighted one. With none highlighted, a
    // single parcel is taken by itself, while several make the user choose. Printing and the
    // last-date card use all the selected parcels and skip this.
    if (previa && m_optTodas->isChecked() && elegida < 0) {
        if (parcelas.size() > 1) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("PARCSEL01")), Mensajes::vbExclamation);
            return false;
        }
        elegida = 0;
        if (m_lstSelecc)
            m_lstSelecc->setCurrentRow(0);
    }
    QString error;
    try {
        if (!LeeDisenoFicha(Globales::BDAux, m_tabla, m_diseno, error)) {
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
            return false;
        }
        const int desde = DiaJutDeDiaJes(m_diaJes[0]), hasta = DiaJutDeDiaJes(m_diaJes[1]);
        // The last-date card takes all the parcels in one call, whereas the full-period card is
        // made parcel by parcel and its pages are appended in selection order.
        if (!m_optTodas->isChecked()) {
            r = PaginasUltimaFecha(*BDie, Globales::BDAux, m_diseno, parcelas, m_anio, desde, hasta, m_diaMes[0],
                                   m_diaMes[1]);
        } else {
            for (int k = 0; k < parcelas.size(); ++k)
                if (!previa || k == elegida)
                    r += PaginasPeriodo(*BDie, Globales::BDAux, m_diseno, parcelas[k], m_anio, desde, hasta);
        }
    } catch (const std::exception &e) {
        // Exceptions end here, so callers need only test the returned bool.
        AnotaFallo();
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
        return false;
    }
    return true;
}

// Draws all the pages at once and keeps them as images; moving through them later needs neither
// the database nor the design.
void PanelFichas::vistaPrevia()
{
    QList<PaginaFicha> r;
    if (!paginas(true, m_parcelas ? m_parcelas() : QList<ParcelaFicha>(), r)) {
        cierraPrevia();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each page is drawn on a clean page of its own.
    m_previas.clear();
    const TextosFicha t = textos();
    for (const PaginaFicha &p : r) {
        // 210 by 297 mm at 4 pixels each gives 840 by 1188 pixels. The 4000 dots per metre set
        // below state the same scale, so size and resolution must change together.
        QImage imagen(210 * PixelesMm, 297 * PixelesMm, QImage::Format_RGB32);
        imagen.setDotsPerMeterX(PixelesMm * 1000);
        imagen.setDotsPerMeterY(PixelesMm * 1000);
        imagen.fill(Qt::white);
        {
            // The inner block ends the Lienzo before the image is copied into m_previas.
            Lienzo l(&imagen, Lienzo::Milimetros);
            DibujaPaginaFicha(l, m_diseno, p, t, 1);
            l.FinDocumento();
        }
        m_previas << imagen;
    }
    QApplication::restoreOverrideCursor();
    m_fraPrevia->setVisible(true);
    {
        // Signals are blocked so that setting range and value does not draw pages midway. The
        // explicit muestraPagina below is then needed, also because a stepper already at 1 would
        // emit nothing.
        const QSignalBlocker b(m_numPagina);
        m_numPagina->setRange(1, int(m_previas.size()));
        m_numPagina->setValue(1);
    }
    muestraPagina();
    m_txtNombre->setFocus();
}

// The stepper counts from 1 and the list from 0; a number without an image leaves the view as it
// is.
void PanelFichas::muestraPagina()
{
    const int i = m_numPagina->value() - 1;
    if (i < 0 || i >= m_previas.size())
        return;
    // Scaled each time from the full image, so paging back and forth loses no quality. A viewport
    // 700 pixels wide gives a page 696 wide and about 984 high; below 404 the width stays at 400
    // and the area scrolls.
    const QImage escalada = m_previas[i].scaledToWidth(std::max(400, m_area->viewport()->width() - 4),
                                                       Qt::SmoothTransformation);
    m_pagina->setPixmap(QPixmap::fromImage(escalada));
    // The scroll area does not resize its widget by default, so the label has to take the size of
    // the page itself.
    m_pagina->resize(escalada.size());
}

void PanelFichas::imprimir()
{
    const QList<ParcelaFicha> parcelas = m_parcelas ? m_parcelas() : QList<ParcelaFicha>();
    // An empty selection ends here without a message, before the printer dialog opens.
    if (parcelas.isEmpty())
        return;
    Lienzo &impresora = Lienzo::ImpresoraSistema();
    // The cast is unchecked: the system printer's device has to be a QPrinter.
    auto *printer = static_cast<QPrinter *>(impresora.Dispositivo());
    if (!AceptaDialogoImpresora(this, printer))
        return;
    QList<PaginaFicha> r;
    // The pages are made only after the dialog is accepted, so cancelling costs no queries.
    if (!paginas(false, parcelas, r))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The program's printer goes back to its unit and font for the lists.
    const int unidad = impresora.ScaleMode();
    const QFont fuente = impresora.FuenteQt();
    bool sinDestino = false;
    try {
        printer->setPageOrientation(QPageLayout::Portrait);
        const TextosFicha t = textos();
        for (int k = 0; k < r.size(); ++k) {
            // The break goes before each page but the first, so three pages take two breaks and no
            // blank sheet comes out.
            if (k > 0)
                impresora.NuevaPagina();
            DibujaPaginaFicha(impresora, m_diseno, r[k], t, 3);
        }
        // A false result is turned into the same exception the drawing may raise, so both end in
        // one message.
        if (!impresora.FinDocumento())
            throw ErrorDestinoImpresion();
    } catch (const ErrorDestinoImpresion &) {
        sinDestino = true;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Placed after the handlers so that a failed run also gives back unit, font and cursor; the
    // message waits until the wait cursor is gone.
    impresora.SetScaleMode(unidad);
    impresora.SetFuenteQt(fuente);
    QApplication::restoreOverrideCursor();
    if (sinDestino)
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
}
