#include "llenavalores.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "sqlmodelo.h"


namespace {

const QString textoBorrar = QStringLiteral("(Sin dato - Borrar dato)");
const QString textoAnadir = QStringLiteral("(Añadir dato a lista)");
const QString separadorMaquina = QStringLiteral(" ¦ ");

// Appends a row and returns its texts, for the sub-items.
QStringList &anadeFila(QList<FilaVista> &Filas, const QString &clave, const QString &texto)
{
    Filas.append({clave, {texto}, QString()});
    return Filas.last().textos;
}

} // namespace

QString ClaveMaquina(const QString &Tipo, const QString &MarcaModelo, const QString &IdMaquina)
{
    return QStringLiteral("K") + Tipo + separadorMaquina + MarcaModelo + separadorMaquina + IdMaquina;
}

short LlenaListaFija(ControlLista &Lista, short CodLista, bool ConBorrar)
{
    Lista.Clear();
    if (ConBorrar)
        Lista.AddItem(textoBorrar);
    try {
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM Z_LISTAS_C WHERE CODIGO = ")
                                                  + NumeroSQL(int(CodLista)) + QStringLiteral(" ORDER BY NORDEN "));
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext())
            Lista.AddItem(rs.Text(QStringLiteral("DESCDATO")));
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

short LlenaComboValoresCampo(BDatos &BD, const QString &Tabla, ControlLista &Lista, const QString &CampoValor,
                             const QString &CampoClave, const QString &ValorClave, short NoDato, bool ConBorrar,
                             bool ConAnadir)
{
    Lista.Clear();
    short n = 0;
    if (ConBorrar) {
        Lista.AddItem(textoBorrar);
        ++n;
    }
    if (ConAnadir) {
        Lista.AddItem(textoAnadir);
        ++n;
    }
    const short comandos = n;
    try {
        QString sql = QStringLiteral("SELECT ") + CampoValor + QStringLiteral(" , ") + CampoClave
            + QStringLiteral("  FROM ") + Tabla + QLatin1Char(' ');
        if (Tabla == QLatin1String("D_AGENDA2") || Tabla == QLatin1String("D_CUADERNOS")) {
            sql += QStringLiteral(" WHERE ") + CampoClave + QStringLiteral(" = ") + NumeroSQL(int(NoDato)) + QLatin1Char(' ');
            if (Tabla == QLatin1String("D_CUADERNOS"))
                sql += QStringLiteral(" AND CODIGO LIKE '?\?/*' ");
        } else {
            sql += QStringLiteral(" WHERE ") + CampoClave + QStringLiteral(" = ") + TextoSQL(ValorClave) + QLatin1Char(' ');
            if (NoDato > 0)
                sql += QStringLiteral(" AND CODDATO = ") + NumeroSQL(int(NoDato)) + QLatin1Char(' ');
        }
        sql += QStringLiteral(" GROUP BY ") + CampoValor + QStringLiteral(" , ") + CampoClave
            + QStringLiteral("  ORDER BY ") + CampoValor + QStringLiteral(" , ") + CampoClave + QLatin1Char(' ');
        Recordset rs = BD.AbreStatic(sql);
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (v.isNull())
                continue;
            Lista.AddItem(v.toString());
            ++n;
        }
        return n;
    } catch (const std::exception &) {
        return comandos;
    }
}

short LlenaFilasAgenda(BDatos &BD, QList<FilaVista> &Lista, short TipoEntidad, bool ConBorrar, bool ConAnadir,
                       bool ConIgualar)
{
    Lista.clear();
    if (ConBorrar)
        anadeFila(Lista, QStringLiteral("K0"), QStringLiteral(" Sin dato - Borrar dato"));
    if (ConAnadir)
        anadeFila(Lista, QStringLiteral("K1"), QStringLiteral(" Añadir dato a lista"));
    if (ConIgualar && TipoEntidad == 1)
        anadeFila(Lista, QStringLiteral("K2"), QStringLiteral(" Igualar dato TITULAR"));
    else if (ConIgualar && TipoEntidad == 3)
        anadeFila(Lista, QStringLiteral("K3"), QStringLiteral(" Igualar dato REPRESENTANTE"));
    short contador = 2;
    Recordset rs;
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE TIPODATO = ") + NumeroSQL(int(TipoEntidad))
                           + QStringLiteral(" ORDER BY CODIGO "));
        rs.MoveFirst();
    } catch (const std::exception &) {
        return contador;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QVariant codigo = rs.Field(QStringLiteral("CODIGO"));
            if (codigo.isNull())
                continue;
            const QVariant dato4 = rs.Field(QStringLiteral("DATO4"));
            QStringList &textos = anadeFila(Lista, QStringLiteral("K") + codigo.toString()
                                                       + rs.Text(QStringLiteral("DATOCLAVE")), codigo.toString());
            if (!dato4.isNull())
                textos.append(dato4.toString());
            ++contador;
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return contador;
}

