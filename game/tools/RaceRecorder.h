#pragma once
// Records the running game (window or headless) as a RaceRecord: created once the store
// is open and the platform started, before the game scene loads, it notes the stored
// progress and the screen, then at every frame's input sample the time step (when not
// the fixed one), the screen size and the pointer when they changed, and after every
// kHashEvery-th frame the positions' hash. The header waits for the first level to spawn
// (it names that level); from then on the file grows every half second, so a run that is
// killed leaves all but its last moments behind (and reads as truncated).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/tools/RaceRecord.h"

class RaceRecorder {
public:
    /// Records into memory (Bytes()); seed: the seed the run was started with.
    explicit RaceRecorder(std::uint32_t seed);
    /// Records into a file; Error() says when it cannot be written.
    RaceRecorder(std::uint32_t seed, const std::string& path);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    /// Why the file cannot be written (empty: it can).
    const std::string& Error() const { return _error; }
    /// Writes the end mark (with the hash after the last frame) and closes the file;
    /// false when something could not be written. Later frames are not recorded.
    bool Finish();

    /// The record so far (in memory: all of it once finished).
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    /// Frames recorded.
    std::int64_t Frames() const { return _frame; }
    /// The positions' hashes folded over the run (RaceHash::Fold), the final one last.
    std::uint64_t Chain() const { return _chain; }

private:
    void Start();
    void Sampled();
    void FrameEnded();
    void LevelSpawned();
    void WriteHeader();
    void Flush();

    RaceRecord _header;
    RecordEncoder _encoder;
    std::vector<RecordEvent> _early;  // events before the header is written
    bool _headerWritten = false;
    bool _finished = false;
    std::FILE* _file = nullptr;
    std::string _path, _error;
    std::vector<std::uint8_t> _bytes;
    std::int64_t _frameBase = 0, _frame = 0;
    RecordPointer _pointer;
    int _width = 0, _height = 0;
    std::uint64_t _chain = 0;
    eng::Subscription _sampled, _frameEnded, _level, _gaveUp, _slipped;
};
