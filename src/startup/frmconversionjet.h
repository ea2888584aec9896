#pragma once

#include "core/progreso_ventanas.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// " Conversión de base de datos": a Jet file read into a new database of the
// program's own format, with its progress and a stop button.
class frmConversionJet : public QDialog
{
    Q_OBJECT
public:
    explicit frmConversionJet(QWidget *padre = nullptr);

    // Shows the window while RutaJet is read into Destino. 1 converted; 0
    // refused (after the reason's message) or stopped by the user, and then
    // Destino does not exist.
    static short Mostrar(const QString &RutaJet, const QString &Destino);

    // Controls, for tests.
    QProgressBar *Barra() const { return m_barra; }
    QPushButton *BotonCancelar() const { return m_cancelar; }
    QLabel *Texto() const { return m_texto; }

protected:
    void reject() override;

private:
    short convierte(const QString &rutaJet, const QString &destino);

    QLabel *m_texto = nullptr;
    QProgressBar *m_barra = nullptr;
    QPushButton *m_cancelar = nullptr;
    ProgresoVentana m_avance;
};
