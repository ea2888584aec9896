#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QVariantList>

class BDatos;

// The parcels and the period a periodic report runs over.
struct CriteriosInforme {
    short Anio = 0;                   // campaign (ANIO of D_PARCELAS)
    short Modo = 1;                   // 1 municipalities, 2 a parcel datum, 3 marked parcels
    QString CodProv = QStringLiteral("-1");   // "-1" the whole region
    QString CodTerm = QStringLiteral("-11");  // beginning with "-": no municipality condition
    QString Campo;                    // D_PARCELAS column of mode 2 ("DATO" + code)
    QString Valor;                    // its value
    int DiaIni = 0, DiaFin = 0;       // DIAJES of the first and last day, both included
};

// The WHERE condition of the parcels, with "?" markers whose values are
// appended to Valores in order. Unida prefixes the columns with
// "D_PARCELAS." for a query that joins a dated table. Campo must be a real
// column of D_PARCELAS (ErrorBD 3265 otherwise).
QString CondicionCriterios(BDatos &BD, const CriteriosInforme &c, bool Unida, QVariantList &Valores);

// Parcels of the campaign that meet the criteria.
qint64 CuentaParcelasCriterio(BDatos &BD, const CriteriosInforme &c);
// Of those, the parcels with operations of the type in the campaign.
qint64 CuentaParcelasOpc(BDatos &BD, const CriteriosInforme &c, const QString &Tipo);
// Marked parcel rows of every campaign; 0 on any error.
qint64 CuentaParcelasMarcadas(BDatos &BD);

// The whole campaign: from FechaIniCamp of Anio to its last day.
void PeriodoCampania(short Anio, QDate &Ini, QDate &Fin);
// DIAJES of a date.
int DiaJesDe(const QDate &Fecha);

// Marks exactly the parcels of a saved group (X_MEDIAS2 rows of CodMedia,
// any year) in one transaction and returns the group's province code
// (CODPROVINCIA of B_MEDIAS2, "-1" the whole region). A code that
// B_MEDIAS2 lacks raises ErrorBD and changes nothing.
QString MarcaGrupoParcelas(BDatos &BD, const QString &CodMedia);

// The marks the user had before a report window changed them, put back when
// it closes (unless something since marked another set than the window's).
class MarcasUsuario
{
public:
    void Guarda(BDatos &BD);
    // The marks now in the file are the window's own.
    void AnotaPropias(BDatos &BD);
    // Puts the remembered marks back; a failure is logged.
    void Restaura(BDatos &BD);

private:
    bool m_guardadas = false;
    bool m_propias = false;
    QSet<QString> m_usuario;
    QSet<QString> m_ventana;
};
