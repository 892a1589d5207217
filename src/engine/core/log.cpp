// The log's one process-wide state (sinks, the stderr switch and level, the
// log file) behind one mutex. An entry is written to stderr and the file under
// the lock, then handed to a copy of the sink list outside it, so that a sink
// may log or add sinks itself. The file is flushed at every warning and error
// (those are what a crash report needs) but not at every info line; opening it
// keeps the last run's log beside it as ".old".
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/object.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogEntry entry;
    entry.level = level;
    entry.text = std::string(text);
    if (context) entry.contextName = context->DebugName();
    auto& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled && level >= s.stderrLevel) {
            if (entry.contextName.empty())
                std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
            else
                std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.text.c_str(),
                             entry.contextName.c_str());
        }
        if (s.file) {
            std::fprintf(s.file, "[%s] %s", LevelName(level), entry.text.c_str());
            if (!entry.contextName.empty())
                std::fprintf(s.file, " (%s)", entry.contextName.c_str());
            std::fputc('\n', s.file);
            if (level != LogLevel::Info) std::fflush(s.file);
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or add sinks itself.
    for (auto& sink : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetStderrLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

bool Log::SetFile(const std::filesystem::path& file, std::string* error) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (file.empty()) return true;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::path old = file;
        old += ".old";
        std::filesystem::rename(file, old, ec);
    }
    s.file = std::fopen(file.c_str(), "w");
    if (!s.file) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::fprintf(s.file, "[info] log opened %s\n", stamp);
    std::fflush(s.file);
    return true;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
