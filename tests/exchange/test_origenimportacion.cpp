#include "entornoprueba.h"
#include "huellas.h"
#include "mensajesmostrados.h"

#include "exchange/origenimportacion.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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

} // namespace
