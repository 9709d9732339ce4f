/*
 * Turns the running game into a byte stream through its listeners: the input sample yields what a
 * replay must feed in before a frame, the frame's end yields a hash, and the first level to spawn
 * releases the header. Until the header is written, events queue in _early, because it has to
 * precede them in the stream; afterwards they go straight to the encoder. Flush moves the
 * encoder's bytes to the file or to memory, and Finish closes the stream with the last frame's
 * number and hash.
 */
#include "game/tools/RaceRecorder.h"

#include <cerrno>
#include <cstring>
#include "engine/core/BitCast.h"

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/level/QuillConfigLoader.h"
#include "game/tools/RaceHash.h"
#include "game/tools/RaceWatcher.h"
#include "game/world/Level.h"

RaceRecorder::RaceRecorder(std::uint32_t seed) {
    _header.seed = seed;
    Start();
}

RaceRecorder::RaceRecorder(std::uint32_t seed, const std::string& path) : _path(path) {
    _header.seed = seed;
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        _error = "cannot write the record " + path + ": " + std::strerror(errno);
        // Marked finished without Start, so nothing is subscribed and the destructor's Finish
        // returns at once.
        _finished = true;
        return;
    }
    Start();
}

RaceRecorder::~RaceRecorder() {
    Finish();
}

void RaceRecorder::Start() {
    _header.gameVersion = GameVersion();
    _header.progress = eng::Prefs::All();
    _header.complexity = static_cast<int>(QuillConfigLoader::FixedLevelComplexity);
    _width = _header.screenWidth = eng::Screen::Width();
    _height = _header.screenHeight = eng::Screen::Height();
    // Recorded frames count from here: if the engine stands at 7 now, the frame sampled at count 8
    // is frame 1.
    _frameBase = eng::Time::FrameCount();
    _chain = RaceHash::kStart;
    _sampled = eng::Input::Sampled.Listen([this] { Sampled(); });
    _frameEnded = eng::FrameLoop::FrameEnded.Listen([this] { FrameEnded(); });
    _level = LevelGenerator::LevelChanged.Listen([this](Level*) { LevelSpawned(); });
    // GiveUp and Slip carry no data of their own. They take the number of the last sampled frame,
    // and a replay applies them after running that frame.
    auto after = [this](RecordEvent::Kind kind) {
        RecordEvent e;
        e.frame = _frame;
        e.kind = kind;
        _headerWritten ? _encoder.Add(e) : _early.push_back(e);
    };
    _gaveUp = RaceWatcher::GaveUp.Listen([after] { after(RecordEvent::Kind::GiveUp); });
    _slipped = RaceWatcher::Slipped.Listen([after] { after(RecordEvent::Kind::Slip); });
}

void RaceRecorder::Sampled() {
    _frame = eng::Time::FrameCount() - _frameBase;
    auto add = [this](const RecordEvent& e) {
        _headerWritten ? _encoder.Add(e) : _early.push_back(e);
    };
    const float step = eng::Time::UnscaledDeltaTime();
    // A replay runs kFixedStep wherever no Step event stands, so a step with any other bits has to
    // be written.
    if (eng::BitCast<std::uint32_t>(step) != eng::BitCast<std::uint32_t>(RaceRecord::kFixedStep)) {
        RecordEvent e;
        e.frame = _frame;
        e.kind = RecordEvent::Kind::Step;
        e.step = step;
        add(e);
    }
    if (eng::Screen::Width() != _width || eng::Screen::Height() != _height) {
        _width = eng::Screen::Width();
        _height = eng::Screen::Height();
        RecordEvent e;
        e.frame = _frame;
        e.kind = RecordEvent::Kind::Screen;
        e.width = _width;
        e.height = _height;
        add(e);
    }
    const RecordPointer now{eng::Input::IsPointerHeld(), eng::Input::PointerIsTouch(),
                            eng::Input::PointerPosition()};
    // Bit for bit: a replay feeds exactly these numbers back.
    const bool same =
        now.held == _pointer.held && now.touch == _pointer.touch &&
        eng::BitCast<std::uint64_t>(now.position) == eng::BitCast<std::uint64_t>(_pointer.position);
    if (!same) {
        _pointer = now;
        RecordEvent e;
        e.frame = _frame;
        e.kind = RecordEvent::Kind::Pointer;
        e.pointer = now;
        add(e);
    }
}

void RaceRecorder::FrameEnded() {
    // Hashes fall on frames 30, 60, 90 and so on; the flush below also carries out the input
    // events added since the last one.
    if (_frame % RaceRecord::kHashEvery != 0) return;
    RecordEvent e;
    e.frame = _frame;
    e.kind = RecordEvent::Kind::Hash;
    e.hash = RaceHash::Positions();
    _chain = RaceHash::Fold(_chain, e.frame, e.hash);
    if (_headerWritten) {
        _encoder.Add(e);
        Flush();
    } else {
        _early.push_back(e);
    }
}

void RaceRecorder::LevelSpawned() {
    // Only the first level is named in the header; later levels of the run leave it alone.
    if (_headerWritten) return;
    const Level* level = LevelGenerator::CurrentLevel.Get();
    _header.level = PlayerData::CurrentLevel();
    _header.levelName = level ? level->GetGameObject()->Name() : "";
    WriteHeader();
}

void RaceRecorder::WriteHeader() {
    _headerWritten = true;
    _encoder.Header(_header);
    for (const RecordEvent& e : _early) _encoder.Add(e);
    _early.clear();
    Flush();
}

void RaceRecorder::Flush() {
    std::vector<std::uint8_t> bytes = _encoder.TakeBytes();
    if (!_file) {
        _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size() ||
        std::fflush(_file) != 0) {
        // The first failure's text is kept, as a later one would hide the cause.
        if (_error.empty())
            _error = "cannot write the record " + _path + ": " + std::strerror(errno);
    }
}

bool RaceRecorder::Finish() {
    // A second call, such as the destructor's after an explicit Finish, only repeats the outcome.
    if (_finished) return _error.empty();
    _finished = true;
    _sampled.Reset();
    _frameEnded.Reset();
    _level.Reset();
    _gaveUp.Reset();
    _slipped.Reset();
    // A run that ended before any level spawned still gets a header, with level 0 and an empty
    // name, ahead of its events and end mark.
    if (!_headerWritten) WriteHeader();
    const std::uint64_t last = RaceHash::Positions();
    // The final hash is folded even when the last frame was hashed already: a 60-frame run folds
    // frame 30, frame 60 and the final one.
    _chain = RaceHash::Fold(_chain, _frame, last);
    _encoder.End(_frame, last);
    Flush();
    if (_file && std::fclose(_file) != 0 && _error.empty())
        _error = "cannot write the record " + _path + ": " + std::strerror(errno);
    _file = nullptr;
    return _error.empty();
}
