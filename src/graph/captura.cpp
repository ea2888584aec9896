#include "captura.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

QImage CapturaFormulario(QWidget *Ventana)
{
    if (!Ventana)
        return {};
    QApplication::processEvents();
    return CapturaVentana(Ventana, true, 0, 0, Ventana->width(), Ventana->height());
}

QImage CapturaVentana(QWidget *Ventana, bool AreaCliente, int Izquierda, int Arriba, int Ancho, int Alto)
{
    if (!Ventana || Ancho <= 0 || Alto <= 0)
        return {};
    QImage foto(Ancho, Alto, QImage::Format_RGB32);
    foto.fill(Qt::white);
    QPainter p(&foto);
    const QRect pedida(Izquierda, Arriba, Ancho, Alto);
    // The window is drawn into the picture, not copied from the screen, so
    // windows over it never show; the frame, drawn by the window manager,
    // stays blank.
    const QPoint cliente =
        AreaCliente ? QPoint() : Ventana->geometry().topLeft() - Ventana->frameGeometry().topLeft();
    const QRect dentro = pedida & Ventana->rect().translated(cliente);
    if (!dentro.isEmpty())
        p.drawPixmap(dentro.topLeft() - pedida.topLeft(), Ventana->grab(dentro.translated(-cliente)));
    return foto;
}