short LlenaComboVariedades(BDatos &BD, ControlLista &Lista, const QString &Especie)
{
    Lista.Clear();
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT VARIEDAD FROM Z_VARIEDADES WHERE ESPECIE = ")
                                 + TextoSQL(Especie) + QStringLiteral(" ORDER BY ESPECIE"));
    if (rs.Eof())
        return 0;
    Lista.AddItem(textoBorrar);
    Lista.AddItem(textoAnadir);
    short n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n)
        Lista.AddItem(rs.Text(QStringLiteral("VARIEDAD")));
    return n;
}

short LlenaComboHoras(BDatos &, ControlLista &Lista)
{
    Lista.Clear();
    Lista.AddItem(textoBorrar);
    for (int i = 0; i < 24; ++i) {
        const QString h = RellenaCeros(short((i + 6) % 24), 2);
        Lista.AddItem(h + QStringLiteral(":00"));
        Lista.AddItem(h + QStringLiteral(":30"));
    }
    return 1;
}

namespace {

// The value of a limit column; Null when the table lacks the column.
QVariant valorLimite(const Recordset &rs, const QString &columna)
{
    if (columna.isEmpty() || !rs.HasField(columna))
        return QVariant();
    return rs.Field(columna);
}

bool esNumero(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    v.toString().toDouble(&ok);
    return ok || EsNumerico(v.toString());
}

QString limite(const QVariant &v)
{
    return FormatoNumero(float(v.toString().toDouble()), 2);
}

} // namespace

short LlenaListaLMR(BDatos &BD, ControlLista &Lista, const QString &ColumnaLMR, const QString &ColumnaLMR2)
{
    Recordset rs;
    try {
        rs = BD.AbreStatic(QStringLiteral("SELECT * FROM LMR ORDER BY M_ACTIVA "));
    } catch (const std::exception &) {
        return 0;
    }
    if (rs.Eof())
        return 0;
    const short cultivo = Globales::NoCultivoActual;
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QVariant v1 = valorLimite(rs, ColumnaLMR);
            QString l = v1.isNull() ? QStringLiteral("LMR No armonizado ") : QStringLiteral("/") + limite(v1);
            if (!ColumnaLMR2.isEmpty()) {
                const QVariant v2 = valorLimite(rs, ColumnaLMR2);
                if (esNumero(v2)) {
                    if (cultivo == 2)
                        l += QStringLiteral("M/") + limite(v2) + QStringLiteral("A");
                    else if (cultivo == 7)
                        l += QStringLiteral("V/") + limite(v2) + QStringLiteral("M");
                }
            }
            if (cultivo == 1)
                l += QLatin1Char(' ') + ColumnaLMR.mid(4, 1) + ColumnaLMR.mid(5, 2).toLower();
            else if (cultivo == 10)
                l += QLatin1Char(' ') + ColumnaLMR.mid(4, 3);
            const QString sufijo = cultivo == 4 ? ColumnaLMR.mid(4, 3) : QString();
            Lista.AddItem(rs.Text(QStringLiteral("M_ACTIVA")) + QLatin1Char(' ') + l + sufijo);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return 1;
}

short LlenaFilasCuadernos(BDatos &BD, QList<FilaVista> &Lista, short Anio, const QString &TercerCaracter,
                          const QString &SubItem)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE ANIO = ") + NumeroSQL(int(Anio))
                                     + QStringLiteral(" AND CODIGO LIKE ")
                                     + TextoSQL(QStringLiteral("??") + TercerCaracter + QLatin1Char('*'))
                                     + QStringLiteral(" ORDER BY CODIGO ASC"));
        if (rs.Eof())
            return 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = rs.Text(QStringLiteral("CODIGO")).trimmed();
            if (codigo.isEmpty())
                continue;
            const QVariant dato3 = rs.Field(QStringLiteral("DATO3"));
            QStringList &textos = anadeFila(Lista, codigo, codigo);
            if (SubItem == QLatin1String("ADEXPLOT") && !dato3.isNull())
                textos.append(dato3.toString());
        }
        return 1;
    } catch (const std::exception &) {
        Mensajes::MsgBox(QStringLiteral("Error al leer datos Cuadernos Explotación"), Mensajes::vbExclamation);
        return 0;
    }
}

void LlenaComboAniosCuadernos(BDatos &BD, ControlLista &Lista, bool EtiquetasCampania, const QString &TercerCaracter)
{
    Lista.Clear();
    QString sql = QStringLiteral("SELECT DISTINCT ANIO FROM D_CUADERNOS ");
    if (!TercerCaracter.isEmpty())
        sql += QStringLiteral("WHERE CODIGO LIKE ") + TextoSQL(QStringLiteral("??") + TercerCaracter + QLatin1Char('*'))
            + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY ANIO DESC");
    Recordset rs = BD.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QVariant anio = rs.Field(QStringLiteral("ANIO"));
            if (anio.isNull())
                continue;
            Lista.AddItem(EtiquetasCampania ? EtiquetaCampania(anio.toString()) : anio.toString());
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
}

