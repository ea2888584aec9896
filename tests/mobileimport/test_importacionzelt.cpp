#include "vfsfallos.h"
#include "carpetasinescritura.h"
#include "fallodisco.h"
#include "limitetamano.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "pruebazelt.h"
#include "sondapuesta.h"
#include "volcadotablas.h"

#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/progreso.h"
#include "model/camposcultivo.h"
#include "mobileimport/importacionzelt.h"
#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <stdexcept>

using namespace Globales;

namespace {

const QString kHoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

// Every table the import writes or copies, counted.
const QStringList kTablas{"D_OPIs",      "D_PARCELAS", "zRELPARCELAS_SIG3", "D_CUADERNOS", "D_AGENDA2",
                          "D_MAQUINAS", "D_MAQUINAREV2", "X_MUESTREOS", "Estaciones"};

QStringList Cuentas(BDatos &b)
{
    QStringList r;
    for (const QString &t : kTablas)
        r << t + QLatin1Char('=') + FilasTexto(b, QStringLiteral("SELECT COUNT(*) FROM ") + t).value(0);
    return r;
}

QByteArray Huella(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

class ImportacionZELTPrueba : public PruebaImportacionZELT
{
protected:
    // The template copied to ruta and opened in b.
    void Vacia(BDatos &b, const QString &ruta)
    {
        ASSERT_TRUE(CopiaEscribible(Plantilla(), ruta));
        ASSERT_EQ(b.Abrir(ruta, QString()), 1);
    }
    // The file's lines read into m, with every parcel chosen in v.
    void Lee(const QStringList &lineas, ModeloZELT &m, VentanaZELT &v)
    {
        LectorZELT lector(Contexto(2));
        ASSERT_TRUE(lector.LeeContenido(Fichero(lineas), m)) << lector.Error().toStdString();
        v = ventana;
        v.Orden.clear();
        for (int i = 0; i < m.Parcelas.size(); ++i)
            v.Orden << i;
    }
    // The new operator database at ruta: whole, every row as in completa.
    void EsLaCompleta(const QString &ruta, const QStringList &completa)
    {
        BDatos b;
        ASSERT_EQ(b.AbrirGrupo(ruta, false), 1);
        EXPECT_EQ(Integridad(b), QStringLiteral("ok"));
        EXPECT_EQ(VolcadoTablas(b, kTablas), completa);
        b.Cerrar();
    }
    QStringList Carpeta(const QString &ruta) const
    {
        return QDir(QFileInfo(ruta).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

// The olive file into a new operator database, table by table: the
// operator's campaign, the two olive parcels with their enclosures and
// data, the producer's notebook, the persons and the copied tables; the
// vineyard and the unknown crop are listed as left out. The new file stands
// alone, nothing beside it.
TEST_F(ImportacionZELTPrueba, LaBaseDelOperadorTablaATabla)
{
    const QString ruta = Ruta(QStringLiteral("OPI.MDB"));
    ImportacionZELT imp(modelo, ventana);
    QList<int> elegidas;
    imp.AlElegirParcela = [&elegidas](int p) { elegidas << p; };
    QString error;
    ASSERT_TRUE(EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error)) << error.toStdString();
    EXPECT_TRUE(TextosMostrados().isEmpty()) << TextosMostrados().join('|').toStdString();
    EXPECT_EQ(Carpeta(ruta).filter("OPI"), QStringList{"OPI.MDB"}) << Carpeta(ruta).join(' ').toStdString();
    // Handed over as one file, in the rollback journal's mode.
    EXPECT_EQ(ModoCabecera(ruta), 1);

    BDatos b;
    ASSERT_EQ(b.Abrir(ruta, QString()), 1);
    EXPECT_EQ(FilasTexto(b, "SELECT CODOPI, AÑOC, EMPRCERT, CODAPI FROM D_OPIs"),
              QStringList{"01/41-00123|2031|Certificadora de Prueba, S.L.|No"});
    EXPECT_EQ(FilasTexto(b, "SELECT CODPROVINCIA, CODTERMINO, ANIO, CODPARCELA, DATO1, DATO2, DATO3, DATO19, "
                            "DATO13, DATO8, DATO9, DATO5, DATO6, DATO12, CODPARCELA_old, DATO7 FROM D_PARCELAS "
                            "ORDER BY CODPARCELA"),
              (QStringList{"23|050|2031|001-00010-01-A|OLIVAR NORTE|ANA RUIZ SOLA|11111111H|Producción Integrada (PI)|"
                           "3,75|MORA PAZ, LUIS|22222222J|01/41-00123-31-0001|0000000001|UHC NORTE|2|IMPORTADA ZELT. OPI:  "
                           "12345678Z " + kHoy,
                           "23|050|2031|001-00010-01-B|OLIVAR SUR|ANA RUIZ SOLA|11111111H|Producción Integrada (PI)|"
                           "2,5|MORA PAZ, LUIS|22222222J|01/41-00123-31-0001|0000000001|UHC NORTE|2|IMPORTADA ZELT. OPI:  "
                           "12345678Z " + kHoy}));
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, SUBRECINTO, "
                            "SUPERFPI, GRUPOCT, SUPERFTotal FROM zRELPARCELAS_SIG3 ORDER BY CODIGOPT, RECINTO"),
              (QStringList{"23-050-001-00010-01-A|2031|23|050|001|00010|01|07|2.5|2|~",
                           "23-050-001-00010-01-A|2031|23|050|001|00010|03|12|1.25|2|~",
                           "23-050-001-00010-01-B|2031|23|050|001|00010|02|07|2.5|2|~"}));
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGO, ANIO, DATO1, DATO2, DATO3, DATO5, DATO6, DATO7, DATO8, DATO9 FROM D_CUADERNOS"),
              QStringList{"01/41-00123-31-0001|2031|01/41-00123|No|ANA RUIZ SOLA|Consultoría o Empresa Externa|"
                          "ASESORES OLIVA SL|MORA PAZ, LUIS|Certificadora de Prueba, S.L.|11111111H"});
    EXPECT_EQ(FilasTexto(b, "SELECT TIPODATO, CODIGO FROM D_AGENDA2 ORDER BY TIPODATO, CODIGO"),
              (QStringList{"2| , EVA", "2|MORA PAZ, LUIS", "3|AGRO SUR SL", "3|AGRO SUR SL (2) (3)", "3|ANA RUIZ SOLA",
                           "3|JUAN PÉREZ GÓMEZ", "6|Certificadora de Prueba, S.L.", "22|JUAN PÉREZ GÓMEZ",
                           "23|ASESORES OLIVA SL"}));
    // The machinery, the sampling choices and the climate of the open
    // database; never its agenda.
    for (const char *t : {"D_MAQUINAS", "D_MAQUINAREV2", "Estaciones"})
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT COUNT(*) FROM ") + t),
                  Filas(QStringLiteral("SELECT COUNT(*) FROM ") + t)) << t;
    EXPECT_EQ(FilasTexto(b, "SELECT COUNT(*) FROM X_MUESTREOS"), Filas("SELECT COUNT(*) FROM X_MUESTREOS"));
    b.Cerrar();

