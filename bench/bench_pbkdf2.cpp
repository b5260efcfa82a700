// Time per stored-secret hash: the loop over Qt's HMAC the console used before against
// OpenSSL's PBKDF2 it uses now, at the same iteration count, then OpenSSL at today's count.
// "bench_pbkdf2 [ROUNDS]" (default 3): the best of ROUNDS for each figure.
#include "settings/passwordhash.h"
#include "settings/pbkdf2.h"

#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// The implementation before OpenSSL's, kept here as the reference of the figures.
QByteArray qtLoopPbkdf2(const QByteArray &password, const QByteArray &salt, int iterations,
                        int keyLength) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray out;
    for (quint32 block = 1; out.size() < keyLength; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out += t;
    }
    out.truncate(keyLength);
    return out;
}

double bestSeconds(int rounds, const std::function<QByteArray()> &hash, QByteArray *key) {
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        *key = hash();
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[]) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTextStream out(stdout);
    const QByteArray password = "482";
    const QByteArray salt = "0123456789abcdef";
    const int before = 200'000;
    QByteArray a;
    QByteArray b;
    QByteArray c;
    const double qtLoop = bestSeconds(
        rounds, [&] { return qtLoopPbkdf2(password, salt, before, 32); }, &a);
    const double openssl = bestSeconds(
        rounds, [&] { return pbkdf2HmacSha256(password, salt, before, 32); }, &b);
    const double today = bestSeconds(
        rounds, [&] { return pbkdf2HmacSha256(password, salt, PasswordHashIterations, 32); }, &c);
    if (a != b) {
        out << "the two implementations disagree\n";
        return 1;
    }
    out << QString::asprintf("%d iterations: Qt HMAC loop %.3f s, OpenSSL %.3f s (%.1fx)\n", before,
                             qtLoop, openssl, qtLoop / openssl);
    out << QString::asprintf("%d iterations (new hashes): OpenSSL %.3f s\n", PasswordHashIterations,
                             today);
    return 0;
}
