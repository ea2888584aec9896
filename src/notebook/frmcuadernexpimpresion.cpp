// The print-options panel of the notebook window and the preparation before
// the record sheets are printed.

#include "frmcuadernexp.h"

#include "noaplicace.h"
#include "parcelasce.h"
#include "periodoce.h"
#include "salidace_ventanas.h"

#include "core/apariencia_ventanas.h"
#include "core/cultivoactual.h"
#include "core/literales.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include "core/consultas.h"
#include "core/listados_ventanas.h"
#include "treatments/ordentratamiento.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QPrinter>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

QLabel *ayuda(QWidget *padre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    return l;
}

// A scrolling column of the sheet entries.
QVBoxLayout *columnaFichas(QWidget *padre, QVBoxLayout *capa)
{
    auto *scroll = new QScrollArea(padre);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    auto *dentro = new QWidget(scroll);
    auto *col = new QVBoxLayout(dentro);
    col->setSpacing(2);
    // The stretch stays last in the column: llenaListaFichas inserts each entry just before it,
    // which keeps the entries packed at the top.
    col->addStretch(1);
    scroll->setWidget(dentro);
    capa->addWidget(scroll, 1);
    return col;
}

} // namespace

void frmCuadernExp::construyeOpciones()
{
    // Builds the options panel, with its print and preview forms stacked in one place, and apart
    // from it the page viewer. It has to run before llenaListaFichas, which adds its entries to
    // the two columns created here. muestraOpciones picks the form, and m_derecha decides whether
    // the panel or the viewer is seen.
    m_fraOpImp = new QFrame(this);
    m_fraOpImp->setFrameShape(QFrame::StyledPanel);
    auto *capa = new QVBoxLayout(m_fraOpImp);
    m_lblOpImp = new QLabel(m_fraOpImp);
    QFont f = m_lblOpImp->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_lblOpImp->setFont(f);
    capa->addWidget(m_lblOpImp);
    auto *cuerpo = new QHBoxLayout;
    capa->addLayout(cuerpo, 1);

    // Period, irrigation unit and the buttons.
    auto *izq = new QVBoxLayout;
    cuerpo->addLayout(izq);
    auto *periodo = new QGroupBox(QStringLiteral("Intervalo fechas"), m_fraOpImp);
    auto *cp = new QGridLayout(periodo);
    for (int k = 0; k <= 2; ++k) {
        m_dtp[size_t(k)] = new QDateEdit(periodo);
        m_dtp[size_t(k)]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TecleoFecha::Instala(m_dtp[size_t(k)]);
        m_dtp[size_t(k)]->setCalendarPopup(true);
        m_dtp[size_t(k)]->setDateRange(QDate(1601, 1, 1), QDate(3000, 12, 31));
    }
    // Field 0 has no place in the grid; periodoPorDefecto keeps the middle date of the period in
    // it. Fields 1 and 2 are the start and the end.
    m_dtp[0]->hide();
    cp->addWidget(new QLabel(QStringLiteral("Desde fecha"), periodo), 0, 0);
    cp->addWidget(m_dtp[1], 0, 1);
    cp->addWidget(new QLabel(QStringLiteral("Hasta fecha"), periodo), 1, 0);
    cp->addWidget(m_dtp[2], 1, 1);
    m_lblHlpFechImp = ayuda(periodo, LeeLiteral(QStringLiteral("lblHlpFechImp")));
    cp->addWidget(m_lblHlpFechImp, 2, 0, 1, 2);
    izq->addWidget(periodo);
    m_fraFechas = periodo;
    m_fraAnioGI = new QFrame(m_fraOpImp);
    m_fraAnioGI->setFrameShape(QFrame::StyledPanel);
    auto *ca = new QVBoxLayout(m_fraAnioGI);
    m_lblAnioGI = new QLabel(m_fraAnioGI);
    m_lblAnioGI->setFont(f);
    m_lblAnioGI->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    m_lblAnioGI->setAlignment(Qt::AlignCenter);
    ca->addWidget(m_lblAnioGI);
    m_fraAnioGI->hide();
    izq->addWidget(m_fraAnioGI);
    m_fraRiego = new QGroupBox(QStringLiteral("Unidades de riego"), m_fraOpImp);
    auto *cr = new QVBoxLayout(m_fraRiego);
    m_optRiego[1] = new QRadioButton(QStringLiteral("Riego en m3/ha"), m_fraRiego);
    m_optRiego[2] = new QRadioButton(QStringLiteral("Riego en l/m2"), m_fraRiego);
    // The two options exclude each other because they share a parent, so RiegoEnLitros needs to
    // look only at this one.
    m_optRiego[2]->setChecked(true);
    cr->addWidget(m_optRiego[1]);
    cr->addWidget(m_optRiego[2]);
    izq->addWidget(m_fraRiego);
    izq->addStretch(1);
    m_cmdImp = BotonComando(m_fraOpImp, QStringLiteral("Imprimir"));
    m_cmdImpDoc = BotonComando(m_fraOpImp, QStringLiteral("Imprimir en .doc"));
    connect(m_cmdImp, &QPushButton::clicked, this, &frmCuadernExp::imprimeFichas);
    connect(m_cmdImpDoc, &QPushButton::clicked, this, &frmCuadernExp::documentoFichas);
    m_cmdOpImpSalir = BotonComando(m_fraOpImp, QStringLiteral("Cancelar"));
    for (QPushButton *b : {m_cmdImp, m_cmdImpDoc, m_cmdOpImpSalir})
        izq->addWidget(b);
    connect(m_cmdOpImpSalir, &QPushButton::clicked, this, &frmCuadernExp::cierraOpciones);

    // The two forms: sheets to print, or the sheet to preview.
    auto *formas = new QStackedWidget(m_fraOpImp);
    cuerpo->addWidget(formas, 1);
    m_fraImp = new QWidget(formas);
    auto *ci = new QVBoxLayout(m_fraImp);
    auto *grupo = new QButtonGroup(m_fraImp);
    m_optSelFicha[0] = new QRadioButton(QStringLiteral("Imprimir todas las fichas."), m_fraImp);
    m_optSelFicha[1] = new QRadioButton(QStringLiteral("Imprimir sólo las fichas seleccionadas..."), m_fraImp);
    grupo->addButton(m_optSelFicha[0]);
    grupo->addButton(m_optSelFicha[1]);
    auto *filaSel = new QHBoxLayout;
    filaSel->addWidget(m_optSelFicha[0]);
    filaSel->addWidget(m_optSelFicha[1]);
    filaSel->addStretch(1);
    m_cmdMarcaTodas[0] = BotonComando(m_fraImp, QStringLiteral("Desmarcar todas"));
    m_cmdMarcaTodas[1] = BotonComando(m_fraImp, QStringLiteral("Marcar todas"));
    filaSel->addWidget(m_cmdMarcaTodas[0]);
    filaSel->addWidget(m_cmdMarcaTodas[1]);
    ci->addLayout(filaSel);
    m_chkPortada = new QCheckBox(QStringLiteral("Imprimir portada"), m_fraImp);
    ci->addWidget(m_chkPortada);
    m_capaChk = columnaFichas(m_fraImp, ci);
    m_lblHlpImp[2] = ayuda(m_fraImp, LeeLiteral(QStringLiteral("lblHlpImp")));
    ci->addWidget(m_lblHlpImp[2]);
    formas->addWidget(m_fraImp);

    m_fraPrev = new QWidget(formas);
    auto *cv = new QVBoxLayout(m_fraPrev);
    m_capaOpt = columnaFichas(m_fraPrev, cv);
    auto *filaPrev = new QHBoxLayout;
    m_cmdPrevImp = BotonComando(m_fraPrev, QStringLiteral("Vista previa"));
    m_cmdPrevPortada = BotonComando(m_fraPrev, QStringLiteral("Ver"));
    connect(m_cmdPrevPortada, &QPushButton::clicked, this, &frmCuadernExp::previaPortada);
    connect(m_cmdPrevImp, &QPushButton::clicked, this, &frmCuadernExp::muestraPrevia);
    filaPrev->addWidget(m_cmdPrevImp);
    filaPrev->addStretch(1);
    filaPrev->addWidget(new QLabel(QStringLiteral("Vista previa portada"), m_fraPrev));
    filaPrev->addWidget(m_cmdPrevPortada);
    cv->addLayout(filaPrev);
    m_lblHlpImp[1] = ayuda(m_fraPrev, LeeLiteral(QStringLiteral("lblHlpPrev")));
    cv->addWidget(m_lblHlpImp[1]);
    formas->addWidget(m_fraPrev);
    m_formas = formas;

    // The preview: one page of a sheet at a time.
    m_fraPrevia = new QWidget(this);
    auto *cpv = new QVBoxLayout(m_fraPrevia);
    auto *barra = new QHBoxLayout;
    m_cmdPagina[0] = BotonComando(m_fraPrevia, QStringLiteral("Página Anterior"));
    m_cmdPagina[1] = BotonComando(m_fraPrevia, QStringLiteral("Pág Siguiente"));
    m_txtPag = new QLabel(m_fraPrevia);
    m_txtPag->setMinimumWidth(90);
    m_txtPag->setAlignment(Qt::AlignCenter);
    m_cmdCerrarPrv = BotonComando(m_fraPrevia, QStringLiteral("Cerrar"));
    barra->addWidget(m_cmdPagina[0]);
    barra->addWidget(m_txtPag);
    barra->addWidget(m_cmdPagina[1]);
    barra->addStretch(1);
    barra->addWidget(m_cmdCerrarPrv);
    cpv->addLayout(barra);
    auto *scroll = m_scrollPrevia = new QScrollArea(m_fraPrevia);
    // Page Up and Page Down step the pages (keyPressEvent), not the scroll.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setBackgroundRole(QPalette::Dark);
    m_pctPrev = new QLabel(scroll);
    m_pctPrev->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(m_pctPrev);
    scroll->setWidgetResizable(true);
    cpv->addWidget(scroll, 1);
    connect(m_cmdPagina[0], &QPushButton::clicked, this, [this] { pasaPagina(-1); });
    connect(m_cmdPagina[1], &QPushButton::clicked, this, [this] { pasaPagina(1); });
    connect(m_cmdCerrarPrv, &QPushButton::clicked, this, &frmCuadernExp::cierraPrevia);

    // The clicked signal is used because seleccionFichas checks the button itself: setChecked does
    // not emit clicked, so the method is not entered a second time.
    connect(m_optSelFicha[0], &QRadioButton::clicked, this, [this] { seleccionFichas(0); });
    connect(m_optSelFicha[1], &QRadioButton::clicked, this, [this] { seleccionFichas(1); });
    // Button 0 clears and button 1 marks every sheet. Setting the boxes from code emits no clicked
    // signal, so marcaGrupoFicha does not run during the loop. The constant view of the list keeps
    // Qt from copying it.
    for (int e = 0; e <= 1; ++e)
        connect(m_cmdMarcaTodas[size_t(e)], &QPushButton::clicked, this, [this, e] {
            for (QCheckBox *c : std::as_const(m_chkFicha))
                c->setChecked(e == 1);
            m_cmdDummy->setFocus();
        });
}

