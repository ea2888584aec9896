#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

FiltroTeclas::FiltroTeclas(QLineEdit *caja, Tipo tipo, bool admiteNegativo,
                           const QString &sepDecimal)
    : QObject(caja), m_tipo(tipo), m_admiteNegativo(admiteNegativo), m_sepDecimal(sepDecimal)
{
}

FiltroTeclas *FiltroTeclas::Instala(QLineEdit *caja, Tipo tipo, bool admiteNegativo,
                                    const QString &sepDecimal)
{
    auto *filtro = new FiltroTeclas(caja, tipo, admiteNegativo, sepDecimal);
    caja->installEventFilter(filtro);
    return filtro;
}

QString FiltroTeclas::Filtra(const QString &texto, QChar tecla) const
{
    return FiltraTecla(ReglaTeclas(m_tipo), texto, tecla, m_admiteNegativo, m_sepDecimal);
}

bool FiltroTeclas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto *caja = qobject_cast<QLineEdit *>(objeto);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    const QString texto = tecla->text();
    // Keys that type no character (arrows, Delete, Tab moving the focus)
    // reach the box as they are.
    if (!caja || texto.size() != 1 || texto.at(0).unicode() == 0 || texto.at(0).unicode() == 9
        || texto.at(0).unicode() == 127)
        return QObject::eventFilter(objeto, evento);
    const QString recibe = Filtra(caja->text(), texto.at(0));
    if (recibe == texto)
        return false;
    if (!recibe.isEmpty())
        caja->insert(recibe);
    return true;
}

TecleoFecha::TecleoFecha(QDateTimeEdit *caja) : QObject(caja), m_caja(caja)
{
    caja->installEventFilter(this);
}

TecleoFecha *TecleoFecha::Instala(QDateTimeEdit *caja)
{
    return new TecleoFecha(caja);
}

bool FechaTecleada(const QString &Tecleo, const QDate &Base, QDate &Fecha, int Desde)
{
    const QStringList partes = Tecleo.split(QLatin1Char('/'));
    if (Desde < 0 || partes.size() > 3 - Desde || partes.at(0).isEmpty())
        return false;
    const int maximo[3] = {2, 2, 4};
    int valor[3] = {Base.day(), Base.month(), Base.year()};
    for (qsizetype j = 0; j < partes.size(); ++j) {
        const qsizetype i = Desde + j;
        const QString &p = partes.at(j);
        if (p.size() > maximo[i])
            return false;
        // A part being typed ("0", the first digits of a year) leaves the
        // date shown as it was.
        const int n = p.toInt();
        if (i < 2 && n > 0)
            valor[i] = n;
        else if (i == 2 && p.size() == 4)
            valor[i] = n;
        else if (i == 2 && p.size() == 2)
            valor[i] = 2000 + n;
    }
    Fecha = QDate(valor[2], valor[1], valor[0]);
    return Fecha.isValid();
}

namespace {

// The part of a day/month/year box that holds position pos of its text.
int parteEn(const QDateTimeEdit *caja, const QString &texto, int pos)
{
    int separadores = 0;
    for (int i = 0; i < pos && i < texto.size(); ++i)
        if (!texto.at(i).isDigit())
            ++separadores;
    switch (caja->sectionAt(qMin(separadores, caja->sectionCount() - 1))) {
    case QDateTimeEdit::MonthSection:
        return 1;
    case QDateTimeEdit::YearSection:
        return 2;
    default:
        return 0;
    }
}

} // namespace

bool TecleoFecha::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_caja)
        return QObject::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut || evento->type() == QEvent::MouseButtonPress) {
        m_activo = false;
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
        // Tab leaves the box, as in any other field; the arrows move between
        // its parts. Qt would step through the parts first.
        const bool atras = tecla->key() == Qt::Key_Backtab || (tecla->modifiers() & Qt::ShiftModifier);
        m_activo = false;
        m_caja->setCurrentSectionIndex(atras ? 0 : m_caja->sectionCount() - 1);
        return false;
    }
    const QString texto = tecla->text();
    const bool cifra = texto.size() == 1 && texto.at(0).isDigit();
    const bool barra = texto == QLatin1String("/") || texto == QLatin1String("-") || texto == QLatin1String(".");
    if (!m_activo) {
        const auto *linea = m_caja->findChild<QLineEdit *>();
        if (!cifra || !linea)
            return false;
        m_activo = true;
        m_desde = parteEn(m_caja, linea->text(),
                          linea->hasSelectedText() ? linea->selectionStart() : linea->cursorPosition());
        m_base = m_caja->date();
        m_tecleo.clear();
    }
    if (tecla->key() == Qt::Key_Backspace) {
        m_tecleo.chop(1);
        QDate d;
        if (!m_tecleo.isEmpty() && FechaTecleada(m_tecleo, m_base, d, m_desde))
            m_caja->setDate(d);
        return true;
    }
    if (!cifra && !barra) {
        m_activo = false;
        return false;
    }
    const QString nuevo = m_tecleo + (barra ? QStringLiteral("/") : texto);
    const auto admite = [this](const QDate &d) { return d >= m_caja->minimumDate() && d <= m_caja->maximumDate(); };
    QDate d;
    if (!FechaTecleada(nuevo, m_base, d, m_desde) || !admite(d)) {
        // Begun past the day, the typing may be a whole date: from there on
        // it is read from the day.
        if (m_desde == 0 || !FechaTecleada(nuevo, m_base, d, 0) || !admite(d)) {
            // Not a date: the key is refused where the user sees it.
            QApplication::beep();
            return true;
        }
        m_desde = 0;
    }
    m_tecleo = nuevo;
    m_caja->setDate(d);
    return true;
}
