#pragma once

// Integrated management as the tests set it up: the program folder with the
// common auxiliary database, the auxiliary database of crop 18 and the empty
// crop databases; the user's data folder inside the test's folder; crop
// databases made from the empty ones with a few rows.

#include "cultivoprueba.h"
#include "entornoprueba.h"

#include "core/basesdatos.h"
#include "core/estadoinicio.h"

#include <QDir>

class PruebaGI : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_xdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Ruta(QStringLiteral("datos")).toUtf8());
        m_programa = CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB"), QStringLiteral("PVOtros.MDB"),
                                           QStringLiteral("PVLOtros4.MDB"), QStringLiteral("PVLOlivo4.MDB"),
                                           QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("PVLHorti4.MDB")});
        FijaCultivo(18, QStringLiteral("Otros"));
        ValoresIniciales();
        ASSERT_TRUE(AbreBasesAuxiliares());
        Globales::NivelEstructuraBD = QStringLiteral("N");
    }
    void TearDown() override
    {
        CierraSiAbierta(Globales::BDAux);
        CierraSiAbierta(Globales::BDCmn);
        qputenv("XDG_DATA_HOME", m_xdg);
        EntornoPrueba::TearDown();
    }

    // A crop database at the test's folder made from an empty one of the
    // program folder (PVL…4.MDB) with the statements run on it.
    QString CreaCultivo(const QString &vacia, const QString &nombre, const QStringList &sentencias)
    {
        const QString ruta = Ruta(nombre);
        EXPECT_TRUE(CopiaEscribible(QDir(m_programa).filePath(vacia), ruta));
        BDatos bd;
        EXPECT_EQ(bd.Abrir(ruta, QString()), 1);
        EjecutaSentencias(bd, sentencias);
        bd.Cerrar();
        return ruta;
    }

    QString m_programa;
    QByteArray m_xdg;
};
