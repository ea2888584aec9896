#include "pruebagi.h"

#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "sondapuesta.h"

#include "integrated/bdexplot.h"
#include "integrated/copiaaniogi.h"

#include "platform/ajustes.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

#include <sqlite3.h>

namespace {

using namespace FilasGI;

const QString kConsP1 = QStringLiteral("23-050-001-00012-01-001");
const QString kConsP2 = QStringLiteral("23-050-001-00013-01-001");
const QString kConsM1 = QStringLiteral("23-050-002-00001-01-001");

QString consRecinto(const QString &codigo, int anio, const QString &pi, const QString &total)
{
    return QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, "
                          "RECINTO, SUBRECINTO, SUPERFPI, SUPERFTotal) VALUES ('%1', %2, '23', '050', '1', '12', '1', "
                          "'0', %3, %4)")
        .arg(codigo)
        .arg(anio)
        .arg(pi, total);
}

QString consMaquina(const QString &id, const QString &tipo)
{
    return QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, TIPO) VALUES ('%1', '%2')").arg(id, tipo);
}

// Year Y's rows of the tables the build fills, and the tables of no year.
QStringList consVolcado(BDatos &bd, int anio)
{
    QStringList r;
    for (QString sql : {QStringLiteral("SELECT * FROM D_PARCELAS WHERE ANIO = %1 ORDER BY CODIGOPT, CODPARCELA_old"),
                        QStringLiteral("SELECT * FROM D_CUADERNOS WHERE ANIO = %1 ORDER BY CODIGO"),
                        QStringLiteral("SELECT * FROM D_OPC WHERE CAMPAÑA = %1 ORDER BY CODIGOPT, TIPOMUESTREO, DATO1"),
                        QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE AÑOC = %1 ORDER BY CODIGOPT, RECINTO"),
                        QStringLiteral("SELECT * FROM D_AGENDA2 ORDER BY CODIGO"),
                        QStringLiteral("SELECT * FROM D_MAQUINAS ORDER BY IDMAQUINA")})
        r << FilasTexto(bd, sql.replace(QStringLiteral("%1"), QString::number(anio)));
    return r;
}

// The boxes shown since the last call, the record emptied.
QList<Mensajes::Mostrado> consTomaCajas()
{
    const QList<Mensajes::Mostrado> r = Mensajes::Mostrados();
    Mensajes::LimpiaGuion();
    return r;
}

bool consPendiente(BDatos &bd)
{
    return bd.ExisteTabla(QStringLiteral("zGIPENDIENTE"))
           && !FilasTexto(bd, QStringLiteral("SELECT PENDIENTE FROM zGIPENDIENTE")).isEmpty();
}

// Olivo (crop 2) and Fr. Hueso (crop 1, campaign = year - 1), no parcel
// rejected, each with the machine ROMA-EJ-000123.
class ConstruccionGI : public PruebaGI
{
protected:
    void SetUp() override
    {
        PruebaGI::SetUp();
        m_olivo = CreaCultivo(
            QStringLiteral("PVLOlivo4.MDB"), QStringLiteral("olivo.mdb"),
            {parcela(kConsP1, 2024, "'Olivar Norte'", "'Ana Ruiz'", "'11111111H'", "Null", "Null", "'2,5'"),
             parcela(kConsP2, 2024, "'Olivar Sur'", "'Ana Ruiz'", "'11111111H'", "Null", "Null", "Null"),
             registro("D_OPC", kConsP1, 2024, 2024, "FERTILI", "'NPK'", "'1'"),
             registro("D_OPC", kConsP2, 2024, 2024, "LABOREO", "'Grada'", "'2'"),
             consRecinto(kConsP1, 2024, QStringLiteral("1.5700000524520874"), QStringLiteral("2.2300000190734863")),
             agenda(QStringLiteral("Ana Ruiz Gómez"), QStringLiteral("11111111H")),
             consMaquina(QStringLiteral("ROMA-EJ-000123"), QStringLiteral("Pulverizador de olivar"))});
        m_hueso = CreaCultivo(QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("hueso.mdb"),
                              {parcela(kConsM1, 2023, "'Huerto'", "'Pedro'", "'22222222J'", "Null", "Null", "Null"),
                               registro("D_OPC", kConsM1, 2023, 2023, "PODA", "Null", "'7'"),
                               agenda(QStringLiteral("Pedro Pérez"), QStringLiteral("22222222J")),
                               consMaquina(QStringLiteral("ROMA-EJ-000123"), QStringLiteral("Pulverizador")),
                               consMaquina(QStringLiteral("J-1234"), QStringLiteral("Tractor"))});
    }

