/*
 * Gives each simulated controller its identification and status answers and turns one line of the
 * line file into an Equipment. answerTo is where a request lands: it answers identification,
 * status and start/stop here and hands recipe, factory and menu types to their own handlers,
 * trying factory before menus. The status layouts depend on family() and versionLevel(), which
 * both read the model and version strings. parseEquipmentLine starts from setIdleReadings() and
 * applies the keys in order.
 */
#include "simequipment.h"

#include "simprocess.h"

#include <QStringList>

namespace sim {

// Later matches win: an X code, then an F code, then the character after the first slash. So
// "KV2101/C" gives 'C', the default "KV2101" gives 'F', and a model with none of these gives 0.
char Equipment::family() const {
    char f = 0;
    for (const char *code : {"KV2100", "KV2200", "KV2300", "KR3100", "KR3200", "KT4100"})
        if (model.contains(QLatin1String(code)))
            f = 'X';
    for (const char *code : {"KV2101", "KV2201", "KV2301", "KR3101", "KR3201"})
        if (model.contains(QLatin1String(code)))
            f = 'F';
    const int slash = int(model.indexOf(QLatin1Char('/')));
    if (slash >= 0 && slash + 1 < model.size())
        f = char(model.at(slash + 1).toLatin1());
    return f;
}

int Equipment::versionLevel() const {
    // The level is the seventh character of the version after padding to 16. "Vers. 1.00" gives 1
    // and "Vers. 3.10" gives 3; a non-digit there, including the padding of a short version,
    // counts as 1.
    const QByteArray v = version.toLatin1().leftJustified(16, ' ', true);
    return (v[6] >= '0' && v[6] <= '9') ? v[6] - '0' : 1;
}

quint32 Equipment::wireAlarmBits(quint32 elements) const {
    const char f = family();
    if (f >= 'A' && f <= 'D')
        return elements & 0xFF;
    // Version 3 controllers send their first ten alarms from the top bit down.
    if (versionLevel() != 3)
        return elements & 0xFFFF;
    // For version 3, bits 10..15 stay in place and bits 0..9 are mirrored, so element 0 lands on
    // bit 9 and element 9 on bit 0. For example, elements 0x0001 gives 0x0200.
    quint32 bits = elements & 0xFC00;
    for (int n = 0; n <= 9; ++n)
        bits |= ((elements >> n) & 1u) << (9 - n);
    return bits;
}

void Equipment::setIdleReadings() {
    for (int n = 0; n < 10; ++n) {
        trayTemp[n] = 20.0 + 0.3 * n;
        traySetpoint[n] = -40;
        trayStep[n] = 0;
        trayPower[n] = 0;
        productTemp[n] = 19.5 + 0.2 * n;
    }
    vacuum = 2000;
}

QByteArray Equipment::identificationBody() const {
    // Model and version are cut or space-padded to 20 and 16 characters, so the body is 40
    // characters, or 41 with the E mark, counting the two-digit tray and product counts.
    QByteArray b = model.toLatin1().leftJustified(20, ' ', true);
    b += version.toLatin1().leftJustified(16, ' ', true);
    if (eMark)
        b += 'E';
    b += digits(trays, 2);
    b += digits(products, 2);
    return b;
}

QByteArray Equipment::statusBody(char page) const {
    const char f = family();
    const bool compact = f >= 'A' && f <= 'D';
    const quint32 alarms = alarmBits | wireAlarmBits(scheduledAlarms);
    QByteArray b(1, page);
    // Compact page 0 reports tray 0 only; family D sends nothing but four digits of elapsed
    // minutes.
    if (compact && page == '0') {
        if (f == 'D')
            return b + digits(elapsedMinutes, 4);
        return b + tenthsField(trayTemp[0], 5) + signedField(traySetpoint[0], 4) +
               digits(elapsedMinutes, 5);
    }
    if (compact) {
        return b + digits(processState, 2) + bitsField(alarms, 2) +
               bitsField(shownOutputs(*this), 2) + digits(int(voltage), 3) +
               digits(int(vacuum), 4) + tenthsField(condenser, 5) + digits(trayPower[0], 3);
    }
    if (page == '0') {
        for (int n = 0; n < trays; ++n) {
            // Each tray block starts with its number modulo 10, so tray 10 is marked '0', and ends
            // with every product temperature. Only version 3 puts the tray power in between.
            b += char('0' + (n + 1) % 10);
            b += tenthsField(trayTemp[n], 5) + signedField(traySetpoint[n], 4) +
                 digits(trayStep[n], 4);
            if (versionLevel() == 3)
                b += digits(shownTrayPower(*this, n), 3);
            for (int k = 0; k < products; ++k)
                b += tenthsField(productTemp[k], 5);
        }
        return b;
    }
    // Page '1' of a non-compact family carries the freezer temperature only for family F, followed
    // by one power value for every tray.
    b += digits(processState, 2) + bitsField(alarms, 4) + bitsField(shownOutputs(*this), 4) +
         digits(int(voltage), 3) + digits(int(vacuum), 4) + tenthsField(condenser, 5);
    if (f == 'F')
        b += tenthsField(freezer, 5);
    for (int n = 0; n < trays; ++n)
        b += digits(shownTrayPower(*this, n), 3);
    return b;
}

std::optional<Answer> answerTo(Equipment &e, const Request &r) {
    if (e.faults.silent)
        return std::nullopt;
    switch (r.type) {
    case 1:
        return Answer{1, e.identificationBody()};
    case 2:
        if (r.body == "0" || r.body == "1")
            return Answer{2, e.statusBody(r.body.at(0))};
        return std::nullopt;
    case 4:
    case 5: {
        const bool start = r.type == 4;
        // A configured refusal code takes precedence over the already-running check, and a stop is
        // never refused on its own, even while idle. A refusal answers type 15 with six zeros and
        // the four-digit code, e.g. "0000000001"; success answers 14 with an empty body.
        int refusal = e.faults.refuseCode;
        if (!refusal && start && e.processState != 0)
            refusal = 1; // already running
        if (refusal)
            return Answer{15, QByteArray("000000") + digits(refusal, 4)};
        if (start)
            startProcess(e);
        else
            stopProcess(e);
        return Answer{14, {}};
    }
    case 16:
    case 17:
    case 18:
        return recipeAnswer(e, r);
    default:
        if (auto answer = factoryAnswer(e, r))
            return answer;
        return menuAnswer(e, r);
    }
}

namespace {
// Splits on spaces and commas. Quotes group text and may sit inside a token, so model='KV2101 X'
// gives "model=KV2101 X" and '' gives an empty token. An unclosed quote sets the error, but the
// tokens read so far are still returned.
QStringList tokens(const QString &line, QString *error) {
    QStringList out;
    QString current;
    QChar quote;
    bool inToken = false;
    for (QChar c : line) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inToken = true;
        } else if (c.isSpace() || c == u',') {
            if (inToken)
                out << current;
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (!quote.isNull())
        *error = QStringLiteral("unclosed quote");
    if (inToken)
        out << current;
    return out;
}

const FaultKey *faultKey(const QString &key) {
    for (const FaultKey &f : FaultKeys)
        if (key == QLatin1String(f.name))
            return &f;
    return nullptr;
}

bool toInt(const QString &text, int low, int high, int *out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}
} // namespace

std::optional<Equipment> parseEquipmentLine(const QString &definition, QString *error) {
    Equipment e;
    e.setIdleReadings();
    QString tokenError;
    const QStringList parts = tokens(definition, &tokenError);
    if (!tokenError.isEmpty()) {
        *error = tokenError;
        return std::nullopt;
    }
    bool haveAddress = false;
    for (const QString &part : parts) {
        const int eq = int(part.indexOf(u'='));
        // Keys are compared in lower case and values kept as written. A bare word has an empty
        // value, so a bare "trays" fails as a bad value, and a key repeated later overrides the
        // earlier one.
        const QString key = (eq < 0 ? part : part.left(eq)).toLower();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        bool ok = true;
        if (key == "address") {
            ok = toInt(value, 1, 32, &e.address);
            haveAddress = ok;
        } else if (key == "model") {
            e.model = value;
        } else if (key == "version") {
            e.version = value;
        } else if (key == "emark" || key == "e") {
            e.eMark = value.isEmpty() || value == "1" || value.toLower() == "yes";
        } else if (key == "trays") {
            ok = toInt(value, 0, 10, &e.trays);
        } else if (key == "products") {
            ok = toInt(value, 0, 10, &e.products);
        } else if (const FaultKey *fault = faultKey(key)) {
            if (fault->flag)
                e.faults.*fault->flag = true;
            else
                ok = toInt(value, fault->low, fault->high, &(e.faults.*fault->number));
        } else if (key == "state") {
            ok = toInt(value, 0, 99, &e.processState);
            e.fixedState = true;
        } else if (key == "vacuum") {
            int v = 0;
            ok = toInt(value, 0, 9999, &v);
            e.vacuum = v;
        } else if (key == "alarms") {
            int v = 0;
            ok = toInt(value, 0, 0xFFFF, &v);
            e.alarmBits = quint32(v);
            e.fixedAlarms = true;
        } else {
            *error = QStringLiteral("unknown key '%1'").arg(key);
            return std::nullopt;
        }
        if (!ok) {
            *error = QStringLiteral("bad value for '%1': '%2'").arg(key, value);
            return std::nullopt;
        }
    }
    if (!haveAddress) {
        *error = QStringLiteral("every equipment needs address=1..32");
        return std::nullopt;
    }
    return e;
}

} // namespace sim
