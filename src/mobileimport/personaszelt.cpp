/*
 * Copies the operator, certification body, producers and technicians of a read model into a parcel
 * database. The operator goes through two recordsets in a fixed order, the campaign row and then
 * the agenda entry, tied together by the operator code. Producers share one recordset and are
 * added row by row, while technicians, firms and the certification body each go through a
 * clEnteAgenda object. An engine error while saving the operator is shown to the user; refused
 * producers and technicians are collected in a list if the caller passes one.
 */
#include "personaszelt.h"

#include "core/literales.h"
#include "model/clenteagenda.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"

#include <exception>

namespace {

// Sets a column of the row being added; a value the table refuses is passed
// over.
void pon(Recordset &rs, const QString &columna, const QVariant &valor)
{
    // The catch covers a single column, so the rest of the producer's row is still filled and
    // offered.
    try {
        rs.SetField(columna, valor);
    } catch (const std::exception &) {
    }
}

QString dato(int n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

} // namespace

// The model is held by reference and must outlive this object; the four texts are its own.
PersonasZELT::PersonasZELT(const ModeloZELT &Modelo, QString NumeroRegistro, QString NombreVADAD, QString Modo,
                           QString Convenio)
    : m_modelo(Modelo), m_numero(std::move(NumeroRegistro)), m_nombreVADAD(std::move(NombreVADAD)),
      m_modo(std::move(Modo)), m_convenio(std::move(Convenio))
{
}

QString PersonasZELT::CodigoOperador() const
{
    const OperadorZELT &o = m_modelo.Operador;
    return o.CodCA + QLatin1Char('/') + o.CodProvincia + QLatin1Char('-') + m_numero;
}

QString PersonasZELT::GuardaOperador(BDatos &BD, short AnioC) const
{
    const QString codigo = CodigoOperador();
    const OperadorZELT &o = m_modelo.Operador;
    try {
        // The False condition opens the table with no rows, as the recordset serves just to add
        // one.
        Recordset opi = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_OPIs WHERE False"));
        opi.AddNew();
        opi.SetField(QStringLiteral("CODOPI"), codigo);
        opi.SetField(QStringLiteral("AÑOC"), int(AnioC));
        if (m_convenio == QLatin1String("Operador")) {
            opi.SetField(QStringLiteral("EMPRCERT"), o.EmpresaCert.trimmed());
            opi.SetField(QStringLiteral("CODAPI"), o.CodAPI.trimmed());
        } else if (m_convenio == QLatin1String("VADAD") && !m_modelo.Tecnicos.isEmpty()) {
            // The campaign row has room for one technician, so the first one read is taken; its
            // empty texts leave their columns unset.
            const TecnicoZELT &t = m_modelo.Tecnicos.first();
            if (!t.Texto.isEmpty())
                opi.SetField(QStringLiteral("TECAT"), t.Texto);
            if (!t.Tipo.isEmpty())
                opi.SetField(QStringLiteral("TIPOSTAT"), t.Tipo);
            if (!t.Empresa.isEmpty())
                opi.SetField(QStringLiteral("EMPRESA"), t.Empresa);
        }
        opi.Update();

        // Reached once the campaign row is stored. A refusal above skips this entry, whereas a
        // refusal here does not undo the campaign row.
        Recordset ag = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE False"));
        ag.AddNew();
        ag.SetField(QStringLiteral("CODIGO"), o.Nombre + QLatin1Char(' ') + o.Apellido1 + QLatin1Char(' ') + o.Apellido2);
        ag.SetField(QStringLiteral("DATOCLAVE"), o.CifNif.trimmed());
        ag.SetField(QStringLiteral("TIPOPERSONA"), TipoCifNif(o.CifNif.trimmed()));
        ag.SetField(QStringLiteral("TIPODATO"), 22);
        // In the "VADAD" mode the group's name takes DATO1, and DATO2 and DATO3 stay unset; CODIGO
        // above still carries the name from the header.
        if (m_modo != QLatin1String("VADAD")) {
            ag.SetField(dato(1), o.Nombre);
            ag.SetField(dato(2), o.Apellido1);
            ag.SetField(dato(3), o.Apellido2);
        } else {
            ag.SetField(dato(1), m_nombreVADAD);
        }
        const QString datos[] = {o.CifNif, o.Direccion, o.Municipio, o.ProvinciaDomicilio, o.Telefono,
                                 QString(), o.Fax, o.Correo, o.CodigoPostal};
        // Entry n - 4 of datos goes to column DATOn: 4 takes the tax number, 10 the fax and 12 the
        // postal code. Position 5 is an empty filler for DATO9, which is skipped, so removing it
        // would shift the last three values.
        for (int n = 4; n <= 12; ++n)
            if (n != 9)
                ag.SetField(dato(n), datos[n - 4].trimmed());
        // The same code as CODOPI above, which links the agenda entry to the campaign row.
        ag.SetField(dato(16), codigo);
        ag.Update();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
    return codigo;
}

void PersonasZELT::GuardaEntidadCert(BDatos &BD) const
{
    const QString nombre = m_modelo.Operador.EmpresaCert.trimmed();
    if (nombre.isEmpty())
        return;
    clEnteAgenda e;
    e.NombreEnte = nombre;
    e.TipoEnte = 6;
    e.SetDatoAgenda(1, nombre);
    e.SetDatoAgenda(17, m_modelo.Operador.CodEmpresaCert);
    e.GuardaEnteAgenda(BD, QString(), false);
}

void PersonasZELT::GuardaPersonas(BDatos &BD, short Tipo, QStringList *Omitidas) const
{
    GuardaProductoresAgenda(BD, m_modelo.Productores, Tipo, Omitidas);
}

void GuardaProductoresAgenda(BDatos &BD, const QList<ProductorZELT> &Productores, short Tipo, QStringList *Omitidas)
{
    try {
        Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_AGENDA2 WHERE False"));
        for (const ProductorZELT &p : Productores) {
            try {
                rs.AddNew();
            } catch (const std::exception &) {
                continue;
            }
            pon(rs, QStringLiteral("CODIGO"), p.Nombre);
            pon(rs, QStringLiteral("TIPODATO"), int(Tipo));
            // A type given in the file wins; the tax number decides when there is none.
            pon(rs, QStringLiteral("TIPOPERSONA"), p.TipoPersona.isEmpty() ? TipoCifNif(p.CifNif) : p.TipoPersona);
            pon(rs, QStringLiteral("DATOCLAVE"), p.CifNif);
            // The numbers are the DATO columns. 9 and 11 are absent, so those columns are left
            // unset.
            const std::pair<int, QString> datos[] = {{1, p.NombrePila}, {2, p.Apellido1}, {3, p.Apellido2},
                                                     {4, p.CifNif},     {5, p.Domicilio}, {6, p.Municipio},
                                                     {7, p.Provincia},  {8, p.Telefono},  {10, p.Fax},
                                                     {12, p.CodigoPostal}};
            for (const auto &[n, valor] : datos)
                pon(rs, dato(n), valor);
            try {
                rs.Update();
            } catch (const std::exception &) {
                // The recordset serves the whole loop, so the refused row is dropped before the
                // next AddNew.
                rs.CancelUpdate();
                if (Omitidas)
                    *Omitidas << QStringLiteral("Productor ") + p.Nombre + QStringLiteral(": no se ha añadido a la agenda");
            }
        }
    } catch (const std::exception &) {
    }
}

void PersonasZELT::GuardaTecnicos(BDatos &BD, QStringList *Omitidas) const
{
    for (const TecnicoZELT &t : m_modelo.Tecnicos) {
        clEnteAgenda tecnico;
        tecnico.NombreEnte = t.Texto;
        tecnico.TipoEnte = 2;
        tecnico.SetDatoAgenda(1, t.Nombre);
        tecnico.SetDatoAgenda(2, t.Apellido1);
        tecnico.SetDatoAgenda(3, t.Apellido2);
        tecnico.SetDatoAgenda(4, t.Nif);
        tecnico.SetDatoAgenda(17, t.Tipo);
        tecnico.SetDatoAgenda(18, t.Empresa);
        // The save must stay on the left of the condition: with the operands swapped, a null
        // Omitidas would skip saving the technician. A result other than 1 counts as not added.
        if (tecnico.GuardaEnteAgenda(BD, QString(), false) != 1 && Omitidas)
            *Omitidas << QStringLiteral("Técnico ") + t.Texto + QStringLiteral(": no se ha añadido a la agenda");
        const QString firma = t.Empresa.trimmed();
        if (firma.isEmpty())
            continue;
        // The firm is offered once per technician who names it, and its result is not checked, so
        // a repeat goes unreported.
        clEnteAgenda empresa;
        empresa.NombreEnte = firma;
        empresa.TipoEnte = 23;
        empresa.SetDatoAgenda(1, firma);
        empresa.SetDatoAgenda(4, t.CifEmpresa);
        empresa.GuardaEnteAgenda(BD, QString(), false);
    }
}
