#include "test_entrada_entorno.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/textosql.h"
#include "model/parcelaactual.h"
#include "core/registroventanas.h"

using namespace Globales;

void VentanaFalsa::Desbloquea()
{
    llamadas << QStringLiteral("Desbloquea");
    desbloqueada = true;
}

// Locking always succeeds here and saves nothing; only the flag and the log change.
bool VentanaFalsa::Bloquea()
{
    llamadas << QStringLiteral("Bloquea");
    desbloqueada = false;
    return true;
}

void VentanaFalsa::RecargaParcela()
{
    llamadas << QStringLiteral("RecargaParcela");
    // An empty std::function throws when called, so a window with no reload hook just logs the
    // command.
    if (alRecargar)
        alRecargar();
}

void VentanaFalsa::IrAParcela(bool rellena, const QString &provincia, const QString &termino,
                              const QString &campania, const QString &codParcela, const QString &nombreParcela,
                              const QString &textoParcela)
{
    llamadas << QStringLiteral("IrAParcela %1|%2|%3|%4|%5|%6|%7")
                    .arg(rellena ? 1 : 0)
                    .arg(provincia, termino, campania, codParcela, nombreParcela, textoParcela);
}

void HojaFalsa::Recarga()
{
    llamadas << QStringLiteral("Recarga");
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE CODIGOPT = ") + TextoSQL(codigoPT)
                  + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(campania));
    if (!filtroTipo.isEmpty())
        sql += QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(filtroTipo);
    // Row order defines entry numbers, so entry k can be used directly as a position in rs.
    rs = bd->AbreDynamic(sql + QStringLiteral(" ORDER BY ") + orden);
    entradas.clear();
    // DIAJES 2024100 with type LABOREO becomes "09/04/24 LABOREO". The loop leaves rs past its
    // last row, so an entry must be selected before fields are read.
    for (; !rs.Eof(); rs.MoveNext())
        entradas << FechaDeDiaJes(rs.Field(QStringLiteral("DIAJES")).toInt(), 1) + QLatin1Char(' ')
                        + rs.Text(QStringLiteral("TIPOMUESTREO"));
    // Stays -1 when the query finds no rows.
    seleccionada = -1;
    if (!entradas.isEmpty())
        SeleccionaEntrada(int(entradas.size()) - 1);
}

QString HojaFalsa::TipoHoja() const
{
    if (!filtroTipo.isEmpty())
        return filtroTipo;
    // Without a current row there is no field to read, so the type is empty.
    return rs.IsOpen() && !rs.Eof() && !rs.Bof() ? rs.Text(QStringLiteral("TIPOMUESTREO")) : QString();
}

void HojaFalsa::SeleccionaEntrada(int entrada)
{
    llamadas << QStringLiteral("Selecciona %1").arg(entrada);
    seleccionada = entrada;
    if (rs.IsOpen())
        rs.SetAbsolutePosition(entrada);
}

void PruebaEntrada::Abre(short n, const QString &clave, const QString &codigoPt, short anio)
{
    AbreCultivo(n, clave);
    // A fatal assertion inside AbreCultivo returns only from that function, so the failure has to
    // be tested here before bd is used.
    if (HasFatalFailure())
        return;

    ventana.bd = &bd;
    ventana.seleccion = Seleccion(codigoPt, anio);
    parcela = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ") + TextoSQL(codigoPt)
                             + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(anio)));
    ASSERT_FALSE(parcela.Eof());
    // The global points at a fixture member, so TearDown must reset it.
    RecDParc = &parcela;

    hoja.bd = &bd;
    hoja.codigoPT = codigoPt;
    hoja.campania = anio;
    ventana.alRecargar = [this] { hoja.Recarga(); };
}

ParcelaSeleccionada PruebaEntrada::Seleccion(const QString &codigoPt, short anio)
{
    ParcelaSeleccionada s;
    Recordset rs = bd.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = ") + TextoSQL(codigoPt)
                                 + QStringLiteral(" AND ANIO = ") + NumeroSQL(int(anio)));
    if (rs.Eof()) {
        // ASSERT macros need a void function, so this records a failure and returns a blank
        // selection; Abre then stops at its own check.
        ADD_FAILURE() << "no parcel " << qPrintable(codigoPt);
        return s;
    }
    s.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
    s.CodTermino = rs.Text(QStringLiteral("CODTERMINO"));
    s.CodParcela = rs.Text(QStringLiteral("CODPARCELA"));
    s.CodigoPT = codigoPt;
    s.Anio = anio;
    s.Campania = EtiquetaCampania(QString::number(anio));
    s.NombreParcela = rs.Text(QStringLiteral("DATO1"));
    s.Provincia = QStringLiteral("Provincia ") + s.CodProvincia;
    s.Termino = QStringLiteral("Término ") + s.CodTermino;
    s.TextoParcela = s.CodParcela + QLatin1Char(' ') + s.NombreParcela;
    return s;
}

void PruebaEntrada::TearDown()
{
    Ventanas() = RegistroVentanas();
    RecDParc = nullptr;
    // Both record sets are closed before the base TearDown runs, as they were opened on its
    // database.
    if (hoja.rs.IsOpen())
        hoja.rs.Close();
    if (parcela.IsOpen())
        parcela.Close();
    EspecieParcela.clear();
    ClaveBDAct.clear();
    ClaveListasAct.clear();
    ClaveBDDada = ClaveListasDada = false;
    EntornoCultivo::TearDown();
}

void PruebaEntrada::Alta(const QString &tabla, short campania, short anio, short dia, const QString &tipo,
                       const QString &otros)
{
    const ParcelaSeleccionada &p = ventana.seleccion;
    // Year 2024 and day 100 give 2024100, the key the sheet sorts by.
    const int diaJes = int(anio) * 1000 + dia;
    QStringList columnas{QStringLiteral("CODIGOPT"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"),
                         QStringLiteral("CODPARCELA"), QStringLiteral("CAMPAÑA"), QStringLiteral("ANIO"),
                         QStringLiteral("DIAJUL"), QStringLiteral("DIAJES"), QStringLiteral("DIAJUT"),
                         QStringLiteral("DIAORD"), QStringLiteral("DIAOR2"), QStringLiteral("TIPOMUESTREO")};
    // Values must follow the order of columnas exactly, since the two lists are joined separately.
    QStringList valores{TextoSQL(p.CodigoPT), TextoSQL(p.CodProvincia), TextoSQL(p.CodTermino),
                        TextoSQL(p.CodParcela), NumeroSQL(int(campania)), NumeroSQL(int(anio)),
                        NumeroSQL(int(dia)), NumeroSQL(diaJes), NumeroSQL(DiaJutDeDiaJes(diaJes)),
                        NumeroSQL(int(DiaOrden(dia, anio))), NumeroSQL(int(DiaOrden2(dia, anio, campania))),
                        TextoSQL(tipo)};
    if (!otros.isEmpty()) {
        // Values enter the SQL as written, so the caller supplies the quotes.
        // "DATOCLAVE='---'|DATO3='1,5'" adds two columns, and the comma survives because only the
        // bar separates pairs.
        for (const QString &par : otros.split(QLatin1Char('|'))) {
            // Cutting at the first equals sign lets a value contain another one.
            const int igual = par.indexOf(QLatin1Char('='));
            columnas << par.left(igual);
            valores << par.mid(igual + 1);
        }
    }
    Ejecuta({QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
             + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")")});
}
