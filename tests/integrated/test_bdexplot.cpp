#include "pruebagi.h"

#include "fallodisco.h"
#include "fixturasjet.h"
#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"

#include "integrated/bdcultivolectura.h"
#include "integrated/bdexplot.h"
#include "integrated/copiaaniogi.h"

#include "core/clavesajustes.h"
#include "core/registroventanas.h"
#include "core/diascampania.h"
#include "platform/ajustes.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using namespace FilasGI;

const QString P1 = QStringLiteral("23-050-001-00012-01-001");
const QString P2 = QStringLiteral("23-050-001-00013-01-001");
const QString M1 = QStringLiteral("23-050-002-00001-01-001");

// Every table the build fills, year Y's rows (all rows of the tables of no
// year), in a fixed order.
QStringList Volcado(BDatos &bd, int anio)
{
    QStringList r;
    const QString y = QString::number(anio);
    for (const QString &sql :
         {QStringLiteral("SELECT * FROM D_PARCELAS WHERE ANIO = %1 ORDER BY CODIGOPT, CODPARCELA_old"),
          QStringLiteral("SELECT * FROM D_CUADERNOS WHERE ANIO = %1 ORDER BY CODIGO"),
          QStringLiteral("SELECT * FROM D_OPC WHERE CAMPAÑA = %1 ORDER BY CODIGOPT, TIPOMUESTREO, DATO1"),
          QStringLiteral("SELECT * FROM D_ANALISIS WHERE CAMPAÑA = %1 ORDER BY CODIGOPT, TIPOMUESTREO"),
          QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE AÑOC = %1 ORDER BY CODIGOPT, RECINTO"),
          QStringLiteral("SELECT * FROM ExplPtoAGUA WHERE AÑOC = %1 ORDER BY DESCPUNTO"),
          QStringLiteral("SELECT * FROM D_AGENDA2 ORDER BY CODIGO"),
          QStringLiteral("SELECT * FROM D_MAQUINAS ORDER BY IDMAQUINA")})
        r << FilasTexto(bd, QString(sql).replace(QStringLiteral("%1"), y));
    return r;
}

// The messages shown that are no question. By the icon bits: a question is
// not a warning (whose bits hold the question's).
QStringList Avisos()
{
    QStringList avisos;
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        if ((m.estilo & 0x70) != Mensajes::vbQuestion)
            avisos << m.texto;
    return avisos;
}

class BDExplotPrueba : public PruebaGI
{
protected:
    void SetUp() override
    {
        PruebaGI::SetUp();
        // Olivo (crop 2, campaign = year) and Fr. Hueso (crop 1, campaign =
        // year - 1).
        m_olivo = CreaCultivo(
            QStringLiteral("PVLOlivo4.MDB"), QStringLiteral("olivo.mdb"),
            {parcela(P1, 2024, "'Olivar Norte'", "'Ana Ruiz'", "'11111111H'", "'Luis Ruiz'", "Null", "'2,5'"),
             parcela(P2, 2024, "'Olivar Sur'", "Null", "'11111111H'", "Null", "'7'", "Null"),
             parcela(QStringLiteral("23-050-001"), 2024, "'Corto'", "'Ana Ruiz'", "'11111111H'", "Null", "Null", "Null"),
             parcela(QStringLiteral("23-050-001-00099-01-001"), 2024, "'Sin NIF'", "'Juan'", "Null", "Null", "Null",
                     "Null"),
             parcela(QStringLiteral("23--01-001-00001-01-001"), 2024, "'Media'", "'Ana Ruiz'", "'11111111H'", "Null",
                     "Null", "Null", QStringLiteral("-01")),
             parcela(P1, 2023, "'Olivar Norte'", "'Ana Ruiz'", "'11111111H'", "Null", "Null", "Null"),
             registro("D_OPC", P1, 2024, 2024, "FERTILI", "'NPK'", "'1'"),
             registro("D_OPC", P1, 2024, 2024, "FERTILI", "'NPK'", "'2'", true),
             registro("D_OPC", P1, 2024, 2024, "RECOLEC", "Null", "'3'"),
             registro("D_OPC", P1, 2024, 2024, "TRATFA0", "'K1'", "'4'"),
             registro("D_OPC", P1, 2024, 2024, "TRATFP1", "'K1'", "Null"),
             registro("D_OPC", P1, 2023, 2023, "FERTILI", "'NPK'", "'5'"),
             registro("D_OPC", QStringLiteral("23-050-001-00099-01-001"), 2024, 2024, "FERTILI", "'NPK'", "'6'"),
             registro("D_ANALISIS", P1, 2024, 2024, "RESIDUO", "", ""),
             registro("D_ANALISIS", P1, 2024, 2024, "SUELO", "", ""),
             "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
             "SUBRECINTO, SUPERFPI) VALUES ('" + P1 + "', 2024, '23', '050', '1', '12', '1', '0', 2500)",
             "INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT) VALUES ('11111111H', 2024, 'Pozo', '"
                 + P1 + "')",
             "INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT) VALUES ('11111111H', 2023, 'Viejo', '"
                 + P1 + "')",
             agenda(QStringLiteral("Ana Ruiz Gómez"), QStringLiteral("11111111H")),
             "INSERT INTO D_MAQUINAS (IDMAQUINA, TIPO) VALUES ('J-1234', 'Tractor')"});
        m_hueso = CreaCultivo(QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("hueso.mdb"),
                              {parcela(M1, 2023, "'Huerto'", "'Pedro'", "'22222222J'", "Null", "Null", "Null"),
                               parcela(M1, 2024, "'Huerto 24'", "'Pedro'", "'22222222J'", "Null", "Null", "Null"),
                               registro("D_OPC", M1, 2023, 2023, "PODA", "Null", "'7'"),
                               agenda(QStringLiteral("Ana Ruiz Gómez"), QStringLiteral("11111111H")),
                               agenda(QStringLiteral("Pedro Pérez"), QStringLiteral("22222222J"))});
    }

