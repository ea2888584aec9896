#include "core/filtrosteclas_ventanas.h"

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
