/*
 * Turns a race record into a compact byte stream and back. The encoder writes a header, then
 * events whose frames are stored as distances from the previous event, then an end mark with the
 * frame count, the final hash and a CRC-32. Header, Add and End have to run in that order, because
 * they share the last frame and the running checksum. The decoder reads the same layout through a
 * Reader that keeps its first error and then refuses further bytes, so several reads can follow
 * each other before one check. A change to the layout has to be made on both sides.
 */
#include "game/tools/RaceRecord.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include "engine/core/BitCast.h"

#include "game/core/GameVersion.h"

namespace {

constexpr std::uint8_t kMagic[8] = {'H', 'O', 'P', 'L', 'R', 'E', 'C', 0x1A};
// Shares the three kind bits of an event's tag, so no event kind may take this value.
constexpr unsigned kEndKind = 7;
constexpr std::size_t kMaxString = 256;
constexpr std::uint64_t kMaxProgress = 4096;
constexpr int kMaxScreen = 16384;

// Runs one byte value through eight bit steps of the reflected CRC-32 polynomial.
std::uint32_t CrcTableEntry(std::uint32_t n) {
    for (int k = 0; k < 8; ++k) n = (n & 1) ? 0xEDB88320u ^ (n >> 1) : n >> 1;
    return n;
}

std::uint32_t CrcByte(std::uint32_t crc, std::uint8_t b) {
    // Built once, on the first call.
    static const auto table = [] {
        std::uint32_t t[256];
        for (std::uint32_t i = 0; i < 256; ++i) t[i] = CrcTableEntry(i);
        return std::to_array(t);
    }();
    return table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

// Moves the sign into the lowest bit so that numbers near zero stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. The right shift gives all ones for a negative number, which flips the other
// bits.
std::uint64_t Zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t Unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// A coordinate that is a whole number of pixels is written as a number, else as its bits.
bool IsWhole(float v) {
    // Below 2^24 a float holds every whole number exactly, so the trip through an integer brings
    // back the same bits. Minus zero is kept out because an integer would lose its sign.
    return std::isfinite(v) && std::fabs(v) < 16777216.0f && v == std::floor(v) &&
           !(v == 0 && std::signbit(v));
}

// Step events are stored as the distance from this bit pattern, so a frame with the fixed step
// costs a single zero byte after its tag.
constexpr std::uint32_t kFixedBits = eng::BitCast<std::uint32_t>(RaceRecord::kFixedStep);

// Reads the byte format; every failure is one line and stops the read.
class Reader {
public:
    // Only a view is kept: the bytes have to outlive the reader.
    explicit Reader(std::span<const std::uint8_t> b) : _b(b) {}

    // The error text doubles as the failure flag, so a message must not be empty.
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    std::size_t Pos() const { return _pos; }
    bool AtEnd() const { return _pos >= _b.size(); }
    // CRC-32 ends with an inversion. It is done on a copy, so the running value can go on.
    std::uint32_t Crc() const { return ~_crc; }

    // Like Corrupt, this keeps the first error only; what fails afterwards is usually a result of
    // it.
    void Truncated(const char* where) {
        if (_error.empty())
            _error = "truncated: the file ends at byte " + std::to_string(_b.size()) + " " + where;
    }
    void Corrupt(const std::string& what) {
        if (_error.empty()) _error = "corrupt at byte " + std::to_string(_at) + ": " + what;
    }
    // Remembers where a field begins, so that Corrupt names that byte and not the one where
    // reading stopped. Call it before each field that can be refused.
    void Mark() { _at = _pos; }

    // The other read methods get their bytes here, which keeps position, checksum and the stop
    // after a failure in step.
    bool Byte(std::uint8_t& out, const char* where) {
        if (Failed()) return false;
        if (_pos >= _b.size()) {
            Truncated(where);
            return false;
        }
        out = _b[_pos++];
        _crc = CrcByte(_crc, out);
        return true;
    }
    // Seven bits a byte, lowest group first; a set high bit means that more follow. The bytes AC
    // 02 give 0x2C + (2 << 7) = 300. Ten rounds are enough for 64 bits.
    bool Varint(std::uint64_t& out, const char* where) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!Byte(b, where)) return false;
            out |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        Corrupt("a number longer than ten bytes");
        return false;
    }
    bool Fixed(std::uint64_t& out, int bytes, const char* where) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            std::uint8_t b;
            if (!Byte(b, where)) return false;
            out |= static_cast<std::uint64_t>(b) << (8 * i);
        }
        return true;
    }
    // The bounds have to fit an int, since the value is narrowed after the check. On failure out
    // keeps its old value.
    bool Int(int& out, std::int64_t lo, std::int64_t hi, const char* what, const char* where) {
        std::uint64_t v;
        if (!Varint(v, where)) return false;
        const std::int64_t s = Unzigzag(v);
        if (s < lo || s > hi) {
            Corrupt(std::string(what) + " " + std::to_string(s) + " out of range");
            return false;
        }
        out = static_cast<int>(s);
        return true;
    }
    bool String(std::string& out, const char* what, const char* where) {
        std::uint64_t n;
        if (!Varint(n, where)) return false;
        // Checked before the text is read, so a damaged length does not swallow the fields behind
        // it.
        if (n > kMaxString) {
            Corrupt(std::string(what) + " of " + std::to_string(n) + " bytes (at most " +
                    std::to_string(kMaxString) + ")");
            return false;
        }
        out.clear();
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint8_t b;
            if (!Byte(b, where)) return false;
            out += static_cast<char>(b);
        }
        return true;
    }
    bool Coordinate(bool whole, float& out, const char* where) {
        if (whole) {
            std::uint64_t v;
            if (!Varint(v, where)) return false;
            const std::int64_t s = Unzigzag(v);
            // The same open range as in IsWhole, so the conversion to float is exact.
            if (s <= -16777216 || s >= 16777216) {
                Corrupt("a pointer position out of range");
                return false;
            }
            out = static_cast<float>(s);
            return true;
        }
        std::uint64_t bits;
        if (!Fixed(bits, 4, where)) return false;
        out = eng::BitCast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(out)) {
            Corrupt("a pointer position that is not a finite number");
            return false;
        }
        return true;
    }

