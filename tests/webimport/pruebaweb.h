#pragma once

// The olive crop open, with the tests' own app crop and variety codes in its
// common database, and template files written by hand.

#include "cultivoprueba.h"

#include "core/cultivoactual.h"
#include "platform/mensajes.h"
#include "webimport/importacionweb.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QStringList>

class PruebaWeb : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        LlenaTablasCultivo();
        EnComun({QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Olivo de prueba', '02', 'TSTOLI')"),
                 QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Vid de prueba', '07', 'TSTVID')"),
                 QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Tomate de prueba', '10', 'TSTTOM')"),
                 QStringLiteral("INSERT INTO zVARIEDADES (CODPRODUCTO, CodVariedad, Variedad) VALUES ('TSTOLI', 'V1', 'Variedad uno')"),
                 QStringLiteral("INSERT INTO zVARIEDADES (CODPRODUCTO, CodVariedad, Variedad) VALUES ('TSTTOM', 'T1', 'Tomate uno')")});
        Mensajes::InstalaGuion();
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        EntornoCultivo::TearDown();
    }

    // The technician 11111111H in the agenda of bd.
    void TecnicoConocido()
    {
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, "
                                   "DATO4, DATO16, DATO17, DATO18) VALUES ('Técnico Conocido', 2, '11111111H', 'F', "
                                   "'Juan', 'Pérez', 'López', '11111111H', 'R-99', 'Consultoría', 'Asesores SL')")});
    }

    // A text template: lines joined by CR LF, Windows-1252 bytes.
    QString Texto(const QString &nombre, const QStringList &lineas)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(Windows1252::Codifica(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return ruta;
    }

    // The producers template with its title, version and heading lines.
    QString Productores(const QStringList &filas, const QString &sep = QStringLiteral(","))
    {
        QStringList l{QStringLiteral("PLANTILLA DE PRODUCTORES") + sep + sep,
                      QStringLiteral("Versión") + sep + QStringLiteral("WEB 1.0.0"), QStringLiteral("cabecera")};
        return Texto(QStringLiteral("productores.txt"), l + filas);
    }
    QString Parcelas(const QStringList &filas, const QString &version = QStringLiteral("WEB 1.3.0"))
    {
        QStringList l{QStringLiteral("PLANTILLA DE PARCELAS,,"), QStringLiteral("Versión,") + version,
                      QStringLiteral("cabecera")};
        return Texto(QStringLiteral("parcelas.txt"), l + filas);
    }
};

// A parcels row of the olive crop: producer, order, name, province,
// municipality, polygon, parcel, enclosure, sub-enclosure, surface, unit,
// (not read), technician, crop, variety, five cycle fields, UHC.
inline QString FilaRecinto(const QString &cif, const QString &orden, const QString &prov, const QString &pol,
                           const QString &parc, const QString &rec, const QString &sub, const QString &sup,
                           const QString &tecnico = QStringLiteral("11111111H"),
                           const QString &cultivo = QStringLiteral("TSTOLI"))
{
    return QStringList{cif, orden, QString(), prov, QStringLiteral("1"), pol, parc, rec, sub, sup,
                       QStringLiteral("HAS"), QString(), tecnico, cultivo, QStringLiteral("V1"), QString(), QString(),
                       QString(), QString(), QString(), QString(), QStringLiteral("UHC-1")}
        .join(QLatin1Char(','));
}

// The operator the import tests write their new database for.
inline OperadorWeb OperadorWebPrueba()
{
    OperadorWeb op;
    op.CodCA = QStringLiteral("01");
    op.CodProvincia = QStringLiteral("41");
    op.CodRegistro = QStringLiteral("00012");
    op.Nombre = QStringLiteral("Operador de Prueba");
    op.CifNif = QStringLiteral("A11111111");
    op.EmpresaCert = QStringLiteral("Certificadora SL");
    op.CodAPI = QStringLiteral("Si");
    op.TextoAnio = QStringLiteral("2031");
    op.AnioCamp = 2031;
    return op;
}
