/*
 * Reads and writes the chart, header and print settings files as Windows-1252 text, with items
 * parted by commas, strings in quotes and logical values as #TRUE# or #FALSE#. The writer builds
 * the file in memory. The reader hands out one item at a time and keeps its first failure, so the
 * loaders can chain many reads and test once at the end. Items carry no names: writer and loader
 * must keep the same order, and chart fields of later versions are read only when the file's
 * version has them. Loaders fill a local record and hand it over only once the whole file is
 * accepted.
 */
#include "graph/ficherosgrafica.h"

#include "platform/archivoentero.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "platform/windows1252.h"

#include <QFile>

#include <cmath>
#include <limits>

// ---- Items

void EscritorSecuencial::separa()
{
    // The first item of a line takes no comma; FinLinea clears the flag for the next line.
    if (m_enLinea)
        m_datos += ',';
    m_enLinea = true;
}

EscritorSecuencial &EscritorSecuencial::Texto(const QString &t)
{
    separa();
    QString doblado = t;
    // A quote inside the text is doubled so that siguiente() does not take it for the end. Line
    // breaks need no such care, since only a closing quote ends a text.
    doblado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    m_datos += '"';
    m_datos += Windows1252::Codifica(doblado);
    m_datos += '"';
    return *this;
}

EscritorSecuencial &EscritorSecuencial::Entero(long long n)
{
    separa();
    m_datos += QByteArray::number(n);
    return *this;
}

EscritorSecuencial &EscritorSecuencial::Real(double x)
{
    separa();
    // Single precision in the fewest digits that read back the same value.
    const float f = float(x);
    // Fallback for values that nine decimals cannot hold, such as 1e-12, which would print as
    // zero. Otherwise the loop takes the shortest form that reads back: 12.5 fails with no
    // decimals and passes with one.
    QByteArray texto = QByteArray::number(double(f), 'g', std::numeric_limits<float>::max_digits10);
    for (int decimales = 0; decimales <= 9; ++decimales) {
        const QByteArray fijo = QByteArray::number(double(f), 'f', decimales);
        if (fijo.toFloat() == f) {
            texto = fijo;
            break;
        }
    }
    m_datos += texto;
    return *this;
}

EscritorSecuencial &EscritorSecuencial::Logico(bool b)
{
    separa();
    m_datos += b ? "#TRUE#" : "#FALSE#";
    return *this;
}

void EscritorSecuencial::FinLinea()
{
    m_datos += "\r\n";
    m_enLinea = false;
}

LectorSecuencial::LectorSecuencial(const QByteArray &datos) : m_datos(datos) {}

// Only the first reason is kept, because later ones would merely follow from it.
void LectorSecuencial::Falla(const QString &motivo)
{
    if (m_error.isEmpty())
        m_error = motivo;
}

static bool esBlanco(char c)
{
    return c == ' ' || c == '\t';
}

static bool esFinLinea(char c)
{
    return c == '\r' || c == '\n';
}