    // Parcels in the list's order, each olive one chosen once.
    EXPECT_EQ(elegidas.size(), 2);
    EXPECT_TRUE(imp.Avisos().isEmpty()) << imp.Avisos().join('|').toStdString();
    // Left out and listed: the two parcels of other crops, the producer
    // without tax number met again and the technician of a NIF met before.
    EXPECT_EQ(imp.Omitidas(), (QStringList{"Parcela 23-050-001-00010-01-C (Vid de prueba): no es del cultivo abierto",
                                           "Parcela 23-050-001-00010-01-D (): no es del cultivo abierto",
                                           "Productor agro sur sl (2): no se ha añadido a la agenda",
                                           "Técnico LARA SANZ, PEPE: no se ha añadido a la agenda"}));

    // Another user on the new file reads and changes it.
    OtroUsuario(ruta, {"UPDATE D_PARCELAS SET DATO1 = 'OTRO' WHERE CODPARCELA = '001-00010-01-A'",
                       "SELECT COUNT(*) FROM zRELPARCELAS_SIG3"});
}

// A second producer's parcel under a code another parcel of the file took
// first (in the list's order) is left out and listed: the first keeps its
// own enclosures, surface and holder.
TEST_F(ImportacionZELTPrueba, UnCodigoDeDosProductoresNoSeMezcla)
{
    QStringList f = FicheroOlivar();
    Recinto otro;
    otro.productor = QStringLiteral("0002");
    otro.entero = QStringLiteral("3");
    otro.decimales.clear();
    otro.recinto = QStringLiteral("05");
    f << otro.Linea();
    ModeloZELT dos;
    VentanaZELT v;
    ASSERT_NO_FATAL_FAILURE(Lee(f, dos, v));
    BDatos b;
    Vacia(b, Ruta(QStringLiteral("dos.MDB")));
    ImportacionZELT imp(dos, v);
    ASSERT_TRUE(imp.ImportaDatos(b, SinProgreso()));
    EXPECT_EQ(FilasTexto(b, "SELECT CODPARCELA, DATO2, DATO13 FROM D_PARCELAS ORDER BY CODPARCELA"),
              (QStringList{"001-00010-01-A|AGRO SUR SL|3", "001-00010-01-B|ANA RUIZ SOLA|2,5"}));
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT, RECINTO FROM zRELPARCELAS_SIG3 ORDER BY CODIGOPT, RECINTO"),
              (QStringList{"23-050-001-00010-01-A|05", "23-050-001-00010-01-B|02"}));
    EXPECT_TRUE(imp.Omitidas().contains("Parcela 23-050-001-00010-01-A de ANA RUIZ SOLA: su código es el de la parcela "
                                        "de AGRO SUR SL en este fichero; no se importa"))
        << imp.Omitidas().join('\n').toStdString();
    b.Cerrar();
}