    void Participan(BDExplot &gi)
    {
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("BDPathMultiC"), m_olivo);
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Melocoton"), QStringLiteral("BDPathMultiC"), m_hueso);
        gi.LeeRutasBDCultivos();
    }

    // The combined database made anew with the two crops taking part.
    void Prepara(BDExplot &gi)
    {
        short todo = 1;
        ASSERT_EQ(gi.Prepara(todo), 1);
        Participan(gi);
    }

    // The combined database made anew and year 2024 built: its rows.
    QStringList ConstruyeYVuelca()
    {
        BDExplot gi;
        Prepara(gi);
        EXPECT_EQ(gi.ActualizaAnioGI(2024), 2);
        const QStringList r = consVolcado(gi.BD, 2024);
        gi.Cierra();
        return r;
    }

    QString m_olivo, m_hueso;
};

// Surfaces arrive as the decimal the sheet shows: Hortícolas' m² (both
// surfaces) as hectares, another crop's single-precision value unchanged.
TEST_F(ConstruccionGI, SuperficiesDeRecintosComoLasMuestraLaHoja)
{
    const QString h = QStringLiteral("23-050-003-00047-01-001");
    const QString horti = CreaCultivo(
        QStringLiteral("PVLHorti4.MDB"), QStringLiteral("horti.mdb"),
        {"INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, ANIO, DATO1, DATO2, DATO3, DATO13) VALUES ('" + h
             + "', '23', '050', 2024, 'Invernadero', 'Eva', '33333333P', '15700')",
         consRecinto(h, 2024, QStringLiteral("15700"), QStringLiteral("22300"))});
    BDExplot gi;
    Prepara(gi);
    gi.RutasBDCultivo[10] = horti;
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 3);
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, GRUPOCT, SUPERFPI, SUPERFTotal FROM zRELPARCELAS_SIG3 ORDER BY GRUPOCT"),
              (QStringList{kConsP1 + "|2|1.57|2.23", h + "|10|1.57|2.23"}));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE SUPERFPI = 1.57 AND SUPERFTotal = 2.23"),
              QStringList{"2"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT DATO13 FROM D_PARCELAS WHERE CODPARCELA_old = 10"), QStringList{"1,57"});
}

// One machine is one row of the register, whichever crops hold it; the
// crop with the lowest number gives it.
TEST_F(ConstruccionGI, UnaMaquinaEsUnaFila)
{
    BDExplot gi;
    Prepara(gi);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT IDMAQUINA, TIPO FROM D_MAQUINAS ORDER BY IDMAQUINA"),
              (QStringList{"J-1234|Tractor", "ROMA-EJ-000123|Pulverizador"}));
}

