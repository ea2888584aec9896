/*
 * Writes an Excel template of two sheets, agenda and enclosures, reads a filled one back and turns
 * its enclosures into parcels. LeeHojaPlantillaExcel loads sheet 1 and then sheet 2 into lists 1
 * and 2; CompruebaFilasPlantilla then marks faulty rows and groups the accepted enclosures in
 * ParcelasPlantilla and list 3, which share their keys. GeneraListaParcelas comes last and fills
 * the parcel rows from those groups. Problems are recorded on the row itself, as a mark, a text
 * and a "NO" in the column after it, and that "NO" keeps an enclosure out of its parcel.
 */
#include "plantillaotros.h"

#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/librocalculo.h"
#include "platform/librolectura.h"
#include "platform/mensajes.h"

#include <limits>

namespace {

// Columns copied as they stand from a sheet. The enclosures sheet has 15, but its last three are
// alternatives for the crop and end up in column 13.
constexpr int kColumnasLeidas = 13;

// Whole number of a code in the system's format; false when the text is not
// a number or the number lies outside the 16-bit range the tables use.
bool CodigoEntero(const QString &texto, short &valor)
{
    bool ok = false;
    const double n = NumeroDeTexto(texto, &ok);
    if (!ok)
        return false;
    // Negative numbers are refused too, so the codes accepted run from 0 to 32767. On false, valor
    // keeps what it had, so callers must test the result before using it.
    const long long e = EnteroPar(n);
    if (e < 0 || e > std::numeric_limits<short>::max())
        return false;
    valor = short(e);
    return true;
}

} // namespace

// Any Hoja other than 1 gets the enclosures title. The same text is written in the first cell and
// later searched for by exact equality, so changing it makes workbooks already filled in
// unreadable.
QString CabeceraPlantillaOtros(int Hoja)
{
    return Hoja == 1 ? QStringLiteral("Plantilla Agenda Parvel vers. 1.0.0")
                     : QStringLiteral("Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0");
}

// The position in the list is the column in the sheet, and the reading and checking code addresses
// columns by fixed numbers. Moving a title here means changing those numbers as well.
QStringList TitulosPlantillaOtros(int Hoja)
{
    if (Hoja == 1)
        return {QStringLiteral("Tipo ente"),       QStringLiteral("Tipo persona"),
                QStringLiteral("CIF/NIF"),         QStringLiteral("Nombre o Razón social"),
                QStringLiteral("Primer apellido"), QStringLiteral("Segundo apellido"),
                QStringLiteral("Domicilio"),       QStringLiteral("C. Postal"),
                QStringLiteral("Provincia"),       QStringLiteral("Municipio"),
                QStringLiteral("Teléfono"),        QStringLiteral("Móvil"),
                QStringLiteral("Fax")};
    return {QStringLiteral("CIF/NIF Productor"), QStringLiteral("Nº orden parcela"),
            QStringLiteral("Identificación"),    QStringLiteral("C. Provincia"),
            QStringLiteral("C. Municipio"),      QStringLiteral("Polígono"),
            QStringLiteral("Parcela"),           QStringLiteral("Recinto"),
            QStringLiteral("Subrecinto"),        QStringLiteral("Superficie (ha)"),
            QStringLiteral("Uso SIGPAC"),        QStringLiteral("NIF Serv. Técnico"),
            QStringLiteral("Cultivo"),           QStringLiteral("Cultivo"),
            QStringLiteral("Cultivo")};
}

