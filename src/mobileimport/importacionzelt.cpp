/*
 * Writes the model read from a ZELT file into a database and can deliver that database as a new
 * file. ImportaDatos stores the operator first, because its code goes into the notebook codes,
 * then walks the parcels in the window's order and writes the parcel-campaign, its enclosures and
 * its notebook. Notebook changes that a later parcel brings are queued in CuadernosImportados and
 * written once, after the last parcel. Rows left out and data without a column are collected as
 * texts, so one refused row does not stop the rest. EscribeBDOperador runs all this inside
 * EscribeBDNueva, which fills a temporary copy of a template in a transaction and renames it over
 * the target only on success.
 */
#include "importacionzelt.h"

#include "personaszelt.h"

#include "core/basesdatos.h"
#include "core/copiatabla.h"
#include "core/creacion.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/textosql.h"
#include "farms/cuadernos.h"
#include "model/camposcultivo.h"
#include "model/parcelacampania.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/motivoescritura.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"
#include "startup/actclima.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

using namespace Globales;

namespace {

// A crop parameter of 0 gives "DATO0", which columna() takes as "no column assigned"; 12 gives
// "DATO12".
QString columnaDato(short n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

// A code counts once it holds the operator, the year and a farm.
constexpr int kLargoCuadernoCompleto = 19;

// The side files have to go with the database: SQLite would otherwise find them beside the next
// file made under the same path. Files that do not exist are no error, as the result of each
// removal is ignored.
void borraBD(const QString &ruta)
{
    for (const char *cola : {"", "-wal", "-shm", "-journal"})
        QFile::remove(ruta + QLatin1String(cola));
}

// Sets Valores on the row of notebook Codigo; false, told in Omitidas, when
// it is not there or the update is refused.
bool escribeCuaderno(BDatos &BD, const QString &Codigo, const CuadernosImportados::Valores &Valores,
                     QStringList &Omitidas)
{
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ?"), {Codigo});
        if (rs.Eof()) {
            Omitidas << QStringLiteral("Cuaderno ") + Codigo + QStringLiteral(": no se ha podido abrir");
            return false;
        }
        rs.MoveLast();
        rs.Edit();
        for (const auto &[columna, valor] : Valores)
            rs.SetField(columna, valor);
        rs.Update();
        return true;
    } catch (const ErrorBD &e) {
        // The database error becomes a line of the list, so the import goes on with the next
        // notebook; the false result lets Completa try this one again.
        Omitidas << QStringLiteral("Cuaderno ") + Codigo + QStringLiteral(": no se han guardado sus datos (")
                        + e.Description() + QLatin1Char(')');
        return false;
    }
}

} // namespace

ImportacionZELT::ImportacionZELT(const ModeloZELT &Modelo, VentanaZELT Ventana)
    : m_modelo(Modelo), m_ventana(std::move(Ventana))
{
}

// The campaign is the first four characters of the year box: "2024/25" gives 2024. Text that does
// not start with four digits gives 0, because toInt fails.
short ImportacionZELT::AnioC() const
{
    return short(m_ventana.TextoAnio.left(4).toInt());
}

// Joins operator, two-digit year and farm: "AB", 2024 and "0015" give "AB-24-0015". The callers
// measure the result against kLargoCuadernoCompleto, since an empty part still leaves the dashes
// in place.
QString ImportacionZELT::CodigoCuaderno(const QString &CodOPI, short Anio, const QString &Explotacion)
{
    return CodOPI + QLatin1Char('-') + QString::number(Anio).right(2) + QLatin1Char('-') + Explotacion;
}

void ImportacionZELT::omite(const QString &texto)
{
    m_omitidas << texto;
}

// True when the crop parameter names a column of the row; otherwise what
// would have gone there is reported once.
bool ImportacionZELT::columna(const Recordset &rs, const QString &nombre, const QString &que)
{
    if (!nombre.isEmpty() && nombre != QLatin1String("DATO0") && rs.HasField(nombre))
        return true;
    const QString aviso = QStringLiteral("No se ha guardado ") + que
                          + QStringLiteral(": el cultivo no le asigna ninguna columna de la parcela")
                          + (nombre.isEmpty() ? QString() : QStringLiteral(" (") + nombre + QLatin1Char(')'));
    // The text names the datum and the column but not the parcel, so a thousand parcels with the
    // same gap give one warning.
    if (!m_avisos.contains(aviso))
        m_avisos << aviso;
    return false;
}

