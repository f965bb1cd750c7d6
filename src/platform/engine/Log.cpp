/*
 * Sends each log line to stderr, if enabled and the level is high enough, and to every registered
 * sink, which gets the level and the bare text. The settings and sinks live in one state shared by
 * the whole process. CapturingSink registers itself as a sink for its lifetime and searches its
 * stored lines with their prefix put back.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
};

// Built on the first call, so logging works even during static initialization.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

std::string Log::Format(LogLevel level, std::string_view line) {
    std::string text = Prefix(level);
    text += line;
    return text;
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Levels compare in enum order: with stderrLevel at Warning, Info is dropped and Error passes.
    // Sinks are not filtered.
    if (state.stderrEnabled && level >= state.stderrLevel) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    // A sink may remove itself while being called; iterate over a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, sink] : state.sinks)
        ids.push_back(id);
    // Looking each id up again skips a sink removed meanwhile; one added meanwhile first hears the
    // next line.
    for (int id : ids) {
        auto it = state.sinks.find(id);
        if (it != state.sinks.end()) it->second(level, line);
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids are not reused, so an old id cannot remove a newer sink.
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}
void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
LogLevel Log::StderrLevel() {
    return State().stderrLevel;
}
void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

CapturingSink::CapturingSink()
    : id_(Log::AddSink([this](LogLevel level, std::string_view text) {
          // The text is copied because the view need not outlive the call.
          lines_.push_back({level, std::string(text)});
      })) {}

CapturingSink::~CapturingSink() {
    Log::RemoveSink(id_);
}

bool CapturingSink::Contains(std::string_view fragment) const {
    return Find(fragment) >= 0;
}

int CapturingSink::Find(std::string_view fragment, size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i) {
        if (Log::Format(lines_[i].level, lines_[i].text).find(fragment) != std::string::npos)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
