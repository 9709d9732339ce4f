/*
 * Holds the process-wide analytics sink and the sink that writes events to a file. Callers reach
 * the current sink through one shared pointer, which is never null because setting a null sink
 * installs one that drops events. In the file sink each event becomes one JSON object passed to
 * Append, which opens and closes the file for that line and moves a full file aside first.
 * Failures go to the log, not back to the caller.
 */
#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

class NullAnalytics final : public IAnalyticsSink {
public:
    void Initialize(std::function<void()> onComplete) override {
        _initialized = true;
        if (onComplete) onComplete();
    }
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override {}
    void LogEvent(const std::string&, const std::map<std::string, int>&) override {}

private:
    bool _initialized = false;
};

// Built on the first call, so code running during another file's static initialisation can already
// use it.
std::shared_ptr<IAnalyticsSink>& Current() {
    static std::shared_ptr<IAnalyticsSink> sink = std::make_shared<NullAnalytics>();
    return sink;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

IAnalyticsSink& Analytics::Sink() {
    return *Current();
}

// A reference taken earlier from Sink() dangles once the replaced sink has no other owner.
void Analytics::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    Current() = sink ? std::move(sink) : std::make_shared<NullAnalytics>();
}

std::string FileAnalytics::OlderPath(const std::string& path) {
    // The log's rule: the number goes before the extension of the file name (a leading
    // dot is no extension).
    const std::size_t slash = path.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot in a directory name does not count either: "a.b/log" has its dot at 1 and its name at
    // 4, which gives "a.b/log.1".
    if (dot == std::string::npos || dot <= name) return path + ".1";
    return path.substr(0, dot) + ".1" + path.substr(dot);
}

void FileAnalytics::Append(const std::string& line) {
    std::FILE* f = std::fopen(_path.c_str(), "ab");
    if (!f) {
        WriteFailed();
        return;
    }
    // Before the first write the position of a file opened for appending need not be its end, so
    // ftell alone could report 0.
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    // The 1 is the newline. With a cap of 100 and 90 bytes present, a line of 9 still fits and a
    // line of 10 moves the file. An empty file takes a line of any length.
    if (size > 0 && !_rotateFailed &&
        static_cast<std::size_t>(size) + line.size() + 1 > _maxBytes) {
        std::fclose(f);
        const std::string older = OlderPath(_path);
        if (std::rename(_path.c_str(), older.c_str()) != 0) {
            _rotateFailed = true;
            Log::Error("Cannot move " + _path + " aside to " + older + ": " + std::strerror(errno) +
                       "; analytics go on growing it");
        }
        f = std::fopen(_path.c_str(), "ab");
        if (!f) {
            WriteFailed();
            return;
        }
    }
    const bool written =
        std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    // fclose writes out the buffered bytes, so a full disk may show only here. It comes first in
    // the condition so that the file is closed after a failed write too.
    if (std::fclose(f) != 0 || !written) {
        WriteFailed();
        return;
    }
    _writeFailed = false;  // written again: the next failure is news
}

void FileAnalytics::WriteFailed() {
    // Saved first, since the calls below may change errno.
    const int error = errno;
    // One line for a run of failures (an unwritable data directory, a full disk), not one
    // per event: the log would fill with nothing else.
    if (std::exchange(_writeFailed, true)) return;
    Log::Error("Cannot write analytics to " + _path + ": " + std::strerror(error) +
               "; events are dropped until it can be written");
}

void FileAnalytics::Initialize(std::function<void()> onComplete) {
    Append(nlohmann::json{{"t", Now()}, {"event", "Initialize"}}.dump());
    _initialized = true;
    if (onComplete) onComplete();
}

void FileAnalytics::ActivateApp() {
    Append(nlohmann::json{{"t", Now()}, {"event", "ActivateApp"}}.dump());
}

void FileAnalytics::LogEvent(const std::string& name,
                             const std::map<std::string, int>& parameters) {
    // Made an object explicitly, so an event without parameters writes {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    // Replace invalid UTF-8 instead of throwing: names come from game code.
    Append(nlohmann::json{{"t", Now()}, {"event", name}, {"params", params}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace eng
