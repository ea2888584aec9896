#pragma once

#include <QString>

class BDatos;

// One machine of the machinery register (D_MAQUINAS) in memory. It names
// the machine in lists (MaquinaK), reads such a key back, loads a machine by
// its identifier and finds its last revision (D_MAQUINAREV2). No operation
// shows a message; the database comes as an argument each time.
class clMaquina
{
public:
    QString GrupoM;       // GRUPO
    QString TipoM;        // TIPO
    QString MarcaModM;    // MARCAMODELO
    QString IdentifM;     // IDMAQUINA: ROMA number or census reference
    QString VolCubaM;     // EXPLOTACION: tank volume in litres, as entered
    QString FechaCompraM; // FECHACOMPRA, dd/mm/yyyy

    void Iniciar(const QString &Grupo, const QString &Tipo, const QString &MarcaMod, const QString &Identif,
                 const QString &VolCuba, const QString &FechaCompra);

    // Reads a text in the form of the machine key: its first character is
    // dropped, the rest split at "¦"; with exactly three parts TipoM,
    // MarcaModM and IdentifM take them trimmed and the result is 1, else 0
    // with the fields unchanged.
    short LeeDeMaquinaK(const QString &LineaSelKey);

    // Loads the last D_MAQUINAS row of that identifier: 1 loaded; 0 when
    // there is none, its type or brand is Null or the read fails (fields set
    // before the failure keep their values).
    short LeeDeIdmaquina(BDatos &BD, const QString &NoDeROMA);

    // "K" + type + " ¦ " + brand and model + " ¦ " + identifier.
    QString MaquinaK() const;
    // type + " " + brand and model + " " + identifier.
    QString LineaSelMaquina() const;
    // Brand and model + " ¦ " + identifier: the machine reference of the
    // revisions (MARCAMODID) and of the treatments (DATO6).
    QString Referencia() const;

    // FECHA of the revision with the highest DIAJES; "" when none or on error.
    QString FechaUltimaRevision(BDatos &BD) const;

    // The tank volume as a number; -1 when VolCubaM holds none.
    float VolCubaDecimal() const;
};

// Brand and model + " ¦ " + identifier.
QString ReferenciaMaquina(const QString &MarcaModelo, const QString &IdMaquina);