    // The two crops take part; the combined database is made anew.
    void Prepara(BDExplot &gi)
    {
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("BDPathMultiC"), m_olivo);
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Melocoton"), QStringLiteral("BDPathMultiC"), m_hueso);
        short todo = 1;
        ASSERT_EQ(gi.Prepara(todo), 1);
        EXPECT_EQ(todo, 1);
        gi.LeeRutasBDCultivos();
    }

    // Fr. Hueso at an older structure, which the build reads from an
    // upgraded copy.
    void HuesoDeEstructuraAnterior()
    {
        BDatos hueso;
        ASSERT_EQ(hueso.Abrir(m_hueso, QString()), 1);
        EjecutaSentencias(hueso, {QStringLiteral("UPDATE 0VERSION SET LASTACT = '0.60', ESTADO = '70050'")});
        hueso.Cerrar();
    }
    // The temporary files of the test (the engine's, QTemporaryDir's) in
    // folder "temporal" of its own folder, for the fault layer.
    QString TemporalPropio()
    {
        const QString temporal = Ruta(QStringLiteral("temporal"));
        QDir().mkpath(temporal);
        m_tmpFijado = true;
        m_tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporal));
        return temporal;
    }
    void TearDown() override
    {
        if (m_tmpFijado && !m_tmpAntes.isNull())
            qputenv("TMPDIR", m_tmpAntes);
        else if (m_tmpFijado)
            qunsetenv("TMPDIR");
        PruebaGI::TearDown();
    }

    QString m_olivo, m_hueso;
    QByteArray m_tmpAntes;
    bool m_tmpFijado = false;
};

