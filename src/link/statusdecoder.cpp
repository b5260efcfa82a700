/*
 * Decodes the identification and status-page bodies that polling receives into an equipment entry,
 * reading fixed-width fields in order. Identification sets the family, the version level and the
 * tray and product counts, and those choose how each status page is laid out. LastPage records
 * which page came last, and the poller asks for the other one next.
 */
#include "link/statusdecoder.h"

#include "link/frame.h"

namespace {

// The level is the version's seventh character when it is an ASCII digit, else 1. Level 3 reverses
// the first ten alarm bits and adds a power field per tray.
int versionLevelOf(const QString &version) {
    if (version.size() >= 7 && version.at(6).isDigit() && version.at(6).unicode() < 128)
        return version.at(6).digitValue();
    return 1;
}

// Counts from the controller are clamped to 0..MaxTrays before they bound the loops over trays and
// products.
quint8 clipCount(int n) {
    return quint8(qBound(0, n, MaxTrays));
}

template <std::size_t N> void storeBits(std::array<bool, N> &target, quint32 bits) {
    for (std::size_t n = 0; n < N; ++n)
        target[n] = (bits >> n) & 1u;
}

void storeFullSizeAlarms(aparelho &e, quint32 bits) {
    if (e.VersionLevel == 3) {
        // Version 3 controllers number their first ten alarms from the top bit down.
        for (int n = 0; n <= 9; ++n)
            e.Alarms[n] = (bits >> (9 - n)) & 1u;
        e.Alarms[10] = (bits >> 10) & 1u;
        e.Alarms[11] = (bits >> 11) & 1u;
    } else {
        storeBits(e.Alarms, bits);
    }
}

void storeProcessState(aparelho &e, FieldReader &r) {
    if (const auto state = r.number(2)) {
        e.ProcessState = *state;
        e.Running = *state != 0;
    }
}

void decodeCompactPage0(aparelho &e, FieldReader &r) {
    // Compact fields are read in sequence, and decoding stops at the first field that is not a
    // number; later targets keep their old values.
    const auto temperature = r.tenths(5);
    if (!temperature)
        return;
    e.Trays[0].Temperature = *temperature;
    const auto setpoint = r.number(4);
    if (!setpoint)
        return;
    e.Trays[0].Setpoint = *setpoint;
    if (const auto minutes = r.number(5))
        e.ElapsedMinutes = *minutes;
}

void decodeCompactPage1(aparelho &e, FieldReader &r) {
    storeProcessState(e, r);
    const auto alarms = r.bits(2);
    if (!alarms)
        return;
    storeBits(e.CompactAlarms, *alarms);
    const auto outputs = r.bits(2);
    if (!outputs)
        return;
    storeBits(e.CompactOutputs, *outputs);
    const auto voltage = r.number(3);
    if (!voltage)
        return;
    e.LineVoltage = *voltage;
    const auto vacuum = r.number(4);
    if (!vacuum)
        return;
    e.Vacuum = *vacuum;
    const auto condenser = r.tenths(5);
    if (!condenser)
        return;
    e.Condenser = *condenser;
    if (const auto power = r.number(3))
        e.Trays[0].Power = *power;
}

// Every field is read at its own place: a field that is not a number keeps the old value
// and does not shift the fields after it.
void decodeFullSizePage0(aparelho &e, FieldReader &r) {
    const bool withPower = e.VersionLevel == 3;
    // Used to skip a group whose mark is not a digit: 1 + 5 + 4 + 4 = 14 characters, or 17 with
    // the power field of level 3.
    const int trayGroupWidth = 1 + 5 + 4 + 4 + (withPower ? 3 : 0);
    for (int n = 0; n < e.TrayCount && !r.atEnd(); ++n) {
        TTray &tray = e.Trays[n];
        const QByteArray mark = r.take(1);
        if (mark.size() == 1 && mark.at(0) >= '0' && mark.at(0) <= '9') {
            if (const auto t = r.tenths(5))
                tray.Temperature = *t;
            if (const auto sp = r.number(4))
                tray.Setpoint = *sp;
            if (const auto step = r.number(4))
                tray.StepText = QString::number(*step).left(4);
            if (withPower) {
                if (const auto p = r.number(3))
                    tray.PowerV3 = *p;
            }
        } else {
            r.skip(trayGroupWidth - 1);
        }
        // Each tray group is followed by ProductCount product temperatures, stored into Products
        // in order.
        for (int k = 0; k < e.ProductCount; ++k) {
            if (const auto t = r.tenths(5))
                e.Products[k].Temperature = *t;
        }
    }
}

// Returns whether the mains voltage was a number: the page only counts as received then.
bool decodeFullSizePage1(aparelho &e, FieldReader &r) {
    storeProcessState(e, r);
    const auto alarms = r.bits(4);
    if (!alarms)
        return false;
    storeFullSizeAlarms(e, *alarms);
    const auto outputs = r.bits(4);
    if (!outputs)
        return false;
    storeBits(e.Outputs, *outputs);
    const auto voltage = r.number(3);
    if (!voltage)
        return false;
    e.LineVoltage = *voltage;
    // LastPage moves to 1 once alarms, outputs and voltage are read. The readings after them are
    // optional: a missing one ends decoding, and the page still counts.
    e.LastPage = 1;
    const auto vacuum = r.number(4);
    if (!vacuum)
        return true;
    e.Vacuum = *vacuum;
    const auto condenser = r.tenths(5);
    if (!condenser)
        return true;
    e.Condenser = *condenser;
    // Only family F carries the freezer field, so its tray powers start five characters later.
    if (e.Family == 'F') {
        const auto freezer = r.tenths(5);
        if (!freezer)
            return true;
        e.Freezer = *freezer;
    }
    for (int n = 0; n < e.TrayCount; ++n) {
        const auto power = r.number(3);
        if (!power)
            break;
        e.Trays[n].Power = *power;
    }
    return true;
}

} // namespace

void DecodeIdentification(aparelho &e, const QByteArray &body, int *modelVariant) {
    FieldReader r(body);
    e.Model = QString::fromLatin1(r.take(20));
    QString version = QString::fromLatin1(r.take(16));
    // An "E" right after the 16-character version field is appended to Version.
    if (body.mid(r.position(), 1) == "E") {
        version += u'E';
        r.skip(1);
    }
    e.Version = version;
    e.VersionLevel = versionLevelOf(version);
    // The product count follows the tray count, so it is read only when the tray count was a
    // number.
    if (const auto trays = r.number(2)) {
        e.TrayCount = clipCount(*trays);
        if (const auto products = r.number(2))
            e.ProductCount = clipCount(*products);
    }
    if (const char family = SelectFamily(e.Model, modelVariant))
        e.Family = family;
}

bool DecodeStatusPage(aparelho &e, const QByteArray &body) {
    if (body.isEmpty() || !e.hasKnownFamily())
        return false;
    const char page = body.at(0);
    if (page != '0' && page != '1')
        return false;
    FieldReader r(body, 1);
    if (page == '0') {
        if (e.Family == 'D') {
            // Family D's page 0 is read from the body's first character, the page character
            // included, as one 5-digit minutes field.
            FieldReader whole(body);
            if (const auto minutes = whole.number(5))
                e.ElapsedMinutes = *minutes;
        } else if (e.isCompact()) {
            decodeCompactPage0(e, r);
        } else {
            decodeFullSizePage0(e, r);
        }
        e.LastPage = 0;
        return true;
    }
    if (e.isCompact()) {
        decodeCompactPage1(e, r);
        e.LastPage = 1;
        return true;
    }
    return decodeFullSizePage1(e, r);
}
