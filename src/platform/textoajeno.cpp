#include "textoajeno.h"

#include "windows1252.h"

#include <QStringDecoder>

QString TextoAjeno::Decodifica(QByteArrayView bytes)
{
    static constexpr char kMarca[] = "\xEF\xBB\xBF";
    const bool marca = bytes.startsWith(QByteArrayView(kMarca, 3));
    if (marca)
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    // A mark followed by a stray byte is still a UTF-8 file: the byte reads
    // as the replacement character, as every editor shows it.
    return marca ? texto : Windows1252::Decodifica(bytes);
}