void frmCuadernExp::llenaListaFichas()
{
    // Makes a check box for printing and a radio button for previewing out of each sheet entry.
    // Codes, boxes and buttons are appended in step, and FichasElegidas and FichaPrevia match them
    // by index, so an entry must not be added to one list alone. Since it appends, it is meant to
    // run once. An error is shown, and any entries returned are still added.
    QString error;
    const QList<EntradaListaFichasCE> lista = LeeListaFichasCE(error);
    if (!error.isEmpty())
        Mensajes::MsgBox(error);
    auto *grupo = new QButtonGroup(m_fraPrev);
    for (int i = 1; i <= lista.size(); ++i) {
        const EntradaListaFichasCE &e = lista.at(i - 1);
        m_codigosFichas << e.Codigo;
        // The positions count from 1, as i does, and are kept for FichaMarcadaPorDefecto.
        if (e.Codigo == QLatin1String("TRATA2"))
            m_posTrata2 = i;
        else if (e.Codigo == QLatin1String("TRATAM"))
            m_posTratam = i;
        // The first entry stands for the first three sheets, which are handled as a group, so it
        // shows a title of its own in place of the stored one.
        const QString titulo = i == 1 ? LeeLiteral2(QStringLiteral("TitFicha1CE"), 1) : e.Titulo;
        auto *chk = new QCheckBox(titulo, m_fraImp);
        auto *opt = new QRadioButton(titulo, m_fraPrev);
        grupo->addButton(opt);
        if (e.Color >= 0) {
            // The colour is stored as the original system kept it: blue, green, red.
            const QString fondo = QStringLiteral("background-color: rgb(%1, %2, %3);")
                                      .arg(e.Color & 0xFF)
                                      .arg((e.Color >> 8) & 0xFF)
                                      .arg((e.Color >> 16) & 0xFF);
            chk->setStyleSheet(fondo);
            opt->setStyleSheet(fondo);
        }
        // Entries 2 and 3 exist but are not shown: they follow the first one through
        // marcaGrupoFicha, and opcionesFichas adds them to its preview.
        const bool visible = i == 1 || i > 3;
        chk->setVisible(visible);
        opt->setVisible(visible);
        // The last item of each column is the stretch, so count minus one places the entry just
        // above it.
        m_capaChk->insertWidget(m_capaChk->count() - 1, chk);
        m_capaOpt->insertWidget(m_capaOpt->count() - 1, opt);
        m_chkFicha << chk;
        m_optFicha << opt;
        connect(chk, &QCheckBox::clicked, this, [this, i] { marcaGrupoFicha(i); });
    }
    if (!m_optFicha.isEmpty())
        m_optFicha.first()->setChecked(true);
}

