/*
 * Builds the JSON payloads the plant topics carry: the status, each equipment's identity, state
 * and readings, and journal entries. A controller record is first read into a PlantIdentity or
 * PlantState snapshot, and that snapshot becomes a QJsonObject. Readings are built straight from
 * the record. Every time goes out as UTC ISO text with milliseconds, and compactJson() serialises
 * an object into a one-line payload.
 */
#include "plant/plantpayloads.h"

#include "programming/auditjournal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Readings go out as the controller gave them, to a tenth: no binary noise in the text.
double tenths(double v) {
    // Rounds to the nearest tenth, halves away from zero: 12.34 gives 123.4, which rounds to 123
    // and then gives 12.3.
    return std::round(v * 10.0) / 10.0;
}
} // namespace

QString plantTime(const QDateTime &time) {
    // The time is converted to UTC first, so times from any local zone come out in the same zone.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray compactJson(const QJsonObject &object) {
    // Compact output has no indentation or newlines, so each payload is a single line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray statusOnlinePayload(const QString &program, const QString &version) {
    return compactJson({{QStringLiteral("online"), true},
                        {QStringLiteral("program"), program},
                        {QStringLiteral("version"), version}});
}

QByteArray statusOfflinePayload() {
    // The offline payload holds only the flag. The broker link uses it both as the will and on
    // finish().
    return compactJson({{QStringLiteral("online"), false}});
}

PlantIdentity plantIdentityOf(const aparelho &e) {
    PlantIdentity id;
    id.name = e.Name;
    id.model = e.Model.trimmed();
    // An unknown family gives an empty string rather than the raw character.
    id.family = e.hasKnownFamily() ? QString(QChar::fromLatin1(e.Family)) : QString();
    id.version = e.Version.trimmed();
    id.versionLevel = e.VersionLevel;
    // The counts are capped the same way as the loops in readingsJson(), so identity and readings
    // agree on how many trays and products there are.
    id.trays = std::min<int>(e.TrayCount, MaxTrays);
    id.products = std::min<int>(e.ProductCount, MaxProducts);
    return id;
}

QJsonObject identityJson(int address, const PlantIdentity &id) {
    return {
        {QStringLiteral("address"), address},    {QStringLiteral("name"), id.name},
        {QStringLiteral("model"), id.model},     {QStringLiteral("family"), id.family},
        {QStringLiteral("version"), id.version}, {QStringLiteral("versionLevel"), id.versionLevel},
        {QStringLiteral("trays"), id.trays},     {QStringLiteral("products"), id.products}};
}

QString englishStateText(const aparelho &e) {
    static const std::array<const char *, 7> compact = {"STANDBY",
                                                        "WAITING FOR CONDENSER",
                                                        "WAITING FOR PRODUCT",
                                                        "WAITING FOR VACUUM AND SHELF TEMP.",
                                                        "PLATEAU CONTROL",
                                                        "PROCESS FINISHED",
                                                        "PROCESS RUNNING"};
    static const std::array<const char *, 8> fullSize = {
        "STANDBY",         "FREEZING",         "CONDENSER TEMP.", "SHELF TEMP. AND VACUUM",
        "PLATEAU CONTROL", "PROCESS FINISHED", "DEFROSTING",      "WAITING FOR PRODUCT"};
    const int state = e.ProcessState;
    // The two tables hold different codes. A compact controller's 5 normally reads "PROCESS
    // FINISHED", but family 'C' or 'D' with 5 gives "PROCESS RUNNING".
    if (e.isCompact()) {
        // 'C' and 'D' report a process under way with the code that means "finished" on
        // the others (as the console's state line reads it).
        if (state == 5 && (e.Family == 'C' || e.Family == 'D'))
            return QString::fromLatin1(compact[6]);
        if (state >= 0 && state < int(compact.size()))
            return QString::fromLatin1(compact.at(std::size_t(state)));
    } else if (e.isFullSize() && state >= 0 && state < int(fullSize.size())) {
        return QString::fromLatin1(fullSize.at(std::size_t(state)));
    }
    // A negative or unlisted code, or a controller that is neither compact nor full-size, gives an
    // empty text.
    return {};
}

PlantState plantStateOf(const aparelho &e) {
    PlantState s;
    s.online = e.Online;
    s.running = e.Running;
    s.processState = e.ProcessState;
    // The text is always the English one, whatever language the console shows.
    s.stateText = englishStateText(e);
    s.recording = e.Recording;
    s.elapsedMinutes = e.ElapsedMinutes;
    return s;
}

QJsonObject stateJson(int address, const PlantState &s, const QDateTime &time) {
    return {{QStringLiteral("address"), address},
            {QStringLiteral("online"), s.online},
            {QStringLiteral("running"), s.running},
            {QStringLiteral("processState"), s.processState},
            {QStringLiteral("stateText"), s.stateText},
            {QStringLiteral("recording"), s.recording},
            {QStringLiteral("elapsedMinutes"), s.elapsedMinutes},
            {QStringLiteral("time"), plantTime(time)}};
}

QJsonObject readingsJson(int address, const aparelho &e, const QDateTime &time) {
    // Vacuum and condenser are always present, while freezer is only present for family 'F'. The
    // tray and product arrays may be empty when the counts are zero.
    QJsonObject r{{QStringLiteral("address"), address},
                  {QStringLiteral("time"), plantTime(time)},
                  {QStringLiteral("vacuum"), tenths(e.Vacuum)},
                  {QStringLiteral("condenser"), tenths(e.Condenser)}};
    // Only the full-size 'F' controllers have a freezer probe.
    if (e.Family == 'F')
        r[QStringLiteral("freezer")] = tenths(e.Freezer);
    QJsonArray trays;
    // Trays beyond MaxTrays are left out even if the controller reports more.
    for (int n = 0; n < std::min<int>(e.TrayCount, MaxTrays); ++n) {
        const TTray &t = e.Trays[std::size_t(n)];
        trays.append(QJsonObject{{QStringLiteral("temperature"), tenths(t.Temperature)},
                                 {QStringLiteral("setpoint"), tenths(t.Setpoint)},
                                 {QStringLiteral("power"), tenths(t.Power)}});
    }
    r[QStringLiteral("trays")] = trays;
    QJsonArray products;
    // Products are a plain array of temperatures, not objects, so product n is index n.
    for (int n = 0; n < std::min<int>(e.ProductCount, MaxProducts); ++n)
        products.append(tenths(e.Products[std::size_t(n)].Temperature));
    r[QStringLiteral("products")] = products;
    return r;
}

QJsonObject journalEntryJson(const JournalEntry &e) {
    // The body goes out through PrintableBody() rather than as stored.
    return {{QStringLiteral("time"), plantTime(e.time)},
            {QStringLiteral("user"), e.user},
            {QStringLiteral("program"), e.program},
            {QStringLiteral("address"), e.address},
            {QStringLiteral("name"), e.equipmentName},
            {QStringLiteral("model"), e.model},
            {QStringLiteral("action"), e.action},
            {QStringLiteral("body"), PrintableBody(e.body)},
            {QStringLiteral("outcome"), e.outcome}};
}
