#include "lecturaweb.h"

#include "plantillaweb.h"
#include "rellenacodigo.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/clenteagenda.h"
#include "model/clrecinto.h"
#include "platform/librolectura.h"
#include "platform/mensajes.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

using namespace Globales;

namespace {

QString cultivoApp(const QString &campo, const QString &valor, const QString &resultado)
{
    if (valor.isEmpty())
        return {};
    return LeeValorTabla(BDCmn, QStringLiteral("Z_zCULTIVOS"), campo, valor, QString(), QString(), 0, resultado);
}

// CODPARVEL as a number; -1 when the text is not one.
int numeroCultivo(const QString &codParvel)
{
    bool ok = false;
    const int n = codParvel.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString nombreVariedad(const QString &cultivo, const QString &variedad)
{
    if (cultivo.isEmpty() || variedad.isEmpty())
        return {};
    return LeeValorTabla(BDCmn, QStringLiteral("zVARIEDADES"), QStringLiteral("CODPRODUCTO"), cultivo,
                         QStringLiteral("CodVariedad"), variedad, 0, QStringLiteral("Variedad"));
}

bool metrosCuadrados()
{
    return UnidadSuperficie == QStringLiteral("m²");
}

} // namespace

void ElementoWeb::Pon(int n, const QString &valor)
{
    if (n >= Columnas.size())
        Columnas.resize(n + 1);
    Columnas[n] = valor;
}

ElementoWeb *ListaWeb::Agrega(const QString &Clave, const QString &Texto, int Columnas)
{
    if (m_indice.contains(Clave))
        return nullptr;
    ElementoWeb e;
    e.Clave = Clave;
    e.Columnas.resize(Columnas);
    e.Columnas[0] = Texto;
    m_indice.insert(Clave, m_items.size());
    m_items << e;
    return &m_items.last();
}

ElementoWeb *ListaWeb::Busca(const QString &Clave)
{
    const auto i = m_indice.constFind(Clave);
    return i == m_indice.constEnd() ? nullptr : &m_items[*i];
}

const ElementoWeb *ListaWeb::Busca(const QString &Clave) const
{
    const auto i = m_indice.constFind(Clave);
    return i == m_indice.constEnd() ? nullptr : &m_items[*i];
}

void ListaWeb::Limpia()
{
    m_items.clear();
    m_indice.clear();
}

void ListaWeb::OrdenaPorTexto()
{
    QCollator orden(QLocale(QLocale::Spanish, QLocale::Spain));
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_items.begin(), m_items.end(), [&](const ElementoWeb &a, const ElementoWeb &b) {
        return orden.compare(a.Col(0), b.Col(0)) < 0;
    });
    m_indice.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_indice.insert(m_items[i].Clave, i);
}

void LecturaWeb::rechaza(int plantilla, int fila, const QString &dato, const QString &problema)
{
    Incidencias.Agrega(QString(), plantilla, fila, dato, problema, MarcaIncidencia::Error);
}

bool LecturaWeb::abrePlantilla(PlantillaWeb &p, const QString &Ruta, const QString &titulo, int largo,
                               const QStringList &versiones, const QString &codigoTitulo)
{
    QString error;
    if (!p.Abre(Ruta, PlantillaWeb::EsLibro(Ruta), error)) {
        Mensajes::MsgBox(error, Mensajes::vbCritical, QStringLiteral(" "));
        return false;
    }
    QString buscado;
    if (!p.BuscaTitulo(titulo.left(largo), buscado)) {
        Mensajes::MsgBox(LeeLiteral(codigoTitulo) + QStringLiteral("\r\n") + buscado, Mensajes::vbExclamation);
        return false;
    }
    if (!versiones.contains(p.Version())) {
        Mensajes::MsgBox(QStringLiteral("Versión no válida"), Mensajes::vbExclamation);
        return false;
    }
    return true;
}

void LecturaWeb::leeCabecera(const PlantillaWeb &p, const QString &Ruta)
{
    m_camposCabecera = 0;
    m_comaSeparadora = false;
    if (PlantillaWeb::EsLibro(Ruta))
        return;
    m_comaSeparadora = p.Separador() == QLatin1String("COMA");
    QStringList campos;
    if (p.Fila(p.PrimeraFila() - 1, PlantillaWeb::Parcelas(), campos))
        m_camposCabecera = int(campos.size());
}

