// The record format (round trip, compactness, a table of broken records), and a race
// recorded and replayed in the game's own path (HeadlessPlay with the screen bot).
#include <sys/wait.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/RaceRecord.h"
#include "game/tools/RaceRecorder.h"
#include "game/tools/RaceReplay.h"
#include "game/tools/RaceWatcher.h"
#include "tests/game/GameTestEnv.h"

namespace {

// One record with each kind of event the format tests use and awkward values: a negative number,
// the largest 32-bit int, a key that begins with a non-ASCII letter. Other tests change events by
// index, so their order here matters.
RaceRecord Sample() {
    RaceRecord r;
    r.gameVersion = "9.9.9";
    r.seed = 0xDEADBEEF;
    r.level = 12;
    r.levelName = "Easy02";
    r.complexity = 2;
    r.screenWidth = 1080;
    r.screenHeight = 1920;
    r.progress = {{"Boots1", 1}, {"levelIndex", -5}, {"Сrystal", 2147483647}};
    // Fills in the frame and kind; the caller then sets the fields that belong to that kind, and
    // the rest keep their defaults.
    auto ev = [&](std::int64_t f, RecordEvent::Kind k) {
        RecordEvent e;
        e.frame = f;
        e.kind = k;
        return e;
    };
    RecordEvent p = ev(3, RecordEvent::Kind::Pointer);
    p.pointer = {true, true, {270, 190}};
    RecordEvent s = ev(3, RecordEvent::Kind::Step);
    s.step = 0.0171234f;
    RecordEvent q = ev(7, RecordEvent::Kind::Pointer);
    // The y of minus zero compares equal to plain zero as a float, so a lost sign shows up just in
    // a comparison of bits.
    q.pointer = {false, false, {12.25f, -0.0f}};
    RecordEvent sc = ev(8, RecordEvent::Kind::Screen);
    sc.width = 540;
    sc.height = 960;
    RecordEvent h = ev(30, RecordEvent::Kind::Hash);
    h.hash = 0x0123456789ABCDEFull;
    // The step goes ahead of the pointer of the same frame 3, which makes events[0] the step,
    // events[1] the first pointer, events[3] the screen and events[4] the hash.
    r.events = {s, p, q, sc, h, ev(30, RecordEvent::Kind::GiveUp)};
    r.frames = 31;
    r.finalHash = 42;
    return r;
}

TEST(RaceRecordFormat, ReadsBackWhatItWrote) {
    const RaceRecord r = Sample();
    const RecordRead back = DecodeRecord(r.Encode());
    // A refused record carries its reason in error, which is printed here before its fields are
    // looked at.
    ASSERT_TRUE(back.ok) << back.error;
    const RaceRecord& b = back.record;
    EXPECT_EQ(b.gameVersion, r.gameVersion);
    EXPECT_EQ(b.seed, r.seed);
    EXPECT_EQ(b.level, 12);
    EXPECT_EQ(b.levelName, "Easy02");
    EXPECT_EQ(b.complexity, 2);
    EXPECT_EQ(b.screenWidth, 1080);
    EXPECT_EQ(b.screenHeight, 1920);
    EXPECT_EQ(b.progress, r.progress);
    EXPECT_EQ(b.frames, 31);
    EXPECT_EQ(b.finalHash, 42u);
    // The sizes must agree before the loop and the fixed indices below read from both lists.
    ASSERT_EQ(b.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(b.events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(b.events[i].kind, r.events[i].kind) << i;
    }
    // The step is compared as raw bits, since a replay that adds up slightly different steps would
    // drift away from the recorded race.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(b.events[0].step),
              std::bit_cast<std::uint32_t>(0.0171234f));
    EXPECT_EQ(b.events[1].pointer, r.events[1].pointer);
    // Bit for bit, the minus sign of a zero included.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(b.events[2].pointer.position),
              std::bit_cast<std::uint64_t>(r.events[2].pointer.position));
    EXPECT_EQ(b.events[3].width, 540);
    EXPECT_EQ(b.events[4].hash, 0x0123456789ABCDEFull);
}

