#pragma once

#include "simcodec.h"
#include "simequipment.h"

#include <QByteArray>

namespace sim {

// Refusal code of a write whose fields do not fit the menu's layout.
inline constexpr int BadLayout = 2;

// Reads fields off the front of a request body, the controller's way: digits only, a sign
// only where the field has one. Any misfit clears ok and reads as 0.
struct Cursor {
    Cursor(const QByteArray &body, int start) : text(body), pos(start) {}
    QByteArray text;
    int pos = 0;
    bool ok = true;

    int number(int width) {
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
    int signedNumber() { // sign and three digits
        const char sign = pos < text.size() ? text.at(pos) : 0;
        ++pos;
        if (sign != '+' && sign != '-')
            ok = false;
        const int v = number(3);
        return sign == '-' ? -v : v;
    }
    // An option or relay character: "0" plus a nibble, ":" to "?" above nine.
    int nibble() {
        const char ch = pos < text.size() ? text.at(pos) : 0;
        ++pos;
        if (ch < '0' || ch > '?') {
            ok = false;
            return 0;
        }
        return ch - '0';
    }
    // Characters taken as they stand (names, bit masks).
    QByteArray raw(int width) {
        const QByteArray f = text.mid(pos, width);
        pos += width;
        if (f.size() != width)
            ok = false;
        return f;
    }
    bool atEnd() const { return pos == text.size(); }
};

inline Answer ack() {
    return Answer{14, {}};
}
inline Answer refusal(int code) {
    return Answer{15, QByteArray("000000") + digits(code, 4)};
}

// A write request whose fields start at start, stored into state the way a controller does:
// the refusal fault (refuseCode, 0 for none) first; then read takes the fields off the cursor
// into a copy of state and returns a refusal code of its own (0 when the values are fine). The
// copy replaces state only when the whole body fits.
template <typename State, typename Read>
Answer write(int refuseCode, State &state, const QByteArray &body, int start, Read read) {
    if (refuseCode)
        return refusal(refuseCode);
    Cursor c(body, start);
    State next = state;
    const int code = read(c, next);
    if (!c.ok || !c.atEnd())
        return refusal(BadLayout);
    if (code != 0)
        return refusal(code);
    state = next;
    return ack();
}

} // namespace sim