// A build from two crop databases, table by table, with the values worked
// out from the rules: crop numbers, years, the mapping of the columns, the
// holders' notebook, the numbering within it and the agenda names.
TEST_F(BDExplotPrueba, ConstruyeElAnioDesdeDosCultivos)
{
    const QString huellaOlivo = Huella(m_olivo), huellaHueso = Huella(m_hueso);
    BDExplot gi;
    Prepara(gi);
    EXPECT_TRUE(gi.Nueva);
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(gi.ActualizaAnioGI(2024), 2);
    EXPECT_EQ(TomaTextosMostrados(),
              QStringList{"Algunas parcelas no se importaron correctamente. ¿Desea ver el informe?"});

    const QString nb1 = QStringLiteral("01/CU-EXPLO-24-11111111H");
    const QString nb2 = QStringLiteral("01/CU-EXPLO-24-22222222J");
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, CODPARCELA_old, ANIO, DATO1, DATO2, DATO3, DATO4, DATO5, DATO6, "
                                "DATO13, DATO18 FROM D_PARCELAS ORDER BY CODIGOPT"),
              (QStringList{P1 + "|2|2024|Olivar Norte|Olivo|Ana Ruiz Gómez|11111111H|Luis Ruiz|0201|2,5|" + nb1,
                           P2 + "|2|2024|Olivar Sur|Olivo|Ana Ruiz Gómez|11111111H|~|027|~|" + nb1,
                           M1 + "|1|2024|Huerto|Fr. Hueso|Pedro Pérez|22222222J|~|0101|~|" + nb2}));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGO, ANIO, DATO3, DATO4, DATO9 FROM D_CUADERNOS ORDER BY CODIGO"),
              (QStringList{nb1 + "|2024|Ana Ruiz Gómez|Luis Ruiz|11111111H", nb2 + "|2024|Pedro Pérez|~|22222222J"}));
    // The record left without day codes arrives with them; the treatment
    // line without product does not arrive; Fr. Hueso's 2023 record is
    // stored under 2024 with its own dates.
    const int jut = DiaJut(QDate(2024, 3, 15));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, CODPARCELA_old, CAMPAÑA, ANIO, TIPOMUESTREO, DATO1, DIAJUT, DIAORD, "
                                "DIAOR2 FROM D_OPC ORDER BY CODIGOPT, DATO1"),
              (QStringList{QStringLiteral("%1|2|2024|2024|FERTILI|1|%2|75|75").arg(P1).arg(jut),
                           QStringLiteral("%1|2|2024|2024|FERTILI|2|%2|75|75").arg(P1).arg(jut),
                           QStringLiteral("%1|2|2024|2024|TRATFA0|4|%2|75|75").arg(P1).arg(jut),
                           QStringLiteral("%1|1|2024|2023|PODA|7|%2|74|74").arg(M1).arg(DiaJut(QDate(2023, 3, 15)))}));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, CODPARCELA_old, CAMPAÑA, TIPOMUESTREO FROM D_ANALISIS"),
              QStringList{P1 + "|2|2024|RESIDUO"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, AÑOC, GRUPOCT, SUPERFPI FROM zRELPARCELAS_SIG3"),
              QStringList{P1 + "|2024|2|2500"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT DESCPUNTO, AÑOC FROM ExplPtoAGUA"), QStringList{"Pozo|2024"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGO FROM D_AGENDA2 ORDER BY CODIGO"),
              (QStringList{"Ana Ruiz Gómez", "Pedro Pérez"}));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT IDMAQUINA FROM D_MAQUINAS"), QStringList{"J-1234"});

    ASSERT_EQ(gi.Informe().size(), 2);
    EXPECT_EQ(gi.Informe().at(0).Parcela, "23-050-001");
    EXPECT_EQ(gi.Informe().at(0).Cultivo, "Olivo");
    EXPECT_EQ(gi.Informe().at(0).Observaciones, "Código parcela agrícola no válido");
    EXPECT_EQ(gi.Informe().at(0).Provincia, "Jaén");
    EXPECT_EQ(gi.Informe().at(1).Titular, "Juan");
    EXPECT_EQ(gi.Informe().at(1).Observaciones, "Falta Cif/Nif Titular explotación");

    // The crop databases are only read: not a byte changes, nothing is left
    // beside them.
    EXPECT_EQ(Huella(m_olivo), huellaOlivo);
    EXPECT_EQ(Huella(m_hueso), huellaHueso);
    for (const QString &f : {m_olivo, m_hueso})
        for (const char *lado : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(f + QString::fromLatin1(lado))) << qPrintable(f) << lado;

    // A second connection on the combined file sees the committed year.
    BDatos otra;
    ASSERT_EQ(otra.Abrir(BDExplot::Ruta(), QString()), 1);
    EXPECT_EQ(FilasTexto(otra, "SELECT COUNT(*) FROM D_PARCELAS WHERE ANIO = 2024"), QStringList{"3"});
    otra.Cerrar();
}