TEST(RaceRecordFormat, SixtySecondsOfAWindowedRaceStayWellUnder64KB) {
    // The worst case a person makes: the clock's step differs every frame and the mouse
    // moves every frame, for a minute.
    RaceRecord r;
    // 3600 frames at 60 a second make the minute.
    for (std::int64_t f = 1; f <= 3600; ++f) {
        RecordEvent s;
        s.frame = f;
        s.kind = RecordEvent::Kind::Step;
        // The remainder runs from 0 to 16, so neighbouring frames differ in their step: frame 20
        // gives 3 and a step of about 0.01697 s.
        s.step = 1.0f / 60.0f + static_cast<float>(f % 17) * 1e-4f;
        RecordEvent p;
        p.frame = f;
        // The pointer is held for 80 frames of each 90 while x sweeps from 200 to 249. Frame 89 is
        // released at x = 239; frame 90 is held again at x = 240.
        p.pointer = {f % 90 < 80, false, {static_cast<float>(200 + f % 50), 480.0f}};
        r.events.push_back(s);
        r.events.push_back(p);
        if (f % RaceRecord::kHashEvery == 0) {
            RecordEvent h;
            h.frame = f;
            h.kind = RecordEvent::Kind::Hash;
            // The unsigned product wraps around, which fills the high bits too, so the hashes
            // can't shrink the way small numbers would.
            h.hash = static_cast<std::uint64_t>(f) * 0x9E3779B97F4A7C15ull;
            r.events.push_back(h);
        }
    }
    r.frames = 3600;
    const std::size_t size = r.Encode().size();
    // Three raw floats a frame, the step and the two coordinates, would alone take 3600 * 12 =
    // 43,200 bytes. The limit of 40,960 therefore holds only if the encoder packs them tighter,
    // with frame numbers and hashes on top.
    EXPECT_LT(size, 40u * 1024) << size;
    EXPECT_TRUE(DecodeRecord(r.Encode()).ok);
}

TEST(RaceRecordFormat, RefusesBrokenRecordsWithOneClearLine) {
    const std::vector<std::uint8_t> good = Sample().Encode();
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    // A record whose events come out of the encoder's reach: a pointer position that is
    // not finite, a negative time step.
    RaceRecord nan = Sample();
    nan.events[1].pointer.position.x = std::numeric_limits<float>::quiet_NaN();
    RaceRecord negative = Sample();
    negative.events[0].step = -0.5f;
    // Each give-up or slip starts the race's end or a death: one of each a frame at most.
    RaceRecord giveUps = Sample();
    giveUps.events.push_back(giveUps.events.back());
    RaceRecord slips = Sample();
    RecordEvent slip = slips.events.back();
    slip.kind = RecordEvent::Kind::Slip;
    slips.events.insert(slips.events.end(), 3, slip);
    // A record plays as many frames as its hashes vouch for: a day of frames in 50 bytes
    // is not one the game wrote.
    RaceRecord day = Sample();
    day.events.clear();
    day.progress.clear();
    day.frames = RaceRecord::kMaxFrames;
    RaceRecord gap = Sample();
    gap.events.back().frame = 61;  // the give-up, past the missing hash of frame 60
    gap.frames = 62;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;  // the line begins with it
    } cases[] = {
        {"empty", {}, "not a Hoplane record"},
        {"another file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "not a Hoplane record"},
        {"cut in the magic", cut(5), "not a Hoplane record"},
        {"cut in the version", cut(9), "truncated"},
        {"cut in the header", cut(20), "truncated"},
        {"cut in the events", cut(good.size() - 20), "truncated"},
        {"cut in the checksum", cut(good.size() - 2), "truncated"},
        {"future version", with(8, 2), "record format version 2 is newer"},
        {"version 0", with(8, 0), "corrupt"},
        {"flipped byte", with(good.size() - 14, good[good.size() - 14] ^ 0x40), "corrupt"},
        {"bad checksum", with(good.size() - 1, good.back() ^ 1), "corrupt"},
        {"bytes after the end", longer, "corrupt"},
        {"nan position", nan.Encode(), "corrupt"},
        {"negative step", negative.Encode(), "corrupt"},
        {"huge string", with(10, 0xFF), "corrupt"},
        {"two give-ups in a frame", giveUps.Encode(), "corrupt"},
        {"four slips in a frame", slips.Encode(), "corrupt"},
        {"a day of frames without a hash", day.Encode(), "corrupt"},
        {"a missing hash", gap.Encode(), "corrupt"},
    };
    for (const Case& c : cases) {
        const RecordRead r = DecodeRecord(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
    }
    EXPECT_LT(day.Encode().size(), 64u);
    EXPECT_NE(DecodeRecord(giveUps.Encode()).error.find("two give-ups in frame 30"),
              std::string::npos);
    EXPECT_NE(DecodeRecord(day.Encode()).error.find("no positions hash after frame 30"),
              std::string::npos);
    EXPECT_NE(DecodeRecord(gap.Encode()).error.find("no positions hash after frame 60"),
              std::string::npos);
    // Every cut of a good record is refused, none crashes.
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeRecord(cut(n)).ok) << n;
}

