#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// "Nueva Fecha Para …": asks the date (and, for operations and analyses, the
// type) of a new dated record of the current parcel-campaign and creates it.
class frmNuevaFecha : public QDialog
{
    Q_OBJECT
public:
    explicit frmNuevaFecha(QWidget *parent = nullptr);

    // The parcel database; set before Mostrar (borrowed).
    BDatos *BDnf = nullptr;

    // TipoDato 2 operation, 3 sampling, 4 analysis. DescMuestr: kind 2
    // "Ficha" for the incidence, purchase and sale types, any other text for
    // the ordinary operation types; kind 3 the sampling type's description.
    // CodMuestr: kind 3 the sampling type. FechaAnio: the date proposed
    // (dd/mm/yyyy or empty). Returns the day of the year of the record
    // created, with FechaAnio set to its date and CodMuestr to its type; 0
    // after "Cancelar", both untouched.
    short Mostrar(short TipoDato, const QString &DescMuestr, QString &CodMuestr, short AnioCampania,
                  const QString &Prov, const QString &CodProv, const QString &Term, const QString &CodTerm,
                  const QString &Parc, const QString &CodParc, QString &FechaAnio);

    QLabel *Label1B() const { return m_label1B; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QLabel *Label3() const { return m_label3; }
    QLabel *Label4() const { return m_label4; }
    QDateEdit *DTP1() const { return m_dtp1; }
    QComboBox *cmbOpc() const { return m_cmbOpc; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    // The type the record would get now.
    QString Tipo() const { return m_tipo; }

    void reject() override;

private:
    void aceptar();
    void eligeTipo(int indice);

    QLabel *m_label1B = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_lblFecha = nullptr;
    QDateEdit *m_dtp1 = nullptr;
    QLabel *m_label4 = nullptr;
    QComboBox *m_cmbOpc = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdDummy = nullptr;

    short m_tipoDato = 0;
    short m_campania = 0;
    QString m_codProv, m_codTerm, m_codParc;
    QString m_tipo;
    QString m_fecha;
    short m_dia = 0;
};
