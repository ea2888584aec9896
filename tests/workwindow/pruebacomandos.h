#pragma once

// The fixture of the command tests: a small parcel database with place
// names, the fake working window and the maintenance commands.

#include "bdmodelo.h"
#include "mensajesmostrados.h"
#include "ventanafalsa.h"

#include "respuestacodigo.h"

#include "workwindow/mantenimientoparcelas.h"

#include "platform/mensajes.h"

#include <algorithm>

// Parcel 41-087-P1 in 2023 and 2024 and 41-087-P2 in 2024, each with one row
// in every dated table and an enclosure per campaign; the place names and
// the delete question of the common database.
class PruebaComandos : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        EnComun({QStringLiteral("CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
                                "DESCTERMINO TEXT(50), CODCOMARCAPAC TEXT(3))"),
                 QStringLiteral("INSERT INTO B_TERMINOS VALUES ('41', '087', 'Lebrija', '05')"),
                 QStringLiteral("INSERT INTO B_TERMINOS VALUES ('41', '088', 'Los Molares', '06')"),
                 QStringLiteral("CREATE TABLE B_COMARCAS (CODPROVINCIA TEXT(2), CODCOMARCAPAC TEXT(3), "
                                "DESCCOMARCA TEXT(50))"),
                 QStringLiteral("INSERT INTO B_COMARCAS VALUES ('41', '06', 'Campiña')"),
                 QStringLiteral("CREATE TABLE LITERALES (CODLIT TEXT(20), DESCLIT TEXT(255))"),
                 QStringLiteral("INSERT INTO LITERALES VALUES ('MAINMSG01', 'Se eliminará todo. ¿Continuar?')"),
                 QStringLiteral("INSERT INTO LITERALES VALUES ('CODINTRO02', 'Código de la nueva campaña de la parcela')")});
        for (short anio : {2023, 2024}) {
            AltaParcela("41", "087", "P1", anio, "Uno", "TERMCATAS='087'|DATO2='a'|DATO5='b'");
            AltaRegistro("D_OPC", "41", "087", "P1", anio, anio, 10, "RIEGO");
            AltaRegistro("D_MUESTREOS", "41", "087", "P1", anio, anio, 11, "F");
            AltaRegistro("D_ANALISIS", "41", "087", "P1", anio, anio, 12, "SUELO");
            Recinto("41-087-P1", anio);
        }
        AltaParcela("41", "087", "P2", 2024, "Dos", "DATO2='x'");
        AltaRegistro("D_OPC", "41", "087", "P2", 2024, 2024, 10, "RIEGO");
        AltaRegistro("D_MUESTREOS", "41", "087", "P2", 2024, 2024, 13, "F");
        ventana.Elige("41-087-P1", 2024, "Uno");
    }

    void Recinto(const QString &clave, short anio)
    {
        EnParcelas({QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, "
                                   "POLIGONO, PARCELA, RECINTO, SUBRECINTO, USO) VALUES ('%1', %2, '41', '087', "
                                   "'001', '00012', '01', '-', 'TA')")
                        .arg(clave)
                        .arg(anio)});
    }

    // Key and campaign of the rows of every record table, sorted.
    QStringList Claves()
    {
        QStringList r;
        for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
            r << Filas(bd, QStringLiteral("SELECT '%1', CODIGOPT, CAMPAÑA FROM %1").arg(t));
        r << Filas(bd, "SELECT 'D_PARCELAS', CODIGOPT, ANIO FROM D_PARCELAS");
        r << Filas(bd, "SELECT 'SIG', CODIGOPT, AÑOC FROM zRELPARCELAS_SIG3");
        std::sort(r.begin(), r.end());
        return r;
    }

    // The parcel-code dialog as the program installs it, answered from now
    // on (RespuestaCodigo::Responde); titulosCodigo keeps its titles.
    void CodigoEscrito(const QString &codigo, const QString &termino = QString(), bool soloCampania = false)
    {
        codigoParcela.Responde(codigo, termino, soloCampania);
    }

    VentanasVacias vacias;
    VentanaFalsa ventana{bd};
    MantenimientoParcelas mant{ventana};
    RespuestaCodigo codigoParcela;
    QStringList &titulosCodigo = codigoParcela.titulos;
};


