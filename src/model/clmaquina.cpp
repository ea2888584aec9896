/*
 * Fills the fields of one machine from a list key, from its database row or from given texts, and
 * joins them again into the texts that name it. The key that MaquinaK builds is the one
 * LeeDeMaquinaK takes apart. Both loaders return 1 or 0 and show no message. The two functions
 * that need the database borrow it for that call.
 */
#include "clmaquina.h"

#include "core/numeros.h"
#include "model/llenavalores.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"

QString ReferenciaMaquina(const QString &MarcaModelo, const QString &IdMaquina)
{
    return MarcaModelo + QStringLiteral(" ¦ ") + IdMaquina;
}

void clMaquina::Iniciar(const QString &Grupo, const QString &Tipo, const QString &MarcaMod, const QString &Identif,
                        const QString &VolCuba, const QString &FechaCompra)
{
    GrupoM = Grupo;
    TipoM = Tipo;
    MarcaModM = MarcaMod;
    IdentifM = Identif;
    VolCubaM = VolCuba;
    FechaCompraM = FechaCompra;
}

short clMaquina::LeeDeMaquinaK(const QString &LineaSelKey)
{
    if (LineaSelKey.isEmpty())
        return 0;
    // QChar 0x00A6 is the broken bar "¦". "KSprayer ¦ M1 ¦ 77" gives "Sprayer ", " M1 " and " 77",
    // hence the trimming. A bar inside the brand text would make four parts, and the key is then
    // refused.
    const QStringList partes = LineaSelKey.mid(1).split(QChar(0x00A6));
    if (partes.size() != 3)
        return 0;
    TipoM = partes[0].trimmed();
    MarcaModM = partes[1].trimmed();
    IdentifM = partes[2].trimmed();
    return 1;
}

short clMaquina::LeeDeIdmaquina(BDatos &BD, const QString &NoDeROMA)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS WHERE IDMAQUINA = ?"), {NoDeROMA});
        rs.MoveLast();
        auto opcional = [&](const char *columna, QString &campo) {
            const QVariant v = rs.Field(QLatin1String(columna));
            if (!v.isNull())
                campo = v.toString();
        };
        // GrupoM is set before TIPO is checked, so a result of 0 can leave the new group beside
        // the old type. A Null optional column keeps the value the field already had.
        opcional("GRUPO", GrupoM);
        const QVariant tipo = rs.Field(QStringLiteral("TIPO"));
        if (tipo.isNull())
            return 0;
        TipoM = tipo.toString();
        const QVariant marca = rs.Field(QStringLiteral("MARCAMODELO"));
        if (marca.isNull())
            return 0;
        MarcaModM = marca.toString();
        IdentifM = NoDeROMA;
        opcional("EXPLOTACION", VolCubaM);
        opcional("FECHACOMPRA", FechaCompraM);
        return 1;
    } catch (const std::exception &) {
        AnotaFallo({3021});
        return 0;
    }
}

QString clMaquina::MaquinaK() const
{
    return ClaveMaquina(TipoM, MarcaModM, IdentifM);
}

QString clMaquina::LineaSelMaquina() const
{
    return TipoM + QLatin1Char(' ') + MarcaModM + QLatin1Char(' ') + IdentifM;
}

QString clMaquina::Referencia() const
{
    return ReferenciaMaquina(MarcaModM, IdentifM);
}

QString clMaquina::FechaUltimaRevision(BDatos &BD) const
{
    return LeeUltimaRevisionMaquina(BD, TipoM, MarcaModM, IdentifM);
}

float clMaquina::VolCubaDecimal() const
{
    return ValorNumerico(VolCubaM, -1.0f);
}
