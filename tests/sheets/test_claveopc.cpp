#include "test_entrada_entorno.h"

#include "core/listamemoria.h"
#include "core/literales.h"
#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "platform/mensajes.h"
#include "sheets/claveopc.h"
#include "sheets/entradadatos_opc.h"

using namespace Globales;

namespace {

const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

// Olive tillage ("LABOREO", key datum 1) of the parcel-campaign 2024.
class ClaveOPC : public PruebaEntrada
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        Abre(2, QStringLiteral("Olivo"), Parcela, 2024);
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
    }

    // The open record: a tillage of day 100 of 2024 with that key.
    Recordset Abierto(const QString &clave)
    {
        Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("LABOREO"),
             QStringLiteral("DATOCLAVE=") + TextoSQL(clave) + QStringLiteral("|DATO20='abierto'"));
        Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE DATO20 = 'abierto'"));
        EXPECT_FALSE(rs.Eof());
        return rs;
    }

    QString ClaveGuardada()
    {
        return Filas(QStringLiteral("SELECT DATOCLAVE FROM D_OPC WHERE DATO20 = 'abierto'")).value(0);
    }
};

} // namespace

TEST_F(ClaveOPC, ReglaDelDatoClave)
{
    struct Caso {
        const char *otro;     // another record: "TYPE|year|day|key"; "" none
        const char *guardada; // stored key of the open record
        const char *texto;    // the key datum accepted
        ResultadoClave resultado;
        const char *despues;  // stored key afterwards
    };
    using R = ResultadoClave;
    const QList<Caso> casos{
        {"LABOREO|2024|100|Poda", "---", "Poda", R::Rechazada, "---"},
        {"LABOREO|2024|100|Poda", "---", "  Poda ", R::Rechazada, "---"},
        {"LABOREO|2024|100|Poda", "Grada", "POda", R::Rechazada, "---"},
        // A key that begins like, or extends, another record's key is a key
        // of its own.
        {"LABOREO|2024|100|Poda", "---", "Pod", R::Aceptada, "Pod"},
        {"LABOREO|2024|100|Poda", "---", "Poda baja", R::Aceptada, "Poda baja"},
        // Another day, another calendar year on the same day of the year,
        // another type: no clash.
        {"LABOREO|2024|101|Poda", "---", "Poda", R::Aceptada, "Poda"},
        {"LABOREO|2025|100|Poda", "---", "Poda", R::Aceptada, "Poda"},
        {"PODA|2024|100|Poda", "---", "Poda", R::Aceptada, "Poda"},
        {"", "Grada", "", R::Aceptada, "---"},
        {"", "---", "", R::SinCambio, "---"},
        {"", "Grada", "Grada", R::SinCambio, "Grada"},
        {"", "Grada", "grada", R::Aceptada, "grada"},
    };
    for (const Caso &c : casos) {
        Ejecuta({QStringLiteral("DELETE FROM D_OPC WHERE CODIGOPT = '") + Parcela + QStringLiteral("'")});
        Mensajes::LimpiaGuion();
        const QStringList otro = QString::fromLatin1(c.otro).split(QLatin1Char('|'));
        if (otro.size() == 4)
            Alta(QStringLiteral("D_OPC"), 2024, short(otro[1].toInt()), short(otro[2].toInt()), otro[0],
                 QStringLiteral("DATOCLAVE=") + TextoSQL(otro[3]));
        Recordset rs = Abierto(QString::fromLatin1(c.guardada));
        const std::string caso = std::string(c.otro) + " / " + c.texto;
        EXPECT_EQ(AplicaClaveOPC(bd, rs, QString::fromLatin1(c.texto)), c.resultado) << caso;
        EXPECT_EQ(ClaveGuardada(), QString::fromLatin1(c.despues)) << caso;
        if (c.resultado == R::Rechazada) {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1) << caso;
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, LeeLiteral(QStringLiteral("MAINMSG06")));
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
        } else {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << caso;
        }
    }
}

// On the sheet the rule runs when the key datum is accepted: typing "Poda
// baja" while another tillage of the day is keyed "Poda" is not refused at
// "Poda"; accepting "Poda" is, and empties the field.
TEST_F(ClaveOPC, AlAceptarElDatoNoAlTeclear)
{
    Alta(QStringLiteral("D_OPC"), 2024, 2024, 100, QStringLiteral("LABOREO"), QStringLiteral("DATOCLAVE='Poda'"));
    Recordset rs = Abierto(QStringLiteral("---"));
    FichaFalsa ficha;
    ficha.tipos[1] = 1;
    ficha.tipos[2] = 3;
    EntornoFalso entorno;
    entorno.registro = &rs;
    entorno.tipo = QStringLiteral("LABOREO");
    entorno.noOpc = Catalogo().NordDCod(QStringLiteral("LABOREO"));
    ASSERT_EQ(Catalogo().NoDClaveDCod(QStringLiteral("LABOREO")), 1);
    ListaMemoria lista(ListaMemoria::Caja);
    EntradaOPC entrada(ventana, ficha, entorno, lista);

    for (const QChar c : QStringLiteral("Poda baja")) {
        const QChar k = entrada.Tecla(1, c);
        ASSERT_NE(k, QChar(0));
        ficha.textos[1] += k;
    }
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    entrada.AceptaDato(1);
    EXPECT_EQ(ClaveGuardada(), QStringLiteral("Poda baja"));
    EXPECT_EQ(entorno.llamadas, QStringList{QStringLiteral("GuardaOperacion")});

    // Locked: nothing is checked.
    ficha.textos[1] = QStringLiteral("Poda");
    ventana.desbloqueada = false;
    entrada.AceptaDato(1);
    EXPECT_EQ(ClaveGuardada(), QStringLiteral("Poda baja"));

    ventana.desbloqueada = true;
    entrada.AceptaDato(2);  // not the key datum
    EXPECT_EQ(ClaveGuardada(), QStringLiteral("Poda baja"));
    entrada.AceptaDato(1);
    EXPECT_EQ(ClaveGuardada(), QStringLiteral("---"));
    EXPECT_EQ(ficha.textos[1], QString());
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
}
