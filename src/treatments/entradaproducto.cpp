/*
 * Supplies the rules and data for entering one product or fertiliser line. The line type gives the
 * mode and the product type code; the design readers load each datum's entry type, which the two
 * list functions turn into the kind of list a box offers. LeePanelRegistro reads a product's
 * registration and has FilasUsosPI build its tables of uses and restrictions, while CompruebaLinea
 * tests the required texts. Nothing is remembered between calls: results travel in return values
 * and reference parameters.
 */
#include "entradaproducto.h"

#include "model/catalogoproductos.h"

#include "core/numeros.h"
#include "core/valortabla.h"
#include "platform/fallos.h"
#include "platform/jetfunciones.h"

#include <algorithm>

ModoLinea ModoDeLinea(const QString &TipoLinea)
{
    // Only the first five letters count and case is ignored, so "tratfp2" and the header type
    // "TRATFA0" are both products. "FERTILI" has to match exactly.
    if (TipoLinea.left(5).toUpper() == QLatin1String("TRATF"))
        return ModoLinea::Producto;
    if (TipoLinea == QLatin1String("FERTILI"))
        return ModoLinea::Fertilizante;
    return ModoLinea::Ninguno;
}

// These are the codes clProducto::DescTipoProd uses, without the leading zero: "TRATFP3" gives "9"
// here and "09" there. The match is exact, case included.
QString CodTipoProducto(const QString &TipoLinea)
{
    if (TipoLinea == QLatin1String("TRATFP1"))
        return QStringLiteral("1");
    if (TipoLinea == QLatin1String("TRATFP2"))
        return QStringLiteral("5");
    if (TipoLinea == QLatin1String("TRATFP3"))
        return QStringLiteral("9");
    if (TipoLinea == QLatin1String("TRATFP4"))
        return QStringLiteral("2");
    return QString();
}

DisenoEntrada LeeDisenoProducto(BDatos &BDCmn, short NoCultivo, const QString &TipoLinea)
{
    DisenoEntrada d;
    try {
        Recordset rs = BDCmn.AbreStatic(
            QStringLiteral("SELECT CODDATO, DESCDATO, TIPOENTRADA FROM X_APLIC WHERE CODDATO LIKE 'P*' ORDER BY CODDATO"));
        for (; !rs.Eof(); rs.MoveNext()) {
            // "P07" gives 7. A code whose last two characters are not a number gives 0 and is
            // skipped, so it never indexes the arrays.
            const int n = rs.Text(QStringLiteral("CODDATO")).right(2).toInt();
            if (n < 1 || n > DatosProducto)
                continue;
            DatoEntrada e{n, n, rs.Text(QStringLiteral("DESCDATO")), long(rs.Field(QStringLiteral("TIPOENTRADA")).toLongLong())};
            d.Tipos[size_t(n)] = e.Tipo;
            d.Filas << e;
        }
        // Whether a list is open depends on crop and line type, so it comes from a second table; a
        // datum with no row there keeps its default.
        Recordset la = BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO, LISTAABIERTA FROM X_APLIC_LA WHERE NoCULTIVO = ? "
                                                       "AND TIPOMUESTREO = ? ORDER BY CODDATO"),
                                        {int(NoCultivo), TipoLinea});
        for (; !la.Eof(); la.MoveNext()) {
            const int n = la.Field(QStringLiteral("CODDATO")).toInt();
            if (n >= 1 && n <= DatosProducto)
                d.ListaAbierta[size_t(n)] = la.Field(QStringLiteral("LISTAABIERTA")).toInt() != 0;
        }
    } catch (const std::exception &) {
        // What was read before the failure is kept: if only the second query fails, the rows and
        // types are still returned.
        AnotaFallo();
    }
    return d;
}

DisenoEntrada LeeDisenoFertilizante(BDatos &BDCmn, short NoCultivo)
{
    DisenoEntrada d;
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO, NORDEN, DESCDATO, TIPOENTRADA, LISTAABIERTA FROM "
                                                       "X_OPCcmn WHERE NoCULTIVO = ? AND TIPOMUESTREO = 'FERTILI' "
                                                       "ORDER BY NORDEN"),
                                        {int(NoCultivo)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const int n = rs.Field(QStringLiteral("CODDATO")).toInt();
            if (n < 1 || n > DatosFertilizante)
                continue;
            DatoEntrada e{n, rs.Field(QStringLiteral("NORDEN")).toInt(), rs.Text(QStringLiteral("DESCDATO")),
                          long(rs.Field(QStringLiteral("TIPOENTRADA")).toLongLong())};
            // Type 0 matches no case of ListaDeFertilizante, so these three data offer no list
            // whatever the table says. Slot 12 is where the treatment copy writes the order
            // number. The change has to come before the type is stored in Tipos and Filas.
            if (n == 12 || n == 18 || n == 19)
                e.Tipo = 0;
            d.Tipos[size_t(n)] = e.Tipo;
            d.ListaAbierta[size_t(n)] = rs.Field(QStringLiteral("LISTAABIERTA")).toInt() != 0;
            d.Filas << e;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return d;
}

