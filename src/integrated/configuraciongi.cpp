/*
 * Keeps the crop settings that the integrated-management set-up needs, read and written as text in
 * the section of the crop given. The private templates convert the values, and the public
 * functions pair them with one setting; the proposal combines several settings with a check that
 * the file exists.
 */
#include "configuraciongi.h"

#include "core/archivos.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"

#include "platform/ajustes.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Text that cannot be converted gives the default, just as a missing key does.
template<typename T>
T lee(const Ajuste<T> &ajuste, short n, const T &porDefecto = T())
{
    const QString texto = Ajustes::GetSetting(Ajustes::Programa(), ClaveCultivoN(n), ajuste.Clave(),
                                              TextoAjuste<T>::Escribe(porDefecto));
    T valor;
    return TextoAjuste<T>::Lee(texto, valor) ? valor : porDefecto;
}

template<typename T>
void guarda(const Ajuste<T> &ajuste, short n, const T &valor)
{
    Ajustes::SaveSetting(Ajustes::Programa(), ClaveCultivoN(n), ajuste.Clave(), TextoAjuste<T>::Escribe(valor));
}

// Slashes are changed on a copy for the check only, so callers return the path as it was stored.
bool existe(const QString &ruta)
{
    return !ruta.isEmpty() && QFileInfo(QString(ruta).replace(u'\\', u'/')).isFile();
}

} // namespace

QString CarpetaBDCultivo(short NoCultivo)
{
    return lee(AjustesParvel::BDLocate, NoCultivo);
}

void GuardaCarpetaBDCultivo(short NoCultivo, const QString &Carpeta)
{
    guarda(AjustesParvel::BDLocate, NoCultivo, Carpeta);
}

QString RutaBDMultiCultivo(short NoCultivo)
{
    return lee(AjustesParvel::BDPathMultiC, NoCultivo);
}

void GuardaRutaBDMultiCultivo(short NoCultivo, const QString &Ruta)
{
    guarda(AjustesParvel::BDPathMultiC, NoCultivo, Ruta);
}

QString PropuestaBDCultivo(short NoCultivo, const QString &Carpeta)
{
    // With a remembered file the other sources are not tried: if that file is gone, nothing is
    // proposed.
    if (lee(AjustesParvel::BDRemind, NoCultivo, false)) {
        const QString recordada = lee(AjustesParvel::BDPathLocate, NoCultivo);
        return existe(recordada) ? recordada : QString();
    }
    const QString ultima = lee(AjustesParvel::LastBDPath, NoCultivo);
    if (existe(ultima))
        return ultima;
    const QString unica = FicheroUnicoExt(Carpeta, QStringLiteral("mdb"));
    if (unica.isEmpty())
        return QString();
    QString carpeta = Carpeta;
    if (!carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\'))
        carpeta += QLatin1Char('/');
    return carpeta + unica;
}
