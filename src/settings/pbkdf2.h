#pragma once

#include <QByteArray>

// PBKDF2 with HMAC-SHA256 (RFC 8018). The core links QtCore only, so QtNetwork's
// QPasswordDigestor is out of reach; QMessageAuthenticationCode gives the HMAC.
QByteArray pbkdf2HmacSha256(const QByteArray &password, const QByteArray &salt, int iterations,
                            int keyLength);
