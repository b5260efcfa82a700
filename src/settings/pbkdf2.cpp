/*
 * Derives a key with OpenSSL's PBKDF2 using HMAC-SHA256, written into a buffer of the requested
 * length.
 */
#include "settings/pbkdf2.h"

#include <openssl/evp.h>

QByteArray pbkdf2HmacSha256(const QByteArray &password, const QByteArray &salt, int iterations,
                            int keyLength) {
    // Non-positive counts return an empty key without calling OpenSSL.
    if (iterations < 1 || keyLength < 1)
        return {};
    QByteArray key(keyLength, Qt::Uninitialized);
    // Any result other than 1 is a failure and yields an empty key, not a partly filled one.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return {};
    return key;
}
