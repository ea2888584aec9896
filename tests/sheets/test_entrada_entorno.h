#pragma once

// The record sheets' entry and record-bar routines as a window would drive
// them: a crop's reference databases and a copy of its example parcel
// database, with fakes of the working window, a sheet's fields, the sheet's
// commands and a sheet of dated records.

#include "cultivoprueba.h"
#include "respuestafechas.h"

#include "platform/bdatos.h"
#include "sheets/barraregistros_alta.h"
#include "sheets/entradadatos_ficha.h"
#include "workwindow/hojadatos.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The working window: records every command it is asked for.
class VentanaFalsa : public VentanaHojas
{
public:
    BDatos *bd = nullptr;
    ParcelaSeleccionada seleccion;
    bool desbloqueada = true;
    QStringList llamadas;
    std::function<void()> alRecargar;

    BDatos &Bd() override { return *bd; }
    const ParcelaSeleccionada &Seleccion() const override { return seleccion; }
    bool Desbloqueada() const override { return desbloqueada; }
    void Desbloquea() override;
    bool Bloquea() override;
    void RecargaParcela() override;
    void IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                    const QString &codParcela, const QString &nombreParcela, const QString &textoParcela) override;
    void RefrescaHistorial() override { llamadas << QStringLiteral("RefrescaHistorial"); }
    void MuestraAviso(const QString &clave) override { llamadas << QStringLiteral("Aviso ") + clave; }
};

// The fields of a sheet: texts, captions, entry types and open-list flags.
class FichaFalsa : public FichaEntrada
{
public:
    QMap<int, QString> textos;
    QMap<int, QString> titulos;
    QMap<int, long> tipos;
    QSet<int> abiertas;

    QString Texto(int campo) const override { return textos.value(campo); }
    void FijaTexto(int campo, const QString &texto) override { textos[campo] = texto; }
    QString Titulo(int campo) const override { return titulos.value(campo); }
    long TipoEntrada(int campo) const override { return tipos.value(campo); }
    bool ListaAbierta(int campo) const override { return abiertas.contains(campo); }
};

// The sheet commands: records them; the operation is the one given.
class EntornoFalso : public EntornoEntrada
{
public:
    QStringList llamadas;
    FichaEntrada *parcela = nullptr;
    Recordset *registro = nullptr;
    QString tipo;
    short noOpc = 0;
    bool hayRegistros = true;
    short modoArbol = 1;
    QString dato1;
    bool listaVisible = true;

    void CierraListas() override { llamadas << QStringLiteral("CierraListas"); }
    void OcultaLista() override { listaVisible = false; }
    void MuestraLista() override { listaVisible = true; }
    void SiguienteCampo(int campo) override { llamadas << QStringLiteral("Siguiente %1").arg(campo); }
    FichaEntrada *FichaParcela() override { return parcela; }
    void GuardaDatosParcela() override { llamadas << QStringLiteral("GuardaDatosParcela"); }
    void LeeDatosParcela() override { llamadas << QStringLiteral("LeeDatosParcela"); }
    QString Dato1Cargado() const override { return dato1; }
    void FijaDato1Cargado(const QString &texto) override { dato1 = texto; }
    void EtiquetaIdentificacion(const QString &texto) override { llamadas << QStringLiteral("Etiqueta ") + texto; }
    void MuestraEspecie() override { llamadas << QStringLiteral("MuestraEspecie"); }
    void AdaptaFichaTipoCultivo() override { llamadas << QStringLiteral("AdaptaFicha"); }
    short ModoArbol() const override { return modoArbol; }
    void RehaceArbol() override { llamadas << QStringLiteral("RehaceArbol"); }
    void RelacionRecintos() override { llamadas << QStringLiteral("RelacionRecintos"); }
    Recordset *RegistroOPC() override { return registro; }
    QString TipoOPC() const override { return tipo; }
    short NoOpcActual() const override { return noOpc; }
    bool HayRegistrosOPC() const override { return hayRegistros; }
    void MuestraRegistroOPC() override { llamadas << QStringLiteral("MuestraRegistroOPC"); }
    bool GuardaOperacion() override
    {
        llamadas << QStringLiteral("GuardaOperacion");
        return true;
    }
    void SeleccionaFechaFicha(short hoja, const QString &fecha, const QString &tipoRegistro) override
    {
        llamadas << QStringLiteral("SeleccionaFechaFicha %1 %2 %3").arg(hoja).arg(fecha, tipoRegistro);
    }
};

// A sheet of dated records over an updatable record set of the
// parcel-campaign's rows of one table by DIAJES; entry k is row k, its text
// "dd/mm/yy TIPO".
class HojaFalsa : public HojaRegistros
{
public:
    BDatos *bd = nullptr;
    short hoja = 2;
    QString tabla = QStringLiteral("D_OPC");
    QString codigoPT;
    short campania = 0;
    QString filtroTipo;  // sheet 3: the sampling type listed
    QString orden = QStringLiteral("DIAJES, TIPOMUESTREO");
    Recordset rs;
    QStringList entradas;
    int seleccionada = -1;
    QStringList llamadas;

    // Reads the list again and opens its last entry.
    void Recarga() override;
    short Hoja() const override { return hoja; }
    QString TipoHoja() const override;
    Recordset *Registros() override { return &rs; }
    int NumEntradas() const override { return int(entradas.size()); }
    int EntradaSeleccionada() const override { return seleccionada; }
    QString TextoEntrada(int entrada) const override { return entradas.value(entrada); }
    void SeleccionaEntrada(int entrada) override;
    bool GuardaRegistro() override
    {
        llamadas << QStringLiteral("Guarda");
        return true;
    }
};

class PruebaEntrada : public EntornoCultivo
{
protected:
    // Opens crop n with key clave and the parcel-campaign codigoPt/anio of
    // its example (anio also the campaign of the window).
    void Abre(short n, const QString &clave, const QString &codigoPt, short anio);
    void TearDown() override;

    void Ejecuta(const QStringList &sentencias) { EnParcelas(sentencias); }
    // Adds a dated row to a table of the current parcel, with extra columns
    // "DATO1='x'|DATOCLAVE='y'".
    void Alta(const QString &tabla, short campania, short anio, short dia, const QString &tipo,
              const QString &otros = QString());
    // The selection of another parcel of the example.
    ParcelaSeleccionada Seleccion(const QString &codigoPt, short anio);
    // The program's date dialog answers fecha ("dd/mm/yyyy"; "" cancels);
    // dialogoFecha keeps what it showed ("proposed|caption").
    void EligeFecha(const QString &fecha) { fechas.Responde(fecha); }
    RespuestaFechas fechas;
    QStringList &dialogoFecha = fechas.mostrados;

    Recordset parcela;
    VentanaFalsa ventana;
    HojaFalsa hoja;
};
