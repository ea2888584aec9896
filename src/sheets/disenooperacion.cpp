/*
 * Lays out one operation type from its X_OPCcmn rows and lists the types that can be chosen.
 * ConstruyeFichaOPC asks the catalogue for the type's crop and caption column, then turns each row
 * into a CampoHoja and mirrors its entry type and open-list flag into vectors indexed by datum. It
 * catches its errors, so the caller must look at Completo, whereas ConstruyeOpcionesOPC lets them
 * through. Both depend on the catalogue being loaded beforehand.
 */
#include "disenooperacion.h"

#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"

#include <exception>

DisenoOperacion ConstruyeFichaOPC(BDatos &Cmn, const QString &Tipo)
{
    using namespace PlantillaOperacion;
    DisenoOperacion d;
    d.Tipo = Tipo;
    try {
        clOPCsCultivo &cat = Catalogo();
        const short cultivo = cat.NoCdCultDCod(Tipo);
        // The caption column comes from the catalogue's data: use it only
        // when X_OPCcmn has it.
        QString columna;
        for (const QString &c : Cmn.Columnas(QStringLiteral("X_OPCcmn")))
            if (c.compare(cat.CampoDescDCod(Tipo), Qt::CaseInsensitive) == 0)
                columna = c;
        if (columna.isEmpty())
            return d;
        Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = ")
                                      + NumeroSQL(int(cultivo)) + QStringLiteral("  AND TIPOMUESTREO = ")
                                      + TextoSQL(Tipo) + QStringLiteral("  ORDER BY NORDEN ASC"));
        const int cuenta = rs.RecordCount();
        if (cuenta == 0)
            return d;
        // One element more than the rows, so that datum n can be used directly as the index; the
        // check n <= cuenta below keeps every write inside.
        d.TipoEntrada.assign(size_t(cuenta) + 1, 0);
        d.ListaAbierta.assign(size_t(cuenta) + 1, false);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant codigo = rs.Field(QStringLiteral("CODDATO"));
            const int n = codigo.toInt();
            const int k = rs.Field(QStringLiteral("NORDEN")).toInt();
            if (codigo.isNull() || n < 1 || n > cuenta || k < 1)
                return d;
            CampoHoja c;
            c.Dato = short(n);
            c.Etiqueta = short(k);
            c.Fila = short(k);
            const QVariant color = rs.Field(QStringLiteral("FICHACOLOR"));
            if (!color.isNull()) {
                const int v = color.toInt();
                // Null or 0 leaves the caption plain, 1 makes it bold in the design colour, and 2
                // to 15 make it bold in that palette colour.
                if (v >= 1 && v <= 15)
                    c.Negrita = true;
                if (v >= 2 && v <= 15)
                    c.Color = ColorPaleta(v);
            }
            c.Titulo = QLatin1Char(' ') + rs.Text(columna);
            const int arriba = Arriba + (k - 1) * AltoFilaHoja;
            c.RectEtiqueta = QRect(IzqEtiqueta, arriba, AnchoEtiqueta, Alto);
            c.RectValor = QRect(IzqValor, arriba, AnchoValor, Alto);
            c.OrdenTab = k;
            c.MaxLongitud = Longitud;
            long tipo = rs.Field(QStringLiteral("TIPOENTRADA")).toLongLong();
            bool abierta = rs.Field(QStringLiteral("LISTAABIERTA")).toInt() != 0;
            // Taken from the stored TIPOENTRADA before an agenda kind replaces it below, so an
            // agenda datum stored with type 0 stays hidden.
            c.Visible = tipo >= 1;
            const QVariant agenda = rs.Field(QStringLiteral("CAMPOAGENDA"));
            if (!agenda.isNull() && agenda.toInt() > 0) {
                c.CampoAgenda = short(agenda.toInt());
                // Agenda kind 12 becomes entry type 712, which AccionOPC recognises as an agenda
                // in its range 701 to 749.
                tipo = 700 + c.CampoAgenda;
                abierta = false;
                c.ConBoton = true;
                c.RectBoton = QRect(IzqBoton, arriba, LadoBoton, LadoBoton);
                c.ImagenBoton = QStringLiteral("AGENDA");
                c.AyudaBoton = QStringLiteral("Agenda");
            }
            c.TipoEntrada = tipo;
            c.ListaAbierta = abierta;
            // Only these types can be typed into; the rest keep the Bloqueado default of true.
            // EsCampoTecleadoOPC tests the same range, so the two must change together.
            if (tipo >= 1 && tipo <= 3) {
                c.Bloqueado = false;
                c.Cursor = CursorCampo::Escrit;
            } else if (tipo >= 4) {
                c.Cursor = CursorCampo::Pulsar;
            } else {
                c.Cursor = CursorCampo::SinEntrada;
            }
            d.TipoEntrada[size_t(n)] = tipo;
            d.ListaAbierta[size_t(n)] = abierta;
            d.Campos.push_back(c);
            d.UltimaFila = short(k);
        }
        // Reached only when each row was laid out; the returns and the exceptions above leave it
        // false.
        d.Completo = true;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return d;
}

std::vector<OpcionTipoOPC> ConstruyeOpcionesOPC()
{
    using namespace PlantillaOperacion;
    clOPCsCultivo &cat = Catalogo();
    std::vector<OpcionTipoOPC> r;
    for (short i = 1; i <= cat.Cuenta(); ++i) {
        const QString codigo = cat.CodDNrd(i);
        if (codigo.left(4).toUpper() == QLatin1String("TRAT"))
            continue;
        OpcionTipoOPC o;
        o.Posicion = i;
        o.Codigo = codigo;
        o.Titulo = cat.Desc2DNrd(i);
        // Counts the options kept, not the catalogue position, so a skipped treatment leaves no
        // hole: the third option kept stands at 240 + 2 * 285 = 810.
        o.Arriba = ArribaOpcion + int(r.size()) * AltoOpcion;
        r.push_back(o);
    }
    return r;
}
