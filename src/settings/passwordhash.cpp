/*
 * Creates and checks salted PBKDF2-HMAC-SHA256 hashes stored as four '$'-separated fields. Every
 * public check goes through parse. A text is no hash at all if it has a wrong scheme, an iteration
 * count outside 1 to kMaxIterations, bad base64, an empty salt, or a key that is not 32 bytes.
 */
#include "settings/passwordhash.h"

#include "settings/pbkdf2.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A settings file is outside input: bound the work a forged iteration count can ask for.
constexpr int kMaxIterations = 10'000'000;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString &stored, ParsedHash &out) {
    // Example: "pbkdf2-sha256$1000$<salt>$<key>" splits into scheme, count, salt and key; a fifth
    // field is rejected.
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    // ORs every byte difference over the whole length, so the time taken does not depend on where
    // the first mismatch lies; only the length check returns early.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

bool isPasswordHash(const QString &stored) {
    ParsedHash parsed;
    return parse(stored, parsed);
}

bool isWeakerPasswordHash(const QString &stored) {
    ParsedHash parsed;
    return parse(stored, parsed) && parsed.iterations < PasswordHashIterations;
}

QString hashPassword(const QString &password, int iterations) {
    if (iterations < 1)
        return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Four 32-bit draws fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const QByteArray key = pbkdf2HmacSha256(password.toUtf8(), salt, iterations, kKeyBytes);
    return kScheme + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(key.toBase64());
}

bool verifyPasswordHash(const QString &stored, const QString &password) {
    if (password.isEmpty())
        return false;
    ParsedHash parsed;
    if (!parse(stored, parsed))
        return false;
    const QByteArray key =
        pbkdf2HmacSha256(password.toUtf8(), parsed.salt, parsed.iterations, kKeyBytes);
    // An empty derived key counts as a failed check and is not compared.
    return !key.isEmpty() && equalInConstantTime(key, parsed.key);
}
