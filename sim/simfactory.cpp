#include "simfactory.h"

#include "simequipment.h"

namespace sim {

namespace {
constexpr int BadLayout = 2;

// Fields off the front of a write body, as the controller takes them: digits only, a sign
// only where the field has one, option characters from "0" to "?".
struct Fields {
    Fields(const QByteArray &body, int start) : text(body), pos(start) {}
    const QByteArray &text;
    int pos = 0;
    bool ok = true;

    QByteArray take(int width) {
        const QByteArray f = text.mid(pos, width);
        pos += width;
        if (f.size() != width)
            ok = false;
        return f;
    }
    int number(int width) {
        int v = 0;
        for (char c : take(width)) {
            if (c < '0' || c > '9')
                ok = false;
            else
                v = v * 10 + (c - '0');
        }
        return v;
    }
    int signedNumber() { // sign and three digits
        const QByteArray sign = take(1);
        if (sign != "+" && sign != "-")
            ok = false;
        const int v = number(3);
        return sign == "-" ? -v : v;
    }
    int option() {
        const QByteArray c = take(1);
        if (c.size() != 1 || c.at(0) < '0' || c.at(0) > '?') {
            ok = false;
            return 0;
        }
        return c.at(0) - '0';
    }
    bool done() const { return ok && pos == text.size(); }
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
bool fullFamily(char f) {
    return f == 'F' || f == 'X';
}

QByteArray option(int nibble) {
    return QByteArray(1, char('0' + nibble));
}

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
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    Fields c(body, 1);
    FactoryState next = s;
    next.compactModelIndex = c.number(2);
    next.vacuumAlarm = c.number(4);
    next.trayAlarm = c.signedNumber();
    next.condenserOffset = c.signedNumber();
    if (!c.done() || next.compactModelIndex > 31)
        return refusal(BadLayout);
    s = next;
    return ack();
}

std::optional<Answer> factoryMenu(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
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
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    Fields c(body, 1);
    FactoryState next = s;
    next.modelIndex = c.number(2);
    next.numTrays = c.number(2);
    next.numProducts = c.number(2);
    next.optionsHigh = c.option();
    next.optionsLow = c.option();
    next.secondPumpTime = c.number(4);
    next.vacuumStartTemp = c.signedNumber();
    if (vacuum) {
        next.rampStartVacuum = c.number(4);
        next.vacuumHysteresis = c.number(4);
        next.maxVacuum = c.number(3);
    }
    next.condenserDelay = c.number(3);
    if (!c.done() || next.numTrays > 10 || next.numProducts > 10)
        return refusal(BadLayout);
    s = next;
    return ack();
}

std::optional<Answer> factoryAlarms(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    if (body == "1") {
        QByteArray out = digits(s.alarmMinVacuum, 4) + signedField(s.alarmCondenserTemp, 4);
        for (int n = 0; n < s.numTrays && n < 10; ++n)
            out += signedField(s.trayMaxTemp[n], 4);
        return Answer{49, out};
    }
    if (!body.startsWith('0'))
        return std::nullopt;
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    Fields c(body, 1);
    FactoryState next = s;
    next.alarmMinVacuum = c.number(4);
    next.alarmCondenserTemp = c.signedNumber();
    for (int &t : next.trayMaxTemp) // a write always carries ten trays
        t = c.signedNumber();
    if (!c.done())
        return refusal(BadLayout);
    s = next;
    return ack();
}

std::optional<Answer> technical(Equipment &e, const QByteArray &body) {
    FactoryState &s = state(e);
    if (!body.startsWith('0'))
        return std::nullopt;
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    Fields c(body, 1);
    quint16 relays = 0;
    for (int i = 0; i < 4; ++i)
        relays = quint16(relays << 4 | c.option());
    std::array<int, 10> power{};
    if (fullFamily(e.family()) && e.versionLevel() == 3)
        for (int n = 0; n < e.trays && n < 10; ++n)
            power[n] = c.number(3);
    if (!c.done())
        return refusal(BadLayout);
    s.technical = true;
    s.forcedRelays = relays;
    s.forcedPower = power;
    return ack();
}

std::optional<Answer> leaveTechnical(Equipment &e, const QByteArray &body) {
    if (body != "0")
        return std::nullopt;
    if (e.faults.refuseCode)
        return refusal(e.faults.refuseCode);
    FactoryState &s = state(e);
    s.technical = false;
    s.forcedRelays = 0;
    s.forcedPower = {};
    return ack();
}
} // namespace

std::optional<Answer> factoryAnswer(Equipment &e, const Request &r) {
    if (e.faults.silent)
        return std::nullopt;
    const char f = e.family();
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

int shownTrayPower(const Equipment &e, int tray) {
    return e.factory.technical ? e.factory.forcedPower[tray] : e.trayPower[tray];
}

} // namespace sim