bool ImportacionZELT::ImportaDatos(BDatos &BD, Progreso &Avance)
{
    const short anio = AnioC();
    // Notebooks noted in an earlier run would count as already made, so the record starts empty.
    m_cuadernos.Limpia();
    const PersonasZELT personas(m_modelo, m_ventana.NumeroRegistro, m_ventana.NombreVADAD, m_ventana.Modo,
                                m_ventana.Convenio);
    const QString codOPI = personas.GuardaOperador(BD, anio);
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");

    // Both recordsets are opened without rows, as they serve only to add new ones. They stay open
    // for the whole loop, which saves a query per parcel.
    Recordset recintos = BD.AbreDynamic(QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE False"));
    Recordset filas = BD.AbreDynamic(SelectSinFilas(QStringLiteral("D_PARCELAS")));
    QHash<QString, QString> comarcas;
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QHash<QString, int> deEsteFichero;   // parcel key -> the parcel that wrote it
    // The producers by key, the first of a key as the model gives it.
    QHash<QString, const ProductorZELT *> productores;
    // The hash points into m_modelo.Productores, so that list must not change while the loop runs.
    for (const ProductorZELT &p : m_modelo.Productores)
        if (!productores.contains(p.Clave))
            productores.insert(p.Clave, &p);
    const qint64 total = m_ventana.Orden.size();
    for (qint64 n = 0; n < total; ++n) {
        // A cancel leaves at once with what was written so far still in the database and the
        // queued notebooks unwritten. Undoing it is up to the caller, which is why
        // EscribeBDOperador runs this within a transaction.
        if (!Avance.Avanza(n, total))
            return false;
        const int pos = m_ventana.Orden[n];
        const ParcelaZELT &p = m_modelo.Parcelas[pos];
        if (!p.Importar) {
            omite(QStringLiteral("Parcela ") + p.CodigoParcela + QStringLiteral(" (") + p.Cultivo
                  + QStringLiteral("): no es del cultivo abierto"));
            continue;
        }
        // Producer keys carry a "K" before the code. A parcel whose producer is not in the list
        // gets an empty CIF/NIF and is still imported.
        const ProductorZELT *productor = productores.value(QStringLiteral("K") + p.CodProductor);
        const QString cif = productor ? productor->CifNif : QString();

        // The cycle text and the species of each parcel-campaign.
        QList<std::pair<QString, QString>> ciclos;
        // A horticultural parcel becomes one parcel-campaign per cycle. Cycle 1 is added even when
        // its text is empty; 2 and 3 need a text, so "Tomate", "" and "Lechuga" give cycles 1 and
        // 3. Other crops give one entry with no cycle, whose species is the crop text.
        if (horticolas) {
            ciclos << std::pair{QStringLiteral("1"), p.Ciclo1.trimmed()};
            if (!p.Ciclo2.trimmed().isEmpty())
                ciclos << std::pair{QStringLiteral("2"), p.Ciclo2.trimmed()};
            if (!p.Ciclo3.trimmed().isEmpty())
                ciclos << std::pair{QStringLiteral("3"), p.Ciclo3.trimmed()};
        } else {
            ciclos << std::pair{QString(), p.Cultivo.trimmed()};
        }
        for (const auto &[ciclo, especie] : ciclos) {
            if (AlElegirParcela)
                AlElegirParcela(pos);
            const QString clave = p.CodigoParcela + ciclo;
            // The code is the parcel's key in the database: a second parcel
            // of the file under it would join the first one's enclosures,
            // holder and notebook.
            const auto primera = deEsteFichero.constFind(clave);
            // The position is compared too, so only a different parcel under the same key is
            // refused, not the one that registered it.
            if (primera != deEsteFichero.constEnd() && *primera != pos) {
                omite(QStringLiteral("Parcela ") + clave + QStringLiteral(" de ") + p.Productor.trimmed()
                      + QStringLiteral(": su código es el de la parcela de ")
                      + m_modelo.Parcelas[*primera].Productor.trimmed()
                      + QStringLiteral(" en este fichero; no se importa"));
                continue;
            }
            deEsteFichero.insert(clave, pos);
            // The key is cut by position: two characters of province, three of municipality and
            // the rest, with a separator after each of the first two. "06-015-0007" in cycle 2 is
            // "06-015-00072", which gives "06", "015" and "00072", so the cycle digit ends up
            // inside the parcel code.
            const QString prov = clave.left(2), term = clave.mid(3, 3), codParc = clave.mid(7);
            const QString nombre = p.Identificacion.isEmpty() ? p.Productor.trimmed().left(20) : p.Identificacion;
            // The new row with its data in one insert; when it is refused, the
            // row is made as any parcel-campaign and then completed.
            const qsizetype avisos = m_avisos.size();
            QString cuaderno;
            bool nueva = false;
            try {
                filas.AddNew();
                LlenaParcelaCampania(BD, filas, prov, term, anio, codParc, nombre, term, QStringLiteral("PCC"),
                                     QVariant(), QVariant(), QString(), QString(), &comarcas);
                cuaderno = ponDatosParcela(filas, cif, prov, term, anio, codParc, pos, codOPI, especie, ciclo, hoy);
                filas.Update();
                nueva = true;
            } catch (const std::exception &) {
                // The failure may come before or after the edit began, so the edit is cancelled
                // only if one is open; the recordset must be free for the next AddNew.
                if (filas.EditMode() != Recordset::SinEdicion)
                    filas.CancelUpdate();
                // ponDatosParcela may have added warnings before the insert failed. They are cut
                // back to the earlier count because GuardaParcelaImp will go through the same data
                // again.
                m_avisos.resize(avisos);
            }
            // A result of 0 is reported as a parcel already in the campaign; it is not skipped, as
            // GuardaParcelaImp then completes the existing row.
            if (!nueva
                && CreaParcelaCampania(BD, prov, term, anio, codParc, nombre, term, QStringLiteral("PCC"), 0,
                                       QVariant(), QVariant(), QString(), QString())
                       == 0)
                omite(QStringLiteral("Parcela ") + clave + QStringLiteral(": ya estaba en la campaña ")
                      + QString::number(anio) + QStringLiteral(", se completan sus datos"));
            for (int r : p.Recintos) {
                const RecintoZELT &e = m_modelo.Recintos[r];
                // The reference is cut at fixed positions: "06-015-001-00012-00003" gives province
                // "06", municipality "015", polygon "001", parcel "00012" and enclosure "00003". A
                // reference with other widths would be split in the wrong places.
                const QString ref = e.ReferenciaSIGPAC();
                if (!AnadeRecintoSIG3(recintos, clave, anio, ref.mid(0, 2), ref.mid(3, 3), ref.mid(7, 3),
                                      ref.mid(11, 5), ref.mid(17, 5), e.Subrecinto, float(e.Superficie)))
                    omite(QStringLiteral("Recinto ") + ref + QLatin1Char(' ') + e.Subrecinto
                          + QStringLiteral(" de la parcela ") + clave + QStringLiteral(": ya estaba"));
            }
            // A row inserted in one go already holds its data and only lacks the notebook.
            // Otherwise GuardaParcelaImp writes both the data and the notebook.
            if (nueva)
                guardaCuadernoParcela(BD, cuaderno, anio, p.Productor.trimmed().left(50), cif, p.CodST);
            else
                GuardaParcelaImp(BD, cif, prov, term, anio, codParc, pos, codOPI, especie, ciclo);
        }
    }
    // Completa only queues the later changes to a notebook, so without this call they would be
    // lost. It must come after the last parcel.
    m_cuadernos.Escribe(BD, m_omitidas);
    filas.Close();
    recintos.Close();
    // The last progress step can still cancel, before the certifying body, the people and the
    // technicians are stored.
    if (!Avance.Avanza(total, total))
        return false;

    personas.GuardaEntidadCert(BD);
    personas.GuardaPersonas(BD, 3, &m_omitidas);
    personas.GuardaTecnicos(BD, &m_omitidas);
    return true;
}

// The second way to store a parcel, for a row that already exists: it finds the row by its four
// key values, edits it through ponDatosParcela and then sees to the notebook. When the row is
// missing or the update fails, the parcel is reported and no notebook is made for it.
void ImportacionZELT::GuardaParcelaImp(BDatos &BD, const QString &CifNif, const QString &CodProv,
                                       const QString &CodTerm, short Anio, const QString &CodParc, int Parcela,
                                       const QString &CodOPI, const QString &Especie, const QString &Ciclo)
{
    const ParcelaZELT &p = m_modelo.Parcelas[Parcela];
    const QString clave = CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc;
    QString cuaderno;
    try {
        // Bound values: one statement for every parcel.
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ? AND CODTERMINO = "
                                                     "? AND ANIO = ? AND CODPARCELA = ?"),
                                      {CodProv, CodTerm, int(Anio), CodParc});
        if (rs.Eof()) {
            omite(QStringLiteral("Parcela ") + clave + QStringLiteral(": no se han guardado sus datos"));
            return;
        }
        rs.MoveLast();
        rs.Edit();
        cuaderno = ponDatosParcela(rs, CifNif, CodProv, CodTerm, Anio, CodParc, Parcela, CodOPI, Especie, Ciclo,
                                   QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        rs.Update();
    } catch (const ErrorBD &e) {
        omite(QStringLiteral("Parcela ") + clave + QStringLiteral(": no se han guardado sus datos (")
              + e.Description() + QLatin1Char(')'));
        return;
    }
    guardaCuadernoParcela(BD, cuaderno, Anio, p.Productor.trimmed().left(50), CifNif, p.CodST);
}

