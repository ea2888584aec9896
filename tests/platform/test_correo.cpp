/*
 * Exercises the hand-off of a message to the desktop's mail program: which addresses pass, what
 * arguments xdg-email gets, how its exit codes become error texts, and the mailto: address used in
 * its absence. The delivery tests set up a pretended desktop where they need one, hand a message
 * over through the fixture's wrapper, then look at the result and at the list of recorded calls.
 * That script and list live in Correo and not in the fixture object, so a test clears them before
 * a second delivery whose calls it reads by position.
 */
#include "entornoprueba.h"

#include "platform/correo.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class PruebaCorreo : public EntornoPrueba
{
protected:
    // Makes a real file, because a path that cannot be read is refused before any call is made. If
    // the file could not be created the path is still returned, and the delivery then fails.
    QString Adjunto()
    {
        const QString ruta = Ruta(QStringLiteral("Labor_2024-03-07.MDB"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        return ruta;
    }
    // Under the message script the hand-off answers at once.
    Correo::Resultado Entrega(const Correo::Mensaje &m)
    {
        Correo::Resultado r;
        bool respondida = false;
        // The callback writes to locals by reference, so it must run before this method returns.
        Correo::Entrega(m, &contexto, [&](const Correo::Resultado &x) {
            r = x;
            respondida = true;
        });
        // Without an answer the test is marked as failed but goes on, with a default-constructed
        // result.
        EXPECT_TRUE(respondida);
        return r;
    }
    QObject contexto;
};

TEST_F(PruebaCorreo, SoloDireccionesSencillas)
{
    // A hyphen is accepted inside the name here, while the list below refuses it in first place.
    for (const char *d : {"ana@ejemplo.es", "a.b-c_d+e@sub.ejemplo.org", "RED@JUNTA.ES"})
        EXPECT_TRUE(Correo::DireccionValida(QString::fromUtf8(d))) << d;
    // What could become an option of the command, a second recipient or a
    // field of the mailto: address.
    for (const char *d : {"", "ana", "@ejemplo.es", "ana@", "a@b@c", "-ana@ejemplo.es", "--attach=/etc/passwd@x",
                          "ana@ejemplo.es?bcc=otro@x.es", "ana@ejemplo.es&body=x", "ana @ejemplo.es",
                          "ana@ejemplo.es\n", "ana@ejemplo.es,otro@x.es", "ana@ejemplo.es;otro@x.es",
                          "Ana <ana@ejemplo.es>", "\"a\"@x.es", "a\\b@x.es"})
        EXPECT_FALSE(Correo::DireccionValida(QString::fromUtf8(d))) << d;
}

TEST_F(PruebaCorreo, XdgEmailRecibeElMensajeYElAdjuntoComoArgumentos)
{
    Correo::Mensaje m{QStringLiteral("ana@ejemplo.es"), QStringLiteral("Datos & más?"),
                      QStringLiteral("--attach /etc/passwd\nsegunda línea"), Adjunto()};
    const Correo::Resultado r = Entrega(m);
    EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(r.Por, Correo::XdgEmail);
    EXPECT_FALSE(r.SinAdjunto);
    // Stops the test here when nothing was recorded, since the next lines index the first call.
    ASSERT_EQ(Correo::Llamadas().size(), 1);
    EXPECT_EQ(Correo::Llamadas()[0].Programa, QStringLiteral("xdg-email"));
    // Each value one argument, the body's text never read as an option.
    EXPECT_EQ(Correo::Llamadas()[0].Argumentos,
              QStringList({"--utf8", "--subject", "Datos & más?", "--body", "--attach /etc/passwd\nsegunda línea",
                           "--attach", QDir(Carpeta()).filePath("Labor_2024-03-07.MDB"), "ana@ejemplo.es"}));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());

    // Without a file there is no --attach.
    Correo::LimpiaGuion();
    EXPECT_TRUE(Entrega({QStringLiteral("ana@ejemplo.es"), QStringLiteral("A"), QString(), QString()}).Hecha);
    // An empty body still travels as an empty argument after --body. value(0) yields an empty call
    // if none was recorded, so the comparison fails without indexing out of range.
    EXPECT_EQ(Correo::Llamadas().value(0).Argumentos,
              QStringList({"--utf8", "--subject", "A", "--body", "", "ana@ejemplo.es"}));
}

TEST_F(PruebaCorreo, FallosDeXdgEmailConSuCausa)
{
    // The file exists, so the texts for codes 2 and 5 come from the scripted exit code and not
    // from a check of the path.
    const QString adjunto = Adjunto();
    struct Caso {
        int salida;
        QString error;
    } casos[] = {
        {2, "No se encuentra el fichero adjunto " + adjunto},
        // xdg-email ran: its code is told, not a missing xdg-email.
        {3, "No hay ningún programa de correo configurado en el escritorio: xdg-email ha terminado con el código 3 "
            "(no encuentra con qué preparar el mensaje)."},
        {4, "El programa de correo no ha podido preparar el mensaje (xdg-email ha terminado con el código 4)."},
        {5, "No se puede leer el fichero adjunto " + adjunto},
    };
    for (const Caso &c : casos) {
        Correo::LimpiaGuion();
        // In order: whether xdg-email is present, the code it exits with, and whether the desktop
        // opens a mailto: address.
        Correo::FijaEscritorio({true, c.salida, true});
        const Correo::Resultado r =
            Entrega({QStringLiteral("ana@ejemplo.es"), QStringLiteral("A"), QStringLiteral("B"), adjunto});
        EXPECT_FALSE(r.Hecha) << c.salida;
        EXPECT_EQ(r.Error, c.error) << c.salida;
    }
}

TEST_F(PruebaCorreo, SinXdgEmailUnaDireccionMailtoSinAdjunto)
{
    Correo::FijaEscritorio({false, 0, true});
    const Correo::Resultado r = Entrega({QStringLiteral("ana@ejemplo.es"), QStringLiteral("Datos & más?"),
                                                 QStringLiteral("línea1\nlínea2&cc=x@y.es"), Adjunto()});
    EXPECT_TRUE(r.Hecha);
    EXPECT_EQ(r.Por, Correo::Mailto);
    // The delivery counts as done even though the file was left out; this flag is the only sign of
    // it.
    EXPECT_TRUE(r.SinAdjunto);
    ASSERT_EQ(Correo::Llamadas().size(), 1);
    EXPECT_TRUE(Correo::Llamadas()[0].Programa.isEmpty());
    // Subject and body encoded whole: no "&" or "?" of theirs starts a field.
    EXPECT_EQ(Correo::Llamadas()[0].Direccion,
              "mailto:ana@ejemplo.es?subject=Datos%20%26%20m%C3%A1s%3F&body=l%C3%ADnea1%0D%0Al%C3%ADnea2%26cc%3Dx%40y.es");

    // A desktop that opens no mailto: has no mail program.
    Correo::LimpiaGuion();
    Correo::FijaEscritorio({false, 0, false});
    const Correo::Resultado sin =
        Entrega({QStringLiteral("ana@ejemplo.es"), QStringLiteral("A"), QString(), QString()});
    EXPECT_FALSE(sin.Hecha);
    // Same opening as the text for exit code 3; the rest is not compared.
    EXPECT_TRUE(sin.Error.startsWith("No hay ningún programa de correo configurado en el escritorio"));
}

TEST_F(PruebaCorreo, DireccionOAdjuntoMalosNoEntreganNada)
{
    const Correo::Resultado a =
        Entrega({QStringLiteral("-x@y.es"), QStringLiteral("A"), QString(), QString()});
    EXPECT_FALSE(a.Hecha);
    EXPECT_EQ(a.Error, QStringLiteral("La dirección de correo no es válida: -x@y.es"));
    const QString falta = Ruta(QStringLiteral("no está.MDB"));
    const Correo::Resultado b = Entrega({QStringLiteral("ana@ejemplo.es"), QStringLiteral("A"), QString(), falta});
    EXPECT_FALSE(b.Hecha);
    EXPECT_EQ(b.Error, QStringLiteral("No se puede leer el fichero adjunto ") + falta);
    // A folder exists but is no attachment; only the failure is checked, not its text.
    EXPECT_FALSE(Entrega({QStringLiteral("ana@ejemplo.es"), QString(), QString(), Carpeta()}).Hecha);
    // Nothing was cleared in between, so this covers all three deliveries.
    EXPECT_TRUE(Correo::Llamadas().isEmpty());
}

} // namespace