// A rebuild of the same year replaces it exactly, whatever was changed in
// the combined database meanwhile, and keeps the other years; a build
// stopped half-way leaves the year as it was.
TEST_F(BDExplotPrueba, ReconstruirElAnioLoReemplazaExactamente)
{
    BDExplot gi;
    Prepara(gi);
    Mensajes::Responde(Mensajes::vbNo);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    const QStringList primera = Volcado(gi.BD, 2024);
    EjecutaSentencias(gi.BD, {"DELETE FROM D_PARCELAS WHERE CODIGOPT = '" + P2 + "'",
                              "UPDATE D_CUADERNOS SET DATO3 = 'otro'",
                              "INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO) VALUES ('" + P1 + "', 2024, 'RIEGO')",
                              "INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO1) VALUES ('" + P1 + "', 2020, 'Otro año')",
                              "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('Suelto', 2, 'X')"});

    // Stopped at the second crop: nothing of the rebuild stays.
    struct Para : Progreso {
        int n = 0;
        bool Avanza(qint64, qint64) override { return ++n < 2; }
    } para;
    const QStringList cambiada = Volcado(gi.BD, 2024);
    EXPECT_EQ(gi.ActualizaAnioGI(2024, para), 0);
    EXPECT_EQ(Volcado(gi.BD, 2024), cambiada);

    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(gi.ActualizaAnioGI(2024), 2);
    EXPECT_EQ(Volcado(gi.BD, 2024), primera);
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT DATO1 FROM D_PARCELAS WHERE ANIO = 2020"), QStringList{"Otro año"});
}

// The rebuild of a year under a disk fault at each of its calls: the year
// stays as it was and the failure is told in Spanish, or the rebuild is
// there whole; the other years are kept either way.
TEST_F(BDExplotPrueba, UnFalloDeDiscoDejaElAnioComoEstaba)
{
    BDExplot gi;
    Prepara(gi);
    Mensajes::Responde(Mensajes::vbNo);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    const QStringList hecha = Volcado(gi.BD, 2024);
    short r = 0;
    QStringList antes;
    int dichas = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            EjecutaSentencias(gi.BD, {"DELETE FROM D_PARCELAS WHERE ANIO = 2024 AND CODIGOPT = '" + P2 + "'",
                                      "DELETE FROM D_PARCELAS WHERE ANIO = 2020",
                                      "INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO1) VALUES ('" + P1
                                          + "', 2020, 'Otro año')"});
            antes = Volcado(gi.BD, 2024);
            Mensajes::LimpiaGuion();
            Mensajes::Responde(Mensajes::vbNo);
        },
        [&] { r = gi.ActualizaAnioGI(2024); },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(gi.BD), QStringLiteral("ok"));
            EXPECT_EQ(FilasTexto(gi.BD, "SELECT DATO1 FROM D_PARCELAS WHERE ANIO = 2020"), QStringList{"Otro año"});
            const QStringList avisos = Avisos();
            if (r == 2) {
                EXPECT_EQ(Volcado(gi.BD, 2024), hecha);
                EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join('\n'));
            } else {
                ++dichas;
                EXPECT_EQ(r, 0);
                EXPECT_EQ(Volcado(gi.BD, 2024), antes);
                ASSERT_FALSE(avisos.isEmpty());
                EXPECT_TRUE(avisos.join('\n').contains(QStringLiteral("disco"))) << qPrintable(avisos.join('\n'));
                EXPECT_FALSE(avisos.join('\n').contains(QStringLiteral("Error reservado")));
            }
        });
    EXPECT_GT(llamadas, 20);
    EXPECT_GT(dichas, 0);
}

// Reuse or make anew: reused as it is; made anew (only the new year) when
// asked or when its structure letter is older than the program's.
TEST_F(BDExplotPrueba, ReutilizaOHaceDeNuevo)
{
    {
        BDExplot gi;
        Prepara(gi);
        Mensajes::Responde(Mensajes::vbNo);
        ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
        gi.Cierra();
    }
    // The file holds every crop's agenda: its owner alone reads it.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(BDExplot::Ruta()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(BDExplot::Ruta().startsWith(Ruta(QStringLiteral("datos"))));

    const auto parcelas = [] {
        BDExplot gi;
        short todo = 0;
        EXPECT_EQ(gi.Prepara(todo), 1);
        const QStringList n = FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_PARCELAS");
        EjecutaSentencias(gi.BD, {"UPDATE [0VERSION] SET NUEVOCODIGO = 'siM'"});
        return std::pair{n.value(0), todo};
    };
    EXPECT_EQ(parcelas(), (std::pair{QStringLiteral("3"), short(0)}));
    // The letter was set to "M" above: made anew, a build is due.
    EXPECT_EQ(parcelas(), (std::pair{QStringLiteral("0"), short(1)}));
}

