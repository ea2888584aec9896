/*
 * Turns the rows of X_ANALISIS into positions, captions and entry types for the controls of the
 * sheet, and moves analysis data between D_ANALISIS and plain text arrays. The record set from
 * AbreAnalisis feeds EntradasAnalisis, which leaves it on its first row; LeeTextosAnalisis and
 * GuardaAnalisis then work on whichever row is current. The entry type read with a layout decides,
 * through ClaseEntrada, which list LlenaListaAnalisis loads. Layout columns that cannot be read
 * become 0 or empty text, a database error while saving comes back as a message, and errors from
 * opening or listing records reach the caller.
 */
#include "analisis.h"

#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/catalogos.h"
#include "model/llenavalores.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"

namespace {

// A column that cannot be read gives 0, which the tests on FILAETI, FILADATO and POSXDATO take as
// "not placed", so one bad column does not stop the whole layout.
int entero(const Recordset &rs, const char *columna)
{
    try {
        return rs.Field(QLatin1String(columna)).toInt();
    } catch (const std::exception &) {
        return 0;
    }
}

QString texto(const Recordset &rs, const char *columna)
{
    try {
        return rs.Text(QLatin1String(columna));
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

CursorCampo CursorDeTipo(int TipoEntrada)
{
    return TipoEntrada >= 5 ? CursorCampo::Pulsar : CursorCampo::Escrit;
}

ModeloAnalisis LeeModeloAnalisis(BDatos &BDCmn)
{
    ModeloAnalisis m;
    try {
        // The control number comes from the sort order and not from the digits in CODDATO; sorted
        // as text, B10 would come before B2.
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_ANALISIS WHERE TIPOMUESTREO = 'ZMODELO' "
                                                       "AND CODDATO LIKE 'B*' ORDER BY CODDATO "));
        for (int k = 1; !rs.Eof(); rs.MoveNext(), ++k) {
            // Caption and field share the top of FILADATO: row 1 gives 690, row 3 gives 690 + 2 *
            // 270 = 1230.
            const int arriba = ArribaFilaAnalisis(entero(rs, "FILADATO"));
            // The two arrays have different sizes, so each has its own bound; k keeps counting
            // past both.
            if (k < int(m.etiquetas.size())) {
                m.etiquetas[size_t(k)] = {true, arriba, entero(rs, "POSXETI"), entero(rs, "LONGETI")};
                const QString desc = texto(rs, "DESCDATO");
                // A "-" leaves the text empty while the caption keeps its place.
                if (!desc.isEmpty() && desc != QLatin1String("-"))
                    m.textos[size_t(k)] = QLatin1Char(' ') + desc;
            }
            if (k < int(m.campos.size())) {
                m.campos[size_t(k)] = {true, arriba, entero(rs, "POSXDATO"), entero(rs, "LONGDATO")};
                m.agenda[size_t(k)] = entero(rs, "CAMPOAGENDA") > 0;
            }
        }
    } catch (const std::exception &) {
        // Rows placed before the failure stay in the model, and the caller gets no error.
        AnotaFallo();
    }
    return m;
}

DisenoAnalisis LeeDisenoAnalisis(BDatos &BDCmn, const QString &Tipo, short Cultivo)
{
    DisenoAnalisis d;
    d.tipo = Tipo;
    // Only "NEMATOD" has layouts per crop; the rest are stored under 99.
    const short n = Tipo == QLatin1String("NEMATOD") ? Cultivo : short(99);
    Recordset rs;
    try {
        rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_ANALISIS WHERE NoCULTIVO = ") + NumeroSQL(int(n))
                              + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                              + QStringLiteral(" ORDER BY CODDATO "));
    } catch (const std::exception &) {
        // The type is already set here, so the caller gets a layout that names it but places
        // nothing.
        return d;
    }
    // One counter per kind of control, each from 1 because element 0 is unused. The "C" fields
    // continue after the header captions: with the default of 8 they start at 9, which matches the
    // range 9 to 12 of camposC.
    size_t libre = 1, cabecera = 1, extra = size_t(Globales::NumEtiqAnalisisB > 0 ? Globales::NumEtiqAnalisisB : 8) + 1,
           valor = 1, segundo = 1;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = texto(rs, "CODDATO");
        // An empty code gives a null character that equals no letter: the row can still place a
        // free caption, but its datum is ignored.
        const QChar clase = codigo.isEmpty() ? QChar() : codigo.at(0).toUpper();
        const QString desc = texto(rs, "DESCDATO");
        const bool guion = desc == QLatin1String("-");
        const int filaEti = entero(rs, "FILAETI");
        const int filaDato = entero(rs, "FILADATO");
        if (filaEti > 0) {
            // Every class but "B" draws from the same run of free captions, so a "V" or "C" row
            // uses up a number as a "Z" row does.
            if (clase != QLatin1Char('B')) {
                if (!guion && libre < d.etiquetas.size()) {
                    EtiquetaLibre &e = d.etiquetas[libre];
                    e.sitio = {true, ArribaFilaAnalisis(filaEti), entero(rs, "POSXETI"), entero(rs, "LONGETI")};
                    e.texto = QLatin1Char(' ') + desc;
                    e.centrada = clase == QLatin1Char('Z');
                }
                // Counts also for "-" and beyond the array, so later captions keep their control:
                // if the second of three rows is "-", captions 1 and 3 are filled and 2 stays
                // hidden.
                ++libre;
            } else {
                // No position is taken from a "B" row here; the header controls get theirs from
                // LeeModeloAnalisis.
                CabeceraAnalisis c;
                c.indice = short(cabecera);
                c.conEntrada = !guion;
                c.texto = guion ? QString() : QLatin1Char(' ') + desc;
                c.tipoEntrada = entero(rs, "TIPOENTRADA");
                c.cursor = guion ? CursorCampo::SinEntrada : CursorDeTipo(c.tipoEntrada);
                d.cabeceras.push_back(c);
                ++cabecera;
            }
        }
        // Independent of the caption: a row may place a datum, a caption, both or neither.
        if (filaDato > 0) {
            const int arriba = ArribaFilaAnalisis(filaDato);
            if (clase == QLatin1Char('C')) {
                if (!guion && extra < d.camposC.size()) {
                    CampoAnalisis &c = d.camposC[extra];
                    c.sitio = {true, arriba, entero(rs, "POSXDATO"), entero(rs, "LONGDATO")};
                    c.tipoEntrada = entero(rs, "TIPOENTRADA");
                    c.cursor = CursorDeTipo(c.tipoEntrada);
                }
                // As with the captions, a "-" row leaves its field hidden but uses its number.
                ++extra;
            } else if (clase == QLatin1Char('V')) {
                // Values and second values are numbered apart, each counting just the rows that
                // place it. If three "V" rows place a value but the second has no POSXDATO2, the
                // third row fills valores[3] and segundos[2].
                if (entero(rs, "POSXDATO") > 0) {
                    if (valor < d.valores.size()) {
                        CampoAnalisis &c = d.valores[valor];
                        c.sitio = {true, arriba, entero(rs, "POSXDATO"), entero(rs, "LONGDATO")};
                        c.tipoEntrada = entero(rs, "TIPOENTRADA");
                        c.cursor = CursorDeTipo(c.tipoEntrada);
                    }
                    ++valor;
                }
                if (entero(rs, "POSXDATO2") > 0) {
                    if (segundo < d.segundos.size()) {
                        CampoAnalisis &c = d.segundos[segundo];
                        c.sitio = {true, arriba, entero(rs, "POSXDATO2"), entero(rs, "LONGDATO2")};
                        c.tipoEntrada = entero(rs, "TIPOENTRADA2");
                        c.cursor = CursorDeTipo(c.tipoEntrada);
                    }
                    ++segundo;
                }
            }
        }
    }
    return d;
}

