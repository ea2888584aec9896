#pragma once

#include <QObject>
#include <QStringList>

// Answers the program's password dialog each time it opens, as a user
// would: types the next answer (in both boxes when it asks twice) and
// accepts, or cancels when the answer is empty; when none is left it gives
// porDefecto ("" cancels). Records the mode of each request ("ESTABLECER",
// "SOLICITAR", "ELIMINAR").
class RespuestaClave : public QObject
{
public:
    RespuestaClave();
    ~RespuestaClave() override;

    QStringList respuestas;
    QString porDefecto;
    QStringList modos;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
