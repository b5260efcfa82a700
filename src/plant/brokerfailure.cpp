/*
 * Maps the ways a broker connection can fail onto BrokerFailure values and words them in English.
 * connackFailure takes the MQTT CONNACK return code, systemFailure takes an errno value, and
 * tlsFailure takes the TLS library's error lines and the host name. englishText turns any of these
 * into one sentence, filling in the detail when the kind carries one.
 */
#include "plant/brokerfailure.h"

#include <cerrno>
#include <cstring>

QString englishText(const BrokerFailure &f) {
    using Kind = BrokerFailure::Kind;
    switch (f.kind) {
    case Kind::Closed:
        return QStringLiteral("the broker closed the connection");
    case Kind::NoAnswer:
        return QStringLiteral("the broker did not answer");
    case Kind::ConnectionRefused:
        return QStringLiteral("nothing takes connections at that address and port");
    case Kind::Unreachable:
        return QStringLiteral("the broker cannot be reached (%1)").arg(f.detail);
    case Kind::NameUnknown:
        return QStringLiteral("the name %1 cannot be resolved").arg(f.detail);
    case Kind::CredentialsRefused:
        return QStringLiteral("the broker refused the user or password");
    case Kind::ClientRefused:
        return QStringLiteral("the broker refused the connection (code %1)").arg(f.detail);
    case Kind::TlsUntrusted:
        return QStringLiteral("the broker's certificate is not trusted (not signed by the "
                              "authority of the CA file)");
    case Kind::TlsNameMismatch:
        return QStringLiteral("the broker's certificate is not for the name %1").arg(f.detail);
    case Kind::TlsHandshake:
        return QStringLiteral("the broker refused the TLS handshake");
    case Kind::Unexpected:
        return QStringLiteral("the broker sent %1; the connection was dropped").arg(f.detail);
    case Kind::Other:
        return f.detail;
    }
    // Reached only for a kind value outside the enumerators; the detail is returned as it is.
    return f.detail;
}

BrokerFailure connackFailure(int code) {
    // 4: bad user name or password; 5: not authorised. A broker that takes no anonymous
    // client answers 5 to one without a user, so both are the credentials.
    if (code == 4 || code == 5)
        return {BrokerFailure::Kind::CredentialsRefused, {}};
    // Any other code is kept as its number, e.g. code 2 becomes "the broker refused the connection
    // (code 2)".
    return {BrokerFailure::Kind::ClientRefused, QString::number(code)};
}

BrokerFailure systemFailure(int error) {
    using Kind = BrokerFailure::Kind;
    switch (error) {
    case ECONNREFUSED:
        return {Kind::ConnectionRefused, {}};
    case ETIMEDOUT:
        return {Kind::NoAnswer, {}};
    case ECONNRESET:
    case EPIPE:
        return {Kind::Closed, {}};
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case EADDRNOTAVAIL:
        // These errors share one kind; the system's message is kept as the detail so the text says
        // which one it was.
        return {Kind::Unreachable, QString::fromLocal8Bit(std::strerror(error))};
    default:
        return {Kind::Other, QString::fromLocal8Bit(std::strerror(error))};
    }
}

BrokerFailure tlsFailure(const QStringList &errorLines, const QString &host) {
    using Kind = BrokerFailure::Kind;
    // True when any line contains the words, compared without case.
    const auto said = [&errorLines](const char *words) {
        for (const QString &line : errorLines)
            if (line.contains(QLatin1String(words), Qt::CaseInsensitive))
                return true;
        return false;
    };
    // The library checks the name itself and says so before OpenSSL's general "verify
    // failed", which is all that follows either failure.
    if (said("host name verification failed") || said("hostname mismatch"))
        return {Kind::TlsNameMismatch, host};
    if (said("certificate verify failed"))
        return {Kind::TlsUntrusted, {}};
    // Anything else, including no lines at all, counts as a refused handshake.
    return {Kind::TlsHandshake, {}};
}
