/*
 * Simulates the factory menus (types 48 and 49) and the technical menu (6 and 7) for compact and
 * full-size families, keeping their values in each equipment's FactoryState. That state is filled
 * from the equipment on the first of these requests. Reads with body "1" lay out the stored
 * fields. Writes with a leading '0' go through write() with a lambda that parses the same fields,
 * in the same order, from a Cursor and returns 0 or a refusal code. shownOutputs and
 * shownTrayPower let the status pages switch to forced values while the technical menu holds.
 */
#include "simfactory.h"

#include "simequipment.h"
#include "simwrite.h"

namespace sim {

namespace {
bool compactFamily(char f) {
    return f >= 'A' && f <= 'D';
}
bool fullFamily(char f) {
    return f == 'F' || f == 'X';
}

QByteArray option(int value) {
    return QByteArray(1, char('0' + value));
}

// Counts come from the equipment's line, and the compact model index from the family letter, 'A'
// giving 0 and 'D' giving 3. Tray limits start at 40 for tray 1, up to 49 for tray 10.
FactoryState &state(Equipment &e) {
    FactoryState &s = e.factory;
    if (!s.initialised) {
        s.initialised = true;
        s.numTrays = e.trays;
        s.numProducts = e.products;
        const char f = e.family();
        if (compactFamily(f))
            s.compactModelIndex = f - 'A';
        for (int n = 0; n < 10; ++n)
            s.trayMaxTemp[n] = 40 + n;
    }
    return s;
}

std::optional<Answer> compactFactory(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    if (body == "1")
        return Answer{48, digits(s.compactModelIndex, 2) + digits(s.vacuumAlarm, 4) +
                              signedField(s.trayAlarm, 4) + signedField(s.condenserOffset, 4)};
    if (!body.startsWith('0'))
        return std::nullopt;
    return write(e.faults.refuseCode, s, body, 1, [](Cursor &c, FactoryState &next) {
        next.compactModelIndex = c.number(2);
        next.vacuumAlarm = c.number(4);
        next.trayAlarm = c.signedNumber();
        next.condenserOffset = c.signedNumber();
        return next.compactModelIndex > 31 ? BadLayout : 0;
    });
}

std::optional<Answer> factoryMenu(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    // Versions below 3 carry three extra vacuum fields, in both the read and the write layout.
    const bool vacuum = e.versionLevel() < 3;
    if (body == "1") {
        QByteArray out = digits(s.modelIndex, 2) + digits(s.numTrays, 2) +
                         digits(s.numProducts, 2) + option(s.optionsHigh) + option(s.optionsLow) +
                         digits(s.secondPumpTime, 4) + signedField(s.vacuumStartTemp, 4);
        if (vacuum)
            out += digits(s.rampStartVacuum, 4) + digits(s.vacuumHysteresis, 4) +
                   digits(s.maxVacuum, 3);
        return Answer{48, out + digits(s.condenserDelay, 3)};
    }
    if (!body.startsWith('0'))
        return std::nullopt;
    return write(e.faults.refuseCode, s, body, 1, [vacuum](Cursor &c, FactoryState &next) {
        next.modelIndex = c.number(2);
        next.numTrays = c.number(2);
        next.numProducts = c.number(2);
        next.optionsHigh = c.nibble();
        next.optionsLow = c.nibble();
        next.secondPumpTime = c.number(4);
        next.vacuumStartTemp = c.signedNumber();
        if (vacuum) {
            next.rampStartVacuum = c.number(4);
            next.vacuumHysteresis = c.number(4);
            next.maxVacuum = c.number(3);
        }
        next.condenserDelay = c.number(3);
        return next.numTrays > 10 || next.numProducts > 10 ? BadLayout : 0;
    });
}

std::optional<Answer> factoryAlarms(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    if (body == "1") {
        QByteArray out = digits(s.alarmMinVacuum, 4) + signedField(s.alarmCondenserTemp, 4);
        // A read lists as many tray limits as the stored tray count, up to ten, while a write
        // always parses ten.
        for (int n = 0; n < s.numTrays && n < 10; ++n)
            out += signedField(s.trayMaxTemp[n], 4);
        return Answer{49, out};
    }
    if (!body.startsWith('0'))
        return std::nullopt;
    return write(e.faults.refuseCode, s, body, 1, [](Cursor &c, FactoryState &next) {
        next.alarmMinVacuum = c.number(4);
        next.alarmCondenserTemp = c.signedNumber();
        for (int &t : next.trayMaxTemp) // a write always carries ten trays
            t = c.signedNumber();
        return 0;
    });
}

std::optional<Answer> technical(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    if (!body.startsWith('0'))
        return std::nullopt;
    // Only version 3 full-size controllers take forced tray powers, one three-digit value per tray
    // up to ten; all others send just the relays.
    const int powers = fullFamily(e.family()) && e.versionLevel() == 3 ? qMin(e.trays, 10) : 0;
    return write(e.faults.refuseCode, s, body, 1, [powers](Cursor &c, FactoryState &next) {
        next.technical = true;
        next.forcedRelays = 0;
        // Four nibbles build the relay mask high first: 1, 2, 3, 4 gives 0x1234.
        for (int i = 0; i < 4; ++i)
            next.forcedRelays = quint16(next.forcedRelays << 4 | c.nibble());
        next.forcedPower = {};
        for (int n = 0; n < powers; ++n)
            next.forcedPower[n] = c.number(3);
        return 0;
    });
}

std::optional<Answer> leaveTechnical(Equipment &e, const QByteArray &body) {
    // Leaving takes exactly the body "0" and clears every forced value.
    if (body != "0")
        return std::nullopt;
    return write(e.faults.refuseCode, state(e), body, 1, [](Cursor &, FactoryState &next) {
        next.technical = false;
        next.forcedRelays = 0;
        next.forcedPower = {};
        return 0;
    });
}
} // namespace

std::optional<Answer> factoryAnswer(Equipment &e, const Request &r) {
    if (e.faults.silent)
        return std::nullopt;
    const char f = e.family();
    // Families other than A..D, F and X get nothing here, which lets answerTo fall through to the
    // other menus.
    if (!compactFamily(f) && !fullFamily(f))
        return std::nullopt;
    switch (r.type) {
    case 48:
        return compactFamily(f) ? compactFactory(e, r.body) : factoryMenu(e, r.body);
    case 49:
        return fullFamily(f) ? factoryAlarms(e, r.body) : std::nullopt;
    case 6:
        return technical(e, r.body);
    case 7:
        return leaveTechnical(e, r.body);
    default:
        return std::nullopt;
    }
}

quint32 shownOutputs(const Equipment &e) {
    return e.factory.technical ? e.factory.forcedRelays : e.outputBits;
}

// tray must be 0..9; a tray the technical write did not carry shows zero forced power.
int shownTrayPower(const Equipment &e, int tray) {
    return e.factory.technical ? e.factory.forcedPower[tray] : e.trayPower[tray];
}

} // namespace sim
