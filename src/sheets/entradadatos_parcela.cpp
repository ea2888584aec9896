/*
 * Handles the input on a parcel sheet: what a click, key, deletion or list choice does to a field,
 * depending on the field's entry-type code. Click records the active field and either finishes the
 * work itself, through a rule or a dialog, or fills a list and returns which one is to be shown.
 * TomaLista or TomaAgenda later writes the chosen entry into that recorded field, together with
 * the fields that depend on it, so a Click has to come first. Many field numbers, the species and
 * the kind of cultivation are globals shared with the rest of the program, and a field number of 0
 * or less is treated as absent. Changes need an unlocked window, which the click, delete and
 * list-taking methods each test for themselves.
 */
#include "entradadatos_parcela.h"

#include "entradadatos.h"
#include "entradadatos_enlaces.h"
#include "entradadatos_ficha.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "listasdatos.h"

#include "core/bdparcelas.h"
#include "core/cambios.h"
#include "core/claves.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/clenteagenda.h"
#include "model/llenalistas.h"
#include "model/parcelaactual.h"
#include "model/sqlmodelo.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Fixed fields of the crop layouts: the other-crops parcel keeps its kind
// of cultivation in field 34; the sugar-beet variety mix uses 32, 57 to 60.
constexpr int CampoTipoCultivo = 34;
// The order matters: the first number is the field of the main variety, which PideVariedades
// requires in "DPARC" mode and hands to the operation sheet in "DOPC" mode.
constexpr int CamposMezcla[5] = {32, 57, 58, 59, 60};

// The field number of a "DATOn" column name; 0 for another name.
int NumeroColumna(const QString &columna)
{
    // "DATO12" gives 12. A name whose tail is not a number gives 0 as well, because toInt returns
    // 0 on failure, and fijaCampo then ignores the write.
    return columna.startsWith(QStringLiteral("DATO")) ? columna.mid(4).toInt() : 0;
}

} // namespace

EntradaParcela::EntradaParcela(VentanaHojas &Ventana, FichaEntrada &Ficha, EntornoEntrada &Entorno,
                               ControlLista &Lista)
    : m_ventana(Ventana)
    , m_ficha(Ficha)
    , m_entorno(Entorno)
    , m_lista(Lista)
{
}

// Reads by a field number held in a global, which may be 0. Such a number reads as empty text
// instead of reaching the sheet.
QString EntradaParcela::textoCampo(int campo) const
{
    return campo > 0 ? m_ficha.Texto(campo) : QString();
}

// The writing counterpart of textoCampo. Callers can pass numbers such as NoDatoNifTecnico without
// testing them first, since a number of 0 or less writes nothing.
void EntradaParcela::fijaCampo(int campo, const QString &texto)
{
    if (campo > 0)
        m_ficha.FijaTexto(campo, texto);
}