// Fills the current row and returns the notebook code, complete or not. The caller must have
// called AddNew or Edit before and must call Update afterwards. ImportaDatos and GuardaParcelaImp
// share it, so new and existing rows receive the same data.
QString ImportacionZELT::ponDatosParcela(Recordset &rs, const QString &CifNif, const QString &CodProv,
                                         const QString &CodTerm, short Anio, const QString &CodParc, int Parcela,
                                         const QString &CodOPI, const QString &Especie, const QString &Ciclo,
                                         const QString &Fecha)
{
    const ParcelaZELT &p = m_modelo.Parcelas[Parcela];
    const QString titular = p.Productor.trimmed().left(50);
    QString cuaderno;
    // A datum the crop has no column for is reported and left out; the
    // parcel's other data are still written.
    const auto pon = [&](const QString &col, const QString &que, const QVariant &valor) {
        if (columna(rs, col, que))
            rs.SetField(col, valor);
    };
    pon(CamposAgenda[3][1], QStringLiteral("el titular"), titular);
    if (NoCultivoActual == 10)
        pon(CamposAgenda[1][1], QStringLiteral("el titular"), titular);
    // Only a CIF/NIF of nine characters is stored; any other length leaves the column as it was,
    // without a warning.
    if (CifNif.trimmed().size() == 9)
        pon(columnaDato(NoDatoCifNifTitular), QStringLiteral("el CIF/NIF del titular"), CifNif.trimmed());
    pon(CampoSistemaGI, QStringLiteral("el sistema de producción"), QStringLiteral("Producción Integrada (PI)"));
    if (EsNumerico(p.TextoSuperficie.trimmed()))
        pon(columnaDato(NoDatoSuperficie), QStringLiteral("la superficie"),
            TextoNumero(float(NumeroDeTexto(p.TextoSuperficie.trimmed()))));
    if (!p.Tecnico.isEmpty())
        pon(CamposAgenda[2][1], QStringLiteral("el técnico"), p.Tecnico.left(50));
    // The technician may be missing from the model, so the pointer is tested before its NIF is
    // read.
    const TecnicoZELT *tecnico = m_modelo.Tecnico(p.CodST);
    if (tecnico && !tecnico->Nif.isEmpty())
        pon(columnaDato(NoDatoNifTecnico), QStringLiteral("el NIF del técnico"), tecnico->Nif);
    // ModoCE decides what stands for the farm in the notebook code: the holder's CIF/NIF when it
    // is set, the producer's code when it is not.
    if (m_ventana.ModoCE) {
        cuaderno = CodigoCuaderno(CodOPI, Anio, CifNif);
        pon(columnaDato(NoDatoCuaderno), QStringLiteral("el código del cuaderno"), cuaderno);
    } else {
        cuaderno = CodigoCuaderno(CodOPI, Anio, p.CodProductor.trimmed());
        // The two dashes and the year take 4 of the 19 characters, so operator and farm codes
        // together need at least 15 for the code to be stored.
        if (cuaderno.trimmed().size() >= kLargoCuadernoCompleto)
            pon(columnaDato(NoDatoCuaderno), QStringLiteral("el código del cuaderno"), cuaderno);
    }
    // Order number "15" is stored as it is for most crops, but as "C2-15" for cycle 2 of a
    // horticultural parcel, so the cycles of one parcel stay distinct within the notebook.
    const QString orden = p.NumOrden.trimmed();
    if (!orden.isEmpty())
        pon(CampoCodParcCE, QStringLiteral("el código de la parcela en el cuaderno"),
            CultivoAct == QLatin1String("Horticolas") ? QStringLiteral("C") + Ciclo + QLatin1Char('-') + orden
                                                      : orden);
    if (!p.UHC.trimmed().isEmpty())
        pon(columnaDato(NoDatoUHC), QStringLiteral("la unidad homogénea de cultivo"), p.UHC.trimmed());
    if (!Especie.isEmpty() && NoDatoEspecie > 0)
        pon(columnaDato(NoDatoEspecie), QStringLiteral("la especie"), Especie);
    rs.SetField(QStringLiteral("CODPARCELA_old"), int(NoCultivoActual));
    if (NoCultivoActual == 10)
        pon(QStringLiteral("DATO11"), QStringLiteral("el operador"), m_modelo.Operador.NombreCompleto.left(50));
    if (NoCultivoActual == 8) {
        QString zona;
        // The zone is looked up with only the first three characters of the parcel code: "06",
        // "015" and "0010007" ask for "06-015-001".
        LeeZonaZB(CodProv + QLatin1Char('-') + CodTerm + QLatin1Char('-') + CodParc.left(3), zona);
        pon(QStringLiteral("DATO56"), QStringLiteral("la zona"), zona);
    }
    if (m_ventana.Modo == QLatin1String("VADAD"))
        pon(CamposAgenda[5][1], QStringLiteral("el nombre de la VADAD"), m_ventana.NombreVADAD);
    const bool vadad = m_ventana.Modo == QLatin1String("VADAD");
    pon(CampoCodOPI, QStringLiteral("la nota de importación"),
        (vadad ? QStringLiteral("IMPORTADA VADAD: ") : QStringLiteral("IMPORTADA ZELT. OPI: ")) + QLatin1Char(' ')
            + m_modelo.Operador.CifNif + QLatin1Char(' ') + Fecha);
    return cuaderno;
}