// A crop database that cannot be opened, or made by an old version, is
// reported and skipped, an open that failed with its reason; the other
// crops are built.
TEST_F(BDExplotPrueba, CultivoQueNoSePuedeLeer)
{
    const QString falta = Ruta(QStringLiteral("no-esta.mdb"));
    const QString ajena = Ruta(QStringLiteral("texto.mdb"));
    {
        QFile f(ajena);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Esto no es una base de datos, sino un texto que alguien guardó con otro nombre.\n");
    }
    BDatos vieja;
    ASSERT_EQ(vieja.Abrir(m_hueso, QString()), 1);
    EjecutaSentencias(vieja, {"UPDATE [0VERSION] SET LASTACT = '5.0'"});
    vieja.Cerrar();
    const struct {
        QString ruta, motivo;
    } casos[] = {
        {falta, "No se encuentra el archivo '" + falta + "'."},
        {ajena, "Formato de base de datos no reconocido '" + ajena + "'."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        BDExplot gi;
        Prepara(gi);
        gi.RutasBDCultivo[2] = c.ruta;
        EXPECT_EQ(gi.ActualizaAnioGI(2024), 0);
        const QStringList textos = TomaTextosMostrados();
        // Crop 1 comes before crop 2.
        EXPECT_TRUE(textos.value(0).startsWith("La Base de datos es de una versión antigua del programa"));
        EXPECT_EQ(textos.value(1), "No se ha podido actualizar/incorporar la Base de datos de Fr. Hueso");
        EXPECT_EQ(textos.value(2), "Error abriendo base de datos " + c.ruta);
        EXPECT_EQ(textos.value(3), "No se ha podido abrir/incorporar la Base de datos de Olivo\r" + c.motivo);
        EXPECT_EQ(textos.size(), 4);
        gi.Cierra();
    }
}

// The build with a crop of an older structure, read from an upgraded copy
// made in a temporary folder, under a disk fault at each call: both crops
// are built, or the build stops or skips a crop saying why (the disk), and
// the crop's file stays as it was.
TEST_F(BDExplotPrueba, CultivoDeEstructuraAnteriorConFalloDeDisco)
{
    ASSERT_NO_FATAL_FAILURE(HuesoDeEstructuraAnterior());
    const QString huella = Huella(m_hueso);
    BDExplot gi;
    Prepara(gi);
    short r = 0;
    int dichas = 0;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            Mensajes::LimpiaGuion();
            Mensajes::Responde(Mensajes::vbNo);
        },
        [&] { r = gi.ActualizaAnioGI(2024); },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(gi.BD), QStringLiteral("ok"));
            EXPECT_EQ(Huella(m_hueso), huella);
            const QStringList avisos = Avisos();
            if (r == 2) {
                EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join('\n'));
                EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_PARCELAS WHERE CODPARCELA_old = 1 AND ANIO = 2024"),
                          QStringList{"1"});
            } else {
                ++dichas;
                ASSERT_FALSE(avisos.isEmpty());
                EXPECT_TRUE(avisos.join('\n').contains(QStringLiteral("disco"))) << qPrintable(avisos.join('\n'));
                EXPECT_FALSE(avisos.join('\n').contains(QStringLiteral("Error reservado")));
            }
        },
        20);
    EXPECT_GT(llamadas, 20);
    EXPECT_GT(dichas, 0);
}

