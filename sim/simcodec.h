#pragma once

#include <QByteArray>
#include <QList>

// The simulator's own framing, written from the protocol tables and shared with nothing
// in the console, so that a mistake on one side shows up as a failure on the line.
namespace sim {

enum class Trailer { Sum, Zeros };

struct Request {
    int address = 0;
    int type = 0;
    QByteArray body; // after the type, before the trailer
};

QByteArray encodeFrame(int address, int type, const QByteArray &body, Trailer trailer);

// Takes every complete request out of the front of buffer; bytes that can never start a
// request are dropped.
QList<Request> takeRequests(QByteArray &buffer);

QByteArray digits(int value, int width);      // zero padded, no sign
QByteArray signedField(int value, int width); // sign, then width - 1 digits
QByteArray tenthsField(double value, int width);
QByteArray bitsField(quint32 bits, int groups); // four bits per character, high first

} // namespace sim