// Makes the notebook if this import has not noted it yet, then completes it. An incomplete code
// stops here, so such a parcel has no notebook.
void ImportacionZELT::guardaCuadernoParcela(BDatos &BD, const QString &Codigo, short Anio, const QString &Titular,
                                            const QString &CifNif, const QString &ClaveTecnico)
{
    if (Codigo.trimmed().size() < kLargoCuadernoCompleto)
        return;
    // One this import made or completed is there already.
    if (!m_cuadernos.Contiene(Codigo) && CreaCuaderno(BD, Codigo, Anio, Titular, CifNif, 0) == 1)
        m_cuadernos.Anota(Codigo);
    // Runs whatever CreaCuaderno returned, so a notebook that was in the database before the
    // import is completed too. If there is no row at all, escribeCuaderno reports it.
    GuardaCuadernoImp(BD, Codigo, ClaveTecnico);
}

// Gathers the notebook's columns from the agreement, the technician and the certifying body. An
// empty datum is mostly left out of the list rather than added as empty, so it does not overwrite
// what the row holds; DATO7 is added for any technician found.
void ImportacionZELT::GuardaCuadernoImp(BDatos &BD, const QString &Codigo, const QString &ClaveTecnico)
{
    CuadernosImportados::Valores valores;
    // With any other TipoConvenio, or an operator without CodAPI, DATO2 is not in the list and
    // keeps its value.
    if (TipoConvenio == QLatin1String("VADAD"))
        valores.append({QStringLiteral("DATO2"), m_ventana.NombreVADAD});
    else if (TipoConvenio == QLatin1String("Operador") && !m_modelo.Operador.CodAPI.trimmed().isEmpty())
        valores.append({QStringLiteral("DATO2"), m_modelo.Operador.CodAPI});
    if (!ClaveTecnico.isEmpty()) {
        if (const TecnicoZELT *t = m_modelo.Tecnico(ClaveTecnico)) {
            if (!t->Tipo.isEmpty())
                valores.append({QStringLiteral("DATO5"), t->Tipo});
            if (!t->Empresa.isEmpty())
                valores.append({QStringLiteral("DATO6"), t->Empresa});
            valores.append({QStringLiteral("DATO7"), t->Texto});
        }
    }
    const QString ecc = m_modelo.Operador.EmpresaCert.trimmed();
    if (!ecc.isEmpty())
        valores.append({QStringLiteral("DATO8"), ecc});
    m_cuadernos.Completa(BD, Codigo, ClaveTecnico, valores, m_omitidas);
}

