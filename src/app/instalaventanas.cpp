/*
 * Fills the shared window registry with callbacks, so code that asks the registry for a window
 * needs no header of that window. The usual callback builds the window as a local object with the
 * active window as parent, gives it the address of the caller's database before showing it, runs
 * its showing method and hands back the result, if there is one. Others forward to static
 * functions such as frmAgenda::Abre, which get no parent. A few also translate between the
 * registry's types and the window's. A separate function hooks the end of the session.
 */
#include "instalaventanas.h"

#include "agenda/frmagenda.h"
#include "charts/frmgraf2.h"
#include "climate/frmactcap.h"
#include "climate/frmactclima.h"
#include "climate/frmclimaei2.h"
#include "climate/frmhojaclima.h"
#include "climate/frmseldir.h"
#include "climate/frmtermohumect.h"
#include "core/diccionariocampos.h"
#include "core/frmayuda.h"
#include "core/frmclave.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "platform/aplicacion.h"
#include "dialogs/frmcalcif.h"
#include "dialogs/frmcalibrepatata.h"
#include "dialogs/frmfenologia.h"
#include "dialogs/frmfertiliz.h"
#include "dialogs/frmfichares.h"
#include "dialogs/frmintrofecha.h"
#include "dialogs/frmintroporcent.h"
#include "dialogs/frmivarremol.h"
#include "dialogs/frmnueva.h"
#include "dialogs/frmnuevafecha.h"
#include "dialogs/frmrecolec.h"
#include "dialogs/frmseldatodeopc.h"
#include "dialogs/frmselecsp.h"
#include "dialogs/frmtotalopc.h"
#include "enclosures/frmnewmultiparc2.h"
#include "exchange/frmemail.h"
#include "exchange/frmemailsend.h"
#include "exchange/frmexpimp.h"
#include "exchange/frmexpvornc.h"
#include "exchange/frmimportw.h"
#include "enclosures/frmrecintmultuso.h"
#include "enclosures/frmrecintos.h"
#include "farms/cuadernos.h"
#include "farms/frmmaquinaria.h"
#include "farms/frmnewcampexpl.h"
#include "farms/frmnewce.h"
#include "farms/frmnewopi.h"
#include "farms/frmnewopianio.h"
#include "farms/frmnewopianio2.h"
#include "farms/frmprexplmaquinas.h"
#include "farms/frmprexplpozos.h"
#include "farms/frmprexplusuarprof.h"
#include "farms/frmresdecaim.h"
#include "graph/frmcabecera.h"
#include "graph/frmgraficas.h"
#include "graph/frmcurva.h"
#include "graph/frmgopc.h"
#include "graph/frmgprefs.h"
#include "graph/frmmeses.h"
#include "graph/frmpreimp.h"
#include "integrated/frmmulticultivo1.h"
#include "integrated/frmmulticultivo2.h"
#include "mobileimport/frmimpzelt.h"
#include "platform/aplicacion.h"
#include "webimport/frmimpxls.h"
#include "webimport/frmimpzeltw.h"
#include "model/frmcodigo.h"
#include "model/frmopenlist.h"
#include "model/frmselparcela.h"
#include "model/parcelacampania.h"
#include "notebook/frmcuadernexp.h"
#include "notebook/frmplanos.h"
#include "reports/frmimpdparcelas.h"
#include "reports/frmimpropc.h"
#include "reports/frmimprsp.h"
#include "reports/frmparcmed.h"
#include "reports/frmresumen.h"
#include "sheets/frmhojasregistro.h"
#include "sheets/frmrejillaopc.h"
#include "startup/frmacercade.h"
#include "startup/frmacercade2.h"
#include "startup/frmconversionjet.h"
#include "startup/frmconvui.h"
#include "startup/frmintro.h"
#include "startup/frmprefs.h"
#include "treatments/clproducto.h"
#include "treatments/frmcopiaopc.h"
#include "treatments/frmnewaplic2.h"
#include "treatments/frmnewaprod.h"
#include "treatments/frmvistaprevimp.h"
#include "workwindow/frmmain.h"

#include <QApplication>

