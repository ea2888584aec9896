#pragma once

// The olive crop's example parcel database with one farm, holder "Ana Ruiz
// Paz" (12345678Z): two parcels in 2024 and one in 2023, a parcel of
// another holder, three professional users (one without tax number), two
// machines of the register, and the farm's staff, machine and water points
// ("Pozo" over both parcels, "Balsa" over one). Header only: the plain and
// the window test programs both use it.

#include "cultivoprueba.h"

#include "core/diccionariocampos.h"

#include <sqlite3.h>

class PruebaExplotacion : public EntornoCultivo
{
protected:
    static inline const QString Cif = QStringLiteral("12345678Z");
    static inline const QString Cerro = QStringLiteral("23-050-000-00001-00-00");
    static inline const QString Llano = QStringLiteral("23-050-000-00002-00-00");

    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        ASSERT_GT(Globales::NoDatoCifNifTitular, 0);
        const QString cif = QStringLiteral("DATO") + QString::number(Globales::NoDatoCifNifTitular);
        // The holder's name is the holder's tax number with an "N" before it.
        const QString nombreTitular = Globales::CamposAgenda[3][1];
        ASSERT_FALSE(nombreTitular.isEmpty());
        auto parcela = [&](const QString &clave, int anio, const QString &nombre, const QString &titular) {
            return QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, "
                                  "%1, %7) VALUES ('%2', '23', '050', '%3', %4, '%5', '%6', 'N%6')")
                .arg(cif, clave, clave.mid(7), QString::number(anio), nombre, titular, nombreTitular);
        };
        auto usuario = [](const QString &nombre, const QString &nif) {
            return QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4, DATO16, "
                                  "DATO17, DATO18) VALUES ('%1', 9, '%4', 'F', '%1', %3, 'ROPO-%2', 'Cualificado', "
                                  "'31/12/2028')")
                .arg(nombre, nif, nif.isEmpty() ? QStringLiteral("Null") : QLatin1Char('\'') + nif + QLatin1Char('\''),
                     nif.isEmpty() ? nombre : nif);
        };
        EnParcelas({
            QStringLiteral("DELETE FROM D_PARCELAS"), QStringLiteral("DELETE FROM D_AGENDA2"),
            QStringLiteral("DELETE FROM D_MAQUINAS"), QStringLiteral("DELETE FROM ExplUSUARPROF"),
            QStringLiteral("DELETE FROM ExplMAQUINAS"), QStringLiteral("DELETE FROM ExplPtoAGUA"),
            parcela(Cerro, 2024, QStringLiteral("Cerro"), Cif), parcela(Llano, 2024, QStringLiteral("Llano"), Cif),
            parcela(Cerro, 2023, QStringLiteral("Cerro"), Cif),
            parcela(QStringLiteral("23-050-000-00009-00-00"), 2024, QStringLiteral("Ajena"), QStringLiteral("11111111H")),
            usuario(QStringLiteral("Pedro Gil"), QStringLiteral("33333333P")),
            usuario(QStringLiteral("José Sin Nif"), QString()),
            usuario(QStringLiteral("Ana Mora"), QStringLiteral("22222222J")),
            QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, FECHACOMPRA) VALUES "
                           "('R-2', 'Maquinaria de Aplicación', 'Espolvoreador', 'Ilemo 300', Null)"),
            QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, FECHACOMPRA) VALUES "
                           "('R-1', 'Maquinaria de Aplicación', 'Atomizador', 'Fede 2000', '10/02/2015')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2024, '22222222J')"),
            QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2023, '33333333P')"),
            QStringLiteral("INSERT INTO ExplMAQUINAS VALUES ('12345678Z', 'R-1', '01/01/2020', Null, 'Nota')"),
            // A machine of another farm, and one that left the register.
            QStringLiteral("INSERT INTO ExplMAQUINAS VALUES ('11111111H', 'R-1', Null, Null, Null)"),
            QStringLiteral("INSERT INTO ExplMAQUINAS VALUES ('12345678Z', 'R-9', Null, Null, Null)"),
            QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2024, 'Pozo', '23-050-000-00001-00-00', 40, Null)"),
            QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2024, 'Pozo', '23-050-000-00002-00-00', Null, 'Riego')"),
            QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2024, 'Balsa', '23-050-000-00001-00-00', 10, Null)"),
            QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2023, 'Pozo', '23-050-000-00001-00-00', 35, Null)"),
        });
    }

    // A statement straight to SQLite (triggers the Jet dialect does not know).
    void Sqlite(const QString &sql)
    {
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // Makes every insert into the table fail.
    void RechazaAltas(const QString &tabla)
    {
        Sqlite(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                   .arg(tabla));
    }
};
