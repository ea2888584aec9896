/*
 * Carries out the maintenance commands on parcel rows of D_PARCELAS: delete, duplicate, recode,
 * copy and paste of the card, and inversion of the marks. A command passes the password gate,
 * takes a copy of the window's current selection where it needs one, asks or validates, and only
 * then writes through the model routines. Afterwards the window is brought back in step, by
 * rebuilding the tree and going to a parcel or by reloading the card. Copy and paste are two
 * separate calls joined by the source key kept in the object.
 */
#include "mantenimientoparcelas.h"

#include "core/registroventanas.h"
#include "cursorespera.h"
#include "ventanatrabajo.h"

#include "core/bdparcelas.h"
#include "core/cambios.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/datosparcela.h"
#include "model/etiquetaparcela.h"
#include "model/parcelas.h"
#include "model/referenciasparcela.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QRegularExpression>
#include <QSet>

#include <exception>

using namespace Globales;

// Gate the commands pass before they touch data; false means the command must stop without a
// further message. FijaOrigenCopia and PegaFichaParcela do not call it, so whoever calls them
// directly must.
bool PuertaClaveBD()
{
    return CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada);
}

namespace {

// Condition for one parcel in one campaign. It starts with a space so that it can be joined
// straight to a table name, and the key goes through TextoSQL because it is text.
QString DondeParcela(const QString &codigoPT, short anio)
{
    return QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(codigoPT) + QStringLiteral(" AND ANIO = ")
           + NumeroSQL(int(anio));
}

// Counts the rows that meet a condition, which must bring its own leading " WHERE"; an empty
// string counts the whole table. Engine errors pass through to the caller.
int Cuenta(BDatos &bd, const QString &donde)
{
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM D_PARCELAS") + donde);
    return rs.Eof() ? 0 : rs.Field(0).toInt();
}

// The datum number at the end of a column name ("DATO12" 12); 0 for none.
int NumeroColumna(const QString &columna)
{
    // Anchored at both ends, so only a whole name matches: "dato5" gives 5, while "TERMCATAS" or
    // "DATO5B" gives 0.
    static const QRegularExpression patron(QStringLiteral("^DATO(\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(columna);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

MantenimientoParcelas::MantenimientoParcelas(VentanaTrabajo &ventana) : m_v(ventana) {}

// True once a code dialog has been registered. Duplicating and recoding depend on that dialog, so
// parcelaConCatastro tests this first.
bool MantenimientoParcelas::Disponible()
{
    return !Ventanas().CodigoParcela.Vacia();
}

void MantenimientoParcelas::EliminaParcelaCampania()
{
    if (!PuertaClaveBD())
        return;
    // A copy, not a reference: the old place is still needed after the row is deleted and the tree
    // rebuilt.
    const ParcelaSeleccionada sel = m_v.Seleccion();
    if (sel.Vacia()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    // The second button is the default, so pressing Enter by habit answers No to both questions.
    const int estilo = Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2;
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar los datos de la Parcela ") + sel.CodigoPT
                             + QStringLiteral(" para la campaña ") + sel.Campania + QStringLiteral("?"),
                         estilo)
        != Mensajes::vbYes)
        return;
    if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG01")), estilo) != Mensajes::vbYes)
        return;
    // Taken from the card before the delete, because the row it comes from will no longer exist
    // when IrAParcela needs the name.
    const QString nombre = m_v.TextoCampoParcela(1);
    try {
        EliminaParcela(m_v.Bd(), sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar la parcela: ") + e.Description() + QStringLiteral("\r")
                         + QStringLiteral("No se ha borrado ningún dato."));
        return;
    }
    // The tree is rebuilt first so that the move which follows works on a tree without the deleted
    // row.
    m_v.ReconstruyeArbol(false);
    m_v.IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, sel.CodParcela, nombre, QString());
}

void MantenimientoParcelas::EliminaParcelasMarcadas()
{
    if (!PuertaClaveBD())
        return;
    BDatos &bd = m_v.Bd();
    // The marks of the only-sampled filter are no selection of the user:
    // deleting them would delete every sampled parcel.
    if (m_muestreadas.MarcasDelFiltro(bd)) {
        Mensajes::MsgBox(QStringLiteral("Las parcelas marcadas son las del filtro 'Ver sólo parc. muestreadas'. "
                                        "Quite ese filtro y marque las parcelas que desea eliminar."),
                         Mensajes::vbExclamation);
        return;
    }
    int marcadas = 0;
    try {
        // Counted before asking, so the user is not made to confirm a delete of nothing, and a
        // database that cannot be read stops the command here.
        marcadas = Cuenta(bd, QStringLiteral(" WHERE MARCA = True"));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return;
    }
    if (marcadas == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas marcadas"), Mensajes::vbInformation);
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Eliminar las parcelas marcadas?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    // Success is reported by the value 1, not by an exception; anything else is treated as nothing
    // deleted.
    if (BorraParcelasMarcadas(bd) != 1) {
        Mensajes::MsgBox(QStringLiteral("Error al eliminar las parcelas") + QStringLiteral("\r")
                         + QStringLiteral("No se ha eliminado ninguna parcela."));
        return;
    }
    Mensajes::MsgBox(QStringLiteral("Parcelas eliminadas ok"));
    const ParcelaSeleccionada sel = m_v.Seleccion();
    m_v.ReconstruyeArbol(false);
    m_v.IrAParcela(true, sel.Provincia, sel.Termino, sel.Campania, sel.CodParcela, m_v.TextoCampoParcela(1),
                   QString());
}

// Common start of duplicate and recode. It fills sel with the current parcel and termCatas with
// its cadastral municipality; both may be used only when it returns true. A missing dialog or a
// refused password ends it silently, while an empty selection or a read error has been shown
// already, so callers just return.
bool MantenimientoParcelas::parcelaConCatastro(ParcelaSeleccionada &sel, QString &termCatas)
{
    if (!Disponible() || !PuertaClaveBD())
        return false;
    sel = m_v.Seleccion();
    if (sel.Vacia()) {
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return false;
    }
    try {
        termCatas = LeeDatoParcela(m_v.Bd(), sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela,
                                   QStringLiteral("TERMCATAS"));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return false;
    }
    return true;
}

void MantenimientoParcelas::DuplicaParcelaCampania()
{
    ParcelaSeleccionada sel;
    QString termCatas;
    if (!parcelaConCatastro(sel, termCatas))
        return;
    BDatos &bd = m_v.Bd();
    QString devTerm, devTCat;
    short multi = 0;
    const QString codigo = Ventanas().CodigoParcela(bd, 2, QString(), QString(), QString(), termCatas,
                                                    sel.CodParcela, devTerm, devTCat, multi);
    // An empty code means the dialog gave none, and nothing has been changed yet.
    if (codigo.isEmpty())
        return;
    CursorEspera espera;
    // Two checks with different arguments: the first is for the campaign's year and stops the
    // command only on a negative result, the second is for year 0 and must be positive before
    // anything is copied.
    if (ValidaCodigoParcela(bd, sel.CodProvincia, devTCat, sel.Anio, codigo, 2, QStringLiteral("DUPLICA"),
                            sel.Termino)
        < 0)
        return;
    if (ValidaCodigoParcela(bd, sel.CodProvincia, devTCat, 0, codigo, 1, QStringLiteral("DUPLICA"), sel.Termino) > 0) {
        bool hecho = true;
        try {
            DuplicaParcela(bd, sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela, codigo, devTCat);
        } catch (const ErrorBD &e) {
            hecho = false;
            // The wait cursor is removed before a message box opens, so the user does not get a
            // busy pointer over a question or notice.
            espera.Quita();
            Mensajes::MsgBox(QStringLiteral("No se ha podido duplicar la parcela: ") + e.Description()
                             + QStringLiteral("\r") + QStringLiteral("No se ha copiado ningún dato."));
        }
        if (hecho) {
            m_v.RellenaComboParcelas();
            espera.Quita();
            Mensajes::MsgBox(QStringLiteral("Parcela Duplicada"));
        }
    }
    // Reached also when the second check refused the code or the copy failed; the rebuild then
    // simply shows the tables as they are.
    m_v.ReconstruyeArbol(false);
}

void MantenimientoParcelas::RecodificaParcelaCampania()
{
    ParcelaSeleccionada sel;
    QString termCatasAntes;
    if (!parcelaConCatastro(sel, termCatasAntes))
        return;
    BDatos &bd = m_v.Bd();
    // Starts as the selected year and is what RecodificaParcela receives later, in place of
    // sel.Anio, so a value the dialog puts here reaches the recode.
    short anios = sel.Anio;
    QString devTerm, devTCat;
    const QString codigo = Ventanas().CodigoParcela(bd, 3, sel.Provincia, sel.CodProvincia, sel.Termino,
                                                    termCatasAntes, sel.CodParcela, devTerm, devTCat, anios);
    if (codigo.isEmpty())
        return;

    // Three cases. With a municipality returned, its name is looked up, even if the code stays the
    // same. With none returned and the same code, say "015" again, there is nothing to do. With
    // none returned and a new code, the parcel stays in its present municipality.
    QString nombreTermino;
    if (!devTerm.isEmpty())
        nombreTermino = NombreTermino(sel.CodProvincia, devTerm);
    else if (codigo == sel.CodParcela)
        return;
    else
        nombreTermino = sel.Termino;

    // A new code must pass both checks, and here the second must give exactly 1, where duplicating
    // accepts any positive value. If the code is unchanged, only the municipality moves, and the
    // user confirms that instead.
    if (codigo != sel.CodParcela) {
        if (ValidaCodigoParcela(bd, sel.CodProvincia, devTCat, sel.Anio, codigo, 2, QStringLiteral("RECODIFICA"),
                                nombreTermino)
            < 0)
            return;
        if (ValidaCodigoParcela(bd, sel.CodProvincia, devTCat, 0, codigo, 1, QStringLiteral("RECODIFICA"),
                                nombreTermino)
            != 1)
            return;
    } else if (Mensajes::MsgBox(QStringLiteral("La parcela ") + sel.TextoParcela
                                    + QStringLiteral(" se incluirá en el Término ") + nombreTermino
                                    + QStringLiteral(" para los años indicados abajo. ¿desea continuar?"),
                                Mensajes::vbYesNo | Mensajes::vbQuestion)
               != Mensajes::vbYes) {
        return;
    }

    // The routine reports a failure itself and leaves every table as it was.
    if (RecodificaParcela(bd, sel.CodProvincia, sel.CodTermino, anios, sel.CodParcela, devTCat, codigo, devTerm) != 1) {
        Mensajes::MsgBox(QStringLiteral("No se ha modificado el código de la parcela."));
        return;
    }
    // An empty devTerm means the municipality did not change, so the old code keeps the key
    // complete.
    const QString codTermNuevo = devTerm.isEmpty() ? sel.CodTermino : devTerm;
    // The stored references carry the parcel key, built with the
    // municipality code (not the cadastral one).
    RecodificaReferencias(bd, sel.NombreParcela, sel.CodProvincia, sel.CodTermino, codTermNuevo, sel.CodParcela,
                          codigo);

    // Joins the new code to the name still on the card, so it has to be made before the tree and
    // the card change.
    const QString etiqueta = EtiquetaParcela(codigo, m_v.TextoCampoParcela(1));
    QString termino = NombreTermino(sel.CodProvincia, codTermNuevo);
    Mensajes::MsgBox(QStringLiteral("Nuevo codigo = ") + devTCat + QStringLiteral("-") + codigo
                         + QStringLiteral(": Termino = ") + termino,
                     Mensajes::vbInformation);
    // The move needs a municipality name, so the one worked out earlier serves when the lookup
    // finds none.
    if (termino.isEmpty())
        termino = nombreTermino;
    m_v.ReconstruyeArbol(false);
    // Parcel code and name are left empty on purpose here: the new label alone says which parcel
    // to open.
    m_v.IrAParcela(true, sel.Provincia, termino, sel.Campania, QString(), QString(), etiqueta);

    // District and sugar-beet zone of the new place; failures are ignored.
    const ParcelaSeleccionada ahora = m_v.Seleccion();
    // The key has the form province-municipality-code: 30, 016 and 015 give "30-016-015". The year
    // is that of the parcel now current, so these updates touch one campaign only.
    const QString donde = DondeParcela(sel.CodProvincia + QLatin1Char('-') + codTermNuevo + QLatin1Char('-') + codigo,
                                       ahora.Anio);
    bool escrito = false;
    try {
        // Skipped when the district has no datum number or either code is not a positive number.
        // With datum 12 the statement sets DATO12.
        if (NoDatoComarca > 0 && sel.CodProvincia.toInt() > 0 && codTermNuevo.toInt() > 0) {
            bd.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET DATO") + QString::number(NoDatoComarca)
                        + QStringLiteral(" = ") + TextoSQL(NombreComarca(sel.CodProvincia, codTermNuevo)) + donde);
            escrito = true;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Kept in its own try block so that a failed district update does not stop this one.
    try {
        if (NoCultivoActual == 8 && !devTCat.isEmpty()) {
            QString zona;
            // The zone is looked up with just the first three characters of the code: "01500023"
            // is searched as "015".
            LeeZonaZB(sel.CodProvincia + QLatin1Char('-') + codTermNuevo + QLatin1Char('-') + codigo.left(3), zona);
            bd.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET DATO56 = ") + TextoSQL(zona) + donde);
            escrito = true;
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // IrAParcela loaded the card before these updates, so it would go on showing the old values
    // without a reload.
    if (escrito)
        m_v.RecargaFichaParcela();
}

// Works only while the parcel sheet is showing. Index 0 remembers the current parcel as the
// source; any other index pastes the remembered one over the current parcel after a question.
void MantenimientoParcelas::CopiaPegaFicha(int indice)
{
    if (m_v.HojaActual() != 1 || !PuertaClaveBD())
        return;
    CursorEspera espera;
    const QStringList paginas = m_v.PaginasFichaParcela();
    // value() gives an empty string for a page that does not exist, so a short page list does no
    // harm.
    const QString lista = QStringLiteral("( ") + paginas.value(0) + QStringLiteral(", ") + paginas.value(1)
                          + QStringLiteral(", ...)");
    const ParcelaSeleccionada sel = m_v.Seleccion();
    if (sel.Vacia()) {
        espera.Quita();
        Mensajes::MsgBox(QStringLiteral("No hay parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    if (indice == 0) {
        // Only the key and year are kept, not the data. The paste reads the source row afresh, so
        // changes saved to it in between are pasted too.
        FijaOrigenCopia(sel.CodigoPT, sel.Anio);
        espera.Quita();
        Mensajes::MsgBox(QStringLiteral("Copiadas fichas DATOS PARCELA ") + lista + QStringLiteral("\r")
                             + QStringLiteral("Puede seleccionar otra parcela y pegarlas en ella."),
                         Mensajes::vbInformation);
        return;
    }
    espera.Quita();
    if (!HayOrigenCopia()) {
        Mensajes::MsgBox(QStringLiteral("Usar primero opción de copiar ficha"), Mensajes::vbInformation);
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("¿Desea pegar las fichas DATOS PARCELA ") + lista + QStringLiteral("\r")
                             + QStringLiteral("copiadas previamente sobre esta parcela?"),
                         Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    QString error;
    if (!PegaFichaParcela(sel.CodigoPT, sel.Anio, &error)) {
        Mensajes::MsgBox(error);
        return;
    }
    m_v.RecargaFichaParcela();
    Mensajes::MsgBox(QStringLiteral("Terminada operación de pegar."), Mensajes::vbInformation);
}

void MantenimientoParcelas::FijaOrigenCopia(const QString &codigoPT, short anio)
{
    m_origenPT = codigoPT;
    m_origenAnio = anio;
}

// Copies the numbered data columns of the source row over those of an existing row, and returns
// false with the reason in *error, which may be null. It asks nothing and does not refresh the
// window; CopiaPegaFicha does both. With SoloConValor, empty source values leave the target's own
// values alone; without it they overwrite them.
bool MantenimientoParcelas::PegaFichaParcela(const QString &codigoPT, short anio, QString *error, bool SoloConValor)
{
    auto falla = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    if (!HayOrigenCopia())
        return falla(QStringLiteral("Usar primero opción de copiar ficha"));

    // Data that must stay the target's own. A column name not of the form DATOn adds 0 to the set,
    // which changes nothing because numbers below 2 are skipped anyway.
    QSet<int> excluidos{NoDatoCuaderno, NumeroColumna(CampoCodParcCE), NoDatoComarca};
    if (!CampoCodVORN.isEmpty())
        excluidos.insert(NumeroColumna(CampoCodVORN));
    // In the multi-crop setting the target also keeps its own species, variety and datum 34.
    if (NoCultivoActual == CultivoMulticultivo)
        excluidos.unite(QSet<int>{NoDatoEspecie, 34, NoDatoVariedad});

    BDatos &bd = m_v.Bd();
    try {
        Recordset origen = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS") + DondeParcela(m_origenPT, m_origenAnio));
        if (origen.Eof())
            return falla(QStringLiteral("No se encuentra la parcela copiada ") + m_origenPT
                         + QStringLiteral(" de la campaña ") + QString::number(m_origenAnio));
        Recordset destino = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS") + DondeParcela(codigoPT, anio));
        if (destino.Eof())
            return falla(QStringLiteral("No hay parcela seleccionada"));
        destino.Edit();
        for (int i = 0; i < origen.FieldCount(); ++i) {
            const QString columna = origen.FieldName(i);
            const int n = NumeroColumna(columna);
            // Number 0 covers the columns not named DATOn, such as CODIGOPT, ANIO and MARCA, so
            // the target keeps its key and mark. Number 1 is the datum the other commands use as
            // the parcel's name, so that stays too.
            if (n < 2 || excluidos.contains(n) || !destino.HasField(columna))
                continue;
            const QVariant valor = origen.Field(i);
            if (SoloConValor && (valor.isNull() || valor.toString().trimmed().isEmpty()))
                continue;
            // A column that refuses its value is noted and passed over, and the remaining columns
            // are still copied.
            try {
                destino.SetField(columna, valor);
            } catch (const ErrorBD &) {
                AnotaFallo();
            }
        }
        try {
            destino.Update();
        } catch (...) {
            // The pending edit is dropped before the error goes on to the outer handler, which
            // turns an ErrorBD into the reason text.
            destino.CancelUpdate();
            throw;
        }
    } catch (const ErrorBD &e) {
        return falla(e.Description());
    }
    return true;
}

void MantenimientoParcelas::InvierteSeleccion()
{
    // Inverting rewrites the mark of every parcel row: it asks the
    // password as every change of many records does.
    if (!PuertaClaveBD())
        return;
    if (Mensajes::MsgBox(QStringLiteral("Si tiene seleccionado un grupo de parcelas, esta opción hará la selección inversa")
                             + QStringLiteral("\r") + QStringLiteral("¿desea continuar?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    BDatos &bd = m_v.Bd();
    try {
        // Both counts must be taken before the inversion, since they give the expected result:
        // with 10 parcels and 3 marked, 7 must be marked afterwards.
        const int total = Cuenta(bd, QString());
        const int marcadas = Cuenta(bd, QStringLiteral(" WHERE MARCA = True"));
        InvierteMarcas(bd);
        // InvierteMarcas keeps its failure to itself: the count tells.
        if (Cuenta(bd, QStringLiteral(" WHERE MARCA = True")) != total - marcadas) {
            Mensajes::MsgBox(QStringLiteral("No se ha podido invertir la selección de parcelas"));
            return;
        }
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
        return;
    }
    Mensajes::MsgBox(QStringLiteral("Terminado"));
}
