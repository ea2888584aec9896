/*
 * Decides which limit columns of the LMR table apply to a parcel and fills the residue list from
 * them. EligeColumnasLMR works out the names from crop and species alone; ColumnasLMRParcela
 * supplies the current parcel's values and matches the names to the table's real columns.
 * LlenaListaResiduos expects that matched result, since it reads primeraReal and segundaReal, and
 * ClaveResiduo turns a chosen entry back into the key that LeeInfoResiduo looks up.
 */
#include "limitesresiduos.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/valortabla.h"
#include "model/llenavalores.h"
#include "model/parcelaactual.h"

ColumnasLMR EligeColumnasLMR(short Cultivo, short NoDatoEspecie, const QString &Especie)
{
    ColumnasLMR c;
    if (NoDatoEspecie < 1) {
        c.primera = QStringLiteral("LMR");
    } else {
        const QString especie = Especie.trimmed();
        if (especie.isEmpty()) {
            c.aviso = QStringLiteral("Debe rellenar el dato ESPECIE en la ficha de datos parcela");
            // valida is still false here, which is how callers tell this case apart.
            return c;
        }
        switch (Cultivo) {
        case 1:
            if (especie == QLatin1String("CIRUELO"))
                c.primera = QStringLiteral("LMR_CIRUE");
            else if (especie == QLatin1String("NECTARINO") || especie == QLatin1String("MELOCOTON"))
                c.primera = QStringLiteral("LMR_MELOC");
            else
                c.primera = especie;
            break;
        case 4:
            // A species "ABCDEFG" gives "LMR_ABCDE"; a shorter one is used whole.
            c.primera = QStringLiteral("LMR_") + especie.left(5);
            break;
        case 10:
            c.primera = QStringLiteral("LMR_") + especie;
            break;
        default:
            c.primera = especie;
            break;
        }
    }
    // These two crops replace whatever the species gave. The test for an empty species comes
    // earlier, so it applies to them as well.
    if (Cultivo == 2) {
        c.primera = QStringLiteral("LMR");
        c.segunda = QStringLiteral("LMR_ALMAZARA");
    } else if (Cultivo == 7) {
        c.primera = QStringLiteral("LMR_VINIFICACION");
        c.segunda = QStringLiteral("LMR_MESA");
    }
    c.valida = true;
    return c;
}

namespace {

// Returns the table's own spelling, whatever the letter case of the name. The empty name is
// common: most crops have no second column.
QString columnaReal(const QStringList &columnas, const QString &nombre)
{
    if (nombre.isEmpty())
        return QString();
    for (const QString &c : columnas)
        if (c.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

} // namespace

ColumnasLMR ColumnasLMRParcela(BDatos &BD)
{
    const QString especie = Globales::NoDatoEspecie >= 1
                                ? TextoParcelaActual(QStringLiteral("DATO") + QString::number(Globales::NoDatoEspecie))
                                : QString();
    ColumnasLMR c = EligeColumnasLMR(Globales::NoCultivoActual, Globales::NoDatoEspecie, especie);
    if (!c.valida)
        return c;
    const QStringList columnas = BD.Columnas(QStringLiteral("LMR"));
    c.primeraReal = columnaReal(columnas, c.primera);
    c.segundaReal = columnaReal(columnas, c.segunda);
    return c;
}

int LlenaListaResiduos(BDatos &BD, ControlLista &Lista, const ColumnasLMR &Columnas)
{
    Lista.Clear();
    Lista.AddItem(QStringLiteral("(Sin dato - Borrar dato)"));
    Lista.AddItem(QStringLiteral("(Añadir-Modificar dato)"));
    // The two commands are added before this test, so the user can still enter or delete a datum
    // when there are no limits to list.
    if (Columnas.valida && !Columnas.primeraReal.isEmpty())
        LlenaListaLMR(BD, Lista, Columnas.primeraReal, Columnas.segundaReal);
    return Lista.ListCount();
}

// "Abc / 0,5" gives "Abc". The command "(Sin dato - Borrar dato)" has no " /", so its first ten
// characters give "(Sin dato".
QString ClaveResiduo(const QString &Entrada)
{
    const qsizetype p = Entrada.indexOf(QLatin1String(" /"), 0, Qt::CaseInsensitive);
    return (p >= 0 ? Entrada.left(p) : Entrada.left(10)).trimmed();
}

void LeeInfoResiduo(BDatos &BD, const QString &Clave, QString &Descripcion, QString &Actualizado)
{
    const QString tabla = QStringLiteral("LMR"), clave = QStringLiteral("M_ACTIVA");
    Descripcion = LeeValorTabla(BD, tabla, clave, Clave, QString(), QString(), 0, QStringLiteral("DESCRESIDUO"));
    Actualizado = LeeValorTabla(BD, tabla, clave, Clave, QString(), QString(), 0, QStringLiteral("ACTUALIZADO"));
}
