/*
 * Keeps the numbered list of plans of each notebook in D_PLANOS and prints each plan's picture on
 * a page of its own, inside the sheet frame. ImprimePlanosCE reads the list, loads a picture with
 * LeeImagenPlano, gets its physical size from TamanoTwips and its place in the frame from
 * AreaPlanoCE, and then paints it. Pages and titles go by position in the list, which matches
 * NORDEN while the numbers run from 1 without gaps; EliminaPlano restores that after a deletion.
 */
#include "planosce.h"

#include "marcoce.h"

#include "core/apariencia.h"
#include "core/lienzo.h"
#include "core/numeros.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "platform/transaccion.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>


namespace {

// The ascending order matters to both users: it gives the page order in LeePlanos and lets
// EliminaPlano renumber by counting.
const QString kSelect = QStringLiteral("SELECT * FROM D_PLANOS WHERE CODIGO = ? ORDER BY NORDEN ASC ");

} // namespace

QList<PlanoCE> LeePlanos(BDatos &BD, const QString &Cuaderno)
{
    QList<PlanoCE> r;
    // A database error is not caught here and reaches the caller; ImprimePlanosCE turns it into a
    // result of 0.
    for (Recordset rs = BD.AbreStatic(kSelect, {Cuaderno}); !rs.Eof(); rs.MoveNext())
        r.append({short(rs.Field(QStringLiteral("NORDEN")).toInt()), rs.Text(QStringLiteral("DESCPLANO")),
                  rs.Text(QStringLiteral("PLANOPATH"))});
    return r;
}

void GuardaPlano(BDatos &BD, const QString &Modo, const QString &Cuaderno, short Numero, const QString &Descripcion,
                 const QString &Ruta)
{
    Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_PLANOS WHERE CODIGO = ? AND NORDEN = ? "),
                                  {Cuaderno, int(Numero)});
    // Any mode that begins with "Edita" changes the row found by the query; every other mode adds
    // one. CODIGO is set only for a new row, since an edited one was selected by it.
    if (Modo.left(5) == QLatin1String("Edita")) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField(QStringLiteral("CODIGO"), Cuaderno);
    }
    rs.SetField(QStringLiteral("NORDEN"), int(Numero));
    rs.SetField(QStringLiteral("DESCPLANO"), Descripcion.isEmpty() ? QStringLiteral("-") : Descripcion);
    rs.SetField(QStringLiteral("PLANOPATH"), Ruta);
    rs.Update();
}

void EliminaPlano(BDatos &BD, const QString &Cuaderno, short Numero)
{
    // Renumbering half done would leave a gap that the next new plan meets.
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM D_PLANOS WHERE CODIGO = ? AND NORDEN = ? "), {Cuaderno, int(Numero)});
        Recordset rs = BD.AbreDynamic(kSelect, {Cuaderno});
        // With 2 deleted from 1, 2, 3, 4, the row numbered 1 is skipped, 3 becomes 2 and 4 becomes
        // 3. Going upwards, each row moves to a number that is already free.
        for (int k = 1; !rs.Eof(); rs.MoveNext(), ++k) {
            if (rs.Field(QStringLiteral("NORDEN")).toInt() == k)
                continue;
            rs.Edit();
            rs.SetField(QStringLiteral("NORDEN"), k);
            rs.Update();
        }
    });
}