// In a network folder the combined database is made and built with the
// rollback journal, nothing left beside it or beside the crop databases,
// and holds the same rows as one built on a local disk.
TEST_F(ConstruccionGI, EnUnaCarpetaDeRed)
{
    const QStringList local = ConstruyeYVuelca();
    ASSERT_EQ(ModoCabecera(BDExplot::Ruta()), 2);
    {
        const SondaPuesta sonda(kSondaNfs, "smb3");
        BDExplot gi;
        Prepara(gi);
        ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
        EXPECT_FALSE(gi.Fallida());
        EXPECT_EQ(consVolcado(gi.BD, 2024), local);
        for (const QString &ruta : {BDExplot::Ruta(), m_olivo, m_hueso})
            EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal"))) << ruta.toStdString();
        gi.Cierra();
    }
    EXPECT_EQ(ModoCabecera(BDExplot::Ruta()), 1);
    EXPECT_FALSE(QFileInfo::exists(BDExplot::Ruta() + QStringLiteral("-shm")));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// A combined file the network folder refuses (no file locks there, or
// another computer holding it in the log's mode) is told once, with that
// reason, and is neither offered to be made anew nor touched.
TEST_F(ConstruccionGI, RechazadoPorLaCarpetaDeRed)
{
    {
        BDExplot gi;
        Prepara(gi);
        ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
        gi.Cierra();
    }
    const QString ruta = BDExplot::Ruta();
    const QString huella = Huella(ruta);
    for (const bool bloquea : {false, true}) {
        SCOPED_TRACE(bloquea ? "otro equipo la tiene" : "sin bloqueos");
        sqlite3 *otro = nullptr;
        if (bloquea) {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &otro), SQLITE_OK);
            JetFunciones::RegistraColacion(otro);
            ASSERT_EQ(sqlite3_exec(otro, "SELECT count(*) FROM D_PARCELAS", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        {
            const SondaPuesta sonda(kSondaNfs, "nfs4", bloquea);
            consTomaCajas();
            BDExplot gi;
            short todo = 0;
            EXPECT_EQ(gi.Prepara(todo), 0);
            const QList<Mensajes::Mostrado> cajas = consTomaCajas();
            ASSERT_EQ(cajas.size(), 1);
            EXPECT_EQ(cajas[0].texto, bloquea ? TextoBDEnUsoOtroEquipo(ruta) : TextoCarpetaSinBloqueos(ruta));
            EXPECT_FALSE(gi.BD.EstaAbierta());
        }
        sqlite3_close(otro);
        EXPECT_EQ(Huella(ruta), huella);
    }
}

// Two crops with the same parcel code: the second crop's parcel is listed
// in the report and nothing of it is filed under the first crop's parcel.
TEST_F(ConstruccionGI, MismoCodigoEnDosCultivos)
{
    BDatos hueso;
    ASSERT_EQ(hueso.Abrir(m_hueso, QString()), 1);
    EjecutaSentencias(hueso, {parcela(kConsP1, 2023, "'Frutal'", "'Pedro'", "'22222222J'", "Null", "Null", "Null"),
                              registro("D_OPC", kConsP1, 2023, 2023, "RIEGO", "Null", "'9'")});
    hueso.Cerrar();
    BDExplot gi;
    Prepara(gi);
    Mensajes::Responde(Mensajes::vbNo);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    EXPECT_EQ(TomaTextosMostrados(),
              QStringList{"Algunas parcelas no se importaron correctamente. ¿Desea ver el informe?"});
    // Crop 1 comes first: its parcel is filed, Olivo's of that code is not.
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, CODPARCELA_old, DATO1 FROM D_PARCELAS ORDER BY CODIGOPT"),
              (QStringList{kConsP1 + "|1|Frutal", kConsP2 + "|2|Olivar Sur", kConsM1 + "|1|Huerto"}));
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT CODIGOPT, CODPARCELA_old, TIPOMUESTREO FROM D_OPC ORDER BY CODIGOPT, "
                                "TIPOMUESTREO"),
              (QStringList{kConsP1 + "|1|RIEGO", kConsP2 + "|2|LABOREO", kConsM1 + "|1|PODA"}));
    ASSERT_EQ(gi.Informe().size(), 1);
    EXPECT_EQ(gi.Informe().at(0).Parcela, kConsP1);
    EXPECT_EQ(gi.Informe().at(0).Cultivo, "Olivo");
    EXPECT_EQ(gi.Informe().at(0).Observaciones, "Código de parcela ya incorporado desde otro cultivo (Fr. Hueso)");
    // Olivo's enclosure of that code stays out as well.
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3"), QStringList{"0"});
}

