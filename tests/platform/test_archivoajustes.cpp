// The settings file on disk: a lock left by a run that died, a file an
// editor saved in another encoding, and a save that the disk refuses.

#include "carpetasinescritura.h"
#include "entornoprueba.h"
#include "fallodisco.h"
#include "huellas.h"
#include "limitetamano.h"

#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringEncoder>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ArchivoAjustes : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Ajustes::FijaCarpeta(Ruta(QStringLiteral("ajustes")));
        QDir().mkpath(Ajustes::Carpeta());
    }
    void TearDown() override
    {
        Ajustes::FijaCarpeta(QString());
        EntornoPrueba::TearDown();
    }

    static QString Ini() { return Ajustes::Archivo(Ajustes::Programa()); }

    static QStringList Mostrados()
    {
        QStringList t;
        for (const auto &m : Mensajes::Mostrados())
            t << m.texto;
        return t;
    }

    static void Escribe(const QString &ruta, const QByteArray &bytes)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray Lee(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A child process that takes the store's lock on the settings file as the
// store does and keeps it: it is killed holding it (SIGKILL), or lets it go
// after a while. Returns its pid once it holds the lock.
pid_t TomaCerrojo(const QString &ini, int soltarTrasMs)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return -1;
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        QLockFile cerrojo(ini + QStringLiteral(".lock"));
        const char c = cerrojo.tryLock(0) ? 's' : 'n';
        (void)!::write(tubo[1], &c, 1);
        ::usleep(useconds_t(soltarTrasMs) * 1000);
        cerrojo.unlock();
        ::_exit(0);
    }
    ::close(tubo[1]);
    char c = 0;
    const bool tomado = ::read(tubo[0], &c, 1) == 1 && c == 's';
    ::close(tubo[0]);
    return tomado ? hijo : -1;
}

// A run killed while it saves a setting leaves the store's lock behind:
// empty when it died making it, or naming its process. Neither holds the
// next save for more than a moment; a lock another run still holds is
// waited for, and its save is not lost.
TEST_F(ArchivoAjustes, UnCerrojoAbandonadoNoDetieneAlSiguiente)
{
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), QStringLiteral("antes"));
    const QString cerrojo = Ini() + QStringLiteral(".lock");
    struct Caso {
        const char *nombre;
        int esperaMinima;  // ms
    } casos[] = {
        {"vacío, de hace un minuto", 0},
        {"vacío, recién dejado", 0},
        {"de un proceso muerto", 0},
        {"de un proceso vivo que lo suelta", 1000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QString::fromUtf8(c.nombre);
        pid_t vivo = -1;
        if (nombre.startsWith(QLatin1String("vacío"))) {
            Escribe(cerrojo, QByteArray());
            if (nombre.contains(QLatin1String("minuto"))) {
                const struct timespec hace[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(cerrojo).constData(), hace, 0), 0);
            }
        } else if (nombre.contains(QLatin1String("muerto"))) {
            const pid_t hijo = TomaCerrojo(Ini(), 60000);
            ASSERT_GT(hijo, 0);
            ::kill(hijo, SIGKILL);
            ::waitpid(hijo, nullptr, 0);
            ASSERT_TRUE(QFileInfo::exists(cerrojo));
            ASSERT_GT(QFileInfo(cerrojo).size(), 0);
        } else {
            vivo = TomaCerrojo(Ini(), c.esperaMinima + 200);
            ASSERT_GT(vivo, 0);
        }
        QElapsedTimer reloj;
        reloj.start();
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), nombre);
        const qint64 ms = reloj.elapsed();
        if (vivo > 0)
            ::waitpid(vivo, nullptr, 0);
        EXPECT_LT(ms, 3000);
        EXPECT_GE(ms, c.esperaMinima);
        EXPECT_TRUE(Lee(Ini()).contains(nombre.toUtf8()));
        EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef")), nombre);
        EXPECT_FALSE(QFileInfo::exists(cerrojo));
        EXPECT_TRUE(Mostrados().isEmpty());
    }
}