private:
    std::span<const std::uint8_t> _b;
    std::size_t _pos = 0, _at = 0;
    // The writer's sum has to start from the same value for the two to match.
    std::uint32_t _crc = 0xFFFFFFFFu;
    std::string _error;
};

}  // namespace

const char* GameVersion() {
    return kGameVersion;
}

// --- writing ----------------------------------------------------------------

void RecordEncoder::Put(std::uint8_t b) {
    // What goes through here is covered by the checksum.
    _out.push_back(b);
    _crc = CrcByte(_crc, b);
}

void RecordEncoder::Varint(std::uint64_t v) {
    while (v >= 0x80) {
        // The cast keeps the low seven bits and the continuation bit: 300 is written as AC, then
        // the remaining 2 as 02.
        Put(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    Put(static_cast<std::uint8_t>(v));
}

void RecordEncoder::Signed(std::int64_t v) {
    Varint(Zigzag(v));
}

// Lowest byte first, as Reader::Fixed expects.
void RecordEncoder::Fixed(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Put(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordEncoder::String(const std::string& s) {
    // Longer text is cut, because the reader refuses more than this many bytes.
    const std::size_t n = std::min(s.size(), kMaxString);
    Varint(n);
    for (std::size_t i = 0; i < n; ++i) Put(static_cast<std::uint8_t>(s[i]));
}

void RecordEncoder::Coordinate(float v) {
    // The form chosen is not written here. The caller has to store it in the pointer flags, or the
    // reader cannot tell the two apart. A whole 540 takes two bytes instead of four.
    if (IsWhole(v))
        Signed(static_cast<std::int64_t>(v));
    else
        Fixed(eng::BitCast<std::uint32_t>(v), 4);
}

std::vector<std::uint8_t> RecordEncoder::TakeBytes() {
    std::vector<std::uint8_t> out;
    // Leaves the buffer empty while the checksum and last frame carry on, so the stream can be
    // taken in pieces.
    out.swap(_out);
    return out;
}

void RecordEncoder::Header(const RaceRecord& h) {
    for (std::uint8_t b : kMagic) Put(b);
    Fixed(RaceRecord::kFormatVersion, 2);
    String(h.gameVersion);
    Fixed(h.seed, 4);
    Signed(h.level);
    String(h.levelName);
    Signed(h.complexity);
    // Clamped to the range that the reader accepts.
    Signed(std::clamp(h.screenWidth, 1, kMaxScreen));
    Signed(std::clamp(h.screenHeight, 1, kMaxScreen));
    std::size_t n = 0;
    // The count precedes the entries, so this test must agree with the one in the loop below.
    // Unfit keys are left out, not cut, as a cut key could equal another one. The reader wants
    // strictly rising keys, so the list has to arrive sorted and without duplicates.
    for (const auto& [key, value] : h.progress) n += !key.empty() && key.size() <= kMaxString;
    Varint(std::min<std::uint64_t>(n, kMaxProgress));
    std::size_t written = 0;
    for (const auto& [key, value] : h.progress) {
        if (key.empty() || key.size() > kMaxString || written == kMaxProgress) continue;
        String(key);
        Signed(value);
        ++written;
    }
}

void RecordEncoder::Add(const RecordEvent& e) {
    // Events have to come in frame order: a negative difference would turn into a huge unsigned
    // number.
    const std::int64_t delta = e.frame - _lastFrame;
    _lastFrame = e.frame;
    // The kind sits in the low three bits and the frame distance above them. A distance of up to
    // 15 frames fits in one byte, since 15 << 3 | 7 is 127.
    Varint((static_cast<std::uint64_t>(delta) << 3) | static_cast<unsigned>(e.kind));
    switch (e.kind) {
        case RecordEvent::Kind::Pointer: {
            const bool wx = IsWhole(e.pointer.position.x), wy = IsWhole(e.pointer.position.y);
            // Bit 0 is held, bit 1 touch, bits 2 and 3 tell whether x and y are whole. The upper
            // four bits stay zero, which the reader checks.
            Put(static_cast<std::uint8_t>(e.pointer.held | e.pointer.touch << 1 | wx << 2 |
                                          wy << 3));
            Coordinate(e.pointer.position.x);
            Coordinate(e.pointer.position.y);
            break;
        }
        case RecordEvent::Kind::Step:
            // The difference is taken between bit patterns, not seconds, so the exact float comes
            // back. Nearby steps have nearby patterns and stay short.
            Signed(static_cast<std::int64_t>(eng::BitCast<std::uint32_t>(e.step)) -
                   static_cast<std::int64_t>(kFixedBits));
            break;
        case RecordEvent::Kind::Hash:
            Fixed(e.hash, 8);
            break;
        // The tag alone says it all.
        case RecordEvent::Kind::GiveUp:
        case RecordEvent::Kind::Slip:
            break;
        case RecordEvent::Kind::Screen:
            Signed(std::clamp(e.width, 1, kMaxScreen));
            Signed(std::clamp(e.height, 1, kMaxScreen));
            break;
    }
}

void RecordEncoder::End(std::int64_t frames, std::uint64_t finalHash) {
    // The end mark carries the run's length as one more frame distance, so frames must not be less
    // than the last event's frame.
    const std::int64_t delta = frames - _lastFrame;
    _lastFrame = frames;
    Varint((static_cast<std::uint64_t>(delta) << 3) | kEndKind);
    Fixed(finalHash, 8);
    const std::uint32_t crc = ~_crc;
    // These bytes bypass Put, because the checksum does not cover itself.
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

std::vector<std::uint8_t> RaceRecord::Encode() const {
    RecordEncoder enc;
    enc.Header(*this);
    for (const RecordEvent& e : events) enc.Add(e);
    enc.End(frames, finalHash);
    return enc.TakeBytes();
}

// --- reading ----------------------------------------------------------------

RecordRead DecodeRecord(std::span<const std::uint8_t> bytes) {
    RecordRead out;
    RaceRecord& r = out.record;
    Reader in(bytes);
    const char* inHeader = "inside the header";
    for (std::uint8_t m : kMagic) {
        std::uint8_t b;
        // A file shorter than the mark gets this message too, rather than one about truncation.
        if (!in.Byte(b, inHeader) || b != m) {
            out.error = "not a Hoplane record (it does not begin with HOPLREC)";
            return out;
        }
    }
    std::uint64_t version;
    if (!in.Fixed(version, 2, inHeader)) {
        out.error = in.Error();
        return out;
    }
    // Tested before anything else is read, since a newer format may lay out the rest differently.
    if (version > RaceRecord::kFormatVersion) {
        out.error = "record format version " + std::to_string(version) +
                    " is newer than this build reads (" +
                    std::to_string(RaceRecord::kFormatVersion) + "): replay it with a newer game";
        return out;
    }
    if (version == 0) {
        out.error = "corrupt at byte 8: record format version 0";
        return out;
    }
    std::uint64_t seed = 0;
    int width = 0, height = 0;
    in.Mark();
    // The results of these reads are ignored on purpose: after a failure the later ones consume
    // nothing, and the check behind the stored values reports the first error.
    in.String(r.gameVersion, "a game version", inHeader);
    in.Fixed(seed, 4, inHeader);
    r.seed = static_cast<std::uint32_t>(seed);
    in.Mark();
    in.Int(r.level, 0, 1'000'000'000, "the level number", inHeader);
    in.Mark();
    in.String(r.levelName, "a level name", inHeader);
    in.Mark();
    in.Int(r.complexity, 0, 2, "the difficulty", inHeader);
    in.Mark();
    in.Int(width, 1, kMaxScreen, "the screen width", inHeader) &&
        in.Int(height, 1, kMaxScreen, "the screen height", inHeader);
    r.screenWidth = width;
    r.screenHeight = height;
    std::uint64_t count = 0;
    in.Mark();
    if (in.Varint(count, inHeader) && count > kMaxProgress)
        in.Corrupt(std::to_string(count) + " stored values (at most " +
                   std::to_string(kMaxProgress) + ")");
    for (std::uint64_t i = 0; i < count && !in.Failed(); ++i) {
        std::string key;
        int value = 0;
        in.Mark();
        if (!in.String(key, "a stored key", inHeader)) break;
        if (key.empty()) in.Corrupt("an empty stored key");
        // Equal keys are refused as well, so each key occurs once.
        if (!r.progress.empty() && key <= r.progress.back().first)
            in.Corrupt("stored keys out of order");
        in.Int(value, INT32_MIN, INT32_MAX, "a stored value", inHeader);
        r.progress.emplace_back(std::move(key), value);
    }
    if (in.Failed()) {
        out.error = in.Error();
        return out;
    }

    const char* inEvents = "before the end mark";
    std::int64_t frame = 0;
    // Zero stands for "not seen yet". It cannot clash with a real event, as those start at frame
    // 1.
    std::int64_t lastPointer = 0, lastStep = 0, lastScreen = 0, lastHash = 0;
    std::int64_t lastGiveUp = 0, lastSlip = 0;
    // The recorder hashes after every 30th frame: a run of n frames holds n / 30 hashes,
    // so the frames a replay plays follow the bytes it holds.
    std::int64_t hashDue = RaceRecord::kHashEvery;
    bool ended = false;
    while (!ended && !in.Failed()) {
        in.Mark();
        std::uint64_t tag;
        if (!in.Varint(tag, inEvents)) break;
        const unsigned kind = tag & 7;
        const std::uint64_t delta = tag >> 3;
        // Compared by subtraction, since adding an unchecked distance to frame could overflow.
        // frame never exceeds the limit, so the difference is not negative.
        if (delta > static_cast<std::uint64_t>(RaceRecord::kMaxFrames - frame)) {
            in.Corrupt("a frame number past " + std::to_string(RaceRecord::kMaxFrames));
            break;
        }
        frame += static_cast<std::int64_t>(delta);
        // With a hash due at frame 30, an event in frame 31 is refused. Frame 30 itself must pass,
        // because the hash may be the very event being read.
        if (frame > hashDue) {
            in.Corrupt("no positions hash after frame " + std::to_string(hashDue));
            break;
        }
        if (kind == kEndKind) {
            std::uint64_t hash;
            if (!in.Fixed(hash, 8, inEvents)) break;
            // Taken before the stored checksum is read, as those four bytes would otherwise enter
            // the sum.
            const std::uint32_t crc = in.Crc();
            std::uint64_t stored;
            if (!in.Fixed(stored, 4, "inside the end mark's checksum")) break;
            if (stored != crc) {
                out.error = "corrupt: the checksum does not match the contents";
                return out;
            }
            r.frames = frame;
            r.finalHash = hash;
            ended = true;
            break;
        }
        // The end mark has been handled above, so a run of zero frames is still accepted.
        if (frame < 1) {
            in.Corrupt("an event before the first frame");
            break;
        }
        RecordEvent e;
        e.frame = frame;
        e.kind = static_cast<RecordEvent::Kind>(kind);
        // Allows one event of a kind per frame. Each kind passes its own variable, so a step and a
        // pointer sample may share a frame.
        auto once = [&](std::int64_t& last, const char* what) {
            if (last == frame)
                in.Corrupt(std::string("two ") + what + " in frame " + std::to_string(frame));
            last = frame;
        };
        switch (e.kind) {
            case RecordEvent::Kind::Pointer: {
                once(lastPointer, "pointer samples");
                std::uint8_t flags = 0;
                // A break in these cases leaves only the switch; the loop ends because the reader
                // has failed.
                if (!in.Byte(flags, inEvents)) break;
                if (flags & 0xF0) {
                    in.Corrupt("unknown pointer flags");
                    break;
                }
                e.pointer.held = flags & 1;
                e.pointer.touch = flags & 2;
                in.Coordinate(flags & 4, e.pointer.position.x, inEvents) &&
                    in.Coordinate(flags & 8, e.pointer.position.y, inEvents);
                break;
            }
            case RecordEvent::Kind::Step: {
                once(lastStep, "time steps");
                std::uint64_t v;
                if (!in.Varint(v, inEvents)) break;
                // Undoes the writer's subtraction: a stored 0 gives the fixed step.
                const std::int64_t bits = static_cast<std::int64_t>(kFixedBits) + Unzigzag(v);
                if (bits < 0 || bits > static_cast<std::int64_t>(UINT32_MAX)) {
                    in.Corrupt("a time step out of range");
                    break;
                }
                e.step = eng::BitCast<float>(static_cast<std::uint32_t>(bits));
                if (!std::isfinite(e.step) || e.step < 0)
                    in.Corrupt("a time step that is not a finite number of seconds >= 0");
                break;
            }
            case RecordEvent::Kind::Hash: {
                once(lastHash, "hashes");
                in.Fixed(e.hash, 8, inEvents);
                // Only a hash exactly on the due frame moves the schedule on, from 30 to 60 for
                // example.
                if (frame == hashDue) hashDue += RaceRecord::kHashEvery;
                break;
            }
            case RecordEvent::Kind::GiveUp:
                once(lastGiveUp, "give-ups");
                break;
            case RecordEvent::Kind::Slip:
                once(lastSlip, "slips");
                break;
            case RecordEvent::Kind::Screen:
                once(lastScreen, "screen sizes");
                in.Int(e.width, 1, kMaxScreen, "a screen width", inEvents) &&
                    in.Int(e.height, 1, kMaxScreen, "a screen height", inEvents);
                break;
            default:
                in.Corrupt("unknown event kind " + std::to_string(kind));
                break;
        }
        // Within one frame, the events applied before it must precede those recorded after it.
        // Looking at the last event is enough, since the list so far already keeps this order.
        if (!in.Failed() && !r.events.empty() && r.events.back().frame == frame &&
            e.BeforeFrame() && !r.events.back().BeforeFrame())
            in.Corrupt("an input event after the frame's hash");
        if (!in.Failed()) r.events.push_back(e);
    }
    if (in.Failed()) {
        out.error = in.Error();
        return out;
    }
    if (!ended) {
        out.error = "truncated: the file ends at byte " + std::to_string(bytes.size()) +
                    " before the end mark";
        return out;
    }
    // The checksum ends before any trailing bytes, so they need a test of their own.
    if (!in.AtEnd()) {
        out.error =
            "corrupt: " + std::to_string(bytes.size() - in.Pos()) + " bytes after the end mark";
        return out;
    }
    // Set only here, after every check has passed. On an error the record may be partly filled, so
    // look at ok first.
    out.ok = true;
    return out;
}

RecordRead ReadRecordFile(const std::string& path) {
    RecordRead out;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        out.error = std::string("cannot open it: ") + std::strerror(errno);
        return out;
    }
    std::vector<std::uint8_t> bytes;
    char buf[65536];
    // The last, shorter block makes read fail but still counts bytes, so both tests are needed:
    // 70000 bytes arrive as 65536 and then 4464.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        bytes.insert(bytes.end(), buf, buf + f.gcount());
        // Checked after each block, so an oversized file is dropped early instead of being loaded
        // whole.
        if (bytes.size() > kMaxRecordFileBytes) {
            out.error = "larger than " + std::to_string(kMaxRecordFileBytes >> 20) +
                        " MB: not a record this game wrote";
            return out;
        }
    }
    // The loop also ends at a normal end of file; bad() singles out a real read error.
    if (f.bad()) {
        out.error = std::string("cannot read it: ") + std::strerror(errno);
        return out;
    }
    return DecodeRecord(bytes);
}
