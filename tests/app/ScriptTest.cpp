/*
 * Pins down how one line of a play script is read and how a whole script is gathered and limited.
 * The tests are tables: a row's line goes through script::ParseLine, which gives either a
 * script::Command or a script::Error, and the row says which one and with what content. Actions
 * and desk events are variants, so they are compared in two steps, first the kind held and then
 * its fields as tied references. Desk events take the longer path, written to text by desk::Line
 * and parsed back. The last two tests cover script::Parse over several lines and script::Read over
 * a stream.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "app/Script.h"

namespace {

using script::Action;

// A line and what it must become. The echo is kept apart from the line because the two can differ:
// "  start   # a second run" echoes as "start", with the indent and the trailing comment gone,
// while "say Mission 5 # the cell" keeps its # as part of the text.
struct GoodLine {
    const char* line;
    Action action;
    const char* echo;  // the text the driver echoes
};

// The fields of each action, so that a table row pins what the parser made of its line.
struct Fields {
    // The tuple holds references into the action passed in, not copies, so it may be used just as
    // long as that action lives. Same compares two of them within one expression, while both
    // actions still exist.
    static auto Of(const script::Frames& a) { return std::tie(a.count); }
    static auto Of(const script::Advance& a) { return std::tie(a.seconds); }
    static auto Of(const script::Fps& a) { return std::tie(a.rate); }
    static auto Of(const script::Fresh& a) { return std::tie(a.from); }
    static auto Of(const script::Seed& a) { return std::tie(a.seed); }
    static auto Of(const script::Say& a) { return std::tie(a.text); }
    static auto Of(const script::EchoCommands& a) { return std::tie(a.on); }
    static auto Of(const script::RealTime& a) { return std::tie(a.on); }
    static auto Of(const script::Press& a) { return std::tie(a.path); }
    static auto Of(const script::Touch& a) { return std::tie(a.x, a.y, a.phase); }
    static auto Of(const script::Axis& a) { return std::tie(a.control, a.axis, a.value); }
    static auto Of(const script::Button& a) { return std::tie(a.name, a.down); }
    static auto Of(const script::Net& a) { return std::tie(a.reachability); }
    static auto Of(const script::PrefSet& a) { return std::tie(a.key, a.value); }
    static auto Of(const script::Load& a) { return std::tie(a.scene); }
    // The value of a service knob stays text, so "0.5" is compared as a string here, whereas the
    // fill of an ExpectFill is compared as a number.
    static auto Of(const script::Service& a) { return std::tie(a.name, a.knob, a.value); }
    static auto Of(const script::Bot& a) { return std::tie(a.on); }
    static auto Of(const script::ExpectScene& a) { return std::tie(a.name); }
    static auto Of(const script::ExpectShown& a) { return std::tie(a.path, a.shown); }
    static auto Of(const script::ExpectText& a) { return std::tie(a.path, a.text); }
    // The value is optional: the word absent on the line becomes an empty optional, which differs
    // from an ExpectPref holding an empty text.
    static auto Of(const script::ExpectPref& a) { return std::tie(a.key, a.value); }
    static auto Of(const script::ExpectLog& a) { return std::tie(a.text); }
    static auto Of(const script::ExpectFill& a) { return std::tie(a.path, a.fill); }
    static auto Of(const script::ExpectTimescale& a) { return std::tie(a.scale); }
    static auto Of(const script::ExpectAxis& a) { return std::tie(a.control, a.axis, a.value); }
    static auto Of(const script::ExpectHittable& a) { return std::tie(a.path); }
    // Overload resolution prefers the exact overloads above, so this template catches just the
    // actions without one. Two empty tuples are equal, which leaves the kind as the sole thing
    // compared. An action that gains arguments therefore needs its own overload, or a table row
    // would pass whatever values the parser put in them.
    template <class T>
    static auto Of(const T&) {
        return std::tie();  // commands without arguments
    }
};

// Equality of two actions, by kind and then by the fields that Fields lists. Floats are compared
// exactly, so a row must give the value in the field's own precision, as with 360.5f or -0.9f.
bool Same(const Action& a, const Action& b) {
    // Must come before the visit: std::get below throws when b holds another alternative than a.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& left) {
            // decltype(left) is a const reference, and decay_t strips it down to the plain type
            // that names the alternative in b.
            return Fields::Of(left) == Fields::Of(std::get<std::decay_t<decltype(left)>>(b));
        },
        a);
}

TEST(ScriptTest, GoodLinesGiveTheirCommand) {
    // Rows sit on the edges of the grammar: 4294967295 is the largest 32-bit seed, "say" and
    // "expect text" may end without any text, and quotes let a path contain a space. Free text
    // loses the blanks at its end but keeps a #, as in "Mission #3  ".
    const GoodLine lines[] = {
        {"fresh", script::Fresh{}, "fresh"},
        {"fresh from bug.play.data", script::Fresh{"bug.play.data"}, "fresh from bug.play.data"},
        {"seed 4294967295", script::Seed{4294967295u}, "seed 4294967295"},
        {"  start   # a second run", script::Start{}, "start"},
        {"quit", script::Quit{}, "quit"},
        {"reinstall", script::Reinstall{}, "reinstall"},
        {"frames 30", script::Frames{30}, "frames 30"},
        {"advance 1.5", script::Advance{1.5}, "advance 1.5"},
        {"fps 30", script::Fps{30}, "fps 30"},
        {"press Canvas/Menu/Play", script::Press{"Canvas/Menu/Play"}, "press Canvas/Menu/Play"},
        {"press \"Canvas/Play Button\"", script::Press{"Canvas/Play Button"}, "press \"Canvas/Play Button\""},
        {"touch 640 360.5 began", script::Touch{640, 360.5f, engine::TouchPhase::Began},
         "touch 640 360.5 began"},
        {"touch 1 2 stationary", script::Touch{1, 2, engine::TouchPhase::Stationary}, "touch 1 2 stationary"},
        {"axis Joystick Vertical -0.9", script::Axis{"Joystick", "Vertical", -0.9f},
         "axis Joystick Vertical -0.9"},
        {"button Fire up", script::Button{"Fire", false}, "button Fire up"},
        {"key back", script::BackKey{}, "key back"},
        {"net data", script::Net{engine::NetworkReachability::ReachableViaCarrierDataNetwork}, "net data"},
        {"pref set coins int -20", script::PrefSet{"coins", -20}, "pref set coins int -20"},
        {"pref set name text Mission #3  ", script::PrefSet{"name", std::string("Mission #3")},
         "pref set name text Mission #3"},
        {"pref set name text", script::PrefSet{"name", std::string()}, "pref set name text"},
        {"load Shop", script::Load{"Shop"}, "load Shop"},
        {"service ads fill 0.5", script::Service{"ads", "fill", "0.5"}, "service ads fill 0.5"},
        {"screen", script::Screen{}, "screen"},
        {"say Mission 5 # the cell", script::Say{"Mission 5 # the cell"}, "say Mission 5 # the cell"},
        {"say", script::Say{""}, "say"},
        {"echo off", script::EchoCommands{false}, "echo off"},
        {"realtime on", script::RealTime{true}, "realtime on"},
        {"dump config", script::DumpConfig{}, "dump config"},
        {"bot on", script::Bot{true}, "bot on"},
        {"bot off", script::Bot{false}, "bot off"},
        {"expect scene Menu", script::ExpectScene{"Menu"}, "expect scene Menu"},
        {"expect hidden Canvas/Shop", script::ExpectShown{"Canvas/Shop", false}, "expect hidden Canvas/Shop"},
        {"expect text Canvas/Coins 1 200 # coins", script::ExpectText{"Canvas/Coins", "1 200 # coins"},
         "expect text Canvas/Coins 1 200 # coins"},
        {"expect text Canvas/Empty", script::ExpectText{"Canvas/Empty", ""}, "expect text Canvas/Empty"},
        {"expect pref coins 500", script::ExpectPref{"coins", "500"}, "expect pref coins 500"},
        {"expect pref coins absent", script::ExpectPref{"coins", std::nullopt}, "expect pref coins absent"},
        {"expect log saved 3 keys", script::ExpectLog{"saved 3 keys"}, "expect log saved 3 keys"},
        {"expect timescale 0", script::ExpectTimescale{0}, "expect timescale 0"},
        {"expect fill CanvasMain/Bar 0.5", script::ExpectFill{"CanvasMain/Bar", 0.5f},
         "expect fill CanvasMain/Bar 0.5"},
        {"expect axis Joystick Vertical -0.5", script::ExpectAxis{"Joystick", "Vertical", -0.5f},
         "expect axis Joystick Vertical -0.5"},
        {"expect hittable CanvasMain/HUD/Fire", script::ExpectHittable{"CanvasMain/HUD/Fire"},
         "expect hittable CanvasMain/HUD/Fire"},
        {"expect no-overlap  # the HUD", script::ExpectNoOverlap{}, "expect no-overlap"},
    };
    for (const GoodLine& good : lines) {
        // The 7 is arbitrary; it has to come back in the command, which shows that the parser
        // passes on the line number it was given.
        auto parsed = script::ParseLine(good.line, 7);
        const auto* command = std::get_if<script::Command>(&parsed);
        // The pointer is null when the parser gave an error. The assertion ends the test there,
        // ahead of the dereferences below, so rows after such a line are not tried.
        ASSERT_NE(command, nullptr) << good.line;
        EXPECT_TRUE(Same(command->action, good.action)) << good.line;
        EXPECT_EQ(command->text, good.echo);
        EXPECT_EQ(command->line, 7);
    }
}

TEST(ScriptTest, BadLinesSayWhatIsWrong) {
    // The rows separate two kinds of refusal: a wrong number of words or an unknown word gives the
    // usage, and a word of the wrong value is quoted back. Ranges count too: 2e6 seconds is a
    // valid number but lies beyond 1000000, and inf is refused although many number readers accept
    // it.
    const std::pair<const char*, const char*> lines[] = {
        {"jump", "unknown command 'jump'"},
        {"fresh now", "usage: fresh"},
        {"frames", "usage: frames N"},
        {"frames 1 2", "usage: frames N"},
        {"frames -1", "'-1' is not a whole number of frames"},
        {"frames ten", "'ten' is not a whole number of frames"},
        {"fps 0", "frame rate '0' is not 1..1000"},
        {"advance soon", "'soon' is not a number of seconds"},
        {"advance inf", "'inf' is not a number of seconds"},
        {"advance 2e6", "'2e6' is not a number of seconds 0..1000000"},
        {"touch 1 2 tapped", "touch phase 'tapped'"},
        {"touch x 2 began", "touch position is not two numbers"},
        {"axis Joystick Vertical", "usage: axis CONTROL AXIS VALUE"},
        {"button Fire pressed", "button state 'pressed'"},
        {"key home", "usage: key back"},
        {"bot maybe", "usage: bot on|off"},
        {"expect fill Bar 1.5", "fill '1.5' is not a number 0..1"},
        {"expect axis Joystick Vertical", "usage: expect axis CONTROL AXIS VALUE"},
        {"expect axis Joystick Vertical 2", "axis value '2' is not a number -1..1"},
        {"dump prefs", "usage: dump config"},
        {"net 5g", "network '5g'"},
        {"pref get coins", "usage: pref set"},
        {"pref set coins float 1.5", "pref kind 'float'"},
        {"pref set coins int many", "'many' is not a whole number"},
        {"expect", "usage: expect scene|shown"},
        {"expect colour Canvas", "unknown expectation 'colour'"},
        {"expect pref coins", "usage: expect pref KEY VALUE|absent"},
        {"expect log", "usage: expect log TEXT"},
        {"expect timescale fast", "time scale 'fast'"},
        {"expect hittable", "usage: expect hittable PATH"},
        {"expect no-overlap CanvasMain", "usage: expect no-overlap"},
        {"press \"Canvas/Play", "a quote is not closed"},
        {"service ads fill", "usage: service NAME KNOB VALUE"},
    };
    for (const auto& [line, message] : lines) {
        auto parsed = script::ParseLine(line, 3);
        const auto* error = std::get_if<script::Error>(&parsed);
        ASSERT_NE(error, nullptr) << line;
        // A row needs to hold just a telling part of the message, so "usage: expect scene|shown"
        // matches a longer usage text. Rewording a message in the parser breaks the rows that
        // quote that part.
        EXPECT_NE(error->message.find(message), std::string::npos) << line << " gave: " << error->message;
        EXPECT_EQ(error->line, 3);
    }
}

// The fields of what a player did at a desk, floats to the bit.
struct DeskFields {
    // Unlike Fields, this has no catch-all template. The visit below is compiled for each
    // alternative of desk::Event, so a new kind of event does not build until it has an overload
    // here.
    static auto Of(const desktop::desk::Key& e) { return std::tie(e.name, e.down); }
    static auto Of(const desktop::desk::MouseMove& e) {
        // Points are taken apart into their coordinates, so the comparison asks for no equality
        // operator on the point type.
        return std::tie(e.at.x, e.at.y, e.motion.x, e.motion.y);
    }
    static auto Of(const desktop::desk::MouseButton& e) { return std::tie(e.button, e.down, e.at.x, e.at.y); }
    static auto Of(const desktop::desk::Wheel& e) { return std::tie(e.notches); }
    static auto Of(const desktop::desk::Finger& e) { return std::tie(e.id, e.phase, e.at.x, e.at.y); }
    static auto Of(const desktop::desk::Sticks& e) {
        return std::tie(e.move.x, e.move.y, e.look.x, e.look.y);
    }
    // Has no fields, yet needs its own overload for the visit to compile; its kind has already
    // been compared by index.
    static auto Of(const desktop::desk::FocusLost&) { return std::tie(); }
    static auto Of(const desktop::desk::CanvasSize& e) { return std::tie(e.width, e.height); }
};

// A window's recording is read back as the very events and frame times it was written from.
TEST(ScriptTest, WhatARecordingWritesReadsBackAsTheSameEvents) {
    namespace desk = desktop::desk;
    // Neither 1/3 nor 1/60 has a short decimal form. A float needs up to nine significant digits
    // to survive a trip through text, so a writer that rounds to six would fail on these values.
    const float third = 1.0f / 3, frame = 1.0f / 60;
    const desk::Event events[] = {
        desk::Key{"W", true},
        desk::Key{"Pad Left Shoulder", false},
        desk::MouseMove{{-639.99997f, third}, {1e-7f, -3}},
        desk::MouseButton{3, true, {frame, -360}},
        desk::Wheel{-2},
        desk::Finger{4, engine::TouchPhase::Moved, {0.1f, 0.2f}},
        desk::Sticks{{third, -third}, {0.999999f, 0}},
        desk::FocusLost{},
        desk::CanvasSize{960, 540},
    };
    // The key name "Pad Left Shoulder" checks that spaces survive the trip, and 1e-7f that a tiny
    // motion does not become zero.
    for (const desk::Event& event : events) {
        const std::string line = desk::Line(event);
        auto parsed = script::ParseLine(line, 1);
        const auto* command = std::get_if<script::Command>(&parsed);
        ASSERT_NE(command, nullptr) << line;
        const auto* read = std::get_if<script::Desk>(&command->action);
        ASSERT_NE(read, nullptr) << line;
        // Has to be an assertion: the std::get in the visitor throws if the event read back is of
        // another kind.
        ASSERT_EQ(read->event.index(), event.index()) << line;
        std::visit(
            [&](const auto& written) {
                using Event = std::decay_t<decltype(written)>;
                EXPECT_EQ(DeskFields::Of(std::get<Event>(read->event)), DeskFields::Of(written)) << line;
            },
            event);
    }
    // Frame times have their own action, OneFrame, and do not pass through script::Desk. Zero is a
    // valid length, and 0.0166666675f is 1/60 written out to nine digits.
    for (float seconds : {frame, third, 0.1f, 0.0f, 0.0166666675f}) {
        auto parsed = script::ParseLine(desk::FrameLine(seconds), 1);
        const auto* command = std::get_if<script::Command>(&parsed);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(std::get<script::OneFrame>(command->action).seconds, seconds);
    }
}

TEST(ScriptTest, BadDeskLinesSayWhatIsWrong) {
    // Many rows miss a limit by a little: three pad numbers where four are needed, a finger id
    // below zero, a window of no width. NaN needs a row of its own because it compares false with
    // both ends of a range. A seed of -1 must be refused, not wrapped round to 4294967295.
    const std::pair<const char*, const char*> lines[] = {
        {"frame 2", "'2' is not a number of seconds 0..1"},
        {"frame nan", "'nan' is not a number of seconds"},
        {"keyboard sideways W", "usage: keyboard down|up KEY"},
        {"keyboard down", "usage: keyboard down|up KEY"},
        {"mouse down 9 0 0", "usage: mouse"},
        {"mouse move 1 2 3", "usage: mouse move X Y DX DY"},
        {"finger -1 began 0 0", "usage: finger ID"},
        {"finger 0 tapped 0 0", "usage: finger ID"},
        {"pad 0 0 0", "usage: pad"},
        {"focus gained", "usage: focus lost"},
        {"window 0 720", "usage: window WIDTH HEIGHT"},
        {"seed -1", "seed '-1' is not a number 0..4294967295"},
        {"fresh from", "usage: fresh [from FOLDER]"},
        {"echo loudly", "usage: echo on|off"},
        {"realtime soon", "usage: realtime on|off"},
        {"fresh to saves", "usage: fresh [from FOLDER]"},
    };
    for (const auto& [line, message] : lines) {
        auto parsed = script::ParseLine(line, 3);
        const auto* error = std::get_if<script::Error>(&parsed);
        ASSERT_NE(error, nullptr) << line;
        EXPECT_NE(error->message.find(message), std::string::npos) << line << " gave: " << error->message;
    }
}

TEST(ScriptTest, ScriptKeepsCommandsInOrderAndReportsEveryBadLine) {
    script::Script parsed = script::Parse("# set-up\n\nfresh\njump\r\nframes 2\nfly away\n");
    // The sizes are asserted, not just expected, because the lines below index into the vectors.
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 3);
    EXPECT_EQ(parsed.commands[1].line, 5);
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0].line, 4);
    EXPECT_EQ(parsed.errors[1].line, 6);
}

// Input too large to be a script is refused where reading reached, before it fills the memory.
TEST(ScriptTest, ReadingRefusesAScriptOrALineTooLargeNamingTheLine) {
    const std::string line(100, 'x');
    struct Case {
        const char* name;
        std::string input;
        int line;             // 0: read whole
        const char* message;  // empty: read whole
    };
    // The limit is tested from both sides: a line of exactly kMaxLineBytes passes, its line break
    // not counted, and one byte more is refused. The NUL bytes show that the length is measured
    // without relying on a line break or on the end of a C string.
    const Case cases[] = {
        {"a script", "fresh\nframes 2\n", 0, ""},
        {"a line of 1 MiB", std::string(script::kMaxLineBytes, 'x') + "\n", 0, ""},
        {"a line over 1 MiB on line 3", "fresh\n\n" + std::string(script::kMaxLineBytes + 1, 'x'), 3,
         "line longer than 1 MiB"},
        {"NUL bytes without a line break", std::string(script::kMaxLineBytes * 2, '\0'), 1,
         "line longer than 1 MiB"},
        {"short lines past 16 MiB",
         [&] {
             std::string text;
             while (text.size() <= script::kMaxScriptBytes)
                 text += line + "\n";
             return text;
         }(),
         static_cast<int>(script::kMaxScriptBytes / (line.size() + 1)) + 1, "script larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        auto read = script::Read(in);
        if (c.line == 0) {
            const auto* text = std::get_if<std::string>(&read);
            ASSERT_NE(text, nullptr) << c.name;
            // The text must come back byte for byte, the final line break included.
            EXPECT_EQ(*text, c.input) << c.name;
            continue;
        }
        const auto* error = std::get_if<script::Error>(&read);
        ASSERT_NE(error, nullptr) << c.name;
        // Compared whole, unlike the parser messages above, so the wording of both size errors is
        // fixed here.
        EXPECT_EQ(error->message, c.message) << c.name;
        EXPECT_EQ(error->line, c.line) << c.name;
    }
}

}  // namespace
