/*
 * Hashes and checks passwords using libsodium's crypto_pwhash string format, and initialises the
 * library once before first use. hash returns the encoded text that verify later checks. verify
 * refuses stored text without the Argon2id prefix before calling the library.
 */
#include "passwordhash.h"

#include "lterror.h"

#include <sodium.h>

namespace {

void ensureSodium()
{
    // The static runs sodium_init once; a failure is remembered, and every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw LtError(QStringLiteral("密码模块初始化失败。"));
}

} // namespace

namespace PasswordHash {

QString hash(const QString &secret)
{
    ensureSodium();
    const QByteArray utf8 = secret.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string that carries the algorithm,
    // parameters and salt, so this text alone is enough for verify.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw LtError(QStringLiteral("内存不足，无法保存密码。"));
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &secret)
{
    ensureSodium();
    // A stored value in any other form, such as plain text, never matches.
    if (!isHash(stored))
        return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = secret.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), utf8.size()) == 0;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

} // namespace PasswordHash
