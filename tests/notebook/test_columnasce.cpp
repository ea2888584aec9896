// The record sheets of three crops print, under each heading, the datum that
// heading names: every datum of the sheet's records holds its own marker,
// written through the program's record routines, and the recorded drawing
// must show under each heading the marker of the datum whose caption, in the
// crop's operation layout, the heading names. The table heading -> caption
// below is written from what each sheet is for, not from the layout rows
// the sheets are printed from.

#include "capturas.h"
#include "cultivoprueba.h"
#include "mensajesmostrados.h"
#include "textosmm.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "notebook/hojace.h"
#include "platform/bdatos.h"
#include "platform/mensajes.h"
#include "treatments/claplicacion.h"

#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace Globales;

namespace {

// What a heading prints: the data of these captions of the sheet's records
// joined by the separator, or a value the sheet derives from one of them.
enum class Deriva { Nada, Roma, CarneAplicador, RopoAsesor };
struct Dato {
    QStringList captions;     // alternatives for one datum, or the parts joined
    QString separador;        // empty: the captions are alternatives
    Deriva deriva = Deriva::Nada;
    const char *tipo = nullptr;  // the operation type that holds it, when not the sheet's
};

Dato D(std::initializer_list<const char *> alternativas)
{
    Dato d;
    for (const char *c : alternativas)
        d.captions << QString::fromUtf8(c);
    return d;
}
Dato Junta(std::initializer_list<const char *> partes, const char *separador)
{
    Dato d = D(partes);
    d.separador = QString::fromUtf8(separador);
    return d;
}
// Data of the treatment's product lines, printed on its header's row.
Dato DeLineas(std::initializer_list<const char *> partes, const char *separador)
{
    Dato d = Junta(partes, separador);
    d.tipo = "TRATFP1";
    return d;
}
Dato Deriv(const char *caption, Deriva deriva)
{
    Dato d = D({caption});
    d.deriva = deriva;
    return d;
}

// A sheet: its code, the operation type whose layout names its data, and
// heading -> datum.
struct Hoja {
    const char *codigo;
    const char *tipo;
    std::vector<std::pair<const char *, Dato>> columnas;
};

const std::vector<Hoja> &Hojas()
{
    static const std::vector<Hoja> h = {
        {"TRATA2", "TRATFA0",
         {{"Nº orden tratam.", D({"Nº de Orden de tratamiento"})},
          {"Superficie tratada", D({"Superficie tratada"})},
          {"Volumen de caldo (l/Ha)", D({"Volumen de caldo (l/Ha)"})},
          // What the products were applied against, not the card's reason.
          {"Problema fitosanitario", DeLineas({"Objeto 1 (plaga, enfermedad o mala hierba)", "Objeto 2"}, ", ")},
          {"Nº ROMA equipo", Deriv("Marca-modelo ¦ Nº ROMA", Deriva::Roma)},
          {"Empresa aplicadora", D({"Empresa aplicadora"})},
          {"Aplicador (nº carné)", Deriv("Aplicador", Deriva::CarneAplicador)},
          {"Asesor (nº ROPO)", Deriv("", Deriva::RopoAsesor)}}},
        {"TRATAM", "TRATFP1",
         {{"Nº orden tratam.", D({"Nº de orden"})},
          {"Nombre comercial", D({"Producto comercial"})},
          {"Nº registro", D({"Nº de registro"})},
          {"Materia activa", D({"Materia activa"})},
          {"Dosis", Junta({"Dosis", "Unidad de dosis"}, " ")},
          {"Problema fitosanitario", D({"Objeto 1 (plaga, enfermedad o mala hierba)"})},
          {"Eficacia", D({"Valoración de la eficacia"})}}},
        {"FERTILN", "FERTILI",
         {{"Producto", D({"Producto fertilizante"})},
          {"Tipo de fertilizante", D({"Tipo de fertilizante"})},
          {"Dosis", Junta({"Dosis de producto", "Unidad de dosis"}, " ")},
          {"Tipo de abonado", D({"Tipo de abonado"})},
          {"U.F. N / P / K", Junta({"Unidades fertilizantes N", "Unidades fertilizantes P", "Unidades fertilizantes K"},
                                   " / ")}}},
        {"LABORE*", "LABOREO",
         {{"Labor realizada", D({"Tipo de labor"})},
          {"Apero / equipo", D({"Apero utilizado"})},
          {"Superficie labrada", D({"Superficie labrada"})},
          {"Observaciones", D({"Observaciones"})}}},
        {"PODA", "PODA",
         {{"Tipo de poda", D({"Tipo de poda"})},
          {"Intensidad", D({"Intensidad"})},
          {"Destino de los restos", D({"Destino de los restos"})},
          {"Superficie podada", D({"Superficie podada"})},
          {"Observaciones", D({"Observaciones"})}}},
        {"SIEMBRA", "SIEMBRA",
         {{"Variedad", D({"Variedad"})},
          {"Dosis de siembra (kg/Ha)", D({"Dosis de siembra (kg/Ha)"})},
          {"Superficie sembrada", D({"Superficie sembrada"})},
          {"Observaciones", D({"Observaciones"})}}},
        {"RECOLEC", "RECOLEC",
         {{"Kilos recolectados", D({"Kilos recolectados", "Kg netos recolectados", "Kg netos"})},
          {"Superficie recolectada",
           D({"Superficie recolectada", "Superficie recolectada (m²)", "Superficie recolectada (Ha)"})},
          {"Destino", D({"Destino de la producción"})},
          {"Comprador", D({"Comprador", "Industria receptora", "Azucarera receptora"})},
          {"Nº albarán", D({"Nº albarán"})}}},
    };
    return h;
}

struct Columna {
    double izq = 0, der = 0;
    QString titulo;                 // its heading lines joined by a blank
    QList<TextoMm> cabecera, cuerpo;
};

class ColumnasCE : public EntornoCultivo
{
protected:
    // The crop, its first notebook of the campaign and that notebook's first
    // parcel, with no operations left.
    void Prepara(short n, const QString &clave, bool sinOperaciones = true)
    {
        AbreCultivo(n, clave, true);
        ASSERT_FALSE(HasFatalFailure());
        FijaValoresCultivo(n);
        TituloCultivo = TituloCultivoN(n);
        ASSERT_GT(NoDatoCuaderno, 0);
        ASSERT_FALSE(CampoCodParcCE.isEmpty());
        const QStringList c =
            Filas(QStringLiteral("SELECT CODIGO, ANIO, DATO3, DATO9 FROM D_CUADERNOS ORDER BY ANIO DESC, CODIGO"));
        ASSERT_FALSE(c.isEmpty());
        const QStringList partes = c.first().split(QLatin1Char('|'));
        op.Cuaderno = partes[0];
        op.Campania = short(partes[1].toInt());
        op.Titular = partes[2];
        op.CifNif = partes[3];
        op.Desde = QDate(op.Campania, 1, 1);
        op.Hasta = QDate(op.Campania, 12, 31);
        op.RiegoLitros = false;
        op.Ciclo = 1;
        const QStringList p = Filas(QStringLiteral("SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA FROM D_PARCELAS "
                                                   "WHERE DATO%1 = '%2' AND ANIO = %3 ORDER BY %4")
                                        .arg(NoDatoCuaderno)
                                        .arg(op.Cuaderno)
                                        .arg(op.Campania)
                                        .arg(CampoCodParcCE));
        ASSERT_FALSE(p.isEmpty());
        const QStringList q = p.first().split(QLatin1Char('|'));
        codigoPT = q[0];
        prov = q[1];
        term = q[2];
        parc = q[3];
        if (sinOperaciones)
            EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
    }