ListaEntrada ListaDeProducto(long Tipo, int Caja, const QString &TipoLinea, int &DatoLista)
{
    // Stays 0 unless the result is ValoresDato, the one kind of list that needs a datum number.
    DatoLista = 0;
    if (Tipo == 5) {
        DatoLista = Caja;
        return ListaEntrada::ValoresDato;
    }
    if (Tipo >= 150 && Tipo <= 199) {
        // Type 157 lists the values of datum 7, but on a "TRATFP4" line the whole range lists
        // those of datum 10.
        DatoLista = TipoLinea == QLatin1String("TRATFP4") ? 10 : int(Tipo - 150);
        return ListaEntrada::ValoresDato;
    }
    if (Tipo >= 31 && Tipo <= 99)
        return ListaEntrada::Fija;
    if (Tipo == 111)
        return ListaEntrada::Dosis;
    if (Tipo >= 701 && Tipo <= 749)
        return ListaEntrada::Agenda;
    // From 1000 up only boxes 3 and 4 have a list; the other boxes fall through to Ninguna.
    if (Tipo >= 1000) {
        if (Caja == 3)
            return ListaEntrada::Registro;
        if (Caja == 4)
            return ListaEntrada::AvisoMateria;
    }
    return ListaEntrada::Ninguna;
}

// Unlike products, types 150 to 199, 111 and those from 1000 up give no list here, while 610 and
// 650 do.
ListaEntrada ListaDeFertilizante(long Tipo, int Caja, int &DatoLista)
{
    DatoLista = 0;
    if (Tipo == 5) {
        DatoLista = Caja;
        return ListaEntrada::ValoresDato;
    }
    if (Tipo >= 31 && Tipo <= 99)
        return ListaEntrada::Fija;
    if (Tipo >= 701 && Tipo <= 749)
        return ListaEntrada::Agenda;
    if (Tipo == 610)
        return ListaEntrada::Riqueza;
    if (Tipo == 650)
        return ListaEntrada::Albaran;
    return ListaEntrada::Ninguna;
}

const QStringList &UnidadesDosis()
{
    static const QStringList u = {QStringLiteral("Kg-l/Ha"), QStringLiteral("%"), QStringLiteral("cc-g/L")};
    return u;
}

QStringList OrdenaEntradas(QStringList Entradas)
{
    // The sort is stable, so entries that compare as equal keep the order they came in.
    std::stable_sort(Entradas.begin(), Entradas.end(),
                     [](const QString &a, const QString &b) { return JetFunciones::ComparaTexto(a, b) < 0; });
    return Entradas;
}

