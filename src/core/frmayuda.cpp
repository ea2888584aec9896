/*
 * Shows local HTML help pages in a single top-level window with its own navigation buttons.
 * Muestra creates the window when none exists, hands it the start page and the page to display,
 * and brings it to the front; from then on signals of the text browser keep the back and forward
 * buttons and the title up to date.
 */
#include "frmayuda.h"

#include "platform/aplicacion.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// QPointer turns null by itself when the window is destroyed, so a later Muestra builds a new one
// instead of using a dangling pointer.
QPointer<frmAyuda> g_ayuda;
} // namespace

frmAyuda::frmAyuda()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Parvel"));
    setAttribute(Qt::WA_DeleteOnClose);
    TerminaAlCerrarUltima(this);
    m_pagina = new QTextBrowser(this);
    m_pagina->setOpenLinks(true);
    // Links between help pages open in place; external ones are not passed to the system browser.
    m_pagina->setOpenExternalLinks(false);
    m_inicio = new QPushButton(QStringLiteral("&Contenido"), this);
    m_atras = new QPushButton(QStringLiteral("< &Atrás"), this);
    m_adelante = new QPushButton(QStringLiteral("A&delante >"), this);
    m_cerrar = new QPushButton(QStringLiteral("Ce&rrar"), this);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {m_inicio, m_atras, m_adelante})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(m_cerrar);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(m_pagina);
    // There is no history yet; the browser's signals below switch these two on and off.
    m_atras->setEnabled(false);
    m_adelante->setEnabled(false);
    connect(m_pagina, &QTextBrowser::backwardAvailable, m_atras, &QPushButton::setEnabled);
    connect(m_pagina, &QTextBrowser::forwardAvailable, m_adelante, &QPushButton::setEnabled);
    connect(m_atras, &QPushButton::clicked, m_pagina, &QTextBrowser::backward);
    connect(m_adelante, &QPushButton::clicked, m_pagina, &QTextBrowser::forward);
    // m_primera is read at the click, so the button follows the Inicio of the latest Muestra call.
    connect(m_inicio, &QPushButton::clicked, this, [this] { m_pagina->setSource(QUrl::fromLocalFile(m_primera)); });
    connect(m_cerrar, &QPushButton::clicked, this, &QWidget::close);
    // The page's own title names the window's topic.
    connect(m_pagina, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulo = m_pagina->documentTitle();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ayuda de Parvel")
                                        : QStringLiteral("Ayuda de Parvel - ") + titulo);
    });
    resize(640, 480);
    // Keeps the 640 by 480 window within a smaller screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        resize(size().boundedTo(s->availableSize()));
}

frmAyuda *frmAyuda::Instancia()
{
    return g_ayuda;
}

void frmAyuda::Muestra(const QString &Pagina, const QString &Inicio)
{
    if (!g_ayuda)
        g_ayuda = new frmAyuda;
    g_ayuda->m_primera = Inicio;
    g_ayuda->m_inicio->setEnabled(!Inicio.isEmpty());
    g_ayuda->m_pagina->setSource(QUrl::fromLocalFile(Pagina));
    g_ayuda->show();
    g_ayuda->raise();
    g_ayuda->activateWindow();
}
