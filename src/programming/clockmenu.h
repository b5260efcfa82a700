#pragma once

#include "link/bodycodec.h"
#include "link/linktimings.h"
#include "link/transfer.h"

#include <QDateTime>

#include <optional>

// The controller's clock (message type "03").

inline constexpr int ClockType = 3;

// What clock reads brought: the last text received and the last date and time that converted.
struct ClockReading {
    QByteArray Text;
    std::optional<QDateTime> DateTime;
};

// Compact controllers send 17 characters ("dd/mm/yy hh:nn:ss", the year 2000 + yy), full-size
// ones 19 ("dd/mm/yyyy hh:nn:ss"); other families nothing the console reads.
int ClockTextLength(char family);
// The text as a local date and time; nullopt unless it has exactly one of the two forms and
// is a real date and time.
std::optional<QDateTime> ParseClockText(const QByteArray &text);

// Every answer of type "03" counts; the reading is updated only when its text converts.
bool OnDateTimeAnswer(const QByteArray &body, char family, ClockReading *rx);

// The fields of the clock write: "ddmmyyhhnnss" for 'A'..'D'; "ddmmyyyyhhnnss" for 'F' and
// 'X', version 3 first giving the weekday (1 Monday .. 7 Sunday); no fields for other families.
const wire::Layout &ClockLayout();
// The write body after the direction character.
QByteArray ClockBody(const QDateTime &time, char family, int version);

TransferPlan ClockReceivePlan(int address, char family, const LinkTimings &timings,
                              ClockReading *rx);
TransferPlan ClockSendPlan(int address, char family, int version, const QDateTime &time);