// A file made anew counts as built only once its first build committed: a
// build stopped or failed leaves it marked, and the next entry makes it
// again and builds; "Fallida" tells the caller the year is as it was.
TEST_F(ConstruccionGI, HechaDeNuevoSinConstruirSeRehaceAlEntrar)
{
    {
        BDExplot gi;
        Prepara(gi);
        EXPECT_TRUE(gi.ConstruccionPendiente());
        struct Para : Progreso {
            bool Avanza(qint64, qint64) override { return false; }
        } para;
        EXPECT_EQ(gi.ActualizaAnioGI(2024, para), 0);
        EXPECT_TRUE(gi.Fallida());
        EXPECT_TRUE(gi.ConstruccionPendiente());
        gi.Cierra();
    }
    {
        BDExplot gi;
        short todo = 0;
        ASSERT_EQ(gi.Prepara(todo), 1);
        EXPECT_EQ(todo, 1);
        EXPECT_TRUE(gi.Nueva);
        Participan(gi);
        EXPECT_EQ(gi.ActualizaAnioGI(2024), 2);
        EXPECT_FALSE(gi.Fallida());
        EXPECT_FALSE(gi.ConstruccionPendiente());
        gi.Cierra();
    }
    BDExplot gi;
    short todo = 0;
    ASSERT_EQ(gi.Prepara(todo), 1);
    EXPECT_EQ(todo, 0);
    EXPECT_FALSE(gi.Nueva);
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_PARCELAS WHERE ANIO = 2024"), QStringList{"3"});
}

// Killed at any moment while the combined database is made anew and built,
// the file at the path is either the whole year or marked as not built
// (and then made again at the next entry); never a year half there.
TEST_F(ConstruccionGI, MuertaAlHacerlaDeNuevo)
{
    const QString sufijo = BDExplot::Ruta().mid(Ruta(QStringLiteral("datos")).size());
    // Each child either makes the file anew and builds it in every round,
    // or ends its rounds on a file just made, so that the kill falls into
    // the making as well as into the first build.
    EscribeSiEsHijo([&](const QString &ruta, int vuelta) {
        static std::unique_ptr<BDExplot> gi;
        static const bool terminaEnNueva = QRandomGenerator::global()->bounded(4) != 0;
        qputenv("XDG_DATA_HOME", ruta.left(ruta.size() - sufijo.size()).toUtf8());
        if (BDExplot::Ruta() != ruta)
            throw std::runtime_error("otro archivo");
        const auto haz = [&] {
            gi = std::make_unique<BDExplot>();
            short todo = 1;
            if (gi->Prepara(todo) != 1)
                throw std::runtime_error("no se abre");
            Participan(*gi);
        };
        const auto construye = [&] {
            if (gi->ActualizaAnioGI(2024) != 2)
                throw std::runtime_error("no se construye");
            gi->Cierra();
            gi.reset();
        };
        if (!terminaEnNueva) {
            haz();
            construye();
        } else {
            if (vuelta > 0)
                construye();
            haz();
        }
    });
    const QStringList entero = ConstruyeYVuelca();
    ASSERT_EQ(entero.mid(0, 1).size(), 1);
    int pendientes = 0;
    const int muertes = MataEnMedio(
        BDExplot::Ruta(), 40,
        [&](BDatos &bd) {
            if (consPendiente(bd))
                ++pendientes;
            else
                EXPECT_EQ(consVolcado(bd, 2024), entero);
        },
        15.0);
    EXPECT_GE(muertes, 5);
    EXPECT_GT(pendientes, 0);
    // Whatever the last kill left, the next entry shows the whole year.
    BDExplot gi;
    short todo = 0;
    ASSERT_EQ(gi.Prepara(todo), 1);
    Participan(gi);
    if (todo == 1) {
        ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    }
    EXPECT_EQ(consVolcado(gi.BD, 2024), entero);
    std::printf("%d kills, %d left marked as not built\n", muertes, pendientes);
}