EntradaParcela::Lista EntradaParcela::Click(int campo)
{
    // Stored even when the sheet is locked. TomaLista, TomaAgenda, TeclaLista and AbreEditorListas
    // receive no field number and work on this one.
    m_campoActivo = campo;
    // A locked sheet is only shown: nothing opens and nothing changes.
    if (!m_ventana.Desbloqueada())
        return Lista::Ninguna;
    const int tipo = int(m_ficha.TipoEntrada(campo));
    const QString titulo = m_ficha.Titulo(campo);
    const QString texto = m_ficha.Texto(campo);
    const ParcelaSeleccionada &p = m_ventana.Seleccion();
    BDatos &bd = m_ventana.Bd();
    using A = AccionDatoParcela;
    switch (AccionParcela(tipo, titulo)) {
    case A::Ninguna:
        return Lista::Ninguna;
    case A::ReglasAutomaticas:
        reglasAutomaticas(campo);
        return Lista::Ninguna;
    case A::Fecha: {
        // A window handler that has not been set makes the click do nothing; the other dialogs
        // here are guarded in the same way.
        if (Ventanas().IntroFecha.Vacia())
            return Lista::Ninguna;
        QString elegida;
        // Text that is not a valid date is passed as empty, so the dialog never starts from an
        // unreadable value. The field changes only on a result above 0.
        if (Ventanas().IntroFecha(EsFechaValida(texto) ? texto : QString(), QStringLiteral("Fecha"), p.Anio, elegida,
                                  QStringLiteral("Todos"))
            > 0)
            fijaCampo(campo, elegida);
        return Lista::Ninguna;
    }
    case A::Anio: {
        const QString anio = PideAnio(titulo, EsNumerico(texto) ? texto : QString());
        if (!anio.isEmpty())
            fijaCampo(campo, anio);
        return Lista::Ninguna;
    }
    case A::MezclaVariedades:
        // The mix dialog works on fixed field numbers of one crop layout, so for a crop other than
        // 8 the click has no effect.
        if (NoCultivoActual == 8)
            PideVariedades(m_ventana, m_entorno, m_ficha, QStringLiteral("DPARC"));
        return Lista::Ninguna;
    case A::EdadDehesa:
        dialogoPorcentajes(campo, QStringLiteral("EdadDehesa"), false);
        return Lista::Ninguna;
    case A::RegeneracionDehesa:
        // The two percentages sit in neighbouring fields and either one may be clicked. Type 18
        // marks the first of the pair; otherwise the click was on the second, so a click on field
        // 41 starts the dialog at 40 and it covers 40 and 41.
        dialogoPorcentajes(tipo == 18 ? campo : campo - 1, QStringLiteral("RegenDehesa"), true);
        return Lista::Ninguna;
    case A::GramineasLeguminosas:
        dialogoPorcentajes(campo, QStringLiteral("GraminLegum"), false);
        return Lista::Ninguna;
    case A::CultivoYEspecie:
    case A::Cultivo:
        // Type 21 also makes the chosen crop the parcel's species; the other type only fills the
        // field.
        eligeCultivo(campo, tipo == 21);
        return Lista::Ninguna;
    case A::CuadernoAgenda:
        Mensajes::MsgBox(
            QStringLiteral("Introduzca el dato en el Cuaderno y se aplicará a todas las parcelas de la explotación"));
        // The value is edited in the notebook and not in this sheet, so the parcel is reloaded
        // afterwards to pick up what was entered there.
        AbreCuadernoExplotacion(m_ventana, 2, textoCampo(NoDatoCuaderno));
        m_ventana.RecargaParcela();
        return Lista::Ninguna;
    case A::MarcaSi:
        // Works as a switch: an empty field becomes "SI", and a field with any text is emptied.
        fijaCampo(campo, texto.isEmpty() ? QStringLiteral("SI") : QString());
        return Lista::Ninguna;
    case A::Agenda: {
        // Type 402 becomes 2 and 403 becomes 3. TomaAgenda needs this number to decide which tax
        // number field goes with the chosen name.
        m_tipoAgenda = short(tipo - 400);
        // Rows and selection are reset before filling, so a failed or empty fill cannot leave the
        // rows of an earlier field to be taken.
        m_filasAgenda.clear();
        m_filaAgenda = -1;
        const short lleno = LlenaAgendaDatoParcela(bd, m_filasAgenda, tipo);
        if (lleno <= 0 || m_filasAgenda.isEmpty())
            return Lista::Ninguna;
        // With an empty field the selected row stays at -1, meaning that no row is preselected.
        if (!texto.isEmpty()) {
            // The first row when none matches.
            m_filaAgenda = 0;
            for (int i = 0; i < m_filasAgenda.size(); ++i) {
                if (CoincideEnLista(true, m_filasAgenda.at(i).textos.value(0), texto)) {
                    m_filaAgenda = i;
                    break;
                }
            }
        }
        return Lista::Agenda;
    }
    default: {
        // The remaining actions are pick lists. The species goes along because some lists depend
        // on it, so EspecieParcela has to be kept up to date wherever the species field changes.
        const short n = LlenaListaDatoParcela(bd, m_lista, tipo, campo, m_ficha.ListaAbierta(campo), p.Anio,
                                              EspecieParcela);
        if (n <= 0)
            return Lista::Ninguna;
        SeleccionaEnLista(true, m_lista, texto, 0);
        return Lista::Valores;
    }
    }
}