TEST(RaceRecordFormat, TheGameRefusesABrokenOrMissingRecordWithExitCode2) {
    const std::string path = ::testing::TempDir() + "/broken.rec";
    std::vector<std::uint8_t> bytes = Sample().Encode();
    bytes.resize(bytes.size() / 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string missing = ::testing::TempDir() + "/missing.rec";
    std::remove(missing.c_str());
    const std::string out = ::testing::TempDir() + "/broken.txt";
    const std::string game = std::string(HOPLANE_BINARY_DIR) + "/hoplane";
    // Headless, and in a window under the dummy video driver: a windowed start draws the
    // sprites and the font on workers, which the early return must outlive cleanly.
    struct Case {
        const char* how;
        const std::string& record;
        const char* error;
    };
    const Case cases[] = {
        {"--headless", path, ": truncated"},
        {"", path, ": truncated"},
        {"--headless", missing, ": cannot open it"},
        {"", missing, ": cannot open it"},
    };
    for (const Case& c : cases) {
        const int status = std::system(("SDL_VIDEODRIVER=dummy HOPLANE_LOG_QUIET=1 " + game + " " +
                                        c.how + " --replay " + c.record + " --verify --data-dir " +
                                        ::testing::TempDir() + "/broken-data 2>" + out)
                                           .c_str());
        const std::string what = std::string(c.how) + " " + c.record;
        ASSERT_TRUE(WIFEXITED(status)) << what << ": ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 2) << what;
        std::ifstream in(out);
        std::string line, all;
        int lines = 0;
        while (std::getline(in, line)) all += line, ++lines;
        EXPECT_EQ(lines, 1) << what << ": " << all;
        EXPECT_NE(all.find("cannot replay " + c.record + c.error), std::string::npos)
            << what << ": " << all;
    }
}

// --- a race recorded and played back in the game's own path ----------------------

class RaceReplayTest : public gametest::GameTest {
protected:
    // A program's start: the seed, the store, a released pointer, the intro scene.
    void StartGame(std::uint32_t seed) {
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        // Seeded before a scene exists, so whatever draws random numbers while loading gets the
        // same ones for the same seed.
        eng::Random::InitState(seed);
        eng::Input::Reset();
        eng::Screen::Reset();
        // The game's pointer reads the engine's input, the same route in a recording and in a
        // replay.
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        GameScene::Register();
    }
    // Kept apart from the start so that a recorder can be put in place, or a record prepared,
    // before the first scene loads.
    void LoadIntro() { eng::Scene::LoadSceneImmediate(GameScene::kIntro); }

    // Records races played by the screen bot; the lines each race told.
    std::vector<std::uint8_t> Record(std::uint32_t seed, int races,
                                     std::vector<std::string>& lines) {
        StartGame(seed);
        // Must stand between the start and the intro: created later, it would miss what happens
        // from the first scene on.
        RaceRecorder recorder(seed);
        LoadIntro();
        for (const RaceResult& r : HeadlessPlay::Run(races, true)) lines.push_back(r.ToJson());
        // The recording is closed before its bytes are taken.
        EXPECT_TRUE(recorder.Finish());
        return recorder.Bytes();
    }

    ReplayOutcome Replay(const RaceRecord& record, std::vector<std::string>& lines) {
        // Clears what the recorded run left behind, so the replay can't lean on it.
        gametest::ResetGame();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        // Takes the place of the seeding and resets in StartGame, with the values from the record,
        // and so has to come before the scene loads.
        RaceReplay::Prepare(record);
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        GameScene::Register();
        LoadIntro();
        // Writes a line for each race the replay ends. It has to be alive for the whole of Play,
        // which runs before this scope closes.
        RaceWatcher watcher([&](const RaceResult& r) { lines.push_back(r.ToJson()); });
        return RaceReplay::Play(record, true);
    }
};

TEST_F(RaceReplayTest, ARecordedRaceReplaysToTheSameHashesAndTheSameLines) {
    Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);  // stored progress at start
    std::vector<std::string> recorded, replayed;
    const std::vector<std::uint8_t> bytes = Record(11, 2, recorded);
    // Read now, because Replay resets the game before it plays.
    const int levelAfter = Prefs::GetInt(PlayerData::KeyCurrentLevel);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_LT(bytes.size(), 8u * 1024) << "a headless race is a few hundred bytes";
    const RecordRead read = DecodeRecord(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.record.seed, 11u);
    EXPECT_EQ(read.record.level, 2);
    EXPECT_FALSE(read.record.levelName.empty());
    EXPECT_EQ(read.record.gameVersion, GameVersion());
    bool storedLevel = false;
    for (const auto& [k, v] : read.record.progress)
        storedLevel |= k == PlayerData::KeyCurrentLevel && v == 2;
    EXPECT_TRUE(storedLevel) << "the stored progress at start is in the header";

    const ReplayOutcome out = Replay(read.record, replayed);
    EXPECT_TRUE(out.Matches()) << out.Verdict();
    EXPECT_EQ(out.frames, read.record.frames);
    // A match means little if hardly any hash was compared, so a minimum is required.
    EXPECT_GT(out.hashesChecked, 10);
    EXPECT_EQ(out.levelSpawned, read.record.levelName);
    // The crystal ledger (balance_end, payouts, prices) is kept by the headless runner's
    // own bookkeeping, not yet by the replay's race watcher: compare the lines without it.
    const auto withoutLedger = [](std::vector<std::string> lines) {
        // The list came in by value, so the caller's lines stay whole. The cut runs from the comma
        // before balance_end up to the comma before shop_draws:
        // {"a":1,"balance_end":5,"shop_draws":[]} becomes {"a":1,"shop_draws":[]}.
        for (std::string& l : lines) {
            const auto from = l.find(",\"balance_end\"");
            const auto to = l.find(",\"shop_draws\"");
            // A line without both fields in this order is left as it is.
            if (from != std::string::npos && to != std::string::npos && to > from)
                l.erase(from, to - from);
        }
        return lines;
    };
    EXPECT_EQ(withoutLedger(replayed), withoutLedger(recorded));
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevel), levelAfter)
        << "the replay played both races to the same stored progress";

    // A record that does not match what the game does names the first frame it differs.
    RaceRecord tampered = read.record;
    // Points into the events of the copy, so that list must not grow before the hash is changed.
    RecordEvent* hash = nullptr;
    for (RecordEvent& e : tampered.events)
        if (e.kind == RecordEvent::Kind::Hash && e.frame == 300) hash = &e;
    ASSERT_NE(hash, nullptr);
    // One flipped bit is the smallest difference a hash can have, and the inputs stay untouched,
    // so the races themselves play as before.
    hash->hash ^= 1;
    std::vector<std::string> again;
    const ReplayOutcome bad = Replay(tampered, again);
    EXPECT_FALSE(bad.Matches());
    EXPECT_EQ(bad.differsAt, 300);
    EXPECT_NE(bad.Verdict().find("at frame 300"), std::string::npos) << bad.Verdict();
}