bool EscribePlantillaOtros(const QString &Ruta, QString &Error)
{
    // Row 3: how each column is filled in.
    const QStringList ayudas[2] = {
        {QStringLiteral("P (productor), T (técnico) o A (aplicador)"), QStringLiteral("F (física) o J (jurídica)"),
         QStringLiteral("9 caracteres"), QString(), QString(), QString(), QString(), QString(),
         QStringLiteral("Código (número)"), QStringLiteral("Código (número)"), QString(), QString(), QString()},
        {QStringLiteral("CIF/NIF de un productor de la hoja Agenda"), QStringLiteral("Obligatorio"),
         QStringLiteral("Opcional"), QStringLiteral("Hasta 2 cifras"), QStringLiteral("Hasta 3 cifras"),
         QStringLiteral("Hasta 3 cifras"), QStringLiteral("Hasta 5 cifras"), QStringLiteral("Hasta 2 cifras"),
         QStringLiteral("Opcional, hasta 2 caracteres"), QStringLiteral("Hectáreas"),
         QStringLiteral("Dos letras"), QStringLiteral("Opcional: NIF de un técnico de la hoja Agenda"),
         QStringLiteral("Cultivo en una de las tres columnas"), QString(), QString()},
    };
    const QString nombres[2] = {QStringLiteral("Agenda"), QStringLiteral("Recintos")};
    LibroCalculo libro(Ruta);
    // Rows and columns count from 0 when writing and from 1 when reading. Title, headings and help
    // take rows 0, 1 and 2, which is why LeeHojaPlantillaExcel starts its data three rows below
    // the title.
    for (int h = 1; h <= 2; ++h) {
        libro.NuevaHoja(nombres[h - 1]);
        libro.Texto(0, 0, CabeceraPlantillaOtros(h));
        const QStringList titulos = TitulosPlantillaOtros(h);
        for (int c = 0; c < titulos.size(); ++c) {
            libro.Texto(1, c, titulos.at(c));
            if (!ayudas[h - 1].value(c).isEmpty())
                libro.Texto(2, c, ayudas[h - 1].at(c));
        }
    }
    return libro.Cierra(Error);
}

// Columns count from 1, and numbers below that are ignored. The row grows with empty columns as
// needed: setting column 16 on a row of 13 adds three and fills the last.
void FilaPlantilla::FijaColumna(int n, const QString &texto)
{
    if (n < 1)
        return;
    while (Columnas.size() < n)
        Columnas << QString();
    Columnas[n - 1] = texto;
}

// Returns -1 and leaves the list untouched when the key is taken. The index stores positions,
// which stay valid because rows are only appended or cleared together; removing or sorting rows
// would require rebuilding it.
short ListaPlantilla::AgregaFilaLista(const QString &Clave, const QString &Texto)
{
    if (m_indice.contains(Clave))
        return -1;
    m_indice.insert(Clave, int(m_filas.size()));
    m_filas.append(FilaPlantilla{Clave, Texto, QString(), {}});
    return 1;
}

void ListaPlantilla::clear()
{
    m_filas.clear();
    m_indice.clear();
}

// Two enclosures are the same when their codes match, whatever their surface or crop. The first
// one stays and a repeat adds nothing, so its surface is not summed twice.
bool clRecintosPA::AgregaRecinto(const clRecinto &Recinto)
{
    const QString codigo = Recinto.CodigoRecinto();
    for (const clRecinto &r : oRecintos)
        if (r.CodigoRecinto() == codigo)
            return false;
    oRecintos << Recinto;
    return true;
}

// Derives the parcel's values from its enclosures. The code comes from the one with the largest
// SuperfPI, while the name and the crop come from the last enclosure that has them.
void clRecintosPA::GeneraValoresParcela(const QString &Productor, const QString &NoOrden)
{
    SupTotalP = 0;
    SupCultP = 0;
    double mayor = 0;
    for (const clRecinto &r : oRecintos) {
        SupCultP += r.SuperfPI;
        // Strictly greater, so on a tie the first enclosure keeps the code. With surfaces 0.5, 1.2
        // and 1.2 the second one gives it; if none is above 0, CodParcT is not set here.
        if (r.SuperfPI > mayor) {
            CodParcT = r.CodigoRecinto();
            mayor = r.SuperfPI;
        }
        SupTotalP += r.SuperfT;
        if (!r.NombParc.isEmpty())
            IDparc = r.NombParc;
        if (!r.CultivoR.isEmpty())
            CultivoP = r.CultivoR;
    }
    // With no name given, one is built from producer and order number, cut to 19 characters: order
    // "12" leaves 16 for the producer, plus the dash and 2 digits. An order number longer than 18
    // characters drops the producer and is not cut.
    if (IDparc.isEmpty() && !Productor.isEmpty() && !NoOrden.isEmpty())
        IDparc = Productor.left(std::max<qsizetype>(0, 18 - NoOrden.size())) + QLatin1Char('-') + NoOrden;
}

ModeloPlantillaOtros::ModeloPlantillaOtros() = default;
ModeloPlantillaOtros::~ModeloPlantillaOtros() = default;

