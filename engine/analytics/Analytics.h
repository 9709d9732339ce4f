#pragma once
// App-event analytics. The default sink appends one JSON line per event to
// analytics.jsonl in the data directory; tests install a RecordingAnalytics. The file is
// kept under a cap as the log is: a line that would take it past the cap first moves it
// aside to analytics.1.jsonl (replacing the one there) and starts it afresh.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, int> parameters;
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Whether Initialize has run on this sink.
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogEvent(const std::string& name,
                          const std::map<std::string, int>& parameters) = 0;
};

/// Appends JSON lines: {"t":<unix seconds>,"event":"LevelComplete","params":{"levelIndex":3}}
class FileAnalytics final : public IAnalyticsSink {
public:
    /// The file's cap, in bytes; one older file of at most this size is kept beside it.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    explicit FileAnalytics(std::string path, std::size_t maxBytes = kMaxFileBytes)
        : _path(std::move(path)), _maxBytes(maxBytes) {}
    /// Where the older part goes: "dir/analytics.jsonl" -> "dir/analytics.1.jsonl".
    static std::string OlderPath(const std::string& path);
    void Initialize(std::function<void()> onComplete) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override;
    void LogEvent(const std::string& name, const std::map<std::string, int>& parameters) override;

private:
    void Append(const std::string& line);
    void WriteFailed();
    std::string _path;
    std::size_t _maxBytes;
    bool _initialized = false;
    bool _rotateFailed = false;  // reported once; the file then grows on
    bool _writeFailed = false;   // reported; quiet until a line is written again
};

/// Keeps every event in memory (tests).
class RecordingAnalytics final : public IAnalyticsSink {
public:
    void Initialize(std::function<void()> onComplete) override {
        initialized = true;
        if (onComplete) onComplete();
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogEvent(const std::string& name, const std::map<std::string, int>& parameters) override {
        events.push_back({name, parameters});
    }
    bool initialized = false;
    int activations = 0;
    std::vector<AnalyticsEvent> events;
};

class Analytics {
public:
    /// The sink in use (a sink that drops everything until one is set).
    static IAnalyticsSink& Sink();
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
};

}  // namespace eng
