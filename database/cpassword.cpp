#include "database/cpassword.h"

#include <atomic>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QLatin1String prefix("P1$");

std::atomic<quint64> derived{0};

QByteArray derive(const QString &password, const QByteArray &salt)
{
    ++derived;
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(CPassword::KeyBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                                     CPassword::Iterations, EVP_sha256(), key.size(),
                                     reinterpret_cast<unsigned char *>(key.data()));
    return ok == 1 ? key : QByteArray();
}

QByteArray encode(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

// Strict decoding of a 22-character field into 16 bytes: only the standard
// alphabet, and the unused low bits of the last character must be zero, so
// exactly one text stands for each byte string.
bool decode(const QString &text, QByteArray &out)
{
    if (text.size() != 22)
        return false;
    const QByteArray latin = text.toLatin1();
    if (QString::fromLatin1(latin) != text)
        return false;
    const QByteArray::FromBase64Result r =
        QByteArray::fromBase64Encoding(latin + "==", QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != 16 || encode(r.decoded) != latin)
        return false;
    out = r.decoded;
    return true;
}

} // namespace

QString CPassword::hash(const QString &password)
{
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size()) != 1)
        return QString();
    return hashWithSalt(password, salt);
}

QString CPassword::hashWithSalt(const QString &password, const QByteArray &salt)
{
    if (salt.size() != SaltBytes)
        return QString();
    const QByteArray key = derive(password, salt);
    if (key.isEmpty())
        return QString();
    return prefix + QString::fromLatin1(encode(salt)) + QLatin1Char('$') + QString::fromLatin1(encode(key));
}

bool CPassword::isStoredForm(const QString &stored)
{
    return stored.size() == StoredLength && stored.startsWith(prefix);
}

bool CPassword::check(const QString &password, const QString &stored)
{
    // Nothing typed lets nobody in, not even an account whose old clear-text
    // password is empty.
    if (password.isEmpty())
        return false;
    if (!isStoredForm(stored))
        return stored == password;
    // "P1$" + 22 + "$" + 22
    if (stored.at(25) != QLatin1Char('$'))
        return false;
    QByteArray salt, key;
    if (!decode(stored.mid(3, 22), salt) || !decode(stored.mid(26, 22), key))
        return false;
    const QByteArray typed = derive(password, salt);
    return typed.size() == key.size() && CRYPTO_memcmp(typed.constData(), key.constData(), key.size()) == 0;
}

void CPassword::checkNothing(const QString &password)
{
    // A fixed salt: the key is thrown away, only its cost counts.
    derive(password, QByteArray(SaltBytes, '\x5a'));
}

quint64 CPassword::derivations()
{
    return derived;
}
