/*
 * Handles data entry in the operations sheet: clicks, keys, Enter, Delete and choices from the
 * pick list. Click chooses an action by the field's entry code and either deals with the field at
 * once, through a window or a calculation, or fills the shared list and returns true. TomaLista or
 * TeclaLista then hands the chosen text to tomaTexto, which writes it, derives related fields and
 * passes the key datum to AceptaDato. The last field clicked and the product code read then are
 * held between those calls, so Click has to come before the list routines.
 */
#include "entradadatos_opc.h"

#include "claveopc.h"
#include "entradadatos_enlaces.h"
#include "entradadatos_ficha.h"
#include "entradadatos_parcela.h"
#include "core/registroventanas.h"
#include "workwindow/hojadatos.h"
#include "listasdatos.h"
#include "productosopc.h"

#include "core/bdparcelas.h"
#include "core/calculos.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/controllista.h"
#include "core/listas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "model/registrosdia.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"


using namespace Globales;

EntradaOPC::EntradaOPC(VentanaHojas &Ventana, FichaEntrada &Ficha, EntornoEntrada &Entorno, ControlLista &Lista)
    : m_ventana(Ventana)
    , m_ficha(Ficha)
    , m_entorno(Entorno)
    , m_lista(Lista)
{
}

QString EntradaOPC::tipo() const
{
    return m_entorno.TipoOPC();
}

// Answers 0 when no operation is open or the catalogue fails, and AceptaDato takes 0 as nothing to
// do. The catalogue position is used when there is one, otherwise the type code.
int EntradaOPC::datoClave() const
{
    try {
        const short n = m_entorno.NoOpcActual();
        if (n > 0)
            return Catalogo().NoDClaveDNrd(n);
        const QString t = tipo();
        return t.isEmpty() ? 0 : Catalogo().NoDClaveDCod(t);
    } catch (const std::exception &) {
        return 0;
    }
}