// A combined file that cannot be used is named with the reason; the user
// may have it made anew (a build is then due) or leave it as it is.
TEST_F(ConstruccionGI, ArchivoCombinadoInservible)
{
    struct Caso {
        const char *nombre;
        QByteArray bytes;
        const char *motivo;
    };
    const QString ruta = BDExplot::Ruta();
    const QString ajena = Ruta(QStringLiteral("ajena.db"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ajena));
    QFile f(ajena);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytesAjena = f.readAll();
    f.close();
    for (const Caso &c : {Caso{"vacío", QByteArray(), "El archivo está vacío."},
                          Caso{"texto", QByteArray("Esto no es una base de datos.\r\n").repeated(200),
                               "El archivo está dañado o no es una base de datos."},
                          Caso{"ajena", bytesAjena, "El archivo no es una base de datos de Gestión Integrada."}}) {
        SCOPED_TRACE(c.nombre);
        {
            BDExplot gi;
            Prepara(gi);
            gi.Cierra();
        }
        QFile::remove(ruta);
        QFile escrito(ruta);
        ASSERT_TRUE(escrito.open(QIODevice::WriteOnly));
        escrito.write(c.bytes);
        escrito.close();
        const QString huella = Huella(ruta);
        {
            BDExplot gi;
            short todo = 0;
            Mensajes::Responde(Mensajes::vbNo);
            EXPECT_EQ(gi.Prepara(todo), 0);
            const QList<Mensajes::Mostrado> cajas = consTomaCajas();
            ASSERT_EQ(cajas.size(), 1);
            EXPECT_EQ(cajas.at(0).texto, "No se puede abrir la base de datos de Gestión Integrada " + ruta + "\r"
                                             + QString::fromUtf8(c.motivo)
                                             + "\r\r¿Desea crearla de nuevo? Se construirá otra vez a partir de las "
                                               "bases de datos de los cultivos.");
            EXPECT_EQ(cajas.at(0).estilo, Mensajes::vbExclamation | Mensajes::vbYesNo | Mensajes::vbDefaultButton2);
            EXPECT_EQ(Huella(ruta), huella);
        }
        BDExplot gi;
        short todo = 0;
        Mensajes::Responde(Mensajes::vbYes);
        ASSERT_EQ(gi.Prepara(todo), 1);
        EXPECT_EQ(todo, 1);
        EXPECT_TRUE(gi.ConstruccionPendiente());
        TomaTextosMostrados();
        gi.Cierra();
    }
}

// A crop database that another program holds: said so, with the choice to
// retry or to leave the year as it was.
TEST_F(ConstruccionGI, CultivoEnUsoReintentarODejarElAnio)
{
    BDExplot gi;
    Prepara(gi);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    const QStringList antes = consVolcado(gi.BD, 2024);

    sqlite3 *otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_hueso).constData(), &otro), SQLITE_OK);
    JetFunciones::RegistraColacion(otro);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE D_PARCELAS SET DATO1 = DATO1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Mensajes::Responde(Mensajes::vbRetry);
    Mensajes::Responde(Mensajes::vbCancel);
    EXPECT_EQ(gi.ActualizaAnioGI(2024), 0);
    EXPECT_TRUE(gi.Fallida());
    const QList<Mensajes::Mostrado> cajas = consTomaCajas();
    ASSERT_EQ(cajas.size(), 2);
    for (const Mensajes::Mostrado &m : cajas) {
        EXPECT_EQ(m.texto, "La base de datos de Fr. Hueso (" + m_hueso
                               + ") está en uso por otro programa.\rCiérrela allí y pulse Reintentar, o pulse "
                                 "Cancelar para dejar el año como estaba.");
        EXPECT_EQ(m.estilo, Mensajes::vbRetryCancel | Mensajes::vbExclamation);
    }
    EXPECT_EQ(consVolcado(gi.BD, 2024), antes);

    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    EXPECT_EQ(gi.ActualizaAnioGI(2024), 2);
    EXPECT_FALSE(gi.Fallida());
    EXPECT_TRUE(TomaTextosMostrados().isEmpty());
    EXPECT_EQ(consVolcado(gi.BD, 2024), antes);
}

