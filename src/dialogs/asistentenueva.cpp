/*
 * Holds the wizard's rules as functions without state: year arithmetic, the campaign note and the
 * entry checks. EsGirasol is the one test for the species whose sowing year and campaign differ,
 * and both directions of the conversion use it. CompruebaEntradaNueva names the first missing
 * entry and MensajeFaltaNueva turns that result into the warning.
 */
#include "asistentenueva.h"

#include "core/diascampania.h"
#include "core/literales.h"

#include <algorithm>

bool EsGirasol(const QString &Especie)
{
    return Especie.trimmed().compare(QLatin1String("Girasol"), Qt::CaseInsensitive) == 0;
}

short CampaniaDeSiembra(short AnioSiembra, const QString &Especie)
{
    // Sunflower sown in 2018 belongs to campaign 2017; other species keep 2018.
    return EsGirasol(Especie) ? short(AnioSiembra - 1) : AnioSiembra;
}

QStringList AniosSiembra(short AnioHoy)
{
    QStringList r;
    // With AnioHoy 2015 the list still runs from 2000 to 2017, 18 years.
    for (int a = 2000; a <= std::max<int>(AnioHoy, 2017); ++a)
        r << QString::number(a);
    return r;
}

short CampaniaAnterior(short Anio)
{
    // 1902 gives 1901, and 1901 stays. A year already below the limit is returned unchanged, not
    // raised to it.
    return Anio < 1902 ? Anio : short(Anio - 1);
}

short CampaniaSiguiente(short Anio)
{
    return Anio > 9998 ? Anio : short(Anio + 1);
}

QString NotaCampania(short Cultivo, const QString &Especie, short Campania, const QString &TextoCampania)
{
    if (Cultivo == 8)
        return QStringLiteral("Campaña azucarera: ") + EtiquetaCampania(QString::number(Campania + 1));
    if (Cultivo != 19)
        return QString();
    const QString especie = Especie.trimmed();
    if (especie.isEmpty())
        return QStringLiteral("Seleccionar el cultivo");
    QString nombre = especie;
    if (EsGirasol(especie))
        nombre = QStringLiteral("Girasol");
    else if (especie.compare(QLatin1String("Colza"), Qt::CaseInsensitive) == 0)
        nombre = QStringLiteral("Colza");
    // The inverse of CampaniaDeSiembra: campaign 2017 shows sowing year 2018 for sunflower and
    // 2017 for the rest.
    const int siembra = EsGirasol(especie) ? Campania + 1 : Campania;
    return QStringLiteral("Siebras ") + nombre + QLatin1Char(' ') + QString::number(siembra)
           + QStringLiteral(" campaña: ") + TextoCampania + QLatin1Char(' ');
}

FaltaNueva CompruebaEntradaNueva(const EntradaNueva &e)
{
    // The order of the checks decides which warning comes first when several entries are missing.
    // The crop is checked before the mode because a new campaign needs it too; the remaining
    // entries are required only outside mode 2.
    if (e.PideCultivo && e.Cultivo.trimmed().isEmpty())
        return FaltaNueva::Cultivo;
    if (e.Modo == 2)
        return FaltaNueva::Nada;
    if (e.Titular.trimmed().isEmpty())
        return FaltaNueva::Titular;
    if (!e.ConProvincia)
        return FaltaNueva::Provincia;
    if (!e.ConMunicipio)
        return FaltaNueva::Municipio;
    if (e.Identificacion.trimmed().isEmpty())
        return FaltaNueva::Identificacion;
    if (e.Codigo.trimmed().isEmpty())
        return FaltaNueva::Codigo;
    return FaltaNueva::Nada;
}

QString MensajeFaltaNueva(FaltaNueva f)
{
    switch (f) {
    case FaltaNueva::Nada: return QString();
    case FaltaNueva::Cultivo: return QStringLiteral("Debe seleccionar el cultivo");
    case FaltaNueva::Titular: return QStringLiteral("Debe seleccionar el Titular");
    case FaltaNueva::Provincia: return QStringLiteral("Debe seleccionar la Provincia");
    case FaltaNueva::Municipio: return QStringLiteral("Debe seleccionar el Municipio");
    case FaltaNueva::Identificacion: return LeeLiteral(QStringLiteral("PARNEW06"));
    case FaltaNueva::Codigo: return LeeLiteral(QStringLiteral("PARNEW07"));
    }
    // Reached only by a value outside the enumeration, since each named one returns above.
    return QString();
}
