#pragma once

#include "core/progreso_ventanas.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// " Preparación de la base de datos": shown while the start builds the
// indexes a database lacks, from the first index reported until the window
// is destroyed. Nothing shows when no index is built.
class frmIndicesBD : public QDialog, public Progreso
{
    Q_OBJECT
public:
    explicit frmIndicesBD(QWidget *padre = nullptr);

    bool Avanza(qint64 hecho = 0, qint64 total = 0) override;

    QProgressBar *Barra() const { return m_barra; }
    QLabel *Texto() const { return m_texto; }

protected:
    // The work cannot stop half-way: the window does not close.
    void reject() override {}

private:
    QLabel *m_texto = nullptr;
    QProgressBar *m_barra = nullptr;
    ProgresoVentana m_avance;
};
