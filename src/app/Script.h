#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/desktop/PlayerInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"

// The headless driver's script language: one command a line. The whole
// script is parsed before anything runs, so that a typo on the last line
// does not cost a run of every line before it.
namespace script {

using PrefValue = std::variant<int, std::string>;

// Runs.
struct Fresh {
    std::string from;  // a folder of saved data copied in after emptying (relative to the script); none
};
struct Seed {
    std::uint32_t seed;  // of the runs started from here on
};
struct Clock {
    std::int64_t start;  // the device's calendar when the runs from here on start: seconds since 1970, UTC
};
struct Start {};      // a new run on the same data folder
struct Quit {};       // end the current run
struct Reinstall {};  // the game uninstalled and installed again, the player's accounts kept

// Time.
struct Frames {
    int count;
};
struct Advance {
    double seconds;  // real time
};
struct Fps {
    int rate;  // frames per second
};
struct OneFrame {
    float seconds;  // real time
};
struct RealTime {
    bool on;  // every frame from here on also waits out its time on the clock
};

// Input and device.
struct Press {
    std::string path;
};
struct Touch {
    float x, y;  // pixels, origin bottom left
    engine::TouchPhase phase;
};
struct Axis {
    std::string control;
    std::string axis;
    float value;  // -1..1, clamped by the controls
};
struct Button {
    std::string name;
    bool down;
};
struct BackKey {};
struct Desk {
    desktop::desk::Event event;  // a key, the mouse, a finger, a gamepad's sticks, the window's size
};
struct Net {
    engine::NetworkReachability reachability;
};
struct PrefSet {
    std::string key;
    PrefValue value;
};
struct Load {
    std::string scene;
};
struct Service {
    std::string name;
    std::string knob;
    std::string value;
};
struct Screen {};
struct Say {
    std::string text;  // a line of narration, printed as it stands
};
struct EchoCommands {
    bool on;  // whether each command is echoed before it runs (on at the start)
};
struct Screenshot {
    std::string file;  // a PNG file for what the window shows
};
struct DumpConfig {};  // prints the ad manager's settings as the remote configuration left them
struct Bot {
    bool on;  // the bot plays the mission through the player's input
};

// Expectations: each counts once as passed or failed.
struct ExpectScene {
    std::string name;
};
struct ExpectShown {
    std::string path;
    bool shown;  // false for `expect hidden`
};
struct ExpectText {
    std::string path;
    std::string text;
};
struct ExpectPref {
    std::string key;
    std::optional<std::string> value;  // as written; nothing for `absent`
};
struct ExpectLog {
    std::string text;
};
struct ExpectFill {
    std::string path;
    float fill;  // an image's fill amount, 0..1, to a hundredth
};
struct ExpectTimescale {
    float scale;
};
// A pointer at the centre of the button at `path` presses it.
struct ExpectHittable {
    std::string path;
};
// No two shown widgets overlap, none sticks out of its own or of the screen,
// and every shown button takes a press at its centre (see desktop::LayoutFaults).
struct ExpectNoOverlap {};
struct ExpectAxis {
    std::string control;
    std::string axis;
    float value;  // -1..1, to a hundredth
};

using Action =
    std::variant<Fresh, Seed, Clock, Start, Quit, Reinstall, Frames, Advance, Fps, OneFrame, RealTime, Press,
                 Touch, Axis, Button, BackKey, Desk, Net, PrefSet, Load, Service, Screen, Say, EchoCommands,
                 Screenshot, DumpConfig, Bot, ExpectScene, ExpectShown, ExpectText, ExpectPref, ExpectLog,
                 ExpectFill, ExpectTimescale, ExpectAxis, ExpectHittable, ExpectNoOverlap>;

struct Command {
    int line;          // 1-based line of the script
    std::string text;  // the command as written, without a trailing comment
    Action action;
};

struct Error {
    int line;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::vector<Error> errors;  // every bad line; the script runs only when there are none
};

// Larger than any script a person or a tool writes: past them the input is
// taken for something else (a folder's listing, /dev/zero, a stream of NULs)
// and refused before it fills the memory.
inline constexpr std::size_t kMaxScriptBytes = 16 << 20;
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

// Reads a whole script from `in`. A line over kMaxLineBytes or a script over
// kMaxScriptBytes is an error naming the line where reading stopped.
std::variant<std::string, Error> Read(std::istream& in);
// Reads the script file `name`, or `standardInput` for "-". A folder or a file
// that cannot be read is an error of line 0: the whole file.
std::variant<std::string, Error> ReadFile(const std::string& name, std::istream& standardInput);

// A blank or comment line gives neither a command nor an error.
std::variant<std::monostate, Command, Error> ParseLine(std::string_view line, int lineNumber);
Script Parse(std::string_view text);

}  // namespace script