void frmCuadernExp::seleccionFichas(int e)
{
    // Mode 0 marks all sheets and locks the boxes; mode 1 unlocks them and sets the default
    // selection. The button is checked here too, so that the method can be called from code as
    // well as from a click.
    m_optSelFicha[size_t(e)]->setChecked(true);
    for (int i = 1; i <= m_chkFicha.size(); ++i) {
        QCheckBox *c = m_chkFicha.at(i - 1);
        if (e == 1) {
            c->setEnabled(true);
            c->setChecked(FichaMarcadaPorDefecto(i, m_posTrata2, m_posTratam));
        } else {
            c->setChecked(true);
            c->setEnabled(false);
        }
    }
    m_lblHlpImp[2]->setVisible(e == 1);
    m_cmdMarcaTodas[0]->setVisible(e == 1);
    m_cmdMarcaTodas[1]->setVisible(e == 1);
    m_cmdDummy->setFocus();
}

void frmCuadernExp::marcaGrupoFicha(int k)
{
    // The first three sheets are printed together but only the first box can be clicked, so its
    // state is copied to the other two. Clearing it, for example, takes all three codes out of
    // FichasElegidas. Later positions, and lists of fewer than three, are left alone.
    if (k < 1 || k > 3 || m_chkFicha.size() < 3)
        return;
    const bool v = m_chkFicha.at(k - 1)->isChecked();
    for (int i = 0; i < 3; ++i)
        m_chkFicha.at(i)->setChecked(v);
}