// ---- Record list

Recordset AbreAnalisis(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                       const QString &CodParc, const QString &Tipo)
{
    QString sql = QStringLiteral("SELECT * FROM D_ANALISIS") + WhereParcelaCampania(CodProv, CodTerm, Campania, CodParc);
    // The clause from WhereParcelaCampania already opens the condition, so the type is joined with
    // AND.
    if (!Tipo.isEmpty())
        sql += QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo) + QLatin1Char(' ');
    sql += QStringLiteral(" ORDER BY DIAJES ASC");
    return BD.AbreDynamic(sql);
}

std::vector<EntradaAnalisis> EntradasAnalisis(Recordset &rs, BDatos &BDAux)
{
    std::vector<EntradaAnalisis> r;
    if (rs.Eof() && rs.Bof())
        return r;
    // A DAO-style record set may count just the rows visited so far, so the last row is reached
    // before the total is read.
    rs.MoveLast();
    const int total = rs.RecordCount();
    int n = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString tipo = rs.Text(QStringLiteral("TIPOMUESTREO"));
        EntradaAnalisis e;
        e.texto = QStringLiteral("Nº ") + RellenaCeros(short(++n), 4) + QLatin1Char('/') + QString::number(total)
                  + QStringLiteral(" Fecha ") + FechaDeDiaJes(rs.Field(QStringLiteral("DIAJES")).toInt(), 1)
                  + QStringLiteral(": ")
                  + LeeValorTabla(BDAux, QStringLiteral("B_ANALISIS"), QStringLiteral("TIPOMUESTREO"), tipo, QString(),
                                  QString(), 0, QStringLiteral("DESCANALISIS"));
        e.indice = IndiceAnalisis(tipo);
        r.push_back(e);
    }
    // The walk ends past the last row, where LeeTextosAnalisis would give empty texts and
    // GuardaAnalisis would write nothing.
    rs.MoveFirst();
    return r;
}

