/*
 * Answers the recipe requests "16", "17" and "18" of a simulated controller and runs the sent
 * program while drying. recipeAnswer sends compact families to compactRecipe and families 'F' and
 * 'X' to fullRecipe. Both read from and store into the equipment's RecipeState through write,
 * which replaces that state only when the whole body fits. On a full-size controller an "18" sets
 * ended, and the process model then calls followRecipe on each advance to move every shelf's
 * setpointNow through its segments. Any accepted "16" or "17" write clears ended again.
 */
#include "simrecipe.h"

#include "simequipment.h"
#include "simwrite.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Used only when no controller-wide refusal code is set and a fault marks this tray, counted from
// 1, to refuse its writes.
constexpr int TrayRefused = 7;
// Width of the operator name in a version 3 settings frame, taken as raw characters.
constexpr int NameLength = 20;

bool compactFamily(char f) {
    return f >= 'A' && f <= 'D';
}

// The blocks of a tray frame: 0 setpoints (sign and three digits), 1 ramps (4), 2 minutes
// (5), 3 powers (3). Version 3 has no ramps.
bool blockExists(int version, int block) {
    // Version 3 with block 1 gives false, so a ramp request there counts as a bad layout. Version
    // 1 returns before this check.
    return block >= 0 && block <= 3 && (version == 2 || block != 1);
}

// Returns a reference, so one block number serves both to read a segment for an answer and to
// store a parsed field; any block other than 0, 1 or 2 lands on power.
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

// Setpoints go out as sign and three digits; the other blocks go out with the table's width, for
// example five digits for minutes.
QByteArray blockField(int block, int value) {
    static const int widths[] = {4, 4, 5, 3};
    return block == 0 ? signedField(value, 4) : digits(value, widths[block]);
}

// Must consume the same widths as blockField so that a written block reads back as sent; the two
// width tables have to stay equal.
int readBlockField(Cursor &in, int block) {
    static const int widths[] = {4, 4, 5, 3};
    return block == 0 ? in.signedNumber() : in.number(widths[block]);
}

// Fields come in the order the "17" write parses them. Version 1 carries only freeze enable,
// freeze hours and defrost.
QByteArray settingsBody(const RecipeState &s, int version, int trays) {
    QByteArray b;
    if (version == 2)
        b += digits(s.controlMode, 1) + digits(s.rampType, 1);
    if (version == 3) {
        b += s.operatorName;
        unsigned bits = 0;
        // Only the first min(trays, 10) shelves set bits, so shelves past the tray count read back
        // as disabled even when enabled.
        for (int i = 0; i < std::min(trays, 10); ++i)
            if (s.enabled[i])
                bits |= 1u << i;
        // High byte first: with shelves 0 and 9 enabled, bits is 0x201 and the characters are 0x02
        // then 0x01.
        b += char((bits >> 8) & 0xFF);
        b += char(bits & 0xFF);
    }
    return b + digits(s.freezeEnabled, 1) + digits(s.freezeHours, 3) + signedField(s.defrost, 4);
}

