#include "simrecipe.h"

#include "simequipment.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr int BadLayout = 2;
constexpr int TrayRefused = 7;
constexpr int NameLength = 20;

// Reads the fields of a request body from the front, the controller's way: digits only, a
// sign only in the signed fields.
struct Reader {
    Reader(const QByteArray &body, int start) : text(body), pos(start) {}
    const QByteArray &text;
    int pos;
    bool ok = true;

    int unsignedField(int width) {
        const QByteArray f = text.mid(pos, width);
        pos += width;
        if (f.size() != width) {
            ok = false;
            return 0;
        }
        int v = 0;
        for (char c : f) {
            if (c < '0' || c > '9') {
                ok = false;
                return 0;
            }
            v = v * 10 + (c - '0');
        }
        return v;
    }
    int signedField4() {
        const char sign = pos < text.size() ? text.at(pos) : 0;
        ++pos;
        if (sign != '+' && sign != '-')
            ok = false;
        const int v = unsignedField(3);
        return sign == '-' ? -v : v;
    }
    QByteArray raw(int width) {
        const QByteArray f = text.mid(pos, width);
        pos += width;
        if (f.size() != width)
            ok = false;
        return f;
    }
    bool atEnd() const { return pos == text.size(); }
};

Answer ack() {
    return Answer{14, {}};
}
Answer refusal(int code) {
    return Answer{15, QByteArray("000000") + digits(code, 4)};
}

bool compactFamily(char f) {
    return f >= 'A' && f <= 'D';
}

// The blocks of a tray frame: 0 setpoints (sign and three digits), 1 ramps (4), 2 minutes
// (5), 3 powers (3). Version 3 has no ramps.
bool blockExists(int version, int block) {
    return block >= 0 && block <= 3 && (version == 2 || block != 1);
}

int &blockValue(SimSegment &s, int block) {
    switch (block) {
    case 0:
        return s.setpoint;
    case 1:
        return s.ramp;
    case 2:
        return s.minutes;
    default:
        return s.power;
    }
}

QByteArray blockField(int block, int value) {
    static const int widths[] = {4, 4, 5, 3};
    return block == 0 ? signedField(value, 4) : digits(value, widths[block]);
}

int readBlockField(Reader &in, int block) {
    static const int widths[] = {4, 4, 5, 3};
    return block == 0 ? in.signedField4() : in.unsignedField(widths[block]);
}

QByteArray settingsBody(const RecipeState &s, int version, int trays) {
    QByteArray b;
    if (version == 2)
        b += digits(s.controlMode, 1) + digits(s.rampType, 1);
    if (version == 3) {
        b += s.operatorName;
        unsigned bits = 0;
        for (int i = 0; i < std::min(trays, 10); ++i)
            if (s.enabled[i])
                bits |= 1u << i;
        b += char((bits >> 8) & 0xFF);
        b += char(bits & 0xFF);
    }
    return b + digits(s.freezeEnabled, 1) + digits(s.freezeHours, 3) + signedField(s.defrost, 4);
}

std::optional<Answer> fullRecipe(Equipment &e, const Request &r) {
    RecipeState &s = e.recipe;
    const int version = e.versionLevel();
    const QByteArray &body = r.body;
    const bool write = body.startsWith('0');
    if (!write && !body.startsWith('1'))
        return std::nullopt;
    if (r.type == 18) {
        if (body != "0" || e.faults.silentEnd)
            return e.faults.silentEnd ? std::nullopt : std::optional<Answer>(refusal(BadLayout));
        if (e.faults.refuseCode)
            return refusal(e.faults.refuseCode);
        s.ended = true;
        if (e.phase == 4) // drying already: the new program starts from where the shelves are
            startRecipe(e, e.traySetpoint[0]);
        return ack();
    }
    if (r.type == 17) {
        if (!write)
            return body == "1"
                       ? std::optional<Answer>(Answer{17, settingsBody(s, version, e.trays)})
                       : std::nullopt;
        if (e.faults.refuseCode)
            return refusal(e.faults.refuseCode);
        Reader in(body, 1);
        RecipeState next = s;
        if (version == 2) {
            next.controlMode = in.unsignedField(1);
            next.rampType = in.unsignedField(1);
        }
        if (version == 3) {
            next.operatorName = in.raw(NameLength);
            const QByteArray bits = in.raw(2);
            if (in.ok) {
                const unsigned word = (unsigned(quint8(bits.at(0))) << 8) | quint8(bits.at(1));
                for (int i = 0; i < 10; ++i)
                    next.enabled[i] = (word >> i) & 1;
            }
        }
        next.freezeEnabled = in.unsignedField(1);
        next.freezeHours = in.unsignedField(3);
        next.defrost = in.signedField4();
        if (!in.ok || !in.atEnd() || next.controlMode > 1 || next.rampType > 1)
            return refusal(BadLayout);
        s = next;
        s.ended = false;
        return ack();
    }
    // "16": a tray's block (version 1: its one frame).
    if (body.size() < 2 || body.at(1) < '0' || body.at(1) > '9')
        return write ? std::optional<Answer>(refusal(BadLayout)) : std::nullopt;
    const int tray = body.at(1) - '0';
    if (tray >= std::max(e.trays, 1))
        return refusal(BadLayout);
    if (e.faults.silentTray == tray + 1)
        return std::nullopt;
    auto &segments = s.trays[tray];
    if (version == 1) {
        if (!write) {
            if (body.size() != 2)
                return std::nullopt;
            return Answer{16, body.mid(1, 1) + signedField(segments[0].setpoint, 4) +
                                  digits(segments[0].power, 3) + digits(segments[0].minutes, 5) +
                                  signedField(segments[1].setpoint, 4) +
                                  digits(segments[1].power, 3) + digits(segments[1].minutes, 5)};
        }
        if (e.faults.refuseCode)
            return refusal(e.faults.refuseCode);
        if (e.faults.refuseTray == tray + 1)
            return refusal(TrayRefused);
        Reader in(body, 2);
        SimSegment a, b;
        a.setpoint = in.signedField4();
        a.power = in.unsignedField(3);
        a.minutes = in.unsignedField(5);
        b.setpoint = in.signedField4();
        b.power = in.unsignedField(3);
        b.minutes = in.unsignedField(5);
        if (!in.ok || !in.atEnd())
            return refusal(BadLayout);
        segments = {};
        segments[0] = a;
        segments[1] = b;
        s.ended = false;
        return ack();
    }
    if (body.size() < 3 || !blockExists(version, body.at(2) - '0'))
        return write ? std::optional<Answer>(refusal(BadLayout)) : std::nullopt;
    const int block = body.at(2) - '0';
    if (!write) {
        if (body.size() != 3)
            return std::nullopt;
        QByteArray out = body.mid(1, 2);
        for (const SimSegment &seg : segments)
            out += blockField(block, blockValue(const_cast<SimSegment &>(seg), block));
        return Answer{16, out};
    }
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    if (e.faults.refuseTray == tray + 1)
        return refusal(TrayRefused);
    Reader in(body, 3);
    std::array<int, 10> values{};
    for (int &v : values)
        v = readBlockField(in, block);
    if (!in.ok || !in.atEnd())
        return refusal(BadLayout);
    for (int k = 0; k < 10; ++k)
        blockValue(segments[k], block) = values[k];
    s.ended = false;
    return ack();
}