void CuadernosImportados::Limpia()
{
    m_claves.clear();
    m_pendientes.clear();
    m_orden.clear();
}

// Many parcels share a notebook, and this keeps the writes down. A code not yet in m_claves is
// written at once; a known one is skipped if the technician key is the same, and queued for
// Escribe if it differs. With technicians A, A and B on a notebook not noted before, the first
// parcel writes, the second does nothing and the third queues.
void CuadernosImportados::Completa(BDatos &BD, const QString &Codigo, const QString &Clave, const Valores &Valores,
                                   QStringList &Omitidas)
{
    const auto hecho = m_claves.find(Codigo);
    if (hecho != m_claves.end()) {
        // An entry may hold no key yet, which is why the optional is tested before its content.
        // Such a notebook is known but its values have not been given, so they are queued.
        if (*hecho && **hecho == Clave)
            return;
        *hecho = Clave;
        // Queued sets merge column by column: the newer value replaces the older one, and a column
        // the newer set lacks keeps the value already queued. m_orden receives the code only the
        // first time, so Escribe visits it once.
        auto pendiente = m_pendientes.find(Codigo);
        if (pendiente == m_pendientes.end()) {
            pendiente = m_pendientes.insert(Codigo, {});
            m_orden << Codigo;
        }
        for (const auto &[columna, valor] : Valores) {
            auto it = std::find_if(pendiente->begin(), pendiente->end(),
                                   [&](const auto &v) { return v.first == columna; });
            if (it != pendiente->end())
                it->second = valor;
            else
                pendiente->append({columna, valor});
        }
        return;
    }
    // The code is recorded only after a successful write, so a failure leaves it open for the next
    // parcel of the same notebook.
    if (escribeCuaderno(BD, Codigo, Valores, Omitidas))
        m_claves.insert(Codigo, Clave);
}

