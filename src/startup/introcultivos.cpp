/*
 * Supplies the intro window with the texts, positions, file names and credits of each crop. Some
 * functions take the crop number and look it up in fixed tables or switches; others take the crop
 * key and build a file or setting name from it. Credit texts all pass through TextoCredito, so a
 * stored setting replaces the built-in default.
 */
#include "introcultivos.h"

#include "core/clavesajustes.h"
#include "core/cultivoactual.h"

#include "platform/carpetaprograma.h"

#include <QDir>

namespace {

// Indexed by crop number, so the order must match the numbering used elsewhere. The literals are
// read as UTF-8.
const char *const kOpciones[Globales::NumCultivos] = {
    "Algodón",        "Fr. Hueso",   "Olivo",          "Arroz",          "Cítricos",          "Patata",
    "Fresa",          "Vid",         "Remolacha",      "Flor Cortada",   "Hortícolas",        "Tomate Ind.",
    "Cereales Inv.",  "Esparrago",   "Dehesa",         "Ajo",            "Almendro",          "Lechuga",
    "Otros cultivos", "Oleaginosas", "Leguminosas grano", "Frutos rojos", "Caqui"};

// The block, row by row, four columns; -1 an empty place.
const int kBloque[6][4] = {{0, 1, 2, 9},     {3, 4, 7, 10},   {5, 6, 8, 11},
                           {12, 13, 16, 15}, {19, 20, -1, 17}, {21, 22, -1, -1}};

bool tieneLinea(const QString &clave, std::initializer_list<const char *> claves)
{
    // Compares whole keys without regard to case; a key that merely begins with one of the names
    // does not match.
    for (const char *c : claves)
        if (clave.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString TextoOpcionCultivo(int n)
{
    return n >= 0 && n < Globales::NumCultivos ? QString::fromUtf8(kOpciones[n]) : QString();
}

bool PosicionOpcionCultivo(int n, int &fila, int &columna)
{
    // Crop 17, for example, gives row 4, column 3. When the crop is not in the block, fila and
    // columna keep the caller's values.
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c)
            if (kBloque[f][c] == n) {
                fila = f;
                columna = c;
                return true;
            }
    return false;
}

QString ArchivoBDAuxCultivo(const QString &Clave)
{
    return QStringLiteral("PV") + Clave.left(5) + QStringLiteral(".mdb");
}

bool ExisteBDAuxCultivo(const QString &Clave)
{
    const QString nombre = ArchivoBDAuxCultivo(Clave);
    // The folder is listed and compared name by name because a direct existence test would depend
    // on the letter case where the file system distinguishes it.
    const QStringList archivos = QDir(CarpetaPrograma::Ruta()).entryList(QDir::Files);
    for (const QString &a : archivos)
        if (a.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RecursoPatrocinioCultivo(int n)
{
    switch (n) {
    case 0: case 1: case 2: case 3: case 5: case 7: case 8:
        return QStringLiteral("B") + ClaveCultivoN(n);
    case 4: case 9:
        return QStringLiteral("BMELOCOTON");
    default:
        return QString();
    }
}

QString TextoCredito(const QString &Clave, const QString &PorDefecto)
{
    return Ajuste<QString>(AjustesParvel::SeccionCreditos, Clave, PorDefecto).Lee();
}

QString PieBanderaCultivo(int n)
{
    switch (n) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9:
        return TextoCredito(QStringLiteral("Patrocinio") + ClaveCultivoN(n),
                            QStringLiteral("Con la colaboración de las entidades del sector"));
    default:
        return QString();
    }
}

QString ReferenciaPublicacionCultivo(int n)
{
    if (n < 0 || n > 3)
        return QString();
    return QStringLiteral("I.S.B.N.: ")
        + TextoCredito(QStringLiteral("ISBN") + ClaveCultivoN(n), QStringLiteral("000-00-00000-0") + QString::number(n));
}

CreditosIntro CreditosCultivo(const QString &Clave)
{
    CreditosIntro c;
    const auto linea = [&](int i, const QString &porDefecto) {
        return TextoCredito(QStringLiteral("Autor%1_").arg(i) + Clave, porDefecto);
    };
    const QString l1 = QStringLiteral("Equipo técnico de producción integrada del cultivo");
    const QString l2 = QStringLiteral("Técnicos de las agrupaciones de productores");
    const QString l3 = QStringLiteral("Colaboradores de campo y laboratorio");
    const QString l4 = QStringLiteral("Revisión técnica de la guía del cultivo");
    const QString conv = QStringLiteral("Convenio de colaboración para la producción integrada");
    // Stays in place unless the crop fills at least three lines; the loop below overwrites it for
    // those.
    c.lineas[2] = QStringLiteral("versión beta con autores por determinar");

    int hasta = 0;
    bool convenio = false;
    if (tieneLinea(Clave, {"Algodon"})) {
        hasta = 3;
        convenio = true;
    } else if (tieneLinea(Clave, {"Melocoton", "Olivo", "Arroz"})) {
        hasta = 4;
        convenio = true;
    } else if (tieneLinea(Clave, {"Citricos", "Patata"})) {
        hasta = 2;
        convenio = true;
    } else if (tieneLinea(Clave, {"Fresa", "Vid", "Remolacha", "FlorCortada", "Horticolas"})) {
        hasta = 2;
    } else if (tieneLinea(Clave, {"Dehesa"})) {
        hasta = 1;
    } else {
        // Any other key gets two lines and no agreement, and returns before the common filling
        // below.
        c.lineas[0] = linea(1, l1);
        c.lineas[1] = linea(2, l2) + QStringLiteral(" y otros autores por determinar");
        c.colaboraciones = false;
        return c;
    }
    const QString porDefecto[4] = {l1, l2, l3, l4};
    for (int i = 0; i < hasta; ++i)
        c.lineas[i] = linea(i + 1, porDefecto[i]);
    if (convenio)
        c.convenio = TextoCredito(QStringLiteral("Convenio_") + Clave, conv);
    return c;
}