// A text row with fewer fields than its headings lost one on the way, and
// every later field would be read in the wrong column; one with more, in a
// ","-separated file, mostly holds a decimal comma without quotes.
bool LecturaWeb::compruebaLargo(int plantilla, int Fila, const QStringList &campos, int minimo)
{
    const QString dato = plantilla == 1 ? QStringLiteral("Productor") : QStringLiteral("Recinto");
    if (campos.size() < minimo) {
        rechaza(plantilla, Fila, dato, QStringLiteral("Faltan datos"));
        return false;
    }
    if (m_camposCabecera < minimo)
        return true;
    if (campos.size() < m_camposCabecera) {
        rechaza(plantilla, Fila, dato,
                QStringLiteral("Faltan datos: la fila tiene %1 campos y la cabecera %2").arg(campos.size()).arg(m_camposCabecera));
        return false;
    }
    if (campos.size() > m_camposCabecera && m_comaSeparadora) {
        rechaza(plantilla, Fila, dato,
                QStringLiteral("La fila tiene %1 campos y la cabecera %2: en un fichero separado por comas los "
                               "decimales se escriben con punto o entre comillas")
                    .arg(campos.size())
                    .arg(m_camposCabecera));
        return false;
    }
    return true;
}

// A row with a formula whose value the workbook does not hold would be read
// with that cell empty: it is refused, naming the cell.
bool LecturaWeb::compruebaFormulas(int plantilla, const PlantillaWeb &p, int Fila)
{
    const QString celda =
        p.CeldaSinValor(Fila, plantilla == 1 ? PlantillaWeb::Productores() : PlantillaWeb::Parcelas());
    if (celda.isEmpty())
        return true;
    rechaza(plantilla, Fila, QStringLiteral("Celda ") + celda, LibroLectura::TextoFormulaSinValor());
    return false;
}

// The reading ends at the first blank row; rows with data below it are
// not read, and the incidence list says so.
void LecturaWeb::avisaFilasSinLeer(const PlantillaWeb &p, int blanca, int plantilla, int columnas)
{
    PlantillaWeb::Formato todas;
    todas.Columnas = columnas;
    for (int c = 1; c <= columnas; ++c)
        todas.ColumnasPrueba << c;
    QString linea;
    for (int fila = blanca + 1; fila <= p.Filas(); ++fila) {
        if (p.Linea(fila, todas, linea) && !linea.trimmed().isEmpty()
            && linea.count(QLatin1Char(',')) < linea.trimmed().size()) {
            Incidencias.Agrega(QString(), plantilla, blanca,
                               QStringLiteral("Fila en blanco"),
                               QStringLiteral("No se leen las filas siguientes (hay datos en la fila ")
                                   + QString::number(fila) + QLatin1Char(')'),
                               MarcaIncidencia::Error);
            ConIncidencias[plantilla - 1] = true;
            return;
        }
    }
}

// ---- Producers

QString LecturaWeb::reservaNombre(const QString &nombre)
{
    QString n = nombre;
    for (int i = 2; m_nombres.contains(n.toUpper()); ++i)
        n = nombre + QStringLiteral(" (") + QString::number(i) + QLatin1Char(')');
    m_nombres.insert(n.toUpper());
    return n;
}

short LecturaWeb::LeePlantillaProductores(const QString &Ruta)
{
    Incidencias.Limpia();
    Incidencias.LimpiaMensajes(1);
    Productores.Limpia();
    limpiaParcelas();
    PlantillaLeida[0] = PlantillaLeida[1] = false;
    ConIncidencias[0] = false;
    m_nombres.clear();

    PlantillaWeb p;
    if (!abrePlantilla(p, Ruta, QStringLiteral("PLANTILLA DE PRODUCTORES"), 24, {QStringLiteral("WEB 1.0.0")},
                       QStringLiteral("ImpZELTw03")))
        return 0;
    leeCabecera(p, Ruta);
    QStringList campos;
    int fila = p.PrimeraFila();
    for (; p.Fila(fila, PlantillaWeb::Productores(), campos); ++fila)
        if (!compruebaFormulas(1, p, fila) || CompruebaFilaProductor(fila, campos) == 0)
            ConIncidencias[0] = true;
    avisaFilasSinLeer(p, fila, 1, 11);
    if (Productores.isEmpty())
        return 0;
    if (ConIncidencias[0])
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ImpZELTw11")) + QStringLiteral("\r\n")
                         + LeeLiteral(QStringLiteral("ImpZELTw31")));
    Productores.OrdenaPorTexto();
    PlantillaLeida[0] = true;
    return 1;
}

