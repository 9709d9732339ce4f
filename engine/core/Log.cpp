/*
 * Sends each log line to the live LogCapture objects, to a console logger on standard error and to
 * an optional rotating file. Info, Warning and Error all pass through Write, which reads a single
 * LogState shared by the whole process and built on first use. Captures register in that state by
 * pointer, and Write appends to their line lists.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

namespace eng {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleOn = true;
    bool quiet = false;  // HOPLANE_LOG_QUIET: no console at all (test runs under ctest)
    std::vector<LogCapture*> captures;
};

// Built on the first call, so the environment variable is read once and later changes have no
// effect. Unset, empty or starting with '0' leaves the console on; a value such as "1" silences
// it.
LogState& State() {
    static LogState s = [] {
        LogState st;
        st.console = spdlog::stderr_color_mt("hoplane");
        st.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        st.console->set_level(spdlog::level::info);
        const char* q = std::getenv("HOPLANE_LOG_QUIET");
        st.quiet = q && *q && *q != '0';
        return st;
    }();
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Warning:
            return spdlog::level::warn;
        default:
            return spdlog::level::info;
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Captures are filled before the console switches are looked at, so they record lines that
    // SetConsole(false) or quiet mode hides.
    for (LogCapture* c : s.captures) c->_lines.push_back({level, std::string(text)});
    // The text goes in as an argument, not as the format, so braces in it print as they are.
    if (s.consoleOn && !s.quiet) s.console->log(ToSpd(level), "{}", text);
    if (s.file) {
        s.file->log(ToSpd(level), "{}", text);
        if (level == LogLevel::Error) s.file->flush();
    }
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::SetFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = State();
    if (s.file) {
        s.file->flush();
        spdlog::drop(s.file->name());
        s.file.reset();
    }
    if (path.empty()) return;
    try {
        // One older file: hoplane.log moves to hoplane.1.log when full.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            path, std::max<std::size_t>(maxBytes, 1), 1, false);
        s.file = std::make_shared<spdlog::logger>("hoplane-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        // Warnings and errors reach the file at once; information lines may wait in the buffer.
        s.file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        // Cleared before Write runs, so the failure is reported to the captures and console alone.
        s.file.reset();
        Write(LogLevel::Error, std::string("Cannot open the log file ") + path + ": " + e.what());
    }
}

void Log::SetConsole(bool on) {
    State().consoleOn = on;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
