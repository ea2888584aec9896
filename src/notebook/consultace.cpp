#include "consultace.h"

#include "fichasce.h"
#include "noaplicace.h"

#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "platform/bdatos.h"

using namespace Globales;

namespace {

// A column of the parcel or operation tables named by the layout ("-…" none).
bool columnaParcOPC(BDatos &BD, const QString &c)
{
    if (c.isEmpty() || c.startsWith(QLatin1Char('-')))
        return false;
    return ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), c) || ColumnaDeTabla(BD, QStringLiteral("D_OPC"), c);
}

QString dato(short n)
{
    return n > 0 ? QStringLiteral("DATO") + QString::number(n) : QString();
}

} // namespace

QString TipoOPCCE(const QString &Tipo)
{
    return QStringLiteral("D_OPC.TIPOMUESTREO LIKE ") + TextoSQL(Tipo);
}

QString ConsultaFichaCE(BDatos &BD, const ContextoConsultaCE &Ctx, const QString &Tipo, const QString &Codigo,
                        const QString &CampoAux, const QString &CampoAux2, const QString &CampoAux3,
                        const QString &CampoAux4, const QString &Tabla)
{
    if (NoDatoCuaderno <= 0 || CampoCodParcCE.isEmpty())
        return QString();
    const QString N = dato(NoDatoCuaderno);
    const QString ccp = QStringLiteral("D_PARCELAS.") + CampoCodParcCE;
    const QString cuaderno = QStringLiteral("D_PARCELAS.") + N + QStringLiteral(" = ") + TextoSQL(Ctx.Cuaderno);
    const QString anio = NumeroSQL(int(Ctx.Campania));
    const QString ciclo = CultivoAct == QLatin1String("Horticolas")
        ? QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE '??-???-???-?????-??-??") + QString::number(Ctx.Ciclo)
            + QLatin1Char('\'')
        : QString();
    const QString periodo = QStringLiteral(" AND D_OPC.DIAJES >= ") + NumeroSQL(Ctx.DiaIni)
        + QStringLiteral(" AND D_OPC.DIAJES <= ") + NumeroSQL(Ctx.DiaFin);
    const QString join = QStringLiteral("D_PARCELAS INNER JOIN ") + OrigenOPCCE(BD)
        + QStringLiteral(" ON D_PARCELAS.ANIO = D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT");
    const QString superficie = NoDatoSuperficie > 0 ? QStringLiteral("D_PARCELAS.") + dato(NoDatoSuperficie)
                                                    : QStringLiteral("Null");
    const QString especie = NoDatoEspecie > 0
        ? QStringLiteral(", D_PARCELAS.") + dato(NoDatoEspecie) + QStringLiteral(" AS ESPECIE")
        : QString();
    const QString variedad = !CampoVariedad.isEmpty()
        ? QStringLiteral(", D_PARCELAS.") + CampoVariedad + QStringLiteral(" AS VARIEDAD")
        : QString();
    const QString secReg = !CampoSecReg.isEmpty() ? QStringLiteral("D_PARCELAS.") + CampoSecReg : QStringLiteral("Null");
    const QString asesor = CamposAgenda[2][1];
    const QString titular = CamposAgenda[3][1];
    const QString ordenOPC = QStringLiteral(" ORDER BY ") + ccp + QStringLiteral(", D_OPC.DIAJES");

    if (Tipo == QLatin1String("RELPARC")) {
        if (!ColumnaDeTabla(BD, Tabla, CampoCodParcCE) || !ColumnaDeTabla(BD, Tabla, N))
            return QString();
        const QString sup = NoDatoSuperficie > 0 ? dato(NoDatoSuperficie) : QStringLiteral("Null");
        return QStringLiteral("SELECT *, ") + sup + QStringLiteral(" AS SUPERFPARC, ") + CampoCodParcCE
            + QStringLiteral(" AS CODPARCCE FROM ") + NombreSQL(Tabla) + QStringLiteral(" AS D_PARCELAS WHERE ")
            + N + QStringLiteral(" = ") + TextoSQL(Ctx.Cuaderno) + ciclo + QStringLiteral(" ORDER BY ") + CampoCodParcCE;
    }
    if (Tipo == QLatin1String("AUMEXPL")) {
        if (asesor.isEmpty() || titular.isEmpty())
            return QString();
        const QString cols = QStringLiteral("D_AGENDA2.CODIGO, D_AGENDA2.DATO4, D_AGENDA2.DATO16, D_AGENDA2.DATO17, "
                                            "D_AGENDA2.DATO18");
        return QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM D_AGENDA2 INNER JOIN D_PARCELAS ON "
                                                                "D_AGENDA2.CODIGO = D_PARCELAS.")
            + asesor + QStringLiteral(" WHERE D_PARCELAS.") + titular + QStringLiteral(" = ") + TextoSQL(Ctx.Titular)
            + QStringLiteral(" AND D_PARCELAS.ANIO = ") + anio + QStringLiteral(" AND D_AGENDA2.TIPODATO = 2 GROUP BY ")
            + cols;
    }
    if (Tipo == QLatin1String("UPEXPL")) {
        if (titular.isEmpty())
            return QString();
        const QString cols = QStringLiteral("D_AGENDA2.CODIGO, D_AGENDA2.DATO4, D_AGENDA2.DATO16, D_AGENDA2.DATO17, "
                                            "D_AGENDA2.DATO18, D_AGENDA2.DATO19");
        return QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM (") + join
            + QStringLiteral(") INNER JOIN D_AGENDA2 ON D_OPC.DATO8 = D_AGENDA2.CODIGO WHERE ")
            + TipoOPCCE(QStringLiteral("TRATFA0")) + QStringLiteral(" AND D_PARCELAS.ANIO = ")
            + anio + QStringLiteral(" AND D_PARCELAS.") + titular + QStringLiteral(" = ") + TextoSQL(Ctx.Titular)
            + QStringLiteral(" AND D_AGENDA2.TIPODATO = 9 GROUP BY ") + cols;
    }
    if (Tipo == QLatin1String("EXPLMAQ")) {
        const QString cols = QStringLiteral("D_MAQUINAS.IDMAQUINA, D_MAQUINAS.TIPO, D_MAQUINAS.MARCAMODELO, "
                                            "D_MAQUINAS.FECHACOMPRA, ExplMAQUINAS.FECHAALTA, ExplMAQUINAS.FECHABAJA");
        const QString registradas = QStringLiteral("SELECT ExplMAQUINAS.IDMAQUINA FROM ExplMAQUINAS WHERE "
                                                   "ExplMAQUINAS.CifNifEXPL = ")
            + TextoSQL(Ctx.CifNif);
        // The farm's machines, and those its notebook's treatments name
        // ("make and model ¦ ROMA number") though the farm has not registered
        // them.
        const QString usadas = QStringLiteral("SELECT Trim(Mid(D_OPC.DATO6, InStr(D_OPC.DATO6, ")
            + TextoSQL(QString(QChar(0x00A6)))
            + QStringLiteral(") + 1)) FROM ") + join + QStringLiteral(" WHERE ") + TipoOPCCE(QStringLiteral("TRATFA0"))
            + QStringLiteral(" AND ") + cuaderno + ciclo + QStringLiteral(" AND D_PARCELAS.ANIO = ") + anio;
        return QStringLiteral("SELECT ") + cols
            + QStringLiteral(" FROM D_MAQUINAS INNER JOIN ExplMAQUINAS ON D_MAQUINAS.IDMAQUINA = ExplMAQUINAS.IDMAQUINA "
                             "WHERE ExplMAQUINAS.CifNifEXPL = ")
            + TextoSQL(Ctx.CifNif) + QStringLiteral(" GROUP BY ") + cols
            + QStringLiteral(" UNION SELECT D_MAQUINAS.IDMAQUINA, D_MAQUINAS.TIPO, D_MAQUINAS.MARCAMODELO, "
                             "D_MAQUINAS.FECHACOMPRA, Null, Null FROM D_MAQUINAS WHERE D_MAQUINAS.IDMAQUINA IN (")
            + usadas + QStringLiteral(") AND D_MAQUINAS.IDMAQUINA NOT IN (") + registradas + QStringLiteral(")");
    }
    if (Tipo == QLatin1String("PTAYZPR")) {
        const QString cols = QStringLiteral("ExplPtoAGUA.CifNifEXPL, ExplPtoAGUA.AÑOC, ExplPtoAGUA.DESCPUNTO, "
                                            "ExplPtoAGUA.CODIGOPT, ExplPtoAGUA.DISTANCIA, ExplPtoAGUA.OBSERVACIONES");
        return QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ExplPtoAGUA WHERE CifNifEXPL = ")
            + TextoSQL(Ctx.CifNif) + QStringLiteral(" AND AÑOC = ") + anio + QStringLiteral(" ORDER BY ") + cols;
    }
    if (Tipo == QLatin1String("RELRECINT")) {
        QString s = QStringLiteral("SELECT D_PARCELAS.DATO1, ") + ccp + QStringLiteral(" AS CODPARCCE, "
                                                                       "D_PARCELAS.CODIGOPT AS CODPT, ")
            + superficie + QStringLiteral(" AS SUPERFPARC");
        if (!asesor.isEmpty())
            s += QStringLiteral(", D_PARCELAS.") + asesor;
        s += QStringLiteral(", ") + (CampoSistemaGI.isEmpty() ? QStringLiteral("Null")
                                                             : QStringLiteral("D_PARCELAS.") + CampoSistemaGI)
            + QStringLiteral(" AS SisGI");
        for (const auto &[c, alias] : {std::pair{CampoAux, "ESPECIAL"}, std::pair{CampoAux2, "ESPECIAL2"}})
            if (c.size() < 7 && columnaParcOPC(BD, c))
                s += QStringLiteral(", D_PARCELAS.") + c + QStringLiteral(" AS ") + QLatin1String(alias);
        s += especie + variedad;
        if (!CampoAireLibreProt.isEmpty())
            s += QStringLiteral(", D_PARCELAS.") + CampoAireLibreProt + QStringLiteral(" AS ALIBPROT");
        s += QStringLiteral(", ") + secReg + QStringLiteral(" AS SECREG");
        if (CultivoBD != QLatin1String("Arroz") && !CampoSistemaRiego.isEmpty())
            s += QStringLiteral(", D_PARCELAS.") + CampoSistemaRiego + QStringLiteral(" AS SISRIE");
        return s
            + QStringLiteral(", zRELPARCELAS_SIG3.CODPROVINCIA AS CODPROV, zRELPARCELAS_SIG3.CODTERMINO AS CODTERM, "
                             "zRELPARCELAS_SIG3.POLIGONO, zRELPARCELAS_SIG3.PARCELA, zRELPARCELAS_SIG3.RECINTO, "
                             "zRELPARCELAS_SIG3.SUBRECINTO, zRELPARCELAS_SIG3.SUPERFPI, zRELPARCELAS_SIG3.USO "
                             "FROM D_PARCELAS INNER JOIN zRELPARCELAS_SIG3 ON D_PARCELAS.ANIO = "
                             "zRELPARCELAS_SIG3.AÑOC AND D_PARCELAS.CODIGOPT = zRELPARCELAS_SIG3.CODIGOPT WHERE ")
            + cuaderno + ciclo + QStringLiteral(" ORDER BY ") + ccp;
    }
    if (Tipo == QLatin1String("ANALREL") || Tipo == QLatin1String("ANALPRO")) {
        QString s = QStringLiteral("SELECT D_ANALISIS.DIAJES, ") + ccp
            + QStringLiteral(" AS CODPARCCE, D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODPARCELA, D_PARCELAS.TERMCATAS");
        for (int i = 1; i < NumDatosAnalisisB; ++i)
            s += QStringLiteral(", D_ANALISIS.DATOB") + QString::number(i);
        for (int i = 1; i <= 24; ++i)
            s += QStringLiteral(", D_ANALISIS.DATOV%1, D_ANALISIS.DATOT%1").arg(i);
        const QString tipo = Codigo == QLatin1String("MAARESID") ? QStringLiteral("RESIDUO") : Codigo;
        return s
            + QStringLiteral(" FROM D_PARCELAS INNER JOIN D_ANALISIS ON D_PARCELAS.ANIO = D_ANALISIS.CAMPAÑA AND "
                             "D_PARCELAS.CODPARCELA = D_ANALISIS.CODPARCELA AND D_PARCELAS.CODTERMINO = "
                             "D_ANALISIS.CODTERMINO AND D_PARCELAS.CODPROVINCIA = D_ANALISIS.CODPROVINCIA WHERE ")
            + cuaderno + ciclo + QStringLiteral(" AND D_ANALISIS.TIPOMUESTREO = ") + TextoSQL(tipo)
            + QStringLiteral(" AND D_ANALISIS.DIAJES >= ") + NumeroSQL(Ctx.DiaIni)
            + QStringLiteral(" AND D_ANALISIS.DIAJES <= ") + NumeroSQL(Ctx.DiaFin) + QStringLiteral(" ORDER BY ") + ccp
            + QStringLiteral(", D_ANALISIS.DIAJES");
    }
    if (Tipo == QLatin1String("OPCSTD")) {
        QString s = QStringLiteral("SELECT ") + ccp
            + QStringLiteral(" AS CODPARCCE, D_PARCELAS.DATO1 AS IDPARC, D_PARCELAS.CODIGOPT, D_PARCELAS.CODPROVINCIA, "
                             "D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA, D_PARCELAS.TERMCATAS, "
                             "D_PARCELAS.CODPARCELA_old, ")
            + superficie + QStringLiteral(" AS SUPERF") + especie + variedad;
        const QString aux[] = {CampoAux, CampoAux2, CampoAux3, CampoAux4};
        const char *const alias[] = {"ESPECIAL", "ESPECIAL2", "ESPECIAL3", "ESPECIAL4"};
        for (int i = 0; i < 4; ++i)
            if (columnaParcOPC(BD, aux[i]))
                s += QStringLiteral(", ") + aux[i] + QStringLiteral(" AS ") + QLatin1String(alias[i]);
        s += QStringLiteral(", D_OPC.DIAJES");
        for (int i = 1; i <= MaxDatosOPC; ++i)
            s += QStringLiteral(", D_OPC.DATO") + QString::number(i);
        QString tipo;
        if ((CultivoBD == QLatin1String("Algodon") || CultivoBD == QLatin1String("Arroz"))
            && Codigo == QLatin1String("SIEMBRA"))
            tipo = QStringLiteral("(D_OPC.TIPOMUESTREO LIKE 'SIEMBRA' OR D_OPC.TIPOMUESTREO LIKE 'RESIEMB')");
        else if (Codigo == QLatin1String("LABORE*"))
            tipo = QStringLiteral("(D_OPC.TIPOMUESTREO LIKE 'LABORE*' OR D_OPC.TIPOMUESTREO = 'ESCARDA')");
        else
            tipo = QStringLiteral("D_OPC.TIPOMUESTREO LIKE ") + TextoSQL(Codigo);
        return s + QStringLiteral(", D_OPC.TIPOMUESTREO FROM ") + join + QStringLiteral(" WHERE ") + cuaderno
            + QStringLiteral(" AND ") + tipo + ciclo + periodo + ordenOPC;
    }
    if (Tipo == QLatin1String("TRATAM") || Tipo == QLatin1String("TRATA2")) {
        const bool cab = Tipo == QLatin1String("TRATA2");
        QString s = QStringLiteral("SELECT ") + ccp + QStringLiteral(" AS CODPARCCE") + especie;
        if (cab)
            s += variedad + QStringLiteral(", ")
                + (asesor.isEmpty() ? QStringLiteral("Null") : QStringLiteral("D_PARCELAS.") + asesor)
                + QStringLiteral(" AS NomASESOR");
        return s + QStringLiteral(", D_OPC.* FROM ") + join + QStringLiteral(" WHERE ") + cuaderno
            + QStringLiteral(" AND D_OPC.TIPOMUESTREO LIKE ") + (cab ? QStringLiteral("'TRATFA*'") : QStringLiteral("'TRATFP*'"))
            + ciclo + periodo + ordenOPC + QStringLiteral(", D_OPC.DATO1, D_OPC.TIPOMUESTREO");
    }
    if (Tipo == QLatin1String("PRODUCT")) {
        if (!ColumnaDeTabla(BD, QStringLiteral("D_OPC"), CampoAux))
            return QString();
        const QString cols = QStringLiteral("PRODUCTOS.NOMBRE_COMERCIAL, PRODUCTOS.MATERIA_ACTIVA, PRODUCTOS.RIQUEZA, "
                                            "PRODUCTOS.NoREGISTRO, PRODUCTOS.PLAZOSEG");
        return QStringLiteral("SELECT ") + cols + QStringLiteral(", Count(PRODUCTOS.NOMBRE_COMERCIAL) AS USOPRODUCTO FROM (")
            + join + QStringLiteral(") INNER JOIN PRODUCTOS ON D_OPC.") + CampoAux
            + QStringLiteral(" = PRODUCTOS.NOMBRE_COMERCIAL WHERE ") + cuaderno
            + QStringLiteral(" AND D_OPC.TIPOMUESTREO LIKE 'TRAT?P*'") + ciclo + periodo + QStringLiteral(" GROUP BY ")
            + cols + QStringLiteral(" ORDER BY PRODUCTOS.MATERIA_ACTIVA, PRODUCTOS.NOMBRE_COMERCIAL");
    }
    if (Tipo == QLatin1String("LLUVIA")) {
        if (!ColumnaDeTabla(BD, QStringLiteral("D_PARCELAS"), CampoAux))
            return QString();
        return QStringLiteral("SELECT ") + CampoAux + QStringLiteral(" AS ESPECIAL FROM D_PARCELAS WHERE ") + N
            + QStringLiteral(" = ") + TextoSQL(Ctx.Cuaderno) + QStringLiteral(" AND ") + CampoAux
            + QStringLiteral(" IS NOT NULL GROUP BY ") + CampoAux + QStringLiteral(" ORDER BY ") + CampoAux;
    }
    if (Tipo == QLatin1String("REVISIO")) {
        const QString cols = QStringLiteral("D_MAQUINAREV2.TIPO, D_MAQUINAREV2.MARCAMODID, D_MAQUINAREV2.DIAJES, "
                                            "D_MAQUINAREV2.FECHA, D_MAQUINAREV2.DATO1, D_MAQUINAREV2.DATO2, "
                                            "D_MAQUINAREV2.DATO3");
        return QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM (") + join
            + QStringLiteral(") INNER JOIN D_MAQUINAREV2 ON D_OPC.DATO6 = D_MAQUINAREV2.MARCAMODID WHERE ") + cuaderno
            + QStringLiteral(" AND ") + TipoOPCCE(QStringLiteral("TRATFA0"))
            + QStringLiteral(" AND D_OPC.DATO5 <> '' AND D_OPC.DATO5 IS NOT NULL GROUP BY ")
            + cols + QStringLiteral(" ORDER BY D_MAQUINAREV2.TIPO, D_MAQUINAREV2.MARCAMODID, D_MAQUINAREV2.DIAJES");
    }
    if (Tipo == QLatin1String("FERTILN") || Tipo == QLatin1String("FERTIL1") || Tipo == QLatin1String("FERTIRR")) {
        QString s = QStringLiteral("SELECT D_PARCELAS.CODIGOPT AS CODIGOPT, D_PARCELAS.ANIO, ") + ccp
            + QStringLiteral(" AS CODPARCCE, ") + superficie + QStringLiteral(" AS SUPERF, ") + secReg
            + QStringLiteral(" AS SECREG") + especie + variedad + QStringLiteral(", D_OPC.* FROM ") + join
            + QStringLiteral(" WHERE ") + cuaderno + QStringLiteral(" AND D_PARCELAS.ANIO = ") + anio
            + QStringLiteral(" AND ") + TipoOPCCE(QStringLiteral("FERTILI"));
        // The amount of nitrogen compared as a number: "10" and "0.5" kept, "0" left out.
        if (Tipo == QLatin1String("FERTILN"))
            s += QStringLiteral(" AND D_OPC.DATO7 IS NOT NULL AND D_OPC.DATO7 <> '' AND Val(D_OPC.DATO7) > 0");
        else if (Tipo == QLatin1String("FERTIRR"))
            s += QStringLiteral(" AND D_OPC.DATO2 LIKE 'FERTIR*'");
        return s + periodo + ordenOPC + QStringLiteral(", D_OPC.DATO1, D_OPC.TIPOMUESTREO");
    }
    return QString();
}