short LecturaWeb::CompruebaFilaProductor(int Fila, const QString &Linea)
{
    return CompruebaFilaProductor(Fila, PlantillaWeb::Campos(Linea));
}

short LecturaWeb::CompruebaFilaProductor(int Fila, QStringList c)
{
    if (!compruebaLargo(1, Fila, c, 4))
        return 0;
    // Fields the line lacks read as empty, so that no item is half filled.
    while (c.size() < 11)
        c << QString();
    for (int i = 0; i < c.size(); ++i) {
        c[i] = c[i].trimmed();
        if (i >= 2 && i <= 5)
            c[i] = CorrigeUtf8(c[i]);
    }
    if (c[0].isEmpty() || c[1].isEmpty() || c[2].isEmpty()) {
        rechaza(1, Fila, QStringLiteral("Productor"), QStringLiteral("Falta Tipo Persona, Cif/Nif o Nombre"));
        return 0;
    }
    const QString tipo = c[0].toUpper();
    if (tipo != QLatin1String("F") && tipo != QLatin1String("J")) {
        rechaza(1, Fila, QStringLiteral("TIPO PERSONA"), QStringLiteral("No válido (debe ser F ó J)"));
        return 0;
    }
    if (ValidaCifNif(c[1], tipo, false) == 0) {
        rechaza(1, Fila, QStringLiteral("CIF/NIF Tipo Persona '") + tipo + QStringLiteral("': ") + c[1],
                QStringLiteral("No válido"));
        return 0;
    }
    QString nombre;
    if (tipo == QLatin1String("F")) {
        if (c[3].isEmpty()) {
            rechaza(1, Fila, QStringLiteral("1er Apellido Productor"), QStringLiteral("Falta"));
            return 0;
        }
        if (c[4].isEmpty())
            c[4] = QStringLiteral("-");
        nombre = c[2] + QLatin1Char(' ') + c[3] + QLatin1Char(' ') + c[4];
    } else {
        nombre = c[2];
    }
    nombre = reservaNombre(nombre);
    const QString clave = QStringLiteral("K") + c[1];
    ElementoWeb *e = Productores.Agrega(clave, nombre, kColsProductor);
    if (!e) {
        rechaza(1, Fila, QStringLiteral("CIF/NIF Productor"), QStringLiteral("Repetido"));
        return 0;
    }
    e->Pon(11, tipo);
    e->Pon(1, c[1]);
    bool marca = false;
    const QString prov = RellenaCodigo(c[7], 2);
    const QString nomProv = prov.isEmpty() ? QString() : NombreProvincia(prov);
    if (nomProv.isEmpty()) {
        Incidencias.Agrega(clave, 1, Fila, QStringLiteral("Código Provincia ") + prov, QStringLiteral("No se reconoce"),
                           MarcaIncidencia::Error);
        marca = true;
    } else {
        e->Pon(2, nomProv);
        const QString term = RellenaCodigo(c[8], 3);
        const QString nomTerm = term.isEmpty() ? QString() : NombreTermino(prov, term);
        if (nomTerm.isEmpty()) {
            Incidencias.Agrega(clave, 1, Fila, QStringLiteral("código Municipio ") + prov + QStringLiteral(" / ") + term,
                               QStringLiteral("No se reconoce"), MarcaIncidencia::Error);
            marca = true;
        } else {
            e->Pon(3, nomTerm);
        }
    }
    e->Pon(4, c[5]);
    e->Pon(10, c[6]);
    e->Pon(5, c[9]);
    e->Pon(6, c[10]);
    e->Pon(7, c[2]);
    e->Pon(8, c[3]);
    e->Pon(9, c[4]);
    if (marca)
        e->Icono = MarcaIncidencia::Error;
    return 1;
}

// ---- Parcels

void LecturaWeb::limpiaParcelas()
{
    Recintos.Limpia();
    Parcelas.Limpia();
    Servicios.Limpia();
    Incidencias.LimpiaMensajes(2);
}