void FilasUsosPI(const clProdComercial &Registro, const std::function<QString(const QString &)> &Redaccion,
                 QList<FilaVista> &Usos, QList<FilaVista> &Restricciones)
{
    Usos.clear();
    Restricciones.clear();
    // Keeps one row per key. A code met again replaces the text but not the position: "1+3" in one
    // use and "3" in the next give two rows, 1 and 3.
    const auto anade = [&](const QString &clave, const QString &codigo, const QString &texto) {
        for (FilaVista &f : Restricciones)
            if (f.clave == clave) {
                f.textos[1] = texto;
                return;
            }
        Restricciones.append({clave, {codigo, texto}, QString()});
    };
    for (int n = 1; n <= Registro.PI_NoUsos; ++n) {
        // Each use has its own try, so one that cannot be read is noted and the rest still reach
        // the tables.
        try {
            const clPMAenPI &u = Registro.PI_oUso(QStringLiteral("k") + QString::number(n));
            Usos.append({QStringLiteral("k") + QString::number(n),
                         {RellenaCeros(short(n), 2), u.AgentePI, u.RestAgent, u.RestrMA, u.AProvis, u.CodRestr},
                         QString()});
            // Codes are joined by "+". An empty CodRestr splits into one empty part, which is
            // skipped like any other blank.
            for (const QString &parte : u.CodRestr.split(QLatin1Char('+'))) {
                const QString codigo = parte.trimmed();
                if (!codigo.isEmpty())
                    anade(QStringLiteral("k") + codigo, codigo, Redaccion(codigo));
            }
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    // A second pass puts the codes from AProvis after all those from CodRestr. "AP" has a fixed
    // wording; any other code is looked up like a restriction.
    for (int n = 1; n <= Registro.PI_NoUsos; ++n) {
        try {
            const QString ap = Registro.PI_oUso(QStringLiteral("k") + QString::number(n)).AProvis.trimmed();
            if (ap.isEmpty())
                continue;
            if (ap == QLatin1String("AP"))
                anade(QStringLiteral("kAP"), ap, QStringLiteral("Autorización provisional"));
            else
                anade(QStringLiteral("k") + ap, ap, Redaccion(ap));
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
}

PanelRegistro LeePanelRegistro(BDatos &BDCmn, const QString &Nombre, const QString &Reglamento,
                               const QString &Especie, const QString &CodTipo, short NoCultivo,
                               clProdComercial &Registro)
{
    // Cleared first so that nothing of the product shown before remains.
    Registro = clProdComercial();
    PanelRegistro p;
    p.Producto = Nombre;
    Registro.LeeProdComercial(BDCmn, Nombre, QString(), Reglamento, Especie, CodTipo);
    p.NoReg = Registro.NoRegProd;
    p.Formulado = Registro.Formulao;
    if (CodTipo == QLatin1String("9"))
        p.TipoOtros = DescTipoProdMA(Registro.MAParvel);
    const bool integrada = NoCultivo == 18;
    // The grade is forced after the read, which would overwrite it. With grade 1 the block below
    // still fills MA and the two tables; the closing step then blanks the P.I. texts and signs 2
    // and 3.
    if (integrada) {
        Registro.GradoAutoriz = 1;
        p.NoAutorizen = QStringLiteral("Consultar registro");
    } else {
        p.NoAutorizen = Registro.UsosForm;
    }
    p.Observ = Registro.ObservForm;
    // Signs 0 and 1 show the grade, while 2 and 3 are kept for the P.I. result, so a grade of 2 or
    // more must not index the array here.
    if (Registro.GradoAutoriz < 2)
        p.Signos[size_t(Registro.GradoAutoriz)] = true;
    // Grade 0 leaves the active substance, the P.I. texts and both tables empty.
    if (Registro.GradoAutoriz > 0) {
        p.MA = Registro.MAParvel;
        if (Registro.PI_NoUsos > 0) {
            p.AutorizPI = QStringLiteral("Materia activa autorizada en P.I. para ") + Especie;
            if (Registro.PI_ConRestr > 0) {
                p.Restricc = QStringLiteral("con Restricciones ");
                p.Signos[3] = true;
            }
            FilasUsosPI(
                Registro,
                [&](const QString &codigo) {
                    return LeeValorTabla(BDCmn, QStringLiteral("zz_Restricc"), QStringLiteral("CODREGLAMENTO"),
                                         Reglamento, QStringLiteral("CODRESTRIC"), codigo, -1,
                                         QStringLiteral("Restriccion"));
                },
                p.Usos, p.Restricciones);
        } else {
            p.AutorizPI = QStringLiteral("Materia activa NO autorizada en P.I. para ") + Especie;
            p.Signos[2] = true;
        }
    }
    // Has to come last, since the block above has just set these texts and signs.
    if (integrada) {
        p.AutorizPI.clear();
        p.Restricc.clear();
        p.Signos[2] = p.Signos[3] = false;
    }
    return p;
}

ComprobacionLinea CompruebaLinea(ModoLinea Modo, const std::array<QString, 21> &Textos)
{
    // A product needs slot 4, and with slot 9 blank the answer is a question, not a refusal. For a
    // fertiliser either slot 3 or slot 4 is enough. Texts made only of spaces count as blank, and
    // ModoLinea::Ninguno is accepted unchecked.
    if (Modo == ModoLinea::Producto) {
        if (Textos[4].trimmed().isEmpty())
            return ComprobacionLinea::FaltaProducto;
        if (Textos[9].trimmed().isEmpty())
            return ComprobacionLinea::PreguntaObjeto;
    } else if (Modo == ModoLinea::Fertilizante) {
        if (Textos[3].trimmed().isEmpty() && Textos[4].trimmed().isEmpty())
            return ComprobacionLinea::FaltaProducto;
    }
    return ComprobacionLinea::Aceptada;
}