QStringList frmCuadernExp::FichasElegidas() const
{
    // Goes by state and not by visibility, so the hidden second and third sheets are included when
    // the first is marked.
    QStringList r;
    for (int i = 0; i < m_chkFicha.size(); ++i)
        if (m_chkFicha.at(i)->isChecked())
            r << m_codigosFichas.at(i);
    return r;
}

QString frmCuadernExp::FichaPrevia() const
{
    for (int i = 0; i < m_optFicha.size(); ++i)
        if (m_optFicha.at(i)->isChecked())
            return m_codigosFichas.at(i);
    return QString();
}

bool frmCuadernExp::RiegoEnLitros() const
{
    return m_optRiego[2]->isChecked();
}

void frmCuadernExp::periodoPorDefecto()
{
    // muestraOpciones calls this each time the panel opens, so dates entered on an earlier visit
    // are replaced by the defaults for the notebook year.
    QDate desde, hasta;
    PeriodoPorDefecto(m_anio, desde, hasta);
    m_dtp[1]->setDate(desde);
    m_dtp[2]->setDate(hasta);
    m_fechaMedia = FechaMediaPeriodo(desde, hasta);
    m_dtp[0]->setDate(m_fechaMedia);
}

void frmCuadernExp::muestraMenus(bool visible)
{
    // True restores the normal window and false switches to the options panel. In that state the
    // column with the notebook list is locked, so the notebook cannot change while its options are
    // on screen.
    m_toolbar->setVisible(visible);
    m_menus->setVisible(visible);
    m_colLista->setEnabled(visible);
    m_derecha->setCurrentWidget(visible ? static_cast<QWidget *>(m_fraFicha) : m_fraOpImp);
}

