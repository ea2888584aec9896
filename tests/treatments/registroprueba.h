/*
 * Supplies, as ready-to-run SQL text, the statements that empty five register tables and refill
 * them with a few rows. Two local helpers write the repeated INSERTs, and the rest are plain
 * literals. The rows hang together by shared text: Formulado joins a product to its crop row, and
 * the code 02Olivo joins uses, crop and restrictions. The DELETEs come first, so running the list
 * again in order gives the same contents.
 */
#pragma once

// A small register of the olive regulation for the product choice: an
// insecticide authorised with integrated-production uses under
// restrictions, one authorised without any use, one not authorised, and a
// user's product whose formulation the register does not describe.

#include <QString>
#include <QStringList>

inline QStringList RegistroPrueba()
{
    // The values go between the quotes unescaped, so they must hold no apostrophe. QLatin1String
    // reads byte by byte, so they must also stay plain ASCII.
    const auto producto = [](const char *registro, const char *nombre, const char *materia, const char *formulado) {
        return QStringLiteral("INSERT INTO P1PRODUCTOS (CODDATO, NoRegistro, Nombre, MATERIA_ACTIVA, RIQUEZA, Formulado, "
                              "TITULAR) VALUES ('1', '%1', '%2', '%3', '10%', '%4', 'DATOS DE EJEMPLO')")
            .arg(QLatin1String(registro), QLatin1String(nombre), QLatin1String(materia), QLatin1String(formulado));
    };
    const auto uso = [](const char *agente, const char *ap, const char *codigos) {
        // Adds the quotes itself because 'Null' in quotes would be stored as text. A null codigos
        // ends the statement in Null, while "R2" ends it in 'R2'.
        const auto valor = [](const char *v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("Null");
        };
        return QStringLiteral("INSERT INTO P_PROD_PI (Reglamento, CodCultivo, CODTipoAgent, MATERIA_ACTIVA, Agente, "
                              "Restr_Agent, Restr_MA, AP, CodRestric) VALUES ('02Olivo', 'OLIVO, ACEBUCHE', '1', "
                              "'ALFAMETRINA', '%1', '-', 'Sin restricción', %2, %3)")
            .arg(QString::fromUtf8(agente), valor(ap), valor(codigos));
    };
    // F-GAMMA has a crop row with Null for olive, while F-USUARIO has no crop row at all. Every
    // use names ALFAMETRINA, which leaves BETA without one.
    return {QStringLiteral("DELETE FROM P1PRODUCTOS"), QStringLiteral("DELETE FROM P1FORMCULT"),
            QStringLiteral("DELETE FROM P_PROD_PI"), QStringLiteral("DELETE FROM zz_CultivosReglamento"),
            QStringLiteral("DELETE FROM zz_Restricc"),
            producto("EJ-0101", "ALFA 10 EC", "ALFAMETRINA", "F-ALFA"),
            producto("EJ 0102/B", "BETA 20 SC", "BETACIFLUTRIN", "F-BETA"),
            producto("EJ-0103", "GAMMA 5 WG", "GAMMACIHALOTRIN", "F-GAMMA"),
            producto("US-1", "USUARIO PROPIO", "ALFAMETRINA", "F-USUARIO"),
            QStringLiteral("INSERT INTO P1FORMCULT (Formulado, Observaciones, k02Olivo, k18Otros) VALUES "
                           "('F-ALFA', 'Máximo dos aplicaciones', 'Olivo, Vid', 'Otros')"),
            QStringLiteral("INSERT INTO P1FORMCULT (Formulado, k02Olivo) VALUES ('F-BETA', 'Olivo')"),
            QStringLiteral("INSERT INTO P1FORMCULT (Formulado, k02Olivo) VALUES ('F-GAMMA', Null)"),
            uso("Prays oleae", nullptr, "R1 + R2"), uso("Bactrocera oleae", "AP", "R2"), uso("Euzophera", "AP", nullptr),
            uso("Margaronia", "R3", nullptr),
            QStringLiteral("INSERT INTO zz_CultivosReglamento (CODREGLAMENTO, Especie, Filtro) VALUES "
                           "('02Olivo', 'OLIVO', 'OLIVO')"),
            QStringLiteral("INSERT INTO zz_Restricc (CODREGLAMENTO, CODRESTRIC, Restriccion) VALUES "
                           "('02Olivo', 'R1', 'Solo en parcheo.')"),
            QStringLiteral("INSERT INTO zz_Restricc (CODREGLAMENTO, CODRESTRIC, Restriccion) VALUES "
                           "('02Olivo', 'R2', 'Dos aplicaciones por campaña.')"),
            QStringLiteral("INSERT INTO zz_Restricc (CODREGLAMENTO, CODRESTRIC, Restriccion) VALUES "
                           "('02Olivo', 'R3', 'Solo en rodales.')")};
}
