/*
 * Works out which menus, toolbar buttons and controls the working window changes for the open
 * crop, and fills crop-wide globals on the way. AjustaMenusCultivo is the part with side effects:
 * it sets up the crop's fields, groups, values and adviser kinds, then passes the globals as plain
 * arguments to CalculaMenusCultivo, which builds the list of changes from them alone. No name
 * occurs twice in that list, so the changes do not depend on their order.
 */
#include "menuscultivo.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "model/camposcultivo.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/recordset.h"

#include <QFileInfo>

using namespace Globales;

namespace {

// Writes 1 or 0, never -1, so the entry always sets the visibility; caption, tooltip and picture
// stay as they are.
CambioMenu muestra(const QString &nombre, bool visible = true)
{
    CambioMenu c;
    c.Nombre = nombre;
    c.Visible = visible ? 1 : 0;
    return c;
}

// Visible stays -1, so giving a new caption to a hidden item does not show it.
CambioMenu texto(const QString &nombre, const QString &t)
{
    CambioMenu c;
    c.Nombre = nombre;
    c.Texto = t;
    return c;
}

} // namespace

// An item listed here stays hidden until a change shows it, which is why CalculaMenusCultivo has
// no hiding entry for txtCampAzucar or cmbCiclo when the crop lacks them.
QStringList ElementosOcultosDiseno()
{
    return {QStringLiteral("mnuImpZELT"),         QStringLiteral("mnuTermoH"),
            QStringLiteral("mnuReponeFichaRes"),  QStringLiteral("mnuNewCampañaVADAD"),
            QStringLiteral("mnuExportar2"),       QStringLiteral("mnuExportar3"),
            QStringLiteral("cmdFichaRes2"),       QStringLiteral("txtCampAzucar"),
            QStringLiteral("cmbCiclo"),           QStringLiteral("mnuDelParcelasmarcadas")};
}

MenusCultivo CalculaMenusCultivo(short n, const QString &CultivoAct, const QString &Convenio, bool ExisteQuenaro,
                                 bool TieneCodVORN)
{
    MenusCultivo r;
    QList<CambioMenu> &c = r.Cambios;
    if (Convenio == QLatin1String("VADAD")) {
        CambioMenu zelt = muestra(QStringLiteral("mnuImpZELT"));
        zelt.Texto = QStringLiteral("Importar datos Solicitud VADAD");
        c << zelt;
        r.SubeLeyendaFenol = true;
        c << muestra(QStringLiteral("mnuPlaEnf"), false)
          << texto(QStringLiteral("mnuReglamentoPI"), QStringLiteral("Manual seguimiento fitosanitario dehesa"));
        // Picture and tooltip change, but the visibility is left alone, unlike the last branch,
        // which hides this button.
        CambioMenu opi;
        opi.Nombre = QStringLiteral("tlbOPI");
        opi.Imagen = 13;
        opi.Tip = QStringLiteral("Gestion Vadad");
        c << opi << muestra(QStringLiteral("lblParcRefHlp"), false) << muestra(QStringLiteral("mnuNewCampañaVADAD"));
    } else if (Convenio == QLatin1String("Operador")) {
        c << muestra(QStringLiteral("mnuNewCampañaVADAD"), false);
    } else {
        c << texto(QStringLiteral("mnuReglamentoPI"), QStringLiteral("Guías de Gestión Integrada"))
          << muestra(QStringLiteral("tlbOPI"), false);
        CambioMenu cuad;
        cuad.Nombre = QStringLiteral("tlbCuadernos");
        cuad.Imagen = 16;
        cuad.Tip = QStringLiteral("Cuadernos de Gestión Integrada");
        c << cuad << muestra(QStringLiteral("mnuImpZELT"), false) << muestra(QStringLiteral("mnuImpZELTw"), false)
          << muestra(QStringLiteral("mnusepI1"), false) << muestra(QStringLiteral("mnuParcMedia"), false);
    }

    // Crops 4, 5 and 8 lose mnuAbout2 and mnuAbout3 but keep mnuAbout1; crop 6 meets the next
    // condition too and loses all three.
    if (n >= 4)
        c << muestra(QStringLiteral("mnuImprimir1"), false) << muestra(QStringLiteral("mnuAbout2"), false)
          << muestra(QStringLiteral("mnuAbout3"), false);
    if (n > 5 && n != 8)
        c << muestra(QStringLiteral("mnuAbout1"), false);
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    if (horticolas)
        c << muestra(QStringLiteral("cmbCiclo"));
    // Both items get an explicit 1 or 0 for every crop, while cmbCiclo above gets an entry only
    // when it has to appear.
    c << muestra(QStringLiteral("mnusepI2"), horticolas) << muestra(QStringLiteral("mnuBajaLuchaBio"), horticolas);
    if (n != 18)
        c << muestra(QStringLiteral("mnuImpExcel"), false) << muestra(QStringLiteral("mnuNewPlantillaExcel"), false);
    if (n == 9 || n == 10)
        c << texto(QStringLiteral("lblHa"), QStringLiteral(" m²"));
    if (n == 8)
        c << muestra(QStringLiteral("txtCampAzucar")) << muestra(QStringLiteral("mnuReponeFichaRes"));
    if (n == 11 && ExisteQuenaro)
        c << muestra(QStringLiteral("mnuExportar3"));
    if (n == 3)
        c << muestra(QStringLiteral("mnuTermoH"));
    if (n == 0 || n == 2 || n == 4 || n == 10 || n == 11)
        c << muestra(QStringLiteral("cmdFichaRes2"));
    if (TieneCodVORN)
        c << muestra(QStringLiteral("mnuExportar2"));
    return r;
}

MenusCultivo AjustaMenusCultivo()
{
    // NoCultivoActual must already hold the open crop, because both this setup and the menu list
    // depend on it.
    FijaCamposOPCxCultivo(NoCultivoActual);
    IniciaGruposCultivo();
    FijaValoresCultivo(NoCultivoActual);
    // Under any other agreement word TiposAsesor keeps what it held before.
    if (TipoConvenio == QLatin1String("VADAD"))
        TiposAsesor = {QString(), QString(), QStringLiteral("SERVICIO TÉCNICO EXTERNO"),
                       QStringLiteral("SERVICIO TÉCNICO PROPIO")};
    else if (TipoConvenio == QLatin1String("Operador"))
        TiposAsesor = {QString(), QStringLiteral("Propio Operador cualificado"),
                       QStringLiteral("Consultoría o Empresa Externa"), QStringLiteral("Personal Contratado")};

    const QString quenaro = CarpetaPrograma::Archivo(QStringLiteral("PQuenaro.mdb"));
    const bool existeQuenaro = !quenaro.isEmpty() && QFileInfo::exists(quenaro);
    MenusCultivo r = CalculaMenusCultivo(NoCultivoActual, CultivoAct, TipoConvenio, existeQuenaro,
                                         !CampoCodVORN.isEmpty());
    // Cleared before the read, so a failure cannot leave the previous crop's number behind.
    NumEstadosFenol = 0;
    try {
        Recordset rs = BDAux.AbreStatic(QStringLiteral("SELECT * FROM 0_CULTIVO"));
        // The number comes from the last row read; earlier rows are ignored.
        rs.MoveLast();
        NumEstadosFenol = short(rs.Field(QStringLiteral("NoUltLetraF")).toInt());
    } catch (const ErrorBD &) {
        // A failed read is noted and the menu changes are still returned.
        AnotaFallo();
    }
    return r;
}
