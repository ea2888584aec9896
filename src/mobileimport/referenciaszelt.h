#pragma once

#include <QHash>
#include <QString>

// The names and codes the reading of a mobile export file looks up in the
// common auxiliary database (BDCmn): provinces, municipalities, the
// certification bodies and the apps' crop codes. Each answer is kept, so a
// long file asks each code once. "" when nothing matches or the table
// cannot be read.
class ReferenciasZELT
{
public:
    QString Provincia(const QString &CodProvincia);
    QString ComunidadAutonoma(const QString &CodProvincia);
    QString Termino(const QString &CodProvincia, const QString &CodTermino);
    QString EmpresaCertificacion(const QString &Codigo);
    // CODPARVEL and CULTIVO of the crop row of an app's crop code.
    QString NumeroCultivoApp(const QString &CodZELT);
    QString NombreCultivoApp(const QString &CodZELT);
    // CODPARVEL of the last crop row of that name.
    QString NumeroCultivoNombre(const QString &Cultivo);

private:
    QString busca(const QString &tabla, const QString &clave, const QString &valor, const QString &clave2,
                  const QString &valor2, const QString &resultado);

    QHash<QString, QString> m_cache;
};