short LecturaWeb::LeePlantillaParcelas(const QString &Ruta, BDatos &BD)
{
    Incidencias.Limpia();
    limpiaParcelas();
    PlantillaLeida[1] = false;
    RespuestaRepetidos = 0;
    ConIncidencias[1] = false;
    ServiciosOK = true;

    PlantillaWeb p;
    if (!abrePlantilla(p, Ruta, QStringLiteral("PLANTILLA DE PARCELAS"), 21,
                       {QStringLiteral("WEB 1.0.0"), QStringLiteral("WEB 1.1.0"), QStringLiteral("WEB 1.3.0")},
                       QStringLiteral("ImpZELTw04")))
        return 0;
    leeCabecera(p, Ruta);
    QStringList campos;
    int fila = p.PrimeraFila();
    for (; p.Fila(fila, PlantillaWeb::Parcelas(), campos); ++fila)
        if (!compruebaFormulas(2, p, fila) || CompruebaFilaRecinto(fila, campos, BD) == 0)
            ConIncidencias[1] = true;
    avisaFilasSinLeer(p, fila, 2, 22);
    RecuentaServicios();
    if (Recintos.isEmpty() || Parcelas.isEmpty())
        return 0;
    if (ConIncidencias[1]) {
        QString texto = LeeLiteral(QStringLiteral("ImpZELTw21"));
        if (Incidencias.PeorIcono() != MarcaIncidencia::Informacion)
            texto += QStringLiteral("\r") + LeeLiteral(QStringLiteral("ImpZELTw31"));
        Mensajes::MsgBox(texto);
    }
    Parcelas.OrdenaPorTexto();
    PlantillaLeida[1] = true;
    return 1;
}

bool LecturaWeb::compruebaCodigos(int Fila, QStringList &c, clRecinto &r)
{
    const auto rechazo = [&](const QString &dato, const QString &problema) {
        rechaza(2, Fila, dato, problema);
        return false;
    };
    r.SetDatoRecinto(1, RellenaCodigo(c[3], 2));
    if (r.NomProvin().isEmpty())
        return rechazo(QStringLiteral("código Provincia"), QStringLiteral("No se reconoce"));
    r.SetDatoRecinto(2, RellenaCodigo(c[4], 3));
    if (r.NomTermin().isEmpty())
        return rechazo(QStringLiteral("código Municipio ") + c[3] + QStringLiteral(" / ") + c[4],
                       QStringLiteral("No se reconoce"));
    const QString pol = QStringLiteral("Polígono-Parcela-Recinto");
    c[5] = RellenaCodigo(c[5], 3);
    if (c[5].size() > 3)
        return rechazo(pol, QStringLiteral("Polígono: más de 3 dígitos"));
    r.SetDatoRecinto(3, c[5]);
    c[6] = RellenaCodigo(c[6], 5);
    if (c[6].size() > 5)
        return rechazo(pol, QStringLiteral("Parcela: más de 5 dígitos"));
    r.SetDatoRecinto(4, c[6]);
    c[7] = RellenaCodigo(c[7], 2);
    if (c[7].size() > 2)
        return rechazo(pol, QStringLiteral("Recinto: más de 2 dígitos"));
    r.SetDatoRecinto(5, c[7]);
    QString sub = c[8];
    if (sub.size() > 2)
        sub = sub.left(2);
    else if (sub.size() == 1)
        sub = QLatin1Char('0') + sub;
    else if (sub.isEmpty())
        sub = QStringLiteral("00");
    c[8] = sub;
    r.SetDatoRecinto(6, sub);
    return true;
}

short LecturaWeb::CompruebaFilaRecinto(int Fila, const QString &Linea, BDatos &BD)
{
    return CompruebaFilaRecinto(Fila, PlantillaWeb::Campos(Linea), BD);
}

