#include "importacionweb.h"

#include "lecturaweb.h"

#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "farms/cuadernos.h"
#include "mobileimport/importacionzelt.h"
#include "mobileimport/personaszelt.h"
#include "model/camposcultivo.h"
#include "model/parcelacampania.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"
#include "core/copiatabla.h"
#include "core/basesdatos.h"
#include "startup/actclima.h"

#include <QDate>
#include <QLocale>

#include <exception>

using namespace Globales;

namespace {

QString columnaDato(short n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

// A code counts once it holds the operator, the year and a farm.
constexpr int kLargoCuadernoCompleto = 19;

// Crops whose species is the template's crop name.
bool especieDelCultivo(short cultivo)
{
    for (short c : {1, 4, 12, 19, 20, 21})
        if (c == cultivo)
            return true;
    return false;
}

} // namespace

ImportacionWeb::ImportacionWeb(const LecturaWeb &Lectura, OperadorWeb Operador)
    : m_lectura(Lectura), m_op(std::move(Operador))
{
}

QString ImportacionWeb::CodigoOperador() const
{
    return m_op.CodCA + QLatin1Char('/') + m_op.CodProvincia + QLatin1Char('-') + m_op.CodRegistro;
}

short ImportacionWeb::AnioC() const
{
    return short(m_op.TextoAnio.left(4).toInt());
}

bool ImportacionWeb::ImportaDatosWeb(BDatos &BD, Progreso &Avance)
{
    const short anio = AnioC();
    const QString codOPI = CodigoOperador();
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    const QList<ElementoWeb> &parcelas = m_lectura.Parcelas.Elementos();
    const QList<QList<ElementoWeb>> recintosDe = m_lectura.RecintosDeParcelas();
    m_cuadernos.Limpia();

    Recordset recintos = BD.AbreDynamic(QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE False"));
    Recordset filas = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_PARCELAS")));
    QHash<QString, QString> comarcas;
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const qint64 total = parcelas.size();
    for (qint64 n = 0; n < total; ++n) {
        if (!Avance.Avanza(n, total))
            return false;
        const ElementoWeb &p = parcelas[n];
        if (p.Col(12) != QLatin1String("S")) {
            m_omitidas << QStringLiteral("Parcela ") + p.Col(5) + QStringLiteral(" (") + p.Col(9)
                              + QStringLiteral("): no es del cultivo abierto");
            continue;
        }
        QList<std::pair<QString, QString>> ciclos;
        if (horticolas) {
            for (int j = 1; j <= 3; ++j) {
                const QString especie = p.Col(12 + j).trimmed();
                if (j == 1 || !especie.isEmpty())
                    ciclos << std::pair{QString::number(j), especie};
            }
        } else {
            ciclos << std::pair{QString(), p.Col(13).trimmed()};
        }
        const QList<ElementoWeb> &suyos = recintosDe[n];
        for (auto [ciclo, especie] : ciclos) {
            if (especieDelCultivo(NoCultivoActual))
                especie = p.Col(9).trimmed();
            if (AlElegirParcela)
                AlElegirParcela(int(n));
            const QString clave = p.Col(5) + ciclo;
            const QString prov = clave.left(2), term = clave.mid(3, 3), codParc = clave.mid(7);
            const QString nombre = p.Col(2).isEmpty() ? p.Col(0).trimmed().left(20) : p.Col(2);
            for (const ElementoWeb &e : suyos) {
                const QString cod = e.Col(2);
                if (!AnadeRecintoSIG3(recintos, clave, anio, cod.mid(0, 2), cod.mid(3, 3), cod.mid(7, 3),
                                      cod.mid(11, 5), e.Col(5), e.Col(3), e.Superficie))
                    m_omitidas << QStringLiteral("Recinto ") + cod + QStringLiteral(" de la parcela ") + clave
                                      + QStringLiteral(": ya estaba");
            }
            // The new row with its data in one insert; when it is refused,
            // the row is made as any parcel-campaign and then completed.
            const QString cif = p.Col(11);
            const QString cuaderno = ImportacionZELT::CodigoCuaderno(codOPI, anio, cif.trimmed());
            const qsizetype avisos = m_omitidas.size();
            try {
                filas.AddNew();
                LlenaParcelaCampania(BD, filas, prov, term, anio, codParc, nombre, term, QStringLiteral("PCC"),
                                     QVariant(), QVariant(), QString(), QString(), &comarcas);
                ponDatosParcela(filas, cif, prov, term, codParc, p, cuaderno, especie, ciclo, hoy);
                filas.Update();
            } catch (const std::exception &) {
                if (filas.EditMode() != Recordset::SinEdicion)
                    filas.CancelUpdate();
                m_omitidas.resize(avisos);
                CreaParcelaCampania(BD, prov, term, anio, codParc, nombre, term, QStringLiteral("PCC"), 0,
                                    QVariant(), QVariant(), QString(), QString());
                GuardaParcelaWeb(BD, cif, prov, term, anio, codParc, p, codOPI, especie, ciclo);
                continue;
            }
            guardaCuadernoParcela(BD, cuaderno, anio, p, cif);
        }
    }
    m_cuadernos.Escribe(BD, m_omitidas);
    filas.Close();
    recintos.Close();
    if (!Avance.Avanza(total, total))
        return false;
    GuardaAgendaWeb(BD, 3);
    GuardaCampaniaWeb(BD, codOPI);
    return true;
}

void ImportacionWeb::GuardaParcelaWeb(BDatos &BD, const QString &CifNif, const QString &CodProv,
                                      const QString &CodTerm, short Anio, const QString &CodParc,
                                      const ElementoWeb &p, const QString &CodOPI, const QString &Especie,
                                      const QString &Ciclo)
{
    const QString clave = CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc;
    const QString cuaderno = ImportacionZELT::CodigoCuaderno(CodOPI, Anio, CifNif.trimmed());
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ? AND CODTERMINO = "
                                                     "? AND ANIO = ? AND CODPARCELA = ?"),
                                      {CodProv, CodTerm, int(Anio), CodParc});
        if (rs.Eof()) {
            m_omitidas << QStringLiteral("Parcela ") + clave + QStringLiteral(": no se han guardado sus datos");
            return;
        }
        rs.MoveLast();
        rs.Edit();
        ponDatosParcela(rs, CifNif, CodProv, CodTerm, CodParc, p, cuaderno, Especie, Ciclo,
                        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        rs.Update();
    } catch (const std::exception &e) {
        const auto *bd = dynamic_cast<const ErrorBD *>(&e);
        m_omitidas << QStringLiteral("Parcela ") + clave + QStringLiteral(": no se han guardado sus datos (")
                          + (bd ? bd->Description() : QString::fromUtf8(e.what())) + QLatin1Char(')');
        return;
    }
    guardaCuadernoParcela(BD, cuaderno, Anio, p, CifNif);
}

