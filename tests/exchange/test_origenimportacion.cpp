#include "entornoprueba.h"
#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "otraregla.h"

#include "exchange/origenimportacion.h"
#include "platform/bdatos.h"
#include "platform/comprobacionaparte.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>

namespace {

class OrigenImportacionPrueba : public EntornoPrueba
{
protected:
    QString escribe(const QString &nombre, const QByteArray &bytes)
    {
        const QString r = Ruta(nombre);
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return r;
    }
};

// Files a user may pick by mistake: each refused with a message that names
// the chosen file, never the hidden copy's folder.
TEST_F(OrigenImportacionPrueba, LosRechazosNombranElFicheroElegido)
{
    QByteArray basura(300 * 1024, 'x');
    for (int i = 0; i < basura.size(); ++i)
        basura[i] = char((unsigned(i) * 7919u) % 251u);
    QByteArray danada("SQLite format 3\0", 16);
    danada += QByteArray(8192, '\x55');
    const struct {
        const char *caso, *nombre;
        QByteArray bytes;
        bool danada;
    } casos[] = {
        {"basura", "correo.ejp", basura, false},
        {"vacío", "vacio.ejp", QByteArray(), false},
        {"una hoja de cálculo", "hoja.ejp", QByteArray("PK\x03\x04", 4) + basura, false},
        {"cabecera de la base y el resto dañado", "danada.ejp", danada, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Mensajes::LimpiaGuion();
        const QString ruta = escribe(QString::fromLatin1(c.nombre), c.bytes);
        OrigenImportacion o;
        EXPECT_EQ(o.Abre(ruta), 0);
        EXPECT_FALSE(o.Abierta());
        ASSERT_EQ(TextosMostrados().size(), 1);
        const QString texto = TextosMostrados().first();
        if (c.danada)
            EXPECT_EQ(texto, TextoBDDanada(ruta));
        else
            EXPECT_EQ(texto, QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(QDir::toNativeSeparators(ruta)));
    }

    // Larger than a parcel database can be (a sparse file): refused before
    // it is copied.
    Mensajes::LimpiaGuion();
    const QString grande = escribe(QStringLiteral("grande.ejp"), danada);
    {
        QFile f(grande);
        ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024 + 1));
    }
    OrigenImportacion o;
    EXPECT_EQ(o.Abre(grande), 0);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("El fichero '%1' es mayor de lo que puede ser una base de "
                                                            "datos de parcelas (2 GB).")
                                                 .arg(QDir::toNativeSeparators(grande))});
    QFile::remove(grande);
}

// A database received by mail is read through its copy: nothing is left
// beside the chosen file while it is open or after, and it stays as it came.
TEST_F(OrigenImportacionPrueba, ElFicheroElegidoQuedaComoLlego)
{
    const QString ruta = Ruta(QStringLiteral("Recibida.ejp"));
    ASSERT_TRUE(QFile::copy(QDir(CarpetaProgramaConstruida()).filePath(QStringLiteral("PVLOlivo4.MDB")), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    const QString antes = Huella(ruta);
    const QStringList carpeta = QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden);
    {
        OrigenImportacion o;
        ASSERT_EQ(o.Abre(ruta), 1) << TextosMostrados().join('|').toStdString();
        o.BD().Ejecutar(QStringLiteral("CREATE TABLE marca_importacion (A INTEGER)"));
        EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden), carpeta);
    }
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden), carpeta);
    EXPECT_EQ(Huella(ruta), antes);
    EXPECT_TRUE(TextosMostrados().isEmpty());
}


// Another SQLite tool that asks for the JET collation and, told there is
// none, compares by a rule of its own (here bytes, as DB Browser for SQLite
// does on "Proceed"): two agenda rows written so sit out of the index's
// order, where a lookup by the program's rule does not find them. The
// program's open finds it out and makes the indexes again, also when it
// leaves the rest of its check of the file for later; the import, which
// reads the file as it is, refuses it as damaged until then.
TEST_F(OrigenImportacionPrueba, IndicesEscritosPorOtraReglaSeRehacen)
{
    const QString alvaro = QStringLiteral("Álvaro Núñez Gil");
    const QString nombres[] = {alvaro, QStringLiteral("ángela ruiz")};
    const auto cuenta = [](sqlite3 *db, const QString &nombre) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM D_AGENDA2 WHERE CODIGO = ?1 AND TIPODATO = 1", -1, &st, nullptr);
        const QByteArray n = nombre.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return r;
    };
    // The agenda written by the program, then two rows by the other tool.
    const auto escrita = [&](const QString &ruta) {
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("CREATE TABLE D_AGENDA2 (CODIGO TEXT(100) NOT NULL, TIPODATO SHORT)"));
        bd.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX PorNombre ON D_AGENDA2 (CODIGO, TIPODATO)"));
        bd.BeginTrans();
        for (int i = 0; i < 300; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES (?, 1)"),
                        {QStringLiteral("%1 Persona %2").arg(QChar(u'A' + i % 26)).arg(i, 3, 10, QLatin1Char('0'))});
        bd.CommitTrans();
        bd.Cerrar();
        sqlite3 *otra = AbreConOtraRegla(ruta);
        EXPECT_NE(otra, nullptr);
        for (const QString &n : nombres) {
            const QByteArray sql = "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('" + n.toUtf8() + "', 1)";
            EXPECT_EQ(sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(otra);
        // The fault: by the program's rule the rows written so are not found.
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        JetFunciones::RegistraColacion(db);
        EXPECT_EQ(cuenta(db, alvaro), 0);
        sqlite3_close(db);
    };

    for (const bool aparte : {false, true}) {
        SCOPED_TRACE(aparte ? "comprobación aparte" : "comprobación al abrir");
        const QString ruta = Ruta(aparte ? QStringLiteral("Otra regla 2.ejp") : QStringLiteral("Otra regla.ejp"));
        escrita(ruta);
        Mensajes::LimpiaGuion();
        {
            OrigenImportacion o;
            EXPECT_EQ(o.Abre(ruta), 0);
            EXPECT_EQ(TextosMostrados(), QStringList{TextoBDDanada(ruta)});
        }

        Mensajes::LimpiaGuion();
        {
            BDatos bd;
            if (aparte) {
                {
                    const SinEsperarComprobacion sinEsperar;
                    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
                }
                // Found before the check apart has ended.
                for (const QString &n : nombres)
                    EXPECT_EQ(cuenta(bd.Handle(), n), 1) << n.toStdString();
                QObject dueno;
                ComprobarDespues(bd, &dueno, [] {});
                ASSERT_TRUE(ComprobacionPendiente(bd));
                QElapsedTimer t;
                t.start();
                while (ComprobacionPendiente(bd) && t.elapsed() < 20000)
                    QCoreApplication::processEvents();
            } else {
                ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            }
            EXPECT_FALSE(bd.Danada());
            EXPECT_EQ(::Integridad(bd), QStringLiteral("ok"));
            for (const QString &n : nombres) {
                EXPECT_EQ(cuenta(bd.Handle(), n), 1) << n.toStdString();
                EXPECT_EQ(cuenta(bd.Handle(), n.toUpper()), 1) << n.toStdString();
            }
            bd.Cerrar();
        }
        EXPECT_TRUE(TextosMostrados().isEmpty());
        OrigenImportacion o;
        ASSERT_EQ(o.Abre(ruta), 1) << TextosMostrados().join('|').toStdString();
        EXPECT_EQ(cuenta(o.BD().Handle(), alvaro), 1);
    }
}

} // namespace