bool EntradaOPC::Click(int campo)
{
    // Kept even when the sheet is locked; the list routines and AceptaDato read this field later.
    m_campoActivo = campo;
    // Forgets the product of the previous click; a class left at 1 or 2 would make tomaTexto fill
    // or clear product fields after an ordinary choice.
    m_producto.clase = -1;
    // A locked sheet is only shown: nothing opens and nothing changes.
    if (!m_ventana.Desbloqueada())
        return false;
    const long codigo = m_ficha.TipoEntrada(campo);
    const QString texto = m_ficha.Texto(campo);
    const ParcelaSeleccionada &p = m_ventana.Seleccion();
    BDatos &bd = m_ventana.Bd();
    Recordset *registro = m_entorno.RegistroOPC();
    short anio = 0, dia = 0;
    if (registro && !registro->Eof() && !registro->Bof()) {
        anio = short(registro->Field(QStringLiteral("ANIO")).toInt());
        dia = short(registro->Field(QStringLiteral("DIAJUL")).toInt());
    }
    short entradas = 0;
    using A = AccionDatoOPC;
    switch (AccionOPC(codigo)) {
    case A::Ninguna:
        return false;
    case A::Derivados:
        derivados(campo);
        return false;
    case A::Fecha: {
        if (Ventanas().IntroFecha.Vacia())
            return false;
        QString elegida;
        if (Ventanas().IntroFecha(EsFechaValida(texto) ? texto : QString(), QStringLiteral("Fecha"), p.Anio, elegida,
                                  QStringLiteral("Todos"))
            >= 1)
            m_ficha.FijaTexto(campo, elegida);
        return false;
    }
    case A::CalibresPatata: {
        if (Ventanas().CalibrePatata.Vacia())
            return false;
        // Field 3 supplies the total kilos; text that is not a number counts as 0.
        const QString kilos = m_ficha.Texto(3).trimmed();
        const long total = EsNumerico(kilos) ? long(EnteroPar(NumeroDeTexto(kilos))) : 0;
        const QString calibre = Ventanas().CalibrePatata(total, texto);
        if (!calibre.isEmpty())
            m_ficha.FijaTexto(campo, calibre);
        return false;
    }
    case A::Variedades:
        if (EspecieParcela.isEmpty()) {
            Mensajes::MsgBox(LeeLiteral(QStringLiteral("FALTAsp")), Mensajes::vbInformation);
            return false;
        }
        entradas = LlenaListaDatoOPC(bd, m_lista, codigo, campo, m_ficha.ListaAbierta(campo), tipo(), p.CodProvincia,
                                     p.CodTermino, p.CodParcela, anio, dia, EspecieParcela);
        break;
    case A::LineasTratamiento:
    case A::CabecerasTratamiento:
        m_ventana.MuestraAviso(QStringLiteral("NoORDEN"));
        entradas = LlenaListaDatoOPC(bd, m_lista, codigo, campo, false, tipo(), p.CodProvincia, p.CodTermino,
                                     p.CodParcela, anio, dia, QString());
        if (entradas <= 0) {
            m_ventana.MuestraAviso(QStringLiteral("DEF"));
            Mensajes::MsgBox(QStringLiteral("No se encuentra la aplicación correspondiente a esta fecha"),
                             Mensajes::vbInformation);
            return false;
        }
        break;
    case A::VariedadesEspecie: {
        FichaEntrada *parcela = m_entorno.FichaParcela();
        // What stands in the parcel sheet's species field counts first. EspecieParcela is used
        // when that sheet is not reachable or has no such field, not when the field is blank.
        const QString especie =
            parcela && NoDatoEspecie > 0 ? parcela->Texto(NoDatoEspecie).trimmed() : EspecieParcela.trimmed();
        if (especie.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe introducir antes el dato Especie en Datos Parcela"));
            return false;
        }
        entradas = LlenaListaDatoOPC(bd, m_lista, codigo, campo, false, tipo(), p.CodProvincia, p.CodTermino,
                                     p.CodParcela, anio, dia, especie);
        break;
    }
    case A::MezclaVariedades:
        if (FichaEntrada *parcela = m_entorno.FichaParcela())
            EntradaParcela::PideVariedades(m_ventana, m_entorno, *parcela, QStringLiteral("DOPC"), &m_ficha, campo);
        return false;
    case A::RiquezaFertilizante:
        riquezaFertilizante();
        return false;
    case A::DatoDeOperacion: {
        if (Ventanas().SelDatoDeOPC.Vacia())
            return false;
        // The last argument joins type and field number, so field 4 of "SIEMBRA" is asked for as
        // "SIEMBRA4".
        const QString dato = Ventanas().SelDatoDeOPC(bd, p.CodigoPT, m_entorno.Dato1Cargado(), p.Anio,
                                                     tipo() + QString::number(campo));
        if (!dato.isEmpty())
            m_ficha.FijaTexto(campo, dato);
        return false;
    }
    case A::Productos:
        // Stored in the member because tomaTexto needs the class and field numbers once a product
        // is chosen.
        LeeCodigoProducto(codigo, tipo(), m_producto);
        entradas = LlenaListaProductosOPC(m_lista, m_producto);
        if (entradas <= 0) {
            // An empty product list leads to the offer to enter seed disinfectants. The list is
            // not filled again afterwards, so the user clicks once more to see new entries.
            if (Mensajes::MsgBox(QStringLiteral("¿Introducir ahora desinfectantes de semillas?"),
                                 Mensajes::vbQuestion | Mensajes::vbYesNo)
                    == Mensajes::vbYes
                && !Ventanas().ListasDatos.Vacia())
                Ventanas().ListasDatos(bd, 3, QStringLiteral("DESINF"), QString());
            return false;
        }
        break;
    case A::DatoDeProducto:
        Mensajes::MsgBox(QStringLiteral("Este dato se rellena al seleccionar el producto comercial "));
        return false;
    default:
        entradas = LlenaListaDatoOPC(bd, m_lista, codigo, campo, m_ficha.ListaAbierta(campo), tipo(), p.CodProvincia,
                                     p.CodTermino, p.CodParcela, anio, dia, EspecieParcela);
        break;
    }
    if (entradas <= 0)
        return false;
    SeleccionaEnLista(true, m_lista, texto, 0);
    return true;
}

