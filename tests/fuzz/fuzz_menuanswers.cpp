// The menu answer decoders and the body codec under them. The first input byte picks the
// family, version and block; the rest is an answer body. A handler that refuses an answer
// leaves what it received before as it was (a failed block never touches ParamTable). The
// same bytes also give values within every field's editor limits, which must travel: the
// body written from them decodes, with every field required, to the very same values.

#include "fuzzcheck.h"
#include "link/bodycodec.h"
#include "programming/clockmenu.h"
#include "programming/internalmenu.h"

namespace {

constexpr char Families[] = {'A', 'B', 'C', 'D', 'F', 'X'};

// Values inside the editors' limits, drawn from the input bytes.
wire::Values valuesWithinLimits(const wire::Layout &fields, const QByteArray &bytes) {
    wire::Values values;
    qsizetype at = 0;
    auto next = [&]() -> int {
        if (bytes.isEmpty())
            return 0;
        const int v =
            quint8(bytes[at % bytes.size()]) << 8 | quint8(bytes[(at + 1) % bytes.size()]);
        at += 2;
        return v;
    };
    for (const wire::Field &f : fields) {
        QList<int> list;
        for (int i = 0; i < f.repeat; ++i)
            list << f.min + next() % (f.max - f.min + 1);
        values.setList(f.name, list);
    }
    return values;
}

void roundTrip(const wire::Layout &layout, char family, int version, const QByteArray &bytes) {
    const wire::Layout fields = wire::applying(layout, family, version);
    const wire::Values sent = valuesWithinLimits(fields, bytes);
    const QByteArray body = wire::encodeBody(layout, sent, family, version);
    wire::Values received;
    const wire::DecodeResult r =
        wire::decodeBody(layout, body, family, version, wire::BadField::Reject, &received);
    FUZZ_CHECK(r.accepted && r.badFields.isEmpty() && r.length == body.size());
    FUZZ_CHECK(received == sent);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const char family = Families[data[0] % 6];
    const int version = 1 + data[0] / 6 % 3;
    const int block = data[0] / 18 % InternalBlocks;
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    CompactInternalMenu compact;
    compact.VacuumMax = 1234;
    FUZZ_CHECK(OnCompactInternalAnswer(body, &compact));

    FullInternalMenu full;
    full.StartTemperature = -12;
    for (int row = 0; row < ParamRows; ++row)
        full.ParamTable[row].fill(row);
    const FullInternalMenu before = full;
    if (!OnInternalAnswer(body, version, block, &full))
        FUZZ_CHECK(full == before);

    ClockReading clock;
    OnDateTimeAnswer(body, family, &clock);
    FUZZ_CHECK(!clock.DateTime || clock.DateTime->isValid());

    roundTrip(CompactInternalMenu::layout(), family, version, body);
    roundTrip(FullInternalMenu::layout(), family, version, body);
    roundTrip(FullInternalMenu::columnLayout(), family, version, body);
    roundTrip(ClockLayout(), family, version, body);
    return 0;
}
