#include "matanza.h"
#include "mensajesmostrados.h"
#include "pruebaweb.h"
#include "vfsfallos.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/progreso.h"
#include "model/camposcultivo.h"
#include "platform/carpetaprograma.h"
#include "webimport/importacionweb.h"
#include "webimport/lecturaweb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include <stdexcept>

using namespace Globales;

namespace {

const QString kHoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
const QStringList kTablas{QStringLiteral("D_OPIs"), QStringLiteral("D_PARCELAS"), QStringLiteral("zRELPARCELAS_SIG3"),
                          QStringLiteral("D_CUADERNOS"), QStringLiteral("D_AGENDA2")};

QStringList Cuentas(BDatos &b)
{
    QStringList r;
    for (const QString &t : kTablas)
        r << t + QLatin1Char('=') + FilasTexto(b, QStringLiteral("SELECT COUNT(*) FROM ") + t).value(0);
    return r;
}

QString dato(short n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

} // namespace

class ImportacionWebPrueba : public PruebaWeb
{
protected:
    void SetUp() override
    {
        PruebaWeb::SetUp();
        if (HasFatalFailure())
            return;
        TecnicoConocido();
        ASSERT_EQ(lectura.LeePlantillaProductores(Productores(
                      {QStringLiteral("F,12345678Z,Ana,García,Ruiz,C/ Mayor 1,41001,41,1,954000000,"),
                       QStringLiteral("J,B12345678,Aceites O'Neill SL,,,Pol. Ind.,41002,41,1,,"),
                       QStringLiteral("F,87654321X,Sin,Sitio,,,,41,999,,")})),
                  1);
        ASSERT_EQ(lectura.LeePlantillaParcelas(
                      Parcelas({FilaRecinto("12345678Z", "1", "41", "12", "23", "1", "", "2"),
                                FilaRecinto("12345678Z", "1", "41", "12", "24", "1", "", "3"),
                                FilaRecinto("B12345678", "7", "41", "5", "6", "2", "1", "1.5"),
                                FilaRecinto("B12345678", "8", "41", "5", "7", "2", "", "1", "11111111H", "TSTVID")}),
                      bd),
                  1);
        ASSERT_TRUE(lectura.ServiciosOK);
        op = OperadorWebPrueba();
        LimpiaMensajes();
    }