// ---- Showing and saving

TextosAnalisis LeeTextosAnalisis(const Recordset &rs)
{
    TextosAnalisis t;
    if (rs.Eof() || rs.Bof())
        return t;
    // Caught per column, so one missing column does not lose the others.
    const auto lee = [&rs](const QString &columna) {
        try {
            return TextoValor(rs.Field(columna));
        } catch (const std::exception &) {
            return QString();
        }
    };
    for (int i = 1; i <= NumCabeceraAnalisis; ++i)
        t.cabecera[size_t(i)] = lee(QStringLiteral("DATOB") + QString::number(i));
    for (int i = 1; i <= NumValoresAnalisis; ++i) {
        t.valores[size_t(i)] = lee(QStringLiteral("DATOV") + QString::number(i));
        t.segundos[size_t(i)] = lee(QStringLiteral("DATOT") + QString::number(i));
    }
    return t;
}

// Opens an edit on the current row, sets all the fields and commits them with a single Update. A
// result can carry both guardado and aviso, so the warning must be looked at after a successful
// save too.
GuardadoAnalisis GuardaAnalisis(Recordset &rs, const TextosAnalisis &Textos, const QString &TituloCabecera1)
{
    GuardadoAnalisis g;
    if (rs.Eof())
        return g;
    // Blanks alone count as empty: "  " is stored as Null and " 12 " as "12".
    const auto valor = [](const QString &t) {
        const QString s = t.trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s);
    };
    try {
        rs.Edit();
        for (int i = 1; i <= NumCabeceraAnalisis; ++i) {
            const QVariant v = valor(Textos.cabecera[size_t(i)]);
            if (i == 1 && v.isNull()) {
                g.aviso = QStringLiteral("El dato ") + TituloCabecera1
                          + QStringLiteral(" diferencia análisis del mismo tipo y fecha\ry no puede estar vacío");
                // DATOB1 is left out of the edit, so Update keeps its stored value while the other
                // fields are still saved. That value goes back to the caller to replace the
                // emptied text.
                g.restauraCabecera1 = true;
                g.cabecera1 = TextoValor(rs.Field(QStringLiteral("DATOB1")));
                continue;
            }
            rs.SetField(QStringLiteral("DATOB") + QString::number(i), v);
        }
        for (int i = 1; i <= NumValoresAnalisis; ++i) {
            rs.SetField(QStringLiteral("DATOV") + QString::number(i), valor(Textos.valores[size_t(i)]));
            rs.SetField(QStringLiteral("DATOT") + QString::number(i), valor(Textos.segundos[size_t(i)]));
        }
        rs.Update();
        // Set after Update, so a failure at any earlier step leaves it false.
        g.guardado = true;
    } catch (const ErrorBD &e) {
        // Edit itself may have failed, hence the check for an open edit. Cancelling can raise as
        // well, and that second failure must not replace the message of the first.
        try {
            if (rs.EditMode() != Recordset::SinEdicion)
                rs.CancelUpdate();
        } catch (const std::exception &) {
            AnotaFallo();
        }
        // Without a current row there was nothing to save, so no message is given, though guardado
        // stays false.
        if (e.Number() != ErrorBD::SinRegistroActual)
            g.error = QStringLiteral("No se puede guardar la ficha.\r") + e.Description();
    }
    return g;
}