// A crop database of an older structure is read from an upgraded copy (the
// file itself untouched), or refused naming its version when the program
// does not upgrade it.
TEST_F(ConstruccionGI, CultivoDeEstructuraAnterior)
{
    struct Caso {
        const char *lastact;
        bool leida;
    };
    for (const Caso &c : {Caso{"0.60", true}, Caso{"0.55", false}}) {
        SCOPED_TRACE(c.lastact);
        BDatos hueso;
        ASSERT_EQ(hueso.Abrir(m_hueso, QString()), 1);
        EjecutaSentencias(hueso, {QStringLiteral("UPDATE 0VERSION SET LASTACT = '%1', ESTADO = '70050'")
                                      .arg(QString::fromLatin1(c.lastact))});
        hueso.Cerrar();
        const QString huella = Huella(m_hueso);
        BDExplot gi;
        Prepara(gi);
        EXPECT_EQ(gi.ActualizaAnioGI(2024), c.leida ? 2 : 1);
        EXPECT_EQ(Huella(m_hueso), huella);
        EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_PARCELAS WHERE CODPARCELA_old = 1"),
                  QStringList{c.leida ? "1" : "0"});
        EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA_old = 1 AND DIAJUT > 0"),
                  QStringList{c.leida ? "1" : "0"});
        const QStringList textos = TomaTextosMostrados();
        if (c.leida) {
            EXPECT_TRUE(textos.isEmpty()) << qPrintable(textos.join(" / "));
        } else {
            EXPECT_EQ(textos, (QStringList{"La base de datos de Fr. Hueso (" + m_hueso
                                               + ") es de una estructura anterior (versión 0.55, estructura siN "
                                                 "70050) y no se ha podido actualizar para leerla.",
                                           "No se ha podido actualizar/incorporar la Base de datos de Fr. Hueso"}));
        }
        gi.Cierra();
    }
}

