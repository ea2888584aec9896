#pragma once

#include "core/filtrosteclas.h"

#include <QDate>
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

class QDateTimeEdit;

// A date typed in the form day/month/year, whole or in part ("15", "15/10",
// "15/10/2023", "15/10/23"), its first part the day (Desde 0), the month (1)
// or the year (2): the parts not typed, and a year being typed, keep those
// of Base. False when the text is no date.
bool FechaTecleada(const QString &Tecleo, const QDate &Base, QDate &Fecha, int Desde = 0);

// A date box that takes a date typed whole or in part: a digit starts the
// typing at the part (day, month, year) where the caret or the selection
// starts, and "/", "-" or "." moves on to the next part; typing that reads
// as a date only from the day ("15/11/2023" begun on the month) gives that
// date. The box shows the date at each key; a key that would make no date,
// or one outside the box's limits, is refused with a beep. Any other key, a
// click or leaving the box ends the typing.
class TecleoFecha : public QObject
{
    Q_OBJECT
public:
    static TecleoFecha *Instala(QDateTimeEdit *caja);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    explicit TecleoFecha(QDateTimeEdit *caja);
    QDateTimeEdit *m_caja;
    bool m_activo = false;
    int m_desde = 0;
    QDate m_base;
    QString m_tecleo;
};