void frmCuadernExp::muestraOpciones(const QString &Modo)
{
    // Only the mode Imp gives the print form; any other value gives the preview form, without the
    // print buttons.
    const bool imp = Modo == QLatin1String("Imp");
    m_lblOpImp->setText((imp ? QStringLiteral("Opciones de impresión   ") : QStringLiteral("Vista previa   "))
                        + m_tituloCuaderno + QStringLiteral(": ") + m_lblNombre->text());
    m_formas->setCurrentWidget(imp ? m_fraImp : m_fraPrev);
    m_cmdImp->setVisible(imp);
    m_cmdImpDoc->setVisible(imp);
    m_cmdOpImpSalir->setText(imp ? QStringLiteral("Cancelar") : QStringLiteral("Cerrar"));
    periodoPorDefecto();
    muestraMenus(false);
}

void frmCuadernExp::cierraOpciones()
{
    muestraMenus(true);
}

short frmCuadernExp::compruebaCuaderno()
{
    // Returns 6 when the notebook can go on to printing, 0 when there is no notebook or no parcel,
    // and 7 when the user declines to continue with parcel code anomalies, in which case the
    // window has been closed. The callers go on only with 6.
    const QString codigo = m_lblNombre->text();
    if (codigo.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay seleccionado ninguna explotación"));
        return 0;
    }
    if (m_lvwParcelas->topLevelItemCount() == 0) {
        QString texto = QStringLiteral("No hay parcelas asociadas a este cuaderno");
        if (NoCultivoActual == 10)
            texto += QStringLiteral(" de ") + m_cmbCiclo->currentText();
        Mensajes::MsgBox(texto);
        return 0;
    }
    // The selector starts at index 0 for cycle 1, hence the plus one. The question is asked only
    // when the check gives a positive result.
    if (CompruebaCodParcCE(*BD, codigo, m_anio, short(m_cmbCiclo->currentIndex() + 1)) > 0) {
        if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("ANOMALIACE1")) + QLatin1Char('\r')
                                 + LeeLiteral(QStringLiteral("SIoNO1")),
                             Mensajes::vbQuestion | Mensajes::vbYesNo)
            != Mensajes::vbYes) {
            close();
            return 7;
        }
    }
    return 6;
}

void frmCuadernExp::creaRegistrosNoAplica()
{
    // Keeps the limits of the period in m_diaIni and m_diaFin, then hands over the parcels as they
    // stand in the list, so muestraParcelas must have filled it for this notebook and cycle. Only
    // the column texts are copied, in column order; the row key is left out.
    CompruebaPeriodo(m_dtp[1]->date(), m_dtp[2]->date(), m_diaIni, m_diaFin);
    QList<FilaVista> filas;
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvwParcelas->topLevelItem(i);
        FilaVista f;
        for (int c = 0; c < m_lvwParcelas->columnCount(); ++c)
            f.textos << it->text(c);
        filas << f;
    }
    CreaRegistrosNoAplica(*BD, filas, FechaNoAplicaCE(m_dtp[1]->date(), m_dtp[2]->date(), m_anio), m_anio);
}

void frmCuadernExp::opcionesImpresion()
{
    QApplication::processEvents();
    if (compruebaCuaderno() != 6)
        return;
    // The order matters: opening the panel sets the default period, and creaRegistrosNoAplica
    // takes its dates from those fields.
    muestraOpciones(QStringLiteral("Imp"));
    creaRegistrosNoAplica();
}

