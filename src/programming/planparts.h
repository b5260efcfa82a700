#pragma once

#include "link/transfer.h"

#include <QByteArray>

#include <functional>

// The two kinds of request every menu transfer is made of.

// A read request: the type, "1" and the selector digits; the answer has the same type and
// its body goes to decode. Its target holds the type; what else it addresses is the plan's
// to say.
Exchange readExchange(int address, int type, const QByteArray &selector, int minLength,
                      std::function<bool(const QByteArray &body)> decode);

// A write: the type, "0" and the body, acknowledged by "14"; journalled under action. Its
// target holds the type, as a read's.
Exchange writeExchange(int address, int type, const QByteArray &body, const QString &action);

// A receive: the pre-receive pause, bar maximum 7, the bar full when it gives up.
TransferPlan receivePlan(const LinkTimings &timings);
// A send: bar maximum 13.
TransferPlan sendPlan();