// Writes each queued notebook with one update, in the order in which they were first queued. The
// queue is then emptied, so a second call writes nothing, while m_claves is kept and the notebooks
// remain known until Limpia.
void CuadernosImportados::Escribe(BDatos &BD, QStringList &Omitidas)
{
    for (const QString &codigo : std::as_const(m_orden)) {
        const Valores &valores = m_pendientes[codigo];
        if (!valores.isEmpty())
            escribeCuaderno(BD, codigo, valores, Omitidas);
    }
    m_pendientes.clear();
    m_orden.clear();
}

// Builds the proposed file name. Only ASCII letters and digits of the CIF/NIF are kept, so
// "B-12/34" becomes "B1234" and no separator reaches the name from it; the crop text goes in
// unchanged.
QString NombreBDOperador(const QString &Modo, const QString &CifNif, const QString &Cultivo, const QDate &Dia)
{
    QString cif;
    for (const QChar c : CifNif)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            cif += c;
    return (Modo == QLatin1String("VADAD") ? QStringLiteral("VADAD_") : QStringLiteral("OPI_")) + cif
           + QLatin1Char('_') + Cultivo + QLatin1Char('_') + Dia.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".MDB");
}

bool EscribeBDOperador(const QString &Plantilla, const QString &Destino, BDatos &Origen, ImportacionZELT &Importacion,
                       Progreso &Avance, QString &Error)
{
    return EscribeBDNueva(
        Plantilla, Destino,
        [&](BDatos &nueva, QString &error) {
            // Returning false leaves the transaction unconfirmed and makes EscribeBDNueva drop the
            // temporary file. An exception from the copies below ends the same way, so the target
            // never receives a half-filled database.
            if (!Importacion.ImportaDatos(nueva, Avance)) {
                error = QStringLiteral("Importación cancelada");
                return false;
            }
            for (const char *tabla : {"D_MAQUINAS", "D_MAQUINAREV2", "X_MUESTREOS"})
                CopiaTabla(Origen, nueva, QString::fromUtf8(tabla), QString(), QString(), 0);
            if (CultivoAct == QLatin1String("Horticolas"))
                for (const char *tabla : {"Z_AGENTESBIO2", "Z_VARIEDADES"})
                    CopiaTabla(Origen, nueva, QString::fromUtf8(tabla), QString(), QString(), 0);
            ReponeListas(Origen, nueva);
            if (ModoBDClima == QLatin1String("Int"))
                CopiaTablasClima(Origen, nueva, 0);
            return true;
        },
        Error);
}

