/*
 * Reads a commercial product and what hangs from it, each step feeding the next through the
 * members. The product row gives the formulation and the active substance; the formulation selects
 * the authorisation, and the active substance selects the integrated-production uses. The two
 * shorter entry points set one of those members themselves and run only the step that needs it.
 * Errors end the step that meets them and come back as 0. A separate function fills a list with
 * the product types.
 */
#include "clprodcomercial.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"
#include "core/numeros.h"
#include "core/textosql.h"

#include <stdexcept>

// Compares the keys one by one, ignoring case. The reference points into m_usos, so the next
// reading of uses, which clears that vector, makes it invalid.
const clPMAenPI &clProdComercial::PI_oUso(const QString &UsoKey) const
{
    for (const auto &[clave, uso] : m_usos) {
        if (clave.compare(UsoKey, Qt::CaseInsensitive) == 0)
            return uso;
    }
    throw std::out_of_range("Elemento no encontrado en la colección: " + UsoKey.toStdString());
}

short clProdComercial::LeeProdComercial(BDatos &BD, const QString &pNomComerc, const QString &pNumReg,
                                        const QString &pReglament, const QString &pEspecie,
                                        const QString &CodTipoProd)
{
    QString sql = QStringLiteral("SELECT * FROM P1PRODUCTOS ");
    if (!pNomComerc.isEmpty()) {
        // The text searched for is stored before the query and therefore stays in the member even
        // when no product is found.
        ProdNombre = pNomComerc;
        sql += QStringLiteral(" WHERE Nombre = ") + TextoSQL(pNomComerc) + QLatin1Char(' ');
    } else if (!pNumReg.isEmpty()) {
        NoRegProd = pNumReg;
        sql += QStringLiteral(" WHERE NoRegistro = ") + TextoSQL(pNumReg) + QLatin1Char(' ');
    }
    try {
        Recordset rs = BD.AbreStatic(sql);
        rs.MoveLast();
        // A Null in any of the six columns ends the read, as assigning it would.
        auto texto = [&rs](const char *campo) {
            const QVariant v = rs.Field(QString::fromLatin1(campo));
            if (v.isNull())
                throw std::runtime_error("Uso no válido de Null");
            // A number of the register (the richness) with the decimal comma.
            if (v.typeId() == QMetaType::Double)
                return TextoNumero(v.toDouble());
            return v.toString();
        };
        // The members are assigned one at a time: a Null in TITULAR leaves the first four new and
        // the last two as they were.
        ProdNombre = texto("Nombre");
        NoRegProd = texto("NoRegistro");
        MAParvel = texto("MATERIA_ACTIVA");
        RiquezaMA = texto("RIQUEZA");
        pTitular = texto("TITULAR");
        Formulao = texto("Formulado");
        if (!pReglament.isEmpty()) {
            // Has to come after the six assignments, since it searches by Formulao and LeeUsosPI
            // by MAParvel. Neither result is looked at: the 1 returned speaks only for the product
            // row.
            LeeAutorizacionFormulado(BD, pReglament);
            if (!pEspecie.isEmpty())
                LeeUsosPI(BD, pReglament, pEspecie, CodTipoProd);
        }
        rs.Close();
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

short clProdComercial::LeeUsosDeFormulado(BDatos &BD, const QString &pReglament, const QString &pFormulado)
{
    Formulao = pFormulado;
    // The outcome is not returned; it shows in GradoAutoriz and UsosForm.
    LeeAutorizacionFormulado(BD, pReglament);
    return 0;
}

short clProdComercial::LeeUsosEnPI(BDatos &BD, const QString &pReglament, const QString &pEspecie,
                                   const QString &CodTipoProd, const QString &pMActiva)
{
    MAParvel = pMActiva;
    LeeUsosPI(BD, pReglament, pEspecie, CodTipoProd);
    return 0;
}

short clProdComercial::LeeAutorizacionFormulado(BDatos &BD, const QString &Reglamento)
{
    try {
        // The regulation names a column: it must be one of the table's.
        const QString columna = QStringLiteral("k") + Reglamento;
        // A column name cannot be passed as a query value, so it is checked against the table
        // before it enters the SQL text. Regulation "X1" asks for column "kX1".
        if (!BD.ExisteColumna(QStringLiteral("P1FORMCULT"), columna))
            return 0;
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT ") + NombreSQL(columna)
                                     + QStringLiteral(", Observaciones FROM P1FORMCULT WHERE Formulado = ")
                                     + TextoSQL(Formulao) + QLatin1Char(' '));
        rs.MoveLast();
        // Field 0 is the regulation's column, the first in the SELECT. Its text lists the crops,
        // and a Null there means the formulation is not authorised.
        const QVariant usos = rs.Field(0);
        if (usos.isNull()) {
            UsosForm = QStringLiteral("Formulado no autorizado en cultivos de este reglamento");
            GradoAutoriz = 0;
        } else {
            UsosForm = usos.toString();
            GradoAutoriz = 2;
        }
        const QVariant obs = rs.Field(QStringLiteral("Observaciones"));
        // Null remarks leave ObservForm with its earlier text.
        if (!obs.isNull())
            ObservForm = obs.toString();
        rs.Close();
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

QString clProdComercial::LeeFiltroCultivo(BDatos &BD, const QString &Reglamento, const QString &Especie)
{
    try {
        Recordset rs = BD.AbreStatic(
            QStringLiteral("SELECT Filtro FROM zz_CultivosReglamento WHERE CODREGLAMENTO = ") + TextoSQL(Reglamento)
            + QStringLiteral(" AND Especie = ") + TextoSQL(Especie) + QLatin1Char(' '));
        rs.MoveLast();
        return rs.Text(QStringLiteral("Filtro"));
    } catch (const std::exception &) {
        return QString();
    }
}

short clProdComercial::LeeUsosPI(BDatos &BD, const QString &Reglamento, const QString &Especie,
                                 const QString &TipoAgente)
{
    try {
        // The crop pattern is the register's text: its wildcards match literally.
        const QString patron = QLatin1Char('*') + SinComodines(LeeFiltroCultivo(BD, Reglamento, Especie)) + QLatin1Char('*');
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM P_PROD_PI WHERE Reglamento = ? AND CodCultivo LIKE ? "
                                                    "AND CODTipoAgent = ? AND MATERIA_ACTIVA = ?"),
                                     {Reglamento, patron, TipoAgente, MAParvel});
        // Comes before the resets, so a failure up to here keeps the uses and counters of the
        // previous reading.
        rs.MoveFirst();
        PI_NoUsos = 0;
        PI_UsosRes.clear();
        PI_ConRestr = 0;
        m_usos.clear();
        short n = 0;
        while (!rs.Eof()) {
            clPMAenPI uso;
            uso.AgentePI = rs.Text(QStringLiteral("Agente"));
            PI_UsosRes += uso.AgentePI;
            const QString restr = rs.Text(QStringLiteral("Restr_Agent"));
            // A "-" in the register stands for no restriction: RestAgent stays empty and no
            // parentheses are added to the summary.
            if (restr != QLatin1String("-")) {
                uso.RestAgent = restr;
                PI_UsosRes += QStringLiteral(" (") + uso.RestAgent + QLatin1Char(')');
            }
            PI_UsosRes += QStringLiteral(", ");
            uso.RestrMA = rs.Text(QStringLiteral("Restr_MA"));
            uso.AProvis = rs.Text(QStringLiteral("AP"));
            const QVariant cod = rs.Field(QStringLiteral("CodRestric"));
            if (!cod.isNull()) {
                uso.CodRestr = cod.toString();
                ++PI_ConRestr;
            }
            ++n;
            // Keys count from 1 in reading order: k1, k2, k3. PI_oUso finds the uses by them.
            m_usos.emplace_back(QStringLiteral("k") + QString::number(n), uso);
            rs.MoveNext();
        }
        rs.Close();
        // Set only after the last row. If a row fails midway, the count stays 0 although m_usos
        // and PI_UsosRes hold what was read.
        PI_NoUsos = n;
        // Each use ends in a comma and a blank, and a summary of more than 5 characters loses the
        // last pair: "Mite, " has 6 and becomes "Mite".
        if (PI_UsosRes.size() > 5)
            PI_UsosRes.chop(2);
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

short LeeTiposProd(QList<EntradaLista> &Tipos)
{
    Tipos.clear();
    // The global holds the name of the column to show. Without one there is nothing to read, and
    // the list is returned empty.
    const QString columna = Globales::TipoCultivoParcela.trimmed();
    if (columna.isEmpty())
        return 0;
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM PRODUCTOSTIPOS ")
                                                  + QStringLiteral(" ORDER BY CODDATO "));
        rs.MoveFirst();
        while (!rs.Eof()) {
            // Only the last two characters of the code count: "A07" gives 7. A text that is not a
            // number gives 0.
            Tipos.append({rs.Field(columna).toString(), rs.Text(QStringLiteral("CODDATO")).right(2).toInt()});
            rs.MoveNext();
        }
        rs.Close();
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}