short LlenaComboOPIs(BDatos &BD, ControlLista &Lista, const QString &Tabla, short Anio)
{
    Lista.Clear();
    try {
        const bool agenda = Tabla == QLatin1String("D_AGENDA2");
        QString sql;
        if (agenda)
            sql = QStringLiteral("SELECT * FROM D_AGENDA2 WHERE TIPODATO = 22 ");
        else if (Tabla == QLatin1String("D_OPIs"))
            sql = QStringLiteral("SELECT * FROM D_OPIs ")
                + (Anio > 1900 ? QStringLiteral("WHERE AÑOC = ") + NumeroSQL(int(Anio)) + QLatin1Char(' ') : QString());
        else
            return 0;
        Recordset rs = BD.AbreStatic(sql);
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            QString codigo;
            QString nombre;
            if (agenda) {
                codigo = rs.Text(QStringLiteral("DATO16"));
                nombre = rs.Text(QStringLiteral("CODIGO"));
            } else {
                codigo = rs.Text(QStringLiteral("CODOPI"));
                nombre = LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("DATO16"), codigo,
                                       QStringLiteral("TIPODATO"), QString(), 22, QStringLiteral("CODIGO"));
            }
            Lista.AddItem(codigo + QStringLiteral(" - ") + nombre);
        }
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

namespace {

Recordset abreMaquinas(BDatos &BD, const QString &Grupo)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS WHERE GRUPO = ") + TextoSQL(Grupo));
    rs.MoveFirst();
    return rs;
}

} // namespace

short LlenaEntradasMaquinas(BDatos &BD, QList<EntradaLista> &Combo, const QString &Grupo, bool ConAnadir,
                            bool ConBorrar)
{
    Combo.clear();
    Recordset rs;
    try {
        rs = abreMaquinas(BD, Grupo);
    } catch (const std::exception &) {
        return 0;
    }
    if (ConBorrar)
        Combo.append({QStringLiteral("Borrar dato"), QStringLiteral("Borrar~")});
    if (ConAnadir)
        Combo.append({QStringLiteral("Añadir máquina"), QStringLiteral("Añadir~")});
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QString tipo = rs.Text(QStringLiteral("TIPO"));
            const QString marca = rs.Text(QStringLiteral("MARCAMODELO"));
            const QString id = rs.Text(QStringLiteral("IDMAQUINA"));
            Combo.append({tipo + QLatin1Char(' ') + marca + QLatin1Char(' ') + id, ClaveMaquina(tipo, marca, id)});
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return 1;
}

short LlenaFilasMaquinas(BDatos &BD, QList<FilaVista> &Lista, const QString &Grupo)
{
    Lista.clear();
    Recordset rs;
    try {
        rs = abreMaquinas(BD, Grupo);
    } catch (const std::exception &) {
        return 0;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            const QString tipo = rs.Text(QStringLiteral("TIPO"));
            const QString marca = rs.Text(QStringLiteral("MARCAMODELO"));
            const QString id = rs.Text(QStringLiteral("IDMAQUINA"));
            anadeFila(Lista, ClaveMaquina(tipo, marca, id), tipo)
                << marca << id << rs.Text(QStringLiteral("FECHACOMPRA"))
                << LeeUltimaRevisionMaquina(BD, tipo, marca, id) << rs.Text(QStringLiteral("EXPLOTACION"));
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return 1;
}

QString LeeUltimaRevisionMaquina(BDatos &BD, const QString &Tipo, const QString &MarcaModelo,
                                 const QString &IdMaquina)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAREV2 WHERE TIPO = ") + TextoSQL(Tipo)
                                     + QStringLiteral(" AND MARCAMODID = ")
                                     + TextoSQL(MarcaModelo + separadorMaquina + IdMaquina)
                                     + QStringLiteral(" ORDER BY DIAJES"));
        rs.MoveLast();
        return rs.Text(QStringLiteral("FECHA"));
    } catch (const std::exception &) {
        return QString();
    }
}

short LlenaListaValoresAgrupados(BDatos &BD, const QString &Modo, ControlLista &Lista, const QString &Tabla,
                                 const QString &Columna, const QString &ColumnaFiltro,
                                 const QString &ValorFiltro)
{
    Lista.Clear();
    try {
        CompruebaColumna(BD, Tabla, Columna);
        QString sql = QStringLiteral("SELECT ") + NombreSQL(Columna) + QStringLiteral(" FROM ") + NombreSQL(Tabla);
        if (!ColumnaFiltro.isEmpty()) {
            CompruebaColumna(BD, Tabla, ColumnaFiltro);
            sql += QStringLiteral(" WHERE ") + NombreSQL(ColumnaFiltro) + QStringLiteral(" = ") + TextoSQL(ValorFiltro);
        }
        sql += QStringLiteral(" GROUP BY ") + NombreSQL(Columna);
        Recordset rs = BD.AbreStatic(sql);
        if (rs.RecordCount() > 0 && Columna.toUpper() != QLatin1String("ESPECIE")) {
            Lista.AddItem(textoBorrar);
            if (Modo == QLatin1String("Teclear"))
                Lista.AddItem(QStringLiteral("(Teclear dato)"));
        }
        // A Null value is no value to pick: it is left out of the list.
        short n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.Field(0);
            if (v.isNull())
                continue;
            Lista.AddItem(v.toString());
            ++n;
        }
        return n;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return 0;
    }
}
