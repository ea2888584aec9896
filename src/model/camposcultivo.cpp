/*
 * Fills the shared variables that say which DATO column, or which datum number, holds each item of
 * a crop's parcel record. The dictionary load clears them, then walks the crop's X_PARCELAS rows
 * and passes each non-null IDDATO code to a switch that stores the row's number. Columns for
 * sowing, tillage and fertiliser records come from constants instead, without database access.
 * Results live in globals, so loading another crop replaces the earlier ones.
 */
#include "camposcultivo.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Rows only set the items they mention, so anything not cleared here would keep the value of the
// crop loaded before. A new variable filled by FijaValorIdDato needs its reset here too.
void ReiniciaDiccionario(short NoCultivo)
{
    NumDatosParcela = 0;
    NoDatoCuaderno = NoCultivo == CultivoMulticultivo ? 18 : 0;
    CampoCodParcCE = QStringLiteral("DATO0");
    NoDatoComarca = 0;
    NoDatoNifTecnico = 0;
    NoDatoIdDato22 = 0;
    NoDatoTitular = 0;
    NoDatoCifNifTitular = 0;
    CampoCodVORN.clear();
    CampoSecReg.clear();
    CampoSistemaGI.clear();
    NoDatoEspecie = 0;
    NoDatoVariedad = 0;
    CampoVariedad.clear();
    NoDatoSuperficie = 0;
    CampoSistemaRiego.clear();
    CampoIdDato72.clear();
    CampoAireLibreProt.clear();
    CampoCodOPI.clear();
    NoDatoUHC = 0;
    CampoEstacionClima.clear();
    CampoParcAsocMuestreo.clear();
    NoDatosParcAsociadas.fill(0);
    for (auto &fila : CamposAgenda)
        fila.fill(QString());
}

// Sets the value of one IDDATO code; false when the code is not one of the
// dictionary's.
bool FijaValorIdDato(int IdDato, short n)
{
    // No zero padding: a CODDATO ending in "07" arrives as 7 and gives DATO7.
    const QString columna = QStringLiteral("DATO") + QString::number(n);
    switch (IdDato) {
    case 10: CampoCodParcCE = columna; break;
    case 14: NoDatoComarca = n; break;
    case 20: NoDatoNifTecnico = n; break;
    case 22: NoDatoIdDato22 = n; break;
    case 24: NoDatoTitular = n; break;
    case 25: NoDatoCifNifTitular = n; break;
    case 30: CampoCodVORN = columna; break;
    case 31: CampoSecReg = columna; break;
    case 34: CampoSistemaGI = columna; break;
    case 52: NoDatoEspecie = n; break;
    case 54:
        NoDatoVariedad = n;
        CampoVariedad = columna;
        break;
    case 60: NoDatoSuperficie = n; break;
    case 70: CampoSistemaRiego = columna; break;
    case 72: CampoIdDato72 = columna; break;
    case 80: CampoAireLibreProt = columna; break;
    case 100: CampoCodOPI = columna; break;
    case 110: NoDatoUHC = n; break;
    case 401: CampoEstacionClima = columna; break;
    case 411: CampoParcAsocMuestreo = columna; break;
    case 451:
    case 452:
    // Codes 451 to 453 land in elements 1 to 3.
    case 453: NoDatosParcAsociadas[size_t(IdDato - 450)] = n; break;
    // Known codes with nothing to store; without these cases they would reach the default and
    // raise the caller's message box.
    case 32:
    case 50:
    case 56:
    case 402: break;
    default:
        // The rest of the associated-parcel range has no slot.
        return IdDato >= 450 && IdDato <= 500;
    }
    return true;
}

} // namespace

