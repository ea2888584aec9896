/*
 * Looks for a calculator among a fixed list of desktop programs and starts it detached, so that it
 * outlives this program.
 */
#include "calculadora.h"

#include "platform/mensajes.h"

#include <QProcess>
#include <QStandardPaths>

QStringList Calculadoras()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc")};
}

QString ProgramaCalculadora()
{
    // The list order is the preference: with kcalc and xcalc both installed, kcalc is chosen.
    for (const QString &p : Calculadoras()) {
        const QString ruta = QStandardPaths::findExecutable(p);
        if (!ruta.isEmpty())
            return ruta;
    }
    return QString();
}

void AbreCalculadora()
{
    const QString programa = ProgramaCalculadora();
    if (programa.isEmpty() || !QProcess::startDetached(programa, {}))
        Mensajes::MsgBox(QStringLiteral("No se encuentra la calculadora del escritorio (")
                             + Calculadoras().join(QStringLiteral(", ")) + QStringLiteral(")"),
                         Mensajes::vbExclamation);
}