// The same crop with the disk failing where its upgraded copy is made (the
// temporary folder): the copy's bytes, its engine's writes and its upgrade.
// The crop is built, or skipped with the system's or the engine's reason;
// the crop's file stays as it was.
TEST_F(BDExplotPrueba, CopiaParaActualizarConFalloDeDisco)
{
    ASSERT_NO_FATAL_FAILURE(HuesoDeEstructuraAnterior());
    const QString huella = Huella(m_hueso);
    const QString temporal = TemporalPropio();
    BDExplot gi;
    Prepara(gi);
    short r = 0;
    int saltadas = 0;
    bool copiaDicha = false;
    const int llamadas = FalloDisco::Recorre(
        temporal,
        [&] {
            Mensajes::LimpiaGuion();
            Mensajes::Responde(Mensajes::vbNo);
        },
        [&] { r = gi.ActualizaAnioGI(2024); },
        [&](int n, int error) {
            SCOPED_TRACE(QStringLiteral("llamada %1, error %2").arg(n).arg(error).toStdString());
            EXPECT_EQ(Integridad(gi.BD), QStringLiteral("ok"));
            EXPECT_EQ(Huella(m_hueso), huella);
            const QString avisos = Avisos().join('\n');
            const QString hueso = FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_PARCELAS WHERE CODPARCELA_old = 1 AND "
                                                    "ANIO = 2024").value(0);
            if (avisos.isEmpty()) {
                EXPECT_EQ(r, 2);
                EXPECT_EQ(hueso, QStringLiteral("1"));
            } else {
                // The disk's words, or the engine's where it found the copy's
                // log beside it and could not open it for writing.
                ++saltadas;
                EXPECT_TRUE(avisos.contains(QStringLiteral("disco"))
                            || avisos.contains(QStringLiteral("está en uso o es de solo lectura")))
                    << qPrintable(avisos);
                EXPECT_FALSE(avisos.contains(QStringLiteral("Error reservado"))) << qPrintable(avisos);
                copiaDicha = copiaDicha || avisos.contains(QStringLiteral("para leerla.\rEl disco está lleno"))
                             || avisos.contains(QStringLiteral("para leerla.\rError de disco o de red"));
            }
            EXPECT_EQ(QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        });
    EXPECT_GT(llamadas, 10);
    EXPECT_GT(saltadas, 0);
    // A copy that failed, told with the system's reason.
    EXPECT_TRUE(copiaDicha);
}