void ImportacionWeb::ponDatosParcela(Recordset &rs, const QString &CifNif, const QString &CodProv,
                                     const QString &CodTerm, const QString &CodParc, const ElementoWeb &p,
                                     const QString &Cuaderno, const QString &Especie, const QString &Ciclo,
                                     const QString &Fecha)
{
    const QString titular = p.Col(0).trimmed().left(50);
    // A datum the crop names no column for is reported once and left
    // out; the parcel's other data are still written.
    const auto campo = [&](const QString &col, const QVariant &valor) {
        if (col.isEmpty() || col == QLatin1String("DATO0") || !rs.HasField(col)) {
            const QString aviso = QStringLiteral("El cultivo no asigna columna de la parcela a un dato importado")
                                  + (col.isEmpty() ? QString() : QStringLiteral(" (") + col + QLatin1Char(')'));
            if (!m_omitidas.contains(aviso))
                m_omitidas << aviso;
            return;
        }
        rs.SetField(col, valor);
    };
    campo(CamposAgenda[3][1], titular);
    if (NoCultivoActual == 10)
        campo(CamposAgenda[1][1], titular);
    campo(columnaDato(NoDatoCifNifTitular), CifNif.trimmed());
    campo(CampoSistemaGI, QStringLiteral("Producción Integrada (PI)"));
    if (EsNumerico(p.Col(6).trimmed()))
        campo(columnaDato(NoDatoSuperficie), TextoNumero(NumeroDeTexto(p.Col(6).trimmed())));
    if (!p.Col(7).isEmpty())
        campo(CamposAgenda[2][1], p.Col(7).left(50));
    const ElementoWeb *servicio = m_lectura.Servicios.Busca(p.Col(10));
    if (servicio && !servicio->Col(1).isEmpty())
        campo(columnaDato(NoDatoNifTecnico), servicio->Col(1));
    campo(columnaDato(NoDatoCuaderno), Cuaderno);
    const QString orden = p.Col(1).trimmed();
    if (!orden.isEmpty())
        campo(CampoCodParcCE, CultivoAct == QLatin1String("Horticolas")
                                  ? QStringLiteral("C") + Ciclo + QLatin1Char('-') + orden
                                  : orden);
    if (!p.Col(8).trimmed().isEmpty())
        campo(columnaDato(NoDatoUHC), p.Col(8).trimmed());
    if (!Especie.isEmpty() && NoDatoEspecie > 0)
        campo(columnaDato(NoDatoEspecie), Especie);
    if (!CampoVariedad.isEmpty() || !p.Col(16).isEmpty())
        campo(CampoVariedad, p.Col(16));
    rs.SetField(QStringLiteral("CODPARCELA_old"), int(NoCultivoActual));
    if (NoCultivoActual == 10)
        campo(QStringLiteral("DATO11"), m_op.Nombre.left(50));
    if (NoCultivoActual == 8) {
        QString zona;
        LeeZonaZB(CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc.left(3), zona);
        campo(QStringLiteral("DATO56"), zona);
    }
    campo(CampoCodOPI, QStringLiteral("IMPORTADA ZELT web. OPI: ") + m_op.CifNif + QLatin1Char(' ') + Fecha);
}

