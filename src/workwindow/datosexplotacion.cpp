#include "datosexplotacion.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/datosparcela.h"
#include "model/arbolparcelas.h"
#include "model/etiquetaparcela.h"
#include "model/llenavalores.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"

#include <exception>

using namespace Globales;

namespace {

// A row being added to a list; a key already in the list stops the filler,
// as the list's own add does. The row stays valid until the next one.
class Fila
{
public:
    Fila(QList<FilaVista> &lista, const QString &clave, const QString &texto)
    {
        if (FilaDeClave(lista, clave) >= 0)
            throw ErrorBD(ErrorBD::ClaveDuplicada, QStringLiteral("La clave no es única en esta colección: ") + clave);
        lista.append(FilaVista{clave, {texto}, QString()});
        m_fila = &lista.last();
    }
    void setText(int columna, const QString &texto)
    {
        while (m_fila->textos.size() <= columna)
            m_fila->textos.append(QString());
        m_fila->textos[columna] = texto;
    }
    void setImagen(const QString &imagen) { m_fila->imagen = imagen; }

private:
    FilaVista *m_fila;
};

QString DondeExplotacion(const QString &CifNif, short AnioC)
{
    return QStringLiteral(" WHERE CifNifEXPL = ") + TextoSQL(CifNif) + QStringLiteral(" AND AÑOC = ")
           + NumeroSQL(int(AnioC));
}

// The agenda row of a type whose column equals the value; closed when none.
Recordset EnteAgenda(BDatos &BD, short Tipo, const QString &Columna, const QString &Valor)
{
    return BD.AbreStatic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE TIPODATO = ") + NumeroSQL(int(Tipo))
                         + QStringLiteral(" AND ") + Columna + QStringLiteral(" = ") + TextoSQL(Valor));
}

QString Columna(short noDato)
{
    return noDato > 0 ? QStringLiteral("DATO") + QString::number(noDato) : QString();
}

// The text of a column of the row; "" when the column is not given, not in
// the row, or Null.
QString TextoDe(const Recordset &rs, const QString &columna)
{
    return !columna.isEmpty() && rs.HasField(columna) ? rs.Text(columna) : QString();
}