// Applies the rule for a type 0 field, whose value is mostly derived and not typed. The two checks
// after the switch run whichever rule was found, since they depend on the field number alone.
void EntradaParcela::reglasAutomaticas(int campo)
{
    const ParcelaSeleccionada &p = m_ventana.Seleccion();
    BDatos &bd = m_ventana.Bd();
    using R = ReglaAutomatica;
    switch (ReglaTipo0(NoCultivoActual, campo, m_ficha.Titulo(campo), TipoCultivoParcela, p.CodTermino)) {
    case R::FechaUltimaLabor:
        try {
            const QString fecha = FechaUltimaLabor(bd, p.CodProvincia, p.CodTermino, p.CodParcela);
            // The date is written straight to the open parcel record, not through the sheet's
            // field. Without an open record nothing is stored.
            if (RecDParc) {
                RecDParc->Edit();
                RecDParc->SetField(QStringLiteral("DATO16"), fecha);
                RecDParc->Update();
            }
        } catch (const std::exception &) {
            // An exception between Edit and Update would leave the recordset in edit mode, so the
            // pending edit is cancelled here.
            if (RecDParc && RecDParc->EditMode() != Recordset::SinEdicion)
                RecDParc->CancelUpdate();
        }
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("ARROZNL01")), Mensajes::vbInformation);
        break;
    case R::CodigoCuadernoGI:
        Mensajes::MsgBox(QStringLiteral("El Código Cuaderno G.I se geneara automáticamente a partir del CIF/NIF del "
                                        "Titular Explotación"),
                         Mensajes::vbInformation);
        break;
    case R::DatoDePlantacion:
        Mensajes::MsgBox(QStringLiteral("Este dato se rellena automáticamente de la operación PLANTACIÓN"),
                         Mensajes::vbInformation);
        break;
    case R::VariedadDeSiembra: {
        QString variedad;
        // Only crop 0 looks the variety up in its "SIEMBRA" operation. For other crops the text
        // stays empty and the message is shown instead.
        if (NoCultivoActual == 0)
            variedad = LeeDatoOPC(bd, p.CodProvincia, p.CodTermino, p.CodParcela, p.Anio, QStringLiteral("SIEMBRA"),
                                  QStringLiteral("DATO1"), 1);
        if (!variedad.isEmpty())
            fijaCampo(NoDatoVariedad, variedad);
        else
            Mensajes::MsgBox(QStringLiteral("Este dato se rellena automáticamente de la operación SIEMBRA o PLANTACIÓN"),
                             Mensajes::vbInformation);
        break;
    }
    case R::Comarca:
        fijaCampo(campo, NombreComarca(p.CodProvincia, p.CodTermino));
        break;
    case R::EspecieFija:
        Mensajes::MsgBox(QStringLiteral("Este dato no puede ser modificado una vez abierta la parcela"),
                         Mensajes::vbExclamation);
        break;
    case R::Ninguna:
        break;
    }

    // The global holds a column name, so "DATO7" is compared as field 7. The prefix test keeps
    // another name from being read as a number.
    if (CampoCodVORN.startsWith(QStringLiteral("DATO")) && campo == CampoCodVORN.mid(4).toInt()
        && !Ventanas().ExpVORNc.Vacia()) {
        // Only crops 4 and 10 pass the species to the window; for the others it receives an empty
        // text.
        const QString especie = (NoCultivoActual == 4 || NoCultivoActual == 10) ? textoCampo(NoDatoEspecie) : QString();
        const QString codigo = Ventanas().ExpVORNc(p.CodProvincia, m_ficha.Texto(campo), especie);
        if (!codigo.isEmpty())
            fijaCampo(campo, codigo);
    }
    if (campo == NoDatoSuperficie && NoDatoSuperficie > 0)
        m_entorno.RelacionRecintos();
}

// Edits one percentage field, or campo and campo + 1 when pareja is true. The dialog changes v1
// and v2 in place, and they reach the sheet only when it returns 1, so cancelling leaves both
// fields as they were.
void EntradaParcela::dialogoPorcentajes(int campo, const QString &modo, bool pareja)
{
    if (Ventanas().IntroPorcent.Vacia())
        return;
    QString v1 = m_ficha.Texto(campo);
    QString v2 = pareja ? m_ficha.Texto(campo + 1) : QString();
    if (Ventanas().IntroPorcent(modo, v1, v2) != 1)
        return;
    fijaCampo(campo, v1.trimmed());
    if (pareja)
        fijaCampo(campo + 1, v2.trimmed());
}

