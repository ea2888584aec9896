#pragma once

// The olive crop open from the built program folder, with the tests' own
// app crop codes and certification body in its common database, and the
// reading context of the crop given.

#include "cultivoprueba.h"
#include "ficherozelt.h"

#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "mobileimport/importacionzelt.h"
#include "mobileimport/lectorzelt.h"
#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

class PruebaZELT : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        EnComun(ReferenciasPrueba());
    }

    // "ZELT" for the crop, "VADAD" for crop 14, with the agreement's words.
    static ContextoZELT Contexto(short cultivo)
    {
        ContextoZELT c;
        c.Cultivo = cultivo;
        c.Modo = cultivo == 14 ? QStringLiteral("VADAD") : QStringLiteral("ZELT");
        c.Convenio = cultivo == 14 ? QStringLiteral("VADAD") : QStringLiteral("Operador");
        if (cultivo == 14)
            c.TiposAsesor = {QString(), QString(), QStringLiteral("SERVICIO TÉCNICO EXTERNO"),
                             QStringLiteral("SERVICIO TÉCNICO PROPIO")};
        else
            c.TiposAsesor = {QString(), QStringLiteral("Propio Operador cualificado"),
                             QStringLiteral("Consultoría o Empresa Externa"), QStringLiteral("Personal Contratado")};
        return c;
    }
};

// An operator's import into a new olive operator database: the app file's
// lines read into the model, every parcel chosen, the message script on.
class PruebaImportacionZELT : public PruebaZELT
{
protected:
    void SetUp() override
    {
        PruebaZELT::SetUp();
        if (HasFatalFailure())
            return;
        Globales::RaizBDSistema = QStringLiteral("PVLOlivo");
        ASSERT_TRUE(CopiaEscribible(CarpetaProgramaConstruida() + QStringLiteral("/PVLOlivo4.MDB"), Plantilla()));
        Globales::TipoConvenio = QStringLiteral("Operador");
        LectorZELT lector(Contexto(2));
        ASSERT_TRUE(lector.LeeContenido(Fichero(LineasFichero()), modelo)) << lector.Error().toStdString();
        ventana.Convenio = QStringLiteral("Operador");
        ventana.NumeroRegistro = QStringLiteral("00123");
        ventana.TextoAnio = QStringLiteral("2031-32");
        for (int i = 0; i < modelo.Parcelas.size(); ++i)
            ventana.Orden << i;
        Mensajes::InstalaGuion();
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        Globales::TipoConvenio.clear();
        Globales::RaizBDSistema.clear();
        PruebaZELT::TearDown();
    }
    // The app file the fixture reads.
    virtual QStringList LineasFichero() const { return FicheroOlivar(); }
    QString Plantilla() const { return CarpetaPrograma::Ruta() + QStringLiteral("/PVLOlivo4.MDB"); }

    ModeloZELT modelo;
    VentanaZELT ventana;
};
