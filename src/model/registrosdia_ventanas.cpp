/*
 * Fetches the incidence text for a parcel and day and repaints a label so that its text and
 * background change together.
 */
#include "registrosdia_ventanas.h"

#include <QApplication>
#include <QLabel>

void MuestraIncidencias(BDatos &BD, QLabel *Etiqueta, const QString &CodProv, const QString &CodTerm,
                        short Campania, const QString &CodParc, int DiaJes)
{
    const QString texto = TextoIncidencias(BD, CodProv, CodTerm, Campania, CodParc, DiaJes);
    QPalette paleta = Etiqueta->palette();
    paleta.setColor(QPalette::Window,
                    texto.isEmpty() ? QApplication::palette().color(QPalette::Button) : QColor(224, 224, 224));
    // Without auto-fill the label would not paint its Window colour.
    Etiqueta->setAutoFillBackground(true);
    Etiqueta->setPalette(paleta);
    Etiqueta->setText(texto);
}