// SelecSp changes cultivo in place and returns the duration of the crop. An empty duration means
// nothing was chosen, and then no field or global is touched.
void EntradaParcela::eligeCultivo(int campo, bool especie)
{
    if (Ventanas().SelecSp.Vacia())
        return;
    QString cultivo = m_ficha.Texto(campo);
    const QString duracion = Ventanas().SelecSp(cultivo);
    if (duracion.isEmpty())
        return;
    fijaCampo(campo, cultivo);
    if (!especie)
        return;
    // The globals and field 34 are set before AdaptaFichaTipoCultivo is called, so the sheet is
    // adapted with the new species and kind of cultivation already in place.
    EspecieParcela = cultivo;
    m_entorno.MuestraEspecie();
    TipoCultivoParcela = duracion;
    fijaCampo(CampoTipoCultivo, duracion);
    m_entorno.AdaptaFichaTipoCultivo();
}

QChar EntradaParcela::Tecla(int campo, QChar tecla) const
{
    // Enter, Backspace and Esc pass before the filter, which judges characters by the field's type
    // and its present text. Editing and leaving the field therefore do not depend on the filter.
    if (tecla == QChar(13) || tecla == QChar(8) || tecla == QChar(27))
        return tecla;
    return FiltraTeclaDato(FiltroParcela(int(m_ficha.TipoEntrada(campo))), m_ficha.Texto(campo), tecla);
}

EntradaParcela::Lista EntradaParcela::Enter(int campo)
{
    // Fields filled by clicking treat Enter as a click, so the caller must show the list this
    // returns. On other fields Enter only moves on.
    if (EnterEsClickParcela(int(m_ficha.TipoEntrada(campo))))
        return Click(campo);
    m_entorno.SiguienteCampo(campo);
    return Lista::Ninguna;
}