// A recognised type with a 9-character CIF/NIF gives a key that identifies the entity: "P" and
// "12345678Z" give "k312345678Z". Otherwise the key is the row, such as "k15", so incomplete rows
// do not clash with each other.
QString ModeloPlantillaOtros::ClaveFilaAgenda(const QString &Tipo, const QString &CifNif, const QString &Fila)
{
    const short t = TipoEnteAgenda(Tipo);
    if (t != 0 && CifNif.size() == 9)
        return QStringLiteral("k") + QString::number(t) + CifNif;
    return QStringLiteral("k") + Fila;
}

// Only the first letter counts, in either case, so "p" and "Productor" both give 3. NombreEnteHoja
// relies on this when it passes whole words. 0 means not recognised.
short ModeloPlantillaOtros::TipoEnteAgenda(const QString &Texto)
{
    const QString c = Texto.left(1).toUpper();
    if (c == QLatin1String("P"))
        return 3;
    if (c == QLatin1String("T"))
        return 2;
    return c == QLatin1String("A") ? 9 : 0;
}

QString ModeloPlantillaOtros::LetraTipoPersona(const QString &Texto)
{
    const QString c = Texto.left(1).toUpper();
    return c == QLatin1String("J") || c == QLatin1String("F") ? c : QString();
}

// Fills list n from its sheet. Returns 0, with the list already emptied, when the workbook or the
// title is not found; returns 1 otherwise, even if there are no data rows.
short ModeloPlantillaOtros::LeeHojaPlantillaExcel(const QString &Ruta, short n)
{
    ListaPlantilla &lista = Lista(n);
    lista.clear();
    // Sheet 1 opens the file afresh; a later sheet of the same file reads
    // what that opening found.
    if (n == 1 || Ruta != m_rutaLibro) {
        QString error;
        // Stored before opening, so after a failure a request for sheet 2 of the same path skips
        // the opening and ends at the null check below without a second message.
        m_rutaLibro = Ruta;
        m_libro = LibroLectura::Abre(Ruta, &error);
        if (!m_libro) {
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
            return 0;
        }
    }
    if (!m_libro)
        return 0;
    // The sheet whose column A holds the title near its top: a hidden sheet
    // of lists or a sheet of instructions may come first.
    const QString cabecera = CabeceraPlantillaOtros(n);
    int h = 1, titulo = 1;
    if (!m_libro->BuscaTitulo([&](const QString &t) { return t == cabecera; }, LibroLectura::FilasTitulo, h, titulo)) {
        Mensajes::MsgBox(QStringLiteral("La cabecera de la plantilla Excel no coincide con la original\r\nSe ha "
                                        "buscado «%1» en %2.")
                             .arg(cabecera, m_libro->CeldasTitulo(LibroLectura::FilasTitulo)),
                         Mensajes::vbExclamation);
        return 0;
    }
    const LibroLectura &l = *m_libro;
    m_sinValor[n - 1].clear();
    // Reading stops at the first row whose column A is blank. A formula there without a stored
    // value does not count as blank, so the rows below it are still read.
    for (int r = titulo + 3; !l.Texto(h, r, 1).trimmed().isEmpty() || l.FormulaSinValor(h, r, 1); ++r) {
        const QString fila = QString::number(r);
        QString clave = n == 1 ? ClaveFilaAgenda(l.Texto(h, r, 1), l.Texto(h, r, 3), fila) : QStringLiteral("k") + fila;
        QString repetida;
        // Only the agenda can repeat a key, since enclosure keys are row numbers. The repeated row
        // is added again under its row key, and the first one remains the row that lookups by
        // entity find.
        if (lista.AgregaFilaLista(clave, QStringLiteral("Fila ") + fila) != 1) {
            // A repeated entity is listed with its reason, not dropped.
            repetida = lista[lista.Busca(clave)].Texto;
            clave = QStringLiteral("k") + fila;
            if (lista.AgregaFilaLista(clave, QStringLiteral("Fila ") + fila) != 1)
                continue;
        }
        const int i = lista.Busca(clave);
        for (int c = 1; c <= kColumnasLeidas; ++c) {
            const QString t = l.Texto(h, r, c).trimmed();
            if (!t.isEmpty())
                lista[i].FijaColumna(c, t);
        }
        // A formula whose value the file does not hold refuses the row when
        // it is checked, whatever else the row lacks.
        if (const int c = l.ColumnaSinValor(h, r, 1, n == 2 ? 15 : kColumnasLeidas))
            m_sinValor[n - 1].insert(i, LibroLectura::AvisoFormulaSinValor(r, c));
        // The three crop columns merge into column 13, and the last one filled wins: with 13 empty
        // and "Olivo" in 14, column 13 becomes "Olivo".
        if (n == 2)
            for (int c = 13; c <= 15; ++c) {
                const QString t = l.Texto(h, r, c).trimmed();
                if (!t.isEmpty())
                    lista[i].FijaColumna(13, t);
            }
        if (!repetida.isEmpty())
            MarcaIncidencia(n, i, QStringLiteral("k3"), ColIncidencia[0],
                            QStringLiteral("Tipo ente y CIF/NIF repetidos (como en la ") + repetida.toLower()
                                + QLatin1Char(')'));
    }
    return 1;
}