void frmCuadernExp::vistaPrevia()
{
    QApplication::processEvents();
    if (compruebaCuaderno() != 6)
        return;
    muestraOpciones(QStringLiteral("Prev"));
    creaRegistrosNoAplica();
}

OpcionesFichasCE frmCuadernExp::opcionesFichas(const QString &Modo) const
{
    // Takes a snapshot of the notebook, period, units and sheets, so that the printing code does
    // not have to look at the widgets. Print and document modes differ from the preview only in
    // how the sheets are chosen.
    OpcionesFichasCE op;
    op.Modo = Modo;
    op.Cuaderno = m_lblNombre->text();
    op.Campania = m_anio;
    op.Ciclo = short(m_cmbCiclo->currentIndex() + 1);
    // LeeCuaderno fills several values, of which only the holder and, through d9, the tax number
    // are kept; the others are just places to receive the rest.
    QString d4, d5, d6, d7;
    QVariant d9;
    LeeCuaderno(*BD, op.Cuaderno, op.Titular, d4, d5, d6, d7, d9);
    op.CifNif = d9.toString();
    op.Desde = m_dtp[1]->date();
    op.Hasta = m_dtp[2]->date();
    op.RiegoLitros = RiegoEnLitros();
    op.Logo = logo();
    if (Modo == QLatin1String("Prev")) {
        // The first three sheets are previewed as one, so index 0, 1 or 2 gives all three codes,
        // while index 5 gives only the sixth. If no entry matches, the list stays empty.
        const int i = int(m_codigosFichas.indexOf(FichaPrevia()));
        if (i >= 0 && i <= 2)
            op.Fichas = m_codigosFichas.mid(0, 3);
        else if (i > 2)
            op.Fichas = {m_codigosFichas.at(i)};
    } else {
        // With all sheets selected the full list of codes is taken without looking at the boxes.
        op.Fichas = m_optSelFicha[1]->isChecked() ? FichasElegidas() : m_codigosFichas;
    }
    return op;
}

QImage frmCuadernExp::logo() const
{
    // m_logo has two special values: a dash stands for the built-in integrated-production logo and
    // X for no logo, which gives a null image. Any other text is taken as a file path, and a file
    // that cannot be loaded also gives a null image.
    if (m_logo == QLatin1String("-"))
        return LogoProduccionIntegrada();
    if (m_logo != QLatin1String("X"))
        return QImage(m_logo);
    return QImage();
}

DatosPortadaCE frmCuadernExp::datosPortada() const
{
    // Copies what the window shows, so the cover reflects the panel and not a fresh read from the
    // database. hayCuadernoPortada therefore saves a pending edit before the cover is made.
    DatosPortadaCE d;
    d.Titulo = m_lblCEGI->text();
    d.Orden = m_txtOrden->text();
    d.Cuaderno = m_lblNombre->text();
    d.Campania = m_cmbAnios->currentText();
    d.Anio = m_anio;
    for (int i = 1; i <= 12; ++i)
        d.Datos[size_t(i)] = m_txtDato[size_t(i)]->text();
    d.RegEpa = m_lblREGEPA->text();
    d.Tolmi = m_lblTOLMI->text();
    d.Logo = logo();
    // The logo as the window shows it, 15 twips to a pixel.
    d.TamanoLogo = QSizeF(m_imgLogoPI->width() * 15.0, m_imgLogoPI->height() * 15.0);
    // One pair per parcel, taken from the crop name and crop number columns; parcels with the same
    // crop give repeated pairs.
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvwParcelas->topLevelItem(i);
        d.Cultivos.append({it->text(7), it->text(8)});
    }
    return d;
}

ParteSalidaCE frmCuadernExp::partePortada() const
{
    // The panel data are copied into the returned function when it is created, so it can run later
    // whatever happens to the boxes. The connection is held only as a pointer and has to stay open
    // until then.
    return [bd = BD, datos = datosPortada()](SalidaCE &s) {
        ImprimePortadaCE(*bd, s, datos);
        return true;
    };
}