std::optional<Answer> compactRecipe(Equipment &e, const Request &r) {
    RecipeState &s = e.recipe;
    if (r.type == 18) {
        if (r.body != "0" || e.faults.silentEnd)
            return std::nullopt;
        return e.faults.refuseCode ? refusal(e.faults.refuseCode) : ack();
    }
    if (r.type != 16)
        return std::nullopt;
    if (r.body == "1")
        return Answer{16, signedField(s.traySetpoint, 4) + signedField(s.startSetpoint, 4) +
                              digits(s.power, 3)};
    if (!r.body.startsWith('0'))
        return std::nullopt;
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    Reader in(r.body, 1);
    const int tray = in.signedField4();
    const int start = in.signedField4();
    const int power = in.unsignedField(3);
    if (!in.ok || !in.atEnd())
        return refusal(BadLayout);
    s.traySetpoint = tray;
    s.startSetpoint = start;
    s.power = power;
    return ack();
}

// Minutes a segment holds; 0 ends the shelf's program.
double segmentSeconds(const SimSegment &s) {
    return s.minutes * 60.0;
}

int segmentCount(const Equipment &e) {
    return e.versionLevel() == 1 ? 2 : 10;
}
} // namespace

RecipeState::RecipeState() {
    enabled.fill(true);
    // A plausible program before any recipe was sent: four drying steps.
    const SimSegment steps[] = {
        {-25, 0, 120, 40}, {-5, 0, 180, 60}, {15, 0, 120, 60}, {30, 0, 90, 40}};
    for (auto &tray : trays)
        for (int k = 0; k < 4; ++k)
            tray[k] = steps[k];
}

std::optional<Answer> recipeAnswer(Equipment &e, const Request &r) {
    if (e.faults.silent || r.type < 16 || r.type > 18)
        return std::nullopt;
    const char f = e.family();
    if (compactFamily(f))
        return compactRecipe(e, r);
    if (f == 'F' || f == 'X')
        return fullRecipe(e, r);
    return std::nullopt;
}

void startRecipe(Equipment &e, double fromSetpoint) {
    RecipeState &s = e.recipe;
    s.segment.fill(0);
    s.segmentSeconds.fill(0);
    s.setpointNow.fill(fromSetpoint);
}

bool followRecipe(Equipment &e, double dt) {
    RecipeState &s = e.recipe;
    const int version = e.versionLevel();
    bool running = false;
    for (int n = 0; n < std::min(std::max(e.trays, 1), 10); ++n) {
        if (version == 3 && !s.enabled[n])
            continue;
        int &k = s.segment[n];
        while (k < segmentCount(e) && segmentSeconds(s.trays[n][k]) <= 0)
            ++k; // a segment without time is no step of the program
        if (k >= segmentCount(e))
            continue;
        running = true;
        const SimSegment &seg = s.trays[n][k];
        double &now = s.setpointNow[n];
        const double target = seg.setpoint;
        if (version == 2 && s.controlMode == 0 && seg.ramp > 0) {
            // °C per minute, or minutes to get there
            const double rate =
                s.rampType == 0 ? seg.ramp : std::max(std::abs(target - now), 1.0) / seg.ramp;
            const double step = rate * dt / 60.0;
            now = std::abs(target - now) <= step ? target : now + (target > now ? step : -step);
        } else {
            now = target;
        }
        s.segmentSeconds[n] += dt;
        if (s.segmentSeconds[n] >= segmentSeconds(seg)) {
            s.segmentSeconds[n] = 0;
            ++k;
        }
    }
    return running;
}

} // namespace sim
