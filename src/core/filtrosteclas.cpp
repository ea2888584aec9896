#include "core/filtrosteclas.h"

#include "constantes.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool pasaSiempre(QChar c)
{
    return c.unicode() == 8 || c.unicode() == 13 || c.unicode() == 27;
}

} // namespace

void FiltraTeclaEntero(const QString &texto, QChar &tecla, bool admiteNegativo)
{
    if (esDigito(tecla) || pasaSiempre(tecla))
        return;
    if (tecla == QLatin1Char('-') && admiteNegativo && texto.isEmpty())
        return;
    tecla = QChar(0);
}

void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo,
                        const QString &sepDecimal)
{
    if (tecla == QLatin1Char(',') || tecla == QLatin1Char('.')) {
        if (!sepDecimal.isEmpty() && !texto.contains(sepDecimal))
            tecla = sepDecimal.at(0);
        else
            tecla = QChar(0);
        return;
    }
    FiltraTeclaEntero(texto, tecla, admiteNegativo);
}

void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo)
{
    FiltraTeclaDecimal(texto, tecla, admiteNegativo, Globales::SepDecimal);
}

QChar FiltraTeclaMayus(QChar tecla)
{
    if (tecla == QLatin1Char('"'))
        return QChar(0);
    if (tecla == QLatin1Char('.'))
        return QLatin1Char(',');
    return tecla.toUpper();
}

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
    switch (m_tipo) {
    case Entero:
        FiltraTeclaEntero(texto, tecla, m_admiteNegativo);
        break;
    case Decimal:
        FiltraTeclaDecimal(texto, tecla, m_admiteNegativo,
                           m_sepDecimal.isEmpty() ? Globales::SepDecimal : m_sepDecimal);
        break;
    case Mayus:
        tecla = FiltraTeclaMayus(tecla);
        break;
    }
    return tecla.isNull() ? QString() : QString(tecla);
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