short LeeParamCamposxCultivo(short NoCultivo)
{
    ReiniciaDiccionario(NoCultivo);
    Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_PARCELAS WHERE NoCULTIVO = ")
                                    + NumeroSQL(int(NoCultivo)) + QStringLiteral(" ORDER BY CODDATO "));
    rs.MoveLast();
    NumDatosParcela = short(rs.RecordCount());
    rs.MoveFirst();
    while (!rs.Eof()) {
        // Text that is not a number converts to 0, the same number that stands for no datum.
        const short n = short(rs.Text(QStringLiteral("CODDATO")).right(2).toInt());
        const QVariant agenda = rs.Field(QStringLiteral("CAMPOAGENDA"));
        if (!agenda.isNull()) {
            const int d = agenda.toInt();
            if (d >= 1 && d <= 25) {
                const QString columna = QStringLiteral("DATO") + QString::number(n);
                // Two columns fit per agenda number. Rows come in CODDATO order, so with data 5, 8
                // and 11 on one number, element 1 keeps DATO5 and element 2 ends as DATO11.
                if (CamposAgenda[size_t(d)][1].isEmpty())
                    CamposAgenda[size_t(d)][1] = columna;
                else
                    CamposAgenda[size_t(d)][2] = columna;
            }
        }
        const QVariant entrada = rs.Field(QStringLiteral("TIPOENTRADA"));
        // Replaces the starting value from the reset; with several rows of type 9 the last one
        // counts.
        if (!entrada.isNull() && entrada.toInt() == 9)
            NoDatoCuaderno = n;
        const QVariant id = rs.Field(QStringLiteral("IDDATO"));
        if (!id.isNull() && !FijaValorIdDato(id.toInt(), n))
            Mensajes::MsgBox(QStringLiteral("Código ID no contemplado"), Mensajes::vbOKOnly);
        rs.MoveNext();
    }
    rs.Close();
    return 0;
}

namespace {

// The array below is indexed by crop number, so the order of its entries matters: crop 5 has its
// surface in DATO14 and its variety in DATO1. The entries with column names are those of the ANUAL
// crops in TipoCultivoAnual, plus crop 18.
struct CamposSiembra {
    const char *superficie;
    const char *variedad;
};

// Sowing surface and variety columns by crop number.
constexpr CamposSiembra camposSiembra[NumCultivos] = {
    {"DATO7", "DATO1"},  {"", ""},            {"", ""},           {"DATO5", "DATO1"},
    {"", ""},            {"DATO14", "DATO1"}, {"DATO7", "DATO2"}, {"", ""},
    {"DATO13", "DATO2"}, {"DATO7", "DATO2"},  {"DATO10", "DATO3"}, {"DATO7", "DATO2"},
    {"DATO12", "DATO2"}, {"", ""},            {"", ""},           {"DATO1", "DATO3"},
    {"", ""},            {"DATO1", "DATO3"},  {"DATO2", "DATO3"}, {"DATO11", "DATO2"},
    {"DATO11", "DATO2"}, {"", ""},            {"", ""}};

} // namespace

void FijaCamposOPCxCultivo(short NoCultivo)
{
    CampoSuperficieLaboreo = QStringLiteral("DATO3");
    CampoSuperficieFertili = QStringLiteral("DATO13");
    // Guards the array index; the two columns above are set for any number.
    if (NoCultivo >= 0 && NoCultivo < NumCultivos) {
        CampoSuperficieSiembra = QString::fromLatin1(camposSiembra[NoCultivo].superficie);
        CampoVariedadSiembra = QString::fromLatin1(camposSiembra[NoCultivo].variedad);
    } else {
        CampoSuperficieSiembra.clear();
        CampoVariedadSiembra.clear();
    }
    // LlenaListaProductos and DescTipoProdMA read this value, so it has to be set for the crop
    // before they run.
    TipoCultivoParcela = TipoCultivoAnual(NoCultivo);
}

QString TipoCultivoAnual(short NoCultivo)
{
    switch (NoCultivo) {
    case 0: case 3: case 5: case 6: case 8: case 9: case 10:
    case 11: case 12: case 15: case 17: case 19: case 20:
        return QStringLiteral("ANUAL");
    case 1: case 2: case 4: case 7: case 13: case 14: case 16: case 21: case 22:
        return QStringLiteral("PANUAL");
    default:
        return QString();
    }
}

void IniciaGruposCultivo()
{
    GruposCultivo.fill(0);
    GruposCultivo[1] = GruposCultivo[4] = 1;
    for (int n : {10, 12, 19, 20, 21})
        GruposCultivo[size_t(n)] = 2;
}
