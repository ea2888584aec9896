/*
 * Groups the enclosures into parcels in two passes. The first opens a parcel or adds the
 * enclosure's position to one already open, the second sums surfaces through those positions.
 * Recintos must therefore be in its final order beforehand, since a later sort would leave the
 * positions pointing at other enclosures.
 */
#include "parcelaszelt.h"

#include "referenciaszelt.h"

#include "core/numeros.h"

#include <QHash>

void GeneraParcelasZELT(ModeloZELT &modelo, bool ModoVADAD, short Cultivo, ReferenciasZELT &Referencias)
{
    modelo.Parcelas.clear();
    // Two producers, or two crops, may give their parcels the same code:
    // each keeps its own parcel.
    QHash<QString, int> porCodigo;
    for (int i = 0; i < modelo.Recintos.size(); ++i) {
        const RecintoZELT &r = modelo.Recintos[i];
        // The tabs keep neighbouring fields apart, so "1" with "23" and "12" with "3" give
        // different keys.
        const QString clave = r.CodProductor + QLatin1Char('\t') + r.Especie + QLatin1Char('\t') + r.CodigoParcela;
        const auto hay = porCodigo.constFind(clave);
        if (hay != porCodigo.constEnd()) {
            modelo.Parcelas[*hay].Recintos << i;
            continue;
        }
        ParcelaZELT p;
        p.Clave = QStringLiteral("K") + QString::number(i + 1);
        p.Productor = r.Productor;
        p.NumOrden = r.NumOrden;
        p.Identificacion = r.Identificacion;
        p.Provincia = r.Provincia;
        p.Municipio = r.Municipio;
        p.CodigoParcela = r.CodigoParcela;
        p.Tecnico = r.Tecnico;
        p.UHC = r.UHC;
        p.Cultivo = r.Especie;
        p.CodST = r.CodST;
        p.CodProductor = r.CodProductor;
        p.NumeroCultivo = ModoVADAD ? QString::number(Cultivo) : Referencias.NumeroCultivoNombre(r.Especie);
        bool numerico = false;
        const int n = p.NumeroCultivo.toInt(&numerico);
        // The text "10" gives picture 11. A failed conversion also leaves n at 0, so numerico is
        // what stops a parcel without a number from matching crop 0 below.
        if (numerico && n >= 0)
            p.Icono = n + 1;
        p.Importar = numerico && n == Cultivo;
        if (p.NumeroCultivo == QLatin1String("10")) {
            p.Ciclo1 = r.Ciclo1.trimmed();
            p.Ciclo2 = r.Ciclo2.trimmed();
            p.Ciclo3 = r.Ciclo3.trimmed();
        }
        p.Recintos << i;
        porCodigo.insert(clave, int(modelo.Parcelas.size()));
        modelo.Parcelas.append(p);
    }
    for (ParcelaZELT &p : modelo.Parcelas) {
        double total = 0;
        for (int i : p.Recintos)
            total += modelo.Recintos[i].Superficie;
        p.Superficie = total;
        // Rounding touches the text alone; Superficie keeps the full sum.
        p.TextoSuperficie = total > 0 ? TextoNumero(RedondeaPar(total, 4)) : QString();
    }
}