    LecturaWeb lectura;
    OperadorWeb op;
};

TEST_F(ImportacionWebPrueba, EnEstaBaseTablaATabla)
{
    const QStringList antes = Cuentas(bd);
    ImportacionWeb imp(lectura, op);
    QString error;
    ASSERT_TRUE(ImportaEnEstaBD(bd, imp, SinProgreso(), error)) << error.toStdString();
    bd.Cerrar();
    // A second user sees the committed rows.
    ASSERT_EQ(bd.Abrir(RutaParcelas(), QString()), 1);

    const QString cuaderno = QStringLiteral("01/41-00012-31-12345678Z");
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, ") + CamposAgenda[3][1] + QStringLiteral(", ")
                    + dato(NoDatoCifNifTitular) + QStringLiteral(", ") + dato(NoDatoSuperficie) + QStringLiteral(", ")
                    + CamposAgenda[2][1] + QStringLiteral(", ") + dato(NoDatoNifTecnico) + QStringLiteral(", ")
                    + dato(NoDatoCuaderno) + QStringLiteral(", ") + CampoCodParcCE + QStringLiteral(", ")
                    + dato(NoDatoUHC) + QStringLiteral(", ") + CampoSistemaGI + QStringLiteral(", ") + CampoCodOPI
                    + QStringLiteral(", CODPARCELA_old, DATO1 FROM D_PARCELAS WHERE ANIO = 2031 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("41-001-005-00006-02-01|Aceites O'Neill SL|B12345678|1,5|Técnico Conocido|"
                                          "11111111H|01/41-00012-31-B12345678|7|UHC-1|Producción Integrada (PI)|"
                                          "IMPORTADA ZELT web. OPI: A11111111 ")
                               + kHoy + QStringLiteral("|2|Aceites O'Neill SL"),
                           QStringLiteral("41-001-012-00024-01-00|Ana García Ruiz|12345678Z|5|Técnico Conocido|"
                                          "11111111H|")
                               + cuaderno + QStringLiteral("|1|UHC-1|Producción Integrada (PI)|IMPORTADA ZELT web. OPI: "
                                                           "A11111111 ")
                               + kHoy + QStringLiteral("|2|Ana García Ruiz")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
                                   "SUBRECINTO, SUPERFPI, GRUPOCT FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2031 "
                                   "ORDER BY CODIGOPT, PARCELA")),
              (QStringList{QStringLiteral("41-001-005-00006-02-01|2031|41|001|005|00006|02|01|1.5|2"),
                           QStringLiteral("41-001-012-00024-01-00|2031|41|001|012|00023|01|00|2|2"),
                           QStringLiteral("41-001-012-00024-01-00|2031|41|001|012|00024|01|00|3|2")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, ANIO, DATO2, DATO5, DATO6, DATO7, DATO8, DATO9 FROM D_CUADERNOS "
                                   "WHERE ANIO = 2031 ORDER BY CODIGO")),
              (QStringList{QStringLiteral("01/41-00012-31-12345678Z|2031|Si|Consultoría|Asesores SL|Técnico Conocido|"
                                          "Certificadora SL|12345678Z"),
                           QStringLiteral("01/41-00012-31-B12345678|2031|Si|Consultoría|Asesores SL|Técnico Conocido|"
                                          "Certificadora SL|B12345678")}));
    // The producer of an unknown municipality stays out of the agenda.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, TIPOPERSONA, DATOCLAVE, DATO1, DATO2, DATO3, DATO5, DATO6, DATO7, "
                                   "DATO8, DATO12 FROM D_AGENDA2 WHERE TIPODATO = 3 AND DATO4 IN ('12345678Z', "
                                   "'B12345678', '87654321X') ORDER BY CODIGO")),
              (QStringList{QStringLiteral("Aceites O'Neill SL|J|B12345678|Aceites O'Neill SL|||Pol. Ind.|Aguadulce|"
                                          "Sevilla||41002"),
                           QStringLiteral("Ana García Ruiz|F|12345678Z|Ana|García|Ruiz|C/ Mayor 1|Aguadulce|Sevilla|"
                                          "954000000|41001")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODOPI, AÑOC, EMPRCERT, CODAPI FROM D_OPIs WHERE CODOPI = '01/41-00012'")),
              QStringList{QStringLiteral("01/41-00012|2031|Certificadora SL|Si")});
    EXPECT_TRUE(imp.Omitidas().join(QLatin1Char('\n')).contains(QStringLiteral("Productor Sin Sitio -")));

    // A second import adds nothing twice.
    const QStringList despues = Cuentas(bd);
    EXPECT_NE(despues, antes);
    ImportacionWeb otra(lectura, op);
    ASSERT_TRUE(ImportaEnEstaBD(bd, otra, SinProgreso(), error)) << error.toStdString();
    EXPECT_EQ(Cuentas(bd), despues);
}