short LecturaWeb::CompruebaFilaRecinto(int Fila, QStringList c, BDatos &BD)
{
    // The vegetable crop reads its cycles up to field 20: a shorter row is
    // refused before anything of it is listed.
    const int minimo = NoCultivoActual == 10 ? 21 : 15;
    if (!compruebaLargo(2, Fila, c, minimo))
        return 0;
    // "2,5" without quotes in a ","-separated file: the surface "2" and the
    // unit "5", and every later field one column on.
    static const QRegularExpression cifras(QStringLiteral("^\\s*\\d+\\s*$"));
    if (m_comaSeparadora && cifras.match(c[9]).hasMatch() && cifras.match(c[10]).hasMatch()) {
        rechaza(2, Fila, QStringLiteral("Superficie ") + c[9].trimmed() + QLatin1Char(',') + c[10].trimmed(),
                QStringLiteral("Coma decimal sin comillas: en un fichero separado por comas los decimales se "
                               "escriben con punto o entre comillas"));
        return 0;
    }
    for (int i = 0; i < c.size(); ++i) {
        c[i] = c[i].trimmed();
        if (i == 2 || i >= 14)
            c[i] = CorrigeUtf8(c[i]);
    }
    c[0] = c[0].toUpper();
    if (ValidaCifNif(c[0], QString(), false) == 0) {
        rechaza(2, Fila, QStringLiteral("Cif/Nif Productor: ") + c[0], QStringLiteral("Falta o no válido"));
        return 0;
    }
    const ElementoWeb *productor = Productores.Busca(QStringLiteral("K") + c[0]);
    const QString nombreProd = productor ? productor->Col(0) : QString();
    if (nombreProd.isEmpty()) {
        rechaza(2, Fila, QStringLiteral("Cif/Nif Productor ") + c[0],
                QStringLiteral("No se encuentra en fichero Productores"));
        return 0;
    }
    clRecinto r;
    if (!compruebaCodigos(Fila, c, r))
        return 0;
    double superficie = ValorNumericoDoble(c[9], -1);
    if (!(superficie > 0)) {
        rechaza(2, Fila, QStringLiteral("Superficie"), QStringLiteral("Falta"));
        return 0;
    }
    const QString unidad = c[10].left(3).toUpper();
    if (unidad == QLatin1String("M2.") && !metrosCuadrados())
        superficie /= 10000;
    else if (unidad == QLatin1String("HAS") && metrosCuadrados())
        superficie *= 10000;
    r.SuperfPI = superficie;
    if (c[1].isEmpty()) {
        rechaza(2, Fila, QStringLiteral("Nº orden parcela"), QStringLiteral("Falta"));
        return 0;
    }
    r.NoOrdPar = c[1];
    r.NombParc = c[2].isEmpty() ? nombreProd.left(20) : c[2];

    const int cultivo = numeroCultivo(cultivoApp(QStringLiteral("CODZELT"), c[13], QStringLiteral("CODPARVEL")));
    if (cultivo != NoCultivoActual) {
        const QString clave = cultivo >= 0 && cultivo < NumCultivos ? ClavesCultivo[cultivo] : QString();
        const QString abierto =
            NoCultivoActual >= 0 && NoCultivoActual < NumCultivos ? TitulosCultivo[NoCultivoActual] : QString();
        rechaza(2, Fila, QStringLiteral("Cultivo ") + clave, QStringLiteral("solo se importa ") + abierto);
        return 0;
    }

    QString marca;
    const QString primerCodigo = r.CodigoRecinto();
    ElementoWeb *e = Recintos.Agrega(QStringLiteral("k") + primerCodigo, nombreProd, kColsRecinto);
    if (!e) {
        const ElementoWeb *otro = Recintos.Busca(QStringLiteral("k") + primerCodigo);
        const QString primero = QStringLiteral("Repetido en ") + (otro ? otro->Col(0) : QString());
        // The same row twice (a copy and paste): the enclosure is already in
        // its parcel, and would count its surface twice.
        if (otro && otro->Col(12) == c[0] && otro->Col(1) == c[1] && otro->Superficie == superficie) {
            Incidencias.Agrega(QString(), 2, Fila,
                               QStringLiteral("Recinto: ") + primerCodigo + QStringLiteral(" / ") + nombreProd,
                               QStringLiteral("Repetido en la fila anterior del mismo productor: se cuenta una vez"),
                               MarcaIncidencia::Informacion);
            return 0;
        }
        if (RespuestaRepetidos == 0) {
            const bool si = PreguntaRepetidos
                                ? PreguntaRepetidos()
                                : Mensajes::MsgBox(QStringLiteral("Se ha encontrado algún recinto repetido para dos "
                                                                  "productores\r¿Desea que automaticamente se utilice "
                                                                  "el subrecinto para evitar los recintos repetidos?"),
                                                   Mensajes::vbYesNo | Mensajes::vbQuestion, QStringLiteral(" "))
                                      == Mensajes::vbYes;
            RespuestaRepetidos = si ? 1 : 2;
        }
        if (RespuestaRepetidos == 1) {
            for (short s = 1; s <= 99 && !e; ++s) {
                r.SetDatoRecinto(6, RellenaCeros(s, 2));
                e = Recintos.Agrega(QStringLiteral("k") + r.CodigoRecinto(), nombreProd, kColsRecinto);
            }
            if (e) {
                Incidencias.Agrega(QString(), 2, Fila,
                                   QStringLiteral("ARREGLADO Recinto: ") + primerCodigo + QStringLiteral(" : ")
                                       + nombreProd + QStringLiteral(" cambia subrecinto a: ") + r.DatoRecinto(6),
                                   primero, MarcaIncidencia::Informacion);
                marca = MarcaIncidencia::Informacion;
            }
        }
        if (!e) {
            rechaza(2, Fila, QStringLiteral("Recinto: ") + r.CodigoRecinto() + QStringLiteral(" / ") + nombreProd,
                    primero);
            return 0;
        }
    }
    e->Superficie = superficie;
    e->Pon(3, r.NomProvin());
    e->Pon(4, r.NomTermin());
    e->Pon(5, r.PolParcRecinto());
    e->Pon(6, r.DatoRecinto(6));
    e->Pon(12, c[0]);
    e->Pon(13, r.CodigoRecinto());
    e->Pon(7, TextoNumero(superficie));
    e->Pon(1, c[1]);
    e->Pon(2, r.NombParc);

    const QString nif = c[12].toUpper();
    const QString claveEnclosure = e->Clave;
    if (ValidaCifNif(nif, QStringLiteral("F"), false) != 0) {
        agregaServicio(nif, BD);
        e = Recintos.Busca(claveEnclosure);
        const ElementoWeb *s = Servicios.Busca(QStringLiteral("K") + nif);
        e->Pon(8, s ? s->Col(0) : QString());
        e->Pon(11, QStringLiteral("K") + nif);
    } else {
        Incidencias.Agrega(claveEnclosure, 2, Fila, QStringLiteral("Nif Servicio técnico"),
                           QStringLiteral("Falta o No válido"), MarcaIncidencia::Error);
        marca = MarcaIncidencia::Error;
    }
    if (c.size() >= 22)
        e->Pon(9, c[21]);
    e->Pon(10, cultivoApp(QStringLiteral("CODZELT"), c[13], QStringLiteral("CULTIVO")));
    if (cultivo != 10) {
        e->Pon(17, nombreVariedad(c[13], c[14]));
    } else {
        for (int j = 0; j < 3; ++j) {
            e->Pon(14 + j, cultivoApp(QStringLiteral("CODZELT"), c[15 + 2 * j], QStringLiteral("CULTIVO")));
            e->Pon(17 + j, nombreVariedad(c[15 + 2 * j], c[16 + 2 * j]));
        }
    }
    if (marca != MarcaIncidencia::Error) {
        const QString claveParcela = QStringLiteral("K") + c[0] + c[1];
        if (!agregaParcela(c[0], claveParcela, *e, r)) {
            ElementoWeb *p = Parcelas.Busca(claveParcela);
            if (p) {
                if (superficie > p->Superficie)
                    p->Pon(5, r.CodParaParcT());
                p->Superficie += superficie;
                p->Pon(6, TextoNumero(p->Superficie));
            }
        }
    }
    if (!marca.isEmpty()) {
        e->Icono = marca;
        return 0;
    }
    return 1;
}

