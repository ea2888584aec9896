#include "ajustes.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

QString g_carpeta;

// QSettings reads "/" and "\" in a group or key as a level separator, so they
// (and the escape character itself) are written as %XX.
QString escapa(const QString &nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (QChar c : nombre) {
        if (c == u'%')
            r += QLatin1String("%25");
        else if (c == u'/')
            r += QLatin1String("%2F");
        else if (c == u'\\')
            r += QLatin1String("%5C");
        else
            r += c;
    }
    return r;
}

QString desescapa(const QString &nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (qsizetype i = 0; i < nombre.size(); ++i) {
        if (nombre.at(i) == u'%' && i + 2 < nombre.size()) {
            const QString cod = nombre.mid(i + 1, 2).toUpper();
            if (cod == QLatin1String("25") || cod == QLatin1String("2F") || cod == QLatin1String("5C")) {
                r += QChar(cod.toInt(nullptr, 16));
                i += 2;
                continue;
            }
        }
        r += nombre.at(i);
    }
    return r;
}

// The stored name among nombres that matches buscado: the exact one, else one
// equal but for case, else buscado escaped (a new entry).
QString nombreGuardado(const QStringList &nombres, const QString &buscado)
{
    const QString exacto = escapa(buscado);
    if (nombres.contains(exacto))
        return exacto;
    for (const QString &n : nombres) {
        if (desescapa(n).compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
    }
    return exacto;
}

QString texto(const QVariant &v)
{
    // A value another program wrote with bare commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

} // namespace

void Ajustes::FijaCarpeta(const QString &carpeta)
{
    g_carpeta = carpeta;
}

QString Ajustes::Carpeta()
{
    if (!g_carpeta.isEmpty())
        return g_carpeta;
    const QString env = qEnvironmentVariable("PARVEL_SETTINGS_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/Parvel");
}

QString Ajustes::Archivo(const QString &app)
{
    const QString nombre = app.isEmpty() ? QStringLiteral("Parvel") : app;
    const QByteArray seguro = QUrl::toPercentEncoding(nombre, QByteArray(), QByteArray("."));
    return QDir(Carpeta()).filePath(QString::fromLatin1(seguro) + QLatin1String(".ini"));
}

QString Ajustes::GetSetting(const QString &app, const QString &seccion, const QString &clave,
                            const QString &porDefecto)
{
    QSettings s(Archivo(app), QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo))
        return porDefecto;
    s.beginGroup(grupo);
    const QStringList claves = s.childKeys();
    const QString k = nombreGuardado(claves, clave);
    if (!claves.contains(k))
        return porDefecto;
    return texto(s.value(k));
}

void Ajustes::SaveSetting(const QString &app, const QString &seccion, const QString &clave,
                          const QString &valor)
{
    QDir().mkpath(Carpeta());
    QSettings s(Archivo(app), QSettings::IniFormat);
    s.beginGroup(nombreGuardado(s.childGroups(), seccion));
    s.setValue(nombreGuardado(s.childKeys(), clave), valor);
    s.endGroup();
    s.sync();
}

void Ajustes::DeleteSetting(const QString &app, const QString &seccion, const QString &clave)
{
    QSettings s(Archivo(app), QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo))
        return;
    if (clave.isEmpty()) {
        s.remove(grupo);
    } else {
        s.beginGroup(grupo);
        const QStringList claves = s.childKeys();
        const QString k = nombreGuardado(claves, clave);
        if (claves.contains(k))
            s.remove(k);
        s.endGroup();
    }
    s.sync();
}

QList<Ajustes::Par> Ajustes::GetAllSettings(const QString &app, const QString &seccion)
{
    QList<Par> r;
    QSettings s(Archivo(app), QSettings::IniFormat);
    const QStringList grupos = s.childGroups();
    const QString grupo = nombreGuardado(grupos, seccion);
    if (!grupos.contains(grupo))
        return r;
    s.beginGroup(grupo);
    const QStringList claves = s.childKeys();
    for (const QString &k : claves)
        r.append({desescapa(k), texto(s.value(k))});
    return r;
}
