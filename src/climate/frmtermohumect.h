#pragma once

#include "ficherotermo.h"

#include <QDialog>
#include <QIcon>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The thermo-hygrograph window: loads a logger file, lists its readings and
// dates and marks where the temperature and humidity conditions held. It
// works on files alone and keeps only the last folder used.
class frmTermoHumect : public QDialog
{
    Q_OBJECT
public:
    explicit frmTermoHumect(QWidget *padre = nullptr);

    // Modal, maximised.
    void Mostrar();

    // The open command: chooses, recognises and reads a file, then analyses
    // it. A cancelled dialog ends it with nothing changed.
    void AbreFichero();
    // The analysis command ("Analizar").
    void Analiza();

    QLineEdit *txtFichero() const { return m_txtFichero; }
    QToolButton *cmdAbreFichero() const { return m_cmdAbreFichero; }
    QLineEdit *txtParam(int i) const { return m_txtParam[size_t(i - 1)]; }
    QToolButton *cmdAnaliza() const { return m_cmdAnaliza; }
    QPushButton *cmDefValues() const { return m_cmDefValues; }
    QPushButton *cmdExportExcel(int i) const { return m_cmdExportExcel[size_t(i - 1)]; }
    QTreeWidget *lvwLecturas() const { return m_lvwLecturas; }
    QTreeWidget *lvwDias() const { return m_lvwDias; }
    QPushButton *cmdSalir() const { return m_cmdSalir; }

    // The picture of a level (1 to 3): a warning triangle, green, amber or
    // red.
    static QIcon IconoNivel(int nivel);

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void construyeUmbrales();
    void llenaListas();

    QFrame *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLineEdit *m_txtFichero = nullptr;
    QToolButton *m_cmdAbreFichero = nullptr;
    std::array<QLineEdit *, 3> m_txtParam{};
    QToolButton *m_cmdAnaliza = nullptr;
    QPushButton *m_cmDefValues = nullptr;
    std::array<QPushButton *, 2> m_cmdExportExcel{};
    QTreeWidget *m_lvwLecturas = nullptr;
    QTreeWidget *m_lvwDias = nullptr;
    QFrame *m_fraLeyenda = nullptr;
    QPushButton *m_cmdSalir = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    FicheroTermo m_fichero;
};