void ImportacionWeb::guardaCuadernoParcela(BDatos &BD, const QString &Codigo, short Anio, const ElementoWeb &p,
                                           const QString &CifNif)
{
    if (Codigo.trimmed().size() < kLargoCuadernoCompleto)
        return;
    // One this import made or completed is there already.
    if (!m_cuadernos.Contiene(Codigo) && CreaCuaderno(BD, Codigo, Anio, p.Col(0).trimmed().left(50), CifNif, 0) == 1)
        m_cuadernos.Anota(Codigo);
    GuardaCuadernoWeb(BD, Codigo, p.Col(10));
}

void ImportacionWeb::GuardaCuadernoWeb(BDatos &BD, const QString &Codigo, const QString &ClaveServicio)
{
    CuadernosImportados::Valores valores;
    if (!m_op.CodAPI.trimmed().isEmpty())
        valores.append({QStringLiteral("DATO2"), m_op.CodAPI});
    if (!ClaveServicio.isEmpty()) {
        if (const ElementoWeb *s = m_lectura.Servicios.Busca(ClaveServicio)) {
            if (!s->Col(2).isEmpty())
                valores.append({QStringLiteral("DATO5"), s->Col(2)});
            if (!s->Col(3).isEmpty())
                valores.append({QStringLiteral("DATO6"), s->Col(3)});
            valores.append({QStringLiteral("DATO7"), s->Col(0)});
        }
    }
    if (!m_op.EmpresaCert.trimmed().isEmpty())
        valores.append({QStringLiteral("DATO8"), m_op.EmpresaCert.trimmed()});
    m_cuadernos.Completa(BD, Codigo, ClaveServicio, valores, m_omitidas);
}

