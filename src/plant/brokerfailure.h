#pragma once

#include <QString>
#include <QStringList>

// Why the broker could not be reached, or was lost. The link words nothing itself: lyoctl
// says it in English, the console in the operator's language, so each kind is one the
// operator can act on (a wrong password is not a missing broker).
struct BrokerFailure {
    enum class Kind {
        Closed,             // the broker closed the connection
        NoAnswer,           // nothing came back in time
        ConnectionRefused,  // nothing takes connections at that address and port
        Unreachable,        // no route to the broker (detail: the system's words)
        NameUnknown,        // detail: the host name that cannot be resolved
        CredentialsRefused, // the broker refused the user or password
        ClientRefused,      // refused for another reason (detail: the broker's code)
        TlsUntrusted,       // the certificate is not signed by the CA file's authority
        TlsNameMismatch,    // detail: the name the certificate is not for
        TlsHandshake,       // the TLS handshake was refused or broken off
        Unexpected,         // the broker sent what a publishing client never takes
        Other,              // detail: the client library's words
    };
    Kind kind = Kind::Other;
    QString detail;

    bool operator==(const BrokerFailure &) const = default;
};

QString englishText(const BrokerFailure &failure);

// A refusal in the broker's CONNACK (an MQTT 3.1.1 return code, not 0).
BrokerFailure connackFailure(int code);
// A failure the system reported (an errno value).
BrokerFailure systemFailure(int error);
// A TLS connection that failed before it was up, told by the client library's error lines
// of the attempt; `host` is the name the certificate was checked against.
BrokerFailure tlsFailure(const QStringList &errorLines, const QString &host);
