#pragma once

// Filled other-crops templates for the tests: the rows of each sheet from
// row 4, written as a workbook with the sheets' A1 texts.

#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "platform/librocalculo.h"
#include "platform/mensajes.h"
#include "webimport/plantillaotros.h"

#include <QList>
#include <QStringList>

// Rows of one sheet from row 4: a cell per column from A; "" leaves it blank.
using FilasHoja = QList<QStringList>;

inline bool EscribeLibroPlantilla(const QString &ruta, const FilasHoja &agenda, const FilasHoja &recintos,
                                  const QString &a1Agenda = CabeceraPlantillaOtros(1),
                                  const QString &a1Recintos = CabeceraPlantillaOtros(2))
{
    LibroCalculo l(ruta);
    const FilasHoja *hojas[2] = {&agenda, &recintos};
    const QString a1[2] = {a1Agenda, a1Recintos};
    for (int h = 0; h < 2; ++h) {
        l.NuevaHoja();
        l.Texto(0, 0, a1[h]);
        for (int f = 0; f < hojas[h]->size(); ++f)
            for (int c = 0; c < hojas[h]->at(f).size(); ++c) {
                const QString &t = hojas[h]->at(f).at(c);
                if (!t.isEmpty())
                    l.Texto(3 + f, c, t);
            }
    }
    QString error;
    return l.Cierra(error);
}

// An agenda row: type, person, tax number, name, surnames, province and
// municipality codes.
inline QStringList Ente(const QString &tipo, const QString &persona, const QString &cif, const QString &nombre,
                        const QString &ap1 = QString(), const QString &ap2 = QString(),
                        const QString &prov = QString(), const QString &mun = QString())
{
    return {tipo, persona, cif, nombre, ap1, ap2, QStringLiteral("C/ Real 1"), QStringLiteral("41001"), prov, mun,
            QStringLiteral("954000000"), QStringLiteral("600000000"), QString()};
}

// An enclosure row, columns A to O.
inline QStringList Recinto(const QString &cif, const QString &orden, const QString &ident, const QString &pol,
                           const QString &parc, const QString &rec, const QString &sub, const QString &sup,
                           const QString &cultivoM, const QString &tecnico = QString(),
                           const QString &cultivoO = QString(), const QString &prov = QStringLiteral("41"),
                           const QString &mun = QStringLiteral("91"), const QString &uso = QStringLiteral("TA"))
{
    return {cif, orden, ident, prov, mun, pol, parc, rec, sub, sup, uso, tecnico, cultivoM, QString(), cultivoO};
}

// The other-crops crop open from the built program folder.
class PruebaPlantilla : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(18, QStringLiteral("Otros"), false);
        Mensajes::InstalaGuion();
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        EntornoCultivo::TearDown();
    }
    // Reads both sheets and checks them, as the window does.
    void Lee(const QString &ruta)
    {
        m.LeeHojaPlantillaExcel(ruta, 1);
        m.LeeHojaPlantillaExcel(ruta, 2);
        m.CompruebaFilasPlantilla();
        m.GeneraListaParcelas();
    }
    QString Libro(const FilasHoja &agenda, const FilasHoja &recintos, const QString &nombre = QStringLiteral("p.xls"))
    {
        const QString ruta = Ruta(nombre);
        EXPECT_TRUE(EscribeLibroPlantilla(ruta, agenda, recintos));
        return ruta;
    }
    ModeloPlantillaOtros m;
};