// Three parcels of one notebook under three technicians in turn: the
// notebook ends with the last one's name, and with the kind of staff of the
// last that has one (the third has none).
TEST_F(ImportacionZELTPrueba, ElCuadernoTomaElUltimoTecnicoDeSusParcelas)
{
    QStringList f{Solicitante().Linea(), LineaVersion(QStringLiteral("3.0.4")),
                  Productor(QStringLiteral("0001"), QStringLiteral("f"), QStringLiteral("ANA"), QStringLiteral("RUIZ"),
                            QStringLiteral("SOLA"), QStringLiteral("11111111H")),
                  Tecnico(QStringLiteral("0001"), QStringLiteral("e"), QStringLiteral("LUIS"), QStringLiteral("MORA"),
                          QStringLiteral("PAZ")),
                  Tecnico(QStringLiteral("0002"), QStringLiteral("C"), QStringLiteral("EVA"), QStringLiteral("SOL"),
                          QStringLiteral("RIO"), QStringLiteral("33333333P")),
                  Tecnico(QStringLiteral("0003"), QString(), QStringLiteral("RAUL"), QStringLiteral("GIL"),
                          QStringLiteral("DIAZ"), QStringLiteral("44444444A"))};
    const char *tecnicos[] = {"0001", "0002", "0003"};
    for (int i = 0; i < 3; ++i) {
        Recinto r;
        r.tecnico = QString::fromLatin1(tecnicos[i]);
        r.resto = QString(QLatin1Char(char('A' + i)));
        r.orden = QStringLiteral("000000000%1").arg(i + 1);
        f << r.Linea();
    }
    ModeloZELT tres;
    VentanaZELT v;
    ASSERT_NO_FATAL_FAILURE(Lee(f, tres, v));
    ASSERT_EQ(v.Orden.size(), 3);
    BDatos b;
    Vacia(b, Ruta(QStringLiteral("tres.MDB")));
    ImportacionZELT imp(tres, v);
    ASSERT_TRUE(imp.ImportaDatos(b, SinProgreso()));
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGO, DATO5, DATO6, DATO7 FROM D_CUADERNOS"),
              QStringList{"01/41-00123-31-0001|Personal Contratado|ASESORES OLIVA SL|GIL DIAZ, RAUL"});
    EXPECT_EQ(FilasTexto(b, "SELECT CODPARCELA, DATO9 FROM D_PARCELAS ORDER BY CODPARCELA"),
              (QStringList{"001-00010-01-A|22222222J", "001-00010-01-B|33333333P", "001-00010-01-C|44444444A"}));
    b.Cerrar();
}