bool LecturaWeb::agregaParcela(const QString &CifNif, const QString &Clave, const ElementoWeb &recinto,
                               const clRecinto &r)
{
    ElementoWeb *p = Parcelas.Agrega(Clave, recinto.Col(0), kColsParcela);
    if (!p)
        return false;
    const std::pair<int, int> copia[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 7}, {7, 8},
                                         {8, 9}, {9, 10}, {10, 11}, {16, 17}};
    for (const auto &[a, de] : copia)
        p->Pon(a, recinto.Col(de));
    p->Superficie = recinto.Superficie;
    p->Pon(5, r.CodParaParcT());
    p->Pon(11, CifNif);
    const int n = numeroCultivo(cultivoApp(QStringLiteral("CULTIVO"), recinto.Col(10), QStringLiteral("CODPARVEL")));
    if (n >= 0) {
        p->Imagen = n + 1;
        if (n == NoCultivoActual)
            p->Pon(12, QStringLiteral("S"));
    }
    if (n == 10)
        for (int j = 0; j < 3; ++j)
            p->Pon(13 + j, recinto.Col(14 + j).trimmed());
    return true;
}

namespace {

// An enclosure as a parcel's list shows it.
ElementoWeb filaRecintoDeParcela(const ElementoWeb &e)
{
    ElementoWeb f;
    f.Clave = e.Clave;
    f.Superficie = e.Superficie;
    f.Columnas = {e.Col(3), e.Col(4), e.Col(13), e.Col(6), e.Col(7), e.Col(5).mid(10)};
    return f;
}

// The order number and producer that join an enclosure to its parcel.
QString claveRecintoDeParcela(const QString &orden, const QString &productor)
{
    return orden + QChar(0x1f) + productor;
}

} // namespace

