/*
 * Produces the nodes of the parcel tree and fills two lists from the database. The tree is built
 * by levels: NodosGrupos gives the root and its groups, and NodosHijos gives the municipalities or
 * parcels that hang from them. Levels are joined by key texts alone, so the letter and value a
 * parent's key is made of must match what its children compute. FijaAgrupacionesArbol has to fill
 * the shared grouping table before NodosGrupos reads it. Most database errors are noted or turned
 * into a shorter result instead of reaching the caller.
 */
#include "arbolparcelas.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "etiquetaparcela.h"
#include "llenalugares.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QSet>

namespace {

// Key of the group for parcels without a value. Without its first letter it reads "Sindato", the
// group value NodosHijos takes as a request for Null.
const QString claveSinDato = QStringLiteral("SSindato");

// The parcel conditions shared by the tree routines.
QString condicionesArbol(short Anio, bool SoloMarcadas, short Ciclo)
{
    // The text always opens the WHERE, so callers can append further AND conditions or an ORDER BY
    // directly.
    QString c = QStringLiteral(" WHERE ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
    if (SoloMarcadas)
        c += QStringLiteral(" AND D_PARCELAS.MARCA = True ");
    c += FiltroCiclo(Ciclo);
    return c;
}

// The real name of a D_PARCELAS column; "" when the table lacks it.
QString columnaReal(BDatos &BD, const QString &columna)
{
    // Comparing with the table's own columns keeps a configured name that does not exist out of
    // the SQL, where it would make the whole query fail.
    if (columna.isEmpty())
        return QString();
    for (const QString &c : BD.Columnas(QStringLiteral("D_PARCELAS")))
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

} // namespace

// Picture keys the nodes refer to: fixed ones, one per crop number from I0 up to NumCultivos - 1,
// and crop pictures with a species suffix as AnadeAbrevCultivo forms them, such as "I19" with
// "Gir".
QStringList ClavesImagenesArbol()
{
    QStringList claves{QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("E1"),
                       QStringLiteral("A1"), QStringLiteral("TE"), QStringLiteral("PA")};
    for (int n = 0; n < Globales::NumCultivos; ++n)
        claves << QStringLiteral("I") + QString::number(n);
    claves << QStringLiteral("I19Gir") << QStringLiteral("I19Col") << QStringLiteral("I20Hab")
           << QStringLiteral("I20Gar") << QStringLiteral("I20Gui");
    return claves;
}

// Index 0 is a blank entry so that the tree's mode, 1 to 3, indexes the lists directly. The
// columns for modes 2 and 3 are taken from CamposAgenda at the time of the call, so this must run
// again when those names change.
void FijaAgrupacionesArbol()
{
    auto &a = Globales::AgrupacionArbol;
    a.Caption = {QString(), QStringLiteral("Provincias"), QStringLiteral("Explotaciones"), QStringLiteral("Asesores")};
    a.Tag = {QString(), QStringLiteral("Provincia"), QStringLiteral("Explotacion"), QStringLiteral("Asesor")};
    a.KeyLetter = {QString(), QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("A")};
    a.Column = {QString(), QStringLiteral("CODPROVINCIA"), Globales::CamposAgenda[3][1], Globales::CamposAgenda[2][1]};
}

// A mode outside 1 to 3 gives no nodes, not even a root. The root is appended before its groups,
// so a parent precedes its children. After an error the nodes gathered so far are returned.
QList<NodoParcelas> NodosGrupos(BDatos &BD, short Modo, short Anio, bool SoloMarcadas, short Ciclo)
{
    QList<NodoParcelas> nodos;
    if (Modo < 1 || Modo > 3)
        return nodos;
    const auto &a = Globales::AgrupacionArbol;
    const size_t m = size_t(Modo);
    const QString claveRaiz = QStringLiteral("O") + a.Caption[m];
    nodos.append({QString(), claveRaiz, a.Caption[m], QStringLiteral("C1"), a.Tag[m]});
    try {
        const QString columna = columnaReal(BD, a.Column[m]);
        if (!columna.isEmpty()) {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DISTINCT ") + NombreSQL(columna)
                                         + QStringLiteral(" FROM D_PARCELAS") + condicionesArbol(Anio, SoloMarcadas, Ciclo));
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant v = rs.Field(0);
                // Null has no node of its own here; in modes 2 and 3 those parcels belong to the
                // "Sin Dato" group added at the end.
                if (v.isNull())
                    continue;
                const QString valor = v.toString();
                if (Modo == 1) {
                    nodos.append({claveRaiz, QStringLiteral("P") + valor, NombreProvincia(valor), QStringLiteral("P1"),
                                  QString()});
                } else {
                    // In mode 2 a value "X" gives the key "EX" and the picture "E1". NodosHijos
                    // rebuilds the same key from LetraClave and the value.
                    nodos.append({claveRaiz, a.KeyLetter[m] + valor, valor, a.KeyLetter[m] + QLatin1Char('1'),
                                  QString()});
                }
            }
        }
        // Added even if the crop has no column for the grouping, because NodosHijos then hangs all
        // its parcels from this key.
        if (Modo != 1)
            nodos.append({claveRaiz, claveSinDato, QStringLiteral(" Sin Dato"), QStringLiteral("C1"), QString()});
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return nodos;
}

// TipoHijo chooses between municipalities ("CODTERMINO") and parcels ("PARCELA"); anything else
// shows a message and gives no nodes. ValorGrupo narrows the parcel query alone, while
// municipalities are read for all groups at once.
QList<NodoParcelas> NodosHijos(BDatos &BD, const QString &LetraClave, const QString &ColumnaGrupo,
                               const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                               const QString &ValorGrupo)
{
    QList<NodoParcelas> nodos;
    const bool municipios = TipoHijo == QLatin1String("CODTERMINO");
    if (!municipios && TipoHijo != QLatin1String("PARCELA")) {
        Mensajes::MsgBox(QStringLiteral("Caso indefinido"));
        return nodos;
    }
    Recordset rs;
    QString columna;
    try {
        // A crop that names no column for the grouping has every parcel
        // without value.
        columna = columnaReal(BD, ColumnaGrupo);
        // A column that is named but absent from the table ends here with no nodes, unlike an
        // empty name, which goes on.
        if (columna.isEmpty() && !ColumnaGrupo.isEmpty())
            return nodos;
        // Only the columns the nodes show are read; municipalities once each.
        QString sql;
        if (municipios) {
            const QString grupo = columna.isEmpty() ? QStringLiteral("Null") : NombreSQL(columna);
            // The numbers in the ORDER BY are positions in the select list: 1 is GRUPO and 3 is
            // PREFIJO.
            sql = QStringLiteral("SELECT DISTINCT ") + grupo + QStringLiteral(" AS GRUPO, CODTERMINO, ")
                + QStringLiteral("Left(CODIGOPT, 6) AS PREFIJO FROM D_PARCELAS")
                + condicionesArbol(Anio, SoloMarcadas, Ciclo) + QStringLiteral(" ORDER BY CODTERMINO, 1, 3 ");
        } else {
            QStringList leidas{QStringLiteral("CODIGOPT"), QStringLiteral("CODPARCELA"), QStringLiteral("DATO1"),
                               QStringLiteral("CODPARCELA_old")};
            if (!columna.isEmpty())
                leidas << NombreSQL(columna) + QStringLiteral(" AS GRUPO");
            // The species column depends on the crop, so it is read if the table has it, and the
            // loop below checks for ESPECIE before using it.
            const QString especie = columnaReal(BD, QStringLiteral("DATO") + QString::number(Globales::NoDatoEspecie));
            if (!especie.isEmpty())
                leidas << NombreSQL(especie) + QStringLiteral(" AS ESPECIE");
            sql = QStringLiteral("SELECT ") + leidas.join(QStringLiteral(", ")) + QStringLiteral(" FROM D_PARCELAS")
                + condicionesArbol(Anio, SoloMarcadas, Ciclo);
            // Under a municipality the group value is a prefix of CODIGOPT: "28-079" finds the
            // codes that begin so. Other groupings compare the column itself, and an empty value
            // or "Sindato" asks for the rows where it is Null.
            if (columna.compare(QLatin1String("CODTERMINO"), Qt::CaseInsensitive) == 0)
                sql += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ") + TextoSQL(ValorGrupo + QLatin1Char('*'));
            else if (!columna.isEmpty() && !ValorGrupo.isEmpty() && ValorGrupo != QLatin1String("Sindato"))
                sql += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(columna) + QStringLiteral(" = ") + TextoSQL(ValorGrupo);
            else if (!columna.isEmpty())
                sql += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(columna) + QStringLiteral(" Is Null");
            // Any other mode adds no ORDER BY and leaves the order to the engine.
            switch (Globales::ModoListadoParcelas) {
            case 1: sql += QStringLiteral(" ORDER BY CODPARCELA_old, CODPARCELA, DATO1 "); break;
            case 2: sql += QStringLiteral(" ORDER BY CODPARCELA_old, DATO1, CODPARCELA "); break;
            case 3: sql += QStringLiteral(" ORDER BY CODPARCELA_old, DATO1 "); break;
            case 4: sql += QStringLiteral(" ORDER BY CODPARCELA_old, CODPARCELA "); break;
            default: break;
            }
        }
        rs = BD.AbreStatic(sql);
    } catch (const std::exception &) {
        return nodos;
    }

    const bool porTermino = columna.compare(QLatin1String("CODTERMINO"), Qt::CaseInsensitive) == 0;
    const short cultivo = Globales::NoCultivoActual;
    const bool conEspecie = (cultivo == 19 || cultivo == 20) && Globales::ModoInicio == 0 && Globales::NoDatoEspecie > 0;
    // Declared outside the loop, so a parcel with a Null crop takes the picture of the row before
    // it; "PA" serves until a crop is found.
    QString imagenCultivo = QStringLiteral("PA");
    QSet<QString> municipiosVistos;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The try is inside the loop so that a row that fails is noted and the following ones
        // still get their nodes.
        try {
            const QVariant valor = columna.isEmpty() ? QVariant() : rs.Field(QStringLiteral("GRUPO"));
            // Gives the parent's key. With municipalities above, a parcel code starting "28-079"
            // yields "M28-079", the key built below from the group value "28" and the municipality
            // "079", so the first six characters of CODIGOPT must have that form.
            const auto padreDe = [&](const QString &prefijo) {
                if (valor.isNull())
                    return claveSinDato;
                return porTermino ? QStringLiteral("M") + prefijo : LetraClave + valor.toString();
            };
            if (municipios) {
                const QString clave = QStringLiteral("M") + valor.toString() + QLatin1Char('-')
                    + rs.Text(QStringLiteral("CODTERMINO"));
                // DISTINCT also covers the code prefix, so one municipality can come in several
                // rows. The first gives the node, and keys differing just in case count as the
                // same.
                if (municipiosVistos.contains(clave.toCaseFolded()))
                    continue;
                municipiosVistos.insert(clave.toCaseFolded());
                const QString nombre = NombreTermino(valor.toString(), rs.Text(QStringLiteral("CODTERMINO")));
                nodos.append({padreDe(rs.Text(QStringLiteral("PREFIJO"))), clave, nombre, QStringLiteral("TE"), QString()});
            } else {
                const QString codigoPT = rs.Text(QStringLiteral("CODIGOPT"));
                const QString padre = padreDe(codigoPT.left(6));
                const QVariant cultivoFila = rs.Field(QStringLiteral("CODPARCELA_old"));
                if (!cultivoFila.isNull())
                    imagenCultivo = QStringLiteral("I") + cultivoFila.toString();
                // A copy, so the species suffix does not stay in imagenCultivo: "I19" becomes
                // "I19Gir" for this parcel, and the next one starts from "I19" again.
                QString imagen = imagenCultivo;
                if (conEspecie && rs.HasField(QStringLiteral("ESPECIE"))) {
                    const QVariant especie = rs.Field(QStringLiteral("ESPECIE"));
                    if (!especie.isNull())
                        imagen = AnadeAbrevCultivo(imagen, especie.toString());
                }
                nodos.append({padre, QStringLiteral("k") + codigoPT,
                              EtiquetaParcela(rs.Text(QStringLiteral("CODPARCELA")), rs.Text(QStringLiteral("DATO1"))),
                              imagen, QString()});
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return nodos;
}

// The match is exact, including case: "Girasol" adds "Gir", while "girasol" or another species
// returns the text unchanged.
QString AnadeAbrevCultivo(const QString &Texto, const QString &Especie)
{
    static const QStringList especies{QStringLiteral("Colza"), QStringLiteral("Girasol"), QStringLiteral("Habas"),
                                      QStringLiteral("Garbanzos"), QStringLiteral("Guisantes")};
    if (especies.contains(Especie))
        return Texto + Especie.left(3);
    return Texto;
}

// A year of 0 or less lists the averages of all years.
void LlenaComboMedias(BDatos &BD, ControlLista &Lista, short Anio)
{
    Lista.Clear();
    try {
        QString sql = QStringLiteral("SELECT * FROM B_MEDIAS2 ");
        if (Anio > 0)
            sql += QStringLiteral("WHERE ANIO = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ');
        sql += QStringLiteral("ORDER BY DESCMEDIA ");
        Recordset rs = BD.AbreStatic(sql);
        // With no rows there is no entry for SetListIndex to select below.
        if (rs.Eof())
            return;
        for (; !rs.Eof(); rs.MoveNext()) {
            QString desc = rs.Text(QStringLiteral("DESCMEDIA"));
            // Padding lines up the codes: a 5-character description gets 16 blanks. Longer ones
            // are not cut, so their code starts further right.
            if (desc.size() < 21)
                desc = desc.leftJustified(21, QLatin1Char(' '));
            Lista.AddItem(desc + QStringLiteral("- ") + rs.Text(QStringLiteral("CODMEDIA")));
        }
        Lista.SetListIndex(0);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// Entries are added after whatever the list already holds; unlike LlenaComboMedias, this neither
// clears the list nor selects an entry.
void LlenaComboUsosSIGPAC(ControlLista &Lista)
{
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM Usos_SIGPAC ORDER BY TIPO, DESCRIPCION "));
        for (; !rs.Eof(); rs.MoveNext())
            Lista.AddItem(rs.Text(QStringLiteral("CODIGO")) + QLatin1Char(' ') + rs.Text(QStringLiteral("DESCRIPCION")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