// A second import into the same database adds no row twice and lists what
// it found already there.
TEST_F(ImportacionZELTPrueba, UnaSegundaImportacionNoDuplica)
{
    BDatos b;
    Vacia(b, Ruta(QStringLiteral("dos.MDB")));
    ImportacionZELT primera(modelo, ventana);
    ASSERT_TRUE(primera.ImportaDatos(b, SinProgreso()));
    const QStringList antes = Cuentas(b);
    Mensajes::LimpiaGuion();
    ImportacionZELT segunda(modelo, ventana);
    ASSERT_TRUE(segunda.ImportaDatos(b, SinProgreso()));
    EXPECT_EQ(Cuentas(b), antes);
    // The operator's campaign refused with the engine's message.
    EXPECT_EQ(TextosMensajes().size(), 1);
    const QStringList &o = segunda.Omitidas();
    EXPECT_EQ(o.filter("ya estaba en la campaña 2031").size(), 2) << o.join('\n').toStdString();
    EXPECT_EQ(o.filter(QRegularExpression("^Recinto .*: ya estaba$")).size(), 3) << o.join('\n').toStdString();
    EXPECT_EQ(o.filter("no se ha añadido a la agenda").size(), 8) << o.join('\n').toStdString();
    b.Cerrar();
}

// The mends: the species of every crop is its crop name; a crop datum
// naming no column is reported and the parcel's other data still written;
// the proposed name keeps only the tax number's letters and digits.
TEST_F(ImportacionZELTPrueba, EspecieColumnasQueFaltanYNombreDelFichero)
{
    BDatos b;
    Vacia(b, Ruta(QStringLiteral("mend.MDB")));
    NoDatoEspecie = 11;
    NoDatoUHC = 99;
    CampoSistemaGI.clear();
    ImportacionZELT imp(modelo, ventana);
    ASSERT_TRUE(imp.ImportaDatos(b, SinProgreso()));
    EXPECT_EQ(FilasTexto(b, "SELECT DATO11, DATO2, DATO13, DATO19, DATO12 FROM D_PARCELAS ORDER BY CODPARCELA"),
              (QStringList{"Olivo de prueba|ANA RUIZ SOLA|3,75|~|~", "Olivo de prueba|ANA RUIZ SOLA|2,5|~|~"}));
    EXPECT_EQ(imp.Avisos(),
              (QStringList{"No se ha guardado el sistema de producción: el cultivo no le asigna ninguna columna de la "
                           "parcela",
                           "No se ha guardado la unidad homogénea de cultivo: el cultivo no le asigna ninguna columna "
                           "de la parcela (DATO99)"}));
    b.Cerrar();

    const QDate dia(2009, 3, 7);
    const struct {
        const char *modo, *cif, *nombre;
    } casos[] = {
        {"ZELT", " 12345678Z", "OPI_12345678Z_Olivo_2009-03-07.MDB"},
        {"VADAD", "B-41/000.01", "VADAD_B4100001_Olivo_2009-03-07.MDB"},
        {"ZELT", "../../x y\\z", "OPI_xyz_Olivo_2009-03-07.MDB"},
        {"ZELT", "", "OPI__Olivo_2009-03-07.MDB"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreBDOperador(c.modo, QString::fromUtf8(c.cif), QStringLiteral("Olivo"), dia), c.nombre) << c.cif;
}

// A failure in the middle (the template lacks the enclosure table) and a
// stop asked by the user leave an existing target as it was and no
// temporary file.
TEST_F(ImportacionZELTPrueba, UnFalloDejaElDestinoComoEstaba)
{
    const QString ruta = Ruta(QStringLiteral("OPI.MDB"));
    ASSERT_TRUE(EscribeFichero(ruta, {QStringLiteral("lo que había")}));
    const QByteArray antes = Huella(ruta);
    const QString mala = Ruta(QStringLiteral("mala.MDB"));
    {
        BDatos b;
        Vacia(b, mala);
        b.Ejecutar(QStringLiteral("DROP TABLE zRELPARCELAS_SIG3"));
        b.Cerrar();
    }
    const QStringList carpeta = Carpeta(ruta);
    ImportacionZELT imp(modelo, ventana);
    QString error;
    EXPECT_FALSE(EscribeBDOperador(mala, ruta, bd, imp, SinProgreso(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Huella(ruta), antes);
    EXPECT_EQ(Carpeta(ruta), carpeta);

    struct Para : Progreso {
        bool Avanza(qint64 hecho, qint64) override { return hecho < 2; }
    } para;
    ImportacionZELT otra(modelo, ventana);
    EXPECT_FALSE(EscribeBDOperador(Plantilla(), ruta, bd, otra, para, error));
    EXPECT_EQ(error, "Importación cancelada");
    EXPECT_EQ(Huella(ruta), antes);
    EXPECT_EQ(Carpeta(ruta), carpeta);
}

// A new operator database that cannot be written (a full disk, a folder
// that may not be written) is refused with the reason and the name of the
// file the user chose, never the one made beside it; nothing is left there.
TEST_F(ImportacionZELTPrueba, UnDiscoLlenoOUnaCarpetaSinEscrituraSeDicen)
{
    const QString texto = QStringLiteral("No se ha podido crear el fichero %1: %2.");
    const QString ruta = Ruta(QStringLiteral("OPI_lleno.MDB"));
    const QString dicho = EnHijoConLimite(100 * 1024, [&] {
        ImportacionZELT imp(modelo, ventana);
        QString error;
        return EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error) ? QStringLiteral("hecho") : error;
    });
    EXPECT_EQ(dicho, texto.arg(QDir::toNativeSeparators(ruta), QStringLiteral("el disco está lleno")));
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral(".parvel-nueva")));

    const CarpetaSinEscritura carpeta(Ruta(QStringLiteral("sin escritura")));
    if (!carpeta.Hecha())
        GTEST_SKIP() << "no read-only folder can be made here";
    const QString enCarpeta = Ruta(QStringLiteral("sin escritura/OPI_x.MDB"));
    ImportacionZELT imp(modelo, ventana);
    QString error;
    EXPECT_FALSE(EscribeBDOperador(Plantilla(), enCarpeta, bd, imp, SinProgreso(), error));
    EXPECT_EQ(error, texto.arg(QDir::toNativeSeparators(enCarpeta), carpeta.Motivo()));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// The import killed at random moments while it replaces the target: the
// target is always a whole import, never a half-filled one.
TEST_F(ImportacionZELTPrueba, MatadaEnMedioDejaLaBaseComoEstaba)
{
    EscribeSiEsHijo([this](const QString &ruta, int) {
        ImportacionZELT imp(modelo, ventana);
        QString error;
        if (!EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error))
            throw std::runtime_error(error.toStdString());
    });
    const QString ruta = Ruta(QStringLiteral("OPI.MDB"));
    ImportacionZELT imp(modelo, ventana);
    QString error;
    ASSERT_TRUE(EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error)) << error.toStdString();
    QStringList completa;
    {
        BDatos b;
        ASSERT_EQ(b.Abrir(ruta, QString()), 1);
        completa = Cuentas(b);
        b.Cerrar();
    }
    ASSERT_EQ(completa.value(1), "D_PARCELAS=2");
    EXPECT_GE(MataEnMedio(ruta, 8, [&](BDatos &b) { EXPECT_EQ(Cuentas(b), completa); }), 2);
}

