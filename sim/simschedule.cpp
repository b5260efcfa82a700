/*
 * Parses the command-line alarm and silence windows of simulated controllers, then says which
 * scheduled alarm bits are set and whether a controller stays silent at a given address and second
 * since start. The parsers check each field on its own. check then matches every window against
 * the equipment list, taking the last equipment defined at an address. alarmsAt and silentAt do no
 * checking: they only filter the stored windows.
 */
#include "simschedule.h"

#include "simequipment.h"

#include <QStringList>

#include <cmath>

namespace sim {

namespace {

// A text that is not an integer, the empty text included, gives nothing, and so does any address
// outside 1..32.
std::optional<int> address(const QString &text) {
    bool ok = false;
    const int a = text.toInt(&ok);
    if (!ok || a < 1 || a > 32)
        return std::nullopt;
    return a;
}

// Refuses NaN, infinities, negative values and more than 1e7 seconds; "0" is accepted.
std::optional<double> seconds(const QString &text) {
    bool ok = false;
    const double s = text.toDouble(&ok);
    if (!ok || !std::isfinite(s) || s < 0 || s > 1e7)
        return std::nullopt;
    return s;
}

// How many alarm bits the console reads for a family; 0 when it reads none.
int alarmBitCount(char family) {
    // Full-size families have 16 bits and compact ones 8.
    if (family == 'F' || family == 'X')
        return 16;
    if (family >= 'A' && family <= 'D')
        return 8;
    return 0;
}

} // namespace

// error must be non-null, since each failure writes to it. Only the first problem in the order
// address, bit, times, order is reported. "3:5:60:30" fails because OFF is not after ON, while
// "3:5:60" stays on from 60 s.
std::optional<AlarmWindow> parseAlarmWindow(const QString &text, QString *error) {
    const QStringList parts = text.split(u':');
    if (parts.size() < 3 || parts.size() > 4) {
        *error = QStringLiteral("--alarm takes ADDR:BIT:ON[:OFF], not '%1'").arg(text);
        return std::nullopt;
    }
    AlarmWindow w;
    bool bitOk = false;
    w.bit = parts[1].toInt(&bitOk);
    const auto a = address(parts[0]);
    const auto on = seconds(parts[2]);
    // A missing OFF counts as 0, meaning the bit stays on.
    const auto off = parts.size() == 4 ? seconds(parts[3]) : std::optional<double>(0);
    if (!a)
        *error = QStringLiteral("--alarm '%1': the address takes 1..32").arg(text);
    else if (!bitOk || w.bit < 0 || w.bit > 15)
        *error = QStringLiteral("--alarm '%1': the bit takes 0..15").arg(text);
    else if (!on || !off)
        *error =
            QStringLiteral("--alarm '%1': ON and OFF are seconds from start (0 or more)").arg(text);
    else if (*off != 0 && *off <= *on)
        *error = QStringLiteral("--alarm '%1': OFF comes after ON (or is 0: stays on)").arg(text);
    else {
        w.address = *a;
        w.on = *on;
        w.off = *off;
        return w;
    }
    return std::nullopt;
}

// Exactly three parts. TO must be strictly after FROM, so a window of zero length is refused.
std::optional<SilentWindow> parseSilentWindow(const QString &text, QString *error) {
    const QStringList parts = text.split(u':');
    if (parts.size() != 3) {
        *error = QStringLiteral("--silent takes ADDR:FROM:TO, not '%1'").arg(text);
        return std::nullopt;
    }
    const auto a = address(parts[0]);
    const auto from = seconds(parts[1]);
    const auto to = seconds(parts[2]);
    if (!a)
        *error = QStringLiteral("--silent '%1': the address takes 1..32").arg(text);
    else if (!from || !to)
        *error = QStringLiteral("--silent '%1': FROM and TO are seconds from start (0 or more)")
                     .arg(text);
    else if (*to <= *from)
        *error = QStringLiteral("--silent '%1': TO comes after FROM").arg(text);
    else
        return SilentWindow{*a, *from, *to};
    return std::nullopt;
}

// Returns the first problem found; alarm windows are checked before silence windows.
QString Schedule::check(const QList<Equipment> &equipments) const {
    // A later definition of an address replaces an earlier one on the line.
    auto find = [&](int address) -> const Equipment * {
        // Walking backwards makes the last definition of an address win.
        for (auto e = equipments.crbegin(); e != equipments.crend(); ++e)
            if (e->address == address)
                return &*e;
        return nullptr;
    };
    for (const AlarmWindow &w : alarms_) {
        const Equipment *e = find(w.address);
        if (!e)
            return QStringLiteral("--alarm: no equipment at address %1").arg(w.address);
        const int bits = alarmBitCount(e->family());
        if (bits == 0)
            return QStringLiteral("--alarm: the controller at address %1 ('%2') has no alarm "
                                  "bits the console reads")
                .arg(w.address)
                .arg(e->model);
        if (w.bit >= bits)
            return QStringLiteral("--alarm: the controller at address %1 has alarm bits 0..%2")
                .arg(w.address)
                .arg(bits - 1);
        // The console keeps elements 12..15 of a version 3 controller as they were.
        if (bits == 16 && e->versionLevel() == 3 && w.bit > 11)
            return QStringLiteral("--alarm: a version 3 controller (address %1) sends alarm "
                                  "bits 0..11 only")
                .arg(w.address);
    }
    for (const SilentWindow &w : silences_)
        if (!find(w.address))
            return QStringLiteral("--silent: no equipment at address %1").arg(w.address);
    return {};
}

// Windows for one address are ORed, so overlapping windows on one bit just keep it set. The
// interval is half-open: at exactly off seconds the bit is clear again.
quint32 Schedule::alarmsAt(int address, double seconds) const {
    quint32 bits = 0;
    for (const AlarmWindow &w : alarms_)
        if (w.address == address && seconds >= w.on && (w.off == 0 || seconds < w.off))
            bits |= 1u << w.bit;
    return bits;
}

// Half-open as well: silent at from, answering again at to.
bool Schedule::silentAt(int address, double seconds) const {
    for (const SilentWindow &w : silences_)
        if (w.address == address && seconds >= w.from && seconds < w.to)
            return true;
    return false;
}

} // namespace sim