void EntradaOPC::derivados(int campo)
{
    const DerivadoOPC d = DerivadoCampoOPC(NoCultivoActual, campo);
    Recordset *registro = m_entorno.RegistroOPC();
    if (!registro || d.calculo == CalculoDerivado::Ninguno)
        return;
    // Field number 0 stands for an input the calculation does not have and becomes an empty text.
    auto entrada = [this, &d](int k) {
        const int n = d.entradas[size_t(k)];
        return n > 0 ? m_ficha.Texto(n) : QString();
    };
    if (d.calculo == CalculoDerivado::Cosecha) {
        // The figures go to the record, not to the fields, so the sheet is shown again when the
        // answer is 1.
        if (GuardaDosisCultivo(QStringLiteral("FICHA"), entrada(0), entrada(1), entrada(2), entrada(3), *registro) == 1)
            m_entorno.MuestraRegistroOPC();
        return;
    }
    if (RecalculaDosis(short(campo), m_ficha.Texto(2), m_ficha.Texto(3), m_ficha.Texto(4), *registro) > 0) {
        const QString guardado = registro->Text(ColumnaDato(campo));
        if (EsNumerico(guardado))
            m_ficha.FijaTexto(campo, guardado);
    }
}

void EntradaOPC::riquezaFertilizante()
{
    if (Ventanas().Fertiliz.Vacia())
        return;
    std::array<QString, 21> datos;
    for (int n = 1; n <= 20; ++n)
        datos[size_t(n)] = m_ficha.Texto(n);
    QString fertirriego = m_ficha.Texto(2);
    if (Ventanas().Fertiliz(datos, fertirriego) != 1)
        return;
    // The 20 fields are written back after the answer 1; any other answer leaves the sheet
    // untouched.
    for (int n = 1; n <= 20; ++n)
        m_ficha.FijaTexto(n, datos[size_t(n)]);
}

QChar EntradaOPC::Tecla(int campo, QChar tecla) const
{
    // Quotes, and any key while the sheet has no records, are dropped before the control keys are
    // looked at, so without records even Enter and Backspace yield QChar(0).
    if (tecla == QLatin1Char('\'') || tecla == QLatin1Char('"') || !m_entorno.HayRegistrosOPC())
        return QChar(0);
    if (tecla == QChar(13) || tecla == QChar(8) || tecla == QChar(27))
        return tecla;
    return FiltraTeclaDato(FiltroOPC(m_ficha.TipoEntrada(campo)), m_ficha.Texto(campo), tecla);
}

bool EntradaOPC::Enter(int campo)
{
    if (EnterEsClickOPC(m_ficha.TipoEntrada(campo)))
        return Click(campo);
    AceptaDato(campo);
    m_entorno.SiguienteCampo(campo);
    return false;
}