    // The caption -> datum number of one operation type in the crop's layout.
    std::map<QString, int> Disenio(const QString &tipo)
    {
        std::map<QString, int> r;
        QVariant base;
        BDCmn.UltimoValor(QStringLiteral("SELECT CODCULT FROM B_OPCcmn WHERE NoCULTIVO = ? AND TIPOMUESTREO = ?"),
                          {int(NoCultivoActual), tipo}, base);
        for (int cultivo : {base.isNull() ? 99 : base.toInt(), 99}) {
            for (Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO, DESCDATO FROM X_OPCcmn WHERE NoCULTIVO = ? "
                                                                "AND TIPOMUESTREO = ?"),
                                                 {cultivo, tipo});
                 !rs.Eof(); rs.MoveNext())
                r.emplace(rs.Text(QStringLiteral("DESCDATO")), rs.Field(QStringLiteral("CODDATO")).toInt());
            if (!r.empty())
                break;
        }
        return r;
    }

    // A treatment of order Orden on day Dia with one product line, every
    // datum a marker of its own ("Ta05", "Tp09"…), saved by the card's routine.
    void Tratamiento(const QString &orden, short dia, const QString &producto)
    {
        clAplicacion a;
        a.CodProvinciaA = prov;
        a.CodTerminoA = term;
        a.CodParcelaA = parc;
        a.CampaniaA = a.AnioA = op.Campania;
        a.diaJulA = a.DiaOrdenA = a.DiaOrdenB = dia;
        a.DiaJesA = op.Campania * 1000 + dia;
        a.NoOrden = orden;
        for (int i = 2; i <= 20; ++i)
            a.SetDatoApl(i, QStringLiteral("Ta%1").arg(i, 2, 10, QLatin1Char('0')));
        a.SetDatoApl(1, orden);
        a.SetDatoApl(6, QStringLiteral("Ta06 ¦ Ta06R"));
        a.SetDatoApl(8, QStringLiteral("Ta08"));
        clProducto p;
        p.pTipoMuest = QStringLiteral("TRATFP1");
        for (int i = 1; i <= 15; ++i)
            p.SetDatoP(i, QStringLiteral("Tp%1").arg(i, 2, 10, QLatin1Char('0')));
        p.SetDatoP(3, producto);
        ASSERT_EQ(a.SetProducto(QString(), p), 1);
        clProducto f;
        f.pTipoMuest = QStringLiteral("FERTILI");
        for (int i = 1; i <= 20; ++i)
            f.SetDatoF(i, QStringLiteral("Fe%1").arg(i, 2, 10, QLatin1Char('0')));
        // The fertiliser units are amounts: a record without nitrogen is
        // no fertilisation of the sheet.
        for (int i : {7, 8, 9})
            f.SetDatoF(i, QString::number(i + 4));
        if (orden == QLatin1String("O1")) {
            ASSERT_EQ(a.SetFertiliz(QString(), f), 1);
        }
        ASSERT_EQ(a.GuardaAplicacion(bd), 1);
    }

    // An operation of the type on the day made by the program's routine, its
    // data then filled (DATOk = Letras + k, or the values given).
    void Operacion(const QString &tipo, short dia, const QString &letras, const std::map<int, QString> &valores = {})
    {
        Recordset parcela = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ? AND ANIO = ?"),
                                          {codigoPT, int(op.Campania)});
        RecDParc = &parcela;
        ASSERT_EQ(CreaRegistroDia(bd, 2, prov, term, op.Campania, op.Campania, parc, tipo, dia, false, QString(),
                                  QString()),
                  1);
        RecDParc = nullptr;
        Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ? AND TIPOMUESTREO = ? AND "
                                                     "DIAJUL = ?"),
                                      {codigoPT, tipo, int(dia)});
        ASSERT_FALSE(rs.Eof());
        rs.Edit();
        for (int i = 1; i <= 20; ++i) {
            const auto v = valores.find(i);
            rs.SetField(QStringLiteral("DATO%1").arg(i),
                        v != valores.end() ? v->second : letras + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        }
        rs.Update();
    }

    // One sheet printed on a PDF, its columns with their heading and body texts.
    std::vector<Columna> Imprime(const QString &codigo, QList<TextoMm> *todos = nullptr)
    {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("c.pdf")));
        PaginaApaisada(pdf);
        Lienzo l(&pdf, Lienzo::Milimetros);
        l.GrabaTrazos(true);
        op.Modo = QStringLiteral("Imp");
        op.Fichas = {codigo};
        EscalaMmX = EscalaMmY = 1;
        ImpresionFichasCE impresion(bd, l, op);
        Mensajes::LimpiaGuion();
        EXPECT_EQ(impresion.ImprimeFichasCE(), ImpresionFichasCE::Terminada) << codigo.toStdString();
        EXPECT_EQ(TextosMostrados(), QStringList()) << codigo.toStdString();

        const double px = l.PixelesPorMmX(), py = l.PixelesPorMmY();
        // The frame: its grey header band gives the edges and the band's
        // height; its vertical lines the columns.
        double arriba = -1, banda = -1;
        std::vector<double> xs;
        for (const Lienzo::Trazo &t : l.Trazos())
            if (t.pagina == 1 && t.tipo == Lienzo::Trazo::Caja && t.relleno == QColor(239, 239, 239)) {
                arriba = t.p1.y() / py;
                banda = t.p2.y() / py;
                xs = {t.p1.x() / px, t.p2.x() / px};
                break;
            }
        // A sheet without rows draws no frame.
        if (banda <= arriba)
            return {};
        for (const Lienzo::Trazo &t : l.Trazos())
            if (t.pagina == 1 && t.tipo == Lienzo::Trazo::Linea && std::abs(t.p1.x() - t.p2.x()) < 0.5
                && std::abs(t.p1.y() / py - arriba) < 0.5 && std::abs(t.p1.y() - t.p2.y()) / py > 10)
                xs.push_back(t.p1.x() / px);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::abs(a - b) < 0.3; }), xs.end());
        std::vector<Columna> cols;
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            cols.push_back({xs[i], xs[i + 1], QString(), {}, {}});
        for (const Lienzo::Trazo &t : l.Trazos()) {
            if (t.tipo != Lienzo::Trazo::Texto || t.pagina != 1 || t.texto.trimmed().isEmpty())
                continue;
            const TextoMm m{t.texto, t.p1.x() / px, t.p1.y() / py, t.pagina};
            if (todos)
                *todos << m;
            const double medio = (t.p1.x() + t.p2.x()) / 2 / px;
            for (Columna &c : cols)
                if (medio > c.izq && medio < c.der) {
                    if (m.y >= arriba && m.y < banda) {
                        c.cabecera << m;
                        // The whole heading, its right end included, inside its column.
                        EXPECT_GE(m.x, c.izq - 0.2) << codigo.toStdString() << " " << t.texto.toStdString();
                        EXPECT_LE(t.p2.x() / px, c.der + 0.2) << codigo.toStdString() << " " << t.texto.toStdString();
                    } else if (m.y >= banda) {
                        c.cuerpo << m;
                    }
                }
        }
        for (Columna &c : cols) {
            std::sort(c.cabecera.begin(), c.cabecera.end(), [](const TextoMm &a, const TextoMm &b) { return a.y < b.y; });
            std::sort(c.cuerpo.begin(), c.cuerpo.end(), [](const TextoMm &a, const TextoMm &b) { return a.y < b.y; });
            QStringList lineas;
            for (const TextoMm &t : std::as_const(c.cabecera))
                lineas << t.texto;
            c.titulo = lineas.join(QLatin1Char(' '));
        }
        return cols;
    }

    // The value a datum of the sheet's first record prints.
    QString Esperado(const Hoja &h, const Dato &d)
    {
        if (d.deriva == Deriva::RopoAsesor) {
            const QStringList r = Filas(QStringLiteral("SELECT D_AGENDA2.DATO16 FROM D_AGENDA2 INNER JOIN D_PARCELAS ON "
                                                       "D_AGENDA2.CODIGO = D_PARCELAS.%1 WHERE D_AGENDA2.TIPODATO = 2 AND "
                                                       "D_PARCELAS.CODIGOPT = '%2' AND D_PARCELAS.ANIO = %3")
                                            .arg(CamposAgenda[2][1], codigoPT)
                                            .arg(op.Campania));
            return r.value(0);
        }
        const QString tipo = QString::fromLatin1(d.tipo ? d.tipo : h.tipo);
        const std::map<QString, int> disenio = Disenio(tipo);
        auto valor = [&](const QString &caption) -> QString {
            const auto it = disenio.find(caption);
            if (it == disenio.end())
                return QString();
            return Filas(QStringLiteral("SELECT DATO%1 FROM D_OPC WHERE TIPOMUESTREO = '%2' ORDER BY DIAJES, DATO1")
                             .arg(it->second)
                             .arg(tipo))
                .value(0);
        };
        QString v;
        if (d.separador.isEmpty()) {
            for (const QString &c : d.captions)
                if (disenio.count(c)) {
                    v = valor(c);
                    break;
                }
        } else {
            QStringList partes;
            for (const QString &c : d.captions)
                partes << valor(c);
            v = partes.join(d.separador);
        }
        if (d.deriva == Deriva::Roma)
            v = v.mid(v.indexOf(QChar(0x00A6)) + 2);
        if (d.deriva == Deriva::CarneAplicador)
            v = Filas(QStringLiteral("SELECT DATO16 FROM D_AGENDA2 WHERE TIPODATO = 9 AND CODIGO = '%1'").arg(v)).value(0);
        return v;
    }

    // Every sheet of the crop that it prints: under each heading the value
    // of its datum, each heading inside its column, no decimal point.
    void CompruebaHojas()
    {
        const QStringList fichas = FilasTexto(BDCmn, QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = %1")
                                             .arg(NoCultivoActual));
        int vistas = 0;
        for (const Hoja &h : Hojas()) {
            const QString codigo = QString::fromLatin1(h.codigo);
            if (!fichas.contains(codigo))
                continue;
            ++vistas;
            QList<TextoMm> textos;
            std::vector<Columna> cols = Imprime(codigo, &textos);
            for (const auto &[titulo, dato] : h.columnas) {
                const QString encabezado = QString::fromUtf8(titulo);
                const std::string que = (CultivoBD + QLatin1Char(' ') + codigo + QLatin1Char(' ') + encabezado).toStdString();
                const auto col = std::find_if(cols.begin(), cols.end(),
                                              [&](const Columna &c) { return c.titulo == encabezado; });
                QStringList titulos;
                for (const Columna &c : cols)
                    titulos << c.titulo;
                ASSERT_NE(col, cols.end()) << que << " entre " << titulos.join(QStringLiteral(" | ")).toStdString();
                const QString esperado = Esperado(h, dato);
                ASSERT_FALSE(esperado.isEmpty()) << que;
                ASSERT_FALSE(col->cuerpo.isEmpty()) << que;
                EXPECT_EQ(col->cuerpo.first().texto, esperado) << que;
            }
            static const QRegularExpression punto(QStringLiteral("\\d\\.\\d"));
            for (const TextoMm &t : std::as_const(textos))
                EXPECT_FALSE(punto.match(t.texto).hasMatch()) << codigo.toStdString() << " " << t.texto.toStdString();
        }
        EXPECT_GE(vistas, 5) << CultivoBD.toStdString();

        // The parcels' sheet names the crop: the parcel's species where the
        // crop has one, else the crop's title.
        const QString especie = FilasTexto(BDCmn, QStringLiteral("SELECT CODDATO FROM X_PARCELAS WHERE NoCULTIVO = %1 AND "
                                                                 "DESCDATO LIKE 'Especie*'")
                                                      .arg(NoCultivoActual))
                                    .value(0);
        QString esperado = TituloCultivo;
        if (!especie.isEmpty()) {
            esperado = QStringLiteral("Especie marcada");
            EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO%1 = '%2' WHERE ANIO = %3 AND %4 = '01' AND DATO%5 = '%6'")
                            .arg(especie.mid(1).toInt())
                            .arg(esperado)
                            .arg(op.Campania)
                            .arg(CampoCodParcCE)
                            .arg(NoDatoCuaderno)
                            .arg(op.Cuaderno)});
        }
        ASSERT_FALSE(esperado.isEmpty());
        for (const Columna &c : Imprime(QStringLiteral("RELPARC")))
            if (c.titulo == QLatin1String("Cultivo")) {
                ASSERT_FALSE(c.cuerpo.isEmpty());
                EXPECT_EQ(c.cuerpo.first().texto, esperado) << CultivoBD.toStdString();
            }
    }

    // The records of every sheet for the chosen parcel.
    void Registros()
    {
        EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO16) VALUES "
                                   "('Ta08', 9, 'Ta08', 'Carné Ta08')")});
        Tratamiento(QStringLiteral("O1"), 100, QStringLiteral("Tp03"));
        Tratamiento(QStringLiteral("O2"), 110, QStringLiteral("Tp03"));
        Tratamiento(QStringLiteral("O3"), 120, QStringLiteral("Otro"));
        Operacion(QStringLiteral("LABOREO"), 90, QStringLiteral("La"));
        // The season's work of the crop: pruning or sowing.
        const QStringList fichas = FilasTexto(BDCmn, QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = %1")
                                             .arg(NoCultivoActual));
        if (fichas.contains(QStringLiteral("PODA")))
            Operacion(QStringLiteral("PODA"), 91, QStringLiteral("Po"));
        if (fichas.contains(QStringLiteral("SIEMBRA")))
            Operacion(QStringLiteral("SIEMBRA"), 92, QStringLiteral("Si"));
        Operacion(QStringLiteral("RECOLEC"), 250, QStringLiteral("Re"));
    }

    // The example notebook of crop n as it ships: every heading that names
    // an area unit names Unidad, the one in a longer heading too, and the
    // parcels' and enclosures' sheets print the first parcel's surface.
    void CompruebaUnidades(short n, const QString &clave, const QString &unidad, const QString &superficie)
    {
        Prepara(n, clave, false);
        ASSERT_FALSE(HasFatalFailure());
        // Not every example fertilises: a sheet without rows prints nothing,
        // and a record without nitrogen is no fertilisation of the sheet.
        const std::map<QString, int> abono = Disenio(QStringLiteral("FERTILI"));
        Operacion(QStringLiteral("FERTILI"), 64, QStringLiteral("Fe"),
                  {{abono.at(QStringLiteral("Unidades fertilizantes N")), QStringLiteral("60")}});
        const QString otra = unidad == QLatin1String("(Ha)") ? QStringLiteral("(m²)") : QStringLiteral("(Ha)");
        const QString encabezado = QStringLiteral("Superficie ") + unidad;
        const QStringList fichas = FilasTexto(BDCmn, QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = %1")
                                             .arg(NoCultivoActual));
        for (const QString &f : fichas)
            for (const Columna &c : Imprime(f))
                EXPECT_FALSE(c.titulo.contains(otra)) << clave.toStdString() << " " << f.toStdString() << " "
                                                      << c.titulo.toStdString();
        for (const char *f : {"RELPARC", "RELRECINT", "FERTILN"}) {
            const std::vector<Columna> cols = Imprime(QString::fromLatin1(f));
            const auto col = std::find_if(cols.begin(), cols.end(), [&](const Columna &c) { return c.titulo == encabezado; });
            ASSERT_NE(col, cols.end()) << clave.toStdString() << " " << f;
            if (QLatin1String(f) != QLatin1String("FERTILN")) {
                ASSERT_FALSE(col->cuerpo.isEmpty()) << clave.toStdString() << " " << f;
                EXPECT_EQ(col->cuerpo.first().texto, superficie) << clave.toStdString() << " " << f;
            }
        }
        // The irrigation volumes are per hectare, in litres per square
        // metre only when chosen, whatever the crop's unit.
        for (const bool litros : {false, true}) {
            op.RiegoLitros = litros;
            const std::vector<Columna> cols = Imprime(QStringLiteral("RIEGO"));
            const QString total = litros ? QStringLiteral("Total l/m2") : QStringLiteral("Total m3/ha");
            EXPECT_TRUE(std::any_of(cols.begin(), cols.end(), [&](const Columna &c) { return c.titulo == total; }))
                << clave.toStdString() << " " << total.toStdString();
        }
        op.RiegoLitros = false;
    }

    OpcionesFichasCE op;
    QString codigoPT, prov, term, parc;
};

} // namespace

