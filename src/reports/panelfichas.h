#pragma once

#include "reports/fichamuestreo.h"

#include <QGroupBox>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class BDatos;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

// The card printing that the parcel selection window hosts in its print
// mode: the period, the kind of card, the observer's texts, a preview page
// by page (its own widget, placed by the host) and the printing of the
// sampling field cards of the parcels the host has selected.
class PanelFichas : public QGroupBox
{
    Q_OBJECT
public:
    explicit PanelFichas(QWidget *parent = nullptr);
    ~PanelFichas() override;

    BDatos *BDie = nullptr;

    // Anio the campaign (1111 the average one), Tabla "FICHA" or "FICHA_R".
    // Parcelas gives the selected parcels in list order; Lista is the
    // selected list (its current entry is the highlighted parcel) and
    // Etiqueta its caption, shown red while no parcel is selected is told.
    // Sets the period to the campaign's first seven days.
    void Inicia(short Anio, const QString &Tabla, std::function<QList<ParcelaFicha>()> Parcelas,
                QListWidget *Lista, QLabel *Etiqueta);

    // The preview: page stepper, close button and page; hidden until
    // "Vista Previa".
    QWidget *Previa() const { return m_fraPrevia; }
    // The pages of the last preview (each its own image).
    const QList<QImage> &PaginasPrevias() const { return m_previas; }

    QDateEdit *DTP1(int indice) const { return m_dtp[indice - 1]; }
    QPushButton *cmdCampania() const { return m_cmdCampania; }
    QRadioButton *optUltima() const { return m_optUltima; }
    QRadioButton *optTodas() const { return m_optTodas; }
    QPushButton *cdmPreview() const { return m_cdmPreview; }
    QPushButton *cmdImprimir() const { return m_cmdImprimir; }
    QPushButton *cmdCerrar() const { return m_cmdCerrar; }

private:
    void iniciaPeriodo();
    void validaPeriodo(int indice);
    void campaniaPorDefecto();
    // The pages of the chosen card; false (the user told) when none can be made.
    bool paginas(bool previa, const QList<ParcelaFicha> &parcelas, QList<PaginaFicha> &r);
    TextosFicha textos() const;
    void vistaPrevia();
    void imprimir();
    void muestraPagina();
    void cierraPrevia();

    short m_anio = 0, m_anioFicha = 0;
    QString m_tabla;
    std::function<QList<ParcelaFicha>()> m_parcelas;
    DisenoFicha m_diseno;
    QString m_diaMes[2];
    int m_diaJes[2] = {};
    QList<QImage> m_previas;

    QListWidget *m_lstSelecc = nullptr;
    QLabel *m_etiqueta = nullptr;
    QDateEdit *m_dtp[2] = {};
    QPushButton *m_cmdCampania = nullptr, *m_cdmPreview = nullptr, *m_cmdImprimir = nullptr, *m_cmdCerrar = nullptr;
    QRadioButton *m_optUltima = nullptr, *m_optTodas = nullptr;
    QLineEdit *m_txtNombre = nullptr, *m_txtEntidad = nullptr, *m_txtObserv = nullptr;
    QLabel *m_lblObserv = nullptr;
    QWidget *m_fraPrevia = nullptr;
    QScrollArea *m_area = nullptr;
    QLabel *m_pagina = nullptr;
    QSpinBox *m_numPagina = nullptr;
};
