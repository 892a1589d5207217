// The diagnostic log: info, warning and error entries with an optional context
// object, written to stderr and to any number of sinks. Tests add a sink (or a
// LogCapture) to read what was logged. Safe to call from any thread: entries are
// delivered under a lock, in the order they were made.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// The engine's error exception: thrown for programming errors and failed set-up,
// never for bad player data (that is logged and skipped).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    // Name of the context object at the time of the entry ("" when none was given).
    std::string contextName;
};

class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Adds a sink; the returned id removes it again. Sinks are process-wide so
    // that worker threads without a world can log too.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Stderr echo is on by default; tools and benchmarks may turn it off.
    static void SetStderrEnabled(bool enabled);
    // Entries below this level are not echoed to stderr (sinks still get them).
    static void SetStderrLevel(LogLevel level);
    // Writes every entry from now on, whatever the stderr level, to `file`
    // (replaced; the previous one is kept beside it as FILE.old). Warnings and
    // errors reach the disk at once, the rest when the buffer fills or the
    // process ends. An empty path closes it. False, with the reason, when the
    // file cannot be opened; the log goes on without it.
    static bool SetFile(const std::filesystem::path& file, std::string* error = nullptr);
};

// Collects every entry made while it lives. Used by tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when some entry of that level contains `text`.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int id_ = 0;
};

}  // namespace engine
