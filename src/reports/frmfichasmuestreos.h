#pragma once

#include "reports/fichamuestreo.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class BDatos;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QWidget;

// The sampling field cards of the marked parcels of a campaign: the period,
// the kind of card, a preview page by page and the printing.
class frmFichasMuestreos : public QDialog
{
    Q_OBJECT
public:
    explicit frmFichasMuestreos(QWidget *parent = nullptr);
    ~frmFichasMuestreos() override;

    BDatos *BDie = nullptr;

    // Anio the campaign (1111 the average one), Tabla "FICHA" or "FICHA_R".
    void Mostrar(short Anio, const QString &Tabla);

    // The pages of the last preview (each its own image).
    const QList<QImage> &PaginasPrevias() const { return m_previas; }

private:
    void iniciaPeriodo();
    void validaPeriodo(int indice);
    void campaniaPorDefecto();
    // The pages of the chosen card; false (the user told) when none can be made.
    bool paginas(bool previa, QList<PaginaFicha> &r);
    TextosFicha textos() const;
    void vistaPrevia();
    void imprimir();
    void muestraPagina();

    short m_anio = 0, m_anioFicha = 0;
    QString m_tabla;
    DisenoFicha m_diseno;
    QList<ParcelaFicha> m_parcelas;
    QString m_diaMes[2];
    int m_diaJes[2] = {};
    QList<QImage> m_previas;

    QListWidget *m_lstSelecc = nullptr;
    QDateEdit *m_dtp[2] = {};
    QRadioButton *m_optUltima = nullptr, *m_optTodas = nullptr;
    QLineEdit *m_txtNombre = nullptr, *m_txtEntidad = nullptr, *m_txtObserv = nullptr;
    QWidget *m_fraPrevia = nullptr;
    QScrollArea *m_area = nullptr;
    QLabel *m_pagina = nullptr;
    QSpinBox *m_numPagina = nullptr;
};
