// The tools' command lines as a player and a designer meet them: the help, the version,
// --name=value, and usage errors that are one line and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/hoplane/GameOptions.h"
#include "apps/levels/LevelTool.h"

namespace {

struct ToolRun {
    // Stays -1 when the shell cannot be started, and is set to -1 when the command did not exit
    // normally, so it cannot be mistaken for an exit code.
    int status = -1;
    std::string out, err;
};

// Runs a built executable with arguments through the shell; stdout and stderr apart.
ToolRun RunTool(const std::string& tool, const std::string& args) {
    // The process id keeps test processes running side by side from sharing the file. Within one
    // process the name is the same for each run, so runs must follow one another.
    const std::string err = std::filesystem::temp_directory_path() /
                            ("hoplane-cl-" + std::to_string(::getpid()) + ".err");
    // The shell splits args at spaces and interprets its special characters, so a caller must
    // quote whatever should reach the tool unchanged.
    const std::string cmd = std::string(HOPLANE_BINARY_DIR) + "/" + tool + " " + args + " 2>" + err;
    ToolRun r;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
            r.out.append(buf.data(), n);
        // pclose waits for the command and returns a wait status, not the exit code, so it has to
        // be decoded. The error file is read only after this, when the tool has finished writing
        // it.
        const int status = ::pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    std::filesystem::remove(err);
    return r;
}

// Counts line ends, so a final line without one is not counted. An expected count of 1 therefore
// also requires the message to end its line.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace

TEST(GameCommandLine, TakesNameEqualsValueAsNameValue) {
    const char* argv[] = {"hoplane",           "--frames=10", "--seed=7",
                          "--data-dir=/tmp/x", "--bot=human", "--complexity=Hard"};
    const GameOptions c = GameOptions::Parse(6, argv);
    // Stops the test before values of a failed parse are compared. The message is built only on
    // failure, so front() is not called on an empty list.
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    EXPECT_EQ(c.frames, 10);
    EXPECT_EQ(c.seed.value(), 7u);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_EQ(c.botProfile, BotProfile::Human);
    EXPECT_EQ(c.complexity, "Hard");
    // A repeated option keeps the last value, as the game always did.
    const char* twice[] = {"hoplane", "--frames", "5", "--frames", "9"};
    EXPECT_EQ(GameOptions::Parse(5, twice).frames, 9);
}

TEST(GameCommandLine, HelpDescribesEveryOptionSceneAndEnvironmentVariable) {
    const std::string help = GameOptions::Help();
    // Every option has a description after it on its line (or the next, for a long one).
    for (const char* option :
         {"--headless", "--frames", "--data-dir", "--seed", "--screenshot", "--scene", "--level",
          "--play", "--complexity", "--bot", "--uncapped", "--fixed-step", "--record", "--replay",
          "--verify", "--version", "--help"}) {
        // Matches an option at the start of a line after two spaces, with an optional -h, before
        // it and an optional value name after it, then a letter on the same line or after one line
        // break and its indent.
        const std::regex described("\\n  (-h,)?" + std::string(option) +
                                   "( [^\\n ]+)? *(\\n +)?[a-zA-Z]");
        EXPECT_TRUE(std::regex_search(help, described)) << option << " has no description";
    }
    for (const std::string& scene : GameOptions::Scenes())
        EXPECT_NE(help.find(" " + scene), std::string::npos) << scene;
    // Every HOPLANE_* variable the code reads is told of.
    std::set<std::string> variables;
    // Finds only calls with the name written out as a literal; a name built at run time or held in
    // a constant would not be checked.
    const std::regex getenv("getenv\\(\"(HOPLANE_[A-Z_]+)\"\\)");
    // The scan reads the source tree as the test runs. A missing folder makes the iterator throw,
    // which fails the test.
    for (const char* folder : {"engine", "game", "apps"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(
                 std::string(HOPLANE_SOURCE_DIR) + "/" + folder)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream s;
            s << in.rdbuf();
            const std::string text = s.str();
            for (std::sregex_iterator m(text.begin(), text.end(), getenv), end; m != end; ++m)
                variables.insert((*m)[1]);
        }
    // If the pattern or the folders stopped matching, the loop below would have nothing to check
    // and pass; this floor makes that a failure.
    EXPECT_GE(variables.size(), 5u) << "the source scan found too few variables";
    for (const std::string& v : variables)
        EXPECT_NE(help.find("  " + v + "="), std::string::npos) << v << " is not in the help";
    // The lambda returns a temporary vector, which the range-for keeps alive for the whole loop.
    // getline drops the line end, so the limit of 80 counts visible text only.
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::istringstream in(help);
             for (std::string l; std::getline(in, l);) lines.push_back(l);
             return lines;
         }())
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(GameCommandLine, VersionHelpAndUsageErrorsFromTheExecutable) {
    const ToolRun version = RunTool("hoplane", "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("hoplane ") + HOPLANE_VERSION + "\n");
    const ToolRun help = RunTool("hoplane", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, GameOptions::Help());
    // In turn: a value that is not a number, an unknown option, an option missing its value, and a
    // scene that does not exist.
    for (const char* args : {"--frames=ten", "--whatever", "--frames", "--scene nosuch"}) {
        const ToolRun r = RunTool("hoplane", args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err), 1) << args << ": " << r.err;
        // rfind from position 0 can match only at the very start, so this tests the prefix.
        EXPECT_EQ(r.err.rfind("hoplane: ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(LevelToolCommandLine, HasAHelpPerCommandAndAVersion) {
    const ToolRun top = RunTool("hoplane-levels", "--help");
    EXPECT_EQ(top.status, 0);
    // The line break, two spaces and trailing space tie the match to the command's own row in the
    // list, not to a mention in running text.
    for (const char* command : {"check", "play", "report"})
        EXPECT_NE(top.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
    struct Case {
        const char* command;
        std::vector<const char*> options;
    } cases[] = {{"check", {"FILE"}},
                 {"play", {"FILE", "--races", "--seed", "--bot"}},
                 {"report", {"--races", "--seed", "--bot", "--out"}}};
    for (const Case& c : cases) {
        const ToolRun r = RunTool("hoplane-levels", std::string(c.command) + " --help");
        EXPECT_EQ(r.status, 0) << c.command;
        EXPECT_NE(r.out.find("Usage: hoplane-levels " + std::string(c.command)), std::string::npos)
            << r.out;
        for (const char* o : c.options)
            EXPECT_NE(r.out.find("  " + std::string(o) + " "), std::string::npos)
                << c.command << " " << o;
        // The executable must print exactly the text the library returns, so changes to the help
        // belong in leveltool::Help alone.
        EXPECT_EQ(r.out, leveltool::Help(c.command));
    }
    const ToolRun version = RunTool("hoplane-levels", "--version");
    EXPECT_EQ(version.out, std::string("hoplane-levels ") + HOPLANE_VERSION + "\n");
}

TEST(LevelToolCommandLine, AUsageErrorIsOneLineAndExitCodeTwo) {
    // The text in says need only appear somewhere in the error line. The seed 4294967296 is one
    // past the largest 32-bit value, and both is refused for play though report takes it.
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{}, "give a command"},
        {{"nosuch"}, "unknown command nosuch"},
        {{"check"}, "FILE is required"},
        {{"play", "--races", "0", "Easy01"}, "--races takes a whole number 1..10000"},
        {{"play", "--races=x", "Easy01"}, "--races takes a whole number 1..10000"},
        {{"play", "--seed", "4294967296", "Easy01"}, "--seed takes a whole number 0..4294967295"},
        {{"play", "--bot", "both", "Easy01"}, "--bot takes ideal, human or hold"},
        {{"report", "--bot", "clumsy"}, "--bot takes ideal, human, hold, both or all"},
        {{"report", "--out="}, "--out needs a value"},
        {{"report", "--out", ""}, "--out needs a directory"},
        {{"report", "--whatever"}, "--whatever"},
    };
    for (const Case& c : cases) {
        // Main is called directly rather than through a shell, which lets an empty argument be
        // passed as it is. The program name comes first and counts, so the case with no arguments
        // passes a count of 1.
        std::vector<const char*> argv{"hoplane-levels"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(leveltool::Main(static_cast<int>(argv.size()), argv.data(), out, err), 2)
            << c.says;
        EXPECT_EQ(Lines(err.str()), 1) << err.str();
        EXPECT_EQ(err.str().rfind("hoplane-levels: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << c.says;
    }
}

TEST(LevelToolCommandLine, ChecksWithTheValueFormsAndAnyOrder) {
    // A real level from the source tree, so this also fails if that file is missing or no longer
    // passes the check.
    const std::string level = std::string(HOPLANE_SOURCE_DIR) + "/assets/levels/Easy01.json";
    std::ostringstream out, err;
    const char* argv[] = {"hoplane-levels", "check", level.c_str()};
    EXPECT_EQ(leveltool::Main(3, argv, out, err), 0) << err.str();
    // The racing options go before or after the files, and as --name=value.
    leveltool::CommandLine cl;
    CLI::App app{"", "hoplane-levels"};
    // Describe ties the parser to cl, so it must come before the parse, and cl holds the results
    // only afterwards.
    leveltool::Describe(app, cl, out, err);
    // CLI11 takes them last first: play Easy01 --races 3 Easy02 --bot=human.
    app.parse(std::vector<std::string>{"--bot=human", "Easy02", "3", "--races", "Easy01", "play"});
    // The 3 belongs to --races and must not be taken as a file, though it stands between the two
    // names; the files keep the order they were typed in.
    EXPECT_EQ(cl.files, (std::vector<std::string>{"Easy01", "Easy02"}));
    EXPECT_EQ(cl.play.races, 3);
    EXPECT_EQ(cl.play.profile, BotProfile::Human);
    EXPECT_TRUE(cl.run);
}