// ---- Entry kinds and pick lists

ClaseEntradaAnalisis ClaseEntrada(int TipoEntrada)
{
    if (TipoEntrada == 2)
        return ClaseEntradaAnalisis::Entero;
    if (TipoEntrada == 3)
        return ClaseEntradaAnalisis::Decimal;
    if (TipoEntrada == 4)
        return ClaseEntradaAnalisis::Fecha;
    // 2, 3 and 4 are already gone, so this takes 0, 1 and negatives; a layout whose TIPOENTRADA
    // could not be read therefore gives a free text field.
    if (TipoEntrada < 5)
        return ClaseEntradaAnalisis::Texto;
    if (TipoEntrada <= 30)
        return ClaseEntradaAnalisis::ListaValores;
    if (TipoEntrada <= 99)
        return ClaseEntradaAnalisis::ListaFija;
    // The gaps 100 to 700 and 751 to 999 fall through to Ninguna.
    if (TipoEntrada >= 701 && TipoEntrada <= 750)
        return ClaseEntradaAnalisis::Agenda;
    if (TipoEntrada == 1000)
        return ClaseEntradaAnalisis::Residuos;
    return ClaseEntradaAnalisis::Ninguna;
}

// False also when the filling yields no entries, so that no empty list opens.
bool LlenaListaAnalisis(BDatos &BD, ControlLista &Lista, int TipoEntrada)
{
    switch (ClaseEntrada(TipoEntrada)) {
    case ClaseEntradaAnalisis::ListaValores:
        return LlenaComboValoresCampo(BD, QStringLiteral("Z_DATOS_OPC"), Lista, QStringLiteral("DESCDATO"),
                                      QStringLiteral("TIPOOPC"), QStringLiteral("ANALISI"), short(TipoEntrada), true,
                                      true)
               > 0;
    case ClaseEntradaAnalisis::ListaFija:
        return LlenaListaFija(Lista, short(TipoEntrada), true) > 0;
    case ClaseEntradaAnalisis::Agenda:
        // Type 704 lists the agenda entries of TIPODATO 4.
        return LlenaComboValoresCampo(BD, QStringLiteral("D_AGENDA2"), Lista, QStringLiteral("CODIGO"),
                                      QStringLiteral("TIPODATO"), QString(), short(TipoEntrada - 700), true, true)
               > 0;
    // Includes Residuos, whose list is not filled here.
    default:
        return false;
    }
}

QRect SitioListaAnalisis(const QRect &Campo, int AltoMarco, int AltoLista)
{
    // Opening upwards, the list ends level with the field: top 5000, height 285 and a list of 2000
    // give 5000 - 2000 + 285 = 3285, and 3285 + 2000 = 5285 is the field's bottom.
    const int arriba = AltoMarco - Campo.top() >= AltoLista + Campo.top()
                           ? Campo.top()
                           : Campo.top() - AltoLista + Campo.height();
    return QRect(Campo.left(), arriba, Campo.width(), AltoLista);
}

EleccionLista ClaseEleccion(const QString &Entrada)
{
    // Each prefix is exactly eight characters long, so the rest of the entry may vary. A shorter
    // or empty entry matches none and counts as a value.
    const QString ocho = Entrada.left(8);
    if (ocho == QStringLiteral("(Añadir ") || ocho == QStringLiteral("(Añadir-"))
        return EleccionLista::Editar;
    if (ocho == QStringLiteral("(Sin dat"))
        return EleccionLista::Borrar;
    return EleccionLista::Valor;
}

QString TextoSinFichas()
{
    return QStringLiteral("No hay fichas abiertas de ") + Globales::TitulosHoja[4];
}
