#include "core/registroventanas.h"

#include "platform/bdatos.h"

#include <gtest/gtest.h>

// A slot without a window is empty, and a call on it opens nothing and
// answers "cancelled" without touching what it gets by reference; an empty
// slot copied into another leaves that one empty too.
TEST(RegistroVentanas, RanuraVaciaNoAbreNadaYDevuelveCancelado)
{
    RegistroVentanas r;
    BDatos bd;
    QString termino = QStringLiteral("t"), catastral = QStringLiteral("c");
    short anios = 7;
    EXPECT_TRUE(r.CodigoParcela.Vacia());
    EXPECT_EQ(r.CodigoParcela(bd, 1, "", "", "", "", "", termino, catastral, anios), QString());
    EXPECT_EQ(termino, QStringLiteral("t"));
    EXPECT_EQ(catastral, QStringLiteral("c"));
    EXPECT_EQ(anios, 7);
    EXPECT_TRUE(r.Opciones.Vacia());
    EXPECT_EQ(r.Opciones(bd), 0);
    r.Portada(1, QStringLiteral("Olivo"));

    int abiertas = 0;
    r.Opciones = [&](BDatos &) {
        ++abiertas;
        return short(1);
    };
    EXPECT_FALSE(r.Opciones.Vacia());
    EXPECT_EQ(r.Opciones(bd), 1);
    EXPECT_EQ(abiertas, 1);

    RegistroVentanas vacio;
    r.Opciones = vacio.Opciones;
    EXPECT_TRUE(r.Opciones.Vacia());
    EXPECT_EQ(r.Opciones(bd), 0);
    EXPECT_EQ(abiertas, 1);

    r.Opciones = [](BDatos &) { return short(1); };
    r.Opciones.Vaciar();
    EXPECT_TRUE(r.Opciones.Vacia());
}