TEST_F(RaceReplayTest, AnInputTheRecordDoesNotHoldIsCaught) {
    std::vector<std::string> recorded, replayed;
    const RecordRead read = DecodeRecord(Record(5, 1, recorded));
    ASSERT_TRUE(read.ok) << read.error;
    // The start press comes a frame late.
    RaceRecord late = read.record;
    // Minus one stands for no press found yet.
    std::int64_t pressed = -1;
    for (RecordEvent& e : late.events)
        if (e.kind == RecordEvent::Kind::Pointer && e.pointer.held && pressed < 0) {
            // Saved before the shift: a press at frame 40 leaves pressed at 40 and the event at
            // 41. Setting it also ends the search, so later presses keep their frames.
            pressed = e.frame;
            ++e.frame;
        }
    ASSERT_GT(pressed, 0);
    const ReplayOutcome out = Replay(late, replayed);
    EXPECT_FALSE(out.Matches());
    // A late press shows up when a following hash is compared, not on the frame itself. The upper
    // bound gives it two hash intervals to appear.
    EXPECT_GT(out.differsAt, pressed);
    EXPECT_LE(out.differsAt, pressed + 2 * RaceRecord::kHashEvery);
}

}  // namespace

namespace {

TEST_F(RaceReplayTest, GivingUpAgainOnTheDefeatScreenStartsNothing) {
    // What a replay does with a give-up event: the first ends the race, the ones after
    // it, while the defeat screen stands, do nothing.
    StartGame(3);
    LoadIntro();
    for (int f = 0; f < 600 && !RaceWatcher::Waiting(); ++f)
        eng::FrameLoop::RunFrame(RaceRecord::kFixedStep);
    ASSERT_TRUE(RaceWatcher::Waiting());
    int told = 0;
    eng::Subscription gaveUp = RaceWatcher::GaveUp.Listen([&] { ++told; });
    const int routines = eng::Routines::RunningCount();
    for (int i = 0; i < 1000; ++i) RaceWatcher::GiveUp();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(RaceWatcher::RaceOver());
    EXPECT_LE(eng::Routines::RunningCount(), routines + 1);
}

}  // namespace