void AddTecnicoLista(BDatos &BD, QList<FilaVista> &Asesores, const QString &Nombre, const QString &CifNif)
{
    try {
        if (FilaDeClave(Asesores, QStringLiteral("k") + Nombre) >= 0)
            return;
        Fila fila(Asesores, QStringLiteral("k") + Nombre, Nombre);
        fila.setText(1, CifNif);
        Recordset ente = EnteAgenda(BD, 2, QStringLiteral("CODIGO"), Nombre);
        if (ente.Eof())
            return;
        fila.setText(2, ente.Text(QStringLiteral("DATO16")));
        fila.setText(3, ente.Text(QStringLiteral("DATO17")));
        fila.setText(4, ente.Text(QStringLiteral("DATO19")));
        if (CifNif.isEmpty() && !ente.Text(QStringLiteral("DATO4")).isEmpty())
            fila.setText(1, ente.Text(QStringLiteral("DATO4")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

} // namespace

int FilaDeClave(const QList<FilaVista> &Lista, const QString &clave)
{
    for (int i = 0; i < Lista.size(); ++i)
        if (Lista.at(i).clave.compare(clave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void LlenaFilasUsuarProf(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short AnioC)
{
    Lista.clear();
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM ExplUSUARPROF") + DondeExplotacion(CifNif, AnioC));
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nif = rs.Text(QStringLiteral("NifUsuarProf"));
            Recordset ente = EnteAgenda(BD, 9, QStringLiteral("DATO4"), nif);
            if (!ente.Eof()) {
                Fila fila(Lista, QStringLiteral("k") + nif, ente.Text(QStringLiteral("CODIGO")));
                fila.setText(1, nif);
                fila.setText(2, ente.Text(QStringLiteral("DATO16")));
                fila.setText(3, ente.Text(QStringLiteral("DATO17")));
                fila.setText(4, ente.Text(QStringLiteral("DATO19")));
                fila.setText(5, ente.Text(QStringLiteral("DATO18")));
            } else {
                Fila(Lista, QStringLiteral("k") + nif, QStringLiteral("No en agenda")).setText(1, nif);
            }
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

short LlenaFilasMaquinasExpl(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short)
{
    Lista.clear();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM ExplMAQUINAS WHERE CifNifEXPL = ") + TextoSQL(CifNif));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs.Text(QStringLiteral("IDMAQUINA"));
            Fila fila(Lista, QStringLiteral("k") + id, id);
            fila.setText(5, rs.Text(QStringLiteral("FECHAALTA")));
            fila.setText(6, rs.Text(QStringLiteral("FECHABAJA")));
            fila.setText(7, rs.Text(QStringLiteral("OBSERVACIONES")));
            Recordset maq = BD.AbreStatic(QStringLiteral("SELECT * FROM D_MAQUINAS WHERE IDMAQUINA = ") + TextoSQL(id));
            if (maq.Eof())
                continue;
            const QString tipo = maq.Text(QStringLiteral("TIPO"));
            const QString marca = maq.Text(QStringLiteral("MARCAMODELO"));
            fila.setText(1, tipo);
            fila.setText(2, marca);
            fila.setText(3, maq.Text(QStringLiteral("FECHACOMPRA")));
            fila.setText(4, LeeUltimaRevisionMaquina(BD, tipo, marca, id));
        }
    } catch (const std::exception &) {
        return 0;
    }
    return 1;
}

short LlenaFilasPtosAgua(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short AnioC)
{
    Lista.clear();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM ExplPtoAGUA") + DondeExplotacion(CifNif, AnioC)
                                     + QStringLiteral(" ORDER BY DESCPUNTO, CODIGOPT"));
        for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
            Fila fila(Lista, QStringLiteral("k") + QString::number(n), rs.Text(QStringLiteral("DESCPUNTO")));
            fila.setText(1, rs.Text(QStringLiteral("CODIGOPT")));
            fila.setText(2, rs.Text(QStringLiteral("DISTANCIA")));
            fila.setText(3, rs.Text(QStringLiteral("OBSERVACIONES")));
        }
    } catch (const std::exception &) {
        return 0;
    }
    return 1;
}

QString LeeZonasProt(BDatos &BD, const QString &CifNif, short AnioC)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM ExplZONASProt") + DondeExplotacion(CifNif, AnioC));
        if (rs.Eof())
            return QString();
        rs.MoveLast();
        QString zonas = QStringLiteral("00000");
        for (int i = 1; i <= 5; ++i) {
            const QString valor = rs.Text(QStringLiteral("ZONA") + QString::number(i));
            if (!valor.isEmpty())
                zonas[i - 1] = valor.at(0);
        }
        return zonas;
    } catch (const std::exception &) {
        return QString();
    }
}

short GuardaZonasProt(BDatos &BD, const QString &CifNif, short AnioC, const QString &Zonas)
{
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM ExplZONASProt") + DondeExplotacion(CifNif, AnioC));
        if (rs.Eof()) {
            rs.AddNew();
            rs.SetField(QStringLiteral("CifNifEXPL"), CifNif);
            rs.SetField(QStringLiteral("AÑOC"), AnioC);
        } else {
            rs.Edit();
        }
        try {
            for (int i = 1; i <= 5; ++i)
                rs.SetField(QStringLiteral("ZONA") + QString::number(i), Zonas.mid(i - 1, 1));
            rs.Update();
        } catch (...) {
            rs.CancelUpdate();
            throw;
        }
    } catch (const std::exception &) {
        return 0;
    }
    return 1;
}

