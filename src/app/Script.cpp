/*
 * Turns the text of a script into typed commands and into error messages that carry a line number.
 * Parse cuts the text at newlines and gives each line to ParseLine, which walks it with a Words
 * cursor: the first word selects a branch of ParseAction, and that branch, or a helper such as
 * ParseExpect or ParseDesk, takes the arguments from the same cursor. The branches return either
 * an action or a message, and ParseLine adds the line number. A faulty line does not end the
 * parse, so commands and errors are gathered side by side. Read and ReadFile run before this and
 * limit the size of the input while loading it.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace script {

namespace {

// The carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF
// alone. The newline is not in the set because Parse has already cut the text there.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result points into the caller's characters, so it must not outlive them. A string of blanks
// alone comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words of one line. A word is a run of non-blanks or a double-quoted
// run (for object names with spaces); a word starting with '#' begins a
// comment. Texts at the end of a line are taken whole, '#' included, since
// labels and log lines may hold one.
class Words {
public:
    // Only a view of the line is kept, so the text behind it must outlive this object. The words
    // handed out are copies.
    explicit Words(std::string_view line) : line_(line) {}

    // The next word; nothing at the end of the line or at a comment.
    std::optional<std::string> Next() {
        SkipBlanks();
        // The '#' is looked for only where a word starts: `a#b` is one word, `a #b` is the word
        // `a` and a comment. The position stays in front of the '#', so asking again gives nothing
        // again.
        if (pos_ == line_.size() || line_[pos_] == '#') return std::nullopt;
        // A quote opens a quoted word only as its first character, and there is no escape for a
        // quote inside it. `""` is a word too, an empty one, and text right behind the closing
        // quote starts the next word.
        if (line_[pos_] == '"') {
            size_t close = line_.find('"', pos_ + 1);
            // Callers see only a missing word, the same as at the end of the line. The message in
            // error_ is what tells the two apart, and ParseLine looks at it.
            if (close == std::string_view::npos) {
                error_ = "a quote is not closed";
                return std::nullopt;
            }
            std::string word(line_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return word;
        }
        size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_]))
            ++pos_;
        return std::string(line_.substr(start, pos_ - start));
    }
    // Everything after the words taken so far, as written.
    std::string Rest() {
        // Quotes are not taken off here: `say "hi"` yields the text with both quotes. Only the
        // blanks around the text go, a trailing carriage return included.
        SkipBlanks();
        std::string rest(Trim(line_.substr(pos_)));
        pos_ = line_.size();
        return rest;
    }
    // Exactly `count` more words, then nothing but a comment.
    std::optional<std::vector<std::string>> Exactly(size_t count) {
        std::vector<std::string> words;
        while (words.size() < count) {
            std::optional<std::string> word = Next();
            if (!word) return std::nullopt;
            words.push_back(std::move(*word));
        }
        // Looks one word ahead to refuse surplus arguments, then puts the position back. If that
        // extra word has an unclosed quote, as in `seed 5 "x`, Next gives nothing and the count
        // seems right; the line still fails because error_ is now set.
        size_t end = pos_;
        bool more = Next().has_value();
        pos_ = end;
        if (more) return std::nullopt;
        return words;
    }

    const std::string& error() const { return error_; }
    // The command as written, up to the last word or text taken.
    std::string Taken() const { return std::string(Trim(line_.substr(0, pos_))); }

private:
    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_]))
            ++pos_;
    }

    std::string_view line_;
    size_t pos_ = 0;
    // Never cleared once set, so a broken quote met by a helper is still known when ParseLine gets
    // control back.
    std::string error_;
};

// The whole string must be the number: `12x` stops in front of the x and fails, though out then
// already holds 12, so out counts only after a true result. A minus sign is accepted, a plus sign
// or leading blank is not, and a value beyond int fails.
bool ParseInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseNumber(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads `inf` and `nan`, which the finiteness test turns away. A NaN would
    // otherwise slip through range checks such as `fill < 0 || fill > 1`, since both comparisons
    // are false for it.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// The shortest decimal that a float was written as reads back as that float.
bool ParseFloat(const std::string& s, float& out) {
    // Reading straight into a float rounds once. Going through a double and narrowing could round
    // twice and end on a neighbouring float.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// When y is faulty, out.x may already be changed, so callers drop the point on false.
bool ParsePoint(const std::string& x, const std::string& y, engine::Vec2& out) {
    return ParseFloat(x, out.x) && ParseFloat(y, out.y);
}

std::string Quoted(const std::string& word) {
    return "'" + word + "'";
}

using Parsed = std::variant<Action, std::string>;

// A string in a Parsed is by convention an error message, so returning this from a branch makes
// the line fail.
std::string Usage(std::string_view usage) {
    return "wrong arguments, usage: " + std::string(usage);
}

Parsed ParseExpect(Words& words) {
    std::optional<std::string> what = words.Next();
    if (!what) return Usage("expect scene|shown|hidden|hittable|no-overlap|text|pref|log|timescale|axis ...");
    if (*what == "scene") {
        auto a = words.Exactly(1);
        if (!a) return Usage("expect scene NAME");
        return ExpectScene{(*a)[0]};
    }
    // Both words give the same action and differ only in its flag, true for `shown`.
    if (*what == "shown" || *what == "hidden") {
        auto a = words.Exactly(1);
        if (!a) return Usage("expect " + *what + " PATH");
        return ExpectShown{(*a)[0], *what == "shown"};
    }
    if (*what == "hittable") {
        auto a = words.Exactly(1);
        if (!a) return Usage("expect hittable PATH");
        return ExpectHittable{(*a)[0]};
    }
    if (*what == "no-overlap") {
        if (!words.Exactly(0)) return Usage("expect no-overlap");
        return ExpectNoOverlap{};
    }
    if (*what == "text") {
        std::optional<std::string> path = words.Next();
        if (!path) return Usage("expect text PATH TEXT");
        // The text may be empty, so `expect text PATH` with nothing behind it is valid, unlike
        // `expect log`, which refuses an empty text.
        return ExpectText{*path, words.Rest()};
    }
    if (*what == "pref") {
        std::optional<std::string> key = words.Next();
        std::string value = words.Rest();
        if (!key || value.empty()) return Usage("expect pref KEY VALUE|absent");
        // The bare word absent is reserved and becomes an empty optional. Since Rest keeps quotes,
        // `"absent"` in quotes is ordinary text that includes them.
        if (value == "absent") return ExpectPref{*key, std::nullopt};
        return ExpectPref{*key, value};
    }
    if (*what == "log") {
        std::string text = words.Rest();
        if (text.empty()) return Usage("expect log TEXT");
        return ExpectLog{text};
    }
    if (*what == "fill") {
        auto a = words.Exactly(2);
        if (!a) return Usage("expect fill PATH X");
        double fill;
        // The range is tested on the double, before narrowing: 1.00000001 is refused although it
        // would round to 1 as a float. The parse comes first in the condition because fill has no
        // value until it succeeds.
        if (!ParseNumber((*a)[1], fill) || fill < 0 || fill > 1)
            return "fill " + Quoted((*a)[1]) + " is not a number 0..1";
        return ExpectFill{(*a)[0], static_cast<float>(fill)};
    }
    if (*what == "timescale") {
        auto a = words.Exactly(1);
        if (!a) return Usage("expect timescale X");
        double scale;
        if (!ParseNumber((*a)[0], scale) || scale < 0)
            return "time scale " + Quoted((*a)[0]) + " is not a number >= 0";
        return ExpectTimescale{static_cast<float>(scale)};
    }
    if (*what == "axis") {
        auto a = words.Exactly(3);
        if (!a) return Usage("expect axis CONTROL AXIS VALUE");
        double value;
        if (!ParseNumber((*a)[2], value) || value < -1 || value > 1)
            return "axis value " + Quoted((*a)[2]) + " is not a number -1..1";
        return ExpectAxis{(*a)[0], (*a)[1], static_cast<float>(value)};
    }
    return "unknown expectation " + Quoted(*what);
}

Parsed ParsePref(Words& words) {
    std::optional<std::string> verb = words.Next();
    std::optional<std::string> key = words.Next();
    std::optional<std::string> kind = words.Next();
    // The three words are taken before this test, which works because Next keeps returning nothing
    // once the line has ended. One missing word therefore leaves the later ones empty too.
    if (!verb || *verb != "set" || !key || !kind) return Usage("pref set KEY int|text VALUE");
    if (*kind == "text") return PrefSet{*key, words.Rest()};
    if (*kind != "int") return "pref kind " + Quoted(*kind) + " is neither int nor text";
    auto a = words.Exactly(1);
    if (!a) return Usage("pref set KEY int VALUE");
    int value;
    if (!ParseInt((*a)[0], value)) return Quoted((*a)[0]) + " is not a whole number";
    return PrefSet{*key, value};
}

// Shared by `touch` and `finger`. An unknown name gives nothing, and each caller words its own
// message.
std::optional<engine::TouchPhase> PhaseNamed(const std::string& name) {
    if (name == "began") return engine::TouchPhase::Began;
    if (name == "moved") return engine::TouchPhase::Moved;
    if (name == "stationary") return engine::TouchPhase::Stationary;
    if (name == "ended") return engine::TouchPhase::Ended;
    return std::nullopt;
}

std::optional<engine::NetworkReachability> ReachabilityNamed(const std::string& name) {
    if (name == "none") return engine::NetworkReachability::NotReachable;
    if (name == "data") return engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    if (name == "wifi") return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    return std::nullopt;
}

// What a player did at a desk, as a recording of the window writes it.
Parsed ParseDesk(const std::string& name, Words& words) {
    namespace desk = desktop::desk;
    if (name == "keyboard") {
        std::optional<std::string> state = words.Next();
        // The key is the rest of the line, so names with blanks need no quotes: `keyboard down
        // left shift` gives the key `left shift`.
        std::string key = words.Rest();
        if (!state || (*state != "down" && *state != "up") || key.empty())
            return Usage("keyboard down|up KEY");
        return Desk{desk::Key{key, *state == "down"}};
    }
    if (name == "mouse") {
        std::optional<std::string> what = words.Next();
        // An empty optional compares unequal to a string, so a bare `mouse` passes this test
        // without being read and ends in the usage message of the button form.
        if (what == "move") {
            auto a = words.Exactly(4);
            desk::MouseMove move;
            if (!a || !ParsePoint((*a)[0], (*a)[1], move.at) || !ParsePoint((*a)[2], (*a)[3], move.motion))
                return Usage("mouse move X Y DX DY");
            return Desk{move};
        }
        auto a = words.Exactly(3);
        desk::MouseButton button{0, what == "down", {}};
        // The order matters: a is tested before it is read, and the number is parsed before its
        // range is checked. `mouse down 1 200 300` gives button 1, pressed, at (200, 300).
        if ((what != "down" && what != "up") || !a || !ParseInt((*a)[0], button.button) ||
            button.button < 1 || button.button > 5 || !ParsePoint((*a)[1], (*a)[2], button.at))
            return Usage("mouse move X Y DX DY | mouse down|up BUTTON X Y");
        return Desk{button};
    }
    if (name == "wheel") {
        auto a = words.Exactly(1);
        int notches;
        // Notches may be negative or zero; only whole numbers are taken.
        if (!a || !ParseInt((*a)[0], notches)) return Usage("wheel NOTCHES");
        return Desk{desk::Wheel{notches}};
    }
    if (name == "finger") {
        auto a = words.Exactly(4);
        desk::Finger finger{};
        // The phase is looked up only when four words were found, since reading a without them
        // would be undefined. It is copied into finger after the check has shown it exists.
        std::optional<engine::TouchPhase> phase = a ? PhaseNamed((*a)[1]) : std::nullopt;
        if (!a || !ParseInt((*a)[0], finger.id) || finger.id < 0 || !phase ||
            !ParsePoint((*a)[2], (*a)[3], finger.at))
            return Usage("finger ID began|moved|stationary|ended X Y");
        finger.phase = *phase;
        return Desk{finger};
    }
    if (name == "pad") {
        auto a = words.Exactly(4);
        desk::Sticks sticks;
        if (!a || !ParsePoint((*a)[0], (*a)[1], sticks.move) || !ParsePoint((*a)[2], (*a)[3], sticks.look))
            return Usage("pad MOVEX MOVEY LOOKX LOOKY");
        return Desk{sticks};
    }
    if (name == "focus") {
        auto a = words.Exactly(1);
        if (!a || (*a)[0] != "lost") return Usage("focus lost");
        return Desk{desk::FocusLost{}};
    }
    // Whatever name was not matched above is taken as `window`. This holds only because
    // ParseAction sends no other names here.
    auto a = words.Exactly(2);
    desk::CanvasSize size{};
    if (!a || !ParseInt((*a)[0], size.width) || !ParseInt((*a)[1], size.height) || size.width < 1 ||
        size.height < 1 || size.width > 16384 || size.height > 16384)
        return Usage("window WIDTH HEIGHT (1..16384)");
    return Desk{size};
}

// The name has already been taken from words, so each branch starts at the first argument. Most
// branches use Exactly, which refuses surplus words, while those ending in free text use Rest.
Parsed ParseAction(const std::string& name, Words& words) {
    if (name == "expect") return ParseExpect(words);
    if (name == "pref") return ParsePref(words);

    if (name == "fresh") {
        std::optional<std::string> from = words.Next();
        // A bare `fresh` and `fresh # note` both end up here. So does `fresh "x`, but ParseLine
        // then finds the unclosed quote and discards this result.
        if (!from) return Fresh{};
        auto folder = words.Exactly(1);
        if (*from != "from" || !folder) return Usage("fresh [from FOLDER]");
        return Fresh{(*folder)[0]};
    }
    if (name == "seed") {
        auto a = words.Exactly(1);
        if (!a) return Usage("seed N");
        std::uint32_t seed;
        auto [end, ec] = std::from_chars((*a)[0].data(), (*a)[0].data() + (*a)[0].size(), seed);
        // Being unsigned, the seed admits no minus sign, and 4294967296 is reported as out of
        // range instead of wrapping to 0.
        if (ec != std::errc() || end != (*a)[0].data() + (*a)[0].size())
            return "seed " + Quoted((*a)[0]) + " is not a number 0..4294967295";
        return Seed{seed};
    }
    if (name == "clock") {
        auto a = words.Exactly(1);
        if (!a) return Usage("clock SECONDS");
        std::int64_t start;
        auto [end, ec] = std::from_chars((*a)[0].data(), (*a)[0].data() + (*a)[0].size(), start);
        // Up to the year 9999, so that every date the calendar prints has four digits.
        if (ec != std::errc() || end != (*a)[0].data() + (*a)[0].size() || start < 0 || start > 253402300799)
            return "clock " + Quoted((*a)[0]) + " is not a number of seconds since 1970 up to the year 9999";
        return Clock{start};
    }
    if (name == "realtime") {
        auto a = words.Exactly(1);
        if (!a || ((*a)[0] != "on" && (*a)[0] != "off")) return Usage("realtime on|off");
        return RealTime{(*a)[0] == "on"};
    }
    if (name == "frame") {
        auto a = words.Exactly(1);
        float seconds;
        if (!a) return Usage("frame SECONDS");
        if (!ParseFloat((*a)[0], seconds) || seconds < 0 || seconds > 1)
            return Quoted((*a)[0]) + " is not a number of seconds 0..1";
        return OneFrame{seconds};
    }
    // This list and the branches of ParseDesk must stay in step: a name added here without a
    // branch there would be read as a window size.
    if (name == "keyboard" || name == "mouse" || name == "wheel" || name == "finger" || name == "pad" ||
        name == "focus" || name == "window")
        return ParseDesk(name, words);
    if (name == "start" || name == "quit" || name == "screen" || name == "reinstall") {
        if (!words.Exactly(0)) return Usage(name);
        if (name == "reinstall") return Reinstall{};
        if (name == "start") return Start{};
        if (name == "quit") return Quit{};
        return Screen{};
    }
    if (name == "frames" || name == "fps") {
        auto a = words.Exactly(1);
        if (!a) return Usage(name + " N");
        int n;
        if (name == "frames") {
            if (!ParseInt((*a)[0], n) || n < 0) return Quoted((*a)[0]) + " is not a whole number of frames";
            return Frames{n};
        }
        // The ceiling works together with the limit of `advance`: 1000 frames per second for
        // 1000000 seconds is 1000000000 frames, below the 2147483647 of a 32-bit int.
        if (!ParseInt((*a)[0], n) || n < 1 || n > 1000)
            return "frame rate " + Quoted((*a)[0]) + " is not 1..1000";
        return Fps{n};
    }
    if (name == "advance") {
        auto a = words.Exactly(1);
        if (!a) return Usage("advance SECONDS");
        double seconds;
        // A million seconds keeps the frame count of even 1000 fps within an int.
        if (!ParseNumber((*a)[0], seconds) || seconds < 0 || seconds > 1e6)
            return Quoted((*a)[0]) + " is not a number of seconds 0..1000000";
        return Advance{seconds};
    }
    if (name == "press" || name == "load") {
        auto a = words.Exactly(1);
        if (!a) return Usage(name == "press" ? "press PATH" : "load SCENE");
        if (name == "press") return Press{(*a)[0]};
        return Load{(*a)[0]};
    }
    if (name == "touch") {
        auto a = words.Exactly(3);
        if (!a) return Usage("touch X Y began|moved|stationary|ended");
        double x, y;
        if (!ParseNumber((*a)[0], x) || !ParseNumber((*a)[1], y)) return "touch position is not two numbers";
        std::optional<engine::TouchPhase> phase = PhaseNamed((*a)[2]);
        if (!phase) return "touch phase " + Quoted((*a)[2]) + " is not began, moved, stationary or ended";
        return Touch{static_cast<float>(x), static_cast<float>(y), *phase};
    }
    if (name == "axis") {
        auto a = words.Exactly(3);
        if (!a) return Usage("axis CONTROL AXIS VALUE");
        double value;
        if (!ParseNumber((*a)[2], value)) return "axis value " + Quoted((*a)[2]) + " is not a number";
        return Axis{(*a)[0], (*a)[1], static_cast<float>(value)};
    }
    if (name == "button") {
        auto a = words.Exactly(2);
        if (!a) return Usage("button NAME down|up");
        if ((*a)[1] != "down" && (*a)[1] != "up")
            return "button state " + Quoted((*a)[1]) + " is neither down nor up";
        return Button{(*a)[0], (*a)[1] == "down"};
    }
    if (name == "key") {
        auto a = words.Exactly(1);
        if (!a || (*a)[0] != "back") return Usage("key back");
        return BackKey{};
    }
    if (name == "net") {
        auto a = words.Exactly(1);
        if (!a) return Usage("net none|data|wifi");
        std::optional<engine::NetworkReachability> reachability = ReachabilityNamed((*a)[0]);
        if (!reachability) return "network " + Quoted((*a)[0]) + " is not none, data or wifi";
        return Net{*reachability};
    }
    // Nothing is refused here: the text may be empty, and a '#' in it is part of the text.
    if (name == "say") return Say{words.Rest()};
    if (name == "echo") {
        auto a = words.Exactly(1);
        if (!a || ((*a)[0] != "on" && (*a)[0] != "off")) return Usage("echo on|off");
        return EchoCommands{(*a)[0] == "on"};
    }
    if (name == "screenshot") {
        auto a = words.Exactly(1);
        if (!a) return Usage("screenshot FILE.png");
        // The comparison is case-sensitive, so `shot.PNG` is refused.
        if (!(*a)[0].ends_with(".png")) return "screenshot " + Quoted((*a)[0]) + " is not a .png file";
        return Screenshot{(*a)[0]};
    }
    if (name == "dump") {
        auto a = words.Exactly(1);
        if (!a || (*a)[0] != "config") return Usage("dump config");
        return DumpConfig{};
    }
    if (name == "bot") {
        auto a = words.Exactly(1);
        if (!a || ((*a)[0] != "on" && (*a)[0] != "off")) return Usage("bot on|off");
        return Bot{(*a)[0] == "on"};
    }
    if (name == "service") {
        auto a = words.Exactly(3);
        if (!a) return Usage("service NAME KNOB VALUE");
        // The three words are passed on as strings; whether such a service or knob exists is not
        // checked at this point.
        return Service{(*a)[0], (*a)[1], (*a)[2]};
    }
    return "unknown command " + Quoted(name);
}

}  // namespace

std::variant<std::monostate, Command, Error> ParseLine(std::string_view line, int lineNumber) {
    Words words(line);
    std::optional<std::string> name = words.Next();
    // This test must come before the one for a missing name. With `"start` the name is missing as
    // well, and the line would otherwise be skipped like a blank one.
    if (!words.error().empty()) return Error{lineNumber, words.error()};
    // Blank lines and lines holding only a comment yield neither a command nor an error.
    if (!name) return std::monostate{};
    Parsed parsed = ParseAction(*name, words);
    // An unclosed quote makes a word go missing; say so rather than blame the argument count.
    if (!words.error().empty()) return Error{lineNumber, words.error()};
    if (auto* message = std::get_if<std::string>(&parsed)) return Error{lineNumber, *message};
    // Taken is read after the arguments, so it covers them but not a trailing comment: `frames 10
    // # wait` is kept as `frames 10`.
    return Command{lineNumber, words.Taken(), std::get<Action>(std::move(parsed))};
}

// Commands from good lines are returned even when other lines failed, so a caller has to look at
// errors before relying on commands. Both lists follow the order of the lines.
Script Parse(std::string_view text) {
    Script script;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline. Without this case npos + 1 would wrap to 0, the text
        // would never get shorter and the loop would not end.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // The number goes up for blank and comment lines too, so it matches the line in an editor,
        // starting at 1.
        auto parsed = ParseLine(line, ++lineNumber);
        if (auto* command = std::get_if<Command>(&parsed)) script.commands.push_back(std::move(*command));
        if (auto* error = std::get_if<Error>(&parsed)) script.errors.push_back(std::move(*error));
    }
    return script;
}

std::variant<std::string, Error> Read(std::istream& in) {
    std::string text;
    char buffer[64 * 1024];
    int line = 1;
    // Bytes of the current line so far, without its newline but with a carriage return. The test
    // follows the increment, so a line of exactly kMaxLineBytes still passes.
    std::size_t lineBytes = 0;
    // The last read usually comes up short and fails, yet its bytes count. With 100000 bytes the
    // first read fills 65536, the second fails with 34464 in the buffer, and the third gets none
    // and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<std::size_t>(in.gcount()));
        for (char c : chunk) {
            // Tested before the byte is added, so a script of exactly kMaxScriptBytes is accepted
            // and the next byte is refused, with the line it stands on.
            if (text.size() == kMaxScriptBytes) return Error{line, "script larger than 16 MiB"};
            text += c;
            if (c == '\n') {
                ++line;
                lineBytes = 0;
            } else if (++lineBytes > kMaxLineBytes) {
                return Error{line, "line longer than 1 MiB"};
            }
        }
    }
    if (in.bad()) return Error{0, "cannot read the script"};
    return text;
}

std::variant<std::string, Error> ReadFile(const std::string& name, std::istream& standardInput) {
    if (name == "-") return Read(standardInput);
    std::error_code ignored;
    // The overload with an error code does not throw. If the check itself fails it answers false,
    // and opening the file decides. The check comes first because some platforms let a folder be
    // opened and fail only on reading.
    if (std::filesystem::is_directory(name, ignored)) return Error{0, "is a folder, not a script"};
    // Binary mode keeps the bytes as they are in the file, so the size limits count the same on
    // each platform. Carriage returns that stay in the text are dealt with as blanks.
    std::ifstream file(name, std::ios::binary);
    if (!file) return Error{0, "cannot read the script"};
    return Read(file);
}

}  // namespace script
