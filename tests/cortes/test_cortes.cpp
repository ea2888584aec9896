// Power cuts while the user saves: the file layer of the process holds each
// write to a database or its log until the file is synced, as a disk's
// cache does, and a cut drops what was not synced (or lets the first of it
// through and tears the next write). A child process saves agenda cards
// one by one, an entity with the rewrite of its copies and a treatment
// with its products, telling the parent each save the program reported
// done; the power is cut at a spread of moments. The file is then opened
// as the program opens it: whole, each save all or nothing, and every save
// reported done is there.

#include "cultivoprueba.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "tratamientoprueba.h"
#include "vfscorte.h"

#include "agenda/referenciasente.h"
#include "core/diccionariocampos.h"
#include "model/clenteagenda.h"
#include "platform/comprobacionaparte.h"
#include "platform/mensajes.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace Globales;

namespace {

const QString kNombre = QStringLiteral("Ana O'Neil Pérez");
const QString kCif = QStringLiteral("12345678Z");
const QString kCifNuevo = QStringLiteral("87654321X");
constexpr int kTarjetas = 24;  // cards saved one by one: 8, the entity, 8, the treatment, 8

// What the child tells: 'S' a card saved, 'A' the entity with its copies,
// 'T' the treatment, each once the program reported it done; in a run
// without a cut, the writes and syncs before and after each of the two.
struct Informe {
    int tarjetas = 0;
    bool ente = false, tratamiento = false;
    int sucesos[5] = {};  // entity from, to; treatment from, to; all
};

class Cortes : public EntornoCultivo
{
protected:
    static void SetUpTestSuite() { VfsCorte::Instala(); }

    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        if (HasFatalFailure())
            return;
        CamposAgenda[2] = {QString(), QStringLiteral("DATO8"), QString()};
        CamposAgenda[3] = {QString(), QStringLiteral("DATO2"), QStringLiteral("DATO11")};
        NoDatoCifNifTitular = 3;
        NoDatoNifTecnico = 9;
        NoDatoCuaderno = 5;
        // A holder copied into parcels, two notebooks, a plan and a farm row.
        const QString n = QStringLiteral("'Ana O''Neil Pérez'");
        EnParcelas({
            QStringLiteral("DELETE FROM D_AGENDA2"), QStringLiteral("DELETE FROM D_PARCELAS"),
            QStringLiteral("DELETE FROM D_OPC"), QStringLiteral("DELETE FROM D_MAQUINAS"),
            QStringLiteral("DELETE FROM D_CUADERNOS"), QStringLiteral("DELETE FROM D_PLANOS"),
            QStringLiteral("DELETE FROM ExplZONASProt"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3, DATO5) VALUES "
                           "('A', 2023, %1, '12345678Z', 'AN/41-00001-24-12345678Z')").arg(n),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3, DATO5, DATO11) VALUES "
                           "('A', 2024, %1, '12345678Z', 'AN/41-00001-24-12345678Z', %1)").arg(n),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES "
                           "('AN/41-00001-24-12345678Z', 2024, %1, '12345678Z')").arg(n),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO9) VALUES "
                           "('AN/41-00001-24-0001', 2024, %1, '12345678Z')").arg(n),
            QStringLiteral("INSERT INTO D_PLANOS (CODIGO, NORDEN, DESCPLANO) VALUES ('AN/41-00001-24-12345678Z', 1, 'Plano')"),
            QStringLiteral("INSERT INTO ExplZONASProt (CifNifEXPL, AÑOC, ZONA1) VALUES ('12345678Z', 2024, 'S')"),
        });
        clEnteAgenda ana;
        ana.TipoEnte = 3;
        ana.NombreEnte = kNombre;
        ana.SetDatoAgenda(4, kCif);
        ana.GeneraDClave();
        ASSERT_EQ(ana.GuardaEnteAgenda(bd, QStringLiteral("-"), true), 1);
        bd.Cerrar();
        m_base = Ruta(QStringLiteral("base.ejp"));
        ASSERT_TRUE(QFile::copy(RutaParcelas(), m_base));
        ASSERT_FALSE(QFileInfo::exists(RutaParcelas() + QStringLiteral("-wal")));
    }

    static QString Tecnico(int i) { return QStringLiteral("Técnico %1").arg(i, 2, 10, QLatin1Char('0')); }

    // The child's saves, each told on fd once reported done.
    static bool Trabaja(BDatos &b, int fd, int *sucesos)
    {
        const auto dice = [fd](char c) { return ::write(fd, &c, 1) == 1; };
        const auto tarjetas = [&](int desde, int hasta) {
            for (int i = desde; i <= hasta; ++i) {
                clEnteAgenda e;
                e.TipoEnte = 2;
                e.NombreEnte = Tecnico(i);
                e.SetDatoAgenda(4, QStringLiteral("T%1").arg(i));
                e.GeneraDClave();
                if (e.GuardaEnteAgenda(b, QStringLiteral("-"), false) != 1 || !dice('S'))
                    return false;
            }
            return true;
        };
        if (!tarjetas(1, 8))
            return false;
        sucesos[0] = VfsCorte::Sucesos();
        clEnteAgenda ana;
        const QString clave = ana.LeeEnteAgenda(b, QStringLiteral("DATO4"), kCif, 3);
        const QByteArray huella = HuellaEnte(b, 3, clave);
        ana.SetDatoAgenda(4, kCifNuevo);
        if (GuardaEnteConReferencias(b, ana, clave, huella, kNombre, kCif) != 1 || !dice('A'))
            return false;
        sucesos[1] = VfsCorte::Sucesos();
        if (!tarjetas(9, 16))
            return false;
        sucesos[2] = VfsCorte::Sucesos();
        clAplicacion a = Tratamiento(QStringLiteral("7/2024"));
        a.SetProducto(QString(), Producto(QStringLiteral("TRATFP1"), QStringLiteral("EJEMPLO DELTA 2,5 EC"),
                                          QStringLiteral("DELTAMETRINA"), QStringLiteral("0,5"), QStringLiteral("%")));
        a.SetProducto(QString(), Producto(QStringLiteral("TRATFP2"), QStringLiteral("COBRE NUEVO"),
                                          QStringLiteral("OXICLORURO DE COBRE"), QStringLiteral("2"),
                                          QStringLiteral("Kg-l/Ha")));
        a.SetFertiliz(QString(), Abono(QStringLiteral("FOLIAR 15"), QStringLiteral("NPK")));
        if (a.GuardaAplicacion(b) != 1 || !dice('T'))
            return false;
        sucesos[3] = VfsCorte::Sucesos();
        if (!tarjetas(17, kTarjetas))
            return false;
        sucesos[4] = VfsCorte::Sucesos();
        return true;
    }

    // A child that opens ruta as the program does and saves, the power cut
    // at the suceso-th write or sync (none: 0) or, at the end, with
    // whatever the disk's cache still holds. With comprobacionAparte the open
    // leaves the whole-file check for later, as the start-up does: the log
    // is not written into the file meanwhile.
    Informe Corre(const QString &ruta, int suceso, VfsCorte::Corte corte, bool comprobacionAparte)
    {
        Informe r;
        int tubo[2];
        if (::pipe(tubo) != 0) {
            ADD_FAILURE() << "pipe";
            return r;
        }
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(tubo[0]);
            BDatos b;
            int sucesos[5] = {};
            {
                std::optional<SinEsperarComprobacion> sinEsperar;
                if (comprobacionAparte)
                    sinEsperar.emplace();
                if (b.Abrir(ruta, QString()) != 1)
                    ::_exit(1);
            }
            VfsCorte::Arma(suceso, corte);
            if (!Trabaja(b, tubo[1], sucesos))
                ::_exit(2);
            (void)!::write(tubo[1], "N", 1);
            (void)!::write(tubo[1], sucesos, sizeof sucesos);
            VfsCorte::CortaAhora(corte);
        }
        ::close(tubo[1]);
        char c;
        while (::read(tubo[0], &c, 1) == 1) {
            if (c == 'S')
                ++r.tarjetas;
            else if (c == 'A')
                r.ente = true;
            else if (c == 'T')
                r.tratamiento = true;
            else if (c == 'N') {
                EXPECT_EQ(::read(tubo[0], r.sucesos, sizeof r.sucesos), ssize_t(sizeof r.sucesos));
            }
        }
        ::close(tubo[0]);
        int estado = 0;
        EXPECT_EQ(::waitpid(hijo, &estado, 0), hijo);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == VfsCorte::kSalidaCorte)
            << "the child ended with " << estado;
        return r;
    }

    // The file after the cut, opened as the program opens it.
    void Comprueba(const QString &ruta, const Informe &r)
    {
        Mensajes::LimpiaGuion();
        BDatos b;
        ASSERT_EQ(b.Abrir(ruta, QString()), 1);
        EXPECT_FALSE(b.Danada());
        EXPECT_EQ(Integridad(b), QStringLiteral("ok"));
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty()) << TextosMostrados().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal.no-aplicado")));

        // The cards, saved one after another: the first k of them, k at
        // least those reported done.
        const QStringList tarjetas = FilasTexto(b, QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 2 "
                                                                  "ORDER BY CODIGO"));
        QStringList primeras;
        for (int i = 1; i <= tarjetas.size(); ++i)
            primeras << Tecnico(i);
        EXPECT_EQ(tarjetas, primeras);
        EXPECT_GE(tarjetas.size(), r.tarjetas);

        // The entity and each of its copies: all with the new tax number or
        // all with the old one.
        const QStringList cif = FilasTexto(b, QStringLiteral("SELECT DATO4 FROM D_AGENDA2 WHERE TIPODATO = 3"));
        ASSERT_EQ(cif.size(), 1);
        const QString c = cif.first();
        EXPECT_TRUE(c == kCif || c == kCifNuevo) << c.toStdString();
        if (r.ente) {
            EXPECT_EQ(c, kCifNuevo);
        }
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO3 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
                  QStringList{c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO5 FROM D_PARCELAS WHERE CODIGOPT = 'A'")),
                  QStringList{QStringLiteral("AN/41-00001-24-") + c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT DISTINCT DATO9 FROM D_CUADERNOS")), QStringList{c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT CODIGO FROM D_PLANOS")),
                  QStringList{QStringLiteral("AN/41-00001-24-") + c});
        EXPECT_EQ(FilasTexto(b, QStringLiteral("SELECT CifNifEXPL FROM ExplZONASProt")), QStringList{c});

        // The treatment: its header, two products and a fertiliser, or none.
        const QStringList lineas = FilasTexto(b, QStringLiteral("SELECT TIPOMUESTREO FROM D_OPC ORDER BY TIPOMUESTREO"));
        const QStringList todas{QStringLiteral("FERTILI"), QStringLiteral("TRATFA0"), QStringLiteral("TRATFP1"),
                                QStringLiteral("TRATFP2")};
        EXPECT_TRUE(lineas.isEmpty() || lineas == todas) << lineas.join(QLatin1Char(',')).toStdString();
        if (r.tratamiento) {
            EXPECT_EQ(lineas, todas);
        }
        // The saves in order: none after one that is missing.
        if (tarjetas.size() > 8) {
            EXPECT_EQ(c, kCifNuevo);
        }
        if (tarjetas.size() > 16) {
            EXPECT_EQ(lineas, todas);
        }
        b.Cerrar();
    }

    QString m_base;
};

} // namespace

