#pragma once

#include "graph/ficherosgrafica.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>

#include <array>

class QAction;
class QLineEdit;
class QPrinter;
class QSlider;
class HojaPrevia;

// The print layout window: places a chart on the printed page (margins and
// size in millimetres, orientation, centring, quality) over a scaled
// preview of the sheet, and keeps the layout in the settings and in print
// settings files. It prints nothing: Presenta hands back the layout.
class frmPreImp : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreImp(QWidget *parent = nullptr);
    ~frmPreImp() override;

    // Shows the window modally with the remembered layout. On 1 (accepted)
    // the four measures are written back in printer twips; on 0 they are
    // left as they were.
    short Presenta(const QString &Origen, const QImage &Imagen, short &MargenX, short &MargenY, short &AltoG,
                   short &AnchoG, float AltoCab);

    // What the window shows, for its checks.
    const FicheroImpresion &Medidas() const { return m_med; }
    QSizeF AreaImprimibleMm() const { return m_imprimibleMm; }
    QSizeF PapelMm() const { return m_papelMm; }

protected:
    void done(int r) override;

private:
    void construye();
    bool midePagina();
    void actualiza();
    void dibujaHoja();
    void situaGrafica();
    void cambiaCentrado(short modo);
    void marcaCentrado(short modo, bool activo);
    void aplicaCentrado();
    void orientacion(short o);
    void configuraImpresora();
    void calidad(int n);
    void imprimir();
    void abrir();
    void guardar();
    void guardaCarpeta(const QString &ruta);
    void margenCambiado(int i);
    void tamanoCambiado(int i);
    void muestraMedidas();
    QPrinter *impresora() const;

    FicheroImpresion m_med;
    short m_orientacion = 1;
    bool m_muestraImagen = true;
    QImage m_imagen;
    QString m_carpeta;
    QString m_ultimoFichero;
    QSizeF m_imprimibleMm;
    QSizeF m_papelMm;
    double m_twipsMmX = 1440.0 / 25.4;
    double m_twipsMmY = 1440.0 / 25.4;
    bool m_rellenando = false;

    HojaPrevia *m_hoja = nullptr;
    std::array<QSlider *, 2> m_sldMrg{};
    std::array<QLineEdit *, 2> m_txtMrg{};
    std::array<QLineEdit *, 2> m_txtXYGraf{};
    std::array<QAction *, 3> m_mnuCent{};
    std::array<QAction *, 3> m_btnCent{};
    QAction *m_papelV = nullptr;
    QAction *m_papelH = nullptr;
};
