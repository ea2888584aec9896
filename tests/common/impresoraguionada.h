#pragma once

// The printer dialog answered by the test while the object lives, and a
// printer installed; the program's own dialog is back at the end. Header only: it needs the
// windows library the window tests link.

#include "core/listados_ventanas.h"
#include "platform/impresora.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <optional>

// Each request is counted in dialogos. With acepta the dialog is accepted
// and the printer writes a PDF file to pdf (when named), in the orientation
// the user picked (when set); otherwise it is cancelled.
class ImpresoraGuionada
{
public:
    // Accepted into pdf; with no file, cancelled.
    explicit ImpresoraGuionada(const QString &archivoPdf = QString()) : pdf(archivoPdf), acepta(!archivoPdf.isEmpty())
    {
        // The scripted dialog is the printer the program finds installed.
        Impresora::FijaHayInstaladas(true);
        FijaDialogoImpresora([this](QPrinter *p) {
            ++dialogos;
            if (!pdf.isEmpty()) {
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(pdf);
            }
            if (orientacion)
                p->setPageOrientation(*orientacion);
            return acepta;
        });
    }
    ~ImpresoraGuionada()
    {
        FijaDialogoImpresora({});
        Impresora::FijaHayInstaladas({});
    }
    ImpresoraGuionada(const ImpresoraGuionada &) = delete;
    ImpresoraGuionada &operator=(const ImpresoraGuionada &) = delete;

    // The next answers: accepted into archivoPdf, or cancelled with "".
    void Responde(const QString &archivoPdf)
    {
        pdf = archivoPdf;
        acepta = !archivoPdf.isEmpty();
    }

    QString pdf;
    bool acepta = false;
    std::optional<QPageLayout::Orientation> orientacion;
    int dialogos = 0;
};
