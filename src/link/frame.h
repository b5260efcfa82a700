#pragma once

#include <QByteArray>

#include <optional>

// Frames on the line: SOH, address "00", type "00", body, trailer. The trailer is either
// "1", the 16-bit byte sum (high, low) and three CR, or "000" and three CR.

inline constexpr char SOH = 0x01;
inline constexpr int TrailerLength = 6;

void AppendTrailer(bool withSum, QByteArray &frame);
bool CheckTrailer(const QByteArray &frame);

// SOH, address, type, body and the trailer with sum.
QByteArray BuildRequest(int address, int type, const QByteArray &body = {});

// Drops everything before the first SOH; an input without SOH is returned unchanged.
QByteArray DropBeforeSoh(const QByteArray &received);

// A received frame whose trailer was accepted, taken apart.
struct FrameView {
    int address = 0;
    int type = 0;
    QByteArray typeText; // positions 4-5 as received
    QByteArray body;     // from position 6 up to the trailer
};
// Splits an intact frame; nullopt when address or type is not two digits.
std::optional<FrameView> SplitFrame(const QByteArray &frame);

// Fixed-width decimal fields. A field is a number when it holds an optional sign and
// digits only, and is as wide as asked for.
std::optional<int> ParseNumber(const QByteArray &field);

// The code of a refusal "15": positions 12 to 15 of the frame, four digits (no blank, no
// sign); nullopt when they are anything else or the frame is too short to hold them.
std::optional<int> RefusalCode(const QByteArray &frame);

// Reads fixed-width fields from the left.
class FieldReader {
public:
    explicit FieldReader(const QByteArray &text, qsizetype start = 0) : text_(text), pos_(start) {}

    // The next field as a number; the position moves past it whatever it held.
    std::optional<int> number(int width);
    // Tenths of a unit: "-0123" gives -12.3.
    std::optional<double> tenths(int width);
    // Bits of width characters of four bits each, most significant group first.
    std::optional<quint32> bits(int width);
    QByteArray take(int width);
    void skip(int width) { pos_ += width; }
    bool atEnd() const { return pos_ >= text_.size(); }
    qsizetype position() const { return pos_; }

private:
    const QByteArray &text_;
    qsizetype pos_ = 0;
};

// The numeric request formats of the PC. A wire field never widens: values are clamped to
// what the field holds.
namespace wire {
QByteArray FormatSigned3(int value);             // "+000;-000"
QByteArray FormatUnsigned(int value, int width); // "0", "00", "000", "0000", "00000"
} // namespace wire