bool EntradaOPC::Suprime(int campo)
{
    const long codigo = m_ficha.TipoEntrada(campo);
    if (codigo < 4 || !m_ventana.Desbloqueada())
        return false;
    if (Mensajes::MsgBox(QStringLiteral("¿Borrar dato seleccionado?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return false;
    m_ficha.FijaTexto(campo, QString());
    // A local code, so that m_producto keeps what the last click read. Deleting the active
    // substance, field campos[2], also clears the product data that go with it.
    CodigoProductoOPC producto;
    if (LeeCodigoProducto(codigo, tipo(), producto) && campo == producto.campos[2])
        BorraDatosProductoOPC(m_ficha, producto);
    // The deleted datum may be the key, which then has to go through the key check as empty.
    AceptaDato(campo);
    return true;
}

void EntradaOPC::AceptaDato(int campo)
{
    const int clave = datoClave();
    if (clave <= 0 || campo != clave || !m_ventana.Desbloqueada())
        return;
    Recordset *registro = m_entorno.RegistroOPC();
    if (!registro)
        return;
    // A new key is saved with the record's data, in one transaction.
    ResultadoClave resultado = ResultadoClave::SinCambio;
    bool guardado = true;
    try {
        // A false answer from GuardaOperacion skips Confirma just as an exception does, so the key
        // is not confirmed without its data.
        Transaccion t(m_ventana.Bd());
        resultado = AplicaClaveOPC(m_ventana.Bd(), *registro, m_ficha.Texto(campo));
        if (resultado == ResultadoClave::Aceptada)
            guardado = m_entorno.GuardaOperacion();
        if (guardado)
            t.Confirma();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se han podido guardar los datos de la ficha.") + QStringLiteral("\r\n")
                             + e.Description(),
                         Mensajes::vbExclamation);
        guardado = false;
    }
    if (!guardado) {
        // Neither the key nor the datum is kept: the record shows what is stored.
        Tolera([&] {
            if (Recordset *r = m_entorno.RegistroOPC())
                r->Relee();
        });
        return;
    }
    switch (resultado) {
    case ResultadoClave::SinCambio:
    case ResultadoClave::Aceptada:
        return;
    case ResultadoClave::Rechazada: {
        m_ficha.FijaTexto(campo, QString());
        // The field that counts here is the one last clicked, which may differ from campo. When it
        // is a product field, the product data are removed along with the rejected key.
        const long activo = m_campoActivo > 0 ? m_ficha.TipoEntrada(m_campoActivo) : 0;
        if (activo > 999) {
            // A product read by the click is reused; with class -1 the code is read again. Codes
            // above 300000 leave the class at -1, so nothing more is cleared.
            CodigoProductoOPC producto = m_producto;
            if (producto.clase < 0)
                LeeCodigoProducto(activo, tipo(), producto);
            if (producto.clase >= 0)
                BorraDatosProductoOPC(m_ficha, producto);
        }
        return;
    }
    }
}

void EntradaOPC::TomaLista()
{
    if (m_lista.ListIndex() < 0 || !m_ventana.Desbloqueada()) {
        m_entorno.CierraListas();
        return;
    }
    tomaTexto(m_lista.List(m_lista.ListIndex()));
}

// Takes a text, picked or typed, as the field's new value. The order matters: the field and its
// dependent data are written first, then the product fields, and the key is accepted after them,
// so that a new key is saved with complete data.
void EntradaOPC::tomaTexto(const QString &valor)
{
    const int campo = m_campoActivo;
    const long codigo = m_ficha.TipoEntrada(campo);
    const QString t = tipo().toUpper();
    switch (ClaseEntradaLista(valor)) {
    case ClaseEntrada::Anadir:
        m_entorno.OcultaLista();
        // Code 705 opens a new agenda entity of kind 5. For other codes the list is edited,
        // refilled by a new click and shown again if it has entries.
        if (codigo >= 701 && codigo <= 749)
            AbreAgenda(m_ventana, m_entorno, QString(), short(codigo - 700), true);
        else if (EditaListaValoresOPC())
            m_entorno.MuestraLista();
        return;
    case ClaseEntrada::Borrar:
        // A datum deleted from the list is written as one blank, not as an empty text.
        m_ficha.FijaTexto(campo, QStringLiteral(" "));
        // In crop 3 the sowing variety also sets fields 2 and 6 (variety code and seed type) in
        // tomaValor, so they go with it.
        if (NoCultivoActual == 3 && t == QLatin1String("SIEMBRA")
            && m_ficha.Titulo(campo).trimmed().toUpper() == QLatin1String("VARIEDAD")) {
            m_ficha.FijaTexto(2, QStringLiteral(" "));
            m_ficha.FijaTexto(6, QStringLiteral(" "));
        }
        if (codigo == 511) {
            m_ficha.FijaTexto(campo + 1, QString());
            m_ficha.FijaTexto(campo + 2, QString());
        }
        break;
    case ClaseEntrada::Valor:
        m_ficha.FijaTexto(campo, valor);
        tomaValor(campo, valor);
        break;
    }
    m_entorno.CierraListas();
    // Class 1, a commercial name, brings in the rest of the product's data. Class 2, an active
    // substance, clears them, because they would belong to the earlier product.
    if (m_producto.clase == 1)
        RellenaDatosProductoOPC(m_ficha, m_producto, m_ficha.Texto(campo));
    else if (m_producto.clase == 2)
        BorraDatosProductoOPC(m_ficha, m_producto);
    // The key datum is passed instead of campo, since filling the related fields may have changed
    // it.
    AceptaDato(datoClave());
    m_entorno.SiguienteCampo(campo);
}

// Carries a chosen value on to the fields and parcel data that depend on it. The first block that
// matches returns, so in crops 15 and 17 the code 48 and "FERTILI" rules at the end are not
// reached.
void EntradaOPC::tomaValor(int campo, const QString &valor)
{
    const QString t = tipo().toUpper();
    const long codigo = m_ficha.TipoEntrada(campo);
    BDatos &bd = m_ventana.Bd();
    const bool siembra = t == QLatin1String("SIEMBRA") || t == QLatin1String("RESIEMB");
    // A CampoVariedadSiembra of "DATO4" makes field 4 the variety field.
    if (TipoCultivoParcela == QLatin1String("ANUAL") && siembra && CampoVariedadSiembra.startsWith(QStringLiteral("DATO"))
        && campo == CampoVariedadSiembra.mid(4).toInt()) {
        QString codigoVariedad;
        if (NoCultivoActual == 3) {
            m_ficha.FijaTexto(6, LeeValorTabla(bd, QStringLiteral("Z_VARIEDADES"), QStringLiteral("VARIEDAD"), valor,
                                               QString(), QString(), 0, QStringLiteral("TIPOSEMILLA")));
            codigoVariedad = LeeValorTabla(bd, QStringLiteral("Z_VARIEDADES"), QStringLiteral("VARIEDAD"), valor,
                                           QString(), QString(), 0, QStringLiteral("CODIGO"));
            // A code that begins with "?" is treated as empty, both in field 2 and in the parcel's
            // DATO23.
            if (codigoVariedad.startsWith(QLatin1Char('?')))
                codigoVariedad.clear();
            m_ficha.FijaTexto(2, codigoVariedad);
        }
        // Sowing changes the parcel's variety; resowing ("RESIEMB") stops at the operation's own
        // fields.
        if (t == QLatin1String("SIEMBRA") && RecDParc) {
            try {
                RecDParc->Edit();
                RecDParc->SetField(CampoVariedad, valor);
                if (NoCultivoActual == 3)
                    RecDParc->SetField(QStringLiteral("DATO23"), codigoVariedad);
                RecDParc->Update();
                m_entorno.LeeDatosParcela();
            } catch (const std::exception &) {
                // Takes the shared parcel record out of edit mode after a failure; the value in
                // the operation field stays.
                if (RecDParc->EditMode() != Recordset::SinEdicion)
                    RecDParc->CancelUpdate();
            }
        }
        return;
    }
    if (NoCultivoActual == 15 || NoCultivoActual == 17) {
        if (t == QLatin1String("SIEMBRA") && campo == 2 && RecDParc) {
            try {
                RecDParc->Edit();
                RecDParc->SetField(QStringLiteral("DATO32"), valor);
                RecDParc->Update();
                m_entorno.LeeDatosParcela();
            } catch (const std::exception &) {
                if (RecDParc->EditMode() != Recordset::SinEdicion)
                    RecDParc->CancelUpdate();
            }
        }
        return;
    }
    if (NoCultivoActual == 10 && t == QLatin1String("SUELTA")) {
        // The three agent fields are neighbours: with the commercial name in field 4, its Empresa
        // goes to field 5 and its Especie to field 6.
        if (codigo == 511) {
            for (int k : {1, 2})
                m_ficha.FijaTexto(campo + k,
                                  LeeValorTabla(bd, QStringLiteral("Z_AGENTESBIO2"), QStringLiteral("NomComercial"),
                                                valor, QString(), QString(), 0,
                                                k == 1 ? QStringLiteral("Empresa") : QStringLiteral("Especie")));
        } else if (codigo == 512) {
            // With 512 in field 5, fields 4 and 6 are emptied; with 513 in field 6, fields 5 and
            // 4. What was filled from an earlier name might not match the new choice.
            m_ficha.FijaTexto(campo - 1, QString());
            m_ficha.FijaTexto(campo + 1, QString());
        } else if (codigo == 513) {
            m_ficha.FijaTexto(campo - 1, QString());
            m_ficha.FijaTexto(campo - 2, QString());
        }
        return;
    }
    if (codigo == 48 && valor == QLatin1String("Si"))
        AnadeSiembra2();
    else if (t == QLatin1String("FERTILI") && campo == 3)
        RellenaDeUltimoFertilizante(bd, m_ficha, valor);
}

void EntradaOPC::TeclaLista(int tecla, const QString &tecleado)
{
    if (tecla == 13) {
        if (!tomaTecleado(tecleado))
            TomaLista();
    } else if (tecla == 27) {
        m_entorno.CierraListas();
    }
}

// True means the typed text is settled, whether stored or refused; false leaves the choice to the
// selected entry of the list.
bool EntradaOPC::tomaTecleado(const QString &tecleado)
{
    // An operation field holds at most 75 characters.
    const QString texto = tecleado.trimmed().left(75);
    if (texto.isEmpty() || !m_ventana.Desbloqueada())
        return false;
    bool conAnadir = false;
    for (int i = 0; i < m_lista.ListCount(); ++i) {
        const QString e = m_lista.List(i);
        if (ClaseEntradaLista(e) == ClaseEntrada::Anadir)
            conAnadir = true;
        else if (ClaseEntradaLista(e) == ClaseEntrada::Valor && e.compare(texto, Qt::CaseInsensitive) == 0) {
            // Selecting the entry and answering false makes TeclaLista take the list's own
            // spelling.
            m_lista.SetListIndex(i);
            return false;
        }
    }
    // The list's own search found an entry that begins with what was typed.
    const QString actual = m_lista.List(m_lista.ListIndex());
    // With "Picual" selected, typing "Pic" takes "Picual" and does not add "Pic" as a new value.
    if (ClaseEntradaLista(actual) == ClaseEntrada::Valor && actual.startsWith(texto, Qt::CaseInsensitive))
        return false;
    // The value list a new value goes to: that of the datum itself when it is
    // open to new values, or the sowing or product datum the code names.
    const int campo = m_campoActivo;
    const long codigo = m_ficha.TipoEntrada(campo);
    QString lista;
    long dato = 0;
    // Code 103 leads to datum 3 of "SIEMBRA", 152 to datum 2 of "TRATFP1" and 204 to datum 4 of
    // "TRATFP4". Code 101 in crop 3 takes no new values.
    if (codigo == 5 && m_ficha.ListaAbierta(campo)) {
        lista = tipo();
        dato = campo;
    } else if (codigo >= 101 && codigo <= 120 && !(codigo == 101 && NoCultivoActual == 3)) {
        lista = QStringLiteral("SIEMBRA");
        dato = codigo - 100;
    } else if (codigo >= 151 && codigo <= 199) {
        lista = QStringLiteral("TRATFP1");
        dato = codigo - 150;
    } else if (codigo >= 201 && codigo <= 220) {
        lista = QStringLiteral("TRATFP4");
        dato = codigo - 200;
    }
    const QString valor = QStringLiteral("«") + texto + QStringLiteral("»");
    if (lista.isEmpty()) {
        Mensajes::MsgBox(conAnadir ? QStringLiteral("El valor tecleado ") + valor
                                         + QStringLiteral(" no está en la lista de este dato: añádalo con "
                                                          "«(Añadir dato a lista)».")
                                   : QStringLiteral("El valor tecleado ") + valor
                                         + QStringLiteral(" no está en la lista de este dato, que no admite valores "
                                                          "nuevos: elija uno de sus valores."),
                         Mensajes::vbInformation);
        // True although nothing was stored: false would make TeclaLista take the selected entry
        // instead of the refused text.
        return true;
    }
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada)
        || !CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return true;
    try {
        m_ventana.Bd().Ejecutar(QStringLiteral("INSERT INTO Z_DATOS_OPC (TIPOOPC, CODDATO, DESCDATO) VALUES (?, ?, ?)"),
                                QVariantList{lista, qlonglong(dato), texto});
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido añadir ") + valor + QStringLiteral(" a la lista: ")
                             + e.Description(),
                         Mensajes::vbExclamation);
        return true;
    }
    // Reached after a successful insert; from here the new value follows the path of a picked one.
    tomaTexto(texto);
    return true;
}