// A later call replaces the mark and text of an earlier one, but the "NO" written for "k3" stays.
// A row marked "k3" and then "k2" is therefore still refused, and it is the "NO", not Marca, that
// tells so.
void ModeloPlantillaOtros::MarcaIncidencia(int n, int Fila, const QString &Marca, int Columna, const QString &Texto)
{
    FilaPlantilla &f = Lista(n)[Fila];
    f.Marca = Marca;
    f.FijaColumna(Columna, Texto);
    if (Marca == QLatin1String("k3"))
        f.FijaColumna(Columna + 1, QStringLiteral("NO"));
}

// Finds an entity of the agenda by type and CIF/NIF and joins its name and surnames. Empty means
// not found, and also an entity without any name. The row "0" passed gives the key "k0" for a
// malformed CIF/NIF, which no data row has.
QString ModeloPlantillaOtros::NombreEnteHoja(const QString &TipoPalabra, const QString &CifNif) const
{
    const ListaPlantilla &agenda = Lista(1);
    const int i = agenda.Busca(ClaveFilaAgenda(TipoPalabra, CifNif, QStringLiteral("0")));
    if (i < 0)
        return QString();
    const FilaPlantilla &f = agenda[i];
    return (f.Columna(4) + QLatin1Char(' ') + f.Columna(5) + QLatin1Char(' ') + f.Columna(6)).trimmed();
}

// Both names come out empty unless found. The municipality is looked up within its province, so an
// unreadable province code leaves both empty. Codes are padded first: 4 and 13 become "04" and
// "013".
void ModeloPlantillaOtros::NombresProvinciaMunicipio(const QString &Provincia, const QString &Municipio,
                                                     QString &NomProvincia, QString &NomMunicipio)
{
    NomProvincia.clear();
    NomMunicipio.clear();
    short prov = 0, mun = 0;
    if (!CodigoEntero(Provincia, prov))
        return;
    const QString codProv = RellenaCeros(prov, 2);
    NomProvincia = NombreProvincia(codProv);
    if (CodigoEntero(Municipio, mun))
        NomMunicipio = NombreTermino(codProv, RellenaCeros(mun, 3));
}

// Checks the fields of an enclosure and writes the padded codes back into Recinto. Returns its
// code, or an empty string with the reason in Mensaje; Recinto may then be partly padded.
QString ModeloPlantillaOtros::CompruebaRecinto(clRecinto &Recinto, QString &Mensaje)
{
    struct Campo {
        const char *nombre;
        short limite;
    };
    static const Campo campos[6] = {{"Cód. Provincia", 2}, {"Cód. Municipio", 3}, {"Polígono", 3},
                                    {"Parcela", 5},        {"Recinto", 2},        {"Subrecinto", 2}};
    for (int n = 1; n <= 6; ++n) {
        const QString nombre = QString::fromUtf8(campos[n - 1].nombre);
        const short limite = campos[n - 1].limite;
        const QString valor = Recinto.DatoRecinto(n);
        if (valor.size() > limite) {
            Mensaje = QStringLiteral("el ") + nombre + QStringLiteral(" debe tener como máximo ")
                      + QString::number(limite) + QStringLiteral(" caracteres.");
            return QString();
        }
        // The sub-enclosure is optional and may hold letters, so only its length is checked.
        if (n > 5)
            continue;
        bool ok = false;
        const double numero = NumeroDeTexto(valor, &ok);
        if (!ok) {
            Mensaje = nombre + QStringLiteral(" no válido");
            return QString();
        }
        // At most 5 characters: the value fits a 16-bit number whenever it
        // is shorter than 5.
        if (valor.size() < 5)
            Recinto.SetDatoRecinto(n, RellenaCeros(short(EnteroPar(numero)), limite));
    }
    // Tested after the loop, once the codes have their full width.
    if (Recinto.NomProvin().isEmpty()) {
        Mensaje = QStringLiteral("Cód. Provincia no válido");
        return QString();
    }
    if (Recinto.NomTermin().isEmpty()) {
        Mensaje = QStringLiteral("Cód. Municipio no válido");
        return QString();
    }
    return Recinto.CodigoRecinto();
}