void ImportacionWeb::GuardaAgendaWeb(BDatos &BD, short Tipo)
{
    QList<ProductorZELT> productores;
    for (const ElementoWeb &e : m_lectura.Productores.Elementos()) {
        // A producer whose place was not recognised stays out of the agenda.
        if (e.Icono == QLatin1String("k3")) {
            m_omitidas << QStringLiteral("Productor ") + e.Col(0)
                              + QStringLiteral(": provincia o municipio no reconocidos, no se añade a la agenda");
            continue;
        }
        ProductorZELT p;
        p.Nombre = e.Col(0);
        p.CifNif = e.Col(1);
        p.Provincia = e.Col(2);
        p.Municipio = e.Col(3);
        p.Domicilio = e.Col(4);
        p.Telefono = e.Col(5);
        p.Fax = e.Col(6);
        p.NombrePila = e.Col(7);
        p.Apellido1 = e.Col(8);
        p.Apellido2 = e.Col(9);
        p.CodigoPostal = e.Col(10);
        p.TipoPersona = e.Col(11);
        productores << p;
    }
    GuardaProductoresAgenda(BD, productores, Tipo, &m_omitidas);
}

void ImportacionWeb::GuardaCampaniaWeb(BDatos &BD, const QString &CodOPI)
{
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_OPIs WHERE False"));
        rs.AddNew();
        rs.SetField(QStringLiteral("CODOPI"), CodOPI);
        rs.SetField(QStringLiteral("AÑOC"), int(m_op.AnioCamp));
        if (!m_op.EmpresaCert.trimmed().isEmpty())
            rs.SetField(QStringLiteral("EMPRCERT"), m_op.EmpresaCert.trimmed());
        if (!m_op.CodAPI.trimmed().isEmpty())
            rs.SetField(QStringLiteral("CODAPI"), m_op.CodAPI.trimmed());
        try {
            rs.Update();
        } catch (const ErrorBD &) {
            rs.CancelUpdate();
        }
    } catch (const ErrorBD &) {
    }
}

QString NombreBDOperadorWeb(const QString &CifNif, const QString &Cultivo)
{
    return NombreBDOperador(QStringLiteral("ZELT"), CifNif, Cultivo, QDate::currentDate());
}

bool ImportaEnEstaBD(BDatos &BD, ImportacionWeb &Importacion, Progreso &Avance, QString &Error)
{
    try {
        Transaccion t(BD);
        if (!Importacion.ImportaDatosWeb(BD, Avance)) {
            Error = QStringLiteral("Importación cancelada");
            return false;
        }
        t.Confirma();
        return true;
    } catch (const ErrorBD &e) {
        Error = e.Description();
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
    }
    return false;
}

bool ImportaEnBDNueva(const QString &Plantilla, const QString &Destino, BDatos &Origen, ImportacionWeb *Importacion,
                      const TraspasoWeb &Traspaso, Progreso &Avance, QString &Error)
{
    return EscribeBDNueva(
        Plantilla, Destino,
        [&](BDatos &nueva, QString &error) {
            if (Importacion && !Importacion->ImportaDatosWeb(nueva, Avance)) {
                error = QStringLiteral("Importación cancelada");
                return false;
            }
            QStringList tablas{QStringLiteral("D_AGENDA2")};
            if (Traspaso.Maquinaria)
                tablas << QStringLiteral("D_MAQUINAS") << QStringLiteral("D_MAQUINAREV2");
            tablas << QStringLiteral("X_MUESTREOS");
            if (CultivoAct == QLatin1String("Horticolas"))
                tablas << QStringLiteral("Z_AGENTESBIO2") << QStringLiteral("Z_VARIEDADES");
            for (const QString &t : tablas)
                CopiaTabla(Origen, nueva, t, QString(), QString(), 0);
            ReponeListas(Origen, nueva);
            if (Traspaso.Clima && ModoBDClima == QLatin1String("Int"))
                CopiaTablasClima(Origen, nueva, 0);
            return true;
        },
        Error);
}
