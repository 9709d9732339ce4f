/*
 * Holds the one analytics sink the program logs through and writes events to a file. Callers go
 * through Analytics::Sink, which hands out a sink that drops events until SetSink installs
 * another. The file sink turns each call into a JSON object stamped with the current time and
 * appends it as a line; it does not check that Initialize ran first.
 */
#include "engine/analytics/Analytics.h"

#include <chrono>
#include <cstdio>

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

// Returns the pointer itself by reference so that SetSink can replace it. Being a local static, it
// is built on first use, whatever the order of static initialization elsewhere.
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
    // The reference shares no ownership, so fetch it again after SetSink instead of keeping it.
    return *Current();
}

void Analytics::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    // Null installs a new dropping sink, so Sink always has an object to return.
    Current() = sink ? std::move(sink) : std::make_shared<NullAnalytics>();
}

void FileAnalytics::Append(const std::string& line) {
    // Opened and closed for every line, so no handle or buffered text is held between events. If
    // opening fails, the line is logged as an error and lost.
    std::FILE* f = std::fopen(_path.c_str(), "ab");
    if (!f) {
        Log::Error("Cannot write analytics to " + _path);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

void FileAnalytics::Initialize(std::function<void()> onComplete) {
    Append(nlohmann::json{{"t", Now()}, {"event", "Initialize"}}.dump());
    // Set before the callback, which runs inside this call and so already sees IsInitialized as
    // true.
    _initialized = true;
    if (onComplete) onComplete();
}

void FileAnalytics::ActivateApp() {
    Append(nlohmann::json{{"t", Now()}, {"event", "ActivateApp"}}.dump());
}

void FileAnalytics::LogEvent(const std::string& name,
                             const std::map<std::string, int>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    // Replace invalid UTF-8 instead of throwing: names come from game code.
    Append(nlohmann::json{{"t", Now()}, {"event", name}, {"params", params}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace eng
