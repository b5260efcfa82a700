/*
 * Simulates the clock (type 3) and the internal menu (type 32) of each controller, keeping their
 * values in the equipment's MenuState. menuAnswer picks the handler from the request type and
 * family. Each handler reads with body "1" and writes through write() with a lambda that parses
 * the same fields from a Cursor and returns 0 or a refusal code. The clock keeps only an offset
 * from the host's time, so a clock that has been set keeps running.
 */
#include "simmenus.h"

#include "simequipment.h"
#include "simwrite.h"

#include <QDateTime>

namespace sim {

namespace {
// Refusal code for a weekday that does not match the written date.
constexpr int BadWeekday = 3;

bool compactFamily(char f) {
    return f >= 'A' && f <= 'D';
}
bool fullFamily(char f) {
    return f == 'F' || f == 'X';
}

std::optional<Answer> clock(Equipment &e, const QByteArray &body) {
    const char f = e.family();
    MenuState &m = e.menus;
    if (body == "1") {
        // Compact families show a two-digit year, full-size families a four-digit one.
        const QDateTime now = QDateTime::currentDateTime().addSecs(m.clockOffsetSeconds);
        if (compactFamily(f))
            return Answer{3, now.toString("dd/MM/yy HH:mm:ss").toLatin1()};
        if (fullFamily(f))
            return Answer{3, now.toString("dd/MM/yyyy HH:mm:ss").toLatin1()};
        return std::nullopt; // a family without a clock
    }
    if (body.isEmpty() || body.at(0) != '0')
        return std::nullopt;
    return write(e.faults.refuseCode, e.menus, body, 1, [&e, f](Cursor &c, MenuState &next) {
        int weekday = 0;
        // Full-size version 3 writes start with a weekday digit, 1 for Monday to 7 for Sunday as
        // Qt counts them; 0 skips the check.
        if (fullFamily(f) && e.versionLevel() == 3)
            weekday = c.number(1);
        const int day = c.number(2);
        const int month = c.number(2);
        // Compact years are two digits from 2000, so "24" becomes 2024.
        int year = c.number(compactFamily(f) ? 2 : 4);
        if (compactFamily(f))
            year += 2000;
        const int hour = c.number(2);
        const int minute = c.number(2);
        const int second = c.number(2);
        const QDateTime set(QDate(year, month, day), QTime(hour, minute, second));
        // An impossible date or time, or a family without a clock, is refused with BadLayout.
        if (!set.isValid() || !(compactFamily(f) || fullFamily(f)))
            return BadLayout;
        if (weekday != 0 && weekday != set.date().dayOfWeek())
            return BadWeekday;
        next.clockOffsetSeconds = QDateTime::currentDateTime().secsTo(set);
        return 0;
    });
}

std::optional<Answer> internalCompact(Equipment &e, const QByteArray &body) {
    MenuState &m = e.menus;
    if (body == "1")
        return Answer{32, digits(m.language, 1) + signedField(m.condenserSetpoint, 4) +
                              digits(m.vacuumMinRamp, 4) + digits(m.vacuumMax, 4) +
                              digits(m.vacuumHysteresis, 4)};
    if (body.isEmpty() || body.at(0) != '0')
        return std::nullopt;
    return write(e.faults.refuseCode, e.menus, body, 1, [](Cursor &c, MenuState &next) {
        next.language = c.number(1);
        next.condenserSetpoint = c.signedNumber();
        next.vacuumMinRamp = c.number(4);
        next.vacuumMax = c.number(4);
        next.vacuumHysteresis = c.number(4);
        return next.language > 2 ? BadLayout : 0;
    });
}

std::optional<Answer> internalFull(Equipment &e, const QByteArray &body) {
    MenuState &m = e.menus;
    const int version = e.versionLevel();
    // Version 2 picks one of six blocks by a second character. Block 0 holds the general settings
    // and blocks 1..5 each hold one column of the ten-row table. Other versions have only block 0,
    // so silentblock=0 silences their whole menu.
    const bool blocks = version == 2;
    const bool vacuum = version == 3;
    if (body.isEmpty())
        return std::nullopt;
    const bool read = body.at(0) == '1';
    if (!read && body.at(0) != '0')
        return std::nullopt;
    int block = 0;
    if (blocks) {
        if (body.size() < 2 || body.at(1) < '0' || body.at(1) > '5')
            return std::nullopt;
        block = body.at(1) - '0';
    }
    if (block == e.faults.silentBlock)
        return std::nullopt;
    if (read) {
        // A read must be exactly the marker, plus the block digit when blocks are in use.
        if (body.size() != (blocks ? 2 : 1))
            return std::nullopt;
        QByteArray out = blocks ? digits(block, 1) : QByteArray();
        if (block == 0) {
            out += digits(m.language, 1) + signedField(m.startTemperature, 4);
            // Version 3 adds the vacuum settings, with a three-digit hysteresis where compact
            // controllers send four digits.
            if (vacuum)
                out += digits(m.vacuumMinRamp, 4) + digits(m.vacuumMax, 4) +
                       digits(m.vacuumHysteresis, 3);
        } else {
            for (int row = 0; row < 10; ++row)
                out += digits(m.table[row][block - 1], 3);
        }
        return Answer{32, out};
    }
    return write(e.faults.refuseCode, e.menus, body, blocks ? 2 : 1,
                 [block, vacuum](Cursor &c, MenuState &next) {
                     if (block > 0) {
                         for (int row = 0; row < 10; ++row)
                             next.table[row][block - 1] = c.number(3);
                         return 0;
                     }
                     next.language = c.number(1);
                     next.startTemperature = c.signedNumber();
                     if (vacuum) {
                         next.vacuumMinRamp = c.number(4);
                         next.vacuumMax = c.number(4);
                         next.vacuumHysteresis = c.number(3);
                     }
                     return next.language > 2 ? BadLayout : 0;
                 });
}
} // namespace

// Cell values name their place: the third row's fifth column (row 2, col 4) starts as 35.
MenuState::MenuState() {
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 5; ++col)
            table[row][col] = 10 * (row + 1) + col + 1;
}

std::optional<Answer> menuAnswer(Equipment &e, const Request &r) {
    if (e.faults.silent)
        return std::nullopt;
    // The clock is tried for every family; it returns nothing for families without one.
    if (r.type == 3)
        return clock(e, r.body);
    if (r.type != 32)
        return std::nullopt;
    if (compactFamily(e.family()))
        return internalCompact(e, r.body);
    if (fullFamily(e.family()))
        return internalFull(e, r.body);
    return std::nullopt;
}

} // namespace sim