short LlenaFilasParcelasExpl(BDatos &BD, QList<FilaVista> &Parcelas, QList<FilaVista> &Asesores,
                             const QString &Titular, short AnioC, short Ciclo)
{
    Parcelas.clear();
    Asesores.clear();
    const QString colTitular = CamposAgenda[3][1];
    if (colTitular.isEmpty())
        return 1;
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    try {
        QString sql = QStringLiteral("SELECT * FROM D_PARCELAS WHERE ") + colTitular + QStringLiteral(" = ")
                      + TextoSQL(Titular) + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(AnioC));
        if (horticolas && Ciclo > 0)
            sql += QStringLiteral(" AND CODIGOPT LIKE '??-???-???-?????-??-??") + QString::number(Ciclo)
                   + QStringLiteral("'");
        Recordset rs = BD.AbreStatic(sql + QStringLiteral(" ORDER BY CODIGOPT"));
        const QString colEspecie = Columna(NoDatoEspecie);
        const QString titulo = TituloCultivo.isEmpty() ? TituloCultivoN(NoCultivoActual) : TituloCultivo;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString clave = rs.Text(QStringLiteral("CODIGOPT"));
            Fila fila(Parcelas, QStringLiteral("k") + clave, EtiquetaParcela(clave.mid(7), rs.Text(QStringLiteral("DATO1"))));
            QString imagen = QStringLiteral("I") + rs.Text(QStringLiteral("CODPARCELA_old"));
            const QString especie = TextoDe(rs, colEspecie);
            if ((NoCultivoActual == 19 || NoCultivoActual == 20) && ModoInicio == 0 && !especie.isEmpty())
                imagen = AnadeAbrevCultivo(imagen, especie);
            fila.setImagen(imagen);
            QString cultivo = CultivoBD != QLatin1String("Dehesa") && !colEspecie.isEmpty() ? especie : titulo;
            const QString variedad = TextoDe(rs, CampoVariedad);
            if (!variedad.isEmpty())
                cultivo += QStringLiteral(" - ") + variedad;
            fila.setText(1, cultivo);
            fila.setText(2, TextoDe(rs, Columna(NoDatoSuperficie)));
            const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
            const QString term = rs.Text(QStringLiteral("CODTERMINO"));
            fila.setText(3, NombreProvincia(prov) + QStringLiteral(" (") + prov + QStringLiteral(")"));
            fila.setText(4, NombreTermino(prov, term) + QStringLiteral(" (") + term + QStringLiteral(")"));
            QString secReg = TextoDe(rs, CampoSecReg);
            const QString riego = TextoDe(rs, CampoSistemaRiego);
            if (!riego.isEmpty())
                secReg += QStringLiteral(" - ") + riego;
            fila.setText(5, secReg);
            fila.setText(6, TextoDe(rs, CampoSistemaGI));
            const QString asesor = TextoDe(rs, CamposAgenda[2][1]);
            if (!asesor.isEmpty()) {
                fila.setText(7, asesor);
                AddTecnicoLista(BD, Asesores, asesor, TextoDe(rs, Columna(NoDatoNifTecnico)));
            }
            if (horticolas)
                fila.setText(8, TextoDe(rs, CamposAgenda[2][2]));
            fila.setText(9, TextoDe(rs, CampoAireLibreProt));
        }
    } catch (const std::exception &) {
        return 0;
    }
    return 1;
}

QString CifNifTitularParcela(BDatos &BD, const QString &CodigoPT, short AnioC)
{
    QString cif;
    if (NoDatoCifNifTitular > 0)
        cif = LeeDatoParcelaCodPT(BD, CodigoPT, AnioC, Columna(NoDatoCifNifTitular));
    if (cif.trimmed().isEmpty() && NoDatoTitular > 0) {
        const QString titular = LeeDatoParcelaCodPT(BD, CodigoPT, AnioC, Columna(NoDatoTitular));
        if (!titular.trimmed().isEmpty()) {
            const QString agenda = LeeValorTabla(BD, QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), titular,
                                                 QStringLiteral("TIPODATO"), QString(), 3, QStringLiteral("DATO4"));
            if (!agenda.trimmed().isEmpty())
                cif = agenda;
        }
    }
    if (cif.trimmed().isEmpty() && NoDatoCuaderno > 0) {
        const QString cuaderno = LeeDatoParcelaCodPT(BD, CodigoPT, AnioC, Columna(NoDatoCuaderno));
        if (!cuaderno.trimmed().isEmpty()) {
            const QString delCuaderno = LeeValorTabla(BD, QStringLiteral("D_CUADERNOS"), QStringLiteral("CODIGO"),
                                                      cuaderno, QStringLiteral("ANIO"), QString(), AnioC,
                                                      QStringLiteral("DATO9"));
            if (!delCuaderno.trimmed().isEmpty())
                cif = delCuaderno;
        }
    }
    return cif;
}
