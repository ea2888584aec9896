/*
 * Gives the model tests a known starting point: fresh databases for common, auxiliary and parcel
 * data, and global variables reset to fixed values. SetUp creates the databases in that order and
 * TearDown releases what points into them before closing them. In between, a test fills tables
 * with the Alta and En helpers, loads the operation catalogue with CargaCatalogoOPC and selects a
 * parcel with ParcelaActual, which publishes it through the global RecDParc. Instantanea turns
 * tables into comparable text, so that a test can set the state before an action against the state
 * after it.
 */
#include "bdmodelo.h"

#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/parcelaactual.h"
#include "model/parcelacampania.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "platform/errorbd.h"

#include <QFile>

#include <algorithm>

using namespace Globales;

const QStringList PruebaModelo::tablasRegistro = {
    QStringLiteral("D_PARCELAS"), QStringLiteral("D_OPC"), QStringLiteral("D_MUESTREOS"),
    QStringLiteral("D_ANALISIS"), QStringLiteral("zRELPARCELAS_SIG3")};

// Gathers lines until one ends in ";" and runs them as one statement. A script must therefore
// close each statement at the end of a line and put no two on the same line. The first error is
// reported as a test failure and ends the run with false; statements already executed stay in the
// database.
bool EjecutaArchivoSql(BDatos &bd, const QString &relativo)
{
    QFile f(QStringLiteral(PARVEL_DATA_DIR "/") + relativo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no se lee " << relativo.toStdString();
        return false;
    }
    QString actual;
    for (const QString &linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Blank lines and "--" lines are dropped only between statements. Once a statement has
        // begun they are kept as part of its text.
        if (actual.isEmpty() && (linea.trimmed().isEmpty() || linea.trimmed().startsWith(QLatin1String("--"))))
            continue;
        actual += linea + QLatin1Char('\n');
        if (linea.trimmed().endsWith(QLatin1Char(';'))) {
            // Trimming first removes the newline added above, so that chop(1) takes off the
            // semicolon: "DROP TABLE T;" plus newline becomes "DROP TABLE T".
            actual = actual.trimmed();
            actual.chop(1);
            try {
                bd.Ejecutar(actual);
            } catch (const ErrorBD &e) {
                ADD_FAILURE() << relativo.toStdString() << ": " << actual.left(120).toStdString() << ": "
                              << e.Description().toStdString();
                return false;
            }
            actual.clear();
        }
    }
    return true;
}

bool CreaBDParcelas(BDatos &bd, const QString &ruta)
{
    // The && chain fixes the order of the scripts and stops at the first failure, so no script
    // runs on a database that an earlier one left half built.
    return CreaBD(bd, ruta, {}) && EjecutaArchivoSql(bd, QStringLiteral("parcela/registros.sql"))
           && EjecutaArchivoSql(bd, QStringLiteral("parcela/esquema.sql"))
           && EjecutaArchivoSql(bd, QStringLiteral("parcela/listas.sql"));
}

// A missing table gets the entry "(sin tabla)", which tells it apart from an empty table, whose
// list has no entries.
QMap<QString, QStringList> Instantanea(BDatos &bd, const QStringList &tablas)
{
    QMap<QString, QStringList> r;
    for (const QString &t : tablas) {
        QStringList filas = bd.ExisteTabla(t) ? Filas(bd, QStringLiteral("SELECT * FROM ") + t)
                                              : QStringList{QStringLiteral("(sin tabla)")};
        // The query has no ORDER BY. Sorting makes two snapshots equal whenever the rows are the
        // same, in whatever order the engine returns them; repeated rows still count.
        std::sort(filas.begin(), filas.end());
        r.insert(t, filas);
    }
    return r;
}