QList<ElementoWeb> LecturaWeb::RecintosDeParcela(const ElementoWeb &Parcela) const
{
    QList<ElementoWeb> r;
    for (const ElementoWeb &e : Recintos.Elementos()) {
        if (e.Icono == MarcaIncidencia::Error || e.Col(1) != Parcela.Col(1) || e.Col(12) != Parcela.Col(11))
            continue;
        r << filaRecintoDeParcela(e);
    }
    return r;
}

QList<QList<ElementoWeb>> LecturaWeb::RecintosDeParcelas() const
{
    QHash<QString, QList<ElementoWeb>> porParcela;
    for (const ElementoWeb &e : Recintos.Elementos())
        if (e.Icono != MarcaIncidencia::Error)
            porParcela[claveRecintoDeParcela(e.Col(1), e.Col(12))] << filaRecintoDeParcela(e);
    QList<QList<ElementoWeb>> r;
    r.reserve(Parcelas.size());
    for (const ElementoWeb &p : Parcelas.Elementos())
        r << porParcela.value(claveRecintoDeParcela(p.Col(1), p.Col(11)));
    return r;
}

// ---- Technical services

void LecturaWeb::rellenaServicio(const clEnteAgenda &e, ElementoWeb &item)
{
    item.Pon(0, e.NombreEnte);
    const int datos[] = {4, 17, 18, 16, 1, 2, 3};
    for (int i = 0; i < 7; ++i)
        item.Pon(i + 1, e.DatoAgenda(datos[i]));
}

void LecturaWeb::agregaServicio(const QString &Nif, BDatos &BD)
{
    const QString clave = QStringLiteral("K") + Nif;
    ElementoWeb *s = Servicios.Agrega(clave, QStringLiteral("Técnico ") + QString::number(Servicios.size() + 1),
                                      kColsServicio);
    if (!s)
        return;
    clEnteAgenda e;
    if (!e.LeeEnteAgenda(BD, QStringLiteral("DATO4"), Nif, 2).isEmpty()) {
        rellenaServicio(e, *s);
    } else {
        s->Pon(1, Nif);
        s->Icono = MarcaIncidencia::Aviso;
        ServiciosOK = false;
    }
}

bool LecturaWeb::TecnicoCreado(const QString &Clave, BDatos &BD)
{
    ElementoWeb *s = Servicios.Busca(Clave);
    bool hallado = false;
    if (s && s->Icono == MarcaIncidencia::Aviso) {
        clEnteAgenda e;
        if (!e.LeeEnteAgenda(BD, QStringLiteral("DATO4"), s->Col(1), 2).isEmpty()) {
            rellenaServicio(e, *s);
            s->Icono = MarcaIncidencia::Informacion;
            const QString nombre = e.ApellsNombre();
            for (ElementoWeb &r : Recintos.Elementos())
                if (r.Col(11) == Clave)
                    r.Pon(8, nombre);
            for (ElementoWeb &p : Parcelas.Elementos())
                if (p.Col(10) == Clave)
                    p.Pon(7, nombre);
            hallado = true;
        }
    }
    RecuentaServicios();
    return hallado;
}

void LecturaWeb::RecuentaServicios()
{
    ServiciosOK = std::none_of(Servicios.Elementos().begin(), Servicios.Elementos().end(),
                               [](const ElementoWeb &s) { return s.Icono == MarcaIncidencia::Aviso; });
}
