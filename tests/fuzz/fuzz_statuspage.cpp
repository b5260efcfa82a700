// Identification and status pages of every family and level. The first input byte picks
// the family and version level of the entry the page is decoded into, the next two its tray
// and probe counts as identification left them; the rest is the body as it follows the
// message type. The same body is also decoded as an identification.

#include "entrycheck.h"
#include "link/statusdecoder.h"

namespace {
constexpr char Families[] = {'A', 'B', 'C', 'D', 'F', 'X'};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    aparelho e;
    e.Family = Families[data[0] % 6];
    e.VersionLevel = 1 + data[0] / 6 % 3;
    e.TrayCount = quint8(data[1] % (MaxTrays + 1));
    e.ProductCount = quint8(data[2] % (MaxProducts + 1));
    const QByteArray body(reinterpret_cast<const char *>(data) + 3, qsizetype(size) - 3);

    const bool decoded = DecodeStatusPage(e, body);
    FUZZ_CHECK(!decoded || body.startsWith('0') || body.startsWith('1'));
    checkEntry(e);
    // A second page on the same entry, as polling alternates them.
    DecodeStatusPage(e, body.mid(1));
    checkEntry(e);

    aparelho identified;
    int variant = -1;
    DecodeIdentification(identified, body, &variant);
    FUZZ_CHECK(variant >= -1 && variant <= 3);
    checkEntry(identified);
    // What identification found is what the status pages are then read with.
    if (identified.hasKnownFamily()) {
        DecodeStatusPage(identified, body.mid(40));
        checkEntry(identified);
    }
    return 0;
}
