#pragma once
// A recorded run of the game: what it needs to be played again frame for frame (the
// game version, the seed, the first race's level, the screen size and the stored
// progress at start), then, in frame order, every change of the pointer, every frame
// time step that is not the fixed 1/60 s, and the hash of the walkers' and platforms'
// positions every 30 frames. The byte format is docs/record-format.md; RecordEncoder
// writes it piece by piece (a recording streams to its file), DecodeRecord reads it
// whole and refuses anything truncated, corrupt or from a newer format.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

/// The primary pointer as a frame's input sample latched it.
struct RecordPointer {
    bool held = false;
    bool touch = false;
    eng::Vector2 position;  // pixels from the bottom-left corner
    bool operator==(const RecordPointer&) const = default;
};

struct RecordEvent {
    enum class Kind : std::uint8_t {
        Pointer = 0,  // before the frame: the pointer this frame samples
        Step = 1,     // before the frame: its time step, when not the fixed one
        Hash = 2,     // after the frame: the positions' hash
        GiveUp = 3,   // after the frame: the running race was given up (out of time)
        Screen = 4,   // before the frame: the screen size changed
        Slip = 5,     // after the frame: the player's walker died where it stood (the bot's slip)
    };
    std::int64_t frame = 0;  // from 1, the first frame of the run
    Kind kind = Kind::Pointer;
    RecordPointer pointer;      // Pointer
    float step = 0;             // Step, seconds
    std::uint64_t hash = 0;     // Hash
    int width = 0, height = 0;  // Screen, pixels

    /// Whether the event is applied before its frame runs (else after it).
    bool BeforeFrame() const {
        return kind == Kind::Pointer || kind == Kind::Step || kind == Kind::Screen;
    }
};

struct RaceRecord {
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr float kFixedStep = 1.0f / 60.0f;                // seconds
    static constexpr int kHashEvery = 30;                            // frames
    static constexpr std::int64_t kMaxFrames = 60ll * 60 * 60 * 24;  // a day of frames

    std::string gameVersion;
    std::uint32_t seed = 0;
    int level = 0;          // the first race's level number (0: no race began)
    std::string levelName;  // and its level template
    int complexity = 0;  // the difficulty list played (LevelComplexity: 0 Easy, 1 Medium, 2 Hard)
    int screenWidth = 540, screenHeight = 960;          // pixels
    std::vector<std::pair<std::string, int>> progress;  // the store at start, key order
    std::vector<RecordEvent> events;                    // in frame order
    std::int64_t frames = 0;                            // frames the run lasted
    std::uint64_t finalHash = 0;                        // the hash after the last frame

    /// The whole record in the byte format.
    std::vector<std::uint8_t> Encode() const;
};

/// Writes the format piece by piece: the header, events in frame order, the end mark.
/// Bytes() holds what was added since the last TakeBytes().
class RecordEncoder {
public:
    void Header(const RaceRecord& header);
    void Add(const RecordEvent& event);
    void End(std::int64_t frames, std::uint64_t finalHash);
    std::vector<std::uint8_t>& Bytes() { return _out; }
    /// Hands over the pending bytes (the checksum goes on over everything written).
    std::vector<std::uint8_t> TakeBytes();

private:
    void Put(std::uint8_t b);
    void Varint(std::uint64_t v);
    void Signed(std::int64_t v);
    void Fixed(std::uint64_t v, int bytes);
    void String(const std::string& s);
    void Coordinate(float v);

    std::vector<std::uint8_t> _out;
    std::uint32_t _crc = 0xFFFFFFFFu;
    std::int64_t _lastFrame = 0;
};

/// A record, or why it cannot be read (one line: "truncated ...", "corrupt ...",
/// "format version ...", "not a Hoplane record").
struct RecordRead {
    bool ok = false;
    RaceRecord record;
    std::string error;
};
RecordRead DecodeRecord(std::span<const std::uint8_t> bytes);
/// Reads a record file (at most kMaxFileBytes); the error names no file.
RecordRead ReadRecordFile(const std::string& path);
constexpr std::size_t kMaxRecordFileBytes = 64u << 20;

/// The version this build writes into its records.
const char* GameVersion();
