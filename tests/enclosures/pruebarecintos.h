#pragma once

// The olive crop's example parcel database: twelve parcels of Jaén (050)
// and Baeza (009) in the campaigns 2023 and 2024, each with one enclosure
// per campaign, in the notebooks 01/23-00033-2x-0001 and -0002 (DATO5,
// number DATO6) of operator 01/23-00033; the parcels hold the holder in
// DATO2, the representative in DATO4 and the adviser in DATO8. Header only:
// the plain and the window test programs both use it.

#include "cultivoprueba.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

class PruebaRecintos : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        using namespace Globales;
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        TipoConvenio = QStringLiteral("Operador");
        UnidadSuperficie = QStringLiteral("Ha");
        CamposAgenda[1] = {QString(), QStringLiteral("DATO4"), QString()};
        CamposAgenda[2] = {QString(), QStringLiteral("DATO8"), QString()};
        CamposAgenda[3] = {QString(), QStringLiteral("DATO2"), QStringLiteral("DATO11")};
        NoDatoCuaderno = 5;
        CampoCodParcCE = QStringLiteral("DATO6");
    }

    // A statement straight to SQLite (triggers the Jet dialect does not know).
    void Sqlite(const QString &sql)
    {
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(bd.Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    // Makes the database refuse a write of the table whose row meets the
    // condition (on NEW).
    void Rechaza(const QString &nombre, const QString &operacion, const QString &tabla, const QString &condicion)
    {
        Sqlite(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                   .arg(nombre, operacion, tabla, condicion));
    }
};
