/*
 * Rebuilds the card table FICHA_R in one transaction on BDAux, reading the chosen samplings from
 * the parcel database BD. RegeneraFichaR clears the numbered rows, lets AnadeCabeceraFichaR write
 * the fixed block, and carries the line and theme numbers on from there through the catalogue. A
 * TEMA row closes each block with its first and last line.
 */
#include "fichar.h"

#include "basesdatos.h"
#include "cultivoactual.h"
#include "textosql.h"
#include "valortabla.h"

#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <algorithm>

namespace {

QString tipoFijo()
{
    return Globales::NoCultivoActual == 0 ? QStringLiteral("D") : QStringLiteral("F");
}

void anadeTema(Recordset &rs, short tema, const QString &descripcion, short desde, short hasta)
{
    rs.AddNew();
    rs.SetField(QStringLiteral("CODIGO"), QStringLiteral("TEMA"));
    rs.SetField(QStringLiteral("NUMORD"), tema);
    // A null description leaves the field unset, as for the fixed block; an empty but non-null
    // text is still stored.
    if (!descripcion.isNull())
        rs.SetField(QStringLiteral("DESCRIPCION"), descripcion);
    rs.SetField(QStringLiteral("DATOINI"), desde);
    rs.SetField(QStringLiteral("DATOFIN"), hasta);
    rs.Update();
}

} // namespace

short AnadeCabeceraFichaR(BDatos &BD)
{
    // Only this read is guarded: a failure here counts as no data chosen, while the writes below
    // let ErrorBD reach the caller's transaction.
    try {
        Recordset elegidos = BD.AbreStatic(QStringLiteral("SELECT * FROM X_MUESTREOS WHERE CODDATO LIKE ")
                                           + TextoSQL(tipoFijo() + QLatin1Char('*'))
                                           + QStringLiteral(" AND SELECC > 0 "));
        if (elegidos.Eof())
            return 1;
    } catch (const ErrorBD &) {
        return 1;
    }
    BDatos &aux = Globales::BDAux;
    // The first data line of the blank card stands for the whole block.
    aux.Ejecutar(QStringLiteral("INSERT INTO FICHA_R SELECT * FROM FICHA WHERE CODIGO = 'DATO' AND NUMORD = 1 "));
    // The condition 1 = 0 matches no row, so the recordset opens empty and serves only to add.
    Recordset rs = aux.AbreDynamic(QStringLiteral("SELECT * FROM FICHA_R WHERE 1 = 0"));
    anadeTema(rs, 1, QString(), 1, 1);
    return 2;
}

short RegeneraFichaR(BDatos &BD, const std::vector<std::array<QString, 4>> &CatalogoMuestreos,
                     short NumTipos)
{
    BDatos &aux = Globales::BDAux;
    try {
        Transaccion t(aux);
        aux.Ejecutar(QStringLiteral("DELETE * FROM FICHA_R WHERE NUMORD > 0 "));
        short linea = AnadeCabeceraFichaR(BD);
        // A return of 2 means theme 1 is taken, so the catalogue goes on at theme 2.
        short tema = linea <= 1 ? 1 : 2;
        Recordset rs = aux.AbreDynamic(QStringLiteral("SELECT * FROM FICHA_R WHERE 1 = 0"));
        // Row 0 is not used, so the last index is size - 1; an empty catalogue gives -1 and the
        // loop does not run.
        const int tipos = std::min<int>(NumTipos, int(CatalogoMuestreos.size()) - 1);
        for (int i = 1; i <= tipos; ++i) {
            const QString codigo = CatalogoMuestreos[size_t(i)][0];
            const QString descripcion = CatalogoMuestreos[size_t(i)][1];
            // AnadeCabeceraFichaR has already dealt with this type; without the skip it would
            // appear twice.
            if (codigo == tipoFijo())
                continue;
            Recordset datos = BD.AbreStatic(QStringLiteral("SELECT * FROM X_MUESTREOS WHERE SELECC = 1 AND CODDATO LIKE ")
                                            + TextoSQL(codigo + QLatin1Char('*'))
                                            + QStringLiteral(" ORDER BY CODDATO "));
            if (datos.Eof())
                continue;
            rs.AddNew();
            rs.SetField(QStringLiteral("CODIGO"), QStringLiteral("DATO"));
            rs.SetField(QStringLiteral("NUMORD"), linea);
            rs.SetField(QStringLiteral("CODTABLADAT"), codigo);
            rs.Update();
            // Example: with linea 2 and three data, the head line is 2, the data take 3 to 5, the
            // theme spans 2 to 5 and the next block starts at 6.
            short ultima = linea;
            for (; !datos.Eof(); datos.MoveNext()) {
                const QString dato = datos.Text(QStringLiteral("CODDATO"));
                rs.AddNew();
                rs.SetField(QStringLiteral("CODIGO"), QStringLiteral("DATO"));
                rs.SetField(QStringLiteral("NUMORD"), ++ultima);
                rs.SetField(QStringLiteral("DESCRIPCION"),
                            LeeValorTabla(aux, QStringLiteral("X_ELABORADOS"), QStringLiteral("CODDATO"), dato,
                                          QString(), QString(), 0, QStringLiteral("DESCDATO")));
                rs.SetField(QStringLiteral("CODTABLADAT"), codigo);
                rs.SetField(QStringLiteral("NUMDATO"), dato.right(2).toInt());
                rs.Update();
            }
            anadeTema(rs, tema, descripcion, linea, ultima);
            linea = short(ultima + 1);
            ++tema;
        }
        t.Confirma();
        return 1;
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbCritical);
        return 0;
    }
}