void ModeloPlantillaOtros::compruebaAgenda()
{
    ListaPlantilla &agenda = Lista(1);
    const int col = ColIncidencia[0];
    for (int i = 0; i < agenda.size(); ++i) {
        // A copy, because the row in the list is changed below while the checks still need the
        // values as read.
        const FilaPlantilla f = agenda[i];
        const QString letra = LetraTipoPersona(f.Columna(2));
        const QString cif = f.Columna(3);
        QString error;
        // The chain keeps the first problem found. Its order matters: the length is settled before
        // the tests that index the ninth character. Only the shape is checked, "12345678Z" for a
        // person and "B12345678" for a company, not the control character.
        if (TipoEnteAgenda(f.Columna(1)) == 0) {
            error = QStringLiteral("Falta o no se reconoce el tipo ente ") + f.Columna(1);
        } else if (letra.isEmpty()) {
            error = QStringLiteral("Falta o no se reconoce el tipo persona ") + f.Columna(2);
        } else if (cif.isEmpty()) {
            error = QStringLiteral("Falta el CIF/NIF");
        } else if (cif.size() != 9) {
            error = QStringLiteral("El CIF/NIF ha de ser de 9 dígitos");
        } else if (letra == QLatin1String("F") && (cif.at(8).isDigit() || !EsNumerico(cif.left(8)))) {
            error = QStringLiteral("NIF no válido");
        } else if (letra == QLatin1String("J") && (cif.at(0).isDigit() || !EsNumerico(cif.right(8)))) {
            error = QStringLiteral("CIF no válido");
        }
        if (m_sinValor[0].contains(i))
            error = m_sinValor[0].value(i);
        if (!error.isEmpty())
            MarcaIncidencia(1, i, QStringLiteral("k3"), col, error);
        QString provincia, municipio;
        NombresProvinciaMunicipio(f.Columna(9), f.Columna(10), provincia, municipio);
        // Names replace the codes in columns 9 and 10, on refused rows too. The codes are then
        // gone, so this check has to run once for each reading of the sheet.
        agenda[i].FijaColumna(9, provincia);
        agenda[i].FijaColumna(10, municipio);
    }
}

// Unlike the agenda check, this one goes on after a problem, so a row with several shows the text
// of the last. The row joins its parcel only if none of them refused it.
void ModeloPlantillaOtros::compruebaRecintos()
{
    ListaPlantilla &recintos = Lista(2);
    const int col = ColIncidencia[1];
    const QString k3 = QStringLiteral("k3");
    for (int i = 0; i < recintos.size(); ++i) {
        const FilaPlantilla f = recintos[i];
        const QString productor = NombreEnteHoja(QStringLiteral("Productor"), f.Columna(1));
        if (productor.isEmpty())
            MarcaIncidencia(2, i, k3, col, QStringLiteral("No se encuentra correspondencia para el CIF/NIF del Productor"));
        QString tecnico;
        if (!f.Columna(12).isEmpty()) {
            tecnico = NombreEnteHoja(QStringLiteral("Técnico"), f.Columna(12));
            if (tecnico.isEmpty())
                MarcaIncidencia(2, i, k3, col, QStringLiteral("No se encuentra correspondencia para el CIF/NIF del Técnico"));
        }
        clRecinto r;
        // Columns 4 to 9 are the six code fields in order. Column 10 is the surface, so the SIGPAC
        // use, field 7, comes from column 11.
        for (int n = 1; n <= 6; ++n)
            r.SetDatoRecinto(n, f.Columna(n + 3));
        r.SetDatoRecinto(7, f.Columna(11));
        bool ok = false;
        const double superficie = NumeroDeTexto(f.Columna(10), &ok);
        if (ok)
            r.SuperfPI = superficie;
        else
            MarcaIncidencia(2, i, k3, col, QStringLiteral("No se ha indicado superficie recinto"));
        r.NombParc = f.Columna(3);
        QString mensaje;
        const QString codigo = CompruebaRecinto(r, mensaje);
        if (!codigo.isEmpty())
            recintos[i].FijaColumna(16, codigo);
        else
            MarcaIncidencia(2, i, k3, col, mensaje);
        // A missing crop only warns: the enclosure still joins its parcel, which can take the crop
        // from another of its enclosures.
        if (!f.Columna(13).isEmpty())
            r.CultivoR = f.Columna(13);
        else
            MarcaIncidencia(2, i, QStringLiteral("k2"), col, QStringLiteral("No se ha indicado cultivo"));
        if (f.Columna(2).isEmpty())
            MarcaIncidencia(2, i, k3, col, QStringLiteral("Falta nº de orden de la parcela"));
        // Comes after the other checks so that its text is the one shown.
        if (m_sinValor[1].contains(i))
            MarcaIncidencia(2, i, k3, col, m_sinValor[1].value(i));
        // Reads the list and not the copy f, since the "NO" was written to the list during these
        // checks.
        if (recintos[i].Columna(col + 1).isEmpty())
            AgregaRecintoAParcela(r, f.Columna(1), productor, f.Columna(2), tecnico,
                                  tecnico.isEmpty() ? QString() : f.Columna(12));
    }
}