// Opens the list editor that suits the code, then clicks the field again, so the list is filled
// afresh. True when that list has entries; false also when a key is refused.
bool EntradaOPC::EditaListaValoresOPC()
{
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return false;
    if (!CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return false;
    const int campo = m_campoActivo;
    const long codigo = m_ficha.TipoEntrada(campo);
    try {
        const QString titulo = m_ficha.Titulo(campo).trimmed();
        int lista = 0;
        QString pre1, pre2 = titulo;
        // List 2 is opened by operation description and caption, list 6 by species with no
        // caption. Codes outside these ranges leave lista at 0, and just the second click takes
        // place.
        if (codigo == 5) {
            lista = 2;
            pre1 = Catalogo().Desc1DNrd(m_entorno.NoOpcActual());
        } else if (codigo == 14) {
            lista = 6;
            pre1 = EspecieParcela;
            pre2.clear();
        } else if (codigo >= 101 && codigo <= 120) {
            lista = 2;
            pre1 = Catalogo().Desc1DCod(QStringLiteral("SIEMBRA"));
        } else if (codigo >= 151 && codigo <= 199) {
            lista = 2;
            pre1 = Catalogo().Desc1DCod(QStringLiteral("TRATFP1"));
        } else if (codigo >= 201 && codigo <= 220) {
            lista = 2;
            pre1 = Catalogo().Desc1DCod(QStringLiteral("TRATFP4"));
        }
        if (lista > 0 && !Ventanas().ListasDatos.Vacia())
            Ventanas().ListasDatos(m_ventana.Bd(), lista, pre1, pre2);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return Click(campo);
}

// Reached by choosing "Si" in a field of code 48. An answer other than "1" from CreaSiembra2DeOPC
// skips the selection of the new record, but the parcel is reloaded all the same.
void EntradaOPC::AnadeSiembra2()
{
    Recordset *registro = m_entorno.RegistroOPC();
    if (!registro || registro->Eof() || registro->Bof())
        return;
    // Read before RecargaParcela, while registro is still the open record.
    const QString fecha = FechaDeDiaJut(registro->Field(QStringLiteral("DIAJUT")).toInt(), 1);
    const bool anadida = CreaSiembra2DeOPC(m_ventana.Bd(), *registro, QString()) == QLatin1String("1");
    m_ventana.RecargaParcela();
    if (anadida)
        m_entorno.SeleccionaFechaFicha(2, fecha, QStringLiteral("SIEMBR2"));
    // The sheet was unlocked when the choice was made, and it is unlocked here whether or not a
    // second sowing was added.
    m_ventana.Desbloquea();
}