bool LeeImagenPlano(const QString &Ruta, QImage &Imagen, QString &Error, bool *NoExiste, const QSize &Maximo)
{
    // The outputs start as "not found" with a null picture, so the early returns need set nothing.
    // Imagen is filled only on success.
    Imagen = QImage();
    if (NoExiste)
        *NoExiste = true;
    Error = QStringLiteral("Fichero de plano no encontrado");
    // A path only names a file of the disk: no resource of the program.
    if (Ruta.isEmpty() || Ruta.startsWith(QLatin1Char(':')))
        return false;
    // The path is tried as written first, because a backslash can be part of a file name on some
    // systems; only then are backslashes read as separators.
    QFileInfo fi(Ruta);
    if (!fi.isFile())
        fi.setFile(QString(Ruta).replace(u'\\', u'/'));
    // A relative path is refused, as the file it names would depend on the working directory.
    if (!fi.isAbsolute() || !fi.isFile())
        return false;
    // From here on the file exists, so a failure means it cannot be read; ImprimePlanosCE shows a
    // message only in that case.
    if (NoExiste)
        *NoExiste = false;
    QFile fichero(fi.absoluteFilePath());
    if (!fichero.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("No se puede leer el fichero ") + fi.absoluteFilePath();
        return false;
    }
    // The reader decides by the content, not by the name.
    QImageReader lector(&fichero);
    lector.setDecideFormatFromContent(true);
    const QSize tam = lector.size();
    // Scaling while reading avoids holding the full picture. With a Maximo of 1000 x 1000, 4000 x
    // 2000 becomes 1000 x 500; a 5000 x 1 strip would shrink to height 0, so each side is kept at
    // 1 or more. A picture that already fits is not enlarged.
    if (Maximo.isValid() && tam.isValid() && (tam.width() > Maximo.width() || tam.height() > Maximo.height()))
        lector.setScaledSize(tam.scaled(Maximo, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage leida = lector.read();
    if (leida.isNull() || leida.width() <= 0 || leida.height() <= 0) {
        // Qt refuses a picture past its memory limit: say so, not that it is unreadable.
        const qint64 limite = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        // Estimated at 4 bytes a pixel, in 64 bits so the product does not overflow. With a limit
        // of 256 MB, 10000 x 8000 needs 320,000,000 bytes against 268,435,456 and gets this
        // message. A limit of 0 means none.
        if (tam.isValid() && limite > 0 && qint64(tam.width()) * tam.height() * 4 > limite)
            Error = QStringLiteral("El fichero ") + fi.absoluteFilePath()
                + QStringLiteral(" es una imagen demasiado grande para leerla (%1 x %2 puntos)")
                      .arg(tam.width())
                      .arg(tam.height());
        else
            Error = QStringLiteral("El fichero ") + fi.absoluteFilePath()
                + QStringLiteral(" no es una imagen (bmp, dib, jpg o gif) que se pueda leer");
        return false;
    }
    Imagen = leida;
    Error.clear();
    return true;
}

QSizeF TamanoTwips(const QImage &Imagen)
{
    // A twip is 1/1440 inch: 800 pixels at 96 per inch give 12000. The minimum of 1 prevents a
    // division by zero when a very low density rounds to 0. Each axis uses its own density, so
    // pixels that are not square keep their proportions.
    auto twips = [](int pixeles, int puntosPorMetro) {
        // Whole dots per inch: the default 3780 dots per metre is 96.
        const double ppp = puntosPorMetro > 0 ? std::max(1.0, double(EnteroPar(puntosPorMetro * 0.0254))) : 96.0;
        return double(EnteroPar(pixeles * 1440.0 / ppp));
    };
    return {twips(Imagen.width(), Imagen.dotsPerMeterX()), twips(Imagen.height(), Imagen.dotsPerMeterY())};
}

// Foto is in twips and the frame in millimetres. The frame is placed at (0, 0), so the caller adds
// its own margins to the result. A side that rounds to 0 or less gives an empty rectangle.
QRectF AreaPlanoCE(const QSizeF &Foto, double Ancho, double Alto)
{
    const QSize foto(int(EnteroPar(Foto.width())), int(EnteroPar(Foto.height())));
    const auto a = short(EnteroPar(Ancho)), b = short(EnteroPar(Alto));
    if (a <= 0 || b <= 0)
        return {};
    return QRectF(RectanguloAjustado(foto, QPoint(0, 0), a, b));
}

// "Imp" goes through every plan, "Prev" handles only plan Pagina and stops there. The result is
// the last position reached, 0 after a database error and -1 without plans. It is not a count of
// pages: three plans with the second unreadable print two pages, titled 1 and 3, and return 3.
short ImprimePlanosCE(BDatos &BD, const QString &Modo, Lienzo &Salida, short Pagina, const QString &Cuaderno,
                      const QString &Titulo, float X, float Y, float W, float H, QString &TextoPagina,
                      short &Planos, const std::function<void()> &EmpiezaPagina)
{
    const bool imp = Modo == QLatin1String("Imp");
    const bool prev = Modo == QLatin1String("Prev");
    QList<PlanoCE> planos;
    Planos = 0;
    try {
        planos = LeePlanos(BD, Cuaderno);
    } catch (const ErrorBD &e) {
        if (prev)
            Mensajes::MsgBox(e.Description());
        return 0;
    }
    if (planos.isEmpty()) {
        if (prev)
            Mensajes::MsgBox(QStringLiteral("No hay planos asociados al cuaderno"), Mensajes::vbInformation);
        return -1;
    }
    const auto n = planos.size();
    Planos = short(n);
    if (prev)
        TextoPagina = QStringLiteral("Pag. ") + QString::number(Pagina) + QLatin1Char('/') + QString::number(n);
    short ultimo = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        ultimo = short(i);
        const bool esta = prev && i == Pagina;
        if (!imp && !esta)
            continue;
        // The preview begins its page before the picture is read, so a failed plan leaves an empty
        // page; printing waits until the picture is loaded, so that no blank sheet comes out.
        if (esta)
            EmpiezaPagina();
        Salida.SetScaleMode(Lienzo::Milimetros);
        const PlanoCE &plano = planos.at(i - 1);
        QImage imagen;
        QString error;
        bool noExiste = true;
        // A plan without a readable picture has no page.
        if (!plano.PLANOPATH.isEmpty() && LeeImagenPlano(plano.PLANOPATH, imagen, error, &noExiste)) {
            if (imp)
                EmpiezaPagina();
            // DibujaMarcoFichaCE takes the top margin by reference and may change it, so it gets a
            // copy and the picture is placed from the original Y.
            float y = Y;
            DibujaMarcoFichaCE(Modo, Salida, QStringLiteral("PLANOS"), QString(), Cuaderno,
                               Titulo + QStringLiteral(" - ") + QString::number(i), X, y, W, H, 0, 10, 0, 1, false);
            const QRectF area = AreaPlanoCE(TamanoTwips(imagen), W, H);
            Salida.PintaImagen(imagen, X + area.x(), Y + area.y(), area.width(), area.height());
        } else if (esta && !noExiste) {
            // Only the preview reports an unreadable file. A missing file or an empty path is
            // passed over without a message, and printing goes on to the next plan.
            Mensajes::MsgBox(error, Mensajes::vbExclamation);
        }
        if (esta)
            break;
    }
    return ultimo;
}
