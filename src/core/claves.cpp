#include "claves.h"

#include "bdparcelas.h"
#include "registroventanas.h"
#include "versionbd.h"

#include "platform/bdatos.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kPrefijo = QStringLiteral("pbkdf2$");
constexpr int kIteraciones = 100000;
constexpr int kLargoClave = 32;

QByteArray deriva(const QString &clave, const QByteArray &sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal, iteraciones,
                                              kLargoClave);
}

// The parts of a stored hash "pbkdf2$<iteraciones>$<sal>$<clave>"; false when
// the text is not one.
bool partes(const QString &almacenada, int &iteraciones, QByteArray &sal, QByteArray &clave)
{
    if (!almacenada.startsWith(kPrefijo))
        return false;
    const QStringList p = almacenada.mid(kPrefijo.size()).split(QLatin1Char('$'));
    if (p.size() != 3)
        return false;
    bool ok = false;
    iteraciones = p[0].toInt(&ok);
    if (!ok || iteraciones <= 0)
        return false;
    const auto s = QByteArray::fromBase64Encoding(p[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto c = QByteArray::fromBase64Encoding(p[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!s || !c || s.decoded.isEmpty() || c.decoded.size() != kLargoClave)
        return false;
    sal = s.decoded;
    clave = c.decoded;
    return true;
}


// Constant-time comparison of two byte strings.
bool iguales(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char dif = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        dif |= static_cast<unsigned char>(a[i] ^ b[i]);
    return dif == 0;
}

// A password still kept in the clear in the open parcel database is stored
// hashed once it was given right. Only the file it was read from is
// written, and only while it still holds that very text; a file that
// cannot be written keeps it as it is.
void cifraClaveEnClaro(const QString &clara, const QString &tipo)
{
    const bool listas = tipo == QLatin1String("Clave2");
    if (EsClaveCifrada(clara) || Globales::RutaClaves.isEmpty()
        || clara != (listas ? Globales::ClaveListasAct : Globales::ClaveBDAct))
        return;
    BDatos bd;
    if (bd.AbrirGrupo(Globales::RutaClaves, false) != 1)
        return;
    if (!bd.SoloLectura() && LeeCampoVersion(bd, listas ? QStringLiteral("CLAVE2") : QStringLiteral("CLAVE")) == clara)
        GuardaClaveUsuario(bd, tipo, clara);
    bd.Cerrar();
}

} // namespace

bool EsClaveCifrada(const QString &Almacenada)
{
    int it = 0;
    QByteArray s, c;
    return partes(Almacenada, it, s, c);
}

QString CifraClave(const QString &Clave)
{
    if (Clave.isEmpty())
        return QString();
    QByteArray sal(16, '\0');
    for (char &c : sal)
        c = char(QRandomGenerator::system()->bounded(256));
    return kPrefijo + QString::number(kIteraciones) + QLatin1Char('$') + QString::fromLatin1(sal.toBase64())
        + QLatin1Char('$') + QString::fromLatin1(deriva(Clave, sal, kIteraciones).toBase64());
}

bool ClaveCoincide(const QString &Entrada, const QString &Almacenada)
{
    if (Almacenada.isEmpty())
        return false;
    int it = 0;
    QByteArray sal, clave;
    if (partes(Almacenada, it, sal, clave))
        return iguales(deriva(Entrada, sal, it), clave);
    // A password stored before hashing: compared exactly, case counting.
    return Entrada == Almacenada;
}

bool CompruebaClaveUsuario(const QString &ClaveAlmacenada, const QString &TipoClave, bool &ClaveDada)
{
    if (ClaveAlmacenada.isEmpty() || ClaveDada)
        return true;
    if (Ventanas().Clave.Vacia())
        return false;
    const QString almacenada = ClaveAlmacenada;  // may be the global rewritten below
    const QString r = Ventanas().Clave(QStringLiteral("SOLICITAR"), TipoClave, almacenada);
    if (r == almacenada) {
        ClaveDada = true;
        cifraClaveEnClaro(almacenada, TipoClave);
        return true;
    }
    return false;
}

bool GuardaClaveUsuario(BDatos &BD, const QString &TipoClave, const QString &ClaveNueva)
{
    const bool listas = TipoClave == QLatin1String("Clave2");
    const QString cifrada = CifraClave(ClaveNueva);
    if (!EscribeCampoVersion(BD, listas ? QStringLiteral("CLAVE2") : QStringLiteral("CLAVE"), cifrada))
        return false;
    (listas ? Globales::ClaveListasAct : Globales::ClaveBDAct) = cifrada;
    return true;
}