// Returns true only when the field was emptied. A locked sheet, a protected field or an answer
// other than Yes returns false and changes nothing.
bool EntradaParcela::Suprime(int campo)
{
    if (!m_ventana.Desbloqueada())
        return false;
    // The type 0 district field is derived from province and municipality by reglasAutomaticas, so
    // it cannot be deleted by hand.
    if (m_ficha.TipoEntrada(campo) == 0 && campo == NoDatoComarca)
        return false;
    if (Mensajes::MsgBox(QStringLiteral("¿Borrar dato seleccionado?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return false;
    fijaCampo(campo, QString());
    return true;
}

// Only field 1, the parcel's identification, has a rule on leaving. True means that it was left
// blank and the saved text was put back; an accepted text returns false.
bool EntradaParcela::SaleCampo(int campo)
{
    if (campo != 1)
        return false;
    const QString texto = m_ficha.Texto(1).trimmed();
    fijaCampo(1, texto);
    if (!texto.isEmpty()) {
        // The accepted text becomes the one to restore if the field is later left blank, and the
        // label is brought into line with it.
        m_entorno.FijaDato1Cargado(texto);
        m_entorno.EtiquetaIdentificacion(texto);
        return false;
    }
    Mensajes::MsgBox(LeeLiteral(QStringLiteral("MAINMSG03")), Mensajes::vbInformation);
    // The saved identification comes back before the sheet is saved.
    fijaCampo(1, m_entorno.Dato1Cargado());
    m_entorno.GuardaDatosParcela();
    return true;
}

void EntradaParcela::TomaLista()
{
    // With no entry selected, or on a locked sheet, the lists are closed without writing anything.
    if (m_lista.ListIndex() < 0 || !m_ventana.Desbloqueada()) {
        m_entorno.CierraListas();
        return;
    }
    const QString valor = m_lista.List(m_lista.ListIndex());
    const int campo = m_campoActivo;
    switch (ClaseEntradaLista(valor)) {
    // Returns without closing the lists or moving on, because AbreEditorListas hides the list
    // itself once both passwords are accepted.
    case ClaseEntrada::Anadir:
        AbreEditorListas();
        return;
    case ClaseEntrada::Borrar:
        // Stores one space, while Suprime stores an empty text. Code that must take both as empty
        // has to trim first, as tomaReferencia does.
        fijaCampo(campo, QStringLiteral(" "));
        break;
    case ClaseEntrada::Valor: {
        fijaCampo(campo, valor);
        if (NoDatoEspecie > 0 && campo == NoDatoEspecie) {
            // The global is updated with the field because later pick lists and the type 23 list
            // editor read the species from there.
            EspecieParcela = valor;
            m_entorno.MuestraEspecie();
        }
        const int tipo = int(m_ficha.TipoEntrada(campo));
        // Values of these types can be shared by several parcels, so the user is offered to copy
        // them. Types 9 and 14 have follow-ups of their own, and the rest, such as 21, end with
        // the field written.
        if (tipo == 5 || tipo == 6 || tipo == 7 || tipo == 15 || (tipo >= 31 && tipo <= 99)
            || (tipo >= 100 && tipo <= 400))
            asignaOtrasParcelas(campo, valor);
        else if (tipo == 9)
            tomaCuaderno(valor);
        else if (tipo == 14)
            tomaReferencia(campo, valor);
        break;
    }
    }
    m_entorno.CierraListas();
    m_ventana.Avance().Avanza();
}

// Asks whether the value just taken should go to other parcels too, and opens the multi-parcel
// window only on Yes. The current parcel's field is already written, so No or Cancel affects just
// the others.
void EntradaParcela::asignaOtrasParcelas(int campo, const QString &valor)
{
    // Not asked while no window can apply the answer.
    if (Ventanas().MultiParcelas.Vacia())
        return;
    const ParcelaSeleccionada &p = m_ventana.Seleccion();
    QString titulo;
    int columna = campo;
    if (NoDatoUHC > 0 && campo == NoDatoUHC) {
        if (Mensajes::MsgBox(QStringLiteral("Añadir otras parcelas a esta UHC"), Mensajes::vbYesNo | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return;
        titulo = QStringLiteral("U.H.C a la que pertenece");
        columna = NoDatoUHC;
    } else {
        if (Mensajes::MsgBox(QStringLiteral("Asignar el dato: ") + valor + QStringLiteral(" a otras parcelas?"),
                             Mensajes::vbYesNoCancel | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return;
        titulo = m_ficha.Titulo(campo);
    }
    short modo = 3;
    Ventanas().MultiParcelas(m_ventana.Bd(), modo, p.Provincia, p.Termino, titulo, valor, p.Campania,
                             ColumnaDato(columna));
}

// Fills the parcel's holder data from the notebook with this code, using the last row found. If
// reading fails, the error is logged and the code chosen in the field stays.
void EntradaParcela::tomaCuaderno(const QString &codigo)
{
    try {
        Recordset rs = m_ventana.Bd().AbreStatic(QStringLiteral("SELECT * FROM D_CUADERNOS WHERE CODIGO = ")
                                                 + TextoSQL(codigo));
        rs.MoveLast();
        const QString titular = rs.Text(QStringLiteral("DATO3"));
        const QString cif = rs.Text(QStringLiteral("DATO9"));
        const QString dato4 = rs.Text(QStringLiteral("DATO4"));
        // Empty notebook values are skipped, so they do not wipe out what the parcel already has.
        if (!titular.isEmpty())
            fijaCampo(NoDatoTitular, titular);
        if (!cif.isEmpty())
            fijaCampo(NoDatoCifNifTitular, cif);
        if (!dato4.isEmpty())
            fijaCampo(NumeroColumna(CamposAgenda[1][1]), dato4);
        // The parcel is saved before the tree is rebuilt, so that the rebuild finds the new data
        // stored.
        if (m_entorno.ModoArbol() == 2) {
            m_entorno.GuardaDatosParcela();
            m_entorno.RehaceArbol();
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void EntradaParcela::tomaReferencia(int campo, const QString &valor)
{
    // The entry EntradaReferencia itself has no parcels to link, and without a UHC field there is
    // no group to apply the value to.
    if (valor == EntradaReferencia || NoDatoUHC <= 0)
        return;
    const QString uhc = m_ficha.Texto(NoDatoUHC).trimmed();
    if (uhc.isEmpty())
        return;
    if (Mensajes::MsgBox(QStringLiteral("Asociar a ") + valor + QStringLiteral(" el resto de parcelas de la UHC: ") + uhc,
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    // A copy, where other methods use a reference: these values are passed to IrAParcela, which
    // moves the selection they come from.
    const ParcelaSeleccionada p = m_ventana.Seleccion();
    MarcaParcelaReferencia(m_ventana.Bd(), uhc, short(campo), valor, p.Anio);
    // The same parcel is opened again after its UHC has been marked, so the sheet is loaded from
    // the updated data.
    m_ventana.IrAParcela(true, p.Provincia, p.Termino, p.Campania, p.CodParcela, m_ficha.Texto(1), QString());
}

// Takes a row of the agenda list filled by the last Click. Keys "K0", "K1" and "K3" are commands,
// and any other key is an agenda entry with its name in the first text and its tax number in the
// second.
void EntradaParcela::TomaAgenda(int fila)
{
    if (fila < 0 || fila >= m_filasAgenda.size() || !m_ventana.Desbloqueada()) {
        m_entorno.CierraListas();
        return;
    }
    const FilaVista &elegida = m_filasAgenda.at(fila);
    const QString clave = elegida.clave;
    const QString texto = elegida.textos.value(0);
    const QString cif = elegida.textos.value(1);
    const int campo = m_campoActivo;
    const short tipo = m_tipoAgenda;

    if (clave == QLatin1String("K1")) {
        // Opens the agenda for a new choice and leaves the field as it was; the list is closed and
        // the tree is not rebuilt.
        AbreAgenda(m_ventana, m_entorno, QString(), tipo, true);
        m_entorno.CierraListas();
        return;
    }
    // Emptying the name also empties the tax number stored beside it for types 2 and 3, so no
    // number stays behind without its name.
    if (clave == QLatin1String("K0")) {
        fijaCampo(campo, QString());
        if (tipo == 2)
            fijaCampo(NoDatoNifTecnico, QString());
        else if (tipo == 3)
            fijaCampo(NoDatoCifNifTitular, QString());
    } else if (clave == QLatin1String("K3")) {
        // "K3" makes the representative named in another field the value of this one. If that
        // field is empty or absent, nothing is written.
        const QString representante = textoCampo(NoDatoIdDato22);
        if (!representante.isEmpty()) {
            fijaCampo(campo, representante);
            try {
                // A failed copy is logged but does not stop the rest: the tax number is still
                // looked up in D_AGENDA2 and written.
                CopiaEnteAgenda1a3(m_ventana.Bd(), representante);
            } catch (const std::exception &) {
                AnotaFallo();
            }
            const QString cifRep =
                LeeValorTabla(m_ventana.Bd(), QStringLiteral("D_AGENDA2"), QStringLiteral("CODIGO"), representante,
                              QStringLiteral("TIPODATO"), QString(), 1, QStringLiteral("DATO4"));
            fijaCampo(NoDatoCifNifTitular, cifRep);
            derivaCuaderno(cifRep);
        }
    } else if (tipo != 2 && tipo != 3) {
        // Types other than 2 and 3 have no tax number field here, so the name is enough.
        fijaCampo(campo, texto);
    } else if (cif.size() == 9) {
        // For types 2 and 3 an entry is accepted only with a tax number of exactly nine
        // characters; the length is all that is tested. With eight, the field stays unchanged and
        // the agenda opens on that entry so the number can be completed.
        fijaCampo(campo, texto);
        fijaCampo(tipo == 2 ? NoDatoNifTecnico : NoDatoCifNifTitular, cif);
        if (tipo == 3)
            derivaCuaderno(cif);
    } else {
        Mensajes::MsgBox(QStringLiteral("Debe introducir el CIF/NIF de este dato en la agenda"));
        AbreAgenda(m_ventana, m_entorno, texto, tipo, true);
    }
    m_entorno.CierraListas();
    const short modo = m_entorno.ModoArbol();
    // The tree is rebuilt only when its mode goes with the data changed: mode 3 with type 2, mode
    // 2 with type 3. Saving comes first, as in tomaCuaderno.
    if ((modo == 3 && tipo == 2) || (modo == 2 && tipo == 3)) {
        m_entorno.GuardaDatosParcela();
        m_entorno.RehaceArbol();
    }
}

// Builds the notebook code from the year and the holder's tax number, only when CultivoBD is
// "Otros". For the year 2009 it is "01/CU-EXPLO-09-" followed by the number; cutting the year as
// text keeps the leading zero.
void EntradaParcela::derivaCuaderno(const QString &cifNif)
{
    if (CultivoBD != QLatin1String("Otros"))
        return;
    const QString anio = QString::number(m_ventana.Seleccion().Anio);
    fijaCampo(NoDatoCuaderno, QStringLiteral("01/CU-EXPLO-") + anio.right(2) + QLatin1Char('-') + cifNif);
}

// Enter takes the entry of whichever list is open and then moves on from the active field, even if
// nothing was selected. Esc closes the lists without writing, and other keys are ignored.
void EntradaParcela::TeclaLista(int tecla, bool agenda, int filaAgenda)
{
    if (tecla == 13) {
        if (agenda)
            TomaAgenda(filaAgenda);
        else
            TomaLista();
        m_entorno.SiguienteCampo(m_campoActivo);
    } else if (tecla == 27) {
        m_entorno.CierraListas();
    }
}

// Both passwords must be accepted, in this order, before anything opens; a refusal at either one
// leaves the list as it is. The editor is then chosen by the active field and its type.
void EntradaParcela::AbreEditorListas()
{
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return;
    m_ventana.Avance().Avanza();
    m_entorno.OcultaLista();
    const int campo = m_campoActivo;
    const int tipo = int(m_ficha.TipoEntrada(campo));
    BDatos &bd = m_ventana.Bd();
    if (NoDatoCuaderno > 0 && campo == NoDatoCuaderno) {
        // A notebook needs an operator registered for the campaign. With none, the operator window
        // opens instead, and the notebook has to be asked for again afterwards.
        if (NumeroOPIs(bd, m_ventana.Seleccion().Anio) <= 0) {
            Mensajes::MsgBox(QStringLiteral("Es necesario registrar previamente un Operador de P.I. para esta campaña. "
                                            "Puede hacerlo en la ventana que se muestra a continuación"));
            AbreOperadorPI(m_ventana, m_ficha.Texto(campo));
        } else {
            AbreCuadernoExplotacion(m_ventana, 1, m_ficha.Texto(campo));
        }
    } else if (!Ventanas().ListasDatos.Vacia()) {
        // This list belongs to a species, so the editor is opened for the parcel's current one.
        if (tipo == 23) {
            Ventanas().ListasDatos(bd, 6, EspecieParcela, QString());
        } else if (tipo >= 301 && tipo <= 310) {
            // Types 301 to 310 stand for data 1 to 10 of the "RIEGO" operation: type 304 looks up
            // the description of datum 4 and edits that list.
            const QString titulo = LeeCampoXOPC(QStringLiteral("RIEGO"), QStringLiteral("CODDATO"), short(tipo - 300),
                                                QStringLiteral("DESCDATO"));
            Ventanas().ListasDatos(bd, 2,
                                TipoConvenio == QLatin1String("VADAD") ? QStringLiteral("Riego herbaceos")
                                                                       : QStringLiteral("RIEGO"),
                                titulo);
        } else if (tipo == 311) {
            Ventanas().ListasDatos(bd, 2, QStringLiteral("TRATFP4"), QStringLiteral("Objeto producto (1)"));
        } else {
            // Types 101 to 200 borrow the list of another field: type 137 edits the list titled
            // like field 37. Any other type uses the clicked field's own title.
            const int dato = tipo >= 101 && tipo <= 200 ? tipo - 100 : campo;
            Ventanas().ListasDatos(bd, 1, m_ficha.Titulo(dato).trimmed(), QString());
        }
    }
    m_ventana.Avance().Avanza();
}

// Edits the five varieties of the mix, which are kept on the parcel sheet in both modes. "DPARC"
// is the call from the parcel itself; "DOPC" comes from an operation, whose sheet and field are
// then needed to receive the main variety.
void EntradaParcela::PideVariedades(VentanaHojas &Ventana, EntornoEntrada &Entorno, FichaEntrada &Parcela,
                                    const QString &Modo, FichaEntrada *Operacion, int CampoOPC)
{
    // From the parcel sheet the main variety must already be there, and blanks do not count as
    // one. The "DOPC" mode skips this test, since it can supply that variety itself.
    if (Modo == QLatin1String("DPARC") && Parcela.Texto(CamposMezcla[0]).trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe introducir primero la variedad principal a través de la operación Siembra"));
        return;
    }
    std::array<QString, 5> valores;
    for (int i = 0; i < 5; ++i)
        valores[size_t(i)] = Parcela.Texto(CamposMezcla[i]);
    // The window changes the array in place. Only a result of 1 copies it back, each value to the
    // field it was read from.
    if (Ventanas().IVarRemol(Ventana.Bd(), Modo, valores) == 1) {
        for (int i = 0; i < 5; ++i)
            Parcela.FijaTexto(CamposMezcla[i], valores[size_t(i)]);
        if (Modo == QLatin1String("DOPC") && Operacion && CampoOPC > 0)
            Operacion->FijaTexto(CampoOPC, valores[0]);
    }
    // Runs after a cancelled dialog too, so other pending changes on the parcel sheet are saved at
    // this point as well.
    Entorno.GuardaDatosParcela();
}