bool frmCuadernExp::hayCuadernoPortada()
{
    if (m_lblNombre->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay seleccionada ninguna explotación"));
        return false;
    }
    // The cover shows what the panel holds: an edit in progress is saved
    // first, and a cover of data that could not be saved is not printed.
    return !m_editando || guardaDatos();
}

void frmCuadernExp::imprimePortada()
{
    if (hayCuadernoPortada())
        SacaPaginasCE(this, QStringLiteral("Imp"), m_lblNombre->text(), {partePortada()});
}

void frmCuadernExp::previaPortada()
{
    if (!hayCuadernoPortada())
        return;
    VistaCE vista;
    if (!SacaPaginasCE(this, QStringLiteral("Prev"), m_lblNombre->text(), {partePortada()}, &vista))
        return;
    // From the print-options panel the preview goes back to it.
    m_portadaSobrePanel = m_derecha->currentWidget() != m_fraFicha;
    // Marks the preview as a single cover, which makes pasaPagina ignore the buttons and the page
    // keys, and tells cierraPrevia where to return.
    m_vistaPortada = true;
    // This brings the options panel to the front, so the page in view had to be noted beforehand,
    // and muestraVista has to come after it to put the preview on top.
    muestraMenus(false);
    m_trazosPrevia = vista.Trazos;
    m_txtPag->clear();
    for (QPushButton *b : m_cmdPagina)
        b->setEnabled(false);
    muestraVista(vista.Imagen);
}

void frmCuadernExp::muestraVista(const QImage &pagina)
{
    // The page is kept at full size and only a reduced copy goes to the label. The preview is
    // brought forward before its width is measured.
    m_imagenPrevia = pagina;
    m_derecha->setCurrentWidget(m_fraPrevia);
    // The whole width of the page in the preview's width.
    const int ancho = std::max(200, m_scrollPrevia->viewport()->width() - 4);
    // A viewport 804 pixels wide shows the page at 800, and one narrower than 204 still gets 200.
    // The height follows in proportion.
    m_pctPrev->setPixmap(QPixmap::fromImage(pagina.scaledToWidth(ancho, Qt::SmoothTransformation)));
}

void frmCuadernExp::imprimeFichas()
{
    sacaFichas(QStringLiteral("Imp"));
}

void frmCuadernExp::documentoFichas()
{
    sacaFichas(QStringLiteral("Doc"));
}

bool frmCuadernExp::periodoValido()
{
    // A period that ends before it starts prints nothing: the check says why.
    int desde = 0, hasta = 0;
    // The two day numbers are only needed to make the call; the ones that are kept are set in
    // creaRegistrosNoAplica.
    return CompruebaPeriodo(m_dtp[1]->date(), m_dtp[2]->date(), desde, hasta);
}

void frmCuadernExp::sacaFichas(const QString &Modo)
{
    // Printing and document output share this path. The output is a list of parts run over the
    // same job, with the cover first if it is wanted and the sheets after it, and nothing is
    // started for a period that does not pass the check.
    m_cmdDummy->setFocus();
    if (!periodoValido())
        return;
    QList<ParteSalidaCE> partes;
    if (m_chkPortada->isChecked())
        partes << partePortada();
    // The options are read now and stored in the function, while the sheets are drawn later, when
    // SacaPaginasCE calls it. The part reports success only if the printing reached its end.
    partes << [this, op = opcionesFichas(Modo)](SalidaCE &s) {
        ImpresionFichasCE impresion(*BD, s, op);
        impresion.AlTitulo = [this](const QString &t) { setWindowTitle(t); };
        return impresion.ImprimeFichasCE() == ImpresionFichasCE::Terminada;
    };
    // The sheets change the window title as they are drawn, so the title is saved here and
    // restored whether or not the output was completed.
    const QString caption = windowTitle();
    const bool hecho = SacaPaginasCE(this, Modo, m_lblNombre->text(), partes);
    setWindowTitle(caption);
    // The panel closes only after a completed output; otherwise it stays open with the dates and
    // marks as the user left them.
    if (hecho)
        cierraOpciones();
}

