// libFuzzer target: any bytes as a race record: read whole or refused with one line,
// never a crash; what it reads holds the format's bounds and writes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/tools/RaceRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const RecordRead read = DecodeRecord({data, size});
    if (!read.ok) {
        if (read.error.empty() || read.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const RaceRecord& r = read.record;
    // A replay plays no more frames than the record's hashes vouch for.
    std::size_t hashes = 0;
    for (const RecordEvent& e : r.events) hashes += e.kind == RecordEvent::Kind::Hash;
    if (r.frames > static_cast<std::int64_t>(hashes + 1) * RaceRecord::kHashEvery ||
        r.frames > RaceRecord::kMaxFrames)
        std::abort();
    // Written again, it reads back as the same run.
    const RecordRead again = DecodeRecord(r.Encode());
    if (!again.ok || again.record.frames != r.frames ||
        again.record.events.size() != r.events.size() || again.record.progress != r.progress)
        std::abort();
    return 0;
}
