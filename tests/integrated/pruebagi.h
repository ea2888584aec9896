#pragma once

// Integrated management as the tests set it up: the program folder with the
// common auxiliary database, the auxiliary database of crop 18 and the empty
// crop databases; the user's data folder inside the test's folder; crop
// databases made from the empty ones with a few rows.

#include "cultivoprueba.h"
#include "entornoprueba.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/estadoinicio.h"

#include <QDate>
#include <QDir>

// Rows of a crop database: a parcel-campaign, a dated record of 15/03 and a
// holder of the agenda.
namespace FilasGI {

inline QString parcela(const QString &codigo, int anio, const QString &ident, const QString &titular, const QString &nif,
                const QString &repte, const QString &numero, const QString &superficie,
                const QString &termino = QStringLiteral("050"))
{
    return QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TERMCATAS, "
                          "DATO1, DATO2, DATO3, DATO4, DATO6, DATO13) VALUES ('%1', '23', '%2', '%3', %4, '%2', "
                          "%5, %6, %7, %8, %9, %10)")
        .arg(codigo, termino, codigo.mid(7))
        .arg(anio)
        .arg(ident, titular, nif, repte, numero, superficie);
}

// A dated record of 15/03 of the year, with its right day codes unless
// sinCodigos.
inline QString registro(const QString &tabla, const QString &codigo, int campania, int anio, const QString &tipo,
                 const QString &clave, const QString &dato1, bool sinCodigos = false)
{
    const int jul = QDate(anio, 3, 15).dayOfYear();
    const int jut = sinCodigos ? 0 : DiaJut(QDate(anio, 3, 15));
    const QString datos = tabla == QLatin1String("D_OPC") ? QStringLiteral(", DATOCLAVE, DATO1") : QString();
    const QString valores = tabla == QLatin1String("D_OPC") ? QStringLiteral(", %1, %2").arg(clave, dato1) : QString();
    return QStringLiteral("INSERT INTO %1 (CODIGOPT, CODPROVINCIA, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, "
                          "DIAOR2, TIPOMUESTREO%2) VALUES ('%3', '23', %4, %5, %6, %7, %8, %9, %9, '%10'%11)")
        .arg(tabla, datos, codigo)
        .arg(campania)
        .arg(anio)
        .arg(jul)
        .arg(anio * 1000 + jul)
        .arg(jut)
        .arg(sinCodigos ? 0 : jul)
        .arg(tipo, valores);
}

inline QString agenda(const QString &nombre, const QString &nif)
{
    return QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1, DATO4) VALUES ('%1', 3, '%2', "
                          "'%1', '%2')")
        .arg(nombre, nif);
}

} // namespace FilasGI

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
