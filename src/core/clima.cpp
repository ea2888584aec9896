/*
 * Fills the province, station and year lists from the climate tables and adds or deletes their
 * rows. Each query on those tables goes through BDTablasClima, which picks the caller's database
 * or the separate one, so in mode "Ext" AbreBDClima has to succeed first. Provinces and years
 * carry their number as item data, while station codes are kept beside the list in
 * CodigosEstacion, which each filling replaces. The functions that add a row share
 * EscribeEstacionOAnio and differ only in how they report a refusal.
 */
#include "clima.h"

#include "basesdatos.h"
#include "clavesajustes.h"
#include "controllista.h"
#include "diascampania.h"
#include "numeros.h"
#include "textosql.h"
#include "valortabla.h"

#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/salvoexistente.h"

const QString ProvinciaClimaDesconocida = QStringLiteral("00");
const QString TextoProvinciaClimaDesconocida = QStringLiteral("(Desconocida)");

namespace {

// The list and CodigosEstacion grow together, one entry per station. With "SELECC" the list has
// one extra entry in front, so the first station is the second entry of the list while its code is
// at index 0; whoever turns a selection into a code has to allow for that shift.
short llenaEstaciones(BDatos &BD, ControlLista &lista, const QString &CodProvincia)
{
    lista.Clear();
    QString sql = QStringLiteral("SELECT * FROM ESTACIONES ");
    // The unknown province gets no WHERE: a code is unknown when NombreProvincia finds no name for
    // it, which this query does not test. All stations are read and the loop drops those with a
    // named province.
    const bool desconocida = CodProvincia == ProvinciaClimaDesconocida;
    if (CodProvincia == QLatin1String("SELECC"))
        lista.AddItem(QStringLiteral("(Sin dato - Borrar dato)"));
    else if (!CodProvincia.isEmpty() && !desconocida)
        sql += QStringLiteral("WHERE CODPROVINCIA = ") + TextoSQL(CodProvincia) + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY DESESTAC ");
    Recordset rs = BDTablasClima(BD).AbreStatic(sql);
    // Cleared before the test for an empty result, so a province without stations does not keep
    // the codes of the previous list.
    Globales::CodigosEstacion.clear();
    if (rs.Eof())
        return 0;
    // RecordCount is the answer only when no row is filtered out. With 5 stations of which 2 have
    // a nameless province, the unknown province starts at 0 and the loop counts up to 2.
    int n = desconocida ? 0 : rs.RecordCount();
    Globales::CodigosEstacion.reserve(rs.RecordCount() + 1);
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            if (desconocida && !NombreProvincia(rs.Text(QStringLiteral("CODPROVINCIA"))).isEmpty())
                continue;
            // Both texts are read before either list grows, so a row that fails here is left out
            // of both and the positions still match.
            const QString codigo = rs.Text(QStringLiteral("CodEstac"));
            const QString nombre = rs.Text(QStringLiteral("DesEstac"));
            lista.AddItem(nombre);
            Globales::CodigosEstacion.append(codigo);
            if (desconocida)
                ++n;
        } catch (const ErrorBD &) {
            // A row that cannot be read is noted and skipped; the stations after it are still
            // listed.
            AnotaFallo();
        }
    }
    return short(n);
}

void llenaProvinciasClima(BDatos &BD, ControlLista &lista)
{
    lista.Clear();
    Recordset rs = BDTablasClima(BD).AbreStatic(
        QStringLiteral("SELECT CODPROVINCIA FROM ESTACIONES GROUP BY CODPROVINCIA ORDER BY CODPROVINCIA "));
    bool desconocidas = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = rs.Text(QStringLiteral("CODPROVINCIA"));
        const QString nombre = NombreProvincia(codigo);
        // The item data is the code as a number: "04" becomes 4, so the leading zero has to be put
        // back before comparing with CODPROVINCIA.
        if (!nombre.isEmpty())
            lista.SetItemData(lista.AddItem(nombre), int(ValorNumerico(codigo, 0)));
        else
            desconocidas = true;
    }
    rs.Close();
    // Stations of a province that is not known (none given by their file)
    // are listed together, last.
    if (desconocidas)
        lista.SetItemData(lista.AddItem(TextoProvinciaClimaDesconocida), int(ValorNumerico(ProvinciaClimaDesconocida, 0)));
}

} // namespace

// Any mode other than "Ext" falls back to the caller's database.
BDatos &BDTablasClima(BDatos &BD)
{
    return Globales::ModoBDClima == QLatin1String("Ext") ? Globales::BDClima : BD;
}

short AbreBDClima(const QString &Ruta, bool Avisar)
{
    const QString ruta = Ruta.isEmpty() ? AjustesParvel::BDClimaLocate.Lee() : Ruta;
    if (ruta.isEmpty())
        return 0;
    // The path and the setting change only after a successful opening, so a failed attempt does
    // not replace the remembered location.
    if (Globales::BDClima.AbrirGrupo(ruta, false) == 1) {
        Globales::RutaBDClima = ruta;
        // A path that came from the setting is already stored; only one given by the caller is
        // saved.
        if (!Ruta.isEmpty())
            AjustesParvel::BDClimaLocate.Guarda(ruta);
        return 1;
    }
    if (Avisar)
        Mensajes::MsgBox(QStringLiteral("No se ha podido abrir la Base de datos climáticos"), Mensajes::vbExclamation);
    return 0;
}

