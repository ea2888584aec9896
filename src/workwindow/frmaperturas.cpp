/*
 * Connects the function slots of Aperturas to real dialogs, so that code which opens a window
 * needs to know the slot and not the dialog's class. Each slot is a lambda without captures: the
 * database comes in as an argument with every call, and results go back through the return value
 * or the reference parameters. InstalaAperturas has to run before those slots are used, and
 * running it again just assigns them anew.
 */
#include "frmaperturas.h"

#include "aperturas.h"

#include "model/frmcodigo.h"
#include "model/frmopenlist.h"
#include "model/frmselparcela.h"
#include "startup/frmacercade.h"
#include "startup/frmacercade2.h"
#include "startup/frmconvui.h"
#include "startup/frmintro.h"
#include "startup/frmprefs.h"

#include <QApplication>

void InstalaAperturas()
{
    Aperturas::CodigoParcela = [](BDatos &BD, short Titulo, const QString &Prov, const QString &CodProv,
                                  const QString &Term, const QString &OldCodTCat, const QString &OldCodParc,
                                  QString &DevCodTerm, QString &DevCodTCat, short &DevMultiAnio) {
        // The dialog lives on the stack and is gone when the lambda returns, so what the caller
        // needs must leave through the Dev parameters. BDc is set before Mostrar runs.
        frmCodigo dialogo(QApplication::activeWindow());
        dialogo.BDc = &BD;
        return dialogo.Mostrar(Titulo, Prov, CodProv, Term, OldCodTCat, OldCodParc, DevCodTerm, DevCodTCat,
                               DevMultiAnio);
    };
    Aperturas::SeleccionParcela = [](BDatos &BD, const QString &Valor, QString &Campania, QString &Prov,
                                     QString &Term, QString &NomParc, const QString &Modo, short &Ciclo) {
        frmSelParcela dialogo(QApplication::activeWindow());
        dialogo.BDs = &BD;
        return dialogo.Mostrar(Valor, Campania, Prov, Term, NomParc, Modo, Ciclo);
    };
    Aperturas::ListasDatos = [](BDatos &BD, short DefLista, const QString &ItemDefecto,
                                const QString &ItemDefecto2) {
        frmOpenList dialogo(QApplication::activeWindow());
        dialogo.BD = &BD;
        dialogo.Mostrar(DefLista, ItemDefecto, ItemDefecto2);
    };
    Aperturas::Opciones = [](BDatos &BD) {
        frmPrefs dialogo(QApplication::activeWindow());
        dialogo.BD = &BD;
        return dialogo.Nuevas_Prefs();
    };
    Aperturas::ConversionUnidades = [] {
        frmConvUI dialogo(QApplication::activeWindow());
        dialogo.Mostrar();
    };
    Aperturas::Creditos = [](short Indice) {
        frmAcercaDe dialogo(QApplication::activeWindow());
        dialogo.Mostrar(Indice);
    };
    Aperturas::Creditos2 = [] {
        frmAcercaDe2 dialogo(QApplication::activeWindow());
        dialogo.Mostrar();
    };
    // Mostrar is called on the class here, so no dialog object or parent is made in this slot.
    Aperturas::Portada = [](short Modo, const QString &Cultivo) { frmIntro::Mostrar(Modo, Cultivo); };
}