// The globals are assigned after IniciaConstantes so that the values given here are the ones that
// hold. A failed ASSERT leaves SetUp early; GoogleTest then skips the test body but still calls
// TearDown.
void PruebaModelo::SetUp()
{
    EntornoPrueba::SetUp();
    IniciaConstantes();
    NoCultivoActual = 0;
    CultivoAct = QStringLiteral("Algodon");
    UltVersBD = QStringLiteral("AGR");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    ModoListadoParcelas = 2;
    UnidadSuperficie = QStringLiteral("Ha");
    SepDecimal = QStringLiteral(",");
    NumTiposRegistro.fill(0);
    CatalogoOPC.reset();
    CatalogoMuestreos.clear();
    CatalogoAnalisis.clear();
    ValoresMuestreo.clear();
    UmbralesAviso.clear();
    MaxDatosMuestreo = 0;
    // No parcel is current until a test calls ParcelaActual.
    RecDParc = nullptr;
    FijaCreaCuaderno({});
    ASSERT_TRUE(CreaBD(BDCmn, Ruta(QStringLiteral("cmn.mdb")), {}));
    // Every value of the dictionary back to "none", as for a crop without rows.
    EnComun({QStringLiteral("CREATE TABLE X_PARCELAS (NoCULTIVO SHORT, CODDATO TEXT(3), IDDATO SHORT, "
                            "TIPOENTRADA LONG, CAMPOAGENDA SHORT)"),
             QStringLiteral("INSERT INTO X_PARCELAS VALUES (0, 'P01', Null, 1, Null)")});
    // Follows the insert above because 0 is the NoCULTIVO of that row, and also the
    // NoCultivoActual set earlier.
    LeeParamCamposxCultivo(0);
    FijaCamposOPCxCultivo(0);
    ASSERT_TRUE(CreaBD(BDAux, Ruta(QStringLiteral("aux.mdb")), {}));
    ASSERT_TRUE(CreaBDParcelas(bd, Ruta(QStringLiteral("parcelas.mdb"))));
}

void PruebaModelo::TearDown()
{
    // The pointer is cleared before the recordset it refers to is replaced, and the recordset is
    // let go before its database is closed.
    RecDParc = nullptr;
    parcelaActual = Recordset();
    CatalogoOPC.reset();
    FijaCreaCuaderno({});
    // SetUp may have stopped before creating all three databases, so each is closed only if it is
    // open.
    for (BDatos *b : {&bd, &BDCmn, &BDAux})
        CierraSiAbierta(*b);
    EntornoPrueba::TearDown();
}

namespace {

// "A=1|B='x'" as the column list and the value list of an INSERT.
void Otros(const QString &otros, QString &columnas, QString &valores)
{
    if (otros.isEmpty())
        return;
    // The text is cut at each "|", so no value may contain one. Only the first "=" separates name
    // from value: "DATO2='a=b'" adds ", DATO2" and ", 'a=b'". Values go in as SQL literals, so
    // texts need their own quotes, and the leading commas need lists that already have a first
    // item.
    for (const QString &par : otros.split(QLatin1Char('|'))) {
        const int igual = par.indexOf(QLatin1Char('='));
        columnas += QStringLiteral(", ") + par.left(igual);
        valores += QStringLiteral(", ") + par.mid(igual + 1);
    }
}

} // namespace