// The import under a disk fault at each of its calls, over an earlier
// operator database at the user's path, in the operator's mode and in the
// VADAD mode with notebooks named by the holder's tax number: that file
// stays as it was and the failure names the file and its reason, or the
// new one is there whole, every row as an import without a fault writes it
// and nothing more left out; the open database is only read.
TEST_F(ImportacionZELTPrueba, UnFalloDeDiscoSeDiceYDejaLaBaseAnterior)
{
    const QString ruta = Ruta(QStringLiteral("OPI.MDB"));
    const QString guardada = Ruta(QStringLiteral("OPI.anterior"));
    {
        BDatos b;
        Vacia(b, guardada);
        b.Cerrar();
    }
    const QByteArray anterior = Huella(guardada);
    const QStringList origen = VolcadoTablas(bd, kTablas);
    struct Modo {
        const char *nombre;
        QString convenio, modo, vadad;
        bool ce;
        int faltas;  // faults spread over the import
    } modos[] = {
        {"operador", QStringLiteral("Operador"), QStringLiteral("ZELT"), QString(), false, 40},
        {"VADAD con cuadernos por NIF", QStringLiteral("VADAD"), QStringLiteral("VADAD"), QStringLiteral("SIERRA NORTE"),
         true, 20},
    };
    for (const Modo &m : modos) {
        SCOPED_TRACE(m.nombre);
        TipoConvenio = m.convenio;
        VentanaZELT v = ventana;
        v.Convenio = m.convenio;
        v.Modo = m.modo;
        v.NombreVADAD = m.vadad;
        v.ModoCE = m.ce;
        QStringList completa, cuentas, omitidas;
        bool hecho = false;
        QString error;
        std::unique_ptr<ImportacionZELT> imp;
        const int llamadas = VfsFallos::RecorreFallos(
            [&] {
                QFile::remove(ruta);
                ASSERT_TRUE(QFile::copy(guardada, ruta));
                error.clear();
                Mensajes::LimpiaGuion();
            },
            [&] {
                imp = std::make_unique<ImportacionZELT>(modelo, v);
                hecho = EscribeBDOperador(Plantilla(), ruta, bd, *imp, SinProgreso(), error);
                if (completa.isEmpty() && hecho) {
                    BDatos b;
                    if (b.AbrirGrupo(ruta, false) == 1) {
                        completa = VolcadoTablas(b, kTablas);
                        cuentas = Cuentas(b);
                        b.Cerrar();
                    }
                    omitidas = imp->Omitidas() + imp->Avisos();
                }
            },
            [&](int n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(Carpeta(ruta).filter(QStringLiteral("OPI.MDB")), QStringList{"OPI.MDB"});
                EXPECT_EQ(VolcadoTablas(bd, kTablas), origen);
                if (hecho) {
                    EsLaCompleta(ruta, completa);
                    EXPECT_EQ(imp->Omitidas() + imp->Avisos(), omitidas);
                    EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
                } else {
                    EXPECT_EQ(Huella(ruta), anterior);
                    // A new file that does not open is told by its open, with
                    // the reason; any other failure names the file and why.
                    const QStringList dichos = TextosMostrados();
                    if (!dichos.isEmpty()) {
                        EXPECT_EQ(dichos, QStringList{QStringLiteral("No se puede abrir el archivo '") + ruta
                                                      + QStringLiteral("': error de disco o de red.")})
                            << qPrintable(error);
                    } else {
                        const QString principio = QStringLiteral("No se ha podido crear el fichero ")
                                                  + QDir::toNativeSeparators(ruta) + QStringLiteral(": ");
                        EXPECT_TRUE(error.startsWith(principio) && error.contains(QStringLiteral("disco")))
                            << qPrintable(error);
                    }
                }
            },
            m.faltas);
        ASSERT_EQ(cuentas.value(1), "D_PARCELAS=2");
        EXPECT_GT(llamadas, 20);
    }
    TipoConvenio = QStringLiteral("Operador");
}

