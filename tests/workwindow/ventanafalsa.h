/*
 * Test doubles that stand in for the work window, the password dialog and the window registry, so
 * commands can run without a user. VentanaFalsa answers queries from public fields that a test
 * fills in, and appends requests to one ordered list that the test compares afterwards. The other
 * two classes change global state in their constructors and put it back when they go out of scope,
 * so they must outlive the code under test.
 */
#pragma once

// A working window for the command tests: it holds a current
// parcel-campaign and the parcel sheet's field texts, and records what the
// commands ask of it, one line per call ("IrAParcela|…", "Arbol|0", …).

#include "registroguardado.h"
#include "respuestaclave.h"
#include "workwindow/ventanatrabajo.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"

#include <QMap>
#include <QStringList>

class VentanaFalsa : public VentanaTrabajo
{
public:
    // Only a reference is kept, so the database must outlive this window.
    explicit VentanaFalsa(BDatos &bd) : m_bd(bd) {}

    BDatos &Bd() override { return m_bd; }
    const ParcelaSeleccionada &Seleccion() const override { return sel; }
    QWidget *Ventana() override { return nullptr; }
    void MuestraVentana() override {}
    Progreso &Avance() override { return SinProgreso(); }
    bool Desbloqueada() const override { return desbloqueada; }
    // Locking always succeeds here, and the flag changes with the log, so a later Desbloqueada()
    // agrees with the last call made.
    bool Bloquea() override
    {
        llamadas << QStringLiteral("Bloquea");
        desbloqueada = false;
        return true;
    }
    void Desbloquea() override
    {
        llamadas << QStringLiteral("Desbloquea");
        desbloqueada = true;
    }
    int HojaActual() const override { return hoja; }
    // Only records the request: sel stays as it was, so a test that needs the new parcel selected
    // must call Elige itself. Empty arguments still keep their separators, so the fields stay in
    // fixed positions.
    void IrAParcela(bool rellena, const QString &provincia, const QString &termino, const QString &campania,
                    const QString &codParcela, const QString &nombreParcela, const QString &textoParcela) override
    {
        llamadas << QStringList{QStringLiteral("IrAParcela"), rellena ? QStringLiteral("1") : QStringLiteral("0"),
                                provincia, termino, campania, codParcela, nombreParcela, textoParcela}
                        .join(QLatin1Char('|'));
    }
    // With rellena true, code "41-053", year 2024 and label "X" the entry reads
    // "LeeNombresProvTerm|1|41-053|2024|X".
    void LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta) override
    {
        llamadas << QStringList{QStringLiteral("LeeNombresProvTerm"), rellena ? QStringLiteral("1") : QStringLiteral("0"),
                                codigoPT, QString::number(anio), etiqueta}
                        .join(QLatin1Char('|'));
    }
    void RecargaParcela() override { llamadas << QStringLiteral("RecargaParcela"); }
    void RecargaFichaParcela() override { llamadas << QStringLiteral("RecargaFichaParcela"); }
    void RellenaComboParcelas() override { llamadas << QStringLiteral("RellenaComboParcelas"); }
    void RellenaAnios() override { llamadas << QStringLiteral("RellenaAnios"); }
    void EligePrimeraProvincia() override { llamadas << QStringLiteral("PrimeraProvincia"); }
    void ReconstruyeArbol(bool olvidaGrupo) override
    {
        llamadas << QStringLiteral("Arbol|") + (olvidaGrupo ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void CambiaEtiquetasParcelas() override { llamadas << QStringLiteral("CambiaEtiquetas"); }
    void EligePestaniaDatos() override { llamadas << QStringLiteral("PestaniaDatos"); }
    // A field the test never set reads as an empty string, and value() adds no entry to the map.
    QString TextoCampoParcela(int noDato) const override { return campos.value(noDato); }
    QStringList PaginasFichaParcela() const override { return {QStringLiteral("Datos 1"), QStringLiteral("Datos 2")}; }
    bool SoloMarcadas() const override { return soloMarcadas; }
    // Unlike most requests, this one also updates the state that SoloMarcadas() reports, so a
    // command that toggles it twice sees its own change.
    void FijaSoloMarcadas(bool pulsado) override
    {
        soloMarcadas = pulsado;
        llamadas << QStringLiteral("SoloMarcadas|") + (pulsado ? QStringLiteral("1") : QStringLiteral("0"));
    }
    short OrdenListado() const override { return orden; }
    void SeleccionaCiclo(short ciclo) override { llamadas << QStringLiteral("Ciclo|") + QString::number(ciclo); }
    QString ClaveNodoSeleccionado() const override { return nodo; }
    short ModoArbol() const override { return modoArbol; }
    void FijaModoArbol(short modo) override
    {
        modoArbol = modo;
        llamadas << QStringLiteral("ModoArbol|") + QString::number(modo);
    }
    // Does not touch nodo, so ClaveNodoSeleccionado() keeps returning what the test put there.
    void SeleccionaNodo(const QString &clave) override { llamadas << QStringLiteral("Nodo|") + clave; }
    void RecogeHistorial() override { llamadas << QStringLiteral("RecogeHistorial"); }
    bool VistaExplotacion() const override { return vistaExplotacion; }
    QString TextoRegistroHoja(int h) const override { return registros.value(h); }
    void SeleccionaRegistroHoja(int h, const QString &texto) override
    {
        llamadas << QStringLiteral("Registro|") + QString::number(h) + QLatin1Char('|') + texto;
    }
    void MuestraTipoMuestreoActual() override { llamadas << QStringLiteral("TipoMuestreo"); }

    // The parcel-campaign of a key and year as the combos would show it.
    void Elige(const QString &codigoPT, short anio, const QString &nombre)
    {
        // Starting from a fresh value keeps fields not set below from carrying over from an
        // earlier choice.
        sel = ParcelaSeleccionada();
        sel.CodigoPT = codigoPT;
        sel.CodProvincia = codigoPT.section(QLatin1Char('-'), 0, 0);
        sel.CodTermino = codigoPT.section(QLatin1Char('-'), 1, 1);
        // Takes everything from the third part on, hyphens included: "41-053-12-3" gives province
        // "41", term "053" and parcel "12-3".
        sel.CodParcela = codigoPT.section(QLatin1Char('-'), 2);
        // The two names are fixed whatever the code says, so tests can expect them literally.
        sel.Provincia = QStringLiteral("Sevilla");
        sel.Termino = QStringLiteral("Lebrija");
        sel.Anio = anio;
        sel.Campania = QString::number(anio);
        sel.NombreParcela = nombre;
        sel.TextoParcela = nombre + QLatin1Char(' ') + sel.CodParcela;
        // Keeps the sheet's field 1 in step with the selected name; other entries in campos
        // survive from before.
        campos[1] = nombre;
    }

    ParcelaSeleccionada sel;
    QMap<int, QString> campos;
    QMap<int, QString> registros;
    QStringList llamadas;
    bool desbloqueada = false;
    int hoja = 1;
    bool soloMarcadas = false;
    short orden = 1;
    QString nodo;
    short modoArbol = 1;
    bool vistaExplotacion = false;

private:
    BDatos &m_bd;
};

// A database password set for a test, and the program's password dialog
// answered as a user would: the password typed and accepted when acepta is
// true, cancelled otherwise; peticiones() counts the requests. Restores the
// state at the end.
class ClaveGuionada
{
public:
    explicit ClaveGuionada(const QString &clave, bool acepta = true)
    {
        // Must be read before InstalaVentana is called on the same slot, or the destructor would
        // put back the wrong dialog.
        m_anteriorDialogo = Ventanas().Clave;
        InstalaVentana(&RegistroVentanas::Clave);
        m_clave = Globales::ClaveBDAct;
        m_dada = Globales::ClaveBDDada;
        m_claveListas = Globales::ClaveListasAct;
        Globales::ClaveBDAct = clave;
        // Marks the password as not yet given, whatever an earlier test left behind.
        Globales::ClaveBDDada = false;
        Globales::ClaveListasAct.clear();
        if (acepta)
            m_respuesta.porDefecto = clave;
    }
    // The body runs before m_respuesta is destroyed, so the old dialog is back in place first.
    // Overlapping instances must end in reverse order, as nested scopes do, or an older value is
    // overwritten.
    ~ClaveGuionada()
    {
        Ventanas().Clave = m_anteriorDialogo;
        Globales::ClaveBDAct = m_clave;
        Globales::ClaveBDDada = m_dada;
        Globales::ClaveListasAct = m_claveListas;
    }
    qsizetype peticiones() const { return m_respuesta.modos.size(); }

private:
    decltype(RegistroVentanas::Clave) m_anteriorDialogo;
    RespuestaClave m_respuesta;
    QString m_clave;
    bool m_dada = false;
    QString m_claveListas;
};

// Empties the window registry for a test and restores it at the end.
class VentanasVacias : public RegistroGuardado
{
public:
    // The base class is constructed before this body runs, so it sees the registry still filled.
    VentanasVacias() { Ventanas() = RegistroVentanas(); }
};