// Llena gets the new database open within a transaction; it returns true to keep the work, or
// false with Error set. A failure up to the rename leaves the main file at Destino unreplaced. The
// order matters: confirm, close, deal with the old log, rename.
bool EscribeBDNueva(const QString &Plantilla, const QString &Destino,
                    const std::function<bool(BDatos &Nueva, QString &Error)> &Llena, QString &Error)
{
    // Beside the target, so that the rename stays within one file system.
    const QString temporal = Destino + QStringLiteral(".parvel-nueva");
    const QString carpeta = QFileInfo(Destino).absolutePath();
    // The user is told of the file chosen, never of the one made beside it,
    // with why it could not be written when the disk tells.
    // A fault the disk no longer shows is told by the engine's words.
    const auto noCreado = [&](QString motivo, const QString &delMotor = QString()) {
        // The reason is sought in three steps: the one given, then what the disk reports for a
        // file at least as large as the template, then the engine's text. The engine's text loses
        // its final full stop and its capital, because it follows a colon and a full stop is added
        // after it.
        if (motivo.isEmpty())
            motivo = MotivoSinEscribir(carpeta, std::max<qint64>(QFileInfo(Plantilla).size(), 1));
        if (motivo.isEmpty() && !delMotor.isEmpty()) {
            motivo = delMotor;
            if (motivo.endsWith(QLatin1Char('.')))
                motivo.chop(1);
            motivo[0] = motivo[0].toLower();
        }
        Error = QStringLiteral("No se ha podido crear el fichero ") + QDir::toNativeSeparators(Destino)
            + (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo + QLatin1Char('.'));
    };
    // An interrupted run may have left a temporary file under this name, with its logs.
    borraBD(temporal);
    if (int fallo = 0; !CopiaArchivoBD(Plantilla, temporal, &fallo)) {
        // An error number of 0 means the copy gave no cause, so an empty reason is passed and
        // noCreado asks the disk.
        noCreado(fallo ? MotivoError(fallo, carpeta) : QString());
        borraBD(temporal);
        return false;
    }
    BDatos nueva;
    bool hecho = false;
    try {
        if (nueva.AbrirCopia(temporal, Destino) != 1)
            throw ErrorBD(ErrorBD::NoEsBaseDatos, QStringLiteral("No se ha podido abrir la nueva base de datos"));
        // The transaction lives only within the try block, so it has ended, confirmed or not,
        // before the database is closed below.
        Transaccion t(nueva);
        if (Llena(nueva, Error)) {
            t.Confirma();
            hecho = true;
        }
    } catch (const ErrorBD &e) {
        // Lack of space and disk errors are told as a file that could not be created, with the
        // folder's state as the reason; other engine errors keep their own text.
        if (e.Number() == ErrorBD::SinEspacio || e.Number() == ErrorBD::ErrorDisco)
            noCreado(QString(), e.Description());
        else
            Error = e.Description();
    } catch (const std::exception &e) {
        Error = QString::fromUtf8(e.what());
    }
    // The new file goes to the user whole, as one file.
    if (nueva.EstaAbierta()) {
        if (!hecho)
            nueva.Cerrar();
        else if (!nueva.CerrarParaEntregar()) {
            // A failed close cancels the delivery even though the transaction was confirmed, since
            // the data may not be whole in the file.
            noCreado(QString(), QStringLiteral("Error de disco o de red al cerrarlo."));
            hecho = false;
        }
    }
    if (hecho) {
        // A log left beside an old target by a crash belongs to it, not to
        // the new file.
        if (QFileInfo::exists(Destino + QStringLiteral("-wal"))) {
            // Opening and closing the old database lets SQLite bring its pending log into the main
            // file. Deleting the log directly would lose those changes if the rename then failed
            // and the old file stayed.
            BDatos vieja;
            if (vieja.AbrirGrupo(Destino, false) == 1)
                vieja.Cerrar();
        }
        // These must be gone before the rename, or SQLite could take the old file's log for one of
        // the new database.
        for (const char *cola : {"-wal", "-shm", "-journal"})
            QFile::remove(Destino + QLatin1String(cola));
        if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(Destino).constData()) != 0) {
            // errno is read straight after the rename, before another call can change it.
            const QString motivo = MotivoError(errno, carpeta);
            Error = QStringLiteral("No se ha podido guardar el fichero ") + QDir::toNativeSeparators(Destino)
                + (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo + QLatin1Char('.'));
            hecho = false;
        }
    }
    if (!hecho)
        borraBD(temporal);
    return hecho;
}

