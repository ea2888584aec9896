#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Recordset;

// The operation-type catalogue of one crop, from B_OPCcmn and X_OPCcmn of
// the common auxiliary database (BDCmn), in NORDEN order.
//
// Getters ending in DNrd take the 1-based position (the type's NORDEN);
// those ending in DCod take the type code (compared ignoring case). A
// position outside 1 to Cuenta() or a code that is not in the catalogue
// raises std::out_of_range.
class clOPCsCultivo
{
public:
    // Loads the catalogue of crop NoCult and sets MaxDatosOPC. Returns the
    // number of types, or 0 after an error (a Null in a column other than
    // TxtFijoGraf, a repeated code, an unreadable table), whose description
    // is shown in a plain message box; types read before it stay.
    short LeeParamOPCsxCultivo(short NoCult);

    // Adds the types of crop NoCult among Codigos that the catalogue lacks,
    // after the types held (their positions follow Cuenta()), for a window
    // that shows the records of several crops; MaxDatosOPC is kept. Returns
    // the number added; a row that cannot be read adds nothing more.
    short AnadeTiposDeCultivo(short NoCult, const QStringList &Codigos);

    // Number of types loaded.
    short Cuenta() const { return short(m_tipos.size()); }

    QString CodDNrd(short NoOpc) const { return porPosicion(NoOpc).codigo; }
    short NoCdCultDNrd(short NoOpc) const { return porPosicion(NoOpc).cultivoDatos; }
    short NoDClaveDNrd(short NoOpc) const { return porPosicion(NoOpc).datoClave; }
    short NumDatsDNrd(short NoOpc) const { return porPosicion(NoOpc).numDatos; }
    QString Desc1DNrd(short NoOpc) const { return porPosicion(NoOpc).desc1; }
    QString Desc2DNrd(short NoOpc) const { return porPosicion(NoOpc).desc2; }
    short YGrafDNrd(short NoOpc) const { return porPosicion(NoOpc).yGrafica; }
    short NoIcoDNrd(short NoOpc) const { return porPosicion(NoOpc).icono; }
    short NoDatTxtIcoDNrd(short NoOpc) const { return porPosicion(NoOpc).datoGraf; }
    QString DatoTxtIcoDNrd(short NoOpc) const;
    short NoDDuracDNrd(short NoOpc) const { return porPosicion(NoOpc).datoDuracion; }
    QString CampoDescDNrd(short NoOpc) const { return porPosicion(NoOpc).campoDesc; }
    QString TxtFijoGraf(short NoOpc) const { return porPosicion(NoOpc).txtFijoGraf; }

    short NordDCod(const QString &CodOpc) const { return porCodigo(CodOpc).orden; }
    short NoCdCultDCod(const QString &CodOpc) const { return porCodigo(CodOpc).cultivoDatos; }
    short NoDClaveDCod(const QString &CodOpc) const { return porCodigo(CodOpc).datoClave; }
    short NumDatsDCod(const QString &CodOpc) const { return porCodigo(CodOpc).numDatos; }
    QString Desc1DCod(const QString &CodOpc) const { return porCodigo(CodOpc).desc1; }
    QString Desc2DCod(const QString &CodOpc) const { return porCodigo(CodOpc).desc2; }
    QString CampoDescDCod(const QString &CodOpc) const { return porCodigo(CodOpc).campoDesc; }

private:
    struct Tipo {
        QString codigo;
        short orden = 0;
        short cultivoDatos = 0;
        short datoClave = 0;
        short numDatos = 0;
        QString desc1;
        QString desc2;
        short yGrafica = 0;
        short icono = 0;
        short datoGraf = 0;
        short datoDuracion = 0;
        QString campoDesc;
        QString txtFijoGraf;
    };

    static short NumDatosOPC(short NoCult, const QString &CodOpc);
    static Tipo leeTipo(const Recordset &rs);
    const Tipo &porPosicion(short NoOpc) const;
    const Tipo &porCodigo(const QString &CodOpc) const;

    std::vector<Tipo> m_tipos;
    QHash<QString, int> m_indice;  // folded code -> index in m_tipos
};

namespace Globales {

// The operation catalogue of the open crop; the working window (and the
// integrated-management window for crop 18) puts a new, loaded one here.
inline std::shared_ptr<clOPCsCultivo> CatalogoOPC;
// The largest number of data of an operation type of the crop.
inline short MaxDatosOPC = 0;

} // namespace Globales

// The process-wide catalogue; raises std::logic_error when none was loaded.
clOPCsCultivo &Catalogo();
