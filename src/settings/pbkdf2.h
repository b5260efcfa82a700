#pragma once

#include <QByteArray>

// PBKDF2 with HMAC-SHA256 (RFC 8018), OpenSSL's: several times faster than a loop over Qt's
// HMAC, so the same wait at the prompt buys many more iterations. Empty on bad arguments.
QByteArray pbkdf2HmacSha256(const QByteArray &password, const QByteArray &salt, int iterations,
                            int keyLength);