// The same import over the earlier file with the system's file calls in
// its folder failing once, at each of them (spread), for a full disk and
// an input/output error: the copy of the template, the engine's writes and
// syncs, the close and the rename. The earlier file stays as it was and the
// user is told the file and why, or the new one is there whole.
TEST_F(ImportacionZELTPrueba, UnFalloDelSistemaDeArchivosSeDiceYDejaLaBaseAnterior)
{
    const QString carpeta = Ruta(QStringLiteral("destino"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/OPI.MDB");
    const QString guardada = Ruta(QStringLiteral("OPI.anterior"));
    {
        BDatos b;
        Vacia(b, guardada);
        b.Cerrar();
    }
    const QByteArray anterior = Huella(guardada);
    QString error;
    bool hecho = false;
    QStringList completa;
    int conservadas = 0;
    const int llamadas = FalloDisco::Recorre(
        carpeta,
        [&] {
            QFile::remove(ruta);
            ASSERT_TRUE(QFile::copy(guardada, ruta));
            Mensajes::LimpiaGuion();
            error.clear();
        },
        [&] {
            ImportacionZELT imp(modelo, ventana);
            hecho = EscribeBDOperador(Plantilla(), ruta, bd, imp, SinProgreso(), error);
            if (completa.isEmpty() && hecho) {
                BDatos b;
                if (b.AbrirGrupo(ruta, false) == 1) {
                    completa = VolcadoTablas(b, kTablas);
                    b.Cerrar();
                }
            }
        },
        [&](int n, int errno_) {
            SCOPED_TRACE(QStringLiteral("llamada %1, errno %2").arg(n).arg(errno_).toStdString());
            EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"OPI.MDB"});
            if (hecho) {
                EsLaCompleta(ruta, completa);
                EXPECT_TRUE(TextosMostrados().isEmpty()) << qPrintable(TextosMostrados().join('\n'));
                return;
            }
            ++conservadas;
            EXPECT_EQ(Huella(ruta), anterior);
            const QString dicho = (TextosMostrados() << error).join(QLatin1Char('\n'));
            EXPECT_TRUE(dicho.contains(QDir::toNativeSeparators(ruta))) << qPrintable(dicho);
            EXPECT_TRUE(dicho.contains(QStringLiteral("disco"))) << qPrintable(dicho);
        });
    ASSERT_FALSE(completa.isEmpty()) << qPrintable(error);
    EXPECT_GT(llamadas, 10);
    EXPECT_GT(conservadas, 0);
}

