#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Key filters of numeric and code text boxes.
//
// The functions work on one typed character (tecla) and the box's text
// before it (texto). A rejected key becomes QChar(0). Backspace (8), Enter
// (13) and Escape (27) always pass.

// Digits pass; "-" only when admiteNegativo and the box is empty; every
// other key is rejected.
void FiltraTeclaEntero(const QString &texto, QChar &tecla, bool admiteNegativo);

// As FiltraTeclaEntero, and "," or "." become sepDecimal while the box holds
// none yet (a second separator is rejected). The overload without it uses
// Globales::SepDecimal.
void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo,
                        const QString &sepDecimal);
void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo);

// Code boxes: the double quote is rejected (0), "." becomes ",", every other
// key its upper case ("a" gives "A", "ñ" "Ñ").
QChar FiltraTeclaMayus(QChar tecla);

// The same filters on a QLineEdit, applied to every key press that carries
// text, before the box sees it: a rejected key is swallowed, a changed key is
// inserted as changed. The filter is a child of the box and goes with it.
class FiltroTeclas : public QObject
{
    Q_OBJECT
public:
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