// A crop kept as a Jet file is read through its conversion by the reader
// program, here with the disk failing at each call of the conversion's
// writes, the reader's and this program's: a conversion that fails is told
// with the reason, and leaves nothing read later as the crop; one taken as
// done is whole.
TEST_F(BDExplotPrueba, CultivoJetConFalloDeDiscoEnLaConversion)
{
    SALTA_SIN_FIXTURAS_JET();
    Ventanas() = RegistroVentanas();
    const QString temporal = TemporalPropio();
    BDExplot gi;
    Prepara(gi);
    int vez = 0;
    QString jet;
    int fallidas = 0;
    bool conDisco = false;
    FalloDisco::AlcanzaProgramas(true);
    const int llamadas = FalloDisco::Recorre(
        temporal,
        [&] {
            Mensajes::LimpiaGuion();
            // A Jet file of its own each time: a conversion taken as done
            // is kept for the session.
            jet = Ruta(QStringLiteral("olivo-%1.mdb").arg(++vez));
            ASSERT_TRUE(QFile::copy(QDir(CarpetaFixturasJet()).filePath(QStringLiteral("testV1997.mdb")), jet));
            gi.RutasBDCultivo[2] = jet;
            Mensajes::Responde(Mensajes::vbYes);
            Mensajes::Responde(Mensajes::vbNo);
        },
        [&] { gi.ActualizaAnioGI(2024); },
        [&](int n, int error) {
            SCOPED_TRACE(QStringLiteral("llamada %1, error %2").arg(n).arg(error).toStdString());
            const QString avisos = Avisos().join('\n');
            EXPECT_EQ(Integridad(gi.BD), QStringLiteral("ok"));
            // No reader's half-written file is left.
            QDirIterator resto(temporal, {QStringLiteral(".parvel-conversion-*")},
                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            EXPECT_FALSE(resto.hasNext());
            // Read again with the disk sound: the copy kept, or a new
            // conversion after the question.
            Mensajes::LimpiaGuion();
            Mensajes::Responde(Mensajes::vbYes);
            BDatos leida;
            ASSERT_EQ(AbreBDCultivoLectura(leida, jet, false), 1);
            const bool guardada = Mensajes::Pendientes() == 1;
            EXPECT_EQ(Integridad(leida), QStringLiteral("ok"));
            EXPECT_EQ(FilasTexto(leida, "SELECT COUNT(*) FROM Table1"), QStringList{"2"});
            leida.Cerrar();
            if (!guardada) {
                // The reader's refusal names the step that failed (the
                // disk's words where the folder still refuses a write when it
                // looks why), never the damaged-file text of a reader that
                // ended without a word.
                ++fallidas;
                conDisco = conDisco || avisos.contains(QStringLiteral("disco"));
                EXPECT_TRUE(avisos.startsWith(QStringLiteral("No se puede crear la base de datos"))
                            || avisos.startsWith(QStringLiteral("No se puede abrir la base de datos"))
                            || avisos.startsWith(QStringLiteral("No se puede convertir la base de datos"))
                            || avisos.startsWith(QStringLiteral("No se ha podido escribir entera"))
                            || avisos.startsWith(QStringLiteral("No se puede crear el archivo")))
                    << qPrintable(avisos);
                EXPECT_FALSE(avisos.contains(QStringLiteral("dañado"))) << qPrintable(avisos);
            }
        },
        12);
    FalloDisco::AlcanzaProgramas(false);
    EXPECT_GT(llamadas, 10);
    EXPECT_GT(fallidas, 0);
    EXPECT_TRUE(conDisco);
}

// Hortícolas: surfaces from m² to hectares, its "SUELTA" records left out,
// the sowing date of an annual crop.
TEST_F(BDExplotPrueba, HorticolasEnHectareasYSiembra)
{
    const QString h = QStringLiteral("04-013-003-00047-01-001");
    const QString horti = CreaCultivo(
        QStringLiteral("PVLHorti4.MDB"), QStringLiteral("horti.mdb"),
        {"INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, ANIO, DATO1, DATO2, DATO3, DATO13) VALUES ('" + h
             + "', '04', '013', 2024, 'Invernadero', 'Eva', '33333333P', '12500')",
         registro("D_OPC", h, 2024, 2024, "SIEMBRA", "Null", "'Tomate'"),
         registro("D_OPC", h, 2024, 2024, "SUELTA", "Null", "'x'"),
         registro("D_OPC", h, 2024, 2024, "RIEGO", "Null", "'y'"),
         "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, "
         "SUBRECINTO, SUPERFPI) VALUES ('" + h + "', 2024, '04', '013', '3', '47', '1', '0', 2500)"});
    BDExplot gi;
    Prepara(gi);
    gi.RutasBDCultivo.fill(QString());
    gi.RutasBDCultivo[10] = horti;
    EXPECT_EQ(gi.ActualizaAnioGI(2024), 1);
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT DATO13, DATO56 FROM D_PARCELAS"), QStringList{"1,25|15/03/2024"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT TIPOMUESTREO FROM D_OPC ORDER BY TIPOMUESTREO"), QStringList{"RIEGO"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT SUPERFPI FROM zRELPARCELAS_SIG3"), QStringList{"0.25"});
}

// The operation types the notebook shares, and the offsets of the crops.
TEST(ReglasGI, TiposYDesfases)
{
    struct Caso {
        const char *tipo;
        short cultivo;
        bool copiado;
    };
    for (const Caso &c : {Caso{"FERTILI", 2, true}, Caso{"TRATFP3", 2, true}, Caso{"XCOMPRA", 2, true},
                          Caso{"SUELTA", 2, true}, Caso{"SUELTA", 10, false}, Caso{"SIEMBRA", 0, false},
                          Caso{"RECOLEC", 2, false}, Caso{"INCID01", 2, false}, Caso{"PODA", 16, true}})
        EXPECT_EQ(TipoOperacionCompartida(QString::fromLatin1(c.tipo), c.cultivo), c.copiado) << c.tipo;
    QList<short> uno;
    for (short c = 0; c < 23; ++c)
        if (BDExplot::DesfaseCampania(c) == 1)
            uno << c;
    EXPECT_EQ(uno, (QList<short>{1, 6, 7, 8, 12, 13, 15, 16, 19, 20, 21}));
}

} // namespace
