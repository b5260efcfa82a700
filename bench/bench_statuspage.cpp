// Decode time of the largest status page: family 'F', version 3, ten trays, ten probes.
#include "link/frame.h"
#include "link/statusdecoder.h"

#include <QElapsedTimer>
#include <QTextStream>

int main() {
    // The body is a leading "0" followed, for each tray, by 17 characters of tray fields and ten
    // 5-character probe fields. That makes 1 + 10 × 67 = 671 characters.
    QByteArray body = "0";
    for (int n = 0; n < MaxTrays; ++n) {
        body += QByteArray::number(n % 10) + "-0345" + "-040" + "0003" + "075";
        for (int k = 0; k < MaxProducts; ++k)
            body += "-0" + QByteArray::number(300 + k);
    }
    // The full frame is the SOH byte, "0102", the body, and the trailer appended in place.
    QByteArray frame = QByteArray(1, SOH) + "0102" + body;
    AppendTrailer(true, frame);

    // These are the equipment settings named in the header line: family 'F', version 3, ten trays
    // and ten probes.
    aparelho e;
    e.Family = 'F';
    e.VersionLevel = 3;
    e.TrayCount = MaxTrays;
    e.ProductCount = MaxProducts;

    constexpr int rounds = 200000;
    QElapsedTimer clock;
    // Each round adds a decoded value to the checksum, and the checksum is printed at the end, so
    // the decoding work is used and cannot be dropped.
    double checksum = 0;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        DecodeStatusPage(e, body);
        checksum += e.Products[9].Temperature;
    }
    const double decodeNs = double(clock.nsecsElapsed()) / rounds;

    clock.restart();
    // The second loop times a whole frame's path: dropping anything before SOH, checking the
    // trailer, splitting out the body, then decoding it.
    for (int i = 0; i < rounds; ++i) {
        const QByteArray f = DropBeforeSoh(frame);
        if (CheckTrailer(f)) {
            const auto view = SplitFrame(f);
            DecodeStatusPage(e, view->body);
            checksum += e.Trays[9].Temperature;
        }
    }
    const double fullNs = double(clock.nsecsElapsed()) / rounds;

    QTextStream out(stdout);
    out << "largest status page: " << frame.size() << " characters on the line\n";
    out << QString::asprintf("decode of the body:            %8.0f ns\n", decodeNs);
    out << QString::asprintf("trailer check + split + decode: %7.0f ns\n", fullNs);
    out << "(checksum " << checksum << ")\n";
    return 0;
}