TEST_F(ImportacionWebPrueba, BaseNuevaDelOperador)
{
    RaizBDSistema = QStringLiteral("PVLOlivo");
    const QString plantilla = CarpetaProgramaConstruida() + QStringLiteral("/PVLOlivo4.MDB");
    const QString destino = Ruta(NombreBDOperadorWeb(QStringLiteral("A-111/111.11"), QStringLiteral("Olivo")));
    EXPECT_TRUE(destino.endsWith(QStringLiteral("/OPI_A11111111_Olivo_")
                                 + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".MDB")));
    const QStringList antes = Cuentas(bd);
    ImportacionWeb imp(lectura, op);
    QString error;
    ASSERT_TRUE(ImportaEnBDNueva(plantilla, destino, bd, &imp, TraspasoWeb{}, SinProgreso(), error))
        << error.toStdString();
    EXPECT_EQ(Cuentas(bd), antes);
    BDatos nueva;
    ASSERT_EQ(nueva.Abrir(destino, QString()), 1);
    EXPECT_EQ(FilasTexto(nueva, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")), QStringList{QStringLiteral("2")});
    // The technician comes with the carried agenda.
    EXPECT_EQ(FilasTexto(nueva, QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 2 AND DATO4 = '11111111H'")),
              QStringList{QStringLiteral("Técnico Conocido")});
    EXPECT_EQ(FilasTexto(nueva, QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS")), QStringList{QStringLiteral("0")});
    nueva.Cerrar();

    // Without the import (the question answered No) the carried tables still come.
    const QString vacia = Ruta(QStringLiteral("vacia.MDB"));
    ASSERT_TRUE(ImportaEnBDNueva(plantilla, vacia, bd, nullptr, TraspasoWeb{true, false}, SinProgreso(), error));
    ASSERT_EQ(nueva.Abrir(vacia, QString()), 1);
    EXPECT_EQ(FilasTexto(nueva, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(FilasTexto(nueva, QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS")),
              FilasTexto(bd, QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS")));
    nueva.Cerrar();
}

// Killed in the middle, the open database holds a whole import or none.
TEST_F(ImportacionWebPrueba, MatadaEnMedioDejaLaBaseEntera)
{
    EscribeSiEsHijo([this](const QString &ruta, int) {
        BDatos b;
        if (b.Abrir(ruta, QString()) != 1)
            throw std::runtime_error("no se abre");
        ImportacionWeb imp(lectura, op);
        QString error;
        if (!ImportaEnEstaBD(b, imp, SinProgreso(), error))
            throw std::runtime_error(error.toStdString());
        b.Cerrar();
    });
    const QString ruta = RutaParcelas();
    const QStringList antes = Cuentas(bd);
    ImportacionWeb imp(lectura, op);
    QString error;
    ASSERT_TRUE(ImportaEnEstaBD(bd, imp, SinProgreso(), error)) << error.toStdString();
    const QStringList completa = Cuentas(bd);
    ASSERT_NE(completa, antes);
    bd.Cerrar();
    EXPECT_GE(MataEnMedio(ruta, 6, [&](BDatos &b) { EXPECT_EQ(Cuentas(b), completa); }), 2);
    ASSERT_EQ(bd.Abrir(ruta, QString()), 1);
}

// Under a disk fault at each call of the import into the open database:
// the database holds the whole import or none of it, and a failure is told
// with the disk's reason.
TEST_F(ImportacionWebPrueba, UnFalloDeDiscoDejaLaBaseEnteraYSeDice)
{
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    const QStringList antes = Cuentas(bd);
    bd.Cerrar();
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    QStringList completa;
    bool hecha = false;
    QString error;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            error.clear();
            LimpiaMensajes();
        },
        [&] {
            ImportacionWeb imp(lectura, op);
            hecha = ImportaEnEstaBD(bd, imp, SinProgreso(), error);
            if (completa.isEmpty() && hecha)
                completa = Cuentas(bd);
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            if (hecha) {
                EXPECT_EQ(Cuentas(bd), completa);
            } else {
                EXPECT_EQ(Cuentas(bd), antes);
                const QString dicho = (TextosMostrados() << error).join(QLatin1Char('\n'));
                EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
            }
        });
    ASSERT_NE(completa, antes);
    EXPECT_GT(llamadas, 10);
}

namespace {

class HortalizasWeb : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(10, QStringLiteral("Horticolas"), false);
        if (HasFatalFailure())
            return;
        LlenaTablasCultivo();
        FijaValoresCultivo(10);
        EnComun({QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Tomate de prueba', '10', 'TSTTOM')"),
                 QStringLiteral("INSERT INTO Z_zCULTIVOS (CULTIVO, CODPARVEL, CODZELT) VALUES ('Pimiento de prueba', '10', 'TSTPIM')")});
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO4) VALUES "
                                   "('Técnico Conocido', 2, '11111111H', 'F', '11111111H')")});
        Mensajes::InstalaGuion();
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        FijaValoresCultivo(2);
        EntornoCultivo::TearDown();
    }
    QString Fichero(const QString &nombre, const QStringList &lineas)
    {
        const QString ruta = Ruta(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
        return ruta;
    }
};

} // namespace

// Cycles 1 and 3 give two parcel-campaigns, each with the enclosures, its
// cycle's crop as species and the notebook parcel code "C" + cycle + "-";
// hectares become square metres; a row short of the cycle fields is refused.
TEST_F(HortalizasWeb, UnaParcelaPorCiclo)
{
    LecturaWeb l;
    ASSERT_EQ(l.LeePlantillaProductores(Fichero(QStringLiteral("p.txt"),
                                                {QStringLiteral("PLANTILLA DE PRODUCTORES"), QStringLiteral("v,WEB 1.0.0"),
                                                 QString(), QStringLiteral("F,12345678Z,Ana,García,,,,41,1,,")})),
              1);
    ASSERT_EQ(l.LeePlantillaParcelas(
                  Fichero(QStringLiteral("r.txt"),
                          {QStringLiteral("PLANTILLA DE PARCELAS"), QStringLiteral("v,WEB 1.0.0"), QString(),
                           QStringLiteral("12345678Z,5,Invernadero,41,1,1,2,3,,\"1,5\",HAS,,11111111H,TSTTOM,,TSTTOM,,,,"
                                          "TSTPIM,,U1"),
                           QStringLiteral("12345678Z,6,Corta,41,1,1,2,4,,1,HAS,,11111111H,TSTTOM,,TSTTOM")}),
                  bd),
              1);
    ASSERT_EQ(l.Recintos.size(), 1);
    EXPECT_EQ(l.Recintos.Elementos().first().Col(7), QStringLiteral("15000"));
    ASSERT_EQ(l.Incidencias.Lineas().size(), 1);
    EXPECT_EQ(l.Incidencias.Lineas()[0].Problema, QStringLiteral("Faltan datos"));
    const ElementoWeb &p = l.Parcelas.Elementos().first();
    EXPECT_EQ(p.Col(12), QStringLiteral("S"));
    EXPECT_EQ(p.Col(13), QStringLiteral("Tomate de prueba"));
    EXPECT_EQ(p.Col(15), QStringLiteral("Pimiento de prueba"));

    OperadorWeb op;
    op.CodCA = QStringLiteral("01");
    op.CodProvincia = QStringLiteral("41");
    op.CodRegistro = QStringLiteral("00012");
    op.Nombre = QStringLiteral("Operador de Prueba");
    op.TextoAnio = QStringLiteral("2031");
    op.AnioCamp = 2031;
    ImportacionWeb imp(l, op);
    QString error;
    ASSERT_TRUE(ImportaEnEstaBD(bd, imp, SinProgreso(), error)) << error.toStdString();
    QString especie = QStringLiteral("DATO") + QString::number(NoDatoEspecie);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, ") + CampoCodParcCE + QStringLiteral(", ") + especie
                    + QStringLiteral(", DATO11 FROM D_PARCELAS WHERE ANIO = 2031 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("41-001-001-00002-03-001|C1-5|Tomate de prueba|Operador de Prueba"),
                           QStringLiteral("41-001-001-00002-03-003|C3-5|Pimiento de prueba|Operador de Prueba")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, SUPERFPI FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2031 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("41-001-001-00002-03-001|15000"),
                           QStringLiteral("41-001-001-00002-03-003|15000")}));
}