void frmCuadernExp::muestraPrevia()
{
    m_cmdDummy->setFocus();
    if (!periodoValido())
        return;
    // A new preview starts at page 1, with 0 for no page shown yet; dibujaPrevia then stores the
    // page really drawn.
    m_paginaPedida = 1;
    m_paginaMostrada = 0;
    dibujaPrevia();
}

void frmCuadernExp::keyPressEvent(QKeyEvent *e)
{
    // The keys are taken over only while the preview is in front; elsewhere they keep their usual
    // meaning in the dialog.
    if (m_derecha->currentWidget() == m_fraPrevia && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        pasaPagina(e->key() == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCuadernExp::pasaPagina(int paso)
{
    m_cmdDummy->setFocus();
    if (m_vistaPortada)
        return;
    // Steps only within the sheet. With three pages, going forward from page 3 does nothing, while
    // going back from page 2 asks for page 1.
    if ((paso > 0 && m_paginaMostrada < m_paginasFicha) || (paso < 0 && m_paginaMostrada > 1)) {
        m_paginaPedida = short(m_paginaMostrada + paso);
        dibujaPrevia();
    }
}

void frmCuadernExp::dibujaPrevia()
{
    // Each page is obtained by running the sheet again with the wanted page number. The result
    // starts as stopped, so if the function below is not called at all the preview is closed as
    // for an interrupted run.
    ImpresionFichasCE::Final final = ImpresionFichasCE::Detenida;
    short pedida = m_paginaPedida;
    // Capturing by reference works because SacaPaginasCE is called while these local variables
    // still exist. The function writes its outcome, the page reached and the page total back for
    // the steps that follow.
    const ParteSalidaCE hoja = [&](SalidaCE &s) {
        ImpresionFichasCE impresion(*BD, s, opcionesFichas(QStringLiteral("Prev")));
        impresion.PaginaPedida = m_paginaPedida;
        impresion.AlTitulo = [this](const QString &t) { setWindowTitle(t); };
        final = impresion.ImprimeFichasCE();
        pedida = impresion.PaginaPedida;
        m_paginaMostrada = impresion.PaginaMostrada;
        m_paginasFicha = impresion.PaginasFicha;
        m_txtPag->setText(impresion.TextoPagina);
        return final == ImpresionFichasCE::Terminada;
    };
    VistaCE vista;
    SacaPaginasCE(this, QStringLiteral("Prev"), m_lblNombre->text(), {hoja}, &vista);
    m_trazosPrevia = vista.Trazos;
    // Without a finished run there is no page to show, so the viewer is closed if it was open.
    if (final != ImpresionFichasCE::Terminada) {
        cierraPrevia();
        return;
    }
    // A page that is not there shows the last one.
    if (pedida != m_paginaPedida) {
        // If page 5 was asked for and the run came back with 3, page 3 is drawn by calling the
        // method once more. The repetition ends when a run leaves the requested number unchanged.
        m_paginaPedida = pedida;
        dibujaPrevia();
        return;
    }
    // A cover shown earlier set this mark and disabled the page buttons, so both are put back for
    // a sheet.
    m_vistaPortada = false;
    for (QPushButton *b : m_cmdPagina)
        b->setEnabled(true);
    muestraVista(vista.Imagen);
}

void frmCuadernExp::cierraPrevia()
{
    // dibujaPrevia also calls this when the first page fails, before the viewer has been shown;
    // then the panel in front and the title are left alone.
    if (!m_fraPrevia->isVisible() && m_derecha->currentWidget() != m_fraPrevia)
        return;
    m_pctPrev->clear();
    // A cover opened straight from the data panel returns there with the menus restored. Sheets,
    // and covers opened from the options panel, go back to the options with their choices intact.
    if (m_vistaPortada && !m_portadaSobrePanel)
        muestraMenus(true);
    else
        m_derecha->setCurrentWidget(m_fraOpImp);
    m_vistaPortada = false;
    // The preview titled the window after its sheet: the window's own again.
    setWindowTitle(QStringLiteral("  ") + m_lblCEGI->text());
}
