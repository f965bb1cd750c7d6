#include "mission/TypeWriter.h"

#include <cstddef>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "progress/Keys.h"

namespace {

constexpr float kGrowTime = 1;      // seconds the panel takes to grow from nothing
constexpr float kTintFadeTime = 5;  // seconds the tint takes to fade in
constexpr double kFirstLetterDelay = 0.6;
constexpr double kAfterMessage = 0.1;   // seconds from a message's last letter to counting it
constexpr double kBetweenMessages = 1;  // seconds a finished message stays before the next

// Bytes of the UTF-8 character that starts at `at`: a letter goes up whole,
// never as half a character.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

void TypeWriter::Start() {
    if (Tint) {
        Tint->SetActive(true);
    } else {
        engine::Log::Warning("TypeWriter: " + gameObject().Path() + " has no tint");
    }
    engine::TweenSystem& tweens = world().tweens();
    tweens.ScaleFrom(gameObject(), {.x = 0, .y = 0}, {.time = kGrowTime});
    if (Tint) tweens.FadeFrom(*Tint, 0, {.time = kTintFadeTime});

    totalMsgs = static_cast<int>(AllMessages.size());
    if (totalMsgs == 0) return;
    if (callName) AllMessages.front() += progress::Get(world().prefs(), progress::PlayerName);
    message = AllMessages.front();
    Invoke("StartTyping", kFirstLetterDelay, [this] { StartTyping(); });
}

void TypeWriter::StartTyping() {
    if (!TextMsg) {
        engine::Log::Error("TypeWriter: " + gameObject().Path() + " has no text to type into");
        return;
    }
    StartCoroutine(TypeText());
}

engine::Routine TypeWriter::TypeText() {
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t length = CharacterLength(message, at);
        TextMsg->text += message.substr(at, length);
        at += length;
        co_await engine::NextFrame();
        co_await engine::WaitForSeconds(letterPause);
    }
    ++msgCount;
    co_await engine::WaitForSeconds(kAfterMessage);
    if (msgCount < totalMsgs && msgCount < static_cast<int>(AllMessages.size())) {
        co_await engine::WaitForSeconds(kBetweenMessages);
        TextMsg->text.clear();
        message = AllMessages[msgCount];
        StartTyping();
    } else if (autoClose) {
        CloseHelp();
    } else if (OkBtn) {
        OkBtn->SetActive(true);
    }
}

void TypeWriter::CloseHelp() {
    gameObject().SetActive(false);
    if (Tint) Tint->SetActive(false);
}
