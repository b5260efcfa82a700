/*
 * Converts between the controller's clock message and a QDateTime. A receive plan makes one read
 * of ClockType; its answer is cut to the family's text length, and if it parses it is stored in a
 * ClockReading. A send plan turns a date and time into named values, and ClockLayout encodes them
 * into the write body. The family letter picks the form in both directions: a two-digit year for
 * 'A'..'D' and a four-digit year for 'F' and 'X'.
 */
#include "programming/clockmenu.h"

#include "programming/planparts.h"

#include <QRegularExpression>

namespace {
using wire::Format;

// The three family sets act as lookup sets for ClockTextLength and ClockBody, and as field
// conditions in ClockLayout.
const QByteArray compact = "ABCD";
const QByteArray fullSize = "FX";
const QByteArray every = "ABCDFX";
} // namespace

// The lengths follow from the two forms: "dd/mm/yy" is 8 characters, plus a space, plus "hh:nn:ss"
// at 8, for 17. A four-digit year adds 2, for 19.
int ClockTextLength(char family) {
    if (compact.contains(family))
        return 17;
    if (fullSize.contains(family))
        return 19;
    return 0;
}

// Either year form is accepted whatever the family, and the anchors reject any extra character.
// "05/03/24 14:30:00" becomes 5 March 2024, 14:30:00.
std::optional<QDateTime> ParseClockText(const QByteArray &text) {
    // The pattern is static, so it is compiled once and shared by every call.
    static const QRegularExpression form(
        QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d|\\d\\d\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)$"));
    const auto m = form.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += 2000;
    // The captures run day, month, year, while QDate takes year, month, day. An impossible date
    // such as 31/02 makes isValid false, and the function returns nullopt.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// A family with no text length leaves rx untouched but still counts the answer. If the body is
// longer than the length, its tail is dropped; if it is shorter, the whole body is taken, and it
// then fails the pattern.
bool OnDateTimeAnswer(const QByteArray &body, char family, ClockReading *rx) {
    const int length = ClockTextLength(family);
    if (length == 0)
        return true;
    // Text is replaced even when it fails to parse, so Text and DateTime can come from different
    // answers.
    rx->Text = body.left(length);
    // A text that does not convert leaves the last date and time that did.
    if (const auto parsed = ParseClockText(rx->Text))
        rx->DateTime = parsed;
    return true;
}

// Both Year entries share one name, so ClockBody sets a single value and the family condition
// chooses its width. The Weekday entry's condition carries full-size families and 3.
const wire::Layout &ClockLayout() {
    static const wire::Layout fields = {
        {"Weekday", Format::Digit, 1, 7, {fullSize, 3}},
        {"Day", Format::Digits2, 1, 31, {every}},
        {"Month", Format::Digits2, 1, 12, {every}},
        {"Year", Format::Digits2, 0, 99, {compact}},
        {"Year", Format::Digits4, 0, 9999, {fullSize}},
        {"Hour", Format::Digits2, 0, 23, {every}},
        {"Minute", Format::Digits2, 0, 59, {every}},
        {"Second", Format::Digits2, 0, 59, {every}},
    };
    return fields;
}

// Every field is set by name, including ones the family's layout leaves out; encodeBody keeps only
// the fields whose conditions match the family and version.
QByteArray ClockBody(const QDateTime &time, char family, int version) {
    const QDate d = time.date();
    const QTime t = time.time();
    wire::Values v;
    v.set("Weekday", d.dayOfWeek()); // Qt counts 1 Monday .. 7 Sunday, as the controller does
    v.set("Day", d.day());
    v.set("Month", d.month());
    // Compact families get the year modulo 100, so 2024 goes out as 24.
    v.set("Year", compact.contains(family) ? d.year() % 100 : d.year());
    v.set("Hour", t.hour());
    v.set("Minute", t.minute());
    v.set("Second", t.second());
    return wire::encodeBody(ClockLayout(), v, family, version);
}

// The handler holds rx by pointer, so the ClockReading must outlive the plan's execution.
TransferPlan ClockReceivePlan(int address, char family, const LinkTimings &timings,
                              ClockReading *rx) {
    TransferPlan plan = receivePlan(timings);
    plan.exchanges << readExchange(address, ClockType, {}, 18, [rx, family](const QByteArray &b) {
        return OnDateTimeAnswer(b, family, rx);
    });
    return plan;
}

TransferPlan ClockSendPlan(int address, char family, int version, const QDateTime &time) {
    TransferPlan plan = sendPlan();
    plan.exchanges << writeExchange(address, ClockType, ClockBody(time, family, version),
                                    QStringLiteral("clock"));
    return plan;
}