namespace {

class HortalizasZELT : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(10, QStringLiteral("Horticolas"), false);
        if (HasFatalFailure())
            return;
        EnComun(ReferenciasPrueba());
        TipoConvenio = QStringLiteral("Operador");
    }
    void TearDown() override
    {
        TipoConvenio.clear();
        EntornoCultivo::TearDown();
    }
};

} // namespace

// A horticultural parcel with crops in cycles 1 and 3: two parcel-campaigns,
// each with its own copy of the enclosure, its cycle's species and its
// notebook-parcel code "C" + cycle + "-".
TEST_F(HortalizasZELT, UnaParcelaPorCiclo)
{
    Recinto tomate;
    tomate.cultivo = QStringLiteral("TSTTOM");
    tomate.ciclo1 = QStringLiteral("TSTTOM");
    tomate.ciclo3 = QStringLiteral("TSTPIM");
    ContextoZELT c;
    c.Cultivo = 10;
    c.Modo = QStringLiteral("ZELT");
    c.Convenio = QStringLiteral("Operador");
    LectorZELT lector(c);
    ModeloZELT m;
    ASSERT_TRUE(lector.LeeContenido(
        Fichero({Solicitante().Linea(), LineaVersion(QStringLiteral("2.0.5")),
                 Productor(QStringLiteral("0001"), QStringLiteral("J"), QStringLiteral("HUERTA SL"), QString(),
                           QString(), QStringLiteral("B23000001")),
                 Tecnico(QStringLiteral("0001"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("B"),
                         QStringLiteral("C")),
                 tomate.Linea()}),
        m))
        << lector.Error().toStdString();
    VentanaZELT v;
    v.Convenio = QStringLiteral("Operador");
    v.NumeroRegistro = QStringLiteral("00007");
    v.TextoAnio = QStringLiteral("2030");
    v.Orden = {0};
    ImportacionZELT imp(m, v);
    BDatos b;
    ASSERT_TRUE(CopiaEscribible(CarpetaProgramaConstruida() + QStringLiteral("/PVLHorti4.MDB"), Ruta("h.MDB")));
    ASSERT_EQ(b.Abrir(Ruta("h.MDB"), QString()), 1);
    ASSERT_TRUE(imp.ImportaDatos(b, SinProgreso()));
    // The holder in both agenda columns of crop 10, the operator's name,
    // the cycle's species.
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT, DATO2, DATO4, DATO5, DATO6, DATO21, DATO11, CODPARCELA_old FROM "
                            "D_PARCELAS ORDER BY 1"),
              (QStringList{"23-050-001-00010-01-A1|HUERTA SL|HUERTA SL|01/41-00007-30-0001|C1-0000000001|Tomate de "
                           "prueba|JUAN PÉREZ GÓMEZ|10",
                           "23-050-001-00010-01-A3|HUERTA SL|HUERTA SL|01/41-00007-30-0001|C3-0000000001|Pimiento de "
                           "prueba|JUAN PÉREZ GÓMEZ|10"}));
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGO, DATO3, DATO4 FROM D_CUADERNOS"),
              QStringList{"01/41-00007-30-0001|HUERTA SL|HUERTA SL"});
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGOPT, RECINTO, GRUPOCT FROM zRELPARCELAS_SIG3 ORDER BY 1"),
              (QStringList{"23-050-001-00010-01-A1|01|10", "23-050-001-00010-01-A3|01|10"}));
    EXPECT_TRUE(imp.Avisos().isEmpty()) << imp.Avisos().join('|').toStdString();
    b.Cerrar();
}

