#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to every attached sink; the default sink writes to
// stderr. Logs never carry behaviour: nothing in the game reads them back.
// Written out, every line starts with its level: "info: ", "warning: " or "error: ".
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // The line as it is written out, its level in front.
    static std::string Format(LogLevel level, std::string_view line);

    // Sinks are identified by the id AddSink returns.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderrEnabled(bool enabled);  // tests and scripts keep stderr quiet
    static LogLevel StderrLevel();
    static void SetStderrLevel(LogLevel level);  // lowest level written to stderr
};

// Records every line logged while it lives; tests and the headless driver read it.
class CapturingSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    CapturingSink();
    ~CapturingSink();
    CapturingSink(const CapturingSink&) = delete;
    CapturingSink& operator=(const CapturingSink&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // Both look in the lines as written out, so "error: " finds the errors.
    bool Contains(std::string_view fragment) const;
    // Index of the first line at or after `from` containing `fragment`, or -1.
    int Find(std::string_view fragment, size_t from = 0) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};

}  // namespace engine