// The operations of the Olivo and Dehesa examples as the combined database
// holds them for year 2024, compared with each crop database row by row,
// type by type: every type the notebook shares arrives whole and unchanged
// (a pruning added on "Parcela Huelva 1" among them); the crop's own types
// (harvest, incidents) stay in the crop. One example machine is one row.
TEST_F(PruebaGI, EjemplosCopiadosFilaAFila)
{
    ASSERT_TRUE(::CopiaCarpetaPrograma(m_programa, {QStringLiteral("PVLOlivo.ejp"), QStringLiteral("PVLDehes.ejp")}));
    struct Cultivo {
        short numero;
        const char *clave;
        const char *ejemplo;
        QString ruta;
    };
    Cultivo cultivos[] = {{2, "Olivo", "PVLOlivo.ejp", {}}, {14, "Dehesa", "PVLDehes.ejp", {}}};
    for (Cultivo &c : cultivos) {
        c.ruta = Ruta(QString::fromLatin1(c.clave) + QStringLiteral(".mdb"));
        ASSERT_TRUE(CopiaEscribible(QDir(m_programa).filePath(QString::fromLatin1(c.ejemplo)), c.ruta));
        Ajustes::SaveSetting(Ajustes::Programa(), QString::fromLatin1(c.clave), QStringLiteral("BDPathMultiC"), c.ruta);
    }
    {
        BDatos dehesa;
        ASSERT_EQ(dehesa.Abrir(cultivos[1].ruta, QString()), 1);
        const QStringList huelva =
            FilasTexto(dehesa, "SELECT CODIGOPT FROM D_PARCELAS WHERE ANIO = 2024 AND DATO1 = 'Parcela Huelva 1'");
        ASSERT_EQ(huelva.size(), 1);
        const int jul = QDate(2024, 3, 20).dayOfYear();
        EjecutaSentencias(dehesa, {QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CAMPAÑA, ANIO, DIAJUL, "
                                                  "DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, DATOCLAVE, DATO1) "
                                                  "VALUES ('%1', '21', 2024, 2024, %2, %3, %4, %2, %2, 'PODA', "
                                                  "'Formación', 'Formación')")
                                       .arg(huelva.at(0))
                                       .arg(jul)
                                       .arg(2024 * 1000 + jul)
                                       .arg(DiaJut(QDate(2024, 3, 20)))});
        dehesa.Cerrar();
    }
    BDExplot gi;
    short todo = 1;
    ASSERT_EQ(gi.Prepara(todo), 1);
    gi.LeeRutasBDCultivos();
    Mensajes::Responde(Mensajes::vbNo);
    ASSERT_EQ(gi.ActualizaAnioGI(2024), 2);
    TomaTextosMostrados();

    QStringList vistos;
    for (const Cultivo &c : cultivos) {
        SCOPED_TRACE(c.clave);
        BDatos bd;
        ASSERT_EQ(bd.AbrirLectura(c.ruta, false), 1);
        // The columns both tables have, but the crop number the copy sets.
        QStringList columnas;
        for (const QString &col : bd.Columnas(QStringLiteral("D_OPC")))
            if (gi.BD.ExisteColumna(QStringLiteral("D_OPC"), col) && col != QLatin1String("CODPARCELA_old"))
                columnas << QLatin1Char('[') + col + QLatin1Char(']');
        const QString lista = columnas.join(QStringLiteral(", "));
        const QString orden = QStringLiteral(" ORDER BY CODIGOPT, DIAJES, DATOCLAVE, DATO1, DATO2");
        const QStringList parcelas = FilasTexto(
            gi.BD, QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE ANIO = 2024 AND CODPARCELA_old = %1")
                       .arg(c.numero));
        ASSERT_FALSE(parcelas.isEmpty());
        const QString enParcelas = QStringLiteral(" AND CODIGOPT IN ('") + parcelas.join(QStringLiteral("', '"))
                                   + QStringLiteral("')");
        for (const QString &tipo :
             FilasTexto(bd, "SELECT DISTINCT TIPOMUESTREO FROM D_OPC WHERE CAMPAÑA = 2024 ORDER BY TIPOMUESTREO")) {
            SCOPED_TRACE(tipo.toStdString());
            const QString donde = QStringLiteral(" FROM D_OPC WHERE CAMPAÑA = 2024 AND TIPOMUESTREO = '%1'").arg(tipo);
            QString completos;
            if (tipo.startsWith(QLatin1String("TRATF")))
                completos = QStringLiteral(" AND DATO1 Is Not Null AND DATOCLAVE Is Not Null");
            const QStringList delCultivo =
                FilasTexto(bd, QStringLiteral("SELECT ") + lista + donde + enParcelas + completos + orden);
            const QStringList copiadas =
                FilasTexto(gi.BD, QStringLiteral("SELECT ") + lista + donde
                                      + QStringLiteral(" AND CODPARCELA_old = %1").arg(c.numero) + orden);
            if (TipoOperacionCompartida(tipo, c.numero)) {
                EXPECT_EQ(copiadas, delCultivo);
            } else {
                EXPECT_TRUE(copiadas.isEmpty()) << copiadas.size();
            }
            vistos << QString::fromLatin1(c.clave) + QLatin1Char(' ') + tipo;
        }
        bd.Cerrar();
    }
    // What the examples hold: the harvests of Olivo, Dehesa's pruning.
    EXPECT_TRUE(vistos.contains("Olivo RECOLEC")) << qPrintable(vistos.join(", "));
    EXPECT_TRUE(vistos.contains("Dehesa PODA")) << qPrintable(vistos.join(", "));
    // The example's three prunings and the one added.
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_OPC WHERE TIPOMUESTREO = 'PODA' AND CODPARCELA_old = 14"),
              QStringList{"4"});
    EXPECT_EQ(FilasTexto(gi.BD, "SELECT COUNT(*) FROM D_MAQUINAS WHERE IDMAQUINA = 'ROMA-EJ-000123'"),
              QStringList{"1"});
}

// An enclosure surface as stored: the decimal shown, from m² for crop 10.
TEST(SuperficieGI, ComoLaMuestraLaHoja)
{
    struct Caso {
        QVariant valor;
        short cultivo;
        QVariant esperado;
    };
    for (const Caso &c : {Caso{2500, 2, 2500.0}, Caso{1.5700000524520874, 2, 1.57},
                          Caso{double(123.4567f), 16, 123.4567}, Caso{0.1, 14, 0.1}, Caso{15700, 10, 1.57},
                          Caso{2500.0, 10, 0.25}, Caso{QStringLiteral("sin dato"), 2, QStringLiteral("sin dato")}}) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        const QVariant r = SuperficieCopiada(c.valor, c.cultivo);
        EXPECT_EQ(r.toString(), c.esperado.toString());
        if (c.esperado.typeId() == QMetaType::Double) {
            EXPECT_EQ(r.toDouble(), c.esperado.toDouble());
        }
    }
}

} // namespace
