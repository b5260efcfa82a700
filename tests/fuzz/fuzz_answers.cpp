// Acknowledgement and refusal answers as a transfer receives them: junk before the frame
// dropped, the trailer checked from the end, the frame taken apart and a refusal's code
// read. An accepted trailer must be the one the console itself would append (its three
// closing characters are not compared), and a refusal code is four digits.

#include "fuzzcheck.h"
#include "link/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray burst(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray frame = DropBeforeSoh(burst);
    FUZZ_CHECK(burst.endsWith(frame));
    if (!CheckTrailer(frame))
        return 0;
    FUZZ_CHECK(frame.size() >= TrailerLength);
    QByteArray again = frame.chopped(TrailerLength);
    AppendTrailer(frame.at(frame.size() - TrailerLength) == '1', again);
    FUZZ_CHECK(again.chopped(3) == frame.chopped(3));

    const auto view = SplitFrame(frame);
    if (!view)
        return 0;
    FUZZ_CHECK(view->body.size() == frame.size() - 5 - TrailerLength);
    if (view->typeText == "15") {
        if (const auto code = RefusalCode(frame))
            FUZZ_CHECK(*code >= 0 && *code <= 9999);
    }
    return 0;
}