short LlenaEstaciones(BDatos &BD, ControlLista &Lista, const QString &CodProvincia)
{
    return llenaEstaciones(BD, Lista, CodProvincia);
}

short LlenaAniosEstacion(BDatos &BD, ControlLista &Lista, const QString &CodEstacion, bool Etiquetas)
{
    Lista.Clear();
    // Opened outside the try: an error in the query itself reaches the caller, while one raised
    // during the filling is shown below and gives 0.
    Recordset rs = BDTablasClima(BD).AbreStatic(QStringLiteral("SELECT * FROM ESTACIONANIO WHERE CODESTAC = ")
                                                + TextoSQL(CodEstacion) + QStringLiteral(" ORDER BY ANIO "));
    if (rs.Eof())
        return 0;
    try {
        const int n = rs.RecordCount();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int anio = rs.Field(QStringLiteral("ANIO")).toInt();
            // 1111 marks the average row, not a year, and as the lowest number it sorts ahead of
            // the real ones. Without Etiquetas, 2005 reads "2005"; the item data is the number in
            // every case.
            const QString texto = anio == 1111 ? QStringLiteral("MEDIA")
                : Etiquetas                    ? EtiquetaCampania(QString::number(anio))
                                               : QString::number(anio);
            Lista.SetItemData(Lista.AddItem(texto), anio);
        }
        return short(n);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return 0;
    }
}

void LlenaProvinciasClima(BDatos &BD, ControlLista &Lista, bool)
{
    llenaProvinciasClima(BD, Lista);
}

void EscribeEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                          const QString &CodEstacion, const QString &NomEstacion, short Anio)
{
    // Tabla only selects between two fixed names, in any letter case; its text never enters the
    // SQL.
    const bool estaciones = Tabla.compare(QLatin1String("ESTACIONES"), Qt::CaseInsensitive) == 0;
    const bool anios = Tabla.compare(QLatin1String("ESTACIONANIO"), Qt::CaseInsensitive) == 0;
    if (!estaciones && !anios)
        throw ErrorBD(ErrorBD::TablaNoEncontrada,
                      QStringLiteral("No se encuentra la tabla de datos climáticos '%1'.").arg(Tabla));
    // No row is read: the record set only adds one.
    Recordset rs = BDTablasClima(BD).AbreDynamic(QStringLiteral("SELECT * FROM ")
                                                 + (estaciones ? QStringLiteral("ESTACIONES")
                                                               : QStringLiteral("ESTACIONANIO"))
                                                 + QStringLiteral(" WHERE 1 = 0"));
    rs.AddNew();
    rs.SetField(QStringLiteral("CodEstac"), CodEstacion);
    // Each table takes its own fields: Anio is ignored for a station, and province and name are
    // ignored for a station-year.
    if (estaciones) {
        rs.SetField(QStringLiteral("CodProvincia"), CodProvincia);
        rs.SetField(QStringLiteral("DesEstac"), NomEstacion);
    } else {
        rs.SetField(QStringLiteral("Anio"), Anio);
    }
    rs.Update();
    rs.Close();
}

short AnadeEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                         const QString &CodEstacion, const QString &NomEstacion, short Anio)
{
    try {
        EscribeEstacionOAnio(BD, Tabla, CodProvincia, CodEstacion, NomEstacion, Anio);
        return 1;
    } catch (const ErrorBD &) {
        return 0;
    }
}

bool AseguraEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                          const QString &CodEstacion, const QString &NomEstacion, short Anio)
{
    // The write is passed as a function so that AnadeSalvoExistente runs it and receives its
    // ErrorBD, which tells a repeated key from other refusals.
    return AnadeSalvoExistente([&] { EscribeEstacionOAnio(BD, Tabla, CodProvincia, CodEstacion, NomEstacion, Anio); });
}

// One call empties one table, so removing a station's year completely takes a call for DATOS and
// another for ESTACIONANIO. ESTACIONES is not accepted, and the station itself stays.
void BorraDatosEstacionAnio(BDatos &BD, const QString &Tabla, const QString &CodEstacion, short Anio)
{
    QString tabla;
    if (Tabla.compare(QLatin1String("DATOS"), Qt::CaseInsensitive) == 0)
        tabla = QStringLiteral("DATOS");
    else if (Tabla.compare(QLatin1String("ESTACIONANIO"), Qt::CaseInsensitive) == 0)
        tabla = QStringLiteral("ESTACIONANIO");
    else
        throw ErrorBD(ErrorBD::TablaNoEncontrada,
                      QStringLiteral("No se encuentra la tabla de datos climáticos '%1'.").arg(Tabla));
    BDTablasClima(BD).Ejecutar(QStringLiteral("DELETE * FROM ") + tabla + QStringLiteral(" WHERE CODESTAC = ")
                               + TextoSQL(CodEstacion) + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(Anio)));
}