TEST_F(Cortes, NingunGuardadoHechoSePierde)
{
    // A run without a cut: how many writes and syncs its saves make.
    const QString prueba = Ruta(QStringLiteral("sin corte.ejp"));
    ASSERT_TRUE(QFile::copy(m_base, prueba));
    const Informe entero = Corre(prueba, 0, {1.0, false}, false);
    ASSERT_EQ(entero.tarjetas, kTarjetas);
    ASSERT_TRUE(entero.ente && entero.tratamiento);
    Comprueba(prueba, entero);
    const int *s = entero.sucesos;
    ASSERT_LT(s[0], s[1]);
    ASSERT_LT(s[2], s[3]);

    // Cuts spread over every save, and four inside each of the two saves of
    // several tables; what reaches the disk of what was not synced varies.
    QList<int> cortes;
    for (int i = 1; i <= 20; ++i)
        cortes << 1 + (s[4] - 1) * i / 21;
    for (int i = 0; i < 4; ++i)
        cortes << s[0] + 1 + (s[1] - s[0]) * i / 4 << s[2] + 1 + (s[3] - s[2]) * i / 4;
    cortes << s[4] + 1;  // none: after the last save
    const VfsCorte::Corte formas[] = {{0, false}, {0.5, true}, {1.0, false}, {0.25, true}, {0.75, false}};
    int n = 0;
    for (const int suceso : cortes) {
        const VfsCorte::Corte forma = formas[n % 5];
        const bool aparte = n % 2 == 1;
        SCOPED_TRACE(QStringLiteral("corte en %1 de %2, pasa %3%4%5")
                         .arg(suceso)
                         .arg(s[4])
                         .arg(forma.fraccion)
                         .arg(forma.rota ? QStringLiteral(" y una rota") : QString())
                         .arg(aparte ? QStringLiteral(", comprobación aparte") : QString())
                         .toStdString());
        const QString ruta = Ruta(QStringLiteral("corte%1.ejp").arg(++n));
        ASSERT_TRUE(QFile::copy(m_base, ruta));
        const Informe r = Corre(ruta, suceso, forma, aparte);
        Comprueba(ruta, r);
        if (HasFailure())
            break;
    }
}