std::optional<Answer> fullRecipe(Equipment &e, const Request &r) {
    RecipeState &s = e.recipe;
    const int version = e.versionLevel();
    const QByteArray &body = r.body;
    // A leading '0' writes and a leading '1' reads; any other first character is left unanswered.
    const bool writing = body.startsWith('0');
    if (!writing && !body.startsWith('1'))
        return std::nullopt;
    if (r.type == 18) {
        // The silentEnd fault wins over the layout check, so a malformed "18" also stays
        // unanswered while it is set.
        if (body != "0" || e.faults.silentEnd)
            return e.faults.silentEnd ? std::nullopt : std::optional<Answer>(refusal(BadLayout));
        if (e.faults.refuseCode)
            return refusal(e.faults.refuseCode);
        // From now on drying follows this recipe. If drying is already running, the shelves
        // restart at the first segment from the first tray's current setpoint.
        s.ended = true;
        if (e.phase == 4) // drying already: the new program starts from where the shelves are
            startRecipe(e, e.traySetpoint[0]);
        return ack();
    }
    if (r.type == 17) {
        if (!writing)
            return body == "1"
                       ? std::optional<Answer>(Answer{17, settingsBody(s, version, e.trays)})
                       : std::nullopt;
        // Fields start at 1, after the direction character.
        return write(e.faults.refuseCode, s, body, 1, [version](Cursor &in, RecipeState &next) {
            if (version == 2) {
                next.controlMode = in.number(1);
                next.rampType = in.number(1);
            }
            if (version == 3) {
                next.operatorName = in.raw(NameLength);
                const QByteArray bits = in.raw(2);
                // The bits are decoded only when both bytes were there; a short body is refused
                // anyway because the cursor is no longer ok.
                if (in.ok) {
                    const unsigned word = (unsigned(quint8(bits.at(0))) << 8) | quint8(bits.at(1));
                    for (int i = 0; i < 10; ++i)
                        next.enabled[i] = (word >> i) & 1;
                }
            }
            next.freezeEnabled = in.number(1);
            next.freezeHours = in.number(3);
            next.defrost = in.signedNumber();
            // Any accepted write cancels an earlier "18", so a changed recipe is followed only
            // after it is closed again.
            next.ended = false;
            // A body that fits can still be refused with code 2 when mode or ramp type is above 1.
            // Version 3 keeps the values already stored.
            return next.controlMode > 1 || next.rampType > 1 ? BadLayout : 0;
        });
    }
    // "16": a tray's block (version 1: its one frame).
    if (body.size() < 2 || body.at(1) < '0' || body.at(1) > '9')
        return writing ? std::optional<Answer>(refusal(BadLayout)) : std::nullopt;
    // The tray index is counted from 0 here, while the fault settings count shelves from 1. With
    // trays at 0, tray 0 still answers.
    const int tray = body.at(1) - '0';
    // Refused in both directions, even for a read.
    if (tray >= std::max(e.trays, 1))
        return refusal(BadLayout);
    if (e.faults.silentTray == tray + 1)
        return std::nullopt;
    const auto &segments = s.trays[tray];
    // The tray's own refusal comes after the controller's and before the fields are looked at.
    const int refuseCode = e.faults.refuseCode               ? e.faults.refuseCode
                           : e.faults.refuseTray == tray + 1 ? TrayRefused
                                                             : 0;
    if (version == 1) {
        if (!writing) {
            if (body.size() != 2)
                return std::nullopt;
            return Answer{16, body.mid(1, 1) + signedField(segments[0].setpoint, 4) +
                                  digits(segments[0].power, 3) + digits(segments[0].minutes, 5) +
                                  signedField(segments[1].setpoint, 4) +
                                  digits(segments[1].power, 3) + digits(segments[1].minutes, 5)};
        }
        // Fields start at 2, after the direction and tray digits. Resetting kept zeroes segments 2
        // to 9, so their zero minutes end the shelf's program after the two written segments.
        return write(refuseCode, s, body, 2, [tray](Cursor &in, RecipeState &next) {
            auto &kept = next.trays[tray];
            kept = {};
            for (int k = 0; k < 2; ++k) {
                kept[k].setpoint = in.signedNumber();
                kept[k].power = in.number(3);
                kept[k].minutes = in.number(5);
            }
            next.ended = false;
            return 0;
        });
    }
    if (body.size() < 3 || !blockExists(version, body.at(2) - '0'))
        return writing ? std::optional<Answer>(refusal(BadLayout)) : std::nullopt;
    const int block = body.at(2) - '0';
    if (!writing) {
        if (body.size() != 3)
            return std::nullopt;
        // The answer echoes the tray and block digits, then the block's value for all ten
        // segments.
        QByteArray out = body.mid(1, 2);
        for (const SimSegment &seg : segments)
            out += blockField(block, blockValue(const_cast<SimSegment &>(seg), block));
        return Answer{16, out};
    }
    // Fields start at 3. All ten segments of the block must be present, or the cursor fails and
    // the write is refused with code 2.
    return write(refuseCode, s, body, 3, [tray, block](Cursor &in, RecipeState &next) {
        for (SimSegment &seg : next.trays[tray])
            blockValue(seg, block) = readBlockField(in, block);
        next.ended = false;
        return 0;
    });
}

std::optional<Answer> compactRecipe(Equipment &e, const Request &r) {
    RecipeState &s = e.recipe;
    // A compact "18" only acknowledges: ended stays unset, so compact drying never follows a
    // recipe. A malformed body gets no answer instead of a refusal.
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
    // A write body is '0', two signed fields and three digits: twelve characters.
    return write(e.faults.refuseCode, s, r.body, 1, [](Cursor &in, RecipeState &next) {
        next.traySetpoint = in.signedNumber();
        next.startSetpoint = in.signedNumber();
        next.power = in.number(3);
        return 0;
    });
}

// Minutes a segment holds; 0 ends the shelf's program.
double segmentSeconds(const SimSegment &s) {
    // A segment of zero or fewer minutes is skipped by followRecipe.
    return s.minutes * 60.0;
}

int segmentCount(const Equipment &e) {
    // Version 1 keeps two segments per shelf, the other versions ten.
    return e.versionLevel() == 1 ? 2 : 10;
}
} // namespace

// Every shelf gets the four steps; the six segments after them stay at zero minutes and so end the
// program.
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
    // Silence and type are checked before the family; families outside A..D, 'F' and 'X' never
    // answer.
    if (e.faults.silent || r.type < 16 || r.type > 18)
        return std::nullopt;
    const char f = e.family();
    if (compactFamily(f))
        return compactRecipe(e, r);
    if (f == 'F' || f == 'X')
        return fullRecipe(e, r);
    return std::nullopt;
}

// Resets all ten shelves, not only the used trays; version 2 ramps start from fromSetpoint.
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
    // Counts at least one shelf and at most ten.
    for (int n = 0; n < std::min(std::max(e.trays, 1), 10); ++n) {
        // Disabled version 3 shelves neither move nor count as running.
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
        // Ramp type 0 moves ramp °C per minute; type 1 divides the remaining distance by ramp
        // minutes on each call. For now -40, target -25, ramp 5 and dt 60, the rate is 3 °C/min
        // and now becomes -37.
        if (version == 2 && s.controlMode == 0 && seg.ramp > 0) {
            // °C per minute, or minutes to get there
            const double rate =
                s.rampType == 0 ? seg.ramp : std::max(std::abs(target - now), 1.0) / seg.ramp;
            const double step = rate * dt / 60.0;
            // Lands exactly on the target when it is within one step, so the ramp never
            // overshoots.
            now = std::abs(target - now) <= step ? target : now + (target > now ? step : -step);
        } else {
            now = target;
        }
        // The ramp time is part of the segment's time; the two do not add up.
        s.segmentSeconds[n] += dt;
        if (s.segmentSeconds[n] >= segmentSeconds(seg)) {
            // Time past the segment's end is dropped, not carried into the next segment.
            s.segmentSeconds[n] = 0;
            ++k;
        }
    }
    // False once every counted shelf is past its last segment, or when all are disabled.
    return running;
}

} // namespace sim