void ModeloPlantillaOtros::CompruebaFilasPlantilla()
{
    compruebaAgenda();
    // List 3 and ParcelasPlantilla are emptied together, because compruebaRecintos adds to both
    // and would otherwise mix in parcels from an earlier check.
    Lista(3).clear();
    ParcelasPlantilla.clear();
    compruebaRecintos();
}

void ModeloPlantillaOtros::AgregaRecintoAParcela(const clRecinto &Recinto, const QString &CifNifProductor,
                                                 const QString &Productor, const QString &NoOrden,
                                                 const QString &Tecnico, const QString &NifTecnico)
{
    // Producer and order number identify the parcel: "12345678Z" and "7" give "k12345678Z7". The
    // CIF/NIF was found in the agenda, so it has 9 characters and the two parts cannot be
    // confused.
    const QString clave = QStringLiteral("k") + CifNifProductor + NoOrden;
    ListaPlantilla &parcelas = Lista(3);
    // For the second and later enclosures the key is already there and the call changes nothing;
    // the row found next is the one the first enclosure created.
    parcelas.AgregaFilaLista(clave, Productor);
    FilaPlantilla &f = parcelas[parcelas.Busca(clave)];
    f.FijaColumna(1, CifNifProductor);
    f.FijaColumna(2, NoOrden);
    // An enclosure without a technician leaves the one already set; if several name one, the last
    // stays.
    if (!Tecnico.isEmpty()) {
        f.FijaColumna(6, Tecnico);
        f.FijaColumna(7, NifTecnico);
    }
    ParcelasPlantilla[clave].AgregaRecinto(Recinto);
}

// Needs CompruebaFilasPlantilla to have run, as it only completes the parcels gathered there. A
// parcel lacking both crop and code shows the second message.
void ModeloPlantillaOtros::GeneraListaParcelas()
{
    ListaPlantilla &parcelas = Lista(3);
    const int col = ColIncidencia[2];
    for (int i = 0; i < parcelas.size(); ++i) {
        clRecintosPA &p = ParcelasPlantilla[parcelas[i].Clave];
        p.GeneraValoresParcela(parcelas[i].Texto, parcelas[i].Columna(2));
        parcelas[i].FijaColumna(3, p.IDparc);
        parcelas[i].FijaColumna(4, p.CodParcT);
        parcelas[i].FijaColumna(5, TextoNumero(p.SupCultP));
        if (!p.CultivoP.isEmpty())
            parcelas[i].FijaColumna(8, p.CultivoP);
        else
            MarcaIncidencia(3, i, QStringLiteral("k3"), col,
                            QStringLiteral("No se ha indicado el CULTIVO a ningún recinto de esta parcela"));
        // Without a surface no enclosure gives the parcel its code.
        if (p.CodParcT.isEmpty())
            MarcaIncidencia(3, i, QStringLiteral("k3"), col,
                            QStringLiteral("Ningún recinto de esta parcela tiene superficie: no tiene código"));
    }
}
