/*
 * Builds a fixed page that pairs a drawn picture with three notes: the marks "( *1 )" to "( *3 )"
 * under the logos in the picture are repeated in front of the notes below it. Everything is made
 * in the constructor, so Mostrar only has to run the modal loop.
 */
#include "frmacercade2.h"

#include "imagenescultivo.h"
#include "introcultivos.h"

#include "core/cultivoactual.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

frmAcercaDe2::frmAcercaDe2(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral("Colaboración en la ayuda del cultivo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 420);

    auto *cabecera = new QLabel(TextoCredito(QStringLiteral("Colabora2Cabecera"),
                                             QStringLiteral("Han colaborado en la ayuda del cultivo:")),
                                this);
    QFont negrita = font();
    negrita.setBold(true);
    cabecera->setFont(negrita);
    cabecera->setGeometry(14, 10, 492, 22);

    auto *imagen = new QLabel(this);
    imagen->setGeometry(14, 38, 492, 220);
    imagen->setFrameShape(QFrame::Box);
    // Two pixels smaller each way than the label, which leaves room for its box frame. A new
    // QImage holds undefined pixels until it is filled.
    QImage img(490, 218, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(246, 250, 240));
    {
        // The painter lives in its own block so that it has finished with img before the image is
        // turned into a pixmap.
        QPainter p(&img);
        // The logo is that of crop 3, whatever the current crop is.
        const QImage logo = ImagenCultivo(QStringLiteral("P") + ClaveCultivoN(3));
        for (int i = 0; i < 3; ++i)
            p.drawImage(QPoint(60 + i * 150, 70), logo);
        p.setPen(QColor(80, 80, 80));
        for (int i = 0; i < 3; ++i)
            p.drawText(QRect(30 + i * 150, 140, 124, 20), Qt::AlignCenter, QStringLiteral("( *%1 )").arg(i + 1));
    }
    imagen->setPixmap(QPixmap::fromImage(img));

    // The array counts from 0 and the marks and keys from 1: lblNota[0] shows "( *1 ) " and the
    // text of "Colabora2Nota1".
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QStringLiteral("( *%1 ) ").arg(i + 1)
                                 + TextoCredito(QStringLiteral("Colabora2Nota%1").arg(i + 1),
                                                QStringLiteral("Entidad colaboradora %1").arg(i + 1)),
                             this);
        l->setGeometry(14, 268 + i * 26, 492, 22);
        lblNota[size_t(i)] = l;
    }

    auto *cmdAceptar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdAceptar->setGeometry(406, 378, 100, 30);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { reject(); });
}

void frmAcercaDe2::Mostrar()
{
    exec();
}