// Takes the next item and the comma after it. Line breaks are skipped like blanks, so the division
// into lines has no meaning for reading. entreComillas lets callers refuse "5" as a number and 5
// as a text. After a failure it returns false at once and the position no longer moves.
bool LectorSecuencial::siguiente(QString &item, bool &entreComillas)
{
    if (Fallo())
        return false;
    const qsizetype n = m_datos.size();
    while (m_pos < n && (esBlanco(m_datos[m_pos]) || esFinLinea(m_datos[m_pos])))
        ++m_pos;
    if (m_pos >= n) {
        Falla(QStringLiteral("el fichero termina antes de tiempo"));
        return false;
    }
    QByteArray bruto;
    entreComillas = m_datos[m_pos] == '"';
    if (entreComillas) {
        ++m_pos;
        for (;;) {
            if (m_pos >= n) {
                Falla(QStringLiteral("un texto no está cerrado"));
                return false;
            }
            const char c = m_datos[m_pos++];
            if (c == '"') {
                // Two quotes in a row stand for one inside the text; a single one ends it.
                if (m_pos < n && m_datos[m_pos] == '"') {
                    bruto += '"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            bruto += c;
        }
        while (m_pos < n && esBlanco(m_datos[m_pos]))
            ++m_pos;
        // A closing quote may be followed only by a comma, a line end or the end of the data:
        // "ab"c is refused.
        if (m_pos < n && !esFinLinea(m_datos[m_pos]) && m_datos[m_pos] != ',') {
            Falla(QStringLiteral("hay datos sueltos tras un texto"));
            return false;
        }
    } else {
        while (m_pos < n && m_datos[m_pos] != ',' && !esFinLinea(m_datos[m_pos]))
            bruto += m_datos[m_pos++];
        bruto = bruto.trimmed();
    }
    // Just one comma is taken, so in 1,,2 the middle item is empty, which numero() refuses.
    if (m_pos < n && m_datos[m_pos] == ',')
        ++m_pos;
    item = Windows1252::Decodifica(bruto);
    return true;
}

bool LectorSecuencial::Texto(QString &t)
{
    QString item;
    bool comillas = false;
    if (!siguiente(item, comillas))
        return false;
    if (!comillas) {
        Falla(QStringLiteral("se esperaba un texto y se encontró «%1»").arg(item.left(20)));
        return false;
    }
    // The output is written only on success, so a field that could not be read keeps its default;
    // the other read methods do the same.
    t = item;
    return true;
}

static bool numero(const QString &item, double &x)
{
    if (item.isEmpty() || item.contains(QLatin1Char('#')))
        return false;
    bool ok = false;
    x = item.toDouble(&ok);
    return ok && std::isfinite(x);
}

bool LectorSecuencial::Entero(int &n, int minimo, int maximo)
{
    QString item;
    bool comillas = false;
    if (!siguiente(item, comillas))
        return false;
    double x = 0;
    if (comillas || !numero(item, x)) {
        Falla(QStringLiteral("se esperaba un número y se encontró «%1»").arg(item.left(20)));
        return false;
    }
    // Decimals are accepted and rounded: in the default mode 2.5 becomes 2 and 3.5 becomes 4. The
    // limits are tested while the value is still a double, so the conversion to int cannot
    // overflow.
    x = std::nearbyint(x);
    if (x < minimo || x > maximo) {
        Falla(QStringLiteral("el valor %1 está fuera de los límites (%2 a %3)").arg(item.left(20)).arg(minimo).arg(maximo));
        return false;
    }
    n = int(x);
    return true;
}

bool LectorSecuencial::Corto(short &n, short minimo, short maximo)
{
    int v = 0;
    if (!Entero(v, minimo, maximo))
        return false;
    n = short(v);
    return true;
}

bool LectorSecuencial::Real(float &x)
{
    QString item;
    bool comillas = false;
    if (!siguiente(item, comillas))
        return false;
    double d = 0;
    // The size is tested before narrowing: 1e39 is finite as a double but too large for a float.
    if (comillas || !numero(item, d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Falla(QStringLiteral("se esperaba un número y se encontró «%1»").arg(item.left(20)));
        return false;
    }
    x = float(d);
    return true;
}

bool LectorSecuencial::Logico(bool &b)
{
    QString item;
    bool comillas = false;
    if (!siguiente(item, comillas))
        return false;
    if (!comillas && item.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        b = true;
    else if (!comillas && item.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        b = false;
    else {
        Falla(QStringLiteral("se esperaba #TRUE# o #FALSE# y se encontró «%1»").arg(item.left(20)));
        return false;
    }
    return true;
}

// Blanks, line breaks and the end-of-file character of old DOS texts may follow the last item.
bool LectorSecuencial::AlFinal()
{
    for (qsizetype i = m_pos; i < m_datos.size(); ++i)
        if (!esBlanco(m_datos[i]) && !esFinLinea(m_datos[i]) && m_datos[i] != '\x1a')
            return false;
    return true;
}

// ---- Shared pieces

static void escribeFuente(EscritorSecuencial &E, const Fuente &F)
{
    E.Texto(F.Nombre_F).Entero(F.Tamaño_F).Logico(F.Negrita_F).Logico(F.Italica_F).FinLinea();
}

// What the editors let a user set: font sizes, header heights (the header
// editor grows and shrinks it by 5 between 50 and 200) and a legend box
// dragged inside the graph.
constexpr short TamanoFuenteMax = 200;
// One editor step of 5 beyond the range on either side.
constexpr short AltoCabeceraMin = 45, AltoCabeceraMax = 205;
constexpr int PosLeyendaMax = 8000;

static bool leeFuente(LectorSecuencial &L, Fuente &F)
{
    // The chain follows the order of escribeFuente and stops at the first bad item. F may then be
    // half filled, which does no harm because the loaders drop the whole record.
    return L.Texto(F.Nombre_F) && L.Corto(F.Tamaño_F, 1, TamanoFuenteMax) && L.Logico(F.Negrita_F)
           && L.Logico(F.Italica_F);
}

static void escribeCabecera(EscritorSecuencial &E, const Cabecera &C)
{
    E.Texto(C.Tex).FinLinea();
    E.Entero(C.ColorTex).Entero(C.JustifTex).FinLinea();
    escribeFuente(E, C.Fuent);
}

static bool leeCabecera(LectorSecuencial &L, Cabecera &C)
{
    // A colour may take any int value, while the justification must be one of the three that
    // DibujaCabecera places.
    return L.Texto(C.Tex) && L.Entero(C.ColorTex, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
           && L.Corto(C.JustifTex, 1, 3) && leeFuente(L, C.Fuent);
}

// Last step of the loaders. Data left over also count as damage, which catches a file longer than
// its version allows; clase names the expected kind of file in the user's message.
static bool terminaBien(LectorSecuencial &L, const QString &clase, QString &Error)
{
    if (!L.Fallo() && !L.AlFinal())
        L.Falla(QStringLiteral("hay datos de más al final"));
    if (!L.Fallo())
        return true;
    Error = QStringLiteral("El fichero no es %1 o está dañado: %2.").arg(clase, L.Error());
    return false;
}

// ---- Chart file

QByteArray EscribeFicheroGrafica(const FicheroGrafica &F)
{
    EscritorSecuencial E;
    // Version 9 would be written as ver09; the loader reads the number from the fourth character
    // on.
    E.Texto(QStringLiteral("ver%1").arg(FicheroGrafica::VersionActual, 2, 10, QLatin1Char('0'))).FinLinea();
    E.Entero(qsizetype(F.Curvas.size())).FinLinea();
    for (const Curva &c : F.Curvas) {
        E.Texto(c.LeyDef_C).Texto(c.Leyend_C).FinLinea();
        E.Texto(c.CodProv_C).Texto(c.CodTerm_C).Entero(c.Año_C).Texto(c.CodParc_C).Texto(c.CodMuestr_C)
            .Entero(c.NoDato_C).FinLinea();
        E.Entero(c.TipoDat_C).Entero(c.TipoGraf_C).Entero(c.Color_C).Entero(c.Trazo_C).Entero(c.Grosor_C)
            .Entero(c.Relleno_C).FinLinea();
        E.Real(c.Max_C).Real(c.Min_C).Real(c.Umbral_C).Entero(c.DiaIniAcum_C).Texto(c.FechaIniAcum_C).FinLinea();
        E.Entero(c.Suavizado).FinLinea();
    }
    for (const QString &r : F.RotulosEscala)
        E.Texto(r).FinLinea();
    E.Entero(qsizetype(F.SeriesOpc.size())).FinLinea();
    for (const SerieOperaciones &s : F.SeriesOpc) {
        E.Texto(s.Clave).Texto(s.TipoOpc).FinLinea();
        E.Texto(s.CodProvincia).Texto(s.CodTermino).Entero(s.Anio).Texto(s.CodParcela).Entero(s.FilaGraf).FinLinea();
    }
    E.Entero(F.MesIni).Entero(F.MesFin).FinLinea();
    E.Entero(3).FinLinea();
    // The count above promises three headers, so those the record lacks are filled with the
    // initial one.
    for (int m = 0; m < 3; ++m) {
        Cabecera c;
        if (m < int(F.Cabeceras.size()))
            c = F.Cabeceras[m];
        else
            IniciaCabecera(c);
        escribeCabecera(E, c);
    }
    // The positions stand apart from their curves because the loader expects them here, from
    // version 3 on.
    for (const Curva &c : F.Curvas)
        E.Entero(c.Posic_C).FinLinea();
    // A record without a legend position is written as 0, 0, so loading it again gives that point
    // and not an empty value.
    const QPoint p = F.PosLeyenda.value_or(QPoint());
    E.Real(p.x()).FinLinea();
    E.Real(p.y()).FinLinea();
    E.Entero(F.AltoCabecera).FinLinea();
    Fuente porDefecto;
    FuentePorDefecto(porDefecto);
    // The loader expects four fonts from version 9 on, so defaults stand in when the record has
    // none.
    for (int f = 0; f < 4; ++f)
        escribeFuente(E, F.Fuentes ? (*F.Fuentes)[f] : porDefecto);
    return E.Datos();
}

// Loads charts from version 1 to the current one. After a bad item the remaining reads return
// false without effect until terminaBien reports the failure, and F stays as it was.
bool LeeFicheroGrafica(const QByteArray &Datos, FicheroGrafica &F, QString &Error)
{
    const QString clase = QStringLiteral("una gráfica de Parvel");
    LectorSecuencial L(Datos);
    FicheroGrafica R;
    QString etiqueta;
    if (L.Texto(etiqueta)) {
        bool ok = false;
        const int v = etiqueta.mid(3).toInt(&ok);
        if (!etiqueta.startsWith(QLatin1String("ver"), Qt::CaseInsensitive) || !ok || v < 1
            || v > FicheroGrafica::VersionActual)
            L.Falla(QStringLiteral("la versión «%1» no es de gráfica").arg(etiqueta.left(20)));
        else
            R.Version = short(v);
    }
    const short v = R.Version;
    int numCurvas = 0;
    // The count is limited before the loop, so a damaged number cannot make the list grow without
    // bound.
    L.Entero(numCurvas, 0, Grafica::MaxCurvas);
    for (int k = 0; k < numCurvas && !L.Fallo(); ++k) {
        RegistroCurva r;
        // The results of these chains need no test, because the reader remembers a failure.
        L.Texto(r.LeyDef_C) && L.Texto(r.Leyend_C);
        L.Texto(r.CodProv_C) && L.Texto(r.CodTerm_C) && L.Corto(r.Año_C) && L.Texto(r.CodParc_C)
            && L.Texto(r.CodMuestr_C) && L.Corto(r.NoDato_C);
        L.Corto(r.TipoDat_C) && L.Corto(r.TipoGraf_C)
            && L.Entero(r.Color_C, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
            && L.Corto(r.Trazo_C) && L.Corto(r.Grosor_C) && L.Corto(r.Relleno_C);
        L.Real(r.Max_C) && L.Real(r.Min_C) && L.Real(r.Umbral_C);
        // Fields that an older file lacks keep the defaults of RegistroCurva: version 6 brings
        // DiaIniAcum_C but not the date.
        if (v >= 5)
            L.Corto(r.DiaIniAcum_C);
        if (v >= 7)
            L.Texto(r.FechaIniAcum_C);
        if (v >= 8)
            L.Corto(r.Suavizado);
        Curva c;
        AsignaRegistroCurva(r, c);
        R.Curvas.push_back(c);
    }
    // The file holds no count for the captions; as many are read as the array has places, so its
    // size is part of the format.
    for (QString &t : R.RotulosEscala)
        L.Texto(t);
    int numSeries = 0;
    L.Entero(numSeries, 0, Grafica::MaxSeries);
    for (int i = 0; i < numSeries && !L.Fallo(); ++i) {
        SerieOperaciones s;
        L.Texto(s.Clave) && L.Texto(s.TipoOpc) && L.Texto(s.CodProvincia) && L.Texto(s.CodTermino)
            && L.Corto(s.Anio) && L.Texto(s.CodParcela) && L.Corto(s.FilaGraf);
        R.SeriesOpc.push_back(s);
    }
    L.Corto(R.MesIni, 1, 12) && L.Corto(R.MesFin, 1, 12);
    // Each month has passed its own check by now, but a pair such as 10 to 3 would run backwards
    // on the axis.
    if (!L.Fallo() && R.MesIni > R.MesFin)
        L.Falla(QStringLiteral("los meses %1 a %2 no forman un periodo").arg(R.MesIni).arg(R.MesFin));
    if (v >= 2) {
        int numCab = 0;
        // A file may bring fewer than three headers, or none, so users of Cabeceras must look at
        // its size.
        L.Entero(numCab, 0, 3);
        for (int m = 0; m < numCab && !L.Fallo(); ++m) {
            Cabecera c;
            IniciaCabecera(c);
            leeCabecera(L, c);
            R.Cabeceras.push_back(c);
        }
    }
    if (v >= 3) {
        for (Curva &c : R.Curvas)
            L.Corto(c.Posic_C, -2, 2);
        int x = 0;
        int y = 0;
        L.Entero(x, 0, PosLeyendaMax) && L.Entero(y, 0, PosLeyendaMax);
        R.PosLeyenda = QPoint(x, y);
    }
    if (v >= 4)
        L.Corto(R.AltoCabecera, AltoCabeceraMin, AltoCabeceraMax);
    if (v >= 9) {
        std::array<Fuente, 4> fuentes{};
        for (Fuente &f : fuentes)
            leeFuente(L, f);
        // Set only from version 9 on, so an empty Fuentes tells that the file brought no fonts.
        R.Fuentes = fuentes;
    }
    if (!terminaBien(L, clase, Error))
        return false;
    F = std::move(R);
    return true;
}

// ---- Header file

QByteArray EscribeFicheroCabecera(const std::array<Cabecera, 3> &Lineas, short Alto)
{
    EscritorSecuencial E;
    E.Texto(QStringLiteral("ver2")).FinLinea();
    E.Entero(3).FinLinea();
    for (const Cabecera &c : Lineas)
        escribeCabecera(E, c);
    // A whole height prints without decimals, 60 as 60, and Corto reads it back.
    E.Real(Alto).FinLinea();
    return E.Datos();
}

bool LeeFicheroCabecera(const QByteArray &Datos, FicheroCabecera &F, QString &Error)
{
    LectorSecuencial L(Datos);
    FicheroCabecera R;
    QString etiqueta;
    L.Texto(etiqueta);
    int n = 0;
    L.Entero(n, 0, 3);
    for (int i = 0; i < n && !L.Fallo(); ++i) {
        Cabecera c;
        IniciaCabecera(c);
        leeCabecera(L, c);
        R.Lineas.push_back(c);
    }
    // Only ver2 is followed by a height. Under another tag Alto keeps its initial value, and a
    // height in the file would be refused as surplus data.
    if (etiqueta == QLatin1String("ver2")) {
        short alto = 0;
        if (L.Corto(alto, AltoCabeceraMin, AltoCabeceraMax))
            R.Alto = alto;
    }
    if (!terminaBien(L, QStringLiteral("una cabecera de gráfica de Parvel"), Error))
        return false;
    F = std::move(R);
    return true;
}

// ---- Print settings file

QByteArray EscribeFicheroImpresion(const FicheroImpresion &F)
{
    EscritorSecuencial E;
    E.Texto(QStringLiteral("ver1")).FinLinea();
    E.Real(F.MargenX).FinLinea();
    E.Real(F.MargenY).FinLinea();
    E.Real(F.Ancho).FinLinea();
    E.Real(F.Alto).FinLinea();
    E.Entero(F.Centrado).FinLinea();
    E.Entero(F.Orientacion).FinLinea();
    return E.Datos();
}

bool LeeFicheroImpresion(const QByteArray &Datos, FicheroImpresion &F, QString &Error)
{
    LectorSecuencial L(Datos);
    FicheroImpresion R;
    QString etiqueta;
    L.Texto(etiqueta);
    // The pointers follow the order in the file. The limits are tested only after a good read, so
    // the message shows a number really found there.
    for (float *m : {&R.MargenX, &R.MargenY, &R.Ancho, &R.Alto}) {
        if (L.Real(*m) && (*m < 0 || *m > 999))
            L.Falla(QStringLiteral("la medida %1 mm está fuera de los límites (0 a 999)").arg(double(*m)));
    }
    L.Corto(R.Centrado, 0, 3) && L.Corto(R.Orientacion, 1, 2);
    if (!terminaBien(L, QStringLiteral("una configuración de impresión de Parvel"), Error))
        return false;
    F = R;
    return true;
}

// ---- Whole files

bool LeeArchivoPequeno(const QString &Ruta, QByteArray &Datos, QString &Error)
{
    constexpr qint64 Maximo = 4 * 1024 * 1024;
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("No se puede abrir el fichero %1.").arg(Ruta);
        return false;
    }
    if (f.size() > Maximo) {
        Error = QStringLiteral("El fichero %1 es demasiado grande.").arg(Ruta);
        return false;
    }
    // The cap holds even if the file grows after its size was asked.
    Datos = f.read(Maximo + 1);
    return true;
}

bool EscribeArchivo(const QString &Ruta, const QByteArray &Datos, QString &Error)
{
    return GuardaArchivoEntero(Ruta, Datos, Error);
}

// A cancelled dialog returns false with no message, while a failed read has already shown one. Lee
// must therefore fill in the error when it returns false. Ruta changes only on success.
bool AbreFicheroElegido(QWidget *Padre, const QString &Titulo, const QString &Carpeta, const QString &Filtro,
                        const std::function<bool(const QByteArray &, QString &)> &Lee, QString &Ruta)
{
    const QString ruta = DialogoArchivo::Abrir(Padre, Titulo, Carpeta, Filtro);
    if (ruta.isEmpty())
        return false;
    QByteArray datos;
    QString error;
    if (!LeeArchivoPequeno(ruta, datos, error) || !Lee(datos, error)) {
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return false;
    }
    Ruta = ruta;
    return true;
}

bool GuardaFicheroElegido(QWidget *Padre, const QString &Titulo, const QString &Carpeta, const QString &Filtro,
                          const QString &Nombre, const QByteArray &Datos, QString &Ruta)
{
    const QString ruta = DialogoArchivo::Guardar(Padre, Titulo, Carpeta, Filtro, Nombre);
    // An asterisk makes the name a wildcard pattern, not a file. The confirmation comes last so
    // that it is asked only for a usable name.
    if (ruta.isEmpty() || ruta.contains(QLatin1Char('*')) || !DialogoArchivo::ConfirmaReemplazo(ruta))
        return false;
    QString error;
    if (!EscribeArchivo(ruta, Datos, error)) {
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return false;
    }
    Ruta = ruta;
    return true;
}