// Lists at most 20 texts under a heading with the full count: 23 omissions show 20 lines and "… y
// 3 más". With none the result is empty, so it can be appended to a message without a check.
QString TextoNoImportado(const QStringList &Omitidas)
{
    if (Omitidas.isEmpty())
        return {};
    const qsizetype kMostradas = 20;
    QString texto = QStringLiteral("\r\rNo importado (") + QString::number(Omitidas.size()) + QStringLiteral("):\r")
                    + Omitidas.mid(0, kMostradas).join(QLatin1Char('\r'));
    if (Omitidas.size() > kMostradas)
        texto += QStringLiteral("\r… y ") + QString::number(Omitidas.size() - kMostradas) + QStringLiteral(" más");
    return texto;
}

// Adds one enclosure through a recordset the caller keeps open. False means the row was refused;
// ImportaDatos reports that as an enclosure already there.
bool AnadeRecintoSIG3(Recordset &rs, const QString &CodigoPT, short Anio, const QString &CodProv,
                      const QString &CodTerm, const QString &Poligono, const QString &Parcela,
                      const QString &Recinto, const QString &Subrecinto, float Superficie)
{
    try {
        rs.AddNew();
        // The area goes through seven significant digits because widening the float directly would
        // show its rounding: 1.23f would become 1.2300000190734863 instead of 1.23.
        const std::pair<const char *, QVariant> valores[] = {
            {"CODIGOPT", CodigoPT},
            {"AÑOC", int(Anio)},
            {"CODPROVINCIA", CodProv},
            {"CODTERMINO", CodTerm},
            {"POLIGONO", Poligono},
            {"PARCELA", Parcela},
            {"RECINTO", Recinto},
            {"SUBRECINTO", Subrecinto},
            // A single-precision number, kept as the decimal it shows.
            {"SUPERFPI", QString::number(Superficie, 'g', 7).toDouble()},
            {"GRUPOCT", int(NoCultivoActual)}};
        for (const auto &[col, valor] : valores) {
            // Each column has its own try, so one that is missing or refuses its value does not
            // stop the others from being set; the row is still saved with the rest.
            try {
                rs.SetField(QString::fromUtf8(col), valor);
            } catch (const std::exception &) {
            }
        }
        rs.Update();
        return true;
    } catch (const std::exception &) {
        // Drops the refused row so that the shared recordset can take the next AddNew.
        rs.CancelUpdate();
        return false;
    }
}
