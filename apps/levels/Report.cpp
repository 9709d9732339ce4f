// hoplane-levels report: plays the catalogue (or a part of it) with the bots, on as
// many worker processes as there are cores, and writes the table, the ramp and the maps.
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/levels/LevelTool.h"
#include "engine/data/Assets.h"

// POSIX leaves this for the program to declare; RunWorkers copies it to build the environment its
// workers start with.
extern char** environ;

namespace leveltool {

namespace {

// Seventeen significant digits bring a double back to the same value when read again, so figures
// from a worker process match those of a run in this one.
std::string Number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The rest of a line after its first word.
std::string Rest(const std::string& line, std::size_t words) {
    // Each pass moves at just past the next single space, so Rest("culprit 3 Saw Blade", 2) gives
    // "Saw Blade". A line with too few spaces gives an empty string.
    std::size_t at = 0;
    for (std::size_t i = 0; i < words && at != std::string::npos; ++i) {
        at = line.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : line.substr(at);
}

}  // namespace

// The text a worker hands back, one record a line with its keyword first. Free text such as a
// level or obstacle name goes last on its line, so it may hold spaces. DeserializeStats reads the
// same layout: a change to a field or its order has to be made in both, and the version in the
// first line is what tells two layouts apart.
std::string SerializeStats(const PlayStats& s) {
    std::ostringstream o;
    o << "hoplane-level-stats 1\n";
    o << "level " << s.level << "\n"
      << "group " << s.group << "\n";
    o << "counts " << s.races << " " << s.wins << " " << s.finished << " " << s.deaths << " "
      << Number(s.longestOnNothing) << "\n";
    for (double t : s.times) o << "time " << Number(t) << "\n";
    for (const auto& [what, n] : s.deathsByObstacle) o << "culprit " << n << " " << what << "\n";
    for (const Vector3& d : s.deathSpots)
        o << "spot " << Number(d.x) << " " << Number(d.y) << " " << Number(d.z) << "\n";
    for (const StrandWatch::Strand& st : s.strands)
        o << "strand " << st.player << " " << Number(st.where.x) << " " << Number(st.where.y) << " "
          << Number(st.where.z) << " " << Number(st.seconds) << "\n";
    // An empty kind is written as "-", because reading with >> would skip the gap and take the
    // first word of the name as the kind. For the same reason a kind has to be one word.
    for (const MapItem& m : s.map)
        o << "map " << Number(m.position.x) << " " << Number(m.position.y) << " "
          << Number(m.position.z) << " " << Number(m.size.x) << " " << Number(m.size.z) << " "
          << m.obstacle << " " << m.player << " " << (m.kind.empty() ? "-" : m.kind) << " "
          << m.name << "\n";
    // The closing line proves the text is whole; without it the reader refuses the figures.
    o << "end\n";
    return o.str();
}

// Reads what SerializeStats wrote, replacing the old contents of s. True comes back only on
// reaching the "end" line, so a text cut short, a wrong first line, an unknown keyword or a value
// that does not parse gives false. After a false, s may be partly filled and should not be used.
bool DeserializeStats(const std::string& text, PlayStats& s) {
    s = PlayStats{};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "hoplane-level-stats 1") return false;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "end") return true;
        if (key == "level") {
            s.level = Rest(line, 1);
        } else if (key == "group") {
            s.group = Rest(line, 1);
        } else if (key == "counts") {
            w >> s.races >> s.wins >> s.finished >> s.deaths >> s.longestOnNothing;
        } else if (key == "time") {
            double t = 0;
            w >> t;
            s.times.push_back(t);
        } else if (key == "culprit") {
            int n = 0;
            w >> n;
            // Two words are skipped here, the keyword and the count; what remains is the
            // obstacle's name, spaces included.
            s.deathsByObstacle.emplace_back(Rest(line, 2), n);
        } else if (key == "spot") {
            Vector3 d;
            w >> d.x >> d.y >> d.z;
            s.deathSpots.push_back(d);
        } else if (key == "strand") {
            StrandWatch::Strand st;
            w >> st.player >> st.where.x >> st.where.y >> st.where.z >> st.seconds;
            s.strands.push_back(st);
        } else if (key == "map") {
            MapItem m;
            w >> m.position.x >> m.position.y >> m.position.z >> m.size.x >> m.size.z >>
                m.obstacle >> m.player >> m.kind;
            if (m.kind == "-") m.kind.clear();
            // Nine words come before the name: the keyword, three position values, two sizes, the
            // two marks and the kind. A new field before the name changes this count.
            m.name = Rest(line, 9);
            s.map.push_back(m);
        } else {
            return false;
        }
        // Reading the last value up to the end of the line sets only the end-of-file state, so a
        // complete record passes and a missing or malformed number does not.
        if (w.fail()) return false;
    }
    return false;
}