// The parent of each modal dialog is the active window.
void InstalaVentanas()
{
    // The reference matters: a copy of the registry would take the callbacks and be lost at the
    // end of this function.
    RegistroVentanas &v = Ventanas();
    // No callback stored here captures a local of this function, so they stay valid after it
    // returns; what they need comes in as arguments or from calls such as VentanaActual.
    v.Ayuda = [](const QString &Pagina, const QString &Inicio) { frmAyuda::Muestra(Pagina, Inicio); };

    v.VentanaTrabajo = [](const QString &NombreCultivo) { return frmMain::Mostrar(NombreCultivo); };
    // Same window class as VentanaTrabajo, entered through Mostrar2 because the tree mode has to
    // travel with the crop name.
    v.VentanaTrabajoGI = [](const QString &NombreCultivo, short ModoArbol) {
        return frmMain::Mostrar2(NombreCultivo, ModoArbol);
    };
    // Showing and closing are separate callbacks on static functions of frmIntro, so a caller can
    // take the intro down without holding a pointer to it. The two integrated-management windows
    // below are paired in the same way.
    v.Portada = [](short Modo, const QString &Cultivo) { frmIntro::Mostrar(Modo, Cultivo); };
    v.CierraPortada = [] { frmIntro::Descarga(); };
    v.ConfiguraGestionIntegrada = [] { frmMultiCultivo1::Mostrar(); };
    v.CierraConfiguraGestionIntegrada = [] { frmMultiCultivo1::Descarga(); };
    v.GestionIntegrada = [](short ActualizarAll, short AnioAct, const QString &Origen) {
        frmMultiCultivo2::Mostrar(ActualizarAll, AnioAct, Origen);
    };
    v.CierraGestionIntegrada = [] { frmMultiCultivo2::Descarga(); };
    v.ConversionJet = [](const QString &RutaJet, const QString &Destino) {
        return frmConversionJet::Mostrar(RutaJet, Destino);
    };

    // The dialog is a local object, destroyed when the callback returns. Mostrar therefore has to
    // be finished with the user by then, and the returned value is what outlives the dialog.
    v.Clave = [](const QString &Modo, const QString &TipoClave, const QString &ClaveAct) {
        // The parent is asked for at each opening and not at installation, since the active window
        // differs from one call to the next.
        frmClave dialogo(VentanaActual());
        return dialogo.Mostrar(Modo, TipoClave, ClaveAct);
    };

    // The three Dev parameters are the caller's own variables, passed straight on, so an answer
    // can come back through them besides the returned value.
    v.CodigoParcela = [](BDatos &BD, short Titulo, const QString &Prov, const QString &CodProv, const QString &Term,
                         const QString &OldCodTCat, const QString &OldCodParc, QString &DevCodTerm,
                         QString &DevCodTCat, short &DevMultiAnio) {
        frmCodigo dialogo(VentanaActual());
        // The dialog holds a pointer to the caller's database, which must be set before Mostrar
        // and last for the whole call. The member's name changes between windows: BDc here, and
        // BD, BDs, BDnf, BDie, BDr, BDg or BDe in others.
        dialogo.BDc = &BD;
        return dialogo.Mostrar(Titulo, Prov, CodProv, Term, OldCodTCat, OldCodParc, DevCodTerm, DevCodTCat,
                               DevMultiAnio);
    };
    v.MultiParcelas = [](BDatos &BD, short &Modo, const QString &DefNomProv, const QString &DefNomTerm,
                         const QString &AuxDato, const QString &AuxDato2, const QString &Campania,
                         const QString &CdDato) {
        return frmNewMultiParc2::Abre(BD, Modo, DefNomProv, DefNomTerm, AuxDato, AuxDato2, Campania, CdDato);
    };
    // frmRecintos has one entry method per starting point: this callback starts from a parcel and
    // returns a result, while RecintosUHC opens the same class with a UHC and returns nothing.
    v.RecintosParcela = [](BDatos &BD, const QString &TitExplot, const QString &CifNifTitExpl, const QString &CodParcT,
                           short AnioC, const QString &IdParcDato1, const QString &Modo, short CicloH) {
        frmRecintos ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.MostrarRecintosPAR(TitExplot, CifNifTitExpl, CodParcT, AnioC, IdParcDato1, Modo, CicloH);
    };
    v.RecintosUHC = [](BDatos &BD, short Anio, const QString &UHC, const QString &Cuaderno, short Ciclo) {
        frmRecintos ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.MostrarRecintosUHC(Anio, UHC, Cuaderno, Ciclo);
    };
    v.UsosRecintos = [](BDatos &BD, short AnioC, const QString &DefNomProv, const QString &DefNomTerm) {
        frmRecintMultUSO ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar(AnioC, DefNomProv, DefNomTerm);
    };
    // Datos is handed on as the caller's own object. No copy is kept here, so nothing in this
    // callback restores it if the user cancels.
    v.AsistenteNuevaParcela = [](BDatos &BD, DatosNuevaParcela &Datos) {
        frmNueva dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Datos);
    };
    // Campania, Prov, Term, NomParc and Ciclo are non-const references, so callers must pass
    // variables that may change; Valor and Modo are input only.
    v.SeleccionParcela = [](BDatos &BD, const QString &Valor, QString &Campania, QString &Prov, QString &Term,
                            QString &NomParc, const QString &Modo, short &Ciclo) {
        frmSelParcela dialogo(VentanaActual());
        dialogo.BDs = &BD;
        return dialogo.Mostrar(Valor, Campania, Prov, Term, NomParc, Modo, Ciclo);
    };
    v.ListasDatos = [](BDatos &BD, short DefLista, const QString &ItemDefecto, const QString &ItemDefecto2) {
        frmOpenList dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(DefLista, ItemDefecto, ItemDefecto2);
    };

    v.IntroFecha = [](const QString &FechaIni, const QString &Descripcion, short Campania, QString &FechaSel,
                      const QString &Modo) {
        frmIntroFecha dialogo(VentanaActual());
        return dialogo.Mostrar(FechaIni, Descripcion, Campania, FechaSel, Modo);
    };
    v.NuevaFecha = [](BDatos &BD, short TipoDato, const QString &Descripcion, QString &Tipo, short Campania,
                      const ParcelaSeleccionada &Parcela, QString &Fecha) {
        frmNuevaFecha dialogo(VentanaActual());
        dialogo.BDnf = &BD;
        // The registry carries the selected parcel as one struct, spread here into six arguments:
        // name before code for the province and for the term, then text before code for the
        // parcel. They are matched by position, so a swap could compile and still mix names with
        // codes.
        return dialogo.Mostrar(TipoDato, Descripcion, Tipo, Campania, Parcela.Provincia, Parcela.CodProvincia,
                               Parcela.Termino, Parcela.CodTermino, Parcela.TextoParcela, Parcela.CodParcela, Fecha);
    };
    v.IntroPorcent = [](const QString &Modo, QString &Valor1, QString &Valor2) {
        frmIntroPorcent dialogo(VentanaActual());
        return dialogo.Mostrar(Modo, Valor1, Valor2);
    };
    v.SelecSp = [](QString &Cultivo) {
        frmSelecSp dialogo(VentanaActual());
        return dialogo.Mostrar(Cultivo);
    };
    v.Recolec = [](BDatos &BD, const QString &CodigoPT, short Anio) {
        frmRecolec dialogo(VentanaActual());
        dialogo.BD = &BD;
        dialogo.Mostrar(CodigoPT, Anio);
    };
    v.SelDatoDeOPC = [](BDatos &BD, const QString &CodigoPT, const QString &Identificacion, short Anio,
                        const QString &Modo) {
        frmSelDatoDeOPC dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(CodigoPT, Identificacion, Anio, Modo);
    };
    v.IndiceMadurez = [] {
        frmCalcIF dialogo(VentanaActual());
        return dialogo.Mostrar();
    };
    // Shares frmVistaPrevImp with VariasOrdenes. Here Mostrar_1Aplic gets the keys of a single
    // application, down to its day and order number; there MostrarMultiOrden gets a campaign, a
    // default place and a cycle.
    v.OrdenTratamiento = [](BDatos &BD, const QString &Modo, const QString &CodigoPT, short AnioC, short AnioA,
                            short DiaJul, const QString &NoOrden) {
        frmVistaPrevImp ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar_1Aplic(Modo, CodigoPT, AnioC, AnioA, DiaJul, NoOrden);
    };
    // Origen is a reference and so is required, while DParcelas is a pointer that can be null. It
    // is passed on unchecked, which leaves the null case to frmCopiaOpc.
    v.CopiaParcelas = [](BDatos &BD, const QString &Modo, short AnioC, Recordset &Origen, Recordset *DParcelas) {
        frmCopiaOpc ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar(Modo, AnioC, Origen, DParcelas);
    };
    v.VariasOrdenes = [](BDatos &BD, const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm,
                         short CicloH) {
        frmVistaPrevImp ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.MostrarMultiOrden(Campania, DefNomProv, DefNomTerm, CicloH);
    };

    v.Fenologia = [](const QString &Modo, QString &Estados) {
        frmFenologia dialogo(VentanaActual());
        return dialogo.Mostrar(Modo, Estados);
    };

    v.GraficoTarta = [](BDatos &BD, const QString &TituloVentana, const QString &TituloGrafico,
                        const QStringList &Nombres, const QList<double> &Valores, short Modo) {
        frmGraf2 ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar(TituloVentana, TituloGrafico, Nombres, Valores, Modo);
    };

    // The two margins, the height and the width are references, so four numbers can come back
    // besides the result; AltoCab only goes in.
    v.PresentacionImpresion = [](const QString &Origen, const QImage &Imagen, short &MargenX, short &MargenY,
                                 short &AltoG, short &AnchoG, float AltoCab) {
        frmPreImp ventana(VentanaActual());
        return ventana.Presenta(Origen, Imagen, MargenX, MargenY, AltoG, AnchoG, AltoCab);
    };

    // The width and the three headings are passed as the caller's own objects, with no backup here
    // to go back to.
    v.EdicionCabecera = [](short &Anchura, Cabecera &Tit1, Cabecera &Tit2, Cabecera &Tit3) {
        frmCabecera ventana(VentanaActual());
        return ventana.Edita_Cabecera(Anchura, Tit1, Tit2, Tit3);
    };

    // Bridges two shapes of the same data: the caller holds twenty texts in an array, while the
    // dialog edits a clProducto. Positions 1 to 20 are used, which is why the array has 21 places;
    // place 0 is neither read nor written.
    v.Fertiliz = [](std::array<QString, 21> &DatosF, QString &Fertirriego) {
        clProducto linea;
        linea.pTipoMuest = QStringLiteral("FERTILI");
        // Both loops must keep the same numbering: DatosF[3] goes in as datum 3 and comes back
        // from DatoF(3).
        for (int n = 1; n <= 20; ++n)
            linea.SetDatoF(n, DatosF[size_t(n)]);
        frmFertiliz dialogo(VentanaActual());
        // Fertirriego goes straight to the dialog and not through linea, so the test on r below
        // does not cover it.
        const short r = dialogo.Mostrar2(linea, Fertirriego);
        // The dialog worked on linea, so with a result other than 1 the array still holds what the
        // caller put in it.
        if (r == 1)
            for (int n = 1; n <= 20; ++n)
                DatosF[size_t(n)] = linea.DatoF(n);
        return r;
    };
    v.CalibrePatata = [](long Kilos, const QString &Calibre) {
        frmCalibrePatata dialogo(VentanaActual());
        return dialogo.Mostrar(Kilos, Calibre);
    };
    v.IVarRemol = [](BDatos &BD, const QString &Modo, std::array<QString, 5> &Variedades) {
        frmIVarRemol dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Modo, Variedades);
    };
    v.TotalesOperaciones = [](BDatos &BD, const QString &Titulo, const QString &CodProvincia,
                              const QString &CodTermino, short AnioC, const QString &CodParcela) {
        frmTotalOpc dialogo(VentanaActual());
        dialogo.BD = &BD;
        dialogo.Mostrar(Titulo, CodProvincia, CodTermino, AnioC, CodParcela);
    };

    v.FichaResumen = [](BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Fecha, bool &ActLista,
                        bool ModoVORN, const QString &Especie) {
        frmFichaRes dialogo(VentanaActual());
        dialogo.BD = &BD;
        // The dialog takes its flags as numbers, -1 for true and 0 for false. ActLista goes in and
        // out, so it needs a variable that the dialog can change; ModoVORN only goes in and is
        // converted within the call.
        short rehacer = ActLista ? -1 : 0;
        dialogo.Mostrar(Parcela.CodigoPT, Parcela.Provincia, Parcela.Termino, Parcela.TextoParcela, Parcela.Anio, Fecha,
                        rehacer, ModoVORN ? -1 : 0, Especie);
        // Just -1 counts as true: a 1 left in rehacer would make ActLista false. The caller's flag
        // is rewritten on each call, whatever the user did.
        ActLista = rehacer == -1;
    };

    v.ExpVORNc = [](const QString &CodProvincia, const QString &Codigo, const QString &Especie) {
        frmExpVORNc dialogo(VentanaActual());
        return dialogo.Mostrar(CodProvincia, Codigo, Especie);
    };
    v.ExportaImprime = [](BDatos &BD, const QString &Modo, const QString &Provincia, const QString &Termino,
                          short Anio, const QString &TablaFicha) {
        frmExpImp ventana(VentanaActual());
        ventana.BDie = &BD;
        ventana.Mostrar(Modo, Provincia, Termino, Anio, TablaFicha);
    };
    // The address and the sender are references to the caller's texts, so a choice can come back
    // in them next to the result.
    v.DestinatarioCorreo = [](BDatos &BD, QString &DireMail, QString &Remitente) {
        frmeMail dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(DireMail, Remitente);
    };
    // Nothing is returned, so the caller cannot learn from this call whether a message was sent.
    v.EnvioCorreo = [](const QString &Modo, const QString &Entidad, const QString &DireMail,
                       const QString &FicheroNom, const QString &FicheroPath, const QString &Provincia) {
        frmEmailSend ventana(VentanaActual());
        ventana.Mostrar(Modo, Entidad, DireMail, FicheroNom, FicheroPath, Provincia);
    };
    v.ImportaParvel = [](BDatos &BD) {
        frmImportW ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.Mostrar();
    };
    v.Resumenes = [](BDatos &BD, const QString &Provin, const QString &Termin, short AnioC) {
        frmResumen ventana(VentanaActual());
        ventana.BDr = &BD;
        ventana.Resumenes(Provin, Termin, AnioC);
    };
    v.ImprimeDatosParcelas = [](BDatos &BD, const QString &Cabecera, const QString &Pie) {
        frmImpDParcelas ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar(Cabecera, Pie);
    };
    v.ImprimeListado = [](BDatos &BD, const QString &Modo, const QString &Entidad, short AnioC) {
        frmImprSp ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar(Modo, Entidad, AnioC);
    };
    // The operations grid and the parcel data as the working window shows them.
    v.ImprimeOperaciones = [](const QString &CodigoPT, const QString &NomOPC, const QString &Campania) {
        // The registry passes just the code, the name and the campaign, so the rest of the printed
        // data is read from the open working window. Without one, datos stays as constructed and
        // the print window opens all the same.
        frmMain *principal = frmMain::Instancia();
        frmImprOPC::Rejilla datos;
        if (principal) {
            // The grid is searched by type among the window's descendants. When findChild gives
            // null, the grid part of datos stays unfilled, but the three texts below are still
            // read.
            if (auto *rejilla = principal->findChild<frmRejillaOPC *>())
                datos = frmImprOPC::LeeRejilla(rejilla->MSFOpc());
            // Finds a parcel field through CamposAgenda: the second text of the entry, without its
            // first four characters, is read as the field number. Four letters followed by 12 give
            // field 12. A text that is too short, or whose rest is not a number, gives 0, and the
            // answer is then an empty string without asking the window.
            const auto dato = [&](int campo) {
                const int n = Globales::CamposAgenda[size_t(campo)][1].mid(4).toInt();
                return n > 0 ? principal->TextoCampoParcela(n) : QString();
            };
            // The identification is tied to field 1, whereas the farm and the technician depend on
            // what entries 3 and 2 of the table hold at the moment of printing.
            datos.Identificacion = principal->TextoCampoParcela(1);
            datos.Explotacion = dato(3);
            datos.Tecnico = dato(2);
        }
        // By now datos is complete: the window receives it as an argument, and this callback reads
        // nothing more from the working window.
        frmImprOPC ventana(VentanaActual());
        ventana.Mostrar(CodigoPT, NomOPC, Campania, datos);
    };
    v.ParcelaMedia = [](BDatos &BD, const QString &Provin, const QString &Termin, short Anio) {
        frmParcMed ventana(VentanaActual());
        ventana.BDr = &BD;
        return ventana.Mostrar(Provin, Termin, Anio);
    };
    // Datos is a non-const reference, so changes made in the graph window can stay with the caller
    // after it closes.
    v.Graficas = [](BDatos &BD, DatosGrafica &Datos) {
        frmGraficas ventana(VentanaActual());
        ventana.BDg = &BD;
        ventana.Mostrar(Datos);
    };
    v.Meses = [](short &MesIni, short &MesFin) {
        frmMeses ventana(VentanaActual());
        return ventana.Entra_Meses(MesIni, MesFin);
    };
    // NoCurva goes by reference and MaxCurvas by value: the curve's number can change during the
    // edit, the caller's limit cannot.
    v.EdicionCurva = [](BDatos &BD, Curva &Cur, short &NoCurva, short MaxCurvas) {
        frmCurva ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.Edita_Curva(Cur, NoCurva, MaxCurvas);
    };
    // NumIco goes in by value; the path, the row, the text position and the text are the four
    // references through which a choice can come back.
    v.IconoOperacion = [](BDatos &BD, short NumIco, QString &Ruta, short &Fila, short &PosTexto, QString &Texto) {
        frmGOpc ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.Mostrar(NumIco, Ruta, Fila, PosTexto, Texto);
    };
    // No database is handed over here, unlike Opciones further down, whose dialog gets one before
    // Nuevas_Prefs.
    v.PreferenciasGrafica = [] {
        frmGPrefs ventana(VentanaActual());
        return ventana.Mostrar();
    };

    v.HojaClima = [](BDatos &BD, const QString &Provincia, const QString &CodProvincia) {
        frmHojaClima ventana(VentanaActual());
        ventana.BDe = &BD;
        ventana.Mostrar(Provincia, CodProvincia);
    };
    v.SeleccionCarpeta = [](const QString &Titulo, const QString &PathIni) {
        frmSelDir dialogo(VentanaActual());
        return dialogo.Mostrar(Titulo, PathIni);
    };
    // Returns the result of Mostrar, so the caller can react to an import; ExportaClima, its
    // counterpart, returns nothing.
    v.ImportaClima = [](BDatos &BD) {
        frmActClima ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.Mostrar();
    };
    v.ExportaClima = [](BDatos &BD) {
        frmClimaEI2 ventana(VentanaActual());
        ventana.BD = &BD;
        ventana.Mostrar();
    };
    v.ImportaDiariosClima = [](BDatos &BD, const QString &DirClima) {
        frmActCAP ventana(VentanaActual());
        ventana.BD = &BD;
        return ventana.Mostrar(DirClima);
    };
    v.Termohigrografos = [] {
        frmTermoHumect ventana(VentanaActual());
        ventana.Mostrar();
    };

    // Abre is static and receives no parent, so creating the window and choosing its parent both
    // lie within frmAgenda. The callback just forwards the arguments in the same order.
    v.Agenda = [](BDatos &BD, const QString &Ente, short Tipo, bool Nuevo, const QString &NewCifNif) {
        return frmAgenda::Abre(BD, Ente, Tipo, Nuevo, NewCifNif);
    };
    // These three imports return nothing, so a caller that shows the imported data cannot tell
    // from the call whether there is something new to load.
    v.ImportaMovil = [](BDatos &BD, const QString &Modo) { frmImpZELT::Abre(BD, Modo); };
    v.ImportaExcel = [](BDatos &BD) { frmImpXLS::Abre(BD); };
    v.ImportaWeb = [](BDatos &BD) { frmImpZELTw::Abre(BD); };
    v.Maquinaria = [](BDatos &BD, const QString &MaquinaK, short AnioC) {
        return frmMaquinaria::Abre(BD, MaquinaK, AnioC);
    };
    v.Planos = [](BDatos &BD, const QString &FincaSel, short Anio) { frmPlanos::Abre(BD, FincaSel, Anio); };
    v.OperadoresPI = [](BDatos &BD, const QString &CodCEini, const QString &KeyParcIni, short AnioC, short Ciclo) {
        return frmNewOPIanio::Abre(BD, CodCEini, KeyParcIni, AnioC, Ciclo);
    };
    v.OperadorPI = [](BDatos &BD, int Modo, const QString &OldCodOPI, const QString &NomOPI) {
        frmNewOPI dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Modo, OldCodOPI, NomOPI);
    };
    // Ecc and CodAPI are the caller's variables, placed among input-only arguments. Modo comes
    // last here, while in OperadorPI it comes right after the database.
    v.CampaniaOPI = [](BDatos &BD, const QString &CodOPI, const QString &NomOPI, short AnioC, QString &Ecc,
                       QString &CodAPI, int Modo) {
        frmNewOPIanio2 dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(CodOPI, NomOPI, AnioC, Ecc, CodAPI, Modo);
    };
    // CodActCE is a reference, so a notebook code can reach the caller apart from the returned
    // value.
    v.NuevoCuaderno = [](BDatos &BD, short AnioC, QString &CodActCE) {
        frmNewCE dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(AnioC, CodActCE);
    };
    // Provincia, AnioC and Modo are references that the notebook window can leave changed; Origen,
    // CuadernoSel and Ciclo only go in.
    v.CuadernoExplotacion = [](BDatos &BD, const QString &Origen, const QString &CuadernoSel, QString &Provincia,
                               short &AnioC, int &Modo, short Ciclo) {
        return frmCuadernExp::Abre(BD, Origen, CuadernoSel, Provincia, AnioC, Modo, Ciclo);
    };
    // The notebook that the creation of an integrated-management parcel makes.
    FijaCreaCuaderno(CreaCuaderno);
    v.NuevaCampaniaExplotaciones = [](BDatos &BD, short AnioC) {
        frmNewCampExpl dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(AnioC);
    };
    // This dialog and the next two identify the farm by holder and tax number together. Users and
    // water points also need the year; machines do not.
    v.UsuariosExplotacion = [](BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC) {
        frmPrExplUsuarProf dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Titular, CifNif, AnioC);
    };
    v.MaquinasExplotacion = [](BDatos &BD, const QString &Titular, const QString &CifNif) {
        frmPrExplMaquinas dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Titular, CifNif);
    };
    v.PuntoAgua = [](BDatos &BD, const QString &Titular, const QString &CifNif, short AnioC,
                     const QString &DescPunto, short Modo) {
        frmPrExplPozos dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(Titular, CifNif, AnioC, DescPunto, Modo);
    };
    v.Decaimiento = [](BDatos &BD, const QString &CodVADAD, short AnioC) {
        frmResDecaim dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Mostrar(CodVADAD, AnioC);
    };

    v.NuevaAplicacion = [](BDatos &BD, Recordset &Filas, QString &Fecha, QString &Orden, const QString &Modo,
                           const ParcelaSeleccionada &Parcela, const QString &ClaveProducto) {
        // The working window hides while the card is shown: the card is not
        // its child, so it stays on screen.
        frmMain *principal = frmMain::Instancia();
        // When the working window is active, padre equals principal and the card gets no parent.
        // When another window is in front, that one stays the parent. With no window at all both
        // pointers are null, and the card has no parent either.
        QWidget *padre = VentanaActual();
        frmNewAplic2 dialogo(padre == principal ? nullptr : padre);
        dialogo.BD = &BD;
        // Null when there is no working window. It is set before Mostrar so that the card has it
        // from the start.
        dialogo.VentanaTrabajo = principal;
        // The result is kept in r instead of being returned at once, because the working window
        // has to reappear first.
        const short r = dialogo.Mostrar(Filas, Fecha, Orden, Modo, Parcela.Provincia, Parcela.Termino, Parcela.Anio,
                                        Parcela.TextoParcela, ClaveProducto);
        // Runs whatever the result was; otherwise a cancelled card could leave the working window
        // hidden. On a window already visible, show() changes nothing.
        if (principal)
            principal->show();
        return r;
    };

    v.EntradaProducto = [](BDatos &BD, clProducto &Linea, short Modo, const QString &CodigoPT, short Anio) {
        frmNewAProd dialogo(VentanaActual());
        dialogo.BD = &BD;
        // The dialog gets this local int and not the caller's value, so a change to it ends here.
        // What comes back is the returned value and the product line, which is a reference.
        int modo = Modo;
        return dialogo.Mostrar(Linea, modo, CodigoPT, Anio);
    };

    v.Opciones = [](BDatos &BD) {
        frmPrefs dialogo(VentanaActual());
        dialogo.BD = &BD;
        return dialogo.Nuevas_Prefs();
    };
    v.ConversionUnidades = [] {
        frmConvUI dialogo(VentanaActual());
        dialogo.Mostrar();
    };
    v.Creditos = [](short Indice) {
        frmAcercaDe dialogo(VentanaActual());
        dialogo.Mostrar(Indice);
    };
    v.Creditos2 = [] {
        frmAcercaDe2 dialogo(VentanaActual());
        dialogo.Mostrar();
    };

    // The record sheets are not callbacks of v, so they need this call of their own; without it
    // their factory would lack them.
    InstalaHojasRegistro();
}

void InstalaCierreDeSesion()
{
    // The handler runs long after this function has returned, so it captures nothing.
    CierraAlTerminarLaSesion([] {
        // Closing comes first so that windows can run their closing code while the program is
        // still whole. Qt stops at the first window that refuses to close, but TerminaPrograma is
        // called all the same.
        QApplication::closeAllWindows();
        TerminaPrograma(0);
    });
}
