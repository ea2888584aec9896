/*
 * Builds the parcel sheet's layout from the crop's X_PARCELAS rows and supplies the help line of
 * each page. ConstruyeFichaParcela validates each row before using it, stores data without a page
 * as hidden entries, and gives the others a line, a tab order, a button and an entry look. It
 * catches nothing, so a faulty row yields an exception and no partial layout. The field numbers
 * and TipoConvenio come from globals that have to be loaded first.
 */
#include "disenoparcela.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "platform/bdatos.h"

#include <array>

using namespace Globales;

namespace {

// A whole number of a column that must not be Null.
int Obligatorio(const Recordset &rs, const char *columna, const QString &codigo)
{
    const QVariant v = rs.Field(QLatin1String(columna));
    if (v.isNull())
        throw ErrorDisenoHoja(QStringLiteral("X_PARCELAS %1: %2 sin valor").arg(codigo, QLatin1String(columna)));
    return v.toInt();
}

} // namespace

const CampoHoja *DisenoParcela::Campo(short n) const
{
    for (const CampoHoja &c : Campos)
        if (c.Dato == n)
            return &c;
    return nullptr;
}

DisenoParcela ConstruyeFichaParcela(BDatos &Cmn, short Cultivo)
{
    using namespace PlantillaParcela;
    DisenoParcela d;
    d.NumDatos = NumDatosParcela;
    d.Pestanas = {QStringLiteral("Identificación"), QStringLiteral("Agronómicos")};
    d.TipoEntrada.assign(size_t(NumDatosParcela) + 1, 0);
    d.Pagina.assign(size_t(NumDatosParcela) + 1, 0);
    // Shown data counted per page; indexes 1 to 4 are used, which is why a page above 4 is refused
    // and pages of 0 or less leave the loop before the count.
    std::array<int, 5> porPagina{};
    std::vector<bool> usado(size_t(NumDatosParcela) + 1, false);
    bool otroMostrado = false;

    // The order matters: the tab order counts data as they arrive, and the test on datum 1 relies
    // on page 1 coming before the other shown pages.
    Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT * FROM X_PARCELAS WHERE NoCULTIVO = ")
                                  + NumeroSQL(int(Cultivo)) + QStringLiteral(" ORDER BY PAGINA, NORDEN"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = rs.Text(QStringLiteral("CODDATO"));
        bool ok = false;
        const short n = short(codigo.right(2).toInt(&ok));
        // Besides catching repeated data, this keeps n within the vectors, which are indexed by
        // datum number.
        if (!ok || n < 1 || n > NumDatosParcela || usado[size_t(n)])
            throw ErrorDisenoHoja(QStringLiteral("X_PARCELAS %1: número de dato no válido o repetido").arg(codigo));
        usado[size_t(n)] = true;
        const int pagina = Obligatorio(rs, "PAGINA", codigo);
        if (pagina > 4)
            throw ErrorDisenoHoja(QStringLiteral("X_PARCELAS %1: página %2").arg(codigo).arg(pagina));
        const int orden = Obligatorio(rs, "NORDEN", codigo);
        const long tipo = Obligatorio(rs, "TIPOENTRADA", codigo);
        const bool abierta = Obligatorio(rs, "LISTAABIERTA", codigo) != 0;
        d.Pagina[size_t(n)] = short(pagina);

        CampoHoja c;
        c.Dato = n;
        c.Etiqueta = n;
        c.Pagina = short(pagina);
        c.Fila = short(orden);
        c.MaxLongitud = n == 1 ? LongitudIdentificacion : LongitudDefecto;
        const int arriba = (orden - 1) * AltoFilaHoja + Arriba;
        // The boxes start at the template top, not at the line's own top; only data on a shown
        // page are moved to arriba further down.
        c.RectEtiqueta = QRect(IzqEtiqueta, Arriba, AnchoEtiqueta, Alto);
        c.RectValor = QRect(IzqValor, Arriba, AnchoValor, Alto);
        if (pagina <= 0) {
            d.Campos.push_back(c);
            continue;
        }
        if (n == 1 && otroMostrado)
            throw ErrorDisenoHoja(QStringLiteral("X_PARCELAS %1: el dato 1 no es el primero de la página 1").arg(codigo));
        otroMostrado = true;
        if (arriba > 32767)
            throw ErrorDisenoHoja(QStringLiteral("X_PARCELAS %1: línea %2 fuera de la ficha").arg(codigo).arg(orden));
        // The size test adds these tabs once, at the first shown datum of page 3. A TipoConvenio
        // other than those tested leaves three tabs.
        if (pagina == 3 && d.Pestanas.size() < 3) {
            d.Pestanas << QStringLiteral("Cultivo");
            if (TipoConvenio == QLatin1String("VADAD"))
                d.Pestanas << QStringLiteral("Decaimiento");
            else if (TipoConvenio.isEmpty() || TipoConvenio == QLatin1String("Operador"))
                d.Pestanas << QStringLiteral("P. Asociadas");
        }
        const int k = ++porPagina[size_t(pagina)];
        // The third datum of page 2 gets 43. Pages keep their order as long as none shows more
        // than 20 data, since page 1 then ends at 40 and page 2 starts at 41.
        c.OrdenTab = pagina * 20 + k;
        c.Titulo = QLatin1Char(' ') + rs.Text(QStringLiteral("DESCDATO"));
        c.RectEtiqueta.moveTop(arriba);
        c.RectValor.moveTop(arriba);
        c.ListaAbierta = abierta;
        c.TipoEntrada = tipo;
        if (tipo == 6)
            d.NoDatoEstacion = n;

        const QVariant agenda = rs.Field(QStringLiteral("CAMPOAGENDA"));
        const short campoAgenda = agenda.isNull() ? 0 : short(agenda.toInt());
        // Any of four conditions gives the datum a button. The tests below overwrite the agenda
        // image in turn, so the UHC datum wins over type 14, and type 14 over the notebook datum.
        if (campoAgenda > 0 || n == NoDatoCuaderno || tipo == 14 || n == NoDatoUHC) {
            if (campoAgenda > 0)
                c.CampoAgenda = campoAgenda;
            c.ConBoton = true;
            c.RectBoton = QRect(IzqBoton, arriba, LadoBoton, LadoBoton);
            c.ImagenBoton = QStringLiteral("AGENDA");
            c.AyudaBoton = QStringLiteral("Agenda");
            if (n == NoDatoCuaderno) {
                c.ImagenBoton = QStringLiteral("CUADERNO");
                c.AyudaBoton = QStringLiteral("Cuaderno");
            }
            if (tipo == 14) {
                c.ImagenBoton = QStringLiteral("0_LUPA");
                c.AyudaBoton = QStringLiteral("Ver parcela referencia");
            }
            if (n == NoDatoUHC) {
                c.ImagenBoton = QStringLiteral("0_LUPA");
                c.AyudaBoton = QStringLiteral("Lista recintos SIGPAC de la UHC");
            }
        }

        const QVariant cuaderno = rs.Field(QStringLiteral("CAMPOCUADERNO"));
        // 1 marks the caption bold, as the help line of AyudaPaginaParcela explains to the user;
        // -1 paints it silver; other values and Null change nothing.
        if (!cuaderno.isNull()) {
            if (cuaderno.toInt() == 1)
                c.Negrita = true;
            else if (cuaderno.toInt() == -1)
                c.Color = QColor(192, 192, 192);
        }
        c.Visible = true;
        // Type 4 is typed here, unlike on the operations sheet. The split matches
        // EnterEsClickParcela, where Enter acts as a click for 0 and for 5 upwards.
        if (tipo >= 1 && tipo <= 4) {
            c.Bloqueado = false;
            c.Cursor = CursorCampo::Escrit;
        } else {
            c.Bloqueado = true;
            c.Cursor = CursorCampo::Pulsar;
        }
        // Overrides whatever the row says: type 0 sends the district to ReglaTipo0, which answers
        // Comarca for it. This must stand before the copy into d.TipoEntrada, or the two would
        // disagree.
        if (n == NoDatoComarca) {
            c.TipoEntrada = 0;
            c.Bloqueado = true;
            c.Cursor = CursorCampo::SinEntrada;
        }
        d.TipoEntrada[size_t(n)] = c.TipoEntrada;
        const QVariant maximo = rs.Field(QStringLiteral("MAXCARACTER"));
        if (!maximo.isNull() && maximo.toInt() > 0)
            c.MaxLongitud = maximo.toInt();
        // Comes after MAXCARACTER so that the table cannot change the 20 characters of datum 1.
        if (n == 1)
            c.MaxLongitud = LongitudIdentificacion;
        d.Campos.push_back(c);
    }
    return d;
}

QString AyudaPaginaParcela(int pagina)
{
    if (pagina == 4)
        return QStringLiteral("Aquellas parcelas que sirvan de referencia para las demás se marcarán como "
                              "' X - Parcela de referencia '");
    return QStringLiteral("Los datos en Negrita son necesarios para cumplimentar el cuaderno de explotación");
}