// Picks catalogue levels by shell-style patterns, in catalogue order whatever the order of the
// patterns. No patterns means the whole catalogue, and that path returns before unmatched is
// touched.
std::vector<std::pair<std::string, std::string>> Select(const std::vector<std::string>& patterns,
                                                        std::vector<std::string>& unmatched) {
    const auto all = Catalogue();
    if (patterns.empty()) return all;
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<bool> used(patterns.size(), false);
    for (const auto& level : all) {
        bool take = false;
        // The loop goes on after a match so that each pattern that fits is marked as used. With
        // "a*" and "ab", the level "ab" marks both and is still added once.
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (fnmatch(patterns[i].c_str(), level.first.c_str(), 0) == 0) {
                take = true;
                used[i] = true;
            }
        if (take) out.push_back(level);
    }
    unmatched.clear();
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!used[i]) unmatched.push_back(patterns[i]);
    return out;
}

namespace {

// One level played by one bot. RunWorkers keeps pid above zero only while a worker runs for the
// job; ok says whether stats can be used, and why holds the reason when it is false.
struct Job {
    std::string level;
    BotProfile profile;
    PlayStats stats;
    bool ok = false;
    std::string why;
    pid_t pid = -1;
    std::string outFile, errFile;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// Plays the jobs on up to workers processes of the tool at once; each result lands in its
// own job, so the order of the report does not depend on which worker finished first.
void RunWorkers(std::vector<Job>& jobs, const ReportOptions& o, int workers) {
    // /proc/self/exe is this same program, so the workers run the same build unless another path
    // is given.
    const std::string exe = o.worker.empty() ? std::string("/proc/self/exe") : o.worker;
    const std::string assets = "HOPLANE_ASSETS=" + eng::Assets::Root();
    std::vector<char*> env;
    // An inherited HOPLANE_ASSETS is dropped before the new one is added, so the name stands once
    // and the workers use the asset root of this process. The entries are bare pointers into
    // environ and into assets, which therefore has to outlive the spawning below.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("HOPLANE_ASSETS=", 0) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(assets.c_str()));
    env.push_back(nullptr);
    // The process id in the names keeps two reports running at once from writing to each other's
    // files.
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("hoplane-levels-" + std::to_string(::getpid()) + "-"))
                                 .string();
    std::size_t next = 0, running = 0, done = 0;
    // A job counts as done when its worker has been reaped or could not be started, so the loop
    // ends once each job has an outcome. It needs workers to be at least 1, or nothing would
    // start; Report clamps the number before calling.
    while (done < jobs.size()) {
        while (running < static_cast<std::size_t>(workers) && next < jobs.size()) {
            Job& j = jobs[next];
            j.outFile = base + std::to_string(next) + ".out";
            j.errFile = base + std::to_string(next) + ".err";
            const std::string races = std::to_string(o.play.races),
                              seed = std::to_string(o.play.seed);
            // The array holds pointers into the strings above, which live until posix_spawn has
            // returned. The list has to end with a null pointer.
            const char* argv[] = {exe.c_str(),   "race-stats", j.level.c_str(),           "--races",
                                  races.c_str(), "--bot",      BotProfileName(j.profile), "--seed",
                                  seed.c_str(),  nullptr};
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            // Output goes to files rather than pipes, so a worker with much to say does not block
            // while this process is busy with the others.
            posix_spawn_file_actions_addopen(&files, 1, j.outFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&files, 2, j.errFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int rc = posix_spawn(&j.pid, exe.c_str(), &files, nullptr,
                                       const_cast<char* const*>(argv), env.data());
            posix_spawn_file_actions_destroy(&files);
            ++next;
            // posix_spawn returns the error number itself, so strerror takes rc and not errno. The
            // job counts as done without having been counted as running, and next has already
            // moved on, so it is not tried again.
            if (rc != 0) {
                j.why = "cannot start a worker (" + exe + "): " + std::strerror(rc);
                j.pid = -1;
                ++done;
                continue;
            }
            ++running;
        }
        bool reaped = false;
        for (Job& j : jobs) {
            if (j.pid <= 0) continue;
            int status = 0;
            // Waits for this one worker without blocking; a result of 0 means it is still running.
            // Asking by pid leaves other children of the process alone.
            if (::waitpid(j.pid, &status, WNOHANG) != j.pid) continue;
            // Cleared at once, since the system may give a reaped pid to another process.
            j.pid = -1;
            --running;
            ++done;
            reaped = true;
            const std::string text = ReadAll(j.outFile), said = ReadAll(j.errFile);
            std::error_code ec;
            std::filesystem::remove(j.outFile, ec);
            std::filesystem::remove(j.errFile, ec);
            // The exit status is tested before the text: the figures count only if the worker
            // ended normally with 0 and its output reads through to the end.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && DeserializeStats(text, j.stats)) {
                j.ok = true;
                continue;
            }
            // The worker's own line says why (the level does not pass its checks, say).
            std::string why = said;
            // The last tagged message is taken and its tag cut off, because Report puts the same
            // tag in front when it prints why. Text without the tag is kept whole.
            const std::string tag = "hoplane-levels: ";
            if (const std::size_t at = why.rfind(tag); at != std::string::npos)
                why = why.substr(at + tag.size());
            while (!why.empty() && why.back() == '\n') why.pop_back();
            j.why = why.empty() ? j.level + ": the worker stopped without figures" : why;
        }
        // Sleeps only when a pass found nothing finished; after a reaping the loop goes straight
        // back to fill the free place.
        if (!reaped && running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

// Returns 0 when all went well, 2 when a pattern matches no level, and 1 when the folder or a file
// cannot be written or a job failed.
int Report(const ReportOptions& o, std::ostream& out, std::ostream& err) {
    // The folder is made (or found) before the long play, so a wrong --out is said at once.
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    // The last test of ec keeps an error set by is_directory itself from being replaced by the
    // general one.
    if (!ec && !std::filesystem::is_directory(o.outDir, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        err << "hoplane-levels: cannot write the report to " << o.outDir << ": " << ec.message()
            << "\n";
        return 1;
    }
    std::vector<std::string> unmatched;
    const auto levels = Select(o.levels, unmatched);
    for (const std::string& p : unmatched)
        err << "hoplane-levels: --levels " << p << " matches no level of the catalogue\n";
    if (!unmatched.empty()) return 2;
    std::vector<Job> jobs;
    for (const auto& [name, group] : levels)
        for (BotProfile p : {BotProfile::Ideal, BotProfile::Human, BotProfile::Hold})
            if (o.bots == "all" || ParseBotProfile(o.bots) == p ||
                (o.bots == "both" && p != BotProfile::Hold)) {
                Job j;
                j.level = name;
                j.profile = p;
                jobs.push_back(std::move(j));
            }
    int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may be 0 when the count is unknown, and the lower bound turns that into
    // 1. With 8 cores and 3 jobs there are 3 workers; the inner max keeps the upper bound from
    // falling below the lower one when there are no jobs.
    workers = std::clamp(workers, 1, std::max(1, static_cast<int>(jobs.size())));
    // A single worker gains nothing from a second process, so the jobs are played here one after
    // another.
    if (workers == 1) {
        for (Job& j : jobs) {
            PlayOptions po = o.play;
            po.profile = j.profile;
            j.ok = Play(j.level, po, j.stats, j.why);
        }
    } else {
        RunWorkers(jobs, o, workers);
    }
    // A failed job sets the result to 1 but does not stop the report, which is still written from
    // the jobs that succeeded.
    int rc = 0;
    std::vector<PlayStats> ideal, human, hold;
    for (Job& j : jobs) {
        if (!j.ok) {
            err << "hoplane-levels: " << j.why << "\n";
            rc = 1;
            continue;
        }
        err << BotProfileName(j.profile) << ": ";
        // Printed before the move below, which empties j.stats.
        PrintStats(j.stats, err);
        (j.profile == BotProfile::Ideal   ? ideal
         : j.profile == BotProfile::Human ? human
                                          : hold)
            .push_back(std::move(j.stats));
    }
    const std::string table = MarkdownTable(ideal, human, hold);
    out << table;
    // Every file whole, or one line naming the first that is not and why.
    std::string failed, why;
    // Remembers the first path that failed and answers false from then on, so the steps that
    // depend on it are skipped and why still belongs to that path.
    auto wrote = [&](const std::string& path, bool ok) {
        if (!ok && failed.empty()) failed = path;
        return ok && failed.empty();
    };
    const std::string md = o.outDir + "/report.md";
    if (wrote(md, WriteWhole(md, "# Level report\n\n" + table, why))) {
        const std::string ramp = o.outDir + "/ramp.png";
        wrote(ramp, WriteChart(ramp, ideal, human, &why, hold));
    }
    // One map per level, with the deaths of the ideal and the human-like bots.
    for (std::size_t i = 0; failed.empty() && i < std::max(ideal.size(), human.size()); ++i) {
        PlayStats both = i < ideal.size() ? ideal[i] : human[i];
        if (i < ideal.size() && i < human.size()) {
            both.deathSpots.insert(both.deathSpots.end(), human[i].deathSpots.begin(),
                                   human[i].deathSpots.end());
            both.deaths += human[i].deaths;
            both.races += human[i].races;
        }
        const std::string map = o.outDir + "/map-" + both.level + ".png";
        wrote(map, WriteMap(map, both, &why));
    }
    if (!failed.empty()) {
        err << "hoplane-levels: cannot write " << failed << ": " << why << "\n";
        return 1;
    }
    out << "\nwritten: " << o.outDir << "/report.md, ramp.png and one map-<level>.png per level\n";
    return rc;
}

}  // namespace leveltool