TEST_F(ColumnasCE, OlivoCadaEncabezadoSobreSuDato)
{
    Prepara(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    Registros();
    ASSERT_FALSE(HasFatalFailure());
    CompruebaHojas();
}

TEST_F(ColumnasCE, VidCadaEncabezadoSobreSuDato)
{
    Prepara(7, QStringLiteral("Vid"));
    ASSERT_FALSE(HasFatalFailure());
    Registros();
    ASSERT_FALSE(HasFatalFailure());
    CompruebaHojas();
}

TEST_F(ColumnasCE, HorticolasCadaEncabezadoSobreSuDato)
{
    Prepara(10, QStringLiteral("Horticolas"));
    ASSERT_FALSE(HasFatalFailure());
    Registros();
    ASSERT_FALSE(HasFatalFailure());
    CompruebaHojas();
}

// The dehesa's notebook is a grower group's (VADAD); its pruning sheet
// prints as every woody crop's does.
TEST_F(ColumnasCE, DehesaCadaEncabezadoSobreSuDato)
{
    Prepara(14, QStringLiteral("Dehesa"));
    ASSERT_FALSE(HasFatalFailure());
    Registros();
    ASSERT_FALSE(HasFatalFailure());
    CompruebaHojas();
    // A pruning with only its destination and observations prints them
    // beside its date, the other columns blank.
    EnParcelas({QStringLiteral("DELETE FROM D_OPC")});
    const std::map<QString, int> poda = Disenio(QStringLiteral("PODA"));
    std::map<int, QString> valores;
    for (int i = 1; i <= 20; ++i)
        valores[i] = QString();
    valores[poda.at(QStringLiteral("Destino de los restos"))] = QStringLiteral("Triturado en la parcela");
    valores[poda.at(QStringLiteral("Observaciones"))] = QStringLiteral("Poda de formación");
    Operacion(QStringLiteral("PODA"), 91, QStringLiteral("Po"), valores);
    std::map<QString, QStringList> impreso;
    for (const Columna &c : Imprime(QStringLiteral("PODA")))
        for (const TextoMm &t : c.cuerpo)
            impreso[c.titulo] << t.texto;
    EXPECT_EQ(impreso[QStringLiteral("Fecha")], QStringList{QStringLiteral("31/03/%1").arg(op.Campania % 100, 2, 10, QLatin1Char('0'))});
    EXPECT_EQ(impreso[QStringLiteral("Destino de los restos")], QStringList{QStringLiteral("Triturado en la parcela")});
    EXPECT_EQ(impreso[QStringLiteral("Observaciones")], QStringList{QStringLiteral("Poda de formación")});
    for (const char *vacia : {"Tipo de poda", "Intensidad", "Superficie podada"})
        EXPECT_TRUE(impreso[QString::fromUtf8(vacia)].isEmpty()) << vacia;
}

// The first parcel of every example measures 1,57 Ha: 15700 m² in the
// square-metre crops (9 and 10), printed "##0.0000".
TEST_F(ColumnasCE, FlorCortadaEncabezadosEnMetrosCuadrados)
{
    CompruebaUnidades(9, QStringLiteral("FlorCortada"), QStringLiteral("(m²)"), QStringLiteral("15700,0000"));
}

TEST_F(ColumnasCE, HorticolasEncabezadosEnMetrosCuadrados)
{
    CompruebaUnidades(10, QStringLiteral("Horticolas"), QStringLiteral("(m²)"), QStringLiteral("15700,0000"));
}

TEST_F(ColumnasCE, OlivoEncabezadosEnHectareas)
{
    CompruebaUnidades(2, QStringLiteral("Olivo"), QStringLiteral("(Ha)"), QStringLiteral("1,5700"));
}

// Sums worked by hand: the irrigation months and total, the fertiliser
// units of a 15-15-15 compound at 400 kg/Ha, and how many product lines of
// the period name each product.
TEST_F(ColumnasCE, SumasDeRiegoAbonadoYTratamientos)
{
    Prepara(2, QStringLiteral("Olivo"));
    ASSERT_FALSE(HasFatalFailure());
    const std::map<QString, int> riego = Disenio(QStringLiteral("RIEGO"));
    const int volumen = riego.at(QStringLiteral("Volumen de agua (m³/Ha)"));
    // March: 150 and 225,5; May: 100 (m³/Ha). The other data are texts.
    Operacion(QStringLiteral("RIEGO"), 70, QStringLiteral("Ri"), {{volumen, QStringLiteral("150")}});
    Operacion(QStringLiteral("RIEGO"), 80, QStringLiteral("Ri"), {{volumen, QStringLiteral("225,5")}});
    Operacion(QStringLiteral("RIEGO"), 130, QStringLiteral("Ri"), {{volumen, QStringLiteral("100")}});
    const std::map<QString, int> abono = Disenio(QStringLiteral("FERTILI"));
    Operacion(QStringLiteral("FERTILI"), 64, QStringLiteral("Fe"),
              {{abono.at(QStringLiteral("Unidades fertilizantes N")), QStringLiteral("60")},
               {abono.at(QStringLiteral("Unidades fertilizantes P")), QStringLiteral("60")},
               {abono.at(QStringLiteral("Unidades fertilizantes K")), QStringLiteral("60")},
               {abono.at(QStringLiteral("Dosis de producto")), QStringLiteral("400")},
               {abono.at(QStringLiteral("Unidad de dosis")), QStringLiteral("kg/Ha")},
               {abono.at(QStringLiteral("Tipo de abonado")), QStringLiteral("Mineral")}});
    Tratamiento(QStringLiteral("O1"), 100, QStringLiteral("Cobre 50"));
    Tratamiento(QStringLiteral("O2"), 110, QStringLiteral("Cobre 50"));
    Tratamiento(QStringLiteral("O3"), 120, QStringLiteral("Spinosad 48"));
    EnParcelas({QStringLiteral("INSERT INTO PRODUCTOS (NOMBRE_COMERCIAL, MATERIA_ACTIVA, NoREGISTRO, PLAZOSEG) VALUES "
                               "('Cobre 50', 'Cobre', 'R-1', '15 días'), ('Spinosad 48', 'Spinosad', 'R-2', '7 días')")});

    std::vector<Columna> cols = Imprime(QStringLiteral("RIEGO"));
    auto bajo = [&](const QString &titulo) {
        for (const Columna &c : cols)
            if (c.titulo == titulo)
                return c.cuerpo.isEmpty() ? QStringLiteral("(vacía)") : c.cuerpo.first().texto;
        return QStringLiteral("(sin columna)");
    };
    EXPECT_EQ(bajo(QStringLiteral("Mar")), QStringLiteral("375,5"));
    EXPECT_EQ(bajo(QStringLiteral("May")), QStringLiteral("100"));
    EXPECT_EQ(bajo(QStringLiteral("Total m3/ha")), QStringLiteral("475,5"));
    // In litres per square metre a tenth of it.
    op.RiegoLitros = true;
    cols = Imprime(QStringLiteral("RIEGO"));
    EXPECT_EQ(bajo(QStringLiteral("Total l/m2")), QStringLiteral("47,55"));

    // Every text under one heading, top to bottom.
    auto todos = [&](const QString &titulo) {
        QStringList r;
        for (const Columna &c : cols)
            if (c.titulo == titulo)
                for (const TextoMm &t : c.cuerpo)
                    r << t.texto;
        return r;
    };
    cols = Imprime(QStringLiteral("FERTILN"));
    const QStringList npk = todos(QStringLiteral("U.F. N / P / K"));
    // The fertiliser of the treatment (its own markers) and the 15-15-15.
    EXPECT_TRUE(npk.contains(QStringLiteral("60 / 60 / 60"))) << npk.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(bajo(QStringLiteral("Dosis")), QStringLiteral("400 kg/Ha"));

    cols = Imprime(QStringLiteral("PRODUCT"));
    const QStringList usos = todos(QStringLiteral("Nº usos"));
    const QStringList nombres = todos(QStringLiteral("Nombre comercial"));
    // Ordered by active substance: copper twice, spinosad once.
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Cobre 50"), QStringLiteral("Spinosad 48")}));
    EXPECT_EQ(usos, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}

// The Olivo example notebook as it ships, every sheet: each heading inside
// its column and no number with a decimal point, whatever the system's
// separator. With PARVEL_CAPTURAS set the whole notebook is kept as a PDF to
// be looked at page by page.
TEST_F(ColumnasCE, EjemploDeOlivoSinEncabezadosFueraNiPuntosDecimales)
{
    AbreCultivo(2, QStringLiteral("Olivo"), true);
    ASSERT_FALSE(HasFatalFailure());
    FijaValoresCultivo(2);
    TituloCultivo = TituloCultivoN(2);
    // Whatever separator the system gives, the pages print commas.
    const QString sep = SepDecimal;
    SepDecimal = QStringLiteral(".");
    const QString cuaderno = QStringLiteral("01/23-00033-24-0001");
    const QStringList c =
        Filas(QStringLiteral("SELECT ANIO, DATO3, DATO9 FROM D_CUADERNOS WHERE CODIGO = '%1'").arg(cuaderno));
    ASSERT_EQ(c.size(), 1);
    const QStringList partes = c.first().split(QLatin1Char('|'));
    op.Cuaderno = cuaderno;
    op.Campania = short(partes[0].toInt());
    op.Titular = partes[1];
    op.CifNif = partes[2];
    op.Desde = QDate(op.Campania, 1, 1);
    op.Hasta = QDate(op.Campania, 12, 31);
    const QStringList fichas =
        FilasTexto(BDCmn, QStringLiteral("SELECT CODIGO FROM B_FICHAS_CE WHERE NoCULTIVO = 2 ORDER BY NORDEN"));
    static const QRegularExpression punto(QStringLiteral("\\d\\.\\d"));
    for (const QString &f : fichas) {
        QList<TextoMm> textos;
        const std::vector<Columna> cols = Imprime(f, &textos);
        for (const TextoMm &t : std::as_const(textos))
            EXPECT_FALSE(punto.match(t.texto).hasMatch()) << f.toStdString() << " " << t.texto.toStdString();
        // The sheets with records of the example show them.
        if (f == QLatin1String("TRATA2") || f == QLatin1String("TRATAM") || f == QLatin1String("FERTILN")
            || f == QLatin1String("PRODUCT") || f == QLatin1String("RECOLEC") || f == QLatin1String("LABORE*")) {
            EXPECT_TRUE(std::any_of(cols.begin(), cols.end(), [](const Columna &k) { return !k.cuerpo.isEmpty(); }))
                << f.toStdString();
        }
    }
    // What the example's records print where the issue saw them wrong.
    auto columna = [&](const QString &ficha, const QString &titulo) {
        QStringList r;
        for (const Columna &k : Imprime(ficha))
            if (k.titulo == titulo)
                for (const TextoMm &t : k.cuerpo)
                    r << t.texto;
        return r;
    };
    EXPECT_TRUE(columna(QStringLiteral("TRATA2"), QStringLiteral("Nº ROMA equipo")).contains(QStringLiteral("ROMA-EJ-000123")));
    EXPECT_TRUE(columna(QStringLiteral("TRATA2"), QStringLiteral("Aplicador (nº carné)")).contains(QStringLiteral("EJ-23-02-0001")));
    EXPECT_FALSE(columna(QStringLiteral("TRATA2"), QStringLiteral("Asesor (nº ROPO)")).isEmpty());
    EXPECT_TRUE(columna(QStringLiteral("FERTILN"), QStringLiteral("U.F. N / P / K")).contains(QStringLiteral("60 / 60 / 60")));
    EXPECT_TRUE(columna(QStringLiteral("FERTILN"), QStringLiteral("Dosis")).contains(QStringLiteral("400 kg/Ha")));
    EXPECT_EQ(columna(QStringLiteral("PRODUCT"), QStringLiteral("Nombre comercial")).size(), 3);
    // The products used, by active substance: the richness and formulation
    // their names give, each its own register number and safety period.
    std::map<QString, QStringList> productos;
    for (const Columna &k : Imprime(QStringLiteral("PRODUCT")))
        for (const TextoMm &t : k.cuerpo)
            productos[k.titulo] << t.texto;
    EXPECT_EQ(productos[QStringLiteral("Nombre comercial")],
              (QStringList{"Oxicloruro de cobre 50 WP (muestra)", "Deltametrina 2,5 EC (muestra)",
                           "Spinosad 48 SC (muestra)"}));
    EXPECT_EQ(productos[QStringLiteral("Materia activa")],
              (QStringList{"Cobre (compuestos de)", "Deltametrina", "Spinosad"}));
    EXPECT_EQ(productos[QStringLiteral("Riqueza")], (QStringList{"50% WP", "2,5% EC", "48% SC"}));
    EXPECT_EQ(productos[QStringLiteral("Plazo seguridad")], (QStringList{"15 días", "7 días", "14 días"}));
    EXPECT_EQ(productos[QStringLiteral("Nº registro")], (QStringList{"EJ-ES-4080", "EJ-ES-3471", "EJ-ES-3037"}));
    EXPECT_TRUE(columna(QStringLiteral("RELPARC"), QStringLiteral("Superficie (Ha)")).value(0).contains(QLatin1Char(',')));

    const QString archivo = ArchivoCaptura(QStringLiteral("cuaderno_olivo_ejemplo"));
    if (!archivo.isEmpty()) {
        QPdfWriter pdf(archivo.left(archivo.size() - 4) + QStringLiteral(".pdf"));
        PaginaApaisada(pdf);
        Lienzo l(&pdf, Lienzo::Milimetros);
        op.Modo = QStringLiteral("Imp");
        op.Fichas = fichas;
        ImpresionFichasCE impresion(bd, l, op);
        impresion.ImprimeFichasCE();
    }
    SepDecimal = sep;
}