// Each entry is "code" or "code:key". "ABC:3" in first place gives code ABC, order 1 and key 3,
// while plain "ABC" gets key 0. The tables are created here, so call it once per test.
void PruebaModelo::CargaCatalogoOPC(const QStringList &tipos)
{
    EnComun({QStringLiteral("CREATE TABLE B_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), NORDEN SHORT, "
                            "CODCULT SHORT, DATOCLAVE SHORT, DESCOPC TEXT(60), DESCOPC2 TEXT(40), YGRAFICAS SHORT, "
                            "NoICO SHORT, DATOGRAF SHORT, DATODURACION SHORT, CAMPODSC TEXT(20), "
                            "TxtFijoGraf TEXT(20))"),
             QStringLiteral("CREATE TABLE X_OPCcmn (NoCULTIVO SHORT, TIPOMUESTREO TEXT(7), CODDATO SHORT)")});
    int orden = 0;
    for (const QString &t : tipos) {
        const QString codigo = t.section(QLatin1Char(':'), 0, 0);
        const QString clave = t.section(QLatin1Char(':'), 1, 1);
        ++orden;
        EnComun({QStringLiteral("INSERT INTO B_OPCcmn VALUES (0, '%1', %2, 0, %3, 'Op %1', '%1', 1, 1, 0, 0, "
                                "'DATO1', Null)")
                     .arg(codigo)
                     .arg(orden)
                     .arg(clave.isEmpty() ? QStringLiteral("0") : clave),
                 QStringLiteral("INSERT INTO X_OPCcmn VALUES (0, '%1', 1)").arg(codigo),
                 QStringLiteral("INSERT INTO X_OPCcmn VALUES (0, '%1', 2)").arg(codigo)});
    }
    // Built only once the rows are in place, since it loads them for crop 0. The count it returns
    // must match the list, which shows that every operation was taken in.
    CatalogoOPC = std::make_shared<clOPCsCultivo>();
    ASSERT_EQ(CatalogoOPC->LeeParamOPCsxCultivo(0), short(tipos.size()));
}

// The row must already exist, for instance from AltaParcela, and the code has the form
// province-term-parcel. There is one recordset, so a second call changes the parcel seen through
// RecDParc.
void PruebaModelo::ParcelaActual(const QString &codigoPt, short anio)
{
    parcelaActual = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2")
                                       .arg(codigoPt)
                                       .arg(anio));
    // A failure here leaves only this method: the calling test goes on, and RecDParc keeps the
    // value it had.
    ASSERT_FALSE(parcelaActual.Eof());
    RecDParc = &parcelaActual;
}

void PruebaModelo::EnParcelas(const QStringList &sentencias)
{
    EjecutaSentencias(bd, sentencias);
}

void PruebaModelo::EnComun(const QStringList &sentencias)
{
    EjecutaSentencias(BDCmn, sentencias);
}

void PruebaModelo::EnAuxiliar(const QStringList &sentencias)
{
    EjecutaSentencias(BDAux, sentencias);
}

// The code is joined from its parts: "41", "002" and "0001" give '41-002-0001'. The extra columns
// in otros must not repeat those listed here, such as DATO1 or MARCA, as an INSERT cannot name a
// column twice.
void PruebaModelo::AltaParcela(const QString &prov, const QString &term, const QString &parc, short anio,
                               const QString &nombre, const QString &otros)
{
    QString columnas = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, MARCA");
    QString valores = QStringLiteral("'%1-%2-%3', '%1', '%2', '%3', %4, '%5', False")
                          .arg(prov, term, parc)
                          .arg(anio)
                          .arg(QString(nombre).replace(QLatin1Char('\''), QLatin1String("''")));
    Otros(otros, columnas, valores);
    // Passing both texts in one arg call fills the markers in a single pass, so a "%2" within the
    // values stays as it is.
    EnParcelas({QStringLiteral("INSERT INTO D_PARCELAS (%1) VALUES (%2)").arg(columnas, valores)});
}

// Works like AltaParcela for a table chosen by the caller, with the campaign given apart from the
// year so that the two can differ. The type is quoted but not escaped, so it must hold no
// apostrophe.
void PruebaModelo::AltaRegistro(const QString &tabla, const QString &prov, const QString &term, const QString &parc,
                                short campania, short anio, short dia, const QString &tipo, const QString &otros)
{
    QString columnas = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                                      "DIAJES, TIPOMUESTREO");
    QString valores = QStringLiteral("'%1-%2-%3', '%1', '%2', '%3', %4, %5, %6, %7, '%8'")
                          .arg(prov, term, parc)
                          .arg(campania)
                          .arg(anio)
                          .arg(dia)
                          .arg(int(anio) * 1000 + dia)
                          .arg(tipo);
    Otros(otros, columnas, valores);
    EnParcelas({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, valores)});
}