// A settings file an editor saved in another encoding is read with every
// setting it holds, and a save keeps them all (the file is then UTF-8). One
// that cannot be read as text is set aside under another name, untouched,
// and the user is told.
TEST_F(ArchivoAjustes, OtraCodificacionSeLeeOSeAparta)
{
    const QString texto = QStringLiteral("[Olivo]\r\nfechaDef=15/03/2024\r\nNomParcIni=Viña del Año\r\n"
                                         "[Multicultivo]\r\nNoCultivo=7\r\n");
    const auto utf16 = [&](QStringConverter::Encoding e, bool marca) {
        QStringEncoder cod(e, marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(cod(texto));
    };
    const struct {
        const char *nombre;
        QByteArray bytes;
    } casos[] = {
        {"UTF-16 con marca", utf16(QStringConverter::Utf16LE, true)},
        {"UTF-16 big-endian con marca", utf16(QStringConverter::Utf16BE, true)},
        {"UTF-16 sin marca", utf16(QStringConverter::Utf16LE, false)},
        {"Windows-1252", texto.toLatin1()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        Mensajes::LimpiaGuion();
        Escribe(Ini(), c.bytes);
        EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("olivo"), QStringLiteral("NomParcIni")),
                  QStringLiteral("Viña del Año"));
        Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca"), QStringLiteral("-1"));
        const QByteArray escrito = Lee(Ini());
        for (const char *linea : {"fechaDef=15/03/2024", "NomParcIni=Vi\xc3\xb1" "a del A\xc3\xb1o", "NoCultivo=7", "ModoBusca=-1"})
            EXPECT_TRUE(escrito.contains(linea)) << linea << "\n" << escrito.toStdString();
        EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo")),
                  QStringLiteral("7"));
        EXPECT_TRUE(Mostrados().isEmpty());
    }

    // A lone half of a UTF-16 pair: not text.
    SCOPED_TRACE("ilegible");
    Mensajes::LimpiaGuion();
    const QByteArray roto = utf16(QStringConverter::Utf16LE, true) + QByteArray("\x00\xd8\x41\x00", 4);
    Escribe(Ini(), roto);
    const QString huella = Huella(Ini());
    EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), QStringLiteral("-")),
              QStringLiteral("-"));
    const QString apartado = Ini() + QStringLiteral(".ilegible");
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("No se ha podido leer el archivo de configuración '%1': se ha "
                                                      "apartado como '%2' y el programa sigue sin la configuración que "
                                                      "guardaba.")
                                           .arg(QDir::toNativeSeparators(Ini()), QDir::toNativeSeparators(apartado))});
    EXPECT_EQ(Huella(apartado), huella);
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca"), QStringLiteral("1"));
    EXPECT_EQ(Huella(apartado), huella);
    EXPECT_TRUE(Lee(Ini()).contains("ModoBusca=1"));
}

// A setting the disk refuses (full, or a folder that may not be written) is
// said, once while the saves keep failing, with the reason; the file stays
// as it was.
TEST_F(ArchivoAjustes, UnGuardadoQueElDiscoRechazaSeDice)
{
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), QStringLiteral("guardada"));
    const QString huella = Huella(Ini());
    const QString dicho = EnHijoConLimite(4096, [&] {
        Mensajes::LimpiaGuion();
        for (int i = 0; i < 2; ++i)
            Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("NomParcIni"),
                                 QString(6000, QLatin1Char('x')));
        return Mostrados().join(QLatin1Char('|'));
    });
    const QString esperado = QStringLiteral("No se ha podido guardar la configuración del programa en '%1': %2. Los "
                                            "cambios de configuración no se conservarán al salir del programa.");
    EXPECT_EQ(dicho, esperado.arg(QDir::toNativeSeparators(Ini()), QStringLiteral("el disco está lleno")));
    EXPECT_EQ(Huella(Ini()), huella);

    const CarpetaSinEscritura carpeta(Ruta(QStringLiteral("sin escritura")));
    if (!carpeta.Hecha())
        GTEST_SKIP() << "no read-only folder can be made here";
    Ajustes::FijaCarpeta(Ruta(QStringLiteral("sin escritura")));
    Mensajes::LimpiaGuion();
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), QStringLiteral("x"));
    EXPECT_EQ(Mostrados(), QStringList{esperado.arg(QDir::toNativeSeparators(Ini()), carpeta.Motivo())});
}