// The VADAD mode: its remark, the group's name in the notebook, and the
// group's name reported when the crop has no column for it.
TEST_F(ImportacionZELTPrueba, ElModoVADAD)
{
    BDatos b;
    Vacia(b, Ruta(QStringLiteral("vadad.MDB")));
    TipoConvenio = QStringLiteral("VADAD");
    ventana.Modo = QStringLiteral("VADAD");
    ventana.Convenio = QStringLiteral("VADAD");
    ventana.NombreVADAD = QStringLiteral("SIERRA NORTE");
    ImportacionZELT imp(modelo, ventana);
    ASSERT_TRUE(imp.ImportaDatos(b, SinProgreso()));
    EXPECT_EQ(FilasTexto(b, "SELECT DISTINCT DATO7 FROM D_PARCELAS"),
              QStringList{"IMPORTADA VADAD:  12345678Z " + kHoy});
    EXPECT_EQ(FilasTexto(b, "SELECT CODIGO, DATO2 FROM D_CUADERNOS"), QStringList{"01/41-00123-31-0001|SIERRA NORTE"});
    EXPECT_EQ(imp.Avisos(), QStringList{"No se ha guardado el nombre de la VADAD: el cultivo no le asigna ninguna "
                                        "columna de la parcela"});
    b.Cerrar();
}
