#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The help window: the program's HTML help pages, read offline, with the
// buttons to go back, forward and to the first page of the help shown. One
// window serves every help call; each call shows it at its page.
class frmAyuda : public QWidget
{
    Q_OBJECT
public:
    // Shows the help window (made on the first call) at Pagina, with Inicio
    // the first page of its help (files of PaginaAyuda).
    static void Muestra(const QString &Pagina, const QString &Inicio);
    // The window, nullptr before the first call.
    static frmAyuda *Instancia();

    QTextBrowser *txtPagina() const { return m_pagina; }
    QPushButton *cmdInicio() const { return m_inicio; }
    QPushButton *cmdAtras() const { return m_atras; }
    QPushButton *cmdAdelante() const { return m_adelante; }
    QPushButton *cmdCerrar() const { return m_cerrar; }

private:
    frmAyuda();

    QTextBrowser *m_pagina;
    QPushButton *m_inicio, *m_atras, *m_adelante, *m_cerrar;
    QString m_primera;
};
