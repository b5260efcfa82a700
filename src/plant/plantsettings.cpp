/*
 * Reads, checks and writes the plant link's settings in the MQTT section of MQTT.INI.
 * parseBrokerUrl turns a URL into host, port and TLS, reporting the first rule it breaks through
 * optional out-parameters. isValidTopicPrefix and the two defaults supply the topic prefix and
 * client id. loadPlantSettings finds the file and, outside Windows, refuses one open to group or
 * others before reading any key. savePlantSettings writes every key back, owner-only.
 */
#include "plant/plantsettings.h"

#include "settings/inifile.h"
#include "settings/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>

namespace {
// Shared by load and save, so both use the same section.
const QString Section = QStringLiteral("MQTT");
} // namespace

std::optional<BrokerAddress> parseBrokerUrl(const QString &text, QString *error,
                                            PlantSetupFault *fault) {
    // Either out-parameter may be null; each is filled only when given.
    const auto fail = [error, fault](PlantSetupFault kind, const QString &why) {
        if (error)
            *error = why;
        if (fault)
            *fault = kind;
        return std::nullopt;
    };
    // Text is trimmed first. "mqtt:broker" or "broker:1883" parse with an empty host and are
    // reported as NotAnAddress, not as a wrong scheme.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return fail(PlantSetupFault::NotAnAddress,
                    QStringLiteral("not a broker address: give mqtt://host:port or "
                                   "mqtts://host:port"));
    BrokerAddress address;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mqtts"))
        address.tls = true;
    else if (scheme != QLatin1String("mqtt"))
        return fail(PlantSetupFault::WrongScheme,
                    QStringLiteral("the broker address must start with mqtt:// or mqtts://"));
    // Credentials go in MQTT.INI or the environment, where they are not seen in a process
    // list or a shell history.
    if (!url.userInfo().isEmpty())
        return fail(PlantSetupFault::CredentialsInAddress,
                    QStringLiteral("the broker address may not hold a user or password"));
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return fail(PlantSetupFault::PathInAddress,
                    QStringLiteral("the broker address has no path"));
    address.host = url.host();
    address.port = url.port(address.tls ? 8883 : 1883);
    if (address.port < 1 || address.port > 65535)
        return fail(PlantSetupFault::PortOutOfRange,
                    QStringLiteral("the broker port must be 1..65535"));
    return address;
}

bool isValidTopicPrefix(const QString &prefix) {
    // Only the ends are checked: "plant/" and "/plant" fail, but "a//b" passes.
    if (prefix.isEmpty() || prefix.startsWith('/') || prefix.endsWith('/'))
        return false;
    // + and # are MQTT wildcards, which may not appear in a topic that is published to.
    if (prefix.contains('+') || prefix.contains('#') || prefix.contains(QChar(0)))
        return false;
    // The broker's own topics: it takes what a client publishes there and passes none of it on.
    if (prefix == QLatin1String("$SYS") || prefix.startsWith(QLatin1String("$SYS/")))
        return false;
    // Counted in UTF-8 bytes, as MQTT limits topic length in bytes, leaving room for the levels
    // appended after the prefix.
    return prefix.toUtf8().size() < 60000;
}

QString defaultTopicPrefix() {
    QString host = QSysInfo::machineHostName();
    // Strips what isValidTopicPrefix forbids: host "a/b" gives "lyoconsole/ab", and an empty
    // result gives "lyoconsole/host".
    host.remove('+').remove('#').remove('/');
    return QStringLiteral("lyoconsole/") + (host.isEmpty() ? QStringLiteral("host") : host);
}

QString defaultClientId(const QString &program) {
    // Program "lyoconsole", host "line1" and pid 4242 give "lyoconsole-line1-4242", so two
    // processes on one host get different ids.
    return QStringLiteral("%1-%2-%3")
        .arg(program, QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid());
}

QString plantSettingsPath(const QString &settingsDir) {
    return findFileNoCase(settingsDir, QStringLiteral("MQTT.INI"));
}

PlantSettingsRead loadPlantSettings(const QString &settingsDir) {
    PlantSettingsRead read;
    read.path = plantSettingsPath(settingsDir);
    const QFileInfo info(read.path);
    // A missing file still returns its expected path with default settings, so a later save knows
    // where to write.
    if (!info.exists())
        return read;
#ifndef Q_OS_WIN
    // One who may write it may also point the link at a broker of theirs, and the password
    // would go there.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteGroup | QFileDevice::WriteOther)) {
        // Mode 0640 or 0604 is refused and 0600 is read; the settings stay at their defaults, so
        // no password leaves this function.
        read.status = PlantSettingsRead::Status::Exposed;
        return read;
    }
#endif
    // A file that exists but cannot be parsed is reported, not treated as missing.
    const std::optional<IniDocument> doc = IniFile(read.path).tryLoad();
    if (!doc) {
        read.status = PlantSettingsRead::Status::Unreadable;
        return read;
    }
    PlantSettings &s = read.settings;
    // An absent key reads as an empty string, which for Url means the link is off.
    s.url = doc->value(Section, QStringLiteral("Url"), QString());
    s.user = doc->value(Section, QStringLiteral("User"), QString());
    s.password = doc->value(Section, QStringLiteral("Password"), QString());
    s.caFile = doc->value(Section, QStringLiteral("CaFile"), QString());
    s.clientId = doc->value(Section, QStringLiteral("ClientId"), QString());
    s.prefix = doc->value(Section, QStringLiteral("Prefix"), QString());
    const std::optional<int> interval =
        parseDecimalInt(doc->value(Section, QStringLiteral("Interval"), QString()));
    // A non-numeric Interval keeps the default of 5; numbers are clamped, so 0 becomes 1 and 7200
    // becomes 3600.
    if (interval)
        s.intervalSeconds = std::clamp(*interval, MinReadingsInterval, MaxReadingsInterval);
    read.status = PlantSettingsRead::Status::Loaded;
    return read;
}

bool savePlantSettings(const QString &settingsDir, const PlantSettings &s) {
    IniFile file(plantSettingsPath(settingsDir));
    // Set before writing, so the file is owner-only as soon as it is written.
    file.setOwnerOnly(true);
    file.setPreferredEncoding(TextEncoding::Utf8);
    // Empty values are written too, so a field cleared in the window is cleared in the file.
    return file.writeValues(Section,
                            {{QStringLiteral("Url"), s.url},
                             {QStringLiteral("User"), s.user},
                             {QStringLiteral("Password"), s.password},
                             {QStringLiteral("CaFile"), s.caFile},
                             {QStringLiteral("ClientId"), s.clientId},
                             {QStringLiteral("Prefix"), s.prefix},
                             {QStringLiteral("Interval"), QString::number(s.intervalSeconds)}});
}
