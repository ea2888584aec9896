#pragma once

#include "core/filtrosteclas.h"

#include <QObject>
#include <QString>

class QLineEdit;

// The same filters on a QLineEdit, applied to every key press that carries
// text, before the box sees it: a rejected key is swallowed, a changed key is
// inserted as changed. The filter is a child of the box and goes with it.
class FiltroTeclas : public QObject
{
    Q_OBJECT
public:
    // In the order of ReglaTeclas.
    enum Tipo { Entero, Decimal, Mayus };

    // Installs a filter of the kind on caja and returns it. For Decimal
    // without sepDecimal the filter reads Globales::SepDecimal at each key.
    static FiltroTeclas *Instala(QLineEdit *caja, Tipo tipo, bool admiteNegativo = false,
                                 const QString &sepDecimal = QString());

    // What the box receives for one typed character: "" when the key is
    // rejected. This is the rule the installed filter applies.
    QString Filtra(const QString &texto, QChar tecla) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    FiltroTeclas(QLineEdit *caja, Tipo tipo, bool admiteNegativo, const QString &sepDecimal);

    Tipo m_tipo;
    bool m_admiteNegativo;
    QString m_sepDecimal;
};