// A save of the settings whose Nth call to the disk fails (a write, the
// flush, the close, the move into place, the folder's flush), for every N
// of it, keeps the file whole: the earlier file, or the new one once it
// was in place; an earlier file kept is always said. Through a setting
// saved, and through a database closed, which notes it in the settings.
TEST_F(ArchivoAjustes, UnFalloEnCualquierLlamadaDelGuardadoConservaElArchivo)
{
    const QList<QPair<QString, QString>> anteriores = {
        {QStringLiteral("Olivo/fechaDef"), QStringLiteral("15/03/2024")},
        {QStringLiteral("Olivo/NomParcIni"), QStringLiteral("Viña del Año; \"La Ñora\", 2ª")},
        {QStringLiteral("Multicultivo/NoCultivo"), QStringLiteral("7")},
    };
    for (const auto &[clave, valor] : anteriores)
        Ajustes::SaveSetting(Ajustes::Programa(), clave.section(u'/', 0, 0), clave.section(u'/', 1), valor);
    const QByteArray antes = Lee(Ini());
    const QString ruta = Ruta(QStringLiteral("Fincas.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));

    std::optional<BDatos> bd;
    const struct {
        const char *nombre;
        std::function<void()> prepara, guarda;
        std::function<bool()> guardado;
    } escrituras[] = {
        {"un ajuste", [] {},
         [] { Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca"), QStringLiteral("-1")); },
         [] { return Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca")) == u"-1"; }},
        {"el cierre de una base de datos",
         [&] {
             bd.emplace();
             ASSERT_EQ(bd->AbrirGrupo(ruta, false), 1);
         },
         [&] { bd.reset(); },
         [&] { return Lee(Ini()) != antes; }},
    };
    for (const auto &w : escrituras) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(w.nombre) + (error == ENOSPC ? ", disco lleno" : ", error de E/S"));
            int llamadas = 0;
            for (int n = 1; n < 200; ++n) {
                SCOPED_TRACE(n);
                Escribe(Ini(), antes);
                w.prepara();
                Mensajes::LimpiaGuion();
                FalloDisco::Arma(Ajustes::Carpeta(), n, error);
                w.guarda();
                const int hechas = FalloDisco::Desarma();
                const bool fallado = FalloDisco::Fallado();
                const bool viejo = Lee(Ini()) == antes;
                bool completos = w.guardado();
                for (const auto &[clave, valor] : anteriores)
                    completos = completos
                        && Ajustes::GetSetting(Ajustes::Programa(), clave.section(u'/', 0, 0), clave.section(u'/', 1)) == valor;
                EXPECT_TRUE(viejo || completos) << Lee(Ini()).toStdString();
                EXPECT_EQ(QDir(Ajustes::Carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Parvel.ini")});
                if (!fallado) {
                    EXPECT_TRUE(completos);
                    EXPECT_TRUE(Mostrados().isEmpty()) << Mostrados().join(u'\n').toStdString();
                    llamadas = hechas;
                    break;
                }
                if (viejo) {
                    ASSERT_EQ(Mostrados().size(), 1);
                    EXPECT_TRUE(Mostrados().at(0).startsWith(
                        QStringLiteral("No se ha podido guardar la configuración del programa en '%1': ").arg(Ini())))
                        << Mostrados().at(0).toStdString();
                    // The store's lock file (written first) gives no reason.
                    if (error == ENOSPC && !Mostrados().at(0).contains(QStringLiteral("bloqueo"))) {
                        EXPECT_TRUE(Mostrados().at(0).contains(QStringLiteral("el disco está lleno")))
                            << Mostrados().at(0).toStdString();
                    }
                }
                // The next save that works clears the failure.
                w.prepara();
                w.guarda();
            }
            EXPECT_GE(llamadas, 5);
        }
    }
}

// Whatever the text, a saved setting reads back as it was typed, through
// QSettings' own reading of the file, and the settings another program
// wrote there (lists of texts, byte arrays) stay as they were.
TEST_F(ArchivoAjustes, CadaAjusteGuardadoSeLeeComoSeEscribio)
{
    {
        QSettings ajeno(Ini(), QSettings::IniFormat);
        ajeno.setValue(QStringLiteral("Ajeno/lista"), QStringList{QStringLiteral("uno"), QStringLiteral("dos, tres"), QStringLiteral("@x")});
        ajeno.setValue(QStringLiteral("Ajeno/bytes"), QByteArray("\x01\xff" "abc", 5));
        ajeno.setValue(QStringLiteral("sinSeccion"), QStringLiteral("suelta"));
    }
    const struct {
        const char *seccion, *clave, *valor;
    } casos[] = {
        {"Olivo", "vacío", ""},
        {"Olivo", "espacios", "  delante y detrás  "},
        {"Olivo", "separadores", "a,b;c=d"},
        {"Olivo", "comillas", "\"La Ñora\" y \\barra\\"},
        {"Olivo", "arroba", "@Variant(no)"},
        {"Olivo", "controles", "tab\tsalto\nretorno\r\x01" "fin"},
        {"Olivo", "hex tras control", "\x01" "abc"},
        {"Olivo", "Ruta/Con\\Barras %25", "/home/ana/Ñandú/€ 😀"},
        {"General", "clave", "sección llamada General"},
        {"Sección/Ñ", "Año", "2ª"},
    };
    for (const auto &c : casos)
        Ajustes::SaveSetting(Ajustes::Programa(), QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave), QString::fromUtf8(c.valor));
    for (const auto &c : casos)
        EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave), QStringLiteral("(falta)")),
                  QString::fromUtf8(c.valor))
            << c.seccion << "/" << c.clave;
    const QSettings ajeno(Ini(), QSettings::IniFormat);
    EXPECT_EQ(ajeno.value(QStringLiteral("Ajeno/lista")).toStringList(),
              (QStringList{QStringLiteral("uno"), QStringLiteral("dos, tres"), QStringLiteral("@x")}));
    EXPECT_EQ(ajeno.value(QStringLiteral("Ajeno/bytes")).toByteArray(), QByteArray("\x01\xff" "abc", 5));
    EXPECT_EQ(ajeno.value(QStringLiteral("sinSeccion")).toString(), QStringLiteral("suelta"));
    EXPECT_EQ(ajeno.childGroups().size(), 4);
    Ajustes::DeleteSetting(Ajustes::Programa(), QStringLiteral("olivo"), QStringLiteral("ARROBA"));
    Ajustes::DeleteSetting(Ajustes::Programa(), QStringLiteral("sección/ñ"));
    EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("arroba"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_TRUE(Ajustes::GetAllSettings(Ajustes::Programa(), QStringLiteral("Sección/Ñ")).isEmpty());
    EXPECT_EQ(Ajustes::GetAllSettings(Ajustes::Programa(), QStringLiteral("Olivo")).size(), 7);
    EXPECT_TRUE(Mostrados().isEmpty());
}

// A UTF-8 file where a Windows editor typed one more value in its code page
// keeps both: the UTF-8 text as it was and the editor's letters; a save
// writes both back in UTF-8.
TEST_F(ArchivoAjustes, UnArchivoUtf8ConBytesDeOtroEditorConservaSuTexto)
{
    const QByteArray bytes = "[Olivo]\nNomParcIni=Vi\xc3\xb1" "a del A\xc3\xb1o\nRutaBD=/home/ana/\xc3\x91" "and\xc3\xba/Fincas.mdb\n"
                             "Finca=Ca\xf1" "ada \x80 Real\n";
    Escribe(Ini(), bytes);
    const auto lee = [](const char *clave) {
        return Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QString::fromLatin1(clave));
    };
    EXPECT_EQ(lee("NomParcIni"), QStringLiteral("Viña del Año"));
    EXPECT_EQ(lee("RutaBD"), QStringLiteral("/home/ana/Ñandú/Fincas.mdb"));
    EXPECT_EQ(lee("Finca"), QStringLiteral("Cañada € Real"));
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca"), QStringLiteral("1"));
    EXPECT_EQ(lee("RutaBD"), QStringLiteral("/home/ana/Ñandú/Fincas.mdb"));
    const QByteArray escrito = Lee(Ini());
    EXPECT_TRUE(escrito.contains("RutaBD=/home/ana/\xc3\x91" "and\xc3\xba/Fincas.mdb")) << escrito.toStdString();
    EXPECT_TRUE(escrito.contains("Finca=Ca\xc3\xb1" "ada \xe2\x82\xac Real")) << escrito.toStdString();
    EXPECT_TRUE(Mostrados().isEmpty());
}

