#pragma once
// The engine log: error, warning and information lines of exact UTF-8 text.
// Lines go to the console and, once a data directory is set, to hoplane.log in it. The file
// is kept under a cap: a line that would take it past the cap first moves it aside to
// hoplane.1.log (replacing the one there) and starts it afresh, across sessions too.
// Tests capture lines with LogCapture and compare them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The log file's cap, in bytes; one older file of at most this size is kept beside it.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    /// Also writes the log to this file (appending, kept under maxBytes as above); empty
    /// path stops file output.
    static void SetFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
    /// Console output on or off (tests turn it off while capturing).
    static void SetConsole(bool on);
};

/// Records every line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const;
    /// How many lines of this level contain the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool HasError(std::string_view fragment) const { return Count(LogLevel::Error, fragment) > 0; }
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

}  // namespace eng
