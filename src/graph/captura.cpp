#include "captura.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
    if (AreaCliente) {
        const QRect dentro = pedida & Ventana->rect();
        if (!dentro.isEmpty())
            p.drawPixmap(dentro.topLeft() - pedida.topLeft(), Ventana->grab(dentro));
        return foto;
    }
    // The frame comes from the screen; without one (an offscreen platform)
    // the client area is drawn at its place inside the frame.
    const QRect marco = Ventana->frameGeometry();
    const QPoint cliente = Ventana->geometry().topLeft() - marco.topLeft();
    QPixmap pantalla;
    if (QScreen *s = Ventana->screen())
        pantalla = s->grabWindow(0, marco.x() + Izquierda, marco.y() + Arriba, Ancho, Alto);
    if (!pantalla.isNull() && Ventana->isVisible())
        p.drawPixmap(0, 0, pantalla);
    else
        p.drawPixmap(cliente.x() - Izquierda, cliente.y() - Arriba, Ventana->grab());
    return foto;
}