// A settings file the store cannot read, or cannot convert from UTF-16
// (its folder may not be written), is said at the first reading, once, and
// no save writes over it.
TEST_F(ArchivoAjustes, UnArchivoQueNoSePuedeLeerNiConvertirSeDice)
{
    // Read-only in a folder that can be written: read, converted, and left
    // read-only.
    QStringEncoder cod(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    Escribe(Ini(), cod(QStringLiteral("[Olivo]\r\nfechaDef=1/03/2024\r\n")));
    ASSERT_TRUE(QFile::setPermissions(Ini(), QFileDevice::ReadOwner));
    EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef")),
              QStringLiteral("1/03/2024"));
    EXPECT_TRUE(Mostrados().isEmpty()) << Mostrados().join('\n').toStdString();
    EXPECT_TRUE(Lee(Ini()).startsWith("[Olivo]")) << Lee(Ini()).toStdString();
    EXPECT_EQ(QFile::permissions(Ini()) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    ASSERT_TRUE(QFile::setPermissions(Ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::remove(Ini()));

    ASSERT_TRUE(QDir().mkpath(Ini()));
    EXPECT_EQ(Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"), QStringLiteral("-")),
              QStringLiteral("-"));
    Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"));
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("No se ha podido leer el archivo de configuración '%1': no es un "
                                                      "archivo. El programa sigue sin la configuración que guardaba, y "
                                                      "no lo cambia.").arg(Ini())});
    ASSERT_TRUE(QDir(Ini()).removeRecursively());

    Mensajes::LimpiaGuion();
    const QByteArray utf16 = cod(QStringLiteral("[Olivo]\r\nfechaDef=15/03/2024\r\n"));
    Escribe(Ini(), utf16);
    RestauraEscritura restaura{Ajustes::Carpeta()};
    if (::geteuid() == 0)
        restaura.inmutable = FijaInmutable(Ajustes::Carpeta(), true);
    else
        ASSERT_TRUE(QFile::setPermissions(Ajustes::Carpeta(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (::geteuid() == 0 && !restaura.inmutable)
        GTEST_SKIP() << "no folder can be kept from the superuser here";
    Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"));
    Ajustes::GetSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("fechaDef"));
    ASSERT_EQ(Mostrados().size(), 1);
    EXPECT_TRUE(Mostrados().at(0).startsWith(QStringLiteral("No se ha podido leer el archivo de configuración '%1': está "
                                                            "en otra codificación y no se ha podido convertir a UTF-8 (")
                                                 .arg(Ini())))
        << Mostrados().at(0).toStdString();
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Olivo"), QStringLiteral("ModoBusca"), QStringLiteral("1"));
    EXPECT_EQ(Lee(Ini()), utf16);
    EXPECT_EQ(Mostrados().size(), 2);
}

} // namespace
